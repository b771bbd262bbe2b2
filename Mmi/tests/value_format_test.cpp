// Value formatting by field type, the sensor and input type lists with calculated points and
// user conversions, and the page index of list screens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/param_info.h"
#include "Mmi/dispatch.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace value_format_test_file {

namespace {


class ValueFormatTest : public ::testing::Test {
protected:
    screen_field f{};
    void SetUp() override
    {
        Reset_shell_services();
        Db_fill_defaults();
        sram_language = 0;
        page_num = 1;
        page_offset = 0;
        flds_per_page = 0;
        f = {};
        f.width = 10;
        Set_global_v_fld(&f);
        Reset_line_value();
    }
    void TearDown() override { Set_global_v_fld(nullptr); }

    std::string Format(uint8_t type, int32_t value, uint8_t width = 10, uint8_t just = JUST_LEFT)
    {
        f.type = type;
        f.width = width;
        f.justification = just;
        line_value.value = value;
        Format_line_value();
        return field_text;
    }
};

int32_t Float_bits(float x)
{
    int32_t v;
    std::memcpy(&v, &x, sizeof v);
    return v;
}

TEST_F(ValueFormatTest, NumbersDurationsAndMaskedNumbersByType)
{
    struct {
        uint8_t type;
        int32_t value;
        const char* text;
    } cases[] = {
        {FT_DU, -130, "-01:30"},      {FT_DU, 45, "+00:45"},   {FT_DU, 0, "+00:00"},
        {FT_MASKED, 4711, "****"},    {FT_MASKED, -12, "***"}, {FT_IN, -7, "-7"},
        {FT_FL, Float_bits(10.0f), "10.0"}, {FT_FL, Float_bits(-1.5f), "-1.5"},
    };
    for (const auto& c : cases) {
        line_value.kind = c.type == FT_FL ? LINE_KIND_FLOAT : LINE_KIND_INT;
        const std::string text = Format(c.type, c.value, 8);
        EXPECT_EQ(text, std::string(c.text) + std::string(8 - std::strlen(c.text), ' '))
            << int(c.type) << " " << c.value;
        EXPECT_STREQ(line_value.text, c.text);
    }
    EXPECT_EQ(Format(FT_IN, 42, 6, JUST_RIGHT), "    42");
}

// A board-point field shows the address of the stored number in its low 16 bits, whatever the
// point's type: a device input that no sensor-input type could use still shows its address.
TEST_F(ValueFormatTest, BoardPointShowsTheAddressOfItsLow16Bits)
{
    EXPECT_EQ(Format(FT_BD, (1 << 16) | 1234, 8), "34-2.1  ");
    EXPECT_EQ(Format(FT_BD, 65007, 8), "Ca-07   ");
    EXPECT_EQ(Format(FT_BD, 503, 6, JUST_RIGHT), "  03-3");
}

// Without a list of its own, a choice line shows its parameter's choice; a dynamic line keeps
// the text its getter made.
TEST_F(ValueFormatTest, ListLineWithoutObjectUsesItsParameterChoiceOnlyWhenItIsAChoiceLine)
{
    f.pnum = syst_mmiunits_time;
    const uint16_t list = Db_choice_list_id(syst_mmiunits_time, 1);
    ASSERT_NE(list, 0);
    Format(FT_LI, 1, 12);
    EXPECT_STREQ(line_value.text, Get_list_text(list, 1));
    std::strcpy(line_value.text, "from getter");
    Format(FT_DY, 1, 12);
    EXPECT_STREQ(line_value.text, "from getter");
}

TEST_F(ValueFormatTest, TimeOfDayInTheConfiguredStyle)
{
    Db_putval(1, syst_mmiunits_time);
    EXPECT_EQ(Format(FT_TI, 1705, 8), "17:05   ");
    Db_putval(0, syst_mmiunits_time);
    EXPECT_EQ(Format(FT_TI, 1705, 8), "05:05 PM");
}

TEST_F(ValueFormatTest, WideTimeFieldOfZeroShowsNowAndKeepsItInTheValue)
{
    const uint32_t before = Secs_since_1970(nullptr);
    Format(FT_TI, 0, 17);
    const uint32_t shown = uint32_t(line_value.value);
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, Secs_since_1970(nullptr));
    date_rec r{};
    Secs_to_date_time(&r, shown);
    char expected[DATE_TEXT_SIZE];
    Format_date_time(expected, &r, 17, Db_getval(syst_mmiunits_date), Db_getval(syst_mmiunits_time));
    EXPECT_STREQ(line_value.text, expected);
}

TEST_F(ValueFormatTest, BitMaskShowsLabelsOnlyWhenThePhraseFitsTheWidth)
{
    f.object = FPH_A;
    EXPECT_EQ(Format(FT_ON, 0b0101, 4), "1-3-");
    EXPECT_EQ(Format(FT_ON, 1, 1), "A");
    EXPECT_EQ(Format(FT_ON, 0, 1), "-");
    f.object = 0;
    std::strcpy(line_value.text, "as got");
    EXPECT_EQ(Format(FT_ON, 7, 6), "as got");
}


// Schedule days: Sunday is bit 0 and Saturday bit 6, each shown by its day letter; holiday types
// 1 to 8 are bits 0 to 7, each shown by its digit. A clear bit is a dash; bit 7 of a day byte is
// no weekday and shows nowhere.
TEST_F(ValueFormatTest, ScheduleDaysAndHolidayTypesShowTheirLetters)
{
    const struct {
        uint16_t labels;
        uint8_t width;
        int32_t value;
        const char* text;
    } cases[] = {
        {FPH_Day_letters, 7, 127, "SMTWRFA"},   {FPH_Day_letters, 7, 62, "-MTWRF-"},
        {FPH_Day_letters, 7, 65, "S-----A"},    {FPH_Day_letters, 7, 1, "S------"},
        {FPH_Day_letters, 7, 2, "-M-----"},    {FPH_Day_letters, 7, 64, "------A"},
        {FPH_Day_letters, 7, 0, "-------"},     {FPH_Day_letters, 7, 128, "-------"},
        {FPH_Day_letters, 7, 255, "SMTWRFA"},   {FPH_Day_letters, 7, 20, "--T-R--"},
        {FPH_Holiday_digits, 8, 3, "12------"}, {FPH_Holiday_digits, 8, 128, "-------8"},
        {FPH_Holiday_digits, 8, 255, "12345678"}, {FPH_Holiday_digits, 8, 0, "--------"},
        {FPH_Holiday_digits, 8, 36, "--3--6--"},
    };
    for (const auto& c : cases) {
        f.object = c.labels;
        line_value.kind = LINE_KIND_INT;
        EXPECT_EQ(Format(FT_ON, c.value, c.width), c.text) << c.labels << " " << c.value;
    }
}
TEST_F(ValueFormatTest, ListsShowTheirPhraseAndSensorTypesNameUserConversions)
{
    f.object = LIS_ANALOG_SENSOR;
    EXPECT_EQ(Format(FT_LI, 1, 10), "PT1000    ");
    EXPECT_EQ(std::string(Format(FT_LI, 43, 10)).substr(0, 10), std::string(Get_list_text(LIS_ANALOG_SENSOR, 43)).substr(0, 10));
    char name[16] = "";
    Db_gets(name, mis_conv_name, 1);
    ASSERT_NE(name[0], '\0');
    Format(FT_LI, 44, 12);
    EXPECT_STREQ(line_value.text, name);
}

TEST_F(ValueFormatTest, CalculatedPointShowsCalcAndIsNotEditableUntilItIsAnInputAgain)
{
    const uint8_t p = 5;
    Db_putval(p, list_mmi_bp, 1);  // offset 0 of the list: the first line's point
    uint8_t info[8] = {0, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_EQ(Db_puta(info, dbsy_point_info, 1, p), AOK);
    f.object = LIS_ANALOG_SENSOR;
    f.pnum = anlg_value_type;
    f.e = 1;
    Format(FT_LI, 1, 20);
    EXPECT_EQ(std::string(line_value.text).rfind(std::string(Get_phrase(405)) + " (", 0), 0u) << line_value.text;
    EXPECT_EQ(f.e, 2);

    info[4] = 1;
    ASSERT_EQ(Db_puta(info, dbsy_point_info, 1, p), AOK);
    Format(FT_LI, 1, 20);
    EXPECT_STREQ(line_value.text, "PT1000");
    EXPECT_EQ(f.e, 1);

    // The on/off input list looks at the digital class.
    info[4] = 0;
    ASSERT_EQ(Db_puta(info, dbsy_point_info, 2, p), AOK);
    f.object = LIS_ON_OFF_INPUT;
    f.pnum = digi_value_type;
    Format(FT_LI, 11, 20);
    EXPECT_STREQ(line_value.text, Get_phrase(405));
    EXPECT_EQ(f.e, 2);
}

// A line on page 2 of a list (5 lines a page, line offset 1) shows list element 6. The point of
// that element is found in the point list the field names, and its "Calc" carries the unit of
// that point's own sensor type; the points of the neighbouring elements have another unit.
TEST_F(ValueFormatTest, CalculatedPointOnALaterPageShowsTheUnitOfItsOwnPoint)
{
    const uint8_t calc[8] = {0, 0, 0, 0, 0, 0, 1, 0};
    for (uint8_t p = 6; p <= 10; ++p) {
        ASSERT_EQ(Db_puta(calc, dbsy_point_info, 1, p), AOK);
        ASSERT_EQ(Db_putval(p == 8 ? 10 : 17, anlg_value_type, BPINDEX, p), AOK);  // % or another unit
    }
    for (int e = 1; e <= 8; ++e) {
        ASSERT_EQ(Db_putval(e + 2, list_bpindex, e), AOK);  // element 6 -> point 8
        ASSERT_EQ(Db_putval(e + 1, list_mmi_bp, e), AOK);   // offset 6 (element 7) -> point 8
    }
    page_num = 2;
    page_offset = 0;
    flds_per_page = 5;
    const std::string expected = std::string(Get_phrase(405)) + " (%)";
    for (uint8_t b : {1, 0}) {
        f = {};
        f.o = 1;
        f.b = b;
        f.e = 1;
        f.object = LIS_ANALOG_SENSOR;
        f.pnum = anlg_value_type;
        Format(FT_LI, 10, 20);
        EXPECT_EQ(std::string(line_value.text), expected) << "index form " << int(b);
        EXPECT_EQ(f.e, 2);
    }
}

TEST_F(ValueFormatTest, PageIndexAndListItems)
{
    struct {
        int32_t num, offset;
        uint8_t index;
        int32_t offset_after;
    } cases[] = {{1, 0, 0, 0}, {3, 1, 1, 1}, {1, 2, 0, 0}, {4, 0, 3, 0}};
    for (const auto& c : cases) {
        page_num = c.num;
        page_offset = c.offset;
        EXPECT_EQ(Get_page_index(), c.index) << c.num << "," << c.offset;
        EXPECT_EQ(page_offset, c.offset_after);
    }
    page_num = 3;
    page_offset = 0;
    flds_per_page = 5;
    EXPECT_EQ(List_item_of(2), 12);
    EXPECT_EQ(List_item_of(0), 0);  // a field without item offset stays on its own element
    flds_per_page = 0;
    EXPECT_EQ(List_item_of(2), 2);
}

}  // namespace

}  // namespace value_format_test_file
