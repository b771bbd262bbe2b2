// The tick lists of Initialize Nodes, Upload Nodes and Copy Nodes driven by keys: a tick stays
// through the redraw it asks for, the "All" line ticks every listed node, and each row's tick
// holds the node listed on that row. The site's rows are not their nodes' board points: node 1
// has no description and is not listed, so row 1 is node 3 and row 2 node 2 (addresses 13, 12).
#include <gtest/gtest.h>

#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/catalogue/catalogue.h"
#include "Database/pnum.h"
#include "Mmi/screen_lists.h"
#include "hooks/hook_support.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace node_tick_lists_test_file {

namespace {

class NodeTickLists : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        // Three generic devices of air handlers 1 to 3 take board points 1 to 3.
        struct node_def {
            int bpidx, number, slot;
        };
        // Node 3 has the lower address, so it is listed first.
        const node_def nodes[] = {{1, 11, 0}, {2, 13, 1}, {3, 12, 1}};
        for (const node_def& n : nodes) {
            ASSERT_EQ(Db_putval(BP_ALLOCATE, hvgn_addr, n.bpidx), AOK);
            ASSERT_EQ(Db_getval(hvgn_addr, n.bpidx), n.bpidx);
            ASSERT_EQ(Db_putval(n.number, dbsy_octl_gn_bdpt_num, BPINDEX, n.bpidx), AOK);
            // The description slot as a stored image holds it (the write would load the file).
            ASSERT_TRUE(Store_direct(octl_generic_file_idx, n.slot, n.bpidx));
        }
        Db_putval(0, syst_auth_level, int(this_uconn));
    }

    // The tick column of list row k (1-based) and of the "All" line.
    static char Tick(int k) { return Row(3 + k)[2]; }
    static int Node_of_row(int k) { return int(Db_getval(list_mmi_bp, k + 1)); }
};

TEST_F(NodeTickLists, ATickStaysAndHoldsTheNodeOfItsRow)
{
    const struct {
        const char* screen;
        uint16_t list;
    } lists[] = {{"INITIALIZE_NODES", octl_init_list}, {"UPLOAD_NODES", octl_upload_list}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        ASSERT_EQ(Run(std::string("show ") + l.screen + "\nadvance 1\n"), 0);
        ASSERT_EQ(Db_getval(list_count), 2);
        const int first = Node_of_row(1), second = Node_of_row(2);
        ASSERT_NE(first, 1) << "row 1 is not its node's board point";
        ASSERT_EQ(first + second, 5);
        // Tick the second row.
        ASSERT_EQ(Run("select row 5 2\nkey Enter\nadvance 1\n"), 0);
        EXPECT_EQ(Tick(2), 'X') << Row(5);
        EXPECT_EQ(Tick(1), ' ') << Row(4);
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 2), second) << "row 2 holds its node";
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 1), 0);
        // "All" ticks both rows, and again unticks them.
        ASSERT_EQ(Run("select row 3 2\nkey Enter\nadvance 1\n"), 0);
        EXPECT_EQ(Tick(0), 'X') << Row(3);
        EXPECT_EQ(Tick(1), 'X') << Row(4);
        EXPECT_EQ(Tick(2), 'X') << Row(5);
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 1), first);
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 2), second);
        ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
        EXPECT_EQ(Tick(0), ' ') << Row(3);
        EXPECT_EQ(Tick(1), ' ') << Row(4);
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 1), 0);
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 2), 0);
        // Ticks made on the screen, then the screen left and opened again: a fresh list.
        ASSERT_EQ(Run("select row 4 2\nkey Enter\nadvance 1\nkey Esc\nadvance 1\n"), 0);
        ASSERT_EQ(Run(std::string("show ") + l.screen + "\nadvance 1\n"), 0);
        EXPECT_EQ(Db_getval(l.list, BPINDEX, 1), 0);
        EXPECT_EQ(Tick(1), ' ') << Row(4);
    }
}

TEST_F(NodeTickLists, CopyTicksStayThroughTheirRedraw)
{
    // The copy list offers the nodes of the selected node's description whose number the
    // compared parameter holds: node 2 selected, the initialise list holding node 3.
    cur_dim.index[DIM_OCTL] = 2;
    ASSERT_EQ(Db_putval(3, octl_init_list, BPINDEX, 1), AOK);
    mmi_cells[0] = octl_init_list;
    ASSERT_EQ(Run("show COPY_NODES\nadvance 1\n"), 0);
    ASSERT_EQ(Db_getval(list_count), 1);
    ASSERT_EQ(Node_of_row(1), 3);
    ASSERT_EQ(Run("select row 4 2\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Tick(1), 'X') << Row(4);
    EXPECT_EQ(Db_getval(list_enable, 2), 1);
    mmi_cells[0] = 0;
}

}  // namespace

}  // namespace node_tick_lists_test_file
