// The generic members of the put-function family: writes of the line's own parameter that
// know nothing of what it means (by the kind of the entered value, into the element that the
// line's fixed index, the current selection and the list item choose), one field of a record
// parameter, a value of the board point on a list line, and the small members that save an
// index, leave a screen or pick a calculated point.
//
// Every write is global (the change travels to the partner units). A refused write is silent:
// the line shows the stored value again after the refresh.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/point_ref_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "text/phrases.h"
#include "ids/field_phrases.h"
#include "kernel/text_utils.h"

namespace {

constexpr int RECORD_BUF = 256;
constexpr int CALC_POINTS = 96;
constexpr uint16_t FIRST_POINT_NUMBER_PNUM = 4701;  // dbsy_digi_oi_bdpt_num
constexpr uint16_t LAST_POINT_NUMBER_PNUM = 4717;   // dbsy_octl_gn_bdpt_num
constexpr int REFUSAL_SECONDS = 10;

// Screens the members go to or look for on the screen history.

bool Came_from_a_detail_grid() { return History_contains(SCN_EVAP_DETAIL_GRID) || History_contains(SCN_PACK_DETAIL_GRID); }

// The generic write with item index k for the last dimension (0: the cur_dim entry).
int Write_line_value(const screen_field& f, int k)
{
    if (f.b != 0)
        return Write_entered_value(f.pnum, int(f.b), DIMLIST_OVERRIDE, &cur_dim, k);
    return Write_entered_value(f.pnum, DIMLIST_OVERRIDE, &cur_dim, k);
}

// After an integer write of a point number (the point-number parameter of on/off inputs,
// relays, sensors or variable outputs) that the database refused (VAL): the message line names
// the point that already uses the entered address. True when it did.
bool Explained_point_number(uint16_t pnum, int status)
{
    if (status != VAL) return false;
    for (uint8_t type = 0; type < 4; ++type)
        if (point_type_rec[type].pnum[0] == pnum)
            return Explain_point_refusal(type, uint16_t(line_value.value)) != 0;
    return false;
}

// Writes the value of the point on line k of a point list (count in element 1, then the
// board-point indexes); a line past the count writes nothing.
void Put_point_list_value(uint16_t list)
{
    const screen_field& f = *global_v_fld;
    if (f.pnum == 0) return;
    const int k = List_item_of(f.o);
    const int count = Db_getval(list, 1);
    if (k < 1 || count < k) return;
    const int bpidx = Db_getval(list, k + 1);
    const int status = Write_entered_value(f.pnum, BPINDEX, bpidx);
    if ((line_value.kind & 0xFF00) != LINE_KIND_INT) return;
    if (f.pnum < FIRST_POINT_NUMBER_PNUM || f.pnum > LAST_POINT_NUMBER_PNUM) return;
    if (Explained_point_number(f.pnum, status)) return;
    // A refused number that names no user keeps the message line as it is, so that the editor
    // says it was not accepted; only a number taken clears what an earlier refusal said.
    if (status == AOK) Set_msg_timeout(0);
}

// The typed address of the point a reference names goes to its type's point-number parameter;
// an address another point uses is refused there, and the message line names that point.
void Put_point_ref_address(uint16_t pnum, int k)
{
    const uint8_t bpidx = Point_ref_bpidx(pnum, k);
    if (bpidx == 0 || (line_value.kind & 0xFF00) != LINE_KIND_INT) return;
    const uint16_t number = point_type_rec[Point_ref_type(pnum)].pnum[0];
    Explained_point_number(number, Write_entered_value(number, BPINDEX, int(bpidx)));
}

}  // namespace

int Item_index_form_b() { return global_v_fld->o + (page_num - 1) * flds_per_page - 1; }

namespace {

constexpr uint8_t TYPE_OI = 0, TYPE_SI = 2;
// Channel types of a legacy board: 1 eight channels, 2 to 4 sixteen.
constexpr int32_t CHANNELS_8 = 1, CHANNELS_16_FIRST = 2, CHANNELS_16_LAST = 4;

// The point that uses a free address of an on/off or sensor input through its twin type: on a
// combined board the same channel of the other input type, on a legacy sixteen-channel board
// the other type's point of that channel. Shows the legacy boards' digit rule instead where the
// entered form does not fit the board; returns 1 then. Otherwise 0, with *user and *user_type
// set when a twin point uses the address.
int Twin_user(const bp_addr& point, uint8_t type, int* user, uint8_t* user_type)
{
    if (type != TYPE_OI && type != TYPE_SI) return 0;
    const uint8_t twin = type == TYPE_OI ? TYPE_SI : TYPE_OI;
    if (point.form == BP_FORM_XJT) {
        const int channel = point.point - min_devpt[type] + min_devpt[twin];
        *user = int(Db_getval(dbsy_xjt_bp_index, int(point.node), int(point.module), channel));
        *user_type = twin;
        return 0;
    }
    if (Db_getval(uwjo_legacy_iotype) != 1 || point.form >= 4) return 0;
    const int32_t channels = Db_getval(uwjo_cfg16_chan_typ, int(point.node));
    const bool sixteen = channels >= CHANNELS_16_FIRST && channels <= CHANNELS_16_LAST;
    bp_addr shown = point;
    if ((channels == CHANNELS_8 && point.wide) || (sixteen && !point.wide)) {
        Show_phrase_fmt_str(point.wide ? FPH_UWJ_8_Bd_Pt_must_be_1_digit : FPH_UWJ_16_Bd_Pt_must_be_2_digits,
                            Bp_addr_text(&shown));
        Set_msg_timeout(REFUSAL_SECONDS);
        return 1;
    }
    if (sixteen) {
        *user = int(Db_getval(twin == TYPE_OI ? dbsy_digi_oi_bp_index : dbsy_anlg_si_bp_index, int(point.node),
                              int(point.point)));
        *user_type = twin;
    }
    return 0;
}

}  // namespace

int Explain_point_refusal(uint8_t type, uint16_t number)
{
    if (type > 3) return 0;
    bp_addr point{};
    Bp_from_num(&point, type, number);
    if (point.type == BP_INVALID) return 0;
    int user = point.bpidx;
    uint8_t user_type = type;
    if (user == 0 && Twin_user(point, type, &user, &user_type)) return 1;
    if (user == 0) return 0;
    char name[32] = {};
    Bp_name_text(name, user_type, uint8_t(user));
    char text[MSG_LINE_WIDTH * 2];
    std::snprintf(text, sizeof text, "%s %s %s %s", Bp_addr_text(&point), Get_phrase(FPH_used_by),
                  point_type_rec[user_type].code, name);
    Show_msg_line(text);
    Set_msg_timeout(REFUSAL_SECONDS);
    return 1;
}

void Put_mmi_fld()
{
    const screen_field& f = *global_v_fld;
    if (f.pnum == 0) return;
    if (Is_point_ref_line()) {
        Put_point_ref_address(f.pnum, List_item_of(f.o));
        return;
    }
    const int status = Write_line_value(f, List_item_of(f.o));
    // A board address typed on a point-reference line (the point-number parameter through the
    // reference in b) that another point uses: say which one, as the point lists do.
    if (f.b != 0 && (line_value.kind & 0xFF00) == LINE_KIND_INT) Explained_point_number(f.pnum, status);
}

void Put_mmi_arr_fld()
{
    const screen_field& f = *global_v_fld;
    const int pidx = Db_pidx(f.pnum);
    const raw_layout* layout = Db_raw_layout(f.pnum);
    const int k = List_item_of(f.o);
    if (pidx < 0 || !layout || k < 1 || uint32_t(k) > layout->count || pdef[pidx].esize > RECORD_BUF) return;
    uint8_t record[RECORD_BUF] = {};
    if (f.b != 0)
        Db_geta(record, f.pnum, int(f.b), DIMLIST, &cur_dim);
    else
        Db_geta(record, f.pnum, DIMLIST, &cur_dim);
    const field_desc& d = layout->fields[k - 1];
    if (d.offset + d.size > pdef[pidx].esize) return;  // a layout wider than its element
    switch (line_value.kind & 0xFF00) {
    case LINE_KIND_TEXT: {
        char text[RECORD_BUF + 1] = {};
        const size_t keep = d.size > 0 ? d.size - 1u : 0u;
        Copy_text(text, line_value.text, int(keep < LINE_VALUE_TEXT_SIZE - 1 ? keep : LINE_VALUE_TEXT_SIZE - 1));
        Field_put_text(text, record, &d);
        break;
    }
    case LINE_KIND_INT:
        if (Field_put_long(line_value.value, record, &d) != 0) return;
        break;
    case LINE_KIND_FLOAT:
        if (Field_put_float(Fmt_from_display(Line_value_float(), d.format), record, &d) != 0) return;
        break;
    default:
        return;
    }
    if (f.b != 0)
        Gl_puta(record, f.pnum, int(f.b), DIMLIST, &cur_dim);
    else
        Gl_puta(record, f.pnum, DIMLIST, &cur_dim);
}

void Put_bp_fld() { Put_point_list_value(list_mmi_bp); }
void Put_bp_fld2() { Put_point_list_value(list_mmi_bp2); }

void Put_int_to_float()
{
    const screen_field& f = *global_v_fld;
    if (f.pnum == 0) return;
    const int k = List_item_of(f.o);
    const float v = float(line_value.value);
    if (f.b != 0)
        Gl_putfval_display(v, f.pnum, int(f.b), DIMLIST_OVERRIDE, &cur_dim, k);
    else
        Gl_putfval_display(v, f.pnum, DIMLIST_OVERRIDE, &cur_dim, k);
}

// The two bounds of the "run always" members: Enter on a line whose put function lies
// between them runs it even without an edit. Neither does anything itself.
void Run_always_aaa() {}
void Run_always_zzz() {}

void Run_always_hist_snapshot()
{
    if (Db_getval(hist_disp_sampling_realtime) != 0)
        Gl_putval(0, hist_disp_sampling_realtime);
    else if (line_value.value != 0)
        Gl_putval(1, hist_disp_sampling_realtime);
    Gl_putval(0, hist_disp_start_time);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Run_always_scroll_audit_trail() { Scroll_audit_trail(); }

void Run_always_set_calpt_screen()
{
    const int32_t point = line_value.value;
    if (point < 1 || point > CALC_POINTS) return;
    cur_dim.index[DIM_CALPT] = point;
    global_v_fld->link = SCN_CALCS_CNFG_STATUS_DETAIL;
    if (Db_getval(cal_formula_units, DIMLIST, &cur_dim) == 0) {
        // A point without a formula opens on its formula line in edit.
        Post_to_mmi(KEY_PLUSMINUS);
        Post_to_mmi(KEY_DOWN);
        Post_to_mmi(KEY_ENTER);
    }
}

void Exit_the_screen() { Leave_screen(); }

void Exit_the_graph_screen()
{
    if (!Came_from_a_detail_grid()) {
        Leave_screen();
        return;
    }
    global_v_fld->link = SCN_HIST_RETRIEVE_2;
    put_screen_on_stack = 0;  // the text view takes the graph view's place
}

void Exit_the_text_screen()
{
    if (Came_from_a_detail_grid()) put_screen_on_stack = 0;
    global_v_fld->link = SCN_GRAPH_HISTORY;
}

void Exit_qr7_alarm_screen()
{
    if (!History_contains(SCN_ALARM_MENU)) return;
    for (int i = 0; i < 3; ++i) Leave_screen();
}

void Save_and_force()
{
    Put_mmi_fld();
    Raise_refresh_mode(REFRESH_CLEAR);
}

// The DHCP and DNS lines of the Ethernet setup store what the user typed like any other line;
// nothing in the menus would ever open a gate in front of them.
void Save_and_force_config() { Save_and_force(); }

void Save_and_force_config_master() { Save_and_force(); }

void Save_and_force_ignoring_override()
{
    Put_mmi_fld_ignoring_override();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Reset_refrig_relays() { line_value.value = 0; }

void Put_sort() { Save_and_force(); }

void Put_mmi_fld_ignoring_override()
{
    const uint16_t offset = global_v_fld->o;
    global_v_fld->o = 0;
    Put_mmi_fld();
    global_v_fld->o = offset;
}

void Put_ignoring_override_refresh()
{
    Put_mmi_fld_ignoring_override();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_index()
{
    Put_rfct_alarm_override_bpidx();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_user_index()
{
    Gl_putval(line_value.value, mis_ucs_bp_index, int(global_v_fld->o));
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_rfct_alarm_override_bpidx()
{
    const uint16_t pnum = global_v_fld->b;
    if (pnum == 0) return;
    Gl_putval(line_value.value, pnum, DIMLIST, &cur_dim);
}
