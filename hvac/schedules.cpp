// Store hours, HVAC schedule families and night setback.
#include "hvac/schedules.h"

#include <algorithm>
#include <cstdlib>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "control/day_of_bit_day.h"
#include "hvac/hvac_task.h"
#include "hvac/unit_points.h"

namespace {

constexpr int SCHED_RELATIVE = 11;
constexpr int LAST_MINUTE = 1439;
constexpr int TYPE_SEQUENCED = 3;
constexpr uint16_t LONGEST_DELAY = 65534;

// Signed hours x 100 + minutes to signed minutes.
int Minutes(int32_t t)
{
    const int m = std::abs(int(t));
    const int minutes = m / 100 * 60 + m % 100;
    return t < 0 ? -minutes : minutes;
}

struct store_times {
    int open;
    int close;
};

// Today's opening and closing times (hours x 100 + minutes).
store_times Read_store_times()
{
    if (const int d = Day_of_bit_day())
        return {int(Db_getval(syst_hol_open_time, d)), int(Db_getval(syst_hol_close_time, d))};
    const int dow = Db_getval(syst_current_dow);
    return {int(Db_getval(syst_building_hours_open, dow)), int(Db_getval(syst_building_hours_closed, dow))};
}

// The clock and today's store times as a control pass over the units first reads them: the
// clock does not move inside a pass, and every unit and schedule family asks again.
struct pass_clock_record {
    bool open = false;
    bool have_store = false;
    store_times store{};
    bool have_time = false;
    int time = 0;
    bool have_day = false;
    uint32_t day_bits = 0;
    int day_min = 0;
} pass_clock;

store_times Store_times()
{
    if (!pass_clock.open) return Read_store_times();
    if (!pass_clock.have_store) {
        pass_clock.store = Read_store_times();
        pass_clock.have_store = true;
    }
    return pass_clock.store;
}

int Current_time()
{
    if (!pass_clock.open) return Db_getval(syst_current_time);
    if (!pass_clock.have_time) {
        pass_clock.time = Db_getval(syst_current_time);
        pass_clock.have_time = true;
    }
    return pass_clock.time;
}

// Today's weekday and holiday bits and the minute of the day.
void Current_day(uint32_t* day_bits, int* day_min)
{
    if (pass_clock.open && pass_clock.have_day) {
        *day_bits = pass_clock.day_bits;
        *day_min = pass_clock.day_min;
        return;
    }
    *day_bits = uint32_t(Db_getval(syst_current_bit_day));
    *day_min = Db_getval(syst_current_day_min);
    if (!pass_clock.open) return;
    pass_clock.day_bits = *day_bits;
    pass_clock.day_min = *day_min;
    pass_clock.have_day = true;
}

bool In_window(int on, int off, int now)
{
    if (on < off) return on <= now && now < off;
    return now >= on || now < off;
}

// The settings of a schedule family (its count a setting of the unit, the others rows of the
// unit's schedules), each read where it is stored in a pass over the units.
struct family_settings {
    uint16_t type_pnum, count_pnum, on_pnum, off_pnum, days_pnum, hdays_pnum;
    hvac_points::units_setting count, type, on, off, days, hdays;

    constexpr family_settings(uint16_t type_, uint16_t count_, uint16_t on_, uint16_t off_, uint16_t days_,
                              uint16_t hdays_)
        : type_pnum(type_), count_pnum(count_), on_pnum(on_), off_pnum(off_), days_pnum(days_), hdays_pnum(hdays_),
          count(count_), type(type_, DIM_SCHED), on(on_, DIM_SCHED), off(off_, DIM_SCHED), days(days_, DIM_SCHED),
          hdays(hdays_, DIM_SCHED)
    {
    }
    bool Is(uint16_t type_, uint16_t count_, uint16_t on_, uint16_t off_, uint16_t days_, uint16_t hdays_) const
    {
        return type_ == type_pnum && count_ == count_pnum && on_ == on_pnum && off_ == off_pnum &&
               days_ == days_pnum && hdays_ == hdays_pnum;
    }
};

int Sched_active(family_settings& f)
{
    // The unit and the schedule are the only indexes ever set in it: a list kept from call to
    // call reads as a fresh one with those two set, without clearing the whole table each time.
    static dimension_list list{};
    const int unit = hvac_unit;
    list.index[DIM_AH] = unit;
    list.index[DIM_SCHED] = 0;
    // A field where it is stored when the pass may look there, else read through the list.
    const auto field = [unit](hvac_points::units_setting& setting, uint16_t pnum) {
        int32_t v = 0;
        return setting.Read(&v, unit, list.index[DIM_SCHED]) ? v : Db_getval(pnum, DIMLIST, &list);
    };
    const int count = field(f.count, f.count_pnum);
    uint32_t day_bits = 0;
    int now = 0;
    Current_day(&day_bits, &now);
    const auto weekday = uint8_t(day_bits & 0xFF);
    const auto holidays = uint8_t((day_bits >> 8) & 0xFF);
    for (int i = 1; i <= count; ++i) {
        list.index[DIM_SCHED] = i;
        const auto days = uint8_t(field(f.days, f.days_pnum));
        const auto hdays = uint8_t(field(f.hdays, f.hdays_pnum));
        if ((days & weekday) == 0 && (hdays & holidays) == 0) continue;
        int on = Minutes(field(f.on, f.on_pnum));
        int off = Minutes(field(f.off, f.off_pnum));
        if (field(f.type, f.type_pnum) == SCHED_RELATIVE) {
            const store_times s = Store_times();
            on = std::clamp(on + Minutes(s.open), 0, LAST_MINUTE);
            off = std::clamp(off + Minutes(s.close), 0, LAST_MINUTE);
        }
        if (In_window(on, off, now)) return i & 0xFF;
    }
    return 0;
}

struct setback_family {
    int countdown;
    uint16_t type, count, on, off, days, hdays;
    uint16_t override_enable;
    uint16_t override_dur;
    uint16_t active;
};

constexpr setback_family COOL{NSETBK_COOL, hvcl_nsetbk_sched_type, hvcl_nsetbk_num_of_scheds,
                              hvcl_nsetbk_on_time, hvcl_nsetbk_off_time, hvcl_nsetbk_days,
                              hvcl_nsetbk_hdays, hvcl_nsetbk_override_enable,
                              hvcl_nsetbk_override_dur, hvcl_nsetbk_active};
constexpr setback_family DEHUM{NSETBK_DEHUM, hvdh_nsetbk_sched_type, hvdh_nsetbk_num_of_scheds,
                               hvdh_nsetbk_on_time, hvdh_nsetbk_off_time, hvdh_nsetbk_days,
                               hvdh_nsetbk_hdays, hvdh_nsetbk_override_enable,
                               hvdh_nsetbk_override_dur, hvdh_nsetbk_active};
constexpr setback_family HEAT{NSETBK_HEAT, hvht_nsetbk_sched_type, hvht_nsetbk_num_of_scheds,
                              hvht_nsetbk_on_time, hvht_nsetbk_off_time, hvht_nsetbk_days,
                              hvht_nsetbk_hdays, hvht_nsetbk_override_enable,
                              hvht_nsetbk_override_dur, hvht_nsetbk_active};

// The schedule settings of a setback family.
family_settings& Setback_settings(const setback_family& f)
{
    static family_settings settings[NSETBK_FAMILIES] = {
        {COOL.type, COOL.count, COOL.on, COOL.off, COOL.days, COOL.hdays},
        {DEHUM.type, DEHUM.count, DEHUM.on, DEHUM.off, DEHUM.days, DEHUM.hdays},
        {HEAT.type, HEAT.count, HEAT.on, HEAT.off, HEAT.days, HEAT.hdays},
    };
    return settings[f.countdown];
}

// The override enable and the active flag of a setback family, read where they are stored in a
// pass over the units.
struct setback_flags {
    hvac_points::units_setting override_enable, active;
};

setback_flags& Flags(const setback_family& f)
{
    static setback_flags flags[NSETBK_FAMILIES] = {
        {hvac_points::units_setting(COOL.override_enable), hvac_points::units_setting(COOL.active)},
        {hvac_points::units_setting(DEHUM.override_enable), hvac_points::units_setting(DEHUM.active)},
        {hvac_points::units_setting(HEAT.override_enable), hvac_points::units_setting(HEAT.active)},
    };
    return flags[f.countdown];
}

// True while a press of the site override input suspends the family's setback.
bool Override_running(const setback_family& f)
{
    const int unit = hvac_unit;
    if (Flags(f).override_enable.Getval(unit) == 0) return false;
    const int input = Db_checkbp(hvac_nsetbk_override);
    if (input == 0) return false;
    uint16_t* cd = &hvac_cd.nsetbk_override[unit - 1][f.countdown];
    if (Db_getval(digi_current_value, BPINDEX, input) != 0 && !Hvac_cd_running(cd)) {
        const long seconds = long(Db_getval(f.override_dur, unit)) * 60;
        Hvac_cd_set(cd, uint16_t(std::clamp(seconds, 0L, long(LONGEST_DELAY))));
    }
    if (Hvac_cd_running(cd) && *cd == 0) Hvac_cd_stop(cd);
    return Hvac_cd_running(cd);
}

bool Setback_active(const setback_family& f)
{
    const int unit = hvac_unit;
    // The unit's manager override, read once a unit pass for the three families.
    static hvac_points::unit_pass_value<int32_t> manager_override;
    bool active = manager_override.Get([unit] { return int32_t(Db_getval(hvac_manager_override, unit)); }) == 0 &&
                  Sched_active(Setback_settings(f)) != 0;
    if (active && Override_running(f)) active = false;
    // A working value, written only when it changes (as Gl_putval_changed writes it).
    const int value = active ? 1 : 0;
    if (Flags(f).active.Getval(unit) != value || last_get_err != AOK) Gl_putval(value, f.active, unit);
    return active;
}

}  // namespace

void Hvac_clock_pass_open()
{
    // A traced read is made each time, as the trace shows every read.
    pass_clock = {};
    pass_clock.open = !Db_read_trace_on();
}

void Hvac_clock_pass_close() { pass_clock = {}; }

bool Hvac_store_hours()
{
    const store_times s = Store_times();
    const int t = Current_time();
    if (s.open < s.close) return s.open <= t && t < s.close;
    return t >= s.open || t < s.close;
}

int Hvac_sched_active(uint16_t type_pnum, uint16_t count_pnum, uint16_t on_pnum, uint16_t off_pnum,
                      uint16_t days_pnum, uint16_t hdays_pnum)
{
    // The families asked for by their settings: the damper schedules, the rooftop controllers'
    // and whatever else a caller names (kept while the same family is asked again).
    static family_settings known[4] = {
        {hvdm_sched_type, hvdm_num_of_scheds, hvdm_sched_on_time, hvdm_sched_off_time, hvdm_sched_days,
         hvdm_sched_hdays},
        {rtc_sched_type, rtc_num_of_scheds, rtc_sched_ontime, rtc_sched_offtime, rtc_sched_days, rtc_sched_hdays},
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
    };
    static int next = 2;
    for (family_settings& f : known)
        if (f.Is(type_pnum, count_pnum, on_pnum, off_pnum, days_pnum, hdays_pnum)) return Sched_active(f);
    family_settings& f = known[next];
    next = next == 2 ? 3 : 2;
    f = family_settings(type_pnum, count_pnum, on_pnum, off_pnum, days_pnum, hdays_pnum);
    return Sched_active(f);
}

float Hvac_cool_setback() { return Setback_active(COOL) ? Db_getfval(hvcl_nsetbk_offset, hvac_unit) : 0.0f; }

float Hvac_dehum_setback()
{
    if (!Setback_active(DEHUM)) return 0.0f;
    const int unit = hvac_unit;
    if (hvac_points::Control_method_of_unit() != TYPE_SEQUENCED && Db_getval(hvdh_cntl_mthd, unit) != 0)
        return Db_getfval(hvdh_dewpt_nsetbk_offset, unit);
    return float(Db_getval(hvdh_humid_nsetbk_offset, unit));
}

float Hvac_heat_setback() { return Setback_active(HEAT) ? Db_getfval(hvht_nsetbk_offset, hvac_unit) : 0.0f; }
