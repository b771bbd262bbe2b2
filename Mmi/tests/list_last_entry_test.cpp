// Lists longer than one page walked by their page keys: each page shows its own entries, the
// last page ends with the last entry and shows no row past it, the page-down key goes no
// further, and the page-up key returns. The sites number their entries apart from the nodes,
// board points and addresses behind them, so that a row reading the wrong one shows.
#include "Mmi/tests/ui_task_fixture.h"

#include <cstdio>
#include <string>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/screens.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"
#include "kernel/tests/kernel_fixture.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace list_last_entry_test_file {

namespace {

using cond_test::Put;
using cond_test::Put_at;

std::string Numbered(const char* format, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

class ListLastEntry : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Db_putval(0, syst_auth_level, int(this_uconn));
    }
    void TearDown() override
    {
        Clear_device_slots();
        Ui_task_fixture::TearDown();
    }

    static std::string Cells(int row, int col, int width) { return Row(row).substr(size_t(col), size_t(width)); }
    static bool Blank(int row) { return Row(row).find_first_not_of(' ') == std::string::npos; }
    static void Keys(const char* keys) { ASSERT_EQ(Run(keys), 0) << keys; }
    static void Show(const char* screen) { ASSERT_EQ(Run(std::string("show ") + screen + "\nadvance 1\n"), 0); }
};

// ---- Initialize Nodes, Upload Nodes and Copy Nodes ----

// Fifteen generic-device nodes of one description: entry e of the list is the node at board
// point 110 - 6e, with address 30 + 2e and the name "Case e" (tags in entry order, so that the
// list comes in that order).
constexpr int NODE_COUNT = 15;
int Node_of(int e) { return 110 - 6 * e; }
int Address_of(int e) { return 30 + 2 * e; }

class NodeListPages : public ListLastEntry {
protected:
    void SetUp() override
    {
        ListLastEntry::SetUp();
        Clear_device_slots();
        device_slots[0].loaded = 1;
        const uint16_t bp_num = point_type_rec[16].pnum[0], bp_tag = point_type_rec[16].pnum[1];
        for (int e = 1; e <= NODE_COUNT; ++e) {
            ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, Node_of(e)), AOK);  // the point, then its address
            ASSERT_EQ(Db_putval(Address_of(e), bp_num, BPINDEX, Node_of(e)), AOK);
            ASSERT_EQ(Db_puts(Numbered("RK%02d", e).c_str(), bp_tag, BPINDEX, Node_of(e)), AOK);
            ASSERT_EQ(Db_puts(Numbered("Case %02d", e).c_str(), octl_description, Node_of(e), 1), AOK);
            Put_at(octl_generic_file_idx, 1, Node_of(e));
        }
    }
    // Row r of the page shows entry e: its name, and on the screens with the column its address.
    static void Expect_entry(int row, int e, bool address)
    {
        EXPECT_EQ(Cells(row, 4, 7), Numbered("Case %02d", e)) << "row " << row << ": " << Row(row);
        if (address) {
            EXPECT_EQ(Cells(row, 37, 3), Numbered("%3d", Address_of(e))) << "row " << row;
        }
    }
    // Pages 1 and 2 by the page keys: entries 1 to 13, then 14 and 15 and nothing below; the
    // page-down key stops on page 2 and the page-up key returns to page 1.
    static void Walk(bool address)
    {
        for (int e = 1; e <= 13; ++e) Expect_entry(3 + e, e, address);
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 2);
        Expect_entry(4, 14, address);
        Expect_entry(5, 15, address);
        for (int row = 6; row <= 16; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 2) << "no page after the last node";
        Expect_entry(4, 14, address);
        Keys("key PgUp\nadvance 1\n");
        EXPECT_EQ(page_num, 1);
        Expect_entry(4, 1, address);
    }
};

TEST_F(NodeListPages, InitialiseAndUploadListsPageToTheLastNodeAndAllTicksOnlyThem)
{
    const struct {
        const char* screen;
        const char* title;
        uint16_t chosen;
        bool address;  // the initialise list shows the node's address too
    } lists[] = {{"01-1205", "Initialize Nodes", octl_init_list, true},
                 {"01-1206", "Upload Nodes", octl_upload_list, false}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        Keys("key Home\nadvance 1\n");
        Show(l.screen);
        ASSERT_NE(Row(2).find(l.title), std::string::npos) << Row(2);
        Walk(l.address);
        // "All" (the line the cursor starts on) ticks each listed node at its place.
        Keys("key Enter\nadvance 1\n");
        for (int e = 1; e <= NODE_COUNT; ++e) EXPECT_EQ(Db_getval(l.chosen, BPINDEX, e), Node_of(e)) << e;
        for (int k = NODE_COUNT + 1; k <= 120; ++k) EXPECT_EQ(Db_getval(l.chosen, BPINDEX, k), 0) << k;
        // On page 2 the last two show their ticks, and the last can be unticked there.
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(Cells(4, 2, 1), "X");
        EXPECT_EQ(Cells(5, 2, 1), "X");
        Keys("key Down\nkey Down\nkey Enter\nadvance 1\n");
        EXPECT_EQ(Db_getval(l.chosen, BPINDEX, NODE_COUNT), 0);
        EXPECT_EQ(Db_getval(l.chosen, BPINDEX, NODE_COUNT - 1), Node_of(NODE_COUNT - 1));
        EXPECT_EQ(Cells(5, 2, 1), " ");
        // Back on page 1 the ticks stay.
        Keys("key PgUp\nadvance 1\n");
        EXPECT_EQ(Cells(4, 2, 1), "X");
        EXPECT_EQ(Db_getval(l.chosen, BPINDEX, 1), Node_of(1));
    }
}

// The copy list compares with the stored initialise ticks: with every node ticked there and
// a sixteenth node selected as the source, it lists the fifteen.
TEST_F(NodeListPages, CopyListPagesToTheLastNode)
{
    constexpr int SOURCE = 7;
    const uint16_t bp_num = point_type_rec[16].pnum[0], bp_tag = point_type_rec[16].pnum[1];
    ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, SOURCE), AOK);
    ASSERT_EQ(Db_putval(99, bp_num, BPINDEX, SOURCE), AOK);
    ASSERT_EQ(Db_puts("RK99", bp_tag, BPINDEX, SOURCE), AOK);
    Put_at(octl_generic_file_idx, 1, SOURCE);
    for (int e = 1; e <= NODE_COUNT; ++e) Put_at(octl_init_list, Node_of(e), e);
    mmi_cells[0] = octl_init_list;
    cur_dim.index[DIM_OCTL] = SOURCE;
    Show("01-1204");
    ASSERT_NE(Row(2).find("Copy Nodes"), std::string::npos) << Row(2);
    Walk(false);
    // "All" ticks the fifteen copy targets and no row past them.
    Keys("key Enter\nadvance 1\n");
    for (int e = 1; e <= NODE_COUNT; ++e) EXPECT_EQ(Db_getval(list_enable, e + 1), 1) << e;
    EXPECT_EQ(Db_getval(list_enable, NODE_COUNT + 2), 0);
    mmi_cells[0] = 0;
}

// Thirteen nodes fill the first page exactly (the last two of the fifteen have no description
// and are not compared with): the page-down key finds no second page on any of the three lists.
TEST_F(NodeListPages, AFullFirstPageIsTheLast)
{
    Put_at(octl_generic_file_idx, 0, Node_of(14));
    Put_at(octl_generic_file_idx, 0, Node_of(15));
    for (int e = 1; e <= 13; ++e) Put_at(octl_init_list, Node_of(e), e);
    mmi_cells[0] = octl_init_list;
    Put_at(octl_generic_file_idx, 1, 7);
    cur_dim.index[DIM_OCTL] = 7;  // the copy source: a node of no list, of the first description
    for (const char* screen : {"01-1204", "01-1205", "01-1206"}) {  // the copy list first: it compares with
                                                                   // the ticks the others clear
        SCOPED_TRACE(screen);
        Keys("key Home\nadvance 1\n");
        Show(screen);
        ASSERT_EQ(Db_getval(list_count), 13);
        EXPECT_EQ(Cells(16, 4, 7), "Case 13");
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 1);
        EXPECT_EQ(Cells(16, 4, 7), "Case 13");
    }
    mmi_cells[0] = 0;
}

// ---- Device.lst Management ----

// Eleven library devices, eight a page: page 2 shows devices 9 to 11 with their marks, and a
// mark there changes its own device.
TEST_F(ListLastEntry, DeviceListPagesToTheLastDevice)
{
    constexpr int DEVICES = 11;
    ASSERT_EQ(Db_putval(DEVICES, octl_generic_devlist_num), AOK);
    for (int d = 1; d <= DEVICES; ++d) {
        ASSERT_EQ(Db_puts(Numbered("DEV%02d_0100", d).c_str(), octl_generic_devlist_id, d), AOK);
        ASSERT_EQ(Db_puts(Numbered("Device %02d", d).c_str(), octl_generic_devlist_name, d), AOK);
        ASSERT_EQ(Db_putval(d % 2, octl_generic_devlist_show, d), AOK);
    }
    Show("09-0354");
    ASSERT_NE(Row(2).find("Device List"), std::string::npos) << Row(2);
    for (int d = 1; d <= 8; ++d) EXPECT_EQ(Cells(6 + d, 18, 9), Numbered("Device %02d", d)) << Row(6 + d);
    Keys("key PgDn\nadvance 1\n");
    for (int d = 9; d <= DEVICES; ++d) {
        EXPECT_EQ(Cells(d - 2, 3, 10), Numbered("DEV%02d_0100", d)) << Row(d - 2);
        EXPECT_EQ(Cells(d - 2, 37, 1), d % 2 ? "X" : " ") << Row(d - 2);
    }
    for (int row = 10; row <= 14; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 2) << "no page after the last device";
    // Show All, Show In Use, then the marks of devices 9 and 10.
    Keys("key Down\nkey Down\nkey Down\nkey Enter\nadvance 1\n");
    EXPECT_EQ(Db_getval(octl_generic_devlist_show, 10), 1);
    EXPECT_EQ(Db_getval(octl_generic_devlist_show, 2), 0);
    EXPECT_EQ(Cells(8, 37, 1), "X");
    Keys("key PgUp\nadvance 1\n");
    EXPECT_EQ(Cells(7, 18, 9), "Device 01");
}

// ---- Evap Generic Device Setup ----

// Circuit 2 of suction group 1 has ten generic cases, circuit 1 nine: the rack's case list holds
// nineteen, the screen the selected circuit's ten, eight a page. Case c sits at board point
// 120 - 4c with address 40 + c.
TEST_F(ListLastEntry, GenericSetupPagesToTheCircuitsLastCase)
{
    constexpr int SG = 1, CT = 2, CASES = 10;
    Put_at(refr_num_of_sctn_grps_per_rack, 1, 1);
    Put_at(refr_sctn_grp_index, SG, 1, 1);
    Put_at(rfct_num_of_circuits, 2, SG);
    Put_at(rfct_type, 6, SG, 1);
    Put_at(rfct_type, 6, SG, CT);
    Put_at(rfgn_num_of_gn_in_circ, 9, SG, 1);
    Put_at(rfgn_num_of_gn_in_circ, CASES, SG, CT);
    const uint16_t bp_num = point_type_rec[16].pnum[0];
    for (int c = 1; c <= CASES; ++c) {
        Put_at(rfgn_addr, 120 - 4 * c, SG, CT, c);
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, 120 - 4 * c), AOK);
        ASSERT_EQ(Db_putval(40 + c, bp_num, BPINDEX, 120 - 4 * c), AOK);
    }
    ASSERT_EQ(Db_puts("Deli one", rfct_name, SG, 1), AOK);
    ASSERT_EQ(Db_puts("Deli two", rfct_name, SG, CT), AOK);
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = SG;
    cur_dim.index[DIM_CT] = CT;
    Show("01-1076");
    ASSERT_NE(Row(2).find("Evap Generic Device Setup"), std::string::npos) << Row(2);
    EXPECT_EQ(Cells(3, 1, 17), "Circuit  Deli two") << "the circuit shown is named: " << Row(3);
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(Cells(6 + c, 3, 7), Numbered("Case %d", c).append(c < 10 ? " " : "")) << Row(6 + c);
        EXPECT_EQ(Cells(6 + c, 12, 2), std::to_string(40 + c)) << Row(6 + c);
    }
    Keys("key PgDn\nadvance 1\n");
    ASSERT_EQ(page_num, 2);
    EXPECT_EQ(Cells(7, 3, 7), "Case 9 ");
    EXPECT_EQ(Cells(7, 12, 2), "49");
    EXPECT_EQ(Cells(8, 3, 7), "Case 10");
    EXPECT_EQ(Cells(8, 12, 2), "50");
    for (int row = 9; row <= 14; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 2) << "no page after the circuit's last case";
    // Enter on case 10 selects it and its node.
    Keys("select \"Case 10\"\nkey Enter\nadvance 1\n");
    EXPECT_EQ(cur_dim.index[DIM_CA], 10u);
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 80u);
}

// ---- Pack Circuits Config ----

// Twelve circuits of suction group 3, ten a page: page 2 shows circuits 11 and 12 and no row
// of a circuit 13 or later, each with its device (Monitoring for the sensor circuits, None for
// circuit 12, a generic-device circuit without a node); Enter on circuit 12 selects it.
TEST_F(ListLastEntry, PackCircuitsPageToTheLastCircuit)
{
    constexpr int SG = 3, CIRCUITS = 12;
    Put_at(rfct_num_of_circuits, CIRCUITS, SG);
    for (int c = 1; c <= CIRCUITS; ++c) {
        Put_at(rfct_type, c == CIRCUITS ? 6 : 0, SG, c);
        ASSERT_EQ(Db_puts(Numbered("Dairy %02d", c).c_str(), rfct_name, SG, c), AOK);
    }
    ASSERT_EQ(Db_puts("Dairy pack", rfsg_name, SG), AOK);
    cur_dim.index[DIM_SG] = SG;
    Show("01-1201");
    ASSERT_NE(Row(2).find("Pack Circuits Config"), std::string::npos) << Row(2);
    EXPECT_EQ(Cells(3, 1, 29), "Suction Group      Dairy pack") << "the suction group shown is named: " << Row(3);
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(Cells(3 + c, 2, 10), Numbered("Circuit %d", c).append(c < 10 ? " " : "")) << Row(3 + c);
        EXPECT_EQ(Cells(3 + c, 14, 8), Numbered("Dairy %02d", c)) << Row(3 + c);
        EXPECT_EQ(Cells(3 + c, 27, 13), "Monitoring   ") << Row(3 + c);
    }
    Keys("key PgDn\nadvance 1\n");
    ASSERT_EQ(page_num, 2);
    EXPECT_EQ(Cells(4, 2, 10), "Circuit 11");
    EXPECT_EQ(Cells(4, 14, 8), "Dairy 11");
    EXPECT_EQ(Cells(4, 27, 13), "Monitoring   ");
    EXPECT_EQ(Cells(5, 2, 10), "Circuit 12");
    EXPECT_EQ(Cells(5, 14, 8), "Dairy 12");
    EXPECT_EQ(Cells(5, 27, 13), "None         ");
    for (int row = 6; row <= 13; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 2) << "no page after the last circuit";
    Keys("key Down\nkey Enter\nadvance 1\n");
    EXPECT_EQ(cur_dim.index[DIM_CT], 12u);
}

// ---- Energy meters ----

// Twenty meters; meter m is the node at board point 100 - 3m, named "Meter m", which has
// counted 10m + 0.5 kWh. Energy Monitor Cfg shows fifteen a page, Energy Meters eight.
TEST_F(ListLastEntry, MeterListsPageToTheLastMeter)
{
    constexpr int METERS = 20;
    Put(emon_num_of_meters, METERS);
    for (int m = 1; m <= METERS; ++m) {
        Put_at(emon_addr, 100 - 3 * m, m);
        ASSERT_EQ(Db_puts(Numbered("Meter %02d", m).c_str(), octl_name, BPINDEX, 100 - 3 * m), AOK);
        const float kwh = float(10 * m) + 0.5f;
        ASSERT_EQ(Db_putf(&kwh, octl_emon_acc_kwh, BPINDEX, 100 - 3 * m), AOK);
    }
    const struct {
        const char* screen;
        const char* title;
        int first_row, per_page, pages;
    } lists[] = {{"12-0501", "Energy Monitor Cfg", 4, 15, 2}, {"11-0316", "Energy Meters", 5, 8, 3}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        Keys("key Home\nadvance 1\n");
        Show(l.screen);
        ASSERT_NE(Row(2).find(l.title), std::string::npos) << Row(2);
        for (int page = 1; page <= l.pages; ++page) {
            ASSERT_EQ(page_num, page);
            for (int k = 1; k <= l.per_page; ++k) {
                const int m = (page - 1) * l.per_page + k;
                const int row = l.first_row + k - 1;
                if (m > METERS) {
                    EXPECT_TRUE(Blank(row)) << "meter " << m << ": " << Row(row);
                    continue;
                }
                EXPECT_EQ(Cells(row, 1, 8), Numbered("Meter %02d", m)) << Row(row);
                EXPECT_EQ(Cells(row, 14, 10), Numbered("%8d.5", 10 * m)) << Row(row);
            }
            Keys("key PgDn\nadvance 1\n");
        }
        EXPECT_EQ(page_num, l.pages) << "no page after the last meter";
        Keys("key PgUp\nadvance 1\n");
        EXPECT_EQ(page_num, l.pages - 1);
    }
}

// ---- Air Handlers ----

// Twenty-three units, ten a page: unit u is named "AHU u" with u mod 4 heating stages and
// u mod 3 cooling stages. Page 3 shows units 21 to 23, in the list and in the stage counts
// (units 1 to 5 of a page on the left, 6 to 10 on the right), and nothing of a unit 24.
TEST_F(ListLastEntry, AirHandlersPageToTheLastUnit)
{
    constexpr int UNITS = 23;
    Put(hvac_num_of_ahu, UNITS);
    for (int u = 1; u <= UNITS; ++u) {
        ASSERT_EQ(Db_puts(Numbered("AHU %02d", u).c_str(), hvac_unit_name, u), AOK);
        Put_at(hvac_cntl_mthd, 1, u);
        Put_at(hvht_num_of_htrm_stages, u % 4, u);
        Put_at(hvht_num_of_aux_heat_stages, 0, u);
        Put_at(hvcl_num_of_cool_stages, u % 3, u);
    }
    Show("01-0190");
    ASSERT_NE(Row(2).find("Air Handlers"), std::string::npos) << Row(2);
    for (int page = 1; page <= 3; ++page) {
        ASSERT_EQ(page_num, page);
        for (int k = 1; k <= 10; ++k) {
            const int u = (page - 1) * 10 + k;
            const int row = 16 + (k - 1) % 5, col = k <= 5 ? 0 : 20;
            if (u > UNITS) {
                EXPECT_TRUE(Blank(3 + k)) << "unit " << u << ": " << Row(3 + k);
                EXPECT_EQ(Cells(row, col, 19), std::string(19, ' ')) << "unit " << u << ": " << Row(row);
                continue;
            }
            EXPECT_EQ(Cells(3 + k, 0, 6), Numbered("AHU %02d", u)) << Row(3 + k);
            EXPECT_EQ(Cells(row, col, 8), Numbered("Unit %-3d", u)) << Row(row);
            EXPECT_EQ(Cells(row, col + 11, 3), Numbered("%3d", u % 4)) << Row(row);
            EXPECT_EQ(Cells(row, col + 16, 3), Numbered("%3d", u % 3)) << Row(row);
        }
        Keys("key PgDn\nadvance 1\n");
    }
    EXPECT_EQ(page_num, 3) << "no page after the last unit";
}

// ---- Networked devices of a kind ----

// Fourteen devices of one kind, twelve a page: device e sits in node slot `slot_base` + 4e (each
// kind its own slots), has the node address `first_address` + 3e and the name "<name> e" (tags
// in entry order, which orders the list). Page 2 shows devices 13 and 14 and no row past them,
// the page-down key stops there, and twelve devices take one page.
struct device_kind {
    const char* screen;
    const char* title;
    int type;
    int slot_base;  // device e in node slot slot_base + 4e: no two kinds share a slot
    int first_address;
    const char* name;  // "%s %02d"
    int name_col;
    const char* tag = "T%02d";  // the tag of device e: the tags order the list
};

class DevicePages : public ListLastEntry {
protected:
    static int Slot(const device_kind& k, int e) { return k.slot_base + 4 * e; }
    static std::string Name(const device_kind& k, int e)
    {
        char text[24];
        std::snprintf(text, sizeof text, "%s %02d", k.name, e);
        return text;
    }
    static void Devices(const device_kind& k, int count)
    {
        const uint16_t bp_num = point_type_rec[k.type].pnum[0], bp_tag = point_type_rec[k.type].pnum[1],
                       bp_name = point_type_rec[k.type].pnum[3];
        for (int e = 1; e <= count; ++e) {
            ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, Slot(k, e)), AOK);
            ASSERT_EQ(Db_putval(k.first_address + 3 * e, bp_num, BPINDEX, Slot(k, e)), AOK);
            ASSERT_EQ(Db_puts(Numbered(k.tag, e).c_str(), bp_tag, BPINDEX, Slot(k, e)), AOK);
            ASSERT_EQ(Db_puts(Name(k, e).c_str(), bp_name, BPINDEX, Slot(k, e)), AOK);
        }
    }
    // Row `row` shows device e: its name and its node address.
    static void Expect_device(const device_kind& k, int row, int e)
    {
        EXPECT_EQ(Cells(row, k.name_col, 5), Name(k, e)) << "row " << row << ": " << Row(row);
        const std::string address = " " + std::to_string(k.first_address + 3 * e);
        EXPECT_NE(Row(row).find(address, size_t(k.name_col + 5)), std::string::npos) << Row(row);
    }
};

const device_kind device_kinds[] = {
    {"08-0211", "QRC 52x", 4, 60, 20, "CC", 1},
    {"07-0107", "Case Controllers", 4, 60, 20, "CC", 1},
    {"08-0228", "List Quenlars", 12, 2, 30, "QN", 1},
    // The Bitzer modules of rack 2 (the selected rack), as Rack CM Points lists them.
    {"01-0155", "Bitzer Modules", 9, 1, 50, "BZ", 1, "RK02 B%02d"},
};

TEST_F(DevicePages, DeviceListsPageToTheLastDevice)
{
    cur_dim.index[DIM_RK] = 2;
    for (const device_kind& k : device_kinds) {
        SCOPED_TRACE(k.screen);
        Devices(k, 14);
        Keys("key Home\nadvance 1\n");
        Show(k.screen);
        ASSERT_NE(Row(2).find(k.title), std::string::npos) << Row(2);
        for (int e = 1; e <= 12; ++e) Expect_device(k, 3 + e, e);
        Keys("key PgDn\nadvance 1\n");
        ASSERT_EQ(page_num, 2);
        Expect_device(k, 4, 13);
        Expect_device(k, 5, 14);
        for (int row = 6; row <= 15; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 2) << "no page after the last device";
        Keys("key PgUp\nadvance 1\n");
        EXPECT_EQ(page_num, 1);
        Expect_device(k, 4, 1);
    }
}

TEST_F(DevicePages, TwelveDevicesTakeOnePage)
{
    const device_kind& k = device_kinds[0];
    Devices(k, 12);
    Show(k.screen);
    Expect_device(k, 15, 12);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 1);
}

// ---- The I/O communication lists ----

// Ten case-controller nodes (node n = 3k + 4 for k = 1 to 10) counted on the network: the
// communication alarm list of case controllers shows eight a page, the status screen filtered
// to them fifteen. Page 2 of the alarm list shows the last two nodes and blank rows below, and
// the page-down key stops on the page of the last node.
TEST_F(ListLastEntry, CommunicationListsPageToTheLastNode)
{
    constexpr int NODES = 10;
    auto node = [](int k) { return 3 * k + 4; };
    for (int k = 1; k <= NODES; ++k) ASSERT_EQ(Db_putval(1, dbsy_point_count, 1, 4 + 1, node(k)), AOK);
    auto shows_node = [](int row, int n) { return Row(row).find(Numbered("%4d", n)) != std::string::npos; };
    Show("04-0510");
    for (int k = 1; k <= 8; ++k) EXPECT_TRUE(shows_node(3 + k, node(k))) << "node " << node(k) << ": " << Row(3 + k);
    Keys("key PgDn\nadvance 1\n");
    ASSERT_EQ(page_num, 2);
    EXPECT_TRUE(shows_node(4, node(9))) << Row(4);
    EXPECT_TRUE(shows_node(5, node(10))) << Row(5);
    for (int row = 6; row <= 11; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 2) << "no page after the last node";
    // The status screen, filtered to the case controllers (6 + their point type): one page.
    ASSERT_EQ(Db_putval(6 + 4, syst_node_stat_display), AOK);
    Keys("key Home\nadvance 1\n");
    Show("08-0250");
    EXPECT_TRUE(shows_node(5 + NODES - 1, node(NODES))) << Row(5 + NODES - 1);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 1) << "the fifteen a page hold every node";
}

// ---- Misc RO Config ----

// The description of the selected node names seven relay outputs (board points 100 + 7e for
// entry e); five a page: page 2 shows the sixth and seventh and the page-down key stops there.
TEST_F(ListLastEntry, DescriptionRelayOutputsPageToTheLast)
{
    constexpr int NODE = 37, OUTPUTS = 7;
    Clear_device_slots();
    device_slots[0].loaded = 1;
    device_slots[0].ro_bdpt_count = OUTPUTS;
    for (int e = 1; e <= OUTPUTS; ++e) device_slots[0].ro_bdpt[e - 1] = uint16_t(100 + 7 * e);
    Put_at(octl_generic_file_idx, 1, NODE);
    cur_dim.index[DIM_OCTL] = NODE;
    Show("07-0155");
    ASSERT_NE(Row(2).find("Misc RO Config"), std::string::npos) << Row(2);
    for (int e = 1; e <= 5; ++e) EXPECT_EQ(Cells(3 + e, 14, 3), std::to_string(100 + 7 * e)) << Row(3 + e);
    Keys("key PgDn\nadvance 1\n");
    ASSERT_EQ(page_num, 2);
    EXPECT_EQ(Cells(4, 14, 3), std::to_string(100 + 7 * 6)) << Row(4);
    EXPECT_EQ(Cells(5, 14, 3), std::to_string(100 + 7 * 7)) << Row(5);
    for (int row = 6; row <= 8; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 2) << "no page after the last output";
}

// ---- History value lists of a device ----

// The Bitzer module at node slot 23 logs four values, four a page, and the drive at slot 31 five,
// five a page: each list is one full page, and the page-down key goes no further.
TEST_F(ListLastEntry, DeviceValueListsOfOneFullPageEndThere)
{
    const struct {
        const char* screen;
        int node, last_row;  // the row of the list's last value
    } lists[] = {{"09-0428", 23, 8}, {"09-0429", 31, 9}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        cur_dim.index[DIM_OCTL] = uint16_t(l.node);
        Keys("key Home\nadvance 1\n");
        Show(l.screen);
        EXPECT_FALSE(Blank(l.last_row)) << Row(l.last_row);
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 1) << "no page after the last value";
    }
}

// ---- I/O Overview ----

// Fourteen nodes in the node database, twelve a page: node n on subnet 1 + n mod 3 with the
// address 40 + 2n. Page 2 shows nodes 13 and 14 and nothing below; the page-down key stops.
TEST_F(ListLastEntry, OverviewPagesToTheLastNode)
{
    constexpr int NODES = 14;
    Put(ndb_no_nodes, NODES);
    for (int n = 1; n <= NODES; ++n) {
        Put_at(ndb_subnet, 1 + n % 3, n);
        Put_at(ndb_addr, 40 + 2 * n, n);
    }
    Show("08-0251");
    ASSERT_NE(Row(2).find("I/O Overview"), std::string::npos) << Row(2);
    EXPECT_EQ(Cells(4, 1, 3), Numbered("%3d", 1 + 1 % 3)) << Row(4);
    EXPECT_EQ(Cells(15, 11, 3), Numbered("%3d", 40 + 2 * 12)) << Row(15);
    Keys("key PgDn\nadvance 1\n");
    ASSERT_EQ(page_num, 2);
    EXPECT_EQ(Cells(4, 1, 3), Numbered("%3d", 1 + 13 % 3)) << Row(4);
    EXPECT_EQ(Cells(4, 11, 3), Numbered("%3d", 40 + 2 * 13)) << Row(4);
    EXPECT_EQ(Cells(5, 11, 3), Numbered("%3d", 40 + 2 * 14)) << Row(5);
    for (int row = 6; row <= 15; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 2) << "no page after the last node";
    // Twelve nodes fill page 1, the last page.
    Put(ndb_no_nodes, 12);
    Keys("key Home\nadvance 1\n");
    Show("08-0251");
    EXPECT_EQ(Cells(15, 11, 3), Numbered("%3d", 40 + 2 * 12)) << Row(15);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 1) << "no page after a full last page";
}

// ---- Energy Menu ----

// Six meters, four lines a page: meter m has the kind (m mod 3) + 1 of the kind list. Page 2
// numbers meters 5 and 6 and shows no third line; the page-down key stops there; eight meters
// end on a full page 2.
TEST_F(ListLastEntry, EnergyMenuPagesToTheLastMeter)
{
    for (int meters : {6, 8}) {
        SCOPED_TRACE(meters);
        Put(emon_num_of_meters, meters);
        Keys("key Home\nadvance 1\n");
        Show("11-0325");
        ASSERT_NE(Row(2).find("Energy Menu"), std::string::npos) << Row(2);
        for (int m = 1; m <= 4; ++m) EXPECT_EQ(Cells(4 + m, 2, 8), Numbered("Meter %-2d", m)) << Row(4 + m);
        Keys("key PgDn\nadvance 1\n");
        ASSERT_EQ(page_num, 2);
        for (int m = 5; m <= meters; ++m) EXPECT_EQ(Cells(m, 2, 8), Numbered("Meter %-2d", m)) << Row(m);
        for (int m = meters + 1; m <= 8; ++m) EXPECT_TRUE(Blank(m)) << "meter " << m << ": " << Row(m);
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 2) << "no page after the last meter";
    }
}

// ---- Heating Status ----

// Four heat-reclaim stages, all on the one page, each named by its number and showing its own
// state (stage s has the state 10 + s).
TEST_F(ListLastEntry, HeatingStatusShowsEveryHeatReclaimStage)
{
    constexpr int UNIT = 3;
    Put(hvac_num_of_ahu, 4);
    Put_at(hvht_num_of_htrm_stages, 4, UNIT);
    for (int s = 1; s <= 4; ++s) Put_at(hvac_heat_status, 10 + s, UNIT, s);
    cur_dim.index[DIM_AH] = UNIT;
    Show("02-0204");
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(Cells(4 + s, 4, 7), Numbered("Stage %d", s)) << Row(4 + s);
        EXPECT_EQ(Cells(4 + s, 32, 2), std::to_string(10 + s)) << Row(4 + s);
    }
}

// ---- Sched Holidays ----

// Four holiday sets, three a page: page 1 shows the page-down hint, the last page does not, and
// the page-down key stops there. Three sets take one page without the hint.
TEST_F(ListLastEntry, HolidayHintShowsWhileAPageFollows)
{
    for (int k = 1; k <= 4; ++k) Put_at(syst_hol_config, 1, k);
    Show("14-0104");
    ASSERT_NE(Row(2).find("Sched Holidays"), std::string::npos) << Row(2);
    EXPECT_NE(Row(16).find("for more 1/2"), std::string::npos) << Row(16);
    Keys("key PgDn\nadvance 1\n");
    ASSERT_EQ(page_num, 2);
    EXPECT_TRUE(Blank(16)) << Row(16);
    EXPECT_NE(Row(17).find("2/2"), std::string::npos) << Row(17);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 2);
    Put_at(syst_hol_config, 0, 4);
    Keys("key Home\nadvance 1\n");
    Show("14-0104");
    EXPECT_TRUE(Blank(16)) << Row(16);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 1);
}

// ---- Device.lst Management, a full last page ----

// Sixteen library devices fill pages 1 and 2 exactly: the page-down key stops on page 2.
TEST_F(ListLastEntry, DeviceListEndsOnAFullLastPage)
{
    constexpr int DEVICES = 16;
    ASSERT_EQ(Db_putval(DEVICES, octl_generic_devlist_num), AOK);
    for (int d = 1; d <= DEVICES; ++d)
        ASSERT_EQ(Db_puts(Numbered("Device %02d", d).c_str(), octl_generic_devlist_name, d), AOK);
    Show("09-0354");
    Keys("key PgDn\nadvance 1\n");
    ASSERT_EQ(page_num, 2);
    EXPECT_EQ(Cells(14, 18, 9), "Device 16") << Row(14);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 2) << "no page after a full last page";
}

// ---- Air Handlers, the stage headings ----

// The right-hand stage columns are headed only on a page with a sixth unit: five units leave
// them blank, six head them.
TEST_F(ListLastEntry, RightStageHeadingsNeedASixthUnit)
{
    for (int units : {5, 6}) {
        SCOPED_TRACE(units);
        Put(hvac_num_of_ahu, units);
        Keys("key Home\nadvance 1\n");
        Show("01-0190");
        EXPECT_EQ(Cells(15, 10, 9), "Heat Cool") << Row(15);
        EXPECT_EQ(Cells(15, 30, 9), units > 5 ? "Heat Cool" : std::string(9, ' ')) << Row(15);
    }
}

// ---- Suction Status 2 ----

// The circuits of suction group 2, eight a page: circuit c is named "Circ c". Nineteen end on
// page 3 with circuits 17 to 19 and no line after them; sixteen end on a full page 2.
TEST_F(ListLastEntry, SuctionStatusPagesToTheGroupsLastCircuit)
{
    constexpr int GROUP = 2;
    for (int circuits : {19, 16}) {
        SCOPED_TRACE(circuits);
        Put_at(rfct_num_of_circuits, circuits, GROUP);
        for (int c = 1; c <= circuits; ++c)
            ASSERT_EQ(Db_puts(Numbered("Circ %02d", c).c_str(), rfct_name, GROUP, c), AOK);
        Keys("key Home\nadvance 1\n");
        cur_dim.index[DIM_SG] = GROUP;
        Show("01-0108");
        const int pages = (circuits + 7) / 8;
        for (int page = 1; page <= pages; ++page) {
            ASSERT_EQ(page_num, page);
            for (int k = 1; k <= 8; ++k) {
                const int c = (page - 1) * 8 + k;
                if (c > circuits) EXPECT_EQ(Cells(7 + k, 2, 12), std::string(12, ' ')) << "circuit " << c;
                else EXPECT_EQ(Cells(7 + k, 2, 7), Numbered("Circ %02d", c)) << Row(7 + k);
            }
            Keys("key PgDn\nadvance 1\n");
        }
        EXPECT_EQ(page_num, pages) << "no page after the last circuit";
    }
}

// ---- HVAC Config Summary ----

// Twelve units, five a page: unit u is named "AHU u" and has the control method u mod 2. Page 3
// names units 11 and 12 with their control methods and nothing of a unit 13; "More" shows on the pages a unit follows. Ten
// units end on a full page 2.
TEST_F(ListLastEntry, HvacSummaryPagesToTheLastUnit)
{
    for (int units : {12, 10}) {
        SCOPED_TRACE(units);
        Put(hvac_num_of_ahu, units);
        for (int u = 1; u <= units; ++u) {
            ASSERT_EQ(Db_puts(Numbered("AHU %02d", u).c_str(), hvac_unit_name, u), AOK);
            Put_at(hvac_cntl_mthd, u % 2, u);
        }
        Keys("key Home\nadvance 1\n");
        Show("02-0002");
        ASSERT_NE(Row(2).find("HVAC Config Summary"), std::string::npos) << Row(2);
        const int pages = (units + 4) / 5;
        for (int page = 1; page <= pages; ++page) {
            ASSERT_EQ(page_num, page);
            for (int k = 1; k <= 5; ++k) {
                const int u = (page - 1) * 5 + k;
                if (u > units) {
                    EXPECT_TRUE(Blank(3 + k)) << "unit " << u << ": " << Row(3 + k);
                    EXPECT_TRUE(Blank(8 + k)) << "unit " << u << ": " << Row(8 + k);
                    continue;
                }
                EXPECT_EQ(Cells(3 + k, 24, 6), Numbered("AHU %02d", u)) << Row(3 + k);
                EXPECT_EQ(Cells(8 + k, 24, 10), Numbered("%10d", u % 2)) << Row(8 + k);
            }
            EXPECT_EQ(Blank(20), page == pages) << Row(20);
            Keys("key PgDn\nadvance 1\n");
        }
        EXPECT_EQ(page_num, pages) << "no page after the last unit";
    }
}

// ---- Alarm Messages ----

// The transmission log, eight a page, newest first: entry e (element e) was sent e minutes
// after the first. Ten entries end on page 2 with the two oldest; sixteen on a full page 2.
TEST_F(ListLastEntry, AlarmMessagesPageToTheOldestEntry)
{
    for (int entries : {10, 16}) {
        SCOPED_TRACE(entries);
        for (int e = 1; e <= entries; ++e) {
            ASSERT_EQ(Db_putval(int32_t(1'000'000'000 + 60 * e), almi_secs, e), AOK);
            ASSERT_EQ(Db_putval(1, almi_stat, e), AOK);
        }
        ASSERT_EQ(Db_putval(entries + 1, almi_cursor), AOK);
        ASSERT_EQ(Db_putval(entries, almi_count), AOK);
        Keys("key Home\nadvance 1\n");
        Show("02-1131");
        const std::string newest = Row(4);
        ASSERT_FALSE(Blank(4));
        for (int k = 1; k <= 8; ++k) EXPECT_FALSE(Blank(2 + 2 * k)) << "entry " << k;
        Keys("key PgDn\nadvance 1\n");
        ASSERT_EQ(page_num, 2);
        EXPECT_NE(Row(4), newest);
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(Blank(2 + 2 * k), 8 + k > entries) << "entry " << 8 + k << ": " << Row(2 + 2 * k);
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 2) << "no page after the oldest entry";
    }
}

// ---- Units Online ----

// The units on line and the controllers of the last rescan, four of each a page: unit k has the
// address 30 + k and the peer address 10.0.0.k; every rescanned controller is selected and has
// answered. The pages go on while either list has entries left: ten units and six controllers
// take three pages, two units and six controllers two, eight units and none end on a full
// page 2.
TEST_F(ListLastEntry, UnitsOnlinePageToTheLastUnitAndController)
{
    const struct {
        int units, controllers, pages;
    } rows[] = {{10, 6, 3}, {2, 6, 2}, {8, 0, 2}};
    for (int k = 1; k <= 10; ++k) {
        Put_at(syst_address_of_qrc38, 30 + k, k);
        ASSERT_EQ(Db_puts(Numbered("10.0.0.%d", k).c_str(), ethe_peer_ipaddresses, k), AOK);
        Put_at(smgt_qmc_select_node, 1, k);
        ASSERT_EQ(Db_putval(1, smgt_qmc_detected_ip, k, 2), AOK);
    }
    for (const auto& r : rows) {
        SCOPED_TRACE(r.units);
        Put(syst_num_of_qrc38s, r.units);
        Put_at(smgt_rscn_tot_nodes, r.controllers, 1);
        Keys("key Home\nadvance 1\n");
        Show("07-0144");
        ASSERT_NE(Row(2).find("Units Online"), std::string::npos) << Row(2);
        for (int page = 1; page <= r.pages; ++page) {
            ASSERT_EQ(page_num, page);
            for (int j = 1; j <= 4; ++j) {
                const int k = (page - 1) * 4 + j;
                if (k <= r.units) {
                    EXPECT_EQ(Cells(4 + j, 9, 8), Numbered("10.0.0.%d", k).substr(0, 8)) << Row(4 + j);
                    EXPECT_EQ(Cells(4 + j, 28, 3), Numbered("%3d", 30 + k)) << Row(4 + j);
                } else {
                    EXPECT_TRUE(Blank(4 + j)) << "unit " << k << ": " << Row(4 + j);
                }
                EXPECT_EQ(Blank(9 + j), k > r.controllers) << "controller " << k << ": " << Row(9 + j);
            }
            EXPECT_EQ(Blank(9), page == r.pages) << Row(9);
            Keys("key PgDn\nadvance 1\n");
        }
        EXPECT_EQ(page_num, r.pages) << "no page after the last unit and controller";
    }
}

// ---- Lists that once stopped short ----

// List RO points pages every relay output to the last; Misc Pts Cfg - Main Menu has a line for
// each of the ten conversions on its one page; the case controller's alarm screen shows the
// suspension of the circuit stepped to. A line that changes acts on the entry it shows and asks
// the login its screen gives; no walk leaves an error line in the trace.
constexpr int LOGGED_OUT = 7;

class ListReachWalks : public ListLastEntry {
protected:
    void SetUp() override
    {
        ListLastEntry::SetUp();
        Reject_trace_errors();
        // A user of slot 1 (the supervisor) with code 2468 and account 11, logged in.
        Keys("set syst_auth_codes[1] = 2468\nset syst_acct_codes[1][1] = 11\n");
    }

    static bool Login_asked() { return Is_dialog(SCN_F2_AUTHORIZATION_DIALOG); }

    // Nobody logged in; then, through the login dialog, the supervisor.
    static void Log_out() { Db_putval(LOGGED_OUT, syst_auth_level, int(this_uconn)); }
    static void Log_in_here()
    {
        ASSERT_TRUE(Login_asked());
        Keys("text 2468\nkey Enter\ntext 11\nkey Enter\nadvance 2\n");
        ASSERT_FALSE(Login_asked());
    }

    // Every error line of the trace, those of the program ("ERROR:") and of the database
    // ("ERROR(") alike.
    static std::string Error_lines()
    {
        std::string out;
        for (const std::string& line : kernel_test::Log())
            if (line.rfind("ERROR", 0) == 0) out += line + "\n";
        return out;
    }
};

// List RO points.

// Fifteen relay outputs: entry e is board point 100 - 5e, tagged "RO%02d" (the list comes in
// tag order) and named "Relay %02d".
constexpr int RELAYS = 15;
int Relay_point(int e) { return 100 - 5 * e; }

class RelayPointPages : public ListReachWalks {
protected:
    void SetUp() override
    {
        ListReachWalks::SetUp();
        const point_type_def& ro = point_type_rec[1];
        for (int e = 1; e <= RELAYS; ++e) {
            ASSERT_EQ(Db_putval(0, ro.pnum[0], BPINDEX, Relay_point(e)), AOK);
            ASSERT_EQ(Db_puts(Numbered("RO%02d", e).c_str(), ro.pnum[1], BPINDEX, Relay_point(e)), AOK);
            ASSERT_EQ(Db_puts(Numbered("Relay %02d", e).c_str(), ro.pnum[3], BPINDEX, Relay_point(e)), AOK);
        }
    }
    // Row r of the page shows relay e: its name and its tag.
    static void Expect_relay(int row, int e)
    {
        EXPECT_EQ(Cells(row, 1, 8), Numbered("Relay %02d", e)) << "row " << row << ": " << Row(row);
        EXPECT_EQ(Cells(row, 18, 4), Numbered("RO%02d", e)) << "row " << row << ": " << Row(row);
    }
    // Twelve a page from row 6: relays 1 to 12, then 13 to 15 and nothing below; the page-down
    // key stops there and the page-up key returns.
    static void Walk()
    {
        for (int e = 1; e <= 12; ++e) Expect_relay(5 + e, e);
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 2);
        for (int e = 13; e <= RELAYS; ++e) Expect_relay(e - 7, e);
        for (int row = 9; row <= 17; ++row) EXPECT_TRUE(Blank(row)) << "row " << row << ": " << Row(row);
        Keys("key PgDn\nadvance 1\n");
        EXPECT_EQ(page_num, 2) << "no page after the last relay";
        Expect_relay(6, 13);
        Keys("key PgUp\nadvance 1\n");
        EXPECT_EQ(page_num, 1);
        Expect_relay(6, 1);
    }
};

// From the Network menu, and as the start screen the site chose (the Home key): the list is the
// screen's own, prepared on entry, whatever list another screen left behind.
TEST_F(RelayPointPages, ListRoPointsPagesEveryRelayToTheLast)
{
    ASSERT_EQ(Db_putval(37, list_count), AOK);  // a list another screen left
    Keys("show 07-0105\nadvance 1\nselect \"List RO points\"\nkey Enter\nadvance 1\n");
    ASSERT_EQ(current_screen_id, SCN_07_0109) << Row(2);
    Walk();
    ASSERT_EQ(Db_putval(3, syst_main_screen), AOK);
    Keys("show 07-0105\nadvance 1\nkey Home\nadvance 1\n");
    ASSERT_EQ(current_screen_id, SCN_07_0109) << Row(2);
    Walk();
    EXPECT_EQ(Error_lines(), "");
}

// Misc Pts Cfg - Main Menu.

// Ten conversions named "Gas 01" to "Gas 10"; the tenth counts in tenths of ppm (units 6), its
// range 1.5 to 100.0 showing as 15 and 1000.
TEST_F(ListReachWalks, MiscPointsSetupHasALineForEachOfTheTenConversions)
{
    ASSERT_EQ(Db_putval(10, mis_conv_count), AOK);
    for (int k = 1; k <= 10; ++k) {
        ASSERT_EQ(Db_puts(Numbered("Gas %02d", k).c_str(), mis_conv_name, k), AOK);
        ASSERT_EQ(Db_putfval(float(k), mis_conv_min_value, k), AOK);
    }
    ASSERT_EQ(Db_putval(6, mis_conv_dbunits, 10), AOK);
    ASSERT_EQ(Db_putfval(1.5f, mis_conv_min_value, 10), AOK);
    ASSERT_EQ(Db_putfval(100.0f, mis_conv_max_value, 10), AOK);
    Keys("show 11-0101\nadvance 1\n");
    ASSERT_EQ(current_screen_id, SCN_11_0101) << Row(2);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(Cells(3 + k, 2, 6), Numbered("Gas %02d", k)) << Row(3 + k);
    EXPECT_EQ(Cells(13, 21, 8), "      15") << Row(13);
    EXPECT_EQ(Cells(13, 30, 8), "    1000") << Row(13);
    Keys("key PgDn\nadvance 1\n");
    EXPECT_EQ(page_num, 1) << "one page";

    // The tenth's low end, typed on its line: 2.5 ppm for the tenth conversion alone.
    Keys("select row 13 21\ntext 25\nkey Enter\nadvance 1\n");
    EXPECT_FLOAT_EQ(Db_getfval(mis_conv_min_value, 10), 2.5f);
    for (int k = 1; k <= 9; ++k) EXPECT_FLOAT_EQ(Db_getfval(mis_conv_min_value, k), float(k)) << k;
    EXPECT_EQ(Cells(13, 21, 8), "      25") << Row(13);

    // Nobody logged in: the login first, then the value.
    Log_out();
    Keys("show 11-0101\nadvance 1\nselect row 13 21\ntext 3\n");
    EXPECT_TRUE(Login_asked());
    EXPECT_FLOAT_EQ(Db_getfval(mis_conv_min_value, 10), 2.5f);
    Log_in_here();
    Keys("show 11-0101\nadvance 1\nselect row 13 21\ntext 35\nkey Enter\nadvance 1\n");
    EXPECT_FLOAT_EQ(Db_getfval(mis_conv_min_value, 10), 3.5f);
    EXPECT_EQ(Error_lines(), "");
}

// The case controller's alarm screen.

// Suction group 1 has one circuit of this unit's own; group 2 has two of its own and, third, a
// circuit served by a case controller. The Next key steps from the first circuit's alarm screen
// to the controller's, which shows and suspends that circuit's alarms, and from there on to the
// first circuit's again.
TEST_F(ListReachWalks, CaseControllerAlarmScreenSuspendsTheCircuitSteppedTo)
{
    Keys("set refr_num_of_sctn_grps_per_rack[1] = 2\nset rfct_num_of_circuits[1] = 1\n"
         "set rfct_num_of_circuits[2] = 3\nset rfct_type[2][3] = 2\nadvance 1\n");
    ASSERT_EQ(Db_puts("Walk-in B3", rfct_name, 2, 3), AOK);
    ASSERT_EQ(Db_puts("Dairy A1", rfct_name, 1, 1), AOK);
    Keys("show 01-0149\nadvance 1\n");
    for (int step = 0; step < 4 && current_screen_id != SCN_01_0150; ++step) Keys("key Next\nadvance 1\n");
    ASSERT_EQ(current_screen_id, SCN_01_0150) << Row(2);
    ASSERT_EQ(cur_dim.index[DIM_SG], 2u);
    ASSERT_EQ(cur_dim.index[DIM_CT], 3u);
    const int ca = int(cur_dim.index[DIM_CA]);
    EXPECT_EQ(Cells(3, 1, 25), "Circuit  Walk-in B3      ") << "the circuit stepped to is named: " << Row(3);
    EXPECT_NE(Row(4).find("Alarm Suspend"), std::string::npos) << Row(4);
    EXPECT_TRUE(Blank(5)) << "no duration while nothing is suspended: " << Row(5);

    Log_out();
    Keys("show 01-0150\nadvance 1\nselect row 4 26\ntext 1\n");
    EXPECT_TRUE(Login_asked());
    EXPECT_EQ(Db_getval(rfct_soft_alarm_override, 2, 3, ca), 0);
    Log_in_here();
    Keys("show 01-0150\nadvance 1\nselect row 4 26\ntext 1\nkey Enter\nadvance 1\n");
    EXPECT_EQ(Db_getval(rfct_soft_alarm_override, 2, 3, ca), 3);
    EXPECT_EQ(Db_getval(rfct_soft_alarm_override, 1, 1, ca), 0);
    EXPECT_EQ(Db_getval(rfct_soft_alarm_override, 2, 1, ca), 0);
    EXPECT_NE(Row(5).find("Duration"), std::string::npos) << "the duration of the suspension: " << Row(5);
    // Next goes on from the last circuit to the first, whose alarm screen is this unit's own.
    Keys("key Next\nadvance 1\n");
    EXPECT_EQ(current_screen_id, SCN_01_0149) << Row(2);
    EXPECT_EQ(cur_dim.index[DIM_SG], 1u);
    EXPECT_EQ(cur_dim.index[DIM_CT], 1u);
    EXPECT_EQ(Cells(3, 1, 25), "Circuit  Dairy A1        ") << Row(3);
    EXPECT_EQ(Error_lines(), "");
}

}  // namespace

}  // namespace list_last_entry_test_file
