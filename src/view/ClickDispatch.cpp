// The click dispatcher: a left click, by screen phase, and the common tail of every game
// click.
#include "view/CFdWinView.h"
#include "view/GameSection.h"
#include "view/HitObjects.h"

void CFdWinView::OnLButtonDown(int x, int y) {
    recorder.Click(x, y);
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
        const HitResult hit = HitAt(PlayingHitObjects(*this), px, py);
        hitKind = hit.kind;
        hitIndex = hit.index;
        if (hitKind != HitNone) HandleGameClick();
    }

    if (screenPhase == RoundOver && gameMode == Marathon && statsPageShown) {
        const int pressed = HitAt(MarathonPageHitObjects(), px, py).kind;
        if (pressed == HitNextRound) {
            screenPhase = Dealing;
            roundNumber += 1;
            score = 0;
            statsPageShown = false;
            StartRound();
        } else if (pressed == HitQuit) {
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
        const HitResult hit = HitAt(TitleHitObjects(*this), px, py);
        const int pressed = hit.kind == HitButton ? hit.index : -1;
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
