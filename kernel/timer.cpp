// Kernel timers on the loop's window timers, the tick conversions and the wall clock.
//
// Each of the 60 slots drives the window timer of the same id. Starting a slot sets its window
// timer to at most 600 ticks and remembers the ticks beyond; each expiry either starts the next
// stage, or finishes the count (stopping a one-shot timer, restarting a timer that ran for a
// count other than its period, or letting a periodic window timer run on) and then calls the
// slot's callback. Expiry times are millisecond ticks compared by unsigned differences, so the
// 32-bit wrap of the tick is harmless.
#include "kernel/timer.h"

#include <cstdio>

#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"

int32_t clock_offset_secs = 0;

namespace {

timer_slot slots[TIMER_SLOT_COUNT];

timer_slot* Slot(int timer_id)
{
    if (timer_id < 1 || timer_id > TIMER_SLOT_COUNT) return nullptr;
    return &slots[timer_id - 1];
}

void On_window_timer(unsigned id) { Timer_expired(int(id)); }

bool Is_running(const timer_slot* s)
{
    return s->state == TIMER_RUNNING_ONCE || s->state == TIMER_RUNNING;
}

}  // namespace

void Init_timer_slots()
{
    for (int id = 1; id <= TIMER_SLOT_COUNT; ++id) {
        // A recreated window has no timers; drop any left from before.
        if (Is_running(Slot(id))) platform::Kill_timer(unsigned(id));
        slots[id - 1] = timer_slot{};
    }
}

const timer_slot* Get_timer_slot(int timer_id) { return Slot(timer_id); }

int Win_timer_create(int* out_id, int period, timer_callback callback)
{
    for (int i = 0; i < TIMER_SLOT_COUNT; ++i) {
        if (slots[i].state != TIMER_FREE) continue;
        slots[i] = timer_slot{TIMER_STOPPED, period, period, 0, 0, callback};
        *out_id = i + 1;
        return 0;
    }
    return 1;
}

int Win_timer_start(int timer_id, int ticks)
{
    timer_slot* s = Slot(timer_id);
    if (!s || s->state == TIMER_FREE || ticks < 0) return 1;
    if (Is_running(s)) {
        s->state = TIMER_STOPPED;
        if (!platform::Kill_timer(unsigned(timer_id))) return 1;
    }
    if (ticks == 0) return 0;
    const int first = ticks < TIMER_MAX_WINDOW_TICKS ? ticks : TIMER_MAX_WINDOW_TICKS;
    if (!platform::Set_timer(unsigned(timer_id), uint32_t(first) * MS_PER_TICK, On_window_timer))
        return 1;
    s->current = ticks;
    s->state = ticks == s->period ? TIMER_RUNNING : TIMER_RUNNING_ONCE;
    s->beyond = ticks > TIMER_MAX_WINDOW_TICKS ? ticks - TIMER_MAX_WINDOW_TICKS : 0;
    s->expiry = platform::Tick_count() + uint32_t(ticks) * MS_PER_TICK;
    return 0;
}

int Win_timer_kill(int timer_id)
{
    timer_slot* s = Slot(timer_id);
    if (!s || s->state == TIMER_FREE) return 1;
    if (Is_running(s) && !platform::Kill_timer(unsigned(timer_id))) return 1;
    // A stopped timer is freed too: otherwise deleting a never-started timer would hold one of
    // the 60 slots for good. The rest of the slot stays until the next create overwrites it.
    s->state = TIMER_FREE;
    return 0;
}

int Win_timer_remaining(int timer_id)
{
    const timer_slot* s = Slot(timer_id);
    if (!s || s->state == TIMER_FREE) return -1;
    if (s->state == TIMER_STOPPED) return 0;
    // Measured to the end of the current window timer (never more than 60 s away, so its
    // signed difference is exact) plus the stages still to come; equal to (expiry - now) / 100
    // for any count, even one longer than the tick's wrap.
    const uint32_t window_end = s->expiry - uint32_t(s->beyond) * MS_PER_TICK;
    const int64_t left = int64_t(s->beyond) * MS_PER_TICK +
                         int32_t(window_end - platform::Tick_count());
    return left > 0 ? int(left / MS_PER_TICK) : 0;
}

int Create_timer(int* out_id, int period, timer_callback callback, int, int)
{
    if (!out_id || period < 0) return -11;
    return Win_timer_create(out_id, period, callback) == 0 ? 0 : -11;
}

int Start_timer(int timer_id, int ticks)
{
    if (ticks < 0) return -13;
    return Win_timer_start(timer_id, ticks) == 0 ? 0 : -10;
}

int Delete_timer(int timer_id) { return Win_timer_kill(timer_id) == 0 ? 0 : -10; }

int Timer_remaining(int timer_id)
{
    const int left = Win_timer_remaining(timer_id);
    return left < 0 ? -10 : left;
}

void Timer_expired(int timer_id)
{
    timer_slot* s = Slot(timer_id);
    if (!s) return;
    if (!Is_running(s)) {
        // A window timer with no running slot behind it has nothing to drive.
        platform::Kill_timer(unsigned(timer_id));
        return;
    }
    if (s->beyond > 0) {
        Win_timer_start(timer_id, s->beyond);
        return;
    }
    if (s->period == 0) {
        Win_timer_start(timer_id, 0);
    } else if (s->state == TIMER_RUNNING_ONCE) {
        Win_timer_start(timer_id, s->period);
    } else {
        s->current = s->period;
        s->expiry = platform::Tick_count() + uint32_t(s->period) * MS_PER_TICK;
    }
    // Read after the restart: the callback may delete the timer or create another in its slot.
    const timer_callback callback = s->callback;
    if (callback) callback(timer_id);
}

void Send_timer_tick(int timer_id, int task_id, int priority)
{
    task_msg* msg = nullptr;
    if (Get_buffer(1, &msg) != 1 || !msg) {
        Start_timer(timer_id, Ms_to_ticks(100));
        return;
    }
    Count_timer_message(msg, task_id);
    Msg_set_kind(msg, MSG_KIND_TIMER);
    Msg_set_timer_id(msg, uint32_t(timer_id));
    ajsend(task_id, priority, &msg);
}

int Ms_to_ticks(int ms) { return ms / MS_PER_TICK; }

uint32_t Tick_count_100ms() { return platform::Tick_count() / MS_PER_TICK; }

void Read_clock(date_rec* r)
{
    if (!r) return;
    const platform::Local_time t = platform::Get_local_time();
    if (Is_gateway_mode() && clock_offset_secs != 0) {
        // The PC's time as the controller counts it, less the controller's offset.
        date_rec pc{};
        pc.second = uint8_t(t.second);
        pc.minute = uint8_t(t.minute);
        pc.hour = uint8_t(t.hour);
        pc.day = uint8_t(t.day);
        pc.month = uint8_t(t.month);
        pc.year = uint8_t(t.year % 100);
        pc.century = uint8_t(t.year / 100);
        pc.weekday = uint8_t(t.weekday == 0 ? 7 : t.weekday);
        const uint32_t pc_secs = Secs_since_1970(&pc);
        const int64_t secs = pc_secs == 0 ? -1 : int64_t(pc_secs) - clock_offset_secs;
        // Outside the calendar's range the PC's own time below is the better answer.
        if (secs >= 0 && secs <= int64_t(LAST_CALENDAR_SECOND) &&
            Secs_to_date_time(r, uint32_t(secs)) == 0)
            return;
    }
    r->second = uint8_t(t.second);
    r->minute = uint8_t(t.minute);
    r->hour = uint8_t(t.hour);
    r->day = uint8_t(t.day);
    r->month = uint8_t(t.month);
    r->year = uint8_t(t.year % 100);
    r->weekday = uint8_t(t.weekday == 0 ? 7 : t.weekday);
    r->century = uint8_t(t.year / 100);
}

int Set_system_clock(const date_rec* r)
{
    if (!r) return 0;
    const platform::Local_time t{r->century * 100 + r->year, r->month, r->day, r->hour,
                                 r->minute, r->second, 0, 0};
    return platform::Set_local_time(t) ? 1 : 0;
}

int Format_clock_text(const date_rec* r, int form, char* text, size_t size)
{
    if (!r || !text || size == 0) return 0;
    int n;
    if (form == 64)
        n = std::snprintf(text, size, "%02d:%02d:%02d", r->hour, r->minute, r->second);
    else if (form == 129)
        n = std::snprintf(text, size, "%02d/%02d/%02d", r->month, r->day, r->year);
    else
        n = std::snprintf(text, size, "%02d:%02d:%02d %02d/%02d/%02d", r->hour, r->minute,
                          r->second, r->month, r->day, r->year);
    if (n < 0) {
        text[0] = '\0';
        return 0;
    }
    return size_t(n) < size ? n : int(size - 1);
}
