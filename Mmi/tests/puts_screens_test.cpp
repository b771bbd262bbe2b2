// The screen switches: the link a line gets by the selected evaporator's kind, the condenser
// style, the HVAC unit's control method and an empty configuration.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/system.h"

namespace {

using cond_test::Conditions_fixture;

constexpr uint16_t LEFT = 4321;  // the link the screen definition gives

class ScreenSwitches : public Conditions_fixture {
protected:
    // The link member leaves on a line whose own link is LEFT.
    uint16_t Link_after(void (*member)())
    {
        At(0);
        line.link = LEFT;
        member();
        return line.link;
    }
    static void Select_evaporator(uint8_t kind)
    {
        current_evaporator = 0;
        sel_list[0] = sel_list_entry{kind, 1, 2, 3, 0};
    }
};

TEST_F(ScreenSwitches, EvaporatorScreensByKind)
{
    struct row {
        uint8_t kind;
        uint16_t status, setting, service;
    } rows[] = {
        {0, 5647, 5649, 5650},  // circuit
        {1, 5653, 5654, 5658},  // subcooler
        {2, 5640, 5642, 5643},  // case controller (model 521)
        {3, 0, LEFT, 0},        // none
        {4, 5648, LEFT, 5676},  // Brevane
        {5, 5666, LEFT, 5669},  // JQV: the line's own link for settings
        {7, LEFT, LEFT, LEFT},  // unknown kinds leave the link
    };
    for (const row& r : rows) {
        Select_evaporator(r.kind);
        EXPECT_EQ(Link_after(Change_status_screen), r.status) << "kind " << int(r.kind);
        EXPECT_EQ(Link_after(Change_evap_setting_screen), r.setting) << "kind " << int(r.kind);
        EXPECT_EQ(Link_after(Change_evap_serv_screen), r.service) << "kind " << int(r.kind);
    }
    Select_evaporator(2);
    ASSERT_EQ(Db_putval(2, rf52_type, 1, 2), AOK);
    EXPECT_EQ(Link_after(Change_status_screen), 5817) << "the 525 model's own status screen";
    EXPECT_EQ(cur_dim.index[DIM_SG], 1);
    EXPECT_EQ(cur_dim.index[DIM_CT], 2);
    EXPECT_EQ(cur_dim.index[DIM_CA], 3);
}

TEST_F(ScreenSwitches, EvaporatorListLineOfASubcoolerStays)
{
    ASSERT_EQ(Db_putval(2, list_circ, 1), AOK);
    ASSERT_EQ(Db_putval(1, list_case, 1), AOK);
    struct row {
        int32_t type;
        uint16_t status_list, status_selected;
    } rows[] = {{1, 0, 5653}, {0, 5647, 5647}, {4, 5648, 5648}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.type, rfct_type, 1, 2), AOK);
        At(1, 1, 5);
        line.link = LEFT;
        Change_evap_status_screen();
        EXPECT_EQ(line.link, r.status_list) << "type " << r.type << " from the list line";
        EXPECT_EQ(sel_list[0].kind, r.type);
        EXPECT_EQ(current_evaporator, 0);
        EXPECT_EQ(Link_after(Change_status_screen), r.status_selected) << "type " << r.type << " selected";
    }
    At(2, 1, 5);  // an empty list line
    line.link = LEFT;
    Change_evap_status_screen();
    EXPECT_EQ(line.link, 0);
}

TEST_F(ScreenSwitches, EmptyConfigurationsLeadToTheirSetUp)
{
    ASSERT_EQ(Db_putval(1, refr_num_of_racks), AOK);
    current_screen_id = SCN_FIRST;  // the main menu
    EXPECT_EQ(Link_after(Check_4_no_refrig), 5621) << "racks configured: the refrigeration menu";
    ASSERT_EQ(Db_putval(0, refr_num_of_racks), AOK);
    EXPECT_EQ(Link_after(Check_4_no_refrig), 6137) << "no rack: the rack configuration";
    EXPECT_EQ(Link_after(Go_to_pending_screen), 6137);

    ASSERT_EQ(Db_putval(0, hvac_num_of_ahu), AOK);
    EXPECT_EQ(Link_after(Check_4_no_hvac), 5834);
    ASSERT_EQ(Db_putval(2, hvac_num_of_ahu), AOK);
    EXPECT_EQ(Link_after(Check_4_no_hvac), LEFT);
    ASSERT_EQ(Db_putval(0, lite_num_of_zones), AOK);
    EXPECT_EQ(Link_after(Check_4_no_lighting), 5977);
    EXPECT_EQ(Link_after(Go_to_pending_screen), 5977);
}

TEST_F(ScreenSwitches, CondenserScreensByStyle)
{
    struct row {
        const char* name;
        int32_t style, fan_style, method;
        uint16_t status, set_status, maint, settings, service;
    } rows[] = {
        {"water-cooled", 3, 0, 1, 5705, 0, 0, 0, 5709},
        {"air-cooled, two-speed fans", 1, 2, 2, 5701, 5690, 5700, 5692, 5696},
        {"air-cooled", 1, 0, 1, 5690, 5690, 5700, 5693, 5696},
        {"evaporative", 2, 0, 2, 5701, 5701, 5704, 5708, 5709},
        {"evaporative, cut-in and cut-out", 2, 0, 1, 5701, 5701, 5704, 5707, 5709},
        {"none", 0, 0, 1, 0, 0, 0, 5693, 0},
    };
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(r.style, rfcd_cond_style, DIMLIST, &cur_dim), AOK);
        ASSERT_EQ(Db_putval(r.fan_style, rfcd_fan_style, DIMLIST, &cur_dim), AOK);
        ASSERT_EQ(Db_putval(r.method, rfcd_cntl_mthd, DIMLIST, &cur_dim), AOK);
        EXPECT_EQ(Link_after(Change_condenser_status_screen), r.status) << r.name;
        EXPECT_EQ(Link_after(Set_cond_status_screen), r.set_status) << r.name;
        EXPECT_EQ(Link_after(Set_cond_maint_hrs_screen), r.maint) << r.name;
        EXPECT_EQ(Link_after(Change_condenser_settings_screen), r.settings) << r.name;
        EXPECT_EQ(Link_after(Change_condenser_serv_screen), r.service) << r.name;
    }
}

TEST_F(ScreenSwitches, RooftopConfigurationKeepsTheLinkWithoutAnalogControl)
{
    ASSERT_EQ(Db_putval(0, rtc_temp_cntl), AOK);
    EXPECT_EQ(Link_after(Set_RTC_cool_scrn), LEFT);
    EXPECT_EQ(Link_after(Set_RTC_heat_scrn), LEFT);
}

TEST_F(ScreenSwitches, CommunicationsOfAGatewayOpenTheIoCommStatusMenu)
{
    const int saved = this_38_addr;
    this_38_addr = 0;
    EXPECT_EQ(Link_after(Change_communications_screen), LEFT) << "the controller keeps the line's link";
    this_38_addr = 5;
    EXPECT_EQ(Link_after(Change_communications_screen), 6194) << "a gateway: the I/O comm status menu";
    this_38_addr = saved;
}

TEST_F(ScreenSwitches, HvacStatusScreenByControlMethod)
{
    struct row {
        const char* name;
        int32_t method;
        std::vector<cond_test::setting> settings;
        uint16_t want;
    } rows[] = {
        {"own boards, nothing but sensors", 0, {}, 5868},
        {"rooftop, no stages, analog control", 2, {{rtc_temp_cntl, 1, 0}}, 5849},
        {"rooftop, fan only", 2, {{rtc_temp_cntl, 0, 0}}, 5863},
        {"packaged unit with condenser fans", 3, {{hvac_num_cond_fans, 2}}, 5871},
        {"generic device without a description", 7, {}, 5930},
    };
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(r.method, hvac_cntl_mthd, DIMLIST, &cur_dim), AOK);
        for (const auto& s : r.settings)
            ASSERT_EQ(s.pnum == rtc_temp_cntl ? Db_putval(s.value, s.pnum) : cond_test::Put(s), AOK) << r.name;
        At(0);
        line.link = LEFT;
        Set_hvac_menu_screen();
        EXPECT_EQ(line.link, r.want) << r.name;
    }
    ASSERT_EQ(Db_putval(1, hvac_cntl_mthd, DIMLIST, &cur_dim), AOK);
    EXPECT_EQ(Link_after(Set_hvac_cfg_screen), LEFT) << "only a generic device has a configuration screen here";
}

}  // namespace
