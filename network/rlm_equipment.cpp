#include "network/rlm.h"
int Rlm_racks(rlm_request&) { return 0; }
int Rlm_circuit(rlm_request&) { return 0; }
int Rlm_circuits(rlm_request&) { return 0; }
int Rlm_ahu(rlm_request&) { return 0; }
int Rlm_ahus(rlm_request&) { return 0; }
int Rlm_light_zone(rlm_request&) { return 0; }
int Rlm_light_zones(rlm_request&) { return 0; }
