// The message line: the record `msg_line`, its keep modes and time-out, and row 23.
//
// Showing writes row 23 at once; the stored text changes only when no keep mode protects it,
// otherwise the new text goes to a scratch record and lasts until the next paint from the
// record. Formats come from the phrase tables or from code; before one is used it is checked
// to take exactly the argument supplied, so a wrong translation can never read past it.
#include "Mmi/msg_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Mmi/editor.h"
#include "network/network.h"
#include "Mmi/popup_list.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"

msg_line_rec msg_line{};
uint8_t amxshift_pressed = 0;

namespace {

constexpr char SHIFT_MARK = char(0x80);

msg_line_rec scratch{};
bool blink_shown = false;

enum class arg_kind { integer, string };

// True when fmt holds at most one conversion and that conversion takes `kind`; "%%" passes,
// '*' and 'n' never do.
bool Format_takes(const char* fmt, arg_kind kind)
{
    int conversions = 0;
    for (const char* p = fmt; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (*p == '\0') return false;
        const bool ok = kind == arg_kind::string ? *p == 's' : std::strchr("dicuxX", *p) != nullptr;
        if (!ok || ++conversions > 1) return false;
    }
    return true;
}

void Write_row(const msg_line_rec& rec)
{
    char cells[MSG_LINE_WIDTH];
    std::memset(cells, ' ', sizeof cells);
    std::memcpy(cells, rec.text, strnlen(rec.text, MSG_LINE_WIDTH));
    if (amxshift_pressed != 0) cells[MSG_LINE_WIDTH - 1] = SHIFT_MARK;
    Write_cells(0, MSG_LINE_ROW, cells, MSG_LINE_WIDTH, MSG_LINE_ATTR);
    if (edit_mode != EDIT_NONE && rec.highlight_count > 0)
        Recolour_cells(rec.highlight_col, MSG_LINE_ROW, rec.highlight_count, rec.highlight_colour);
}

// Keeps at most 40 characters; the blanks after them are written, not stored, except for an
// empty text, which is stored as a row of blanks (the caller empties it when it must).
void Store_text(msg_line_rec& rec, const char* text)
{
    size_t n = strnlen(text, MSG_LINE_WIDTH);
    if (n == 0) {
        n = MSG_LINE_WIDTH;
        std::memset(rec.text, ' ', n);
    } else {
        std::memmove(rec.text, text, n);
    }
    rec.text[n] = '\0';
}

void Show_formatted(const char* format, arg_kind kind, ...)
{
    char buffer[MSG_FORMAT_BUFFER];
    if (!Format_takes(format, kind)) {
        // A format that does not fit its argument is shown as it stands rather than expanded.
        Show_msg_line(format);
        return;
    }
    va_list ap;
    va_start(ap, kind);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(buffer, sizeof buffer, format, ap);
#pragma GCC diagnostic pop
    va_end(ap);
    Show_msg_line(buffer);
}

}  // namespace

void Show_msg_line(const char* text)
{
    if (text == nullptr) text = "";
    msg_line_rec* target = &msg_line;
    const bool editing = edit_mode != EDIT_NONE;
    if (msg_line.timeout == MSG_KEEP_WHILE_POPUP || msg_line.timeout == MSG_KEEP_WHILE_EDITING) {
        const bool keep = msg_line.text[0] != '\0' &&
                          (msg_line.timeout == MSG_KEEP_WHILE_POPUP ? popup_list.state != POPUP_CLOSED
                                                                    : editing);
        if (keep) {
            target = &scratch;
            if (editing) {
                scratch.highlight_count = 1;
                scratch.highlight_col = MSG_LINE_WIDTH - 1;
                scratch.highlight_colour = 0;
            }
        } else {
            msg_line.timeout = 0;
        }
    } else if (msg_line.timeout > 0) {
        msg_line.timeout = 0;
    }
    Store_text(*target, text);
    Write_row(*target);
    // While shift is held the blanks stay stored, so the line counts as shown.
    if (text[0] == '\0' && amxshift_pressed == 0) target->text[0] = '\0';
}

void Show_msg_fmt_int(const char* format, int value)
{
    Show_formatted(format == nullptr ? "" : format, arg_kind::integer, value);
}

void Show_phrase_msg(uint16_t id)
{
    Show_msg_line(Get_phrase(id));
}

void Show_phrase_centered(uint16_t id)
{
    const char* phrase = Get_phrase(id);
    const int len = int(strnlen(phrase, MSG_LINE_WIDTH));
    char line[MSG_FORMAT_BUFFER];
    std::snprintf(line, sizeof line, "%*s%s", (MSG_LINE_WIDTH - len) / 2, "", phrase);
    Show_msg_line(line);
}

void Show_phrase_for(uint16_t id, int32_t seconds)
{
    Show_phrase_centered(id);
    Set_msg_timeout(seconds);
}

void Show_phrase_fmt_phrase(uint16_t a, uint16_t b)
{
    Show_formatted(Get_phrase(a), arg_kind::string, Get_phrase(b));
}

void Show_phrase_fmt_str(uint16_t a, const char* text)
{
    Show_formatted(Get_phrase(a), arg_kind::string, text == nullptr ? "" : text);
}

void Show_phrase_fmt_int(uint16_t a, int value)
{
    Show_formatted(Get_phrase(a), arg_kind::integer, value);
}

void Set_msg_timeout(int32_t n)
{
    if (n > 0) {
        msg_line.timeout = Db_getval(syst_current_on_sec) + n;
    } else if (n == 0) {
        Show_msg_line("");
    } else {
        msg_line.timeout = n;
    }
}

void Paint_msg_line()
{
    char progress[MSG_LINE_WIDTH + 1];
    if (edit_mode == EDIT_NONE && Network_progress_text(progress)) {
        Store_text(msg_line, progress);
        msg_line.timeout = 0;
    } else if (msg_line.text[0] != '\0' && msg_line.timeout == MSG_KEEP_WHILE_POPUP &&
               popup_list.state == POPUP_CLOSED) {
        msg_line.text[0] = '\0';
        msg_line.timeout = 0;
    }
    Write_row(msg_line);
}

void Reset_msg_highlight()
{
    msg_line.highlight_count = 1;
    msg_line.highlight_col = MSG_LINE_WIDTH - 1;
    msg_line.highlight_colour = 0;
}

bool Network_progress_text(char* out)
{
    out[0] = '\0';
    if (Db_getval(rscn_show_message, 1) == 0) return false;
    const int32_t kind = Db_getval(rscn_show_message, 2);
    const int32_t node = Db_getval(rscn_show_message, 3);
    const int32_t polls = Db_getval(rscn_show_message, 4);
    const size_t size = MSG_LINE_WIDTH + 1;
    bool blinking = false;
    switch (kind) {
    case 1:
        std::snprintf(out, size, "%s %d", "Upload description file from node:", int(node));
        blinking = true;
        break;
    case 2:
        std::snprintf(out, size, "%s %d", "Upload file failed in node:", int(node));
        break;
    case 3: {
        const uint32_t address = uint32_t(node);
        char ip[16] = "";
        Format_ip_address(&address, ip);
        std::snprintf(out, size, "%s %d %s %s", "IP Polling [", int(polls), "]:", ip);
        break;
    }
    case 5:
        std::snprintf(out, size, "%s", "Verifying SNMP NODE...");
        blinking = true;
        break;
    case 6:
        std::snprintf(out, size, "%s", "Wait for SNMP rescanning...");
        blinking = true;
        break;
    case 7:
        std::snprintf(out, size, "%s", "Wait for next IP poll...");
        break;
    default:
        return false;
    }
    if (blinking) {
        blink_shown = !blink_shown;
        if (!blink_shown) out[0] = '\0';
    }
    return true;
}

void Msg_line_tick()
{
    if (msg_line.timeout > 0 && Db_getval(syst_current_on_sec) >= msg_line.timeout)
        Set_msg_timeout(0);
}

void Msg_line_edit_ended()
{
    if (msg_line.text[0] != '\0' && msg_line.timeout == MSG_KEEP_WHILE_EDITING) {
        msg_line.timeout = 0;
        Show_msg_line("");
    }
}

void Msg_line_rebuild_clear()
{
    msg_line.text[0] = '\0';
    msg_line.timeout = 0;
    Reset_msg_highlight();
    Paint_msg_line();
}

void Show_deferred_msg()
{
    if (msg_line.deferred[0] == '\0') return;
    char text[sizeof msg_line.deferred];
    std::memcpy(text, msg_line.deferred, sizeof text);
    msg_line.deferred[0] = '\0';
    Show_msg_line(text);
}

void Set_deferred_msg(const char* text)
{
    if (text == nullptr) text = "";
    const size_t n = strnlen(text, sizeof msg_line.deferred - 1);
    std::memcpy(msg_line.deferred, text, n);
    msg_line.deferred[n] = '\0';
}
