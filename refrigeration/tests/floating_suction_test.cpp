// Floating suction pressure in virtual time: the offset rfsg_algo_psi_adj moves by 1 psi per
// modulation interval while the average case temperature lies outside the dead band, within
// the variance; a defrost suspends it; a failed input ends it; load-based floating runs a PI.
//
// Unless a case says otherwise: suction target 40 psig, case target 20 F, dead band 2 F,
// variance 4 psi, modulation every 60 s, float input a sensor (type 3), a pass every 5 s. The
// set-up loads the modulation countdown with 60 s, so the offset moves at passes 12, 24, ...;
// the first sample fills all five places, later samples come every 60 s (passes 13, 25, ...).
#include <string>
#include <vector>

#include "refrigeration/tests/suction_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace floating_suction_test_file {

namespace {

using suction_test::CASE_SENSOR_ADDRESS;
using suction_test::CASE_SENSOR_SLOT;
using suction_test::GROUP;

constexpr int PASSES_PER_MINUTE = 12;

class FloatingSuction : public suction_test::Suction_fixture {
protected:
    void SetUp() override
    {
        Suction_fixture::SetUp();
        Equal_compressors(2);
        Set(rfcp_react_time, 5);
        Set(rfcp_unld_react_time, 5);
        Set_float(rfsg_temp_target, 20.0f);
        Set_float(rfsg_temp_range, 2.0f);
        Set_float(rfsg_max_psi_variance, 4.0f);
        Add_analog_point(0, CASE_SENSOR_SLOT, CASE_SENSOR_ADDRESS);
        Set(rfsg_float_on_type, 3);
        Set(rfsg_float_on_bdpt, CASE_SENSOR_ADDRESS);
    }

    static void Set_case_temp(float t)
    {
        ASSERT_EQ(Db_putfval(t, anlg_current_value, BPINDEX, CASE_SENSOR_SLOT), AOK);
    }
    static float Offset() { return Get_float(rfsg_algo_psi_adj); }
};

TEST_F(FloatingSuction, OffsetMovesByOnePerIntervalWithinTheVariance)
{
    struct float_case {
        const char* name;
        int negative_allowed;
        float variance;
        float start;
        float case_temp;
        std::vector<float> offset_per_minute;
    };
    const std::vector<float_case> cases = {
        {"warm cases lower it to 0", 0, 4.0f, 3.0f, 23.0f, {2, 1, 0, 0, 0}},
        {"warm cases lower it to -4 with negative floating", 1, 4.0f, 3.0f, 23.0f,
         {2, 1, 0, -1, -2, -3, -4, -4}},
        {"cold cases raise it to 4", 0, 4.0f, 0.0f, 17.0f, {1, 2, 3, 4, 4, 4}},
        {"inside the dead band it holds", 0, 4.0f, 2.0f, 21.5f, {2, 2, 2}},
        {"a variance lowered below the offset limits it with its sign", 0, 2.0f, 3.0f, 20.0f, {2, 2, 2}},
        {"and a negative one likewise", 1, 2.0f, -3.0f, 20.0f, {-2, -2, -2}},
    };
    for (const float_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Set(rfsg_allow_negative_float, c.negative_allowed);
        Set_float(rfsg_max_psi_variance, c.variance);
        Set_float(rfsg_algo_psi_adj, c.start);
        Set_case_temp(c.case_temp);
        for (size_t minute = 0; minute < c.offset_per_minute.size(); ++minute) {
            Passes(PASSES_PER_MINUTE);
            const float expected = c.offset_per_minute[minute];
            ASSERT_FLOAT_EQ(Offset(), expected) << "minute " << minute + 1;
            // The regulation works to the floated reference.
            ASSERT_FLOAT_EQ(Get_float(rfsg_algo_reference), 40.0f + expected) << "minute " << minute + 1;
        }
    }
}

// The error is taken on the average of the last five one-minute samples: the cases jump from
// 20 to 30 after the first pass, and the average climbs 2 F a minute as the samples come in.
// From minute 3 it lies beyond the dead band (24 - 20 > 2) and the offset falls.
TEST_F(FloatingSuction, AverageOfFiveMinuteSamples)
{
    Set(rfsg_allow_negative_float, 1);
    Set_case_temp(20.0f);
    Pass();
    Set_case_temp(30.0f);
    Passes(PASSES_PER_MINUTE - 1);
    const float averages[] = {20, 22, 24, 26, 28, 30, 30};
    const float offsets[] = {0, 0, -1, -2, -3, -4, -4};
    for (size_t minute = 0; minute < std::size(averages); ++minute) {
        if (minute > 0) Passes(PASSES_PER_MINUTE);
        EXPECT_FLOAT_EQ(Get_float(rfsg_target_case_temp_sp), averages[minute]) << "minute " << minute + 1;
        EXPECT_FLOAT_EQ(Offset(), offsets[minute]) << "minute " << minute + 1;
    }
}

// No usable float input: the offsets are cleared and the reference is the target again.
TEST_F(FloatingSuction, NoInputClearsTheOffsets)
{
    struct input_case {
        const char* name;
        int type;
        int point;
        int value_error;
    };
    const input_case cases[] = {
        {"floating off", 0, CASE_SENSOR_ADDRESS, 0},
        {"no point", 3, 0, 0},
        {"an address with no point", 3, 399, 0},
        {"the sensor reports an error", 3, CASE_SENSOR_ADDRESS, 1},
        {"this controller's sensor without a circuit in its tag", 1, CASE_SENSOR_ADDRESS, 0},
    };
    for (const input_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Set_case_temp(23.0f);
        Set_float(rfsg_algo_psi_adj, 3.0f);
        Set_float(rfsg_algo_kelvin_adj, 1.0f);
        Set(rfsg_float_on_type, c.type);
        Set(rfsg_float_on_bdpt, c.point);
        ASSERT_EQ(Db_putval(c.value_error, anlg_value_error, BPINDEX, CASE_SENSOR_SLOT), AOK);
        Pass();
        EXPECT_FLOAT_EQ(Offset(), 0.0f);
        EXPECT_FLOAT_EQ(Get_float(rfsg_algo_kelvin_adj), 0.0f);
        EXPECT_FLOAT_EQ(Get_float(rfsg_algo_reference), 40.0f);
    }
}

// A defrost of the floated circuit (its defrost relay on, or the case controller reporting
// defrost or drip) keeps the offset for the defrost and the 20 minutes after it; then the
// overdue modulation moves it at once.
TEST_F(FloatingSuction, DefrostSuspendsTheFloating)
{
    struct defrost_case {
        const char* name;
        int type;
        int defrost_state;  // relay on, or regulator status
    };
    const defrost_case cases[] = {
        {"defrost relay of circuit 5", 1, 1},
        {"case controller in defrost", 2, 4},
        {"case controller in drip", 2, 5},
    };
    for (const defrost_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Set(rfsg_float_on_type, c.type);
        Set(rfsg_post_defrost_delay, 20);
        int slot = CASE_SENSOR_SLOT;
        auto defrost = [&](bool on) {
            if (c.type == 1)
                ASSERT_EQ(Db_putval(on ? 1 : 0, digi_current_value, BPINDEX, 3), AOK);
            else
                ASSERT_EQ(Db_putval(on ? c.defrost_state : 0, octl_regulator_status, BPINDEX, slot), AOK);
        };
        if (c.type == 1) {
            ASSERT_EQ(Db_puts("RK01SG01CT05", dbsy_anlg_si_bdpt_tag, BPINDEX, slot), AOK);
            Add_relay(3, 503, 0, rfct_defr, GROUP, 5);
            Set_case_temp(25.0f);
        } else {
            slot = 4;
            ASSERT_EQ(Db_putval(0, dbsy_octl_52_bdpt_num, BPINDEX, slot), AOK);
            ASSERT_EQ(Db_putval(9, dbsy_octl_52_bdpt_num, BPINDEX, slot), AOK);
            ASSERT_EQ(Db_puts("RK01SG01CT05", dbsy_octl_52_bdpt_tag, BPINDEX, slot), AOK);
            ASSERT_EQ(Db_putfval(25.0f, octl_case_temp, BPINDEX, slot), AOK);
            Set(rfsg_float_on_bdpt, 9);
        }
        Set_float(rfsg_algo_psi_adj, 2.0f);
        defrost(true);
        Passes(10 * PASSES_PER_MINUTE);
        EXPECT_FLOAT_EQ(Offset(), 2.0f);
        EXPECT_EQ(circuit, 5);
        defrost(false);
        Passes(20 * PASSES_PER_MINUTE - 1);
        EXPECT_FLOAT_EQ(Offset(), 2.0f);
        Pass();
        EXPECT_FLOAT_EQ(Offset(), 1.0f);
    }
}

// A group on an inverter does not lower the offset while its pressure is already at least 1
// below the reference, nor raise it while the pressure is above the reference. Offset 2, so
// the reference is 42.
TEST_F(FloatingSuction, InverterGroupFloatsOnlyTowardsItsPressure)
{
    struct inverter_case {
        const char* name;
        float case_temp;
        float psi;
        float offset_after;
    };
    const inverter_case cases[] = {
        {"warm, pressure 1.5 below: held", 23.0f, 40.5f, 2.0f},
        {"warm, pressure exactly 1 below: held", 23.0f, 41.0f, 2.0f},
        {"warm, pressure 0.5 below: lowered", 23.0f, 41.5f, 1.0f},
        {"cold, pressure above: held", 17.0f, 42.5f, 2.0f},
        {"cold, pressure at the reference: raised", 17.0f, 42.0f, 3.0f},
    };
    for (const inverter_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Set_float(rfsg_algo_psi_adj, 2.0f);
        Set_case_temp(c.case_temp);
        Set_pressure(c.psi);
        Passes(PASSES_PER_MINUTE, 1);
        EXPECT_FLOAT_EQ(Offset(), c.offset_after);
    }
}

// Load-based floating: the PI on the load error with gain 2 and integral time 900 s, limits 0
// and 4 (-4 with negative floating). With no valid case the error is the target offset 1.0:
// P = 2, and each minute adds 2 x 60 / 900 = 0.133 to the integral, so the offset is 2.0,
// 2.1 (2.133), ... 3.9 (3.867) at minute 15 and 4.0 from minute 16. A case at 30 F with a
// target of 28 F has the setpoint 28 + 1 and the error 29 - 30 = -1: P = -2, so 0 at the lower
// limit, or -2 with negative floating.
TEST_F(FloatingSuction, LoadBasedPi)
{
    struct load_case {
        const char* name;
        int valid_case;
        int negative_allowed;
        std::vector<std::pair<int, float>> offset_at_minute;
    };
    const std::vector<load_case> cases = {
        {"no valid case", 0, 0, {{1, 2.0f}, {2, 2.1f}, {15, 3.9f}, {16, 4.0f}, {20, 4.0f}}},
        {"a warm case", 1, 0, {{1, 0.0f}, {3, 0.0f}}},
        {"a warm case with negative floating", 1, 1, {{1, -2.0f}}},
    };
    for (const load_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Set(rfsg_float_on_type, 4);
        Set(rfsg_allow_negative_float, c.negative_allowed);
        ASSERT_EQ(Db_putfval(2.0f, rfct_mlc_kp), AOK);
        ASSERT_EQ(Db_putval(900, rfct_mlc_tn), AOK);
        if (c.valid_case) {
            Set(rfct_mlc_circuit, 1);
            Set(rfct_mlc_case, 1);
            ASSERT_EQ(Db_putval(1, rfct_mlc_status, GROUP, 1, 1), AOK);
            ASSERT_EQ(Db_putfval(30.0f, rfct_mlc_current, GROUP, 1, 1), AOK);
            ASSERT_EQ(Db_putfval(28.0f, rfct_mlc_target, GROUP, 1, 1), AOK);
        }
        int minute = 0;
        for (const auto& [at, offset] : c.offset_at_minute) {
            Passes((at - minute) * PASSES_PER_MINUTE);
            minute = at;
            EXPECT_FLOAT_EQ(Offset(), offset) << "minute " << at;
            EXPECT_FLOAT_EQ(Get_float(rfsg_algo_kelvin_adj), offset) << "minute " << at;
        }
    }
}

// An integral time of 0 cannot be divided by: the offset stays where it was.
TEST_F(FloatingSuction, LoadBasedWithoutIntegralTimeHolds)
{
    Set(rfsg_float_on_type, 4);
    ASSERT_EQ(Db_putfval(2.0f, rfct_mlc_kp), AOK);
    ASSERT_EQ(Db_putval(0, rfct_mlc_tn), AOK);
    Set_float(rfsg_algo_psi_adj, 1.5f);
    Passes(5 * PASSES_PER_MINUTE);
    EXPECT_FLOAT_EQ(Offset(), 1.5f);
    EXPECT_EQ(Log_count("ERROR"), 1);
}

}  // namespace

}  // namespace floating_suction_test_file
