// The numeric, time and bit-mask editors, and the text form of a bit mask.
//
// Each editor works on `edit_copy` (Mmi/editor.h): on the first accepted key it takes the old
// value and limits, keeps its own entry buffer while `edit_mode` is 1, and after every accepted
// key writes the new value and its display text back into `edit_copy`; the painter shows that
// text and `Commit_edit_field` stores it. None of them commits or reports errors: they only
// keep the entry inside what the field can hold, and the put function decides.
//
// The integer and decimal editors keep a sign slot and the digits typed; typing beyond the
// width shifts the oldest digits out. The duration editor keeps the last four digits typed.
// The date-and-time and bit-mask editors edit the field's text in place, one position at a
// time (`text_cursor`, shared with the text editor).
#pragma once

#include <cstdint>

#include "Mmi/dispatch.h"
#include "Mmi/mmi_task.h"  // the key codes Backspace and Delete

// The positional edit state: the text being edited (the `edit_copy` text, exactly field-width
// characters while the edit is open), the cursor, the last non-blank and the last position,
// and the cells of each position (1; 2 for the lead byte of a two-byte character, 0 for its
// trail byte). The painter marks the cell under the cursor through `edit_cursor_pos`.
struct text_cursor_rec {
    char* text;                                  // points at the text of edit_copy
    int32_t cursor;
    int32_t last_nonblank;                       // -1 when all blank
    int32_t last;                                // field width - 1
    uint8_t cell_width[LINE_VALUE_TEXT_SIZE];
};
extern text_cursor_rec text_cursor;

// The lowest value a field of width cells can show (one cell for the sign), or floor when
// that is higher: -(10^(w-1) - 1) for w 1-10, no bound from w 11; a width below 1 gives 0.
int32_t Digits_min(int width, int32_t floor);
// The highest value a field of width cells can show, or ceiling when that is lower:
// 10^w - 1 for w 1-9, no bound from w 10; a width below 1 gives 0.
int32_t Digits_max(int width, int32_t ceiling);

// The key filter of the integer, decimal and duration editors: the digits always; 20, '+'
// and '-' only when the `edit_copy` minimum is below 0; Backspace (26) and Delete (176).
bool Integer_key_accepted(int key);


// The typed editors; each takes one key and works on `edit_copy` of the cursor field
// (`global_v_fld`). Keys they do not accept change nothing and open no edit.
// Integer entry (kind 0x100); a "**" field shows every character of the entry as '*'.
void Edit_integer(int key);
// Decimal entry in tenths (kind 0x200, the value a float).
void Edit_decimal(int key);
// Duration or time of day as signed hours x 100 + minutes (DU fields), "+hh:mm".
void Edit_time(int key);
// Date and time (seconds since 1970) or time of day (hours x 100 + minutes) by position
// (TI fields), in the date and 12/24-hour formats of the settings.
// A digit that its position cannot hold (a 1 after a month's 1 but 0 to 2, a minute's 6 ...) is
// refused with "Invalid: not a time of day" or "Invalid: not a date" on the message line; the
// open entry then takes no more digits.
void Edit_date_time(int key);
// Why the open date-and-time entry of the cursor field cannot be stored: the phrase of the
// refusal (a digit refused, an hour or minute no clock shows, a day the calendar does not
// have), or 0 when it can. Commit_edit_field refuses such an entry and stores nothing.
uint16_t Date_time_entry_refusal();
// Bit mask (ON fields): one position per bit, its label when set, '-' when clear.
void Edit_bitmask(int key);

// Opens a positional edit on the `edit_copy` text: `edit_mode` 1, `arrow_keys` 0, cursor 0,
// the text rewritten to exactly the field width (a two-byte character becomes two blanks,
// any other unprintable character a blank).
void Open_positional_edit();

// The display text of a bit mask into value->text: position i (0 to width - 1) shows
// character i of labels when bit i of value->value is set, else '-'. labels count only when
// their leading run of printable one-cell characters is exactly width long; otherwise the
// digits 1 to 8 are the labels (a position beyond the eighth then shows its number's last
// digit). width is clamped to 0 .. LINE_VALUE_TEXT_SIZE - 1; labels may be null.
void Format_bitmask_text(line_value_rec* value, int width, const char* labels);
