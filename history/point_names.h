// The names under which logged data points are shown, and the display value of a sample.
//
// Hist_point_name builds the short name (at most 25 characters) of a logged point from its point
// type, parameter number and three indexes: the point's own name for sensor and relay points,
// the node or unit name followed by a label for the values of networked devices, and the
// parameter's name with its indexes for a parameter element. Labels are phrases in the current
// user-interface language.
#pragma once

#include <cstdint>

// Room a caller gives Hist_point_name: 25 characters and the terminating zero.
inline constexpr int HIST_NAME_SIZE = 26;

// Writes the display name of a logged point into out (HIST_NAME_SIZE bytes at least) and
// returns out. An undefined parameter gives "???<pnum>???"; a node without its unit or of a
// circuit of another type gives an empty text.
char* Hist_point_name(char* out, int point_type, uint16_t pnum, const uint8_t indexes[3]);
// The name of logged data point ldp (1-600) from its configuration; empty for a free point.
char* Hist_ldp_name(char* out, int ldp);
// A raw sample of logged data point ldp in display units: a float point (data type 2 or 15,
// tenths) is converted by its display format; any other sample, and any sample of a free or
// out-of-range point, is returned unchanged.
float Hist_sample_to_display(int32_t raw, int ldp);
// The same as a whole number (the trend graph's form): tenths stay tenths.
int32_t Hist_sample_to_display_int(int32_t raw, int ldp);
