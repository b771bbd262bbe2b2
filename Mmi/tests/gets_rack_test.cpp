// The rack value functions against configured suction groups: compressor and fan icons that
// animate only while they run, unloader icons from live outputs and from patterns, the
// pattern screens' row and page arithmetic, suction values as saturation temperatures in both
// units, and the set points that follow the condenser's control sensor.
#include <gtest/gtest.h>

#include <cstring>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_rack.h"
#include "Mmi/icons.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/refrigerant.h"
#include "refrigeration/refr_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_rack_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int SG = 1;
constexpr uint16_t NO_FUNC = FIRST_VIF + 1;

class RackGets : public Conditions_fixture {
protected:
    screen_rec pattern_screen{};

    void SetUp() override
    {
        Conditions_fixture::SetUp();
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_RK] = 1;
    }
    void TearDown() override
    {
        current_screen = nullptr;
        current_screen_id = 0;
        Conditions_fixture::TearDown();
    }
    // The compressors of the suction group with their unloader counts.
    static void Compressors(std::initializer_list<int> unloaders)
    {
        ASSERT_EQ(Db_putval(int(unloaders.size()), rfcp_num_of_comp, SG), AOK);
        int c = 1;
        for (int u : unloaders) ASSERT_EQ(Db_putval(u, rfcp_num_of_unld, SG, c++), AOK);
    }
    // Shows a screen record of the given group and number (no lines).
    void Show_group_number(uint8_t group, uint16_t number)
    {
        pattern_screen = screen_rec{};
        pattern_screen.group = group;
        pattern_screen.number = number;
        current_screen = &pattern_screen;
        // The capacity patterns screen is known by its id, the rack patterns by their number.
        current_screen_id = group == 1 && number == 1025 ? SCN_CAPACITY_PATTERNS : 0;
    }
    void Serve(void (*member)(), uint16_t o, uint8_t row = 5, uint16_t b = 0, uint16_t pnum = 0, uint16_t object = 0)
    {
        line.o = o;
        line.row = row;
        line.b = b;
        line.pnum = pnum;
        line.object = object;
        line.vif = 0;
        Reset_line_value();
        line_value.kind = LINE_KIND_GRAPHIC;
        member();
    }
    // Allocates the point of a reference element and, when configured, gives it the next free
    // address of its kind (relays 9201 on, other points 301 on), as the point screens do.
    int Wire(uint16_t ref, int i1, int i2, int i3, bool configured)
    {
        const int status = i3 ? Db_putval(BP_ALLOCATE, ref, i1, i2, i3)
                           : i2 ? Db_putval(BP_ALLOCATE, ref, i1, i2) : Db_putval(BP_ALLOCATE, ref, i1);
        EXPECT_EQ(status, AOK);
        const int bp = i3 ? Db_getval(ref, i1, i2, i3) : i2 ? Db_getval(ref, i1, i2) : Db_getval(ref, i1);
        if (configured) {
            const int type = pdef[Db_pidx(ref)].point_type;
            const int kind = type <= 1 ? type : 2;
            const int number = kind == 1 ? 9200 + next_relay++ : 300 + next_other++;
            EXPECT_EQ(Db_putval(number, Db_point_type_pnum(kind, 0), BPINDEX, bp), AOK) << number;
        }
        return bp;
    }
    int next_relay = 1;
    int next_other = 1;
    static void Set_digital(int bp, int v) { ASSERT_EQ(Db_putval(v, digi_current_value, BPINDEX, bp), AOK); }
    void Points()
    {
        Attach_point_hooks();
    }
};

TEST_F(RackGets, PatternBitsFollowTheUnloaderCounts)
{
    Compressors({2, 0, 1});
    EXPECT_EQ(Pattern_first_bit(SG, 1), 0);
    EXPECT_EQ(Pattern_first_bit(SG, 2), 3);
    EXPECT_EQ(Pattern_first_bit(SG, 3), 4);  // its unloader is bit 5
    EXPECT_TRUE(Pattern_bit(0x8000, 15));
    EXPECT_FALSE(Pattern_bit(0xFFFF, 16));
    EXPECT_FALSE(Pattern_bit(0xFFFF, -1));
}

TEST_F(RackGets, CompressorIconAnimatesOnlyWhileItRuns)
{
    Points();
    Compressors({0, 0});
    const int bp = Wire(rfcp_outp, SG, 2, 0, false);
    ASSERT_GT(bp, 0);
    struct row {
        int output, second;
        int32_t frame;
    } rows[] = {{0, 6, 0}, {1, 6, 2}, {1, 7, 3}, {1, 8, 0}, {0, 9, 0}};
    for (const row& r : rows) {
        Set_digital(bp, r.output);
        ASSERT_EQ(Db_putval(r.second, syst_current_min_sec), AOK);
        Serve(Animate_icon_if_on, 2, 5, rfcp_outp, digi_current_value, ICO_COMPRESSOR);
        EXPECT_EQ(line_value.value, r.frame) << "output " << r.output << " second " << r.second;
        EXPECT_EQ(line_value.kind, LINE_KIND_GRAPHIC);
    }
    ASSERT_EQ(Db_putval(5, syst_current_min_sec), AOK);
    Serve(Animate_icon, 0, 5, 0, 0, ICO_COMPRESSOR);
    EXPECT_EQ(line_value.value, 1);
    Serve(Animate_icon, 0, 5, 0, 0, 0);
    EXPECT_EQ(line_value.value, 0) << "no icon, no frames";
}

TEST_F(RackGets, UnloaderIconsFromTheOutputs)
{
    Points();
    Compressors({1, 2, 3, 4});
    int bp[5][5] = {};
    for (int c = 1; c <= 4; ++c)
        for (int u = 1; u <= c; ++u) bp[c][u] = Wire(rfcp_unld, SG, c, u, false);
    auto on = [&](int c, std::initializer_list<int> us) {
        for (int u = 1; u <= c; ++u) Set_digital(bp[c][u], 0);
        for (int u : us) Set_digital(bp[c][u], 1);
    };
    struct row {
        const char* name;
        void (*member)();
        int comp;
        std::initializer_list<int> running;
        uint16_t icon;
    } rows[] = {
        {"one unloader off", Get_bottom_unloader_icon, 1, {}, ICO_ONE_OFF},
        {"one unloader on", Get_bottom_unloader_icon, 1, {1}, ICO_ONE_ON},
        {"two, lower on", Get_bottom_unloader_icon, 2, {1}, ICO_TWO_ON_OFF},
        {"two, upper on", Get_bottom_unloader_icon, 2, {2}, ICO_TWO_OFF_ON},
        {"two, both", Get_bottom_unloader_icon, 2, {1, 2}, ICO_TWO_ON_ON},
        {"two, none", Get_bottom_unloader_icon, 2, {}, ICO_TWO_OFF_OFF},
        {"third alone on the top line", Get_top_unloader_icon, 3, {3}, ICO_ONE_ON},
        {"third alone off", Get_top_unloader_icon, 3, {1, 2}, ICO_ONE_OFF},
        {"four: third and fourth", Get_top_unloader_icon, 4, {4}, ICO_TWO_OFF_ON},
    };
    for (const row& r : rows) {
        on(r.comp, r.running);
        Serve(r.member, uint16_t(r.comp));
        EXPECT_EQ(line.object, r.icon) << r.name;
        EXPECT_EQ(line_value.value, 0) << r.name;
        EXPECT_EQ(line.vif, 0) << r.name;
    }
    // One unloader: the top line goes, and stays gone.
    Serve(Get_top_unloader_icon, 1);
    EXPECT_EQ(line.vif, NO_FUNC);
    EXPECT_EQ(line.object, 0);
    EXPECT_EQ(Call_vif(line.vif), 0);
}

TEST_F(RackGets, PatternScreensPickThePatternByRowAndPage)
{
    // Two compressors without unloaders: compressor 1 is bit 0, compressor 2 bit 1.
    Compressors({0, 0});
    for (int n = 1; n <= 8; ++n) ASSERT_EQ(Db_putval(n % 2 == 1 ? 0x1 : 0x2, refr_rack_pattern1, SG, n), AOK);
    ASSERT_EQ(Db_putval(0x3, refr_rack_pattern2, SG, 1), AOK);
    struct row {
        const char* name;
        uint8_t group;
        uint16_t number;
        uint8_t row;
        int32_t page;
        uint16_t comp;
        int32_t want;
    } rows[] = {
        // seven a page: (r + 1) / 2 + 7 page - 7 x 2 - 23; page 4, row 19 gives pattern 1 (odd)
        {"7/page pattern 1, comp 1", 1, 1025, 19, 4, 1, 1},
        {"7/page pattern 1, comp 2", 1, 1025, 19, 4, 2, 0},
        {"7/page pattern 2, comp 2", 1, 1025, 21, 4, 2, 1},
        {"7/page pattern 0 reads nothing", 1, 1025, 17, 4, 1, 0},
        // four a page: (r + 1) / 3 + 4 page - 14; page 3, row 8 gives pattern 1
        {"4/page pattern 1, comp 1", 4, 5, 8, 3, 1, 1},
        {"4/page pattern 2, comp 1", 4, 5, 11, 3, 1, 0},
        {"4/page pattern 2, comp 2", 4, 5, 11, 3, 2, 1},
    };
    for (const row& r : rows) {
        Show_group_number(r.group, r.number);
        page_num = r.page;
        Serve(Animate_icon_if_on, r.comp, r.row, rfcp_outp, digi_current_value, ICO_COMPRESSOR);
        EXPECT_EQ(line_value.value, r.want) << r.name;
    }
    // The seven-a-page screen shows the manual patterns when the automatic ones are not shown.
    if (Show_auto_patterns() == 0) {
        Show_group_number(1, 1025);
        page_num = 4;
        Serve(Animate_icon_if_on, 2, 19, rfcp_outp, digi_current_value, ICO_COMPRESSOR);
        EXPECT_EQ(line_value.value, 1);
    }
}

// The capacity pattern pages start after the two compressor pages and the two pages that
// follow them (page 5 here), seven steps a page, two rows a step from row 5: each step's
// number and capacity sit on the rows of its compressor icons. The capacities come from the
// manual patterns while the group uses them, else from the automatic ones.
TEST_F(RackGets, CapacityPatternPagesNumberTheirStepsAndCapacities)
{
    Compressors({0, 0});
    for (int p = 1; p <= 14; ++p) {
        ASSERT_EQ(Db_putfval(10.0f * p, rfsg_step_capacity2, SG, p), AOK);
        ASSERT_EQ(Db_putfval(100.0f * p, rfsg_step_capacity, SG, p), AOK);
    }
    struct row {
        const char* name;
        int32_t page;
        uint8_t row;
        uint16_t o;
        int32_t manual;
        const char* number;
        float capacity;
    } rows[] = {
        {"first step, icon row", 5, 5, 1, 1, "Pattern 1", 10},
        {"first step, unloader row", 5, 6, 1, 1, "Pattern 1", 10},
        {"last step of the page", 5, 18, 7, 1, "Pattern 7", 70},
        {"second page", 6, 5, 1, 1, "Pattern 8", 80},
        {"automatic patterns", 6, 8, 2, 0, "Pattern 9", 900},
        {"a page before the patterns", 4, 5, 1, 1, "", 0},
    };
    Show_group_number(1, 1025);
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.manual, refr_manual_patterns, SG), AOK);
        page_num = r.page;
        Serve(Get_pattern_index_num, r.o, r.row, 0, 0, FPH_Pattern_n);
        EXPECT_STREQ(line_value.text, r.number) << r.name;
        Serve(Get_pattern_step_capacity, 0, r.row);
        EXPECT_FLOAT_EQ(Line_value_float(), r.capacity) << r.name;
    }
    page_num = 1;
}

// The star marks the step the group runs: the line whose number, icons and capacity are the
// running pattern's, on its page only (two compressors: the patterns start on page 5).
TEST_F(RackGets, CapacityPatternPagesMarkTheRunningStep)
{
    Compressors({0, 0});
    Show_group_number(1, 1025);
    struct row {
        int32_t running, page;
        uint16_t o;
        const char* mark;
    } rows[] = {
        {3, 5, 3, "*"}, {3, 5, 2, " "}, {3, 5, 4, " "}, {3, 6, 3, " "},
        {9, 6, 2, "*"}, {9, 5, 2, " "}, {1, 5, 1, "*"}, {1, 4, 1, " "},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.running, refr_rack_pattern1_index, SG), AOK);
        page_num = r.page;
        Serve(Get_pattern_index_marker, r.o);
        EXPECT_STREQ(line_value.text, r.mark) << "running " << r.running << ", page " << r.page << ", line " << r.o;
    }
    page_num = 1;
}

TEST_F(RackGets, NeighbourPatternsNeverGoBelowTheFirst)
{
    // Compressor 1 with two unloaders: bits 0, 1, 2. Pattern 1 runs compressor and unloader 1,
    // pattern 2 all three.
    Compressors({2});
    ASSERT_EQ(Db_putval(0x3, refr_rack_pattern1, SG, 1), AOK);
    ASSERT_EQ(Db_putval(0x7, refr_rack_pattern1, SG, 2), AOK);
    ASSERT_EQ(Db_putval(0x0, refr_rack_pattern1, SG, 3), AOK);
    struct row {
        int running;
        uint8_t row;
        int32_t comp_on;
        uint16_t unloaders;
    } rows[] = {
        {1, 17, 1, ICO_TWO_ON_OFF},  // before pattern 1: pattern 1 again
        {1, 19, 1, ICO_TWO_ON_ON},   // after: pattern 2
        {2, 17, 1, ICO_TWO_ON_OFF},
        {2, 19, 0, ICO_TWO_OFF_OFF},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.running, refr_rack_pattern1_index, SG), AOK);
        Serve(Animate_icon_pattern, 1, r.row);
        EXPECT_EQ(line_value.value, r.comp_on) << "running " << r.running << " row " << int(r.row);
        Serve(Get_bottom_unloader_icon_patt, 1, uint8_t(r.row == 17 ? 18 : r.row));
        EXPECT_EQ(line.object, r.unloaders) << "running " << r.running << " row " << int(r.row);
    }
}

TEST_F(RackGets, CondenserFanFromItsProofOrItsOutput)
{
    Points();
    const int out = Wire(rfcd_fan_outp, 1, 2, 0, false);  // allocated, no address
    ASSERT_EQ(Db_putval(4, syst_current_min_sec), AOK);
    Set_digital(out, 1);
    Serve(Animate_evap_cond_fan_icon, 2, 5, 0, 0, ICO_COMPRESSOR);
    EXPECT_EQ(line_value.value, 0) << "frame 4 modulo 4";
    ASSERT_EQ(Db_putval(5, syst_current_min_sec), AOK);
    Serve(Animate_evap_cond_fan_icon, 2, 5, 0, 0, ICO_COMPRESSOR);
    EXPECT_EQ(line_value.value, 1) << "no proof input: the output runs it";
    const int proof = Wire(rfcd_fan_inp, 1, 2, 0, true);
    Set_digital(proof, 0);
    Serve(Animate_evap_cond_fan_icon, 2, 5, 0, 0, ICO_COMPRESSOR);
    EXPECT_EQ(line_value.value, 0) << "the configured proof says stopped";
    Serve(Animate_evap_cond_fan_icon, 3, 5, 0, 0, ICO_COMPRESSOR);
    EXPECT_EQ(line_value.value, 0) << "a fan without points";
}

// A proof input that is allocated but has no address yet proves nothing: the output runs the icon.
TEST_F(RackGets, CondenserFanProofWithoutAddressIsNotRead)
{
    Points();
    const int proof = Wire(rfcd_fan_inp, 1, 3, 0, false);
    const int out = Wire(rfcd_fan_outp, 1, 3, 0, true);
    Set_digital(proof, 0);
    Set_digital(out, 1);
    ASSERT_EQ(Db_putval(7, syst_current_min_sec), AOK);
    Serve(Animate_evap_cond_fan_icon, 3, 5, 0, 0, ICO_COMPRESSOR);
    EXPECT_EQ(line_value.value, 3) << "frame 7 modulo 4, from the running output";
}

TEST_F(RackGets, SuctionAsSaturationTemperatureInBothUnits)
{
    Points();
    ASSERT_EQ(Db_putval(3, refr_refrigerant, 1), AOK);
    ASSERT_EQ(Db_putfval(40.0f, rfsg_target_psi, SG), AOK);
    const float target_f = Temp_from_psig(3, 40.0f);
    const float measured_f = Temp_from_psig(3, 30.0f);
    struct row {
        int unit;
        float target;
    } rows[] = {{3, target_f}, {4, (target_f - 32.0f) / 1.8f}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.unit, syst_mmiunits_temp), AOK);
        Reset_line_value();
        Get_suct_target_as_temp();
        EXPECT_NEAR(Line_value_float(), r.target, 0.01f) << r.unit;
        EXPECT_EQ(line_value.kind, LINE_KIND_TEXT) << "the FL line formats it";
    }
    ASSERT_EQ(Db_putval(3, syst_mmiunits_temp), AOK);
    Reset_line_value();
    Get_act_or_conv_suct_temp();
    EXPECT_EQ(Line_value_float(), 0.0f) << "no sensor";

    // A pressure sensor: its saturation temperature; a temperature sensor wins once monitored.
    const int psi_bp = Wire(rfsg_sctn_psi, SG, 0, 0, true);
    ASSERT_EQ(Db_putfval(30.0f, anlg_current_value, BPINDEX, psi_bp), AOK);
    const int temp_bp = Wire(rfsg_current_sctn_temp, SG, 0, 0, true);
    ASSERT_EQ(Db_putfval(23.0f, anlg_current_value, BPINDEX, temp_bp), AOK);
    struct sensor_row {
        int monitored, unit;
        float want;
    } sensors[] = {
        {0, 3, measured_f}, {0, 4, (measured_f - 32.0f) / 1.8f}, {1, 3, 23.0f}, {1, 4, -5.0f},
    };
    for (const sensor_row& r : sensors) {
        ASSERT_EQ(Db_putval(r.monitored, rfsg_mntr_sctn_temp_enabl, SG), AOK);
        ASSERT_EQ(Db_putval(r.unit, syst_mmiunits_temp), AOK);
        Reset_line_value();
        Get_act_or_conv_suct_temp();
        EXPECT_NEAR(Line_value_float(), r.want, 0.01f) << "monitored " << r.monitored << " unit " << r.unit;
    }
}

// The status line of Rack Status says why a group does not control before what it does: a
// group whose suction sensor has no address cannot control at all, whatever its status says;
// while the refrigeration task is stopped its status is not kept; a sensor that reads an error
// holds the capacity. Otherwise the line is the group's status in words.
TEST_F(RackGets, SuctionGroupStatusSaysWhyItDoesNotControl)
{
    Points();
    const uint8_t kept_task = init_message_count;
    struct row {
        const char* why;
        bool sensor;
        uint8_t task;
        int error;
        int status;
        const char* shown;
    } rows[] = {
        {"no sensor, though the status reads a shutdown", false, REFR_RUNNING, 0, 9, "No Suction Sensor"},
        {"no sensor, task stopped", false, 3, 0, 0, "No Suction Sensor"},
        {"task never started", true, 0, 0, 1, "Not Running"},
        {"task stopped", true, 3, 1, 1, "Not Running"},
        {"sensor error", true, REFR_RUNNING, 1, 1, "Sensor Fail"},
        {"maintaining", true, REFR_RUNNING, 0, 0, "Maintaining Capacity"},
        {"increasing", true, REFR_RUNNING, 0, 1, "Increasing Capacity"},
        {"unloading", true, REFR_RUNNING, 0, 3, "Unloading on hi disch"},
        {"start up", true, REFR_RUNNING, 0, 8, "Start Up"},
        {"low suction", true, REFR_RUNNING, 0, 9, "Shutdown Lo Suct"},
        {"last word", true, REFR_RUNNING, 0, 13, "Shutdown on OI Calc"},
        {"no such status", true, REFR_RUNNING, 0, 14, ""},
    };
    int bp = 0;
    for (const row& r : rows) {
        if (r.sensor && bp == 0) {
            bp = Wire(rfsg_sctn_psi, SG, 0, 0, true);
            ASSERT_EQ(Db_putfval(30.0f, anlg_current_value, BPINDEX, bp), AOK);
        }
        if (bp != 0) {
            ASSERT_EQ(Db_putval(r.error, anlg_value_error, BPINDEX, bp), AOK);
        }
        init_message_count = r.task;
        ASSERT_EQ(Db_putval(r.status, rfsg_algo_sctn_status, SG), AOK);
        Reset_line_value();
        Get_suction_group_status();
        EXPECT_STREQ(line_value.text, r.shown) << r.why;
    }
    init_message_count = kept_task;
}

TEST_F(RackGets, SetPointsFollowTheControlSensor)
{
    // Control sensor 1 is discharge pressure; 0 the drop-leg temperature.
    struct row {
        const char* name;
        void (*member)();
        int sensor;
        uint16_t named, shown;
    } rows[] = {
        {"cut-in, drop leg", Get_cutIn_value, 0, rfcd_fan_ci_sp, rfcd_fan_ci_sp_dleg},
        {"cut-in, pressure", Get_cutIn_value, 1, rfcd_fan_ci_sp, rfcd_fan_ci_sp},
        {"cut-out, drop leg", Get_cutOut_value, 0, rfcd_fan_co_sp, rfcd_fan_co_sp_dleg},
        {"evap fan cut-in, pressure", Get_evap_fan_cutIn_value, 1, rfcd_fan_ci_sp_dleg, rfcd_fan_ci_sp},
        {"evap fan cut-out, drop leg", Get_evap_fan_cutOut_value, 0, rfcd_fan_co_sp_dleg, rfcd_fan_co_sp_dleg},
        {"pump cut-in, pressure", Get_evap_pump_cutIn_value, 1, 0, rfcd_evap_pump_ci_sp},
        {"pump cut-out, pressure", Get_evap_pump_cutOut_value, 1, 0, rfcd_evap_pump_co_sp},
        {"louver cut-in, pressure", Get_evap_louver_cutIn_value, 1, 0, rfcd_evap_louver_ci_sp},
        {"louver cut-out, pressure", Get_evap_louver_cutOut_value, 1, 0, rfcd_evap_louver_co_sp},
    };
    ASSERT_EQ(Db_putval(1, rfcd_cond_style, 1), AOK);
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.sensor, rfcd_cntl_sensor_type, 1), AOK);
        Serve(r.member, 1, 5, 0, r.named);
        EXPECT_EQ(line.pnum, r.shown) << r.name;
    }
}

TEST_F(RackGets, RackAndCompressorNumbersAsText)
{
    cur_dim.index[DIM_RK] = 3;
    Serve(Get_comp_num_in_string, 0);
    EXPECT_STREQ(line_value.text, "3");
    page_num = 4;
    Serve(Get_compressor_num_in_string, 0, 5, 0, 0, FPH_X);
    EXPECT_STREQ(line_value.text, "4");
}

TEST_F(RackGets, DigitalStateMarksAnOverride)
{
    Points();
    Compressors({0});
    const int bp = Wire(rfcp_outp, SG, 1, 0, false);
    Set_digital(bp, 1);
    Serve(Get_digital_state, 1, 5, rfcp_outp, digi_current_value);
    EXPECT_EQ(line_value.value, 1);
    ASSERT_EQ(Db_putval(2, digi_override_status, BPINDEX, bp), AOK);
    Serve(Get_digital_state, 1, 5, rfcp_outp, digi_current_value);
    EXPECT_EQ(line_value.value, 3);
}

}  // namespace

}  // namespace gets_rack_test_file
