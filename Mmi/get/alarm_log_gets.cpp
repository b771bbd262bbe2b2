// The get functions of the alarm logs kept beside this controller's own: the log of alarms
// received from other units (one 125-byte entry a row, three lines an entry) and the
// transmission log of the notification and dial-out steps (a ring of result codes with times).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "text/phrases.h"

namespace {

// The network log: 100 entries of 125 bytes, newest before alog_network_index.
constexpr int NET_SLOTS = 100;
constexpr int NET_ENTRY_SIZE = 125;
constexpr int NET_STATE = 3;       // bit 0 tripped, bit 1 acknowledged
constexpr int NET_TIME = 8;        // seconds since 1970, little-endian
constexpr int NET_POINT = 12, NET_POINT_LEN = 41;
constexpr int NET_UNIT = 53, NET_UNIT_LEN = 25;
constexpr int NET_VALUE = 78, NET_VALUE_LEN = 41;
constexpr int DATE_CODE = 81, TIME_CODE = 7;
constexpr int LINE_WIDTH = 40;

// The three log pages by the state they list: their number field and their id here.
enum class net_page { active, acknowledged, cleared, none };

net_page Shown_net_page()
{
    const uint16_t n = screen_copy.number;
    if (n == 402 || current_screen_id == SCN_04_0402) return net_page::active;
    if (n == 403 || current_screen_id == SCN_04_0403) return net_page::acknowledged;
    if (n == 404 || current_screen_id == SCN_04_0404) return net_page::cleared;
    return net_page::none;
}

bool Belongs(uint8_t state, net_page page)
{
    switch (page) {
    case net_page::active: return (state & 1) && !(state & 2);
    case net_page::acknowledged: return (state & 2) != 0;
    case net_page::cleared: return state == 0;
    default: return false;
    }
}

bool Read_entry(int slot, uint8_t* entry)
{
    return Db_geta(entry, alog_network_data, slot + 1, ALL) == AOK;
}

// Copies len bytes of the entry from offset, cut at its first NUL and at the line's width.
void Entry_text(char* out, const uint8_t* entry, int offset, int len)
{
    const int n = std::min(len, LINE_WIDTH);
    int i = 0;
    for (; i < n && entry[offset + i] != 0; ++i) out[i] = char(entry[offset + i]);
    out[i] = 0;
}

void Text_value(const char* text) { Set_line_value_text(text); }

// The texts of the transmission log's result codes by code; codes outside it show code 0.
constexpr uint16_t RESULT_TEXTS[] = {FPH_Error, FPH_Attempt_to_connect};
constexpr int EMAIL_SENT = 18;

const char* Result_text(int code)
{
    if (code == EMAIL_SENT) return Get_phrase(FPH_E_Mail_sent);
    if (code >= 0 && code < int(std::size(RESULT_TEXTS))) return Get_phrase(RESULT_TEXTS[code]);
    if (code > EMAIL_SENT || code < 0) return Get_phrase(RESULT_TEXTS[0]);
    return nullptr;  // a known code without a text of its own: its number
}

}  // namespace

// Line b of the r-th entry (newest first) of the page's state; an entry's lines are its point,
// its date, time and unit, and its value with the acknowledgement mark and the trip word.
void Get_network_alarm_log()
{
    const int r = List_item_of(global_v_fld->o);
    const net_page page = Shown_net_page();
    const int count = std::clamp(int(Db_getval(alog_network_count)), 0, NET_SLOTS);
    int pos = std::clamp(int(Db_getval(alog_network_index)), 0, NET_SLOTS - 1);
    uint8_t entry[NET_ENTRY_SIZE] = {};
    int found = 0;
    bool have = false;
    for (int i = 0; i < count && r >= 1 && page != net_page::none; ++i) {
        pos = pos == 0 ? NET_SLOTS - 1 : pos - 1;
        if (!Read_entry(pos, entry)) break;
        if (Belongs(entry[NET_STATE], page) && ++found == r) {
            have = true;
            break;
        }
    }
    // Fewer entries than rows: the line stays blank (the row's condition hides it).
    if (!have) return Text_value("");
    char text[2 * LINE_VALUE_TEXT_SIZE] = "";
    const uint8_t state = entry[NET_STATE];
    switch (global_v_fld->b) {
    case 1: Entry_text(text, entry, NET_POINT, NET_POINT_LEN); break;
    case 2: {
        std::memset(text, ' ', LINE_WIDTH);
        text[LINE_WIDTH] = 0;
        const uint32_t secs = uint32_t(entry[NET_TIME]) | uint32_t(entry[NET_TIME + 1]) << 8 |
                              uint32_t(entry[NET_TIME + 2]) << 16 | uint32_t(entry[NET_TIME + 3]) << 24;
        date_rec d{};
        if (Secs_to_date_time(&d, secs) == 0) {
            char date[DATE_TEXT_SIZE] = "", time[DATE_TEXT_SIZE] = "";
            const int order = int(Db_getval(syst_mmiunits_date)), h24 = int(Db_getval(syst_mmiunits_time));
            Format_date_time(date, &d, DATE_CODE, order, h24);
            Format_date_time(time, &d, TIME_CODE, order, h24);
            std::memcpy(text, date, std::min<size_t>(std::strlen(date), 8));
            std::memcpy(text + 9, time, std::min<size_t>(std::strlen(time), 7));
        }
        char unit[NET_UNIT_LEN + 1];
        Entry_text(unit, entry, NET_UNIT, NET_UNIT_LEN);
        std::memcpy(text + 16, unit, std::min<size_t>(std::strlen(unit), LINE_WIDTH - 16));
        break;
    }
    case 3: {
        char value[NET_VALUE_LEN + 1];
        Entry_text(value, entry, NET_VALUE, NET_VALUE_LEN);
        std::snprintf(text, sizeof text, "%s%s%s%s", value, (state & 2) ? "*" : " ", (state & 1) ? "" : " ",
                      Get_phrase((state & 1) ? FPH_Trip : FPH_OK));
        break;
    }
    default: break;
    }
    Text_value(text);
}

// The r-th newest step of the transmission log: its date and time and its result.
void Get_alarm_tx_log_str()
{
    const int r = List_item_of(global_v_fld->o);
    const int count = std::clamp(int(Db_getval(almi_count)), 0, ALMI_RING_SIZE);
    if (r < 1 || r > count) return Text_value("");
    // The cursor is the next element (1-based); a damaged one counts as 1.
    int cursor = int(Db_getval(almi_cursor));
    if (cursor < 1 || cursor > ALMI_RING_SIZE) cursor = 1;
    const int element = (cursor - 1 - r + 2 * ALMI_RING_SIZE) % ALMI_RING_SIZE + 1;
    const auto secs = uint32_t(Db_getval(almi_secs, element));
    const int code = int(Db_getval(almi_stat, element));
    char date[ALARM_TEXT_SIZE], time[ALARM_TEXT_SIZE], number[8];
    Alarm_date_text(date, secs, int(Db_getval(syst_mmiunits_date)));
    Alarm_time_text(time, secs, int(Db_getval(syst_mmiunits_time)));
    const char* result = Result_text(code);
    if (!result) {
        std::snprintf(number, sizeof number, "%d", code);
        result = number;
    }
    char text[3 * ALARM_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s %s  %s", date, time, result);
    Text_value(text);
}
