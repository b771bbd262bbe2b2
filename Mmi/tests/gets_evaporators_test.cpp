// The evaporator list lines and names against configured circuits: one line per kind of
// circuit (case sensor, without sensor, subcooler, case controller, QM, DM, defrost unit) with
// its state letter, case temperature and target; the defrost unit's missing readings; the
// row table of the configured racks and the override flags of a unit's outputs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/tests/generic_case_slot.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_evaporators_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int SG = 1;

class EvaporatorGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        evap_num = 0;
    }
    void TearDown() override
    {
        evap_num = 0;
        current_evaporator = 1;
        Conditions_fixture::TearDown();
    }
    // Allocates the point of reference ref at the indexes and returns its board-point index.
    template <class... I>
    static int Point(uint16_t ref, I... idx)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, idx...), AOK);
        return int(Db_getval(ref, idx...));
    }
    static void Accept_all()
    {
        for (auto& hook : db_change_hook_override) hook = Accept;
    }
    // Row k (0-based) of the list is the circuit ct of kind `kind`, section 1.
    static void Row(int k, int kind, int ct, int second = 0)
    {
        sel_list[k + 1] = {uint8_t(kind), uint8_t(SG), uint8_t(ct), 1, uint8_t(second)};
        if (evap_num <= k + 1) evap_num = uint8_t(k + 2);
        ASSERT_EQ(Db_putval(kind, rfct_type, SG, ct), AOK);
    }
    std::string Line(uint16_t o)
    {
        At(o);
        Reset_line_value();
        Get_evaporator_data();
        return line_value.text;
    }
    static std::string Unit() { return Get_list_text(LIS_UNITS, Fmt_unit_select(FMT_F2DEGF)); }
};

TEST_F(EvaporatorGets, ListLinesByKind)
{
    // 1: a case sensor at 35.5 with target 34.0, cutout; 2: a circuit without sensor in
    // defrost; 3: QM; 4: a defrost unit without readings; 5: a DM controller terminated.
    const int sensor = Point(rfct_case_temp, SG, 1, 1);
    const int unit = Point(rfdc_addr, SG, 4, 1);
    const int dm = Point(rfdm_addr, SG, 5, 1);
    Accept_all();
    ASSERT_EQ(Db_puts("Dairy left", anlg_name, BPINDEX, sensor), AOK);
    ASSERT_EQ(Db_putfval(35.5f, anlg_current_value, BPINDEX, sensor), AOK);
    Row(0, 0, 1);
    ASSERT_EQ(Db_putval(1, rfct_num_of_sensors_per_circ, SG, 1), AOK);
    ASSERT_EQ(Db_putfval(34.0f, rfct_target_temp, SG, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfct_temp_cntl_enabl, SG, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfct_algo_status, SG, 1), AOK);
    Row(1, 0, 2);
    ASSERT_EQ(Db_putval(0, rfct_num_of_sensors_per_circ, SG, 2), AOK);
    ASSERT_EQ(Db_putval(3, rfct_algo_status, SG, 2), AOK);
    Row(2, 3, 3);
    Row(3, 5, 4);
    ASSERT_EQ(Db_puts("JQV four", octl_name, BPINDEX, unit), AOK);
    Row(4, 4, 5);
    ASSERT_EQ(Db_puts("Brevane", octl_name, BPINDEX, dm), AOK);
    uint8_t rec[53] = {};
    rec[5] = 3;                       // terminated
    rec[8] = 0x9a, rec[9] = 0x01;     // 41.0
    rec[10] = 0xfc, rec[11] = 0xff;   // -0.4
    ASSERT_EQ(Db_puta(rec, octl_dm_current_value, BPINDEX, dm), AOK);

    const std::string u = Unit();
    struct row {
        uint16_t o;
        std::string name, tail;
        char letter;
    } rows[] = {
        {1, "Dairy left     ", " 35.5" + u + "   34.0" + u, 'O'},
        {3, "err", "", 0},
        {4, "JQV four       ", "  0.0" + u + "    0.0" + u, '*'},
        {5, "Brevane        ", " 41.0" + u + "   -0.4" + u, 'T'},
    };
    for (const row& r : rows) {
        const std::string line = Line(r.o);
        if (r.letter == 0) {
            EXPECT_EQ(line, r.name) << r.o;
            continue;
        }
        ASSERT_EQ(line.size(), 40u) << r.o << " [" << line << "]";
        EXPECT_EQ(line.substr(0, 15), r.name) << r.o;
        EXPECT_EQ(line[23], r.letter) << r.o << " [" << line << "]";
        EXPECT_EQ(line.substr(24), r.tail) << r.o << " [" << line << "]";
    }
    // Without sensor: the circuit's display name and its letter, no temperatures.
    const std::string bare = Line(2);
    EXPECT_EQ(bare.substr(15, 9), "        D") << bare;
    EXPECT_EQ(bare.substr(24), "    n/a") << bare;
    EXPECT_EQ(Line(6), "") << "a line past the rows stays empty";
}

// A case controller's line: the reading by controller type and control method, the target only
// where the controller regulates to one, and the letter of its regulator status.
TEST_F(EvaporatorGets, CaseControllerLineByTypeAndStatus)
{
    const int node = Point(rf52_addr, SG, 2, 1);
    ASSERT_GT(node, 0);
    Accept_all();
    Row(0, 2, 2);
    ASSERT_EQ(Db_puts("Case 521", octl_name, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putfval(30.5f, octl_case_temp, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putfval(4.5f, octl_delta_case_temp, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putfval(48.0f, octl_hist_defrost_temp, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putfval(28.0f, octl_target_temp, BPINDEX, node), AOK);
    const std::string u = Unit();
    struct row {
        int type, method;
        std::string tail;
    } rows[] = {
        {1, 0, " 30.5" + u + "    n/a"},
        {1, 1, " 30.5" + u + "   28.0" + u},
        {2, 0, "  4.5" + u + "   28.0" + u},
        {2, 1, " 48.0" + u + "   28.0" + u},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.type, rf52_type, SG, 2), AOK);
        ASSERT_EQ(Db_putval(r.method, rf52_temp_cntl_mthd, SG, 2), AOK);
        const std::string line = Line(1);
        EXPECT_EQ(line.substr(0, 15), "Case 521       ") << line;
        EXPECT_EQ(line.substr(24), r.tail) << r.type << "/" << r.method << " [" << line << "]";
    }
    const struct {
        int status;
        char letter;
    } letters[] = {{0, 'O'}, {1, ' '}, {3, 'I'}, {4, 'D'}, {6, 'T'}, {7, 'A'},  {8, 'A'},
                   {9, 'M'}, {10, 'S'}, {12, 'S'}, {13, ' '}, {16, ' '}, {17, 'D'}, {18, ' '}};
    for (const auto& l : letters) {
        ASSERT_EQ(Db_putval(l.status, octl_regulator_status, BPINDEX, node), AOK);
        EXPECT_EQ(Line(1)[23], l.letter) << "status " << l.status;
    }
}

// A case circuit's letter by its algorithm state; in defrost with one termination output per
// case, a section whose termination input reads off is refrigerating again ('R').
TEST_F(EvaporatorGets, CaseCircuitLetters)
{
    const int sensor = Point(rfct_case_temp, SG, 3, 1);
    const int term = Point(rfct_defr_term, SG, 3, 1);
    ASSERT_GT(term, 0);
    Accept_all();
    Row(0, 0, 3);
    ASSERT_EQ(Db_putval(1, rfct_num_of_sensors_per_circ, SG, 3), AOK);
    ASSERT_EQ(Db_puts("Meat", anlg_name, BPINDEX, sensor), AOK);
    struct row {
        int status, each_case, input;
        char letter;
    } rows[] = {
        {0, 0, 0, 'I'}, {1, 0, 0, 'O'}, {2, 0, 0, 'T'}, {3, 0, 0, 'D'}, {4, 0, 0, 'D'},
        {3, 1, 1, 'D'}, {4, 1, 0, 'R'}, {3, 1, 0, 'R'}, {5, 0, 0, 'M'}, {6, 0, 0, 'M'},
        {7, 0, 0, 'S'},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.status, rfct_algo_status, SG, 3), AOK);
        ASSERT_EQ(Db_putval(r.each_case, rfct_term_output_each_case, SG, 3), AOK);
        ASSERT_EQ(Db_putval(r.input, digi_current_value, BPINDEX, term), AOK);
        EXPECT_EQ(Line(1)[23], r.letter) << r.status << "/" << r.each_case << "/" << r.input;
    }
}

// A generic case controller's line reads its loaded description: case temperature, set point
// and the state's list text; a value at the bottom of the range is no measurement.
TEST_F(EvaporatorGets, GenericDeviceLineReadsItsDescription)
{
    constexpr int TEMP_ENTRY = 2, SETPOINT_ENTRY = 5, STATE_ENTRY = 7, STATE_LIST = 1;
    const int node = Point(rfgn_addr, SG, 1, 1);
    ASSERT_GT(node, 0);
    Accept_all();
    Row(0, 6, 1);
    ASSERT_EQ(Db_puts("Evap Grid", octl_name, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, node), AOK);
    device_slot& slot =
        gets_test::Describe_generic_case(1, TEMP_ENTRY, SETPOINT_ENTRY, STATE_ENTRY, STATE_LIST, {"Off", "On"});
    ASSERT_EQ(Db_putval(385, octl_generic_value, node, TEMP_ENTRY), AOK);
    ASSERT_EQ(Db_putval(360, octl_generic_value, node, SETPOINT_ENTRY), AOK);
    ASSERT_EQ(Db_putval(0, octl_generic_value, node, STATE_ENTRY), AOK);
    const std::string u = Unit();
    std::string line = Line(1);
    EXPECT_EQ(line.substr(0, 16), "Evap Grid       ") << line;
    EXPECT_EQ(line.substr(20), "Off  38.5" + u + "   36.0" + u) << line;
    ASSERT_EQ(Db_putval(-21474840, octl_generic_value, node, TEMP_ENTRY), AOK);
    line = Line(1);
    EXPECT_EQ(line.substr(20, 9), "Off NaN  ") << line;
    std::memset(&slot, 0, sizeof slot);
}

// A circuit's display name: on the evaporator detail grid its case sensor's name; on the device
// screens a generic device's name, or "Device P<group>-<circuit>" while no device is named;
// elsewhere the fixture name with the rack's id and the suction group's letter.
TEST_F(EvaporatorGets, CircuitNameByScreen)
{
    const int sensor = Point(rfct_case_temp, SG, 1, 2);
    const int node = Point(rfgn_addr, SG, 3, 1);
    Accept_all();
    ASSERT_EQ(Db_putval(0, rfct_type, SG, 1), AOK);
    ASSERT_EQ(Db_putval(6, rfct_type, SG, 3), AOK);
    ASSERT_EQ(Db_putval(6, rfct_type, SG, 4), AOK);
    ASSERT_EQ(Db_puts("Meat right", anlg_name, BPINDEX, sensor), AOK);
    ASSERT_EQ(Db_puts("Deli 4", octl_name, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putval(0, rfct_fixture_name_num, SG, 3), AOK);   // "Frozen"
    ASSERT_EQ(Db_puts("2", refr_racks_id, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfsg_sctn_grps_id, SG), AOK);
    const std::string letter = Get_list_text(LIS_SUCTION_ID, 1);
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_CA] = 2;
    auto name = [](uint16_t screen, int ct) {
        current_screen_id = screen;
        char out[LINE_VALUE_TEXT_SIZE] = "x";
        Format_circuit_name(out, int(sizeof out), SG, ct);
        return std::string(out);
    };
    EXPECT_EQ(name(SCN_EVAP_DETAIL_GRID, 1), "Meat right");
    EXPECT_EQ(name(SCN_EVAP_GRID, 3), "Deli 4");
    EXPECT_EQ(name(SCN_EVAP_GRID, 4), "Device P1-04");
    EXPECT_EQ(name(SCN_EVAPS_SCRN, 3), "Frozen 2" + letter);
    current_screen_id = SCN_MAIN_MENU;
}

TEST_F(EvaporatorGets, DefrostUnitLetterAndSecondEvaporator)
{
    const int unit = Point(rfdc_addr, SG, 1, 1);
    Accept_all();
    ASSERT_EQ(Db_puts("Unit", octl_name, BPINDEX, unit), AOK);
    Row(0, 5, 1);
    Row(1, 5, 1, 1);
    uint8_t temps[24];
    std::memset(temps, 0xff, sizeof temps);
    temps[0] = 100, temps[1] = 0;  // 10.0 first evaporator
    temps[2] = 200, temps[3] = 0;  // 20.0 second
    ASSERT_EQ(Db_puta(temps, octl_dc_system_temps, BPINDEX, unit), AOK);
    struct row {
        const char* name;
        uint8_t flags[3];  // status bytes 18, 19, 20
        uint8_t out27;
        char letter;
    } rows[] = {
        {"shutdown", {0, 0x80, 0}, 0, 'S'},
        {"service shutdown", {0, 0, 0x01}, 0, 'S'},
        {"manual", {0x10, 0, 0}, 0, 'M'},
        {"defrost", {0x02, 0, 0}, 0, 'D'},
        {"terminated", {0x08, 0, 0}, 0, 'T'},
        {"idle", {0, 0, 0}, 0, '*'},
        {"running, output on", {0x01, 0, 0}, 0x01, 'I'},
        {"running, output off", {0x01, 0, 0}, 0, 'O'},
        {"running, output overridden", {0x01, 0, 0}, 0x81, 'M'},
    };
    for (const row& r : rows) {
        uint8_t st[30] = {};
        std::memcpy(st + 18, r.flags, 3);
        st[27] = r.out27;
        ASSERT_EQ(Db_puta(st, octl_dc_status, BPINDEX, unit), AOK);
        EXPECT_EQ(Line(1)[23], r.letter) << r.name;
    }
    EXPECT_EQ(Line(1).substr(24, 5), " 10.0");
    EXPECT_EQ(Line(2).substr(24, 5), " 20.0") << "the second evaporator reads word 1";
    At(2);
    Get_evap_list_name();
    EXPECT_EQ(std::string(line_value.text), "Unit-2");
    ASSERT_EQ(Db_putval(3, rfdc_aux_refr_control, SG, 1), AOK);
    At(1);
    Get_evap_list_name();
    EXPECT_EQ(std::string(line_value.text), "Unit-1");
    current_evaporator = 1;
    Get_evaporator_name();
    EXPECT_EQ(std::string(line_value.text), "Unit") << "the detail name has no suffix";
}

TEST_F(EvaporatorGets, OutputOverrides)
{
    const int unit = Point(rfdc_addr, SG, 1, 1);
    Accept_all();
    ASSERT_EQ(Db_putval(5, rfct_type, SG, 1), AOK);
    uint8_t st[30] = {};
    st[26] = 0x14;  // outputs 2 and 4
    st[28] = 0x80;  // output 1
    st[29] = 0x80;  // output 5
    ASSERT_EQ(Db_puta(st, octl_dc_status, BPINDEX, unit), AOK);
    const int expected[6] = {0, 1, 1, 0, 1, 1};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(JQV_output_is_overridden(SG, 1, 1, n), expected[n]) << n;
    ASSERT_EQ(Db_putval(1, rfdc_control_type, SG, 1), AOK);
    EXPECT_EQ(JQV_output_is_overridden(SG, 1, 1, 1), 0) << "outputs 0 and 1 by bytes on this control type";
    EXPECT_EQ(JQV_output_is_overridden(SG, 2, 1, 2), 0) << "a circuit without unit";
}

TEST_F(EvaporatorGets, RowTableOfTheConfiguredRacks)
{
    Accept_all();
    ASSERT_EQ(Db_putval(1, refr_rack_exists, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(SG, refr_sctn_grp_index, 1, 1), AOK);
    ASSERT_EQ(Db_putval(3, rfct_num_of_circuits, SG), AOK);
    ASSERT_EQ(Db_putval(0, rfct_type, SG, 1), AOK);
    ASSERT_EQ(Db_putval(2, rfct_num_of_sensors_per_circ, SG, 1), AOK);
    ASSERT_EQ(Db_putval(3, rfct_type, SG, 2), AOK);  // QM: no rows
    ASSERT_EQ(Db_putval(1, rfct_type, SG, 3), AOK);  // subcooler: one row
    ASSERT_EQ(Build_evap_list(0), 3);
    const uint8_t want[3][3] = {{1, 1}, {1, 2}, {3, 1}};
    for (int n = 0; n < 3; ++n) {
        evap_row r{};
        ASSERT_TRUE(Evap_list_row(n, &r));
        EXPECT_EQ(r.ct, want[n][0]) << n;
        EXPECT_EQ(r.evap, want[n][1]) << n;
        EXPECT_EQ(r.pos, n);
    }
    evap_row r{};
    EXPECT_FALSE(Evap_list_row(121, &r));
    EXPECT_FALSE(Evap_list_row(-1, &r));
    EXPECT_EQ(Evaporator_count(SG, 2), 0);
    EXPECT_EQ(Evaporator_count(SG, 3), 1);
    // The table outlives the test (the evaporator grid reads it): leave it empty.
    ASSERT_EQ(Db_putval(0, refr_rack_exists, 1), AOK);
    EXPECT_EQ(Build_evap_list(0), 0);
}

}  // namespace

}  // namespace gets_evaporators_test_file
