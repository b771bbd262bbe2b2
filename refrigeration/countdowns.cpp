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

template <size_t N>
void Tick_all(uint16_t (&cds)[N])
{
    for (uint16_t& t : cds) Countdown16_tick(&t);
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
    const int comps = Refr_compressor_count(sg);
    for (int c = 0; c < comps; ++c) Tick_all(refr_cd.compressor[g][c]);
    const int circuits = Refr_circuit_count(sg);
    for (int c = 0; c < circuits; ++c) {
        Tick_all(refr_cd.circuit[g][c]);
        for (int32_t& t : refr_cd.case32[g][c]) Countdown32_tick(&t);
    }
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
