// The text viewer's lines: a header with the file name and, room permitting, its date; then one
// line of the text per screen line from the first shown line, cut to a window of columns from
// the first shown column. Two-byte characters are never split: one that starts before the
// window shows as a blank, one that would cross the window's end is left out. The header also
// writes the viewer's position and the text's size on the message line.
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/key_rings.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/screens.h"
#include "flash/file_layer.h"
#include "kernel/calendar.h"
#include "text/lcd_charset.h"

namespace {

constexpr const char* USER_DIR_PREFIX = "/User/";
constexpr int SHOWN_LINES = 20;
constexpr int SHOWN_COLUMNS = 40;
constexpr int MAX_WIDTH = 40;

// The date format that fits the room left beside the name; 0 for none.
int Date_code_for_room(int room)
{
    if (room > 21) return 20;
    if (room >= 20) return 18;
    if (room == 19) return 17;
    if (room == 18) return 16;
    if (room == 17) return 15;
    if (room >= 10) return 81;
    return 0;
}

void Show_position()
{
    char text[2 * MSG_LINE_WIDTH + 1];
    const int n = std::snprintf(text, sizeof text, "%s %d-%d, %s %d-%d", "Row", int(txview_y) + 1,
                                int(txview_y) + SHOWN_LINES, "Col", int(txview_x) + 1,
                                int(txview_x) + SHOWN_COLUMNS);
    char totals[32];
    const int t = std::snprintf(totals, sizeof totals, "%d,%d", int(txview_length), int(txview_width));
    char line[4 * MSG_LINE_WIDTH];
    const int with_max = MSG_LINE_WIDTH - (n + 3 + t + 1);
    if (with_max > 0)
        std::snprintf(line, sizeof line, "%s%*s%s %s", text, with_max, "", "Max", totals);
    else if (MSG_LINE_WIDTH - (n + t) > 0)
        std::snprintf(line, sizeof line, "%s%*s%s", text, MSG_LINE_WIDTH - (n + t), "", totals);
    else
        std::snprintf(line, sizeof line, "%s", text);
    Show_msg_line(line);
}

void Header(int w)
{
    const char* name = txview.path;
    const size_t prefix = std::strlen(USER_DIR_PREFIX);
    if (std::strncmp(name, USER_DIR_PREFIX, prefix) == 0) name += prefix;
    int len = int(std::strlen(name));
    if (len > w) {
        name += len - w;
        len = w;
    }
    char* out = line_value.text;
    std::memcpy(out, name, size_t(len));
    out[len] = 0;
    const int code = Date_code_for_room(w - len);
    const uint32_t t = code != 0 ? File_mtime(txview.path) : 0;
    if (t != 0) {
        date_rec r{};
        Secs_to_date_time(&r, t);
        char date[DATE_TEXT_SIZE] = {};
        Format_date_time(date, &r, code, Db_getval(syst_mmiunits_date), Db_getval(syst_mmiunits_time));
        int blanks = w - len - int(std::strlen(date));
        if (blanks < 1) blanks = 1;
        std::snprintf(out + len, size_t(LINE_VALUE_TEXT_SIZE - len), "%*s%s", blanks, "", date);
    }
    Show_position();
}

bool Ends_line(char c) { return c == '\n' || c == 0; }

void Text_line(int o, int w)
{
    const char* b = txview.buffer;
    const int32_t size = txview.size;
    const int32_t n = o + txview_y;
    if (n > txview_length || Txview_entry_pos(n) <= size) return;
    const int32_t start = Txview_line_start(n);
    if (start < 0 || start >= size) return;
    const int32_t v = start + txview_x;
    if (v >= size) return;
    int32_t p = start;
    while (p < v) {
        if (Ends_line(b[p])) return;
        p += Is_lcd_lead(uint8_t(b[p])) ? 2 : 1;
    }
    char* out = line_value.text;
    int k = 0;
    if (p > v) out[k++] = ' ';
    const int32_t end = v + w < size ? v + w : size;
    while (p < end && !Ends_line(b[p])) {
        if (Is_lcd_lead(uint8_t(b[p]))) {
            if (p + 2 > end) break;  // would cross the window's end: left out whole
            out[k++] = b[p];
            out[k++] = b[p + 1];
            p += 2;
        } else {
            out[k++] = b[p++];
        }
    }
    out[k] = 0;
}

}  // namespace

void Get_txview_line()
{
    line_value.kind = LINE_KIND_TEXT;
    line_value.text[0] = 0;
    if (global_v_fld == nullptr) return;
    int w = global_v_fld->width;
    if (w > MAX_WIDTH) w = MAX_WIDTH;
    if (global_v_fld->o == 0) Header(w);
    else Text_line(global_v_fld->o, w);
}
