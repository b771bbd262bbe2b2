// PC keyboard, mouse and wheel to the one-byte keypad codes of the user-interface task.
//
// The controller has a keypad; the LCD window has a PC keyboard and a mouse. Every input the
// window does not keep for itself passes through the tables here and, when it stands for a
// keypad key, is posted to the user-interface task with Post_to_mmi (kernel/message.h) as a
// key message. Keys are named by their Windows virtual-key numbers (PC_KEY_* below), so the
// window toolkit's glue (win/qt/lcd_input.h) only has to say which key it saw, which of Shift
// and Ctrl were held, and which character, if any, the key produced.
//
// In the device-styled display (bAmxStyle set) only the codes a real keypad can send pass.
#pragma once

#include <cstdint>

// Key identities: the Windows virtual-key numbers. Letters are 'A'..'Z', the digits of the
// main keyboard '0'..'9'.
enum : uint16_t {
    PC_KEY_NONE = 0, PC_KEY_BACK = 0x08, PC_KEY_TAB = 0x09, PC_KEY_RETURN = 0x0D,
    PC_KEY_SHIFT = 0x10, PC_KEY_CONTROL = 0x11, PC_KEY_MENU = 0x12, PC_KEY_PAUSE = 0x13,
    PC_KEY_CAPITAL = 0x14, PC_KEY_ESCAPE = 0x1B, PC_KEY_SPACE = 0x20, PC_KEY_PRIOR = 0x21,
    PC_KEY_NEXT = 0x22, PC_KEY_END = 0x23, PC_KEY_HOME = 0x24, PC_KEY_LEFT = 0x25,
    PC_KEY_UP = 0x26, PC_KEY_RIGHT = 0x27, PC_KEY_DOWN = 0x28, PC_KEY_INSERT = 0x2D,
    PC_KEY_DELETE = 0x2E, PC_KEY_NUMPAD0 = 0x60, PC_KEY_MULTIPLY = 0x6A, PC_KEY_ADD = 0x6B,
    PC_KEY_SEPARATOR = 0x6C, PC_KEY_SUBTRACT = 0x6D, PC_KEY_DECIMAL = 0x6E, PC_KEY_DIVIDE = 0x6F,
    PC_KEY_F1 = 0x70, PC_KEY_F2, PC_KEY_F3, PC_KEY_F4, PC_KEY_F5, PC_KEY_F6, PC_KEY_F7,
    PC_KEY_F8, PC_KEY_F9, PC_KEY_F10, PC_KEY_F11, PC_KEY_F12,
    PC_KEY_NUMLOCK = 0x90, PC_KEY_SCROLL = 0x91,
    PC_KEY_OEM_PLUS = 0xBB, PC_KEY_OEM_MINUS = 0xBD,
};

// Modifier bits of a key or mouse event.
enum : unsigned { PC_MOD_SHIFT = 1, PC_MOD_CTRL = 2, PC_MOD_ALT = 4 };

// Mouse buttons.
enum class Pc_button : uint8_t { left, right, middle };

// Virtual key of the most recent key-down of the LCD window; set before the key is looked up.
extern uint16_t last_keydown_vk;
// (mmicode_key, the wide character that goes with code 160, is the editor's: Mmi/editor.h;
// mmi_click_row and mmi_click_col, the cell of the last click, the dispatcher's: Mmi/dispatch.h.)

// What the translation needs of the windows; every member may be null.
struct Keypad_input_hooks {
    // Ctrl+Tab: moves the keyboard focus to the session window's command line; false when
    // there is no such window (the key then acts as without Ctrl).
    bool (*focus_session_command)();
    // A Ctrl-click while the session window is in use: the cell goes to the field-reference
    // editor with the pointer code (30, 158, 31, 159) instead of the user-interface task.
    void (*send_cursor_item)(int mode);
    // The error beep of an untypeable input-method character.
    void (*beep)();
};
// Installs the hooks (a copy is kept); Reset_keypad_input_hooks empties them again.
void Install_keypad_input_hooks(const Keypad_input_hooks& hooks);
void Reset_keypad_input_hooks();

// ---- The tables, without side effects ----

// The keypad code of a key-down, by the key table (Ctrl tested before Shift); 0 when the key
// is not used. Ctrl+Tab answers PC_KEYDOWN_FOCUS_SESSION. The device-styled filter is not
// applied here.
inline constexpr int PC_KEYDOWN_FOCUS_SESSION = -1;
int Key_down_code(uint16_t vk, unsigned modifiers, bool device_styled);
// The keypad code of a character (below 256) by the character table for the language, with
// the key that produced it (numeric keypad + and -, Ctrl+X/C/V) and whether Ctrl is down; 0
// when the character is not used. The device-styled filter is not applied here.
int Char_code(uint32_t ch, uint16_t vk, bool ctrl_down, bool device_styled, int language);
// True for the codes a device keypad sends: 0 to 8, 13 to 25, 48 to 57 and 127.
bool IsDeviceKeypadCode(int code);
// The 16-bit LCD code of a wide character typed in language (0-7); 0 when it cannot be typed
// in that language (or the character set has no glyph for it).
uint16_t WideCharToLcdCode(uint32_t wc, int language);

// ---- The LCD window's inputs (post codes) ----

// A key-down with the modifiers held. Sets last_keydown_vk, looks the key up and posts its
// code (device-styled: only a device keypad code). Returns 1 when the key was used (a code
// posted, or the focus moved), 0 to leave it to the window's default processing.
int TranslateKeyDown(uint16_t vk, unsigned modifiers);
// A character (below 256) of the key last seen by TranslateKeyDown; ctrl_down is the Ctrl key's
// state. Returns 1 when a code was posted, 0 when the character is not used.
int TranslateChar(uint32_t ch, bool ctrl_down);
// An input-method character (what the Unicode subclass takes): below 256 as TranslateChar;
// 256 to 65534 through WideCharToLcdCode in sram_language, stored in mmicode_key with code 160
// posted. When neither gives a code the error beep sounds. Returns 1 when a code was posted.
int Lcd_input_method_char(uint32_t wc, bool ctrl_down);
// A button pressed at client pixel (x, y), with the cell size in client pixels. Left and right:
// nothing when device-styled, when the cell size is not known (0 or less) or the pixel lies
// left of or above the client area, or when the user interface has not finished its start and
// the alternate display is off; otherwise mmi_click_row/col are set and 30/31 (158/159 with
// Shift) posted, or, with Ctrl and the session window in use, handed to send_cursor_item.
// Middle: 21. Returns the code posted or handed on (0: nothing). The window's default
// processing still runs after a button.
int Lcd_mouse_button(Pc_button button, int x, int y, unsigned modifiers, int cell_w, int cell_h);
// A wheel turn (the standard or the registered wheel message): positive delta 23, negative
// 25, zero nothing. Returns the code posted.
int Lcd_wheel(int delta);
