// Site alarm checks; see site_alarms.h.
#include "site/site_alarms.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "alarms/alarms.h"
#include "kernel/system.h"

namespace {

// Reads current values from the database and hands them to the alarm module with an alarm type and
// indices. Check_site_alarms drives the pass: the database-cleared flag first, then hosts and
// meters on one call in four, then leak detectors and points. Point checks go through
// Evaluate_entries, which filters the listed entries by schedule and level. Reads signal failure
// through the shared last_get_err, so it has to be tested before the next read.
constexpr int ACFG_ENTRIES = 500;
constexpr uint16_t NO_ENTRY = 0xFFFF;
constexpr int BOARD_POINTS = 255;
constexpr int NODES = 120;
constexpr int LIST_MAX = 3;
constexpr int METER_WNP = 3;
constexpr int LEAK_ZONES = 16;
constexpr uint8_t LEVEL_RELAY_COUNT = 8;
constexpr uint8_t LEVEL_INPUT_COUNT = 11;
constexpr int32_t HOST_ALARM_AFTER = 600;

int32_t call_count = 0;

bool In_use(uint16_t bp_num_table, int index)
{
    // An index counts as used only if the read succeeded and the number is neither 0 nor
    // BP_NUM_FREE; a failed read therefore gives false.
    const int32_t n = Db_getval(bp_num_table, BPINDEX, index);
    return last_get_err == AOK && n != 0 && n != BP_NUM_FREE;
}

// Evaluates the alarm configuration entries listed for one point: count entries of list
// `list_pnum`[point, 1..count], each inside its schedule, with the point's value. skip_level
// names a level whose entries are left out (0 none).
void Evaluate_entries(int point, uint16_t count_pnum, uint16_t list_pnum, double value, int skip_level = -1)
{
    int count = Db_getval(count_pnum, BPINDEX, point);
    if (count > LIST_MAX) count = LIST_MAX;
    for (int pos = 1; pos <= count; ++pos) {
        // Entry numbers start at 0 but the acfg rows at 1, hence k + 1 below: entry 499 is row
        // 500. A number outside 0 to 499 skips just this position; later positions are still read.
        const int32_t k = Db_getval(list_pnum, point, pos);
        if (k == NO_ENTRY || k < 0 || k >= ACFG_ENTRIES) continue;
        if (!Alarm_cfg_in_schedule(k)) continue;
        // The default of -1 leaves no entry out; since the test is >= 0, passing 0 would drop the
        // entries of level 0.
        if (skip_level >= 0 && Db_getval(acfg_level, k + 1) == skip_level) continue;
        Report_alarm(Db_getval(acfg_lookup, k + 1), uint8_t(point), uint8_t(pos), 0, value);
    }
}

void Host_alarms()
{
    // Only the unit with address 0 reports hosts, and only after more than 600 running seconds: at
    // 600 it still returns, at 601 it goes on.
    if (this_unit_addr != 0 || Db_getval(syst_current_on_sec) <= HOST_ALARM_AFTER) return;
    const int hosts = Db_getval(syst_num_of_qrc38s);
    for (int h = 1; h <= hosts; ++h) {
        const int b = Db_getval(syst_address_of_qrc38, h);
        if (last_get_err != AOK) break;
        // The low seven bits give the index and bit 7 the state: 0x83 sends index 4 as cleared,
        // 0x03 sends index 4 as an alarm.
        Send_alarm_event(66, uint8_t((b & 0x7F) + 1), 0, 0, (b & 0x80) != 0 ? ALARM_STATE_CLEARED : ALARM_STATE_ALARM);
    }
    Send_alarm_event(177, 0, 0, 0, hosts != Db_getval(alms_host_cnt_physical) ? ALARM_STATE_ALARM : ALARM_STATE_CLEARED);
}

void Meter_alarms()
{
    const int meters = Db_getval(emon_num_of_meters);
    for (int m = 1; m <= meters; ++m) {
        if (Db_getval(emon_is_an_emon, m) != METER_WNP) continue;
        const uint8_t mi = uint8_t(m);
        for (int j = 1; j <= 3; ++j) {
            const double voltage = Db_getfval(emon_wnp_phase_voltage, m, j);
            const double current = Db_getfval(emon_wnp_phase_current, m, j);
            // Each phase reading goes out under two types: for phase 2, voltage as 208 and 211,
            // current as 214 and 217.
            Report_alarm(206 + j, mi, uint8_t(j), 0, voltage);
            Report_alarm(209 + j, mi, uint8_t(j), 0, voltage);
            Report_alarm(212 + j, mi, uint8_t(j), 0, current);
            Report_alarm(215 + j, mi, uint8_t(j), 0, current);
        }
        const int point = Db_getval(emon_pulse_input, m);
        const double kw = Db_getfval(octl_emon_cur_kw, BPINDEX, point);
        const double kwh = Db_getfval(octl_emon_acc_kwh_hourly, BPINDEX, point);
        Report_alarm(219, mi, 0, 0, kw);
        Report_alarm(220, mi, 0, 0, kw);
        Report_alarm(221, mi, 0, 0, kwh);
        Report_alarm(222, mi, 0, 0, kwh);
        Report_alarm(223, mi, 0, 0, Db_getfval(emon_wnp_pfavg, m));
        Report_alarm(224, mi, 0, 0, Db_getval(dlim_current_step, this_unit_addr + 1));
    }
}

void Leak_alarms()
{
    const int detectors = Db_getval(glob_leak_number_of_detectors);
    for (int d = 1; d <= detectors; ++d) {
        const uint8_t di = uint8_t(d);
        if (Db_getval(glob_leak_type, d) == 1) {
            const int32_t error = Db_getval(digi_current_value, glob_leak_sys_error, d);
            // A failed read reports nothing under 181, while the zones below are checked either
            // way.
            if (last_get_err == AOK) Report_alarm(181, di, 0, 0, error);
            for (int z = 1; z <= LEAK_ZONES; ++z)
                if (Db_getval(glob_leak_monitor_zone, d, z) != 0)
                    Report_alarm_tenths(182, di, uint8_t(z), 0, uint16_t(Db_getval(glob_leak_zone_ppm, d, z)));
        } else if (Db_getval(glob_leak_detect, d) != 0) {
            const double level = Db_getfval(anlg_current_value, glob_leak_detect, d);
            if (last_get_err != AOK) continue;
            Report_alarm(179, di, 0, 0, level);
            Report_alarm(180, di, 0, 0, level);
        }
    }
}

bool Node_suspended(int node)
{
    const int s = Db_getval(octl_regulator_status, BPINDEX, node);
    return s == 4 || s == 5 || s == 6 || s == 17;
}

void Point_alarms()
{
    for (int bp = 1; bp <= BOARD_POINTS; ++bp) {
        const bool si = In_use(dbsy_anlg_si_bdpt_num, bp), vo = In_use(dbsy_anlg_vo_bdpt_num, bp);
        if (!si && !vo) continue;
        const double value = Db_getfval(anlg_current_value, BPINDEX, bp);
        if (si) Evaluate_entries(bp, anlg_alarm_count, almm_anlg_alarm_index, value);
        if (vo) Evaluate_entries(bp, anlg_alarm_count, almm_anlg_alarm_index, value);
    }
    for (int n = 1; n <= NODES; ++n) {
        if (!In_use(dbsy_octl_52_bdpt_num, n) || Node_suspended(n)) continue;
        Evaluate_entries(n, octl_alarm_count, almm_octl_alarm_index, Db_getfval(octl_case_temp, BPINDEX, n));
        Evaluate_entries(n, octl_alarm_count2, almm_octl_alarm_index2, Db_getfval(octl_hist_defrost_temp, BPINDEX, n));
    }
    for (int bp = 1; bp <= BOARD_POINTS; ++bp) {
        const bool ro = In_use(dbsy_digi_ro_bdpt_num, bp), oi = In_use(dbsy_digi_oi_bdpt_num, bp);
        if (!ro && !oi) continue;
        const double value = Db_getval(digi_current_value, BPINDEX, bp);
        // Entries of level 8 are left out for a relay output and those of level 11 for an on/off
        // input; the analog and node lists pass no level and skip none.
        if (ro) Evaluate_entries(bp, digi_alarm_count, almm_digi_alarm_index, value, LEVEL_RELAY_COUNT);
        if (oi) Evaluate_entries(bp, digi_alarm_count, almm_digi_alarm_index, value, LEVEL_INPUT_COUNT);
    }
}

}  // namespace

uint8_t Alarm_cfg_in_schedule(int k)
{
    if (k < 0 || k >= ACFG_ENTRIES) return 0;
    const int day_bit = Db_getval(syst_current_dow) % 7;
    if ((Db_getval(acfg_sched_days, k + 1) & (1 << day_bit)) == 0) return 0;
    const int t = Db_getval(syst_current_time);
    const int on = Db_getval(acfg_sched_on, k + 1);
    const int off = Db_getval(acfg_sched_off, k + 1);
    // The window includes on and excludes off. With on 2200 and off 600 it runs over midnight:
    // 2300 and 559 are inside, 600 is not. The day bit tested above is the current day's, so the
    // part after midnight needs the new day's bit.
    return on < off ? (on <= t && t < off) : (t >= on || t < off);
}

// The next check then runs the host and meter part at once, because 0 is a multiple of 4.
void Site_alarms_reset() { call_count = 0; }

void Check_site_alarms()
{
    if (Is_gateway_mode()) return;
    const int flag = Db_getval(alms_db_cleared_flag);
    if (flag == 1 || flag == 2) {
        Send_alarm_event(176, 0, 0, 0, flag == 1 ? ALARM_STATE_ALARM : ALARM_STATE_CLEARED);
        // Clearing the flag makes each 1 or 2 send a single event; in gateway mode this point is
        // not reached and the flag stays pending.
        Db_putval(0, alms_db_cleared_flag);
    }
    if (call_count % 4 == 0) {
        Host_alarms();
        Meter_alarms();
    }
    ++call_count;
    if (call_count < 0) call_count = 0;
    Leak_alarms();
    Point_alarms();
}
