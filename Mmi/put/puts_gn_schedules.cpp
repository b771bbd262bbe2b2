// Put functions of the list screens on which networked controllers are ticked: membership in
// a generic schedule, the lists of nodes to initialise, to upload and to copy to, the copy of
// one node's configuration to the ticked nodes, the spreading of a schedule's defrost starts
// over the day, and the removal or renaming of a pack and its case controllers.
//
// The list screens' entry functions fill list_mmi_bp (the node of each line) and list_count;
// line k of a list reads element k + 1 of the list parameters, the "all" line is item 0.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/box_lines.h"
#include "Mmi/put/put_family.h"
#include "Mmi/put/puts_gn_schedules.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "text/phrases.h"

namespace {

constexpr int NODES = 120;
constexpr int LIST_MAX = 599;
constexpr int GSP_MAX = 100;
constexpr int STARTS_MAX = 100;
constexpr int MINUTES_PER_DAY = 1440;
constexpr int GENERIC_ALARMS = 150;
constexpr int GENERIC_PARAMS = 300;
constexpr int BOARD_INPUTS = 5;
constexpr uint8_t GENERIC_POINT_TYPE = 16;
constexpr int MESSAGE_SECONDS = 3;
constexpr int ACCEPTED_SECONDS = 5;
constexpr int SERVICE_DIALOG_OFFSET = 2;
constexpr int BOX_TEXT_SIZE = 512;
constexpr int AUDIT_VALUE_BLANKS = 25;

int Line_k() { return List_item_of(global_v_fld->o); }

int Listed_count() { return std::min(int(Db_getval(list_count)), LIST_MAX); }

// The node of list line k (1-based).
int Line_node(int k) { return k >= 1 && k <= LIST_MAX ? int(Db_getval(list_mmi_bp, k + 1)) : 0; }

bool Valid_node(int node) { return node >= 1 && node <= NODES; }

// Toggles the "all" line: the new state of list_dim1.
int32_t Toggle_all(int32_t on_value)
{
    const int32_t now = Db_getval(list_dim1) == 0 ? on_value : 0;
    Gl_putval(now, list_dim1);
    return now;
}

// The ticks of the initialise and upload lists: a line holds the node's number, or 0.
void Toggle_node_list(uint16_t list)
{
    const int k = Line_k();
    if (k == 0) {
        const bool on = Toggle_all(1) != 0;
        const int count = Listed_count();
        for (int i = 1; i <= count && i <= NODES; ++i) Gl_putval(on ? Line_node(i) : 0, list, BPINDEX, i);
    } else if (k >= 1 && k <= NODES) {
        Gl_putval(Db_getval(list, BPINDEX, k) != 0 ? 0 : Line_node(k), list, BPINDEX, k);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

int Minutes(int32_t hundreds) { return int(hundreds / 100) * 60 + int(hundreds % 100); }

char box_text[BOX_TEXT_SIZE];

// One target of the copy: the source's slot, alarm routing, values and alarm list, and the
// allocations of the inputs its board point feeds. True when the target counts as copied.
bool Copy_node(int source, int slot, int target)
{
    Gl_putval(slot, octl_generic_file_idx, BPINDEX, target);
    for (int a = 1; a <= GENERIC_ALARMS; ++a) {
        Gl_putval(Db_getval(octl_gn_annun_rlys_sel, source, a), octl_gn_annun_rlys_sel, target, a);
        Gl_putval(Db_getval(almg_generic_qr7, source, a), almg_generic_qr7, target, a);
        Gl_putval(Db_getval(octl_generic_alarm_list, source, a), octl_generic_alarm_list, target, a);
    }
    for (int p = 1; p <= GENERIC_PARAMS; ++p)
        Gl_putval(Db_getval(octl_generic_value, source, p), octl_generic_value, target, p);
    bp_addr point{};
    Bp_from_node(&point, GENERIC_POINT_TYPE, uint8_t(target));
    if (point.type == BP_INVALID) return false;
    const struct {
        uint16_t bdpt, alloc;
    } inputs[] = {{octl_generic_si_bdpt, octl_generic_si_bdpt_alloc}, {octl_generic_oi_bdpt, octl_generic_oi_bdpt_alloc}};
    for (const auto& in : inputs)
        for (int i = 1; i <= BOARD_INPUTS; ++i)
            if (Db_getval(in.bdpt, target, i) != 0) Gl_putval(0, in.alloc, target, i);
    if (point.bpidx != 0) {
        for (const auto& in : inputs)
            for (int i = 1; i <= BOARD_INPUTS; ++i)
                if (Db_getval(in.bdpt, source, i) != 0) Gl_putval(Db_getval(in.alloc, source, i), in.alloc, target, i);
    }
    return true;
}

void Copy_to_ticked()
{
    const int source = int(cur_dim.index[DIM_OCTL]);
    if (!Valid_node(source)) return;
    const int slot = int(Db_getval(octl_generic_file_idx, BPINDEX, source));
    const int count = Listed_count();
    bool copied = false;
    for (int i = 1; i <= count; ++i) {
        if (Db_getval(list_enable, i + 1) == 0) continue;
        const int target = Line_node(i);
        if (!Valid_node(target) || target == source) continue;
        if (Copy_node(source, slot, target)) copied = true;
    }
    if (copied) Show_phrase_msg(FPH_Operation_Successful);
}

uint8_t Copy_answer(uint8_t key)
{
    if (key != '1' && key != '2') return 0;
    if (key == '1') Copy_to_ticked();
    else Show_phrase_msg(MPH_Operation_Cancelled);
    Set_msg_timeout(MESSAGE_SECONDS);
    erase_messagebox = 1;
    return 0;
}

uint8_t Remove_pack_answer(uint8_t key)
{
    if (key != '1' && key != '2') return 0;
    erase_messagebox = 1;
    if (key == '2') {
        audit_mode = AUDIT_NONE;
        return 0;
    }
    Gl_putval(0, refr_num_of_sctn_grps_per_rack, DIMLIST, &cur_dim);
    char value[AUDIT_VALUE_BLANKS + 2];
    std::memset(value, ' ', AUDIT_VALUE_BLANKS);
    value[AUDIT_VALUE_BLANKS] = '0';
    value[AUDIT_VALUE_BLANKS + 1] = 0;
    Audit_set_new_value_text(FPH_P12, value);
    Exit_the_screen();
    return 0;
}

// The count the user entered while the deletion is being confirmed.
line_value_rec kept_count{};

uint8_t Case_count_answer(uint8_t key)
{
    if (key != '1' && key != '2') return 0;
    erase_messagebox = 1;
    if (key == '1') {
        line_value = kept_count;
        Save_and_force();
    } else {
        audit_mode = AUDIT_NONE;
    }
    return 0;
}

void Delete_box(char* out, size_t size, std::initializer_list<uint16_t> middle)
{
    // A blank first line, the request, an empty line and the two keys.
    box_line lines[3 + 8] = {{1, 0}};
    size_t n = 1;
    for (uint16_t p : middle)
        if (n < 8) lines[n++] = {0, p};
    lines[n++] = {0, 0};
    lines[n++] = {0, FPH_Press_key_1_to_confirm};
    lines[n++] = {0, FPH_Press_key_2_to_cancel};
    Box_text(out, size, lines, n);
}

}  // namespace

uint8_t init_check_flag = 0;
uint8_t upload_check_flag = 0;

void GSP_calc_defrost()
{
    const int s = int(cur_dim.index[DIM_GSP]);
    const int n = int(Db_getval(gsp_sched_num, s));
    if (s < 1 || s > GSP_MAX || n < 1 || n > STARTS_MAX) return;
    const int first = Minutes(Db_getval(gsp_sched_ontime, s, 1));
    int last = Minutes(Db_getval(gsp_sched_ontime, s, n));
    if (last < first) {
        Show_phrase_centered(FPH_Enter_first_and_last_then_Calc);
        return;
    }
    // One start a day leaves nothing to spread.
    if (n == 1) return;
    if (last == first) last = first - MINUTES_PER_DAY / n + MINUTES_PER_DAY;
    const int step = (last - first) / (n - 1);
    for (int i = 2; i <= n; ++i) {
        const int t = first + step * (i - 1);
        Gl_putval((t / 60) * 100 + t % 60, gsp_sched_ontime, s, i);
    }
    Show_phrase_for(FPH_Change_accepted, ACCEPTED_SECONDS);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_generic_sched_check()
{
    const int s = int(cur_dim.index[DIM_GSP]);
    uint16_t p = 0;
    switch (Db_getval(gsp_usage, s)) {
    case 1: p = octl_gsp_case_lites; break;
    case 2: p = octl_gsp_nite_setbk; break;
    case 3: p = octl_gsp_start_stop; break;
    case 4:
    case 5: p = octl_gsp_defrost; break;
    default: std::strcpy(line_value.text, " "); return;
    }
    const int k = Line_k();
    if (k == 0) {
        const int32_t now = Toggle_all(s);
        const int count = Listed_count();
        for (int i = 1; i <= count; ++i)
            if (const int node = Line_node(i); Valid_node(node)) Gl_putval(now, p, BPINDEX, node);
    } else if (const int node = Line_node(k); Valid_node(node)) {
        Gl_putval(Db_getval(p, BPINDEX, node) == s ? 0 : s, p, BPINDEX, node);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_generic_copy_check()
{
    const int k = Line_k();
    if (k == 0) {
        const int32_t now = Toggle_all(1);
        const int count = Listed_count();
        for (int i = 1; i <= count; ++i) Gl_putval(now, list_enable, i + 1);
    } else if (k >= 1 && k <= LIST_MAX) {
        Gl_putval(Db_getval(list_enable, k + 1) == 0 ? 1 : 0, list_enable, k + 1);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_generic_init_check() { Toggle_node_list(octl_init_list); }
void Set_generic_upload_check() { Toggle_node_list(octl_upload_list); }

void Set_init_check_flag() { init_check_flag = 1; }
void Set_upload_check_flag() { upload_check_flag = 1; }

void Copy_yxo_qr7()
{
    Box_text(box_text, sizeof box_text,
             {{1, 0}, {5, FPH_Press_1_to_continue}, {5, FPH_Press_2_to_cancel}, {1, 0}, {0, FPH_Copy_config_line_1},
              {0, FPH_Copy_config_line_2}, {0, FPH_Copy_config_line_3}, {0, FPH_Copy_config_line_4},
              {0, FPH_Copy_config_line_5}});
    Message_box(-1, Copy_answer, box_text, Get_phrase(FPH_Confirm_Operation));
}

void Enable_disable_all_GSP()
{
    const int count = std::min(int(Db_getval(gsp_count)), GSP_MAX);
    if (count != 0) Gl_putval(int32_t(global_v_fld->o), gsp_confirmed, RANGE, 1, count);
    Close_dialog();
}

void Show_GSP_service_dialog()
{
    // The service dialog is not part of every screen set; without it nothing opens.
    if (const screen_rec* dialog = Get_screen_rec(SCN_SHEDULE_SERVICE_DIALOG))
        Open_dialog(dialog, SERVICE_DIALOG_OFFSET);
}

void Remove_pack()
{
    audit_mode = AUDIT_OPERATOR;
    Delete_box(box_text, sizeof box_text,
               {FPH_Confirm_request_to, FPH_Delete_all_information, FPH_Configured_for_this_pack,
                FPH_Controller_and_its_cases});
    Message_box(-1, Remove_pack_answer, box_text, Get_phrase(FPH_Warning));
}

// The name of the chosen rack's pack: its pack controller's description, or the rack's label
// when the rack is no pack (the pack's node is held at the rack's number).
void Put_pack_name_rk()
{
    const int rack = int(cur_dim.index[DIM_RK]);
    char text[LINE_VALUE_TEXT_SIZE];
    std::memcpy(text, line_value.text, sizeof text);
    text[sizeof text - 1] = 0;
    if (Db_getval(refr_pack_enable, rack) != 0) {
        bp_addr a{};
        if (Bp_addr_get(&a, rfgn_pack, rack) != AOK || a.type == BP_INVALID || !Valid_node(a.bpidx)) return;
        Gl_puts(text, octl_description, int(a.bpidx), 1);
    } else {
        Gl_puts(text, refr_oil_type, rack);
    }
}

void Put_pack_case_controller_count()
{
    const int sg = int(cur_dim.index[DIM_SG]);
    if (line_value.value >= Db_getval(rfct_num_of_circuits, sg)) {
        Save_and_force();
        return;
    }
    kept_count = line_value;
    audit_mode = AUDIT_OPERATOR;
    Delete_box(box_text, sizeof box_text, {FPH_Confirm_request_to, FPH_Delete_case_controller, FPH_Configuration_dot});
    Message_box(-1, Case_count_answer, box_text, Get_phrase(FPH_Warning));
}
