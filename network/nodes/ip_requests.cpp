// Requests to the IP service tasks (see ip_requests.h).
#include "network/nodes/ip_requests.h"

void Snmp_object_types(uint32_t*, int* count) { if (count) *count = 0; }
int Send_object_list(const uint32_t*, int, uint16_t, uint16_t) { return -1; }
int Resolve_snmp_host(int, const char*, uint8_t, uint16_t, uint32_t) { return -1; }
