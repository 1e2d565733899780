// The browser host's timers by id on the page's clock: periods restart on re-arming, ticks are
// never early and never come from an earlier arming, and ticks missed while frozen all come.
#include "hosts/web/WebTimers.h"

#include <gtest/gtest.h>

namespace {

// The ids that fall due up to the time, in the order the page's loop takes them.
std::vector<int> TakeAll(WebTimers& timers, double now) {
    std::vector<int> ids;
    for (int id = timers.TakeDue(now); id >= 0; id = timers.TakeDue(now)) ids.push_back(id);
    return ids;
}

TEST(WebTimersTest, ATickComesNoEarlierThanItsPeriodAndKeepsTheRhythm) {
    WebTimers timers;
    timers.Arm(100, 1000, 0.0);
    EXPECT_EQ(timers.TakeDue(999.9), -1);
    EXPECT_EQ(timers.NextDue(), 1000.0);
    EXPECT_EQ(timers.TakeDue(1003.0), 100);
    EXPECT_EQ(timers.TakeDue(1003.0), -1);
    // Late by 3 ms, the next tick is still due at 2000.
    EXPECT_EQ(timers.NextDue(), 2000.0);
}

TEST(WebTimersTest, ReArmingRestartsThePeriodAndKillingStopsForGood) {
    WebTimers timers;
    timers.Arm(101, 500, 0.0);
    timers.Arm(101, 500, 400.0);  // restarts: nothing at 500
    EXPECT_EQ(timers.TakeDue(899.0), -1);
    EXPECT_EQ(timers.TakeDue(900.0), 101);
    timers.Arm(102, 200, 900.0);
    timers.Kill(102);
    EXPECT_FALSE(timers.IsArmed(102));
    EXPECT_EQ(TakeAll(timers, 1500.0), std::vector<int>{101});
    timers.KillAll();
    EXPECT_EQ(timers.NextDue(), WebTimers::kNever);
    EXPECT_EQ(timers.TakeDue(1e9), -1);
}

TEST(WebTimersTest, DueTimersComeEarliestFirstThenInArmingOrder) {
    WebTimers timers;
    timers.Arm(110, 300, 0.0);
    timers.Arm(104, 100, 200.0);  // due at 300 too, armed later
    timers.Arm(107, 250, 0.0);
    EXPECT_EQ(TakeAll(timers, 300.0), (std::vector<int>{107, 110, 104}));
    EXPECT_EQ(timers.ArmedIds(), (std::vector<int>{104, 107, 110}));
}

TEST(WebTimersTest, TicksMissedWhileFrozenAllComeInTheOrderTheyFellDue) {
    WebTimers timers;
    timers.Arm(100, 1000, 0.0);
    timers.Arm(101, 2000, 0.0);
    // A page frozen from 0 to 5.5 s: five clock ticks and two of the slower timer, then the
    // rhythm goes on as if nothing had happened.
    EXPECT_EQ(TakeAll(timers, 5500.0), (std::vector<int>{100, 100, 101, 100, 100, 101, 100}));
    EXPECT_EQ(timers.NextDue(), 6000.0);
    // A timer killed during the catch-up delivers nothing more.
    EXPECT_EQ(timers.TakeDue(9000.0), 100);
    timers.Kill(100);
    EXPECT_EQ(TakeAll(timers, 9000.0), (std::vector<int>{101, 101}));
}

}  // namespace
