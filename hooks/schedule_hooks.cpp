// The lighting, global schedule and manual override hooks; see schedule_hooks.h.
//
// z is the zone of a write (dimension LZ of the write's list). Point references are allocated
// and freed by writing ALLOC (0xFFFF) or FREE (65500) into them; those writes run the
// references' own hooks, which give the points their value types. Statuses of the cascaded
// writes are ignored.
#include "hooks/schedule_hooks.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_support.h"
#include "hooks/defrost_schedule.h"
#include "hooks/point_ref_hooks.h"
#include "Database/pdef.h"
#include "history/ldp_config.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "kernel/ui_effects.h"
#include "lighting/lite_task.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

// Applies the side effects of lighting, global schedule and manual override settings: a hook looks
// at the old and new value of a write, may refuse it with VAL, and otherwise allocates or frees
// points, resets dependent settings or stamps times. The zone count drives Add_zones and
// Remove_zones, whose writes run the hooks for zone type, relays and overrides, so their order
// matters. Changes to global schedules lead to Spread_staggered_schedules, which lays defrost
// starts out over the day and is guarded by a flag against being restarted by its own writes.
constexpr int ZONE_PANEL = 0, ZONE_RELAYS = 1, ZONE_BREAKER = 2;
constexpr int PHOTO_NONE = 0, PHOTO_INSIDE = 1, PHOTO_OUTSIDE = 2, PHOTO_SKYLIGHT = 3;
constexpr int SCHED_STANDARD = 10, SCHED_RELATIVE = 11;
constexpr int ZONE_TIMED_ON = 9;
constexpr int USAGE_LIGHTS = 1, USAGE_SETBACK = 2, USAGE_START_STOP = 3, USAGE_DEFROST = 4,
              USAGE_DEFROST2 = 5;
constexpr int NON_DEFROST_EVENTS = 8;
constexpr int DAY_MINUTES = 1440;
constexpr int NODES = 120;
constexpr int RELAY_NAME_SIZE = 16;

int Dim_count(int dim) { return dim_table[dim].count; }

int Zone(const param_change_ctx* ctx) { return Hook_dim_index(ctx, DIM_LZ); }
int Zone_count() { return Db_getval(lite_num_of_zones); }

bool Is_defrost_usage(int usage) { return usage == USAGE_DEFROST || usage == USAGE_DEFROST2; }

// Zone states that count as on; every other state is off.
bool Zone_state_on(int state)
{
    // States 1, 3 and 8 are therefore off. Lite_zone_status_hook compares this result and not the
    // states, so a step from 0 to 9 does not count as switching.
    return state == 0 || state == 2 || state == 4 || state == 5 || state == 6 || state == 7 || state == 9;
}

// Writes ALLOC or FREE into a site-wide photocell unless a zone other than z uses it.
void Site_photocell(uint16_t ref, int type, int z, int32_t op)
{
    // One other zone of the same type is enough to leave the reference alone, for a free as well
    // as for an allocation, since that zone needs the photocell too.
    const int zones = Zone_count();
    for (int i = 1; i <= zones; ++i)
        if (i != z && Db_getval(lite_photo_type, i) == type) return;
    Db_putval(op, ref);
}

// The name of relay k of r in zone z: the list name with the zone number (and the relay's
// letter when the zone has several), or for "User Def." the edited name (and the letter).
void Relay_name(char* out, int z, int k, int r)
{
    const int type = Db_getval(lite_zone_name_type, z);
    // Relay 2 of 3 in zone 4 gets the suffix " 4b" after a list name but " b" after an edited
    // name. A zone with one relay has no letter.
    char letter[3] = {' ', char('a' + k - 1), 0};
    if (Get_list_phrase(LIS_LIGHTING_ZONE, type) == FPH_User_Def) {
        char base[24] = {};
        Db_gets(base, lite_zone_edited_name, z);
        if (base[0] == 0) std::snprintf(base, sizeof base, "%s", Get_phrase(FPH_Zone));
        Format_prefixed(out, RELAY_NAME_SIZE, base, "%s", r < 2 ? "" : letter);
    } else if (r < 2) {
        Format_prefixed(out, RELAY_NAME_SIZE, Get_list_text(LIS_LIGHTING_ZONE, type), " %d", z);
    } else {
        Format_prefixed(out, RELAY_NAME_SIZE, Get_list_text(LIS_LIGHTING_ZONE, type), " %d%c", z, letter[1]);
    }
}

// Names the relays of relay zone z after the zone, through the write's dimension list.
void Rebuild_relay_names(param_change_ctx* ctx, int z)
{
    if (z < 1 || !ctx->dims) return;
    int r = Db_getval(lite_num_of_relays, z);
    if (r > Dim_count(DIM_ZR)) r = Dim_count(DIM_ZR);
    // The write's own list is reused and keeps LZ at z and ZR at the last relay named, so a caller
    // must not rely on its old indexes afterwards.
    ctx->dims->index[DIM_LZ] = z;
    for (int k = 1; k <= r; ++k) {
        ctx->dims->index[DIM_ZR] = k;
        char name[RELAY_NAME_SIZE + 1];
        Relay_name(name, z, k, r);
        Db_puts(name, digi_name, lite_zone_relays, DIMLIST, ctx->dims);
    }
}

void Add_zones(int a, int b)
{
    // The type goes first because Lite_num_of_relays_hook allocates relay references only for a
    // zone of type ZONE_RELAYS. The count of 1 then allocates the first relay and gives the zone a
    // schedule if it has none.
    Db_putval(ZONE_RELAYS, lite_zone_type, RANGE, a, b);
    Db_putval(1, lite_num_of_relays, RANGE, a, b);
    Db_forceval(0, lite_photo_type, RANGE, a, b);
    Db_forceval(0, lite_override_switch_enabl, RANGE, a, b);
    Db_forceval(0, lite_override_burglar_enabl, RANGE, a, b);
    Db_forceval(0, lite_override_fire_enabl, RANGE, a, b);
    Register_odp(HOOK_ALLOC, lite_zone_status_hist, RANGE, a, b);
    const int user = Get_list_value(LIS_LIGHTING_ZONE, FPH_User_Def);
    for (int i = a; i <= b; ++i) {
        char name[8 + 1 + 11 + 1];  // the word, a blank and any zone number: nothing is cut
        std::snprintf(name, sizeof name, "%.8s %d", Get_phrase(FPH_Zone), i);
        // Written before the name type, since Relay_name takes the edited name once the type is
        // "User Def.".
        Db_puts(name, lite_zone_edited_name, i);
        if (user >= 0) Db_putval(user, lite_zone_name_type, i);
        Clear_zone_timers(i);
    }
}

// Unassigns every element of a panel table (panels x circuits) that names zone z.
void Unassign_zone(uint16_t table, uint16_t panel_count, int circuits, int z)
{
    // A table element names a zone as its number times 8 plus 1, so zone 3 is found as 25. Only
    // the panels counted at this moment are searched.
    const int panels = Db_getval(panel_count);
    for (int k = 1; k <= panels; ++k)
        for (int l = 1; l <= circuits; ++l)
            if (Db_getval(table, k, l) == z * 8 + 1) Db_putval(0, table, k, l);
}

void Remove_zones(int a, int b)
{
    Db_putdefault(lite_zone_name_type, RANGE, a, b);
    // A panel or breaker zone becomes a relay zone first, because only for that type does the
    // relay count of 0 below free the references.
    Db_putval(ZONE_RELAYS, lite_zone_type, RANGE, a, b);
    Db_putval(0, lite_num_of_relays, RANGE, a, b);
    Db_putval(0, lite_photo_type, RANGE, a, b);
    Db_putval(0, lite_override_switch_enabl, RANGE, a, b);
    Db_putval(0, lite_override_burglar_enabl, RANGE, a, b);
    Db_putval(0, lite_override_fire_enabl, RANGE, a, b);
    Register_odp(HOOK_FREE, lite_zone_status_hist, RANGE, a, b);
    Db_putdefault(alml_zone, RANGE, a, b);
    Db_putdefault(alml_zone_stat, RANGE, a, b);
    for (int z = a; z <= b; ++z) {
        Unassign_zone(lite_cutler_zone, lite_num_of_cutlers, Dim_count(DIM_CHCIR), z);
        Unassign_zone(lite_powerlink_zone, lite_num_of_panels, Dim_count(DIM_LPCIR), z);
    }
}

// On/off statistics of a panel relay or breaker (element [panel][circuit]).
int Circuit_state(param_change_ctx* ctx, uint16_t on_time, uint16_t off_time, uint16_t cycles)
{
    // Values are compared here, not the change flag, so a forced write of the same state counts
    // nothing. A cycle is counted on switching off, and a step between two nonzero states only
    // stamps the on time again.
    const int32_t now = Hook_new(ctx);
    if (now == Hook_old(ctx)) return 0;
    const int p = Hook_element_index(ctx, 0), r = Hook_element_index(ctx, 1);
    const int32_t time = Db_getval(syst_current_time);
    if (now != 0) {
        Store_direct(on_time, time, p, r);
    } else {
        Store_direct(off_time, time, p, r);
        Store_direct(cycles, Db_getval(cycles, p, r) + 1, p, r);
    }
    return 0;
}

// Schedule type of a zone's schedule: standard (10) starts from the default times, relative
// (11) from 0.
int Schedule_type(param_change_ctx* ctx, uint16_t on_time, uint16_t off_time)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t type = Hook_new(ctx);
    if (type == SCHED_STANDARD) {
        Db_putdefault(on_time, DIMLIST, ctx->dims);
        Db_putdefault(off_time, DIMLIST, ctx->dims);
    } else if (type == SCHED_RELATIVE) {
        Db_putval(0, on_time, DIMLIST, ctx->dims);
        Db_putval(0, off_time, DIMLIST, ctx->dims);
    }
    return 0;
}

void Set_timed_on_stop(int z, int32_t count, int32_t unit)
{
    // The period runs from the moment of this call, not from when the zone came on: a count of 2
    // with a unit factor of 60 stops 120 seconds from now.
    Db_putval(Db_getval(syst_current_tot_sec) + count * Time_unit_factor(unit), lite_timed_on_stop, z);
}

// A site-wide override input shared by the zones: allocated while any zone enables it.
int Shared_override(param_change_ctx* ctx, uint16_t input, uint16_t enable)
{
    if (!Hook_changed(ctx)) return 0;
    // A nonzero new value settles it at once. Only a write of 0 needs the search, as another zone
    // may still have the input enabled.
    bool needed = Hook_new(ctx) != 0;
    const int zones = Zone_count();
    for (int i = 1; i <= zones && !needed; ++i) needed = Db_getval(enable, i) != 0;
    Db_putval(needed ? HOOK_ALLOC : HOOK_FREE, input);
    return 0;
}

// True while the starts are being written. Those writes run Gsp_sched_ontime_hook, which calls
// Spread_staggered_schedules again; the flag makes that inner call return at once.
bool spreading = false;

int Spread_if_changed(const param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Spread_staggered_schedules();
    return 0;
}

}  // namespace

int Lite_share_photocells_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    if (Hook_new(ctx) != 0) {
        // Shared photocells replace the inside photocells of the zones. With a count of 0 there
        // would be none to allocate, so the count becomes 1 and Lite_num_photocells_hook does the
        // allocation.
        Db_putval(HOOK_FREE, lite_inside_photo, ALL);
        const int n = Db_getval(lite_num_photocells);
        if (n != 0) Db_putval(HOOK_ALLOC, lite_shared_photo, RANGE, 1, n);
        else Db_putval(1, lite_num_photocells);
        return 0;
    }
    // Back to one inside photocell per zone, but only for zones whose type uses one.
    Db_putval(HOOK_FREE, lite_shared_photo, ALL);
    const int zones = Zone_count();
    for (int i = 1; i <= zones; ++i)
        if (Db_getval(lite_photo_type, i) == PHOTO_INSIDE) Db_putval(HOOK_ALLOC, lite_inside_photo, i);
    return 0;
}

int Lite_num_photocells_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int first = Count_change_first(ctx), last = Count_change_last(ctx);
    if (first >= 1 && first <= last) Db_putval(Count_change_op(ctx), lite_shared_photo, RANGE, first, last);
    return 0;
}

int Lite_num_of_zones_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    if (now > old) Add_zones(old + 1, now);
    else if (now < old) Remove_zones(now + 1, old);
    // Follows Remove_zones, which needs the panel and breaker counts to find the elements assigned
    // to the removed zones.
    if (now == 0) {
        Db_putval(0, lite_num_of_panels);
        Db_putval(0, lite_num_of_cutlers);
        Db_putval(0, lite_share_photocells);
    }
    return 0;
}

int Lite_zone_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t type = Hook_new(ctx);
    // Refused before any write: a panel or breaker zone needs at least one such device on the
    // site.
    if (type == ZONE_PANEL && Db_getval(lite_num_of_panels) == 0) return VAL;
    if (type == ZONE_BREAKER && Db_getval(lite_num_of_cutlers) == 0) return VAL;
    const int z = Zone(ctx);
    const int r = Db_getval(lite_num_of_relays, z);
    // Only relay zones use lite_zone_relays, so the other types free the references. With no
    // relays there is no range to write.
    if (z >= 1 && r != 0) Db_putval(type == ZONE_RELAYS ? HOOK_ALLOC : HOOK_FREE, lite_zone_relays, z, RANGE, 1, r);
    return 0;
}

int Lite_num_of_relays_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int z = Zone(ctx);
    if (z < 1) return 0;
    const int32_t now = Hook_new(ctx);
    if (Db_getval(lite_zone_type, z) == ZONE_RELAYS) {
        const int first = Count_change_first(ctx), last = Count_change_last(ctx);
        if (first >= 1 && first <= last)
            Db_putval(Count_change_op(ctx), lite_zone_relays, z, RANGE, first, last);
        // Comes after the allocation, so the new references can take names. The existing relays
        // are renamed as well, because a second relay gives the first its letter: " 4" becomes "
        // 4a".
        if (now > Hook_old(ctx)) Rebuild_relay_names(ctx, z);
    }
    // A single relay has nothing to rotate with, and keeping one on would hold the whole zone on.
    if (now == 1) {
        Db_putval(0, lite_keep_a_relay_on, z);
        Db_putval(0, lite_auto_rotate, z);
    }
    if (now != 0) {
        if (Db_getval(lite_num_of_scheds, z) == 0) Db_putval(1, lite_num_of_scheds, z);
    } else {
        Db_putval(0, lite_num_of_scheds, z);
        Db_putval(0, lite_failsafe_enable, z);
        Db_putval(0, lite_keep_a_relay_on, z);
    }
    return 0;
}

int Lite_sched_type_hook(param_change_ctx* ctx) { return Schedule_type(ctx, lite_sched_ontime, lite_sched_offtime); }
int Lite_sched_ontime_hook(param_change_ctx*) { return 0; }
int Lite_sched_offtime_hook(param_change_ctx*) { return 0; }

int Lite_sched_hdays_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    // Holidays and days exclude each other: choosing holidays clears the days of this schedule,
    // and clearing the holidays puts the default days back.
    if (Hook_new(ctx) != 0) Db_putval(0, lite_sched_days, DIMLIST, ctx->dims);
    else Db_putdefault(lite_sched_days, DIMLIST, ctx->dims);
    return 0;
}

int Lite_photo_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx) || Hook_old(ctx) != PHOTO_NONE) return 0;
    const int z = Zone(ctx);
    if (z < 1) return 0;
    Db_putval(1, lite_cntl_mthd, z);
    const bool shared = Db_getval(lite_share_photocells) != 0;
    const int32_t type = Hook_new(ctx);
    if (type < PHOTO_NONE || type > PHOTO_SKYLIGHT) return 0;
    if (type != PHOTO_INSIDE) Db_putval(HOOK_FREE, lite_inside_photo, z);
    else if (!shared) Db_putval(HOOK_ALLOC, lite_inside_photo, z);
    Site_photocell(lite_outside_photo, PHOTO_OUTSIDE, z, type == PHOTO_OUTSIDE ? HOOK_ALLOC : HOOK_FREE);
    Site_photocell(lite_skylight_photo, PHOTO_SKYLIGHT, z, type == PHOTO_SKYLIGHT ? HOOK_ALLOC : HOOK_FREE);
    if (type != PHOTO_OUTSIDE) Db_putval(0, lite_failsafe_enable, z);
    if (type == PHOTO_NONE) Db_putval(0, lite_dimmer_enable, z);
    return 0;
}

int Lite_override_switch_enabl_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int z = Zone(ctx);
    if (z >= 1) Db_putval(Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE, lite_switch_override, z);
    return 0;
}

int Lite_override_burglar_enabl_hook(param_change_ctx* ctx)
{
    return Shared_override(ctx, lite_burglar_override, lite_override_burglar_enabl);
}

int Lite_override_fire_enabl_hook(param_change_ctx* ctx)
{
    return Shared_override(ctx, lite_fire_override, lite_override_fire_enabl);
}

int Lite_zone_status_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int z = Zone(ctx);
    if (z < 1) return 0;
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    // Stands before the on/off test, because a step from another on state to 9 leaves the zone on
    // and must still start the timer.
    if (now == ZONE_TIMED_ON)
        Set_timed_on_stop(z, Db_getval(lite_timed_on_count, z), Db_getval(lite_timed_on_unit, z));
    const bool on = Zone_state_on(now);
    if (on == Zone_state_on(old)) return 0;
    const int32_t time = Db_getval(syst_current_time);
    if (on) {
        Store_direct(lite_zstat_last_on_time, time, z);
    } else {
        Store_direct(lite_zstat_last_off_time, time, z);
        Store_direct(lite_zstat_cyc_today, Db_getval(lite_zstat_cyc_today, z) + 1, z);
    }
    Db_putval(on ? 1 : 0, lite_zone_status_hist, z);
    return 0;
}

int Lite_zone_name_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int z = Zone(ctx);
    if (z >= 1 && Db_getval(lite_zone_type, z) == ZONE_RELAYS) Rebuild_relay_names(ctx, z);
    return 0;
}

// The other hook can serve here since it looks only at the change flag and the zone, not at the
// new value.
int Lite_zone_edited_name_hook(param_change_ctx* ctx) { return Lite_zone_name_type_hook(ctx); }

int Lite_powerlink_state_hook(param_change_ctx* ctx)
{
    return Circuit_state(ctx, lite_pstat_last_on_time, lite_pstat_last_off_time, lite_pstat_cyc_today);
}

int Lite_cutler_state_hook(param_change_ctx* ctx)
{
    return Circuit_state(ctx, lite_cstat_last_on_time, lite_cstat_last_off_time, lite_cstat_cyc_today);
}

int Lite_dimmer_enable_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int z = Zone(ctx);
    if (z < 1) return 0;
    const int32_t op = Count_change_op(ctx);
    Db_putval(op, lite_dimmer, z);
    Db_putval(op, lite_dimmer_feedbk, z);
    if (Hook_new(ctx) == 0) {
        Db_putval(0, lite_dimmer_use_nsb, z);
        Db_putval(0, lite_dimmer_in_nsb, z);
    }
    return 0;
}

int Lite_nsb_sched_type_hook(param_change_ctx* ctx)
{
    return Schedule_type(ctx, lite_nsb_sched_ontime, lite_nsb_sched_offtime);
}
int Lite_nsb_sched_ontime_hook(param_change_ctx*) { return 0; }
int Lite_nsb_sched_offtime_hook(param_change_ctx*) { return 0; }

int Lite_timed_on_unit_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int z = Zone(ctx);
    // The new unit comes from the write and the count from the database; Lite_timed_on_count_hook
    // does it the other way round. Either change starts the period anew.
    if (z >= 1) Set_timed_on_stop(z, Db_getval(lite_timed_on_count, z), Hook_new(ctx));
    return 0;
}

int Lite_timed_on_count_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int z = Zone(ctx);
    if (z >= 1) Set_timed_on_stop(z, Hook_new(ctx), Db_getval(lite_timed_on_unit, z));
    return 0;
}

int Lite_timed_on_stop_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx) && Hook_new(ctx) == 0)
        Refresh_if_shown(REFRESH_CLEAR, {SCN_LIGHTING_ZONE_OUTPUTS, SCN_LIGHT_ZONE_STATUS, SCN_LIGHT_ZONE_OVERRIDE,
                                         SCN_LITE_ZONE_LIST});
    return 0;
}

int Octl_gsp_defrost_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) bDefrostChanged = 1;
    return 0;
}

int Wk52_def_sched_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) ui_effects.raise_refresh(REFRESH_REBUILD);
    return 0;
}

// Lays the starts of staggered defrost schedules out over one day. A schedule spaces its own n
// events evenly, and the next one begins one interval later. With n = 4 and d = 30 the gap is
// (1440 - 120) / 4 = 330, which gives starts at 0, 360, 720 and 1080 minutes; the next schedule
// starts at 30.
void Spread_staggered_schedules()
{
    if (spreading) return;
    spreading = true;
    bDefrostChanged = 1;
    int offset = 0;
    int count = Db_getval(gsp_count);
    if (count > Dim_count(DIM_GSP)) count = Dim_count(DIM_GSP);
    for (int i = 1; i <= count; ++i) {
        int n = Db_getval(gsp_sched_num, i);
        if (Db_getval(gsp_def_auto_stagger, i) == 0 || !Is_defrost_usage(Db_getval(gsp_usage, i)) || n == 0)
            continue;
        if (n > Dim_count(DIM_SCHED)) n = Dim_count(DIM_SCHED);
        const int d = Db_getval(gsp_def_stagger_interval, i);
        // Integer division leaves a remainder at the end of the day. When n * d exceeds 1440 the
        // gap turns negative: 12 events of 150 give -30, so starts come every 120 minutes.
        const int gap = n == 1 ? 0 : (DAY_MINUTES - n * d) / n;
        const int end = offset + n * (d + gap) - gap;
        // The end of the last event decides. With 4 events of 30 minutes an offset of 330 ends at
        // exactly 1440 and is kept; 360 would end at 1470, so the schedule begins at 0 again.
        if (end > DAY_MINUTES) offset = 0;
        int t = offset;
        for (int j = 1; j <= n; ++j) {
            // Minutes become hours times 100 plus minutes: 390 is written as 630.
            Db_putval((t / 60) * 100 + t % 60, gsp_sched_ontime, i, j);
            // Moves the offset for the next schedule; t was copied from it already, so the current
            // one is not affected.
            if (j == 1) {
                offset += d;
                if (offset > DAY_MINUTES - 1) offset = 0;
            }
            t += d + gap;
        }
    }
    spreading = false;
}

int Gsp_count_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    // From a count of 0 there is no earlier schedule to copy.
    if (now > old && old > 0) {
        const int last = now > Dim_count(DIM_GSP) ? Dim_count(DIM_GSP) : now;
        for (int s = old + 1; s <= last; ++s) {
            // The usage must be copied first: Gsp_usage_hook clears the stagger flag of a schedule
            // that is not for defrost, and Gsp_sched_num_hook refuses more than 8 events without a
            // defrost usage.
            Db_putval(Db_getval(gsp_usage, old), gsp_usage, s);
            Db_putval(Db_getval(gsp_confirmed, old), gsp_confirmed, s);
            Db_putval(Db_getval(gsp_def_auto_stagger, old), gsp_def_auto_stagger, s);
            Db_putval(Db_getval(gsp_sched_num, old), gsp_sched_num, s);
        }
    }
    Spread_staggered_schedules();
    return 0;
}

int Gsp_usage_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int s = Hook_dim_index(ctx, DIM_GSP);
    if (s < 1) return 0;
    const int32_t usage = Hook_new(ctx);
    if (!Is_defrost_usage(usage)) {
        Db_putval(0, gsp_def_auto_stagger, s);
        if (Db_getval(gsp_sched_num, s) > NON_DEFROST_EVENTS) Db_putval(NON_DEFROST_EVENTS, gsp_sched_num, s);
    }
    static constexpr uint16_t follows[] = {octl_gsp_defrost, octl_gsp_case_lites, octl_gsp_nite_setbk,
                                          octl_gsp_start_stop};
    // A node that followed this schedule through one of the four references must follow it through
    // the one for the new usage. Going from defrost to lights, it loses s in octl_gsp_defrost and
    // gets it in octl_gsp_case_lites, replacing what it held there. A usage outside 1 to 5 leaves
    // the node without this schedule.
    for (int n = 1; n <= NODES; ++n) {
        bool held = false;
        for (uint16_t p : follows)
            if (Db_getval(p, BPINDEX, n) == s) {
                Db_putval(0, p, BPINDEX, n);
                held = true;
            }
        if (!held) continue;
        switch (usage) {
        case USAGE_LIGHTS: Db_putval(s, octl_gsp_case_lites, BPINDEX, n); break;
        case USAGE_SETBACK: Db_putval(s, octl_gsp_nite_setbk, BPINDEX, n); break;
        case USAGE_START_STOP: Db_putval(s, octl_gsp_start_stop, BPINDEX, n); break;
        case USAGE_DEFROST:
        case USAGE_DEFROST2: Db_putval(s, octl_gsp_defrost, BPINDEX, n); break;
        default: break;
        }
    }
    Spread_staggered_schedules();
    return 0;
}

int Gsp_def_auto_stagger_hook(param_change_ctx* ctx) { return Spread_if_changed(ctx); }

int Gsp_sched_num_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int s = Hook_dim_index(ctx, DIM_GSP);
    if (Hook_new(ctx) > NON_DEFROST_EVENTS && !Is_defrost_usage(Db_getval(gsp_usage, s))) return VAL;
    Spread_staggered_schedules();
    return 0;
}

int Gsp_sched_ontime_hook(param_change_ctx* ctx) { return Spread_if_changed(ctx); }
int Gsp_def_stagger_interval_hook(param_change_ctx* ctx) { return Spread_if_changed(ctx); }

// This hook and the five after it accept a new time without side effects.
int Rfsg_sched_setbk_on_time_hook(param_change_ctx*) { return 0; }
int Rfsg_sched_setbk_off_time_hook(param_change_ctx*) { return 0; }
int Rfct_shut_on_time_hook(param_change_ctx*) { return 0; }
int Rfct_shut_off_time_hook(param_change_ctx*) { return 0; }
int Rfcd_evap_dump_vlv_sched_start_hook(param_change_ctx*) { return 0; }
int Rfcd_evap_dump_vlv_sched_stop_hook(param_change_ctx*) { return 0; }

int Movr_number_of_overrides_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t now = Hook_new(ctx), old = Hook_old(ctx);
    const int limit = Dim_count(DIM_MOVR);
    // New overrides get a default name; on a decrease the loop does not run. Entries beyond the
    // dimension are skipped, here and in the range below.
    for (int i = old + 1; i <= now && i <= limit; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%.13s %d", Get_phrase(FPH_Override), i);
        Db_puts(name, movr_name, i);
    }
    const int first = Count_change_first(ctx);
    const int last = Count_change_last(ctx) > limit ? limit : Count_change_last(ctx);
    if (first >= 1 && first <= last) Db_putval(Count_change_op(ctx), movr_oi_index, RANGE, first, last);
    return 0;
}

int Movr_all_zones_enable_hook(param_change_ctx* ctx)
{
    const int o = Hook_dim_index(ctx, DIM_MOVR);
    const int zones = Zone_count();
    // Selects the zones that exist now; switching the setting off leaves the selections as they
    // are. Without zones there is no range to write.
    if (Hook_changed(ctx) && Hook_new(ctx) != 0 && o >= 1 && zones > 0)
        Db_putval(1, movr_zones_selected, o, RANGE, 1, zones);
    return 0;
}

int Movr_all_units_enable_hook(param_change_ctx* ctx)
{
    const int o = Hook_dim_index(ctx, DIM_MOVR);
    const int units = Db_getval(hvac_num_of_ahu);
    if (Hook_changed(ctx) && Hook_new(ctx) != 0 && o >= 1 && units > 0)
        Db_putval(1, movr_units_selected, o, RANGE, 1, units);
    return 0;
}

int Movr_oi_index_hook(param_change_ctx* ctx) { return Point_value_type_set(ctx, 13); }
