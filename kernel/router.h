// The message router and unit addressing: where a built message goes, and the calls that build
// and send the common kinds of message.
//
// An address (msg_addr) is unit number x 256 + local id. Local ids 200-236 are tasks of a unit,
// 0-199 are field-network nodes (served by IOID). Units below 10 are controllers on the
// controller network, 100-129 gateway front ends (a gateway whose number modulo 20 equals this
// controller's number belongs to it), 200 the host link; 0xc900, 0xca00 and 0xcb00 are special
// link addresses. The link class (flags bits 7-6) picks the link task towards a gateway:
// 0 serial (R232), 1 and 2 Ethernet (ETHR), 3 modem (MODM).
#pragma once

#include <cstddef>
#include <cstdint>

struct task_msg;

// Delivers the message to a task of this unit, to IOID for a node, or to the link task that
// carries it to another unit; drops it otherwise. The buffer belongs to the router from the call
// on. Returns the result of ajsend, or of Release_buffer for a dropped message.
int Route_message(task_msg* msg);

// True when the router would drop a message for `dest` because it is bound for a field-network
// node (or IOID) while that network is not running (syst_io_network_status neither 255 nor 253).
bool Field_network_refuses(uint16_t dest);

// The send calls below take a pool-0 buffer, fill a kind-0 header (key 0, link class
// this_38_connport) and route it. They return 1 when the message was routed, 0 when no buffer
// was free or the payload length is negative, over the call's limit or given without data (the
// buffer is then discarded unsent), and 0 with an error on the console for a node message
// that the router dropped because the field network is not running. Addresses are full msg_addr values.
int Send_net_msg(uint16_t dest, const void* data, int len, uint16_t source, uint16_t code,
                 uint8_t sequence, uint8_t cmd_rc, uint8_t priority);  // limit 255
int Send_net_request(uint16_t dest, const void* data, int len, uint16_t source, uint16_t code,
                     uint8_t sequence, uint8_t cmd_rc);  // priority 2, limit 255
int Send_net_request20(uint16_t dest, const void* data, int len, uint16_t source, uint16_t code,
                       uint8_t sequence);  // command 20, priority 2, limit 255
// Object-control requests (code 255, priority 2).
int Send_octl_request(uint16_t dest, const void* data, int len, uint16_t source,
                      uint8_t sequence);  // command 0, limit 22
int Send_octl_request_sub(uint16_t dest, uint8_t sub_address, const void* data, int len,
                          uint16_t source, uint8_t sequence);  // command 0, limit 22
int Send_octl_request_long(uint16_t dest, const void* data, int len, uint16_t source,
                           uint8_t sequence);  // command 20, limit 100
int Send_octl_request_all(uint16_t dest, const void* data, int len,
                          uint16_t source);  // sub-address 255, sequence 23, command 2, limit 22
int Send_net_broadcast(uint16_t dest, const void* data, int len, uint16_t source,
                       uint16_t code);  // sub-address 255, sequence 23, command 2, limit 255
int Send_node_request(uint16_t dest, uint8_t sub_address, const void* data, int len,
                      uint16_t source, uint8_t sequence);  // code 848, command 0, limit 22
int Send_reply_831(uint16_t dest, const void* data, int len, uint16_t source,
                   uint8_t sequence);  // code 831, command 2, priority 1, limit 255

// Sends a message to the gateway on each partner connection (1-3, or 0xffff for all) whose
// slot is in use. Controller mode only, and only while two or more units are connected. Waits
// for a buffer one tick at a time. After 814 the slot is freed and the pending parameter
// changes are flushed. Codes 790 (12 bytes), 814 and 820 (none) have fixed payloads; any other
// code carries one byte from data, or none when data is empty.
void Send_partner_message(uint16_t code, const void* data, uint16_t connection, int source_task,
                          int dest_task);

// Builds and routes one message to task dest_task of another unit with the given sequence and
// link class, waiting for a buffer one tick at a time. The internal codes 32774 and 32775 go out
// as 259 and 260 after the pending parameter changes are flushed; 32777 carries the 16-bit value
// at data; 32778 the reason byte at data and its phrase text. Codes whose payload is taken from
// data are refused with an error when data is empty; any other code carries one byte from data,
// or none.
void Send_unit_message(uint16_t code, const void* data, int unit, uint8_t sequence,
                       int link_class, int source_task, int dest_task);

// The text of a connection notice's reason in the current language: the phrase of reasons
// 101-107, else "Communication error occurred:  #" and the number. Returns out.
char* Connection_notice_text(uint8_t reason, char* out, size_t size);

// The first connection slot 1-4 that is in use and has a logged-in user; 0 when none.
int First_partner_unit();

// True when the first syst_uconn_vals word of any connection slot holds a x 10000 + b.
bool Connection_value_matches(int32_t a, int32_t b);

// The rack 1-5 whose suction-group list holds the group; 0 when none (and for group 0, which
// marks an empty position).
int Rack_of_suction_group(int suction_group);
