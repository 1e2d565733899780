// The timer dispatcher: one-shot timers stop themselves, late round-end timers do nothing,
// and the round frame's small timers.
#include <gtest/gtest.h>

#include <iterator>

#include "tests/view/ViewFixture.h"

namespace {

// Runs the view's timers on the headless host's clock: Advance moves the time, the host's sink
// calls OnTimer, and the tests read back the view's fields and whether the id is still armed. The
// starting state is set by hand before the time moves. Most tests arm a timer through the host
// with their own period, while the table test goes through ArmTimer, which takes only an id. The
// last test calls CountUnfinishedRound directly and needs no clock.
TEST_F(ViewTest, OneShotTimersStopThemselvesAndLateOnesDoNothing) {
    for (const int id : {TimerBonusTally, TimerRoundAdvance, TimerGameOverWait, TimerBackToTitle,
                         TimerBannerClear}) {
        view.screenPhase = Title;
        host.SetTimer(id, 1000);
        host.Advance(1000);
        EXPECT_FALSE(Armed(id)) << id;
        EXPECT_EQ(view.screenPhase, Title) << id;
    }
}

TEST_F(ViewTest, EachTimerRunsWithItsPeriodAndOneShotsFireOnce) {
    const TimerRow expected[] = {
        {TimerRoundClock, 1000, true},    {TimerPointsPopup, 1500, true},
        {TimerInitialsBlink, 500, true},  {TimerBonusTally, 1000, false},
        {TimerRoundAdvance, 6000, false}, {TimerGameOverWait, 3000, false},
        {TimerBackToTitle, 6000, false},  {TimerBannerClear, 1000, false},
        {TimerRevealBlink, 200, true},    {TimerButtonBlink, 500, true},
        {TimerDealerDraw, 1000, true},
    };
    ASSERT_EQ(kTimerTable.size(), std::size(expected));
    for (const TimerRow& e : expected) {
        const TimerRow* row = FindTimer(e.id);
        ASSERT_NE(row, nullptr) << e.id;
        EXPECT_EQ(row->periodMs, e.periodMs) << e.id;
        EXPECT_EQ(row->repeating, e.repeating) << e.id;
        // Repeating timers have only their row compared; the expiry check below fits only timers
        // that disarm themselves.
        if (e.repeating) continue;
        view.screenPhase = Title;
        view.ArmTimer(e.id);
        // Stops one millisecond short, so both sides of the period are tested: a 6000 ms timer
        // must be armed at 5999 and gone at 6000.
        host.Advance(e.periodMs - 1);
        EXPECT_TRUE(Armed(e.id)) << e.id;
        host.Advance(1);
        EXPECT_FALSE(Armed(e.id)) << e.id;
    }
    // An id without a row must give null, not some default row.
    EXPECT_EQ(FindTimer(105), nullptr);
}

TEST_F(ViewTest, BackToTitleClearsTheTable) {
    view.screenPhase = GameOver;
    view.tableShown = true;
    host.SetTimer(TimerBackToTitle, 6000);
    host.Advance(5999);
    EXPECT_EQ(view.screenPhase, GameOver);
    host.Advance(1);
    EXPECT_EQ(view.screenPhase, Title);
    EXPECT_FALSE(view.tableShown);
}

TEST_F(ViewTest, TheInitialsBlinkEveryHalfSecond) {
    view.initials = "ABC";
    view.initialsLit = true;
    host.SetTimer(TimerInitialsBlink, 500);
    const Rgb green = kGreen;
    host.Advance(500);
    EXPECT_FALSE(view.initialsLit);
    host.Advance(500);
    EXPECT_TRUE(view.initialsLit);
    // Lit again: some pixel of the initials' cells is green.
    bool anyGreen = false;
    // Three cells of 8 x 8 pixels, one for each initial: x 17 to 40, y 9 to 16. One green pixel is
    // enough, as the exact shape depends on the font.
    for (int y = 9; y < 17; ++y) {
        for (int x = 17; x < 41; ++x) anyGreen |= view.playfield.composeBuffer.Pixel(x, y) == green;
    }
    EXPECT_TRUE(anyGreen);
    EXPECT_TRUE(Armed(TimerInitialsBlink));
}

TEST_F(ViewTest, ThePointsPopupIsErasedOnceAndItsTimerStops) {
    view.popupPoints = 300;
    view.popupX = 200, view.popupY = 150;
    host.SetTimer(TimerPointsPopup, 1500);
    host.Advance(1500);
    // -1 in both coordinates means that no popup is on the table.
    EXPECT_EQ(view.popupX, -1);
    EXPECT_EQ(view.popupY, -1);
    EXPECT_FALSE(Armed(TimerPointsPopup));
}

TEST_F(ViewTest, TheBannerGoesAfterOneSecond) {
    view.screenPhase = Playing;
    view.bannerShown = true;
    host.SetTimer(TimerBannerClear, 1000);
    host.Advance(1000);
    EXPECT_FALSE(view.bannerShown);
    EXPECT_FALSE(Armed(TimerBannerClear));
}

TEST_F(ViewTest, AnUnfinishedRoundIsCountedOnceAndAnUntouchedOneNever) {
    // The per-game arrays start at 0 while game ids start at 1.
    const std::size_t g = GameFormEleven - 1;
    view.gameId = GameFormEleven;
    view.screenPhase = Playing;
    view.roundStartScore = 1000;
    view.score = 1600;

    // The score already differs by 600, so only the stopped clock keeps this round from being
    // counted.
    view.clockStarted = false;
    view.CountUnfinishedRound();
    EXPECT_EQ(view.roundsPlayed[g], 0);

    view.clockStarted = true;
    view.CountUnfinishedRound();
    EXPECT_EQ(view.roundsPlayed[g], 1);
    // The round's gain is 1600 - 1000 = 600. After counting, roundStartScore is expected to hold
    // that gain too, no longer the starting 1000.
    EXPECT_EQ(view.roundScoreTotal[g], 600);
    EXPECT_EQ(view.roundStartScore, 600);
    EXPECT_EQ(view.sessionTotal, 600);
    EXPECT_EQ(view.roundsCompleted[g], 0);
    // An unfinished round adds to the rounds played and the total, but must not pass for a
    // completed one or set a lowest score of 600.
    EXPECT_EQ(view.lowestRoundScore[g], 99999);

    // Ended and counted: a later close does not count it again.
    view.screenPhase = RoundOver;
    view.CountUnfinishedRound();
    EXPECT_EQ(view.roundsPlayed[g], 1);
}

}  // namespace
