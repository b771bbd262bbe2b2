// The small alarm texts. Phrases come in alm_lang through Alarm_phrase; the functions that take
// a language hold it with a Lang_guard for the call.
#include "alarms/alarm_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_config_list.h"
#include "alarms/alarm_text_util.h"
#include "kernel/calendar.h"
#include "kernel/text_utils.h"
#include "network/devices/device_views.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

using namespace alarm_text;

// ---- Shared helpers --------------------------------------------------------------------------

namespace alarm_text {

// Bounds each text the callers build: vsnprintf writes at most 159 characters and the terminator,
// cutting longer text without telling the caller. out must not also be one of the arguments,
// because source and target would then overlap. Phrases and names go in through "%s" and not as
// the format, so a percent sign in them is printed as it is.
char* Put(char* out, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    vsnprintf(out, ALARM_TEXT_SIZE, format, ap);
    va_end(ap);
    return out;
}

char* Append(char* out, const char* format, ...)
{
    // The scan stops at 159, so at least one byte is left for vsnprintf and the size passed below
    // cannot reach 0 or wrap. A buffer that is already full stays as it is.
    const size_t len = strnlen(out, ALARM_TEXT_SIZE - 1);
    va_list ap;
    va_start(ap, format);
    vsnprintf(out + len, ALARM_TEXT_SIZE - len, format, ap);
    va_end(ap);
    return out;
}

uint8_t Point_units(int bp, uint8_t* format)
{
    if (bp >= 1) return Db_units_get(format, anlg_current_value, BPINDEX, bp);
    return Db_vunits_get(format, anlg_current_value, nullptr, nullptr);
}

// Slots count from 0 and database elements from 1, so slot 0 reads element 1 and slot 99 element
// 100. The slot is not tested here; callers must do that before they call.
int32_t Ring(uint16_t pnum, int slot) { return Db_getval(pnum, slot + 1); }
// An entry outside the table (a log slot whose alarm has no configuration, ALOG_NO_CONFIG) has
// no fields: none is read, so a line that shows such an alarm records no failed read.
int32_t Cfg(uint16_t pnum, int k) { return Acfg_index_valid(k) ? Db_getval(pnum, k + 1) : 0; }

int Ring_type(int slot)
{
    if (slot < 0 || slot >= 100) return -1;
    const int t = Ring(alog_lookup, slot);
    return Alarm_type_valid(t) ? t : -1;
}

int Cfg_type(int k)
{
    if (!Acfg_index_valid(k)) return -1;
    const int t = Cfg(acfg_lookup, k);
    return Alarm_type_valid(t) ? t : -1;
}

int Type_format(int type, int format)
{
    // Only FLOAT2 is replaced. A more specific format, such as one that came with the sensor or
    // FMT_ELECTRIC, passes through unchanged, and so does the format given with an unknown type,
    // which must not index the table.
    if (format != FMT_FLOAT2 || !Alarm_type_valid(type)) return format;
    switch (alarm_types[type].value_unit) {
    case 2: return FMT_TEMP;
    // A temperature difference has a format of its own, because converting it between scales must
    // not add the offset that a temperature reading takes.
    case 3: return FMT_TEMP_DIFF;
    case 4: return FMT_PSI;
    default: return FMT_FLOAT2;
    }
}

float Tenths_to_display(int16_t tenths, int format, int type)
{
    // The division comes first because the store holds tenths: 355 becomes 35.5, and that value is
    // then converted by the format Type_format picks.
    return Fmt_to_display(float(tenths) / 10.0f, Type_format(type, format));
}

const char* Temp_unit_text() { return Alarm_list_text(LIST_UNITS, Fmt_unit_select(FMT_TEMP)); }

const char* Point_unit_text(int bp, uint8_t* format)
{
    uint8_t fmt = FMT_FLOAT2;
    const uint8_t unit = Point_units(bp, &fmt);
    if (format) *format = fmt;
    // Without a point (index 0) there is no light level to name: nothing is read.
    const int32_t value_type = bp >= 1 ? Db_getval(anlg_value_type, BPINDEX, bp) : 0;
    // Value types 13 to 15 get the foot-candle phrase only while the display setting is not 0.
    // Only the unit text changes here: the format handed back is still the one Point_units gave.
    if (value_type >= 13 && value_type <= 15 && Db_getval(lite_photo_display_type) != 0)
        return Alarm_phrase(1197);
    return Alarm_list_text(LIST_UNITS, unit);
}

bool Node_is(int node, uint16_t pnum)
{
    // The range test comes first, so a node outside 1..120 is never used as a database index.
    // Alarm_equipment_text and Delay_text rely on this and pass their index unchecked.
    return node >= 1 && node <= NODE_COUNT && Db_getval(boot_octl_pnum, BPINDEX, node) == pnum;
}

bool Humidity_as_temp(int type, int unit)
{
    // The type is tested before it indexes alarm_types, and the control method is read only for
    // humidity types. For other types unit may therefore hold something that is no air handler
    // number.
    return Alarm_type_valid(type) && alarm_types[type].shown_unit == ALARM_UNIT_HUMIDITY &&
           Db_getval(hvdh_cntl_mthd, unit) == 1;
}

}  // namespace alarm_text

namespace {

// Phrase ids of the texts built here.
enum : uint16_t {
    PH_BLANK = 4, PH_PERCENT = 8, PH_ACC = 137, PH_ACCOUNT = 139, PH_AMP = 260,
    PH_ABOVE = 211, PH_BELOW = 212, PH_IF_ERROR = 213, PH_IF_OFF = 214, PH_IF_ON = 215,
    PH_IF_TRIPPED = 216, PH_ALARMS = 230, PH_BREAKER = 383, PH_HEAT1_PROOF = 1307,
    PH_CLOGGED = 484, PH_CYCLES = 738, PH_DIMMER = 891, PH_ERROR = 1099, PH_FAIL = 1147,
    PH_FC = 1197, PH_FOR = 1239, PH_HOUR = 1391, PH_HOURS = 1394, PH_HVAC = 1409, PH_IN = 1448,
    PH_KW = 1563, PH_KWH = 1566, PH_LEVEL = 1600, PH_LVL = 1708, PH_MINUTE = 1845,
    PH_MINUTES = 1846, PH_NOT_SELECTED = 2025, PH_NOT_SENT = 2026, PH_PPM = 2326, PH_RACK = 2428,
    PH_SECOND = 2634, PH_SECONDS = 2635, PH_SYSTEM_ALARMS = 2917, PH_VOLT = 3093,
};
constexpr uint16_t LIST_SENSOR_NAMES = 6505;
constexpr uint16_t LIST_TYPE_NAMES = 6507;
constexpr uint16_t LIST_POINT_LABELS = 6515;
constexpr int GENERIC_TYPE = 206;
constexpr int GENERIC_NODES = 120, GENERIC_ALARMS = 150;  // nodes and alarm numbers of a device
constexpr int RINGS = 100;
constexpr int RACKS = 5;
constexpr int RACK_GROUP_SLOTS = 5;
// The address parameter of the device kind of the queue-managed case controllers.
constexpr uint16_t QM_ADDR = 1851;

void Date_of(date_rec* r, uint32_t seconds)
{
    // Zero stands for the current time, so a caller whose stored time can be 0 for "none" must
    // test for that first, as Alarm_dial_result_text does.
    if (seconds == 0)
        Get_date_time(r);
    else
        Secs_to_date_time(r, seconds);
}

// Rack text "Rack <id>" followed by the suction group's name when group is not 0.
char* Rack_text(char* out, int rack, int group)
{
    char id[ALARM_TEXT_SIZE] = "";
    Db_gets(id, refr_racks_id, rack);
    // Group 0 means that the caller has no suction group to name, so no group name is read.
    if (group == 0) return Put(out, "%s %s", Alarm_phrase(PH_RACK), id);
    char name[ALARM_TEXT_SIZE] = "";
    Db_gets(name, rfsg_name, group);
    return Put(out, "%s %s %s", Alarm_phrase(PH_RACK), id, name);
}

// The unit a type shows beside its set point, or nullptr when the type names none (the
// electric units of the power meters come with their readings: Electric_unit_text).
const char* Type_unit_text(int type)
{
    // nullptr and an empty text differ for the callers: nullptr means that the type has no say,
    // and Alarm_setpoint_text then keeps the unit it already found.
    if (!Alarm_type_valid(type)) return nullptr;
    switch (alarm_types[type].shown_unit) {
    case ALARM_UNIT_PERCENT: case ALARM_UNIT_HUMIDITY: return Alarm_phrase(PH_PERCENT);
    case ALARM_UNIT_TEMP: case ALARM_UNIT_TEMP_DIFF: return Temp_unit_text();
    case ALARM_UNIT_PPM: return Alarm_phrase(PH_PPM);
    case ALARM_UNIT_HOURS: return Alarm_phrase(PH_HOURS);
    default: return nullptr;
    }
}

// The unit of a power meter reading that a type watches, or nullptr for the other types. A
// power factor has none: it shows the blank phrase when blank is true, else nothing.
const char* Electric_unit_text(int type, bool blank)
{
    if (!Alarm_type_valid(type)) return nullptr;
    switch (alarm_types[type].shown_unit) {
    case ALARM_UNIT_VOLT: return Alarm_phrase(PH_VOLT);
    case ALARM_UNIT_AMP: return Alarm_phrase(PH_AMP);
    case ALARM_UNIT_KW: return Alarm_phrase(PH_KW);
    case ALARM_UNIT_KWH: return Alarm_phrase(PH_KWH);
    // A non-null result even for a power factor matters to Alarm_setpoint_text, where it replaces
    // the unit taken from the sensor. With nullptr that sensor unit would stay beside the number.
    case ALARM_UNIT_POWER_FACTOR: return blank ? Alarm_phrase(PH_BLANK) : "";
    default: return nullptr;
    }
}

// True when the set point is shown as its stored count: a type marked whole_ppm, or the analog
// alarm type on a sensor whose unit is ppm.
bool Whole_ppm_type(int type, int bp)
{
    // type indexes the table without a test, so the caller must have checked it with
    // Alarm_type_valid, as Alarm_setpoint_text does before it comes here.
    if (alarm_types[type].whole_ppm == 1) return true;
    if (type != 73) return false;
    uint8_t fmt = 0;
    return Point_units(bp, &fmt) == 6;
}

// The delay part of the set point text.
void Delay_text(char* out, int cfg, int type, int bp)
{
    // Starting with an empty text lets each early return below mean "no delay to show". type must
    // already be valid, since it indexes the table next.
    out[0] = 0;
    const alarm_type_rec& t = alarm_types[type];
    if (t.alarm_class == 20) {
        // For this class bp is a node number, and the delay comes from the settings of the
        // controller at that node, not from the configuration entry. A node of another kind gets
        // no delay text.
        if (!Node_is(bp, rfdm_addr)) return;
        const int m = Db_getval(rfdm_ref_misc_time, Db_getval(boot_octl_dim1, BPINDEX, bp),
                                Db_getval(boot_octl_dim2, BPINDEX, bp), 8);
        // The singular word serves 0 and 1, the plural starts at 2. Unlike the configured delay
        // below, a time of 0 is still shown here.
        Put(out, "%s %d %s", Alarm_phrase(PH_FOR), m, Alarm_phrase(m < 2 ? PH_MINUTE : PH_MINUTES));
        return;
    }
    // A count of 0 means no delay, so neither a number nor a unit is written.
    const int count = Cfg(acfg_time_count, cfg);
    if (count == 0) return;
    uint16_t word = 0;
    switch (Cfg(acfg_time_unit, cfg)) {
    case 0: word = count < 2 ? PH_SECOND : PH_SECONDS; break;
    case 1: word = count < 2 ? PH_MINUTE : PH_MINUTES; break;
    case 2: word = count < 2 ? PH_HOUR : PH_HOURS; break;
    default: return;
    }
    // Types that count events take the word for "in", because the time is the window in which they
    // are counted; the others take "for", the time the condition must last. A count of 2 with unit
    // 2 on a counting type gives "in", 2 and the plural for hours.
    Put(out, "%s %d %s", Alarm_phrase(t.value_kind == ALARM_VALUE_COUNT ? PH_IN : PH_FOR), count,
        Alarm_phrase(word));
}

}  // namespace

// ---- Time and date ---------------------------------------------------------------------------

char* Alarm_time_text(char* out, uint32_t seconds, int hour24)
{
    // The text is formatted in a local buffer of DATE_TEXT_SIZE bytes and then copied by Put, so
    // out is bounded by its own size whatever the formatter needs.
    date_rec r{};
    Date_of(&r, seconds);
    char text[DATE_TEXT_SIZE] = "";
    Format_date_time(text, &r, 7, 0, hour24);
    return Put(out, "%s", text);
}

char* Alarm_date_text(char* out, uint32_t seconds, int date_order)
{
    date_rec r{};
    Date_of(&r, seconds);
    char text[DATE_TEXT_SIZE] = "";
    Format_date_time(text, &r, 81, date_order, 0);
    return Put(out, "%s", text);
}

// ---- Names -----------------------------------------------------------------------------------

char* Alarm_type_text(char* out, int type, int slot, int language)
{
    // The guard stays alive until the return, after the phrases have been fetched and copied into
    // out, so the caller's language comes back on each early return too.
    Lang_guard lang(language);
    out[0] = 0;
    // This type is handled before the table lookup because its name comes from the device. The
    // ring record gives the node and alarm number, the node's list turns the number into an entry,
    // and the node's file index selects the device description that holds the text.
    if (type == GENERIC_TYPE) {
        if (slot < 0 || slot >= RINGS) return Put(out, "type error");
        const int node = Ring(alog_arg1, slot);
        const int number = Ring(alog_arg2, slot);
        // A record that names no node or alarm number of a device names no alarm text.
        if (node < 1 || node > GENERIC_NODES || number < 1 || number > GENERIC_ALARMS) return out;
        const int entry = Db_getval(octl_generic_alarm_list, node, number);
        char text[GENERIC_TEXT_SIZE] = "";
        Device_alarm_text(Db_getval(octl_generic_file_idx, BPINDEX, node), entry, text);
        return Put(out, "%s", text);
    }
    if (!Alarm_type_valid(type)) return Put(out, "%s", Alarm_phrase(PH_ERROR));
    const char* name = Alarm_list_text(LIST_TYPE_NAMES, type);
    // These two types have a second name that depends on how the unit's input is configured. The
    // unit is taken from the first row of the edit list that holds the type, so when several rows
    // hold it the first one decides.
    if (type == 112 || type == 113) {
        int row = ACFG_ENTRY_COUNT;
        for (int i = 0; i < ACFG_ENTRY_COUNT; ++i) {
            if (Db_getval(list_lkup, i + 1) == type) {
                row = i;
                break;
            }
        }
        const int unit = Db_getval(list_arg1, row + 1);
        if (Db_getval(type == 112 ? rtc_oi_3_type_config : rtc_oi_4_type_config, unit) == 1)
            name = Alarm_phrase(type == 112 ? PH_HEAT1_PROOF : PH_CLOGGED);
    }
    Copy_text(out, name, ALARM_TYPE_NAME_WIDTH);
    return out;
}

char* Alarm_equipment_text(char* out, int index, int type, int)
{
    if (!Alarm_type_valid(type)) return Put(out, "***");
    const alarm_type_rec& t = alarm_types[type];
    // The type's first index dimension decides how index is read. The cases here treat it as a
    // configuration entry and take the unit, rack or group from that entry; the classes further
    // down that need an index treat it as a node.
    switch (t.index_dims[0]) {
    case 21: {  // air handler
        char name[ALARM_TEXT_SIZE] = "";
        Db_gets(name, hvac_unit_name, Cfg(acfg_arg1, index));
        return Put(out, "%s: %s", Alarm_phrase(PH_HVAC), name);
    }
    case 165: return Rack_text(out, Cfg(acfg_arg1, index), 0);
    case 186: return Rack_text(out, Cfg(acfg_rack, index), Cfg(acfg_arg1, index));
    case 175: {
        const int sc = Cfg(acfg_arg1, index);
        // The entry names neither rack nor group directly here. Both are looked up through its
        // first argument, element 1 giving the rack and element 2 the group.
        return Rack_text(out, Db_getval(rfsc_rk_sg_ct, sc, 1), Db_getval(rfsc_rk_sg_ct, sc, 2));
    }
    default: break;
    }
    uint16_t addr = 0;
    // Classes 11 and 12 need no index and return a fixed text. The others only choose the address
    // parameter that a node of their kind must have, which is checked once after the switch.
    switch (t.alarm_class) {
    case 11: return Put(out, "%s %s", Alarm_phrase(PH_HVAC), Alarm_phrase(PH_ALARMS));
    case 12: return Put(out, "%s", Alarm_phrase(PH_SYSTEM_ALARMS));
    case 0: case 1: case 2: addr = rf52_addr; break;
    case 16: addr = rfcp_bitz; break;
    case 19: addr = QM_ADDR; break;
    case 20: addr = rfdm_addr; break;
    case 22: addr = rfdc_addr; break;
    case 26: {
        if (index < 1 || index > NODE_COUNT) return Put(out, "***");
        const int file = Db_getval(octl_generic_file_idx, BPINDEX, index);
        if (file < 1 || file > 10) return Put(out, "***");
        // Only the lowest bit of the category counts: 3 selects rfgn_addr and 2 selects rfgn_pack.
        addr = (Db_getval(octl_generic_category, file, 1) & 1) ? rfgn_addr : rfgn_pack;
        break;
    }
    default: return Put(out, "***");
    }
    // A node that has since been given to another kind of device fails this test, so its dimension
    // is not mistaken for a suction group.
    if (!Node_is(index, addr)) return Put(out, "***");
    const int group = Db_getval(boot_octl_dim1, BPINDEX, index);
    // The placeholder is written first and stays if no rack lists the group. The search does not
    // stop at a match, so if several racks list the group the last one is shown.
    Put(out, "***");
    for (int rack = 1; rack <= RACKS; ++rack)
        for (int s = 1; s <= RACK_GROUP_SLOTS; ++s)
            if (Db_getval(refr_sctn_grp_index, rack, s) == group) Rack_text(out, rack, group);
    return out;
}

// out is input as well as output: it must hold a terminated type name on entry. That name is kept,
// apart from the cut, when the node is not of this controller kind or the type is not in the
// table.
char* Alarm_sensor_fail_text(char* out, int node, int type)
{
    struct sensor_row {
        int type;
        uint16_t list_name, user_name, phrase;
    };
    // Types 2 to 5 can carry a chosen name, so they have a list and a user parameter. Types 15 to
    // 17 have zeros there and go straight to their phrase.
    static constexpr sensor_row rows[] = {
        {2, rf52_alt_gas_out_name, rf52_ud_gas_out_name, 1274},
        {3, rf52_alt_case_name, rf52_ud_case_name, 438},
        {4, rf52_alt_liq_in_name, rf52_ud_liq_in_name, 1625},
        {5, rf52_alt_defr_name, rf52_ud_defr_name, 788},
        {15, 0, 0, 902}, {16, 0, 0, 905}, {17, 0, 0, 906},
    };
    if (Node_is(node, rf52_addr)) {
        const int g = Db_getval(boot_octl_dim1, BPINDEX, node);
        const int c = Db_getval(boot_octl_dim2, BPINDEX, node);
        for (const sensor_row& r : rows) {
            if (r.type != type) continue;
            char name[ALARM_TEXT_SIZE] = "";
            // Kind 1 takes the name from the sensor name list, kind 2 the text entered by the
            // user, and any other value the standard phrase.
            const int kind = r.list_name ? Db_getval(rf52_sensor_name_type, g, c) : 0;
            if (kind == 1)
                Put(name, "%s", Alarm_list_text(LIST_SENSOR_NAMES, Db_getval(r.list_name, g, c)));
            else if (kind == 2)
                Db_gets_in_lang(name, alm_lang, r.user_name, g, c);
            else
                Put(name, "%s", Alarm_phrase(r.phrase));
            Put(out, "%s %s", name, Alarm_phrase(PH_FAIL));
            break;
        }
    }
    // The cut goes through a second buffer because Put must not read from the buffer it writes.
    char cut[ALARM_TEXT_SIZE];
    Copy_text(cut, out, ALARM_TYPE_NAME_WIDTH);
    return Put(out, "%s", cut);
}

char* Alarm_point_name(char* out, int bpindex, int point_type, int language)
{
    Lang_guard lang(language);
    out[0] = 0;
    if (point_type == 5) return Put(out, " ");
    if (point_type < 0 || point_type > 16)
        return Put(out, "%s bpidx:%d", Alarm_phrase(PH_ERROR), bpindex);
    // Types 0 and 1 read the digital names, 2 and 3 the analog names, and 4 and 6 to 16 the names
    // in octl_name. Type 5 has already returned a single blank.
    const uint16_t pnum = point_type <= 1 ? digi_name : point_type <= 3 ? anlg_name : octl_name;
    char name[ALARM_TEXT_SIZE] = "";
    // An alarm of no board point (a suction group's, a system's) has no point to name.
    if (bpindex < 1 || bpindex > 255) return Put(out, "%s", name);
    // A failed read clears the name, so nothing the read may have left in the buffer is shown.
    if (Db_gets_in_lang(name, language, pnum, BPINDEX, bpindex) != AOK) name[0] = 0;
    return Put(out, "%s", name);
}

char* Alarm_board_kind_text(char* out, int kind, int node)
{
    static constexpr uint16_t phrases[16] = {2118, 2541, 2734, 3133, 421, 2552, 3092, 1612,
                                             3125, 361,  1023, 817,  481, 767,  1612, 418};
    constexpr uint16_t PH_SI16_BOARD = 2736;
    // The legacy setting matters only for kind 2. Channel types 2 and 4 name the sixteen-point
    // sensor board, type 3 falls through as kind 0 and takes the first phrase of the table, and
    // others keep the phrase of kind 2.
    if (kind == 2 && Db_getval(uwjo_legacy_iotype) != 0) {
        const int channels = int(Db_getval(uwjo_cfg16_chan_typ, node));
        if (channels == 2 || channels == 4) return Put(out, "%s", Alarm_phrase(PH_SI16_BOARD));
        if (channels == 3) kind = 0;
    }
    if (kind >= 0 && kind <= 15) return Put(out, "%s", Alarm_phrase(phrases[kind]));
    // Passing alm_lang keeps the language the caller has set, as the guard inside Alarm_point_name
    // then sets the same value again.
    if (kind == 16) return Alarm_point_name(out, node, 16, alm_lang);
    return Put(out, "**");
}

char* Alarm_value_text(char* out, int point_type, int bpindex)
{
    // Index 0 means no point, so no address is looked up. The placeholder depends on the class of
    // the point type.
    if (bpindex == 0)
        return Put(out, "%s", Bp_type_class(uint8_t(point_type)) == 2 ? "  *" : "**-*.*");
    bp_addr a{};
    Bp_from_bpidx(&a, uint8_t(point_type), uint8_t(bpindex));
    return Put(out, "%s", Bp_addr_text(&a));
}

const char* Alarm_point_type_label(int point_type)
{
    return Get_list_phrase(LIST_POINT_LABELS, point_type) != 0 ? Alarm_list_text(LIST_POINT_LABELS, point_type) : "";
}

// ---- Conditions, units and people ------------------------------------------------------------

char* Alarm_setpoint_text(char* out, int cfg, int type, int bpindex, int language)
{
    // The text is built as a condition, a unit and a delay. Types with a fixed text leave first,
    // then those without a configuration entry, and only then is cfg checked and read.
    Lang_guard lang(language);
    out[0] = 0;
    if (!Alarm_type_valid(type)) return Put(out, "%s", Alarm_phrase(PH_ERROR));
    if (type == 191) return Put(out, "%s", Alarm_phrase(PH_BREAKER));
    if (type == 203) return Put(out, "%s", Alarm_phrase(PH_DIMMER));
    // Status types have no configuration entry: their condition is the type's own.
    const alarm_type_rec& t = alarm_types[type];
    if (t.status_pnum != 0 || ((t.alarm_class == 4 || t.alarm_class == 15) && t.test_kind == 12))
        return Put(out, "%s", Alarm_phrase(t.test_kind == 9 ? PH_IF_ON : PH_IF_ERROR));
    // This test must stay below the status types, which may arrive with a cfg outside the table
    // and still have a valid text.
    if (!Acfg_index_valid(cfg)) return Put(out, "%s", Alarm_phrase(PH_ERROR));

    const char* unit = "";
    uint8_t format = FMT_FLOAT2;
    if (t.test_kind == 0 || t.test_kind == 1) {
        // The unit is settled in steps and the last one that applies wins: the sensor's unit, then
        // temperature for classes 20 to 22, then the unit the type names, then the electric unit.
        unit = Point_unit_text(bpindex, &format);
        if (t.alarm_class >= 20 && t.alarm_class <= 22) unit = Temp_unit_text();
        if (const char* u = Type_unit_text(type)) unit = u;
        if (const char* u = Electric_unit_text(type, true)) unit = u;
        // FMT_ELECTRIC is not FLOAT2, so Type_format leaves it alone when the set point is
        // converted below.
        if (Alarm_unit_electric(t.shown_unit)) format = FMT_ELECTRIC;
    } else if (t.point_type == 4) {
        unit = Temp_unit_text();
    }

    char cond[ALARM_TEXT_SIZE];
    const int16_t stored = Alarm_tenths_get(acfg_setpoint, cfg + 1);
    switch (t.test_kind) {
    case 0: case 2: case 4:
        // For these types the stored number is the value itself and not tenths: a stored 250 shows
        // as 250, where the other branch would take it as 25.0 before conversion.
        if (Whole_ppm_type(type, bpindex))
            Put(cond, "%s %d", Alarm_phrase(PH_ABOVE), int(stored));
        else
            Put(cond, "%s %.1f", Alarm_phrase(PH_ABOVE), double(Tenths_to_display(stored, format, type)));
        break;
    case 1: case 3: case 5:
        Put(cond, "%s %.1f", Alarm_phrase(PH_BELOW), double(Tenths_to_display(stored, format, type)));
        break;
    case 6: case 9:
        Put(cond, "%s", Alarm_phrase(t.fixed_setting == 1 ? PH_IF_TRIPPED : PH_IF_ON));
        break;
    case 7: case 10: Put(cond, "%s", Alarm_phrase(PH_IF_OFF)); break;
    case 8: case 11:
        // The limit of the cycle tests is a count kept in acfg_cycles, so the stored set point is
        // not used here.
        Put(cond, "%s %d %s", Alarm_phrase(PH_ABOVE), int(Cfg(acfg_cycles, cfg)), Alarm_phrase(PH_CYCLES));
        break;
    default: Put(cond, "%s", Alarm_phrase(PH_IF_TRIPPED)); break;
    }
    // The unit is added straight after the condition; any blank between them has to come from the
    // unit text itself.
    Append(cond, "%s", unit);
    char delay[ALARM_TEXT_SIZE];
    Delay_text(delay, cfg, type, bpindex);
    // The blank is written even when the delay is empty, so a condition without a delay ends in a
    // blank.
    return Put(out, "%s %s", cond, delay);
}

char* Alarm_ack_text(char* out, int slot, int form, int language)
{
    Lang_guard lang(language);
    // A slot outside the ring is not read and shows as level 0, account 0.
    const int32_t ack = slot >= 0 && slot < RINGS ? Ring(alog_acknowledge, slot) : 0;
    // Level and account share one word, the level in the second byte and the account in the
    // lowest. A value of 773 (0x0305) gives level 3 and account 5, shown as "3-5" by the plain
    // form and with the account as "05" by the other two.
    const int level = (ack >> 8) & 0xFF;
    const int account = ack & 0xFF;
    if (form == 0)
        return Put(out, "%s %d %s %02d", Alarm_phrase(PH_LEVEL), level, Alarm_phrase(PH_ACCOUNT), account);
    if (form == 1)
        return Put(out, "%s %d %s%02d", Alarm_phrase(PH_LVL), level, Alarm_phrase(PH_ACC), account);
    return Put(out, "%d-%d", level, account);
}

char* Alarm_dial_result_text(char* out, int slot, int destination)
{
    if (slot < 0 || slot >= RINGS || destination < 0 || destination > 7)
        return Put(out, "%s", Get_phrase(PH_NOT_SENT));
    const int status = Db_getval(alog_dial_status, slot + 1, destination + 1);
    const auto when = uint32_t(Db_getval(alog_secs_dialed, slot + 1, destination + 1));
    // The time must also be set, because Alarm_date_text and Alarm_time_text take 0 as now and
    // would show the current moment as the time of dialing. Status 1 without a time gives the "not
    // selected" phrase instead.
    if (status == 1 && when != 0) {
        char date[ALARM_TEXT_SIZE], time[ALARM_TEXT_SIZE];
        Alarm_date_text(date, when, Db_getval(syst_mmiunits_date));
        Alarm_time_text(time, when, Db_getval(syst_mmiunits_time));
        return Put(out, "%s %s", date, time);
    }
    return Put(out, "%s", Get_phrase(status == 1 ? PH_NOT_SELECTED : PH_NOT_SENT));
}

char* Alarm_code_unit_text(char* out, int type)
{
    // With blank false a power factor gives an empty text, the same result as a type that has no
    // electric unit.
    const char* unit = Electric_unit_text(type, false);
    return Put(out, "%s", unit ? unit : "");
}

char* Alarm_cfg_unit_text(char* out, int item)
{
    out[0] = 0;
    if (item < 0 || item >= ALARM_LIST_ROWS) return out;
    const int type = Db_getval(list_lkup, item + 1);
    // This comes before the type's own unit, which for a humidity type would be the percent sign
    // although the set point is a temperature while the unit controls by dew point.
    if (Humidity_as_temp(type, Db_getval(list_arg1, item + 1))) return Put(out, "%s", Temp_unit_text());
    const char* unit = Type_unit_text(type);
    return Put(out, "%s", unit ? unit : "");
}

void Alarm_list_defaults(int type, int item)
{
    // An item outside the list or an unknown type returns before anything is written, so the row
    // keeps its values.
    if (item < 0 || item >= ALARM_LIST_ROWS || !Alarm_type_valid(type)) return;
    const int row = item + 1;
    const alarm_new_entry& n = alarm_types[type].new_entry;
    int32_t setpoint = n.setpoint;
    // Defaults that are temperatures are converted to display units before they are stored. A
    // humidity default is converted only when the air handler in the row's first argument uses
    // method 1, so list_arg1 must be filled in before this call.
    if (n.form == ALARM_NEW_TEMP ||
        (n.form == ALARM_NEW_HUMIDITY && Db_getval(hvdh_cntl_mthd, Db_getval(list_arg1, row)) == 1))
        setpoint = Fmt_int_to_display(setpoint, n.form == ALARM_NEW_HUMIDITY ? FMT_TEMP : Type_format(type, FMT_FLOAT2));
    // Only the delay and the set point are written; the type and the arguments of the row stay as
    // the caller left them.
    Db_putval(n.delay_unit, list_time_unit, row);
    Db_putval(n.delay, list_time_count, row);
    Alarm_tenths_put(list_setpoint, row, int16_t(setpoint));
}
