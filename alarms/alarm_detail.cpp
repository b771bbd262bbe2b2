// The detail line of a ring entry. Each kind of watched point gives a trip part (what tripped
// the alarm) and its present value in the three forms; Compose lays them out.
#include "alarms/alarm_detail.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_text_util.h"
#include "kernel/bytes.h"
#include "kernel/system.h"

using namespace alarm_text;

namespace {

enum : uint16_t {
    PH_AT = 294, PH_CYC = 732, PH_CYCLES = 738, PH_CURRENT = 713, PH_NOW = 2033,
    PH_CLEARED = 474, PH_TRIP = 3009, PH_OK = 2143, PH_ON = 2145, PH_OFF = 2093,
    PH_TRIP_WORD = 3010, PH_WHEN = 3183, PH_PPM = 2326, PH_ERROR = 1099,
};
enum form_kind { FORM_DETAIL, FORM_NORMAL, FORM_SHORT };
constexpr int DETAIL_COLUMN = 21;
constexpr int NORMAL_COLUMN = 12;

// The parts of one line, each a finished text.
struct line_parts {
    char trip[ALARM_TEXT_SIZE] = "";
    char detail[ALARM_TEXT_SIZE] = "";  // present part of the detail form
    char normal[ALARM_TEXT_SIZE] = "";
    char shortf[ALARM_TEXT_SIZE] = "";
};

char* Compose(char* out, const line_parts& p, form_kind form, bool active, bool left_only)
{
    if (form == FORM_SHORT) return Put(out, "%s", p.shortf);
    const int len = int(strlen(p.trip));
    if (form == FORM_NORMAL) return Put(out, "%s%*s%s", p.trip, NORMAL_COLUMN - len, "", p.normal);
    if (left_only) return Put(out, "%s", p.trip);
    char present[ALARM_TEXT_SIZE];
    if (active)
        Put(present, "%s", p.detail);
    else
        Put(present, "%s: %s", Alarm_phrase(PH_CURRENT), Alarm_phrase(PH_CLEARED));
    return Put(out, "%s%*s%s", p.trip, DETAIL_COLUMN - len, "", present);
}

// The present parts of an on/off value.
void On_off_present(line_parts* p, bool on)
{
    const char* word = Alarm_phrase(on ? PH_ON : PH_OFF);
    Put(p->detail, "%s: %s", Alarm_phrase(PH_CURRENT), word);
    Put(p->normal, "%s: %s", Alarm_phrase(PH_NOW), word);
    Put(p->shortf, "%s", word);
}

// The present parts of an alarm state (status types and the rooftop state alarms).
void State_present(line_parts* p, bool active, const char* short_text)
{
    Put(p->detail, "%s: %s", Alarm_phrase(PH_CURRENT), Alarm_phrase(active ? PH_TRIP : PH_CLEARED));
    Put(p->normal, "%s: %s", Alarm_phrase(PH_NOW), Alarm_phrase(active ? PH_TRIP : PH_OK));
    Put(p->shortf, "%s", short_text);
}

// The present parts of an analog value with one decimal; normal_format is the normal form's
// number format ("%s:%4.1f" or "%s:%3.1f"), short_format the short form's.
void Analog_present(line_parts* p, float value, const char* unit, const char* normal_format,
                    const char* short_format)
{
    Put(p->detail, "%s: %3.1f%s", Alarm_phrase(PH_CURRENT), double(value), unit);
    Put(p->normal, normal_format, Alarm_phrase(PH_NOW), double(value));
    Put(p->shortf, short_format, double(value), unit);
}

// The cycle counter of a count alarm.
int32_t Cycle_count(int type, int k, int p)
{
    const int a1 = Cfg(acfg_arg1, k), a2 = Cfg(acfg_arg2, k);
    if (alarm_types[type].alarm_class == 13) return Db_getval(almm_digi_cyc_count, p, a2);
    switch (type) {
    case 25: return Db_getval(almr_cyc_comp_count, a1, a2);
    case 26: return Db_getval(almr_cyc_inv_count, a1, a2);
    case 31: return Db_getval(almr_cyc_oil_count, a1, a2);
    case 44: return Db_getval(almr_cyc_cond_count, a1);
    case 64: return Db_getval(almh_cyc_fan_count, a1);
    default: return 666;
    }
}

// A signed 16-bit field of a node's raw record, in tenths, as a displayed temperature.
float Record_temp(uint16_t pnum, int p, int offset, int size)
{
    uint8_t rec[64] = {};
    if (offset + 2 > size || Db_geta(rec, pnum, BPINDEX, p) != AOK) return 0;
    return Fmt_to_display(float(int16_t(get_u16le(rec + offset))) / 10.0f, FMT_TEMP);
}

// The field of a rooftop unit's value record (octl_rtc_current_value) that value v of the unit's
// value table names: 1..8 its relay outputs (the bits of byte 21), 9..16 its sensor inputs (signed
// tenths from byte 0 on: the humidities 9..11 in percent, the temperatures 12..16), 17..20 its
// on/off inputs (the low four bits of byte 20). False for a value the record does not hold.
bool Rooftop_value_field(int v, field_desc* out)
{
    if (v >= 1 && v <= 8) {
        *out = {21, 1, FMT_BYTE, FV_UBYTE, 0, uint8_t(v - 1), uint16_t(1u << (v - 1))};
        return true;
    }
    if (v >= 9 && v <= 16) {
        *out = {uint8_t((v - 9) * 2), 2, uint8_t(v <= 11 ? FMT_F2PCT : FMT_F2DEGF), FV_TENTHS, uint8_t(v - 8), 0, 0};
        return true;
    }
    if (v >= 17 && v <= 20) {
        *out = {20, 1, FMT_BYTE, FV_UBYTE, 0, uint8_t(v - 17), uint16_t(1u << (v - 17))};
        return true;
    }
    return false;
}

// True when an analog alarm's set point and reading are ppm levels shown as whole counts: a
// type marked whole_ppm whose reading is an analog input (a rooftop unit's ppm type has none),
// or the analog alarm type on a sensor whose unit is ppm.
bool Ppm_point(int type, int p)
{
    const alarm_type_rec& t = alarm_types[type];
    if (t.whole_ppm == 1) return t.point_type != 5;
    uint8_t fmt = 0;
    return type == 73 && Point_units(p, &fmt) == 6;
}

// Builds the parts of configured slot r; false when the kind has no parts (out already set).
bool Configured_parts(char* out, line_parts* p, int r, int type, form_kind form)
{
    const int k = Ring(alog_config_index, r);
    const int node_type = Cfg(acfg_node_type, k);
    const int bp = Cfg(acfg_bpindex, k);
    const alarm_type_rec& t = alarm_types[type];
    const bool active = Ring(alog_status, r) == 1;
    const int16_t trip = Alarm_tenths_get(alog_trip_value, r + 1);
    const float trip_value = float(trip) / 10.0f;
    const char* at = Alarm_phrase(PH_AT);

    switch (node_type) {
    case 0: case 1:
        if (t.value_kind == ALARM_VALUE_COUNT) {
            if (form == FORM_DETAIL)
                Put(p->trip, "%s %d %s", at, int(trip_value), Alarm_phrase(PH_CYCLES));
            else
                Put(p->trip, "%s %d%s", at, int(trip_value), Alarm_phrase(PH_CYC));
            const int count = Cycle_count(type, k, bp);
            Put(p->detail, "%s: %d", Alarm_phrase(PH_CURRENT), count);
            Put(p->normal, "%s:%d", Alarm_phrase(PH_NOW), count);
            Put(p->shortf, "%d %s", count, Alarm_phrase(PH_CYCLES));
        } else {
            Put(p->trip, "%s %s", Alarm_phrase(PH_WHEN),
                Alarm_phrase(t.fixed_setting == 1 ? PH_TRIP_WORD : trip != 0 ? PH_ON : PH_OFF));
            On_off_present(p, Db_getval(digi_current_value, BPINDEX, bp) != 0);
        }
        return true;
    case 2: case 3: {
        uint8_t format = FMT_FLOAT2;
        const char* unit = Point_unit_text(bp, &format);
        float own = 0;  // the type's own reading (a leak zone's level, a group's superheat)
        const bool own_reading =
            Alarm_reading_get(type, uint8_t(Cfg(acfg_arg1, k)), uint8_t(Cfg(acfg_arg2, k)), uint8_t(bp), &own) == AOK;
        if (Ppm_point(type, bp)) {
            Put(p->trip, "%s %4d%s", at, int(trip), unit);
            const int now = own_reading ? int(own) : int(Alarm_value_display(bp, format, ALARM_VALUE_CURRENT) * 10.0f);
            Put(p->detail, "%s: %4d%s", Alarm_phrase(PH_CURRENT), now, unit);
            Put(p->normal, "%s:%4d", Alarm_phrase(PH_NOW), now);
            Put(p->shortf, "%4d%s", now, unit);
            return true;
        }
        Put(p->trip, "%s %3.1f%s", at, double(Fmt_to_display(trip_value, Type_format(type, format))), unit);
        const float now = own_reading ? own : Alarm_value_display(bp, format, ALARM_VALUE_CURRENT);
        Analog_present(p, now, unit, "%s:%4.1f", "%4.1f %s");
        return true;
    }
    case 4: case 11: case 13: {
        if (node_type == 13 && (type == 169 || type == 170)) {
            Put(p->trip, "%s %s", Alarm_phrase(PH_WHEN), Alarm_phrase(PH_ON));
            On_off_present(p, active);
            return true;
        }
        const bool known = node_type != 13 || type == 167 || type == 168;
        if (!known) break;
        const char* unit = Temp_unit_text();
        Put(p->trip, "%s %3.1f%s", at, double(Fmt_to_display(trip_value, FMT_TEMP)), unit);
        float now = 0;
        if (node_type == 4) {
            float temp = 0;  // the case temperature, or the type's own (the last defrost's)
            if (Alarm_reading_get(type, 0, 0, uint8_t(bp), &temp) != AOK) temp = Db_getfval(octl_case_temp, BPINDEX, bp);
            now = Fmt_to_display(temp, FMT_TEMP);
        }
        else if (node_type == 11)
            now = Record_temp(octl_dm_current_value, bp, (type == 141 || type == 142) ? 8 : 12, 53);
        else
            now = Record_temp(octl_dc_system_temps, bp, 0, 24);
        Analog_present(p, now, unit, "%s:%3.1f", "%3.1f %s");
        return true;
    }
    case 5: {
        if (type == 126 || type == 162 || type == 163 || type == 164) {
            Put(p->trip, " ");
            if (type == 126 && form != FORM_SHORT)
                Append(p->trip, "%s %d%s", at, int(trip_value) * 10, Alarm_phrase(PH_PPM));
            State_present(p, active, "---");
            return true;
        }
        uint8_t rec[64] = {};
        Db_geta(rec, octl_rtc_current_value, BPINDEX, bp);
        field_desc field{};
        const bool held = Rooftop_value_field(t.device_value, &field);
        if (held && field.type != FV_TENTHS) {
            Put(p->trip, "%s %s", Alarm_phrase(PH_WHEN), Alarm_phrase(trip != 0 ? PH_ON : PH_OFF));
            On_off_present(p, Field_get_long(rec, &field) != 0);
            return true;
        }
        const int format = held ? int(field.format) : int(FMT_FLOAT2);
        const char* unit = Alarm_list_text(LIST_UNITS, Fmt_unit_select(format));
        Put(p->trip, "%s %3.1f%s", at, double(trip_value), unit);
        const float now = held ? Fmt_to_display(Field_get_float(rec, &field), format) : 0.0f;
        Analog_present(p, now, unit, "%s:%4.1f", "%4.1f %s");
        return true;
    }
    case 6: {
        char unit[ALARM_TEXT_SIZE];
        Alarm_code_unit_text(unit, type);
        Put(p->trip, "%s %3.1f%s", at, double(trip_value), unit);
        const int a1 = Ring(alog_arg1, r), a2 = Ring(alog_arg2, r);
        // A meter's phase, power or energy reading; the demand limit shows this unit's step.
        float now = 0;
        if (Alarm_reading_get(type, uint8_t(a1), uint8_t(a2), uint8_t(bp), &now) != AOK)
            now = Db_getfval(dlim_current_step, this_38_addr + 1);
        Analog_present(p, now, unit, "%s:%4.1f", "%4.1f %s");
        return true;
    }
    case 10: case 12: case 14: case 15:
        Put(out, " ");
        return false;
    default:
        if (type == 178) {
            Put(p->trip, " ");
            const bool on = Db_getval(refr_rack_alarm_override, Ring(alog_arg1, r)) != 1;
            const char* word = Alarm_phrase(on ? PH_ON : PH_OFF);
            Put(p->detail, "%s: %s", Alarm_phrase(PH_CURRENT), Alarm_phrase(PH_OFF));
            Put(p->normal, "%s: %s", Alarm_phrase(PH_NOW), word);
            Put(p->shortf, "%s", word);
            return true;
        }
        break;
    }
    // A kind that shows no value: "?" in the short form, else an error where the value would be.
    if (form == FORM_SHORT)
        Put(out, "?");
    else
        Put(out, "%*s%s: %s", DETAIL_COLUMN, "", Alarm_phrase(PH_CURRENT), Alarm_phrase(PH_ERROR));
    return false;
}

}  // namespace

char* Alarm_detail_text(char* out, int index, int detail, int left_only)
{
    const form_kind form = index < 0 ? FORM_SHORT : detail ? FORM_DETAIL : FORM_NORMAL;
    const int r = index < 0 ? -index - 1 : index;
    const int type = Ring_type(r);
    if (type < 0) return Put(out, "%s", Alarm_phrase(PH_ERROR));
    const bool active = Ring(alog_status, r) == 1;
    line_parts p;
    if (alarm_types[type].status_pnum != 0) {
        Put(p.trip, " ");
        State_present(&p, active, Alarm_phrase(active ? PH_TRIP : PH_OK));
    } else {
        const int k = Ring(alog_config_index, r);
        if (!Acfg_index_valid(k)) return Put(out, "%s", Alarm_phrase(PH_ERROR));
        if (!Configured_parts(out, &p, r, type, form)) return out;
    }
    return Compose(out, p, form, active, left_only != 0 && form == FORM_DETAIL);
}

float Alarm_value_display(int index, int format, int source)
{
    float value = 0;
    int type = -1;
    if (source == ALARM_VALUE_TRIP) {
        if (index < 0 || index >= 100) return 0;
        value = float(Alarm_tenths_get(alog_trip_value, index + 1)) / 10.0f;
        type = Ring_type(index);
    } else if (source == ALARM_VALUE_SETPOINT) {
        if (!Acfg_index_valid(index)) return 0;
        value = float(Alarm_tenths_get(acfg_setpoint, index + 1)) / 10.0f;
        type = Cfg_type(index);
    } else {
        value = Db_getfval(anlg_current_value, BPINDEX, index);
    }
    return Fmt_to_display(value, Type_format(type, format));
}
