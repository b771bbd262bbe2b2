// The schedule writes to generic nodes of the field network (node index 0..119, state).
#pragma once

#include <cstdint>

void Gn_light(int node, uint8_t state);
void Gn_night_setback(int node, uint8_t state);
void Gn_hvac_night_setback(int node, uint8_t state);
void Gn_shutdown(int node, uint8_t state);
void Gn_gsp_night_setback_other(int node, uint8_t state);
void Gn_gsp_defrost(int node, uint8_t state);
