// Helpers the configuration hooks share; see hook_values.h.
#include "hooks/hook_values.h"

#include "Database/pdef.h"

// Finds the parameter's record in pdef, converts the three indexes to an element offset, and
// returns null if any check fails.
uint8_t* Stored_byte(uint16_t pnum, int i1, int i2, int i3)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return nullptr;
    const pdef_rec& r = pdef[pidx];
    if (r.esize != 1 || r.storage != 0) return nullptr;
    const int idx[3] = {i1, i2, i3};
    const int32_t e = Pdef_element_at(r, idx);
    return e < 0 ? nullptr : r.value + e;
}
