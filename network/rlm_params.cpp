#include "network/rlm_params.h"
int Rlm_param_read(uint8_t*) { return 0; }
int Rlm_param_write(uint8_t*) { return 0; }
int Rlm_circuit_cmd(uint8_t*) { return 0; }
int Rlm_zone_cmd(uint8_t*) { return 0; }
int Rlm_output_cmd(uint8_t*) { return 0; }
int Rlm_gn_write(uint8_t*) { return 0; }
