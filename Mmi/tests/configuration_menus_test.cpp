// Configuration Menus: one line per configuration menu of the site; the cursor starts on the
// line of the menu a main-menu line sent the user to when its part had nothing configured, and
// only the first time after that.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace configuration_menus_test_file {

namespace {

class ConfigurationMenus : public ui_test::Ui_task_fixture {
protected:
    // Shows the menu anew and hands back the row of the cursor line.
    int Start_row()
    {
        Go_to_screen(SCN_09_0002);
        refresh_mode = REFRESH_REBUILD;
        Refresh_screen();
        return v_fld[current_location].row;
    }
};

TEST_F(ConfigurationMenus, CursorStartsOnThePendingMenuOnce)
{
    const struct {
        uint16_t pending;
        int row;  // rows 4 to 8: racks, HVAC, lighting, misc points, alarms
    } cases[] = {
        {SCN_RACK_CNFG_SCRN, 4},         {SCN_HVAC_CONFIG_SUMMARY, 5},
        {SCN_LITE_CNFG_MENU, 6},         {SCN_MISC_PTS_CFG_MAIN_MENU, 7},
        {SCN_ALARM_CONFIG_MENU, 8},      {SCN_REFRIGERATION_MENU, 4},  // no line: the first
        {0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pending);
        pending_snum = c.pending;
        EXPECT_EQ(Start_row(), c.row);
        EXPECT_EQ(pending_snum, 0);
        EXPECT_EQ(Start_row(), 4) << "the next visit starts on the first line";
    }
}

// With no lighting zone the main menu's lighting line leads to the lighting configuration and
// remembers it; the menus then start on the lighting line.
TEST_F(ConfigurationMenus, MainMenuWithoutLightingLeavesTheLightingLinePending)
{
    ASSERT_EQ(Db_putval(0, lite_num_of_zones), AOK);
    pending_snum = 0;
    screen_field line = screen_field_default;
    Set_global_v_fld(&line);
    Check_4_no_lighting();
    Set_global_v_fld(nullptr);
    EXPECT_EQ(line.link, SCN_LITE_CNFG_MENU);
    EXPECT_EQ(pending_snum, SCN_LITE_CNFG_MENU);
    EXPECT_EQ(Start_row(), 6);
}

}  // namespace

}  // namespace configuration_menus_test_file
