// The HVAC task: started and stopped by start messages, it counts the HVAC countdowns down once
// a second and every syst_hvac_algo_interval seconds runs the control of each configured
// air-handling unit by its type (hvac_cntl_mthd):
//   0, 1  local unit: sensors, store hours, the local control sequence and the outputs;
//   3     local unit with sequenced stages: as 0 and 1, plus the calculated dew points;
//   2     rooftop controller on the device network: safeties, status and safety transfer;
//   4, 5  CT controller: group temperatures and schedules when its address is assigned, then
//         the safeties;
//   6     CR rooftop controller: value updates in passes whose cycle count is a multiple of 10;
//   7     generic device (dehumidifier): dew points and run permission.
//
// Start states (HVAC_init_message_count): 0 never started, 1 outputs released, 2 running,
// 3 stopped. A start message moves 0 to 1 (HVAC relays off), 1 to 2 (set-up, timer started),
// 2 to 3 (timer stopped, everything else kept) and 3 to 2 (timer started, no set-up).
//
// The steps work on the current unit `hvac_unit` and the task's dimension list `hvac_dims`,
// and share the unit control values below. Those without a unit index are single values: a
// unit's pass starts with what the previous unit's pass left in them.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"
#include "control/regulators.h"
#include "hvac/countdowns.h"

struct task_msg;

// hvac_status values.
inline constexpr uint8_t HVAC_STATUS_FIRE = 0;
inline constexpr uint8_t HVAC_STATUS_SMOKE = 1;
inline constexpr uint8_t HVAC_STATUS_PHASE_LOSS = 2;
inline constexpr uint8_t HVAC_STATUS_DEMAND_LIMIT = 3;
inline constexpr uint8_t HVAC_STATUS_NORMAL = 4;
inline constexpr uint8_t HVAC_STATUS_COOLING = 5;
inline constexpr uint8_t HVAC_STATUS_COOL_STARTING = 6;
inline constexpr uint8_t HVAC_STATUS_COOL_STOPPING = 7;
inline constexpr uint8_t HVAC_STATUS_HEATING = 8;
inline constexpr uint8_t HVAC_STATUS_HEAT_STARTING = 9;
inline constexpr uint8_t HVAC_STATUS_HEAT_STOPPING = 10;
inline constexpr uint8_t HVAC_STATUS_DEHUMIDIFYING = 11;
inline constexpr uint8_t HVAC_STATUS_AMBIENT_LOCKOUT = 20;

// Fan types (hvfn_fan_type).
inline constexpr uint8_t HVAC_FAN_SINGLE = 0;
inline constexpr uint8_t HVAC_FAN_TWO_SPEED = 1;
inline constexpr uint8_t HVAC_FAN_INVERTER = 2;
inline constexpr uint8_t HVAC_FAN_NETWORK_DRIVE = 3;

extern uint8_t HVAC_init_message_count;
extern int32_t HVAC_timer;
extern uint32_t hvac_cycle_count;
extern uint8_t hvac_unit;
extern dimension_list hvac_dims;
extern float hvac_outside_db;
extern float hvac_zone_db;
extern bool hvac_store_open;
extern uint8_t hvac_safety_count;
// The fan type of the current pass.
extern uint8_t hvac_fan_type;

// Single unit control values, carried from one unit's pass to the next.
extern uint8_t hvac_fan_speed_sel;
extern uint8_t hvac_fan_hi_on;
extern uint8_t hvac_fan_lo_on;
extern uint8_t hvac_last_speed;
extern float hvac_fan_speed_cmd;
extern float hvac_bypass_cmd;
extern uint8_t hvac_dehum_active;
extern uint8_t hvac_high_supply;

// Per unit (index 1 to 45; 0 unused).
extern uint8_t hvac_fan_fail[HVAC_MAX_UNITS + 1];
extern uint8_t hvac_inv_state[HVAC_MAX_UNITS + 1];
extern uint8_t hvac_inv_run[HVAC_MAX_UNITS + 1];
extern temp_pi hvac_fan_pi[HVAC_MAX_UNITS + 1];
extern trend_reg hvac_gas_reg[HVAC_MAX_UNITS + 1];

// Installs Hvac_task as the entry of HVAC and returns the task to state 0 (a timer it created
// is deleted), with the working state of every unit as at the program start.
void Hvac_install();

// The task entry: kind 2 one cycle, the rooftop value transfer and the timer re-armed for one
// second; kind 7 the start state machine; other kinds ignored. Releases the buffer.
void Hvac_task(task_msg* msg);
// The timer callback: sends HVAC its tick, or retries after one tick when no buffer is free.
void Hvac_timer_callback(int timer_id);
// One cycle (once a second).
void Hvac_cycle();
// Stops every countdown, returns the configured units' statuses to their start and starts the
// task's timer.
void Hvac_setup();
// Switches off the relays whose tag holds "AH" and releases the control's own holds on them.
void Hvac_outputs_off();
// The control sequence and the output stage of the local unit hvac_unit (types 0, 1 and 3).
void Hvac_unit_control();
void Hvac_outputs();

// How many start messages the console's start and stop commands send in the current state.
int Hvac_start_messages_to_start();
int Hvac_start_messages_to_stop();
