// The client area's sizes and points between logical, device and core pixels.
#include <gtest/gtest.h>

#include "hosts/qt/ClientGeometry.h"

namespace {

struct SizeCase {
    QSize logical;
    qreal ratio;
    QSize core;
};

class CoreSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The device size is the logical size times the ratio, with halves rounded up, then limited to
// 1280 x 960 on each axis by itself. 641 x 481 at 1.5 is 961.5 x 721.5 and gives 962 x 722; 700 x
// 480 at 2.0 is 1400 x 960 and loses only width.
TEST_P(CoreSizeTest, IsTheDeviceSizeUpToTheLargestClientArea) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(ClientGeometry::CoreSize(c.logical, c.ratio), c.core);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CoreSizeTest,
                         ::testing::Values(SizeCase{{640, 480}, 1.0, {640, 480}},
                                           SizeCase{{1280, 960}, 1.0, {1280, 960}},
                                           SizeCase{{640, 480}, 2.0, {1280, 960}},
                                           SizeCase{{800, 600}, 1.25, {1000, 750}},
                                           SizeCase{{641, 481}, 1.5, {962, 722}},
                                           SizeCase{{700, 480}, 2.0, {1280, 960}},
                                           SizeCase{{1280, 960}, 2.0, {1280, 960}}));

struct PointCase {
    QPointF logical;
    QSize logicalSize, coreSize;
    QPoint core;
};

class ToCoreTest : public ::testing::TestWithParam<PointCase> {};

// The point is scaled by core size over logical size before its fraction is dropped: 20.75 doubles
// to 41.5 and lands on 41, where dropping it first would give 40. Points outside are held to the
// edge pixels, 700 to 639 and -1 to 0.
TEST_P(ToCoreTest, LandsOnThePixelUnderThePoint) {
    const PointCase& c = GetParam();
    EXPECT_EQ(ClientGeometry::ToCore(c.logical, c.logicalSize, c.coreSize), c.core);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ToCoreTest,
    ::testing::Values(PointCase{{10, 20}, {640, 480}, {640, 480}, {10, 20}},
                      PointCase{{10, 20}, {640, 480}, {1280, 960}, {20, 40}},
                      PointCase{{10.5, 20.75}, {640, 480}, {1280, 960}, {21, 41}},
                      PointCase{{639.9, 479.9}, {640, 480}, {1280, 960}, {1279, 959}},
                      PointCase{{700, 500}, {640, 480}, {640, 480}, {639, 479}},
                      PointCase{{-1, -1}, {640, 480}, {640, 480}, {0, 0}},
                      PointCase{{1000, 800}, {2000, 1600}, {1280, 960}, {640, 480}}));

// Left and top round down, right and bottom round up: x from 3 to 6 halves to 1.5 to 3 and becomes
// 1 to 3, width 2. Rounding inward would leave changed edge pixels unpainted.
TEST(ClientGeometryTest, AChangedCoreRectangleIsRepaintedWhollyInLogicalPixels) {
    // At 2 device pixels per logical pixel an odd core rectangle covers half logical pixels.
    EXPECT_EQ(ClientGeometry::ToLogical({3, 5, 3, 2}, {1280, 960}, {640, 480}), QRect(1, 2, 2, 2));
    EXPECT_EQ(ClientGeometry::ToLogical({3, 5, 3, 2}, {640, 480}, {640, 480}), QRect(3, 5, 3, 2));
    // Here the window is larger than the core, so the rectangle doubles instead.
    EXPECT_EQ(ClientGeometry::ToLogical({0, 0, 1280, 960}, {1280, 960}, {2560, 1920}),
              QRect(0, 0, 2560, 1920));
}

}  // namespace
