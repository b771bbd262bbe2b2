// Value functions of the relay-statistics screen: for the relay output chosen from a list
// (its board-point index is the first entry of list_bpindex, written by the list's selection
// before the screen opens) its run time today, yesterday and in total, its switching cycles,
// its last on and off times, its name, value, status and stored board-point number.
//
// Run times are kept in minutes; the hour lines show whole hours and the minute lines the
// minutes left over, in two digits.
#include <cstdio>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/point_ref_line.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"

namespace {

constexpr int MINUTES_PER_HOUR = 60;

// The chosen relay output.
int Chosen_output() { return Db_getval(list_bpindex, 1); }

int32_t Stat(uint16_t pnum) { return Db_getval(pnum, BPINDEX, Chosen_output()); }

void Integer(int32_t n)
{
    line_value.value = n;
}

void Minutes_part(uint16_t pnum)
{
    Integer(Stat(pnum) % MINUTES_PER_HOUR);
    std::snprintf(line_value.text, sizeof line_value.text, "%02d", int(line_value.value));
}

// Points the point-list value functions at the chosen output: the first list entry, no paging.
void Show_chosen_output()
{
    flds_per_page = 0;
    Db_putval(Chosen_output(), list_mmi_bp, 1);
}

}  // namespace

void Get_ro_bpindex_run_today_hour() { Integer(Stat(digi_stat_runtime_today) / MINUTES_PER_HOUR); }
void Get_ro_bpindex_run_today_min() { Minutes_part(digi_stat_runtime_today); }
void Get_ro_bpindex_run_yesday_hour() { Integer(Stat(digi_stat_runtime_yesterday) / MINUTES_PER_HOUR); }
void Get_ro_bpindex_run_yesday_min() { Minutes_part(digi_stat_runtime_yesterday); }
void Get_ro_bpindex_run_total_hour() { Integer(Stat(digi_stat_total_runtime) / MINUTES_PER_HOUR); }
void Get_ro_bpindex_run_today_cycles() { Integer(Stat(digi_stat_cyc_today)); }
void Get_ro_bpindex_run_yesday_cycles() { Integer(Stat(digi_stat_cyc_yesterday)); }
void Get_ro_bpindex_last_on() { Integer(Stat(digi_stat_last_on_time)); }
void Get_ro_bpindex_last_off() { Integer(Stat(digi_stat_last_off_time)); }
void Get_ro_bpindex_bd_pt() { Integer(Stat(dbsy_digi_ro_bdpt_num)); }

// Maintenance hours of the relay or input that the line's point reference (its b parameter)
// names at the line's item: whole hours of its maintenance minutes, counted while it is on and
// cleared with its maintenance date. Air-cooled condenser fans that run in pairs show one line a
// pair, the pair's relay. A reference that names no point shows nothing.
void Get_maint_hours()
{
    const screen_field* f = global_v_fld;
    // A pair of condenser fans runs on one relay, the pair's own element of the fan relays.
    const int k = Line_item();
    line_value.text[0] = 0;
    const uint8_t bpidx = Point_ref_bpidx(f->b, k);
    if (bpidx == 0) return;
    Integer(Db_getval(digi_stat_maint_mins, BPINDEX, int(bpidx)) / MINUTES_PER_HOUR);
    std::snprintf(line_value.text, sizeof line_value.text, "%d", int(line_value.value));
}

void Get_ro_bpindex_name()
{
    char name[LINE_VALUE_TEXT_SIZE] = {};
    Db_gets(name, digi_name, BPINDEX, Chosen_output());
    std::snprintf(line_value.text, sizeof line_value.text, "%s", name);
}

void Get_ro_bpindex_value()
{
    Show_chosen_output();
    Get_M_digital_value();
}

void Get_ro_bpindex_status()
{
    Show_chosen_output();
    Get_online_status();
}
