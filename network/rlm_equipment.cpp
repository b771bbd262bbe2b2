#include "network/rlm_equipment.h"
int Rlm_racks(uint8_t*) { return 0; }
int Rlm_circuit(uint8_t*) { return 0; }
int Rlm_circuits(uint8_t*) { return 0; }
int Rlm_ahu(uint8_t*) { return 0; }
int Rlm_ahus(uint8_t*) { return 0; }
int Rlm_light_zone(uint8_t*) { return 0; }
int Rlm_light_zones(uint8_t*) { return 0; }
int Rlm_circuit_record(char* out, int, int, int, int) { out[0] = 0; return 0; }
int Rlm_ahu_record(char* out, int, int) { out[0] = 0; return 0; }
int Rlm_zone_record(char* out, int, int) { out[0] = 0; return 0; }
