// Kernel timers, the tick and the wall clock.
//
// Firmware time runs in kernel ticks of 100 ms. There are 60 timer slots; timer id n is slot
// n - 1 and also the id of the loop's window timer that drives it. A window timer is never
// set longer than 600 ticks (60 s): a longer count is waited out in stages, and only the last
// stage calls the slot's callback. The wall clock is the loop's local time; in gateway mode
// it is read shifted by clock_offset_secs, the difference to the controller it stands for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/date_rec.h"

inline constexpr int TIMER_SLOT_COUNT = 60;
inline constexpr int TIMER_MAX_WINDOW_TICKS = 600;  // the longest single window timer
inline constexpr int MS_PER_TICK = 100;

// Slot states.
enum : uint8_t {
    TIMER_FREE = 0,
    TIMER_STOPPED = 1,      // created, not running
    TIMER_RUNNING_ONCE = 2, // running for a count other than its period
    TIMER_RUNNING = 3,      // running for its period
};

using timer_callback = void (*)(int timer_id);

struct timer_slot {
    uint8_t state;
    int32_t period;    // ticks, fixed at creation; 0 = one-shot
    int32_t current;   // ticks the timer was last started for
    int32_t beyond;    // ticks beyond 600 still to wait after the current window timer
    uint32_t expiry;   // millisecond tick at which the current count runs out
    timer_callback callback;
};

// Difference between the PC's clock and the clock of the controller a gateway stands for
// (seconds, 0 = none); set by the clock task.
extern int32_t clock_offset_secs;

// Marks all 60 slots free and drops their window timers (the LCD window does this when it is
// created).
void Init_timer_slots();

// Read-only view of a slot for listings and tests; nullptr for an id outside 1..60.
const timer_slot* Get_timer_slot(int timer_id);

// Allocates the lowest free slot with a period in ticks (0 = one-shot) and a callback that
// receives the timer id; the timer is created stopped. The two trailing arguments are ignored.
// Returns 0 with *out_id set, or -11 when the period is negative, no slot is free or out_id
// is empty.
int Create_timer(int* out_id, int period, timer_callback callback, int unused1 = 0,
                 int unused2 = 0);
// Starts or restarts the timer for ticks; 0 stops it. Returns 0, -13 for negative ticks
// (nothing changes), -10 when the slot is free or the window timer could not be set or killed.
int Start_timer(int timer_id, int ticks);
// Stops the timer and frees its slot, running or stopped. Returns 0, or -10 when the slot is
// already free or the window timer could not be killed.
int Delete_timer(int timer_id);
// Ticks left; 0 for a stopped timer, -10 for a free slot.
int Timer_remaining(int timer_id);

// The slot layer under the calls above: 0 for success, 1 for failure
// (Win_timer_remaining: -1 for a free slot, else the ticks left).
int Win_timer_create(int* out_id, int period, timer_callback callback);
int Win_timer_start(int timer_id, int ticks);
int Win_timer_kill(int timer_id);
int Win_timer_remaining(int timer_id);

// The expiry step for window timer n: waits out the ticks beyond 600, stops a one-shot timer,
// restarts a timer that ran for another count with its period or carries a periodic one on,
// and then calls the slot's callback with n. Called by the loop for window timers 1..60.
void Timer_expired(int timer_id);

// The timer callback most periodic tasks use: sends a kind-2 message with the timer id to
// the task (through ajsend with the given priority argument); with no free buffer it re-arms
// the timer for one tick so the tick comes late instead of never.
void Send_timer_tick(int timer_id, int task_id, int priority = 3);

// Milliseconds to ticks, fractions dropped.
int Ms_to_ticks(int ms);
// The millisecond tick in units of 100 ms.
uint32_t Tick_count_100ms();

// Fills r with the current local time (weekday 1 Monday .. 7 Sunday); in gateway mode with a
// clock offset, the controller's time (the PC's minus the offset).
void Read_clock(date_rec* r);
// Sets the local time of the process to r (year = century x 100 + year, milliseconds 0).
// Returns 1 when set, 0 for an empty or nonexistent time.
int Set_system_clock(const date_rec* r);
// Writes r as text into text (size bytes, terminator included): form 64 "HH:MM:SS", form 129
// "MM/DD/YY", any other form both. Returns the length written; 0 for empty arguments.
int Format_clock_text(const date_rec* r, int form, char* text, size_t size);
