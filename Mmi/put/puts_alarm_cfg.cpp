// The alarm-configuration members of the put-function family: an edited line of an alarm
// configuration list stored and applied at once, the level of a miscellaneous alarm, the
// configuration lists of a board's alarms, the shown kind of the alarm log, clearing the logs,
// a test alarm, and acknowledging every alarm of the shown kind.
#include <cstdio>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/put/put_family.h"
#include "Database/board_points.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int RING_SLOTS = 100;
constexpr int32_t CLEARED_VIEW = 255;  // list_dim1: the log screens show cleared alarms
constexpr int MESSAGE_SECONDS = 3;
constexpr uint8_t KEY_AUTH_DIALOG = 2;  // posted to open the login dialog
constexpr int32_t BOARD_NODE_TYPE = 9;
constexpr int SIMPLE_COMMAND_SIZE = 16;

// The kind of evaporator line whose alarms the 52x case controller's screen configures; the
// kinds below it (the controller's own circuit sensors and sub-coolers) have their own screen.
constexpr int32_t EVAP_TYPE_QR52X = 2;

constexpr uint8_t UNIT_CODE_PPM = 6;

// Alarm types whose set point is entered as an integer of tenths: the ppm levels, and the
// analog level alarm on a sensor whose unit (not its data format) is ppm.
bool Setpoint_in_tenths(int type, uint8_t unit)
{
    return type == 126 || type == 179 || type == 180 || type == 182 || (type == 73 && unit == UNIT_CODE_PPM);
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
        // A refused command clears nothing, and the message line says so.
        const bool sent = Request_clear_alarm_log(pending_clear_mode) == AOK;
        Show_phrase_msg(sent ? progress[pending_clear_mode] : uint16_t(MPH_Operation_Failed));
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
            if (!Alarm_slot_in_use(i) || Db_getval(alog_status, i + 1) != status ||
                Db_getval(alog_acknowledge, i + 1) != 0)
                continue;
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
        global_v_fld->link = SCN_ALARM_CFG_QR52X_EVAP;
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
    if (Gl_puts(command, dbsy_simple_global_command) != AOK) return;
    Audit_action(FPH_Alarm_Service, nullptr, Get_phrase(FPH_Send_Test_Alarm));
    audit_mode = 0;
    Show_phrase_msg(FPH_Test_alarm_sent);
    Set_msg_timeout(MESSAGE_SECONDS);
}

namespace {

// Anyone but a supervisor is refused: the message line says why and the login dialog opens, the
// reason shown again once the dialog stands. True when refused.
bool Refused_unless_supervisor()
{
    if (Db_getval(syst_auth_level, int(this_uconn)) == 0) return false;
    Show_phrase_msg(MPH_Access_Denied_Improper_auth);
    need_auth = 1;
    Post_to_mmi(KEY_AUTH_DIALOG);
    return true;
}

}  // namespace

void Clear_alarms()
{
    const int mode = global_v_fld->o;
    if (mode != 1 && mode != 2 && mode != 4 && mode != 5) return;
    // Clearing the logs or the configuration is a supervisor's, whatever screen offers it.
    if (Refused_unless_supervisor()) return;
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
    if (Refused_unless_supervisor()) return;
    const char* text = Shows_cleared() ? Acknowledge_cleared_question() : Get_phrase(MPH_Press_1_to_continue_Press_2_to);
    Message_box(-1, Acknowledge_all_key, text, Get_phrase(FPH_Confirm_Operation));
}

namespace {

// Alarm types of a case sensor whose configuration entry is kept per sensor, and the setting
// that holds each one's entry.
struct sensor_entry {
    int type;
    uint16_t setting;
};
constexpr sensor_entry sensor_entries[] = {
    {38, almr_hi_case_temp}, {39, almr_lo_case_temp}, {127, almr_lo_case_dual},
    {128, almr_hi_case_dual}, {140, almr_box_door_open}, {154, almr_box_door_position},
};
constexpr int DOOR_OPEN_TYPE = 140, DOOR_POSITION_TYPE = 154;
// Sub-kinds whose set points are kept by their controllers as well.
constexpr uint8_t SUB_KIND_HVAC_CT = 12, SUB_KIND_JQV = 13;
constexpr int32_t CYCLES_MAX = 9;
// list_enable values that keep the annunciator relays of the case sensor.
constexpr int32_t ENABLE_KEEPS_RELAYS_1 = 2, ENABLE_KEEPS_RELAYS_2 = 3;

int Selected(int dim) { return int(cur_dim.index[dim]); }

void Apply_and_report(int k, int point, int extra) { Report_apply(Apply_alarm_cfg_entry(k - 1, point, extra)); }

// Point index of point reference pnum at the selected suction group and circuit, element i;
// 0 when not assigned.
int Circuit_point(uint16_t pnum, int i)
{
    bp_addr a{};
    if (Bp_addr_get(&a, pnum, Selected(DIM_SG), Selected(DIM_CT), i) != AOK || a.type == BP_INVALID) return 0;
    return int(a.bpidx);
}

// Entry k goes to every controller of the circuit that the count and address parameters name.
// A circuit without such controllers keeps the entry nowhere: the user is told it failed rather
// than seeing the value fall back unexplained.
void Apply_to_controllers(int k, uint16_t count_pnum, uint16_t addr_pnum, bool door_by_position)
{
    const int n = int(Db_getval(count_pnum, Selected(DIM_SG), Selected(DIM_CT)));
    if (n <= 0) return Report_apply(0);
    const bool door = door_by_position && Db_getval(list_lkup, k) == DOOR_POSITION_TYPE;
    for (int i = 1; i <= n; ++i)
        Apply_and_report(k, int(Db_getval(door ? rfct_door_position : addr_pnum, Selected(DIM_SG), Selected(DIM_CT), i)), i);
}

// Entry k goes to every case sensor of the circuit; per-sensor types take the sensor's own
// configuration entry. The line's indexes are suction group, circuit and case: the sensor takes
// the third one, so that a new entry is linked from that sensor's own setting (the second would
// link it from a case of another circuit, and the sensor's next entry would make yet another).
void Apply_to_sensors(int k)
{
    const int sg = Selected(DIM_SG), ct = Selected(DIM_CT);
    const int type = int(Db_getval(list_lkup, k));
    const int32_t old_arg3 = Db_getval(list_arg3, k);
    const int n = int(Db_getval(rfct_num_of_sensors_per_circ, sg, ct));
    for (int i = 1; i <= n; ++i) {
        Gl_putval(i, list_arg3, k);
        uint16_t source = rfct_case_temp;
        if (type == DOOR_OPEN_TYPE) source = rfct_box_door;
        if (type == DOOR_POSITION_TYPE) source = rfct_door_position;
        for (const sensor_entry& e : sensor_entries)
            if (e.type == type) Gl_putval(Db_getval(e.setting, sg, ct, i), list_cfgidx, k);
        Apply_and_report(k, Circuit_point(source, i), i);
    }
    Gl_putval(old_arg3, list_arg3, k);
}

// The set point of line k, by the type's sub-kind also kept by the selected controller.
void Store_setpoint(int k, int type, uint8_t unit)
{
    float v = Setpoint_in_tenths(type, unit) ? float(line_value.value) / 10.0f : Line_value_float();
    if ((line_value.kind & 0xFF00) == LINE_KIND_INT && !Setpoint_in_tenths(type, unit)) v = float(line_value.value);
    Gl_putf(&v, list_setpoint, k);
    const uint8_t sub = Alarm_type_valid(type) ? alarm_types[type].point_type : 0;
    if (sub == SUB_KIND_HVAC_CT && (k == 1 || k == 2))
        Gl_putfval_display(v, k == 1 ? hvac_ct_high_alarm : hvac_ct_low_alarm, DIMLIST, &cur_dim);
    if (sub == SUB_KIND_JQV && (k == 1 || k == 2))
        Gl_putfval_display(v, k == 1 ? rfdc_case_high_setpoint : rfdc_case_low_setpoint, DIMLIST, &cur_dim);
}

// A case sensor alarm switched to anything but its relay-keeping actions no longer drives the
// annunciator relays of the case's temperature point.
void Clear_case_annunciators(int k, int32_t enable)
{
    if (enable == ENABLE_KEEPS_RELAYS_1 || enable == ENABLE_KEEPS_RELAYS_2) return;
    const int point = Circuit_point(rfct_case_temp, 1);
    if (point == 0) return;
    Gl_putval(0, k == 1 ? rfct_lt_mon_annun_rlys_sel : rfct_ht_mon_annun_rlys_sel, BPINDEX, point);
}

// The HVAC controller's alarm delay, also the delay of the two entries below its line (the
// unit's high and low zone temperature alarms); an entry past the list is left alone.
void Put_hvac_ct_alarm_delay(int k)
{
    const int32_t v = line_value.value;
    if (Gl_putval(v, hvac_ct_alarm_delay, DIMLIST, &cur_dim) == AOK) {
        for (int step = 0; step < 2; ++step) {
            if (++k > int(Db_getval(list_count))) break;
            Gl_putval(v, list_time_count, k);
            Apply_and_report(k, int(Db_getval(list_bpindex, k)), 0);
        }
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

}  // namespace

// Stores the line's list value into element k and applies the entry to the alarm
// configuration: once for the line's point, or once for every controller or sensor of the
// selected circuit on the screens that configure a whole circuit.
void Alarm_configure()
{
    const screen_field& f = *global_v_fld;
    const alarm_cfg_screen screen = Shown_alarm_cfg_screen();
    const int k = Single_entry_alarm_screen(screen) ? int(f.o) : Config_line();
    if (screen == alarm_cfg_screen::qr52x_circuit &&
        Db_getval(rf52_num_of_qrc521s_in_circ, Selected(DIM_SG), Selected(DIM_CT)) == 0)
        return;
    // The unit's delay is a line of its own (offset 0) above the list it applies to.
    if (screen == alarm_cfg_screen::alarm_configuration && f.pnum == hvac_ct_alarm_delay) return Put_hvac_ct_alarm_delay(k);
    if (k < 1 || k > int(Db_getval(list_count))) return;
    const int type = int(Db_getval(list_lkup, k));
    // The unit of the line's point (Db_units_get returns the unit and gives the data format).
    const uint8_t unit = Db_counted_call(2, [&] { return Db_units_get(nullptr, anlg_current_value, BPINDEX, int(Db_getval(list_bpindex, k))); });
    switch (f.pnum) {
    case list_setpoint:
        Store_setpoint(k, type, unit);
        break;
    case list_enable:
        Gl_putval(line_value.value, list_enable, k);
        if (screen == alarm_cfg_screen::yxo430_evap) Clear_case_annunciators(k, line_value.value);
        break;
    case list_cycles:
        Gl_putval(screen == alarm_cfg_screen::misc_digi && line_value.value > CYCLES_MAX ? CYCLES_MAX : line_value.value,
                  list_cycles, k);
        break;
    case list_time_unit:
    case list_time_count:
    case list_sched_on:
    case list_sched_off:
    case list_sched_days:
        Gl_putval(line_value.value, f.pnum, k);
        break;
    default:
        break;
    }
    switch (screen) {
    case alarm_cfg_screen::qr52x_circuit:
    case alarm_cfg_screen::qr52x_circuit_more:
        Apply_to_controllers(k, rf52_num_of_qrc521s_in_circ, rf52_addr, true);
        break;
    case alarm_cfg_screen::qr52x_case: {
        const int ca = Selected(DIM_CA);
        const bool door = type == DOOR_POSITION_TYPE;
        Apply_and_report(k, int(Db_getval(door ? rfct_door_position : rf52_addr, Selected(DIM_SG), Selected(DIM_CT), ca)), ca);
        break;
    }
    case alarm_cfg_screen::brvn_evaps:
        Apply_to_controllers(k, rfdm_num_of_dm_in_circ, rfdm_addr, false);
        break;
    case alarm_cfg_screen::jqv_evaps:
        Apply_to_controllers(k, rfdc_num_of_dc_in_circ, rfdc_addr, false);
        break;
    case alarm_cfg_screen::evap38_alarm:
    case alarm_cfg_screen::yxo430_evap:
        Apply_to_sensors(k);
        break;
    default:
        Apply_and_report(k, int(Db_getval(list_bpindex, k)), 0);
        break;
    }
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
    case 4: {
        // A case controller's rows of its second list (its defrost temperature alarms): the type
        // follows the level from 189 on.
        const int32_t type = Db_getval(list_lkup, o);
        if (type == MISC_SECOND_LIST_TYPE || type == MISC_SECOND_LIST_TYPE + 1) {
            Gl_putval(a + MISC_SECOND_LIST_TYPE, list_lkup, o);
            Gl_putval(a, list_level, o);
            return Alarm_configure();
        }
        a += 4;
        break;
    }
    default: return;
    }
    Gl_putval(a + 73, list_lkup, o);
    Gl_putval(a, list_level, o);
    Alarm_configure();
}
