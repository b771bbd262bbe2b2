// Conversion between texts in the LCD character set (one-byte characters and two-byte
// characters of a lead byte and a low byte) and 16-bit Unicode, as the desktop clipboard and the
// window titles need it.
#pragma once

#include <cstdint>

// Converts the NUL-terminated LCD text to at most limit 16-bit characters in out (which holds
// limit + 1, the last for the terminating 0). A carriage return and line feed pair becomes one
// line feed; a lead byte with its low byte becomes the code point of its page; the lead 0xFF
// with T becomes T x 256; a lead byte at the end of the text becomes 13 and ends it. Returns the
// characters written.
int LcdToUnicode(uint16_t* out, const char* lcd, int limit);

// Converts the 0-terminated 16-bit text to at most limit bytes of LCD text in out (which holds
// limit + 1, the last for the NUL). The pair 13, 10 becomes one line feed; a Latin-1 character
// the set cannot show, and a character of a page it cannot show, becomes 13; a two-byte
// character that would not fit ends the text. Returns the bytes written.
int UnicodeToLcd(char* out, const uint16_t* text, int limit);
