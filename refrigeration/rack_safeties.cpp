// Rack and suction-group safeties: they report their alarms (unless the rack's alarms are
// suspended), write compressor statuses and set the shutdown flags the compressor walk obeys.
// A function whose sensor is not configured, or reads no finite value, ends early.
#include "refrigeration/rack_safeties.h"

#include <cmath>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "alarms/alarms.h"
#include "refrigeration/alarm_override.h"
#include "kernel/refrigerant.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/compressor_status.h"
#include "refrigeration/refr_walk.h"

using namespace comp_points;

namespace refr {

namespace {

constexpr int ALARM_PHASE_LOSS = 18;
constexpr int ALARM_HI_DESUPERHEAT = 19;
constexpr int ALARM_HI_SUCTION_PSI = 20;
constexpr int ALARM_LO_SUCTION_PSI = 21;
constexpr int ALARM_HI_SUCTION_TEMP = 22;
constexpr int ALARM_LO_SUCTION_TEMP = 23;
constexpr int ALARM_HI_OIL_TEMP = 32;
constexpr int ALARM_LO_OIL_TEMP = 33;
constexpr int ALARM_HI_OIL_SUMP_TEMP = 34;
constexpr int ALARM_LO_OIL_SUMP_TEMP = 35;
constexpr int ALARM_HI_DSCH_PSI = 37;
constexpr int ALARM_HI_DROPLEG_TEMP = 43;
constexpr int ALARM_LO_SUPERHEAT = 187;
constexpr int ALARM_HI_SUPERHEAT = 188;
constexpr int ALARM_LO_DSCH_PSI = 192;

// i1 is the rack for rack-wide alarms and the suction group for group alarms, so it has to match
// the type. The suspension is looked up by rack in both cases, which means a suspended rack also
// silences its groups.
void Report(int type, uint8_t i1, double value)
{
    if (!Rack_suspension_running(rack)) Report_alarm(type, i1, 0, 0, value);
}

// Callers check the 32-bit table entry here before narrowing it to uint8_t; without that, 257
// would turn into group 1.
bool Valid_group(int32_t g) { return g >= 1 && g <= REFR_MAX_GROUPS; }

// A sensor of group h (not the current one) through the walk's list.
bool Group_sensor(uint8_t h, uint16_t ref, float* value)
{
    // Sensor takes its group from the walk's current index, so the index is switched for this one
    // read and put back whether or not the read succeeds. Left changed, it would send the caller's
    // later reads to group h.
    const int32_t keep = dims.index[DIM_SG];
    dims.index[DIM_SG] = h;
    const bool ok = Sensor(ref, value);
    dims.index[DIM_SG] = keep;
    return ok;
}

// Relay of the rack switched on at `on`, off at `off` (the other conditions keep it).
void Switch_relay(uint16_t relay, bool on, bool off)
{
    // Between the two thresholds neither condition holds and nothing is written, which gives the
    // relay its hysteresis. If the settings overlap so that both hold, on wins.
    if (on) {
        Put_value_unless_overridden(relay, 1);
    } else if (off) {
        Put_value_unless_overridden(relay, 0);
    }
}

}  // namespace

uint8_t High_side_group()
{
    const int32_t first = Db_getval(refr_sctn_grp_index, rack, 1);
    if (!Valid_group(first)) return 0;
    // The low-side flag is looked at for the first group only; a marked first group hands the role
    // to the second.
    if (Db_getval(rfsg_low_side, first) == 0) return uint8_t(first);
    const int32_t second = Db_getval(refr_sctn_grp_index, rack, 2);
    return Valid_group(second) ? uint8_t(second) : 0;
}

// The status of every compressor of group g (0: of every group of the rack), written where it
// differs.
void Set_group_comp_status(uint8_t g, uint8_t status)
{
    // Group 0 fans out into one recursive call per listed group. Valid_group lets no 0 through, so
    // the recursion goes one level deep.
    if (g == 0) {
        const int32_t groups = Db_getval(refr_num_of_sctn_grps_per_rack, rack);
        for (int i = 1; i <= groups && i <= REFR_MAX_GROUPS; ++i) {
            const int32_t each = Db_getval(refr_sctn_grp_index, rack, i);
            if (Valid_group(each)) Set_group_comp_status(uint8_t(each), status);
        }
        return;
    }
    const int32_t n = Db_getval(rfcp_num_of_comp, g);
    // The configured count is capped at REFR_MAX_COMPRESSORS, so an oversized setting cannot run
    // past the last compressor.
    for (int c = 1; c <= n && c <= REFR_MAX_COMPRESSORS; ++c) Gl_putval_changed(status, rfcp_status, g, c);
}

void Phase_loss_check()
{
    if (Db_getval(refr_mntr_phloss_enabl, rack) == 0) return;
    // This setting picks both the input that is read and how far the shutdown reaches: the current
    // suction group or the whole rack.
    const bool by_suction = Db_getval(refr_phloss_by_suction, rack) != 0;
    const uint16_t input = by_suction ? rfsg_phloss : rfrk_phloss;
    if (!Configured(input)) return;
    const bool lost = On(input);
    // Reported in both states, 1 for lost and 0 for present, and before the shutdown setting is
    // checked, so a rack that only monitors still reports.
    Report(ALARM_PHASE_LOSS, rack, lost ? 1 : 0);
    if (!lost || Db_getval(refr_shut_on_phloss_enabl, rack) == 0) return;
    pending_suct_status = SG_SHUTDOWN_ON_PHASE;
    if (by_suction) {
        suction_shutdown = 1;
        Set_group_comp_status(suction_group, CP_SHUTDOWN_ON_PHASE);
    } else {
        rack_shutdown = 1;
        Set_group_comp_status(0, CP_SHUTDOWN_ON_PHASE);
    }
}

// Only raises the shutdown; an input that is off leaves rack_shutdown and the statuses as they
// are, so clearing them is left to other code.
void Rack_shutdown_input()
{
    if (!Configured(rfrk_digi_shutdown) || !On(rfrk_digi_shutdown)) return;
    rack_shutdown = 1;
    pending_suct_status = SG_SHUTDOWN_ON_OI_CALC;
    Set_group_comp_status(0, CP_SHUTDOWN_ON_OI_CALC);
}

void Discharge_pressure_safety()
{
    // Cleared before the sensor read, so a failed sensor or a disabled safety leaves no old unload
    // request standing.
    unload_on_high_discharge_flag[rack - 1] = 0;
    float p = 0;
    if (!Sensor(rfcd_dsch_psi, &p)) return;
    Report(ALARM_LO_DSCH_PSI, rack, p);
    Report(ALARM_HI_DSCH_PSI, rack, p);
    if (Db_getval(rfcp_dsch_psi_sfty_enabl, rack) == 0) return;
    const float cut_out = Db_getfval(rfcp_dsch_psi_co_sp, rack);
    const float cut_in = Db_getfval(rfcp_dsch_psi_ci_sp, rack);
    // A latch kept in the database between calls. With cut-out 350 and cut-in 300, 351 sets it,
    // 320 leaves it as it was and 299 clears it.
    if (cut_out < p) {
        Gl_putval_changed(1, rfcp_high_psi_shutdown, rack);
    } else if (cut_in > p) {
        Gl_putval_changed(0, rfcp_high_psi_shutdown, rack);
    }
    // Tests the stored latch and not the pressure, so the rack stays down while the pressure falls
    // from cut-out to cut-in.
    if (Db_getval(rfcp_high_psi_shutdown, rack) != 0) {
        rack_shutdown = 1;
        pending_suct_status = SG_SHUTDOWN_HI_DISCH;
        Set_group_comp_status(0, CP_SHUTDOWN_HI_DISCH);
    } else if (Db_getval(rfcp_unld_before_co_enabl, rack) != 0 &&
               cut_out - DISCHARGE_UNLOAD_MARGIN < p) {
        // Reached only while the latch is clear. With cut-out 350 the flag is set above 335, so at
        // 340 the rack unloads instead of shutting down.
        unload_on_high_discharge_flag[rack - 1] = 1;
    }
}

void Dropleg_alarm()
{
    float t = 0;
    if (Sensor(rfcd_dleg_temp, &t)) Report(ALARM_HI_DROPLEG_TEMP, rack, t);
}

void Desuperheat_alarm()
{
    float t = 0;
    if (Sensor(rfsg_despht_temp, &t)) Report(ALARM_HI_DESUPERHEAT, suction_group, t);
}

void Suction_temp_and_superheat()
{
    float t = 0;
    if (!Sensor(rfsg_current_sctn_temp, &t)) return;
    Report(ALARM_LO_SUCTION_TEMP, suction_group, t);
    Report(ALARM_HI_SUCTION_TEMP, suction_group, t);
    float p = 0;
    if (!Sensor(rfsg_sctn_psi, &p)) return;
    // Superheat is the measured suction temperature minus the temperature the refrigerant has at
    // the suction pressure: 45 measured against 20 converted gives 25.
    const float superheat = t - Temp_from_psig(int(Db_getval(refr_refrigerant, rack)), p);
    // Keeps a conversion without a finite result out of the stored superheat and its two alarms.
    if (!std::isfinite(superheat)) return;
    Putf(rfsg_superheat, superheat);
    Report(ALARM_LO_SUPERHEAT, suction_group, superheat);
    Report(ALARM_HI_SUPERHEAT, suction_group, superheat);
}

void Suction_cutout()
{
    float p = 0;
    if (!Sensor(rfsg_sctn_psi, &p)) return;
    Report(ALARM_LO_SUCTION_PSI, suction_group, p);
    Report(ALARM_HI_SUCTION_PSI, suction_group, p);
    // A pressure equal to the cut-out already shuts the group down.
    if (Getf(rfsg_psi_target_co_sp) >= p) {
        suction_shutdown = 1;
        pending_suct_status = SG_SHUTDOWN_LO_SUCT;
        Set_group_comp_status(suction_group, CP_SHUTDOWN_LO_SUCT);
    } else if (pending_suct_status == SG_SHUTDOWN_LO_SUCT) {
        // Withdraws only the low-suction status. A phase-loss, shutdown-input or discharge status
        // set earlier stays in place.
        pending_suct_status = SG_MAINTAINING_CAPACITY;
    }
}

void Desuperheat_control()
{
    if (Get(rfsg_control_despht) == 0) return;
    static const uint16_t sensors[] = {rfsg_despht_in, rfsg_despht_out, rfsg_current_sctn_temp};
    const int32_t choice = Get(rfsg_despht_sensor);
    // The choice indexes the sensor table, so a value outside 0 to 2 ends the control before the
    // lookup.
    if (choice < 0 || choice > 2) return;
    float t = 0;
    if (!Sensor(sensors[choice], &t) || !Configured(rfsg_despht_relay)) return;
    const float set_point = Getf(rfsg_despht_sp);
    const float range = Getf(rfsg_despht_range_sp);
    // The range applies on both sides of the set point. With set point 50 and range 5 the relay
    // goes on at 55, off at 45, and keeps its state between them.
    if (set_point + range <= t) {
        Put_value(rfsg_despht_relay, 1);
    } else if (t <= set_point - range) {
        Put_value(rfsg_despht_relay, 0);
    }
    // Same alarm type as in Desuperheat_alarm, but with the reading of the chosen sensor, and only
    // when control is enabled and the relay is configured.
    Report(ALARM_HI_DESUPERHEAT, suction_group, t);
}

void Low_side_shutdown_check()
{
    const uint8_t h = High_side_group();
    if (h == 0) return;
    float p = 0;
    float t = 0;
    // Pressure and temperature are tested independently and either one is enough. The && order
    // reads the high-side sensor only when its test is enabled and compares only after a
    // successful read.
    if (Db_getval(rfcp_shut_lo_on_sctn_psi_enabl, rack) != 0 && Group_sensor(h, rfsg_sctn_psi, &p) &&
        Db_getfval(rfcp_shut_psi_sp, rack) < p)
        shutdown_low_side = 1;
    if (Db_getval(rfcp_shut_lo_on_sctn_tmp_enabl, rack) != 0 &&
        Group_sensor(h, rfsg_current_sctn_temp, &t) && Db_getfval(rfcp_shut_temp_sp, rack) < t)
        shutdown_low_side = 1;
}

void Oil_pump_control(float d)
{
    if (Db_getval(rfcp_oil_pump_cntl_enabl, rack) == 0 || !Configured(rfcp_oil_pump)) return;
    // The pump runs on too little pressure difference: with cut-in 20 and cut-out 30 it starts
    // below 20, stops above 30 and holds in between.
    Switch_relay(rfcp_oil_pump, Db_getfval(rfcp_oil_pump_ci_sp, rack) > d,
                 d > Db_getfval(rfcp_oil_pump_co_sp, rack));
}

void Oil_fan_control()
{
    if (Db_getval(rfcp_oil_fan_cntl_enabl, rack) == 0 || !Configured(rfcp_oil_fan)) return;
    float t = 0;
    if (!Sensor(rfcp_oil_fan_temp, &t)) return;
    // Cooling sense: on above the cut-in, off below the cut-out, so the cut-in is meant to be the
    // higher setting.
    Switch_relay(rfcp_oil_fan, Db_getfval(rfcp_oil_fan_ci_sp, rack) < t,
                 Db_getfval(rfcp_oil_fan_co_sp, rack) > t);
    Report(ALARM_LO_OIL_TEMP, rack, t);
    Report(ALARM_HI_OIL_TEMP, rack, t);
}

void Oil_heater_control()
{
    if (Db_getval(rfcp_oil_htr_cntl_enabl, rack) == 0 || !Configured(rfcp_oil_htr)) return;
    float t = 0;
    if (!Sensor(rfcp_oil_sump_temp, &t)) return;
    // Heating sense, the reverse of the fan: on below the cut-in, off above the cut-out.
    Switch_relay(rfcp_oil_htr, Db_getfval(rfcp_oil_htr_ci_sp, rack) > t,
                 Db_getfval(rfcp_oil_htr_co_sp, rack) < t);
    Report(ALARM_LO_OIL_SUMP_TEMP, rack, t);
    Report(ALARM_HI_OIL_SUMP_TEMP, rack, t);
}

}  // namespace refr
