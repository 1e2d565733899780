// Raster operations: the combination codes, clipping, masks, pixel doubling and stretching.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/RasterOps.h"
#include "tests/painting/RasterReference.h"

namespace {

// A surface whose every pixel differs from its neighbours.
Surface Ramp(int width, int height) {
    Surface s(width, height);
    for (int y = 0; y < height; ++y) {
        // Red moves by 9 per column and green by 7 per row, so a shift by one pixel is visible.
        // Blue stays at 5, which keeps pixels different from the black read off a surface.
        for (int x = 0; x < width; ++x) s.SetPixel(x, y, RGB(x * 9 + 1, y * 7 + 1, 5));
    }
    return s;
}

// Applies each code to a single pixel. The inverting codes must also leave the byte above the
// three channels clear: NOT 0x123456 is expected as 0xEDCBA9, with no high bits set.
TEST(RasterOpsTest, CombinationCodes) {
    struct Case {
        Rop rop;
        Rgb src, dst, want;
    };
    const Case cases[] = {
        {Rop::SrcCopy, 0x123456, 0xABCDEF, 0x123456},
        {Rop::NotSrcCopy, 0x123456, 0xABCDEF, 0xEDCBA9},
        {Rop::NotSrcErase, 0x0F0F00, 0x00F0F0, 0xF0000F},
        {Rop::SrcAnd, 0x123456, 0xABCDEF, 0x020446},
        {Rop::SrcPaint, 0x123456, 0xABCDEF, 0xBBFDFF},
        // The selected-card tint: NOT(tint OR NOT cell) keeps red AND 178, green AND 217.
        {Rop::NotSrcErase, RGB(77, 38, 0), ~RGB(255, 255, 201) & 0xFFFFFF,
         RGB(255 & 178, 255 & 217, 201)},
    };
    for (const Case& k : cases) {
        Surface src(1, 1, k.src), dst(1, 1, k.dst);
        Blit(dst, 0, 0, 1, 1, src, 0, 0, k.rop);
        EXPECT_EQ(dst.Pixel(0, 0), k.want) << static_cast<int>(k.rop);
    }
}

TEST(RasterOpsTest, BlitsClipToBothSurfacesAndSayWhatChanged) {
    const Surface src = Ramp(6, 5);
    Surface dst(4, 4, RGB(1, 1, 1));
    // Two columns and a row hang off the destination; one row starts above the source.
    const Rect changed = Blit(dst, -2, 1, 6, 5, src, 0, -1);
    EXPECT_EQ(changed, (Rect{0, 2, 4, 2}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Clipping must move the source along with the destination. Destination column 0 is
            // the third column of the block, hence x + 2; row 1 would read source row -1, so
            // drawing starts at row 2 with source row 0, hence y - 2.
            const Rgb want = y >= 2 ? src.Pixel(x + 2, y - 2) : RGB(1, 1, 1);
            EXPECT_EQ(dst.Pixel(x, y), want) << x << "," << y;
        }
    }
    EXPECT_EQ(Blit(dst, 4, 0, 2, 2, src, 0, 0), Rect{}) << "nothing lands on the surface";
}

// Compares an overlapping blit with the same blit from an untouched copy. SrcPaint makes a mistake
// visible, since a pixel read after being written carries bits of two sources.
TEST(RasterOpsTest, BlitsWithinOneSurfaceReadBeforeTheyWrite) {
    const Surface original = Ramp(6, 5);
    // The shifts go both ways along the axes, so no single fixed copying order would do. With {1,
    // 1}, pixel (2, 2) is written from (1, 1) but is also the source for (3, 3), and must be read
    // first.
    for (const auto& [dx, dy] :
         {std::pair{1, 1}, std::pair{-1, -1}, std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 1}}) {
        Surface s = original;
        Blit(s, 1 + dx, 1 + dy, 3, 3, s, 1, 1, Rop::SrcPaint);
        Surface want = original;
        Blit(want, 1 + dx, 1 + dy, 3, 3, original, 1, 1, Rop::SrcPaint);
        EXPECT_EQ(s, want) << dx << "," << dy;
    }
}

TEST(RasterOpsTest, MasksMarkTheKeyColourAndPassTheirPixels) {
    Surface colour(3, 2, RGB(9, 9, 9));
    colour.SetPixel(1, 0, 0);
    colour.SetPixel(2, 1, 0);
    Surface mask(5, 5, 7);
    // The block is placed at 1, 1 in a larger mask, so that a mix-up between mask and source
    // offsets shows. The final 0 is the key colour, which marks mask pixels (2, 1) and (3, 2).
    MakeMask(mask, 1, 1, 3, 2, colour, 0, 0, 0);
    const std::vector<Rgb> bits = {0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(mask.Pixel(1 + i % 3, 1 + i / 3), bits[i]) << i;
    EXPECT_EQ(mask.Pixel(0, 0), 7u) << "outside the block";

    const Surface picture = Ramp(3, 2);
    for (const MaskPass pass : {MaskPass::WhereSet, MaskPass::WhereClear}) {
        Surface dst(3, 2, RGB(50, 50, 50));
        MaskedCopy(dst, 0, 0, 3, 2, picture, 0, 0, mask, 1, 1, pass);
        for (int i = 0; i < 6; ++i) {
            // The two passes are complements: with bit 1 set, WhereSet takes the picture pixel and
            // WhereClear leaves the destination alone, and a clear bit swaps the roles.
            const bool takes = (bits[i] == 1) == (pass == MaskPass::WhereSet);
            EXPECT_EQ(dst.Pixel(i % 3, i / 3),
                      takes ? picture.Pixel(i % 3, i / 3) : RGB(50, 50, 50));
        }
    }

    // A monochrome source reads as its two colours.
    Surface dst(3, 2, RGB(0xF0, 0x0F, 0xFF));
    // Without colours given, a clear bit acts as black and a set bit as white, so SrcAnd blanks
    // the destination at clear bits and keeps it at set ones.
    BlitMonochrome(dst, 0, 0, 3, 2, mask, 1, 1, Rop::SrcAnd);
    EXPECT_EQ(dst.Pixel(0, 0), 0u);
    EXPECT_EQ(dst.Pixel(1, 0), RGB(0xF0, 0x0F, 0xFF));
    // The first colour stands for clear bits and the second for set ones; pixel (2, 1) is the last
    // of the six bits, which is set.
    BlitMonochrome(dst, 0, 0, 3, 2, mask, 1, 1, Rop::SrcCopy, RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_EQ(dst.Pixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(dst.Pixel(2, 1), RGB(4, 5, 6));
}

TEST(RasterOpsTest, DoublingReplicatesEachPixelIntoABlockClipped) {
    const Surface src = Ramp(4, 3);
    Surface dst(7, 5, RGB(1, 1, 1));
    // The 4 x 3 source pixels become 8 x 6, shifted one column left. Column 0 then shows the
    // second half of the first block and column 1 starts the next, which is the (x + 1) / 2 below.
    DoublePixels(dst, -1, 0, src, 0, 0, 4, 3);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(dst.Pixel(x, y), src.Pixel((x + 1) / 2, y / 2)) << x << "," << y;
        }
    }
    Surface odd(4, 4, RGB(1, 1, 1));
    DoublePixels(odd, 1, 1, src, 2, 1, 5, 5);  // starts mid-block, runs off the source
    EXPECT_EQ(odd.Pixel(0, 0), RGB(1, 1, 1));
    // Blocks count from the destination corner at 1, 1: (2 - 1) / 2 = 0 gives the first source
    // pixel, (2, 1), and (3 - 1) / 2 = 1 gives the next one diagonally, (3, 2).
    EXPECT_EQ(odd.Pixel(2, 2), src.Pixel(2, 1));
    EXPECT_EQ(odd.Pixel(3, 3), src.Pixel(3, 2));
}

TEST(RasterOpsTest, ColourOnColourRepeatsOrDeletesScans) {
    const Surface src = Ramp(4, 2);
    Surface half(2, 1);
    Stretch(half, {0, 0, 2, 1}, src, {0, 0, 4, 2}, StretchMode::ColourOnColour);
    // When shrinking by half, the later scan of each pair survives: columns 1 and 3, and row 1.
    // Nothing is averaged.
    EXPECT_EQ(half.Pixel(0, 0), src.Pixel(1, 1));
    EXPECT_EQ(half.Pixel(1, 0), src.Pixel(3, 1));
    Surface twice(8, 4);
    Stretch(twice, {0, 0, 8, 4}, src, {0, 0, 4, 2}, StretchMode::ColourOnColour);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(twice.Pixel(x, y), src.Pixel(x / 2, y / 2));
    }
}

TEST(RasterOpsTest, HalftoneAveragesTheAreaItCovers) {
    // A uniform area keeps its colour exactly, whatever the ratio.
    const Rgb colour = RGB(13, 201, 77);
    const Surface uniform(7, 5, colour);
    // The first two targets enlarge one axis while shrinking the other, and the third keeps the
    // size, so weights that fail to add up to a whole show in either direction.
    for (const Rect to : {Rect{0, 0, 11, 3}, Rect{0, 0, 3, 8}, Rect{0, 0, 7, 5}}) {
        Surface dst(11, 8, 0);
        Stretch(dst, to, uniform, {0, 0, 7, 5}, StretchMode::Halftone);
        for (int y = 0; y < to.h; ++y) {
            for (int x = 0; x < to.w; ++x)
                ASSERT_EQ(dst.Pixel(x, y), colour) << to.w << "x" << to.h;
        }
    }
    // Black, white, black onto two pixels: each covers 1.5 source pixels.
    Surface stripes(3, 1, 0);
    stripes.SetPixel(1, 0, RGB(255, 255, 255));
    Surface two(2, 1);
    Stretch(two, {0, 0, 2, 1}, stripes, {0, 0, 3, 1}, StretchMode::Halftone);
    for (int x = 0; x < 2; ++x) {
        // White fills 0.5 of the 1.5 source pixels, a third, and 255 / 3 = 85. In 64ths the share
        // rounds to 21, which gives 84, hence the tolerance.
        EXPECT_NEAR(RedOf(two.Pixel(x, 0)), 85, 2);
        EXPECT_EQ(two.Pixel(x, 0),
                  RGB(RedOf(two.Pixel(x, 0)), RedOf(two.Pixel(x, 0)), RedOf(two.Pixel(x, 0))));
    }
}

// Along one axis, destination pixel i's overlap with each source pixel j in 64ths, rounded,
// the first largest share taking what the rounding missed.
std::vector<std::vector<long long>> AxisWeights(int srcLen, int dstLen) {
    std::vector<std::vector<long long>> w(dstLen, std::vector<long long>(srcLen, 0));
    for (long long i = 0; i < dstLen; ++i) {
        long long total = 0;
        int largest = 0;
        for (int j = 0; j < srcLen; ++j) {
            // Both axes are measured in units of 1 / (srcLen x dstLen) of the whole length, so a
            // destination pixel is srcLen units wide, a source pixel dstLen, and the overlap stays
            // an exact integer.
            const long long overlap = std::min((i + 1) * srcLen, (j + 1LL) * dstLen) -
                                      std::max(i * srcLen, 1LL * j * dstLen);
            if (overlap <= 0) continue;
            w[i][j] = (overlap * 64 + srcLen / 2) / srcLen;
            total += w[i][j];
            if (w[i][j] > w[i][largest]) largest = j;
        }
        // The weights must total 64 or a uniform area would change colour. For 9 pixels onto 4,
        // the first overlaps are 4, 4 and 1 of 9, rounding to 28, 28 and 7; the missing 1 goes to
        // the first, making 29.
        w[i][largest] += 64 - total;
    }
    return w;
}

TEST(RasterOpsTest, HalftoneIsTheRoundedProductOfTheAxisWeights) {
    // Each channel: the sum of both axes' weights times the source, plus 2048, over 4096.
    const Surface src = Ramp(10, 6);
    const Rect cases[][2] = {
        {{0, 0, 23, 17}, {-1, -1, 12, 8}},  // enlarged, reading black off the surface
        {{0, 0, 16, 15}, {0, 0, 10, 6}},
        {{0, 0, 4, 3}, {1, 0, 9, 6}},  // shrunk
    };
    for (const auto& [to, from] : cases) {
        SCOPED_TRACE(testing::Message() << to.w << "x" << to.h);
        const auto wx = AxisWeights(from.w, to.w), wy = AxisWeights(from.h, to.h);
        Surface dst(to.w, to.h);
        Stretch(dst, to, src, from, StretchMode::Halftone);
        for (int y = 0; y < to.h; ++y) {
            for (int x = 0; x < to.w; ++x) {
                long long sum[3] = {};
                for (int j = 0; j < from.w; ++j) {
                    for (int k = 0; k < from.h; ++k) {
                        const Rgb p = src.Pixel(from.x + j, from.y + k);
                        const int channels[3] = {RedOf(p), GreenOf(p), BlueOf(p)};
                        for (int c = 0; c < 3; ++c) sum[c] += wx[x][j] * wy[y][k] * channels[c];
                    }
                }
                // Rounding happens once, after both axes. Each axis totals 64, so the weights
                // total 4096 and a uniform 255 comes back as 255; 2048 is the half that rounds to
                // nearest.
                const auto channel = [&](int c) { return static_cast<int>((sum[c] + 2048) >> 12); };
                ASSERT_EQ(dst.Pixel(x, y), RGB(channel(0), channel(1), channel(2)))
                    << x << "," << y;
            }
        }
    }
}

TEST(RasterOpsTest, StretchingClipsWithoutShiftingThePicture) {
    const Surface src = Ramp(10, 6);
    for (const StretchMode mode : {StretchMode::Halftone, StretchMode::ColourOnColour}) {
        SCOPED_TRACE(mode == StretchMode::Halftone ? "halftone" : "colour on colour");
        Surface whole(15, 9);
        Stretch(whole, {0, 0, 15, 9}, src, {0, 0, 10, 6}, mode);

        Surface part(12, 7);
        // The target hangs 3 columns and 2 rows off the surface. Scaling must follow the full 15 x
        // 9 target, not its visible part, so that pixel (0, 0) here equals pixel (3, 2) of the
        // whole picture.
        const Rect changed = Stretch(part, {-3, -2, 15, 9}, src, {0, 0, 10, 6}, mode);
        EXPECT_EQ(changed, (Rect{0, 0, 12, 7}));
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 12; ++x) {
                ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + 3, y + 2)) << x << "," << y;
            }
        }

        Surface clipped(15, 9, RGB(1, 1, 1));
        const Rect clip{4, 3, 5, 4};
        // The clip limits what is written and is returned as the changed area, but does not alter
        // the scale: pixels inside it match the unclipped stretch at the same position, and those
        // outside keep their fill.
        EXPECT_EQ(Stretch(clipped, {0, 0, 15, 9}, src, {0, 0, 10, 6}, mode, clip), clip);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 15; ++x) {
                const bool inside = x >= 4 && x < 9 && y >= 3 && y < 7;
                ASSERT_EQ(clipped.Pixel(x, y), inside ? whole.Pixel(x, y) : RGB(1, 1, 1))
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
