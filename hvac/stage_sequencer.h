// The stage sequencer of type-3 units. All stages of a kind (cooling, heat reclaim, auxiliary)
// share one demand test against the stage-1 target; with demand they start one after another,
// the first after the fan's motor delay (none when the high-speed relay is already on) and each
// further one a stage delay later; without demand they stop in reverse order, a stage delay
// apart, each held by its minimum run time. The cooling sequencer also decides
// dehumidification from the calculated humidity and dew points. The protections of the stage
// kind run before the sequencer in every pass.
//
// Sequenced statuses beside the kind's own: 14 waiting for the start delay, 15 satisfied and
// waiting for the stop delay, 16 held by the minimum run time.
#pragma once

#include <cstdint>

// The cooling target offset of the stage (Hvac_cool_setback), set by the cooling control for
// each stage before it calls the cooling sequencer; the sequencer also uses the pass's
// dehumidification offset (hvac_dehum_offset, hvac/dehumidification.h).
extern float hvac_cool_offset;

// Called per stage s with its status *st after the protections.
void Hvac_cool_stage_seq(uint8_t* st, int s);
void Hvac_reclaim_stage_seq(uint8_t* st, int s);
void Hvac_aux_stage_seq(uint8_t* st, int s);
// Forgets the laid-out start and stop delays of every unit, as at the program start.
void Hvac_sequencer_reset();
