// Display units of the data formats, the unit converters, the units of analog points, the
// language numberings and the field accessors of raw records.
#include "Database/formats.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>

#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace formats_test_file {

namespace {

using engine_test::Store;

// These tests need the database because the conversions take no unit argument and read the display
// units from stored settings. The base fixture restores the defaults before each test, so a choice
// made through Units does not leak into the next one.
class Formats : public engine_test::Engine {
protected:
    // Pressure 1 shows psi and 2 shows bar; temperature 3 shows Fahrenheit and 4 shows Celsius.
    // Store copies straight into the value area, so no write engine or change hook takes part.
    static void Units(uint8_t pres, uint8_t temp)
    {
        Store<uint8_t>(syst_mmiunits_pres, 0, pres);
        Store<uint8_t>(syst_mmiunits_temp, 0, temp);
    }
};

TEST_F(Formats, DisplayConversionFollowsTheUnitSettingsBothWays)
{
    struct row {
        int format;
        uint8_t pres, temp;
        float stored, shown;
    };
    // Each row is checked in both directions. With pressure in bar, 145 psi / 14.5 = 10 bar; with
    // temperature in Celsius, (212 - 32) * 5 / 9 = 100, while a difference of 18 becomes 18 * 5 /
    // 9 = 10. Rows that set the other unit to its metric choice show that the two settings act
    // independently.
    const row rows[] = {
        {FMT_F2PSI, 1, 3, 145.0f, 145.0f},
        {FMT_F2PSI, 2, 3, 145.0f, 10.0f},
        {FMT_F2PSI, 2, 3, -14.5f, -1.0f},
        {FMT_F2DEGF, 1, 3, 212.0f, 212.0f},
        {FMT_F2DEGF, 1, 4, 212.0f, 100.0f},
        {FMT_F2DEGF, 2, 4, -40.0f, -40.0f},
        {FMT_F2DEGFD, 1, 4, 18.0f, 10.0f},  // a difference has no offset
        {FMT_F2DEGFD, 2, 3, 18.0f, 18.0f},
        {FMT_F2PCT, 2, 4, 55.0f, 55.0f},    // a constant unit never converts
        {FMT_FLOAT2, 2, 4, 33.3f, 33.3f},
        {60, 2, 4, 7.5f, 7.5f},             // codes outside the table pass values through
        {-1, 2, 4, 7.5f, 7.5f},
    };
    for (const row& r : rows) {
        Units(r.pres, r.temp);
        // The casts to int matter: a uint8_t sent to the message stream would print as a character
        // instead of a number.
        SCOPED_TRACE(testing::Message() << "format " << r.format << " units " << int(r.pres)
                                        << "/" << int(r.temp) << " value " << r.stored);
        EXPECT_FLOAT_EQ(Fmt_to_display(r.stored, r.format), r.shown);
        // The way back may pick up a small float rounding error, so it gets an absolute tolerance
        // where the forward result is compared within a few units in the last place.
        EXPECT_NEAR(Fmt_from_display(r.shown, r.format), r.stored, 1e-4f);
    }
}

// Integers here carry one decimal: 145 means 14.5 psi and becomes 10, that is 1.0 bar. 320 means
// 32.0 degrees and becomes 0, whereas 180 as a difference becomes 100 because no offset is
// subtracted.
TEST_F(Formats, IntegerDisplayConversionOnTenths)
{
    Units(1, 3);
    EXPECT_EQ(Fmt_int_to_display(145, FMT_F2PSI), 145);
    EXPECT_EQ(Fmt_int_to_display(320, FMT_F2DEGF), 320);
    Units(2, 4);
    EXPECT_EQ(Fmt_int_to_display(145, FMT_F2PSI), 10);
    EXPECT_EQ(Fmt_int_to_display(320, FMT_F2DEGF), 0);
    EXPECT_EQ(Fmt_int_to_display(180, FMT_F2DEGFD), 100);
    // A format without a switchable unit, and code 51, return the number unchanged even with both
    // settings metric.
    EXPECT_EQ(Fmt_int_to_display(180, FMT_F2AMP), 180);
    EXPECT_EQ(Fmt_int_to_display(180, 51), 180);
}

// The converters are plain arithmetic and need no fixture. They have a suite name of their own
// because GoogleTest does not allow TEST and TEST_F to share one suite.
TEST(FormatConverters, IntegerConvertersRoundHalvesAwayFromZero)
{
    struct row {
        // The function pointer lets one table drive all the converters; the name beside it is
        // there only to identify a failing row.
        int32_t (*conv)(int32_t);
        const char* name;
        int32_t in, out;
    };
    // Values are in tenths, and t is the result in hundredths, cut to a whole number before the
    // last rounding. For 8, 800 / 145 gives t = 5, which rounds up to 1; for 7, 700 / 145 gives t
    // = 4, which rounds to 0. The negative rows must mirror the positive ones. At the int32
    // limits, 9/5 of the input no longer fits, so the result must stop at the limit instead of
    // wrapping.
    const row rows[] = {
        {Psi_int_to_bar, "Psi_int_to_bar", 145, 10},
        {Psi_int_to_bar, "Psi_int_to_bar", -145, -10},
        {Psi_int_to_bar, "Psi_int_to_bar", 7, 0},       // t = 4
        {Psi_int_to_bar, "Psi_int_to_bar", 8, 1},       // t = 5
        {Psi_int_to_bar, "Psi_int_to_bar", 1450, 100},  // 145.0 psi = 10.0 bar: t = 1000
        {Degf_int_to_degc, "Degf_int_to_degc", 320, 0},
        {Degf_int_to_degc, "Degf_int_to_degc", -400, -400},
        {Degf_int_to_degc, "Degf_int_to_degc", 329, 5},
        {Degf_int_to_degc, "Degf_int_to_degc", 311, -5},
        {Degfd_int_to_degcd, "Degfd_int_to_degcd", 1, 1},    // t = 5: a half rounds up
        {Degfd_int_to_degcd, "Degfd_int_to_degcd", -1, -1},  // t = -5: and down below zero
        {Degf_int_to_degc, "Degf_int_to_degc", 2120, 1000},
        {Degfd_int_to_degcd, "Degfd_int_to_degcd", 180, 100},
        {Degfd_int_to_degcd, "Degfd_int_to_degcd", -9, -5},
        {Pres_int_scale_145, "Pres_int_scale_145", 100, 15},  // t = 145
        {Pres_int_scale_145, "Pres_int_scale_145", 1000, 145},
        {Degc_int_to_degf, "Degc_int_to_degf", 0, 320},
        {Degc_int_to_degf, "Degc_int_to_degf", 1000, 2120},
        {Degc_int_to_degf, "Degc_int_to_degf", -400, -400},
        {Degcd_int_to_degfd, "Degcd_int_to_degfd", 100, 180},
        {Degc_int_to_degf, "Degc_int_to_degf", INT32_MAX, INT32_MAX},  // saturates
        {Degc_int_to_degf, "Degc_int_to_degf", INT32_MIN, INT32_MIN},
    };
    for (const row& r : rows)
        EXPECT_EQ(r.conv(r.in), r.out) << r.name << "(" << r.in << ")";
}

TEST(FormatConverters, FloatConvertersInvertEachOther)
{
    EXPECT_FLOAT_EQ(Psi_to_bar(145.0f), 10.0f);
    EXPECT_FLOAT_EQ(Degf_to_degc(32.0f), 0.0f);
    EXPECT_FLOAT_EQ(Degcd_to_degfd(10.0f), 18.0f);
    // Below zero, zero, a fraction and a large value each go through a pair of converters and
    // back. This catches a pair whose factors or offsets disagree, even where the fixed values
    // above still hold.
    for (float x : {-40.0f, 0.0f, 37.5f, 250.0f}) {
        EXPECT_NEAR(Bar_to_psi(Psi_to_bar(x)), x, 1e-4f);
        EXPECT_NEAR(Degc_to_degf(Degf_to_degc(x)), x, 1e-4f);
        EXPECT_NEAR(Degcd_to_degfd(Degfd_to_degcd(x)), x, 1e-4f);
    }
}

// The absolute and the difference temperature formats share one unit, although their conversions
// differ by the offset. Formats with a fixed unit ignore the settings, and codes 51 and -1 give 0.
TEST_F(Formats, UnitInForceOfAFormat)
{
    Units(2, 4);
    EXPECT_EQ(Fmt_unit_select(FMT_F2PSI), UNIT_BAR);
    EXPECT_EQ(Fmt_unit_select(FMT_F2DEGF), UNIT_DEGC);
    EXPECT_EQ(Fmt_unit_select(FMT_F2DEGFD), UNIT_DEGC);
    Units(1, 3);
    EXPECT_EQ(Fmt_unit_select(FMT_F2PSI), UNIT_PSI);
    EXPECT_EQ(Fmt_unit_select(FMT_F2DEGF), UNIT_DEGF);
    EXPECT_EQ(Fmt_unit_select(FMT_IKWH), UNIT_KWH);
    EXPECT_EQ(Fmt_unit_select(FMT_BYTE), UNIT_NONE);
    EXPECT_EQ(Fmt_unit_select(51), 0);
    EXPECT_EQ(Fmt_unit_select(-1), 0);
    // The table is indexed by format code, so a row added or moved without its constant would
    // shift the names; these two entries pin the order.
    EXPECT_STREQ(data_format_table[FMT_F2DEGFD].name, "F2DEGFD");
    EXPECT_STREQ(data_format_table[FMT_ARRAY].name, "ARRAY");
}

// An analog point has no fixed unit: the sensor type stored for the point selects it, and the
// returned format tells how to convert the value. Types 44 to 53 are the user conversions and take
// their unit from mis_conv_dbunits at element type - 44, so type 46 reads element 2 and type 53
// element 9.
TEST_F(Formats, AnalogPointUnitComesFromItsSensorType)
{
    Units(2, 4);
    Store<uint8_t>(mis_conv_dbunits, 2, UNIT_GPM);  // user conversion 3 (sensor type 46)
    // Read through type 48, this byte comes back unchanged as the unit, while the format falls
    // back to FMT_FLOAT2, so the value is shown unconverted.
    Store<uint8_t>(mis_conv_dbunits, 4, 200);       // a byte beyond the unit list
    Store<uint8_t>(mis_conv_dbunits, 0, UNIT_HZ);   // the first and last user conversions
    Store<uint8_t>(mis_conv_dbunits, 9, UNIT_VOLT);
    struct row {
        uint16_t pnum;
        uint8_t type, unit, format;
    };
    // The rows sit on both sides of the range edges: 44 and 53 are the ends of the user
    // conversions and 55 lies past them, while 60 and 65 lie around the percent types 61, 62 and
    // 64. The calibration row has the same sensor type as the temperature row above it and differs
    // only in format.
    const row rows[] = {
        {anlg_current_value, 5, UNIT_BAR, FMT_F2PSI},  // pressure transducer
        {anlg_current_value, 38, UNIT_BAR, FMT_F2PSI},
        {anlg_current_value, 1, UNIT_DEGC, FMT_F2DEGF},
        {anlg_calibration, 1, UNIT_DEGC, FMT_F2DEGFD},  // an offset converts as a difference
        {anlg_current_value, 24, UNIT_NONE, FMT_FLOAT2},  // pulse input
        {anlg_current_value, 17, UNIT_PPM, FMT_F2PPM},
        {anlg_current_value, 43, UNIT_KW, FMT_F2KW},
        {anlg_current_value, 46, UNIT_GPM, FMT_F2GPM},
        {anlg_current_value, 48, 200, FMT_FLOAT2},
        {anlg_current_value, 44, UNIT_HZ, FMT_F2HZ},
        {anlg_current_value, 53, UNIT_VOLT, FMT_F2VOLT},
        {anlg_current_value, 61, UNIT_PCT, FMT_F2PCT},
        {anlg_current_value, 62, UNIT_PCT, FMT_F2PCT},
        {anlg_current_value, 64, UNIT_PCT, FMT_F2PCT},
        {anlg_current_value, 60, UNIT_NONE, FMT_FLOAT2},
        {anlg_current_value, 65, UNIT_NONE, FMT_FLOAT2},
        {anlg_current_value, 0, UNIT_NONE, FMT_FLOAT2},
        {anlg_current_value, 55, UNIT_NONE, FMT_FLOAT2},
    };
    for (const row& r : rows) {
        // Board points count from 1 and elements from 0, so point 7 is element 6.
        Store<uint8_t>(anlg_value_type, 6, r.type);  // board point 7
        // The starting value 0xEE matches no expected format, so a call that leaves the output
        // untouched fails the check.
        uint8_t fmt = 0xEE;
        EXPECT_EQ(Db_units_get(&fmt, r.pnum, BPINDEX, 7), r.unit) << "sensor type " << int(r.type);
        EXPECT_EQ(fmt, r.format) << "sensor type " << int(r.type);
    }
    // The slot form reads the same point.
    Store<uint8_t>(anlg_value_type, 6, 4);
    // The slots hold the same index arguments that the variadic call passes, the selector first
    // and then the point number.
    intptr_t slots[DB_ARG_SLOTS] = {BPINDEX, 7};
    uint8_t fmt = 0;
    EXPECT_EQ(Db_vunits_get(&fmt, anlg_current_value, nullptr, slots), UNIT_BAR);
    EXPECT_EQ(fmt, FMT_F2PSI);
    Units(1, 3);
    // A null format pointer is accepted when only the unit is wanted. The settings have just gone
    // back to psi, so the unit follows them at the time of the call.
    EXPECT_EQ(Db_units_get(nullptr, anlg_current_value, BPINDEX, 7), UNIT_PSI);
}

// Outside the analog values, the unit follows from the format in the parameter's definition. An
// unknown parameter number still fills in the output, with FMT_FLOAT2 and no unit.
TEST_F(Formats, OtherParametersTakeTheirFormatsUnit)
{
    Units(2, 4);
    const int pidx = Db_pidx(anlg_value_type);
    uint8_t fmt = 0xEE;
    EXPECT_EQ(Db_units_get(&fmt, anlg_value_type, BPINDEX, 1), Fmt_unit_select(pdef[pidx].format));
    EXPECT_EQ(fmt, pdef[pidx].format);
    // A float parameter in degrees: the first one of the catalogue.
    for (int i = 0; i < PARAM_COUNT; ++i) {
        if (pdef[i].format != FMT_F2DEGF) continue;
        // No index is passed, since the unit depends on the format and not on an element's value.
        EXPECT_EQ(Db_units_get(&fmt, pdef[i].pnum), UNIT_DEGC);
        EXPECT_EQ(fmt, FMT_F2DEGF);
        break;
    }
    fmt = 0xEE;
    EXPECT_EQ(Db_units_get(&fmt, 999), UNIT_NONE);
    EXPECT_EQ(fmt, FMT_FLOAT2);
}

// Exchanging 4 and 6 is its own inverse, so both maps have the same table and applying one after
// the other returns the start for 0 to 7. From 8 up the result is 0, so those numbers do not
// survive the round trip.
TEST(LanguageNumbering, FourAndSixExchangedOthersKeptOrZero)
{
    const uint8_t expect[10] = {0, 1, 2, 3, 6, 5, 4, 7, 0, 0};
    for (uint8_t l = 0; l < 10; ++l) {
        EXPECT_EQ(Lang_index_map(l), expect[l]) << int(l);
        EXPECT_EQ(Mmi_lang_index_map(l), expect[l]) << int(l);
        EXPECT_EQ(Lang_index_map(Mmi_lang_index_map(l)), l < 8 ? l : 0) << int(l);
    }
    EXPECT_EQ(Lang_index_map(255), 0);
}

// ---- raw records ----

TEST(RawLayouts, EveryRawParameterHasALayoutThatFitsItsElement)
{
    // Layouts are counted by address, so parameters that share one count once. The total of 30 has
    // to be changed along with the set of layouts.
    std::set<const raw_layout*> distinct;
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const raw_layout* l = Db_raw_layout(pdef[i].pnum);
        if (pdef[i].storage != DB_RAW) {
            EXPECT_EQ(l, nullptr) << pdef[i].pnum;
            continue;
        }
        // A fatal check, because the loop below reads through the pointer.
        ASSERT_NE(l, nullptr) << Pdef_name(i);
        distinct.insert(l);
        for (uint32_t f = 0; f < l->count; ++f) {
            const field_desc& d = l->fields[f];
            // A field reaching past the element size would let the accessors read or write into
            // the next element.
            EXPECT_LE(d.offset + d.size, pdef[i].esize) << Pdef_name(i) << " field " << f;
            EXPECT_LT(d.format, DATA_FORMAT_COUNT) << Pdef_name(i) << " field " << f;
        }
    }
    EXPECT_EQ(distinct.size(), 30u);
    EXPECT_EQ(Db_raw_layout(999), nullptr);
    EXPECT_EQ(Db_raw_layout(9900), nullptr);
}

// One stored field with the values expected from reading it as an integer and as a float. In the
// descriptors the first two numbers are offset and size, and the last two are shift and mask.
struct field_case {
    const char* what;
    field_desc d;
    uint8_t bytes[4];  // the field's bytes at offset 1 of the record, machine order
    int32_t as_long;
    float as_float;
};

// The filler 0xA5 surrounds the field, so an accessor that reads a wrong offset or width gets a
// visibly wrong value. The field must end within the 8 bytes; passing the array by reference keeps
// sizeof at 8.
uint8_t* Record_with(uint8_t (&rec)[8], const field_case& c)
{
    std::memset(rec, 0xA5, sizeof rec);
    std::memcpy(rec + c.d.offset, c.bytes, c.d.size);
    return rec;
}

// Gives the bytes of a value in the machine's own order, so the cases hold on either endianness. T
// may be at most 4 bytes; unused bytes stay zero.
template <typename T>
std::array<uint8_t, 4> Native(T v)
{
    std::array<uint8_t, 4> b{};
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

TEST(FieldAccess, GetByValueTypeAndMask)
{
    const auto m25 = Native<int16_t>(-25);
    const auto p25 = Native<int16_t>(25);
    const auto l_m25 = Native<int32_t>(-25);
    const auto w = Native<uint16_t>(0xF3C5);
    const auto big = Native<int32_t>(-123456);
    // A masked field is cut out and then shifted down: 0xB7 & 0xF0 = 0xB0, shifted by 4 gives 0xB.
    // Tenths read as a float keep the fraction, -25 giving -2.5, but as an integer they round half
    // away from zero to -3. A signed word keeps its sign under a mask, and text reads as 0. The
    // odd offset also exercises multi-byte fields that are not aligned within the record.
    const field_case cases[] = {
        {"byte", {1, 1, 0, FV_UBYTE, 0, 0, 0}, {200}, 200, 200.0f},
        {"byte masked", {1, 1, 0, FV_UBYTE, 0, 4, 0xF0}, {0xB7}, 0xB, 11.0f},
        {"word", {1, 2, 0, FV_UWORD, 0, 0, 0}, {w[0], w[1]}, 0xF3C5, float(0xF3C5)},
        {"word masked", {1, 2, 0, FV_UWORD, 0, 8, 0xFF00}, {w[0], w[1]}, 0xF3, float(0xF3)},
        {"tenths 16 negative", {1, 2, 0, FV_TENTHS, 0, 0, 0}, {m25[0], m25[1]}, -3, -2.5f},
        {"tenths 16 positive", {1, 2, 0, FV_TENTHS, 0, 0, 0}, {p25[0], p25[1]}, 3, 2.5f},
        {"tenths 32", {1, 4, 0, FV_TENTHS, 0, 0, 0}, {l_m25[0], l_m25[1], l_m25[2], l_m25[3]},
         -3, -2.5f},
        {"tenths masked sign", {1, 2, 0, FV_TENTHS, 0, 0, 0xFFFF}, {m25[0], m25[1]}, -3, -2.5f},
        {"sword", {1, 2, 0, FV_SWORD, 0, 0, 0}, {w[0], w[1]}, int16_t(0xF3C5), float(int16_t(0xF3C5))},
        {"sword masked", {1, 2, 0, FV_SWORD, 0, 0, 0xFFF0}, {w[0], w[1]}, int16_t(0xF3C0),
         float(int16_t(0xF3C0))},
        {"long", {1, 4, 0, FV_LONG, 0, 0, 0}, {big[0], big[1], big[2], big[3]}, -123456, -123456.0f},
        {"text", {1, 4, 0, FV_TEXT, 0, 0, 0}, {'a', 'b', 'c', 0}, 0, 0.0f},
    };
    for (const field_case& c : cases) {
        uint8_t rec[8];
        Record_with(rec, c);
        EXPECT_EQ(Field_get_long(rec, &c.d), c.as_long) << c.what;
        EXPECT_FLOAT_EQ(Field_get_float(rec, &c.d), c.as_float) << c.what;
    }
}

TEST(FieldAccess, PutReadsBackAndTouchesOnlyItsField)
{
    struct row {
        field_desc d;
        int32_t put_long;
        float put_float;
        int32_t back_long;
        float back_float;
    };
    // Float puts round to what the field can hold: 76.5 becomes 77, and -12.26 is stored as -123
    // tenths and reads back as -12.3. The 100000 row needs the 4-byte form, since it is stored as
    // 1000000.
    const row rows[] = {
        {{2, 1, 0, FV_UBYTE, 0, 0, 0}, 77, 76.5f, 77, 77.0f},
        {{2, 2, 0, FV_UWORD, 0, 0, 0}, 4000, 3999.6f, 4000, 4000.0f},
        {{2, 2, 0, FV_SWORD, 0, 0, 0}, -300, -299.5f, -300, -300.0f},
        {{2, 2, 0, FV_TENTHS, 0, 0, 0}, -12, -12.26f, -12, -12.3f},
        {{2, 4, 0, FV_TENTHS, 0, 0, 0}, 100000, 100000.04f, 100000, 100000.0f},
        {{2, 4, 0, FV_LONG, 0, 0, 0}, -7, -6.5f, -7, -7.0f},
        {{2, 1, 0, FV_UBYTE, 0, 3, 0x38}, 5, 5.2f, 5, 5.0f},
    };
    for (const row& r : rows) {
        uint8_t rec[8];
        std::memset(rec, 0x5A, sizeof rec);
        EXPECT_EQ(Field_put_long(r.put_long, rec, &r.d), AOK);
        EXPECT_EQ(Field_get_long(rec, &r.d), r.back_long) << "put_long " << r.put_long;
        EXPECT_EQ(Field_put_float(r.put_float, rec, &r.d), AOK);
        EXPECT_FLOAT_EQ(Field_get_float(rec, &r.d), r.back_float) << "put_float " << r.put_float;
        // The filler is compared after both puts, so a stray byte from either one shows.
        for (int i = 0; i < 8; ++i)
            if (i < r.d.offset || i >= r.d.offset + r.d.size) {
                EXPECT_EQ(rec[i], 0x5A) << i;
            }
        if (r.d.mask) {
            // In the masked row, 5 shifted by 3 is 0x28 within mask 0x38; the other bits of 0x5A,
            // which are 0x42, must survive.
            EXPECT_EQ(rec[r.d.offset] & ~r.d.mask, 0x5A & ~r.d.mask);
        }
    }
}

TEST(FieldAccess, MaskedPutKeepsNeighbouringBitsEvenWhenTheValueIsTooWide)
{
    const field_desc d{0, 1, 0, FV_UBYTE, 0, 2, 0x0C};
    uint8_t rec[1] = {0xF3};
    // 0xFF shifted by 2 is 0x3FC; the mask cuts it to 0x0C, and the byte becomes 0xF3 | 0x0C =
    // 0xFF. The put of 1 then has to clear the old field bits first: 0xF3 | 0x04 = 0xF7.
    EXPECT_EQ(Field_put_long(0xFF, rec, &d), AOK);
    EXPECT_EQ(rec[0], 0xFF);
    EXPECT_EQ(Field_put_long(1, rec, &d), AOK);
    EXPECT_EQ(rec[0], 0xF7);
    EXPECT_EQ(Field_get_long(rec, &d), 1);
}

TEST(FieldAccess, TextAndByteFieldsRefuseNumbersAndCopyWhole)
{
    const field_desc text{1, 5, FMT_STRING, FV_TEXT, 0, 0, 0};
    const field_desc bytes{1, 3, FMT_ARRAY, FV_BYTES, 0, 0, 0};
    uint8_t rec[8];
    std::memset(rec, 0x41, sizeof rec);
    // A refused put returns TYPE and must leave the record as it was, which the loop below checks
    // on every byte.
    EXPECT_EQ(Field_put_long(7, rec, &text), TYPE);
    EXPECT_EQ(Field_put_float(7.0f, rec, &bytes), TYPE);
    for (uint8_t b : rec) EXPECT_EQ(b, 0x41);

    char out[5];
    // The output buffer needs the full field size. The field holds five letters and no terminator,
    // so the last one gives way to the zero.
    Field_get_text(out, rec, &text);
    EXPECT_STREQ(out, "AAAA");  // terminated at its last byte
    const char shortText[] = "hi";
    EXPECT_EQ(Field_put_text(shortText, rec, &text), AOK);
    // A short text is padded with zeros to the end of the field, so nothing of the old content
    // remains, and the bytes on both sides keep 0x41.
    const uint8_t expect_text[8] = {0x41, 'h', 'i', 0, 0, 0, 0x41, 0x41};
    EXPECT_EQ(std::memcmp(rec, expect_text, 8), 0);
    EXPECT_EQ(Field_put_text("toolongtext", rec, &text), AOK);
    Field_get_text(out, rec, &text);
    EXPECT_STREQ(out, "tool");
    EXPECT_EQ(rec[6], 0x41);

    const uint8_t in[3] = {1, 2, 3};
    EXPECT_EQ(Field_put_bytes(in, rec, &bytes), AOK);
    uint8_t got[3] = {};
    Field_get_bytes(got, rec, &bytes);
    EXPECT_EQ(std::memcmp(got, in, 3), 0);
}

TEST(FieldAccess, SwapTurnsNumericFieldsToBigEndianAndBack)
{
    // The last two fields are two masked parts of the same word at offset 16. That word must be
    // swapped once: a swap for each field would restore the original order.
    const field_desc fields[] = {
        {0, 1, 0, FV_UBYTE, 0, 0, 0},      {1, 2, 0, FV_UWORD, 0, 0, 0},
        {3, 2, 0, FV_TENTHS, 0, 0, 0},     {5, 4, 0, FV_TENTHS, 0, 0, 0},
        {9, 4, 0, FV_LONG, 0, 0, 0},       {13, 3, 0, FV_TEXT, 0, 0, 0},
        {16, 2, 0, FV_SWORD, 0, 0, 0x00FF}, {16, 2, 0, FV_SWORD, 8, 0, 0xFF00},  // one word
    };
    const raw_layout layout{fields, 8};
    uint8_t rec[18];
    for (int i = 0; i < 18; ++i) rec[i] = uint8_t(i + 1);
    uint8_t orig[18];
    std::memcpy(orig, rec, sizeof rec);
    // Each multi-byte number appears reversed, for example 6, 7, 8, 9 as 9, 8, 7, 6, while the
    // single byte and the text at 13 to 15 stay in place.
    const uint8_t be[18] = {1, 3, 2, 5, 4, 9, 8, 7, 6, 13, 12, 11, 10, 14, 15, 16, 18, 17};

    ASSERT_EQ(Swap_record_fields(rec, &layout), AOK);
    EXPECT_EQ(std::memcmp(rec, be, sizeof rec), 0);
    ASSERT_EQ(Swap_record_fields(rec, &layout), AOK);
    EXPECT_EQ(std::memcmp(rec, orig, sizeof rec), 0);
    // Without a layout the fields are unknown, so the call reports TYPE.
    EXPECT_EQ(Swap_record_fields(rec, nullptr), TYPE);
}

TEST(FieldAccess, SwapOfARealLayoutRestoresTheRecord)
{
    const raw_layout* l = Db_raw_layout(octl_dm_current_value);
    ASSERT_NE(l, nullptr);
    uint8_t rec[53];
    // Steps of 7 give 53 different byte values, so swapping any multi-byte field must change the
    // record. Without that, the check that the first swap did something could fail by chance.
    for (int i = 0; i < 53; ++i) rec[i] = uint8_t(i * 7 + 3);
    uint8_t orig[53];
    std::memcpy(orig, rec, sizeof rec);
    ASSERT_EQ(Swap_record_fields(rec, l), AOK);
    EXPECT_NE(std::memcmp(rec, orig, sizeof rec), 0);
    ASSERT_EQ(Swap_record_fields(rec, l), AOK);
    EXPECT_EQ(std::memcmp(rec, orig, sizeof rec), 0);
}

}  // namespace

}  // namespace formats_test_file
