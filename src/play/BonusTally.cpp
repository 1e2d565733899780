// The bonus tally: the box one second after the round end with the time bonus, the game's
// bonus lines, the total, the new score and the round's score; then the round is counted.
#include "play/Tally.h"

#include "view/CFdWinView.h"
#include "view/GameSection.h"
#include "view/Round.h"

namespace {

// The amounts of a line whose round was not completed: a single 0.
bool PaysOrShowsZero(Round& round, int y) {
    if (round.roundEndReason == Completed) return true;
    round.DrawNumber(433, y, 0, kGreen, false);
    return false;
}

// "1000 x n = product" and "2500 x s = product" share their layout.
void MultipliedLine(Round& round, Tally& tally, int y, int unit, int count, int countX) {
    round.DrawNumber(297, y, unit, kGreen, false);
    round.DrawText(337, y, "x", kWhite, false);
    round.DrawNumber(countX, y, count, kGreen, false);
    round.DrawNumberEndingAt(441, y, unit * count, kGreen, false);
    tally.bonus += unit * count;
}

}  // namespace

void StockBonusLine(Round& round, Tally& tally, int y) {
    round.DrawText(201, y, "stock bonus", kWhite, false);
    if (!PaysOrShowsZero(round, y)) return;
    const int left = round.stock.Count();
    MultipliedLine(round, tally, y, 1000, left, left >= 10 ? 361 : 369);
}

void CompleteLine(Round& round, Tally& tally, int y, int amount) {
    round.DrawText(225, y, "complete", kWhite, false);
    if (!PaysOrShowsZero(round, y)) return;
    round.DrawNumber(401, y, amount, kGreen, false);
    tally.bonus += amount;
}

void SkipBonusLine(Round& round, Tally& tally, int y, int skipsUsed) {
    round.DrawText(209, y, "skip bonus", kWhite, false);
    if (!PaysOrShowsZero(round, y)) return;
    MultipliedLine(round, tally, y, 2500, 3 - skipsUsed, 369);
}

void CFdWinView::ShowBonusTally() {
    std::vector<ScreenText> drawn;
    textCapture_ = &drawn;
    Surface& compose = playfield.composeBuffer;
    compose.FillRect({185, 33, 271, 63}, kShadowColour);
    playfield.DrawFrame(185, 33, 456, 96, kWhite);
    playfield.DrawFrame(185, 33, 456, 80, kWhite);

    if (roundEndReason == TimeUp || roundEndReason == GaveUp) {
        DrawText(289, 49, roundEndReason == TimeUp ? "time  up" : "gave  up", kWhite, false);
        DrawText(289, 57, "no bonus", kRed, false);
    } else {
        Tally tally;
        DrawText(209, 41, "time bonus      x", kWhite, false);
        DrawNumber(313, 41, 50, kGreen, false);
        const int k = timeLeft >= 100 ? 0 : timeLeft >= 10 ? 1 : 2;
        DrawNumber(353 + 8 * k, 41, timeLeft, kGreen, false);
        DrawNumberEndingAt(441, 41, 50 * timeLeft, kGreen, false);
        tally.bonus = 50 * timeLeft;

        if (GameSection* section = FindGameSection(gameId)) section->BonusLines(*this, tally);

        DrawText(201, 65, "total bonus", kWhite, false);
        DrawNumberEndingAt(441, 65, tally.bonus, kGreen, false);

        score += tally.bonus;
        const bool bestChanged = score > highScoreShown;
        if (bestChanged) highScoreShown = score;
        // The score line at the top is the status's to say, not the tally's.
        textCapture_ = nullptr;
        DrawNumberEndingAt(65, 17, score, kWhite, true);
        PresentRect(17, 17, 48, 8);
        if (bestChanged) {
            DrawNumberEndingAt(345, 17, highScoreShown, kWhite, true);
            PresentRect(297, 17, 48, 8);
        }
        textCapture_ = &drawn;
    }

    roundStartScore = score - roundStartScore;  // from now on: the round's score
    DrawText(201, 84, "round score", kWhite, false);
    DrawNumberEndingAt(441, 84, roundStartScore, kGreen, false);
    textCapture_ = nullptr;
    tallyTexts = TextLines(drawn);
    RecordRoundResult();
    PresentRect(185, 33, 272, 64);
}
