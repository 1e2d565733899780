// "End Current Game...": after a confirmation, the game ends where it stands and the title
// returns; an unfinished round that had begun is counted and saved.
#include "view/CFdWinView.h"
#include "view/GameSection.h"

void CFdWinView::OnEndCurrentGame() {
    // No is the default, so that the Enter a keyboard player plays with never ends the game.
    if (host.MessageBox("Are you sure you want to end the current game?", "End Current Game",
                        MB_YESNO | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    if (popupX != -1) StopTimer(TimerPointsPopup);
    // The box may have been answered after the game reached its end: an ended game shows no
    // ranking password, enters no table and does not return to the title a second time.
    StopTimer(TimerGameOverWait);
    StopTimer(TimerBackToTitle);
    if (screenPhase == Playing) {
        if (timeLimitOn && clockStarted) StopTimer(TimerRoundClock);
        StopTimer(TimerInitialsBlink);
        if (GameSection* section = FindGameSection(gameId)) section->Stop(*this);
    }
    if ((screenPhase == Playing && clockStarted) || roundUnrecorded) {
        CountUnfinishedRound();
        SaveData();
    }
    if (isChallenge) gameId = courseId;
    screenPhase = Title;
    DrawTitleScreen();
}
