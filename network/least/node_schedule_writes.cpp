// Least form of the schedule writes to generic nodes: the node link that carries them is not
// built, so nothing is sent; the schedule task's distribution bookkeeping runs as it will.
#include "network/least/node_schedule_writes.h"

void Gn_light(int, uint8_t) {}
void Gn_night_setback(int, uint8_t) {}
void Gn_hvac_night_setback(int, uint8_t) {}
void Gn_shutdown(int, uint8_t) {}
void Gn_gsp_night_setback_other(int, uint8_t) {}
void Gn_gsp_defrost(int, uint8_t) {}
