// A finished game's entry into its score table, and the table page that shows it.
#include <string>

#include "view/CFdWinView.h"

namespace {

// A centred line starts at x = 320 - 4 x its number of characters.
int CentredX(const std::string& text) {
    // "Arcade Mode" has 11 characters, so it starts at 320 - 44 = 276.
    return 320 - 4 * static_cast<int>(text.size());
}

// Takes the row index from 0, so index 0 gives "st" for place 1; the suffixes fit places 1 to 20.
const char* Ordinal(int i) {
    switch (i) {
        case 0:
            return "st";
        case 1:
            return "nd";
        case 2:
            return "rd";
        default:
            return "th";
    }
}

}  // namespace

void CFdWinView::EnterScoreTable() {
    if (screenPhase != GameOver) return;
    // Must come before t is worked out, so that the scores, initials and title all belong to the
    // course and not to a single game.
    if (gameMode == Challenge) gameId = courseId;
    const std::size_t t = static_cast<std::size_t>(gameId - 1);
    auto& scores = gameMode == Challenge ? challengeScores[t] : arcadeScores[t];
    auto& names = gameMode == Challenge ? challengeInitials[t] : arcadeInitials[t];

    // Below every entry greater than or equal to it.
    const int p = InsertTableEntry(scores, names, score, initials);
    // An index equal to the table's size means the score found no place, so the page, the save and
    // the timer are all skipped.
    if (p == kTableEntries) {
        BackToTitle();
        return;
    }

    // The table page.
    ClearPlayfield();
    DrawText(17, 9, initials, kGreen, false);
    DrawText(281, 9, "high score", kRed, false);
    DrawNumberEndingAt(65, 17, score, kWhite, true);
    DrawNumberEndingAt(345, 17, highScoreShown, kWhite, true);
    playfield.composeBuffer.FillRect({177, 41, 288, 406}, kDark);
    playfield.DrawFrame(176, 40, 465, 449, kWhite);
    const std::string titles[] = {
        gameMode == Challenge ? "Challenge Mode" : "Arcade Mode",
        gameMode == Challenge ? courseNames[t] : gameNames[t],
        "Score ranking best20",
    };
    for (int i = 0; i < 3; ++i) DrawText(CentredX(titles[i]), 57 + 8 * i, titles[i], kWhite, false);
    for (int i = 0; i < kTableEntries; ++i) {
        const int y = 109 + 16 * i;
        // The row just entered stands out in green.
        const Rgb colour = i == p ? kGreen : kWhite;
        const std::size_t e = static_cast<std::size_t>(i);
        // Two-digit places start 8 pixels further left, so the last digit stays at x = 224, right
        // before the suffix at 232.
        DrawNumber(i >= 9 ? 216 : 224, y, i + 1, colour, false);
        DrawText(232, y, Ordinal(i), colour, false);
        const std::string entry = std::to_string(scores[e]);
        // Right-aligns the score to end at x = 344: "12500" has 5 characters and starts at 304.
        DrawText(344 - 8 * static_cast<int>(entry.size()), y, entry, colour, false);
        DrawText(384, y, names[e], colour, false);
    }
    PresentAll();
    tableShown = true;
    // Saving follows the insertion, so the new entry is already in the table.
    SaveData();
    ArmTimer(TimerBackToTitle);
}
