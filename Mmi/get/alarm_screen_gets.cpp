// The get functions of the alarm screens: the lines of the alarm log and the acknowledgement of
// the entry chosen for the detail screen.
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/screens.h"
#include "text/phrases.h"

namespace {

void Text_value(const char* text)
{
    Reset_line_value();
    Set_line_value_text(text);
}

}  // namespace

// Line b of the log entry the line shows: on the detail screens the entry chosen for them
// (alog_alarm_detail, which the list's Enter already set to the entry of the row, so the
// details of the log and of the active alarms read it as it stands), on a networked device's
// log the ring slot its list row r holds (list_pnum), elsewhere the r-th entry of the shown
// selection; blank past the last.
void Get_alarm_log_str()
{
    char text[ALARM_TEXT_SIZE] = "";
    if (!global_v_fld) return Text_value(text);
    const int field = global_v_fld->b;
    if (current_screen_id == SCN_ALARM_LOG_DETAIL || current_screen_id == SCN_ALARM_LOG_DETAILS ||
        current_screen_id == SCN_ACTIVE_ALARM_DETAILS || current_screen_id == SCN_DEVICE_ALARM_DETAIL) {
        const int slot = int(Db_getval(alog_alarm_detail)) % 100;
        if (Alarm_slot_in_use(slot)) Format_alarm_log_entry(text, 0, field, slot);
    } else if (current_screen_id == SCN_ALARM_LOG_QR7) {
        const int r = List_item_of(global_v_fld->o);
        if (r >= 1 && r <= int(Db_getval(list_count)))
            Format_alarm_log_entry(text, r, field, int(Db_getval(list_pnum, r) & 0xFF));
    } else {
        const int r = List_item_of(global_v_fld->o);
        if (r >= 1 && r <= Alarm_log_count()) Format_alarm_log_entry(text, r, field, -1);
    }
    Text_value(text);
}

// Who acknowledged the entry of the detail screen.
void Get_alarm_acknowledge()
{
    char text[ALARM_TEXT_SIZE] = "";
    const int slot = int(Db_getval(alog_alarm_detail)) % 100;
    if (Alarm_slot_in_use(slot) && Db_getval(alog_acknowledge, slot + 1) != 0) Alarm_ack_text(text, slot, 0, sram_language);
    Text_value(text);
}
