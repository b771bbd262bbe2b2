// The command line of the program: the gateway form, the snapshot named at its head, what is
// left for the console, and the console's line assembly from standard input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/shell.h"
#include "platform/files.h"
#include "text/phrases.h"
#include "kernel/system.h"
#include "win/program.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace program_test_file {

namespace {

// Message texts in the order the hook received them. The list outlives a test, so SetUp empties it
// and the snapshot test empties it again for each row.
std::vector<std::string> boxes;

// Answers at once with IDOK, so code that asks the user something goes on without a window or a
// click.
int Capture_box(void*, unsigned, const char* text)
{
    boxes.emplace_back(text);
    return IDOK;
}

int Quiet(const char*, va_list) { return 0; }

// Drops leading blanks only. Parsing overwrites what it has used with blanks, so "47.1.2.M.3 MON
// 50" leaves eleven blanks before "MON 50". A buffer of nothing but blanks gives "", and trailing
// blanks stay, so they would show up as a mismatch.
std::string Trimmed(const char* s)
{
    std::string t(s);
    const size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? "" : t.substr(a);
}

class ProgramCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Value-initialised, so the services not set here start out null or zero rather than
        // holding stack garbage.
        Shell_services s{};
        s.vprint = Quiet;
        s.show_message = Capture_box;
        Install_shell_services(s);
        boxes.clear();
        load_fname12[0] = 0;
    }
    void TearDown() override
    {
        // Parsing leaves its results in these globals. They go back to controller mode here, or
        // the next test in the process would start as whatever unit the last line named.
        unit_type = UNIT_CONTROLLER;
        this_unit_addr = 0;
        this_38_addr = 0;
        this_38_connport = 0;
        g_i47iteration = 0;
        Reset_shell_services();
    }
    static void Parse(const char* line)
    {
        // The parser works in place on this global buffer. The line is passed through "%s" so that
        // a percent sign in it is plain text, and anything too long for the buffer is cut.
        std::snprintf(shell_cmdline, sizeof shell_cmdline, "%s", line);
        ParseCommandLineMode();
    }
};

TEST_F(ProgramCommandLine, GatewayFormAndControllerFallback)
{
    struct Case {
        const char* line;
        // What the gateway rows expect: the unit is 100 plus the second field, so "47.3.1.F" gives
        // 103; the third field is the controller; the letters L, E, F and M give ports 0, 1, 2 and
        // 3; an optional fifth field is the iteration, 0 when absent. A line that breaks the form
        // falls back to type 38 as a whole, with no field kept.
        int type, unit, controller, port, iteration;
        const char* lcd_title;
        const char* session_title;
        const char* rest;
    } cases[] = {
        {"47.1.2.E", 47, 101, 2, 1, 0, "Win 430 - Unit 2", "Win 430 - Unit 2 (SESSION) Conn:E", ""},
        {"47.1.2.M.3 MON 50", 47, 101, 2, 3, 3, "Win 430 - Unit 2", "Win 430 - Unit 2 (SESSION) Conn:M", "MON 50"},
        {"  47.0.9.L STARTR", 47, 100, 9, 0, 0, "Win 430 - Unit 9", "Win 430 - Unit 9 (SESSION) Conn:L", "STARTR"},
        {"47.3.1.F", 47, 103, 1, 2, 0, "Win 430 - Unit 1", "Win 430 - Unit 1 (SESSION) Conn:F", ""},
        {"47.12.2.E", 38, 0, 0, -1, 0, "Sim 430", "Sim 430 (SESSION)", "47.12.2.E"},
        {"47.1.2.X", 38, 0, 0, -1, 0, "Sim 430", "Sim 430 (SESSION)", "47.1.2.X"},
        {"47.1.2.5", 38, 0, 0, -1, 0, "Sim 430", "Sim 430 (SESSION)", "47.1.2.5"},
        {"47.1", 38, 0, 0, -1, 0, "Sim 430", "Sim 430 (SESSION)", "47.1"},
        {"MON 50", 38, 0, 0, -1, 0, "Sim 430", "Sim 430 (SESSION)", "MON 50"},
        {"", 38, 0, 0, -1, 0, "Sim 430", "Sim 430 (SESSION)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Set to a value that is not one of the four ports. The fallback rows expect -1
        // afterwards, so a port picked up from a half-read gateway form would be noticed.
        this_38_connport = -1;
        Parse(c.line);
        EXPECT_EQ(unit_type, c.type);
        EXPECT_EQ(this_unit_addr, c.unit);
        EXPECT_EQ(this_38_addr, c.controller);
        EXPECT_EQ(this_38_connport, c.port);
        EXPECT_EQ(g_i47iteration, c.iteration);
        EXPECT_STREQ(szLcdDesc, c.lcd_title);
        EXPECT_STREQ(szSesDesc, c.session_title);
        EXPECT_EQ(Trimmed(shell_cmdline), c.rest);
        EXPECT_EQ(std::strlen(shell_cmdline), std::strlen(c.line)) << "the line is blanked, not shortened";
    }
}

TEST_F(ProgramCommandLine, SnapshotAtTheHead)
{
    // The data folder holds two snapshots and a file that is none.
    char tmpl[] = "/tmp/win38_program_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    platform::Fs_clear_roots();
    ASSERT_EQ(platform::Fs_allow_root(dir), 0);
    // Copied as a whole array, not as a string, so the restore at the end brings back each byte of
    // the path.
    char saved_path[sizeof szDbPath];
    std::memcpy(saved_path, szDbPath, sizeof saved_path);
    std::snprintf(szDbPath, sizeof szDbPath, "%s/", dir.c_str());
    const char snapshot[] = "site\0\x02\x02\x00\x01\x00\x00\x08\x1d\x0c\x0e\x1a\x08\x00";
    for (const char* name : {"MYSITE.S38", "PLANT.S38"}) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The data has zero bytes inside it, so strlen would stop after "site". sizeof counts all
        // of it, and the 1 taken off is the terminator the compiler adds to the literal.
        std::fwrite(snapshot, 1, sizeof snapshot - 1, f);
        std::fclose(f);
    }
    // Right extension, wrong content: the file exists and its name fits, so the refusal of
    // "bad.S38" has to come from what is inside.
    std::FILE* f = std::fopen((dir + "/BAD.S38").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a snapshot at all", f);
    std::fclose(f);

    // The flag named tells whether the head of the line asked for a snapshot, not whether one can
    // be loaded. "bad.S38; STARTR" returns true and shows a box, leaves the file name empty and
    // still hands STARTR on. Accepted names come out in capitals with the extension and without a
    // folder: "c:\db\plant.s38" becomes "PLANT.S38".
    struct Case { const char* line; bool named; const char* file; const char* rest; bool box; } cases[] = {
        {"LOAD mysite", true, "MYSITE.S38", "", false},
        {"load  mysite;STARTR", true, "MYSITE.S38", "STARTR", false},
        {"mysite.S38; STARTR", true, "MYSITE.S38", "STARTR", false},
        {"c:\\db\\plant.s38 MON 50", true, "PLANT.S38", "MON 50", false},
        {"LOAD toolongname", true, "", "", true},
        {"LOAD ../../etc/x", true, "", "", true},
        // Missing, or no snapshot: the box, and nothing to load (the database stays).
        {"LOAD nosuch", true, "", "", true},
        {"bad.S38; STARTR", true, "", "STARTR", true},
        // LOAD with no name still asks for a snapshot: the box, nothing to load, no command.
        {"LOAD", true, "", "", true},
        {" load;STARTR", true, "", "STARTR", true},
        {"LOADX", false, "", "LOADX", false},
        {"mysite.txt STARTR", false, "", "mysite.txt STARTR", false},
        {"STARTR", false, "", "STARTR", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Parse(c.line);
        // Emptied after the parse and before the call under test, so the count below covers the
        // snapshot step alone. The file name is cleared for the same reason: a name left by the
        // row before could pass for this row's.
        boxes.clear();
        load_fname12[0] = 0;
        EXPECT_EQ(Take_command_line_snapshot(), c.named);
        EXPECT_STREQ(load_fname12, c.file);
        EXPECT_EQ(Trimmed(shell_cmdline), c.rest);
        // An ASSERT, because the next check reads boxes[0], which must exist.
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            // rfind with position 0 can match only at the start, so this tests the prefix and
            // leaves the rest of the message open.
            EXPECT_EQ(boxes[0].rfind("@Sim 38 Startup Error\nCannot LOAD file: ", 0), 0u);
        }
    }
    std::memcpy(szDbPath, saved_path, sizeof saved_path);
    platform::Fs_clear_roots();
    std::filesystem::remove_all(dir);
}

TEST(ProgramSpawn, ErrorTexts)
{
    // Handed to each call as working space, so a returned text is compared before the next call
    // can write there.
    char scratch[32];
    EXPECT_STREQ(Spawn_error_text(2, scratch), "File or Path not found\n");
    EXPECT_STREQ(Spawn_error_text(7, scratch), "Arg list exceeds 1024 bytes\n");
    EXPECT_STREQ(Spawn_error_text(8, scratch), "File is not executable\n");
    EXPECT_STREQ(Spawn_error_text(12, scratch), "Not enough memory\n");
    // On Linux 2, 7, 8 and 12 are ENOENT, E2BIG, ENOEXEC and ENOMEM. 13 stands for the codes
    // without wording of their own, where the number itself is shown.
    EXPECT_STREQ(Spawn_error_text(13, scratch), "errno = 13\n");
}

}  // namespace

}  // namespace program_test_file
