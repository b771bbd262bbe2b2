// Get functions of list screens and of small derived values: a row's field of the engine's
// dynamic list (read plainly, at the row's board point or at its index arguments), counts shown
// one up, the neutral zone and slope of a suction group, the demand-limit step, time stamps as
// dates and times, account levels and audit-trail entry numbers.
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "Mmi/audit.h"
#include "kernel/calendar.h"
#include "kernel/system.h"

namespace {

constexpr int LIST_ROWS = 600;
constexpr int MMDDYY_CODE = 81;
constexpr int FORMAT_TEMPERATURE = 18;  // a temperature, stored in degrees F
constexpr int AUDIT_STAMP_SIZE = 5;
// The audit number lines by their offset.
constexpr uint16_t AUDIT_NEWEST_NUMBER = 101, AUDIT_PAGE_FORWARD = 104, AUDIT_PAGE_BACK = 105, AUDIT_OLDEST = 108;

const pdef_rec* Line_param()
{
    if (!global_v_fld || global_v_fld->pnum == 0) return nullptr;
    const int idx = Db_pidx(global_v_fld->pnum);
    return idx < 0 ? nullptr : &pdef[idx];
}

void Empty_of(const pdef_rec& d)
{
    line_value.value = 0;
    line_value.text[0] = 0;
    line_value.kind = d.storage == DB_FLOAT ? LINE_KIND_FLOAT : d.storage == DB_TEXT ? LINE_KIND_TEXT : LINE_KIND_INT;
    line_value.minimum = d.min < 0 ? (d.storage == DB_FLOAT ? LINE_MIN_SIGNED_FLOAT : LINE_MIN_SIGNED_INT) : 0;
}

// Reads the line's parameter at idx by its storage type; floats in display units when convert.
template <class... I>
void Read_line_param(const pdef_rec& d, bool convert, I... idx)
{
    const uint16_t pnum = global_v_fld->pnum;
    if (d.storage == DB_FLOAT && convert) return Get_float_fld(pnum, idx...);
    Empty_of(d);
    if (d.storage == DB_FLOAT) {
        float v = 0;
        Db_getf(&v, pnum, idx...);
        Set_line_value_float(v);
    } else if (d.storage == DB_TEXT) {
        char buf[LINE_VALUE_TEXT_SIZE] = {};
        Db_gets(buf, pnum, idx...);
        buf[LINE_VALUE_TEXT_SIZE - 1] = 0;
        std::memcpy(line_value.text, buf, sizeof buf);
    } else {
        int32_t v = 0;
        Db_geti(&v, pnum, idx...);
        line_value.value = v;
    }
}

int Listed_row(int r) { return r >= 1 && r <= int(Db_getval(list_count)) && r <= LIST_ROWS ? r : 0; }

// The list row a line shows: o itself on a single-entry screen (no paging) and on the 52x
// controller's miscellaneous alarms, else the paged row (a detail line's, item offset 0, the
// row under the cursor); 0 beyond the built list.
int List_row()
{
    const uint16_t o = global_v_fld->o;
    if (Shown_alarm_cfg_screen() == alarm_cfg_screen::misc_52x) return Listed_row(int(o));
    return Listed_row(o != 0 ? List_item_of(o) : Cursor_list_item());
}

// The row of a line that reads its element at the row's point directly: the one entry of the
// screens of a circuit's case controllers, else as List_row.
int Direct_row()
{
    switch (Shown_alarm_cfg_screen()) {
    case alarm_cfg_screen::qr52x_circuit:
    case alarm_cfg_screen::qr52x_circuit_more:
    case alarm_cfg_screen::qr52x_case:
    case alarm_cfg_screen::brvn_evaps:
    case alarm_cfg_screen::jqv_evaps:
        return Listed_row(1);
    default:
        return List_row();
    }
}

void Int_value(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

void Text_value(const char* text) { Set_line_value_text(text); }

// A time stamp (seconds) read by the line's own reader, shown with date/time code `code`.
void Show_time(int code, bool host_local)
{
    Get_mmi_fld();
    const uint32_t secs = uint32_t(line_value.value);
    line_value.kind = LINE_KIND_TEXT;
    line_value.text[0] = 0;
    if (secs == 0) return;
    date_rec r{};
    if ((host_local ? Secs_to_local_date(secs, &r) : Secs_to_date_time(&r, secs)) != 0) return;
    char text[DATE_TEXT_SIZE] = "";
    Format_date_time(text, &r, code, int(Db_getval(syst_mmiunits_date)), int(Db_getval(syst_mmiunits_time)));
    Text_value(text);
}

}  // namespace

void Get_list_fld()
{
    const pdef_rec* d = Line_param();
    if (!d) return Int_value(0);
    const int row = Direct_row();
    if (!row) return Empty_of(*d);
    Read_line_param(*d, false, row);
}

void Get_list_bp_fld()
{
    const pdef_rec* d = Line_param();
    if (!d) return Int_value(0);
    const int row = Direct_row();
    if (!row || Db_getval(list_bpindex, row) <= 0) return Empty_of(*d);
    Read_line_param(*d, true, BPINDEX, int(Db_getval(list_bpindex, row)));
}

void Get_list_bp_fld_direct()
{
    const pdef_rec* d = Line_param();
    if (!d) return Int_value(0);
    const int row = Direct_row();
    if (!row) return Empty_of(*d);
    const int index = Alarm_list_direct_index(d->pnum, row);
    if (index <= 0 && Alarm_list_entry_line(d->pnum)) {
        // A row without a configuration entry has no level or delay: the line is blank and
        // takes no entry, rather than showing a limit no alarm has.
        Empty_of(*d);
        global_v_fld->type = FT_ST;
        global_v_fld->e = 0;
        return;
    }
    if (index <= 0) return Empty_of(*d);
    Read_line_param(*d, true, index);
}

void Get_list_fld_via_args()
{
    const pdef_rec* d = Line_param();
    if (!d) return Int_value(0);
    int args[3] = {};
    if (!List_row_args(Listed_row(List_item_of(global_v_fld->o)), global_v_fld->pnum, args)) return Empty_of(*d);
    Read_line_param(*d, true, args[0], args[1], args[2]);
}

void Get_emon_selected_for_demand()
{
    Get_mmi_fld();
    if (line_value.kind == LINE_KIND_INT && line_value.value > 1) line_value.value = 1;
}

void Get_byte_add_one()
{
    Get_mmi_fld();
    if (line_value.kind == LINE_KIND_INT) line_value.value += 1;
}

void Get_dem_lim_level()
{
    Int_value(int32_t(Db_getval(dlim_current_step, this_38_addr + 1)) & ~0x80);
}

void Get_cur_DIM_SG() { Int_value(int32_t(cur_dim.index[DIM_SG])); }

void Get_Nzone() { Int_value(int32_t(Db_getval(rfsg_nz_zone, DIMLIST, &cur_dim)) + 2); }

void Get_Nslope() { Int_value(int32_t(Db_getval(rfsg_nz_slope, DIMLIST, &cur_dim)) + 1); }

// The leaving-air target of the smart coil: entering dewpoint less the coil constant.
void Get_optimum_LAT()
{
    float dewpoint = 0, constant = 0;
    Db_getf(&dewpoint, hvac_calc_dewpoint_entering, DIMLIST, &cur_dim);
    Db_getf(&constant, hvac_smart_coil_constant, DIMLIST, &cur_dim);
    // A leaving-air temperature, shown in the temperature unit of the display as the other
    // temperatures of the unit are.
    Set_line_value_float(Fmt_to_display(dewpoint - constant, FORMAT_TEMPERATURE));
    line_value.kind = LINE_KIND_FLOAT;
    line_value.minimum = LINE_MIN_SIGNED_FLOAT;
}

void Get_formatted_time() { Show_time(global_v_fld ? global_v_fld->width : 0, false); }
void Get_formatted_localtime() { Show_time(global_v_fld ? global_v_fld->width : 0, true); }
void Get_formatted_mmddyy() { Show_time(MMDDYY_CODE, false); }

// An account level "group-level" from the high and low byte; empty for 0.
void Get_auth_acct_level()
{
    Get_mmi_fld();
    const int32_t v = line_value.value;
    line_value.kind = LINE_KIND_TEXT;
    line_value.text[0] = 0;
    if (v != 0) std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%d-%02d", int((v >> 8) & 0xFF), int(v & 0xFF));
}

void Get_acct_level_number()
{
    const int n = global_v_fld ? int(global_v_fld->o) + Get_page_index() * flds_per_page : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    Text_value(text);
}

// A five-byte time stamp (year, month, day, hour, minute) of the line's item, shown with the
// line's width as date format code.
void Get_formatted_ymdhm()
{
    uint8_t stamp[AUDIT_STAMP_SIZE] = {};
    const pdef_rec* d = Line_param();
    if (d && d->esize >= AUDIT_STAMP_SIZE) {
        uint8_t raw[256] = {};
        if (Db_geta(raw, global_v_fld->pnum, DIMLIST_OVERRIDE, &cur_dim, Line_item()) == AOK)
            std::memcpy(stamp, raw, AUDIT_STAMP_SIZE);
    }
    char text[DATE_TEXT_SIZE] = "";
    Format_audit_time(text, stamp, global_v_fld->width);
    Text_value(text);
}

// An audit-trail entry number by the line: the newest number given out, the entry the audit
// screen shows (moved a page on or back by the view's direction) or the oldest; "%05d".
void Get_audit_num()
{
    int32_t v = 0;
    uint16_t entry = 0;
    switch (global_v_fld->o) {
    case AUDIT_NEWEST_NUMBER: v = Db_getval(audu_final_anum, 1); break;
    case AUDIT_PAGE_FORWARD:
        entry = Audit_current_entry();
        if (Db_getval(audt_view_top) == 0) Audit_page_forward(entry);
        v = Audit_entry_number(entry);
        break;
    case AUDIT_PAGE_BACK:
        entry = Audit_current_entry();
        if (Db_getval(audt_view_top) != 0) Audit_page_back(entry);
        v = Audit_entry_number(entry);
        break;
    case AUDIT_OLDEST: v = Audit_entry_number(Audit_first_entry()); break;
    default:
        Get_mmi_fld();
        v = line_value.value;
        break;
    }
    Int_value(v & 0xFFFF);
    std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%05d", int(v & 0xFFFF));
}
