// The conditions of a rack's condenser screens: each member against the default database and a
// configured one, then the sensor kinds of the targets, the split valve lines, the water supply
// shared by racks and the paging through the condenser status screens.
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_condenser_units_test_file {

namespace {

using cond_test::condition_case;

// Macros ignore namespaces. When this source is compiled in a batch with another that defines C,
// both definitions must stay the same token for token, or the preprocessor rejects the second.
#define C(name) #name, name

// An empty fixture with its own name, so these tests form a suite apart from CondenserConditions
// even when both are linked into one program.
class CondenserUnitConditions : public cond_test::Conditions_fixture {};

// An air-cooled condenser on target control by saturated discharge temperature.
const condition_case condenser_unit_cases[] = {
    {C(Ctrl_method_cutin_cutout_not_evap), 0, {{rfcd_cond_style, 1}}, true, false},
    {C(Condenser_NZ_control), 0, {{rfcd_cntl_mthd, 2}, {rfcd_target_mode, 1}}, true, false},
    {C(Ctrl_method_target_not_NZ), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}}, true, false},
    {C(Ramp_together), 0, {{rfcd_cond_style, 2}, {rfcd_target_mode, 2}}, true, false},
    {C(Target_needed), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}}, true, false},
    {C(Cond_and_not_sat_dich_or_avg), 0, {{rfcd_cond_style, 1}}, true, false},
    {C(Cond_show_control_method), 0, {{rfcd_cond_style, 2}, {rfcd_fan_style, 0}}, true, false},
    {C(Config_condenser_hot_gas_target), 0, {{rfcd_cond_style, 1}, {rfcd_enable_hotgas_target, 1}}, true, false},
    {C(Config_condenser_hot_gas_target_tmp), 0, {{rfcd_cond_style, 1}, {rfcd_enable_hotgas_target, 1}, {rfcd_cntl_sensor_type, 2}}, true, false},
    {C(Config_condenser_hot_gas_target_psi), 0, {{rfcd_cond_style, 1}, {rfcd_enable_hotgas_target, 1}}, true, false},
    {C(Config_condenser_hr_target), 0, {{rfcd_cond_style, 1}, {rfcd_enable_htrclm_target, 1}}, true, false},
    {C(Config_condenser_hr_target_tmp), 0, {{rfcd_cond_style, 1}, {rfcd_enable_htrclm_target, 1}, {rfcd_cntl_sensor_type, 0}}, true, false},
    {C(Config_condenser_hr_target_psi), 0, {{rfcd_cond_style, 1}, {rfcd_enable_htrclm_target, 1}, {rfcd_cntl_sensor_type, 4}}, true, false},
    {C(Config_condenser_hot_gas), 0, {{rfcd_cond_style, 1}}, false, false},
    {C(Air_cool_and_hot_gas), 0, {{rfcd_cond_style, 1}}, false, false},
    {C(Zodiriruzoz), 0, {{rfcd_enable_zodiriruzoz, 1}}, true, false},
    {C(Zodiriruzoz_spr_discharge_control), 0, {{rfcd_enable_zodiriruzoz, 1}}, true, false},
    {C(Zodiriruzoz_spr_dropleg_control), 0, {{rfcd_enable_zodiriruzoz, 1}, {rfcd_spr_sensor_type, 1}}, true, false},
    {C(Bleed), 0, {{rfcd_enable_bleed, 1}}, true, false},
    {C(Split_ambient), 0, {{rfcd_cond_style, 1}}, true, false},
    {C(Split_ambient_and_psi_override), 0, {{rfcd_cond_style, 1}}, true, false},
    {C(Split_condenser_1_valve_amb), 0, {{rfcd_cond_style, 1}}, true, false},
    {C(Split_condenser_1_valve_psi), 0, {{rfcd_cond_style, 1}, {rfcd_split_sensor, 1}}, true, false},
    {C(Split_condenser_multivalve_amb), 0, {{rfcd_cond_style, 1}, {rfcd_split_method, 1}}, true, false},
    {C(Split_condenser_multivalve_psi), 0, {{rfcd_cond_style, 1}, {rfcd_split_method, 1}, {rfcd_split_sensor, 1}}, true, false},
    {C(Split_valve_via_override_amb), 2, {{rfcd_cond_style, 1}, {rfcd_split_method, 1}}, true, false},
    {C(Split_valve_via_override_psi), 2, {{rfcd_cond_style, 1}, {rfcd_split_method, 1}, {rfcd_split_sensor, 1}}, true, false},
    {C(Condenser_by_average), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 3}}, true, false},
    {C(Condenser_not_average), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 3}}, false, true},
    {C(Condenser_by_average_or_evap_or_VFX), 0, {{rfcd_cond_style, 2}}, true, false},
    {C(Backdoor_and_cond_by_avg), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 3}}, false, false},
    {C(Number_of_cond_avg), 2, {{rfcd_avg_cond_num, 2}}, true, false},
    {C(Cond_avg_sensor_excluded), 2, {{rfcd_avg_cond_num, 2}, {rfcd_avg_cond_exclude, 1, 1, 2}}, true, false},
    {C(Wetbulb_used), 0, {{rfcd_avg_cond_compare, 1}}, true, false},
    {C(Cond_multi_fan), 0, {{rfcd_cond_style, 1}}, true, false},
    {C(Cond_not_multi_fan), 0, {{rfcd_fan_style, 2}}, true, false},
    {C(Evap_cond_2_speed_fan), 0, {{rfcd_cond_style, 2}, {rfcd_fan_style, 2}, {rfcd_cntl_sensor_type, 2}}, true, false},
    {C(Cond_not_multi_fan_or_2_speed_sat), 0, {{rfcd_fan_style, 2}}, true, false},
    {C(Evap_fan_2_speed_not_sat), 0, {{rfcd_fan_style, 2}}, true, false},
    {C(Sump_enabled), 0, {{rfcd_evap_sump_enable, 1}}, true, false},
    {C(Evapcond_freeze_protect_and_dump), 0, {{rfcd_evap_dump_vlv_enabl, 1}}, true, false},
    {C(Receiver_enabled), 0, {{rfsu_mntr_liq_lvl_type, 1}}, true, false},
    {C(WCC_ctrl_snsr_is_pres), 0, {{rfcd_wcc_ctrl_snsr_type, 1}}, false, true},
    {C(WCC_ctrl_snsr_is_temp), 0, {{rfcd_wcc_ctrl_snsr_type, 1}}, true, false},
    {C(WCC_this_rk_ctrls_wtr), 0, {{rfcd_wcc_ctrl_water_supply, 1}}, true, false},
    {C(WCC_ctrl_cooling_tower), 0, {{rfcd_wcc_ctrl_cooling_tower, 1}}, true, false},
    {C(WCC_ctrl_tower_spray), 0, {{rfcd_wcc_ctrl_tower_spray, 1}}, true, false},
    {C(WCC_tower_fan_spd_fixed), 0, {{rfcd_wcc_tower_fan_control, 2}}, false, true},
    {C(WCC_tower_fan_spd_var), 0, {{rfcd_wcc_tower_fan_control, 1}}, true, false},
    {C(WCC_ctrl_tower_and_fan_fixed), 0, {{rfcd_wcc_ctrl_cooling_tower, 1}}, true, false},
    {C(WCC_ctrl_tower_and_fan_var), 0, {{rfcd_wcc_ctrl_cooling_tower, 1}, {rfcd_wcc_tower_fan_control, 1}}, true, false},
    {C(WCC_uses_alt_pumps), 0, {{rfcd_wcc_use_alt_pumps, 1}}, true, false},
    {C(WCC_pump_switch), 0, {{rfcd_wcc_pump_switch_state, 3}}, true, false},
    {C(WCC_mntr_cond_disch_temp), 0, {{rfcd_wcc_mntr_dsch_temp, 1}}, true, false},
    {C(WCC_mntr_water_flow), 0, {{rfcd_wcc_mntr_water_flow, 1}}, true, false},
    {C(WCC_mntr_water_flow_not), 0, {{rfcd_wcc_mntr_water_flow, 1}}, false, true},
    {C(WCC_mntr_water_in_temp), 0, {{rfcd_wcc_mntr_water_in_temp, 1}}, true, false},
    {C(WCC_mntr_water_out_temp), 0, {{rfcd_wcc_mntr_water_out_temp, 1}}, true, false},
    {C(Dropleg_target_needed), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}, {rfcd_cntl_sensor_type, 0}}, true, false},
    {C(Discharge_target_needed), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}}, true, false},
};

// Rows ending in false, true name members that hold by default and are switched off by the
// setting, such as WCC_mntr_water_flow_not. Config_condenser_hot_gas and Air_cool_and_hot_gas
// expect false both times because style 1 alone is not enough; the valve point they need is set up
// in HotGasValveWithABoardPoint.
TEST_F(CondenserUnitConditions, EachMemberConfiguredAndNot) { Check_table(condenser_unit_cases); }

// Targets follow the kind of the control sensor: temperatures 0, 2 and 3, pressures 1 and 4.
// A water-cooled condenser has neither target.
TEST_F(CondenserUnitConditions, TargetsFollowTheSensorKind)
{
    // Both targets are enabled on an air-cooled condenser and stay so through the loop, which
    // leaves the sensor type as the one thing that changes.
    Apply({{rfcd_cond_style, 1}, {rfcd_enable_hotgas_target, 1}, {rfcd_enable_htrclm_target, 1}});
    for (int sensor = 0; sensor <= 4; ++sensor) {
        Apply({{rfcd_cntl_sensor_type, sensor}});
        // For each sensor type exactly one member of a pair holds. Sensor 3 gives true for the
        // temperature members and false for the pressure ones; sensor 4 gives the reverse. A new
        // sensor type has to be placed on one side here.
        const bool temperature = sensor == 0 || sensor == 2 || sensor == 3;
        EXPECT_EQ(Config_condenser_hot_gas_target_tmp() != 0, temperature) << sensor;
        EXPECT_EQ(Config_condenser_hot_gas_target_psi() != 0, !temperature) << sensor;
        EXPECT_EQ(Config_condenser_hr_target_tmp() != 0, temperature) << sensor;
        EXPECT_EQ(Config_condenser_hr_target_psi() != 0, !temperature) << sensor;
    }
    // The loop ends on sensor 4 with both targets still enabled, where the hot-gas pressure target
    // was true a moment ago. Style 3 is what turns it off.
    Apply({{rfcd_cond_style, 3}});
    EXPECT_FALSE(Config_condenser_hot_gas_target_psi());
    EXPECT_FALSE(Config_condenser_hr_target_tmp());
}

// Two valves on three splits show three valve lines; the split sensor picks the variant.
TEST_F(CondenserUnitConditions, SplitValveLines)
{
    // The split sensor is left at its default, which selects the _amb member, so the _psi member
    // must stay false on all lines. The table covers the other sensor with rfcd_split_sensor at 1.
    Apply({{rfcd_cond_style, 1}, {rfcd_split_method, 2}});
    for (uint16_t o = 1; o <= 4; ++o) {
        At(o);
        EXPECT_EQ(Split_valve_via_override_amb() != 0, o <= 3) << o;
        EXPECT_FALSE(Split_valve_via_override_psi()) << o;
    }
    Apply({{rfcd_air_split_valve_enabl, 0}});
    At(1);
    EXPECT_FALSE(Split_valve_via_override_amb());
}

// The water supply is this rack's when it controls it, or anyone's while no rack does.
TEST_F(CondenserUnitConditions, WaterSupplySharedByRacks)
{
    // Three racks exist and none is set to control the water supply, so the member must answer
    // true on all of them.
    Apply({{refr_num_of_racks, 3}});
    for (uint32_t rack : {1u, 2u, 3u}) {
        // The rack is chosen through the current index, as the member takes no argument.
        cur_dim.index[DIM_RK] = rack;
        EXPECT_TRUE(WCC_this_rk_ctrls_wtr_or_none()) << rack;
    }
    // The setting goes to rack 2 alone. Racks 1 and 3 keep their own setting but lose the answer,
    // so the member has to look at the other racks and not just at the current one.
    Apply({{rfcd_wcc_ctrl_water_supply, 1, 2}});
    for (uint32_t rack : {1u, 2u, 3u}) {
        cur_dim.index[DIM_RK] = rack;
        EXPECT_EQ(WCC_this_rk_ctrls_wtr_or_none() != 0, rack == 2) << rack;
    }
}

// A master hot-gas valve with a board point makes the hot-gas lines apply.
TEST_F(CondenserUnitConditions, HotGasValveWithABoardPoint)
{
    Attach_point_hooks();
    Apply({{rfcd_cond_style, 1}});
    // The condenser style is already right here, so this false shows that the missing valve point
    // is what holds the lines back.
    EXPECT_FALSE(Config_condenser_hot_gas());
    // Written at the current indexes, the same ones under which the members are asked below.
    // Changing cur_dim between the write and the questions could make them look at another valve.
    ASSERT_EQ(Db_putval(0xffff, rfct_defr_mast_hot_gas_vlv, DIMLIST, &cur_dim), AOK);
    // The stored value is read back and must not be 0. If no point was kept, the test stops here
    // instead of failing later in the members that depend on it.
    const int32_t slot = Db_getval(rfct_defr_mast_hot_gas_vlv, DIMLIST, &cur_dim);
    ASSERT_NE(slot, 0);
    EXPECT_TRUE(Config_condenser_hot_gas());
    EXPECT_TRUE(Air_cool_and_hot_gas());
    // The valve point stays for the rest of the test, so only the style moves. Style 2 keeps the
    // hot-gas lines but is not air-cooled, which separates the two members; style 3 drops the
    // lines as well.
    Apply({{rfcd_cond_style, 2}});
    EXPECT_TRUE(Config_condenser_hot_gas());
    EXPECT_FALSE(Air_cool_and_hot_gas());
    Apply({{rfcd_cond_style, 3}});
    EXPECT_FALSE(Config_condenser_hot_gas());
}

// The main condenser status chooses the page after it; a water-cooled condenser leaves the
// link alone.
TEST_F(CondenserUnitConditions, MainStatusChoosesTheNextPage)
{
    // A recognisable link that is none of the expected pages. It tells a link left alone from one
    // cleared to 0, which is a result of its own.
    constexpr uint16_t KEEP = 5700;
    // Sensor 3 leads to SCN_01_0307 and inverter type 2 to SCN_01_0324. Without these, style 2
    // goes to SCN_01_0315 if it has pumps, even with louvers, then to SCN_01_0322 for louvers
    // alone, and to 0 with neither. Style 1 ignores its pumps and louvers and ends at 0. The style
    // 3 row has everything set, yet expects false and an untouched link.
    const struct {
        int style, sensor, inverter, pumps, louvers;
        bool average;
        uint16_t next;
    } cases[] = {
        {1, 3, 0, 0, 0, true, SCN_01_0307},   {1, 2, 2, 0, 0, false, SCN_01_0324},
        {1, 2, 0, 2, 1, false, 0},             {2, 2, 0, 2, 1, false, SCN_01_0315},
        {2, 2, 0, 0, 1, false, SCN_01_0322},   {2, 2, 0, 0, 0, false, 0},
        {3, 3, 2, 2, 1, false, KEEP},
    };
    Show(SCN_01_0301);
    for (const auto& c : cases) {
        // All five settings are written for each row, since Apply does not reset what the row
        // before left behind.
        Apply({{rfcd_cond_style, c.style}, {rfcd_cntl_sensor_type, c.sensor}, {rfcd_inv_cntl_type, c.inverter},
               {rfcd_evap_num_of_pumps, c.pumps}, {rfcd_evap_louver_cntl_enabl, c.louvers}});
        // Planted again in each round because the call below may overwrite it.
        screen_copy.next_page = KEEP;
        // The member does two things at once: it answers whether the condenser works by average,
        // and on this screen it also sets the link. The link can differ while the answer is the
        // same, as in the rows with sensor 2.
        EXPECT_EQ(Condenser_by_average() != 0, c.average) << c.style << " " << c.sensor;
        EXPECT_EQ(screen_copy.next_page, c.next) << c.style << " " << c.sensor << " " << c.inverter;
    }
    // An evaporative condenser without pumps and louvers has no page after the main status.
    Apply({{rfcd_cond_style, 2}, {rfcd_cntl_sensor_type, 3}, {rfcd_evap_num_of_pumps, 0}, {rfcd_evap_louver_cntl_enabl, 0}});
    // Sensor 3 and style 2 would suggest true, but on the main status the answer is false, as
    // there are neither pumps nor louvers to go on to.
    EXPECT_FALSE(Condenser_by_average_or_evap_or_VFX());
    // The data stays the same and just the screen changes, which turns the answer to true. The
    // member therefore depends on the screen shown, and a test of it must call Show first.
    Show(SCN_01_0307);
    screen_copy.next_page = KEEP;
    EXPECT_TRUE(Condenser_by_average_or_evap_or_VFX());
    EXPECT_EQ(screen_copy.next_page, KEEP) << "only the main status sets the link";
}

// The evaporative-condenser status pages: fans (twice for two-speed fans), pumps one by one,
// louvers, and the end of the walk.
TEST_F(CondenserUnitConditions, EvaporativeStatusPages)
{
    constexpr uint16_t KEEP = 5700;
    // Traced for style 2 with two-speed fans and two pumps: SCN_01_0314 at fan 1 links to itself,
    // at fan 2 to SCN_01_0315. That page links to itself at pump 1, and at pump 2 goes to
    // SCN_01_0322 if there are louvers or ends. In the rows that end, the result is false and the
    // link 0. On SCN_01_0301 the answer is true and the link is left alone.
    const struct {
        uint16_t screen;
        int style, sensor, inverter, fan_style, pumps, louvers;
        uint32_t fan, pump;
        bool result;
        uint16_t next;
    } cases[] = {
        {SCN_01_0313, 2, 3, 0, 1, 0, 0, 1, 1, true, SCN_01_0307},
        {SCN_01_0313, 2, 2, 2, 1, 0, 0, 1, 1, true, SCN_01_0324},
        {SCN_01_0313, 2, 2, 0, 1, 0, 0, 1, 1, true, SCN_01_0314},
        {SCN_01_0307, 2, 2, 2, 1, 0, 0, 1, 1, true, SCN_01_0324},
        {SCN_01_0307, 1, 2, 0, 1, 2, 1, 1, 1, false, 0},
        {SCN_01_0307, 2, 2, 0, 1, 2, 0, 1, 1, true, SCN_01_0315},
        {SCN_01_0307, 2, 2, 0, 1, 0, 1, 1, 1, true, SCN_01_0322},
        {SCN_01_0307, 2, 2, 0, 1, 0, 0, 1, 1, false, 0},
        {SCN_01_0307, 2, 2, 0, 2, 0, 0, 1, 1, true, SCN_01_0314},
        {SCN_01_0324, 2, 2, 2, 1, 0, 0, 1, 1, true, SCN_01_0315},
        {SCN_01_0324, 1, 2, 2, 1, 0, 0, 1, 1, false, 0},
        {SCN_01_0324, 1, 2, 2, 2, 0, 0, 1, 1, true, SCN_01_0314},
        {SCN_01_0314, 2, 2, 0, 2, 2, 0, 1, 1, true, SCN_01_0314},
        {SCN_01_0314, 2, 2, 0, 2, 2, 0, 2, 1, true, SCN_01_0315},
        {SCN_01_0314, 2, 2, 0, 2, 0, 1, 2, 1, true, SCN_01_0322},
        {SCN_01_0314, 2, 2, 0, 2, 0, 0, 2, 1, false, 0},
        {SCN_01_0315, 2, 2, 0, 1, 2, 1, 1, 1, true, SCN_01_0315},
        {SCN_01_0315, 2, 2, 0, 1, 2, 1, 1, 2, true, SCN_01_0322},
        {SCN_01_0315, 2, 2, 0, 1, 2, 0, 1, 2, false, 0},
        {SCN_01_0301, 2, 2, 0, 1, 0, 0, 1, 1, true, KEEP},
    };
    for (const auto& c : cases) {
        Show(c.screen);
        // Fan style and pump count say how many pages there are; the fan and pump indexes set next
        // say which of them is being shown.
        Apply({{rfcd_cond_style, c.style}, {rfcd_cntl_sensor_type, c.sensor}, {rfcd_inv_cntl_type, c.inverter},
               {rfcd_fan_style, c.fan_style}, {rfcd_evap_num_of_pumps, c.pumps}, {rfcd_evap_louver_cntl_enabl, c.louvers}});
        // A page that repeats is the same screen with another index, so the member can tell the
        // first fan from the last just by this value. The pump index does the same on SCN_01_0315.
        cur_dim.index[DIM_FN] = c.fan;
        cur_dim.index[DIM_PP] = c.pump;
        screen_copy.next_page = KEEP;
        // Result and link are checked separately: a member that answers true but leaves the
        // planted link would pass here and fail on the next line, except on SCN_01_0301, where
        // that is the expected outcome.
        EXPECT_EQ(Evap_cond_status_page_down() != 0, c.result) << c.screen << " style " << c.style;
        EXPECT_EQ(screen_copy.next_page, c.next) << c.screen << " style " << c.style << " fan " << c.fan;
    }
}

}  // namespace

}  // namespace cond_condenser_units_test_file
