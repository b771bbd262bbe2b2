// The relays of a lighting zone: forced states, keep-a-relay-on, the relay timing (photocell
// pre- and post-delays, minimum off and on times) and the timing statuses.
//
// Each relay has four arming flags. Switching on disarms the pre-delay when it loads it and
// arms min-off and post-delay; switching off does the mirror image. So a delay or minimum
// time is loaded once per change of request, not again in every cycle while it is held.
#include <algorithm>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "kernel/countdown.h"
#include "lighting/lite_task.h"

namespace {

int Zi() { return lite_zone - 1; }
int Ri() { return lite_relay - 1; }

int Relays()
{
    return std::clamp(int(Db_getval(lite_num_of_relays, int(lite_zone))), 0, LITE_MAX_RELAYS);
}

uint16_t Minutes_as_seconds(uint16_t pnum)
{
    return uint16_t(std::min(long(Db_getval(pnum, int(lite_zone))) * 60, 0xFFFEL));
}

// The forced relay state of a status: 1 on, 0 off, -1 not forced.
int Forced_state(uint8_t status)
{
    switch (status) {
    case LITE_MANUAL_ON:
    case LITE_OVERRIDE_SWITCH:
    case LITE_BURGLAR:
    case LITE_FIRE:
    case LITE_MANAGER:
    case LITE_TIMED_ON:
        return 1;
    case LITE_MANUAL_OFF:
    case LITE_DEMAND_LIMIT:
        return 0;
    default:
        return -1;
    }
}

// The largest running countdown among the zone's relays.
uint16_t Largest_running(const uint16_t (&counts)[LITE_MAX_RELAYS], int relays)
{
    uint16_t largest = 0;
    for (int r = 0; r < relays; ++r)
        if (Timer16_running(&counts[r])) largest = std::max(largest, counts[r]);
    return largest;
}

bool Any_running(const uint16_t (&counts)[LITE_MAX_RELAYS])
{
    const int relays = Relays();
    for (int r = 0; r < relays; ++r)
        if (Timer16_running(&counts[r])) return true;
    return false;
}

// A countdown runs while the relay's request byte is exactly `status`.
bool Any_hold(const uint16_t (&counts)[LITE_MAX_RELAYS], int status)
{
    const int relays = Relays();
    const int z = lite_zone;
    for (int r = 1; r <= relays; ++r)
        if (Timer16_running(&counts[r - 1]) && Db_getval(lite_relay_status, z, r) == status) return true;
    return false;
}

}  // namespace

void Set_relay_request(int op)
{
    const int z = lite_zone;
    const int r = lite_relay;
    auto b = uint8_t(Db_getval(lite_relay_status, z, r));
    switch (op) {
    case 0: b |= LITE_REQUEST_ON; break;
    case 1: b &= LITE_REQUEST_SHED; break;
    case 2: b |= LITE_REQUEST_SHED; break;
    case 3: b &= LITE_REQUEST_ON; break;
    default: return;
    }
    Gl_putval(b, lite_relay_status, z, r);
}

void Clear_zone_timers(int zone)
{
    if (zone < 1 || zone > LITE_MAX_ZONES) return;
    lite_timer_rec& t = lite_zone_timers[zone - 1];
    for (int r = 0; r < LITE_MAX_RELAYS; ++r) {
        Timer16_stop(&t.predelay[r]);
        Timer16_stop(&t.postdelay[r]);
        Timer16_stop(&t.minoff[r]);
        Timer16_stop(&t.minon[r]);
    }
}

uint8_t Lite_relay_timing(uint8_t request)
{
    lite_timer_rec& t = lite_zone_timers[Zi()];
    lite_arm_rec& a = lite_relay_arms[Zi()];
    const int r = Ri();
    Timer16_tick(&t.predelay[r], lite_cycle_seconds);
    Timer16_tick(&t.postdelay[r], lite_cycle_seconds);
    Timer16_tick(&t.minoff[r], lite_cycle_seconds);
    Timer16_tick(&t.minon[r], lite_cycle_seconds);
    if (request == 1) {
        Timer16_stop(&t.postdelay[r]);
        if (a.predelay[r]) {
            if (const uint16_t d = Minutes_as_seconds(lite_photo_predelay_interval)) Timer16_set(&t.predelay[r], d);
            a.predelay[r] = 0;
        }
        if (Timer16_running(&t.minoff[r])) return 0;
        a.minoff[r] = 1;
        if (Timer16_running(&t.predelay[r])) return 0;
        a.postdelay[r] = 1;
        if (a.minon[r]) {
            if (const uint16_t d = Minutes_as_seconds(lite_min_on)) Timer16_set(&t.minon[r], d);
            a.minon[r] = 0;
        }
        return 1;
    }
    Timer16_stop(&t.predelay[r]);
    if (a.postdelay[r]) {
        if (const uint16_t d = Minutes_as_seconds(lite_photo_postdelay_interval)) Timer16_set(&t.postdelay[r], d);
        a.postdelay[r] = 0;
    }
    if (Timer16_running(&t.minon[r])) return 0;
    a.minon[r] = 1;
    if (Timer16_running(&t.postdelay[r])) return 0;
    a.predelay[r] = 1;
    if (a.minoff[r]) {
        if (const uint16_t d = Minutes_as_seconds(lite_min_off)) Timer16_set(&t.minoff[r], d);
        a.minoff[r] = 0;
    }
    return 1;
}

void Lite_relay_write(uint8_t value, uint8_t forced)
{
    const int z = lite_zone;
    const int r = lite_relay;
    const bool own_relay = Db_getval(lite_zone_type, z) == LITE_ZONE_RELAYS;
    const int bp = own_relay ? Db_checkbp(lite_zone_relays, z, r) : 0;
    const bool hand_overridden = bp != 0 && Db_getval(digi_override_status, BPINDEX, bp) == 2;
    if (forced != 0 || hand_overridden) {
        Clear_zone_timers(z);
    } else if (Lite_relay_timing(value) == 0) {
        // The relay keeps its state until its timing lets the change through.
        value = value == 1 ? 0 : 1;
    }
    if (!own_relay)
        Gl_putval(value, lite_control_point, z, r);
    else if (bp != 0)
        Digi_value_put_unless_overridden(value, BPINDEX, bp);
}

void Lite_zone_outputs()
{
    const int z = lite_zone;
    const int relays = Relays();
    const int forced = Forced_state(lite_status);
    if (forced >= 0 && Db_getval(lite_dimmer_enable, z) != 0) {
        const int bp = Db_checkbp(lite_dimmer, z);
        if (bp != 0) Gl_putfval(forced != 0 ? 100.0f : 0.0f, anlg_current_value, BPINDEX, bp);
    }
    const bool keep_one = forced < 0 && lite_status == LITE_OFF && Db_getval(lite_keep_a_relay_on, z) != 0;
    uint8_t& keep = lite_keep_on_relay[Zi()];
    if (keep_one) {
        if (Db_getval(lite_auto_rotate, z) != 0) {
            ++keep;
            if (keep > relays) keep = 1;
        } else {
            keep = uint8_t(Db_getval(lite_keep_on_num, z));
        }
    }
    for (int r = 1; r <= relays; ++r) {
        lite_relay = uint8_t(r);
        uint8_t value = 0;
        if (forced >= 0)
            value = uint8_t(forced);
        else if (keep_one && r == keep)
            value = 1;
        else
            value = uint8_t(Db_getval(lite_relay_status, z, r));
        Lite_relay_write(value, forced >= 0 ? 1 : 0);
    }
    if (Any_minoff_hold())
        lite_status = LITE_OFF_MIN_OFF;
    else if (Any_minon_hold())
        lite_status = LITE_ON_MIN_ON;
    else if (Any_predelay_running())
        lite_status = LITE_OFF_PREDELAY;
    else if (Any_postdelay_running())
        lite_status = LITE_ON_POSTDELAY;
    Update_delay_time_left();
}

uint8_t Any_predelay_running() { return Any_running(lite_zone_timers[Zi()].predelay) ? 1 : 0; }
uint8_t Any_postdelay_running() { return Any_running(lite_zone_timers[Zi()].postdelay) ? 1 : 0; }
uint8_t Any_minoff_hold() { return Any_hold(lite_zone_timers[Zi()].minoff, 1) ? 1 : 0; }
uint8_t Any_minon_hold() { return Any_hold(lite_zone_timers[Zi()].minon, 0) ? 1 : 0; }

void Update_delay_time_left()
{
    const lite_timer_rec& t = lite_zone_timers[Zi()];
    const int relays = Relays();
    uint16_t seconds = 0;
    switch (lite_status) {
    case LITE_OFF_MIN_OFF: seconds = Largest_running(t.minoff, relays); break;
    case LITE_ON_MIN_ON: seconds = Largest_running(t.minon, relays); break;
    case LITE_OFF_PREDELAY: seconds = Largest_running(t.predelay, relays); break;
    case LITE_ON_POSTDELAY: seconds = Largest_running(t.postdelay, relays); break;
    default: break;
    }
    Gl_putval(std::min((int(seconds) + 59) / 60, 255), lite_delay_time_left, int(lite_zone));
}
