// Generic nodes (node type 16, each described by a device-description slot) are written and
// read with message 890, whose first payload byte is a sub-code: single parameter writes
// (sub-code 6), the well-known functions that map to a node's parameters through its
// description's keys, and the download (sub-codes 3 and 5) and upload (sub-code 1) of a node's
// parameters, paced like the other downloads.
#pragma once

#include <cstdint>

inline constexpr int NODE_WRITE_PAYLOAD = 13;
inline constexpr uint16_t GENERIC_CODE = 890;

// Sends message 890 with the payload to generic node `node` (index 0-119) with link class
// `cls`. Refused while a node request is outstanding: returns the record's busy flag; a node
// without address: 0; else 1 when sent (0 when no buffer was free, or when the field network is
// not running: Report_network_not_running).
uint8_t Node_param_write(const uint8_t* payload, uint8_t length, uint8_t kind, int node,
                         uint8_t cls);
uint8_t Node_param_write_ack(const uint8_t* payload, uint8_t length, uint8_t kind, int node);
// Writes parameter index i (0-based) of the node's description in slot 0-9 with `value`.
uint8_t Node_value_write(int node, int i, int slot, int32_t value, uint8_t cls);
uint8_t Node_value_write_ack(int node, int i, int slot, int32_t value);
// The same, but 1 only when the write went out; 0 when the node was not reached, also while a
// node request waits for its answer (the device is not ready).
uint8_t Node_value_sent(int node, int i, int slot, int32_t value, uint8_t cls);
// The same, and once the write went out the node's cached value (octl_generic_value) takes it:
// 1 sent and cached; 0, and nothing cached, when the node was not reached (a node request waits
// for its answer, the node has no address, no buffer was free, a slot or parameter out of
// range). The screens and the remote data interface write through it, so a value the node never
// got is never shown as its setting.
uint8_t Node_value_write_cached(int node, int i, int slot, int32_t value, uint8_t cls);
// Writes `value` to the main-switch parameter of the description in slot 0-9, for the generic
// node that the point reference pnum holds at (i1, i2, i3). Returns 1 when the node has the value:
// the write went out, or its cached value already equals `value` (nothing is sent); 0 for a
// slot outside 0-9, a description without main-switch parameter, an unassigned reference, or a
// write that did not go out (a node request waits for its answer: the device is not ready).
uint8_t Write_generic_device_param(int slot, uint16_t pnum, int i1, int i2, int i3, int32_t value);

// Download or upload of the generic node at board-point index bpidx.
void Start_gn_download(int bpidx);
void Start_gn_upload(int bpidx);
// One message of a run: INIT_ALL (253) all listed nodes, INIT_NEXT (252) next node,
// INIT_GO_ON (254) go on, anything else the selected node.
void Gn_download_step(int command);
void Gn_upload_step(int command);
// The upload run's state flag (253 while a run over all listed nodes goes on).
extern int32_t octl_upload_flag;

// Well-known functions (node index 0-119); each does nothing when the node's description
// names no parameter for it. Each returns 1 when its writes went out, 0 when nothing (or not
// all) was sent: no such function in the description, or the node not reached (a node request
// waits for its answer: the device is not ready). Gn_light caches the light state only when
// it was sent.
uint8_t Gn_defrost_start(int node);
uint8_t Gn_defrost_stop(int node);
uint8_t Gn_evap_defrost_start(int node, int32_t v);
uint8_t Gn_light(int node, uint8_t on);
uint8_t Gn_manual_function(int node, int32_t v);
uint8_t Gn_night_setback(int node, uint8_t on);
uint8_t Gn_shutdown(int node, uint8_t on);
uint8_t Gn_pack_night_setback(int node, int32_t v);
uint8_t Gn_coordinated_defrost(int node, uint8_t on);
uint8_t Gn_main_switch(int node, uint8_t on);
uint8_t Gn_hvac_mode(int node, int32_t mode);
uint8_t Gn_hvac_fan(int node, int32_t mode);
uint8_t Gn_hvac_night_setback(int node, uint8_t on);
// Written by the global schedules: defrost (the case-defrost function) and the night setback
// of a node of another category (the night-setback function).
uint8_t Gn_gsp_defrost(int node, uint8_t state);
uint8_t Gn_gsp_night_setback_other(int node, uint8_t state);

// The number of messages of a node's download or upload run for `count` parameters.
int Gn_message_count(int count, bool qr7);
