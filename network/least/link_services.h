// The services of the unit links that the write engine and the kernel call before the link
// layer exists.
//
// This is the least working form: changes of global writes are collected as change records in
// one pending block of a payload's size, and the block goes to this unit's own database
// interface task as function code 829 when it is flushed. What the link task then does with
// 829 (rewriting it into 824 for the partner units) belongs to the link layer, which replaces
// this file.
#pragma once

#include <cstdint>

// Most bytes the pending change block holds: one message payload.
constexpr int PARAM_CHANGE_BLOCK_SIZE = 528;
// Function code of the local block of parameter changes.
constexpr uint16_t CODE_PARAM_CHANGE_BLOCK = 829;

// Records one changed element for the peer unit. value is the address of the callback record's
// value field (an intptr_t holding the new value in storage units, floats in tenths; for text
// and raw storage the address of the new element bytes); pidx the definition record; n the
// number of indexes that follow (0 to 4, more are cut to 4). On a controller nothing happens
// while fewer than two units are connected. A record that would not fit the pending block
// flushes the block first. A bad pidx or an empty value is refused with an error line.
void Queue_param_change(const void* value, int pidx, int n, uint16_t i1 = 0, uint16_t i2 = 0,
                        uint16_t i3 = 0, uint16_t i4 = 0);

// Sends the pending parameter-change block to this unit's DBIF as 829, or discards it while
// fewer than two units are connected, and empties it. An empty block sends nothing.
void Flush_param_changes();

// Test access: the pending block and its fill length.
const uint8_t* Pending_param_changes(int* length);
