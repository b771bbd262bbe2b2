// Rack 1 with an air-cooled condenser of four individually switched fans on a discharge
// pressure sensor, run second by second as the refrigeration task runs it: the countdowns tick,
// the clock moves and the condenser step runs (condenser interval 1 s).
#pragma once

#include <cmath>
#include <string>

#include "control/regulators.h"
#include "kernel/tests/kernel_fixture.h"
#include "refrigeration/cond_targets.h"
#include "refrigeration/condenser.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/tests/compressor_fixture.h"

namespace cond_test {

inline constexpr int ALARM_FAN_FAIL = 42;

class Condenser_fixture : public comp_test::Rack_fixture {
protected:
    void SetUp() override
    {
        Rack_fixture::SetUp();
        for (uint8_t& l : lead_cond_fan) l = 1;
        for (int32_t& c : midnight_rotation_count) c = 0;
        for (int32_t& c : all_off_rotation_count) c = 0;
        for (regulator& r : rack_regulator) Init_regulator(&r);
        Cond_targets_log_reset();
        Set(rfcd_cond_style, 1, 1);
        Set(rfcd_air_paired_fans, 0, 1);
        Set(rfcd_fan_style, 1, 1);
        Fans(4);
        Wire(rfcd_dsch_psi, 1);
        // Points of the positions: 150/135, 160/145, 170/155, 180/165 psi.
        for (int k = 1; k <= 4; ++k) {
            Setf(rfcd_fan_ci_sp, 140.0f + 10.0f * k, 1, k);
            Setf(rfcd_fan_co_sp, 125.0f + 10.0f * k, 1, k);
        }
    }

    void Fans(int n)
    {
        Set(rfcd_num_of_fans, n, 1);
        for (int f = 1; f <= n; ++f) Wire(rfcd_fan_outp, 1, f);
    }

    // The fan relays 1..count as a string of 0 and 1.
    static std::string Relays(int count = 4)
    {
        std::string s;
        for (int f = 1; f <= count; ++f) s += Point(rfcd_fan_outp, 1, f) != 0 ? '1' : '0';
        return s;
    }

    static int32_t Status() { return Db_getval(rfcd_algo_status, 1); }
    static int32_t Fan_status(int f) { return Db_getval(rfcd_fan_status, 1, f); }

    static void Pressure(float psi) { Set_sensor(rfcd_dsch_psi, psi, 1); }

    // Seconds of the task with the condenser step every second.
    static void Run(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            Refr_tick_countdowns();
            platform::Advance(1000);
            Update_system_clock(1);
            Step();
        }
    }

    static void Step()
    {
        Refr_select_rack(1);
        CondenserFanControl();
    }
};

}  // namespace cond_test
