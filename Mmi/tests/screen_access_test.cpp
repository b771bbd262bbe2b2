// Access to the screens of the set: every screen with a line that writes a value is a settings
// or a configuration screen (or one of the few screens open to all), and each such screen lets
// exactly the login levels of the access table change it. Logged out, the values stay visible,
// and Enter on a setting line or a typed value opens the login dialog and writes nothing; a user
// whose level the screen refuses is told "Access Denied! Improper authorization.".
#include "Mmi/tests/ui_task_fixture.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/moi.h"
#include "Mmi/painter.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "text/phrases.h"

namespace {

constexpr int LOGGED_OUT = 7;

// The login levels that may change a screen, by its group, number and class (1 settings,
// 2 configuration), as the access table of the user interface gives them: levels 0 and 1
// everywhere; the refrigeration groups (1 and 13) and the HVAC group (2) for their own "All"
// and "Set" levels; the other groups for the four control levels, and the alarm level on the
// alarm detail and network alarm log screens; the communication and history point
// configuration screens for the supervisor alone.
std::set<int> Levels_allowed(int group, int number, int attribute)
{
    const int key = group * 10000 + number;
    static const std::set<int> supervisor_only = {40101, 40301, 60401, 80301, 80501, 80502, 80503, 80506, 80600, 90457};
    if (supervisor_only.count(key) || (group == 9 && number >= 402 && number <= 452)) return {0};
    const bool settings = attribute == SCREEN_SETTINGS;
    if (group == 1 || group == 13) return settings ? std::set<int>{0, 1, 2, 3} : std::set<int>{0, 1, 2};
    if (group == 2) return settings ? std::set<int>{0, 1, 4, 5} : std::set<int>{0, 1, 4};
    if (!settings) return {0, 1, 2, 4};
    if (key == 41001 || key == 41007 || key == 40402) return {0, 1, 2, 3, 4, 5, 6};
    return {0, 1, 2, 3, 4, 5};
}

// The screens open to all whatever their lines write: the login screen (its lines for the
// supervisor show only to the supervisor, and its log-off line serves every user), and the
// screen of the display language. The others left general write only what the user looks at:
// which points, rates and ranges a history display shows, which log or status view is up,
// the sort of a list, the folder a file listing shows, the page of a meter history.
const uint16_t open_to_all[] = {
    SCN_AUTHORIZATION, SCN_UNITS_LANG_CONFIG, SCN_VIEW_ACCESS_PORTAL,
};

// Put functions that choose what the screen shows or where the user goes, and write no setting.
const char* const view_puts[] = {
    "PUF_Select_evap", "PUF_Set_cur_DIM_SG", "PUF_Put_user_dir_value", "PUF_Set_node_list_type",
    "PUF_Scroll_audit_trail", "PUF_Run_always_scroll_audit_trail", "PUF_Put_sort",
    "PUF_Put_hist_display_end_time", "PUF_Scroll_history", "PUF_Run_always_set_calpt_screen",
    "PUF_DecEmonMonth", "PUF_IncEmonMonth", "PUF_DecEmonWeek", "PUF_IncEmonWeek", "PUF_DecEmonDay",
    "PUF_DecEmonDayBig", "PUF_IncEmonDay", "PUF_IncEmonDayBig", "PUF_set_rescan_required_msg",
    "PUF_Put_dir_location", "PUF_Check_auth_code_entered", "PUF_Check_view_code_entered",
    "PUF_Put_selpop_choice", "PUF_Run_always_hist_snapshot",
};
// Parameters that hold what a view shows.
const char* const view_params[] = {
    "hist_disp_dp", "hist_disp_display_rate", "hist_disp_scroll_rate", "hist_disp_graph_min",
    "hist_disp_graph_max", "hist_disp_auto_view", "list_dim1", "syst_init_stat_display",
};

bool View_line(const screen_field& f)
{
    for (const char* n : view_puts)
        if (Name_to_moi(n) == f.puf) return true;
    char name[DB_PINFO_TEXT_SIZE];
    if (f.pnum != 0 && Db_pinfo(15, f.pnum, name) >= 0)
        for (const char* n : view_params)
            if (std::strcmp(name, n) == 0) return true;
    return false;
}

// The stored values of the parameter a line writes (all its elements), or nothing for a line
// without one.
std::vector<uint8_t> Values_of(const screen_field& f)
{
    void* at = nullptr;
    const int32_t size = f.pnum != 0 ? Db_pinfo(12, f.pnum) : 0;
    if (size <= 0 || Db_pinfo(16, f.pnum, &at) < 0 || at == nullptr) return {};
    const uint8_t* bytes = static_cast<const uint8_t*>(at);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// A line that writes a value: editable in the screen data, with a put function.
bool Setting_line(const screen_field& f) { return f.e == 1 && f.puf != 0 && !View_line(f); }

std::vector<int> Setting_lines(const screen_rec* s)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    std::vector<int> lines;
    const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s);
    for (int i = 0; i < n; ++i)
        if (Setting_line(fields[i])) lines.push_back(i);
    return lines;
}

TEST(ScreenClasses, EveryScreenWithASettingLineIsASettingsOrConfigurationScreen)
{
    Build_moi_names();
    Register_compiled_screens();
    int classed = 0;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const uint16_t id = uint16_t(SCN_FIRST + i);
        const screen_rec* s = Get_screen_rec(id);
        if (s == nullptr || Setting_lines(s).empty()) continue;
        bool open = false;
        for (uint16_t o : open_to_all) open = open || o == id;
        if (open) {
            EXPECT_EQ(s->attribute, SCREEN_GENERAL) << s->title;
            continue;
        }
        ++classed;
        EXPECT_NE(s->attribute, SCREEN_GENERAL)
            << "screen " << int(s->group) << "-" << s->number << " \"" << s->title << "\" writes settings as a general screen";
    }
    EXPECT_GT(classed, 250);
}

class ScreenAccess : public ui_test::Ui_task_fixture {
protected:
    // Shows screen id at the login level; false when its entry function left it for another.
    bool Show(uint16_t id, int level)
    {
        History_clear();
        Refresh_screen();
        Db_putval(level, syst_auth_level, int(this_uconn));
        Go_to_screen(id);
        Refresh_screen();
        return current_screen_id == id && dialog_screen == nullptr;
    }
    std::string Message() { return Row(LCD_ROWS - 1); }
};

// Every screen with a setting line, at every login level: the access result is the table's,
// and a refused user finds every line of the screen shown but not editable.
TEST_F(ScreenAccess, EachLevelChangesExactlyTheScreensTheTableAllows)
{
    int swept = 0;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const uint16_t id = uint16_t(SCN_FIRST + i);
        const screen_rec* s = Get_screen_rec(id);
        if (s == nullptr || s->group == DIALOG_GROUP || s->attribute == SCREEN_GENERAL) continue;
        if (Setting_lines(s).empty()) continue;
        const std::set<int> allowed = Levels_allowed(s->group, s->number, s->attribute);
        bool shown = true;
        for (int level = 0; level <= LOGGED_OUT && shown; ++level) {
            shown = Show(id, level);
            if (!shown) break;
            const bool may = allowed.count(level) != 0;
            EXPECT_EQ(screen_access_result, may ? 0 : MPH_Access_Denied_Improper_auth)
                << s->title << " (" << int(s->group) << "-" << s->number << ") level " << level;
            EXPECT_EQ(disable_enter_functions, may ? 0 : 1) << s->title << " level " << level;
            if (!may) {
                for (int f = 0; f < s->field_count; ++f)
                    EXPECT_NE(v_fld[f].e, 1) << s->title << " line " << f << " level " << level;
            }
        }
        if (shown) ++swept;
    }
    EXPECT_GT(swept, 250);
}

// On every setting line: logged out, Enter and a typed value each open the login dialog and
// write nothing; logged in at a level the screen refuses, Enter says the access is denied.
TEST_F(ScreenAccess, RefusedUsersChangeNothingAndAreAskedToLogIn)
{
    const std::string denied = Get_phrase_lang(MPH_Access_Denied_Improper_auth, 0);
    int lines = 0;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const uint16_t id = uint16_t(SCN_FIRST + i);
        const screen_rec* s = Get_screen_rec(id);
        if (s == nullptr || s->group == DIALOG_GROUP || s->attribute == SCREEN_GENERAL) continue;
        const std::set<int> allowed = Levels_allowed(s->group, s->number, s->attribute);
        int refused = 6;
        while (refused > 0 && allowed.count(refused)) --refused;
        for (int line : Setting_lines(s)) {
            if (!Show(id, LOGGED_OUT)) break;
            Set_cursor_field(uint8_t(line));
            // A line whose condition does not hold is not shown: Enter passes it by.
            const bool shown = Call_vif(v_fld[line].vif) != 0;
            const std::vector<uint8_t> before = Values_of(v_fld[line]);
            if (shown) {
                ASSERT_EQ(Run("key Enter\n"), 0);
                EXPECT_TRUE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG)) << s->title << " line " << line << ": Enter";
                ASSERT_EQ(Run("key Esc\n"), 0);
                ASSERT_EQ(current_screen_id, id) << s->title << " line " << line;
                Set_cursor_field(uint8_t(line));
            }
            ASSERT_EQ(Run("text 1\n"), 0);
            EXPECT_TRUE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG)) << s->title << " line " << line << ": a value";
            EXPECT_EQ(Values_of(v_fld[line]), before) << s->title << " line " << line;
            ++lines;

            if (!shown || refused == 0 || !Show(id, refused)) continue;
            Set_cursor_field(uint8_t(line));
            const std::vector<uint8_t> kept = Values_of(v_fld[line]);
            ASSERT_EQ(Run("key Enter\n"), 0);
            EXPECT_NE(Message().find(denied), std::string::npos)
                << s->title << " line " << line << " level " << refused << ": " << Message();
            EXPECT_FALSE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG)) << s->title << " line " << line;
            EXPECT_EQ(Values_of(v_fld[line]), kept) << s->title << " line " << line;
        }
    }
    EXPECT_GT(lines, 1000);
}

}  // namespace
