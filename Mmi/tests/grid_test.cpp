// The grid widget and the page bar: refusals of the setters, moves and paging through the
// running user interface (keys in, selection and LCD cells out), the cell cursor's search for
// editable cells, and the page bar's keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Mmi/grid.h"
#include "Mmi/painter.h"
#include "Mmi/tests/golden.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/field_phrases.h"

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
        // The measurements view: a device screen left in the settings view (an earlier test's)
        // would draw the last column in the settings colour.
        view_qr7_rw = 0;
        callback_calls = 0;
        pages_picked = -1;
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

TEST_F(Grid, ViewOnlyUsersCannotOpenCells)
{
    Make(5, 5);
    Open({Grid_field(3)}, 7);
    Attach();
    EXPECT_EQ(Grid_key(-1), 0);
    EXPECT_EQ(g->key_moved, 0);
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
