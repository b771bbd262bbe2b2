// Entry functions of the schedule and list screens and of the screens whose fields follow the
// configuration: where the page-down key leads, which fields change parameter, width or type,
// which fields disappear, and the selections made on entry.
#include <gtest/gtest.h>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_paging_test_file {

namespace {

class EntryPaging : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        for (int d : {DIM_RK, DIM_SG, DIM_CT, DIM_CA, DIM_AH, DIM_LZ, DIM_CP}) cur_dim.index[d] = 1;
        page_offset = 0;
        screen_copy.field_count = 0;
    }
    void TearDown() override
    {
        page_num = 1;
        page_offset = 0;
        flds_per_page = 0;
        total_pages = 0;
        Ui_task_fixture::TearDown();
    }
    static void Put(int32_t v, uint16_t pnum) { ASSERT_EQ(Db_putval(v, pnum, DIMLIST, &cur_dim), AOK) << pnum; }

    screen_field& Field(int i, uint16_t pnum, uint8_t type = FT_FL, uint16_t o = 0, uint16_t b = 0)
    {
        screen_field& f = v_fld[i];
        f = screen_field_default;
        f.pnum = pnum;
        f.type = type;
        f.o = o;
        f.b = b;
        f.width = 8;
        f.row = uint8_t(3 + i);
        f.n = 1;
        if (screen_copy.field_count <= i) screen_copy.field_count = uint8_t(i + 1);
        return f;
    }
};

TEST_F(EntryPaging, PagedListsCutTheLinkOnTheLastPage)
{
    struct Case {
        const char* what;
        void (*member)();
        uint16_t count_pnum;
        int32_t count;
        int32_t page;
        int per_page;
        bool cut;
        int32_t offset = 0;  // pages before the list's first page
    };
    const Case cases[] = {
        {"night setback, 3 schedules, page 1", Prepare_night_setback, rfsg_num_of_setbk_scheds, 3, 1, 2, false},
        {"night setback, 4 schedules, page 2", Prepare_night_setback, rfsg_num_of_setbk_scheds, 4, 2, 2, true},
        {"night setback, 3 schedules, page 2", Prepare_night_setback, rfsg_num_of_setbk_scheds, 3, 2, 2, true},
        {"night setback, none", Prepare_night_setback, rfsg_num_of_setbk_scheds, 0, 1, 2, true},
        {"dump schedules, 4 on page 1", Prepare_evap_cond_sched, rfcd_evap_dump_vlv_num_scheds, 4, 1, 4, true},
        {"dump schedules, 5 on page 1", Prepare_evap_cond_sched, rfcd_evap_dump_vlv_num_scheds, 5, 1, 4, false},
        {"zones, 10", Prepare_lighting_zone_list, lite_num_of_zones, 10, 1, 10, true},
        {"zones, 11", Init_lite_zone_screen, lite_num_of_zones, 11, 1, 10, false},
        {"air handlers, 11, page 2", Prepare_AH_list, hvac_num_of_ahu, 11, 2, 10, true},
        {"air handlers, 0", Prepare_AH_list, hvac_num_of_ahu, 0, 1, 10, true},
        // After a page of its own the list's first page is page 2 of the screen.
        {"dump schedules, 5, list page 1 of 2", Prepare_evap_cond_sched, rfcd_evap_dump_vlv_num_scheds, 5, 2, 4, false, 1},
        {"dump schedules, 5, list page 2 of 2", Prepare_evap_cond_sched, rfcd_evap_dump_vlv_num_scheds, 5, 3, 4, true, 1},
        {"zones, 11, the list's own offset", Init_lite_zone_screen, lite_num_of_zones, 11, 2, 10, true, 1},
    };
    for (const Case& c : cases) {
        Put(c.count, c.count_pnum);
        page_num = c.page;
        page_offset = c.offset;
        screen_copy.next_page = SCN_00_0001;
        c.member();
        EXPECT_EQ(flds_per_page, c.per_page) << c.what;
        EXPECT_EQ(screen_copy.next_page, c.cut ? 0 : SCN_00_0001) << c.what;
    }
}

TEST_F(EntryPaging, FixedPageSetsAndSelections)
{
    struct Case {
        void (*member)();
        int32_t page;
        bool cut;
        int32_t pn;
    };
    const Case cases[] = {
        {Setup_phones, 2, false, 2},  {Setup_phones, 3, true, 3},     {Setup_IP_address, 3, false, 6},
        {Setup_IP_address, 4, true, 7}, {Setup_printer, 5, false, 8}, {Setup_printer, 1, false, 8},
    };
    for (const Case& c : cases) {
        page_num = c.page;
        screen_copy.next_page = SCN_00_0001;
        c.member();
        EXPECT_EQ(screen_copy.next_page, c.cut ? 0 : SCN_00_0001) << c.page;
        EXPECT_EQ(cur_dim.index[DIM_PN], c.pn) << c.page;
    }
    cur_dim.index[DIM_LP] = 4;
    page_num = 3;
    screen_copy.next_page = SCN_00_0001;
    Put(14, list_dim1);  // left by a breaker panel
    Init_light_panel_breakers();
    EXPECT_EQ(flds_per_page, 14);
    EXPECT_EQ(screen_copy.next_page, 0);
    EXPECT_EQ(mmi_cells[1], 4);
    EXPECT_EQ(Db_getval(list_dim1), 7) << "the breakers are a light panel's";
}

TEST_F(EntryPaging, CompressorPagesFollowTheCount)
{
    Put(0, rfcp_num_of_comp);
    screen_copy.next_page = SCN_00_0001;
    Config_compressors();
    EXPECT_EQ(screen_copy.next_page, 0) << "no compressors";
    Put(3, rfcp_num_of_comp);
    page_num = 2;
    screen_copy.next_page = SCN_00_0001;
    Config_compressors();
    EXPECT_EQ(screen_copy.next_page, SCN_00_0001);
    EXPECT_EQ(cur_dim.index[DIM_CP], 2);
    page_num = 3;
    Config_compressors();
    EXPECT_EQ(screen_copy.next_page, SCN_RS_CNFG_COMP2_SCRN) << "the page after the last compressor";
    EXPECT_EQ(cur_dim.index[DIM_CP], 3);
}

// The second air-cooled page (fans switched between cut-in and cut-out points) leads on by the
// condenser: an evaporative one to its second page, multiple fans on cut-in/cut-out to the split
// condensers; a single fan to Config. Condenser, the page of the other air-cooled condensers.
// On any other screen the link stays.
TEST_F(EntryPaging, SecondAirCooledPageLeadsOnByTheCondenser)
{
    const struct {
        int32_t style, fan_style;
        uint16_t shown, next;
    } cases[] = {
        {2, 1, SCN_AIR_COOLED_COND_CONFIG_2, SCN_EVAPORATIVE_CONFIG_2},
        {1, 1, SCN_AIR_COOLED_COND_CONFIG_2, SCN_01_1036},
        {1, 0, SCN_AIR_COOLED_COND_CONFIG_2, SCN_CONFIG_CONDENSER},
        {1, 1, SCN_CONFIG_CONDENSERS, SCN_00_0001},
    };
    for (const auto& c : cases) {
        Put(c.style, rfcd_cond_style);
        Put(c.fan_style, rfcd_fan_style);
        Put(1, rfcd_cntl_mthd);  // cut-in and cut-out
        current_screen_id = c.shown;
        screen_copy.next_page = SCN_00_0001;
        Update_sensor_and_pg_dn();
        EXPECT_EQ(screen_copy.next_page, c.next) << c.style << " " << c.fan_style << " on " << c.shown;
    }
    current_screen_id = 0;
}

// The second page of a case controller circuit goes on to the 521's defrost page when the
// controller runs the defrosts of a 521, to the sensor names when it runs none, and keeps its own
// next page otherwise.
TEST_F(EntryPaging, CaseControllerPageLeadsOnByDefrostAndModel)
{
    const struct {
        int32_t defrost, type;
        uint16_t next;
    } cases[] = {
        {0, 0, SCN_SENSOR_NAMES},
        {0, 1, SCN_SENSOR_NAMES},
        {1, 0, SCN_CONFIG_521_DEFROST},
        {1, 1, SCN_00_0001},
        {1, 2, SCN_00_0001},
    };
    for (const auto& c : cases) {
        Put(c.defrost, rf52_defr_cntl);
        Put(c.type, rf52_type);
        screen_copy.next_page = SCN_00_0001;
        Config_521_circuits();
        EXPECT_EQ(screen_copy.next_page, c.next) << c.defrost << " " << c.type;
    }
}

// Ten circuits a page: twenty circuits make two pages, the second the last.
TEST_F(EntryPaging, TwentyCircuitsMakeTwoPages)
{
    Put(20, rfct_num_of_circuits);
    for (int32_t page : {1, 2}) {
        page_num = page;
        screen_copy.next_page = SCN_00_0001;
        Config_circuits();
        EXPECT_EQ(total_pages, 2);
        EXPECT_EQ(screen_copy.next_page, page == 2 ? 0 : SCN_00_0001) << page;
    }
}

// Two light schedules of a case controller a page; the page with the last schedule leads on to
// the controller's one-entry alarm configuration.
TEST_F(EntryPaging, CaseControllerLightSchedulesLeadToItsAlarmsAfterTheLast)
{
    const struct {
        int32_t schedules, page;
        bool last;
    } cases[] = {{4, 1, false}, {4, 2, true}, {3, 2, true}, {5, 2, false}};
    for (const auto& c : cases) {
        Put(c.schedules, rf52_lite_num_of_scheds);
        page_num = c.page;
        cur_dim.index[DIM_CA] = 2;
        ASSERT_EQ(Db_putval(0, list_nodetype, 1), AOK);
        screen_copy.next_page = SCN_00_0001;
        Prepare_521_lite_sched();
        EXPECT_EQ(flds_per_page, 2);
        EXPECT_EQ(screen_copy.next_page, c.last ? SCN_01_1050 : SCN_00_0001) << c.schedules << " page " << c.page;
        EXPECT_EQ(Db_getval(list_nodetype, 1), c.last ? 4 : 0) << c.schedules << " page " << c.page;
        EXPECT_EQ(cur_dim.index[DIM_CA], c.last ? 1 : 2) << c.schedules << " page " << c.page;
    }
}

// The pack controllers offered on the pack's circuit page: the shown entries of the device
// library whose category marks a pack device, by their place in the library (from 0).
TEST_F(EntryPaging, PackCircuitPageOffersTheShownPackDevices)
{
    const struct {
        int32_t category, show;
    } library[] = {{1, 1}, {1, 0}, {2, 1}, {3, 1}};
    ASSERT_EQ(Db_putval(4, octl_generic_devlist_num), AOK);
    for (int j = 1; j <= 4; ++j) {
        ASSERT_EQ(Db_putval(library[j - 1].category, octl_generic_devlist_category, j, 1), AOK);
        ASSERT_EQ(Db_putval(library[j - 1].show, octl_generic_devlist_show, j), AOK);
    }
    ASSERT_EQ(Db_putval(0, octl_generic_list_type), AOK);
    Put(3, rfct_num_of_circuits);
    Config_pack_circuits();
    EXPECT_EQ(Db_getval(octl_generic_list_num), 2);
    EXPECT_EQ(Db_getval(octl_generic_list_idx, 1), 0);
    EXPECT_EQ(Db_getval(octl_generic_list_idx, 2), 3);
    EXPECT_EQ(Db_getval(octl_generic_list_type), 1) << "the pack kind of the choice list";
}

TEST_F(EntryPaging, CircuitPagesCountAndPlaceTheCursor)
{
    Put(23, rfct_num_of_circuits);
    Field(0, rfct_num_of_circuits);
    Field(1, rfct_type, FT_LI, 2);
    Field(2, rfct_type, FT_LI, 1);
    for (int32_t page : {1, 2, 3}) {
        page_num = page;
        screen_copy.start_line = 0;
        screen_copy.next_page = SCN_00_0001;
        Config_circuits();
        EXPECT_EQ(total_pages, 3);
        EXPECT_EQ(screen_copy.next_page, page == 3 ? 0 : SCN_00_0001) << page;
        EXPECT_EQ(screen_copy.start_line, page == 1 ? 0 : 2) << page;
    }
}

TEST_F(EntryPaging, LinksCutByTheConfiguration)
{
    struct Case {
        const char* what;
        void (*member)();
        uint16_t pnum;
        int32_t value;
        bool cut;
    };
    const Case cases[] = {
        {"no heating setback schedules", Check_4_no_heat_scheds, hvht_nsetbk_num_of_scheds, 0, true},
        {"two heating setback schedules", Check_4_no_heat_scheds, hvht_nsetbk_num_of_scheds, 2, false},
        {"damper without schedules", Init_02_1045, hvdm_num_of_scheds, 0, true},
        {"compressor without a drive", Stop_pg_dn_no_vfx, rfcp_inv_cntl_type, 2, true},
        {"compressor without module or drive", Set_pg_dn_comp_status, rfcp_proof_type, 3, true},
        {"no cooling tower", Set_WCC_next_cfg_pg, rfcd_wcc_ctrl_cooling_tower, 0, true},
    };
    for (const Case& c : cases) {
        Put(c.value, c.pnum);
        screen_copy.next_page = SCN_00_0001;
        c.member();
        EXPECT_EQ(screen_copy.next_page, c.cut ? 0 : SCN_00_0001) << c.what;
    }
    Put(1, rfcd_wcc_ctrl_cooling_tower);
    screen_copy.next_page = SCN_00_0001;
    Set_WCC_next_cfg_pg();
    EXPECT_EQ(screen_copy.next_page, SCN_CONFIG_WC_CONDENSER2) << "a controlled tower has its own page";
}

// A scheduled damper whose unit has three auxiliary heat stages (no night mode) shows its
// schedule count on the rooftop page; both damper pages lead on to the schedules while there
// are any, and end the sequence without them.
TEST_F(EntryPaging, DamperPagesLeadToTheScheduleListWhileThereAreSchedules)
{
    Put(1, hvdm_damper_enabled);
    Put(1, hvdm_cntl_mthd);
    Put(3, hvht_num_of_aux_heat_stages);
    for (void (*member)() : {Init_02_1038, Init_02_1045}) {
        for (int32_t n : {0, 1, 12}) {
            Put(n, hvdm_num_of_scheds);
            screen_copy.next_page = SCN_00_0001;
            member();
            EXPECT_EQ(screen_copy.next_page, n != 0 ? SCN_DAMPER_SCHEDULES : 0) << n;
        }
    }
}

TEST_F(EntryPaging, RelativeSchedulesShowDurations)
{
    // Air handler 1: schedule 1 standard, schedule 2 relative.
    Put(0, hvht_nsetbk_sched_type);
    ASSERT_EQ(Db_putval(11, hvht_nsetbk_sched_type, 1, 2), AOK);
    Field(0, 0, FT_TI, 1);
    Field(1, 0, FT_TI, 2);
    Field(2, 0, FT_IN, 2);
    Prepare_hvac_heating_setback();
    EXPECT_EQ(v_fld[0].type, FT_TI);
    EXPECT_EQ(v_fld[1].type, FT_DU);
    EXPECT_EQ(v_fld[1].width, 6);
    EXPECT_EQ(v_fld[2].type, FT_IN) << "only time-of-day fields change";
}

TEST_F(EntryPaging, PressureSetPointsFollowTheControlSensor)
{
    struct Case {
        int32_t sensor;
        uint16_t shown;
    };
    for (const Case& c : {Case{1, rfcd_target_dsch_psi_sp}, Case{4, rfcd_target_dsch_psi_sp},
                          Case{0, rfcd_target_temp}, Case{3, rfcd_target_temp}}) {
        Put(c.sensor, rfcd_cntl_sensor_type);
        Field(0, rfcd_target_dsch_psi_sp);
        Field(1, rfcd_fan_co_sp);
        Field(2, rfcd_fan_ci_sp);
        Update_sensor_type();
        const bool swapped = c.shown == rfcd_target_temp;
        EXPECT_EQ(v_fld[0].pnum, c.shown) << c.sensor;
        EXPECT_EQ(v_fld[1].pnum, swapped ? rfcd_fan_co_sp_dleg : rfcd_fan_co_sp) << c.sensor;
        EXPECT_EQ(v_fld[2].pnum, swapped ? rfcd_fan_ci_sp_dleg : rfcd_fan_ci_sp) << c.sensor;
    }
}

TEST_F(EntryPaging, PairedFansShowOneIconPerPair)
{
    Put(1, rfcd_air_paired_fans);
    for (int i = 0; i < 6; ++i) {
        screen_field& f = Field(i, 0, FT_IC, uint16_t(i + 1));
        f.object = 5529;
        f.vif = 3534;
    }
    Init_condenser_stat_screen();
    for (int i = 0; i < 6; ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(v_fld[i].o, i / 2 + 1) << "fan field " << i + 1;
            EXPECT_EQ(v_fld[i].vif, 3534) << "fan field " << i + 1;
        } else {
            EXPECT_EQ(v_fld[i].vif, 3535) << "fan field " << i + 1;
        }
    }
}

TEST_F(EntryPaging, PendingScreenPlacesTheCursorOnce)
{
    Field(0, 0).link = 5700;
    Field(1, 0).link = 5701;
    struct Case {
        uint16_t pending;
        uint8_t start;
    };
    for (const Case& c : {Case{5701, 1}, Case{5999, 7}, Case{0, 7}}) {
        screen_copy.start_line = 7;
        pending_snum = c.pending;
        Set_cursor_via_pending_screen();
        EXPECT_EQ(screen_copy.start_line, c.start) << c.pending;
        EXPECT_EQ(pending_snum, 0);
    }
}

TEST_F(EntryPaging, FloatingSuctionFieldFollowsTheSourceType)
{
    struct Case {
        int32_t type, value;
        uint8_t width, field_type;
        int32_t stored;
    };
    const Case cases[] = {
        {2, 12, 2, FT_IN, 12},     // a case-controller address stays
        {2, 300, 2, FT_IN, 0},     // not an address
        {3, 12, 6, FT_BD, 0},      // a node address is no sensor
        {1, 65010, 6, FT_BD, 0},   // a calculated point is no controller point
        {4, 12, 8, FT_FL, 12},     // other sources: unchanged
    };
    for (const Case& c : cases) {
        Put(c.type, rfsg_float_on_type);
        Put(c.value, rfsg_float_on_bdpt);
        Field(0, rfsg_float_on_bdpt);
        Prepare_floating_suction();
        EXPECT_EQ(v_fld[0].width, c.width) << c.type << "/" << c.value;
        EXPECT_EQ(v_fld[0].type, c.field_type) << c.type << "/" << c.value;
        EXPECT_EQ(Db_getval(rfsg_float_on_bdpt, DIMLIST, &cur_dim), c.stored) << c.type << "/" << c.value;
    }
}

TEST_F(EntryPaging, FloatingSuctionLeadsToItsSettingsWithoutTwoStageControl)
{
    const struct {
        int32_t two_stage;
        uint16_t next;
    } cases[] = {
        {0, SCN_FLOAT_SETTINGS},
        {1, SCN_00_0001},  // a two-stage rack keeps the page's own link
    };
    for (const auto& c : cases) {
        Put(c.two_stage, refr_two_stage_cntl_enabl);
        screen_copy.next_page = SCN_00_0001;
        Prepare_floating_suction();
        EXPECT_EQ(screen_copy.next_page, c.next) << c.two_stage;
    }
}

TEST_F(EntryPaging, SelectionsSetOnEntry)
{
    // The single-compressor set-up starts on the first rack (slot 2 here) with its group (slot 3),
    // the group's first circuit and its compressor.
    for (int rack : {2, 4}) ASSERT_EQ(Db_putval(1, refr_rack_exists, rack), AOK);
    ASSERT_EQ(Db_putval(3, refr_sctn_grp_index, 2, 1), AOK);
    cur_dim.index[DIM_RK] = 4;
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 5;
    cur_dim.index[DIM_CP] = 4;
    Init_single_comp_config();
    EXPECT_EQ(cur_dim.index[DIM_RK], 2);
    EXPECT_EQ(cur_dim.index[DIM_SG], 3);
    for (int d : {DIM_CT, DIM_CP}) EXPECT_EQ(cur_dim.index[d], 1);
    EXPECT_EQ(flds_per_page, 10);

    Put(2, rfct_subc_index);
    Set_subcooler_dim();
    EXPECT_EQ(cur_dim.index[DIM_SC], 2);

    page_offset = 3;
    Prepare_Bitzer_list();
    EXPECT_EQ(page_offset, 0);
    EXPECT_EQ(flds_per_page, 12);

    // Oil screens: the page picks the output the lower fields show.
    for (int32_t page : {1, 2, 3}) {
        page_num = page;
        Field(0, 0, FT_FL, 0, 1801).row = 12;
        Field(1, 0, FT_FL, 0, 1801).row = 11;
        Set_oil_focus();
        EXPECT_EQ(v_fld[0].b, page == 1 ? rfcp_oil_pump : page == 2 ? rfcp_oil_fan : rfcp_oil_htr);
        EXPECT_EQ(v_fld[1].b, 1801) << "rows above 12 keep theirs";
    }
}

// The evaporative-condenser pages: the leading pages of the condenser (discharge-line sensor,
// drive) come before the fan pages, and the fan pages before the pump pages, so the page number
// less those pages selects the fan or pump. Rack 2 is the one configured.
TEST_F(EntryPaging, EvaporativeCondenserPagesSelectTheirFanAndPump)
{
    cur_dim.index[DIM_RK] = 2;
    struct fan_case {
        int32_t sensor, drive, page, fan;
    };
    for (const fan_case& c : {fan_case{1, 0, 4, 3}, fan_case{3, 0, 4, 2}, fan_case{1, 2, 4, 2},
                              fan_case{3, 2, 4, 1}, fan_case{4, 1, 2, 1}}) {
        Put(c.sensor, rfcd_cntl_sensor_type);
        Put(c.drive, rfcd_inv_cntl_type);
        page_num = c.page;
        cur_dim.index[DIM_FN] = 9;
        Init_evap_cond_fan_stat();
        EXPECT_EQ(cur_dim.index[DIM_FN], c.fan) << "sensor " << c.sensor << " drive " << c.drive;
        EXPECT_EQ(cur_dim.index[2], c.fan);
        EXPECT_EQ(cur_dim.index[DIM_RK], 2);
    }
    struct pump_case {
        int32_t fan_style, drive, sensor, page, pump;
    };
    for (const pump_case& c : {pump_case{0, 0, 1, 6, 4}, pump_case{1, 0, 1, 6, 5}, pump_case{2, 0, 1, 6, 3},
                               pump_case{0, 2, 1, 6, 3}, pump_case{0, 0, 3, 6, 3}, pump_case{2, 2, 3, 6, 1}}) {
        Put(c.fan_style, rfcd_fan_style);
        Put(c.drive, rfcd_inv_cntl_type);
        Put(c.sensor, rfcd_cntl_sensor_type);
        page_num = c.page;
        Init_evap_cond_water_pump_stat();
        EXPECT_EQ(cur_dim.index[DIM_PP], c.pump)
            << "fan style " << c.fan_style << " drive " << c.drive << " sensor " << c.sensor;
    }
}

// A rack overview lists one row per circuit of the selected suction group; a 430/Subcool
// circuit has no evaporator number.
TEST_F(EntryPaging, RackOverviewListsTheCircuitsOfTheSuctionGroup)
{
    cur_dim.index[DIM_SG] = 2;
    Put(3, rfct_num_of_circuits);
    const int32_t types[] = {1, 0, 2};
    for (int c = 1; c <= 3; ++c) {
        cur_dim.index[DIM_CT] = c;
        Put(types[c - 1], rfct_type);
    }
    sel_list[4] = {0, 9, 9, 9, 0};
    current_screen = Get_screen_rec(SCN_01_0802);
    Init_condenser_stat_screen();
    const sel_list_entry want[] = {{1, 2, 1, 0, 0}, {0, 2, 2, 1, 0}, {2, 2, 3, 1, 0}};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(sel_list[r].kind, want[r - 1].kind) << "row " << r;
        EXPECT_EQ(sel_list[r].sg, want[r - 1].sg) << "row " << r;
        EXPECT_EQ(sel_list[r].ct, want[r - 1].ct) << "row " << r;
        EXPECT_EQ(sel_list[r].ca, want[r - 1].ca) << "row " << r;
    }
    EXPECT_EQ(sel_list[4].kind, 255) << "end mark after the last circuit";
}

TEST_F(EntryPaging, CaseSensorNamesUseUserTexts)
{
    for (int32_t kind : {1, 2}) {
        Put(kind, rf52_sensor_name_type);
        Field(0, rf52_alt_case_name, FT_LI);
        Field(1, rf52_alt_defr_name, FT_LI);
        CaseSensorNameSetup();
        EXPECT_EQ(v_fld[0].pnum, kind == 2 ? rf52_ud_case_name : rf52_alt_case_name);
        EXPECT_EQ(v_fld[1].pnum, kind == 2 ? rf52_ud_defr_name : rf52_alt_defr_name);
        EXPECT_EQ(v_fld[1].type, kind == 2 ? FT_ST : FT_LI);
    }
}

}  // namespace

namespace {

TEST_F(EntryPaging, LightSchedulesPageOnceMoreForDimmerSetback)
{
    // Three schedules of zone 1, two a page; schedule 3 is relative.
    Put(3, lite_num_of_scheds);
    ASSERT_EQ(Db_putval(11, lite_sched_type, 1, 3), AOK);
    struct Case {
        int32_t dimmer, page;
        bool cut;
    };
    for (const Case& c : {Case{0, 1, false}, Case{0, 2, true}, Case{1, 2, false}, Case{1, 3, true}}) {
        Put(c.dimmer, lite_dimmer_use_nsb);
        page_num = c.page;
        Field(0, 0, FT_TI, 1);
        Field(1, 0, FT_TI, 2);
        screen_copy.next_page = SCN_00_0001;
        Prepare_light_sched();
        EXPECT_EQ(screen_copy.next_page, c.cut ? 0 : SCN_00_0001) << "dimmer " << c.dimmer << " page " << c.page;
        // Page 2 holds schedules 3 and 4: only the first field is a relative schedule.
        EXPECT_EQ(v_fld[0].type, c.page == 2 ? FT_DU : FT_TI) << c.page;
        EXPECT_EQ(v_fld[0].width, c.page == 2 ? 6 : 8) << c.page;
        EXPECT_EQ(v_fld[1].type, FT_TI) << c.page;
    }
}

TEST_F(EntryPaging, LastPageLinksOnToTheFollowingScreen)
{
    // The last compressor page leads on to the compressor stages (and the pattern pages after
    // them); the last shutdown schedule page leads on to the circuit's leak page.
    Put(3, rfcp_num_of_comp);
    page_num = 3;
    screen_copy.next_page = SCN_00_0001;
    Config_compressors();
    EXPECT_EQ(screen_copy.next_page, SCN_01_1023);
    EXPECT_EQ(cur_dim.index[DIM_CP], 3);

    // Two schedules a page: page 1 holds 1-2 and pages on, page 2 (holding 3, or 3 and 4) is the
    // last and leads to the circuit's leak page.
    for (int32_t count : {3, 4}) {
        Put(count, rfct_shut_num_of_scheds);
        for (int32_t page : {1, 2}) {
            page_num = page;
            screen_copy.next_page = SCN_01_1044;
            Prepare_38evap_shutdown_sched();
            EXPECT_EQ(flds_per_page, 2);
            EXPECT_EQ(screen_copy.next_page, page == 1 ? SCN_01_1044 : SCN_CONFIG_38EVAP)
                << count << " schedules, page " << page;
        }
    }
}

// The fan pages take a variable-speed drive back to none on a unit of control method 1, which
// runs one speed or a variable output; other units and other drives keep theirs.
TEST_F(EntryPaging, FanPageClearsAVariableDriveOnMethodOne)
{
    struct Case {
        int method, fan_type, kept;
    };
    const Case cases[] = {{1, 2, 0}, {1, 3, 0}, {1, 1, 1}, {0, 2, 2}, {3, 2, 2}};
    // The drive is stored as it stands (a database kept from before the drive rule): the write
    // check that refuses a drive on method 1 is held while the case is set up.
    for (const Case& c : cases) {
        Put(c.method, hvac_cntl_mthd);
        db_change_hook_override[Db_pidx(hvfn_fan_type)] = [](param_change_ctx*) { return 0; };
        Put(c.fan_type, hvfn_fan_type);
        db_change_hook_override[Db_pidx(hvfn_fan_type)] = nullptr;
        Prepare_AH_fan_cnfg();
        EXPECT_EQ(Db_getval(hvfn_fan_type, DIMLIST, &cur_dim), c.kept) << c.method << " " << c.fan_type;
    }
}

}  // namespace

}  // namespace entry_paging_test_file
