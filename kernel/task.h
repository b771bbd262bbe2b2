// The task table and the scheduler: the emulated real-time kernel on the one loop thread.
//
// A task is a run-to-completion handler of one message. The pending queue is ordered by
// (priority, order, arrival); the task stack records which task runs nested inside which,
// with the master task (the shell's loop) at its bottom. ajsend runs more urgent tasks at
// once, nested inside the sender; everything else waits for the master loop.
//
// A task never runs over itself: a message for a task that is already on the stack (reached
// through a synchronous send or a delay's nested handler) stays queued, logged once, until
// that task has left the stack.
#pragma once

#include <cstdint>

struct task_msg;

using task_entry_fn = void (*)(task_msg* msg);

struct task_rec {
    uint32_t run_ms;       // accumulated while the task is the running task
    uint32_t wait_ms;      // accumulated while queued or interrupted
    task_entry_fn entry;   // empty: no entry in this edition
    char name[4];          // not terminated
    int32_t* id_word;      // empty for MAST
    uint8_t gateway;       // 1: also runs in gateway mode
    uint8_t priority;      // lower is more urgent
    uint8_t order;         // tie-break among equal priorities, lower first
};

struct queue_entry {
    task_msg* msg;
    uint32_t stamp;     // millisecond tick when queued; re-stamped while on the stack
    uint32_t sequence;  // next_queue_id when queued
    uint8_t task_index; // 0..40
    uint8_t held;       // 1 once logged as held back because its task was on the stack
};

inline constexpr int TASK_TABLE_SIZE = 41;
inline constexpr int TASK_QUEUE_SIZE = 255;
inline constexpr int TASK_STACK_SIZE = 41;
inline constexpr int TASK_ID_FIRST = 200;
inline constexpr int TASK_ID_LAST = 236;

extern task_rec task_table[TASK_TABLE_SIZE];
extern int task_queue_len;
extern int task_stack_len;
extern uint32_t next_queue_id;
extern queue_entry task_queue[TASK_QUEUE_SIZE];
extern queue_entry task_stack[TASK_STACK_SIZE];

// Task id words: code always sends through these, never through a literal id.
extern int32_t dbintid, mmiid, keypid, lightid, hvacid, refriid, histid, rtcid, sysmnid, alarmid,
    pchanid, marvlid, modemid, iohanid, offldid, boolid, dlimid, test_id, etherid, eth485hid,
    ethsigid, vdhostid, vdsourceid, vdctrlsigid, kntskid, dhcptskid0, etherrec1, etherrec2,
    etherrec3, etherrec4, etherrec5, smgt_send_tskid, smgt_rcv_tskid, modbus_mgr_task_id,
    modbus_task_id, ftpCliID, rfmgtid;

// Installs the entry function of a task (the subsystems that own tasks call this when they
// start up, and tests install their own). Returns false for an id without a record and for
// the tasks that have no entry in this edition (KEYB, DEML, KNET, DHC0).
bool Set_task_entry(int task_id, task_entry_fn entry);
// Restores the table to its initial state (entries, times, id words) and empties the queue
// (freeing the queued buffers) and the stack - for tests and restarts.
void Reset_task_table();

void Kernel_start();
uint32_t Queue_task(uint8_t task_index, task_msg* msg);
// Runs the first queued entry whose task is not on the stack; 0 when it ran nothing (empty
// queue, stack missing or full, or every queued task already on the stack).
uint32_t Run_pending_task();
// The master loop's step after each event: while only the master task is on the stack, runs
// queued entries until the queue is empty or nothing more can run. Inside a task (a delay's
// pump) it does nothing: there only tasks more urgent than the running one run, nested in
// their sends. Never loops on entries that cannot run.
void Run_queued_tasks();
int ajsend(int task_id, int priority, task_msg** msg);
int ajsenw(int task_id, int priority, task_msg** msg);
int Task_delay(int a, int b, int ticks, int d);

// Listings for the diagnostic screens. Every line is shorter than TASK_LIST_LINE_MAX; the
// unsized forms need room for max_lines x TASK_LIST_LINE_MAX + 1 characters, the sized forms
// stop before a line that would not fit and return the length written.
inline constexpr int TASK_LIST_LINE_MAX = 48;
void List_task_stack(char* text, int first_stack_line, int first_queue_line, int max_lines);
int List_task_stack(char* text, int text_size, int first_stack_line, int first_queue_line,
                    int max_lines);
void List_task_statistics(char* text, int first_task, int max_lines);
int List_task_statistics(char* text, int text_size, int first_task, int max_lines);
// Writes a 13-character description and a terminator (out holds at least 14 characters).
void Describe_task_message(char* out, int task_index, const task_msg* msg);
int Task_stat_index(int task_id);

int Alloc_block(uint32_t size, void** out, uint32_t* out_size);
int Free_block(void* block);
int Resource_reserve(int resource, int wait, int priority);
int Resource_release(int resource);
void Kernel_noop();
