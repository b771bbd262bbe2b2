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

int Relays() { return Lite_current_settings().relays; }

uint16_t Minutes_as_seconds(uint16_t pnum)
{
    return uint16_t(std::min(long(Db_getval(pnum, int(lite_zone))) * 60, 0xFFFEL));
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
    const db_byte_row& requests = Lite_relay_rows(lite_zone).request;
    for (int r = 1; r <= relays; ++r)
        if (Timer16_running(&counts[r - 1]) && requests[r] == status) return true;
    return false;
}

// One countdown of the current relay with its arming flag and its duration parameter.
struct timing_ref {
    uint16_t* count;
    uint8_t* armed;
    uint16_t minutes_pnum;
};

void Load_if_armed(const timing_ref& c)
{
    if (*c.armed == 0) return;
    if (const uint16_t d = Minutes_as_seconds(c.minutes_pnum)) Timer16_set(c.count, d);
    *c.armed = 0;
}

// A change of request: the delay of this direction is loaded once, the other direction's
// delay stops; the change waits while the hold (the minimum time of the opposite state) or the
// delay runs; when it passes, the minimum time of the new state starts.
uint8_t Timing_step(const timing_ref& delay, const timing_ref& other_delay, const timing_ref& hold,
                    const timing_ref& minimum)
{
    Timer16_stop(other_delay.count);
    Load_if_armed(delay);
    if (Timer16_running(hold.count)) return 0;
    *hold.armed = 1;
    if (Timer16_running(delay.count)) return 0;
    *other_delay.armed = 1;
    Load_if_armed(minimum);
    return 1;
}

}  // namespace

void Set_relay_request(int op)
{
    const int z = lite_zone;
    const int r = lite_relay;
    const auto old = uint8_t(Lite_relay_rows(z).request[r]);
    uint8_t b = old;
    switch (op) {
    case 0: b |= LITE_REQUEST_ON; break;
    case 1: b &= LITE_REQUEST_SHED; break;
    case 2: b |= LITE_REQUEST_SHED; break;
    case 3: b &= LITE_REQUEST_ON; break;
    default: return;
    }
    if (b != old) Gl_putval(b, lite_relay_status, z, r);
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
    const timing_ref pre{&t.predelay[r], &a.predelay[r], lite_photo_predelay_interval};
    const timing_ref post{&t.postdelay[r], &a.postdelay[r], lite_photo_postdelay_interval};
    const timing_ref minoff{&t.minoff[r], &a.minoff[r], lite_min_off};
    const timing_ref minon{&t.minon[r], &a.minon[r], lite_min_on};
    // Switching on waits out the pre-delay and the minimum off time, then starts the minimum
    // on time; switching off is the mirror image.
    if (request == 1) return Timing_step(pre, post, minoff, minon);
    return Timing_step(post, pre, minon, minoff);
}

void Lite_relay_write(uint8_t value, uint8_t forced)
{
    const int z = lite_zone;
    const int r = lite_relay;
    const bool own_relay = Lite_current_settings().zone_type == LITE_ZONE_RELAYS;
    const int bp = own_relay ? Db_checkbp(lite_zone_relays, z, r) : 0;
    const bool hand_overridden = bp != 0 && Db_getval(digi_override_status, BPINDEX, bp) == 2;
    if (forced != 0 || hand_overridden) {
        Clear_zone_timers(z);
    } else if (Lite_relay_timing(value) == 0) {
        // The relay keeps its state until its timing lets the change through.
        value = value == 1 ? 0 : 1;
    }
    if (!own_relay)
        Lite_relay_rows(z).control.Put_changed(value, r);
    else if (bp != 0)
        Digi_value_put_unless_overridden_at(value, bp, BPINDEX, bp);
}

void Lite_zone_outputs()
{
    const int z = lite_zone;
    const int relays = Relays();
    const int forced = Lite_forced_state(lite_status);
    if (forced >= 0 && Lite_current_settings().dimmer_enable != 0) {
        const int bp = Db_checkbp(lite_dimmer, z);
        if (bp != 0) Gl_putfval(forced != 0 ? 100.0f : 0.0f, anlg_current_value, BPINDEX, bp);
    }
    const lite_zone_columns& columns = Lite_columns();
    const bool keep_one = forced < 0 && lite_status == LITE_OFF && columns.keep_a_relay_on[z] != 0;
    uint8_t& keep = lite_keep_on_relay[Zi()];
    const db_byte_row& requests = Lite_relay_rows(z).request;
    if (keep_one) {
        if (columns.auto_rotate[z] != 0) {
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
            value = uint8_t(requests[r]);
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
    Lite_columns().delay_time_left.Put_changed(std::min((int(seconds) + 59) / 60, 255), int(lite_zone));
}
