// Least developer watch: see the header.
#include "Mmi/interim/widgets_interim.h"

#include <cstdio>

#include "Database/db_access.h"

int32_t alt_watch_option = 0;
uint16_t alt_watch_pnum = 0;
dimension_list alt_watch_dim{};

void Format_watch_value(char* out, uint16_t pnum, int width, const dimension_list* dim)
{
    if (width < 0) width = 0;
    const int32_t v = Db_getval(pnum, DIMLIST, dim);
    if (last_get_err == PNUM) std::snprintf(out, size_t(width) + 1, "%s", "Invalid Watch Parameter");
    else if (last_get_err != AOK) std::snprintf(out, size_t(width) + 1, "%s", "Out of Bounds");
    else std::snprintf(out, size_t(width) + 1, "%d", int(v));
}
