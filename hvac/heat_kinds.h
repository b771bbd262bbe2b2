// The two heat stage kinds of a local HVAC unit, heat reclaim and auxiliary heat, described by
// their parameters and countdown families, so that one stage rule and one sequencer serve both.
// Shared by the heat stages, the gas heat and the stage sequencer.
#pragma once

#include <cstdint>

struct heat_kind {
    bool reclaim;             // heat reclaim (true) or auxiliary heat
    int dim;                  // stage dimension in hvac_dims
    int max_stages;
    uint16_t status;          // hvac_heat_status / hvac_aux_heat_status
    uint16_t relay, proof;    // point references per unit and stage
    uint16_t target;          // per stage
    uint16_t predelay, postdelay;  // per stage, minutes
    uint16_t dehum_enable;    // may heat during dehumidification
    // Countdown families, per unit (0-based) and stage (0-based).
    uint16_t (*start)[5];
    uint16_t (*stop)[5];
    uint16_t (*min_run)[5];
};

extern const heat_kind HEAT_RECLAIM;
extern const heat_kind AUX_HEAT;

// The countdown of a family for the current unit and stage s (1-based).
uint16_t* Heat_cd(uint16_t (*family)[5], int s);

// The heating control temperature of the current pass and whether it could be read; set by
// Hvac_heat_control before the stages run.
extern float hvac_heat_temp;
extern bool hvac_heat_temp_valid;

// Stage status of the kind for stage s of the current unit.
int Heat_status(const heat_kind& k, int s);
// The stage-s target of the kind; false when it cannot be read.
bool Heat_target(const heat_kind& k, int s, float* target);
