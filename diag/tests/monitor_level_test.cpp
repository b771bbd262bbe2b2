// The monitor level: the global level and its suppression count, parameters' own levels, and
// the console command MON.
#include <gtest/gtest.h>

#include "Database/pdef.h"
#include "diag/monitor_level.h"
#include "diag/tests/console_fixture.h"

using console_test::boxes;

// The names of this file are its own also where it is compiled in a batch with others.
namespace monitor_level_test_file {

namespace {

using Monitor = console_test::Console;

// Levels are kept by parameter index, so the number is converted first.
int Level_of(int pnum) { return Param_monitor_level(Db_pidx(pnum)); }

}  // namespace

TEST_F(Monitor, AGlobalLevelLeavesParametersAlone)
{
    // A level of its own beforehand, so that a global command that touched it would show.
    Set_param_monitor_level(Db_pidx(1002), 7);
    EXPECT_TRUE(Run("mon 100"));
    EXPECT_EQ(iPcMon, 100);
    EXPECT_EQ(Level_of(1002), 7);
    EXPECT_TRUE(Monitor_level_on(100));
    // A question is answered up to and including the global level: 100 passes, 101 does not.
    EXPECT_FALSE(Monitor_level_on(101));
}

TEST_F(Monitor, ANegativeLevelSuppressesThatManyQuestions)
{
    iPcMon = 100;
    EXPECT_TRUE(Run("mon -3"));
    EXPECT_EQ(iPcMon, 100);
    // Each question uses up one of the three suppressions, so the repeated lines differ in effect:
    // the count goes 3, 2, 1, 0 and the fourth question is answered by the level again.
    EXPECT_FALSE(Monitor_level_on(1));
    EXPECT_FALSE(Monitor_level_on(1));
    EXPECT_FALSE(Monitor_level_on(1));
    EXPECT_TRUE(Monitor_level_on(1));
}

TEST_F(Monitor, LevelsOutsideAByteChangeNoParameter)
{
    // The values just above and just below a byte. Without a parameter list -1 would set the
    // suppression count, so that is checked to be still 0.
    for (const char* line : {"mon 256 1002", "mon -1 1002"}) {
        boxes.clear();
        EXPECT_TRUE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Monitor level for parameters must be in range 0-255.");
        EXPECT_EQ(Level_of(1002), 0);
        EXPECT_EQ(mon_skip_count, 0);
    }
}

TEST_F(Monitor, ListsSetTheNamedParametersAndAllSetsEveryOne)
{
    // The unknown name is passed over and the list goes on to 9026.
    EXPECT_TRUE(Run("mon 50 1002 1001 nosuch 9026"));
    EXPECT_EQ(Level_of(1002), 50);
    EXPECT_EQ(Level_of(9026), 50);
    EXPECT_EQ(Level_of(1000), 0);
    EXPECT_TRUE(Run("mon 0 1002"));
    EXPECT_EQ(Level_of(1002), 0);
    EXPECT_TRUE(Run("mon 60 all 1002 x"));
    EXPECT_EQ(Level_of(1000), 60);
    // The last parameter is reached by its index directly, not by a number.
    EXPECT_EQ(Param_monitor_level(PARAM_COUNT - 1), 60);
    EXPECT_TRUE(Run("mon 0 ALL"));
    EXPECT_EQ(Level_of(9026), 0);
}

TEST_F(Monitor, AWatchedParameterIsTracedOnceByTheEngine)
{
    EXPECT_TRUE(Run("mon 5 9026;mon 10"));
    // Drops what the MON commands logged, leaving only the lines of the read.
    engine_test::log_lines.clear();
    EXPECT_TRUE(Run("getb 9026 1"));
    EXPECT_EQ(Lines_with("hist_sram_atomic"), 1);
}

TEST_F(Monitor, WithoutALevelTheSyntaxIsShown)
{
    EXPECT_TRUE(Run("mon;mon x"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Syntax:  MON level [ALL | param_list..]");
    // A null argument text is accepted too and returns true.
    EXPECT_TRUE(Monitor_command(nullptr));
}

}  // namespace monitor_level_test_file
