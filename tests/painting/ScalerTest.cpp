// The scaler's paths on their own: whole-factor replication over rectangles that start and end
// anywhere within a pixel's group.
#include <gtest/gtest.h>

#include "platform/RasterOps.h"

namespace {

// Scales one patterned 40 x 30 surface by whole factors into several target rectangles and checks
// each window pixel against integer division of its coordinates. SurfaceSource feeds the scaler
// rows straight from that surface, which it holds by reference, so the surface must outlive it.
class SurfaceSource final : public ScaleSource {
public:
    explicit SurfaceSource(const Surface& s) : surface_(s) {}
    const Rgb* Row(int y) override { return surface_.Row(y); }

private:
    const Surface& surface_;
};

TEST(ScalerTest, WholeFactorsReplicateEveryPixelOverAnyRectangle) {
    Surface source(40, 30);
    for (int y = 0; y < 30; ++y) {
        // Red and green stay below 256 (at most 234 and 232) and name the column and row, so a
        // pixel taken from the wrong place shows.
        for (int x = 0; x < 40; ++x) source.SetPixel(x, y, RGB(x * 6, y * 8, (x * y) & 0xFF));
    }
    const Rgb untouched = RGB(1, 2, 3);
    // Shared by all factors and rectangles, so state left over from an earlier call would show as
    // a mismatch.
    StretchAxis columns, rows;
    ScalerScratch scratch;
    for (const int factor : {2, 3, 4, 5, 7, 9}) {
        const int w = 40 * factor, h = 30 * factor;
        // Whole groups, parts of groups at either end, one pixel, one short row.
        const Rect rects[] = {{0, 0, w, h},
                              {1, 2, w - 3, h - 5},
                              {factor + 1, factor - 1, 2 * factor + 3, 3},
                              {w - 1, h - 1, 1, 1},
                              {5, 7, 3, 1}};
        for (const Rect& to : rects) {
            SCOPED_TRACE(testing::Message()
                         << factor << ": " << to.x << "," << to.y << " " << to.w << "x" << to.h);
            Surface window(w, h, untouched);
            SurfaceSource from(source);
            Scale(window, to, Scaling::Whole, from, columns, rows, scratch, factor);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const bool inside =
                        x >= to.x && x < to.x + to.w && y >= to.y && y < to.y + to.h;
                    // Groups count from the window's corner, not the rectangle's: at factor 2, a
                    // rectangle starting at x = 5 begins with the second half of source column 2.
                    const Rgb want = inside ? source.Pixel(x / factor, y / factor) : untouched;
                    ASSERT_EQ(window.Pixel(x, y), want) << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
