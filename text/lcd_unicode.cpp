// LCD text to 16-bit Unicode and back (see the header).
#include "text/lcd_unicode.h"

#include "text/lcd_charset.h"

namespace {

constexpr uint16_t REPLACEMENT = 13;  // what the set shows for a character it has no form for

}  // namespace

int LcdToUnicode(uint16_t* out, const char* lcd, int limit)
{
    if (out == nullptr) return 0;
    int n = 0;
    if (lcd != nullptr) {
        const auto* s = reinterpret_cast<const uint8_t*>(lcd);
        while (*s != 0 && n < limit) {
            const uint8_t b = *s;
            if (b == '\r' && s[1] == '\n') {
                out[n++] = '\n';
                s += 2;
                continue;
            }
            // Hidden bytes and special glyphs pass through as their own value too, not just
            // Latin-1 characters.
            if (!Is_lcd_lead(b)) {
                out[n++] = b;
                ++s;
                continue;
            }
            // Stepping two bytes from here would jump over the NUL and read on past the text.
            if (s[1] == 0) {
                out[n++] = REPLACEMENT;
                break;
            }
            out[n++] = uint16_t(Lcd_pair_code_point(b, s[1]));
            s += 2;
        }
    }
    // Runs for a null text or a limit of 0 too, so out needs room for at least one element.
    out[n] = 0;
    return n;
}

int UnicodeToLcd(char* out, const uint16_t* text, int limit)
{
    if (out == nullptr) return 0;
    int n = 0;
    if (text != nullptr) {
        for (const uint16_t* t = text; *t != 0 && n < limit; ++t) {
            const uint16_t c = *t;
            if (c <= 0xFF) {
                if (c == 13 && t[1] == 10) {
                    out[n++] = '\n';
                    ++t;
                } else {
                    // A value that is a lead byte in the set must not go out alone, as a reader
                    // would pair it with the next byte.
                    out[n++] = char(lcd_charset[c][LCD_CHARSET_KIND] <= LCD_KIND_CHAR ? c : REPLACEMENT);
                }
                continue;
            }
            const uint16_t cell = Lcd_code_of_code_point(c);
            if (cell == 0) {
                out[n++] = char(REPLACEMENT);
                continue;
            }
            // A pair is never split: with limit 5 and n 4, 6 exceeds 5, so the text ends at four
            // bytes.
            if (n + 2 > limit) break;
            out[n++] = char(cell >> 8);
            out[n++] = char(cell & 0xFF);
        }
    }
    out[n] = 0;
    return n;
}
