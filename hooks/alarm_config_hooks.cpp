// The alarm configuration hooks; see alarm_config_hooks.h.
//
// e is the configuration entry of a write (dimension ACIDX). While the menus show the alarm
// list of a rooftop controller, list_class is 15 and list_dim1 names its air handler u; the
// entry's alarm type then places the setting among that controller's initialisation values.
#include "hooks/alarm_config_hooks.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_support.h"
#include "hooks/point_ref_hooks.h"
#include "ids/screens.h"
#include "Database/pdef.h"
#include "alarms/alarms.h"
#include "kernel/ui_effects.h"

namespace {

constexpr int ROOFTOP_LIST = 15;
// Written into a trip, test or suspend timer to stop it. Zero is not used for this, so code
// reading those timers has to know this value.
constexpr int32_t TIMER_STOPPED = 1000000;
// These two values of the enable setting both switch the alarm off; 4 additionally asks for the
// alarm log to be cleared.
constexpr int DISABLED = 0, CLEAR_LOG = 4;
constexpr int FILTER_TOTAL = 162, FILTER_RUNTIME = 163;
constexpr int ROUTE_ANNUNCIATED_LOW = 2, ROUTE_ANNUNCIATED_HIGH = 3;
constexpr uint8_t RELAY_N_OPEN = 13;

int Entry(const param_change_ctx* ctx) { return Hook_dim_index(ctx, DIM_ACIDX); }

// The rooftop controller's air handler while its alarm list is shown, else 0.
int Rooftop_unit()
{
    // The result is also the index into the rooftop tables, so callers must test for 0 before they
    // write there.
    return Db_getval(list_class) == ROOFTOP_LIST ? Db_getval(list_dim1) : 0;
}

bool Annunciated(int32_t routing) { return routing == ROUTE_ANNUNCIATED_LOW || routing == ROUTE_ANNUNCIATED_HIGH; }

// The filter limit of unit u from the configuration entry (0-based, 0xFFFF none) that names it.
// The filter limit of a filter alarm: the time count of its entry e (database index).
int32_t Filter_time(int e) { return Db_getval(acfg_time_count, e); }

// Takes parameter numbers, not values: the stored count times the factor of the stored unit goes
// into the timer. With a count of 5 and a factor of 60 the timer gets 300. The hooks of a count or
// a unit work out the product themselves, because one operand is then the value being written.
void Restart_timer(uint16_t timer, uint16_t count, uint16_t unit)
{
    Db_putval(Db_getval(count) * Time_unit_factor(Db_getval(unit)), timer);
}

void Refresh_alarm_setup() { Refresh_if_shown(REFRESH_CLEAR, {SCN_ALARM_TIMERS}); }

int Refresh_boards(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Refresh_oab_boards();
    return 0;
}

int Notify(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Notify_param_change(ctx);
    return 0;
}

// Copies a circuit case's alarm setting into the per-point (or per-node) table of the point
// (node) that the case uses.
int Copy_case_setting(param_change_ctx* ctx, uint16_t reference, uint16_t table)
{
    // The three element indexes select one case's entry in the reference table, and what is stored
    // there becomes the index into the target table. A reference of 0 means the case has no point
    // or node assigned, so nothing is copied.
    if (!Hook_changed(ctx)) return 0;
    const int g = Hook_element_index(ctx, 0), c = Hook_element_index(ctx, 1), k = Hook_element_index(ctx, 2);
    const int ref = Db_getval(reference, g, c, k);
    if (ref != 0) Db_putval(Hook_new(ctx), table, BPINDEX, ref);
    return 0;
}

}  // namespace

// Maps an alarm type to its mask, bit and slot; an unlisted type gives all zeros, which callers
// read as nothing to mirror. The failure mask is filled from two type ranges: 86 to 93 take bits 0
// to 7 and 110 to 113 take bits 8 to 11. Type 112 therefore gets bit 112 - 110 + 8 = 10.
rtc_alarm_place Rtc_alarm_place(int type)
{
    rtc_alarm_place p{0, 0, 0};
    if (type >= 86 && type <= 93) p = {rtc_init_alrm_enab_failure, type - 86, 0};
    else if (type >= 110 && type <= 113) p = {rtc_init_alrm_enab_failure, type - 110 + 8, 0};
    else if (type >= 94 && type <= 109) p = {rtc_init_alrm_enab_hi_lo, type - 94, 0};
    else if (type >= 114 && type <= 117) p = {rtc_init_alrm_enab_misc, type - 114, 0};
    else if (type == 126) p = {rtc_init_alrm_enab_misc, 5, 0};
    else if (type == 164) p = {rtc_init_alrm_enab_misc, 6, 0};
    // Slots are numbered straight through 86 to 117 whatever mask a type uses, so 86 gets slot 1,
    // 117 gets slot 32 and 126 follows with 33. Type 164 has an enable bit but keeps slot 0, so no
    // set point or delay is mirrored for it.
    if (type >= 86 && type <= 117) p.slot = type - 85;
    else if (type == 126) p.slot = 33;
    return p;
}

// Mirrors the enable of an entry into the rooftop unit's initialisation values when such a unit's
// list is shown, then handles the log request, which applies to any list.
int Acfg_enable_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t value = Hook_new(ctx);
    const int u = Rooftop_unit();
    const int e = Entry(ctx);
    if (u != 0 && e >= 1) {
        // Every value other than 0 and 4 counts as enabled, so the mask keeps only on or off and
        // not which value was chosen.
        const bool enabled = value != DISABLED && value != CLEAR_LOG;
        const int type = Db_getval(acfg_lookup, e);
        const rtc_alarm_place p = Rtc_alarm_place(type);
        if (p.mask != 0) {
            int32_t mask = Db_getval(p.mask, u);
            // Only this type's bit changes and the unit's other alarms keep theirs. Enabling type
            // 88 (bit 2) turns a mask of 1 into 5, and disabling it turns 5 back into 1.
            mask = enabled ? (mask | (1 << p.bit)) : (mask & ~(1 << p.bit));
            Db_putval(mask, p.mask, u);
        } else if (type == FILTER_TOTAL) {
            // Filter alarms have no mask bit: a limit of 0 stands for disabled, and enabling
            // writes the entry's stored time count back.
            Db_putval(enabled ? Filter_time(e) : 0, rtc_filter_almstpt_total, u);
        } else if (type == FILTER_RUNTIME) {
            Db_putval(enabled ? Filter_time(e) : 0, rtc_filter_almstpt_runtime, u);
        }
    }
    if (value == CLEAR_LOG) Request_clear_alarm_log(1);
    return 0;
}

int Acfg_setpoint_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int e = Entry(ctx);
    if (e < 1) return 0;
    // Stopped for every list, before the rooftop test, so that a delay already running against the
    // former set point does not carry on.
    Db_putval(TIMER_STOPPED, acfg_trip_timer, e);
    const int u = Rooftop_unit();
    const int slot = Rtc_alarm_place(Db_getval(acfg_lookup, e)).slot;
    // The entry holds tenths while the rooftop table holds a float: 325 is stored as 32.5.
    if (u != 0 && slot != 0) Db_putfval(float(Hook_new(ctx)) / 10.0f, rtc_init_alrm_setpoint, u, slot);
    return 0;
}

int Acfg_time_count_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int e = Entry(ctx);
    if (e < 1) return 0;
    Db_putval(TIMER_STOPPED, acfg_trip_timer, e);
    const int u = Rooftop_unit();
    if (u == 0) return 0;
    const int type = Db_getval(acfg_lookup, e);
    const int slot = Rtc_alarm_place(type).slot;
    // Both filter types have slot 0, so they fall through to the branches that write their limit
    // instead of a delay.
    if (slot != 0) Db_putval(Hook_new(ctx), rtc_init_alrm_time, u, slot);
    else if (type == FILTER_TOTAL) Db_putval(Hook_new(ctx), rtc_filter_almstpt_total, u);
    else if (type == FILTER_RUNTIME) Db_putval(Hook_new(ctx), rtc_filter_almstpt_runtime, u);
    return 0;
}

// A nonzero selection stops the test timer and refreshes the timer screen if it is shown; zero
// starts a full interval from the stored count and unit.
int Acfg_test_select_days_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    if (Hook_new(ctx) != 0) {
        Db_putval(TIMER_STOPPED, acfg_test_timer);
        Refresh_alarm_setup();
    } else {
        Restart_timer(acfg_test_timer, acfg_test_time_count, acfg_test_time_unit);
    }
    return 0;
}

int Acfg_test_time_unit_hook(param_change_ctx* ctx)
{
    // The new unit comes from the context and the count from the database; the count hook below
    // does the reverse.
    if (Hook_changed(ctx))
        Db_putval(Db_getval(acfg_test_time_count) * Time_unit_factor(Hook_new(ctx)), acfg_test_timer);
    return 0;
}

int Acfg_test_time_count_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx))
        Db_putval(Hook_new(ctx) * Time_unit_factor(Db_getval(acfg_test_time_unit)), acfg_test_timer);
    return 0;
}

// Only the value 1 starts the suspend time; any other value stops the timer.
int Acfg_suspend_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    if (Hook_new(ctx) == 1) {
        Restart_timer(acfg_suspend_timer, acfg_suspend_time_count, acfg_suspend_time_unit);
    } else {
        Db_putval(TIMER_STOPPED, acfg_suspend_timer);
        Refresh_alarm_setup();
    }
    return 0;
}

int Acfg_suspend_time_unit_hook(param_change_ctx* ctx)
{
    // The timer is rewritten only while a suspension is active, otherwise editing the unit would
    // start a stopped timer. The count hook has the same condition.
    if (Hook_changed(ctx) && Db_getval(acfg_suspend) == 1)
        Db_putval(Db_getval(acfg_suspend_time_count) * Time_unit_factor(Hook_new(ctx)), acfg_suspend_timer);
    return 0;
}

int Acfg_suspend_time_count_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx) && Db_getval(acfg_suspend) == 1)
        Db_putval(Hook_new(ctx) * Time_unit_factor(Db_getval(acfg_suspend_time_unit)), acfg_suspend_timer);
    return 0;
}

// The eight routing hooks and the board address hook share one action: a changed value refreshes
// the alarm output boards.
int Acfg_route_syst_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }
int Acfg_route_rack_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }
int Acfg_route_case_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }
int Acfg_route_hvac_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }
int Acfg_route_misc_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }
int Acfg_route_burg_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }
int Acfg_route_fire_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }
int Acfg_route_rpsi_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }
int Acfg_oab_addr_hook(param_change_ctx* ctx) { return Refresh_boards(ctx); }

int Acfg_printer_addr_hook(param_change_ctx* ctx) { return Notify(ctx); }
int Acfg_critical_dial_mins_hook(param_change_ctx* ctx) { return Notify(ctx); }
int Acfg_email_abbreviated_hook(param_change_ctx* ctx) { return Notify(ctx); }
int Alms_host_cnt_physical_hook(param_change_ctx* ctx) { return Notify(ctx); }

int Acfg_annunciator_enable_hook(param_change_ctx* ctx)
{
    // The ALL index addresses the whole relay table in one write, with HOOK_ALLOC for any nonzero
    // enable and HOOK_FREE for zero.
    if (Hook_changed(ctx)) Db_putval(Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE, acfg_annun_relay, ALL);
    return 0;
}

int Acfg_annun_relay_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, RELAY_N_OPEN); }

int Almg_generic_qr7_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx);
    // The relay selection is cleared only when routing leaves the annunciated values 2 and 3 for 0
    // or 1. A change from 2 to 3 keeps it.
    if (Annunciated(Hook_old(ctx)) && (now == 0 || now == 1)) {
        Db_putval(0, octl_gn_annun_rlys_sel, Hook_element_index(ctx, 0), Hook_element_index(ctx, 1));
        ui_effects.raise_refresh(REFRESH_CLEAR);
    }
    return 0;
}

int Alms_io_comm_error_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx);
    // Unlike the generic alarm above, a new value of 4 also drops the relay selection here.
    if (!Annunciated(Hook_old(ctx)) || !(now == 0 || now == 1 || now == 4)) return 0;
    const int t = Hook_element_index(ctx, 0), n = Hook_element_index(ctx, 1);
    // The first index is 1-based and the address part 0-based, so an index of 0 would wrap to 255
    // in the uint8_t cast below.
    if (t < 1) return 0;
    bp_addr a{};
    Bp_from_parts(&a, uint8_t(t - 1), uint8_t(n), 0, 0);
    // A board point index of 0 means the address resolved to no point, so there is no selection to
    // clear; the screen is still refreshed.
    if (a.bpidx != 0) Db_putval(0, octl_gn_comm_annun_rlys_sel, BPINDEX, a.bpidx);
    ui_effects.raise_refresh(REFRESH_CLEAR);
    return 0;
}

int Alms_test_alarm_hook(param_change_ctx* ctx)
{
    // Writing 0 to the test alarm selects 1, one of the nonzero values for which
    // Acfg_test_select_days_hook stops the test timer.
    if (Hook_changed(ctx) && Hook_new(ctx) == 0) Db_putval(1, acfg_test_select_days);
    return 0;
}

// The four temperature settings share the case's temperature point as reference and differ only in
// the target table; the door settings below use their own references.
int Almr_hi_case_temp_hook(param_change_ctx* ctx) { return Copy_case_setting(ctx, rfct_case_temp, boot_data_7161); }
int Almr_lo_case_temp_hook(param_change_ctx* ctx) { return Copy_case_setting(ctx, rfct_case_temp, boot_data_7162); }
int Almr_lo_case_dual_hook(param_change_ctx* ctx) { return Copy_case_setting(ctx, rfct_case_temp, boot_data_7173); }
int Almr_hi_case_dual_hook(param_change_ctx* ctx) { return Copy_case_setting(ctx, rfct_case_temp, boot_data_7174); }
int Almr_box_door_open_hook(param_change_ctx* ctx) { return Copy_case_setting(ctx, rfct_box_door, boot_data_7176); }
int Almr_box_door_position_hook(param_change_ctx* ctx)
{
    return Copy_case_setting(ctx, rfct_door_position, boot_data_7177);
}
// Here the reference is rf52_addr, so the copied enable is stored under the value held there and
// not under a temperature or door reference.
int Rf52_monitor_disc_b_enable_hook(param_change_ctx* ctx) { return Copy_case_setting(ctx, rf52_addr, boot_data_1455); }
int Rf52_monitor_disc_c_enable_hook(param_change_ctx* ctx) { return Copy_case_setting(ctx, rf52_addr, boot_data_1456); }
