// The alarm report of a call or print-out.
//
// Each call gives one line. Without a current alarm the report takes the newest alarm that is
// pending for the destination being served and routed to it, as the rotation decides; after the
// eighth line of its block it records the alarm (or its clearing) as reported and lets go of
// it, so that the next call selects the next pending alarm. Columns: the middle texts are
// centred on column 40, the address of line 5 starts at column 68, the acknowledgement of line
// 7 at column 54; lines are cut at 80 columns before their "\r\n".
#include "alarms/dialout_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/pnum.h"
#include "Database/transfer.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_detail.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_task.h"
#include "alarms/alarm_texts.h"
#include "alarms/alarm_types.h"
#include "alarms/notification.h"
#include "ids/field_phrases.h"
#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "site/misc_points.h"

namespace {

constexpr int CENTRE_COLUMN = 40;
constexpr int ADDRESS_COLUMN = 68;
constexpr int ADDRESS_WIDTH = 12;
constexpr int ACK_COLUMN = 54;
// The two gaps of the heading are fixed widths, unlike the computed gaps of the later lines, so
// the title moves with the length of the date text.
constexpr int LINE1_GAP_LEFT = 19;
constexpr int LINE1_GAP_RIGHT = 20;
constexpr int NAME_SIZE = 24;
// Point kinds of the network classes whose point is the first index.
constexpr int TYPE_GENERIC_DEVICE = 206;
constexpr int TYPE_LEAK_ZONE = 182;
constexpr int TYPE_SUSPENDED = 178;
constexpr uint8_t TEST_KIND_52X_STATUS = 13;
constexpr int LIST_ZONE_NAMES = 6334;
// A lighting zone whose listed name equals this phrase takes its typed-in name instead, see
// Lighting_zone_name.
constexpr uint16_t PHRASE_USER_DEFINED = 3085;
constexpr int LIGHTING_CLASS = 24;

// Phrases of the report.
enum : uint16_t {
    PH_REPORT_TITLE = 751,
    PH_CALLED = FPH_Called,
    PH_PRINTER = 2349,
    PH_VERSION = 3116,
    PH_SYSTEM_ALARMS = 2917,
    PH_MISC = 1848,
    PH_LIGHTING = 1612,
    PH_TRIPPED = FPH_Alarm_Time,
    PH_ACK = FPH_Acknowledged,
    PH_NOT_ACKED = 1948,
    PH_SOURCE = 2916,
    PH_UNIT = 180,
    PH_NODE = 155,
    PH_BOARD_POINT = 355,
    PH_SENSOR = 2664,
    PH_MODULE = 173,  // "QR7-CM Module", as the list line names it
    PH_BCAST = 354,
    PH_CALCULATION = 411,
    PH_CASE = 421,
};

// What must survive from one call to the next while a block is written. A slot of -1 means that no
// alarm is held and the next call has to select one; the other fields below slot are filled
// together by Select_alarm and stay fixed for the whole block.
struct report_state {
    int line = 0;
    int slot = -1;
    int cfg = ALOG_NO_CONFIG;  // configuration entry, ALOG_NO_CONFIG for status types
    int type = 0;
    int point = 0;  // board-point index or node passed to the texts
    int kind = 0;   // its point type
};
report_state st;

// Slots count from 0 in this code but from 1 in the database, so slot 0 is read at index 1. Pass
// the plain slot here, never one already raised by one.
int Slot_get(uint16_t pnum, int slot) { return int(Db_getval(pnum, slot + 1)); }

// Asked afresh at each use and not kept in the state, so the destination must stay the same from
// the first to the eighth line. Otherwise the block would be recorded for a destination that
// received only part of it.
int Destination() { return Current_alarm_destination(); }
int Dest_get(uint16_t pnum) { return int(Db_getval(pnum, Destination() + 1)); }

// snprintf that never leaves a truncated or failed result unterminated.
void Text(char* out, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// The output buffer must not also be one of the arguments, because vsnprintf does not allow
// overlapping source and target; Line_alarm copies its text first for this reason.
void Text(char* out, size_t size, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    if (std::vsnprintf(out, size, fmt, ap) < 0) out[0] = 0;
    va_end(ap);
}

// Blanks needed from column `at` to reach column `to` (none when already past it).
int Gap(int at, int to) { return to > at ? to - at : 0; }
int Len(const char* s) { return int(std::strlen(s)); }

// The column where a text centred on column 40 starts.
int Centred(const char* s) { return CENTRE_COLUMN - Len(s) / 2; }

// Cuts out at 80 columns and appends the line end.
void Finish_line(char* out, const char* end)
{
    // The cut comes before the line end is added, so an overlong line still ends properly. The
    // longest result is 80 columns, four line-end characters and the terminator, 85 bytes of the
    // 96 the caller gives.
    if (Len(out) > REPORT_COLUMNS) out[REPORT_COLUMNS] = 0;
    std::strcat(out, end);
}

void Date_time(char* out, size_t size, uint32_t seconds)
{
    char date[ALARM_TEXT_SIZE];
    char time[ALARM_TEXT_SIZE];
    Alarm_date_text(date, seconds, Dest_get(comm_phone_date_format));
    Alarm_time_text(time, seconds, Dest_get(comm_phone_time_format));
    Text(out, size, "%s %s", date, time);
}

void Line_heading(char* out)
{
    char date[ALARM_TEXT_SIZE];
    char time[ALARM_TEXT_SIZE];
    Alarm_date_text(date, 0, Dest_get(comm_phone_date_format));
    Alarm_time_text(time, 0, Dest_get(comm_phone_time_format));
    Text(out, REPORT_TEXT_SIZE, "\r\n%s%*s%s%*s%s", date, LINE1_GAP_LEFT, "",
         Alarm_phrase(PH_REPORT_TITLE), LINE1_GAP_RIGHT, "", time);
    // The leading "\r\n" takes no columns, so the cut is measured from the third character;
    // counted from the start, the heading would lose its last two columns.
    Finish_line(out + 2, "\r\n");
}

void Line_site(char* out)
{
    char store[NAME_SIZE] = {};
    char unit[NAME_SIZE] = {};
    Db_gets(store, syst_store_name);
    Db_gets(unit, syst_qrc38_name);
    // The unit name is right-aligned in what the store name leaves: after a store name of 10
    // characters it gets a width of 70 and ends at column 80.
    Text(out, REPORT_TEXT_SIZE, "%s%*s", store, REPORT_COLUMNS - Len(store), unit);
    Finish_line(out, "\r\n");
}

void Line_unit(char* out)
{
    char left[ALARM_TEXT_SIZE];
    char middle[ALARM_TEXT_SIZE];
    char right[ALARM_TEXT_SIZE];
    char name[NAME_SIZE] = {};
    const int d = Destination();
    // The printer is a destination without a phone entry to read, so it is shown by a phrase. A
    // phone destination without a name is shown by its number.
    if (d == PRINTER_DESTINATION) {
        Text(name, sizeof name, "%s", Alarm_phrase(PH_PRINTER));
    } else {
        Db_gets(name, comm_phone_name, d + 1);
        if (!name[0]) Db_gets(name, comm_phone_number, d + 1);
    }
    version_info version{};
    Db_version_info(&version, XFER_SOFTWARE_VERSION, -1);
    version.text[sizeof version.text - 1] = 0;
    Text(left, sizeof left, "%s #%d", "QRC 38 Address", this_unit_addr);
    Text(middle, sizeof middle, "%s: %s", Alarm_phrase(PH_CALLED), name);
    Text(right, sizeof right, "%s %s", Alarm_phrase(PH_VERSION), version.text);
    // With a left text of 17 characters and a middle text of 20, the middle starts at 40 - 10 = 30
    // after 13 blanks and ends at 50, and the version is right-aligned in the last 30 columns. A
    // left text that reaches past the centred start pushes the middle to the right, with no blank
    // between them.
    const int start = Len(left) + Gap(Len(left), Centred(middle));
    const int end = start + Len(middle);
    Text(out, REPORT_TEXT_SIZE, "%s%*s%s%*s", left, start - Len(left), "", middle,
         end < REPORT_COLUMNS ? REPORT_COLUMNS - end : Len(right) + 1, right);
    Finish_line(out, "\r\n\r\n");
}

void Line_equipment(char* out)
{
    char text[ALARM_TEXT_SIZE];
    const int cls = Slot_get(alog_class, st.slot);
    // The first group of classes finds its equipment by the alarm's first argument, the second by
    // its configuration entry. The network classes that Select_alarm maps to point kinds all
    // belong to the first group. A class not listed, such as 8, prints "*".
    switch (cls) {
    case 0: case 1: case 2: case 16: case 19: case 20: case 21: case 22: case 25: case 26:
        Alarm_equipment_text(text, Slot_get(alog_arg1, st.slot), st.type, 1);
        break;
    case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 15: case 17:
        Alarm_equipment_text(text, st.cfg, st.type, 1);
        break;
    case 12: case 23: case 27: Text(text, sizeof text, "%s", Alarm_phrase(PH_SYSTEM_ALARMS)); break;
    case 13: Text(text, sizeof text, "%s", Alarm_phrase(PH_MISC)); break;
    case LIGHTING_CLASS: Text(text, sizeof text, "%s", Alarm_phrase(PH_LIGHTING)); break;
    default: Text(text, sizeof text, "*"); break;
    }
    Text(out, REPORT_TEXT_SIZE, "%s", text);
    Finish_line(out, "\r\n");
}

// Point type of a point-info record (class 1..3, board-point index); 0xFF when unreadable.
uint8_t Point_info_type(int cls, int bp)
{
    uint8_t info[8] = {};
    if (Db_geta(info, dbsy_point_info, cls, bp) != AOK) return 0xFF;
    return info[0];
}

void System_texts(char* t2, char* t3)
{
    const int a1 = Slot_get(alog_arg1, st.slot);
    const int a2 = Slot_get(alog_arg2, st.slot);
    const char* node = Alarm_phrase(PH_NODE);
    // These two texts are the defaults: a system type without a case below keeps the unit phrase
    // and this unit's own address. A case that sets only t3 keeps the unit phrase as well.
    Text(t2, ALARM_TEXT_SIZE, "%s", Alarm_phrase(PH_UNIT));
    Text(t3, ALARM_TEXT_SIZE, "%s: %2d", node, this_unit_addr);
    char name[ALARM_TEXT_SIZE];
    switch (st.type) {
    // For this type the first argument is one above the number shown, so 5 prints as node 4; the
    // types of the next case print it unchanged.
    case 66: Text(t3, ALARM_TEXT_SIZE, "%s:%3d", node, a1 - 1); break;
    case 67: case 70: case 177: Text(t3, ALARM_TEXT_SIZE, "%s:%3d", node, a1); break;
    case 69:
        Alarm_board_kind_text(t2, a1 - 1, a2);
        // With the legacy setting, the first four board kinds show the number as a group of 16
        // followed by two digits: 5 prints as 105 and 17 as 201. Rounding up keeps 16 in group 1,
        // printed as 100. Other kinds print the plain number.
        if (Db_getval(uwjo_legacy_iotype) == 1 && a1 - 1 < 4)
            Text(t3, ALARM_TEXT_SIZE, "%s:%d%02d", node, (a2 + 15) / 16, a2 % 16);
        else
            Text(t3, ALARM_TEXT_SIZE, "%s:%3d", node, a2);
        break;
    case 71: {
        char address[ALARM_TEXT_SIZE];
        Alarm_point_name(name, a1, 2, alm_lang);
        Text(t2, ALARM_TEXT_SIZE, "%s: %s", Alarm_phrase(PH_SENSOR), name);
        Text(t3, ALARM_TEXT_SIZE, "%s:%s", Alarm_phrase(PH_BOARD_POINT),
             Alarm_value_text(address, 2, a1));
        break;
    }
    case 166:
        Text(t2, ALARM_TEXT_SIZE, "%s", Alarm_phrase(PH_MODULE));
        Text(t3, ALARM_TEXT_SIZE, "%s: %2d-%1d..", node, a1, a2);
        break;
    case TYPE_SUSPENDED: Text(t3, ALARM_TEXT_SIZE, "%s:%3d", node, this_38_addr); break;
    case 183: {
        // Here the first argument is the point class and the second the board-point index, and the
        // record's type selects both the two-character label and the address format.
        const uint8_t type = Point_info_type(a1, a2);
        Text(t2, ALARM_TEXT_SIZE, "%-2.2s %s", Alarm_point_type_label(type),
             Alarm_phrase(PH_BCAST));
        Text(t3, ALARM_TEXT_SIZE, "%s: %s", node, Alarm_value_text(name, type, a2));
        break;
    }
    case 184: {
        // The first argument numbers a calculation; its board point has to be looked up before the
        // type label can be read, in class 1. The units of the formula only decide which phrase
        // follows the label.
        const int bp = int(Db_getval(dbsy_cal_bp_index, a1));
        const int units = int(Db_getval(cal_formula_units, a1));
        Text(t2, ALARM_TEXT_SIZE, "%-2.2s %s",
             Alarm_point_type_label(Point_info_type(1, bp)),
             Alarm_phrase(units == 35 || units == 45 ? PH_BCAST : PH_CALCULATION));
        char label[ALARM_TEXT_SIZE];
        Point_label(label, a1, 0);
        Text(t3, ALARM_TEXT_SIZE, "%s: %-5.5s", node, label);
        break;
    }
    default: break;
    }
}

uint16_t Point_type_label(uint8_t point_type)
{
    switch (point_type) {
    case 0: return 2170;
    case 1: return 2489;
    case 2: case 4: return 2664;
    case 3: return 3108;
    case 5: return 2553;
    case 6: return 1807;
    case 7: case 14: return 1610;
    case 9: return 361;
    case 10: return 1023;
    case 11: return 817;
    case 12: return 481;
    case 13: return 767;
    case 15: return 418;
    case 16: return 1285;
    case 20: return 170;
    default: return 0;
    }
}

void Lighting_zone_name(char* out, int zone)
{
    const int item = int(Db_getval(lite_zone_name_type, zone));
    const char* text = Alarm_list_text(LIST_ZONE_NAMES, item);
    // The choice is made by comparing texts, not item numbers, so it works only while the list and
    // the phrase come in the same language.
    if (std::strcmp(text, Alarm_phrase(PHRASE_USER_DEFINED)) == 0) {
        char name[NAME_SIZE] = {};
        Db_gets(name, lite_zone_edited_name, zone);
        Text(out, ALARM_TEXT_SIZE, "%s", name);
    } else {
        Text(out, ALARM_TEXT_SIZE, "%s", text);
    }
}

void Point_texts(char* t2, char* t3)
{
    const int a1 = Slot_get(alog_arg1, st.slot);
    const int a2 = Slot_get(alog_arg2, st.slot);
    const uint8_t point_type = alarm_types[st.type].point_type;
    char source[ALARM_TEXT_SIZE];
    // The order of the tests matters: a lighting alarm is named by its zone whatever its point
    // type, and only an alarm that matches none of the first three tests uses the point and kind
    // set by Select_alarm.
    if (Slot_get(alog_class, st.slot) == LIGHTING_CLASS) {
        Lighting_zone_name(source, a1);
    } else if (st.type == TYPE_LEAK_ZONE) {
        char name[NAME_SIZE] = {};
        Db_gets(name, glob_zone_name, a1, a2);
        Text(source, sizeof source, "%s", name);
    } else if (point_type == 5 || point_type == 12 || point_type == 15) {
        char name[NAME_SIZE] = {};
        Db_gets(name, hvac_unit_name, a1);
        Text(source, sizeof source, "%s", name);
    } else {
        Alarm_point_name(source, st.point, st.kind, alm_lang);
    }
    const uint16_t label = Point_type_label(point_type);
    Text(t2, ALARM_TEXT_SIZE, "%s: %s", label ? Alarm_phrase(label) : "???", source);
    char address[ALARM_TEXT_SIZE];
    Alarm_value_text(address, st.kind, st.point);
    const bool network = Bp_type_class(uint8_t(st.kind)) == 2;
    Text(t3, ALARM_TEXT_SIZE, "%s:%s", Alarm_phrase(network ? PH_NODE : PH_BOARD_POINT), address);
}

void Line_alarm(char* out)
{
    char t1[ALARM_TEXT_SIZE];
    char t2[ALARM_TEXT_SIZE];
    char t3[ALARM_TEXT_SIZE];
    Alarm_type_text(t1, st.type, st.slot, alm_lang);
    const int a1 = Slot_get(alog_arg1, st.slot);
    // The suspended type takes the system texts whatever its class.
    if (Slot_get(alog_class, st.slot) == ALARM_CLASS_SYSTEM || st.type == TYPE_SUSPENDED) {
        System_texts(t2, t3);
    } else if (alarm_types[st.type].test_kind == TEST_KIND_52X_STATUS) {
        char name[ALARM_TEXT_SIZE];
        // Replaces the general type text already written to t1.
        Alarm_sensor_fail_text(t1, a1, st.type);
        Alarm_point_name(name, a1, 4, alm_lang);
        Text(t2, sizeof t2, "%s: %s", Alarm_phrase(PH_CASE), name);
        char address[ALARM_TEXT_SIZE];
        Text(t3, sizeof t3, "%s:%s", Alarm_phrase(PH_NODE), Alarm_value_text(address, 4, a1));
    } else {
        Point_texts(t2, t3);
    }
    // A source text without a colon has no label of its own, as with the plain unit phrase from
    // System_texts, and gets the source label in front.
    if (!std::strchr(t2, ':')) {
        char plain[ALARM_TEXT_SIZE];
        Text(plain, sizeof plain, "%s", t2);
        Text(t2, sizeof t2, "%s: %s", Alarm_phrase(PH_SOURCE), plain);
    }
    char line[3 * ALARM_TEXT_SIZE + REPORT_COLUMNS];
    const int start = Len(t1) + Gap(Len(t1), Centred(t2));
    const int end = start + Len(t2);
    // The padding makes the line at least 80 characters long: a source ending at 50 gets 30
    // blanks, one ending at 70 gets 12. The address can then be written over columns 68 to 79
    // without meeting a terminator, and it overwrites the tail of a long source.
    Text(line, sizeof line, "%s%*s%s%*s", t1, start - Len(t1), "", t2,
         end + ADDRESS_WIDTH < REPORT_COLUMNS ? REPORT_COLUMNS - end : ADDRESS_WIDTH, "");
    for (int i = 0; i < ADDRESS_WIDTH && t3[i]; ++i) line[ADDRESS_COLUMN + i] = t3[i];
    line[REPORT_COLUMNS] = 0;
    Text(out, REPORT_TEXT_SIZE, "%s", line);
    Finish_line(out, "\r\n\r\n");
}

void Line_tripped(char* out)
{
    char when[ALARM_TEXT_SIZE];
    char detail[ALARM_TEXT_SIZE];
    char first[2 * ALARM_TEXT_SIZE];
    Date_time(when, sizeof when, uint32_t(Slot_get(alog_secs_tripped, st.slot)));
    Text(first, sizeof first, "%s: %s", Alarm_phrase(PH_TRIPPED), when);
    Alarm_detail_text(detail, st.slot, 1, 0);
    char line[4 * ALARM_TEXT_SIZE];
    Text(line, sizeof line, "%s %s", first, detail);
    if (Len(line) > REPORT_COLUMNS) line[REPORT_COLUMNS] = 0;
    Text(out, REPORT_TEXT_SIZE, "%s", line);
    Finish_line(out, "\r\n");
}

void Line_setpoint(char* out)
{
    char setpoint[ALARM_TEXT_SIZE];
    char ack[ALARM_TEXT_SIZE];
    Alarm_setpoint_text(setpoint, st.cfg, st.type, st.point, alm_lang);
    if (Slot_get(alog_acknowledge, st.slot) != 0)
        Alarm_ack_text(ack, st.slot, 0, alm_lang);
    else
        Text(ack, sizeof ack, "%s", Alarm_phrase(PH_NOT_ACKED));
    char line[3 * ALARM_TEXT_SIZE];
    // A set-point text of 30 characters is followed by 24 blanks; one that reaches column 54 or
    // beyond gets none, and the acknowledgement follows at once.
    Text(line, sizeof line, "%s%*s%s: %s", setpoint, Gap(Len(setpoint), ACK_COLUMN), "",
         Alarm_phrase(PH_ACK), ack);
    if (Len(line) > REPORT_COLUMNS) line[REPORT_COLUMNS] = 0;
    Text(out, REPORT_TEXT_SIZE, "%s", line);
    Finish_line(out, "\r\n");
}

void Line_rule(char* out)
{
    std::memset(out, '-', REPORT_COLUMNS);
    out[REPORT_COLUMNS] = 0;
    std::strcat(out, "\r\n");
}

// Takes the newest slot pending for the destination; false when there is none.
bool Select_alarm()
{
    const int d = Destination();
    const int32_t count = Db_getval(alog_count);
    // The stored count is held within 0 and the ring size, so a bad value cannot make the search
    // visit a slot twice.
    const int used = count < 0 ? 0 : (count > ALOG_SLOTS ? ALOG_SLOTS : int(count));
    const int newest = Alarm_ring_newest_slot();
    for (int n = 0; n < used; ++n) {
        // Walks from the newest slot to older ones; adding the ring size keeps the remainder
        // positive when the walk passes slot 0. From newest slot 2, the fourth step (n = 3) gives
        // the last slot of the ring.
        const int s = (newest - n + ALOG_SLOTS) % ALOG_SLOTS;
        if (Alarm_slot_verdict(s, d) != SLOT_REPORT) continue;
        // An alarm that is pending but not routed here is marked done for this destination, and
        // the search goes on with the next older slot.
        if (!Alarm_route_test(s, d)) {
            Mark_slot_done(s, d);
            continue;
        }
        st.slot = s;
        st.type = Slot_get(alog_lookup, s);
        st.cfg = Is_status_alarm_type(st.type) ? ALOG_NO_CONFIG : Slot_get(alog_config_index, s);
        st.point = 0;
        st.kind = 0;
        const int cls = Slot_get(alog_class, s);
        const int a1 = Slot_get(alog_arg1, s);
        static const struct { int cls, kind; } network_kinds[] = {
            {16, 9}, {19, 10}, {20, 11}, {21, 12}, {22, 13}, {25, 15}, {26, 16}};
        if (st.type == TYPE_GENERIC_DEVICE) st.point = a1;
        if (Acfg_index_valid(st.cfg)) {
            st.point = int(Db_getval(acfg_bpindex, st.cfg + 1));
            st.kind = int(Db_getval(acfg_node_type, st.cfg + 1));
        }
        // Runs last on purpose: for a network class the node in the first argument replaces a
        // point and kind taken from the configuration entry.
        for (const auto& nk : network_kinds) {
            if (nk.cls == cls) {
                st.point = a1;
                st.kind = nk.kind;
            }
        }
        return true;
    }
    return false;
}

// After the block: the alarm, or its clearing, counts as reported to the destination.
void Record_reported()
{
    const int d = Destination() + 1;
    const int s = st.slot + 1;
    const int32_t now = int32_t(Secs_since_1970());
    // An alarm reported before keeps its first report time when it comes round again for its
    // clearing.
    if (Db_getval(alog_dial_status, s, d) != 1) {
        Gl_putval(1, alog_dial_status, s, d);
        Gl_putval(now, alog_secs_dialed, s, d);
    }
    // An alarm that has already cleared when its block ends gets the clearing marks too, so one
    // block can settle both the alarm and its clearing.
    if (Db_getval(alog_status, s) == 0) {
        Gl_putval(1, alog_dial_status_c, s, d);
        Gl_putval(now, alog_secs_dialed_c, s, d);
    }
    Gl_putval(0, alog_dial_flags, s, d);
    st.line = 0;
    st.slot = -1;
}

}  // namespace

int Report_next_line(char* text, int next)
{
    if (text) text[0] = 0;
    if (!next) {
        st = report_state{};
        bDoCritical = 0;
        Clear_alarm_output_busy();
        return 0;
    }
    // Only a reset may come without a buffer; asking for a line without one leaves the state as it
    // was.
    if (!text) {
        PcPrintf("ERROR: Report_next_line: no text buffer\n");
        return 0;
    }
    alm_lang = Lang_index_map(uint8_t(Dest_get(comm_alarm_language)));
    // A new alarm is chosen only between blocks, so all eight lines describe the same slot.
    if (st.slot < 0 && !Select_alarm()) {
        bDoCritical = 0;
        st.line = 0;
        return 0;
    }
    switch (++st.line) {
    case 1: Line_heading(text); break;
    case 2: Line_site(text); break;
    case 3: Line_unit(text); break;
    case 4: Line_equipment(text); break;
    case 5: Line_alarm(text); break;
    case 6: Line_tripped(text); break;
    case 7: Line_setpoint(text); break;
    default:
        Line_rule(text);
        Record_reported();
        break;
    }
    return 1;
}

// Between calls the counter reads 0 to 7, since writing the eighth line resets it together with
// the slot.
dialout_report_view Dialout_report_state() { return {st.line, st.slot}; }
