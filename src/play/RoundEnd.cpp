// The round clock and the common round end: the reason banner and the win or lose cue.
#include <string>

#include "view/CFdWinView.h"
#include "view/GameSection.h"

void CFdWinView::TickRoundClock() {
    timeLeft -= 1;
    DrawTimeLeft();
    PresentRect(504, 440, 24, 8);
    if (timeLeft == 20) PlayCue("sound\\warning.wav");
    if (timeLeft <= 10) PlayCue("sound\\5.wav");
    if (timeLeft == 0) {
        roundEndReason = TimeUp;
        screenPhase = RoundOver;
        roundUnrecorded = true;
        EndRound();
    }
}

void CFdWinView::EndRound() {
    // No repeating timer of the round survives its end.
    if (timeLimitOn && clockStarted) StopTimer(TimerRoundClock);
    StopTimer(TimerInitialsBlink);
    if (GameSection* section = FindGameSection(gameId)) section->Stop(*this);
    DrawText(17, 9, initials, kGreen, false);  // the blinking initials end lit

    std::string message = "Round over";
    const char* cue = nullptr;
    switch (roundEndReason) {
        case Completed:
            message = "Round completed!", cue = "sound\\win.wav";
            break;
        case NoMoreMoves:
            message = "No more moves!", cue = "sound\\lose.wav";
            break;
        case TimeUp:
            message = "Time is up!", cue = "sound\\lose.wav";
            break;
        case GaveUp:
            message = "Gave up!", cue = "sound\\lose.wav";
            break;
        default:
            break;
    }
    if (cue) PlayCue(cue);

    // The banner is centred on x = 321.
    const std::string banner = "  " + message + "  ";
    const int n = static_cast<int>(banner.size());
    const Rect box{321 - 4 * n, 225, 8 * n, 24};
    playfield.composeBuffer.FillRect(box, kDark);
    DrawText(box.x, 233, banner, kRed, false);
    PresentRect(box.x, box.y, box.w, box.h);

    ArmTimer(TimerBonusTally);
    ArmTimer(TimerRoundAdvance);
}
