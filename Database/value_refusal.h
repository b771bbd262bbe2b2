// The latest numeric write the database refused for its limits, kept so that the user
// interface can say why a typed value snapped back.
#pragma once

#include <cstdint>

// The record, the value refused and the limits, in storage units (tenths where the storage
// is a float). count grows with every refusal, so a caller tells whether its own writes met
// one.
struct value_refusal {
    uint32_t count;
    int32_t pidx;
    int64_t value;
    int32_t min;
    int32_t max;
    bool tenths;
};
extern value_refusal last_value_refusal;
