// The grid widget and the page bar.
//
// A grid is a table of up to 22 visible rows and 6 columns drawn in a screen field: a header
// row of phrases, rows in odd/even/alert/selected attributes with optional row lines, row
// groups that move and highlight together, a scroll column when the table has more rows than
// the window, and a cell cursor over editable cells that opens a small edit dialog per cell
// kind. Entry functions set a grid up (`Init_grid`, `Set_grid_column`), get functions fill the
// visible rows through the setters and attach it to their field (`Attach_grid`), and the
// painter draws it (`Draw_grid`). The setters check the row, column and text length against
// the record and refuse what does not fit. The page bar is a one-row widget with a mark per
// page and an arrow icon at each end, switched by Shift+Left and Shift+Right.
//
// The system keeps two grid records (`grid_records`), both marked for a position reset at
// start-up, and one page bar. All of it runs on the user-interface task.
#pragma once

#include <cstdint>

struct screen_field;

inline constexpr int GRID_MAX_ROWS = 22;
inline constexpr int GRID_MAX_COLS = 6;
inline constexpr int GRID_TEXT_MAX = 40;   // characters of a cell text
inline constexpr int GRID_RECORDS = 2;

// Cell edit kinds (which dialog a cell opens).
inline constexpr uint8_t GRID_EDIT_STRING = 0;
inline constexpr uint8_t GRID_EDIT_LIST = 4;
inline constexpr uint8_t GRID_EDIT_DYNLIST = 5;
inline constexpr uint8_t GRID_EDIT_INT = 6;
inline constexpr uint8_t GRID_EDIT_FLOAT = 7;
inline constexpr uint8_t GRID_EDIT_DYNLIST2 = 8;
inline constexpr uint8_t GRID_EDIT_TIME = 9;
inline constexpr uint8_t GRID_EDIT_DURATION = 10;
inline constexpr uint8_t GRID_EDIT_ONOFF = 11;

// How a cell's edited value is written to its device parameter: the write kind of
// Put_generic_device_value (0 on/off, 1 a whole number, taken through the parameter's value
// list when it has one, 2 a fraction), or -1 for a kind no dialog writes.
int Grid_put_kind(int edit_kind);

// Readies `line_value` for the write of a cell of edit kind `edit_kind` whose parameter is
// `param` (0-based) of the description in `slot`: the text typed in a text cell becomes the
// number it reads (a fraction for a parameter of type 'F', else a whole number). The result is
// the write kind (as Grid_put_kind), or -1 when the kind is not written or the text is no
// number; `line_value` then is left as it was.
int Grid_prepare_write(int edit_kind, int slot, int param);

// Setter results.
inline constexpr int GRID_OK = 0;
inline constexpr int GRID_REFUSED = -1;

using grid_row_callback = void (*)(int visible_row);
using pagebar_callback = void (*)(int page);

struct grid_row {
    uint16_t index;          // visible index (Set_grid_row)
    uint8_t group_member;    // shares the first column with the rows of its group
    uint8_t end;             // this row and those after it are not shown
    uint8_t group_entry;     // moving up does not jump over the group
    uint8_t alert;           // drawn in attribute 26
    uint16_t group_word;     // bit 0 odd/even attribute; equal words form a group
    uint16_t group_first;    // visible index of the group's first row
    uint8_t group_size;      // rows in the group (kept on its first row)
    uint8_t marked[GRID_MAX_COLS];      // text shown as "*%s"
    uint8_t highlight[GRID_MAX_COLS];   // last column drawn in attribute 26
    uint16_t value[GRID_MAX_COLS];      // column 1: the row's device parameter number
    uint8_t editable[GRID_MAX_COLS];
    uint8_t edit_kind[GRID_MAX_COLS];
    uint8_t cell_attr[3][GRID_MAX_COLS];
    char text[GRID_MAX_COLS][GRID_TEXT_MAX + 1];
};

struct grid_rec {
    uint8_t state;              // 1: reset requested, the next Init_grid resets the position
    int16_t selected_row;       // among all rows
    int16_t top_row;            // first row shown
    int32_t cell_cursor;        // column of the cell cursor
    uint8_t screen_row, screen_col;
    uint8_t width;              // cells
    uint8_t visible_rows;       // header row included, at most 22
    uint16_t total_rows;
    uint8_t column_count;       // at most 6
    uint8_t column_width[GRID_MAX_COLS];
    uint16_t column_header[GRID_MAX_COLS];  // phrase ids
    uint8_t wrap;
    uint8_t needs_scrolling;    // the last column gives a cell to the scroll column
    uint8_t header;             // 0 none, 1 header row, 2 header row without inner lines
    uint8_t header_attr;
    uint8_t odd_attr, even_attr;
    uint8_t selected_attr;
    uint8_t row_lines;
    uint8_t selected_screen_row;
    uint8_t show_selection;
    uint8_t grouping;
    uint8_t key_moved;
    grid_row_callback row_callback;
    // Non-zero while the cell edit dialog is one cell narrower than its column: the value
    // column of a scrolling grid gives its last cell to the scroll column. Kept equal to
    // needs_scrolling by Init_grid; the dialog placement reads it.
    uint8_t separator;
    grid_row rows[GRID_MAX_ROWS];
};

struct pagebar_rec {
    uint8_t row, column, width, height, current_page;
    uint16_t page_count;
    uint8_t left_aligned;
    uint8_t frame_attr, current_attr, other_attr, text_attr;
    pagebar_callback callback;
};

extern grid_rec grid_records[GRID_RECORDS];
extern grid_rec* grid_current;
extern uint8_t grid_process_keys;
extern int32_t grid_loc;    // field index of the grid field, -1 none
extern int32_t grid_top;    // screen row where the window scroll bar starts
extern pagebar_rec pagebar;
// 1 while the device grids show the settings view, 0 the measurements view.
extern int32_t view_qr7_rw;
// Asks the device grids for fresh data from their devices at their next fill.
extern uint8_t update_qr7_now;

// What the grid's cell edits need of the device grids above it, installed by them: the
// description slot and the node (point index) of the grid's device, 0 none, and the write of an
// edited value to that device (as Put_generic_device_value; 0 when nothing was written).
struct grid_device_services {
    int (*slot)();
    int (*node)();
    int (*put_value)(char* out, int size, int kind, int slot, int param);
};
extern grid_device_services grid_device;
extern uint8_t pbar_process_keys;

// ---- Set-up and setters ----

// Sets up a grid and makes it current. Refused (GRID_REFUSED, nothing changed) for a null
// grid, visible rows of 0 or above 22, or a column count above 6. Resets the position when a
// reset was requested or the selection is outside 0 .. total rows - 1.
int Init_grid(grid_rec* grid, int width, int visible_rows, int header, int column_count,
              int total_rows, int odd_attr, int even_attr, int selected_attr, int header_attr,
              int row_lines, int wrap, int grouping, grid_row_callback callback);
// Column width and header phrase; refused for a column outside 0 .. 5 or a width that would
// carry the columns past the grid's width.
int Set_grid_column(grid_rec* grid, int column, int width, uint16_t header_phrase);
// Copies a cell; refused for a row outside 0 .. 21, a column outside 0 .. 5, a null text or a
// text above 40 characters (the cell is left as it was).
int Set_grid_cell(grid_rec* grid, const char* text, int row, int column, int editable,
                  int edit_kind, uint16_t value, int marked, int highlight);
int Set_grid_cell_colours(grid_rec* grid, int row, int column, uint8_t a1, uint8_t a2, uint8_t a3);
// Row flags; also sets the row's visible index. Refused for a row outside 0 .. 21.
int Set_grid_row(grid_rec* grid, int row, int group_member, int group_entry, uint16_t group_word,
                 int alert, int end);
int Set_grid_row_value(grid_rec* grid, int row, uint16_t group_first);
int Set_grid_row_attr(grid_rec* grid, int row, uint8_t group_size);

// Binds the grid to a field of the current screen (artwork 7, keys to the grid).
void Attach_grid(grid_rec* grid, screen_field* field);
grid_rec* Get_current_grid();
void Set_current_grid(grid_rec* grid);
// Marks the grid for a position reset at its next Init_grid; nothing for null.
void Request_grid_reset(grid_rec* grid);
// The screen row of the current grid's selected row (0 without a grid).
int Grid_current_screen_row();

// ---- Drawing ----

// Draws the current grid (guarded against re-entry).
void Draw_grid();
// The painter's form for artwork 7: draws the current grid and lets it take the keys.
void Draw_grid(int col, int row, int width);
// True while row i of the shown rows is drawn as selected.
bool Grid_row_selected(int i);

// ---- Keys, mouse and scroll bar ----

// direction 1 up, 3 down by n rows; 1 when handled.
int Grid_move(int direction, int n);
int Grid_key_move(int direction);
int Grid_page(int direction);
// From the LCD window's scroll bar.
int Grid_scroll(int direction, int n);
void Grid_reset_position(grid_rec* grid);
// Enter on a field entered by a click; 1 when the grid used the click.
int Grid_click();
// Cell cursor: 0 left, 1 up, 2 right, 3 down, anything else Enter. 1 when an edit dialog opened.
int Grid_key(int key);
// Keys 0-3 commit the open grid edit dialog and move; 150 and 152 close it. 1 when used.
int Grid_key_entry(int key);

// What the screen history asks of the widgets before a navigation key moves the cursor:
// true when the grid or the page bar used it.
bool Widgets_take_move(int32_t direction);
bool Widgets_take_enter();
bool Widgets_take_page(int32_t direction);

// ---- Page bar ----

// current_page < 0 keeps the current page when it is below page_count, else 0.
void Init_pagebar(int page_count, int current_page, int width, int frame_attr, int current_attr,
                  int other_attr, int text_attr, pagebar_callback callback);
void Attach_pagebar(screen_field* field);
void Draw_pagebar();
// The painter's form for artwork 8.
void Draw_page_bar(int col, int row, int width);
// 150 previous page, 152 next page; 1 (and refresh level 3) when used.
int Pagebar_key(int key);
void Pagebar_prev();
void Pagebar_next();
