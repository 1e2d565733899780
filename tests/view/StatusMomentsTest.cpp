// When the status is told unasked: a round's start, its end, and each ten seconds of the
// last twenty, once each, through a whole timed round played to its time-up.
#include <string>
#include <vector>

#include "tests/view/ViewFixture.h"
#include "view/StatusMoments.h"

namespace {

class StatusMomentsTest : public ViewTest {};

TEST_F(StatusMomentsTest, ARoundIsToldAtItsStartItsLastSecondsAndItsEnd) {
    StatusMoments moments(view);
    std::vector<std::string> told;
    auto note = [&] {
        if (!moments.Due()) return;
        told.push_back(view.screenPhase == Playing ? "playing " + std::to_string(view.timeLeft)
                                                   : "phase " + std::to_string(view.screenPhase));
    };
    view.gameId = GameThreePeaks;
    view.gameMode = Arcade;
    view.initials = "ABC";
    view.BeginGame();
    note();
    for (int step = 0; step < 100 && view.screenPhase != Playing; ++step) {
        host.Advance(100);
        note();
    }
    ASSERT_EQ(view.screenPhase, Playing);
    const int roundTime = view.timeLeft;
    ASSERT_GT(roundTime, StatusMoments::kWarningSeconds);
    view.OnLButtonDown(2, 2);  // a click on nothing starts the clock
    note();
    ASSERT_TRUE(view.clockStarted);
    for (int step = 0; step < (roundTime + 5) * 10 && view.screenPhase == Playing; ++step) {
        host.Advance(100);
        note();
    }
    ASSERT_EQ(view.screenPhase, RoundOver);
    std::vector<std::string> expected = {"playing " + std::to_string(roundTime)};
    for (int t = StatusMoments::kWarningSeconds; t > 0; t -= StatusMoments::kWarningStep) {
        expected.push_back("playing " + std::to_string(t));
    }
    expected.push_back("phase " + std::to_string(RoundOver));
    EXPECT_EQ(told, expected);
    // Nothing more until the next round starts.
    host.Advance(500);
    EXPECT_FALSE(moments.Due());
}

TEST_F(StatusMomentsTest, WithoutATimeLimitOnlyTheStartAndTheEndAreTold) {
    StatusMoments moments(view);
    EnterPlaying();
    view.timeLimitOn = false;
    view.roundNumber = 1;
    EXPECT_TRUE(moments.Due());
    for (int t = StatusMoments::kWarningSeconds; t >= 0; --t) {
        view.timeLeft = t;
        EXPECT_FALSE(moments.Due()) << t;
    }
    view.screenPhase = RoundOver;
    EXPECT_TRUE(moments.Due());
    EXPECT_FALSE(moments.Due());
}

}  // namespace
