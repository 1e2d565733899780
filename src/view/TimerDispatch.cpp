// The timer dispatcher, and the work of the round frame's own small timers.
#include "view/CFdWinView.h"
#include "view/GameSection.h"

void CFdWinView::OnTimer(int id) {
    recorder.Timer(id);
    const TimerRow* row = FindTimer(id);
    if (row && !row->repeating) StopTimer(id);
    switch (id) {
        case TimerRoundClock:
            TickRoundClock();
            break;
        case TimerPointsPopup:
            ErasePointsPopup();
            break;
        case TimerInitialsBlink:
            BlinkInitials();
            break;
        // The round-end ones check the phase, so a timer left running after End Current Game
        // does nothing.
        case TimerBonusTally:
            if (screenPhase == RoundOver) ShowBonusTally();
            break;
        case TimerRoundAdvance:
            if (screenPhase == RoundOver) AdvanceRound();
            break;
        case TimerGameOverWait:
            GameOverWait();
            break;
        case TimerBackToTitle:
            BackToTitle();
            break;
        case TimerBannerClear:
            RemoveBanner();
            break;
        default:  // the game's own timers
            if (GameSection* section = FindGameSection(gameId)) section->Timer(*this, id);
            break;
    }
}

void CFdWinView::BackToTitle() {
    StopTimer(TimerBackToTitle);
    tableShown = false;
    screenPhase = Title;
    DrawTitleScreen();
}

void CFdWinView::RemoveBanner() {
    StopTimer(TimerBannerClear);
    bannerShown = false;
    PresentRect(274, 216, 91, 43);  // the playfield beneath replaces the banner
}

void CFdWinView::BlinkInitials() {
    if (initialsLit) {
        initialsLit = false;
        DrawText(17, 9, "   ", kGreen, true);
    } else {
        initialsLit = true;
        DrawText(17, 9, initials, kGreen, false);
    }
    PresentRect(17, 9, 24, 8);
}

void CFdWinView::ErasePointsPopup() {
    if (popupX == -1) return;
    DrawNumber(popupX, popupY, popupPoints, playfield.EraseColour(), true);
    PresentRect(popupX, popupY, 40, 8);
    popupX = popupY = -1;
    StopTimer(TimerPointsPopup);
}
