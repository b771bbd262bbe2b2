// Rules that name a screen by its group and number or its id find that screen: a supervisor's
// "EMail Recipients" line on the Alarms menu opens 08-0600, a defrost unit that also controls
// refrigeration takes a second line on the evaporator list 01-0201 only, and the start-screen
// setting shows the screens 5833, 5964, 6093, 5639, 6028 ("Alarm Log") and 6237.
#include <gtest/gtest.h>

#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/history.h"
#include "Mmi/painter.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace numbered_screen_rules_test_file {

namespace {

class NumberedScreenRules : public ui_test::Ui_task_fixture {
protected:
    // The field of the shown screen that shows the phrase; -1 when none does.
    static int Field_of(uint16_t phrase)
    {
        for (int i = 0; i < screen_copy.field_count; ++i)
            if (v_fld[i].object == phrase) return i;
        return -1;
    }
};

TEST_F(NumberedScreenRules, ASupervisorsRecipientsLineOpensEMailRecipients)
{
    struct Case {
        const char* who;
        int level;
        uint16_t screen_after;  // the screen shown after Enter on the line
        bool login_asked;
    } cases[] = {
        {"a supervisor", 0, SCN_08_0600, false},
        {"a user without supervisor rights", 3, SCN_04_0006, true},
    };
    for (const Case& c : cases) {
        End_dialog();
        Open({ui_test::Param_field(3, FT_IN, syst_main_screen)}, c.level);
        Go_to_screen(SCN_04_0006);
        ASSERT_EQ(Run("advance 1\n"), 0) << c.who;
        ASSERT_EQ(current_screen_id, SCN_04_0006) << c.who;
        const int line = Field_of(FPH_EMail_Recipients);
        ASSERT_GE(line, 0) << "the Alarms menu has the recipients line";
        Set_cursor_field(uint8_t(line));
        ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0) << c.who;
        EXPECT_EQ(current_screen_id, c.screen_after) << c.who;
        EXPECT_EQ(dialog_screen != nullptr, c.login_asked) << c.who;
        if (c.screen_after == SCN_08_0600) {
            EXPECT_NE(Row(2).find("EMail Recipients"), std::string::npos) << Row(2);
        }
    }
    End_dialog();
}

TEST_F(NumberedScreenRules, ASecondLineForADefrostUnitThatRefrigeratesOnlyOnTheEvaporatorList)
{
    ASSERT_EQ(Db_putval(1, refr_rack_exists, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(2, refr_sctn_grp_index, 1, 1), AOK);
    cur_dim.index[DIM_RK] = 1;
    ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 2), AOK);
    ASSERT_EQ(Db_putval(5, rfct_type, 2, 1), AOK);
    ASSERT_EQ(Db_putval(2, rfdc_num_of_dc_in_circ, 2, 1), AOK);
    struct Case {
        const char* what;
        uint16_t screen;
        int aux;
        std::vector<int> units;    // the unit number of each entry
        std::vector<int> seconds;  // its second-line flag
    } cases[] = {
        {"evaporator list, unit also refrigerates", SCN_01_0201, 1, {1, 1, 2, 2}, {0, 1, 0, 1}},
        {"evaporator list, defrost only", SCN_01_0201, 0, {1, 2}, {0, 0}},
        {"the units' service list", SCN_01_1053, 1, {1, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Db_putval(c.aux, rfdc_aux_refr_control, 2, 1), AOK) << c.what;
        current_screen_id = c.screen;
        page_num = 1;
        page_offset = 0;
        Build_case_list(5);
        ASSERT_EQ(size_t(bdpt_list_len), c.units.size()) << c.what;
        for (size_t i = 0; i < c.units.size(); ++i) {
            EXPECT_EQ(bdpt_list[i].pnum, rfdc_addr) << c.what << " " << i;
            EXPECT_EQ(int(bdpt_list[i].index[2]), c.units[i]) << c.what << " " << i;
            EXPECT_EQ(int(bdpt_list[i].second), c.seconds[i]) << c.what << " " << i;
        }
    }
}

TEST_F(NumberedScreenRules, TheStartScreenSettingShowsTheScreensOfItsIds)
{
    const uint16_t by_value[] = {5833, 5964, 6093, 5639, 6028, 6237};
    for (int v = 1; v <= 6; ++v) {
        Go_to_screen(SCN_00_0001);
        Db_putval(v, syst_main_screen);
        History_reset();
        Select_start_screen();
        EXPECT_EQ(current_screen_id, by_value[v - 1]) << "value " << v;
    }
    // 6028 is the alarm log itself, the list of the logged alarms.
    EXPECT_STREQ(Get_screen_rec(6028)->title, "Alarm Log");
    EXPECT_EQ(SCN_04_1000, 6028);
    EXPECT_EQ(SCN_ALARM_LOG, 6028);
    Db_putval(0, syst_main_screen);
}

}  // namespace

}  // namespace numbered_screen_rules_test_file
