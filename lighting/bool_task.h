// The schedule and override task BOOL: once a second it counts its second counter and runs the
// site-wide jobs on dividers of it: energy monitoring, the site alarm checks, the global
// schedules (evaluated on every 4th call, distributed to the generic nodes in four rounds) and
// the mirroring of generic-node values every syst_bool_algo_interval seconds, and the manual
// override inputs every 5 seconds. It also answers the directory requests 300 and 301.
//
// Start messages step bool_init_message_count: 0 -> 2 (timer created and started), 2 -> 3
// (timer stopped), 3 -> 2 (second counter reset, timer started).
#pragma once

#include <cstdint>

struct task_msg;
struct dimension_list;

inline constexpr int GSP_MAX_SETS = 100;
inline constexpr int GSP_MAX_SCHEDS = 12;
inline constexpr int GSP_QUOTA = 40;
inline constexpr int GSP_ROUNDS = 4;
inline constexpr int GENERIC_NODES = 120;
inline constexpr int MOVR_MAX_OVERRIDES = 16;

// Global schedule usages (gsp_usage).
enum : uint8_t {
    GSP_USAGE_NONE = 0,
    GSP_USAGE_CASE_LIGHTS = 1,
    GSP_USAGE_NIGHT_SETBACK = 2,
    GSP_USAGE_START_STOP = 3,
    GSP_USAGE_DEFROST = 4,
    GSP_USAGE_DEFROST_2 = 5,
};

// gsp_active elements.
inline constexpr int GSP_RESULT = 1;
inline constexpr int GSP_INPUT = 2;
inline constexpr int GSP_SCHEDULE = 3;
// The schedule state of a set that is not confirmed.
inline constexpr uint8_t GSP_NO_SCHEDULE = 2;

// Module state.
extern uint32_t bool_second_count;
extern uint8_t bool_gsp_divider;
extern uint8_t bool_gsp_round;
extern int bool_timer_id;
extern uint8_t bool_init_message_count;

// Installs Bool_task as the entry of BOOL and returns the task to its state before the first
// start message (a timer it created is deleted, counters cleared).
void Bool_install();
// The console's STARTB and STOPB: one start message when the task is not running (state 0 or
// 3), or when it runs (state 2); nothing otherwise. False when it could not be sent.
bool Bool_console_start();
bool Bool_console_stop();

// The task entry: kind 7 start sequence, kind 2 one second, kind 0 codes 300 and 301.
void Bool_task(task_msg* msg);
// The timer callback: sends BOOL its tick, or retries after one tick when no buffer is free.
void Bool_tick(int timer_id);

// Evaluates every global schedule set into gsp_active (acts on every 4th call only).
void Gsp_evaluate();
// 1 when one of the schedules of the set selected in dims (its GSP entry) is active now.
uint8_t Gsp_sched_active(dimension_list* dims, uint16_t type_pnum, uint16_t count_pnum,
                         uint16_t on_pnum, uint16_t off_pnum, uint16_t days_pnum,
                         uint16_t hdays_pnum);
// The state of set g's on/off input (0 when it has none).
uint8_t Gsp_input_state(int g);
// Distributes the resulting states to the assigned generic nodes, one round of at most 40
// nodes per set.
void Gsp_send();
// The manual override inputs: latch, timer, interrupt, and the overrides of zones and units.
void Movr_update();
void Movr_set_lite(uint8_t on, int o);
void Movr_set_hvac(uint8_t on, int o);
// Mirrors the values of the generic nodes into their sensor and on/off input points.
void Gn_points_update();
