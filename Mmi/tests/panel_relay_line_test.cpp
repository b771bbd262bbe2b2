// The zone relay a light panel's circuit serves, chosen from the keypad: on the breakers of a
// panel (Lt Pnl OCTL Bd-Pt - Breakers), reached by keys from the panel's row of Lighting Panels,
// the relay line of a circuit opens the list of the relays of the zones that the panel's kind
// switches, and the relay picked there is what that circuit of that panel serves.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/painter.h"
#include "Mmi/popup_list.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace panel_relay_line_test_file {

namespace {

constexpr int NAME_USER_DEFINED = 1;  // lite_zone_name_type: the zone's edited name
constexpr int PANEL_LIST_KIND = 7;    // list_nodetype of a light panel's row

class PanelRelayLine : public ui_test::Ui_task_fixture {
protected:
    // Two light panels and one breaker panel; zone 1 (two relays) and zone 3 (one relay) are
    // switched by light panels, zone 2 by the breaker panel, zone 4 by the controller's own
    // relays.
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Reject_trace_errors();
        ASSERT_EQ(Db_putval(2, lite_num_of_panels), AOK);
        ASSERT_EQ(Db_putval(1, lite_num_of_cutlers), AOK);
        ASSERT_EQ(Db_putval(4, lite_num_of_zones), AOK);
        const struct {
            int type, relays;
            const char* name;
        } zones[] = {{0, 2, "Aisle"}, {2, 1, "Dock"}, {0, 1, "Deli"}, {1, 1, "Yard"}};
        for (int z = 1; z <= 4; ++z) {
            ASSERT_EQ(Db_putval(zones[z - 1].type, lite_zone_type, z), AOK) << z;
            ASSERT_EQ(Db_putval(zones[z - 1].relays, lite_num_of_relays, z), AOK) << z;
            ASSERT_EQ(Db_putval(NAME_USER_DEFINED, lite_zone_name_type, z), AOK) << z;
            ASSERT_EQ(Db_puts(zones[z - 1].name, lite_zone_edited_name, z), AOK) << z;
        }
        Db_putval(0, syst_auth_level, int(this_uconn));
        ASSERT_EQ(Run("advance 2\n"), 0);
    }

    // The LCD's rows, one a line.
    static std::string Screen()
    {
        std::string t;
        for (int r = 0; r < LCD_ROWS; ++r) t += Row(r) + "\n";
        return t;
    }

    // Opens the breakers of light panel `number` as the user does: Enter on the kind of its row
    // of Lighting Panels.
    void Open_breakers_of(int number)
    {
        ASSERT_EQ(Run("show 03-0309\n"), 0);
        int row = 0;
        for (int k = 1; k <= 10 && row == 0; ++k)
            if (Db_getval(list_nodetype, k) == PANEL_LIST_KIND && Db_getval(list_arg1, k) == number) row = k;
        ASSERT_GT(row, 0) << "no row of panel " << number;
        ASSERT_EQ(Run("select row " + std::to_string(3 + row) + " 14\nkey Enter\nadvance 1\n"), 0);
        ASSERT_EQ(current_screen_id, SCN_03_0313) << Row(2);
    }
};

// Light panel 2, named under the title: circuit 3 (page 1) takes zone 3's relay (code 3 x 8 + 1) and circuit 16 (page
// 2) zone 1's second relay; the list offers the relays of the light panels' zones only. Panel 1 and
// the other circuits keep Not configured; the lines name the relays they now serve.
TEST_F(PanelRelayLine, RelayPickedFromTheListGoesToItsCircuitOfItsPanel)
{
    // The light panels' board points, named apart: panel p at node 10 + p with address 40 + p.
    for (int p = 1; p <= 2; ++p) {
        ASSERT_EQ(Db_putval(0, dbsy_octl_lp_bdpt_num, BPINDEX, 10 + p), AOK);
        ASSERT_EQ(Db_putval(40 + p, dbsy_octl_lp_bdpt_num, BPINDEX, 10 + p), AOK);
        ASSERT_EQ(Db_puts(p == 1 ? "LPA" : "LPB", dbsy_octl_lp_bdpt_tag, BPINDEX, 10 + p), AOK);
        ASSERT_EQ(Db_putval(10 + p, lite_panel_addr, p), AOK);
        ASSERT_EQ(Db_puts(p == 1 ? "North panel" : "South panel", octl_name, BPINDEX, 10 + p), AOK);
    }
    Open_breakers_of(2);
    EXPECT_EQ(Row(3).substr(1, 27), "Panel          South panel ") << "the panel shown is named";
    ASSERT_EQ(Run("select row 8 10\nkey Right\nkey +/-\n"), 0) << Screen();
    EXPECT_EQ(dynlist_count, 4) << "Not configured, Aisle 1a, Aisle 1b, Deli";
    ASSERT_EQ(Run("key Down\nkey Down\nkey Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(lite_powerlink_zone, 2, 3), 3 * 8 + 1);
    EXPECT_NE(Row(8).find("Deli"), std::string::npos) << Row(8);
    EXPECT_NE(Row(8).substr(10, 3).find("25"), std::string::npos) << Row(8);
    ASSERT_EQ(Run("key PgDn\nadvance 1\nselect row 7 10\nkey Right\nkey +/-\nkey Down\nkey Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(lite_powerlink_zone, 2, 16), 1 * 8 + 2);
    EXPECT_NE(Row(7).find("Aisle b"), std::string::npos) << Row(7);
    for (int k = 1; k <= 42; ++k) {
        EXPECT_EQ(Db_getval(lite_powerlink_zone, 1, k), 0) << "panel 1 circuit " << k;
        if (k != 3 && k != 16) {
            EXPECT_EQ(Db_getval(lite_powerlink_zone, 2, k), 0) << "panel 2 circuit " << k;
        }
    }
    // Opened again, the line's list starts on the relay it serves; the none key gives it back.
    ASSERT_EQ(Run("key PgUp\nadvance 1\nselect row 8 10\nkey Right\nkey +/-\n"), 0);
    EXPECT_EQ(dynlist_selected, 3);
    ASSERT_EQ(Run("key 0\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(lite_powerlink_zone, 2, 3), 0);
    EXPECT_NE(Row(8).find("Not configured"), std::string::npos) << Row(8);
}

// Reached from Site Setup Pages, whose Light Panel line chooses no panel kind, the breakers are
// the breaker panel's: the relay list offers the breaker zone's relay only, and the relay chosen
// goes to the breaker panel's circuit map, which the circuit's code line then reads; the light
// panels' maps keep theirs.
TEST_F(PanelRelayLine, BreakerPanelOffersAndTakesTheBreakerZones)
{
    ASSERT_EQ(Run("show 07-0214\nselect \"Light Panel\"\nkey Enter\nadvance 1\n"), 0) << Screen();
    ASSERT_EQ(current_screen_id, SCN_03_0313) << Screen();
    ASSERT_EQ(Run("select row 6 10\nkey Right\nkey +/-\n"), 0) << Screen();
    EXPECT_EQ(dynlist_count, 2) << "Not configured, Dock";
    ASSERT_EQ(Run("key Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(lite_cutler_zone, 1, 1), 2 * 8 + 1);
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(Db_getval(lite_powerlink_zone, p, 1), 0) << p;
    EXPECT_NE(Row(6).find("Dock"), std::string::npos) << Row(6);
    EXPECT_NE(Row(6).substr(10, 3).find("17"), std::string::npos) << Row(6);
}

}  // namespace

}  // namespace panel_relay_line_test_file
