// The LCD window's commands without windows: task toggles and their console commands, the
// sizes of Maximize and Large Window, the close request while controllers are initialised,
// and the grid scroll bar's arithmetic.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/msg_line.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/link_task.h"
#include "platform/loop.h"
#include "win/lcd_commands.h"
#include "win/program.h"
#include "win/settings.h"
#include "win/snapshot.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_commands_test_file {

namespace {

std::vector<std::string> lines;
std::vector<std::pair<int, bool>> checks;
std::vector<int> sizes;
int answer = IDNO;
std::vector<std::string> boxes;

int Capture(const char* fmt, va_list ap)
{
    char line[512];
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    lines.emplace_back(line);
    return n;
}

int Box(void*, unsigned, const char* text)
{
    boxes.emplace_back(text);
    return answer;
}

// Sets the initialisation flag's first element straight in its storage.
void Set_init_flag(uint8_t v) { pdef[Db_pidx(octl_init_flag)].value[0] = v; }

void Check(int command, bool on) { checks.emplace_back(command, on); }
void Size(int which) { sizes.push_back(which); }
std::vector<std::pair<int, bool>> enables;
void Enable(int command, bool on) { enables.emplace_back(command, on); }
int wizards = 0;
int file_choices = 0;

class LcdCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Loop_init(platform::Clock_mode::virtual_time, 0);
        lines.clear();
        checks.clear();
        sizes.clear();
        boxes.clear();
        Shell_services s{};
        s.vprint = Capture;
        s.show_message = Box;
        Install_shell_services(s);
        Db_fill_defaults();
        unit_type = UNIT_CONTROLLER;
        Reset_lcd_task_toggles();
        Program_shutdown_reset();
        Lcd_command_host host{};
        host.check_item = Check;
        host.set_size = Size;
        host.enable_item = Enable;
        host.load_database_wizard = [] { ++wizards; };
        host.choose_load_files = [] { ++file_choices; };
        Set_lcd_command_host(host);
        enables.clear();
        wizards = 0;
        file_choices = 0;
    }
    void TearDown() override
    {
        Set_lcd_command_host(Lcd_command_host{});
        Reset_shell_services();
    }
    bool Logged(const std::string& part) const
    {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LcdCommands, HvacToggleRunsStartThenStopAndKeepsTheCheckInStep)
{
    ASSERT_TRUE(Lcd_command(LCMD_HVAC_TASK));
    EXPECT_TRUE(Lcd_task_toggle(LCMD_HVAC_TASK));
    ASSERT_TRUE(Lcd_command(LCMD_HVAC_TASK));
    EXPECT_FALSE(Lcd_task_toggle(LCMD_HVAC_TASK));
    EXPECT_FALSE(Logged("not available"));
    // The toggle and its check mark flip whether or not the task could be reached.
    const std::vector<std::pair<int, bool>> want = {{LCMD_HVAC_TASK, true}, {LCMD_HVAC_TASK, false}};
    EXPECT_EQ(checks, want);
    EXPECT_FALSE(Lcd_task_toggle(LCMD_LIGHTING_TASK));
}

TEST_F(LcdCommands, TaskTogglesBelongToTheControllerOnly)
{
    unit_type = UNIT_GATEWAY;
    EXPECT_FALSE(Lcd_command(LCMD_REFRIG_TASK));
    EXPECT_FALSE(Lcd_task_toggle(LCMD_REFRIG_TASK));
    EXPECT_TRUE(checks.empty());
}

// "Make it so!" (with the setting SimMenu only) authorises this instance's connection with the
// level 257, unless another unit's connection is connected and logged in.
TEST_F(LcdCommands, MakeItSoAuthorisesUnlessAnotherUserIs)
{
    char tmpl[] = "/tmp/win38_lcd_commands_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string ini = std::string(tmpl) + "/QRA47.INI";
    Set_settings_file_path(ini.c_str());
    const uint8_t saved_uconn = this_uconn;
    this_uconn = 1;
    EXPECT_FALSE(Lcd_command(LCMD_MAKE_IT_SO)) << "without SimMenu";
    EXPECT_EQ(Db_getval(syst_auth_acct_level, 1), 0);
    ASSERT_EQ(Ini_put_int("Win 38", "SimMenu", 1), 0);

    // Another unit in slot 2, logged in: denied, nothing changes.
    ASSERT_EQ(Db_putval(4 * 20 + 7, syst_uconn_info, 2), AOK);
    ASSERT_EQ(Db_putval(3, syst_auth_level, 2), AOK);
    std::memset(&msg_line, 0, sizeof msg_line);
    EXPECT_TRUE(Lcd_command(LCMD_MAKE_IT_SO));
    EXPECT_EQ(Db_getval(syst_auth_acct_level, 1), 0);
    EXPECT_NE(std::string(msg_line.text).find("Access Denied! Other user authorized."), std::string::npos) << msg_line.text;

    // Nobody else: authorised.
    ASSERT_EQ(Db_putval(255, syst_uconn_info, 2), AOK);
    std::memset(&msg_line, 0, sizeof msg_line);
    EXPECT_TRUE(Lcd_command(LCMD_MAKE_IT_SO));
    EXPECT_EQ(Db_getval(syst_auth_acct_level, 1), 257);
    EXPECT_NE(std::string(msg_line.text).find("User Authorized"), std::string::npos) << msg_line.text;

    this_uconn = saved_uconn;
    Set_settings_file_path(nullptr);
    std::filesystem::remove_all(tmpl);
}

// A gateway's Load Database and Load Files send a database or files to the controller and
// reset it: they are offered to a supervisor (level 0) of this gateway's own connection only.
// Their menu items are greyed otherwise, and the command itself, however it arrives, is refused
// in words with nothing opened.
TEST_F(LcdCommands, GatewayLoadCommandsNeedASupervisorOfThisConnection)
{
    struct Case {
        int uconn;
        int level;
        bool offered;
    };
    const Case cases[] = {{3, 0, true}, {3, 1, false}, {3, 7, false}, {0, 0, false}};
    const uint8_t saved_uconn = this_uconn;
    unit_type = UNIT_GATEWAY;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "connection " << c.uconn << " level " << c.level);
        enables.clear();
        wizards = file_choices = 0;
        this_uconn = uint8_t(c.uconn);
        // Another connection's level must not count for this one.
        ASSERT_EQ(Db_putval(c.level == 0 ? 7 : 0, syst_auth_level, 2), AOK);
        if (c.uconn) {
            ASSERT_EQ(Db_putval(c.level, syst_auth_level, c.uconn), AOK);
        }
        Snapshot_enable_load_menus();
        EXPECT_EQ(Load_menus_enabled(), c.offered);
        const std::vector<std::pair<int, bool>> want = {{LCMD_LOAD_FILES, c.offered},
                                                        {LCMD_LOAD_DATABASE, c.offered}};
        EXPECT_EQ(enables, want);

        std::memset(&msg_line, 0, sizeof msg_line);
        EXPECT_TRUE(Lcd_command(LCMD_LOAD_DATABASE));
        EXPECT_TRUE(Lcd_command(LCMD_LOAD_FILES));
        EXPECT_EQ(wizards, c.offered ? 1 : 0);
        EXPECT_EQ(file_choices, c.offered ? 1 : 0);
        const bool denied = std::string(msg_line.text).find("Access Denied! Improper authorization.") != std::string::npos;
        EXPECT_EQ(denied, !c.offered) << msg_line.text;
    }
    this_uconn = saved_uconn;
}

TEST_F(LcdCommands, MaximizeAndLargeWindowBothGiveTheLargeSize)
{
    EXPECT_TRUE(Lcd_command(LCMD_SYS_MAXIMIZE));
    EXPECT_TRUE(Lcd_command(LCMD_LARGE_WINDOW));
    EXPECT_TRUE(Lcd_command(LCMD_SMALL_WINDOW));
    const std::vector<int> want = {LCD_SIZE_LARGE, LCD_SIZE_LARGE, LCD_SIZE_SMALL};
    EXPECT_EQ(sizes, want);
}

TEST_F(LcdCommands, UnknownIdsGetDefaultProcessing)
{
    for (int id : {3440, 3441, 0xF010, 0})
        EXPECT_FALSE(Lcd_command(id)) << id;
}

TEST_F(LcdCommands, CloseWhileInitialisingAnsweredNoKeepsRunning)
{
    ok_to_access_db = true;
    Set_init_flag(253);
    answer = IDNO;
    EXPECT_FALSE(Lcd_close_request());
    EXPECT_FALSE(platform::Quit_requested());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("@Initialization Warning\n"), std::string::npos);

    answer = IDYES;
    EXPECT_TRUE(Lcd_close_request());
    EXPECT_TRUE(platform::Quit_requested());
}

TEST_F(LcdCommands, CloseWithoutInitialisationAsksNothing)
{
    ok_to_access_db = true;
    Set_init_flag(0);
    EXPECT_TRUE(Lcd_close_request());
    EXPECT_TRUE(boxes.empty());
}

TEST(GridScrollArith, EveryScrollCode)
{
    struct Case {
        int code, position, thumb, direction, rows, now;
    };
    // A grid of 8 visible and 30 total rows.
    const Case cases[] = {
        {SB_LINEUP, 5, 0, 1, 1, 4},      {SB_LINEDOWN, 5, 0, 3, 1, 6},
        {SB_PAGEUP, 10, 0, 1, 8, 2},     {SB_PAGEDOWN, 10, 0, 3, 8, 18},
        {SB_THUMBTRACK, 4, 9, 3, 5, 9},  {SB_THUMBPOSITION, 9, 4, 1, 5, 4},
        {SB_TOP, 7, 0, 1, 7, 0},         {SB_BOTTOM, 7, 0, 3, 23, 30},
    };
    for (const Case& c : cases) {
        grid_scroll_step s{};
        ASSERT_TRUE(Grid_scroll_arith(c.position, c.code, c.thumb, 8, 30, &s)) << c.code;
        EXPECT_EQ(s.direction, c.direction) << c.code;
        EXPECT_EQ(s.rows, c.rows) << c.code;
        EXPECT_EQ(s.position, c.now) << c.code;
    }
    EXPECT_FALSE(Grid_scroll_arith(3, SB_ENDSCROLL, 0, 8, 30, nullptr));
}

}  // namespace

}  // namespace lcd_commands_test_file
