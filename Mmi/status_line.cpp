// The start-up status line and the keypad test screen.
//
// The status line runs before the user-interface task paints anything and while no window
// paint can happen, so after writing its cells it renders them into the device image itself
// (Set_refresh_position + Render_cell) rather than waiting for the next refresh. The keypad test
// draws each key of a fixed picture as a label, boxed for most keys, in attribute 1 once the
// key was pressed and 0 before.
#include "Mmi/status_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Mmi/draw.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"
#include "ids/field_phrases.h"

uint8_t test_keys[128] = {};
uint8_t test_key = 0;
uint8_t test_process_keys = 0;

namespace {

constexpr int STATUS_TEXT_MAX = 40;
constexpr int FORMAT_BUFFER = 2000;
constexpr int32_t SUCCESS_SECONDS = 10;
constexpr uint8_t REFRESH_FIELDS = 3;

struct key_picture {
    const char* label;
    uint8_t key;
    int8_t col, row, width, height;
    bool own_style;  // the display's style (else always rectangular)
    bool boxed;
};

// The keypad as drawn: function keys, the navigation keys around Enter, the arrows and the
// digit block.
constexpr key_picture keypad_picture[] = {
    {"F1", 1, 9, 2, 4, 1, true, true},      {"F2", 2, 15, 2, 4, 1, true, true},
    {"F3", 3, 20, 2, 4, 1, true, true},     {"F4", 4, 26, 2, 4, 1, true, true},
    {"E", 16, 9, 4, 4, 1, true, true},      {"M", 15, 26, 4, 4, 1, true, true},
    {"P", 13, 9, 6, 4, 1, true, true},      {"U", 17, 26, 6, 4, 1, true, true},
    {"N", 14, 9, 8, 4, 1, true, true},      {"D", 18, 26, 8, 4, 1, true, true},
    {"\x80", 23, 16, 5, 7, 1, false, true}, {"Enter", 21, 16, 7, 7, 3, true, false},
    {"\x82", 25, 16, 9, 7, 1, false, true}, {"<", 22, 14, 7, 1, 5, false, true},
    {">", 24, 24, 7, 1, 5, false, true},
    {"1", '1', 14, 12, 3, 3, true, true},   {"2", '2', 18, 12, 3, 3, true, true},
    {"3", '3', 22, 12, 3, 3, true, true},   {"4", '4', 14, 15, 3, 3, true, true},
    {"5", '5', 18, 15, 3, 3, true, true},   {"6", '6', 22, 15, 3, 3, true, true},
    {"7", '7', 14, 18, 3, 3, true, true},   {"8", '8', 18, 18, 3, 3, true, true},
    {"9", '9', 22, 18, 3, 3, true, true},   {"+", 20, 14, 21, 3, 3, true, true},
    {"0", '0', 18, 21, 3, 3, true, true},   {"S", 127, 22, 21, 3, 3, true, true},
};
static_assert(sizeof keypad_picture / sizeof keypad_picture[0] == KEYPAD_TEST_KEYS);

void Draw_key_box(int col, int row, int width, int height, uint8_t key, int style, bool boxed,
                  const char* label)
{
    const int attr = test_keys[key & 0x7F] ? 1 : 0;
    const int len = int(std::strlen(label));
    Write_cells(col + (width - len) / 2, row, label, len, attr);
    if (boxed) Draw_box_cells(col, row - height / 2, width, height, 1, attr, style);
}

bool All_keys_pressed()
{
    for (const key_picture& k : keypad_picture)
        if (!test_keys[k.key]) return false;
    return true;
}

// Bytes of text that fit in `cells` cells without splitting a two-byte character.
int Fit_cells(const char* text, int len, int cells)
{
    int n = 0;
    while (n < len) {
        const int step = Is_lcd_lead(static_cast<uint8_t>(text[n])) ? 2 : 1;
        if (n + step > cells || n + step > len) break;
        n += step;
    }
    return n;
}

}  // namespace

int Status_line_write(int col, int row, const char* text, int width, int attribute)
{
    if (text == nullptr) text = "";
    if (lcd_output.image == nullptr || !bAmxStyle) return int(std::strlen(text));
    if (col < 0 || col >= LCD_COLS || row < 0 || row >= LCD_ROWS || width <= 0)
        return col + width;
    if (width > LCD_COLS - col) width = LCD_COLS - col;

    char cells[LCD_COLS];
    std::memset(cells, ' ', sizeof cells);
    const int len = int(strnlen(text, STATUS_TEXT_MAX));
    std::memcpy(cells, text, size_t(Fit_cells(text, len, width)));
    Write_cells(col, row, cells, width, attribute);
    for (int c = col; c < col + width; ++c)
        if (Set_refresh_position(c, row)) Render_cell(lcd_output);
    return col + width;
}

int Status_line_text(const char* text)
{
    return Status_line_write(STATUS_LINE_COL, STATUS_LINE_ROW, text, STATUS_LINE_WIDTH,
                             STATUS_LINE_ATTR);
}

int Status_line_phrase(uint16_t id)
{
    return Status_line_text(Get_phrase(id));
}

int Status_line_printf(const char* format, ...)
{
    char text[FORMAT_BUFFER];
    va_list ap;
    va_start(ap, format);
    const int n = format ? std::vsnprintf(text, sizeof text, format, ap) : -1;
    va_end(ap);
    if (n < 0) text[0] = '\0';
    return Status_line_text(text);
}

void Keypad_test_screen()
{
    const int style = bAmxStyle ? 0 : 2;
    for (const key_picture& k : keypad_picture)
        Draw_key_box(k.col, k.row, k.width, k.height, k.key, k.own_style ? style : 0, k.boxed,
                     k.label);
}

int Keypad_test_key(int key)
{
    test_key = static_cast<uint8_t>(key);
    if (key < 1 || key > 127) return 0;
    test_keys[key] = 1;
    Raise_refresh_mode(REFRESH_FIELDS);
    if (All_keys_pressed()) {
        Show_phrase_centered(FPH_Operation_Successful);
        Set_msg_timeout(SUCCESS_SECONDS);
    }
    Refresh_screen();
    return 1;
}
