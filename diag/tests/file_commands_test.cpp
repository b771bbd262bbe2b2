// The console's file, display and shell commands: command files run through IMPORT, text files
// counted and stripped, programs started through EXEC, screens written by SAVESCREEN, the
// window settings of INI, the LCD colours of RGB, the output log of VIEW, VIEWNUM and VIEWSTR,
// and the session window's CLS and CMDBUF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "diag/file_commands.h"
#include "text/output_log.h"
#include "diag/tests/console_fixture.h"
#include "flash/tests/failing_writes.h"
#include "kernel/tests/temp_folder.h"

using console_test::boxes;
using engine_test::log_lines;

// The names of this file are its own also where it is compiled in a batch with others.
namespace file_commands_test_file {

namespace {

namespace fs = std::filesystem;

// What the fake shell saw.
std::vector<std::vector<std::string>> spawned;
// The value Fake_spawn hands back: with 0 EXEC succeeds, with the 2 used below it fails.
int spawn_result = 0;
std::map<std::string, int32_t> settings;
std::vector<std::pair<std::string, int32_t>> settings_written;
int settings_write_result = 0;
// Indexed by the LCD_COLOUR_ constants; it holds the stored colours as well as the two in use.
uint32_t colours[LCD_COLOUR_COUNT];
int repaints = 0, background_repaints = 0, clears = 0, buffer_lists = 0;

// argv ends with a null pointer. The strings are copied, so a test can look at them after the
// command has returned.
int Fake_spawn(char* const argv[])
{
    std::vector<std::string> args;
    for (int i = 0; argv[i]; ++i) args.emplace_back(argv[i]);
    spawned.push_back(args);
    return spawn_result;
}
bool Fake_read_setting(const char* key, int32_t* value)
{
    // An unknown key returns false and leaves *value as it was.
    const auto it = settings.find(key);
    if (it == settings.end()) return false;
    *value = it->second;
    return true;
}
// The image saves the shell was asked for, and what the next one answers.
std::vector<std::string> saved_images;
bool save_result = true;
bool Fake_save_snapshot(const char* name, char*, bool with_trailer)
{
    // The flag is folded into the recorded name, so one string comparison checks both the name and
    // that no trailer was asked for.
    saved_images.push_back(std::string(name) + (with_trailer ? " with trailer" : ""));
    return save_result;
}

int Fake_write_setting(const char* key, int32_t value)
{
    // The call is recorded and the value stored even when a failure is to be returned, so later
    // reads see the new value.
    settings_written.emplace_back(key, value);
    settings[key] = value;
    return settings_write_result;
}
uint32_t Fake_get_colour(int which) { return colours[which]; }
void Fake_set_colour(int which, uint32_t c) { colours[which] = c; }

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Log_text()
{
    // The length comes from alt_view_len and not from a terminator, so a wrong length in the log
    // shows up as a wrong string.
    return std::string(alt_view_buf, size_t(alt_view_len));
}

// Every shell service these commands reach is replaced by a fake that records its calls in the
// globals above, and SetUp resets them all. The run tree has "38" as the current folder and "Mmi"
// beside it, because SAVESCREEN works on the sibling folder. Commands go through Run of the base
// class; results are read from boxes, log_lines, Log_text and the files.
class Files : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        // The braces clear all pointers, so a service not set below is null; a test for a command
        // that needs another one must add it here.
        Shell_services s{};
        s.vprint = engine_test::Capture;
        s.show_message = console_test::Capture_box;
        s.spawn_program = Fake_spawn;
        s.read_window_setting = Fake_read_setting;
        s.write_window_setting = Fake_write_setting;
        s.get_lcd_colour = Fake_get_colour;
        s.set_lcd_colour = Fake_set_colour;
        // A lambda without captures converts to a plain function pointer, which is why the
        // counters are globals.
        s.repaint_lcd = [] { ++repaints; };
        s.apply_background_colour = [] { ++background_repaints; };
        s.clear_session_text = [] { ++clears; };
        s.print_command_buffer = [] { ++buffer_lists; };
        s.save_snapshot = Fake_save_snapshot;
        Install_shell_services(s);
        saved_images.clear();
        save_result = true;
        spawned.clear();
        spawn_result = 0;
        // The values differ where it matters (10 and 20 for the two heights), so a command that
        // shows the wrong pair is caught.
        settings = {{"TendRight", 0}, {"TendBottom", 1}, {"w320", 0}, {"h320", 10}, {"w640", 0}, {"h640", 20}};
        settings_written.clear();
        settings_write_result = 0;
        // Each colour starts different, so two equal ones in a test can only come from a copy.
        for (int i = 0; i < LCD_COLOUR_COUNT; ++i) colours[i] = 0x10 + uint32_t(i);
        repaints = background_repaints = clears = buffer_lists = 0;
        alt_view_len = 0;
        alt_view_buf[0] = 0;

        root_ = Test_temp_folder("file_commands_test_");
        fs::remove_all(root_);
        fs::create_directories(root_ / "38");
        fs::create_directories(root_ / "Mmi");
        old_cwd_ = fs::current_path();
        fs::current_path(root_ / "38");
    }
    void TearDown() override
    {
        fs::current_path(old_cwd_);
        fs::remove_all(root_);
        // One RGB test switches to the alternate screens; this flag is global and would change the
        // colours picked in later tests.
        lcd_display.alternate = 0;
        Console::TearDown();
    }
    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the newlines as given, since tests compare files byte for byte.
        std::ofstream(root_ / "38" / name, std::ios::binary) << text;
    }
    bool Logged(const std::string& line) const
    {
        for (const std::string& l : log_lines)
            if (l == line) return true;
        return false;
    }
    fs::path root_, old_cwd_;
};

// ---- IMPORT ----

TEST_F(Files, ImportRefusesAMissingNameExtraTextAndAFileItCannotOpen)
{
    Write("cmds.txt", "TEST 1\n");
    struct row {
        const char* line;
        const char* box;  // the one box, or
        const char* log;  // the one log line (the file layer's refusal of a name)
    };
    // Each row has exactly one of box and log set: the command's own errors go to a box, while a
    // refused name is reported in the log only. The refusal shows the name with its backslashes
    // already turned into slashes.
    const row rows[] = {
        {"IMPORT", "No file name specified for IMPORT", nullptr},
        {"IMPORT cmds.txt more", "Extra text after IMPORT filename", nullptr},
        {"IMPORT nothere.txt", "Cannot open IMPORT file nothere.txt", nullptr},
        // Names are confined to the run tree.
        {"IMPORT /etc/hostname", nullptr, "ERROR: file name refused: /etc/hostname\n"},
        {"IMPORT ..\\..\\..\\..\\..\\..\\etc\\hostname", nullptr,
         "ERROR: file name refused: ../../../../../../etc/hostname\n"},
    };
    for (const row& r : rows) {
        boxes.clear();
        engine_test::log_lines.clear();
        EXPECT_FALSE(Run(r.line)) << r.line;
        // Checking the other channel too makes sure that a failure is reported once and not twice.
        if (r.box) {
            ASSERT_EQ(boxes.size(), 1u) << r.line;
            EXPECT_EQ(boxes[0], r.box);
        } else {
            EXPECT_TRUE(boxes.empty()) << r.line;
            ASSERT_EQ(engine_test::log_lines.size(), 1u) << r.line;
            EXPECT_EQ(engine_test::log_lines[0], r.log);
        }
    }
}

TEST_F(Files, ImportRunsEachLineAndStopsTheRunAtAFailingCommand)
{
    // ";" is no separator inside the file, a ">" is not dropped, comments and empty lines go.
    Write("cmds.txt", "VIEWSTR 0 0 one;two|\n\n// a comment\nBOGUS 1 2\nVIEWSTR 0 0 never|\n");
    // The first line keeps its ";" and writes "one;two". BOGUS then fails, which stops the file
    // before "never" and also the typed line before "after".
    EXPECT_FALSE(Run("IMPORT cmds.txt;VIEWSTR 0 0 after|"));
    EXPECT_EQ(Log_text(), "one;two\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unknown command: BOGUS");

    boxes.clear();
    // At the console a leading ">" is dropped; in a file it stays part of the command name, which
    // is then unknown.
    Write("echo.txt", ">VIEWSTR 0 0 x\n");
    EXPECT_FALSE(Run("IMPORT echo.txt"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unknown command: >VIEWSTR");
}

TEST_F(Files, NestedImportsKeepTheirOwnReaders)
{
    Write("outer.txt", "VIEWSTR 0 0 a|\nIMPORT inner.txt\nVIEWSTR 0 0 c|\n");
    Write("inner.txt", "VIEWSTR 0 0 b|\n");
    EXPECT_TRUE(Run("IMPORT outer.txt;VIEWSTR 0 0 d|"));
    // The order shows that the outer file goes on after the inner one ends, and that the typed
    // line goes on after both.
    EXPECT_EQ(Log_text(), "a\nb\nc\nd\n");
}

TEST_F(Files, AFileThatImportsItselfFailsInsteadOfRunningAway)
{
    // Each level writes one "x" before it imports again, so the number of x characters is the
    // depth reached. No "|" is used, so they form one unbroken run.
    Write("self.txt", "VIEWSTR 0 0 x\nIMPORT self.txt\n");
    EXPECT_FALSE(Run("IMPORT self.txt"));
    EXPECT_EQ(Log_text(), std::string(IMPORT_DEPTH_MAX, 'x'));
    // Only the deepest level shows a box; the failure passes up through the others without further
    // messages.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "IMPORT files nested deeper than 16: self.txt");
}

// ---- TESTFILE and STRIPCOMMENTS ----

TEST_F(Files, TestfileCountsLogicalLines)
{
    // Four lines: "a", "b" joined with "c" by the backslash, the line left empty by its comment,
    // and "d". A removed comment still leaves its line to be counted.
    Write("t.txt", "a\nb \\\nc\n/* gone */\nd // gone\n");
    EXPECT_TRUE(Run("TESTFILE t.txt"));
    EXPECT_EQ(Last_line(), "Number of lines in t.txt: 4\n");

    EXPECT_FALSE(Run("TESTFILE"));
    EXPECT_FALSE(Run("TESTFILE none.txt"));
    ASSERT_EQ(boxes.size(), 2u);
    // A missing name is reported as "(none)" through the same message as a file that cannot be
    // opened.
    EXPECT_EQ(boxes[0], "Cannot open source file: (none)");
    EXPECT_EQ(boxes[1], "Cannot open source file: none.txt");
}

TEST_F(Files, StripcommentsWritesTheLinesWithoutComments)
{
    Write("src.c", "int a; /* one */\n// whole line\nchar* s = \"/* kept */\";\nb \\\nc\n");
    EXPECT_TRUE(Run("STRIPCOMMENTS src.c out.c"));
    // The blank before a comment stays, a line that was all comment becomes an empty line, comment
    // marks inside quotes are text, and the continued line is written as one: "b " plus "c" gives
    // "b c".
    EXPECT_EQ(Slurp(root_ / "38" / "out.c"), "int a; \n\nchar* s = \"/* kept */\";\nb c\n");
    EXPECT_EQ(Last_line(), "Stripped comments from src.c (wrote as out.c)\n");
    // No working file may remain beside the output after a successful run.
    EXPECT_FALSE(fs::exists(root_ / "38" / "out.c~"));
}

TEST_F(Files, StripcommentsMayRewriteItsOwnSource)
{
    // Larger than one chunk of the reader, so a truncated source would lose its tail.
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " // note\n";
    Write("big.txt", text);
    EXPECT_TRUE(Run("STRIPCOMMENTS big.txt big.txt"));
    const std::string out = Slurp(root_ / "38" / "big.txt");
    EXPECT_EQ(out.substr(0, 8), "line 0 \n");
    EXPECT_NE(out.find("line 1999 \n"), std::string::npos);
}

TEST_F(Files, StripcommentsErrors)
{
    Write("src.c", "x\n");
    struct row {
        const char* line;
        const char* box;
    };
    // The source is checked before the output, so the rows that complain about the output all name
    // a source that exists.
    const row rows[] = {
        {"STRIPCOMMENTS", "Cannot open source file: (none)"},
        {"STRIPCOMMENTS none.c out.c", "Cannot open source file: none.c"},
        {"STRIPCOMMENTS src.c", "Cannot create output file: (none)"},
        {"STRIPCOMMENTS src.c /etc/out.c", "Cannot create output file: /etc/out.c"},
        {"STRIPCOMMENTS src.c nofolder\\out.c", "Cannot create output file: nofolder\\out.c"},
    };
    for (const row& r : rows) {
        boxes.clear();
        EXPECT_FALSE(Run(r.line)) << r.line;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], r.box);
    }
}

// ---- EXEC ----

TEST_F(Files, ExecStartsTheProgramWithItsArguments)
{
    EXPECT_TRUE(Run("EXEC tool -a \"two words\" x"));
    ASSERT_EQ(spawned.size(), 1u);
    // The program name comes first, and a quoted argument arrives as one string without its
    // quotes.
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"tool", "-a", "two words", "x"}));

    // The failed start shows no box of its own: the single box counted below comes from the EXEC
    // without a program.
    spawn_result = 2;
    EXPECT_FALSE(Run("EXEC missing"));

    EXPECT_FALSE(Run("EXEC"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Syntax:  EXEC  filepath  [arg(s)]");
}

TEST_F(Files, ExecTakesFiftyArgumentsAndRefusesMore)
{
    std::string line = "EXEC prog";
    for (int i = 1; i <= 50; ++i) line += " a" + std::to_string(i);
    EXPECT_TRUE(Run(line));
    ASSERT_EQ(spawned.size(), 1u);
    // Fifty arguments plus the program name make 51 strings, so the limit does not count the
    // program.
    EXPECT_EQ(spawned[0].size(), 51u);

    line += " a51";
    log_lines.clear();
    EXPECT_FALSE(Run(line));
    // Still one start: the list is refused as a whole, not cut to fifty. The refusal is logged in
    // two pieces, and the first repeats the whole command line.
    EXPECT_EQ(spawned.size(), 1u);
    ASSERT_EQ(log_lines.size(), 2u);
    EXPECT_EQ(log_lines[0], "ERROR attempting \"" + line + "\":\n  ");
    EXPECT_EQ(log_lines[1], "Arg list exceeds 50 elements\n");
}

// ---- INI ----

TEST_F(Files, IniShowsThePairOfItsKey)
{
    struct row {
        const char* line;
        const char* shown;
    };
    // Keys match in any case, and either key of a pair shows both, spelled as they are stored.
    const row rows[] = {
        {"INI w320", "INI w320=0; INI h320=10\n"},
        {"INI H640", "INI w640=0; INI h640=20\n"},
        {"INI tendbottom", "INI TendRight=0; INI TendBottom=1\n"},
    };
    for (const row& r : rows) {
        EXPECT_TRUE(Run(r.line)) << r.line;
        EXPECT_EQ(Last_line(), r.shown);
    }
    EXPECT_TRUE(settings_written.empty());
}

TEST_F(Files, IniStoresAndWritesAValue)
{
    struct row {
        const char* line;
        const char* key;
        int32_t value;
    };
    // The value may follow "=", "=" with blanks around it, or just a blank. The sizes take any
    // whole number, even -3, but TendRight and TendBottom are flags: 5 is stored as 1.
    const row rows[] = {
        {"INI w320=400", "w320", 400},
        {"INI h320 = -3", "h320", -3},
        {"INI W640 = 7", "w640", 7},
        {"INI TendRight 5", "TendRight", 1},
        {"INI TENDBOTTOM=0", "TendBottom", 0},
    };
    for (const row& r : rows) {
        settings_written.clear();
        EXPECT_TRUE(Run(r.line)) << r.line;
        ASSERT_EQ(settings_written.size(), 1u) << r.line;
        EXPECT_EQ(settings_written[0].first, r.key);
        EXPECT_EQ(settings_written[0].second, r.value);
    }
    // A failed write makes the command fail even though the value itself was good.
    settings_write_result = -1;
    EXPECT_FALSE(Run("INI w320 1"));
}

TEST_F(Files, IniRefusesOtherKeysAndBadValues)
{
    // Besides unknown keys, this covers a word and a fraction as values. "lcdstyle" and "Language"
    // are refused like any other key outside the six in the usage text.
    for (const char* line : {"INI", "INI w999", "INI w320 x", "INI w320 1.5", "INI lcdstyle 1", "INI Language=1"}) {
        boxes.clear();
        EXPECT_FALSE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u) << line;
        EXPECT_EQ(boxes[0], "Syntax:  INI key[=][newvalue]  (set or view .INI value on the fly)\n"
                            "             key: h320, h640, TendRight, TendBottom, w320, w640");
    }
    EXPECT_TRUE(settings_written.empty());
}

TEST_F(Files, IniLeavesTheEqualsSignToTheCommandsAfterIt)
{
    // INI treats "=" as a separator only for its own arguments. If that lasted beyond the command,
    // the "=" of the VIEWSTR after it would be lost and the log would hold only a newline.
    EXPECT_TRUE(Run("INI w320=1;VIEWSTR 0 0 =|"));
    EXPECT_EQ(Log_text(), "=\n");
}

// ---- RGB ----

TEST_F(Files, RgbSetsTheStoredColourAndTheColoursInUse)
{
    // Cleared first, so that the check below proves RGB itself asked for the full refresh.
    lcd_full_refresh = false;
    EXPECT_TRUE(Run("RGB 1 2 3 fgmmi"));
    // Red is the lowest byte: 1, 2 and 3 pack to 1 + 2 * 0x100 + 3 * 0x10000 = 0x030201.
    EXPECT_EQ(colours[LCD_COLOUR_FG_MMI], 0x030201u);
    EXPECT_EQ(colours[LCD_COLOUR_FG], 0x030201u);
    // Both colours in use are taken anew from the stored ones, so the background follows as well
    // although only the foreground was named.
    EXPECT_EQ(colours[LCD_COLOUR_BG], colours[LCD_COLOUR_BG_MMI]);
    EXPECT_TRUE(lcd_full_refresh);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(background_repaints, 1);

    // The alternate background waits until the alternate screens are shown.
    EXPECT_TRUE(Run("RGB 255 0 0 BGALT"));
    // 255 red is 0x0000FF in this byte order. The colour is stored at once, but the background in
    // use still comes from the main screens.
    EXPECT_EQ(colours[LCD_COLOUR_BG_ALT], 0x0000FFu);
    EXPECT_EQ(colours[LCD_COLOUR_BG], colours[LCD_COLOUR_BG_MMI]);
    lcd_display.alternate = 1;
    EXPECT_TRUE(Run("RGB 256 -1 0 FGALT"));
    // Each part keeps its low eight bits: 256 becomes 0 and -1 becomes 255, which gives 0x00FF00.
    EXPECT_EQ(colours[LCD_COLOUR_FG_ALT], 0x00FF00u);
    EXPECT_EQ(colours[LCD_COLOUR_FG], 0x00FF00u);
    // The alternate background stored by the earlier command comes into use only now.
    EXPECT_EQ(colours[LCD_COLOUR_BG], 0x0000FFu);
}

TEST_F(Files, RgbWithBadInputShowsItsUsageAndChangesNothing)
{
    uint32_t before[LCD_COLOUR_COUNT];
    std::copy(std::begin(colours), std::end(colours), before);
    for (const char* line : {"RGB", "RGB 1 2 3", "RGB 1 2 x BGMMI", "RGB 1 2 3 BG"}) {
        boxes.clear();
        // Unlike most commands here, RGB succeeds after showing its usage, so a command file
        // carries on past a bad RGB line.
        EXPECT_TRUE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u) << line;
        EXPECT_EQ(boxes[0], "Syntax:  RGB  Red#  Green#  Blue#  ScrnAttr\n    where ScrnAttr is one of:\n"
                            "      BGMMI BGALT\n      FGMMI FGALT");
    }
    // "RGB 1 2 x BGMMI" has two good numbers, so this also shows that nothing is stored before all
    // the input has been read.
    EXPECT_TRUE(std::equal(std::begin(colours), std::end(colours), before));
    EXPECT_EQ(repaints, 0);
}

// ---- VIEW, VIEWNUM, VIEWSTR ----

TEST_F(Files, ViewWritesTheLogFromTheOffset)
{
    Output_write_at(0, 0, "hello\n");
    const std::string dashes(37, '-');
    struct row {
        const char* line;
        int offset;
        const char* text;
    };
    // A negative offset or a word counts as 0. An offset beyond the text is still shown in the
    // heading, but no text follows it, which the null marks.
    const row rows[] = {{"VIEW", 0, "hello\n"}, {"VIEW 2", 2, "llo\n"}, {"VIEW -4", 0, "hello\n"},
                        {"VIEW x", 0, "hello\n"}, {"VIEW 100000", 100000, nullptr}};
    for (const row& r : rows) {
        log_lines.clear();
        EXPECT_TRUE(Run(r.line));
        // Both lengths describe the whole buffer, so they stay 6 whatever the offset.
        std::vector<std::string> want = {dashes + "\n", "View Buffer, starting at offset " + std::to_string(r.offset) + "\n",
                                         "len      = 6\nstrlen() = 6\n", dashes + "\n"};
        if (r.text) want.emplace_back(r.text);
        want.push_back(dashes + "\n");
        EXPECT_EQ(log_lines, want) << r.line;
    }
}

TEST_F(Files, ViewnumAndViewstrWriteIntoTheLog)
{
    EXPECT_TRUE(Run("VIEWNUM 0 0 n=%03d| 7"));
    EXPECT_TRUE(Run("VIEWNUM 0 0 [%d]| x"));
    EXPECT_TRUE(Run("VIEWSTR 0 0 <%s>_| a_b|c"));
    EXPECT_TRUE(Run("VIEWSTR 0 0 100%%|"));
    // The results in turn: 7 printed with %03d, "x" read as 0, "_" and "|" replaced in the
    // argument as well as in the format, and "%%" printed as one percent sign without any
    // argument.
    EXPECT_EQ(Log_text(), "n=007\n[0]\n<a b\nc> \n100%\n");
    // Position 0 0 appended each time above; 1 1 is the first character of the log, so this
    // overwrites the "n" alone and leaves the rest.
    EXPECT_TRUE(Run("VIEWSTR 1 1 N"));
    EXPECT_EQ(Log_text(), "N=007\n[0]\n<a b\nc> \n100%\n");
}

TEST_F(Files, ViewnumAndViewstrRefuseBadPositionsAndFormats)
{
    struct row {
        const char* line;
        const char* box;
    };
    // The first three rows have a bad or missing position or format. In the others the format does
    // not fit the single argument that is passed: a second conversion or "*" would read an
    // argument that is not there, "%ld" expects a wider type, and "%n" would write through a
    // pointer.
    const row rows[] = {
        {"VIEWNUM x 0 %d 1", "VIEWNUM row col fmtstr [int] ('_'=>' ', '|'=>'\\n')"},
        {"VIEWNUM 0", "VIEWNUM row col fmtstr [int] ('_'=>' ', '|'=>'\\n')"},
        {"VIEWSTR 0 y %s a", "VIEWSTR row col fmtstr [str] ('_'=>' ', '|'=>'\\n')"},
        {"VIEWNUM 0 0 %s 1", "VIEWNUM format may hold one integer conversion only: %s"},
        {"VIEWNUM 0 0 %d%d 1", "VIEWNUM format may hold one integer conversion only: %d%d"},
        {"VIEWNUM 0 0 %ld 1", "VIEWNUM format may hold one integer conversion only: %ld"},
        {"VIEWSTR 0 0 %s%n a", "VIEWSTR format may hold one string conversion only: %s%n"},
        {"VIEWSTR 0 0 %*s a", "VIEWSTR format may hold one string conversion only: %*s"},
        {"VIEWSTR 0 0 %d a", "VIEWSTR format may hold one string conversion only: %d"},
    };
    for (const row& r : rows) {
        boxes.clear();
        EXPECT_FALSE(Run(r.line)) << r.line;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], r.box);
    }
    // None of the refused commands wrote even the plain part of its format.
    EXPECT_EQ(alt_view_len, 0);
}

// ---- CLS, CMDBUF, TEST ----

// SAVERAM stores the image without the trailer; a save the shell could not make (it says why)
// fails the command, so a command file or script does not go on as if it were saved.
TEST_F(Files, SaveramFailsWhenTheImageIsNotSaved)
{
    EXPECT_TRUE(Run("SAVERAM;TEST"));
    EXPECT_EQ(saved_images, std::vector<std::string>{"WIN38.RAM"});
    save_result = false;
    alt_view_len = 0;
    EXPECT_FALSE(Run("SAVERAM;VIEWSTR 0 0 after|"));
    // The failing save was attempted, so it is the service's answer that stops the run.
    EXPECT_EQ(saved_images.size(), 2u);
    EXPECT_EQ(Log_text(), "") << "the run stops at the failed save";
}

TEST_F(Files, SessionCommandsReachTheShell)
{
    // TEST succeeds without a box whether it gets no argument, a number or a word.
    EXPECT_TRUE(Run("CLS;CMDBUF;TEST;TEST 12;TEST x"));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(buffer_lists, 1);
    EXPECT_TRUE(boxes.empty());
}

// ---- SAVESCREEN ----

class Savescreen : public Files {
protected:
    void SetUp() override
    {
        // The base class must come first: it empties the run tree and makes the "Mmi" folder that
        // the screen source below is written into.
        Files::SetUp();
        Build_moi_names();
        Build_phrase_table();
        Register_compiled_screens();
        // The writer keeps the head of the existing source up to its marker line.
        std::ofstream(root_ / "Mmi" / "00-0001.scr", std::ios::binary)
            << "Main menu.\n\n/*** Generated by hand ********/\n\nold body\n";
    }
};

TEST_F(Savescreen, WritesTheNamedScreenWithItsExtensionAndGenerator)
{
    EXPECT_TRUE(Run("SAVESCREEN 00-0001 .bak"));
    EXPECT_TRUE(Logged("Saved ..\\mmi\\00-0001.bak\n"));
    const std::string bak = Slurp(root_ / "Mmi" / "00-0001.bak");
    // Without a quoted text the generator is "hand", and without an extension the file gets
    // ".tmp", as the second command shows.
    EXPECT_NE(bak.find("/*** Generated by hand ***"), std::string::npos);

    // The arguments are told apart by their form, so the quoted generator may stand before the
    // screen name.
    EXPECT_TRUE(Run("SAVESCREEN \"Win 38 000.740\" 00-0001"));
    EXPECT_TRUE(Logged("Saved ..\\mmi\\00-0001.tmp\n"));
    EXPECT_NE(Slurp(root_ / "Mmi" / "00-0001.tmp").find("/*** Generated by Win 38 000.740 ***"), std::string::npos);
}

TEST_F(Savescreen, AnUnknownScreenOrAFailedWriteFails)
{
    // A name of the right form that no screen has is logged as an error; the usage box is kept for
    // arguments of the wrong form.
    EXPECT_FALSE(Run("SAVESCREEN 99-9999"));
    EXPECT_TRUE(Logged("ERROR: Invalid screen name: 99-9999\n"));
    // Without the existing source there is no head to carry over, so the save fails although the
    // screen is known.
    fs::remove(root_ / "Mmi" / "00-0001.scr");
    EXPECT_FALSE(Run("SAVESCREEN 00-0001"));
    EXPECT_TRUE(Logged("ERROR trying to write: ..\\mmi\\00-0001.tmp\n"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Savescreen, UsageErrors)
{
    // In turn: a word, one digit too many, an extension that is too long, a stray sign, a letter
    // among the digits, the wrong separator, and a leading minus.
    for (const char* line : {"SAVESCREEN x", "SAVESCREEN 00-00011", "SAVESCREEN .bakup", "SAVESCREEN a!",
                             "SAVESCREEN 0a-0001", "SAVESCREEN 00_0001", "SAVESCREEN -1-0001"}) {
        boxes.clear();
        EXPECT_FALSE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u) << line;
        // Only the first 50 characters and the example are compared, so the rest of the usage text
        // can change without breaking this test.
        EXPECT_EQ(boxes[0].substr(0, 50), "Syntax:  SAVESCREEN  [nn-nnnn | ALL]  [.ext]  [\"ge");
        EXPECT_NE(boxes[0].find("Example: SAVESCREEN  00-0001  .bak  \"Win 38 000.740\""), std::string::npos);
    }
}

// ---- Links ----

// A symbolic link planted in the data folder or beside it sends no command outside the run
// tree: each command that opens, writes or deletes a file refuses the link with an error (or,
// deleting, removes the link itself), and the file and folder it points to stay as they were.
TEST_F(Savescreen, LinksInOrBesideTheDataFolderAreNeverFollowed)
{
    // The suffix is added to the string rather than as a path element, which puts this folder
    // beside the run tree and not inside it.
    const fs::path outside = root_.string() + "_outside";
    fs::remove_all(outside);
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt", std::ios::binary) << "TEST 1\n";
    // Read-only is an unusual mode for a new file, so a command that set the mode through a link
    // would be noticed below.
    fs::permissions(outside / "secret.txt", fs::perms::owner_read);
    // A usable screen source waits behind the link: if SAVESCREEN followed it, the save could
    // succeed, so its failure can only come from the refusal.
    std::ofstream(outside / "00-0001.scr", std::ios::binary) << "Main menu.\n\n/*** Generated by hand ********/\n";
    Write("plain.txt", "TEST 1\n");

    struct row {
        const char* line;
        const char* link;      // made in the run tree, relative to it
        const char* target;    // relative to the outside folder ("" the folder itself)
        bool result;
        const char* logged;    // a line that must be logged (the refusal)
    };
    // Opening through a link is refused, both for the file itself and for a folder on the way to
    // it. The two rows that succeed act on the name: STRIPCOMMENTS puts a new file in its place,
    // and KILLRAM deletes it.
    const row rows[] = {
        {"TESTFILE link.txt", "38/link.txt", "secret.txt", false, "ERROR: symbolic link refused: link.txt\n"},
        {"IMPORT link.txt", "38/link.txt", "secret.txt", false, "ERROR: symbolic link refused: link.txt\n"},
        {"STRIPCOMMENTS link.txt copy.txt", "38/link.txt", "secret.txt", false,
         "ERROR: symbolic link refused: link.txt\n"},
        {"STRIPCOMMENTS plain.txt link.txt", "38/link.txt", "secret.txt", true, "Stripped comments from plain.txt (wrote as link.txt)\n"},
        {"STRIPCOMMENTS plain.txt ..\\beside\\copy.txt", "beside", "", false,
         "ERROR: symbolic link refused: ../beside/copy.txt\n"},
        {"PVAL 4900 20 link.txt", "38/link.txt", "secret.txt", false, "ERROR: symbolic link refused: link.txt\n"},
        {"PMEM link.txt", "38/link.txt", "secret.txt", false, "ERROR: symbolic link refused: link.txt\n"},
        {"PMEM ..\\beside\\pmem.txt", "beside", "", false, "ERROR: symbolic link refused: ../beside/pmem.txt\n"},
        {"SAVESCREEN 00-0001 .bak", "Mmi", "", false, "ERROR: symbolic link refused: ../mmi/00-0001.scr\n"},
        {"KILLRAM", "38/WIN38.RAM", "secret.txt", true, "WIN38.RAM deleted\n"},
    };
    // One row needs "Mmi" as the name of its link, and fs::remove in the loop could not delete a
    // folder that still holds files.
    fs::remove_all(root_ / "Mmi");
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        log_lines.clear();
        const fs::path link = root_ / r.link;
        fs::remove(link);
        // An empty target appends nothing but a separator, so the link then points to the outside
        // folder itself.
        fs::create_symlink(outside / r.target, link);
        EXPECT_EQ(Run(r.line), r.result);
        EXPECT_TRUE(Logged(r.logged)) << (log_lines.empty() ? "" : log_lines.back());
        // Replacing a name replaces the link, never the file it points to.
        if (r.result) {
            // True both when an ordinary file has taken the name and when nothing is left there.
            EXPECT_FALSE(fs::is_symlink(link));
        }
        fs::remove(link);
        // Three things are checked after every row: the content and the mode of the target, and
        // that no file was added to or removed from the outside folder.
        EXPECT_EQ(Slurp(outside / "secret.txt"), "TEST 1\n");
        EXPECT_EQ(fs::status(outside / "secret.txt").permissions() & fs::perms::all, fs::perms::owner_read);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(outside)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"00-0001.scr", "secret.txt"}));
    }
    fs::permissions(outside / "secret.txt", fs::perms::owner_all);
    fs::remove_all(outside);
}

// A copy of a file that holds access codes is its owner's only, whatever the original's mode.
TEST_F(Files, StripcommentsCopyIsOwnerOnly)
{
    Write("WIN38.RAM", "image\n");
    // The source is readable by everyone, so a copy that took over its mode would fail the check
    // below; the copy must allow its owner to read and write and nobody else anything.
    fs::permissions(root_ / "38" / "WIN38.RAM", fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(Run("STRIPCOMMENTS WIN38.RAM copy.ram"));
    EXPECT_EQ(fs::status(root_ / "38" / "copy.ram").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// STRIPCOMMENTS on a failing disk keeps the old output file, at every failing step.
TEST_F(Files, StripcommentsKeepsTheOldOutputOnAFailingDisk)
{
    std::string text;
    for (int i = 0; i < 5; ++i) text += "line " + std::to_string(i) + " // note\n";
    Write("in.txt", text);
    Write("out.txt", "the old output\n");
    // The command is passed as a function because it has to be run anew for each step that is made
    // to fail. The old text differs from any stripped line, so a partly written output cannot pass
    // for it.
    failing_writes::Expect_old_file_kept_at_every_step(root_ / "38" / "out.txt",
                                                       [] { return Run("STRIPCOMMENTS in.txt out.txt"); });
}

// SAVESCREEN on a failing disk keeps the old screen file.
TEST_F(Savescreen, KeepsTheOldFileOnAFailingDisk)
{
    // The file at risk is the existing ".bak"; the ".scr" made in SetUp is only the source of the
    // head.
    std::ofstream(root_ / "Mmi" / "00-0001.bak", std::ios::binary) << "old\n";
    failing_writes::Expect_old_file_kept_at_every_step(root_ / "Mmi" / "00-0001.bak",
                                                       [] { return Run("SAVESCREEN 00-0001 .bak"); });
}

// ---- S38 ----

// The snapshot roles the shell names, each row as the service returns them, and the one line
// S38 writes: the three base names (empty for a role without a file) and the release level.
TEST_F(Files, S38NamesTheRolesInOneLine)
{
    struct row {
        const char *load, *save, *del;
        uint16_t level;
        const char* line;
    };
    // 65535 is the largest level the type can hold and must not be printed as a negative number.
    // The second row has all three names different, so that swapped roles would show.
    static const row rows[] = {
        {"", "ZZ-00001", "", 0, "Load(); Save(ZZ-00001); Delete(); rl_47(0)"},
        {"ZZ-00003", "ZZ-00004", "ZZ-00001", 1234, "Load(ZZ-00003); Save(ZZ-00004); Delete(ZZ-00001); rl_47(1234)"},
        {"ZZ-00007", "ZZ-00007", "", 65535, "Load(ZZ-00007); Save(ZZ-00007); Delete(); rl_47(65535)"},
    };
    // The service is a plain function pointer, so its lambda cannot capture; it can reach the
    // current row only through a static variable.
    static const row* current = nullptr;
    // This replaces the whole set installed by SetUp, so in this test only printing and the
    // snapshot names are available.
    Shell_services s{};
    s.vprint = engine_test::Capture;
    s.next_auto_snapshot_name = [](char* load, char* save, char* del) {
        std::strcpy(load, current->load);
        std::strcpy(save, current->save);
        std::strcpy(del, current->del);
        return current->level;
    };
    Install_shell_services(s);
    for (const row& r : rows) {
        current = &r;
        log_lines.clear();
        ASSERT_TRUE(Run("S38"));
        EXPECT_TRUE(Logged(std::string(r.line) + "\n")) << r.line;
        // The count makes sure that the expected line is the only one written.
        EXPECT_EQ(log_lines.size(), 1u);
    }
}

}  // namespace

}  // namespace file_commands_test_file
