// The LCD window's keyboard, mouse, wheel and input-method events turned into keypad codes.
//
// The LCD window calls these from its event handlers. Each takes the Qt event apart into the
// key identity (Windows virtual-key numbering, numeric keypad keys apart from the main
// keyboard's), the modifiers and the character, and hands it to the translation of
// win/keypad_input.h, which posts the code to the user-interface task. A function answers
// true when it used the event, so the window should accept it and stop there; false leaves it
// to the window's default processing.
#pragma once

#include <cstdint>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QInputMethodEvent;

// The virtual-key number of a Qt key; keypad selects the numeric keypad's keys (Qt's
// KeypadModifier). PC_KEY_NONE for keys the table does not know.
uint16_t Qt_key_to_pc_key(int qt_key, bool keypad);

// Installs the keypad input hooks for the windowed program: Ctrl+Tab focuses the session
// window's command line (Desktop().session_command, a QWidget), the error beep is the
// application's beep. Ctrl-clicks stay unsent until the field-reference editor link exists.
void Install_lcd_input_hooks();

// A key press of the LCD window: the key-down table, then, when that did not use it, each
// character the key produced (Ctrl+letter as its control character).
bool Lcd_key_event(QKeyEvent* event);
// A button press at the event's position with the cell size in client pixels; the second
// form takes the cell size from lcd_geom (win/lcd_geometry.h). Answers whether a code was
// produced; the window still gives the event its default processing afterwards.
bool Lcd_mouse_event(QMouseEvent* event, int cell_w, int cell_h);
bool Lcd_mouse_event(QMouseEvent* event);
// A wheel turn: the vertical angle delta (120 a notch) gives 23 away from the user, 25
// towards; a purely horizontal turn does nothing. Always true (wheel events end here).
bool Lcd_wheel_event(QWheelEvent* event);
// Committed input-method text: every character through Lcd_input_method_char.
bool Lcd_input_method_event(QInputMethodEvent* event);
