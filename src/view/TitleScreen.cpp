// The title screen: the collection's name between two rows of cards, the version and credits,
// the hint to the Help menu and the three buttons.
#include <string>

#include "view/CFdWinView.h"

namespace {

constexpr const char* kTitleText = "Pipsquare-6";
constexpr const char* kVersionText = "Version 1.4 - 20050427";
// The credits; the second line's two leading blanks are covered by the copyright sign.
constexpr const char* kCreditsFirst = "Pipsquare for Linux";
constexpr const char* kCreditsSecond = "  2025 the Pipsquare team";
constexpr int kCopyrightGlyph = 34;
constexpr const char* kHintText = "Use the help menu for help on how to play the pipsquare games.";

constexpr int kRowY[2] = {21, 381};
constexpr int kCardsPerRow = 10;

struct TitleButton {
    const char* text;
    int x;
};
constexpr TitleButton kTitleButtons[3] = {
    {"new game", 130}, {"replay last", 270}, {"options", 410}};
constexpr int kButtonY = 300, kButtonWidth = 120, kButtonHeight = 35;

}  // namespace

void CFdWinView::DrawTitleScreen() {
    ClearPlayfield();
    LoadBackground(kTitlePicture);

    DrawText(1, 456, kVersionText, kLightGrey, false);
    DrawText(1, 464, kCreditsSecond, kLightGrey, false);
    playfield.DrawGlyph(1, 464, kCopyrightGlyph, kLightGrey, false);

    // A card is drawn for every cell, the face-down ones included; faces and backs alternate.
    deck.Shuffle();
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < kCardsPerRow; ++c) {
            const int card = deck.Draw();
            DrawCard(21 + 60 * c, kRowY[r], (r + c) % 2 == 1 ? card : -1);
        }
    }

    playfield.DrawBigText(57, 142, kTitleText, kWhite, false, 6);
    playfield.DrawBigText(203, 222, kCreditsFirst, kWhite, false, 2);
    playfield.DrawBigText(107, 262, kCreditsSecond, kWhite, false, 2);
    playfield.DrawBigGlyph(107, 262, kCopyrightGlyph, kWhite, false, 2);

    // The hint, with its first "help" again in green.
    DrawText(73, 358, kHintText, kWhite, false);
    DrawText(137, 358, "help", kGreen, false);

    for (Button& b : buttons) {
        b.SetText("");
        b.Deactivate();
        b.SetRect(-1, -1, 0, 0);
        b.SetColour(kDark);
    }
    for (int i = 0; i < 3; ++i) {
        Button& b = buttons[static_cast<std::size_t>(i)];
        b.Activate();
        b.SetRect(kTitleButtons[i].x, kButtonY, kButtonWidth, kButtonHeight);
        b.SetText(kTitleButtons[i].text);
        if (i == 1 && !replayAvailable) b.Deactivate();
        DrawButton(i);
    }

    PresentAll();
}
