// The round clock's last seconds: its colour, the warning and the countdown cues, and the
// round that ends when it reaches 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/play/PlayFixture.h"

namespace {

using Cues = std::vector<std::string>;
using RoundClockTest = PlayTest;

TEST_F(RoundClockTest, TheClockTurnsRedAtTwentyWarnsOnceAndCountsDownTheLastTen) {
    view.gameMode = Arcade;
    view.gameId = GameThreePeaks;
    view.roundNumber = 1;
    view.timeLimitOn = true;
    view.soundOn = true;
    view.StartRound();
    view.timeLeft = 23;
    view.OnLButtonDown(630, 5);  // the first click starts the clock
    ASSERT_TRUE(Armed(TimerRoundClock));
    host.TakeSounds();

    const struct {
        int timeLeft;
        bool red;
        Cues cues;  // of the tick that reaches timeLeft
    } ticks[] = {
        {22, false, {}},
        {21, false, {}},
        {20, true, {"sound\\warning.wav"}},
        {19, true, {}},
        {11, true, {}},
        {10, true, {"sound\\5.wav"}},
        {9, true, {"sound\\5.wav"}},
        {1, true, {"sound\\5.wav"}},
        {0, true, {"sound\\5.wav", "sound\\lose.wav"}},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.timeLeft);
        Cues cues;
        while (view.timeLeft > t.timeLeft) {
            host.Advance(1000);
            cues = host.TakeSounds();  // only the last tick's
        }
        ASSERT_EQ(view.timeLeft, t.timeLeft);
        EXPECT_EQ(cues, t.cues);
        const std::string shown = std::to_string(t.timeLeft);
        EXPECT_EQ(ReadEndingAt(528, 440, 3, t.red ? kRed : kGreen), shown);
        EXPECT_EQ(ReadEndingAt(528, 440, 3, t.red ? kGreen : kRed), "");
    }
    EXPECT_EQ(view.screenPhase, RoundOver);
    EXPECT_EQ(view.roundEndReason, TimeUp);
    EXPECT_TRUE(view.roundUnrecorded);
    EXPECT_FALSE(Armed(TimerRoundClock));
}

}  // namespace
