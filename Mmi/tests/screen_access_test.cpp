// Access to the screens of the set: every screen or dialog with a line that changes something is
// a settings or a configuration screen, what every user may change is the login and the display
// language alone, and each such screen lets exactly the login levels of the access table change
// it. Logged out, the values stay visible, and Enter on a setting line or a typed value opens the
// login dialog and writes nothing; a user whose level the screen refuses is told "Access Denied!
// Improper authorization.". (access_sweep_test.cpp tries every line of every screen and dialog.)
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/tests/access_table.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Mmi/access.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/moi.h"
#include "Mmi/painter.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace screen_access_test_file {

namespace {

using access_table::Levels_allowed;
using access_table::LOGGED_OUT;

// What a line's put function reaches (Mmi/access.h), from the put family's own table.
put_reach Reach(const screen_field& f) { return Put_reach(f.puf, f.pnum); }

std::vector<screen_field> Fields_of(const screen_rec* s)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s);
    return std::vector<screen_field>(fields, fields + (n > 0 ? n : 0));
}

// A line that writes a value: editable in the screen data, with a put function that changes
// something.
bool Setting_line(const screen_field& f) { return f.e == 1 && f.puf != 0 && Reach(f) == put_reach::changes; }

std::vector<int> Setting_lines(const screen_rec* s)
{
    std::vector<int> lines;
    const std::vector<screen_field> fields = Fields_of(s);
    for (int i = 0; i < int(fields.size()); ++i)
        if (Setting_line(fields[i])) lines.push_back(i);
    return lines;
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

bool Changes_something(const screen_rec* s)
{
    for (const screen_field& f : Fields_of(s))
        if (f.puf != 0 && Reach(f) == put_reach::changes) return true;
    return false;
}

std::string Name_of(uint16_t id)
{
    const screen_rec* s = Get_screen_rec(id);
    char key[16];
    std::snprintf(key, sizeof key, "%02d-%04d", s ? int(s->group) : 0, s ? int(s->number) : 0);
    return std::string(key) + " \"" + (s ? s->title : "?") + "\"";
}

// Every line with a put function that changes something (a command line, a link line whose put
// writes, a dialog button as much as an editable line) sits on a settings or configuration
// screen or dialog: the access table then asks the login for it.
TEST(ScreenClasses, EveryScreenAndDialogThatChangesSomethingIsASettingsOrConfigurationScreen)
{
    Build_moi_names();
    Register_compiled_screens();
    int classed = 0;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const uint16_t id = uint16_t(SCN_FIRST + i);
        const screen_rec* s = Get_screen_rec(id);
        if (s == nullptr || !Changes_something(s)) continue;
        ++classed;
        EXPECT_NE(s->attribute, SCREEN_GENERAL) << "screen " << Name_of(id) << " changes something as a general screen";
    }
    EXPECT_GT(classed, 250);
}

// What every user may do although it changes something, line by line, with why. Everything else
// on a screen open to all changes only what is shown.
TEST(ScreenClasses, OnlyTheLoginAndTheDisplayLanguageAreOpenToAll)
{
    Build_moi_names();
    Register_compiled_screens();
    struct open_line {
        uint16_t screen;
        const char* put;
        const char* why;
    };
    const open_line explained[] = {
        {SCN_F2_AUTHORIZATION_DIALOG, "PUF_Check_auth_code_entered", "the login itself"},
        {SCN_VIEW_ACCESS_PORTAL, "PUF_Check_view_code_entered", "the view code that opens the screens at all"},
        {SCN_AUTHORIZATION, "PUF_Put_auth_level_as_view_only", "logging off, for every user logged in"},
        {SCN_UNITS_LANG_CONFIG, "PUF_Set_language", "the language the display speaks to the user"},
        {SCN_DISPLAY_UNITS, "PUF_Set_language", "the same language beside the display units"},
    };
    std::set<std::pair<uint16_t, uint16_t>> expected, found;
    for (const open_line& l : explained) expected.insert({l.screen, Name_to_moi(l.put)});
    std::set<uint16_t> general_with_open;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const uint16_t id = uint16_t(SCN_FIRST + i);
        const screen_rec* s = Get_screen_rec(id);
        if (s == nullptr) continue;
        for (const screen_field& f : Fields_of(s)) {
            if (f.puf == 0 || Reach(f) != put_reach::open) continue;
            found.insert({id, f.puf});
            if (s->attribute == SCREEN_GENERAL) general_with_open.insert(id);
        }
    }
    EXPECT_EQ(found, expected);
    // The screens open to all that change anything at all: the two ways in.
    EXPECT_EQ(general_with_open, (std::set<uint16_t>{SCN_F2_AUTHORIZATION_DIALOG, SCN_VIEW_ACCESS_PORTAL}));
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
// and a refused user finds every line that changes something shown but not editable.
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
                for (int f = 0; f < s->field_count; ++f) {
                    if (Reach(v_fld[f]) != put_reach::changes) continue;
                    EXPECT_NE(v_fld[f].e, 1) << s->title << " line " << f << " level " << level;
                }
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

}  // namespace screen_access_test_file
