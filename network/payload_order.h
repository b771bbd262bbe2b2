// Byte order of link payloads and the gateway's messages to its controller.
//
// Payloads between units are big-endian; inside a unit they are in the unit's own order. Only
// the payload is converted, by function code; the header never is. Where a field decides how
// the rest is converted (a PNUM, a count, a change record's header), it is read before the
// conversion going out and after it coming in. Every length and offset is checked against the
// payload: a payload that does not fit its code's form is left as far as it was converted and
// reported, so the receiving side can drop it.
#pragma once

#include <cstddef>
#include <cstdint>

struct task_msg;

enum : int {
    SWAP_OUTGOING = 0,  // own order to link order
    SWAP_INCOMING = 1,  // link order to own order
};

// Converts the payload of a kind-0 message by its function code. Returns 0, or -1 when the
// payload is malformed for its code (the conversion stopped there). An outgoing 831 first
// sends an empty copy of itself to this unit's DBIF (it resets the list-load counters).
int Swap_message_payload(task_msg* msg, int direction);

// Converts a record by a byte layout: layout[0] is a count, then that many codes: 1 skips a
// byte, 2 reverses a 16-bit field, 4 a 32-bit field; any other code does nothing and does not
// advance. size bounds the record: a field that would pass it is left alone. Returns the bytes
// walked.
int Swap_by_layout(uint8_t* buf, const uint8_t* layout, int size = 0x7FFFFFFF);

// One trace line of an object-control value: kind 'R' for values read, anything else written.
void Trace_octl_param(const uint8_t* value, int node_type, int object_index, uint8_t subaddr,
                      int node, int size, char kind);

// Gateway mode only: builds a message from this unit's source_task to dest_task of the
// controller (this_38_addr) and routes it. Payload by code: 790 twelve bytes of data (class 0);
// 814, 820, 825, 830 none (class 0); 821 the 32-bit version of this unit's database image;
// 823 three bytes of data when data[0] is 1, else one; others one byte of data, or none.
void Send_gateway_message(uint16_t code, const void* data, int source_task, int dest_task);

// Stores a 16-byte release-level record into quik_rl_38, quik_new_db_time, quik_first_47_time
// and quik_38_neuron_id; returns 16.
int Unpack_release_levels(const uint8_t* record);

// Two upper-case hexadecimal digits of value and a NUL into buf (3 bytes); returns buf.
char* Byte_to_hex(char* buf, uint8_t value);
