// Glyph lookup in the generated LCD fonts.
//
// Both tables are sorted by code, so a binary search finds a record; the one-byte fonts are
// small enough that a search per glyph costs less than keeping a second map in step with them.
#include <cstdint>

#include "Mmi/fonts.h"

namespace {

template <typename Rec, typename Key>
int Find(const Rec* table, int count, unsigned code, Key key)
{
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const unsigned k = key(table[mid]);
        if (k == code) return mid;
        if (k < code) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

}  // namespace

int Font_small_index(uint8_t code)
{
    return Find(lcd_font_small, LCD_FONT_GLYPHS, code,
                [](const lcd_small_glyph& g) { return unsigned(g.code); });
}

int Font_dbcs_index(uint16_t code)
{
    if (code == 0) return -1;  // the "no glyph" record answers no code
    return Find(lcd_font_large_dbcs, LCD_FONT_DBCS_GLYPHS, code, [](const lcd_dbcs_glyph& g) {
        return (unsigned(g.lead) << 8) | g.trail;
    });
}

const uint8_t* Font_small_rows(uint8_t code)
{
    const int i = Font_small_index(code);
    return lcd_font_small[i < 0 ? 0 : i].rows;
}

const uint8_t (*Font_large_rows(uint8_t code))[2]
{
    const int i = Font_small_index(code);
    return lcd_font_large[i < 0 ? 0 : i].rows;
}

const uint8_t (*Font_dbcs_rows(uint16_t code))[4]
{
    const int i = Font_dbcs_index(code);
    return lcd_font_large_dbcs[i < 0 ? 0 : i].rows;
}
