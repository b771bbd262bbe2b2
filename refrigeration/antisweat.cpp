// Anti-sweat heaters of a circuit, driven by the site dew point.
//
// Within the dew-point band from the low to the high setting a heater relay is pulsed: on for
// the band's share of each cycle, then off for the rest; below the band it stays off and above
// it on, each decision lasting one cycle. An analog heater output follows the same band as a
// percentage, with a floor. The dew point and the band limits are compared as the database
// stores them (tenths, taken unsigned).
#include "refrigeration/antisweat.h"

#include <algorithm>
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "kernel/countdown.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/circuit_common.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

namespace {

using namespace circuit_common;


constexpr int STATE_OFF = 0;
constexpr int STATE_ON = 1;
constexpr int STATE_PROPORTIONAL = 2;
constexpr uint16_t FIRST_DECISION_SECONDS = 60;
constexpr uint32_t LONGEST_CYCLE_MINUTES = 1440;

// Seconds of the current phase beyond what the countdown holds.
uint32_t phase_rest[REFR_MAX_GROUPS][REFR_MAX_CIRCUITS];

uint16_t Stored(uint16_t pnum, bool current_circuit)
{
    uint8_t raw[2] = {0, 0};
    if (current_circuit) Db_geta(raw, pnum, DIMLIST, &dims);
    else Db_geta(raw, pnum);
    return uint16_t(raw[0] | raw[1] << 8);
}

struct band {
    uint32_t dew;
    uint32_t low;
    uint32_t high;
    int state;  // 0 below, 1 above, 2 within
};

band Band(uint16_t low_pnum, uint16_t high_pnum)
{
    band b{Stored(glob_calculated_dewpoint, false), Stored(low_pnum, true), Stored(high_pnum, true),
           STATE_PROPORTIONAL};
    if (b.low >= b.high) b.high = b.low + 1;
    if (b.dew <= b.low) b.state = STATE_OFF;
    else if (b.dew >= b.high) b.state = STATE_ON;
    return b;
}

// The heaters work outside the drip-down and defrost states, and within them when told to.
bool Active_in(int status)
{
    return status < CIRCUIT_DRIP_DOWN || status > CIRCUIT_MANUAL_DEFROST;
}

bool Active()
{
    return Active_in(Get(rfct_algo_status)) || Get(rfct_antisw_cntl_during_defr) != 0;
}

void Heater_relay(uint8_t on)
{
    if (comp_points::Configured(rfct_antisweat) && comp_points::Override(rfct_antisweat) == 0)
        comp_points::Put_value(rfct_antisweat, on);
}

void Relay_mode()
{
    uint16_t* timer = &refr_cd.circuit[suction_group - 1][circuit - 1][CIRCUIT_CD_ANTISWEAT];
    uint32_t& rest = phase_rest[suction_group - 1][circuit - 1];
    if (!Active()) {
        // Control starts again at once when the circuit is active again.
        *timer = 0;
        rest = 0;
        comp_points::Ct_put(rfct_antisweat_state, STATE_OFF);
        Heater_relay(0);
        return;
    }
    if (!Timer16_start_expired(timer, FIRST_DECISION_SECONDS)) return;
    if (rest > 0) {
        // A phase longer than the countdown goes on.
        Antisweat_load_phase(suction_group, circuit, rest);
        return;
    }
    Timer16_stop(timer);
    const band b = Band(rfct_low_as_setting, rfct_high_as_setting);
    const uint32_t cycle = uint32_t(std::clamp<int32_t>(Db_getval(rfct_antisweat_cycle, int(suction_group)), 0,
                                                        int32_t(LONGEST_CYCLE_MINUTES))) * 60;
    uint32_t time = cycle;
    int next = STATE_OFF;
    if (Get(rfct_antisweat_state) == STATE_PROPORTIONAL) {
        // The on phase has ended: off for the rest of the cycle.
        const int32_t on = Get(rfct_antisweat_cycle_counter);
        if (on >= 0 && uint32_t(on) < cycle) time = cycle - uint32_t(on);
    } else {
        next = b.state;
        if (next == STATE_PROPORTIONAL) time = (b.dew - b.low) * cycle / (b.high - b.low);
    }
    Antisweat_load_phase(suction_group, circuit, time);
    comp_points::Ct_put(rfct_antisweat_cycle_counter, int32_t(time));
    comp_points::Ct_put(rfct_antisweat_state, next);
    Heater_relay(next != STATE_OFF ? 1 : 0);
}

}  // namespace

void Antisweat_load_phase(int sg, int ct, uint32_t seconds)
{
    if (sg < 1 || sg > REFR_MAX_GROUPS || ct < 1 || ct > REFR_MAX_CIRCUITS) return;
    phase_rest[sg - 1][ct - 1] =
        Countdown16_load_long(&refr_cd.circuit[sg - 1][ct - 1][CIRCUIT_CD_ANTISWEAT], seconds);
}

namespace {

void Analog_mode()
{
    float percent = 0;
    if (Active()) {
        const band b = Band(rfct_low_as_setting_anlg, rfct_high_as_setting_anlg);
        switch (Get(rfct_antisweat_state)) {
        case STATE_ON: percent = 100.0f; break;
        case STATE_PROPORTIONAL: {
            // The band of the step before: a dew point that has since left it counts at the
            // band's edge, never as a wrapped difference.
            const uint32_t dew = std::clamp(b.dew, b.low, b.high);
            percent = float(int32_t(100 * (dew - b.low))) / float(b.high - b.low);
            break;
        }
        default: break;
        }
        const uint32_t floor = uint32_t(Stored(rfct_min_antisweat_percent, true)) * 100;
        if (float(floor / 1000) > percent) percent = float(floor) / 1000.0f;
        comp_points::Ct_put(rfct_antisweat_state, b.state);
    } else {
        comp_points::Ct_put(rfct_antisweat_state, STATE_OFF);
    }
    const uint8_t bp = Db_checkbp(rfct_anlg_antisweat, DIMLIST, &dims);
    if (bp != 0 && Db_getval(anlg_override_status, BPINDEX, int(bp)) == 0)
        Gl_putfval(percent, anlg_current_value, BPINDEX, int(bp));
}

}  // namespace

bool Antisweat_phase_running(int sg, int ct, int heater_kind, int status, int during_defrost)
{
    if (sg < 1 || sg > REFR_MAX_GROUPS || ct < 1 || ct > REFR_MAX_CIRCUITS) return false;
    return heater_kind == 0 && (Active_in(status) || during_defrost != 0) &&
           Timer16_running(&refr_cd.circuit[sg - 1][ct - 1][CIRCUIT_CD_ANTISWEAT]);
}

void Antisweat_control()
{
    if (!circuit_common::Current_valid())
        return;
    if (Get(rfct_antisweat_enable) != 1) return;
    if (Get(rfct_antisweat_digi_anlg) == 0) Relay_mode();
    else Analog_mode();
}
