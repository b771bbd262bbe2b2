// Point and object directory of the remote data interface.
#include "network/rlm.h"

const rlm_point_type rlm_point_types[RLM_POINT_TYPE_COUNT] = {};

const char* Rlm_unit_letter(int) { return " "; }
int Rlm_nth_point(int, int) { return 0; }
int Rlm_point_count(int) { return 0; }
char* Rlm_point_tag(char* out, int, int) { out[0] = 0; return out; }
char* Rlm_zone_name(char* out, size_t size, int) { if (size) out[0] = 0; return out; }
char* Rlm_circuit_name(char* out, size_t size, int, int, int) { if (size) out[0] = 0; return out; }

int Rlm_point_types(rlm_request&) { return 0; }
int Rlm_points(rlm_request&) { return 0; }
int Rlm_objects(rlm_request&) { return 0; }
int Rlm_counts(rlm_request&) { return 0; }
