// Lines of the screens, each driven through its own editor in a site where a node's board
// point, its list row and its entry differ: the line shows the element its put writes.
#include "Mmi/tests/screen_sweep.h"

#include <string>

#include "Database/engine_types.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/system.h"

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
    // Shows the screen as the supervisor with the cursor on field i.
    bool Open_at(uint16_t screen, int i)
    {
        for (int d = 1; d < DIM_TABLE_SIZE; ++d) cur_dim.index[d] = 2;
        if (!Show({screen, 0}, 0)) return false;
        Set_cursor_field(uint8_t(i));
        Raise_refresh_mode(REFRESH_ALL);
        Refresh_screen();
        return true;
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

}  // namespace
