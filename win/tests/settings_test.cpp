// The settings file: where it lives, the start-up reader on a first start and on stored values
// (language mapping, clamped switches, the alternate-screen settings, window keys of the mode
// and the instance, the database folder), and writes that keep the rest of the file.
#include "win/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Database/db_trace.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "diag/service/alt_screens.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "diag/param_listings.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "text/phrases.h"
#include "Mmi/screen_files.h"
#include "kernel/tests/kernel_fixture.h"
#include "platform/files.h"
#include "platform/tests/text_file.h"
#include "win/program.h"
#include "win/shell_services.h"

namespace fs = std::filesystem;

// The names of this file are its own also where it is compiled in a batch with others.
namespace settings_test_file {

namespace {

// Text of the latest message box. SetUp empties it, so "" at the end of a test means that no box
// was shown.
std::string last_box;

int Capture_box(void*, unsigned type, const char* text)
{
    last_box = text;
    return IDOK;
}

// Gives each test its own folder and settings file path without creating the file, and saves the
// settings records. The reader spreads its results over many globals, so TearDown has to put back
// the ones these tests change.
class SettingsTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        char tmpl[] = "/tmp/win38_settings_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
        Set_settings_file_path(file.c_str());
        // Starts from the services already installed and replaces the message box alone, so the
        // rest of the kernel fixture's services stay in force.
        Shell_services s = Shell();
        s.show_message = Capture_box;
        Install_shell_services(s);
        last_box.clear();
        for (ini_setting& r : ini_settings) saved.push_back(r.value);
        Register_compiled_screens();
        g_i47iteration = 0;
        // The reader leaves these two alone when a stored number is refused, so they must hold the
        // built-in values before it runs.
        alt_browse_pnum = 4941;
        alt_browse_snum = 1;
        std::snprintf(szDbPath, sizeof szDbPath, ".\\");
    }
    void TearDown() override
    {
        for (int i = 0; i < INI_SETTING_COUNT; ++i) ini_settings[i].value = saved[size_t(i)];
        Set_settings_file_path(nullptr);
        platform::Fs_clear_roots();
        sram_language = 0;
        lcd_type = 0;
        bAmxStyle = 1;
        g_i47iteration = 0;
        std::snprintf(szDbPath, sizeof szDbPath, ".\\");
        fs::remove_all(dir);
        // The base class goes last, after this class has undone its own changes on top of it.
        Kernel_fixture::TearDown();
    }
    void Put(const std::string& text) { test_files::Write_text(file, text); }
    std::string Text() const { return test_files::Read_text(file); }

    fs::path dir;
    std::string file;
    std::vector<int32_t> saved;
};

TEST_F(SettingsTest, FirstStartWithoutFileRunsOnDefaultsAndCreatesNothing)
{
    ReadShellSettings();
    // Reading must not write: a start without a settings file leaves the folder empty.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(useSession, 0);
    EXPECT_EQ(bDoSim2RLM, 0);
    EXPECT_STREQ(szDbPath, ".\\");
    EXPECT_EQ(last_box, "");
    EXPECT_EQ(ini_settings[INI_PCPRINTF_SCRN].value, 1);
    EXPECT_EQ(ini_settings[INI_WATCH_OPTION].value, -1);
    EXPECT_EQ(ini_settings[INI_H640].value, 20);
    EXPECT_EQ(lcd_window_place.x, -99);
    EXPECT_EQ(session_window_place.y, 99999);
    EXPECT_EQ(crFgMmi, 0x800000u);
    EXPECT_EQ(crBgMmi, 0xC0C0C0u);
    EXPECT_STREQ(lcd_logfont.face_name, "Courier");
    EXPECT_EQ(lcd_logfont.weight, 400);
    // A direct read of a key that is in no file gives that key's own default, not 0.
    EXPECT_EQ(Ini_get_int("Win 38", "UPTIME"), 2000);
    EXPECT_EQ(Ini_get_int("SI8 Simulator", "w"), 310);
    // The browse settings of a first start take the built-in values.
    EXPECT_EQ(ini_settings[INI_BROWSE_PARAM].value, 4941);
    EXPECT_EQ(ini_settings[INI_BROWSE_SCREEN].value, 1);
}

TEST_F(SettingsTest, LanguageIsMappedAndAStrayValueBecomesEnglish)
{
    const struct {
        const char* line;
        int language;
        int record;
    } cases[] = {{"Language=6", 4, 6}, {"Language=4", 6, 4}, {"Language=9", 0, 0},
                 {"Language=-1", 0, 0}, {"Language=262", 0, 0}, {"Language=3", 3, 3}};
    for (const auto& c : cases) {
        Put(std::string("[Win 38]\n") + c.line + "\n");
        ini_settings[INI_LANGUAGE].value = 0;
        ReadShellSettings();
        EXPECT_EQ(sram_language, c.language) << c.line;
        EXPECT_EQ(ini_settings[INI_LANGUAGE].value, c.record) << c.line;
        // The image keeps the number as the file has it, not the mapped one.
        EXPECT_EQ(db_image[IMG_LANG_ID], c.record) << c.line;
    }
}

TEST_F(SettingsTest, SwitchesStyleAndTendencyAreTakenAsTheReaderSays)
{
    // Any value other than 0 switches a tendency on, so 5 and -2 both end as 1. LCDstyle does two
    // jobs: its number goes to lcd_type, and whether it is 0 decides bAmxStyle.
    Put("[Win 38]\nTendRight=5\nTendBottom=-2\nLCDstyle=2\nSessionWin=1\nSIMRLM=1\nShortAltSeq=1\nMonReads=0\n");
    ReadShellSettings();
    EXPECT_EQ(ini_settings[INI_TEND_RIGHT].value, 1);
    EXPECT_EQ(ini_settings[INI_TEND_BOTTOM].value, 1);
    EXPECT_EQ(lcd_type, 2);
    EXPECT_EQ(bAmxStyle, 1);
    EXPECT_EQ(useSession, 1);
    EXPECT_EQ(bDoSim2RLM, 1);
    EXPECT_EQ(key_seq_alt_shortcut, 1);
    EXPECT_EQ(MonReads, 0);
    Put("[Win 38]\nLCDstyle=0\n");
    ReadShellSettings();
    EXPECT_EQ(bAmxStyle, 0);
}

TEST_F(SettingsTest, AlternateScreenSettingsTakeOnlyValidValues)
{
    const struct {
        const char* text;
        // Value in force and value in the record are checked apart, because they can differ: with
        // BrowseParam=500 the record says 500 while 4941 stays in force.
        int browse_pnum, browse_record;
        int browse_snum, screen_record;
        int watch_option;
    } cases[] = {
        // 0 keeps the built-in value and stores it in the record.
        {"BrowseParam=0\nBrowseScreen=0\n", 4941, 4941, 1, 1, -1},
        // a developer view number and an existing parameter are taken.
        {"BrowseParam=17\nBrowseScreen=70101\nWatchOption=-3\n", 17, 17, 70101, 70101, -3},
        {"BrowseParam=1000\n", 1000, 1000, 1, 1, -1},
        // a number naming nothing (no parameter 500, no screen 05-0999) leaves the built-in value in force.
        {"BrowseParam=500\nBrowseScreen=50999\n", 4941, 500, 1, 50999, -1},
    };
    for (const auto& c : cases) {
        // Set again for each row, since a refused number keeps whatever was in force, and that
        // would otherwise be the value of the row before.
        alt_browse_pnum = 4941;
        alt_browse_snum = 1;
        ini_settings[INI_BROWSE_PARAM].value = 0;
        ini_settings[INI_BROWSE_SCREEN].value = 0;
        ini_settings[INI_WATCH_OPTION].value = -1;
        Put(std::string("[Win 38]\n") + c.text);
        ReadShellSettings();
        EXPECT_EQ(alt_browse_pnum, c.browse_pnum) << c.text;
        EXPECT_EQ(ini_settings[INI_BROWSE_PARAM].value, c.browse_record) << c.text;
        EXPECT_EQ(alt_browse_snum, c.browse_snum) << c.text;
        EXPECT_EQ(ini_settings[INI_BROWSE_SCREEN].value, c.screen_record) << c.text;
        EXPECT_EQ(alt_watch_option, c.watch_option) << c.text;
    }
}

TEST_F(SettingsTest, HiddenKeySequencesComeFromTheSettingsWithTheBuiltInDefaults)
{
    const struct {
        const char* text;
        std::vector<uint8_t> third;  // the third sequence afterwards
        int errors;
    } cases[] = {
        {"", {143, '0', '0', '0'}, 0},                  // the defaults
        {"HiddenKeys3=143, 55 55\n", {143, 55, 55}, 0},  // commas or blanks between codes
        {"HiddenKeys3=143 x\n", {143, '0', '0', '0'}, 1},  // not a number: kept, said
        {"HiddenKeys3=1 2 3 4 5 6 7 8 9\n", {143, '0', '0', '0'}, 1},
        {"HiddenKeys3=143 256\n", {143, '0', '0', '0'}, 1},
        {"HiddenKeys3=143 0\n", {143, '0', '0', '0'}, 2},  // key 0 is refused by the task too
    };
    for (const auto& c : cases) {
        // The sequences live on between reads, and a refused line keeps the old one. Without the
        // reset the fourth row would find 143, 55, 55 from the second instead of the defaults.
        Reset_hidden_key_sequences();
        kernel_test::Log_clear();
        Put(std::string("[Win 38]\n") + c.text);
        ReadShellSettings();
        // The number of errors matters too. 256 does not fit in a byte and is reported once, while
        // key 0 gets past the reader and is reported a second time when the task refuses it.
        EXPECT_EQ(kernel_test::Log_count("ERROR:"), c.errors) << c.text;
        Mmi_install();  // a start of the task keeps what the settings gave
        uint8_t keys[HIDDEN_SEQ_MAX];
        // Sequences are counted from 0, so HiddenKeys3 is number 2. Building the vector from the
        // returned length compares length and codes together.
        const int n = Hidden_key_sequence(2, keys);
        EXPECT_EQ(std::vector<uint8_t>(keys, keys + n), c.third) << c.text;
        // The first sequence still has its five keys, so a change to the third does not spill into
        // it.
        EXPECT_EQ(Hidden_key_sequence(0, keys), 5) << c.text;
    }
    Reset_hidden_key_sequences();
}

TEST_F(SettingsTest, WindowKeysCarryTheModeAndTheInstance)
{
    // One file serves several windows: in controller mode the key ends in 38 and the instance, so
    // xLCD381 is instance 1, while the gateway adds the instance alone, as in xLCD1 and xLCD2.
    Put("[Win 38]\nxLCD381=11\nxLCD1=21\nxLCD2=22\nSessionY2=5\n");
    unit_type = UNIT_CONTROLLER;
    g_i47iteration = 1;
    EXPECT_STREQ(Window_key(KEY_LCD_X), "xLCD381");
    EXPECT_STREQ(Window_key(KEY_SESSION_H), "SessionH381");
    ReadShellSettings();
    EXPECT_EQ(lcd_window_place.x, 11);
    unit_type = UNIT_GATEWAY;
    ReadShellSettings();
    EXPECT_EQ(lcd_window_place.x, 21);
    // SessionY2 belongs to instance 2, so instance 1 falls back to the default and does not borrow
    // it.
    EXPECT_EQ(session_window_place.y, 99999);
    g_i47iteration = 2;
    ReadShellSettings();
    EXPECT_EQ(lcd_window_place.x, 22);
    EXPECT_EQ(session_window_place.y, 5);
    EXPECT_STREQ(Lcd_class_name(), "LCD47");
    EXPECT_STREQ(Session_class_name(), "SESSION47");
    // A position written by instance 2 leaves instance 1's alone.
    ASSERT_EQ(Ini_put_int("Win 38", Window_key(KEY_LCD_X), 300), 0);
    g_i47iteration = 1;
    EXPECT_EQ(Ini_get_int("Win 38", Window_key(KEY_LCD_X)), 21);
    EXPECT_EQ(Ini_get_int("Win 38", Window_key(KEY_SESSION_Y)), 99999);
}

TEST_F(SettingsTest, DatabaseFolderIsCheckedAndEndedByABackslash)
{
    fs::create_directories(dir / "db");
    // Two keys for two modes: the first read takes SimDbPath, the read as a gateway takes DbPath.
    // Only the first folder exists, so each mode meets a different outcome.
    Put("[QRA 47]\nSimDbPath=" + (dir / "db").string() + "\nDbPath=" + (dir / "missing").string() + "\n");
    ReadShellSettings();
    EXPECT_EQ(std::string(szDbPath), (dir / "db").string() + "\\");
    EXPECT_EQ(last_box, "");
    unit_type = UNIT_GATEWAY;
    ReadShellSettings();
    // A missing folder brings the path back to ".\" and names the bad one in a box. The good path
    // from the read before is not kept.
    EXPECT_STREQ(szDbPath, ".\\");
    EXPECT_EQ(last_box, "Invalid Database Path: " + (dir / "missing").string());
}

TEST_F(SettingsTest, RecordsReadWithTheirValueAsDefaultAndWriteBack)
{
    ini_setting* rec = Ini_record(INI_H320);
    ASSERT_NE(rec, nullptr);
    // Numbers without a record give null, so a caller has to check before using the result.
    EXPECT_EQ(Ini_record(23), nullptr);
    EXPECT_EQ(Ini_record(-1), nullptr);
    rec->value = 12;
    EXPECT_EQ(ReadIniSetting(rec), 12);  // missing key: the current value stands
    Put("; mine\n[Win 38]\nh320 = 14 \n");
    EXPECT_EQ(ReadIniSetting(rec), 14);
    rec->value = 18;
    ASSERT_EQ(WriteIniSetting(rec), 0);
    // Only the value after the equals sign is replaced, along with the blanks round it. The
    // comment line, the section and the spelling of the key stay as the user wrote them.
    EXPECT_EQ(Text(), "; mine\n[Win 38]\nh320 =18\n");
    ASSERT_EQ(Ini_put_text("Save and Load", "LastFile", "SITE.S38"), 0);
    char text[32];
    // Section and key are found in any letter case. The result is the length of the text, 8 for
    // "SITE.S38".
    EXPECT_EQ(Ini_get_text("save and load", "lastfile", text, sizeof text), 8);
    EXPECT_STREQ(text, "SITE.S38");
}

TEST_F(SettingsTest, AFailedWriteIsReported)
{
    // A file where the folder should be: no process, not even root, can create the file.
    Put("not a folder");
    // The path now runs through a plain file as if it were a folder, so opening it fails whatever
    // the user's rights.
    Set_settings_file_path((dir / "QRA47.INI" / "QRA47.INI").string().c_str());
    EXPECT_EQ(WriteIniSetting(Ini_record(INI_MISC)), -1);
    EXPECT_EQ(Log_count("ERROR: cannot write the setting \"Misc\""), 1);
    // Reading from the same impossible path is no error and gives the default.
    EXPECT_EQ(Ini_get_int("Win 38", "UPTIME"), 2000);
}

TEST(SettingsPath, ComesFromTheEnvironment)
{
    const char* keep_ini = std::getenv("WIN38_INI");
    const char* keep_xdg = std::getenv("XDG_CONFIG_HOME");
    const char* keep_home = std::getenv("HOME");
    // Copied before the first setenv, since a change to the environment may make the pointers from
    // getenv invalid. After this the pointers serve only to tell whether a variable was set at
    // all.
    const std::string ini = keep_ini ? keep_ini : "", xdg = keep_xdg ? keep_xdg : "", home = keep_home ? keep_home : "";
    // With no path set by hand, the environment decides: WIN38_INI first, then an absolute
    // XDG_CONFIG_HOME, then HOME with .config added.
    Set_settings_file_path(nullptr);
    setenv("HOME", "/home/u", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("WIN38_INI", "/x/my.ini", 1);
    EXPECT_STREQ(Settings_file_path(), "/x/my.ini");
    unsetenv("WIN38_INI");
    EXPECT_STREQ(Settings_file_path(), "/cfg/win38/QRA47.INI");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_STREQ(Settings_file_path(), "/home/u/.config/win38/QRA47.INI");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_STREQ(Settings_file_path(), "/home/u/.config/win38/QRA47.INI");
    // A variable that was not set before is removed again. Setting it to "" would leave it present
    // but empty, which is a different state for the tests that follow.
    keep_ini ? (void)setenv("WIN38_INI", ini.c_str(), 1) : (void)unsetenv("WIN38_INI");
    keep_xdg ? (void)setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : (void)unsetenv("XDG_CONFIG_HOME");
    keep_home ? (void)setenv("HOME", home.c_str(), 1) : (void)unsetenv("HOME");
}

}  // namespace

}  // namespace settings_test_file
