// The refrigeration countdown block: stopping it, and the once-a-second tick of every countdown
// of the configured plant.
#include "refrigeration/countdowns.h"

#include <algorithm>
#include <cstring>

#include "Database/db_access.h"
#include "refrigeration/refr_walk.h"

refr_countdown_block refr_cd;

namespace {

int Bounded(int32_t value, int limit) { return std::clamp<int32_t>(value, 0, limit); }

// One second off each running countdown of a run lying in a row: a 16-bit countdown runs while
// it is neither 0 (expired) nor 0xFFFF (stopped), a 32-bit one while it is 1 or more (-1
// stopped). Eight or four countdowns are taken at a time as one vector, whose comparisons give
// all ones (-1) for a running countdown and 0 otherwise: adding that mask is the second off.
typedef uint16_t u16x8 __attribute__((vector_size(16)));
typedef int32_t i32x4 __attribute__((vector_size(16)));

void Tick_row(uint16_t* t, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        u16x8 v;
        std::memcpy(&v, t + i, sizeof v);
        const u16x8 running = u16x8((v != 0) & (v != 0xFFFF));
        v += running;
        std::memcpy(t + i, &v, sizeof v);
    }
    for (; i < n; ++i) t[i] = uint16_t(t[i] - uint16_t(t[i] != 0xFFFF && t[i] != 0));
}

void Tick_row(int32_t* t, size_t n)
{
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        i32x4 v;
        std::memcpy(&v, t + i, sizeof v);
        v += i32x4(v >= 1);
        std::memcpy(t + i, &v, sizeof v);
    }
    for (; i < n; ++i) t[i] -= int32_t(t[i] >= 1);
}

template <size_t N>
void Tick_all(uint16_t (&cds)[N])
{
    Tick_row(cds, N);
}

void Tick_rack(uint8_t rk)
{
    const int r = rk - 1;
    Tick_all(refr_cd.rack[r]);
    Countdown32_tick(&refr_cd.rack32[r]);
    const int fans = Db_getval(rfcd_num_of_fans, int(rk));
    const int paired = Db_getval(rfcd_air_paired_fans, int(rk));
    const int pairs = Bounded(fans / (std::max<int32_t>(paired, 0) + 1), REFR_MAX_FAN_PAIRS);
    for (int p = 0; p < pairs; ++p) Tick_all(refr_cd.fan_pair[r][p]);
    const int pumps = Bounded(Db_getval(rfcd_evap_num_of_pumps, int(rk)), REFR_MAX_EVAP_PUMPS);
    for (int p = 0; p < pumps; ++p) Countdown16_tick(&refr_cd.evap_pump[r][p]);
    Tick_all(refr_cd.heat_reclaim[r]);
}

void Tick_group(uint8_t sg)
{
    const int g = sg - 1;
    Tick_all(refr_cd.group[g]);
    // The countdowns of the group's first compressors and circuits lie in rows.
    const int comps = std::clamp(Refr_compressor_count(sg), 0, REFR_MAX_COMPRESSORS);
    Tick_row(&refr_cd.compressor[g][0][0], size_t(comps) * COMPRESSOR_COUNTDOWNS);
    const int circuits = std::clamp(Refr_circuit_count(sg), 0, REFR_MAX_CIRCUITS);
    Tick_row(&refr_cd.circuit[g][0][0], size_t(circuits) * CIRCUIT_COUNTDOWNS);
    Tick_row(&refr_cd.case32[g][0][0], size_t(circuits) * REFR_MAX_CASES);
}

void Tick_subcoolers()
{
    const int count = Bounded(Db_getval(rfsc_num_of_subc), REFR_MAX_SUBCOOLERS);
    for (int s = 0; s < count; ++s) {
        Countdown16_tick(&refr_cd.subcooler[s]);
        const int valves = Bounded(Db_getval(rfsc_num_of_valves, s + 1), REFR_MAX_SUBCOOLER_VALVES);
        for (int v = 0; v < valves; ++v) Tick_all(refr_cd.subcooler_valve[s][v]);
        const int stages = Bounded(Db_getval(rfsc_num_of_stages, s + 1), REFR_MAX_SUBCOOLER_STAGES);
        for (int k = 0; k < stages; ++k) Countdown16_tick(&refr_cd.subcooler_stage[s][k]);
    }
}

}  // namespace

void Countdown16_tick(uint16_t* t)
{
    if (*t != 0xFFFF && *t != 0) --*t;
}

uint32_t Countdown16_load_long(uint16_t* t, uint32_t seconds)
{
    const uint32_t now = std::min<uint32_t>(seconds, 0xFFFE);
    *t = uint16_t(now);
    return seconds - now;
}

void Countdown32_tick(int32_t* t)
{
    if (*t != -1 && *t >= 1) --*t;
}

void Refr_stop_countdowns()
{
    // All ones: 0xFFFF for every 16-bit countdown, -1 for every 32-bit one.
    std::memset(&refr_cd, 0xFF, sizeof refr_cd);
}

void Refr_tick_countdowns()
{
    Countdown16_tick(&refr_cd.case_lights);
    Countdown16_tick(&refr_cd.circuit_algo);
    Countdown16_tick(&refr_cd.refr_algo);
    Countdown16_tick(&refr_cd.cond_algo);
    Countdown16_tick(&refr_cd.copeland);
    Countdown16_tick(&refr_cd.broadcast);
    uint8_t racks[REFR_MAX_RACKS];
    const int nracks = Refr_walk_racks(racks);
    // A suction group named by two positions is still ticked once.
    unsigned ticked_groups = 0;
    for (int i = 0; i < nracks; ++i) {
        Tick_rack(racks[i]);
        uint8_t groups[REFR_MAX_GROUPS];
        const int ngroups = Refr_walk_groups(racks[i], groups);
        for (int k = 0; k < ngroups; ++k) {
            const unsigned bit = 1u << groups[k];
            if (ticked_groups & bit) continue;
            ticked_groups |= bit;
            Tick_group(groups[k]);
        }
    }
    Tick_subcoolers();
    const int leaks = Bounded(Db_getval(glob_leak_number_of_detectors), REFR_MAX_LEAK_DETECTORS);
    for (int d = 0; d < leaks; ++d) Tick_all(refr_cd.leak[d]);
}
