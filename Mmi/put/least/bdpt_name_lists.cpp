// The point list by name pattern (see bdpt_name_lists.h), least form: no cursor keeping.
#include "Mmi/put/least/bdpt_name_lists.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"

namespace {

constexpr int LIST_BYTES = 256;  // a count and at most 255 board-point indexes

}  // namespace

void Store_point_list(const uint8_t* list)
{
    const int before = int(Db_getval(list_mmi_bp, 1));
    for (int k = 0; k <= list[0]; ++k) Db_putval(list[k], list_mmi_bp, k + 1);
    for (int k = list[0] + 1; k <= before && k < LIST_BYTES; ++k) Db_putval(0, list_mmi_bp, k + 1);
    bdpt_list_len = list[0];
}

int Build_bdpt_list_by_name(uint8_t type, const char* pattern, int argument, bool cut_next_page)
{
    uint8_t list[LIST_BYTES] = {};
    if (Db_getbp(list, type, pattern ? pattern : "", argument) != AOK) list[0] = 0;
    Store_point_list(list);
    if (cut_next_page) Cut_next_page_at_end(int(flds_per_page), list[0]);
    Restore_list_cursor();
    return list[0];
}

void Restore_list_cursor() {}
