// The compressor walk of a rack: patterns applied to compressor and unloader relays with and
// without rotation, start and stop proving, short-cycle counting, the group status carried
// between passes, the capacity in service and the refusal of elements outside the tables.
#include <gtest/gtest.h>


#include "alarms/alarm_report.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/tests/compressor_fixture.h"

std::vector<comp_test::report>& comp_test::Reports()
{
    static std::vector<report> reports;
    return reports;
}

// The test executable links with Report_alarm wrapped (by its linkage name): every report of
// the control passes through here on its way to the alarm module.
extern "C" uint8_t __real__Z12Report_alarmihhhd(int type, uint8_t i1, uint8_t i2, uint8_t i3,
                                                double value);
extern "C" uint8_t __wrap__Z12Report_alarmihhhd(int type, uint8_t i1, uint8_t i2, uint8_t i3,
                                                double value);
extern "C" uint8_t __wrap__Z12Report_alarmihhhd(int type, uint8_t i1, uint8_t i2, uint8_t i3,
                                                double value)
{
    comp_test::Reports().push_back({type, i1, i2, value});
    return __real__Z12Report_alarmihhhd(type, i1, i2, i3, value);
}

namespace comp_test {

// The names of this file are its own also where it is compiled in a batch with others.
namespace compressors_test_file {

namespace {

constexpr int ALARM_SHORT_CYCLE = 25;
constexpr int ALARM_COMP_FAIL = 24;
constexpr int ALARM_COMP_RESETS = 26;
constexpr int ALARM_COND_RESETS = 44;

class Compressors : public Rack_fixture {};

// The relays of the group of compressors with 2, 0 and 1 unloaders, in pattern-bit order.
std::string Relays_2_0_1()
{
    std::string s;
    s += char('0' + Db_getval(digi_current_value, rfcp_outp, 1, 1));
    s += char('0' + Db_getval(digi_current_value, rfcp_unld, 1, 1, 1));
    s += char('0' + Db_getval(digi_current_value, rfcp_unld, 1, 1, 2));
    s += char('0' + Db_getval(digi_current_value, rfcp_outp, 1, 2));
    s += char('0' + Db_getval(digi_current_value, rfcp_outp, 1, 3));
    s += char('0' + Db_getval(digi_current_value, rfcp_unld, 1, 3, 1));
    return s;
}

TEST_F(Compressors, EachCompressorAndUnloaderFollowsItsOwnPatternBit)
{
    // Compressors with 2, 0 and 1 unloaders: bits 0-2 are the first compressor and its
    // unloaders, bit 3 the second, bits 4-5 the third and its unloader.
    Group_of(1, {2, 0, 1});
    const struct {
        uint16_t word;
        const char* relays;
    } cases[] = {
        {0x00, "000000"}, {0x01, "100000"}, {0x07, "111000"}, {0x08, "000100"},
        {0x30, "000011"}, {0x2D, "101101"}, {0x3F, "111111"},
    };
    for (const auto& k : cases) {
        Patterns(1, {k.word}, 1);
        Pass();
        EXPECT_EQ(Relays_2_0_1(), k.relays) << "pattern " << k.word;
    }
}

TEST_F(Compressors, RotationCountsPatternPositionsFromTheLeadCompressor)
{
    Group_of(1, {0, 0, 0});
    Set(rfcp_rotate_comp_enabl, 1, 1);
    lead_compressor[0] = 2;
    // Compressor 2 takes bit 0, compressor 3 bit 1, compressor 1 bit 2.
    const struct {
        uint16_t word;
        int c1, c2, c3;
    } cases[] = {
        {0x1, 0, 1, 0}, {0x2, 0, 0, 1}, {0x4, 1, 0, 0}, {0x3, 0, 1, 1}, {0x7, 1, 1, 1},
    };
    for (const auto& k : cases) {
        Patterns(1, {k.word}, 1);
        Pass();
        EXPECT_EQ(Point(rfcp_outp, 1, 1), k.c1) << "pattern " << k.word;
        EXPECT_EQ(Point(rfcp_outp, 1, 2), k.c2) << "pattern " << k.word;
        EXPECT_EQ(Point(rfcp_outp, 1, 3), k.c3) << "pattern " << k.word;
    }
}

TEST_F(Compressors, RotationWithUnloadersCarriesTheUnloaderCountAlongTheWalk)
{
    // Lead 3 with unloaders 1, 0, 2: compressor 3 owns bits 0-2, compressor 1 bits 3-4,
    // compressor 2 bit 5.
    Group_of(1, {1, 0, 2});
    Set(rfcp_rotate_comp_enabl, 1, 1);
    lead_compressor[0] = 3;
    Patterns(1, {0x2B}, 1);  // bits 0, 1, 3, 5
    Pass();
    EXPECT_EQ(Point(rfcp_outp, 1, 3), 1);
    EXPECT_EQ(Point(rfcp_unld, 1, 3, 1), 1);
    EXPECT_EQ(Point(rfcp_unld, 1, 3, 2), 0);
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 1);
    EXPECT_EQ(Point(rfcp_unld, 1, 1, 1), 0);
    EXPECT_EQ(Point(rfcp_outp, 1, 2), 1);
}

TEST_F(Compressors, PatternBitsWrapAtSixteen)
{
    // Nine compressors with unloaders 4, 4, 4, 4, 0...: the fourth compressor's base bit is
    // 15, the fifth compressor's would be 20 and is taken as bit 4.
    Group_of(1, {4, 4, 4, 4, 0});
    Patterns(1, {0x0010}, 1);
    Pass();
    EXPECT_EQ(Point(rfcp_outp, 1, 5), 1);
    EXPECT_EQ(Point(rfcp_unld, 1, 1, 4), 1);  // bit 4 also belongs to the first's 4th unloader
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 0);
}

TEST_F(Compressors, ManualAndLockedRelaysAreLeftToTheirOwners)
{
    Group_of(1, {1, 0});
    Patterns(1, {0x7}, 1);
    Set(digi_override_status, 2, rfcp_outp, 1, 2);  // the user holds compressor 2 off
    Set(digi_override_status, 2, rfcp_unld, 1, 1, 1);
    Pass();
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 1);
    EXPECT_EQ(Point(rfcp_unld, 1, 1, 1), 0);
    EXPECT_EQ(Point(rfcp_outp, 1, 2), 0);
    EXPECT_EQ(Val(rfcp_status, 1, 2), CP_MANUAL_OFF);
}

TEST_F(Compressors, StartIsProvenWithinFiveMinutes)
{
    Group_of(1, {0});
    Wire(rfcp_inp, 1, 1);
    Set(rfcp_proof_type, 1, 1);
    Patterns(1, {0x1}, 1);
    // Second at which the proof input comes on (0: never), then the status and the proof
    // alarm value at 310 s.
    const struct {
        int proof_at;
        int status;
        double alarm;
    } cases[] = {
        {20, CP_ON, 1},
        {299, CP_ON, 1},
        {0, CP_ON_NO_RESPONSE, 0},
    };
    for (const auto& k : cases) {
        SetUp();
        Group_of(1, {0});
        Wire(rfcp_inp, 1, 1);
        Set(rfcp_proof_type, 1, 1);
        Patterns(1, {0x1}, 1);
        Run(1);
        EXPECT_EQ(Val(rfcp_status, 1, 1), CP_TURNING_ON_VFY);
        EXPECT_EQ(Point(rfcp_outp, 1, 1), 1);
        for (int s = 2; s <= 310; ++s) {
            if (s == k.proof_at) Set_point(rfcp_inp, 1, 1, 1);
            Run(1);
            if (k.proof_at == 0 && s < 295) {
                ASSERT_EQ(Val(rfcp_status, 1, 1), CP_TURNING_ON_VFY) << "second " << s;
            }
        }
        EXPECT_EQ(Val(rfcp_status, 1, 1), k.status) << "proof at " << k.proof_at;
        EXPECT_EQ(Last_report(ALARM_COMP_FAIL, 1, 1), k.alarm) << "proof at " << k.proof_at;
        EXPECT_EQ(Point(rfcp_outp, 1, 1), 1);
    }
}

TEST_F(Compressors, CurrentSensorProvesAboveTheTriggerLevel)
{
    Group_of(1, {0});
    Wire(rfcp_ct, 1, 1);
    Set(rfcp_proof_type, 2, 1);
    Set(syst_low_ct_trig_level, 5);
    Set_sensor(rfcp_ct, 5.0f, 1, 1);  // at the level: not running
    Patterns(1, {0x1}, 1);
    Run(200);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_TURNING_ON_VFY);
    Run(110);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_ON_NO_RESPONSE);
    Set_sensor(rfcp_ct, 12.0f, 1, 1);
    Run(1);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_ON);
    EXPECT_EQ(Last_report(ALARM_COMP_FAIL, 1, 1), 1);
}

// While the rack's alarms are suspended a compressor that does not prove shows No Response but
// its alarm is not raised; the clear of a compressor that proves is still reported.
TEST_F(Compressors, NoResponseIsNotAlarmedDuringTheSuspension)
{
    Group_of(1, {0});
    Wire(rfcp_ct, 1, 1);
    Set(rfcp_proof_type, 2, 1);
    Set(syst_low_ct_trig_level, 5);
    Set_sensor(rfcp_ct, 2.0f, 1, 1);
    Patterns(1, {0x1}, 1);
    refr_cd.rack32[0] = 1000;
    Run(310);
    ASSERT_TRUE(Rack_suspension_running(1));
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_ON_NO_RESPONSE);
    EXPECT_EQ(Last_report(ALARM_COMP_FAIL, 1, 1), -1000) << "nothing reported";
    Set_sensor(rfcp_ct, 12.0f, 1, 1);
    Run(1);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_ON);
    EXPECT_EQ(Last_report(ALARM_COMP_FAIL, 1, 1), 1);
}

TEST_F(Compressors, StopShowsVerifyForOnePassThenOffOrNoResponse)
{
    Group_of(1, {0});
    Wire(rfcp_inp, 1, 1);
    Set(rfcp_proof_type, 1, 1);
    Set_point(rfcp_inp, 1, 1, 1);
    Patterns(1, {0x1, 0x0}, 1);
    Run(2);
    ASSERT_EQ(Val(rfcp_status, 1, 1), CP_ON);
    Set(refr_rack_pattern1_index, 2, 1);
    Run(1);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_TURNING_OFF_VFY);
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 0);
    Run(1);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_OFF_NO_RESPONSE);  // the proof input still says it runs
    Set_point(rfcp_inp, 0, 1, 1);
    Run(1);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_OFF);
}

TEST_F(Compressors, OnlyARunningCompressorSwitchedOffCountsAShortCycle)
{
    Group_of(1, {0});
    compressor = 1;
    dims.index[DIM_SG] = 1;
    dims.index[DIM_CP] = 1;
    const struct {
        int entry;     // almr_comp_short_cycle
        int running;   // relay before the switch
        int reports;   // short-cycle reports expected
    } cases[] = {
        {0xFFFF, 1, 0},  // no alarm entry: nothing counted
        {3, 0, 0},       // already off
        {3, 1, 1},
    };
    for (const auto& k : cases) {
        Reports().clear();
        Set(almr_comp_short_cycle, k.entry, 1, 1);
        Set_point(rfcp_outp, k.running, 1, 1);
        Comp_switch(0, OVR_FORCED_OFF);
        EXPECT_EQ(Report_count(ALARM_SHORT_CYCLE, 1, 1), k.reports)
            << "entry " << k.entry << " running " << k.running;
        EXPECT_EQ(Point(rfcp_outp, 1, 1), 0);
        EXPECT_EQ(Override_of(rfcp_outp, 1, 1), OVR_FORCED_OFF);
    }
    // While the rack's alarms are suspended the cycle still switches but is not reported.
    Reports().clear();
    refr_cd.rack32[0] = 600;
    Set_point(rfcp_outp, 1, 1, 1);
    Comp_switch(0, OVR_AUTO);
    EXPECT_EQ(Report_count(ALARM_SHORT_CYCLE, 1, 1), 0);
}

// The count is of the switch-offs inside the entry's window: the ring of their times is kept
// from one switch-off to the next.
TEST_F(Compressors, ShortCyclesAreCountedInsideTheWindowOfTheirEntry)
{
    Group_of(1, {0});
    compressor = 1;
    dims.index[DIM_SG] = 1;
    dims.index[DIM_CP] = 1;
    constexpr int ENTRY = 3;
    Set(almr_comp_short_cycle, ENTRY, 1, 1);
    ASSERT_EQ(Db_putval(1, acfg_time_unit, ENTRY + 1), AOK);  // minutes
    ASSERT_EQ(Db_putval(10, acfg_time_count, ENTRY + 1), AOK);
    const struct {
        int second;  // time of day of the switch-off
        int count;   // switch-offs in the last ten minutes
    } cases[] = {{1000, 1}, {1200, 2}, {1400, 3}, {1700, 3}, {2300, 2}, {3000, 1}};
    for (const auto& k : cases) {
        Reports().clear();
        ASSERT_EQ(Db_putval(k.second, syst_current_day_sec), AOK);
        Set_point(rfcp_outp, 1, 1, 1);
        Comp_switch(0, OVR_AUTO);
        EXPECT_EQ(Last_report(ALARM_SHORT_CYCLE, 1, 1), k.count) << "at " << k.second;
        EXPECT_EQ(Val(almr_cyc_comp_count, 1, 1), k.count) << "at " << k.second;
        // The ring position is that of the next event; this one lies just before it.
        EXPECT_EQ(Db_getval(almr_cyc_comp_secs, 1, 1, Val(almr_cyc_comp_index, 1, 1)), k.second);
    }
    for (const std::string& line : Log()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(Compressors, GroupShutdownStatusFromAnEarlierPassClearsWithoutARackShutdown)
{
    Group_of(1, {0});
    Patterns(1, {0x1, 0x1}, 2);
    for (const int left : {SG_SHUTDOWN_HI_DISCH, SG_SHUTDOWN_ON_PHASE, SG_SHUTDOWN_ON_OI_CALC,
                           SG_SHUTDOWN_BY_HIGH_SIDE}) {
        Set(rfsg_algo_sctn_status, left, 1);
        Pass();
        EXPECT_EQ(Val(rfsg_algo_sctn_status, 1), SG_MAINTAINING_CAPACITY) << "left " << left;
        EXPECT_EQ(Point(rfcp_outp, 1, 1), 1) << "left " << left;
    }
}

// A condenser inverter's reset counts on the rack's entry and reports alarm type 44 with the
// rack and the count of resets in the entry's window; a compressor inverter's reset reports type
// 26 with the group and the compressor. Both add one to the element's reset count.
TEST_F(Compressors, InverterResetsAreCountedAndReportedByTheirKind)
{
    Group_of(1, {0});
    dims.index[DIM_RK] = 1;
    dims.index[DIM_SG] = 1;
    dims.index[DIM_CP] = 1;
    constexpr int COND_ENTRY = 4;
    constexpr int COMP_ENTRY = 5;
    Set(almr_cond_hi_resets, COND_ENTRY, 1);
    Set(almr_comp_hi_resets, COMP_ENTRY, 1, 1);
    for (int e : {COND_ENTRY, COMP_ENTRY}) {
        ASSERT_EQ(Db_putval(1, acfg_time_unit, e + 1), AOK);  // minutes
        ASSERT_EQ(Db_putval(10, acfg_time_count, e + 1), AOK);
    }
    ASSERT_EQ(Db_putval(1000, syst_current_day_sec), AOK);
    Reset_inverter(RESET_COND_INVERTER);
    EXPECT_EQ(Last_report(ALARM_COND_RESETS, 1, 0), 1);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 1);
    ASSERT_EQ(Db_putval(1300, syst_current_day_sec), AOK);
    Reset_inverter(RESET_COND_INVERTER);
    EXPECT_EQ(Last_report(ALARM_COND_RESETS, 1, 0), 2);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 2);
    EXPECT_EQ(Report_count(ALARM_COMP_RESETS, 1, 0), 0);

    Reset_inverter(RESET_COMP_INVERTER);
    EXPECT_EQ(Last_report(ALARM_COMP_RESETS, 1, 1), 1);
    EXPECT_EQ(Val(rfcp_num_of_inv_resets, 1, 1), 1);
    EXPECT_EQ(Report_count(ALARM_COND_RESETS, 1, 0), 2);
}

TEST_F(Compressors, CapacityInServiceCountsRunningPointsInCompressorOrder)
{
    // Compressor 1 (two unloaders) idle, compressor 2 running: its base point is point 4.
    Group_of(1, {2, 1});
    const float points[] = {100, 25, 25, 300, 50};
    for (int p = 1; p <= 5; ++p) Setf(rfsg_point_capacity, points[p - 1], 1, p);
    Setf(rfsg_total_capacity, 500.0f, 1);
    suction_group = 1;
    dims.index[DIM_SG] = 1;
    const struct {
        int c1, u11, u12, c2, u21;
        int percent;
        float expected;
    } cases[] = {
        {0, 0, 0, 1, 0, 0, 300},
        {0, 1, 1, 1, 1, 0, 350},  // unloaders of an idle compressor count nothing
        {1, 1, 0, 1, 1, 0, 475},
        {1, 1, 1, 1, 1, 1, 100},
        {1, 0, 0, 0, 0, 1, 20},
    };
    for (const auto& k : cases) {
        Set_point(rfcp_outp, k.c1, 1, 1);
        Set_point(rfcp_unld, k.u11, 1, 1, 1);
        Set_point(rfcp_unld, k.u12, 1, 1, 2);
        Set_point(rfcp_outp, k.c2, 1, 2);
        Set_point(rfcp_unld, k.u21, 1, 2, 1);
        Set(rfsg_capacity_as_percentage, k.percent);
        EXPECT_FLOAT_EQ(Capacity_in_service(), k.expected);
    }
    // An inverter compressor counts its base at the inverter's speed.
    Set_point(rfcp_outp, 1, 1, 1);
    Set_point(rfcp_unld, 1, 1, 1, 1);
    Set_point(rfcp_unld, 1, 1, 1, 2);
    Set_point(rfcp_outp, 1, 1, 2);
    Set_point(rfcp_unld, 1, 1, 2, 1);
    Set(rfcp_inv_cntl_type, 1, 1, 2);
    Setf(rfcp_algo_inv_pct, 50.0f, 1, 2);
    Set(rfsg_capacity_as_percentage, 0);
    EXPECT_FLOAT_EQ(Capacity_in_service(), 100 + 25 + 25 + 150 + 50);
}

TEST_F(Compressors, NoTotalCapacityKeepsTheShownPercentageAndLogsOnce)
{
    Group_of(1, {0});
    Patterns(1, {0x1}, 1);
    Setf(rfsg_point_capacity, 100.0f, 1, 1);
    Setf(rfsg_total_capacity, 400.0f, 1);
    Set(rfsg_capacity_as_percentage, 1);
    Run(2);
    ASSERT_FLOAT_EQ(Db_getfval(rfsg_current_capacity, 1), 25.0f);
    Setf(rfsg_total_capacity, 0.0f, 1);
    Run(5);
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_current_capacity, 1), 25.0f);
    EXPECT_EQ(Log_count("ERROR: suction group 1 has no total capacity"), 1);
}

TEST_F(Compressors, ElementsOutsideTheTablesAreRefused)
{
    Group_of(1, {0, 0});
    Patterns(1, {0x3}, 1);
    // A lead compressor beyond the group's count: the walk starts at the first.
    lead_compressor[0] = 7;
    Pass();
    EXPECT_EQ(lead_compressor[0], 1);
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 1);
    EXPECT_EQ(Point(rfcp_outp, 1, 2), 1);
    // A rack naming suction group 0 or 7 at a position: that position is skipped.
    Set(refr_num_of_sctn_grps_per_rack, 3, 1);
    Set(refr_sctn_grp_index, 0, 1, 2);
    Set(refr_sctn_grp_index, 7, 1, 3);
    Pass();
    EXPECT_EQ(Log_count("ERROR: rack 1 names suction group 0 at position 2"), 1);
    EXPECT_EQ(Log_count("ERROR: rack 1 names suction group 7 at position 3"), 1);
    // More compressors or unloaders than the tables hold are refused by their limits.
    EXPECT_EQ(Db_putval(10, rfcp_num_of_comp, 1), VAL);
    EXPECT_EQ(Db_putval(5, rfcp_num_of_unld, 1, 1), VAL);
    // A step asked for a rack outside 1 to 5 does nothing.
    rack = 6;
    Compressor_control();
    EXPECT_EQ(Log_count("ERROR: Compressor_control: no such element (rack 6"), 1);
}

TEST_F(Compressors, StatusTextsAreTheListsShown)
{
    EXPECT_STREQ(Comp_status_text(CP_LOCKED_OFF_ON_OIL), "Locked Off on Oil");
    EXPECT_STREQ(Comp_status_text(CP_SHUTDOWN_ON_OI_CALC), "Shutdown on OI Calc");
    EXPECT_STREQ(Comp_status_text(COMP_STATUS_COUNT), "");
    EXPECT_STREQ(Sctn_status_text(SG_UNLOADING_ON_HI_DISCH), "Unloading on hi disch");
    EXPECT_STREQ(Sctn_status_text(SG_SHUTDOWN_ON_OI_CALC), "Shutdown on OI Calc");
    EXPECT_STREQ(Sctn_status_text(-1), "");
    EXPECT_STREQ(Inv_status_text(INV_BYPASS_ON_NO_PROOF), "Bpass On No Proof");
}

}  // namespace
}  // namespace comp_test

}  // namespace compressors_test_file
