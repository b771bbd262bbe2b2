// Display names of logged points and display values of samples; see point_names.h.
//
// A node's name is padded with blanks to a fixed column (11 or 15) and a label is written at
// that column, so a longer name is cut by the label; without a label the text ends at the
// column. Each kind of node names its values by its own table below.
#include "history/point_names.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/converters.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/text_utils.h"
#include "network/devices/device_views.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

// Builds the text that names a logged point and converts its samples for display. Hist_ldp_name
// fetches a point's stored node type, parameter number and arguments and hands them to
// Hist_point_name, which chooses between an I/O point's own name, a device name with a value
// label, and a parameter name with its indexes. The chosen routine appends its pieces to one
// builder, whose text is cut to length at the end. A device or label that can't be resolved leaves
// the text short or empty. Both sample conversions rest on the same test, Converted.
constexpr int NAME_LEN = HIST_NAME_SIZE - 1;
constexpr int SCRATCH = 160;
constexpr int TEXT_ROOM = 80;

// Point types of the I/O point-type table.
enum : int {
    // These numbers are the node types kept in hist_ldp_node_type and switched on by
    // Hist_read_ldp_value, so renumbering one would misname points already stored.
    PT_52X = 4, PT_RT = 5, PT_EM = 6, PT_LP = 7, PT_VF = 8, PT_CM = 9, PT_QM = 10,
    PT_DM = 11, PT_CT = 12, PT_DC = 13, PT_CH = 14, PT_CR = 15, PT_GN = 16,
};
// The circuit types that Name_node requires before it names a PT_DM or PT_DC node.
constexpr int CIRCUIT_DM = 4;
constexpr int CIRCUIT_DC = 5;

// The text being built: at most SCRATCH - 1 characters, cut to 25 at the end.
struct builder {
    char s[SCRATCH] = {};
    int len = 0;
    // vsnprintf returns the length the whole text would have had, so len is held at SCRATCH - 1.
    // With len at 150 and a 20-character text it becomes 159, not 170; otherwise the next call
    // would start outside s. Once the buffer is full, further text is dropped.
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        if (len >= SCRATCH - 1) return;
        va_list ap;
        va_start(ap, fmt);
        const int n = std::vsnprintf(s + len, size_t(SCRATCH - len), fmt, ap);
        va_end(ap);
        if (n > 0) len = std::min(SCRATCH - 1, len + n);
    }
    // The name padded with blanks, or cut, to column.
    void column(const char* name, int column) { add("%-*.*s", column, column, name); }
};

const char* Phrase(uint16_t id) { return Get_phrase(id); }

// out must hold TEXT_ROOM bytes, since the last one is written here. A failed read gives an empty
// name, not an error. Unit_name follows the same rules.
void Node_name(char* out, int bpidx)
{
    out[0] = 0;
    if (Db_gets(out, octl_name, BPINDEX, bpidx) != AOK) out[0] = 0;
    out[TEXT_ROOM - 1] = 0;
}

void Unit_name(char* out, int unit)
{
    out[0] = 0;
    if (Db_gets(out, hvac_unit_name, unit) != AOK) out[0] = 0;
    out[TEXT_ROOM - 1] = 0;
}

// The circuit a node serves, as a dimension list for the circuit settings.
dimension_list Node_circuit(int bpidx)
{
    // Circuit settings are stored per circuit, not per node, so the board-point index is
    // translated into the two circuit dimensions; the other dimensions stay 0.
    dimension_list d{};
    d.index[DIM_SG] = Db_getval(boot_octl_dim1, BPINDEX, bpidx);
    d.index[DIM_CT] = Db_getval(boot_octl_dim2, BPINDEX, bpidx);
    return d;
}

int32_t Circuit_value(uint16_t pnum, dimension_list* d) { return Db_getval(pnum, DIMLIST, d); }

// ---- Case controllers ----

// The label of a case-controller sensor: from the alternative names list, the user's name or
// the default phrase, by the circuit's sensor naming.
void Sensor_label(char* out, dimension_list* d, uint16_t alt, uint16_t user, uint16_t fallback)
{
    // The limit of 10 in each branch is what the node name leaves free: 25 characters less the
    // column at 15.
    switch (Circuit_value(rf52_sensor_name_type, d)) {
    case 1: {
        const int item = Circuit_value(alt, d);
        const uint16_t id = Get_list_phrase(LIS_LIST_6505, item);
        out[0] = 0;
        // A list item without a phrase leaves the label empty; it does not fall back to the
        // default phrase.
        if (id != 0) Copy_text(out, Phrase(id), 10);
        return;
    }
    case 2: {
        char name[TEXT_ROOM] = {};
        if (Db_gets(name, user, DIMLIST, d) != AOK) name[0] = 0;
        Copy_text(out, name, 10);
        return;
    }
    default: Copy_text(out, Phrase(fallback), 10); return;
    }
}

// The four sensor values go through Sensor_label because the circuit can rename them; the others
// have a fixed phrase. A parameter not listed keeps just the padded node name.
void Name_52x(builder& b, uint16_t pnum, int bpidx)
{
    char name[TEXT_ROOM];
    Node_name(name, bpidx);
    b.column(name, 15);
    dimension_list d = Node_circuit(bpidx);
    const int type = Circuit_value(rf52_type, &d);
    // The circuit type and valve type affect only the default phrases. A name from the list or
    // from the user takes precedence whatever they are.
    const bool valve2 = Circuit_value(rf52_valve_type, &d) == 2;
    char label[TEXT_ROOM] = {};
    uint16_t fixed = 0;
    switch (pnum) {
    case octl_case_temp:
        Sensor_label(label, &d, rf52_alt_case_name, rf52_ud_case_name, type == 2 ? FPH_SysLiqIn : FPH_Case_Temp);
        break;
    case octl_hist_liq_temp:
        Sensor_label(label, &d, rf52_alt_liq_in_name, rf52_ud_liq_in_name, valve2 ? FPH_Disch_B : FPH_Liquid_in);
        break;
    case octl_hist_gas_temp:
        Sensor_label(label, &d, rf52_alt_gas_out_name, rf52_ud_gas_out_name, valve2 ? FPH_Disch_C : FPH_Gas_out);
        break;
    case octl_hist_defrost_temp:
        // Type 2 wins over the product temperature setting: a circuit with both gets
        // FPH_SysLiqOut.
        Sensor_label(label, &d, rf52_alt_defr_name, rf52_ud_defr_name,
                     type == 2                                    ? FPH_SysLiqOut
                     : Circuit_value(rf52_show_product_temp, &d) ? FPH_Product
                                                                  : FPH_Defrost);
        break;
    case octl_target_temp: fixed = FPH_Target; break;
    case octl_regulator_status: fixed = FPH_Reg_Stat; break;
    case octl_valve_od: fixed = FPH_Valve_OD; break;
    case octl_delta_case_temp: fixed = FPH_Delta_Temp; break;
    case octl_hist_super_heat: fixed = FPH_Superheat; break;
    case octl_hist_super_heat_ref: fixed = FPH_Super_Ref; break;
    default: return;
    }
    if (fixed) Copy_text(label, Phrase(fixed), 10);
    b.add("%s", label);
}

// ---- Rooftop units ----

void Name_rt(builder& b, int bpidx, int i2)
{
    const int unit = Db_getval(octl_rtc_ah_num, BPINDEX, bpidx);
    // A node assigned to no unit has no name to show, so the text stays empty.
    if (unit == 0) return;
    char name[TEXT_ROOM];
    Unit_name(name, unit);
    b.column(name, 11);
    const char* ro = Phrase(FPH_RO);
    const char* si = Phrase(FPH_SI);
    const char* oi = Phrase(FPH_OI);
    // i2 is the selection that Rooftop_value decodes, so labels and fields must be changed
    // together. In the numbered ranges the first number is the input or output and the last counts
    // within the group: 4 gives output 4, cooling 2, and 7 gives output 7, heating 2.
    switch (i2) {
    case 1: b.add(" %s1 %s", ro, Phrase(FPH_Fan)); return;
    case 2: b.add(" %s2 %s", ro, Phrase(FPH_Damper)); return;
    case 3: case 4: case 5: b.add(" %s%d %s %d", ro, i2, Phrase(FPH_Cool), i2 - 2); return;
    case 6: case 7: case 8: b.add(" %s%d %s %d", ro, i2, Phrase(FPH_Heat), i2 - 5); return;
    case 9: b.add(" %s1 %s", si, Phrase(FPH_Zo1_Humid)); return;
    case 10: {
        uint16_t id = FPH_Zo2_Humid;
        // The setpoint adjustment is tested first, so it wins when the CO2 condition holds too.
        // That condition is the one under which Rooftop_value reads selection 10 from its second
        // record.
        if (Db_getval(rtc_target_adjust_input, unit) == 2) id = FPH_Setp_Adj;
        else if (Db_getval(hvdm_damper_enabled, unit) &&
                 (Db_getval(hvdm_cntl_mthd, unit) == 3 || Db_getval(hvdm_co2_override, unit)))
            id = FPH_CO2_Sensr;
        b.add(" %s2 %s", si, Phrase(id));
        return;
    }
    case 11: b.add(" %s3 %s", si, Phrase(FPH_Out_Humid)); return;
    case 12: b.add(" %s4 %s", si, Phrase(FPH_Zo1_Temp)); return;
    case 13:
        // rtc_target_adjust_input says which input carries the adjustment: 1 relabels this one, 2
        // relabels selection 10.
        b.add(" %s5 %s", si, Phrase(Db_getval(rtc_target_adjust_input, unit) == 1 ? FPH_Setp_Adj : FPH_Zo2_Temp));
        return;
    case 14: b.add(" %s6 %s", si, Phrase(FPH_Out_Temp)); return;
    case 15: b.add(" %s7 %s", si, Phrase(FPH_Sup_Temp)); return;
    case 16: b.add(" %s8 %s", si, Phrase(FPH_Retn_Temp)); return;
    case 17: b.add(" %s1 %s", oi, Phrase(FPH_Fan)); return;
    case 18: b.add(" %s2 %s 1", oi, Phrase(FPH_Cool)); return;
    // The use of outputs 3 and 4 is configurable, so the text is looked up by the configured type
    // and padded or cut to nine characters.
    case 19: b.add(" %s3 %-9.9s", oi, Get_list_text(LIS_LIST_6444, Db_getval(rtc_oi_3_type_config, unit))); return;
    case 20: b.add(" %s4 %-9.9s", oi, Get_list_text(LIS_LIST_6445, Db_getval(rtc_oi_4_type_config, unit))); return;
    case 21: b.add(" %-13.13s", Phrase(FPH_In_Enthalpy)); return;
    case 22: b.add(" %-13.13s", Phrase(FPH_Out_Enthalpy)); return;
    // Each group counts from 1 again: 24 is cooling target 2, and 27 is heating target 2.
    case 23: case 24: case 25: b.add(" %s %d", Phrase(FPH_Cool_Target), i2 - 22); return;
    case 26: case 27: case 28: b.add(" %s %d", Phrase(FPH_Heat_Target), i2 - 25); return;
    case 29: b.add(" %s", Phrase(FPH_Outside_Dewp)); return;
    default: return;
    }
}

// ---- Energy meters, drives, compressor modules ----

uint16_t Em_label(uint16_t pnum, int i2)
{
    static constexpr uint16_t volts[3] = {FPH_Phase_A_Volts, FPH_Phase_B_Volts, FPH_Phase_C_Volts};
    static constexpr uint16_t amps[3] = {FPH_Phase_A_Amps, FPH_Phase_B_Amps, FPH_Phase_C_Amps};
    switch (pnum) {
    case octl_emon_acc_kwh_daily: return FPH_Day_Accum_KWH;
    case octl_emon_acc_kwh_hourly: return FPH_Hrly_Accum_KWH;
    case octl_emon_cur_kw: return FPH_Curr_KW_Load;
    case octl_emon_peak_kw: return FPH_Peak_KW_Load;
    case emon_wnp_pfavg: return FPH_Power_Factor;
    case emon_wnp_reactive_pwr: return FPH_Reactive_Power;
    case emon_wnp_phase_frequency: return FPH_Frequency;
    // i2 runs from 1 to 3 for phases A to C. Any other index gives 0, which Name_node takes as no
    // label.
    case emon_wnp_phase_voltage: return i2 >= 1 && i2 <= 3 ? volts[i2 - 1] : 0;
    case emon_wnp_phase_current: return i2 >= 1 && i2 <= 3 ? amps[i2 - 1] : 0;
    case emon_wnp_total_pwr: return FPH_Total_Power;
    default: return 0;
    }
}

// Plain text instead of phrase ids, as in Cm_label. For a parameter without a label the null
// result makes Name_node leave the padded node name alone.
const char* Vf_label(uint16_t pnum)
{
    switch (pnum) {
    case octl_vfx_output_pct_in: return "Ref. Pct";
    case octl_vfx_output_hz_in: return "Ref. Hz";
    case octl_vfx_drv_current_in: return "Current";
    case octl_vfx_reset: return "Reset";
    case octl_vfx_run: return "Run";
    default: return nullptr;
    }
}

const char* Cm_label(uint16_t pnum)
{
    switch (pnum) {
    case octl_bitz_comp_status: return "Comp Stat";
    case octl_bitz_loader_1: return "Loader 1";
    case octl_bitz_loader_2: return "Loader 2";
    case octl_bitz_oil_valve: return "Oil Valve";
    default: return nullptr;
    }
}

// ---- Case and valve controllers on a circuit of their own type ----

uint16_t Dm_label(int i2)
{
    // Indexed by the value selection; 0 stands for a selection without a label.
    static constexpr uint16_t labels[17] = {0, 0, 0, 0, FPH_Valve, FPH_Antisweat, 0, FPH_Reg_Stat, FPH_Case,
                                            FPH_Target, FPH_Product, FPH_Coil_In, FPH_Coil_Out, FPH_Superheat,
                                            FPH_Discharge, FPH_Return, FPH_Defrost};
    return i2 >= 0 && i2 < 17 ? labels[i2] : 0;
}

void Dc_label(builder& b, int i2)
{
    // {first value index, phrase, numbered from (0: no number)}; a range ends where the next
    // begins.
    struct row {
        int from;
        uint16_t phrase;
        const char* format;
    };
    // Rows must stay in ascending order, since each range is closed by the start of the next; the
    // last row exists only to close the one before it. For example, 11 falls in the range from 10
    // and becomes FPH_Case_tmp with number 2, while 24 falls in the range from 23 and becomes
    // FPH_Evap_in with number 2.
    static constexpr row rows[] = {
        {1, FPH_Target, "%s %d"}, {3, FPH_Refrig, "%s%d"},      {5, FPH_Defrost, "%s"},
        {6, FPH_Fan, "%s"},       {7, FPH_Lighting_1613, "%s"}, {8, FPH_Auxiliary, "%s"},
        {9, FPH_ASH_Duty, "%s"},  {10, FPH_Case_tmp, "%s%d"},   {12, FPH_Suprht, "%s%d"},
        {14, FPH_Hi_alrm, "%s%d"}, {16, FPH_Lo_alrm, "%s%d"},   {18, FPH_Defrost, "%s%d"},
        {20, FPH_Suct_Temp, "%s"}, {21, FPH_Valve, "%s%d"},     {23, FPH_Evap_in, "%s%d"},
        {25, FPH_Evap_out, "%s%d"}, {27, FPH_Case, "%s%d"},     {31, FPH_Dual_Temp, "%s"},
        {32, FPH_Interlock, "%s"},  {33, 0, nullptr},
    };
    // The loop stops one row early because it reads rows[k + 1]. An index outside 1 to 32 matches
    // nothing and adds no label.
    for (size_t k = 0; k + 1 < sizeof rows / sizeof rows[0]; ++k) {
        if (i2 < rows[k].from || i2 >= rows[k + 1].from) continue;
        // Targets count from 1 with the value index itself; the others from their range start.
        const int n = rows[k].from == 1 ? i2 : i2 - rows[k].from + 1;
        if (std::strstr(rows[k].format, "%d")) b.add(rows[k].format, Phrase(rows[k].phrase), n);
        else b.add(rows[k].format, Phrase(rows[k].phrase));
        return;
    }
}

// ---- HVAC controllers ----

void Ct_label(builder& b, int i2, int unit)
{
    struct row {
        int from;
        uint16_t phrase;
        bool numbered;
    };
    // Rows with phrase 0 only close the range before them; the values they would cover are
    // labelled further down by sensor type. A numbered row counts from its own start: 10 lies in
    // the range from 8 and becomes FPH_Dehumidify 3.
    static constexpr row rows[] = {
        {1, FPH_Economizer, false}, {2, FPH_Cooling, true},   {8, FPH_Dehumidify, true},
        {14, FPH_Heat_Reclm, true}, {18, FPH_Aux_Heat, true}, {22, FPH_Fan, true},
        {24, FPH_Gas_Valve, false}, {25, FPH_Fan_Speed, false}, {26, FPH_Zone_Temp, true},
        {30, FPH_Discharge, true},  {32, FPH_Return, false},  {33, 0, false},
        {35, FPH_Airflow, false},   {36, FPH_Phase_Loss, false}, {37, FPH_Inv_Fault, false},
        {38, FPH_Ngt_Setbk_Ovr, false}, {39, FPH_Fire_Stat, false}, {40, FPH_Zone_Temp, false},
        {41, FPH_Outside_Temp, false}, {42, FPH_Discharge, false}, {43, 0, false},
    };
    // For values 33 and 34 this setting also decides which words Ct_value reads, so the label and
    // the logged value change together.
    const bool humidity = Db_getval(hvac_ct_humidity_snsr_type, unit) != 0;
    if (i2 == 33 || i2 == 43) {
        b.add(" %s", Phrase(humidity ? FPH_RH_Zone : FPH_DP_Zone));
        return;
    }
    if (i2 == 34 || i2 == 44) {
        b.add(" %s", Phrase(humidity ? FPH_RH_Outside : FPH_DP_Outside));
        return;
    }
    for (size_t k = 0; k + 1 < sizeof rows / sizeof rows[0]; ++k) {
        if (i2 < rows[k].from || i2 >= rows[k + 1].from || rows[k].phrase == 0) continue;
        if (rows[k].numbered) b.add(" %s %d", Phrase(rows[k].phrase), i2 - rows[k].from + 1);
        else b.add(" %s", Phrase(rows[k].phrase));
        return;
    }
    // A value without a row, such as 0 or 45, is shown by its bare number.
    b.add(" %d", i2);
}

uint16_t Cr_label(uint16_t pnum, int i2, int unit)
{
    // The meaning of the eight discrete values depends on the controller type: the first row
    // serves hvcr_type 0, the second any other type. Value 1 is FPH_Fan_Status in the first and
    // FPH_Fire_Shutdown in the second.
    static constexpr uint16_t discrete[2][8] = {
        {FPH_Fan_Status, FPH_Heating_1, FPH_Heating_2, FPH_Cooling_1, FPH_Cooling_2, FPH_Cooling_3,
         FPH_Fire_Shutdown, FPH_Enthalpy},
        {FPH_Fire_Shutdown, FPH_Rem_Occupancy, FPH_Enthalpy, FPH_Fan_Status, FPH_Cooling_1, FPH_Cooling_2,
         FPH_Heating_1, FPH_Heating_2},
    };
    switch (pnum) {
    case hvcr_nvospacetemp: return FPH_Space_Temp;
    case hvcr_nvooutsidetemp: return FPH_Outside_Temp;
    case hvcr_nvotemp1: return FPH_Supply_Air;
    case hvcr_nvotemp2: return FPH_Heat_Demand;
    case hvcr_nvotemp3: return FPH_Cool_Demand;
    case hvcr_nvounitstatus_pri_heat: return FPH_Heating;
    case hvcr_nvounitstatus_cool: return FPH_Cooling;
    case hvcr_nvounitstatus_econ: return FPH_Economizer;
    case hvcr_nvoco2: return FPH_CO2_Amount;
    case hvcr_nvodiscrete:
        if (i2 < 1 || i2 > 8) return 0;
        return discrete[Db_getval(hvcr_type, unit) != 0 ? 1 : 0][i2 - 1];
    case hvcr_nvopress1: return FPH_Suction_Pres;
    case hvcr_nvopress2: return FPH_Cond_Pres;
    default: return 0;
    }
}

// ---- Generic devices ----

void Name_gn(builder& b, int bpidx, int i2, int i3)
{
    char name[TEXT_ROOM];
    Node_name(name, bpidx);
    const int len = int(std::strlen(name));
    const char* tail = name;
    // Only the end of the node name is kept: the last four characters, or three when the fourth
    // from the end is a blank, so that the column doesn't start with one. "PUMP1234" gives "1234"
    // and "COOLER 12A" gives "12A". A name shorter than four is used whole.
    if (len >= 4) tail = name + len - (name[len - 4] == ' ' ? 3 : 4);
    b.column(tail, 5);
    char record[TEXT_ROOM] = {};
    const int slot = Db_getval(octl_generic_file_idx, BPINDEX, bpidx);
    // The record number is rebuilt from its two argument bytes. Room for 20 characters and a zero,
    // after the five of the column, fills the 25 of a name.
    Device_param_name(slot, i2 * 256 + i3, record, 21);
    record[20] = 0;
    b.add("%s", record);
}

// ix[0] is the node's board-point index and ix[1] selects the value; only PT_GN also uses ix[2]. A
// branch that returns without adding anything leaves the whole name empty.
void Name_node(builder& b, int type, uint16_t pnum, const uint8_t* ix)
{
    const int bpidx = ix[0], i2 = ix[1];
    char name[TEXT_ROOM];
    switch (type) {
    case PT_52X: Name_52x(b, pnum, bpidx); return;
    case PT_RT: Name_rt(b, bpidx, i2); return;
    case PT_EM: {
        Node_name(name, bpidx);
        b.column(name, 11);
        char label[TEXT_ROOM] = {};
        // 14 is the space left behind the column: 25 - 11.
        if (const uint16_t id = Em_label(pnum, i2)) Copy_text(label, Phrase(id), 14);
        b.add("%s", label);
        return;
    }
    case PT_LP:
    case PT_CH:
        Node_name(name, bpidx);
        // These two have no label table, so the value index follows the name directly, without
        // padding.
        b.add("%s-%d", name, i2);
        return;
    case PT_VF:
    case PT_CM: {
        Node_name(name, bpidx);
        b.column(name, 11);
        if (const char* label = type == PT_VF ? Vf_label(pnum) : Cm_label(pnum)) b.add("%s", label);
        return;
    }
    case PT_QM: b.add("err"); return;
    case PT_DM:
    case PT_DC: {
        dimension_list d = Node_circuit(bpidx);
        // The circuit must be set up for this kind of controller; when its type differs, the node
        // gets no name at all.
        if (Circuit_value(rfct_type, &d) != (type == PT_DM ? CIRCUIT_DM : CIRCUIT_DC)) return;
        Node_name(name, bpidx);
        b.column(name, 15);
        if (type == PT_DC) Dc_label(b, i2);
        else if (const uint16_t id = Dm_label(i2)) b.add("%s", Phrase(id));
        return;
    }
    case PT_CT: {
        const int unit = Db_getval(hvac_ct_ah_num, BPINDEX, bpidx);
        if (unit == 0) return;
        Unit_name(name, unit);
        b.column(name, 11);
        Ct_label(b, i2, unit);
        return;
    }
    case PT_CR: {
        const int unit = Db_getval(hvcr_ah_num, BPINDEX, bpidx);
        if (unit == 0) return;
        Unit_name(name, unit);
        b.column(name, 11);
        if (const uint16_t id = Cr_label(pnum, i2, unit)) b.add(" %s", Phrase(id));
        return;
    }
    case PT_GN: Name_gn(b, bpidx, i2, ix[2]); return;
    default: return;
    }
}

// ---- Parameter elements ----

void Name_parameter(builder& b, uint16_t pnum, const uint8_t* ix)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) {
        b.add("???%d???", int(pnum));
        return;
    }
    const int32_t idx[3] = {ix[0], ix[1], ix[2]};
    char named[TEXT_ROOM] = {};
    // A name function that succeeds supplies the complete text; the name with indexes below is the
    // fallback.
    if (Db_run_name_func(pidx, idx, 0, NAME_LEN, sram_language, named, sizeof named)) {
        b.add("%s", named);
        return;
    }
    const pdef_rec& r = pdef[pidx];
    char suffix[SCRATCH] = {};
    int n = 0;
    if (r.dim_count > 0) {
        suffix[n++] = ' ';
        // Indexes 3 and 12 build " 3 12 ", and dropping the last blank leaves five characters.
        for (int d = 0; d < r.dim_count && d < 3; ++d)
            n += std::snprintf(suffix + n, sizeof suffix - size_t(n), "%d ", idx[d]);
        suffix[--n] = 0;  // the last blank
        // Holding the suffix to 15 keeps at least 10 of the 25 characters for the parameter name.
        if (n > 15) suffix[n = 15] = 0;
    }
    // The name gives way to the indexes: with a five-character suffix it is cut to 20, so elements
    // of one parameter stay distinguishable.
    b.add("%.*s%s", NAME_LEN - n, pdef_names + r.name, suffix);
}

}  // namespace

char* Hist_point_name(char* out, int point_type, uint16_t pnum, const uint8_t indexes[3])
{
    builder b;
    const uint8_t cls = point_type >= 0 && point_type <= 0xFF ? Bp_type_class(uint8_t(point_type)) : 0xFF;
    // This test has to come before the class tests: a type above 16, such as the 255 of an
    // on-demand element, is named by its parameter whatever class is reported for it.
    if (point_type > PT_GN) {
        Name_parameter(b, pnum, indexes);
    } else if (cls == PCLASS_ANALOG || cls == PCLASS_DIGITAL) {
        char name[TEXT_ROOM] = {};
        if (Db_gets(name, cls == PCLASS_ANALOG ? anlg_name : digi_name, BPINDEX, indexes[0]) != AOK) name[0] = 0;
        name[TEXT_ROOM - 1] = 0;
        b.add("%s", name);
    } else if (cls == PCLASS_OBJECT) {
        Name_node(b, point_type, pnum, indexes);
    } else {
        Name_parameter(b, pnum, indexes);
    }
    // 25 bytes are copied whatever the length of the text. The builder starts zeroed, so a short
    // name brings its own end, and a long one is closed by the next line. out must hold
    // HIST_NAME_SIZE bytes.
    std::memcpy(out, b.s, NAME_LEN);
    out[NAME_LEN] = 0;
    return out;
}

char* Hist_ldp_name(char* out, int ldp)
{
    out[0] = 0;
    // Points count from 1 here. A number out of range or a free slot returns the empty string set
    // above, which callers can test for.
    if (ldp < 1 || ldp > 600 || Db_getval(hist_ldp_create_time, ldp) == 0) return out;
    const uint8_t ix[3] = {uint8_t(Db_getval(hist_ldp_param_args, ldp, 1)),
                           uint8_t(Db_getval(hist_ldp_param_args, ldp, 2)),
                           uint8_t(Db_getval(hist_ldp_param_args, ldp, 3))};
    return Hist_point_name(out, Db_getval(hist_ldp_node_type, ldp), uint16_t(Db_getval(hist_ldp_param_num, ldp)), ix);
}

namespace {

// True when the samples of the point are tenths of a float, converted for display.
bool Converted(int ldp)
{
    // A point that does not exist counts as not converted, so both callers hand its samples back
    // as raw numbers.
    if (ldp < 1 || ldp > 600 || Db_getval(hist_ldp_create_time, ldp) == 0) return false;
    const int32_t type = Db_getval(hist_ldp_data_type, ldp);
    return type == 2 || type == 15;
}

}  // namespace

float Hist_sample_to_display(int32_t raw, int ldp)
{
    if (!Converted(ldp)) return float(raw);
    // The tenths are divided out before the conversion: a raw 725 is converted as 72.5.
    return Fmt_to_display(float(raw) / 10.0f, int(Db_getval(hist_ldp_param_type, ldp)));
}

int32_t Hist_sample_to_display_int(int32_t raw, int ldp)
{
    if (!Converted(ldp)) return raw;
    // The tenths go in undivided, unlike in the float form above.
    return Fmt_int_to_display(raw, int(Db_getval(hist_ldp_param_type, ldp)));
}
