// The section lines of a multi-evaporator generic controller's second status page: one line per
// evaporator section of the circuit, each with the section's name, and none past the sections
// the controller reports in the value its description names as the section count.
#include <gtest/gtest.h>

#include <string>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/mmi_task.h"
#include "Mmi/screens.h"
#include "Mmi/tests/cond_fixture.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"
#include "network/devices/device_slot.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace generic_evap_sections_test_file {

namespace {

constexpr int NODE = 3;       // the controller's board-point index
constexpr int FILE_SLOT = 1;  // the description slot it uses
constexpr int ADDRESS = 5;    // its network address
constexpr int COUNT_ENTRY = 4;  // the description's entry that reports the section count

class GenericEvapSections : public ui_test::Ui_task_fixture {};

TEST_F(GenericEvapSections, EachSectionLineNamesItsSection)
{
    struct Case {
        int multi;         // bit 0 of the description's subcategory: a multi-evaporator device
        int sections;      // sections the device reports
        const char* row9;  // the first section line, from column 1, 28 cells
        const char* row10;
        const char* row11;
    } cases[] = {
        {1, 2, "Section    Left bank        ", "Section    Right bank       ", "                            "},
        {1, 3, "Section    Left bank        ", "Section    Right bank       ", "Section    Door end         "},
        {0, 3, "                            ", "                            ", "                            "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        // Stored as they stand: the address hook would look for the node on the network.
        const point_type_def& t = point_type_rec[pdef[Db_pidx(rfgn_addr)].point_type];
        cond_test::Put_at(t.pnum[0], ADDRESS, NODE);  // the node is on the network
        cond_test::Put_at(t.pnum[4], NODE, ADDRESS);
        cond_test::Put_at(rfgn_addr, NODE, 1, 1, 1);
        cond_test::Put_at(octl_generic_file_idx, FILE_SLOT, NODE);
        cond_test::Put_at(octl_generic_category, 1, FILE_SLOT, 1);  // a case controller, not a pack
        cond_test::Put_at(octl_generic_category, c.multi, FILE_SLOT, 2);
        Device_slot(FILE_SLOT)->family.evap.num_of_cases_idx = COUNT_ENTRY;
        cond_test::Put_at(octl_generic_value, c.sections, NODE, COUNT_ENTRY);
        Db_puts("Left bank", octl_description, NODE, 1);
        Db_puts("Right bank", octl_description, NODE, 2);
        Db_puts("Door end", octl_description, NODE, 3);
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CT] = 1;
        cur_dim.index[DIM_OCTL] = NODE;
        Go_to_screen(SCN_01_1075);
        Refresh_screen();
        ASSERT_EQ(current_screen_id, SCN_01_1075);
        EXPECT_EQ(Row(9).substr(1, 28), c.row9);
        EXPECT_EQ(Row(10).substr(1, 28), c.row10);
        EXPECT_EQ(Row(11).substr(1, 28), c.row11);
    }
}

}  // namespace

}  // namespace generic_evap_sections_test_file
