// Lists longer than one page walked by their page keys: each page shows its own entries, the
// last page ends with the last entry and shows no row past it, the page-down key goes no
// further, and the page-up key returns. The sites number their entries apart from the nodes,
// board points and addresses behind them, so that a row reading the wrong one shows.
#include "Mmi/tests/ui_task_fixture.h"

#include <cstdio>
#include <string>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/screens.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"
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
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = SG;
    cur_dim.index[DIM_CT] = CT;
    Show("01-1076");
    ASSERT_NE(Row(2).find("Evap Generic Device Setup"), std::string::npos) << Row(2);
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
// of a circuit 13 or later; Enter on circuit 12 selects it.
TEST_F(ListLastEntry, PackCircuitsPageToTheLastCircuit)
{
    constexpr int SG = 3, CIRCUITS = 12;
    Put_at(rfct_num_of_circuits, CIRCUITS, SG);
    for (int c = 1; c <= CIRCUITS; ++c) {
        Put_at(rfct_type, 0, SG, c);
        ASSERT_EQ(Db_puts(Numbered("Dairy %02d", c).c_str(), rfct_name, SG, c), AOK);
    }
    cur_dim.index[DIM_SG] = SG;
    Show("01-1201");
    ASSERT_NE(Row(2).find("Pack Circuits Config"), std::string::npos) << Row(2);
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(Cells(3 + c, 2, 10), Numbered("Circuit %d", c).append(c < 10 ? " " : "")) << Row(3 + c);
        EXPECT_EQ(Cells(3 + c, 14, 8), Numbered("Dairy %02d", c)) << Row(3 + c);
    }
    Keys("key PgDn\nadvance 1\n");
    ASSERT_EQ(page_num, 2);
    EXPECT_EQ(Cells(4, 2, 10), "Circuit 11");
    EXPECT_EQ(Cells(4, 14, 8), "Dairy 11");
    EXPECT_EQ(Cells(5, 2, 10), "Circuit 12");
    EXPECT_EQ(Cells(5, 14, 8), "Dairy 12");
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

}  // namespace

}  // namespace list_last_entry_test_file
