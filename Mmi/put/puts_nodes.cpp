// Node service puts: configuration downloads to one networked controller or to all of a kind,
// reading a controller's settings back, winking a controller, the network rescan with its
// question, and the service-pin requests that ask the user to press a node's service pin so
// that it announces itself.
//
// The members select the node (the list entry of the line, the menu's selection) and hand the
// work to the node-request machinery of the user-interface task, which sends, retries, times
// out and reports on the message line. There is one outstanding node request at a time.
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/put_family.h"
#include "Mmi/put/puts_nodes.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "network/network.h"
#include "text/phrases.h"
#include "kernel/phrase_text.h"

namespace {

constexpr uint16_t RESCAN_CODE = 861;
constexpr uint16_t SMON_TASK = 208;
constexpr uint8_t RESCAN_SEQUENCE = 78;
constexpr uint8_t RESCAN_OPTION = 2;
constexpr uint8_t RESCAN_CLASS = 3;
constexpr int RESCAN_CHANNELS = 3;
constexpr int MESSAGE_SECONDS = 3;

constexpr uint16_t SERVICE_PIN_TIMEOUT = 601;
constexpr int COMPRESSORS_PER_GROUP = 9;
constexpr int LAST_COMPRESSOR_DRIVE = 45;
constexpr int LAST_CONDENSER_DRIVE = 50;

constexpr int RTC_VERSION_OFFSET = 10;  // byte of the software version in the current values
constexpr int RECORD_MAX = 64;

// The 0-based list entry of the line, as the download and upload steps know the node.
int Select_entry()
{
    current_evaporator = Item_index_form_b();
    return current_evaporator;
}

const bdpt_list_entry* Entry(int e)
{
    if (e < 0 || e >= bdpt_list_len || e >= BDPT_LIST_MAX) return nullptr;
    return &bdpt_list[e];
}

// The suction group, circuit and case of a node-list entry into the selection.
bool Select_entry_location(int e)
{
    const bdpt_list_entry* en = Entry(e);
    if (!en) return false;
    cur_dim.index[DIM_SG] = en->index[0];
    cur_dim.index[DIM_CT] = en->index[1];
    cur_dim.index[DIM_CA] = en->index[2];
    return true;
}

void Init_node_of_entry(int node_type)
{
    Select_entry();
    Node_init_step(node_type, 0);
}

// A name of at most 16 characters read into line_value.text.
template <class... I>
void Name_into_line(uint16_t pnum, I... idx)
{
    char name[LINE_VALUE_TEXT_SIZE] = {};
    if (Db_gets(name, pnum, idx...) != AOK) name[0] = 0;
    name[LINE_VALUE_TEXT_SIZE - 1] = 0;
    std::memcpy(line_value.text, name, sizeof name);
}

// The drive that a drive node address names: a compressor drive (addresses 1 to 45, nine per
// suction group), a condenser drive (46 to 50) or an HVAC fan drive (above 50).
uint8_t Drive_bpidx(int address)
{
    if (address >= 1 && address <= LAST_COMPRESSOR_DRIVE)
        return Db_checkbp(rfcp_vfx_comp, (address - 1) / COMPRESSORS_PER_GROUP + 1,
                          (address - 1) % COMPRESSORS_PER_GROUP + 1);
    if (address > LAST_COMPRESSOR_DRIVE && address <= LAST_CONDENSER_DRIVE)
        return Db_checkbp(rfcd_vfx_cond, address - LAST_COMPRESSOR_DRIVE);
    if (address > LAST_CONDENSER_DRIVE) return Db_checkbp(hvfn_inv_vfx, address - LAST_CONDENSER_DRIVE);
    return 0;
}

void Read_device_name(int address, uint8_t node_type, uint8_t flag)
{
    line_value.text[0] = 0;
    if (node_type == NODE_TYPE_VFX) {
        const uint8_t bpidx = Drive_bpidx(address);
        if (bpidx != 0) Name_into_line(octl_name, BPINDEX, int(bpidx));
        return;
    }
    if (node_type == NODE_TYPE_GENERIC && flag == 0) {
        Name_into_line(octl_name, rfgn_addr, DIMLIST, &cur_dim);
        return;
    }
    if (node_type == NODE_TYPE_CT || node_type == NODE_TYPE_CARRIER || node_type == NODE_TYPE_GENERIC) {
        Name_into_line(hvac_unit_name, DIMLIST, &cur_dim);
        return;
    }
    if (node_type < NODE_TYPE_COUNT && node_type_desc[node_type].addr_pnum != 0)
        Name_into_line(octl_name, node_type_desc[node_type].addr_pnum, DIMLIST, &cur_dim);
}

int Send_rescan(uint8_t complete)
{
    return Send_net_msg(uint16_t(this_38_addr * 256 + SMON_TASK), &complete, 1,
                        uint16_t(this_unit_addr * 256 + MMI_TASK_ID), RESCAN_CODE, RESCAN_SEQUENCE, RESCAN_OPTION,
                        RESCAN_CLASS);
}

// Steps of a rescan the user asked for: the status dialog comes next, the request goes out.
// Opening the dialog rebuilds the screen, which empties the message line; the message is
// shown again after that rebuild and stays while the dialog is open.
void Start_rescan(uint8_t complete)
{
    Ask_for_dialog(SCN_RESCAN_NETWORK_STATUS);
    Gl_putval(0, syst_pending_dialog_snum);
    Show_phrase_msg(FPH_Rescan_message_sent);
    Set_deferred_msg(Get_phrase(FPH_Rescan_message_sent));
    Send_rescan(complete);
}

uint8_t Rescan_answer(uint8_t key)
{
    if (key <= '0' || key > '3') return 0;
    if (key == '3') {
        audit_mode = AUDIT_NONE;
    } else {
        Start_rescan(key == '1' ? 1 : 0);
        audit_mode = AUDIT_OPERATOR;
        Audit_set_new_value_text(key == '1' ? FPH_Complete_rescan : FPH_Find_new_nodes, "");
    }
    Set_msg_timeout(MESSAGE_SECONDS);
    erase_messagebox = 1;
    return 0;
}

bool Any_rescan_channel()
{
    for (int c = 1; c <= RESCAN_CHANNELS; ++c)
        if (Db_getval(rscn_channel_select, c) != 0) return true;
    return false;
}

// Global writes of what the progress screen of a run over all nodes shows.
void Show_run_progress(int32_t what)
{
    Gl_putval(what, syst_init_stat_display);
    Gl_putval(22, syst_node_stat_display);
}

// The QMC controller's values read back by an upload, in this order.
constexpr uint16_t QMC_UPLOAD_OBJECTS[] = {
    109,   110,   111,   112,   1001,  2003, 105,  113,  114,  10002, 10006, 10007, 10008,
    10009, 10010, 500,   501,   502,   1000, 1002, 1003, 1004, 1005,  1007,  1006,  1008,
    1009,  1010,  1014,  1015,  1500,  1503, 2000, 2001, 2013, 2018,  2021};
constexpr uint8_t CONTROLLER_UPLOAD_OBJECTS[] = {109, 110};

void Upload_controller(uint8_t node_type)
{
    Select_entry();
    qmc_upload_flag = 1;
    Request_node_data(node_type, CONTROLLER_UPLOAD_OBJECTS, sizeof CONTROLLER_UPLOAD_OBJECTS);
}

// The node of a Brevane or JQV controller on the line of a node list (paged list: the item of
// the line counted from the list's first entry) gets the service-pin request.
void Locate_controller(uint16_t addr_pnum, uint16_t code, uint8_t node_type)
{
    const int e = global_v_fld->o - 1 + Get_page_index() * flds_per_page;
    if (!Select_entry_location(e)) return;
    bp_addr a{};
    const int node = Ref_node(node_type, a, addr_pnum, DIMLIST, &cur_dim);
    if (node == 0) return;
    Send_service_pin_request(node, code, node_type, 0);
}

// The rooftop controller's damper control mode from its control method m, economiser method
// e, CO2 override c and software version v.
int32_t Damper_mode(int32_t m, int32_t e, int32_t c, int32_t v)
{
    int32_t d = 66;
    switch (m) {
    case 0: d = 0; break;
    case 1: d = 1; break;
    case 2:
        d = 2;
        if (e == 1) d = 3;
        else if (e == 2 && v > 116) d = 8;
        else if (e == 3 && v > 117) d = 10;
        break;
    case 3: d = v < 117 ? 4 : 9; break;
    default: break;
    }
    if (v > 115 && m != 3 && c != 0) d |= 4;
    return d;
}

}  // namespace

uint8_t multi_node_init = 0;
uint8_t multi_node_upload = 0;
uint8_t qmc_upload_flag = 0;

void Phrase_with_name(char* out, size_t size, uint16_t phrase, const char* name)
{
    Phrase_text_with(out, size, Get_phrase(phrase), name);
}

void Send_service_pin_request(int address, uint16_t code, uint8_t node_type, uint8_t flag)
{
    if (address < 1 || address > 255) return;
    // A write, download step or command awaiting its answer is left to finish (a value read
    // or an earlier service-pin request is replaced).
    if (node_request.busy != 0 && node_request.kind != 1) {
        Show_phrase_msg(MPH_Operation_Failed);
        return;
    }
    static const uint8_t none = 0;
    // A read request: its answer or its time-out shows the result and binds the node's point.
    // One that did not go out has said why; nobody is asked to press the pin.
    if (Send_node_req(node_type, uint8_t(address), code, &none, 0, 0, 1, SERVICE_PIN_TIMEOUT, 0) == 0) return;
    Read_device_name(address, node_type, flag);
    char text[MSGBOX_TEXT_MAX + 1];
    Phrase_with_name(text, sizeof text, MPH_Press_the_service_pin_located, line_value.text);
    Message_box(-1, nullptr, text, nullptr);
}

void Init_smart_case() { Init_node_of_entry(NODE_TYPE_QRC52X); }
void Init_smart_qmc() { Init_node_of_entry(NODE_TYPE_QMC); }
void Init_BRVN() { Init_node_of_entry(NODE_TYPE_BRVN); }
void Init_JQV() { Init_node_of_entry(NODE_TYPE_JQV); }

void Wink_qmc_case()
{
    Select_entry();
    Wink_node();
}

void Upload_qmc_case()
{
    const int e = Select_entry();
    if (!Select_entry_location(e)) return;
    qmc_upload_flag = 1;
    uint8_t payload[sizeof QMC_UPLOAD_OBJECTS];
    std::memcpy(payload, QMC_UPLOAD_OBJECTS, sizeof payload);
    Request_node_data(NODE_TYPE_QMC, payload, sizeof payload);
}

void Upload_BRVN() { Upload_controller(NODE_TYPE_BRVN); }
void Upload_JQV() { Upload_controller(NODE_TYPE_JQV); }

void Init_rtc()
{
    if (Db_checkbp(rtc_addr, DIMLIST, &cur_dim) == 0) {
        Show_phrase_msg(FPH_Unit_not_addressed);
        return;
    }
    const int32_t m = Db_getval(hvdm_cntl_mthd, DIMLIST, &cur_dim);
    const int32_t e = Db_getval(hvdm_econ_cntl_mthd, DIMLIST, &cur_dim);
    const int32_t c = Db_getval(hvdm_co2_override, DIMLIST, &cur_dim);
    uint8_t record[RECORD_MAX] = {};
    Db_geta(record, octl_rtc_current_value2, rtc_addr, DIMLIST, &cur_dim);
    uint16_t version = 0;
    std::memcpy(&version, record + RTC_VERSION_OFFSET, sizeof version);
    Gl_putval(Damper_mode(m, e, c, version), rtc_init_damp_cntl_mthd, DIMLIST, &cur_dim);
    Gl_putval(1, wkrt_clear_eeprom);
    Node_init_step(NODE_TYPE_RTC, cur_dim.index[DIM_AH]);
}

// The download runs as Comm Status next opens; from the RTC Init Dialog the line goes there at
// once, so the run starts and its results show.
void Init_all_rtcs()
{
    const bool from_dialog = Is_dialog(SCN_RTC_INIT_DIALOG) || current_screen_id == SCN_RTC_INIT_DIALOG;
    Close_dialog();
    multi_node_init = NODE_TYPE_RTC;
    Gl_putval(1, syst_init_stat_display);
    Gl_putval(11, syst_node_stat_display);
    if (from_dialog) global_v_fld->link = SCN_IO_COMM_STATUS;
}

void Rescan_network()
{
    if (!Any_rescan_channel()) {
        Message_box(5, nullptr, Get_phrase(MPH_No_channel_selected_A_channel), nullptr);
        return;
    }
    Message_box(-1, Rescan_answer, Get_phrase(MPH_The_network_rescan_operation_m), Get_phrase(FPH_Rescan_Network));
}

void Send_rescan_all()
{
    Close_dialog();
    Start_rescan(1);
    Set_msg_timeout(MESSAGE_SECONDS);
    erase_messagebox = 1;
}

void Show_pin_msg_emon() { Send_service_pin_request(cur_dim.index[DIM_EM], 855, NODE_TYPE_METER, 0); }

void Show_pin_msg_bitz()
{
    const int sg = cur_dim.index[DIM_SG];
    Send_service_pin_request((sg - 1) * COMPRESSORS_PER_GROUP + cur_dim.index[DIM_CP], 858, 9, 0);
}

void Show_pin_msg_vfx()
{
    const int sg = cur_dim.index[DIM_SG];
    const int address = sg < 46 ? (sg - 1) * COMPRESSORS_PER_GROUP + cur_dim.index[DIM_CP] : sg;
    Send_service_pin_request(address, 856, NODE_TYPE_VFX, 0);
}

void Show_pin_msg_lp() { Send_service_pin_request(cur_dim.index[DIM_LP], 857, 7, 0); }

void Locate_BRVN() { Locate_controller(rfdm_addr, 859, NODE_TYPE_BRVN); }
void Locate_JQV() { Locate_controller(rfdc_addr, 873, NODE_TYPE_JQV); }

void Init_GN()
{
    const bdpt_list_entry* en = Entry(Select_entry());
    if (!en) return;
    const uint8_t bpidx = Db_checkbp(rfgn_addr, int(en->index[0]), int(en->index[1]), int(en->index[2]));
    if (bpidx != 0) Start_gn_download(bpidx);
}

void Upload_GN_parameters()
{
    const int e = Select_entry();
    uint8_t bpidx = 0;
    if (current_screen_id == SCN_01_1202) {
        bpidx = Db_checkbp(rfgn_pack, DIMLIST, &cur_dim);
    } else if (current_screen_id == SCN_01_1203) {
        bpidx = Db_checkbp(rfgn_addr, DIMLIST, &cur_dim);
    } else if (const bdpt_list_entry* en = Entry(e)) {
        bpidx = Db_checkbp(rfgn_addr, int(en->index[0]), int(en->index[1]), int(en->index[2]));
    }
    if (bpidx != 0) Start_gn_upload(bpidx);
}

void Init_GN_alt()
{
    if (node_request.busy != 0) {
        Show_phrase_msg(MPH_Operation_Failed);
        return;
    }
    Gn_download_step(INIT_ALL);
    multi_node_init = NODE_TYPE_GENERIC;
    Show_run_progress(1);
}

void Upload_GN_parameters_alt()
{
    if (node_request.busy != 0) {
        Show_phrase_msg(MPH_Operation_Failed);
        return;
    }
    Gn_upload_step(INIT_ALL);
    multi_node_upload = NODE_TYPE_GENERIC;
    Show_run_progress(3);
}
