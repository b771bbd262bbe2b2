// The grid widget and the page bar: refusals of the setters, moves and paging through the
// running user interface (keys in, selection and LCD cells out), the cell cursor's search for
// editable cells, and the page bar's keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Mmi/audit.h"
#include "Mmi/draw.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/grid.h"
#include "Mmi/painter.h"
#include "Mmi/tests/golden.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/shell.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace grid_test_file {

namespace {

constexpr uint16_t GEF_EVAP_LIST_GRID = 5014;
constexpr uint16_t GEF_PAGEBAR = 5021;
constexpr int SELECTED_ATTR = 4;

grid_rec* g = &grid_records[0];
int callback_calls = 0;
int pages_picked = -1;

// Fills the rows in view the way a device grid's get function does: "Row n" in column 0 and
// "v n" in column 1, editable in column 1 only on even rows.
void Fill_rows(int)
{
    ++callback_calls;
    for (int i = 0; i < GRID_MAX_ROWS; ++i) {
        const int n = g->top_row + i;
        char a[16], b[16];
        std::snprintf(a, sizeof a, "Row %d", n);
        std::snprintf(b, sizeof b, "v %d", n);
        Set_grid_row(g, i, 0, 0, uint16_t(n), 0, n >= g->total_rows);
        Set_grid_cell(g, a, i, 0, 0, GRID_EDIT_INT, 0, 0, 0);
        Set_grid_cell(g, b, i, 1, n % 2 == 0, GRID_EDIT_INT, 1000, 0, 0);
    }
}

screen_field Grid_field(uint8_t row)
{
    screen_field f = ui_test::Param_field(row, FT_ST, 0, 20);
    f.e = 0;
    f.gef = GEF_EVAP_LIST_GRID;
    return f;
}

class Grid : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        *g = grid_rec{};
        Request_grid_reset(g);  // as the start-up leaves it
        // The measurements view: a device screen left in the settings view (an earlier test's)
        // would draw the last column in the settings colour.
        view_qr7_rw = 0;
        callback_calls = 0;
        pages_picked = -1;
        // The grid fields below are drawn by the evaporator grid's get function, which reads the
        // evaporator table: empty on the fresh site, whatever an earlier test built.
        Build_evap_list(0);
    }
    void TearDown() override
    {
        grid_current = nullptr;
        Ui_task_fixture::TearDown();
    }
    // A grid of two columns (12 + 8 cells) with `visible` rows and no header.
    static void Make(int visible, int total, int wrap = 0, int header = 0)
    {
        Request_grid_reset(g);
        ASSERT_EQ(Init_grid(g, 20, visible, header, 2, total, 0, 0, SELECTED_ATTR, 9, 0, wrap, 0, Fill_rows),
                  GRID_OK);
        ASSERT_EQ(Set_grid_column(g, 0, 12, 0), GRID_OK);
        ASSERT_EQ(Set_grid_column(g, 1, 8, 0), GRID_OK);
        Fill_rows(0);
    }
    // The cursor field carries the grid (as after its get function attached it).
    static void Attach() { Attach_grid(g, &v_fld[current_location]); }
};

// ---- refusals ----

TEST_F(Grid, OutOfRangeSetupIsRefusedAndLeavesTheGrid)
{
    Make(10, 30);
    const grid_rec before = *g;
    EXPECT_EQ(Init_grid(g, 20, 23, 0, 2, 30, 0, 0, 0, 0, 0, 0, 0, nullptr), GRID_REFUSED);
    EXPECT_EQ(Init_grid(g, 20, 10, 0, 7, 30, 0, 0, 0, 0, 0, 0, 0, nullptr), GRID_REFUSED);
    EXPECT_EQ(Init_grid(nullptr, 20, 10, 0, 2, 30, 0, 0, 0, 0, 0, 0, 0, nullptr), GRID_REFUSED);
    EXPECT_EQ(std::memcmp(&before, g, sizeof before), 0);
}

TEST_F(Grid, SettersRefuseRowsColumnsAndTextsOutsideTheGrid)
{
    Make(10, 30);
    const std::string long_text(41, 'x');
    const std::string full_text(40, 'y');
    struct {
        const char* what;
        int result;
    } cases[] = {
        {"row 22", Set_grid_cell(g, "a", 22, 0, 0, 0, 0, 0, 0)},
        {"row -1", Set_grid_cell(g, "a", -1, 0, 0, 0, 0, 0, 0)},
        {"column 6", Set_grid_cell(g, "a", 0, 6, 0, 0, 0, 0, 0)},
        {"column beyond the count", Set_grid_cell(g, "a", 0, 2, 0, 0, 0, 0, 0)},
        {"41 characters", Set_grid_cell(g, long_text.c_str(), 0, 0, 0, 0, 0, 0, 0)},
        {"no text", Set_grid_cell(g, nullptr, 0, 0, 0, 0, 0, 0, 0)},
        {"column 6 width", Set_grid_column(g, 6, 4, 0)},
        {"columns past 40 cells", Set_grid_column(g, 1, 29, 0)},
        {"row flags 22", Set_grid_row(g, 22, 0, 0, 0, 0, 0)},
        {"group first 22", Set_grid_row_value(g, 22, 0)},
        {"group size -1", Set_grid_row_attr(g, -1, 3)},
        {"colours column 6", Set_grid_cell_colours(g, 0, 6, 1, 2, 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, GRID_REFUSED) << c.what;
    EXPECT_STREQ(g->rows[0].text[0], "Row 0");
    EXPECT_EQ(Set_grid_cell(g, full_text.c_str(), 21, 1, 0, 0, 0, 0, 0), GRID_OK);
    EXPECT_EQ(std::string(g->rows[21].text[1]), full_text);
}

TEST_F(Grid, InitResetsAnOutOfRangeSelectionAndComputesScrolling)
{
    Make(13, 40);
    EXPECT_EQ(g->needs_scrolling, 1);
    g->selected_row = 39;
    g->top_row = 27;
    ASSERT_EQ(Init_grid(g, 20, 13, 0, 2, 40, 0, 0, 0, 0, 0, 0, 0, nullptr), GRID_OK);
    EXPECT_EQ(g->selected_row, 39);   // in range: kept
    g->selected_row = 20;   // one past the last of 20 rows
    g->top_row = 8;
    ASSERT_EQ(Init_grid(g, 20, 13, 0, 2, 20, 0, 0, 0, 0, 0, 0, 0, nullptr), GRID_OK);
    EXPECT_EQ(g->selected_row, 0);
    EXPECT_EQ(g->top_row, 0);
    EXPECT_EQ(g->needs_scrolling, 1);   // 13 rows shown of 20
    ASSERT_EQ(Init_grid(g, 20, 13, 1, 2, 12, 0, 0, 0, 0, 0, 0, 0, nullptr), GRID_OK);
    EXPECT_EQ(g->needs_scrolling, 0);   // 12 data rows under the header
}

// ---- through the user-interface task ----

TEST_F(Grid, KeysMoveTheSelectionAndTheLcdFollows)
{
    Make(5, 12);
    Open({Grid_field(3)});
    EXPECT_EQ(Row(3).substr(10, 20), "Row 0       v 0     ");
    EXPECT_EQ(cur_lcd_frame->cells[3][10].attr, SELECTED_ATTR);
    struct {
        const char* keys;
        int selected, top;
        const char* first_row;
    } steps[] = {
        {"key Down\n", 1, 0, "Row 0"},
        {"key Down\nkey Down\nkey Down\nkey Down\n", 5, 1, "Row 1"},
        {"key Up\n", 4, 1, "Row 1"},
        {"key PgDn\n", 9, 5, "Row 5"},
        {"key PgDn\n", 11, 7, "Row 7"},
        {"key Down\n", 11, 7, "Row 7"},   // no wrap: the last row stays
        {"key PgUp\n", 6, 6, "Row 6"},
    };
    for (const auto& s : steps) {
        ASSERT_EQ(Run(std::string(s.keys) + "advance 1\n"), 0) << s.keys;
        EXPECT_EQ(g->selected_row, s.selected) << s.keys;
        EXPECT_EQ(g->top_row, s.top) << s.keys;
        EXPECT_EQ(Row(3).substr(10, 5), s.first_row) << s.keys;
        const int shown_row = 3 + g->selected_row - g->top_row;
        EXPECT_EQ(cur_lcd_frame->cells[shown_row][10].attr, SELECTED_ATTR) << s.keys;
    }
}

TEST_F(Grid, DownOnTheLastRowWithWrapShowsTheTop)
{
    Make(5, 8, 1);
    Open({Grid_field(3)});
    ASSERT_EQ(Run("key PgDn\nkey PgDn\nadvance 1\n"), 0);
    ASSERT_EQ(g->selected_row, 7);
    ASSERT_EQ(Run("key Down\nadvance 1\n"), 0);
    EXPECT_EQ(g->selected_row, 0);
    EXPECT_EQ(g->top_row, 0);
    ASSERT_EQ(Run("key Up\nadvance 1\n"), 0);
    EXPECT_EQ(g->selected_row, 7);
    EXPECT_EQ(g->top_row, 3);
    // A page up from row 0 wraps to the end and pages back from there: one page above the
    // end, the top row too.
    ASSERT_EQ(Run("key Down\nkey PgUp\nadvance 1\n"), 0);
    EXPECT_EQ(g->selected_row, 3);
    EXPECT_EQ(g->top_row, 3);
}

TEST_F(Grid, ScrollingGridGivesTheLastColumnToTheScrollColumn)
{
    Make(13, 40);
    Open({Grid_field(2)});
    // Column 1 is 8 cells wide, one of them is the scroll column.
    EXPECT_EQ(Row(2).substr(22, 8), "v 0     ");
    Set_grid_cell(g, "12345678", 0, 1, 0, 0, 0, 0, 0);
    Raise_refresh_mode(REFRESH_ALL);
    Refresh_screen();
    EXPECT_EQ(Row(2).substr(22, 8), "1234567 ");
}

TEST_F(Grid, UpOnAGroupMemberJumpsTheGroup)
{
    Make(10, 10);
    ASSERT_EQ(Init_grid(g, 20, 10, 0, 2, 10, 0, 0, SELECTED_ATTR, 9, 0, 0, 1, nullptr), GRID_OK);
    for (int i = 4; i <= 6; ++i) {
        Set_grid_row(g, i, 1, 0, 77, 0, 0);
        Set_grid_row_value(g, i, 4);
    }
    Set_grid_row_attr(g, 4, 3);
    Open({Grid_field(2)});
    g->selected_row = 6;
    Attach();
    EXPECT_EQ(Grid_key_move(1), 1);
    EXPECT_EQ(g->selected_row, 3);
    // Down from the group's first row jumps the group; from its last row it moves one row.
    for (const int from : {4, 6}) {
        g->selected_row = int16_t(from);
        g->top_row = 0;
        Attach();
        EXPECT_EQ(Grid_key_move(3), 1);
        EXPECT_EQ(g->selected_row, 7) << "from " << from;
    }
}

// ---- cell cursor ----

TEST_F(Grid, CellCursorSearchesEditableCells)
{
    Make(5, 12);
    Open({Grid_field(3)});
    Attach();
    // Enter: the first editable cell from column 0 of the selected row (row 0, column 1).
    Grid_key(-1);
    EXPECT_EQ(g->selected_row, 0);
    EXPECT_EQ(g->cell_cursor, 1);
    EXPECT_EQ(g->key_moved, 1);
    End_dialog();
    Attach();
    // Right: on to the next editable cell, two rows down (odd rows are read-only).
    Grid_key(2);
    EXPECT_EQ(g->selected_row, 2);
    EXPECT_EQ(g->cell_cursor, 1);
    End_dialog();
    Attach();
    // Down past the shown rows scrolls and asks the owner for the rows now in view.
    callback_calls = 0;
    g->selected_row = 4;
    Grid_key(3);
    EXPECT_EQ(g->selected_row, 6);
    EXPECT_EQ(g->top_row, 2);
    EXPECT_GT(callback_calls, 0);
}

TEST_F(Grid, NoEditableCellLeftKeepsTheCursorAndClosesTheDialog)
{
    Make(5, 5);
    Open({Grid_field(3)});
    Attach();
    g->selected_row = 4;
    g->cell_cursor = 1;
    Grid_key(2);   // row 4 is the last editable cell
    EXPECT_EQ(Grid_key(2), 0);
    EXPECT_EQ(g->selected_row, 4);
    EXPECT_EQ(g->cell_cursor, 1);
    EXPECT_EQ(dialog_screen, nullptr);
}

// Enter on a grid without an editable cell resets the position and opens nothing; a cell that
// opens names its node and its parameter for the audit (the node's name, else phrase 1099), and
// the page-bar keys only close its dialog.
TEST_F(Grid, CellDialogsCarryTheAuditContextAndPageBarKeysCloseThem)
{
    Make(5, 5);
    Open({Grid_field(3)});
    for (int i = 0; i < 5; ++i) g->rows[i].editable[1] = 0;
    g->selected_row = 3;
    g->cell_cursor = 1;
    Attach();
    EXPECT_EQ(Grid_key(-1), 0);
    EXPECT_EQ(g->selected_row, 0);
    EXPECT_EQ(g->cell_cursor, 0);
    EXPECT_EQ(g->key_moved, 0);
    EXPECT_EQ(dialog_screen, nullptr);

    const grid_device_services saved = grid_device;
    ASSERT_EQ(Db_puts("Case 5", octl_name, BPINDEX, 5), AOK);
    for (const int node : {5, 0}) {
        SCOPED_TRACE(node);
        grid_device = {};
        if (node) grid_device.node = [] { return 5; };
        Fill_rows(0);
        g->selected_row = 2;
        Attach();
        ASSERT_EQ(Grid_key(-1), 1);
        EXPECT_STREQ(audit_alt_name, node ? "Case 5" : Get_phrase(FPH_Error));
        EXPECT_EQ(audit_alt_pnum, 1001) << "the row's parameter 1000, counted from 1";
        ASSERT_NE(dialog_screen, nullptr);
        EXPECT_EQ(Grid_key_entry(150), 1);
        EXPECT_EQ(dialog_screen, nullptr);
        EXPECT_EQ(g->selected_row, 2) << "the page-bar key writes and moves nothing";
    }
    grid_device = saved;
}

TEST_F(Grid, ViewOnlyUsersCannotOpenCells)
{
    Make(5, 5);
    Open({Grid_field(3)}, 7);
    Attach();
    EXPECT_EQ(Grid_key(-1), 0);
    EXPECT_EQ(g->key_moved, 0);
}

// The rows' attributes on a grid at row 3 (odd 5, even 6, selected 4, grouping on): by bit 0 of
// the group word, 26 for an alert row, the last column's highlighted cell in 26 but not on the
// selected row, the group of the selected row selected with it, a marked cell with "*", and
// nothing from the row with the end flag on. In the settings view the last column of the rows
// not selected takes 15, highlighted or not.
TEST_F(Grid, RowsAreDrawnInTheAttributesOfTheirFlags)
{
    ASSERT_EQ(Init_grid(g, 20, 8, 0, 2, 8, 5, 6, SELECTED_ATTR, 9, 0, 0, 1, Fill_rows), GRID_OK);
    ASSERT_EQ(Set_grid_column(g, 0, 12, 0), GRID_OK);
    ASSERT_EQ(Set_grid_column(g, 1, 8, 0), GRID_OK);
    Fill_rows(0);  // row n: group word n
    Set_grid_row(g, 2, 0, 0, 2, 1, 0);                     // alert
    Set_grid_cell(g, "v 3", 3, 1, 0, GRID_EDIT_INT, 0, 0, 1);  // highlighted
    Set_grid_cell(g, "Row 4", 4, 0, 0, GRID_EDIT_INT, 0, 1, 0);  // marked
    Set_grid_row(g, 5, 1, 0, 77, 0, 0);                     // the selected group of two
    Set_grid_row(g, 6, 1, 0, 77, 0, 0);
    Set_grid_cell(g, "v 5", 5, 1, 0, GRID_EDIT_INT, 0, 0, 1);
    Set_grid_row(g, 7, 0, 0, 7, 0, 1);                      // end
    g->selected_row = 5;
    Open({Grid_field(3)});
    struct {
        int row;
        const char* text;
        int first, last;  // attributes of columns 0 and 1
        int settings_last;
    } rows[] = {
        {0, "Row 0       v 0     ", 6, 6, 15},  {1, "Row 1       v 1     ", 5, 5, 15},
        {2, "Row 2       v 2     ", 26, 26, 15}, {3, "Row 3       v 3     ", 5, 26, 15},
        {4, "*Row 4      v 4     ", 6, 6, 15},  {5, "Row 5       v 5     ", SELECTED_ATTR, SELECTED_ATTR, SELECTED_ATTR},
        {6, "Row 6       v 6     ", SELECTED_ATTR, SELECTED_ATTR, SELECTED_ATTR},
        {7, "                    ", 0, 0, 0},
    };
    for (const int view : {0, 1}) {
        view_qr7_rw = view;
        Raise_refresh_mode(REFRESH_ALL);
        Refresh_screen();
        for (const auto& r : rows) {
            SCOPED_TRACE("view " + std::to_string(view) + " row " + std::to_string(r.row));
            const int screen_row = 3 + r.row;
            EXPECT_EQ(Row(screen_row).substr(10, 20), r.text);
            if (r.row == 7) continue;
            EXPECT_EQ(cur_lcd_frame->cells[screen_row][10].attr, r.first);
            EXPECT_EQ(cur_lcd_frame->cells[screen_row][22].attr, view ? r.settings_last : r.last);
        }
    }
    view_qr7_rw = 0;

    // The pack and evaporator configuration grids show no marks.
    for (const uint16_t screen : {SCN_PACK_GRID_CONFIG, SCN_EVAP_CONFIG}) {
        const uint16_t shown = current_screen_id;
        current_screen_id = screen;
        Draw_grid();
        current_screen_id = shown;
        EXPECT_EQ(Row(7).substr(10, 12), "Row 4       ") << screen;
    }
    // Without grouping only the selected row itself is drawn selected.
    ASSERT_EQ(Init_grid(g, 20, 8, 0, 2, 8, 5, 6, SELECTED_ATTR, 9, 0, 0, 0, Fill_rows), GRID_OK);
    ASSERT_EQ(g->selected_row, 5);
    Raise_refresh_mode(REFRESH_ALL);
    Refresh_screen();
    EXPECT_EQ(cur_lcd_frame->cells[8][10].attr, SELECTED_ATTR);
    EXPECT_EQ(cur_lcd_frame->cells[9][10].attr, 5) << "row 6 by its group word 77";
    // The end flag on the first row: no row is drawn.
    Set_grid_row(g, 0, 0, 0, 0, 0, 1);
    Raise_refresh_mode(REFRESH_CLEAR);
    Refresh_screen();
    for (int row = 3; row < 11; ++row) EXPECT_EQ(Row(row).substr(10, 20), std::string(20, ' ')) << row;
}

// A grid whose end row stands at or above the selected row's place drops the selection to the
// top when it is attached.
TEST_F(Grid, AttachingAboveAnEndRowResetsTheSelection)
{
    Make(5, 12);
    Open({Grid_field(3)});
    for (const int end_row : {3, 4}) {
        SCOPED_TRACE(end_row);
        Fill_rows(0);
        Set_grid_row(g, end_row, 0, 0, 0, 0, 1);
        g->selected_row = 3;
        g->top_row = 0;
        Attach();
        EXPECT_EQ(g->selected_row, end_row <= 3 ? 0 : 3);
    }
}

// ---- clicks ----

// Clicks on a grid of 10 rows shown of 40 at row 3, column 10, 20 cells wide (so its scroll
// column is screen column 29): a click on a data row selects the row under it, wherever the
// grid stands; in the scroll column the first row steps up, the last shown row steps down, a
// click above the thumb pages up, below it pages down, and on it does nothing.
TEST_F(Grid, ClicksSelectTheRowUnderThemAndScrollInTheScrollColumn)
{
    Make(10, 40);
    Open({Grid_field(3)});
    struct {
        const char* what;
        int row, col;
        int selected_before, top_before;
        int selected, top;
    } cases[] = {
        {"a data row", 6, 12, 0, 0, 3, 0},
        {"a data row in the scrolled grid", 4, 12, 20, 15, 16, 15},
        {"column 20 is column 0's data, not the scroll column", 5, 20, 0, 0, 2, 0},
        {"the scroll column's first row", 3, 29, 20, 15, 19, 15},
        {"the scroll column's last shown row", 12, 29, 20, 15, 21, 15},
        // thumb: size 10/40, start 15/30 - 0.25 = 0.25; rows 4 to 11 stand for (row - 4) / 7
        {"above the thumb", 5, 29, 20, 15, 10, 10},
        {"on the thumb", 6, 29, 20, 15, 20, 15},
        {"on the thumb, lower", 7, 29, 20, 15, 20, 15},
        {"below the thumb", 8, 29, 20, 15, 30, 21},
        {"below the grid", 13, 12, 20, 15, 20, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g->selected_row = int16_t(c.selected_before);
        g->top_row = int16_t(c.top_before);
        Fill_rows(0);
        grid_loc = 0;  // as the grid's entry function sets it
        mmi_click_row = c.row;
        mmi_click_col = c.col;
        ASSERT_EQ(Run("key Click\nadvance 1\n"), 0);
        EXPECT_EQ(g->selected_row, c.selected);
        EXPECT_EQ(g->top_row, c.top);
        End_dialog();
    }
    // Enter is no click: the cell of the last click selects nothing.
    g->selected_row = 0;
    g->top_row = 0;
    Fill_rows(0);
    grid_loc = 0;
    mmi_click_row = 6;
    mmi_click_col = 12;
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(g->selected_row, 0);
}

// The thumb's ends in the scroll column of a grid of 11 rows shown of 22 at row 3: the thumb
// is s = 11/22 = 0.5 long and starts at t = 11/11 - 0.5 = 0.5 with the top row at 11; a click
// on row 3 + 1 + k stands for p = k / 8. Only 0 < p - t < s is on the thumb: at p = t (k 4)
// and at p = t + s (k 8) the grid pages down, below t (k 3) up.
TEST_F(Grid, ScrollColumnClicksOnTheThumbsEndsPage)
{
    Make(11, 22);
    Open({Grid_field(3)});
    struct {
        int row;
        int selected, top;
    } cases[] = {{8, 21, 11}, {9, 11, 11}, {11, 11, 11}, {12, 21, 11}, {7, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        g->selected_row = 11;
        g->top_row = 11;
        Fill_rows(0);
        grid_loc = 0;
        mmi_click_row = c.row;
        mmi_click_col = 29;
        ASSERT_EQ(Run("key Click\nadvance 1\n"), 0);
        EXPECT_EQ(g->selected_row, c.selected);
        EXPECT_EQ(g->top_row, c.top);
        End_dialog();
    }
}

// A click that selects another row is the grid's own; a click on the selected row is Enter on
// the line and follows its link.
TEST_F(Grid, ClickOnTheSelectedRowFollowsTheLinesLink)
{
    Make(5, 12);
    screen_field f = Grid_field(3);
    f.link = SCN_01_0157;
    Open({f});
    for (const bool second : {false, true}) {
        grid_loc = 0;
        mmi_click_row = 5;
        mmi_click_col = 12;
        ASSERT_EQ(Run("key Click\nadvance 1\n"), 0);
        EXPECT_EQ(current_screen_id, second ? SCN_01_0157 : TEST_SCREEN) << "click " << second + 1;
        if (!second) {
            EXPECT_EQ(g->selected_row, 2);
        }
    }
}

// Under a header a click selects the row under it; a click on the header row of a scrolled
// grid keeps the selection on a row in view: the first shown row, as the click at the top of an
// unscrolled grid gives row 0.
TEST_F(Grid, ClickOnTheHeaderSelectsTheFirstShownRow)
{
    Make(6, 14, 0, 1);
    Open({Grid_field(3)});
    g->selected_row = 4;
    g->top_row = 4;
    Fill_rows(0);
    grid_loc = 0;
    mmi_click_row = 5;  // the second data row
    mmi_click_col = 12;
    ASSERT_EQ(Run("key Click\nadvance 1\n"), 0);
    EXPECT_EQ(g->selected_row, 5);
    End_dialog();

    for (const int top : {0, 4}) {
        SCOPED_TRACE(top);
        g->selected_row = int16_t(top + 3);
        g->top_row = int16_t(top);
        Fill_rows(0);
        grid_loc = 0;
        mmi_click_row = 3;
        mmi_click_col = 12;
        ASSERT_EQ(Run("key Click\nadvance 1\n"), 0);
        EXPECT_EQ(g->selected_row, top);
        EXPECT_EQ(g->top_row, top);
        EXPECT_EQ(cur_lcd_frame->cells[4][10].attr, SELECTED_ATTR) << "the selection is drawn on the first data row";
        End_dialog();
    }
}

// The evaporator grid of a site of two case circuits, entered as a user does: its entry function
// makes its field the grid's field, so a click on the second evaporator's row (row 5, under
// the header on row 3 and the first row) selects that row and draws it selected.
TEST_F(Grid, ClickOnTheEvaporatorGridSelectsTheClickedRow)
{
    ASSERT_EQ(Run("command PUT 1012 1 = 1\ncommand PUT 1010 1 = 1\ncommand PUT 1301 1 = 2\n"
                  "command PUT 1302 1 1 = 0\ncommand PUT 1302 1 2 = 0\nadvance 1\nshow 01-0157\nadvance 1\n"),
              0);
    ASSERT_NE(Row(2).find("Evap Grid"), std::string::npos) << Row(2);
    ASSERT_NE(grid_current, nullptr);
    EXPECT_EQ(grid_loc, 0) << "the screen's one field carries the grid";
    ASSERT_GE(grid_current->total_rows, 2) << Row(3) << "\n" << Row(4) << "\n" << Row(5);
    EXPECT_EQ(grid_current->selected_row, 0);
    ASSERT_EQ(Run("click 5 5\nadvance 1\n"), 0);
    EXPECT_EQ(grid_current->selected_row, 1);
    EXPECT_EQ(cur_lcd_frame->cells[5][5].attr, grid_current->selected_attr);
    EXPECT_NE(cur_lcd_frame->cells[4][5].attr, grid_current->selected_attr);
}

// ---- page bar ----

TEST_F(Grid, PageBarKeysTurnPagesAndResetTheGrid)
{
    Make(5, 12);
    Init_pagebar(3, 0, 12, 10, 0, 4, 27, [](int page) { pages_picked = page; });
    screen_field bar = ui_test::Param_field(2, FT_ST, 0, 12);
    bar.e = 0;
    bar.gef = GEF_PAGEBAR;
    Open({bar});
    g->selected_row = 3;
    ASSERT_EQ(Run("key Shift+Left\nadvance 1\n"), 0);
    EXPECT_EQ(pagebar.current_page, 0);   // page 0 stays, but the callback still runs
    EXPECT_EQ(pages_picked, 0);
    EXPECT_EQ(g->selected_row, 0);
    ASSERT_EQ(Run("key Shift+Right\nkey Shift+Right\nkey Shift+Right\nadvance 1\n"), 0);
    EXPECT_EQ(pagebar.current_page, 2);
    EXPECT_EQ(pages_picked, 2);
    Init_pagebar(3, -1, 12, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(pagebar.current_page, 2);   // a negative page keeps a page below the count
    Init_pagebar(2, -1, 12, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(pagebar.current_page, 0);   // ... and starts on page 0 when the count is lower
}

std::vector<gfx_line> bar_lines;

// Where the bar stands; in the desktop graphics a page's mark is three vertical lines 6 pixels high from 2 pixels
// below the bar's top, the first at 12 pixels into the bar and every page 7 pixels further,
// in the current-page attribute for the current page (the device's 10 + 5 per page is its own).
TEST_F(Grid, PageBarPlacementAndItsMarksInTheDesktopGraphics)
{
    Shell_services services{};
    services.gdi_line = [](const gfx_line* l) { bar_lines.push_back(*l); };
    Install_shell_services(services);
    const int saved_style = bAmxStyle;
    bAmxStyle = 0;
    Init_pagebar(3, 1, 12, 10, 4, 6, 27, nullptr);
    // Attached to its field, the bar ends at the field's column, or starts there when left-aligned.
    for (const uint8_t left : {0, 1}) {
        screen_field f = screen_field_default;
        f.row = 5;
        f.column = 30;
        pagebar.left_aligned = left;
        Attach_pagebar(&f);
        EXPECT_EQ(pagebar.column, left ? 30 : 19);
        EXPECT_EQ(pagebar.row, 5);
        EXPECT_EQ(f.width, 12);
        EXPECT_TRUE(f.event_flags & FLD_EVENT_PAGEBAR);
    }
    pagebar.left_aligned = 0;
    pagebar.column = 2;
    bar_lines.clear();
    Draw_pagebar();
    std::vector<std::vector<int>> marks;  // x, y, dy, attribute of the vertical lines
    for (const gfx_line& l : bar_lines)
        if (l.dx == 0) marks.push_back({l.x, l.y, l.dy, l.attr});
    std::vector<std::vector<int>> want;
    for (int page = 0; page < 3; ++page)
        for (int k = 0; k < 3; ++k) want.push_back({16 + 12 + page * 7 + k, 52, 6, page == 1 ? 4 : 6});
    EXPECT_EQ(marks, want);
    // On the monochrome display the attributes are fixed (other pages 9) and the current page
    // shows its middle line only.
    const uint8_t saved_type = lcd_type;
    lcd_type = 1;
    Init_pagebar(3, 1, 12, 10, 4, 6, 27, nullptr);
    bar_lines.clear();
    Draw_pagebar();
    lcd_type = saved_type;
    marks.clear();
    for (const gfx_line& l : bar_lines)
        if (l.dx == 0) marks.push_back({l.x, l.y, l.dy, l.attr});
    want.clear();
    for (int page = 0; page < 3; ++page)
        for (int k = 0; k < 3; ++k)
            if (page != 1 || k == 1) want.push_back({16 + 12 + page * 7 + k, 52, 6, page == 1 ? 0 : 9});
    EXPECT_EQ(marks, want);
    bAmxStyle = saved_style;
    Reset_shell_services();
}

}  // namespace

// ---- the picture ----

// A scrolling grid with its column headers and the selection on its third row, as the device
// shows it.
TEST_F(Grid, PictureOfAScrollingGridWithHeaderAndSelection)
{
        Make(6, 14, 0, 1);
    ASSERT_EQ(Init_grid(g, 20, 6, 1, 2, 14, 0, 0, 1, 9, 0, 0, 0, Fill_rows), GRID_OK);
    ASSERT_EQ(Set_grid_column(g, 0, 12, FPH_Name), GRID_OK);
    ASSERT_EQ(Set_grid_column(g, 1, 8, FPH_Account), GRID_OK);
    Open({Grid_field(3)});
    ASSERT_EQ(Run("key Down\nkey Down\nadvance 1\n"), 0);
    golden::Expect_picture("grid_scrolling");
}

}  // namespace grid_test_file
