// The supply fan inverter of a local HVAC unit.
#include "hvac/fan_inverter.h"

int Hvac_inverter_faults(int) { return 1; }
void Hvac_fan_speed(int) {}
void Hvac_fan_speed_step(int, int, int) {}
void Hvac_fan_reset_alarm() {}
bool Hvac_drive_online(int) { return true; }
bool Hvac_heat_active() { return false; }
