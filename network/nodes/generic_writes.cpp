// Generic-node writes, downloads and uploads (see generic_writes.h).
#include "network/nodes/generic_writes.h"

#include "network/nodes/node_requests.h"

int32_t octl_upload_flag = 0;

uint8_t Node_param_write(const uint8_t*, uint8_t, uint8_t, int, uint8_t) { return 0; }
uint8_t Node_param_write_ack(const uint8_t* p, uint8_t l, uint8_t k, int n) { return Node_param_write(p, l, k, n, 2); }
uint8_t Node_value_write(int, int, int, int32_t, uint8_t) { return 0; }
uint8_t Node_value_write_ack(int n, int i, int s, int32_t v) { return Node_value_write(n, i, s, v, 2); }
void Start_gn_download(int) {}
void Start_gn_upload(int) {}
void Gn_download_step(int) { node_request.busy = 0; }
void Gn_upload_step(int) { node_request.busy = 0; }
void Gn_defrost_start(int) {}
void Gn_defrost_stop(int) {}
void Gn_evap_defrost_start(int, int32_t) {}
void Gn_light(int, uint8_t) {}
void Gn_manual_function(int, int32_t) {}
void Gn_night_setback(int, uint8_t) {}
void Gn_shutdown(int, uint8_t) {}
void Gn_pack_night_setback(int, int32_t) {}
void Gn_coordinated_defrost(int, uint8_t) {}
void Gn_main_switch(int, uint8_t) {}
void Gn_hvac_mode(int, int32_t) {}
void Gn_hvac_fan(int, int32_t) {}
void Gn_hvac_night_setback(int, uint8_t) {}
void Gn_gsp_defrost(int, uint8_t) {}
void Gn_gsp_night_setback_other(int, uint8_t) {}
int Gn_message_count(int count, bool qr7) { return (count % 10 ? count / 10 + 2 : count / 10 + 1) + (qr7 ? 2 : 0); }
