// Put functions that write the settings of networked controllers: a 52x case controller, a
// rooftop controller or a QMC controller mirrors its settings in working parameters of this
// unit; a line that edits one stores the value locally and sends it to the controller as an
// object-control request, which the node-request machinery delivers, times out and
// acknowledges (the screen is redrawn on the answer). Also the main-switch settings of a case
// controller (to it, its group or all of them) and its case-temperature alarm limits.
#include "Mmi/put/puts_node_params.h"

#include <cstring>
#include <functional>
#include <utility>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/evaporator_list.h"
#include "ids/message_phrases.h"
#include "network/network.h"
#include "kernel/router.h"

namespace {

// The mirrored settings of a case controller end before its screen-only parameters
// (wk52_dummy and the like), which are never sent.
constexpr uint16_t QRC52X_LAST_SENT = 6254;
constexpr uint16_t CODE_OCTL_REQUEST = 255;

constexpr uint16_t SHUTDOWN_FIRST_PNUM = wk52_mainswitch_shutdown;  // 6106 to 6109, objects 106 to 109
constexpr int SHUTDOWN_ITEMS = 4;
constexpr int32_t NOT_CONFIGURED = 65535;

// Case-temperature alarm objects of a case controller.
constexpr int OBJ_ALARMS_CONFIGURED = 39;
constexpr int OBJ_HIGH_LIMIT = 40;
constexpr int OBJ_LOW_LIMIT = 41;
constexpr int OBJ_DELAY_AFTER_DEFROST = 42;
constexpr int OBJ_HIGH_DELAY = 43;
constexpr int OBJ_LOW_DELAY = 44;
constexpr int32_t TIME_UNIT_HOURS = 2;

uint16_t Time_out_phrase_of(int node_type)
{
    return node_type == NODE_TYPE_QRC52X ? MPH_Operation_Failed_QRC_52x_time : MPH_Operation_Failed_Time_out;
}

uint16_t Denied_phrase_of(int node_type)
{
    return node_type == NODE_TYPE_QRC52X ? MPH_Operation_Failed_QRC_52x_input : MPH_Operation_Failed_Input_denied;
}

// The evaporator the evaporator screens have selected.
sel_list_entry Selected_evaporator()
{
    if (current_evaporator < 0 || current_evaporator >= SEL_LIST_MAX) return sel_list_entry{3, 0, 0, 0, 0};
    return sel_list[current_evaporator];
}

// Fills the outstanding request for a command to node and sends the record: code 255 through
// the object-control sender (sub-address sub, 0 for the node itself), any other code as a
// plain request. A record that could not go out ends the request and says why.
int Send_command(int node_type, uint8_t node, uint16_t code, const uint8_t* record, int len, int sub = 0)
{
    Fill_node_request(uint8_t(node_type), node, code, 3, NODE_TIMEOUT, 0, 1, Time_out_phrase_of(node_type),
                      Denied_phrase_of(node_type), PH_SUCCESS);
    const uint16_t to = node_request.node_addr;
    const uint16_t from = node_request.dest_addr;
    const uint8_t seq = node_request.sequence;
    int sent = 0;
    if (code == CODE_OCTL_REQUEST)
        sent = sub != 0 ? Send_octl_request_sub(to, uint8_t(sub), record, len, from, seq)
                        : Send_octl_request(to, record, len, from, seq);
    else
        sent = Send_net_request(to, record, len, from, code, seq, 0);
    if (sent != 0) return sent;
    if (Field_network_refuses(to)) {
        Report_network_not_running();
    } else {
        node_request.busy = 0;
        node_request.countdown = 0;
        Show_phrase_msg(MPH_Operation_Failed);
    }
    return 0;
}

// A line's write to a networked controller, held until the controller answers: the line, its
// value and the selection as they were when it was sent, and what the line stores here besides
// the controller's copy.
struct held_write {
    bool held = false;
    screen_field field{};
    line_value_rec value{};
    dimension_list dim{};
    void (*then)(uint16_t) = nullptr;
    uint16_t then_arg = 0;
    // A prepared record's changes here (a line's value is stored by the line instead).
    std::function<void()> taken;
    uint16_t node_addr = 0;
    uint8_t sequence = 0;
    // The audit entry the edit began, written when the controller took the value.
    uint8_t audit = AUDIT_NONE;
    char audit_text[AUDIT_LANGS][AUDIT_LINES][AUDIT_LINE_SIZE] = {};
};
held_write held;

// Swaps the pending audit entry with the held write's.
void Swap_audit()
{
    std::swap(audit_mode, held.audit);
    char text[AUDIT_LANGS][AUDIT_LINES][AUDIT_LINE_SIZE];
    std::memcpy(text, audit_pending_text, sizeof text);
    std::memcpy(audit_pending_text, held.audit_text, sizeof text);
    std::memcpy(held.audit_text, text, sizeof text);
}

// Holds what went out with the outstanding request until the controller answers; the edit's
// audit entry waits with it.
void Hold_write(void (*then)(uint16_t), uint16_t then_arg, std::function<void()> taken)
{
    held.held = true;
    held.field = global_v_fld ? *global_v_fld : screen_field{};
    held.value = line_value;
    held.dim = cur_dim;
    held.then = then;
    held.then_arg = then_arg;
    held.taken = std::move(taken);
    held.node_addr = node_request.node_addr;
    held.sequence = node_request.sequence;
    held.audit = audit_mode;
    std::memcpy(held.audit_text, audit_pending_text, sizeof held.audit_text);
    audit_mode = AUDIT_NONE;
    node_command_end = Node_write_answered;
}

// The held write still waits for its answer.
bool Write_awaited()
{
    return held.held && node_request.busy == 1 && node_request.sequence == held.sequence &&
           node_request.node_addr == held.node_addr;
}

// One write at a time: while the one sent before waits for its answer a new one is refused
// ("Operation Failed", false); otherwise the old hold is let go for the request about to go out.
bool Claim_node_write()
{
    if (Write_awaited()) {
        Show_phrase_msg(MPH_Operation_Failed);
        return false;
    }
    held.held = false;
    return true;
}

// The object index of pnum for node type t; -1 when the type does not mirror it.
int Object_of_pnum(const node_type_rec& t, int node_type, uint16_t pnum)
{
    if (node_type == NODE_TYPE_QMC) {
        for (int i = 0; t.objects && i < t.object_count; ++i)
            if (t.objects[i].pnum == pnum) return i;
        return -1;
    }
    uint16_t last = t.last_data_pnum;
    if (node_type == NODE_TYPE_QRC52X && last > QRC52X_LAST_SENT) last = QRC52X_LAST_SENT;
    if (t.first_data_pnum == 0 || pnum < t.first_data_pnum || pnum > last) return -1;
    return pnum - t.first_data_pnum;
}

// Appends the editor's value as one item: text as text, integer as a 32-bit value, float
// converted back from display units with the parameter's format.
uint8_t Append_line_value(uint8_t* record, int node_type, int object, uint16_t pnum)
{
    switch (line_value.kind & 0xFF00) {
    case LINE_KIND_TEXT: {
        char text[LINE_VALUE_TEXT_SIZE];
        std::memcpy(text, line_value.text, sizeof text);
        text[LINE_VALUE_TEXT_SIZE - 1] = 0;
        return Append_octl(5, record, 0, node_type, object, text);
    }
    case LINE_KIND_INT:
        return Append_octl_long(record, 0, node_type, object, line_value.value);
    case LINE_KIND_FLOAT: {
        float value = Line_value_float();
        if (!Display_units_are_stored()) {
            uint8_t format = 0;
            Db_units_get(&format, pnum);
            value = Fmt_from_display(value, format);
        }
        return Append_octl_float(record, 0, node_type, object, value);
    }
    default:
        return 0;
    }
}

}  // namespace

void Hold_node_write(std::function<void()> taken) { Hold_write(nullptr, 0, std::move(taken)); }

int Write_node_param_from_line(int node_type, int index1, int index2, int index3, void (*then)(uint16_t),
                               uint16_t then_arg)
{
    const node_type_rec* t = Node_type(node_type);
    const uint16_t pnum = global_v_fld->pnum;
    const int pidx = Db_pidx(pnum);
    if (!t || pidx < 0 || pdef[pidx].dim_count != 0) return 0;
    const int object = Object_of_pnum(*t, node_type, pnum);
    if (object < 0) return 0;

    uint8_t record[OCTL_PAYLOAD_LIMIT_QMC] = {};
    const uint8_t len = Append_line_value(record, node_type, object, pnum);
    if (len == 0) return 0;

    const uint16_t addr_pnum = node_type == NODE_TYPE_QRC52X ? uint16_t(rf52_addr) : t->addr_pnum;
    // A screen reached with no controller selected (no list entry, no unit) names no node: the
    // address is not read at index 0.
    const bool selected = node_type == NODE_TYPE_RTC ? index1 > 0 : index1 > 0 && index2 > 0 && index3 > 0;
    bp_addr a{};
    const int node = addr_pnum == 0 || !selected ? 0
                     : node_type == NODE_TYPE_RTC ? Ref_node(uint8_t(node_type), a, addr_pnum, index1)
                                                  : Ref_node(uint8_t(node_type), a, addr_pnum, index1, index2, index3);
    if (!selected) {
        Put_mmi_fld();  // no controller named: the setting is kept here only
        if (then) then(then_arg);
        return 1;
    }
    if (node == 0) {
        Show_phrase_msg(Denied_phrase_of(node_type));
        return 0;
    }
    if (!Claim_node_write()) return 0;
    Show_phrase_fmt_phrase(MPH_Wait_writing_to, t->name_phrase);
    const uint16_t code = node_type == NODE_TYPE_QRC52X ? uint16_t(CODE_OCTL_REQUEST) : t->code;
    // A write the controller never gets is refused: nothing is kept of it.
    if (Send_command(node_type, uint8_t(node), code, record, len) == 0) return 0;
    // The edit is audited when the controller takes it, not now.
    Hold_write(then, then_arg, {});
    return 1;
}

void Node_write_answered(bool accepted)
{
    if (!held.held) return;
    const bool ours = node_request.sequence == held.sequence && node_request.node_addr == held.node_addr;
    held.held = false;
    if (!accepted || !ours) return;
    // The write is kept as it was sent, whatever line and selection the screen has now.
    screen_field* const line = global_v_fld;
    const line_value_rec value = line_value;
    const dimension_list dim = cur_dim;
    screen_field field = held.field;
    Set_global_v_fld(&field);
    line_value = held.value;
    cur_dim = held.dim;
    const std::function<void()> taken = std::move(held.taken);
    held.taken = nullptr;
    if (!taken) {
        Put_mmi_fld();
        if (held.then) held.then(held.then_arg);
    }
    Swap_audit();
    if (taken) taken();  // an operator action it records is its own entry
    Audit_commit();
    Swap_audit();
    cur_dim = dim;
    line_value = value;
    Set_global_v_fld(line);
}

int Send_rtc_octl(const uint8_t* record, int len, std::function<void()> taken)
{
    bp_addr a{};
    const int node = Ref_node(NODE_TYPE_RTC, a, rtc_addr, int(cur_dim.index[DIM_AH]));
    // A refused change is not audited either.
    if (node == 0) {
        audit_mode = AUDIT_NONE;
        Show_phrase_msg(MPH_Operation_Failed_Input_denied);
        return 0;
    }
    if (!Claim_node_write()) {
        audit_mode = AUDIT_NONE;
        return 0;
    }
    Show_phrase_fmt_phrase(MPH_Wait_writing_to, node_type_desc[NODE_TYPE_RTC].name_phrase);
    if (Send_command(NODE_TYPE_RTC, uint8_t(node), node_type_desc[NODE_TYPE_RTC].code, record, len) == 0) {
        audit_mode = AUDIT_NONE;
        return 0;
    }
    if (!taken) taken = [] {};  // nothing to keep but the edit's audit entry
    Hold_node_write(std::move(taken));
    return 1;
}

void Put_521_fld()
{
    const sel_list_entry e = Selected_evaporator();
    Write_node_param_from_line(NODE_TYPE_QRC52X, e.sg, e.ct, e.ca);
}

void Put_rtc_fld() { Write_node_param_from_line(NODE_TYPE_RTC, int(cur_dim.index[DIM_AH]), 0, 0); }

void Put_qmc_fld()
{
    const sel_list_entry e = Selected_evaporator();
    Write_node_param_from_line(NODE_TYPE_QMC, e.sg, e.ct, e.ca);
}

void Start_qmc_defrost()
{
    line_value.kind = LINE_KIND_INT;
    line_value.value = 1;
    Put_qmc_fld();
}

void Put_521_defrost_status()
{
    if ((line_value.kind & 0xFF00) == LINE_KIND_INT && line_value.value == 3) line_value.value = 4;
    Set_manual_defrost();
}

void Enable_or_disable_shutdown()
{
    const uint16_t o = global_v_fld->o;
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    uint8_t len = 0;
    for (int k = 0; k < SHUTDOWN_ITEMS; ++k) {
        const uint16_t pnum = uint16_t(SHUTDOWN_FIRST_PNUM + k);
        const int32_t value = o == k + 1 ? line_value.value : Db_getval(pnum);
        len = Append_octl_long(record, len, NODE_TYPE_QRC52X, pnum - node_type_desc[NODE_TYPE_QRC52X].first_pnum, value);
    }
    const int32_t receivers = Db_getval(wk52_dummy);
    if (receivers < 0 || receivers > 2) {
        Put_mmi_fld();  // stored here only
        return;
    }
    const sel_list_entry e = Selected_evaporator();
    bp_addr a{};
    const int node = Ref_node(NODE_TYPE_QRC52X, a, rf52_addr, int(e.sg), int(e.ct), int(e.ca));
    // A case with no controller to send to keeps nothing of the setting refused.
    if (node == 0) {
        Show_phrase_msg(MPH_Operation_Failed_QRC_52x_input);
        return;
    }
    if (!Claim_node_write()) return;
    int sub = 0;
    if (receivers == 1) sub = Db_getval(octl_group_id, BPINDEX, int(a.bpidx));
    if (receivers == 2) sub = 255;
    Show_phrase_fmt_phrase(MPH_Wait_writing_to, node_type_desc[NODE_TYPE_QRC52X].name_phrase);
    // As a line's write: kept here, and audited, once the controller took it.
    if (Send_command(NODE_TYPE_QRC52X, uint8_t(node), CODE_OCTL_REQUEST, record, len, sub) == 0) return;
    Hold_write(nullptr, 0, {});
}

void Send_52x_alarm_data()
{
    const int bpidx = Db_getval(list_bpindex, 1);
    bp_addr a{};
    if (bpidx > 0) Bp_from_bpidx(&a, NODE_TYPE_QRC52X, uint8_t(bpidx));
    if (bpidx <= 0 || a.type == BP_INVALID || a.node == 0) {
        Show_phrase_msg(MPH_Operation_Failed_QRC_52x_input);
        return;
    }
    // Delays go to the controller in minutes.
    auto delay_of = [](int32_t cfg) {
        const int32_t count = Db_getval(acfg_time_count, cfg);
        return Db_getval(acfg_time_unit, cfg) == TIME_UNIT_HOURS ? count * 60 : count;
    };
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    uint8_t len = 0;
    int32_t configured = 0;
    const int32_t low = Db_getval(alma_lo_case_temp, BPINDEX, bpidx);
    if (low != NOT_CONFIGURED) {
        len = Append_octl_float(record, len, NODE_TYPE_QRC52X, OBJ_LOW_LIMIT, Db_getfval(acfg_setpoint, low + 1));
        len = Append_octl_long(record, len, NODE_TYPE_QRC52X, OBJ_LOW_DELAY, delay_of(low + 1));
        configured = 1;
    }
    const int32_t high = Db_getval(alma_hi_case_temp, BPINDEX, bpidx);
    if (high != NOT_CONFIGURED) {
        len = Append_octl_float(record, len, NODE_TYPE_QRC52X, OBJ_HIGH_LIMIT, Db_getfval(acfg_setpoint, high + 1));
        len = Append_octl_long(record, len, NODE_TYPE_QRC52X, OBJ_HIGH_DELAY, delay_of(high + 1));
        len = Append_octl_long(record, len, NODE_TYPE_QRC52X, OBJ_DELAY_AFTER_DEFROST,
                               Db_getval(alma_delay_after_defrost, BPINDEX, bpidx));
        configured = 1;
    }
    len = Append_octl_long(record, len, NODE_TYPE_QRC52X, OBJ_ALARMS_CONFIGURED, configured);
    // A setting's write sent before and not answered yet is left to finish.
    if (!Claim_node_write()) return;
    Show_phrase_msg(MPH_Wait_writing_data_to_QRC_52x);
    Send_command(NODE_TYPE_QRC52X, a.node, CODE_OCTL_REQUEST, record, len);
}
