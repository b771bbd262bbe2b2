// The LCD character set and the conversions between it and UTF-8.
//
// The table is built at compile time from its ranges: one-byte characters are their Latin-1
// code points; the lead bytes of the two-byte characters each stand for one Unicode page of the
// Chinese and Japanese texts. The reverse column is derived from the lead bytes' kinds so the
// two can never disagree.
//
// Utf8_to_lcd appends converted texts to the arena mo_buffer; texts of plain ASCII are used in
// place. Every write into the arena is checked against mo_bufend first.
#include "text/lcd_charset.h"

#include <cstddef>
#include <cstring>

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

// Bytes 192-255 that are shown as one-byte characters; the rest of that range is hidden or a
// lead byte.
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

static_assert(table[0][1] == 0 && table[10][1] == 0 && table[13][1] == 0 && table[7][1] == 0);
static_assert(table[128][1] == 1 && table[196][1] == 2 && table[197][1] == 0);
static_assert(table[8][1] == 0x4E && table[0x4E][2] == 8 && table[247][1] == 0x4F);
static_assert(table[0xFF][2] == 0 && table[0x00][2] == 0 && table[0x30][2] == 1);

// Phrase 0 of English, the result when the arena cannot take even a terminator. Like every
// English text it ends in two NULs, so that reading its width tag stays inside it.
const char phrase_zero[] = "?\0";

int Utf8_seq_len(uint8_t b)
{
    if (b >= 0xF0 && b <= 0xF7) return 4;
    if (b >= 0xF8 && b <= 0xFB) return 5;
    if (b >= 0xFC && b <= 0xFD) return 6;
    return 1;
}

bool Is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Appends the UTF-8 encoding of cp (below 0x10000) at out; returns the bytes written.
int Put_utf8(char* out, unsigned cp)
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
}

}  // namespace

const Lcd_charset_table lcd_charset = table;

unsigned Lcd_pair_code_point(uint8_t lead, uint8_t low)
{
    const uint8_t kind = lcd_charset[lead][LCD_CHARSET_KIND];
    if (kind <= LCD_KIND_CHAR) return 0;
    if (lead == LCD_LEAD_ZERO_LOW) return unsigned(low) << 8;
    return (unsigned(kind) << 8) | low;
}

uint16_t Lcd_code_of_code_point(unsigned cp)
{
    if (cp < 256 || cp > 0xFFFF) return 0;
    const uint8_t high = uint8_t(cp >> 8);
    const uint8_t low = uint8_t(cp & 0xFF);
    const uint8_t lead = lcd_charset[high][LCD_CHARSET_PAGE_LEAD];
    if (lead == 0) return 0;
    if (low == 0) return uint16_t((LCD_LEAD_ZERO_LOW << 8) | high);
    return uint16_t((lead << 8) | low);
}

// ---- Conversion arena ----

char mo_buffer[MO_BUFFER_SIZE];
char* mo_bufloc = mo_buffer;
char* const mo_bufend = mo_buffer + MO_BUFFER_SIZE;

void Reset_mo_buffer() { mo_bufloc = mo_buffer; }

const char* Utf8_to_lcd(const char* text, int language, const char* limit)
{
    if (!text) return phrase_zero;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    bool plain = true;
    size_t len = 0;
    for (; s[len]; ++len)
        if (s[len] >= 0x80) plain = false;
    if (plain) return text;
    if (language < 0 || language >= LCD_LANGUAGES) language = 0;
    const uint8_t lang_bit = uint8_t(1u << language);

    char* const start = mo_bufloc;
    char* out = mo_bufloc;
    bool full = false;
    // Writes n bytes when they fit below mo_bufend; otherwise marks the arena full.
    auto emit = [&](const uint8_t* bytes, int n) {
        if (full || mo_bufend - out < n) {
            full = true;
            return;
        }
        std::memcpy(out, bytes, size_t(n));
        out += n;
    };

    size_t i = 0;
    while (i < len && !full) {
        const uint8_t b = s[i];
        unsigned cp = 0;
        bool bad = false;
        if (b < 0x80) {
            cp = b;
            i += 1;
        } else if (b >= 0xC2 && b <= 0xDF && i + 1 < len && Is_continuation(s[i + 1])) {
            cp = (unsigned(b & 0x1F) << 6) | (s[i + 1] & 0x3F);
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && i + 2 < len && Is_continuation(s[i + 1]) &&
                   Is_continuation(s[i + 2])) {
            cp = (unsigned(b & 0x0F) << 12) | (unsigned(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            i += 3;
        } else if (b >= 0xF0 && b <= 0xFD) {
            // Longer sequences are skipped whole, never past the terminator.
            const size_t n = size_t(Utf8_seq_len(b));
            i = (len - i < n) ? len : i + n;
            bad = true;
        } else {
            i += 1;
            bad = true;
        }

        if (bad) {
            const uint8_t q = '?';
            emit(&q, 1);
        } else if (cp < 256) {
            const uint8_t kind = lcd_charset[cp][LCD_CHARSET_KIND];
            const uint8_t c = (kind == LCD_KIND_CHAR || cp == '\n' || cp == '\t') ? uint8_t(cp)
                                                                                 : uint8_t('?');
            emit(&c, 1);
        } else {
            const uint8_t high = uint8_t(cp >> 8);
            const uint8_t lead = lcd_charset[high][LCD_CHARSET_PAGE_LEAD];
            if (lead == 0 || !(lcd_charset[lead][LCD_CHARSET_MASK] & lang_bit)) {
                const uint8_t qq[2] = {'?', '?'};
                emit(qq, 2);
            } else if ((cp & 0xFF) != 0) {
                const uint8_t pair[2] = {lead, uint8_t(cp & 0xFF)};
                emit(pair, 2);
            } else {
                const uint8_t pair[2] = {LCD_LEAD_ZERO_LOW, high};
                emit(pair, 2);
            }
        }
    }
    if (full || out >= mo_bufend) {
        // The text is cut here; nothing further fits into the arena.
        mo_bufloc = const_cast<char*>(mo_bufend);
        if (out >= mo_bufend) return phrase_zero;
        *out++ = 0;
        return start;
    }
    *out++ = 0;
    // The width tag of an English phrase travels with it, read only inside the source.
    const bool tag = language == 0 && limit && limit - text > std::ptrdiff_t(len + 2) &&
                     s[len + 1] == '|' && s[len + 2] != 0;
    if (tag && mo_bufend - out >= 3) {
        out[0] = '|';
        out[1] = char(s[len + 2]);
        out[2] = 0;
        out += 3;
    }
    mo_bufloc = out;
    return start;
}

const char* Quote_lcd_string(char* out, const char* text, int keep_newlines)
{
    constexpr int LIMIT = 496;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text ? text : "");
    int n = 0;
    out[n++] = '"';
    while (*p && n - 1 < LIMIT) {
        const uint8_t b = *p;
        if (b == '\t' || b == '"' || b == '\\' || b == '\n') {
            out[n++] = '\\';
            out[n++] = b == '\t' ? 't' : b == '\n' ? 'n' : char(b);
            ++p;
            if (b == '\n' && !keep_newlines) break;
            continue;
        }
        if (Is_lcd_lead(b)) {
            if (p[1] == 0) {
                ++p;  // a cut pair ends the text
                break;
            }
            n += Put_utf8(out + n, Lcd_pair_code_point(b, p[1]));
            p += 2;
            continue;
        }
        n += Put_utf8(out + n, b);
        ++p;
    }
    out[n++] = '"';
    out[n] = 0;
    return reinterpret_cast<const char*>(p);
}

bool Is_arena_text(const char* p)
{
    return p >= mo_buffer && p < mo_buffer + MO_BUFFER_SIZE;
}

bool Has_high_bytes(const char* s)
{
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 128) return true;
    return false;
}
