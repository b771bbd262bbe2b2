// The generic get functions: the line's own parameter by storage type and index form, a field
// of a raw record, a parameter of a point list entry, values packed in the screen's cells,
// page numbers and plain numbers of the line, a sum over a rack's suction groups, and the
// members that only draw (underlines, boxes and lines over the cells).
//
// Every member leaves the line's value in `line_value` for the dispatcher to format; none
// reports an error: a failed read shows what the database leaves.
#include "Mmi/get/gets_generic.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/draw.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/put/puts_clock.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/point_ref_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/text_utils.h"
#include "text/phrases.h"

namespace {

constexpr int TEXT_BUF = 256;      // an element size is one byte, so any text fits
constexpr int RAW_BUF = 256;
constexpr int SCREEN_COLS = 40;
constexpr int SCREEN_ROWS = 24;
constexpr int DIALOG_LINE_COLOUR = 15;
constexpr int RACKS_PER_PAGE = 5;
constexpr int TRIPLE_LINE = 100;   // a size of 100 or more asks for a triple line

const pdef_rec* Param_of(uint16_t pnum)
{
    if (pnum == 0) return nullptr;
    const int idx = Db_pidx(pnum);
    return idx < 0 ? nullptr : &pdef[idx];
}

void Set_text(const char* text)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", text);
}

// Reads pnum at the index arguments idx by its storage type: float through Get_float_fld, text
// (kind text), anything else as an integer with the sign mark.
template <class... I>
void Read_by_storage(const pdef_rec& d, uint16_t pnum, I... idx)
{
    if (d.storage == DB_FLOAT) {
        Get_float_fld(pnum, idx...);
    } else if (d.storage == DB_TEXT) {
        char buf[TEXT_BUF] = {};
        Db_gets(buf, pnum, idx...);
        buf[TEXT_BUF - 1] = 0;
        Set_text(buf);
        line_value.kind = LINE_KIND_TEXT;
    } else {
        int32_t v = 0;
        Db_geti(&v, pnum, idx...);
        line_value.value = v;
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = d.min < 0 ? LINE_MIN_SIGNED_INT : 0;
    }
}

// A point line whose reference names no point (a sensor or output not fitted) shows what a read
// through it leaves, the parameter's default, read the way that expects a point to be missing:
// a plain read would record the same failure on every draw. False for a text whose default is
// not empty, which the plain read serves.
bool Read_unreferenced_point(const pdef_rec& d, uint16_t pnum, int ref, int k)
{
    if (d.storage == DB_FLOAT) {
        float v = 0;
        Db_agetf(&v, pnum, ref, DIMLIST_OVERRIDE, &cur_dim, k);
        Show_float_read(pnum, v, ref, DIMLIST_OVERRIDE, &cur_dim, k);
    } else if (d.storage == DB_TEXT) {
        if ((d.dflt & 0xFF) != 0) return false;
        Set_text("");
        line_value.kind = LINE_KIND_TEXT;
    } else {
        int32_t v = 0;
        Db_ageti(&v, pnum, ref, DIMLIST_OVERRIDE, &cur_dim, k);
        line_value.value = v;
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = d.min < 0 ? LINE_MIN_SIGNED_INT : 0;
    }
    return true;
}

// The colour of drawn lines and borders: the field's own, or the dialog colour for a colourless
// field while the cursor stands in the open dialog.
int Line_colour()
{
    const screen_field* f = global_v_fld;
    if (f->g == 0 && dialog_screen != nullptr && current_location >= dlg_v_fld_offset)
        return DIALOG_LINE_COLOUR;
    return f->g;
}

int Round_half_away(double v)
{
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

void Draw_one_line(int x, int y, int dx, int dy, int colour)
{
    gfx_line line{};
    line.x = x;
    line.y = y;
    line.dx = dx;
    line.dy = dy;
    line.attr = colour;
    line.count = 1;
    Draw_line(&line);
}

enum class format_arg { text, integer, real };

// A phrase used as a format takes the one argument of its kind, or is shown as it stands.
bool Format_takes(const char* fmt, format_arg kind)
{
    const char* accepted = kind == format_arg::text ? "s" : kind == format_arg::integer ? "dicuxX" : "feEgG";
    return Format_conversions_ok(fmt, accepted, 1);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class T>
void Print_checked(const char* fmt, format_arg kind, T arg)
{
    if (!Format_takes(fmt, kind)) {
        Set_text(fmt);
        return;
    }
    std::snprintf(line_value.text, sizeof line_value.text, fmt, arg);
}
#pragma GCC diagnostic pop

// Rebuilds the index arguments packed in a cell (up to three 1-based indexes) and reads p.
template <class... I>
void Read_via_cell(const pdef_rec& d, uint16_t pnum, int32_t v, I... lead)
{
    if (v <= 1000) {
        Read_by_storage(d, pnum, lead..., int(v));
        return;
    }
    const int32_t rest = v / 1000;
    if (rest <= 1000)
        Read_by_storage(d, pnum, lead..., int(v % 1000), int(rest));
    else
        Read_by_storage(d, pnum, lead..., int(v % 1000), int(rest % 1000), int(v / 1000000));
}

}  // namespace

// ---- shared pieces ----

bool Display_units_are_stored()
{
    return Db_getval(syst_mmiunits_pres) == 1 && Db_getval(syst_mmiunits_temp) == 3;
}

void Finish_float_fld(uint16_t pnum, float v, uint8_t format)
{
    const pdef_rec* d = Param_of(pnum);
    int32_t low = d ? d->min : 0;
    if (!Display_units_are_stored()) {
        v = Fmt_to_display(v, format);
        if (format == FMT_F2DEGF && Db_getval(syst_mmiunits_temp) == 4) low -= 320;
    }
    Set_line_value_float(v);
    line_value.kind = LINE_KIND_FLOAT;
    line_value.minimum = low < 0 ? LINE_MIN_SIGNED_FLOAT : 0;
}

int Line_item()
{
    return List_item_of(global_v_fld->o);
}

int32_t Line_sign_mark(uint16_t pnum, bool is_float)
{
    const pdef_rec* d = Param_of(pnum);
    if (!d || d->min >= 0) return 0;
    return is_float ? LINE_MIN_SIGNED_FLOAT : LINE_MIN_SIGNED_INT;
}

void Get_mmi_fld_as(uint16_t pnum, uint16_t b)
{
    screen_field* f = global_v_fld;
    const uint16_t old_pnum = f->pnum;
    const uint16_t old_b = f->b;
    f->pnum = pnum;
    f->b = b;
    Get_mmi_fld();
    f->pnum = old_pnum;
    f->b = old_b;
}

void Print_line_value(uint16_t format_phrase)
{
    const char* fmt = Get_phrase(format_phrase);
    if (line_value.kind == LINE_KIND_TEXT) {
        char value[LINE_VALUE_TEXT_SIZE];
        std::memcpy(value, line_value.text, sizeof value);
        value[LINE_VALUE_TEXT_SIZE - 1] = 0;
        Print_checked(fmt, format_arg::text, static_cast<const char*>(value));
    } else if (line_value.kind == LINE_KIND_INT) {
        Print_checked(fmt, format_arg::integer, int(line_value.value));
    } else if (line_value.kind == LINE_KIND_FLOAT) {
        Print_checked(fmt, format_arg::real, double(Line_value_float()));
    }
}

// ---- the line's own parameter ----

namespace {

// The address of the point a reference names, from its type's point-number parameter; a free
// slot while the reference names no point.
void Get_point_ref_address(uint16_t pnum, int k)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = BP_FREE;
    const uint8_t bpidx = Point_ref_bpidx(pnum, k);
    if (bpidx != 0) line_value.value = Db_getval(point_type_rec[Point_ref_type(pnum)].pnum[0], BPINDEX, int(bpidx));
}

}  // namespace

void Get_mmi_fld()
{
    const screen_field* f = global_v_fld;
    const pdef_rec* d = Param_of(f->pnum);
    // A line without a parameter (a command column) has no text, float or record storage, so it
    // is a whole number like any other storage: 0, edited as a number.
    if (!d) {
        line_value.kind = LINE_KIND_INT;
        return;
    }
    if (d->storage == DB_RAW) {
        Get_mmi_arr_fld();
        return;
    }
    const int k = Line_item();
    if (Is_point_ref_line()) {
        Get_point_ref_address(f->pnum, k);
    } else if (f->b != 0) {
        if (d->obj_class != OBJ_BP_INDEXED || Point_ref_bpidx(f->b, k) != 0 ||
            !Read_unreferenced_point(*d, f->pnum, int(f->b), k))
            Read_by_storage(*d, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k);
    } else if (d->obj_class == OBJ_BP_INDEXED && k == 0) {
        // A parameter of one element per board point (a device's name) takes no index list:
        // the line shows the element of the device or point the menus selected, and stays
        // empty while none is selected.
        const int selected = int(cur_dim.index[d->dim_ids[0]]);
        if (selected != 0) Read_by_storage(*d, f->pnum, BPINDEX, selected);
    } else {
        Read_by_storage(*d, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
    }
}

void Get_mmi_arr_fld()
{
    const screen_field* f = global_v_fld;
    const pdef_rec* d = Param_of(f->pnum);
    const raw_layout* layout = Db_raw_layout(f->pnum);
    const int k = Line_item();
    if (!d || !layout || k <= 0 || uint32_t(k) > layout->count || d->esize > RAW_BUF) {
        line_value.value = 0;
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = 0;
        return;
    }
    uint8_t record[RAW_BUF] = {};
    if (f->b != 0)
        Db_geta(record, f->pnum, int(f->b), DIMLIST, &cur_dim);
    else
        Db_geta(record, f->pnum, DIMLIST, &cur_dim);
    const field_desc& fd = layout->fields[k - 1];
    if (fd.offset + fd.size > d->esize) {  // a layout wider than its element shows nothing
        line_value.value = 0;
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = 0;
        return;
    }
    switch (fd.type) {
    case FV_TENTHS:
        Set_line_value_float(Fmt_to_display(Field_get_float(record, &fd), fd.format));
        line_value.kind = LINE_KIND_FLOAT;
        line_value.minimum = LINE_MIN_SIGNED_FLOAT;
        break;
    case FV_TEXT: {
        char text[RAW_BUF + 1] = {};
        std::memcpy(text, record + fd.offset, fd.size);
        Set_text(text);
        line_value.kind = LINE_KIND_TEXT;
        break;
    }
    default:
        line_value.value = Field_get_long(record, &fd);
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = fd.type == FV_UBYTE || fd.type == FV_UWORD ? 0 : LINE_MIN_SIGNED_INT;
        break;
    }
}

namespace {

// Parameter p of entry k of a point list parameter (count in element 1, entry n in n + 1).
void Get_point_list_fld(uint16_t list)
{
    const screen_field* f = global_v_fld;
    const pdef_rec* d = Param_of(f->pnum);
    if (!d) return;
    const int k = Line_item();
    const int count = Db_getval(list, 1);
    const int last = Db_pinfo(13, list, 1) - 1;  // entries the list parameter can hold
    // An entry without a board point (a miscellaneous relay counted but not assigned) shows
    // empty, as a line beyond the list does.
    const int point = k > 0 && k <= count && k <= last ? int(Db_getval(list, k + 1)) : 0;
    if (point == 0) {
        if (d->storage == DB_FLOAT) {
            Set_line_value_float(0);
            line_value.kind = LINE_KIND_FLOAT;
            line_value.minimum = Line_sign_mark(f->pnum, true);
        } else if (d->storage == DB_TEXT) {
            line_value.text[0] = 0;
            line_value.kind = LINE_KIND_TEXT;
        } else {
            line_value.value = 0;
            line_value.kind = LINE_KIND_INT;
            line_value.minimum = Line_sign_mark(f->pnum, false);
        }
        return;
    }
    Read_by_storage(*d, f->pnum, BPINDEX, point);
}

}  // namespace

void Get_bp_fld() { Get_point_list_fld(list_mmi_bp); }
void Get_bp_fld2() { Get_point_list_fld(list_mmi_bp2); }

void Get_float_as_int()
{
    const screen_field* f = global_v_fld;
    const pdef_rec* d = Param_of(f->pnum);
    if (!d) return;
    const int k = Line_item();
    if (f->b != 0)
        Get_float_fld(f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k);
    else
        Get_float_fld(f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
    line_value.kind = LINE_KIND_INT;
    line_value.value = Round_half_away(double(Line_value_float()));
    line_value.minimum = Round_half_away(double(line_value.minimum) / 10.0);
    line_value.maximum = Round_half_away(double(line_value.maximum) / 10.0);
}

// ---- decorations ----

void Underline_string()
{
    if (global_v_fld->object != 0) Set_text(Get_phrase(global_v_fld->object));
    text_artwork = ARTWORK_UNDERLINE;
}

void Underline_mmi_fld()
{
    Get_mmi_fld();
    text_artwork = ARTWORK_UNDERLINE;
}

void Underover_mmi_fld()
{
    Get_mmi_fld();
    text_artwork = ARTWORK_LINES;
}

void Custom_border()
{
    const screen_field* f = global_v_fld;
    int width = f->pnum;
    int col = f->column;
    if (width > 100) {
        width -= 100;
        ++col;
    }
    const int height = f->b;
    if (width == 0 || height == 0 || f->column + width > SCREEN_COLS || f->row + height > SCREEN_ROWS)
        return;
    Draw_box_cells(col, f->row, width, height, 1, Line_colour(), 0);
}

namespace {

// A line along one axis of the cells: `length` cells from (col, row), offset inside the cell
// by `offset` (tenths of a cell height, or eighths of a cell width, or pixels in the device
// style; 100 and more: a triple line).
void Custom_line(bool horizontal, int length, int offset)
{
    const screen_field* f = global_v_fld;
    const bool triple = offset >= TRIPLE_LINE;
    if (triple) offset -= TRIPLE_LINE;
    const int across = horizontal ? LCD_CELL_HEIGHT : LCD_CELL_WIDTH;
    const int parts = horizontal ? 10 : 8;
    const int pixels = bAmxStyle ? offset : Round_half_away(double(offset) * across / parts);
    const int limit = horizontal ? SCREEN_COLS : SCREEN_ROWS;
    const int start = horizontal ? f->column : f->row;
    if (length == 0 || start + length > limit || pixels >= across) return;
    const int x = f->column * LCD_CELL_WIDTH + (horizontal ? 0 : pixels);
    const int y = f->row * LCD_CELL_HEIGHT + (horizontal ? pixels : 0);
    const int dx = horizontal ? length * LCD_CELL_WIDTH : 0;
    const int dy = horizontal ? 0 : length * LCD_CELL_HEIGHT;
    const int colour = Line_colour();
    Draw_one_line(x, y, dx, dy, colour);
    if (triple && !bAmxStyle) {
        Draw_one_line(x - (horizontal ? 0 : 1), y - (horizontal ? 1 : 0), dx, dy, colour);
        Draw_one_line(x + (horizontal ? 0 : 1), y + (horizontal ? 1 : 0), dx, dy, colour);
    }
}

}  // namespace

void Custom_horizontal_line() { Custom_line(true, global_v_fld->pnum, global_v_fld->b); }
void Custom_vertical_line() { Custom_line(false, global_v_fld->b, global_v_fld->pnum); }

// ---- numbers of the line and the page ----

void Get_system_time()
{
    line_value.value = pending_system_time;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = LINE_MIN_SIGNED_INT;
}

void Get_formatted_string()
{
    Get_mmi_fld();
    Print_line_value(global_v_fld->object);
}

void Get_one_of_two_in_page()
{
    line_value.value = 2 * page_num - 1;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
}

void Get_two_of_two_in_page()
{
    line_value.value = 2 * page_num;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
}

void Get_override_int() { line_value.value = global_v_fld->o; }

void Get_override_num()
{
    Print_checked(Get_phrase(global_v_fld->object), format_arg::integer, int(global_v_fld->o));
}

void Get_override_num_with_page()
{
    const int n = int(global_v_fld->o) + int(Get_page_index()) * flds_per_page;
    Print_checked(Get_phrase(global_v_fld->object), format_arg::integer, n);
}

// ---- values through the screen's cells ----

void Get_mmi_cell()
{
    const uint16_t o = global_v_fld->o;
    line_value.value = o < MMI_CELL_COUNT ? mmi_cells[o] : 0;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = LINE_MIN_SIGNED_INT;
}

void Get_mmi_fld_via_cell()
{
    const screen_field* f = global_v_fld;
    const pdef_rec* d = Param_of(f->pnum);
    if (!d || f->o >= MMI_CELL_COUNT) return;
    const int32_t v = mmi_cells[f->o];
    // An empty cell (0) names no element: nothing is read and the line stays blank.
    if (v == 0) return;
    // Raw records read as integers here, like any storage that is neither float nor text.
    if (f->b != 0)
        Read_via_cell(*d, f->pnum, v, int(f->b));
    else
        Read_via_cell(*d, f->pnum, v);
}

void Get_formatted_string_via_cell()
{
    Get_mmi_fld_via_cell();
    Print_line_value(global_v_fld->object);
}

// ---- totals ----

void Sum_for_all_suctions_on_rack()
{
    const screen_field* f = global_v_fld;
    const pdef_rec* d = Param_of(f->pnum);
    if (!d) return;
    const int n = int(f->o) + int(Get_page_index()) * RACKS_PER_PAGE;
    const int32_t rack = Dim_rack_slot(&cur_dim, n);
    const int32_t groups = rack > 0 ? Db_getval(refr_num_of_sctn_grps_per_rack, int(rack)) : 0;
    const int32_t saved = cur_dim.index[DIM_RK];
    cur_dim.index[DIM_RK] = rack;
    if (d->storage == DB_FLOAT) {
        int64_t total = 0;
        for (int g = 1; g <= groups; ++g) {
            // The stored tenths as they stand: no conversion to the display unit.
            float v = 0;
            f->b != 0 ? Db_getf(&v, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, g)
                      : Db_getf(&v, f->pnum, DIMLIST_OVERRIDE, &cur_dim, g);
            total += std::llround(double(v) * 10.0);
        }
        Set_line_value_float(float(double(total) / 10.0));
        line_value.kind = LINE_KIND_FLOAT;
        line_value.minimum = Line_sign_mark(f->pnum, true);
    } else {
        int64_t total = 0;
        for (int g = 1; g <= groups; ++g) {
            int32_t v = 0;
            f->b != 0 ? Db_geti(&v, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, g)
                      : Db_geti(&v, f->pnum, DIMLIST_OVERRIDE, &cur_dim, g);
            total += v;
        }
        line_value.value = int32_t(total);
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = Line_sign_mark(f->pnum, false);
    }
    cur_dim.index[DIM_RK] = saved;
}

void Get_max_of_value_and_one()
{
    Get_mmi_fld();
    if (line_value.value > 1) line_value.value = 1;
}

bool List_row_args(int row, uint16_t pnum, int (&args)[3])
{
    const int pidx = Db_pidx(pnum);
    if (row <= 0 || pidx < 0) return false;
    args[0] = int(Db_getval(list_arg1, row));
    args[1] = int(Db_getval(list_arg2, row));
    args[2] = int(Db_getval(list_arg3, row));
    // A rack's parameter is the row's rack: the first index of a row is its own kind's (a
    // suction group, an air handler, a sensor), and a row of no rack has none.
    if (pdef[pidx].dim_count == 1 && pdef[pidx].dim_ids[0] == DIM_RK) args[0] = int(Db_getval(list_rack, row));
    const int needed = pdef[pidx].dim_count > 0 ? pdef[pidx].dim_count : 1;
    for (int i = 0; i < 3 && i < needed; ++i)
        if (args[i] <= 0) return false;
    return true;
}

int32_t Listed_point(int k)
{
    if (k < 1 || k > Db_getval(list_mmi_bp, 1)) return 0;
    return Db_getval(list_mmi_bp, k + 1);
}

int32_t Picked_step_output() { return Listed_point(int(Db_getval(list_dim1))); }
