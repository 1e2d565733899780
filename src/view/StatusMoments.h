// The moments at which a screen reader is told the status without being asked: a round
// starts, a round ends, and the round clock reaches each ten seconds of its last twenty.
#pragma once

class CFdWinView;

class StatusMoments {
public:
    static constexpr int kWarningSeconds = 20;  // the clock is told from here on
    static constexpr int kWarningStep = 10;     // every so many seconds

    explicit StatusMoments(const CFdWinView& view);

    // Asked after each event the view has handled: true once for each moment that has come
    // since the last call.
    bool Due();

private:
    const CFdWinView& view_;
    int phase_;
    int round_;
    int timeLeft_;
};
