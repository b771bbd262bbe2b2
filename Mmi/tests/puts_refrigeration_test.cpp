// The refrigeration puts: capacity patterns stepped as thermometer codes with the step's
// capacity, the locked first step, ordered leak set-point pairs, the limits of a few counts,
// the wrap of the suction-group overview, and the manual defrost checked against the limit on
// concurrent electric defrosts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/puts_manual_defrost.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_refrigeration_test_file {

namespace {

using cond_test::Conditions_fixture;

class RefrigerationPuts : public Conditions_fixture {
protected:
    void TearDown() override
    {
        Message_box(0, nullptr, nullptr, nullptr);
        erase_messagebox = 0;
        draw_messagebox = 0;
        Conditions_fixture::TearDown();
    }
    static void Enter(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
    static std::string Msg() { return msg_line.text; }
    // Suction group 1 with two compressors: the first with two unloaders (bits 0-2), the second
    // with one (bits 3-4); bit j has capacity 10 x (j + 1); manual patterns on.
    static void Two_compressors()
    {
        ASSERT_EQ(Db_putval(2, rfcp_num_of_comp, 1), AOK);
        ASSERT_EQ(Db_putval(2, rfcp_num_of_unld, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1, rfcp_num_of_unld, 1, 2), AOK);
        ASSERT_EQ(Db_putval(5, rfsg_point_count, 1), AOK);
        for (int j = 1; j <= 5; ++j) ASSERT_EQ(Db_putfval(10.0f * j, rfsg_point_capacity, 1, j), AOK);
        ASSERT_EQ(Db_putval(1, refr_manual_patterns, 1), AOK);
    }
    // The pattern line of compressor k on the screen row of step p (pages after the 2 + 3
    // compressor pages, seven steps a page, two rows a step).
    void Pattern_line(int k, int p)
    {
        At(uint16_t(k));
        page_num = 5 + (p - 1) / 7;
        line.row = uint8_t(2 * (((p - 1) % 7) + 3) - 1);
    }
};

TEST_F(RefrigerationPuts, PatternStepsRunThroughThermometerCodes)
{
    struct row {
        const char* name;
        int k;
        int32_t before, after;
        float capacity;
    } rows[] = {
        {"first compressor off to one stage", 1, 0x00, 0x01, 10},
        {"one to two stages", 1, 0x01, 0x03, 30},
        {"two to three stages", 1, 0x03, 0x07, 60},
        {"full back to off", 1, 0x07, 0x00, 0},
        {"not a thermometer code goes off", 1, 0x02, 0x00, 0},
        {"second compressor keeps the first's bits", 2, 0x03, 0x0B, 70},
        {"second compressor full to off", 2, 0x1B, 0x03, 30},
    };
    for (const row& r : rows) {
        Fresh_database();
        Two_compressors();
        Pattern_line(r.k, 4);
        ASSERT_EQ(Db_putval(r.before, refr_rack_pattern2, 1, 4), AOK);
        ASSERT_EQ(Db_putval(0, refr_rebuild_patterns), AOK);
        Set_pattern();
        EXPECT_EQ(Db_getval(refr_rack_pattern2, 1, 4), r.after) << r.name;
        EXPECT_FLOAT_EQ(Db_getfval(rfsg_step_capacity2, 1, 4), r.capacity) << r.name;
        EXPECT_EQ(Db_getval(refr_rebuild_patterns), 100) << r.name;
    }
}

TEST_F(RefrigerationPuts, FirstPatternStepAndAutomaticPatternsAreNotEdited)
{
    Two_compressors();
    Pattern_line(1, 1);
    Set_pattern();
    EXPECT_EQ(Db_getval(refr_rack_pattern2, 1, 1), 0);
    EXPECT_NE(Msg().find("This step must be off"), std::string::npos);
    ASSERT_EQ(Db_putval(0, refr_manual_patterns, 1), AOK);
    Pattern_line(1, 9);
    Set_pattern();
    EXPECT_EQ(Db_getval(refr_rack_pattern2, 1, 9), 0);
}

// Lines that name no step or compressor of the group store nothing and ask for no rebuild: a
// page before the pattern pages, a compressor past the group's count, a compressor whose bits
// lie past the 16-bit pattern word (four compressors of five stages need 20 bits).
TEST_F(RefrigerationPuts, PatternLinesOutsideTheGroupStoreNothing)
{
    struct row {
        const char* name;
        int comps, unloaders, k;
        int32_t page;
        uint8_t row;
    } rows[] = {
        {"page before the patterns", 2, 1, 1, 4, 9},
        {"compressor past the count", 2, 1, 3, 5, 9},
        {"bits past the pattern word", 4, 4, 4, 5, 9},
    };
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(r.comps, rfcp_num_of_comp, 1), AOK);
        for (int c = 1; c <= r.comps; ++c) ASSERT_EQ(Db_putval(r.unloaders, rfcp_num_of_unld, 1, c), AOK);
        ASSERT_EQ(Db_putval(1, refr_manual_patterns, 1), AOK);
        ASSERT_EQ(Db_putval(0, refr_rebuild_patterns), AOK);
        At(uint16_t(r.k));
        page_num = r.page;
        line.row = r.row;
        Set_pattern();
        for (int p = 1; p <= 7; ++p) EXPECT_EQ(Db_getval(refr_rack_pattern2, 1, p), 0) << r.name << " step " << p;
        EXPECT_EQ(Db_getval(refr_rebuild_patterns), 0) << r.name;
    }
    page_num = 1;
}

// The valve's auto/manual line: Manual (1) overrides the circuit's EEPR valve or the rack's
// water-cooled condenser valve with status 2 and keeps the choice in the line's own parameter
// of that point; any other value hands the valve back to the control. A valve that is not
// configured stores nothing and overrides nothing.
TEST_F(RefrigerationPuts, ValveAutoManualOverridesItsOutput)
{
    struct row {
        const char* name;
        void (*member)();
        uint16_t valve;
        bool configured;
        int32_t status_before, v, status, stored;
    } rows[] = {
        {"EEPR manual", Set_eepr_auto_man_state, rfct_temp_cntl_vo, true, 0, 1, 2, 1},
        {"EEPR back to auto", Set_eepr_auto_man_state, rfct_temp_cntl_vo, true, 2, 0, 0, 0},
        {"EEPR other value releases", Set_eepr_auto_man_state, rfct_temp_cntl_vo, true, 2, 2, 0, 2},
        {"WCC manual", Set_WCC_VO_auto_man_state, rfcd_wcc_temp_valve, true, 0, 1, 2, 1},
        {"WCC back to auto", Set_WCC_VO_auto_man_state, rfcd_wcc_temp_valve, true, 2, 0, 0, 0},
        {"WCC without a valve", Set_WCC_VO_auto_man_state, rfcd_wcc_temp_valve, false, 0, 1, 0, 0},
    };
    for (const row& r : rows) {
        Fresh_database();
        int point = 0;
        if (r.configured) {
            ASSERT_EQ(Db_putval(BP_ALLOCATE, r.valve, DIMLIST, &cur_dim), AOK) << r.name;
            point = int(Db_getval(r.valve, DIMLIST, &cur_dim));
            ASSERT_GE(point, 1) << r.name;
            ASSERT_EQ(Db_putval(r.status_before, anlg_override_status, BPINDEX, point), AOK) << r.name;
        }
        At(0);
        line.pnum = anlg_auto_manual_cntl;
        line.b = r.valve;
        Enter(r.v);
        r.member();
        if (!r.configured) {
            for (int bp = 1; bp <= 8; ++bp) EXPECT_EQ(Db_getval(anlg_override_status, BPINDEX, bp), 0) << r.name;
            continue;
        }
        EXPECT_EQ(Db_getval(anlg_override_status, BPINDEX, point), r.status) << r.name;
        EXPECT_EQ(Db_getval(anlg_auto_manual_cntl, BPINDEX, point), r.stored) << r.name;
    }
}

TEST_F(RefrigerationPuts, LeakSetPointPairsStayOrdered)
{
    struct row {
        uint16_t entered, other;
        int32_t other_value, v;
        bool stored;
        const char* message;
    } rows[] = {
        {rfct_leak_shutd_cutin, rfct_leak_shutd_cutout, 3000, 3000, false, "Invalid: Greater than cutout"},
        {rfct_leak_shutd_cutin, rfct_leak_shutd_cutout, 3000, 2800, true, ""},
        {rfct_leak_shutd_cutout, rfct_leak_shutd_cutin, 2900, 2900, false, "Invalid: Less than cutin"},
        {rfct_leak_horn_cutin, rfct_leak_horn_cutout, 500, 500, false, "Invalid: Less than cutout"},
        {rfct_leak_horn_cutin, rfct_leak_horn_cutout, 500, 600, true, ""},
        {rfct_leak_strobe_cutout, rfct_leak_strobe_cutin, 500, 500, false, "Invalid: Greater than cutin"},
        {glob_leak_alarm_cutin, glob_leak_alarm_cutout, 300, 300, false, "Invalid: Less than cutout"},
        {glob_leak_shunt_cutout, glob_leak_shunt_cutin, 300, 300, false, "Invalid: Greater than cutin"},
        {glob_leak_shunt_cutout, glob_leak_shunt_cutin, 300, 200, true, ""},
    };
    for (const row& r : rows) {
        Fresh_database();
        msg_line.text[0] = 0;
        At(0);
        line.pnum = r.entered;
        ASSERT_EQ(Db_putval(r.other_value, r.other, DIMLIST, &cur_dim), AOK);
        const int32_t before = Db_getval(r.entered, DIMLIST, &cur_dim);
        Enter(r.v);
        Put_leak_setpoint();
        EXPECT_EQ(Db_getval(r.entered, DIMLIST, &cur_dim), r.stored ? r.v : before) << r.message;
        if (!r.stored) {
            EXPECT_NE(Msg().find(r.message), std::string::npos) << Msg();
        }
    }
}

TEST_F(RefrigerationPuts, CountsOutsideTheirLimitsAreIgnored)
{
    struct row {
        const char* name;
        void (*member)();
        uint16_t pnum;
        int32_t v;
        bool stored;
    } rows[] = {
        {"six defrosts", Limit_num_of_defrost, rfdm_num_of_defr, 6, true},
        {"seven defrosts", Limit_num_of_defrost, rfdm_num_of_defr, 7, false},
        {"eleven light schedules", Put_rf52_num_of_lite_scheds, 0, 11, true},
        {"twelve light schedules", Put_rf52_num_of_lite_scheds, 0, 12, false},
    };
    for (const row& r : rows) {
        Fresh_database();
        At(0);
        const uint16_t p = r.pnum ? r.pnum : rfct_manual_defr_interval;
        line.pnum = r.pnum ? 0 : p;
        const int32_t before = Db_getval(p, DIMLIST, &cur_dim);
        Enter(r.v);
        r.member();
        EXPECT_EQ(Db_getval(p, DIMLIST, &cur_dim), r.stored ? r.v : before) << r.name;
    }
    for (int32_t v : {0, 6}) {
        cur_dim.index[DIM_SG] = 2;
        Enter(v);
        Set_cur_DIM_SG();
        EXPECT_EQ(cur_dim.index[DIM_SG], 2) << v;
    }
}

TEST_F(RefrigerationPuts, NextSuctionGroupWrapsToTheFirstRack)
{
    for (int rk = 1; rk <= 5; ++rk) {
        for (int i = 1; i <= 5; ++i) {
            const int32_t g = (rk == 1 || rk == 2) && i == 1 ? rk : 0;
            ASSERT_EQ(Db_putval(g, refr_sctn_grp_index, rk, i), AOK);
        }
    }
    cur_dim.index[DIM_SG] = 1;
    Next_suction_group_overview();
    EXPECT_EQ(cur_dim.index[DIM_RK], 2);
    EXPECT_EQ(cur_dim.index[DIM_SG], 2);
    Next_suction_group_overview();
    EXPECT_EQ(cur_dim.index[DIM_RK], 1);
    EXPECT_EQ(cur_dim.index[DIM_SG], 1);
    EXPECT_NE(line.link, 0);
}

TEST_F(RefrigerationPuts, RackLabelStartsWithACapital)
{
    struct row {
        const char* entered;
        const char* stored;
    } rows[] = {{"north", "North"}, {"North", "North"}, {"5 door", "5 door"}, {"-A-", "-A-"}, {" b", " b"}};
    for (const row& r : rows) {
        Fresh_database();
        At(0);
        line.pnum = refr_oil_type;  // any text of the rack
        Reset_line_value();
        line_value.kind = LINE_KIND_TEXT;
        std::strncpy(line_value.text, r.entered, sizeof line_value.text - 1);
        Save_rack_label();
        char text[32] = {};
        Db_gets(text, refr_oil_type, DIMLIST, &cur_dim);
        EXPECT_STREQ(text, r.stored) << r.entered;
    }
}

// A single-compressor line writes at its own rack: the second existing rack (slot 3), whose group
// is slot 4; the selection moves there, so the float page that follows shows that group. Enter
// on the line's rack selects it the same way, with its first circuit.
TEST_F(RefrigerationPuts, SingleCompressorLinesWriteTheirRacksGroup)
{
    for (int slot : {1, 3}) ASSERT_EQ(Db_putval(1, refr_rack_exists, slot), AOK);
    ASSERT_EQ(Db_putval(1, refr_sctn_grp_index, 1, 1), AOK);
    ASSERT_EQ(Db_putval(4, refr_sctn_grp_index, 3, 1), AOK);
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CP] = 3;
    At(2);
    line.pnum = rfcp_type;
    Enter(1);
    Put_single_comp_fld();
    EXPECT_EQ(Db_getval(rfcp_type, 4), 1);
    EXPECT_EQ(Db_getval(rfcp_type, 1), 0);
    EXPECT_EQ(Db_getval(rfcp_type, 2), 0) << "not the slot of the line's number";
    EXPECT_EQ(cur_dim.index[DIM_RK], 3);
    EXPECT_EQ(cur_dim.index[DIM_SG], 4);
    EXPECT_EQ(cur_dim.index[DIM_CP], 1);

    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 6;
    At(2);
    Set_single_comp_num();
    EXPECT_EQ(cur_dim.index[DIM_RK], 3);
    EXPECT_EQ(cur_dim.index[DIM_SG], 4);
    EXPECT_EQ(cur_dim.index[DIM_CT], 1);
}

// Rack 1 with suction group 1 and circuits 1 (selected, own boards) and 2 (electric defrost at
// 06:00 for 60 minutes); the limit of the group on with a maximum of 1.
class ManualDefrost : public RefrigerationPuts {
protected:
    void SetUp() override
    {
        RefrigerationPuts::SetUp();
        At(0);
        line.pnum = rfct_manual_defr_state;
        ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
        ASSERT_EQ(Db_putval(1, refr_sctn_grp_index, 1, 1), AOK);
        ASSERT_EQ(Db_putval(2, rfct_num_of_circuits, 1), AOK);
        ASSERT_EQ(Db_putval(0, rfct_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(0, rfct_type, 1, 2), AOK);
        ASSERT_EQ(Db_putval(4, rfct_defr_type, 1, 2), AOK);
        ASSERT_EQ(Db_putval(1, rfct_defr_num_per_day, 1, 2), AOK);
        ASSERT_EQ(Db_putval(60, rfct_defr_interval, 1, 2), AOK);
        ASSERT_EQ(Db_putval(600, rfct_defr_start_time, 1, 2, 1), AOK);
        ASSERT_EQ(Db_putval(30, rfct_manual_defr_interval, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1, rfct_defr_auto_sched_enable, 1), AOK);
        ASSERT_EQ(Db_putval(1, rfct_defr_auto_sched_max, 1), AOK);
        ASSERT_EQ(Db_putval(0, rfct_manual_defr_state, 1, 1), AOK);
    }
    static int32_t State() { return Db_getval(rfct_manual_defr_state, 1, 1); }
};

TEST_F(ManualDefrost, StoredOrConfirmedByTheProfile)
{
    struct row {
        const char* name;
        int32_t enable, max, now, v, algo;
        bool box;
        int32_t state;
    } rows[] = {
        {"limit off: stored at once", 0, 1, 370, 1, 0, false, 1},
        {"overlaps the scheduled defrost", 1, 1, 350, 1, 0, true, 0},
        {"ends before it", 1, 1, 320, 1, 0, false, 1},
        {"limit of two allows the overlap", 1, 2, 350, 1, 0, false, 1},
        {"limit of 0 always asks", 1, 0, 100, 1, 0, true, 0},
        {"manual off while not defrosting: ignored", 1, 1, 350, 2, 0, false, 0},
        {"manual off while defrosting: stored", 1, 1, 350, 2, 3, false, 2},
        {"manual off during a manual defrost: stored", 1, 1, 350, 2, 4, false, 2},
    };
    for (const row& r : rows) {
        Message_box(0, nullptr, nullptr, nullptr);
        draw_messagebox = 0;
        ASSERT_EQ(Db_putval(0, rfct_manual_defr_state, 1, 1), AOK);
        ASSERT_EQ(Db_putval(r.enable, rfct_defr_auto_sched_enable, 1), AOK);
        ASSERT_EQ(Db_putval(r.max, rfct_defr_auto_sched_max, 1), AOK);
        ASSERT_EQ(Db_putval(r.now, syst_current_day_min), AOK);
        ASSERT_EQ(Db_putval(r.algo, rfct_algo_status, 1, 1), AOK);
        Enter(r.v);
        Set_manual_defrost();
        EXPECT_EQ(draw_messagebox != 0, r.box) << r.name;
        EXPECT_EQ(State(), r.state) << r.name;
        if (r.box) {  // the box's text and title
            EXPECT_NE(std::strstr(msg_box.text, "the maximum allowed concurrent"), nullptr) << msg_box.text;
            EXPECT_NE(std::strstr(msg_box.title, "Manual Defrost"), nullptr);
        }
    }
}

// The selected circuit's own schedule is not counted against its manual defrost: at 01:10
// inside its own electric defrost of 01:00 to 02:00 a limit of 1 still takes Manual On.
TEST_F(ManualDefrost, TheCircuitsOwnScheduleIsNotCounted)
{
    ASSERT_EQ(Db_putval(4, rfct_defr_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfct_defr_num_per_day, 1, 1), AOK);
    ASSERT_EQ(Db_putval(60, rfct_defr_interval, 1, 1), AOK);
    ASSERT_EQ(Db_putval(100, rfct_defr_start_time, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(70, syst_current_day_min), AOK);
    Enter(1);
    Set_manual_defrost();
    EXPECT_EQ(draw_messagebox, 0);
    EXPECT_EQ(State(), 1);
}

TEST_F(ManualDefrost, ConfirmationKeys)
{
    ASSERT_EQ(Db_putval(350, syst_current_day_min), AOK);
    Enter(1);
    Set_manual_defrost();
    ASSERT_TRUE(draw_messagebox);
    EXPECT_EQ(Msgbox_filter_key('7'), 0);
    EXPECT_EQ(State(), 0);
    Msgbox_filter_key('2');
    EXPECT_EQ(State(), 0);
    EXPECT_TRUE(erase_messagebox);
    Message_box(0, nullptr, nullptr, nullptr);
    Set_manual_defrost();
    Msgbox_filter_key('1');
    EXPECT_EQ(State(), 1);
}

// What the profile counts over the rack: a second suction group of the rack (group 3) with a
// circuit of each kind; own-board kinds 0, 1 and 6 by their electric schedule, a 52x case controller only when it controls the defrost and it is electric, kinds 3
// to 5 never.
TEST_F(ManualDefrost, TheProfileCountsTheRacksElectricSchedules)
{
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(3, refr_sctn_grp_index, 1, 2), AOK);
    ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 3), AOK);
    // The requested defrost (30 minutes from 00:00) stays clear of the minutes looked at.
    ASSERT_EQ(Db_putval(0, syst_current_day_min), AOK);
    struct row {
        const char* name;
        int32_t kind, defr_type, cntl, electric, starts;
        int minute;   // the start of the circuit's first defrost (08:00)
        int counted;  // the count there after the check
    } rows[] = {
        {"kind 6, electric", 6, 4, 0, 0, 1, 480, 1},
        {"kind 1, electric", 1, 4, 0, 0, 1, 480, 1},
        {"kind 0, gas", 0, 2, 0, 0, 1, 480, 0},
        {"52x, electric, controlled", 2, 0, 1, 1, 1, 480, 1},
        {"52x, not electric", 2, 0, 1, 0, 1, 480, 0},
        {"52x, defrost not controlled", 2, 0, 0, 1, 1, 480, 0},
        {"kind 3", 3, 4, 1, 1, 1, 480, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(Db_putval(r.kind, rfct_type, 3, 1), AOK);
        ASSERT_EQ(Db_putval(r.defr_type, rfct_defr_type, 3, 1), AOK);
        ASSERT_EQ(Db_putval(r.starts, rfct_defr_num_per_day, 3, 1), AOK);
        ASSERT_EQ(Db_putval(10, rfct_defr_interval, 3, 1), AOK);
        ASSERT_EQ(Db_putval(800, rfct_defr_start_time, 3, 1, 1), AOK);
        ASSERT_EQ(Db_putval(r.cntl, rf52_defr_cntl, 3, 1), AOK);
        ASSERT_EQ(Db_putval(r.electric, rf52_defr_is_electric, 3, 1), AOK);
        ASSERT_EQ(Db_putval(r.starts, rf52_defr_num_per_day_sp, 3, 1), AOK);
        ASSERT_EQ(Db_putval(10, rf52_defr_duration_sp, 3, 1), AOK);
        ASSERT_EQ(Db_putval(800, rf52_defr_start_time_sp, 3, 1, 1), AOK);
        Manual_defrost_exceeds_limit(0);
        EXPECT_EQ(Defrost_profile()[r.minute], r.counted);
        EXPECT_EQ(Defrost_profile()[r.minute + 9], r.counted) << "the last minute of ten";
        EXPECT_EQ(Defrost_profile()[r.minute + 10], 0);
    }
}

// A 52x case controller's manual defrost (entered as 3 or 1) lasts its own maximum period, not
// the own-board circuit's interval; the confirmation stores Manual On.
TEST_F(ManualDefrost, CaseControllerDefrostUsesItsOwnLength)
{
    ASSERT_EQ(Db_putval(2, rfct_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(320, syst_current_day_min), AOK);  // 05:20; the scheduled one starts 06:00
    struct row {
        int32_t v, period;
        bool box;
    } rows[] = {{3, 100, true}, {1, 100, true}, {3, 30, false}};
    for (const row& r : rows) {
        Message_box(0, nullptr, nullptr, nullptr);
        draw_messagebox = 0;
        ASSERT_EQ(Db_putval(0, rfct_manual_defr_state, 1, 1), AOK);
        ASSERT_EQ(Db_putval(r.period, wk52_manual_max_def_period), AOK);
        // The own-board interval would end at 05:50, before the scheduled defrost.
        ASSERT_EQ(Db_putval(30, rfct_manual_defr_interval, 1, 1), AOK);
        Enter(r.v);
        Set_manual_defrost();
        EXPECT_EQ(draw_messagebox != 0, r.box) << r.v << " " << r.period;
        if (r.box) {
            Msgbox_filter_key('1');
            EXPECT_EQ(State(), 1) << r.v;
        }
    }
}

TEST_F(ManualDefrost, NothingWrapsPastMidnight)
{
    ASSERT_EQ(Db_putval(2350, rfct_defr_start_time, 1, 2, 1), AOK);
    ASSERT_EQ(Db_putval(30, syst_current_day_min), AOK);
    EXPECT_FALSE(Manual_defrost_exceeds_limit(0));
    EXPECT_EQ(Defrost_profile()[1439], 1);
    EXPECT_EQ(Defrost_profile()[29], 0);
    EXPECT_EQ(Defrost_profile()[30], 1);
    ASSERT_EQ(Db_putval(1430, syst_current_day_min), AOK);
    EXPECT_TRUE(Manual_defrost_exceeds_limit(0));
}

}  // namespace

namespace {

// The screen choices open this system's screens: a circuit's defrost schedule by its type (a
// type without a schedule clears the link), the float screen only for a rack with a single
// suction group, and a line keeps its own link where no screen exists.
TEST_F(RefrigerationPuts, ScreenChoicesOpenTheScreensOfTheSelection)
{
    const struct {
        int32_t type;
        uint16_t link;
    } circuits[] = {{0, SCN_01_0218}, {1, SCN_01_0215}, {2, SCN_01_0223},
                    {3, 0},           {4, SCN_01_0252}, {5, SCN_01_0234}};
    cur_dim.index[DIM_SG] = 1;
    for (const auto& c : circuits) {
        ASSERT_EQ(Db_putval(c.type, rfct_type, 1, 2), AOK);
        At(2);
        line.link = SCN_01_0141;
        Change_defrost_sched_screen();
        EXPECT_EQ(line.link, c.link) << "type " << c.type;
        EXPECT_EQ(cur_dim.index[DIM_CT], 2);
    }
    cur_dim.index[DIM_RK] = 1;
    for (int32_t groups : {1, 2}) {
        ASSERT_EQ(Db_putval(groups, refr_num_of_sctn_grps_per_rack, 1), AOK);
        line.link = 0;
        Set_case_loading_screen();
        EXPECT_EQ(line.link, groups == 1 ? SCN_01_0262 : 0) << groups;
        line.link = 0;
        Set_defrost_map_screen();
        EXPECT_EQ(line.link, groups == 1 ? SCN_01_0260 : 0) << groups;
    }
    Set_refrig_alarm_screen();
    EXPECT_EQ(line.link, SCN_04_1101);
}

}  // namespace

namespace {

// Starting or stopping a rack's alarm suspension stores the state and audits it; a store the
// database refuses is told as a failure, keeps the old state and writes no audit entry (and a
// refused stop leaves the keys and the dialog as they were).
TEST_F(RefrigerationPuts, RackAlarmSuspensionAuditsOnlyAStoredChange)
{
    constexpr int RK = 2;
    struct {
        const char* what;
        void (*put)();
        int32_t before, after;
        bool refused;
    } const cases[] = {
        {"start", Start_rack_alarm_suspension, 0, 3, false},
        {"stop", Stop_rack_alarm_suspension, 3, 2, false},
        {"start refused", Start_rack_alarm_suspension, 0, 0, true},
        {"stop refused", Stop_rack_alarm_suspension, 3, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        ASSERT_EQ(Db_putval(c.before, refr_rack_alarm_override, RK), AOK);
        cur_dim.index[DIM_RK] = RK;
        if (c.refused) db_change_hook_override[Db_pidx(refr_rack_alarm_override)] = [](param_change_ctx*) { return int(VAL); };
        Show_msg_line("");
        keyboard_disabled = 0;
        const int32_t audits = Db_getval(audt_next_bnum);
        c.put();
        EXPECT_EQ(Db_getval(refr_rack_alarm_override, RK), c.after);
        EXPECT_EQ(Db_getval(audt_next_bnum) != audits, !c.refused) << "an audit entry, only for a stored change";
        if (c.refused) {
            EXPECT_NE(Msg().find("Operation Failed"), std::string::npos) << Msg();
            EXPECT_EQ(keyboard_disabled, 0);
        }
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        keyboard_disabled = 0;
    }
}

}  // namespace

}  // namespace puts_refrigeration_test_file
