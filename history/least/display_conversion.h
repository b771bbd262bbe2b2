// The history display conversion the trend graph needs, until the history subsystem's point
// names and display conversions exist.
#pragma once

#include <cstdint>

// A raw sample (tenths for float points) of logged data point ldp (1-600) in display units:
// converted by the point's parameter type when the point exists and its data type is 2 or 15,
// otherwise returned unchanged.
int32_t Hist_sample_to_display_int(int32_t raw, int ldp);
