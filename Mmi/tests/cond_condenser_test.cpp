// The conditions of the rack, compressor, condenser, subcooler, heat-reclaim and drive
// screens: each member against the default database and a configured one, then the oil and
// drive paging, like compressors, even fans, drives located on the network and the
// heat-reclaim minimum off time.
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/screens.h"
#include "refrigeration/countdowns.h"
#include "testsupport/held_hooks.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_condenser_test_file {

namespace {

using cond_test::condition_case;

// Expands to the member's name as text and the member itself, the first two fields of a
// condition_case, so C(Even_rack) gives "Even_rack", Even_rack and the label cannot drift from the
// function called.
#define C(name) #name, name

// Adds nothing to the shared fixture except a suite name. GoogleTest wants one fixture class per
// suite name, so this name must differ from that of other fixtures linked into the same program.
class CondenserConditions : public cond_test::Conditions_fixture {};

const condition_case reclaim_cases[] = {
    {C(Heat_reclaim_enabled), 0, {{rfhr_cntl_enabl, 1}}, true, false},
    {C(Heat_reclaim_and_cond_enabled), 0, {{rfcd_cond_style, 1}, {rfhr_cntl_enabl, 1}}, true, false},
    {C(Two_stage_heat_reclaim), 0, {{rfhr_cntl_enabl, 1}, {rfhr_num_of_stages, 2}}, true, false},
    {C(Heat_reclaim_type_HVAC), 2, {{rfhr_cntl_enabl, 1}, {rfhr_type, 4, 1, 2}}, true, false},
    {C(Heat_reclaim_type_HVAC_and_network), 2, {{rfhr_cntl_enabl, 1}, {rfhr_type, 4, 1, 2}, {rfhr_use_htrm_status, 1, 1, 2}}, true, false},
    {C(Heat_reclaim_type_hotwater), 1, {{rfhr_cntl_enabl, 1}, {rfhr_type, 5, 1, 1}}, true, false},
    {C(Lockout_on_low_head_pressure), 0, {{rfhr_shut_lo_dsch_psi_enabl, 1}}, true, false},
    {C(Lockout_on_hi_head_pressure), 0, {{rfhr_shut_hi_dsch_psi_enabl, 1}}, true, false},
    {C(Lockout_on_liquid_level), 0, {{rfhr_shut_low_liq_lvl_enabl, 1}}, true, false},
    {C(Lockouts_for_heat_reclaim), 0, {{rfhr_shut_low_liq_lvl_enabl, 1}}, true, false},
    {C(Lockout_on_hi_or_low_head_pressure), 0, {{rfhr_shut_hi_dsch_psi_enabl, 1}}, true, false},
    {C(Lockout_on_hi_and_reclaim_on), 0, {{rfhr_cntl_enabl, 1}, {rfhr_shut_hi_dsch_psi_enabl, 1}}, true, false},
    {C(Lockout_on_low_and_reclaim_on), 0, {{rfhr_cntl_enabl, 1}, {rfhr_shut_lo_dsch_psi_enabl, 1}}, true, false},
    {C(Lockout_on_liq_and_reclaim_on), 0, {{rfhr_cntl_enabl, 1}, {rfhr_shut_low_liq_lvl_enabl, 1}}, true, false},
    {C(Lockout_and_reclaim_enab), 0, {{rfhr_cntl_enabl, 1}, {rfhr_shut_lo_dsch_psi_enabl, 1}}, true, false},
    {C(Heat_reclaim_on_and_liq_sensor), 0, {{rfhr_cntl_enabl, 1}, {rfhr_shut_low_liq_lvl_enabl, 1}, {rfsu_mntr_liq_lvl_type, 0}}, true, false},
    {C(Lockout_liq_sens_and_reclaim_on), 0, {{rfhr_cntl_enabl, 1}, {rfhr_shut_low_liq_lvl_enabl, 1}, {rfsu_mntr_liq_lvl_type, 0}}, true, false},
    {C(Flush_cycle_enabled), 0, {{rfhr_flush_cyc_enabl, 1}}, true, false},
    {C(Have_a_liquid_level_sensor), 0, {{rfsu_mntr_liq_lvl_type, 1}}, true, false},
};

// Rows with 2 as the line ask on the last line that the count allows, such as the second of two
// pumps. Evapcond_freeze_protect runs the other way round: it holds by default, so its row clears
// the setting and expects false, then true.
const condition_case condenser_cases[] = {
    {C(Ctrl_sensor_Sat_cond_temp), 0, {{rfcd_cntl_sensor_type, 2}}, true, false},
    {C(Number_of_dump_valve_schedules), 2, {{rfcd_evap_dump_vlv_sched_enabl, 1}, {rfcd_evap_dump_vlv_num_scheds, 2}}, true, false},
    {C(Number_of_water_pumps), 2, {{rfcd_cond_style, 2}, {rfcd_evap_num_of_pumps, 2}}, true, false},
    {C(Have_water_pumps), 0, {{rfcd_cond_style, 2}, {rfcd_evap_num_of_pumps, 1}}, true, false},
    {C(Have_multiple_water_pumps), 0, {{rfcd_cond_style, 2}, {rfcd_evap_num_of_pumps, 2}}, true, false},
    {C(Control_sensor_not_dropleg), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 1}}, true, false},
    {C(Split_pressure_override), 0, {{rfcd_cond_style, 1}, {rfcd_air_split_valve_enabl, 1}, {rfcd_air_split_psi_ovrd_enabl, 1}}, true, false},
    {C(Dont_dump_on_freeze_protect), 0, {{rfcd_evap_freeze_protect, 1}, {rfcd_evap_dump_frzprot_enabl, 0}}, true, false},
    {C(Cond_sensor_is_temp), 0, {{rfcd_cntl_sensor_type, 2}}, true, false},
    {C(Condenser_not_done), 0, {{rfcd_cond_style, 2}}, true, false},
    {C(Even_fans), 0, {{rfcd_cond_style, 1}, {rfcd_num_of_fans, 4}}, true, false},
    {C(Paired_condenser), 0, {{rfcd_cond_style, 1}, {rfcd_air_paired_fans, 1}}, true, false},
    {C(Condenser_control_dropleg), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 0}}, true, false},
    {C(Cond_and_not_sat_dich), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 1}}, true, false},
    {C(Display_discharge_pressure_safety), 0, {{rfcp_dsch_psi_sfty_enabl, 1}}, true, false},
    {C(Air_fan_inverter_ctrl), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_mthd, 2}, {rfcd_inv_cntl_type, 1}}, true, false},
    {C(Dump_valve_or_pump_frz_protect), 0, {{rfcd_evap_ovr_frzprot_hi_enabl, 1}}, true, false},
    {C(Monitor_inlet_temp), 0, {{rfcd_monitor_inlet_temp_enable, 1}}, true, false},
    {C(Cond_cntl_not_dropleg_or_avg), 0, {{rfcd_cond_style, 1}, {rfcd_cntl_sensor_type, 2}}, true, false},
    {C(VFX_fan_control), 0, {{rfcd_inv_cntl_type, 2}}, true, false},
    {C(Evapcond_freeze_protect), 0, {{rfcd_evap_freeze_protect, 0}}, false, true},
};

// Some rows put the deciding value away from the first place, so that a member looking just there
// would fail. Allow_if_bitzer_on_rack gives rack 1 group 4 as its second suction group and sets
// proof type 3 at group 4. Any_unloaders_in_SG has its unloader on compressor 2.
// Allow_if_no_bitzer stays true with proof type 3, since no module is named yet.
// Any_VFX_warnings_comp stays false because choosing drive control raises no warning by itself.
const condition_case compressor_cases[] = {
    {C(Monitor_phase_loss), 0, {{refr_mntr_phloss_enabl, 0}}, false, true},
    {C(Inverter_ctrl_and_page_1), 0, {{rfcp_inv_cntl_type, 1}}, true, false},
    {C(Lockout_comp_on_oil_and_oil_ctrl), 0, {{rfcp_oil_mntr_enabl, 1}}, true, false},
    {C(Disch_pres_safety_and_monitor), 0, {{rfcp_dsch_psi_sfty_enabl, 1}}, true, false},
    {C(Monitor_and_stop_discharge_temp), 0, {{rfcp_stop_on_hi_dsch_tmp_enabl, 1}, {rfcp_mntr_indv_dsch_temp, 1}}, true, false},
    {C(Monitor_and_stop_discharge_temp_low), 0, {{rfcp_stop_on_lo_dsch, 1}, {rfcp_mntr_indv_dsch_temp, 1}}, true, false},
    {C(Anymore_oil_pages), 0, {{rfcp_oil_fan_cntl_enabl, 1}}, true, false},
    {C(Lock_comp_on_oil_and_oil_ctrl_sens), 0, {{rfcp_oil_mntr_enabl, 1}}, true, false},
    {C(Lock_comp_on_oil_or_Copeland), 0, {{rfcp_oil_mntr_enabl, 1}, {rfcp_lockout_on_oil_fail_enabl, 0}, {rfcp_oil_mntr_digi_inp_enabl, 2}}, true, false},
    {C(Any_unloaders_in_SG), 0, {{rfcp_dsch_psi_sfty_enabl, 1}, {rfcp_num_of_comp, 2}, {rfcp_num_of_unld, 1, 1, 2}}, true, false},
    {C(Number_of_subcooling_valves), 2, {{rfsc_num_of_valves, 2}}, true, false},
    {C(Have_subcooling_valves), 0, {{rfsc_num_of_valves, 1}}, true, false},
    {C(Number_of_subcooler_stages), 3, {{rfsc_num_of_valves, 2}, {rfsc_num_of_stages, 3}}, true, false},
    {C(Even_rack), 0, {{rfcp_num_of_comp, 3}}, true, false},
    {C(Shutdown_2stage_high_suct_psi), 0, {{rfcp_shut_lo_on_sctn_psi_enabl, 1}, {rfsg_low_side, 1}}, true, false},
    {C(Shutdown_2stage_high_suct_temp), 0, {{rfcp_shut_lo_on_sctn_tmp_enabl, 1}, {rfsg_low_side, 1}}, true, false},
    {C(At_least_one_unloader), 0, {{rfcp_num_of_comp, 2}, {rfcp_num_of_unld, 1, 1, 2}}, true, false},
    {C(Allow_if_bitzer_on_rack), 0, {{refr_num_of_sctn_grps_per_rack, 2}, {refr_sctn_grp_index, 4, 1, 2}, {rfcp_proof_type, 3, 4}}, true, false},
    {C(Allow_if_bitzer_conf), 0, {{rfcp_proof_type, 3}}, true, false},
    {C(Allow_if_no_bitzer), 0, {{rfcp_proof_type, 3}}, true, true},
    {C(Use_ct_as_compressor_proof), 0, {{rfcp_proof_type, 2}}, true, false},
    {C(Allow_if_vfx), 1, {{rfcd_inv_cntl_type, 2}}, true, false},
    {C(VFX_suction_control), 0, {{rfcp_inv_cntl_type, 2}}, true, false},
    {C(Any_VFX_warnings_comp), 0, {{rfcp_inv_cntl_type, 2}}, false, false},
};

// The tables run as separate tests, so the name of a failing test already tells which group of
// members broke.
TEST_F(CondenserConditions, HeatReclaimMembers) { Check_table(reclaim_cases); }
TEST_F(CondenserConditions, CondenserMembers) { Check_table(condenser_cases); }
TEST_F(CondenserConditions, CompressorAndDriveMembers) { Check_table(compressor_cases); }

// A rack without suction groups leaves no group selected: it has no compressors, and the
// question reads no count at an index no group stands for (a failed read the database logs).
TEST_F(CondenserConditions, ARackWithoutSuctionGroupsHasNoCompressors)
{
    // With three compressors set, the question is first shown to be true. Without this the false
    // below could come from an empty configuration instead of the missing group.
    Apply({{rfcp_num_of_comp, 3}});
    At(0);
    EXPECT_TRUE(Have_compressors());
    // Groups count from 1, so 0 in the current index stands for no group. The compressor count
    // stored above stays in place.
    cur_dim.index[DIM_SG] = 0;
    // Cleared just before the call, so an error found afterwards comes from Have_compressors and
    // not from an earlier read.
    last_get_err = AOK;
    EXPECT_FALSE(Have_compressors());
    // The false result alone would not prove enough, as a failed read could also end in false. The
    // untouched error code shows that no read failed.
    EXPECT_EQ(last_get_err, AOK) << "a read at suction group 0";
}

TEST_F(CondenserConditions, HotWaterStageNeedsTwoStages)
{
    // Stage 2 is typed as hot water while the rack has one stage, so the stored type lies beyond
    // the count and must not be taken up.
    Apply({{rfhr_cntl_enabl, 1}, {rfhr_type, 5, 1, 2}, {rfhr_num_of_stages, 1}});
    At(2);
    EXPECT_FALSE(Heat_reclaim_type_hotwater());
    // Apply leaves earlier settings standing. Type 5 at stage 2 is still there and the count going
    // from 1 to 2 is what turns the answer.
    Apply({{rfhr_num_of_stages, 2}});
    EXPECT_TRUE(Heat_reclaim_type_hotwater());
    // Heat reclaim is still enabled from the first Apply and the lockout is set here, so the
    // sensor type alone makes both members false. The table has the matching true rows with type
    // 0.
    for (int level : {1, 2}) {
        Apply({{rfhr_shut_low_liq_lvl_enabl, 1}, {rfsu_mntr_liq_lvl_type, level}});
        EXPECT_FALSE(Heat_reclaim_on_and_liq_sensor()) << level;
        EXPECT_FALSE(Lockout_liq_sens_and_reclaim_on()) << level;
    }
}

TEST_F(CondenserConditions, EvenFansAndEvenRacks)
{
    // The false rows fail for different reasons: no fans, although 0 is an even number, an odd
    // count of 3, fan style 2, and condenser style 2. Six fans with fan style 1 on condenser style
    // 1 pass.
    const struct {
        int style, fans, fan_style;
        bool even;
    } fans[] = {{1, 0, 0, false}, {1, 3, 0, false}, {1, 4, 2, false}, {1, 6, 1, true}, {2, 4, 0, false}};
    for (const auto& f : fans) {
        // All three values are written in each round because Apply keeps what was set before; a
        // row leaving one out would inherit it from the row above.
        Apply({{rfcd_cond_style, f.style}, {rfcd_num_of_fans, f.fans}, {rfcd_fan_style, f.fan_style}});
        EXPECT_EQ(Even_fans() != 0, f.even) << f.style << " " << f.fans << " " << f.fan_style;
    }
    // Three like compressors; then one on inverter control, one of another size, one
    // compressor alone.
    Apply({{rfcp_num_of_comp, 3}, {rfcp_num_of_unld, 1, 1, 1}, {rfcp_num_of_unld, 1, 1, 2}, {rfcp_num_of_unld, 1, 1, 3}});
    // The compressors get the same fractional capacity through the float call. ASSERT ends the
    // test on a failed write, since the comparisons below would then prove nothing.
    for (int c = 1; c <= 3; ++c) ASSERT_EQ(Db_putfval(20.5f, rfcp_btus, 1, c), AOK);
    EXPECT_TRUE(Even_rack());
    // Compressor 3 alone goes on inverter control; sizes and unloaders remain alike, so this one
    // difference must make the rack uneven.
    Apply({{rfcp_inv_cntl_type, 1, 1, 3}});
    EXPECT_FALSE(Even_rack());
    // Inverter control is taken back in the same step, leaving the two unloaders of compressor 2
    // against one on the others as the sole difference.
    Apply({{rfcp_inv_cntl_type, 0, 1, 3}, {rfcp_num_of_unld, 2, 1, 2}});
    EXPECT_FALSE(Even_rack());
    // Unloaders are level again before the capacity of compressor 3 moves from 20.5 to 21.5, so
    // the next false rests on capacity.
    Apply({{rfcp_num_of_unld, 1, 1, 2}});
    ASSERT_EQ(Db_putfval(21.5f, rfcp_btus, 1, 3), AOK);
    EXPECT_FALSE(Even_rack());
    // The count drops to 1 while the values of compressors 2 and 3 stay stored. A single
    // compressor does not make an even rack.
    Apply({{rfcp_num_of_comp, 1}});
    EXPECT_FALSE(Even_rack());
}

// The oil pages: the fan and heater page follow the first; on the third the paging ends.
TEST_F(CondenserConditions, OilPagesAndTheDrivePageOfTheCondenser)
{
    // The heater setting is enough by itself; the table row for the same member uses the fan
    // setting instead.
    Apply({{rfcp_oil_htr_cntl_enabl, 1}});
    const struct {
        int32_t page;
        bool more;
    } pages[] = {{1, true}, {2, true}, {3, false}};
    for (const auto& p : pages) {
        At(0, p.page);
        // An arbitrary page link is planted before each call. On pages 1 and 2 it must survive, on
        // page 3 the member must overwrite it with 0.
        screen_copy.next_page = 5700;
        EXPECT_EQ(Anymore_oil_pages() != 0, p.more) << p.page;
        EXPECT_EQ(screen_copy.next_page, p.more ? 5700 : 0) << p.page;
    }
    // The drive status follows the status of an air-cooled condenser on a VFX drive.
    const struct {
        // On SCN_01_0307 with style 1, inverter type 2 links to SCN_01_0324 and type 1 clears the
        // link. With style 2, or on SCN_01_0324, the planted 5700 stays.
        uint16_t screen;
        int style, inverter;
        uint16_t link;
    } drives[] = {{SCN_01_0307, 1, 2, SCN_01_0324}, {SCN_01_0307, 1, 1, 0}, {SCN_01_0307, 2, 2, 5700},
                  {SCN_01_0324, 1, 2, 5700}};
    for (const auto& d : drives) {
        Show(d.screen);
        Apply({{rfcd_cond_style, d.style}, {rfcd_inv_cntl_type, d.inverter}});
        screen_copy.next_page = 5700;
        // The answer follows the inverter type whatever the screen or style; those two decide just
        // the link, a side effect of the call. The call must therefore come before the link is
        // compared.
        EXPECT_EQ(VFX_fan_control() != 0, d.inverter == 2);
        EXPECT_EQ(screen_copy.next_page, d.link) << d.screen << " " << d.style << " " << d.inverter;
    }
}

TEST_F(CondenserConditions, SubcoolerStagesOfOneValve)
{
    Apply({{rfsc_num_of_valves, 1}, {rfsc_num_of_stages, 3}});
    for (uint16_t o = 1; o <= 3; ++o) {
        At(o);
        EXPECT_EQ(Number_of_subcooler_stages() != 0, o == 1) << o;
    }
}

// Drives are located when their reference names a node slot with an address; warnings of a
// located condenser drive show.
TEST_F(CondenserConditions, DrivesLocatedOnTheNetwork)
{
    Attach_point_hooks();
    test_hooks::Hold_hvac_hooks();  // the fan type is set without an air handler's method
    // Each kind has its own setting for a VFX drive: 2 for condenser and compressor, 3 for the air
    // handler fan. The references are still unset, so the located members are false and their
    // opposites true.
    Apply({{rfcd_inv_cntl_type, 2}, {rfcp_inv_cntl_type, 2}, {hvfn_fan_type, 3}});
    EXPECT_FALSE(Allow_if_vfx_located_cond());
    EXPECT_TRUE(Allow_if_no_vfx_located_cond());
    EXPECT_FALSE(Allow_if_vfx_located_comp());
    EXPECT_FALSE(Allow_if_vfx_located_hvac());
    EXPECT_TRUE(Allow_if_no_vfx_located_hvac());

    // Object-control slot 7 holds a drive (type VF) at node 5.
    constexpr int SLOT = 7;
    constexpr int VF = 8;
    // Writes the type straight into the value array, past Db_putval. The offset skips two blocks
    // of dim_table[DIM_BPIDX].count entries and turns the slot, counted from 1, into a position
    // counted from 0: slot 7 lands at 2 * count + 6.
    pdef[Db_pidx(dbsy_nclass_ntype)].value[2 * dim_table[DIM_BPIDX].count + SLOT - 1] = VF;
    ASSERT_EQ(Db_putval(0, Db_point_type_pnum(VF, 0), BPINDEX, SLOT), AOK);  // allocated
    ASSERT_EQ(Db_putval(5, Db_point_type_pnum(VF, 0), BPINDEX, SLOT), AOK);  // addressed
    // The condenser, compressor and air handler references name the same slot, so one node address
    // locates all three and one warning point serves them.
    Apply({{rfcd_vfx_cond, SLOT}, {rfcp_vfx_comp, SLOT}, {hvfn_inv_vfx, SLOT}});
    EXPECT_TRUE(Allow_if_vfx_located_cond());
    EXPECT_FALSE(Allow_if_no_vfx_located_cond());
    EXPECT_TRUE(Allow_if_vfx_located_comp());
    EXPECT_TRUE(Allow_if_vfx_located_hvac());
    // Being located is not a warning: the warning input of the slot has not been set yet.
    EXPECT_FALSE(Any_VFX_warnings_comp());
    EXPECT_FALSE(Any_VFX_warnings_cond());
    ASSERT_EQ(Db_putval(1, octl_vfx_warning_in, BPINDEX, SLOT), AOK);
    EXPECT_TRUE(Any_VFX_warnings_cond());
    EXPECT_TRUE(Any_VFX_warnings_hvac());
    // Proof type 3 asks for a module but rfcp_bitz names none, so the member must still refuse.
    // Naming the slot below turns it true and its opposite false.
    Apply({{rfcp_proof_type, 3}});
    EXPECT_FALSE(Allow_if_bitzer()) << "no module named";
    Apply({{rfcp_bitz, SLOT}});
    EXPECT_TRUE(Allow_if_bitzer());
    EXPECT_FALSE(Allow_if_no_bitzer());
    // A drive that the kind's setting does not put on a VFX drive is not located.
    Apply({{rfcd_inv_cntl_type, 1}, {hvfn_fan_type, 2}});
    EXPECT_FALSE(Allow_if_vfx_located_cond());
    EXPECT_FALSE(Any_VFX_warnings_cond());
    EXPECT_FALSE(Any_VFX_warnings_hvac());
    EXPECT_TRUE(Allow_if_no_vfx_located_hvac());
}

TEST_F(CondenserConditions, HeatReclaimMinimumOffTime)
{
    // The countdowns are global, so they are stopped here and again at the end; a value left
    // running could change the answer in another test.
    Refr_stop_countdowns();
    EXPECT_FALSE(Heat_reclaim_in_min_off());
    refr_cd.heat_reclaim[0][1] = 30;
    EXPECT_TRUE(Heat_reclaim_in_min_off());
    // The countdown entry still holds 30, but it belongs to rack 1, so rack 2 must not see it.
    cur_dim.index[DIM_RK] = 2;
    EXPECT_FALSE(Heat_reclaim_in_min_off());
    refr_cd.heat_reclaim[0][1] = 0;
    // Back to rack 1 after the entry is zeroed. Staying on rack 2 would give false without testing
    // that the time had run out.
    cur_dim.index[DIM_RK] = 1;
    EXPECT_FALSE(Heat_reclaim_in_min_off()) << "run out";
    Refr_stop_countdowns();
}

}  // namespace

}  // namespace cond_condenser_test_file
