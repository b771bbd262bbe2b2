// Every action a key or a dialog starts, on every screen and dialog of the set, at every login
// level, against the access table:
//   - a line whose put function changes something (an editable line, a command line, a link
//     line whose put writes, a dialog's button) runs only for the levels the table gives its
//     screen, or the dialog's class over the screen beneath it; refused, Enter writes nothing to
//     the database, sends no message to a task, a node or another unit, writes no setting or
//     snapshot, prints and starts nothing, and says "Access Denied! Improper authorization.";
//     a user who is not logged in also gets the login dialog;
//   - a line that only chooses what is shown runs for a user who is not logged in, and changes
//     nothing but what the screens show;
//   - the key functions of the screens change nothing but what is shown.
#include "Mmi/tests/screen_sweep.h"
#include "Mmi/tests/access_table.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Mmi/access.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/message_box.h"
#include "Mmi/moi.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/shell.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace access_sweep_test_file {

namespace {

using access_table::Levels_allowed;
using access_table::LOGGED_OUT;

using screen_sweep::counted;
using screen_sweep::dialog_host;
using screen_sweep::dialog_hosts;
using screen_sweep::place;
using AccessSweep = screen_sweep::Screen_sweep;

// Every dialog with a line of its own is tried over the screens it opens from.
TEST_F(AccessSweep, EveryDialogWithALineIsTriedWhereItOpens)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    for (int i = 0; i < SCN_COUNT; ++i) {
        const uint16_t id = uint16_t(SCN_FIRST + i);
        const screen_rec* s = Get_screen_rec(id);
        if (s == nullptr || s->group != DIALOG_GROUP) continue;
        const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s);
        bool has_put = false;
        for (int f = 0; f < n; ++f) has_put = has_put || fields[f].puf != 0;
        if (!has_put) continue;
        bool hosted = false;
        for (const dialog_host& d : dialog_hosts) hosted = hosted || d.dialog == id;
        EXPECT_TRUE(hosted) << s->title << " has no host in dialog_hosts";
    }
}

// The lines that change something, at every level: the put function runs for exactly the
// levels of the access table; a refused Enter changes, sends, writes and resets nothing.
TEST_F(AccessSweep, EveryLineThatChangesSomethingFollowsTheAccessTableAtEveryLevel)
{
    const std::string denied = Get_phrase_lang(MPH_Access_Denied_Improper_auth, 0);
    int refused = 0, allowed = 0;
    for (const place& p : Places()) {
        const screen_rec* s = Get_screen_rec(p.screen);
        const screen_rec* cls = p.dialog ? Get_screen_rec(p.dialog) : s;
        const std::set<int> may_levels = Levels_allowed(s->group, s->number, cls->attribute);
        for (int level = 0; level <= LOGGED_OUT; ++level) {
            if (!Show(p, level)) break;
            // What the login dialog itself sends when it opens over the place (the rebuild runs
            // the entry functions again, and some ask a node for its state): a refusal that
            // opens it sends that and nothing more.
            int32_t login_sends = 0;
            if (level == LOGGED_OUT) {
                const int32_t m = Messages();
                ASSERT_EQ(Run("key F2\n"), 0);
                login_sends = Messages() - m;
                if (Is_dialog(SCN_F2_AUTHORIZATION_DIALOG)) {
                    ASSERT_EQ(Run("key F2\n"), 0);
                }
                if (!Still_on(p) && !Show(p, level)) break;
            }
            const auto [first, end] = Lines(p);
            for (int i = first; i < end; ++i) {
                if (v_fld[i].puf == 0 || Put_reach(v_fld[i].puf, v_fld[i].pnum) != put_reach::changes) continue;
                if (!Still_on(p) && !Show(p, level)) break;
                Set_cursor_field(uint8_t(i));
                if (!Applies(i)) continue;
                const std::string where = Name(p) + " line " + std::to_string(i - first) + " level " + std::to_string(level);
                const bool may = level != LOGGED_OUT && may_levels.count(level) != 0;
                if (may) {
                    EXPECT_EQ(Put_refusal(v_fld[i].puf, v_fld[i]), 0) << where;
                    ++allowed;
                    continue;
                }
                Show_msg_line("");
                const state before = Take();
                const uint32_t refusals = put_refusals;
                // The key as the user-interface task hands it on; the login dialog that a refusal
                // asks for (a key posted to the task) opens after the action has been looked at.
                Dispatch_key(KEY_ENTER);
                EXPECT_EQ(put_refusals, refusals + 1) << where << ": not refused once";
                EXPECT_EQ(Changed(before), "") << where << " changed the database";
                EXPECT_EQ(Messages(), before.messages + login_sends) << where << " sent a message";
                EXPECT_TRUE(counted == before.shell) << where << " wrote, printed or linked";
                EXPECT_EQ(bDbDirty, before.dirty) << where << " marked the database changed";
                EXPECT_NE(Message().find(denied), std::string::npos) << where << ": " << Message();
                ASSERT_EQ(Run("advance 0\n"), 0);
                EXPECT_EQ(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG), level == LOGGED_OUT) << where;
                if (Is_dialog(SCN_F2_AUTHORIZATION_DIALOG)) {
                    ASSERT_EQ(Run("key Esc\n"), 0);
                }
                ++refused;
            }
        }
    }
    std::printf("%d refused and %d allowed lines\n", refused, allowed);
    EXPECT_GT(refused, 4000);
    EXPECT_GT(allowed, 3000);
}

// The lines that only choose what is shown run for a user who is not logged in, and change no
// setting, send no command and write no file: Enter on a command or link line, a value typed or
// chosen and committed on an editable one.
TEST_F(AccessSweep, WhatOnlyChoosesTheViewRunsLoggedOutAndChangesNothingElse)
{
    int lines = 0;
    for (const place& p : Places()) {
        if (!Show(p, LOGGED_OUT)) continue;
        const auto [first, end] = Lines(p);
        for (int i = first; i < end; ++i) {
            if (!Still_on(p) && !Show(p, LOGGED_OUT)) break;
            const screen_field& f = v_fld[i];
            if (f.puf == 0 || Put_reach(f.puf, f.pnum) != put_reach::view) continue;
            Set_cursor_field(uint8_t(i));
            if (!Applies(i)) continue;
            const std::string where = Name(p) + " line " + std::to_string(i - first);
            const char* keys = "key Enter\n";
            if (f.e == 1) keys = f.type == FT_LI || f.type == FT_DY ? "key +/-\nkey Enter\n" : "text 1\nkey Enter\n";
            const state before = Take();
            const uint32_t refusals = put_refusals;
            ASSERT_EQ(Run(keys), 0) << where;
            EXPECT_EQ(put_refusals, refusals) << where << " was refused";
            EXPECT_EQ(Changed(before), "") << where << " changed more than the view";
            EXPECT_TRUE(counted == before.shell) << where << " wrote, printed or linked";
            ++lines;
            Show(p, LOGGED_OUT);
        }
    }
    EXPECT_GT(lines, 100);
}

// The key functions of the screens, logged out: the step keys, the page keys, the function keys
// and the digits change nothing but what is shown.
TEST_F(AccessSweep, KeyFunctionsChangeOnlyTheView)
{
    const char* const keys[] = {"key Prev\n", "key Next\n", "key PgUp\n", "key PgDn\n", "key F1\n",
                                "key F3\n", "key F4\n", "key F9\n", "key F12\n", "text 1\n", "text 3\n",
                                "text 4\n", "key +/-\n"};
    int screens = 0;
    for (const place& p : Places()) {
        const screen_rec* s = Get_screen_rec(p.dialog ? p.dialog : p.screen);
        if (s->kef == 0) continue;
        for (const char* k : keys) {
            if (!Show(p, LOGGED_OUT)) break;
            const state before = Take();
            ASSERT_EQ(Run(k), 0);
            EXPECT_EQ(Changed(before), "") << Name(p) << " " << k;
            EXPECT_TRUE(counted == before.shell) << Name(p) << " " << k;
        }
        ++screens;
    }
    EXPECT_GT(screens, 50);
}

// "Allow unauthorised manual defrost" opens Circuit Manual Defrost to every user, one who is not
// logged in included: its manual-defrost line runs for him while the setting is on and is
// refused while it is off. The setting opens no other screen: Rack Configuration's changing lines
// stay refused to him.
TEST_F(AccessSweep, TheManualDefrostScreenAsksItsOwnRuleForAUserNotLoggedIn)
{
    for (const int32_t allow : {0, 1}) {
        SCOPED_TRACE(allow);
        ASSERT_EQ(Db_putval(allow, syst_allow_unauth_man_defr), AOK);
        ASSERT_TRUE(Show({SCN_CKT_MAN_DEFROST, 0}, LOGGED_OUT));
        int lines = 0;
        for (int i = 0; i < int(screen_copy.field_count); ++i) {
            if (v_fld[i].pnum != rfct_manual_defr_state || v_fld[i].puf == 0) continue;
            EXPECT_EQ(Put_refusal(v_fld[i].puf, v_fld[i]), allow ? 0 : MPH_Access_Denied_Improper_auth);
            ++lines;
        }
        EXPECT_EQ(lines, 1);
        ASSERT_TRUE(Show({SCN_09_0101, 0}, LOGGED_OUT));
        int changing = 0;
        for (int i = 0; i < int(screen_copy.field_count); ++i) {
            if (v_fld[i].puf == 0 || Put_reach(v_fld[i].puf, v_fld[i].pnum) != put_reach::changes) continue;
            EXPECT_EQ(Put_refusal(v_fld[i].puf, v_fld[i]), MPH_Access_Denied_Improper_auth) << "line " << i;
            ++changing;
        }
        EXPECT_GT(changing, 0);
    }
}

}  // namespace

}  // namespace access_sweep_test_file
