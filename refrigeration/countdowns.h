// The countdowns of the refrigeration control: one block, stopped by the task's set-up and
// ticked once at the start of every control cycle. Every countdown counts seconds: 16-bit
// ones are stopped at 0xFFFF, 32-bit ones at -1 (kernel/countdown.h).
//
// Elements are indexed 0-based: racks 0-4, suction groups by their number 1-5 less one,
// compressors 0-8 and circuits 0-39 of their suction group, cases 0-14 of their circuit. Each
// module that owns an element's control names the slots it uses in its own header.
#pragma once

#include <cstdint>

constexpr int REFR_MAX_RACKS = 5;
constexpr int REFR_MAX_GROUPS = 5;
constexpr int REFR_MAX_COMPRESSORS = 9;
constexpr int REFR_MAX_CIRCUITS = 40;
constexpr int REFR_MAX_CASES = 15;
constexpr int REFR_MAX_FAN_PAIRS = 12;
constexpr int REFR_MAX_EVAP_PUMPS = 2;
constexpr int REFR_MAX_LEAK_DETECTORS = 16;

constexpr int RACK_COUNTDOWNS = 8;
constexpr int GROUP_COUNTDOWNS = 5;
constexpr int COMPRESSOR_COUNTDOWNS = 10;
constexpr int CIRCUIT_COUNTDOWNS = 9;
constexpr int LEAK_COUNTDOWNS = 4;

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
    uint16_t group[REFR_MAX_GROUPS][GROUP_COUNTDOWNS];
    uint16_t compressor[REFR_MAX_GROUPS][REFR_MAX_COMPRESSORS][COMPRESSOR_COUNTDOWNS];
    uint16_t circuit[REFR_MAX_GROUPS][REFR_MAX_CIRCUITS][CIRCUIT_COUNTDOWNS];
    uint16_t leak[REFR_MAX_LEAK_DETECTORS][LEAK_COUNTDOWNS];
    int32_t rack32[REFR_MAX_RACKS];
    int32_t case32[REFR_MAX_GROUPS][REFR_MAX_CIRCUITS][REFR_MAX_CASES];
};

// The one block of the refrigeration countdowns.
extern refr_countdown_block refr_cd;
