// Value functions of the history screens: the logged-point lists, the five display slots, the
// sample table, the period shown and the statistics of the shown period.
//
// They never read history pages: the history side copies the samples (or the statistics) of
// the shown slots into hist_disp_sample_buf beforehand, and these functions pick a value out of
// it, name the point it belongs to and format it by the point's data type, parameter and unit.
#include "Mmi/get/gets_history.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/converters.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "ids/screens.h"
#include "Mmi/value_format.h"
#include "history/point_names.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/calendar.h"
#include "network/network.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int LDP_COUNT = 600;
constexpr int SLOTS = 5;
constexpr int SAMPLES = 60;
constexpr int DIGITAL_CLASS = 1;
constexpr int MAX_NODE_TYPE = 16;

int Offset() { return global_v_fld ? global_v_fld->o : 0; }

void Text(const char* s)
{
    std::strncpy(line_value.text, s ? s : "", LINE_VALUE_TEXT_SIZE - 1);
    line_value.text[LINE_VALUE_TEXT_SIZE - 1] = '\0';
}

void Number(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

bool Valid(int32_t ldp) { return ldp >= 1 && ldp <= LDP_COUNT && Db_getval(hist_ldp_create_time, ldp) != 0; }

// The point shown in display slot s of the view in use; 0 for a slot outside 1-5.
int32_t Slot_ldp(int s)
{
    if (s < 1 || s > SLOTS) return 0;
    const int view = std::clamp<int32_t>(Db_getval(hist_disp_auto_view), 0, 1) + 1;
    return Db_getval(hist_disp_dp, s, view);
}

int32_t Sample(int s, int b)
{
    if (s < 1 || s > SLOTS || b < 1 || b > SAMPLES) return HIST_CODE_NO_DATA;
    return Db_getval(hist_disp_sample_buf, s, b);
}

// The list entry of the served line, 0 when it is no entry of the list.
int Entry()
{
    const int n = List_item_of(uint16_t(Offset()));
    const int32_t size = Db_pinfo(13, list_ldp, 1);
    return n >= 1 && n <= Db_getval(list_count) && n <= size ? n : 0;
}

// The k-th slot (1-based) holding a valid point of the on/off class (digital) or of any other
// class; 0 when there are fewer.
int Class_slot(int k, bool digital)
{
    for (int s = 1; s <= SLOTS; ++s) {
        const int32_t ldp = Slot_ldp(s);
        if (!Valid(ldp)) continue;
        const bool is_digital = Bp_type_class(uint8_t(Db_getval(hist_ldp_node_type, ldp))) == DIGITAL_CLASS;
        if (is_digital == digital && --k == 0) return s;
    }
    return 0;
}

// Seconds between displayed samples for the display rate.
int32_t Display_step()
{
    static const int32_t steps[] = {5, 30, 60, 120, 600, 1800, 3600, 10800, 21600, 43200, 86400};
    const int32_t rate = std::clamp<int32_t>(Db_getval(hist_disp_display_rate), 1, 11);
    return steps[rate - 1];
}

void Node_type_text(int32_t ldp)
{
    if (!Valid(ldp)) return;
    const int32_t t = Db_getval(hist_ldp_node_type, ldp);
    if (t < 0 || t > MAX_NODE_TYPE) return Text("--");
    Text(Get_list_text(LIS_NODE_TYPE_ABBREV, t));
}

// Converts a whole number logged by a generic device into the selected unit: the value is
// taken in tenths, converted and rounded back to whole units.
int32_t Generic_whole(int32_t v, int f)
{
    int32_t tenths = v * 10;
    if (f == 18 && Db_getval(syst_mmiunits_temp) == 4) tenths = Degf_int_to_degc(tenths);
    else if (f == 17 && Db_getval(syst_mmiunits_pres) == 2) tenths = Psi_int_to_bar(tenths);
    else if (f == 19 && Db_getval(syst_mmiunits_temp) == 4) tenths = Degfd_int_to_degcd(tenths);
    else return v;
    return (tenths + (tenths < 0 ? -5 : 5)) / 10;
}

float Generic_decimal(int32_t v, int f)
{
    float g = float(v) / 10.0f;
    const bool celsius = Db_getval(syst_mmiunits_temp) == 4;
    if (f == 18 && celsius) g = (g - 32.0f) * 5.0f / 9.0f;
    else if (f == 17 && Db_getval(syst_mmiunits_pres) == 2) g = g / 14.5f;
    else if (f == 19 && celsius) g = g * 5.0f / 9.0f;
    return g;
}

// The air handler of a rooftop node reads carbon dioxide (its damper follows CO2).
bool Co2_reading(int node)
{
    const int32_t ah = Db_getval(octl_rtc_ah_num, BPINDEX, node);
    return Db_getval(hvdm_damper_enabled, ah) != 0
           && (Db_getval(hvdm_cntl_mthd, ah) == 3 || Db_getval(hvdm_co2_override, ah) != 0);
}

// The owner of analog point a1 is a leak detector, or a sensor in parts per million.
bool Whole_ppm(uint16_t p, int f, int a1)
{
    if (p == glob_leak_zone_ppm) return true;
    if (p != anlg_current_value) return false;
    int32_t idx[3];
    const int32_t owner = Db_slot_owner(0, a1, idx);
    return owner == glob_leak_detect || (owner == mis_si && f == 20);
}

void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Print(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line_value.text, LINE_VALUE_TEXT_SIZE, format, ap);
    va_end(ap);
}

// A statistic of the k-th analog slot (1 minimum, 2 maximum, 3 average).
void Analog_statistic(int i)
{
    line_value.kind = LINE_KIND_TEXT;
    const int s = Class_slot(Offset(), false);
    if (s == 0) return Text(" -----");
    const int32_t v = Sample(s, i);
    if (v < HIST_CODE_LIMIT) return Format_sample_code(line_value.text, v);
    const int32_t ldp = Slot_ldp(s);
    const int d = Db_getval(hist_ldp_data_type, ldp);
    const int f = Db_getval(hist_ldp_param_type, ldp);
    const uint16_t p = uint16_t(Db_getval(hist_ldp_param_num, ldp));
    float e = float(v);
    if (d == 2 || d == 15) {
        e = float(v) / 10.0f;
        if (p == emon_wnp_pfavg) return Print("%5.3f", double(e / 100.0f));
    }
    if (f >= 17 && f <= 19) e = Fmt_to_display(e, f);
    if (Whole_ppm(p, f, Db_getval(hist_ldp_param_args, ldp, 1))) Print("%5d", int(e));
    else Print("%5.1f", double(e));
}

// A statistic of the k-th on/off slot, or the text of its absence or code; false when the
// caller formats v.
bool Digital_statistic(int i, int32_t& v)
{
    line_value.kind = LINE_KIND_TEXT;
    const int s = Class_slot(Offset(), true);
    if (s == 0) {
        Text(" -----");
        return true;
    }
    v = Sample(s, i);
    if (v < HIST_CODE_LIMIT) {
        Format_sample_code(line_value.text, v);
        return true;
    }
    return false;
}

void Dp_number(bool digital)
{
    const int o = Offset();
    const int s = Class_slot(o, digital);
    line_value.kind = LINE_KIND_TEXT;
    Print("DP %d", s ? s : o);
}

}  // namespace

void Format_sample_code(char* out, int32_t code)
{
    char text[8] = {};
    switch (code) {
    case HIST_CODE_SUSPENDED: std::snprintf(text, sizeof text, " %.5s", Get_phrase(FPH_Susp)); break;
    case HIST_CODE_OFFLINE: std::snprintf(text, sizeof text, " %.5s", Get_phrase(FPH_OffLn)); break;
    case HIST_CODE_MASKED: std::strcpy(text, " *****"); break;
    case HIST_CODE_BLANK: break;
    default: std::strcpy(text, " -----"); break;
    }
    std::strcpy(out, text);
}

namespace {

// The sample v of logged data point ldp as a value (steps before the state words).
void Sample_value_text(int32_t ldp, int32_t v)
{
    const int d = Db_getval(hist_ldp_data_type, ldp);
    const int f = Db_getval(hist_ldp_param_type, ldp);
    const uint16_t p = uint16_t(Db_getval(hist_ldp_param_num, ldp));
    const int a1 = Db_getval(hist_ldp_param_args, ldp, 1);
    const int a2 = Db_getval(hist_ldp_param_args, ldp, 2);
    if (d == 0) {
        if (f == 2) return Text(Get_phrase(v != 0 ? FPH_On : FPH_Off));
        if (f == 4 || f == 5) {
            line_value.value = v;
            const uint16_t list = Db_choice_list_id(p, 999);
            const phrase_list_rec* rec = Get_list_rec(list);
            const bool listed = rec && v >= rec->first && v < rec->first + rec->count;
            return Text(listed ? Get_list_text(list, v) : Get_phrase(FPH_Error));
        }
        return Print("%5d", int(v));
    }
    if (d == 2 && p == anlg_current_value && Whole_ppm(p, f, a1)) return Print("%5d", int(v / 10));
    if (d == 2 && p == octl_rtc_current_value && a2 == 10 && Co2_reading(a1)) return Print("%5d", int(v));
    if (d != 2 && d != 15) {
        return Print("%5d", int(p == octl_generic_value ? Generic_whole(v, f) : v));
    }
    if (p == octl_generic_value) return Print("%5.1f", double(Generic_decimal(v, f)));
    if (p == emon_wnp_pfavg) return Print("%5.3f", double(Hist_sample_to_display(v, ldp) / 100.0f));
    Print("%5.1f", double(Hist_sample_to_display(v, ldp)));
}

// The state word of a case controller's or defrost module's state sample: the highest of its
// state bits 0 to 5; the value's text stays when none is set. The module's state starts from
// "OffLn".
void State_words(int32_t ldp, int32_t v)
{
    static constexpr uint16_t WORDS[] = {FPH_Refrg, FPH_Dfrst, FPH_DrpDn, FPH_FnDly, FPH_CsCln, FPH_CsOff};
    const uint16_t p = uint16_t(Db_getval(hist_ldp_param_num, ldp));
    const int a2 = Db_getval(hist_ldp_param_args, ldp, 2);
    const bool module = p == octl_dm_current_value && a2 == 7;
    if (!module && !(p == octl_52_current_value && a2 == 1)) return;
    if (module) Text(Get_phrase(FPH_OffLn));
    for (int bit = 5; bit >= 0; --bit)
        if ((uint32_t(v) >> bit) & 1u) return Text(Get_phrase(WORDS[bit]));
}

}  // namespace

void Get_history_data()
{
    line_value.kind = LINE_KIND_TEXT;
    const int o = Offset();
    const int32_t ldp = Slot_ldp(o);
    if (!Valid(ldp)) return Text(" -----");
    const int32_t v = Sample(o, global_v_fld ? global_v_fld->b : 0);
    if (v < HIST_CODE_LIMIT) return Format_sample_code(line_value.text, v);
    Sample_value_text(ldp, v);
    State_words(ldp, v);
}

void Get_hist_sample_rate()
{
    Number(0);
    const int n = Entry();
    if (n && Valid(Db_getval(list_ldp, n))) line_value.value = Db_getval(hist_ldp_samp_rate, Db_getval(list_ldp, n));
}

void Get_hist_datapoint_num()
{
    Number(0);
    const int n = Entry();
    if (n) line_value.value = Db_getval(list_ldp, n);
}

void Get_hist_datapoint_type()
{
    line_value.kind = LINE_KIND_TEXT;
    Text("");
    const int n = Entry();
    if (n) Node_type_text(Db_getval(list_ldp, n));
}

void Get_hist_select_status()
{
    // No presence test: a line past the list compares the list's stored element.
    const int n = List_item_of(uint16_t(Offset()));
    const int32_t size = Db_pinfo(13, list_ldp, 1);
    const int32_t ldp = n >= 1 && n <= size ? Db_getval(list_ldp, n) : 0;
    int32_t shown = 0;
    for (int s = 1; s <= SLOTS; ++s)
        if (Db_getval(hist_disp_dp, s, 1) == ldp) shown = 1;
    Number(shown);
}

void Get_hist_display_datapoint_type()
{
    line_value.kind = LINE_KIND_TEXT;
    Text("");
    Node_type_text(Slot_ldp(Offset()));
}

void Get_hist_display_dp_sample_rate()
{
    Number(0);
    const int32_t ldp = Slot_ldp(Offset());
    if (Valid(ldp)) line_value.value = Db_getval(hist_ldp_samp_rate, ldp);
}

void Get_hist_stats_sample_rate() { Get_hist_display_dp_sample_rate(); }

void Get_hist_num_of_node_datapoints()
{
    const int o = Offset();
    int32_t count = 0;
    for (int n = 1; n <= LDP_COUNT; ++n)
        if (Db_getval(hist_ldp_create_time, n) != 0 && Db_getval(hist_ldp_node_type, n) == o) ++count;
    Number(count);
}

void Get_hist_num_of_total_datapoints()
{
    int32_t count = 0;
    for (int n = 1; n <= LDP_COUNT; ++n)
        if (Db_getval(hist_ldp_create_time, n) != 0) ++count;
    Number(count);
}

void Get_hist_display_sample_time()
{
    line_value.kind = LINE_KIND_TEXT;
    Text("");
    const int o = Offset();
    const int32_t i = o == 255 ? Db_getval(hist_disp_graph_num_of_samples) : o;
    const int32_t step = Display_step();
    const int64_t t = int64_t(i - 1) * step + uint32_t(Db_getval(hist_disp_start_time));
    date_rec r{};
    if (t < 0 || t > int64_t(UINT32_MAX) || Secs_to_date_time(&r, uint32_t(t)) != 0) return;
    char text[DATE_TEXT_SIZE] = {};
    Format_date_time(text, &r, Sample_time_code(step), int(Db_getval(syst_mmiunits_date)),
                     int(Db_getval(syst_mmiunits_time)));
    Text(text);
}

int Sample_time_code(int32_t step) { return step < 60 ? 10 : step > 10799 ? 210 : 8; }

void Get_hist_display_end_time()
{
    Number(0);
    line_value.minimum = INT32_MIN;
    const uint32_t start = uint32_t(Db_getval(hist_disp_start_time));
    const int32_t step = Display_step();
    uint32_t end = 0;
    if (Is_current_screen(SCN_10_0501)) end = start + 11u * uint32_t(step);
    else if (Is_current_screen(SCN_10_0502))
        end = start + uint32_t(std::max<int32_t>(Db_getval(hist_disp_graph_num_of_samples) - 1, 0)) * uint32_t(step);
    else if (Is_current_screen(SCN_10_0100)) end = start + 86400u;
    line_value.value = int32_t(end);
}

void Get_hist_stats_min() { Analog_statistic(1); }
void Get_hist_stats_max() { Analog_statistic(2); }
void Get_hist_stats_avg() { Analog_statistic(3); }
void Get_hist_stats_analog_dpnum() { Dp_number(false); }
void Get_hist_stats_digital_dpnum() { Dp_number(true); }

void Get_hist_stats_on_time()
{
    int32_t v = 0;
    if (!Digital_statistic(1, v)) Print("%02d:%02d", int(v / 60), int(v % 60));
}

void Get_hist_stats_on_cycles()
{
    int32_t v = 0;
    if (!Digital_statistic(3, v)) Print("%5u", unsigned(v));
}

void Get_hist_stats_on_percentage()
{
    int32_t v = 0;
    if (Digital_statistic(2, v)) return;
    if (v < 1000) Print("%4.1f%%", double(v) / 10.0);
    else Print("%4u%%", unsigned(v / 10));
}

// ---- Collection state, unit names and labels of the point lists and slots ----------------

namespace {

constexpr int NODE_RT = 5;
constexpr int NODE_UM = 6;
constexpr int NODE_SI = 2;
constexpr int NODE_GN = 16;
constexpr char DEVICE_ONOFF_RECORD = 'B';
// Lists whose rows carry their own node type: the point screens of the history menu and the
// kind lists of the display set-up.
bool Row_has_own_type()
{
    const uint16_t id = current_screen_id;
    return id == SCN_HISTORY_POINTS || id == SCN_DISPLAY_POINT_SELECT || id == SCN_HIST_DISPLAY_CFG ||
           id == SCN_HIST_CFG_RACK || id == SCN_HIST_CFG_HVAC || id == SCN_HIST_CFG_LITE;
}

// The air handler a networked unit of the list serves, read through the node's ah_num
// parameter (board-point index form); its name, or an empty text for a line past the list.
void Unit_name_of_entry(uint16_t ah_num)
{
    Reset_line_value();
    line_value.kind = LINE_KIND_TEXT;
    const int n = Offset() != 0 ? Entry() : 0;
    if (n == 0) return;
    const int32_t ah = Db_getval(ah_num, BPINDEX, Db_getval(list_lkup, n));
    // A unit that serves no air handler (0) has no name to show; reading element 0 would fail.
    if (ah < 1 || ah > Db_pinfo(13, hvac_unit_name, 1)) return;
    char name[LINE_VALUE_TEXT_SIZE] = {};
    if (Db_gets(name, hvac_unit_name, ah) == 0) Text(name);
}

// The unit code of a generic device's logged parameter: its description record's unit, with
// temperatures and pressures in the selected display unit; -1 when the record is an on/off one
// or the description does not name the parameter.
int Device_unit(int node, int a2, int a3)
{
    const device_slot* s = Device_slot(Db_getval(octl_generic_file_idx, BPINDEX, node));
    const int index = a2 * 256 + a3;
    if (s == nullptr || !s->loaded || index < 1 || index > s->par_count || index > DEV_MAX_PARAMS) return -1;
    if (s->par_type[index - 1] == DEVICE_ONOFF_RECORD) return -1;
    const int u = s->par_units[index - 1];
    if (u == 3 || u == 4 || u == 15 || u == 16) return int(Db_getval(syst_mmiunits_temp));
    if (u == 1 || u == 2) return int(Db_getval(syst_mmiunits_pres));
    return u;
}

const char* Capacity_unit()
{
    if (Db_getval(rfsg_capacity_as_percentage) != 0) return Get_phrase(FPH_P8);
    static const char* const fallback[] = {"hp", "mBtu", "kW"};
    const int32_t t = Db_getval(rfsg_capacity_type);
    const uint16_t list = Db_choice_list_id(rfsg_capacity_type, 1);
    if (list != 0) return Get_list_text(list, t);
    return t >= 0 && t <= 2 ? fallback[t] : "";
}

// The unit of an energy meter's logged parameter in LIS_UNITS; -1 for other parameters.
int Meter_unit(uint16_t p)
{
    if (p == emon_wnp_reactive_pwr || p == emon_wnp_total_pwr) return 9;
    if (p == emon_wnp_phase_frequency) return 11;
    if (p == emon_wnp_phase_voltage) return 7;
    if (p == emon_wnp_phase_current) return 8;
    if (p == emon_wnp_pfavg) return 0;
    return -1;
}

// The unit label of logged point ldp. The slot lines check the device rule before the capacity
// rule and know the energy meters' units; the list lines do not.
void Unit_label(int32_t ldp, bool slot_line)
{
    const int t = Db_getval(hist_ldp_node_type, ldp);
    const uint16_t p = uint16_t(Db_getval(hist_ldp_param_num, ldp));
    const int f = Db_getval(hist_ldp_param_type, ldp);
    const int a1 = Db_getval(hist_ldp_param_args, ldp, 1);
    const int a2 = Db_getval(hist_ldp_param_args, ldp, 2);
    const int a3 = Db_getval(hist_ldp_param_args, ldp, 3);
    if (t == NODE_RT && a2 == 10 && Co2_reading(a1)) return Text(Get_phrase(FPH_ppm));
    if (t == NODE_SI) {
        const int32_t vt = Db_getval(anlg_value_type, BPINDEX, a1);
        if (vt >= 13 && vt <= 15) return Text(Db_getval(lite_photo_display_type) ? Get_phrase(FPH_fc) : Get_phrase(FPH_P8));
    }
    const auto device_rule = [&]() {
        if (t != NODE_GN) return false;
        const int u = Device_unit(a1, a2, a3);
        Text(u >= 0 ? Get_list_text(LIS_UNITS, u) : " ");
        return true;
    };
    if (slot_line && device_rule()) return;
    if (p == rfsg_current_capacity) return Text(Capacity_unit());
    if (!slot_line && device_rule()) return;
    if (slot_line && t == NODE_UM && Meter_unit(p) >= 0) return Text(Get_list_text(LIS_UNITS, Meter_unit(p)));
    Text(Get_list_text(LIS_UNITS, Fmt_unit_select(f)));
}

}  // namespace

void Get_hist_collection_state()
{
    Reset_line_value();
    line_value.kind = LINE_KIND_TEXT;
    const int32_t state = Db_getval(hist_state);
    Text(Get_phrase(state == 4 ? FPH_Resume_History : state == 5 ? FPH_Suspend_History : FPH_Start_History));
}

void Get_hist_carrier_unit_name() { Unit_name_of_entry(hvcr_ah_num); }
void Get_hist_rtc_unit_name() { Unit_name_of_entry(octl_rtc_ah_num); }
void Get_hist_qnlar_unit_name() { Unit_name_of_entry(hvac_ct_ah_num); }

void Get_hist_node_addr()
{
    Number(0);
    const int n = Entry();
    if (n == 0) return;
    bp_addr a{};
    Bp_from_bpidx(&a, uint8_t(Db_getval(list_nodetype, 1)), uint8_t(Db_getval(list_lkup, n)));
    line_value.value = a.number;
}

void Get_hist_datapoint_name()
{
    Reset_line_value();
    line_value.kind = LINE_KIND_TEXT;
    const int n = Entry();
    if (n == 0) return;
    const int type = Db_getval(list_nodetype, Row_has_own_type() ? n : 1);
    const uint8_t args[3] = {uint8_t(Db_getval(list_arg1, n)), uint8_t(Db_getval(list_arg2, n)),
                             uint8_t(Db_getval(list_arg3, n))};
    char name[HIST_NAME_SIZE] = {};
    Hist_point_name(name, type, uint16_t(Db_getval(list_pnum, n)), args);
    Text(name);
}

void Get_hist_datapoint_units_label()
{
    Reset_line_value();
    line_value.kind = LINE_KIND_TEXT;
    const int n = Entry();
    if (n && Valid(Db_getval(list_ldp, n))) Unit_label(Db_getval(list_ldp, n), false);
}

void Get_hist_display_dp_units_label()
{
    Reset_line_value();
    line_value.kind = LINE_KIND_TEXT;
    const int32_t ldp = Slot_ldp(Offset());
    if (Valid(ldp)) Unit_label(ldp, true);
    else Text(Get_list_text(LIS_UNITS, 0));
}
