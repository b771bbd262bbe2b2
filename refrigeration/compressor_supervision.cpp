#include "refrigeration/compressor_supervision.h"

void Oil_check() {}
void Discharge_temp_check() {}
void Inverter_check() {}
void Vfx_inverter_check() {}
void Oil_reset() {}
void Count_oil_reset() {}
bool Drive_online(uint8_t, uint8_t) { return true; }
