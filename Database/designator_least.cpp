// The least form of the element designator, used for the tags of newly allocated board
// points: for each dimension with a designator prefix, the prefix and the two-digit index. The
// object-name module replaces it with the full form (designator formats of point references,
// racks and suction groups behind circuit and group ids).
#include "Database/designator.h"

#include <cstdio>
#include <cstring>

#include "Database/pdef.h"

void Db_designator(char* out, int pnum, int i1, int i2, int i3)
{
    constexpr size_t SIZE = 17;
    out[0] = '\0';
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return;
    const pdef_rec& r = pdef[pidx];
    const int idx[3] = {i1, i2, i3};
    size_t len = 0;
    for (int d = 0; d < r.dim_count && len < SIZE - 1; ++d) {
        const dim_rec& dim = dim_table[r.dim_ids[d]];
        if (dim.prefix[0] == '\0') continue;
        // A "*" prefix stands for an id resolved through its rack; its own name is shown here.
        const char* prefix = dim.prefix[0] == '*' ? dim.name : dim.prefix;
        const int n = std::snprintf(out + len, SIZE - len, "%-2.2s%02d", prefix, idx[d]);
        if (n < 0) break;
        len = std::strlen(out);
    }
}
