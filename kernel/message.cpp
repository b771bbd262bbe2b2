// Task message buffers, their statistics and trace, the key post, the pointer ring and the
// interrupt nesting counter.
//
// Every buffer is one 544-byte block from the heap; the five pools are only a label used to
// count. Statistics are kept in two sets of the same shape: a start-up set in memory until the
// database is ready, then the database parameters of the same names (and only while
// syst_bufstats_enable_pc is set). Accumulate_buffer_statistics folds the first set into the
// second. Four plain counters count every take and every free whatever the statistics do.
#include "kernel/message.h"

#include <cstdio>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "kernel/params.h"
#include "kernel/shell.h"
#include "kernel/start_ui.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"

int32_t buffer1 = 10001, buffer2 = 10002, buffer3 = 10003, buffer4 = 10004, buffer5 = 10005;

uint32_t dbg_buff_get_buffer_ok = 0, dbg_buff_get_buffer_bad = 0;
uint32_t dbg_buff_ajbfre_new_ok = 0, dbg_buff_ajbfre_new_bad = 0;

int32_t disabled_interrupt_level = 0;

namespace {

constexpr int POOL_COUNT = 5;
constexpr int STAT_TASKS = 40;
constexpr int POOL_KEYS = 2;

// Fields of the pool, task-message, timer-tick and run statistics.
enum { POOL_TAKEN, POOL_RELEASED, POOL_FAIL_RUN, POOL_FAIL_EXCESS, POOL_FIELDS };
enum {
    TASK_RECEIVED,
    TASK_RELEASED,
    TASK_OUTSTANDING,
    TASK_LAST_SRC,
    TASK_LAST_CODE,
    TASK_FIELDS
};
enum { TIMER_POSTED, TIMER_RELEASED, TIMER_OUTSTANDING, TIMER_FIELDS };
enum { EXEC_RUNS, EXEC_STAMP, EXEC_FIELDS };

struct startup_stats {
    int32_t pool[POOL_COUNT][POOL_FIELDS];
    int32_t task[STAT_TASKS][TASK_FIELDS];
    int32_t timer[STAT_TASKS][TIMER_FIELDS];
    int32_t exec[STAT_TASKS][EXEC_FIELDS];
};
startup_stats boot_stats;

enum class Stat { pool, task, timer, exec };

bool (*alloc_fail_hook)() = nullptr;

int32_t* Boot_cell(Stat s, int i, int j)
{
    switch (s) {
    case Stat::pool: return &boot_stats.pool[i][j];
    case Stat::task: return &boot_stats.task[i][j];
    case Stat::timer: return &boot_stats.timer[i][j];
    case Stat::exec: break;
    }
    return &boot_stats.exec[i][j];
}

uint16_t Stat_pnum(Stat s)
{
    switch (s) {
    case Stat::pool: return info_pool_buffers;
    case Stat::task: return info_task_task_buffers;
    case Stat::timer: return info_task_timer_buffers;
    case Stat::exec: break;
    }
    return info_task_execute_time;
}

int32_t Stat_get(Stat s, int i, int j)
{
    if (!ok_to_access_db) return *Boot_cell(s, i, j);
    return Param_getval(Stat_pnum(s), i + 1, j + 1);
}

void Stat_set(Stat s, int i, int j, int32_t v)
{
    if (!ok_to_access_db) *Boot_cell(s, i, j) = v;
    else Param_putval(v, Stat_pnum(s), i + 1, j + 1);
}

// Counters wrap as the device's 32-bit words do, never as undefined signed overflow.
int32_t Wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

void Stat_add(Stat s, int i, int j, int32_t d) { Stat_set(s, i, j, Wrap_add(Stat_get(s, i, j), d)); }

void Stat_lower(Stat s, int i, int j)
{
    const int32_t v = Stat_get(s, i, j);
    if (v > 0) Stat_set(s, i, j, v - 1);
}

void Db_add(uint16_t pnum, int32_t d) { Param_putval(Wrap_add(Param_getval(pnum), d), pnum); }

bool Stats_on() { return !ok_to_access_db || Param_getval(syst_bufstats_enable_pc) != 0; }

bool Is_task_id(int id) { return id >= TASK_ID_FIRST && id <= TASK_ID_LAST; }

// The pool a kind is counted in on release; -1 for kinds above 7.
int Pool_of_kind(uint16_t kind)
{
    switch (kind) {
    case 0: case 4: case 5: case 7: return 0;
    case 1: return 4;
    case 2: return 1;
    case 3: return 2;
    case 6: return 3;
    default: return -1;
    }
}

int32_t Pool_handle(int pool)
{
    const int32_t handles[POOL_COUNT] = {buffer1, buffer2, buffer3, buffer4, buffer5};
    return handles[pool];
}

// Byte n of info_trashed_message (0-based as the layout counts them).
int32_t Trashed_byte(int n) { return Param_getval(info_trashed_message, n + 1); }
void Set_trashed_byte(int n, int32_t v) { Param_putval(v, info_trashed_message, n + 1); }

void Check_failure_threshold(int pool)
{
    static const uint16_t threshold_pnum[POOL_COUNT] = {
        syst_max_buff_fail_task, syst_max_buff_fail_timer, 0, syst_max_buff_fail_lon,
        syst_max_buff_fail_alarm};
    static const int32_t reset_cause[POOL_COUNT] = {6, 7, 0, 8, 0};
    if (!ok_to_access_db || threshold_pnum[pool] == 0) return;
    const int32_t run = Stat_get(Stat::pool, pool, POOL_FAIL_RUN);
    if (run <= Param_getval(threshold_pnum[pool])) return;
    PcPrintf("ERROR: %d Get_buffer(%d) failures!\n", run, pool);
    Stat_set(Stat::pool, pool, POOL_FAIL_RUN, 0);
    Stat_add(Stat::pool, pool, POOL_FAIL_EXCESS, 1);
    if (reset_cause[pool] != 0) Param_putval(reset_cause[pool], rese_last_reset_cause);
}

const char* Trace_prefix(int id)
{
    switch (id) {
    case 200: return "DB";
    case 201: return "MM";
    case 203: return "LT";
    case 204: return "HV";
    case 205: return "RF";
    case 206: return "HI";
    case 207: return "RT";
    case 208: return "SM";
    case 209: return "AL";
    case 210: return "DI";
    case 211: return "HO";
    case 212: return "MO";
    case 213: return "IO";
    case 214: return "OF";
    case 215: return "BO";
    case 216: return "DL";
    case 219: return "HO";
    case 220: return "HO";
    case 231: return "SM";
    case 233: return "MB";
    case 234: return "MD";
    default: return "??";
    }
}

char Trace_kind_letter(uint16_t kind)
{
    switch (kind) {
    case 0: return 'T';
    case 4: return 'r';
    case 5: return 't';
    case 7: return 'I';
    default: return '?';
    }
}

// The entry has room for three digits. The internal codes 32767-32799 are written modulo
// 32700 (67-99); any other code of 1000 or more is written as 999, a value no message uses,
// so an entry never passes for a real code it is not.
int Trace_code(uint16_t code)
{
    if (code < 1000) return code;
    if (code >= 32767 && code <= 32799) return code % 32700;
    return 999;
}

void Write_trace_entry(const task_msg* msg, int id)
{
    const int32_t row = Param_getval(info_print_row);
    // A row outside the buffer (only a console write can put it there) traces nothing.
    if (row < 1 || row > 1000) return;
    const platform::Local_time now = platform::Get_local_time();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%s%02d%02d%c%03d", Trace_prefix(id), now.minute % 100,
                  now.second % 100, Trace_kind_letter(Msg_kind(msg)), Trace_code(Msg_code(msg)));
    Param_puts(entry, info_print_buffer, row);
    Param_putval(row >= 1000 ? 0 : row + 1, info_print_row);
}

// Platform hooks around a critical section; nothing to disable on the desktop.
void Platform_disable_interrupts() {}
void Platform_enable_interrupts() {}

}  // namespace

void Set_buffer_alloc_fail_hook(bool (*fails)()) { alloc_fail_hook = fails; }

namespace {

// Released buffers kept for the next requests: every timer tick takes one and gives it back,
// and the heap need not be asked each time. Under the address sanitizer a kept buffer is
// poisoned until it is taken again, so a use after release is still caught.
constexpr size_t SPARE_BUFFERS = 32;
task_msg* spare_buffers[SPARE_BUFFERS];
size_t spare_count = 0;

#if defined(__SANITIZE_ADDRESS__)
void Poison(task_msg* msg, bool on)
{
    if (on) __asan_poison_memory_region(msg, sizeof *msg);
    else __asan_unpoison_memory_region(msg, sizeof *msg);
}
#else
void Poison(task_msg*, bool) {}
#endif

}  // namespace

int Alloc_message_buffer(int32_t, task_msg** out)
{
    if (!out) return 8;
    *out = nullptr;
    if (alloc_fail_hook && alloc_fail_hook()) return 8;
    // Zeroed, so that a sender that forgets a field never sends stale heap bytes to a peer.
    if (spare_count > 0) {
        task_msg* msg = spare_buffers[--spare_count];
        Poison(msg, false);
        std::memset(msg->bytes, 0, sizeof msg->bytes);
        *out = msg;
        return 0;
    }
    *out = new (std::nothrow) task_msg{};
    return *out ? 0 : 8;
}

int Free_message_buffer(task_msg* msg)
{
    if (!msg) return -55;
    if (spare_count < SPARE_BUFFERS) {
        spare_buffers[spare_count++] = msg;
        Poison(msg, true);
        return 0;
    }
    delete msg;
    return 0;
}

int Get_buffer(int pool, task_msg** out)
{
    if (pool < 0 || pool >= POOL_COUNT || !out) {
        ++dbg_buff_get_buffer_bad;
        return 0;
    }
    const bool ok = Alloc_message_buffer(Pool_handle(pool), out) == 0;
    if (ok) ++dbg_buff_get_buffer_ok;
    else ++dbg_buff_get_buffer_bad;
    if (pool == POOL_KEYS) return ok ? 1 : 0;
    if (Stats_on()) {
        if (ok) {
            Stat_add(Stat::pool, pool, POOL_TAKEN, 1);
        } else {
            // A later success does not end the run; the clock task's statistics job wears it down.
            Stat_add(Stat::pool, pool, POOL_FAIL_RUN, 1);
            Check_failure_threshold(pool);
        }
    }
    return ok ? 1 : 0;
}

int Release_buffer(task_msg* msg, int task_id)
{
    if (!Stats_on()) {
        const int r = Free_message_buffer(msg);
        if (r == 0) ++dbg_buff_ajbfre_new_ok;
        else ++dbg_buff_ajbfre_new_bad;
        return r;
    }
    if (!msg) {
        ++dbg_buff_ajbfre_new_bad;
        if (ok_to_access_db) {
            Set_trashed_byte(2, Trashed_byte(2) + 1);
            Set_trashed_byte(3, task_id);
        }
        return -55;
    }
    const uint16_t kind = Msg_kind(msg);
    if (kind > 7) {
        if (ok_to_access_db) {
            Set_trashed_byte(4, Trashed_byte(4) + 1);
            Set_trashed_byte(5, task_id);
            for (int i = 0; i < 28; ++i) Set_trashed_byte(100 + i, msg->bytes[i]);
        }
        Free_message_buffer(msg);
        ++dbg_buff_ajbfre_new_ok;
        return 0;
    }
    if (kind == MSG_KIND_KEY) {
        Free_message_buffer(msg);
        ++dbg_buff_ajbfre_new_ok;
        return 0;
    }
    const int pool = Pool_of_kind(kind);
    if (Is_task_id(task_id)) {
        const int t = task_id - TASK_ID_FIRST;
        if (pool == 0) {
            Stat_lower(Stat::task, t, TASK_OUTSTANDING);
            Stat_add(Stat::task, t, TASK_RELEASED, 1);
        } else if (pool == 1) {
            Stat_lower(Stat::timer, t, TIMER_OUTSTANDING);
            Stat_add(Stat::timer, t, TIMER_RELEASED, 1);
        }
    }
    Stat_add(Stat::pool, pool, POOL_RELEASED, 1);
    const int r = Free_message_buffer(msg);
    if (r == 0) {
        ++dbg_buff_ajbfre_new_ok;
    } else {
        ++dbg_buff_ajbfre_new_bad;
        if (ok_to_access_db) Db_add(info_buffer_free_error, 1);
    }
    return r;
}

void Trace_task_message(const task_msg* msg, int task_id)
{
    if (!msg || !Is_task_id(task_id) || !Stats_on()) return;
    const int t = task_id - TASK_ID_FIRST;
    const uint16_t kind = Msg_kind(msg);
    if (kind == 1 || kind == 2 || kind == 3 || kind == 6) {
        Stat_set(Stat::task, t, TASK_LAST_SRC, 0);
        Stat_set(Stat::task, t, TASK_LAST_CODE, 0);
        return;
    }
    if (Pool_of_kind(kind) == 0) {
        Stat_add(Stat::task, t, TASK_OUTSTANDING, 1);
        Stat_add(Stat::task, t, TASK_RECEIVED, 1);
        Stat_set(Stat::task, t, TASK_LAST_SRC, Msg_src(msg));
        Stat_set(Stat::task, t, TASK_LAST_CODE, Msg_code(msg));
    }
    if (ok_to_access_db && Msg_rc(msg) == MSG_RC_NO_RECEIVER) {
        const int32_t prev = Param_getval(erro_no_receiver, t + 1);
        const int32_t count = int32_t((uint32_t(prev) + 1u) % 1000u);
        Param_putval(int32_t(Msg_src(msg)) * 1000 + count, erro_no_receiver, t + 1);
    }
    if (task_id == 202) return;  // the keyboard task is never traced
    Write_trace_entry(msg, task_id);
}

void Count_timer_message(const task_msg*, int task_id)
{
    if (!Is_task_id(task_id) || !Stats_on()) return;
    const int t = task_id - TASK_ID_FIRST;
    Stat_add(Stat::timer, t, TIMER_OUTSTANDING, 1);
    Stat_add(Stat::timer, t, TIMER_POSTED, 1);
}

void Count_passed_message(int task_id)
{
    // The buffer counts as released by this task and taken afresh by the next one.
    ++dbg_buff_ajbfre_new_ok;
    ++dbg_buff_get_buffer_ok;
    if (!Stats_on()) return;
    Stat_add(Stat::pool, 0, POOL_TAKEN, 1);
    Stat_add(Stat::pool, 0, POOL_RELEASED, 1);
    if (!Is_task_id(task_id)) return;
    const int t = task_id - TASK_ID_FIRST;
    Stat_lower(Stat::task, t, TASK_OUTSTANDING);
    Stat_add(Stat::task, t, TASK_RELEASED, 1);
}

void Mark_task_running(int task_id)
{
    if (!Is_task_id(task_id) || !Stats_on()) return;
    const int t = task_id - TASK_ID_FIRST;
    const platform::Local_time now = platform::Get_local_time();
    Stat_add(Stat::exec, t, EXEC_RUNS, 1);
    Stat_set(Stat::exec, t, EXEC_STAMP,
             now.day * 1000000 + now.hour * 10000 + now.minute * 100 + now.second);
}

void Init_buffer_statistics()
{
    std::memset(&boot_stats, 0, sizeof boot_stats);
    for (int t = 0; t < STAT_TASKS; ++t) {
        boot_stats.task[t][TASK_LAST_SRC] = -1;
        boot_stats.task[t][TASK_LAST_CODE] = -1;
        boot_stats.exec[t][EXEC_STAMP] = -1;
    }
}

void Accumulate_buffer_statistics()
{
    if (!Stats_on()) return;
    auto add = [](uint16_t pnum, int i, int j, int32_t d) {
        Param_putval(Wrap_add(Param_getval(pnum, i + 1, j + 1), d), pnum, i + 1, j + 1);
    };
    auto copy_known = [](uint16_t pnum, int i, int j, int32_t v) {
        if (v != -1) Param_putval(v, pnum, i + 1, j + 1);
    };
    for (int p = 0; p < POOL_COUNT; ++p)
        for (int f = 0; f < POOL_FIELDS; ++f) add(info_pool_buffers, p, f, boot_stats.pool[p][f]);
    for (int t = 0; t < STAT_TASKS; ++t) {
        const int32_t* task = boot_stats.task[t];
        const int32_t* timer = boot_stats.timer[t];
        const int32_t* exec = boot_stats.exec[t];
        Param_putval(task[TASK_OUTSTANDING], info_task_task_buffers, t + 1, TASK_OUTSTANDING + 1);
        Param_putval(timer[TIMER_OUTSTANDING], info_task_timer_buffers, t + 1, TIMER_OUTSTANDING + 1);
        add(info_task_task_buffers, t, TASK_RECEIVED, task[TASK_RECEIVED]);
        add(info_task_task_buffers, t, TASK_RELEASED, task[TASK_RELEASED]);
        add(info_task_timer_buffers, t, TIMER_POSTED, timer[TIMER_POSTED]);
        add(info_task_timer_buffers, t, TIMER_RELEASED, timer[TIMER_RELEASED]);
        copy_known(info_task_task_buffers, t, TASK_LAST_SRC, task[TASK_LAST_SRC]);
        copy_known(info_task_task_buffers, t, TASK_LAST_CODE, task[TASK_LAST_CODE]);
        copy_known(info_task_execute_time, t, EXEC_STAMP, exec[EXEC_STAMP]);
        add(info_task_execute_time, t, EXEC_RUNS, exec[EXEC_RUNS]);
    }
}

int Post_to_mmi(uint8_t key)
{
    task_msg* msg = nullptr;
    if (!Get_buffer(POOL_KEYS, &msg)) return 0;
    Msg_set_kind(msg, MSG_KIND_KEY);
    Msg_set_key(msg, key);
    return ajsend(mmiid, 2, &msg);
}

namespace {

bool Ring_sound(const msg_ring* r)
{
    if (!r || r->kind != 4 || r->capacity < 1 || r->capacity > 500 || !r->elements) return false;
    if ((r->head < 0) != (r->tail < 0)) return false;
    return r->head >= -1 && r->head < r->capacity && r->tail >= -1 && r->tail < r->capacity;
}

bool Ring_full(const msg_ring* r)
{
    if (r->head < 0) return false;
    return r->head == r->tail + 1 || (r->head == 0 && r->tail >= r->capacity - 1);
}

}  // namespace

int Ring_init(msg_ring* ring, int32_t kind, int32_t capacity)
{
    if (!ring) return -1;
    ring->kind = kind;
    ring->capacity = capacity;
    ring->tail = -1;
    ring->head = -1;
    // A wrong kind or capacity is stored all the same: every later call then refuses the ring.
    return Ring_sound(ring) ? 0 : -1;
}

int Ring_get(msg_ring* ring, void** out)
{
    if (!Ring_sound(ring) || !out || ring->head < 0) return -1;
    *out = ring->elements[ring->head];
    if (ring->head == ring->tail) {
        ring->head = -1;
        ring->tail = -1;
    } else {
        ring->head = ring->head + 1 >= ring->capacity ? 0 : ring->head + 1;
    }
    return 0;
}

int Ring_put(msg_ring* ring, void* element)
{
    if (!Ring_sound(ring) || Ring_full(ring)) return -1;
    if (ring->head < 0) {
        ring->head = 0;
        ring->tail = 0;
    } else {
        ring->tail = ring->tail + 1 >= ring->capacity ? 0 : ring->tail + 1;
    }
    ring->elements[ring->tail] = element;
    return 0;
}

int Ring_put_front(msg_ring* ring, void* element)
{
    if (!Ring_sound(ring) || Ring_full(ring)) return -1;
    if (ring->head < 0) {
        ring->head = 0;
        ring->tail = 0;
    } else {
        ring->head = ring->head == 0 ? ring->capacity - 1 : ring->head - 1;
    }
    ring->elements[ring->head] = element;
    return 0;
}

void Disable_interrupts()
{
    Platform_disable_interrupts();
    ++disabled_interrupt_level;
}

void Enable_interrupts()
{
    if (disabled_interrupt_level <= 0) {
        PcPrintf("ERROR: Enable_interrupts() without Disable_interrupts()\n");
        disabled_interrupt_level = 0;
        return;
    }
    if (--disabled_interrupt_level == 0) Platform_enable_interrupts();
}

namespace {

constexpr int PAUSE_AFTER_TICKS = 20;

// Only the key 5 ends the pause; no key reaches the screen under the box.
uint8_t Pause_key(uint8_t key)
{
    if (key == '5') start_ui.close_pause_box();
    return 0;
}

}  // namespace

void Show_pause_box(int flag)
{
    if (flag == 0) return;
    while (start_ui.start_phase() < 1) Task_delay(0, 0, 1, 0);
    start_ui.open_pause_box(Pause_key, "Paused - Press key 5 to continue\n\n");
    while (start_ui.box_open()) Task_delay(0, 0, 1, 0);
    Task_delay(0, 0, PAUSE_AFTER_TICKS, 0);
}
