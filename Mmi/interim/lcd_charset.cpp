// The LCD character set table, built at compile time from its ranges.
//
// One-byte characters are their Latin-1 code points; the lead bytes of the two-byte characters
// each stand for one Unicode page of the Chinese and Japanese texts. The reverse column is
// derived from the lead bytes' kinds so the two can never disagree.
#include "Mmi/interim/lcd_charset.h"

namespace {

constexpr uint8_t ALL_LANGUAGES = 0xFF;
constexpr uint8_t SPANISH = 1 << 1;
constexpr uint8_t PORTUGUESE = 1 << 2;
constexpr uint8_t GERMAN = 1 << 3;
constexpr uint8_t FRENCH = 1 << 4;
constexpr uint8_t CHINESE_JAPANESE = (1 << 6) | (1 << 7);

struct Lead_range {
    uint8_t first_lead;
    uint8_t last_lead;
    uint8_t first_page;
};

// Lead bytes and the Unicode pages they stand for, in order.
constexpr Lead_range lead_ranges[] = {
    {1, 4, 0x30},    {5, 6, 0xF9},    {8, 8, 0x4E},     {247, 247, 0x4F},
    {11, 12, 0x50},  {14, 31, 0x52},  {131, 175, 0x64}, {177, 191, 0x91},
};

struct Mask_set {
    const char* chars;  // Latin-1 bytes
    uint8_t mask;
};

constexpr Mask_set typed_chars[] = {
    {" ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@\"#%&'*+,-./:=?\\_",
     ALL_LANGUAGES},
    {"\xD1\xF1", SPANISH},
    {"\xC3\xD5\xE3\xF5", PORTUGUESE},
    {"\xC1\xCD\xD3\xDA\xE1\xED\xF3\xFA", SPANISH | PORTUGUESE},
    {"\xC4\xD6\xDC\xDF\xE4\xF6\xFC", GERMAN},
    {"\xC0\xC8\xCB\xCE\xCF\xD4\xD9\xDB\xE0\xE8\xEB\xEE\xEF\xF4\xF9\xFB", FRENCH},
    {"\xC2\xC7\xCA\xE2\xE7\xEA", PORTUGUESE | FRENCH},
    {"\xC9\xE9", SPANISH | PORTUGUESE | FRENCH},
};

// Bytes 192-255 that are shown as one-byte characters; the rest of that range is hidden or lead.
constexpr bool Is_shown_high(int n)
{
    switch (n) {
    case 197: case 198: case 204: case 208: case 210: case 215: case 216: case 221:
    case 222: case 229: case 230: case 236: case 240: case 242: case 247: case 248:
    case 253: case 254: case 255:
        return false;
    default:
        return n >= 192;
    }
}

constexpr Lcd_charset_table Build()
{
    Lcd_charset_table t{};
    for (int n = 32; n <= 126; ++n) t[n][1] = LCD_KIND_CHAR;
    for (int n = 127; n <= 130; ++n) t[n][1] = LCD_KIND_GLYPH;
    t[176][1] = LCD_KIND_CHAR;
    for (int n = 192; n <= 255; ++n)
        if (Is_shown_high(n)) t[n][1] = LCD_KIND_CHAR;

    for (const Lead_range& r : lead_ranges) {
        for (int lead = r.first_lead; lead <= r.last_lead; ++lead) {
            const int page = r.first_page + (lead - r.first_lead);
            t[lead][1] = uint8_t(page);
            t[lead][0] = CHINESE_JAPANESE;
            t[page][2] = uint8_t(lead);
        }
    }
    // 255 escapes a code point with a zero low byte; page 0xFF itself has no lead byte.
    t[LCD_LEAD_ZERO_LOW][1] = LCD_LEAD_ZERO_LOW;
    t[LCD_LEAD_ZERO_LOW][0] = CHINESE_JAPANESE;

    for (const Mask_set& s : typed_chars)
        for (const char* p = s.chars; *p; ++p) t[uint8_t(*p)][0] |= s.mask;
    return t;
}

constexpr auto table = Build();

// Spot checks of the ranges against the classification they come from.
static_assert(table[0][1] == 0 && table[10][1] == 0 && table[13][1] == 0 && table[7][1] == 0);
static_assert(table[128][1] == 1 && table[196][1] == 2 && table[197][1] == 0);
static_assert(table[8][1] == 0x4E && table[0x4E][2] == 8 && table[247][1] == 0x4F);
static_assert(table[175][1] == 0x90 && table[191][1] == 0x9F && table[31][1] == 0x63);
static_assert(table[0xFF][2] == 0 && table[0x00][2] == 0 && table[0x30][2] == 1);
static_assert(table['!'][0] == 0 && table[176][0] == 0 && table['A'][0] == 0xFF);
static_assert(table[0xC9][0] == (SPANISH | PORTUGUESE | FRENCH));

}  // namespace

const Lcd_charset_table lcd_charset = table;
