// Point values and alarm settings of the remote data interface.
#include "network/rlm.h"

bool Rlm_point_value(rlm_reply&, const bp_addr&, int, uint8_t*, bool*) { return false; }
uint8_t Rlm_defrost_flag(const bp_addr&) { return 0; }
int32_t Rlm_gn_value(int, int) { return 0; }
int32_t Rlm_gn_limit(int, int, int) { return 0; }
uint8_t Rlm_gn_status(const bp_addr&, int) { return 0; }

int Rlm_values(rlm_request&) { return 0; }
int Rlm_info(rlm_request&) { return 0; }
int Rlm_alarm_setp(rlm_request&) { return 0; }
