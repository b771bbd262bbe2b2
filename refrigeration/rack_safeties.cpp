#include "refrigeration/rack_safeties.h"

void Phase_loss_check() {}
void Rack_shutdown_input() {}
void Discharge_pressure_safety() {}
void Dropleg_alarm() {}
void Desuperheat_alarm() {}
void Suction_temp_and_superheat() {}
void Suction_cutout() {}
void Desuperheat_control() {}
void Low_side_shutdown_check() {}
void Oil_pump_control(float) {}
void Oil_fan_control() {}
void Oil_heater_control() {}
uint8_t High_side_group() { return 0; }
void Set_group_comp_status(uint8_t, uint8_t) {}
