// Values composed from several parameters: the desuperheat sensor choice that repairs itself,
// the discharge pressure of a two-stage rack, leak readings, the start screen's suction
// groups, audit numbers, the condenser target's offsets, drive status bits and the room
// controller's sensor offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rack_values_test_file {

namespace {

using cond_test::Conditions_fixture;

class RackValues : public Conditions_fixture {
protected:
    int next_point = 1;

    void Serve(void (*member)(), uint16_t o = 0, uint16_t pnum = 0)
    {
        line.o = o;
        line.pnum = pnum;
        Reset_line_value();
        member();
    }
    // Point hooks attached, so that a reference element can be given a point with an address.
    void Points()
    {
        Attach_point_hooks();
    }
    // Gives reference element ref[i1][i2] a configured point and returns its index.
    template <class... I>
    int Wire(uint16_t ref, I... idx)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, idx...), AOK);
        const int bp = Db_getval(ref, idx...);
        const int type = pdef[Db_pidx(ref)].point_type;
        const int kind = type <= 1 ? type : 2;
        const int number = kind == 1 ? 9200 + next_point++ : 300 + next_point++;
        EXPECT_EQ(Db_putval(number, Db_point_type_pnum(kind, 0), BPINDEX, bp), AOK);
        return bp;
    }
};

TEST_F(RackValues, DesuperheatSensorOutOfRangeIsPutBackToTheInlet)
{
    struct {
        int setting, shown;
    } cases[] = {{1, 1}, {2, 2}, {5, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.setting, rfsg_despht_sensor, 1), AOK);
        Serve(Get_desuper_sensor_name);
        EXPECT_EQ(line_value.value, c.shown) << c.setting;
        EXPECT_EQ(Db_getval(rfsg_despht_sensor, 1), c.shown) << c.setting;
    }
}

// In a site whose selected suction group is not the first: the choice is read, shown by its
// sensor's name and put back at the selected group only; the temperature follows the choice.
TEST_F(RackValues, DesuperheatSensorOfTheSelectedGroupNamedAndRead)
{
    constexpr int SG = 3;
    Points();
    cur_dim.index[DIM_SG] = SG;
    const int in = Wire(rfsg_despht_in, SG);
    const int out = Wire(rfsg_despht_out, SG);
    const int suction = Wire(rfsg_current_sctn_temp, SG);
    ASSERT_EQ(Db_puts("DSH INLET", anlg_name, BPINDEX, in), AOK);
    ASSERT_EQ(Db_puts("DSH OUTLET", anlg_name, BPINDEX, out), AOK);
    ASSERT_EQ(Db_puts("SUCT TEMP", anlg_name, BPINDEX, suction), AOK);
    ASSERT_EQ(Db_putfval(101.0f, anlg_current_value, BPINDEX, in), AOK);
    ASSERT_EQ(Db_putfval(62.0f, anlg_current_value, BPINDEX, out), AOK);
    ASSERT_EQ(Db_putfval(-12.0f, anlg_current_value, BPINDEX, suction), AOK);
    ASSERT_EQ(Db_putval(1, rfsg_control_despht, SG), AOK);
    ASSERT_EQ(Db_putval(2, rfsg_despht_sensor, 1), AOK);  // another group's choice, kept
    struct {
        int setting, kept;
        const char* name;
        float temperature;
    } cases[] = {{1, 1, "DSH OUTLET", 62.0f}, {2, 2, "SUCT TEMP", -12.0f}, {7, 0, "DSH INLET", 101.0f}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.setting, rfsg_despht_sensor, SG), AOK);
        Serve(Get_desuper_temp);
        EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT) << c.setting;
        if (Display_units_are_stored()) {
            EXPECT_FLOAT_EQ(Line_value_float(), c.temperature) << c.setting;
        }
        Serve(Get_desuper_sensor_name);
        EXPECT_STREQ(line_value.text, c.name) << c.setting;
        EXPECT_EQ(line_value.value, c.kept) << c.setting;
        EXPECT_EQ(Db_getval(rfsg_despht_sensor, SG), c.kept) << c.setting;
        EXPECT_EQ(Db_getval(rfsg_despht_sensor, 1), 2) << c.setting;
    }
}

TEST_F(RackValues, LowStageDischargesIntoTheHighStageSuction)
{
    // The rack's first two groups; the second is the low stage. Stored as written (the rack
    // hooks, which arrange the stages themselves, are covered elsewhere).
    const int high = 1, low = 2;
    Points();
    const int suction = Wire(rfsg_sctn_psi, high);
    const int discharge = Wire(rfcd_dsch_psi, 1);
    for (auto& hook : db_change_hook_override) hook = Accept;
    ASSERT_EQ(Db_putval(high, refr_sctn_grp_index, 1, 1), AOK);
    ASSERT_EQ(Db_putval(low, refr_sctn_grp_index, 1, 2), AOK);
    ASSERT_EQ(Db_putval(0, rfsg_low_side, high), AOK);
    ASSERT_EQ(Db_putval(1, rfsg_low_side, low), AOK);
    ASSERT_EQ(Db_putfval(41.0f, anlg_current_value, BPINDEX, suction), AOK);
    ASSERT_EQ(Db_putfval(180.0f, anlg_current_value, BPINDEX, discharge), AOK);
    struct {
        int two_stage, group;
        float expected;
    } cases[] = {{1, low, 41.0f}, {1, high, 180.0f}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.two_stage, refr_two_stage_cntl_enabl, 1), AOK);
        cur_dim.index[DIM_SG] = uint32_t(c.group);
        Serve(Get_discharge_psi);
        EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT) << c.group;
        EXPECT_FLOAT_EQ(Line_value_float(), c.expected) << c.group;
    }
    // One stage: the line's own parameter.
    ASSERT_EQ(Db_putval(0, refr_two_stage_cntl_enabl, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_num_of_racks), AOK);
    Serve(Get_discharge_psi, 0, refr_num_of_racks);
    EXPECT_EQ(line_value.value, 1);
}

TEST_F(RackValues, LeakReadingsInWholeTenthsOfPpm)
{
    Points();
    const int bp = Wire(glob_leak_detect, 1);
    struct {
        float reading;
        const char* expected;
    } cases[] = {{12.34f, "123ppm"}, {-1.26f, "-13ppm"}, {0.0f, "0ppm"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putfval(c.reading, anlg_current_value, BPINDEX, bp), AOK);
        Serve(Get_leakage);
        EXPECT_STREQ(line_value.text, c.expected) << c.reading;
    }
}

TEST_F(RackValues, StartScreenNamesFixedScreensThenSuctionGroupsInRackOrder)
{
    ASSERT_EQ(Db_putval(2, refr_num_of_racks), AOK);
    const struct {
        int rack, groups;
    } racks[] = {{1, 1}, {3, 2}};  // rack 2 does not exist
    for (const auto& r : racks) {
        ASSERT_EQ(Db_putval(1, refr_rack_exists, r.rack), AOK);
        ASSERT_EQ(Db_putval(r.groups, refr_num_of_sctn_grps_per_rack, r.rack), AOK);
    }
    ASSERT_EQ(Db_putval(0, refr_rack_exists, 2), AOK);
    ASSERT_EQ(Db_putval(1, refr_sctn_grp_index, 1, 1), AOK);
    ASSERT_EQ(Db_putval(4, refr_sctn_grp_index, 3, 1), AOK);
    ASSERT_EQ(Db_putval(5, refr_sctn_grp_index, 3, 2), AOK);
    char low[] = "Low Temp", med[] = "Med Temp", deli[] = "Deli";
    ASSERT_EQ(Db_puts(low, rfsg_name, 1), AOK);
    ASSERT_EQ(Db_puts(med, rfsg_name, 4), AOK);
    ASSERT_EQ(Db_puts(deli, rfsg_name, 5), AOK);
    struct {
        int setting;
        const char* expected;
    } cases[] = {{0, "Main Menu"}, {6, "User Screen"}, {7, "Med Temp"}, {8, "Deli"}, {9, ""}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.setting, syst_main_screen), AOK);
        Serve(Get_start_screen);
        EXPECT_EQ(line_value.value, c.setting);
        EXPECT_STREQ(line_value.text, c.expected) << c.setting;
    }
}

TEST_F(RackValues, AuditNumberOfAnEmptyTrailIsZeroes)
{
    Clear_audit_trail();
    Serve(Get_audit_num, 108);
    EXPECT_EQ(line_value.value, 0);
    EXPECT_STREQ(line_value.text, "00000");
    ASSERT_EQ(Db_putval(1234, audu_final_anum, 1), AOK);
    Serve(Get_audit_num, 101);
    EXPECT_STREQ(line_value.text, "01234");
}

TEST_F(RackValues, CondenserTargetTakesTheOffsetOfWhatRuns)
{
    Points();
    ASSERT_EQ(Db_putval(0, rfcd_cntl_sensor_type, 1), AOK);
    ASSERT_EQ(Db_putfval(85.0f, rfcd_target_temp, 1), AOK);
    ASSERT_EQ(Db_putfval(10.0f, rfcd_hotgas_target_offset_t, 1), AOK);
    ASSERT_EQ(Db_putfval(5.0f, rfcd_htrclm_target_offset_t, 1), AOK);
    ASSERT_EQ(Db_putfval(80.0f, rfcd_htrclm_offset_amb_lock, 1), AOK);
    const int reclaim = Wire(rfhr_outp, 1, 1);
    const int hot_gas = Wire(rfct_defr_mast_hot_gas_vlv, 1);
    const int outside = Wire(glob_outside_air_temp);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, reclaim), AOK);
    struct {
        int reclaim_on, hot_gas_on;
        float outside;
        float expected;
        const char* status;
    } cases[] = {
        {0, 0, 70.0f, 85.0f, " "},
        {1, 0, 70.0f, 90.0f, "Heat reclaim active"},
        {1, 0, 90.0f, 85.0f, "Heat reclaim active"},  // warmer than the lock: no offset
        {1, 1, 90.0f, 95.0f, "Hot gas defrost"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(1, rfcd_enable_htrclm_target, 1), AOK);
        ASSERT_EQ(Db_putval(1, rfcd_enable_hotgas_target, 1), AOK);
        ASSERT_EQ(Db_putval(c.reclaim_on, digi_current_value, BPINDEX, reclaim), AOK);
        ASSERT_EQ(Db_putval(c.hot_gas_on, digi_current_value, BPINDEX, hot_gas), AOK);
        ASSERT_EQ(Db_putfval(c.outside, anlg_current_value, BPINDEX, outside), AOK);
        Serve(Get_condenser_target);
        EXPECT_FLOAT_EQ(Line_value_float(), c.expected) << c.status << " " << c.outside;
        Serve(Get_alt_cond_status);
        EXPECT_STREQ(line_value.text, c.status);
    }
}

TEST_F(RackValues, DriveStatusBitsNameTheirState)
{
    ASSERT_EQ(Db_putval(0x3, rfcd_inv_status, 1), AOK);  // tripped and warning; not running, auto
    struct {
        void (*member)();
        uint16_t o;
        int32_t num;
        const char* text;
    } cases[] = {
        {Get_VFX_status, 0, 0, "Drive Tripped"}, {Get_VFX_status, 2, 2, "Not Running"},
        {Get_VFX_status, 3, 3, "Auto"},          {Get_VFX_warning, 1, 1, "Warning 1"},
        {Get_VFX_warning, 2, 2, "--------------------"},
        {Get_Bitzer_status, 1, 1, ""},           {Get_Bitzer_status, 2, 0, ""},
    };
    for (const auto& c : cases) {
        Serve(c.member, c.o, rfcd_inv_status);
        EXPECT_EQ(line_value.value, c.num) << c.text << " " << c.o;
        EXPECT_STREQ(line_value.text, c.text) << c.o;
    }
}

// The module bits of a compressor read through its module reference (the line's b) for the
// compressor the menus selected, or for the module the menus selected; a compressor without a
// module shows them clear.
TEST_F(RackValues, BitzerBitsOfTheSelectedCompressorsModule)
{
    Points();
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_bitz, 2, 1), AOK);
    const int module = Db_getval(rfcp_bitz, 2, 1);
    ASSERT_GE(module, 1);
    ASSERT_EQ(Db_putval(0x5, octl_bitz_comp_status, BPINDEX, module), AOK);
    struct {
        int cp;        // compressor selected
        uint16_t b;    // the line's reference, or none
        int octl;      // module selected
        uint16_t o;
        int32_t num;
    } cases[] = {
        {1, rfcp_bitz, 0, 0, 1}, {1, rfcp_bitz, 0, 1, 0}, {1, rfcp_bitz, 0, 2, 1},
        {2, rfcp_bitz, 0, 0, 0}, {0, 0, module, 2, 1},     {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        cur_dim.index[DIM_SG] = 2;
        cur_dim.index[DIM_CP] = c.cp;
        cur_dim.index[DIM_OCTL] = c.octl;
        line.b = c.b;
        Serve(Get_Bitzer_status, c.o, octl_bitz_comp_status);
        EXPECT_EQ(line_value.value, c.num) << c.cp << " " << c.octl << " " << c.o;
    }
    line.b = 0;
}

TEST_F(RackValues, SensorInputOffsetByItsType)
{
    constexpr int AH = 1;
    ASSERT_EQ(Db_putval(9, rtc_si1_type_cfg, AH), AOK);  // CO2: whole ppm
    ASSERT_EQ(Db_putval(1, rtc_si2_type_cfg, AH), AOK);  // return air
    ASSERT_EQ(Db_putval(11, rtc_si3_type_cfg, AH), AOK); // target adjustment: no offset
    ASSERT_EQ(Db_putval(25, wkrt_co2_ofst, AH), AOK);
    ASSERT_EQ(Db_putfval(-1.5f, wkrt_ofst_return_temp, AH), AOK);
    Serve(Get_RTC_SI_offset, 1);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    EXPECT_EQ(line_value.value, 25);
    Serve(Get_RTC_SI_offset, 2);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_FLOAT_EQ(Line_value_float(), -1.5f);
    Serve(Get_RTC_SI_offset, 3);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_EQ(line_value.value, 0);
}

}  // namespace

}  // namespace rack_values_test_file
