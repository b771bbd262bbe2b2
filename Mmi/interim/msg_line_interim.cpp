// The message line: one stored text with its time-out, written over row 23 in attribute 1.
#include "Mmi/interim/msg_line_interim.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/phrases.h"

msg_line_rec msg_line{};

namespace {

constexpr int MSG_LINE_ATTR = 1;

void Paint_line()
{
    char cells[MSG_LINE_WIDTH];
    std::memset(cells, ' ', sizeof cells);
    std::memcpy(cells, msg_line.text, strnlen(msg_line.text, MSG_LINE_WIDTH));
    Write_cells(0, MSG_LINE_ROW, cells, MSG_LINE_WIDTH, MSG_LINE_ATTR);
}

}  // namespace

void Show_msg_line(const char* text)
{
    // Negative keep modes survive a new text; a running deadline belongs to the old text and is
    // dropped so that it does not apply to the new one.
    if (msg_line.timeout > 0) msg_line.timeout = 0;
    if (text == nullptr) text = "";
    const size_t n = strnlen(text, MSG_LINE_WIDTH);
    std::memcpy(msg_line.text, text, n);
    msg_line.text[n] = '\0';
    Paint_line();
}

void Show_phrase_centered(uint16_t id)
{
    const char* phrase = Get_phrase(id);
    // A phrase of 7 characters gets (40 - 7) / 2 = 16 leading blanks; one of 40 or more gets none
    // and is cut by Show_msg_line.
    const int len = int(strnlen(phrase, MSG_LINE_WIDTH));
    char line[2000];
    std::snprintf(line, sizeof line, "%*s%s", (MSG_LINE_WIDTH - len) / 2, "", phrase);
    Show_msg_line(line);
}

void Set_msg_timeout(int32_t n)
{
    if (n > 0) {
        // Stored as an absolute running second, not as a remaining time.
        msg_line.timeout = Db_getval(syst_current_on_sec) + n;
    } else if (n == 0) {
        Show_msg_line("");
    } else {
        msg_line.timeout = n;
    }
}

void Paint_msg_line()
{
    Paint_line();
}
