// Split condenser, subcooling spray and bleed valves of an air-cooled condenser.
//
// In cold weather (low ambient or low discharge pressure) part of the condenser is shut off by
// one to three split valves, driven by one of four methods; the fans of the shut-off part are
// dropped by the fan staging (condenser.h). Heat reclaim may force the one-valve split, and a
// high control pressure lifts any split until the pressure has fallen back to its release
// point. While split, the bleed valve may follow the running compressors. After the fan
// staging the subcooling of the liquid opens the spray valve (with the bleed valve behind it
// after a delay) once every fan runs.
//
// Every function works on the walk's current rack (`rack` and `dims`).
#pragma once

#include <cstdint>

// Rack countdown slot (refr_cd.rack): the delay of the bleed valve behind the spray.
inline constexpr int RACK_CD_BLEED = 1;

// rfcd_split_method.
inline constexpr int32_t SPLIT_1VALVE_1SPLIT = 0;
inline constexpr int32_t SPLIT_2VALVE_2SPLIT = 1;
inline constexpr int32_t SPLIT_2VALVE_3SPLIT = 2;
inline constexpr int32_t SPLIT_3VALVE_3SPLIT = 3;

// Per rack: a high discharge pressure holds the split off.
extern uint8_t split_override_flag[5];
// Per rack (3 x rack index + stage): the three split stages of the two-valve three-split method.
extern uint8_t state_2valve_3split[15];
// The last outside temperature within -30.0 to 130.0 F read for a split (all racks).
extern float split_outside_temp;

// The split step of the current rack (run before the fan staging).
void Split_condenser_control();
// True while the current rack's condenser runs split.
bool Split_active();
// 1 when the fan fan_stage (condenser.h) of the current rack is off and could be started; 0
// when it runs or is dropped by the split.
int Fan_stage_available();
// The subcooling spray and bleed valves of the current rack (run after the fan staging).
void Subcool_spray_control();
