// Data formats and display units, the language numberings and the raw-record field accessors.
//
// The format table is indexed by the format byte of a definition record. Its selected-unit
// pointer names either one of the two unit settings (their bytes in the stored image, so a
// change of the setting takes effect at once) or a constant code; a converter runs only while
// that unit differs from the format's stored unit. The integer converters work on tenths and
// round their hundredths intermediate half away from zero. Raw-storage parameters are packed
// records described by field layouts kept here by PNUM; the field accessors copy a field to or
// from a 4-byte working value in the machine's byte order and work on its low bytes.
#include "Database/formats.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "Database/db_access.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Database/value_refusal.h"

namespace {

// Constant unit codes, for the formats whose unit never changes.
constexpr uint8_t unit_constants[UNIT_CODE_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,
                                                     8,  9,  10, 11, 12, 13, 14, 15,
                                                     16, 17, 18, 19, 20, 21, 22};

// The stored byte of a unit setting. The definition table is constant-initialised, so its value
// pointers are in place before this table is built.
const uint8_t* Setting_byte(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    return pidx >= 0 ? pdef[pidx].value : &unit_constants[0];
}

int32_t Round_hundredths(int64_t t)
{
    const int64_t r = t >= 0 ? (t + 5) / 10 : (t - 5) / 10;
    if (r > INT32_MAX) return INT32_MAX;
    if (r < INT32_MIN) return INT32_MIN;
    return int32_t(r);
}

// A float truncated toward zero into 32 bits; out-of-range values saturate and NaN gives 0.
int32_t Trunc_to_long(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

}  // namespace

#define FMT_CONST(name, storage, unit) \
    {name, nullptr, nullptr, nullptr, &unit_constants[unit], unit, storage, {0, 0}}

const data_format_rec data_format_table[DATA_FORMAT_COUNT] = {
    FMT_CONST("BYTE", DB_BYTE, 0),
    FMT_CONST("BPCT", DB_BYTE, 5),
    FMT_CONST("BOOL", DB_BYTE, 0),
    FMT_CONST("BPIDX", DB_BYTE, 0),
    FMT_CONST("BLIST", DB_BYTE, 0),
    FMT_CONST("BLISTS", DB_BYTE, 0),
    FMT_CONST("b_6", DB_BYTE, 0),
    FMT_CONST("b_7", DB_BYTE, 0),
    FMT_CONST("b_8", DB_BYTE, 0),
    FMT_CONST("b_9", DB_BYTE, 0),
    FMT_CONST("WORD", DB_WORD, 0),
    FMT_CONST("WDURAT", DB_WORD, 0),
    FMT_CONST("WTIME", DB_WORD, 0),
    FMT_CONST("WNMP", DB_WORD, 0),
    FMT_CONST("w_14", DB_WORD, 0),
    FMT_CONST("FLOAT2", DB_FLOAT, 0),
    FMT_CONST("F2PCT", DB_FLOAT, 5),
    {"F2PSI", Psi_to_bar, Bar_to_psi, Psi_int_to_bar, Setting_byte(syst_mmiunits_pres),
     UNIT_PSI, DB_FLOAT, {0, 0}},
    {"F2DEGF", Degf_to_degc, Degc_to_degf, Degf_int_to_degc, Setting_byte(syst_mmiunits_temp),
     UNIT_DEGF, DB_FLOAT, {0, 0}},
    {"F2DEGFD", Degfd_to_degcd, Degcd_to_degfd, Degfd_int_to_degcd,
     Setting_byte(syst_mmiunits_temp), UNIT_DEGF, DB_FLOAT, {0, 0}},
    FMT_CONST("F2PPM", DB_FLOAT, 6),
    FMT_CONST("F2VOLT", DB_FLOAT, 7),
    FMT_CONST("F2AMP", DB_FLOAT, 8),
    FMT_CONST("F2KW", DB_FLOAT, 9),
    FMT_CONST("F2KWH", DB_FLOAT, 10),
    FMT_CONST("F2HZ", DB_FLOAT, 11),
    FMT_CONST("F2GPM", DB_FLOAT, 12),
    FMT_CONST("F2FPS", DB_FLOAT, 13),
    FMT_CONST("F2PH", DB_FLOAT, 14),
    FMT_CONST("f2_29", DB_FLOAT, 0),
    FMT_CONST("FLOAT4", DB_FLOAT, 0),
    FMT_CONST("F4KW", DB_FLOAT, 9),
    FMT_CONST("f4_32", DB_FLOAT, 0),
    FMT_CONST("f4_33", DB_FLOAT, 0),
    FMT_CONST("f4_34", DB_FLOAT, 0),
    FMT_CONST("SWORD", DB_SWORD, 0),
    FMT_CONST("SWPCT", DB_SWORD, 5),
    FMT_CONST("SWTIME", DB_SWORD, 0),
    FMT_CONST("sw_38", DB_SWORD, 0),
    FMT_CONST("sw_39", DB_SWORD, 0),
    FMT_CONST("INT", DB_LONG, 0),
    FMT_CONST("IKWH", DB_LONG, 10),
    FMT_CONST("i_42", DB_LONG, 0),
    FMT_CONST("i_43", DB_LONG, 0),
    FMT_CONST("i_44", DB_LONG, 0),
    FMT_CONST("STRING", DB_TEXT, 0),
    FMT_CONST("NAME", DB_TEXT, 0),
    FMT_CONST("i_47", DB_TEXT, 0),
    FMT_CONST("i_48", DB_TEXT, 0),
    FMT_CONST("i_49", DB_TEXT, 0),
    FMT_CONST("ARRAY", DB_RAW, 0),
};

#undef FMT_CONST

const uint8_t f2ptype_per_units[UNIT_CODE_COUNT] = {15, 17, 17, 18, 18, 16, 20, 21, 22, 23, 24, 25,
                                                    26, 27, 28, 19, 19, 15, 15, 15, 15, 15, 15};

const uint8_t dbunits_per_sityp[45] = {
    0,                                  // no sensor type 0
    3, 3, 3,                            // 1-3
    1, 1, 1, 1, 1,                      // 4-8
    3,                                  // 9
    5, 5, 5, 5, 5, 5, 5,                // 10-16
    6,                                  // 17
    8, 8, 8, 8, 8, 8,                   // 18-23
    0,                                  // 24
    6, 6,                               // 25-26
    5, 5, 5,                            // 27-29
    3, 3, 3, 3, 3, 3, 3, 3,             // 30-37
    1, 1,                               // 38-39
    5, 5,                               // 40-41
    6,                                  // 42
    9,                                  // 43
    1,                                  // never read
};

float Psi_to_bar(float x) { return x / 14.5f; }
float Bar_to_psi(float x) { return x * 14.5f; }
float Degf_to_degc(float x) { return (x - 32.0f) * 5.0f / 9.0f; }
float Degc_to_degf(float x) { return x * 9.0f / 5.0f + 32.0f; }
float Degfd_to_degcd(float x) { return x * 5.0f / 9.0f; }
float Degcd_to_degfd(float x) { return x * 9.0f / 5.0f; }

// The intermediates run in 64 bits so that no stored value can overflow them; a result beyond
// 32 bits saturates.
int32_t Psi_int_to_bar(int32_t x) { return Round_hundredths(int64_t(x) * 100 / 145); }
int32_t Degf_int_to_degc(int32_t x) { return Round_hundredths((int64_t(x) - 320) * 500 / 90); }
int32_t Degfd_int_to_degcd(int32_t x) { return Round_hundredths(int64_t(x) * 500 / 90); }
int32_t Pres_int_scale_145(int32_t x) { return Round_hundredths(int64_t(x) * 145 / 100); }
int32_t Degc_int_to_degf(int32_t x) { return Round_hundredths(int64_t(x) * 900 / 50 + 3200); }
int32_t Degcd_int_to_degfd(int32_t x) { return Round_hundredths(int64_t(x) * 900 / 50); }

namespace {

const data_format_rec* Converting_format(int f)
{
    if (f < 0 || f >= DATA_FORMAT_COUNT) return nullptr;
    const data_format_rec* r = &data_format_table[f];
    return r->stored_unit != *r->selected ? r : nullptr;
}

}  // namespace

float Fmt_to_display(float value, int f)
{
    const data_format_rec* r = Converting_format(f);
    return r && r->to_display ? r->to_display(value) : value;
}

float Fmt_from_display(float value, int f)
{
    const data_format_rec* r = Converting_format(f);
    return r && r->from_display ? r->from_display(value) : value;
}

int32_t Fmt_int_to_display(int32_t value, int f)
{
    const data_format_rec* r = Converting_format(f);
    return r && r->int_to_display ? r->int_to_display(value) : value;
}

uint8_t Fmt_unit_select(int f)
{
    if (f < 0 || f >= DATA_FORMAT_COUNT) return 0;
    return *data_format_table[f].selected;
}

uint8_t Db_vunits_get(uint8_t* format, uint16_t pnum, va_list* ap, intptr_t* slots)
{
    uint8_t unit = 0;
    uint8_t fmt = FMT_FLOAT2;
    if (pnum == anlg_current_value || pnum == anlg_calibration) {
        uint8_t type = 0;
        intptr_t own_slots[DB_ARG_SLOTS] = {};
        if (ap || slots)
            Db_read(OP_DB_GETB, DB_BYTE, &type, anlg_value_type, ap, slots ? slots : own_slots);
        if (type >= 1 && type <= 43) {
            unit = dbunits_per_sityp[type];
        } else if (type >= 44 && type <= 53) {
            unit = uint8_t(Db_getval(mis_conv_dbunits, type - 43));
        } else if (type >= 61 && type <= 64) {
            unit = UNIT_PCT;
        }
        if (unit == UNIT_PSI) {
            unit = Fmt_unit_select(FMT_F2PSI);
            fmt = FMT_F2PSI;
        } else if (unit == UNIT_DEGF) {
            unit = Fmt_unit_select(FMT_F2DEGF);
            // A calibration is an offset: it converts as a difference.
            fmt = pnum == anlg_calibration ? FMT_F2DEGFD : FMT_F2DEGF;
        } else {
            // A user conversion may hold any byte; codes beyond the unit list show as plain
            // floats rather than index past the table.
            fmt = unit < UNIT_CODE_COUNT ? f2ptype_per_units[unit] : uint8_t(FMT_FLOAT2);
        }
    } else {
        const int pidx = Db_pidx(pnum);
        if (pidx >= 0) {
            fmt = pdef[pidx].format;
            unit = Fmt_unit_select(fmt);
        }
    }
    if (format) *format = fmt;
    return unit;
}

uint8_t Db_units_get(uint8_t* format, uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    intptr_t slots[DB_ARG_SLOTS] = {};
    const uint8_t unit = Db_vunits_get(format, pnum, &ap, slots);
    va_end(ap);
    return unit;
}

uint8_t Lang_index_map(uint8_t language)
{
    switch (language) {
    case 1: case 2: case 3: case 5: case 7: return language;
    case 4: return 6;
    case 6: return 4;
    default: return 0;
    }
}

uint8_t Mmi_lang_index_map(uint8_t language) { return Lang_index_map(language); }

// ---- Field layouts of the raw-storage parameters ----

namespace {

constexpr field_desc F(uint8_t offset, uint8_t size, uint8_t format, uint8_t type,
                       uint8_t dev_point = 0, uint8_t shift = 0, uint16_t mask = 0)
{
    return field_desc{offset, size, format, type, dev_point, shift, mask};
}

constexpr field_desc B(uint8_t offset) { return F(offset, 1, FMT_BYTE, FV_UBYTE); }
constexpr field_desc W(uint8_t offset) { return F(offset, 2, FMT_WORD, FV_UWORD); }
constexpr field_desc S(uint8_t offset) { return F(offset, 2, FMT_SWORD, FV_SWORD); }
constexpr field_desc L(uint8_t offset) { return F(offset, 4, FMT_INT, FV_LONG); }
// Tenths of a degree Fahrenheit in a signed 16-bit field.
constexpr field_desc T(uint8_t offset, uint8_t dev_point = 0)
{
    return F(offset, 2, FMT_F2DEGF, FV_TENTHS, dev_point);
}
// Tenths of a value without unit conversion.
constexpr field_desc X(uint8_t offset) { return F(offset, 2, FMT_FLOAT2, FV_TENTHS); }

// Site dew point and suction temperatures, already in tenths of the display unit.
constexpr field_desc lay_suct_dewpt[] = {X(0), X(2), X(4), X(6), X(8), X(10)};
// Room-controller schedule: on and off time (hour x 100 + minute), days, holiday days.
constexpr field_desc lay_rtc_sched[] = {F(0, 2, FMT_SWTIME, FV_SWORD), F(2, 2, FMT_SWTIME, FV_SWORD),
                                        B(4), B(5)};
// Clock of another controller: hour, minute, weekday.
constexpr field_desc lay_clock3[] = {B(0), B(1), B(2)};
// Store hours: open hour and minute, close hour and minute, days.
constexpr field_desc lay_store_hours[] = {B(0), B(1), B(2), B(3), B(4)};
// Rooftop unit status words.
constexpr field_desc lay_ct_status[] = {W(0),  W(2),  W(4),  W(6),  W(8),  W(10),
                                        W(12), W(14), W(16), W(18), W(20), W(22)};
// Rooftop unit temperatures (zone temperature at byte 6) and the status byte.
constexpr field_desc lay_ct_temps[] = {T(0), T(2), T(4), T(6), T(8), T(10), T(12), T(14), T(16),
                                       B(18)};
// Rooftop channel values or configuration answers: fifteen words and a status byte.
constexpr field_desc lay_ct_channels[] = {S(0),  S(2),  S(4),  S(6),  S(8),  S(10), S(12), S(14),
                                          S(16), S(18), S(20), S(22), S(24), S(26), S(28), B(30)};
// Breaker timing of the lighting panels.
constexpr field_desc lay_breaker_timing[] = {B(0), B(1), B(2), B(3), B(4), B(5)};
// Room controller, third record: heat targets and dew point, and a status byte.
constexpr field_desc lay_rtc_value3[] = {T(0), T(2), T(4), T(6), B(8)};
// Room controller, second record: fan and damper speed in tenths, CO2 level, further words.
constexpr field_desc lay_rtc_value2[] = {X(0),  X(2),  W(4),  W(6),  W(8), W(10),
                                         W(12), W(14), W(16), W(18), B(20), B(21)};
// Room controller, current values: humidities and temperatures, two words, flags at byte 20.
constexpr field_desc lay_rtc_value[] = {
    F(0, 2, FMT_F2PCT, FV_TENTHS, 1), F(2, 2, FMT_F2PCT, FV_TENTHS, 2),
    F(4, 2, FMT_F2PCT, FV_TENTHS, 3), T(6, 4), T(8, 5), T(10, 6), T(12, 7), T(14, 8),
    W(16), W(18), F(20, 1, FMT_BYTE, FV_UBYTE, 0, 0, 0x0F), F(20, 1, FMT_BYTE, FV_UBYTE, 0, 4, 0xF0),
    B(21)};
// Case controller status: target in tenths, words, the flags word at 18.
constexpr field_desc lay_dc_status[] = {T(0),  S(2),  S(4),  S(6),  S(8),  S(10), S(12), S(14),
                                        S(16), W(18), W(20), W(22), W(24), W(26), W(28)};
// Case controller temperatures: eleven values and two bytes.
constexpr field_desc lay_dc_temps[] = {T(0),  T(2),  T(4),  T(6),  T(8),  T(10), T(12),
                                       T(14), T(16), T(18), T(20), B(22), B(23)};
// Case controller inputs: six values, twelve bytes.
constexpr field_desc lay_dc_input1[] = {S(0),  S(2),  S(4),  S(6),  S(8),  S(10), B(12), B(13),
                                        B(14), B(15), B(16), B(17), B(18), B(19), B(20), B(21),
                                        B(22), B(23)};
// Case controller inputs: eight values, six bytes.
constexpr field_desc lay_dc_input2[] = {S(0),  S(2),  S(4),  S(6),  S(8),  S(10), S(12),
                                        S(14), B(16), B(17), B(18), B(19), B(20), B(21)};
// Case controller outgoing status: pending flag, two words (the day minute at 4), weekday,
// bytes.
constexpr field_desc lay_dc_status_out[] = {W(0), W(2),  W(4),  B(6),  B(7),  B(8),
                                            B(9), B(10), B(11), B(12), B(13)};
// Evaporator controller values: three temperatures, three bytes, four temperatures.
constexpr field_desc lay_52_value[] = {T(0), T(2), T(4), B(6), B(7), B(8), T(10), T(12), T(14),
                                       T(16)};
// Case controller update: pending flag, line-up temperature and dew point in hundredths of a
// degree Celsius, a word, bytes.
constexpr field_desc lay_dm_update[] = {W(0),  S(2),  S(4),  S(6),  B(8),  B(9),  B(10),
                                        B(11), B(12), B(13), B(14), B(15), B(16), B(17),
                                        B(18), B(19), B(20), B(21)};
// Case controller status record: byte fields, the flags word at 6, signed values from 8.
constexpr field_desc lay_dm_current[] = {
    B(0),  B(1),  B(2),  B(3),  B(4),  B(5),  W(6),  S(8),  S(10), S(12), S(14), S(16),
    S(18), S(20), S(22), S(24), S(26), S(28), S(30), S(32), S(34), S(36), S(38), S(40),
    S(42), S(44), S(46), S(48), S(50), B(52)};
// Counted boards and modules: kind, node, module.
constexpr field_desc lay_module_list[] = {B(0), B(1), B(2)};
// Point information: type, form, index, broadcast flag, node, module, point, letter.
constexpr field_desc lay_point_info[] = {B(0), B(1), B(2), B(3), B(4), B(5), B(6), B(7)};
// Audit user: year, month, day, hour, minute.
constexpr field_desc lay_audit_user[] = {B(0), B(1), B(2), B(3), B(4)};
// Audit block: type, high and low bytes, date and time bytes, level, action, origin.
constexpr field_desc lay_audit_block[] = {B(0), B(1), B(2), B(3), B(4), B(5),
                                          B(6), B(7), B(8), B(9), B(10)};
// Communication module node: answer mask, state, command, error, module count, no-status mark.
constexpr field_desc lay_qr7_status[] = {L(0), B(4), B(5), B(6), B(7), B(8), B(9), B(10), B(11)};
// Communication module: raw temperature, a measurement, two voltages, no-data mark.
constexpr field_desc lay_qr7_module[] = {B(0),  B(1),  B(2),  B(3),  B(4),  B(5), W(6), W(8),
                                         W(10), W(12), B(14), B(15), B(16)};
// Global command: the command word and seven argument words.
constexpr field_desc lay_global_command[] = {L(0), L(4), L(8), L(12), L(16), L(20), L(24), L(28)};
// Formula line: operator, spare, value, four argument bytes.
constexpr field_desc lay_formula_line[] = {B(0), B(1), S(2), B(4), B(5), B(6), B(7)};
// Lighting schedule: on and off time, days, holiday days.
constexpr field_desc lay_lite_sched[] = {F(0, 2, FMT_WTIME, FV_UWORD), F(2, 2, FMT_WTIME, FV_UWORD),
                                         B(4), B(5)};
// History page state: last value, repeat count, fill position, page start, last sample.
constexpr field_desc lay_page_state[] = {L(0), W(4), W(6), L(8), L(12)};
// History heap: extent, change counter, link.
constexpr field_desc lay_heap_info[] = {F(0, 4, FMT_INT, FV_LONG), W(4), W(6)};

template <size_t N>
constexpr raw_layout Lay(const field_desc (&fields)[N])
{
    return raw_layout{fields, uint32_t(N)};
}

constexpr raw_layout r_suct_dewpt = Lay(lay_suct_dewpt);
constexpr raw_layout r_rtc_sched = Lay(lay_rtc_sched);
constexpr raw_layout r_clock3 = Lay(lay_clock3);
constexpr raw_layout r_store_hours = Lay(lay_store_hours);
constexpr raw_layout r_ct_status = Lay(lay_ct_status);
constexpr raw_layout r_ct_temps = Lay(lay_ct_temps);
constexpr raw_layout r_ct_channels = Lay(lay_ct_channels);
constexpr raw_layout r_breaker_timing = Lay(lay_breaker_timing);
constexpr raw_layout r_rtc_value3 = Lay(lay_rtc_value3);
constexpr raw_layout r_rtc_value2 = Lay(lay_rtc_value2);
constexpr raw_layout r_rtc_value = Lay(lay_rtc_value);
constexpr raw_layout r_dc_status = Lay(lay_dc_status);
constexpr raw_layout r_dc_temps = Lay(lay_dc_temps);
constexpr raw_layout r_dc_input1 = Lay(lay_dc_input1);
constexpr raw_layout r_dc_input2 = Lay(lay_dc_input2);
constexpr raw_layout r_dc_status_out = Lay(lay_dc_status_out);
constexpr raw_layout r_52_value = Lay(lay_52_value);
constexpr raw_layout r_dm_update = Lay(lay_dm_update);
constexpr raw_layout r_dm_current = Lay(lay_dm_current);
constexpr raw_layout r_module_list = Lay(lay_module_list);
constexpr raw_layout r_point_info = Lay(lay_point_info);
constexpr raw_layout r_audit_user = Lay(lay_audit_user);
constexpr raw_layout r_audit_block = Lay(lay_audit_block);
constexpr raw_layout r_qr7_status = Lay(lay_qr7_status);
constexpr raw_layout r_qr7_module = Lay(lay_qr7_module);
constexpr raw_layout r_global_command = Lay(lay_global_command);
constexpr raw_layout r_formula_line = Lay(lay_formula_line);
constexpr raw_layout r_lite_sched = Lay(lay_lite_sched);
constexpr raw_layout r_page_state = Lay(lay_page_state);
constexpr raw_layout r_heap_info = Lay(lay_heap_info);

struct raw_binding {
    uint16_t pnum;
    const raw_layout* layout;
};

// Every raw-storage parameter, in PNUM order.
constexpr raw_binding raw_bindings[] = {
    {refr_suct_dewpt, &r_suct_dewpt},
    {rtc_init_sched, &r_rtc_sched},
    {rtc_init_damp_sched, &r_rtc_sched},
    {wkrt_other_real_time_clock, &r_clock3},
    {wkrt_store_hours, &r_store_hours},
    {hvac_ct_nvostatus, &r_ct_status},
    {hvac_ct_nvotemps, &r_ct_temps},
    {hvac_ct_nvochanvals, &r_ct_channels},
    {hvac_ct_nvocfgresp, &r_ct_channels},
    {lite_cutler_breaker_timing, &r_breaker_timing},
    {octl_rtc_current_value3, &r_rtc_value3},
    {octl_rtc_current_value2, &r_rtc_value2},
    {octl_rtc_current_value, &r_rtc_value},
    {octl_dc_status, &r_dc_status},
    {octl_dc_system_temps, &r_dc_temps},
    {octl_dc_input_val1, &r_dc_input1},
    {octl_dc_input_val2, &r_dc_input2},
    {octl_dc_status_out, &r_dc_status_out},
    {octl_52_current_value, &r_52_value},
    {octl_dm_update_value, &r_dm_update},
    {octl_dm_current_value, &r_dm_current},
    {dbsy_module_list, &r_module_list},
    {dbsy_point_list, &r_point_info},
    {dbsy_point_info, &r_point_info},
    {audu_ymdhm_auth, &r_audit_user},
    {audt_blocks, &r_audit_block},
    {dbsy_qr7_status, &r_qr7_status},
    {dbsy_qr7_mod_status, &r_qr7_module},
    {dbsy_global_command, &r_global_command},
    {cal_formula_line, &r_formula_line},
    {cal_restore_line, &r_formula_line},
    {wk52_lite_schedule1, &r_lite_sched},
    {wk52_lite_schedule2, &r_lite_sched},
    {wk52_lite_schedule3, &r_lite_sched},
    {wk52_lite_schedule4, &r_lite_sched},
    {wk52_lite_schedule5, &r_lite_sched},
    {wk52_lite_schedule6, &r_lite_sched},
    {wk52_lite_schedule7, &r_lite_sched},
    {wk52_lite_schedule8, &r_lite_sched},
    {wk52_other_real_time_clock, &r_clock3},
    {hist_sram_info, &r_page_state},
    {hist_sram_heap_info, &r_heap_info},
    {hist_dram_info, &r_page_state},
};

// The bytes of a field the numeric accessors work on: at most the 4 of the working value.
uint32_t Numeric_width(const field_desc* d) { return d->size < 4 ? d->size : 4; }

// Copies a field into the low bytes of a working value, in the machine's byte order.
uint32_t Load_field(const uint8_t* record, const field_desc* d)
{
    const uint32_t n = Numeric_width(d);
    uint32_t w = 0;
    auto* bytes = reinterpret_cast<uint8_t*>(&w);
    if constexpr (std::endian::native == std::endian::big) bytes += 4 - n;
    std::memcpy(bytes, record + d->offset, n);
    return w;
}

void Store_field(uint32_t w, uint8_t* record, const field_desc* d)
{
    const uint32_t n = Numeric_width(d);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&w);
    if constexpr (std::endian::native == std::endian::big) bytes += 4 - n;
    std::memcpy(record + d->offset, bytes, n);
}

uint32_t Shift_right(uint32_t v, uint8_t shift) { return shift < 32 ? v >> shift : 0; }
uint32_t Shift_left(uint32_t v, uint8_t shift) { return shift < 32 ? v << shift : 0; }

// The field's integer before the tenths of type 2 are divided out.
int64_t Field_raw(const uint8_t* record, const field_desc* d)
{
    const uint32_t w = Load_field(record, d);
    const uint32_t m = d->mask;
    switch (d->type) {
    case FV_UBYTE:
        return m ? Shift_right(w & m & 0xFFu, d->shift) : (w & 0xFFu);
    case FV_UWORD:
        return m ? Shift_right(w & m & 0xFFFFu, d->shift) : (w & 0xFFFFu);
    case FV_TENTHS:
        if (d->size == 2)
            return m ? int16_t(uint16_t(Shift_right(w & m & 0xFFFFu, d->shift)))
                     : int16_t(uint16_t(w));
        return m ? int64_t(Shift_right(w & m, d->shift)) : int32_t(w);
    case FV_SWORD:
        return m ? int16_t(uint16_t(Shift_right(w & m & 0xFFFFu, d->shift)))
                 : int16_t(uint16_t(w));
    case FV_LONG:
        return m ? int64_t(Shift_right(w & m, d->shift)) : int32_t(w);
    default:
        return 0;
    }
}

int Put_raw(int64_t v, uint8_t* record, const field_desc* d)
{
    if (d->type > FV_LONG) return TYPE;
    uint32_t w = uint32_t(v);
    if (d->mask) {
        // The value is kept inside the mask, so a value that does not fit cannot spill into
        // the neighbouring bits of the same word.
        w = (Load_field(record, d) & ~uint32_t(d->mask)) |
            (Shift_left(w, d->shift) & d->mask);
    }
    Store_field(w, record, d);
    return AOK;
}

void Swap_bytes(uint8_t* p, int n)
{
    for (int i = 0; i < n / 2; ++i) {
        const uint8_t t = p[i];
        p[i] = p[n - 1 - i];
        p[n - 1 - i] = t;
    }
}

}  // namespace

const raw_layout* Db_raw_layout(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0 || pdef[pidx].storage != DB_RAW) return nullptr;
    // A layout bound into the definition record itself stands over the table here.
    if (pdef[pidx].choice_list) return static_cast<const raw_layout*>(pdef[pidx].choice_list);
    for (const raw_binding& b : raw_bindings)
        if (b.pnum == pnum) return b.layout;
    return nullptr;
}

int32_t Field_get_long(const uint8_t* record, const field_desc* d)
{
    const int64_t v = Field_raw(record, d);
    if (d->type != FV_TENTHS) return int32_t(v);
    return int32_t(v >= 0 ? (v + 5) / 10 : (v - 5) / 10);
}

float Field_get_float(const uint8_t* record, const field_desc* d)
{
    const int64_t v = Field_raw(record, d);
    if (d->type == FV_TENTHS) return float(double(v) / 10.0);
    return float(v);
}

int Field_put_long(int32_t value, uint8_t* record, const field_desc* d)
{
    // Tenths fields hold ten times the value, masked or not, so that a put reads back.
    return Put_raw(d->type == FV_TENTHS ? int64_t(value) * 10 : value, record, d);
}

int Field_put_float(float value, uint8_t* record, const field_desc* d)
{
    if (d->type == FV_TENTHS)
        return Put_raw(Trunc_to_long((double(value) + (value < 0 ? -0.05 : 0.05)) * 10.0),
                       record, d);
    return Put_raw(Trunc_to_long(double(value) + (value < 0 ? -0.5 : 0.5)), record, d);
}

void Field_get_text(char* out, const uint8_t* record, const field_desc* d)
{
    if (d->size == 0) return;
    std::memcpy(out, record + d->offset, d->size);
    out[d->size - 1] = '\0';
}

void Field_get_bytes(uint8_t* out, const uint8_t* record, const field_desc* d)
{
    std::memcpy(out, record + d->offset, d->size);
}

int Field_put_text(const char* text, uint8_t* record, const field_desc* d)
{
    if (d->size == 0) return AOK;
    // Only the text's own characters are read; the rest of the field is cleared.
    uint8_t* field = record + d->offset;
    size_t n = 0;
    while (n + 1 < d->size && text[n] != '\0') ++n;
    std::memcpy(field, text, n);
    std::memset(field + n, 0, d->size - n);
    return AOK;
}

int Field_put_bytes(const uint8_t* bytes, uint8_t* record, const field_desc* d)
{
    std::memcpy(record + d->offset, bytes, d->size);
    return AOK;
}

int Swap_record_fields(uint8_t* record, const raw_layout* layout)
{
    if (!layout) return TYPE;
    for (uint32_t i = 0; i < layout->count; ++i) {
        const field_desc* d = &layout->fields[i];
        int n = 0;
        switch (d->type) {
        case FV_UWORD: case FV_SWORD: n = 2; break;
        case FV_TENTHS: n = d->size == 2 ? 2 : 4; break;
        case FV_LONG: n = 4; break;
        default: break;
        }
        if (d->size < 2 || n == 0 || d->size < n) continue;
        // Bit fields of one word share its bytes: the word is turned once.
        bool seen = false;
        for (uint32_t j = 0; j < i && !seen; ++j)
            seen = layout->fields[j].offset == d->offset && layout->fields[j].size == d->size &&
                   layout->fields[j].type == d->type;
        if (!seen) Swap_bytes(record + d->offset, n);
    }
    return AOK;
}

bool Fmt_value_fits(int f, int64_t v)
{
    switch (f) {
    case FMT_WTIME: return v >= 0 && v <= 2359 && v % 100 < 60;
    case FMT_SWTIME: {
        const int64_t m = v < 0 ? -v : v;
        return m <= 2400 && m % 100 < 60;
    }
    default: return true;
    }
}
