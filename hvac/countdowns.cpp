// The HVAC countdown block.
#include "hvac/countdowns.h"

#include <type_traits>

#include "kernel/countdown.h"

hvac_countdown_block hvac_cd;

namespace {

static_assert(std::is_standard_layout_v<hvac_countdown_block>);
// The block is a run of 16-bit counters with no padding, walked as one array.
constexpr int HVAC_CD_COUNT = int(sizeof(hvac_countdown_block) / sizeof(uint16_t));
static_assert(sizeof(hvac_countdown_block) == HVAC_CD_COUNT * sizeof(uint16_t));

uint16_t* Counters() { return reinterpret_cast<uint16_t*>(&hvac_cd); }

}  // namespace

bool Hvac_cd_running(const uint16_t* counter) { return *counter != TIMER16_STOPPED; }
void Hvac_cd_set(uint16_t* counter, uint16_t value) { Timer16_set(counter, value); }
void Hvac_cd_stop(uint16_t* counter) { Timer16_stop(counter); }
bool Hvac_cd_expired(uint16_t* counter, uint16_t value) { return Timer16_start_expired(counter, value); }

void Hvac_stop_countdowns()
{
    uint16_t* c = Counters();
    for (int i = 0; i < HVAC_CD_COUNT; ++i) Timer16_stop(&c[i]);
}

void Hvac_tick_countdowns()
{
    // Called every second over the whole block, most of it stopped; Timer16_tick is inline
    // and branch-free, so the pass compiles to vector steps.
    uint16_t* c = Counters();
    for (int i = 0; i < HVAC_CD_COUNT; ++i) Timer16_tick(&c[i], 1);
}
