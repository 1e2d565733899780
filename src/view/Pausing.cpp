// Pausing a round around the pause and help dialogs: the round's timers stop and the window
// shows only the background, so that the clock stands still and the cards cannot be studied.
// The 21 EX dealer keeps drawing behind the dialog and may end the round there: the timers
// then stay stopped, or the clock would run on into the round's end and the next round.
#include "view/CFdWinView.h"

namespace {
constexpr int kRoundClockMs = 1000;
constexpr int kInitialsBlinkMs = 500;
constexpr int kRevealBlinkMs = 200;
}  // namespace

void CFdWinView::PauseRound() {
    if (timeLimitOn && clockStarted) host.KillTimer(TimerRoundClock);
    if (gameId == GameThreePeaksEx && revealsLeft > 0) host.KillTimer(TimerRevealBlink);
    host.KillTimer(TimerInitialsBlink);
    playfieldHidden = true;
    playfield.ShowBackgroundOnly();
}

void CFdWinView::ResumeRound() {
    playfieldHidden = false;
    PresentAll();
    if (screenPhase != Playing) return;
    if (timeLimitOn && clockStarted) host.SetTimer(TimerRoundClock, kRoundClockMs);
    host.SetTimer(TimerInitialsBlink, kInitialsBlinkMs);
    if (gameId == GameThreePeaksEx && revealsLeft > 0) {
        host.SetTimer(TimerRevealBlink, kRevealBlinkMs);
    }
}
