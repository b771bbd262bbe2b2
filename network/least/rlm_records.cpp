// The remote data interface's alarm-log, equipment, description, parameter and history requests
// in their least form: each answers with no data. The files that build them replace this one.
#include "network/rlm.h"

int Rlm_alarm_ack(rlm_request&) { return 0; }
int Rlm_alarm_log(rlm_request&) { return 0; }
int Rlm_alarm_clear(rlm_request&) { return 0; }
int Rlm_alarm_log2(rlm_request&) { return 0; }
int Rlm_alarm_texts(rlm_request&) { return 0; }
int Rlm_racks(rlm_request&) { return 0; }
int Rlm_circuit(rlm_request&) { return 0; }
int Rlm_light_zone(rlm_request&) { return 0; }
int Rlm_ahu(rlm_request&) { return 0; }
int Rlm_ahus(rlm_request&) { return 0; }
int Rlm_light_zones(rlm_request&) { return 0; }
int Rlm_circuits(rlm_request&) { return 0; }
int Rlm_case(rlm_request&) { return 0; }
int Rlm_gn_info(rlm_request&) { return 0; }
int Rlm_param_read(rlm_request&) { return 0; }
int Rlm_param_write(rlm_request&) { return 0; }
int Rlm_circuit_cmd(rlm_request&) { return 0; }
int Rlm_zone_cmd(rlm_request&) { return 0; }
int Rlm_output_cmd(rlm_request&) { return 0; }
int Rlm_gn_write(rlm_request&) { return 0; }
int Rlm_hist_cfg(rlm_request&) { return 0; }
int Rlm_samples(rlm_request&) { return 0; }
