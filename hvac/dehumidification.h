// Dehumidification of a local HVAC unit (hvac_unit), by the unit's hvdh_type: 1 with its
// cooling stages, which the cooling control runs in their dehumidification state while this
// module reports the demand; 2 with a stand-alone dehumidifier on the relay hvdh_outp, which
// this module switches itself.
//
// The demand is the error of a humidity (hvdh_cntl_mthd 0) or dew point (1 to 4) against the
// stage's target raised by the dehumidification setback offset of the pass:
//   0 humidity (Hvac_humidity) - humidity target
//   1 dew point of the cooling control temperature at the humidity
//   2, 4 the dew point sensors (Hvac_dewpoint_sensors)
//   3 dew point of the outside temperature at the outside humidity
// Dew point methods record the dew point they used in hvdh_calculated_dewpoint.
#pragma once

// The dehumidification setback offset of the current pass (Hvac_dehum_setback). The cooling
// control sets it once at the start of its pass, before any demand is asked for.
extern float hvac_dehum_offset;

// The dehumidification error of the stage in hvac_dims; 0 when a value it needs is missing or
// the method is unknown.
float Hvac_dehum_error();

// For hvdh_type 1: 1 when the cooling stage in hvac_dims should dehumidify (above the dead
// band to start, above minus the dead band while the stage already dehumidifies; never while
// the cooling control temperature is at or below hvdh_cool_lolim_target). For hvdh_type 2: it
// switches the stand-alone dehumidifier (unless its relay is overridden) and returns 0. Other
// types: 0.
int Hvac_dehum_demand();
