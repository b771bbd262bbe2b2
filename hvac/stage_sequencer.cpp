// The stage sequencer of type-3 units.
#include "hvac/stage_sequencer.h"



void Hvac_cool_stage_seq(uint8_t*, int) {}
void Hvac_reclaim_stage_seq(uint8_t*, int) {}
void Hvac_aux_stage_seq(uint8_t*, int) {}
