// The LCD character set and the conversion of texts into it.
//
// The character set classifies every byte of the user interface's texts. Each of the 256
// entries of `lcd_charset` holds three bytes, indexed by a byte value n:
//   [0] language mask: bit i set = the character n may be typed in language i (0 English,
//       1 Spanish, 2 Portuguese, 3 German, 4 French, 5 Dutch, 6 Chinese, 7 Japanese); for a
//       lead byte, the languages whose texts may use its page;
//   [1] kind of the byte n: 0 not shown, 1 special glyph, 2 a one-byte character (its Latin-1
//       code point); above 2, n is the lead byte of a two-byte character and the kind is the
//       high byte of the code points of its page (255: the lead of a code point whose low byte
//       is 0, the byte after it being the high byte);
//   [2] the lead byte that stands for the Unicode page n (code points n x 256 .. n x 256 + 255),
//       0 when that page cannot be shown.
// Texts converted from UTF-8 (phrase tables and files) that are not plain ASCII are appended
// to one arena, `mo_buffer`, which only grows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int LCD_CHARSET_MASK = 0;
inline constexpr int LCD_CHARSET_KIND = 1;
inline constexpr int LCD_CHARSET_PAGE_LEAD = 2;

inline constexpr uint8_t LCD_KIND_HIDDEN = 0;
inline constexpr uint8_t LCD_KIND_GLYPH = 1;
inline constexpr uint8_t LCD_KIND_CHAR = 2;
inline constexpr uint8_t LCD_LEAD_ZERO_LOW = 255;  // lead byte of a code point whose low byte is 0

inline constexpr int LCD_LANGUAGES = 8;  // 0 English ... 7 Japanese

using Lcd_charset_table = std::array<std::array<uint8_t, 3>, 256>;

// Indexed as lcd_charset[byte][LCD_CHARSET_KIND] and so on.
extern const Lcd_charset_table lcd_charset;

// True when byte b is the lead byte of a two-byte character.
inline bool Is_lcd_lead(uint8_t b) { return lcd_charset[b][LCD_CHARSET_KIND] > LCD_KIND_CHAR; }

// The Unicode code point of the two-byte character (lead, low); 0 when lead is no lead byte.
unsigned Lcd_pair_code_point(uint8_t lead, uint8_t low);

// The cell code (lead x 256 + low byte) that holds code point cp, or 0 when cp (256 or above)
// has no two-byte form in the LCD character set. The language is not checked.
uint16_t Lcd_code_of_code_point(unsigned cp);

// ---- Conversion arena ----

inline constexpr size_t MO_BUFFER_SIZE = 400000;
extern char mo_buffer[MO_BUFFER_SIZE];
extern char* mo_bufloc;        // next free byte
extern char* const mo_bufend;  // one past the last byte

// Empties the arena (start-up, and tests).
void Reset_mo_buffer();
// True when p points into the arena.
bool Is_arena_text(const char* p);
// True when the NUL-terminated text holds a byte of 128 or above.
bool Has_high_bytes(const char* s);

// Converts the NUL-terminated UTF-8 text into the LCD character set of language 0-7. A text of
// bytes below 128 only is returned unchanged (no copy); otherwise the converted copy lives in
// the arena. Characters the language cannot show become "?" (one-byte) or "??" (two-byte).
// When the arena is full the text is cut there; when not even its terminator fits, the
// result is the English text of phrase 0, "?". A language outside 0-7 converts as English.
// Width tag: for language 0, when limit (one past the last readable byte of the text's source,
// e.g. the end of a phrase blob) is given and the bytes "|x" follow the text's terminator
// before limit, the tag is copied after the converted text's terminator too. Without limit
// nothing after the terminator is read.
const char* Utf8_to_lcd(const char* text, int language, const char* limit = nullptr);

// Writes the LCD text as a double-quoted UTF-8 literal with escapes (\t \" \\ \n) into out,
// which must hold at least 512 bytes; at most 496 bytes of literal body are written. With
// keep_newlines 0 the literal ends right after the first line feed. Returns the position in
// text after the last character consumed (at its NUL when all of it was written).
const char* Quote_lcd_string(char* out, const char* text, int keep_newlines);
