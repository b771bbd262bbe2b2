// Configuration lines whose change runs a parameter hook, driven by keys at the level the
// screen's access class asks, in a site whose indexes all differ: rack 2 holds suction groups 4
// (its first entry) and 3 (its second); the group shown is 3, the compressor 2, the circuit 7.
// Each test checks that what the hook takes, frees, sets or names lands on the element of the
// line, that another element keeps what it had, and that a refused value is told in words and
// changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_support.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace hook_screen_walks_test_file {

namespace {

constexpr int RACK = 2, SG = 3, OTHER_SG = 4, COMP = 2, CIRCUIT = 7;
// Logins of the access table: refrigeration configuration, refrigeration settings, HVAC
// configuration.
constexpr int REFR_CONFIG = 2, REFR_SETTINGS = 3, HVAC_CONFIG = 4;

class HookScreenWalks : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Reject_trace_errors();
        ASSERT_TRUE(Store_direct(refr_num_of_racks, 2));
        for (int r = 1; r <= 2; ++r) ASSERT_TRUE(Store_direct(refr_rack_exists, 1, r));
        ASSERT_TRUE(Store_direct(refr_num_of_sctn_grps_per_rack, 2, RACK));
        ASSERT_TRUE(Store_direct(refr_sctn_grp_index, OTHER_SG, RACK, 1));
        ASSERT_TRUE(Store_direct(refr_sctn_grp_index, SG, RACK, 2));
        cur_dim.index[DIM_RK] = RACK;
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_CP] = COMP;
        cur_dim.index[DIM_CT] = CIRCUIT;
    }
    static void Login(int level) { Db_putval(level, syst_auth_level, int(this_uconn)); }
    static bool Shows(int row, const std::string& text) { return Row(row).find(text) != std::string::npos; }
    static std::string Message() { return Row(LCD_ROWS - 1); }
    static std::string Screen()
    {
        std::string all;
        for (int r = 0; r < LCD_ROWS; ++r) all += Row(r) + "\n";
        return all;
    }
    // The board point a point reference holds (0: none taken).
    static int32_t Point(uint16_t ref, int i1, int i2 = 0, int i3 = 0) { return Db_getval(ref, i1, i2, i3); }
};

// Compressor Stages: the unloader count of compressor 2 of group 3 (its row on the page) takes
// that many unloader outputs of that compressor and shares its capacity equally (3 unloaders:
// 25 % each); compressor 1 and the other group's compressor 2 keep theirs. A count above 4 is
// refused in words and leaves the count and the outputs as they were.
TEST_F(HookScreenWalks, UnloaderCountTakesTheOutputsOfItsCompressor)
{
    Allow_trace_error("ERROR(VAL): rfcp_num_of_unld");  // the refusal the walk types on purpose
    for (int g : {SG, OTHER_SG}) ASSERT_EQ(Db_putval(3, rfcp_num_of_comp, g), AOK);
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-1023\nadvance 1\nselect row 6 23\ntext 3\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfcp_num_of_unld, SG, COMP), 3);
    for (int ul = 1; ul <= 3; ++ul) {
        EXPECT_EQ(Db_getval(rfcp_unld_pct, SG, COMP, ul), 25) << ul;
        EXPECT_GT(Point(rfcp_unld, SG, COMP, ul), 0) << ul;
    }
    EXPECT_EQ(Point(rfcp_unld, SG, COMP, 4), 0);
    for (int ul = 1; ul <= 4; ++ul) {
        EXPECT_EQ(Point(rfcp_unld, SG, 1, ul), 0) << "compressor 1, unloader " << ul;
        EXPECT_EQ(Point(rfcp_unld, OTHER_SG, COMP, ul), 0) << "group 4, unloader " << ul;
    }
    EXPECT_EQ(Db_getval(rfcp_num_of_unld, OTHER_SG, COMP), 0);
    EXPECT_EQ(Row(6).substr(23, 1), "3") << Row(6);

    const int32_t third = Point(rfcp_unld, SG, COMP, 3);
    ASSERT_EQ(Run("select row 6 23\ntext 5\nkey Enter\nadvance 1\n"), 0);
    EXPECT_NE(Message().find("Invalid"), std::string::npos) << Message();
    EXPECT_EQ(Db_getval(rfcp_num_of_unld, SG, COMP), 3);
    EXPECT_EQ(Point(rfcp_unld, SG, COMP, 3), third);
    EXPECT_EQ(Point(rfcp_unld, SG, COMP, 4), 0);
}

// Suction Group Setup of group 3: four compressors reduced to two free the run outputs of
// compressors 3 and 4 of group 3 only, and the group's capacity table counts two stages.
TEST_F(HookScreenWalks, CompressorCountFreesOnlyTheRemovedCompressors)
{
    for (int g : {SG, OTHER_SG}) ASSERT_EQ(Db_putval(4, rfcp_num_of_comp, g), AOK);
    int32_t kept[3] = {}, other[5] = {};
    for (int cp = 1; cp <= 2; ++cp) kept[cp] = Point(rfcp_outp, SG, cp);
    for (int cp = 1; cp <= 4; ++cp) other[cp] = Point(rfcp_outp, OTHER_SG, cp);
    ASSERT_GT(Point(rfcp_outp, SG, 4), 0);
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-1300\nadvance 1\nselect row 4 24\ntext 2\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfcp_num_of_comp, SG), 2);
    for (int cp = 1; cp <= 2; ++cp) EXPECT_EQ(Point(rfcp_outp, SG, cp), kept[cp]) << cp;
    for (int cp = 3; cp <= 4; ++cp) EXPECT_EQ(Point(rfcp_outp, SG, cp), 0) << cp;
    for (int cp = 1; cp <= 4; ++cp) EXPECT_EQ(Point(rfcp_outp, OTHER_SG, cp), other[cp]) << cp;
    EXPECT_EQ(Db_getval(rfsg_point_count, SG), 2);
    EXPECT_EQ(Db_getval(rfsg_point_count, OTHER_SG), 4);
}

// A settings login may look at Compressor Stages but not change it: the count stays, no output
// is taken, and the message line says why.
TEST_F(HookScreenWalks, UnloaderCountRefusedToASettingsLogin)
{
    ASSERT_EQ(Db_putval(3, rfcp_num_of_comp, SG), AOK);
    Login(REFR_SETTINGS);
    ASSERT_EQ(Run("show 01-1023\nadvance 1\nselect row 6 23\ntext 2\nkey Enter\nadvance 1\n"), 0);
    EXPECT_NE(Message().find("Access Denied"), std::string::npos) << Message();
    EXPECT_EQ(Db_getval(rfcp_num_of_unld, SG, COMP), 0);
    EXPECT_EQ(Point(rfcp_unld, SG, COMP, 1), 0);
}

// Circuit Service: the case count of circuit 7 of group 3 takes a case temperature sensor for
// each new case and names every case after the fixture, the rack, the group's letter and the
// circuit ("Meat Box KE7a" ... "d"); circuit 7 of the rack's other group keeps its one case.
TEST_F(HookScreenWalks, CaseCountTakesAndNamesTheCasesOfItsCircuit)
{
    ASSERT_EQ(Db_puts("K", refr_racks_id, RACK), AOK);
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    ASSERT_EQ(Db_putval(4, rfsg_sctn_grps_id, SG), AOK);  // letter E
    ASSERT_EQ(Db_putval(1, rfsg_sctn_grps_id, OTHER_SG), AOK);
    for (int g : {SG, OTHER_SG}) ASSERT_EQ(Db_putval(CIRCUIT, rfct_num_of_circuits, g), AOK);
    ASSERT_EQ(Db_putval(13, rfct_fixture_name_num, SG, CIRCUIT), AOK);  // "User Def."
    ASSERT_EQ(Db_puts("Meat Box", rfct_edited_name, SG, CIRCUIT), AOK);
    ASSERT_EQ(Db_putval(2, rfct_num_of_sensors_per_circ, SG, CIRCUIT), AOK);
    const int32_t other_case = Point(rfct_case_temp, OTHER_SG, CIRCUIT, 1);
    ASSERT_GT(other_case, 0);

    Login(REFR_SETTINGS);
    ASSERT_EQ(Run("show 01-0140\nadvance 1\nselect row 8 26\ntext 4\nkey Enter\nadvance 1\n"), 0) << Screen();
    EXPECT_EQ(Db_getval(rfct_num_of_sensors_per_circ, SG, CIRCUIT), 4);
    EXPECT_EQ(Db_getval(rfct_num_of_sensors_per_circ, OTHER_SG, CIRCUIT), 1);
    for (int ca = 1; ca <= 4; ++ca) {
        ASSERT_GT(Point(rfct_case_temp, SG, CIRCUIT, ca), 0) << ca;
        char name[32] = {};
        ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, SG, CIRCUIT, ca), AOK);
        EXPECT_EQ(std::string(name), std::string("Meat Box KE7") + char('a' + ca - 1)) << ca;
    }
    EXPECT_EQ(Point(rfct_case_temp, SG, CIRCUIT, 5), 0);
    EXPECT_EQ(Point(rfct_case_temp, OTHER_SG, CIRCUIT, 2), 0);
    EXPECT_EQ(Point(rfct_case_temp, OTHER_SG, CIRCUIT, 1), other_case);
    char name[32] = {};
    ASSERT_EQ(Db_gets(name, anlg_name, rfct_case_temp, OTHER_SG, CIRCUIT, 1), AOK);
    EXPECT_EQ(std::string(name).find("KE7"), std::string::npos) << name;
}

// Fixture: the name line shows the circuit's fixture name in words and offers only the names of
// its fixture type (Reach-In: 39 "Frozen" to 44 "User Def.", the list wrapping round), so a name
// of another type cannot be chosen; choosing one renames that circuit only.
TEST_F(HookScreenWalks, FixtureNameIsChosenAmongTheNamesOfItsType)
{
    ASSERT_EQ(Db_putval(CIRCUIT, rfct_num_of_circuits, SG), AOK);
    ASSERT_EQ(Db_putval(3, rfct_fixture_type_num, SG, CIRCUIT), AOK);
    ASSERT_EQ(Db_putval(40, rfct_fixture_name_num, SG, CIRCUIT), AOK);
    ASSERT_EQ(Db_putval(5, rfct_fixture_name_num, OTHER_SG, CIRCUIT), AOK);
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-1027\nadvance 1\n"), 0);
    EXPECT_EQ(Row(5), "  Fixture Name            Ice Cream     ") << Screen();
    EXPECT_FALSE(Shows(6, "Name")) << Screen();

    // Up from 40: 39, then round to the type's last name 44, then 43.
    ASSERT_EQ(Run("select row 5 26\nkey +/-\nkey Up\nkey Up\nkey Up\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfct_fixture_name_num, SG, CIRCUIT), 43) << Screen();
    EXPECT_EQ(Row(5), "  Fixture Name            Beer          ") << Screen();

    ASSERT_EQ(Run("select row 5 26\nkey +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfct_fixture_name_num, SG, CIRCUIT), 44) << Screen();
    EXPECT_EQ(Row(5), "  Fixture Name            User Def.     ") << Screen();
    EXPECT_TRUE(Shows(6, "Name")) << Screen();
    EXPECT_EQ(Db_getval(rfct_fixture_name_num, OTHER_SG, CIRCUIT), 5);
}

// Config QRC525: the controller count of circuit 7 of group 3 takes that many controller nodes,
// groups them (size 3, group id 3 x 50 + 7 - 50 = 107, initialised) and names them after the
// circuit's cases; the rack's other group keeps its own node, group and name.
TEST_F(HookScreenWalks, ControllerCountTakesGroupsAndNamesTheNodesOfItsCircuit)
{
    ASSERT_EQ(Db_puts("K", refr_racks_id, RACK), AOK);
    ASSERT_EQ(Db_putval(4, rfsg_sctn_grps_id, SG), AOK);  // letter E
    for (int g : {OTHER_SG, SG}) {
        ASSERT_EQ(Db_putval(CIRCUIT, rfct_num_of_circuits, g), AOK);
        ASSERT_EQ(Db_putval(2, rfct_type, g, CIRCUIT), AOK);
    }
    ASSERT_EQ(Db_putval(1, rf52_num_of_qrc521s_in_circ, OTHER_SG, CIRCUIT), AOK);
    ASSERT_EQ(Db_putval(1, rf52_num_of_qrc521s_in_circ, SG, CIRCUIT), AOK);
    ASSERT_EQ(Db_putval(13, rfct_fixture_name_num, SG, CIRCUIT), AOK);  // "User Def."
    ASSERT_EQ(Db_puts("Deli", rfct_edited_name, SG, CIRCUIT), AOK);
    const int32_t other_node = Db_getval(rf52_addr, OTHER_SG, CIRCUIT, 1);
    ASSERT_GT(other_node, 0);
    char other_name[32] = {};
    ASSERT_EQ(Db_gets(other_name, octl_name, BPINDEX, other_node), AOK);

    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-1019\nadvance 1\nselect row 6 26\ntext 3\nkey Enter\nadvance 1\n"), 0) << Screen();
    ASSERT_EQ(Db_getval(rf52_num_of_qrc521s_in_circ, SG, CIRCUIT), 3);
    for (int ca = 1; ca <= 3; ++ca) {
        const int32_t node = Db_getval(rf52_addr, SG, CIRCUIT, ca);
        ASSERT_GT(node, 0) << ca;
        EXPECT_NE(node, other_node) << ca;
        EXPECT_EQ(Db_getval(octl_group_size, BPINDEX, node), 3) << ca;
        EXPECT_EQ(Db_getval(octl_group_id, BPINDEX, node), 107) << ca;
        EXPECT_EQ(Db_getval(octl_init_flag, BPINDEX, node), 1) << ca;
        char name[32] = {};
        ASSERT_EQ(Db_gets(name, octl_name, BPINDEX, node), AOK);
        EXPECT_EQ(std::string(name), std::string("Deli KE7") + char('a' + ca - 1)) << ca;
    }
    EXPECT_EQ(Db_getval(rf52_addr, SG, CIRCUIT, 4), 0);
    EXPECT_EQ(Db_getval(rf52_addr, OTHER_SG, CIRCUIT, 1), other_node);
    EXPECT_EQ(Db_getval(octl_group_size, BPINDEX, other_node), 1);
    EXPECT_EQ(Db_getval(octl_group_id, BPINDEX, other_node), 4 * 50 + CIRCUIT - 50);
    char name[32] = {};
    ASSERT_EQ(Db_gets(name, octl_name, BPINDEX, other_node), AOK);
    EXPECT_STREQ(name, other_name);
}

// Config. Condenser of rack 2: five fans cannot be paired, so the pairing ends and each fan
// takes an output of rack 2 (the pairing line, for an even count only, goes); rack 1 keeps its
// fans. Thirteen fans are refused in words and change nothing.
TEST_F(HookScreenWalks, FanCountOfTheRacksCondenser)
{
    Allow_trace_error("ERROR(VAL): rfcd_num_of_fans");  // the refusal the walk types on purpose
    for (int rk : {1, RACK}) {
        ASSERT_EQ(Db_putval(1, rfcd_cond_style, rk), AOK);  // air-cooled
        ASSERT_EQ(Db_putval(4, rfcd_num_of_fans, rk), AOK);
        ASSERT_EQ(Db_putval(1, rfcd_air_paired_fans, rk), AOK);
    }
    ASSERT_GT(Db_getval(rfcd_fan_outp, RACK, 2), 0);
    ASSERT_EQ(Db_getval(rfcd_fan_outp, RACK, 3), 0);
    const int32_t rack1_fan2 = Db_getval(rfcd_fan_outp, 1, 2);
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-1034\nadvance 1\n"), 0);
    ASSERT_NE(Row(5).find_first_not_of(' '), std::string::npos) << "the pairing line of four fans";
    ASSERT_EQ(Run("select row 4 24\ntext 5\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rfcd_num_of_fans, RACK), 5);
    EXPECT_EQ(Db_getval(rfcd_air_paired_fans, RACK), 0);
    for (int fn = 1; fn <= 5; ++fn) EXPECT_GT(Db_getval(rfcd_fan_outp, RACK, fn), 0) << fn;
    EXPECT_EQ(Db_getval(rfcd_fan_outp, RACK, 6), 0);
    EXPECT_EQ(Db_getval(rfcd_num_of_fans, 1), 4);
    EXPECT_EQ(Db_getval(rfcd_air_paired_fans, 1), 1);
    EXPECT_EQ(Db_getval(rfcd_fan_outp, 1, 2), rack1_fan2);
    EXPECT_EQ(Db_getval(rfcd_fan_outp, 1, 3), 0);
    EXPECT_EQ(Row(4).substr(24, 1), "5") << Row(4);

    ASSERT_EQ(Run("select row 4 24\ntext 13\nkey Enter\nadvance 1\n"), 0);
    EXPECT_NE(Message().find("Invalid"), std::string::npos) << Message();
    EXPECT_EQ(Db_getval(rfcd_num_of_fans, RACK), 5);
    EXPECT_EQ(Db_getval(rfcd_fan_outp, RACK, 6), 0);
}

// Smart Coil heat config. of air handler 3 (run on the controller's own boards, with proof
// inputs): three auxiliary heat stages take three stage relays and their proofs for unit 3 only.
// A packaged unit (control method 3) has at most four stages: five are refused in words and
// nothing is taken.
TEST_F(HookScreenWalks, AuxHeatStagesTakeTheRelaysOfTheirUnit)
{
    Allow_trace_error("ERROR(VAL): hvht_num_of_aux_heat_stages");  // the refusal the walk types on purpose
    constexpr int AH = 3, PACKAGED = 5;
    ASSERT_TRUE(Store_direct(hvac_num_of_ahu, 5));
    for (int ah = 1; ah <= 5; ++ah) {
        ASSERT_TRUE(Store_direct(hvac_cntl_mthd, ah == PACKAGED ? 3 : 1, ah));
        ASSERT_TRUE(Store_direct(hvac_use_aux_heat_proofs, 1, ah));
        ASSERT_TRUE(Store_direct(hvht_aux_type, 1, ah));  // staged
    }
    cur_dim.index[DIM_AH] = AH;
    Login(HVAC_CONFIG);
    ASSERT_EQ(Run("show 02-1104\nadvance 1\nselect row 5 26\ntext 3\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(hvht_num_of_aux_heat_stages, AH), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_GT(Db_getval(hvht_aux_heat_stages, AH, k), 0) << k;
        EXPECT_GT(Db_getval(hvht_aux_heat_inp, AH, k), 0) << k;
    }
    EXPECT_EQ(Db_getval(hvht_aux_heat_stages, AH, 4), 0);
    for (int ah : {1, 2, 4}) {
        EXPECT_EQ(Db_getval(hvht_num_of_aux_heat_stages, ah), 0) << ah;
        EXPECT_EQ(Db_getval(hvht_aux_heat_stages, ah, 1), 0) << ah;
    }

    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    cur_dim.index[DIM_AH] = PACKAGED;
    ASSERT_EQ(Run("show 02-1104\nadvance 1\nselect row 5 26\ntext 5\nkey Enter\nadvance 1\n"), 0);
    EXPECT_NE(Message().find("Invalid"), std::string::npos) << Message();
    EXPECT_EQ(Db_getval(hvht_num_of_aux_heat_stages, PACKAGED), 0);
    EXPECT_EQ(Db_getval(hvht_aux_heat_stages, PACKAGED, 1), 0);
    EXPECT_EQ(Db_getval(hvht_num_of_aux_heat_stages, AH), 3);
}

// Refrigeration Menu 6: two more rail heat relays (2 to 4) copy the dew point and duty cycles of
// the relay before them (relay 3 those of relay 2, which differ from relay 1's) and take their
// outputs; relays 1 and 2 keep theirs.
TEST_F(HookScreenWalks, RailRelaysCopyTheRelayBeforeThem)
{
    ASSERT_EQ(Db_putval(2, rail_relay_count), AOK);
    ASSERT_EQ(Db_getval(rail_dewpoint_method), 1);
    ASSERT_EQ(Db_putfval(40.0f, rail_dew_spoint, 2), AOK);
    ASSERT_EQ(Db_putval(10, rail_duty_cycle, 2), AOK);
    ASSERT_EQ(Db_putfval(20.0f, rail_dew_spoint2, 2), AOK);
    ASSERT_EQ(Db_putval(90, rail_duty_cycle2, 2), AOK);
    const int32_t relay1 = Db_getval(rail_heat_relay, 1), relay2 = Db_getval(rail_heat_relay, 2);
    ASSERT_GT(relay1, 0);
    ASSERT_GT(relay2, 0);
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-0107\nadvance 1\nselect row 9 30\ntext 4\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(Db_getval(rail_relay_count), 4);
    for (int r = 3; r <= 4; ++r) {
        EXPECT_FLOAT_EQ(Db_getfval(rail_dew_spoint, r), 40.0f) << r;
        EXPECT_EQ(Db_getval(rail_duty_cycle, r), 10) << r;
        EXPECT_FLOAT_EQ(Db_getfval(rail_dew_spoint2, r), 20.0f) << r;
        EXPECT_EQ(Db_getval(rail_duty_cycle2, r), 90) << r;
        EXPECT_GT(Db_getval(rail_heat_relay, r), 0) << r;
    }
    EXPECT_FLOAT_EQ(Db_getfval(rail_dew_spoint, 1), 45.0f);
    EXPECT_EQ(Db_getval(rail_duty_cycle2, 1), 100);
    EXPECT_EQ(Db_getval(rail_heat_relay, 1), relay1);
    EXPECT_EQ(Db_getval(rail_heat_relay, 2), relay2);
    EXPECT_EQ(Db_getval(rail_heat_relay, 5), 0);
}

// Alarm suspension of circuit 7, case 2: the high case-temperature alarm typed on the line goes
// to the alarm table of case 2's own sensor; case 1's sensor keeps its value.
TEST_F(HookScreenWalks, CaseAlarmReachesTheSensorOfItsCase)
{
    constexpr int CASE = 2;
    ASSERT_EQ(Db_putval(CIRCUIT, rfct_num_of_circuits, SG), AOK);
    ASSERT_EQ(Db_putval(3, rfct_num_of_sensors_per_circ, SG, CIRCUIT), AOK);
    ASSERT_EQ(Db_putval(1, rfct_clean_oi_enable, SG, CIRCUIT), AOK);
    for (int ca = 1; ca <= 3; ++ca) ASSERT_EQ(Db_putval(450, almr_hi_case_temp, SG, CIRCUIT, ca), AOK);
    const int32_t sensor1 = Db_getval(rfct_case_temp, SG, CIRCUIT, 1);
    const int32_t sensor2 = Db_getval(rfct_case_temp, SG, CIRCUIT, CASE);
    ASSERT_GT(sensor1, 0);
    ASSERT_GT(sensor2, 0);
    ASSERT_NE(sensor2, CASE);
    ASSERT_EQ(Db_getval(boot_data_7161, BPINDEX, sensor2), 450);
    cur_dim.index[DIM_CA] = CASE;
    Login(REFR_SETTINGS);
    ASSERT_EQ(Run("show 01-0149\nadvance 1\nselect row 11 26\ntext 480\nkey Enter\nadvance 1\n"), 0) << Screen();
    EXPECT_EQ(Db_getval(almr_hi_case_temp, SG, CIRCUIT, CASE), 480);
    EXPECT_EQ(Db_getval(boot_data_7161, BPINDEX, sensor2), 480);
    EXPECT_EQ(Db_getval(almr_hi_case_temp, SG, CIRCUIT, 1), 450);
    EXPECT_EQ(Db_getval(boot_data_7161, BPINDEX, sensor1), 450);
}

// Calcs detail of calculated point 7 (sensor in degrees F): the style entered writes the
// template of that style into point 7's formula (43 "Maximum": two sensors, their maximum, the
// result marker, the copy of step 3), and point 5 keeps its own formula. A logic style (32
// "Cut In/Out") or a code that is no style (50) is refused in words and changes nothing.
TEST_F(HookScreenWalks, StyleEnteredWritesTheTemplateOfItsPoint)
{
    Allow_trace_error("ERROR(VAL): cal_formula_style");  // the refusal the walk types on purpose
    constexpr int POINT = 7, OTHER = 5;
    for (int c : {POINT, OTHER}) ASSERT_EQ(Db_putval(7, cal_formula_units, c), AOK);
    ASSERT_EQ(Db_putval(41, cal_formula_style, OTHER), AOK);
    auto codes = [](int c) {
        std::string out;
        for (int k = 1; k <= 13; ++k) {
            uint8_t step[8] = {};
            Db_geta(step, cal_formula_line, c, k);
            out += std::to_string(step[0]) + " ";
        }
        return out;
    };
    const std::string other = codes(OTHER);
    ASSERT_EQ(Db_putval(0, cal_formula_style, POINT), AOK);
    cur_dim.index[DIM_CALPT] = POINT;
    Login(REFR_SETTINGS);
    ASSERT_EQ(Run("show 11-0502\nadvance 1\nselect row 5 24\ntext 43\nkey Enter\nadvance 1\n"), 0) << Screen();
    EXPECT_EQ(Db_getval(cal_formula_style, POINT), 43);
    EXPECT_EQ(codes(POINT), "77 77 125 63 140 63 153 0 0 0 0 0 0 ");
    EXPECT_EQ(codes(OTHER), other);
    EXPECT_EQ(Db_getval(cal_formula_style, OTHER), 41);
    EXPECT_EQ(Message().find("Invalid"), std::string::npos) << Message();

    for (const char* refused : {"32", "50"}) {
        ASSERT_EQ(Run(std::string("select row 5 24\ntext ") + refused + "\nkey Enter\nadvance 1\n"), 0) << Screen();
        EXPECT_NE(Message().find("Invalid: not accepted"), std::string::npos) << refused << ": " << Message();
        EXPECT_EQ(Db_getval(cal_formula_style, POINT), 43) << refused;
        EXPECT_EQ(codes(POINT), "77 77 125 63 140 63 153 0 0 0 0 0 0 ") << refused;
        ASSERT_EQ(Run("advance 11\n"), 0);
    }
    // A style code is no unit.
    ASSERT_EQ(Run("select row 4 24\ntext 31\nkey Enter\nadvance 1\n"), 0) << Screen();
    EXPECT_NE(Message().find("Invalid: not accepted"), std::string::npos) << Message();
    EXPECT_EQ(Db_getval(cal_formula_units, POINT), 7);
    EXPECT_EQ(Db_getval(cal_formula_style, POINT), 43);
}

// Calcs detail of the second point in use (point 7, below point 3 on the list): its description
// is typed on row 6, shows there, lands on point 7 only, is still there when the detail is left
// and opened again from the list, and Undo brings back the one it replaced.
TEST_F(HookScreenWalks, DescriptionTypedOnTheDetailOfTheSecondPoint)
{
    constexpr int FIRST = 3, POINT = 7;
    auto desc = [](int c) {
        char d[19] = {};
        Db_gets(d, cal_formula_desc, c);
        return std::string(d);
    };
    for (int c : {FIRST, POINT}) ASSERT_EQ(Db_putval(7, cal_formula_units, c), AOK);
    ASSERT_EQ(Db_puts("Case line", cal_formula_desc, FIRST), AOK);
    ASSERT_EQ(Db_puts("Old seven", cal_formula_desc, POINT), AOK);
    cur_dim.index[DIM_CALPT] = FIRST;
    Login(REFR_SETTINGS);
    // Typed on the desktop keyboard, each letter in its own cell.
    struct desktop_keyboard {
        int saved = bAmxStyle;
        desktop_keyboard() { bAmxStyle = 0; }
        ~desktop_keyboard() { bAmxStyle = saved; }
    } keyboard;
    // The list's second row (screen row 6) opens point 7.
    const std::string open_second = "show 11-0501\nadvance 1\nselect row 6 0\nkey Enter\nadvance 1\n";
    ASSERT_EQ(Run(open_second), 0) << Screen();
    ASSERT_EQ(cur_dim.index[DIM_CALPT], POINT) << Screen();
    EXPECT_EQ(Row(6).substr(22, 18), "Old seven         ") << Screen();

    ASSERT_EQ(Run("select row 6 22\ntext Walk-in avg\nkey Enter\nadvance 1\n"), 0) << Screen();
    EXPECT_EQ(desc(POINT), "Walk-in avg");
    EXPECT_EQ(desc(FIRST), "Case line");
    EXPECT_EQ(Row(6).substr(22, 18), "Walk-in avg       ") << Screen();
    EXPECT_EQ(Message().find("Invalid"), std::string::npos) << Message();

    // Undo on row 1 (up past the hidden Redo to Undo All, then left) steps back to the
    // description the screen was opened with.
    ASSERT_EQ(Run("select row 1 24\nkey Left\ntext 1\nkey Enter\nadvance 2\n"), 0) << Screen();
    EXPECT_EQ(desc(POINT), "Old seven");
    EXPECT_EQ(desc(FIRST), "Case line");
    EXPECT_EQ(Row(6).substr(22, 18), "Old seven         ") << Screen();

    // The Undo line hides with nothing left to undo; the cursor goes on to a line it may stop
    // at, from which the description is reached again.
    ASSERT_EQ(Run("select row 6 22\ntext Rack B sum\nkey Enter\nadvance 1\n"), 0) << Screen();
    ASSERT_EQ(desc(POINT), "Rack B sum");
    // Left for the list and opened again, the detail shows what was typed.
    ASSERT_EQ(Run("key Prev\nadvance 1\n"), 0) << Screen();
    ASSERT_EQ(Run(open_second), 0) << Screen();
    ASSERT_EQ(cur_dim.index[DIM_CALPT], POINT) << Screen();
    EXPECT_EQ(Row(6).substr(22, 18), "Rack B sum        ") << Screen();
    EXPECT_EQ(desc(FIRST), "Case line");
}

// Graph History: Min and Max typed on their line are moved to whole tens and keep the axis ten
// apart (47 with max 10 gives 40 to 50; max 33 then gives 20 to 30), and the line shows them.
TEST_F(HookScreenWalks, GraphAxisTypedKeepsItsSpan)
{
    ASSERT_EQ(Db_putval(0, hist_disp_graph_min), AOK);
    ASSERT_EQ(Db_putval(10, hist_disp_graph_max), AOK);
    Login(REFR_SETTINGS);
    ASSERT_EQ(Run("show 10-0502\nadvance 1\nselect row 5 5\ntext 47\nkey Enter\nadvance 1\n"), 0) << Screen();
    EXPECT_EQ(Db_getval(hist_disp_graph_min), 40);
    EXPECT_EQ(Db_getval(hist_disp_graph_max), 50);
    EXPECT_NE(Row(5).substr(5, 7).find("40"), std::string::npos) << Row(5);
    EXPECT_NE(Row(5).substr(18, 7).find("50"), std::string::npos) << Row(5);
    ASSERT_EQ(Run("key Right\ntext 33\nkey Enter\nadvance 1\n"), 0) << Screen();
    EXPECT_EQ(Db_getval(hist_disp_graph_min), 20);
    EXPECT_EQ(Db_getval(hist_disp_graph_max), 30);
    EXPECT_NE(Row(5).substr(5, 7).find("20"), std::string::npos) << Row(5);
    EXPECT_NE(Row(5).substr(18, 7).find("30"), std::string::npos) << Row(5);
}

// Suction Group Setup of group 3, row 12: the board address of the group's suction pressure
// sensor, typed as board and channel (02-1 is point number 1 x 100 + 2 + 200). An address that cannot be taken (one group 4's sensor
// holds, a channel no board has, a board without its channel) is refused in words and leaves
// the sensor's address and group 4's as they were; a free address is taken and shown.
TEST_F(HookScreenWalks, SuctionSensorAddressRefusedInWordsWhenItCannotBeTaken)
{
    Allow_trace_error("ERROR(VAL): dbsy_anlg_si_bdpt_num");  // the refusal the walk types on purpose
    ASSERT_EQ(Db_putval(HOOK_ALLOC, rfsg_sctn_psi, OTHER_SG), AOK);
    ASSERT_EQ(Db_putval(HOOK_ALLOC, rfsg_sctn_psi, SG), AOK);
    const int other = Point(rfsg_sctn_psi, OTHER_SG), own = Point(rfsg_sctn_psi, SG);
    ASSERT_NE(other, own);
    ASSERT_EQ(Db_putval(301, dbsy_anlg_si_bdpt_num, BPINDEX, other), AOK);  // 01-1
    ASSERT_EQ(Db_putval(102 + 200, dbsy_anlg_si_bdpt_num, BPINDEX, own), AOK);  // 02-1
    const auto Address = [](int bp) { return Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, bp); };
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-1300\nadvance 1\n"), 0);
    ASSERT_TRUE(Shows(12, "Suction Sensor         02-1")) << Row(12);

    struct refusal {
        const char* digits;
        const char* said;
    } refusals[] = {
        {"011", "01-1 used by"},                   // group 4's sensor
        {"019", "Invalid: incomplete address"},    // no board has a channel 9
        {"3", "Invalid: incomplete address"},      // a board alone
    };
    for (const refusal& r : refusals) {
        ASSERT_EQ(Run(std::string("select row 12 24\ntext ") + r.digits + "\nkey Enter\nadvance 1\n"), 0);
        EXPECT_NE(Message().find(r.said), std::string::npos) << r.digits << ": " << Message();
        EXPECT_EQ(Address(own), 302) << r.digits;
        EXPECT_EQ(Address(other), 301) << r.digits;
        EXPECT_TRUE(Shows(12, "Suction Sensor         02-1")) << r.digits << ": " << Row(12);
    }

    ASSERT_EQ(Run("select row 12 24\ntext 073\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Address(own), 507);  // board 7, channel 3
    EXPECT_EQ(Address(other), 301);
    EXPECT_TRUE(Shows(12, "Suction Sensor         07-3")) << Row(12);
}

// SI Point Names, the second sensor of the list (group 3's, no address yet; group 4's holds
// 01-1, point number 301, and comes first): every point number the sensor cannot take is
// refused in words, also right after another refusal or a "used by" message, and leaves both
// addresses as they were; a free number is taken, shown, and clears the message line.
TEST_F(HookScreenWalks, SensorPointNumberRefusedInWordsEveryTime)
{
    Allow_trace_error("ERROR(VAL): dbsy_anlg_si_bdpt_num");  // the refusal the walk types on purpose
    ASSERT_EQ(Db_putval(HOOK_ALLOC, rfsg_sctn_psi, OTHER_SG), AOK);
    ASSERT_EQ(Db_putval(HOOK_ALLOC, rfsg_sctn_psi, SG), AOK);
    const int other = Point(rfsg_sctn_psi, OTHER_SG), own = Point(rfsg_sctn_psi, SG);
    ASSERT_EQ(Db_puts("Suction D", anlg_name, BPINDEX, other), AOK);
    ASSERT_EQ(Db_putval(301, dbsy_anlg_si_bdpt_num, BPINDEX, other), AOK);
    const auto Number = [](int bp) { return Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, bp); };
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 07-0148\nadvance 1\nselect row 5 1\nkey Right\n"), 0) << Screen();
    ASSERT_EQ(v_fld[current_location].row, 5);
    ASSERT_EQ(v_fld[current_location].pnum, dbsy_anlg_si_bdpt_num);

    struct attempt {
        const char* digits;
        const char* said;
    } refused[] = {
        {"3", "Invalid: not accepted"},       // no sensor address
        {"1", "Invalid: not accepted"},       // refused again while the first refusal stands
        {"301", "01-1 used by SI Suction D"},  // group 4's sensor
        {"2", "Invalid: not accepted"},       // after the "used by" message
        {"5000", "Invalid: not accepted"},
    };
    for (const attempt& a : refused) {
        ASSERT_EQ(Run(std::string("text ") + a.digits + "\nkey Enter\nadvance 1\n"), 0);
        EXPECT_NE(Message().find(a.said), std::string::npos) << a.digits << ": " << Message();
        EXPECT_EQ(Number(own), 0) << a.digits;
        EXPECT_EQ(Number(other), 301) << a.digits;
        EXPECT_EQ(Row(5).substr(19, 6), "     0") << a.digits << ": " << Row(5);
    }

    ASSERT_EQ(Run("text 502\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Number(own), 502);  // board 2, channel 3
    EXPECT_EQ(Number(other), 301);
    EXPECT_EQ(Row(5).substr(19, 6), "   502") << Row(5);
    EXPECT_EQ(Message().find("Invalid"), std::string::npos) << Message();
}

// Address lines of rack 2's cooling tower and of group 3's suction sensor, typed in the I/O
// module form (node 34, module 2): the typed channel is a channel of the line's own point type,
// so the fan relay's channel 1 is device point 9 (number 9234), the fan proof's channel 2 is
// on/off input 2 (2234), the sump sensor's channel 3 is sensor input 19 (19234) and the suction
// sensor's channel 4 is sensor input 20 (20234); each is taken, shown, and leaves the others.
TEST_F(HookScreenWalks, AddressInTheModuleFormIsAChannelOfTheLinesPointType)
{
    struct line {
        const char* screen;
        int row;
        uint16_t ref;
        int entry;
        uint16_t numbers;
        const char* digits;
        int32_t number;
        const char* shown;
    } lines[] = {
        {"01-1056", 5, rfcd_wcc_tower_fan, RACK, dbsy_digi_ro_bdpt_num, "3421", 9234, "Tower Fan            34-2.1"},
        {"01-1056", 6, rfcd_wcc_tower_fan_proof, RACK, dbsy_digi_oi_bdpt_num, "3422", 2234, "Tower Fan Fail       34-2.2"},
        {"01-1056", 11, rfcd_wcc_tower_sump_temp, RACK, dbsy_anlg_si_bdpt_num, "3423", 19234, "CT Sump Temp         34-2.3"},
        {"01-1300", 12, rfsg_sctn_psi, SG, dbsy_anlg_si_bdpt_num, "3424", 20234, "Suction Sensor         34-2.4"},
    };
    for (const line& l : lines) {
        ASSERT_EQ(Db_putval(HOOK_ALLOC, l.ref, 1), AOK) << l.ref;  // the other rack's or group's
        ASSERT_EQ(Db_putval(HOOK_ALLOC, l.ref, l.entry), AOK) << l.ref;
    }
    Login(REFR_CONFIG);
    for (const line& l : lines) {
        const int own = Point(l.ref, l.entry), other = Point(l.ref, 1);
        ASSERT_NE(own, other);
        ASSERT_EQ(Run(std::string("show ") + l.screen + "\nadvance 1\nselect row " + std::to_string(l.row) +
                      " 24\ntext " + l.digits + "\nkey Enter\nadvance 1\n"),
                  0)
            << l.digits;
        EXPECT_EQ(Db_getval(l.numbers, BPINDEX, own), l.number) << l.digits << ": " << Message();
        EXPECT_EQ(Db_getval(l.numbers, BPINDEX, other), 0) << l.digits;
        EXPECT_TRUE(Shows(l.row, l.shown)) << l.digits << ": " << Row(l.row);
    }
}

// Stepper Outputs lists two variable outputs by address (02-1 first, 03-1 second; the second
// is the first point taken, so that its board point is not its row); a 1 entered under Step on
// the second row, a stepper output, opens Stepper Setup for it. Max Steps typed there is that
// output's and not the other's, and leaving the screen tells the output's board which point's
// step settings changed.
TEST_F(HookScreenWalks, StepperSetupWritesTheOutputWhoseStepWasEntered)
{
    ASSERT_EQ(Db_putval(HOOK_ALLOC, mis_vo, 2), AOK);
    ASSERT_EQ(Db_putval(HOOK_ALLOC, mis_vo, 1), AOK);
    const int second = Point(mis_vo, 2), first = Point(mis_vo, 1);
    ASSERT_NE(second, 2);
    ASSERT_EQ(Db_putval(302, dbsy_anlg_vo_bdpt_num, BPINDEX, first), AOK);   // 02-1
    ASSERT_EQ(Db_putval(303, dbsy_anlg_vo_bdpt_num, BPINDEX, second), AOK);  // 03-1
    ASSERT_EQ(Db_putval(64, anlg_value_type, BPINDEX, second), AOK);          // a stepper output
    ASSERT_EQ(Db_putval(0, anlg_step_bpx_chngd), AOK);
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-0927\nadvance 1\nselect row 5 1\nkey Right\nkey Right\n"), 0) << Screen();
    ASSERT_EQ(Run("text 1\nkey Enter\nadvance 1\n"), 0) << Screen();
    ASSERT_EQ(current_screen_id, SCN_STEPPER_SETUP) << Screen();
    ASSERT_EQ(Run("select row 4 24\ntext 2500\nkey Enter\nadvance 1\n"), 0) << Screen();
    EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, second), 2500) << Message();
    EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, first), 0);
    EXPECT_EQ(Row(4).substr(24, 6), "  2500") << Row(4);
    EXPECT_EQ(Db_getval(anlg_step_bpx_chngd), 0) << "told when the screen is left";
    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(anlg_step_bpx_chngd), second);
}

// Stepper Outputs over two pages: fifteen variable outputs, all steppers, allocated from the
// fifteenth down so that no output's board point is its list row. Enter alone on the Step entry
// picks the output of that row: first the second row of page 1, then, after Esc and the next
// page, the second row of page 2 (row 14 of the list), whose Stepper Setup must not stay on the
// output picked before. Each Max Steps typed lands on the output whose name the row showed.
TEST_F(HookScreenWalks, StepperStepEntryPicksItsRowWithEnterAlone)
{
    constexpr int OUTPUTS = 15;
    int32_t point[OUTPUTS + 1] = {};
    for (int k = OUTPUTS; k >= 1; --k) {
        ASSERT_EQ(Db_putval(HOOK_ALLOC, mis_vo, k), AOK);
        point[k] = Point(mis_vo, k);
        ASSERT_GT(point[k], 0) << k;
        const std::string name = "Out " + std::to_string(k);
        ASSERT_EQ(Db_puts(name.c_str(), anlg_name, BPINDEX, int(point[k])), AOK);
        ASSERT_EQ(Db_putval(64, anlg_value_type, BPINDEX, int(point[k])), AOK);
    }
    // The output a row shows, found by the name on the row.
    const auto shown_on = [&](int row) {
        const std::string text = Row(row).substr(1, 16);
        int found = 0;
        for (int k = 1; k <= OUTPUTS; ++k)
            if (text.rfind("Out " + std::to_string(k) + " ", 0) == 0) found = k;
        return found;
    };
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-0927\nadvance 1\n"), 0) << Screen();
    const int first = shown_on(5);
    ASSERT_NE(first, 0) << Screen();
    ASSERT_EQ(Run("select row 5 1\nkey Right\nkey Right\nkey Enter\nadvance 1\n"), 0) << Screen();
    ASSERT_EQ(current_screen_id, SCN_STEPPER_SETUP) << Screen();
    ASSERT_EQ(Run("select row 4 24\ntext 1111\nkey Enter\nadvance 1\nkey Esc\nadvance 1\n"), 0) << Screen();
    EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, int(point[first])), 1111) << Message();
    EXPECT_EQ(Db_getval(anlg_step_bpx_chngd), point[first]);

    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0) << Screen();
    ASSERT_EQ(page_num, 2) << Screen();
    const int second = shown_on(5);
    ASSERT_NE(second, 0) << Screen();
    ASSERT_NE(second, first);
    ASSERT_NE(point[second], 14) << "the board point must differ from the list row";
    ASSERT_EQ(Run("select row 5 26\nkey Enter\nadvance 1\n"), 0) << Screen();
    ASSERT_EQ(current_screen_id, SCN_STEPPER_SETUP) << Screen();
    EXPECT_EQ(Row(4).substr(24, 6), "     0") << "the settings of the output picked now: " << Row(4);
    ASSERT_EQ(Run("select row 4 24\ntext 2500\nkey Enter\nadvance 1\n"), 0) << Screen();
    for (int k = 1; k <= OUTPUTS; ++k)
        EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, int(point[k])), k == second ? 2500 : k == first ? 1111 : 0)
            << "Out " << k;
    EXPECT_EQ(Row(4).substr(24, 6), "  2500") << Row(4);
    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(anlg_step_bpx_chngd), point[second]);
}

// Picking an output only chooses what Stepper Setup shows: a settings login, which may not
// change the configuration, opens the setup of the stepper on the second row by Enter and sees
// its step rate, but a Max Steps typed there is refused (the login dialog asks for a login that
// may), written nowhere and not audited.
TEST_F(HookScreenWalks, StepperSetupOpensForASettingsLoginButRefusesItsChange)
{
    ASSERT_EQ(Db_putval(HOOK_ALLOC, mis_vo, 2), AOK);
    ASSERT_EQ(Db_putval(HOOK_ALLOC, mis_vo, 1), AOK);
    const int second = Point(mis_vo, 2), first = Point(mis_vo, 1);
    ASSERT_EQ(Db_putval(302, dbsy_anlg_vo_bdpt_num, BPINDEX, first), AOK);   // 02-1
    ASSERT_EQ(Db_putval(303, dbsy_anlg_vo_bdpt_num, BPINDEX, second), AOK);  // 03-1
    ASSERT_EQ(Db_putval(64, anlg_value_type, BPINDEX, second), AOK);
    ASSERT_EQ(Db_putval(45, anlg_step_rate, BPINDEX, second), AOK);
    Login(REFR_SETTINGS);
    ASSERT_EQ(Run("show 01-0927\nadvance 1\nselect row 5 1\nkey Right\nkey Right\nkey Enter\nadvance 1\n"), 0)
        << Screen();
    ASSERT_EQ(current_screen_id, SCN_STEPPER_SETUP) << Screen();
    EXPECT_EQ(Row(5).substr(24, 6), "    45") << Row(5);
    const int32_t audits = Db_getval(audt_next_bnum);
    ASSERT_EQ(Run("select row 4 24\ntext 2500\nkey Enter\nadvance 1\n"), 0) << Screen();
    // Refused as the login asks: the message, or the login dialog it opens.
    EXPECT_TRUE(Message().find("Access Denied") != std::string::npos ||
                Screen().find("F2 Authorization") != std::string::npos)
        << Screen();
    EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, second), 0);
    EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, first), 0);
    EXPECT_EQ(Db_getval(audt_next_bnum), audits);
}

// Stepper Setup with no output picked (nothing yet, or a pick that another list left behind,
// past the end of this one): the line shows no output's setting, a typed value is refused in
// words and lands nowhere, not on the point whose index equals the list's count, and leaves no
// audit entry; leaving names no point as changed.
TEST_F(HookScreenWalks, StepperSetupWithNoOutputPickedRefusesInWords)
{
    for (int k = 3; k >= 1; --k) ASSERT_EQ(Db_putval(HOOK_ALLOC, mis_vo, k), AOK);
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-0927\nadvance 1\n"), 0) << Screen();
    const int32_t count = Db_getval(list_mmi_bp, 1);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(Db_putval(777, anlg_max_steps, BPINDEX, int(count)), AOK);
    for (int32_t dim : {0, 255}) {
        ASSERT_EQ(Db_putval(dim, list_dim1), AOK);
        ASSERT_EQ(Db_putval(0, anlg_step_bpx_chngd), AOK);
        const int32_t audits = Db_getval(audt_next_bnum);
        ASSERT_EQ(Run("show 01-1054\nadvance 1\n"), 0) << Screen();
        EXPECT_EQ(Row(4).substr(24, 6), "     0") << dim << ": " << Row(4);
        ASSERT_EQ(Run("select row 4 24\ntext 2500\nkey Enter\nadvance 1\n"), 0) << Screen();
        EXPECT_NE(Message().find("Invalid: not accepted"), std::string::npos) << dim << ": " << Message();
        EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, int(count)), 777) << dim;
        for (int k = 1; k <= 3; ++k) {
            if (Point(mis_vo, k) == count) continue;
            EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, int(Point(mis_vo, k))), 0) << dim << " " << k;
        }
        EXPECT_EQ(Db_getval(audt_next_bnum), audits) << dim;
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
        EXPECT_EQ(Db_getval(anlg_step_bpx_chngd), 0) << dim;
    }
}

// Evap Cond VFX Status of rack 2 of two, reached from rack 1 by the next key: the address line
// shows rack 2's drive address (14, rack 1's is 12) and takes a typed one into rack 2's drive
// reference; rack 1's drive keeps its address. The compressors run without a VFX drive, so that
// the line must follow the condenser's drive and not a compressor's.
TEST_F(HookScreenWalks, CondenserDriveAddressOfTheSecondRack)
{
    for (int rk = 1; rk <= 2; ++rk) {
        ASSERT_EQ(Db_putval(2, rfcd_inv_cntl_type, rk), AOK) << rk;
        ASSERT_EQ(Db_putval(HOOK_ALLOC, rfcd_vfx_cond, rk), AOK) << rk;
        ASSERT_EQ(Db_putval(0, rfcp_inv_cntl_type, rk == 2 ? SG : OTHER_SG, COMP), AOK) << rk;
    }
    ASSERT_NE(Point(rfcd_vfx_cond, 1), Point(rfcd_vfx_cond, 2));
    // The drive address behind a rack's reference (the point-reference read).
    const auto Address = [](int rk) { return Db_getval(0, rfcd_vfx_cond, rk); };
    ASSERT_EQ(Db_putval(12, 0, rfcd_vfx_cond, 1), AOK);
    ASSERT_EQ(Db_putval(14, 0, rfcd_vfx_cond, 2), AOK);
    cur_dim.index[DIM_RK] = 1;
    Login(REFR_CONFIG);
    ASSERT_EQ(Run("show 01-0324\nadvance 1\n"), 0);
    EXPECT_TRUE(Shows(4, "VFX Cond               12")) << Screen();
    ASSERT_EQ(Run("key Next\nadvance 1\n"), 0);
    ASSERT_EQ(cur_dim.index[DIM_RK], 2);
    EXPECT_TRUE(Shows(4, "VFX Cond               14")) << Screen();
    ASSERT_EQ(Run("select row 4 24\ntext 17\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Address(2), 17);
    EXPECT_EQ(Address(1), 12);
    EXPECT_TRUE(Shows(4, "VFX Cond               17")) << Screen();
}

// Alarm Points of rack 2's alarm class, opened with no list built before: its entry builds the
// list (rack phase loss and group alarms, two rows a group, six rows in all), five rows a page.
// The last row, group 3's high suction pressure, is reached by the page key: it is list row 6,
// its sensor is board point 4 and its alarm sits in configuration entry 7 (database index), and
// it stands on the first line of page 2. The line shows that sensor's name and that entry's
// delay, a typed delay goes into entry 7 alone, and a chosen action goes into the alarm itself.
TEST_F(HookScreenWalks, AlarmPointsReachesTheLastRowAndItsOwnEntry)
{
    for (int g : {1, 2, OTHER_SG, SG}) ASSERT_EQ(Db_putval(HOOK_ALLOC, rfsg_sctn_psi, g), AOK) << g;
    const int sensor = Point(rfsg_sctn_psi, SG);
    ASSERT_EQ(sensor, 4);
    ASSERT_EQ(Db_puts("Suct Grp 3", anlg_name, BPINDEX, sensor), AOK);
    constexpr int ENTRY = 7, ROW = 6;
    ASSERT_EQ(Db_putval(ENTRY - 1, almr_hi_suction_psi, SG), AOK);
    ASSERT_EQ(Db_putval(2, acfg_enable, ENTRY), AOK);
    ASSERT_EQ(Db_putval(20, acfg_lookup, ENTRY), AOK);  // high suction pressure of group 3
    ASSERT_EQ(Db_putval(SG, acfg_arg1, ENTRY), AOK);
    for (int e : {sensor, ROW, ENTRY}) ASSERT_EQ(Db_putval(e == ENTRY ? 25 : 5, acfg_time_count, e), AOK);
    ASSERT_EQ(Db_putval(3, list_class), AOK);
    ASSERT_EQ(Db_putval(0, list_count), AOK);
    Login(0);  // the supervisor
    ASSERT_EQ(Run("show 02-1156\nadvance 1\n"), 0);
    ASSERT_EQ(Db_getval(list_count), ROW) << Screen();
    ASSERT_EQ(Db_getval(list_bpindex, ROW), sensor);
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    EXPECT_TRUE(Shows(5, "Suct Grp 3")) << Screen();
    EXPECT_TRUE(Shows(11, "Suct Grp 3")) << Screen();
    EXPECT_EQ(Row(11).substr(21, 4), "  25") << Screen();
    EXPECT_EQ(Row(6).find_first_not_of(' '), std::string::npos) << "one row on the last page: " << Screen();

    ASSERT_EQ(Run("select row 11 13\nkey Right\ntext 40\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(acfg_time_count, ENTRY), 40);
    EXPECT_EQ(Db_getval(acfg_time_count, sensor), 5);
    EXPECT_EQ(Db_getval(acfg_time_count, ROW), 5);
    EXPECT_EQ(Row(11).substr(21, 4), "  40") << Screen();

    // The action of the row's alarm goes into its entry too, and holds when the list is built
    // again.
    ASSERT_EQ(Run("select row 5 24\nkey +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
    const std::string action = Row(5).substr(24, 6);
    EXPECT_NE(Db_getval(acfg_enable, ENTRY), 2) << Screen();
    ASSERT_EQ(Run("key Esc\nadvance 1\nshow 02-1156\nadvance 1\nkey PgDn\nadvance 1\n"), 0);
    EXPECT_EQ(Row(5).substr(24, 6), action) << Screen();
}

}  // namespace

}  // namespace hook_screen_walks_test_file
