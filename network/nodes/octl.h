// Object-control records and the release-level record.
//
// A request to a field-network node (function code 255 or 254) carries a sequence of records,
// each an object id followed by the object's value in the node's own wire type (the object
// list of the node type, network/nodes/node_types.h). Append_octl builds one record from a
// value of any storage type, converting scale, units and width; values stand in the host's
// byte order (the link layer swaps them). A payload of records holds at most 22 bytes (200 for
// node type 10).
//
// The release-level record identifies a controller's database in link exchanges and snapshot
// files: 16 bytes, host byte order.
#pragma once

#include <cstdint>

inline constexpr int OCTL_PAYLOAD_LIMIT = 22;
inline constexpr int OCTL_PAYLOAD_LIMIT_QMC = 200;  // node type 10
inline constexpr int RELEASE_LEVEL_SIZE = 16;

// Bytes of the object's value on the wire: 1, 2 or 4 for the numeric wire types (2 for the
// 16-bit forms 16 to 19), the parameter's element size for text and raw; -1 for a node type
// outside 0-16, a type without object list, an index beyond the count, an object without a
// parameter or a wire type not handled.
int Octl_object_size(int node_type, int object_index);

// Bytes one record of the object takes in a payload: its id (two bytes for node type 10, and
// for node type 5 from object 254 on) and its value; -1 where Octl_object_size has no size.
int Octl_record_size(int node_type, int object_index);

// Appends one record at data index `at` of buf and returns the new data index. buf holds at
// least OCTL_PAYLOAD_LIMIT bytes (OCTL_PAYLOAD_LIMIT_QMC for node type 10). source_type is the
// type of *value (0 byte, 1 16-bit, 2 float, 3 signed 16-bit, 4 32-bit, 5 text, 6 already in
// the object's wire type); raw and native values hold the object's size in bytes, a text is
// read up to its terminator or the object's size. A record that would not fit, an unknown
// object or source type, or an empty buffer or value is refused with a logged line and `at`
// is returned unchanged.
uint8_t Append_octl(int source_type, uint8_t* buf, uint8_t at, int node_type, int object_index,
                    const void* value);
uint8_t Append_octl_long(uint8_t* buf, uint8_t at, int node_type, int object_index,
                         int32_t value);
uint8_t Append_octl_float(uint8_t* buf, uint8_t at, int node_type, int object_index, float value);
uint8_t Append_octl_raw(uint8_t* buf, uint8_t at, int node_type, int object_index,
                        const void* value);
uint8_t Append_octl_native(uint8_t* buf, uint8_t at, int node_type, int object_index,
                           const void* value);

// Writes the release-level record (quik_rl_38, quik_new_db_time, quik_first_47_time,
// quik_38_neuron_id) into buf, which holds at least RELEASE_LEVEL_SIZE bytes; returns 16.
int Pack_release_levels(uint8_t* buf);
