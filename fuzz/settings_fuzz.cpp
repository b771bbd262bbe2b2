// Fuzz target: the interpretation of the settings file above the profile store. The first
// byte chooses the operating mode and the instance digit; the rest is written as "QRA47.INI"
// in the scratch data folder and read as the program reads it at start-up: the settings table,
// the hidden key sequences, the colours, icon style and font of the options, the window
// places, the database path, and the three I/O board simulator sections (board, module, bold
// and places, then their rows). Whatever the file holds, what the reader keeps must lie in its
// ranges: checked here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/defaults.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"
#include "fuzz/harness.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "win/board_sim.h"
#include "win/program.h"
#include "win/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 100000) return 0;
    static bool ready = false;
    if (!ready) {
        Db_fill_defaults();
        ready = true;
    }
    fuzz::Install_quiet_services();
    fuzz::Enter_scratch_folder();
    unit_type = (data[0] & 1) ? UNIT_GATEWAY : UNIT_CONTROLLER;
    g_i47iteration = (data[0] >> 1) % 10;

    const std::string path = fuzz::Write_scratch_file("QRA47.INI", data + 1, size - 1);
    if (!path.empty()) {
        Set_settings_file_path(path.c_str());
        ReadShellSettings();
        // The database path is a terminated text that ends in a backslash.
        const size_t len = strnlen(szDbPath, sizeof szDbPath);
        if (len == 0 || len == sizeof szDbPath || szDbPath[len - 1] != '\\') std::abort();
        for (int id = 0; id < INI_SETTING_COUNT; ++id) (void)ReadIniSetting(Ini_record(id));

        Reset_board_states();
        for (int kind = 0; kind < BOARD_KIND_COUNT; ++kind) {
            board_place place{};
            Board_read_settings(kind, &place);
            Board_fall_back_when_empty(kind);
            for (int row = 0; row < BOARD_ROWS; ++row) {
                board_row_view view{};
                if (Board_read_row(kind, row, &view) &&
                    (strnlen(view.name, sizeof view.name) == sizeof view.name ||
                     strnlen(view.value, sizeof view.value) == sizeof view.value))
                    std::abort();
            }
            char title[128];
            Board_title(kind, title, sizeof title);
        }
        Set_settings_file_path(nullptr);
    }
    fuzz::Empty_scratch_folder();
    std::snprintf(szDbPath, sizeof szDbPath, ".\\");
    unit_type = UNIT_CONTROLLER;
    g_i47iteration = 0;
    Reset_board_states();
    Reset_shell_services();
    return 0;
}
