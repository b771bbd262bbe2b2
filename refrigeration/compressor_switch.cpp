#include "refrigeration/compressor_switch.h"

void Comp_switch(uint8_t, uint8_t) {}
void Count_comp_cycle() {}
void Count_comp_inv_reset() {}
void Count_cond_inv_reset() {}
void Reset_inverter(int) {}
void Copeland_oil_check() {}
float Night_setback_offset() { return 0; }
float Capacity_in_service() { return 0; }
void Clear_sg_flag() {}
