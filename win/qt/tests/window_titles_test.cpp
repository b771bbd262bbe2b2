// Window titles on Qt (offscreen): a snapshot loaded after the windows are up, as the one named
// on a controller's command line is loaded by the database start after the LCD window was shown,
// gives the LCD window and the session window titles that carry its name.
// The database fixture comes before any Qt header: Qt defines "slots" as a word.
#include "Database/tests/engine_fixture.h"
#include "win/qt/lcd_window.h"
#include "win/qt/session_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Database/defaults.h"
#include "text/phrases.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "win/program.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "win/snapshot.h"
#include "win/qt/tests/qt_test_app.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace window_titles_test_file {

namespace {

namespace fs = std::filesystem;

class WindowTitles : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Qt_test_app();
        platform::Loop_init(platform::Clock_mode::virtual_time, 1765699200);
        Watch_qt_wakeup();
        char tmpl[] = "/tmp/win38_titles_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(platform::Fs_allow_root(dir.string()), 0) << "the file layer refused the test's folder";
        std::snprintf(saved_db_path, sizeof saved_db_path, "%s", szDbPath);
        std::snprintf(szDbPath, sizeof szDbPath, "%s/", dir.c_str());
        Set_settings_file_path((dir / "QRA47.INI").c_str());
        for (const ini_setting& r : ini_settings) saved.push_back(r.value);
        ini_settings[INI_PCPRINTF_FILE].value = 0;
        // A controller's command line without a gateway form: the titles of the mode.
        shell_cmdline[0] = '\0';
        ParseCommandLineMode();
        Shell_desktop desktop{};
        Shell_services extra{};
        lcd = Create_lcd_window(&desktop);
        Install_desktop_services(desktop, &extra);
        Shell_services services = Shell();
        Install_snapshot_services(&services);
        Install_shell_services(services);
        session = CreateSessionWindow();
        ASSERT_NE(session, nullptr);
    }
    void TearDown() override
    {
        Destroy_session_window();
        Destroy_lcd_window();
        QApplication::processEvents();
        for (int i = 0; i < INI_SETTING_COUNT; ++i) ini_settings[i].value = saved[size_t(i)];
        Set_settings_file_path(nullptr);
        std::snprintf(szDbPath, sizeof szDbPath, "%s", saved_db_path);
        ok_to_access_db = false;
        Reset_shell_services();
        platform::Fs_forget_root(dir.string());
        fs::remove_all(dir);
        Engine::TearDown();
    }
    fs::path dir;
    char saved_db_path[DB_PATH_SIZE] = "";
    std::vector<int32_t> saved;
    LcdWindow* lcd = nullptr;
    SessionWindow* session = nullptr;
};

TEST_F(WindowTitles, LoadedSnapshotNamesBothWindows)
{
    Db_fill_defaults();
    char desc[] = "Store one";
    ASSERT_TRUE(SaveSnapshot("SITE1.S38", desc, false));
    // The start shows the LCD window before the database may be read; its title is the mode's.
    ok_to_access_db = false;
    lcd->show();
    QApplication::processEvents();
    EXPECT_EQ(lcd->windowTitle().toStdString(), "Sim 430");
    EXPECT_EQ(session->windowTitle().toStdString(), "Sim 430 (SESSION)");

    ASSERT_TRUE(LoadSnapshot("SITE1.S38", nullptr, SNAPSHOT_LOAD_USER));
    ok_to_access_db = true;
    QApplication::processEvents();
    EXPECT_EQ(lcd->windowTitle().toStdString(), "Sim 430 - SITE1");
    EXPECT_EQ(session->windowTitle().toStdString(), "Sim 430 - SITE1 (SESSION)");
    EXPECT_STREQ(szLcdDesc, "Sim 430 - SITE1");
    EXPECT_STREQ(szSesDesc, "Sim 430 - SITE1 (SESSION)");
}

}  // namespace

}  // namespace window_titles_test_file
