// A rack with one suction group run pass by pass in virtual time, for the tests of the capacity
// regulation, the neutral-zone stepping and the floating suction.
//
// Each pass advances the virtual clock by the refrigeration interval, publishes the clock
// parameters, ticks the group's countdowns once per second of it as the refrigeration task does,
// and runs the group's regulation with the walk set to rack 1, group 1. Sensors and relays are
// real board points of the database, so a failed sensor is a point reporting a value error.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "control/regulators.h"
#include "kernel/countdown.h"
#include "kernel/rtim.h"
#include "kernel/tests/kernel_fixture.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/floating_suction.h"
#include "refrigeration/networked_circuits.h"
#include "refrigeration/neutral_zone.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_regulation.h"
#include "refrigeration/suction_sensors.h"
#include "testsupport/held_hooks.h"

namespace suction_test {

inline constexpr int GROUP = 1;
inline constexpr int RACK = 1;
inline constexpr int INTERVAL = 5;  // seconds between refrigeration passes

// Board slots and addresses of the test points.
inline constexpr int SUCTION_SLOT = 1;
inline constexpr int SUCTION_ADDRESS = 301;
inline constexpr int CASE_SENSOR_SLOT = 2;
inline constexpr int CASE_SENSOR_ADDRESS = 302;

class Suction_fixture : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        // Tables of cases call SetUp again: the hooks as they were before the first call.
        if (!hooks_saved_) std::memcpy(saved_hooks_, db_change_hook_override, sizeof saved_hooks_);
        hooks_saved_ = true;
        test_hooks::Hold_plant_hooks();
        Db_rebuild_points();
        Update_system_clock(0);
        Db_putval(1, refr_num_of_racks);
        Db_putval(1, refr_rack_exists, RACK);
        Db_putval(1, refr_num_of_sctn_grps_per_rack, RACK);
        Db_putval(GROUP, refr_sctn_grp_index, RACK, 1);
        Db_putval(INTERVAL, syst_refr_algo_interval);
        Walk_to_group();
        Sg_regulation_reset();
        Suction_sensor_log_reset();
        Nz_fault_log_reset();
        Regulator_fault_log_reset();
        std::memset(&refr_cd, 0xFF, sizeof refr_cd);
        for (uint8_t& f : unload_on_high_discharge_flag) f = 0;
        for (uint8_t& l : lead_compressor) l = 1;
        for (uint8_t& a : alternate_pattern) a = 0;
        Floating_suction_reset();
        // What the task's set-up does for the group.
        Nz_reset(&nz_records[GROUP - 1]);
        Init_adaptive_pi(&sg_float_pi[GROUP - 1], 1, 100.0f, -100.0f);
        Db_putval(1, refr_rack_pattern1_index, GROUP);
        Timer16_set(&refr_cd.group[GROUP - 1][SG_CD_TEMP_MOD],
                    uint16_t(Db_getval(rfsg_temp_mod_interval, GROUP)));
        Timer16_set(&refr_cd.group[GROUP - 1][SG_CD_FLOAT_SAMPLE], 60);
        Db_putval(8, rfsg_actual_sensitivity, GROUP);
        Db_putval(0, rfsg_adjusted_accum, GROUP);
        Db_putval(8, rfsg_algo_sctn_status, GROUP);
        Set_float(rfsg_target_psi, 40.0f);
        Add_analog_point(rfsg_sctn_psi, SUCTION_SLOT, SUCTION_ADDRESS);
        Set_pressure(40.0f);
    }

    // Leaves the module state as a fresh program has it, for the tests that follow.
    void TearDown() override
    {
        std::memset(&refr_cd, 0, sizeof refr_cd);
        for (uint8_t& f : unload_on_high_discharge_flag) f = 0;
        for (uint8_t& l : lead_compressor) l = 0;
        for (uint8_t& a : alternate_pattern) a = 0;
        for (uint8_t& n : number_of_hot_gas_defrosts) n = 0;
        pending_suct_status = 0;
        for (nz_rec& r : nz_records) r = nz_rec{};
        Sg_regulation_reset();
        Floating_suction_reset();
        Suction_sensor_log_reset();
        Nz_fault_log_reset();
        std::memcpy(db_change_hook_override, saved_hooks_, sizeof saved_hooks_);
        Kernel_fixture::TearDown();
    }

private:
    param_change_hook saved_hooks_[PARAM_COUNT] = {};
    bool hooks_saved_ = false;

protected:

    static void Walk_to_group()
    {
        rack = RACK;
        suction_group = GROUP;
        compressor = 1;
        circuit = 1;
        std::memset(&dims, 0, sizeof dims);
        dims.index[DIM_RK] = RACK;
        dims.index[DIM_SG] = GROUP;
        dims.index[DIM_CP] = 1;
    }

    static void Set_float(uint16_t pnum, float v) { ASSERT_EQ(Db_putfval(v, pnum, GROUP), AOK); }
    static float Get_float(uint16_t pnum) { return Db_getfval(pnum, GROUP); }
    static int Get(uint16_t pnum) { return Db_getval(pnum, GROUP); }
    static void Set(uint16_t pnum, int v) { ASSERT_EQ(Db_putval(v, pnum, GROUP), AOK); }

    // An analog input in the given slot with a board address; when ref is not 0 the group's
    // reference parameter ref names it.
    static void Add_analog_point(uint16_t ref, int slot, int address)
    {
        ASSERT_EQ(Db_putval(0, dbsy_anlg_si_bdpt_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(address, dbsy_anlg_si_bdpt_num, BPINDEX, slot), AOK);
        if (ref != 0) {
            ASSERT_EQ(Db_putval(slot, ref, GROUP), AOK);
        }
    }

    // A relay output in the given slot, switched to state, named by the reference ref with the
    // given indexes.
    template <class... I>
    static void Add_relay(int slot, int address, int state, uint16_t ref, I... idx)
    {
        ASSERT_EQ(Db_putval(0, dbsy_digi_ro_bdpt_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(address, dbsy_digi_ro_bdpt_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(slot, ref, idx...), AOK);
        ASSERT_EQ(Db_putval(state, digi_current_value, BPINDEX, slot), AOK);
    }

    static void Set_pressure(float psi)
    {
        ASSERT_EQ(Db_putfval(psi, anlg_current_value, BPINDEX, SUCTION_SLOT), AOK);
    }
    static void Fail_pressure_sensor(int error)
    {
        ASSERT_EQ(Db_putval(error, anlg_value_error, BPINDEX, SUCTION_SLOT), AOK);
    }

    // Capacity patterns of n equal compressors without unloaders: 0, 1, 3, 7, ...
    static void Equal_compressors(int n)
    {
        Set(rfcp_num_of_comp, n);
        for (int i = 1; i <= n + 1; ++i)
            ASSERT_EQ(Db_putval((1 << (i - 1)) - 1, refr_rack_pattern1, GROUP, i), AOK);
        Set(rfcp_max_pattern, n + 1);
    }

    // One refrigeration pass: INTERVAL seconds of virtual time, the countdowns ticked each
    // second, then the group's regulation.
    static void Pass(int has_inverter = 0)
    {
        platform::Advance(INTERVAL * 1000);
        Update_system_clock(INTERVAL);
        for (int s = 0; s < INTERVAL; ++s)
            for (uint16_t& t : refr_cd.group[GROUP - 1]) Timer16_tick(&t, 1);
        Walk_to_group();
        Sg_regulation(has_inverter);
    }
    static void Passes(int n, int has_inverter = 0)
    {
        for (int i = 0; i < n; ++i) Pass(has_inverter);
    }

    static int Index() { return Get(refr_rack_pattern1_index); }
};

}  // namespace suction_test
