// The screen painter: fields, static texts, the title line, cursor placement and the access
// check of the current screen and its open dialog.
//
// Fields are drawn in index order with the cursor field held back to the end, so that its
// cursor colour and the edit text lie on top of everything else. Each field's condition is
// asked first; a false one also takes away the field's cursor flag, which is how the cursor
// learns to avoid it. Artwork chosen by the get function decides between text with lines or
// boxes and a widget drawn instead of text.
#include "Mmi/painter.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/param_info.h"
#include "Mmi/dispatch.h"
#include "Mmi/draw.h"
#include "Mmi/icons.h"
#include "Mmi/editor.h"
#include "network/network.h"
#include "Mmi/popup_list.h"
#include "Mmi/edit_text.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/message_box.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/screen_numbers.h"
#include "Mmi/screens.h"
#include "Mmi/status_line.h"
#include "Mmi/value_format.h"
#include "Mmi/service_screens.h"
#include "kernel/calendar.h"
#include "kernel/smon.h"
#include "ids/message_phrases.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"

// Index into v_fld. It can lie beyond the last field (Set_cursor_field stores it unchecked), so
// readers go through Field() or compare it with the field count before they index the array.
uint8_t current_location = 0;
char top_line_msg[TOP_LINE_SIZE] = "";

namespace {

constexpr int COLOUR_NORMAL = 0;
constexpr int COLOUR_INVERSE = 1;
constexpr int COLOUR_EDIT_MARK = 10;
constexpr int COLOUR_DIALOG = 15;
constexpr int COLOUR_CURSOR = 18;
constexpr int COLOUR_ICON_CURSOR = 128;
constexpr int COLOUR_DIALOG_ICON_CURSOR = 143;
constexpr int CW = LCD_CELL_WIDTH;
constexpr int CH = LCD_CELL_HEIGHT;
constexpr uint16_t PNUM_ICON_LOWERED = 9999;
constexpr uint16_t NODE_MSG_NO_MASK = 833;
constexpr int NODE_DATA_STALE_SECONDS = 60;

// Whether the last alarm paint showed the text. Normal_title flips it each time it gets as far as
// the alarm, so the blink follows the rate of title repaints and stands still while an override, a
// watch variant or network text occupies the line.
bool alarm_shown = false;

// The blank field served while the cursor index names no field.
screen_field no_field{};

int Field_count() { return screen_copy.field_count; }

// The result is never null: an index out of range gives the shared blank record, so a caller such
// as Paint_fields may write to its cursor field without a test of its own.
screen_field* Field(int i)
{
    return i >= 0 && i < Field_count() ? &v_fld[i] : &no_field;
}

// Cells a write from col may cover: a width from the screen data never reaches past column 39.
int Fit(int col, int width)
{
    // A field of width 10 at column 35 has room for 5 cells, so 5 are written.
    const int room = LCD_COLS - col;
    return width < room ? width : room;
}

bool Is_icon_type(uint8_t type) { return type == FT_IC || type == FT_ME; }

void Pixel_line(int x, int y, int length, int attr)
{
    gfx_line line{x, y, length, 0, nullptr, attr, 1, nullptr};
    Draw_line(&line);
}

void Draw_dialog_frame()
{
    // The three fills leave out the four corner cells, so whatever was painted there before the
    // dialog stays visible at the corners.
    Fill_cells(dlg_x + 1, dlg_y, dlg_w - 2, 1, COLOUR_DIALOG);
    Fill_cells(dlg_x, dlg_y + 1, dlg_w, dlg_h - 2, COLOUR_DIALOG);
    Fill_cells(dlg_x + 1, dlg_y + dlg_h - 1, dlg_w - 2, 1, COLOUR_DIALOG);
    if (popup_list.state != POPUP_IN_DIALOG)
        Draw_box_cells(dlg_x, dlg_y, dlg_w, dlg_h, 2, COLOUR_INVERSE, dlg_grid != 0 ? 1 : 3);
}

void Paint_icon(const screen_field& f, int colour)
{
    // The get function has to run first: f refers to the live field, so the object id is tested as
    // the function leaves it, and the low byte of line_value is handed to Draw_icon below.
    Call_gef(f.gef);
    if (f.object == 0 || f.object == ICO_CUSTOM_ARTWORK || Get_icon_rec(f.object) == nullptr) return;
    const bool menu_icon = f.type == FT_ME;
    int offset;
    if (bAmxStyle == 0) {
        if (f.row == 1 || (menu_icon && f.row == 20)) offset = CH / 3 + 1;
        else if (menu_icon && f.row == 21) offset = 0;
        else offset = -2;
        if (f.pnum == PNUM_ICON_LOWERED) offset += CH / 3;
    } else {
        if (menu_icon && f.row == 20) cur_lcd_frame->row_offset[20] = 2;
        // A row of LCD_ROWS or more takes entry 0, which keeps the index inside the rows of the
        // frame.
        offset = cur_lcd_frame->row_offset[f.row < LCD_ROWS ? f.row : 0];
    }
    // Icons use their own attributes: inverse becomes 0 and the text cursor colour 18 becomes 128.
    // Other colours pass through, among them the 15 and 143 that Paint_field has already chosen
    // for icons in a dialog.
    const int attr = colour == COLOUR_INVERSE ? 0 : colour == COLOUR_CURSOR ? COLOUR_ICON_CURSOR : colour;
    Draw_icon(f.object, line_value.value & 0xFF, f.column, f.row, offset, attr, 0);
}

void Draw_artwork(const screen_field& f, int colour)
{
    const int x = f.column * CW;
    const int bottom = f.row * CH + CH - 1;
    switch (text_artwork) {
    case ARTWORK_TEXT: {
        // A field whose whole width is blank would be invisible, so it gets a line a quarter of a
        // cell above its bottom edge. One non-blank character within the width, a zero n or the
        // type FT_LI suppresses the line.
        bool blank = field_text[0] == ' ' && f.n != 0 && f.type != FT_LI;
        for (int k = 0; blank && k < f.width; ++k) blank = field_text[k] == ' ';
        if (blank) Pixel_line(x, bottom - CH / 4, f.width * CW, colour);
        break;
    }
    case ARTWORK_UNDERLINE:
        Pixel_line(x, bottom, f.width * CW, colour);
        break;
    case ARTWORK_LINES:
        // The upper line lies one pixel above the field's own cells, in the last pixel row of the
        // text row before it.
        Pixel_line(x, f.row * CH - 1, f.width * CW, colour);
        Pixel_line(x, bottom, f.width * CW + 1, colour);
        break;
    case ARTWORK_BOX:
    case ARTWORK_BOX_ROUND:
        Draw_box_cells(f.column, f.row, f.width, 1, 1, colour, text_artwork == ARTWORK_BOX ? 0 : 2);
        break;
    case ARTWORK_BAR_GRAPH: Draw_bar_graph(f.column, f.row, f.width); break;
    case ARTWORK_SCHED_BAR: Draw_sched_bar(f.column, f.row, f.width); break;
    case ARTWORK_GRID: Draw_grid(f.column, f.row, f.width); break;
    case ARTWORK_PAGE_BAR: Draw_page_bar(f.column, f.row, f.width); break;
    case ARTWORK_KEYPAD_TEST: Keypad_test_screen(); break;
    default: break;
    }
}

void Paint_field(int i, int colour)
{
    screen_field& f = v_fld[i];
    // The condition and get functions are called with nothing but their own handler from the
    // field, so the field they work for has to be made the served one before either call.
    Set_global_v_fld(&f);
    if (Call_vif(f.vif) == 0) {
        // Nothing is erased here: cells painted earlier for this field stay until something else
        // covers them. This function does not set n again when the condition later becomes true.
        f.n = 0;
        return;
    }
    const bool icon = Is_icon_type(f.type);
    // Fields from dlg_v_fld_offset on belong to the open dialog. Normal text turns to the dialog
    // colour and other text colours are kept, while an icon gets 143 under the cursor and 15
    // otherwise.
    if (dialog_screen != nullptr && i >= dlg_v_fld_offset) {
        if (icon) colour = colour == COLOUR_CURSOR ? COLOUR_DIALOG_ICON_CURSOR : COLOUR_DIALOG;
        else if (colour == COLOUR_NORMAL) colour = COLOUR_DIALOG;
    }
    // While a field waits for its node, the mark character fills its width and the get function is
    // not asked. The early return also skips the artwork and, for the cursor field, the refresh of
    // edit_copy. Fit keeps the count within the LCD_COLS bytes of marks.
    if (mmi_comm_fld_char != 0 && Field_awaits_node_data(f.pnum)) {
        char marks[LCD_COLS];
        std::memset(marks, mmi_comm_fld_char, sizeof marks);
        Write_cells(f.column, f.row, marks, Fit(f.column, f.width), colour);
        return;
    }
    if (icon) {
        Paint_icon(f, colour);
        // The icon's get function may have left an artwork kind behind; the reset keeps it from
        // reaching whatever is painted next.
        text_artwork = ARTWORK_TEXT;
        return;
    }
    // Reset before the call, so that a get function which chooses no artwork yields plain text and
    // not the choice of an earlier field.
    text_artwork = ARTWORK_TEXT;
    Call_gef(f.gef);
    // This test relies on the numbering of the artwork kinds: those up to ARTWORK_BOX_ROUND
    // decorate the text, higher ones replace it. A new kind that keeps its text must not be
    // numbered above ARTWORK_BOX_ROUND.
    if (text_artwork <= ARTWORK_BOX_ROUND)
        Write_cells(f.column, f.row, field_text, Fit(f.column, f.width), colour);
    Draw_artwork(f, colour);
    // The editor's starting value is taken here, while line_value still holds what this field's
    // get function produced; the next field's get function may overwrite it.
    if (i == current_location) {
        // A masked field's editor also starts from the field's own kind and limits (a stale copy
        // of the field before would pick the wrong editor); only its shown text stays stars.
        edit_copy.value = line_value;
        if (f.type == FT_MASKED) {
            // The number is formatted just to learn its length: 1234 becomes four stars, and a
            // minus sign would count as one more. snprintf returns the untruncated length, hence
            // the clamp, which also preserves the terminating zero.
            const int n = std::snprintf(edit_copy.value.text, LINE_VALUE_TEXT_SIZE, "%d", int(line_value.value));
            std::memset(edit_copy.value.text, '*', size_t(n < LINE_VALUE_TEXT_SIZE ? n : LINE_VALUE_TEXT_SIZE - 1));
        }
        // A non-zero auxiliary is the address of a list function. It is called for the cursor
        // field alone, after the value has been copied.
        if (edit_copy.value.auxiliary != 0)
            reinterpret_cast<dynlist_func>(edit_copy.value.auxiliary)(-1);
    }
    text_artwork = ARTWORK_TEXT;
}

void Paint_edit_text(const screen_field& f)
{
    Justify_text(field_text, edit_copy.value.text, f.justification, f.width);
    int col = f.column;
    int row = f.row;
    // In this picker mode the text leaves its field and is centred on row 4: a width of 10 starts
    // at column (40 - 10) / 2 = 15. The cursor mark below uses the same moved position.
    if (popup_list.state == POPUP_CHAR_PICKER && char_picker.mode == 2) {
        col = (LCD_COLS - f.width) / 2;
        row = 4;
    }
    Write_cells(col, row, field_text, Fit(col, f.width), COLOUR_CURSOR);
    const bool marks_cursor = f.type == FT_TI || f.type == FT_ON ||
                              (f.type == FT_ST && edit_copy.value.kind < 256);
    if (!marks_cursor) return;
    const int pos = edit_cursor_pos;
    // A cursor outside the field or the text buffer gets no mark; the text itself has already been
    // written.
    if (pos < 0 || pos >= f.width || pos >= FIELD_TEXT_SIZE - 1) return;
    int width = edit_cursor_width > 0 ? edit_cursor_width : 1;
    // The mark is cut at the field's end: at position 8 of a 10-cell field, a width of 5 shrinks
    // to 2.
    if (width > f.width - pos) width = f.width - pos;
    // The marked cells are written a second time, over the text painted above, so this write has
    // to follow the full one.
    Write_cells(col + pos, row, field_text + pos, width, COLOUR_EDIT_MARK);
    Pixel_line((col + pos) * CW, row * CH + CH - 1, width * CW, COLOUR_EDIT_MARK);
}

const char* Attribute_letter(uint8_t attribute)
{
    switch (attribute) {
    case SCREEN_GENERAL: return "G";
    case SCREEN_SETTINGS: return "S";
    case SCREEN_CONFIG: return "C";
    default: return "?";
    }
}

const char* Attribute_word(uint8_t attribute)
{
    switch (attribute) {
    case SCREEN_GENERAL: return "GEN";
    case SCREEN_SETTINGS: return "SET";
    case SCREEN_CONFIG: return "CFG";
    default: return "???";
    }
}

// Writes text over the start of line from col on, keeping what follows it.
void Overlay(char* line, int col, const char* text)
{
    // Room is counted to the end of the row: from column 13, 27 characters fit and the rest is
    // cut. The terminator is not copied, and zero bytes left in a gap become blanks in
    // Paint_title_line. The column must lie within the row.
    const size_t room = size_t(LCD_COLS - col);
    const size_t n = strnlen(text, room);
    std::memcpy(line + col, text, n);
}

void Watch_variant_error(char* line)
{
    char text[2 * DB_PINFO_TEXT_SIZE + 80] = "";
    const int32_t result = Db_getval(erro_latest_result_code);
    if (result == 0) {
        Overlay(line, 0, "No errors lately");
        return;
    }
    char result_name[DB_PINFO_TEXT_SIZE] = "";
    char function_name[DB_PINFO_TEXT_SIZE] = "";
    Db_pinfo(20, int(result), result_name);
    Db_pinfo(19, int(Db_getval(erro_latest_fnc)), function_name);
    const int32_t pnum = Db_getval(erro_latest_pnum);
    const int d1 = int(Db_getval(erro_latest_dimensions, 1));
    const int d2 = int(Db_getval(erro_latest_dimensions, 2));
    const int d3 = int(Db_getval(erro_latest_dimensions, 3));
    // A value this large packs two numbers of which the lower has four digits: 12340056 prints as
    // 1234,56 before the three dimensions. Smaller values print as one number.
    if (pnum >= 10000000)
        std::snprintf(text, sizeof text, "%s:%s(%d,%d,%d,%d,%d)", result_name, function_name,
                      int(pnum / 10000), int(pnum % 10000), d1, d2, d3);
    else
        std::snprintf(text, sizeof text, "%s:%s(%d,%d,%d,%d)", result_name, function_name,
                      int(pnum), d1, d2, d3);
    Overlay(line, 0, text);
}

// Title variants of the developer watch; false when the option asks for the normal line.
bool Watch_variant(char* line)
{
    const screen_rec* s = current_screen;
    char text[2 * LCD_COLS + 16] = "";
    switch (service_screens.watch_option()) {
    case -4:
        Watch_variant_error(line);
        return true;
    case -3:
        // With no current screen the clock stands alone. Returning true still keeps Normal_title
        // from adding its text.
        if (s == nullptr) return true;
        std::snprintf(text, sizeof text, "%02d-%04d%s %s", s->group, s->number,
                      Attribute_letter(s->attribute), s->title != nullptr ? s->title : "");
        Overlay(line, 0, text);
        return true;
    case -2:
        if (s == nullptr) return true;
        std::snprintf(text, sizeof text, "%02d-%04d (%s)", s->group, s->number,
                      Attribute_word(s->attribute));
        Overlay(line, 13, text);
        return true;
    case 4: {
        char watch[LCD_COLS + 1] = "";
        service_screens.watch_value(watch, LCD_COLS);
        // A value shorter than 10 characters would leave part of the clock showing right behind
        // it, so the first 10 columns are blanked before the overlay.
        if (strnlen(watch, LCD_COLS) < 10) std::memset(line, ' ', 10);
        Overlay(line, 0, watch);
        return true;
    }
    default:
        return false;
    }
}

// Normal title: network state, or the blinking alarm warning.
void Normal_title(char* line)
{
    char text[2 * LCD_COLS] = "";
    const int32_t s = Db_getval(syst_io_network_status);
    bool shown = true;
    // 255 and 253 mean there is no network text and let the alarm have its turn. Up to 119 the
    // status is itself the node count; the last branch subtracts 1000, so 1012 names node 12. With
    // 254 during boot the text is empty but shown stays true, which leaves the clock alone and
    // holds the alarm back.
    if (s == 255 || s == 253) {
        shown = false;
    } else if (s <= 119) {
        // Phrase formats are checked against the English text when phrases are loaded.
        std::snprintf(text, sizeof text, Get_phrase(MPH_Scanning_No_of_Nodes), int(s));
    } else if (s == 254) {
        if (system_bootup == 0) std::snprintf(text, sizeof text, "%s", Get_phrase(MPH_Initializing_IO_Network));
    } else {
        std::snprintf(text, sizeof text, Get_phrase(MPH_Verifying_Node), int(s - 1000));
    }
    if (shown) {
        Overlay(line, 0, text);
        return;
    }
    if (Db_getval(alog_alarm_warning) == 0) return;
    const char* alarm = Get_phrase(MPH_Alarm_3267);
    const int n = int(strnlen(alarm, LCD_COLS - 16));
    // The two phases touch the same cells: one paint writes the phrase from column 16, the next
    // blanks exactly as many, including any clock characters there. The phrase is limited to the
    // 24 columns that remain.
    if (!alarm_shown) std::memcpy(line + 16, alarm, size_t(n));
    else std::memset(line + 16, ' ', size_t(n));
    alarm_shown = !alarm_shown;
}

}  // namespace

void Reset_title_blink() { alarm_shown = false; }

void Paint_fields()
{
    screen_field* cursor = Field(current_location);
    Set_global_v_fld(cursor);
    cursor->event_flags = 0;
    // An edit refresh may skip the whole field pass below, so it leaves these widget flags as they
    // stand.
    if (refresh_mode != REFRESH_EDIT) {
        grid_process_keys = 0;
        pbar_process_keys = 0;
        test_process_keys = 0;
    }
    // This comes before edit_mode is read below, so that an edit ended here no longer counts as
    // one in the same paint.
    if (dialog_screen == nullptr && mmi_comm_fld_char != 0) End_edit_field();
    // While typing with no pop-up open, repainting the edit text is enough and the fields are left
    // untouched.
    const bool only_edit_text =
        edit_mode != EDIT_NONE && refresh_mode == REFRESH_EDIT && popup_list.state == POPUP_CLOSED;
    if (!only_edit_text) {
        const int count = Field_count();
        // The loop runs one turn past the last field. With 5 fields and the cursor on 2 the order
        // is 0, 1, 3, 4, 2. The extra turn also draws the frame of a dialog that has no fields,
        // whose offset then equals the count.
        for (int i = 0; i <= count; ++i) {
            if (dialog_screen != nullptr && i == dlg_v_fld_offset) Draw_dialog_frame();
            if (i == count) {
                // During an edit the cursor field is left out here, because Paint_edit_text draws
                // its text instead.
                if (edit_mode != EDIT_NONE || current_location >= count) break;
                const screen_field& c = v_fld[current_location];
                Paint_field(current_location, c.n == 1 ? COLOUR_CURSOR : c.g);
                break;
            }
            if (i == current_location) continue;
            Paint_field(i, v_fld[i].g);
        }
        // Painting moved the served field along the array; the pop-up and edit code below must
        // find the cursor field served again.
        Set_global_v_fld(cursor);
    }
    if (popup_list.state != POPUP_CLOSED) Draw_popup_list(&popup_list);
    if (edit_mode != EDIT_NONE &&
        (popup_list.state == POPUP_CLOSED || popup_list.state == POPUP_CHAR_PICKER))
        Paint_edit_text(*cursor);
    text_artwork = ARTWORK_TEXT;
}

void Paint_static_texts(int which)
{
    text_artwork = ARTWORK_TEXT;
    int first;
    int end;
    if (which == 1) {
        first = 0;
        // With a dialog open its texts follow the screen's in the same array, so the screen's own
        // share ends where the dialog's begins.
        end = dialog_screen != nullptr ? dlg_f_fld_offset : screen_copy.text_count;
    } else if (which == 2) {
        if (dialog_screen == nullptr) return;
        first = dlg_f_fld_offset;
        end = screen_copy.text_count;
    } else {
        return;
    }
    if (end > SCREEN_TEXT_MAX) end = SCREEN_TEXT_MAX;
    for (int i = first; i < end; ++i) {
        const screen_text& t = f_fld[i];
        if (t.phrase <= 3) continue;
        Justify_text(field_text, Get_phrase(t.phrase), t.justification, t.width);
        int colour = t.g;
        if (which == 2 && colour == COLOUR_NORMAL) colour = COLOUR_DIALOG;
        // A list with top 5 and 4 visible entries covers rows 5 to 8. Dialog texts on those rows
        // are split around it, since writing them whole would paint over the open list.
        const bool under_popup = which == 2 && popup_list.state != POPUP_CLOSED &&
                                 t.row >= popup_list.top &&
                                 t.row <= popup_list.top + popup_list.visible_count - 1;
        if (!under_popup) {
            Write_cells(t.column, t.row, field_text, Fit(t.column, t.width), colour);
            continue;
        }
        // For a text at column 5, 20 wide, and a list at column 10, 8 wide, left is 5 and cells 5
        // to 9 are written. On the other side skip is 13, so the text resumes with its character
        // 13 at column 18 and fills 7 cells.
        const int left = popup_list.left - t.column;
        if (left > 0) Write_cells(t.column, t.row, field_text, Fit(t.column, left < t.width ? left : t.width), colour);
        const int right_col = popup_list.left + popup_list.width;
        const int skip = right_col - t.column;
        if (skip >= 0 && skip < t.width && skip < FIELD_TEXT_SIZE)
            Write_cells(right_col, t.row, field_text + skip, Fit(right_col, t.width - skip), colour);
    }
}

void Paint_title_line()
{
    char line[2 * LCD_COLS] = "";
    Format_date_time(line, nullptr, 40, Db_getval(syst_mmiunits_date), Db_getval(syst_mmiunits_time));
    const size_t clock_len = strnlen(line, LCD_COLS);
    // Everything behind the clock is zeroed so that the overlays start from a known state; the
    // zeros are turned into blanks before the row is written.
    std::memset(line + clock_len, 0, sizeof line - clock_len);
    // The override replaces the clock as well, whereas the other variants write over or beside it.
    if (top_line_msg[0] != '\0') {
        std::memset(line, 0, sizeof line);
        std::memcpy(line, top_line_msg, strnlen(top_line_msg, LCD_COLS));
    } else if (!Watch_variant(line)) {
        Normal_title(line);
    }
    for (int k = 0; k < LCD_COLS; ++k)
        if (line[k] == '\0') line[k] = ' ';
    text_artwork = ARTWORK_TEXT;
    Write_cells(0, 0, line, LCD_COLS, COLOUR_INVERSE);
}

uint8_t Place_cursor(uint8_t n)
{
    const int count = Field_count();
    if (n < count) {
        // The direction is chosen once from the starting field and kept for the whole walk, even
        // if the walk reaches a field of another type.
        const int dir = v_fld[n].type == FT_ME ? 2 : 3;  // Right for menu icons, else Down
        // Links can form a ring of fields whose conditions are all false; the step count ends the
        // walk after as many moves as there are fields.
        int steps = 0;
        while (n != NO_FIELD && n < count && steps < count) {
            Set_global_v_fld(&v_fld[n]);
            if (Call_vif(v_fld[n].vif) != 0) break;
            n = v_fld[n].neighbour[dir];
            ++steps;
        }
    }
    // Field 0 is the fallback when the links lead nowhere, and it is taken without asking its
    // condition.
    if (n == NO_FIELD || n >= count) n = 0;
    return Set_cursor_field(n);
}

uint8_t Set_cursor_field(uint8_t n)
{
    current_location = n;
    // An index that names no field leaves no field served, unlike Paint_fields, which serves the
    // blank record. Index and served field are both set before the notification goes out.
    Set_global_v_fld(Field(n) == &no_field ? nullptr : Field(n));
    Notify_field_reference();
    return n;
}

uint8_t Find_field_by_object(uint16_t object, uint16_t offset)
{
    const int count = Field_count();
    // The search stops before index 255, since that value could not be told apart from NO_FIELD in
    // the result.
    for (int i = 0; i < count && i < NO_FIELD; ++i)
        if (v_fld[i].object == object && v_fld[i].o == offset) return uint8_t(i);
    return NO_FIELD;
}

bool Field_awaits_node_data(uint16_t pnum)
{
    if (pnum == 0) return false;
    if (pnum == 999) return true;
    if (node_request.msg_code == NODE_MSG_NO_MASK) return false;
    for (int t = 4; t < 16; ++t) {
        const node_watch_rec& type = node_watch_desc[t];
        if (type.timestamp_pnum == 0 || type.watched == nullptr) continue;
        for (int slot = 0; slot < type.watched_count; ++slot) {
            if (type.watched[slot] != pnum) continue;
            // The watch list counts slots from 0 but the time stamps are dimensioned from 1, hence
            // slot + 1.
            const int32_t stamp = Db_getval(type.timestamp_pnum, DIMLIST_OVERRIDE, &cur_dim, slot + 1);
            const int64_t now = Db_getval(syst_current_tot_sec);
            // Data exactly 60 seconds old is still fresh; at 61 the field waits. Reading the stamp
            // as unsigned keeps values above the signed 32-bit range positive, and the 64-bit
            // difference cannot wrap.
            return now - int64_t(uint32_t(stamp)) > NODE_DATA_STALE_SECONDS;
        }
        return false;
    }
    return false;
}

namespace {

// Whether the screen id stands for group x 10000 + number `key`.
bool Is_screen_key(uint16_t id, int key) { return screen_number_keys[id - SCN_FIRST] == uint32_t(key); }

}  // namespace

uint16_t Check_screen_access()
{
    // The attribute to be checked comes from the dialog when one is open, so a general dialog is
    // allowed even over a configuration screen.
    const screen_rec* s = dialog_screen != nullptr ? dialog_screen : current_screen;
    if (s == nullptr || s->attribute == SCREEN_GENERAL) return 0;
    // Group and number are those of the screen the user stands on, not of an open dialog.
    const screen_rec* screen = current_screen != nullptr ? current_screen : s;
    const int level = Db_getval(syst_auth_level, int(this_uconn));
    const int group = screen->group;
    // Group 4, number 402 gives 40402, the form in which Is_screen_key compares.
    const int key = group * 10000 + screen->number;
    // The communication screens; of the nine, 08-0503 "Internet Communications" is not in this
    // screen set.
    static const uint16_t communication[] = {SCN_04_0101, SCN_04_0301, SCN_06_0401, SCN_08_0301, SCN_08_0501,
                                             SCN_08_0502, SCN_08_0506, SCN_08_0600};
    bool needs_top_level = group == 9 && ((screen->number >= 402 && screen->number <= 452) ||
                                          screen->number == 457);
    for (uint16_t id : communication) needs_top_level = needs_top_level || Is_screen_key(id, key);
    // This must precede the next test, which lets level 1 through: on these screens level 0 alone
    // may make changes.
    if (needs_top_level) return level == 0 ? 0 : MPH_Access_Denied_Improper_auth;
    if (level == 0 || level == 1) return 0;
    const int attribute = s->attribute;
    bool allowed = false;
    if (group == 1 || group == 13) {
        // Levels 2 and 3 may change settings in groups 1 and 13, but configuration needs level 2.
        // Group 2 follows the same pattern with levels 4 and 5. An attribute that is neither of
        // the two is refused.
        allowed = attribute == SCREEN_SETTINGS ? (level == 2 || level == 3)
                                               : attribute == SCREEN_CONFIG && level == 2;
    } else if (group == 2) {
        allowed = attribute == SCREEN_SETTINGS ? (level == 4 || level == 5)
                                               : attribute == SCREEN_CONFIG && level == 4;
    } else if (attribute == SCREEN_SETTINGS) {
        // In the remaining groups either pair of levels may change settings, while level 6 is
        // admitted to just the three screens named here.
        allowed = (level >= 2 && level <= 5) ||
                  (level == 6 && (Is_screen_key(SCN_ALARM_LOG_DETAILS, key) ||
                                   Is_screen_key(SCN_ACTIVE_ALARM_DETAILS, key) || Is_screen_key(SCN_04_0402, key)));
    } else if (attribute == SCREEN_CONFIG) {
        allowed = level == 2 || level == 4;
    }
    return allowed ? 0 : MPH_Access_Denied_Improper_auth;
}

char* Get_units_text(char* out, int code)
{
    out[0] = '\0';
    if (code < 1 || code > 22) return out;
    // Codes 1 and 3 stand for the pressure and temperature unit chosen in the database and are
    // replaced by that unit's own code before the list is read. Other codes index the list
    // directly.
    if (code == 1) code = Db_getval(syst_mmiunits_pres);
    else if (code == 3) code = Db_getval(syst_mmiunits_temp);
    std::snprintf(out, UNITS_TEXT_SIZE, "%s", Get_list_text(LIS_UNITS, code));
    return out;
}
