// The evaporator list of the Evap Detail Grid's evaporator line: its entries are the point
// indexes of the nodes whose description is an evaporator's, shown by the address each index
// stands for and the node's description.
#include <gtest/gtest.h>

#include <string>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "Mmi/tests/ui_task_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace evap_list_placement_test_file {

namespace {

using ui_test::Param_field;

constexpr uint16_t ARF_DYNLIST_EVAPS = 6719;

int Accept(param_change_ctx*) { return 0; }

class EvapListPlacementTest : public ui_test::Ui_task_fixture {};

TEST_F(EvapListPlacementTest, RowsShowTheAddressOfEachEvaporatorNode)
{
    // The case's node is at address 8, the air handler's at address 9; only slot 1 is an
    // evaporator's description, so the air handler's node (slot 2) is left out.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvgn_addr, 1), AOK);
    const int evap = Db_getval(rfgn_addr, 1, 1, 1), other = Db_getval(hvgn_addr, 1);
    ASSERT_GT(evap, 0);
    ASSERT_GT(other, 0);
    ASSERT_EQ(Db_putval(8, dbsy_octl_gn_bdpt_num, BPINDEX, evap), AOK);
    ASSERT_EQ(Db_putval(9, dbsy_octl_gn_bdpt_num, BPINDEX, other), AOK);
    db_change_hook_override[Db_pidx(octl_generic_file_idx)] = Accept;  // no description file to load
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, evap), AOK);
    ASSERT_EQ(Db_putval(2, octl_generic_file_idx, BPINDEX, other), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_category, 1, 1), AOK);
    ASSERT_EQ(Db_putval(4, octl_generic_category, 2, 1), AOK);
    ASSERT_EQ(Db_puts("Deli", octl_description, evap, 1), AOK);
    screen_field f = Param_field(3, FT_DY, 0, 16);
    f.arf = ARF_DYNLIST_EVAPS;
    Open({f});
    dynlist_tkn = 5;
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(dynlist_count, 1);
    EXPECT_EQ(dynlist_items[0], evap);
    EXPECT_NE(Row(3).find("  8 - Deli"), std::string::npos) << Row(3);
}

}  // namespace

}  // namespace evap_list_placement_test_file
