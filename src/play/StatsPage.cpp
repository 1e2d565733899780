// The Marathon statistics page after each round: the running game's figures beside the
// game's totals, and the "next round" and "quit" buttons.
#include <string>

#include "savedata/StatisticsArithmetic.h"
#include "view/CFdWinView.h"
#include "view/HitObjects.h"

namespace {

constexpr Rgb kCyan = RGB(0, 200, 200);

// Fills with leading blanks up to six characters, so "42" gets four and "---" three. Longer text
// passes uncut.
std::string PadLeft(std::string text) {
    if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
    return text;
}

}  // namespace

void CFdWinView::DrawStatsPage() {
    // Game ids start at 1 and the arrays of totals at 0. An id of 0 would wrap to a huge unsigned
    // index.
    const std::size_t g = static_cast<std::size_t>(gameId - 1);
    playfield.composeBuffer.FillRect({200, 252, 241, 121}, kShadowColour);
    playfield.DrawFrame(200, 252, 440, 372, kWhite);
    DrawText(205, 258, "               session  total", kCyan, false);

    const GameRow* game = FindGame(gameId);
    // An id FindGame does not know counts as a normal game, so its figures are shown rather than
    // dashes.
    const bool uncounted = game && !game->countsCompleted;
    auto number = [](int value) { return std::to_string(value); };
    // The cells are built as text because a game that does not count completed rounds shows dashes
    // in both columns of "completed" and "lost or gave up".
    const struct {
        const char* label;
        int y;
        std::string session, total;
    } rows[] = {
        {"rounds played", 274, number(roundNumber), number(roundsPlayed[g])},
        {"completed", 282, uncounted ? "---" : number(sessionCompleted),
         uncounted ? "---" : number(roundsCompleted[g])},
        {"lost or gave up", 290, uncounted ? "---" : number(roundNumber - sessionCompleted),
         uncounted ? "---" : number(SaturatingDifference(roundsPlayed[g], roundsCompleted[g]))},
        {"highest score", 306, number(sessionHighest), number(highestRoundScore[g])},
        {"lowest score", 314, number(sessionLowest), number(lowestRoundScore[g])},
        {"avg score", 322, number(AverageOf(sessionTotal, roundNumber)),
         number(AverageOf(roundScoreTotal[g], roundsPlayed[g]))},
    };
    for (const auto& row : rows) {
        DrawText(205, row.y, row.label, kGreen, false);
        DrawText(333, row.y, PadLeft(row.session), kWhite, false);
        DrawText(389, row.y, PadLeft(row.total), kWhite, false);
    }

    // A Rect holds a size, while DrawFrame takes the opposite corner.
    const auto frame = [this](const Rect& box) {
        playfield.DrawFrame(box.x, box.y, box.x + box.w, box.y + box.h, kWhite);
    };
    frame(kNextRoundBox);
    DrawText(241, 346, "next round", kRed, false);
    frame(kQuitBox);
    DrawText(369, 346, "quit", kRed, false);

    // The same rectangle as the fill at the top; a change of the page's size must touch both.
    PresentRect(200, 252, 241, 121);
    statsPageShown = true;
    SaveData();
}
