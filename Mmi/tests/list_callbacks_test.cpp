// The control-sensor, humidity, lighting-relay, control-point and generic-device lists, driven
// through the running user interface: the field's action function registers the list, keys
// pick an entry and Enter commits it.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "Mmi/tests/ui_task_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace list_callbacks_test_file {

namespace {

using ui_test::Param_field;

constexpr uint16_t ARF_DYNLIST_SENSOR = 6691, ARF_DYNLIST_LITE = 6692, ARF_DYNLIST_MIS_CTRL_PT = 6694;
constexpr uint16_t ARF_HVAC_HUMIDITY = 6733, ARF_DYNLIST_GENERIC_BDPT = 6731;
constexpr uint16_t ARF_DYNLIST_DIR_RESULT = 6713, ARF_DYNLIST_EVAPS = 6719;

class ListCallbacksTest : public ui_test::Ui_task_fixture {
protected:
    // A dynamic-list field of pnum whose action function is arf, 16 cells wide.
    void Open_list(uint16_t pnum, uint16_t arf, uint16_t b = 0)
    {
        screen_field f = Param_field(3, FT_DY, pnum, 16);
        f.arf = arf;
        f.b = b;
        Open({f});
        dynlist_tkn = 5;
    }
    void TearDown() override
    {
        db_change_hook_override[Db_pidx(octl_generic_file_idx)] = nullptr;
        ui_test::Ui_task_fixture::TearDown();
    }
};

struct list_case {
    const char* name;
    uint16_t pnum;
    uint16_t arf;
    uint16_t b;
    int32_t stored;
    const char* keys;
    int32_t committed;
    const char* shown;  // the selected row's text just before Enter
};

void Setup_sources()
{
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 1;
    cur_dim.index[DIM_AH] = 1;
    Db_puts("Term A", anlg_name, BPINDEX, 5);
    Db_putval(5, rfct_defr_term, 1, 1, 1);
    Db_putval(2, glob_leak_number_of_detectors);
    Db_puts("Leak East", glob_leak_name, 2);
    Db_putval(1, hvac_num_zone_sensors, 1);
    Db_putval(1, hvdh_mntr_outside_humidity, 1);
    Db_putval(5, hvdh_outside_humidity);
    Db_putval(2, lite_num_of_zones);
    // New zones have relays of their own; these two are switched by a lighting panel.
    Db_putval(1, lite_num_of_panels);
    Db_putval(0, lite_zone_type, RANGE, 1, 2);
    Db_putval(2, lite_num_of_relays, 1);
    Db_putval(1, lite_num_of_relays, 2);
    // Three files listed for this connection.
    Db_putval(3, octl_dir_result_num, int(this_uconn));
    Db_puts("a.txt", octl_dir_result, 1, int(this_uconn));
    Db_puts("b.txt", octl_dir_result, 2, int(this_uconn));
    Db_puts("c.txt", octl_dir_result, 3, int(this_uconn));
}

const list_case list_cases[] = {
    {"defrost termination: All, Any, Average, One to one", rfct_defr_term_method, ARF_DYNLIST_SENSOR, 0, 0,
     "key +/-\nkey Down\nkey Down\n", 2, "Average"},
    {"cooling control: min, max, average", hvac_cool_cntl_method, ARF_DYNLIST_SENSOR, 0, 2, "key +/-\nkey Up\n", 1,
     "Max Temp"},
    {"leak monitor: none, then the detectors", rfct_leak_monitor, ARF_DYNLIST_SENSOR, 0, 0,
     "key +/-\nkey Down\nkey Down\n", 2, "Leak East"},
    {"outside humidity source", hvac_humi_cntl_method, ARF_HVAC_HUMIDITY, 2, 0, "key +/-\nkey Down\n", 1,
     nullptr},
    {"lighting relay: zone 1 relay b", lite_powerlink_zone, ARF_DYNLIST_LITE, 0, 0, "key +/-\nkey Down\nkey Down\n",
     2 + 1 * 8, nullptr},
    {"lighting relay: quick none commits Not configured", lite_powerlink_zone, ARF_DYNLIST_LITE, 0, 9, "key 0\n", 0,
     nullptr},
    {"status overview point: Default only", octl_status_overview_val, ARF_DYNLIST_GENERIC_BDPT, 0, 0, "key +/-\n", 0,
     "Default"},
    {"file: None, then every file listed, the last one too", rfct_mlc_tn, ARF_DYNLIST_DIR_RESULT, 0, 0,
     "key +/-\nkey Down\nkey Down\nkey Down\n", 3, "c.txt"},
};

TEST_F(ListCallbacksTest, KeySequencesCommitTheChosenEntry)
{
    for (const list_case& c : list_cases) {
        SCOPED_TRACE(c.name);
        Setup_sources();
        const int at = c.b ? c.b : 1;  // a line's b chooses its element
        Db_putval(c.stored, c.pnum, at, 1, 1);
        Open_list(c.pnum, c.arf, c.b);
        ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
        if (c.shown != nullptr && popup_list.state != POPUP_CLOSED) {
            EXPECT_EQ(Cells(3, 16).substr(0, std::string(c.shown).size()), c.shown);
        }
        ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
        EXPECT_EQ(Db_getval(c.pnum, at, 1, 1), c.committed);
        EXPECT_EQ(edit_mode, EDIT_NONE);
    }
}

// The evaporator list offers the network nodes whose device file is of category bit 0 or 1 (an
// evaporator or a case controller), in node order; the value is the position in that list.
TEST_F(ListCallbacksTest, EvaporatorListTakesTheNodesOfTheEvaporatorCategories)
{
    const struct {
        int node, file, category;
    } nodes[] = {{3, 1, 1}, {5, 2, 4}, {7, 3, 2}, {9, 4, 0}};
    // The description slot of a node is the device library's to set; here the test's.
    db_change_hook_override[Db_pidx(octl_generic_file_idx)] = [](param_change_ctx*) { return 0; };
    for (const auto& n : nodes) {
        ASSERT_EQ(Db_putval(n.file, octl_generic_file_idx, BPINDEX, n.node), AOK);
        ASSERT_EQ(Db_putval(n.category, octl_generic_category, n.file, 1), AOK);
    }
    // The first section's description names the node; its name is only the fallback.
    Db_puts("Dairy east", octl_description, 7, 1);
    Db_puts("Node 7", octl_name, BPINDEX, 7);
    Db_putval(0, rfct_mlc_tn);
    Open_list(rfct_mlc_tn, ARF_DYNLIST_EVAPS);
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(dynlist_count, 2);
    EXPECT_EQ(dynlist_items[0], 3);
    EXPECT_EQ(dynlist_items[1], 7);
    ASSERT_EQ(Run("key Down\nadvance 1\n"), 0);
    EXPECT_NE(Cells(3, 16).find(" - Dairy e"), std::string::npos) << Row(3);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfct_mlc_tn), 1);
}

TEST_F(ListCallbacksTest, ControlPointRowsOfCalculatedPointsOpenTheirScreen)
{
    ASSERT_EQ(Db_putval(2, cal_formula_units, 3), AOK);  // a digital calculated point
    ASSERT_EQ(Db_putval(7, cal_formula_units, 4), AOK);  // a numeric one: not an on/off control point
    Db_putval(0, mis_ro_oi_control_point, 1);
    Open_list(mis_ro_oi_control_point, ARF_DYNLIST_MIS_CTRL_PT);
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(dynlist_count, 2) << "entry 0 and the digital calculated point";
    EXPECT_EQ(dynlist_items[1], -3);
    ASSERT_EQ(Run("key Down\nadvance 1\n"), 0);
    EXPECT_EQ(popup_list.marks[popup_list.selected_row], '>');
    EXPECT_NE(Cells(3, 16).find("Ca-03"), std::string::npos) << Row(3);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(mis_ro_oi_control_point, 1), -3);
    // Key 3 picks entry 0 in an open list.
    ASSERT_EQ(Run("key +/-\nkey 3\nadvance 1\n"), 0);
    EXPECT_EQ(dynlist_selected, 0);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(mis_ro_oi_control_point, 1), 0);
}

TEST_F(ListCallbacksTest, LightingListNeverOverrunsItsByteValues)
{
    ASSERT_EQ(Db_putval(30, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(1, lite_num_of_panels), AOK);
    ASSERT_EQ(Db_putval(0, lite_zone_type, RANGE, 1, 30), AOK);  // panel zones
    for (int z = 1; z <= 30; ++z)
        ASSERT_EQ(Db_putval(6, lite_num_of_relays, z), AOK);
    screen_field f = Param_field(3, FT_DY, lite_powerlink_zone, 16);
    Set_global_v_fld(&f);
    edit_copy = {};
    Lite_list_callback(-2);
    ASSERT_GT(dynlist_count, 1);
    for (int k = 1; k < dynlist_count; ++k) {
        EXPECT_LE(dynlist_items[k], 255) << k;
        EXPECT_GE(dynlist_items[k] % 8, 1) << k;
    }
    Set_global_v_fld(nullptr);
}

}  // namespace

}  // namespace list_callbacks_test_file
