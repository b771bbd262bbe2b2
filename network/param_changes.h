// Forwarding of parameter changes between the units of a site.
//
// The write engine hands every element a global write changed to Queue_param_change, which
// records it as a change record in one pending block of a payload's size. The block is sent
// every 20 ticks by the link task's flush timer, or at once when a record does not fit, as
// 829 to this unit's own DBIF, which turns it into 824 for the partners: a controller to every
// connected gateway, a gateway to its controller. A controller relays a gateway's 824 to the
// other gateways, never back to the sender; the receiver applies the records with local writes
// that do not forward them again.
//
// Change record (this unit's byte order; the link converts it): PNUM (16 bits), header (value
// type x 16 + index count 0-4), the indexes (16 bits each), the value by type: 0 one byte,
// 3 signed 16, 1 unsigned 16, 4 32 bits (integers take the first that fits, in that order),
// 2 signed 16-bit tenths, 15 32-bit tenths, 5 length byte and text, 6 length byte and raw.
#pragma once

#include <cstdint>

struct task_msg;

// Most bytes the pending change block holds: one message payload.
inline constexpr int PARAM_CHANGE_BLOCK_SIZE = 528;
// Function code of the local block of parameter changes.
inline constexpr uint16_t CODE_PARAM_CHANGE_BLOCK = 829;

// Value types of a change record.
enum : uint8_t {
    CHANGE_U8 = 0,
    CHANGE_U16 = 1,
    CHANGE_TENTHS16 = 2,
    CHANGE_S16 = 3,
    CHANGE_32 = 4,
    CHANGE_TEXT = 5,
    CHANGE_RAW = 6,
    CHANGE_TENTHS32 = 15,
};

// Records one changed element for the partner units. value is the address of the callback
// record's value field (an intptr_t holding the new value in storage units, floats in tenths;
// for text and raw storage the address of the new element bytes); pidx the definition record;
// n the number of indexes that follow (0 to 4, more are cut to 4). On a controller nothing
// happens while fewer than two units are connected. A record that would not fit the pending
// block flushes the block first. A bad pidx or an empty value is refused with an error line.
void Queue_param_change(const void* value, int pidx, int n, uint16_t i1 = 0, uint16_t i2 = 0,
                        uint16_t i3 = 0, uint16_t i4 = 0);

// Sends the pending block to this unit's DBIF as 829 (held while a transfer runs), or discards
// it while fewer than two units are connected, and empties it. An empty block sends nothing.
void Flush_param_changes();

// Empties the pending block without sending it.
void Discard_param_changes();

// Applies the records of a received 824 with local writes; stops at a record of an unknown
// type or one that runs past the payload. Returns the number of records applied; stored, when
// given, receives the number of them that changed a stored value.
int Apply_change_block(const task_msg* msg, int* stored = nullptr);

// 829 on a controller: rewritten into 824 for every used partner slot (copies for the second
// and later slots). True when the caller releases the buffer (no partner, empty payload).
bool Forward_local_changes_controller(task_msg* msg);
// 829 on a gateway: rewritten into 824 to the controller and routed; true to release (empty).
bool Forward_local_changes_gateway(task_msg* msg);
// 824 on a controller from slot `slot` (1-3): applied, then copied to every other used slot.
void Relay_partner_changes(const task_msg* msg, int slot);

// Test access: the pending block and its fill length.
const uint8_t* Pending_param_changes(int* length);
// Test access: the length of one change record at p (at most avail bytes), 0 when malformed.
int Change_record_length(const uint8_t* p, int avail);
