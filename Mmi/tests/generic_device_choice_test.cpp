// The device-choice action of the generic-device set-up screens: which case and node the line
// selects on each screen, and the list it hands to the editor.
#include <gtest/gtest.h>

#include "Mmi/menus/callbacks.h"
#include "Mmi/popup_list.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace generic_device_choice_test_file {

namespace {

using cond_test::Put;
using cond_test::Put_at;

class Device_choice : public cond_test::Cond_fixture {};

TEST_F(Device_choice, EachScreenSelectsItsNode)
{
    cur_dim.index[DIM_AH] = 2;
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 4;
    Put_at(hvgn_addr, 5, 2);             // air handler 2: node 5
    Put_at(rfgn_pack, 6, 1);             // rack 1's pack: node 6
    Put_at(rfct_type, 6, 1, 3);          // circuit 3 of group 1: a generic device, node 7
    Put_at(rfgn_addr, 7, 1, 3, 1);
    Put_at(rfgn_addr, 8, 1, 4, 3);       // case 3 of the selected circuit 4: node 8
    const struct {
        uint16_t screen;
        uint16_t o;
        int32_t node, ca;
    } rows[] = {
        {SCN_02_1060, 0, 5, 0}, {SCN_01_1200, 0, 6, 0}, {SCN_01_1201, 3, 7, 1}, {SCN_01_1076, 3, 8, 3},
    };
    for (const auto& r : rows) {
        Show_screen(r.screen);
        flds_per_page = 8;
        page_num = 1;
        line.o = r.o;
        dynlist_callback = nullptr;
        Dynlist_generic_device();
        EXPECT_EQ(cur_dim.index[DIM_OCTL], r.node) << r.screen;
        EXPECT_EQ(cur_dim.index[DIM_CA], r.ca) << r.screen;
        EXPECT_EQ(dynlist_callback, Generic_device_list_callback) << r.screen;
    }
}

TEST_F(Device_choice, PlainCircuitOfThePackListSelectsItsCaseSensor)
{
    cur_dim.index[DIM_SG] = 1;
    Put_at(rfct_type, 0, 1, 2);
    Put_at(rfct_case_temp, 9, 1, 2, 1);
    Show_screen(SCN_01_1201);
    flds_per_page = 8;
    page_num = 1;
    line.o = 2;
    Dynlist_generic_device();
    EXPECT_EQ(cur_dim.index[DIM_ANLG], 9);
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 9);
    EXPECT_EQ(cur_dim.index[DIM_CA], 1);
}

}  // namespace

}  // namespace generic_device_choice_test_file
