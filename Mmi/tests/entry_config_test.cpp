// Entry functions of the configuration screens: the next page by configuration, the element a
// screen selects, the page counts of the rail-heat screens, the manual-defrost screen's access,
// the dimmer line, and the defrost unit's service screen without an address.
#include <gtest/gtest.h>

#include <string>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/io_hooks.h"
#include "Database/pnum.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/entry_gn_screens.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_config_test_file {

namespace {

class ConfigEntry : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        for (int d : {DIM_RK, DIM_SG, DIM_CT, DIM_CA, DIM_AH, DIM_LZ}) cur_dim.index[d] = 1;
    }
};

TEST_F(ConfigEntry, RooftopConfigNextPageOnlyWithStages)
{
    struct Case {
        const char* what;
        void (*member)();
        uint16_t pnum;
        int32_t stages;
        bool keeps;
    };
    const Case cases[] = {
        {"cooling, 2 stages", Init_RTC_cool_config_screen, hvcl_num_of_cool_stages, 2, true},
        {"cooling, none", Init_RTC_cool_config_screen, hvcl_num_of_cool_stages, 0, false},
        {"heating, 1 stage", Init_RTC_heat_config_screen, hvht_num_of_aux_heat_stages, 1, true},
        {"heating, none", Init_RTC_heat_config_screen, hvht_num_of_aux_heat_stages, 0, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Db_putval(c.stages, c.pnum, 1), AOK) << c.what;
        screen_copy.next_page = SCN_00_0001;
        c.member();
        EXPECT_EQ(screen_copy.next_page, c.keeps ? SCN_00_0001 : 0) << c.what;
    }
}

TEST_F(ConfigEntry, NextPageLinksStayWhenTheConfigurationKeepsThem)
{
    // A rack whose fans run on a target (not cut in/out): the screen's own link stays.
    ASSERT_EQ(Db_putval(2, rfcd_cntl_mthd, 1), AOK);
    for (void (*member)() : {Init_condenser_NZ_screen, Init_evap_cond_NZ_screen}) {
        screen_copy.next_page = SCN_00_0001;
        member();
        EXPECT_EQ(screen_copy.next_page, SCN_00_0001);
    }
}

TEST_F(ConfigEntry, SelectionsAndFlagsSetOnEntry)
{
    // Alarm destinations follow the phone numbers from the fourth on.
    struct Almnt {
        int pn, before, after;
    };
    for (const Almnt& a : {Almnt{4, 7, 1}, Almnt{9, 7, 6}, Almnt{3, 7, 7}, Almnt{1, 2, 2}}) {
        cur_dim.index[DIM_PN] = a.pn;
        cur_dim.index[DIM_ALMNT] = a.before;
        Set_ALMNT();
        EXPECT_EQ(cur_dim.index[DIM_ALMNT], a.after) << "phone number " << a.pn;
    }
    ASSERT_EQ(Db_putval(3, rfct_leak_monitor, 1, 1), AOK);
    init_leak();
    EXPECT_EQ(cur_dim.index[DIM_LEAK], 3);
    // A circuit with no detector keeps the selection (no detector element 0 to read).
    ASSERT_EQ(Db_putval(0, rfct_leak_monitor, 1, 1), AOK);
    init_leak();
    EXPECT_EQ(cur_dim.index[DIM_LEAK], 3);

    enabStepCnfg = 0;
    stepParmChngd = 1;
    InitStepFlags();
    EXPECT_EQ(enabStepCnfg, 1);
    EXPECT_EQ(stepParmChngd, 0);
    ask_upload = 1;
    Init_ext_cfg();
    EXPECT_EQ(ask_upload, 0);
}

TEST_F(ConfigEntry, RailHeatPagesFromTheRelayCount)
{
    struct Case {
        int32_t relays;
        int settings_pages, status_pages;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{5, 1, 1}, Case{6, 2, 1}, Case{16, 4, 2}}) {
        ASSERT_EQ(Db_putval(c.relays, rail_relay_count), AOK);
        Init_rail_heat_settings();
        EXPECT_EQ(flds_per_page, 5);
        EXPECT_EQ(total_pages, c.settings_pages) << c.relays;
        Init_rail_heat_status();
        EXPECT_EQ(flds_per_page, 15);
        EXPECT_EQ(total_pages, c.status_pages) << c.relays;
    }
    total_pages = 0;
}

TEST_F(ConfigEntry, ManualDefrostScreenOpenOnlyWhenAllowed)
{
    for (int32_t allow : {0, 1}) {
        ASSERT_EQ(Db_putval(allow, syst_allow_unauth_man_defr), AOK);
        screen_copy.attribute = SCREEN_SETTINGS;
        screen_access_result = 77;
        screen_open_to_all = false;
        Check_allow_manual_defrost();
        EXPECT_EQ(screen_copy.attribute, allow ? SCREEN_GENERAL : SCREEN_SETTINGS);
        EXPECT_EQ(screen_access_result, allow ? 0 : 77);
        EXPECT_EQ(screen_open_to_all, allow == 1) << "a user not logged in may change it too";
    }
}

TEST_F(ConfigEntry, DimmerLineMovesUpWithoutRelays)
{
    struct Case {
        int32_t relays;
        uint8_t row_after;
    };
    for (const Case& c : {Case{0, 8}, Case{2, 9}}) {
        ASSERT_EQ(Db_putval(c.relays, lite_num_of_relays, 1), AOK);
        screen_copy.field_count = 3;
        v_fld[0] = screen_field_default, v_fld[0].row = 9, v_fld[0].column = 20;
        v_fld[1] = screen_field_default, v_fld[1].row = 9, v_fld[1].column = 19;  // the label stays
        v_fld[2] = screen_field_default, v_fld[2].row = 7, v_fld[2].column = 25;
        Adjust_Dimmer_Output_Row();
        EXPECT_EQ(v_fld[0].row, c.row_after) << c.relays;
        EXPECT_EQ(v_fld[1].row, 9);
        EXPECT_EQ(v_fld[2].row, 7);
    }
}

TEST_F(ConfigEntry, DefrostUnitWithoutAnAddressKeepsTheOverrides)
{
    for (int n = 0; n < 8; ++n) jqv_ovrds[n] = n + 1;
    Init_JQV_Service();
    for (int n = 0; n < 8; ++n) EXPECT_EQ(jqv_ovrds[n], n + 1) << n;
    for (int32_t& v : jqv_ovrds) v = 0;
}

}  // namespace

namespace {

TEST_F(ConfigEntry, DefrostUnitOverridesDecodedFromItsStatus)
{
    ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
    ASSERT_EQ(Db_putval(5, rfct_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfdc_addr, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putval(21, dbsy_octl_dc_bdpt_num, rfdc_addr, 1, 1, 1), AOK);  // its address
    const int unit = int(Db_getval(rfdc_addr, 1, 1, 1));
    ASSERT_GT(unit, 0);
    uint8_t st[30] = {};
    st[25] = 0x04;  // output 2 on in the mask
    st[26] = 0x14;  // outputs 2 and 4 overridden
    st[27] = 0x00;  // output 0 not overridden
    st[28] = 0x80;  // output 1 overridden, level 0: shown as 1
    st[29] = 0x83;  // output 5 overridden to 3
    ASSERT_EQ(Db_puta(st, octl_dc_status, BPINDEX, unit), AOK);
    Init_JQV_Service();
    const int32_t want[8] = {0, 1, 1, 0, 2, 3, 0, 0};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(jqv_ovrds[n], want[n]) << n;
    // Output 5 overridden at level 0 shows 0 (only outputs 0 and 1 show a level 0 as 1).
    st[29] = 0x80;
    ASSERT_EQ(Db_puta(st, octl_dc_status, BPINDEX, unit), AOK);
    Init_JQV_Service();
    EXPECT_EQ(jqv_ovrds[5], 0);
    EXPECT_EQ(jqv_ovrds[1], 1);
    for (int32_t& v : jqv_ovrds) v = 0;
}

// Suction group 2, circuit 3, unit (case) 2; unit 1 of the same circuit reports other overrides.
TEST_F(ConfigEntry, DefrostUnitOverridesAreTheSelectedUnitsOwn)
{
    ASSERT_EQ(Db_putval(3, rfct_num_of_circuits, 2), AOK);
    ASSERT_EQ(Db_putval(5, rfct_type, 2, 3), AOK);
    int bp[3] = {};
    for (int u : {1, 2}) {
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rfdc_addr, 2, 3, u), AOK);
        ASSERT_EQ(Db_putval(20 + u, dbsy_octl_dc_bdpt_num, rfdc_addr, 2, 3, u), AOK);
        bp[u] = int(Db_getval(rfdc_addr, 2, 3, u));
        ASSERT_GT(bp[u], 0);
    }
    ASSERT_NE(bp[1], bp[2]);
    uint8_t other[30] = {};
    other[26] = 0x08;  // output 3 overridden
    other[27] = 0x85;
    ASSERT_EQ(Db_puta(other, octl_dc_status, BPINDEX, bp[1]), AOK);
    uint8_t st[30] = {};
    st[25] = 0x10;  // output 4 on
    st[26] = 0x10;  // output 4 overridden
    st[27] = 0x82;  // output 0 overridden, level 2
    st[29] = 0x05;  // output 5 not overridden
    ASSERT_EQ(Db_puta(st, octl_dc_status, BPINDEX, bp[2]), AOK);
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CT] = 3;
    cur_dim.index[DIM_CA] = 2;
    Init_JQV_Service();
    const int32_t want[8] = {2, 0, 0, 0, 1, 0, 0, 0};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(jqv_ovrds[n], want[n]) << n;
    for (int32_t& v : jqv_ovrds) v = 0;
}

// The alarm configuration of case 2 of circuit 3 of suction group 2: the list holds that case's
// temperature point and the circuit's clean switch, and the rows built are their alarms.
TEST_F(ConfigEntry, CircuitAlarmListIsTheSelectedCasesOwn)
{
    ASSERT_EQ(Db_putval(3, rfct_num_of_circuits, 2), AOK);
    ASSERT_EQ(Db_putval(4, rfct_type, 2, 3), AOK);
    for (int k : {1, 2}) ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_case_temp, 2, 3, k), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 2, 3), AOK);
    const int temp = int(Db_getval(rfct_case_temp, 2, 3, 2));
    const int clean = int(Db_getval(rfct_clean, 2, 3));
    ASSERT_GT(temp, 0);
    ASSERT_GT(clean, 0);
    ASSERT_NE(temp, int(Db_getval(rfct_case_temp, 2, 3, 1)));
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CT] = 3;
    cur_dim.index[DIM_CA] = 2;
    Init_YXO_430circuit_cfg();
    EXPECT_EQ(Db_getval(list_mmi_bp, 1), 2);
    EXPECT_EQ(Db_getval(list_mmi_bp, 2), temp);
    EXPECT_EQ(Db_getval(list_mmi_bp, 3), clean);
    EXPECT_EQ(Db_getval(list_class), 9);
    EXPECT_EQ(Db_getval(list_dim1), 2);
    EXPECT_EQ(flds_per_page, 1);
    // The rows built are the alarms of those two points alone, the case's first.
    const int rows = int(Db_getval(list_count));
    ASSERT_GT(rows, 0);
    EXPECT_EQ(Db_getval(list_bpindex, 1), temp);
    for (int r = 1; r <= rows; ++r) {
        const int p = int(Db_getval(list_bpindex, r));
        EXPECT_TRUE(p == temp || p == clean) << "row " << r << " point " << p;
    }
}

}  // namespace

}  // namespace entry_config_test_file
