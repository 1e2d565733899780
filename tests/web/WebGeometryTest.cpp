// The page's client area for a viewport: the frame's limits on a desktop, the largest 4:3 box
// on a phone or in a small window, and the device pixels the view draws in.
#include "hosts/web/WebGeometry.h"

#include <gtest/gtest.h>

#include "app/MainFrame.h"

namespace {

struct SizeCase {
    double width, height, ratio;
    WebGeometry::Size logical, core;
};

TEST(WebGeometryTest, TheClientAreaForEachViewport) {
    constexpr int kMinW = MainFrame::kClientWidth, kMinH = MainFrame::kClientHeight;
    constexpr int kMaxW = MainFrame::kMaxClientWidth, kMaxH = MainFrame::kMaxClientHeight;
    const SizeCase cases[] = {
        // Desktop windows: within the frame's limits, any shape.
        {kMinW, kMinH, 1, {kMinW, kMinH}, {kMinW, kMinH}},
        {1000, 700, 1, {1000, 700}, {1000, 700}},
        {3000, 2000, 1, {kMaxW, kMaxH}, {kMaxW, kMaxH}},
        {700, 540, 2, {700, 540}, {kMaxW, kMaxH}},
        // A phone held sideways, 844 x 390 less the menu bar, at three device pixels: a 4:3
        // box, drawn at the largest size and enlarged by the browser.
        {844, 370, 3, {492, 369}, {kMaxW, kMaxH}},
        // Upright: the box across the width.
        {390, 824, 3, {388, 291}, {1164, 873}},
        // A small window at one device pixel: the view still draws its smallest area whole.
        {300, 180, 1, {240, 180}, {kMinW, kMinH}},
        // One side short is enough to be a small viewport.
        {1000, 400, 1, {532, 399}, {kMinW, kMinH}},
        {2, 2, 1, {4, 3}, {kMinW, kMinH}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " @" << c.ratio);
        const WebGeometry::Size logical = WebGeometry::LogicalSize(c.width, c.height);
        EXPECT_EQ(logical.w, c.logical.w);
        EXPECT_EQ(logical.h, c.logical.h);
        const WebGeometry::Size core = WebGeometry::CoreSize(logical, c.ratio);
        EXPECT_EQ(core.w, c.core.w);
        EXPECT_EQ(core.h, c.core.h);
        // A small viewport's box keeps the playfield's shape in device pixels too.
        if (c.width < kMinW || c.height < kMinH) {
            EXPECT_EQ(core.w * 3, core.h * 4);
        }
    }
}

TEST(WebGeometryTest, ACssPointLandsOnTheCorePixelUnderIt) {
    const WebGeometry::Size logical{492, 369}, core{1280, 960};
    int x = -1, y = -1;
    WebGeometry::ToCore(0, 0, logical, core, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    WebGeometry::ToCore(246, 184.5, logical, core, x, y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 480);
    WebGeometry::ToCore(492, 369, logical, core, x, y);  // the far edge stays inside
    EXPECT_EQ(x, 1279);
    EXPECT_EQ(y, 959);
}

}  // namespace
