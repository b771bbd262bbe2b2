// Screen-exit functions: the dispatcher marks every exit, the page bookkeeping and flag
// members, the history views' period shifts, the HVAC heating and condenser page choices where
// they end the sequence or leave the link, a rack left without suction groups, the Ethernet
// leave check and its compare order, the step-parameter write and the SNMP selection check.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/io_hooks.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/grid.h"
#include "Mmi/mmi_task.h"
#include "Mmi/put/entry_bp_lists.h"
#include "Mmi/put/exit_functions.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "Database/board_points.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace exit_functions_test_file {

namespace {

class ExitFunctions : public ui_test::Ui_task_fixture {
protected:
    screen_field link_field = screen_field_default;
    uint16_t saved_screen = 0;

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Open({ui_test::Param_field(8, FT_IN, list_dim1)});
        saved_screen = current_screen_id;
    }
    void TearDown() override
    {
        current_screen_id = saved_screen;
        Set_global_v_fld(nullptr);
        key_pressed = 0;
        Ui_task_fixture::TearDown();
    }
    // Leaves "on" screen by key, from a field that links to link.
    void Leave(uint16_t on, uint8_t key, uint16_t link)
    {
        current_screen_id = on;
        key_pressed = key;
        link_field.link = link;
        Set_global_v_fld(&link_field);
    }
};

TEST(ExitDispatch, EveryIdMarksTheNextEntryOnlyTheFamilyRuns)
{
    struct Case {
        uint16_t id;
        int called;
    } cases[] = {{0, 0}, {7073, 0}, {7093, 0}, {6738, 0}, {7074, 1}, {7092, 1}};
    for (const Case& c : cases) {
        first_entry_into_page = 0;
        page_offset = 5;
        EXPECT_EQ(Call_exf(c.id), c.called) << c.id;
        EXPECT_EQ(first_entry_into_page, 1) << c.id;
        EXPECT_EQ(page_offset, c.id == 7074 ? 0 : 5) << c.id;
    }
    EXPECT_EQ(exf_table[7092 - FIRST_EXF], &Update_qr7);
    EXPECT_EQ(exf_table[7080 - FIRST_EXF], &Adjust_hist_start_secs);
    EXPECT_EQ(exf_table[7089 - FIRST_EXF], &Popup_ether_Cfg_leave_warn);
    page_offset = 0;
}

TEST_F(ExitFunctions, PageBookkeepingAndFlags)
{
    struct Case {
        void (*member)();
        int32_t page_num_after, page_offset_after;
    } cases[] = {
        {Clear_page_offset, 3, 0}, {Clear_page_num, 0, 1}, {Set_page_offset, 3, 3},
        {Clear_Halvern_6_auth, 3, 3}, {Exit_generic_config, 3, 1},
    };
    for (const Case& c : cases) {
        page_num = 3;
        page_offset = 1;
        c.member();
        EXPECT_EQ(page_num, c.page_num_after);
        EXPECT_EQ(page_offset, c.page_offset_after);
    }
    Db_putval(1, hvac_h6_auth_ok, int(this_uconn));
    Clear_Halvern_6_auth();
    EXPECT_EQ(Db_getval(hvac_h6_auth_ok, int(this_uconn)), 0);

    comm_toggle = yoko_msg = jqv_first = 1;
    update_qr7_now = exited_generic_config = 0;
    Comm_toggle();
    Clear_yoko_msg();
    Clear_jqv_first();
    Update_qr7();
    Exit_generic_config();
    EXPECT_EQ(comm_toggle, 0);
    EXPECT_EQ(yoko_msg, 0);
    EXPECT_EQ(jqv_first, 0);
    EXPECT_EQ(update_qr7_now, 1);
    EXPECT_EQ(exited_generic_config, 1);
    update_qr7_now = exited_generic_config = 0;
    page_num = 1;
    page_offset = 0;
}

TEST_F(ExitFunctions, HistoryViewsKeepTheEndOfThePeriod)
{
    constexpr int32_t START = 999960, R = 60, N = 30;  // rate 3: 60 s; START a whole minute
    struct Case {
        uint16_t on;
        uint8_t key;
        uint16_t link, origin;
        int32_t shift;
        uint16_t origin_after;
    } cases[] = {
        {SCN_10_0501, KEY_ENTER, SCN_10_0100, 0, 11 * R - 86400, SCN_10_0501},
        {SCN_10_0501, KEY_ENTER, SCN_10_0502, 0, (12 - N) * R, 0},
        {SCN_10_0501, KEY_ENTER, 0, 0, 0, 0},
        {SCN_10_0501, KEY_ESC, SCN_10_0100, 0, 0, 0},
        {SCN_10_0502, KEY_ENTER, SCN_10_0100, 0, (N - 1) * R - 86400, SCN_10_0502},
        {SCN_10_0502, KEY_ESC, 0, 0, (N - 12) * R, 0},
        {SCN_10_0100, KEY_ESC, 0, SCN_10_0502, 86400 - (N - 1) * R, SCN_10_0502},
        {SCN_10_0100, KEY_HOME, 0, SCN_10_0502, 86400 - 11 * R, SCN_10_0502},
        {SCN_10_0100, KEY_ESC, 0, SCN_10_0501, 86400 - 11 * R, SCN_10_0501},
        {SCN_00_0003, KEY_ESC, 0, 0, 0, 0},
    };
    Db_putval(3, hist_disp_display_rate);
    Db_putval(N, hist_disp_graph_num_of_samples);
    for (const Case& c : cases) {
        Db_putval(START, hist_disp_start_time);
        hist_view_origin = c.origin;
        Leave(c.on, c.key, c.link);
        Adjust_hist_start_secs();
        EXPECT_EQ(Db_getval(hist_disp_start_time) - START, c.shift) << c.on << " key " << int(c.key);
        EXPECT_EQ(hist_view_origin, c.origin_after) << c.on;
    }
    hist_view_origin = 0;
}

TEST_F(ExitFunctions, RateSeconds)
{
    const int32_t expect[] = {0, 5, 30, 60, 120, 600, 1800, 3600, 10800, 21600, 43200, 86400, 0};
    for (int rate = 0; rate <= 12; ++rate) EXPECT_EQ(Hist_rate_seconds(rate), expect[rate]) << rate;
}

TEST_F(ExitFunctions, HeatingSequenceFollowsTheHeatOfTheUnit)
{
    cur_dim.index[DIM_AH] = 1;
    // Aux type 1 is staged heat, 2 a modulating gas valve, 3 a gas valve below staged relays.
    // Control method 3 keeps the static link unless the unit has setback schedules.
    struct Case {
        const char* what;
        int method, schedules, aux, reclaim;
        uint16_t link_after;
    } cases[] = {
        {"no heating: the sequence ends", 1, 0, 0, 0, 0},
        {"staged aux heat: the delays page", 1, 0, 1, 0, SCN_HVAC_HEATING_CONFIG_STAGES},
        {"heat reclaim only: the delays page", 1, 0, 0, 2, SCN_HVAC_HEATING_CONFIG_STAGES},
        {"modulating gas: the gas page", 1, 0, 2, 0, SCN_HVAC_HEATING_CONFIG_2B},
        {"gas valve below relays: the gas page", 1, 0, 3, 1, SCN_HVAC_HEATING_CONFIG_2B},
        {"method 3 without schedules: the static link", 3, 0, 1, 0, 1234},
        {"method 3 with schedules: the schedules page", 3, 2, 1, 0, SCN_HVAC_HEATING_CONFIG_2},
    };
    for (const Case& c : cases) {
        Db_putval(c.method, hvac_cntl_mthd, 1);
        Db_putval(c.schedules, hvht_nsetbk_num_of_scheds, 1);
        Db_putval(c.aux, hvht_aux_type, 1);
        Db_putval(c.reclaim, hvht_num_of_htrm_stages, 1);
        screen_copy.next_page = 1234;
        page_num = 2;
        page_offset = 0;
        Setup_heat_cfg_pg_2();
        EXPECT_EQ(screen_copy.next_page, c.link_after) << c.what;
        EXPECT_EQ(page_offset, c.link_after ? 2 : 0) << c.what;
    }
    Db_putval(0, hvht_aux_type, 1);
    Db_putval(0, hvht_num_of_htrm_stages, 1);
    page_num = 1;
    page_offset = 0;
}

TEST_F(ExitFunctions, CondenserSequenceFollowsTheCondenserStyle)
{
    cur_dim.index[DIM_RK] = 1;
    Db_putval(0, rfcd_fan_style, 1);
    // Target mode 1 is "Neutral Zone" (split condensers), 3 "Ramp stages". Skip_cond_fan_page
    // keeps the static link when neither the fan nor the target test holds.
    struct Case {
        const char* what;
        void (*member)();
        int style, target_mode;
        uint16_t link_after;
    } cases[] = {
        {"no condenser: the sequence ends", Set_next_cond_cfg_page, 0, 3, 0},
        {"water-cooled: the water-cooled condenser page", Set_next_cond_cfg_page, 3, 3, SCN_01_1055},
        {"air-cooled on a split target: the split condensers page", Set_next_cond_cfg_page, 1, 1, SCN_01_1036},
        {"air-cooled, fans not split: the condenser page", Set_next_cond_cfg_page, 1, 3, SCN_CONFIG_CONDENSER},
        {"fan page skipped, ramped target: the static link", Skip_cond_fan_page, 1, 3, 1234},
        {"fan page skipped, split target: the neutral zone page", Skip_cond_fan_page, 1, 1, SCN_01_1047},
    };
    for (const Case& c : cases) {
        Db_putval(c.style, rfcd_cond_style, 1);
        Db_putval(c.target_mode, rfcd_target_mode, 1);
        screen_copy.next_page = 1234;
        c.member();
        EXPECT_EQ(screen_copy.next_page, c.link_after) << c.what;
    }
    Db_putval(3, rfcd_target_mode, 1);
    Db_putval(0, rfcd_cond_style, 1);
    cur_dim.index[DIM_RK] = 0;
}

// A condenser controlled by the average of several sensors shows their page first; from that
// page the sequence goes on as from the condenser's first page (here to the split condensers).
TEST_F(ExitFunctions, AveragedCondenserShowsItsSensorsPageOnce)
{
    cur_dim.index[DIM_RK] = 1;
    Db_putval(1, rfcd_cond_style, 1);
    Db_putval(1, rfcd_target_mode, 1);
    Db_putval(3, rfcd_cntl_sensor_type, 1);  // "Avg Cond Temp"
    const struct {
        uint16_t shown, link_after;
    } cases[] = {{SCN_CONFIG_CONDENSERS, SCN_AVG_COND_SENSORS}, {SCN_AVG_COND_SENSORS, SCN_01_1036}};
    for (const auto& c : cases) {
        current_screen_id = c.shown;
        screen_copy.next_page = 1234;
        Set_next_cond_cfg_page();
        EXPECT_EQ(screen_copy.next_page, c.link_after) << c.shown;
    }
    current_screen_id = 0;
    Db_putval(1, rfcd_cntl_sensor_type, 1);
    Db_putval(3, rfcd_target_mode, 1);
    Db_putval(0, rfcd_cond_style, 1);
    cur_dim.index[DIM_RK] = 0;
}

TEST_F(ExitFunctions, RackWithoutSuctionGroupsLosesItsName)
{
    struct Case {
        int groups;
        bool removed;
    } cases[] = {{2, false}, {0, true}};
    for (const Case& c : cases) {
        cur_dim.index[DIM_RK] = 1;
        Db_puts("A", refr_racks_id, 1);
        Db_putval(c.groups, refr_num_of_sctn_grps_per_rack, 1);
        History_push(1);
        Handle_if_rack_deleted();
        char name[32] = {};
        Db_gets(name, refr_racks_id, 1);
        EXPECT_EQ(std::string(name), c.removed ? "" : "A") << c.groups;
        EXPECT_EQ(cur_dim.index[DIM_RK], c.removed ? 0 : 1) << c.groups;
        if (c.removed) {
            EXPECT_EQ(scr_depth, 0);
        }
    }
    cur_dim.index[DIM_RK] = 0;
    Handle_if_rack_deleted();  // no rack selected: nothing to do
    EXPECT_EQ(cur_dim.index[DIM_RK], 0);
}

TEST_F(ExitFunctions, EthernetSettingsAreComparedInOrder)
{
    const uint16_t texts[][2] = {
        {ethe_default_gateway, ethe_default_gateway_stack}, {ethe_network_mask, ethe_network_mask_stack},
        {ethe_master_ip_addr, ethe_master_ipaddr_stack},    {ethe_slave_ip_addr, ethe_slave_ipaddr_stack},
        {ethe_domain_name, ethe_domain_name_stack},         {ethe_master_name, ethe_master_name_stack},
        {ethe_slave_name, ethe_slave_name_stack},
    };
    const uint16_t flags[][2] = {{ethe_using_dhcp, ethe_using_dhcp_ornot_stack},
                                 {ethe_using_dns, ethe_using_dns_ornot_stack}};
    auto Agree = [&] {
        for (const auto& t : texts) {  // the stack takes what the setting holds
            char v[64] = {};
            Db_puts("10.0.0.1", t[0]);
            Db_gets(v, t[0]);
            Db_puts(v, t[1]);
        }
        for (const auto& f : flags) {
            Db_putval(1, f[0]);
            Db_putval(1, f[1]);
        }
    };
    Agree();
    EXPECT_EQ(Ether_cfg_differs(), 0);
    for (const auto& t : texts) {
        Agree();
        Db_puts("", t[1]);
        EXPECT_EQ(Ether_cfg_differs(), -1) << t[0];
    }
    for (const auto& f : flags) {
        Agree();
        Db_putval(0, f[1]);
        EXPECT_EQ(Ether_cfg_differs(), -1) << f[0];
    }
}

TEST_F(ExitFunctions, PagingInsideTheEthernetSettingsGivesNoWarning)
{
    struct Case {
        int scrn2, addr;
        int master_after;
    } cases[] = {{1, 0, 1}, {1, 3, 0}};
    const int saved = this_38_addr;
    for (const Case& c : cases) {
        this_38_addr = c.addr;
        Db_putval(c.scrn2, ethe_cfg_scrn2);
        Db_puts("1.2.3.4", ethe_default_gateway);
        Db_puts("4.3.2.1", ethe_default_gateway_stack);
        Popup_ether_Cfg_leave_warn();
        EXPECT_EQ(Db_getval(ethe_master), c.master_after);
        EXPECT_EQ(Db_getval(ethe_cfg_scrn2), 0);
        EXPECT_EQ(dialog_screen, nullptr);
    }
    this_38_addr = saved;
}

// The Stepper Outputs list holds two outputs (count 2 in front, then points 5 and 7). A change
// names the picked output's point once; with no output of the list picked (0 would name the
// count, 3 lies past the list and would name what a longer list left behind) nothing is named.
TEST_F(ExitFunctions, StepParameterChangeIsWrittenOnce)
{
    Db_putval(2, list_mmi_bp, 1);
    Db_putval(5, list_mmi_bp, 2);
    Db_putval(7, list_mmi_bp, 3);  // element 2 counted from 0
    Db_putval(9, list_mmi_bp, 4);  // left behind a longer list
    struct Case {
        int32_t dim;
        uint8_t flag;
        int written;
    } cases[] = {{2, 0, 0}, {2, 1, 7}, {1, 1, 5}, {0, 1, 0}, {3, 1, 0}};
    for (const Case& c : cases) {
        Db_putval(c.dim, list_dim1);
        Db_putval(0, anlg_step_bpx_chngd);
        stepParmChngd = c.flag;
        ChkForStepParmChng();
        EXPECT_EQ(Db_getval(anlg_step_bpx_chngd), c.written) << c.dim << " " << int(c.flag);
        EXPECT_EQ(stepParmChngd, 0);
    }
}

TEST_F(ExitFunctions, SnmpSelectionChangeIsNoted)
{
    struct Case {
        std::vector<uint8_t> configured, selected;
        uint8_t rescan;
    } cases[] = {
        {{}, {}, 0},
        {{5, 9, 12}, {12, 5, 9}, 0},
        {{5, 9}, {5, 9, 12}, 1},
        {{5, 9, 12}, {5, 9, 13}, 1},
    };
    for (const Case& c : cases) {
        for (int k = 1; k <= SNMP_SELECT_SLOTS; ++k) Db_putval(255, smgt_cfged_node_addr, k);
        std::memset(cfg_snmps, 255, sizeof cfg_snmps);
        for (size_t k = 0; k < c.configured.size(); ++k) Db_putval(c.configured[k], smgt_cfged_node_addr, int(k) + 40);
        for (size_t k = 0; k < c.selected.size(); ++k) cfg_snmps[k] = c.selected[k];
        send_rescan_msg = 0;
        Snmp_select_exit();
        EXPECT_EQ(send_rescan_msg, c.rescan) << c.configured.size() << "/" << c.selected.size();
    }
    send_rescan_msg = 0;
}

struct store_msg {
    uint16_t code, src, dst;
};
std::vector<store_msg> stores;

void Capture_store(task_msg* m)
{
    if (Msg_code(m) == 254) stores.push_back({Msg_code(m), Msg_src(m), Msg_dst(m)});
    Release_buffer(m, 0);
}

TEST_F(ExitFunctions, RooftopControllerIsAskedToStoreItsSettings)
{
    stores.clear();
    ASSERT_TRUE(Set_task_entry(iohanid, Capture_store));
    ASSERT_TRUE(Set_task_entry(sysmnid, Capture_store));
    ASSERT_TRUE(Set_task_entry(dbintid, Capture_store));
    cur_dim.index[DIM_AH] = 1;
    bp_addr a{};
    Bp_addr_get(&a, rtc_addr, DIMLIST, &cur_dim);
    Update_rtc_eeprom();
    ASSERT_EQ(Run("advance 1\n"), 0);
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0].dst, uint16_t(this_38_addr * 256 + (a.number & 0xFF)));
    EXPECT_EQ(stores[0].src, uint16_t(this_unit_addr * 256 + 201));
}

}  // namespace

namespace {

// Every settings page of the room controller asks it to store its settings when the user leaves:
// the cooling, heating and dehumidify settings, the relay and input auto/manual pages and the
// sensor adjustments.
TEST_F(ExitFunctions, LeavingEveryRoomControllerSettingsPageAsksItToStore)
{
    ASSERT_TRUE(Set_task_entry(iohanid, Capture_store));
    ASSERT_TRUE(Set_task_entry(sysmnid, Capture_store));
    ASSERT_TRUE(Set_task_entry(dbintid, Capture_store));
    cur_dim.index[DIM_AH] = 1;
    for (uint16_t id : {SCN_02_0132, SCN_02_0137, SCN_02_0138, SCN_02_0139, SCN_02_0232, SCN_02_0332}) {
        Go_to_screen(SCN_00_0001);
        Refresh_screen();
        Go_to_screen(id);
        Refresh_screen();
        ASSERT_EQ(Run("advance 1\n"), 0);
        stores.clear();
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
        EXPECT_EQ(stores.size(), 1u) << "screen " << Get_screen_rec(id)->title;
    }
}

}  // namespace

}  // namespace exit_functions_test_file
