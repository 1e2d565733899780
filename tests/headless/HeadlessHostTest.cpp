// The headless host's virtual clock, its scripted answers and its calendar.
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/headless/HeadlessHost.h"
#include "platform/Dialog.h"

namespace {

// Runs a HeadlessHost through timers, message boxes, dialogs and calendar reads, and checks it by
// its return values, its clock and the text it writes to out. The timer sink records each firing
// with the virtual time before it calls onFire, so a handler can kill timers and its own firing is
// still listed. Time moves through Advance or through waits scripted into a queued answer, and
// answers must be queued before the call that uses them.
class HostTest : public ::testing::Test {
protected:
    HostTest() : host(HeadlessOptions{}, out) {
        host.SetTimerSink([this](int id) {
            fired.push_back({id, host.Now()});
            if (onFire) onFire(id);
        });
    }
    // Must stay declared before host: members are constructed in declaration order, and the host's
    // constructor receives this stream.
    std::ostringstream out;
    HeadlessHost host;
    std::vector<std::pair<int, std::int64_t>> fired;
    std::function<void(int)> onFire;
};

using Fired = std::vector<std::pair<int, std::int64_t>>;

TEST_F(HostTest, TimersFireInTimeOrderAndRepeatFromTheirDueTime) {
    host.SetTimer(102, 500);
    host.SetTimer(100, 1000);
    host.Advance(2100);
    // Both timers are due at 1000 and 2000. Timer 100 is expected first because its current period
    // began earlier: at 1000 it has stood since 0, while 102 was renewed at 500.
    EXPECT_EQ(fired,
              (Fired{{102, 500}, {100, 1000}, {102, 1000}, {102, 1500}, {100, 2000}, {102, 2000}}));
    EXPECT_EQ(host.Now(), 2100);
}

TEST_F(HostTest, ReArmingRestartsThePeriodAndAKilledTimerNeverFires) {
    host.SetTimer(104, 6000);
    host.Advance(4000);
    host.SetTimer(104, 6000);  // restarts: due at 10000, not 6000
    host.SetTimer(103, 1000);
    host.KillTimer(103);
    // 4000 + 5999 = 9999, one tick short of the restarted timer's due time.
    host.Advance(5999);
    EXPECT_TRUE(fired.empty());
    host.Advance(1);
    EXPECT_EQ(fired, (Fired{{104, 10000}}));
}

TEST_F(HostTest, AHandlerThatKillsOrReArmsItsTimerHasTheLastWord) {
    host.SetTimer(103, 1000);
    host.SetTimer(100, 1000);
    onFire = [this](int id) {
        if (id == 103) host.KillTimer(103);  // one-shot
        // Timer 102 is also due at 1000 but was armed after 100, so this kill reaches it while its
        // firing is pending in the same Advance.
        if (id == 100 && host.Now() == 1000) host.KillTimer(102);
    };
    host.SetTimer(102, 1000);
    host.Advance(3000);
    EXPECT_EQ(fired, (Fired{{103, 1000}, {100, 1000}, {100, 2000}, {100, 3000}}));
    EXPECT_EQ(host.ArmedTimers(), (std::vector<int>{100}));
}

TEST_F(HostTest, AMessageBoxThatWaitsLetsTimersRunBeforeItIsAnswered) {
    host.SetTimer(100, 1000);
    host.QueueMessageBox({"yes", 2500});
    EXPECT_EQ(host.MessageBox("Sure?", "End", MB_YESNO), IDYES);
    // The wait ends at 2500, before the third firing at 3000.
    EXPECT_EQ(fired, (Fired{{100, 1000}, {100, 2000}}));
    EXPECT_EQ(host.Now(), 2500);
}

TEST_F(HostTest, UnansweredBoxesAreCancelledAndReported) {
    // With nothing queued, a yes/no box answers no and a plain OK box answers ok.
    EXPECT_EQ(host.MessageBox("Sure?", "End \"Game\"", MB_YESNO), IDNO);
    EXPECT_EQ(host.MessageBox("Gone", "D'oh!", MB_OK), IDOK);
    host.QueueMessageBox({"ok", 0});
    EXPECT_EQ(host.MessageBox("A\\B", "C", MB_OK), IDOK);
    // The title is logged before the text. Quotes and backslashes are escaped, the apostrophe is
    // not.
    EXPECT_EQ(out.str(),
              "msgbox \"End \\\"Game\\\"\" \"Sure?\" -> no (unanswered)\n"
              "msgbox \"D'oh!\" \"Gone\" -> ok (unanswered)\n"
              "msgbox \"C\" \"A\\\\B\" -> ok\n");
}

// A dialog with an OK button, a check box, a disabled check box and an edit.
DialogTemplate SmallTemplate() {
    DialogTemplate t;
    t.id = 131;
    t.caption = "Small";
    t.controls = {{1, ControlKind::DefPushButton, "OK"},
                  {2, ControlKind::PushButton, "Cancel"},
                  {10, ControlKind::CheckBox, "Box"},
                  {11, ControlKind::CheckBox, "Off", 0, 0, 0, 0, true},
                  {12, ControlKind::Edit, ""}};
    return t;
}

TEST_F(HostTest, ADialogRunsItsResponderAndReportsItsControls) {
    CDialog dialog(SmallTemplate());
    host.QueueDialog({131, {"click 10", "click 11", "type 12 AB C", "click 1"}});
    EXPECT_EQ(host.DoModal(dialog), IDOK);
    // The edit is missing from the opening list while its text is empty and appears at closing
    // with its typed text, inner space included. The click on disabled control 11 is reported and
    // leaves it unchecked.
    EXPECT_EQ(out.str(),
              "dialog 131 open\n"
              "  1 \"OK\"\n  2 \"Cancel\"\n  10 \"Box\"\n  11 \"Off\"\n"
              "  11 disabled\n"
              "disabled control 11\n"
              "dialog 131 closed ok\n"
              "  1 \"OK\"\n  2 \"Cancel\"\n  10 \"Box\"\n  11 \"Off\"\n  12 \"AB C\"\n"
              "  10 checked\n"
              "  11 disabled\n");
}

TEST_F(HostTest, ADialogWhoseActionsRunOutIsCancelled) {
    CDialog dialog(SmallTemplate());
    host.SetTimer(100, 1000);
    // The wait passes 1000, so the timer fires while the dialog is open; no later action closes
    // it.
    host.QueueDialog({131, {"wait 1500"}});
    EXPECT_EQ(host.DoModal(dialog), IDCANCEL);
    EXPECT_EQ(fired, (Fired{{100, 1000}}));
    EXPECT_NE(out.str().find("unanswered dialog 131\ndialog 131 closed cancel\n"),
              std::string::npos);
}

TEST_F(HostTest, TheCalendarFollowsTheVirtualClock) {
    HeadlessOptions options;
    options.epoch = 1136419200 + 86399;  // 2006-01-05 23:59:59
    HeadlessHost h(options, out);
    EXPECT_EQ(h.CalendarSeconds(), 1136505599);
    UtcDate d = h.SystemTimeUtc();
    EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.hour, d.minute, d.second}),
              (std::vector<int>{2006, 1, 5, 23, 59, 59}));
    // Advance counts milliseconds and the epoch seconds, so 1000 carries the last second of the
    // day over midnight.
    h.Advance(1000);
    d = h.SystemTimeUtc();
    EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.hour}),
              (std::vector<int>{2006, 1, 6, 0}));

    options.epoch = 951782400;  // 2000-02-29, a leap day
    d = HeadlessHost(options, out).SystemTimeUtc();
    EXPECT_EQ((std::vector<int>{d.year, d.month, d.day}), (std::vector<int>{2000, 2, 29}));
}

}  // namespace
