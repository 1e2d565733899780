// Dialog units to pixels: rounding to the nearest pixel, the base units of a measured font,
// and rectangles converted by their edges so neighbours stay flush.
#include <gtest/gtest.h>

#include "platform/DialogUnits.h"

namespace {

struct UnitCase {
    int units, base, x, y;
};

class DialogUnitsTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DialogUnitsTest, RoundsToTheNearestPixel) {
    const UnitCase& c = GetParam();
    EXPECT_EQ(DialogUnitsToPixelsX(c.units, {c.base, c.base}), c.x);
    EXPECT_EQ(DialogUnitsToPixelsY(c.units, {c.base, c.base}), c.y);
}

INSTANTIATE_TEST_SUITE_P(Units, DialogUnitsTest,
                         ::testing::Values(UnitCase{4, 6, 6, 3}, UnitCase{1, 6, 2, 1},
                                           UnitCase{3, 6, 5, 2}, UnitCase{8, 13, 26, 13},
                                           UnitCase{1, 13, 3, 2}, UnitCase{0, 13, 0, 0}));

TEST(DialogUnits, BaseUnitsAreHalfTheAverageLetterWidthRoundedAndTheHeight) {
    EXPECT_EQ(BaseUnitsOf(52 * 6, 13).x, 6);
    EXPECT_EQ(BaseUnitsOf(52 * 6, 13).y, 13);
    EXPECT_EQ(BaseUnitsOf(52 * 6 + 26, 13).x, 7);  // 6.5 rounds up
    EXPECT_EQ(BaseUnitsOf(52 * 6 + 25, 13).x, 6);
}

TEST(DialogUnits, NeighbouringRectanglesStayFlush) {
    const BaseUnits base{6, 13};
    const Rect left = DialogRectInPixels(7, 3, 5, 9, base);
    const Rect right = DialogRectInPixels(12, 12, 5, 9, base);  // starts where left ends
    EXPECT_EQ(left.x + left.w, right.x);
    EXPECT_EQ(left.y + left.h, right.y);
    EXPECT_EQ(left, (Rect{11, 5, 7, 15}));
}

}  // namespace
