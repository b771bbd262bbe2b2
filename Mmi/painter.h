// The screen painter: fields, static texts and the title line of the current screen and its
// open dialog, cursor placement and the screen access check.
//
// `Paint_fields` walks the working field array, asks each field's condition and get function
// and draws its text and artwork (underline, lines, boxes or a widget), the cursor field last
// in the cursor colour and the edit text on top. `Paint_title_line` writes row 0 from the
// clock, an override text, a developer watch variant, the I/O network state or the blinking
// alarm warning. The painters keep no state besides that blink toggle.
#pragma once

#include <cstdint>

#include "Mmi/lcd_frame.h"  // the artwork of the field just served (text_artwork)

inline constexpr uint8_t NO_FIELD = 255;
inline constexpr int TOP_LINE_SIZE = 41;
inline constexpr int UNITS_TEXT_SIZE = 41;

// Index of the cursor field.
extern uint8_t current_location;
// Override of the title line (40 characters); first character 0: none.
extern char top_line_msg[TOP_LINE_SIZE];

// Paints every applicable field of the screen and the open dialog.
void Paint_fields();
// which 1: the screen's static texts; 2: the open dialog's; other values nothing.
void Paint_static_texts(int which);
// Paints row 0.
void Paint_title_line();
// The alarm warning's blink starts with the warning shown (at every start of the user interface).
void Reset_title_blink();
// Puts the cursor on field n or the first applicable field along its links; returns the
// field now current (0 when the walk ends nowhere).
uint8_t Place_cursor(uint8_t n);
// Makes field n the cursor field and the served field; returns n.
uint8_t Set_cursor_field(uint8_t n);
// Index of the first field with this object id and item offset; NO_FIELD when none.
uint8_t Find_field_by_object(uint16_t object, uint16_t offset);
// True when the field of parameter pnum waits for data of a field-network node.
bool Field_awaits_node_data(uint16_t pnum);
// 0 when the user may change the current screen (or dialog), else MPH_Access_Denied_Improper_auth.
uint16_t Check_screen_access();
// The text of engineering-unit code `code` into out (UNITS_TEXT_SIZE bytes, room for the
// longest list text); "" for codes outside 1-22.
char* Get_units_text(char* out, int code);
