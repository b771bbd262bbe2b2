// Rail heat duty cycling. Every sixth call the site dew point sets each relay's duty, linear
// between two dew points; every call each relay starts once per cycle, i x slot seconds into
// it, and stays on for its share of the cycle.
#include "refrigeration/rail_heat.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Database/db_access.h"
#include "control/psychrometrics.h"
#include "kernel/shell.h"

uint32_t rail_heat_time;
uint32_t rail_heat_on_time[RAIL_RELAYS_MAX];
uint32_t rail_heat_off_time[RAIL_RELAYS_MAX];

namespace {

// Calls since the duty was last computed.
int rail_heat_calls;
// The zero cycle time has been logged.
bool zero_cycle_logged;

constexpr int DEW_FROM_TEMPERATURE_AND_HUMIDITY = 1;
constexpr int DEW_FROM_SENSOR = 2;

// The rail parameters that name points hold the point's board-point index; the value reads
// and writes address the point by that index, and only a point with an address has a value.
int Board_point(int32_t held) { return held >= 1 && held <= 255 ? int(held) : 0; }

bool Sensor_value(uint16_t reference, float* v)
{
    const int bp = Board_point(Db_getval(reference));
    return bp != 0 && Db_cgetf(v, anlg_current_value, BPINDEX, bp) != 0;
}

float Rail_dew_point()
{
    float dp = 0;
    const int method = Db_getval(rail_dewpoint_method);
    if (method == DEW_FROM_TEMPERATURE_AND_HUMIDITY) {
        float t = 0;
        float rh = 0;
        if (Sensor_value(rail_temperature, &t) && Sensor_value(rail_humidity, &rh))
            dp = Dew_point_f(t, rh);
    } else if (method == DEW_FROM_SENSOR) {
        float v = 0;
        if (Sensor_value(rail_dewpoint, &v)) dp = v;
    }
    return std::isfinite(dp) && dp > 0 ? dp : 0;
}

// The duty of rail r: rail_duty_cycle at the second dew point, rail_duty_cycle2 at the first,
// linear between them and beyond the first up to 100 %.
int Rail_duty(int r, float dp)
{
    const float first = Db_getfval(rail_dew_spoint, r);
    const float second = Db_getfval(rail_dew_spoint2, r);
    const float duty1 = float(Db_getval(rail_duty_cycle, r));
    const float duty2 = float(Db_getval(rail_duty_cycle2, r));
    const float span = std::max(first - second, 1.0f);
    const float f = std::max((dp - second) / span, 0.0f);
    return int(std::clamp((duty2 - duty1) * f + duty1, 0.0f, 100.0f));
}

void Compute_duties(int relays)
{
    const float dp = Rail_dew_point();
    Gl_putfval(dp, rail_current_dewpoint);
    Gl_putfval(dp, glob_calculated_dewpoint);
    for (int r = 1; r <= relays; ++r) Gl_putval(Rail_duty(r, dp), rail_current_duty, r);
}

}  // namespace

void Rail_heat_reset()
{
    rail_heat_time = 0;
    std::fill(std::begin(rail_heat_on_time), std::end(rail_heat_on_time), 0u);
    std::fill(std::begin(rail_heat_off_time), std::end(rail_heat_off_time), 0u);
    rail_heat_calls = 0;
    zero_cycle_logged = false;
}

void Rail_heat_step()
{
    const int relays = std::clamp<int>(Db_getval(rail_relay_count), 0, RAIL_RELAYS_MAX);
    if (relays == 0) return;

    if (++rail_heat_calls > 5) {
        rail_heat_calls = 0;
        Compute_duties(relays);
    }

    const uint32_t cycle = uint32_t(Db_getval(rail_cycle_time)) * 60;
    if (cycle == 0) {
        // No cycle to share out: the relays stay as they are.
        if (!zero_cycle_logged) PcPrintf("ERROR: Rail_heat_step(): cycle time 0, relays held\n");
        zero_cycle_logged = true;
        return;
    }
    const uint32_t slot = cycle / uint32_t(relays);
    const uint32_t phase = rail_heat_time % cycle;
    for (int i = 0; i < relays; ++i) {
        const int r = i + 1;
        uint8_t s = 0;
        // A relay without an address has no state to keep.
        const int bp = Board_point(Db_getval(rail_heat_relay, r));
        if (bp == 0 || !Db_cgetb(&s, digi_current_value, BPINDEX, bp)) continue;
        const uint32_t on_len = uint32_t(Db_getval(rail_current_duty, r)) * cycle / 100;
        if (s == 0 && rail_heat_time > rail_heat_on_time[i] && phase > uint32_t(i) * slot) {
            s = 1;
            rail_heat_off_time[i] = rail_heat_time + on_len;
            rail_heat_on_time[i] = rail_heat_time + cycle - 1;
        } else if (s != 0 && rail_heat_time > rail_heat_off_time[i]) {
            s = 0;
        }
        Gl_putval(s, digi_current_value, BPINDEX, bp);
    }
    ++rail_heat_time;
}
