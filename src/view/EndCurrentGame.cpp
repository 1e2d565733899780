// "End Current Game...": after a confirmation, the game ends where it stands and the title
// returns; an unfinished round that had begun is counted and saved.
#include "view/CFdWinView.h"

void CFdWinView::OnEndCurrentGame() {
    if (host.MessageBox("Are you sure you want to end the current game?", "End Current Game",
                        MB_YESNO) != IDYES) {
        return;
    }
    if (popupX != -1) host.KillTimer(TimerPointsPopup);
    // The box may have been answered after the game reached its end: an ended game shows no
    // ranking password, enters no table and does not return to the title a second time.
    host.KillTimer(TimerGameOverWait);
    host.KillTimer(TimerBackToTitle);
    if (screenPhase == Playing) {
        if (timeLimitOn && clockStarted) host.KillTimer(TimerRoundClock);
        host.KillTimer(TimerInitialsBlink);
        if (gameId == GameThreePeaksEx && revealsLeft > 0) host.KillTimer(TimerRevealBlink);
        if (stuckWithUndo) host.KillTimer(TimerButtonBlink);
    }
    if ((screenPhase == Playing && clockStarted) || roundUnrecorded) {
        CountUnfinishedRound();
        SaveData();
    }
    if (isChallenge) gameId = courseId;
    screenPhase = Title;
    DrawTitleScreen();
}
