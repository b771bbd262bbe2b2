// The rack, condenser and compressor value functions against configured racks: the split
// condenser's state by method and valves, the target mode's migration, capacity with its
// unloaders, the rack selection lines, the averaged sensors, the second-speed target and the
// extra rebuilds of the heat-reclaim and pump lines.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/field_phrases.h"
#include "refrigeration/countdowns.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_rack_ext_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int RACK = 1;

class RackExtGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        extra_refresh = 0;
    }
    void TearDown() override
    {
        Refr_stop_countdowns();
        Conditions_fixture::TearDown();
    }
    template <class... I>
    static int Allocate(uint16_t ref, I... idx)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, idx...), AOK);
        return Db_getval(ref, idx...);
    }
    std::string Serve(void (*member)(), uint16_t o = 0, uint16_t pnum = 0, uint16_t object = 0)
    {
        line = screen_field_default;
        line.o = o;
        line.pnum = pnum;
        line.object = object;
        Reset_line_value();
        member();
        return line_value.text;
    }
};

TEST_F(RackExtGets, SplitStatusByMethodAndValves)
{
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "Split " + std::to_string(k);
        ASSERT_EQ(Db_puts(name.c_str(), rfcd_split_name, RACK, k), AOK);
    }
    struct row {
        const char* name;
        int method;
        int single_on;
        std::initializer_list<int> on;
        const char* text;
    } rows[] = {
        {"single valve off", 0, 0, {1, 2, 3}, "Off"},
        {"single valve on", 0, 1, {}, "On"},
        {"method 1, valve 1", 1, 0, {1}, "Split 1"},
        {"method 1, valve 2 wins", 1, 0, {1, 2}, "Split 2"},
        {"method 2, valve 1 alone", 2, 0, {1}, "Split 1"},
        {"method 2, valves 1 and 2: the third name", 2, 0, {1, 2}, "Split 3"},
        {"method 2, valve 2 alone", 2, 0, {2}, "Split 2"},
        {"method 3, valves 1 and 2 without 3", 3, 0, {1, 2}, "Split 2"},
        {"method 3, valve 3", 3, 0, {3}, "Split 3"},
        {"method 3, none", 3, 0, {}, "Off"},
    };
    for (const row& r : rows) {
        // The method's hook allocates and frees the valves it uses.
        ASSERT_EQ(Db_putval(r.method, rfcd_split_method, RACK), AOK);
        const int single = Db_getval(rfcd_split_vlv, RACK) ? Db_getval(rfcd_split_vlv, RACK) : Allocate(rfcd_split_vlv, RACK);
        int valve[4] = {};
        for (int k = 1; k <= 3; ++k)
            valve[k] = Db_getval(rfcd_split_vlv_multi, RACK, k) ? Db_getval(rfcd_split_vlv_multi, RACK, k)
                                                                  : Allocate(rfcd_split_vlv_multi, RACK, k);
        ASSERT_EQ(Db_putval(r.single_on, digi_current_value, BPINDEX, single), AOK);
        for (int k = 1; k <= 3; ++k) ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, valve[k]), AOK);
        for (int k : r.on) ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, valve[k]), AOK);
        EXPECT_EQ(Serve(Get_split_status), r.text) << r.name;
    }
}

TEST_F(RackExtGets, TargetModeTwoShowsAsTwoAndIsStoredAsThree)
{
    struct row {
        int stored, shown, after;
    } rows[] = {{1, 1, 1}, {2, 2, 3}, {3, 2, 3}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.stored, rfcd_target_mode, RACK), AOK);
        Serve(Get_non_inv_cond_target_ctrl);
        EXPECT_EQ(line_value.value, r.shown) << r.stored;
        EXPECT_EQ(Db_getval(rfcd_target_mode, RACK), r.after) << r.stored;
    }
}

TEST_F(RackExtGets, CapacityWithItsUnloaders)
{
    ASSERT_EQ(Db_putfval(20.0f, rfcp_btus, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0, rfcp_num_of_unld, 1, 1), AOK);
    EXPECT_EQ(Serve(Compressor_cap_info), "20.0hp ");
    ASSERT_EQ(Db_putval(2, rfcp_num_of_unld, 1, 1), AOK);
    ASSERT_EQ(Db_putval(50, rfcp_unld_pct, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(75, rfcp_unld_pct, 1, 1, 2), AOK);
    ASSERT_EQ(Db_putval(2, rfsg_capacity_type), AOK);
    EXPECT_EQ(Serve(Compressor_cap_info), "20.0kW ( Unloaders 50% 75% )");
}

// The rack lines show the n-th existing rack (slots 1 and 3 here) and leave the menus' rack: the
// lines after them on a screen keep showing the rack chosen.
TEST_F(RackExtGets, RackLinesShowTheNthExistingRack)
{
    for (int slot : {1, 3}) ASSERT_EQ(Db_putval(1, refr_rack_exists, slot), AOK);
    ASSERT_EQ(Db_puts("C", refr_racks_id, 3), AOK);
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 3), AOK);
    ASSERT_EQ(Db_putval(1, rfcd_cond_style, 3), AOK);
    ASSERT_EQ(Db_putval(3, refr_num_of_sctn_grps_per_rack, 1), AOK);
    cur_dim.index[DIM_RK] = 1;
    EXPECT_EQ(Serve(Get_rack_id, 2, 0, FPH_Rack_fmt), "Rack C");
    Serve(Get_number_of_sucts, 2);
    EXPECT_EQ(line_value.value, 2);
    Serve(Get_number_of_sucts, 1);
    EXPECT_EQ(line_value.value, 3);
    Serve(Get_condenser_config, 2);
    EXPECT_EQ(line_value.value, 1);
    Serve(Get_condenser_config, 1);
    EXPECT_EQ(line_value.value, 0);
    EXPECT_EQ(cur_dim.index[DIM_RK], 1) << "the menus' rack stays";
    EXPECT_EQ(Serve(Get_rack_id, 3, 0, FPH_Rack_fmt), "") << "no third rack";
    EXPECT_EQ(line_value.kind, LINE_KIND_TEXT);
}

// A single-compressor line reads at its own rack (the second existing, slot 3), that rack's
// suction group (slot 4) and the first compressor, and leaves the menus' selection as it was.
TEST_F(RackExtGets, SingleCompressorLineReadsItsRacksGroupAndFirstCompressor)
{
    for (int slot : {1, 3}) ASSERT_EQ(Db_putval(1, refr_rack_exists, slot), AOK);
    ASSERT_EQ(Db_putval(4, refr_sctn_grp_index, 3, 1), AOK);
    ASSERT_EQ(Db_putfval(12.5f, rfcp_btus, 4, 1), AOK);
    ASSERT_EQ(Db_putfval(30.0f, rfcp_btus, 2, 1), AOK);  // group 2, the slot a line number 2 would name
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CP] = 4;
    Serve(Get_single_comp_fld, 2, rfcp_btus);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_FLOAT_EQ(Line_value_float(), 12.5f);
    EXPECT_EQ(cur_dim.index[DIM_RK], 1);
    EXPECT_EQ(cur_dim.index[DIM_SG], 1);
    EXPECT_EQ(cur_dim.index[DIM_CP], 4);
}

TEST_F(RackExtGets, AveragedSensorsByTheirType)
{
    const int temp = Allocate(rfcd_avg_cond_temp, RACK, 1);
    const int pres = Allocate(rfcd_avg_cond_pres, RACK, 2);
    ASSERT_EQ(Db_puts("Cond In", anlg_name, BPINDEX, temp), AOK);
    ASSERT_EQ(Db_putfval(95.0f, anlg_current_value, BPINDEX, temp), AOK);
    ASSERT_EQ(Db_putfval(200.0f, anlg_current_value, BPINDEX, pres), AOK);
    ASSERT_EQ(Db_putval(1, rfcd_avg_cond_type, RACK, 1), AOK);
    ASSERT_EQ(Db_putval(0, rfcd_avg_cond_type, RACK, 2), AOK);
    EXPECT_EQ(Serve(Condenser_avg_sensor_name, 1), "Cond In");
    EXPECT_EQ(Serve(Condenser_avg_sensor_val, 1).substr(0, 6), " 95.0 ");
    EXPECT_EQ(Serve(Condenser_avg_sensor_val, 2).substr(0, 6), "200.0 ");
    EXPECT_EQ(Serve(Condenser_avg_sensor_excluded, 1), " ") << "a temperature sensor";
    EXPECT_NE(Serve(Condenser_avg_sensor_excluded, 2), " ") << "saturation of the pressure";
    ASSERT_EQ(Db_putval(2, rfcd_avg_cond_num, RACK), AOK);
    ASSERT_EQ(Db_putval(1, rfcd_avg_cond_exclude, RACK, 2), AOK);
    EXPECT_EQ(Serve(Condenser_avg_sensor_excluded, 2), "(Excluded)");
}

TEST_F(RackExtGets, SecondSpeedTargetAddsTheStagingDifferential)
{
    ASSERT_EQ(Db_putfval(75.0f, rfcd_target_temp, RACK), AOK);
    ASSERT_EQ(Db_putfval(10.0f, rfcd_staging_diff, RACK), AOK);
    cur_dim.index[DIM_FN] = 1;
    Serve(Get_sat_evap_2_speed_target);
    EXPECT_FLOAT_EQ(Line_value_float(), 75.0f);
    cur_dim.index[DIM_FN] = 2;
    Serve(Get_sat_evap_2_speed_target);
    EXPECT_FLOAT_EQ(Line_value_float(), 85.0f);
}

TEST_F(RackExtGets, AutoDefrostScheduleErrors)
{
    struct row {
        int error;
        const char* text;
    } rows[] = {{0, " "}, {1, "Exceeded concurrent defrost limit!"}, {2, "Failed to auto-configure circuit(s)"}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.error, rfct_defr_auto_error, 1), AOK);
        EXPECT_EQ(Serve(Get_auto_defrost_sched_error), r.text);
    }
}

TEST_F(RackExtGets, HeatReclaimCountdownRebuildsTheScreenOnceWhenItStartsAndStops)
{
    cur_dim.index[DIM_RKHRS] = 1;
    ASSERT_EQ(Db_putval(5, rfhr_algo_status, RACK, 1), AOK);
    refr_cd.heat_reclaim[0][0] = 120;
    Serve(Get_heat_reclaim_stat, 0, rfhr_algo_status);
    EXPECT_EQ(extra_refresh, 5);
    extra_refresh = 0;
    Serve(Get_heat_reclaim_stat, 0, rfhr_algo_status);
    EXPECT_EQ(extra_refresh, 0) << "already shown";
    Serve(Get_heat_reclaim_min_off_timer);
    EXPECT_EQ(line_value.value, 120);
    refr_cd.heat_reclaim[0][0] = 0xFFFF;
    Serve(Get_heat_reclaim_stat, 0, rfhr_algo_status);
    EXPECT_EQ(extra_refresh, 5) << "stopped";

    extra_refresh = 0;
    for (int state : {2, 3, 0}) {
        ASSERT_EQ(Db_putval(state, rfcd_wcc_pump_switch_state, RACK), AOK);
        Serve(Get_WCC_pump_status, 0, rfcd_wcc_pump_switch_state);
        EXPECT_EQ(line_value.value, state);
    }
    EXPECT_EQ(extra_refresh, 5);
}

// Only statuses 5 to 7 with the selected stage's own countdown running ask for the rebuild; the
// pump asks for it in state 3 as in state 2. Each case starts from nothing shown.
TEST_F(RackExtGets, RebuildFollowsTheSelectedStageAndEveryShownState)
{
    constexpr int STAGE = 2;
    cur_dim.index[DIM_RKHRS] = STAGE;
    struct hr_case {
        int32_t status;
        uint16_t first, selected;  // countdowns of stage 1 and of the selected stage
        uint8_t rebuild;
    };
    const hr_case cases[] = {
        {7, 0, 60, 5},        // the last running status
        {4, 0, 60, 0},        // not a countdown status
        {8, 0, 60, 0},
        {6, 60, 0, 0},        // only another stage counts down
        {6, 60, 0xFFFF, 0},   // stopped
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.status, rfhr_algo_status, RACK, STAGE), AOK);
        ASSERT_EQ(Db_putval(5, rfhr_algo_status, RACK, 1), AOK);
        refr_cd.heat_reclaim[0][0] = c.first;
        refr_cd.heat_reclaim[0][STAGE - 1] = c.selected;
        extra_refresh = 0;
        Serve(Get_heat_reclaim_stat, 0, rfhr_algo_status);
        EXPECT_EQ(extra_refresh, c.rebuild) << c.status << " " << c.first << " " << c.selected;
        // Back to nothing shown for the next case.
        refr_cd.heat_reclaim[0][STAGE - 1] = 0;
        Serve(Get_heat_reclaim_stat, 0, rfhr_algo_status);
    }

    for (int32_t state : {3, 1}) {
        extra_refresh = 0;
        ASSERT_EQ(Db_putval(state, rfcd_wcc_pump_switch_state, RACK), AOK);
        Serve(Get_WCC_pump_status, 0, rfcd_wcc_pump_switch_state);
        EXPECT_EQ(extra_refresh, 5) << state;  // 3 shows the pump, 1 hides it again
    }
}

}  // namespace

}  // namespace gets_rack_ext_test_file
