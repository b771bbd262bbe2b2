// Least forms of the device-description lookups of the list callbacks: a drop-down list is
// the stored parameter list, and device descriptions hold no texts or points until the device
// library is built.
#include "lighting/least/list_sources.h"

#include <cstdio>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"

int Generic_drop_list(int32_t* params, int max)
{
    if (params == nullptr || max <= 0)
        return 0;
    int n = 0;
    for (int k = 1; k <= dim_table[DIM_GALMX].count && n < max; ++k) {
        const int32_t p = Db_getval(octl_generic_param_list, k);
        if (p != 0)
            params[n++] = p;
    }
    return n;
}

void Device_param_text(char* out, int, int index, bool)
{
    std::snprintf(out, GENERIC_TEXT_SIZE, "Param %d", index);
}

int Device_point_count(int) { return 0; }

void Device_point_name(char* out, int, int) { out[0] = 0; }
