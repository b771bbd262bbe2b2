// The put functions of the alarm screens: choosing the log entry of a line for the detail
// screen, and acknowledging that entry from the keypad.
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/puts_audit.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/network.h"

namespace {

constexpr int RING_SLOTS = 100;
// The acknowledgement of a user whose level and account are both 0 (the supervisor's first
// account) would read as "not acknowledged"; it is kept with the high bit set instead.
constexpr int32_t ACK_LEVEL_ZERO = 0x8000;

constexpr uint16_t NETWORK_ALARM_CODE = 805;
constexpr int UI_TASK = 201;
constexpr int ACK_FORWARD_PAYLOAD = 9;
constexpr int BUFFER_RETRY_TICKS = 5;

// Whether the logger mode m takes the acknowledgement of an alarm of class alarm_class: 1
// always, 2 to 9 for the classes driving annunciator relay m - 1, 10 for the classes with a
// relay; any other mode sends to unit 0.
bool Logger_takes(int32_t m, int alarm_class)
{
    if (m == 1) return true;
    if (m >= 2 && m <= 9) return Alarm_class_relay(alarm_class) == m - 1;
    if (m == 10) return Alarm_class_relay(alarm_class) != 0;
    return true;
}

// Sends the acknowledgement of ring slot `slot` to the alarm task of the unit that logs alarms.
void Forward_acknowledge(int slot)
{
    const int32_t mode = Db_getval(acfg_logger);
    if (!Logger_takes(mode, int(Db_getval(alog_class, slot + 1)))) return;
    const int unit = mode >= 1 && mode <= 10 ? int(Db_getval(acfg_logger_addr)) : 0;
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, BUFFER_RETRY_TICKS, 0);
    std::memset(msg->bytes, 0, TASK_MSG_SIZE);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, NETWORK_ALARM_CODE);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + UI_TASK));
    Msg_set_dst(msg, uint16_t(unit * 256 + ALARM_TASK_ID));
    Msg_set_flags(msg, 3);
    Msg_set_rc(msg, 2);
    Msg_set_len(msg, ACK_FORWARD_PAYLOAD);
    const uint16_t user = uint16_t(Db_getval(syst_auth_acct_level, int(this_uconn)));
    uint8_t* p = Msg_payload(msg);
    p[0] = uint8_t(this_unit_addr);
    p[1] = uint8_t(Db_getval(alog_lookup, slot + 1));
    p[2] = 0;
    p[3] = uint8_t(Db_getval(alog_status, slot + 1) + 2);
    p[4] = uint8_t(Db_getval(alog_arg1, slot + 1));
    p[5] = uint8_t(Db_getval(alog_arg2, slot + 1));
    p[6] = uint8_t(Db_getval(alog_arg3, slot + 1));
    p[7] = uint8_t(user >> 8);
    p[8] = uint8_t(user & 0xFF);
    Route_message(msg);
}

}  // namespace

// The line's entry r of the shown selection becomes the entry of the detail screen (on a
// networked device's log, the ring slot of its list row); with fewer
// entries, the slot where the walk of the log ended.
void Set_alarm_detail_index()
{
    if (!global_v_fld) return;
    // A networked device's log lists the ring slots of its entries.
    if (current_screen_id == SCN_ALARM_LOG_QR7) {
        const int k = int((page_num - 1) * flds_per_page) + int(global_v_fld->o);
        Db_putval(Db_getval(list_pnum, k) & 0xFF, alog_alarm_detail);
        return;
    }
    const int r = List_item_of(global_v_fld->o);
    int slot = Alarm_log_slot(r);
    if (slot < 0) {
        const int newest = (int(Db_getval(alog_cursor)) + RING_SLOTS - 1) % RING_SLOTS;
        slot = (newest - int(Db_getval(alog_count)) + 2 * RING_SLOTS) % RING_SLOTS;
    }
    Db_putval(slot, alog_alarm_detail);
}

// Acknowledges the entry of the detail screen with the user's level and account. A slot the
// log does not hold is no alarm: nothing is written, audited or sent.
void Set_alarm_acknowledge()
{
    if (Refuse_if_not_logged_in()) return;
    const int slot = int(Db_getval(alog_alarm_detail)) % RING_SLOTS;
    if (!Alarm_slot_in_use(slot)) return;
    int32_t who = Db_getval(syst_auth_acct_level, int(this_uconn));
    if (who == 0) who = ACK_LEVEL_ZERO;
    Gl_putval(who, alog_acknowledge, slot + 1);
    Db_putval(0, alog_alarm_warning);
    char text[ALARM_TEXT_SIZE];
    Format_alarm_log_entry(text, 0, 1, slot);
    Audit_action(FPH_Alarm_Acknowledged, nullptr, text);
    Set_annunciator_relay(0, 18, 0);
    Raise_refresh_mode(REFRESH_CLEAR);
    Forward_acknowledge(slot);
}
