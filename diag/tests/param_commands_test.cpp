// The parameter access commands: every access form, element counting and narrowing, the
// trace lines, the usage errors and which of them fail a run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/engine_types.h"
#include "Database/load.h"
#include "Mmi/editor.h"
#include "diag/console.h"
#include "diag/param_commands.h"
#include "diag/tests/console_fixture.h"

using console_test::boxes;
using engine_test::Stored;
using engine_test::Store;

// The names of this file are its own also where it is compiled in a batch with others.
namespace param_commands_test_file {

namespace {

constexpr uint16_t BYTES32 = 9026;   // hist_sram_atomic: 32 bytes, no hooks
constexpr uint16_t TEXTS18 = 4800;   // syst_pvcs_revision: 18 texts of 33 bytes
constexpr uint16_t FLOATS5 = 1106;   // rfsg_max_kelvin_variance: 5 floats in tenths
constexpr uint16_t GRID5X5 = 1011;   // refr_sctn_grp_index: 5 x 5 bytes

class Params : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        for (uint32_t i = 0; i < 32; ++i) Store<uint8_t>(BYTES32, i, 0);
    }
    std::string Text(uint32_t element) const
    {
        const pdef_rec& r = pdef[Db_pidx(TEXTS18)];
        return reinterpret_cast<const char*>(r.value + element * r.esize);
    }
};

}  // namespace

TEST_F(Params, TheLastValueFillsTheRemainingElements)
{
    EXPECT_TRUE(Run("putb 9026 range 1 3 = 4"));
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 0), 4);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 1), 4);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 2), 4);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 3), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Lines_with("hist_sram_atomic"), 1);
    // Two values for three elements: the second fills the third.
    EXPECT_TRUE(Run("putb 9026 range 1 3 = 1 2"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 0), 1);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 1), 2);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 2), 2);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 3), 0);
}

TEST_F(Params, SurplusValuesAreIgnoredWithAWarningAfterTheWrite)
{
    // One element to fill and three values; a decimal comma is two values.
    struct {
        const char* line;
        uint32_t element;
        uint8_t stored;
    } const cases[] = {
        {"putb 9026 4 = 1 2 3", 3, 1},
        {"putb 9026 range 5 6 = 7 8 9", 5, 8},
        {"putfval 1106 1 = 25,5", 0, 250},
    };
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_TRUE(Run(c.line)) << c.line;
        ASSERT_EQ(boxes.size(), 1u) << c.line;
        EXPECT_EQ(boxes[0], "Input list too long:  extra value(s) ignored.");
    }
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 3), 1);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 4), 7);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 5), 8);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 6), 0);
    EXPECT_EQ(Stored<int16_t>(FLOATS5, 0), 250);  // 25.0 in tenths

    // A write the database refuses gives no warning: nothing of the list was taken.
    boxes.clear();
    EXPECT_TRUE(Run("putb 9026 99 = 1 2"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Lines_with("ERROR(DIM): hist_sram_atomic"), 1);
}

TEST_F(Params, NarrowedValuesAreCountedAndReported)
{
    // More digits than a float keeps.
    EXPECT_TRUE(Run("putf 1106 1 = 1.23456789"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "1 value(s) lost precision due to data-type conversion.");

    // The repeated last value counts again each time it is stored.
    boxes.clear();
    EXPECT_TRUE(Run("putf 1106 range 1 3 = 0.123456789"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "3 value(s) lost precision due to data-type conversion.");
}

TEST_F(Params, FloatsThatReadBackAsTypedAreNotNarrowed)
{
    for (const char* value : {"0.1", "0.3", "1.1", "12.7", "-2.35", "1234567", "1e-3"}) {
        boxes.clear();
        EXPECT_TRUE(Run(std::string("putf 1106 1 = ") + value)) << value;
        EXPECT_TRUE(boxes.empty()) << value << ": " << (boxes.empty() ? "" : boxes[0]);
    }
    EXPECT_TRUE(Run("putf 1106 1 = 2.000000001"));
    ASSERT_EQ(boxes.size(), 1u);
}

// The trace of a write shows what the element then holds: a float is stored in tenths (or whole
// units) half away from zero, so 1/4 is traced as the 0.3 it became, not the 0.2 that printing
// 0.25 to one place gives.
TEST_F(Params, TheTraceOfAWriteShowsWhatWasStored)
{
    struct row {
        const char* line;
        const char* traced;
    } const rows[] = {
        {"putf 1106 1 = 1/4", "PUTF(1106,1) = 0.3"},
        {"putf 1106 1 = 0.25", "PUTF(1106,1) = 0.3"},
        {"putf 1106 1 = -0.25", "PUTF(1106,1) = -0.3"},
        {"putf 1106 1 = 0.35", "PUTF(1106,1) = 0.3"},  // the float 0.35 lies just below 0.35
        {"putf 9026 1 = 2.5", "PUTF(9026,1) = 3.0"},
    };
    for (const row& r : rows) {
        engine_test::log_lines.clear();
        EXPECT_TRUE(Run(r.line)) << r.line;
        EXPECT_EQ(Lines_with(r.traced), 1) << r.line;
    }
    engine_test::log_lines.clear();
    EXPECT_TRUE(Run("getf 1106 1"));
    EXPECT_EQ(Lines_with("GETF(1106,1) = 0.3"), 1) << "the read shows the same value";
}

// A value keeps what the request's width holds of it, as the low bits of the number: byte and
// raw 8 bits, word 16 unsigned, signed word 16 signed, long 32; each value narrowed counts once.
TEST_F(Params, ValuesAreNarrowedToTheRequestTypeAndCounted)
{
    struct row {
        const char* line;
        uint32_t element;
        int stored;  // the byte element as it then holds the value
        int lost;
    };
    const row rows[] = {
        {"putb 9026 1 = 256", 0, 0, 1},
        {"putb 9026 2 = 300", 1, 44, 1},
        {"putb 9026 3 = -1", 2, 255, 1},
        {"putb 9026 range 4 6 = 1 2 268", 5, 12, 1},
        {"puta 9026 range 7 9 = 511", 8, 255, 3},
        {"putw 9026 10 = 65537", 9, 1, 1},
        {"putt 9026 11 = 32770", 10, 0, -1},  // -32766: outside the byte, so the write is refused
    };
    for (const row& r : rows) {
        boxes.clear();
        EXPECT_TRUE(Run(r.line)) << r.line;
        if (r.lost < 0) continue;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], std::to_string(r.lost) + " value(s) lost precision due to data-type conversion.")
            << r.line;
        EXPECT_EQ(Stored<uint8_t>(BYTES32, r.element), r.stored) << r.line;
    }
    // The refused write gives the access line and no warning.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 10), 0);
    // A value that keeps all its bits is not counted.
    boxes.clear();
    EXPECT_TRUE(Run("putt 9026 12 = 100;puti 9026 13 = 200;putw 9026 14 = 255"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Params, AWriteMarksTheDatabaseChangedAndARefusedOneDoesNot)
{
    bDbDirty = 0;
    EXPECT_FALSE(Run("putb 9026 1 = x"));
    EXPECT_FALSE(Run("getb 9026 1 ="));
    EXPECT_EQ(bDbDirty, 0);
    EXPECT_TRUE(Run("getb 9026 1"));
    EXPECT_EQ(bDbDirty, 0);
    EXPECT_TRUE(Run("putb 9026 1 = 5"));
    EXPECT_EQ(bDbDirty, 1);
    bDbDirty = 0;
    EXPECT_TRUE(Run("putdefault 9026 1"));
    EXPECT_EQ(bDbDirty, 1);
    bDbDirty = 0;
}

TEST_F(Params, CommasSeparateValuesLikeBlanks)
{
    EXPECT_TRUE(Run("putb 9026 range 1 3 = 7,8, 9"));
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 0), 7);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 1), 8);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 2), 9);
}

TEST_F(Params, FloatsTakeFractionsAndIntegersRefuseDecimals)
{
    EXPECT_TRUE(Run("putf 1106 1 = -3/2"));
    EXPECT_EQ(Stored<int16_t>(FLOATS5, 0), -15);  // stored in tenths
    EXPECT_TRUE(boxes.empty());

    EXPECT_FALSE(Run("putb 9026 1 = 2.5;putb 9026 2 = 9"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Invalid integer value:  2.5 (nothing written).");
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 0), 0);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 1), 0);
}

TEST_F(Params, ValueErrorsFailAndWriteNothing)
{
    struct row {
        const char* line;
        const char* box;
    };
    const row rows[] = {
        {"putb 9026 1 =5", "No numeric input(s) specified:  nothing written."},
        {"putb 9026 1 =", "No numeric input(s) specified:  nothing written."},
        {"puts 4800 1 =", "No string(s) specified:  nothing written."},
        {"putf 1106 1 = x", "Invalid float value:  x (nothing written)."},
        {"putb 9026 1", "Syntax:  PUTB  param_num  dimension_info.. = value(s)"},
        {"putval 9026 1", "Syntax:  PUTVAL  param_num  dimension_info.. = value"},
        {"putdefault 9026 1 = 4", "Syntax:  PUTDEFAULT  param_num  dimension_info.."},
        {"getb", "Syntax:  GETB  param_num  dimension_info.."},
        {"getb 9026 1 si", "Syntax:  GETB  param_num  dimension_info.."},
        {"getb 9026 dimlistx", "Syntax:  GETB  param_num  dimension_info.."},
        {"getb nosuch", "Syntax:  GETB  param_num  dimension_info.."},
    };
    for (const row& r : rows) {
        boxes.clear();
        EXPECT_FALSE(Run(r.line)) << r.line;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], r.box) << r.line;
    }
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 0), 0);
}

TEST_F(Params, WordsWithALetterOutsideTheFamilyShowItsUsage)
{
    EXPECT_FALSE(Run("getx 9026"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Syntax:  [A|C]GET[B|W|F|T|I|S|A]  param_num", 0), 0u);
    boxes.clear();
    EXPECT_FALSE(Run("agetw 9026"));
    EXPECT_EQ(boxes.at(0).rfind("Syntax:  [A|C]GET", 0), 0u);
    boxes.clear();
    EXPECT_FALSE(Run("glputq 9026 = 1"));
    EXPECT_EQ(boxes.at(0).rfind("Syntax:     [GL|38]PUT[B|W|F|T|I|S|A]", 0), 0u);
    EXPECT_FALSE(Is_param_access_word("GET5"));
    EXPECT_TRUE(Is_param_access_word("38PUTFVAL"));
}

TEST_F(Params, TextsAreCutToTheElementAndTheLastOneFills)
{
    EXPECT_TRUE(Run("puts 4800 range 1 3 = abc\\0 def\\0 ghi"));
    EXPECT_EQ(Text(0), "abc");
    EXPECT_EQ(Text(1), "def");
    EXPECT_EQ(Text(2), "ghi");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Run("puts 4800 range 1 3 = one"));
    EXPECT_EQ(Text(0), "one");
    EXPECT_EQ(Text(2), "one");

    // Right after the "=" the text begins; a text longer than the element is cut to it.
    EXPECT_TRUE(Run("puts 4800 1 =" + std::string(32, 'x')));
    EXPECT_EQ(Text(0), std::string(32, 'x'));
    engine_test::log_lines.clear();
    EXPECT_TRUE(Run("puts 4800 1 =" + std::string(33, 'y')));
    EXPECT_EQ(Text(0), std::string(32, 'y'));
    EXPECT_EQ(Lines_with("    (\"" + std::string(33, 'y') + "\" has 33 characters: cut to the element's 32)"), 1);

    // Fewer texts than elements: the last one fills; more: the rest is ignored with a warning.
    boxes.clear();
    EXPECT_TRUE(Run("puts 4800 range 1 3 = z\\0 y"));
    EXPECT_EQ(Text(0), "z");
    EXPECT_EQ(Text(1), "y");
    EXPECT_EQ(Text(2), "y");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Run("puts 4800 1 = w\\0 v"));
    EXPECT_EQ(Text(0), "w");
    EXPECT_EQ(Text(1), "y");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Input list too long:  extra string(s) ignored.");

    // Texts are stored as typed, quotes included; a lone separator empties the element.
    EXPECT_TRUE(Run("puts 4800 range 1 2 = \\0\" a \""));
    EXPECT_EQ(Text(0), "");
    EXPECT_EQ(Text(1), "\" a \"");
    EXPECT_TRUE(Run("puts 4800 3 = say \"hi\""));
    EXPECT_EQ(Text(2), "say \"hi\"");
}

TEST_F(Params, ASemicolonEndsATextValue)
{
    EXPECT_FALSE(Run("puts 4800 1 = a;b"));
    EXPECT_EQ(Text(0), "a");
    EXPECT_EQ(boxes.at(0), "Unknown command: B");
}

TEST_F(Params, GetAllTracesTenValuesThenDots)
{
    for (uint32_t i = 0; i < 32; ++i) Store<uint8_t>(BYTES32, i, uint8_t(i));
    EXPECT_TRUE(Run("getb 9026 all"));
    ASSERT_EQ(Lines_with("hist_sram_atomic"), 1);
    const std::string line = Last_line();
    EXPECT_NE(line.find(",ALL) = 0 1 2 3 4 5 6 7 8 9..."), std::string::npos) << line;
}

TEST_F(Params, GetOfTwoDimensionsAndRanges)
{
    Store<uint8_t>(GRID5X5, 6, 42);  // element (2, 2)
    EXPECT_TRUE(Run("getb 1011 2 range 2 3"));
    EXPECT_NE(Last_line().find(") = 42 0"), std::string::npos) << Last_line();
    EXPECT_TRUE(Run("getval 1011 2 2"));
    EXPECT_NE(Last_line().find(") = 42"), std::string::npos) << Last_line();
}

TEST_F(Params, AccessFailuresAreTracedAndTheCommandSucceeds)
{
    EXPECT_TRUE(Run("getval 9999;putb 9026 99 = 1;pidx 1002"));
    EXPECT_EQ(Lines_with("ERROR(BAD_PNUM): "), 1);
    EXPECT_EQ(Lines_with("(9999..)"), 1);
    EXPECT_EQ(Lines_with("ERROR(DIM): hist_sram_atomic"), 1);
    EXPECT_EQ(Lines_with("Db_pidx(1002)"), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Params, PutDefaultRestoresTheDefault)
{
    Store<uint8_t>(BYTES32, 1, 9);
    EXPECT_TRUE(Run("putdefault 9026 2"));
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 1), uint8_t(pdef[Db_pidx(BYTES32)].dflt));
}

TEST_F(Params, GlobalAndControllerWritesStoreLocally)
{
    EXPECT_TRUE(Run("glputb 9026 1 = 5;38putval 9026 2 = 6;forceval 9026 3 = 7"));
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 0), 5);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 1), 6);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 2), 7);
}

TEST_F(Params, DimlistPointsTheAccessAtTheMenusCurrentIndexes)
{
    EXPECT_TRUE(Run("dimlist rk 2;dimlist sg 3"));
    EXPECT_TRUE(Run("putb 1011 dimlist = 17"));
    EXPECT_EQ(Stored<uint8_t>(GRID5X5, 5 + 2), 17);
    EXPECT_FALSE(Run("dimlist nosuch 1"));
    EXPECT_FALSE(Run("dimlist rk 6"));
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(Params, DimlistPrintListsAndEndsTheRun)
{
    EXPECT_TRUE(Run("dimlist rk 4"));
    EXPECT_FALSE(Run("dimlist print rk;pidx 1002"));
    EXPECT_EQ(Lines_with("   RK = 4"), 1);
    EXPECT_EQ(Lines_with("Db_pidx"), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(Run("dimlist print nosuch"));
    EXPECT_EQ(boxes.at(0), "Syntax:  DIMLIST  PRINT  [dimension_name]");
}

// A stored access code never shows, nor what was typed for one: a mistyped code is close to
// the code itself.
TEST_F(Params, SecretsAreMaskedInTheTrace)
{
    EXPECT_TRUE(Run("put 4826 1 = 4321;get 4826 1"));
    for (const std::string& l : engine_test::log_lines) EXPECT_EQ(l.find("4321"), std::string::npos) << l;
    EXPECT_EQ(Lines_with("****"), 2);
    EXPECT_FALSE(Run("put 4826 1 = 43x1"));
    EXPECT_EQ(boxes.at(0), "Invalid integer value:  **** (nothing written).");
    for (const std::string& l : engine_test::log_lines) EXPECT_EQ(l.find("43x1"), std::string::npos) << l;
    EXPECT_EQ(Stored<uint16_t>(4826, 0), 4321);
}

TEST_F(Params, PidxPdescAndCheckbpWriteTheirLines)
{
    EXPECT_TRUE(Run("pidx 1002;pidx x;pdesc 9026 3;checkbp 9026 1"));
    EXPECT_EQ(Lines_with("Db_pidx(1002) = 2"), 1);
    EXPECT_EQ(Lines_with("Db_pidx(0) = -1"), 1);
    EXPECT_EQ(Lines_with("9026(3,0,0): "), 1);
    EXPECT_EQ(Lines_with("Db_checkbp(9026, 1, 0, 0) = 0"), 1);
    // Index words that would need further arguments never reach the engine.
    EXPECT_TRUE(Run("checkbp 9026 65529 65528 65530"));
    EXPECT_EQ(Lines_with("Db_checkbp(9026, 0, 0, 0) = 0"), 1);
    EXPECT_FALSE(Run("checkbp x"));
    EXPECT_EQ(boxes.at(0), "Syntax:  CHECKBP  param_num  dimension_info..");
}

TEST_F(Params, GetbpFormatsOnlyIntegerConversions)
{
    EXPECT_TRUE(Run("getbp si case%02d 7"));
    EXPECT_EQ(Lines_with("\"case07\") ="), 1) << Last_line();
    EXPECT_TRUE(boxes.empty());
    const char* refused[] = {"getbp si %s", "getbp si %n", "getbp si %ld 1", "getbp si %*d 1",
                             "getbp si %d 1 2 3 4 5 6 7 8 9 10 11", "getbp si %d x", "getbp xjt a",
                             "getbp nosuch a", "getbp si %99999d 1"};
    for (const char* line : refused) {
        boxes.clear();
        EXPECT_TRUE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u) << line;
        EXPECT_EQ(boxes[0], "Syntax:  GETBP  node_type  [search_tag_fmt]  [0_to_10_numeric_args..]");
    }
    // Missing arguments are taken as 0.
    EXPECT_TRUE(Run("getbp oi \"a%d%x\" 5"));
    EXPECT_EQ(Lines_with("\"a50\") ="), 1) << Last_line();
}

TEST_F(Params, RangesOfAnyTwoNumbersAreADimensionError)
{
    const char* lines[] = {
        "getb 1003 range 0 2147483647",
        "putb 1003 range 0 2147483647 = 1",
        "getb 9026 range -2147483648 2147483647",
        "putb 9026 range 1 2147483647 = 1 2",
        "getb 1011 range -2147483648 2147483647 range -2147483648 2147483647",
        "getb 1011 all range 2147483647 -2147483648",
    };
    for (const char* line : lines) {
        engine_test::log_lines.clear();
        boxes.clear();
        EXPECT_TRUE(Run(line)) << line;
        EXPECT_EQ(Lines_with("ERROR(DIM): "), 1) << line;
        EXPECT_TRUE(boxes.empty()) << line;
    }
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(Stored<uint8_t>(BYTES32, i), 0) << i;
}

TEST_F(Params, NumbersBeyondThirtyTwoBitsAreRefused)
{
    struct row {
        const char* line;
        const char* number;
        bool result;
    };
    const row rows[] = {
        {"puti 7254 63443647966 1 = 65536 255", "63443647966", false},
        {"glputs 4261 750743908138 = x", "750743908138", false},
        {"getb 99999999999", "99999999999", false},
        {"putb -2147483649 1 = 1", "-2147483649", false},
        {"putb 9026 range 1 4294967298 = 1", "4294967298", false},
        {"getb 9026 -2147483649", "-2147483649", false},
        {"putb 1011 dimlist_override 4294967297 = 1", "4294967297", false},
        {"pidx 2147483648", "2147483648", false},
        {"pdesc 9026 99999999999", "99999999999", false},
        {"checkbp 4294967296 1", "4294967296", false},
        {"checkbp 9026 1 4294967296", "4294967296", false},
        {"getbp si case%d 4294967296", "4294967296", true},
    };
    for (const row& r : rows) {
        engine_test::log_lines.clear();
        boxes.clear();
        EXPECT_EQ(Run(r.line), r.result) << r.line;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], std::string("Number out of range (-2147483648 to 2147483647):  ") + r.number +
                                " (nothing done).")
            << r.line;
        // Nothing reached the engine: no access line, no description, no listing.
        for (const std::string& l : engine_test::log_lines)
            EXPECT_EQ(l.rfind("ERROR: ", 0), 0u) << r.line << ": " << l;
    }
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(Stored<uint8_t>(BYTES32, i), 0) << i;
    // The edges of the range still pass.
    EXPECT_TRUE(Run("getb 9026 2147483647;getb 9026 -2147483648;pidx -2147483648"));
    EXPECT_EQ(Lines_with("ERROR(DIM): hist_sram_atomic"), 2);
}

TEST_F(Params, TypedIndexesNeverStandForTheFormsThatTakeAnAddress)
{
    struct row {
        const char* line;
        const char* box;
    };
    const row rows[] = {
        {"getb 9026 65529 4096", "Index 65529 is reserved for an index form:  nothing done."},
        {"putb 1011 65528 4096 1 = 1", "Index 65528 is reserved for an index form:  nothing done."},
        {"getb 4261 65531 4096", "Index 65531 is reserved for an index form:  nothing done."},
        {"getb 9026 range 1 65529", "Index 65529 is reserved for an index form:  nothing done."},
    };
    for (const row& r : rows) {
        boxes.clear();
        EXPECT_FALSE(Run(r.line)) << r.line;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], r.box) << r.line;
    }
    // The forms that take only numbers may still be typed as numbers: 65535 is ALL.
    for (uint32_t i = 0; i < 32; ++i) Store<uint8_t>(BYTES32, i, uint8_t(i));
    EXPECT_TRUE(Run("getb 9026 65535"));
    EXPECT_NE(Last_line().find(") = 0 1 2 3 4 5 6 7 8 9..."), std::string::npos) << Last_line();
}

// PDESC follows its description line with one line of what a write may store: limits in the
// display unit, and the choices of a short list by number and name.
TEST_F(Params, PdescShowsLimitsAndChoices)
{
    engine_test::log_lines.clear();
    EXPECT_TRUE(Run("PDESC 1310 1 1"));
    EXPECT_EQ(Lines_with("1310(1,1,0): "), 1);
    EXPECT_EQ(Lines_with("    limits 0 to 4, default 0; choices: 0 None, 1 Hot Gas, 2 Time off, 3 Air, 4 Electric"), 1);

    // An access code or an account shows no limits but names the level of its user slot, as the
    // login and the LCD name it; an element outside the dimension no second line.
    const struct {
        const char* line;
        const char* second;
    } secrets[] = {
        {"PDESC 4826 1", "    an access code of Level 1 (Supervisor)"},
        {"PDESC 4827 2 5", "    an account number of Level 2 (Complete Sys.)"},
        {"PDESC 4827 7 1", "    an account number of Level 7 (Alarms)"},
    };
    for (const auto& c : secrets) {
        engine_test::log_lines.clear();
        EXPECT_TRUE(Run(c.line));
        EXPECT_EQ(Lines_with(c.second), 1) << c.line;
    }
    engine_test::log_lines.clear();
    EXPECT_TRUE(Run("PDESC 1310 99 1"));
    EXPECT_EQ(engine_test::log_lines.size(), 1u);
}

}  // namespace param_commands_test_file
