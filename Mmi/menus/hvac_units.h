// Sensor-input lookups of the room-top controller lines, shared by their conditions and get
// functions. Both read the current air handler (cur_dim[AH]).
#pragma once

#include <cstdint>

// The one-bit mask of the type configured for sensor input `input` (1 to 8) of the current
// unit, as the manual-mode words carry it: type 1 bit 7, 2 bit 6, 3 bit 3, 4 bit 4, 5 bit 5,
// 7 bit 1, 8 bit 2, 9 (CO2) bit 10, 10 bit 12, 11 bit 13; any other type bit 0. An input
// outside 1 to 8 gives 0 (no bit).
uint16_t RTC_SI_type_mask(int32_t input);

// rtc_si_config of the lowest-numbered sensor input of the current unit whose type is `type`
// (0 not configured, 1 configured, 2 received from another unit); 0 when no input has it.
int32_t RTC_SI_type_configured(int32_t type);
