// The fixed initialisation messages of three node types, built field by field from the
// controller's parameters: the Brevane case controller (type 11, code 847, ten messages), the
// JQV case controller (type 13, code 872, eleven messages) and the Quenlar rooftop controller
// of type CT (type 12, code 870, thirteen messages, also sent in read mode, the node answering
// each with its own values of the message). Each payload starts with its message number
// (big-endian); every multi-byte field is big-endian on the wire: fields are built in host order
// and converted with the message's layout (Swap_by_layout: a count, then one size per field).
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
// A positive answer of the rooftop read: the node's values of the message last sent (answer,
// wire order, len bytes: the message as the node holds it) go to the current HVAC unit's
// parameters, then the next read step runs. An answer that is not that message, or that holds
// a value outside its parameter's limits, changes no parameter and ends the run "Operation
// Failed".
int Ct_read_step(const uint8_t* answer, int len);
// The index 0-12 of rooftop message `number` (-1 for none) and the length of message `index`
// (0 for none).
int Ct_message_index(int number);
int Ct_message_length(int index);
