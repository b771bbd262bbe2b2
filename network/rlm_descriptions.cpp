#include "network/rlm.h"
int Rlm_case(rlm_request&) { return 0; }
int Rlm_gn_info(rlm_request&) { return 0; }
