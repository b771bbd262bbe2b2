// LCD window sizes: the size table built from font metrics (first entry always kept, narrow
// fonts replaced, equal sizes keep the closer font), the nearest-entry searches, the extra
// cell pixels (a zero descent included), the cell geometry with its trace, applying an entry
// (window kept on the screen, position and font stored) and the snapping border drag.
#include "win/lcd_geometry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "Mmi/screens.h"
#include "kernel/tests/kernel_fixture.h"
#include "win/settings.h"

namespace fs = std::filesystem;

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_geometry_test_file {

namespace {

// The font model of a test: metrics by cell height asked for.
std::function<lcd_text_metric(int)> font_model;
int screen_width = 1280, screen_height = 1024;
int bits_per_pixel = 32;
bool minimised = false;
std::vector<std::string> menu_checks;
struct moved_rect {
    int x, y, w, h;
};
std::vector<moved_rect> moves;
std::vector<moved_rect> outlines;

// A plain monospaced font: ascent + descent = h, 3/5 as wide, a fifth below the base line.
lcd_text_metric Plain_font(int h)
{
    lcd_text_metric tm = {};
    tm.height = h;
    tm.descent = h / 5 > 0 ? h / 5 : 1;
    tm.ascent = h - tm.descent;
    tm.ave_char_width = tm.max_char_width = h * 3 / 5;
    return tm;
}

// A model's height of 0 stands for a font height the host cannot make.
bool Model_metrics(const lcd_font_rec&, int height, int, lcd_text_metric* out)
{
    *out = font_model(height);
    return out->height > 0;
}

class LcdGeometryTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        char tmpl[] = "/tmp/win38_geometry_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        Set_settings_file_path((dir / "QRA47.INI").string().c_str());
        for (ini_setting& r : ini_settings) saved_settings.push_back(r.value);
        saved_font = lcd_logfont;
        saved_place = lcd_window_place;
        saved_amx = bAmxStyle;
        saved_clr = clrIcons;
        bAmxStyle = 0;
        font_model = Plain_font;
        screen_width = 1280;
        screen_height = 1024;
        bits_per_pixel = 32;
        minimised = false;
        menu_checks.clear();
        moves.clear();
        outlines.clear();
        Lcd_geometry_host host = {};
        host.font_metrics = Model_metrics;
        host.screen_size = [](int* w, int* h) {
            *w = screen_width;
            *h = screen_height;
        };
        host.screen_bits_per_pixel = [] { return bits_per_pixel; };
        host.frame_size = [](int* dx, int* dy) {
            *dx = 10;
            *dy = 50;
        };
        host.is_minimised = [] { return minimised; };
        host.move_window = [](int x, int y, int w, int h) { moves.push_back({x, y, w, h}); };
        host.check_menu = [](int id, bool on) { menu_checks.push_back(std::to_string(id) + (on ? "+" : "-")); };
        host.show_outline = [](int x, int y, int w, int h) { outlines.push_back({x, y, w, h}); };
        Install_lcd_geometry_host(host);
    }
    void TearDown() override
    {
        Reset_lcd_geometry_host();
        for (size_t i = 0; i < saved_settings.size(); ++i) ini_settings[i].value = saved_settings[i];
        lcd_logfont = saved_font;
        lcd_window_place = saved_place;
        bAmxStyle = saved_amx;
        clrIcons = saved_clr;
        lcd_drag = {};
        Set_settings_file_path(nullptr);
        fs::remove_all(dir);
        Kernel_fixture::TearDown();
    }

    // Fills the measured entries by hand: {window width, window height} each.
    static void Set_table(const std::vector<std::pair<int, int>>& sizes)
    {
        lcd_size_count = int(sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i) lcd_sizes[i] = {0, int32_t(10 + i), sizes[i].first, sizes[i].second};
    }
    static bool Is_entry_size(int w, int h)
    {
        for (int i = 0; i < lcd_size_count; ++i)
            if (lcd_sizes[i].window_width == w && lcd_sizes[i].window_height == h) return true;
        return false;
    }

    fs::path dir;
    std::vector<int32_t> saved_settings;
    lcd_font_rec saved_font{};
    window_place saved_place{};
    int saved_amx = 0;
    int32_t saved_clr = 0;
};

TEST_F(LcdGeometryTest, TableHoldsEveryFontThatFitsTheScreenFromTheFirstWideEnough)
{
    BuildLcdSizeTable();
    // Heights 8 (4 pixels wide) is replaced by 9 (5 wide); 41 (cell 41) no longer fits 1024.
    ASSERT_EQ(lcd_size_count, 32);
    EXPECT_EQ(lcd_sizes[0].font_height, 9);
    EXPECT_EQ(lcd_sizes[0].font_width, 0);
    EXPECT_EQ(lcd_sizes[0].window_width, 40 * 5 + 10);
    EXPECT_EQ(lcd_sizes[0].window_height, 24 * 10 + 50);  // descent 1: one extra row
    EXPECT_EQ(lcd_sizes[31].font_height, 40);
    EXPECT_EQ(lcd_sizes[31].window_height, 24 * 40 + 50);
    for (int i = 1; i < lcd_size_count; ++i) {
        EXPECT_GE(lcd_sizes[i].window_width, lcd_sizes[i - 1].window_width) << i;
        EXPECT_GE(lcd_sizes[i].window_height, lcd_sizes[i - 1].window_height) << i;
        EXPECT_FALSE(lcd_sizes[i].window_width == lcd_sizes[i - 1].window_width &&
                     lcd_sizes[i].window_height == lcd_sizes[i - 1].window_height) << i;
    }
    // Small: nearest to half the screen (512 high: 506 is closer than 530); large: the last.
    EXPECT_EQ(lcd_sizes[lcd_size_small].font_height, 18);
    EXPECT_EQ(lcd_size_large, 31);
    EXPECT_EQ(lcd_sizes[LCD_SIZE_320].window_width, 330);
    EXPECT_EQ(lcd_sizes[LCD_SIZE_320].font_height, 10);
    EXPECT_EQ(lcd_sizes[LCD_SIZE_640].window_height, 530);
    EXPECT_EQ(lcd_sizes[LCD_SIZE_640].font_height, 20);
}

TEST_F(LcdGeometryTest, ScreenTooSmallForAnyFontStillGetsOneEntry)
{
    screen_width = screen_height = 100;
    BuildLcdSizeTable();
    ASSERT_EQ(lcd_size_count, 1);
    EXPECT_EQ(lcd_sizes[0].font_height, 8);
    EXPECT_EQ(lcd_size_small, 0);
    EXPECT_EQ(lcd_size_large, 0);
}

TEST_F(LcdGeometryTest, EqualWindowSizesKeepTheFontWhoseCellIsClosestToItsHeight)
{
    // Heights 20, 21 and 22 all make a 12 x 21 cell: 21 fits exactly and must stay.
    for (int later_first : {0, 1}) {
        font_model = [later_first](int h) {
            lcd_text_metric tm = Plain_font(h);
            if (h >= 20 + later_first && h <= 22) {
                tm.height = 21;
                tm.descent = 5;
                tm.ave_char_width = tm.max_char_width = 12;
            }
            return tm;
        };
        BuildLcdSizeTable();
        int found = 0;
        for (int i = 0; i < lcd_size_count; ++i)
            if (lcd_sizes[i].window_height == 24 * 21 + 50 && lcd_sizes[i].window_width == 490) {
                EXPECT_EQ(lcd_sizes[i].font_height, 21) << later_first;
                ++found;
            }
        EXPECT_EQ(found, 1);
    }
}

// Heights 20 and 22 make the same 12 x 21 cell and the host cannot make 21: both are one off
// their cell, and the first of them stays.
TEST_F(LcdGeometryTest, EqualWindowSizesEquallyCloseKeepTheFirstFont)
{
    font_model = [](int h) {
        lcd_text_metric tm = Plain_font(h);
        if (h == 21) tm = {};
        if (h == 20 || h == 22) {
            tm.height = 21;
            tm.descent = 5;
            tm.ave_char_width = tm.max_char_width = 12;
        }
        return tm;
    };
    BuildLcdSizeTable();
    int found = 0;
    for (int i = 0; i < lcd_size_count; ++i)
        if (lcd_sizes[i].window_height == 24 * 21 + 50 && lcd_sizes[i].window_width == 490) {
            EXPECT_EQ(lcd_sizes[i].font_height, 20);
            ++found;
        }
    EXPECT_EQ(found, 1);
}

TEST_F(LcdGeometryTest, DeviceStyledTableStepsBy32x24FromTheDeviceSize)
{
    bAmxStyle = 1;
    screen_width = 1000;
    screen_height = 800;
    BuildLcdSizeTable();
    ASSERT_EQ(lcd_size_count, 21);
    EXPECT_EQ(lcd_sizes[20].window_width, 10 + 320 + 32 * 20);
    EXPECT_EQ(lcd_sizes[20].font_height, 30);
    EXPECT_EQ(lcd_size_small, 0);
    EXPECT_EQ(lcd_size_large, 10);
    // A screen smaller than the device size still gets the first entry.
    screen_width = 300;
    screen_height = 200;
    BuildLcdSizeTable();
    ASSERT_EQ(lcd_size_count, 1);
    EXPECT_EQ(lcd_sizes[0].window_width, 10 + 320);
    EXPECT_EQ(lcd_sizes[0].window_height, 50 + 240);
}

TEST_F(LcdGeometryTest, NearestEntriesPreferTheLargerOnATie)
{
    Set_table({{300, 300}, {380, 400}, {420, 400}, {500, 500}});
    struct {
        int w, h;
        int by_height, by_width, both;
    } cases[] = {
        {300, 350, 1, 0, 1},  // 350: 50 from 300 and 400, the larger kept
        {390, 340, 0, 1, 0},  // 340 is closer to 300; 390 to 380
        {430, 400, 1, 2, 2},  // same height 400: the width closer to 430
        {400, 400, 1, 2, 1},  // 380 and 420 equally far from 400: only a closer width moves
        {900, 900, 3, 3, 3},  // above all: the last
        {10, 10, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestLcdSizeByHeight(c.h), c.by_height) << c.h;
        EXPECT_EQ(NearestLcdSizeByWidth(c.w), c.by_width) << c.w;
        EXPECT_EQ(NearestLcdSize(c.w, c.h), c.both) << c.w << "x" << c.h;
    }
}

TEST_F(LcdGeometryTest, ExtraCellPixelsFollowTheFontRulesAndNeverDivideByAZeroDescent)
{
    struct {
        int ave, max, height, descent, ext;
        const char* face;
        int amx;
        int extra_w, extra_h;
    } cases[] = {
        {8, 10, 16, 4, 0, "Courier", 0, 1, 0},         // 16 / 4 = 4: no extra row
        {8, 8, 20, 4, 0, "Courier", 0, 0, 1},          // 20 / 4 = 5
        {10, 12, 20, 5, 0, "Courier", 0, 0, 0},        // widths add up to 22; descent 5
        {11, 11, 20, 0, 0, "Courier", 0, 0, 1},        // descent 0
        {11, 11, 20, 6, 1, "Lucida Console", 0, 1, 1}, // external leading
        {12, 12, 20, 6, 0, "Lucida Console", 0, 0, 0},
        {8, 10, 20, 0, 1, "Courier", 1, 0, 0},         // device-styled: never
    };
    for (const auto& c : cases) {
        std::snprintf(lcd_logfont.face_name, sizeof lcd_logfont.face_name, "%s", c.face);
        bAmxStyle = c.amx;
        lcd_text_metric tm = {};
        tm.ave_char_width = c.ave;
        tm.max_char_width = c.max;
        tm.height = c.height;
        tm.descent = c.descent;
        tm.external_leading = c.ext;
        EXPECT_EQ(ExtraCellWidth(tm), c.extra_w) << c.face << " " << c.ave << "/" << c.max;
        EXPECT_EQ(ExtraCellHeight(tm), c.extra_h) << c.height << "/" << c.descent;
    }
}

TEST_F(LcdGeometryTest, SparePixelGoesRightOrLeftByTendRightAndIsTraced)
{
    ini_settings[INI_MON_LCD].value = 1;
    lcd_text_metric tm = {};
    tm.ave_char_width = 8;
    tm.max_char_width = 10;
    tm.height = 16;
    tm.descent = 4;
    for (int tend : {0, 1}) {
        ini_settings[INI_TEND_RIGHT].value = tend;
        kernel_test::Log_clear();
        ComputeLcdGeometry(&tm);
        EXPECT_EQ(lcd_geom.cell_width, 9);
        EXPECT_EQ(lcd_geom.text_off_x, tend);
        EXPECT_EQ(lcd_geom.screen_width, 360);
        EXPECT_EQ(lcd_geom.print_off_x, 2);
        EXPECT_EQ(lcd_geom.print_off_y, 4);
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_EQ(Log()[0], "scr360x384  chr09x16  fnt08x16  off" + std::to_string(tend) + "x0  Courier  (Other hdc)\n");
    }
}

TEST_F(LcdGeometryTest, FixedStyleEntriesCentreTheFontInDeviceCells)
{
    ini_settings[INI_MON_LCD].value = 1;
    ini_settings[INI_TEND_BOTTOM].value = 1;
    lcd_textmetric = {};
    lcd_textmetric.ave_char_width = 6;
    lcd_textmetric.height = 9;
    lcd_size_current = LCD_SIZE_320;
    ComputeLcdGeometry();
    EXPECT_EQ(lcd_geom.cell_width, 8);
    EXPECT_EQ(lcd_geom.cell_height, 10);
    EXPECT_EQ(lcd_geom.text_off_x, 1);
    EXPECT_EQ(lcd_geom.text_off_y, 1);
    EXPECT_EQ(Log().back(), "scr320x240  chr08x10  fnt06x09  off1x1  Courier  INI w320=0; INI h320=10\n");
    lcd_size_current = LCD_SIZE_640;
    ComputeLcdGeometry();
    EXPECT_EQ(lcd_geom.screen_width, 640);
    EXPECT_EQ(lcd_geom.text_off_x, 5);
    EXPECT_EQ(lcd_geom.text_off_y, 6);
    // A measured entry that is neither small nor large has no note and no trace.
    BuildLcdSizeTable();
    kernel_test::Log_clear();
    lcd_size_current = 3;
    ComputeLcdGeometry();
    EXPECT_TRUE(Log().empty());
}

TEST_F(LcdGeometryTest, SettingASizeKeepsTheWindowOnTheScreenAndStoresItsPlace)
{
    BuildLcdSizeTable();
    lcd_window_place = {1200, 900, 0, 0};
    SetLcdSize(lcd_size_small);
    const lcd_size_entry& e = lcd_sizes[lcd_size_small];
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, screen_width - e.window_width);
    EXPECT_EQ(moves[0].y, screen_height - e.window_height);
    EXPECT_EQ(moves[0].w, e.window_width);
    EXPECT_EQ(Ini_get_int("Win 38", Window_key(KEY_LCD_X)), screen_width - e.window_width);
    EXPECT_EQ(Ini_get_int("Win 38", Window_key(KEY_LCD_H)), e.window_height);
    EXPECT_EQ(Ini_get_int("38 Options", "lfHeight"), e.font_height);
    EXPECT_EQ(lcd_logfont.height, e.font_height);
    EXPECT_EQ(menu_checks, (std::vector<std::string>{"3455+", "3456-"}));
    EXPECT_EQ(lcd_geom.cell_height, font_model(e.font_height).height + 1);
    EXPECT_FALSE(lcd_sizing);

    // A window larger than the screen stays at 0, 0.
    screen_w = 300;
    screen_h = 200;
    moves.clear();
    SetLcdSize(lcd_size_large);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 0);
    EXPECT_EQ(moves[0].y, 0);

    // Minimised, or an index with no entry: nothing.
    moves.clear();
    SetLcdSize(40);
    minimised = true;
    SetLcdSize(0);
    EXPECT_TRUE(moves.empty());
}

TEST_F(LcdGeometryTest, DraggingTheTopLeftBorderKeepsTheBottomRightCorner)
{
    BuildLcdSizeTable();
    lcd_window_place = {400, 300, 0, 0};
    SetLcdSize(5);
    const int right = lcd_window_place.x + lcd_window_place.w, bottom = lcd_window_place.y + lcd_window_place.h;
    Lcd_drag_start(BORDER_TOP_LEFT);
    Lcd_drag_move(-60, -50);
    ASSERT_EQ(outlines.size(), 1u);
    const moved_rect o = outlines[0];
    EXPECT_EQ(o.x + o.w, right);
    EXPECT_EQ(o.y + o.h, bottom);
    EXPECT_GT(o.w, lcd_sizes[5].window_width);
    EXPECT_TRUE(Is_entry_size(o.w, o.h));
    Lcd_drag_end();
    EXPECT_FALSE(lcd_drag.active);
    EXPECT_EQ(outlines.back().w, 0);  // outline removed
    EXPECT_EQ(lcd_window_place.x + lcd_window_place.w, right);
    EXPECT_EQ(lcd_window_place.y + lcd_window_place.h, bottom);
    EXPECT_EQ(lcd_window_place.w, o.w);
}

TEST_F(LcdGeometryTest, DragSnapsToEntriesThatFitTheRoomFromTheFixedCorner)
{
    BuildLcdSizeTable();
    lcd_window_place = {900, 100, 0, 0};
    SetLcdSize(2);
    const window_place start = lcd_window_place;
    // Every pointer position of a bottom-right drag gives a table size within the screen.
    for (int x = -100; x < 800; x += 37)
        for (int y = -100; y < 1100; y += 53) {
            const lcd_window_rect o = Lcd_drag_outline(BORDER_BOTTOM_RIGHT, x, y);
            EXPECT_TRUE(Is_entry_size(o.width, o.height)) << x << "," << y;
            EXPECT_EQ(o.x, start.x);
            EXPECT_EQ(o.y, start.y);
            if (o.width != lcd_sizes[0].window_width) {
                EXPECT_LE(o.x + o.width, screen_width) << x;
            }
        }
    // The left border keeps the right edge and has the window's left side as room.
    const lcd_window_rect left = Lcd_drag_outline(BORDER_LEFT, -2000, 10);
    EXPECT_EQ(left.x + left.width, start.x + start.w);
    EXPECT_LE(left.width, start.w + start.x);
    EXPECT_LE(left.height, screen_h - start.y);
    EXPECT_TRUE(Is_entry_size(left.width, left.height));
    EXPECT_LT(left.width, lcd_sizes[lcd_size_count - 1].window_width);
}

// The outline of a drag, worked by hand on a table of five sizes (frame 10 x 50, screen 1280 x
// 1024): a left border gives the width W - x with the window's left side and all of its width as
// room; a bottom-right border whose wanted height names a smaller entry than its wanted width
// takes the smaller; a right border near the screen's edge steps down to what fits.
TEST_F(LcdGeometryTest, DragOutlinesByBorderAndRoom)
{
    Set_table({{300, 250}, {400, 330}, {500, 410}, {600, 490}, {700, 570}});
    screen_w = 1280;
    screen_h = 1024;
    lcd_frame_dx = 10;
    lcd_frame_dy = 50;
    struct drag_case {
        const char* name;
        window_place place;
        Lcd_border border;
        int x, y;
        lcd_window_rect outline;
    } cases[] = {
        {"left: 600 wide, right edge kept", {900, 100, 400, 330}, BORDER_LEFT, -200, 0, {700, 100, 600, 490}},
        {"bottom-right: the height's smaller entry", {100, 100, 400, 330}, BORDER_BOTTOM_RIGHT, 590, 280,
         {100, 100, 400, 330}},
        {"bottom-right: width alone", {100, 100, 400, 330}, BORDER_BOTTOM_RIGHT, 590, 900, {100, 100, 600, 490}},
        {"right near the screen's edge", {750, 100, 400, 330}, BORDER_RIGHT, 690, 0, {750, 100, 500, 410}},
        {"top-left: bottom-right corner kept", {500, 500, 400, 330}, BORDER_TOP_LEFT, -100, -80,
         {400, 420, 500, 410}},
    };
    for (const drag_case& c : cases) {
        SCOPED_TRACE(c.name);
        lcd_window_place = c.place;
        const lcd_window_rect o = Lcd_drag_outline(c.border, c.x, c.y);
        EXPECT_EQ(o.x, c.outline.x);
        EXPECT_EQ(o.y, c.outline.y);
        EXPECT_EQ(o.width, c.outline.width);
        EXPECT_EQ(o.height, c.outline.height);
    }
}

TEST_F(LcdGeometryTest, ProbeBelowEightBitsTurnsColourIconsAndBoldOff)
{
    lcd_logfont.weight = 700;
    bits_per_pixel = 4;
    ProbeDisplayDepth();
    EXPECT_EQ(clrIcons, 0);
    EXPECT_EQ(bColorIconsOK, 0);
    EXPECT_EQ(bNoBold, 1);
    EXPECT_EQ(lcd_logfont.weight, 400);
    EXPECT_EQ(Ini_get_int("38 Options", "lfWeight"), 400);
    EXPECT_FALSE(Display_changed());
    bits_per_pixel = 32;
    EXPECT_TRUE(Display_changed());
    ProbeDisplayDepth();
    EXPECT_EQ(bColorIconsOK, 1);
    EXPECT_EQ(bNoBold, 0);
}

TEST_F(LcdGeometryTest, RedrawWaitsForTheUserInterfaceStart)
{
    const uint8_t saved = mmi_init_counter;
    mmi_init_counter = 1;
    refresh_mode = 0;
    RedrawLcdScreen();
    EXPECT_EQ(refresh_mode, 0);
    mmi_init_counter = saved;
}

}  // namespace

}  // namespace lcd_geometry_test_file
