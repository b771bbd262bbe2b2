// Display names of logged points and display values of samples; see point_names.h.
#include "history/point_names.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pnum.h"

char* Hist_point_name(char* out, int, uint16_t, const uint8_t*)
{
    out[0] = 0;
    return out;
}

char* Hist_ldp_name(char* out, int)
{
    out[0] = 0;
    return out;
}

float Hist_sample_to_display(int32_t raw, int) { return float(raw); }
int32_t Hist_sample_to_display_int(int32_t raw, int) { return raw; }
