// Exit functions on the configuration pages that carry them: the page-down key from the
// condenser, evaporative condenser, HVAC and smart coil heating and JQV pages goes where the
// configuration says (or stays when the sequence ends), the dump valve page starts the dump
// schedule list at its first schedule, the JQV defrost page makes the next page a first page,
// leaving the smart coil dehumidify page withdraws the connection's authorization, and leaving
// the Ethernet setup with a setting the network stack does not use opens the leave warning.
#include <gtest/gtest.h>

#include <functional>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/system.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace config_exit_placement_test_file {

namespace {

class ConfigExitPlacement : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        for (int d = 0; d < DIM_TABLE_SIZE; ++d) cur_dim.index[d] = 1;
    }
    // Shows screen id on top of the main menu.
    void Show(uint16_t id)
    {
        Go_to_screen(SCN_00_0001);
        Refresh_screen();
        Go_to_screen(id);
        Refresh_screen();
        ASSERT_EQ(current_screen_id, id);
    }
    static void Put(int32_t v, uint16_t pnum) { Db_putval(v, pnum, DIMLIST, &cur_dim); }
};

TEST_F(ConfigExitPlacement, PageDownFollowsTheConfiguration)
{
    struct Case {
        const char* what;
        uint16_t from;
        std::function<void()> set;
        uint16_t to;
    } cases[] = {
        {"no condenser: the sequence ends", SCN_01_1007, [] { Put(0, rfcd_cond_style); }, SCN_01_1007},
        {"evaporative condenser", SCN_01_1007, [] { Put(2, rfcd_cond_style); Put(0, rfcd_fan_style); }, SCN_01_1037},
        {"air cooled: Config. Condenser", SCN_01_1007, [] { Put(1, rfcd_cond_style); }, SCN_CONFIG_CONDENSER},
        {"two-speed fans on cut-in: the dump valve", SCN_01_1037,
         [] { Put(2, rfcd_cond_style); Put(1, rfcd_fan_style); Put(1, rfcd_cntl_mthd); }, SCN_01_1020},
        {"other fans: the fan page", SCN_01_1037,
         [] { Put(2, rfcd_cond_style); Put(0, rfcd_fan_style); Put(0, rfcd_target_mode); }, SCN_01_0909},
        {"no heating: the sequence ends", SCN_02_1004,
         [] { Put(0, hvac_cntl_mthd); Put(0, hvht_aux_type); Put(0, hvht_num_of_aux_heat_stages);
              Put(0, hvht_num_of_htrm_stages); }, SCN_02_1004},
        {"auxiliary heat: the heating delays", SCN_02_1004,
         [] { Put(0, hvac_cntl_mthd); Put(1, hvht_aux_type); }, SCN_02_1016},
        {"smart coil with setback schedules: the schedules", SCN_02_1104,
         [] { Put(3, hvac_cntl_mthd); Put(1, hvht_nsetbk_num_of_scheds); }, SCN_02_1017},
        {"smart coil without schedules: its dehumidify page", SCN_02_1104,
         [] { Put(0, hvht_nsetbk_num_of_scheds); }, SCN_02_1105},
        {"smart coil page of a unit on method 0 with heat: the heating delays", SCN_02_1104,
         [] { Put(0, hvac_cntl_mthd); Put(1, hvht_aux_type); Put(1, hvht_nsetbk_num_of_scheds); }, SCN_02_1016},
        {"smart coil page of a unit on method 0 without heat: the sequence ends", SCN_02_1104,
         [] { Put(0, hvht_aux_type); Put(0, hvht_num_of_aux_heat_stages); Put(0, hvht_num_of_htrm_stages); },
         SCN_02_1104},
        {"JQV case that defrosts: page 3", SCN_01_1093, [] { Put(2, rfdm_num_of_defr); }, SCN_01_1092},
        {"JQV case without defrosts: page 5", SCN_01_1093, [] { Put(0, rfdm_num_of_defr); }, SCN_01_1094},
    };
    for (const Case& c : cases) {
        c.set();
        Show(c.from);
        ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
        EXPECT_EQ(current_screen_id, c.to) << c.what;
    }
}

TEST_F(ConfigExitPlacement, DumpSchedulesStartAtTheFirstSchedule)
{
    Put(1, rfcd_evap_dump_vlv_enabl);
    Put(1, rfcd_evap_dump_vlv_sched_enabl);
    Put(6, rfcd_evap_dump_vlv_num_scheds);
    Show(SCN_01_1020);
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    ASSERT_EQ(current_screen_id, SCN_01_1038);
    EXPECT_EQ(page_num, 2);
    EXPECT_EQ(Get_page_index(), 0);
}

TEST_F(ConfigExitPlacement, PageAfterTheJqvDefrostPageIsAFirstPage)
{
    Show(SCN_01_1092);
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    ASSERT_EQ(current_screen_id, SCN_01_1094);
    EXPECT_EQ(page_num, 1);
    ASSERT_EQ(Run("key PgUp\nadvance 1\n"), 0);
    EXPECT_EQ(current_screen_id, SCN_01_1094);
}

TEST_F(ConfigExitPlacement, LeavingSmartCoilDehumidifyWithdrawsTheAuthorization)
{
    Db_putval(1, hvac_h6_auth_ok, int(this_uconn));
    Show(SCN_02_1105);
    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(hvac_h6_auth_ok, int(this_uconn)), 0);
}

TEST_F(ConfigExitPlacement, LeavingTheEthernetSetupWarnsOfUnappliedSettings)
{
    struct Case {
        const char* gateway;
        int scrn2;
        bool warned;
    } cases[] = {{"10.0.0.1", 0, false}, {"10.0.0.9", 0, true}, {"10.0.0.9", 1, false}};
    for (const Case& c : cases) {
        Db_puts("10.0.0.1", ethe_default_gateway_stack);
        Db_puts(c.gateway, ethe_default_gateway);
        Show(SCN_08_0506);
        Db_putval(c.scrn2, ethe_cfg_scrn2);
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
        EXPECT_EQ(dialog_screen != nullptr && dialog_screen == Get_screen_rec(SCN_99_0204), c.warned)
            << c.gateway << " " << c.scrn2;
        EXPECT_EQ(Db_getval(ethe_cfg_scrn2), 0);
        End_dialog();
    }
}

// With a gateway the stack does not use and name service on static addresses: the page-down key
// from the first Internet Config page to the second, and the page-up key back, stay inside the
// Ethernet configuration and warn of nothing; Esc from the first page leaves it and warns.
TEST_F(ConfigExitPlacement, PagingThroughTheInternetConfigWarnsOnlyOnLeaving)
{
    Db_puts("10.0.0.1", ethe_default_gateway_stack);
    Db_puts("10.0.0.9", ethe_default_gateway);
    Db_putval(1, ethe_using_dns);
    Db_putval(0, ethe_using_dhcp);
    Db_putval(0, ethe_cfg_scrn2);
    Show(SCN_08_0506);
    struct Step {
        const char* key;
        uint16_t screen;
        bool warned;
    } steps[] = {{"PgDn", SCN_08_0507, false}, {"PgUp", SCN_08_0506, false}, {"Esc", SCN_00_0001, true}};
    for (const Step& s : steps) {
        ASSERT_EQ(Run(std::string("key ") + s.key + "\nadvance 1\n"), 0);
        EXPECT_EQ(current_screen_id, s.screen) << s.key;
        EXPECT_EQ(dialog_screen != nullptr && dialog_screen == Get_screen_rec(SCN_99_0204), s.warned) << s.key;
    }
    EXPECT_EQ(Db_getval(ethe_cfg_scrn2), 0);
    End_dialog();
}

// The second page holds what name service on static addresses needs: without name service, or
// with DHCP, the page-down key stays on the first page.
TEST_F(ConfigExitPlacement, InternetConfigPagesOnOnlyForNameServiceOnStaticAddresses)
{
    struct Case {
        int dns;
        int dhcp;
        uint16_t to;
    } cases[] = {{1, 0, SCN_08_0507}, {0, 0, SCN_08_0506}, {1, 1, SCN_08_0506}, {0, 1, SCN_08_0506}};
    for (const Case& c : cases) {
        Db_putval(c.dns, ethe_using_dns);
        Db_putval(c.dhcp, ethe_using_dhcp);
        Show(SCN_08_0506);
        ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
        EXPECT_EQ(current_screen_id, c.to) << "dns " << c.dns << " dhcp " << c.dhcp;
        EXPECT_EQ(dialog_screen, nullptr);
    }
}

}  // namespace

namespace {

// A page that leads on to a list starts that list at its first element: the shutdown schedules
// after Circuit Schedules and after Config 38 Evaps #1, the damper schedules after Damper.
TEST_F(ConfigExitPlacement, ListsAfterASequencePageStartAtTheirFirstElement)
{
    struct Case {
        const char* what;
        uint16_t from, to;
    } cases[] = {
        {"Circuit Schedules", SCN_01_0218, SCN_01_0915},
        {"Config 38 Evaps #1", SCN_01_1027, SCN_CONFIG_38EVAP_SHUTDOWN},
        {"Damper", SCN_DAMPER, SCN_DAMPER_SCHEDULES},
    };
    Put(3, rfct_shut_num_of_scheds);
    Put(2, hvdm_num_of_scheds);
    for (const Case& c : cases) {
        Show(c.from);
        ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
        ASSERT_EQ(current_screen_id, c.to) << c.what;
        EXPECT_EQ(page_num, 2) << c.what;
        EXPECT_EQ(Get_page_index(), 0) << c.what;
    }
}

}  // namespace

}  // namespace config_exit_placement_test_file
