// The change hook of the board-point slot tables and its helpers; see bp_num_hook.h.
//
// The hook runs after the engine stored the new slot value but before the derived point tables
// are rebuilt, so a decode of the old number still finds this slot and a decode of the new one
// finds the slot (if any) that already held it. Every check is made before anything is
// written: a refused address leaves the database as it was once the engine restores the slot.
#include "hooks/bp_num_hook.h"

#include <cstdint>
#include <iterator>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/hook_contract.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "alarms/alarms.h"
#include "history/ldp_config.h"
#include "kernel/system.h"
#include "text/output_log.h"

namespace {

constexpr uint8_t TYPE_OI = 0;
constexpr uint8_t TYPE_SI = 2;
constexpr uint8_t TYPE_CASE_CTL = 4;
constexpr uint8_t TYPE_BOX_CTL = 9;
constexpr uint8_t TYPE_DISPLAY_CASE = 11;
constexpr uint8_t TYPE_GENERIC = 16;
constexpr int BOARD_LIMIT = 120;
constexpr int UWJ_BOARDS = 95;
constexpr int GENERIC_POINTS = 5;
constexpr int LOGGED_POINTS = 600;
constexpr int ALARM_CONFIGS = 500;
constexpr int BROADCAST_RECEIVED = 2;
constexpr int POINT_STATUS_REFRESH = 2;
constexpr int COUNT_ROW_POLLED = 2;

// Channel types of a UWJ board.
constexpr int UWJ_NONE = 0;
constexpr int UWJ_EIGHT = 1;
constexpr int UWJ_SI16 = 2;
constexpr int UWJ_OI16 = 3;
constexpr int UWJ_BOTH16 = 4;

// The per-point parameters set to their defaults when a slot of the class is allocated or freed.
constexpr uint16_t analog_resets[] = {
    anlg_stat_avgtime_today, anlg_stat_runtime_today, anlg_stat_runtime_yesterday,
    anlg_stat_total_runtime, anlg_stat_avg_today, anlg_stat_avg_yesterday,
    anlg_auto_manual_cntl, anlg_override_status, anlg_override_value, anlg_name,
    anlg_current_value, anlg_calibration, anlg_value_type, anlg_value_error, anlg_raw_value,
    anlg_count, anlg_bcast, anlg_max_steps, anlg_step_rate, anlg_step_hysteresis,
    anlg_step_overdrive, anlg_step_soft_land, anlg_step_man_failsafe, anlg_step_phase_current,
    anlg_step_hold_current, anlg_need_step_init, anlg_alarm_count, dbsy_anlg_si_bdpt_tag,
    dbsy_anlg_vo_bdpt_tag,
};
constexpr uint16_t digital_resets[] = {
    digi_override_status, digi_ignore_broadcast, digi_name, digi_current_value,
    digi_stat_last_on_time, digi_stat_last_off_time, digi_stat_runtime_today,
    digi_stat_runtime_yesterday, digi_stat_total_runtime, digi_stat_cyc_today,
    digi_stat_cyc_yesterday, digi_stat_maint_mins, digi_value_type,
    digi_maint_last_cleared_date, digi_bcast, digi_led_status, digi_led_status_ready,
    digi_alarm_count, digi_xjt_ro_override_status, digi_uwj_ro_override_status,
    dbsy_digi_oi_bdpt_tag, dbsy_digi_ro_bdpt_tag,
};
constexpr uint16_t object_resets[] = {
    emon_octl_to_emon, hvcr_ah_num, hvac_ct_ah_num, hvac_ct_nvostatus, hvac_ct_nvotemps,
    hvac_ct_nvochanvals, hvac_ct_nvocfgresp, octl_rtc_current_value3, octl_rtc_current_value2,
    octl_rtc_current_value, octl_rtc_ah_num, octl_dc_status, octl_dc_system_temps,
    octl_dc_input_val1, octl_dc_input_val2, octl_dc_status_out, octl_emon_acc_kwh_daily,
    octl_emon_kwh_last_hour_stored, octl_emon_kwh_last_hour_value, octl_emon_acc_kwh_hourly,
    octl_emon_hi_kwh, octl_emon_lo_kwh, octl_emon_kwh_mult, octl_emon_acc_kwh, octl_emon_cur_kw,
    octl_emon_acc_kw, octl_emon_peak_kw, octl_emon_last_peak_kw_time,
    octl_emon_last_acc_kwh_reset, octl_emon_last_peak_kw_reset, octl_vfx_drv_status_in,
    octl_vfx_alarm_in, octl_vfx_output_pct_in, octl_vfx_output_hz_in, octl_vfx_drv_current_in,
    octl_vfx_warning_in, octl_vfx_inv_on_old, octl_vfx_reset, octl_vfx_reset_old, octl_vfx_run,
    octl_bitz_status_in, octl_bitz_comp_status, octl_bitz_loader_1, octl_bitz_loader_2,
    octl_bitz_oil_valve, octl_group_size, octl_group_id, octl_case_temp, octl_target_temp,
    octl_regulator_status, octl_name, octl_ready_to_skip_defr, octl_valve_od,
    octl_delta_case_temp, octl_init_flag, octl_shut_flag, octl_an_qrc524,
    octl_hist_data_request_needed, octl_hist_data_received, octl_init_status, octl_init_time,
    octl_upload_status, octl_upload_time, octl_hist_liq_temp, octl_hist_gas_temp,
    octl_hist_defrost_temp, octl_hist_super_heat, octl_hist_super_heat_ref,
    octl_52_current_value, octl_qrc524_ver, octl_dm_update_value, octl_dm_current_value,
    octl_alarm_count, octl_alarm_count2, dbsy_octl_52_bdpt_tag, dbsy_octl_rt_bdpt_tag,
    dbsy_octl_em_bdpt_tag, dbsy_octl_lp_bdpt_tag, dbsy_octl_vf_bdpt_tag, dbsy_octl_cm_bdpt_tag,
    dbsy_octl_qm_bdpt_tag, dbsy_octl_dm_bdpt_tag, dbsy_octl_ct_bdpt_tag, dbsy_octl_dc_bdpt_tag,
    dbsy_octl_ch_bdpt_tag, dbsy_octl_cr_bdpt_tag, dbsy_octl_gn_bdpt_tag,
};
static_assert(sizeof analog_resets / sizeof analog_resets[0] == 29);
static_assert(sizeof digital_resets / sizeof digital_resets[0] == 22);
static_assert(sizeof object_resets / sizeof object_resets[0] == 87);

// The device alarms of a freed node, a range of PNUMs per device type.
struct device_alarm_range {
    uint8_t type;
    uint16_t first;
    uint16_t last;
};
constexpr device_alarm_range device_alarms[] = {
    {TYPE_CASE_CTL, alma_lo_superheat, alma_tzb_ntc_fail_stat},
    {TYPE_BOX_CTL, almb_dirty_filter, almb_run_proof_stat},
    {TYPE_DISPLAY_CASE, almd_case_clean, almd_def_term_sensr_stat},
};

// The clock second of the last clearing of the active alarms by a freed slot.
int32_t alarms_cleared_at = 0;

bool Is_address(int32_t value) { return value != BP_NUM_NO_ADDR && value != BP_NUM_FREE; }
bool Is_input_type(uint8_t type) { return type == TYPE_OI || type == TYPE_SI; }
bool Is_io_form(uint8_t form) { return form < 4; }

bool Broadcast_receiver(int point_class, int bpidx)
{
    if (point_class == PCLASS_DIGITAL) return Db_getval(digi_bcast, BPINDEX, bpidx) == BROADCAST_RECEIVED;
    if (point_class == PCLASS_ANALOG) return Db_getval(anlg_bcast, BPINDEX, bpidx) == BROADCAST_RECEIVED;
    return false;
}

// An OI and an SI point of an XJT module share the module's input channels: the OI channel n and
// the SI channel n + 8 are one terminal.
bool Xjt_input_taken(uint8_t type, const bp_addr& a)
{
    const uint8_t other = type == TYPE_OI ? TYPE_SI : TYPE_OI;
    const int channel = a.point - min_devpt[type] + min_devpt[other];
    return Db_getval(dbsy_xjt_bp_index, a.node, a.module, channel) != 0;
}

int Board_points(const bp_addr& a)
{
    return Db_getval(dbsy_point_count, COUNT_ROW_POLLED, a.form + 1, a.node);
}

// With the board limit reached, a point may open a new board only when it leaves a board on which
// it was the only point (the number of boards stays the same).
bool Opens_board_past_limit(uint8_t type, int point_class, int bpidx, const bp_addr& from, const bp_addr& to)
{
    if (Db_getval(dbsy_board_count_total) < BOARD_LIMIT || to.form == BP_FORM_CAL) return false;
    if (Is_input_type(type) && Broadcast_receiver(point_class, bpidx)) return false;
    if (Board_points(to) != 0) return false;
    const bool leaves_single = from.bpidx != 0 && from.form != BP_FORM_CAL && Board_points(from) <= 1;
    return !leaves_single;
}

// The UWJ board's channel type admits one channel form, and its OI and SI points share the
// channels of the sixteen-channel forms.
bool Uwj_form_refused(uint8_t type, const bp_addr& a)
{
    if (Db_getval(uwjo_legacy_iotype) != 1 || !Is_io_form(a.form) || !Is_input_type(type)) return false;
    const int kind = Db_getval(uwjo_cfg16_chan_typ, a.node);
    if (kind == UWJ_EIGHT) return a.wide != 0;
    if (kind < UWJ_SI16 || kind > UWJ_BOTH16) return false;
    if (a.wide == 0) return true;
    const uint16_t other = type == TYPE_OI ? dbsy_anlg_si_bp_index : dbsy_digi_oi_bp_index;
    return Db_getval(other, a.node, a.point) != 0;
}

// The address checks of a new point number; true when the number may be stored.
bool Address_accepted(uint8_t type, int point_class, int bpidx, const bp_addr& from, const bp_addr& to)
{
    if (to.form == BP_INVALID || (to.bpidx != 0 && to.bpidx != bpidx)) return false;
    if (to.form == BP_FORM_XJT && Is_input_type(type) && Xjt_input_taken(type, to)) return false;
    if (Opens_board_past_limit(type, point_class, bpidx, from, to)) return false;
    return !Uwj_form_refused(type, to);
}

// Defaults one element of a parameter with as many of the indexes as it has dimensions; elements
// of per-board-point parameters are addressed by their board-point index.
void Default_element(uint16_t pnum, int i1, int i2, int i3)
{
    if (pnum == 0) return;
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return;
    // An entry whose indexes name no element (never filled in) has nothing to reset.
    const int used = pdef[pidx].obj_class == OBJ_BP_INDEXED ? 1 : pdef[pidx].dim_count;
    const int indexes[3] = {i1, i2, i3};
    for (int d = 0; d < used && d < 3; ++d)
        if (indexes[d] == 0) return;
    if (pdef[pidx].obj_class == OBJ_BP_INDEXED) {
        Db_putdefault(pnum, BPINDEX, i1);
        return;
    }
    switch (pdef[pidx].dim_count) {
    case 0: Db_putdefault(pnum); break;
    case 1: Db_putdefault(pnum, i1); break;
    case 2: Db_putdefault(pnum, i1, i2); break;
    default: Db_putdefault(pnum, i1, i2, i3); break;
    }
}

void Reset_point_parameters(int point_class, int bpidx)
{
    const uint16_t* first = analog_resets;
    const uint16_t* last = std::end(analog_resets);
    if (point_class == PCLASS_DIGITAL) {
        first = digital_resets;
        last = std::end(digital_resets);
    } else if (point_class == PCLASS_OBJECT) {
        first = object_resets;
        last = std::end(object_resets);
    }
    for (const uint16_t* p = first; p != last; ++p) Db_putdefault(*p, BPINDEX, bpidx);
}

void Delete_logged_points(uint8_t type, int bpidx)
{
    if (Db_getval(hist_num_of_ldps) == 0) return;
    for (int ldp = 1; ldp <= LOGGED_POINTS; ++ldp) {
        if (Db_getval(hist_ldp_create_time, ldp) == 0) continue;
        if (Db_getval(hist_ldp_node_type, ldp) != type) continue;
        if (Db_getval(hist_ldp_param_args, ldp, 1) != bpidx) continue;
        Hist_delete_ldp(uint16_t(ldp));
    }
}

void Reset_alarm_configs(uint8_t type, int bpidx)
{
    static constexpr uint16_t entry_fields[] = {acfg_enable, acfg_in_log, acfg_node_type, acfg_bpindex,
                                                acfg_lookup, acfg_pend_start, acfg_trip_timer};
    for (int k = 1; k <= ALARM_CONFIGS; ++k) {
        if (Db_getval(acfg_node_type, k) != type || Db_getval(acfg_bpindex, k) != bpidx) continue;
        const int alarm = Db_getval(acfg_lookup, k);
        if (Alarm_type_valid(alarm)) {
            const int a1 = Db_getval(acfg_arg1, k), a2 = Db_getval(acfg_arg2, k), a3 = Db_getval(acfg_arg3, k);
            Default_element(alarm_types[alarm].setting_pnum, a1, a2, a3);
            Default_element(alarm_types[alarm].status_pnum, a1, a2, a3);
        }
        for (uint16_t field : entry_fields) Db_putdefault(field, k);
    }
}

void Reset_device_alarms(uint8_t type, int bpidx)
{
    for (const device_alarm_range& r : device_alarms) {
        if (r.type != type) continue;
        for (int pnum = r.first; pnum <= r.last; ++pnum) Db_putdefault(uint16_t(pnum), BPINDEX, bpidx);
    }
    if (type == TYPE_GENERIC) {
        Db_putdefault(almg_generic_qr7, bpidx, ALL);
        Db_putdefault(almg_generic_qr7_stat, bpidx, ALL);
    }
}

// Everything that referred to a freed point goes with it.
void Release_point(uint8_t type, int bpidx)
{
    Delete_logged_points(type, bpidx);
    if (type == TYPE_GENERIC) {
        Db_putdefault(octl_init_list, BPINDEX, bpidx);
        Db_putdefault(octl_upload_list, BPINDEX, bpidx);
    }
    Reset_alarm_configs(type, bpidx);
    Reset_device_alarms(type, bpidx);
    // One operation may free many slots; the active alarms are cleared once per clock second.
    const int32_t now = Db_getval(syst_current_tot_sec);
    if (alarms_cleared_at < now) {
        Clear_alarm_log(1);
        alarms_cleared_at = now;
    }
}

// An allocated slot whose address was set, changed or cleared.
void Readdressed(uint8_t type, int point_class, int bpidx, const bp_addr& from, const bp_addr& to)
{
    if (from.form == BP_FORM_CAL) Db_putval(POINT_STATUS_REFRESH, dbsy_point_status_cal, from.point);
    if (to.form == BP_FORM_CAL) {
        Db_forceval(Db_getval(cal_point_value, to.point), cal_point_value, to.point);
        Db_putval(POINT_STATUS_REFRESH, dbsy_point_status_cal, to.point);
    }
    if (Broadcast_receiver(point_class, bpidx))
        Db_putval(POINT_STATUS_REFRESH, dbsy_point_status_rcv, point_class + 1, bpidx);
    if (type == TYPE_GENERIC && from.node != to.node) Refresh_generic_points(bpidx);
}

}  // namespace

int Bdpt_num_hook(param_change_ctx* ctx)
{
    if (!ctx || ctx->pidx < 0 || ctx->pidx >= PARAM_COUNT || !ctx->dims) return AOK;
    const pdef_rec& rec = pdef[ctx->pidx];
    const uint8_t type = rec.point_type;
    const int point_class = rec.point_class;
    if (type > TYPE_GENERIC) return AOK;
    const int32_t old_value = Hook_old(ctx) & 0xFFFF;
    const int32_t new_value = Hook_new(ctx);
    // An equal value, forced or not, changes nothing. A forced write that does change the slot
    // goes through every check like any other: it must not store an address unchecked.
    if (old_value == new_value || (ctx->flag != 1 && ctx->flag != 2)) return AOK;
    if (old_value == BP_NUM_FREE && new_value != BP_NUM_NO_ADDR) return BPALLO;
    const int bpidx = ctx->dims->index[rec.dim_ids[0]];
    bp_addr from, to;
    Bp_from_num(&from, type, uint16_t(old_value));
    Bp_from_num(&to, type, uint16_t(new_value));
    if (Is_address(new_value) && !Address_accepted(type, point_class, bpidx, from, to)) return VAL;

    Db_rebuild_points();
    if (Db_getval(uwjo_legacy_iotype) == 1) {
        if (Is_io_form(from.form)) Check_uwj16_board(from.node);
        if (Is_io_form(to.form)) Check_uwj16_board(to.node);
    }
    if (old_value != BP_NUM_FREE && new_value != BP_NUM_FREE) {
        Readdressed(type, point_class, bpidx, from, to);
        return AOK;
    }
    Reset_point_parameters(point_class, bpidx);
    if (new_value == BP_NUM_FREE) Release_point(type, bpidx);
    return AOK;
}

void Check_uwj16_board(int board)
{
    if (Db_getval(uwjo_legacy_iotype) != 1 || board < 1 || board > UWJ_BOARDS) return;
    int eight = 0, oi16 = 0, si16 = 0;
    const struct {
        uint8_t type;
        uint16_t table;
        int* wide_count;
    } inputs[] = {{TYPE_OI, dbsy_digi_oi_bp_index, &oi16}, {TYPE_SI, dbsy_anlg_si_bp_index, &si16}};
    for (const auto& in : inputs) {
        for (int channel = 1; channel <= max_uwjpt[in.type]; ++channel) {
            const int bpidx = Db_getval(in.table, board, channel);
            if (bpidx == 0) continue;
            bp_addr a;
            Bp_from_bpidx(&a, in.type, uint8_t(bpidx));
            if (!Is_address(a.number)) continue;
            ++*(a.wide ? in.wide_count : &eight);
        }
    }
    int kind = UWJ_NONE;
    if (eight != 0) {
        kind = UWJ_EIGHT;
        if (oi16 + si16 != 0) Output_printf("UWJ16 error: CHAN8=%d, OI16=%d, SI16=%d\n", eight, oi16, si16);
    } else if (si16 != 0 && oi16 != 0) {
        kind = UWJ_BOTH16;
    } else if (si16 != 0) {
        kind = UWJ_SI16;
    } else if (oi16 != 0) {
        kind = UWJ_OI16;
    }
    if (kind != Db_getval(uwjo_cfg16_chan_typ, board)) Db_putval(kind, uwjo_cfg16_chan_typ, board);
    if (unit_type == UNIT_CONTROLLER && kind >= UWJ_SI16 && kind <= UWJ_BOTH16) Count_uwj16_change(board);
}

void Count_uwj16_change(int board)
{
    if (unit_type != UNIT_CONTROLLER || board < 1 || board > UWJ_BOARDS) return;
    Db_putval(Db_getval(uwjo_cfg16_counter, 1) + 1, uwjo_cfg16_counter, 1);
    Db_putval(Db_getval(uwjo_cfg16_counters, 1, board) + 1, uwjo_cfg16_counters, 1, board);
    Db_putval(Db_getval(syst_current_on_sec), uwjo_cfg16_on_sec);
}

void Refresh_generic_points(int octl)
{
    if (octl < 1 || octl > BOARD_LIMIT) return;
    const struct {
        uint16_t point;
        uint16_t alloc;
    } kinds[] = {{octl_generic_si_bdpt, octl_generic_si_bdpt_alloc}, {octl_generic_oi_bdpt, octl_generic_oi_bdpt_alloc}};
    for (const auto& k : kinds) {
        for (int i = 1; i <= GENERIC_POINTS; ++i) {
            if (Db_getval(k.point, octl, i) == 0) continue;
            const int32_t previous = Db_getval(k.alloc, octl, i);
            Db_putval(0, k.alloc, octl, i);
            Db_putval(previous, k.alloc, octl, i);
        }
    }
}

void Bdpt_num_hook_reset() { alarms_cleared_at = 0; }
