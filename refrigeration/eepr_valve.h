// The EEPR valve of a circuit that regulates its temperature by evaporator pressure.
#pragma once

// Modes of Eepr_valve_control.
constexpr int EEPR_REGULATE = 0;
constexpr int EEPR_CLOSE = 1;
constexpr int EEPR_HOLD = 2;
constexpr int EEPR_SETUP = 3;

// The valve of circuit ct0 (0-based) of suction group sg0 (0-based) in the given mode.
void Eepr_valve_control(int sg0, int ct0, int mode);
