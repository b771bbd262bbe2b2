// Value functions of the alarm screens: the action configured for the communication alarm of
// an I/O point, the alarm suspension and test countdowns, the software alarm suspension, the
// alarms of a generic networked device (shown or hidden, action, annunciator relays), the
// annunciator relays of case-temperature monitoring, and the action and relays configured for
// the alarm selected in the alarm log.
//
// A line of an I/O communication alarm screen belongs to the point-list entry item - 1 (its
// point type in the kind byte, node, module and point in the three indexes). An annunciator
// relay line is offered (its N flag) only while its alarm raises more than a log entry.
#include "Mmi/get/gets_alarm_cfg_ext.h"
#include "Mmi/menus/generic_screens.h"

#include <cstdio>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int GENERIC_ALARMS = 150;
constexpr int32_t TIMER_STOPPED = 1000000;
constexpr int32_t ACTION_RETIRED = 4;      // a stored action no longer offered: shown and kept as 0
constexpr int ALARM_HI_CASE_TEMP = 38, ALARM_LO_CASE_TEMP = 39, ALARM_IO_COMM = 69, ALARM_GENERIC = 206;
constexpr int LOG_SLOTS = 100;        // positions of the alarm log

// Screens of the communication alarms of module points, calculated points and the points of
// room controllers (group 4); the others list node points.
constexpr int ALARM_GROUP = 4;
constexpr int IO_KIND_KEPT_AS_16 = 21, IO_KIND_16 = 16;
constexpr int SCREEN_MODULE_POINTS = 505, SCREEN_CALCULATED_POINTS = 506, SCREEN_ROOM_POINTS = 509;

// An action that only logs (0) or is off (1) raises no relay.
bool Raises_relays(int32_t action) { return action != 0 && action != 1; }

// An integer value: an editable line edits it as a number.
void Integer(int32_t n)
{
    line_value.kind = LINE_KIND_INT;
    line_value.value = n;
}

void Offer(bool raise)
{
    if (global_v_fld) global_v_fld->n = raise ? 1 : 0;
}

// The point-list entry of the served line, null beyond the list.
const bdpt_list_entry* Listed_point()
{
    const int item = Line_item();
    return item >= 1 && item <= int(bdpt_list_len) ? &bdpt_list[item - 1] : nullptr;
}

bp_addr Point_of(const bdpt_list_entry& e)
{
    bp_addr a{};
    Bp_from_parts(&a, e.kind, e.index[0], e.index[1], e.index[2]);
    return a;
}

// The communication-alarm list shown: by its name in the screen table, else by its group and
// number.
bool Current_screen_is(uint16_t id, int number)
{
    if (current_screen_id == id) return true;
    return current_screen && current_screen->group == ALARM_GROUP && current_screen->number == number;
}

}  // namespace

comm_action_element Comm_action_element(const bdpt_list_entry& e)
{
    if (Current_screen_is(SCN_XJT_I_O_COMM_ALARM, SCREEN_MODULE_POINTS)) return {alms_xjt_comm_error, e.index[0], e.index[1]};
    if (Current_screen_is(SCN_CAL_I_O_COMM_ALARM, SCREEN_CALCULATED_POINTS)) return {alms_cal_comm_error, e.index[2], 0};
    if (Current_screen_is(SCN_RCV_I_O_COMM_ALARM, SCREEN_ROOM_POINTS)) {
        const bp_addr a = Point_of(e);
        return {alms_rcv_comm_error, Bp_type_class(a.type) + 1, a.bpidx};
    }
    // Type 21 points keep their action with the type 16 points.
    return {alms_io_comm_error, (e.kind == IO_KIND_KEPT_AS_16 ? IO_KIND_16 : e.kind) + 1, e.index[0]};
}

namespace {

int32_t Read(const comm_action_element& x)
{
    if (!x.valid()) return 0;
    return x.pnum == alms_cal_comm_error ? Db_getval(x.pnum, x.i1) : Db_getval(x.pnum, x.i1, x.i2);
}

void Countdown(int32_t seconds, uint16_t phrase)
{
    if (Is_gateway_mode() || seconds == TIMER_STOPPED) return;
    std::snprintf(line_value.text, sizeof line_value.text, "%s %02d:%02d:%02d", Get_phrase(phrase), int(seconds / 3600),
                  int(seconds / 60 % 60), int(seconds % 60));
}

// The value of node parameter pnum for the served line's generic alarm, 0 without one.
int32_t Generic_alarm_value(uint16_t pnum, int32_t i)
{
    return i < 0 ? 0 : Db_getval(pnum, DIMLIST_OVERRIDE, &cur_dim, i + 1);
}

// The value of node parameter pnum for alarm position k (1-based) of node `node`.
int32_t Node_alarm_value(uint16_t pnum, int node, int k)
{
    dimension_list at = cur_dim;
    at.index[DIM_OCTL] = node;
    return Db_getval(pnum, DIMLIST_OVERRIDE, &at, k);
}

// The alarm of the alarm log's detail screen.
struct logged_alarm {
    int type, a1, a2, a3;
};

logged_alarm Detailed_alarm()
{
    const int32_t pos = Db_getval(alog_alarm_detail);
    if (pos < 0 || pos >= LOG_SLOTS) return {-1, 0, 0, 0};
    return {Db_getval(alog_lookup, pos + 1), Db_getval(alog_arg1, pos + 1), Db_getval(alog_arg2, pos + 1),
            Db_getval(alog_arg3, pos + 1)};
}

}  // namespace

void Get_alarm_io_comm_action()
{
    const bdpt_list_entry* e = Listed_point();
    if (!e) return;
    const comm_action_element x = Comm_action_element(*e);
    const int32_t v = Read(x);
    if (v == ACTION_RETIRED) {
        if (x.pnum == alms_cal_comm_error)
            Gl_putval(0, x.pnum, x.i1);
        else
            Gl_putval(0, x.pnum, x.i1, x.i2);
        Integer(0);
        return;
    }
    Integer(v);
}

void Get_alarm_suspend_timer() { Countdown(Db_getval(acfg_suspend_timer), FPH_Suspended); }
void Get_alarm_test_timer() { Countdown(Db_getval(acfg_test_timer), FPH_Next_alarm); }

void Get_software_alarm_suspension()
{
    Get_mmi_fld();
    const int32_t v = line_value.value;
    Integer(v == 1 || v == 3 ? 1 : 0);
}

void Get_generic_alarm() { Integer(Generic_alarm_value(almg_generic_qr7, Find_generic_alarm_index())); }

void Get_gn_annun_rlys()
{
    const int32_t i = Find_generic_alarm_index();
    Integer(Generic_alarm_value(octl_gn_annun_rlys_sel, i));
    Offer(Raises_relays(Generic_alarm_value(almg_generic_qr7, i)));
}

void Get_mon_annun_rlys()
{
    Offer(false);
    const int p = Db_checkbp(rfct_case_temp, DIMLIST, &cur_dim);
    if (p == 0) return;
    Integer(Db_getval(global_v_fld->pnum, BPINDEX, p));
    const int32_t enable = Db_getval(list_enable, int(global_v_fld->o));
    Offer(enable == 2 || enable == 3);
}

void Get_gn_io_comm_annun_rlys()
{
    const bdpt_list_entry* e = Listed_point();
    if (!e) return;
    const bp_addr a = Point_of(*e);
    Integer(a.bpidx != 0 ? Db_getval(octl_gn_comm_annun_rlys_sel, BPINDEX, int(a.bpidx)) : 0);
    const comm_action_element node_action{alms_io_comm_error, e->kind + 1, e->index[0]};
    Offer(Raises_relays(Read(node_action)));
}

void Get_alarm_annun_rlys()
{
    const logged_alarm x = Detailed_alarm();
    Integer(0);
    if (x.type == ALARM_HI_CASE_TEMP || x.type == ALARM_LO_CASE_TEMP) {
        const int p = Db_checkbp(rfct_case_temp, x.a1, x.a2, x.a3);
        const uint16_t relays = x.type == ALARM_HI_CASE_TEMP ? rfct_ht_mon_annun_rlys_sel : rfct_lt_mon_annun_rlys_sel;
        if (p != 0) Integer(Db_getval(relays, BPINDEX, p));
    } else if (x.type == ALARM_IO_COMM) {
        bp_addr node{};
        Bp_from_node(&node, uint8_t(x.a1 - 1), uint8_t(x.a2));
        if (node.bpidx != 0) Integer(Db_getval(octl_gn_comm_annun_rlys_sel, BPINDEX, int(node.bpidx)));
    } else if (x.type == ALARM_GENERIC) {
        Integer(Node_alarm_value(octl_gn_annun_rlys_sel, x.a1, x.a2));
    }
}

void Get_alarm_setting()
{
    const logged_alarm x = Detailed_alarm();
    if (x.type == ALARM_HI_CASE_TEMP || x.type == ALARM_LO_CASE_TEMP) {
        const uint16_t setting = x.type == ALARM_HI_CASE_TEMP ? almr_hi_case_temp : almr_lo_case_temp;
        const int32_t c = Db_getval(setting, x.a1, x.a2, x.a3);
        Integer(c > 0 ? Db_getval(acfg_enable, c) : 0);
    } else if (x.type == ALARM_IO_COMM) {
        Integer(Read({alms_io_comm_error, x.a1, x.a2}));
    } else if (x.type == ALARM_GENERIC) {
        Integer(Node_alarm_value(almg_generic_qr7, x.a1, x.a2));
    }
}

void Get_alarm_hide()
{
    const int item = Line_item();
    const bool in_list = item >= 1 && item <= Db_getval(octl_generic_num_param_list);
    const int32_t wanted = in_list ? Db_getval(octl_generic_param_list, item) : 0;
    bool listed = false;
    for (int i = 1; in_list && i <= GENERIC_ALARMS && !listed; ++i)
        listed = Db_getval(octl_generic_alarm_list, DIMLIST_OVERRIDE, &cur_dim, i) == wanted;
    std::snprintf(line_value.text, sizeof line_value.text, "%s", listed ? "X" : " ");
}
