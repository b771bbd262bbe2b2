// Configuring racks, suction groups, compressors, unloaders and oil management through
// parameter writes: what each configuration hook accepts, refuses and writes in turn, and a rack
// set up through console writes alone that the refrigeration task then runs in virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "hooks/point_ref_hooks.h"
#include "diag/console.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/tests/refr_fixture.h"

namespace refr_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace rack_config_test_file {

namespace {

// Expectations besides plain values.
constexpr int32_t POINT = -1000;  // the element names a board point
constexpr int32_t REG = -2000;    // the element is registered for history on demand
constexpr int32_t UNREG = -2001;  // it is not

struct expect {
    uint16_t pnum;
    int i1, i2, i3;
    int32_t value;  // floats in tenths
};

class Rack_config : public Refr_fixture {
protected:
    void SetUp() override
    {
        Refr_fixture::SetUp();
        // The configuration hooks run here, with the point hooks they cascade into.
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
    }

    static int32_t Read(uint16_t pnum, int i1, int i2, int i3)
    {
        const pdef_rec& r = pdef[Db_pidx(pnum)];
        if (r.storage == 2) {
            float f = 0;
            switch (r.dim_count) {
            case 0: Db_getf(&f, pnum); break;
            case 1: Db_getf(&f, pnum, i1); break;
            case 2: Db_getf(&f, pnum, i1, i2); break;
            default: Db_getf(&f, pnum, i1, i2, i3); break;
            }
            return int32_t(std::lround(f * 10));
        }
        switch (r.dim_count) {
        case 0: return Db_getval(pnum);
        case 1: return Db_getval(pnum, i1);
        case 2: return Db_getval(pnum, i1, i2);
        default: return Db_getval(pnum, i1, i2, i3);
        }
    }

    static bool Registered(uint16_t pnum, int i1)
    {
        const int n = Db_getval(odp_num_of_allocated_odps);
        for (int e = 1; e <= n; ++e) {
            if (Db_getval(odp_param_num, e) != pnum) continue;
            if (pdef[Db_pidx(pnum)].dim_count == 0 || Db_getval(odp_param_args, e, 1) == i1) return true;
        }
        return false;
    }

    static void Check(const expect& e, const std::string& what)
    {
        const std::string where = what + ": " + Pdef_name(Db_pidx(e.pnum)) + " [" + std::to_string(e.i1) + "][" +
                                  std::to_string(e.i2) + "][" + std::to_string(e.i3) + "]";
        if (e.value == REG || e.value == UNREG) {
            EXPECT_EQ(Registered(e.pnum, e.i1), e.value == REG) << where;
        } else if (e.value == POINT) {
            EXPECT_NE(Read(e.pnum, e.i1, e.i2, e.i3), 0) << where;
        } else {
            EXPECT_EQ(Read(e.pnum, e.i1, e.i2, e.i3), e.value) << where;
        }
    }

    static std::string Text(uint16_t pnum, int i1, int i2 = 0)
    {
        char text[80] = {};
        if (i2 == 0) {
            Db_gets(text, pnum, i1);
        } else {
            Db_gets(text, pnum, i1, i2);
        }
        return text;
    }

    // Rack 1 with two groups (slots 1 and 2), made by the group-count write itself.
    static void Two_groups() { ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK); }
    static void One_group() { ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK); }
};

// One row per configuration hook (several for the hooks with several paths): the set-up writes,
// the write under test with its status, and the values it leaves.
struct row {
    const char* what;
    void (*setup)();
    int (*write)();
    int status;
    std::vector<expect> after;
};

TEST_F(Rack_config, EveryHookAcceptsRefusesAndCascadesAsConfigured)
{
    const row rows[] = {
        {"the first group creates the rack", [] {},
         [] { return Db_putval(1, refr_num_of_sctn_grps_per_rack, 3); }, AOK,
         {{refr_num_of_racks, 0, 0, 0, 1}, {refr_rack_exists, 3, 0, 0, 1}, {refr_refrigerant, 3, 0, 0, 3},
          {rfcd_max_sat_temp_sp, 3, 0, 0, 1170}, {refr_sctn_grp_index, 3, 1, 0, 1},
          {refr_num_of_sctn_groups, 0, 0, 0, 1}, {rfsg_sctn_grps_id, 1, 0, 0, 0}, {rfcp_num_of_comp, 1, 0, 0, 1},
          {rfct_num_of_circuits, 1, 0, 0, 0}, {rfcp_outp, 1, 1, 0, POINT}, {rfsg_sctn_psi, 1, 0, 0, POINT},
          {rfsg_current_sctn_temp, 1, 0, 0, POINT}, {rfrk_phloss, 3, 0, 0, POINT}, {rfcd_dsch_psi, 3, 0, 0, POINT},
          {rfct_dry_bulb_temp, 0, 0, 0, POINT}, {glob_outside_air_temp, 0, 0, 0, POINT},
          {hvac_num_humi_sensors, 0, 0, 0, 1}, {rfcp_oil_psi, 1, 1, 0, POINT}, {rfcp_oil_reset, 1, 1, 0, POINT},
          {rfcp_oil_pump, 3, 0, 0, 0}, {refr_rebuild_patterns, 0, 0, 0, 100}, {rfsg_target_psi, 1, 0, 0, REG},
          {rfsg_current_capacity, 1, 0, 0, REG}, {rfct_inside_dewpoint, 0, 0, 0, REG},
          {rfsg_point_count, 1, 0, 0, 1}, {rfsg_total_capacity, 1, 0, 0, 2000}}},
        {"added groups continue the letters after the highest", [] {
             Two_groups();
             Db_forceval(2, rfsg_sctn_grps_id, 2);  // A and C
         },
         [] { return Db_putval(4, refr_num_of_sctn_grps_per_rack, 1); }, AOK,
         {{rfsg_sctn_grps_id, 3, 0, 0, 3}, {rfsg_sctn_grps_id, 4, 0, 0, 4}, {refr_sctn_grp_index, 1, 3, 0, 3},
          {refr_sctn_grp_index, 1, 4, 0, 4}, {refr_num_of_sctn_groups, 0, 0, 0, 4}, {refr_num_of_racks, 0, 0, 0, 1}}},
        {"more than five groups on the site is refused", [] {
             ASSERT_EQ(Db_putval(3, refr_num_of_sctn_grps_per_rack, 2), AOK);
         },
         [] { return Db_putval(3, refr_num_of_sctn_grps_per_rack, 1); }, VAL,
         {{refr_num_of_sctn_grps_per_rack, 1, 0, 0, 0}, {refr_num_of_sctn_groups, 0, 0, 0, 3},
          {refr_rack_exists, 1, 0, 0, 0}, {refr_num_of_racks, 0, 0, 0, 1}, {refr_sctn_grp_index, 1, 1, 0, 0}}},
        {"removing the last group of the only rack", [] { One_group(); },
         [] { return Db_putval(0, refr_num_of_sctn_grps_per_rack, 1); }, AOK,
         {{refr_num_of_racks, 0, 0, 0, 0}, {refr_rack_exists, 1, 0, 0, 0}, {refr_num_of_sctn_groups, 0, 0, 0, 0},
          {refr_sctn_grp_index, 1, 1, 0, 0}, {rfcp_num_of_comp, 1, 0, 0, 0}, {rfcp_outp, 1, 1, 0, 0},
          {rfcp_oil_psi, 1, 1, 0, 0}, {rfsg_sctn_psi, 1, 0, 0, 0}, {rfsg_current_sctn_temp, 1, 0, 0, 0},
          {rfrk_phloss, 1, 0, 0, 0}, {rfcd_dsch_psi, 1, 0, 0, 0}, {refr_mntr_phloss_enabl, 1, 0, 0, 0},
          {rfct_dry_bulb_temp, 0, 0, 0, 0}, {glob_outside_air_temp, 0, 0, 0, 0}, {hvac_num_humi_sensors, 0, 0, 0, 0},
          {rfsg_target_psi, 1, 0, 0, UNREG}, {rfct_inside_dewpoint, 0, 0, 0, UNREG}}},
        {"removing one of two groups keeps the rack", [] {
             Two_groups();
             Db_putval(1, refr_two_stage_cntl_enabl, 1);
         },
         [] { return Db_putval(1, refr_num_of_sctn_grps_per_rack, 1); }, AOK,
         {{refr_num_of_sctn_grps_per_rack, 1, 0, 0, 1}, {refr_sctn_grp_index, 1, 2, 0, 0},
          {rfcp_num_of_comp, 2, 0, 0, 0}, {rfcp_outp, 2, 1, 0, 0}, {rfcp_outp, 1, 1, 0, POINT},
          {refr_two_stage_cntl_enabl, 1, 0, 0, 0}, {refr_rack_exists, 1, 0, 0, 1}, {refr_num_of_sctn_groups, 0, 0, 0, 1},
          {rfsg_target_psi, 2, 0, 0, UNREG}, {rfsg_target_psi, 1, 0, 0, REG}}},
        {"a freed slot goes to the next rack that grows", [] {
             Two_groups();
             ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 2), AOK);  // slot 3
             ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);  // frees slot 2
         },
         [] { return Db_putval(2, refr_num_of_sctn_grps_per_rack, 2); }, AOK,
         {{refr_sctn_grp_index, 2, 1, 0, 3}, {refr_sctn_grp_index, 2, 2, 0, 2}, {refr_num_of_racks, 0, 0, 0, 2},
          {rfsg_sctn_grps_id, 2, 0, 0, 1}, {rfcp_outp, 2, 1, 0, POINT}}},
        {"a forced write of no groups to an unused rack removes nothing", [] { One_group(); },
         [] { return Db_forceval(0, refr_num_of_sctn_grps_per_rack, 2); }, AOK,
         {{refr_num_of_racks, 0, 0, 0, 1}, {rfct_dry_bulb_temp, 0, 0, 0, POINT}}},
        {"two-stage control gives the rack two groups, the first the low side", [] { One_group(); },
         [] { return Db_putval(1, refr_two_stage_cntl_enabl, 1); }, AOK,
         {{refr_num_of_sctn_grps_per_rack, 1, 0, 0, 2}, {rfsg_low_side, 1, 0, 0, 1}, {rfsg_low_side, 2, 0, 0, 0},
          {rfcp_num_of_comp, 2, 0, 0, 1}}},
        {"refrigerant sets the condensing limit", [] { One_group(); },
         [] { return Db_putval(9, refr_refrigerant, 1); }, AOK, {{rfcd_max_sat_temp_sp, 1, 0, 0, 1460}}},  // R134a
        {"a refrigerant without a limit of its own", [] { One_group(); },
         [] { return Db_putval(37, refr_refrigerant, 1); }, AOK, {{rfcd_max_sat_temp_sp, 1, 0, 0, 1000}}},
        {"phase loss off frees the input and the choices", [] {
             One_group();
             Db_putval(1, refr_shut_on_phloss_enabl, 1);
         },
         [] { return Db_putval(0, refr_mntr_phloss_enabl, 1); }, AOK,
         {{rfrk_phloss, 1, 0, 0, 0}, {refr_shut_on_phloss_enabl, 1, 0, 0, 0}, {refr_phloss_by_suction, 1, 0, 0, 0}}},
        {"phase loss by suction group", [] { Two_groups(); },
         [] { return Db_putval(1, refr_phloss_by_suction, 1); }, AOK,
         {{rfrk_phloss, 1, 0, 0, 0}, {rfsg_phloss, 1, 0, 0, POINT}, {rfsg_phloss, 2, 0, 0, POINT}}},
        {"phase loss by suction group while not monitored allocates nothing", [] {
             Two_groups();
             Db_putval(0, refr_mntr_phloss_enabl, 1);
         },
         [] { return Db_putval(1, refr_phloss_by_suction, 1); }, AOK,
         {{rfrk_phloss, 1, 0, 0, 0}, {rfsg_phloss, 1, 0, 0, 0}}},
        {"manual patterns off clears the second maximum", [] {
             One_group();
             Db_putval(1, refr_manual_patterns, 1);
             Db_putval(3, rfcp_max_pattern2, 1);
             Db_putval(0, refr_rebuild_patterns);
         },
         [] { return Db_putval(0, refr_manual_patterns, 1); }, AOK,
         {{rfcp_max_pattern2, 1, 0, 0, 0}, {refr_rebuild_patterns, 0, 0, 0, 100}}},
        {"case lights On/Auto", [] {}, [] { return Db_putval(2, refr_case_lights_ovr_switch); }, AOK,
         {{refr_case_lights_on, 0, 0, 0, POINT}, {refr_case_lights_off, 0, 0, 0, 0}}},
        {"case lights Off/Auto", [] { Db_putval(4, refr_case_lights_ovr_switch); },
         [] { return Db_putval(3, refr_case_lights_ovr_switch); }, AOK,
         {{refr_case_lights_on, 0, 0, 0, 0}, {refr_case_lights_off, 0, 0, 0, POINT}}},
        {"case lights On/Auto/Off", [] {}, [] { return Db_putval(4, refr_case_lights_ovr_switch); }, AOK,
         {{refr_case_lights_on, 0, 0, 0, POINT}, {refr_case_lights_off, 0, 0, 0, POINT}}},
        {"case lights disabled", [] { Db_putval(4, refr_case_lights_ovr_switch); },
         [] { return Db_putval(0, refr_case_lights_ovr_switch); }, AOK,
         {{refr_case_lights_on, 0, 0, 0, 0}, {refr_case_lights_off, 0, 0, 0, 0}}},
        {"digital shutdown", [] { One_group(); }, [] { return Db_putval(1, refr_shut_on_digital, 1); }, AOK,
         {{rfrk_digi_shutdown, 1, 0, 0, POINT}}},
        {"a group controlled on temperature has no pressure sensor", [] { One_group(); },
         [] { return Db_putval(1, rfsg_cntl_sensor_type, 1); }, AOK, {{rfsg_sctn_psi, 1, 0, 0, 0}}},
        {"suction temperature off drops the superheat sensor that used it", [] {
             One_group();
             Db_putval(2, rfsg_despht_sensor, 1);
         },
         [] { return Db_putval(0, rfsg_mntr_sctn_temp_enabl, 1); }, AOK,
         {{rfsg_current_sctn_temp, 1, 0, 0, 0}, {rfsg_despht_sensor, 1, 0, 0, 0}}},
        {"desuperheat monitoring", [] { One_group(); }, [] { return Db_putval(1, rfsg_monitor_despht_temp, 1); },
         AOK, {{rfsg_despht_temp, 1, 0, 0, POINT}}},
        {"desuperheat control replaces monitoring", [] {
             One_group();
             Db_putval(1, rfsg_monitor_despht_temp, 1);
         },
         [] { return Db_putval(1, rfsg_control_despht, 1); }, AOK,
         {{rfsg_despht_in, 1, 0, 0, POINT}, {rfsg_despht_out, 1, 0, 0, POINT}, {rfsg_despht_relay, 1, 0, 0, POINT},
          {rfsg_monitor_despht_temp, 1, 0, 0, 0}, {rfsg_despht_temp, 1, 0, 0, 0}}},
        {"dynamic floating suction", [] { One_group(); }, [] { return Db_putval(1, rfsg_yxo_use_suct_float, 1); },
         AOK,
         {{rfsg_float_on_type, 1, 0, 0, 4}, {rfct_mlc_circuit, 1, 0, 0, REG}, {rfct_mlc_case, 1, 0, 0, REG},
          {rfsg_algo_reference, 1, 0, 0, REG}, {rfsg_temp_target, 1, 0, 0, UNREG}}},
        {"floating suction on a target", [] {
             One_group();
             Db_putval(4, rfsg_float_on_type, 1);
         },
         [] { return Db_putval(2, rfsg_float_on_type, 1); }, AOK,
         {{rfsg_temp_target, 1, 0, 0, REG}, {rfct_mlc_circuit, 1, 0, 0, UNREG}, {rfsg_algo_reference, 1, 0, 0, REG}}},
        {"no floating suction", [] {
             One_group();
             Db_putval(2, rfsg_float_on_type, 1);
         },
         [] { return Db_putval(0, rfsg_float_on_type, 1); }, AOK,
         {{rfsg_temp_target, 1, 0, 0, UNREG}, {rfsg_algo_reference, 1, 0, 0, UNREG}}},
        {"the other group becomes the other side", [] { Two_groups(); },
         [] { return Db_putval(1, rfsg_low_side, 2); }, AOK, {{rfsg_low_side, 1, 0, 0, 0}, {rfsg_low_side, 2, 0, 0, 1}}},
        {"night setback input", [] { One_group(); }, [] { return Db_putval(1, rfsg_night_setbk_digi_enabl, 1); },
         AOK, {{rfsg_digi_night_setbk, 1, 0, 0, POINT}}},
        {"the low side keeps its pressure sensor while it shuts on suction pressure", [] {
             Two_groups();
             Db_putval(1, refr_two_stage_cntl_enabl, 1);
             Db_putval(1, rfsg_cntl_sensor_type, 1);
             Db_putval(1, rfsg_cntl_sensor_type, 2);
         },
         [] { return Db_putval(0, rfcp_shut_lo_on_sctn_psi_enabl, 1); }, AOK,
         {{rfsg_sctn_psi, 1, 0, 0, 0}, {rfsg_sctn_psi, 2, 0, 0, 0}}},
        // The low side (group 1) stops on the pressure its high side (group 2) draws, so the
        // high side gets a sensor as the low side does, though both control on temperature.
        {"the high side measures suction pressure for the low side", [] {
             Two_groups();
             Db_putval(1, refr_two_stage_cntl_enabl, 1);
             Db_putval(1, rfsg_cntl_sensor_type, 1);
             Db_putval(1, rfsg_cntl_sensor_type, 2);
             Db_putval(0, rfcp_shut_lo_on_sctn_psi_enabl, 1);
         },
         [] { return Db_putval(1, rfcp_shut_lo_on_sctn_psi_enabl, 1); }, AOK,
         {{rfsg_sctn_psi, 1, 0, 0, POINT}, {rfsg_sctn_psi, 2, 0, 0, POINT}}},
        // Group 2 made the low side: group 1 is now the high side whose temperature stops it, and
        // group 2 needs no temperature sensor of its own; both keep their pressure sensors.
        {"the sensors of the low side's shutdown move with the low side", [] {
             Two_groups();
             Db_putval(1, refr_two_stage_cntl_enabl, 1);
             for (int g : {1, 2}) {
                 Db_putval(1, rfsg_cntl_sensor_type, g);
                 Db_putval(0, rfsg_mntr_sctn_temp_enabl, g);
             }
             Db_putval(0, rfcp_shut_lo_on_sctn_psi_enabl, 1);
             Db_putval(0, rfcp_shut_lo_on_sctn_tmp_enabl, 1);
             Db_putval(1, rfcp_shut_lo_on_sctn_psi_enabl, 1);
             Db_putval(1, rfcp_shut_lo_on_sctn_tmp_enabl, 1);
         },
         [] { return Db_putval(1, rfsg_low_side, 2); }, AOK,
         {{rfsg_low_side, 1, 0, 0, 0}, {rfsg_sctn_psi, 1, 0, 0, POINT}, {rfsg_current_sctn_temp, 1, 0, 0, POINT},
          {rfsg_sctn_psi, 2, 0, 0, POINT}, {rfsg_current_sctn_temp, 2, 0, 0, 0}}},
        {"the high side measures suction temperature for the low side", [] {
             Two_groups();
             Db_putval(1, refr_two_stage_cntl_enabl, 1);
             Db_putval(0, rfsg_mntr_sctn_temp_enabl, 1);
             Db_putval(0, rfsg_mntr_sctn_temp_enabl, 2);
             Db_putval(0, rfcp_shut_lo_on_sctn_tmp_enabl, 1);
         },
         [] { return Db_putval(1, rfcp_shut_lo_on_sctn_tmp_enabl, 1); }, AOK,
         {{rfsg_current_sctn_temp, 1, 0, 0, 0}, {rfsg_current_sctn_temp, 2, 0, 0, POINT}}},
        {"the discharge sensor stays when the safety goes off", [] {
             One_group();
             Db_putval(1, rfcp_dsch_psi_sfty_enabl, 1);
         },
         [] { return Db_putval(0, rfcp_dsch_psi_sfty_enabl, 1); }, AOK, {{rfcd_dsch_psi, 1, 0, 0, POINT}}},
        {"closed-evaporator status is accepted", [] { One_group(); },
         [] { return Db_putval(3, rfsg_close_evaps_status, 1, 1); }, AOK, {{rfsg_close_evaps_status, 1, 1, 0, 3}}},

        {"more compressors", [] { One_group(); }, [] { return Db_putval(4, rfcp_num_of_comp, 1); }, AOK,
         {{rfcp_outp, 1, 4, 0, POINT}, {rfcp_oil_psi, 1, 4, 0, POINT}, {rfcp_oil_reset, 1, 4, 0, POINT},
          {rfsg_point_count, 1, 0, 0, 4}, {rfsg_total_capacity, 1, 0, 0, 8000}}},
        {"fewer compressors free only the ones removed", [] {
             One_group();
             Db_putval(4, rfcp_num_of_comp, 1);
             Db_putval(2, rfcp_num_of_unld, 1, 4);
         },
         [] { return Db_putval(2, rfcp_num_of_comp, 1); }, AOK,
         {{rfcp_outp, 1, 2, 0, POINT}, {rfcp_outp, 1, 3, 0, 0}, {rfcp_outp, 1, 4, 0, 0}, {rfcp_oil_psi, 1, 3, 0, 0},
          {rfcp_oil_reset, 1, 4, 0, 0}, {rfcp_num_of_unld, 1, 4, 0, 0}, {rfcp_unld, 1, 4, 1, 0},
          {rfsg_point_count, 1, 0, 0, 2}}},
        {"screw compressors with oil pump control", [] {
             One_group();
             Db_putval(1, rfcp_oil_pump_cntl_enabl, 1);
         },
         [] { return Db_putval(1, rfcp_type, 1); }, AOK,
         {{rfcp_oil_pump, 1, 0, 0, POINT}, {rfcp_oil_pump_ci_sp, 1, 0, 0, REG}, {rfcp_oil_fan, 1, 0, 0, 0}}},
        {"no screw compressor left turns oil control off", [] {
             One_group();
             Db_putval(1, rfcp_type, 1);
             Db_putval(1, rfcp_oil_pump_cntl_enabl, 1);
             Db_putval(1, rfcp_oil_htr_cntl_enabl, 1);
         },
         [] { return Db_putval(0, rfcp_type, 1); }, AOK,
         {{rfcp_oil_pump_cntl_enabl, 1, 0, 0, 0}, {rfcp_oil_htr_cntl_enabl, 1, 0, 0, 0}, {rfcp_oil_pump, 1, 0, 0, 0},
          {rfcp_oil_htr, 1, 0, 0, 0}, {rfcp_oil_pump_ci_sp, 1, 0, 0, UNREG}}},
        {"compressor capacity", [] { One_group(); }, [] { return Db_putfval(150.0f, rfcp_btus, 1, 1); }, AOK,
         {{rfsg_total_capacity, 1, 0, 0, 1500}, {rfsg_point_capacity, 1, 1, 0, 1500}, {rfcp_rotate_comp_enabl, 1, 0, 0, 0},
          {refr_rebuild_patterns, 0, 0, 0, 100}}},
        {"three unloaders share equally", [] { One_group(); }, [] { return Db_putval(3, rfcp_num_of_unld, 1, 1); },
         AOK,
         {{rfcp_unld_pct, 1, 1, 1, 25}, {rfcp_unld_pct, 1, 1, 3, 25}, {rfcp_unld, 1, 1, 1, POINT},
          {rfcp_unld, 1, 1, 3, POINT}, {rfcp_unld, 1, 1, 4, 0}, {rfsg_point_count, 1, 0, 0, 4},
          {rfsg_point_capacity, 1, 1, 0, 500}, {rfsg_point_capacity, 1, 4, 0, 500}}},
        {"fewer unloaders", [] {
             One_group();
             Db_putval(3, rfcp_num_of_unld, 1, 1);
         },
         [] { return Db_putval(1, rfcp_num_of_unld, 1, 1); }, AOK,
         {{rfcp_unld_pct, 1, 1, 1, 50}, {rfcp_unld, 1, 1, 1, POINT}, {rfcp_unld, 1, 1, 2, 0}, {rfcp_unld, 1, 1, 3, 0},
          {rfsg_point_count, 1, 0, 0, 2}}},
        {"an unloader's share", [] {
             One_group();
             Db_putval(1, rfcp_num_of_unld, 1, 1);
         },
         [] { return Db_putval(30, rfcp_unld_pct, 1, 1, 1); }, AOK,
         {{rfsg_point_capacity, 1, 1, 0, 1400}, {rfsg_point_capacity, 1, 2, 0, 600}}},
        {"one inverter per group", [] {
             One_group();
             Db_putval(3, rfcp_num_of_comp, 1);
             Db_putval(1, rfcp_inv_cntl_type, 1, 1);
             Db_putval(1, refr_manual_patterns, 1);
         },
         [] { return Db_putval(2, rfcp_inv_cntl_type, 1, 2); }, AOK,
         {{rfcp_inv_cntl_type, 1, 1, 0, 0}, {rfcp_inv_reset, 1, 1, 0, 0}, {rfcp_inv_speed, 1, 1, 0, 0},
          {rfcp_inv_bypass, 1, 1, 0, 0}, {rfcp_inv_bypass, 1, 2, 0, POINT},
          {rfcp_inv_reset, 1, 2, 0, 0}, {refr_manual_patterns, 1, 0, 0, 0}}},
        {"a VO inverter", [] { One_group(); }, [] { return Db_putval(1, rfcp_inv_cntl_type, 1, 1); }, AOK,
         {{rfcp_inv_reset, 1, 1, 0, POINT}, {rfcp_inv_proof, 1, 1, 0, POINT}, {rfcp_inv_fault, 1, 1, 0, POINT},
          {rfcp_inv_bypass, 1, 1, 0, POINT}, {rfcp_inv_speed, 1, 1, 0, POINT}, {rfcp_vfx_comp, 1, 1, 0, 0}}},
        {"oil fan and heater control", [] {
             One_group();
             Db_putval(1, rfcp_type, 1);
         },
         [] {
             Db_putval(1, rfcp_oil_fan_cntl_enabl, 1);
             return Db_putval(1, rfcp_oil_htr_cntl_enabl, 1);
         },
         AOK,
         {{rfcp_oil_fan, 1, 0, 0, POINT}, {rfcp_oil_fan_temp, 1, 0, 0, POINT}, {rfcp_oil_fan_co_sp, 1, 0, 0, REG},
          {rfcp_oil_htr, 1, 0, 0, POINT}, {rfcp_oil_sump_temp, 1, 0, 0, POINT}, {rfcp_oil_htr_ci_sp, 1, 0, 0, REG}}},
        {"oil monitoring off on the only screw group", [] {
             One_group();
             Db_putval(1, rfcp_type, 1);
             for (uint16_t p : {rfcp_oil_pump_cntl_enabl, rfcp_oil_fan_cntl_enabl, rfcp_oil_htr_cntl_enabl})
                 Db_putval(1, p, 1);
         },
         [] { return Db_putval(0, rfcp_oil_mntr_enabl, 1); }, AOK,
         {{rfcp_oil_pump, 1, 0, 0, 0}, {rfcp_oil_fan, 1, 0, 0, 0}, {rfcp_oil_fan_temp, 1, 0, 0, 0},
          {rfcp_oil_htr, 1, 0, 0, 0}, {rfcp_oil_sump_temp, 1, 0, 0, 0}, {rfcp_oil_psi, 1, 1, 0, 0},
          {rfcp_oil_reset, 1, 1, 0, 0}, {rfcp_lockout_on_oil_fail_enabl, 1, 0, 0, 0}}},
        {"oil monitoring on with an oil input", [] {
             One_group();
             Db_putval(0, rfcp_oil_mntr_enabl, 1);
             Db_putval(1, rfcp_oil_mntr_digi_inp_enabl, 1);
             Db_putval(1, rfcp_lockout_on_oil_fail_enabl, 1);
         },
         [] { return Db_putval(1, rfcp_oil_mntr_enabl, 1); }, AOK,
         {{rfcp_oil_mntr, 1, 1, 0, POINT}, {rfcp_oil_psi, 1, 1, 0, 0}, {rfcp_oil_reset, 1, 1, 0, POINT}}},
        {"no oil lockout frees the reset relays", [] { One_group(); },
         [] { return Db_putval(0, rfcp_lockout_on_oil_fail_enabl, 1); }, AOK, {{rfcp_oil_reset, 1, 1, 0, 0}}},
        {"oil lockout without oil monitoring allocates nothing", [] {
             One_group();
             Db_putval(0, rfcp_oil_mntr_enabl, 1);
         },
         [] { return Db_putval(1, rfcp_lockout_on_oil_fail_enabl, 1); }, AOK, {{rfcp_oil_reset, 1, 1, 0, 0}}},
        {"an oil input instead of the pressure sensor", [] { One_group(); },
         [] { return Db_putval(1, rfcp_oil_mntr_digi_inp_enabl, 1); }, AOK,
         {{rfcp_oil_mntr, 1, 1, 0, POINT}, {rfcp_oil_psi, 1, 1, 0, 0}, {rfcp_cope_oil_enabled, 0, 0, 0, 0}}},
        {"the oil check kind without lockout", [] { One_group(); },
         [] { return Db_putval(2, rfcp_oil_mntr_digi_inp_enabl, 1); }, AOK,
         {{rfcp_oil_mntr, 1, 1, 0, POINT}, {rfcp_cope_oil_enabled, 0, 0, 0, 1},
          {rfcp_lockout_on_oil_fail_enabl, 1, 0, 0, 0}, {rfcp_oil_reset, 1, 1, 0, 0}}},
        {"back to the pressure sensor", [] {
             One_group();
             Db_putval(2, rfcp_oil_mntr_digi_inp_enabl, 1);
         },
         [] { return Db_putval(0, rfcp_oil_mntr_digi_inp_enabl, 1); }, AOK,
         {{rfcp_oil_mntr, 1, 1, 0, 0}, {rfcp_oil_psi, 1, 1, 0, POINT}, {rfcp_cope_oil_enabled, 0, 0, 0, 0}}},
        {"compressors added without individual discharge temperatures", [] { One_group(); },
         [] { return Db_putval(3, rfcp_num_of_comp, 1); }, AOK,
         {{rfcp_outp, 1, 3, 0, POINT}, {rfcp_dsch_temp, 1, 2, 0, 0}, {rfcp_dsch_temp, 1, 3, 0, 0}}},
        {"compressors added with individual discharge temperatures", [] {
             One_group();
             Db_putval(1, rfcp_mntr_indv_dsch_temp, 1);
         },
         [] { return Db_putval(3, rfcp_num_of_comp, 1); }, AOK,
         {{rfcp_dsch_temp, 1, 2, 0, POINT}, {rfcp_dsch_temp, 1, 3, 0, POINT}}},
        {"individual discharge temperatures", [] { One_group(); },
         [] { return Db_putval(1, rfcp_mntr_indv_dsch_temp, 1); }, AOK, {{rfcp_dsch_temp, 1, 1, 0, POINT}}},
        {"no individual discharge temperatures", [] {
             One_group();
             Db_putval(1, rfcp_mntr_indv_dsch_temp, 1);
             Db_putval(1, rfcp_stop_on_hi_dsch_tmp_enabl, 1);
             Db_putval(1, rfcp_stop_on_lo_dsch, 1);
         },
         [] { return Db_putval(0, rfcp_mntr_indv_dsch_temp, 1); }, AOK,
         {{rfcp_dsch_temp, 1, 1, 0, 0}, {rfcp_stop_on_hi_dsch_tmp_enabl, 1, 0, 0, 0}, {rfcp_stop_on_lo_dsch, 1, 0, 0, 0}}},
        {"proof by compressor module with its reset", [] {
             One_group();
             Db_putval(2, rfcp_num_of_comp, 1);
             Db_putval(1, rfcp_reset_bitz_enabl, 1);
         },
         [] { return Db_putval(3, rfcp_proof_type, 1); }, AOK,
         {{rfcp_bitzer_reset, 1, 1, 0, POINT}, {rfcp_bitzer_reset, 1, 2, 0, POINT}}},
        {"proof by input after the module", [] {
             One_group();
             Db_putval(3, rfcp_proof_type, 1);
             Db_putval(1, rfcp_reset_bitz_enabl, 1);
         },
         [] { return Db_putval(1, rfcp_proof_type, 1); }, AOK,
         {{rfcp_bitzer_reset, 1, 1, 0, 0}, {rfcp_reset_bitz_enabl, 1, 0, 0, 0},
          {rfcp_inp, 1, 1, 0, POINT}}},
        {"proof type outside 0 to 3 is refused", [] { One_group(); },
         [] { return Db_putval(4, rfcp_proof_type, 1); }, VAL, {{rfcp_proof_type, 1, 0, 0, 0}}},
        {"module reset relays", [] {
             One_group();
             Db_putval(3, rfcp_proof_type, 1);
         },
         [] { return Db_putval(1, rfcp_reset_bitz_enabl, 1); }, AOK, {{rfcp_bitzer_reset, 1, 1, 0, POINT}}},
        {"clearing the inverter bypass", [] {
             One_group();
             Db_putval(2, rfcp_inv_cntl_type, 1, 1);
         },
         [] { return Db_putval(1, rfcp_clear_inv_bypass, 1, 1); }, AOK, {{rfcp_inv_bypass_stat, 1, 1, 0, 2}}},
        {"second maximum pattern", [] {
             One_group();
             Db_putval(0, refr_rebuild_patterns);
         },
         [] { return Db_putval(2, rfcp_max_pattern2, 1); }, AOK, {{refr_rebuild_patterns, 0, 0, 0, 100}}},
    };
    for (const row& r : rows) {
        TearDown();
        SetUp();
        r.setup();
        EXPECT_EQ(r.write(), r.status) << r.what;
        for (const expect& e : r.after) Check(e, r.what);
    }
}

TEST_F(Rack_config, RackIdentifiers)
{
    One_group();
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 2), AOK);
    ASSERT_EQ(Db_puts("M", refr_racks_id, 2), AOK);
    // The identifier element holds one character.
    const struct {
        const char* id;
        int rack;
        int status;
        const char* stored;
    } cases[] = {
        {"7B", 1, AOK, "7"}, {"A", 1, AOK, "A"}, {"-1", 1, VAL, "A"}, {"b", 1, VAL, "A"}, {"", 1, VAL, "A"},
        {"M", 1, VAL, "A"},  // rack 2's
        {"M", 3, VAL, ""},   // also for a rack without groups
        {"", 4, AOK, ""},    // no groups
        {"N", 4, AOK, "N"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Db_puts(c.id, refr_racks_id, c.rack), c.status) << c.id << " on rack " << c.rack;
        EXPECT_EQ(Text(refr_racks_id, c.rack), c.stored) << c.id << " on rack " << c.rack;
    }
}

TEST_F(Rack_config, CapacityTableHoldsEachCompressorsFixedPartThenItsUnloaders)
{
    One_group();
    ASSERT_EQ(Db_putval(2, rfcp_num_of_comp, 1), AOK);
    ASSERT_EQ(Db_putfval(100.0f, rfcp_btus, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2, rfcp_num_of_unld, 1, 1), AOK);  // 33 each
    ASSERT_EQ(Db_putfval(50.0f, rfcp_btus, 1, 2), AOK);
    ASSERT_EQ(Db_putval(1, rfcp_num_of_unld, 1, 2), AOK);  // 50
    const int32_t points[] = {340, 330, 330, 250, 250, 0};
    for (int e = 0; e < 6; ++e) EXPECT_EQ(Read(rfsg_point_capacity, 1, e + 1, 0), points[e]) << e;
    EXPECT_EQ(Db_getval(rfsg_point_count, 1), 5);
    EXPECT_EQ(Read(rfsg_total_capacity, 1, 0, 0), 1500);

    // Nine compressors of four unloaders count 45 points; the table keeps the first 32.
    ASSERT_EQ(Db_putval(9, rfcp_num_of_comp, 1), AOK);
    for (int c = 1; c <= 9; ++c) ASSERT_EQ(Db_putval(4, rfcp_num_of_unld, 1, c), AOK);
    EXPECT_EQ(Db_getval(rfsg_point_count, 1), 45);
    EXPECT_EQ(Read(rfsg_point_capacity, 1, 32, 0), 400);  // compressor 7's second unloader: 20% of 200
    for (const std::string& line : kernel_test::Log_lines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(Rack_config, ClearingTheOilLockClearsTheSelectedGroupsAlternatePatternEachTime)
{
    One_group();
    suction_group = 1;
    for (int pass = 0; pass < 2; ++pass) {
        alternate_pattern[0] = 1;
        EXPECT_EQ(Db_putval(1, rfcp_clear_oil_lock, 1, 1), AOK);
        EXPECT_EQ(alternate_pattern[0], 0) << pass;
    }
    alternate_pattern[0] = 1;
    EXPECT_EQ(Db_putval(0, rfcp_clear_oil_lock, 1, 1), AOK);
    EXPECT_EQ(alternate_pattern[0], 1);
}

TEST_F(Rack_config, ScreenClearsOutsideTheWalkActOnTheWrittenElementAndNeedNoOutputPoint)
{
    One_group();
    // A screen writes between walks: the walk's group is whatever it was left at (here none).
    suction_group = 0;
    alternate_pattern[0] = 1;
    EXPECT_EQ(Db_putval(1, rfcp_clear_oil_lock, 1, 1), AOK);
    EXPECT_EQ(alternate_pattern[0], 0);
    EXPECT_EQ(suction_group, 0);
    // Without inverter outputs there is no bypass override to release; the status still resets.
    EXPECT_EQ(Db_putval(1, rfcp_clear_inv_bypass, 1, 1), AOK);
    EXPECT_EQ(Db_getval(rfcp_inv_bypass_stat, 1, 1), 2);
    EXPECT_EQ(Db_putval(1, rfcd_clear_inv_bypass, 1), AOK);
    EXPECT_EQ(Db_getval(rfcd_inv_bypass_stat, 1), 2);
    for (const std::string& line : kernel_test::Log_lines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// A rack set up through console writes alone: the task follows the configuration as it changes.
class Rack_scenario : public Rack_config {
protected:
    static constexpr float TARGET = 20.0f;
    int sensor_slot = 0;

    static void Put(const std::string& line) { EXPECT_TRUE(Console_run_line(line.c_str())) << line; }

    // Addresses for every allocated compressor relay that has none yet, and for the suction
    // pressure sensor.
    void Wire_points()
    {
        for (int c = 1; c <= 9; ++c) {
            const int slot = Db_getval(rfcp_outp, 1, c);
            if (slot == 0) continue;
            const uint16_t bp_num = point_type_rec[TYPE_RO].pnum[0];
            if (Db_getval(bp_num, BPINDEX, slot) == 0) {
                ASSERT_EQ(Db_putval(9200 + c, bp_num, BPINDEX, slot), AOK);
            }
        }
        sensor_slot = Db_getval(rfsg_sctn_psi, 1);
        ASSERT_GE(sensor_slot, 1);
        ASSERT_EQ(Db_putval(301, point_type_rec[TYPE_SI].pnum[0], BPINDEX, sensor_slot), AOK);
    }
    void Set_pressure(float psi) { ASSERT_EQ(Db_putfval(psi, anlg_current_value, BPINDEX, sensor_slot), AOK); }
    static int Running()
    {
        int n = 0;
        for (int c = 1; c <= 9; ++c) {
            const int slot = Db_getval(rfcp_outp, 1, c);
            if (slot != 0 && Db_getval(digi_current_value, BPINDEX, slot) != 0) ++n;
        }
        return n;
    }
};

TEST_F(Rack_scenario, ARackConfiguredByWritesIsRunAndFollowsItsChanges)
{
    Put("PUTVAL 1010 1 = 1");  // rack 1: one suction group, one compressor
    Put("PUTVAL 1201 1 = 3");  // three compressors
    Put("PUTFVAL 1104 1 = 20");
    Wire_points();
    EXPECT_EQ(Db_getval(rfsg_point_count, 1), 3);
    Set_pressure(TARGET + 15);
    Start_running();
    Run_cycles(900);
    EXPECT_EQ(Running(), 3);

    // Down to two compressors: the third relay is freed and the rack runs two.
    Put("PUTVAL 1201 1 = 2");
    EXPECT_EQ(Db_getval(rfcp_outp, 1, 3), 0);
    EXPECT_EQ(Db_getval(rfsg_point_count, 1), 2);
    Run_cycles(300);
    EXPECT_EQ(Running(), 2);

    // The load goes: everything stops.
    Set_pressure(TARGET - 15);
    Run_cycles(900);
    EXPECT_EQ(Running(), 0);

    // Removing the group stops the rack's control of the freed relays and the rack is gone.
    Put("PUTVAL 1010 1 = 0");
    EXPECT_EQ(Db_getval(refr_num_of_racks), 0);
    EXPECT_EQ(Db_getval(rfcp_outp, 1, 1), 0);
    Run_cycles(60);
}

TEST_F(Rack_scenario, UnloadersAndTheOilHeaterOfAScrewGroupConfiguredByWrites)
{
    Put("PUTVAL 1010 1 = 1");
    Put("PUTVAL 1201 1 = 2");
    Put("PUTFVAL 1104 1 = 20");
    Wire_points();
    Set_pressure(TARGET + 15);
    Start_running();
    Run_cycles(5);
    EXPECT_NE(Db_getval(refr_rebuild_patterns), 100);  // built at the start

    // An unloader on compressor 1: its relay, equal shares, and the patterns built again.
    Put("PUTVAL 1205 1 1 = 1");
    EXPECT_NE(Db_getval(rfcp_unld, 1, 1, 1), 0);
    EXPECT_EQ(Db_getval(rfcp_unld_pct, 1, 1, 1), 50);
    EXPECT_EQ(Db_getval(rfsg_point_count, 1), 3);
    EXPECT_EQ(Db_getval(refr_rebuild_patterns), 100);

    // Screw compressors with oil heater control: the heater relay and sump sensor appear and the
    // heater follows the sump temperature around its cut-in (70) and cut-out (90).
    Put("PUTVAL 1202 1 = 1");
    Put("PUTVAL 1220 1 = 1");
    const int heater = Db_getval(rfcp_oil_htr, 1);
    const int sump = Db_getval(rfcp_oil_sump_temp, 1);
    ASSERT_GE(heater, 1);
    ASSERT_GE(sump, 1);
    ASSERT_EQ(Db_putval(9250, point_type_rec[TYPE_RO].pnum[0], BPINDEX, heater), AOK);
    ASSERT_EQ(Db_putval(302, point_type_rec[TYPE_SI].pnum[0], BPINDEX, sump), AOK);
    const struct {
        float sump;
        int heater;
    } steps[] = {{60, 1}, {80, 1}, {95, 0}, {80, 0}, {65, 1}};
    for (const auto& s : steps) {
        ASSERT_EQ(Db_putfval(s.sump, anlg_current_value, BPINDEX, sump), AOK);
        Run_cycles(30);
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, heater), s.heater) << "sump " << s.sump;
    }

    // Oil monitoring off on the only screw group: the heater's points go.
    Put("PUTVAL 1243 1 = 0");
    EXPECT_EQ(Db_getval(rfcp_oil_htr, 1), 0);
    EXPECT_EQ(Db_getval(rfcp_oil_sump_temp, 1), 0);
    Run_cycles(30);
}

}  // namespace
}  // namespace refr_test

}  // namespace rack_config_test_file
