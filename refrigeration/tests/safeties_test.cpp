// Rack and suction-group safeties as the compressor walk applies them: phase loss, the shutdown
// input, discharge pressure with its unloading margin, the suction cut-out, superheat, the low
// side of a two-stage rack, and the oil auxiliaries of a screw rack.
#include <gtest/gtest.h>

#include "refrigeration/rack_safeties.h"
#include "refrigeration/tests/compressor_fixture.h"

namespace comp_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace safeties_test_file {

namespace {

constexpr int ALARM_PHASE_LOSS = 18;
constexpr int ALARM_HI_DSCH_PSI = 37;
constexpr int ALARM_HI_DSCH_TEMP = 36;
constexpr int ALARM_LO_SUCTION_PSI = 21;
constexpr int ALARM_HI_SUPERHEAT = 188;
constexpr int ALARM_HI_DESUPERHEAT = 19;
constexpr int ALARM_HI_DROPLEG_TEMP = 43;

class Safeties : public Rack_fixture {
protected:
    // Rack 1 with groups 1 and 2 of two compressors each, all running on pattern 0x3.
    void Two_groups()
    {
        Set(refr_num_of_sctn_grps_per_rack, 2, 1);
        Set(refr_sctn_grp_index, 2, 1, 2);
        for (uint8_t g : {1, 2}) {
            Group_of(g, {0, 0});
            Patterns(g, {0x3, 0x3}, 2);
        }
        Run(2);
        for (uint8_t g : {1, 2})
            for (int c : {1, 2}) ASSERT_EQ(Val(rfcp_status, g, c), CP_ON);
    }

    // Every compressor of group g: relay, override status and status.
    void Expect_group(uint8_t g, int relay, int override, int status, const char* why)
    {
        for (int c : {1, 2}) {
            EXPECT_EQ(Point(rfcp_outp, g, c), relay) << why << ": group " << int(g) << " c" << c;
            EXPECT_EQ(Override_of(rfcp_outp, g, c), override) << why << ": group " << int(g);
            EXPECT_EQ(Val(rfcp_status, g, c), status) << why << ": group " << int(g) << " c" << c;
        }
    }
};

TEST_F(Safeties, PhaseLossShutsTheRackOrOnlyTheGroupWhoseInputIsOn)
{
    for (const int by_suction : {0, 1}) {
        SetUp();
        Two_groups();
        Set(refr_mntr_phloss_enabl, 1, 1);
        Set(refr_shut_on_phloss_enabl, 1, 1);
        Set(refr_phloss_by_suction, by_suction, 1);
        if (by_suction) {
            Wire(rfsg_phloss, 1);
            Wire(rfsg_phloss, 2);
            Set_point(rfsg_phloss, 1, 2);
        } else {
            Wire(rfrk_phloss, 1);
            Set_point(rfrk_phloss, 1, 1);
        }
        Run(1);
        const char* why = by_suction ? "by suction" : "by rack";
        if (by_suction) {
            Expect_group(1, 1, OVR_AUTO, CP_ON, why);
            EXPECT_EQ(Val(rfsg_algo_sctn_status, 1), SG_MAINTAINING_CAPACITY);
        } else {
            Expect_group(1, 0, OVR_FORCED_OFF, CP_SHUTDOWN_ON_PHASE, why);
            EXPECT_EQ(Val(rfsg_algo_sctn_status, 1), SG_SHUTDOWN_ON_PHASE);
        }
        Expect_group(2, 0, OVR_FORCED_OFF, CP_SHUTDOWN_ON_PHASE, why);
        EXPECT_EQ(Val(rfsg_algo_sctn_status, 2), SG_SHUTDOWN_ON_PHASE);
        EXPECT_EQ(Last_report(ALARM_PHASE_LOSS, 1, 0), 1) << why;

        // The phase returns: the next pass releases the relays and starts the compressors.
        Set_point(by_suction ? rfsg_phloss : rfrk_phloss, 0, by_suction ? 2 : 1);
        Run(1);
        Expect_group(2, 1, OVR_AUTO, CP_TURNING_ON_VFY, why);
        EXPECT_EQ(Last_report(ALARM_PHASE_LOSS, 1, 0), 0) << why;
    }
}

TEST_F(Safeties, PhaseLossIsReportedButDoesNotShutDownUnlessAskedTo)
{
    Two_groups();
    Set(refr_mntr_phloss_enabl, 1, 1);
    Set(refr_shut_on_phloss_enabl, 0, 1);
    Wire(rfrk_phloss, 1);
    Set_point(rfrk_phloss, 1, 1);
    Run(1);
    Expect_group(1, 1, OVR_AUTO, CP_ON, "monitored only");
    EXPECT_EQ(Last_report(ALARM_PHASE_LOSS, 1, 0), 1);
    // While the rack's alarms are suspended nothing is reported.
    Reports().clear();
    refr_cd.rack32[0] = 900;
    Run(1);
    EXPECT_EQ(Report_count(ALARM_PHASE_LOSS, 1, 0), 0);
}

TEST_F(Safeties, ShutdownInputStopsTheRack)
{
    Two_groups();
    Set(refr_shut_on_digital, 1, 1);
    Wire(rfrk_digi_shutdown, 1);
    Set_point(rfrk_digi_shutdown, 1, 1);
    Run(1);
    Expect_group(1, 0, OVR_FORCED_OFF, CP_SHUTDOWN_ON_OI_CALC, "shutdown input");
    Expect_group(2, 0, OVR_FORCED_OFF, CP_SHUTDOWN_ON_OI_CALC, "shutdown input");
    EXPECT_EQ(Val(rfsg_algo_sctn_status, 2), SG_SHUTDOWN_ON_OI_CALC);
}

TEST_F(Safeties, DischargePressureLatchesBetweenCutOutAndCutIn)
{
    Two_groups();
    Wire(rfcd_dsch_psi, 1);
    Set(rfcp_dsch_psi_sfty_enabl, 1, 1);  // cut-out 325, cut-in 275, unloading on
    Patterns(1, {0x3, 0x3}, 2);
    const struct {
        float p;
        int shut;    // rack shut down
        int unload;  // groups unload
    } steps[] = {
        {300.0f, 0, 0}, {309.9f, 0, 0}, {310.0f, 0, 0},  // unloading above 325 - 15
        {310.5f, 0, 1}, {325.0f, 0, 1}, {325.1f, 1, 0},  // at the cut-out itself: unloading only
        {300.0f, 1, 0}, {275.0f, 1, 0}, {274.9f, 0, 0}, {312.0f, 0, 1},
    };
    for (const auto& s : steps) {
        Set_sensor(rfcd_dsch_psi, s.p, 1);
        Run(1);
        const std::string why = "pressure " + std::to_string(s.p);
        EXPECT_EQ(Val(rfcp_high_psi_shutdown, 1), s.shut) << why;
        EXPECT_EQ(unload_on_high_discharge_flag[0], s.unload) << why;
        EXPECT_EQ(Last_report(ALARM_HI_DSCH_PSI, 1, 0), s.p) << why;
        if (s.shut) {
            Expect_group(1, 0, OVR_FORCED_OFF, CP_SHUTDOWN_HI_DISCH, why.c_str());
            EXPECT_EQ(Val(rfsg_algo_sctn_status, 1), SG_SHUTDOWN_HI_DISCH) << why;
            EXPECT_EQ(Val(refr_rack_pattern1_index, 1), 1) << why;
        } else {
            // A shutdown left the group on its first pattern: satisfied.
            const int settled =
                Val(refr_rack_pattern1_index, 1) == 1 ? SG_SYSTEM_SATISFIED : SG_MAINTAINING_CAPACITY;
            EXPECT_EQ(Val(rfsg_algo_sctn_status, 1), s.unload ? SG_UNLOADING_ON_HI_DISCH : settled)
                << why;
        }
    }
    // Released on the pass after the pressure fell below the cut-in, running again since.
    Expect_group(1, 1, OVR_AUTO, CP_ON, "after release");

    // With the safety off the alarm still gets the pressure, but nothing shuts down or unloads.
    Set(rfcp_dsch_psi_sfty_enabl, 0, 1);
    Set_sensor(rfcd_dsch_psi, 400.0f, 1);
    Run(1);
    EXPECT_EQ(Last_report(ALARM_HI_DSCH_PSI, 1, 0), 400.0f);
    EXPECT_EQ(Val(rfcp_high_psi_shutdown, 1), 0);
    EXPECT_EQ(unload_on_high_discharge_flag[0], 0);
    Expect_group(1, 1, OVR_AUTO, CP_ON, "safety off");
}

TEST_F(Safeties, SuctionAtTheCutOutShutsTheGroupDown)
{
    Two_groups();
    Wire(rfsg_sctn_psi, 1);
    Setf(rfsg_psi_target_co_sp, 5.0f, 1);
    const struct {
        float p;
        int shut;
    } steps[] = {{20.0f, 0}, {5.0f, 1}, {4.0f, 1}, {5.1f, 0}};
    for (const auto& s : steps) {
        Set_sensor(rfsg_sctn_psi, s.p, 1);
        Run(1);
        const std::string why = "suction " + std::to_string(s.p);
        EXPECT_EQ(Last_report(ALARM_LO_SUCTION_PSI, 1, 0), s.p) << why;
        if (s.shut) {
            Expect_group(1, 0, OVR_FORCED_OFF, CP_SHUTDOWN_LO_SUCT, why.c_str());
            EXPECT_EQ(Val(rfsg_algo_sctn_status, 1), SG_SHUTDOWN_LO_SUCT) << why;
        } else {
            EXPECT_NE(Val(rfsg_algo_sctn_status, 1), SG_SHUTDOWN_LO_SUCT) << why;
            EXPECT_EQ(Point(rfcp_outp, 1, 1), 1) << why;
        }
        Expect_group(2, 1, OVR_AUTO, CP_ON, why.c_str());
    }
}

TEST_F(Safeties, AFailedSensorTakesTheNoSensorPath)
{
    // Each sensor is set to a value that trips its safety, then reports a value error: the
    // safety then does what it does without the sensor.
    const struct {
        uint16_t ref;
        uint8_t i1;
        uint8_t i2;
        float tripping;
        int status_tripped;
        int alarm;  // the type its value is reported as, at (i1, i2)
    } cases[] = {
        {rfsg_sctn_psi, 1, 0, 4.0f, CP_SHUTDOWN_LO_SUCT, ALARM_LO_SUCTION_PSI},
        {rfcd_dsch_psi, 1, 0, 330.0f, CP_SHUTDOWN_HI_DISCH, ALARM_HI_DSCH_PSI},
        {rfcp_dsch_temp, 1, 1, 250.0f, CP_SHUTDOWN_HI_TEMP, ALARM_HI_DSCH_TEMP},
    };
    for (const auto& k : cases) {
        SetUp();
        Two_groups();
        Setf(rfsg_psi_target_co_sp, 5.0f, 1);
        Set(rfcp_dsch_psi_sfty_enabl, 1, 1);
        Set(rfcp_stop_on_hi_dsch_tmp_enabl, 1, 1);
        if (k.i2 != 0) {
            Wire(k.ref, k.i1, k.i2);
            Set_sensor(k.ref, k.tripping, k.i1, k.i2);
        } else {
            Wire(k.ref, k.i1);
            Set_sensor(k.ref, k.tripping, k.i1);
        }
        Run(1);
        ASSERT_EQ(Val(rfcp_status, 1, 1), k.status_tripped) << "PNUM " << k.ref;
        ASSERT_EQ(Point(rfcp_outp, 1, 1), 0);
        if (k.i2 != 0) {
            Fail_sensor(k.ref, 1, k.i1, k.i2);
        } else {
            Fail_sensor(k.ref, 1, k.i1);
        }
        Reports().clear();
        Run(2);
        EXPECT_EQ(Point(rfcp_outp, 1, 1), 1) << "PNUM " << k.ref;
        EXPECT_EQ(Report_count(k.alarm, k.i1, k.i2), 0) << "PNUM " << k.ref;
    }
}

TEST_F(Safeties, SuperheatIsSuctionTemperatureAboveSaturation)
{
    Two_groups();
    Wire(rfsg_sctn_psi, 1);
    Wire(rfsg_current_sctn_temp, 1);
    Set(refr_refrigerant, 3, 1);  // R22: 68.5 psig saturates at 40 F
    Set_sensor(rfsg_sctn_psi, 68.5f, 1);
    Set_sensor(rfsg_current_sctn_temp, 55.0f, 1);
    Run(1);
    EXPECT_NEAR(Db_getfval(rfsg_superheat, 1), 15.0f, 2.0f);
    EXPECT_NEAR(Last_report(ALARM_HI_SUPERHEAT, 1, 0), 15.0, 2.0);
    // Without a pressure there is no superheat to report.
    Reports().clear();
    Set(rfsg_sctn_psi, BP_FREE, 1);
    Run(1);
    EXPECT_EQ(Report_count(ALARM_HI_SUPERHEAT, 1, 0), 0);
}

TEST_F(Safeties, LowSideStopsWithItsHighSide)
{
    // Group 1 high side, group 2 low side of a two-stage rack.
    Two_groups();
    Set(refr_two_stage_cntl_enabl, 1, 1);
    Set(rfsg_low_side, 1, 2);
    Set(rfcp_shut_lo_on_sctn_psi_enabl, 0, 1);
    Set(rfcp_shut_lo_on_sctn_tmp_enabl, 0, 1);
    Wire(rfsg_sctn_psi, 1);
    Set_sensor(rfsg_sctn_psi, 30.0f, 1);
    Setf(rfsg_psi_target_co_sp, 5.0f, 1);
    Run(1);
    Expect_group(2, 1, OVR_AUTO, CP_ON, "high side running");

    // The high side shut down by its suction cut-out: the low side follows.
    Set_sensor(rfsg_sctn_psi, 4.0f, 1);
    Run(2);
    Expect_group(2, 0, OVR_FORCED_OFF, CP_SHUTDOWN_BY_HIGH_SIDE, "high side shut");
    EXPECT_EQ(Val(rfsg_algo_sctn_status, 2), SG_SHUTDOWN_BY_HIGH_SIDE);

    // The high side's suction pressure above the low side's limit also stops it.
    Set_sensor(rfsg_sctn_psi, 30.0f, 1);
    Run(2);
    Expect_group(2, 1, OVR_AUTO, CP_ON, "high side back");
    Set(rfcp_shut_lo_on_sctn_psi_enabl, 1, 1);
    Setf(rfcp_shut_psi_sp, 25.0f, 1);
    Set_sensor(rfsg_sctn_psi, 25.0f, 1);  // at the limit it runs
    Run(2);
    Expect_group(2, 1, OVR_AUTO, CP_ON, "high side pressure at the limit");
    Set_sensor(rfsg_sctn_psi, 25.5f, 1);
    Run(1);
    Expect_group(2, 0, OVR_FORCED_OFF, CP_SHUTDOWN_BY_HIGH_SIDE, "high side pressure");
    Expect_group(1, 1, OVR_AUTO, CP_ON, "high side pressure");

    // So does the high side's suction temperature above the low side's temperature limit (at
    // the limit it runs).
    Set(rfcp_shut_lo_on_sctn_psi_enabl, 0, 1);
    Wire(rfsg_current_sctn_temp, 1);
    Set_sensor(rfsg_current_sctn_temp, 40.0f, 1);
    Set(rfcp_shut_lo_on_sctn_tmp_enabl, 1, 1);
    Setf(rfcp_shut_temp_sp, 40.0f, 1);
    Run(2);
    Expect_group(2, 1, OVR_AUTO, CP_ON, "high side temperature at the limit");
    Set_sensor(rfsg_current_sctn_temp, 40.5f, 1);
    Run(1);
    Expect_group(2, 0, OVR_FORCED_OFF, CP_SHUTDOWN_BY_HIGH_SIDE, "high side temperature");
    Expect_group(1, 1, OVR_AUTO, CP_ON, "high side temperature");

    // With the temperature shutdown turned off, the same temperature lets it run again.
    Set(rfcp_shut_lo_on_sctn_tmp_enabl, 0, 1);
    Run(2);
    Expect_group(2, 1, OVR_AUTO, CP_ON, "temperature shutdown off");
}

TEST_F(Safeties, DesuperheatRelaySwitchesAtSetPointPlusAndMinusRange)
{
    // Set point 50.0, range 3.0: on at 53.0 and above, off at 47.0 and below, kept between.
    const struct {
        float t;
        int relay;
    } steps[] = {{52.9f, 0}, {53.0f, 1}, {50.0f, 1}, {47.1f, 1}, {47.0f, 0}, {49.0f, 0}, {60.0f, 1}};
    // The sensor by rfsg_despht_sensor: 0 inlet, 1 outlet, 2 suction temperature; the other two
    // read a value that would switch the relay the other way.
    for (const int choice : {0, 1, 2}) {
        SetUp();
        Two_groups();
        Set(refr_two_stage_cntl_enabl, 1, 1);
        Set(rfsg_control_despht, 1, 2);
        Set(rfsg_despht_sensor, choice, 2);
        Setf(rfsg_despht_sp, 50.0f, 2);
        Setf(rfsg_despht_range_sp, 3.0f, 2);
        const uint16_t sensors[] = {rfsg_despht_in, rfsg_despht_out, rfsg_current_sctn_temp};
        for (const uint16_t ref : sensors) Wire(ref, 2);
        Wire(rfsg_despht_relay, 2);
        for (const auto& s : steps) {
            for (int k = 0; k < 3; ++k)
                Set_sensor(sensors[k], k == choice ? s.t : (s.relay ? 0.0f : 90.0f), 2);
            Run(1);
            const std::string why = "sensor " + std::to_string(choice) + " at " + std::to_string(s.t);
            EXPECT_EQ(Point(rfsg_despht_relay, 2), s.relay) << why;
            EXPECT_FLOAT_EQ(float(Last_report(ALARM_HI_DESUPERHEAT, 2, 0)), s.t) << why;
        }
        // Suspended: the relay still follows, nothing is reported.
        Reports().clear();
        refr_cd.rack32[0] = 900;
        Set_sensor(sensors[choice], 40.0f, 2);
        Run(1);
        EXPECT_EQ(Point(rfsg_despht_relay, 2), 0);
        EXPECT_EQ(Report_count(ALARM_HI_DESUPERHEAT, 2, 0), 0);
    }
}

TEST_F(Safeties, DesuperheatControlOnlyOnTwoStageRacksWhenEnabled)
{
    const struct {
        const char* why;
        int two_stage;
        int control;
    } rows[] = {{"single-stage rack", 0, 1}, {"control off", 1, 0}};
    for (const auto& r : rows) {
        SetUp();
        Two_groups();
        Set(refr_two_stage_cntl_enabl, r.two_stage, 1);
        Set(rfsg_control_despht, r.control, 1);
        Set(rfsg_despht_sensor, 0, 1);
        Wire(rfsg_despht_in, 1);
        Wire(rfsg_despht_relay, 1);
        Set_sensor(rfsg_despht_in, 95.0f, 1);  // far above the default 80.0 + 2.0
        Run(2);
        EXPECT_EQ(Point(rfsg_despht_relay, 1), 0) << r.why;
        EXPECT_EQ(Report_count(ALARM_HI_DESUPERHEAT, 1, 0), 0) << r.why;
    }
}

TEST_F(Safeties, DesuperheatAndDropLegTemperaturesAreReported)
{
    Two_groups();
    Wire(rfsg_despht_temp, 1);
    Wire(rfsg_despht_temp, 2);
    Wire(rfcd_dleg_temp, 1);
    Set_sensor(rfsg_despht_temp, 71.5f, 1);
    Set_sensor(rfsg_despht_temp, 88.5f, 2);
    Set_sensor(rfcd_dleg_temp, 96.5f, 1);
    Run(3);
    // Every pass: the drop leg once for the rack, the desuperheat once per group.
    EXPECT_EQ(Report_count(ALARM_HI_DROPLEG_TEMP, 1, 0), 3);
    EXPECT_EQ(Report_count(ALARM_HI_DROPLEG_TEMP, 2, 0), 0);
    EXPECT_EQ(Last_report(ALARM_HI_DROPLEG_TEMP, 1, 0), 96.5);
    EXPECT_EQ(Report_count(ALARM_HI_DESUPERHEAT, 1, 0), 3);
    EXPECT_EQ(Report_count(ALARM_HI_DESUPERHEAT, 2, 0), 3);
    EXPECT_EQ(Last_report(ALARM_HI_DESUPERHEAT, 1, 0), 71.5);
    EXPECT_EQ(Last_report(ALARM_HI_DESUPERHEAT, 2, 0), 88.5);

    // While the rack's alarms are suspended neither is reported.
    Reports().clear();
    refr_cd.rack32[0] = 900;
    Run(2);
    EXPECT_EQ(Report_count(ALARM_HI_DROPLEG_TEMP, 1, 0), 0);
    EXPECT_EQ(Report_count(ALARM_HI_DESUPERHEAT, 1, 0), 0);
    EXPECT_EQ(Report_count(ALARM_HI_DESUPERHEAT, 2, 0), 0);

    // A sensor that is not configured reports nothing.
    refr_cd.rack32[0] = -1;
    Set(rfcd_dleg_temp, BP_FREE, 1);
    Set(rfsg_despht_temp, BP_FREE, 2);
    Run(1);
    EXPECT_EQ(Report_count(ALARM_HI_DROPLEG_TEMP, 1, 0), 0);
    EXPECT_EQ(Report_count(ALARM_HI_DESUPERHEAT, 2, 0), 0);
    EXPECT_EQ(Report_count(ALARM_HI_DESUPERHEAT, 1, 0), 1);
}

TEST_F(Safeties, ARackOrGroupShutdownPutsItsPatternBackToTheFirst)
{
    // Both groups run on their second pattern (no suction sensor: the regulation holds it).
    const struct {
        const char* why;
        int by_input;     // the rack's shutdown input
        int phase_group;  // phase loss by suction of this group (0 none)
        int hot_discharge;  // compressor 1 of group 1 stopped by its discharge temperature
        int forced;         // a group whose compressor 1 is forced off
        int index1, index2;
    } rows[] = {
        {"rack shutdown", 1, 0, 0, 1, 1, 1},
        {"group 2 shut down by its phase", 0, 2, 0, 2, 2, 1},
        {"a compressor stopped on its own", 0, 0, 1, 1, 2, 2},
    };
    for (const auto& r : rows) {
        SetUp();
        Two_groups();
        ASSERT_EQ(Val(refr_rack_pattern1_index, 1), 2);
        ASSERT_EQ(Val(refr_rack_pattern1_index, 2), 2);
        if (r.by_input) {
            Set(refr_shut_on_digital, 1, 1);
            Wire(rfrk_digi_shutdown, 1);
            Set_point(rfrk_digi_shutdown, 1, 1);
        }
        if (r.phase_group) {
            Set(refr_mntr_phloss_enabl, 1, 1);
            Set(refr_shut_on_phloss_enabl, 1, 1);
            Set(refr_phloss_by_suction, 1, 1);
            Wire(rfsg_phloss, 1);
            Wire(rfsg_phloss, 2);
            Set_point(rfsg_phloss, 1, r.phase_group);
        }
        if (r.hot_discharge) {
            Set(rfcp_stop_on_hi_dsch_tmp_enabl, 1, 1);
            Wire(rfcp_dsch_temp, 1, 1);
            Set_sensor(rfcp_dsch_temp, 250.0f, 1, 1);
        }
        Run(1);
        EXPECT_EQ(Override_of(rfcp_outp, r.forced, 1), OVR_FORCED_OFF) << r.why;
        EXPECT_EQ(Val(refr_rack_pattern1_index, 1), r.index1) << r.why;
        EXPECT_EQ(Val(refr_rack_pattern1_index, 2), r.index2) << r.why;
    }
}

TEST_F(Safeties, ScrewRackOilAuxiliariesKeepTheirHysteresis)
{
    Two_groups();
    Set(rfcp_type, 1, 2);
    Wire(rfcd_dsch_psi, 1);
    Wire(rfsg_sctn_psi, 2);
    Wire(rfcp_oil_pump, 1);
    Wire(rfcp_oil_fan, 1);
    Wire(rfcp_oil_fan_temp, 1);
    Wire(rfcp_oil_htr, 1);
    Wire(rfcp_oil_sump_temp, 1);
    Set(rfcp_oil_pump_cntl_enabl, 1, 1);  // on below 90, off above 100
    Set(rfcp_oil_fan_cntl_enabl, 1, 1);   // on above 120, off below 105
    Set(rfcp_oil_htr_cntl_enabl, 1, 1);   // on below 70, off above 90
    const struct {
        float discharge, suction, fan_t, sump_t;
        int pump, fan, heater;
    } steps[] = {
        {180.0f, 100.0f, 110.0f, 80.0f, 1, 0, 0},  // difference 80
        {195.0f, 100.0f, 121.0f, 69.0f, 1, 1, 1},  // 95: kept
        {205.0f, 100.0f, 110.0f, 85.0f, 0, 1, 1},  // 105
        {195.0f, 100.0f, 104.0f, 91.0f, 0, 0, 0},
        {190.0f, 100.0f, 120.0f, 70.0f, 0, 0, 0},  // at each switch-on point: kept off
        {185.0f, 100.0f, 121.0f, 69.0f, 1, 1, 1},
        {200.0f, 100.0f, 105.0f, 90.0f, 1, 1, 1},  // at each switch-off point: kept on
    };
    for (const auto& s : steps) {
        Set_sensor(rfcd_dsch_psi, s.discharge, 1);
        Set_sensor(rfsg_sctn_psi, s.suction, 2);
        Set_sensor(rfcp_oil_fan_temp, s.fan_t, 1);
        Set_sensor(rfcp_oil_sump_temp, s.sump_t, 1);
        Run(1);
        EXPECT_EQ(Point(rfcp_oil_pump, 1), s.pump) << "discharge " << s.discharge;
        EXPECT_EQ(Point(rfcp_oil_fan, 1), s.fan) << "fan temperature " << s.fan_t;
        EXPECT_EQ(Point(rfcp_oil_htr, 1), s.heater) << "sump temperature " << s.sump_t;
    }
    // The user's hold of the pump relay off is kept.
    Set(digi_override_status, 2, rfcp_oil_pump, 1);
    Set_point(rfcp_oil_pump, 0, 1);
    Set_sensor(rfcd_dsch_psi, 150.0f, 1);
    Run(1);
    EXPECT_EQ(Point(rfcp_oil_pump, 1), 0);
}

TEST_F(Safeties, CloseEvaporatorsAfterTheDelayNamesTheGroup)
{
    Two_groups();
    ASSERT_EQ(Db_puts("B", refr_racks_id, 1), AOK);
    Set(rfsg_sctn_grps_id, 2, 1);  // "C"
    Wire(rfsg_sctn_psi, 1);
    Setf(rfsg_target_psi, 20.0f, 1);  // the regulation's reference
    Setf(rfsg_close_evaps_setpoint, 10.0f, 1);
    Set(rfsg_close_evaps_delay, 45, 1);
    Set_sensor(rfsg_sctn_psi, 31.0f, 1);
    Run(44);
    EXPECT_EQ(Val(rfsg_close_evaps_status, 1, 1), 0xFFFF);
    Run(2);
    EXPECT_EQ(Val(rfsg_close_evaps_status, 1, 1), 'B' * 256 + 2);
    Set_sensor(rfsg_sctn_psi, 29.0f, 1);
    Run(1);
    EXPECT_EQ(Val(rfsg_close_evaps_status, 1, 1), 0xFFFF);
}

}  // namespace
}  // namespace comp_test

}  // namespace safeties_test_file
