// Node configuration downloads: a node's configuration, held in the parameter database, sent
// as a short sequence of messages paced by the node's answers (one message per positive answer,
// through the outstanding request of node_requests.h). A run covers one node, or all rooftop
// units one after another; each node's result is stamped into octl_init_time (seconds since
// 1970) and octl_init_status (1 completed).
//
// Node_init_step is the dispatcher: the descriptor-driven download of the rooftop (type 5) and
// meter (type 6) nodes and the case-controller download (type 4) live here; a QMC (type 10)
// download is refused, as this database holds none of its settings; types 11, 12 and 13 have their fixed messages in
// init_messages.h.
#pragma once

#include <cstdint>

inline constexpr int INIT_ALL = 253;    // start a run over all rooftop units
inline constexpr int INIT_NEXT = 252;   // go on with the next unit of a run
inline constexpr int INIT_GO_ON = 254;  // go on with the same element
inline constexpr int INIT_ONE = 251;    // octl_init_flag value when no run over all units goes on

// The element (rooftop unit, meter) being downloaded and the index of its next message.
extern int init_element;
extern int init_step;

// One step of the download of node type node_type; command INIT_ALL, INIT_NEXT, INIT_GO_ON or
// the element (1-based) to download alone. Returns 1 when a message went out, 0 otherwise.
int Node_init_step(int node_type, int command);

// The rooftop unit's index of its last configuration message, by its software version.
int Rtc_last_message(int version);

// Builds message `row` of the plan of node type 5 or 6 for element `element` into buf (at
// least 22 bytes); returns its length (0 for a row outside the plan).
int Build_plan_message(int node_type, int element, int row, uint8_t* buf);

// Stamps the download result of a node (board-point index of its type) with the time now.
void Stamp_init_result(uint8_t point_type, int bpidx, bool ok);
