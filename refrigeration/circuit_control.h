// Circuit control: the state machine of every circuit this unit controls with its own inputs
// and outputs (thermostat, scheduled and manual defrost with termination, drip down, shutdown,
// the manual-override states, the alarm-override input, leak horn and strobe), and the outputs,
// fans and case alarms that follow from its state.
//
// The steps work on the current circuit of the refrigeration walk (suction_group, circuit and
// dims).
#pragma once

#include <cstdint>

// Circuit statuses (rfct_algo_status).
inline constexpr int CIRCUIT_CUTIN = 0;
inline constexpr int CIRCUIT_CUTOUT = 1;
inline constexpr int CIRCUIT_DRIP_DOWN = 2;
inline constexpr int CIRCUIT_DEFROSTING = 3;
inline constexpr int CIRCUIT_MANUAL_DEFROST = 4;
inline constexpr int CIRCUIT_MAN_ON = 5;
inline constexpr int CIRCUIT_MAN_OFF = 6;
inline constexpr int CIRCUIT_SHUTDOWN = 7;

// The circuit's slots of the refrigeration countdown block (the anti-sweat cycle is slot 0).
inline constexpr int CIRCUIT_CD_DEFROST_ALARM_DELAY = 1;
inline constexpr int CIRCUIT_CD_POST_DEFROST = 2;
inline constexpr int CIRCUIT_CD_ALARM_OVERRIDE = 3;
inline constexpr int CIRCUIT_CD_DRIP = 4;
inline constexpr int CIRCUIT_CD_MANUAL_DEFROST = 5;
inline constexpr int CIRCUIT_CD_FAN_DELAY = 6;
inline constexpr int CIRCUIT_CD_EEPR_CLOSE = 7;

// The step of the current circuit: Circuit_state_step, then Circuit_outputs.
void Circuit_step();
// One step of the state machine; ends with the valve regulation of the circuit.
void Circuit_state_step();
// The outputs, fans and case alarms of the current circuit's status.
void Circuit_outputs();

// True when the current circuit must be shut down (schedule, input, door, leak, cleaning).
bool Circuit_shutdown_due();
// True while the cleaning input of circuit ct0 of suction group sg0 (0-based) is active.
bool Circuit_cleaning(int sg0, int ct0);
// The defrost-schedule entry (1-12) whose window holds the current time, 0 when none or when
// the defrost is skipped.
int Defrost_schedule_due();
// 1 while the running defrost must go on, 0 when it has terminated.
int Defrost_continue();

// The circuits' key-switch states, one byte per circuit slot.
extern uint8_t last_key_state[200];
// Per suction group and circuit: the defrost-schedule entry whose window is current (0 none).
extern uint8_t defrost_number[5][40];
// Per suction group, circuit and case: the case still needs defrost.
extern uint8_t term_relay[3000];
// Per circuit: a fan start after defrost is pending.
extern uint8_t take_care_of_fans[200];
// Per circuit: seconds its valve needs to close, and whether the close delays of the valves
// sharing its driver were collected for the current defrost.
extern uint16_t eepr_close_dly[5][40];
extern uint8_t eepr_dlys_added[5][40];
