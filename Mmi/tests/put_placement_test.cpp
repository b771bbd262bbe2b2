// Lines that choose a board point from a list and the view lines of the device detail grids:
// which points the list offers (chosen by the line's index parameter, or for a user point by
// the type of the line's own user point), and which view a view line asks for.
#include <gtest/gtest.h>

#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/grid.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace put_placement_test_file {

namespace {

class PointChoiceLines : public cond_test::Conditions_fixture {
protected:
    screen_field line = screen_field_default;
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Set_global_v_fld(&line);
        edit_copy = {};
        flds_per_page = 0;
    }
    void TearDown() override
    {
        // The view lines redraw the screen: leave no redraw or view behind for other tests.
        refresh_mode = 0;
        view_qr7_rw = 0;
        update_qr7_now = 0;
        Set_global_v_fld(nullptr);
        Conditions_fixture::TearDown();
    }
    // Board-point slot `slot` of `type`, without an address, tagged `tag`.
    static void Point(int type, int slot, const char* tag)
    {
        ASSERT_EQ(Db_putval(0, point_type_rec[type].pnum[0], BPINDEX, slot), AOK);
        ASSERT_EQ(Db_puts(tag, point_type_rec[type].pnum[1], BPINDEX, slot), AOK);
    }
    static std::vector<int32_t> Offered()
    {
        Bp_list_callback(-2);
        return std::vector<int32_t>(dynlist_items, dynlist_items + dynlist_count);
    }
};

TEST_F(PointChoiceLines, TheIndexParameterChoosesTheList)
{
    Point(0, 1, "RK00 Alarm");
    Point(0, 2, "MS01 Susp");
    Point(2, 1, "RK01 Suct");
    // The override-input line shows the input's name (p) and stores into b: only inputs
    // tagged "MS" are offered, after "Not configured".
    line.pnum = digi_name;
    line.b = rfct_alarm_override_oi_bpidx;
    EXPECT_EQ(Offered(), (std::vector<int32_t>{0, 2}));
    // A line without b keeps choosing by its own parameter (all sensors otherwise).
    line.b = 0;
    EXPECT_EQ(Offered(), (std::vector<int32_t>{0, 1}));
}

TEST_F(PointChoiceLines, AUserPointLineOffersThePointsOfItsOwnType)
{
    Point(0, 1, "RK00 Alarm");
    Point(2, 1, "RK01 Suct");
    Point(2, 2, "RK01 Disch");
    ASSERT_EQ(Db_putval(1, mis_ucs_point_type, 1), AOK);  // on/off input
    ASSERT_EQ(Db_putval(3, mis_ucs_point_type, 2), AOK);  // sensor input
    ASSERT_EQ(Db_putval(5, mis_ucs_point_type, 3), AOK);  // a dew point
    cur_dim.index[DIM_MISUC] = 1;  // the selection does not matter on a list line
    line.b = 9999;
    struct user_case {
        uint16_t o;
        std::vector<int32_t> offered;
    } cases[] = {{1, {0, 1}}, {2, {0, 2, 1}}, {3, {0, 1, 2}}, {4, {0}}};  // sensors by tag
    for (const user_case& c : cases) {
        line.o = c.o;
        EXPECT_EQ(Offered(), c.offered) << "user point " << c.o;
    }
}

TEST_F(PointChoiceLines, ChosenPointIsStoredForTheLinesUserPoint)
{
    line.b = 9999;
    line.o = 3;
    Reset_line_value();
    line_value.value = 7;  // the list's value: a board-point index
    Save_user_index();
    EXPECT_EQ(Db_getval(mis_ucs_bp_index, 3), 7);
    EXPECT_EQ(Db_getval(mis_ucs_bp_index, 1), 0);
}

TEST_F(PointChoiceLines, ViewLinesAskForTheViewOfTheirItem)
{
    Reset_line_value();
    line_value.value = 1;  // an entered value does not choose the view
    line.o = 0;
    view_qr7_rw = 1;
    Settings_or_measures();
    EXPECT_EQ(view_qr7_rw, 0);
    EXPECT_EQ(update_qr7_now, 1);
    line.o = 1;
    line_value.value = 0;
    Settings_or_measures();
    EXPECT_EQ(view_qr7_rw, 1);
}

}  // namespace

}  // namespace put_placement_test_file
