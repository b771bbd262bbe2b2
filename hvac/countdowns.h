// The countdowns of the HVAC control: one block, stopped by the task's set-up and ticked once a
// second by every cycle. Each counts seconds, 0xFFFF stopped (kernel/countdown.h).
//
// Two are scalars (the control pass and the rooftop-controller transfer); the others are per
// unit (0-based, unit 1 at index 0), one family per delay. The steps that own a delay name
// their family here.
#pragma once

#include <cstdint>

inline constexpr int HVAC_MAX_UNITS = 45;
inline constexpr int HVAC_COOL_STAGES = 6;
inline constexpr int HVAC_COND_FANS = 8;

// Families of the night-setback override countdowns.
inline constexpr int NSETBK_COOL = 0;
inline constexpr int NSETBK_DEHUM = 1;
inline constexpr int NSETBK_HEAT = 2;
inline constexpr int NSETBK_FAMILIES = 3;

struct hvac_countdown_block {
    uint16_t control_pass;
    uint16_t rtc_transfer;
    // Per unit and setback family: the time left of a night-setback override.
    uint16_t nsetbk_override[HVAC_MAX_UNITS][NSETBK_FAMILIES];
    // Per unit: the supply fan's proof delays (single or low speed, high speed), its
    // proof-failure delay and its post delay (the speed-change delay of a type-3 unit).
    uint16_t fan_proof[HVAC_MAX_UNITS];
    uint16_t fan_hi_proof[HVAC_MAX_UNITS];
    uint16_t fan_failure[HVAC_MAX_UNITS];
    uint16_t fan_post[HVAC_MAX_UNITS];
    // Per unit: the fan inverter's proof delay, reset hold and the 12-hour clearing of its
    // reset count.
    uint16_t inv_proof[HVAC_MAX_UNITS];
    uint16_t inv_reset[HVAC_MAX_UNITS];
    uint16_t inv_resets_clear[HVAC_MAX_UNITS];
    // Per unit and cooling stage: start and stop delays, the same for dehumidification, and
    // the freeze-protection release.
    uint16_t cool_start[HVAC_MAX_UNITS][HVAC_COOL_STAGES];
    uint16_t cool_stop[HVAC_MAX_UNITS][HVAC_COOL_STAGES];
    uint16_t dehum_start[HVAC_MAX_UNITS][HVAC_COOL_STAGES];
    uint16_t dehum_stop[HVAC_MAX_UNITS][HVAC_COOL_STAGES];
    uint16_t freeze_release[HVAC_MAX_UNITS][HVAC_COOL_STAGES];
    // Per unit and condenser fan: the minimum run time.
    uint16_t cond_fan_run[HVAC_MAX_UNITS][HVAC_COND_FANS];
    // Per unit and stage of the heat reclaim (4 used) and auxiliary (5) stages: start delay
    // (the gas stage's low-fire time), stop delay, and the minimum run time of sequenced stages.
    uint16_t htrm_start[HVAC_MAX_UNITS][5];
    uint16_t htrm_stop[HVAC_MAX_UNITS][5];
    uint16_t htrm_min_run[HVAC_MAX_UNITS][5];
    uint16_t aux_start[HVAC_MAX_UNITS][5];
    uint16_t aux_stop[HVAC_MAX_UNITS][5];
    uint16_t aux_min_run[HVAC_MAX_UNITS][5];
    // Per unit and stage of the sequenced cooling stages (4): the minimum run time.
    uint16_t cool_seq_min_run[HVAC_MAX_UNITS][4];
};

extern hvac_countdown_block hvac_cd;

// True when the counter is not stopped (a countdown that has run out still counts as running).
bool Hvac_cd_running(const uint16_t* counter);
void Hvac_cd_set(uint16_t* counter, uint16_t value);
void Hvac_cd_stop(uint16_t* counter);
// Loads value when the counter is stopped; then true when it is 0. Called each pass while a
// condition holds, it starts the delay on the first call and reports its end.
bool Hvac_cd_expired(uint16_t* counter, uint16_t value);

// Stops every counter of the block.
void Hvac_stop_countdowns();
// One second off every counter of the block that is neither stopped nor run out. Only the
// units whose counters were started since they last all stopped or ran out are visited: a
// counter is started only through Hvac_cd_set and Hvac_cd_expired.
void Hvac_tick_countdowns();
