// What the node and meter puts share: the text of a message-box phrase with a device's name in
// its place, and the service-pin request that other node screens send too.
#pragma once

#include <cstddef>
#include <cstdint>

// out := phrase `phrase` with its first "%s" replaced by name (never used as a format); cut to
// size - 1 characters.
void Phrase_with_name(char* out, size_t size, uint16_t phrase, const char* name);

// Sends the service-pin request of node type node_type (function code `code`) to node
// `address`, reads the device's display name into line_value.text (flag 1 takes the HVAC
// unit's name for a generic node) and asks the user to press the node's service pin.
void Send_service_pin_request(int address, uint16_t code, uint8_t node_type, uint8_t flag);
