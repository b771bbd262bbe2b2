// A fixture for scenarios of the heat, gas and sequenced stages: one local unit with a zone
// sensor, a supply fan proved by its proof input, the task started and the cycle run once a
// second with a control pass every second.
#pragma once

#include <gtest/gtest.h>

#include "hvac/tests/hvac_fixture.h"

namespace hvac_test {

class Stage_fixture : public Hvac_fixture {
protected:
    // Unit 1 of the type with one zone sensor at t and a proved single-speed fan.
    void Unit(int type, float t)
    {
        Units(1, type);
        hvac_unit = 1;
        hvac_dims.index[DIM_AH] = 1;
        ASSERT_EQ(Db_putval(1, hvac_num_zone_sensors, 1), AOK);
        zone_ = Sensor(t, false, hvac_zone_temp, 1, 1);
        ASSERT_EQ(Db_putval(0, hvfn_fan_type, 1), AOK);
        fan_proof_ = Wire(POINT_OI, true, hvfn_inp, 1);
        Fan(true);
    }

    void Zone(float t) { ASSERT_EQ(Db_putfval(t, anlg_current_value, BPINDEX, zone_), AOK); }
    void Fan(bool running) { ASSERT_EQ(Db_putval(running ? 1 : 0, digi_current_value, BPINDEX, fan_proof_), AOK); }

    // All-day heating setback with the offset.
    void Setback(float offset)
    {
        ASSERT_EQ(Db_putval(1, hvht_nsetbk_num_of_scheds, 1), AOK);
        ASSERT_EQ(Db_putval(10, hvht_nsetbk_sched_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(0, hvht_nsetbk_on_time, 1, 1), AOK);
        ASSERT_EQ(Db_putval(0, hvht_nsetbk_off_time, 1, 1), AOK);
        ASSERT_EQ(Db_putval(127, hvht_nsetbk_days, 1, 1), AOK);
        ASSERT_EQ(Db_putfval(offset, hvht_nsetbk_offset, 1), AOK);
    }

    // An on/off input of a reference, set on or off.
    template <class... I>
    int Input(bool on, uint16_t reference, I... idx)
    {
        const int bp = Wire(POINT_OI, true, reference, idx...);
        EXPECT_EQ(Db_putval(on ? 1 : 0, digi_current_value, BPINDEX, bp), AOK);
        return bp;
    }

    // An analog output in a slot of its own with the next free board address, named by the
    // reference element.
    template <class... I>
    int Output(uint16_t reference, I... idx)
    {
        const int slot = next_output_slot_++;
        EXPECT_EQ(Db_putval(0, dbsy_anlg_vo_bdpt_num, BPINDEX, slot), AOK);
        EXPECT_EQ(Db_putval(300 + next_sensor++, dbsy_anlg_vo_bdpt_num, BPINDEX, slot), AOK);
        EXPECT_EQ(Db_putval(slot, reference, idx...), AOK);
        return slot;
    }

    static int Unit_status() { return Db_getval(hvac_status, 1); }
    static int Relay(int bp) { return Db_getval(digi_current_value, BPINDEX, bp); }
    static float Analog(int bp) { return Db_getfval(anlg_current_value, BPINDEX, bp); }

    // Runs the cycle for n seconds.
    void Seconds(int n)
    {
        for (int k = 0; k < n; ++k) Hvac_cycle();
    }

    int next_output_slot_ = 230;
    int zone_ = 0;
    int fan_proof_ = 0;
};

}  // namespace hvac_test
