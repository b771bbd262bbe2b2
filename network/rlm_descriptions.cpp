#include "network/rlm_descriptions.h"
int Rlm_case(uint8_t*) { return 0; }
int Rlm_gn_info(uint8_t*) { return 0; }
