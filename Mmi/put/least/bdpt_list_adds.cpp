// Least form of the board-point list adders (see bdpt_list_adds.h).
#include "Mmi/put/least/bdpt_list_adds.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Mmi/put/least/screen_modes.h"

uint8_t Bdpt_point_configured(uint16_t pnum) { return Db_checkbp(pnum, DIMLIST, &local_dim) != 0 ? 1 : 0; }

int Bdpt_list_add_params(const int32_t* pnums, int32_t count, int first)
{
    // Bdpt_point_configured reads local_dim, so the current selection must be in place before the
    // loop tests its first PNUM.
    local_dim = cur_dim;
    int pos = first < 0 ? 0 : first;
    for (int32_t k = 0; pnums && k < count && pos < BDPT_LIST_MAX; ++k) {
        const uint16_t p = uint16_t(pnums[k]);
        if (!Bdpt_point_configured(p)) continue;
        // The slot's own kind byte is read back into the new entry, so a kind stored there
        // beforehand survives.
        bdpt_list[pos] = bdpt_list_entry{1, pnums[k], {0, 0, 0}, bdpt_list[pos].kind};
        ++pos;
    }
    if (pos > BDPT_LIST_MAX) pos = BDPT_LIST_MAX;
    // Entries from pos on drop out of the list: first 3 with two configured PNUMs gives length 5.
    bdpt_list_len = uint8_t(pos);
    return pos;
}

int Bdpt_list_add(int32_t pnum, int i1, int i2, int i3)
{
    if (bdpt_list_len >= BDPT_LIST_MAX) return BDPT_LIST_MAX;
    bdpt_list_entry& e = bdpt_list[bdpt_list_len];
    e.form = 0;
    e.pnum = pnum;
    e.index[0] = uint8_t(i1);
    e.index[1] = uint8_t(i2);
    e.index[2] = uint8_t(i3);
    return ++bdpt_list_len;
}
