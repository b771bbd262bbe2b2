// Split condenser: the four split methods, the heat-reclaim split, the high-pressure lift and
// its forced writes, the fans dropped while split, the bleed valve on split, and the subcooling
// spray with its bleed valve and the low-subcooling alarm.
#include <gtest/gtest.h>

#include "kernel/refrigerant.h"
#include "refrigeration/tests/cond_aux_fixture.h"

namespace cond_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace split_condenser_test_file {

namespace {

using comp_test::Last_report;
using comp_test::Report_count;

constexpr int ALARM_LOW_SUBCOOLING = 138;

class Split : public Cond_aux_fixture {
protected:
    void SetUp() override
    {
        Cond_aux_fixture::SetUp();
        Set(rfcd_air_split_valve_enabl, 1, 1);
        Set(rfcd_air_split_drop_fans, 0, 1);
        Wire(glob_outside_air_temp);
        Pressure(100.0f);  // below every fan point: the fans stay off
    }

    void One_valve()
    {
        Set(rfcd_split_method, SPLIT_1VALVE_1SPLIT, 1);
        Wire(rfcd_split_vlv, 1);
        Wire(rfcd_split_fan, 1);
    }

    void Valves(int32_t method, int count)
    {
        Set(rfcd_split_method, method, 1);
        for (int k = 1; k <= count; ++k) {
            Wire(rfcd_split_vlv_multi, 1, k);
            Wire(rfcd_split_fan_multi, 1, k);
        }
    }

    // Valve and fan of the one-valve method as "valve fan".
    static std::string One() { return Bits({Point(rfcd_split_vlv, 1), Point(rfcd_split_fan, 1)}); }
    // Valve 1, fan 1, valve 2, fan 2 (, valve 3, fan 3).
    static std::string Multi(int count)
    {
        std::string s;
        for (int k = 1; k <= count; ++k) {
            s += Point(rfcd_split_vlv_multi, 1, k) != 0 ? '1' : '0';
            s += Point(rfcd_split_fan_multi, 1, k) != 0 ? '1' : '0';
        }
        return s;
    }
    static std::string Bits(std::initializer_list<int32_t> v)
    {
        std::string s;
        for (int32_t b : v) s += b != 0 ? '1' : '0';
        return s;
    }
};

// One valve on the ambient with point 50 and differential 10: at or below 50 it splits, above
// 60 it lifts, in between it keeps; readings outside -30..130 are ignored.
TEST_F(Split, OneValveOnAmbient)
{
    One_valve();
    struct step {
        float outside;
        const char* out;
    };
    const step steps[] = {
        {55.0f, "00"},  {50.0f, "11"}, {54.0f, "11"},  {60.0f, "11"}, {60.1f, "00"},
        {54.0f, "00"},  {45.0f, "11"}, {200.0f, "11"}, {-40.0f, "11"}, {70.0f, "00"},
    };
    for (const step& s : steps) {
        Outside(s.outside);
        Pass();
        EXPECT_EQ(One(), s.out) << s.outside;
    }
    EXPECT_FLOAT_EQ(split_outside_temp, 70.0f);
    EXPECT_FALSE(Split_active());
}

// The one-valve method on the discharge pressure (point 50, differential 10), heat reclaim
// forcing the split, and a valve held by the user: the split leaves it alone.
TEST_F(Split, OneValveOnDischargeWithHeatReclaimAndOverride)
{
    One_valve();
    Set(rfcd_split_sensor, 1, 1);
    Set(rfcd_air_split_psi_ovrd_enabl, 0, 1);
    const std::pair<float, const char*> steps[] = {{61.0f, "00"}, {50.0f, "11"}, {60.0f, "11"}, {60.5f, "00"}};
    for (const auto& [psi, out] : steps) {
        Pressure(psi);
        Pass();
        EXPECT_EQ(One(), out) << psi;
    }
    Wire(rfhr_outp, 1, 1);
    Set_point(rfhr_outp, 1, 1, 1);
    Pass();
    EXPECT_EQ(One(), "11");
    EXPECT_TRUE(Split_active());

    Set_point(rfhr_outp, 0, 1, 1);
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_split_vlv, 1), AOK);
    Pass();
    EXPECT_EQ(One(), "10");  // the held valve keeps its state, the fan follows
}

// A high pressure lifts the split at once, keeps it lifted down to the release point and gives
// it back at that point; heat reclaim does not force the split against the lift.
TEST_F(Split, HighPressureLift)
{
    One_valve();
    Outside(40.0f);
    Pass();
    ASSERT_EQ(One(), "11");
    Wire(rfhr_outp, 1, 1);
    Set_point(rfhr_outp, 1, 1, 1);
    const std::pair<float, const char*> steps[] = {
        {276.0f, "00"}, {250.0f, "00"}, {201.0f, "00"}, {200.0f, "11"}, {275.0f, "11"}};
    for (const auto& [psi, out] : steps) {
        Pressure(psi);
        Pass();
        EXPECT_EQ(One(), out) << psi;
    }
    Set(rfcd_air_split_psi_ovrd_enabl, 0, 1);
    Pressure(400.0f);
    Pass();
    EXPECT_EQ(One(), "11");
}

// Two valves, two splits: each valve on its own point (50, 40) with half the differential each
// way; a valve held by the user is left alone, but the high-pressure lift forces every valve
// and fan off, held or not.
TEST_F(Split, TwoValvesTwoSplitsAndForcedLift)
{
    Valves(SPLIT_2VALVE_2SPLIT, 2);
    Setf(rfcd_multi_split_temp, 50.0f, 1, 1);
    Setf(rfcd_multi_split_temp, 40.0f, 1, 2);
    const std::pair<float, const char*> steps[] = {
        {46.0f, "0000"}, {45.0f, "1100"}, {38.0f, "1100"}, {35.0f, "1111"}, {45.0f, "1111"}, {45.1f, "1100"},
        {55.1f, "0000"}};
    for (const auto& [outside, out] : steps) {
        Outside(outside);
        Pass();
        EXPECT_EQ(Multi(2), out) << outside;
    }
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_split_vlv_multi, 1, 1), AOK);
    Outside(30.0f);
    Pass();
    EXPECT_EQ(Multi(2), "0111");
    Pressure(280.0f);
    Pass();
    EXPECT_EQ(Multi(2), "0000");  // valve 1 too, though held
    EXPECT_EQ(split_override_flag[0], 1);
    Set_point(rfcd_split_vlv_multi, 1, 1, 1);  // the user puts it back on
    Pass();
    EXPECT_EQ(Multi(2), "0000");
}

// Two valves, three splits (stage points 50, 40, 30, differential 10): stage 1 runs valve 1,
// stage 2 valve 2 alone, stage 3 both; the writes ignore the user's hold.
TEST_F(Split, TwoValvesThreeSplits)
{
    Valves(SPLIT_2VALVE_3SPLIT, 2);
    for (int k = 1; k <= 3; ++k) Setf(rfcd_multi_split_temp, 60.0f - 10.0f * k, 1, k);
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_split_fan_multi, 1, 2), AOK);
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_split_vlv_multi, 1, 1), AOK);
    const std::pair<float, const char*> steps[] = {
        {50.0f, "0000"}, {44.0f, "1100"}, {34.0f, "0011"}, {24.0f, "1111"}, {36.0f, "0011"}, {56.0f, "0000"}};
    for (const auto& [outside, out] : steps) {
        Outside(outside);
        Pass();
        EXPECT_EQ(Multi(2), out) << outside;
    }
    Outside(44.0f);
    Pass();
    EXPECT_TRUE(Split_active());
}

// Three valves on the discharge pressure, points 80, 60, 40, differential 10.
TEST_F(Split, ThreeValvesOnDischarge)
{
    Valves(SPLIT_3VALVE_3SPLIT, 3);
    Set(rfcd_split_sensor, 1, 1);
    Set(rfcd_air_split_psi_ovrd_enabl, 0, 1);
    for (int k = 1; k <= 3; ++k) Setf(rfcd_multi_split_psi, 100.0f - 20.0f * k, 1, k);
    const std::pair<float, const char*> steps[] = {
        {90.0f, "000000"}, {75.0f, "110000"}, {55.0f, "111100"}, {35.0f, "111111"}, {64.0f, "111100"},
        {65.1f, "110000"}};
    for (const auto& [psi, out] : steps) {
        Pressure(psi);
        Pass();
        EXPECT_EQ(Multi(3), out) << psi;
    }
}

// With the split in force and "Even" fans dropped, fans 2 and 4 are shut off as "Off-Split"
// and count as not available; with "Odd" the running lead fan 1 is dropped and passes the lead
// on.
TEST_F(Split, FansDroppedWhileSplit)
{
    One_valve();
    Outside(40.0f);
    Set(rfcd_air_split_drop_fans, 2, 1);
    Pressure(185.0f);
    Run(1);
    EXPECT_EQ(Relays(), "1010");
    EXPECT_EQ(Fan_status(2), FAN_OFF_SPLIT);
    EXPECT_EQ(Fan_status(4), FAN_OFF_SPLIT);
    const std::pair<int, int> available[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    for (const auto& [fan, expected] : available) {
        Refr_select_rack(1);
        fan_stage = uint8_t(fan);
        dims.index[DIM_FN] = fan;
        EXPECT_EQ(Fan_stage_available(), expected) << fan;
    }
    Pressure(155.0f);  // only position 1 above its point
    Run(1);
    Refr_select_rack(1);
    fan_stage = 4;
    dims.index[DIM_FN] = 4;
    EXPECT_EQ(Fan_stage_available(), 0);  // off, but dropped
    fan_stage = 3;
    dims.index[DIM_FN] = 3;
    EXPECT_EQ(Relays(), "1010");

    Set(rfcd_air_split_drop_fans, 1, 1);
    Run(1);
    EXPECT_EQ(lead_cond_fan[0], 2);
    EXPECT_EQ(Point(rfcd_fan_outp, 1, 1), 0);
}

// While split a running fan reads "On-Split"; a missing proof changes nothing and raises no
// alarm, and of a pair only the proved fan is reported (its recovery).
TEST_F(Split, FanProofWhileSplit)
{
    One_valve();
    Outside(40.0f);
    Wire(rfcd_fan_inp, 1, 1);
    Pressure(155.0f);  // position 1 only
    Go(1);
    ASSERT_TRUE(Split_active());
    ASSERT_EQ(Relays(), "1000");
    EXPECT_EQ(Fan_status(1), FAN_ON);  // switched on this pass
    Go(2);
    EXPECT_EQ(Fan_status(1), FAN_ON);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 1), 0);
    Set_point(rfcd_fan_inp, 1, 1, 1);
    Go(1);
    EXPECT_EQ(Fan_status(1), FAN_ON_SPLIT);
    EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 1), 1.0);

    Set(rfcd_air_paired_fans, 1, 1);
    Set(rfcd_air_monitor_fans, 0, 1);
    Wire(rfcd_fan_inp, 1, 2);
    Go(1);
    EXPECT_EQ(Fan_status(1), FAN_ON_SPLIT);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 2), 0);
    Set_point(rfcd_fan_inp, 0, 1, 1);
    Go(1);
    EXPECT_EQ(Fan_status(1), FAN_ON_SPLIT);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 2), 0);
    EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 1), 1.0);
}

// The bleed valve follows the split while a compressor of the rack runs (by relay, proof input
// or current, by the group's proof kind).
TEST_F(Split, BleedValveOnSplit)
{
    One_valve();
    Set(rfcd_enable_bleed_split, 1, 1);
    Wire(rfcd_bleed_valve, 1);
    Set(rfcp_num_of_comp, 2, 1);
    Wire(rfcp_outp, 1, 1);
    Wire(rfcp_outp, 1, 2);
    Wire(rfcp_ct, 1, 2);
    struct step {
        float outside;
        int relay2;
        int32_t proof_type;
        float amps2;
        int bleed;
    };
    const step steps[] = {
        {40.0f, 0, 0, 0.0f, 0},  // split, nothing runs
        {40.0f, 1, 0, 0.0f, 1},  // compressor 2's relay on
        {70.0f, 1, 0, 0.0f, 0},  // split lifted
        {40.0f, 1, 2, 0.5f, 0},  // by current: 0.5 A is not running (level 1)
        {40.0f, 1, 2, 1.0f, 0},  // at the level: not running either
        {40.0f, 1, 2, 1.5f, 1},
    };
    for (const step& s : steps) {
        Outside(s.outside);
        Set_point(rfcp_outp, s.relay2, 1, 2);
        ASSERT_EQ(Db_putval(s.proof_type, rfcp_proof_type, 1), AOK);
        Set_sensor(rfcp_ct, s.amps2, 1, 2);
        Pass();
        EXPECT_EQ(Point(rfcd_bleed_valve, 1), s.bleed) << s.outside << " " << s.amps2;
    }
}

class Spray : public Cond_aux_fixture {
protected:
    void SetUp() override
    {
        Cond_aux_fixture::SetUp();
        Set(rfcd_enable_zodiriruzoz, 1, 1);
        Wire(rfcd_dleg_temp, 1);
        Wire(rfcd_spr_valve, 1);
        Wire(rfcd_bleed_valve, 1);
        Pressure(185.0f);  // every fan runs
    }
    // The drop-leg temperature that gives the subcooling at the discharge pressure psi (less
    // half the elevation offset of 30 psi).
    static void Subcooling(float c, float psi = 185.0f)
    {
        Pressure(psi);
        Set_sensor(rfcd_dleg_temp, Temp_from_psig(3, psi - 15.0f) - c, 1);
    }
};

// Target 15 with dead band 0.1: the spray opens above 15.05 and closes below 14.95; it closes
// as soon as a fan could still start; the subcooling is reported for its alarm.
TEST_F(Spray, OpensOnSubcoolingOnceEveryFanRuns)
{
    struct step {
        float subcooling;
        float psi;
        int spray;
    };
    const step steps[] = {
        {16.0f, 185.0f, 1}, {15.0f, 185.0f, 1}, {14.96f, 185.0f, 1}, {14.9f, 185.0f, 0},
        {15.0f, 185.0f, 0}, {16.0f, 155.0f, 0},  // one fan only: the spray stays shut
        {16.0f, 185.0f, 1}, {4.0f, 185.0f, 0},   // below the minimum subcooling
    };
    for (const step& s : steps) {
        Subcooling(s.subcooling, s.psi);
        Run(1);
        EXPECT_EQ(Point(rfcd_spr_valve, 1), s.spray) << s.subcooling << " at " << s.psi;
        EXPECT_NEAR(Db_getfval(rfcd_subcool_temp, 1), s.subcooling, 0.05f);
        EXPECT_NEAR(Last_report(ALARM_LOW_SUBCOOLING, 1, 0), s.subcooling, 0.05);
    }
    refr_cd.rack32[0] = 100;  // alarms suspended: no report
    const int before = Report_count(ALARM_LOW_SUBCOOLING, 1, 0);
    Run(1);
    EXPECT_EQ(Report_count(ALARM_LOW_SUBCOOLING, 1, 0), before);
}

// A high discharge pressure (above the first cut-in plus the margin) opens the spray even with
// little subcooling; the bleed valve follows the spray after its delay in minutes.
TEST_F(Spray, HighPressureAndBleedDelay)
{
    Set(rfcd_enable_bleed, 1, 1);
    Set(rfcd_bleed_delay_mins, 1, 1);
    Subcooling(10.0f, 205.0f);  // 150 + 50 = 200 exceeded
    Run(1);
    EXPECT_EQ(Point(rfcd_spr_valve, 1), 1);
    EXPECT_EQ(Point(rfcd_bleed_valve, 1), 0);
    Run(59);
    EXPECT_EQ(Point(rfcd_bleed_valve, 1), 0);
    Run(1);
    EXPECT_EQ(Point(rfcd_bleed_valve, 1), 1);
    Subcooling(10.0f, 195.0f);
    Run(1);
    EXPECT_EQ(Point(rfcd_spr_valve, 1), 0);
    EXPECT_EQ(Point(rfcd_bleed_valve, 1), 0);
    EXPECT_EQ(refr_cd.rack[0][RACK_CD_BLEED], TIMER16_STOPPED);
}

// The high-pressure opening needs the pressure above the first cut-in (150) plus the margin:
// at exactly that sum the spray stays shut while the subcooling (10) is below its target.
TEST_F(Spray, HighPressureOpensOnlyAboveCutInPlusMargin)
{
    const struct {
        float margin;
        float psi;
        int spray;
    } cases[] = {
        {50.0f, 200.0f, 0},
        {50.0f, 200.5f, 1},
        {40.0f, 190.0f, 0},
        {40.0f, 190.5f, 1},
    };
    for (const auto& c : cases) {
        Set_point(rfcd_spr_valve, 0, 1);
        ASSERT_EQ(Db_putfval(c.margin, rfcd_high_spr_discharge, 1), AOK);
        Subcooling(10.0f, c.psi);
        Run(1);
        EXPECT_EQ(Point(rfcd_spr_valve, 1), c.spray) << c.psi << " with margin " << c.margin;
    }
}

// Without a drop-leg temperature nothing is computed and the valves keep their state.
TEST_F(Spray, NeedsItsSensors)
{
    Set_point(rfcd_spr_valve, 1, 1);
    Set(rfcd_dleg_temp, 0, 1);
    Run(2);
    EXPECT_EQ(Point(rfcd_spr_valve, 1), 1);
    EXPECT_EQ(Report_count(ALARM_LOW_SUBCOOLING, 1, 0), 0);
}

}  // namespace
}  // namespace cond_test

}  // namespace split_condenser_test_file
