// The refrigeration task REFR: started and stopped by start messages, it runs one control cycle
// a second over the configured racks, suction groups, compressors, circuits and condensers.
//
// Start states (init_message_count): 0 never started, 1 initialised (timer created, outputs
// off), 2 running, 3 stopped. A start message moves 0 to 1, 1 to 2 (set-up, timer started),
// 2 to 3 (timer stopped, outputs kept) and 3 to 2 (outputs off, set-up, timer started).
#pragma once

#include <cstdint>

struct task_msg;

extern uint8_t init_message_count;
inline constexpr uint8_t REFR_RUNNING = 2;  // init_message_count of a running task
extern int32_t refrigeration_timer;

// Installs Refr_task as the entry of REFR and returns the task to state 0 (a timer it created
// is deleted). The firmware start calls it before the kernel starts.
void Refr_install();

// The task entry: kind 7 the start state machine, kind 2 one cycle (when racks are configured)
// and the timer re-armed for one second; other kinds are ignored. Releases the buffer.
void Refr_task(task_msg* msg);
// The timer callback: sends REFR its tick, or retries after one tick when no buffer is free.
void Refr_timer_callback(int timer_id);
// One control cycle.
void Refr_cycle();
// Switches off the refrigeration relays that are not held by an operator override and clears
// the circuits' key states.
void Refr_outputs_off();
// Returns the control state of every configured element to its start and starts the timer.
void Refr_setup();

// The site dew point of the last cycle, degrees F (0 when none is available).
float Refr_site_dewpoint();
// Read-only view of the cycle's own state, for listings and tests.
struct refr_cycle_view {
    float dewpoint;            // the site dew point of the last cycle, degrees F
    int32_t repeat_seconds;    // since the dew-point record last changed
    uint32_t broadcasts;       // dew-point broadcasts to the case controllers since the reset
};
refr_cycle_view Refr_cycle_state();
// Loads the refrigeration, circuit and condenser pass countdowns with their intervals.
void Refr_load_pass_intervals();
// Forgets the cycle's own state: the dew point, the broadcast repeat count, the last 20-minute
// mark and which faults were logged.
void Refr_cycle_reset();

// The console's STARTR and STOPR: send the task the start messages that bring it to running
// (two from state 0, one from 1 or 3) or to stopped (two from state 1, one from 2); nothing in
// the other states. False when a message could not be sent.
bool Refr_console_start();
bool Refr_console_stop();
