// Least form of the circuits' display names (see evap_names.h).
#include "network/least/evap_names.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "kernel/router.h"

char* Evap_point_name(char* out, size_t size, int sg, int ct)
{
    if (size == 0) return out;
    if (Rack_of_suction_group(sg) == 0 || ct < 1 || ct > 40) {
        std::snprintf(out, size, "n error");
        return out;
    }
    char name[32] = {};
    Db_gets(name, rfct_name, sg, ct);
    // Trailing blanks of the stored text are not part of the name.
    for (size_t n = std::strlen(name); n > 0 && name[n - 1] == ' '; --n) name[n - 1] = 0;
    if (name[0] != 0) {
        std::snprintf(out, size, "%s", name);
    } else {
        std::snprintf(out, size, "SG%02dCT%02d", sg, ct);
    }
    return out;
}
