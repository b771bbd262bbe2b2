// A fixture for the HVAC tests: a fresh database with the board-point tables (the control
// points fixture), the HVAC task installed in state 0, the clock parameters set by the test
// (Tuesday 12:00, no holiday), and helpers that configure units and sensors.
#pragma once

#include <gtest/gtest.h>

#include "hvac/hvac_task.h"
#include "kernel/message.h"
#include "kernel/timer.h"
#include "refrigeration/tests/control_points.h"

namespace hvac_test {

using refr_test::POINT_RO;
using refr_test::POINT_SI;
// An input point that is on or off.
inline constexpr int POINT_OI = 0;

inline constexpr int TUESDAY = 2;
// Weekday bit of syst_current_bit_day: bit (weekday mod 7), Sunday bit 0.
inline constexpr int Weekday_bit(int dow) { return 1 << (dow % 7); }

class Hvac_fixture : public refr_test::Control_points {
protected:
    void SetUp() override
    {
        Control_points::SetUp();
        test_hooks::Hold_hvac_hooks();
        // The task creates its timer at its set-up: earlier tests' tasks leave theirs behind.
        Init_timer_slots();
        Hvac_install();
        hvac_dims = dimension_list{};
        Set_clock(TUESDAY, 1200);
    }

    // The clock task's parameters for a weekday and time of day (hours x 100 + minutes);
    // holidays, when given, replace the weekday bit as the clock does.
    void Set_clock(int dow, int hhmm, int holidays = 0)
    {
        dow_ = dow;
        holidays_ = holidays;
        ASSERT_EQ(Db_putval(dow, syst_current_dow), AOK);
        ASSERT_EQ(Db_putval(hhmm, syst_current_time), AOK);
        ASSERT_EQ(Db_putval(hhmm / 100 * 60 + hhmm % 100, syst_current_day_min), AOK);
        const int bits = holidays != 0 ? holidays << 8 : Weekday_bit(dow);
        ASSERT_EQ(Db_putval(bits, syst_current_bit_day), AOK);
    }

    // Configures units 1..n of one type, existing, with a control pass every second.
    void Units(int n, int type)
    {
        ASSERT_EQ(Db_putval(n, hvac_num_of_ahu), AOK);
        ASSERT_EQ(Db_putval(1, syst_hvac_algo_interval), AOK);
        for (int u = 1; u <= n; ++u) {
            ASSERT_EQ(Db_putval(1, hvac_ahu_exists, u), AOK);
            ASSERT_EQ(Db_putval(type, hvac_cntl_mthd, u), AOK);
        }
    }

    // One local unit (type 1), made the current unit of the steps.
    void One_current_unit()
    {
        Units(1, 1);
        hvac_unit = 1;
        hvac_dims.index[DIM_AH] = 1;
    }

    // Sends the task one start message.
    void Start_message()
    {
        task_msg* msg = New_message(0, MSG_KIND_START);
        ASSERT_NE(msg, nullptr);
        Hvac_task(msg);
    }

    // Starts the task: state 0 to 2 (outputs off, then set-up).
    void Start()
    {
        Start_message();
        Start_message();
        ASSERT_EQ(HVAC_init_message_count, 2);
    }

    // Runs the cycle once a second for the minutes given, the clock moving with it.
    void Run_minutes(int minutes)
    {
        int day_min = Db_getval(syst_current_day_min);
        for (int m = 0; m < minutes; ++m) {
            for (int s = 0; s < 60; ++s) Hvac_cycle();
            day_min = (day_min + 1) % 1440;
            Set_clock(dow_, day_min / 60 * 100 + day_min % 60, holidays_);
        }
    }

    // A sensor of a reference (one or more indexes) with its value, or with a value error.
    template <class... I>
    int Sensor(float value, bool error, uint16_t reference, I... idx)
    {
        const int bp = Wire(POINT_SI, true, reference, idx...);
        EXPECT_EQ(Db_putfval(value, anlg_current_value, BPINDEX, bp), AOK);
        EXPECT_EQ(Db_putval(error ? 1 : 0, anlg_value_error, BPINDEX, bp), AOK);
        return bp;
    }

    int dow_ = TUESDAY;
    int holidays_ = 0;
};

}  // namespace hvac_test
