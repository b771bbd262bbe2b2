// Writes of networked controllers' settings from their screens: the line writer that stores a
// mirrored setting locally and sends it to the node as an object-control request, and the
// sender of a prepared record to the rooftop controller of the selected HVAC unit.
#pragma once

#include <cstdint>
#include <functional>

// Sends the served line's value to the node of node type node_type (4 case controller, 5
// rooftop controller, 10 QMC controller) whose address the type's address parameter holds at
// the three indexes. The value is held until the controller answers: a positive answer stores
// it in the line's parameter and runs `then` with then_arg (what the line keeps here besides, run with the
// line, value and selection as they were sent); a negative answer, a time-out or no answer
// stores nothing (Node_write_answered). A parameter with dimensions, one outside the type's
// mirrored range, or (type 10) one the object list does not hold is neither stored nor sent.
// With no controller named (an index 0) the value is stored here only, and `then` run at once.
// A refused write stores nothing and says why on the message line: node address 0 (input
// denied), a write still awaiting its answer (operation failed), a request that could not go
// out (field network not running, operation failed). Returns 1 when the value was stored or
// sent, 0 when refused.
int Write_node_param_from_line(int node_type, int index1, int index2, int index3, void (*then)(uint16_t) = nullptr,
                               uint16_t then_arg = 0);

// Holds what the node request just sent changes here until the node answers: its yes runs
// `taken` (with the line, value and selection as they were when it went out) and writes the
// edit's audit entry; a refusal, a time-out or no answer keeps and audits nothing.
void Hold_node_write(std::function<void()> taken);

// The end of the outstanding node command: the write held by Write_node_param_from_line is
// stored when the controller accepted it, and forgotten otherwise.
void Node_write_answered(bool accepted);

// Sends len bytes of object-control records to the rooftop controller of the selected unit
// (cur_dim AH), with the progress message and the outstanding request filled. What the record
// changes here is held until the controller answers: a positive answer runs `taken` (with the
// line, value and selection as they were sent) and writes the edit's audit entry; a negative
// answer, a time-out or no answer keeps nothing and audits nothing. A refused request sends and
// keeps nothing and says why on the message line: a unit without a node address (input
// denied), a write still awaiting its answer or a request that could not go out (operation
// failed, or the field network not running). Returns 1 when the request went out.
int Send_rtc_octl(const uint8_t* record, int len, std::function<void()> taken = {});
