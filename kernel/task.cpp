// The task table and the scheduler.
//
// The pending queue is a fixed array kept sorted by (priority, order, arrival); insertion
// shifts the entries behind it. The task stack is a fixed array with the running task at
// entry 0 and the master task MAST at the bottom. Run_pending_task pushes one entry, calls
// the task's entry function and pops it again, keeping the run and wait times on the loop's
// millisecond tick by unsigned differences, so the tick's wrap costs nothing.
//
// A message whose task is already on the stack is never run over that task's own state: it
// is skipped (logged once) and runs once the task has left the stack.
#include "kernel/task.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/params.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/timer.h"
#include "platform/loop.h"

int32_t dbintid = 200, mmiid = 201, keypid = 202, lightid = 203, hvacid = 204, refriid = 205,
        histid = 206, rtcid = 207, sysmnid = 208, alarmid = 209, pchanid = 210, marvlid = 211,
        modemid = 212, iohanid = 213, offldid = 214, boolid = 215, dlimid = 216, test_id = 217,
        etherid = 218, eth485hid = 219, ethsigid = 220, vdhostid = 221, vdsourceid = 222,
        vdctrlsigid = 223, kntskid = 224, dhcptskid0 = 225, etherrec1 = 226, etherrec2 = 227,
        etherrec3 = 228, etherrec4 = 229, etherrec5 = 230, smgt_send_tskid = 231,
        smgt_rcv_tskid = 232, modbus_mgr_task_id = 233, modbus_task_id = 234, ftpCliID = 235,
        rfmgtid = 236;

task_rec task_table[TASK_TABLE_SIZE];
int task_queue_len = 0;
int task_stack_len = 0;
uint32_t next_queue_id = 1;
queue_entry task_queue[TASK_QUEUE_SIZE];
queue_entry task_stack[TASK_STACK_SIZE];

namespace {

struct task_row {
    const char* name;
    int32_t* id_word;
    int32_t id;
    bool has_entry;  // whether the task has an entry function in this edition
    uint8_t gateway;
    uint8_t priority;
    uint8_t order;
};

// Rows 1-35 are the tasks with ids 200-234; rows 36-40 stay empty (all zero).
const task_row initial_rows[36] = {
    {"MAST", nullptr, 0, false, 0, 99, 99},
    {"DBIF", &dbintid, 200, true, 1, 6, 6},
    {"MMIT", &mmiid, 201, true, 1, 3, 5},
    {"KEYB", &keypid, 202, false, 0, 2, 2},
    {"LITE", &lightid, 203, true, 0, 7, 9},
    {"HVAC", &hvacid, 204, true, 0, 7, 10},
    {"REFR", &refriid, 205, true, 0, 7, 11},
    {"HIST", &histid, 206, true, 0, 8, 13},
    {"RTIM", &rtcid, 207, true, 1, 3, 4},
    {"SMON", &sysmnid, 208, true, 1, 7, 8},
    {"ALRM", &alarmid, 209, true, 0, 8, 12},
    {"R232", &pchanid, 210, true, 1, 10, 15},
    {"R485", &marvlid, 211, true, 0, 11, 19},
    {"MODM", &modemid, 212, true, 1, 12, 20},
    {"IOID", &iohanid, 213, true, 0, 2, 2},
    {"OFFL", &offldid, 214, true, 0, 6, 7},
    {"BOOL", &boolid, 215, true, 0, 15, 21},
    {"DEML", &dlimid, 216, false, 0, 9, 14},
    {"TEST", &test_id, 217, true, 0, 18, 22},
    {"ETHR", &etherid, 218, true, 1, 19, 23},
    {"ETHL", &eth485hid, 219, true, 0, 4, 5},
    {"EMUL", &ethsigid, 220, true, 0, 12, 14},
    {"VDIH", &vdhostid, 221, true, 0, 10, 16},
    {"VDIS", &vdsourceid, 222, true, 0, 10, 17},
    {"VDCS", &vdctrlsigid, 223, true, 0, 10, 18},
    {"KNET", &kntskid, 224, false, 0, 1, 1},
    {"DHC0", &dhcptskid0, 225, false, 0, 22, 29},
    {"ETR1", &etherrec1, 226, true, 0, 21, 24},
    {"ETR2", &etherrec2, 227, true, 0, 21, 25},
    {"ETR3", &etherrec3, 228, true, 0, 21, 26},
    {"ETR4", &etherrec4, 229, true, 0, 21, 27},
    {"ETR5", &etherrec5, 230, true, 0, 21, 28},
    {"SMGH", &smgt_send_tskid, 231, true, 1, 25, 32},
    {"SMGR", &smgt_rcv_tskid, 232, true, 0, 25, 32},
    {"MBMG", &modbus_mgr_task_id, 233, true, 1, 25, 32},
    {"MBUS", &modbus_task_id, 234, true, 0, 25, 32},
};

constexpr int MAST_PRIORITY = 99;
constexpr int TASK_INDEX_OFFSET = 199;  // task index = task id - 199

int Id_of_index(int index) { return index + TASK_INDEX_OFFSET; }

bool On_stack(int task_index)
{
    for (int i = 0; i < task_stack_len; ++i)
        if (task_stack[i].task_index == task_index) return true;
    return false;
}

void Count_trashed_message()
{
    if (!ok_to_access_db) return;
    Param_putval(int32_t(uint32_t(Param_getval(info_msg_trashed_by_router)) + 1u),
              info_msg_trashed_by_router);
}

// Logged once per message, however often the scheduler passes over it.
void Note_held(queue_entry& e)
{
    if (e.held) return;
    e.held = 1;
    PcPrintf("ERROR: message %u to task %.4s held in the queue (task is already running)\n",
             e.sequence, task_table[e.task_index].name);
}

void Empty_queue_and_stack()
{
    // Whatever is still queued is freed without counting: the kernel is starting afresh.
    for (int i = 0; i < task_queue_len; ++i) Free_message_buffer(task_queue[i].msg);
    std::memset(task_queue, 0, sizeof task_queue);
    std::memset(task_stack, 0, sizeof task_stack);
    task_queue_len = 0;
    task_stack_len = 0;
    next_queue_id = 1;
}

void Remove_queue_entry(int i)
{
    for (int k = i; k + 1 < task_queue_len; ++k) task_queue[k] = task_queue[k + 1];
    --task_queue_len;
    task_queue[task_queue_len] = queue_entry{};
}

}  // namespace

bool Set_task_entry(int task_id, task_entry_fn entry)
{
    const int index = task_id - TASK_INDEX_OFFSET;
    if (index < 1 || index > 35 || !initial_rows[index].has_entry) return false;
    task_table[index].entry = entry;
    return true;
}

void Reset_task_table()
{
    std::memset(task_table, 0, sizeof task_table);
    for (int i = 0; i < 36; ++i) {
        const task_row& row = initial_rows[i];
        std::memcpy(task_table[i].name, row.name, 4);
        task_table[i].id_word = row.id_word;
        task_table[i].gateway = row.gateway;
        task_table[i].priority = row.priority;
        task_table[i].order = row.order;
        if (row.id_word) *row.id_word = row.id;
    }
    ftpCliID = 235;
    rfmgtid = 236;
    Empty_queue_and_stack();
}

namespace {

// The table is ready before anything can send, as the firmware's static table would be.
struct Table_at_start {
    Table_at_start() { Reset_task_table(); }
} table_at_start;

}  // namespace

void Kernel_start()
{
    Empty_queue_and_stack();
    task_stack_len = 1;
    task_stack[0] = queue_entry{nullptr, platform::Tick_count(), 0, 0, 0};
    if (!Is_gateway_mode()) MoveMouseToLcd();
    task_msg* msg = nullptr;
    if (!Get_buffer(0, &msg)) return;
    Msg_set_kind(msg, MSG_KIND_START);
    Trace_task_message(msg, sysmnid);
    // SMON is more urgent than MAST: the whole start-up runs nested inside this send.
    ajsend(sysmnid, 0, &msg);
}

uint32_t Queue_task(uint8_t task_index, task_msg* msg)
{
    if (task_index < 1 || task_index >= TASK_TABLE_SIZE) {
        PcPrintf("ERROR: Queue_task(%d) ignored (invalid task index)\n", task_index);
        Count_trashed_message();
        Release_buffer(msg, Id_of_index(task_index));
        return 0;
    }
    if (task_queue_len >= TASK_QUEUE_SIZE) {
        PcPrintf("ERROR: Queue_task(%d) ignored (task queue is full)\n", task_index);
        Count_trashed_message();
        Release_buffer(msg, Id_of_index(task_index));
        return 0;
    }
    const uint8_t p = task_table[task_index].priority;
    const uint8_t o = task_table[task_index].order;
    int at = 0;
    for (; at < task_queue_len; ++at) {
        const task_rec& r = task_table[task_queue[at].task_index];
        if (r.priority > p || (r.priority == p && r.order > o)) break;
    }
    for (int k = task_queue_len; k > at; --k) task_queue[k] = task_queue[k - 1];
    ++task_queue_len;
    const uint32_t sequence = next_queue_id++;
    task_queue[at] = queue_entry{msg, platform::Tick_count(), sequence, task_index, 0};
    return sequence;
}

uint32_t Run_pending_task()
{
    if (task_queue_len <= 0) {
        PcPrintf("ERROR: Run_pending_task() ignored (no task pending)\n");
        return 0;
    }
    if (task_stack_len < 1) {
        PcPrintf("ERROR: Run_pending_task() ignored (no MASTER TASK)\n");
        return 0;
    }
    if (task_stack_len >= TASK_STACK_SIZE) {
        PcPrintf("ERROR: Run_pending_task() ignored (task stack is full)\n");
        return 0;
    }
    int pick = 0;
    for (; pick < task_queue_len; ++pick) {
        if (!On_stack(task_queue[pick].task_index)) break;
        Note_held(task_queue[pick]);
    }
    if (pick == task_queue_len) return 0;

    for (int k = task_stack_len; k > 0; --k) task_stack[k] = task_stack[k - 1];
    ++task_stack_len;
    task_stack[0] = task_queue[pick];
    Remove_queue_entry(pick);

    uint32_t now = platform::Tick_count();
    queue_entry& interrupted = task_stack[1];
    task_table[interrupted.task_index].run_ms += now - interrupted.stamp;
    interrupted.stamp = now;
    task_table[task_stack[0].task_index].wait_ms += now - task_stack[0].stamp;
    task_stack[0].stamp = now;

    const uint32_t sequence = task_stack[0].sequence;
    const int index = task_stack[0].task_index;
    task_msg* msg = task_stack[0].msg;
    if (task_table[index].entry) task_table[index].entry(msg);
    else Release_buffer(msg, Id_of_index(index));  // its entry was removed while it waited

    if (task_stack_len < 2 || task_stack[0].sequence != sequence) {
        PcPrintf("ERROR: task stack corrupted, exiting Run_pending_task()\n");
        return 0;
    }
    now = platform::Tick_count();
    task_table[task_stack[0].task_index].run_ms += now - task_stack[0].stamp;
    task_table[task_stack[1].task_index].wait_ms += now - task_stack[1].stamp;
    task_stack[1].stamp = now;

    for (int k = 0; k + 1 < task_stack_len; ++k) task_stack[k] = task_stack[k + 1];
    --task_stack_len;
    task_stack[task_stack_len] = queue_entry{};
    return sequence;
}

void Run_queued_tasks()
{
    while (task_stack_len == 1 && task_queue_len > 0) {
        if (Run_pending_task() == 0) return;
    }
}

namespace {

// The checks both send calls make before queueing: an empty message or an invalid id is
// logged under the caller's name and refused (-1); a task absent in this mode or edition gets
// its message released silently (0). Otherwise the task's index and true.
bool Accept_send(const char* call, int task_id, task_msg** msg, int* index, int* result)
{
    if (!msg || !*msg) {
        PcPrintf("ERROR: %s(%d) ignored (no message)\n", call, task_id);
        *result = -1;
        return false;
    }
    if (task_id < TASK_ID_FIRST || task_id > TASK_ID_LAST) {
        PcPrintf("ERROR: %s(%d) ignored (invalid task id)\n", call, task_id);
        Count_trashed_message();
        Release_buffer(*msg, task_id);
        *result = -1;
        return false;
    }
    *index = task_id - TASK_INDEX_OFFSET;
    const task_rec& rec = task_table[*index];
    if ((Is_gateway_mode() && !rec.gateway) || !rec.entry) {
        Release_buffer(*msg, task_id);
        *result = 0;
        return false;
    }
    return true;
}

}  // namespace

int ajsend(int task_id, int, task_msg** msg)
{
    int index = 0, result = 0;
    if (!Accept_send("ajsend", task_id, msg, &index, &result)) return result;
    const int noted = task_stack_len > 0 ? task_table[task_stack[0].task_index].priority
                                         : MAST_PRIORITY;
    if (Queue_task(uint8_t(index), *msg) == 0) return -73;
    while (task_queue_len > 0 && task_table[task_queue[0].task_index].priority < noted) {
        // A more urgent task that is already running further down the stack gets the message
        // when it has returned, not over itself now.
        if (On_stack(task_queue[0].task_index)) {
            Note_held(task_queue[0]);
            break;
        }
        if (Run_pending_task() == 0) return -15;
    }
    return 0;
}

int ajsenw(int task_id, int, task_msg** msg)
{
    int index = 0, result = 0;
    if (!Accept_send("ajsenw", task_id, msg, &index, &result)) return result;
    if (On_stack(index)) {
        PcPrintf("ERROR: ajsenw(%d) ignored (task is already running)\n", task_id);
        Count_trashed_message();
        Release_buffer(*msg, task_id);
        return -1;
    }
    const uint32_t sequence = Queue_task(uint8_t(index), *msg);
    if (sequence == 0) return -73;
    for (;;) {
        // A task run from here may itself have sent the message on its way (a nested ajsend
        // runs it), so the wait ends as soon as it has left the queue.
        bool queued = false;
        for (int i = 0; i < task_queue_len && !queued; ++i)
            queued = task_queue[i].sequence == sequence;
        if (!queued) return 0;
        const uint32_t ran = Run_pending_task();
        if (ran == sequence) return 0;
        if (ran == 0) return -15;
    }
}

int Task_delay(int, int, int ticks, int)
{
    // Longer than half the tick's range would read as a deadline in the past.
    constexpr int max_ticks = 0x7FFFFFFF / 100;
    if (ticks < 0) ticks = 0;
    if (ticks > max_ticks) ticks = max_ticks;
    // The loop serves events until the deadline (jumping there in virtual time) instead of
    // spinning on the tick; what they send runs nested only when more urgent than this task.
    platform::Pump_until(platform::Tick_count() + uint32_t(ticks) * 100u);
    return 4;
}

void Describe_task_message(char* out, int task_index, const task_msg* msg)
{
    char text[64];
    if (task_index == 0) {
        std::snprintf(text, sizeof text, "MASTER_TASK");
    } else if (task_index >= TASK_TABLE_SIZE || task_index < 0) {
        std::snprintf(text, sizeof text, "**BAD_TASK**");
    } else if (!msg) {
        std::snprintf(text, sizeof text, "*BAD_MSG_PTR*");
    } else {
        switch (Msg_kind(msg)) {
        case MSG_KIND_DATA:
            std::snprintf(text, sizeof text, "TSK%05d,L%03d", Msg_code(msg), Msg_len(msg));
            break;
        case MSG_KIND_ALARM:
            std::snprintf(text, sizeof text, "ALM%05d,L%03d", Msg_code(msg), Msg_len(msg));
            break;
        case MSG_KIND_TIMER: {
            const uint32_t id = Msg_timer_id(msg);
            const timer_slot* slot =
                id <= uint32_t(TIMER_SLOT_COUNT) ? Get_timer_slot(int(id)) : nullptr;
            const double period = slot ? slot->period * 0.1 : 0.0;
            std::snprintf(text, sizeof text, "TMR%02u(%0.1f)", id, period);
            break;
        }
        case MSG_KIND_KEY: {
            const uint8_t key = uint8_t(Msg_key(msg) & 0xFF);
            const char shown = key < 32 || key > 127 ? '.' : char(key);
            std::snprintf(text, sizeof text, "KEYBOARD(%c)", shown);
            break;
        }
        case MSG_KIND_START:
            std::snprintf(text, sizeof text, "INITIALIZE");
            break;
        default:
            std::snprintf(text, sizeof text, "?????????????");
            break;
        }
    }
    // Wide fields (a long payload length, a large timer id) never push past 13 characters.
    std::snprintf(out, 14, "%.13s", text);
}

namespace {

// Appends one line when it fits whole; false when it does not.
bool Append_line(char* text, int size, int* len, const char* line)
{
    const int n = int(std::strlen(line));
    if (*len + n + 1 > size) return false;
    std::memcpy(text + *len, line, size_t(n) + 1);
    *len += n;
    return true;
}

bool Append_entry_line(char* text, int size, int* len, char mark, int position,
                       const queue_entry& e, uint32_t now)
{
    char description[14];
    Describe_task_message(description, e.task_index, e.msg);
    char line[96];
    std::snprintf(line, sizeof line, "%c%03d: %-4.4s%9u%7.3f %-13.13s\n", mark, position,
                  task_table[e.task_index].name, e.sequence, (now - e.stamp) * 0.001, description);
    return Append_line(text, size, len, line);
}

}  // namespace

int List_task_stack(char* text, int text_size, int first_stack_line, int first_queue_line,
                    int max_lines)
{
    if (!text || text_size < 1) return 0;
    text[0] = '\0';
    int len = 0;
    int lines = 0;
    const uint32_t now = platform::Tick_count();
    for (int i = first_stack_line < 1 ? 0 : first_stack_line - 1;
         i < task_stack_len && lines < max_lines; ++i, ++lines)
        if (!Append_entry_line(text, text_size, &len, 'S', i + 1, task_stack[i], now)) return len;
    for (int i = first_queue_line < 1 ? 0 : first_queue_line - 1;
         i < task_queue_len && lines < max_lines; ++i, ++lines)
        if (!Append_entry_line(text, text_size, &len, 'Q', i + 1, task_queue[i], now)) return len;
    return len;
}

void List_task_stack(char* text, int first_stack_line, int first_queue_line, int max_lines)
{
    constexpr int most = TASK_STACK_SIZE + TASK_QUEUE_SIZE;
    const int lines = max_lines < 0 ? 0 : (max_lines > most ? most : max_lines);
    List_task_stack(text, lines * TASK_LIST_LINE_MAX + 1, first_stack_line, first_queue_line,
                    lines);
}

int List_task_statistics(char* text, int text_size, int first_task, int max_lines)
{
    if (!text || text_size < 1) return 0;
    text[0] = '\0';
    int len = 0;
    int lines = 0;
    // Numbered from 1: line 01 is MAST, line 41 the last record.
    for (int i = first_task < 1 ? 0 : first_task - 1; i < TASK_TABLE_SIZE && lines < max_lines;
         ++i, ++lines) {
        char running = ' ';
        for (int s = 0; s < task_stack_len; ++s) {
            if (task_stack[s].task_index == i) {
                running = s == 0 ? 'E' : 'S';
                break;
            }
        }
        char queued = ' ';
        for (int q = 0; q < task_queue_len; ++q) {
            if (task_queue[q].task_index == i) {
                queued = 'Q';
                break;
            }
        }
        const task_rec& r = task_table[i];
        char line[96];
        std::snprintf(line, sizeof line, "%c%c%02d: %-4.4s%11.3f%9.3f %-3.3s %2d %2d\n", running,
                      queued, i + 1, r.name, r.run_ms * 0.001, r.wait_ms * 0.001,
                      r.gateway ? "Yes" : "No", r.priority, r.order);
        if (!Append_line(text, text_size, &len, line)) return len;
    }
    return len;
}

void List_task_statistics(char* text, int first_task, int max_lines)
{
    const int lines =
        max_lines < 0 ? 0 : (max_lines > TASK_TABLE_SIZE ? TASK_TABLE_SIZE : max_lines);
    List_task_statistics(text, lines * TASK_LIST_LINE_MAX + 1, first_task, lines);
}

int Task_stat_index(int task_id)
{
    for (int i = 0; i < TASK_TABLE_SIZE; ++i)
        if (task_table[i].id_word && *task_table[i].id_word == task_id) return i - 1;
    return 40;
}

int Alloc_block(uint32_t size, void** out, uint32_t* out_size)
{
    void* block = out ? std::malloc(size ? size : 1) : nullptr;
    if (out) *out = block;
    if (out_size) *out_size = block ? size : 0;
    return block ? 0 : 8;
}

int Free_block(void* block)
{
    std::free(block);
    return 0;
}

int Resource_reserve(int, int, int) { return 0; }
int Resource_release(int) { return 0; }
void Kernel_noop() {}
