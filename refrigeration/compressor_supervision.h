// Per-compressor supervision run by the compressor walk: the oil-pressure check with automatic
// resets and lockout, the discharge-temperature shutdowns, and the supervision of a compressor
// inverter (a relay-and-analog inverter or a networked drive) with resets and a bypass to
// across-the-line running. Each may set `cp_shutdown` and write rfcp_status.
#pragma once

#include <cstdint>

// Seconds without an inverter fault after which the reset count is cleared.
inline constexpr uint16_t INV_RESET_FORGET_SECONDS = 43200;

void Oil_check();
void Discharge_temp_check();
// Dispatches by rfcp_inv_cntl_type: 1 the relay-and-analog inverter, 2 Vfx_inverter_check.
void Inverter_check();
void Vfx_inverter_check();
// Starts an oil reset: compressor held off, reset relay on, reset counted.
void Oil_reset();
void Count_oil_reset();
// True when the networked drive of compressor c of group g answers on the field network (always
// true while the network status does not say it is being watched).
bool Drive_online(uint8_t g, uint8_t c);
