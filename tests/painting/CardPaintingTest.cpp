// Card cells: corners and top line, backs, rank and suit symbols, pips and court pictures.
#include <set>
#include <utility>

#include "PaintingFixture.h"
#include "painting/Colours.h"

namespace {

constexpr Rgb kUntouched = RGB(3, 5, 7);  // compose pixels no card drawing has written
constexpr Rgb kSolid = RGB(0, 90, 0);     // a solid erase colour
constexpr int kX = 100, kY = 150;         // where the card under test lies

// A 7 x 7 picture with only its top-left pixel set, so each symbol is one pixel whose place
// tells both where the symbol lies and whether it is turned.
Pattern7 Dot() {
    Pattern7 p{};
    p[0] = 1;
    return p;
}

class CardPaintingTest : public PaintingTest {
protected:
    CardPaintingTest() {
        for (auto& s : saved.suitPictures) s = Dot();
        for (auto& r : saved.rankPictures) r = Dot();
        playfield.composeBuffer.Fill(kUntouched);
    }

    // Places in the card's pip area (card offsets) that hold the colour.
    std::set<std::pair<int, int>> PipPixels(Rgb colour) const {
        std::set<std::pair<int, int>> found;
        for (int dy = 12; dy <= 56; ++dy) {
            for (int dx = 10; dx <= 40; ++dx) {
                if (playfield.composeBuffer.Pixel(kX + dx, kY + dy) == colour) {
                    found.insert({dx, dy});
                }
            }
        }
        return found;
    }

    Rgb At(int dx, int dy) const { return playfield.composeBuffer.Pixel(kX + dx, kY + dy); }
};

TEST_F(CardPaintingTest, NumberCardsShowAsManyPipsAsTheirFaceValueAndTheAceOne) {
    for (int value = 0; value <= 12; ++value) {
        if (value >= 9 && value <= 11) continue;  // court cards
        playfield.DrawCard(kX, kY, 3 * 13 + value, 0);
        const int expected = value == 12 ? 1 : value + 2;
        EXPECT_EQ(PipPixels(kShadowColour).size(), static_cast<std::size_t>(expected))
            << "value " << value;
    }
    // The ace's one pip is the upright centre cell.
    EXPECT_EQ(PipPixels(kShadowColour), (std::set<std::pair<int, int>>{{22, 31}}));
}

TEST_F(CardPaintingTest, TheTenFillsItsCellsUprightAboveAndTurnedBelow) {
    playfield.DrawCard(kX, kY, 2 * 13 + 8, 0);  // ten of hearts
    // Upright cells show their dot at the cell's corner, turned ones at the opposite corner.
    const std::set<std::pair<int, int>> expected = {
        {13, 13}, {31, 13}, {13, 22}, {31, 22}, {22, 22},
        {19, 46}, {37, 46}, {19, 55}, {37, 55}, {28, 46},
    };
    EXPECT_EQ(PipPixels(kRed), expected);
}

TEST_F(CardPaintingTest, RankAndSuitStandInTheCornersUprightAndTurned) {
    struct Case {
        int code;
        Rgb colour;
    };
    const Case cases[] = {
        {0, kShadowColour}, {13 + 4, kRed}, {26 + 12, kRed}, {39 + 10, kShadowColour}};
    for (const Case& k : cases) {
        playfield.composeBuffer.Fill(kUntouched);
        playfield.DrawCard(kX, kY, k.code, 0);
        SCOPED_TRACE(k.code);
        EXPECT_EQ(At(2, 2), k.colour);    // rank
        EXPECT_EQ(At(47, 65), k.colour);  // rank, turned
        EXPECT_EQ(At(2, 11), k.colour);   // suit
        EXPECT_EQ(At(47, 56), k.colour);  // suit, turned
        EXPECT_EQ(At(3, 2), kWhite);
        EXPECT_EQ(At(46, 65), kWhite);
    }
}

TEST_F(CardPaintingTest, CourtCardsShowTheirFramedPictureAndNoPips) {
    // Every court picture of the sheet in its own colour.
    for (int suit = 0; suit < 4; ++suit) {
        for (int court = 0; court < 3; ++court) {
            playfield.courtSheet.FillRect({30 * court, 56 * suit, 30, 56},
                                          RGB(40 + court, 60 + suit, 80));
        }
    }
    for (int suit = 0; suit < 4; ++suit) {
        for (int court = 0; court < 3; ++court) {
            playfield.composeBuffer.Fill(kUntouched);
            playfield.DrawCard(kX, kY, 13 * suit + 9 + court, 0);
            SCOPED_TRACE(testing::Message() << "suit " << suit << " court " << court);
            const Rgb picture = RGB(40 + court, 60 + suit, 80);
            EXPECT_EQ(At(11, 7), picture);
            EXPECT_EQ(At(38, 60), picture);
            // The grey outline over the picture's edge, the white card just outside it.
            for (const auto& [dx, dy] : {std::pair{10, 6},
                                         {39, 6},
                                         {10, 61},
                                         {39, 61},
                                         {25, 6},
                                         {25, 61},
                                         {10, 30},
                                         {39, 30}}) {
                EXPECT_EQ(At(dx, dy), kGrey) << dx << "," << dy;
            }
            EXPECT_EQ(At(9, 30), kWhite);
            EXPECT_EQ(At(40, 30), kWhite);
            EXPECT_EQ(At(25, 5), kWhite);
            EXPECT_EQ(At(25, 62), kWhite);
            const Rgb suitColour = suit == 1 || suit == 2 ? kRed : kShadowColour;
            EXPECT_TRUE(PipPixels(suitColour).empty());
        }
    }
}

TEST_F(CardPaintingTest, BacksComeFromTheChosenTextureInsideAWhiteBorder) {
    // Each sheet pixel names its own place.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 230; ++x) playfield.backSheet.SetPixel(x, y, RGB(x, y, 77));
    }
    for (const int back : {0, 4}) {
        playfield.DrawCard(kX, kY, -1, back);
        SCOPED_TRACE(back);
        const int sx = 46 * back;  // 0 or 184
        EXPECT_EQ(At(2, 2), RGB(sx, 0, 77));
        EXPECT_EQ(At(47, 65), RGB(sx + 45, 63, 77));
        EXPECT_EQ(At(20, 30), RGB(sx + 18, 28, 77));
        for (const auto& [dx, dy] :
             {std::pair{1, 1}, {48, 1}, {1, 66}, {48, 66}, {25, 1}, {25, 66}, {1, 30}, {48, 30}}) {
            EXPECT_EQ(At(dx, dy), kWhite) << dx << "," << dy;
        }
    }
}

TEST_F(CardPaintingTest, TheCellHasErasedBottomCornersAndADarkLineAndCornersOnTop) {
    for (const Rgb erase : {kTransparentKey, kSolid}) {
        SetEraseColour(erase);
        for (const int code : {-1, -3, 0, 51}) {
            playfield.composeBuffer.Fill(kUntouched);
            playfield.DrawCard(kX, kY, code, 0);
            SCOPED_TRACE(testing::Message() << "code " << code << " erase " << erase);
            EXPECT_EQ(At(0, 0), kDark);
            EXPECT_EQ(At(49, 0), kDark);
            EXPECT_EQ(At(0, 67), erase);
            EXPECT_EQ(At(49, 67), erase);
            for (int dx = 1; dx <= 48; ++dx) ASSERT_EQ(At(dx, -1), kDark) << dx;
            // The line is 48 pixels; nothing outside the cell and the line is touched.
            EXPECT_EQ(At(0, -1), kUntouched);
            EXPECT_EQ(At(49, -1), kUntouched);
            EXPECT_EQ(At(-1, 30), kUntouched);
            EXPECT_EQ(At(50, 30), kUntouched);
            EXPECT_EQ(At(25, 68), kUntouched);
            EXPECT_EQ(At(1, 0), kWhite);
            EXPECT_EQ(At(0, 1), kWhite);
        }
    }
}

TEST_F(CardPaintingTest, ABlankCardIsWhiteAndAnErasedCellTouchesNothingElse) {
    SetEraseColour(kSolid);
    playfield.DrawCard(kX, kY, -5, 0);
    for (int dy = 1; dy < 67; ++dy) {
        for (int dx = 0; dx < 50; ++dx) ASSERT_EQ(At(dx, dy), kWhite) << dx << "," << dy;
    }

    playfield.composeBuffer.Fill(kUntouched);
    playfield.DrawCard(kX, kY, -2, 0);
    for (int dy = 0; dy < 68; ++dy) {
        for (int dx = 0; dx < 50; ++dx) ASSERT_EQ(At(dx, dy), kSolid) << dx << "," << dy;
    }
    EXPECT_EQ(At(10, -1), kUntouched);
    EXPECT_EQ(At(0, 68), kUntouched);
}

}  // namespace
