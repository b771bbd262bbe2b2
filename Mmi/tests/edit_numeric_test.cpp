// The integer, decimal, duration, date-and-time and bit-mask editors, driven through the
// running user interface: keys in, the committed value and the field's cells out. Rules that
// the generic fields cannot reach (limits other than the width's) are driven on `edit_copy`.
#include "Mmi/tests/ui_task_fixture.h"

#include <cstring>

#include "Mmi/edit_numeric.h"
#include "Mmi/editor.h"
#include "Mmi/msg_line.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"
#include "kernel/calendar.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace edit_numeric_test_file {

namespace {

using ui_test::Param_field;

class EditNumericTest : public ui_test::Ui_task_fixture {
protected:
    static std::string Trim(std::string s)
    {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        return s;
    }
    std::string Shown(int width) { return Trim(Cells(3, width)); }
};

// ---- integers ----

struct int_case {
    const char* name;
    uint16_t pnum;
    uint8_t type;
    uint8_t width;
    int32_t start;
    const char* keys;    // script steps before Enter
    const char* during;  // the field while editing
    int32_t committed;
};

const int_case int_cases[] = {
    // Typing beyond the width shifts the oldest digits out.
    {"shift", syst_main_screen, FT_IN, 2, 7, "text 256\n", "56", 56},
    {"replace", syst_main_screen, FT_IN, 3, 7, "text 42\n", "42", 42},
    {"negative", dlim_average, FT_IN, 4, 0, "key +/-\ntext 12\n", "-12", -12},
    {"minus_key", dlim_average, FT_IN, 4, 0, "key -\ntext 9\n", "-9", -9},
    {"width_floor", dlim_average, FT_IN, 3, 0, "key +/-\ntext 123\n", "-23", -23},
    {"most_negative_flipped", dlim_average, FT_IN, 11, INT32_MIN, "key +/-\n", "2147483647",
     INT32_MAX},
    {"backspace", dlim_average, FT_IN, 6, 123, "key Backspace\n", "12", 12},
    {"backspace_last", dlim_average, FT_IN, 6, 7, "key Backspace\n", "0", 0},
    {"delete_keeps_sign", dlim_average, FT_IN, 6, -45, "key Delete\n", "-0", 0},
};

class IntegerEntry : public EditNumericTest, public testing::WithParamInterface<int_case> {};

TEST_P(IntegerEntry, KeysGiveValueAndText)
{
    const int_case& c = GetParam();
    Db_putval(c.start, c.pnum);
    Open({Param_field(3, c.type, c.pnum, c.width)});
    ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(Shown(c.width), c.during);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(c.pnum), c.committed);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegerEntry, testing::ValuesIn(int_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditNumericTest, SignKeyOnUnsignedFieldOpensNoEdit)
{
    Db_putval(7, syst_main_screen);
    Open({Param_field(3, FT_IN, syst_main_screen, 4)});
    // The field's minimum is 0: no sign key opens an edit, so a digit typed next replaces the
    // value rather than extending an entry.
    for (const char* key : {"key -\n", "key +/-\n", "key +\n"}) {
        ASSERT_EQ(Run(std::string(key) + "advance 1\n"), 0);
        EXPECT_EQ(edit_mode, EDIT_NONE) << key;
    }
    ASSERT_EQ(Run("key -\nkey +/-\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(Db_getval(syst_main_screen), 7);
    EXPECT_EQ(Shown(4), "7");
}

// The field's own limits (here 0 to 250 on three cells) bound the entry; the generic fields
// carry only the width's, so this rule is driven on the copy.
TEST_F(EditNumericTest, DigitAboveTheLimitPushesTheOldestOut)
{
    screen_field f = Param_field(3, FT_IN, syst_main_screen, 3);
    Set_global_v_fld(&f);
    edit_mode = EDIT_NONE;
    edit_copy.value = {LINE_KIND_INT, 0, 250, 0, 0, "0"};
    const std::pair<int, const char*> steps[] = {{'2', "2"}, {'5', "25"}, {'6', "56"}, {'9', "69"}};
    for (const auto& [key, text] : steps) {
        Edit_integer(key);
        EXPECT_STREQ(edit_copy.value.text, text) << char(key);
    }
    EXPECT_EQ(edit_copy.value.value, 69);
    End_edit_field();
    Set_global_v_fld(nullptr);
}

// A masked field's value reaches the copy through its own get function (the painter leaves the
// copy of a masked field alone), so the masking is driven on the copy.
TEST_F(EditNumericTest, MaskedFieldShowsStars)
{
    screen_field f = Param_field(3, FT_MASKED, syst_main_screen, 6);
    Set_global_v_fld(&f);
    edit_mode = EDIT_NONE;
    edit_copy.value = {LINE_KIND_INT, 0, INT32_MAX, 1234, 0, "****"};
    Edit_integer('4');
    Edit_integer('2');
    EXPECT_STREQ(edit_copy.value.text, "**");
    EXPECT_EQ(edit_copy.value.value, 42);
    End_edit_field();
    Set_global_v_fld(nullptr);
}

TEST_F(EditNumericTest, NegativeMaximumKeepsEntryAtOrBelowZero)
{
    screen_field f = Param_field(3, FT_IN, syst_main_screen, 4);
    Set_global_v_fld(&f);
    edit_mode = EDIT_NONE;
    edit_copy.value = {LINE_KIND_INT, -100, -10, -20, 0, "-20"};
    Edit_integer('5');
    EXPECT_EQ(edit_copy.value.value, -5);  // the sign of the old value stays
    EXPECT_STREQ(edit_copy.value.text, "-5");
    Edit_integer(KEY_PLUSMINUS);
    EXPECT_EQ(edit_copy.value.value, 0);  // held to the widened maximum 0
    End_edit_field();
    Set_global_v_fld(nullptr);
}

// ---- decimals ----

struct dec_case {
    const char* name;
    uint16_t pnum;
    uint8_t width;
    float start;
    const char* keys;
    const char* during;
    float committed;
};

const dec_case dec_cases[] = {
    {"first_digit_replaces", rfct_mlc_kp, 6, 12.3f, "text 7\n", "0.7", 0.7f},
    {"negative", rfct_mlc_kp, 6, 0.0f, "key +/-\ntext 125\n", "-12.5", -12.5f},
    {"negative_zero_shown", rfct_mlc_kp, 6, 0.0f, "key +/-\n", "-0.0", 0.0f},
    {"backspace", rfct_mlc_kp, 6, 12.3f, "key Backspace\n", "1.2", 1.2f},
    {"width_shift", rfct_mlc_kp, 4, 0.0f, "text 12345\n", "34.5", 34.5f},
    {"limit_16_bits", rfct_mlc_kp, 8, 0.0f, "text 40000\n", "0.0", 0.0f},
};

class DecimalEntry : public EditNumericTest, public testing::WithParamInterface<dec_case> {};

TEST_P(DecimalEntry, KeysGiveValueAndText)
{
    const dec_case& c = GetParam();
    Db_putfval(c.start, c.pnum);
    Open({Param_field(3, FT_FL, c.pnum, c.width)});
    ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
    EXPECT_EQ(Shown(c.width), c.during);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    float v = -99;
    Db_getf(&v, c.pnum);
    EXPECT_NEAR(v, c.committed, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalEntry, testing::ValuesIn(dec_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditNumericTest, DecimalOpensRoundedToTenthsAndClamped)
{
    screen_field f = Param_field(3, FT_FL, rfct_mlc_kp, 6);
    Set_global_v_fld(&f);
    const struct {
        float x;
        int32_t minimum;
        int key;
        const char* text;
    } cases[] = {
        {12.34f, -32768, KEY_BACKSPACE, "1.2"},   // opens as 12.3
        {-0.26f, -100, KEY_BACKSPACE, "-0.0"},    // opens as -0.3
        {-0.26f, 0, '4', "0.4"},                  // held to 0, first digit replaces
        {0.05f, 0, KEY_DELETE, "0.0"},
        {1.96f, -100, '+', "2.0"},                // the sign key shows the whole opened value
        {-0.26f, -100, '-', "-0.3"},
        {-1.94f, -100, '-', "-1.9"},
    };
    for (const auto& c : cases) {
        edit_mode = EDIT_NONE;
        edit_copy.value = {LINE_KIND_FLOAT, c.minimum, INT32_MAX, 0, 0, ""};
        std::memcpy(&edit_copy.value.value, &c.x, sizeof c.x);
        Edit_decimal(c.key);
        EXPECT_STREQ(edit_copy.value.text, c.text) << c.x;
    }
    End_edit_field();
    Set_global_v_fld(nullptr);
}

TEST(DigitLimits, ByWidth)
{
    const struct {
        int width;
        int32_t lo, hi;
    } cases[] = {
        {0, 0, 0}, {1, 0, 9}, {2, -9, 99}, {4, -999, 9999}, {9, -99999999, 999999999},
        {10, -999999999, INT32_MAX}, {11, INT32_MIN, INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digits_min(c.width, INT32_MIN), c.lo) << c.width;
        EXPECT_EQ(Digits_max(c.width, INT32_MAX), c.hi) << c.width;
    }
    EXPECT_EQ(Digits_min(6, -32768), -32768);
    EXPECT_EQ(Digits_max(6, 32767), 32767);
}

// ---- durations ----

struct time_case {
    const char* name;
    int32_t start;
    const char* keys;
    const char* during;
    int32_t committed;
};

const time_case time_cases[] = {
    {"backspace_shifts_right", 130, "key Backspace\n", "+00:13", 13},
    {"minutes_not_refused", 130, "text 99\n", "+00:99", 99},
    {"last_four_digits", 0, "text 12345\n", "+23:45", 2345},
    {"sign", 130, "key +/-\n", "-01:30", -130},
    {"minus_then_digits", 0, "key -\ntext 5\n", "-00:05", -5},
    {"delete", 130, "key Delete\ntext 7\n", "+00:07", 7},
    // A negative duration keeps its sign through the edit.
    {"negative_backspace", -130, "key Backspace\n", "-00:13", -13},
};

class DurationEntry : public EditNumericTest, public testing::WithParamInterface<time_case> {};

TEST_P(DurationEntry, KeysGiveValueAndText)
{
    const time_case& c = GetParam();
    Db_putval(c.start, dlim_average);
    Open({Param_field(3, FT_DU, dlim_average, 6)});
    ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
    EXPECT_EQ(Shown(6), c.during);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(dlim_average), c.committed);
}

INSTANTIATE_TEST_SUITE_P(Cases, DurationEntry, testing::ValuesIn(time_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- dates and times ----

struct dt_case {
    const char* name;
    int h24;
    uint8_t width;
    int32_t start;
    const char* keys;
    const char* during;
    int32_t committed;
};

const dt_case dt_cases[] = {
    {"typed_24h", 1, 7, 800, "text 2359\n", "23:59", 2359},
    // A digit its position cannot hold ends the typing: the entry shows what was taken before
    // it and leaves the refused digit's place empty, and Enter keeps the stored time (no time
    // made of the digits that fitted).
    {"hour_units_after_2_refused", 1, 7, 0, "text 24\n", "2_:00", 0},
    {"minute_tens_above_5_refused", 1, 7, 800, "text 11759\n", "11:_0", 800},
    {"twelve_hour_after_1_refused", 0, 8, 830, "text 1860\n", "1_:30 AM", 830},
    {"after_refusal_fixed_by_nothing", 0, 8, 830, "text 18\nkey Left\ntext 0\n", "1_:30 AM", 830},
    // Up wraps the hour tens to 2: 28:00 is no time of day and is not stored.
    {"up_wraps_to_no_time", 1, 7, 800, "key +/-\nkey Up\n", "28:00", 800},
    {"pm_by_the_letter", 0, 8, 830, "text 0630\nkey Down\n", "06:30 PM", 1830},
    {"down_on_units", 1, 7, 905, "key +/-\nkey Right\nkey Right\nkey Down\n", "09:15", 915},
    {"twelve_am", 0, 8, 15, "key +/-\n", "12:15 AM", 15},
    {"twelve_pm", 0, 8, 15, "key +/-\nkey Right\nkey Right\nkey Right\nkey Right\ntext P\n",
     "12:15 PM", 1215},
    {"ap_swap_by_down", 0, 8, 1215, "key +/-\nkey Right\nkey Right\nkey Right\nkey Right\nkey Down\n",
     "12:15 AM", 15},
};

class DateTimeEntry : public EditNumericTest, public testing::WithParamInterface<dt_case> {};

TEST_P(DateTimeEntry, KeysGiveValueAndText)
{
    const dt_case& c = GetParam();
    Db_putval(c.h24, syst_mmiunits_time);
    Db_putval(c.start, dlim_average);
    Open({Param_field(3, FT_TI, dlim_average, c.width)});
    ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
    EXPECT_EQ(Shown(c.width), c.during);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(dlim_average), c.committed);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateTimeEntry, testing::ValuesIn(dt_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditNumericTest, DateAndTimeTypedInPlace)
{
    Db_putval(1, syst_mmiunits_time);
    Db_putval(0, syst_mmiunits_date);
    date_rec start{0, 0, 8, 14, 12, 26, 0, 20};
    Db_putval(int32_t(Secs_since_1970(&start)), dlim_average);
    Open({Param_field(3, FT_TI, dlim_average, 17)});
    ASSERT_EQ(Run("text 0315261230\nadvance 1\n"), 0);
    EXPECT_EQ(Shown(17), "03/15/26 12:30");
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    date_rec typed{0, 30, 12, 15, 3, 26, 0, 20};
    EXPECT_EQ(uint32_t(Db_getval(dlim_average)), Secs_since_1970(&typed));
}

// Both day-first formats, "DD/MM/YY" (2) and "DD/MM/YYYY" (3), take the day first: 31 is a day,
// 12 the month, and the entry is the 31st of December 2026, 12:30.
TEST_F(EditNumericTest, DayFirstFormatsTakeTheDayFirst)
{
    Db_putval(1, syst_mmiunits_time);
    date_rec start{0, 0, 8, 14, 12, 26, 0, 20};
    const date_rec typed{0, 30, 12, 31, 12, 26, 0, 20};
    for (const int32_t format : {2, 3}) {
        Db_putval(format, syst_mmiunits_date);
        Db_putval(int32_t(Secs_since_1970(&start)), dlim_average);
        Open({Param_field(3, FT_TI, dlim_average, 17)});
        msg_line = {};
        ASSERT_EQ(Run("text 3112261230\nadvance 1\n"), 0);
        EXPECT_STREQ(msg_line.text, "") << "format " << format;
        ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
        date_rec want = typed;
        EXPECT_EQ(uint32_t(Db_getval(dlim_average)), Secs_since_1970(&want)) << "format " << format;
    }
    Db_putval(0, syst_mmiunits_date);
}

// A day the calendar does not have is refused at Enter with its reason, and the stored date
// and time stay (they used to become the clock of the opening).
TEST_F(EditNumericTest, AnImpossibleDateIsRefusedAndTheDateKept)
{
    Db_putval(1, syst_mmiunits_time);
    Db_putval(0, syst_mmiunits_date);
    date_rec start{0, 0, 8, 14, 12, 26, 0, 20};
    const int32_t stored = int32_t(Secs_since_1970(&start));
    Db_putval(stored, dlim_average);
    Open({Param_field(3, FT_TI, dlim_average, 17)});
    msg_line = {};
    ASSERT_EQ(Run("text 0230\nadvance 1\n"), 0);  // the 30th of February
    EXPECT_EQ(Shown(17), "02/30/26 08:00");
    EXPECT_STREQ(msg_line.text, "");
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(dlim_average), stored);
    EXPECT_STREQ(msg_line.text, "Invalid: not a date");
    EXPECT_EQ(Shown(17), "12/14/26 08:00");
}

// A digit that no date or time can hold at its position is refused at once, with the words of
// what it would have broken; one that no entry can begin with opens no edit.
TEST_F(EditNumericTest, ARefusedDigitSaysWhyAtOnce)
{
    // The refused digit's position is left empty: the old digit there (the 8 of 08:30) would
    // read as the one typed.
    struct row {
        int h24;
        uint8_t width;
        const char* keys;
        const char* message;
        bool open;
        const char* shown;  // what the line shows while the edit is open
    } rows[] = {
        {0, 8, "text 18\n", "Invalid: not a time of day", true, "1_:30 AM"},
        {0, 8, "text 2\n", "Invalid: not a time of day", false, ""},
        {1, 7, "text 3\n", "Invalid: not a time of day", false, ""},
        {1, 7, "text 1\n", "", true, "18:30"},
        {1, 17, "text 13\n", "Invalid: not a date", true, "1_/"},
        {1, 17, "text 2\n", "Invalid: not a date", false, ""},
    };
    Db_putval(0, syst_mmiunits_date);
    for (const row& r : rows) {
        Db_putval(r.h24, syst_mmiunits_time);
        Db_putval(r.width > 11 ? 1800000000 : 830, dlim_average);
        Open({Param_field(3, FT_TI, dlim_average, r.width)});
        msg_line = {};
        ASSERT_EQ(Run(std::string(r.keys) + "advance 1\n"), 0);
        EXPECT_STREQ(msg_line.text, r.message) << r.keys << " width " << int(r.width);
        EXPECT_EQ(edit_mode == EDIT_OPEN, r.open) << r.keys << " width " << int(r.width);
        if (r.open) {
            EXPECT_EQ(Shown(r.width).substr(0, std::strlen(r.shown)), r.shown) << r.keys;
        }
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    }
}

TEST_F(EditNumericTest, SignKeyClosesDateEditWithoutStoring)
{
    Db_putval(1, syst_mmiunits_time);
    Db_putval(800, dlim_average);
    Open({Param_field(3, FT_TI, dlim_average, 7)});
    ASSERT_EQ(Run("text 12\nkey +/-\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(Shown(7), "08:00");
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(dlim_average), 800);
}

// ---- bit masks ----

uint16_t Phrase_id_of(const char* text)
{
    for (uint16_t id = 1; id < 4000; ++id)
        if (std::strcmp(Get_phrase(id), text) == 0) return id;
    return 0;
}

TEST_F(EditNumericTest, BitMaskTogglesWithDefaultLabels)
{
    Db_putval(5, syst_main_screen);
    screen_field f = Param_field(3, FT_ON, syst_main_screen, 4);
    f.object = Phrase_id_of("A");  // not four characters: the default labels
    ASSERT_NE(f.object, 0);
    Open({f});
    EXPECT_EQ(Cells(3, 4), "1-3-");
    ASSERT_EQ(Run("key +/-\nkey Right\nkey Down\nadvance 1\n"), 0);
    EXPECT_EQ(Cells(3, 4), "123-");
    // The sign key again closes the edit: the stored value shows again.
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(Cells(3, 4), "1-3-");
    ASSERT_EQ(Run("key +/-\nkey Down\nkey Right\nkey Right\nkey Right\nkey Up\nkey Enter\n"
                  "advance 1\n"),
              0);
    EXPECT_EQ(Db_getval(syst_main_screen), 4 + 8);
    EXPECT_EQ(Cells(3, 4), "--34");
}

TEST_F(EditNumericTest, BitMaskUsesItsLabelPhrase)
{
    const uint16_t labels = Phrase_id_of("True");
    ASSERT_NE(labels, 0);
    Db_putval(9, syst_main_screen);
    screen_field f = Param_field(3, FT_ON, syst_main_screen, 4);
    f.object = labels;
    Open({f});
    EXPECT_EQ(Cells(3, 4), "T--e");
    ASSERT_EQ(Run("key +/-\nkey Right\nkey Up\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 11);
    EXPECT_EQ(Cells(3, 4), "Tr-e");
}

// A schedule's days: Sunday is the first letter and bit 0. The edit writes the seven weekday bits
// it shows and nothing else, so a stray bit 7 of the stored byte, which no weekday uses, goes.
TEST_F(EditNumericTest, DayLettersEditTheWeekdayBits)
{
    const struct {
        int32_t stored;
        const char* keys;
        const char* shown;
        int32_t result;
    } cases[] = {
        {0, "key Right\nkey Down\n", "-M-----", 2},
        {127, "key Down\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Up\n",
         "-MTWRF-", 62},
        {255, "key Down\n", "-MTWRFA", 126},
        {62, "key Left\nkey Down\n", "SMTWRF-", 63},  // Left stops on Sunday
    };
    for (const auto& c : cases) {
        Db_putval(c.stored, syst_main_screen);
        screen_field f = Param_field(3, FT_ON, syst_main_screen, 7);
        f.object = FPH_Day_letters;
        Open({f});
        ASSERT_EQ(Run(std::string("key +/-\n") + c.keys + "key Enter\nadvance 1\n"), 0) << c.stored;
        EXPECT_EQ(Db_getval(syst_main_screen), c.result) << c.stored;
        EXPECT_EQ(Cells(3, 7), c.shown) << c.stored;
    }
}

TEST(BitMaskText, LabelsCountOnlyAtExactlyTheWidth)
{
    const struct {
        int32_t value;
        int width;
        const char* labels;
        const char* text;
    } cases[] = {
        {0x0F, 4, "abcd", "abcd"},
        {0x05, 4, "abc", "1-3-"},         // too short: the digits
        {0x05, 4, "abcde", "1-3-"},       // too long
        {0x05, 4, "abcd\x01zz", "a-c-"},  // the printable run is exactly the width
        {0x05, 4, nullptr, "1-3-"},
        {0x301, 10, nullptr, "1-------90"},
        {-1, 0, "", ""},
        {-1, 40, nullptr, "12345678901234567890123456789012--------"},
    };
    for (const auto& c : cases) {
        line_value_rec v{};
        v.value = c.value;
        Format_bitmask_text(&v, c.width, c.labels);
        EXPECT_STREQ(v.text, c.text) << c.width << " " << (c.labels ? c.labels : "null");
    }
    line_value_rec wide{};
    wide.value = -1;
    Format_bitmask_text(&wide, 500, nullptr);
    EXPECT_EQ(std::strlen(wide.text), size_t(LINE_VALUE_TEXT_SIZE - 1));
}

}  // namespace

}  // namespace edit_numeric_test_file
