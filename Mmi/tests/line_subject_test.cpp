// Lines of the screens, each driven through its own editor in a site where a node's board
// point, its list row and its entry differ: the line shows the element its put writes.
#include "Mmi/tests/screen_sweep.h"

#include "Mmi/tests/access_table.h"

#include <string>

#include "Database/engine_types.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/system.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace line_subject_test_file {

namespace {

using screen_sweep::place;

class LineSubject : public screen_sweep::Screen_sweep {
protected:
    // The text of field i on the LCD.
    static std::string Field(int i)
    {
        const screen_field& f = v_fld[i];
        const std::string row = Row(f.row);
        return f.column < row.size() ? row.substr(f.column, f.width) : "";
    }
    // Shows the screen at a login level (the supervisor unless told) with the second entry
    // of every list selected and the cursor on field i.
    bool Open_at(uint16_t screen, int i, int level = 0)
    {
        for (int d = 1; d < DIM_TABLE_SIZE; ++d) cur_dim.index[d] = 2;
        if (!Show({screen, 0}, level)) return false;
        Set_cursor_field(uint8_t(i));
        Raise_refresh_mode(REFRESH_ALL);
        Refresh_screen();
        return true;
    }
    // The field that starts at row r, column c, or -1.
    static int Field_at(int r, int c)
    {
        for (int i = 0; i < int(screen_copy.field_count); ++i)
            if (v_fld[i].row == r && v_fld[i].column == c) return i;
        return -1;
    }
};

// The panel list comes sorted by address: an address typed on a row is written to the panel
// of that row, and after the screen is drawn again the same panel's row shows it, wherever the
// sort has moved it.
TEST_F(LineSubject, PanelAddressLineShowsTheAddressTypedForItsPanel)
{
    // Points of other kinds ahead of the panels, and two unaddressed panels, whose rows the
    // sort puts in the order of their names.
    const std::pair<uint16_t, int> counts[] = {
        {miso_num_of_si, 3}, {miso_num_of_oi, 2}, {lite_num_of_zones, 3}, {lite_num_of_panels, 2},
    };
    for (const auto& [pnum, n] : counts) Db_putval(n, pnum);
    ASSERT_EQ(Run("advance 2\n"), 0);
    struct typed {
        int row, address;
    };
    for (const typed t : {typed{2, 2}, typed{1, 7}, typed{2, 12}}) {
        const int field = 50 + t.row;  // the address of panel row t.row
        ASSERT_TRUE(Open_at(SCN_03_0309, field));
        const int32_t panel = Db_getval(list_mmi_bp, t.row + 1);
        ASSERT_GT(panel, 0);
        ASSERT_EQ(Run("text " + std::to_string(t.address) + "\nkey Enter\n"), 0);
        Refresh_screen();
        EXPECT_EQ(Db_getval(dbsy_octl_lp_bdpt_num, BPINDEX, int(panel)), t.address);
        for (int pass = 0; pass < 2; ++pass) {
            int row = 0;
            for (int k = 1; k <= Db_getval(list_mmi_bp, 1); ++k)
                if (Db_getval(list_mmi_bp, k + 1) == panel) row = k;
            ASSERT_GT(row, 0) << "row " << t.row;
            char due[8];
            std::snprintf(due, sizeof due, "%3d", t.address);
            EXPECT_EQ(Field(50 + row), due) << "row " << t.row << (pass ? ", opened again" : "");
            ASSERT_TRUE(Open_at(SCN_03_0309, field));
        }
    }
}

// "Filter Cleared Today" on Unit Stages is a command: Enter on it, with nothing typed, marks
// the filter of the selected air handler cleared today (month, day, year as MMDDYY), shown on
// the line above; a login that may not change the screen is refused and nothing is written.
TEST_F(LineSubject, FilterClearedTodayMarksTheSelectedUnitsFilterOnEnter)
{
    Db_putval(2, hvac_num_of_ahu);
    ASSERT_EQ(Run("advance 2\n"), 0);
    Db_putval(111111, rtc_filter_cleared, 1);
    Db_putval(111111, rtc_filter_cleared, 2);
    const int32_t today = Db_getval(syst_current_month) * 10000 + Db_getval(syst_current_day) * 100 +
                          Db_getval(syst_current_year) % 100;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d/%02d/%02d", Db_getval(syst_current_month), Db_getval(syst_current_day),
                  Db_getval(syst_current_year) % 100);
    ASSERT_TRUE(Open_at(SCN_01_0192, 0, access_table::LOGGED_OUT));
    const int command = Field_at(17, 2);
    ASSERT_GE(command, 0);
    EXPECT_EQ(Row(17).find_first_not_of(' ', 24), std::string::npos) << "the command shows no value: " << Row(17);
    struct attempt {
        int level;
        int32_t stored;  // filter 2's date after Enter
    };
    for (const attempt a : {attempt{access_table::LOGGED_OUT, 111111}, attempt{4, 111111}, attempt{2, today}}) {
        Db_putval(111111, rtc_filter_cleared, 2);
        ASSERT_TRUE(Open_at(SCN_01_0192, command, a.level));
        ASSERT_EQ(Run("key Enter\n"), 0);
        Refresh_screen();
        EXPECT_EQ(Db_getval(rtc_filter_cleared, 2), a.stored) << "level " << a.level;
        EXPECT_EQ(Db_getval(rtc_filter_cleared, 1), 111111) << "the other unit keeps its date";
        if (a.stored == today) {
            EXPECT_NE(Row(16).find(shown), std::string::npos) << Row(16);
        }
    }
}

}  // namespace

}  // namespace line_subject_test_file
