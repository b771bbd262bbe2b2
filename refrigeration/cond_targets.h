// The condenser control value and its targets.
//
// Once per condenser step of a rack, Cond_targets turns the rack's condenser sensors and
// settings into the control value the fan staging compares with its points, the cut-in and
// cut-out point of every stage position (Cut In/Out method) or the target and one run of the
// rack's regulator (Target method), and the displayed saturated condensing temperature, target
// and wet bulb of the floating-head sensor types. The target is raised while the rack's hot-gas
// defrost valve is open or its first heat-reclaim stage runs.
//
// A control sensor that is missing or has failed (value error, not a finite number) leaves the
// control value without a number: the regulator is held off (Target method: no stage runs) and
// the Cut In/Out staging switches nothing until the sensor gives a value again.
#pragma once

#include <cstdint>

// rfcd_cntl_sensor_type.
inline constexpr int32_t COND_SENSOR_DROPLEG_TEMP = 0;
inline constexpr int32_t COND_SENSOR_DISCH_PRESS = 1;
inline constexpr int32_t COND_SENSOR_SAT_COND_TEMP = 2;
inline constexpr int32_t COND_SENSOR_AVG_COND_TEMP = 3;
inline constexpr int32_t COND_SENSOR_DROPLEG_PRESS = 4;
// rfcd_cntl_mthd.
inline constexpr int32_t COND_METHOD_CUT_IN_OUT = 1;
inline constexpr int32_t COND_METHOD_TARGET = 2;
// rfcd_fan_style.
inline constexpr int32_t COND_FANS_TWO_SPEED = 2;

// Stage positions the point tables hold (index = position, 1-based).
inline constexpr int COND_POINT_SLOTS = 16;

extern float cond_control_value;
extern float fan_cut_in[COND_POINT_SLOTS];
extern float fan_cut_out[COND_POINT_SLOTS];
extern float cond_target_value;
extern uint8_t target_mode;

// The step of the current rack (see above).
void Cond_targets();
// The raise of the target of the current rack: kind 0 as a pressure, 1 as a temperature;
// ambient in degrees F (not a number when the ambient sensor gives none).
float Cond_target_offset(int kind, float ambient);
// The rack's neutral-zone pressure band as a temperature band in kelvin at target (F).
float Neutral_zone_in_temp(float target);
// Forgets which sensor faults were logged (tests).
void Cond_targets_log_reset();
