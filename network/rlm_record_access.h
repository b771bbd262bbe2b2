// Field access of a remote data request record: the data bytes from offset 8 and their length
// word at offset 6 (little-endian), for the request handlers.
#pragma once

#include <cstdint>

#include "kernel/bytes.h"

constexpr int RLM_MAX_DATA = 520;

inline uint8_t* Rlm_data(uint8_t* rec) { return rec + 8; }
inline int Rlm_data_len(const uint8_t* rec) { return get_u16le(rec + 6); }

// Names the unit byte of the reply when a handler has read one from the request data.
void Rlm_set_reply_unit(uint8_t unit);

struct bp_addr;
// Decodes a four-byte point item (type, a, b, c) into a board-point address.
void Rlm_item_point(bp_addr* out, const uint8_t* item);
