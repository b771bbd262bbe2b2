// The device grids of networked generic devices and their lines: which description entries
// the detail grid shows (view filters, quick list), when a cached value is marked stale and
// when it is asked for again, the pack names, the grid selection puts, and the Ethernet MAC
// and rescan lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/get/generic_value_texts.h"
#include "Mmi/grid.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/generic_screens.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/entry_device_grids.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/screens.h"
#include "network/devices/device_views.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace device_grids_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int SG = 1;
constexpr uint16_t SCREEN_EVAP_DETAIL_GRID = 5683;
constexpr uint16_t SCREEN_PACK_DETAIL_GRID = 5687;

class DeviceGrids : public Conditions_fixture {
protected:
    grid_rec* g = &grid_records[0];
    int node = 0;

    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        for (uint16_t p : {octl_generic_file_idx, octl_generic_category, octl_description, octl_name, octl_generic_value,
                           octl_generic_timestamp, octl_status_overview_val, syst_current_tot_sec, rfct_type,
                           rfct_num_of_circuits, refr_pack_enable, refr_oil_type, ethe_mac_address, smgt_qmc_detected_ip,
                           smgt_qmc_select_node, rscn_channel_select, octl_gn_user_enable})
            db_change_hook_override[Db_pidx(p)] = Accept;
        Clear_device_slots();
        *g = grid_rec{};
        view_qr7_rw = 0;
        group_selection = 0;
        grid_page = 0;  // a page left by another screen's test is not this device's
        update_qr7_now = 0;
        current_screen_id = SCREEN_EVAP_DETAIL_GRID;
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_CT] = 1;
        cur_dim.index[DIM_CA] = 1;
        ASSERT_EQ(Db_putval(1000000, syst_current_tot_sec), AOK);
    }
    void TearDown() override
    {
        grid_current = nullptr;
        Clear_device_slots();
        current_screen_id = 5616;
        Conditions_fixture::TearDown();
    }

    // A generic device on circuit 1 of suction group 1, described by slot 1 with the given
    // access letters (entry e named "P<e+1>", every cached value fresh).
    void Generic_device(const std::string& access)
    {
        node = Generic_case_node(SG);
        ASSERT_GT(node, 0);
        ASSERT_EQ(Db_putval(1, octl_generic_category, 1, 1), AOK);
        device_slot& s = *Device_slot(1);
        s.loaded = 1;
        s.par_count = uint16_t(access.size());
        for (size_t e = 0; e < access.size(); ++e) {
            std::strncpy(s.par_name[e], ("P" + std::to_string(e + 1)).c_str(), DEV_PAR_NAME_LEN);
            s.par_access[e] = access[e];
            s.par_type[e] = 'I';
            ASSERT_EQ(Db_putval(Db_getval(syst_current_tot_sec), octl_generic_timestamp, node, int(e + 1)), AOK);
        }
    }
    void Grid(int visible, int total, int top = 0)
    {
        Request_grid_reset(g);
        ASSERT_EQ(Init_grid(g, 40, visible, 0, 2, total, 0, 0, 4, 9, 0, 0, 0, nullptr), GRID_OK);
        ASSERT_EQ(Set_grid_column(g, 0, 20, 0), GRID_OK);
        ASSERT_EQ(Set_grid_column(g, 1, 20, 0), GRID_OK);
        g->top_row = int16_t(top);
        g->selected_row = int16_t(top);
    }
    // Rack 1 holds suction groups 1 to n (SG is 1); the grid's entry fills the evaporator table.
    static void Rack_of_groups(int n)
    {
        db_change_hook_override[Db_pidx(refr_rack_exists)] = Accept;
        for (int rk = 1; rk <= 5; ++rk) ASSERT_EQ(Db_putval(rk == 1, refr_rack_exists, rk), AOK);
        ASSERT_EQ(Db_putval(n, refr_num_of_sctn_grps_per_rack, 1), AOK);
        for (int k = 1; k <= n; ++k) ASSERT_EQ(Db_putval(k, refr_sctn_grp_index, 1, k), AOK);
    }
    // The overview's four columns: ID, Description, Value, Status.
    void Overview_grid(int total)
    {
        Request_grid_reset(g);
        ASSERT_EQ(Init_grid(g, 40, 10, 0, 4, total, 0, 0, 4, 9, 0, 0, 0, nullptr), GRID_OK);
        int c = 0;
        for (int width : {3, 12, 7, 16}) ASSERT_EQ(Set_grid_column(g, c++, width, 0), GRID_OK);
    }
    // Names of the rows the detail grid filled (up to its end mark).
    std::vector<std::string> Shown_names()
    {
        for (auto& r : g->rows) r = grid_row{};
        Get_evap_detail_grid();
        std::vector<std::string> names;
        for (int i = 0; i < GRID_MAX_ROWS && !g->rows[i].end && g->rows[i].text[0][0]; ++i)
            names.push_back(g->rows[i].text[0]);
        return names;
    }
    std::string Msg() const { return std::string(msg_line.text).substr(0, 32); }
};

// A fraction's cached value is kept scaled by its decimals, as the description's limits are:
// one decimal x10, two x100, none x1 in an EDF and x100 in a GDF; the line shows it to one
// decimal: a suction of 1.26 kept as 126 shows 1.3, not 12.6.
TEST_F(DeviceGrids, AFractionShowsItsValueWhateverItsDecimals)
{
    Generic_device("R");
    device_slot& s = *Device_slot(1);
    s.par_type[0] = 'F';
    s.par_units[0] = 0;
    const struct {
        uint8_t decimals, edf;
        int32_t kept;
        const char* shown;
    } cases[] = {
        {1, 0, 217, "    21.7"}, {2, 0, 126, "     1.3"}, {DEV_NO_DECIMALS, 0, 999, "    10.0"},
        {DEV_NO_DECIMALS, 1, 5, "     5.0"},
    };
    for (const auto& c : cases) {
        s.par_format[0] = c.decimals;
        s.is_edf = c.edf;
        ASSERT_EQ(Db_putval(c.kept, octl_generic_value, node, 1), AOK);
        int kind = 0;
        Format_generic_value(node, 0, 0, &kind);
        EXPECT_STREQ(line_value.text, c.shown) << int(c.decimals) << " " << int(c.edf);
    }
}

TEST_F(DeviceGrids, ViewsHideWritableOrReadOnlyEntries)
{
    Generic_device("RWCRW");
    Grid(10, 5);
    struct {
        int view;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"P1", "P3", "P4"}},   // measurements: no 'W'
        {1, {"P2", "P3", "P5"}},   // settings: no 'R'
    };
    for (const auto& c : cases) {
        view_qr7_rw = c.view;
        EXPECT_EQ(Shown_names(), c.names) << "view " << c.view;
    }
    // Only a writable ('W') entry's value is marked writable.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(g->rows[r].editable[1], r == 1 ? 0 : 1) << r;  // P2 W, P3 C, P5 W
}

// The detail grid scrolls its entries by the top row, and ends after the rows it filled or the
// rows the grid has left below the top, whichever is fewer; a top beyond the start of the last
// page (top >= total - visible + 1) scrolls nothing away.
TEST_F(DeviceGrids, DetailGridScrollsAndEndsByItsRowCounts)
{
    Generic_device("RRRRRRRR");
    const struct {
        int visible, total, top;
        std::vector<std::string> names;
    } cases[] = {
        {5, 8, 3, {"P4", "P5", "P6", "P7", "P8"}},
        {5, 8, 4, {"P1", "P2", "P3", "P4", "P5"}},
        {10, 3, 0, {"P1", "P2", "P3"}},
    };
    for (const auto& c : cases) {
        Grid(c.visible, c.total, c.top);
        EXPECT_EQ(Shown_names(), c.names) << "top " << c.top << " of " << c.total;
    }
}

TEST_F(DeviceGrids, QuickListOfThirtyScrolledToTwentyFiveShowsItsLastFive)
{
    Generic_device(std::string(40, 'R'));
    device_slot& s = *Device_slot(1);
    s.summary_msr_count = 30;
    for (int k = 0; k < 30; ++k) s.summary_msr[k] = uint16_t(k + 1);
    Grid(10, 30, 25);
    EXPECT_EQ(Shown_names(), (std::vector<std::string>{"P26", "P27", "P28", "P29", "P30"}));
    group_selection = 1;   // a group chosen: the quick list is not used
    s.par_group[0] = 1;
    Grid(10, 1);
    EXPECT_EQ(Shown_names(), (std::vector<std::string>{"P1"}));
}

TEST_F(DeviceGrids, ValuesOlderThanSixtySecondsAreMarkedStale)
{
    Generic_device("RRR");
    const int32_t now = Db_getval(syst_current_tot_sec);
    const int ages[] = {0, 60, 61};
    for (int e = 0; e < 3; ++e) ASSERT_EQ(Db_putval(now - ages[e], octl_generic_timestamp, node, e + 1), AOK);
    Grid(10, 3);
    Shown_names();
    EXPECT_EQ(g->rows[0].marked[1], 0);
    EXPECT_EQ(g->rows[1].marked[1], 0) << "60 s old is still fresh";
    EXPECT_EQ(g->rows[2].marked[1], 1);
}

TEST_F(DeviceGrids, EntriesAreAskedForAgainAfterTenSeconds)
{
    Generic_device("RRRR");
    const int32_t now = Db_getval(syst_current_tot_sec);
    struct {
        int entry, age;
        bool asked;
    } cases[] = {{1, 10, false}, {2, 11, true}, {3, 500, true}, {0, 500, false}};
    uint8_t buf[16] = {};
    int n = 0;
    std::vector<int> asked;
    for (const auto& c : cases) {
        if (c.entry) {
            ASSERT_EQ(Db_putval(now - c.age, octl_generic_timestamp, node, c.entry), AOK);
        }
        const int before = n;
        Add_stale_entry(buf, node, &n, c.entry);
        EXPECT_EQ(n > before, c.asked) << "entry " << c.entry << " age " << c.age;
    }
    ASSERT_EQ(n, 2);
    EXPECT_EQ(buf[2] << 8 | buf[3], 2) << "big-endian entry numbers from byte 2";
    EXPECT_EQ(buf[4] << 8 | buf[5], 3);
}

TEST_F(DeviceGrids, DetailGridAsksOnEveryFifteenthCallOrAtOnceOnRequest)
{
    Generic_device("RR");
    const int32_t now = Db_getval(syst_current_tot_sec);
    ASSERT_EQ(Db_putval(now - 100, octl_generic_timestamp, node, 1), AOK);
    Grid(10, 2);
    update_qr7_now = 1;
    Show_msg_line("");
    Shown_names();
    EXPECT_EQ(Msg(), "Wait...reading data from Generic") << "asked at once";
    int first_ask = 0;
    for (int call = 1; call <= 15 && first_ask == 0; ++call) {
        Show_msg_line("");
        Shown_names();
        if (Msg() == "Wait...reading data from Generic") first_ask = call;
    }
    EXPECT_EQ(first_ask, 15);
}

TEST_F(DeviceGrids, PackNamesAndTheirErrors)
{
    cur_dim.index[DIM_RK] = SG;  // the rack whose number is SG: a pack's records are the rack's
    for (int sg = 1; sg <= 5; ++sg) ASSERT_EQ(Db_putval(0, refr_pack_enable, sg), AOK);
    ASSERT_EQ(Db_puts("", refr_oil_type, SG), AOK);
    line = screen_field_default;
    Get_pack_name_rk();
    EXPECT_STREQ(line_value.text, "Controllers");
    ASSERT_EQ(Db_puts("POE 32", refr_oil_type, SG), AOK);
    Get_pack_name_rk();
    EXPECT_STREQ(line_value.text, "POE 32");
    db_change_hook_override[Db_pidx(rfgn_pack)] = Accept;
    db_change_hook_override[Db_pidx(refr_rack_exists)] = Accept;
    for (int rk = 1; rk <= 5; ++rk) ASSERT_EQ(Db_putval(rk == 1, refr_rack_exists, rk), AOK);
    ASSERT_EQ(Db_putval(200, rfgn_pack, SG), AOK);
    struct {
        uint16_t item;
        const char* text;
    } cases[] = {{1, "Error (OCTL)"}, {2, "Error (SG)"}};
    for (const auto& c : cases) {
        line.o = c.item;
        Get_pack_name();
        EXPECT_STREQ(line_value.text, c.text) << c.item;
    }
}

// Pack lines read the rack they name, also where the rack's number is no group of its own:
// rack A in slot 1 (group 1, labelled "Dairy rack"), rack B in slot 3 (groups 2 and 3, labelled
// "Frozen rack"), rack B chosen with its first group. The Pack line names rack B; the rack lines
// show rack A's and rack B's labels, and whether the first group of each floats on its pack
// (group 2 does, group 3 and group 1 do not).
TEST_F(DeviceGrids, PackLinesReadTheRackTheyName)
{
    db_change_hook_override[Db_pidx(refr_rack_exists)] = Accept;
    db_change_hook_override[Db_pidx(rfsg_yxo_use_suct_float)] = Accept;
    for (int rk = 1; rk <= 5; ++rk) {
        ASSERT_EQ(Db_putval(rk == 1 || rk == 3, refr_rack_exists, rk), AOK);
        ASSERT_EQ(Db_putval(0, refr_pack_enable, rk), AOK);
    }
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_sctn_grp_index, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 3), AOK);
    ASSERT_EQ(Db_putval(2, refr_sctn_grp_index, 3, 1), AOK);
    ASSERT_EQ(Db_putval(3, refr_sctn_grp_index, 3, 2), AOK);
    ASSERT_EQ(Db_puts("Dairy rack", refr_oil_type, 1), AOK);
    ASSERT_EQ(Db_puts("Nothing", refr_oil_type, 2), AOK);
    ASSERT_EQ(Db_puts("Frozen rack", refr_oil_type, 3), AOK);
    for (int g = 1; g <= 3; ++g) ASSERT_EQ(Db_putval(g == 2, rfsg_yxo_use_suct_float, g), AOK);
    cur_dim.index[DIM_RK] = 3;
    cur_dim.index[DIM_SG] = 2;
    line = screen_field_default;
    Get_pack_name_rk();
    EXPECT_STREQ(line_value.text, "Frozen rack");
    struct {
        uint16_t item;
        const char* name;
        const char* floats;
    } cases[] = {{1, "Dairy rack", "Not Set"}, {2, "Frozen rack", "Active"}};
    for (const auto& c : cases) {
        line.o = c.item;
        Get_pack_name();
        EXPECT_STREQ(line_value.text, c.name) << c.item;
        Get_pack_optimize_enable();
        EXPECT_STREQ(line_value.text, c.floats) << c.item;
    }
}

TEST_F(DeviceGrids, SelectEvapBeyondTheListDoesNothingAndAPackNodeOpensThePackGrid)
{
    Generic_device("R");
    current_screen_id = 5682;
    line_value.value = 1;   // only one device is listed
    Select_evap();
    EXPECT_EQ(current_screen_id, 5682);
    db_change_hook_override[Db_pidx(rfgn_pack)] = Accept;
    ASSERT_EQ(Db_putval(node, rfgn_pack, 2), AOK);   // also the pack controller of group 2
    line_value.value = 0;
    Select_evap();
    EXPECT_EQ(current_screen_id, SCREEN_PACK_DETAIL_GRID);
    EXPECT_EQ(cur_dim.index[DIM_SG], 2);
}

TEST_F(DeviceGrids, TheGridsDeviceIsThePackControllerOnBothPackGrids)
{
    db_change_hook_override[Db_pidx(rfgn_pack)] = Accept;
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_pack, SG), AOK);
    const int pack = Db_getval(rfgn_pack, SG);
    ASSERT_GT(pack, 0);
    ASSERT_NE(pack, node);
    const struct {
        uint16_t screen;
        int node;
    } cases[] = {{SCREEN_EVAP_DETAIL_GRID, node}, {SCREEN_PACK_DETAIL_GRID, pack}, {SCN_01_1202, pack}};
    for (const auto& c : cases) {
        current_screen_id = c.screen;
        EXPECT_EQ(Grid_device_node(), c.node) << c.screen;
    }
}

// The selected row's value becomes the field's editor: the entry of the row (o = entry + 1) of
// octl_generic_value, as wide as the value column, one less when the grid draws a separator.
TEST_F(DeviceGrids, GridValuePreparesTheEditorOfTheSelectedRow)
{
    Generic_device("WWW");
    Grid(10, 3);
    g->selected_row = 2;
    g->rows[2].value[1] = 2;  // entry 3 of the description
    for (const uint8_t separator : {0, 1}) {
        g->separator = separator;
        Get_grid_value();
        EXPECT_EQ(global_v_fld->pnum, octl_generic_value);
        EXPECT_EQ(global_v_fld->o, 3);
        EXPECT_EQ(global_v_fld->width, separator ? 19 : 20);
    }
}

TEST_F(DeviceGrids, GridValueOfAnUnknownKindShowsErrorAndWritesNothing)
{
    Generic_device("W");
    Grid(10, 1);
    device_slot& s = *Device_slot(1);
    s.par_min[0] = -1000;
    s.par_max[0] = 1000;
    struct {
        uint8_t kind;
        bool written;
    } cases[] = {{3, false}, {4, true}, {6, true}, {7, true}, {8, true}, {11, true}, {12, false}};
    for (const auto& c : cases) {
        g->rows[0].edit_kind[1] = c.kind;
        ASSERT_EQ(Db_putval(-7, octl_generic_value, node, 1), AOK);
        line_value.kind = LINE_KIND_INT;
        line_value.value = 5;
        Show_msg_line("");
        Save_grid_value();
        EXPECT_EQ(Db_getval(octl_generic_value, node, 1) != -7, c.written) << int(c.kind);
        EXPECT_EQ(std::string(msg_line.text).find("Error") != std::string::npos, !c.written) << int(c.kind);
    }
}

TEST_F(DeviceGrids, MacAddressAndRescanLines)
{
    const int mac[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    for (int k = 0; k < 6; ++k) ASSERT_EQ(Db_putval(mac[k], ethe_mac_address, k + 1), AOK);
    line = screen_field_default;
    Get_mac_address();
    EXPECT_STREQ(line_value.text, "00:1A:2B:3C:4D:5E");
    line.o = 6;
    Get_mac_address_char();
    EXPECT_STREQ(line_value.text, "5E");
    struct {
        uint32_t ip;
        int selected, reply;
        const char* text;
    } cases[] = {
        {0, 1, 0, "Not found"},
        {0x0A000105, 1, 0, "10.0.1.5 (?)"},
        {0x0A000105, 0, 0, "10.0.1.5"},
        {0x0A000105, 1, 1, "10.0.1.5"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(int32_t(c.ip), smgt_qmc_detected_ip, 3, 1), AOK);
        ASSERT_EQ(Db_putval(c.reply, smgt_qmc_detected_ip, 3, 2), AOK);
        ASSERT_EQ(Db_putval(c.selected, smgt_qmc_select_node, 3), AOK);
        line.o = 3;
        Get_rscn_node_ipaddr();
        EXPECT_STREQ(line_value.text, c.text);
        Get_rscn_node_select();
        EXPECT_STREQ(line_value.text, c.selected ? "X" : " ");
    }
}

TEST_F(DeviceGrids, SingleEvaporatorDeviceOnTwoCasesIsShownUngrouped)
{
    Rack_of_groups(1);
    Generic_device("R");
    db_change_hook_override[Db_pidx(rfgn_num_of_gn_in_circ)] = Accept;
    ASSERT_EQ(Db_putval(2, rfgn_num_of_gn_in_circ, SG, 1), AOK);
    ASSERT_EQ(Db_putval(0, octl_generic_category, 1, 2), AOK);   // not a multi-evaporator device
    ASSERT_EQ(Build_evap_list(0), 2);
    Grid(10, 2);
    Get_evap_list_grid();
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(g->rows[r].group_member, 0) << r;
        EXPECT_EQ(g->rows[r].group_size, 1) << r;
        EXPECT_STRNE(g->rows[r].text[0], "") << "an ungrouped row shows its address: " << r;
    }
    EXPECT_STREQ(g->rows[1].text[1], g->rows[0].text[1]) << "one evaporator: no section letters";
    ASSERT_EQ(Db_putval(0, refr_rack_exists, 1), AOK);
    EXPECT_EQ(Build_evap_list(0), 0) << "the table is left empty for the next screen";
}

// Circuits of this unit's own sensors: each row shows its sensor's temperature, in degrees C
// when that unit is chosen ((50.0 - 32) x 5 / 9 = 10.0, padded to six characters), and the
// circuit's number on its first row only; circuit 1 of suction group 2, right after circuit 1
// of group 1, starts a group of its own.
TEST_F(DeviceGrids, OwnSensorRowsShowTheirTemperatureInTheChosenUnit)
{
    Rack_of_groups(2);
    db_change_hook_override[Db_pidx(rfct_num_of_sensors_per_circ)] = Accept;
    for (int sg : {1, 2}) {
        const int sensors = 2;
        ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, sg), AOK);
        ASSERT_EQ(Db_putval(0, rfct_type, sg, 1), AOK);
        ASSERT_EQ(Db_putval(sensors, rfct_num_of_sensors_per_circ, sg, 1), AOK);
        for (int k = 1; k <= sensors; ++k) {
            ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_case_temp, sg, 1, k), AOK);
            const int bp = int(Db_getval(rfct_case_temp, sg, 1, k));
            ASSERT_GT(bp, 0);
            ASSERT_EQ(Db_putval(300 + 2 * (sg - 1) + k, dbsy_anlg_si_bdpt_num, BPINDEX, bp), AOK);
            ASSERT_EQ(Db_putfval(sg == 2 ? 32.0f : k == 1 ? 50.0f : 212.0f, anlg_current_value, BPINDEX, bp), AOK);
        }
    }
    ASSERT_EQ(Build_evap_list(0), 4);
    Overview_grid(4);
    const int saved_unit = Db_getval(syst_mmiunits_temp);
    for (const int unit : {3, 4}) {
        ASSERT_EQ(Db_putval(unit, syst_mmiunits_temp), AOK);
        Get_evap_list_grid();
        EXPECT_STREQ(g->rows[0].text[0], "  1");
        EXPECT_STREQ(g->rows[1].text[0], "");
        EXPECT_STREQ(g->rows[0].text[2], unit == 4 ? "  10.0" : "  50.0");
        EXPECT_STREQ(g->rows[1].text[2], unit == 4 ? " 100.0" : " 212.0");
        EXPECT_STREQ(g->rows[2].text[0], "  1") << "circuit 1 of the next suction group";
        EXPECT_STREQ(g->rows[2].text[2], unit == 4 ? "   0.0" : "  32.0");
        EXPECT_STREQ(g->rows[3].text[0], "");
    }
    ASSERT_EQ(Db_putval(saved_unit, syst_mmiunits_temp), AOK);
    ASSERT_EQ(Db_putval(0, refr_rack_exists, 1), AOK);
    EXPECT_EQ(Build_evap_list(0), 0);
}

// A multi-evaporator device of four sections: one group of four rows led by row 0, the address
// on the first only, the sections lettered a to d, each temperature padded to six characters; the state of
// sections 1 to 3 is stale only when its status entry is older than 60 s, that of section 4
// always (the overview asks for no fourth status).
TEST_F(DeviceGrids, MultiEvaporatorDeviceShowsFourSections)
{
    Rack_of_groups(1);
    Generic_device("RRRRRR");
    ASSERT_EQ(Db_putval(1, octl_generic_category, 1, 2), AOK);  // several evaporators
    device_slot& d = *Device_slot(1);
    d.family.evap.num_of_cases_idx = 1;
    ASSERT_EQ(Db_putval(4, octl_generic_value, node, 1), AOK);  // four sections
    ASSERT_EQ(Db_putval(385, octl_generic_value, node, 6), AOK);
    for (int k = 1; k <= 4; ++k) {
        d.family.evap.case_status[k - 1] = uint16_t(k + 1);  // entries 2 to 5
        ASSERT_EQ(Db_putval(6, octl_status_overview_val, node, k), AOK);
    }
    // Section 2's status was heard 61 s ago.
    ASSERT_EQ(Db_putval(Db_getval(syst_current_tot_sec) - 61, octl_generic_timestamp, node, 3), AOK);
    ASSERT_EQ(Build_evap_list(0), 4);
    Overview_grid(4);
    Get_evap_list_grid();
    const uint8_t stale[4] = {0, 1, 0, 1};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(g->rows[r].group_member, 1) << r;
        EXPECT_EQ(g->rows[r].group_first, 0) << "the group's first row: " << r;
        if (r == 0) EXPECT_STRNE(g->rows[r].text[0], "");
        else EXPECT_STREQ(g->rows[r].text[0], "") << r;
        const std::string name = g->rows[r].text[1];
        ASSERT_FALSE(name.empty()) << r;
        EXPECT_EQ(name.back(), char('a' + r)) << name;
        EXPECT_STREQ(g->rows[r].text[2], "  38.5") << r;
        EXPECT_EQ(g->rows[r].marked[3], stale[r]) << "section " << r + 1;
    }
    ASSERT_EQ(Db_putval(0, refr_rack_exists, 1), AOK);
    EXPECT_EQ(Build_evap_list(0), 0);
}

// The status line of a generic evaporator leads to its detail grid (5683), or for a device with
// several evaporator sections to the multi-evaporator selector between the two "Evap Detail
// Grid" screens (5684); the selector is a screen of the table, never "no screen". A Munters
// unit's configuration line leads to "Munters HVAC Cfg", a screen of its own: id 5935 is
// "Smart Coil Config", the configuration screen of a method-3 unit.
TEST_F(DeviceGrids, GenericDeviceLinesLeadToTheirScreens)
{
    Generic_device("R");
    db_change_hook_override[Db_pidx(syst_use_yxo_screens)] = Accept;
    db_change_hook_override[Db_pidx(rfgn_is_multi_evap)] = Accept;
    ASSERT_EQ(Db_putval(1, syst_use_yxo_screens), AOK);
    current_evaporator = 0;
    for (const auto& [multi, want] : {std::pair{0, 5683}, std::pair{1, 5684}}) {
        ASSERT_EQ(Db_putval(multi, rfgn_is_multi_evap, SG, 1), AOK);
        // A device is multi-evaporator by its description's subcategory bit 0.
        ASSERT_EQ(Db_putval(multi, octl_generic_category, 1, 2), AOK);
        sel_list[0] = sel_list_entry{6, SG, 1, 2, 0};
        At(0);
        line.link = 0;
        Change_status_screen();
        EXPECT_EQ(line.link, want) << "multi-evaporator flag " << multi;
        EXPECT_EQ(cur_dim.index[DIM_CA], multi ? 1 : 2);
    }

    db_change_hook_override[Db_pidx(hvac_cntl_mthd)] = Accept;
    ASSERT_EQ(Db_putval(7, hvac_cntl_mthd, DIMLIST, &cur_dim), AOK);
    cur_dim.index[DIM_DFILE] = 1;
    std::snprintf(Device_slot(1)->device_id, sizeof Device_slot(1)->device_id, "%s", "VKE274_010x");
    At(0);
    line.link = 0;
    Set_hvac_cfg_screen();
    EXPECT_EQ(line.link, SCN_MUNTERS_HVAC_CFG);
    EXPECT_STREQ(Get_screen_rec(line.link)->title, "Munters HVAC Cfg");
    std::snprintf(Device_slot(1)->device_id, sizeof Device_slot(1)->device_id, "%s", "DT000016_000x");
    Set_hvac_cfg_screen();
    EXPECT_EQ(line.link, 5926) << "any other generic device: \"Hvac Generic Group\"";
}

}  // namespace

namespace {

// The address text of a device point, as the grids show it.
std::string Address_of(uint16_t ref, int i1, int i2 = 0, int i3 = 0)
{
    bp_addr a{};
    if (Bp_addr_get(&a, ref, i1, i2, i3) != AOK) return "";
    return Bp_addr_text(&a);
}

// A pack controller on suction group sg: its node, described by slot 2 (a pack description:
// category bit 1) whose summary keys P0 (entry 1, a fraction), P0 Ref (entry 2) and status
// (entry 3) are cached; returns the node.
int Pack_node(int sg, const char* description)
{
    EXPECT_EQ(Db_putval(1, refr_pack_enable, sg), AOK);
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfgn_pack, sg), AOK);
    const int node = Db_getval(rfgn_pack, sg);
    EXPECT_GT(node, 0);
    EXPECT_EQ(Db_putval(2, octl_generic_file_idx, BPINDEX, node), AOK);
    EXPECT_EQ(Db_putval(2, octl_generic_category, 2, 1), AOK);
    EXPECT_EQ(Db_puts(description, octl_description, node, 1), AOK);
    device_slot& s = *Device_slot(2);
    s.loaded = 1;
    s.par_count = 3;
    s.par_type[0] = 'F';
    s.par_type[1] = 'I';
    s.par_type[2] = 'I';
    s.family.pack.index[0] = 1;
    s.family.pack.index[1] = 2;
    s.family.pack.index[5] = 3;
    const int32_t now = Db_getval(syst_current_tot_sec);
    for (int e = 1; e <= 3; ++e) EXPECT_EQ(Db_putval(now, octl_generic_timestamp, node, e), AOK);
    EXPECT_EQ(Db_putval(-125, octl_generic_value, node, 1), AOK);
    EXPECT_EQ(Db_putval(30, octl_generic_value, node, 2), AOK);
    return node;
}

}  // namespace

// The node list counts case and pack devices alike: a pack-only device listed after a case
// device is the second choice and opens its pack's grid.
TEST_F(DeviceGrids, SelectEvapCountsPackOnlyDevices)
{
    Generic_device("R");
    db_change_hook_override[Db_pidx(rfgn_pack)] = Accept;
    const int pack = Pack_node(2, "");
    ASSERT_GT(pack, node) << "the pack device is listed second";
    current_screen_id = 5682;
    line_value.value = 1;
    Select_evap();
    EXPECT_EQ(current_screen_id, SCREEN_PACK_DETAIL_GRID);
    EXPECT_EQ(cur_dim.index[DIM_SG], 2);
    EXPECT_EQ(cur_dim.index[DIM_RK], 2);
}

// Packs on suction groups 2 and 4 fill grid rows 0 and 1: address, description, P0 (summary
// key 0, padded to 5), P0 Ref (key 1, padded to 6) and the status, with the suction group in
// the row's key bytes.
TEST_F(DeviceGrids, PackOverviewFillsOneRowPerPack)
{
    for (uint16_t p : {rfgn_pack, dbsy_bp_sort}) db_change_hook_override[Db_pidx(p)] = Accept;
    const int n2 = Pack_node(2, "Rack two");
    const int n4 = Pack_node(4, "");
    ASSERT_GT(n2, 0);
    ASSERT_GT(n4, 0);
    Request_grid_reset(g);
    ASSERT_EQ(Init_grid(g, 38, 6, 1, 5, 2, 0, 0, 1, 9, 0, 0, 1, nullptr), GRID_OK);
    Get_pack_list_grid();
    struct {
        int row, sg;
        std::string description;
    } const rows[] = {{0, 2, "Rack two"}, {1, 4, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const grid_row& row = g->rows[r.row];
        EXPECT_EQ(row.cell_attr[0][0], r.sg);
        EXPECT_EQ(std::string(row.text[0]), Address_of(rfgn_pack, r.sg));
        EXPECT_EQ(std::string(row.text[1]), r.description) << "an empty description stays empty";
        EXPECT_EQ(std::string(row.text[2]), "-12.5");
        EXPECT_EQ(std::string(row.text[3]), "    30");
        EXPECT_EQ(row.marked[4], 0) << "a fresh status";
    }
}

// The grids mark a device that does not answer, or that has an alarm active (acknowledged or
// not): the evaporator list's row, the detail grid's value cells and the pack list's row. The
// case controller (address 11) and the pack controller (address 12) are in the same state.
TEST_F(DeviceGrids, GridsMarkADeviceOfflineOrInAlarm)
{
    for (uint16_t p : {rfgn_pack, dbsy_bp_sort}) db_change_hook_override[Db_pidx(p)] = Accept;
    Rack_of_groups(1);
    Generic_device("RR");
    db_change_hook_override[Db_pidx(rfgn_num_of_gn_in_circ)] = Accept;
    ASSERT_EQ(Db_putval(1, rfgn_num_of_gn_in_circ, SG, 1), AOK);
    const int pack = Pack_node(2, "");
    Give_generic_address(pack, 12);
    const struct {
        const char* name;
        int32_t online;
        int32_t alarm, acknowledged;
        uint8_t marked;
    } cases[] = {
        {"answering, no alarm", 1, 0, 0, 0},
        {"not answering", 0, 0, 0, 1},
        {"an alarm", 1, 1, 0, 1},
        {"an acknowledged alarm", 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int slot = 1;
        for (const int device : {node, pack}) {
            ASSERT_EQ(Db_putval(c.online, dbsy_node_status, 17, device == node ? 11 : 12), AOK);
            ASSERT_EQ(Db_putval(206, alog_lookup, slot), AOK);
            ASSERT_EQ(Db_putval(26, alog_class, slot), AOK);
            ASSERT_EQ(Db_putval(device, alog_arg1, slot), AOK);
            ASSERT_EQ(Db_putval(c.alarm, alog_status, slot), AOK);
            ASSERT_EQ(Db_putval(c.acknowledged, alog_acknowledge, slot), AOK);
            ++slot;
        }
        ASSERT_EQ(Build_evap_list(0), 1);
        Overview_grid(1);
        Get_evap_list_grid();
        EXPECT_EQ(g->rows[0].alert, c.marked) << "the evaporator list";
        Grid(10, 2);
        Get_evap_detail_grid();
        EXPECT_EQ(g->rows[0].highlight[1], c.marked) << "the detail grid";
        Request_grid_reset(g);
        ASSERT_EQ(Init_grid(g, 38, 6, 1, 5, 1, 0, 0, 1, 9, 0, 0, 1, nullptr), GRID_OK);
        Get_pack_list_grid();
        EXPECT_EQ(g->rows[0].alert, c.marked) << "the pack list";
    }
    ASSERT_EQ(Db_putval(0, refr_rack_exists, 1), AOK);
    EXPECT_EQ(Build_evap_list(0), 0);
}

// The single lines of the selected pack: its description, else the node's own name; a summary
// by the line's item offset (offset 0 the overview's own entry when the node names one).
TEST_F(DeviceGrids, PackInfoLines)
{
    db_change_hook_override[Db_pidx(rfgn_pack)] = Accept;
    cur_dim.index[DIM_SG] = 2;
    line.o = 6;
    Get_pack_info();
    EXPECT_STREQ(line_value.text, "Error") << "no pack controller";
    const int node = Pack_node(2, "");
    ASSERT_EQ(Db_puts("PackCtl", octl_name, BPINDEX, node), AOK);
    Get_pack_info();
    EXPECT_STREQ(line_value.text, "PackCtl");
    ASSERT_EQ(Db_puts("Rack two", octl_description, node, 1), AOK);
    Get_pack_info();
    EXPECT_STREQ(line_value.text, "Rack two");
    line.o = 1;
    Get_pack_info();
    EXPECT_STREQ(line_value.text, "30");
    line.o = 0;
    ASSERT_EQ(Db_putval(2, octl_status_overview_val, node, 1), AOK);
    Get_pack_info();
    EXPECT_STREQ(line_value.text, "30") << "the overview's entry 2";
}

// The evaporator line of the detail grid: address and device name of the case's node with its
// place among the described evaporator and pack nodes; "Not configured" without a description.
TEST_F(DeviceGrids, EvaporatorLineNamesTheNodeAndCountsTheDescribedNodes)
{
    Generic_device("R");
    ASSERT_EQ(Db_puts("Case ctrl", octl_generic_device_name, 1), AOK);
    Get_evap();
    EXPECT_EQ(std::string(line_value.text), Address_of(rfgn_addr, SG, 1, 1) + " - Case ctrl");
    EXPECT_EQ(line_value.value, 0) << "the first described node";
    // A pack controller (category bit 1 only) is counted as well.
    ASSERT_EQ(Db_putval(2, octl_generic_category, 1, 1), AOK);
    Get_evap();
    EXPECT_EQ(line_value.value, 0) << "a described pack controller";
    ASSERT_EQ(Db_putval(0, octl_generic_file_idx, BPINDEX, node), AOK);
    Get_evap();
    EXPECT_STREQ(line_value.text, "Not configured");
}

// The device name line: on the pack circuits screen the sensor name of an own-sensor circuit, or
// the node's description (its own name when that is empty); elsewhere the node's name.
TEST_F(DeviceGrids, DeviceNameLines)
{
    Generic_device("R");
    ASSERT_EQ(Db_puts("N8", octl_name, BPINDEX, node), AOK);
    current_screen_id = SCN_PACK_CIRCUITS_CONFIG;
    line.o = 1;
    Get_qr7_device_name();
    EXPECT_STREQ(line_value.text, "N8") << "no description: the node's name";
    ASSERT_EQ(Db_puts("Dairy", octl_description, node, 1), AOK);
    Get_qr7_device_name();
    EXPECT_STREQ(line_value.text, "Dairy");
    current_screen_id = SCREEN_EVAP_DETAIL_GRID;
    Get_qr7_device_name();
    char name[48] = "";
    Bp_name_text(name, 16, uint8_t(node));
    EXPECT_STREQ(line_value.text, name[0] ? name : "N8");
}

// A section line of a multi-evaporator device: the node's name with the section letter when the
// section has no description, padded to 12, the section's temperature (the overview's entry,
// "%5.1f") padded to 6, and the section state.
TEST_F(DeviceGrids, SectionLineOfAMultiEvaporatorDevice)
{
    Generic_device("RRR");
    ASSERT_EQ(Db_putval(1, octl_generic_category, 1, 2), AOK);
    ASSERT_EQ(Db_puts("N8", octl_name, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putval(2, octl_status_overview_val, node, 2), AOK);
    ASSERT_EQ(Db_putval(385, octl_generic_value, node, 2), AOK);
    Device_slot(1)->par_type[1] = 'F';
    line.o = 2;
    current_screen_id = 5616;
    Get_multi_evap_info();
    EXPECT_EQ(std::string(line_value.text), "N8b" + std::string(10, ' ') + " 38.5" + " " + "err");
    ASSERT_EQ(Db_puts("Dairy", octl_description, node, 2), AOK);
    Get_multi_evap_info();
    EXPECT_EQ(std::string(line_value.text), "Dairy " + std::string(7, ' ') + " 38.5" + " " + "err");
    // A node without a description slot is marked with '?' after its name.
    ASSERT_EQ(Db_puts("", octl_description, node, 2), AOK);
    ASSERT_EQ(Db_putval(0, octl_generic_file_idx, BPINDEX, node), AOK);
    Get_multi_evap_info();
    EXPECT_EQ(std::string(line_value.text).substr(0, 3), "N8?");
}

namespace {

// The limits of a description entry on the message line, in the user's units: a temperature of
// 32..212 F is 0..100 C, worked with the integer converters on tenths; a difference is scaled
// without the offset; a pressure in bar is psi / 14.5; a value list's limits are positions and
// stay as they are.
TEST_F(DeviceGrids, GenericLimitsShowInTheUsersUnits)
{
    constexpr int TEMP_DEGF = 3, TEMP_DEGC = 4, PSI = 1, PRES_BAR = 2;  // the selected units
    Generic_device("W");
    // A fraction's limits are kept scaled by its decimals: one (x10), two (x100), or none (x1
    // in an EDF, x100 in a GDF); the line shows them to one decimal.
    struct row {
        char type;
        int unit_kind, list;
        int32_t min, max;
        int temp_unit, pres_unit;
        std::string min_text, max_text;
        uint8_t decimals = 1, edf = 0;
    } rows[] = {
        {'F', 3, 0, 320, 2120, TEMP_DEGC, PSI, "Min:0.0", "Max:100.0"},
        {'F', 3, 0, 320, 2120, TEMP_DEGF, PSI, "Min:32.0", "Max:212.0"},
        {'F', 16, 0, 90, 180, TEMP_DEGC, PSI, "Min:5.0", "Max:10.0"},
        {'F', 16, 0, 125, 999, TEMP_DEGF, PSI, "Min:1.3", "Max:10.0", 2},
        {'F', 16, 0, 125, 999, TEMP_DEGF, PSI, "Min:1.3", "Max:10.0", DEV_NO_DECIMALS},
        {'F', 16, 0, 5, 9, TEMP_DEGF, PSI, "Min:5.0", "Max:9.0", DEV_NO_DECIMALS, 1},
        {'I', 3, 0, 32, 212, TEMP_DEGC, PSI, "Min:0", "Max:100"},
        {'I', 3, 0, 33, 50, TEMP_DEGC, PSI, "Min:1", "Max:10"},  // 33 F = 0.56 C, up to 1
        {'I', 1, 0, 145, 290, TEMP_DEGF, PRES_BAR, "Min:10", "Max:20"},
        {'I', 3, 2, 32, 212, TEMP_DEGC, PSI, "Min:32", "Max:212"},
    };
    device_slot& s = *Device_slot(1);
    for (const row& r : rows) {
        s.par_format[0] = r.decimals;
        s.is_edf = r.edf;
        s.par_type[0] = r.type;
        s.par_units[0] = uint8_t(r.unit_kind);
        s.par_list[0] = uint8_t(r.list);
        s.par_min[0] = r.min;
        s.par_max[0] = r.max;
        ASSERT_EQ(Db_putval(r.temp_unit, syst_mmiunits_temp), AOK);
        ASSERT_EQ(Db_putval(r.pres_unit, syst_mmiunits_pres), AOK);
        Show_msg_line("");
        Show_generic_limits(1, 0);
        const std::string text = msg_line.text;
        EXPECT_EQ(text.rfind(r.min_text, 0), 0u) << r.type << " " << r.unit_kind << ": " << text;
        EXPECT_NE(text.find("  " + r.max_text), std::string::npos) << r.type << " " << r.unit_kind << ": " << text;
    }
    ASSERT_EQ(Db_putval(TEMP_DEGF, syst_mmiunits_temp), AOK);
    ASSERT_EQ(Db_putval(PSI, syst_mmiunits_pres), AOK);
}

}  // namespace

namespace {

// The evaporator detail grid on its two screens, as the screen's grid line places it: below the
// evaporator line's screen (grid line at row 5) twelve entries, ten for a supervisor; over the
// whole screen (grid line at row 4) six more, eighteen and sixteen. The header row counts.
class EvapDetailGridRows : public DeviceGrids {};

TEST_F(EvapDetailGridRows, WholeScreenViewShowsSixRowsMore)
{
    struct {
        uint16_t screen;
        bool supervisor;
        int top, rows;
    } const cases[] = {{SCN_EVAP_DETAIL_GRID, false, 5, 12},
                       {SCN_EVAP_DETAIL_GRID, true, 5, 10},
                       {SCN_EVAP_DETAIL_GRID_2, false, 4, 18},
                       {SCN_EVAP_DETAIL_GRID_2, true, 4, 16}};
    Generic_device(std::string(30, 'R'));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + (c.supervisor ? " supervisor" : " user"));
        current_screen_id = c.screen;
        Show(c.screen);
        ASSERT_EQ(Unpack_screen_fields(v_fld, SCREEN_FIELD_MAX, current_screen), current_screen->field_count);
        screen_copy.field_count = current_screen->field_count;
        ASSERT_EQ(Db_putval(c.supervisor ? 0 : 3, syst_auth_level, int(this_uconn)), AOK);
        supervisor_view = 2;
        Init_evap_detail_grid();
        EXPECT_EQ(grid_top, c.top);
        EXPECT_EQ(detail_grid->visible_rows, c.rows + 1);
    }
}

// The grid set-ups of the overview, detail and configuration screens on their own screens: rows
// in view (the header row counts where the grid has one; no more than fit above the screen's
// last row) and the column widths; the detail grid of the pack shows two rows fewer to a
// supervisor, as the evaporator's does.
TEST_F(EvapDetailGridRows, EachScreenSetsUpItsGrid)
{
    struct {
        const char* what;
        uint16_t screen;
        void (*entry)();
        bool supervisor;
        grid_rec* grid;
        int visible;
        std::vector<int> widths;
    } const cases[] = {
        {"evap overview", SCN_01_0280, Init_evap_list_grid, false, overview_grid, 15, {3, 12, 7, 16}},
        {"pack overview", SCN_01_0284, Init_pack_list_grid, false, overview_grid, 15, {3, 12, 6, 7, 10}},
        {"pack detail", SCN_01_0285, Init_pack_detail_grid, false, detail_grid, 12, {20, 18}},
        {"pack detail, supervisor", SCN_01_0285, Init_pack_detail_grid, true, detail_grid, 10, {20, 18}},
        // The pack's circuit lines fill rows 4 to 13: its grid line on row 16 leaves seven rows.
        {"pack config", SCN_01_1202, Init_pack_config_grid, false, detail_grid, 7, {20, 18}},
        {"evap config", SCN_01_1203, Init_evap_config_grid, false, detail_grid, 13, {20, 18}},
    };
    Generic_device(std::string(30, 'W'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        current_screen_id = c.screen;
        Show(c.screen);
        ASSERT_EQ(Unpack_screen_fields(v_fld, SCREEN_FIELD_MAX, current_screen), current_screen->field_count);
        screen_copy.field_count = current_screen->field_count;
        ASSERT_EQ(Db_putval(c.supervisor ? 0 : 3, syst_auth_level, int(this_uconn)), AOK);
        *c.grid = grid_rec{};
        c.entry();
        EXPECT_EQ(c.grid->visible_rows, c.visible);
        ASSERT_EQ(c.grid->column_count, int(c.widths.size()));
        for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_EQ(c.grid->column_width[i], c.widths[i]) << i;
    }
}

// A supervisor who leaves the evaporator detail grid scrolled down and a normal user who enters
// it next see it from its top; the same level coming back keeps its place. A configuration grid
// whose device has no more pages than the page shown last starts on its first page with no
// group selected.
TEST_F(EvapDetailGridRows, LevelChangeScrollsToTheTopAndPagesComeBackInRange)
{
    Generic_device(std::string(30, 'R'));
    current_screen_id = SCN_EVAP_DETAIL_GRID;
    Show(SCN_EVAP_DETAIL_GRID);
    ASSERT_EQ(Unpack_screen_fields(v_fld, SCREEN_FIELD_MAX, current_screen), current_screen->field_count);
    screen_copy.field_count = current_screen->field_count;
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    supervisor_view = 2;
    Init_evap_detail_grid();
    EXPECT_EQ(supervisor_view, 1);
    detail_grid->top_row = 5;
    detail_grid->selected_row = 7;
    Init_evap_detail_grid();
    EXPECT_EQ(detail_grid->top_row, 5) << "the same level keeps its place";
    EXPECT_EQ(detail_grid->selected_row, 7);
    ASSERT_EQ(Db_putval(3, syst_auth_level, int(this_uconn)), AOK);
    Init_evap_detail_grid();
    EXPECT_EQ(supervisor_view, 0);
    EXPECT_EQ(detail_grid->top_row, 0);
    EXPECT_EQ(detail_grid->selected_row, 0);

    current_screen_id = SCN_01_1203;
    Show(SCN_01_1203);
    ASSERT_EQ(Unpack_screen_fields(v_fld, SCREEN_FIELD_MAX, current_screen), current_screen->field_count);
    screen_copy.field_count = current_screen->field_count;
    const int pages = Generic_grid_page_count();
    grid_page = uint8_t(pages);
    group_selection = 3;
    Init_evap_config_grid();
    EXPECT_EQ(grid_page, 0);
    EXPECT_EQ(group_selection, 0);
    grid_page = 0;
}

}  // namespace

}  // namespace device_grids_test_file
