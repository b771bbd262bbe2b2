// Heat reclaim and auxiliary heat stages of a local HVAC unit (hvac_unit).
//
// Up to four heat reclaim stages (relays hvht_htrm_stages) and up to five auxiliary stages
// (hvht_aux_heat_stages, or a modulating gas valve as auxiliary stage 1, hvht_aux_type 2 and
// 3) each run a state machine mirrored from the cooling stages: a stage starts when the heating
// control temperature falls to target - offset - dead band and stops when it rises above
// target - offset + dead band, behind start and stop delays, a running fan and its proof.
// While the unit dehumidifies, a stage allowed to heat runs as reheat (10) and leaves the unit
// status to dehumidification. Type-3 units run the stages through the sequencer
// (hvac/stage_sequencer.h).
#pragma once

#include <cstdint>

// Stage statuses of hvac_heat_status (heat reclaim) and hvac_aux_heat_status (auxiliary).
enum heat_stage_status : uint8_t {
    HEAT_OVERRIDE_OFF = 0,        // off by manual override of the stage relay
    HEAT_OVERRIDE_ON = 1,         // on by manual override
    HEAT_FAN_FAIL_LOCKOUT = 2,    // locked out: supply fan failed
    HEAT_AMBIENT_LOCKOUT = 3,     // locked out by the outside temperature
    HEAT_OFF = 4,
    HEAT_SWITCHING_OFF = 5,
    HEAT_OFF_PROOF_ON = 6,        // off, proof still reporting on
    HEAT_HEATING = 7,
    HEAT_PROVING = 8,             // started, waiting for proof
    HEAT_ON_NO_PROOF = 9,
    HEAT_REHEAT = 10,             // on as reheat during dehumidification
    HEAT_START_REQUESTED = 11,    // waiting for the supply fan
    HEAT_LOW_FIRE = 12,           // gas valve at low fire
    HEAT_HIGH_SUPPLY_LOCKOUT = 13,
    HEAT_SEQ_WAITING = 14,        // sequenced: waiting for its start delay
    HEAT_SEQ_SATISFIED = 15,      // sequenced: satisfied, waiting for its stop delay
    HEAT_SEQ_MIN_RUN = 16,        // sequenced: held by the minimum run time
};

inline constexpr int HEAT_RECLAIM_STAGES_MAX = 4;
inline constexpr int AUX_HEAT_STAGES_MAX = 5;

// hvht_aux_type.
inline constexpr int AUX_TYPE_NONE = 0;
inline constexpr int AUX_TYPE_STAGED = 1;
inline constexpr int AUX_TYPE_GAS = 2;
inline constexpr int AUX_TYPE_GAS_STAGED = 3;

// The heating setback offset of the current pass (Hvac_heat_setback), set by Hvac_heat_control.
extern float hvac_heat_offset;

// True for the statuses in which a stage's relay is on (7, 8, 9, 10, 15, 16).
bool Heat_stage_on(int status);

// The heating part of the control sequence: hvac_dehum_active and the heating offset of the
// pass, then the heat reclaim and auxiliary stages.
void Hvac_heat_control();
void Hvac_reclaim_stages();
void Hvac_aux_heat();
// The rule of a staged (relay) auxiliary stage s on its status *st.
void Hvac_aux_stage(uint8_t* st, int s);
// 1 when the outside temperature locks heat reclaim (reclaim 1) or auxiliary heat (0) out for
// the stage in hvac_dims.
int Hvac_heat_amb_lockout(int reclaim);
