// The user interface's node requests on the field network: the record of the one request the
// user-interface task waits for, the message sequence counter, the pending-node marks of the
// field display, the simple requests (wink, broadcast wink, query, rooftop value) and the
// unpacking of value replies into the parameters that mirror a node's objects.
//
// A request is an ordinary task message addressed to this_38_addr * 256 + node; the I/O task
// answers for the node with the same code and sequence and swapped addresses. The user-interface
// task matches the answer against the record, counts the record's time-out down once a second
// and calls the step functions of the multi-message downloads (node_download.h,
// init_messages.h, generic_writes.h) after each positive answer.
#pragma once

#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "network/nodes/node_types.h"

struct task_msg;

// The outstanding request. The addresses are those of the request: dest_addr is the sender
// (own unit * 256 + 201) and node_addr the node (this_38_addr * 256 + node); an answer matches
// when its destination is dest_addr, its source node_addr and its code and sequence equal.
struct node_request_rec {
    uint16_t timeout_phrase;  // shown when the request times out
    uint16_t error_phrase;    // shown on a negative answer (input denied)
    uint16_t success_phrase;  // shown on a positive answer (4, a blank, for single writes)
    uint16_t msg_code;        // message code sent; 833 suppresses the node-data masking
    uint16_t dest_addr, node_addr;
    uint8_t sequence;
    uint16_t countdown;       // seconds left before the request times out
    uint16_t reread_period;   // seconds after a positive answer until the screen reads again
    uint8_t kind;             // 1 value read, 2 download or write step, 3 command
    uint8_t busy;             // 0 idle, 1 answer awaited, 2 answer being processed
    uint8_t node_type;        // index into node_type_desc
};

extern node_request_rec node_request;
// Called at the end of a command request (kind 3) with whether the node took it, by the layer
// that holds what the command is to keep once taken; null: nothing held.
extern void (*node_command_end)(bool accepted);
// The last sequence number handed out.
extern uint8_t msg_seq;
// The character drawn in fields whose node data is missing; 0: no masking.
extern uint8_t mmi_comm_fld_char;
// 1: Enter runs the put function of fields that are not editable.
extern uint8_t mmi_comm_run_enter;

inline constexpr uint16_t MMI_TASK_ID = 201;
inline constexpr uint16_t NODE_TIMEOUT = 35;  // seconds
inline constexpr uint16_t PH_TIME_OUT = 3294;
inline constexpr uint16_t PH_INPUT_DENIED = 3292;
inline constexpr uint16_t PH_SUCCESS = 2186;
inline constexpr int NODE_TEXT_MAX = 255;  // longest text or record a value reply carries

// Per node type: the time-stamp parameter of its watched values and the list of them.
struct node_watch_rec {
    uint16_t timestamp_pnum;     // 0: no watched values
    const uint16_t* watched;     // watched parameters, slot = position + 1
    int watched_count;
};
extern const node_watch_rec node_watch_desc[NODE_TYPE_COUNT];

// Ends a running field edit and stores both marks when either differs from mmi_comm_fld_char /
// mmi_comm_run_enter; otherwise nothing.
void Set_pending_node(int fld_char, int run_enter);

// The next sequence number, cycling 1, 2, ..., 15, 1 (a stored 0 or 15 gives 1).
uint8_t Next_msg_seq();

// Fills the record for a request to `node` (sequence from Next_msg_seq, own MMI as sender).
void Fill_node_request(uint8_t node_type, uint8_t node, uint16_t code, uint8_t kind, uint16_t timeout,
                       uint16_t reread, uint8_t busy, uint16_t timeout_phrase = PH_TIME_OUT,
                       uint16_t error_phrase = PH_INPUT_DENIED, uint16_t success_phrase = PH_SUCCESS);

// A node message was not sent because the field network is not running: no answer is awaited
// any more (the request is idle) and the message line says so.
void Report_network_not_running();

// Fills the record for a request to `node` of `node_type` (sequence, phrases, addresses) and
// sends it as a class-2 request with the option byte; returns 1 when it went out, 0 when no
// buffer was free (the record stays filled, so the time-out ends it) or when the field network
// is not running (Report_network_not_running).
int Send_node_req(uint8_t node_type, uint8_t node, uint16_t code, const void* payload, int len,
                  uint8_t option, uint8_t kind, uint16_t timeout, uint16_t reread,
                  uint16_t timeout_phrase = PH_TIME_OUT, uint16_t error_phrase = PH_INPUT_DENIED,
                  uint16_t success_phrase = PH_SUCCESS);

// Winks the QMC controller of the current evaporator; 0 when it has no node or nothing went.
int Wink_node();
// Broadcast wink to every Brevane case controller; 0 when no buffer was free.
int Send_node_reset();
// Queries a node (type 1-3); 0 for another type, a node 0 or no buffer.
int Send_node_query(uint8_t type, uint8_t node);
// Sends one value to the Carrier rooftop controller of the current HVAC unit (kind: the
// record's kind); 0 when the unit has no node.
int Send_ct_values(uint8_t value, uint8_t kind);
// Unpacks a value reply of node type 4, 5 or 10 into the mirror parameters; returns the number
// of values stored. A malformed reply stores what came before the fault and logs it.
int Store_node_values(int node_type, const task_msg* reply);

// Dotted-quad text of a host-order address into out (16 bytes); 0, or -1 without an address.
int Format_ip_address(const uint32_t* address, char* out);

// The node of an element of an address parameter (rf52_addr, rtc_addr, hvac_ct_addr, ...), given
// the element's value. An address parameter that is a point reference holds the board-point slot
// of the node's point, and the node's network address is the point number stored for that slot
// (the BP_NUM parameter of the point type), so slot and address differ in general; a parameter
// that is no reference holds the node's address itself. a receives the node's point of type
// `type`: for a reference the slot's point (bpidx: the slot), otherwise the point that has the
// address (bpidx 0 when none has). Returns the network address, 0 when the element names no node
// (no slot, a free slot, a point without an address).
int Node_of_element(uint8_t type, bp_addr& a, uint16_t pnum, int32_t value);

// The node that an address parameter names at the given indexes (see Node_of_element).
template <class... I>
int Ref_node(uint8_t type, bp_addr& a, uint16_t pnum, I... idx)
{
    return Node_of_element(type, a, pnum, Db_getval(pnum, idx...));
}

// The node that an address parameter names at the selection (cur_dim); 0 when none.
int Selected_node(uint8_t type, uint16_t addr_pnum);
