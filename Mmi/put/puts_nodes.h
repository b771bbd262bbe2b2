// What the node and meter puts share: the text of a message-box phrase with a device's name in
// its place, and the service-pin request that other node screens send too.
#pragma once

#include <cstddef>
#include <cstdint>

// The runs these puts start. multi_node_init: 5 while a download to every rooftop controller
// waits for the next entry of the communication-status screen (which starts it and sets 255),
// 16 while one to every generic node runs; multi_node_upload: 16 while an upload from every
// generic node runs; qmc_upload_flag: 1 once a controller's values were asked back. The node
// requests themselves carry the runs (octl_init_flag, octl_upload_flag); nothing else in this
// edition reads multi_node_upload or qmc_upload_flag.
extern uint8_t multi_node_init;
extern uint8_t multi_node_upload;
extern uint8_t qmc_upload_flag;

// out := phrase `phrase` with its first "%s" replaced by name (never used as a format); cut to
// size - 1 characters.
void Phrase_with_name(char* out, size_t size, uint16_t phrase, const char* name);

// Sends the service-pin request of node type node_type (function code `code`) to node
// `address`, reads the device's display name into line_value.text (flag 1 takes the HVAC
// unit's name for a generic node) and asks the user to press the node's service pin.
void Send_service_pin_request(int address, uint16_t code, uint8_t node_type, uint8_t flag);
