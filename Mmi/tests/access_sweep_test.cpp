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
#include "Mmi/tests/ui_task_fixture.h"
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

namespace {

using access_table::Levels_allowed;
using access_table::LOGGED_OUT;

// Parameters whose change is no change of the unit: what the screens show (the list engine's
// lines and selections, the history display, the audit trail's place, the alarm a detail screen
// shows, the scanned controller shown, the energy history's range, the sort of a list, the
// listing of a file folder), the screen each connection shows, and the message statistics by
// which this test counts messages.
const char* const view_prefixes[] = {
    "list_", "hist_disp_", "audt_view_", "info_", "emon_disp_", "emon_stat_",
};
const char* const view_names[] = {
    "syst_uconn_vals", "dbsy_global_mmi_refresh", "alog_alarm_detail", "smgt_qmc_show_idx", "dbsy_bp_sort",
    "syst_node_stat_display", "syst_init_stat_display", "octl_dir_location", "ethe_cfg_scrn2",
    "alog_alarm_warning", "octl_dir_result", "octl_dir_result_num",
};

bool View_param(const char* name)
{
    for (const char* p : view_prefixes)
        if (std::strncmp(name, p, std::strlen(p)) == 0) return true;
    for (const char* n : view_names)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

// Where each dialog with a line of its own is opened: over the screen whose line, entry or exit
// opens it.
struct dialog_host {
    uint16_t dialog;
    uint16_t host;
};
const dialog_host dialog_hosts[] = {
    {SCN_99_0000, SCN_00_0001}, {SCN_99_0001, SCN_00_0001}, {SCN_99_0002, SCN_00_0001},
    {SCN_99_0003, SCN_00_0001}, {SCN_99_0005, SCN_00_0001}, {SCN_99_0101, SCN_00_0007},
    {SCN_99_0102, SCN_00_0002}, {SCN_99_0203, SCN_08_0506}, {SCN_99_0203, SCN_08_0507},
    {SCN_99_0204, SCN_08_0506}, {SCN_99_0204, SCN_08_0507}, {SCN_99_0205, SCN_08_0506},
    {SCN_99_0205, SCN_08_0507}, {SCN_99_0206, SCN_08_0510}, {SCN_99_0207, SCN_07_0109},
    {SCN_99_0208, SCN_08_0506}, {SCN_99_0208, SCN_08_0507}, {SCN_99_0400, SCN_14_0101},
    {SCN_99_1000, SCN_01_1202}, {SCN_99_1001, SCN_01_1202}, {SCN_99_1002, SCN_01_1202},
    {SCN_99_1003, SCN_01_1202}, {SCN_99_1004, SCN_01_1202}, {SCN_99_1005, SCN_01_1202},
    {SCN_99_1006, SCN_01_1202}, {SCN_99_1007, SCN_01_1202}, {SCN_99_1008, SCN_01_1202},
};

// A screen, or a dialog over the screen beneath it.
struct place {
    uint16_t screen;
    uint16_t dialog;
};

// What leaves the unit, counted through the shell: link messages, settings file writes,
// snapshots, printing and spawned programs.
struct shell_counts {
    int dde = 0, settings = 0, snapshots = 0, prints = 0, spawns = 0;
    bool operator==(const shell_counts&) const = default;
};
shell_counts counted;

class AccessSweep : public ui_test::Ui_task_fixture {
protected:
    Shell_services saved{};

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Build_moi_names();
        saved = Shell();
        Shell_services s = saved;
        s.send_via_dde = [](task_msg*, int) { ++counted.dde; };
        s.write_window_setting = [](const char*, int32_t) { ++counted.settings; return 1; };
        s.save_snapshot = [](const char*, char*, bool) { ++counted.snapshots; return false; };
        s.print_command_buffer = [] { ++counted.prints; };
        s.spawn_program = [](char* const*) { ++counted.spawns; return -1; };
        Install_shell_services(s);
        counted = {};
        // The message statistics count every data message a task receives.
        Db_putval(1, syst_bufstats_enable_pc);
        Mark_view_bytes();
    }
    void TearDown() override
    {
        Install_shell_services(saved);
        Ui_task_fixture::TearDown();
    }

    // For each byte of the database image: the parameter it belongs to (0 none) and whether it
    // holds only a view.
    std::vector<uint16_t> owner = std::vector<uint16_t>(sizeof db_image, 0);
    std::vector<uint8_t> view = std::vector<uint8_t>(sizeof db_image, 0);

    void Mark_view_bytes()
    {
        for (int pnum = 1000; pnum <= 9899; ++pnum) {
            void* at = nullptr;
            const int32_t size = Db_pinfo(12, pnum);
            if (size <= 0 || Db_pinfo(16, pnum, &at) < 0 || at == nullptr) continue;
            const size_t from = size_t(static_cast<uint8_t*>(at) - db_image);
            if (from >= sizeof db_image) continue;
            char name[DB_PINFO_TEXT_SIZE] = {};
            Db_pinfo(15, pnum, name);
            const bool is_view = View_param(name);
            for (size_t b = from; b < from + size_t(size) && b < sizeof db_image; ++b) {
                owner[b] = uint16_t(pnum);
                view[b] = is_view ? 1 : 0;
            }
        }
        // The change counter of a view parameter counts changes of the view.
        void* counters = nullptr;
        if (Db_pinfo(16, quik_prc, &counters) < 0 || counters == nullptr) return;
        const size_t base = size_t(static_cast<uint8_t*>(counters) - db_image);
        for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
            char name[DB_PINFO_TEXT_SIZE] = {};
            Db_pinfo(15, pdef[pidx].pnum, name);
            if (!View_param(name)) continue;
            view[base + size_t(pidx) * 2] = view[base + size_t(pidx) * 2 + 1] = 1;
        }
    }

    // The data messages the tasks have received so far.
    static int32_t Messages()
    {
        int32_t n = 0;
        for (int t = 1; t <= 40; ++t) n += Db_getval(info_task_task_buffers, t, 1);
        return n;
    }

    struct state {
        const uint8_t* image;
        int32_t messages;
        shell_counts shell;
        uint8_t dirty;
    };
    // The database image as it was before an action (one buffer, taken again for each action).
    std::vector<uint8_t> image_before = std::vector<uint8_t>(sizeof db_image);
    state Take()
    {
        std::memcpy(image_before.data(), db_image, sizeof db_image);
        return {image_before.data(), Messages(), counted, bDbDirty};
    }

    // The first parameter outside the view whose bytes differ from the state taken, or "".
    std::string Changed(const state& before)
    {
        if (std::memcmp(db_image, before.image, sizeof db_image) == 0) return "";
        for (size_t b = 0; b < sizeof db_image; ++b) {
            if (db_image[b] == before.image[b] || view[b]) continue;
            char name[DB_PINFO_TEXT_SIZE] = "?";
            if (owner[b] != 0) Db_pinfo(15, owner[b], name);
            std::string text = std::string(name) + " (" + std::to_string(owner[b]) + ")";
            if (owner[b] == quik_prc) {
                void* at = nullptr;
                Db_pinfo(16, quik_prc, &at);
                const size_t pidx = (b - size_t(static_cast<uint8_t*>(at) - db_image)) / 2;
                char counted_name[DB_PINFO_TEXT_SIZE] = "?";
                if (pidx < size_t(PARAM_COUNT)) Db_pinfo(15, pdef[pidx].pnum, counted_name);
                text += std::string(": a change of ") + counted_name;
            }
            return text;
        }
        return "";
    }

    // Shows the place with the connection at level; false when it cannot be shown (its entry
    // left it for another screen, the dialog did not open).
    bool Show(const place& p, int level)
    {
        End_dialog();
        History_clear();
        Refresh_screen();
        Db_putval(level, syst_auth_level, int(this_uconn));
        Go_to_screen(p.screen);
        Refresh_screen();
        if (current_screen_id != p.screen) return false;
        if (p.dialog == 0) return dialog_screen == nullptr;
        Open_dialog(Get_screen_rec(p.dialog), 0);
        Refresh_screen();
        return Is_dialog(p.dialog);
    }
    // Still standing on the place as shown: no other screen, dialog, box or edit.
    bool Still_on(const place& p)
    {
        if (current_screen_id != p.screen || draw_messagebox || edit_mode != EDIT_NONE) return false;
        return p.dialog ? Is_dialog(p.dialog) : dialog_screen == nullptr;
    }
    // The first and end field index of the place's own lines.
    std::pair<int, int> Lines(const place& p)
    {
        if (p.dialog == 0) return {0, dialog_screen ? dlg_v_fld_offset : int(screen_copy.field_count)};
        return {dlg_v_fld_offset, int(screen_copy.field_count)};
    }
    std::string Name(const place& p)
    {
        const screen_rec* s = Get_screen_rec(p.screen);
        char text[64];
        std::snprintf(text, sizeof text, "%02d-%04d", int(s->group), int(s->number));
        std::string n = text + std::string(" \"") + s->title + "\"";
        if (p.dialog) {
            const screen_rec* d = Get_screen_rec(p.dialog);
            std::snprintf(text, sizeof text, "%02d-%04d", int(d->group), int(d->number));
            n += std::string(" under ") + text + " \"" + d->title + "\"";
        }
        return n;
    }
    // Whether the line applies (its condition, with it as the served line).
    static bool Applies(int i)
    {
        Set_global_v_fld(&v_fld[i]);
        return Call_vif(v_fld[i].vif) != 0;
    }
    static std::string Message() { return Row(LCD_ROWS - 1); }

    std::vector<place> Places()
    {
        std::vector<place> places;
        for (int i = 0; i < SCN_COUNT; ++i) {
            const screen_rec* s = Get_screen_rec(uint16_t(SCN_FIRST + i));
            if (s != nullptr && s->group != DIALOG_GROUP) places.push_back({uint16_t(SCN_FIRST + i), 0});
        }
        for (const dialog_host& d : dialog_hosts) places.push_back({d.host, d.dialog});
        return places;
    }
};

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

}  // namespace
