// Clipping of the pixel surface's fills and copies, reads and writes off its edges, and a
// surface lying over rows it does not own.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Surface.h"

namespace {

// Neither colour is 0, which is what a read off the surface gives, and Numbered(4, 3) goes no
// higher than 204, so background, paint, copied pixels and black cannot be mistaken for one
// another.
constexpr Rgb kBackground = 0x123456;
constexpr Rgb kPaint = 0xFF00FF;

// Each pixel names its own position, so a copy from the wrong place shows.
Surface Numbered(int width, int height) {
    // Values start at 1, so no numbered pixel is black. They stay unique while the width is at
    // most 100; in a 4 by 3 surface the last pixel, (3, 2), holds 204.
    Surface s(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) s.SetPixel(x, y, static_cast<Rgb>(1 + x + 100 * y));
    }
    return s;
}

// The right and bottom edges are exclusive, so a zero or negative width or height holds no pixel:
// {1, 1, 3, -2} would need y >= 1 and y < -1.
bool Inside(int x, int y, Rect r) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

TEST(Surface, FillRectPaintsOnlyTheOverlap) {
    const Rect rects[] = {
        {1, 1, 3, 2},   {-2, -3, 4, 5},   {4, 2, 10, 10}, {-5, 1, 20, 1},
        {2, -1, 1, 20}, {-10, -10, 5, 5}, {6, 0, 3, 3},   {0, 4, 6, 2},
        {1, 1, 0, 3},   {1, 1, 3, -2},    {-1, -1, 8, 6},
    };
    for (const Rect& r : rects) {
        // A new surface for each rectangle keeps the paint of one case out of the next.
        Surface s(6, 4, kBackground);
        s.FillRect(r, kPaint);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Checking all 24 pixels catches paint that spills as well as paint that is
                // missing. {4, 2, 10, 10} may colour only x 4 to 5 and y 2 to 3.
                const Rgb expected = Inside(x, y, r) ? kPaint : kBackground;
                ASSERT_EQ(s.Pixel(x, y), expected) << "rect " << r.x << "," << r.y << " " << r.w
                                                   << "x" << r.h << " at " << x << "," << y;
            }
        }
    }
}

TEST(Surface, CopyFromClipsAgainstBothSurfaces) {
    struct Case {
        int sx, sy, w, h, dx, dy;
    };
    const Case cases[] = {
        {0, 0, 4, 3, 1, 1},    // inside
        {1, 0, 2, 2, -1, -1},  // destination off the top left
        {-2, -1, 4, 3, 0, 0},  // source off the top left
        {2, 1, 5, 5, 3, 2},    // over both far edges
        {0, 0, 9, 9, 0, 0},    // larger than either
        {0, 0, 4, 3, 5, 0},    // wholly right of the destination
        {4, 0, 2, 2, 0, 0},    // wholly right of the source
        {0, 0, 0, 3, 0, 0},    // empty
    };
    const Surface source = Numbered(4, 3);
    for (const Case& c : cases) {
        Surface target(5, 4, kBackground);
        target.CopyFrom(source, c.sx, c.sy, c.w, c.h, c.dx, c.dy);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                // Clipping must not shift the picture. With {1, 0, 2, 2, -1, -1} only target (0,
                // 0) is covered, and it takes source (2, 1), which is 103.
                const int fromX = x - c.dx + c.sx, fromY = y - c.dy + c.sy;
                const bool copied =
                    Inside(x, y, {c.dx, c.dy, c.w, c.h}) && source.Contains(fromX, fromY);
                const Rgb expected = copied ? source.Pixel(fromX, fromY) : kBackground;
                ASSERT_EQ(target.Pixel(x, y), expected)
                    << "copy " << c.sx << "," << c.sy << " " << c.w << "x" << c.h << " to " << c.dx
                    << "," << c.dy << " at " << x << "," << y;
            }
        }
    }
}

TEST(Surface, OffSurfaceReadsAreBlackAndWritesVanish) {
    Surface s(3, 2, kBackground);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {-100, 50}}) {
        EXPECT_EQ(s.Pixel(x, y), 0u) << x << "," << y;
        s.SetPixel(x, y, kPaint);
    }
    // Comparing the whole surface also catches a write that wrapped, such as (3, 0) landing on (0,
    // 1).
    EXPECT_EQ(s, Surface(3, 2, kBackground));
    EXPECT_EQ(Surface().Pixel(0, 0), 0u);
}

TEST(Surface, CreateWithNegativeSizeIsEmpty) {
    Surface s(-4, 3, kPaint);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s.Pixels().empty());
    // Filling after the failed size must not bring any pixels into being.
    s.FillRect({0, 0, 5, 5}, kPaint);
    EXPECT_TRUE(s.Pixels().empty());
}

// A view over rows wider than the surface: every write lands in its own row and column, the
// pixels between rows are never touched, and a copy has pixels of its own.
TEST(Surface, AViewWritesOnlyItsRowsAndCopiesOwnTheirPixels) {
    constexpr int kWidth = 5, kHeight = 3, kStride = 8;
    constexpr Rgb kOutside = 0xABCDEF;
    std::vector<Rgb> rows(kStride * kHeight, kOutside);
    Surface view;
    view.View(rows.data() + 1, kWidth, kHeight, kStride);  // a column in, as in a window
    EXPECT_TRUE(view.IsView());
    view.Fill(kBackground);
    view.CopyFrom(Numbered(4, 4), 0, 0, 4, 4, 2, 1);
    view.FillRect({-1, 2, 2, 5}, kPaint);
    view.SetPixel(kWidth, 0, kPaint);  // off the surface, though not off the rows

    Surface expected(kWidth, kHeight, kBackground);
    expected.CopyFrom(Numbered(4, 4), 0, 0, 4, 4, 2, 1);
    expected.FillRect({-1, 2, 2, 5}, kPaint);
    EXPECT_EQ(view, expected);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kStride; ++x) {
            const bool mine = x >= 1 && x < 1 + kWidth;
            const Rgb seen = rows[static_cast<std::size_t>(y * kStride + x)];
            EXPECT_EQ(seen, mine ? expected.Pixel(x - 1, y) : kOutside) << x << "," << y;
        }
    }

    Surface copy = view;
    EXPECT_FALSE(copy.IsView());
    EXPECT_EQ(copy, expected);
    copy.Fill(kPaint);
    EXPECT_EQ(view, expected);  // the rows are not the copy's
    view.Create(2, 2);
    EXPECT_FALSE(view.IsView());
    EXPECT_EQ(rows[1], kBackground);  // leaving the rows leaves them as they were
}

}  // namespace
