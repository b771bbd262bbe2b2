// Qt's key, mouse, wheel and input-method events of the LCD window taken apart into the plain
// key records of win/keypad_input.h. Qt names keys by its own numbers and marks numeric keypad
// keys with a modifier; the table below gives each the virtual-key number the translation
// tables use, so the numeric keypad's + and - stay apart from the main keyboard's.
#include "win/qt/lcd_input.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "win/keypad_input.h"
#include "win/lcd_geometry.h"
#include "win/shell_services.h"
#include "win/wexo_port.h"

namespace {

struct qt_key_row {
    int qt;
    uint16_t vk;
};

constexpr qt_key_row key_rows[] = {
    {Qt::Key_Tab, PC_KEY_TAB},         {Qt::Key_Backtab, PC_KEY_TAB},
    {Qt::Key_Backspace, PC_KEY_BACK},  {Qt::Key_Return, PC_KEY_RETURN},
    {Qt::Key_Enter, PC_KEY_RETURN},    {Qt::Key_Shift, PC_KEY_SHIFT},
    {Qt::Key_Control, PC_KEY_CONTROL}, {Qt::Key_Alt, PC_KEY_MENU},
    {Qt::Key_Pause, PC_KEY_PAUSE},     {Qt::Key_CapsLock, PC_KEY_CAPITAL},
    {Qt::Key_Escape, PC_KEY_ESCAPE},   {Qt::Key_Space, PC_KEY_SPACE},
    {Qt::Key_PageUp, PC_KEY_PRIOR},    {Qt::Key_PageDown, PC_KEY_NEXT},
    {Qt::Key_End, PC_KEY_END},         {Qt::Key_Home, PC_KEY_HOME},
    {Qt::Key_Left, PC_KEY_LEFT},       {Qt::Key_Up, PC_KEY_UP},
    {Qt::Key_Right, PC_KEY_RIGHT},     {Qt::Key_Down, PC_KEY_DOWN},
    {Qt::Key_Insert, PC_KEY_INSERT},   {Qt::Key_Delete, PC_KEY_DELETE},
    {Qt::Key_NumLock, PC_KEY_NUMLOCK}, {Qt::Key_ScrollLock, PC_KEY_SCROLL},
    {Qt::Key_Plus, PC_KEY_OEM_PLUS},   {Qt::Key_Minus, PC_KEY_OEM_MINUS},
};

// The keys of the numeric keypad that have a main-keyboard twin.
constexpr qt_key_row keypad_rows[] = {
    {Qt::Key_Plus, PC_KEY_ADD},        {Qt::Key_Minus, PC_KEY_SUBTRACT},
    {Qt::Key_Asterisk, PC_KEY_MULTIPLY}, {Qt::Key_Slash, PC_KEY_DIVIDE},
    {Qt::Key_Period, PC_KEY_DECIMAL},  {Qt::Key_Comma, PC_KEY_DECIMAL},
};

unsigned Modifiers_of(Qt::KeyboardModifiers m)
{
    unsigned out = 0;
    if (m & Qt::ShiftModifier) out |= PC_MOD_SHIFT;
    if (m & Qt::ControlModifier) out |= PC_MOD_CTRL;
    if (m & Qt::AltModifier) out |= PC_MOD_ALT;
    return out;
}

bool Focus_session_command()
{
    auto* edit = static_cast<QWidget*>(Desktop().session_command);
    if (!edit) return false;
    edit->activateWindow();
    edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void Beep() { QApplication::beep(); }

// Every character of a text: below 256 as a typed character, above through the wide-character
// path (a keyboard layout of another script types them directly).
bool Feed_text(const QString& text, bool ctrl_down, bool beep_on_fail)
{
    bool used = false;
    for (const char32_t cp : text.toUcs4()) {
        if (cp < 256 && !beep_on_fail)
            used |= TranslateChar(cp, ctrl_down) != 0;
        else
            used |= Lcd_input_method_char(cp, ctrl_down) != 0;
    }
    return used;
}

}  // namespace

uint16_t Qt_key_to_pc_key(int qt_key, bool keypad)
{
    if (keypad) {
        if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
            return uint16_t(PC_KEY_NUMPAD0 + (qt_key - Qt::Key_0));
        for (const qt_key_row& r : keypad_rows)
            if (r.qt == qt_key) return r.vk;
    }
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9))
        return uint16_t(qt_key);  // Qt numbers letters and digits as their ASCII codes
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return uint16_t(PC_KEY_F1 + (qt_key - Qt::Key_F1));
    for (const qt_key_row& r : key_rows)
        if (r.qt == qt_key) return r.vk;
    return PC_KEY_NONE;
}

void Install_lcd_input_hooks()
{
    Keypad_input_hooks hooks{};
    hooks.focus_session_command = Focus_session_command;
    hooks.beep = Beep;
    // A Ctrl-click with the session window open names the item under the pointer.
    hooks.send_cursor_item = SendCursorItemToWexo;
    Install_keypad_input_hooks(hooks);
}

bool Lcd_key_event(QKeyEvent* event)
{
    if (!event) return false;
    const Qt::KeyboardModifiers m = event->modifiers();
    const unsigned mods = Modifiers_of(m);
    const uint16_t vk = Qt_key_to_pc_key(event->key(), m & Qt::KeypadModifier);
    if (TranslateKeyDown(vk, mods)) return true;
    const bool ctrl = mods & PC_MOD_CTRL;
    // Ctrl with a letter types its control character, whatever text the platform reports.
    if (ctrl && !(mods & PC_MOD_ALT) && vk >= 'A' && vk <= 'Z') return TranslateChar(vk - 64u, true) != 0;
    return Feed_text(event->text(), ctrl, false);
}

bool Lcd_mouse_event(QMouseEvent* event, int cell_w, int cell_h)
{
    if (!event) return false;
    Pc_button button;
    switch (event->button()) {
    case Qt::LeftButton: button = Pc_button::left; break;
    case Qt::RightButton: button = Pc_button::right; break;
    case Qt::MiddleButton: button = Pc_button::middle; break;
    default: return false;
    }
    const QPoint at = event->position().toPoint();
    return Lcd_mouse_button(button, at.x(), at.y(), Modifiers_of(event->modifiers()), cell_w, cell_h) != 0;
}

bool Lcd_mouse_event(QMouseEvent* event)
{
    return Lcd_mouse_event(event, lcd_geom.cell_width, lcd_geom.cell_height);
}

bool Lcd_wheel_event(QWheelEvent* event)
{
    if (!event) return false;
    Lcd_wheel(event->angleDelta().y());
    return true;
}

bool Lcd_input_method_event(QInputMethodEvent* event)
{
    if (!event || event->commitString().isEmpty()) return false;
    Feed_text(event->commitString(), false, true);
    return true;
}
