// The schedule lists' page size and page count, and the list of nodes of unknown board type.
#include <gtest/gtest.h>

#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/least/page_count.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"

namespace {

using cond_test::Conditions_fixture;

class NodeListEntry : public Conditions_fixture {
protected:
    void TearDown() override
    {
        total_pages = 0;
        Conditions_fixture::TearDown();
    }
};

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
    ASSERT_EQ(Db_putval(250, ndb_no_nodes), AOK);
    Init_unknown_node_id();
    ASSERT_EQ(Db_getval(list_count), 1);
    EXPECT_EQ(Db_getval(list_arg1, 1), 119);
}

}  // namespace
