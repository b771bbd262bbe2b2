// The put functions of the alarm screens: acknowledging a line of the network alarm log at the
// unit that raised it, clearing the alarm of the detail screen, starting the printing of the
// alarms, clearing the communication logs, and a few alarm-routing settings.
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/image.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/put/put_family.h"
#include "Mmi/put/puts_audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/get/gets_alarm_cfg_ext.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screen_numbers.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int RING_SLOTS = 100;
constexpr int COMM_LOG_SLOTS = 2;
constexpr int MIN_COMM_TIMEOUT = 60;
constexpr int32_t MIRRORED_TIMEOUT_ITEM = 8;
constexpr int32_t MIRROR_TIMEOUT_ITEM = 15;
constexpr int32_t ETHER_ALARM_PORT = 3001;
constexpr int32_t MAIL_PORT = 25;
constexpr int MESSAGE_SECONDS = 3;
constexpr int REFUSAL_SECONDS = 10;
constexpr int KEY_CURSOR_DOWN = 3;

// Bytes of a network log entry (1-based element of its second dimension = byte + 1).
constexpr int NET_UNIT = 0;
constexpr int NET_TYPE_LOW = 1;
constexpr int NET_TYPE_HIGH = 2;
constexpr int NET_STATE = 3;
constexpr int NET_INDEX_1 = 4;
constexpr int NET_PRINTED = 124;
constexpr uint8_t STATE_ACTIVE = 1;
constexpr uint8_t STATE_ACKNOWLEDGED = 2;

// The network log lists of the alarm screens, told by their screen numbers.
constexpr int ACTIVE_LIST_SCREEN = 402;
constexpr int ACKNOWLEDGED_LIST_SCREEN = 403;
constexpr int CLEARED_LIST_SCREEN = 404;

int Net_byte(int entry, int byte) { return int(Db_getval(alog_network_data, entry + 1, byte + 1)); }

int Newest_network_entry() { return (int(Db_getval(alog_network_index)) + RING_SLOTS - 1) % RING_SLOTS; }

int Network_count()
{
    const int n = int(Db_getval(alog_network_count));
    return n < 0 ? 0 : n > RING_SLOTS ? RING_SLOTS : n;
}

bool Listed_on(int screen_number, uint8_t state)
{
    switch (screen_number) {
    case ACTIVE_LIST_SCREEN: return (state & STATE_ACTIVE) && !(state & STATE_ACKNOWLEDGED);
    case ACKNOWLEDGED_LIST_SCREEN: return (state & STATE_ACKNOWLEDGED) != 0;
    case CLEARED_LIST_SCREEN: return state == 0;
    default: return false;
    }
}

// Which entries the shown log page lists: our three network log pages by their screen ids,
// else the page's own number.
int Listing_of_shown_screen()
{
    switch (current_screen_id) {
    case SCN_NETWORK_ALARM_LOG_2: return ACTIVE_LIST_SCREEN;
    case SCN_NETWORK_ALARM_LOG_3: return ACKNOWLEDGED_LIST_SCREEN;
    case SCN_NETWORK_ALARM_LOG_4: return CLEARED_LIST_SCREEN;
    default: break;
    }
    const int id = int(current_screen_id) - SCN_FIRST;
    return id >= 0 && id < SCREEN_NUMBER_COUNT ? int(screen_number_keys[id] % 10000) : 0;
}

// The network log entry of the n-th line (1-based) of the shown list; -1 when none.
int Network_entry_of_line(int n)
{
    const int screen_number = Listing_of_shown_screen();
    int seen = 0;
    int entry = Newest_network_entry();
    for (int i = 0; i < Network_count(); ++i) {
        if (Listed_on(screen_number, uint8_t(Net_byte(entry, NET_STATE))) && ++seen == n) return entry;
        entry = (entry + RING_SLOTS - 1) % RING_SLOTS;
    }
    return -1;
}

// The printing box stays until Esc closes it.
uint8_t Close_on_escape(uint8_t key)
{
    if (key != KEY_ESC) return key;
    erase_messagebox = 1;
    Raise_refresh_mode(REFRESH_CLEAR);
    return 0;
}

void Start_printing(int32_t mode, int cursor_steps)
{
    Gl_putval(mode, comm_start_printing);
    printing_alarms = 1;
    for (int i = 0; i < cursor_steps; ++i) Move_cursor(KEY_CURSOR_DOWN);
    Message_box(-1, Close_on_escape, Get_phrase(FPH_Printing_Alarms), nullptr);
}

}  // namespace

void Clear_comm_logs()
{
    Gl_putval(0, almi_count);
    Gl_putval(1, almi_cursor);
    Gl_putval(0, almi_stat, ALL);
    Gl_putval(0, almi_secs, ALL);
    for (int log = 1; log <= COMM_LOG_SLOTS; ++log) {
        Gl_putval(0, comi_count, log);
        Gl_putval(1, comi_cursor, log);
        Gl_putval(0, comi_stat, log, ALL);
        Gl_putval(0, comi_secs, log, ALL);
    }
    Gl_putval(0, comm_modem_cur);
    Put_text_every_element(" ", comm_modem_msg);
}

void Alarm_acknowledge()
{
    const int n = int(Get_page_index()) * flds_per_page + global_v_fld->o;
    Db_putval(0, alog_alarm_warning);
    const int entry = Network_entry_of_line(n);
    if (entry < 0) return;
    const uint8_t state = uint8_t(Net_byte(entry, NET_STATE));
    if (state & STATE_ACKNOWLEDGED) return;
    Raise_refresh_mode(REFRESH_CLEAR);
    const uint8_t acknowledged = uint8_t((state & STATE_ACTIVE) | STATE_ACKNOWLEDGED);
    R38_puta(&acknowledged, alog_network_data, entry + 1, NET_STATE + 1);
    const int type = Net_byte(entry, NET_TYPE_LOW) | (Net_byte(entry, NET_TYPE_HIGH) << 8);
    Send_remote_ack(uint8_t(Net_byte(entry, NET_UNIT)), type, uint8_t(Net_byte(entry, NET_INDEX_1)),
                    uint8_t(Net_byte(entry, NET_INDEX_1 + 1)), uint8_t(Net_byte(entry, NET_INDEX_1 + 2)),
                    uint16_t(Db_getval(syst_auth_acct_level, int(this_uconn))));
}

namespace {

// The print lines print the network alarm log; an empty one is said, not passed over.
bool Say_if_network_log_empty()
{
    if (Network_count() != 0) return false;
    Show_phrase_msg(FPH_No_alarms_in_network_log);
    Set_msg_timeout(MESSAGE_SECONDS);
    return true;
}

}  // namespace

void Print_all_alarms()
{
    if (Say_if_network_log_empty()) return;
    Start_printing(1, 1);
}

void Print_new_alarms()
{
    if (Say_if_network_log_empty()) return;
    int entry = Newest_network_entry();
    for (int i = 0; i < Network_count(); ++i) {
        if (Net_byte(entry, NET_PRINTED) == 0) {
            Start_printing(2, 2);
            return;
        }
        entry = (entry + RING_SLOTS - 1) % RING_SLOTS;
    }
    Show_phrase_msg(FPH_No_new_alarms_to_print);
    Set_msg_timeout(MESSAGE_SECONDS);
}

void Set_comm_timeout()
{
    const screen_field& f = *global_v_fld;
    int32_t v = line_value.value;
    // A time-out below the minimum is stored as the minimum, and the message line says so.
    const bool raised = v < MIN_COMM_TIMEOUT;
    if (raised) v = MIN_COMM_TIMEOUT;
    if (Gl_putval(v, f.pnum, int(f.o)) != AOK) return;
    if (f.o == MIRRORED_TIMEOUT_ITEM) Gl_putval(v, f.pnum, int(MIRROR_TIMEOUT_ITEM));
    if (raised) {
        char text[MSG_FORMAT_BUFFER];
        std::snprintf(text, sizeof text, "%s %d", Get_phrase(FPH_Raised_to_minimum), MIN_COMM_TIMEOUT);
        Show_msg_line(text);
        Set_msg_timeout(REFUSAL_SECONDS);
    }
}

void Save_alarm_ether_type()
{
    Gl_putval(line_value.value != 0 ? ETHER_ALARM_PORT : MAIL_PORT, comm_net_port, DIMLIST, &cur_dim);
    Save_and_force();
}

void Clear_alarm()
{
    // Clearing takes an alarm out of the active list for every user: like acknowledging it, it
    // needs a logged-in user.
    if (Refuse_if_not_logged_in()) return;
    const int i = int(Db_getval(alog_alarm_detail)) % RING_SLOTS;
    // A slot the log does not hold is no alarm: nothing is written, audited or sent.
    if (!Alarm_slot_in_use(i)) return;
    const int point = int(Db_getval(alog_arg1, i + 1));
    Gl_putval(int32_t(Secs_since_1970()), alog_secs_cleared, i + 1);
    Gl_putval(0, alog_status, i + 1);
    Alarm_ack_hook(i, point);
    Send_alarm_entry(i, point);
    Release_alarm_relay(int(Db_getval(alog_class, i + 1)));
    const int type = int(Db_getval(alog_lookup, i + 1));
    if (Is_status_alarm_type(type))
        Alarm_status_put(type, uint8_t(point), uint8_t(Db_getval(alog_arg2, i + 1)),
                         uint8_t(Db_getval(alog_arg3, i + 1)), 2);
    char text[ALARM_TEXT_SIZE];
    Format_alarm_log_entry(text, 0, 1, i);
    Audit_action(FPH_Alarm_cleared, nullptr, text);
    audit_mode = 0;
    // The Clear line applies only to an alarm not yet cleared: redraw so that it goes.
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_all_language()
{
    Gl_putval(int32_t(db_image[IMG_LANG_ID]), comm_alarm_language, ALL);
    Raise_refresh_mode(REFRESH_CLEAR);
}

// The alarm action of an I/O communication failure of the line's point, kept where the shown
// list keeps it (see Comm_action_element).
void Put_alarm_io_comm_action()
{
    const int k = List_item_of(global_v_fld->o);
    if (k < 1 || k > int(bdpt_list_len)) return;
    const comm_action_element x = Comm_action_element(bdpt_list[k - 1]);
    if (!x.valid()) return;
    if (x.pnum == alms_cal_comm_error)
        Gl_putval(line_value.value, x.pnum, x.i1);
    else
        Gl_putval(line_value.value, x.pnum, x.i1, x.i2);
}

// Supervisors go on to the e-mail recipients; anyone else is refused. A screen the screen table
// holds none of keeps the supervisor where he is.
void Goto_alarm_email_recips()
{
    if (!Supervisor()) return Deny_access();
    global_v_fld->link = SCN_08_0600;
}

// Silencing stops the alarm dial-out for everyone: like acknowledging, it needs a logged-in
// user; anyone else gets the login dialog and the reason.
void Silence_internal_OAB()
{
    if (Deny_if_not_logged_in()) return;
    Reset_alarm_dialout();
    Audit_action(FPH_Silence_Alarm, nullptr, nullptr);
    audit_mode = 0;
    Leave_screen();
    Set_deferred_msg(Get_phrase(FPH_Alarm_dialout_silenced));
}
