// Timers by id: ticks carry the view's id, re-arming restarts, a killed or re-armed timer
// never delivers a tick of its earlier arming, and ticks go on inside modal loops.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimerEvent>

#include "hosts/qt/HostTimers.h"
#include "hosts/qt/QtHost.h"

namespace {

class HostTimersTest : public ::testing::Test {
protected:
    HostTimersTest() {
        timers.SetSink([this](int id) {
            ticks.push_back(id);
            if (onTick) onTick(id);
        });
    }

    // A tick of the id's current arming, posted as one already on its way would be.
    struct Posted {
        QPointer<QObject> receiver;
        int native = 0;
    };
    Posted PostTick(int id) {
        Posted posted{timers.Receiver(id), timers.NativeId(id)};
        QCoreApplication::postEvent(posted.receiver, new QTimerEvent(posted.native));
        return posted;
    }

    HostTimers timers;
    std::vector<int> ticks;
    std::function<void(int)> onTick;
};

TEST_F(HostTimersTest, TicksCarryTheViewsId) {
    timers.Arm(101, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticks.empty(); }, 5000));
    EXPECT_EQ(ticks.front(), 101);
    EXPECT_EQ(timers.ArmedIds(), std::vector<int>{101});
}

TEST_F(HostTimersTest, ReArmingRestartsWithTheNewPeriod) {
    timers.Arm(104, 600000);
    timers.Arm(104, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticks.empty(); }, 5000));
}

TEST_F(HostTimersTest, APostedTickOfTheCurrentArmingIsDelivered) {
    timers.Arm(106, 600000);
    PostTick(106);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, std::vector<int>{106});
}

TEST_F(HostTimersTest, ATickOnItsWayWhenTheTimerIsKilledIsDropped) {
    timers.Arm(103, 600000);
    PostTick(103);
    timers.Kill(103);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(timers.IsArmed(103));
}

TEST_F(HostTimersTest, ATickOfAnEarlierArmingIsDroppedThoughTheToolkitReusesItsId) {
    timers.Arm(107, 600000);
    const Posted earlier = PostTick(107);
    timers.Arm(107, 600000);
    // Qt hands the freed id out again, so the id alone cannot tell the two armings apart.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ticks.empty());
    PostTick(107);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, std::vector<int>{107});
}

TEST_F(HostTimersTest, AHandlerThatKillsItsTimerGetsNoFurtherTick) {
    onTick = [this](int id) { timers.Kill(id); };
    timers.Arm(108, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticks.empty(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(ticks, std::vector<int>{108});
}

TEST(HostTimersModalTest, TicksGoOnWhileAMessageBoxIsOpen) {
    QtHost host;
    int ticks = 0;
    host.SetTimerSink([&](int) {
        // The box is answered from inside its own loop once the timer has ticked three times.
        if (++ticks == 3) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    host.SetTimer(102, 5);
    EXPECT_EQ(host.MessageBox("Waiting", "Timers", MB_OK), IDOK);
    EXPECT_GE(ticks, 3);
    host.StopTimers();
}

}  // namespace
