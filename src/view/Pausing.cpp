// Pausing a round around the pause and help dialogs: the round's timers stop and the window
// shows only the background, so that the clock stands still and the cards cannot be studied.
// A game's own timers may keep running behind the dialog (a dealer drawing) and end the round
// there: the timers then stay stopped, or the clock would run on into the round's end and the
// next round.
#include "view/CFdWinView.h"
#include "view/GameSection.h"

void CFdWinView::PauseRound() {
    if (timeLimitOn && clockStarted) StopTimer(TimerRoundClock);
    if (GameSection* section = FindGameSection(gameId)) section->Suspend(*this);
    StopTimer(TimerInitialsBlink);
    playfieldHidden = true;
    playfield.ShowBackgroundOnly();
}

void CFdWinView::ResumeRound() {
    playfieldHidden = false;
    PresentAll();
    if (screenPhase != Playing) return;
    if (timeLimitOn && clockStarted) ArmTimer(TimerRoundClock);
    ArmTimer(TimerInitialsBlink);
    if (GameSection* section = FindGameSection(gameId)) section->Resume(*this);
}
