// Telling when the status is worth saying: the round's start and end, and the last seconds.
#include "view/StatusMoments.h"

#include "view/CFdWinView.h"

// Remembers the phase, round number and time left from the previous call and compares the view's
// present ones with them, so an unchanged view is not told twice.
StatusMoments::StatusMoments(const CFdWinView& view)
    : view_(view), phase_(view.screenPhase), round_(view.roundNumber), timeLeft_(view.timeLeft) {}

bool StatusMoments::Due() {
    const int phase = view_.screenPhase, round = view_.roundNumber, timeLeft = view_.timeLeft;
    const bool started = phase == Playing && (phase_ != Playing || round != round_);
    const bool ended = (phase == RoundOver || phase == GameOver) && phase_ == Playing;
    // A step from 21 to 20 or from 11 to 10 counts; reaching 0 does not.
    const bool counting = phase == Playing && phase_ == Playing && view_.timeLimitOn &&
                          timeLeft != timeLeft_ && timeLeft > 0 && timeLeft <= kWarningSeconds &&
                          timeLeft % kWarningStep == 0;
    phase_ = phase;
    round_ = round;
    timeLeft_ = timeLeft;
    return started || ended || counting;
}
