// The lines of the alarm screens. A list line is three columns (type name, source, address);
// the source and address follow the first rule of Source_columns that applies to the entry.
#include "alarms/alarm_lists.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/point_tables.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_detail.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_text_util.h"
#include "alarms/alarm_texts.h"
#include "kernel/calendar.h"
#include "kernel/system.h"
#include "site/misc_points.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

using namespace alarm_text;

namespace {

// Builds the alarm screens' text from two stores: the 100-slot ring of raised alarms and the alarm
// configuration entries. Log requests walk the ring backwards from alog_cursor, count the slots
// that pass Selected and Enabled, and give the slot found to the line builders. Source_columns
// supplies source and address both to the list line and to the address text. Log fields 7 to 9 cut
// their text out of a finished list line, so the line's column widths and the cut positions must
// change together. The state screen walks the configuration entries backwards in the same manner.
enum : uint16_t {
    PH_ACK = 141, PH_QR7_CM = 173, PH_UNIT = 180, PH_BCAST = 354, PH_CALCULATION = 411,
    PH_ERROR = 1099, PH_NO = 1948, PH_OK = 2143, PH_PARSE_ERROR = 2254, PH_RACK = 2428,
    PH_TRIP = 3009, PH_UNABLE_TO_LOAD = 3035, PH_UNKNOWN = 3044, PH_USER_DEF = 3085,
    PH_YES = 3196,
};
constexpr uint16_t LIST_ZONE_NAMES = 6334;
constexpr int FILE_ERROR_TYPE = 225;
constexpr int GENERIC_TYPE = 206;
constexpr int SLOTS = 100;
constexpr int LOG_PART_MAX = 40;
constexpr int STATE_COLUMN = 29;
// Columns of the list line: name from 18, address from 34.
constexpr size_t NAME_COLUMN = 18;
constexpr size_t ADDRESS_COLUMN = 34;

char* Rack_name(char* out, int rack)
{
    char id[ALARM_TEXT_SIZE] = "";
    Db_gets(id, refr_racks_id, rack);
    return Put(out, "%s %s", Alarm_phrase(PH_RACK), id);
}

char* Unit_name(char* out, int unit)
{
    out[0] = 0;
    Db_gets(out, hvac_unit_name, unit);
    return out;
}

// Source and address of a system alarm.
void System_columns(int slot, int type, char* src, char* addr)
{
    const int a1 = Ring(alog_arg1, slot), a2 = Ring(alog_arg2, slot);
    Put(src, "%s", Alarm_phrase(PH_UNIT));
    switch (type) {
    case 66: Put(addr, " %d", a1 - 1); return;
    case 67: case 70: Put(addr, " %d", a1); return;
    case 69: {
        const int kind = a1 - 1;
        const bool legacy = Db_getval(uwjo_legacy_iotype) == 1;
        Alarm_board_kind_text(src, kind, a2);
        // The first digit steps up after each multiple of 16 and the last two are a2 modulo 16: 18
        // gives 33 >> 4 = 2 and 18 & 15 = 2, printed as 202, while 16 prints as 100.
        if (legacy && kind >= 0 && kind < 4)
            Put(addr, "%d%02d", ((a2 + 15) >> 4) & 0x0F, a2 & 0x0F);
        else
            Put(addr, "%3d", a2);
        return;
    }
    case 71:
        Alarm_point_name(src, a1, 2, alm_lang);
        Alarm_value_text(addr, 2, a1);
        return;
    case 166:
        Put(src, "%s", Alarm_phrase(PH_QR7_CM));
        Put(addr, "%2d-%1d..", a1, a2);
        return;
    case 183: {
        bp_info info{};
        info.type = 0xFF;
        Db_geta(reinterpret_cast<uint8_t*>(&info), dbsy_point_info, a1, a2);
        Put(src, "%-2.2s %s", Alarm_point_type_label(info.type), Alarm_phrase(PH_BCAST));
        Alarm_value_text(addr, info.type, a2);
        return;
    }
    case 184: {
        const int point_type = Db_getval(dbsy_cal_node_type, a1);
        const int units = Db_getval(cal_formula_units, a1);
        Put(src, "%-2.2s %s", Alarm_point_type_label(point_type),
            Alarm_phrase(units == 35 || units == 45 ? PH_BCAST : PH_CALCULATION));
        char label[ALARM_TEXT_SIZE] = "";
        Point_label(label, a1, 0);
        Put(addr, "%.5s", label);
        return;
    }
    default: Put(addr, " %d", this_38_addr); return;
    }
}

// Name (already the type text; rewritten for sensor failures), source and address columns.
void Source_columns(int slot, int type, char* name, char* src, char* addr)
{
    // Class 24 writes no address, so its empty address column depends on this clearing.
    src[0] = addr[0] = 0;
    const alarm_type_rec& t = alarm_types[type];
    const int cls = Ring(alog_class, slot);
    const int a1 = Ring(alog_arg1, slot), a2 = Ring(alog_arg2, slot);
    int p = 0, pt = 0;
    // Only types without a status parameter take their point from the configuration entry; for the
    // others p and pt stay 0.
    if (t.status_pnum == 0) {
        const int k = Ring(alog_config_index, slot);
        p = Cfg(acfg_bpindex, k);
        pt = Cfg(acfg_node_type, k);
    }
    // Type 178 and the sensor failures are tested before the classes, because a class branch
    // placed first could claim them and show the wrong source.
    if (type == 178) {
        Rack_name(src, a1);
        Put(addr, " %d", this_38_addr);
    } else if (t.test_kind == 13) {
        Alarm_sensor_fail_text(name, a1, type);
        Alarm_point_name(src, a1, 4, alm_lang);
        Alarm_value_text(addr, 4, a1);
    } else if (cls == ALARM_CLASS_SYSTEM) {
        System_columns(slot, type, src, addr);
    } else if (cls == 16) {
        Alarm_point_name(src, a1, 9, alm_lang);
        Alarm_value_text(addr, 9, a1);
    } else if (cls == 15) {
        Unit_name(src, a1);
        Alarm_value_text(addr, pt, Db_getval(rtc_addr, a1));
    } else if (cls == 21) {
        Unit_name(src, a1);
        Alarm_value_text(addr, 12, Db_getval(hvac_ct_addr, a1));
    } else if (cls == 25) {
        Unit_name(src, a1);
        Alarm_value_text(addr, 15, Db_getval(hvcr_addr, a1));
    } else if (cls == 19 || cls == 20 || cls == 22 || cls == 26) {
        const int k = cls == 19 ? 10 : cls == 20 ? 11 : cls == 22 ? 13 : 16;
        Alarm_point_name(src, a1, k, alm_lang);
        Alarm_value_text(addr, k, a1);
    } else if (cls == 23 && type == 182) {
        Db_gets(src, glob_zone_name, a1, a2);
        Alarm_value_text(addr, pt, p);
    } else if (cls == 24) {
        const int item = Db_getval(lite_zone_name_type, a1);
        if (Get_list_phrase(LIST_ZONE_NAMES, item) == PH_USER_DEF)
            Db_gets(src, lite_zone_edited_name, a1);
        else
            Put(src, "%s", Alarm_list_text(LIST_ZONE_NAMES, item));
    } else {
        Alarm_point_name(src, p, pt, alm_lang);
        Alarm_value_text(addr, pt, p);
    }
}

// The file-error line of type 225.
char* File_error_line(char* out, int slot)
{
    const int a1 = Ring(alog_arg1, slot);
    char file[ALARM_TEXT_SIZE] = "";
    uint16_t phrase = PH_UNABLE_TO_LOAD;
    // 11 and 12 are special values; any other a1 is itself an index into the generic file names.
    if (a1 == 11) {
        Put(file, "device.lst");
    } else if (a1 == 12) {
        phrase = PH_PARSE_ERROR;
        const int generic = Db_getval(syst_file_err, 2);
        const int user = Db_getval(syst_file_err, 3);
        if (generic != 0)
            Db_gets(file, octl_generic_filename, generic);
        else if (user != 0)
            Db_gets(file, octl_generic_userfile, user);
        else
            Put(file, "%s", Alarm_phrase(PH_UNKNOWN));
    } else {
        Db_gets(file, octl_generic_filename, a1);
    }
    // 22 + 1 + 17 characters give the same 40 as the three columns of an ordinary line (17 + 1 +
    // 15 + 1 + 6).
    return Put(out, "%-22.22s %-17.17s", Alarm_phrase(phrase), file);
}

bool File_error(int slot, int type)
{
    return type == FILE_ERROR_TYPE && Ring(alog_class, slot) == ALARM_CLASS_SYSTEM;
}

// The filters of the log: the entry is selected by list_dim1, and its configuration enabled.
bool Selected(int slot)
{
    const int status = Ring(alog_status, slot);
    // 0xFF asks for the cleared alarms. A slot with status 0 and no clearing time belongs to
    // neither view and is not listed.
    if (Db_getval(list_dim1) == 0xFF) return status == 0 && Ring(alog_secs_cleared, slot) != 0;
    return status == 1;
}

bool Enabled(int slot)
{
    const int type = Ring_type(slot);
    if (type < 0) return false;
    if (alarm_types[type].status_pnum != 0) return true;
    const int k = Ring(alog_config_index, slot);
    // The index is checked first so that an invalid one is not used to read the enable value, of
    // which both 0 and 0xFF mean disabled.
    if (!Acfg_index_valid(k)) return false;
    const int e = Cfg(acfg_enable, k);
    return e != 0 && e != 0xFF;
}

int Back(int slot) { return slot == 0 ? SLOTS - 1 : slot - 1; }

// The slot of the nth entry of the filtered log (see Format_alarm_log_entry).
int Log_slot(int nth)
{
    // The cursor is taken as the slot after the newest entry, so 0 and 100 both start the walk at
    // slot 99.
    int slot = Back(int(Db_getval(alog_cursor)) % SLOTS);
    if (nth >= 0) {
        const int count = Db_getval(alog_count);
        int counted = 0;
        for (int i = 0; i < count; ++i, slot = Back(slot)) {
            if (Selected(slot) && Enabled(slot) && ++counted == nth && nth > 0) return slot;
        }
        // Reached for nth 0, which matches nothing because counted is at least 1 when compared,
        // and for an nth beyond the last match. The result is the slot behind the walked ones:
        // with cursor 5 and count 3 the walk visits 4, 3 and 2 and returns 1.
        return slot;
    }
    // A negative nth yields a computed slot number, not a slot the walk stopped at: 12 visits with
    // 2 selected but disabled entries among them give slot 10. A negative visit count gives 99.
    const int visits = Db_getval(alog_alarm_detail);
    int hidden = 0;
    for (int i = 0; i < visits; ++i, slot = Back(slot))
        if (Selected(slot) && !Enabled(slot)) ++hidden;
    const int used = visits - hidden;
    return used < 0 ? SLOTS - 1 : used % SLOTS;
}

char* When_text(char* out, uint32_t seconds)
{
    char date[ALARM_TEXT_SIZE], time[ALARM_TEXT_SIZE];
    Alarm_date_text(date, seconds, Db_getval(syst_mmiunits_date));
    Alarm_time_text(time, seconds, Db_getval(syst_mmiunits_time));
    return Put(out, "%s %s", date, time);
}

// The part of the list line from column `from` on, or "err" when it is 40 characters or more.
char* Line_part(char* out, int slot, size_t from)
{
    char line[ALARM_TEXT_SIZE];
    Alarm_list_line(line, slot, alm_lang);
    const size_t len = strlen(line);
    // A line shorter than the column, such as a bare error phrase, gives an empty part instead of
    // a pointer past its end.
    const char* part = from < len ? line + from : "";
    if (strlen(part) >= size_t(LOG_PART_MAX)) return Put(out, "err");
    return Put(out, "%s", part);
}

}  // namespace

// Walks and filters just as Log_slot does, so the numbers from 1 to this count are the ones that
// find a matching entry there.
int Alarm_log_count()
{
    int slot = Back(int(Db_getval(alog_cursor)) % SLOTS);
    int counted = 0;
    for (int i = 0; i < Db_getval(alog_count); ++i, slot = Back(slot))
        if (Selected(slot) && Enabled(slot)) ++counted;
    return counted;
}

int Alarm_log_slot(int nth)
{
    // The range test is needed because Log_slot answers with some slot even when no entry matches.
    return nth >= 1 && nth <= Alarm_log_count() ? Log_slot(nth) : -1;
}

bool Alarm_slot_in_use(int slot)
{
    if (slot < 0 || slot >= SLOTS) return false;
    const int newest = Back(int(Db_getval(alog_cursor)) % SLOTS);
    // Adding SLOTS keeps the remainder from going negative across the wrap: with newest 2, slot 98
    // has age (2 - 98 + 100) % 100 = 4 and is in use when the count is at least 5.
    const int age = (newest - slot + SLOTS) % SLOTS;
    return age < int(Db_getval(alog_count));
}

char* Alarm_list_line(char* out, int slot, int language)
{
    Lang_guard lang(language);
    const int type = Ring_type(slot);
    if (type < 0) return Put(out, "%s", Alarm_phrase(PH_ERROR));
    if (File_error(slot, type)) return File_error_line(out, slot);
    char name[ALARM_TEXT_SIZE], src[ALARM_TEXT_SIZE], addr[ALARM_TEXT_SIZE];
    // The name is built first because Source_columns replaces it for sensor failures.
    Alarm_type_text(name, type, slot, language);
    Source_columns(slot, type, name, src, addr);
    // Each column is both padded and cut, so the address begins at column 34 whatever the texts
    // are; Line_part relies on these positions.
    return Put(out, "%-17.17s %-15.15s %-6.6s", name, src, addr);
}

char* Alarm_address_text(char* out, int slot, int language)
{
    Lang_guard lang(language);
    const int type = Ring_type(slot);
    if (type < 0) return Put(out, "%s", Alarm_phrase(PH_ERROR));
    if (File_error(slot, type)) return Put(out, " %d", this_38_addr);
    char name[ALARM_TEXT_SIZE] = "", src[ALARM_TEXT_SIZE];
    Source_columns(slot, type, name, src, out);
    return out;
}

char* Format_alarm_log_entry(char* out, int nth, int field, int slot)
{
    Lang_guard lang(sram_language);
    // A slot given by the caller is used as it is, without the filters; only a negative one is
    // looked up by nth.
    const int r = slot >= 0 ? slot : Log_slot(nth);
    const int type = Ring_type(r);
    if (type < 0) return Put(out, "%s %d", Alarm_phrase(PH_ERROR), field);
    const alarm_type_rec& t = alarm_types[type];
    const int k = Ring(alog_config_index, r);
    switch (field) {
    case 1: return Alarm_list_line(out, r, alm_lang);
    case 2: {
        char when[ALARM_TEXT_SIZE], detail[ALARM_TEXT_SIZE];
        When_text(when, uint32_t(Ring(alog_secs_tripped, r)));
        Alarm_detail_text(detail, r, 0, 0);
        return Put(out, "%s %s", when, detail);
    }
    case 3: {
        char sp[ALARM_TEXT_SIZE] = "";
        if (Acfg_index_valid(k)) Alarm_setpoint_text(sp, k, type, Cfg(acfg_bpindex, k), alm_lang);
        else Alarm_setpoint_text(sp, 0, type, 0, alm_lang);
        const bool whole = t.status_pnum != 0 || t.test_kind == 9 || t.test_kind == 10 ||
                           ((t.alarm_class == 4 || t.alarm_class == 15) && t.test_kind == 12);
        // The long forms begin with "Alarm if ": the line keeps the condition from its word on.
        const char* shown = whole ? sp : strlen(sp) > 9 ? sp + 9 : "";
        char ack[ALARM_TEXT_SIZE];
        Put(ack, "%s: %s", Alarm_phrase(PH_ACK), Alarm_phrase(Ring(alog_acknowledge, r) ? PH_YES : PH_NO));
        return Put(out, "%s%*s%s", shown, STATE_COLUMN - int(strlen(shown)), "", ack);
    }
    case 4: return Alarm_detail_text(out, -r - 1, 0, 0);
    case 5: {
        const auto cleared = uint32_t(Ring(alog_secs_cleared, r));
        return cleared ? When_text(out, cleared) : Put(out, " ");
    }
    case 6:
        if (type == GENERIC_TYPE) return Alarm_type_text(out, type, r, alm_lang);
        return Alarm_list_line(out, r, alm_lang);
    case 7: return Line_part(out, r, NAME_COLUMN);
    // Starts one character into the address column, which skips the leading blank many addresses
    // are printed with; field 9 keeps that character.
    case 8: return Line_part(out, r, ADDRESS_COLUMN + 1);
    case 9: {
        char name[ALARM_TEXT_SIZE], addr[ALARM_TEXT_SIZE];
        Line_part(name, r, NAME_COLUMN);
        if (strcmp(name, "err") == 0) return Put(out, "err");
        Line_part(addr, r, ADDRESS_COLUMN);
        // The part from column 18 still carries the address, so 16 characters keep just the source
        // and the blank after it.
        return Put(out, "%.16sAddr: %s", name, addr);
    }
    case 10: return Alarm_address_text(out, r, alm_lang);
    default: return Put(out, "%s %d", Alarm_phrase(PH_ERROR), field);
    }
}

// Finds the nth enabled configuration entry, going back from acfg_cursor, then formats one field
// of it. Here nth counts from 0, unlike the log's numbers, which start at 1.
char* Alarm_state_text(char* out, int nth, int field)
{
    Lang_guard lang(sram_language);
    int cursor = Db_getval(acfg_cursor);
    // A zero or out-of-range cursor starts the walk at the last entry; a cursor of 1 starts at
    // entry 0 and wraps to the last one next.
    if (cursor <= 0 || cursor > ACFG_ENTRY_COUNT) cursor = ACFG_ENTRY_COUNT;
    int c = -1;
    int k = cursor - 1;
    for (int i = 0, counted = 0; i < ACFG_ENTRY_COUNT; ++i, k = k == 0 ? ACFG_ENTRY_COUNT - 1 : k - 1) {
        const int e = Cfg(acfg_enable, k);
        if (e == 0 || e == 0xFF) continue;
        if (counted++ == nth) {
            c = k;
            break;
        }
    }
    if (c < 0 || nth < 0) return Put(out, "error");
    const int type = Cfg_type(c);
    if (type < 0) return Put(out, "error");
    const alarm_type_rec& t = alarm_types[type];
    const int p = Cfg(acfg_bpindex, c), pt = Cfg(acfg_node_type, c);
    const int a1 = Cfg(acfg_arg1, c);
    switch (field) {
    case 1: {
        char name[ALARM_TEXT_SIZE], src[ALARM_TEXT_SIZE] = "";
        Alarm_type_text(name, type, -1, alm_lang);
        if (t.alarm_class == ALARM_CLASS_SYSTEM || t.test_kind == 13)
            src[0] = 0;
        else if (type == 178)
            Rack_name(src, a1);
        else if (t.alarm_class == 15 || t.alarm_class == 21 || t.alarm_class == 25)
            Unit_name(src, a1);
        else if (t.alarm_class == 23 && type == 182)
            Db_gets(src, glob_zone_name, a1, Cfg(acfg_arg2, c));
        else
            Alarm_point_name(src, p, pt, alm_lang);
        return Put(out, "%-17.17s %-15.15s", name, src);
    }
    case 2: {
        // The state takes five columns: the trip word stands right-aligned in them (" Trip"), so
        // a language whose word has five letters keeps it whole.
        const auto tripped = [out] { return Put(out, "%5s", Alarm_phrase(PH_TRIP)); };
        const int32_t start = Cfg(acfg_pend_start, c);
        if (start == 0) {
            // No delay is running, so the in-log mark must be confirmed by an active ring slot
            // with the same type and arguments; a mark without one reads as OK.
            bool in_ring = false;
            if (Cfg(acfg_in_log, c) != 0) {
                for (int s = 0; s < SLOTS && !in_ring; ++s)
                    in_ring = Ring(alog_status, s) == 1 && Ring(alog_lookup, s) == type &&
                              Ring(alog_arg1, s) == a1 && Ring(alog_arg2, s) == Cfg(acfg_arg2, c) &&
                              Ring(alog_arg3, s) == Cfg(acfg_arg3, c);
            }
            return in_ring ? tripped() : Put(out, "  %s", Alarm_phrase(PH_OK));
        }
        // 1 marks an alarm that has already tripped, so it must be caught before start is used as
        // a time.
        if (start == 1) return tripped();
        const int32_t delay = Acfg_delay_seconds(uint8_t(Cfg(acfg_time_unit, c)), uint16_t(Cfg(acfg_time_count, c)));
        // Delay less elapsed time: 300 seconds with a start 120 seconds ago leave 180. The signed
        // arithmetic lets an overdue delay go negative.
        const int32_t left = delay - (int32_t(Secs_since_1970()) - start);
        // Once the delay is more than a second overdue, the start is cleared by a global write, so
        // showing this field can change the entry. This call still shows the trip word; with the
        // start at 0, a later call decides from the ring. Parameter elements count from 1, hence c
        // + 1.
        if (left < -1) Gl_putval(0, acfg_pend_start, c + 1);
        if (left < 1) return tripped();
        return Put(out, "%5u", unsigned(left));
    }
    case 3: return Alarm_setpoint_text(out, c, type, p, alm_lang);
    default: return Put(out, "%s %d", Alarm_phrase(PH_ERROR), field);
    }
}
