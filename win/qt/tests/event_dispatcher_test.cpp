// Qt's events on the one loop: timers of both worlds inside a modal dialog, Qt timers inside a
// task delay, socket notifiers, in virtual time.
#include <unistd.h>

#include <QDialog>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <gtest/gtest.h>

#include "kernel/timer.h"
#include "platform/loop.h"
#include "win/qt/tests/qt_test_app.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace event_dispatcher_test_file {

namespace {

int firmware_ticks = 0;
void Count_tick(int) { ++firmware_ticks; }

class LoopDispatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        Qt_test_app();
        platform::Loop_init(platform::Clock_mode::virtual_time, 0);
        Watch_qt_wakeup();
        Init_timer_slots();
        firmware_ticks = 0;
    }
    void TearDown() override
    {
        Init_timer_slots();
        // A quit asked for by a test must not end the loops of the tests after it.
        platform::Loop_init(platform::Clock_mode::virtual_time, 0);
    }
};

TEST_F(LoopDispatcher, FirmwareAndQtTimersFireInsideAModalDialog)
{
    int id = 0;
    ASSERT_EQ(Create_timer(&id, 10, Count_tick), 0);
    ASSERT_EQ(Start_timer(id, 10), 0);
    QDialog dialog;
    int qt_fired = 0;
    QTimer::singleShot(500, &dialog, [&] { ++qt_fired; });
    QTimer::singleShot(2500, &dialog, [&] { dialog.accept(); });
    const uint32_t start = platform::Tick_count();
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Virtual time ran through the dialog: 2.5 s, two expiries of the 1 s firmware timer.
    EXPECT_EQ(platform::Tick_count() - start, 2500u);
    EXPECT_EQ(firmware_ticks, 2);
    EXPECT_EQ(qt_fired, 1);
}

TEST_F(LoopDispatcher, QtTimersFireInsideATaskDelay)
{
    QObject owner;
    int fired = 0;
    QTimer timer(&owner);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start(300);
    platform::Advance(1000);
    EXPECT_EQ(fired, 3);
    EXPECT_GT(timer.remainingTime(), 0);
    EXPECT_LE(timer.remainingTime(), 300);
}

TEST_F(LoopDispatcher, TimerIdsNeverMeetTheFirmwareSlots)
{
    // A Qt timer with a small id must not take over window timer 1 of the firmware.
    int id = 0;
    ASSERT_EQ(Create_timer(&id, 5, Count_tick), 0);
    ASSERT_EQ(Start_timer(id, 5), 0);
    QTimer timer;
    int fired = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start(100);
    platform::Advance(1000);
    EXPECT_EQ(firmware_ticks, 2);
    EXPECT_EQ(fired, 10);
}

TEST_F(LoopDispatcher, ZeroTimerRunsOncePerRoundAndPostedEventsArrive)
{
    int zero = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++zero == 5) timer.stop();
    });
    timer.start(0);
    bool invoked = false;
    QMetaObject::invokeMethod(&timer, [&] { invoked = true; }, Qt::QueuedConnection);
    platform::Advance(100);
    EXPECT_EQ(zero, 5);
    EXPECT_TRUE(invoked);
}

TEST_F(LoopDispatcher, SocketNotifierFiresFromTheLoop)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
    QEventLoop loop;
    int activated = 0;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char c;
        EXPECT_EQ(::read(fds[0], &c, 1), 1);
        ++activated;
        loop.quit();
    });
    QTimer::singleShot(50, [&] { EXPECT_EQ(::write(fds[1], "x", 1), 1); });
    QTimer::singleShot(5000, [&] { loop.quit(); });
    loop.exec();
    EXPECT_EQ(activated, 1);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(LoopDispatcher, QuitOfTheLoopEndsQtsLoop)
{
    QTimer::singleShot(200, [] { platform::Quit(7); });
    QEventLoop loop;
    EXPECT_EQ(loop.exec(), 7);
    // Qt holds an application-wide quit until the application's own loop has run once; run it,
    // so that the modal dialogs of the tests after this one still get their loops.
    platform::Loop_init(platform::Clock_mode::virtual_time, 0);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace

}  // namespace event_dispatcher_test_file
