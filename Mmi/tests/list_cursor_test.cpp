// The cursor of a point list stays on its point across a rebuild of the list: the point under
// the cursor is remembered per page when the screen is pushed on the history, and the rebuild
// brings the cursor back to wherever that point now is (another line, another page, or the first
// line of the first page when it is gone). Also the evaporator sections a generic device gives
// its circuit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/history.h"
#include "Mmi/moi.h"
#include "Mmi/painter.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "kernel/ui_effects.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace list_cursor_test_file {

namespace {

constexpr int PER_PAGE = 4;

class ListCursor : public ui_test::Ui_task_fixture {
protected:
    // A list screen of four point lines (item offsets 1 to 4 on rows 4 to 7) that continues on
    // itself, showing page `page` of its list, cursor on the line of item offset `item`.
    void List_screen(int page, int item)
    {
        std::vector<screen_field> fields;
        for (int o = 1; o <= PER_PAGE; ++o) {
            screen_field f = ui_test::Param_field(uint8_t(3 + o), FT_ST, 0, 8);
            f.o = uint16_t(o);
            f.e = 1;
            f.vif = Name_to_moi("VIF_yes_func");
            fields.push_back(f);
        }
        rec.next_page = TEST_SCREEN;
        Open(fields);
        rec.next_page = TEST_SCREEN;
        screen_copy.next_page = TEST_SCREEN;
        page_num = page;
        page_offset = 0;
        flds_per_page = PER_PAGE;
        refresh_mode = REFRESH_NONE;   // no rebuild pending: a redraw of the list
        current_location = uint8_t(item - 1);
        pending_location = item - 1;
    }
    // The list: board-point indexes in order.
    static void List(const std::vector<int>& points)
    {
        std::vector<uint8_t> list{uint8_t(points.size())};
        for (int p : points) list.push_back(uint8_t(p));
        Store_point_list(list.data());
    }
    void TearDown() override
    {
        history_push_callback = nullptr;
        flds_per_page = 0;
        page_num = 1;
        Ui_task_fixture::TearDown();
    }
};

TEST_F(ListCursor, PushRemembersThePointUnderTheCursorOfThePage)
{
    List({10, 11, 12, 13, 14, 15});
    List_screen(1, 3);
    Restore_list_cursor();   // nothing remembered yet: the cursor stays, the push is watched
    EXPECT_EQ(current_location, 2);
    ASSERT_EQ(History_push(1), 0);
    EXPECT_EQ(Db_getval(list_bpindex, 1), 12);
    EXPECT_EQ(history_push_callback, nullptr) << "one push, one remembered point";
}

TEST_F(ListCursor, RebuildBringsTheCursorBackToItsPoint)
{
    struct {
        const char* what;
        std::vector<int> rebuilt;
        int page, field;
    } const cases[] = {
        {"a point came before it: same page, one line down", {11, 10, 13, 12, 14}, 1, 4},
        {"it moved to the second page", {1, 2, 3, 4, 5, 12, 13}, 2, 2},
        {"it is gone: first line of the first page", {10, 11, 13}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        List({10, 11, 12, 13, 14, 15});
        List_screen(1, 3);
        Remember_list_cursor();  // the cursor on point 12 leaves the page forward
        List(c.rebuilt);
        Restore_list_cursor();
        EXPECT_EQ(page_num, c.page);
        EXPECT_EQ(pending_location, c.field - 1);
        if (c.page == 1) {
            EXPECT_EQ(Db_getval(list_bpindex, 1), 0) << "the remembered point is used once";
        }
    }
}

TEST_F(ListCursor, CursorAlreadyOnItsPointStaysAndRegistersThePush)
{
    List({10, 11, 12, 13});
    List_screen(1, 3);
    Remember_list_cursor();  // the cursor on point 12 leaves the page forward
    Restore_list_cursor();
    EXPECT_EQ(page_num, 1);
    EXPECT_EQ(current_location, 2);
    EXPECT_EQ(history_push_callback, &Remember_list_cursor);
}

// A point that another line wrote into the page's element (the miscellaneous alarm line of
// a second page chooses its point there) is no remembered cursor: the first page, rebuilt as the
// user pages back to it, stays where it is, and the point stays for the alarm list.
TEST_F(ListCursor, APointWrittenByAnotherLineMovesNothing)
{
    List({10, 11, 12, 13, 14, 15, 16, 17});
    List_screen(1, 3);
    Remember_list_cursor();
    Db_putval(16, list_bpindex, 1);
    Restore_list_cursor();
    EXPECT_EQ(page_num, 1);
    EXPECT_EQ(current_location, 2);
    EXPECT_EQ(Db_getval(list_bpindex, 1), 16);
}

// A full rebuild already pending (a fresh entry or a page change) starts at the screen's start
// line: the remembered point is used up but moves nothing. A plain redraw of the list restores.
TEST_F(ListCursor, PendingFullRebuildLeavesTheCursorAlone)
{
    struct {
        uint8_t level;
        int page, field;
    } const cases[] = {
        {REFRESH_REBUILD, 1, 3},
        {REFRESH_CLEAR, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.level));
        List({10, 11, 12, 13, 14, 15});
        List_screen(1, 3);
        Remember_list_cursor();  // the cursor on point 12 leaves the page forward
        List({1, 2, 3, 4, 5, 12, 13});
        refresh_mode = c.level;
        Restore_list_cursor();
        EXPECT_EQ(page_num, c.page);
        EXPECT_EQ(pending_location, c.field - 1);
        if (c.page == 1) {
            EXPECT_EQ(Db_getval(list_bpindex, 1), 0) << "the remembered point is used up";
            EXPECT_EQ(history_push_callback, &Remember_list_cursor);
        }
        refresh_mode = REFRESH_NONE;
    }
}

// The evaporator sections of a generic device's circuit: by the description's category words
// (bit 1 of the category: a pack device, no sections; bit 0 of the subcategory: several
// sections, as many as the device reports in its section-count value, at least 1), else the
// configured cases of the circuit.
TEST_F(ListCursor, GenericCircuitSectionsFollowTheDescription)
{
    constexpr int SG = 1, CT = 1, COUNT_ENTRY = 7;
    for (uint16_t p : {rfgn_addr, rfgn_num_of_gn_in_circ, octl_generic_file_idx, octl_generic_category,
                       octl_generic_value})
        db_change_hook_override[Db_pidx(p)] = [](param_change_ctx*) { return 0; };
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, SG, CT, 1), AOK);
    const int node = Db_getval(rfgn_addr, SG, CT, 1);
    ASSERT_GT(node, 0);
    ASSERT_EQ(Db_putval(3, rfgn_num_of_gn_in_circ, SG, CT), AOK);
    Clear_device_slots();
    device_slot& s = *Device_slot(1);
    s.loaded = 1;
    s.family.evap.num_of_cases_idx = COUNT_ENTRY;
    struct {
        const char* what;
        int slot, category, subcategory, reported;
        int32_t sections;
        uint8_t multi;
    } const cases[] = {
        {"no description", 0, 0, 0, 0, 0, 0},
        {"a plain case controller: the circuit's cases", 1, 1, 0, 4, 3, 0},
        {"a pack device", 1, 2, 0, 4, 0, 0},
        {"a multi-evaporator device reporting 4 sections", 1, 1, 1, 4, 4, 1},
        {"a multi-evaporator device reporting none", 1, 1, 1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Db_putval(c.slot, octl_generic_file_idx, BPINDEX, node), AOK);
        ASSERT_EQ(Db_putval(c.category, octl_generic_category, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.subcategory, octl_generic_category, 1, 2), AOK);
        ASSERT_EQ(Db_putval(c.reported, octl_generic_value, node, COUNT_ENTRY), AOK);
        uint8_t multi = 9;
        EXPECT_EQ(Circuit_evaporator_count(SG - 1, CT - 1, &multi), c.sections);
        EXPECT_EQ(multi, c.multi);
    }
    Clear_device_slots();
    std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
}

}  // namespace

}  // namespace list_cursor_test_file
