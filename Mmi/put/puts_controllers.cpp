// The put functions of the networked controllers' screens: sensor channels and service commands
// of the Brevane and JQV case controllers, channel types, offsets, output overrides and mode set
// points of the Quenlar rooftop controllers, the service pin and commands of the Quenlar, Carrier
// and generic HVAC units, the rooftop controllers' initialisation range and set-point inputs, the
// sensor counts and alarm class of HVAC units, and the names and overrides of lighting panels.
//
// The line's sensor, channel, output or set point is the line's item (form A, Mmi/value_format.h);
// the unit, circuit, panel or breaker comes from the selection (`cur_dim`). A node's raw record
// is read whole, changed at its fixed byte offsets (little-endian as stored) and written back
// globally, so the I/O task sends it; a node that is not configured is left alone.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/screen_lists.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/put/puts_nodes.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "network/network.h"

namespace {

constexpr int RECORD_MAX = 32;
constexpr int MAX_SENSORS = 5;             // humidity and dew-point sensors together
constexpr int BRVN_SENSORS = 6;
constexpr int BRVN_LIGHT_ITEM = 7;
constexpr int32_t BRVN_LIGHT_TYPE = 3;
constexpr int JQV_SENSORS = 18;
constexpr int JQV_CASE_SENSORS = 16;        // sensors 17 and 18 hold a channel alone
constexpr int JQV_CHANNELS = 11;
constexpr int32_t JQV_ALONE_TYPE = 2;
constexpr int QNLAR_OUTPUTS = 24;
constexpr int QNLAR_CHANNELS = 10;
constexpr int QNLAR_FIRST_SWITCH_ITEM = 15;
constexpr int QNLAR_LAST_SWITCH_ITEM = 19;
constexpr int32_t QNLAR_SWITCH_TYPE = 3;
constexpr int MESSAGE_SECONDS = 3;
constexpr int DUTY_MESSAGE_SECONDS = 2;
constexpr int SENSOR_MESSAGE_SECONDS = 5;
constexpr int32_t POWERLINK_PANEL = 7;

// Brevane update and JQV status records: the request word at bytes 0-1.
constexpr int REQUEST_WORD = 0;
// Quenlar output record: overridden outputs, their states, outputs that take no override.
constexpr int OVR_SET = 9;
constexpr int OVR_STATE = 12;
constexpr int OVR_NONE = 15;

// Screens of the alarm class choice. The screen table has one alarm configuration list, which
// shows the alarm types of the class in list_class; the controller kinds that had pages of
// their own are shown on it too.

// Software version from which the rooftop controller knows the extended damper codes.
constexpr int RTC_EXTENDED_VERSION = 117;
constexpr int RTC_VERSION_AT = 10;

// The mode byte of the case controllers' service settings: 1 on, 2 off, anything else automatic.
uint8_t Jqv_mode_byte(int32_t v)
{
    switch (v) {
    case 1: return 0xE4;
    case 2: return 0x80;
    default: return 0x00;
    }
}

int Item() { return List_item_of(global_v_fld->o); }
int Unit() { return int(cur_dim.index[DIM_AH]); }

int32_t Entered_int() { return line_value.value; }
float Entered_float()
{
    return (line_value.kind & 0xFF00) == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
}

// A node's raw record: read whole, written back whole.
struct node_record {
    uint8_t bytes[RECORD_MAX] = {};
    int size = 0;
    uint16_t pnum = 0;
    int node = 0;

    bool Has(int off, int n = 1) const { return off >= 0 && off + n <= size; }
    void Set(int off, uint8_t v)
    {
        if (Has(off)) bytes[off] = v;
    }
    void Set16(int off, uint16_t v)
    {
        if (!Has(off, 2)) return;
        bytes[off] = uint8_t(v & 0xFF);
        bytes[off + 1] = uint8_t(v >> 8);
    }
    bool Bit(int off, int k) const { return Has(off + k / 8) && (bytes[off + k / 8] >> (k % 8) & 1U) != 0; }
    void Set_bit(int off, int k, bool on)
    {
        if (!Has(off + k / 8)) return;
        const uint8_t m = uint8_t(1U << (k % 8));
        bytes[off + k / 8] = on ? uint8_t(bytes[off + k / 8] | m) : uint8_t(bytes[off + k / 8] & ~m);
    }
    void Write_back() const { Gl_puta(bytes, pnum, BPINDEX, node); }
};

// Reads record pnum of node (a board-point index); false without a node or on a failed read.
bool Read_record(node_record* r, uint16_t pnum, int node)
{
    *r = node_record{};
    const int p = Db_pidx(pnum);
    if (node <= 0 || p < 0 || pdef[p].esize > RECORD_MAX) return false;
    if (Db_geta(r->bytes, pnum, BPINDEX, node) != AOK) return false;
    r->size = pdef[p].esize;
    r->pnum = pnum;
    r->node = node;
    return true;
}

// The board point of the case controller of the evaporator shown (the row the service screens'
// value functions read); 0 when none.
int Case_node(uint16_t addr_pnum)
{
    const sel_list_entry e = Picked_evaporator();
    if (e.sg == 0 || e.ct == 0 || e.ca == 0) return 0;
    bp_addr a{};
    if (Bp_addr_get(&a, addr_pnum, int(e.sg), int(e.ct), int(e.ca)) != 0) return 0;
    return a.bpidx;
}

// The board point of the selected unit's Quenlar controller; 0 when none.
int Quenlar_node()
{
    bp_addr a{};
    if (Bp_addr_get(&a, hvac_ct_addr, DIMLIST, &cur_dim) != 0) return 0;
    return a.bpidx;
}

// Element k (the last index) of a parameter of the selected circuit or unit.
int32_t Sel(uint16_t pnum, int k) { return Db_getval(pnum, DIMLIST_OVERRIDE, &cur_dim, k); }
void Put_sel(int32_t v, uint16_t pnum, int k) { Gl_putval(v, pnum, DIMLIST_OVERRIDE, &cur_dim, k); }
int32_t Of_unit(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &cur_dim); }

void Refused(uint16_t phrase, int seconds)
{
    Show_phrase_for(phrase, seconds);
    Raise_refresh_mode(REFRESH_CLEAR);
}

// A count or limit refused: the message line says for a while which way it lies past (negative:
// below), so that it does not stand beside a value entered after it.
void Said_past_limit(double v)
{
    Show_phrase_for(v < 0 ? FPH_Invalid_Less_than_min : FPH_Invalid_Greater_than_max, DUTY_MESSAGE_SECONDS);
}

// The JQV channel of sensor a of the selected circuit; 0 when none.
int Jqv_channel(int a) { return a >= 1 && a <= JQV_SENSORS ? int(Sel(rfdc_sensor_channel, a)) : 0; }

bool Jqv_channel_used(int v, int first, int last, int except = 0)
{
    for (int s = first; s <= last; ++s)
        if (s != except && Jqv_channel(s) == v) return true;
    return false;
}

// The Quenlar channel of configuration input item of the selected unit; 0 when none.
int Qnlar_channel(int item)
{
    const int c = item >= 1 ? int(Sel(hvac_ct_chan_for_cfg_type, item)) : 0;
    return c >= 1 && c <= QNLAR_CHANNELS ? c : 0;
}

// The damper control code that the rooftop controller's initialisation sends for unit i.
int32_t Rtc_damper_code(int unit)
{
    const int32_t m = Db_getval(hvdm_cntl_mthd, unit);
    const int32_t e = Db_getval(hvdm_econ_cntl_mthd, unit);
    int version = 0;
    bp_addr a{};
    if (Bp_addr_get(&a, rtc_addr, unit) == 0 && a.bpidx != 0) {
        node_record r;
        if (Read_record(&r, octl_rtc_current_value2, a.bpidx) && r.Has(RTC_VERSION_AT, 2))
            version = r.bytes[RTC_VERSION_AT] | r.bytes[RTC_VERSION_AT + 1] << 8;
    }
    int32_t code = 66;
    switch (m) {
    case 0: code = 0; break;
    case 1: code = 1; break;
    case 2:
        code = e == 1 ? 3 : (e == 2 && version >= RTC_EXTENDED_VERSION) ? 8 : 2;
        break;
    case 3: code = version >= RTC_EXTENDED_VERSION ? 9 : 4; break;
    default: break;
    }
    if (m != 3 && Db_getval(hvdm_co2_override, unit) != 0) code |= 4;
    return code;
}

// The end of the initialisation range limited to the units configured.
int32_t Init_unit_limited(int32_t v)
{
    const int32_t n = Db_getval(hvac_num_of_ahu);
    if (v > n) v = n;
    return v < 1 ? 1 : v;
}

}  // namespace

// ---- HVAC unit sensors ----

void Put_num_of_humidity_sensors()
{
    const int32_t v = Entered_int();
    if (v < 0 || v > MAX_SENSORS - Db_getval(hvac_num_dept_sensors)) return Said_past_limit(v);
    Gl_putval(v, hvac_num_humi_sensors);
    Save_and_force();
}

void Put_num_of_dewpoint_sensors()
{
    const int32_t v = Entered_int();
    if (v < 0 || v > MAX_SENSORS - Db_getval(hvac_num_humi_sensors)) return Said_past_limit(v);
    Gl_putval(v, hvac_num_dept_sensors);
    Save_and_force();
}

// ---- Brevane case controller ----

void Put_BRVN_Channel_Num()
{
    const int32_t v = Entered_int();
    const int item = Item();
    if (v != 0 && item == BRVN_LIGHT_ITEM) {
        for (int s = 1; s <= BRVN_SENSORS; ++s)
            if (Sel(rfdm_sensor_channel, s) == v) Put_sel(BRVN_LIGHT_TYPE, rfdm_sensor_type, s);
    } else if (v != 0 && item >= 1 && item <= BRVN_SENSORS) {
        for (int s = 1; s <= BRVN_SENSORS; ++s)
            if (Sel(rfdm_sensor_channel, s) == v) {
                Put_sel(Sel(rfdm_sensor_type, s), rfdm_sensor_type, item);
                break;
            }
    }
    Save_and_force();
}

void Put_BRVN_Channel_Type()
{
    const int item = Item();
    const int32_t c = item >= 1 && item <= BRVN_LIGHT_ITEM ? Sel(rfdm_sensor_channel, item) : 0;
    // A sensor without a channel shares it with nobody: only its own line is written.
    if (c != 0)
        for (int s = 1; s <= BRVN_SENSORS; ++s)
            if (Sel(rfdm_sensor_channel, s) == c) Put_sel(Entered_int(), rfdm_sensor_type, s);
    Save_and_force();
}

void Put_BRVN_service()
{
    Raise_refresh_mode(REFRESH_CLEAR);
    node_record r;
    if (!Read_record(&r, octl_dm_update_value, Case_node(rfdm_addr))) return;
    const int32_t v = Entered_int();
    const bool mode_value = v >= 0 && v <= 2;
    r.Set16(REQUEST_WORD, 1);
    switch (Item()) {
    case 2: if (mode_value) r.Set(11, Jqv_mode_byte(v)); break;
    case 3: if (mode_value) r.Set(12, Jqv_mode_byte(v)); break;
    case 4: if (mode_value) r.Set(20, Jqv_mode_byte(v)); break;
    case 5: if (mode_value) r.Set(13, Jqv_mode_byte(v)); break;
    case 7: if (mode_value) r.Set(14, Jqv_mode_byte(v)); break;
    case 8: r.Set16(18, uint16_t(v & 0xFF)); break;
    case 9: r.Set(9, uint8_t(v)); break;
    case 10: r.Set(21, uint8_t(v)); break;
    default: r.Set16(REQUEST_WORD, 0); break;
    }
    r.Write_back();
}

void Wink_BRVN_case() { Send_node_reset(); }

void Set_brvn_ash_duty_cycle()
{
    const int item = Item();
    const int32_t v = Entered_int();
    if (item >= 1 && item <= BRVN_SENSORS) {
        if (item % 2 == 1 && v > Sel(rfdm_ash_duty_cycle, item + 1)) return Refused(FPH_Invalid_Greater_than_max, DUTY_MESSAGE_SECONDS);
        if (item % 2 == 0 && v < Sel(rfdm_ash_duty_cycle, item - 1)) return Refused(FPH_Invalid_Less_than_min, DUTY_MESSAGE_SECONDS);
    }
    Put_mmi_fld();
}

// ---- JQV case controller ----

void Put_JQV_service()
{
    const int item = int(global_v_fld->o);
    const int32_t v = Entered_int();
    if (item < 0 || item >= JQV_OVRDS_COUNT || v == jqv_ovrds[item]) return;
    node_record r;
    if (!Read_record(&r, octl_dc_status_out, Case_node(rfdc_addr))) return;
    jqv_ovrds[item] = v;
    bool valid = true;
    auto percent = [&](int at) {
        if (v < 0 || v > 100) return void(valid = false);
        r.Set(at, uint8_t(v != 0 ? (v | 0x80) : 0));
    };
    switch (item) {
    case 0: percent(8); break;
    case 1: percent(9); break;
    case 5: percent(12); break;
    case 2: r.Set(13, Jqv_mode_byte(v)); break;
    case 3: r.Set(10, Jqv_mode_byte(v)); break;
    case 4: r.Set(11, Jqv_mode_byte(v)); break;
    case 6:
        if (v < 0 || v > 999) valid = false;
        else r.Set16(2, uint16_t(v));
        break;
    case 7:
        if (v < 0 || v > 7) valid = false;
        else r.Set(7, uint8_t(1U << v));
        break;
    default: valid = false; break;
    }
    if (!valid) return Raise_refresh_mode(REFRESH_CLEAR);
    r.Set16(REQUEST_WORD, 1);
    r.Write_back();
}

void Put_JQV_Channel_Num()
{
    const int a = Item();
    const int32_t v = Entered_int();
    if (a < 1 || a > JQV_SENSORS || v < 0 || v > JQV_CHANNELS) return Raise_refresh_mode(REFRESH_CLEAR);
    const int p = Jqv_channel(a);
    if (v == 0) {
        Put_sel(0, rfdc_sensor_channel, a);
    } else if (a > JQV_CASE_SENSORS) {
        if (Jqv_channel_used(v, 1, JQV_SENSORS, a)) return;
        Put_sel(v, rfdc_sensor_channel, a);
        Put_sel(JQV_ALONE_TYPE, rfdc_sensor_type, v);
        Raise_refresh_mode(REFRESH_CLEAR);
    } else {
        if (Jqv_channel_used(v, JQV_CASE_SENSORS + 1, JQV_SENSORS)) return Raise_refresh_mode(REFRESH_CLEAR);
        Put_sel(v, rfdc_sensor_channel, a);
    }
    if (p != 0 && p != v && !Jqv_channel_used(p, 1, JQV_CASE_SENSORS)) {
        Put_sel(0, rfdc_sensor_type, p);
        Raise_refresh_mode(REFRESH_CLEAR);
    }
}

void Put_JQV_Channel_Type()
{
    const int a = Item();
    const int c = Jqv_channel(a);
    if (c >= 1 && c <= JQV_CHANNELS)
        Put_sel(a > JQV_CASE_SENSORS ? JQV_ALONE_TYPE : Entered_int(), rfdc_sensor_type, c);
    else
        line_value.value = 0;
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_JQV_Channel_Offset()
{
    const int c = Jqv_channel(Item());
    if (c >= 1 && c <= JQV_CHANNELS) Gl_putfval_display(Entered_float(), rfdc_channel_offset, DIMLIST_OVERRIDE, &cur_dim, c);
    Raise_refresh_mode(REFRESH_CLEAR);
}

// ---- service pins ----

// The unit's address parameter names the node's board point; the request goes to its address.
void Show_pin_msg_qnlar()
{
    Send_service_pin_request(Selected_node(NODE_TYPE_CT, hvac_ct_addr), 871, NODE_TYPE_CT, 0);
}
void Show_pin_msg_hvac_gn()
{
    Send_service_pin_request(Selected_node(NODE_TYPE_GENERIC, hvgn_addr), 891, NODE_TYPE_GENERIC, 1);
}
void Show_pin_msg_carrier()
{
    Send_service_pin_request(Selected_node(NODE_TYPE_CARRIER, hvcr_addr), 878, NODE_TYPE_CARRIER, 0);
}

// ---- Quenlar rooftop controller ----

void Put_QNLAR_channel_type()
{
    const int item = Item();
    const int c = Qnlar_channel(item);
    if (c == 0) return Raise_refresh_mode(REFRESH_CLEAR);
    if (item >= QNLAR_FIRST_SWITCH_ITEM && item <= QNLAR_LAST_SWITCH_ITEM && Entered_int() != QNLAR_SWITCH_TYPE) return;
    Put_sel(Entered_int(), hvac_ct_channel_type, c);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_QNLAR_channel_offset()
{
    const int item = Item();
    const int c = Qnlar_channel(item);
    if (c == 0) return;
    if ((item == 13 || item == 14) && Qnlar_rh_humidity_snsr_type() != 0) {
        // A relative humidity offset has no unit to convert: it is stored as entered, whole.
        const float whole = float(int32_t(Entered_float()));
        Gl_putf(&whole, hvac_ct_chan_offsets, DIMLIST_OVERRIDE, &cur_dim, c);
    } else {
        Gl_putfval_display(Entered_float(), hvac_ct_chan_offsets, DIMLIST_OVERRIDE, &cur_dim, c);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_QNLAR_output_override()
{
    std::snprintf(line_value.text, sizeof line_value.text, "*");
    const int o = Item() - 1;
    const int32_t v = Entered_int();
    if (o < 0 || o >= QNLAR_OUTPUTS || v < 0 || v > 2) return;
    node_record r;
    if (!Read_record(&r, hvac_ct_nvostatus, Quenlar_node())) return;
    if (r.Bit(OVR_NONE, o)) return;
    r.Set_bit(OVR_SET, o, v != 0);
    r.Set_bit(OVR_STATE, o, v == 1);
    r.Write_back();
}

void Init_QNLAR() { Ct_init_step(5); }
void Upload_QNLAR() { Ct_init_step(1); }

void Send_carrier_msg()
{
    const int item = Item();
    if (item != 1 && item != 2) return;
    if (Send_ct_values(uint8_t(item), uint8_t(item + 1)) == 0) return;
    Show_phrase_msg(FPH_Operation_Successful);
    Set_msg_timeout(MESSAGE_SECONDS);
}

// The mode set points stay ordered: cooling (element 2) at least one degree above the
// heat-reclaim point (4) and two above the heating point (5), the heat-reclaim point one above
// the heating point. A neighbour whose stages exist is a hard limit; one without stages is
// pushed along.
void Qnlar_setpoint_limiting()
{
    const uint16_t pnum = global_v_fld->pnum;
    const int element = Item();
    float v = Entered_float();
    if (!Display_units_are_stored()) v = Fmt_from_display(v, FMT_F2DEGF);
    auto get = [&](int e) { return Db_getfval(pnum, DIMLIST_OVERRIDE, &cur_dim, e); };
    auto put = [&](int e, float x) { Gl_putf(&x, pnum, DIMLIST_OVERRIDE, &cur_dim, e); };
    const float s2 = get(2), s4 = get(4), s5 = get(5);
    const bool cl = Of_unit(hvcl_num_of_cool_stages) != 0;
    const bool hr = Of_unit(hvht_num_of_htrm_stages) != 0;
    const bool ht = Of_unit(hvht_num_of_aux_heat_stages) != 0;
    switch (element) {
    case 2:
        if (v < -38) return;
        if (hr && ht) {
            if (v >= s4 + 1 && v >= s5 + 2) put(2, v);
        } else if (hr) {
            if (v >= s4 + 1) put(2, v);
        } else if (ht) {
            if (v < s5 + 2) return;
            put(2, v);
            if (v < s4 + 1) put(4, v - 1);
        } else {
            put(2, v);
            if (v < s4 + 1) put(4, v - 1);
            if (v < s5 + 2) put(5, v - 2);
        }
        break;
    case 4:
        if (v < -39 || v > 149) return;
        if (cl && ht) {
            if (v <= s2 - 1 && v >= s5 + 1) put(4, v);
        } else if (cl) {
            if (v > s2 - 1) return;
            put(4, v);
            if (v < s5 + 1) put(5, v - 1);
        } else if (ht) {
            if (v < s5 + 1) return;
            put(4, v);
            if (v > s2 - 1) put(2, v + 1);
        } else {
            put(4, v);
            if (v > s2 - 1) put(2, v + 1);
            if (v < s5 + 1) put(5, v - 1);
        }
        break;
    case 5:
        if (v > 148) return;
        if (cl && hr) {
            if (v <= s4 - 1 && v <= s2 - 2) put(5, v);
        } else if (hr) {
            if (v <= s4 - 1) put(5, v);
        } else if (cl) {
            if (v > s2 - 2) return;
            put(5, v);
            if (v > s4 - 1) put(4, v + 1);
        } else {
            put(5, v);
            if (v > s2 - 2) put(2, v + 2);
            if (v > s4 - 1) put(4, v + 1);
        }
        break;
    default: break;
    }
}

void Qnlar_channel_assign_limit()
{
    if (Of_unit(hvac_cntl_mthd) == 5 || Entered_int() <= 5) Put_mmi_fld();
    else Said_past_limit(Entered_int());
}

void Qnlar_input_assign_limit()
{
    if (Of_unit(hvac_cntl_mthd) == 5 || Entered_int() <= 6) Put_mmi_fld();
    else Said_past_limit(Entered_int());
}

void Qnlar_no_gas_valve()
{
    if (Of_unit(hvac_ct_gas_valve_enable) == 0) Save_and_force();
}

void Qnlar_no_var_fan()
{
    if (Of_unit(hvac_ct_air_flow_control) != 1) Save_and_force();
}

// ---- HVAC unit alarms ----

// The alarm list of a unit's kind: an air handler or rooftop unit opens the alarm configuration
// list, a Quenlar unit its own alarm configuration (with the unit's alarm delay) and a Carrier
// unit goes back to the HVAC alarm menu.
void Set_HVAC_alarm_class()
{
    const int item = Item();
    const int unit = item >= 1 ? item : Unit();
    global_v_fld->link = SCN_ALARM_CONFIGURATION;
    switch (Db_getval(hvac_cntl_mthd, unit)) {
    case 0:
    case 1:
    case 3: Gl_putval(11, list_class); break;
    case 2: Gl_putval(15, list_class); break;
    case 4:
    case 5:
        Gl_putval(21, list_class);
        global_v_fld->link = SCN_QNLAR_ALARM_CONFIGURATION;
        break;
    case 6:
        Gl_putval(25, list_class);
        global_v_fld->link = SCN_CONFIGURE_HVAC_ALARMS;
        break;
    default: break;
    }
}

// ---- lighting panels ----

// The panel list names the node of each row, the row counted over the pages; a row past the list
// names none.
void Set_light_panel_name()
{
    const int32_t node = Listed_point(Item());
    if (node <= 0) return;
    char text[LINE_VALUE_TEXT_SIZE];
    std::memcpy(text, line_value.text, sizeof text);
    text[LINE_VALUE_TEXT_SIZE - 1] = 0;
    Gl_puts(text, octl_name, BPINDEX, int(node));
}

void Set_light_panel_override()
{
    const int element = Item();
    if (Db_getval(list_arg2, 1) == POWERLINK_PANEL)
        Gl_putval(Entered_int(), lite_powerlink_ovr, int(cur_dim.index[DIM_LP]), element);
    else
        Gl_putval(Entered_int(), lite_cutler_ovr, int(cur_dim.index[DIM_CH]), element);
}

// ---- rooftop controllers ----

void Popup_RTC_init_dialog()
{
    const int n = int(Db_getval(hvac_num_of_ahu));
    for (int i = 1; i <= n; ++i)
        if (Db_getval(hvac_ahu_exists, i) != 0) Gl_putval(Rtc_damper_code(i), rtc_init_damp_cntl_mthd, i);
    if (const screen_rec* dialog = Get_screen_rec(SCN_RTC_INIT_DIALOG)) Open_dialog(dialog, 1);
}

void Set_RTC_init_start()
{
    const int32_t v = Init_unit_limited(Entered_int());
    Gl_putval(v, octl_init_start);
    if (Db_getval(octl_init_stop) < v) Gl_putval(v, octl_init_stop);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_RTC_init_stop()
{
    const int32_t v = Init_unit_limited(Entered_int());
    Gl_putval(v, octl_init_stop);
    if (v < Db_getval(octl_init_start)) Gl_putval(v, octl_init_start);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Clear_fan_lockout()
{
    Gl_putval(2, hvac_fan_status, DIMLIST, &cur_dim);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_RTC_remote_setpoint_adj()
{
    Raise_refresh_mode(REFRESH_CLEAR);
    const int32_t v = Entered_int();
    bool in_use = false;
    if (v == 2)
        in_use = (Of_unit(hvdh_type) != 0 && Of_unit(hvdh_cntl_mthd) == 0 && Of_unit(hvdh_sensor_use) != 2) ||
                 RTC_CO2_config_or_override() != 0;
    else if (v == 1) {
        const int32_t use = Of_unit(hvac_clht_sensor_use);
        in_use = use == 1 || use == 2 || use == 4;
    }
    if (in_use) {
        Show_phrase_msg(FPH_Sensor_in_use);
        Set_msg_timeout(SENSOR_MESSAGE_SECONDS);
        return;
    }
    Gl_putval(v, rtc_target_adjust_input, DIMLIST, &cur_dim);
}

void Put_RTC_heat_lockout()
{
    const float v = Entered_float();
    if (v > 0 && v <= 100) Put_mmi_fld();
    else Said_past_limit(v > 0 ? 1 : -1);
}
