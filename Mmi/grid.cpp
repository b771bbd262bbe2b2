// The grid widget and the page bar (see the header).
//
// Row records hold only the rows in view: row record i is the table row top_row + i, so every
// move that changes the top row asks the owner to fill the rows again (the row callback, or
// `update_qr7_now` for the device grids). Positions are kept as table rows (selected_row,
// top_row) and converted to record indexes only where a record is read, and always checked
// against the 22 records first. Drawing writes text cells first and lines over them, so the
// device-styled display and the desktop graphics show the same table.
#include "Mmi/grid.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/draw.h"
#include "Mmi/editor.h"
#include "ids/screens.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "network/network.h"
#include "Mmi/audit.h"
#include "Mmi/mmi_task.h"
#include "kernel/shell.h"
#include "ids/field_phrases.h"

// Runs scrolling tables and a page indicator on the LCD. An owner calls Init_grid, fills columns,
// cells and rows through the setters, then ties the grid to a screen field with Attach_grid;
// drawing and input then work on grid_current. Arrow keys either move the selected row or, through
// Grid_key, find the next editable cell and open its edit dialog. Inside that dialog an arrow key
// writes the value and goes on to the next cell. The page bar is one shared record, and turning a
// page also sends the current grid back to its first row.
grid_rec grid_records[GRID_RECORDS] = {};
// Null until a grid is initialised or attached, so the input and drawing functions test it before
// use.
grid_rec* grid_current = nullptr;
uint8_t grid_process_keys = 0;
// Index of the field that Grid_scroll moves the cursor to; a negative value leaves the cursor
// where it is.
int32_t grid_loc = -1;
int32_t grid_top = 0;
pagebar_rec pagebar = {};
int32_t view_qr7_rw = 0;
// Raised when the top row changes, because the records then still hold the rows of the old view.
// Nothing here lowers it again.
uint8_t update_qr7_now = 0;
// The services are function pointers that may be unset. Without a slot or node service the number
// used is 0, and without put_value no edited cell is written.
grid_device_services grid_device = {};
uint8_t pbar_process_keys = 0;

namespace {

int Device_slot_of_grid() { return grid_device.slot ? grid_device.slot() : 0; }
int Device_node_of_grid() { return grid_device.node ? grid_device.node() : 0; }

constexpr int CW = LCD_CELL_WIDTH;
constexpr int CH = LCD_CELL_HEIGHT;
constexpr int ATTR_ALERT = 26;
constexpr int ATTR_SETTINGS_VIEW = 15;
constexpr uint8_t AUTH_LEVEL_VIEW_ONLY = 7;
// Grid_key_entry tests for an arrow key with a range check, so these four must stay consecutive,
// with left lowest and down highest.
constexpr int DIR_LEFT = 0, DIR_UP = 1, DIR_RIGHT = 2, DIR_DOWN = 3;

// The edit dialog of each cell edit kind; 0 none.
constexpr uint16_t edit_dialog[12] = {SCN_GRID_EDIT_STRING, 0, 0, 0, SCN_GRID_EDIT_LIST, SCN_GRID_EDIT_DYNLIST,
                                      SCN_GRID_EDIT_INT, SCN_GRID_EDIT_FLOAT, SCN_GRID_EDIT_DYNLIST_2,
                                      SCN_GRID_EDIT_TIME, SCN_GRID_EDIT_DURATION, SCN_GRID_EDIT_ONOFF};

// Set while Draw_grid runs, so a nested call returns at once.
bool drawing_grid = false;

// Each grid starts with a position reset pending.
struct Reset_at_start {
    // Runs during static initialisation. The pending reset makes the first Init_grid of each
    // record select row 0 and turn on the selection highlight.
    Reset_at_start()
    {
        for (grid_rec& g : grid_records) g.state = 1;
    }
} reset_at_start;

int Header_rows(const grid_rec& g) { return g.header ? 1 : 0; }
// Data rows in view.
int Shown_rows(const grid_rec& g) { return std::max(0, g.visible_rows - Header_rows(g)); }

// Takes a record index, not a table row; it is the bounds check for the rows array.
bool Valid_row(int row) { return row >= 0 && row < GRID_MAX_ROWS; }

// The record of table row r, or null when it is not in view.
grid_row* Record_of(grid_rec& g, int r)
{
    // With top_row 30, table row 33 is record 3. A row above the view gives a negative index and
    // is rejected below.
    const int i = r - g.top_row;
    return Valid_row(i) && i < std::max(1, Shown_rows(g)) ? &g.rows[i] : nullptr;
}


screen_field* Cursor_field() { return current_location < SCREEN_FIELD_MAX ? &v_fld[current_location] : nullptr; }

bool Cursor_has_grid()
{
    // All three must hold: a current grid, a cursor on an existing field, and that field marked as
    // a grid by Attach_grid.
    const screen_field* f = Cursor_field();
    return grid_current && f && (f->event_flags & FLD_EVENT_GRID);
}

void Line(int x, int y, int dx, int dy, int attr)
{
    gfx_line l{};
    l.x = x;
    l.y = y;
    l.dx = dx;
    l.dy = dy;
    l.attr = attr;
    l.count = 1;
    Draw_line(&l);
}

// Writes text into exactly width cells (blank padded) at (col, row).
void Cell_text(int col, int row, int width, const char* text, int attr)
{
    if (width <= 0) return;
    char cells[LCD_COLS + 1];
    // The width is capped before the buffer is filled, which keeps both copies inside it. Text
    // longer than the cell is cut, and no terminator is needed because the width is passed along.
    width = std::min(width, LCD_COLS);
    std::memset(cells, ' ', size_t(width));
    const size_t n = std::min(std::strlen(text), size_t(width));
    std::memcpy(cells, text, n);
    Write_cells(col, row, cells, width, attr);
}

// In cells, not pixels. Passing the column count gives the full width of the grid.
int Column_left(const grid_rec& g, int c)
{
    int x = 0;
    for (int k = 0; k < c && k < GRID_MAX_COLS; ++k) x += g.column_width[k];
    return x;
}

int Row_attr(const grid_rec& g, int i)
{
    const grid_row& r = g.rows[i];
    // Stripes follow the parity of the group word, so rows with the same word share a colour.
    // Later tests win: an alert replaces the stripe, and the selection replaces the alert unless a
    // dialog is open.
    int attr = (r.group_word & 1) ? g.odd_attr : g.even_attr;
    if (r.alert) attr = ATTR_ALERT;
    if (!dialog_screen && g.show_selection && Grid_row_selected(i)) attr = g.selected_attr;
    return attr;
}

// The text cells of row i, or of the header row for -1.
void Draw_row_text(const grid_rec& g, int i, int attr)
{
    // Record 0 sits one row lower when there is a header: with screen_row 4 it is drawn on row 5,
    // and the header itself on row 4.
    const int row = g.screen_row + (i < 0 ? 0 : i + Header_rows(g));
    const bool no_marks = current_screen_id == SCN_PACK_GRID_CONFIG || current_screen_id == SCN_EVAP_CONFIG;
    for (int c = 0; c < g.column_count && c < GRID_MAX_COLS; ++c) {
        int width = g.column_width[c];
        const bool last = c == g.column_count - 1;
        // The last column gives up its final cell to the scroll bar.
        if (last && g.needs_scrolling) --width;
        const int col = g.screen_col + Column_left(g, c);
        if (i < 0) {
            Cell_text(col, row, width, g.column_header[c] ? Get_phrase(g.column_header[c]) : "", g.header_attr);
            continue;
        }
        const grid_row& r = g.rows[i];
        // Two bytes more than the longest cell text, for the leading asterisk and the terminator.
        char text[GRID_TEXT_MAX + 2];
        if (r.marked[c] && !no_marks) std::snprintf(text, sizeof text, "*%s", r.text[c]);
        else std::snprintf(text, sizeof text, "%s", r.text[c]);
        int cell_attr = attr;
        // Special colours go to the last column alone and not to a selected row, where they would
        // break up the highlight.
        if (last && attr != g.selected_attr) {
            if (view_qr7_rw == 1) cell_attr = ATTR_SETTINGS_VIEW;
            else if (r.highlight[c]) cell_attr = ATTR_ALERT;
        }
        Cell_text(col, row, width, text, cell_attr);
    }
}

void Draw_row_lines(const grid_rec& g, int i, int attr)
{
    const int row = g.screen_row + (i < 0 ? 0 : i + Header_rows(g));
    const int x0 = g.screen_col * CW;
    const int y_top = row * CH;
    const int y_bottom = y_top + CH - 1;
    const int full = Column_left(g, g.column_count);
    const int scroll_cut = g.needs_scrolling ? CW : 0;
    if (i < 0) {
        Line(x0, y_top, full * CW - scroll_cut, 0, attr);
    } else {
        const grid_row& r = g.rows[i];
        // The bottom row of the view or of the table gets a closing line even when row lines are
        // turned off.
        const int last_visible = g.top_row + i == g.total_rows - 1 || i == Shown_rows(g) - 1;
        const bool continuing = r.group_member && i != Shown_rows(g) - 2 && !last_visible &&
                                Valid_row(i + 1) && g.rows[i + 1].group_entry == 0;
        if (g.row_lines || last_visible) {
            // Between two rows of one group the line starts after the first column, so that column
            // looks like one tall cell.
            const int first = continuing ? g.column_width[0] * CW : 0;
            Line(x0 + first, y_bottom, full * CW - first - scroll_cut, 0, attr);
        }
    }
    for (int c = 0; c <= g.column_count && c <= GRID_MAX_COLS; ++c) {
        const bool outer = c == 0 || c == g.column_count;
        // Header style 2 leaves out the lines between columns and keeps the two outer edges.
        if (i < 0 && g.header == 2 && !outer) continue;
        int x = x0 + Column_left(g, c) * CW;
        // The right edge moves one pixel left so that it stays inside the last cell.
        if (c == g.column_count) --x;
        Line(x, y_top, 0, CH, attr);
    }
    // Divides the scroll column from the data.
    if (g.needs_scrolling) Line(x0 + (full - 1) * CW, y_top, 0, CH, attr);
}

void Close_grid_dialog()
{
    // The field edit is ended before its dialog is closed.
    End_edit_field();
    if (dialog_screen) End_dialog();
}

void Reset_position(grid_rec& g)
{
    g.selected_row = 0;
    g.top_row = 0;
    g.cell_cursor = 0;
    g.key_moved = 0;
}

// Brings table row r into view, calling the owner when the top row changes.
void Scroll_to(grid_rec& g, int r)
{
    const int shown = std::max(1, Shown_rows(g));
    int top = g.top_row;
    // Scrolls no further than needed: with 9 rows shown from row 0, asking for row 9 makes row 1
    // the top.
    if (r < top) top = r;
    else if (r >= top + shown) top = r - shown + 1;
    if (top == g.top_row) return;
    g.top_row = int16_t(top);
    update_qr7_now = 1;
    // The callback receives the record index that the wanted row now has. Search reads that record
    // straight afterwards, so the callback has to fill the rows before it returns.
    if (g.row_callback) g.row_callback(r - top);
}

bool Cell_editable(grid_rec& g, int r, int c)
{
    // A row outside the view has no record and counts as not editable, so callers scroll first.
    const grid_row* row = Record_of(g, r);
    return row && c >= 0 && c < g.column_count && row->editable[c];
}

// Searches from (r, c) towards the left/up (step -1) or right/down (+1) for an editable cell,
// crossing rows; true with the position in (r, c).
bool Search(grid_rec& g, int& r, int& c, int step)
{
    const int cols = std::max<int>(1, g.column_count);
    while (r >= 0 && r < g.total_rows) {
        // Must come before the cells are tested, since a row has a record only while it is in
        // view.
        Scroll_to(g, r);
        for (; c >= 0 && c < cols; c += step)
            if (Cell_editable(g, r, c)) return true;
        r += step;
        // The next row is entered from the side the search comes from: its last column going left,
        // its first going right.
        c = step < 0 ? cols - 1 : 0;
    }
    // By now r lies outside the table and the view may have scrolled. Callers must restore or
    // reset the position.
    return false;
}

void Grid_audit(grid_rec& g)
{
    const grid_row* row = Record_of(g, g.selected_row);
    // Column 1 holds the value being edited: its edit kind decides how it is written, and its
    // value word is the parameter index.
    const int kind = row ? row->edit_kind[1] : -1;
    if (Grid_put_kind(kind) < 0) {
        Show_phrase_centered(FPH_Error);
        return;
    }
    const uint16_t param = row->value[1];
    // For typed text this also parses line_value, so it has to run before the value is handed to
    // the device.
    const int put_kind = Grid_prepare_write(kind, Device_slot_of_grid(), param);
    if (put_kind < 0) {
        Show_phrase_centered(FPH_Error);
        return;
    }
    char value[LINE_VALUE_TEXT_SIZE];
    // A failed write leaves here, so the audit entry is built just for values that the device
    // service accepted.
    if (!grid_device.put_value || !grid_device.put_value(value, sizeof value, put_kind, Device_slot_of_grid(), param)) return;
    const int node = Device_node_of_grid();
    char name[AUDIT_LINE_SIZE] = "";
    if (node > 0) Db_gets(name, octl_name, BPINDEX, node);
    char param_name[AUDIT_LINE_SIZE];
    Device_param_name(Device_slot_of_grid(), param + 1, param_name, sizeof param_name);
    char text[AUDIT_LINE_SIZE + LINE_VALUE_TEXT_SIZE + 4];
    std::snprintf(text, sizeof text, "%s   %s", param_name, value);
    // Texts left from an earlier entry are cleared for all languages; language 0 is then filled
    // with the node name and the parameter with its new value.
    for (int l = 0; l < AUDIT_LANGS; ++l) {
        for (int k = 0; k < AUDIT_LINES; ++k) audit_pending_text[l][k][0] = 0;
    }
    std::snprintf(audit_pending_text[0][0], AUDIT_LINE_SIZE, "%s", name);
    std::snprintf(audit_pending_text[0][1], AUDIT_LINE_SIZE, "%.40s", text);
    audit_mode = 3;
    Audit_commit();
}

}  // namespace

// ---- Writes of edited cells ----

int Grid_put_kind(int edit_kind)
{
    // The result tells the device write what line_value holds: 0 a list choice, 1 a whole number,
    // 2 a float. A negative result means that the cell cannot be written.
    switch (edit_kind) {
    case GRID_EDIT_LIST:
        return 0;
    case GRID_EDIT_FLOAT:
        return 2;
    // A choice from the description's value list is written as its place in the list, which
    // the write takes through the list; times (hhmm), durations and bit words are whole numbers.
    case GRID_EDIT_STRING:
    case GRID_EDIT_DYNLIST:
    case GRID_EDIT_INT:
    case GRID_EDIT_DYNLIST2:
    case GRID_EDIT_TIME:
    case GRID_EDIT_DURATION:
    case GRID_EDIT_ONOFF:
        return 1;
    default:
        return -1;
    }
}

int Grid_prepare_write(int edit_kind, int slot, int param)
{
    const int put_kind = Grid_put_kind(edit_kind);
    // Kinds other than typed text pass straight through with line_value untouched; the rest of the
    // function turns typed text into a number.
    if (put_kind < 0 || edit_kind != GRID_EDIT_STRING) return put_kind;
    const device_slot* d = Device_slot(slot);
    if (!d || param < 0 || param >= DEV_MAX_PARAMS) return -1;
    const char* p = line_value.text;
    while (*p == ' ') ++p;
    if (*p == 0) return -1;
    char* end = nullptr;
    // The conversions set errno on overflow but do not clear it on success, so an old error would
    // otherwise refuse good input.
    errno = 0;
    const bool fraction = d->par_type[param] == 'F';
    const double f = fraction ? std::strtod(p, &end) : 0;
    const long n = fraction ? 0 : std::strtol(p, &end, 10);
    if (end == p || errno != 0) return -1;
    while (*end == ' ') ++end;
    // The whole text must be a number: 12 with blanks around it is accepted, while 12a is refused.
    if (*end != 0) return -1;
    if (fraction) {
        // strtod also accepts words such as inf and nan, which are no use as a setting.
        if (!std::isfinite(f)) return -1;
        Set_line_value_float(float(f));
        line_value.kind = LINE_KIND_FLOAT;
        return 2;
    }
    // A long can be wider than 32 bits, so the range is checked before the cast below.
    if (n < INT32_MIN || n > INT32_MAX) return -1;
    line_value.kind = LINE_KIND_INT;
    line_value.value = int32_t(n);
    return 1;
}

// ---- Set-up and setters ----

int Init_grid(grid_rec* grid, int width, int visible_rows, int header, int column_count,
              int total_rows, int odd_attr, int even_attr, int selected_attr, int header_attr,
              int row_lines, int wrap, int grouping, grid_row_callback callback)
{
    // All sizes are checked before anything is stored, so a refused call changes neither the grid
    // nor grid_current.
    if (!grid || visible_rows < 1 || visible_rows > GRID_MAX_ROWS || column_count < 0 ||
        column_count > GRID_MAX_COLS || width < 0 || width > LCD_COLS || total_rows < 0 ||
        total_rows > 0xFFFF || header < 0 || header > 2)
        return GRID_REFUSED;
    grid_rec& g = *grid;
    grid_current = grid;
    g.width = uint8_t(width);
    g.visible_rows = uint8_t(visible_rows);
    g.header = uint8_t(header);
    g.column_count = uint8_t(column_count);
    g.total_rows = uint16_t(total_rows);
    // This display type replaces the four colours passed by the caller.
    if (lcd_type == 1) {
        header_attr = 9;
        odd_attr = 0;
        even_attr = 0;
        selected_attr = 9;
    }
    g.odd_attr = uint8_t(odd_attr);
    g.even_attr = uint8_t(even_attr);
    g.selected_attr = uint8_t(selected_attr);
    g.header_attr = uint8_t(header_attr);
    g.row_lines = uint8_t(row_lines);
    g.wrap = uint8_t(wrap);
    g.grouping = uint8_t(grouping);
    g.row_callback = callback;
    // The position survives a repeated set-up, so a screen that is rebuilt keeps its selection. It
    // is reset when a reset was requested or the selected row no longer exists in the table.
    if (g.state == 1 || g.selected_row < 0 || g.selected_row >= total_rows) {
        g.state = 0;
        g.show_selection = 1;
        g.selected_row = 0;
        g.top_row = 0;
        g.cell_cursor = 0;
    }
    g.key_moved = 0;
    // Compares data rows without the header: 10 visible rows with a header hold 9, so a table of
    // 10 already scrolls.
    g.needs_scrolling = Shown_rows(g) < g.total_rows ? 1 : 0;
    g.separator = g.needs_scrolling;
    return GRID_OK;
}

int Set_grid_column(grid_rec* grid, int column, int width, uint16_t header_phrase)
{
    // The widths of the columns to the left are included in the check, so columns are best set
    // from left to right. A sum beyond the screen width is refused.
    if (!grid || column < 0 || column >= GRID_MAX_COLS || width < 0 ||
        Column_left(*grid, column) + width > LCD_COLS)
        return GRID_REFUSED;
    grid->column_width[column] = uint8_t(width);
    grid->column_header[column] = header_phrase;
    return GRID_OK;
}

int Set_grid_cell(grid_rec* grid, const char* text, int row, int column, int editable,
                  int edit_kind, uint16_t value, int marked, int highlight)
{
    // The row is a record index within the view. Text that is too long is refused rather than cut,
    // and the column must lie within the count given to Init_grid.
    if (!grid || !text || !Valid_row(row) || column < 0 || column >= GRID_MAX_COLS ||
        column >= grid->column_count || strnlen(text, GRID_TEXT_MAX + 1) > size_t(GRID_TEXT_MAX))
        return GRID_REFUSED;
    grid_row& r = grid->rows[row];
    std::snprintf(r.text[column], sizeof r.text[column], "%s", text);
    r.editable[column] = uint8_t(editable);
    r.edit_kind[column] = uint8_t(edit_kind);
    r.value[column] = value;
    r.marked[column] = uint8_t(marked);
    r.highlight[column] = uint8_t(highlight);
    return GRID_OK;
}

int Set_grid_cell_colours(grid_rec* grid, int row, int column, uint8_t a1, uint8_t a2, uint8_t a3)
{
    if (!grid || !Valid_row(row) || column < 0 || column >= GRID_MAX_COLS) return GRID_REFUSED;
    grid->rows[row].cell_attr[0][column] = a1;
    grid->rows[row].cell_attr[1][column] = a2;
    grid->rows[row].cell_attr[2][column] = a3;
    return GRID_OK;
}

int Set_grid_row(grid_rec* grid, int row, int group_member, int group_entry, uint16_t group_word,
                 int alert, int end)
{
    if (!grid || !Valid_row(row)) return GRID_REFUSED;
    grid_row& r = grid->rows[row];
    r.index = uint16_t(row);
    r.group_member = uint8_t(group_member);
    r.group_entry = uint8_t(group_entry);
    r.group_word = group_word;
    r.alert = uint8_t(alert);
    r.end = uint8_t(end);
    return GRID_OK;
}

int Set_grid_row_value(grid_rec* grid, int row, uint16_t group_first)
{
    if (!grid || !Valid_row(row)) return GRID_REFUSED;
    grid->rows[row].group_first = group_first;
    return GRID_OK;
}

int Set_grid_row_attr(grid_rec* grid, int row, uint8_t group_size)
{
    if (!grid || !Valid_row(row)) return GRID_REFUSED;
    grid->rows[row].group_size = group_size;
    return GRID_OK;
}

void Attach_grid(grid_rec* grid, screen_field* field)
{
    if (!grid || !field) return;
    grid_current = grid;
    text_artwork = ARTWORK_GRID;
    grid_process_keys = 1;
    field->event_flags |= FLD_EVENT_GRID;
    field->width = grid->width;
    grid->screen_row = field->row;
    grid->screen_col = field->column;
    const int sel = grid->selected_row - grid->top_row;
    // Looks for an end mark at or above the selection. If one is found, the table has become
    // shorter than the old position, so the view returns to the first row. The rows must therefore
    // be filled before this call.
    for (int i = 0; i < GRID_MAX_ROWS && i <= sel; ++i) {
        if (grid->rows[i].end) {
            grid->selected_row = 0;
            grid->top_row = 0;
            break;
        }
    }
}

grid_rec* Get_current_grid() { return grid_current; }
void Set_current_grid(grid_rec* grid) { grid_current = grid; }

void Request_grid_reset(grid_rec* grid)
{
    // Takes effect at the next Init_grid; until then the position stays as it is.
    if (grid) grid->state = 1;
}

int Grid_current_screen_row()
{
    if (!grid_current) return 0;
    const grid_rec& g = *grid_current;
    return g.screen_row + Header_rows(g) + (g.selected_row - g.top_row);
}

// ---- Drawing ----

bool Grid_row_selected(int i)
{
    // Rows count as selected just while the field being handled is the one under the cursor.
    if (!grid_current || !Valid_row(i) || global_v_fld != Cursor_field()) return false;
    const grid_rec& g = *grid_current;
    if (g.top_row + i == g.selected_row) return true;
    const int sel = g.selected_row - g.top_row;
    // With grouping on, every record that shares the group word of the selected row is highlighted
    // along with it.
    return g.grouping && g.rows[i].group_member && Valid_row(sel) &&
           g.rows[i].group_word == g.rows[sel].group_word;
}

void Draw_grid()
{
    if (drawing_grid || !grid_current) return;
    drawing_grid = true;
    const grid_rec& g = *grid_current;
    int count = std::min<int>(g.total_rows, g.visible_rows);
    if (g.header) {
        Draw_row_text(g, -1, g.header_attr);
        Draw_row_lines(g, -1, g.header_attr);
        // The header costs a data row only when the table fills the view. With 10 visible rows, a
        // table of 20 shows 9, while a table of 5 still shows 5.
        if (count == g.visible_rows) --count;
    }
    count = std::min(count, GRID_MAX_ROWS);
    for (int i = 0; i < count; ++i) {
        // An end mark stops the drawing even if total_rows promises more.
        if (g.rows[i].end) break;
        const int attr = Row_attr(g, i);
        Draw_row_text(g, i, attr);
        Draw_row_lines(g, i, attr);
    }
    // Without a header nothing has drawn the top edge yet, as the row lines lie at the bottom of
    // their rows.
    if (!g.header && g.row_lines) {
        const int full = Column_left(g, g.column_count);
        Line(g.screen_col * CW, g.screen_row * CH, full * CW - (g.needs_scrolling ? CW : 0), 0,
             g.even_attr);
    }
    drawing_grid = false;
}

void Draw_grid(int, int, int)
{
    grid_process_keys = 1;
    Draw_grid();
}

// ---- Keys, mouse and scroll bar ----

int Grid_move(int direction, int n)
{
    // Left and right are not row moves. Returning 0 lets the caller offer the key to another
    // handler.
    if (!Cursor_has_grid() || (direction != DIR_UP && direction != DIR_DOWN)) return 0;
    grid_rec& g = *grid_current;
    if (g.total_rows == 0) return 0;
    const int old_top = g.top_row;
    const int header = Header_rows(g);
    const int shown = std::max(1, Shown_rows(g));
    int sel = g.selected_row;
    int top = g.top_row;
    if (direction == DIR_UP) {
        if (sel == 0) {
            if (!g.wrap) return 0;
            // One past the end, so that the step back of one below lands on the last row.
            sel = g.total_rows;
            if (g.needs_scrolling) top = std::max(0, g.total_rows - g.visible_rows);
        }
        int step = n;
        const int vis = sel - top;
        // Group steps apply to single moves; a page move counts plain rows. The step is the group
        // size stored in the record that group_first names.
        if (g.grouping && n == 1 && Valid_row(vis) && g.rows[vis].group_member && !g.rows[vis].group_entry) {
            const int first = g.rows[vis].group_first;
            if (Valid_row(first) && g.rows[first].group_size > 0) step = g.rows[first].group_size;
        }
        sel = std::max(0, sel - step);
        if (sel < top) top = sel;
    } else {
        if (sel >= g.total_rows - 1) {
            if (!g.wrap) return 0;
            // With -1 the record test below fails and the plain branch adds n, so a single step
            // lands on row 0.
            sel = -1;
            top = 0;
        }
        const int vis = sel - top;
        if (g.grouping && n == 1 && Valid_row(vis) && g.rows[vis].group_member) {
            const int first = g.rows[vis].group_first;
            const int size = Valid_row(first) ? g.rows[first].group_size : 1;
            // From the last row of a group, one step already leaves it.
            if (vis >= first + size - 1) {
                sel += 1;
            } else {
                // Counts the rows of the group that have scrolled off above the view, so that they
                // are not stepped over again. A group of 4 with 2 rows in view has 2 hidden and
                // needs a step of 2.
                int hidden = 0;
                if (first == 0 && top > 0) {
                    int in_view = 0;
                    while (in_view < shown && Valid_row(in_view) &&
                           g.rows[in_view].group_word == g.rows[0].group_word)
                        ++in_view;
                    hidden = std::max(0, size - in_view);
                }
                sel += std::max(1, size - hidden);
            }
        } else {
            sel += n;
            // When the move lands just below the view on a group of several rows, the top advances
            // by the group size to bring the group in together.
            const int below = sel - top;
            if (below == shown && Valid_row(below) && g.rows[below].group_size > 1)
                top += g.rows[below].group_size;
        }
        sel = std::min<int>(sel, g.total_rows - 1);
    }
    // The selection always stays in view.
    top = std::max(top, sel + header - g.visible_rows + 1);
    // The line above sets the lowest usable top: row 12 with a header and 10 visible rows needs at
    // least 4, which shows rows 4 to 12. This cap then keeps the selection from lying above the
    // view.
    top = std::min(top, sel);
    top = std::max(top, 0);
    g.selected_row = int16_t(sel);
    g.top_row = int16_t(top);
    Raise_refresh_mode(REFRESH_CLEAR);
    if (g.top_row != old_top) update_qr7_now = 1;
    GridScrollPos(g.selected_row);
    return 1;
}

int Grid_key_move(int direction) { return Grid_move(direction, 1); }

int Grid_page(int direction)
{
    if (!grid_current) return 0;
    return Grid_move(direction, grid_current->visible_rows);
}

int Grid_scroll(int direction, int n)
{
    if (!grid_current) return 0;
    const screen_field* f = Cursor_field();
    // Scroll input can arrive while the cursor is on another field. Grid_move would refuse it, so
    // the cursor is first put on the grid's field.
    if (grid_loc >= 0 && (!f || current_location != grid_loc)) {
        Set_cursor_field(uint8_t(grid_loc));
        v_fld[grid_loc].event_flags |= FLD_EVENT_GRID;
    }
    return Grid_move(direction, n);
}

void Grid_reset_position(grid_rec* grid)
{
    if (!grid) return;
    grid->selected_row = 0;
    grid->top_row = 0;
    grid->key_moved = 0;
    GridScrollPos(0);
}

int Grid_click()
{
    const screen_field* f = Cursor_field();
    if (!grid_current || !f || !(f->event_flags & FLD_EVENT_CLICK)) return 0;
    grid_rec& g = *grid_current;
    const int header = Header_rows(g);
    // Header and data rows together, cut to the visible height, so a click below a short table is
    // not taken.
    const int rows = std::min<int>(g.total_rows + header, g.visible_rows);
    if (mmi_click_row < g.screen_row || mmi_click_row >= g.screen_row + rows) return 0;
    const int old_sel = g.selected_row;
    // The scroll column is the grid's last cell, where the drawing puts it, wherever the grid
    // stands on the screen.
    if (g.needs_scrolling && mmi_click_col == g.screen_col + g.width - 1) {
        if (mmi_click_row == g.screen_row) {
            Grid_move(DIR_UP, 1);
        } else if (mmi_click_row == g.screen_row + g.visible_rows - 1) {
            Grid_move(DIR_DOWN, 1);
        } else {
            // The track lies between the two arrow cells. With 10 visible rows it has 8 cells, and
            // p runs from 0 on the first to 1 on the last.
            const double span = std::max(1, g.visible_rows - 3);
            const double p = double(mmi_click_row - g.screen_row - 1) / span;
            const double s = double(g.visible_rows) / std::max<int>(1, g.total_rows);
            const double t = double(g.top_row) / std::max(1, g.total_rows - g.visible_rows) - s;
            // A click on the scroll marker itself does nothing; above or below it the grid moves
            // by a page.
            if (p - t > 0 && p - t < s) return 0;
            Grid_move(p < t ? DIR_UP : DIR_DOWN, g.visible_rows);
        }
        return 1;
    }
    // A click on the header row takes the first row shown: the selection never leaves the view.
    const int r = mmi_click_row + g.top_row - g.screen_row - header;
    const int sel = std::clamp(r, int(g.top_row), std::max<int>(g.top_row, g.total_rows - 1));
    if (sel != old_sel) {
        g.selected_row = int16_t(sel);
        GridScrollPos(sel);
    }
    Raise_refresh_mode(REFRESH_ALL);
    // A click on the row that is already selected reports 0 unless keys had moved the cursor,
    // which leaves it free for another use.
    const int used = g.key_moved || sel != old_sel ? 1 : 0;
    g.key_moved = 0;
    return used;
}

int Grid_key(int key)
{
    const screen_field* f = Cursor_field();
    // The order of the tests matters: Cursor_has_grid confirms that f is not null before its flags
    // are read.
    if (Db_getval(syst_auth_level, int(this_uconn)) == AUTH_LEVEL_VIEW_ONLY || !Cursor_has_grid() ||
        (f->event_flags & FLD_EVENT_CLICK))
        return 0;
    grid_rec& g = *grid_current;
    g.key_moved = 1;
    const int cols = std::max<int>(1, g.column_count);
    // Saved because Search scrolls the grid and changes r and c even when it finds nothing.
    const int old_sel = g.selected_row, old_top = g.top_row, old_cursor = g.cell_cursor;
    int r = g.selected_row;
    int c = std::clamp<int>(g.cell_cursor, 0, cols - 1);
    bool found;
    switch (key) {
    case DIR_LEFT:
        // Left from the first column continues at the end of the row above; right does the mirror
        // image.
        if (--c < 0) {
            c = cols - 1;
            --r;
        }
        found = Search(g, r, c, -1);
        break;
    case DIR_UP:
        // Starts in the same column one row up and searches leftwards from there, then through the
        // rows above. The first row has nothing above it and fails at once.
        found = r > 0 && (--r, Search(g, r, c, -1));
        break;
    case DIR_RIGHT:
        if (++c >= cols) {
            c = 0;
            ++r;
        }
        found = Search(g, r, c, +1);
        break;
    case DIR_DOWN:
        found = r < g.total_rows - 1 && (++r, Search(g, r, c, +1));
        break;
    default:
        // Other keys enter the table at the first editable cell from the selected row down. If
        // there is none, the grid goes back to its top and the screen is rebuilt.
        c = 0;
        found = Search(g, r, c, +1);
        if (!found) {
            if (g.top_row != 0 && g.row_callback) g.row_callback(0);
            Reset_position(g);
            Raise_refresh_mode(REFRESH_REBUILD);
            return 0;
        }
        break;
    }
    if (!found) {
        // The cursor stays on its cell; the rows of the old view are fetched again if needed.
        g.selected_row = int16_t(old_sel);
        g.cell_cursor = old_cursor;
        if (g.top_row != old_top) {
            g.top_row = int16_t(old_top);
            if (g.row_callback) g.row_callback(old_sel - old_top);
        }
        Close_grid_dialog();
        return 0;
    }
    g.selected_row = int16_t(r);
    g.cell_cursor = c;
    g.selected_screen_row = uint8_t(Grid_current_screen_row());
    const grid_row* row = Record_of(g, r);
    audit_alt_fx = Device_slot_of_grid();
    // The row holds the parameter's 0-based index; the description names parameters from 1.
    audit_alt_pnum = row ? row->value[1] + 1 : 0;
    const int node = Device_node_of_grid();
    audit_alt_name[0] = 0;
    if (node > 0) Db_gets(audit_alt_name, octl_name, BPINDEX, node);
    // The audit needs some name, so the error phrase stands in when there is no node or its name
    // is empty.
    if (audit_alt_name[0] == 0) std::snprintf(audit_alt_name, sizeof audit_alt_name, "%s", Get_phrase(FPH_Error));
    const int kind = row ? row->edit_kind[c] : 0;
    // A kind without a dialog gives id 0. The cursor has still moved to the cell, but the result
    // is 0 because nothing was opened.
    const uint16_t id = kind < 12 ? edit_dialog[kind] : 0;
    const screen_rec* dialog = id ? Get_screen_rec(id) : nullptr;
    Raise_refresh_mode(REFRESH_CLEAR);
    if (!dialog) return 0;
    Open_dialog(dialog, 0);
    return 1;
}

int Grid_key_entry(int key)
{
    if (!Is_grid_edit_dialog() || !grid_current) return 0;
    // The two page keys leave the dialog without writing the value.
    if (key == KEY_PAGEBAR_FIRST || key == KEY_PAGEBAR_LAST) {
        Close_grid_dialog();
        return 1;
    }
    if (key < DIR_LEFT || key > DIR_DOWN) return 0;
    // The write reads line_value, so the edited copy has to be put there first.
    line_value = edit_copy.value;
    Grid_audit(*grid_current);
    Close_grid_dialog();
    // The refresh runs with the highlight off, and it is switched on again before Grid_key moves
    // to the next cell and opens its dialog.
    grid_current->show_selection = 0;
    Refresh_screen();
    grid_current->show_selection = 1;
    Grid_key(key);
    return 1;
}

bool Widgets_take_move(int32_t direction)
{
    // The first handler that takes the key ends the chain: a row move, then an open edit dialog,
    // then the page bar.
    if (grid_process_keys && (Grid_key_move(direction) || Grid_key_entry(direction))) return true;
    return pbar_process_keys && Pagebar_key(direction);
}

bool Widgets_take_enter()
{
    if (grid_process_keys && Grid_click()) return true;
    return pbar_process_keys && Pagebar_key(KEY_ENTER);
}

bool Widgets_take_page(int32_t direction) { return grid_process_keys && Grid_page(direction); }

// ---- Page bar ----

void Init_pagebar(int page_count, int current_page, int width, int frame_attr, int current_attr,
                  int other_attr, int text_attr, pagebar_callback callback)
{
    pagebar.page_count = uint16_t(std::clamp(page_count, 0, 0xFFFF));
    // A negative page means keep the present one, provided that it still exists under the new
    // count; otherwise page 0 is taken.
    if (current_page < 0) current_page = pagebar.current_page < pagebar.page_count ? pagebar.current_page : 0;
    pagebar.current_page = uint8_t(std::clamp(current_page, 0, 255));
    pagebar.width = uint8_t(std::clamp(width, 0, LCD_COLS));
    pagebar.height = 1;
    if (lcd_type == 1) {
        frame_attr = 0;
        current_attr = 0;
        other_attr = 9;
        text_attr = 0;
    }
    pagebar.frame_attr = uint8_t(frame_attr);
    pagebar.current_attr = uint8_t(current_attr);
    pagebar.other_attr = uint8_t(other_attr);
    pagebar.text_attr = uint8_t(text_attr);
    pagebar.callback = callback;
}

void Attach_pagebar(screen_field* field)
{
    if (!field) return;
    text_artwork = ARTWORK_PAGE_BAR;
    pbar_process_keys = 1;
    field->event_flags |= FLD_EVENT_PAGEBAR;
    field->width = pagebar.width;
    pagebar.row = field->row;
    // Unless left aligned, the field's column is the bar's right end: column 39 with width 10
    // starts at 30.
    const int col = pagebar.left_aligned ? field->column : field->column - pagebar.width + 1;
    pagebar.column = uint8_t(std::max(0, col));
}

void Draw_pagebar()
{
    const pagebar_rec& b = pagebar;
    // Two cells are needed for the arrows alone.
    if (b.width < 2 || b.row >= LCD_ROWS) return;
    Fill_cells(b.column + 1, b.row, b.width - 2, 1, b.text_attr);
    const int x0 = b.column * CW;
    const int y0 = b.row * CH;
    Line(x0, y0, b.width * CW, 0, b.frame_attr);
    Line(x0, y0 + CH - 1, b.width * CW, 0, b.frame_attr);
    const bool device = bAmxStyle != 0;
    for (int i = 0; i < b.page_count; ++i) {
        const int x = x0 + (device ? 10 + i * 5 : 12 + i * 7);
        if (x + 2 >= x0 + (b.width - 1) * CW) break;   // the marks stop at the right arrow
        const bool current = i == b.current_page;
        const int attr = current ? b.current_attr : b.other_attr;
        for (int k = 0; k < 3; ++k) {
            // On this display type the current page is marked by a single line and the others by
            // three.
            if (lcd_type == 1 && current && k != 1) continue;
            Line(x + k, y0 + 2, 0, 6, attr);
        }
    }
    cur_lcd_frame->row_offset[1] = 0;
    Draw_icon(ICO_DARROW_LEFT, 0, b.column, b.row, 0, 0, 0);
    Draw_icon(ICO_DARROW_RIGHT, 0, b.column + b.width - 1, b.row, 0, 0, 0);
}

void Draw_page_bar(int, int, int)
{
    pbar_process_keys = 1;
    Draw_pagebar();
}

int Pagebar_key(int key)
{
    if (key == KEY_PAGEBAR_FIRST) Pagebar_prev();
    else if (key == KEY_PAGEBAR_LAST) Pagebar_next();
    else return 0;
    Raise_refresh_mode(REFRESH_ALL);
    return 1;
}

void Pagebar_prev()
{
    // The new page shows other rows, so the old grid position would be meaningless. With no
    // current grid this does nothing.
    Grid_reset_position(grid_current);
    if (pagebar.current_page > 0) --pagebar.current_page;
    // Called even when the first page was already showing, so the owner refreshes its rows after
    // the reset above.
    if (pagebar.callback) pagebar.callback(pagebar.current_page);
}

void Pagebar_next()
{
    Grid_reset_position(grid_current);
    // Comparing page + 1 with the count keeps the page in place on the last page and also when
    // there are no pages.
    if (pagebar.current_page + 1 < pagebar.page_count) ++pagebar.current_page;
    if (pagebar.callback) pagebar.callback(pagebar.current_page);
}
