// Shell services: captions of message boxes, the trace into the log file and the session
// window, headless boxes answered by the script, the monitor level menu, window texts, the
// session command line and the colour report.
#include "win/shell_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Database/db_trace.h"
#include "Mmi/lcd_frame.h"
#include "text/lcd_charset.h"
#include "text/phrases.h"
#include "kernel/tests/kernel_fixture.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "kernel/system.h"
#include "network/network.h"
#include "win/headless_shell.h"
#include "win/program.h"
#include "testsupport/script.h"
#include "win/settings.h"

namespace fs = std::filesystem;

// The names of this file are its own also where it is compiled in a batch with others.
namespace shell_services_test_file {

namespace {

std::string session_output;
std::string command_line_text;
std::vector<std::string> window_texts;
int checked_item = 0;
std::string box_caption, box_body;

int Window_lcd, Window_session, Edit_output, Edit_command, Window_other;

class ShellServicesTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        char tmpl[] = "/tmp/win38_shellsvc_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        old_cwd = fs::current_path();
        fs::current_path(dir);
        for (ini_setting& r : ini_settings) saved.push_back(r.value);
        session_output.clear();
        command_line_text.clear();
        window_texts.clear();
        checked_item = 0;
        box_caption.clear();
        box_body.clear();
        useSession = 0;
        session_text_full = 0;
        Reset_script_state();
    }
    void TearDown() override
    {
        for (int i = 0; i < INI_SETTING_COUNT; ++i) ini_settings[i].value = saved[size_t(i)];
        useSession = 0;
        session_text_full = 0;
        iPcMon = 0;
        Reset_script_state();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
        Kernel_fixture::TearDown();
    }
    // A desktop of fake windows whose outputs the test reads; the trace still reaches the
    // fixture's capture through vprint when with_capture is set.
    void Install_fake_desktop(bool keep_capture)
    {
        Shell_desktop d{};
        d.lcd_window = &Window_lcd;
        d.session_window = &Window_session;
        d.session_output = &Edit_output;
        d.session_command = &Edit_command;
        d.session_insert = [](const char* t) { session_output += t; };
        d.session_command_replace = [](const char* t) { command_line_text = t; };
        d.session_command_read = [](char* out, size_t size) {
            std::snprintf(out, size, "%s", command_line_text.c_str());
        };
        d.message_box = [](void*, unsigned, const char* c, const char* b) {
            box_caption = c;
            box_body = b;
            return IDOK;
        };
        d.set_window_text = [](void*, const char* t) { window_texts.push_back(t); };
        d.check_monitor_item = [](int cmd) { checked_item = cmd; };
        Shell_services extra{};
        if (keep_capture) extra.vprint = Shell().vprint;
        Install_desktop_services(d, &extra);
    }
    static std::string File_text(const char* name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir, old_cwd;
    std::vector<int32_t> saved;
};

TEST_F(ShellServicesTest, CaptionComesFromTheAtSignOrTheOwnersKind)
{
    Install_fake_desktop(true);
    std::snprintf(szLcdDesc, sizeof szLcdDesc, "Win 430, Unit 1");
    std::snprintf(szSesDesc, sizeof szSesDesc, "Session 38");
    const struct {
        void* owner;
        const char* text;
        std::string caption, body;
    } cases[] = {
        {nullptr, "@Sim 38 Startup Error\nCannot LOAD file: X.S38", "Sim 38 Startup Error", "Cannot LOAD file: X.S38"},
        {&Window_lcd, "@All caption", "All caption", ""},
        {nullptr, "@\nbody only", "", "body only"},
        {nullptr, "plain", Get_phrase(751), "plain"},
        {&Window_session, "s", "Session 38", "s"},
        {&Edit_output, "s", "Session 38", "s"},
        {&Edit_command, "s", "Session 38", "s"},
        {&Window_lcd, "l", "Win 430, Unit 1", "l"},
        {&Window_other, "o", "Win 430, Unit 1", "o"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowMessage(c.owner, MB_OK | MB_ICONERROR, "%s", c.text), IDOK);
        EXPECT_EQ(box_caption, c.caption) << c.text;
        EXPECT_EQ(box_body, c.body) << c.text;
    }
    // The format is filled before the caption is split off.
    ShowMessage(nullptr, MB_OK, "@Sim 38 Startup Error\nCannot LOAD file: %s", "A.S38");
    EXPECT_EQ(box_caption, "Sim 38 Startup Error");
    EXPECT_EQ(box_body, "Cannot LOAD file: A.S38");
}

TEST_F(ShellServicesTest, TraceGoesToTheLogFileAndTheOpenSessionWindow)
{
    Install_fake_desktop(false);
    ini_settings[INI_PCPRINTF_FILE].value = 1;
    ini_settings[INI_PCPRINTF_SCRN].value = 1;
    // Session window closed: the file only.
    PcPrintf("one %d\n", 1);
    EXPECT_EQ(File_text("sim38.out"), "one 1\n");
    EXPECT_EQ(session_output, "");
    // Open: both; bare line feeds get their carriage return, no doubled one.
    useSession = 1;
    EXPECT_EQ(PcPrintf("a\nb\r\nc\n"), 7);
    EXPECT_EQ(session_output, "a\r\nb\r\nc\r\n");
    EXPECT_EQ(File_text("sim38.out"), "one 1\na\nb\r\nc\n");
    // A full window and the screen switch off keep it out of the window only.
    session_output.clear();
    session_text_full = 1;
    PcPrintf("x");
    session_text_full = 0;
    ini_settings[INI_PCPRINTF_SCRN].value = 0;
    PcPrintf("y");
    EXPECT_EQ(session_output, "");
    // The gateway writes its own file; with the file switch off nothing is written.
    unit_type = UNIT_GATEWAY;
    PcPrintf("g\n");
    ini_settings[INI_PCPRINTF_FILE].value = 0;
    PcPrintf("h\n");
    EXPECT_EQ(File_text("win38.out"), "g\n");
    EXPECT_EQ(File_text("sim38.out"), "one 1\na\nb\r\nc\nxy");
}

// The log file is the program's own: created owner-only, and never written through a link
// planted under its name (the refusal is shown once, in the session window).
TEST_F(ShellServicesTest, TheLogFileIsOwnerOnlyAndNeverALink)
{
    Install_fake_desktop(false);
    ini_settings[INI_PCPRINTF_FILE].value = 1;
    ini_settings[INI_PCPRINTF_SCRN].value = 1;
    useSession = 1;
    PcPrintf("one\n");
    EXPECT_EQ(fs::status("sim38.out").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    const fs::path target = dir.string() + "_target";
    std::ofstream(target, std::ios::binary) << "keep\n";
    fs::remove("sim38.out");
    fs::create_symlink(target, "sim38.out");
    session_output.clear();
    PcPrintf("two\n");
    PcPrintf("three\n");
    EXPECT_EQ(File_text(target.c_str()), "keep\n");
    EXPECT_EQ(session_output, "ERROR: log file sim38.out not written: it is a symbolic link\r\ntwo\r\nthree\r\n");
    fs::remove(target);
}

TEST_F(ShellServicesTest, TraceIntoTheSessionWindowIsBoundedWithItsCarriageReturns)
{
    Install_fake_desktop(false);
    useSession = 1;
    const std::string lines(3000, '\n');
    PcPrintf("%s", lines.c_str());
    EXPECT_EQ(session_output.size(), size_t(SESSION_INSERT_MAX));
    EXPECT_EQ(session_output.substr(0, 4), "\r\n\r\n");
    char out[4];
    EXPECT_EQ(Crlf_text("ab\ncd", out, sizeof out), 2u);  // the pair does not split
    EXPECT_STREQ(out, "ab");
}

// The terminal is a UTF-8 one: the firmware's texts, in the LCD character set, are converted
// on their way out, one-byte and two-byte characters alike.
TEST_F(ShellServicesTest, HeadlessTerminalPrintsTheLcdTextsAsUtf8)
{
    Install_headless_shell(Headless_settings{});
    const std::string katakana = "\xE3\x82\xA2";  // U+30A2 in UTF-8
    char lcd_katakana[8];
    std::snprintf(lcd_katakana, sizeof lcd_katakana, "%s", Utf8_to_lcd(katakana.c_str(), 7));
    ASSERT_EQ(std::strlen(lcd_katakana), 2u);  // one two-byte LCD character
    testing::internal::CaptureStdout();
    PcPrintf("rfct_temp 45.0(\xB0" "F) %s\n", lcd_katakana);
    Session_print_text("Temp \xB0" "C");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("rfct_temp 45.0(\xC2\xB0" "F) " + katakana + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> Temp \xC2\xB0" "C\n"), std::string::npos) << out;
}

TEST_F(ShellServicesTest, HeadlessBoxesTakeTheScriptedAnswerElseTheSafeOne)
{
    Shell_services capture = Shell();
    Install_headless_shell(Headless_settings{});
    Shell_services table = Shell();
    table.vprint = capture.vprint;  // log lines to the fixture
    Install_shell_services(table);
    const struct {
        unsigned type;
        const char* answer;  // scripted, or null
        int expect;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, nullptr, IDNO},   {MB_YESNO, "yes", IDYES},
        {MB_YESNOCANCEL, nullptr, IDCANCEL},           {MB_YESNOCANCEL, "No", IDNO},
        {MB_OKCANCEL, nullptr, IDCANCEL},              {MB_OK | MB_ICONERROR, nullptr, IDOK},
        {MB_RETRYCANCEL, "Retry", IDRETRY},
    };
    int n = 0;
    for (const auto& c : cases) {
        Reset_script_state();
        if (c.answer) {
            ASSERT_EQ(Run_script_text(std::string("answer ") + c.answer + "\n"), 0);
        }
        const std::string title = "@Box " + std::to_string(++n) + "\nbody";
        EXPECT_EQ(ShowMessage(nullptr, c.type, "%s", title.c_str()), c.expect) << n;
    }
    EXPECT_EQ(Log_count("message box \"Box 1\": body"), 1);
    EXPECT_EQ(Log_count("answered No without a scripted answer"), 1);

    // A box whose caller traces its text itself is not written again, and is still answered.
    Reset_script_state();
    ASSERT_EQ(Run_script_text("answer OK\n"), 0);
    EXPECT_EQ(ShowMessage(nullptr, MB_OK | MB_ICONERROR | MB_TEXT_TRACED, "@Traced\nonce"), IDOK);
    EXPECT_EQ(Log_count("Traced"), 0);
    EXPECT_EQ(Log_count("once"), 0);
}

TEST_F(ShellServicesTest, MonitorMenuOnlyWhileTheSessionWindowIsInUse)
{
    Install_fake_desktop(true);
    iPcMon = 7;
    SelectMonitorLevel(CMD_MON_ALL);
    EXPECT_EQ(iPcMon, 7);
    EXPECT_EQ(checked_item, 0);
    useSession = 1;
    const struct {
        int command, level;
    } cases[] = {{CMD_MON_ERRORS, 50}, {CMD_MON_MOST, 100}, {CMD_MON_ALL, 500}, {CMD_MON_OFF, 0}};
    for (const auto& c : cases) {
        SelectMonitorLevel(c.command);
        EXPECT_EQ(iPcMon, c.level);
        EXPECT_EQ(checked_item, c.command);
    }
    SelectMonitorLevel(3479);
    EXPECT_EQ(checked_item, CMD_MON_OFF);
}

TEST_F(ShellServicesTest, WindowTextsAndTheSessionCommandLine)
{
    Install_fake_desktop(true);
    SetWindowTextF(&Window_session, "%s (%d)", "Session", 2);
    SetWindowTextF(&Window_lcd, "%s", std::string(60, 'A').c_str());
    const char lcd_text[] = {'S', 'i', 'm', ' ', char(0xB0), 'F', 0};  // a byte above 127: not plain ASCII
    SetWindowTextF(&Window_lcd, "%s", lcd_text);
    ASSERT_EQ(window_texts.size(), 3u);
    EXPECT_EQ(window_texts[0], "Session (2)");
    EXPECT_EQ(window_texts[1], std::string(40, 'A'));  // the LCD title keeps 40 characters
    EXPECT_EQ(window_texts[2].substr(0, 4), "Sim ");
    EXPECT_GT(window_texts[2].size(), 6u);  // converted to UTF-8

    EXPECT_EQ(SessionPrintf("GET %s", "syst_x"), 10);
    EXPECT_EQ(command_line_text, "GET syst_x");
    command_line_text = "PUT a 1\nsecond line" + std::string(200, 'z');
    EXPECT_STREQ(GetSessionCommandLine(), "PUT a 1");
    command_line_text = std::string(200, 'q');
    EXPECT_EQ(std::string(GetSessionCommandLine()), std::string(SESSION_COMMAND_LINE_MAX, 'q'));
}

TEST_F(ShellServicesTest, ColourReportShowsRedGreenBlue)
{
    crFgMmi = 0x800000;
    crBgMmi = 0xC0C0C0;
    crFgAlt = 0x0000FF;
    crBgAlt = 0x00FF00;
    crFg = 0x123456;
    crBg = 0;
    EXPECT_STREQ(ColorInfo("> "),
                 ">           R   G   B            R   G   B\n"
                 "> crFgMmi   0   0 128  > crBgMmi 192 192 192\n"
                 "> crFgAlt 255   0   0  > crBgAlt   0 255   0\n"
                 "> crFg     86  52  18  > crBg      0   0   0\n");
    const std::string pixels = PixelInfo("");
    EXPECT_EQ(pixels.rfind("            W    H\n", 0), 0u);
    EXPECT_NE(pixels.find("lcd_sizes(0-"), std::string::npos);
}

// The change actions of the store and controller names rebuild the LCD window's title (and
// szLcdDesc, the caption of the window's boxes) at once, whichever name changes.
TEST_F(ShellServicesTest, TheNameChangesRebuildTheWindowTitle)
{
    Install_fake_desktop(true);
    const bool was = ok_to_access_db;
    ok_to_access_db = true;  // the database start has run
    this_38_addr = 0;
    Db_puts("", syst_store_name);
    Db_puts("", syst_qrc38_name);
    const struct {
        uint16_t pnum;
        const char* name;
        const char* title;
    } steps[] = {
        {syst_store_name, "Corner Market", "Corner Market, Unit 0"},
        {syst_qrc38_name, "Dairy", "Corner Market, Dairy"},
        {syst_store_name, "", "Win 430, Dairy"},
        {syst_qrc38_name, "", "Win 430, Unit 0"},
    };
    for (const auto& st : steps) {
        window_texts.clear();
        ASSERT_EQ(Db_puts(st.name, st.pnum), AOK) << st.title;
        ASSERT_FALSE(window_texts.empty()) << st.title;
        EXPECT_EQ(window_texts.back(), st.title);
        EXPECT_STREQ(szLcdDesc, st.title);
    }
    ok_to_access_db = was;
}

// The shell installs the host's name resolution for the firmware, which asks it before it hands
// a host name to its controller's SNMP task.
TEST_F(ShellServicesTest, TheHostsNameResolutionIsInstalled)
{
    Host_name_resolves = nullptr;
    Install_fake_desktop(true);
    ASSERT_NE(Host_name_resolves, nullptr);
    EXPECT_TRUE(Host_name_resolves("127.0.0.1"));
    EXPECT_TRUE(Host_name_resolves("localhost"));
    EXPECT_FALSE(Host_name_resolves("no host"));
    EXPECT_FALSE(Host_name_resolves(""));
}

}  // namespace

}  // namespace shell_services_test_file
