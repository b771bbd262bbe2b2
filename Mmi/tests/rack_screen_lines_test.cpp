// Lines of the rack, suction-group and compressor screens driven by keys in a site whose
// indexes all differ: rack 2 holds suction groups 4 (its first) and 3; the compressor shown is
// compressor 2 of group 3. Each line shows and changes its own element.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/painter.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "testsupport/script.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "hooks/hook_support.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rack_screen_lines_test_file {

namespace {

constexpr int RACK = 2, SG = 3, OTHER_SG = 4, COMP = 2;
constexpr int FAILURES_TRACED = 50;  // the monitor level at which failed reads are traced

class RackScreenLines : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Db_putval(0, syst_auth_level, int(this_uconn));  // a supervisor
        ASSERT_TRUE(Store_direct(refr_num_of_racks, 2));
        for (int r = 1; r <= 2; ++r) ASSERT_TRUE(Store_direct(refr_rack_exists, 1, r));
        ASSERT_TRUE(Store_direct(refr_num_of_sctn_grps_per_rack, 2, RACK));
        ASSERT_TRUE(Store_direct(refr_sctn_grp_index, OTHER_SG, RACK, 1));
        ASSERT_TRUE(Store_direct(refr_sctn_grp_index, SG, RACK, 2));
        for (int g : {SG, OTHER_SG}) ASSERT_TRUE(Store_direct(rfcp_num_of_comp, 3, g));
        cur_dim.index[DIM_RK] = RACK;
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_CP] = COMP;
    }
    static bool Shows(int row, const std::string& text) { return Row(row).find(text) != std::string::npos; }
};

// "Comp Drive Missing" belongs to a compressor driven by a VFX drive whose drive point has no
// address; a compressor without a drive misses nothing.
TEST_F(RackScreenLines, DriveMissingOnlyForAVfxCompressor)
{
    ASSERT_TRUE(Store_direct(rfcp_inv_cntl_type, 0, SG, COMP));
    ASSERT_TRUE(Store_direct(rfcp_inv_cntl_type, 2, OTHER_SG, COMP));  // another group's compressor
    ASSERT_EQ(Run("show 01-0103\nadvance 1\n"), 0);
    ASSERT_TRUE(Shows(2, "Compressor")) << Row(2);
    for (int row = 4; row < 23; ++row) EXPECT_FALSE(Shows(row, "Drive Missing")) << row << ": " << Row(row);

    ASSERT_TRUE(Store_direct(rfcp_inv_cntl_type, 2, SG, COMP));
    ASSERT_EQ(Run("show 01-0103\nadvance 1\n"), 0);
    EXPECT_TRUE(Shows(15, "Comp Drive Missing")) << Row(15);
}

// The group's proof type reads by name and is chosen from its list: the group shown changes,
// the rack's other group does not.
TEST_F(RackScreenLines, ProofTypeIsChosenByName)
{
    ASSERT_EQ(Db_putval(2, rfcp_proof_type, SG), AOK);
    ASSERT_EQ(Db_putval(1, rfcp_proof_type, OTHER_SG), AOK);
    ASSERT_EQ(Run("show 01-0103\nadvance 1\n"), 0);
    EXPECT_EQ(Row(5).substr(2, 10), "Proof Type") << Row(5);
    EXPECT_EQ(Row(5).substr(23, 7), "Current") << Row(5);
    ASSERT_EQ(Run("select row 5 23\nkey +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfcp_proof_type, SG), 3);
    EXPECT_EQ(Db_getval(rfcp_proof_type, OTHER_SG), 1);
    EXPECT_EQ(Row(5).substr(23, 6), "Bitzer") << Row(5);
    ASSERT_EQ(Run("key Esc\nadvance 1\nshow 01-0103\nadvance 1\n"), 0);
    EXPECT_EQ(Row(5).substr(23, 6), "Bitzer") << Row(5);
}

// Suction Service 2 of group 3 on rack 2: the discharge line reads the rack's discharge
// pressure sensor and the liquid-level line the rack's level sensor, each through its own
// board point (slots 2 and 3, wired after a first sensor of another use takes slot 1).
TEST_F(RackScreenLines, SuctionServiceShowsTheRacksDischargeAndLevel)
{
    int next = 301;
    auto wire = [&next](uint16_t ref, int idx, float value) {
        ASSERT_EQ(Db_putval(BP_ALLOCATE, ref, idx), AOK);
        const int slot = int(Db_getval(ref, idx));
        ASSERT_GT(slot, 0);
        ASSERT_EQ(Db_putval(next++, point_type_rec[2].pnum[0], BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putfval(value, anlg_current_value, BPINDEX, slot), AOK);
    };
    wire(rfsg_sctn_psi, OTHER_SG, 21.0f);
    wire(rfcd_dsch_psi, RACK, 150.0f);
    wire(rfcd_dsch_psi, 1, 99.0f);  // another rack's
    ASSERT_TRUE(Store_direct(rfsu_mntr_liq_lvl_type, 0, RACK));
    wire(rfsu_liq_lvl_anlg_inp, RACK, 42.0f);
    ASSERT_EQ(Run("show 01-0175\nadvance 1\n"), 0);
    int discharge = -1, level = -1;
    for (int row = 4; row < 23; ++row) {
        if (Row(row).substr(2, 9) == "Discharge") discharge = row;
        if (Row(row).substr(2, 12) == "Liquid Level") level = row;
    }
    ASSERT_GE(discharge, 0);
    ASSERT_GE(level, 0);
    EXPECT_NE(Row(discharge).find("150.0"), std::string::npos) << Row(discharge);
    EXPECT_NE(Row(level).find("42.0 %"), std::string::npos) << Row(level);
    for (int row = 4; row < 23; ++row) {
        const std::string r = Row(row);
        if (r.find_first_not_of(' ') == std::string::npos) continue;
        EXPECT_NE(r.substr(0, 22).find_first_not_of(' '), std::string::npos) << "a value without a label: " << r;
    }
}

// Suction Options has no line that never shows: the adaptive suction line (whose condition
// holds for no configuration) edited the suction temperature monitor of another line.
TEST_F(RackScreenLines, SuctionOptionsHasNoHiddenLineOfAnotherSubject)
{
    constexpr uint16_t VIF_ADAPTIVE_SUCTION = 3591;
    const screen_rec* rec = Get_screen_rec(uint16_t(Script_screen_id("02-1300")));
    ASSERT_NE(rec, nullptr);
    screen_field fields[SCREEN_FIELD_MAX];
    const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, rec);
    ASSERT_GT(n, 0);
    int monitor_lines = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_NE(fields[i].vif, VIF_ADAPTIVE_SUCTION) << "field " << i;
        if (fields[i].pnum == rfsg_mntr_sctn_temp_enabl) ++monitor_lines;
    }
    EXPECT_GE(monitor_lines, 1);
}

// The low-side group of a two-stage rack, its suction temperature monitor on, shows the monitor
// once, on its own line: the low-side line edits which group is the low side, and no second line
// under it edits the monitor again.
TEST_F(RackScreenLines, LowSideGroupShowsItsSuctionTemperatureMonitorOnce)
{
    ASSERT_TRUE(Store_direct(refr_two_stage_cntl_enabl, 1, RACK));
    ASSERT_TRUE(Store_direct(rfsg_low_side, 1, SG));
    ASSERT_TRUE(Store_direct(rfsg_low_side, 0, OTHER_SG));
    for (int g : {SG, OTHER_SG}) ASSERT_TRUE(Store_direct(rfsg_mntr_sctn_temp_enabl, 1, g));
    ASSERT_EQ(Run("show 02-1300\nadvance 1\n"), 0);
    ASSERT_EQ(Row(7).substr(1, 12), "Suction Temp") << Row(7);
    ASSERT_EQ(Row(14).substr(1, 8), "Low Side") << Row(14);
    for (int row = 4; row < 23; ++row) EXPECT_FALSE(Shows(row, "Low Side Temp")) << row << ": " << Row(row);

    const screen_rec* rec = Get_screen_rec(uint16_t(Script_screen_id("02-1300")));
    ASSERT_NE(rec, nullptr);
    screen_field fields[SCREEN_FIELD_MAX];
    const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, rec);
    int monitor_lines = 0;
    for (int i = 0; i < n; ++i)
        if (fields[i].pnum == rfsg_mntr_sctn_temp_enabl) ++monitor_lines;
    EXPECT_EQ(monitor_lines, 1);
}

// The suction temperature monitor of the group is set on Suction Options whether it is on or
// off: turned off there, the line stays, and turns it on again; the rack's other group keeps
// its own.
TEST_F(RackScreenLines, SuctionTemperatureMonitorTurnsBackOnWhereItWasTurnedOff)
{
    ASSERT_TRUE(Store_direct(rfsg_mntr_sctn_temp_enabl, 1, SG));
    ASSERT_TRUE(Store_direct(rfsg_mntr_sctn_temp_enabl, 1, OTHER_SG));
    ASSERT_EQ(Run("show 02-1300\nadvance 1\n"), 0);
    ASSERT_EQ(Row(7).substr(1, 12), "Suction Temp") << Row(7);
    for (int want : {0, 1}) {
        ASSERT_EQ(Run("select row 7 24\nkey +/-\nkey Up\nkey Enter\nadvance 1\n"), 0);
        if (Db_getval(rfsg_mntr_sctn_temp_enabl, SG) != want) {
            ASSERT_EQ(Run("select row 7 24\nkey +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
        }
        EXPECT_EQ(Db_getval(rfsg_mntr_sctn_temp_enabl, SG), want);
        EXPECT_EQ(Db_getval(rfsg_mntr_sctn_temp_enabl, OTHER_SG), 1);
        ASSERT_EQ(Run("key Esc\nadvance 1\nshow 02-1300\nadvance 1\n"), 0);
        ASSERT_EQ(Row(7).substr(1, 12), "Suction Temp") << "monitor " << want << ": " << Row(7);
        EXPECT_EQ(Row(7).substr(24, 3), want ? "Yes" : "No ") << Row(7);
    }
}

// Either group of a two-stage rack shows whether it is the low side, and takes it back: set to
// No on the low-side group, the line stays (No) and the rack's other group becomes the low side;
// set to Yes again, it is the low side once more. A rack without two-stage control has no line.
TEST_F(RackScreenLines, LowSideLineStaysOnBothGroupsOfATwoStageRack)
{
    ASSERT_TRUE(Store_direct(refr_two_stage_cntl_enabl, 1, RACK));
    ASSERT_TRUE(Store_direct(rfsg_low_side, 1, SG));
    ASSERT_TRUE(Store_direct(rfsg_low_side, 0, OTHER_SG));
    ASSERT_EQ(Run("show 02-1300\nadvance 1\n"), 0);
    ASSERT_EQ(Row(14).substr(1, 8), "Low Side") << Row(14);
    EXPECT_EQ(Row(14).substr(24, 3), "Yes") << Row(14);
    for (int want : {0, 1}) {
        ASSERT_EQ(Run("select row 14 24\nkey +/-\nkey Up\nkey Enter\nadvance 1\n"), 0);
        if (Db_getval(rfsg_low_side, SG) != want) {
            ASSERT_EQ(Run("select row 14 24\nkey +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
        }
        EXPECT_EQ(Db_getval(rfsg_low_side, SG), want);
        EXPECT_EQ(Db_getval(rfsg_low_side, OTHER_SG), 1 - want) << "the rack's other group";
        ASSERT_EQ(Run("key Esc\nadvance 1\nshow 02-1300\nadvance 1\n"), 0);
        ASSERT_EQ(Row(14).substr(1, 8), "Low Side") << "low side " << want << ": " << Row(14);
        EXPECT_EQ(Row(14).substr(24, 3), want ? "Yes" : "No ") << Row(14);
    }
    cur_dim.index[DIM_SG] = OTHER_SG;
    ASSERT_EQ(Run("key Esc\nadvance 1\nshow 02-1300\nadvance 1\n"), 0);
    EXPECT_EQ(Row(14).substr(1, 8), "Low Side") << "the high-side group: " << Row(14);
    EXPECT_EQ(Row(14).substr(24, 3), "No ") << Row(14);

    ASSERT_TRUE(Store_direct(refr_two_stage_cntl_enabl, 0, RACK));
    ASSERT_EQ(Run("key Esc\nadvance 1\nshow 02-1300\nadvance 1\n"), 0);
    EXPECT_FALSE(Shows(14, "Low Side")) << Row(14);
}

// An air handler its controller runs as a rooftop unit (control method 1) drives its fan at one
// speed or two: HVAC Fan offers those two drives, and the one chosen is stored for that unit.
TEST_F(RackScreenLines, RooftopFanOffersItsTwoDrives)
{
    constexpr int AH = 3;
    ASSERT_TRUE(Store_direct(hvac_cntl_mthd, 1, AH));
    ASSERT_TRUE(Store_direct(hvac_cntl_mthd, 0, 1));
    ASSERT_TRUE(Store_direct(hvfn_fan_type, 0, AH));
    ASSERT_TRUE(Store_direct(hvfn_fan_type, 2, 1));
    cur_dim.index[DIM_AH] = AH;
    ASSERT_EQ(Run("show 02-1002\nadvance 1\nselect row 4 24\nkey +/-\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.visible_count, 2) << "Single Speed and 2-Speed";
    EXPECT_EQ(std::string(popup_list.entry[0]).substr(0, 12), "Single Speed");
    EXPECT_EQ(std::string(popup_list.entry[1]).substr(0, 7), "2-Speed");
    ASSERT_EQ(Run("key Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(hvfn_fan_type, AH), 1);
    EXPECT_EQ(Db_getval(hvfn_fan_type, 1), 2) << "another unit's drive";
    EXPECT_EQ(Row(4).substr(24, 7), "2-Speed") << Row(4);
}

// The condenser status pages start on their first fan: the HVAC condenser on the unit's first
// condenser fan, the refrigeration maintenance page on the rack's first fan.
TEST_F(RackScreenLines, CondenserPagesStartOnTheirFirstFan)
{
    cur_dim.index[DIM_SCCF] = 5;
    cur_dim.index[DIM_AH] = 3;
    ASSERT_EQ(Run("show 02-0703\nadvance 1\n"), 0);
    EXPECT_EQ(cur_dim.index[DIM_SCCF], 1u);
    cur_dim.index[DIM_FN] = 4;
    ASSERT_EQ(Run("show 01-0312\nadvance 1\n"), 0);
    EXPECT_EQ(cur_dim.index[DIM_FN], 1u);
}

// The rack's name on Rack Service: a name another rack has, or one that begins with neither a
// capital letter nor a digit, is refused by the configuration. The line keeps the name it had,
// the other rack's name stays, and the message line says the entry was not taken; a free name
// is stored and says nothing.
TEST_F(RackScreenLines, ARefusedRackNameIsToldAndLeavesTheOldName)
{
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    ASSERT_EQ(Db_puts("C", refr_racks_id, RACK), AOK);
    const struct {
        const char* typed;
        const char* stored;
        bool refused;
    } cases[] = {
        {"A", "C", true},   // rack 1's name
        {"#", "C", true},   // no letter or digit
        {"D", "D", false},
        {"E", "E", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run("show 01-1214\nadvance 1\nselect row 4 24\ntext " + std::string(c.typed) +
                      "\nkey Enter\nadvance 1\n"),
                  0);
        char id[8] = {};
        Db_gets(id, refr_racks_id, RACK);
        EXPECT_EQ(std::string(id), c.stored) << c.typed;
        char other[8] = {};
        Db_gets(other, refr_racks_id, 1);
        EXPECT_EQ(std::string(other), "A") << c.typed;
        EXPECT_EQ(Row(4).substr(24, 1), c.stored) << c.typed << ": " << Row(4);
        EXPECT_EQ(Row(LCD_ROWS - 1).find("Invalid: not accepted") != std::string::npos, c.refused)
            << c.typed << ": " << Row(LCD_ROWS - 1);
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    }
}

// Clear Pump Switch resets the selected rack's water pumps: its switch state returns to 0 and
// its pump statuses to "Off"; the other rack keeps its switch.
TEST_F(RackScreenLines, ClearPumpSwitchResetsTheSelectedRack)
{
    ASSERT_TRUE(Store_direct(rfcd_wcc_pump_switch_state, 2, RACK));
    ASSERT_TRUE(Store_direct(rfcd_wcc_pump_status, 11, RACK, 2));
    ASSERT_TRUE(Store_direct(rfcd_wcc_pump_switch_state, 1, 1));
    ASSERT_EQ(Run("show 01-1214\nadvance 1\nselect \"Clear Pump Switch\"\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfcd_wcc_pump_switch_state, RACK), 0);
    EXPECT_EQ(Db_getval(rfcd_wcc_pump_status, RACK, 2), 0);
    EXPECT_EQ(Db_getval(rfcd_wcc_pump_switch_state, 1), 1);
}

// Suction Service 2 on a rack without a discharge sensor: the discharge line shows 0.0, as a
// sensor without an address does, and reads no point that is not there on any of its draws
// (failed reads traced, as the program traces them at its monitor level for failures).
TEST_F(RackScreenLines, DischargeWithoutASensorIsShownWithoutAnError)
{
    ASSERT_EQ(Db_getval(rfcd_dsch_psi, RACK), 0);
    Shell_services services{};
    services.vprint = kernel_test::Capture_vprint;
    services.monitor_level_on = [](int level) { return level <= FAILURES_TRACED; };
    Install_shell_services(services);
    const int32_t level_before = iPcMon;
    iPcMon = FAILURES_TRACED;
    kernel_test::Log_clear();
    const int run = Run("show 01-0175\nadvance 3\n");
    iPcMon = level_before;
    ASSERT_EQ(run, 0);
    int discharge = -1;
    for (int row = 4; row < 23; ++row)
        if (Row(row).substr(2, 9) == "Discharge") discharge = row;
    ASSERT_GE(discharge, 0);
    EXPECT_EQ(Row(discharge).substr(26, 8), "     0.0") << Row(discharge);
    EXPECT_EQ(Log_count("ERROR"), 0) << (kernel_test::Log().empty() ? "" : kernel_test::Log().back());
}

// A rack chosen on the Rack Status Menu brings its own suction group: rack 1 holds group 1 (the
// group selected before), rack 2 groups 4 and 3. Rack Configuration then names rack 2 and its
// first group, and its group lines write that group: 9 typed on Unload Delay is group 4's.
TEST_F(RackScreenLines, RackConfigurationActsOnTheGroupOfTheRackChosen)
{
    ASSERT_TRUE(Store_direct(refr_num_of_sctn_grps_per_rack, 1, 1));
    ASSERT_TRUE(Store_direct(refr_sctn_grp_index, 1, 1, 1));
    ASSERT_EQ(Db_puts("B", refr_racks_id, RACK), AOK);
    ASSERT_TRUE(Store_direct(rfcp_dsch_psi_sfty_enabl, 1, RACK));
    for (int g : {1, OTHER_SG}) {
        ASSERT_TRUE(Store_direct(rfcp_num_of_unld, 1, g, 1));
        ASSERT_TRUE(Store_direct(rfcp_unld_react_time, 5, g));
    }
    ASSERT_TRUE(Store_direct(rfcp_dsch_psi_sfty_enabl, 1, 1));
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = 1;
    ASSERT_EQ(Run("show 01-0102\nadvance 1\nselect \"Rack 2\"\nadvance 1\n"), 0);
    EXPECT_EQ(cur_dim.index[DIM_RK], RACK);
    EXPECT_EQ(cur_dim.index[DIM_SG], OTHER_SG);
    ASSERT_EQ(Run("show 09-0101\nadvance 1\n"), 0);
    EXPECT_EQ(Row(3).substr(1, 6), "Rack B") << Row(3);
    EXPECT_EQ(Row(16).substr(1, 12), "Unload Delay") << Row(16);
    ASSERT_EQ(Run("select row 16 24\ntext 9\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfcp_unld_react_time, OTHER_SG), 9);
    EXPECT_EQ(Db_getval(rfcp_unld_react_time, 1), 5);
    EXPECT_EQ(Db_getval(rfcp_unld_react_time, SG), 5) << "the rack's other group";
}

// The Compressor screen names its group and compressor; Up from its first line reaches the
// compressor numbers, where the cursor on a number shows that compressor (its inverter type
// here) and Right goes on to the next.
TEST_F(RackScreenLines, CompressorNumbersChooseTheCompressorShown)
{
    ASSERT_TRUE(Store_direct(rfcp_inv_cntl_type, 1, SG, 1));
    ASSERT_TRUE(Store_direct(rfcp_inv_cntl_type, 0, SG, 2));
    ASSERT_TRUE(Store_direct(rfcp_inv_cntl_type, 2, SG, 3));
    ASSERT_EQ(Run("show 01-0103\nadvance 1\n"), 0);
    EXPECT_NE(Row(3).find("Compressor 2"), std::string::npos) << Row(3);
    EXPECT_EQ(Row(6).substr(23, 4), "None") << Row(6);
    ASSERT_EQ(Run("key Up\nadvance 1\n"), 0);
    EXPECT_EQ(cur_dim.index[DIM_CP], 1);
    EXPECT_NE(Row(3).find("Compressor 1"), std::string::npos) << Row(3);
    EXPECT_EQ(Row(6).substr(23, 2), "VO") << Row(6);
    ASSERT_EQ(Run("key Right\nadvance 1\nkey Right\nadvance 1\n"), 0);
    EXPECT_EQ(cur_dim.index[DIM_CP], 3);
    EXPECT_NE(Row(3).find("Compressor 3"), std::string::npos) << Row(3);
    EXPECT_EQ(Row(6).substr(23, 3), "VFX") << Row(6);
    ASSERT_EQ(Run("key Right\nadvance 1\n"), 0);
    EXPECT_EQ(cur_dim.index[DIM_CP], 3) << "three compressors: no fourth number";
}

// Rack Configuration on a two-stage rack in slot 3, the second rack of the list (LCD row 5), whose
// first group is group 2 (the high side) and whose second is group 4 (the low side); rack 1
// holds groups 1 and 3. The low side's lines say whether it shuts down on the high side's suction
// pressure and on its suction temperature, each with its set point on the line below while it
// is on. Both groups control on temperature and monitor no suction temperature, so that the
// pressure sensors of both groups and the temperature sensor of the high side are held for the
// shutdown only.
class TwoStageRackConfig : public ui_test::Ui_task_fixture {
protected:
    static constexpr int RK = 3, HIGH = 2, LOW = 4;
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Db_putval(0, syst_auth_level, int(this_uconn));  // a supervisor
        ASSERT_TRUE(Store_direct(refr_num_of_racks, 2));
        ASSERT_TRUE(Store_direct(refr_num_of_sctn_groups, 4));
        for (int r : {1, RK}) {
            ASSERT_TRUE(Store_direct(refr_rack_exists, 1, r));
            ASSERT_TRUE(Store_direct(refr_num_of_sctn_grps_per_rack, 2, r));
            ASSERT_TRUE(Store_direct(rfcp_shut_lo_on_sctn_psi_enabl, 1, r));
            ASSERT_TRUE(Store_direct(rfcp_shut_lo_on_sctn_tmp_enabl, 1, r));
        }
        ASSERT_TRUE(Store_direct(refr_sctn_grp_index, 1, 1, 1));
        ASSERT_TRUE(Store_direct(refr_sctn_grp_index, 3, 1, 2));
        ASSERT_TRUE(Store_direct(refr_sctn_grp_index, HIGH, RK, 1));
        ASSERT_TRUE(Store_direct(refr_sctn_grp_index, LOW, RK, 2));
        ASSERT_TRUE(Store_direct(refr_two_stage_cntl_enabl, 1, RK));
        ASSERT_TRUE(Store_direct(rfsg_low_side, 0, HIGH));
        ASSERT_TRUE(Store_direct(rfsg_low_side, 1, LOW));
        for (int g = 1; g <= 4; ++g) {
            ASSERT_TRUE(Store_direct(rfsg_cntl_sensor_type, 1, g));
            ASSERT_TRUE(Store_direct(rfsg_mntr_sctn_temp_enabl, 0, g));
        }
        ASSERT_EQ(Db_putfval(62.5f, rfcp_shut_psi_sp, RK), AOK);
        ASSERT_EQ(Db_putfval(95.5f, rfcp_shut_temp_sp, RK), AOK);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_sctn_psi, LOW), AOK);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_sctn_psi, HIGH), AOK);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsg_current_sctn_temp, HIGH), AOK);
        cur_dim.index[DIM_RK] = RK;
        cur_dim.index[DIM_SG] = LOW;
    }
    static std::string Label(int row) { return Row(row).substr(1, 20); }
    static std::string Value(int row) { return Row(row).substr(24, 8); }
    // The rows the cursor reaches by Down from the screen's first line.
    static std::vector<int> Walk()
    {
        std::vector<int> rows;
        if (Run("show 02-1300\nadvance 1\nshow 09-0101\nadvance 1\n") != 0) return rows;
        for (int k = 0; k < 30; ++k) {
            const int row = v_fld[current_location].row;
            if (!rows.empty() && rows.back() == row) break;
            rows.push_back(row);
            if (Run("key Down\nadvance 1\n") != 0) break;
        }
        return rows;
    }
    // Chooses Yes (Down from No) or No (Up from Yes) on the line at row.
    static void Choose(int row, bool yes)
    {
        ASSERT_EQ(Run("select row " + std::to_string(row) + " 24\nkey +/-\nkey " + (yes ? "Down" : "Up") +
                      "\nkey Enter\nadvance 1\n"),
                  0)
            << row;
    }
};

TEST_F(TwoStageRackConfig, LowSideShutdownEnablesShowTheirSetPointsWhileOn)
{
    ASSERT_EQ(Run("show 09-0101\nadvance 1\n"), 0);
    EXPECT_EQ(Row(11).substr(1, 14), "Low Side Group") << Row(11);
    EXPECT_EQ(Row(11).substr(24, 3), "Yes") << Row(11);
    EXPECT_EQ(Row(12).find_first_not_of(' '), std::string::npos) << "no discharge safety on the low side: " << Row(12);
    EXPECT_EQ(Walk(), (std::vector<int>{4, 5, 9, 10, 11, 17, 18, 19, 20}));

    const struct {
        int row;
        bool yes;
        int psi_enable, temp_enable;
        const char *row18, *row20;  // the set point lines, blank while off
    } cases[] = {
        {17, false, 0, 1, "", "Shutdown Temp"},
        {19, false, 0, 0, "", ""},
        {17, true, 1, 0, "Shutdown Press", ""},
        {19, true, 1, 1, "Shutdown Press", "Shutdown Temp"},
        {17, false, 0, 1, "", "Shutdown Temp"},
    };
    for (const auto& c : cases) {
        Choose(c.row, c.yes);
        const std::string what = std::to_string(c.row) + (c.yes ? " yes" : " no");
        EXPECT_EQ(Db_getval(rfcp_shut_lo_on_sctn_psi_enabl, RK), c.psi_enable) << what;
        EXPECT_EQ(Db_getval(rfcp_shut_lo_on_sctn_tmp_enabl, RK), c.temp_enable) << what;
        EXPECT_EQ(Db_getval(rfcp_shut_lo_on_sctn_psi_enabl, 1), 1) << what;
        EXPECT_EQ(Db_getval(rfcp_shut_lo_on_sctn_tmp_enabl, 1), 1) << what;
        // Both pressure sensors and the high side's temperature sensor follow.
        EXPECT_EQ(Db_getval(rfsg_sctn_psi, LOW) != 0, c.psi_enable == 1) << what;
        EXPECT_EQ(Db_getval(rfsg_sctn_psi, HIGH) != 0, c.psi_enable == 1) << what;
        EXPECT_EQ(Db_getval(rfsg_current_sctn_temp, HIGH) != 0, c.temp_enable == 1) << what;
        EXPECT_EQ(Db_getval(rfsg_current_sctn_temp, LOW), 0) << what;

        EXPECT_EQ(Label(17).substr(0, 17), "Shutdown on Press") << what;
        EXPECT_EQ(Value(17).substr(0, 3), c.psi_enable ? "Yes" : "No ") << what;
        EXPECT_EQ(Label(19).substr(0, 16), "Shutdown on Temp") << what;
        EXPECT_EQ(Value(19).substr(0, 3), c.temp_enable ? "Yes" : "No ") << what;
        EXPECT_EQ(Label(18).substr(0, std::strlen(c.row18)), c.row18) << what;
        EXPECT_EQ(Label(20).substr(0, std::strlen(c.row20)), c.row20) << what;
        if (c.psi_enable)
            EXPECT_EQ(Value(18).substr(0, 4), "62.5") << what;
        else
            EXPECT_EQ(Row(18).find_first_not_of(' '), std::string::npos) << what << ": " << Row(18);
        if (c.temp_enable)
            EXPECT_EQ(Value(20).substr(0, 4), "95.5") << what;
        else
            EXPECT_EQ(Row(20).find_first_not_of(' '), std::string::npos) << what << ": " << Row(20);
    }
    // The set point line that is hidden is passed over by the arrow keys.
    EXPECT_EQ(Walk(), (std::vector<int>{4, 5, 9, 10, 11, 17, 19, 20}));
}

// The high side of the same rack shows its discharge safety and none of the low side's lines.
TEST_F(TwoStageRackConfig, HighSideHasNoLowSideShutdownLines)
{
    cur_dim.index[DIM_SG] = HIGH;
    ASSERT_EQ(Run("show 09-0101\nadvance 1\n"), 0);
    EXPECT_EQ(Row(11).substr(24, 3), "No ") << Row(11);
    EXPECT_EQ(Row(12).substr(1, 12), "Disch Safety") << Row(12);
    for (int row = 17; row <= 20; ++row)
        EXPECT_EQ(Row(row).find_first_not_of(' '), std::string::npos) << row << ": " << Row(row);
}

// Suction Options names the rack and group it shows under its title, the low side (group 4) or
// the high side (group 2) of rack B.
TEST_F(TwoStageRackConfig, SuctionOptionsNamesItsRackAndGroup)
{
    ASSERT_EQ(Db_puts("B", refr_racks_id, RK), AOK);
    ASSERT_EQ(Db_puts("Low side", rfsg_name, LOW), AOK);
    ASSERT_EQ(Db_puts("High side", rfsg_name, HIGH), AOK);
    const struct {
        int group;
        const char* row3;
    } cases[] = {{LOW, " Rack B              Low side       "}, {HIGH, " Rack B              High side      "}};
    for (const auto& c : cases) {
        cur_dim.index[DIM_SG] = c.group;
        ASSERT_EQ(Run("show 02-1300\nadvance 1\n"), 0);
        EXPECT_EQ(Row(3).substr(0, 36), c.row3) << c.group;
    }
}

}  // namespace

}  // namespace rack_screen_lines_test_file
