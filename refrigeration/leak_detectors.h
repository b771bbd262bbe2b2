// Refrigerant leak detectors: up to 16 analog inputs, each switching an alarm relay and up to
// two shunt relays with its own cut-in and cut-out thresholds and delays.
#pragma once

#include <cstdint>

// Slots of a detector's countdowns in refr_cd.leak (refrigeration/countdowns.h).
inline constexpr int LEAK_CD_ALARM_ON = 0;
inline constexpr int LEAK_CD_ALARM_OFF = 1;
inline constexpr int LEAK_CD_SHUNT_ON = 2;
inline constexpr int LEAK_CD_SHUNT_OFF = 3;

// One pass over the configured detectors (glob_leak_number_of_detectors): switches their
// alarm and shunt relays by the detector's value x 10 against the thresholds, after the
// delays. A detector without a value (point not configured, or not a finite reading) is
// skipped and its relays keep their state.
void Leak_detector_step();
