// Qt's event dispatcher on the one message loop.
//
// Every Qt timer is a window timer of the loop with an id past QT_TIMER_BASE, so it can never
// meet the firmware's slots 1..60; a timer of 0 ms is a posted message that re-posts itself
// while the timer stands, so it runs once per round and never starves the loop. A socket
// notifier is a descriptor watch (read and write notifiers of one descriptor share it). Qt's
// own work is one event of the loop: wakeUp() (called by postEvent, by the X reader thread and
// by interrupt()) signals an eventfd that the loop watches and notices the loop, which polls
// it at its next round, and its handler serves Qt once.
//
// Waiting is the loop's alone (Pump_one); before it blocks, aboutToBlock() lets the X
// connection flush its requests. The window system's queue is drained by the platform's own
// dispatcher, which only ever runs non-blocking rounds here: the program cannot reach it
// through Qt's public interface, so it is made through the platform plugin's exported
// factory, the one Qt itself would have called.
#include "win/firmware_port.h"
#include "win/qt/event_dispatcher.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTimerEvent>

#include "platform/loop.h"
#include "platform/spawn.h"

// The platform's generic dispatcher (QtGui exports it for the platform plugins).
namespace QtGenericUnixDispatcher {
QAbstractEventDispatcher* createUnixEventDispatcher();
}

namespace {

// Window-timer ids of the loop from here on belong to Qt's timers.
constexpr unsigned QT_TIMER_BASE = 0x100000;

struct Qt_timer {
    QObject* object;
    qint64 interval;
    Qt::TimerType type;
    uint32_t due_tick;
    uint64_t generation;
};

struct Fd_notifiers {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    QSocketNotifier* exception = nullptr;
};

class Loop_event_dispatcher;
Loop_event_dispatcher* dispatcher = nullptr;
QAbstractEventDispatcher* window_system = nullptr;
bool window_system_tried = false;

void Send_timer_event(int id);

class Loop_event_dispatcher : public QAbstractEventDispatcher {
public:
    explicit Loop_event_dispatcher(int wake_fd) : wake_fd_(wake_fd) {}
    ~Loop_event_dispatcher() override
    {
        for (const auto& [id, t] : timers_) platform::Kill_timer(QT_TIMER_BASE + unsigned(id));
        for (const auto& [fd, n] : notifiers_) platform::Unwatch_fd(fd);
        if (wake_fd_ >= 0) {
            platform::Unwatch_fd(wake_fd_);
            ::close(wake_fd_);
        }
        if (dispatcher == this) dispatcher = nullptr;
    }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override
    {
        interrupted_ = false;
        Watch_wake();
        emit awake();
        Serve_qt_events();
        int served = platform::Pump_pending();
        if (End_if_quit()) return false;
        if (served == 0 && !interrupted_ && flags.testFlag(QEventLoop::WaitForMoreEvents)) {
            emit aboutToBlock();
            if (platform::Pump_one()) served = 1;
            emit awake();
            End_if_quit();
        }
        return served > 0;
    }

    void registerSocketNotifier(QSocketNotifier* notifier) override
    {
        Fd_notifiers& n = notifiers_[int(notifier->socket())];
        switch (notifier->type()) {
        case QSocketNotifier::Read: n.read = notifier; break;
        case QSocketNotifier::Write: n.write = notifier; break;
        case QSocketNotifier::Exception: n.exception = notifier; break;
        }
        Rewatch(int(notifier->socket()));
    }

    void unregisterSocketNotifier(QSocketNotifier* notifier) override
    {
        const int fd = int(notifier->socket());
        auto it = notifiers_.find(fd);
        if (it == notifiers_.end()) return;
        if (it->second.read == notifier) it->second.read = nullptr;
        if (it->second.write == notifier) it->second.write = nullptr;
        if (it->second.exception == notifier) it->second.exception = nullptr;
        Rewatch(fd);
    }

    void registerTimer(int id, qint64 interval, Qt::TimerType type, QObject* object) override
    {
        const uint64_t generation = ++generation_;
        const qint64 ms = interval < 0 ? 0 : interval;
        timers_[id] = Qt_timer{object, ms, type, platform::Tick_count() + uint32_t(ms), generation};
        if (ms == 0) {
            Post_zero_timer(id, generation);
            return;
        }
        platform::Set_timer(QT_TIMER_BASE + unsigned(id), uint32_t(ms),
                            [](unsigned loop_id) { Send_timer_event(int(loop_id - QT_TIMER_BASE)); });
    }

    bool unregisterTimer(int id) override
    {
        auto it = timers_.find(id);
        if (it == timers_.end()) return false;
        if (it->second.interval > 0) platform::Kill_timer(QT_TIMER_BASE + unsigned(id));
        timers_.erase(it);
        return true;
    }

    bool unregisterTimers(QObject* object) override
    {
        bool any = false;
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->second.object != object) {
                ++it;
                continue;
            }
            if (it->second.interval > 0) platform::Kill_timer(QT_TIMER_BASE + unsigned(it->first));
            it = timers_.erase(it);
            any = true;
        }
        return any;
    }

    QList<TimerInfo> registeredTimers(QObject* object) const override
    {
        QList<TimerInfo> list;
        for (const auto& [id, t] : timers_)
            if (t.object == object) list.append(TimerInfo(id, int(t.interval), t.type));
        return list;
    }

    int remainingTime(int id) override
    {
        auto it = timers_.find(id);
        if (it == timers_.end()) return -1;
        const int32_t left = int32_t(it->second.due_tick - platform::Tick_count());
        return left > 0 ? left : 0;
    }

    // Any thread: the X reader, postEvent from a worker, interrupt().
    void wakeUp() override
    {
        if (wake_fd_ < 0 || wake_pending_.exchange(true)) return;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
        platform::Notice_ready_fd();
    }

    void interrupt() override
    {
        interrupted_ = true;
        wakeUp();
    }

    void closingDown() override
    {
        if (wake_fd_ >= 0) platform::Unwatch_fd(wake_fd_);
        delete window_system;
        window_system = nullptr;
        window_system_tried = false;
    }

    void Fire_timer(int id)
    {
        auto it = timers_.find(id);
        if (it == timers_.end()) return;
        it->second.due_tick = platform::Tick_count() + uint32_t(it->second.interval);
        QObject* object = it->second.object;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(object, &event);
    }

    void Post_zero_timer(int id, uint64_t generation)
    {
        platform::Post([this, id, generation] {
            if (dispatcher != this) return;
            auto it = timers_.find(id);
            if (it == timers_.end() || it->second.generation != generation) return;
            Post_zero_timer(id, generation);
            Fire_timer(id);
        });
    }

private:
public:
    // Watched afresh on every round: a test may have started the loop anew (Loop_init drops
    // every watch) since the last one.
    void Watch_wake()
    {
        if (wake_fd_ < 0) return;
        // Polled by the rounds when wakeUp has noticed the loop (and by every wait).
        platform::Watch_fd_on_notice(wake_fd_, [this](int fd, bool, bool) {
            uint64_t count = 0;
            platform::Fd_read(fd, &count, sizeof count);
            wake_pending_.store(false);
            Serve_qt_events();
        });
    }

private:

    void Rewatch(int fd)
    {
        auto it = notifiers_.find(fd);
        if (it == notifiers_.end()) return;
        const Fd_notifiers n = it->second;
        if (!n.read && !n.write && !n.exception) {
            notifiers_.erase(it);
            platform::Unwatch_fd(fd);
            return;
        }
        platform::Watch_fd(fd, n.write != nullptr, [this](int ready_fd, bool readable, bool writable) {
            Activate(ready_fd, readable, writable);
        });
    }

    void Activate(int fd, bool readable, bool writable)
    {
        // Each send may unregister notifiers of this descriptor; look them up afresh.
        auto send = [this, fd](QSocketNotifier* Fd_notifiers::*which) {
            auto it = notifiers_.find(fd);
            if (it == notifiers_.end() || !(it->second.*which)) return;
            QEvent event(QEvent::SockAct);
            QCoreApplication::sendEvent(it->second.*which, &event);
        };
        if (readable) send(&Fd_notifiers::read);
        if (writable) send(&Fd_notifiers::write);
    }

    bool End_if_quit()
    {
        if (!platform::Quit_requested()) return false;
        if (QCoreApplication::instance() && !quit_passed_) {
            quit_passed_ = true;
            QCoreApplication::exit(platform::Quit_code());
        }
        return true;
    }

    int wake_fd_;
    std::atomic<bool> wake_pending_{false};
    bool interrupted_ = false;
    bool quit_passed_ = false;
    uint64_t generation_ = 0;
    std::map<int, Qt_timer> timers_;
    std::map<int, Fd_notifiers> notifiers_;
};

void Send_timer_event(int id)
{
    if (dispatcher) dispatcher->Fire_timer(id);
}

// The platform plugin's own dispatcher, for the window system's queue.
QAbstractEventDispatcher* Make_window_system_dispatcher()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QLibrary plugin(QStringLiteral("Qt6XcbQpa"), 6);
        auto instance = reinterpret_cast<void**>(plugin.resolve("_ZN15QXcbIntegration10m_instanceE"));
        using Factory = QAbstractEventDispatcher* (*)(const void*);
        auto factory = reinterpret_cast<Factory>(plugin.resolve("_ZNK15QXcbIntegration21createEventDispatcherEv"));
        if (!instance || !*instance || !factory) {
            PcPrintf("ERROR: the X connection's events cannot be reached; the window will not respond\n");
            return nullptr;
        }
        return factory(*instance);
    }
    return QtGenericUnixDispatcher::createUnixEventDispatcher();
}

}  // namespace

void Serve_qt_events()
{
    if (!QCoreApplication::instance()) return;
    if (!window_system_tried) {
        window_system_tried = true;
        window_system = Make_window_system_dispatcher();
    }
    if (window_system)
        window_system->processEvents(QEventLoop::AllEvents);
    else
        QCoreApplication::sendPostedEvents();
}

void Watch_qt_wakeup()
{
    if (dispatcher) dispatcher->Watch_wake();
}

QAbstractEventDispatcher* Install_loop_event_dispatcher()
{
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        PcPrintf("ERROR: no wake-up descriptor for the window system's events\n");
        return nullptr;
    }
    // The glib main context would run a second loop of its own beside ours.
    qputenv("QT_NO_GLIB", "1");
    window_system = nullptr;
    window_system_tried = false;
    dispatcher = new Loop_event_dispatcher(fd);
    QCoreApplication::setEventDispatcher(dispatcher);
    // Script steps pump the loop before Qt's own loop ever runs.
    dispatcher->Watch_wake();
    return dispatcher;
}
