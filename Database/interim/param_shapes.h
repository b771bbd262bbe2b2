// Shape of every parameter as the interim store needs it.
#pragma once

#include <cstdint>

struct param_shape {
    uint16_t pnum;
    uint8_t storage;    // 0 byte, 1 word, 2 float (tenths), 3 signed word, 4 long, 5 text, 6 raw
    uint16_t size;      // element size in bytes
    uint8_t dim_count;  // 0..3
    uint16_t counts[3];
    int32_t default_value;  // in storage units (floats in tenths)
};

extern const param_shape param_shapes[];
extern const int param_shape_count;

// Restores every parameter to its default (tests start from a fresh database).
void Db_interim_reset();
