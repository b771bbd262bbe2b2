// The clock task RTIM: the system's view of time.
//
// Once a second it reads the wall clock and publishes the date and time as the syst_current_*
// parameters, keeps the running seconds syst_current_on_sec (steady across clock changes; a
// jump of the clock shifts the stored last-change timestamps instead), computes the day type
// syst_current_bit_day, and runs its periodic jobs in running seconds: the runtime statistics
// every minute and, in controller mode, the clock broadcast to the partner gateways and the two
// alternating time broadcasts to the field network. It handles function code 790, which sets
// the clock (from this unit, the controller network or a connected gateway only).
#pragma once

#include <cstdint>

#include "kernel/date_rec.h"

struct task_msg;

// Bytes of a clock message: the date_rec and 4 bytes that carry nothing.
inline constexpr int CLOCK_MSG_SIZE = 12;
// An hour of this much or more in a clock message marks the time after a fall-back.
inline constexpr int CLOCK_FALLBACK_MARK = 100;
// Deadline of a job that is not scheduled.
inline constexpr int32_t RTIM_JOB_OFF = 2147483646;

// Installs Rtim_task as the entry of RTIM and returns its task to the initial state (first
// reading pending, jobs unscheduled, no timer); the start-up task calls it before starting RTIM.
void Rtim_install();
// Forgets the clock task's state (running seconds, sync, pending jobs) without installing it:
// what a fresh process holds before the task starts.
void Rtim_reset();

// The task entry (kind 7 start, kind 2 tick, kind 0 code 790); releases every buffer.
void Rtim_task(task_msg* msg);

// Reads the clock, publishes the syst_current_* parameters and advances the running seconds
// by the clock's progress; after a requested resynchronisation or a clock step of more than
// 30 s or backwards, adds `elapsed` instead and shifts the stored timestamps by the jump.
void Update_system_clock(int elapsed);

// When the synchronisation state is normal (0), requests a resynchronisation (2) for the next
// Update_system_clock. Returns the previous state (1 first reading, 0 normal, 2 requested).
int Request_clock_resync();

// Controller mode with two or more connected units: sends 790 with the record (or the clock
// now when r is empty) to every connected gateway.
void Send_clock_to_partners(const date_rec* r);

// Enables or disables the node-time broadcast (enabled initially).
void Rtim_set_node_time_enabled(bool enabled);

// Logs the sunrise and sunset of the given day at the controller's site in local standard
// hours ("Sun rises %d.%dh, sets %d.%dh"), or that the sun stays below or above the horizon.
// Returns 0, -1 (below all day) or +1 (above all day).
int Log_sun_rise_set(int year, int month, int day);

// Read-only view of the task's state, for listings and tests.
struct rtim_view {
    uint8_t sync_state;
    uint8_t clock_jumped;
    int32_t last_tot_sec;
    int32_t offset;
    int start_count;
    uint8_t broadcast_unit;
    int32_t due_statistics;
    int32_t due_clock_broadcast;
    int32_t due_node_time;
    int32_t due_building_hours;
    int timer_id;  // 0 while no timer is created
};
rtim_view Rtim_state();
