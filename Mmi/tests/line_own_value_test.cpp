// Editable lines of the HVAC screens, typed through their own line in a site of unequal
// indexes (the second of two air handlers selected, its points above its entries): the line
// shows the value it stored, and shows it again when the screen is opened anew.
#include "Mmi/tests/screen_sweep.h"

#include <string>

#include "Database/engine_types.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"

namespace {

class LineOwnValue : public screen_sweep::Screen_sweep {
protected:
    void SetUp() override
    {
        Screen_sweep::SetUp();
        const std::pair<uint16_t, int> counts[] = {
            {miso_num_of_si, 3}, {refr_num_of_racks, 2}, {hvac_num_of_ahu, 2}, {lite_num_of_zones, 3},
        };
        for (const auto& [pnum, n] : counts) Db_putval(n, pnum);
        ASSERT_EQ(Run("advance 2\n"), 0);
    }
    // Shows screen s as the supervisor with the second entry of every list selected, cursor on
    // field i; false when the screen does not show or the line does not apply.
    bool Show_line(uint16_t s, int i)
    {
        for (int d = 1; d < DIM_TABLE_SIZE; ++d) cur_dim.index[d] = 2;
        if (!Show({s, 0}, 0)) return false;
        Set_cursor_field(uint8_t(i));
        Raise_refresh_mode(REFRESH_ALL);
        Refresh_screen();
        return Applies(i);
    }
    static std::string Field(int i)
    {
        const screen_field& f = v_fld[i];
        const std::string row = Row(f.row);
        return f.column >= row.size() ? "" : row.substr(f.column, f.width);
    }
};

// Cooling Settings: the "Scheduled" line of the damper's night mode stays on the screen for
// every value it takes while night mode is in use, so that it can be set back.
TEST_F(LineOwnValue, NightModeScheduledLineShowsEveryValueItTakes)
{
    Db_putval(1, hvdm_damper_enabled, 2);
    Db_putval(2, hvdm_cntl_mthd, 2);  // the damper runs without a schedule
    Db_putval(1, rtc_dmpr_use_night_mode, 2);
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"text 1\nkey Enter\n", "         1"},
        {"text 0\nkey Enter\n", "         0"},
        {"text 1\nkey Enter\n", "         1"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Show_line(SCN_02_0132, 3)) << c.keys;
        ASSERT_EQ(Run(c.keys), 0);
        Refresh_screen();
        EXPECT_EQ(Db_getval(rtc_dmpr_night_mode_sched, 2), c.shown[9] - '0');
        EXPECT_EQ(Db_getval(rtc_dmpr_night_mode_sched, 1), 0) << "the first air handler keeps its own";
        EXPECT_EQ(Field(3), c.shown);
        ASSERT_TRUE(Show_line(SCN_02_0132, 3)) << "opened again after " << c.keys;
        EXPECT_EQ(Field(3), c.shown);
    }
    // Without night mode the line has nothing to set.
    Db_putval(0, rtc_dmpr_use_night_mode, 2);
    EXPECT_FALSE(Show_line(SCN_02_0132, 3));
}

}  // namespace
