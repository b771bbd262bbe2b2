// Lines of the lighting and history screens in the running user interface, each read or edited
// through the screen itself, in a site whose zone, override, board point and display slot
// numbers all differ: the dimmer an override drives on a zone's configuration page, and the
// logged point of the history screens in the view in use.
#include <gtest/gtest.h>

#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lighting_history_lines_test_file {

namespace {

class Lighting_lines : public ui_test::Ui_task_fixture {
protected:
    // Four zones of this controller; zones 3 and 1 dim, their dimmers at other board points.
    // Override 1 acts on zone 1, override 2 on zone 3.
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        ASSERT_EQ(Db_putval(4, lite_num_of_zones), AOK);
        for (int z = 1; z <= 4; ++z) ASSERT_EQ(Db_putval(1, lite_zone_type, z), AOK);
        ASSERT_EQ(Db_putval(1, lite_dimmer_enable, 3), AOK);
        ASSERT_EQ(Db_putval(1, lite_dimmer_enable, 1), AOK);
        ASSERT_EQ(Db_puts("Zone1 Dimmer", anlg_name, BPINDEX, Db_getval(lite_dimmer, 1)), AOK);
        ASSERT_EQ(Db_puts("Zone3 Dimmer", anlg_name, BPINDEX, Db_getval(lite_dimmer, 3)), AOK);
        ASSERT_NE(Db_getval(lite_dimmer, 3), 3) << "the dimmer's board point differs from its zone";
        ASSERT_NE(Db_getval(lite_dimmer, 1), 1) << "the dimmer's board point differs from its zone";
        ASSERT_EQ(Db_putval(2, movr_number_of_overrides), AOK);
        ASSERT_EQ(Db_putval(1, movr_zones_selected, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1, movr_zones_selected, 2, 3), AOK);
    }
    std::string Shown(int zone)
    {
        cur_dim.index[DIM_LZ] = uint8_t(zone);
        Go_to_screen(SCN_02_1116);
        Refresh_screen();
        return Row(16);
    }
};

TEST_F(Lighting_lines, OverrideDimmerIsTheDimmerOfTheZoneTheOverrideSelects)
{
    cur_dim.index[DIM_MOVR] = 2;  // the override last chosen in the menus selects zone 3
    EXPECT_NE(Shown(3).find("Override Dimmer"), std::string::npos) << Shown(3);
    EXPECT_NE(Shown(3).find("Zone3 Dimmer"), std::string::npos) << Shown(3);
    EXPECT_NE(Shown(1).find("Zone1 Dimmer"), std::string::npos) << Shown(1);
    EXPECT_NE(Shown(2).find("None"), std::string::npos) << "no override acts on zone 2: " << Shown(2);
    ASSERT_EQ(Db_putval(0, movr_zones_selected, 2, 3), AOK);
    EXPECT_NE(Shown(3).find("None"), std::string::npos) << "the override no longer acts on zone 3: " << Shown(3);
    ASSERT_EQ(Db_putval(3, movr_type, 1), AOK);
    EXPECT_NE(Shown(1).find("None"), std::string::npos) << "an override of neither kind drives no dimmer";
}

class History_lines : public ui_test::Ui_task_fixture {
protected:
    // Three logged sensors: LDP 4 "Walk-in Box", LDP 5 "Dairy Case", LDP 6 "Meat Case", each at a
    // board point unlike its LDP number. The manual view shows LDP 4 in slot 1, the automatic
    // view LDP 5; slot 3 was the last one selected in the menus.
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        ASSERT_EQ(Db_putval(3, lite_num_of_zones), AOK);
        const char* names[] = {"Walk-in Box", "Dairy Case", "Meat Case"};
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(Db_putval(BP_ALLOCATE, lite_inside_photo, k + 1), AOK);
            const int bp = Db_getval(lite_inside_photo, k + 1);
            ASSERT_NE(bp, 4 + k);
            ASSERT_EQ(Db_puts(names[k], anlg_name, BPINDEX, bp), AOK);
            const int ldp = 4 + k;
            ASSERT_EQ(Db_putval(1000000, hist_ldp_create_time, ldp), AOK);
            ASSERT_EQ(Db_putval(3, hist_ldp_samp_rate, ldp), AOK);
            ASSERT_EQ(Db_putval(2, hist_ldp_node_type, ldp), AOK);
            ASSERT_EQ(Db_putval(2, hist_ldp_data_type, ldp), AOK);
            ASSERT_EQ(Db_putval(anlg_current_value, hist_ldp_param_num, ldp), AOK);
            ASSERT_EQ(Db_putval(bp, hist_ldp_param_args, ldp, 1), AOK);
        }
        ASSERT_EQ(Db_putval(4, hist_disp_dp, 1, 1), AOK);
        ASSERT_EQ(Db_putval(5, hist_disp_dp, 1, 2), AOK);
        ASSERT_EQ(Db_putval(6, hist_disp_dp, 3, 1), AOK);
        cur_dim.index[DIM_HDISP] = 3;
    }
    void Open_screen(uint16_t id, int view)
    {
        ASSERT_EQ(Db_putval(view, hist_disp_auto_view), AOK);
        Go_to_screen(id);
        ASSERT_EQ(Run("advance 1\n"), 0);
    }
};

TEST_F(History_lines, PointLineShowsAndSetsThePointOfTheViewInUse)
{
    for (const uint16_t id : {SCN_10_0501, SCN_10_0502, SCN_10_0100}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(Db_putval(4, hist_disp_dp, 1, 1), AOK);
        ASSERT_EQ(Db_putval(5, hist_disp_dp, 1, 2), AOK);
        Open_screen(id, 1);
        EXPECT_NE(Row(4).find("Point   5 Dairy Case"), std::string::npos) << Row(4);
        // A number typed on the line is the point shown, in the automatic view's column.
        ASSERT_EQ(Run("text 6\nkey Enter\nadvance 2\n"), 0);
        EXPECT_NE(Row(4).find("Point   6 Meat Case"), std::string::npos) << Row(4);
        EXPECT_EQ(Db_getval(hist_disp_dp, 1, 2), 6);
        EXPECT_EQ(Db_getval(hist_disp_dp, 1, 1), 4) << "the manual view keeps its point";
        EXPECT_EQ(Db_getval(hist_disp_dp, 3, 1), 6) << "the slot selected elsewhere keeps its point";
        // The manual view shows its own point, and a number typed there changes it alone.
        Open_screen(id, 0);
        EXPECT_NE(Row(4).find("Point   4 Walk-in Box"), std::string::npos) << Row(4);
        ASSERT_EQ(Run("text 5\nkey Enter\nadvance 2\n"), 0);
        EXPECT_NE(Row(4).find("Point   5 Dairy Case"), std::string::npos) << Row(4);
        EXPECT_EQ(Db_getval(hist_disp_dp, 1, 1), 5);
        EXPECT_EQ(Db_getval(hist_disp_dp, 1, 2), 6);
    }
}

// A rooftop unit's CO2 reading (its value 10) logged as point 9 from node 6, which serves air
// handler 2 under CO2 control: the slot line of the sample view (slot 1) and the point's line
// of History Points (its fourth) name it in ppm, until the damper is disabled.
TEST_F(History_lines, RooftopCo2PointReadsPpmOnTheSlotAndListLines)
{
    constexpr int LDP = 9, NODE = 6, UNIT = 2;
    ASSERT_EQ(Db_putval(1000000, hist_ldp_create_time, LDP), AOK);
    ASSERT_EQ(Db_putval(5, hist_ldp_node_type, LDP), AOK);
    ASSERT_EQ(Db_putval(2, hist_ldp_data_type, LDP), AOK);
    ASSERT_EQ(Db_putval(18, hist_ldp_param_type, LDP), AOK);
    ASSERT_EQ(Db_putval(octl_rtc_current_value, hist_ldp_param_num, LDP), AOK);
    ASSERT_EQ(Db_putval(NODE, hist_ldp_param_args, LDP, 1), AOK);
    ASSERT_EQ(Db_putval(10, hist_ldp_param_args, LDP, 2), AOK);
    ASSERT_EQ(Db_putval(4, hist_num_of_ldps), AOK);
    ASSERT_EQ(Db_putval(UNIT, octl_rtc_ah_num, BPINDEX, NODE), AOK);
    ASSERT_EQ(Db_putval(1, hvdm_damper_enabled, UNIT), AOK);
    ASSERT_EQ(Db_putval(3, hvdm_cntl_mthd, UNIT), AOK);
    ASSERT_EQ(Db_putval(LDP, hist_disp_dp, 1, 1), AOK);
    for (const bool co2 : {true, false}) {
        SCOPED_TRACE(co2 ? "CO2 control" : "damper disabled");
        ASSERT_EQ(Db_putval(co2 ? 1 : 0, hvdm_damper_enabled, UNIT), AOK);
        Open_screen(SCN_10_0501, 0);
        EXPECT_EQ(Row(5).substr(11, 6) == "ppm   ", co2) << Row(5);
        Open_screen(SCN_10_0002, 0);
        EXPECT_EQ(Row(11).substr(30, 6) == "ppm   ", co2) << Row(11);
        EXPECT_NE(Row(11).find("  9"), std::string::npos) << "the fourth line is point 9: " << Row(11);
    }
}

// Hist Disp - QM lists the points logged from QMC controllers (node type 10) and Hist Disp - DM
// those of the DM controllers (11), each in slot order, beside the three sensors of the site.
TEST_F(History_lines, QmAndDmDisplayScreensListTheirOwnNodeType)
{
    const struct {
        int slot, node_type;
    } logged[] = {{13, 10}, {9, 11}, {11, 10}};
    for (const auto& l : logged) {
        ASSERT_EQ(Db_putval(1000000, hist_ldp_create_time, l.slot), AOK);
        ASSERT_EQ(Db_putval(l.node_type, hist_ldp_node_type, l.slot), AOK);
        ASSERT_EQ(Db_putval(octl_generic_value, hist_ldp_param_num, l.slot), AOK);
        ASSERT_EQ(Db_putval(7, hist_ldp_param_args, l.slot, 1), AOK);
    }
    ASSERT_EQ(Db_putval(6, hist_num_of_ldps), AOK);
    Open_screen(SCN_09_0472, 0);
    EXPECT_NE(Row(2).find("QM"), std::string::npos) << Row(2);
    EXPECT_EQ(Db_getval(list_nodetype, 1), 10);
    EXPECT_EQ(Row(5).substr(6, 3), " 11") << Row(5);
    EXPECT_EQ(Row(6).substr(6, 3), " 13") << Row(6);
    EXPECT_EQ(Row(7).substr(6, 3), "   ") << "two QMC points: " << Row(7);
    Open_screen(SCN_09_0471, 0);
    EXPECT_EQ(Db_getval(list_nodetype, 1), 11);
    EXPECT_EQ(Row(5).substr(6, 3), "  9") << Row(5);
    EXPECT_EQ(Row(6).substr(6, 3), "   ") << "one DM point: " << Row(6);
}

// Words that lines build in code are phrases of the user's language: in German, the zone's
// delay, the display's kind, a rooftop unit's analog cooling state, the audit languages on
// Authorization, a circuit's missing leak detector and a detector's shunt-trip relays, each named
// on its row.
class German_words : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sram_language = 3;
        ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    }
    void TearDown() override
    {
        sram_language = 0;
        Ui_task_fixture::TearDown();
    }
    std::string Open(uint16_t id, int row)
    {
        Go_to_screen(id);
        EXPECT_EQ(Run("advance 1\n"), 0);
        return Row(row);
    }
};

TEST_F(German_words, LinesBuiltInCodeSpeakTheUsersLanguage)
{
    ASSERT_EQ(Db_putval(3, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(10, lite_zone_status, 2), AOK);  // zone 2 waits out its pre-delay
    ASSERT_EQ(Db_putval(5, lite_delay_time_left, 2), AOK);
    cur_dim.index[DIM_LZ] = 2;
    EXPECT_NE(Open(SCN_02_1102, 6).find("Vorverz"), std::string::npos) << Row(6);
    EXPECT_EQ(Row(6).find("Pre delay"), std::string::npos) << Row(6);

    EXPECT_NE(Open(SCN_07_0102, 9).find("Echt"), std::string::npos) << "the LCD drawn as the device's: " << Row(9);

    ASSERT_EQ(Db_putval(2, hvac_num_of_ahu), AOK);
    ASSERT_EQ(Db_putval(2, hvac_cntl_mthd, 2), AOK);
    ASSERT_EQ(Db_putval(1, rtc_temp_cntl), AOK);
    ASSERT_EQ(Db_putval(5, hvac_status, 2), AOK);
    ASSERT_EQ(Db_putfval(35.0f, wkrt_damper_position), AOK);
    cur_dim.index[DIM_AH] = 2;
    EXPECT_NE(Open(SCN_02_0131, 9).find("Kühlung 35.0%"), std::string::npos) << Row(9);
    ASSERT_EQ(Db_putval(0, hvac_status, 2), AOK);
    EXPECT_NE(Open(SCN_02_0131, 9).find("Kühlung Aus"), std::string::npos) << Row(9);

    // Authorization: one row per audit language, its name beside its flag.
    ASSERT_EQ(Db_putval(0, audt_lang_enabl, 1), AOK);
    ASSERT_EQ(Db_putval(1, audt_lang_enabl, 4), AOK);
    const std::string german = Open(SCN_05_0101, 18);
    EXPECT_NE(german.find("Deutsch"), std::string::npos) << german;
    EXPECT_NE(german.find("Ja"), std::string::npos) << german;
    EXPECT_NE(Row(15).find("English"), std::string::npos) << Row(15);
    EXPECT_EQ(Row(15).substr(30, 5), "Nein ") << Row(15);

    // A circuit watched by no leak detector, and the shunt-trip relays of a detector that are off.
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CT] = 2;
    ASSERT_EQ(Db_putval(0, rfct_leak_monitor, 2, 2), AOK);
    EXPECT_EQ(Open(SCN_01_0149, 12).substr(30, 5), "Kein ") << Row(12);
    ASSERT_EQ(Db_putval(2, glob_leak_number_of_detectors), AOK);
    ASSERT_EQ(Db_putval(2, glob_leak_num_of_shunt_relay, 2), AOK);
    cur_dim.index[DIM_LEAK] = 2;
    Open(SCN_02_1212, 6);
    EXPECT_EQ(Row(6).substr(17, 3), "Aus") << Row(6);
    EXPECT_EQ(Row(6).substr(36, 3), "Aus") << Row(6);
}

}  // namespace

}  // namespace lighting_history_lines_test_file
