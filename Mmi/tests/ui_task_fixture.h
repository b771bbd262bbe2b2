// The running user interface for tests: the firmware started as the program starts it (the
// real user-interface task, the compiled screens, the virtual clock), plus one test screen of
// chosen fields that tests open and drive with test-script steps (keys in, LCD text and
// database values out).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "Database/pnum.h"
#include "Mmi/grid.h"
#include "Mmi/history.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "network/link_task.h"
#include "Mmi/tests/screen_packing.h"
#include "history/hist_store.h"
#include "history/tests/test_db_folder.h"
#include "platform/files.h"
#include "text/phrases.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/tests/kernel_fixture.h"
#include "testsupport/lcd_image.h"
#include "testsupport/script.h"
#include "testsupport/startup.h"

namespace ui_test {

// An editable field of parameter pnum served by the generic get and put functions, at column
// 10, eight cells wide unless told.
inline screen_field Param_field(uint8_t row, uint8_t type, uint16_t pnum, uint8_t width = 8)
{
    screen_field f = screen_field_default;
    f.row = row;
    f.column = 10;
    f.width = width;
    f.g = 0;
    f.type = type;
    f.e = 1;
    f.n = 1;
    f.pnum = pnum;
    f.gef = FIRST_GEF;
    f.puf = FIRST_PUF;
    return f;
}

class Ui_task_fixture : public kernel_test::Kernel_fixture {
protected:
    // The monitor level at which the database traces its failed reads and writes.
    static constexpr int TRACE_FAILURE_LEVEL = 50;
    bool rejecting_trace_errors = false;
    int32_t monitor_before = 0;
    std::vector<std::string> allowed_trace_errors;

    // The screen number the test screen takes: the last slot of the table, which no screen
    // file uses.
    static constexpr uint16_t TEST_SCREEN = SCN_LAST;

    std::vector<uint8_t> packed;
    screen_rec rec{};
    std::vector<const screen_rec*> table;
    std::vector<uint8_t> image = std::vector<uint8_t>(LCD_IMAGE_MAX);

    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Reset_script_state();
        // The database folder, where the start writes the history files, is the test's own.
        ASSERT_TRUE(db_folder.Enter("win38_ui"));
        data_folder = db_folder.Path();
        // The working folder too, where the simulated field nodes keep what is written to them.
        old_cwd = std::filesystem::current_path();
        std::filesystem::current_path(data_folder);
        extra_refresh = 0;  // no rebuild that an earlier test left for its next refresh
        dialog_screen = prev_dialog_screen = nullptr;  // nor a dialog it left open
        update_qr7_now = 0;  // nor a request for fresh device-grid rows an earlier scroll left
        Start_firmware(image.data(), 2);
        ASSERT_EQ(Run_script_text("advance 5\n"), 0) << "the start phases of the user interface";
    }
    void TearDown() override
    {
        Check_trace_errors();
        Reset_script_state();
        screen_refresh_hook = nullptr;  // the last screen's refresh callback goes with it
        Register_compiled_screens();
        // Nor does its screen or a dialog left open: the test screen's record goes with the
        // fixture, and the next test's start would build its first screen under the dialog
        // (with the dialog's access class) or from the record gone.
        current_screen = nullptr;
        previous_screen = nullptr;
        dialog_screen = prev_dialog_screen = nullptr;
        screen_copy = {};
        Init_lcd(nullptr, nullptr);  // the device image goes with the fixture: no later test draws into it
        Kernel_fixture::TearDown();
        if (!old_cwd.empty()) std::filesystem::current_path(old_cwd);
        db_folder.Leave();
    }

    test_db::Folder db_folder;
    std::filesystem::path old_cwd;
    std::string data_folder;

    // A walk rejects the error lines of the database's trace: once a walk's fixture asks for it,
    // every read or write the database fails is traced, as the program traces it at its failure
    // level, and the test fails on each "ERROR(" line except those that hold a text the test
    // names as one it provokes (a refused entry it types on purpose).
    void Reject_trace_errors()
    {
        if (!rejecting_trace_errors) monitor_before = iPcMon;
        rejecting_trace_errors = true;
        iPcMon = TRACE_FAILURE_LEVEL;
        Shell_services s = Shell();
        s.monitor_level_on = [](int level) { return level == TRACE_FAILURE_LEVEL; };
        Install_shell_services(s);
    }
    void Allow_trace_error(const std::string& text) { allowed_trace_errors.push_back(text); }

    void Check_trace_errors()
    {
        if (!rejecting_trace_errors) return;
        rejecting_trace_errors = false;
        iPcMon = monitor_before;
        for (const std::string& line : kernel_test::Log()) {
            if (line.rfind("ERROR(", 0) != 0) continue;
            bool allowed = false;
            for (const std::string& a : allowed_trace_errors) allowed = allowed || line.find(a) != std::string::npos;
            if (!allowed) ADD_FAILURE() << "the trace holds an error line: " << line;
        }
    }

    // Opens a screen of the given fields (title "Test", screen group 1, general access) with
    // the connection logged in at level (0 supervisor ... 7 view only), cursor on field 0.
    void Open(const std::vector<screen_field>& fields, int level = 0)
    {
        Db_putval(level, syst_auth_level, int(this_uconn));
        packed = screen_packing::Pack_fields(fields);
        rec = {};
        rec.fields = packed.data();
        rec.fields_size = static_cast<uint16_t>(packed.size());
        rec.field_count = static_cast<uint8_t>(fields.size());
        rec.group = 1;
        rec.number = 9999;
        rec.title = "Test";
        table.assign(compiled_screen_table, compiled_screen_table + compiled_screen_count);
        table.resize(SCN_COUNT, nullptr);
        table[TEST_SCREEN - SCN_FIRST] = &rec;
        Register_screen_table(table.data(), SCN_COUNT);
        Go_to_screen(TEST_SCREEN);
        Refresh_screen();
    }

    // Runs script steps; 0 when every step passed.
    static int Run(const std::string& steps) { return Run_script_text(steps); }

    // Row row of the LCD text grid.
    static std::string Row(int row) { return lcd_image::Text_row(*cur_lcd_frame, row); }
    // The cells of a field made by Param_field on row row.
    static std::string Cells(int row, int width = 8) { return Row(row).substr(10, size_t(width)); }
};

}  // namespace ui_test
