// Value functions of the graphic rack and condenser screens: the condenser fan and split-valve
// icons (single fans animate by their proof or output; a pair of fans shows which of its two
// fans runs), the name and status of the equipment under the cursor with the circuit line of
// a circuit, a compressor's oil pressure or oil-failure state, the names of a case
// controller's sensors and the labels of the alternate target and range lines.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/index_args.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/get/gets_rack.h"
#include "Mmi/icons.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "kernel/bytes.h"
#include "kernel/system.h"
#include "refrigeration/case_coordination.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

// Format numbers of the values shown here. Where a value is converted with Fmt_to_display, the
// same number must go to Unit_text, or the figure and its unit would disagree. FORMAT_PERCENT is
// used for the unit text alone, because percent values are printed as read.
constexpr int FORMAT_PERCENT = 1;
constexpr int FORMAT_PRESSURE = 17;
constexpr int FORMAT_TEMPERATURE = 18;
// Get_device_status moves its field to this row first; a circuit then overrides it with the row
// below, so the order of the two assignments matters.
constexpr int STATUS_ROW = 21;
constexpr int CIRCUIT_STATUS_ROW = 22;
constexpr int NAME_WIDTH = 15;
// Serves both as the field width of a circuit's name and as the length of the text
// Format_circuit_status builds, so the two stay in step.
constexpr int CIRCUIT_LINE_WIDTH = 40;
constexpr int PAIRED_ICON_WIDTH = 5;
// Settings of rfcd_air_monitor_fans: 0 gives each fan its own proof input, 1 gives a pair one
// shared proof input, and with other values a pair is judged by its output.
constexpr int MONITOR_INDIVIDUAL = 0;
constexpr int MONITOR_PAIRED = 1;
// Which fan of each pair the split valve drops. Dropping the odd fan leaves the even one running,
// which is the right-hand icon; dropping the even fan gives the left-hand one.
constexpr int DROP_ODD = 1;
constexpr int DROP_EVEN = 2;
constexpr int OIL_TIMEOUT_BY_INPUT = 2;

int Current_rack() { return int(cur_dim.index[DIM_RK]); }

// The icon of the field under the cursor; 0 when the cursor stands on no field.
uint16_t Cursor_icon() { return current_location < SCREEN_FIELD_MAX ? v_fld[current_location].object : 0; }

// The unit text of data format f (LIS_UNITS entry of the selected unit).
const char* Unit_text(int f) { return Get_list_text(LIS_UNITS, Fmt_unit_select(f)); }

// The point a reference names reads non-zero: configured and on.
template <class... I>
bool Point_on(uint16_t ref, I... idx)
{
    // Both tests are needed: a zero return from Db_cgetb counts as off whatever the value, so a
    // caller can't tell a missing point from one that is off.
    uint8_t v = 0;
    return Db_cgetb(&v, digi_current_value, ref, idx...) != 0 && v != 0;
}

// A state value shown in the words of its state list: the list becomes the line's object.
void Get_state_as(uint16_t pnum, uint16_t b, uint16_t list)
{
    global_v_fld->object = list;
    Get_mmi_fld_as(pnum, b);
    Put_list_text_value(list);
}

// The icon of paired condenser fans: monitored pairs by the pair's proof or output, split pairs
// by the fans the split drops, unmonitored pairs by which of the two fans runs.
void Paired_fan_icon(bool vertical)
{
    screen_field* f = global_v_fld;
    const int rack = Current_rack();
    const int o = int(f->o);
    const int monitor = Db_getval(rfcd_air_monitor_fans, rack);
    const uint16_t base = vertical ? ICO_PAIRED_COND_FANV : ICO_PAIRED_COND_FAN;
    const uint16_t right = vertical ? ICO_PAIRED_COND_FANV_R : ICO_PAIRED_COND_FAN_R;
    const uint16_t left = vertical ? ICO_PAIRED_COND_FANV_L : ICO_PAIRED_COND_FAN_L;
    // The horizontal icons get a fixed width here; the vertical ones keep the width the field
    // already has.
    if (!vertical) f->width = PAIRED_ICON_WIDTH;
    if (monitor != MONITOR_INDIVIDUAL) {
        uint16_t icon = base;
        // The split shows in the icon while the valve point is on, whether or not the pair runs. A
        // drop setting other than DROP_ODD or DROP_EVEN keeps the plain pair icon.
        if (Db_getval(rfcd_air_split_valve_enabl, rack) != 0 && Point_on(rfcd_split_vlv, rack)) {
            const int drop = Db_getval(rfcd_air_split_drop_fans, rack);
            if (drop == DROP_ODD) icon = right;
            else if (drop == DROP_EVEN) icon = left;
        }
        f->object = icon;
        // Here o is the pair number and indexes the point directly, as one point speaks for both
        // fans. A pair that is off shows frame 0 of the icon chosen above.
        const bool on = Point_on(monitor == MONITOR_PAIRED ? rfcd_fan_inp : rfcd_fan_outp, rack, o);
        line_value.value = on ? Animated_frame(icon) : 0;
        return;
    }
    // An unmonitored pair has two proof inputs, so pair o maps to fans 2o - 1 and 2o: pair 3 reads
    // inputs 5 and 6. One fan running alone selects its side's icon; both or neither select the
    // plain one, and neither also stops the animation.
    const bool l = Point_on(rfcd_fan_inp, rack, 2 * o - 1);
    const bool r = Point_on(rfcd_fan_inp, rack, 2 * o);
    f->object = l && !r ? left : r && !l ? right : base;
    line_value.value = l || r ? Animated_frame(f->object) : 0;
}

// Draws the fan icon of the field in global_v_fld for the current rack. Paired racks are handed
// over to Paired_fan_icon; otherwise the field's own icon is animated, and vertical has no effect.
void Condenser_fan_icon(bool vertical)
{
    line_value.value = 0;
    screen_field* f = global_v_fld;
    const int rack = Current_rack();
    if (Db_getval(rfcd_air_paired_fans, rack) != 0) return Paired_fan_icon(vertical);
    // Single fans: by the fan's proof input when each fan has one, else by the line's own point.
    const uint16_t b = f->b;
    // Animate_icon_if_on takes no arguments, so the point to test is lent to it through the
    // field's b. The old b must be put back afterwards, or the field would lose its own point for
    // later draws.
    if (Db_getval(rfcd_air_monitor_fans, rack) == MONITOR_INDIVIDUAL) f->b = rfcd_fan_inp;
    Animate_icon_if_on();
    f->b = b;
}

// ---- the circuit line ----

struct circuit_line {
    char name[LINE_VALUE_TEXT_SIZE];
    float temperature;     // degrees F
    char status[LINE_VALUE_TEXT_SIZE];
    // Tells Format_circuit_status to leave out the colon and temperature, since there is no
    // reading to show.
    bool name_only;        // a circuit of this controller without sensor
};

// Shortens the name of the first sensor or node when one line stands for several of them: "Dairy
// 1" becomes "Dairy ". An empty string is left alone, which keeps the index from going below zero.
void Drop_last_char(char* s)
{
    const size_t n = std::strlen(s);
    if (n > 0) s[n - 1] = 0;
}

// Looks up the first address of the circuit only. A failed read or an invalid type comes back as
// all zeros, so callers need to test just bpidx for 0.
bp_addr Node_of(uint16_t ref, int sg, int ct)
{
    bp_addr a{};
    if (Bp_addr_get(&a, ref, sg, ct, 1) != AOK || a.type == BP_INVALID) std::memset(&a, 0, sizeof a);
    return a;
}

// The node's entry of the node status table (row node type + 1) is set: it answers.
bool Node_answers(int type, const bp_addr& a)
{
    // The bpidx test comes first so that the status table is not read for a circuit without a
    // node.
    return a.bpidx != 0 && Db_getval(dbsy_node_status, type + 1, int(a.node)) != 0;
}

// With node 0 the name keeps what it held, which is empty after the clearing in Circuit_line. The
// last byte is forced to zero so that later string calls stay inside the buffer.
void Node_name(circuit_line& c, int node)
{
    if (node != 0) Db_gets(c.name, octl_name, BPINDEX, node);
    c.name[sizeof c.name - 1] = 0;
}


// The text of the highest state bit 0 to 5 of a Brevane node's flag word.
const char* Brevane_state(uint16_t flags)
{
    // The position in the table is the bit number, so entries must not be reordered. The scan runs
    // from bit 5 down: flags 0x0005 have bits 0 and 2 set and give "Drip Down". Higher bits are
    // ignored, and no bit from 0 to 5 gives "*".
    static const char* const STATE[] = {"Refrigeration", "Defrosting", "Drip Down", "Fan Delay", "Case Cleaning", "Case Off"};
    for (int bit = 5; bit >= 0; --bit)
        if ((flags & (1u << bit)) != 0) return STATE[bit];
    return "*";
}

// Fills the circuit line of circuit ct of group sg; false for a circuit of no kind (type 3).
bool Circuit_line(circuit_line& c, int sg, int ct)
{
    // The cases below fill in only what they can read; everything else relies on this clearing to
    // be empty text, temperature 0 and name_only false.
    std::memset(&c, 0, sizeof c);
    // The type decides which parameter family holds the name, temperature and state. Type 3 and
    // unknown types return false, which Format_circuit_status shows as "err".
    const int type = Db_getval(rfct_type, sg, ct);
    switch (type) {
    case 0: {
        const int sensors = Db_getval(rfct_num_of_sensors_per_circ, sg, ct);
        // Without sensors there is no point to take a name from, so it is built from the group and
        // circuit numbers. The status stays empty.
        if (sensors == 0) {
            Format_circuit_name(c.name, int(sizeof c.name), sg, ct);
            c.name_only = true;
            return true;
        }
        Db_gets(c.name, anlg_name, rfct_case_temp, sg, ct, 1);
        c.name[sizeof c.name - 1] = 0;
        // With several sensors the line shows the circuit's control value in place of one sensor's
        // reading, and the first sensor's name loses its last character.
        if (sensors > 1) {
            Drop_last_char(c.name);
            c.temperature = Db_getfval(rfct_temp_cntl_value, sg, ct);
        } else {
            Db_cgetf(&c.temperature, anlg_current_value, rfct_case_temp, sg, ct, 1);
        }
        std::snprintf(c.status, sizeof c.status, "%s", Get_list_text(LIS_CIRCUIT_CONTROL_STATES, Db_getval(rfct_algo_status, sg, ct)));
        return true;
    }
    case 1: {
        // Circuits of this type keep their data elsewhere: the stored index i, not the group and
        // circuit, addresses the rfsc parameters.
        const int i = Db_getval(rfct_subc_index, sg, ct);
        Db_gets(c.name, digi_name, rfsc_outp, i, 1);
        c.name[sizeof c.name - 1] = 0;
        // Blanks the last character that is not a space, so "Case 12 " becomes "Case 1  ". Unlike
        // Drop_last_char it looks past trailing spaces and keeps the length; an empty or all-blank
        // name does not change.
        for (int n = int(std::strlen(c.name)) - 1; n >= 0; --n)
            if (c.name[n] != ' ') {
                c.name[n] = ' ';
                break;
            }
        Db_cgetf(&c.temperature, anlg_current_value, rfsc_temp, i);
        std::snprintf(c.status, sizeof c.status, " ");
        return true;
    }
    case 2: {
        const bp_addr a = Node_of(rf52_addr, sg, ct);
        Node_name(c, a.bpidx);
        if (a.bpidx != 0) c.temperature = Db_getfval(octl_case_temp, BPINDEX, int(a.bpidx));
        const uint16_t list = Db_getval(rf52_type, sg, ct) == 2 ? LIS_REGULATOR525_STATES : LIS_REGULATOR_STATES;
        // Without a node the state is taken as 0, so the status shows entry 0 of the list, not the
        // "*" of the node types below.
        const int state = a.bpidx != 0 ? Db_getval(octl_regulator_status, BPINDEX, int(a.bpidx)) : 0;
        std::snprintf(c.status, sizeof c.status, "%s", Get_list_text(list, state));
        if (Db_getval(rf52_num_of_qrc521s_in_circ, sg, ct) > 1) Drop_last_char(c.name);
        return true;
    }
    case 4: {
        const bp_addr a = Node_of(rfdm_addr, sg, ct);
        Node_name(c, a.bpidx);
        std::snprintf(c.status, sizeof c.status, "*");
        if (Node_answers(NODE_TYPE_DM, a)) {
            // Two fields of the raw record are used, both little-endian: the state flags at byte 6
            // and the temperature at byte 8 in signed tenths of a degree F. A raw 325 is 32.5 and
            // 0xFFF6 is -1.0.
            uint8_t record[64] = {};
            Db_geta(record, octl_dm_current_value, BPINDEX, int(a.bpidx));
            c.temperature = float(int16_t(get_u16le(record + 8))) / 10.0f;
            std::snprintf(c.status, sizeof c.status, "%s", Brevane_state(get_u16le(record + 6)));
        }
        if (Db_getval(rfdm_num_of_dm_in_circ, sg, ct) > 1) Drop_last_char(c.name);
        return true;
    }
    case 5: {
        const bp_addr a = Node_of(rfdc_addr, sg, ct);
        Node_name(c, a.bpidx);
        std::snprintf(c.status, sizeof c.status, "*");
        if (Node_answers(NODE_TYPE_DC, a)) {
            uint8_t record[32] = {};
            Db_geta(record, octl_dc_system_temps, BPINDEX, int(a.bpidx));
            const uint16_t raw = get_u16le(record);
            // 0x7FFF marks a reading that is not available; without this test it would show as
            // 3276.7 degrees. The value is otherwise signed tenths.
            if (raw != 0x7FFF) c.temperature = float(int16_t(raw)) / 10.0f;
            // Get_JQV_stat_str leaves its text in the shared line_value, which the caller is still
            // filling. The whole record is saved and restored around the call so that only the
            // text is taken from it.
            const line_value_rec saved = line_value;
            Get_JQV_stat_str();
            std::snprintf(c.status, sizeof c.status, "%s", line_value.text);
            line_value = saved;
        }
        if (Db_getval(rfdc_num_of_dc_in_circ, sg, ct) > 1) Drop_last_char(c.name);
        return true;
    }
    case 6: {
        // Without a loaded device description the node shows no temperature and "*".
        const bp_addr a = Node_of(rfgn_addr, sg, ct);
        Node_name(c, a.bpidx);
        std::snprintf(c.status, sizeof c.status, "*");
        generic_case_reading g{};
        if (Node_answers(NODE_TYPE_GN, a) && Read_generic_case(a.bpidx, 1, &g)) {
            c.temperature = float(g.temperature);
            std::snprintf(c.status, sizeof c.status, "%s", g.state);
        }
        if (Db_getval(rfgn_num_of_gn_in_circ, sg, ct) > 1) Drop_last_char(c.name);
        return true;
    }
    default:
        return false;
    }
}

// The circuit line of the cursor circuit: mode 1 its name and temperature, mode 2 its status.
void Format_circuit_status(int mode)
{
    line_value.kind = LINE_KIND_TEXT;
    circuit_line c;
    if (!Circuit_line(c, int(cur_dim.index[DIM_SG]), int(cur_dim.index[DIM_CT]))) {
        std::snprintf(line_value.text, sizeof line_value.text, "err");
        return;
    }
    if (mode == 2) {
        std::snprintf(line_value.text, sizeof line_value.text, "%s", c.status);
        return;
    }
    char line[CIRCUIT_LINE_WIDTH + 1];
    // The line is padded with blanks and the name copied in without its terminator, so that the
    // string runs on to the colon and the value.
    std::memset(line, ' ', CIRCUIT_LINE_WIDTH);
    line[CIRCUIT_LINE_WIDTH] = 0;
    const size_t n = std::strlen(c.name);
    std::memcpy(line, c.name, n < CIRCUIT_LINE_WIDTH ? n : CIRCUIT_LINE_WIDTH);
    if (c.name_only) {
        // Ends the string right after the name, dropping the padding.
        line[n < CIRCUIT_LINE_WIDTH ? n : CIRCUIT_LINE_WIDTH] = 0;
    } else {
        char value[24];
        std::snprintf(value, sizeof value, "%0.1f%s", double(Fmt_to_display(c.temperature, FORMAT_TEMPERATURE)),
                      Unit_text(FORMAT_TEMPERATURE));
        // Fixed columns line up the values of different circuits: the colon is at 15 and the value
        // starts at 17. The print at 17 has 24 bytes left of the 41, terminator included.
        line[15] = ':';
        std::snprintf(line + 17, sizeof line - 17, "%s", value);
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%s", line);
}

}  // namespace

void Set_condenser()
{
    // The HVAC condenser pages draw the air handler's fans, on when its condenser output is.
    if (current_screen_id == SCN_HVAC_CONDENSER_STATUS || current_screen_id == SCN_COND_STATUS_2) {
        screen_field* f = global_v_fld;
        const uint16_t b = f->b;
        line_value.value = 0;
        // Lends the output to Animate_icon_if_on through b and restores it, as Condenser_fan_icon
        // does. The return then skips the rack settings, which do not apply to these pages.
        f->b = hvac_cond_out;
        Animate_icon_if_on();
        f->b = b;
        return;
    }
    Condenser_fan_icon(false);
}

void Set_vertical_condenser() { Condenser_fan_icon(true); }

void Set_split_valve_icon()
{
    const int rack = Current_rack();
    uint16_t icon = ICO_SPLIT_OFF;
    // The valve icon shows "on" only if the rack has paired fans, the split is enabled and the
    // valve point is on. Any drop setting other than DROP_EVEN shows the odd icon.
    if (Db_getval(rfcd_air_paired_fans, rack) != 0 && Db_getval(rfcd_air_split_valve_enabl, rack) != 0 &&
        Point_on(rfcd_split_vlv, rack))
        icon = Db_getval(rfcd_air_split_drop_fans, rack) == DROP_EVEN ? ICO_SPLIT_ON_EVEN : ICO_SPLIT_ON_ODD;
    global_v_fld->object = icon;
    line_value.value = 0;
}

// Names the equipment under the cursor, not the field being drawn: the icon comes from the
// cursor's field, while width and text go to global_v_fld. Each case picks the name parameter and
// the reference element whose point carries the name.
void Get_device_name()
{
    screen_field* f = global_v_fld;
    f->width = NAME_WIDTH;
    const uint16_t icon = Cursor_icon();
    const int rack = Current_rack();
    const bool wcc = Is_current_screen(SCN_01_0804);
    switch (icon) {
    case ICO_CIRCUIT:
        f->width = CIRCUIT_LINE_WIDTH;
        return Format_circuit_status(1);
    case ICO_PUMP:
        return Get_mmi_fld_as(digi_name, wcc ? (cur_dim.index[DIM_PP] != 0 ? rfcd_wcc_pump_ctrl : rfcd_wcc_tower_spray)
                                     : rfcd_evap_pump_outp);
    case ICO_LOUVERS: return Get_mmi_fld_as(digi_name, rfcd_evap_louver);
    // All the paired variants are listed because Paired_fan_icon writes the variant in use into
    // the field's object, so the cursor may find any of them.
    case ICO_CONDENSER_FAN:
    case ICO_PAIRED_COND_FAN:
    case ICO_PAIRED_COND_FAN_R:
    case ICO_PAIRED_COND_FAN_L:
    case ICO_PAIRED_COND_FANV:
    case ICO_PAIRED_COND_FANV_R:
    case ICO_PAIRED_COND_FANV_L: {
        if (!wcc) return Get_mmi_fld_as(digi_name, rfcd_fan_outp);
        // The tower fan setting selects the kind of point that drives the fans, and with it where
        // the name is kept. Get_device_status branches on the same values, so the two must be
        // changed together.
        const int control = Db_getval(rfcd_wcc_tower_fan_control, rack);
        if (control == 0) return Get_mmi_fld_as(digi_name, rfcd_wcc_tower_fan);
        if (control == 1) return Get_mmi_fld_as(anlg_name, rfcd_inv);
        return Get_mmi_fld_as(octl_name, rfcd_vfx_cond);
    }
    case ICO_WCC:
        return Get_mmi_fld_as(anlg_name, Db_getval(rfcd_wcc_ctrl_snsr_type, rack) != 0 ? rfcd_cond_temp : rfcd_dsch_psi);
    case ICO_DEHUM: return Get_mmi_fld_as(digi_name, rfcd_wcc_water_flow);
    // Any icon without a case above, including 0 for no field, takes its name from the rfcp_outp
    // point.
    default: return Get_mmi_fld_as(digi_name, rfcp_outp);
    }
}

void Get_device_status()
{
    screen_field* f = global_v_fld;
    f->row = STATUS_ROW;
    const uint16_t icon = Cursor_icon();
    const int rack = Current_rack();
    const bool wcc = Is_current_screen(SCN_01_0804);
    switch (icon) {
    case ICO_COMPRESSOR: return Get_state_as(rfcp_status, f->b, LIS_COMPRESSOR_STATUS);
    case ICO_CIRCUIT:
        f->row = CIRCUIT_STATUS_ROW;
        return Format_circuit_status(2);
    case ICO_PUMP:
        if (wcc)
            return Get_state_as(digi_current_value,
                                cur_dim.index[DIM_PP] != 0 ? rfcd_wcc_pump_ctrl : rfcd_wcc_tower_spray, LIS_OFF_ON);
        return Get_state_as(rfcd_evap_pump_status, f->b, LIS_WATER_PUMP_STATUS);
    case ICO_LOUVERS: return Get_state_as(rfcd_evap_louver_status, f->b, LIS_LOUVER_STATUS);
    case ICO_WCC: {
        // An earlier draw may have left a state list here through Get_state_as. The text is made
        // in place now, so the list is cleared.
        f->object = 0;
        // The same sensor choice as in Get_device_name, so that name and value belong together. It
        // also fixes the format: temperature or pressure.
        const bool by_temp = Db_getval(rfcd_wcc_ctrl_snsr_type, rack) != 0;
        const int format = by_temp ? FORMAT_TEMPERATURE : FORMAT_PRESSURE;
        float v = 0;
        Db_cgetf(&v, anlg_current_value, by_temp ? rfcd_cond_temp : rfcd_dsch_psi, rack);
        line_value.kind = LINE_KIND_TEXT;
        std::snprintf(line_value.text, sizeof line_value.text, "%0.1f%s", double(Fmt_to_display(v, format)),
                      Unit_text(format));
        return;
    }
    case ICO_DEHUM: return Get_state_as(digi_current_value, rfcd_wcc_water_flow, LIS_OFF_ON);
    // Fans and all icons without a case of their own go on to the fan status below.
    default: break;
    }
    if (!wcc) return Get_state_as(rfcd_fan_status, f->b, LIS_FAN_STATUS);
    const int control = Db_getval(rfcd_wcc_tower_fan_control, rack);
    if (control == 0) return Get_state_as(digi_current_value, rfcd_wcc_tower_fan, LIS_OFF_ON);
    float v = 0;
    if (control == 1) Db_getf(&v, anlg_raw_value, rfcd_inv, rack);
    else Db_getf(&v, octl_vfx_output_pct_in, rfcd_vfx_cond, rack);
    f->object = 0;
    // This runs before the kind and text are set, so that the percentage is what the line finally
    // holds.
    Get_mmi_fld();
    line_value.kind = LINE_KIND_TEXT;
    std::snprintf(line_value.text, sizeof line_value.text, "%0.1f%s", double(v), Unit_text(FORMAT_PERCENT));
}

// Writes only the text of the line; its kind and value stay as they were. The phrase functions
// after it do the same.
void Get_first_digital_input_phrase()
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", Get_phrase(FPH_Alternate_Target));
}

void Get_second_digital_input_phrase()
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", Get_phrase(FPH_Alternate_Range));
}

void Get_reaction_or_range()
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s",
                  Get_phrase(Show_reaction() != 0 ? FPH_Reaction : FPH_Range_fill));
}

void Get_oil_pressure()
{
    const int sg = int(cur_dim.index[DIM_SG]);
    const int cp = int(cur_dim.index[DIM_CP]);
    line_value.kind = LINE_KIND_TEXT;
    // With analog monitoring the line is a pressure and ends here; otherwise it is the failure
    // state, perhaps followed by a countdown.
    if (Suction_analog_oil_mon() != 0) {
        float v = 0;
        Db_cgetf(&v, anlg_current_value, rfcp_oil_psi, sg, cp);
        std::snprintf(line_value.text, sizeof line_value.text, "%4.1f%s", double(Fmt_to_display(v, FORMAT_PRESSURE)),
                      Unit_text(FORMAT_PRESSURE));
        return;
    }
    uint8_t failed = 0;
    Db_cgetb(&failed, digi_current_value, rfcp_oil_mntr, sg, cp);
    line_value.value = failed;
    int n = std::snprintf(line_value.text, sizeof line_value.text, "%s", Get_phrase(failed != 0 ? FPH_Oil_FAIL : FPH_OK));
    // The countdown is added only on a unit controller, with the timeout taken by input, and while
    // the compressor's output is on. In other cases the phrase stands alone.
    if (unit_type != UNIT_CONTROLLER || Db_getval(rfcp_oil_mntr_digi_inp_enabl, sg, cp) != OIL_TIMEOUT_BY_INPUT ||
        !Point_on(rfcp_outp, sg, cp))
        return;
    const int t = Db_getval(rfcp_cope_oil_timeout, sg, cp);
    // snprintf returns the length the full text needs, so n at or above the buffer size means
    // there is no room left. Going on would make the remaining size wrap to a huge number. The
    // same check is repeated after the padding.
    if (t == 0 || n < 0 || n >= int(sizeof line_value.text)) return;
    if (failed == 0) n += std::snprintf(line_value.text + n, sizeof line_value.text - size_t(n), "  ");
    // The number falls by one for every two counts of t, with the division rounding down: t of 30
    // or 31 shows " T:0105", and 240 shows " T:0000".
    if (n < int(sizeof line_value.text))
        std::snprintf(line_value.text + n, sizeof line_value.text - size_t(n), " T:%04d", 120 - t / 2);
}

void Get_521_Sensor_Name()
{
    screen_field* f = global_v_fld;
    const int type = Db_getval(rf52_sensor_name_type, DIMLIST, &cur_dim);
    if (type == 1) {
        // The choice parameter is found by its distance of four from the field's own parameter, so
        // this depends on the order of the parameter numbers.
        const uint16_t choice = uint16_t(f->pnum - 4);
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = 0;
        line_value.value = Db_getval(choice, DIMLIST, &cur_dim);
        std::snprintf(line_value.text, sizeof line_value.text, "%s",
                      Get_list_text(Db_choice_list_id(choice, 1), line_value.value));
        return;
    }
    if (type == 2) {
        // A name parameter larger than the line's text is not read: it would not fit.
        line_value.text[0] = 0;
        // The size is checked before the read, and the text was emptied first, so a refused
        // parameter leaves a blank name.
        const int32_t size = Db_pinfo(10, f->pnum);
        if (size > 0 && size <= int32_t(sizeof line_value.text)) Db_gets(line_value.text, f->pnum, DIMLIST, &cur_dim);
        line_value.text[sizeof line_value.text - 1] = 0;
        return;
    }
    uint16_t phrase = 0;
    // With other name types the name is a fixed phrase chosen by the sensor number in o. Sensors 1
    // and 2 depend on Is_TZB, sensor 5 on the product setting of the circuit. Sensor 3 and unknown
    // numbers return without touching the line.
    switch (f->o) {
    case 1: phrase = Is_TZB() != 0 ? FPH_Disch_A : FPH_Liquid_in; break;
    case 2: phrase = Is_TZB() != 0 ? FPH_Disch_B : FPH_Gas_out; break;
    case 4: phrase = FPH_Case; break;
    case 5:
        phrase = Db_getval(rf52_show_product_temp, int(cur_dim.index[DIM_SG]), int(cur_dim.index[DIM_CT])) != 0
                     ? FPH_Product
                     : FPH_Defrost;
        break;
    default: return;
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%s", Get_phrase(phrase));
}
