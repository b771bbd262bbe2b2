// Neutral-zone stepping of a suction group's capacity.
//
// The zones are worked in kelvin of saturation temperature, so that one setting of the zone in
// psi gives zones of like width in temperature whatever the refrigerant and the reference. All
// three widths are measured above the reference. A step needs time counted in the direction the
// pressure moves: in the +1 zone a falling pressure counts towards a step down, so no step up is
// earned while the pressure already comes back; in the outer zones all time counts.
#include "refrigeration/neutral_zone.h"

#include <cmath>

#include "Database/db_access.h"
#include "kernel/refrigerant.h"
#include "kernel/shell.h"
#include "kernel/units.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/refr_walk.h"

nz_rec nz_records[REFR_MAX_GROUPS];

namespace {

// Groups whose stepping is held on a measurement that is not a number (logged once each).
bool hold_logged[REFR_MAX_GROUPS];

int Refrigerant() { return Db_getval(refr_refrigerant, int(rack)); }

// The width in kelvin of a zone of dpsi above the reference pressure; 0 when either saturation
// temperature is not a finite number.
float Width_above(float reference, float dpsi)
{
    const int refrigerant = Refrigerant();
    const float w = (Temp_from_psig(refrigerant, reference + dpsi) - Temp_from_psig(refrigerant, reference)) / 1.8f;
    return std::isfinite(w) ? w : 0.0f;
}

float Group_width(int group, float multiplier_of_zone)
{
    if (group < 1 || group > REFR_MAX_GROUPS) return 0.0f;
    return Width_above(Db_getfval(rfsg_algo_reference, group),
                       multiplier_of_zone * Db_getfval(rfsg_neutral_zone_psi, group));
}

uint16_t Seconds(float s)
{
    if (!(s > 0.0f)) return 0;
    return s >= 65535.0f ? uint16_t(65535) : uint16_t(s);
}

// Writes the shown values of the group (each only when it changes) and one sample of its
// trace.
void Write_outputs(int group, const nz_rec* r, float sample)
{
    Gl_putval_changed(r->direction, rfsg_nz_slope, group);
    Gl_putval_changed(r->plus_count, rfsg_nz_count_up, group);
    Gl_putval_changed(r->minus_count, rfsg_nz_count_dn, group);
    int cursor = Db_getval(rfsg_nz_cursor, group);
    if (cursor < 1 || cursor > NZ_TRACE_SAMPLES) cursor = 1;
    Gl_putfval(sample, rfsg_nz_sample, group, cursor);
    Gl_putval(cursor % NZ_TRACE_SAMPLES + 1, rfsg_nz_cursor, group);
    Gl_putval_changed(r->zone, rfsg_nz_zone, group);
}

}  // namespace

void Nz_reset(nz_rec* r)
{
    *r = nz_rec{};
    r->elapsed = 1;
    r->upper = 25;
    r->result = 1;
    r->zone_width = 2.0f;
    r->plus_width = 1.0f;
    r->minus_width = 1.0f;
    r->plus_time = 20;
    r->minus_time = 20;
    r->plus_fast_time = 10;
    r->minus_fast_time = 10;
    r->direction = 1;
}

void Nz_zone(nz_rec* r)
{
    const float h = r->zone_width / 2.0f;
    const float x = r->measurement;
    const float s = r->setpoint;
    if (s + h + r->plus_width <= x)
        r->zone = 2;
    else if (s + h <= x)
        r->zone = 1;
    else if (x > s - h)
        r->zone = 0;
    else if (x > s - h - r->minus_width)
        r->zone = -1;
    else
        r->zone = -2;
}

void Nz_direction(nz_rec* r)
{
    r->average = (4.0f * r->average + r->measurement) / 5.0f;
    r->direction = r->measurement > r->average ? 1 : -1;
}

void Nz_count(uint16_t* counter, uint32_t seconds)
{
    const uint32_t sum = uint32_t(*counter) + seconds;
    *counter = uint16_t(sum > NZ_COUNT_MAX ? NZ_COUNT_MAX : sum);
}

void Nz_step(nz_rec* r)
{
    Nz_zone(r);
    Nz_direction(r);
    if (r->enable != 1) {
        r->result = 1;
        r->plus_count = 0;
        r->minus_count = 0;
        return;
    }
    uint16_t* by_direction = r->direction > 0 ? &r->plus_count : &r->minus_count;
    bool stepped = false;
    switch (r->zone) {
    case 2:
        Nz_count(&r->plus_count, r->elapsed);
        if (r->plus_count >= r->plus_fast_time && r->current < r->upper) {
            r->result = r->upper;
            stepped = true;
        }
        break;
    case 1:
        Nz_count(by_direction, r->elapsed);
        if (r->plus_count >= r->plus_time && r->current < r->upper) {
            r->result = r->upper;
            stepped = true;
        }
        break;
    case 0: Nz_count(by_direction, r->elapsed); break;
    case -1:
        Nz_count(by_direction, r->elapsed);
        if (r->lower < r->current && r->minus_count >= r->minus_time) {
            r->result = r->lower;
            stepped = true;
        }
        break;
    default:
        Nz_count(&r->minus_count, r->elapsed);
        if (r->lower < r->current && r->minus_count >= r->minus_fast_time) {
            r->result = r->lower;
            stepped = true;
        }
        break;
    }
    if (stepped) {
        r->plus_count = 0;
        r->minus_count = 0;
    }
}

float Nz_width(int group) { return Group_width(group, 1.0f); }

float Nz_minus_width(int group)
{
    if (group < 1 || group > REFR_MAX_GROUPS) return 0.0f;
    return Group_width(group, Db_getfval(rfsg_minus_mult, group));
}

float Nz_plus_width(int group)
{
    if (group < 1 || group > REFR_MAX_GROUPS) return 0.0f;
    return Group_width(group, Db_getfval(rfsg_plus_mult, group));
}

int Nz_regulate(float p, float reference, int index, int lowest, int count)
{
    const int g = suction_group;
    if (g < 1 || g > REFR_MAX_GROUPS || rack < 1 || rack > REFR_MAX_RACKS) {
        PcPrintf("ERROR: Nz_regulate: rack %d suction group %d outside the tables\n", int(rack), g);
        return index;
    }
    nz_rec* r = &nz_records[g - 1];
    const bool unloading = unload_on_high_discharge_flag[rack - 1] != 0;
    const int refrigerant = Refrigerant();

    // A pressure or reference that gives no saturation temperature would fall into zone -2 and
    // unload the group: the stepping holds instead (unloading needs no measurement).
    // (An infinite pressure would even give a finite saturation temperature.)
    const bool usable = (unloading || std::isfinite(p)) && std::isfinite(reference);
    const float measured = unloading ? 0.0f : F_to_kelvin(Temp_from_psig(refrigerant, p));
    const float setpoint = F_to_kelvin(Temp_from_psig(refrigerant, reference));
    if (!usable || !std::isfinite(measured) || !std::isfinite(setpoint)) {
        if (!hold_logged[g - 1]) {
            hold_logged[g - 1] = true;
            PcPrintf("ERROR: suction group %d: neutral zone held, pressure %.1f reference %.1f\n", g,
                     double(p), double(reference));
        }
        return index;
    }
    hold_logged[g - 1] = false;

    r->measurement = measured;
    r->setpoint = setpoint;
    r->elapsed = uint32_t(Db_getval(syst_refr_algo_interval));

    r->current = uint16_t(index);
    r->upper = uint16_t(index + 1 < count ? index + 1 : count);
    r->lower = uint16_t(index - 1 > lowest ? index - 1 : lowest);

    const float zone_psi = Db_getfval(rfsg_neutral_zone_psi, g);
    r->zone_width = Width_above(reference, zone_psi);
    r->minus_width = Width_above(reference, Db_getfval(rfsg_minus_mult, g) * zone_psi);
    r->plus_width = Width_above(reference, Db_getfval(rfsg_plus_mult, g) * zone_psi);

    const float plus_secs = float(Db_getval(rfsg_plus_zone_secs, g));
    const float minus_secs = float(Db_getval(rfsg_minus_zone_secs, g));
    r->plus_time = Seconds(plus_secs);
    r->plus_fast_time = Seconds(plus_secs * Db_getfval(rfsg_plus_secs_mult, g));
    r->minus_time = Seconds(minus_secs);
    r->minus_fast_time = Seconds(minus_secs * Db_getfval(rfsg_minus_secs_mult, g));
    r->enable = 1;

    Nz_step(r);

    Write_outputs(g, r, std::isfinite(p) ? p - reference : 0.0f);
    return r->result;
}

void Nz_fault_log_reset()
{
    for (bool& b : hold_logged) b = false;
}
