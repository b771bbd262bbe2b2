// The start-up and supervision task SMON.
//
// Kernel_start sends SMON its first start message; SMON is more urgent than the master task,
// so the whole firmware start-up runs nested inside that call: the tasks are started in a
// fixed order around the database start-up (synchronously, so each has finished its start
// handling before the next one starts), the start-up status line is shown, and the one-second
// supervision timer is created. Afterwards each tick runs the daylight-saving check every
// fifth second, and SMON answers the requests that switch the control tasks on (860) and the
// network rescan request (861).
#pragma once

#include <cstdint>

#include "kernel/date_rec.h"

struct task_msg;

// 1 while the controller start-up sequence runs (the screen painter reads it).
extern uint8_t system_bootup;
// 1 once the database has been initialised during start-up.
extern int32_t is_database;
// 1 once the start-up has reached the supervision (the device build strokes a watchdog).
extern uint8_t sysmon_stroking_wdog;

// Installs Smon_task as the entry of SMON and returns the task to its initial state (no timer,
// flags cleared, the user interface's first start still to come). The program entry calls it
// before Kernel_start.
void Smon_install();

// The task entry: kind 7 runs the start-up of the operating mode, kind 2 the supervision
// tick, kind 0 the codes 860 and 861; releases or passes on every buffer.
void Smon_task(task_msg* msg);

// Sends a start message (kind 7, payload byte 0 this_unit_addr) to the task whose id word
// holds task_word; task_id names it in the message trace. The first start of MMIT is sent
// asynchronously; its later starts wait first until the user interface has finished its
// first start. ETHL, ETHR, SMGH and the tasks 235 and 236 are sent asynchronously, every other
// task synchronously. Returns the send result (0, or a negative kernel code), or 0 when no
// buffer was free (the task is then not started).
int Start_task(int32_t task_word, int task_id);

// 1 when the host link runs over Ethernet (parameter ethe_rs485_or_eth485 non-zero), else 0.
int Host_link_is_ethernet();

// True once SMON has handled its start message.
bool Smon_started();

// Asks the next supervision tick to start R232 and R485 again.
void Request_serial_restart();

// The daylight-saving check of the supervision tick: when the configured spring-forward or
// fall-back moment is now (to the minute), sends RTIM the new clock (an hour on, or an hour
// back with 100 added to the hour to mark the fall-back). Does nothing while daylight-saving
// time is disabled.
void Smon_dst_check();

// Sends RTIM of this controller a clock record built from r (normalised, an hour on while
// daylight-saving time is enabled and active), sequence 0. An invalid record is refused with
// an error line. Returns 1 when sent, 0 when refused.
int Send_clock_to_rtim(const date_rec* r);

// Read-only view of the task's state, for listings and tests.
struct smon_view {
    uint8_t started;
    uint8_t control_tasks_started;  // set by 860, cleared by 861
    uint8_t serial_restart;
    uint8_t mmi_first_start;        // 1 until the first start of MMIT was sent
    uint8_t tick_count;
    uint8_t first_check;
    int timer_id;                   // 0 while no timer is created
};
smon_view Smon_state();
