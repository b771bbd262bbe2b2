// The control of one lighting zone: light level, dimmer, schedules, relay requests and the
// override chain.
#include <algorithm>
#include <cmath>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pdef.h"
#include "alarms/alarms.h"
#include "kernel/countdown.h"
#include "lighting/lite_task.h"

namespace {

constexpr int ALARM_DIMMER_FAULT = 203;
constexpr int SCHED_RELATIVE = 11;
constexpr int MINUTES_PER_DAY = 1440;
constexpr int LAST_MINUTE = 1439;
constexpr uint8_t WEEK_BITS = 0x7F;
// One below 0xFFFF, the value that marks a countdown as stopped, so a long interval can't be
// stored as a stopped one.
constexpr uint16_t LONGEST_COUNT = 0xFFFE;
constexpr int NO_DEMAND_UNIT = 10;
constexpr uint8_t EMERGENCY_STEP = 0x80;
constexpr float NO_PHOTOCELL_OUTPUT = 50.0f;
constexpr float PI_STATE_SCALE = 100000.0f;

// Highest plausible levels in tenths: percentage display, then footcandles by photocell type.
constexpr uint16_t MAX_PERCENT_LEVEL = 1000;
constexpr uint16_t MAX_INSIDE_FC = 5000;
constexpr uint16_t MAX_OUTSIDE_FC = 3000;
constexpr uint16_t MAX_SKYLIGHT_FC = 50000;

// The per-zone arrays count from 0, while lite_zone and the database indexes count from 1; use
// this for the former and lite_zone itself for the latter.
int Zi() { return lite_zone - 1; }

// Limits a time to 0..65534 seconds before it is narrowed to 16 bits. An interval of 20 hours is
// 72000 seconds and becomes 65534; without the limit it would wrap to 6464.
uint16_t Clamp_count(long seconds)
{
    return uint16_t(std::clamp(seconds, 0L, long(LONGEST_COUNT)));
}

// Fixed-point form with five decimals: 1.5 becomes 150000. A NaN becomes 0, and the limits are
// applied before the cast because converting an out-of-range floating value to an integer is
// undefined. Values beyond about +/-21474.8 are therefore kept as the limit.
int32_t Scaled_state(float v)
{
    const double x = double(v) * PI_STATE_SCALE;
    if (!(x == x)) return 0;
    return int32_t(std::clamp(x, -2147483648.0, 2147483647.0));
}

// A regulator's state kept for a restart, stored (locally) only when it changed.
void Keep_state(float v, uint16_t pnum, int z)
{
    const int32_t scaled = Scaled_state(v);
    // The read must come first, since last_get_err reports on it. A failed read may return a
    // number that happens to match, so an equal value counts as unchanged only when the read
    // succeeded.
    if (Db_getval(pnum, z) == scaled && last_get_err == AOK) return;
    Db_putval(scaled, pnum, z);
}

// A digital input behind a point reference: on when configured and non-zero.
template <class... I>
bool Input_on(uint16_t reference, I... idx)
{
    const int bp = Db_checkbp(reference, idx...);
    return bp != 0 && Db_getval(digi_current_value, BPINDEX, bp) != 0;
}

// The value of a sensor behind a point reference in tenths, as the unsigned 16-bit level the
// photocell tests compare; 0 when the point is not configured.
template <class... I>
uint16_t Sensor_tenths(uint16_t reference, I... idx)
{
    const int bp = Db_checkbp(reference, idx...);
    if (bp == 0) return 0;
    // Going through int32_t makes a slightly negative reading wrap to a large level: -0.3 gives
    // -3, then 65533. That lies above every limit in Light_level, which turns it into 0.
    return uint16_t(int32_t(std::lround(Db_getfval(anlg_current_value, BPINDEX, bp) * 10.0f)));
}

// The light level of the current zone in tenths, taken from the source its photocell type selects.
// A level above the plausible limit is returned as 0, which the relay tests treat as full
// darkness, so a wild reading leans towards lights on. A zone without a photocell also gets 0, but
// its relays never look at it.
uint16_t Light_level()
{
    const int z = lite_zone;
    const int type = Lite_current_settings().photo_type;
    uint16_t level = 0;
    uint16_t limit = MAX_INSIDE_FC;
    switch (type) {
    case LITE_PHOTO_INSIDE:
        if (Db_getval(lite_share_photocells) != 0)
            Shared_photo_level(&level);
        else
            level = Sensor_tenths(lite_inside_photo, z);
        break;
    case LITE_PHOTO_OUTSIDE:
        level = Sensor_tenths(lite_outside_photo);
        limit = MAX_OUTSIDE_FC;
        break;
    case LITE_PHOTO_SKYLIGHT:
        level = Sensor_tenths(lite_skylight_photo);
        limit = MAX_SKYLIGHT_FC;
        break;
    default:
        return 0;
    }
    // In percentage display the limit is 100.0 % whatever the photocell type, so this must follow
    // the switch that sets the footcandle limit.
    if (Db_getval(lite_photo_display_type) == 0) limit = MAX_PERCENT_LEVEL;
    return level > limit ? 0 : level;
}

// The dimmer fault check; true when the feedback lies outside the output limits.
bool Dimmer_fault()
{
    const int z = lite_zone;
    const lite_zone_columns& columns = Lite_columns();
    if (columns.dimmer_fault_alarm[z] == 0) return false;
    const int bp = Db_checkbp(lite_dimmer_feedbk, z);
    if (bp == 0) return false;
    // The feedback loses its decimals before the comparison, so with a maximum of 90 a reading of
    // 90.7 is still within the limits.
    const auto feedback = int(Db_getfval(anlg_current_value, BPINDEX, bp));
    const int min = columns.dimmer_min_output[z];
    const int max = columns.dimmer_max_output[z];
    // A minimum of 0 or a maximum of 100 switches off the check on that side.
    if (!((min != 0 && feedback < min) || (max != 100 && feedback > max))) return false;
    uint16_t* t = &dimrAlrmTmr[Zi()];
    const int delay = Db_getval(alml_zone_dimr_flt_dly, z);
    if (delay == 0) {
        Send_alarm_event(ALARM_DIMMER_FAULT, uint8_t(z), 0, 0, 1);
        Timer16_stop(t);
    } else if (*t == TIMER16_STOPPED) {
        Timer16_set(t, Clamp_count(long(delay) * 60));
    } else {
        Timer16_tick(t, lite_cycle_seconds);
        if (*t == 0) Send_alarm_event(ALARM_DIMMER_FAULT, uint8_t(z), 0, 0, 1);
    }
    return true;
}

// Runs the zone's adaptive regulator on the light level and keeps its error, integral and output
// in the database for a restart. The regulator works on the state in lite_dimmer_pi, so the
// limits, gains and sample time must all be set before Run_adaptive_pi.
float Photocell_dimmer(uint16_t level)
{
    const int z = lite_zone;
    // The speed setting becomes a divisor of 1 to 15 for both measurement and setpoint, which
    // shrinks the error the regulator sees. At speed 11 the divisor is 5: a level of 40.0 against
    // a target of 50 gives 8 against 10, an error of 2 instead of 10. A higher speed means a
    // smaller divisor and a stronger reaction.
    int f = 16 - Db_getval(lite_dimmer_speed);
    if (f <= 0) f = 1;
    if (f >= 15) f = 15;
    adaptive_pi* pi = &lite_dimmer_pi[Zi()];
    pi->measurement = float(level) / 10.0f / float(f);
    pi->setpoint = float(Db_getval(lite_dimmer_target, z)) / float(f);
    pi->output_min = float(Lite_columns().dimmer_min_output[z]);
    pi->output_max = float(Lite_columns().dimmer_max_output[z]);
    pi->base_gain = float(Db_getval(lite_dimmer_kp));
    pi->base_integral_time = float(Db_getval(lite_dimmer_tn));
    const int32_t now = Db_getval(syst_current_on_sec);
    // The time since this zone's previous run, so start_second may only be moved on after the
    // subtraction.
    pi->sample_time = float(now - pi->start_second);
    pi->start_second = now;
    Run_adaptive_pi(pi);
    Keep_state(pi->error, lite_dimmer_pi_error, z);
    Keep_state(pi->integral, lite_dimmer_pi_ipart, z);
    Keep_state(pi->output, lite_dimmer_pi_output, z);
    return pi->output;
}

// The skylight dimmer recomputes only every lite_dimmer_speed zone evaluations, counted over
// all skylight zones together.
float Skylight_dimmer(uint16_t level)
{
    const int z = lite_zone;
    ++lite_skylight_speed_count;
    if (lite_skylight_speed_count >= Db_getval(lite_dimmer_speed)) {
        lite_skylight_speed_count = 0;
        int upper = 0;
        // While the night-setback schedule is active, a zone that uses it gets its own upper
        // output; lite_dimmer_in_nsb records which of the two limits was applied.
        if (Db_getval(lite_dimmer_use_nsb, z) != 0 && Lite_nsb_active() != 0) {
            upper = Db_getval(lite_dimr_max_out_in_nsb, z);
            Gl_putval_changed(1, lite_dimmer_in_nsb, z);
        } else {
            upper = Db_getval(lite_dimmer_max_output, z);
            Gl_putval_changed(0, lite_dimmer_in_nsb, z);
        }
        const int min = Db_getval(lite_dimmer_min_output, z);
        const int min_target = Db_getval(lite_dimmer_min_target, z);
        const int max_target = Db_getval(lite_dimmer_max_target, z);
        const int l = uint16_t(level / 10);
        float out = 0;
        // More daylight means less output. Up to max_target the output is the upper limit, from
        // min_target on the minimum, and between them a straight line. With targets 30 and 50,
        // outputs 20 to 100 and a level of 40, it is 20 + 10 * 80 / 20 = 60. The last branch needs
        // max_target < l < min_target, so its divisor can't be 0.
        if (l <= max_target)
            out = float(upper);
        else if (l >= min_target)
            out = float(min);
        else
            out = float(min) + float(min_target - l) * float(upper - min) / float(min_target - max_target);
        lite_skylight_output[Zi()] = out;
    }
    // Between recomputations the zone repeats its last computed output.
    return lite_skylight_output[Zi()];
}

// The dimmer output of the zone; returns true when a fault was seen.
bool Dimmer(uint16_t level, uint8_t dim_to_min)
{
    const int z = lite_zone;
    const bool fault = Dimmer_fault();
    const float min = float(Lite_columns().dimmer_min_output[z]);
    const float max = float(Lite_columns().dimmer_max_output[z]);
    float d = NO_PHOTOCELL_OUTPUT;
    // A forced minimum bypasses both regulators and restarts the shared skylight count. It still
    // passes the rate limit below: from 80 with a maximum change of 5 and a minimum of 10, this
    // cycle writes 75.
    if (dim_to_min != 0) {
        d = min;
        lite_skylight_speed_count = 0;
    } else {
        switch (Lite_current_settings().photo_type) {
        case LITE_PHOTO_INSIDE:
        case LITE_PHOTO_OUTSIDE: d = Photocell_dimmer(level); break;
        case LITE_PHOTO_SKYLIGHT: d = Skylight_dimmer(level); break;
        default: break;
        }
    }
    float& last = lite_last_dimmer_output[Zi()];
    // A value outside the limits goes straight to the limit; the rate of change applies only to
    // values within them.
    if (d < min) {
        d = min;
    } else if (d > max) {
        d = max;
    } else {
        const float r = Db_getfval(lite_dimmer_max_roc, z);
        if (d > last + r)
            d = last + r;
        else if (d < last - r)
            d = last - r;
    }
    // Every output becomes the reference of the next cycle's rate limit.
    last = d;
    const int bp = Db_checkbp(lite_dimmer, z);
    if (bp != 0) Gl_putfval(d, anlg_current_value, BPINDEX, bp);
    return fault;
}

// The daily failsafe window (hours x 100 + minutes); equal times make no window.
bool Failsafe_active()
{
    const int z = lite_zone;
    const lite_zone_columns& columns = Lite_columns();
    if (columns.failsafe_enable[z] == 0) return false;
    const int on = columns.failsafe_ontime[z];
    const int off = columns.failsafe_offtime[z];
    const int now = Db_getval(syst_current_time);
    // An off time earlier than the on time means the window runs over midnight: 2200 to 600 is
    // active at 2300 and at 100. The off time itself is already outside.
    if (off < on) return now >= on || now < off;
    if (on < off) return on <= now && now < off;
    return false;
}

// Both helpers rotate the seven weekday bits, so the week wraps: bit 6 is followed by bit 0, and
// bit 0 is preceded by bit 6.
uint8_t Next_day(uint8_t w) { return uint8_t(((w << 1) | (w >> 6)) & WEEK_BITS); }
uint8_t Previous_day(uint8_t w) { return uint8_t(((w >> 1) | ((w & 1) << 6)) & WEEK_BITS); }

// The clock as the schedules see it: today's weekday and holiday bits and the minute of the day.
struct schedule_clock {
    uint8_t weekday;
    uint8_t holidays;
    int now;
};

// The low byte of the day bits holds the weekday, the next byte the holidays.
schedule_clock Read_schedule_clock()
{
    const auto day_bits = uint32_t(Db_getval(syst_current_bit_day));
    return {uint8_t(day_bits & 0xFF), uint8_t((day_bits >> 8) & 0xFF), int(Db_getval(syst_current_day_min))};
}

// The clock a lighting pass read at its start, held for every schedule of the pass (nothing in
// a pass sets the clock); outside a pass each schedule reads it.
bool pass_clock_held = false;
schedule_clock pass_clock{};

schedule_clock Schedule_clock() { return pass_clock_held ? pass_clock : Read_schedule_clock(); }

// The schedule rows of every zone, taken together when a pass holds its clock (null: each
// element read), and the schedules a zone's row holds.
struct zone_sched_rows {
    const uint8_t* type;
    const uint8_t* on;
    const uint8_t* off;
    const uint8_t* days;
    const uint8_t* hdays;
    int length;
};
zone_sched_rows pass_sched_rows{};

// The initializers follow the field order of zone_sched_rows. The on and off times are taken as
// signed words, the rest as bytes, and the row length comes from the schedule dimension, which
// Zone_sched_view needs to find a zone's row.
zone_sched_rows Take_sched_rows()
{
    const int n = dim_table[DIM_SCHED].count;
    return {db_byte_row::Stored_rows(lite_sched_type, LITE_MAX_ZONES, n),
            db_sword_row::Stored_rows(lite_sched_ontime, LITE_MAX_ZONES, n),
            db_sword_row::Stored_rows(lite_sched_offtime, LITE_MAX_ZONES, n),
            db_byte_row::Stored_rows(lite_sched_days, LITE_MAX_ZONES, n),
            db_byte_row::Stored_rows(lite_sched_hdays, LITE_MAX_ZONES, n),
            n};
}

// The schedule rows of one zone: where they are stored while the pass holds them, else each
// element read.
struct zone_sched_view {
    db_byte_row type, days, hdays;
    db_sword_row on, off;
};

zone_sched_view Zone_sched_view(int z)
{
    // Rows of a finished pass stay in pass_sched_rows, so the held flag decides whether they may
    // be used. Without it the empty rows make every element be read.
    const zone_sched_rows r = pass_clock_held ? pass_sched_rows : zone_sched_rows{};
    return {db_byte_row::Row_of(r.type, lite_sched_type, r.length, z),
            db_byte_row::Row_of(r.days, lite_sched_days, r.length, z),
            db_byte_row::Row_of(r.hdays, lite_sched_hdays, r.length, z),
            db_sword_row::Row_of(r.on, lite_sched_ontime, r.length, z),
            db_sword_row::Row_of(r.off, lite_sched_offtime, r.length, z)};
}

// The fields of a schedule in the order a schedule reads them.
enum sched_field { FIELD_DAYS, FIELD_HDAYS, FIELD_TYPE, FIELD_ON, FIELD_OFF };

// Whether a schedule is active now; with spill, a relative schedule whose times reach into the
// next or previous day also counts on the day before or after a selected weekday. field(k)
// reads field k of the schedule.
template <class Field>
bool Schedule_active(Field field, bool spill)
{
    // One reading supplies both the day bits and the minute, so the two tests below work on the
    // same clock.
    const schedule_clock clock = Schedule_clock();
    const uint8_t weekday = clock.weekday;
    const uint8_t holidays = clock.holidays;
    const auto days = uint8_t(field(FIELD_DAYS));
    const auto hdays = uint8_t(field(FIELD_HDAYS));
    const bool today = (weekday & days) != 0 || (holidays & hdays) != 0;
    const int now = clock.now;
    const bool relative = field(FIELD_TYPE) == SCHED_RELATIVE;
    // A fixed schedule counts only on its own days.
    if (!relative && !today) return false;
    int on = Signed_time_minutes(field(FIELD_ON));
    int off = Signed_time_minutes(field(FIELD_OFF));
    if (!relative) return In_day_window(on, off, now);
    // The times of a relative schedule are offsets: with opening at 480 (8:00) an on time of -60
    // gives 420, one hour before opening. The result may fall below 0 or above 1439, which the
    // spill tests use.
    const open_close_minutes hours = Today_open_close();
    on += hours.open;
    off += hours.close;
    if (today) return In_day_window(on, off, now);
    if (!spill) return false;
    // Today is then the day before a selected one. Opening at minute 60 with an offset of -120
    // gives -60, so the schedule is active from minute 1380 this evening. Only weekday bits are
    // looked at here, not holidays.
    if (on < 0 && (Next_day(weekday) & days) != 0) return now >= on + MINUTES_PER_DAY;
    // Today is then the day after a selected one. Closing at 1380 with an offset of 120 gives
    // 1500, so the schedule lasts through minute 60 this morning.
    if (off > LAST_MINUTE && (Previous_day(weekday) & days) != 0) return now <= off - MINUTES_PER_DAY;
    return false;
}

}  // namespace

// Settles light level, dimmer and schedules first, then each relay's on request, and lets the
// override chain have the last word. Nothing before that chain may write lite_status, because the
// chain tests the status the zone arrives with for manual and timed-on operation.
void Lite_zone_control(uint8_t dim_to_min)
{
    const int z = lite_zone;
    const lite_zone_settings& settings = Lite_current_settings();
    const uint16_t level = Light_level();
    bool fault = false;
    if (settings.dimmer_enable != 0) fault = Dimmer(level, dim_to_min);
    // Also reached with the dimmer disabled, so switching it off clears a standing fault and its
    // countdown.
    if (!fault) {
        Send_alarm_event(ALARM_DIMMER_FAULT, uint8_t(z), 0, 0, 0);
        Timer16_stop(&dimrAlrmTmr[Zi()]);
    }

    const uint8_t s = Lite_sched_active();
    lite_sched_result = s;
    const int relays = settings.relays;
    const int photo = settings.photo_type;
    // The failsafe window stands in for darkness, so it matters only to zones with a photocell.
    const bool failsafe = photo != LITE_PHOTO_NONE && Failsafe_active();
    // Method 1 needs both an active schedule and darkness; with any other value either one is
    // enough.
    const bool both = Lite_columns().cntl_mthd[z] == 1;
    const int32_t band = int32_t(uint16_t(Lite_columns().photo_range[z] * 10));
    const lite_relay_rows& rows = Lite_relay_rows(z);
    bool any_on = false;
    for (int r = 1; r <= relays; ++r) {
        // Set_relay_request works on lite_relay, so it must be set before each call.
        lite_relay = uint8_t(r);
        bool on = s != 0;
        if (photo != LITE_PHOTO_NONE) {
            const int32_t trip = int32_t(uint16_t(rows.trip[r] * 10));
            // The old request must be read before Set_relay_request changes it, since it selects
            // the side of the switching band.
            const bool was_on = (rows.request[r] & LITE_REQUEST_ON) != 0;
            // The band keeps a relay from flickering around its trip level. With a trip of 30 and
            // a range of 5, an off relay comes on below 25.0 and an on relay stays on until the
            // level reaches 35.0. The signed arithmetic lets trip - band go negative, and then an
            // off relay never counts as dark.
            const bool dark = int32_t(level) < (was_on ? trip + band : trip - band);
            const bool cond = failsafe || dark;
            on = both ? (s != 0 && cond) : (s != 0 || cond);
        }
        // Touches only the on request; the shed mark survives until the override chain renews it.
        Set_relay_request(on ? 0 : 1);
        any_on = any_on || on;
    }
    if (Lite_zone_overrides() == 0) lite_status = any_on ? LITE_ON : LITE_OFF;
}

// Call it after Lite_hold_relay_rows: the schedule rows are taken only when enough zones are
// already held there. Letting go just drops the flag, which sends later schedules back to the
// clock and to single elements.
void Lite_hold_pass_clock(bool hold)
{
    if (hold) {
        pass_clock = Read_schedule_clock();
        pass_sched_rows = lite_relay_rows_held >= LITE_STORED_ROWS_FROM ? Take_sched_rows() : zone_sched_rows{};
    }
    pass_clock_held = hold;
}

// Stops at the first active schedule, so the lowest number wins when several overlap. The fields
// are handed over through a function, which leaves those that Schedule_active doesn't need unread.
uint8_t Lite_sched_active()
{
    const int z = lite_zone;
    const int count = std::clamp(int(Lite_columns().num_of_scheds[z]), 0, LITE_MAX_SCHEDS);
    if (count == 0) return 0;
    const zone_sched_view view = Zone_sched_view(z);
    for (int s = 1; s <= count; ++s) {
        const auto field = [&view, s](sched_field k) -> int32_t {
            switch (k) {
            case FIELD_DAYS: return view.days[s];
            case FIELD_HDAYS: return view.hdays[s];
            case FIELD_TYPE: return view.type[s];
            case FIELD_ON: return view.on[s];
            default: return view.off[s];
            }
        };
        if (Schedule_active(field, true)) return uint8_t(s);
    }
    return 0;
}

// Runs the same test as the lighting schedules but without spill, so a relative setback counts
// only on its own days.
uint8_t Lite_nsb_active()
{
    const int z = lite_zone;
    const auto field = [z](sched_field k) -> int32_t {
        switch (k) {
        case FIELD_DAYS: return Db_getval(lite_nsb_sched_days, z);
        case FIELD_HDAYS: return Db_getval(lite_nsb_sched_hdays, z);
        case FIELD_TYPE: return Db_getval(lite_nsb_sched_type, z);
        case FIELD_ON: return Db_getval(lite_nsb_sched_ontime, z);
        default: return Db_getval(lite_nsb_sched_offtime, z);
        }
    };
    return Schedule_active(field, false) ? 1 : 0;
}

uint8_t Shared_photo_level(uint16_t* level)
{
    const int z = lite_zone;
    const int n = std::clamp(int(Db_getval(lite_num_photocells)), 0, LITE_MAX_PHOTOCELLS);
    // The sensor choice is 0 for the lowest, 1 for the highest, 2 for the average, and from 3 on a
    // single photocell numbered two less: 5 picks photocell 3. With just one photocell the choice
    // is ignored and that one is used.
    const int mode = n == 1 ? 3 : Db_getval(lite_control_sensor, z);
    int healthy = 0;
    float result = mode == 0 ? 999.0f : mode == 1 ? -999.0f : 0.0f;
    for (int i = 1; i <= n; ++i) {
        if (mode >= 3 && i != mode - 2) continue;
        const int bp = Db_checkbp(lite_shared_photo, i);
        // Photocells that aren't configured or report an error are left out, and the average is
        // divided by the healthy ones alone.
        if (bp == 0 || Db_getval(anlg_value_error, BPINDEX, bp) != 0) continue;
        const float v = Db_getfval(anlg_current_value, BPINDEX, bp);
        ++healthy;
        if (mode == 0)
            result = std::min(result, v);
        else if (mode == 1)
            result = std::max(result, v);
        else
            result += v;
    }
    if (mode == 2 && healthy != 0) result /= float(healthy);
    // With nothing healthy the average is written as 0; a single chosen photocell writes only
    // a healthy value.
    if (mode < 3 || healthy != 0) Gl_putfval(result, lite_calc_level, z);
    // Returns before the stored level is read back, so a value left in lite_calc_level isn't taken
    // for a fresh one. Callers must go by the return value, not by lite_calc_level.
    if (healthy == 0) {
        *level = 0;
        return 0;
    }
    *level = uint16_t(int32_t(Db_getfval(lite_calc_level, z) * 10.0f));
    return 1;
}

// The order of the tests is the priority: demand limit, manual, manager, switch, burglar, timed
// on, fire. The first that applies sets or keeps lite_status and returns, so later inputs aren't
// read and later countdowns don't move in that cycle.
uint8_t Lite_zone_overrides()
{
    const int z = lite_zone;
    lite_timer_rec& t = lite_zone_timers[Zi()];
    const int relays = Lite_current_settings().relays;

    const lite_zone_columns& columns = Lite_columns();
    const int unit = columns.demand_limit_unit[z];
    // Units are stored from 0 to 9, the step table counts from 1, and 10 or more means no unit.
    if (unit >= 0 && unit < NO_DEMAND_UNIT) {
        const auto step = uint8_t(Db_getval(dlim_current_step, unit + 1));
        const bool emergency = (step & EMERGENCY_STEP) != 0;
        bool shed = false;
        for (int r = 1; r <= relays; ++r) {
            lite_relay = uint8_t(r);
            const int level = Db_getval(emergency ? lite_demand_limit_emer_level : lite_demand_limit_level, z, r);
            // The top bit only selects the emergency levels; the lower seven are the step. A step
            // byte of 0x83 is emergency step 3 and sheds relays with a level of 3 or less. The
            // loop doesn't stop at the first one, because each relay's shed mark has to be renewed
            // or removed.
            if ((step & 0x7F) >= level) {
                Set_relay_request(2);
                shed = true;
            } else {
                Set_relay_request(3);
            }
        }
        if (shed) {
            lite_status = LITE_DEMAND_LIMIT;
            return 1;
        }
    } else {
        // A zone without a demand-limiting unit sheds nothing: a shed mark left from before
        // its unit was taken away would otherwise hold its relays off.
        for (int r = 1; r <= relays; ++r) {
            lite_relay = uint8_t(r);
            Set_relay_request(3);
        }
    }

    // Manual states persist from cycle to cycle: the status the zone came in with is simply kept.
    if (lite_status == LITE_MANUAL_ON || lite_status == LITE_MANUAL_OFF) return 1;

    if (columns.manager_override[z] != 0) {
        lite_status = LITE_MANAGER;
        return 1;
    }

    if (columns.switch_enable[z] != 0) {
        const int interval = Db_getval(lite_override_interval, z);
        // The interval is hours x 100 + minutes: 130 gives 3600 + 1800 = 5400 seconds.
        const long hold = long(interval / 100) * 3600 + long(interval % 100) * 60;
        if (Input_on(lite_switch_override, z)) {
            // Reloaded in each cycle with the switch on, so the hold time starts counting when the
            // switch goes off.
            Timer16_set(&t.switch_hold, Clamp_count(hold));
            lite_status = LITE_OVERRIDE_SWITCH;
            return 1;
        }
        if (t.switch_hold != TIMER16_STOPPED) {
            Timer16_tick(&t.switch_hold, lite_cycle_seconds);
            if (t.switch_hold != 0) {
                lite_status = LITE_OVERRIDE_SWITCH;
                return 1;
            }
            Timer16_stop(&t.switch_hold);
        }
    }

    if (columns.burglar_enable[z] != 0) {
        if (Input_on(lite_burglar_override)) {
            // Ticked before the start below, so a countdown begun in this cycle keeps its full
            // length.
            Timer16_tick(&t.burglar, lite_cycle_seconds);
            const long delay = long(Db_getval(lite_burglar_predelay_interval, z)) * 60;
            if (Timer16_start_expired(&t.burglar, Clamp_count(delay))) {
                lite_status = LITE_BURGLAR;
                return 1;
            }
        } else {
            // An input that drops out loses the time already counted; the next one waits the whole
            // delay again.
            Timer16_stop(&t.burglar);
        }
    }

    // Keeps the timed-on status until its stop second. After that LITE_ON is only a passing value:
    // either fire claims the zone below, or Lite_zone_control replaces it with the result of the
    // relay requests.
    if (lite_status == LITE_TIMED_ON) {
        if (Db_getval(lite_timed_on_stop, z) - Db_getval(syst_current_tot_sec) > 0) return 1;
        lite_status = LITE_ON;
        Gl_putval(0, lite_timed_on_stop, z);
    }

    if (columns.fire_enable[z] != 0 && Input_on(lite_fire_override)) {
        lite_status = LITE_FIRE;
        return 1;
    }
    return 0;
}
