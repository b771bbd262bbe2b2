// Modulating gas heat: auxiliary heat of type 2 (a modulating gas valve) or 3 (the gas valve as
// auxiliary stage 1, staged relays above it). The stage lights at low fire for
// hvht_gas_valve_low_fire_dur minutes, then the unit's trend regulator (hvac_gas_reg) sets the
// valve position between the minimum and maximum opening, regulating the supply air to
// hvht_gas_supply_target (hvht_ctrl_gas_from 0) or the heating control temperature to the
// auxiliary target (1). Statuses as for the heat stages (hvac/heating.h); the gas stage uses
// 4, 5, 7, 11 and 12.
#pragma once

#include <cstdint>

// The rule of the gas stage s on its status *st (called by the auxiliary heat).
void Hvac_gas_valve(uint8_t* st, int s);
// The valve relay hvht_gas_valve and position output hvht_gas_valve_vo of stage 1 by its status.
void Hvac_gas_outputs();
