// History collection and history display puts: collection switched off for a while, a
// point's sample rate set (the logged data point deleted and created again), the automatic
// configuration and the full reset behind a yes/no line, the points chosen for the display,
// the manual and automatic views, and the shown window of time moved or ended at an entered
// time.
//
// `hist_disp_dp` holds five display slots in two columns: column 1 the points chosen by hand,
// column 2 the points of the automatic view. A logged point exists while its creation time is
// set. The yes/no lines share `mmi_cells`: cell 0 the answer, cell 1 the done flag, cell 2 the
// chosen automatic-configuration kind.
#include "Mmi/put/puts_history.h"

#include <algorithm>
#include <cstdio>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "history/hist_cursor.h"
#include "history/ldp_config.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int SLOTS = 5;
constexpr int LDP_COUNT = 600;
constexpr int MANUAL = 1;
constexpr int AUTO = 2;
constexpr int32_t HIST_COLLECTING = 5;
constexpr int32_t HIST_SUSPENDED = 4;
constexpr uint8_t ODP_NODE_TYPE = 255;
constexpr int32_t LIGHTING_PANEL = 7, CHANNEL_PANEL = 14;  // node types of the lighting display list
constexpr int32_t HIGHEST_SAMPLED_RATE = 7;  // rate codes 1 to 7 are sampled (5 s to an hour)
constexpr int REFUSAL_SECONDS = 5;
constexpr uint16_t AUTOCFG_KINDS_LIST = 6496;
constexpr int TABLE_ROWS = 12;
constexpr int32_t SECONDS_PER_DAY = 86400;

// Seconds of a rate code; 0 for a code without a rate.
int32_t Seconds(int32_t code) { return std::max<int32_t>(0, Hist_sample_interval(code)); }

bool Exists(int ldp) { return Db_getval(hist_ldp_create_time, ldp) != 0; }

int Type_of(int ldp) { return ldp >= 1 && ldp <= LDP_COUNT ? Db_getval(hist_ldp_node_type, ldp) : 1; }

void Leave_realtime()
{
    if (Db_getval(hist_disp_sampling_realtime) != 0) Gl_putval(0, hist_disp_sampling_realtime);
}

int Line_offset() { return global_v_fld ? global_v_fld->o : 0; }

uint8_t Confirm_suspend_history(uint8_t key)
{
    if (key == '1') {
        Gl_putval(HIST_SUSPENDED, hist_state);
        Raise_refresh_mode(REFRESH_CLEAR);
    } else if (key != '2') {
        return 0;
    }
    erase_messagebox = 1;
    return 0;
}

void Show_outcome(bool ok) { Show_phrase_msg(ok ? FPH_Operation_Successful : MPH_Operation_Failed); }

}  // namespace

void Put_hist_collection_state()
{
    if (Db_getval(hist_state) == HIST_COLLECTING) {
        Message_box(-1, Confirm_suspend_history, Get_phrase(MPH_Please_confirm_request_to_temp), nullptr);
        return;
    }
    Gl_putval(HIST_COLLECTING, hist_state);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_hist_datapoint_info()
{
    const int o = Line_offset();
    const int k = List_item_of(uint16_t(o));
    if (o == 0 || k > Db_getval(list_count)) {
        audit_mode = AUDIT_NONE;
        return;
    }
    const int32_t v = line_value.value;
    // A rate that is never sampled is refused before the point's present LDP is touched.
    if (v < 0 || v > HIGHEST_SAMPLED_RATE) {
        audit_mode = AUDIT_NONE;
        char text[64];
        std::snprintf(text, sizeof text, "%s %d", Get_phrase(FPH_Invalid_Greater_than_max), int(HIGHEST_SAMPLED_RATE));
        Show_msg_line(text);
        Set_msg_timeout(REFUSAL_SECONDS);
        return;
    }
    const int ldp = Db_getval(list_ldp, k);
    if (ldp != 0) {
        if (v == Db_getval(hist_ldp_samp_rate, ldp)) {
            audit_mode = AUDIT_NONE;
            return;
        }
        Request_delete_ldp(uint16_t(ldp));
    }
    Raise_refresh_mode(REFRESH_CLEAR);
    reget_audit_val = 0;
    if (v == 0) return;
    const uint32_t now = Secs_since_1970();
    // The point screens of the history menu mix node types: each row carries its own.
    const bool mixed = current_screen_id == SCN_HISTORY_POINTS || current_screen_id == SCN_DISPLAY_POINT_SELECT;
    int32_t type = Db_getval(list_nodetype, mixed ? k : 1);
    // The lighting display list holds panels and channel panels: list_lkup tells a row's type.
    if (!mixed && type == LIGHTING_PANEL && Db_getval(list_lkup, k) == CHANNEL_PANEL) type = CHANNEL_PANEL;
    if (type == ODP_NODE_TYPE) {
        const int32_t odp = Db_getval(list_odp, k);
        if (odp != 0 && odp <= Db_getval(odp_num_of_allocated_odps))
            Request_create_ldp(uint16_t(odp), ODP_NODE_TYPE, uint8_t(v), 0, 0, 0, now);
        return;
    }
    Request_create_ldp(uint16_t(Db_getval(list_pnum, k)), uint8_t(type), uint8_t(v), uint8_t(Db_getval(list_arg1, k)),
                       uint8_t(Db_getval(list_arg2, k)), uint8_t(Db_getval(list_arg3, k)), now);
}

void Check_hist_autocfg()
{
    const phrase_list_rec* list = Get_list_rec(AUTOCFG_KINDS_LIST);
    const int32_t first = list ? list->first : 0;
    const int32_t count = list ? list->count : 0;
    int32_t v = line_value.value;
    if (first < v && v < first + count) {
        mmi_cells[0] = 1;
    } else {
        v = first;
        line_value.value = v;
        mmi_cells[0] = 0;
    }
    mmi_cells[1] = 0;
    mmi_cells[2] = v;
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Do_hist_autocfg_if_yes()
{
    if (line_value.value != 0 && mmi_cells[1] == 0) {
        mmi_cells[1] = 1;
        Show_phrase_msg(FPH_Auto_Configure_In_Process);
        Show_outcome(Request_hist_autoconfig(uint8_t(mmi_cells[2]), Secs_since_1970()) != 0);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Check_hist_clear()
{
    mmi_cells[0] = line_value.value;
    mmi_cells[1] = 0;
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Do_hist_clear_if_yes()
{
    if (line_value.value != 0 && mmi_cells[1] == 0) {
        mmi_cells[1] = 1;
        Show_outcome(Request_hist_reset(true) != 0);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Config_hist_display_datapoint()
{
    const int ldp = Db_getval(list_ldp, List_item_of(uint16_t(Line_offset())));
    if (line_value.value == 1) {
        int slot = SLOTS;
        for (int s = 1; s <= SLOTS; ++s)
            if (Db_getval(hist_disp_dp, s, MANUAL) == 0) {
                slot = s;
                break;
            }
        Gl_putval(ldp, hist_disp_dp, slot, MANUAL);
        return;
    }
    for (int s = 1; s <= SLOTS; ++s)
        if (Db_getval(hist_disp_dp, s, MANUAL) == ldp) {
            Gl_putval(0, hist_disp_dp, s, MANUAL);
            return;
        }
}

void Clear_hist_display_datapoints()
{
    for (int s = 1; s <= SLOTS; ++s) Gl_putval(0, hist_disp_dp, s, MANUAL);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_hist_display_manual_view() { Gl_putval(0, hist_disp_auto_view); }

void Set_hist_display_auto_view()
{
    Gl_putval(1, hist_disp_auto_view);
    bool fill_manual = true;
    for (int s = 1; s <= SLOTS; ++s)
        if (Db_getval(hist_disp_dp, s, MANUAL) != 0) fill_manual = false;
    const int t = Db_getval(list_nodetype, 1);
    const int have = Db_getval(hist_num_of_ldps);
    int j = 1;
    for (int k = 1; k <= LDP_COUNT && j <= SLOTS && j <= have; ++k) {
        if (!Exists(k) || Db_getval(hist_ldp_node_type, k) != t) continue;
        Gl_putval(k, hist_disp_dp, j, AUTO);
        if (fill_manual) Gl_putval(k, hist_disp_dp, j, MANUAL);
        ++j;
    }
    if (j > 1)
        for (; j <= SLOTS; ++j) Gl_putval(0, hist_disp_dp, j, AUTO);
}

void Set_hist_display_auto_next()
{
    int a = 0;
    for (int s = SLOTS; s >= 1 && a == 0; --s) a = Db_getval(hist_disp_dp, s, AUTO);
    const int t = Type_of(a);
    const int have = Db_getval(hist_num_of_ldps);
    int j = 1;
    for (int n = a + 1; n <= LDP_COUNT && j <= SLOTS && j <= have; ++n) {
        if (!Exists(n) || Db_getval(hist_ldp_node_type, n) != t) continue;
        Gl_putval(n, hist_disp_dp, j, AUTO);
        ++j;
    }
    if (j > 1)
        for (; j <= SLOTS; ++j) Gl_putval(0, hist_disp_dp, j, AUTO);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_hist_display_auto_prev()
{
    const int a = Db_getval(hist_disp_dp, 1, AUTO);
    const int t = Type_of(a);
    int j = SLOTS;
    for (int n = std::min(a - 1, LDP_COUNT); n >= 1 && j >= 1; --n) {
        if (!Exists(n) || Db_getval(hist_ldp_node_type, n) != t) continue;
        Gl_putval(n, hist_disp_dp, j, AUTO);
        --j;
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Step_hist_display_time(int forward)
{
    Leave_realtime();
    const int32_t n = current_screen_id == SCN_10_0501 ? TABLE_ROWS : Db_getval(hist_disp_graph_num_of_samples);
    const int32_t d = Seconds(Db_getval(hist_disp_display_rate));
    const int32_t u = Db_getval(hist_disp_scroll_rate);
    int32_t step = 0;
    if (u == 12) step = d;
    else if (u == 13) step = n * d / 2;
    else if (u == 14) step = n * d;
    else if (u >= 1 && u <= 11) step = Seconds(u);
    const int32_t start = Db_getval(hist_disp_start_time);
    Gl_putval(forward ? start + step : start - step, hist_disp_start_time);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Scroll_history() { Step_hist_display_time(Line_offset()); }

void End_realtime_then_save_and_force()
{
    Leave_realtime();
    Save_and_force();
}

void Put_hist_display_end_time()
{
    Leave_realtime();
    const int32_t e = line_value.value;
    const int32_t rate = Seconds(Db_getval(hist_disp_display_rate));
    int32_t start = 0;
    if (current_screen_id == SCN_10_0501)
        start = e - (TABLE_ROWS - 1) * rate;
    else if (current_screen_id == SCN_10_0502)
        start = e - (Db_getval(hist_disp_graph_num_of_samples) - 1) * rate;
    else if (current_screen_id == SCN_10_0100)
        start = e - SECONDS_PER_DAY;
    Gl_putval(start, hist_disp_start_time);
    Raise_refresh_mode(REFRESH_CLEAR);
}
