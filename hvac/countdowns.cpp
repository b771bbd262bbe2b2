// The HVAC countdown block.
#include "hvac/countdowns.h"

#include <cstddef>
#include <type_traits>

#include "kernel/countdown.h"

hvac_countdown_block hvac_cd;

namespace {

static_assert(std::is_standard_layout_v<hvac_countdown_block>);
// The block is a run of 16-bit counters with no padding, walked as one array.
constexpr int HVAC_CD_COUNT = int(sizeof(hvac_countdown_block) / sizeof(uint16_t));
static_assert(sizeof(hvac_countdown_block) == HVAC_CD_COUNT * sizeof(uint16_t));
static_assert(HVAC_MAX_UNITS <= 64, "one bit per unit");

uint16_t* Counters() { return reinterpret_cast<uint16_t*>(&hvac_cd); }

// A family of per-unit counters: where its rows start in the block and how many counters a
// unit's row holds.
struct unit_family {
    int first;
    int per_unit;
};

template <size_t N>
constexpr unit_family Family(size_t offset, const uint16_t (&)[HVAC_MAX_UNITS][N])
{
    return {int(offset / sizeof(uint16_t)), int(N)};
}

constexpr unit_family Family(size_t offset, const uint16_t (&)[HVAC_MAX_UNITS])
{
    return {int(offset / sizeof(uint16_t)), 1};
}

#define HVAC_CD_FAMILY(member) Family(offsetof(hvac_countdown_block, member), hvac_cd.member)
const unit_family FAMILIES[] = {
    HVAC_CD_FAMILY(nsetbk_override), HVAC_CD_FAMILY(fan_proof),      HVAC_CD_FAMILY(fan_hi_proof),
    HVAC_CD_FAMILY(fan_failure),     HVAC_CD_FAMILY(fan_post),       HVAC_CD_FAMILY(inv_proof),
    HVAC_CD_FAMILY(inv_reset),       HVAC_CD_FAMILY(inv_resets_clear), HVAC_CD_FAMILY(cool_start),
    HVAC_CD_FAMILY(cool_stop),       HVAC_CD_FAMILY(dehum_start),    HVAC_CD_FAMILY(dehum_stop),
    HVAC_CD_FAMILY(freeze_release),  HVAC_CD_FAMILY(cond_fan_run),   HVAC_CD_FAMILY(htrm_start),
    HVAC_CD_FAMILY(htrm_stop),       HVAC_CD_FAMILY(htrm_min_run),   HVAC_CD_FAMILY(aux_start),
    HVAC_CD_FAMILY(aux_stop),        HVAC_CD_FAMILY(aux_min_run),    HVAC_CD_FAMILY(cool_seq_min_run),
};
#undef HVAC_CD_FAMILY

// The scalar counters lie before the first family and are ticked every second.
constexpr int SCALARS = int(offsetof(hvac_countdown_block, nsetbk_override) / sizeof(uint16_t));

// Bit u - 1 set: unit u may have a running counter. Set by every start of a unit's counter,
// cleared by the tick once all of the unit's counters are stopped or run out, so the tick
// visits only the units with something to count.
uint64_t units_running;

void Note_start(const uint16_t* counter)
{
    const int i = int(counter - Counters());
    for (const unit_family& f : FAMILIES) {
        const int offset = i - f.first;
        if (offset >= 0 && offset < HVAC_MAX_UNITS * f.per_unit) {
            units_running |= uint64_t(1) << (offset / f.per_unit);
            return;
        }
    }
}

// One second off each counter of a unit's row that is neither stopped nor run out; true when
// one of them still runs afterwards.
bool Tick_row(uint16_t* t, int n)
{
    bool running = false;
    for (int k = 0; k < n; ++k) {
        Timer16_tick(&t[k], 1);
        running |= t[k] != 0 && t[k] != TIMER16_STOPPED;
    }
    return running;
}

}  // namespace

bool Hvac_cd_running(const uint16_t* counter) { return *counter != TIMER16_STOPPED; }

void Hvac_cd_set(uint16_t* counter, uint16_t value)
{
    Timer16_set(counter, value);
    Note_start(counter);
}

void Hvac_cd_stop(uint16_t* counter) { Timer16_stop(counter); }

bool Hvac_cd_expired(uint16_t* counter, uint16_t value)
{
    if (*counter == TIMER16_STOPPED) Note_start(counter);
    return Timer16_start_expired(counter, value);
}

void Hvac_stop_countdowns()
{
    uint16_t* c = Counters();
    for (int i = 0; i < HVAC_CD_COUNT; ++i) Timer16_stop(&c[i]);
    units_running = 0;
}

void Hvac_tick_countdowns()
{
    uint16_t* c = Counters();
    for (int i = 0; i < SCALARS; ++i) Timer16_tick(&c[i], 1);
    for (uint64_t left = units_running; left != 0; left &= left - 1) {
        const int u = __builtin_ctzll(left);
        bool running = false;
        for (const unit_family& f : FAMILIES) running |= Tick_row(&c[f.first + u * f.per_unit], f.per_unit);
        if (!running) units_running &= ~(uint64_t(1) << u);
    }
}
