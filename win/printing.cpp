// The Qt-free half of printing: print settings, the page rectangle, the points listing and the
// texts of both printouts' headings.
//
// The listing walks the listed point types in their fixed order, takes each type's configured
// points from Db_getbp and turns every point into one line of text; page breaks (a new page for
// each type and after every 50th point of a type) are emitted as events, so the drawing side
// only has to start pages and draw lines where the events say.
#include "win/printing.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/engine_types.h"
#include "Database/transfer.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"

// Page_setup_accept stores the mode and both factors together, and only once both boxes have
// parsed. ComputePrintRect does not read these globals: it takes mode, size and factors as
// arguments, so the caller passes the current values. The factors start at 0, which in PRINT_SCALE
// gives an empty rectangle until real ones are entered.
int print_mode = PRINT_STRETCH;
uint16_t print_scale_x = 0;
uint16_t print_scale_y = 0;
print_rect_rec print_rect = {0, 0, 0, 0};
// PrintAbortProc polls this between events. While it stays true, each call made with the dialog
// open answers false, so it has to be false again before another job can run.
bool print_cancel = false;

// Holds each type number from 0 to 14 exactly once. Reordering it only reorders the pages, because
// titles, headers and lines are chosen by the type value and not by its position here.
const uint8_t listing_type_order[LISTING_TYPE_COUNT] = {1, 0, 2, 3, 4, 10, 11, 13, 9, 7, 14, 5, 12, 8, 6};

namespace {


// Element texts may be longer than a listing column; reads go into a buffer that holds any.
constexpr std::size_t ELEMENT_TEXT_MAX = 256;

// Copies src cut to what out (size bytes) holds.
void Copy_cut(char* out, std::size_t size, const char* src)
{
    // The terminator takes the last byte, so size must be at least 1; with 0 the subtraction would
    // wrap around.
    const std::size_t n = strnlen(src, size - 1);
    std::memcpy(out, src, n);
    out[n] = 0;
}

// The blanks to print after text, used as the width of an empty "%*s". A 7-character name in a
// 16-wide column gives 9. The result stops at 0 because printf reads a negative width as
// left-justified: a text 2 too long would otherwise still add 2 blanks.
int Pad(const char* text, int width)
{
    const int n = width - int(std::strlen(text));
    return n > 0 ? n : 0;
}

// A text parameter of a point, cut to what a listing column shows.
void Read_point_text(char* out, uint16_t pnum, uint8_t bpidx)
{
    char buf[ELEMENT_TEXT_MAX] = {};
    if (Db_gets(buf, pnum, BPINDEX, int(bpidx)) != AOK) buf[0] = 0;
    buf[ELEMENT_TEXT_MAX - 1] = 0;
    // 17 bytes are 16 characters and the terminator, matching the Pad(name, 16) of the callers;
    // out must hold that many.
    Copy_cut(out, 17, buf);
}

// The node's own dimension list (suction group, circuit, case) laid onto the dimensions of
// the parameter about to be read with DIMLIST.
void Node_dimensions(dimension_list* d, uint16_t pnum, uint8_t bpidx)
{
    // Unused dimensions must be 0, and the list stays all zero when the parameter is unknown.
    std::memset(d, 0, sizeof *d);
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return;
    const uint16_t dims[3] = {boot_octl_dim1, boot_octl_dim2, boot_octl_dim3};
    // Pairs by position: the node's first boot dimension goes to the parameter's first dimension
    // id, and so on up to three. The ids differ between parameters, so the list must be rebuilt
    // for each parameter read.
    for (int i = 0; i < pdef[pidx].dim_count && i < 3; ++i) {
        const uint8_t id = pdef[pidx].dim_ids[i];
        if (id < DIM_TABLE_SIZE) d->index[id] = Db_getval(dims[i], BPINDEX, int(bpidx));
    }
}

}  // namespace

void ComputePrintRect(const printer_metrics* printer, print_rect_rec* rect, int mode, int w, int h,
                      uint16_t sx, uint16_t sy)
{
    if (!printer || !rect) return;
    rect->left = rect->top = 0;
    switch (mode) {
    // With a width or horizontal resolution of 0 or less this returns early: left and top are
    // already 0, right and bottom keep what the caller had.
    case PRINT_BEST_FIT:
        // The screen's proportions kept on the page's full width.
        if (w <= 0 || printer->dpi_x <= 0) return;
        rect->right = printer->width;
        // The two resolutions correct for printers whose dots are not square. A 640 by 480 screen
        // on a page 2400 dots wide gives 1800 at 300 by 300 dpi, but 3600 when the vertical
        // resolution is 600. Doubles keep the triple product from overflowing.
        rect->bottom = int32_t(double(h) * printer->width * printer->dpi_y / (double(w) * printer->dpi_x));
        break;
    case PRINT_SCALE:
        rect->right = w * int32_t(sx);
        rect->bottom = h * int32_t(sy);
        break;
    // PRINT_STRETCH and any unknown mode fill the whole page.
    default:
        rect->right = printer->width;
        rect->bottom = printer->height;
        break;
    }
}

const char* BcastText(int code)
{
    switch (code) {
    case 0: return Get_phrase(FPH_No);
    case 1: return Get_phrase(FPH_Send);
    case 2: return Get_phrase(FPH_Receive);
    default: return "***";
    }
}

const char* InputTypeText(int code)
{
    switch (code) {
    case 11: return Get_phrase(FPH_Voltage);
    case 12: return Get_phrase(FPH_No_Voltage);
    case 13: return Get_phrase(FPH_Latching);
    case 14: return Get_phrase(FPH_Closed);
    case 15: return Get_phrase(FPH_Open);
    default: return "***";
    }
}

// Codes 13 and 14 also occur in InputTypeText with other meanings, so the point type must decide
// which of the two functions is asked.
const char* OutputTypeText(int code)
{
    switch (code) {
    case 13: return Get_phrase(FPH_N_Open);
    case 14: return Get_phrase(FPH_N_Closed);
    default: return "***";
    }
}

// out must hold PRINT_TEXT_MAX bytes; a type without a case leaves it empty.
char* Points_listing_line(char* out, int type, uint8_t bpidx)
{
    out[0] = 0;
    bp_addr a;
    Bp_from_bpidx(&a, uint8_t(type), bpidx);
    const char* addr = Bp_addr_text(&a);
    // Point 0 on a nonzero node marks a calculated point. It has no sensor or input type to show,
    // so types 0 and 2 print the Calc phrase instead.
    const bool calc = a.point == 0 && a.node != 0;
    char name[17], col[PRINT_TEXT_MAX];
    switch (type) {
    case 0:
    case 1: {
        Read_point_text(name, digi_name, bpidx);
        const char* bc = BcastText(Db_getval(digi_bcast, BPINDEX, int(bpidx)));
        const int vt = Db_getval(digi_value_type, BPINDEX, int(bpidx));
        const char* last = type == 1 ? OutputTypeText(vt) : calc ? Get_phrase(FPH_Calc) : InputTypeText(vt);
        // The widths must agree with Listing_column_header. Counting from 0, the name starts at
        // column 7 (6 + 1), the broadcast text at 26 (7 + 16 + 3) and the last text at 38 (26 + 10
        // + 2).
        std::snprintf(out, PRINT_TEXT_MAX, "%-6.6s %s   %*s%s  %*s%s", addr, name, Pad(name, 16), "", bc,
                      Pad(bc, 10), "", last);
        break;
    }
    case 2: {
        Read_point_text(name, anlg_name, bpidx);
        const char* bc = BcastText(Db_getval(anlg_bcast, BPINDEX, int(bpidx)));
        if (calc) {
            const uint8_t unit = Db_units_get(nullptr, anlg_current_value, BPINDEX, int(bpidx));
            std::snprintf(col, sizeof col, "%s (%s)", Get_phrase(FPH_Calc), Get_list_text(LIS_UNITS, unit));
        } else {
            std::snprintf(col, sizeof col, "%s",
                          Get_list_text(LIS_ANALOG_SENSOR, Db_getval(anlg_value_type, BPINDEX, int(bpidx))));
        }
        std::snprintf(out, PRINT_TEXT_MAX, "%-6.6s %s   %*s%s  %*s%.40s", addr, name, Pad(name, 16), "", bc,
                      Pad(bc, 10), "", col);
        break;
    }
    case 3:
        Read_point_text(name, anlg_name, bpidx);
        std::snprintf(out, PRINT_TEXT_MAX, "%-6.6s %s   %*s%s", addr, name, Pad(name, 16), "",
                      Get_list_text(LIS_ANALOG_OUTPUT, Db_getval(anlg_value_type, BPINDEX, int(bpidx))));
        break;
    case 4: {
        Read_point_text(name, octl_name, bpidx);
        dimension_list d;
        // The case type and the target each get their own dimension list, since their parameters
        // may be dimensioned differently.
        Node_dimensions(&d, rf52_type, bpidx);
        Copy_cut(col, 17, Get_list_text(LIS_CASE_TYPE, Db_getval(rf52_type, DIMLIST, &d)));
        Node_dimensions(&d, rf52_temp_target_sp, bpidx);
        float target = 0.0f;
        Db_getf(&target, rf52_temp_target_sp, DIMLIST, &d);
        // A 3-wide address and 4 blanks still put the name at column 7. The target starts at
        // column 39 (26 + 11 + 2); a case type longer than 11 characters pushes it right, as up to
        // 16 are printed.
        std::snprintf(out, PRINT_TEXT_MAX, "%-3.3s    %s   %*s%.16s  %*s%5.1f", addr, name, Pad(name, 16), "", col,
                      Pad(col, 11), "", double(Fmt_to_display(target, 18)));
        break;
    }
    // These two types take their name from hvac_unit_name, which is read through the node's
    // dimensions and not by board point index.
    case 5:
    case 12: {
        dimension_list d;
        Node_dimensions(&d, hvac_unit_name, bpidx);
        char buf[ELEMENT_TEXT_MAX] = {};
        if (Db_gets(buf, hvac_unit_name, DIMLIST, &d) != AOK) buf[0] = 0;
        buf[ELEMENT_TEXT_MAX - 1] = 0;
        Copy_cut(name, sizeof name, buf);
        std::snprintf(out, PRINT_TEXT_MAX, "%-3.3s    %s", addr, name);
        break;
    }
    case 6: case 7: case 8: case 9: case 10: case 11: case 13: case 14:
        Read_point_text(name, octl_name, bpidx);
        std::snprintf(out, PRINT_TEXT_MAX, "%-3.3s    %s", addr, name);
        break;
    default:
        break;
    }
    return out;
}

char* Listing_title(char* out, int type)
{
    // Indexed by type. The zeros at 7 and 14 are not reached, because those types share one phrase
    // and differ only in the bracketed one.
    static const uint16_t titles[16] = {2171, 2490, 2665, 3110, 187, 2553, 1059, 0, 3125, 361, 1024, 818, 481, 767, 0, 420};
    if (type == 7 || type == 14)
        std::snprintf(out, PRINT_TEXT_MAX, "%s (%s)", Get_phrase(FPH_Light_Panel), Get_phrase(type == 7 ? FPH_Square_D : FPH_Cutler_Hammer));
    else
        std::snprintf(out, PRINT_TEXT_MAX, "%s", Get_phrase(type >= 0 && type < 16 ? titles[type] : 2020));
    return out;
}

char* Listing_column_header(char* out, int type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
        // The column starts come to 7, 26 and 38, the same as in the lines of Points_listing_line;
        // change both together.
        std::snprintf(out, PRINT_TEXT_MAX, "%-6.6s %-18.18s %-11.11s %s", Get_phrase(FPH_Bd_Pt), Get_phrase(FPH_Name),
                      Get_phrase(FPH_Bcast), Get_phrase(type == 2 ? FPH_Type : FPH_On));
        break;
    case 3:
        std::snprintf(out, PRINT_TEXT_MAX, "%-6.6s %-18.18s %s", Get_phrase(FPH_Bd_Pt), Get_phrase(FPH_Name), Get_phrase(FPH_Range));
        break;
    case 4:
        std::snprintf(out, PRINT_TEXT_MAX, "%-6.6s %-18.18s %-12.12s %s", Get_phrase(FPH_Addr), Get_phrase(FPH_Name),
                      Get_phrase(FPH_Type), Get_phrase(FPH_Target));
        break;
    default:
        std::snprintf(out, PRINT_TEXT_MAX, "%-6.6s %s", Get_phrase(FPH_Addr), Get_phrase(FPH_Name));
        break;
    }
    return out;
}

// Returns the number of point lines, without titles or headers. The sink's page and line members
// are called unchecked, so both must be set.
int Build_points_listing(const Listing_sink& sink)
{
    bool open = false;
    int lines = 0;
    for (const uint8_t type : listing_type_order) {
        uint8_t list[256] = {};
        // list[0] is the count and the points follow from list[1]; 256 bytes hold the largest
        // count, 255. A type that fails to read or has no points produces no event, so it gets no
        // page.
        if (Db_getbp(list, type, "") != AOK || list[0] == 0) continue;
        sink.page(sink.ctx, LISTING_OPEN_TYPE, type);
        open = true;
        int counter = LISTING_FIRST_LINE;
        for (int i = 0; i < list[0]; ++i) {
            char text[PRINT_TEXT_MAX];
            Points_listing_line(text, type, list[1 + i]);
            sink.line(sink.ctx, counter++, text);
            ++lines;
            // The line position restarts on each page while i runs on through the type. With 50
            // points a page, 120 points break after the 50th and the 100th, and the last page
            // holds 20.
            if ((i + 1) % LISTING_POINTS_PER_PAGE == 0) {
                sink.page(sink.ctx, LISTING_CONTINUE, type);
                counter = LISTING_FIRST_LINE;
            }
        }
    }
    // Sent once, after the last type, and only if a page was opened; between types the next
    // LISTING_OPEN_TYPE is the only signal.
    if (open) sink.page(sink.ctx, LISTING_CLOSE, 0);
    return lines;
}

// lines needs one row without session and five with it; the return value says how many were
// filled. Group 3, number 12 prints as "#03-0012".
int Screen_ident_lines(char (*lines)[PRINT_TEXT_MAX], const screen_rec* screen, bool session)
{
    if (!screen) return 0;
    std::snprintf(lines[0], PRINT_TEXT_MAX, "%s #%02d-%04d  %s", Get_phrase(FPH_Screen), int(screen->group),
                  int(screen->number), screen->title ? screen->title : "");
    if (!session) return 1;
    static const char* const access[3] = {"General", "Settings", "Configuration"};
    std::snprintf(lines[1], PRINT_TEXT_MAX, "Access type: %s",
                  screen->attribute < 3 ? access[screen->attribute] : "Unknown");
    std::snprintf(lines[2], PRINT_TEXT_MAX, "Num of variable fields: %d", int(screen->field_count));
    std::snprintf(lines[3], PRINT_TEXT_MAX, "Num of fixed fields: %d", int(screen->text_count));
    std::snprintf(lines[4], PRINT_TEXT_MAX, "Refresh on clock: %s", screen->u_flag ? "TRUE" : "FALSE");
    return 5;
}

const char* Print_version_text()
{
    // Static because the caller gets a pointer into it; the next call refills the same buffer.
    static version_info sw_version;
    Db_version_info(&sw_version, XFER_SOFTWARE_VERSION, -1);
    sw_version.text[sizeof sw_version.text - 1] = 0;
    return sw_version.text;
}

namespace {

// A text parameter cut to a heading's width; "" when it cannot be read.
char* Print_text_param(char* out, uint16_t pnum)
{
    char buf[ELEMENT_TEXT_MAX] = {};
    if (Db_gets(buf, pnum) != AOK) buf[0] = 0;
    buf[ELEMENT_TEXT_MAX - 1] = 0;
    Copy_cut(out, PRINT_TEXT_MAX, buf);
    return out;
}

}  // namespace

char* Print_store_name(char* out) { return Print_text_param(out, syst_store_name); }

char* Print_unit_name(char* out) { return Print_text_param(out, syst_qrc38_name); }

char* Print_site_text(char* out)
{
    // Each name needs its own buffer, as both are read before the one snprintf joins them.
    char site[PRINT_TEXT_MAX], unit[PRINT_TEXT_MAX];
    std::snprintf(out, PRINT_TEXT_MAX, "%s  %s", Print_store_name(site), Print_unit_name(unit));
    return out;
}

char* Print_date_text(char* out)
{
    date_rec now;
    Get_date_time(&now);
    char buf[DATE_TEXT_SIZE] = {};
    Format_date_time(buf, &now, 17, Db_getval(syst_mmiunits_date), Db_getval(syst_mmiunits_time));
    Copy_cut(out, PRINT_TEXT_MAX, buf);
    return out;
}

// For an owner 800 wide at x 100 and a dialog 400 wide, x is 100 + 400 - 200 = 300. With the owner
// at 1700 on a 1920-wide screen the centred 1900 is pulled back to 1520.
void Centre_on_owner(int ox, int oy, int ow, int oh, int dw, int dh, int sw, int sh, int* x, int* y)
{
    int cx = ox + ow / 2 - dw / 2;
    int cy = oy + oh / 2 - dh / 2;
    // Clamped the upper bound first so a dialog larger than the screen still starts at 0.
    if (cx > sw - dw) cx = sw - dw;
    if (cy > sh - dh) cy = sh - dh;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    *x = cx;
    *y = cy;
}

namespace {

// A factor box: empty keeps the factor; otherwise a whole number 0 to 65535.
bool Parse_factor(const char* text, uint16_t* factor, bool* given)
{
    *given = false;
    // A null text counts as an empty box: it succeeds and leaves the factor alone.
    if (!text) return true;
    while (*text == ' ') ++text;
    std::size_t n = std::strlen(text);
    while (n && text[n - 1] == ' ') --n;
    if (n == 0) return true;
    long v = 0;
    const auto r = std::from_chars(text, text + n, v);
    // The end pointer must reach the end of the text, so "12x" and "1.5" are refused instead of
    // being read as 12 and 1. from_chars takes no plus sign either.
    if (r.ec != std::errc() || r.ptr != text + n || v < 0 || v > 65535) return false;
    *factor = uint16_t(v);
    *given = true;
    return true;
}

}  // namespace

bool Page_setup_accept(int checked_mode, const char* x_text, const char* y_text)
{
    // Parsing goes into local copies that start from the current factors. An empty box therefore
    // keeps its factor, and an error in the second box does not leave the first one changed.
    uint16_t fx = print_scale_x, fy = print_scale_y;
    bool gx = false, gy = false;
    if (!Parse_factor(x_text, &fx, &gx) || !Parse_factor(y_text, &fy, &gy)) {
        PcPrintf("ERROR: scale factor must be a whole number from 0 to 65535\n");
        return false;
    }
    if (checked_mode != PRINT_BEST_FIT && checked_mode != PRINT_STRETCH && checked_mode != PRINT_SCALE)
        checked_mode = PRINT_BEST_FIT;
    // The factors are stored in every mode, so they are still there when PRINT_SCALE is chosen
    // later.
    print_mode = checked_mode;
    print_scale_x = fx;
    print_scale_y = fy;
    return true;
}

// Returns true to go on printing and false to abort. Without an open dialog it goes on without
// looking at print_cancel.
bool PrintAbortProc(bool dialog_open, bool (*pump_one)())
{
    if (!dialog_open) return true;
    // Handles waiting events one at a time until pump_one reports false. The flag is tested before
    // each, so a cancel raised by one event stops the loop before the next.
    while (!print_cancel && pump_one && pump_one()) {
    }
    return !print_cancel;
}
