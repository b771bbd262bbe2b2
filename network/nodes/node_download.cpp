// Node configuration downloads (see node_download.h).
#include "network/nodes/node_download.h"

#include "network/nodes/node_requests.h"

int init_element = 0;
int init_step = 0;

int Node_init_step(int, int) { node_request.busy = 0; return 0; }
int Rtc_last_message(int) { return 0; }
int Build_plan_message(int, int, int, uint8_t*) { return 0; }
void Stamp_init_result(uint8_t, int, bool) {}
