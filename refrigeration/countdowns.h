// The countdowns of the refrigeration control: one block, stopped by the task's set-up and
// ticked once at the start of every control cycle. Every countdown counts seconds: 16-bit
// ones are stopped at 0xFFFF, 32-bit ones at -1 (kernel/countdown.h).
//
// Elements are indexed 0-based: racks 0-4, suction groups by their number 1-5 less one,
// compressors 0-8 and circuits 0-39 of their suction group, cases 0-14 of their circuit,
// subcoolers 0-4 with their valves 0-1 and stages 0-2. Each module that owns an element's
// control names the slots it uses in its own header; the slots the task's set-up loads are
// named here.
#pragma once

#include <cstdint>

inline constexpr int REFR_MAX_RACKS = 5;
inline constexpr int REFR_MAX_GROUPS = 5;
inline constexpr int REFR_MAX_COMPRESSORS = 9;
inline constexpr int REFR_MAX_CIRCUITS = 40;
inline constexpr int REFR_MAX_CASES = 15;
inline constexpr int REFR_MAX_FAN_PAIRS = 12;
inline constexpr int REFR_MAX_EVAP_PUMPS = 2;
inline constexpr int REFR_MAX_HEAT_RECLAIM_STAGES = 2;
inline constexpr int REFR_MAX_LEAK_DETECTORS = 16;
inline constexpr int REFR_MAX_SUBCOOLERS = 5;
inline constexpr int REFR_MAX_SUBCOOLER_VALVES = 2;
inline constexpr int REFR_MAX_SUBCOOLER_STAGES = 3;

inline constexpr int RACK_COUNTDOWNS = 8;
inline constexpr int GROUP_COUNTDOWNS = 5;
inline constexpr int COMPRESSOR_COUNTDOWNS = 10;
inline constexpr int CIRCUIT_COUNTDOWNS = 9;
inline constexpr int LEAK_COUNTDOWNS = 4;
inline constexpr int SUBCOOLER_VALVE_COUNTDOWNS = 2;

// Circuit slot the set-up staggers: the anti-sweat heater cycle.
inline constexpr int CIRCUIT_CD_ANTISWEAT = 0;
// Subcooler valve slots: minimum on and minimum off time.
inline constexpr int SUBCOOLER_CD_MIN_ON = 0;
inline constexpr int SUBCOOLER_CD_MIN_OFF = 1;

struct refr_countdown_block {
    // The interval countdowns of the cycle's passes.
    uint16_t circuit_algo;
    uint16_t case_lights;
    uint16_t refr_algo;
    uint16_t cond_algo;
    uint16_t copeland;
    uint16_t broadcast;
    uint16_t rack[REFR_MAX_RACKS][RACK_COUNTDOWNS];
    uint16_t fan_pair[REFR_MAX_RACKS][REFR_MAX_FAN_PAIRS][2];
    uint16_t evap_pump[REFR_MAX_RACKS][REFR_MAX_EVAP_PUMPS];
    // Per heat-reclaim stage its minimum off time after a shutdown.
    uint16_t heat_reclaim[REFR_MAX_RACKS][REFR_MAX_HEAT_RECLAIM_STAGES];
    uint16_t group[REFR_MAX_GROUPS][GROUP_COUNTDOWNS];
    uint16_t compressor[REFR_MAX_GROUPS][REFR_MAX_COMPRESSORS][COMPRESSOR_COUNTDOWNS];
    uint16_t circuit[REFR_MAX_GROUPS][REFR_MAX_CIRCUITS][CIRCUIT_COUNTDOWNS];
    uint16_t leak[REFR_MAX_LEAK_DETECTORS][LEAK_COUNTDOWNS];
    // Per subcooler its proof delay, per valve its minimum on and off time, per stage one.
    uint16_t subcooler[REFR_MAX_SUBCOOLERS];
    uint16_t subcooler_valve[REFR_MAX_SUBCOOLERS][REFR_MAX_SUBCOOLER_VALVES]
                           [SUBCOOLER_VALVE_COUNTDOWNS];
    uint16_t subcooler_stage[REFR_MAX_SUBCOOLERS][REFR_MAX_SUBCOOLER_STAGES];
    // Per rack its alarm suspension, per case its soft-alarm override.
    int32_t rack32[REFR_MAX_RACKS];
    int32_t case32[REFR_MAX_GROUPS][REFR_MAX_CIRCUITS][REFR_MAX_CASES];
};

// The one block of the refrigeration countdowns.
extern refr_countdown_block refr_cd;

// One second off a 16-bit countdown that is neither stopped nor run out.
void Countdown16_tick(uint16_t* t);
// Loads a 16-bit countdown with a time that may be longer than it holds (0xFFFE s at most);
// returns the seconds left over, to be loaded when the countdown runs out.
uint32_t Countdown16_load_long(uint16_t* t, uint32_t seconds);
// One second off a 32-bit countdown that is neither stopped (-1) nor below 1.
void Countdown32_tick(int32_t* t);
// Stops every countdown of the block.
void Refr_stop_countdowns();
// Ticks, once, every countdown of the configured plant: the pass intervals, and per element
// walked (racks, fan pairs, evaporative pumps, heat-reclaim stages, suction groups,
// compressors, circuits, cases, subcoolers with their valves and stages, leak detectors) its own
// countdowns. Countdowns of
// elements not configured are left as they are.
void Refr_tick_countdowns();
