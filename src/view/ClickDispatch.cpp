// The click dispatcher: a left click, by screen phase, and the common tail of every game
// click.
#include "view/CFdWinView.h"
#include "view/GameSection.h"

namespace {

// The give-up button is hit inside 70 x 40 pixels at its corner.
constexpr int kGiveUpWidth = 70;
constexpr int kGiveUpHeight = 40;

bool InBox(int px, int py, int x, int y, int w, int h) {
    return x <= px && px < x + w && y <= py && py < y + h;
}

}  // namespace

void CFdWinView::OnLButtonDown(int x, int y) {
    // Client pixels to playfield pixels, truncated toward zero.
    const int px = static_cast<int>(x / scaleX);
    const int py = static_cast<int>(y / scaleY);

    // Each step reads screenPhase afresh, so one click can pass through several of them.
    if (screenPhase == Playing) {
        if (bannerShown) RemoveBanner();
        if (!clockStarted) {
            if (timeLimitOn) ArmTimer(TimerRoundClock);
            clockStarted = true;
        }
        // Every match overwrites an earlier one: the last match wins.
        hitKind = HitNone;
        hitIndex = -1;
        for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
            if (cards[i].Contains(px, py)) hitKind = HitCard, hitIndex = i;
        }
        for (int i = 0; i < 5; ++i) {  // the sixth column is never hit
            if (columns[i].Contains(px, py)) hitKind = HitColumn, hitIndex = i;
        }
        if (stock.Contains(px, py)) hitKind = HitStock;
        if (giveUpX != -1 && InBox(px, py, giveUpX, giveUpY, kGiveUpWidth, kGiveUpHeight)) {
            hitKind = HitGiveUp;
        }
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            if (buttons[i].Contains(px, py)) hitKind = HitButton, hitIndex = i;
        }
        if (hitKind != HitNone) HandleGameClick();
    }

    if (screenPhase == RoundOver && gameMode == Marathon && statsPageShown) {
        if (InBox(px, py, 230, 335, 100, 28)) {  // "next round"
            screenPhase = Dealing;
            roundNumber += 1;
            score = 0;
            statsPageShown = false;
            StartRound();
        } else if (InBox(px, py, 358, 335, 52, 28)) {  // "quit"
            screenPhase = Title;
            DrawTitleScreen();
        }
    }

    if (screenPhase == GameOver) {
        if (tableShown) {
            BackToTitle();
        } else {
            GameOverWait();
        }
    }

    // Once the tally is shown, a click skips the rest of the wait.
    if (screenPhase == RoundOver && !roundUnrecorded && !statsPageShown) AdvanceRound();

    if (screenPhase == Title) {
        int pressed = -1;
        for (int i = 0; i < 3; ++i) {
            const Button& b = buttons[i];
            if (b.IsActive() && b.Contains(px, py)) pressed = i;
        }
        if (pressed == 0) OnStartNewGame();
        if (pressed == 1) BeginGame();
        if (pressed == 2) OnGameOptions();
    }
}

void CFdWinView::HandleGameClick() {
    if (GameSection* section = FindGameSection(gameId)) section->Click(*this);

    bool bestChanged = false;
    if (score > highScoreShown) {
        highScoreShown = score;
        bestChanged = true;
    }
    // Blank six cells (drawn opaque, they take the erase colour), then the score.
    DrawText(17, 17, "      ", kWhite, true);
    DrawNumber(65 - 8 * static_cast<int>(std::to_string(score).size()), 17, score, kWhite, true);
    PresentRect(17, 17, 48, 8);
    if (bestChanged) {
        const int digits = static_cast<int>(std::to_string(highScoreShown).size());
        DrawNumber(345 - 8 * digits, 17, highScoreShown, kWhite, true);
        PresentRect(297, 17, 48, 8);
    }

    if (hitKind == HitGiveUp) roundEndReason = GaveUp;
    if (roundEndReason == GaveUp) {
        if (GameSection* section = FindGameSection(gameId)) section->GiveUp(*this);
    }
    if (roundEndReason != 0) {
        screenPhase = RoundOver;
        roundUnrecorded = true;
        EndRound();
    }
}
