// Refrigerant leak detectors. Each detector's alarm relay and shunt relays switch on when the
// reading (x 10) stays above the cut-in for the on-delay and off when it stays below the
// cut-out for the off-delay; between the thresholds nothing changes. A countdown that has run
// out stays at 0 until the opposite condition stops it, so a relay is re-written every pass
// while its condition holds, and a reading that returns above the cut-in before falling below
// the cut-out switches the relay at once.
#include "refrigeration/leak_detectors.h"

#include <algorithm>

#include "Database/db_access.h"
#include "kernel/countdown.h"
#include "refrigeration/countdowns.h"

namespace {

constexpr int MAX_SHUNT_RELAYS = 2;

// What a pair of thresholds and delays asks of a detector's relays this pass.
enum class relay_action { none, on, off };

relay_action Threshold_step(float v, int32_t cutin, int32_t cutout, int32_t predelay,
                            int32_t pstdelay, uint16_t* on_delay, uint16_t* off_delay)
{
    if (v > float(cutin)) {
        Timer16_stop(off_delay);
        return Timer16_start_expired(on_delay, uint16_t(predelay)) ? relay_action::on
                                                                   : relay_action::none;
    }
    if (v < float(cutout)) {
        Timer16_stop(on_delay);
        return Timer16_start_expired(off_delay, uint16_t(pstdelay)) ? relay_action::off
                                                                    : relay_action::none;
    }
    return relay_action::none;
}

}  // namespace

void Leak_detector_step()
{
    const int detectors =
        std::clamp<int>(Db_getval(glob_leak_number_of_detectors), 0, REFR_MAX_LEAK_DETECTORS);
    for (int d = 1; d <= detectors; ++d) {
        float reading = 0;
        if (!Db_cgetf(&reading, anlg_current_value, glob_leak_detect, d)) continue;
        const float v = reading * 10;
        uint16_t* cd = refr_cd.leak[d - 1];

        if (Db_getval(glob_leak_alarm_relay_enable, d)) {
            const relay_action a = Threshold_step(
                v, Db_getval(glob_leak_alarm_cutin, d), Db_getval(glob_leak_alarm_cutout, d),
                Db_getval(glob_leak_alarm_predelay, d), Db_getval(glob_leak_alarm_pstdelay, d),
                &cd[LEAK_CD_ALARM_ON], &cd[LEAK_CD_ALARM_OFF]);
            if (a != relay_action::none)
                Gl_putval(a == relay_action::on ? 1 : 0, digi_current_value, glob_leak_alarm_relay, d);
        }

        const int shunts = std::clamp<int>(Db_getval(glob_leak_num_of_shunt_relay, d), 0, MAX_SHUNT_RELAYS);
        if (shunts == 0) continue;
        // The shunt relays share the detector's shunt countdowns and switch together.
        const relay_action a = Threshold_step(
            v, Db_getval(glob_leak_shunt_cutin, d), Db_getval(glob_leak_shunt_cutout, d),
            Db_getval(glob_leak_shunt_predelay, d), Db_getval(glob_leak_shunt_pstdelay, d),
            &cd[LEAK_CD_SHUNT_ON], &cd[LEAK_CD_SHUNT_OFF]);
        if (a == relay_action::none) continue;
        for (int s = 1; s <= shunts; ++s)
            Gl_putval(a == relay_action::on ? 1 : 0, digi_current_value, glob_leak_shunt_relay, d, s);
    }
}
