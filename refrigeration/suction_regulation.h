// Capacity regulation of a suction group: which capacity pattern the group runs so that its
// suction pressure follows the reference, and at which speed its variable-speed compressor runs.
//
// The compressor walk calls Sg_regulation once per refrigeration pass for the current suction
// group. Groups without inverter compressors may step by neutral zone (neutral_zone.h); the
// others accumulate the rate of change of the pressure against the reference and step when the
// step delay ("sensitivity") has run down, an inverter first taking the change in speed.
#pragma once

#include <cstdint>

#include "refrigeration/countdowns.h"

// The countdowns of a suction group (refr_cd.group[group - 1][slot]) used by its regulation.
// Slot 4 is left to the compressor walk (the evaporator-close delay).
inline constexpr int SG_CD_TEMP_MOD = 0;       // floating-suction modulation interval
inline constexpr int SG_CD_FLOAT_SAMPLE = 1;   // one-minute float sample (set-up loads 60)
inline constexpr int SG_CD_FLOAT_HOLD = 2;     // hold of the floating after a defrost
inline constexpr int SG_CD_INV_RAMPUP = 3;     // inverter ramp-up delay

inline constexpr int REACTION_TIMES = 10;
inline constexpr int SLOPE_RING = 16;

// Inverter gain by rfcp_inv_react_time 1..10 (used as [reaction time - 1]).
extern const float inv_gain_table[REACTION_TIMES];

// Kinds of Roc_adjust.
inline constexpr int ROC_COMPRESSOR_STEP = 0;
inline constexpr int ROC_UNLOADER_STEP = 4;

// The suction pressure at the end of each group's previous regulation (by group number less one).
extern float last_suction_psi[REFR_MAX_GROUPS];

// One regulation pass of the current suction group (`rack`, `suction_group`, `dims`).
// has_inverter: the group has an inverter compressor and is not on its alternate patterns.
void Sg_regulation(int has_inverter);

// The parts of a pass; they work on the pass's pressure, reference, step size and lowest index.
// The new rate-of-change accumulator of the group (also written to rfsg_adjusted_accum by the pass).
int32_t Roc_accumulate();
// Runs the step delay rfsg_actual_sensitivity down by the pressure error (kind 0 compressor
// step, 4 unloader-only step).
void Roc_adjust(int kind);
// -1, 0 or 1: the pressure trend of the group over refr_slope_samples samples.
int Slope_trend(float pressure);
// Moves the pattern index one step (of the pass's step size) up or down; report sets the group
// status to increasing or decreasing when it moved.
void Sg_step(int up, int report);
// The inverter speed after one speed step, perhaps with a pattern step.
float Inverter_speed_step(float speed, float vmin, float vmax);
// Advances lead_compressor of the current group (1..rfcp_num_of_comp, wrapping to 1).
void Rotate_lead();

// Forgets the regulation's module state (pressure history, slope rings); the task's set-up
// and tests call it.
void Sg_regulation_reset();
