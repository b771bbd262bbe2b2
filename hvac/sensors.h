// The sensor inputs and calculated values of a local HVAC unit (hvac_unit): return-air,
// supply-air and zone temperatures, humidity, dew points and inside enthalpy, written to the
// unit's hvac_calc_ parameters. Temperatures in degrees F, humidity in percent.
//
// The sensor functions combine up to five sensors by the unit's method: 0 the lowest valid
// value, 1 the highest, 2 the average, 3 or more sensor (method - 2) alone; with one sensor
// configured, sensor 1 alone. They return 1 and write *out when a sensor was valid, else 0 and
// leave *out. The lowest, highest and average methods write 800, -800 or 0 to the output
// parameter even when no sensor was valid; a single sensor writes only a valid value. A
// sensor is valid when its point has an address and reports no value error.
#pragma once

// A unit pass of hvac_unit: while it is open, the sensor counts and methods are read once and
// kept for the rest of the pass, and the control temperatures for cooling and heating are worked
// out once, the later calls answering from the pass (not while the read trace is on). Closed at
// the pass's end, so a setting or sensor changed between passes is seen at the next.
void Hvac_sensor_pass_open();
void Hvac_sensor_pass_close();

int Hvac_return_air(float* out);
// Also reports the high supply-temperature alarm per valid sensor and sets hvac_high_supply
// from the last valid one (0 when none is valid).
int Hvac_supply_air(float* out);
// The zone temperature for cooling (cooling 1) or heating (0); reports the low and high zone
// temperature alarms per valid sensor.
int Hvac_zone_temp(float* out, int cooling);
// Humidity by hvdh_cntl_mthd: 1 and 2 the site sensors by other counts and methods, 3 the
// outside humidity sensor, 4 the outside dew point sensor, else the site humidity sensors.
int Hvac_humidity(float* out);
int Hvac_dewpoint_sensors(float* out);

// The control temperature for cooling (1) or heating (0): the zone sensors, else the return
// air. Writes the value and its source; for cooling also the inside enthalpy.
int Hvac_control_temp(float* out, int cooling);
// 1 when the supply temperature calls for the high-supply lockout of heat reclaim.
int Hvac_high_supply_test(float value);
// The zone, entering-air, discharge-air and setpoint dew points of a type-3 unit.
void Hvac_dewpoints();
// Enthalpy of moist air in BTU per pound of dry air, T in degrees F (30 to 140), RH in percent;
// 0 outside that range or for a negative RH.
float Enthalpy_f(float t, float rh);
