// The put functions of the alarm screens: choosing the log entry of a line for the detail
// screen, and acknowledging that entry from the keypad.
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarm_lists.h"
#include "alarms/alarm_texts.h"
#include "alarms/annunciator.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/shell.h"
#include "network/least/user_connection.h"

namespace {

constexpr int RING_SLOTS = 100;
constexpr int32_t VIEW_ONLY_LEVEL = 7;
// The acknowledgement of a user whose level and account are both 0 (the supervisor's first
// account) would read as "not acknowledged"; it is kept with the high bit set instead.
constexpr int32_t ACK_LEVEL_ZERO = 0x8000;

}  // namespace

// The line's entry r of the shown selection becomes the entry of the detail screen; with fewer
// entries, the slot where the walk of the log ended.
void Set_alarm_detail_index()
{
    if (!global_v_fld) return;
    const int r = List_item_of(global_v_fld->o);
    int slot = Alarm_log_slot(r);
    if (slot < 0) {
        const int newest = (int(Db_getval(alog_cursor)) + RING_SLOTS - 1) % RING_SLOTS;
        slot = (newest - int(Db_getval(alog_count)) + 2 * RING_SLOTS) % RING_SLOTS;
    }
    Db_putval(slot, alog_alarm_detail);
}

// Acknowledges the entry of the detail screen with the user's level and account.
void Set_alarm_acknowledge()
{
    if (Db_getval(syst_auth_level, int(this_uconn)) == VIEW_ONLY_LEVEL) {
        Show_phrase_msg(MPH_Access_Denied_Improper_auth);
        return;
    }
    const int slot = int(Db_getval(alog_alarm_detail)) % RING_SLOTS;
    int32_t who = Db_getval(syst_auth_acct_level, int(this_uconn));
    if (who == 0) who = ACK_LEVEL_ZERO;
    Gl_putval(who, alog_acknowledge, slot + 1);
    Db_putval(0, alog_alarm_warning);
    char text[ALARM_TEXT_SIZE];
    Format_alarm_log_entry(text, 0, 1, slot);
    Audit_action(FPH_Alarm_Acknowledged, nullptr, text);
    Set_annunciator_relay(0, 18, 0);
    Raise_refresh_mode(REFRESH_CLEAR);
}
