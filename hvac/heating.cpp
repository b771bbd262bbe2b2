// Heat reclaim and auxiliary heat stages.
#include "hvac/heating.h"

#include "hvac/schedules.h"
#include "hvac/unit_steps.h"

float hvac_heat_offset;

bool Heat_stage_on(int status)
{
    return status == 7 || status == 8 || status == 9 || status == 10 || status == 15 || status == 16;
}
void Hvac_heat_control() { hvac_heat_offset = Hvac_heat_setback(); }
void Hvac_reclaim_stages() {}
void Hvac_aux_heat() {}
void Hvac_aux_stage(uint8_t*, int) {}
int Hvac_heat_amb_lockout(int) { return 0; }
void Hvac_reclaim_outputs() {}
void Hvac_aux_outputs() {}
