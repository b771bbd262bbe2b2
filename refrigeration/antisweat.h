// The anti-sweat heaters of a circuit.
#pragma once

#include <cstdint>

// The step of the current circuit.
void Antisweat_control();

// True when the step of circuit ct of suction group sg, its heaters enabled, would do nothing
// this second: relay heaters (heater_kind, rfct_antisweat_digi_anlg, 0) of an active circuit
// (status rfct_algo_status; during_defrost rfct_antisw_cntl_during_defr) within a phase whose
// countdown runs. A pass over many circuits leaves such a circuit out, when it has read these
// settings as the step would (untraced).
bool Antisweat_phase_running(int sg, int ct, int heater_kind, int status, int during_defrost);

// Loads the heater countdown of circuit ct of suction group sg with a phase of the given
// seconds. A phase may be longer than the 16-bit countdown holds (a cycle of up to 1440 minutes
// against 65534 s): the rest is kept and loaded when the countdown runs out, before the next
// decision.
void Antisweat_load_phase(int sg, int ct, uint32_t seconds);
