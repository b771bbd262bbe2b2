// Value functions of the network screens: the live values and states that each kind of node
// reports (case, DM and defrost controllers, room controllers, drives, light panels,
// compressor controllers, energy meters), node status texts, the defrost unit (JQV) screens,
// free node slots, the duplicate-address list, the modem, the image version and the entered
// codes (always shown as stars).
//
// A list line's node is entry k of `list_mmi_bp` (a count byte, then a board-point index per
// line); a node that does not decode to a configured point shows "*    ". The JQV members read
// the defrost unit of the current suction group, circuit and section and show "** " without one.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/get/generic_value_texts.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/mmi_task.h"
#include "network/network.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "ids/phrase_lists.h"
#include "kernel/calendar.h"
#include "alarms/alarms.h"
#include "Mmi/screen_lists.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr const char* UNDECODABLE = "*    ";
constexpr const char* NO_UNIT = "** ";
constexpr int NO_VALUE = 0x7fff;
constexpr int STATUS_SIZE = 30;
constexpr int TEMPS_SIZE = 24;
constexpr int INPUT1_SIZE = 24;
constexpr int INPUT2_SIZE = 22;
constexpr int DM_SIZE = 53;
constexpr int RTC_SIZE = 22;
constexpr int STATUS_FLAGS = 18;
constexpr int CONTROL_TYPE_OUTPUT_BYTE = 1;
constexpr int AUX_TWO_EVAPORATORS = 3;
constexpr int TYPE_CASE_CONTROLLER = 4;
constexpr int TYPE_POWERLINK_PANEL = 7;
constexpr int KIND_DEFROST_UNIT = 5;
constexpr int REGULATOR_DEFROST = 4;
constexpr int PANEL_SLOTS = 5;  // light panels and breaker panels each have five slots

void Set_text(const char* s) { Copy_line_value_text(s); }

void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

int O() { return int(global_v_fld->o); }
int Item() { return List_item_of(global_v_fld->o); }

int16_t Word(const uint8_t* rec, int at) { return int16_t(uint16_t(rec[at] | (rec[at + 1] << 8))); }

const char* Temp_unit() { return Get_list_text(LIS_UNITS, Fmt_unit_select(FMT_F2DEGF)); }

double Display_temp(double degf) { return Fmt_to_display(float(degf), FMT_F2DEGF); }

// The board-point index of list line k and the node it decodes to; false when the point is
// not a configured point of `type`. Line 0 (an unpaged line of offset 0) reads the list's first
// element, where a screen of one chosen point puts that point.
bool List_node(int k, int type, int* bp_out, bp_addr* a_out = nullptr)
{
    if (k < 0 || type < 0 || type >= BP_TYPE_COUNT) return false;
    const int bp = int(Db_getval(list_mmi_bp, k + 1));
    if (bp <= 0) return false;
    bp_addr a{};
    Bp_from_bpidx(&a, uint8_t(type), uint8_t(bp));
    if (a.type == BP_INVALID || Db_slot_type(Bp_type_class(uint8_t(type)), bp) != type) return false;
    *bp_out = bp;
    if (a_out) *a_out = a;
    return true;
}

// "%4.1f%s " of a temperature in degrees F shown in the display unit, for the node of line k.
void Node_temp(int type, double (*read)(int bp))
{
    int bp = 0;
    if (!List_node(Item(), type, &bp)) return Set_text(UNDECODABLE);
    const double v = Display_temp(read(bp));
    std::snprintf(line_value.text, sizeof line_value.text, "%4.1f%s ", v, Temp_unit());
}

double Case_temp(int bp) { return Db_getfval(octl_case_temp, BPINDEX, bp); }

// ---- the current circuit's defrost unit ----

struct unit_records {
    int bp;
    uint8_t status[STATUS_SIZE];
    uint8_t temps[TEMPS_SIZE];
};

int Cur(int dim) { return int(cur_dim.index[dim]); }

// The records of the defrost unit of the current group, circuit and section; false without one.
bool Current_unit(unit_records* u)
{
    const int sg = Cur(DIM_SG), ct = Cur(DIM_CT), ca = Cur(DIM_CA) > 0 ? Cur(DIM_CA) : 1;
    if (Db_getval(rfct_type, sg, ct) != KIND_DEFROST_UNIT) return false;
    const int32_t bp = Db_getval(rfdc_addr, sg, ct, ca);
    if (last_get_err != AOK || bp <= 0 || bp > 255) return false;
    bp_addr a{};
    Bp_from_bpidx(&a, 13, uint8_t(bp));
    if (a.type == BP_INVALID) return false;
    u->bp = int(bp);
    Db_geta(u->status, octl_dc_status, BPINDEX, u->bp);
    Db_geta(u->temps, octl_dc_system_temps, BPINDEX, u->bp);
    return true;
}

bool Bit(const uint8_t* status, int n) { return (status[STATUS_FLAGS + n / 8] >> (n % 8)) & 1; }

// "%4.1f" of a unit's word in tenths of degrees F shown in the display unit; "n/a" without value.
void Unit_temp_text(char* out, size_t size, int16_t w)
{
    if (w == NO_VALUE)
        std::snprintf(out, size, "n/a");
    else
        std::snprintf(out, size, "%4.1f", Display_temp(w / 10.0));
}

bool Refrigeration_on(const uint8_t* st)
{
    if (Db_getval(rfdc_control_type, Cur(DIM_SG), Cur(DIM_CT)) == CONTROL_TYPE_OUTPUT_BYTE) return (st[25] & 0x03) != 0;
    return (st[27] & 0x7f) != 0 || (st[28] & 0x7f) != 0;
}

const char* Open_closed(bool open) { return Get_phrase(open ? FPH_Open : FPH_Closed); }

}  // namespace

// ---- node values of list lines ----

void Get_QRC52x_case_temp() { Node_temp(4, Case_temp); }
void Get_BRVN_case_temp() { Node_temp(11, Case_temp); }
void Get_qmc_temp() { Set_text("err"); }

void Get_JQV_case_temp()
{
    int bp = 0;
    if (!List_node(Item(), 13, &bp)) return Set_text(UNDECODABLE);
    uint8_t temps[TEMPS_SIZE] = {};
    Db_geta(temps, octl_dc_system_temps, BPINDEX, bp);
    // A unit that has not reported holds 0x7fff: shown as no value, not as 3276.7 degrees.
    if (Word(temps, 0) == NO_VALUE) return Set_text("n/a");
    const double v = Display_temp(Word(temps, 0) / 10.0);
    line_value.kind = LINE_KIND_FLOAT;
    Set_line_value_float(float(v));
    std::snprintf(line_value.text, sizeof line_value.text, "%4.1f%s ", v, Temp_unit());
}

void Get_rtc_temp()
{
    Node_temp(5, [](int bp) {
        uint8_t rec[RTC_SIZE] = {};
        Db_geta(rec, octl_rtc_current_value, BPINDEX, bp);
        return Word(rec, 6) / 10.0;
    });
}

void Get_VFX_value()
{
    int bp = 0;
    if (!List_node(Item(), 8, &bp)) return Set_text(UNDECODABLE);
    std::snprintf(line_value.text, sizeof line_value.text, "%4.1f%s ", double(Db_getfval(octl_vfx_output_pct_in, BPINDEX, bp)),
                  Get_list_text(LIS_UNITS, Fmt_unit_select(FMT_F2PCT)));
}

void Get_bitz_status()
{
    int bp = 0;
    if (!List_node(Item(), 9, &bp)) return Set_text(UNDECODABLE);
    Set_text(Get_phrase(Db_getval(octl_bitz_comp_status, BPINDEX, bp) != 0 ? FPH_On : FPH_Off));
}

void Get_emon_value()
{
    int bp = 0;
    if (!List_node(Item(), 6, &bp)) return Set_text(UNDECODABLE);
    std::snprintf(line_value.text, sizeof line_value.text, "%4.1f%s ", double(Db_getfval(octl_emon_cur_kw, BPINDEX, bp)),
                  Get_list_text(LIS_UNITS, Fmt_unit_select(FMT_F2KW)));
}

// The breaker states are kept per panel slot, not per point: the row's point is looked up among
// the slots of its kind (light panels or breaker panels), and its first breaker is read there.
void Get_light_panel_state()
{
    const int k = Item();
    const int type = k >= 1 ? int(Db_getval(list_nodetype, k)) : -1;
    int bp = 0;
    if (!List_node(k, type, &bp)) return Set_text(UNDECODABLE);
    const bool powerlink = type == TYPE_POWERLINK_PANEL;
    const uint16_t slots = powerlink ? lite_panel_addr : lite_ch_addr;
    for (int slot = 1; slot <= PANEL_SLOTS; ++slot) {
        if (Db_getval(slots, slot) != bp) continue;
        const uint16_t state = powerlink ? lite_powerlink_state : lite_cutler_state;
        return Set_text(Get_phrase(Db_getval(state, slot, 1) != 0 ? FPH_On : FPH_Off));
    }
    Set_text(UNDECODABLE);
}

// ---- node and point status ----

namespace {

const char* Status_word(int s)
{
    switch (s) {
    case 0: return Get_phrase(FPH_Offline);
    case 1: return Get_phrase(FPH_Online);
    case 2: return Get_phrase(FPH_Startup);
    default: return Get_phrase(FPH_Error);
    }
}

const char* Short_status(int s)
{
    switch (s) {
    case 0: return Get_phrase(FPH_Off);
    case 2: return Get_phrase(FPH_Startup);
    default: return Get_phrase(FPH_Error);
    }
}

}  // namespace

void Get_online_status()
{
    const int k = Item();
    const int type = int(global_v_fld->b) == TYPE_POWERLINK_PANEL || global_v_fld->b == 14
                         ? int(Db_getval(list_nodetype, k))
                         : int(global_v_fld->b);
    if (type < 0 || type > 16) return Set_text(Get_phrase(FPH_Error));
    int bp = 0;
    bp_addr a{};
    if (!List_node(k, type, &bp, &a)) return Set_text(Get_phrase(FPH_Config));
    const char* prefix = nullptr;
    int s;
    const uint8_t point_class = Bp_type_class(uint8_t(type));
    const int bcast = point_class <= 1 ? int(Db_getval(point_class == 0 ? anlg_bcast : digi_bcast, BPINDEX, bp)) : 0;
    if (a.form == BP_FORM_XJT && a.module != 0) {
        s = a.node != 0 ? int(Db_getval(dbsy_node_status_xjt, int(a.node), int(a.module))) : 0;
    } else if (bcast == 2) {
        prefix = Get_phrase(FPH_Receive);
        s = int(Db_getval(dbsy_point_status_rcv, int(point_class) + 1, bp));
    } else {
        if (bcast == 1) prefix = Get_phrase(FPH_Send);
        // A node without an address has never answered.
        s = a.node != 0 ? int(Db_getval(dbsy_node_status, type + 1, int(a.node))) : 0;
    }
    if (type == TYPE_CASE_CONTROLLER && Db_getval(octl_regulator_status, BPINDEX, bp) == REGULATOR_DEFROST)
        prefix = Get_phrase(FPH_Defrost);
    if (prefix == nullptr) return Set_text(Status_word(s));
    if (s == 1) return Set_text(prefix);
    std::snprintf(line_value.text, sizeof line_value.text, "%-3.3s/%-3.3s", prefix, Short_status(s));
}

void Get_M_digital_value()
{
    int bp = 0;
    const int type = int(global_v_fld->b);
    if (!List_node(Item(), type, &bp)) return Set_text(UNDECODABLE);
    if (Db_getval(uwjo_legacy_iotype) == 1 && Db_getval(digi_uwj_ro_override_status, BPINDEX, bp) == 5)
        return Set_text(Get_phrase(FPH_Remote));
    const bool on = Db_getval(digi_current_value, BPINDEX, bp) != 0;
    const int remote = int(Db_getval(digi_xjt_ro_override_status, BPINDEX, bp));
    const char* mark = "   ";
    if (remote == 6 || remote == 7) {
        mark = "  R";
    } else {
        switch (Db_getval(digi_override_status, BPINDEX, bp)) {
        case 3: mark = "  S"; break;
        case 1: mark = "  L"; break;
        case 2: mark = "  M"; break;
        default: break;
        }
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%s%s", on ? "On " : "Off", mark);
}

void Get_M_analog_value()
{
    int bp = 0;
    const int type = int(global_v_fld->b);
    if (!List_node(Item(), type, &bp)) return Set_text("*      ");
    Get_float_fld(anlg_current_value, BPINDEX, bp);
    const double v = Line_value_float();
    uint8_t format = 0;
    const int unit = int(Db_counted_call(2, [&] { return Db_units_get(&format, anlg_current_value, BPINDEX, bp); }));
    const bool leak = Db_getval(boot_anlg_pnum, BPINDEX, bp) == glob_leak_detect;
    char t[24];
    int used;
    if (leak || unit == 6)
        used = std::snprintf(t, sizeof t, "%5d", int(v * 10.0 + (v < 0 ? -0.5 : 0.5)));
    else
        used = std::snprintf(t, sizeof t, "%4.1f", v);
    const int value_type = int(Db_getval(anlg_value_type, BPINDEX, bp));
    const char* u = value_type >= 13 && value_type <= 15 ? (Db_getval(lite_photo_display_type) != 0 ? Get_phrase(FPH_fc) : "%")
                                                         : Get_list_text(LIS_UNITS, unit);
    const bool vo_list = type == 3;
    if (used < 0 || used >= int(sizeof t)) used = int(sizeof t) - 1;
    used += std::snprintf(t + used, sizeof t - size_t(used), vo_list ? "%s" : "%-3.3s", u);
    if (used >= int(sizeof t)) used = int(sizeof t) - 1;
    const bool manual = Db_getval(anlg_override_status, BPINDEX, bp) == 2;
    std::snprintf(line_value.text, sizeof line_value.text, "%s%s", t, manual ? (used < 9 ? " M" : "M") : "  ");
}

// ---- the defrost unit (JQV) screens ----

void Flag_JQV_outpt_ovrd()
{
    line_value.text[0] = 0;
    if (JQV_output_is_overridden(Cur(DIM_SG), Cur(DIM_CT), Cur(DIM_CA) > 0 ? Cur(DIM_CA) : 1, O())) Set_text("OVR");
}

void Get_jqv_dual_str()
{
    const int aux = int(Db_getval(rfdc_aux_refr_control, Cur(DIM_SG), Cur(DIM_CT)));
    Set_int(aux == 1 || aux == 2 ? 0 : 1);
    Put_list_text_value(LIS_JQV_DUAL_OFFSET);
}

void Get_JQV_stat_str()
{
    unit_records u{};
    if (!Current_unit(&u)) return Set_text(NO_UNIT);
    const uint8_t* st = u.status;
    uint16_t phrase = 0;
    if (Bit(st, 15)) phrase = FPH_External_Shutdown;
    else if (Bit(st, 16)) phrase = FPH_Service_Shutdown;
    else if (Bit(st, 4)) phrase = FPH_Emerg_Refrig;
    else if (Bit(st, 5)) phrase = FPH_Emerg_Def_Nor;
    else if (Bit(st, 6)) phrase = FPH_Emerg_Def_Tim;
    else if (Bit(st, 0)) phrase = Refrigeration_on(st) ? FPH_Cutin : FPH_Cutout;
    else if (Bit(st, 1)) phrase = FPH_Defrosting;
    else if (Bit(st, 2)) phrase = FPH_Terminated_Defrost;
    else if (Bit(st, 3)) phrase = FPH_Start_After_Defrost;
    Set_text(phrase ? Get_phrase(phrase) : NO_UNIT);
}

void Get_JQV_status()
{
    unit_records u{};
    const int o = O();
    if (!Current_unit(&u) || o < 1 || o > 16) return Set_text(NO_UNIT);
    const uint8_t* st = u.status;
    char* t = line_value.text;
    const size_t n = sizeof line_value.text;
    const bool two = Db_getval(rfdc_aux_refr_control, Cur(DIM_SG), Cur(DIM_CT)) == AUX_TWO_EVAPORATORS;
    auto flag_pair = [&](const char* word, int b1, int b2) {
        if (!Bit(st, b1) && !Bit(st, b2)) return (void)std::snprintf(t, n, " ");
        std::snprintf(t, n, "%s%s%s", word, two && Bit(st, b1) ? "1" : "", two && Bit(st, b2) ? "2" : "");
    };
    switch (o) {
    case 1: std::snprintf(t, n, "%s", Bit(st, 13) ? "LowT" : "MedT"); break;
    case 2: std::snprintf(t, n, "%d", int(Word(st, 2))); break;
    case 3: case 4: case 5: case 6: case 7: case 8: Unit_temp_text(t, n, Word(u.temps, 2 * (o - 3))); break;
    case 9: flag_pair("SafeMode", 7, 8); break;
    case 11: flag_pair("SuctOvrd", 9, 10); break;
    case 12: {
        const int minutes = Word(st, 4);
        std::snprintf(t, n, "%-2.2d:%-2.2d", minutes / 60, minutes % 60);
        break;
    }
    case 13: std::snprintf(t, n, "%d", int(Word(st, 6))); break;
    case 16: std::snprintf(t, n, "%d", int(Word(st, 8))); break;
    default: Set_text(NO_UNIT); break;
    }
}

namespace {

constexpr int SYSTEM_TEMP_WORD[12] = {-1, 0, 1, 8, 9, 4, 5, 6, 7, 2, 3, 10};

// The system temperature word of line o (1 to 11); false for another o or without unit.
bool System_temp(int o, int16_t* w)
{
    unit_records u{};
    if (o < 1 || o > 11 || !Current_unit(&u)) return false;
    *w = Word(u.temps, 2 * SYSTEM_TEMP_WORD[o]);
    return true;
}

}  // namespace

void Get_JQV_system_temp()
{
    int16_t w = NO_VALUE;
    System_temp(O(), &w);
    Unit_temp_text(line_value.text, sizeof line_value.text, w);
}

void Get_JQV_temp_symbol()
{
    int16_t w = NO_VALUE;
    if (!System_temp(O(), &w) || w == NO_VALUE) return Set_text("");
    Get_temp_symbol();
}

void Get_JQV_input_val1()
{
    unit_records u{};
    const int o = O();
    if (!Current_unit(&u)) return Set_text(NO_UNIT);
    if (o == 18) {
        char name[24] = {};
        Db_gets(name, octl_name, BPINDEX, u.bp);
        std::snprintf(line_value.text, sizeof line_value.text, "%-8.8s", name);
        return;
    }
    static constexpr int WORD_OF_INPUT[8] = {0, 2, 1, 3, 4, 5, 6, 7};
    if (o < 0 || o > 7) return Set_text(NO_UNIT);
    uint8_t rec[INPUT1_SIZE] = {};
    Db_geta(rec, octl_dc_input_val1, BPINDEX, u.bp);
    Unit_temp_text(line_value.text, sizeof line_value.text, Word(rec, 2 * WORD_OF_INPUT[o]));
}

void Get_JQV_input_val2()
{
    unit_records u{};
    const int o = O();
    if (!Current_unit(&u) || o < 8 || o > 17) return Set_text(NO_UNIT);
    uint8_t rec[INPUT2_SIZE] = {};
    Db_geta(rec, octl_dc_input_val2, BPINDEX, u.bp);
    const int i = o - 8;
    if (o >= 12 && o <= 15 && Db_getval(rfdc_term_type, Cur(DIM_SG), Cur(DIM_CT)) != 0)
        return Set_text(Open_closed(rec[2 * i] != 0));
    if (o == 16 || o == 17) return Set_text(Open_closed(rec[16 + (o - 16)] != 0));
    Unit_temp_text(line_value.text, sizeof line_value.text, Word(rec, 2 * i));
}

void Get_JQV_outpt_val()
{
    unit_records u{};
    const int o = O();
    if (!Current_unit(&u) || o < 0 || o > 6) return Set_text(NO_UNIT);
    const uint8_t* st = u.status;
    const bool bytes = Db_getval(rfdc_control_type, Cur(DIM_SG), Cur(DIM_CT)) != CONTROL_TYPE_OUTPUT_BYTE;
    if ((o == 0 || o == 1) && bytes)
        return (void)std::snprintf(line_value.text, sizeof line_value.text, "%d", st[27 + o] & 0x7f);
    if (o == 5) return (void)std::snprintf(line_value.text, sizeof line_value.text, "%d", st[29] & 0x7f);
    // The output bits: byte 25 on the output-byte control type, else the output mask word at 24.
    const bool on = (Word(st, 24) >> o) & 1;
    Set_text(Get_phrase(on ? FPH_On : FPH_Off));
}

namespace {

int Sensor_channel(int o) { return int(Db_getval(rfdc_sensor_channel, DIMLIST_OVERRIDE, &cur_dim, o)); }

}  // namespace

void Get_JQV_channel_offsets()
{
    const int c = Sensor_channel(O());
    if (c == 0) return Set_int(0);
    Get_float_fld(rfdc_channel_offset, DIMLIST_OVERRIDE, &cur_dim, c);
}

void Get_JQV_channel_type()
{
    const int c = Sensor_channel(O());
    Set_int(c == 0 ? 0 : int(Db_getval(rfdc_sensor_type, DIMLIST_OVERRIDE, &cur_dim, c)));
}

void Get_JQV_service()
{
    const int o = O();
    Set_int(o >= 0 && o < JQV_OVRDS_COUNT ? jqv_ovrds[o] : 0);
}

// ---- the DM controller of the selected evaporator ----

void Get_BRVN_current_value()
{
    const sel_list_entry* r = Sel_list_row(current_evaporator);
    if (r != nullptr && (r->sg == 0 || r->ct == 0 || r->ca == 0)) r = nullptr;  // no evaporator chosen
    const int32_t bp = r ? Db_getval(rfdm_addr, int(r->sg), int(r->ct), int(r->ca)) : 0;
    if (r == nullptr || last_get_err != AOK || bp <= 0 || bp > 255) return Set_text("*");
    const int o = O();
    if (o == 0 || o > 28) return;
    uint8_t rec[DM_SIZE] = {};
    Db_geta(rec, octl_dm_current_value, BPINDEX, int(bp));
    char* t = line_value.text;
    const size_t n = sizeof line_value.text;
    const uint8_t bits = rec[1];
    const int flags = rec[2];
    auto channel_set = [&](int c) { return Db_getval(rfdm_sensor_channel, int(r->sg), int(r->ct), c) != 0; };
    auto tenths = [&](int at) { std::snprintf(t, n, "%4.1f", Word(rec, at) / 10.0); };
    auto on_off = [&](uint8_t mask) { std::snprintf(t, n, "%s", (bits & mask) ? "ON " : "OFF"); };
    static constexpr int CHANNEL_AT[7] = {0, 12, 14, 16, 20, 22, 24};
    const bool six_is_input = Db_getval(rfdm_sensor_type, int(r->sg), int(r->ct), 6) == 3;
    switch (o) {
    case 1:
    case 2: std::snprintf(t, n, "%d", rec[0]); break;
    case 3: {
        uint16_t phrase = 0;
        if (flags & 1) phrase = FPH_Refrigeration;
        if (flags & 2) phrase = FPH_Defrosting;
        if (flags & 4) phrase = FPH_Drip_Down;
        if (flags & 8) phrase = FPH_Fan_Delay;
        if (flags & 16) phrase = FPH_Case_Cleaning;
        if (flags & 32) phrase = FPH_Case_Off;
        Set_text(phrase ? Get_phrase(phrase) : "");
        break;
    }
    case 4: tenths(8); break;
    case 5: tenths(10); break;
    case 6: case 7: case 8: case 10: case 11: case 12: {
        const int c = o <= 8 ? o - 5 : o - 6;
        if (channel_set(c) && !(c == 6 && six_is_input)) tenths(CHANNEL_AT[c]);
        else Set_text(Get_phrase(FPH_N_A));
        break;
    }
    case 9: tenths(18); break;
    case 13: on_off(64); break;
    case 14: Set_text(channel_set(7) ? Open_closed(bits & 32) : Get_phrase(FPH_N_A)); break;
    case 15: on_off(16); break;
    case 16: on_off(8); break;
    case 17: on_off(4); break;
    case 18: on_off(2); break;
    case 19: on_off(1); break;
    case 20: case 21: case 22: std::snprintf(t, n, "%d", rec[o - 17]); break;
    case 23: {
        const int m = Word(rec, 26);
        const int h = m / 60;
        if (h <= 12) std::snprintf(t, n, "%d:%-2.2d AM", h, m % 60);
        else std::snprintf(t, n, "%d:%-2.2d PM", h - 12, m % 60);
        break;
    }
    case 24: {
        const int m = Word(rec, 30);
        std::snprintf(t, n, "%d:%-2.2d", m / 60, m % 60);
        break;
    }
    case 25: std::snprintf(t, n, "%d", int(Word(rec, 28))); break;
    case 26:
        if (channel_set(6) && six_is_input) on_off(128);
        else Set_text(Get_phrase(FPH_N_A));
        break;
    case 27: std::snprintf(t, n, "%d", flags); break;
    case 28: {
        char name[24] = {};
        Db_gets(name, octl_name, BPINDEX, int(bp));
        std::snprintf(t, n, "%-8.8s", name[0] ? name : " ");
        break;
    }
    default: break;
    }
}

// ---- counts, modem, versions and codes ----

void Get_nodes_available()
{
    switch (O()) {
    case 1: line_value.value = 120 - int32_t(Db_getval(dbsy_board_count_total)); break;
    case 3: line_value.value = 96 - int32_t(Db_getval(dbsy_board_count, 24)); break;
    default: line_value.value = 120 - int32_t(Db_getval(ndb_no_nodes)); break;
    }
}

void Modem_detected()
{
    const int modem_mode = int(Db_getval(comm_modem_mode));
    line_value.kind = LINE_KIND_TEXT;
    if (modem_mode == 0 || modem_mode == 11 || modem_mode == 13 || modem_mode == 14)
        Set_text(Get_phrase(FPH_Init));
    else
        Set_text(Get_phrase(modem_mode == 1 ? FPH_No : FPH_Yes));
}

void Get_sram_version()
{
    version_info v{};
    Db_version_info(&v, int32_t(db_image[IMG_VERSION] | db_image[IMG_VERSION + 1] << 8 | db_image[IMG_VERSION + 2] << 16 |
                                uint32_t(db_image[IMG_VERSION + 3]) << 24),
                    int32_t(db_image[IMG_SRAM_VER_EXT] | db_image[IMG_SRAM_VER_EXT + 1] << 8 |
                            db_image[IMG_SRAM_VER_EXT + 2] << 16 | uint32_t(db_image[IMG_SRAM_VER_EXT + 3]) << 24));
    line_value.kind = LINE_KIND_TEXT;
    Set_text(v.text);
}

// User Accounts pages the accounts of the seven users, a column each (flds_per_page a page):
// the page of the last account leads on to none.
void Get_account_code()
{
    const int o = O();
    Cut_next_page_at_end(int(flds_per_page), dim_table[DIM_ACCTC].count);
    Set_int(int32_t(Db_getval(syst_acct_codes, o / 10, o % 10 + int(Get_page_index()) * int(flds_per_page))));
}

// The entered codes are shown masked: the line's type becomes the starred type.
void Get_view_code_entered()
{
    line_value.kind = LINE_KIND_INT;
    line_value.value = view_code_entered;
    global_v_fld->type = FT_MASKED;
}

void Get_H6_code_entered()
{
    Set_int(0);
    global_v_fld->type = FT_MASKED;
}

// ---- the duplicate-address list ----

void Get_duplicate_data()
{
    static constexpr const char* LABELS[27] = {"521 ", "RO8 ", "OI8 ", "VO2 ", "SI8 ", "524 ", "OVR8", "RTC ", "EMON",
                                               "SQD ", "VFX ", "BITZ", "WATT", "QMC ", "BRVN", "QNLR", "JQV ", "CH  ",
                                               "XJT ", "SQD ", "WATT", "CR  ", "QR7 ", "UWJG", "DIST", "MUN ", "DIST"};
    constexpr int UWJG = 23;
    line_value.kind = LINE_KIND_TEXT;
    const int n = 12 * int(Get_page_index()) + O() - 1;
    dup_screen_entry e{};
    if (n < 0 || n > 255 || !Get_duplicate_entry(uint8_t(n), &e)) return Set_text("");
    char line[48];
    std::memset(line, ' ', 40);
    line[40] = 0;
    auto put = [&](int col, const char* s) {
        for (int i = 0; s[i] && col + i < 40; ++i) line[col + i] = s[i];
    };
    const int i = int(e.type) - 49;
    put(0, i >= 0 && i < 27 ? LABELS[i] : "----");
    char buf[DATE_TEXT_SIZE];
    if (e.text[0]) std::snprintf(buf, sizeof buf, "%-8.8s", e.text);
    else std::snprintf(buf, sizeof buf, "%3d", e.address);
    put(5, buf);
    if (i == UWJG) std::snprintf(buf, sizeof buf, "%d%02d", ((e.subnet + 15) % 256) / 16, e.subnet % 16);
    else std::snprintf(buf, sizeof buf, "%2d", e.subnet);
    put(15, buf);
    if (e.time > 0) {
        // The stamp is in running seconds: its age turned into clock time; the date when it is
        // older than a day, else the time of day.
        const int32_t age = int32_t(Db_getval(syst_current_on_sec)) - e.time;
        const uint32_t when = Secs_since_1970() - uint32_t(age > 0 ? age : 0);
        date_rec d{};
        Secs_to_date_time(&d, when);
        Format_date_time(buf, &d, age > 86400 ? 81 : 10, int(Db_getval(syst_mmiunits_date)),
                         int(Db_getval(syst_mmiunits_time)));
    } else {
        std::snprintf(buf, sizeof buf, "-- -- --");
    }
    put(20, buf);
    line[34] = e.registered ? '*' : ' ';
    Set_text(line);
}

// ---- the modem and serial logs ----

namespace {

// The line of list item k (1 the newest) shows the entry k - 1 places before the newest; lines
// past the entries in use stay blank rather than show an empty slot of the ring.
void Log_line(int log, int max_code, uint16_t events)
{
    line_value.kind = LINE_KIND_TEXT;
    line_value.text[0] = 0;
    const int k = Item() - 1;
    uint32_t secs = 0;
    int code = 0;
    if (!Comm_log_entry(log, k, &secs, &code)) return;
    char date[24], time[24];
    Alarm_date_text(date, secs, int(Db_getval(syst_mmiunits_date)));
    Alarm_time_text(time, secs, int(Db_getval(syst_mmiunits_time)));
    if (code > max_code) code = 0;
    std::snprintf(line_value.text, sizeof line_value.text, "%.10s %.9s  %s", date, time, Get_list_text(events, code));
}

}  // namespace

void Get_modem_log_str() { Log_line(MODEM_LOG, 19, LIS_MODEM_INFO); }
void Get_RS232_log_str() { Log_line(SERIAL_LOG, 6, LIS_RS232_INFO); }

// ---- the communication-status list ----

namespace {

constexpr int VIEW_STATUS = 0;
constexpr int VIEW_INIT = 1;
constexpr int VIEW_VERSIONS = 2;
constexpr int VIEW_UPLOAD = 3;

bool Is_comm_status_screen() { return current_screen != nullptr && Screen_id_of(current_screen) == SCN_08_0250; }

constexpr int LAST_NODE_TYPE = 16;
constexpr int CONTROLLER_STATUS_ROW = 17;  // the controllers' row of dbsy_node_status
constexpr int CONTROLLER_MODULE = 10;
constexpr int DEVICE_CHANNELS = 28, CHANNELS_PER_TYPE = 8;
constexpr int BCAST_SENDS = 1, BCAST_RECEIVES = 2;
constexpr uint8_t FULL_LINE = 40;
constexpr uint16_t CAL_NUMBER_BASE = 65000;

// What a line of the communication-status list shows of its entry.
struct comm_line {
    char type_text[16];
    char address[16];
    int status;         // the node's (or module's) status byte
    int broadcast;      // 1 the named point is sent, 2 received, else 0
    int second_status;  // the sender's node status or the received point's status
    bool names_point;   // the line stands for one point, not a whole node
};

const char* Comm_status_text(int s)
{
    switch (s) {
    case 0: return Get_phrase(FPH_Offline);
    case 1: return Get_phrase(FPH_Online);
    case 2: return Get_phrase(FPH_Startup);
    case 255: return " ";
    default: return Get_phrase(FPH_Error);
    }
}

// The broadcast kind of point bp of I/O type io_type and its second status; false for a point
// that is not broadcast.
bool Broadcast_of(int io_type, int bp, comm_line& c)
{
    if (bp == 0 || io_type < 0 || io_type > 3) return false;
    const uint8_t point_class = Bp_type_class(uint8_t(io_type));
    const int kind = int(Db_getval(point_class == 0 ? anlg_bcast : digi_bcast, BPINDEX, bp));
    if (kind != BCAST_SENDS && kind != BCAST_RECEIVES) return false;
    c.broadcast = kind;
    c.second_status = kind == BCAST_SENDS ? c.status : int(Db_getval(dbsy_point_status_rcv, int(point_class) + 1, bp));
    return true;
}

// A module of an I/O node (kind 20) or a controller node (kind 21): by its point when the entry
// names one, else the whole module with the types of the points it holds.
void Device_line(const bdpt_list_entry& e, comm_line& c)
{
    const bool ctl = e.kind == BP_FORM_CTL;
    const int node = e.index[0], module = ctl ? CONTROLLER_MODULE : e.index[1], point = e.index[2];
    c.status = int(ctl ? Db_getval(dbsy_node_status, CONTROLLER_STATUS_ROW, node) : Db_getval(dbsy_node_status_xjt, node, module));
    if (point != 0) {
        bp_addr a{};
        Bp_from_parts(&a, e.kind, uint8_t(node), uint8_t(module), uint8_t(point));
        std::snprintf(c.address, sizeof c.address, "%s", Bp_addr_text(&a));
        const int io_type = (point - 1) / CHANNELS_PER_TYPE;
        std::snprintf(c.type_text, sizeof c.type_text, "%s", point_type_rec[io_type].code);
        c.names_point = true;
        Broadcast_of(io_type, a.bpidx, c);
        return;
    }
    if (ctl)
        std::snprintf(c.address, sizeof c.address, "%3d-(.)", node);
    else
        std::snprintf(c.address, sizeof c.address, "%3d-%d..", node, module);
    bool found[4] = {};
    for (int ch = 1; ch <= DEVICE_CHANNELS; ++ch) {
        const int bp = int(ctl ? Db_getval(dbsy_ctl_bp_index, node, ch) : Db_getval(dbsy_xjt_bp_index, node, module, ch));
        if (bp == 0) continue;
        const int io_type = (ch - 1) / CHANNELS_PER_TYPE;
        found[io_type] = true;
        if (c.broadcast == 0) Broadcast_of(io_type, bp, c);
    }
    for (int io_type = 0; io_type < 4; ++io_type)
        if (found[io_type])
            std::snprintf(c.type_text + std::strlen(c.type_text), sizeof c.type_text - std::strlen(c.type_text), "%s",
                          point_type_rec[io_type].code);
}

// The type, address and status texts of entry e; false for an entry of no known kind.
bool Comm_line_of(const bdpt_list_entry& e, comm_line& c)
{
    if (e.kind == BP_FORM_XJT || e.kind == BP_FORM_CTL) {
        Device_line(e, c);
        return true;
    }
    if (e.kind > LAST_NODE_TYPE) return false;
    const int node = e.index[0];
    std::snprintf(c.type_text, sizeof c.type_text, "%s", point_type_rec[e.kind].code);
    if (node == 0 && e.index[2] != 0) {
        // A single point known by its own address (a calculated point).
        bp_addr a{};
        Bp_from_num(&a, 0xFF, uint16_t(CAL_NUMBER_BASE + e.index[2]));
        std::snprintf(c.address, sizeof c.address, " %s", Bp_addr_text(&a));
        c.status = int(Db_getval(dbsy_point_status_cal, int(e.index[2])));
        c.names_point = true;
        return true;
    }
    if (Db_getval(uwjo_legacy_iotype) == 1 && e.kind < 4)
        std::snprintf(c.address, sizeof c.address, "%2d%02d", ((node + 15) % 256) / 16, node % 16);
    else
        std::snprintf(c.address, sizeof c.address, "%4d", node);
    c.status = node != 0 ? int(Db_getval(dbsy_node_status, e.kind + 1, node)) : 0;
    return true;
}

constexpr int GENERIC_NODE_TYPE = 16;
// The identity record of an I/O module (ndb_xjt_mdidx_type_string, 16 bytes): bytes 1 and 2 its
// type code, then its software version (major, minor) and its hardware revision in tenths.
constexpr int MODULE_RECORD_MAJOR = 3, MODULE_RECORD_MINOR = 4, MODULE_RECORD_HARDWARE = 5;

// A generic device's version: the model and the version of its description's device id
// ("CASE01_0100" shows "CASE01\0100"); unchanged when the node has no description.
void Generic_version(char* out, size_t size, int bpidx)
{
    const int32_t slot = Db_getval(octl_generic_file_idx, BPINDEX, bpidx);
    if (slot < 1 || slot > DEVICE_SLOTS) return;
    char id[24] = {};
    Db_gets(id, octl_generic_device_id, int(slot));
    const char* sep = std::strchr(id, '_');
    if (id[0] == 0 || sep == nullptr) return;
    std::snprintf(out, size, "%.*s\\%s", int(sep - id), id, sep + 1);
}

// An I/O module's version "\MMmm" and its hardware revision "%3.1f" from its identity record;
// unchanged when the node database holds no record for the module.
void Module_version(char* out, size_t size, char* hardware, size_t hardware_size, int node, int module)
{
    const int32_t i = Db_getval(ndb_xjt_module_index, node, module);
    if (last_get_err != AOK || i < 1) return;
    auto byte = [i](int at) { return int(Db_getval(ndb_xjt_mdidx_type_string, i, at + 1)); };
    if (byte(1) == 0 && byte(2) == 0) return;   // no module known at this place
    std::snprintf(out, size, "\\%02d%02d", byte(MODULE_RECORD_MAJOR) % 100, byte(MODULE_RECORD_MINOR) % 100);
    std::snprintf(hardware, hardware_size, "%3.1f", byte(MODULE_RECORD_HARDWARE) / 10.0);
}

}  // namespace

// The header (line 0) by the view of the screen; a node line: type, address and status (the
// version or the initialisation and upload results by the view). The entry's explicit indexes
// hold the node number, the module and the point; its kind byte the node type.
void Get_node_comm_status()
{
    line_value.kind = LINE_KIND_TEXT;
    char* t = line_value.text;
    const size_t n = sizeof line_value.text;
    const int view = int(Db_getval(syst_init_stat_display));
    if (O() == 0) {
        if (!Is_comm_status_screen()) {
            if (bdpt_list_len != 0) std::snprintf(t, n, "     %-5.5s  %-8.8s", Get_phrase(FPH_Addr), Get_phrase(FPH_Status));
            else t[0] = 0;
            return;
        }
        const char* type = Get_phrase(FPH_Type);
        const char* addr = Get_phrase(FPH_Address);
        if (view == VIEW_VERSIONS)
            std::snprintf(t, n, "   %-4.4s   %-7.7s   %-13.13s %-4.4s", type, addr, Get_phrase(FPH_SW_Version), Get_phrase(FPH_Hdwr));
        else if (view == VIEW_INIT || view == VIEW_UPLOAD)
            std::snprintf(t, n, "   %-4.4s   %-7.7s %-6.6s %s", type, addr, Get_phrase(FPH_Status), Get_phrase(FPH_Time));
        else
            std::snprintf(t, n, "   %-4.4s   %-7.7s %-8.8s %-5.5s/%-7.7s", type, addr, Get_phrase(FPH_Status), Get_phrase(FPH_Bcast),
                          Get_phrase(FPH_Status));
        return;
    }
    const int k = Item();
    if (k < 1 || k > int(bdpt_list_len)) return (void)(t[0] = 0);
    const bdpt_list_entry& e = bdpt_list[k - 1];
    const int type = e.kind;
    const int node = e.index[0];
    comm_line c{};
    if (!Comm_line_of(e, c)) return (void)std::snprintf(t, n, " %8.8s", "----");
    const int s = c.status;
    if (view == VIEW_VERSIONS && Is_comm_status_screen()) {
        char version[24] = "v?.??";
        bp_addr a{};
        if (type <= LAST_NODE_TYPE) Bp_from_node(&a, uint8_t(type), uint8_t(node));
        if (s == 2) {
            std::snprintf(t, n, " %8.8s %-7.7s %-15.15s %-5.5s", c.type_text, c.address, "********", "*****");
            return;
        }
        char hardware[16];
        std::snprintf(hardware, sizeof hardware, "%s", Get_phrase(FPH_N_A));
        if ((type == 4 || type == 5) && a.bpidx != 0) {
            char raw[24] = {};
            Db_gets(raw, octl_qrc52x_rtc_version, BPINDEX, int(a.bpidx));
            const char* last = std::strrchr(raw, ' ');
            const char* word = last ? last + 1 : raw;
            int points = 0;
            for (const char* ch = word; *ch; ++ch) points += *ch == '.';
            if (std::strlen(raw) <= 20 && word[0] && points <= 1 && std::strlen(word) < 6)
                std::snprintf(version, sizeof version, "v%.5s", word);
        } else if (type == GENERIC_NODE_TYPE && a.bpidx != 0) {
            Generic_version(version, sizeof version, int(a.bpidx));
        } else if (type == BP_FORM_XJT) {
            Module_version(version, sizeof version, hardware, sizeof hardware, node, e.index[1]);
        }
        std::snprintf(t, n, " %8.8s %-7.7s %-15.15s %-5.5s", c.type_text, c.address, version, hardware);
        return;
    }
    if ((view == VIEW_INIT || view == VIEW_UPLOAD) && Is_comm_status_screen()) {
        bp_addr a{};
        if (type <= LAST_NODE_TYPE) Bp_from_node(&a, uint8_t(type), uint8_t(node));
        const bool results = (type == 4 || type == 5 || type == 11 || type == 12 || type == 13 || type == 15 || type == 16);
        if (!results || a.bpidx == 0 || c.names_point)
            return (void)std::snprintf(t, n, " %8.8s %-7.7s %s", c.type_text, c.address, Get_phrase(FPH_N_A));
        const uint32_t when = uint32_t(Db_getval(view == VIEW_INIT ? octl_init_time : octl_upload_time, BPINDEX, int(a.bpidx)));
        if (when == 0) return (void)std::snprintf(t, n, " %8.8s %-7.7s %s", c.type_text, c.address, Get_phrase(FPH_Unknown));
        const bool pass = Db_getval(view == VIEW_INIT ? octl_init_status : octl_upload_status, BPINDEX, int(a.bpidx)) != 0;
        if (!pass && s == 0) return (void)std::snprintf(t, n, " %8.8s %-7.7s %s", c.type_text, c.address, Get_phrase(FPH_Offline));
        date_rec d{};
        Secs_to_date_time(&d, when);
        // In the configured date order and 12- or 24-hour clock.
        char stamp[DATE_TEXT_SIZE];
        Format_date_time(stamp, &d, 15, int(Db_getval(syst_mmiunits_date)), int(Db_getval(syst_mmiunits_time)));
        std::snprintf(t, n, " %8.8s %-7.7s %-6.6s %-15.15s", c.type_text, c.address, Get_phrase(pass ? FPH_Pass : FPH_Fail), stamp);
        return;
    }
    // A received point whose node has no status of its own shows no status on a full-width line.
    const bool blank = c.broadcast == BCAST_RECEIVES && s == 0 && global_v_fld->width == FULL_LINE;
    const char* status = blank ? " " : Comm_status_text(s);
    if (c.broadcast == BCAST_SENDS || c.broadcast == BCAST_RECEIVES) {
        std::snprintf(t, n, " %8.8s %-7.7s %-8.8s %-5.5s/%-7.7s", c.type_text, c.address, status,
                      Get_phrase(c.broadcast == BCAST_SENDS ? FPH_Send : FPH_Rec), Comm_status_text(c.second_status));
        return;
    }
    if (current_screen_id == SCN_IO_COMM_ALARM_52)
        std::snprintf(t, n, "%3.3s %-7.7s %-8.8s", c.type_text, c.address, status);
    else
        std::snprintf(t, n, " %8.8s %-7.7s %-8.8s", c.type_text, c.address, status);
}

// ---- the air handler overview ----

namespace {

constexpr int METHOD_DAMPER = 2;
constexpr int METHOD_QUENLAR_A = 4;
constexpr int METHOD_QUENLAR_B = 5;
constexpr int METHOD_CARRIER = 6;
constexpr int METHOD_GENERIC = 7;

// Entries of a networked unit's description keys: its inside temperature and its mode.
constexpr int HVAC_KEY_INSIDE_TEMP = 0;
constexpr int HVAC_KEY_MODE = 3;

// The loaded description of the networked unit at point index bp, or null.
const device_slot* Unit_description(int bp)
{
    const device_slot* s = Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, bp)));
    return s && s->loaded ? s : nullptr;
}

bool Munters_unit(const device_slot& s) { return std::strncmp(s.device_id, "VKE274_010x", DEV_ID_LEN) == 0; }

// A Munters unit's alarm summary: any of its alarm values 30 to 35 set.
const char* Munters_status(int bp)
{
    for (int v = 30; v <= 35; ++v)
        if (Db_getval(octl_generic_value, bp, v) != 0) return Get_phrase(FPH_General_Alarm);
    return Get_phrase(FPH_System_Satisfied);
}

// The unit's mode as its description words it: the value of the description's mode parameter
// in that parameter's value list ("erx" when the list lacks the value, the number when the
// parameter has no list); empty when the description names no mode parameter.
void Described_mode(const device_slot& s, int bp, char* out, size_t n)
{
    out[0] = 0;
    const int par = s.family.hvac.index[HVAC_KEY_MODE];
    if (par < 1 || par > DEV_MAX_PARAMS) return;
    const int list = s.par_list[par - 1];
    if (list == 0) return (void)std::snprintf(out, n, "%d", int(Db_getval(octl_generic_value, bp, par)));
    const int pos = list > DEV_DYN_LISTS ? GN_LIST_ABSENT : Find_generic_list_entry(int(&s - device_slots), list - 1, par - 1, bp);
    if (pos == GN_LIST_ABSENT) return (void)std::snprintf(out, n, "%s", "erx");
    const dyn_list_rec& texts = Db_getval(octl_gn_user_enable) ? s.user_dyn_list[list - 1] : s.dyn_list[list - 1];
    std::snprintf(out, n, "%.*s", DEV_LIST_TEXT_LEN, texts.text[pos]);
}

// A safety input of air handler k that shuts the unit down: its enable is set and the input
// point that the reference names (at index idx, or the single point when idx is 0) reads on.
bool Safety_input_on(uint16_t enable, int k, uint16_t ref, int idx)
{
    if (Db_getval(enable, k) == 0) return false;
    const int bp = idx != 0 ? Db_checkbp(ref, idx) : Db_checkbp(ref);
    return bp != 0 && Db_getval(digi_current_value, BPINDEX, bp) != 0;
}

}  // namespace

// One air handler per line: name, status in the words of the unit kind's status list, and space
// temperature.
void Get_HVAC_name_and_status()
{
    line_value.kind = LINE_KIND_TEXT;
    const int k = (int(page_num) - 1) * int(flds_per_page) + O();
    char name[24] = {};
    if (Db_gets(name, hvac_unit_name, k) != AOK) return (void)(line_value.text[0] = 0);
    const int method = int(Db_getval(hvac_cntl_mthd, k));
    double value = Db_getfval(hvac_calc_cool_temp, k);
    bool has_value = true;
    int status = int(Db_getval(hvac_status, k));
    uint16_t list = LIS_HVAC_STATUS;
    const char* amend = nullptr;
    char generic_mode[DEV_LIST_TEXT_LEN + 8];
    if (method == METHOD_DAMPER && Db_getval(hvdm_damper_enabled, k) != 0) {
        const int damper = int(Db_getval(hvac_damper_status, k));
        const bool cooling = status >= 5 && status <= 7;
        if (damper == 6) status = 19;
        else if (damper == 5) status = cooling ? 17 : 16;
        else if (damper == 4 && cooling) status = 18;
    } else if (method == METHOD_QUENLAR_A || method == METHOD_QUENLAR_B) {
        value = 0;
        has_value = false;
        status = 4;
        list = LIS_QNLAR_STATUS;
        const int32_t bp = Db_getval(hvac_ct_addr, k);
        if (last_get_err == AOK && bp > 0 && bp <= 255) {
            uint8_t temps[64] = {}, st[64] = {};
            Db_geta(temps, hvac_ct_nvotemps, BPINDEX, int(bp));
            Db_geta(st, hvac_ct_nvostatus, BPINDEX, int(bp));
            const int16_t w = Word(temps, 6);
            has_value = w != NO_VALUE;
            value = w / 10.0;
            const uint32_t f = uint32_t(st[4]) << 16 | uint32_t(st[3]) << 8 | st[2];
            status = (f & 4) ? 1 : (f & 3) ? 0 : (f & 0x18) ? 2 : (f & 0x20) ? 3 : (f & 0x2000) ? 5 : 4;
            const bool fire = (f & 0x20) || Safety_input_on(hvfn_shtdwn_on_fire_alarm, k, hvac_mntr_fire, 0);
            const bool phase = (f & 0x08) || Safety_input_on(hvac_shtdwn_phloss_enabl, k, hvac_mntr_phloss, k);
            amend = fire ? Get_phrase(FPH_Fire) : phase ? Get_phrase(FPH_Phase_Loss) : (f & 0x04) ? Get_phrase(FPH_No_Airflow)
                  : (f & 0x01) ? Get_phrase(FPH_High_Temp) : (f & 0x02) ? Get_phrase(FPH_Low_Temp) : (f & 0x10) ? Get_phrase(FPH_Inv_Fault)
                  : nullptr;
        }
    } else if (method == METHOD_CARRIER) {
        value = Db_getfval(hvcr_nvospacetemp, k);
        status = 0;
        list = LIS_CARRIER_STATUS;
    } else if (method == METHOD_GENERIC) {
        value = 0;
        status = 0;
        list = 0;
        const int32_t bp = Db_getval(hvgn_addr, k);
        const device_slot* s = last_get_err == AOK && bp > 0 && bp <= 255 ? Unit_description(int(bp)) : nullptr;
        if (!s) {
            amend = Get_phrase(FPH_Invalid_file);
        } else {
            const bool munters = Munters_unit(*s);
            const int par = munters && Db_getval(octl_generic_value, int(bp), 60) != 0 ? 12
                          : s->family.hvac.index[HVAC_KEY_INSIDE_TEMP];
            has_value = par >= 1 && par <= DEV_MAX_PARAMS;
            if (has_value) value = Db_getval(octl_generic_value, int(bp), par) / 10.0;
            if (munters) {
                amend = Munters_status(int(bp));
            } else {
                // Other descriptions (the Distech units among them) word their own mode.
                Described_mode(*s, int(bp), generic_mode, sizeof generic_mode);
                amend = generic_mode;
            }
        }
    }
    if ((method == 0 || method == 1) && status >= 4 && status <= 7) {
        const int stages = int(Db_getval(hvcl_num_of_cool_stages, k));
        for (int c = 1; c <= stages; ++c)
            if (Db_getval(hvac_cool_status, k, c) == 4) amend = Get_phrase(FPH_Freeze_Stat);
    }
    char status_text[48];
    const char* words = list != 0 ? Get_list_text(list, status) : "";
    if (amend && (method == METHOD_QUENLAR_A || method == METHOD_QUENLAR_B))
        std::snprintf(status_text, sizeof status_text, "%s-%s", words, amend);
    else if (amend)
        std::snprintf(status_text, sizeof status_text, "%s", amend);
    else
        std::snprintf(status_text, sizeof status_text, "%s", words);
    if (!has_value) {
        std::snprintf(line_value.text, sizeof line_value.text, "%-11.11s %-20.20s %6s", name, status_text, "n/a");
        return;
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%-11.11s %-20.20s %5.1f%-2.2s", name, status_text, Display_temp(value), Temp_unit());
}
