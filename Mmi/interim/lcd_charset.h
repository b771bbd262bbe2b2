// The LCD character set table: the classification of every byte of the user interface's texts.
//
// Each of the 256 entries holds three bytes, indexed by a byte value n:
//   [0] language mask: bit i set = the character n may be typed in language i (0 English,
//       1 Spanish, 2 Portuguese, 3 German, 4 French, 5 Dutch, 6 Chinese, 7 Japanese); for a
//       lead byte, the languages whose texts may use its page;
//   [1] kind of the byte n: 0 not shown, 1 special glyph, 2 a one-byte character (its Latin-1
//       code point); above 2, n is the lead byte of a two-byte character and the kind is the
//       high byte of the code points of its page (255: the lead of a code point whose low byte
//       is 0, the byte after it being the high byte);
//   [2] the lead byte that stands for the Unicode page n (code points n x 256 .. n x 256 + 255),
//       0 when that page cannot be shown.
// This is the table alone; the display set-up and the phrase converters live beside it later.
#pragma once

#include <array>
#include <cstdint>

constexpr int LCD_CHARSET_MASK = 0;
constexpr int LCD_CHARSET_KIND = 1;
constexpr int LCD_CHARSET_PAGE_LEAD = 2;

constexpr uint8_t LCD_KIND_HIDDEN = 0;
constexpr uint8_t LCD_KIND_GLYPH = 1;
constexpr uint8_t LCD_KIND_CHAR = 2;
constexpr uint8_t LCD_LEAD_ZERO_LOW = 255;  // lead byte of a code point whose low byte is 0

using Lcd_charset_table = std::array<std::array<uint8_t, 3>, 256>;

// Indexed as lcd_charset[byte][LCD_CHARSET_KIND] and so on.
extern const Lcd_charset_table lcd_charset;
