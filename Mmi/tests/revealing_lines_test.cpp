// Lines whose value decides which lines show, as data. On every screen of the set, in a site
// with a second rack, group, circuit, unit, zone and point, every line a supervisor may edit
// that stores its own value (the put most screens share and its siblings) is set through its
// editor to other values: a choice line to each of its next entries (the list opened, an entry
// picked by the arrow keys, Enter), a number line to 0, 1, 2 and 3 typed. When the value changes
// which lines show, the screen stays open and at once
//   - every line it revealed that the cursor may stop at is reached by the arrow keys from the
//     cursor, as the keys walk the screen's links;
//   - no line it hid is reached any more.
#include "Mmi/tests/screen_sweep.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/access.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "ids/screens.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace revealing_lines_test_file {

namespace {

using screen_sweep::place;

constexpr int SUPERVISOR = 0;
constexpr int CHOICES_TRIED = 6;  // the entries after the shown one that a choice line is set to
constexpr int NUMBERS_TRIED = 4;  // the numbers 0 to 3, typed on a number line

class RevealingLines : public screen_sweep::Screen_sweep {
protected:
    // The lines whose condition holds, by index.
    static std::vector<bool> Applying()
    {
        std::vector<bool> a(size_t(screen_copy.field_count));
        for (int i = 0; i < int(screen_copy.field_count); ++i) a[size_t(i)] = Applies(i);
        return a;
    }

    // The lines the arrow keys reach from the cursor: each key follows its link from line to
    // line, past the lines the cursor may not stop at, as the engine walks them. The cursor's
    // own line counts while it shows (a value that hides its own line and every other leaves
    // the cursor on none).
    static std::set<int> Reached_by_arrows()
    {
        const int count = screen_copy.field_count;
        std::set<int> reached;
        if (Applies(current_location)) reached.insert(current_location);
        std::vector<int> todo{int(current_location)};
        while (!todo.empty()) {
            const int from = todo.back();
            todo.pop_back();
            for (int d = 0; d < 4; ++d) {
                int at = from;
                for (int steps = 0; steps <= count; ++steps) {
                    const uint8_t next = v_fld[at].neighbour[d];
                    if (next == NO_NEIGHBOUR || next >= count) break;
                    at = next;
                    if (v_fld[at].n != 0) {
                        if (reached.insert(at).second) todo.push_back(at);
                        break;
                    }
                }
            }
        }
        return reached;
    }

    // Whether the line's put is one of the generic members that store the line's own value (the
    // put most screens share and its siblings); lines that run commands are left alone.
    static bool Stores_its_value(uint16_t puf)
    {
        static const puf_func stores[] = {
            Put_mmi_fld,         Save_and_force,          Save_and_force_config, Save_and_force_config_master,
            Save_and_force_ignoring_override, Put_mmi_fld_ignoring_override, Put_ignoring_override_refresh,
            Put_int_to_float,    Put_mmi_arr_fld,         Put_bp_fld,            Put_bp_fld2,
        };
        for (puf_func fn : stores)
            if (Puf_is(puf, fn)) return true;
        return false;
    }

    // The entries of a choice line's list (its phrase list, else the parameter's own).
    static int Choice_count(const screen_field& f)
    {
        const uint16_t id = f.object != 0 ? f.object : Db_choice_list_id(f.pnum, 0);
        const phrase_list_rec* list = Get_list_rec(id);
        return list != nullptr ? list->count : 0;
    }

    // A site whose elements sit at other indexes than their places in the lists: two racks of
    // two groups each, circuits in both groups, two air handlers, lighting zones and points.
    static void Build_site()
    {
        const std::pair<uint16_t, int32_t> counts[] = {
            {refr_num_of_racks, 2},   {hvac_num_of_ahu, 2},   {lite_num_of_zones, 2},
            {miso_num_of_si, 2},      {miso_num_of_oi, 2},    {miso_num_of_vo, 2},
        };
        for (const auto& [pnum, n] : counts) Db_putval(n, pnum);
        for (int rack = 1; rack <= 2; ++rack) Db_putval(2, refr_num_of_sctn_grps_per_rack, rack);
        for (int sg = 1; sg <= 4; ++sg) Db_putval(2, rfct_num_of_circuits, sg);
        cur_dim.index[DIM_RK] = 2;
        cur_dim.index[DIM_SG] = 3;
        cur_dim.index[DIM_CT] = 2;
        cur_dim.index[DIM_AH] = 2;
        cur_dim.index[DIM_LZ] = 2;
    }
};

TEST_F(RevealingLines, EveryChoiceThatShowsLinesLetsTheArrowsReachThemAtOnce)
{
    Build_site();
    ASSERT_EQ(Run("advance 2\n"), 0);
    const dimension_list site_selection = cur_dim;
    const std::vector<uint8_t> site(db_image, db_image + sizeof db_image);
    // What the site's image holds, and the unit's addresses that a unit-number line changes
    // beside it, come back before every try.
    const auto site_back = [&, unit = this_unit_addr, controller = this_38_addr] {
        std::memcpy(db_image, site.data(), sizeof db_image);
        cur_dim = site_selection;
        this_unit_addr = unit;
        this_38_addr = controller;
    };
    int switching = 0;
    for (const place& p : Places()) {
        if (p.dialog != 0) continue;
        site_back();
        if (!Show(p, SUPERVISOR)) continue;
        std::vector<int> choice_lines;
        for (int i = 0; i < int(screen_copy.field_count); ++i) {
            const screen_field& f = v_fld[i];
            if ((f.type == FT_LI || f.type == FT_IN) && f.e != 0 && f.n != 0 && Stores_its_value(f.puf) &&
                Applies(i) && Put_reach(f.puf, f.pnum) == put_reach::changes)
                choice_lines.push_back(i);
        }
        for (const int i : choice_lines) {
            const bool list = v_fld[i].type == FT_LI;
            const int tries = list ? std::min(Choice_count(v_fld[i]) - 1, CHOICES_TRIED) : NUMBERS_TRIED;
            for (int downs = 1; downs <= tries; ++downs) {
                site_back();
                if (!Show(p, SUPERVISOR)) break;
                Set_cursor_field(uint8_t(i));
                Raise_refresh_mode(REFRESH_ALL);
                Refresh_screen();
                if (current_location != i || !Applies(i)) break;
                const std::vector<bool> before = Applying();
                std::string keys;
                if (list) {
                    keys = "key +/-\n";
                    for (int k = 0; k < downs; ++k) keys += "key Down\n";
                } else {
                    // A number line is typed the numbers 0 to 3 in turn.
                    keys = "text " + std::to_string(downs - 1) + "\n";
                }
                keys += "key Enter\n";
                ASSERT_EQ(Run(keys), 0);
                Refresh_screen();
                if (!Still_on(p)) continue;
                const std::vector<bool> after = Applying();
                if (after == before) continue;
                ++switching;
                const std::set<int> reached = Reached_by_arrows();
                const std::string where = Name(p) + " line " + std::to_string(i) +
                                          (list ? " set " + std::to_string(downs) + " entries on"
                                                : " typed " + std::to_string(downs - 1));
                static screen_field unpacked[SCREEN_FIELD_MAX];
                ASSERT_EQ(Unpack_screen_fields(unpacked, SCREEN_FIELD_MAX, current_screen), int(screen_copy.field_count));
                for (int j = 0; j < int(screen_copy.field_count); ++j) {
                    if (after[size_t(j)] && !before[size_t(j)] && unpacked[j].n != 0) {
                        EXPECT_TRUE(reached.count(j)) << where << ": revealed line " << j << " is not reached";
                    }
                    if (before[size_t(j)] && !after[size_t(j)]) {
                        EXPECT_FALSE(reached.count(j)) << where << ": hidden line " << j << " is still reached";
                    }
                }
            }
        }
    }
    site_back();
    // The sweep met lines that reveal others (Suction Options' Desuper Monitor among them).
    EXPECT_GT(switching, 0);
}

// Suction Options of group 3 (the first group of rack 2, the second rack): Desuper Monitor set to Yes by its
// list shows Desuperheat, Desuper Setpoint and Desuper Sensor, and the arrow keys reach them at
// once; the group's own setting takes the Yes, group 4's keeps No. Set back to No, the three go
// and Up from Desuper Monitor passes Desuperheat on the way to Suction Temp (the night setback
// lines do not show for the group).
TEST_F(RevealingLines, DesuperMonitorShowsItsLinesToTheArrowsAtOnce)
{
    Reject_trace_errors();
    Build_site();
    ASSERT_EQ(Run("advance 2\n"), 0);
    ASSERT_EQ(Db_getval(refr_sctn_grp_index, 2, 1), 3);
    for (int sg = 3; sg <= 4; ++sg) {
        ASSERT_EQ(Db_putval(0, rfsg_control_despht, sg), AOK);
        ASSERT_EQ(Db_putval(0, rfsg_monitor_despht_temp, sg), AOK);
    }
    Db_putval(SUPERVISOR, syst_auth_level, int(this_uconn));
    const auto cursor_row = [] { return int(v_fld[current_location].row); };
    ASSERT_EQ(Run("show 02-1300\nselect row 12 24\nkey +/-\nkey Down\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(rfsg_monitor_despht_temp, 3), 1);
    EXPECT_EQ(Db_getval(rfsg_monitor_despht_temp, 4), 0);
    EXPECT_NE(Row(10).find("Desuperheat"), std::string::npos) << Row(10);
    EXPECT_NE(Row(13).find("Desuper Setpoint"), std::string::npos) << Row(13);
    EXPECT_NE(Row(20).find("Desuper Sensor"), std::string::npos) << Row(20);
    EXPECT_EQ(cursor_row(), 12) << "the cursor stays on Desuper Monitor";
    ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(cursor_row(), 13);
    ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(cursor_row(), 20);
    ASSERT_EQ(Run("key Up\nkey Up\nkey Up\n"), 0);
    EXPECT_EQ(cursor_row(), 10);
    ASSERT_EQ(Run("key Down\nkey +/-\nkey Up\nkey Enter\n"), 0);
    ASSERT_EQ(cursor_row(), 12);
    EXPECT_EQ(Db_getval(rfsg_monitor_despht_temp, 3), 0);
    EXPECT_EQ(Row(13).find("Desuper Setpoint"), std::string::npos) << Row(13);
    EXPECT_EQ(Row(20).find("Desuper Sensor"), std::string::npos) << Row(20);
    ASSERT_EQ(Run("key Up\n"), 0);
    EXPECT_EQ(cursor_row(), 7) << "Desuperheat, now hidden, is passed on the way to Suction Temp";
}

// A count that reveals its lines and chooses the next page: on Shutdown Scheds of circuit 2 of
// group 3, 3 typed on Schedules shows the first two schedules' lines, reached by Down at once,
// and Page Down still goes on to the schedule pages (Config 38evap shutdown) that the count chose,
// not to the screen's own next page that the redraw would take again.
TEST_F(RevealingLines, CountThatChoosesTheNextPageKeepsItOverTheRedraw)
{
    Reject_trace_errors();
    Build_site();
    ASSERT_EQ(Run("advance 2\n"), 0);
    Db_putval(SUPERVISOR, syst_auth_level, int(this_uconn));
    ASSERT_EQ(Run("show 01-0915\nselect row 4 26\ntext 3\nkey Enter\n"), 0);
    EXPECT_EQ(Db_getval(rfct_shut_num_of_scheds, 3, 2), 3);
    EXPECT_EQ(Db_getval(rfct_shut_num_of_scheds, 3, 1), 0);
    EXPECT_NE(Row(6).find("Start"), std::string::npos) << Row(6);
    ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(int(v_fld[current_location].row), 6);
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    EXPECT_EQ(current_screen_id, SCN_CONFIG_38EVAP_SHUTDOWN) << Row(2);
}

}  // namespace

}  // namespace revealing_lines_test_file
