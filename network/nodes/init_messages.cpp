// The Brevane, JQV and rooftop initialisation messages (see init_messages.h).
#include "network/nodes/init_messages.h"

#include "network/nodes/node_requests.h"

const uint8_t* const DM_LAYOUTS[10] = {};
const uint8_t* const DC_LAYOUTS[11] = {};
const uint8_t* const CT_LAYOUTS[13] = {};

int Dm_init_payload(int, uint8_t*) { return 0; }
int Dc_init_payload(int, uint8_t*) { return 0; }
int Ct_init_payload(int, uint8_t*) { return 0; }
int Dm_init_step() { node_request.busy = 0; return 0; }
int Dc_init_step() { node_request.busy = 0; return 0; }
int Ct_init_step(int) { node_request.busy = 0; return 0; }
