// The alarm-configuration members of the put-function family: an edited line of an alarm
// configuration list stored and applied at once, the level of a miscellaneous alarm, the
// configuration lists of a board's alarms, the shown kind of the alarm log, clearing the logs,
// a test alarm, and acknowledging every alarm of the shown kind.
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarm_config_list.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_types.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "network/link_task.h"
#include "text/phrases.h"

namespace {

constexpr int RING_SLOTS = 100;
constexpr int32_t CLEARED_VIEW = 255;  // list_dim1: the log screens show cleared alarms
constexpr int MESSAGE_SECONDS = 3;
constexpr uint8_t KEY_ESCAPE = 2;     // posted to leave a screen the user may not use
constexpr int32_t BOARD_NODE_TYPE = 9;
constexpr int SIMPLE_COMMAND_SIZE = 16;

// The kind of evaporator line whose alarms the 52x case controller's screen configures; the
// kinds below it (the controller's own circuit sensors and sub-coolers) have their own screen.
constexpr int32_t EVAP_TYPE_QR52X = 2;

// Alarm types whose set point is entered as an integer of tenths.
bool Setpoint_in_tenths(int type, int format)
{
    return type == 126 || type == 179 || type == 180 || type == 182 || (type == 73 && format == 6);
}

int Config_line() { return global_v_fld->o + int(Get_page_index()) * flds_per_page; }

// Clears the message line after a stored entry, or says that it failed.
void Report_apply(int ok)
{
    if (ok)
        Show_msg_line("");
    else
        Show_phrase_msg(MPH_Operation_Failed);
}

int32_t pending_clear_mode = 0;
char box_text[MSGBOX_TEXT_MAX + 1];

// The question of a log that has no confirmation text of its own: its one-line question with
// the key lines of the alarm-log question.
const char* Clear_question(uint16_t question)
{
    const char* keys = std::strstr(Get_phrase(MPH_Do_you_wish_to_clear_the_alarm), "\n\n");
    std::snprintf(box_text, sizeof box_text, "%s%s", Get_phrase(question), keys ? keys : "");
    return box_text;
}

// The confirmation of acknowledging every cleared alarm: the key lines of the active-alarm
// confirmation, then its own closing line.
const char* Acknowledge_cleared_question()
{
    const char* active = Get_phrase(MPH_Press_1_to_continue_Press_2_to);
    int keep = 0;
    for (int breaks = 0; active[keep] && breaks < 4; ++keep)
        if (active[keep] == '\n') ++breaks;
    std::snprintf(box_text, sizeof box_text, "%.*s    %s", keep, active, Get_phrase(FPH_Acknowledge_all_cleared_q));
    return box_text;
}

uint8_t Clear_alarms_key(uint8_t key)
{
    static const uint16_t progress[] = {0, MPH_Clearing_Alarm_Logs, MPH_Clearing_Network_Log, 0,
                                        MPH_Clearing_All_QR7_MV430_Logs, MPH_Deleting_Alarm_Config};
    if (key == '1') {
        Show_phrase_msg(progress[pending_clear_mode]);
        Request_clear_alarm_log(pending_clear_mode);
    } else if (key == '2') {
        audit_mode = 0;
    } else {
        return 0;
    }
    Set_msg_timeout(MESSAGE_SECONDS);
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

bool Shows_cleared() { return Db_getval(list_dim1) == CLEARED_VIEW; }

uint8_t Acknowledge_all_key(uint8_t key)
{
    if (key == '1') {
        const int32_t status = Shows_cleared() ? 0 : 1;
        for (int i = 0; i < RING_SLOTS; ++i) {
            if (Db_getval(alog_status, i + 1) != status || Db_getval(alog_acknowledge, i + 1) != 0) continue;
            Db_putval(i, alog_alarm_detail);
            Set_alarm_acknowledge();
        }
    } else if (key == '2') {
        Show_phrase_msg(MPH_Operation_Cancelled);
    } else {
        return 0;
    }
    Set_msg_timeout(MESSAGE_SECONDS);
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

}  // namespace

void Set_cleared_alarms() { Gl_putval(CLEARED_VIEW, list_dim1); }

void Set_alarm_bitz_cnfg_screen()
{
    const int k = List_item_of(global_v_fld->o);
    Gl_putval(BOARD_NODE_TYPE, list_nodetype, 1);
    Gl_putval(1, list_count);
    Gl_putval(Db_getval(list_mmi_bp, k + 1), list_bpindex, 1);
}

void Set_alarm_evap_cnfg_screen()
{
    const int k = List_item_of(global_v_fld->o);
    const int32_t type = Db_getval(list_type, k);
    if (type < EVAP_TYPE_QR52X) {
        global_v_fld->link = SCN_ALARM_CFG_38EVAP;
        Gl_putval(2, list_nodetype, 1);
        Gl_putval(9, list_class);
    } else if (type == EVAP_TYPE_QR52X) {
        global_v_fld->link = SCN_ALARM_CFG_QR52X;
        Gl_putval(4, list_nodetype, 1);
        Gl_putval(0, list_class);
    } else {
        // No configuration screen serves this kind: the list stays whole and the user stays on it,
        // rather than seeing it cut to one line whose entries no longer match its rows.
        return;
    }
    // The chosen line becomes the one line of the evaporator's configuration screen.
    const int32_t point = Db_getval(list_bpindex, k);
    Gl_putval(1, list_count);
    Gl_putval(type, list_type, 1);
    Gl_putval(point, list_bpindex, 1);
}

void Send_test_alarm()
{
    char command[SIMPLE_COMMAND_SIZE] = "SENDTESTALARM";
    Gl_puts(command, dbsy_simple_global_command);
    Audit_action(FPH_Alarm_Service, nullptr, Get_phrase(FPH_Send_Test_Alarm));
    audit_mode = 0;
}

void Clear_alarms()
{
    const int mode = global_v_fld->o;
    const char* text = nullptr;
    switch (mode) {
    case 1: text = Get_phrase(MPH_Do_you_wish_to_clear_the_alarm); break;
    case 2: text = Clear_question(FPH_Clear_network_alarm_log_q); break;
    case 4: text = Clear_question(FPH_Clear_all_unit_alarm_logs_q); break;
    case 5: text = Get_phrase(MPH_WARNING_This_option_will_delet); break;
    default: return;
    }
    pending_clear_mode = mode;
    Message_box(-1, Clear_alarms_key, text, nullptr);
}

void Set_all_alarm_acknowledge()
{
    if (Db_getval(syst_auth_level, int(this_uconn)) != 0) {
        Show_phrase_msg(MPH_Access_Denied_Improper_auth);
        Post_to_mmi(KEY_ESCAPE);
        return;
    }
    const char* text = Shows_cleared() ? Acknowledge_cleared_question() : Get_phrase(MPH_Press_1_to_continue_Press_2_to);
    Message_box(-1, Acknowledge_all_key, text, Get_phrase(FPH_Confirm_Operation));
}

// Stores the line's list value into element k and applies the entry.
void Alarm_configure()
{
    const screen_field& f = *global_v_fld;
    const int k = Config_line();
    if (k < 1 || k > int(Db_getval(list_count))) return;
    const int type = int(Db_getval(list_lkup, k));
    uint8_t format = 0;
    Db_counted_call(2, [&] { return Db_units_get(&format, anlg_current_value, BPINDEX, int(Db_getval(list_bpindex, k))); });
    switch (f.pnum) {
    case list_setpoint: {
        float v = Setpoint_in_tenths(type, format) ? float(line_value.value) / 10.0f : Line_value_float();
        if ((line_value.kind & 0xFF00) == LINE_KIND_INT && !Setpoint_in_tenths(type, format)) v = float(line_value.value);
        Gl_putf(&v, list_setpoint, k);
        break;
    }
    case list_enable:
    case list_time_unit:
    case list_time_count:
    case list_sched_on:
    case list_sched_off:
    case list_sched_days:
    case list_cycles:
        Gl_putval(line_value.value, f.pnum, k);
        break;
    default:
        break;
    }
    Report_apply(Apply_alarm_cfg_entry(k - 1, int(Db_getval(list_bpindex, k)), 0));
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_alarm_misc_level()
{
    const int o = global_v_fld->o;
    int32_t a = line_value.value;
    switch (Db_getval(list_nodetype, 1)) {
    case 0: a += 9; break;
    case 1: a += 6; break;
    case 2: break;
    case 3: a += 2; break;
    case 4: a += 4; break;
    default: return;
    }
    Gl_putval(a + 73, list_lkup, o);
    Gl_putval(a, list_level, o);
    Alarm_configure();
}
