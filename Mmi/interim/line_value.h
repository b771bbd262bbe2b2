// The value record of the line being served, in the least form the list lookups need.
//
// Get functions fill it, put functions read it; the callback dispatchers own it and will
// replace this file with the record and its reset.
#pragma once

#include <cstdint>

constexpr uint32_t LINE_KIND_TEXT = 0;
constexpr uint32_t LINE_KIND_INT = 0x100;
constexpr uint32_t LINE_KIND_FLOAT = 0x200;
constexpr uint32_t LINE_KIND_GRAPHIC = 0x300;
constexpr int LINE_VALUE_TEXT_SIZE = 44;  // at most 40 characters are shown

struct line_value_rec {
    uint32_t kind;
    int32_t minimum;
    int32_t maximum;
    int32_t value;       // or the bits of a float for LINE_KIND_FLOAT
    uint32_t auxiliary;  // the list callback of a dynamic-list field
    char text[LINE_VALUE_TEXT_SIZE];
};

extern line_value_rec line_value;

// Value 0, the widest limits, no auxiliary, empty text, kind 0.
void Reset_line_value();
