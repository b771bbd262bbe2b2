// The defrost map's logic: rows and minute occupancy from the circuits' schedules under the
// rack and kind filters, the chart geometry, the hovered minute and row, the tooltips, the
// double click to the schedule screen and the window's settings.
#include "win/defrost_map.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/engine_types.h"
#include "Database/tests/engine_fixture.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "platform/profile.h"
#include "text/phrase_lists.h"
#include "win/program.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace defrost_map_test_file {

namespace {

// Rack slot 0 ("A") holds suction group 1, slot 1 ("B") suction group 2. Group 1: circuit 1
// electric 06:00, 14:00, 22:00 for 30 minutes (2 cases); circuit 2 hot gas 06:15 for 20 (3
// cases); circuit 3 electric 12:00 for 10. Group 2: circuit 1 electric 23:30 and 01:00 for 45.
class DefrostMap : public engine_test::Engine {
protected:
    // Engine::SetUp runs first because the Db_ calls below need the engine's database. The
    // settings path then points into a new empty folder, so a test starts with no stored window
    // place and leaves no file behind for the next one.
    void SetUp() override
    {
        Engine::SetUp();
        // mkdtemp writes the chosen name over the six X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/win38_defrost_map_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
        Set_settings_file_path(file.c_str());
        g_i47iteration = 0;
        // Both filters are globals that outlive a test; 0 lets all racks and all defrost kinds
        // through.
        map_rack_filter = map_kind_filter = 0;
        // Each rack is made by its group count: rack 1 takes group slot 1, rack 2 slot 2.
        for (int rk : {1, 2}) {
            ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, rk), AOK);
            ASSERT_EQ(Db_puts(rk == 1 ? "A" : "B", refr_racks_id, rk), AOK);
        }
        ASSERT_EQ(Db_putval(3, rfct_num_of_circuits, 1), AOK);
        ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 2), AOK);
        Circuit(1, 1, 4, 30, {600, 1400, 2200}, 2);
        Circuit(1, 2, 1, 20, {615}, 3);
        Circuit(1, 3, 4, 10, {1200}, 1);
        Circuit(2, 1, 4, 45, {2330, 100}, 1);
    }
    // The settings path is dropped before its folder is deleted, and the filters go back to 0 so
    // that a test which failed halfway does not narrow the map of the next one.
    void TearDown() override
    {
        Set_settings_file_path(nullptr);
        std::filesystem::remove_all(dir);
        map_rack_filter = map_kind_filter = 0;
        Engine::TearDown();
    }
    // Start times are given as hour times 100 plus minute, so 2330 is 23:30, and go into elements
    // 1, 2, 3 and so on. The count per day comes from the list's length. Calling this again for
    // the same circuit replaces its schedule, but a failed ASSERT leaves just this helper and the
    // calling test carries on.
    static void Circuit(int sg, int ct, int kind, int minutes, std::initializer_list<int> starts,
                        int cases)
    {
        ASSERT_EQ(Db_putval(0, rfct_type, sg, ct), AOK);
        ASSERT_EQ(Db_putval(kind, rfct_defr_type, sg, ct), AOK);
        ASSERT_EQ(Db_putval(minutes, rfct_defr_interval, sg, ct), AOK);
        ASSERT_EQ(Db_putval(int(starts.size()), rfct_defr_num_per_day, sg, ct), AOK);
        ASSERT_EQ(Db_putval(cases, rfct_num_of_sensors_per_circ, sg, ct), AOK);
        int n = 1;
        for (int s : starts) ASSERT_EQ(Db_putval(s, rfct_defr_start_time, sg, ct, n++), AOK);
    }
    std::string Ini(const char* section, const char* key)
    {
        char out[64] = {};
        platform::Profile_get_string(file.c_str(), section, key, "<none>", out, sizeof out);
        return out;
    }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(DefrostMap, RowsAndOccupancyUnderTheFilters)
{
    const struct {
        const char* name;
        int rack, kind;
        int rows;
        // Groups and circuits count from 0 here while the database counts from 1. Evaporators
        // count from 1 within each suction group: 2 cases put circuit 2 at 3, its 3 cases put
        // circuit 3 at 6, and group 2 begins at 1 again.
        int first_group[4], first_circuit[4], first_evap[4];
    } cases[] = {
        {"all", 0, 0, 4, {0, 0, 0, 1}, {0, 1, 2, 0}, {1, 3, 6, 1}},
        {"electric only: the others still count evaporators", 0, 1, 3, {0, 0, 1}, {0, 2, 0}, {1, 6, 1}},
        {"rack in slot 2 only", 2, 0, 1, {1}, {0}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map_rack_filter = c.rack;
        map_kind_filter = c.kind;
        // The row count must match before the loop, otherwise rows left from an earlier build
        // could be compared.
        ASSERT_EQ(BuildDefrostMap(), c.rows);
        for (int r = 0; r < c.rows; ++r) {
            EXPECT_EQ(defrost_rows[r].suction_group, c.first_group[r]) << r;
            EXPECT_EQ(defrost_rows[r].circuit, c.first_circuit[r]) << r;
            EXPECT_EQ(defrost_rows[r].first_evaporator, c.first_evap[r]) << r;
        }
    }
    map_rack_filter = map_kind_filter = 0;
    BuildDefrostMap();
    EXPECT_EQ(defrost_rows[0].per_day, 3);
    // The stored 1400 is turned into minutes since midnight: 14 x 60 = 840.
    EXPECT_EQ(defrost_rows[0].starts[1], 840);
    // 06:00 for 30 and 06:15 for 20 overlap from 06:15 to 06:29.
    const struct {
        int minute, count;
    } minutes[] = {{359, 0}, {360, 1}, {374, 1}, {375, 2}, {389, 2}, {390, 1}, {394, 1}, {395, 0},
                   {840, 1}, {869, 1}, {870, 0}, {1320, 1}, {1349, 1}, {60, 1}, {104, 1},
                   {105, 0}, {1410, 1}, {1439, 1}, {0, 0}, {720, 1}, {729, 1}, {730, 0}};
    for (const auto& m : minutes) EXPECT_EQ(defrost_occupancy[m.minute], m.count) << m.minute;
    EXPECT_EQ(defrost_max_occupancy, 2);
}

TEST_F(DefrostMap, NoDefrostsGiveAnEmptyChart)
{
    // The start times stay in the database; a count of 0 per day is enough to keep a circuit off
    // the map.
    for (int sg : {1, 2})
        for (int ct = 1; ct <= 3; ++ct) ASSERT_EQ(Db_putval(0, rfct_defr_num_per_day, sg, ct), AOK);
    EXPECT_EQ(BuildDefrostMap(), 0);
    EXPECT_EQ(defrost_max_occupancy, 0);
    map_layout l;
    Map_compute_layout(780, 550, 7, 14, &l);
    // With no occupancy there is nothing to divide the histogram's height by, and the unit is a
    // fixed 2.0.
    EXPECT_EQ(Map_histogram_unit(l), 2.0);
    EXPECT_EQ(Map_scroll_max(l, 0), 0);
}

TEST_F(DefrostMap, ChartGeometry)
{
    map_layout l;
    // The chart is 750 wide, from 10 to 760. Less 90 that leaves 660, and 660 / 24 = 27.5 is cut
    // to 27. The hours take 24 x 27 = 648, so names get 102 and the axis starts at 112.
    Map_compute_layout(780, 550, 7, 14, &l);
    EXPECT_EQ(l.R, 760);
    EXPECT_EQ(l.B, 480);
    EXPECT_EQ(l.row_h, 18);
    EXPECT_EQ(l.lines, 25);
    EXPECT_EQ(l.hour_w, 27);
    EXPECT_EQ(l.name_w, 102);
    EXPECT_EQ(l.x0, 112);
    EXPECT_EQ(Map_hour_x(l, 24), 760);
    EXPECT_EQ(l.histogram.y, 490);
    EXPECT_EQ(l.histogram.h, 50);
    EXPECT_EQ(l.scroll_bar.x, 761);
    EXPECT_EQ(l.rack_combo.w, 119);
    // 06:00 is 6 x 27 = 162 right of the axis. The end at 06:30 is 175.5, cut to 175, and one more
    // pixel closes the bar.
    const map_rect bar = Map_bar(l, 48, 14, 360, 30);
    EXPECT_EQ(bar.x, 112 + 162);
    EXPECT_EQ(bar.x + bar.w, 112 + 175 + 1);
    EXPECT_EQ(bar.y, 32);
    EXPECT_EQ(Map_time_x(l, 720), 437);
    BuildDefrostMap();
    // The fullest minute holds 2 defrosts, so each one gets half of the 50 pixel histogram.
    EXPECT_EQ(Map_histogram_unit(l), 25.0);
    // 30 rows with 25 visible lines leave 5 to scroll.
    EXPECT_EQ(Map_scroll_max(l, 30), 5);
}

// The hour width is the chart's width less 90, divided by 24 and cut; the name column takes the
// rest, so the 24 hours end at the chart's right edge.
TEST_F(DefrostMap, HourWidthFollowsTheWindowWidth)
{
    // The widths sit on both sides of a step: one pixel more, from 767 to 768 or from 791 to 792,
    // widens each hour by one and drops the name column from 113 back to 90.
    struct {
        int W;
        int hour_w, name_w;
    } cases[] = {
        {768, 27, 90},   // 738 - 90 = 648 = 24 x 27
        {767, 26, 113},  // 647 / 24 = 26.96
        {791, 27, 113},  // 671 / 24 = 27.96
        {792, 28, 90},
    };
    for (const auto& c : cases) {
        map_layout l;
        Map_compute_layout(c.W, 550, 7, 14, &l);
        EXPECT_EQ(l.hour_w, c.hour_w) << c.W;
        EXPECT_EQ(l.name_w, c.name_w) << c.W;
        EXPECT_EQ(l.x0, 10 + c.name_w) << c.W;
    }
}

TEST_F(DefrostMap, PointerGivesMinuteAndRow)
{
    map_layout l;
    Map_compute_layout(780, 550, 7, 14, &l);
    // The inverse of the time scale: (436 - 112) x 60 / 27 = 720. At 759 the result 1437.8 is cut
    // to 1437.
    EXPECT_EQ(Map_hovered_minute(l, 436, 0), 720);
    EXPECT_EQ(Map_hovered_minute(l, 759, 0), 1437);
    // Left of the axis the position gives no time, so the third argument decides which end of the
    // day is taken: 780 gives the last minute, 600 the first.
    EXPECT_EQ(Map_hovered_minute(l, 50, 780), 1439) << "left of the axis after 13:00";
    EXPECT_EQ(Map_hovered_minute(l, 50, 600), 0);
    EXPECT_EQ(Map_hovered_row(l, 200, 30, 0, 4), 0);
    EXPECT_EQ(Map_hovered_row(l, 200, 30 + 18 * 3 + 1, 0, 4), 3);
    EXPECT_EQ(Map_hovered_row(l, 200, 30 + 18 * 4 + 1, 0, 4), -1);
    // The fourth argument is the scroll position here: the second visible line with 2 rows
    // scrolled away is row 3.
    EXPECT_EQ(Map_hovered_row(l, 200, 30 + 18, 2, 4), 3);
    EXPECT_EQ(Map_hovered_row(l, 5, 40, 0, 4), -1);
    EXPECT_TRUE(Map_over_histogram(l, 200, 500));
    EXPECT_FALSE(Map_over_histogram(l, 100, 500));
}

TEST_F(DefrostMap, TooltipsOfRowAndHistogram)
{
    // Eight starts are needed to fill more than one column of times. The new schedule also takes
    // this circuit out of the minutes after 06:15, which the histogram tip below relies on.
    Circuit(1, 2, 1, 20, {100, 200, 300, 400, 500, 600, 700, 800}, 3);
    // The circuit's display name: its edited fixture name, rack, suction group letter and number.
    ASSERT_EQ(Db_putval(Get_list_value(LIS_CASE_FIXTURE_NAME, FPH_User_Def), rfct_fixture_name_num, 1, 2), AOK);
    ASSERT_EQ(Db_puts("Dairy", rfct_edited_name, 1, 2), AOK);
    BuildDefrostMap();
    map_tip t;
    ASSERT_TRUE(Map_row_tip(1, 250, true, &t));
    EXPECT_EQ(t.width_chars, 31);
    ASSERT_EQ(t.count, 13);
    EXPECT_STREQ(t.lines[0].text, "Rack A");
    EXPECT_STREQ(t.lines[1].text, "Dairy AA2");
    EXPECT_STREQ(t.lines[3].text, "Defrosts per day: 8");
    EXPECT_STREQ(t.lines[4].text, "Duration: 20 minutes");
    EXPECT_STREQ(t.lines[5].text, "01:00 - 01:20");
    EXPECT_STREQ(t.lines[8].text, "04:00-04:20");
    EXPECT_TRUE(t.lines[8].bold);
    EXPECT_EQ(t.lines[11].column, 1);
    EXPECT_EQ(t.lines[11].line, 5);
    EXPECT_STREQ(t.lines[12].text, "08:00 - 08:20");
    ASSERT_TRUE(Map_row_tip(1, 250, false, &t));
    EXPECT_FALSE(t.lines[8].bold) << "pointer left of the axis";
    ASSERT_TRUE(Map_row_tip(0, 0, true, &t));
    EXPECT_EQ(t.width_chars, 22);
    EXPECT_FALSE(Map_row_tip(9, 0, true, &t));

    // 380 is 06:20. Circuit 1 runs until 06:29 and circuit 2 no longer defrosts then, so one is
    // left.
    Map_histogram_tip(380, &t);
    ASSERT_EQ(t.count, 2);
    EXPECT_STREQ(t.lines[0].text, "Time: 06:20");
    EXPECT_STREQ(t.lines[1].text, "Scheduled: 1");
}

TEST_F(DefrostMap, DoubleClickShowsTheSchedulesScreenOfTheCircuitsKind)
{
    // The screen table has to be registered before the double click so that screen 5656 can be
    // found; it is taken out again at the end because it is shared with other tests.
    Register_compiled_screens();
    BuildDefrostMap();
    // Row 1 is group 1, circuit 2, a hot gas circuit. The click sets the current rack, group and
    // circuit counted from 1, and the evaporator to the circuit's first one, 3.
    EXPECT_EQ(Map_double_click(1), 5656);
    EXPECT_EQ(cur_dim.index[DIM_RK], 1);
    EXPECT_EQ(cur_dim.index[DIM_SG], 1);
    EXPECT_EQ(cur_dim.index[DIM_CT], 2);
    EXPECT_EQ(current_evaporator, 3);
    ASSERT_NE(Get_screen_rec(5656), nullptr);
    EXPECT_EQ(current_screen_id, 5656);
    const struct {
        int kind;
        uint16_t screen;
    } kinds[] = {{0, 5656}, {2, 5661}, {4, 5675}, {5, 5668}, {6, 0}, {3, 0}};
    for (const auto& k : kinds) EXPECT_EQ(Map_schedule_screen(k.kind), k.screen);
    // There are four rows, so row 7 does not exist and no screen is shown.
    EXPECT_EQ(Map_double_click(7), 0);
    Register_screen_table(nullptr, 0);
}

TEST_F(DefrostMap, TextsAndSettings)
{
    char texts[8][32];
    ASSERT_EQ(Map_rack_entries(texts, 8), 3);
    EXPECT_STREQ(texts[0], "All Racks");
    EXPECT_STREQ(texts[2], "Rack B");
    ASSERT_EQ(Map_kind_entries(texts), 2);
    EXPECT_STREQ(texts[1], "Electric");
    // Both values lie past their lists, which end at rack 2 and kind 1; such a filter falls back
    // to 0, meaning all.
    map_rack_filter = 4;
    map_kind_filter = 2;
    Map_check_filters();
    EXPECT_EQ(map_rack_filter, 0);
    EXPECT_EQ(map_kind_filter, 0);

    map_place p{};
    // The settings file does not exist yet, so these are the built-in defaults.
    Map_read_place(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.w, 780);
    EXPECT_EQ(p.h, 550);
    // With false the position is written but the size is not, so the file has x and still lacks w.
    Map_write_place({20, 30, 640, 480}, false);
    EXPECT_EQ(Ini("DefMap", "x"), "20");
    EXPECT_EQ(Ini("DefMap", "w"), "<none>");
    Map_write_place({20, 30, 640, 480}, true);
    EXPECT_EQ(Ini("DefMap", "w"), "640");
    // A settings file written with the keys of the section table is read back.
    Map_read_place(&p);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.h, 480);
}

}  // namespace

}  // namespace defrost_map_test_file
