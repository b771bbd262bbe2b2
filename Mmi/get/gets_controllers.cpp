// Value functions of the networked controllers of the second make: the service values of a
// Brevane case controller and the status, outputs, temperatures and input channels of a Quenlar
// rooftop controller, decoded from the raw records the node communication keeps per node; the
// door position of a case; the space temperatures of Quenlar and Carrier units in list rows.
//
// A node's record is read whole and decoded at fixed byte offsets, little-endian as stored.
// Every field is read through a checked accessor: an offset outside the stored record reads as
// "not available" (0x7FFF) or 0, never past the buffer. A line whose node is not configured
// shows its placeholder and reads no record.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int RECORD_MAX = 64;
constexpr int16_t NOT_AVAILABLE = 0x7FFF;
constexpr int POINT_TYPE_QUENLAR = 12;
constexpr int POINT_TYPE_CARRIER = 15;
constexpr int QUENLAR_CHANNELS = 10;

// Quenlar status record.
constexpr int ST_COUNT = 0;
constexpr int ST_UNIT_FLAGS = 2;
constexpr int ST_OUTPUT_ON = 6;
constexpr int ST_OVERRIDDEN = 9;
constexpr int ST_OVERRIDE_VALUE = 12;
constexpr int ST_OVERRIDE_2 = 15;
constexpr int ST_NUMBER_A = 18;
constexpr int ST_NUMBER_B = 19;
constexpr int ST_ALARMS = 20;
constexpr int MASK_BITS = 24;

// Unit-state flag bits.
constexpr uint32_t UF_COOL = 0x3;
constexpr uint32_t UF_DEHUMIDIFY = 1U << 2;
constexpr uint32_t UF_HEAT = (1U << 3) | (1U << 4);
constexpr uint32_t UF_FAN = 1U << 5;
constexpr uint32_t UF_HR_FLUSH = 1U << 13;

// Alarm flag bits.
constexpr uint8_t AL_HIGH_TEMP = 1U << 0;
constexpr uint8_t AL_LOW_TEMP = 1U << 1;
constexpr uint8_t AL_NO_AIRFLOW = 1U << 2;
constexpr uint8_t AL_PHASE_LOSS = 1U << 3;
constexpr uint8_t AL_INV_FAULT = 1U << 4;
constexpr uint8_t AL_FIRE = 1U << 5;

// Quenlar channel record.
constexpr int CH_DEWPOINT = 22;   // channels 13 and 14, dew-point form
constexpr int CH_TENTHS = 26;     // the same channels, tenths form
constexpr int CH_SWITCHES = 30;
constexpr int16_t CHANNEL_HIGHEST = 1500;
constexpr int16_t CHANNEL_LOWEST = -400;

// A node's raw record as stored; reads outside it are refused by the accessors.
struct node_record {
    uint8_t bytes[RECORD_MAX] = {};
    int size = 0;

    uint8_t Byte(int off) const { return off >= 0 && off < size ? bytes[off] : 0; }
    bool Has(int off, int n) const { return off >= 0 && off + n <= size; }
    uint16_t U16(int off) const { return Has(off, 2) ? uint16_t(bytes[off] | bytes[off + 1] << 8) : 0; }
    int16_t S16(int off) const { return Has(off, 2) ? int16_t(U16(off)) : NOT_AVAILABLE; }
    uint32_t U24(int off) const
    {
        return Has(off, 3) ? uint32_t(bytes[off]) | uint32_t(bytes[off + 1]) << 8 | uint32_t(bytes[off + 2]) << 16 : 0;
    }
    // Bit k (0-based output) of the three-byte mask at off.
    bool Mask_bit(int off, int k) const { return k >= 0 && k < MASK_BITS && (Byte(off + k / 8) >> (k % 8) & 1U) != 0; }
};

// Reads the element of raw parameter pnum of node (a board-point index) whole; false without
// a node, on a failed read or for an element wider than the buffer.
bool Read_node_record(node_record* r, uint16_t pnum, int node)
{
    *r = node_record{};
    const int p = Db_pidx(pnum);
    if (node <= 0 || p < 0 || pdef[p].esize > RECORD_MAX) return false;
    if (Db_geta(r->bytes, pnum, BPINDEX, node) != AOK) return false;
    r->size = pdef[p].esize;
    return true;
}

int Current_unit() { return int(cur_dim.index[DIM_AH]); }

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

// The Brevane node of the evaporator the schedule screens show; 0 when none.
int Brevane_node()
{
    const sel_list_entry e = Picked_evaporator();
    if (e.sg == 0 || e.ct == 0 || e.ca == 0) return 0;
    bp_addr a{};
    if (Bp_addr_get(&a, rfdm_addr, int(e.sg), int(e.ct), int(e.ca)) != 0) return 0;
    return a.bpidx;
}

// The Quenlar node of the selected unit; 0 when none.
int Quenlar_node()
{
    bp_addr a{};
    if (Bp_addr_get(&a, hvac_ct_addr, DIMLIST, &cur_dim) != 0) return 0;
    return a.bpidx;
}

// A service flag byte: 0 clear, 2 exactly the set flag, 1 set with a value.
int32_t Service_flag(uint8_t b)
{
    if (b == 0) return 0;
    return b == 0x80 ? 2 : 1;
}

// A temperature in tenths of a degree F as "%4.1f" in the unit in force.
void Tenths_as_temperature(int16_t tenths)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%4.1f",
                  double(Fmt_to_display(float(tenths) / 10.0f, FMT_F2DEGF)));
}

const char* Temperature_unit_text() { return Get_list_text(LIS_UNITS, Fmt_unit_select(FMT_F2DEGF)); }

// Digital value of a configured input point named by a reference element; 0 when none.
template <class... I>
bool Input_on(uint16_t ref, I... idx)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_current_value, ref, idx...) != 0 && v != 0;
}

void Quenlar_mode(const node_record& r)
{
    const uint32_t f = r.U24(ST_UNIT_FLAGS);
    uint16_t phrase = FPH_Off;
    if ((f & UF_DEHUMIDIFY) != 0)
        phrase = FPH_Dehumidify;
    else if ((f & UF_COOL) != 0)
        phrase = FPH_Cooling;
    else if ((f & UF_HEAT) != 0)
        phrase = FPH_Heat;
    else if ((f & UF_FAN) != 0)
        phrase = FPH_Fan;
    else if ((f & UF_HR_FLUSH) != 0)
        phrase = FPH_HR_flush;
    Set_text(Get_phrase(phrase));
}

void Quenlar_alarm(const node_record& r)
{
    const int unit = Current_unit();
    const uint8_t a = r.Byte(ST_ALARMS);
    const bool fire_input = Input_on(hvac_mntr_fire);
    const bool phase_input = Input_on(hvac_mntr_phloss, unit);
    uint16_t phrase = FPH_None;
    if ((a & AL_FIRE) != 0 || (Db_getval(hvfn_shtdwn_on_fire_alarm, unit) != 0 && fire_input))
        phrase = FPH_Fire;
    else if ((a & AL_PHASE_LOSS) != 0 || (Db_getval(hvac_shtdwn_phloss_enabl, unit) != 0 && phase_input))
        phrase = FPH_Phase_Loss;
    else if ((a & AL_NO_AIRFLOW) != 0)
        phrase = FPH_No_Airflow;
    else if ((a & AL_HIGH_TEMP) != 0)
        phrase = FPH_High_Temp;
    else if ((a & AL_LOW_TEMP) != 0)
        phrase = FPH_Low_Temp;
    else if ((a & AL_INV_FAULT) != 0)
        phrase = FPH_Inv_Fault;
    Set_text(Get_phrase(phrase));
}

// The stage number of output k within its group, and the unit-state bit of the group's
// lock-out flag (0: the group has none).
struct output_group {
    int first, last, base;
    uint32_t lockout;
};
constexpr output_group OUTPUT_GROUPS[] = {
    {0, 0, -1, 1U << 6},  {1, 6, 0, 1U << 7},    {7, 12, 6, 1U << 8},
    {13, 16, 12, 1U << 9}, {17, 20, 16, 1U << 10}, {21, 22, 20, 0},
};

const output_group* Group_of(int k)
{
    for (const output_group& g : OUTPUT_GROUPS)
        if (k >= g.first && k <= g.last) return &g;
    return nullptr;
}

// The channel (1 to 10) configured for line o of the selected unit, 0 when none or when the
// setting names no channel the unit has.
int Channel_of_line(int o)
{
    const int ch = Db_getval(hvac_ct_chan_for_cfg_type, Current_unit(), o);
    return ch >= 1 && ch <= QUENLAR_CHANNELS ? ch : 0;
}

// "%4.1f%s " of a list row's temperature, or the placeholder of a row without a valid node.
void Row_temperature(bool valid, float fahrenheit)
{
    line_value.kind = LINE_KIND_TEXT;
    if (!valid) {
        Set_text("*    ");
        return;
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%4.1f%s ",
                  double(Fmt_to_display(fahrenheit, FMT_F2DEGF)), Temperature_unit_text());
}

// The node of the list row the line shows, when it is an allocated point of the given type.
int Row_node(int type)
{
    const int node = Db_getval(list_mmi_bp, List_item_of(global_v_fld->o) + 1);
    if (node <= 0) return 0;
    uint16_t number = BP_NUM_FREE;
    if (Db_getw(&number, point_type_rec[type].pnum[0], BPINDEX, node) != AOK || number == BP_NUM_FREE) return 0;
    return node;
}

}  // namespace

void Get_BRVN_service()
{
    node_record r;
    if (!Read_node_record(&r, octl_dm_update_value, Brevane_node())) return;
    int32_t v = 0;
    switch (global_v_fld->o) {
    case 2: v = Service_flag(r.Byte(11)); break;
    case 3: v = Service_flag(r.Byte(12)); break;
    case 4: v = Service_flag(r.Byte(20)); break;
    case 5: v = Service_flag(r.Byte(13)); break;
    case 7: v = Service_flag(r.Byte(14)); break;
    case 8: v = r.U16(18); break;
    case 9: v = r.Byte(9); break;
    case 10: v = r.Byte(21); break;
    default: break;
    }
    Set_int(v);
}

void Get_QNLAR_current_status()
{
    line_value.kind = LINE_KIND_TEXT;
    Set_text("?");
    node_record r;
    if (!Read_node_record(&r, hvac_ct_nvostatus, Quenlar_node())) return;
    switch (global_v_fld->o) {
    case 1: Quenlar_mode(r); break;
    case 2: Quenlar_alarm(r); break;
    case 3: std::snprintf(line_value.text, sizeof line_value.text, "%d", int(r.U16(ST_COUNT))); break;
    case 8: std::snprintf(line_value.text, sizeof line_value.text, "%d", r.Byte(ST_NUMBER_A) & 0x7F); break;
    case 9: std::snprintf(line_value.text, sizeof line_value.text, "%d", r.Byte(ST_NUMBER_B) & 0x7F); break;
    default: break;
    }
}

void Get_QNLAR_output_override()
{
    node_record r;
    if (!Read_node_record(&r, hvac_ct_nvostatus, Quenlar_node())) return;
    const int k = int(global_v_fld->o) - 1;
    int32_t v = 0;
    if (r.Mask_bit(ST_OVERRIDE_2, k))
        v = 3;
    else if (r.Mask_bit(ST_OVERRIDDEN, k))
        v = r.Mask_bit(ST_OVERRIDE_VALUE, k) ? 1 : 2;
    Set_int(v);
}

void Get_QNLAR_output_status()
{
    node_record r;
    if (!Read_node_record(&r, hvac_ct_nvostatus, Quenlar_node())) return;
    line_value.kind = LINE_KIND_TEXT;
    Set_text("?");
    const int k = int(global_v_fld->o) - 1;
    const uint32_t flags = r.U24(ST_UNIT_FLAGS);
    const output_group* g = Group_of(k);
    if (r.Mask_bit(ST_OVERRIDDEN, k) || r.Mask_bit(ST_OVERRIDE_2, k)) {
        Set_text("O");
    } else if (r.Mask_bit(ST_OUTPUT_ON, k) && g != nullptr) {
        if (g->first == 13 && (flags & UF_HR_FLUSH) != 0)
            Set_text("f");
        else
            std::snprintf(line_value.text, sizeof line_value.text, "%d", k == 0 ? 1 : k - g->base);
    } else {
        Set_text(g != nullptr && (flags & g->lockout) != 0 ? "k" : "-");
    }
}

void Get_QNLAR_current_temps()
{
    line_value.kind = LINE_KIND_TEXT;
    Set_text("*");
    node_record r;
    if (!Read_node_record(&r, hvac_ct_nvotemps, Quenlar_node())) return;
    int offset = -1;
    switch (global_v_fld->o) {
    case 2: offset = 6; break;
    case 7: offset = 12; break;
    case 12: offset = 2; break;
    case 13: offset = 8; break;
    case 14: offset = 4; break;
    case 41: offset = 0; break;
    default: return;
    }
    const int16_t v = r.S16(offset);
    if (v == NOT_AVAILABLE)
        Set_text("n/a");
    else
        Tenths_as_temperature(v);
}

void Get_QNLAR_channel_type()
{
    const int ch = Channel_of_line(int(global_v_fld->o));
    Set_int(ch == 0 ? 0 : Db_getval(hvac_ct_channel_type, Current_unit(), ch));
}

void Get_QNLAR_current_channels()
{
    line_value.kind = LINE_KIND_TEXT;
    Set_text("*");
    node_record r;
    if (!Read_node_record(&r, hvac_ct_nvochanvals, Quenlar_node())) return;
    const int o = int(global_v_fld->o);
    if (o >= 15 && o <= 19) {
        static constexpr int SWITCH_BIT[] = {0, 1, 3, 2, 4};
        const bool open = (r.Byte(CH_SWITCHES) >> SWITCH_BIT[o - 15] & 1U) != 0;
        Set_text(Get_phrase(open ? FPH_Open : FPH_Closed));
        return;
    }
    int value = 0;
    if (o >= 1 && o <= 11) {
        value = r.S16((o - 1) * 2);
    } else if (o == 13 || o == 14) {
        if (Qnlar_dp_channel_type() != 0)
            value = r.S16(CH_DEWPOINT + (o - 13) * 2);
        else
            value = r.S16(CH_TENTHS + (o - 13) * 2) / 10;
    } else {
        return;  // line 12 and lines past 19 keep "*"
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%d", value);
    if ((o == 13 || o == 14) && Qnlar_rh_channel_type() != 0) return;
    if (value > CHANNEL_HIGHEST || value < CHANNEL_LOWEST)
        Set_text("n/a");
    else
        Tenths_as_temperature(int16_t(value));
}

void Get_QNLAR_channel_offsets()
{
    const int o = int(global_v_fld->o);
    const int ch = Channel_of_line(o);
    if (ch == 0) {
        Set_line_value_float(0);
        line_value.kind = LINE_KIND_FLOAT;
        line_value.minimum = LINE_MIN_SIGNED_FLOAT;
        return;
    }
    if ((o == 13 || o == 14) && Qnlar_rh_humidity_snsr_type() != 0) {
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = LINE_MIN_SIGNED_INT;
        line_value.value = Db_getval(hvac_ct_chan_offsets, Current_unit(), ch);
        return;
    }
    Get_float_fld(hvac_ct_chan_offsets, Current_unit(), ch);
}

void Get_door_position()
{
    float v = 0;
    Db_agetf(&v, anlg_current_value, rfct_door_position, DIMLIST, &cur_dim);
    if (!(v > 0)) v = 0;
    if (v > 5) v = 5;
    std::snprintf(line_value.text, sizeof line_value.text, "%d%%", int(v * 100 / 5));
    line_value.kind = LINE_KIND_TEXT;
}

void Get_qnlar_temp()
{
    node_record r;
    const bool valid = Read_node_record(&r, hvac_ct_nvotemps, Row_node(POINT_TYPE_QUENLAR));
    const int16_t v = r.S16(6);
    Row_temperature(valid && v != NOT_AVAILABLE, float(v) / 10.0f);
}

void Get_carrier_temp()
{
    const int node = Row_node(POINT_TYPE_CARRIER);
    float v = 0;
    const bool valid = node != 0 && Db_getf(&v, hvcr_nvospacetemp, node) == AOK;
    Row_temperature(valid, v);
}
