// Writes of networked controllers' settings from their screens: the line writer that stores a
// mirrored setting locally and sends it to the node as an object-control request, and the
// sender of a prepared record to the rooftop controller of the selected HVAC unit.
#pragma once

#include <cstdint>

// Sends the served line's value to the node of node type node_type (4 case controller, 5
// rooftop controller, 10 QMC controller) whose address the type's address parameter holds at
// the three indexes, and stores it in its parameter once the request went out. A parameter with
// dimensions, one outside the type's mirrored range, or (type 10) one the object list does not
// hold is neither stored nor sent. With no controller named (an index 0) the value is stored
// here only. A refused write (node address 0: message input denied; a request that could not go
// out) stores nothing. Returns 1 when the value was stored, 0 when not.
int Write_node_param_from_line(int node_type, int index1, int index2, int index3);

// Sends len bytes of object-control records to the rooftop controller of the selected unit
// (cur_dim AH), with the progress message and the outstanding request filled. A unit without a
// node address sends nothing (message: input denied). Returns 1 when the request went out.
int Send_rtc_octl(const uint8_t* record, int len);
