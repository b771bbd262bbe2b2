// The fixed initialisation messages of three node types, built field by field from the
// controller's parameters: the Brevane case controller (type 11, code 847, ten messages), the
// JQV case controller (type 13, code 872, eleven messages) and the Quenlar rooftop controller
// of type CT (type 12, code 870, thirteen messages, also sent in read mode). Each payload
// starts with its message number (big-endian); every multi-byte field is big-endian on the
// wire: fields are built in host order and converted with the message's layout
// (Swap_by_layout: a count, then one size per field).
#pragma once

#include <cstdint>

inline constexpr int INIT_MSG_BUF = 32;

// Layouts of the messages, in message order; the rooftop layouts start after the number.
extern const uint8_t* const DM_LAYOUTS[10];
extern const uint8_t* const DC_LAYOUTS[11];
extern const uint8_t* const CT_LAYOUTS[13];

// Builds Brevane message 1-10 (100 ... 900) for the current evaporator into buf (32 bytes,
// wire order); returns its length, 0 for a number outside 1-10.
int Dm_init_payload(int step, uint8_t* buf);
// Builds JQV message 1-11 (100 ... 1100) for the current evaporator's circuit; as above.
int Dc_init_payload(int step, uint8_t* buf);
// Builds rooftop message index 0-12 (100 ... 1200) for the current HVAC unit; as above.
int Ct_init_payload(int index, uint8_t* buf);

// One step of the Brevane download (called through Node_init_step(11, ...)).
int Dm_init_step();
// One step of the JQV download (called through Node_init_step(13, ...)).
int Dc_init_step();
// One step of the rooftop download or read: mode 5 download started by the menu, 0 download
// step, 1 read step.
int Ct_init_step(int mode);
