// The screen switches: the link a line gets by the selected evaporator's kind, the condenser
// style, the HVAC unit's control method and an empty configuration.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "Database/db_access.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/devices/device_slot.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_screens_test_file {

namespace {

using cond_test::Conditions_fixture;

// It is neither 0 nor one of the numeric ids in the tables below, so a comparison can tell three
// results apart: link left alone, link cleared to 0, or another screen chosen.
constexpr uint16_t LEFT = 4321;  // the link the screen definition gives

// Holds the helpers that run one switch on a fresh line and look up the screen it chose. The tests
// set the configuration or the selected evaporator first, then compare the link the switch leaves.
class ScreenSwitches : public Conditions_fixture {
protected:
    // The link member leaves on a line whose own link is LEFT. A screen it chooses must be one
    // the screen table describes: a target without a description would leave the user in place.
    uint16_t Link_after(void (*member)())
    {
        // The link is written after the line is placed, so a test can call several switches in a
        // row and none starts from the choice of the one before.
        At(0);
        line.link = LEFT;
        member();
        // LEFT and 0 are skipped because neither is a choice: the first means the switch did
        // nothing, the second that it closed the way. The check does not stop the run, so the
        // caller still gets the id for its own comparison.
        if (line.link != LEFT && line.link != 0) Expect_described(line.link);
        return line.link;
    }
    static void Expect_described(uint16_t id)
    {
        const screen_rec* s = Get_screen_rec(id);
        EXPECT_NE(s, nullptr) << "screen " << id << " has no description";
    }
    static const char* Title_of(uint16_t id)
    {
        // A missing record gives a readable text instead of a read through null, so a title
        // comparison fails with a message.
        const screen_rec* s = Get_screen_rec(id);
        return s ? s->title : "(no screen)";
    }
    // Fills the first list entry and makes it the current one. The numbers 1, 2 and 3 are the
    // suction group, circuit and case that a switch moves the selection to.
    static void Select_evaporator(uint8_t kind)
    {
        current_evaporator = 0;
        sel_list[0] = sel_list_entry{kind, 1, 2, 3, 0};
    }
};

// Runs the status, settings and service switches for each kind. They do not agree on what they
// cannot serve: for kind 3 status and service clear the link while settings keeps it, and for kind
// 7 all three keep it.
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
    // The case controller is told apart by a second value, stored for group 1, circuit 2, the
    // circuit the selected entry names. The same kind 2 gave 5640 in the loop, before this value
    // was set.
    ASSERT_EQ(Db_putval(2, rf52_type, 1, 2), AOK);
    EXPECT_EQ(Link_after(Change_status_screen), 5817) << "the 525 model's own status screen";
    // The switch does more than set the link: the selected entry's group 1, circuit 2 and case 3
    // must now be the current selection, so that the opened screen shows that unit.
    EXPECT_EQ(cur_dim.index[DIM_SG], 1);
    EXPECT_EQ(cur_dim.index[DIM_CT], 2);
    EXPECT_EQ(cur_dim.index[DIM_CA], 3);
}

// The same circuit is opened in two ways: from its line in the list and as the selected
// evaporator. Only the subcooler differs: 0 from the list, 5653 once selected.
TEST_F(ScreenSwitches, EvaporatorListLineOfASubcoolerStays)
{
    // List entry 1 names circuit 2 with case 1. Entry 2 is not filled, which is what makes the
    // last check's line an empty one.
    ASSERT_EQ(Db_putval(2, list_circ, 1), AOK);
    ASSERT_EQ(Db_putval(1, list_case, 1), AOK);
    struct row {
        int32_t type;
        uint16_t status_list, status_selected;
    } rows[] = {{1, 0, 5653}, {0, 5647, 5647}, {4, 5648, 5648}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.type, rfct_type, 1, 2), AOK);
        At(1, 1, 5);
        // Link_after would place the line at 0, but this switch needs the list line set just
        // above, so the link is prepared by hand.
        line.link = LEFT;
        Change_evap_status_screen();
        EXPECT_EQ(line.link, r.status_list) << "type " << r.type << " from the list line";
        // The kind comes from the circuit's stored type, and the entry is filled even when the
        // link is cleared. The Change_status_screen call below depends on that selection.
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
    // Repeats the screen chosen by the check just before it, so each pair must stay together. The
    // rack count is still 0 at the end of the test, yet there the pending screen is 5977, after
    // the lighting check.
    EXPECT_EQ(Link_after(Go_to_pending_screen), 6137);

    ASSERT_EQ(Db_putval(0, hvac_num_of_ahu), AOK);
    EXPECT_EQ(Link_after(Check_4_no_hvac), 5834);
    ASSERT_EQ(Db_putval(2, hvac_num_of_ahu), AOK);
    // With units present this check keeps the line's own link, unlike the refrigeration check,
    // which chooses a menu when racks exist.
    EXPECT_EQ(Link_after(Check_4_no_hvac), LEFT);
    ASSERT_EQ(Db_putval(0, lite_num_of_zones), AOK);
    EXPECT_EQ(Link_after(Check_4_no_lighting), 5977);
    EXPECT_EQ(Link_after(Go_to_pending_screen), 5977);
}

// Two status switches are compared because they differ: air-cooled with two-speed fans and method
// 2 gives 5701 from the first and 5690 from the second. With no condenser the settings switch
// still opens 5693, while the other four clear the link.
TEST_F(ScreenSwitches, CondenserScreensByStyle)
{
    struct row {
        const char* name;
        int32_t style, fan_style, method;
        uint16_t status, set_status, maint, settings, service;
    } rows[] = {
        {"water-cooled", 3, 0, 1, 5705, 0, 0, SCN_WCC_SETTINGS, 5709},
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

// Dehumidification is left out because its switch chooses a screen with analog control off as
// well.
TEST_F(ScreenSwitches, RooftopConfigurationKeepsTheLinkWithoutAnalogControl)
{
    ASSERT_EQ(Db_putval(0, rtc_temp_cntl), AOK);
    EXPECT_EQ(Link_after(Set_RTC_cool_scrn), LEFT);
    EXPECT_EQ(Link_after(Set_RTC_heat_scrn), LEFT);
}

// The HVAC Config. Menu's Cooling line, once switched to the analog configuration, returns to
// the link its definition gives when the unit is back under stage control, even though the
// shown screen's working copy still holds the earlier choice.
TEST_F(ScreenSwitches, KeptLinkIsTheDefinitionsNotAnEarlierChoice)
{
    Show(SCN_HVAC_CONFIG_MENU);
    ASSERT_EQ(Unpack_screen_fields(v_fld, SCREEN_FIELD_MAX, current_screen), current_screen->field_count);
    int cooling = -1;
    // The line is found by the name of its put function, not by position, so moving fields on the
    // screen does not break the test. The index stays -1 if no field matches, and the assertion
    // below stops before it is used.
    for (int i = 0; i < current_screen->field_count; ++i)
        if (v_fld[i].puf == Name_to_moi("PUF_Set_RTC_cool_scrn")) cooling = i;
    ASSERT_GE(cooling, 0);
    const uint16_t defined = v_fld[cooling].link;
    // The switch now writes into the screen's working copy, where its first choice stays for the
    // second call. Link_after would hide this by restoring LEFT each time.
    Set_global_v_fld(&v_fld[cooling]);
    ASSERT_EQ(Db_putval(1, rtc_temp_cntl), AOK);
    Set_RTC_cool_scrn();
    EXPECT_EQ(v_fld[cooling].link, SCN_RTC_ANALOG_COOLING_CONFIG);
    ASSERT_EQ(Db_putval(0, rtc_temp_cntl), AOK);
    Set_RTC_cool_scrn();
    EXPECT_EQ(v_fld[cooling].link, defined);
    EXPECT_STREQ(Title_of(defined), "Cooling Settings");
    Set_global_v_fld(&line);
}

TEST_F(ScreenSwitches, CommunicationsOfAGatewayOpenTheIoCommStatusMenu)
{
    // The address is a plain global, not a database value, so it is saved here and put back at the
    // end. The checks between do not stop the test, so the restoring line is reached when one
    // fails.
    const int saved = this_38_addr;
    this_38_addr = 0;
    EXPECT_EQ(Link_after(Change_communications_screen), LEFT) << "the controller keeps the line's link";
    this_38_addr = 5;
    EXPECT_EQ(Link_after(Change_communications_screen), SCN_MAIN_I_O_COMM_STATUS_MENU) << "a gateway: the I/O comm status menu";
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
        // Keeps one row's settings from reaching the next, such as the two condenser fans of the
        // packaged unit.
        Fresh_database();
        ASSERT_EQ(Db_putval(r.method, hvac_cntl_mthd, DIMLIST, &cur_dim), AOK);
        // The rooftop control value is stored without an index, so it is written directly; other
        // settings go through the fixture's helper.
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

// Each switch under the configuration that chooses it, and the title the screen it opens carries.
TEST_F(ScreenSwitches, SwitchesOpenTheScreensTheyName)
{
    struct row {
        const char* name;
        void (*member)();
        int32_t method, rtc_control, cond_style;
        const char* title;
    } rows[] = {
        {"water-cooled condenser settings", Change_condenser_settings_screen, 1, 0, 3, "WCC settings"},
        {"rooftop cooling under analog control", Set_RTC_cool_scrn, 2, 1, 0, "RTC HVAC Cooling Config"},
        {"rooftop heating under analog control", Set_RTC_heat_scrn, 2, 1, 0, "RTC HVAC Heating Config"},
        {"rooftop dehumidification under analog control", Set_RTC_dehumid_scrn, 2, 1, 0, "Dehumid Config"},
        {"dehumidification of a unit of this controller", Set_RTC_dehumid_scrn, 1, 0, 0, "Dehumid Config"},
        {"CT controller, method 4", Set_hvac_menu_screen, 4, 0, 0, "HVAC Menu #3"},
        {"CT controller, method 5", Set_hvac_menu_screen, 5, 0, 0, "HVAC Menu #3"},
        {"Carrier controller", Set_hvac_menu_screen, 6, 0, 0, "HVAC Carrier Status Menu"},
    };
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(r.method, hvac_cntl_mthd, DIMLIST, &cur_dim), AOK) << r.name;
        ASSERT_EQ(Db_putval(r.rtc_control, rtc_temp_cntl), AOK) << r.name;
        ASSERT_EQ(Db_putval(r.cond_style, rfcd_cond_style, DIMLIST, &cur_dim), AOK) << r.name;
        const uint16_t id = Link_after(r.member);
        // Link_after looks up neither LEFT nor 0 in the screen table, so both are ruled out before
        // the title is read.
        ASSERT_NE(id, LEFT) << r.name;
        ASSERT_NE(id, 0) << r.name;
        EXPECT_STREQ(Title_of(id), r.title) << r.name;
    }
    // The two "Dehumid Config" screens are not the same one: the room-top controller's writes
    // its settings to the controller.
    ASSERT_EQ(Db_putval(1, rtc_temp_cntl), AOK);
    // The titles are equal, so only the ids can show the difference. The last row's control method
    // is still stored, which leaves the analog control value as the only change between the two
    // calls.
    const uint16_t rooftop = Link_after(Set_RTC_dehumid_scrn);
    ASSERT_EQ(Db_putval(0, rtc_temp_cntl), AOK);
    EXPECT_NE(Link_after(Set_RTC_dehumid_scrn), rooftop);
}

TEST_F(ScreenSwitches, StatusKeysOfNetworkedUnitsOpenTheirOverviews)
{
    struct row {
        int32_t method;
        uint8_t flag;
        const char* title;
    } rows[] = {{4, 1, "Overview Status"}, {5, 1, "Overview Status"}, {6, 1, "Carrier Overview Status"},
                {4, 0, "HVAC Menu #3"}, {6, 0, "HVAC Carrier Status Menu"}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.method, hvac_cntl_mthd, DIMLIST, &cur_dim), AOK);
        // Set again for each row, so a call that writes nothing cannot pass with the previous
        // row's screen.
        uint16_t out = LEFT;
        Hvac_menu_screen_for_unit(&out, r.flag);
        Expect_described(out);
        EXPECT_STREQ(Title_of(out), r.title) << "method " << r.method << " flag " << int(r.flag);
    }
}

TEST_F(ScreenSwitches, GenericHvacDeviceConfigurationByModel)
{
    device_slot* slot = Device_slot(1);
    ASSERT_NE(slot, nullptr);
    // The slot is shared by the whole program; the copy brings back its contents after the rows
    // have overwritten the device id.
    const device_slot saved = *slot;
    ASSERT_EQ(Db_putval(7, hvac_cntl_mthd, DIMLIST, &cur_dim), AOK);
    // Selects the slot changed below. The control method stays 7 for both rows, so the model text
    // alone decides the screen.
    cur_dim.index[DIM_DFILE] = 1;
    struct row {
        const char* model;
        const char* title;
    } rows[] = {{"VKE274_010x", "Munters HVAC Cfg"}, {"DT000016_000x", "Hvac Generic Group"}};
    for (const row& r : rows) {
        std::snprintf(slot->device_id, sizeof slot->device_id, "%s", r.model);
        EXPECT_STREQ(Title_of(Link_after(Set_hvac_cfg_screen)), r.title) << r.model;
    }
    *slot = saved;
}

// Screens that switches choose only under a device's own description, named by the title the
// switch gives them.
TEST_F(ScreenSwitches, ScreensChosenByDeviceDescriptionsAreDescribed)
{
    // Only the first entry spells out its pair type; the list takes its element type from it, and
    // the plain braces after it are converted.
    for (const auto& [id, title] : {std::pair<uint16_t, const char*>{SCN_MULTI_EVAP_SELECTOR, "Multi Evap Selector"},
                                    {SCN_EVAP_DETAIL_GRID, "Evap Detail Grid"},
                                    {SCN_GENERIC_EVAP_STATUS_PAGE_1, "Generic Evap Status - Page 1"}}) {
        Expect_described(id);
        EXPECT_STREQ(Title_of(id), title);
    }
}

}  // namespace

}  // namespace puts_screens_test_file
