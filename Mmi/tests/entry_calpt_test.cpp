// The calculated-point screens' entry functions: the choice mask of the detail screen (unit
// forms by the unit settings, styles of a received point, the board points and calculated
// points that exist, references to earlier lines), one audit entry per visit of the detail
// screen, status mode view-only without history, and the list of points in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/value_format.h"
#include "Mmi/draw.h"
#include "kernel/shell.h"
#include "Mmi/audit.h"
#include "Mmi/calpt_undo.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/screen_lists.h"
#include "site/misc_points.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_calpt_test_file {

namespace {

using ui_test::Param_field;

constexpr int POINT = 3;

class CalptScreens : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        for (uint16_t p : {cal_formula_line, cal_formula_style, cal_formula_units, cal_formula_desc})
            db_change_hook_override[Db_pidx(p)] = [](param_change_ctx*) { return 0; };
        Open({Param_field(8, FT_IN, cal_formula_units)});
        cur_dim.index[DIM_CALPT] = POINT;
        calpt_undo = {};
    }
    void TearDown() override
    {
        screen_access_result = 0;
        History_reset();
        Ui_task_fixture::TearDown();
    }
    static bool On(int code) { return Db_getval(list_enable, code + 1) != 0; }
    // The screen shown as a fresh visit, in the status view (from the Miscellaneous menu) or
    // in the configuration menu.
    void Enter_fresh(bool status)
    {
        if (status) {
            current_screen = Get_screen_rec(SCN_11_0201);
            current_screen_id = SCN_11_0201;
            History_push(1);
        }
        screen_access_result = 0;
        previous_screen = nullptr;
    }
    // The detail screen built for the first n formula lines of the point, in degrees F.
    static void Show_formula(const uint8_t (*lines)[8], int n)
    {
        for (int l = 0; l < n; ++l) Db_puta(lines[l], cal_formula_line, POINT, l + 1);
        Db_putval(3, syst_mmiunits_temp);
        Go_to_screen(SCN_CALCS_CNFG_STATUS_DETAIL);
        Refresh_screen();
    }
    // Each cell shown at its row, column and width, its text starting as given ("-": any text).
    struct grid_cell {
        int l, c, row, column, width;
        std::string starts;
    };
    static void Expect_cells(const std::vector<grid_cell>& cells)
    {
        const uint16_t shown = uint16_t(Name_to_moi("VIF_yes_func"));
        for (const grid_cell& k : cells) {
            SCOPED_TRACE(std::to_string(k.l) + "," + std::to_string(k.c));
            const screen_field* f = cell(k.l, k.c);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->vif, shown);
            EXPECT_EQ(f->row, k.row);
            EXPECT_EQ(f->column, k.column);
            EXPECT_EQ(f->width, k.width);
            if (k.starts != "-") {
                EXPECT_EQ(text(k.l, k.c).substr(0, k.starts.size()), k.starts);
            }
        }
    }
    // The field of formula cell (l, c) on the built detail screen, and the text it shows.
    static const screen_field* cell(int l, int c)
    {
        for (int i = 0; i < screen_copy.field_count; ++i)
            if (v_fld[i].o == l && v_fld[i].b == c && v_fld[i].pnum == cal_formula_line) return &v_fld[i];
        return nullptr;
    }
    static std::string text(int l, int c)
    {
        const int offset = int(Db_getval(list_cfgidx, 16 * l + c));
        char element[48] = {};
        Db_gets(element, list_view, offset / 41 + 1);
        return std::string(element + offset % 41);
    }
    static void Line(int l, uint8_t op)
    {
        uint8_t b[8] = {op, 0, 0, 0, 0, 0, 0, 0};
        Db_puta(b, cal_formula_line, POINT, l);
    }
};

TEST_F(CalptScreens, UnitFormsFollowTheUnitSettings)
{
    struct row {
        int pres, temp;
        std::set<int> off, on;
    } rows[] = {
        {1, 3, {6, 103, 8, 105, 109}, {5, 102, 7, 104, 108}},
        {2, 4, {5, 102, 7, 104, 108}, {6, 103, 8, 105, 109}},
    };
    for (const row& r : rows) {
        Db_putval(r.pres, syst_mmiunits_pres);
        Db_putval(r.temp, syst_mmiunits_temp);
        Db_putval(0, cal_formula_units, POINT);
        EXPECT_FALSE(Calpt_choice_mask(POINT)) << "a point not in use has only its unit forms";
        for (int c : r.off) EXPECT_FALSE(On(c)) << c;
        for (int c : r.on) EXPECT_TRUE(On(c)) << c;
    }
}

TEST_F(CalptScreens, AReceivedPointOffersOnlyTheReceiveStyles)
{
    Db_putval(7, cal_formula_units, POINT);
    Db_putval(5, dbsy_cal_bp_index, POINT);
    Db_putval(2, dbsy_cal_node_type, POINT);
    Db_putval(2, anlg_bcast, BPINDEX, 5);
    ASSERT_TRUE(Calpt_choice_mask(POINT));
    EXPECT_FALSE(On(0));
    for (int style : {31, 32, 33, 34, 36, 41, 42, 43, 44, 46, 47}) EXPECT_FALSE(On(style)) << style;
    EXPECT_TRUE(On(35));
    EXPECT_TRUE(On(45));

    Db_putval(1, anlg_bcast, BPINDEX, 5);
    ASSERT_TRUE(Calpt_choice_mask(POINT));
    EXPECT_TRUE(On(0));
    EXPECT_TRUE(On(41));
    EXPECT_FALSE(On(35));
    EXPECT_FALSE(On(45));
}

TEST_F(CalptScreens, OtherPointsInUseAreOfferedByTheirUnits)
{
    Db_putval(1, syst_mmiunits_pres);
    Db_putval(3, syst_mmiunits_temp);
    Db_putval(2, cal_formula_units, POINT);
    Db_putval(2, cal_formula_units, 1);      // a digital point: on/off inputs
    Db_putval(4 + 3, cal_formula_units, 2);  // degrees: the shown temperature form
    Db_putval(4 + 5, cal_formula_units, 4);
    ASSERT_TRUE(Calpt_choice_mask(POINT));
    EXPECT_TRUE(On(72));
    EXPECT_TRUE(On(74 + 3));
    EXPECT_TRUE(On(74 + 5));
    EXPECT_FALSE(On(71)) << "no relay exists";
    EXPECT_FALSE(On(74 + 4)) << "no point in degrees C";
}

TEST_F(CalptScreens, LineReferencesStopAtTheSeparatorAndFollowTheResultKind)
{
    // Lines: 1 input (logical), 2 minimum (numeric), 3 blank, 4 relay, 5 separator, 6 logic.
    const uint8_t ops[] = {72, 124, 63, 71, 140, 133};
    for (int l = 1; l <= 6; ++l) Line(l, ops[l - 1]);
    struct row {
        int units;
        std::set<int> results_on;
        bool on_off;
    } rows[] = {{2, {151, 154}, true}, {7, {152}, false}};
    for (const row& r : rows) {
        Db_putval(r.units, cal_formula_units, POINT);
        ASSERT_TRUE(Calpt_choice_mask(POINT));
        for (int j = 1; j <= 9; ++j) EXPECT_EQ(On(150 + j), r.results_on.count(150 + j) == 1) << r.units << " " << j;
        for (int j : {1, 2, 4}) EXPECT_TRUE(On(180 + j) && On(200 + j)) << j;
        for (int j : {3, 5, 6, 7}) EXPECT_FALSE(On(180 + j) || On(200 + j)) << j;
        EXPECT_EQ(On(144) && On(145), r.on_off) << r.units;
    }
}

TEST_F(CalptScreens, OneAuditEntryPerVisitOfTheDetailScreen)
{
    Db_putval(7, cal_formula_units, POINT);
    const int before = Db_getval(audu_final_anum, 1);
    previous_screen = nullptr;
    Init_calpt_detail();
    previous_screen = current_screen;
    Init_calpt_detail();
    EXPECT_EQ(Db_getval(audu_final_anum, 1), before) << "no change, no entry";
    Line(1, 72);
    Init_calpt_detail();
    Line(2, 72);
    Init_calpt_detail();
    EXPECT_EQ(Db_getval(audu_final_anum, 1), before + 1);
    EXPECT_EQ(Audit_last_action(), FPH_Formula_config);
    EXPECT_EQ(calpt_undo.current, 2) << "both changes are in the history";
    EXPECT_EQ(screen_refresh_hook, Calpt_refresh);

    previous_screen = nullptr;  // a new visit
    Init_calpt_detail();
    previous_screen = current_screen;
    Line(3, 72);
    Init_calpt_detail();
    EXPECT_EQ(Db_getval(audu_final_anum, 1), before + 2);
}

TEST_F(CalptScreens, StatusModeIsViewOnlyWithoutHistory)
{
    Db_putval(7, cal_formula_units, POINT);
    History_push(1);  // the history here holds the shown screen only
    ASSERT_FALSE(Calpt_status_mode());
    previous_screen = nullptr;
    Init_calpt_detail();
    EXPECT_EQ(screen_access_result, 0);
    EXPECT_NE(calpt_undo.save, nullptr);
    current_screen = Get_screen_rec(SCN_11_0201);
    current_screen_id = SCN_11_0201;
    History_push(1);
    ASSERT_TRUE(Calpt_status_mode());
    Init_calpt_detail();
    EXPECT_EQ(screen_access_result, 4);
    EXPECT_EQ(calpt_undo.save, nullptr);
}

TEST_F(CalptScreens, MainListHoldsThePointsInUse)
{
    for (int k : {2, 5, 96}) Db_putval(4, cal_formula_units, k);
    screen_copy.next_page = 5700;
    Init_calpt_main();
    EXPECT_EQ(flds_per_page, 14);
    EXPECT_EQ(bdpt_list_len, 3);
    EXPECT_EQ(Db_getval(list_mmi_bp, 1), 3);
    EXPECT_EQ(Db_getval(list_mmi_bp, 2), 2);
    EXPECT_EQ(Db_getval(list_mmi_bp, 3), 5);
    EXPECT_EQ(Db_getval(list_mmi_bp, 4), 96);
    EXPECT_EQ(screen_copy.next_page, 0);

    // Fourteen points fill the first page and end the list there; a fifteenth needs the next.
    for (const int used : {14, 15}) {
        for (int k = 1; k <= 96; ++k) Db_putval(k <= used ? 4 : 0, cal_formula_units, k);
        screen_copy.next_page = 5700;
        Init_calpt_main();
        EXPECT_EQ(bdpt_list_len, used);
        EXPECT_EQ(screen_copy.next_page, used == 14 ? 0 : 5700) << used << " points";
    }
}

// The header lines the two screens show (text pool lines 1 and 2): in the configuration menu
// "Configure Calculations" and "Configure" with the point's label, the second line hidden; in
// the status view "Calculations" / "Status" and the point's label / "Status".
TEST_F(CalptScreens, HeaderLinesFollowTheMode)
{
    Db_putval(7, cal_formula_units, POINT);
    screen_field one = Param_field(2, FT_ST, 0, 38), two = Param_field(3, FT_ST, 0, 38);
    one.gef = two.gef = Name_to_moi("GEF_Get_view_string");
    one.o = 1;
    two.o = 2;
    auto header = [](int l) {
        char text[48] = {};
        Db_gets(text, list_view, l + 1);
        return std::string(text);
    };
    struct {
        bool status;
        void (*entry)();
        const char *line1, *line2;
    } const cases[] = {
        {false, Init_calpt_main, "Configure Calculations", ""},
        {false, Init_calpt_detail, "Configure ", ""},   // then the point's label
        {true, Init_calpt_main, "Calculations", "Status"},
        {true, Init_calpt_detail, "", "Status"},   // the point's label
    };
    for (const auto& c : cases) {
        Open({Param_field(8, FT_IN, cal_formula_units), one, two});
        Enter_fresh(c.status);
        c.entry();
        char label[48] = {};
        Point_label(label, POINT, 1);
        std::string want1 = c.line1;
        if (c.entry == Init_calpt_detail) want1 += label;
        EXPECT_EQ(header(1), want1) << c.status;
        EXPECT_EQ(header(2), c.line2) << c.status;
        if (!c.status) {
            EXPECT_EQ(v_fld[1].width, want1.size()) << "the first header field fits its line";
            EXPECT_NE(v_fld[2].vif, two.vif) << "the second header field is hidden";
        }
        History_reset();
    }
}

// Each of the three screens' entry functions sets the menu mode word by the mode it finds: 4 in
// the status view, 0 in the configuration menu. In the status view the free-points line hides
// although point 2 is free; in the configuration menu it shows.
TEST_F(CalptScreens, EntryFunctionsSetTheMenuModeWord)
{
    Db_putval(7, cal_formula_units, POINT);
    struct {
        const char* name;
        void (*entry)();
        bool status;
        int32_t mode;
        uint8_t free_line;
    } const cases[] = {
        {"main, configure", Init_calpt_main, false, 0, 1},
        {"detail, configure", Init_calpt_detail, false, 0, 1},
        {"conversion factors, configure", Init_conv_factors, false, 0, 1},
        {"main, status", Init_calpt_main, true, 4, 0},
        {"detail, status", Init_calpt_detail, true, 4, 0},
        {"conversion factors, status", Init_conv_factors, true, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open({Param_field(8, FT_IN, cal_formula_units)});
        Enter_fresh(c.status);
        calpt_menu_mode = c.status ? 0 : 4;  // the word the other mode left
        c.entry();
        EXPECT_EQ(calpt_menu_mode, c.mode);
        EXPECT_EQ(Unused_calc_points(), c.free_line);
        History_reset();
    }
    calpt_menu_mode = 0;
}

// An operator entered in a shown form (bar, degrees C) is stored in its psi and degrees F form.
TEST_F(CalptScreens, OperatorsAreStoredInTheirPsiAndFahrenheitForms)
{
    Db_putval(7, cal_formula_units, POINT);
    screen_field cell = Param_field(8, FT_IN, cal_formula_line, 4);
    cell.o = 1;
    cell.b = 1;
    Set_global_v_fld(&cell);
    const struct {
        int typed, stored;
    } rows[] = {{76, 75}, {78, 77}, {103, 102}, {105, 104}, {109, 108}, {107, 107}};
    for (const auto& r : rows) {
        Line(1, 131);
        line_value.kind = LINE_KIND_INT;
        line_value.value = r.typed;
        Put_calpt_cell();
        uint8_t b[8] = {};
        Db_geta(b, cal_formula_line, POINT, 1);
        EXPECT_EQ(b[0], r.stored) << r.typed;
    }
    Set_global_v_fld(nullptr);
}

// The formula grid laid out by operator on the detail screen: a schedule and its continuation
// (captions, time and day-mask cells), the separator on line 3 (the caption row opens under it
// and the lines after it move one row down), a temperature difference (a right-justified
// tenths cell and its unit) and a sensor input that names no point.
TEST_F(CalptScreens, FormulaGridIsLaidOutByOperator)
{
    Db_putval(7, cal_formula_units, POINT);
    Db_putval(41, cal_formula_style, POINT);
    const uint8_t lines[][8] = {
        {114, 0, 0x20, 0x03, 0, 0x7F, 0, 0},   // 8:00, every day
        {115, 0, 0xA4, 0x06, 0, 0x01, 0, 0},   // 17:00, holiday 1
        {140, 0, 0, 0, 0, 0, 0, 0},
        {108, 0, 50, 0, 0, 0, 0, 0},
        {77, 0, 0, 0, 0, 0, 0, 0},
    };
    Show_formula(lines, 5);
    Expect_cells({
        {1, 2, 8, 5, 5, "From:"},   {1, 4, 8, 18, 4, "Day:"},
        {2, 2, 9, 5, 5, "To  :"},   {2, 4, 9, 18, 4, "Hol:"},
        {3, 1, 10, 0, 40, "____"},
        {4, 4, 12, 11, 3, ""},   // the unit, one row down
        {5, 1, 13, 0, 4, "SI5"},    {5, 3, 13, 5, 24, ""},
    });
    const uint16_t shown = uint16_t(Name_to_moi("VIF_yes_func"));
    EXPECT_EQ(cell(1, 3)->type, 9);
    EXPECT_EQ(Db_getval(list_sched_on, 16 * 1 + 3), 800);
    EXPECT_EQ(cell(1, 5)->type, 11);
    EXPECT_EQ(cell(1, 5)->object, FPH_Day_letters);
    EXPECT_EQ(Db_getval(list_sched_days, 16 * 1 + 5), 0x7F);
    EXPECT_EQ(cell(2, 5)->width, 8);
    EXPECT_EQ(cell(2, 5)->object, FPH_Holiday_digits);
    EXPECT_EQ(cell(2, 1)->e, 0) << "the continuation's operator cell is not editable";
    EXPECT_EQ(cell(4, 3)->type, 7);
    EXPECT_EQ(cell(4, 3)->justification, 2);
    EXPECT_EQ(Db_getval(list_setpoint, 16 * 4 + 3), 50);
    EXPECT_EQ(text(5, 3).substr(7, 14), "Not configured") << "after the unit text and its colon";
    EXPECT_NE(cell(6, 1)->vif, shown) << "no line 6";
    for (int i = 0; i < screen_copy.field_count; ++i) {
        if (v_fld[i].object == FPH_First_true_line) {
            EXPECT_EQ(v_fld[i].row, 11) << "the caption row under the separator";
        }
    }
}

// The other operators of the grid, one line each, on an analog point in degrees F: a number, a
// minimum and a calculation referring to earlier lines by their labels, a dew point, the
// separator on line 5, then (one row down) a blank at column 25, the result of line 1 (a
// number, offered on an analog point) with the value "True" and no arguments, a refrigerant
// line naming the dew point, and a plain sensor input (no unit) without a point.
TEST_F(CalptScreens, EveryOperatorKindTakesItsCells)
{
    Db_putval(7, cal_formula_units, POINT);
    Db_putval(41, cal_formula_style, POINT);
    const uint8_t lines[][8] = {
        {101, 0, 250, 0, 0, 0, 0, 0},
        {124, 0, 181, 0, 201, 0, 0, 0},
        {131, 0, 181, 0, 245, 202, 0, 0},
        {122, 0, 183, 0, 0, 203, 0, 0},
        {140, 0, 0, 0, 0, 0, 0, 0},
        {63, 0, 0, 0, 0, 0, 0, 0},
        {151, 0, 195, 0, 0, 0, 0, 0},
        {121, 5, 0, 0, 0, 204, 0, 0},
        {74, 0, 0, 0, 0, 0, 0, 0},
    };
    Show_formula(lines, 9);
    const uint16_t shown = uint16_t(Name_to_moi("VIF_yes_func"));
    Expect_cells({
        {1, 1, 8, 0, 4, "Num1"},  {1, 3, 8, 5, 6, "-"},     {1, 4, 8, 11, 3, " "},
        {2, 1, 9, 0, 4, "Min2"},  {2, 3, 9, 5, 4, "Num1"},  {2, 4, 9, 10, 4, "Num1"}, {2, 5, 9, 15, 4, "    "},
        {2, 7, 9, 25, 4, "    "},
        {3, 1, 10, 0, 4, "Cal3"}, {3, 3, 10, 5, 4, "Num1"}, {3, 4, 10, 10, 3, "+"},   {3, 5, 10, 14, 4, "Min2"},
        {3, 6, 10, 19, 3, "   "}, {3, 7, 10, 23, 4, "    "},   // code 0: blank
        {4, 1, 11, 0, 4, "Dew4"}, {4, 2, 11, 5, 3, "-"},    {4, 3, 11, 8, 4, "Cal3"},
        {4, 4, 11, 15, 11, "% Humidity:"},                  {4, 5, 11, 26, 4, "Cal3"},
        {5, 1, 12, 0, 40, "____"},
        {6, 1, 14, 25, 4, "    "},
        {7, 1, 15, 25, 4, "Num1"}, {7, 3, 15, 1, 4, "True"},
        {8, 1, 16, 0, 4, "Ref8"}, {8, 2, 16, 5, 7, "Refrig:"}, {8, 3, 16, 13, 5, "-"},
        {9, 1, 17, 0, 4, "SI9"},  {9, 3, 17, 5, 24, "       Not configured"},
    });
    EXPECT_EQ(cell(1, 3)->type, 7);
    EXPECT_EQ(cell(1, 3)->justification, 2);
    EXPECT_EQ(Db_getval(list_setpoint, 16 * 1 + 3), 250);
    EXPECT_EQ(Db_getval(list_setpoint, 16 * 3 + 5), 202);
    EXPECT_NE(cell(2, 2)->vif, shown) << "a minimum has no caption";
    EXPECT_NE(cell(7, 4)->vif, shown) << "no arguments after True";
    EXPECT_NE(cell(8, 4)->vif, shown);
    const std::string refrig = text(8, 5);
    EXPECT_EQ(cell(8, 5)->column, 19);
    EXPECT_EQ(cell(8, 5)->width, 9);
    EXPECT_EQ(refrig.substr(3, 6), ": Dew4") << refrig;
    EXPECT_NE(cell(10, 1)->vif, shown) << "no line 10";
    int moved = 0;
    for (int i = 0; i < screen_copy.field_count; ++i) {
        const screen_field& f = v_fld[i];
        if (f.o != 0 || f.gef != Name_to_moi("GEF_Custom_vertical_line")) continue;
        moved += f.row == 13;
        if (f.row == 7) {
            EXPECT_EQ(f.b, 5) << "down to the separator on row 12";
        } else {
            EXPECT_EQ(f.row, 13) << "the caption row's line, under the separator";
            EXPECT_EQ(f.b, 22 - 13 + (9 - 13));
        }
    }
    EXPECT_EQ(moved, 2) << "the lines left of the result and of the value";
}

std::vector<gfx_line> drawn;

// The grid's vertical lines as drawn (desktop graphics): above the separator one left of the
// definition (column 4) and one left of the value (column 30) from the caption row 7 down to the
// last line before the separator; under it, from the moved caption row S + 1 down to the last
// line, one left of the result (the last pixel of column 23, beside the "Result" caption) and
// one left of the value. Without a separator the lower part has no lines and draws none.
TEST_F(CalptScreens, GridLinesFrameTheColumnsAboveAndBelowTheSeparator)
{
    Db_putval(7, cal_formula_units, POINT);
    Db_putval(41, cal_formula_style, POINT);
    struct vline {
        int x, y, dy;
        bool operator<(const vline& o) const { return std::tie(x, y, dy) < std::tie(o.x, o.y, o.dy); }
        bool operator==(const vline& o) const { return x == o.x && y == o.y && dy == o.dy; }
    };
    const uint8_t with_separator[][8] = {
        {101, 0, 250, 0, 0, 0, 0, 0},
        {124, 0, 181, 0, 201, 0, 0, 0},
        {140, 0, 0, 0, 0, 0, 0, 0},
        {151, 0, 195, 0, 0, 0, 0, 0},
    };
    const struct {
        const char* name;
        int lines;
        std::vector<vline> want;
    } cases[] = {
        // The separator on line 3 (row 10): rows 7 to 9 above; the caption row moves to 11 and
        // line 4 to row 12, so the lower lines are 2 rows high.
        {"separator on line 3", 4, {{32, 70, 30}, {191, 110, 20}, {240, 70, 30}, {240, 110, 20}}},
        // No separator: rows 7 to 16 above.
        {"no separator", 2, {{32, 70, 100}, {240, 70, 100}}},
    };
    // The desktop graphics hand every line to the shell, where the test collects them.
    struct desktop_lines {
        int saved_style = bAmxStyle;
        desktop_lines()
        {
            Shell_services services{};
            services.gdi_line = [](const gfx_line* l) { drawn.push_back(*l); };
            Install_shell_services(services);
            bAmxStyle = 0;
        }
        ~desktop_lines()
        {
            bAmxStyle = saved_style;
            Reset_shell_services();
        }
    } desktop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t none[8] = {};
        for (int l = 1; l <= 13; ++l) Db_puta(none, cal_formula_line, POINT, l);
        drawn.clear();
        Show_formula(with_separator, c.lines);
        std::vector<vline> seen;
        for (const gfx_line& l : drawn)
            if (l.count == 1 && l.dx == 0 && l.dy != 0) seen.push_back({l.x, l.y, l.dy});
        std::sort(seen.begin(), seen.end());
        std::string listed;
        for (const vline& v : seen)
            listed += " (" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.dy) + ")";
        EXPECT_TRUE(seen == c.want) << "drawn:" << listed;
    }
}

}  // namespace

}  // namespace entry_calpt_test_file
