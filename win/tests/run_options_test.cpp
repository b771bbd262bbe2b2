/*
 * Checks how the text values for headless mode, clock and script turn into a Run_options, and how
 * argv is put back together as one command line. The clock tables use a fresh Run_options and
 * error string for each row, so the fields expected after a refusal show what the parser had
 * already stored. The result and the error text must agree: true with an empty text, false with a
 * filled one.
 */
#include <gtest/gtest.h>

#include "win/run_options.h"

TEST(RunOptions, ClockValues)
{
    struct Case {
        const char* clock;
        bool ok;
        // Stored before the date is read: "virtual@2026-02-29T00:00:00" is refused, yet the flag
        // is set and the start stays -1.
        bool is_virtual;
        // Seconds since 1970 in UTC, -1 when no date was taken. 2026-12-14T08:30:05 is 20801 days
        // of 86400 seconds plus 30605, which makes 1797237005.
        int64_t start;
    };
    const Case cases[] = {
        {nullptr, true, false, -1},
        {"real", true, false, -1},
        {"virtual", true, true, -1},
        {"virtual@1970-01-01T00:00:00", true, true, 0},
        {"virtual@2026-12-14T08:30:05", true, true, 1797237005},
        {"virtual@2026-02-29T00:00:00", false, true, -1},
        {"virtual@2026-12-14", false, true, -1},
        {"virtual@2026-12-14T08:30:05x", false, true, -1},
        {"virtualx", false, false, -1},
        {"fast", false, false, -1},
    };
    for (const Case& c : cases) {
        Run_options o;
        std::string err;
        EXPECT_EQ(Parse_run_options(nullptr, c.clock, nullptr, &o, &err), c.ok) << (c.clock ? c.clock : "null");
        EXPECT_EQ(o.virtual_clock, c.is_virtual) << (c.clock ? c.clock : "null");
        EXPECT_EQ(o.virtual_start, c.start) << (c.clock ? c.clock : "null");
        EXPECT_EQ(err.empty(), c.ok);
    }
}

// ",rate=R" after either virtual form: R virtual seconds to a real second, 0.001 to 1000000.
TEST(RunOptions, ClockRate)
{
    struct Case {
        const char* clock;
        bool ok;
        // -1 when no rate was taken. Date and rate are kept independently: a bad date leaves a
        // rate of 60 in place, and a lone trailing comma leaves the start in place.
        double rate;
        int64_t start;
    };
    const Case cases[] = {
        {"virtual", true, -1, -1},
        {"virtual,rate=60", true, 60, -1},
        {"virtual@2026-12-14T08:30:05,rate=60", true, 60, 1797237005},
        {"virtual@2026-12-14T08:30:05,rate=0.5", true, 0.5, 1797237005},
        {"virtual,rate=0.001", true, 0.001, -1},
        {"virtual,rate=1000000", true, 1000000, -1},
        {"virtual,rate=1000000.1", false, -1, -1},
        {"virtual,rate=0", false, -1, -1},
        {"virtual,rate=0.0009", false, -1, -1},
        {"virtual,rate=-5", false, -1, -1},
        {"virtual,rate=1e3", false, -1, -1},
        {"virtual,rate=6.0.1", false, -1, -1},
        {"virtual,rate=", false, -1, -1},
        {"virtual,rate=.", false, -1, -1},
        {"virtual,speed=60", false, -1, -1},
        {"virtual,", false, -1, -1},
        {"virtual@2026-12-14T08:30:05,", false, -1, 1797237005},
        {"virtual@2026-02-29T00:00:00,rate=60", false, 60, -1},
        {"real,rate=60", false, -1, -1},
    };
    for (const Case& c : cases) {
        Run_options o;
        std::string err;
        EXPECT_EQ(Parse_run_options(nullptr, c.clock, nullptr, &o, &err), c.ok) << c.clock;
        EXPECT_EQ(o.virtual_rate, c.rate) << c.clock;
        EXPECT_EQ(o.virtual_start, c.start) << c.clock;
        EXPECT_EQ(err.empty(), c.ok) << c.clock;
    }
}

TEST(RunOptions, HeadlessAndCommandLine)
{
    Run_options o;
    std::string err;
    ASSERT_TRUE(Parse_run_options("1", nullptr, "t.txt", &o, &err));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "t.txt");
    // The same object again: "0" has to clear the flag that the first call set.
    ASSERT_TRUE(Parse_run_options("0", nullptr, nullptr, &o, &err));
    EXPECT_FALSE(o.headless);

    // Arrays, since argv needs writable char pointers. The program name is skipped, and a quoted
    // name split over two arguments is joined by one blank with its quotes kept.
    char a0[] = "win38", a1[] = "47.1.2.E", a2[] = "\"load", a3[] = "x.S38\"";
    char* argv[] = {a0, a1, a2, a3};
    EXPECT_EQ(Join_command_line(4, argv), "47.1.2.E \"load x.S38\"");
    EXPECT_EQ(Join_command_line(1, argv), "");
}
