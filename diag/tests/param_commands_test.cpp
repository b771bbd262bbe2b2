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

TEST_F(Params, OneValueFillsEveryElementAndAShortListIsRefused)
{
    EXPECT_TRUE(Run("putb 9026 range 1 3 = 4"));
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 0), 4);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 1), 4);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 2), 4);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 3), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Lines_with("hist_sram_atomic"), 1);
    // Two values for three elements: the list stops part way; nothing is written.
    EXPECT_FALSE(Run("putb 9026 range 1 3 = 1 2"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Input list too short:  2 value(s) for 3 element(s) (one value fills them all; nothing written).");
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 0), 4);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 1), 4);
}

TEST_F(Params, SurplusValuesAreRefusedWithNothingWritten)
{
    // One element to fill and three values; a decimal comma is two values.
    struct {
        const char* line;
        const char* box;
    } const cases[] = {
        {"putb 9026 4 = 1 2 3", "Input list too long:  PUTB takes 1 value(s) here (nothing written)."},
        {"putb 9026 range 4 5 = 1 2 3", "Input list too long:  PUTB takes 2 value(s) here (nothing written)."},
        {"putfval 1106 1 = 25,5", "Input list too long:  PUTFVAL takes 1 value(s) here (nothing written)."},
    };
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_FALSE(Run(c.line)) << c.line;
        ASSERT_EQ(boxes.size(), 1u) << c.line;
        EXPECT_EQ(boxes[0], c.box);
        EXPECT_EQ(Lines_with("hist_sram_atomic"), 0) << c.line;
    }
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 3), 0);
    EXPECT_EQ(Stored<uint8_t>(BYTES32, 4), 0);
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

TEST_F(Params, ValuesOutsideTheRequestTypeAreRefusedAsTyped)
{
    struct row {
        const char* line;
        const char* box;
    };
    const row rows[] = {
        {"putb 9026 1 = 256", "Value 256 does not fit a byte (0 to 255):  nothing written (TYPE)."},
        {"putb 9026 1 = 300", "Value 300 does not fit a byte (0 to 255):  nothing written (TYPE)."},
        {"putb 9026 1 = -1", "Value -1 does not fit a byte (0 to 255):  nothing written (TYPE)."},
        {"putb 9026 range 1 3 = 1 2 268", "Value 268 does not fit a byte (0 to 255):  nothing written (TYPE)."},
        {"putw 9026 1 = 65536", "Value 65536 does not fit a word (0 to 65535):  nothing written (TYPE)."},
        {"putt 9026 1 = -32769",
         "Value -32769 does not fit a signed word (-32768 to 32767):  nothing written (TYPE)."},
        {"puti 9026 1 = 2147483648",
         "Value 2147483648 does not fit a long (-2147483648 to 2147483647):  nothing written (TYPE)."},
        {"puta 9026 1 = 256", "Value 256 does not fit a raw byte (0 to 255):  nothing written (TYPE)."},
        {"putf 1106 1 = 1e40", "Value 1e40 is outside the float range:  nothing written (TYPE)."},
    };
    for (const row& r : rows) {
        boxes.clear();
        EXPECT_FALSE(Run(r.line)) << r.line;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], r.box) << r.line;
    }
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Stored<uint8_t>(BYTES32, i), 0) << i;
    EXPECT_EQ(Lines_with("hist_sram_atomic"), 0);
}

TEST_F(Params, AWriteMarksTheDatabaseChangedAndARefusedOneDoesNot)
{
    bDbDirty = 0;
    EXPECT_FALSE(Run("putb 9026 1 = 256"));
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

TEST_F(Params, OneTextFillsEveryElementAndTooLongOrShortListsAreRefused)
{
    EXPECT_TRUE(Run("puts 4800 range 1 3 = abc\\0 def\\0 ghi"));
    EXPECT_EQ(Text(0), "abc");
    EXPECT_EQ(Text(1), "def");
    EXPECT_EQ(Text(2), "ghi");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Run("puts 4800 range 1 3 = one"));
    EXPECT_EQ(Text(0), "one");
    EXPECT_EQ(Text(2), "one");

    // Right after the "=" the text begins; a text the element cannot hold is refused whole.
    EXPECT_TRUE(Run("puts 4800 1 =" + std::string(32, 'x')));
    EXPECT_EQ(Text(0), std::string(32, 'x'));
    boxes.clear();
    EXPECT_FALSE(Run("puts 4800 1 =" + std::string(33, 'y')));
    EXPECT_EQ(Text(0), std::string(32, 'x'));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "String too long:  \"" + std::string(33, 'y') +
                            "\" has 33 characters, an element holds 32 (nothing written).");

    // More texts than elements, or fewer (but more than one): refused, the elements keep theirs.
    const char* const lines[] = {"puts 4800 1 = z\\0 y", "puts 4800 range 1 3 = z\\0 y"};
    const char* const said[] = {"Input list too long:  PUTS takes 1 string(s) here (nothing written).",
                                "Input list too short:  2 string(s) for 3 element(s) (one string fills them all; nothing "
                                "written)."};
    for (int k = 0; k < 2; ++k) {
        boxes.clear();
        EXPECT_FALSE(Run(lines[k])) << lines[k];
        EXPECT_EQ(Text(0), std::string(32, 'x'));
        EXPECT_EQ(Text(1), "one");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], said[k]);
    }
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

TEST_F(Params, SecretsAreMaskedInTheTrace)
{
    EXPECT_TRUE(Run("put 4826 1 = 4321;get 4826 1"));
    for (const std::string& l : engine_test::log_lines) EXPECT_EQ(l.find("4321"), std::string::npos) << l;
    EXPECT_EQ(Lines_with("****"), 2);
    EXPECT_FALSE(Run("put 4826 1 = 43x1"));
    EXPECT_EQ(boxes.at(0), "Invalid integer value:  **** (nothing written).");
    for (const std::string& l : engine_test::log_lines) EXPECT_EQ(l.find("43x1"), std::string::npos) << l;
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

// PDESC follows its description line with what a write may store: limits in the display unit,
// and the choices of a short list by number and name.
TEST_F(Params, PdescShowsLimitsAndChoices)
{
    engine_test::log_lines.clear();
    EXPECT_TRUE(Run("PDESC 1310 1 1"));
    EXPECT_EQ(Lines_with("1310(1,1,0): "), 1);
    EXPECT_EQ(Lines_with("    limits 0 to 4, default 0"), 1);
    EXPECT_EQ(Lines_with("    choices: 0 None, 1 Hot Gas, 2 Time off, 3 Air, 4 Electric"), 1);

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
