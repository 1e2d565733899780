// The title screen: its buttons, the two card rows from the deck, its texts and presentation.
#include <gtest/gtest.h>

#include <vector>

#include "tests/view/ViewFixture.h"

namespace {

// Draws the title screen and checks it by reading back the compose buffer, the button fields and
// the deck's draw position. Cell and Rows copy card pixels so that two drawings can be compared,
// and ShowsGlyph looks for a letter of the installed font. The card rows start at the two heights
// in kRowY, with ten cards in each.
constexpr int kRowY[2] = {21, 381};

class TitleScreenTest : public ViewTest {
protected:
    // Runs after the base constructor has tried to load the data file. With a blank font
    // ShowsGlyph would find no pixel to check and succeed, so a missing font must fail here; a
    // fatal failure in SetUp also skips the test body.
    void SetUp() override { ASSERT_NE(view.letterFont[34], Pattern8{}) << "no installed font"; }
    Rgb At(int x, int y) const { return view.playfield.composeBuffer.Pixel(x, y); }

    // The pixels of the card cell at (x, y) and the line above it.
    std::vector<Rgb> Cell(int x, int y) const {
        std::vector<Rgb> pixels;
        // Takes 69 lines of 50 pixels, from y - 1 to y + 67, in a fixed order, so two copies can
        // be compared as whole vectors.
        for (int py = y - 1; py < y + 68; ++py) {
            for (int px = x; px < x + 50; ++px) pixels.push_back(At(px, py));
        }
        return pixels;
    }

    std::vector<Rgb> Rows() const {
        std::vector<Rgb> all;
        for (const int y : kRowY) {
            for (int c = 0; c < 10; ++c) {
                const std::vector<Rgb> cell = Cell(21 + 60 * c, y);
                all.insert(all.end(), cell.begin(), cell.end());
            }
        }
        return all;
    }

    // Whether the glyph is drawn in the colour at (x, y), each pattern pixel a square of the
    // scale (big text puts its first pattern column and row one square before (x, y)).
    ::testing::AssertionResult ShowsGlyph(int x, int y, int glyph, Rgb colour, int scale) const {
        const Pattern8& pattern = view.letterFont[static_cast<std::size_t>(glyph)];
        const int origin = scale == 1 ? 0 : -scale;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                // Only set pattern pixels are checked, so anything drawn between them goes
                // unnoticed.
                if (pattern[static_cast<std::size_t>(8 * r + c)] == 0) continue;
                // Only the top left pixel of each scaled square is read. At scale 6 and x = 57 the
                // first column is read at 51.
                const int px = x + origin + c * scale, py = y + origin + r * scale;
                if (At(px, py) != colour) {
                    return ::testing::AssertionFailure() << "at " << px << "," << py;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TitleScreenTest, TheButtonsStandInARowAndReplayLastWaitsForAGame) {
    view.buttons[3].SetRect(10, 10, 20, 20);  // left over from a round
    view.buttons[3].SetText("undo");
    view.buttons[3].Activate();
    view.buttons[4].SetColour(kRed);

    struct Expected {
        const char* text;
        int x;
    };
    const Expected expected[] = {{"new game", 130}, {"replay last", 270}, {"options", 410}};
    // The same view is drawn twice, so the second pass also shows that "replay last" can change
    // from inactive to active.
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        view.replayAvailable = replay;
        view.DrawTitleScreen();
        for (int i = 0; i < 3; ++i) {
            const Button& b = view.buttons[static_cast<std::size_t>(i)];
            EXPECT_EQ(b.Text(), expected[i].text);
            EXPECT_EQ((Rect{b.X(), b.Y(), b.Width(), b.Height()}),
                      (Rect{expected[i].x, 300, 120, 35}));
            EXPECT_EQ(b.Colour(), kDark);
            const bool active = i != 1 || replay;
            EXPECT_EQ(b.IsActive(), active) << i;
            // Reads the button's top edge, whose colour tells active from inactive.
            EXPECT_EQ(At(expected[i].x + 1, 300), active ? kWhite : kGrey) << i;
        }
        for (int i = 3; i < 5; ++i) {
            const Button& b = view.buttons[static_cast<std::size_t>(i)];
            EXPECT_EQ(b.Text(), "");
            EXPECT_FALSE(b.IsActive());
            EXPECT_EQ((Rect{b.X(), b.Y(), b.Width(), b.Height()}), (Rect{-1, -1, 0, 0}));
            EXPECT_EQ(b.Colour(), kDark);
        }
    }
}

TEST_F(TitleScreenTest, RightAfterStartReplayLastIsInactive) {
    // DrawTitleScreen is not called here: the fixture's OnCreate and OnSize must already have set
    // up the buttons.
    EXPECT_FALSE(view.buttons[1].IsActive());
    EXPECT_TRUE(view.buttons[0].IsActive());
    EXPECT_TRUE(view.buttons[2].IsActive());
    // The label is centred: its 11 characters of 8 pixels are 88 wide, so it starts 44 left of the
    // middle, and 4 above it for the glyph's height. With the offset of 1 the "r" is at (287,
    // 314).
    EXPECT_TRUE(ShowsGlyph(270 + 60 - 44 + 1, 300 + 17 - 4 + 1, 'r' - 'a', kDarkRed, 1));
}

TEST_F(TitleScreenTest, TheRowsAlternateFacesAndBacksOfTwentyCardsFromTheDeck) {
    view.DrawTitleScreen();
    // Cards shown as backs use up a place in the deck too: 2 rows of 10.
    EXPECT_EQ(view.deck.drawPos, 20);
    const std::array<std::int32_t, 52> order = view.deck.order;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int x = 21 + 60 * c, y = kRowY[r];
            // The pixels must be copied before DrawCard paints over the same cell, or the card
            // would be compared with itself.
            const std::vector<Rgb> shown = Cell(x, y);
            // Faces fall where row + column is odd: row 0 column 1 shows order[1], row 1 column 0
            // shows order[10]. The code -1 draws a back.
            const int code = (r + c) % 2 == 1 ? order[static_cast<std::size_t>(10 * r + c)] : -1;
            view.DrawCard(x, y, code);
            EXPECT_EQ(Cell(x, y), shown) << "row " << r << " column " << c;
        }
    }
}

TEST_F(TitleScreenTest, ARedrawInALaterSecondDealsNewCards) {
    view.DrawTitleScreen();
    const std::vector<Rgb> first = Rows();
    view.DrawTitleScreen();
    EXPECT_EQ(Rows(), first);  // the shuffle is seeded by the second
    host.Advance(1000);
    view.DrawTitleScreen();
    EXPECT_NE(Rows(), first);
}

TEST_F(TitleScreenTest, TheHintsFirstHelpIsGreenAndTheSignsCoverTheBlanks) {
    view.DrawTitleScreen();
    // Glyphs count from 'a' as 0, and characters are 8 pixels apart. The line starts at 73, so x =
    // 137 is character 8; the second "help" starts at character 22, x = 249.
    EXPECT_TRUE(ShowsGlyph(137, 358, 'h' - 'a', kGreen, 1));
    EXPECT_TRUE(ShowsGlyph(73, 358, 'u' - 'a', kWhite, 1));
    EXPECT_TRUE(ShowsGlyph(73 + 8 * 22, 358, 'h' - 'a', kWhite, 1));  // the second "help"
    EXPECT_TRUE(ShowsGlyph(1, 456, 'v' - 'a', kLightGrey, 1));
    EXPECT_TRUE(ShowsGlyph(1, 464, 34, kLightGrey, 1));
    EXPECT_TRUE(ShowsGlyph(107, 262, 34, kWhite, 2));
    EXPECT_TRUE(ShowsGlyph(57, 142, 'p' - 'a', kWhite, 6));
}

TEST_F(TitleScreenTest, TheWholePlayfieldIsPresented) {
    view.bgRed = 20;  // solid mode: the window shows the playfield as composed
    // Fills the window with another colour first, so pixels left from an earlier drawing cannot
    // pass for a full presentation.
    host.WindowSurface().Fill(RGB(1, 2, 3));
    view.DrawTitleScreen();
    EXPECT_EQ(At(0, 0), RGB(20, 0, 0));
    EXPECT_TRUE(host.WindowSurface().Pixels() == view.playfield.composeBuffer.Pixels());
}

}  // namespace
