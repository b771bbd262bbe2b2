// The manager override page walked by keys: the settings of the selected override (its name
// row, type, timed flag, duration, interruptible flag and zone and unit scope) show only while
// that override exists.
#include <gtest/gtest.h>

#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/history.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace override_page_test_file {

namespace {

class OverridePage : public ui_test::Ui_task_fixture {
protected:
    // The page as shown: every row of the LCD, one after the other.
    std::string Shown(int overrides, int selected)
    {
        EXPECT_EQ(Db_putval(overrides, movr_number_of_overrides), AOK);
        for (int o = 1; o <= overrides; ++o) {
            EXPECT_EQ(Db_putval(1, movr_timed_override_enable, o), AOK);
            EXPECT_EQ(Db_putval(2, movr_type, o), AOK);  // zones and units
        }
        cur_dim.index[DIM_MOVR] = uint32_t(selected);
        EXPECT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
        Go_to_screen(SCN_MGR_OVR_MENU);
        refresh_mode = REFRESH_REBUILD;
        Refresh_screen();
        std::string all;
        for (int r = 0; r < 24; ++r) all += Row(r) + "\n";
        return all;
    }
};

TEST_F(OverridePage, SettingsShowOnlyForAnOverrideThatExists)
{
    const char* settings[] = {"Type", "Timed Override", "Duration", "Interruptible", "All Zones", "All Units"};
    const std::string none = Shown(0, 1);
    for (const char* s : settings) EXPECT_EQ(none.find(s), std::string::npos) << s << "\n" << none;
    // The count is the only line the cursor reaches.
    EXPECT_NE(Run("key Down\nkey Down\n"), -1);

    const std::string two = Shown(2, 2);
    for (const char* s : settings) EXPECT_NE(two.find(s), std::string::npos) << s << "\n" << two;
    // The cursor walks down to the last setting of the selected override.
    EXPECT_EQ(Run("select row 16 28\n"), 0);

    // The selection left past the count (overrides taken away): nothing of it shows.
    const std::string gone = Shown(1, 2);
    for (const char* s : settings) EXPECT_EQ(gone.find(s), std::string::npos) << s << "\n" << gone;
}

}  // namespace

}  // namespace override_page_test_file
