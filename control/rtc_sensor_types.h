// The sensor inputs of the rooftop controllers by type, for the HVAC control and its screens:
// the type setting of an input and the input of a unit that has a given type.
#pragma once

#include <cstdint>

// The number 1..8 of the first sensor input of the unit whose type setting (rtc_si1_type_cfg ..
// rtc_si8_type_cfg) equals type; 0 when none.
int RTC_find_SI_of_type(int unit, int type);
// The parameter of the type setting of sensor input n: 3730..3737 for n 1..8, 0 otherwise.
uint16_t RTC_SI_type_pnum(int n);
