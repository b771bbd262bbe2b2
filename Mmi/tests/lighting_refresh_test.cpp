// A lighting zone whose timed period ends redraws the screens that show the zones' states: the
// zone outputs, the zone status, the zone override and the zone list; no other screen.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/history.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"
#include "kernel/ui_effects.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lighting_refresh_test_file {

namespace {

class LightingRefresh : public ui_test::Ui_task_fixture {};

TEST_F(LightingRefresh, EndOfATimedPeriodRedrawsTheScreensOfTheZoneStates)
{
    struct Case {
        uint16_t screen;
        bool redrawn;
    } cases[] = {
        {SCN_LIGHTING_ZONE_OUTPUTS, true}, {SCN_LIGHT_ZONE_STATUS, true}, {SCN_LIGHT_ZONE_OVERRIDE, true},
        {SCN_LITE_ZONE_LIST, true},        {SCN_LIGHT_ZONE_DETAIL, false}, {SCN_LITE_MENU, false},
    };
    ASSERT_EQ(Db_putval(1, lite_num_of_zones), AOK);
    for (const Case& c : cases) {
        Go_to_screen(c.screen);
        Refresh_screen();
        ASSERT_EQ(current_screen_id, c.screen);
        ASSERT_EQ(Db_putval(5000, lite_timed_on_stop, 1), AOK);
        refresh_mode = REFRESH_NONE;
        ASSERT_EQ(Db_putval(0, lite_timed_on_stop, 1), AOK);
        EXPECT_EQ(refresh_mode, c.redrawn ? REFRESH_CLEAR : REFRESH_NONE) << c.screen;
    }
}

}  // namespace

}  // namespace lighting_refresh_test_file
