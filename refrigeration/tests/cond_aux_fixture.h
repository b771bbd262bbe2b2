// Rack 1 of the condenser tests run as the refrigeration task runs it, whatever its condenser
// style: each second the countdowns tick, the clock moves, the rack's condenser step runs and
// then its heat reclaim and surge valve.
#pragma once

#include "Database/board_points.h"
#include "refrigeration/cond_inverter.h"
#include "refrigeration/evap_condenser.h"
#include "refrigeration/heat_reclaim.h"
#include "refrigeration/split_condenser.h"
#include "refrigeration/tests/condenser_fixture.h"
#include "refrigeration/water_cooled_condenser.h"

namespace cond_test {

class Cond_aux_fixture : public Condenser_fixture {
protected:
    void SetUp() override
    {
        Condenser_fixture::SetUp();
        for (uint8_t* t : {split_override_flag, louver_on, pump_on, fan_on1, fan_on2, lead_pump,
                           rotated_pumps, pump_switched_on_no_proof, freeze_protection,
                           no_water_flow_alarm, cond_inv_state})
            std::memset(t, 0, 5);
        std::memset(state_2valve_3split, 0, sizeof state_2valve_3split);
        std::memset(time_to_retry, 0, sizeof time_to_retry);
        split_outside_temp = 0.0f;
        std::memset(wcc_state, 0, sizeof wcc_state);
        // The plain air-cooled rack runs without split unless a test asks for it.
        Set(rfcd_air_split_valve_enabl, 0, 1);
        Set(syst_current_day_sec, 43200);
    }

    // One pass of the rack's steps now.
    static void Pass()
    {
        Refr_select_rack(1);
        Condenser_rack_step();
        Refr_select_rack(1);
        Heat_reclaim_control();
        Surge_valve_control();
    }

    // Seconds of the task; the time of day stays where the test put it.
    static void Go(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            Refr_tick_countdowns();
            Pass();
        }
    }

    template <class... I>
    static int32_t Status_of(uint16_t pnum, I... idx)
    {
        return Db_getval(pnum, idx...);
    }

    static void Outside(float f) { Set_sensor(glob_outside_air_temp, f); }

    // The analog value of a point through its reference.
    template <class... I>
    static float Analog(uint16_t ref, I... idx)
    {
        return Db_getfval(anlg_current_value, ref, idx...);
    }
};

}  // namespace cond_test
