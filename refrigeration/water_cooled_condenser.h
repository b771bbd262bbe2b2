// Water-cooled condensers.
//
// Per rack: up to two water pumps with proof, an alternation every few hours, a switch to the
// other pump when the water flow is lost and a flow check delay after every pump change; a
// mixing valve on a variable output regulated by a trend regulator on the discharge pressure or
// the condensing temperature, held fully open on a high value; a cooling tower with its fan (a
// relay with proof, or a drive regulated on the sump temperature) and its spray on the outside
// temperature.
#pragma once

#include <cstdint>

#include "control/regulators.h"

// rfcd_algo_status of a water-cooled rack.
inline constexpr int32_t WCC_MAINTAINING = 0;
inline constexpr int32_t WCC_AT_MIN = 1;
inline constexpr int32_t WCC_DECREASING = 2;
inline constexpr int32_t WCC_INCREASING = 3;
inline constexpr int32_t WCC_AT_MAX = 4;
inline constexpr int32_t WCC_VALVE_IN_OVERRIDE = 5;
inline constexpr int32_t WCC_FLOW_CHECK_DELAY = 6;
inline constexpr int32_t WCC_PUMP_ON_NO_FLOW = 7;
inline constexpr int32_t WCC_PUMP_SWITCH_NO_FLOW = 8;
inline constexpr int32_t WCC_HIGH_PRESSURE = 9;
inline constexpr int32_t WCC_HIGH_TEMP = 10;
inline constexpr int32_t WCC_NOT_CONFIGURED = 11;
inline constexpr int32_t WCC_PUMP_OVERRIDE = 12;

// Pump, tower fan and tower spray status.
inline constexpr int32_t WCC_OFF = 0;
inline constexpr int32_t WCC_OFF_VERIFYING = 1;
inline constexpr int32_t WCC_OFF_NO_RESPONSE = 2;
inline constexpr int32_t WCC_ON = 3;
inline constexpr int32_t WCC_ON_VERIFYING = 4;
inline constexpr int32_t WCC_ON_NO_RESPONSE = 5;
inline constexpr int32_t WCC_MANUAL_OFF = 6;
inline constexpr int32_t WCC_MANUAL_ON = 7;
inline constexpr int32_t WCC_LOCKED_OFF = 10;
inline constexpr int32_t WCC_LOCKED_ON = 11;

// Passes a relay's proof is waited for after a change of command.
inline constexpr uint8_t WCC_VERIFY_PASSES = 20;

// One pump of a rack.
struct wcc_pump_rec {
    uint8_t request;  // 0 or 1
    uint8_t status;   // a pump status
    uint8_t changed;  // 1 when the last write changed the relay
    uint8_t proof;    // last proof reading
    uint8_t verify;   // passes left to wait for the proof
};

// State of a rack's water-cooled condenser.
struct wcc_rack_state {
    trend_reg valve;
    trend_reg tower;
    wcc_pump_rec pump[2];
    uint8_t flow_wait;       // condenser passes left before the flow is judged
    uint8_t current_pump;    // 1 or 2
    uint8_t failed_pump;     // 0 none
    uint8_t override_latch;  // 1 while the valve is held fully open
    uint8_t fan_last;
    uint8_t fan_verify;
    uint8_t spray_last;
    uint8_t spray_verify;
};

extern wcc_rack_state wcc_state[5];

// The set-up of rack rk (1-5): tower, pumps and valve.
void Wcc_setup(uint8_t rk);
void Wcc_tower_setup(uint8_t rk);
// Clears the pump switch of rack rk: both pumps off, flow check delay restarted.
void Wcc_pump_reset(uint8_t rk);
void Wcc_valve_reset(uint8_t rk);
// The step of the current rack (the dimension list's RK entry).
void Wcc_step();
// The parts of the step for rack rk.
void Wcc_valve_regulate(uint8_t rk);
void Wcc_valve_value(uint8_t rk);
void Wcc_tower_fan(uint8_t rk);
void Wcc_tower_spray(uint8_t rk);
// 1 when the rack's water control runs, else 0.
int Wcc_pumps(uint8_t rk);
void Wcc_pump_output(uint8_t rk, uint8_t pump, wcc_pump_rec* rec);
