// MLC load values and daily statistics: the load of a case from what each kind of case
// controller reports, the minutes after a defrost without load, the choice of the group's MLC
// case, and the minutes per case over a virtual day with the averages renewed at midnight.
#include <gtest/gtest.h>

#include <cstring>

#include "hooks/hook_support.h"
#include "Database/db_access.h"
#include "kernel/bytes.h"
#include "refrigeration/case_coordination.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/floating_suction.h"
#include "refrigeration/mlc_statistics.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/tests/case_fixture.h"

namespace case_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace mlc_statistics_test_file {

namespace {

constexpr int RUNNING = 2;
constexpr int DEFROST = 4;
constexpr int NOT_RUNNING = 8;

// Suction group 1 floats on the load of its 52x circuits; circuit c's case k is the point in
// slot 10 x c + k, on node 10 x c + k + 40 (a slot is never its node), target 10 F, range 5 F:
// the band runs from 5 F to 15 F, so x = (t - 5) x 5: 25 at the target.
class Mlc : public Case_fixture {
protected:
    void Circuits(int n, int cases)
    {
        for (int c = 1; c <= n; ++c) {
            ASSERT_EQ(Db_putval(cases, rf52_num_of_qrc521s_in_circ, 1, c), AOK);
            ASSERT_EQ(Db_putfval(10.0f, rf52_temp_target_sp, 1, c), AOK);
            ASSERT_EQ(Db_putfval(5.0f, rf52_temp_target_range_sp, 1, c), AOK);
            for (int k = 1; k <= cases; ++k) {
                Node(NODE_TYPE_52X, 10 * c + k, 10 * c + k + 40, "X");
                ASSERT_EQ(Db_putval(10 * c + k, rf52_addr, 1, c, k), AOK);
                Case(c, k, RUNNING, 10.0f);
            }
        }
        ASSERT_EQ(Db_putval(4, rfsg_float_on_type, 1), AOK);
        Plant(n, 2);
    }
    static void Case(int c, int k, int state, float temp)
    {
        ASSERT_EQ(Db_putval(state, octl_regulator_status, BPINDEX, 10 * c + k), AOK);
        ASSERT_EQ(Db_putfval(temp, octl_case_temp, BPINDEX, 10 * c + k), AOK);
    }
    // Runs the cycle once at second 5 of each minute from the given minute of the day on.
    void Minutes(int from, int count)
    {
        for (int m = from; m < from + count; ++m) {
            Clock(m % 1440 * 60 + 5);
            Run_cycles(1);
        }
    }
    static int Word(uint16_t pnum, int c, int k) { return Db_getval(pnum, 1, c, k); }
};

TEST_F(Mlc, CaseLoadFollowsTheNodeReport)
{
    Circuits(1, 1);
    Refr_select_rack(1);
    Refr_select_group(1);
    Refr_select_circuit(1);
    const struct {
        const char* name;
        int state;
        float temp, previous;
        int status_before;
        int answers, type;
        int status;
        float load;
    } cases[] = {
        {"running: (10 x 25 + 47) / 11", RUNNING, 14.4f, 25.0f, 0, 1, 0, 1, 27.0f},
        {"cut-in state 13 at the band's bottom", 13, 5.0f, 11.0f, 0, 1, 0, 1, 10.0f},
        {"load above the band is clamped at 50", 0, 40.0f, 50.0f, 0, 1, 0, 1, 50.0f},
        {"load below the band is clamped at 0", 3, -20.0f, 0.0f, 0, 1, 0, 1, 0.0f},
        {"temperature 100 is no reading", RUNNING, 100.0f, 25.0f, 1, 1, 0, 0, 0.0f},
        {"a state that is not running", NOT_RUNNING, 10.0f, 25.0f, 1, 1, 0, 0, 0.0f},
        {"a silent node is skipped", RUNNING, 14.4f, 25.0f, 1, 0, 0, 1, 25.0f},
        {"model 525 circuits are skipped", RUNNING, 14.4f, 25.0f, 1, 1, 2, 1, 25.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refr_cd.circuit[0][0][CIRCUIT_CD_POST_DEFROST] = 0xFFFF;
        Case(1, 1, c.state, c.temp);
        ASSERT_EQ(Db_putval(c.answers, dbsy_node_status, 5, 51), AOK);
        ASSERT_EQ(Db_putval(c.type, rf52_type, 1, 1), AOK);
        ASSERT_EQ(Db_putfval(c.previous, rfct_mlc_loadvalue, 1, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.status_before, rfct_mlc_status, 1, 1, 1), AOK);
        Mlc_load_52x();
        EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), c.status);
        EXPECT_NEAR(Db_getfval(rfct_mlc_loadvalue, 1, 1, 1), c.load, 0.051f);
        if (c.status == 1 && c.answers && c.type == 0) {
            // The load factor is kept in tenths.
            EXPECT_NEAR(Db_getfval(rfct_mlc_loadfactor, 1, 1, 1), c.load / 25.0f, 0.051f);
            EXPECT_NEAR(Db_getfval(rfct_mlc_target, 1, 1, 1), 10.0f, 0.051f);
            EXPECT_NEAR(Db_getfval(rfct_mlc_current, 1, 1, 1), c.temp, 0.051f);
        }
    }
}

// A case that reports defrost gives no load until rfsg_post_defrost_delay minutes after its
// last defrost report.
TEST_F(Mlc, NoLoadUntilThePostDefrostDelayEnds)
{
    Circuits(1, 1);
    ASSERT_EQ(Db_putval(20, rfsg_post_defrost_delay, 1), AOK);
    Clock(10 * 3600);
    Run_seconds(65);  // 10:01:05, the step of 10:01 has run
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), 1);
    Case(1, 1, DEFROST, 10.0f);
    Run_seconds(60);  // 10:02:05: defrost seen
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), 0);
    Case(1, 1, RUNNING, 10.0f);
    Run_seconds(5 * 60);
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), 0) << "left defrost 5 minutes ago";
    Run_seconds(14 * 60);  // 10:21:05
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), 0);
    Run_seconds(60);  // 10:22:05, 1200 s after the defrost report
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), 1);
    EXPECT_EQ(refr_cd.circuit[0][0][CIRCUIT_CD_POST_DEFROST], 0xFFFF);
}

TEST_F(Mlc, EqualLoadsChooseTheFirstCaseAndAChangeRestartsTheFloat)
{
    Circuits(2, 2);
    // Case (1,2) and (2,1) equally loaded and highest; (1,1) and (2,2) lower.
    Case(1, 1, RUNNING, 8.0f);
    Case(1, 2, RUNNING, 15.0f);
    Case(2, 1, RUNNING, 15.0f);
    Case(2, 2, RUNNING, 6.0f);
    sg_float_pi[0].state = 1;
    Minutes(9 * 60 + 1, 1);
    EXPECT_EQ(Db_getval(rfct_mlc_circuit, 1), 1);
    EXPECT_EQ(Db_getval(rfct_mlc_case, 1), 2);
    EXPECT_EQ(sg_float_pi[0].state, 3);
    EXPECT_EQ(Word(rfct_mlc_today_min, 1, 2), 1);
    // Excluding circuit 1 leaves its loads as they were, but at the next quarter hour circuit
    // 2's case is chosen.
    ASSERT_EQ(Db_putval(0, rfct_mlc_include_circuit, 1, 1), AOK);
    Minutes(9 * 60 + 2, 13);
    EXPECT_EQ(Db_getval(rfct_mlc_circuit, 1), 1) << "no reselection before the quarter hour";
    Minutes(9 * 60 + 15, 1);
    EXPECT_EQ(Db_getval(rfct_mlc_circuit, 1), 2);
    EXPECT_EQ(Db_getval(rfct_mlc_case, 1), 1);
    EXPECT_EQ(Word(rfct_mlc_today_min, 1, 2), 14);
    EXPECT_EQ(Word(rfct_mlc_today_min, 2, 1), 1);
}

TEST_F(Mlc, NoValidCaseCountsTheMinutesWithoutAnMlcCase)
{
    Circuits(1, 2);
    Case(1, 1, NOT_RUNNING, 10.0f);
    Case(1, 2, DEFROST, 10.0f);
    Minutes(7 * 60, 10);
    EXPECT_EQ(Db_getval(rfct_mlc_circuit, 1), 0);
    EXPECT_EQ(Db_getval(rfct_mlc_case, 1), 0);
    EXPECT_EQ(Db_getval(rfct_mlc_today_min_all_ok, 1), 10);
    EXPECT_EQ(Word(rfct_mlc_today_min, 1, 1), 0);
}

TEST_F(Mlc, GroupsThatDoNotFloatOnTheLoadAreLeftAlone)
{
    Circuits(1, 1);
    ASSERT_EQ(Db_putval(3, rfsg_float_on_type, 1), AOK);
    Minutes(7 * 60, 3);
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), 0);
    EXPECT_EQ(Db_getval(rfct_mlc_today_min_all_ok, 1), 0);
}

// Case (1,1) low and steady all day; case (2,1) high from 08:00 and not running from 20:00.
TEST_F(Mlc, MinutesOfAVirtualDayAndTheAveragesAtMidnight)
{
    Circuits(2, 1);
    Case(1, 1, RUNNING, 10.0f);   // x = 25
    Case(2, 1, NOT_RUNNING, 25.0f);
    ASSERT_EQ(Db_putval(70, rfct_mlc_week_avg, 1, 2, 1), AOK);
    ASSERT_EQ(Db_putval(300, rfct_mlc_month_avg, 1, 2, 1), AOK);
    ASSERT_EQ(Db_putval(50, rfct_mlc_today_min_all_ok, 1), AOK);
    ASSERT_EQ(Db_putval(10, rfct_mlc_week_avg_all_ok, 1), AOK);
    ASSERT_EQ(Db_putval(20, rfct_mlc_month_avg_all_ok, 1), AOK);
    Minutes(1, 8 * 60 - 1);      // 00:01 to 07:59
    Case(2, 1, RUNNING, 25.0f);  // x = 100
    Minutes(8 * 60, 12 * 60);    // 08:00 to 19:59
    EXPECT_EQ(Db_getval(rfct_mlc_circuit, 1), 2);
    Case(2, 1, NOT_RUNNING, 25.0f);
    Minutes(20 * 60, 4 * 60);    // 20:00 to 23:59
    EXPECT_EQ(Db_getval(rfct_mlc_circuit, 1), 1);
    // At 00:01 (1,1)'s first load, 25 / 11 = 2.3, is a load factor of 0.1 in tenths: it is
    // found at once and is the MLC case every minute but those of (2,1), from the quarter hour
    // after its load passed (1,1)'s, 08:15, to 19:59.
    EXPECT_EQ(Word(rfct_mlc_today_min, 2, 1), 705);
    EXPECT_EQ(Word(rfct_mlc_today_min, 1, 1), 1439 - 705);
    EXPECT_EQ(Db_getval(rfct_mlc_today_min_all_ok, 1), 50);

    Minutes(0, 1);  // midnight: (1,1) counts its 735th minute, then the day rolls
    EXPECT_EQ(Word(rfct_mlc_week_avg, 1, 1), 735 / 7);
    EXPECT_EQ(Word(rfct_mlc_month_avg, 1, 1), 735 / 30);
    EXPECT_EQ(Word(rfct_mlc_week_avg, 2, 1), (6 * 70 + 705) / 7);
    EXPECT_EQ(Word(rfct_mlc_month_avg, 2, 1), (29 * 300 + 705) / 30);
    EXPECT_EQ(Word(rfct_mlc_today_min, 1, 1), 0);
    EXPECT_EQ(Word(rfct_mlc_today_min, 2, 1), 0);
    EXPECT_EQ(Db_getval(rfct_mlc_week_avg_all_ok, 1), (6 * 10 + 50) / 7);
    EXPECT_EQ(Db_getval(rfct_mlc_month_avg_all_ok, 1), (29 * 20 + 50) / 30);
    EXPECT_EQ(Db_getval(rfct_mlc_today_min_all_ok, 1), 0);
}

TEST_F(Mlc, OnceAMinuteFromItsFifthSecond)
{
    Circuits(1, 1);
    Clock(9 * 3600 + 60);
    Run_seconds(3);  // 09:01:03
    EXPECT_EQ(Db_getval(rfct_mlc_today_min, 1, 1, 1) + Db_getval(rfct_mlc_today_min_all_ok, 1), 0);
    Run_seconds(57);  // to 09:02:00
    EXPECT_EQ(Db_getval(rfct_mlc_today_min, 1, 1, 1) + Db_getval(rfct_mlc_today_min_all_ok, 1), 1);
    Run_seconds(5);
    EXPECT_EQ(Db_getval(rfct_mlc_today_min, 1, 1, 1) + Db_getval(rfct_mlc_today_min_all_ok, 1), 2);
}

class Mlc_records : public Case_fixture {
protected:
    void SetUp() override
    {
        Case_fixture::SetUp();
        Rack(1, {1});
        Group(1, 0, 1);
        Refr_select_rack(1);
        Refr_select_group(1);
        Refr_select_circuit(1);
    }
};

// Brevane records: offset 1 bit 0 cooling, offset 6 flags (bit 0 running, bits 1-2 defrost),
// offset 8 temperature and offset 10 setpoint in tenths; the band is s - 1 .. s + 1, so
// x = (t - (s - 1)) x 25: 25 at the setpoint. The node (33) is not the slot (3).
TEST_F(Mlc_records, BrevaneRecordGivesTheLoad)
{
    Node(NODE_TYPE_DM, 3, 33, "X");
    ASSERT_EQ(Db_putval(1, rfdm_num_of_dm_in_circ, 1, 1), AOK);
    ASSERT_EQ(Db_putval(3, rfdm_addr, 1, 1, 1), AOK);
    const struct {
        const char* name;
        uint8_t cooling;
        uint16_t flags;
        int16_t temp, setpoint;
        int status;
        float load, target;
    } cases[] = {
        {"at the setpoint: x 25", 1, 0x0001, 340, 340, 1, 25.0f, 34.0f},
        {"one degree above: x 50", 1, 0x0001, 350, 340, 1, 50.0f, 34.0f},
        {"not cooling", 0, 0x0001, 350, 340, 0, 0.0f, 0.0f},
        {"defrost flag", 1, 0x0005, 350, 340, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refr_cd.circuit[0][0][CIRCUIT_CD_POST_DEFROST] = 0xFFFF;
        ASSERT_EQ(Db_putfval(0.0f, rfct_mlc_loadvalue, 1, 1, 1), AOK);
        uint8_t rec[53] = {};
        rec[1] = c.cooling;
        put_u16le(rec + 6, c.flags);
        put_u16le(rec + 8, uint16_t(c.temp));
        put_u16le(rec + 10, uint16_t(c.setpoint));
        ASSERT_EQ(Db_puta(rec, octl_dm_current_value, BPINDEX, 3), AOK);
        Mlc_load_dm();
        EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), c.status);
        EXPECT_NEAR(Db_getfval(rfct_mlc_loadvalue, 1, 1, 1), c.load / 11.0f, 0.051f);
        if (c.status) {
            EXPECT_NEAR(Db_getfval(rfct_mlc_target, 1, 1, 1), c.target, 0.051f);
        }
    }
}

// JQV records: status offset 0 target, offset 18 flags (bit 0 running, 1, 5, 6 defrost);
// system temperature at offset 0; x = (t - cutout) x 50 / (cutin - cutout): 25 half way.
TEST_F(Mlc_records, JqvRecordsGiveTheLoad)
{
    Node(NODE_TYPE_DC, 4, 34, "X");
    ASSERT_EQ(Db_putval(1, rfdc_num_of_dc_in_circ, 1, 1), AOK);
    ASSERT_EQ(Db_putval(4, rfdc_addr, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(2.0f, rfdc_cutin, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(-2.0f, rfdc_cutout, 1, 1), AOK);
    const struct {
        uint8_t flags;
        int16_t temp;
        int status;
        float load;
    } cases[] = {
        {0x01, 20, 1, 50.0f},   // at cut-in: x 50
        {0x01, 0, 1, 25.0f},    // half way: x 25
        {0x01, -20, 1, 0.0f},   // at cut-out: x 0
        {0x03, 20, 0, 0.0f},    // defrost bit 1
        {0x21, 20, 0, 0.0f},    // defrost bit 5
        {0x41, 20, 0, 0.0f},    // defrost bit 6
        {0x9D, 20, 1, 50.0f},   // bits 2, 3, 4 and 7 are no defrost
        {0x00, 20, 0, 0.0f},    // not running
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temp);
        refr_cd.circuit[0][0][CIRCUIT_CD_POST_DEFROST] = 0xFFFF;
        ASSERT_EQ(Db_putfval(0.0f, rfct_mlc_loadvalue, 1, 1, 1), AOK);
        uint8_t status[30] = {};
        uint8_t temps[24] = {};
        put_u16le(status, uint16_t(int16_t(-15)));
        status[18] = c.flags;
        put_u16le(temps, uint16_t(c.temp));
        ASSERT_EQ(Db_puta(status, octl_dc_status, BPINDEX, 4), AOK);
        ASSERT_EQ(Db_puta(temps, octl_dc_system_temps, BPINDEX, 4), AOK);
        Mlc_load_dc();
        EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), c.status);
        EXPECT_NEAR(Db_getfval(rfct_mlc_loadvalue, 1, 1, 1), c.load / 11.0f, 0.051f);
        if (c.status) {
            EXPECT_NEAR(Db_getfval(rfct_mlc_target, 1, 1, 1), -1.5f, 0.051f);
        }
    }
}

// A generic node with a two-channel description: channel i's results are case i.
TEST_F(Mlc_records, GenericChannelsAreCasesOfTheCircuit)
{
    Node(NODE_TYPE_GN, 5, 35, "X");
    ASSERT_EQ(Db_putval(1, rfgn_num_of_gn_in_circ, 1, 1), AOK);
    ASSERT_EQ(Db_putval(5, rfgn_addr, 1, 1, 1), AOK);
    ASSERT_TRUE(Store_direct(octl_generic_file_idx, 3, 5));  // the slot is filled below
    ASSERT_EQ(Db_putval(1, octl_generic_category, 3, 2), AOK);
    device_desc* d = Device_desc_of_slot(3);
    d->channel_count_param = 9;
    for (int i = 0; i < 2; ++i) {
        device_channel_desc& ch = d->channel[i];
        ch.temp_param = uint16_t(20 + i);
        ch.band1_param = uint16_t(30 + i);
        ch.band2_param = uint16_t(40 + i);
        ch.status_param = uint16_t(50 + i);
        ch.status_count = 2;
        ch.status_value[0] = 7;  // running
        ch.status_kind[0] = 0;
        ch.status_value[1] = 8;  // defrost
        ch.status_kind[1] = 2;
    }
    auto node_value = [](int param, int v) {
        ASSERT_EQ(Db_putval(v, octl_generic_value, 5, param), AOK);
    };
    node_value(9, 2);
    // Channel 1: band 0 F .. 10 F (second .. first), 7.5 F: x 37.5. Channel 2 in defrost.
    node_value(20, 75);
    node_value(30, 100);
    node_value(40, 0);
    node_value(50, 7);
    node_value(21, 75);
    node_value(31, 100);
    node_value(41, 0);
    node_value(51, 8);
    Mlc_load_generic();
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), 1);
    EXPECT_NEAR(Db_getfval(rfct_mlc_loadvalue, 1, 1, 1), 37.5f / 11.0f, 0.051f);
    EXPECT_NEAR(Db_getfval(rfct_mlc_target, 1, 1, 1), 5.0f, 0.051f);
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 2), 0);
    EXPECT_NE(refr_cd.circuit[0][0][CIRCUIT_CD_POST_DEFROST], 0xFFFF);

    // MLC style 1: setpoint 5 F (first) +- differential 5 F (second): the same band. A status
    // value the list does not hold is kind 1: neither running nor defrost.
    refr_cd.circuit[0][0][CIRCUIT_CD_POST_DEFROST] = 0xFFFF;
    d->mlc_style = 1;
    node_value(30, 50);
    node_value(40, 50);
    node_value(51, 99);
    ASSERT_EQ(Db_putfval(0.0f, rfct_mlc_loadvalue, 1, 1, 1), AOK);
    Mlc_load_generic();
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 1), 1);
    EXPECT_NEAR(Db_getfval(rfct_mlc_loadvalue, 1, 1, 1), 37.5f / 11.0f, 0.051f);
    EXPECT_EQ(Db_getval(rfct_mlc_status, 1, 1, 2), 0);
}

}  // namespace
}  // namespace case_test

}  // namespace mlc_statistics_test_file
