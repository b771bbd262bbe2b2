// Entry functions of the schedule screens and of the list of nodes whose board type is not
// known: the page size of each list and its page count (`total_pages`), and the rows of the
// unknown-node list.
#include <algorithm>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/least/page_count.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/value_format.h"

namespace {

constexpr int32_t UNKNOWN_BOARD_TYPE = 255;
constexpr int32_t NODE_ROWS = 120;
constexpr int32_t LIST_ROWS = 600;
constexpr int32_t HOLIDAY_SETS = 8;
constexpr int32_t SCHEDULES_PER_PAGE = 15;
constexpr int32_t HOLIDAYS_PER_PAGE = 3;

int32_t Pages(int32_t items, int32_t per_page) { return items <= 0 ? 0 : (items + per_page - 1) / per_page; }

}  // namespace

void Init_GSP_list()
{
    Set_per_page_to_15();
    total_pages = Pages(Db_getval(gsp_count), SCHEDULES_PER_PAGE);
}

void Init_holidays()
{
    Set_per_page_to_3();
    int32_t holidays = 0;
    for (int32_t k = 1; k <= HOLIDAY_SETS; ++k) holidays += std::max<int32_t>(Db_getval(syst_hol_config, k), 0);
    total_pages = Pages(holidays, HOLIDAYS_PER_PAGE);
}

void Init_unknown_node_id()
{
    page_offset = 0;
    flds_per_page = 1;
    // A node count beyond the node table is cut to it.
    const int32_t nodes = std::clamp<int32_t>(Db_getval(ndb_no_nodes), 0, NODE_ROWS);
    int32_t count = 0;
    for (int32_t j = 0; j < nodes && count < LIST_ROWS; ++j)
        if (Db_getval(ndb_board_type, j + 1) == UNKNOWN_BOARD_TYPE) Db_putval(j, list_arg1, ++count);
    Db_putval(count, list_count);
}
