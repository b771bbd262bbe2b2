// The alarm configuration edit list and the store of its rows.
//
// Rows are the list_* parameters (database index row + 1). A configured row names the alarm
// configuration entry its type's setting element links (list_cfgidx) and carries the entry's
// values in display units; storing a row finds that entry, or takes a free one, and links it.
// A status-type row carries only the type's action (its setting element).
#include "alarms/alarm_config_list.h"

#include <cmath>
#include <initializer_list>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_elements.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_text_util.h"
#include "alarms/alarm_texts.h"
#include "alarms/alarm_types.h"
#include "kernel/shell.h"
#include "kernel/system.h"

using namespace alarm_text;

namespace {

constexpr int RACK_GROUP_SLOTS = 5;
constexpr int MAX_COMPRESSORS = 15;
constexpr int NODE_COUNT_MAX = 120;
constexpr uint8_t ALL_DAYS = 127;
constexpr int CLASS_MISC_POINT = 13;  // the alarm slots of one miscellaneous point

int Row_val(uint16_t pnum, int row) { return Db_getval(pnum, row + 1); }
void Row_put(uint16_t pnum, int row, int32_t value) { Db_putval(value, pnum, row + 1); }

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

int List_class() { return Db_getval(list_class); }

// Status rows: class 12 lists, status alarms of case controllers, and the status types of the
// CT and CR unit lists.
bool Status_row(int cls, int type)
{
    const alarm_type_rec& t = alarm_types[type];
    return cls == 12 || t.test_kind == 13 || ((cls == 21 || cls == 25) && t.status_pnum != 0);
}

// Types whose first index is the point (node) the alarm watches, whatever the row carries.
bool Point_first(int type) { return type == 0 || type == 1 || In(type, 141, 144) || In(type, 167, 170); }

// The display format in which a configured type's set point is edited; FMT_FLOAT2 for a set
// point kept as stored. One rule serves the list and the store.
int Setpoint_format(int type, int node_type, int point, int unit)
{
    switch (node_type) {
    case 2: case 3: {
        uint8_t fmt = FMT_FLOAT2;
        Point_units(point, &fmt);
        return fmt;
    }
    case 4: return FMT_TEMP;
    case 5:
        if (!Alarm_type_valid(type)) return FMT_FLOAT2;
        if (alarm_types[type].shown_unit == ALARM_UNIT_TEMP || Humidity_as_temp(type, unit)) return FMT_TEMP;
        if (alarm_types[type].shown_unit == ALARM_UNIT_TEMP_DIFF) return FMT_TEMP_DIFF;
        return FMT_FLOAT2;
    // Defrost modules, room controllers and networked case controllers: the type's value unit.
    case 11: case 12: case 13: return Type_format(type, FMT_FLOAT2) == FMT_TEMP ? FMT_TEMP : FMT_FLOAT2;
    default: return FMT_FLOAT2;
    }
}

int16_t To_display_tenths(int16_t stored, int format)
{
    return int16_t(Fmt_int_to_display(stored, format));
}

// Display tenths back to stored tenths, made whole tenths half away from zero.
int16_t To_stored_tenths(int16_t shown, int format)
{
    const float stored = Fmt_from_display(float(shown) / 10.0f, format) * 10.0f;
    const long whole = std::lround(stored);
    return int16_t(whole < -32768 ? -32768 : whole > 32767 ? 32767 : whole);
}

// Writes 0 to every element of a parameter.
void Zero_all(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return;
    switch (pdef[pidx].dim_count) {
    case 0: Gl_putval(0, pnum); break;
    case 1: Gl_putval(0, pnum, ALL); break;
    case 2: Gl_putval(0, pnum, ALL, ALL); break;
    default: Gl_putval(0, pnum, ALL, ALL, ALL); break;
    }
}

// A free entry: freed (255), or never written (every field still 0, which no stored entry
// has: the node type of type 0 is 4).
bool Free_entry(int k)
{
    const int enable = Cfg(acfg_enable, k);
    return enable == ALARM_ACTION_FREE ||
           (enable == 0 && Cfg(acfg_lookup, k) == 0 && Cfg(acfg_node_type, k) == 0 && Cfg(acfg_bpindex, k) == 0);
}

// Where an alarm's entry is linked from: its type and the indexes of the type's setting element.
struct alarm_place {
    int type;
    uint8_t idx[3];
};

alarm_place Place(int type, int point, int a, int b, int c)
{
    return {type, {uint8_t(Point_first(type) ? point : a), uint8_t(b), uint8_t(c)}};
}

alarm_place Entry_place(int k)
{
    return {Cfg(acfg_lookup, k), {uint8_t(Cfg(acfg_arg1, k)), uint8_t(Cfg(acfg_arg2, k)), uint8_t(Cfg(acfg_arg3, k))}};
}

// The entry the place's setting element names; ACFG_NO_ENTRY when the element cannot be read.
int Linked_index(const alarm_place& p)
{
    uint16_t k = ACFG_NO_ENTRY;
    if (Alarm_setting_get(p.type, p.idx[0], p.idx[1], p.idx[2], &k) != AOK) return ACFG_NO_ENTRY;
    return k;
}

// Entry k is the place's own: it is in use, the place's setting element names it, and that is
// the element its own type links it from at its own indexes. A fresh setting holds 0 and so
// names entry 0, which another alarm may hold; the entry of the same element under another
// type of that element (a changed level) is still the place's own.
bool Entry_of_place(int k, const alarm_place& p)
{
    if (!Acfg_index_valid(k) || Free_entry(k)) return false;
    const alarm_place own = Entry_place(k);
    return Linked_index(p) == k && Alarm_same_setting(own.type, own.idx, p.type, p.idx);
}

// The level code of a miscellaneous point alarm type, as its level line chooses it: the types
// follow their level from 73 on (from 189 on for a case controller's second list).
int Misc_level(int type) { return type >= MISC_SECOND_LIST_TYPE ? type - MISC_SECOND_LIST_TYPE : type - 73; }

// The unit (air handler) the menu has selected.
int Menu(int dim) { return cur_dim.index[dim]; }

// ---- Builders of the classes ----------------------------------------------------------------

void Add(int type, int point, int a, int b = 0, int c = 0, int rack = 0)
{
    Add_alarm_cfg_item(type, point, a, b, c, rack);
}

void Device_rows()
{
    const int kind = Db_getval(list_type, 1);
    const int point = Db_getval(list_bpindex, 1);
    switch (kind) {
    case 0:  // a case-temperature sensor of a circuit
        for (int g = 1; g <= 5; ++g)
            for (int ct = 1; ct <= 40; ++ct)
                for (int ca = 1; ca <= 15; ++ca) {
                    if (Db_getval(rfct_case_temp, g, ct, ca) != point || point == 0) continue;
                    for (int t : {39, 38, 127, 128}) Add(t, point, g, ct, ca);
                    Add(140, Db_getval(rfct_box_door, g, ct, ca), g, ct, ca);
                    if (Db_getval(rfct_monitor_door_position, g, ct) != 0)
                        Add(154, Db_getval(rfct_door_position, g, ct, ca), g, ct, ca);
                    return;
                }
        return;
    case 1:  // a subcooler sensor
        for (int sc = 1; sc <= 5; ++sc)
            if (point != 0 && Db_getval(rfsc_temp, sc) == point) {
                Add(41, point, sc);
                Add(40, point, sc);
                return;
            }
        return;
    case 2: {  // a 52x case controller
        for (int t : {0, 1, 6, 7, 8, 9, 10, 11, 12, 3}) Add(t, point, point);
        const int g = Db_getval(boot_octl_dim1, BPINDEX, point), ct = Db_getval(boot_octl_dim2, BPINDEX, point);
        if (Db_getval(rfct_monitor_door_position, g, ct) != 0) Add(154, point, g, ct, 1);
        return;
    }
    case 4:
        for (int t = 141; t <= 153; ++t) Add(t, point, point);
        return;
    case 5:
        for (int t = 167; t <= 170; ++t) Add(t, point, point);
        return;
    default: return;
    }
}

void Rack_rows(int rack)
{
    Add(178, 0, rack, 0, 0, rack);
    Add(18, Db_getval(rfrk_phloss, rack), rack, 0, 0, rack);
    for (int s = 1; s <= RACK_GROUP_SLOTS; ++s) {
        const int g = Db_getval(refr_sctn_grp_index, rack, s);
        if (g < 1 || g > 5) continue;
        Add(21, Db_getval(rfsg_sctn_psi, g), g, 0, 0, rack);
        Add(20, Db_getval(rfsg_sctn_psi, g), g, 0, 0, rack);
        if (Db_getval(rfsg_mntr_sctn_temp_enabl, g) != 0) {
            Add(23, Db_getval(rfsg_current_sctn_temp, g), g, 0, 0, rack);
            Add(22, Db_getval(rfsg_current_sctn_temp, g), g, 0, 0, rack);
            if (Db_getval(rfsg_superheat_display, g) != 0) {
                Add(187, Db_getval(rfsg_current_sctn_temp, g), g, 0, 0, rack);
                Add(188, Db_getval(rfsg_current_sctn_temp, g), g, 0, 0, rack);
            }
        }
        if (Db_getval(rfsg_control_despht, g) != 0) {
            static constexpr uint16_t inputs[3] = {rfsg_despht_in, rfsg_despht_out, rfsg_current_sctn_temp};
            const int sensor = Db_getval(rfsg_despht_sensor, g);
            if (sensor >= 0 && sensor <= 2) Add(19, Db_getval(inputs[sensor], g), g, 0, 0, rack);
        } else if (Db_getval(rfsg_monitor_despht_temp, g) != 0) {
            Add(19, Db_getval(rfsg_despht_temp, g), g, 0, 0, rack);
        }
    }
}

void Compressor_rows(int rack)
{
    Add(37, Db_getval(rfcd_dsch_psi, rack), rack, 0, 0, rack);
    Add(33, Db_getval(rfcp_oil_fan_temp, rack), rack, 0, 0, rack);
    Add(32, Db_getval(rfcp_oil_fan_temp, rack), rack, 0, 0, rack);
    Add(35, Db_getval(rfcp_oil_sump_temp, rack), rack, 0, 0, rack);
    Add(34, Db_getval(rfcp_oil_sump_temp, rack), rack, 0, 0, rack);
    for (int s = 1; s <= RACK_GROUP_SLOTS; ++s) {
        const int g = Db_getval(refr_sctn_grp_index, rack, s);
        if (g < 1 || g > 5) continue;
        int n = Db_getval(rfcp_num_of_comp, g);
        if (n > MAX_COMPRESSORS) n = MAX_COMPRESSORS;
        const int digital_oil = Db_getval(rfcp_oil_mntr_digi_inp_enabl, g);
        for (int cp = 1; cp <= n; ++cp) {
            Add(25, Db_getval(rfcp_outp, g, cp), g, cp, 0, rack);
            if (Db_getval(rfcp_stop_on_lo_dsch, g) != 0) Add(165, Db_getval(rfcp_outp, g, cp), g, cp, 0, rack);
            const int oil = Db_getval(rfcp_oil_psi, g, cp);
            Add(30, oil, g, cp, 0, rack);
            Add(29, oil, g, cp, 0, rack);
            if (Db_getval(rfcp_oil_mntr_enabl, g) != 0 && digital_oil == 0) Add(28, oil, g, cp, 0, rack);
            Add(digital_oil == 2 ? 139 : 85, Db_getval(rfcp_oil_mntr, g, cp), g, cp, 0, rack);
            Add(31, Db_getval(rfcp_oil_reset, g, cp), g, cp, 0, rack);
            Add(36, Db_getval(rfcp_dsch_temp, g, cp), g, cp, 0, rack);
            Add(24, Db_getval(rfcp_inp, g, cp), g, cp, 0, rack);
            Add(26, Db_getval(rfcp_inv_reset, g, cp), g, cp, 0, rack);
            Add(27, Db_getval(rfcp_inv_bypass, g, cp), g, cp, 0, rack);
        }
    }
}

void Condenser_rows(int rack)
{
    Add(192, Db_getval(rfcd_dsch_psi, rack), rack, 0, 0, rack);
    Add(37, Db_getval(rfcd_dsch_psi, rack), rack, 0, 0, rack);
    Add(43, Db_getval(rfcd_dleg_temp, rack), rack, 0, 0, rack);
    if (Db_getval(rfcd_enable_zodiriruzoz, rack) != 0) Add(138, Db_getval(rfcd_dleg_temp, rack), rack, 0, 0, rack);
    Add(47, Db_getval(rfcd_digi_evap_flow, rack), rack, 0, 0, rack);
    Add(44, Db_getval(rfcd_inv_reset, rack), rack, 0, 0, rack);
    Add(45, Db_getval(rfcd_inv_bypass, rack), rack, 0, 0, rack);
    for (int f = 1; f <= 12; ++f) Add(42, Db_getval(rfcd_fan_inp, rack, f), rack, f, 0, rack);
    for (int p = 1; p <= 2; ++p) Add(46, Db_getval(rfcd_evap_pump_inp, rack, p), rack, p, 0, rack);
    Add(47, Db_getval(rfcd_wcc_water_flow, rack), rack, 0, 0, rack);
    for (int p = 1; p <= 2; ++p) Add(46, Db_getval(rfcd_wcc_pump_ctrl_proof, rack, p), rack, p, 0, rack);
    Add(201, Db_getval(rfcd_wcc_tower_fan_proof, rack), rack, 0, 0, rack);
    Add(205, Db_getval(rfcd_wcc_tower_spray_proof, rack), rack, 0, 0, rack);
}

void Receiver_rows(int rack)
{
    const int analog = Db_getval(rfsu_liq_lvl_anlg_inp, rack);
    if (analog != 0)
        Add(48, analog, rack, 0, 0, rack);
    else
        Add(49, Db_getval(rfsu_liq_lvl_digi_inp, rack), rack, 0, 0, rack);
}

void Reclaim_rows(int rack)
{
    for (int s = 1; s <= 2; ++s) Add(50, Db_getval(rfhr_water_temp, rack, s), rack, s, 0, rack);
}

void Hvac_rows(int u)
{
    for (int z = 1; z <= Db_getval(hvac_num_zone_sensors, u) && z <= 5; ++z) {
        Add(56, Db_getval(hvac_zone_temp, u, z), u, z);
        Add(55, Db_getval(hvac_zone_temp, u, z), u, z);
    }
    // The inside humidity sensors are the site's: their alarm is raised and set by sensor number
    // alone, the same on every unit's list.
    for (int h = 1; h <= Db_getval(hvac_num_humi_sensors) && h <= 5; ++h)
        Add(57, Db_getval(glob_inside_humidity, h), h);
    for (int s = 1; s <= Db_getval(hvac_num_supp_sensors, u) && s <= 5; ++s)
        Add(60, Db_getval(hvac_supply_air_snsr, u, s), u, s);
    if (Db_getval(hvdh_type, u) == 2) {
        Add(62, Db_getval(hvdh_desiccant_fault, u), u);
        Add(63, Db_getval(hvdh_compressor_fault, u), u);
    }
    if (Db_getval(hvfn_fan_type, u) > 1) {
        Add(64, Db_getval(hvfn_inv_reset, u), u);
        Add(65, Db_getval(hvfn_inv_bypass, u), u);
    }
    Add(51, Db_getval(hvfn_inp, u), u);
    Add(185, Db_getval(hvfn_lo_speed_inp, u), u);
    Add(186, Db_getval(hvfn_hi_speed_inp, u), u);
    Add(54, Db_getval(hvac_mntr_phloss, u), u);
    Add(53, Db_getval(hvac_mntr_smoke, u), u);
    Add(52, Db_getval(hvac_mntr_fire), u);
}

void System_rows()
{
    if (this_unit_addr == 0) {
        Add(66, 0, 1);
        Add(177, 0, 1);
    }
    for (int t : {68, 67, 70, 200, 202, 204, 176, 225}) Add(t, 0, 1);
}

// The three alarm slots of the point the menu selected: its kind (point type) stands in
// list_nodetype and its point in list_bpindex of row 1. A device node has two lists of three:
// its case temperature alarms, then (a case controller's) its defrost temperature alarms. Every
// row carries the chosen kind as its node type, which its entry takes and the point lists and
// the remote link compare with the point's type; its level is the one its type stands for.
void Point_rows()
{
    const int kind = Db_getval(list_nodetype, 1);
    const int point = Db_getval(list_bpindex, 1);
    int lists[2] = {77, 189};
    switch (kind) {
    case 0: lists[0] = 82; lists[1] = 0; break;
    case 1: lists[0] = 79; lists[1] = 0; break;
    case 2: lists[0] = 73; lists[1] = 0; break;
    case 3: lists[0] = 75; lists[1] = 0; break;
    case 4: break;
    default: return;  // a kind that has no alarm slots
    }
    if (point <= 0) return;  // no point chosen: no slot to list
    for (int first : lists) {
        if (first == 0) continue;
        for (int slot = 1; slot <= 3; ++slot) {
            const alarm_place place = Place(first, point, point, slot, 0);
            const int k = Linked_index(place);
            const int type = Entry_of_place(k, place) ? Cfg_type(k) : first;
            const int row = Db_getval(list_count);
            Add(type, point, point, slot);
            if (Db_getval(list_count) == row) continue;
            Row_put(list_nodetype, row, kind);
            Row_put(list_level, row, Misc_level(type));
        }
    }
}

void Rooftop_rows(int u)
{
    static constexpr int sensor_types[10][4] = {
        {}, {93}, {92, 100}, {89, 97, 105}, {90, 98, 106}, {91}, {86, 94, 102}, {87, 95, 103}, {88}, {126, 164},
    };
    const int point = Db_getval(rtc_addr, u);
    for (int i = 1; i <= 9; ++i) {
        bool used = false;
        for (int si = 1; si <= 8 && !used; ++si) used = Db_getval(rtc_si_config, u, si) == i;
        if (!used) continue;
        for (int t : sensor_types[i])
            if (t != 0) Add(t, point, u);
    }
    for (int oi = 1; oi <= 4; ++oi)
        if (Db_getval(rtc_oi_config, u, oi) != 0) Add(109 + oi, point, u);
    for (int t : {116, 117, 162, 163}) Add(t, point, u);
}

void Ct_rows(int u)
{
    const int point = Db_getval(hvac_ct_addr, u);
    for (int t = 155; t <= 160; ++t) Add(t, point, u);
    Add(54, Db_getval(hvac_mntr_phloss, u), u);
    Add(52, Db_getval(hvac_mntr_fire), u);
}

void Leak_rows()
{
    int n = Db_getval(glob_leak_number_of_detectors);
    if (n > 16) n = 16;
    for (int d = 1; d <= n; ++d) {
        if (Db_getval(glob_leak_type, d) == 1) {
            Add(181, Db_getval(glob_leak_sys_error, d), d);
            for (int z = 1; z <= 16; ++z)
                if (Db_getval(glob_leak_monitor_zone, d, z) != 0) Add(182, Db_getval(glob_leak_yoko_ppm, d), d, z);
        } else {
            Add(179, Db_getval(glob_leak_detect, d), d);
            Add(180, Db_getval(glob_leak_detect, d), d);
        }
    }
}

void Meter_rows(int u)
{
    const int point = Db_getval(emon_addr, u);
    Add(207, point, u, 1);
    static constexpr int phases[3] = {2, 3, 1};
    for (int t = 208; t <= 216; ++t) Add(t, point, u, phases[(t - 208) % 3]);
    Add(217, point, u, 2);
    Add(218, point, u, 3);
    for (int t = 219; t <= 224; ++t) Add(t, point, u);
}

}  // namespace

void Add_alarm_cfg_item(int type, int point, int a, int b, int c, int rack)
{
    const int row = Db_getval(list_count);
    if (row >= ALARM_LIST_ROWS || !Alarm_type_valid(type)) return;
    const alarm_type_rec& t = alarm_types[type];
    const int cls = List_class();
    const bool per_unit = cls == 21 || cls == 25;
    if (Status_row(cls, type)) {
        uint16_t action = 0;
        if (per_unit)
            Alarm_setting_get(type, uint8_t(Menu(DIM_AH)), 0, 0, &action);
        else
            Alarm_setting_get(type, 1, 1, 1, &action);
        Row_put(list_enable, row, action);
        Row_put(list_cfgidx, row, ACFG_NO_ENTRY);
    } else {
        const alarm_place place = Place(type, point, a, b, c);
        int k = Linked_index(place);
        if (!Entry_of_place(k, place)) k = ACFG_NO_ENTRY;
        Row_put(list_cfgidx, row, k);
        if (k == ACFG_NO_ENTRY) {
            Row_put(list_enable, row, ALARM_ACTION_DISABLED);
            if (t.point_type == 5) Db_putval(a, list_arg1, row + 1);  // a humidity default reads the row's unit
            Alarm_list_defaults(type, row);
            if (t.new_entry.form == ALARM_NEW_FROM_UNIT) {  // a cooling tower's own limits
                const float limit = Db_getfval(t.test_kind == 0 ? hvac_ct_high_alarm : hvac_ct_low_alarm, a);
                Alarm_tenths_put(list_setpoint, row + 1, int16_t(std::lround(limit * 10.0f)));
                Row_put(list_time_count, row, Db_getval(hvac_ct_alarm_delay, a));
            }
            Row_put(list_cycles, row, 3);
            Row_put(list_sched_on, row, 0);
            Row_put(list_sched_off, row, 0);
            Row_put(list_sched_days, row, ALL_DAYS);
        } else {
            acfg_entry e{};
            Read_acfg_entry(k, &e);
            Row_put(list_enable, row, e.enable);
            Row_put(list_time_unit, row, e.time_unit);
            Row_put(list_time_count, row, e.time_count);
            Row_put(list_sched_on, row, Cfg(acfg_sched_on, k));
            Row_put(list_sched_off, row, Cfg(acfg_sched_off, k));
            Row_put(list_sched_days, row, Cfg(acfg_sched_days, k));
            Row_put(list_cycles, row, e.cycles);
            const int format = Setpoint_format(type, t.point_type, point, a);
            Alarm_tenths_put(list_setpoint, row + 1, To_display_tenths(e.setpoint, format));
        }
    }
    Row_put(list_bpindex, row, point);
    Row_put(list_lkup, row, type);
    Row_put(list_arg1, row, a);
    Row_put(list_arg2, row, b);
    Row_put(list_arg3, row, c);
    Row_put(list_rack, row, rack);
    Row_put(list_level, row, t.test_kind);
    Row_put(list_nodetype, row, t.point_type);
    Db_putval(row + 1, list_count);
}

void Build_alarm_cfg_list()
{
    Db_putval(0, list_count);
    const int rack = Menu(DIM_RK);
    const int unit = Menu(DIM_AH);
    switch (List_class()) {
    case 0: case 1: case 2: case 9: case 19: case 20: case 22: Device_rows(); break;
    case 3: Rack_rows(rack); break;
    case 4: Compressor_rows(rack); break;
    case 5: Condenser_rows(rack); break;
    case 6: Receiver_rows(rack); break;
    case 7: Reclaim_rows(rack); break;
    case 8: Reclaim_rows(rack); Receiver_rows(rack); break;
    case 10: Rack_rows(rack); Compressor_rows(rack); Condenser_rows(rack); Reclaim_rows(rack); break;
    case 11: Hvac_rows(unit); break;
    case 12: System_rows(); break;
    case CLASS_MISC_POINT: Point_rows(); break;
    case 15: Rooftop_rows(unit); break;
    case 21: Ct_rows(unit); break;
    case 23: Leak_rows(); break;
    case 25: Add(193, Db_getval(hvcr_addr, unit), unit); break;
    case 27: Meter_rows(Menu(DIM_EM)); break;
    default: break;
    }
}

int Apply_alarm_cfg_entry(int row, int point, int extra)
{
    if (row < 0 || row >= Db_getval(list_count) || row >= ALARM_LIST_ROWS) {
        PcPrintf("ERROR: alarm list row %d is not in the list\n", row);
        return 0;
    }
    const int type = Row_val(list_lkup, row);
    if (!Alarm_type_valid(type)) {
        PcPrintf("ERROR: alarm list row %d holds unknown alarm type %d\n", row, type);
        return 0;
    }
    const alarm_type_rec& t = alarm_types[type];
    const int cls = List_class();
    if (Status_row(cls, type)) {
        int action = Row_val(list_enable, row);
        if (action == ALARM_ACTION_DELETE) action = ALARM_ACTION_DISABLED;
        const bool per_unit = cls == 21 || cls == 25;
        const auto u = uint8_t(Menu(DIM_AH));
        uint16_t old = 0;
        if (per_unit) Alarm_setting_get(type, u, 0, 0, &old);
        else Alarm_setting_get(type, 1, 1, 1, &old);
        if (per_unit) Alarm_setting_put(type, u, 0, 0, uint16_t(action));
        else Alarm_setting_put(type, 1, 1, 1, uint16_t(action));
        if (t.status_pnum != 0 && (old == 0 || action == 0)) {
            if (per_unit) Alarm_status_put(type, u, 0, 0, 0);
            else Zero_all(t.status_pnum);
        }
        return 1;
    }
    if (cls == CLASS_MISC_POINT && point <= 0) {
        // A slot of a miscellaneous point belongs to that point: without one nothing is stored.
        PcPrintf("ERROR: alarm list row %d names no point; a miscellaneous alarm needs one\n", row);
        return 0;
    }
    acfg_edit_rec rec{};
    rec.type = uint8_t(type);
    rec.arg1 = uint8_t(Point_first(type) ? point : Row_val(list_arg1, row));
    rec.arg2 = uint8_t(Row_val(list_arg2, row));
    rec.arg3 = uint8_t(type == 154 && extra != 0 ? extra : Row_val(list_arg3, row));
    rec.rack = uint8_t(Row_val(list_rack, row));
    rec.node_type = uint8_t(Row_val(list_nodetype, row));
    rec.point = uint8_t(point);
    rec.enable = uint8_t(Row_val(list_enable, row));
    rec.level = uint8_t(Row_val(list_level, row));
    rec.time_unit = uint8_t(Row_val(list_time_unit, row));
    rec.extra = uint8_t(extra);
    rec.time_count = uint16_t(Row_val(list_time_count, row));
    rec.sched_on = uint16_t(Row_val(list_sched_on, row));
    rec.sched_off = uint16_t(Row_val(list_sched_off, row));
    rec.sched_days = uint8_t(Row_val(list_sched_days, row));
    rec.cycles = uint8_t(Row_val(list_cycles, row));
    const int format = Setpoint_format(type, t.point_type, point, Row_val(list_arg1, row));
    rec.setpoint = To_stored_tenths(Alarm_tenths_get(list_setpoint, row + 1), format);
    return Find_alarm_cfg_entry(&rec, type, point, row) ? 1 : 0;
}

bool Find_alarm_cfg_entry(const acfg_edit_rec* rec, int type, int point, int row)
{
    acfg_edit_rec r = *rec;
    const bool dm = In(type, 141, 144), dc = In(type, 167, 170);
    if (dm || dc) {
        if (!Node_is(point, dm ? rfdm_addr : rfdc_addr)) {
            PcPrintf("ERROR: alarm type %d needs a node in use, node %d is not\n", type, point);
            return false;
        }
        const int g = Db_getval(boot_octl_dim1, BPINDEX, point), ct = Db_getval(boot_octl_dim2, BPINDEX, point);
        r.time_unit = 1;
        r.time_count = uint16_t(dm ? Db_getval(rfdm_ref_misc_time, g, ct, 8) : Db_getval(rfdc_alarm_delay, g, ct));
    }
    // The entry is the one the alarm's setting element links (for the case, door, DM and DC types
    // that is the node's or case's own setting, as their indexes say).
    const alarm_place place{type, {r.arg1, r.arg2, r.arg3}};
    const int k = Linked_index(place);
    if (Entry_of_place(k, place)) {
        Update_alarm_cfg_entry(&r, k + 1, point);
        return true;
    }
    // The row's former entry, at the same indexes under a type whose setting is another element:
    // freed, so that no entry stays enabled that nothing links once the new one is linked.
    const int former = row >= 0 && row < ALARM_LIST_ROWS ? Row_val(list_cfgidx, row) : ACFG_NO_ENTRY;
    if (former != k && Acfg_index_valid(former) && !Free_entry(former)) {
        const alarm_place own = Entry_place(former);
        if (Entry_of_place(former, own) && own.idx[0] == place.idx[0] && own.idx[1] == place.idx[1] &&
            own.idx[2] == place.idx[2] && r.enable != ALARM_ACTION_DELETE) {
            acfg_edit_rec drop = r;
            drop.enable = ALARM_ACTION_DELETE;
            Update_alarm_cfg_entry(&drop, former + 1, point);
        }
    }
    return New_alarm_cfg_entry(&r, point, row) != -1;
}

namespace {

// Writes every field of entry k from the record, the action last (the alarm task reads an
// entry only once it is enabled).
void Write_entry(int k, const acfg_edit_rec* r, int point)
{
    const int i = k + 1;
    Gl_putval(point, acfg_bpindex, i);
    Gl_putval(ACFG_TIMER_IDLE, acfg_trip_timer, i);
    Gl_putval(0, acfg_pend_start, i);
    Gl_putval(r->level, acfg_level, i);
    Gl_putval(r->node_type, acfg_node_type, i);
    Gl_putval(r->cycles, acfg_cycles, i);
    Gl_putval(r->sched_on, acfg_sched_on, i);
    Gl_putval(r->sched_off, acfg_sched_off, i);
    Gl_putval(r->sched_days, acfg_sched_days, i);
    Gl_putval(r->type, acfg_lookup, i);
    Gl_putval(r->arg1, acfg_arg1, i);
    Gl_putval(r->arg2, acfg_arg2, i);
    Gl_putval(r->arg3, acfg_arg3, i);
    Gl_putval(r->rack, acfg_rack, i);
    Gl_putval(r->time_unit, acfg_time_unit, i);
    Gl_putval(r->time_count, acfg_time_count, i);
    Alarm_tenths_put(acfg_setpoint, i, r->setpoint);
    Gl_putval(r->enable, acfg_enable, i);
}

// The alarm count of a miscellaneous point (how many of its slots the site check evaluates) for
// the slot list that a setting holds; 0 for a setting of no such list.
uint16_t Slot_count_pnum(uint16_t setting)
{
    switch (setting) {
    case almm_anlg_alarm_index: return anlg_alarm_count;
    case almm_digi_alarm_index: return digi_alarm_count;
    case almm_octl_alarm_index: return octl_alarm_count;
    case almm_octl_alarm_index2: return octl_alarm_count2;
    default: return 0;
    }
}

// Keeps a miscellaneous point's alarm count at its highest slot that links an entry of its own,
// so that the site check evaluates every configured slot and no freed one.
void Keep_slot_count(int type, int point)
{
    if (!Alarm_type_valid(type)) return;
    const uint16_t count_pnum = Slot_count_pnum(alarm_types[type].setting_pnum);
    if (count_pnum == 0 || point < 1 || point > 255) return;
    int count = 0;
    for (int slot = 1; slot <= 3; ++slot) {
        const alarm_place place{type, {uint8_t(point), uint8_t(slot), 0}};
        if (Entry_of_place(Linked_index(place), place)) count = slot;
    }
    if (Db_getval(count_pnum, BPINDEX, point) != count) Gl_putval(count, count_pnum, BPINDEX, point);
}

}  // namespace

int New_alarm_cfg_entry(const acfg_edit_rec* rec, int point, int row)
{
    if (rec->enable == ALARM_ACTION_DELETE) return 0;
    int k = -1;
    for (int i = 0; i < ACFG_ENTRY_COUNT && k < 0; ++i)
        if (Free_entry(i)) k = i;
    if (k < 0) {
        PcPrintf("ERROR: no free alarm configuration entry for alarm type %d\n", rec->type);
        return -1;
    }
    Write_entry(k, rec, point);
    Alarm_setting_put(rec->type, rec->arg1, rec->arg2, rec->arg3, uint16_t(k));
    Keep_slot_count(rec->type, rec->arg1);
    if (row >= 0 && row < ALARM_LIST_ROWS) Row_put(list_cfgidx, row, k);
    Gl_putval(k + 1, acfg_cursor);
    return k;
}

void Update_alarm_cfg_entry(const acfg_edit_rec* rec, int k1, int point)
{
    const int k = k1 - 1;
    if (!Acfg_index_valid(k)) {
        PcPrintf("ERROR: alarm configuration entry %d does not exist\n", k1);
        return;
    }
    if (rec->enable != ALARM_ACTION_DELETE) {
        Write_entry(k, rec, point);
        return;
    }
    // Unlinked where its type links it, unless that element already names another entry.
    const alarm_place own = Entry_place(k);
    if (Alarm_type_valid(own.type) && Linked_index(own) == k)
        Alarm_setting_put(own.type, own.idx[0], own.idx[1], own.idx[2], ACFG_NO_ENTRY);
    Gl_putval(ALARM_ACTION_FREE, acfg_enable, k1);
    Gl_putval(ACFG_TIMER_IDLE, acfg_trip_timer, k1);
    Gl_putval(0, acfg_bpindex, k1);
    Gl_putval(0, acfg_pend_start, k1);
    Keep_slot_count(own.type, own.idx[0]);
    Request_clear_alarm_log(1);
}
