// Rack alarm suspension and case soft-alarm override.
//
// Writing 3 to refr_rack_alarm_override (per rack) or rfct_soft_alarm_override (per case)
// starts a suspension of the set number of minutes, 2 cancels it. The step of every control
// cycle starts, runs down and ends them, showing the seconds left; other steps ask whether a
// suspension runs before they report the alarms it holds back.
#pragma once

#include <cstdint>

// The step of the control cycle.
void Alarm_override_step();
// True while rack rk's (1-5) alarm suspension runs.
bool Rack_suspension_running(uint8_t rk);
// True while the soft-alarm override of case ca (1-15) of circuit ct (1-40) of suction group
// sg (1-5) runs.
bool Case_override_running(uint8_t sg, uint8_t ct, uint8_t ca);
