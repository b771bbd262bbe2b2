// The remote data interface's record of one ring entry. Lines 10 to 12 (source, point kind and
// address) depend on the alarm; Source_lines builds them.
#include "alarms/remote_alarm_record.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/point_tables.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_text_util.h"
#include "alarms/alarm_texts.h"
#include "kernel/system.h"
#include "network/rlm.h"
#include "site/misc_points.h"

using namespace alarm_text;

namespace {

// Phrase numbers for Alarm_phrase, which returns the words themselves.
enum : uint16_t {
    PH_ON = 2145, PH_OFF = 2093, PH_OK = 2143, PH_TRIP = 3009, PH_CYCLES = 738, PH_PERCENT = 8,
    PH_BCAST = 354, PH_CALC = 405, PH_SYSTEM_ALARMS = 2917, PH_POINT_ALARMS = 1848,
};
// Modulus of the alarm ring: slots run from 0 to 99 and wrap.
constexpr int SLOTS = 100;
// Counted from 0, while the format fields count from 1, so the date and time formats are read at
// index 5.
constexpr int NOTIFY_DESTINATION = 4;
// Shown as the trip value of the point kinds that report no number.
constexpr const char* NO_VALUE_WORD = "n/a";

// Appends one line to the record; the record never exceeds its buffer.
void Line(char* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(char* text, const char* format, ...)
{
    // Capping the length at one below the buffer size leaves vsnprintf at least one byte for the
    // terminator. With 1020 characters present it gets 4 bytes, so three more characters fit and
    // the rest is cut.
    const size_t len = strnlen(text, RLM_ALARM_RECORD_SIZE - 1);
    va_list ap;
    va_start(ap, format);
    vsnprintf(text + len, RLM_ALARM_RECORD_SIZE - len, format, ap);
    va_end(ap);
}

// Source (line 10), point kind (11) and address (12), each ended by a line feed.
void Source_lines(char* text, int slot, int type, int k, int p)
{
    const alarm_type_rec& t = alarm_types[type];
    const int a1 = Ring(alog_arg1, slot), a2 = Ring(alog_arg2, slot);
    const int cls = Ring(alog_class, slot);
    char buf[ALARM_TEXT_SIZE], addr[ALARM_TEXT_SIZE];
    if (cls == ALARM_CLASS_SYSTEM) {
        // Kind 255, the fixed name and this unit's address stand for a system alarm unless its
        // case below replaces them.
        int kind = 255;
        Put(buf, "QRC38");
        Put(addr, "A%02d", this_unit_addr);
        switch (type) {
        // Type 66 carries its number one higher than the address shown, so an argument of 1 prints
        // A00; the types in the next case use theirs unchanged.
        case 66: Put(addr, "A%02d", a1 - 1); break;
        case 67: case 70: case 177: Put(addr, "A%02d", a1); break;
        case 69:
            kind = a1 - 1;
            // The legacy numbering splits kinds 0 to 3 into board and point, 16 points to a board:
            // a2 = 18 gives (18 + 15) / 16 = 2 and 18 % 16 = 2, printed as B202.
            if (Db_getval(uwjo_legacy_iotype) == 1 && kind < 4)
                Put(addr, "B%d%02d", (a2 + 15) / 16, a2 % 16);
            else
                Put(addr, "B%2d", a2);
            if (kind == 16) Alarm_point_name(buf, a2, 16, alm_lang);
            break;
        case 71: {
            Alarm_point_name(buf, a1, 2, alm_lang);
            kind = 2;
            char v[ALARM_TEXT_SIZE];
            Put(addr, "P%s", Alarm_value_text(v, 2, a1));
            break;
        }
        case 166: kind = 20; Put(addr, "B%2d-%1d..", a1, a2); break;
        case 183: {
            bp_info info{};
            // Preset so that the kind still reads 255 if the lookup does not fill it in.
            info.type = 0xFF;
            Db_geta(reinterpret_cast<uint8_t*>(&info), dbsy_point_info, a1, a2);
            char name[ALARM_TEXT_SIZE], v[ALARM_TEXT_SIZE];
            Alarm_point_name(name, a2, info.type, alm_lang);
            Put(buf, "%s: %s", Alarm_phrase(PH_BCAST), name);
            kind = info.type;
            Put(addr, "P%s", Alarm_value_text(v, info.type, a2));
            break;
        }
        case 184: {
            const int units = Db_getval(cal_formula_units, a1);
            char label[ALARM_TEXT_SIZE] = "";
            Point_label(label, a1, 0);
            Put(buf, "%s: %s", Alarm_phrase(units == 35 || units == 45 ? PH_BCAST : PH_CALC), label);
            kind = Db_getval(dbsy_cal_node_type, a1);
            // The label is padded or cut to exactly five characters after the P.
            Put(addr, "P%-5.5s", label);
            break;
        }
        default: break;
        }
        Line(text, "%s\n%03d\n%s\n", buf, kind, addr);
        return;
    }
    char v[ALARM_TEXT_SIZE];
    // Tested ahead of the class, so these alarms are shown as kind 4 with the point from the first
    // argument, whatever class they have.
    if (t.test_kind == 13) {
        Alarm_point_name(buf, a1, 4, alm_lang);
        Line(text, "%s\n%03d\nX%s\n", buf, 4, Alarm_value_text(v, 4, a1));
        return;
    }
    // These classes take the kind from the type table and the point from the first ring argument,
    // so no configuration entry is needed.
    if (cls == 16 || cls == 19 || cls == 20 || cls == 22 || cls == 26) {
        const int kind = t.point_type;
        Alarm_point_name(buf, a1, kind, alm_lang);
        Line(text, "%s\n%03d\nX%s\n", buf, kind, Alarm_value_text(v, kind, a1));
        return;
    }
    const int kind = Acfg_index_valid(k) ? Cfg(acfg_node_type, k) : 0;
    if (cls == 15 || cls == 21) {
        buf[0] = 0;
        Db_gets(buf, hvac_unit_name, Cfg(acfg_arg1, k));
    } else {
        Alarm_point_name(buf, p, kind, alm_lang);
    }
    Line(text, "%s\n%03d\n%c%s\n", buf, kind, Bp_type_class(uint8_t(kind)) == 2 ? 'X' : 'P',
         Alarm_value_text(v, kind, p));
}

// The slot of the n-th newest entry, -1 when there is none.
int Nth_newest(int n)
{
    if (n < 1 || n > Db_getval(alog_count)) return -1;
    // The cursor is one past the newest entry. Adding SLOTS before the modulo keeps cursor 0 from
    // going negative: it gives slot 99.
    const int newest = (int(Db_getval(alog_cursor)) + SLOTS - 1) % SLOTS;
    // The same wrap going back: with the newest in slot 1, n = 3 gives (1 - 2 + 200) % 100 = 99.
    return (newest - (n - 1) + SLOTS * 2) % SLOTS;
}

}  // namespace

// Status types are worded from the entry's state; the others format the stored trip value by the
// node type of their configuration entry. A slot without a valid type, or a value without a valid
// entry, gives "err".
char* Alarm_trip_text(char* text, int slot)
{
    const int type = Ring_type(slot);
    if (type < 0) return Put(text, "err");
    // Decided before the configuration index is checked, so a status alarm needs no valid one.
    if (alarm_types[type].status_pnum != 0)
        return Put(text, "%s", Alarm_phrase(Ring(alog_status, slot) == 1 ? PH_TRIP : PH_OK));
    const int k = Ring(alog_config_index, slot);
    if (!Acfg_index_valid(k)) return Put(text, "err");
    // Slots count from 0 but this field from 1. The value is held in tenths: 267 means 26.7.
    const int16_t trip = Alarm_tenths_get(alog_trip_value, slot + 1);
    const float value = float(trip) / 10.0f;
    switch (Cfg(acfg_node_type, k)) {
    case 0: case 1:
        if (alarm_types[type].value_kind == ALARM_VALUE_COUNT)
            return Put(text, "%d %s", int(value), Alarm_phrase(PH_CYCLES));
        return Put(text, "%s", Alarm_phrase(trip != 0 ? PH_ON : PH_OFF));
    case 2: case 3: {
        uint8_t fmt = 0;
        // The unit comes from the point, and the value is printed without conversion, unlike the
        // temperatures below.
        const uint8_t unit = Point_units(Cfg(acfg_bpindex, k), &fmt);
        return Put(text, "%3.1f %s", double(value), Alarm_list_text(LIST_UNITS, unit));
    }
    case 4:
        return Put(text, "%3.1f %s", double(Fmt_to_display(value, FMT_TEMP)), Temp_unit_text());
    case 5:
        switch (Alarm_type_valid(type) ? alarm_types[type].shown_unit : uint8_t(ALARM_UNIT_NONE)) {
        case ALARM_UNIT_PERCENT: case ALARM_UNIT_HUMIDITY:
            return Put(text, "%3.1f %s", double(value), Alarm_phrase(PH_PERCENT));
        case ALARM_UNIT_TEMP:
            return Put(text, "%3.1f %s", double(Fmt_to_display(value, FMT_TEMP)), Temp_unit_text());
        // A difference needs its own conversion, without the 32 degree offset: a 15.0 F span is
        // 8.3 C, whereas the temperature 15.0 F is -9.4 C.
        case ALARM_UNIT_TEMP_DIFF:
            return Put(text, "%3.1f %s", double(Fmt_to_display(value, FMT_TEMP_DIFF)),
                       Alarm_list_text(LIST_UNITS, Fmt_unit_select(FMT_TEMP_DIFF)));
        default:
            return Put(text, "%3.1f", double(value));
        }
    case 10: case 11: case 13: return Put(text, "%s", NO_VALUE_WORD);
    default: return Put(text, "err");
    }
}

char* Build_rlm_alarm_record(char* text, int n)
{
    // Line appends at the terminator, so the buffer must be emptied first; this is also the result
    // when no entry is found.
    text[0] = 0;
    // Set before any text is built, because Alarm_phrase and Alarm_list_text are given no language
    // by their callers.
    Lang_guard lang(rlm_lang);
    const int slot = Nth_newest(n);
    const int type = Ring_type(slot);
    if (slot < 0 || type < 0) return text;
    const alarm_type_rec& t = alarm_types[type];
    const int k = Ring(alog_config_index, slot);
    // Status alarms and entries without a valid configuration have no configured point and pass 0.
    const int p = t.status_pnum != 0 || !Acfg_index_valid(k) ? 0 : Cfg(acfg_bpindex, k);
    char buf[ALARM_TEXT_SIZE];

    buf[0] = 0;
    Db_gets(buf, syst_qrc38_name);
    if (buf[0] == 0) Db_gets(buf, syst_store_name);
    Line(text, "%s (#%d)\n", buf[0] ? buf : "none", this_unit_addr);
    Line(text, "%03d\n%03d\n%03d\n%03d\n", type, int(Ring(alog_arg1, slot)), int(Ring(alog_arg2, slot)),
         int(Ring(alog_arg3, slot)));
    Line(text, "%03d\n%03d\n", n, slot);
    switch (t.alarm_class) {
    case 0: case 1: case 2: case 16: case 19: case 20: case 21: case 22: case 25: case 26:
        Alarm_equipment_text(buf, Ring(alog_arg1, slot), type, 1);
        break;
    case 3: case 4: case 5: case 6: case 7: case 9: case 11: case 15: case 17:
        Alarm_equipment_text(buf, k, type, 1);
        break;
    case 12: case 23: case 27: Put(buf, "%s", Alarm_phrase(PH_SYSTEM_ALARMS)); break;
    case 13: Put(buf, "%s", Alarm_phrase(PH_POINT_ALARMS)); break;
    default: Put(buf, "*"); break;
    }
    Line(text, "%s\n", buf);
    Alarm_type_text(buf, type, slot, rlm_lang);
    // Replaces the type text just built, under the same test that makes Source_lines use the first
    // argument as the point.
    if (t.test_kind == 13) Alarm_sensor_fail_text(buf, Ring(alog_arg1, slot), type);
    Line(text, "%s\n", buf);
    Source_lines(text, slot, type, k, p);
    const auto tripped = uint32_t(Ring(alog_secs_tripped, slot));
    Line(text, "%s\n", Alarm_date_text(buf, tripped, Db_getval(comm_phone_date_format, NOTIFY_DESTINATION + 1)));
    Line(text, "%s\n", Alarm_time_text(buf, tripped, Db_getval(comm_phone_time_format, NOTIFY_DESTINATION + 1)));
    Line(text, "%s\n", Alarm_trip_text(buf, slot));
    Line(text, "%s\n", Alarm_setpoint_text(buf, Acfg_index_valid(k) ? k : 0, type, p, rlm_lang));
    if (Ring(alog_acknowledge, slot) != 0)
        Line(text, "%s\n", Alarm_ack_text(buf, slot, 0, rlm_lang));
    else
        Line(text, "NO\n");
    // Only status 1 counts as tripped; every other value is sent as 0.
    Line(text, "%d\n", Ring(alog_status, slot) == 1 ? 1 : 0);
    return text;
}
