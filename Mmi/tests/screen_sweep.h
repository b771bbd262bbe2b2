// The walk over every screen and dialog of the set that the sweeps of the screen lines share:
// each place opened as a user opens it at a login level, its own lines, and the database image
// before and after an action, with the bytes that only hold a view set apart.
#pragma once

#include "Mmi/tests/ui_task_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/message_box.h"
#include "Mmi/painter.h"
#include "ids/screens.h"
#include "kernel/shell.h"
#include "network/nodes/node_types.h"

namespace screen_sweep {

// Parameters whose change is no change of the unit: what the screens show (the list engine's
// lines and selections, the history display, the audit trail's place, the alarm a detail screen
// shows, the scanned controller shown, the energy history's range, the sort of a list, the
// listing of a file folder), the screen each connection shows, and the message statistics by
// which this test counts messages.
inline const char* const view_prefixes[] = {
    "list_", "hist_disp_", "audt_view_", "info_", "emon_disp_", "emon_stat_",
};
inline const char* const view_names[] = {
    "syst_uconn_vals", "dbsy_global_mmi_refresh", "alog_alarm_detail", "smgt_qmc_show_idx", "dbsy_bp_sort",
    "syst_node_stat_display", "syst_init_stat_display", "octl_dir_location", "ethe_cfg_scrn2",
    "alog_alarm_warning", "octl_dir_result", "octl_dir_result_num",
};

inline bool View_param(const char* name)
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
inline const dialog_host dialog_hosts[] = {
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
inline shell_counts counted;

class Screen_sweep : public ui_test::Ui_task_fixture {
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

    // Air handler `unit` runs a rooftop controller at address `node` whose point sits in board
    // slot `slot` (three different numbers), on a field network that is running: a write from a
    // rooftop line goes out, and only then is it kept.
    static void Give_rooftop_controller(int unit, int slot, int node)
    {
        const uint16_t point = point_type_rec[NODE_TYPE_RTC].pnum[0];
        ASSERT_EQ(Db_putval(0, point, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(node, point, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(slot, rtc_addr, unit), AOK);
        ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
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

}  // namespace screen_sweep
