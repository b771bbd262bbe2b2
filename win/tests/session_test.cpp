// The session window's logic: the history ring and its arrow keys, CMDBUF, the keys of both
// edits, the command line's run, the command under the caret, the text limit, masked access
// codes, and the window-free menu commands.
#include "win/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Database/pnum.h"
#include "diag/console.h"
#include "diag/tests/console_fixture.h"
#include "win/settings.h"
#include "win/shell_services.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace session_test_file {

namespace {

namespace fs = std::filesystem;
using engine_test::log_lines;

// Puts the session's globals (history ring, full flag, last key) in a known state and points the
// settings file into a folder of its own, so that menu commands can write settings for real.
class Session : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        Session_history_reset();
        session_text_full = 0;
        session_key = 0;
        // An array and not a literal pointer, because mkdtemp writes the final name over the X
        // characters.
        char tmpl[] = "/tmp/win38_session_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        Set_settings_file_path((dir / "QRA47.INI").c_str());
        // Values are saved in table order, and TearDown puts them back by the same index.
        for (const ini_setting& r : ini_settings) saved.push_back(r.value);
    }
    void TearDown() override
    {
        for (int i = 0; i < INI_SETTING_COUNT; ++i) ini_settings[i].value = saved[size_t(i)];
        // The path is let go before its folder is deleted, so later tests do not work on a file
        // that is gone.
        Set_settings_file_path(nullptr);
        fs::remove_all(dir);
        session_text_full = 0;
        session_key = 0;
        Console::TearDown();
    }
    // Joins the log entries into one string, so a search also finds text that was printed in
    // several pieces.
    static std::string All_lines()
    {
        std::string all;
        for (const auto& l : log_lines) all += l;
        return all;
    }
    fs::path dir;
    std::vector<int32_t> saved;
};

TEST_F(Session, ArrowsWalkTheHistoryRing)
{
    // After a reset the walk stands on an empty entry, with HELP just before it and CLS just after
    // it. Up from there wraps round the ring to HELP.
    EXPECT_STREQ(Session_history_up(), "HELP");
    // Back to the starting point. Without this, Down from HELP would only reach the empty entry,
    // not CLS.
    Session_history_reset();
    EXPECT_STREQ(Session_history_down(), "CLS");
    EXPECT_STREQ(Session_history_down(), "VARS");
    EXPECT_STREQ(Session_history_up(), "CLS");
    EXPECT_STREQ(Session_history_up(), "");
    EXPECT_STREQ(Session_history_up(), "HELP");

    // The key itself moves the walk one step further back, from HELP to GETSECONDS. Reading the
    // current entry afterwards does not move it.
    EXPECT_EQ(Session_command_key_down(SESSION_VK_UP), Session_key_action::show_history);
    EXPECT_STREQ(Session_history_current(), "GETSECONDS");
    EXPECT_EQ(session_key, SESSION_VK_UP);
}

TEST_F(Session, NewCommandsFillTheRingAndCmdbufMarksTheWriteIndex)
{
    EXPECT_FALSE(Session_history_remember("help"));  // already there, other letter case
    // Each text is new to the ring, so each is accepted and takes one slot. After as many commands
    // as there are slots the write index is back at 0.
    for (int i = 0; i < SESSION_HISTORY_COUNT; ++i) EXPECT_TRUE(Session_history_remember(("PDESC " + std::to_string(1000 + i)).c_str()));
    EXPECT_EQ(session_history.write_index, 0);
    EXPECT_STREQ(session_history.entry[0], "PDESC 1000");
    // Goes into slot 0 over "PDESC 1000", the oldest entry, and moves the index to 1.
    EXPECT_TRUE(Session_history_remember("PIDX 1001"));
    EXPECT_EQ(session_history.write_index, 1);

    log_lines.clear();
    PrintCommandBuffer();
    const std::string all = All_lines();
    EXPECT_EQ(all.rfind("Command Buffer\n\n", 0), 0u) << all;
    EXPECT_NE(all.find("  01:PIDX 1001\n"), std::string::npos) << all;
    EXPECT_NE(all.find(" >02:PDESC 1001\n"), std::string::npos) << all;
    EXPECT_NE(all.find("  10:PDESC 1009\n"), std::string::npos) << all;
}

TEST_F(Session, KeysOfBothEdits)
{
    using A = Session_key_action;
    // One key press can arrive twice, as a key-down code and then as a character. Tab moves the
    // focus on key-down and its character is dropped, so no tab lands in the text. Enter in the
    // output edit works the other way round: the key-down passes and '\r' does the work. With the
    // text flag off, Shift and Enter is passed on as well.
    struct row {
        bool output;
        int code;
        bool is_char, shift, text;
        A action;
    };
    const row rows[] = {
        {false, SESSION_VK_TAB, false, false, false, A::focus_output},
        {false, SESSION_VK_RETURN, false, false, false, A::run_command_line},
        {false, SESSION_VK_ESCAPE, false, false, false, A::clear_command_line},
        {false, 'A', false, false, false, A::pass},
        {false, '\t', true, false, false, A::drop},
        {false, 'x', true, false, false, A::pass},
        {true, SESSION_VK_TAB, false, false, false, A::focus_lcd},
        {true, SESSION_VK_ESCAPE, false, false, false, A::clear_caret_line},
        {true, SESSION_VK_RETURN, false, false, false, A::pass},
        {true, '\t', true, false, true, A::drop},
        {true, '\r', true, false, true, A::run_here},
        {true, '\r', true, true, true, A::run_bottom},
        {true, '\r', true, true, false, A::pass},
        {true, 'q', true, false, true, A::pass},
    };
    for (const row& r : rows) {
        A got;
        if (!r.output) got = r.is_char ? Session_command_char(r.code) : Session_command_key_down(r.code);
        else got = r.is_char ? Session_output_char(r.code, r.shift, r.text) : Session_output_key_down(r.code);
        EXPECT_EQ(got, r.action) << r.output << " " << r.code;
        // The code is recorded for each key, also for those that are passed on or dropped.
        EXPECT_EQ(session_key, r.code);
    }
}

TEST_F(Session, CommandLineRunsEchoesAndRemembers)
{
    log_lines.clear();
    // Only the text before the line feed is run, echoed and remembered.
    EXPECT_TRUE(Session_run_command_line("pdesc 4826\nsecond line ignored"));
    EXPECT_EQ(log_lines.front(), "\n>pdesc 4826\n");
    EXPECT_STREQ(session_history.entry[0], "pdesc 4826");
    EXPECT_EQ(session_history.write_index, 1);
    // Already in the history in another letter case: runs, nothing added.
    EXPECT_TRUE(Session_run_command_line("PDESC 4826"));
    EXPECT_EQ(session_history.write_index, 1);

    log_lines.clear();
    // An unknown command returns false and stays out of the history, so the write index does not
    // move.
    EXPECT_FALSE(Session_run_command_line("NOSUCHWORD"));
    EXPECT_EQ(log_lines.back(), "Unknown command\n");
    EXPECT_EQ(session_history.write_index, 1);

    // Only the first 150 characters of the line run.
    const std::string long_line = "HELP " + std::string(200, 'x');
    log_lines.clear();
    Session_run_command_line(long_line.c_str());
    // "HELP " takes 5 of the 150 characters, so 145 of the 200 x's are left in the echo.
    EXPECT_EQ(log_lines.front(), "\n>" + long_line.substr(0, SESSION_LINE_MAX) + "\n");
}

TEST_F(Session, AccessCodesAreMaskedInEchoAndHistory)
{
    char out[200];
    struct row {
        const char* in;
        const char* shown;
    };
    // Only a value written to parameter 4826 is hidden; the same form with 1001 is shown as typed,
    // and GETVAL has nothing to hide. The mask is four stars whatever the length, so "5" does not
    // give away that it is one digit. One blank is put after the equals sign even where none was
    // typed, and commands after a semicolon stay readable.
    const row rows[] = {
        {"PUTVAL 4826 0 = 1234", "PUTVAL 4826 0 = ****"},
        {">glputval 4826 1 =4321;HELP", ">glputval 4826 1 = ****;HELP"},
        {"FORCEVAL 4826 3 = 5", "FORCEVAL 4826 3 = ****"},
        {"PUTVAL 1001 = 7", "PUTVAL 1001 = 7"},
        {"GETVAL 4826 0", "GETVAL 4826 0"},
        {"HELP; PUTVAL 4826 2 = 99", "HELP; PUTVAL 4826 2 = ****"},
    };
    for (const row& r : rows) EXPECT_STREQ(Session_mask_command(r.in, out, sizeof out), r.shown) << r.in;

    log_lines.clear();
    Session_run_command_line("PUTVAL 4826 0 = 1234");
    EXPECT_EQ(All_lines().find("1234"), std::string::npos) << All_lines();
    // The history counts as much as the echo, since the arrow keys would bring a stored code back
    // to the screen.
    for (const auto& e : session_history.entry) EXPECT_EQ(std::string(e).find("1234"), std::string::npos);
}

TEST_F(Session, CaretCommandTakesTheLineOrTheSelection)
{
    // Offsets for the rows below: "VARS" starts at 6 with its line feed at 10, "abc def" runs from
    // 11 to 18, "ghi jkl" from 19 to 26, and the text is 27 long.
    const std::string text = "first\nVARS\nabc def\nghi jkl\n";
    session_caret_run run{};
    struct row {
        // With start equal to end there is no selection, and the whole line round the caret is
        // taken. Otherwise exactly the selected characters are taken and a line feed is added: 15
        // to 22 gives "def\nghi" plus "\n". The end offset is still that of the full last line,
        // here 26.
        int start, end;
        const char* command;
        int last_line_end;
    };
    const row rows[] = {
        {8, 8, "VARS\n", 10},             // caret inside "VARS"
        {6, 6, "VARS\n", 10},             // caret at its start
        {15, 22, "def\nghi\n", 26},       // middle of one line to the middle of the next
        {11, 18, "abc def\n", 18},        // one whole line selected
        {27, 27, "\n", 27},               // the empty last line
    };
    for (const row& r : rows) {
        ASSERT_TRUE(Session_caret_command(text.c_str(), int(text.size()), r.start, r.end, &run)) << r.start;
        EXPECT_EQ(std::string(run.command), r.command) << r.start << "-" << r.end;
        EXPECT_EQ(run.command_length, int(std::strlen(r.command)));
        EXPECT_EQ(run.last_line_end, r.last_line_end) << r.start << "-" << r.end;
    }
    // An end beyond the 27 characters, or a start behind the end, is refused.
    EXPECT_FALSE(Session_caret_command(text.c_str(), int(text.size()), 5, 40, &run));
    EXPECT_FALSE(Session_caret_command(text.c_str(), int(text.size()), 9, 3, &run));

    // With its line feed the command must stay below 10000 characters.
    const std::string big(SESSION_RUN_BUFFER - 2, 'x');
    // The text, its line feed and the terminator fill the buffer exactly. One character more, as
    // in the next case, leaves no room for the terminator.
    EXPECT_TRUE(Session_caret_command(big.c_str(), int(big.size()), 0, 0, &run));
    const std::string too_big(SESSION_RUN_BUFFER - 1, 'x');
    EXPECT_FALSE(Session_caret_command(too_big.c_str(), int(too_big.size()), 3, 3, &run));
    console_test::boxes.clear();
    Session_too_large();
    ASSERT_EQ(console_test::boxes.size(), 1u);
    EXPECT_EQ(console_test::boxes[0], "Input Command(s) are Too Large");
    EXPECT_EQ(log_lines.back(), "ERROR: Input Command(s) are Too Large\n");

    // Text that is not empty and does not end in a line feed needs one; empty text does not.
    EXPECT_TRUE(Session_needs_line_end("a\nb", 3));
    EXPECT_FALSE(Session_needs_line_end("a\n", 2));
    EXPECT_FALSE(Session_needs_line_end("", 0));
}

TEST_F(Session, TheTextLimitFillsTheAreaAndStopsTheTrace)
{
    EXPECT_EQ(Session_insert_room(100, 0, 50), 50);
    EXPECT_EQ(session_text_full, 0);
    // 10 characters are free and 5 selected ones will be replaced, so 15 fit exactly. An exact fit
    // does not set the full flag.
    EXPECT_EQ(Session_insert_room(SESSION_TEXT_LIMIT - 10, 5, 15), 15);  // the selection makes room
    EXPECT_EQ(session_text_full, 0);
    // 25 are wanted and 10 are free: the first 10 are granted, and cutting the text is what sets
    // the flag.
    EXPECT_EQ(Session_insert_room(SESSION_TEXT_LIMIT - 10, 0, 25), 10);
    EXPECT_EQ(session_text_full, 1);
    EXPECT_EQ(Session_insert_room(SESSION_TEXT_LIMIT, 0, 1), 0);
    // The flag is dropped when the text is cleared.
    Session_text_cleared();
    EXPECT_EQ(session_text_full, 0);
}

TEST_F(Session, SwitchItemsToggleAndWriteTheirSettings)
{
    const struct {
        int command;
        int setting;
        const char* key;
    } rows[] = {
        {3484, INI_MON_READS, "MonReads"}, {3485, INI_MON_WRITES, "MonWrites"}, {3486, INI_MON_OCTL, "MonOCTL"},
        {3487, INI_MON_47LOAD, "Mon47Load"}, {3488, INI_MON_GLPUT, "MonGlPut"}, {3489, INI_MON_LCD, "MonLcd"},
        {3490, INI_PCPRINTF_SCRN, "PcPrintfScrn"}, {3491, INI_PCPRINTF_FILE, "PcPrintfFile"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Session_switch_setting(r.command), r.setting);
        // Any value other than 0 counts as on, so the toggle is compared with 0 or 1 and not with
        // the old number. Memory and file are both checked, since the command has to change the
        // two together.
        const int before = ini_settings[r.setting].value != 0;
        ASSERT_TRUE(Session_menu_command(r.command));
        EXPECT_EQ(ini_settings[r.setting].value, before ? 0 : 1) << r.key;
        EXPECT_EQ(Ini_get_int(ini_settings[r.setting].section, r.key), before ? 0 : 1) << r.key;
    }
    // The numbers just outside the block 3484 to 3491 belong to no switch.
    EXPECT_EQ(Session_switch_setting(3483), -1);
    EXPECT_EQ(Session_switch_setting(3492), -1);
    EXPECT_FALSE(Session_menu_command(3474));
}

TEST_F(Session, ReportsAndStylesAndClose)
{
    log_lines.clear();
    EXPECT_TRUE(Session_menu_command(CMD_COLOR_INFO));
    EXPECT_NE(All_lines().find("crFgMmi"), std::string::npos);
    EXPECT_TRUE(Session_menu_command(CMD_PIXEL_INFO));
    EXPECT_NE(All_lines().find("lcd.chr"), std::string::npos);

    // Three commands share style 0 and the others run 4, 2, 1, so the style cannot be worked out
    // from the command number. -1 means the command is no style.
    const int styles[][2] = {{3493, 0}, {3494, 0}, {3495, 0}, {3496, 4}, {3497, 2}, {3498, 1}, {3499, -1}};
    for (const auto& s : styles) EXPECT_EQ(Session_style_of_command(s[0]), s[1]) << s[0];

    Session_close_settings();
    EXPECT_EQ(Ini_get_int("Win 38", "SessionWin"), 0);
    EXPECT_EQ(Ini_get_int("Win 38", "SessionMenu"), 1);
    Session_store_place(10, 20, 300, 200);
    // The key name depends on mode and instance, so it is asked for rather than written out. The
    // place is stored in the file and kept in memory as well.
    EXPECT_EQ(Ini_get_int("Win 38", Window_key(KEY_SESSION_W)), 300);
    EXPECT_EQ(session_window_place.h, 200);
}

}  // namespace

}  // namespace session_test_file
