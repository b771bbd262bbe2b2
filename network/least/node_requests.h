// The user interface's side of the field-network node link, in the least form the screen
// engine needs: the outstanding node request, the node-data marker, the rooftop unit's
// watched values with their time-stamp parameter (a part of the node-type descriptors that
// network/least/node_types.h does not carry yet) and the dotted-quad address text. The
// unit links, once built, move the watched values into the node-type table.
#pragma once

#include <cstdint>

struct node_request_rec {
    uint16_t timeout_phrase, error_phrase, success_phrase;
    uint16_t msg_code;      // 833 suppresses the node-data masking
    uint16_t dest_addr, node_addr;
    uint8_t sequence;
    uint16_t countdown, reread_period;
    uint8_t kind;           // 1 read, 2 initialisation, 3 other
    uint8_t busy;           // 0 idle, 1 waiting, 2 continued
    uint8_t node_type;
};

#include "network/least/node_types.h"

// Per node type: the time-stamp parameter of its watched values and the list of them.
struct node_watch_rec {
    uint16_t timestamp_pnum;     // 0: no watched values
    const uint16_t* watched;     // watched parameters, slot = position + 1
    int watched_count;
};

extern node_request_rec node_request;
// The character drawn in fields whose node data is missing; 0: no masking.
extern uint8_t mmi_comm_fld_char;
// 1: Enter runs the put function of fields that are not editable.
extern uint8_t mmi_comm_run_enter;
extern const node_watch_rec node_watch_desc[NODE_TYPE_COUNT];

// Dotted-quad text of a host-order address into out (16 bytes); 0, or -1 without an address.
int Format_ip_address(const uint32_t* address, char* out);
