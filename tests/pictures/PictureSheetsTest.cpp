// The two sheets drawn into cards: twelve court figures and five card backs, none blank,
// none alike, and none with a pure black pixel (which would let the background through).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Surface.h"
#include "platform/Types.h"
#include "tools/pictures/BackSheet.h"
#include "tools/pictures/CourtSheet.h"

namespace {

constexpr Rgb kWhite = RGB(255, 255, 255);

Surface Cell(const Surface& sheet, int x, int y, int w, int h) {
    Surface cell(w, h);
    cell.CopyFrom(sheet, x, y, w, h, 0, 0);
    return cell;
}

int CountPixels(const Surface& s, Rgb colour) {
    int n = 0;
    for (Rgb p : s.Pixels()) n += p == colour ? 1 : 0;
    return n;
}

int Brightness(Rgb p) {
    return RedOf(p) + GreenOf(p) + BlueOf(p);
}

// The mean brightness of the ring of pixels `inset` pixels inside the edge.
double RingBrightness(const Surface& s, int inset) {
    double sum = 0;
    int n = 0;
    for (int y = inset; y < s.Height() - inset; ++y) {
        for (int x = inset; x < s.Width() - inset; ++x) {
            if (x != inset && y != inset && x != s.Width() - 1 - inset &&
                y != s.Height() - 1 - inset)
                continue;
            sum += Brightness(s.Pixel(x, y));
            ++n;
        }
    }
    return sum / n;
}

TEST(CourtSheet, HoldsTwelveDistinctFiguresEachTurnedAboutItsMiddle) {
    const Surface sheet = CourtSheet(PIPSQUARE_COURT_ART, PIPSQUARE_SUIT_ART);
    ASSERT_EQ(sheet.Width(), 3 * kCourtWidth);
    ASSERT_EQ(sheet.Height(), 4 * kCourtHeight);
    EXPECT_EQ(CountPixels(sheet, 0), 0);

    std::vector<Surface> cells;
    for (int suit = 0; suit < 4; ++suit) {
        // Clubs and spades carry the near-black suit mark, diamonds and hearts the red one.
        const Rgb ink = suit == 0 || suit == 3 ? RGB(6, 6, 6) : RGB(200, 0, 0);
        for (int rank = 0; rank < 3; ++rank) {
            const Surface cell =
                Cell(sheet, kCourtWidth * rank, kCourtHeight * suit, kCourtWidth, kCourtHeight);
            const int painted = kCourtWidth * kCourtHeight - CountPixels(cell, kWhite);
            EXPECT_GT(painted, kCourtWidth * kCourtHeight / 3)
                << "suit " << suit << " rank " << rank;
            EXPECT_GT(CountPixels(cell, ink), 2 * 15) << "suit " << suit << " rank " << rank;
            for (int y = 0; y < kCourtHeight; ++y) {
                for (int x = 0; x < kCourtWidth; ++x) {
                    ASSERT_EQ(cell.Pixel(x, y),
                              cell.Pixel(kCourtWidth - 1 - x, kCourtHeight - 1 - y));
                }
            }
            cells.push_back(cell);
        }
    }
    for (std::size_t a = 0; a < cells.size(); ++a) {
        for (std::size_t b = a + 1; b < cells.size(); ++b)
            EXPECT_FALSE(cells[a] == cells[b]) << a << " " << b;
    }
}

TEST(BackSheet, HoldsFiveClearlyDifferentFramedTextures) {
    const Surface sheet = BackSheet();
    ASSERT_EQ(sheet.Width(), kBackCount * kBackWidth);
    ASSERT_EQ(sheet.Height(), kBackHeight);
    EXPECT_EQ(CountPixels(sheet, 0), 0);

    std::vector<Surface> backs;
    for (int n = 0; n < kBackCount; ++n) {
        backs.push_back(Cell(sheet, kBackWidth * n, 0, kBackWidth, kBackHeight));
        // A thin light line runs inside the plain margin.
        EXPECT_GT(RingBrightness(backs.back(), 3), RingBrightness(backs.back(), 2) + 150) << n;
    }
    // Any two textures differ by a clear margin on average, not in a few pixels only.
    for (int a = 0; a < kBackCount; ++a) {
        for (int b = a + 1; b < kBackCount; ++b) {
            double difference = 0;
            for (std::size_t i = 0; i < backs[a].Pixels().size(); ++i) {
                const Rgb p = backs[a].Pixels()[i];
                const Rgb q = backs[b].Pixels()[i];
                difference += std::abs(RedOf(p) - RedOf(q)) + std::abs(GreenOf(p) - GreenOf(q)) +
                              std::abs(BlueOf(p) - BlueOf(q));
            }
            EXPECT_GT(difference / static_cast<double>(backs[a].Pixels().size()), 60)
                << a << " " << b;
        }
    }
}

}  // namespace
