// The schedule lists' page size and page count, and the list of nodes of unknown board type.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/value_format.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/system.h"
#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "network/devices/device_slot.h"
#include "Mmi/put/entry_gn_screens.h"
#include "Mmi/put/puts_gn_schedules.h"
#include "Mmi/put/exit_functions.h"
#include "Mmi/screen_lists.h"
#include "Mmi/dispatch.h"
#include "Mmi/screens.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_nodes_test_file {

namespace {

using cond_test::Conditions_fixture;

// The tests write node, schedule or holiday data to the database, call a builder that takes no
// arguments, and read back flds_per_page, total_pages and the list parameters. Two layouts occur.
// The holiday and unknown-node lists hold their rows in list_arg1 from element 1. The two grids in
// list_arg1 and the node lists in list_mmi_bp start their rows at element 2, and element 1 of
// list_mmi_bp is the row count. total_pages is a global, so it is reset here for the next test.
class NodeListEntry : public Conditions_fixture {
protected:
    void TearDown() override
    {
        total_pages = 0;
        Conditions_fixture::TearDown();
    }
};

// The page count is the number of schedules divided by 15 and rounded up: 15 fit on one page, 16
// need two, and 0 schedules give 0 pages.
TEST_F(NodeListEntry, ScheduleListPages)
{
    struct row {
        int32_t schedules, pages;
    };
    for (const row& r : std::vector<row>{{0, 0}, {1, 1}, {15, 1}, {16, 2}, {45, 3}, {46, 4}}) {
        SCOPED_TRACE(r.schedules);
        ASSERT_EQ(Db_putval(r.schedules, gsp_count), AOK);
        flds_per_page = 0;
        Init_GSP_list();
        EXPECT_EQ(flds_per_page, 15);
        EXPECT_EQ(total_pages, r.pages);
    }
}

// The holidays of the eight sets are added up before the division by 3 is rounded. The last row
// shows it: 1 + 2 + ... + 8 = 36 gives 12 pages, while rounding set by set would give 15.
TEST_F(NodeListEntry, HolidayPagesCountEverySet)
{
    struct row {
        const char* name;
        std::vector<int32_t> sets;  // holidays of sets 1 to 8
        int32_t pages;
    };
    const std::vector<row> rows = {
        {"none", {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"three in set 1", {3, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"one in the last set", {0, 0, 0, 0, 0, 0, 0, 1}, 1},
        {"two sets of two", {2, 0, 2, 0, 0, 0, 0, 0}, 2},
        {"every set", {1, 2, 3, 4, 5, 6, 7, 8}, 12},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (int k = 0; k < 8; ++k) ASSERT_EQ(Db_putval(r.sets[k], syst_hol_config, k + 1), AOK);
        Init_holidays();
        EXPECT_EQ(flds_per_page, 3);
        EXPECT_EQ(total_pages, r.pages);
    }
}

// The rows of the holiday screen are the configured holidays in order; the page-down link
// stays while a page follows the one being built.
TEST_F(NodeListEntry, HolidayRowsAndTheLastPage)
{
    struct row {
        const char* name;
        std::vector<int32_t> sets;  // holidays 1 to 8
        int32_t page;
        // The set numbers expected in list_arg1. The whole list is built whichever page is shown,
        // so pages 2 and 3 of seven holidays expect the same rows and differ in the link alone:
        // page 2 ends at the sixth holiday and one still follows. Three holidays with gaps fill
        // page 1 exactly and leave no link.
        std::vector<int32_t> rows;
        bool next_page;
    };
    const std::vector<row> rows = {
        {"none", {0, 0, 0, 0, 0, 0, 0, 0}, 1, {}, false},
        {"two", {1, 1, 0, 0, 0, 0, 0, 0}, 1, {1, 2}, false},
        {"four, first page", {1, 1, 1, 1, 0, 0, 0, 0}, 1, {1, 2, 3, 4}, true},
        {"four, last page", {1, 1, 1, 1, 0, 0, 0, 0}, 2, {1, 2, 3, 4}, false},
        {"seven, middle page", {1, 1, 1, 1, 1, 1, 1, 0}, 2, {1, 2, 3, 4, 5, 6, 7}, true},
        {"seven, last page", {1, 1, 1, 1, 1, 1, 1, 0}, 3, {1, 2, 3, 4, 5, 6, 7}, false},
        {"gaps keep the order", {0, 1, 0, 1, 0, 0, 0, 1}, 1, {2, 4, 8}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (int k = 0; k < 8; ++k) ASSERT_EQ(Db_putval(r.sets[k], syst_hol_config, k + 1), AOK);
        page_num = r.page;
        page_offset = 0;
        // A non-zero link, set again for each row because the build before may have cut it.
        screen_copy.next_page = 4321;
        Init_holidays();
        ASSERT_EQ(Db_getval(list_count), int32_t(r.rows.size()));
        for (size_t k = 0; k < r.rows.size(); ++k) EXPECT_EQ(Db_getval(list_arg1, int(k + 1)), r.rows[k]);
        EXPECT_EQ(screen_copy.next_page != 0, r.next_page);
    }
}

// Board type 255 marks an unknown node. Nodes count from 0 but are stored from element 1, so types
// 255, 16, 3, 255 in elements 1 to 4 list nodes 0 and 3.
TEST_F(NodeListEntry, UnknownNodesAreListedInOrder)
{
    struct row {
        const char* name;
        std::vector<int32_t> types;  // board type of nodes 0, 1, ...
        std::vector<int32_t> listed;
    };
    const std::vector<row> rows = {
        {"no node", {}, {}},
        {"no unknown node", {16, 3, 16}, {}},
        {"first and last", {255, 16, 3, 255}, {0, 3}},
        {"every node", {255, 255, 255}, {0, 1, 2}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (int j = 0; j < 8; ++j) ASSERT_EQ(Db_putval(0, ndb_board_type, j + 1), AOK);
        for (size_t j = 0; j < r.types.size(); ++j) ASSERT_EQ(Db_putval(r.types[j], ndb_board_type, int(j + 1)), AOK);
        ASSERT_EQ(Db_putval(int32_t(r.types.size()), ndb_no_nodes), AOK);
        // A leftover offset that the build has to reset to 0.
        page_offset = 2;
        Init_unknown_node_id();
        EXPECT_EQ(page_offset, 0);
        EXPECT_EQ(flds_per_page, 1);
        ASSERT_EQ(Db_getval(list_count), int32_t(r.listed.size()));
        for (size_t k = 0; k < r.listed.size(); ++k) EXPECT_EQ(Db_getval(list_arg1, int(k + 1)), r.listed[k]);
    }
}

TEST_F(NodeListEntry, NodeCountBeyondTheTableIsCut)
{
    // A node count larger than the node table reads no row past it.
    for (int j = 1; j <= 120; ++j) ASSERT_EQ(Db_putval(j == 120 ? 255 : 0, ndb_board_type, j), AOK);
    // Larger than the 120 elements filled above. The one unknown node sits in the last of them, so
    // the cut must still include element 120, which is node 119.
    ASSERT_EQ(Db_putval(250, ndb_no_nodes), AOK);
    Init_unknown_node_id();
    ASSERT_EQ(Db_getval(list_count), 1);
    EXPECT_EQ(Db_getval(list_arg1, 1), 119);
}

struct node {
    int32_t subnet, address;
};

// Nodes on subnet 18 are listed in order of address, and nodes with equal addresses stay in node
// order. In the second case node 1 is on subnet 16 and drops out; addresses 2, 5 and 9 then give
// nodes 2, 3 and 0.
TEST_F(NodeListEntry, GenericNodesByAddress)
{
    struct row {
        const char* name;
        std::vector<node> nodes;      // nodes 0, 1, ...
        std::vector<int32_t> listed;  // node indexes in list order
    };
    const std::vector<row> rows = {
        {"none on the subnet", {{16, 3}, {0, 1}}, {}},
        {"sorted by address", {{18, 9}, {16, 1}, {18, 2}, {18, 5}}, {2, 3, 0}},
        {"equal addresses keep node order", {{18, 4}, {18, 4}, {18, 1}}, {2, 0, 1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (size_t i = 0; i < r.nodes.size(); ++i) {
            ASSERT_EQ(Db_putval(r.nodes[i].subnet, ndb_subnet, int(i + 1)), AOK);
            ASSERT_EQ(Db_putval(r.nodes[i].address, ndb_addr, int(i + 1)), AOK);
        }
        ASSERT_EQ(Db_putval(int32_t(r.nodes.size()), ndb_no_nodes), AOK);
        Init_GN_Grid();
        EXPECT_EQ(flds_per_page, 16);
        ASSERT_EQ(Db_getval(list_count), int32_t(r.listed.size()));
        // Element 1 repeats the row count, which moves the rows up to element 2.
        EXPECT_EQ(Db_getval(list_arg1, 1), int32_t(r.listed.size()));
        for (size_t k = 0; k < r.listed.size(); ++k) EXPECT_EQ(Db_getval(list_arg1, int(k + 2)), r.listed[k]);
    }
}

// A module is listed once if it has points or a node index, in ascending order: points at 7 and 99
// with indexes at 3 and 7 give 3, 7, 99. On a UNIT_CONTROLLER with cpu type 0 the index does not
// count, so module 3 is missing there; unit type 47 with the same cpu type still lists it.
TEST_F(NodeListEntry, QR7ModulesWithPointsOrAnIndex)
{
    struct row {
        const char* name;
        int mode;
        int32_t cpu_type;
        std::vector<int32_t> with_points;  // modules with XJT points
        std::vector<int32_t> with_index;   // modules with a node index on subnet 16
        std::vector<int32_t> listed;
    };
    const std::vector<row> rows = {
        {"none", UNIT_CONTROLLER, 1, {}, {}, {}},
        {"points or index", UNIT_CONTROLLER, 1, {7, 99}, {3, 7}, {3, 7, 99}},
        {"controller without cpu type lists points only", UNIT_CONTROLLER, 0, {7}, {3}, {7}},
        {"gateway keeps indexes", 47, 0, {7}, {3}, {3, 7}},
    };
    const int saved_unit = unit_type;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        unit_type = r.mode;
        ASSERT_EQ(Db_putval(r.cpu_type, syst_38_cpu_type), AOK);
        for (int n = 1; n <= 120; ++n) {
            ASSERT_EQ(Db_putval(0, dbsy_point_count, 2, 21, n), AOK);
            // 255 stands for no index, and element 17 belongs to subnet 16, as the table counts
            // subnets from 1.
            ASSERT_EQ(Db_putval(255, ndb_node_to_idx, 17, n), AOK);
        }
        for (int32_t n : r.with_points) ASSERT_EQ(Db_putval(2, dbsy_point_count, 2, 21, n), AOK);
        for (int32_t n : r.with_index) ASSERT_EQ(Db_putval(1, ndb_node_to_idx, 17, n), AOK);
        Init_QR7_Grid();
        EXPECT_EQ(flds_per_page, 16);
        // The node index table is the network's: listing the modules leaves it as it was.
        for (int32_t n : r.with_index) EXPECT_EQ(Db_getval(ndb_node_to_idx, 17, n), 1);
        ASSERT_EQ(Db_getval(list_count), int32_t(r.listed.size()));
        for (size_t k = 0; k < r.listed.size(); ++k) EXPECT_EQ(Db_getval(list_arg1, int(k + 2)), r.listed[k]);
    }
    unit_type = saved_unit;
}

// Usages 1, 3 and 5 need both an RK tag and a case device, which node 1 alone has: node 3 fails by
// its tag, node 4 by its missing description, node 2 by both. Usages 0, 2 and 6 take the four
// nodes as they are.
TEST_F(NodeListEntry, ScheduleNodesByUsage)
{
    // Nodes 1-4: a rack of a case device, a suction group of a pack device, an air handler of a
    // case device and a rack without a description.
    struct node_def {
        int bpidx;
        const char* tag;
        int slot;
    };
    const node_def nodes[] = {{1, "RK01", 1}, {2, "SG02", 2}, {3, "AH01", 1}, {4, "RK03", 0}};
    const uint16_t saved_category[2] = {device_slots[0].category, device_slots[1].category};
    // Slot numbers in the database count from 1, so device_slots[0] is the slot 1 that nodes 1 and
    // 3 name.
    device_slots[0].category = 0x0001;  // case device
    device_slots[1].category = 0x0002;  // pack device
    const uint16_t bp_num = point_type_rec[16].pnum[0], bp_tag = point_type_rec[16].pnum[1];
    for (const node_def& n : nodes) {
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, n.bpidx), AOK);
        ASSERT_EQ(Db_putval(10 + n.bpidx, bp_num, BPINDEX, n.bpidx), AOK);
        ASSERT_EQ(Db_puts(n.tag, bp_tag, BPINDEX, n.bpidx), AOK);
        ASSERT_EQ(Db_putval(n.slot, octl_generic_file_idx, BPINDEX, n.bpidx), AOK);
    }
    struct row {
        int32_t usage;
        std::vector<int> listed;
    };
    const std::vector<row> rows = {
        {0, {1, 2, 3, 4}}, {2, {1, 2, 3, 4}}, {1, {1}}, {3, {1}}, {5, {1}}, {6, {1, 2, 3, 4}},
    };
    // Selects schedule 2, whose usage is written below; the builder gets the schedule from here.
    cur_dim.index[DIM_GSP] = 2;
    for (const row& r : rows) {
        SCOPED_TRACE(r.usage);
        ASSERT_EQ(Db_putval(r.usage, gsp_usage, 2), AOK);
        ASSERT_EQ(Db_putval(5, list_dim1), AOK);
        Init_sched_detail();
        EXPECT_EQ(Db_getval(list_dim1), 0);
        EXPECT_EQ(flds_per_page, 12);
        std::vector<int> listed;
        const int count = Db_getval(list_mmi_bp, 1);
        for (int k = 1; k <= count; ++k) listed.push_back(Db_getval(list_mmi_bp, k + 1));
        // Sorted because the test does not fix the order in which the builder lists the nodes.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, r.listed);
        EXPECT_EQ(Db_getval(list_count), count);
        EXPECT_EQ(total_pages, count > 0 ? 1 : 0);
    }
    device_slots[0].category = saved_category[0];
    device_slots[1].category = saved_category[1];
}

// A node needs both an address and a description slot to be listed, which leaves nodes 1 and 4.
// Both builders go through the same steps, each with its own list of choices, count parameter and
// check flag.
TEST_F(NodeListEntry, NodesToInitialiseOrUpload)
{
    // Nodes 1-4: with an address and a slot, with an address and no slot, with a slot and
    // address 0, with an address and a slot.
    struct node_def {
        int bpidx, number, slot;
    };
    const node_def nodes[] = {{1, 11, 1}, {2, 12, 0}, {3, 0, 2}, {4, 14, 2}};
    const uint16_t bp_num = point_type_rec[16].pnum[0], bp_tag = point_type_rec[16].pnum[1];
    for (const node_def& n : nodes) {
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, n.bpidx), AOK);
        if (n.number != 0) {
            ASSERT_EQ(Db_putval(n.number, bp_num, BPINDEX, n.bpidx), AOK);
        }
        ASSERT_EQ(Db_puts("RK01", bp_tag, BPINDEX, n.bpidx), AOK);
        ASSERT_EQ(Db_putval(n.slot, octl_generic_file_idx, BPINDEX, n.bpidx), AOK);
    }
    // Makes sure that the number written above is what the address lookup returns as the node;
    // otherwise the filter would be tested on nodes without an address.
    bp_addr a{};
    Bp_from_bpidx(&a, 16, 1);
    ASSERT_EQ(a.node, 11);
    struct row {
        const char* name;
        void (*member)();
        uint16_t chosen, type_n_count;
        uint8_t* flag;
    };
    const row rows[] = {
        {"initialise", Init_init_node_list, octl_init_list, octl_init_type_n_count, &init_check_flag},
        {"upload", Init_upload_node_list, octl_upload_list, octl_upload_type_n_count, &upload_check_flag},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        page_num = 1;
        ASSERT_EQ(Db_putval(7, r.chosen, BPINDEX, 3), AOK);  // an old choice
        cur_dim.index[DIM_OCTL] = 4;
        *r.flag = 1;
        ask_upload = 1;
        // The list is opened from another screen.
        Show(r.chosen == octl_init_list ? SCN_INITIALIZE_NODES : SCN_UPLOAD_NODES);
        // With no previous screen the build counts as an arrival: it clears old choices and enters
        // the selected node. When the previous screen is the current one it is a redraw, which
        // must leave the choices alone.
        previous_screen = nullptr;
        r.member();
        EXPECT_EQ(flds_per_page, 13);
        EXPECT_EQ(*r.flag, 0);
        EXPECT_EQ(ask_upload, 0) << "the list offers no upload of the selected node's configuration";
        ASSERT_EQ(Db_getval(list_count), 2);
        EXPECT_EQ(Db_getval(list_mmi_bp, 1), 2);
        std::vector<int> listed = {int(Db_getval(list_mmi_bp, 2)), int(Db_getval(list_mmi_bp, 3))};
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<int>{1, 4}));
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(Db_getval(list_mmi_bp2, k), Db_getval(list_mmi_bp, k));
        // The high byte holds the number of listed nodes.
        EXPECT_EQ(Db_getval(r.type_n_count) >> 8, 2);
        // The selected node is pre-chosen at its place in the list; the old choice is gone.
        const int place = Db_getval(list_mmi_bp, 2) == 4 ? 1 : 2;
        EXPECT_EQ(Db_getval(r.chosen, BPINDEX, place), 4);
        EXPECT_EQ(Db_getval(r.chosen, BPINDEX, 3), 0);
        // A tick redraws the screen, which builds it again: the ticks stay.
        previous_screen = current_screen;
        // With two places, 3 - place is the other one; the value 1 is the node listed there.
        ASSERT_EQ(Db_putval(1, r.chosen, BPINDEX, 3 - place), AOK);
        r.member();
        EXPECT_EQ(Db_getval(r.chosen, BPINDEX, place), 4);
        EXPECT_EQ(Db_getval(r.chosen, BPINDEX, 3 - place), 1);
    }
    previous_screen = nullptr;
}

// A candidate must have the selected node's slot or none, must not be the selected node, and must
// occur among the stored choices. Node 1 is the selected one, node 3 has another slot and node 5
// is not stored, which leaves 2 and 4.
TEST_F(NodeListEntry, CopyListOffersNodesOfTheSameDescription)
{
    // Node 1 is selected (slot 1); node 2 has no slot, node 3 another slot, nodes 4 and 5 the
    // same slot. The copy screen compares with the stored node choices, which hold 1 to 4.
    struct node_def {
        int bpidx, slot;
    };
    const node_def nodes[] = {{1, 1}, {2, 0}, {3, 2}, {4, 1}, {5, 1}};
    const uint16_t bp_num = point_type_rec[16].pnum[0], bp_tag = point_type_rec[16].pnum[1];
    for (const node_def& n : nodes) {
        ASSERT_EQ(Db_putval(10 + n.bpidx, bp_num, BPINDEX, n.bpidx), AOK);
        ASSERT_EQ(Db_puts("RK01", bp_tag, BPINDEX, n.bpidx), AOK);
        ASSERT_EQ(Db_putval(n.slot, octl_generic_file_idx, BPINDEX, n.bpidx), AOK);
    }
    for (int row = 1; row <= 4; ++row) ASSERT_EQ(Db_putval(row, octl_init_list, BPINDEX, 10 + row), AOK);
    cur_dim.index[DIM_OCTL] = 1;
    struct row {
        const char* name;
        // Names the parameter whose stored values the candidates are looked up in. With 0 or
        // 0xFFFF nothing can be found, so the list is empty and total_pages is 0.
        int32_t compared;  // the PNUM in cell 0
        std::vector<int> listed;
    };
    const row rows[] = {
        {"same slot or none, stored, not the selected node", int32_t(octl_init_list), {2, 4}},
        {"a cell naming no parameter keeps no node", 0, {}},
        {"an undefined number keeps no node", 0xFFFF, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        page_num = 1;
        ASSERT_EQ(Db_putval(1, list_enable, 7), AOK);
        mmi_cells[0] = r.compared;
        Show(SCN_COPY_NODES);
        // The redraw is tried first, while the tick is still set; the build after it, without a
        // previous screen, is the one that clears it.
        previous_screen = current_screen;
        Init_copy_node_list();
        EXPECT_EQ(Db_getval(list_enable, 7), 1) << "a redraw of the list keeps its ticks";
        previous_screen = nullptr;
        Init_copy_node_list();
        EXPECT_EQ(Db_getval(list_enable, 7), 0) << "opening the first page clears the ticks";
        EXPECT_EQ(flds_per_page, 13);
        EXPECT_EQ(cur_dim.index[DIM_SECT], 1);
        const int count = Db_getval(list_mmi_bp, 1);
        std::vector<int> listed;
        for (int k = 1; k <= count; ++k) listed.push_back(Db_getval(list_mmi_bp, k + 1));
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, r.listed);
        EXPECT_EQ(Db_getval(list_count), count);
        for (int k = 1; k <= count + 1; ++k) EXPECT_EQ(Db_getval(list_mmi_bp2, k), Db_getval(list_mmi_bp, k));
        EXPECT_EQ(total_pages, count > 0 ? 1 : 0);
    }
    mmi_cells[0] = 0;
}

// Address 255 marks an empty place. On the first entry the configured addresses are packed to the
// front of cfg_snmps, so 5, 255, 9, 255, 31 becomes 5, 9, 31 and the next place is 255. The page
// count comes from the scan total instead: 17 nodes at 15 to a page give 2 pages.
TEST_F(NodeListEntry, RescanSelectionIsTakenOnceOnArrival)
{
    const int32_t configured[] = {5, 255, 9, 255, 31};
    for (int k = 1; k <= 120; ++k)
        ASSERT_EQ(Db_putval(k <= 5 ? configured[k - 1] : 255, smgt_cfged_node_addr, k), AOK);
    ASSERT_EQ(Db_putval(17, smgt_rscn_tot_nodes, 1), AOK);
    first_entry_into_page = 1;
    Init_rscn_SNMP_node_list();
    EXPECT_EQ(flds_per_page, 15);
    EXPECT_EQ(Db_getval(list_count), 17);
    EXPECT_EQ(Db_getval(list_mmi_bp, 1), 17);
    EXPECT_EQ(total_pages, 2);
    EXPECT_EQ((std::vector<int>(cfg_snmps, cfg_snmps + 4)), (std::vector<int>{5, 9, 31, 255}));
    EXPECT_EQ(cfg_snmps[119], 255);
    // A redraw of the page keeps the user's edit.
    cfg_snmps[3] = 40;
    // With the flag at 0 the selection is not copied again; a second copy would put 255 back in
    // place of the 40.
    first_entry_into_page = 0;
    Init_rscn_SNMP_node_list();
    EXPECT_EQ(cfg_snmps[3], 40);
    std::fill(std::begin(cfg_snmps), std::end(cfg_snmps), uint8_t(0));
}

// Rescan_doit clears send_rescan_msg in these cases whether or not it asks. The question opens
// when the flag was set and the previous screen is group 8, number 509; a changed selection seen
// after another screen is dropped without a dialog.
TEST_F(NodeListEntry, RescanPromptOnlyAfterAChangedSelection)
{
    screen_rec rescan_list{};
    rescan_list.group = 8;
    rescan_list.number = 509;
    screen_rec other{};
    other.group = 7;
    other.number = 114;
    const screen_rec* saved = previous_screen;
    struct row {
        const char* name;
        uint8_t changed;
        const screen_rec* from;
    };
    const row rows[] = {{"unchanged", 0, &rescan_list}, {"changed, from elsewhere", 1, &other}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        send_rescan_msg = r.changed;
        previous_screen = r.from;
        Rescan_doit();
        EXPECT_EQ(send_rescan_msg, 0);
        EXPECT_EQ(dialog_screen, nullptr);
    }
    // Back from the scan result with a changed selection: the rescan question opens, once.
    send_rescan_msg = 1;
    previous_screen = &rescan_list;
    Rescan_doit();
    EXPECT_EQ(send_rescan_msg, 0);
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(dialog_screen, nullptr);
    EXPECT_EQ(dialog_screen->group, 99);
    EXPECT_EQ(dialog_screen->number, 206);
    EXPECT_EQ(dialog_offset, 0);
    Close_dialog();
    // previous_screen points at a local record of this test, so it has to be put back before that
    // record goes out of scope.
    previous_screen = saved;
}

}  // namespace

}  // namespace entry_nodes_test_file
