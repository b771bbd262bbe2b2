// Refrigeration and site configuration puts: the lighting zone chosen from a list line, the
// condenser cut-in and cut-out lines that follow the configured control sensor, the next
// configuration page chosen from what was entered, a new rack (its identifier and first suction
// group) and its configuration menu, the guarded
// deletion of a rack's suction groups, case controller and lighting panel settings, service
// messages cleared, and the modem task told about a changed modem setting.
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "text/phrases.h"

namespace {

constexpr uint16_t MODEM_NOTICE_CODE = 845;
constexpr uint16_t SCREEN_TASK_PORT = 201;
constexpr uint16_t MODEM_TASK_PORT = 212;
constexpr uint8_t MODEM_NOTICE_SEQ = 99;
constexpr uint8_t MODEM_NOTICE_OPTION = 2;
constexpr int RACKS = 5;
constexpr int SITE_SUCTION_GROUPS = 5;  // suction groups of the whole site, over all racks
constexpr char RACK_IDS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int RACK_ID_COUNT = sizeof RACK_IDS - 1;
constexpr int SERVICE_MSG_SIZE = 360;
constexpr int AUDIT_VALUE_WIDTH = 26;  // the new value of the audit entry, right-aligned
// The group count waiting for the answer to the deletion question.
int32_t pending_groups = 0;

// The 1-based list element of the served line: (page_num - 1) x flds_per_page + o.
int Line_element() { return (page_num - 1) * flds_per_page + (global_v_fld ? global_v_fld->o : 0); }

// Points the served line at pnum for this write (the screen's next build restores it).
void Redirect_line(uint16_t pnum)
{
    if (global_v_fld) global_v_fld->pnum = pnum;
}

void Put_redirected(bool redirect, uint16_t pnum)
{
    if (redirect) Redirect_line(pnum);
    Put_mmi_fld();
}

// Tells the modem task that a modem setting changed (function code 845, no payload).
void Send_modem_notice()
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 5, 0);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, MODEM_NOTICE_CODE);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + SCREEN_TASK_PORT));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + MODEM_TASK_PORT));
    Msg_set_subaddr(msg, 0);
    Msg_set_seq(msg, MODEM_NOTICE_SEQ);
    Msg_set_flags(msg, uint8_t((this_38_connport & 3) << 6));
    Msg_set_rc(msg, MODEM_NOTICE_OPTION);
    Msg_set_len(msg, 0);
    Route_message(msg);
}

// Position of an identifier character in the rack identifier alphabet, -1 outside it.
int Rack_id_position(char c)
{
    const char* p = c ? std::strchr(RACK_IDS, c) : nullptr;
    return p ? int(p - RACK_IDS) : -1;
}

// Key callback of the question before a rack's suction groups are deleted: 1 stores the
// count entered (0 or fewer groups than the rack has), 2 keeps the groups.
uint8_t Confirm_delete_suction_groups(uint8_t key)
{
    if (key == '1') {
        // A deletion the store refuses is not done: it is told, and not audited.
        if (Gl_putval(pending_groups, refr_num_of_sctn_grps_per_rack, DIMLIST, &cur_dim) != AOK) {
            audit_mode = AUDIT_NONE;
            Show_phrase_msg(MPH_Operation_Failed);
            erase_messagebox = 1;
            return 0;
        }
        char text[AUDIT_VALUE_WIDTH + 12];
        std::snprintf(text, sizeof text, "%*d", AUDIT_VALUE_WIDTH, int(pending_groups));
        Audit_set_new_value_text(FPH_P12, text);
    } else if (key == '2') {
        audit_mode = AUDIT_NONE;
    } else {
        return 0;
    }
    erase_messagebox = 1;
    Raise_refresh_mode(REFRESH_CLEAR);
    return 0;
}

}  // namespace

void Set_lighting_zone() { cur_dim.index[DIM_LZ] = uint8_t(Line_element()); }

void Set_lighting_zone_from_list() { cur_dim.index[DIM_LZ] = Db_getval(list_lkup, Line_element()); }

void Put_cutIn_value() { Put_redirected(!Cond_ctrl_sens_disch_psi(), rfcd_fan_ci_sp_dleg); }
void Put_cutOut_value() { Put_redirected(!Cond_ctrl_sens_disch_psi(), rfcd_fan_co_sp_dleg); }
void Put_evap_fan_cutIn_value() { Put_redirected(Cond_ctrl_sens_disch_psi(), rfcd_fan_ci_sp); }
void Put_evap_fan_cutOut_value() { Put_redirected(Cond_ctrl_sens_disch_psi(), rfcd_fan_co_sp); }
void Put_evap_pump_cutIn_value() { Put_redirected(Cond_ctrl_sens_disch_psi(), rfcd_evap_pump_ci_sp); }
void Put_evap_pump_cutOut_value() { Put_redirected(Cond_ctrl_sens_disch_psi(), rfcd_evap_pump_co_sp); }
void Put_evap_louver_cutIn_value() { Put_redirected(Cond_ctrl_sens_disch_psi(), rfcd_evap_louver_ci_sp); }
void Put_evap_louver_cutOut_value() { Put_redirected(Cond_ctrl_sens_disch_psi(), rfcd_evap_louver_co_sp); }

void Put_evap_shutdown_sched_num()
{
    // With schedules the page-forward key goes on to the schedule pages; without, to the
    // circuit's leak page.
    screen_copy.next_page = line_value.value != 0 ? SCN_CONFIG_38EVAP_SHUTDOWN : SCN_CONFIG_38EVAP;
    Put_mmi_fld();
}

void Save_num_suction_groups()
{
    // Fewer groups delete the groups above the new count with their compressors and points:
    // like 0, that is asked first.
    const int32_t groups = line_value.value;
    const int32_t current = Db_getval(refr_num_of_sctn_grps_per_rack, DIMLIST, &cur_dim);
    if (groups != 0 && (groups >= current || groups < 0)) {
        Put_mmi_fld();
        Raise_refresh_mode(REFRESH_CLEAR);
        return;
    }
    pending_groups = groups;
    audit_mode = AUDIT_OPERATOR;
    Message_box(-1, Confirm_delete_suction_groups, Get_phrase(MPH_Please_confirm_request_to_dele),
                Get_phrase(FPH_Warning));
}

void Select_new_rack()
{
    bool used[RACK_ID_COUNT] = {};
    int free_rack = 0;
    for (int r = 1; r <= RACKS; ++r) {
        if (Db_getval(refr_rack_exists, r) == 0) {
            if (free_rack == 0) free_rack = r;
            continue;
        }
        char id[8] = {};
        Db_gets(id, refr_racks_id, r);
        const int pos = Rack_id_position(id[0]);
        if (pos >= 0) used[pos] = true;
    }
    // A rack is begun with one suction group: with every rack slot or every group of the site
    // taken there is none to begin, and nothing is written.
    if (free_rack == 0 || Db_getval(refr_num_of_sctn_groups) >= SITE_SUCTION_GROUPS) {
        Refuse_entry();
        return;
    }
    int pick = -1;
    if (used[RACK_ID_COUNT - 1]) {
        for (int i = RACK_ID_COUNT - 2; i >= 0 && pick < 0; --i)
            if (!used[i]) pick = i;
    } else {
        int highest = -1;
        for (int i = 0; i < RACK_ID_COUNT; ++i)
            if (used[i]) highest = i;
        pick = highest + 1;
    }
    if (pick < 0) return;  // all 36 identifiers in use: no identifier to give
    const char id[2] = {RACK_IDS[pick], 0};
    // The rack exists once it has a suction group: name it and give it one (the rack count
    // rises), then open its configuration menu, where the groups, compressors and points are set
    // up. A store the database refuses begins no rack: the slot keeps no name and it is told.
    if (Gl_puts(id, refr_racks_id, free_rack) != AOK ||
        (Db_getval(refr_num_of_sctn_grps_per_rack, free_rack) == 0 &&
         Gl_putval(1, refr_num_of_sctn_grps_per_rack, free_rack) != AOK)) {
        Db_puts("", refr_racks_id, free_rack);
        Refuse_entry();
        return;
    }
    cur_dim.index[DIM_RK] = free_rack;
    cur_dim.index[DIM_SG] = uint8_t(Dim_sg_slot(&cur_dim, 1));
    if (global_v_fld) global_v_fld->link = pending_snum = SCN_RS_CNFG_MENU_SCRN;
}

void Put_modem_init_string()
{
    // A string the store refuses is not the modem's: it is told, and the modem hears nothing.
    if (Gl_puts(line_value.text, comm_init_string, DIMLIST, &cur_dim) != AOK) {
        Show_phrase_msg(MPH_Operation_Failed);
        return;
    }
    Send_modem_notice();
}

void Put_521_lite_scheds()
{
    Put_mmi_fld();
    if (Db_getval(rf52_lite_num_of_scheds, DIMLIST, &cur_dim) == 0) screen_copy.next_page = 0;
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_case_type()
{
    Put_mmi_fld();
    const int32_t t = Db_getval(rf52_type, DIMLIST, &cur_dim);
    Gl_putval(t == 1 ? 2 : 1, rf52_valve_type, DIMLIST, &cur_dim);
    const uint16_t next = t == 2 ? SCN_01_1019 : SCN_01_1040;
    if (global_v_fld) global_v_fld->link = next;
    pending_snum = next;
    put_screen_on_stack = 0;
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_lite_index()
{
    const int k = Line_element();
    const int32_t v = line_value.value;
    if (Db_getval(list_arg2, 1) == 7)
        Gl_putval(v, lite_powerlink_zone, cur_dim.index[DIM_LP], k);
    else
        Gl_putval(v, lite_cutler_zone, cur_dim.index[DIM_CH], k);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Clear_service_messages()
{
    char blanks[SERVICE_MSG_SIZE + 1];
    std::memset(blanks, ' ', SERVICE_MSG_SIZE);
    blanks[SERVICE_MSG_SIZE] = 0;
    const int o = global_v_fld ? global_v_fld->o : 0;
    if (o == 0)
        Put_text_every_element(blanks, comm_service_msg);
    else
        Gl_puts(blanks, comm_service_msg, o);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_modem_brand()
{
    Save_and_force();
    Send_modem_notice();
}
