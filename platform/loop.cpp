// The one message loop: posted messages, window timers and descriptor watches on one thread,
// driven by a real (CLOCK_MONOTONIC) or a virtual clock.
//
// Internally every instant is a 64-bit millisecond count that never wraps; the 32-bit tick
// handed out is its low half. The virtual count starts at 0xFFFF0000 so that the tick wraps
// about 65 s after start. Pumping works in rounds: a round serves what was pending when it
// began (posted messages, then ready descriptors, then timers due, in deadline order with
// ties by the order they were set), so nested pumps and handlers that keep posting can never
// make a round endless, and a timer is re-armed before its callback runs, so a nested pump
// never sees the same expiry again.
//
// Descriptors are polled only when one can be ready (see Dispatch_watches): a pipe or socket
// is armed for the host's I/O signal, which tells the loop that input came; the others are
// polled at a person's pace. The poll set is rebuilt only when the watches change. The scratch
// lists of a round (ready descriptors, due timers) are kept between rounds, one set per
// nesting depth, so an idle loop allocates nothing.
//
// The virtual clock passes the time in which nothing is due at once (it jumps to the next
// timer), not at all (held: a wait for events waits for a descriptor), or at a rate of the
// host's clock (Wait_paced).
//
// Local time is kept as milliseconds "counted in local time": the local broken-down fields
// read as if they were UTC (timegm). The virtual clock holds it as start + elapsed, with no
// host time zone involved; the real clock takes the host's localtime_r, either as it stands
// or, while the firmware's own daylight-saving rule moves the clock, the zone's standard time
// (the host's summer hour left out, so that only one of the two moves the clock). Setting the
// time only moves the process's offset.
#include "platform/loop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cmath>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int64_t VIRTUAL_BASE_MS = 0xFFFF0000LL;
// Host time between two polls of the watches that cannot tell the loop of their input: about
// as fast as a person types (see Dispatch_watches).
constexpr int64_t PACE_HOST_MS = 10;
// A clock at a rate that fell behind by more than this much host time (the process stopped,
// or a rate the firmware cannot keep up with) counts on from where it is instead of racing to
// catch up.
constexpr int64_t PACE_CATCH_UP_HOST_US = 1000000;

struct Posted {
    uint64_t seq;
    std::function<void()> fn;
};

// A killed timer keeps its entry, disarmed, so that setting it again (the kernel's one-shot
// timers are killed and set on every start) finds its entry instead of allocating one.
struct Timer {
    unsigned id;
    uint32_t period_ms;
    int64_t due_ms;
    uint64_t set_order;   // ties between equal deadlines go to the earlier set
    uint64_t generation;  // changes on every set, so a stale snapshot entry is recognised
    Timer_fn fn;
    bool armed = false;
};

// How the rounds learn that a watched descriptor may be ready.
enum class Watch_kind : uint8_t {
    signalled,  // armed for the host's I/O signal: a round polls after it came
    paced,      // polled at a person's pace (a terminal, a descriptor shared with other programs)
    on_notice,  // ready only after Notice_ready_fd (the self-pipe of a signal handler)
};

struct Watch {
    bool want_write;
    Watch_kind kind;
    pid_t armed_by;  // the thread that set O_ASYNC on the descriptor for this watch, 0 for none
    uint64_t generation;
    Fd_fn fn;
};

struct Ready {
    int fd;
    uint64_t generation;
    bool readable;
    bool writable;
    bool invalid;
};

struct Due {
    int64_t due_ms;
    uint64_t set_order;
    unsigned id;
    uint64_t generation;
};

// Scratch lists of one nesting depth of the round functions.
struct Scratch {
    std::vector<Ready> ready;
    std::vector<Due> due;
};

struct Loop_state {
    Clock_mode mode = Clock_mode::real;
    bool real_standard_time = false;   // the real clock leaves the host's summer hour out
    int64_t virtual_now_ms = VIRTUAL_BASE_MS;
    int64_t virtual_start_local_ms = 0;
    int64_t offset_ms = 0;
    std::deque<Posted> posted;
    uint64_t next_post_seq = 1;
    std::vector<Timer> timers;         // by id, one entry for every id ever set
    int armed_timers = 0;
    // No armed timer is due before this instant, so a round before it need not look at the
    // timers; exact when it is the earliest deadline itself.
    int64_t next_due = INT64_MAX;
    bool next_due_exact = true;
    std::map<int, Watch> watches;
    int signalled_watches = 0;
    int paced_watches = 0;
    // The next round polls: the latest poll found a descriptor ready (its handler may have left
    // input unread, which no new signal announces), or a watch was set (input may wait already).
    bool poll_again = false;
    uint64_t polls = 0;                // polls of the watches since Loop_init
    int64_t last_poll_host_ms = 0;     // host time (coarse clock) of the latest poll
    // How the virtual clock passes the time in which nothing is due: < 0 at once, 0 held, else
    // virtual milliseconds per host millisecond. A rate counts from an anchor: the host and
    // virtual times of the moment it last started counting.
    double virtual_rate = VIRTUAL_RATE_UNLIMITED;
    bool pace_anchored = false;
    int64_t anchor_host_us = 0;
    int64_t anchor_virtual_ms = 0;
    std::vector<pollfd> poll_set;      // of all watches, rebuilt when they change
    bool poll_set_stale = true;
    std::deque<Scratch> scratch;       // by nesting depth; a deque keeps references stable
    int depth = 0;
    uint64_t next_generation = 1;
    std::function<void()> after_event;
    bool quit = false;
    int quit_code = 0;
};

Loop_state loop;

// Added to the host's clock when the real clock reads it (tests only); kept through Loop_init.
int64_t host_shift_ms = 0;

// Set by Notice_ready_fd, possibly from a signal handler; survives Loop_init so that a notice
// that came before it is not lost.
std::atomic<bool> fd_noticed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the notice is set from a signal handler");

// The scratch lists of the current nesting depth, for as long as the caller runs.
class Scratch_use {
public:
    Scratch_use()
    {
        if (size_t(loop.depth) >= loop.scratch.size()) loop.scratch.emplace_back();
        lists_ = &loop.scratch[size_t(loop.depth)];
        ++loop.depth;
    }
    ~Scratch_use()
    {
        if (loop.depth > 0) --loop.depth;
    }
    Scratch_use(const Scratch_use&) = delete;
    Scratch_use& operator=(const Scratch_use&) = delete;
    Scratch& lists() { return *lists_; }

private:
    Scratch* lists_;
};

int64_t Monotonic_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t Monotonic_us()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The host's clock to a few milliseconds, cheaper to read than the precise one: the pace of
// the watches that are polled at a person's pace.
int64_t Coarse_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t Now_ms()
{
    return loop.mode == Clock_mode::virtual_time ? loop.virtual_now_ms : Monotonic_ms();
}

// Floor division, so that times before 1970 still split into a second and 0-999 ms.
int64_t Floor_div(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t Host_utc_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + host_shift_ms;
}

// The host's local time now, as milliseconds counted in local time; with standard, the host
// zone's standard time (its daylight-saving hour left out).
int64_t Host_local_ms(bool standard)
{
    const int64_t utc = Host_utc_ms();
    const time_t secs = time_t(Floor_div(utc, 1000));
    tm fields{};
    if (!localtime_r(&secs, &fields)) return utc;
    int64_t east = fields.tm_gmtoff;
    // The zone's standard offset (tzset has read the zone at Loop_init).
    if (standard && fields.tm_isdst > 0) east = -int64_t(timezone);
    return utc + east * 1000;
}
// Local time before the offset is applied.
int64_t Base_local_ms()
{
    if (loop.mode == Clock_mode::virtual_time)
        return loop.virtual_start_local_ms + (loop.virtual_now_ms - VIRTUAL_BASE_MS);
    return Host_local_ms(loop.real_standard_time);
}

void Run_after_event()
{
    if (!loop.after_event) return;
    // The hook may replace itself while it runs.
    const std::function<void()> hook = loop.after_event;
    hook();
}

// Dispatches the posted messages that were queued before `limit`.
int Dispatch_posted(uint64_t limit)
{
    int count = 0;
    while (!loop.quit && !loop.posted.empty() && loop.posted.front().seq < limit) {
        std::function<void()> fn = std::move(loop.posted.front().fn);
        loop.posted.pop_front();
        if (fn) fn();
        ++count;
        Run_after_event();
    }
    return count;
}

// The poll set of the current watches, rebuilt only after they changed. A nested pump may
// poll into it again; its callers read their results before any handler runs.
std::vector<pollfd>& Poll_set()
{
    if (loop.poll_set_stale) {
        loop.poll_set.clear();
        for (const auto& [fd, w] : loop.watches) {
            short events = POLLIN;
            if (w.want_write) events = short(events | POLLOUT);
            loop.poll_set.push_back(pollfd{fd, events, 0});
        }
        loop.poll_set_stale = false;
    }
    return loop.poll_set;
}

// The I/O signal only notices the loop; the round that follows polls. Installed once, with
// SA_RESTART, so that a read or write it meets goes on.
void Io_signal_handler(int) { Notice_ready_fd(); }

void Install_io_signal()
{
    static bool installed = false;
    if (installed) return;
    struct sigaction sa{};
    sa.sa_handler = Io_signal_handler;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    installed = sigaction(SIGIO, &sa, nullptr) == 0;
}

// Arms a pipe or socket for the host's I/O signal to this thread: the host sends it when input
// arrives, the other end closes or (for a write watch) room comes free, in the call that made
// it so; a write of this thread to a pipe it watches therefore notices the loop before the
// write returns. Returns the thread that armed it, or 0 when the descriptor is of another kind
// or cannot be armed (it is then polled at a person's pace).
pid_t Arm_io_signal(int fd)
{
    struct stat st{};
    if (fstat(fd, &st) != 0 || !(S_ISSOCK(st.st_mode) || S_ISFIFO(st.st_mode))) return 0;
    Install_io_signal();
    const pid_t self = gettid();
    const f_owner_ex owner{F_OWNER_TID, self};
    if (fcntl(fd, F_SETOWN_EX, &owner) != 0) return 0;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_ASYNC) != 0) return 0;
    return self;
}

// Takes the I/O signal off a descriptor again, when this thread armed it: a child process that
// starts a loop of its own leaves alone what its parent armed (the flag belongs to the open
// file, which the two share).
void Disarm_io_signal(int fd, const Watch& w)
{
    if (w.armed_by == 0 || w.armed_by != gettid()) return;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_ASYNC)) fcntl(fd, F_SETFL, flags & ~O_ASYNC);
}

void Count_watch(const Watch& w, int step)
{
    if (w.kind == Watch_kind::signalled) loop.signalled_watches += step;
    if (w.kind == Watch_kind::paced) loop.paced_watches += step;
}

void Drop_watch(std::map<int, Watch>::iterator it)
{
    Disarm_io_signal(it->first, it->second);
    Count_watch(it->second, -1);
    loop.watches.erase(it);
    loop.poll_set_stale = true;
}

// Polls the watches with the timeout (ms, -1 for ever).
int Poll_watches(int timeout)
{
    std::vector<pollfd>& fds = Poll_set();
    const int n = poll(fds.empty() ? nullptr : fds.data(), nfds_t(fds.size()), timeout);
    ++loop.polls;
    loop.last_poll_host_ms = Coarse_ms();
    // A descriptor found ready may keep input its handler leaves unread; an interrupted poll
    // found out nothing.
    loop.poll_again = n != 0;
    return n;
}

// Polls the watches with the timeout (ms, -1 for ever) and serves the ready ones. A watch
// removed or replaced by an earlier handler of the same round is skipped.
int Poll_and_dispatch(int timeout)
{
    const int n = Poll_watches(timeout);
    if (n <= 0) return 0;
    const std::vector<pollfd>& fds = loop.poll_set;
    Scratch_use use;
    std::vector<Ready>& ready = use.lists().ready;
    ready.clear();
    for (const pollfd& p : fds) {
        if (p.revents == 0) continue;
        auto it = loop.watches.find(p.fd);
        if (it == loop.watches.end()) continue;
        const bool invalid = (p.revents & POLLNVAL) != 0;
        ready.push_back(Ready{p.fd, it->second.generation,
                              invalid || (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0,
                              (p.revents & POLLOUT) != 0, invalid});
    }
    int count = 0;
    for (const Ready& r : ready) {
        if (loop.quit) break;
        auto it = loop.watches.find(r.fd);
        if (it == loop.watches.end() || it->second.generation != r.generation) continue;
        const Fd_fn fn = it->second.fn;
        // A closed descriptor would be reported on every poll for ever; its watch ends here
        // and the owner hears of it once, as readable, so its read sees the failure.
        if (r.invalid) Drop_watch(it);
        if (fn) fn(r.fd, r.readable, r.writable);
        ++count;
        Run_after_event();
    }
    return count;
}

// Polls the watches without waiting and serves the ready ones, when one can be ready. The
// loop does not ask the host at every round, nor at every instant of the virtual clock (an
// idle virtual day has 864,000 of them): it asks when the host has said that input came (the
// I/O signal of an armed pipe or socket, or Notice_ready_fd), when the latest poll found a
// descriptor ready (until a poll finds none), when a watch was set, and, for the watches that
// cannot say so (a terminal, standard input), every PACE_HOST_MS of host time, about as fast
// as a person types. The notice is taken before the poll, so one that comes during it is seen
// by the next round.
//
// As the poll of a round comes before its timers, and the signal of a write reaches the loop
// before the write returns, input written at one instant of the virtual clock (by a handler,
// or by a peer or a person while the clock stood there) is served before any timer of a later
// instant fires; input that arrives while the clock runs is served at the next round. Only
// the paced watches wait for the pace: what a person types there is read within PACE_HOST_MS
// of host time, and a wait with nothing else to do polls every watch.
int Dispatch_watches()
{
    if (loop.watches.empty() || loop.quit) return 0;
    const bool noticed = fd_noticed.load(std::memory_order_relaxed) && fd_noticed.exchange(false);
    if (!noticed && !loop.poll_again &&
        (loop.paced_watches == 0 || Coarse_ms() - loop.last_poll_host_ms < PACE_HOST_MS))
        return 0;
    return Poll_and_dispatch(0);
}

Timer* Find_timer(unsigned id)
{
    auto it = std::lower_bound(loop.timers.begin(), loop.timers.end(), id,
                               [](const Timer& t, unsigned key) { return t.id < key; });
    return it != loop.timers.end() && it->id == id ? &*it : nullptr;
}

// The entry of an id, made (disarmed) when the id is new. Entries move when one is made.
Timer& Timer_entry(unsigned id)
{
    auto it = std::lower_bound(loop.timers.begin(), loop.timers.end(), id,
                               [](const Timer& t, unsigned key) { return t.id < key; });
    if (it == loop.timers.end() || it->id != id) it = loop.timers.insert(it, Timer{id, 0, 0, 0, 0, nullptr, false});
    return *it;
}

// The earliest deadline of the armed timers, exact from here on.
void Find_next_due()
{
    int64_t next = INT64_MAX;
    for (const Timer& t : loop.timers)
        if (t.armed) next = std::min(next, t.due_ms);
    loop.next_due = next;
    loop.next_due_exact = true;
}

// Fires, in deadline order, the timers that were due at `now`.
int Dispatch_timers(int64_t now)
{
    if (now < loop.next_due) return 0;
    Scratch_use use;
    std::vector<Due>& due = use.lists().due;
    due.clear();
    for (const Timer& t : loop.timers)
        if (t.armed && t.due_ms <= now) due.push_back(Due{t.due_ms, t.set_order, t.id, t.generation});
    if (due.empty()) {
        Find_next_due();
        return 0;
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.due_ms != b.due_ms ? a.due_ms < b.due_ms : a.set_order < b.set_order;
    });
    int count = 0;
    for (const Due& d : due) {
        if (loop.quit) break;
        Timer* t = Find_timer(d.id);
        // Killed, re-set, or already fired by a nested pump since the snapshot.
        if (!t || !t->armed || t->generation != d.generation || t->due_ms != d.due_ms) continue;
        // Re-armed before the call; a timer that fell behind (real clock) skips the missed
        // periods instead of firing in a burst, as window timers do.
        t->due_ms += t->period_ms;
        const int64_t current = Now_ms();
        if (t->due_ms <= current) t->due_ms = current + t->period_ms;
        loop.next_due = std::min(loop.next_due, t->due_ms);
        loop.next_due_exact = false;
        // The callback may kill or re-set this very timer (and a new timer moves the
        // entries), so it runs from a copy.
        const Timer_fn fn = t->fn;
        if (fn) fn(d.id);
        ++count;
        Run_after_event();
    }
    Find_next_due();
    return count;
}

// One round: what is pending now, nothing that arrives while it runs.
int Run_round()
{
    const uint64_t post_limit = loop.next_post_seq;
    const int64_t now = Now_ms();
    int count = Dispatch_posted(post_limit);
    count += Dispatch_watches();
    if (!loop.quit) count += Dispatch_timers(now);
    return count;
}

bool Earliest_due(int64_t* out)
{
    if (loop.armed_timers == 0) return false;
    if (!loop.next_due_exact) Find_next_due();
    *out = loop.next_due;
    return true;
}

// Waits until `until` (or for ever with until < 0) or a watched descriptor is ready, in the
// real clock. Ready descriptors are served here.
int Wait_real(int64_t until)
{
    int timeout = -1;
    if (until >= 0) {
        const int64_t left = until - Monotonic_ms();
        if (left <= 0) return 0;
        timeout = int(std::min<int64_t>(left, 1000 * 60 * 60));
    }
    // Whatever the poll finds is served now, noticed watches included.
    fd_noticed.store(false);
    return Poll_and_dispatch(timeout);
}

// In the virtual clock nothing is pending: time jumps to the next timer or to `until`.
// With watches only and no deadline, waiting for a descriptor is the only way on.
int Wait_virtual(int64_t until)
{
    int64_t next = 0;
    const bool have_timer = Earliest_due(&next);
    if (!have_timer && until < 0) {
        if (loop.watches.empty()) return 0;
        fd_noticed.store(false);
        return Poll_and_dispatch(-1);
    }
    int64_t target = have_timer ? next : until;
    if (until >= 0 && until < target) target = until;
    if (target > loop.virtual_now_ms) loop.virtual_now_ms = target;
    // A clock at a rate counts on from here: a jump (an advance, a task's delay) is not taken
    // back by waiting until the rate has caught it up.
    loop.pace_anchored = false;  // after a jump
    return 0;
}

// A wait for events on a virtual clock that is held or runs at a rate: the host is asked for
// input, with no limit while the clock stands, else until the rate brings the clock to the
// next timer; then the clock moves on by the host time that passed times the rate, never past
// that timer. What the poll found is served by the round that follows, at the instant the
// clock reached when it came.
int Wait_paced(int64_t next)
{
    const double rate = loop.virtual_rate;
    const int64_t host_us = Monotonic_us();
    if (rate > 0 && !loop.pace_anchored) {
        loop.pace_anchored = true;
        loop.anchor_host_us = host_us;
        loop.anchor_virtual_ms = loop.virtual_now_ms;
    }
    auto reached = [&](int64_t host) {
        return loop.anchor_virtual_ms + int64_t(std::floor(double(host - loop.anchor_host_us) * rate / 1000.0));
    };
    int timeout = -1;
    if (rate > 0 && next >= 0) {
        const int64_t at = reached(host_us);
        if (at >= next) {
            loop.virtual_now_ms = std::max(loop.virtual_now_ms, next);
            // Behind by more than the catch-up limit: counted on from here.
            if (double(at - next) > rate * double(PACE_CATCH_UP_HOST_US) / 1000.0) {
                loop.anchor_host_us = host_us;
                loop.anchor_virtual_ms = loop.virtual_now_ms;
            }
            return 0;
        }
        const double host_ms = std::ceil(double(next - at) / rate);
        timeout = int(std::min(host_ms, 3600000.0));
    }
    fd_noticed.store(false);
    Poll_watches(timeout);
    if (rate > 0) {
        int64_t at = reached(Monotonic_us());
        if (next >= 0) at = std::min(at, next);
        if (at > loop.virtual_now_ms) loop.virtual_now_ms = at;
    }
    return 0;
}

void Pump_until_ms(int64_t target)
{
    while (!loop.quit) {
        const int dispatched = Run_round();
        if (loop.quit || Now_ms() >= target) return;
        if (dispatched > 0 || !loop.posted.empty()) continue;
        if (loop.mode == Clock_mode::virtual_time) {
            Wait_virtual(target);
        } else {
            // A wait serves the timers that fall due inside it: it sleeps to the earlier of
            // its deadline and the next timer.
            int64_t until = target;
            int64_t next = 0;
            if (Earliest_due(&next) && next < until) until = next;
            Wait_real(until);
        }
    }
}

bool Valid_fields(const Local_time& t)
{
    return t.year >= 1900 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= 31 && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59 && t.millisecond >= 0 && t.millisecond <= 999;
}

}  // namespace

void Loop_init(Clock_mode mode, int64_t start_local)
{
    // The scratch lists stay: a round that called this from a handler still walks its own.
    std::deque<Scratch> scratch = std::move(loop.scratch);
    const int depth = loop.depth;
    // The descriptors this thread armed are left as it found them.
    for (const auto& [fd, w] : loop.watches) Disarm_io_signal(fd, w);
    loop = Loop_state{};
    loop.scratch = std::move(scratch);
    loop.depth = depth;
    loop.mode = mode;
    tzset();
    if (mode == Clock_mode::virtual_time)
        loop.virtual_start_local_ms = start_local >= 0 ? start_local * 1000 : Host_local_ms(false);
}

Clock_mode Loop_clock_mode() { return loop.mode; }

void Set_real_clock_standard_time(bool standard) { loop.real_standard_time = standard; }

bool Real_clock_standard_time() { return loop.real_standard_time; }

void Set_host_clock_shift(int64_t ms) { host_shift_ms = ms; }

int64_t Host_utc_now_ms() { return Host_utc_ms(); }

void Set_clock_offset(int64_t ms) { loop.offset_ms = ms; }

uint32_t Tick_count() { return uint32_t(uint64_t(Now_ms())); }

int64_t Local_seconds() { return Floor_div(Base_local_ms() + loop.offset_ms, 1000); }

Local_time Get_local_time()
{
    // The clock is read every second by several tasks: the fields are worked out here (the
    // Gregorian calendar counted in days from 1 March of year 0, so that leap days end a year)
    // rather than by the C library's general conversion.
    const int64_t ms = Base_local_ms() + loop.offset_ms;
    const int64_t secs = Floor_div(ms, 1000);
    const int64_t days = Floor_div(secs, 86400);
    const int64_t in_day = secs - days * 86400;
    const int64_t from_march_0 = days + 719468;  // 1970-01-01 is day 719468 from 0000-03-01
    const int64_t era = Floor_div(from_march_0, 146097);
    const int64_t day_of_era = from_march_0 - era * 146097;
    const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t month_from_march = (5 * day_of_year + 2) / 153;
    const int month = int(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    const int year = int(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    const int day = int(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    const int weekday = int(Floor_div(days + 4, 7) * -7 + days + 4);  // 1970-01-01 was a Thursday
    return Local_time{year, month, day, int(in_day / 3600), int(in_day / 60 % 60), int(in_day % 60),
                      int(ms - secs * 1000), weekday};
}

bool Set_local_time(const Local_time& t)
{
    if (!Valid_fields(t)) return false;
    tm f{};
    f.tm_year = t.year - 1900;
    f.tm_mon = t.month - 1;
    f.tm_mday = t.day;
    f.tm_hour = t.hour;
    f.tm_min = t.minute;
    f.tm_sec = t.second;
    const time_t secs = timegm(&f);
    // timegm normalises 31 April into 1 May; such a date does not exist.
    if (f.tm_mday != t.day || f.tm_mon != t.month - 1 || f.tm_year != t.year - 1900) return false;
    loop.offset_ms = int64_t(secs) * 1000 + t.millisecond - Base_local_ms();
    return true;
}

void Post(std::function<void()> fn)
{
    loop.posted.push_back(Posted{loop.next_post_seq++, std::move(fn)});
}

bool Set_timer(unsigned id, uint32_t period_ms, Timer_fn fn)
{
    if (id == 0 || period_ms == 0) return false;
    const uint64_t g = loop.next_generation++;
    Timer& t = Timer_entry(id);
    if (!t.armed) {
        ++loop.armed_timers;
    } else if (t.due_ms == loop.next_due) {
        loop.next_due_exact = false;  // the earliest may move later
    }
    t.period_ms = period_ms;
    t.due_ms = Now_ms() + int64_t(period_ms);
    t.set_order = g;
    t.generation = g;
    t.fn = std::move(fn);
    t.armed = true;
    loop.next_due = std::min(loop.next_due, t.due_ms);
    return true;
}

bool Kill_timer(unsigned id)
{
    Timer* t = Find_timer(id);
    if (!t || !t->armed) return false;
    t->armed = false;
    t->fn = nullptr;
    --loop.armed_timers;
    if (t->due_ms == loop.next_due) loop.next_due_exact = false;
    return true;
}

bool Timer_is_set(unsigned id)
{
    const Timer* t = Find_timer(id);
    return t && t->armed;
}

namespace {

void Add_watch(int fd, bool want_write, Watch_kind kind, Fd_fn fn)
{
    if (fd < 0) return;
    auto it = loop.watches.find(fd);
    if (it != loop.watches.end()) Drop_watch(it);
    pid_t armed_by = 0;
    if (kind == Watch_kind::signalled) {
        armed_by = Arm_io_signal(fd);
        if (armed_by == 0) kind = Watch_kind::paced;
    }
    Watch w{want_write, kind, armed_by, loop.next_generation++, std::move(fn)};
    Count_watch(w, 1);
    loop.watches.emplace(fd, std::move(w));
    loop.poll_set_stale = true;
    // Input that came before the watch was set is announced by nothing.
    if (kind != Watch_kind::on_notice) loop.poll_again = true;
}

}  // namespace

void Watch_fd(int fd, bool want_write, Fd_fn fn) { Add_watch(fd, want_write, Watch_kind::signalled, std::move(fn)); }

void Watch_fd_at_pace(int fd, Fd_fn fn) { Add_watch(fd, false, Watch_kind::paced, std::move(fn)); }

void Watch_fd_on_notice(int fd, Fd_fn fn) { Add_watch(fd, false, Watch_kind::on_notice, std::move(fn)); }

void Notice_ready_fd() { fd_noticed.store(true); }

void Unwatch_fd(int fd)
{
    auto it = loop.watches.find(fd);
    if (it != loop.watches.end()) Drop_watch(it);
}

void Set_after_event(std::function<void()> fn) { loop.after_event = std::move(fn); }

int Pump_pending() { return loop.quit ? 0 : Run_round(); }

void Pump_until(uint32_t deadline_tick)
{
    // Deadlines already passed (by the signed difference) are "now".
    const int32_t ahead = int32_t(deadline_tick - Tick_count());
    Pump_until_ms(Now_ms() + std::max<int32_t>(ahead, 0));
}

void Advance(uint32_t ms) { Pump_until_ms(Now_ms() + int64_t(ms)); }

bool Parse_advance_seconds(std::string_view s, uint32_t* ms)
{
    const size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    if (whole.empty() || whole.size() > 7 || frac.size() > 3) return false;
    if (dot != std::string_view::npos && frac.empty()) return false;
    uint64_t v = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    uint64_t f = 0;
    for (size_t i = 0; i < 3; ++i) {
        const char c = i < frac.size() ? frac[i] : '0';
        if (c < '0' || c > '9') return false;
        f = f * 10 + uint64_t(c - '0');
    }
    const uint64_t total = v * 1000 + f;
    if (total > ADVANCE_MAX_MS) return false;
    *ms = uint32_t(total);
    return true;
}

bool Pump_one()
{
    while (!loop.quit) {
        if (Run_round() > 0) return true;
        if (loop.quit) return false;
        if (!loop.posted.empty()) continue;
        if (loop.armed_timers == 0 && loop.watches.empty()) return false;
        int64_t next = -1;
        if (!Earliest_due(&next)) next = -1;
        int served = 0;
        if (loop.mode == Clock_mode::real) {
            served = Wait_real(next);
        } else if (loop.virtual_rate < 0) {
            served = Wait_virtual(next);
        } else {
            // A held clock with nothing to wait for could never move again.
            if (loop.watches.empty() && (loop.virtual_rate == 0 || next < 0)) return false;
            served = Wait_paced(next);
        }
        if (served > 0) return true;
    }
    return false;
}

int Run()
{
    while (Pump_one()) {
    }
    return loop.quit_code;
}

void Quit(int code)
{
    loop.quit = true;
    loop.quit_code = code;
}

bool Quit_requested() { return loop.quit; }

uint64_t Poll_count() { return loop.polls; }

void Set_virtual_rate(double rate)
{
    loop.virtual_rate = rate < 0 ? VIRTUAL_RATE_UNLIMITED : rate;
    loop.pace_anchored = false;
}

double Virtual_rate() { return loop.virtual_rate; }

int Quit_code() { return loop.quit_code; }

}  // namespace platform
