// PC keyboard, mouse and wheel to keypad codes: the key-down and character tables, the
// device-styled filter, the wide characters of the input method, clicks on cells and the
// wheel. Each posted code goes to the user-interface task through Post_to_mmi; a key dropped
// for want of a message buffer is dropped without notice, as on the unit.
#include "win/keypad_input.h"

#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "kernel/message.h"
#include "win/shell_services.h"

uint16_t last_keydown_vk = 0;

namespace {

Keypad_input_hooks hooks{};

// One row of the key-down table: the code without modifiers, with Shift, with Ctrl.
struct key_row {
    uint16_t vk;
    uint8_t plain, shift, ctrl;
};

// Tab's Ctrl column is a focus move, handled before the table.
constexpr key_row key_table[] = {
    {PC_KEY_TAB, 152, 150, 152},
    {PC_KEY_ESCAPE, 16, 16, 16},
    {PC_KEY_END, 16, 16, 16},
    {PC_KEY_PRIOR, 17, 17, 17},
    {PC_KEY_NEXT, 18, 18, 18},
    {PC_KEY_HOME, 15, 143, 15},
    {PC_KEY_SCROLL, 143, 143, 143},
    {PC_KEY_LEFT, 22, 150, 13},
    {PC_KEY_UP, 23, 23, 23},
    {PC_KEY_RIGHT, 24, 152, 14},
    {PC_KEY_DOWN, 25, 25, 25},
    {PC_KEY_INSERT, 177, 177, 177},
    {PC_KEY_DELETE, 176, 176, 176},
    {PC_KEY_F1, 1, 1, 1},
    {PC_KEY_F2, 2, 2, 2},
    {PC_KEY_F3, 3, 3, 3},
    {PC_KEY_F4, 4, 4, 4},
    {PC_KEY_F5, 129, 129, 129},
    {PC_KEY_F6, 130, 130, 130},
    {PC_KEY_F7, 131, 131, 131},
    {PC_KEY_F8, 132, 132, 132},
    {PC_KEY_F9, 9, 9, 9},
    {PC_KEY_F11, 11, 11, 11},
    {PC_KEY_F12, 12, 12, 12},
};

bool Typeable(uint32_t ch, int language)
{
    if (ch == 0 || ch > 255 || language < 0 || language >= LCD_LANGUAGES) return false;
    const auto& entry = lcd_charset[ch];
    return entry[LCD_CHARSET_KIND] == LCD_KIND_CHAR && (entry[LCD_CHARSET_MASK] >> language & 1);
}

// Posts a found code, or refuses it in the device-styled display when a keypad has no such key.
int Post_code(int code)
{
    if (code <= 0 || code > 255) return 0;
    if (bAmxStyle && !IsDeviceKeypadCode(code)) return 0;
    Post_to_mmi(static_cast<uint8_t>(code));
    return 1;
}

}  // namespace

void Install_keypad_input_hooks(const Keypad_input_hooks& h) { hooks = h; }
void Reset_keypad_input_hooks() { hooks = Keypad_input_hooks{}; }

int Key_down_code(uint16_t vk, unsigned modifiers, bool device_styled)
{
    const bool ctrl = modifiers & PC_MOD_CTRL;
    const bool shift = modifiers & PC_MOD_SHIFT;
    if (vk == PC_KEY_SHIFT) return device_styled ? 127 : 0;
    for (const key_row& row : key_table) {
        if (row.vk != vk) continue;
        if (ctrl && vk == PC_KEY_TAB) return PC_KEYDOWN_FOCUS_SESSION;
        if (ctrl) return row.ctrl;
        return shift ? row.shift : row.plain;
    }
    return 0;
}

int Char_code(uint32_t ch, uint16_t vk, bool ctrl_down, bool device_styled, int language)
{
    switch (ch) {
    case 8: return 26;
    case 13: return 21;
    case '+': return vk == PC_KEY_ADD ? 20 : 43;
    case '-': return vk == PC_KEY_SUBTRACT ? 20 : 45;
    case '`': return 143;
    case 24:
    case 3:
    case 22:
        // Only the real Ctrl+X, C, V: a control character from elsewhere is no clipboard key.
        if (!device_styled && ctrl_down && vk == ch + 64) return ch == 24 ? 161 : ch == 3 ? 162 : 163;
        break;
    default: break;
    }
    return Typeable(ch, language) ? int(ch) : 0;
}

bool IsDeviceKeypadCode(int code)
{
    return (code >= 0 && code <= 8) || (code >= 13 && code <= 25) || (code >= 48 && code <= 57) ||
           code == 127;
}

uint16_t WideCharToLcdCode(uint32_t wc, int language)
{
    if (wc > 0xFFFF || language < 0 || language >= LCD_LANGUAGES) return 0;
    const unsigned high = wc >> 8, low = wc & 0xFF;
    if (high == 0) return Typeable(wc, language) ? uint16_t(wc) : 0;
    const uint8_t page = lcd_charset[high][LCD_CHARSET_PAGE_LEAD];
    if (page == 0 || !(lcd_charset[page][LCD_CHARSET_MASK] >> language & 1)) return 0;
    unsigned lead = page, trail = low;
    // A code point whose low byte is 0 is written with the zero-low lead and its high byte.
    if (low == 0) {
        lead = LCD_LEAD_ZERO_LOW;
        trail = high;
    }
    const unsigned code = lead * 256 + trail;
    if (code >= unsigned(MMICODE_MAP_SIZE) || mmicode_map[code] == 0) return 0;
    return uint16_t(code);
}

int TranslateKeyDown(uint16_t vk, unsigned modifiers)
{
    last_keydown_vk = vk;
    int code = Key_down_code(vk, modifiers, bAmxStyle != 0);
    if (code == PC_KEYDOWN_FOCUS_SESSION) {
        if (hooks.focus_session_command && hooks.focus_session_command()) return 1;
        code = Key_down_code(vk, modifiers & ~PC_MOD_CTRL, bAmxStyle != 0);
    }
    return Post_code(code);
}

int TranslateChar(uint32_t ch, bool ctrl_down)
{
    if (ch > 255) return 0;
    return Post_code(Char_code(ch, last_keydown_vk, ctrl_down, bAmxStyle != 0, sram_language));
}

int Lcd_input_method_char(uint32_t wc, bool ctrl_down)
{
    int posted = 0;
    if (wc < 256) {
        posted = TranslateChar(wc, ctrl_down);
    } else if (wc <= 65534) {
        const uint16_t code = WideCharToLcdCode(wc, sram_language);
        if (code) {
            // Not one of the two tables: the device-styled filter does not apply.
            mmicode_key = code;
            Post_to_mmi(KEY_WIDE_CHAR);
            posted = 1;
        }
    }
    if (!posted && hooks.beep) hooks.beep();
    return posted;
}

int Lcd_mouse_button(Pc_button button, int x, int y, unsigned modifiers, int cell_w, int cell_h)
{
    if (button == Pc_button::middle) {
        Post_to_mmi(KEY_ENTER);
        return KEY_ENTER;
    }
    if (bAmxStyle) return 0;
    if (mmi_init_counter != 2 && !lcd_display.alternate) return 0;
    // Before the window knows its cell size there is no cell to name (and nothing to divide by).
    if (cell_w <= 0 || cell_h <= 0 || x < 0 || y < 0) return 0;
    mmi_click_row = y / cell_h;
    mmi_click_col = x / cell_w;
    const bool shift = modifiers & PC_MOD_SHIFT;
    const int code = button == Pc_button::left ? (shift ? KEY_LCLICK_SHIFT : KEY_LCLICK)
                                               : (shift ? KEY_RCLICK_SHIFTED : KEY_RCLICK);
    if ((modifiers & PC_MOD_CTRL) && useSession) {
        if (hooks.send_cursor_item) hooks.send_cursor_item(code);
        return code;
    }
    Post_to_mmi(static_cast<uint8_t>(code));
    return code;
}

int Lcd_wheel(int delta)
{
    if (delta == 0) return 0;
    const uint8_t code = delta > 0 ? KEY_UP : KEY_DOWN;
    Post_to_mmi(code);
    return code;
}
