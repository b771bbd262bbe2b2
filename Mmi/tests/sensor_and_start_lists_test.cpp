// The start-screen, desuperheat, phase-loss and control-sensor lists driven by keys: each entry
// names the thing its value stands for, and what is chosen is what the line then shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "hooks/hook_support.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace sensor_and_start_lists_test_file {

namespace {

using ui_test::Param_field;

constexpr uint16_t ARF_DYNLIST_BP = 6689, ARF_DYNLIST_DESPHT = 6690, ARF_DYNLIST_SENSOR = 6691;

class SensorAndStartLists : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Db_putval(0, syst_auth_level, int(this_uconn));  // a supervisor
    }
    // A dynamic-list field of pnum whose action function is arf, 16 cells wide, on row 3.
    void Open_list(uint16_t pnum, uint16_t arf, uint8_t width = 16)
    {
        screen_field f = Param_field(3, FT_DY, pnum, width);
        f.arf = arf;
        Open({f});
    }
    // The texts of the open list's entries, in order, with their trailing blanks cut.
    static std::vector<std::string> Entries()
    {
        std::vector<std::string> out;
        for (int j = 0; j < popup_list.visible_count; ++j) {
            std::string t = popup_list.entry[j];
            t.erase(t.find_last_not_of(' ') + 1);
            out.push_back(t);
        }
        return out;
    }
};

// Two racks: rack 1 holds groups 1 and 3, rack 2 group 2; group 4 belongs to no rack. In rack
// order the groups are SG-One, SG-Three, SG-Two: the list offers them from the second on, so
// code 7 is SG-Three and code 8 SG-Two, and Home opens the group's rack.
TEST_F(SensorAndStartLists, StartScreenChoicesFollowTheRacksOrder)
{
    ASSERT_TRUE(Store_direct(refr_num_of_racks, 2));
    ASSERT_TRUE(Store_direct(refr_rack_exists, 1, 1));
    ASSERT_TRUE(Store_direct(refr_rack_exists, 1, 2));
    ASSERT_TRUE(Store_direct(refr_num_of_sctn_grps_per_rack, 2, 1));
    ASSERT_TRUE(Store_direct(refr_num_of_sctn_grps_per_rack, 1, 2));
    ASSERT_TRUE(Store_direct(refr_sctn_grp_index, 1, 1, 1));
    ASSERT_TRUE(Store_direct(refr_sctn_grp_index, 3, 1, 2));
    ASSERT_TRUE(Store_direct(refr_sctn_grp_index, 2, 2, 1));
    const char* names[] = {"SG-One", "SG-Two", "SG-Three", "SG-Four"};
    for (int g = 1; g <= 4; ++g) ASSERT_EQ(Db_puts(names[g - 1], rfsg_name, g), AOK);
    ASSERT_EQ(Db_putval(0, syst_main_screen), AOK);

    ASSERT_EQ(Run("show PREFERENCES\nadvance 1\nselect row 5 22\nkey +/-\nadvance 1\n"), 0);
    ASSERT_EQ(dynlist_count, 3 + 6) << "the fixed screens and the groups from the second on";
    std::vector<std::string> shown = Entries();
    ASSERT_GE(shown.size(), 9u);
    EXPECT_EQ(shown[7], "SG-Three");
    EXPECT_EQ(shown[8], "SG-Two");
    for (const std::string& t : shown) EXPECT_EQ(t.find("SG-Four"), std::string::npos) << "a group in no rack";
    // Entry 8, reached by keys from the entry of the stored code 0.
    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    ASSERT_EQ(Run("key +/-\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                  "advance 1\n"), 0);
    EXPECT_EQ(std::string(edit_copy.value.text).substr(0, 6), "SG-Two");
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 8);
    EXPECT_EQ(Row(5).substr(22, 6), "SG-Two") << Row(5);
    // Home opens the overview of the chosen group's rack, and keeps the choice.
    ASSERT_EQ(Run("key Home\nadvance 1\n"), 0);
    EXPECT_EQ(cur_dim.index[DIM_SG], 2u);
    EXPECT_EQ(cur_dim.index[DIM_RK], 2u);
    EXPECT_EQ(Db_getval(syst_main_screen), 8);
}

// The desuperheat sensor list of a group whose inlet sensor has no address: its entry names the
// sensor's use with the star mark of a point that does not decode; the outlet sensor is named.
TEST_F(SensorAndStartLists, DesuperheatEntriesNameTheirSensors)
{
    cur_dim.index[DIM_SG] = 2;
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_despht_out, 2), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_despht_in, 2), AOK);  // allocated, no address
    ASSERT_EQ(Db_putval(305, point_type_rec[2].pnum[0], BPINDEX, int(Db_getval(rfsg_despht_out, 2))), AOK);
    const int out = int(Db_checkbp(rfsg_despht_out, 2));
    ASSERT_GT(out, 0);
    ASSERT_EQ(Db_puts("Desup Leaving", anlg_name, BPINDEX, out), AOK);
    ASSERT_EQ(Db_putval(0, rfsg_mntr_sctn_temp_enabl, 2), AOK);
    ASSERT_EQ(Db_putval(0, rfsg_despht_sensor, 2), AOK);
    Open_list(rfsg_despht_sensor, ARF_DYNLIST_DESPHT);
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(dynlist_count, 2);
    const std::vector<std::string> shown = Entries();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Desuper In *") << "the inlet sensor has no address";
    EXPECT_EQ(shown[1], "Desup Leaving");
    ASSERT_EQ(Run("key Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfsg_despht_sensor, 2), 1);
    EXPECT_EQ(Db_getval(rfsg_despht_sensor, 1), 0) << "another group's choice";
}

// The phase-loss monitors are on/off inputs: a line wide enough for addresses shows each
// monitor's input address and name.
TEST_F(SensorAndStartLists, PhaseLossEntriesAreOnOffInputs)
{
    ASSERT_EQ(Db_putval(2, hvac_num_phase_loss_monitors), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvac_mntr_phloss_real_point, 2), AOK);
    const int input = int(Db_getval(hvac_mntr_phloss_real_point, 2));
    ASSERT_GT(input, 0);
    ASSERT_EQ(Db_putval(305, point_type_rec[0].pnum[0], BPINDEX, input), AOK);
    ASSERT_EQ(Db_puts("Phase Mon 2", point_type_rec[0].pnum[3], BPINDEX, input), AOK);
    bp_addr a{};
    Bp_from_bpidx(&a, 0, uint8_t(input));
    const std::string address = Bp_addr_text(&a);
    cur_dim.index[DIM_AH] = 3;
    Open_list(hvac_mntr_phloss, ARF_DYNLIST_BP, 24);
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    const std::vector<std::string> shown = Entries();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Not configured");
    char expected[40];
    std::snprintf(expected, sizeof expected, "%-6.6s Phase Mon 2", address.c_str());
    EXPECT_EQ(shown[2], expected);
}

// Return-air and photocell controls list their sensors by name after the three fixed entries.
TEST_F(SensorAndStartLists, ReturnAirAndPhotocellControlsNameTheirSensors)
{
    cur_dim.index[DIM_AH] = 2;
    ASSERT_EQ(Db_putval(1, hvac_num_retn_sensors, 2), AOK);
    const int ret = int(Db_getval(hvac_return_air_snsr, 2, 1));
    ASSERT_GT(ret, 0) << "the count allocates the sensor";
    ASSERT_EQ(Db_puts("Return Air 2", anlg_name, BPINDEX, ret), AOK);
    Open_list(hvac_retn_cntl_method, ARF_DYNLIST_SENSOR);
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    std::vector<std::string> shown = Entries();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2], "Average");
    EXPECT_EQ(shown[3], "Return Air 2");
    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);

    cur_dim.index[DIM_LZ] = 3;
    ASSERT_EQ(Db_putval(2, lite_num_photocells), AOK);
    const int photo = int(Db_getval(lite_shared_photo, 2));
    ASSERT_GT(photo, 0);
    ASSERT_EQ(Db_puts("Skylight East", anlg_name, BPINDEX, photo), AOK);
    Open_list(lite_control_sensor, ARF_DYNLIST_SENSOR);
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    shown = Entries();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[4], "Skylight East");
    for (const std::string& t : shown) EXPECT_EQ(t.find("?????"), std::string::npos);
}

}  // namespace

}  // namespace sensor_and_start_lists_test_file
