// Value functions of the point-list, HVAC overview, energy-meter and device screens: digital
// points with their mode ("Auto-On", "Off (Locked)", "Remote On" ...), analog values with
// units, raw inputs and offsets, the air handlers with status and temperature, the energy
// meters and their statistics, and the node address behind a point reference with the flag
// that lets a line lead on to the node's own screens.
//
// A point list's entry k (the line's item number) names its point by a point reference, read
// at the entry's own indexes, or over the list's selection `local_dim` for form-non-zero
// entries; a line whose b is 1 takes its point from `list_bpindex` instead.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/calendar.h"
#include "site/energy.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int UNITS_PPM_CODE = 6;
constexpr int LEGACY_REMOTE = 5;        // legacy relay under remote override
constexpr int REMOTE_ON = 6;
constexpr int REMOTE_OFF = 7;
constexpr int OVERRIDE_LOCKED = 1;
constexpr int OVERRIDE_MANUAL = 2;
constexpr int OVERRIDE_SHUTDOWN = 3;
constexpr int ZONE_MANUAL_ON = 2;   // lighting zone states set by hand
constexpr int ZONE_MANUAL_OFF = 3;
constexpr int ZONE_HELD = 9;
constexpr int LEGACY_BOARD_KINDS = 4;   // board kinds below this are legacy relay boards
constexpr int NO_VALUE = 0x7fff;

void Set_text(const char* s) { std::snprintf(line_value.text, sizeof line_value.text, "%s", s); }

void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

int Item() { return List_item_of(global_v_fld->o); }

const bdpt_list_entry* Entry(int k)
{
    if (k < 1 || k > int(bdpt_list_len) || k > BDPT_LIST_MAX) return nullptr;
    return &bdpt_list[k - 1];
}

int Dims(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    return pidx < 0 ? 0 : int(pdef[pidx].dim_count);
}

// Calls read(args...) with the index arguments of entry e for parameter pnum: over the list's
// selection for a form-non-zero entry, else the entry's explicit indexes (as many as pnum has).
template <class F>
auto At_entry(const bdpt_list_entry& e, uint16_t pnum, F read)
{
    if (e.form != 0) return read(DIMLIST, &local_dim);
    switch (Dims(pnum)) {
    case 0: return read();
    case 1: return read(int(e.index[0]));
    case 2: return read(int(e.index[0]), int(e.index[1]));
    default: return read(int(e.index[0]), int(e.index[1]), int(e.index[2]));
    }
}

// The board-point index that reference `ref` names at entry e; 0 for none.
int Entry_bp(const bdpt_list_entry& e, uint16_t ref)
{
    const int32_t bp = At_entry(e, ref, [&](auto... idx) { return Db_getval(ref, idx...); });
    return last_get_err == AOK && bp > 0 && bp <= 255 ? int(bp) : 0;
}

// The stored point number behind reference `ref` read with index arguments idx; 0 for none.
template <class... I>
int32_t Point_number(uint16_t ref, I... idx)
{
    const int32_t n = Db_getval(0, ref, idx...);
    return last_get_err == AOK ? n : 0;
}

// The board point of line k: byte k of list_bpindex when the line's b is 1, else entry k of
// the point list (its own reference).
int Line_point(int k)
{
    if (global_v_fld->b == 1) return k >= 1 ? int(Db_getval(list_bpindex, k)) : 0;
    const bdpt_list_entry* e = Entry(k);
    return e ? Entry_bp(*e, uint16_t(e->pnum)) : 0;
}

const char* Units_text(int code) { return Get_list_text(LIS_UNITS, code); }

// The unit code of analog point bp from its data format.
int Analog_unit(int bp)
{
    uint8_t format = 0;
    return int(Db_counted_call(2, [&] { return Db_units_get(&format, anlg_current_value, BPINDEX, bp); }));
}

bool Legacy_line() { return Db_getval(uwjo_legacy_iotype) == 1; }

// Whether digital point bp is on a legacy relay board.
bool Legacy_output(int bp)
{
    if (!Legacy_line()) return false;
    bp_addr a{};
    Bp_from_bpidx(&a, 1, uint8_t(bp));
    return a.type != BP_INVALID && a.form < LEGACY_BOARD_KINDS;
}

int Remote_status(int bp)
{
    return int(Db_getval(Legacy_output(bp) ? digi_uwj_ro_override_status : digi_xjt_ro_override_status, BPINDEX, bp));
}

void Digital_mode(int bp, bool shutdown_clears_n)
{
    const bool on = bp != 0 && Db_getval(digi_current_value, BPINDEX, bp) != 0;
    const int s = bp != 0 ? int(Db_getval(digi_override_status, BPINDEX, bp)) : 0;
    Set_int(0);
    line_value.text[0] = 0;
    if (shutdown_clears_n && s == OVERRIDE_SHUTDOWN) global_v_fld->n = 0;
    if (s == OVERRIDE_MANUAL) {
        const int r = bp ? Remote_status(bp) : 0;
        if (Legacy_output(bp) && r == LEGACY_REMOTE) {
            global_v_fld->n = 0;
            line_value.value = 3;
            Set_text(Get_phrase(FPH_Remote));
        } else if (!Legacy_output(bp) && (r == REMOTE_ON || r == REMOTE_OFF)) {
            global_v_fld->n = 0;
            line_value.value = r == REMOTE_OFF ? 3 : 4;
            Set_text(Get_phrase(r == REMOTE_OFF ? FPH_Remote_Off : FPH_Remote_On));
        } else {
            // The code an override entry takes, and the mode in words: a blank state beside a
            // point under manual override would not tell on from off.
            line_value.value = on ? 1 : 2;
            Set_text(Get_phrase(on ? FPH_Manual_On : FPH_Manual_Off));
        }
        return;
    }
    line_value.value = on ? 4 : 3;
    if (s == OVERRIDE_SHUTDOWN) {
        global_v_fld->n = 0;
        Set_text(Get_phrase(on ? FPH_On_Shutdown : FPH_Off_Shutdown));
    } else if (s == OVERRIDE_LOCKED) {
        Set_text(Get_phrase(on ? FPH_On_Locked : FPH_Off_Locked));
    } else {
        Set_text(Get_phrase(on ? FPH_Auto_On : FPH_Auto_Off));
    }
}

bool Light_level_type(int type) { return type >= 13 && type <= 15; }

// The board point that a point reference without dimensions holds; 0 for none.
int Held_point(uint16_t ref)
{
    const int32_t bp = Db_getval(ref);
    return last_get_err == AOK && bp > 0 && bp <= 255 ? int(bp) : 0;
}

// The zone's override code as its entry takes it: 1 on by hand, 2 off by hand, 3 held, else 0.
int32_t Zone_override_code()
{
    switch (Db_getval(lite_zone_status, DIMLIST, &cur_dim)) {
    case ZONE_MANUAL_ON: return 1;
    case ZONE_MANUAL_OFF: return 2;
    case ZONE_HELD: return 3;
    default: return 0;
    }
}

}  // namespace

void Get_digital_auto_man() { Digital_mode(Line_point(Item()), false); }

// The line's p is a point reference without dimensions (as for its put): the mode shown is
// that of the board point it holds, none when it holds no point.
void Get_digital_auto_man_no_bdpt() { Digital_mode(Held_point(global_v_fld->pnum), true); }

void Fill_override_cell()
{
    const screen_field& f = *global_v_fld;
    // The override entry lines: a cell line whose put overrides an on/off point or the selected
    // lighting zone.
    if (!Gef_is(f.gef, Get_mmi_cell) || f.o >= MMI_CELL_COUNT) return;
    if (Puf_is(f.puf, Put_zone_auto_man)) {
        mmi_cells[f.o] = Zone_override_code();
        return;
    }
    int bp;
    if (Puf_is(f.puf, Put_digital_auto_man))
        bp = Line_point(Item());
    else if (Puf_is(f.puf, Put_digital_auto_man_no_bdpt))
        bp = Held_point(f.pnum);
    else
        return;
    int32_t code = 0;
    if (bp > 0 && Db_getval(digi_override_status, BPINDEX, bp) == OVERRIDE_MANUAL)
        code = Db_getval(digi_current_value, BPINDEX, bp) != 0 ? 1 : 2;
    mmi_cells[f.o] = code;
}

void Fill_override_cells()
{
    screen_field* const served = global_v_fld;
    for (int i = 0; i < screen_copy.field_count && i < SCREEN_FIELD_MAX; ++i) {
        Set_global_v_fld(&v_fld[i]);
        Fill_override_cell();
    }
    Set_global_v_fld(served);
}

void Get_analog_value()
{
    const int bp = Line_point(Item());
    if (bp == 0) return;
    Get_float_fld(anlg_current_value, BPINDEX, bp);
    const float v = Line_value_float();
    const int unit = Analog_unit(bp);
    char t[16];
    if (unit == UNITS_PPM_CODE)
        std::snprintf(t, sizeof t, "%d", int(v * 10.0f + (v < 0 ? -0.5f : 0.5f)));
    else
        std::snprintf(t, sizeof t, "%5.1f", double(v));
    const char* suffix;
    if (Light_level_type(int(Db_getval(anlg_value_type, BPINDEX, bp))))
        suffix = Db_getval(lite_photo_display_type) != 0 ? Get_phrase(FPH_fc) : "%";
    else
        suffix = Units_text(unit);
    std::snprintf(line_value.text, sizeof line_value.text, "%s%s", t, suffix);
}

void Get_analog_raw_input()
{
    const int bp = Line_point(Item());
    if (bp == 0) return;
    Get_float_fld(global_v_fld->pnum, BPINDEX, bp);
    const double v = Line_value_float();
    const int type = int(Db_getval(anlg_value_type, BPINDEX, bp));
    const bool legacy = Legacy_line();
    char t[16];
    if (legacy && ((type >= 34 && type <= 42) || Db_getval(anlg_count, BPINDEX, bp) == 0xffff))
        std::snprintf(t, sizeof t, "%06.2f", v / 100.0);
    else
        std::snprintf(t, sizeof t, "%06.1f", v);
    const bool resistance = !legacy && (type == 1 || type == 9 || type == 30 || type == 31 || type == 32 || type == 36);
    std::snprintf(line_value.text, sizeof line_value.text, "%s%s", t, resistance ? "R" : "V");
}

void Get_analog_offset()
{
    const int k = Item();
    if (global_v_fld->b == 1) {
        if (const int bp = Line_point(k)) Get_float_fld(global_v_fld->pnum, BPINDEX, bp);
        return;
    }
    const bdpt_list_entry* e = Entry(k);
    if (e == nullptr) return;
    int bp = 0;
    if (e->form != 0) {
        const int32_t v = Db_getval(uint16_t(e->pnum), DIMLIST_OVERRIDE, &local_dim, 0);
        bp = last_get_err == AOK && v > 0 && v <= 255 ? int(v) : 0;
    } else {
        bp = Entry_bp(*e, uint16_t(e->pnum));
    }
    if (bp) Get_float_fld(global_v_fld->pnum, BPINDEX, bp);
}

void Get_bdpt_name()
{
    line_value.text[0] = 0;
    const bdpt_list_entry* e = Entry(Item());
    if (e == nullptr) return;
    if (const int bp = Entry_bp(*e, uint16_t(e->pnum))) Db_gets(line_value.text, global_v_fld->pnum, BPINDEX, bp);
}

void Get_evap_name()
{
    line_value.text[0] = 0;
    const bdpt_list_entry* e = Entry(Item());
    if (e == nullptr || Entry_bp(*e, uint16_t(e->pnum)) == 0) return;
    const uint16_t ref = uint16_t(e->pnum);
    char name[LINE_VALUE_TEXT_SIZE] = {};
    const int status = At_entry(*e, ref, [&](auto... idx) { return Db_gets(name, 3, ref, idx...); });
    if (status == AOK) Set_text(name);
}

// ---- node addresses behind point references ----

void Get_octl_addr_via_bdpt_list()
{
    Set_int(0);
    const bdpt_list_entry* e = Entry(Item());
    if (e == nullptr) return;
    const uint16_t p = global_v_fld->pnum;
    line_value.value = At_entry(*e, p, [&](auto... idx) { return Point_number(p, idx...); });
}

namespace {

// The point type of list row k: the row's own type on mixed lists (types 7 and 14), else the
// type of the line's reference p.
int List_point_type(uint16_t p, int k)
{
    int type = int(Db_pinfo(9, p));
    if ((type == 7 || type == 14) && k >= 1) type = int(Db_getval(list_nodetype, k));
    return type;
}

int List_mmi_bp(int k) { return k >= 1 ? int(Db_getval(list_mmi_bp, k + 1)) : 0; }

}  // namespace

void Get_octl_addr_via_list_mmi_bp()
{
    Set_int(0);
    const int k = Item();
    const int bp = List_mmi_bp(k);
    const int type = List_point_type(global_v_fld->pnum, k);
    if (bp == 0 || type < 0 || type >= BP_TYPE_COUNT) return;
    bp_addr a{};
    Bp_from_bpidx(&a, uint8_t(type), uint8_t(bp));
    if (a.type != BP_INVALID) line_value.value = a.number;
}

void Get_octl_addr_via_cur_dim()
{
    Set_int(Point_number(global_v_fld->pnum, DIMLIST, &cur_dim));
}

void Get_octl_addr_via_evap_list()
{
    Set_int(0);
    const int k = int(current_evaporator);
    if (k < 1 || k >= int(evap_num) || k >= SEL_LIST_MAX) return;
    const sel_list_entry& r = sel_list[k];
    line_value.value = Point_number(global_v_fld->pnum, int(r.sg), int(r.ct), int(r.ca));
}

void Get_octl_name_via_list_mmi_bp()
{
    line_value.text[0] = 0;
    const int k = Item();
    const int bp = List_mmi_bp(k);
    const int type = List_point_type(global_v_fld->pnum, k);
    if (bp == 0 || type < 0 || type >= BP_TYPE_COUNT) return;
    char name[24] = {};
    Set_text(Bp_name_text(name, uint8_t(type), uint8_t(bp)));
}

void Set_octl_nav_via_bdpt_list()
{
    const bdpt_list_entry* e = Entry(Item());
    const uint16_t p = global_v_fld->pnum;
    const int32_t n = e ? At_entry(*e, p, [&](auto... idx) { return Point_number(p, idx...); }) : 0;
    global_v_fld->n = n != 0 ? 1 : 0;
    Set_text(Get_phrase(global_v_fld->object));
}

void Set_octl_nav_via_cur_dim()
{
    global_v_fld->n = Point_number(global_v_fld->pnum, DIMLIST, &cur_dim) != 0 ? 1 : 0;
    Set_text(Get_phrase(global_v_fld->object));
}

// ---- energy meters ----

namespace {

int Meter_node(int em)
{
    const int32_t bp = Db_getval(emon_addr, em);
    return last_get_err == AOK && bp > 0 && bp <= 255 ? int(bp) : 0;
}

}  // namespace

void Get_EMON_name()
{
    line_value.text[0] = 0;
    if (const int bp = Meter_node(int(cur_dim.index[DIM_EM]))) Db_gets(line_value.text, octl_name, BPINDEX, bp);
}

void Get_EMON_name_and_status()
{
    const int k = (int(page_num) - 1) * int(flds_per_page) + int(global_v_fld->o);
    const int bp = Meter_node(k);
    char name[24] = {};
    float kwh = 0;
    if (bp) {
        Db_gets(name, octl_name, BPINDEX, bp);
        Db_getf(&kwh, octl_emon_acc_kwh, BPINDEX, bp);
    }
    line_value.kind = LINE_KIND_FLOAT;
    Set_line_value_float(kwh);
    std::snprintf(line_value.text, sizeof line_value.text, "%-12s %10.1f", name, double(kwh));
}

namespace {
constexpr uint32_t NO_STAT_DAY = 0xFFFF;  // the statistics' mark of a day or minute not found
}  // namespace

void Get_Emon_stats()
{
    const int o = int(global_v_fld->o);
    const uint32_t v = Energy_stat_value(o);
    line_value.text[0] = 0;
    date_rec d{};
    switch (o) {
    case 0: Set_int(int32_t(v)); break;
    case 3:
    case 4:
    case 7: std::snprintf(line_value.text, sizeof line_value.text, "%.1f", v / 10.0); break;
    case 6:
        // A period without stored days has no peak: no time rather than one made of the marker.
        if (v == NO_STAT_DAY) break;
        d.hour = uint8_t(v / 60 % 24);
        d.minute = uint8_t(v % 60);
        Format_date_time(line_value.text, &d, 8, int(Db_getval(syst_mmiunits_date)), int(Db_getval(syst_mmiunits_time)));
        break;
    case 1:
    case 2:
    case 5:
    case 8:
    case 9:
        if (v == NO_STAT_DAY) break;  // no day found: no date rather than one of the year 2149
        Secs_to_date_time(&d, v * 86400u);
        Format_date_time(line_value.text, &d, 81, int(Db_getval(syst_mmiunits_date)), int(Db_getval(syst_mmiunits_time)));
        break;
    case 10:
    case 11:
    case 12:
    case 13: {
        Secs_to_date_time(&d, Energy_stat_value(8) * 86400u);
        const int parts[4] = {d.month, d.century * 100 + d.year, d.weekday, d.day};
        Set_int(parts[o - 10]);
        break;
    }
    default: break;
    }
}
