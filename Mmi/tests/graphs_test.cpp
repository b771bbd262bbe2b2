// History trend, neutral-zone graph, percentage and schedule bars: axis arithmetic through the
// labels the desktop graphics receive, pixel checks of the bars, and reference pictures.
#include <gtest/gtest.h>

#include <vector>

#include "hooks/hook_support.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "Mmi/draw.h"
#include "Mmi/graphs.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/tests/golden.h"
#include "kernel/shell.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace graphs_test_file {

namespace {

std::vector<int> labels;
std::vector<int> label_lines;  // the pixel line of each label
int polylines = 0;

class Graphs : public ::testing::Test {
protected:
    std::vector<uint8_t> image = std::vector<uint8_t>(LCD_IMAGE_MAX);

    void SetUp() override
    {
        Db_fill_defaults();
        lcd_type = LCDTYPE_S4;
        Init_lcd(image.data(), nullptr);
        bAmxStyle = 1;
        labels.clear();
        label_lines.clear();
        polylines = 0;
    }
    void TearDown() override
    {
        Reset_shell_services();
        bAmxStyle = 1;
    }
    static void Desktop()
    {
        Shell_services s{};
        s.gdi_axis_label = [](int32_t v, int, int y) {
            labels.push_back(int(v));
            label_lines.push_back(y);
        };
        s.gdi_line = [](const gfx_line* l) { polylines += l->count > 1 ? 1 : 0; };
        Install_shell_services(s);
        bAmxStyle = 0;
    }
    static uint8_t Px(int x, int y)
    {
        const uint8_t b = cur_lcd_frame->pixels[y][x / 2];
        return (x & 1) ? (b & 0x0F) : (b >> 4);
    }
    // Analog point ldp in trace slot (0-4) of view 1, with samples.
    static void Point(int slot, int ldp, int param_type, const std::vector<int32_t>& samples)
    {
        Db_putval(ldp, hist_disp_dp, slot + 1, 1);
        Db_putval(param_type, hist_ldp_param_type, ldp);
        for (size_t i = 0; i < samples.size(); ++i) Db_putval(samples[i], hist_disp_sample_buf, slot + 1, int(i + 1));
    }
};

TEST_F(Graphs, ValueAxisStepsByRange)
{
    struct {
        int min, max;
        std::vector<int> labels;
    } cases[] = {
        {-30, 100, {-20, -10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},  // range 130, step 10, top 100
        {0, 88, {10, 20, 30, 40, 50, 60, 70, 80}},                     // n 8 divides 88: range stays
        {0, 95, {10, 20, 30, 40, 50, 60, 70, 80, 90}},                 // n grows to 10: top 100
        {0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}},                          // below 20: step 1
        {100, 120, {102, 104, 106, 108, 110, 112, 114, 116, 118}},     // 20: step 2
        {0, 759, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750}},  // step 50, n 16
        {0, 760, {100, 200, 300, 400, 500, 600, 700}},                 // 760: step 100, n 8, top 800
        {0, 3999, {400, 800, 1200, 1600, 2000, 2400, 2800, 3200, 3600}},  // step 400, n 10
        {0, 4000, {500, 1000, 1500, 2000, 2500, 3000, 3500}},          // 4000: step 500, n 8 divides
    };
    Desktop();
    Db_putval(30, hist_disp_graph_num_of_samples);
    Point(0, 1, 1, {5, 6, 7});
    for (const auto& c : cases) {
        labels.clear();
        Store_direct(hist_disp_graph_min, c.min);  // any range, not cut to tens
        Store_direct(hist_disp_graph_max, c.max);
        Draw_history_graph(1);
        EXPECT_EQ(labels, c.labels) << c.min << " .. " << c.max;
    }
}

// Where the labels stand shows the axis's top: the area (rows 6 to 19, pixel lines 60 to 199)
// maps the top to line 60 and the bottom to line 199, a value v to 60 + (top - v) x 139 / range
// rounded. A range that n divides stays as it is even when it is not a whole number of steps
// (0 to 88: top 88, not 90), so the labels stop one part-step below the top.
TEST_F(Graphs, ValueAxisTopSetsWhereTheLabelsStand)
{
    struct {
        int min, max;
        int lowest, lowest_line;         // the first label and its pixel line
        int highest, highest_line;       // the last label and its pixel line
    } cases[] = {
        {0, 88, 10, 183, 80, 73},      // step 10, n 8 divides 88: 78 x 139 / 88 = 123.2; 8 x 139 / 88 = 12.6
        {0, 168, 20, 182, 160, 67},    // step 20, n 8 divides 168: 148 x 139 / 168 = 122.45; 8 x 139 / 168 = 6.6
        {0, 95, 10, 185, 90, 74},      // step 10, n 9 does not divide 95: n 10, top 100
        {0, 25, 2, 188, 24, 71},       // step 2, n 12 does not divide 25: n 13, top 26
        {-30, 100, -20, 188, 90, 71},  // step 10, n 13 divides 130
    };
    Desktop();
    Db_putval(30, hist_disp_graph_num_of_samples);
    Point(0, 1, 1, {5, 6, 7});
    for (const auto& c : cases) {
        labels.clear();
        label_lines.clear();
        Store_direct(hist_disp_graph_min, c.min);
        Store_direct(hist_disp_graph_max, c.max);
        Draw_history_graph(1);
        ASSERT_FALSE(labels.empty()) << c.min << " .. " << c.max;
        EXPECT_EQ(labels.front(), c.lowest) << c.min << " .. " << c.max;
        EXPECT_EQ(label_lines.front(), c.lowest_line) << c.min << " .. " << c.max;
        EXPECT_EQ(labels.back(), c.highest) << c.min << " .. " << c.max;
        EXPECT_EQ(label_lines.back(), c.highest_line) << c.min << " .. " << c.max;
    }
}

TEST_F(Graphs, MissingSampleSplitsTheTrace)
{
    Desktop();
    Db_putval(0, hist_disp_graph_min);
    Db_putval(100, hist_disp_graph_max);
    Db_putval(8, hist_disp_graph_num_of_samples);
    Point(0, 1, 1, {10, 20, 30, -2000000002, 40, 50, 60, 70});
    Draw_history_graph(1);
    EXPECT_EQ(polylines, 2);
}

TEST_F(Graphs, NothingWithoutAPointOfTheKind)
{
    Point(0, 1, 1, {10, 20});
    Draw_history_graph(0);   // only an analog point: the digital graph is empty
    for (int y = 0; y < LCD_HEIGHT; ++y)
        for (int x = 0; x < LCD_WIDTH; ++x) ASSERT_EQ(Px(x, y), 0) << x << "," << y;
}

TEST_F(Graphs, ThreeAnalogAndOneDigitalShareTheArea)
{
    Db_putval(0, hist_disp_graph_min);
    Db_putval(100, hist_disp_graph_max);
    Db_putval(20, hist_disp_graph_num_of_samples);
    std::vector<int32_t> ramp, onoff;
    for (int i = 0; i < 20; ++i) {
        ramp.push_back(i * 5);
        onoff.push_back((i / 4) % 2);
    }
    Point(0, 1, 1, ramp);
    Point(1, 2, 1, std::vector<int32_t>(20, 50));
    Point(2, 3, 1, std::vector<int32_t>(20, 80));
    Point(3, 4, 2, onoff);
    Draw_history_graph(1);
    Draw_history_graph(0);
    // Analog frame: rows 6 to 18; the digital band is row 19 under it (open top, shared line).
    const int left = 8 - 1;   // boxes of attribute 2 are drawn in place; 2 is the graph colour
    EXPECT_NE(Px(left + 8, 6 * 10), 0);
    EXPECT_NE(Px(100, 19 * 10 + 9), 0);
    EXPECT_EQ(cur_lcd_frame->cells[19][5].attr, 2);
    golden::Expect_picture("history_graph");
}

TEST_F(Graphs, PercentageBarFromEqualEndsIsOnlyItsOutline)
{
    Draw_bar_graph(5, 4, 10, 1, 50, 50, 1, 0);
    std::vector<uint8_t> outline(&cur_lcd_frame->pixels[0][0], &cur_lcd_frame->pixels[0][0] + sizeof cur_lcd_frame->pixels);
    Init_lcd(image.data(), nullptr);
    Draw_bar_graph(5, 4, 10, 1, 0, 0, 1, 0);
    EXPECT_TRUE(std::equal(outline.begin(), outline.end(), &cur_lcd_frame->pixels[0][0]));
    Draw_bar_graph(5, 4, 10, 1, 0, 50, 1, 0);
    EXPECT_FALSE(std::equal(outline.begin(), outline.end(), &cur_lcd_frame->pixels[0][0]));
}

TEST_F(Graphs, SchedulePastMidnightAlsoFillsTheMorning)
{
    const int32_t starts[] = {1320};
    const int32_t stops[] = {1500};
    Draw_schedule_bar(1, 10, 38, 1, 1, 0, 1440, starts, stops, 0);
    const int x0 = 8 + 2, w = 38 * 8 - 2;
    auto x_of = [&](int m) { return x0 + m * w / 1440; };
    const int y = 10 * 10 + 5;
    EXPECT_NE(Px(x_of(30), y), 0);     // 00:30, carried over midnight
    EXPECT_EQ(Px(x_of(120), y), 0);    // 02:00 free
    EXPECT_NE(Px(x_of(1380), y), 0);   // 23:00
    EXPECT_EQ(Px(x_of(1200), y), 0);   // 20:00 free
}

TEST_F(Graphs, BarsAndNeutralZonePicture)
{
    Draw_bar_graph(2, 3, 20, 1, 10, 70, 1, 0);
    Draw_bar_graph(30, 2, 2, 6, 0, 40, 1, 0);
    const int32_t starts[] = {360, 1320};
    const int32_t stops[] = {600, 1500};
    Draw_schedule_bar(1, 9, 38, 1, 2, 0, 1440, starts, stops, 0);
    Db_putval(2, rfsg_neutral_zone_psi, 1);
    for (int i = 1; i <= 360; ++i) Db_putval((i % 60) - 30, rfsg_nz_sample, 1, i);
    Db_putval(180, rfsg_nz_cursor, 1);
    Draw_neutral_zone_graph(1);
    golden::Expect_picture("graphs_bars");
}

}  // namespace

}  // namespace graphs_test_file
