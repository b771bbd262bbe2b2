// The one message loop of the process, standing in for the window message loop.
//
// Everything runs on one thread. Events are: posted messages, window timers and watched
// descriptors. After each dispatched event the loop calls its after-event hook (the shell
// installs Run_pending_task there). Pumping is re-entrant: a handler may pump again (a task
// delay, a modal dialog, a synchronous link request), and events keep being served inside it.
//
// Time comes from one clock, real or virtual. The virtual clock never sleeps: when nothing is
// pending, waiting jumps straight to the next timer or deadline, so timers fire in time order
// and an hour of control runs in well under a second. Where a person drives it, the time in
// which nothing is due may instead stand still or pass at a rate of the host's clock
// (Set_virtual_rate). Its millisecond tick starts near 2^32 so that the wrap is exercised.
// Local wall time follows the clock; setting it moves an offset of the process, never the
// host's clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

// Broken-down local time, as the wall clock is read and set.
struct Local_time {
    int year;         // e.g. 2026
    int month;        // 1-12
    int day;          // 1-31
    int hour;         // 0-23
    int minute;       // 0-59
    int second;       // 0-59
    int millisecond;  // 0-999
    int weekday;      // 0 Sunday .. 6 Saturday (filled on read, ignored on set)
};

enum class Clock_mode { real, virtual_time };

// Chooses the clock. For the virtual clock, start_local is the local time it starts from
// (seconds since 1970 as a local-time count, i.e. timegm() of the local broken-down fields);
// a negative value means "the host's local time now". Resets all loop state:
// timers, posted messages, watches, the quit flag. Call once before anything else; tests
// call it again to start afresh.
void Loop_init(Clock_mode mode, int64_t start_local = -1);
Clock_mode Loop_clock_mode();

// The 32-bit millisecond tick (GetTickCount): wraps; compare with unsigned differences.
uint32_t Tick_count();

// The real clock's local time: the host's local time as it stands (the default), or, with
// standard set, the host zone's standard time, its daylight-saving hour left out (for a caller
// that moves the clock by a daylight-saving rule of its own). Changing it leaves the offset set
// by Set_local_time alone, so the reading jumps by the host's summer hour. No effect on the
// virtual clock.
void Set_real_clock_standard_time(bool standard);
bool Real_clock_standard_time();
// Replaces the offset that Set_local_time keeps: the clock reads its base time plus ms.
void Set_clock_offset(int64_t ms);

// For tests of the real clock: the host's clock reads ms later than it is (kept through
// Loop_init). Host_utc_now_ms is the host's UTC now with that shift, in ms since 1970.
void Set_host_clock_shift(int64_t ms);
int64_t Host_utc_now_ms();

// Local wall time. Set_local_time moves the process's offset only; returns false for a
// time that does not exist.
Local_time Get_local_time();
bool Set_local_time(const Local_time& t);
// The same as seconds since 1970 counted in local time (not UTC).
int64_t Local_seconds();

// Posts a message: the function runs from the loop, after everything posted before it.
void Post(std::function<void()> fn);

// Window timers (SetTimer / KillTimer): a timer fires every period_ms until killed; setting
// an id that is already set replaces its period and restarts it. Ids are the caller's.
// Returns false when the period is 0 or the id is 0.
using Timer_fn = std::function<void(unsigned id)>;
bool Set_timer(unsigned id, uint32_t period_ms, Timer_fn fn);
// Returns false when no timer with this id is set.
bool Kill_timer(unsigned id);
bool Timer_is_set(unsigned id);

// Descriptor watches: fn runs from the loop whenever fd is readable (and, with want_write,
// writable). Watching an fd again replaces the watch.
//
// The loop asks the host about its descriptors only when something can be waiting, not at
// every round: Watch_fd arms a pipe or socket for the host's I/O signal (SIGIO, to this thread;
// its open file gets O_ASYNC until the watch ends), which the host sends when input arrives or
// the other end closes, so a round polls right after it came, and input written at one
// instant of the virtual clock is served before any timer of a later instant fires. A
// descriptor of another kind (a terminal, a file) is polled at a person's pace: every 10 ms of
// host time. A wait with nothing else to do polls every watch.
using Fd_fn = std::function<void(int fd, bool readable, bool writable)>;
void Watch_fd(int fd, bool want_write, Fd_fn fn);
// A watch polled at a person's pace whatever the descriptor's kind, its file flags left alone:
// for input shared with other programs (standard input on a terminal or a pipe), where the
// I/O signal would stay set for them after this process.
void Watch_fd_at_pace(int fd, Fd_fn fn);
void Unwatch_fd(int fd);
// A watch for a descriptor that becomes ready only after Notice_ready_fd (the self-pipe of a
// signal handler): rounds poll it only after a notice, so an idle loop makes no system call
// for it. A blocking wait polls it like any other.
void Watch_fd_on_notice(int fd, Fd_fn fn);
// Tells the loop that a descriptor watched on notice may be ready. Async-signal-safe: call it
// from a signal handler after writing to the pipe.
void Notice_ready_fd();

// How many times the loop has polled its watches since Loop_init (benchmarks, tests).
uint64_t Poll_count();

// How the virtual clock passes the time in which nothing is due while the loop waits for
// events (Pump_one, Run): VIRTUAL_RATE_UNLIMITED (the default, and any negative rate) at once,
// jumping to the next timer; 0 not at all (held: the wait waits for a descriptor, and only
// Advance and Pump_until move the clock); a rate r > 0 at r times the host's clock, counted
// from the latest moment the clock moved otherwise (or the rate was set), so a handler's
// time counts too, and a clock that fell more than a second of host time behind counts on
// from where it is. Loop_init sets the default. No effect on the real clock.
inline constexpr double VIRTUAL_RATE_UNLIMITED = -1.0;
void Set_virtual_rate(double rate);
double Virtual_rate();

// The hook run after each dispatched event (Run_pending_task while tasks are pending).
void Set_after_event(std::function<void()> fn);

// Dispatches every event that was pending when it was called and returns without waiting
// (PumpMessages): posted messages, ready descriptors, then timers due, in deadline order.
// What handlers post meanwhile waits for the next call, so it always returns. It never moves
// the virtual clock: a wait in virtual time must use Pump_until. Returns the number of events
// dispatched.
int Pump_pending();

// Dispatches events until the tick reaches the deadline (a task delay): sleeps in the real
// clock, jumps in the virtual one (whatever its rate). Returns early when quit is requested.
void Pump_until(uint32_t deadline_tick);

// Runs the loop for the given milliseconds of its clock (a test's "advance").
void Advance(uint32_t ms);
// The most an advance takes: about 34 days, well inside the 32-bit tick.
inline constexpr uint32_t ADVANCE_MAX_MS = 3000000000u;
// Seconds as an advance is asked for (digits, then at most three decimals after a point: "900",
// "0.25") into milliseconds; false for any other text or more than ADVANCE_MAX_MS.
bool Parse_advance_seconds(std::string_view text, uint32_t* ms);

// Waits for and dispatches at least one event (blocking in the real clock; in the virtual
// clock it jumps to the next timer, or waits as its rate says). Returns false when there is
// nothing left that could ever fire (no timer, no watch, nothing posted; on a held virtual
// clock, no watch) or quit was requested.
bool Pump_one();

// Runs until Quit (or until nothing is left that could ever fire); returns the quit code.
int Run();
void Quit(int code);
bool Quit_requested();
int Quit_code();

}  // namespace platform
