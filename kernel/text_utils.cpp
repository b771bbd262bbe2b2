// Text scanning and copying in the LCD character set, keyword and comma-separated records,
// case-insensitive comparison and wildcard matching, the UTF-8 <-> LCD conversions of file
// texts, byte-order swaps, bit arrays in both bit orders and BCD.
//
// Every scan steps character by character, so a lead byte always takes its second byte with
// it: the second byte of a pair may have any value (even a comma or a blank) and must never
// be taken for a character of its own.
#include "kernel/text_utils.h"

#include <cstring>

#include "text/lcd_charset.h"
#include "text/output_log.h"
#include "kernel/shell.h"
#include "platform/files.h"

namespace {

uint8_t Kind(char c) { return lcd_charset[uint8_t(c)][LCD_CHARSET_KIND]; }
bool Is_lead(char c) { return Kind(c) > LCD_KIND_CHAR; }
bool Is_blank(char c) { return c == ' ' || Kind(c) <= LCD_KIND_GLYPH; }
bool Is_single(char c) { return c != 0 && !Is_lead(c); }

// Bytes of the character at p: 2 for a lead byte with a second byte before end and not NUL,
// 0 for a lead byte without one (a cut pair, which ends the text), 1 otherwise.
int Char_len(const char* p, const char* end)
{
    if (!Is_lead(*p)) return 1;
    return (p + 1 < end && p[1] != 0) ? 2 : 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// One ';'-free pattern [p, pend) against a whole name, iteratively: on a mismatch the last
// '*' absorbs one more character, so the cost stays bounded by pattern x name.
bool Match_one(const char* p, const char* pend, const char* name)
{
    return platform::Wildcard_match(p, pend, name);
}

// The number of bytes a UTF-8 sequence begun by b claims, 1 for a byte that begins none.
int Utf8_seq_len(uint8_t b)
{
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF7) return 4;
    if (b >= 0xF8 && b <= 0xFB) return 5;
    if (b >= 0xFC && b <= 0xFD) return 6;
    return 1;
}

bool Is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

int Utf8_len(unsigned code) { return code < 0x80 ? 1 : code < 0x800 ? 2 : 3; }

// Code point of the LCD character at p (n bytes available); sets *used to its bytes, 0 for a
// lead byte with nothing after it.
unsigned Lcd_code(const uint8_t* p, int n, int* used)
{
    const uint8_t kind = lcd_charset[p[0]][LCD_CHARSET_KIND];
    if (kind <= LCD_KIND_CHAR) {
        *used = 1;
        return p[0];
    }
    if (n < 2) {
        *used = 0;
        return 0;
    }
    *used = 2;
    return p[0] == LCD_LEAD_ZERO_LOW ? unsigned(p[1]) << 8 : unsigned(kind) * 256 + p[1];
}

}  // namespace

// ---- Scanning ----------------------------------------------------------------------------

const char* Skip_blanks(const char* text, const char* end)
{
    if (!text) return nullptr;
    while (text < end && *text != 0 && Is_blank(*text)) ++text;
    if (text >= end || *text == 0) return nullptr;
    return text;
}

const char* Skip_word(const char* text, const char* end)
{
    if (!text) return nullptr;
    while (text < end && *text != 0 && *text != ' ' && Kind(*text) > LCD_KIND_GLYPH) {
        const int n = Char_len(text, end);
        if (n == 0) return nullptr;
        text += n;
    }
    if (text >= end || *text == 0) return nullptr;
    return text;
}

const char* Skip_past_char(const char* text, const char* end, char c)
{
    if (!text || !Is_single(c)) return nullptr;
    while (text < end && *text != 0) {
        const int n = Char_len(text, end);
        if (n == 0) break;
        if (*text == c) return text + 1;
        text += n;
    }
    return end;
}

char* Replace_char(char* text, char* end, char from, char to)
{
    if (!text || !Is_single(from) || Is_lead(to)) return nullptr;
    while (text < end && *text != 0) {
        const int n = Char_len(text, end);
        if (n == 0) break;
        if (*text == from) *text = to;
        text += n;
    }
    return end;
}

const char* Find_keyword(const char* text, const char* end, const char* keyword)
{
    if (!text || !keyword) return nullptr;
    const size_t k = std::strlen(keyword);
    const char* stop = text;
    while (stop < end && *stop != 0) ++stop;
    if (size_t(stop - text) < k) return nullptr;
    for (const char* p = text; p + k <= stop; ++p)
        if (std::memcmp(p, keyword, k) == 0) return Skip_blanks(p + k, end);
    return nullptr;
}

const char* Get_token(char* out, const char* text, const char* end, int maximum)
{
    const char* word = Skip_blanks(text, end);
    const char* after = Skip_word(word, end);
    if (!after || after - word > maximum) return nullptr;
    std::memcpy(out, word, size_t(after - word));
    out[after - word] = 0;
    return after;
}

const char* Get_keyword_value(char* out, const char* text, const char* end, int maximum,
                              const char* keyword)
{
    const char* value = Find_keyword(text, end, keyword);
    if (!value) return nullptr;
    return Get_token(out, value, end, maximum);
}

char* Next_word(char** text)
{
    if (!text || !*text) return nullptr;
    char* p = *text;
    while (Is_white_space(*p)) ++p;
    char* word = p;
    while (*p != 0 && !Is_white_space(*p)) ++p;
    if (*p != 0) {
        *p++ = 0;
        while (Is_white_space(*p)) ++p;
    }
    *text = p;
    return word;
}

const char* Get_csv_field(char* out, const char* text, const char* end, int maximum)
{
    const char* field = Skip_blanks(text, end);
    if (!field || maximum < 0) return nullptr;
    const char* p = field;
    while (p < end && *p != 0 && *p != ',') {
        const int n = Char_len(p, end);
        if (n == 0) return nullptr;
        p += n;
    }
    if (p >= end || *p != ',') return nullptr;

    int len = int(p - field);
    if (len > maximum) {
        char head[41];
        const int shown = len > 40 ? 40 : len;
        std::memcpy(head, field, size_t(shown));
        head[shown] = 0;
        // A note for whoever reads the output log (View Output, VIEW), not a console line.
        Output_printf_at(0, 0, "LONG TEXT!: %s%s\n", head, len > 40 ? "..." : "");
        len = maximum;
    }
    Copy_text(out, field, len);
    return p + 1;
}

// ---- Copying and comparing ---------------------------------------------------------------

int Copy_text(char* out, const char* text, int length)
{
    if (!out || length < 0) return 0;
    int copied = 0;
    while (text && copied < length && text[copied] != 0) {
        if (Is_lead(text[copied])) {
            // A lead byte without its second byte would pair with whatever follows the copy.
            if (copied + 1 >= length || text[copied + 1] == 0) break;
            out[copied] = text[copied];
            ++copied;
        }
        out[copied] = text[copied];
        ++copied;
    }
    std::memset(out + copied, 0, size_t(length - copied) + 1);
    return copied;
}

int Compare_nocase(const char* a, const char* b)
{
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b) {
        const int ca = uint8_t(Lower(*a));
        const int cb = uint8_t(Lower(*b));
        if (ca != cb || ca == 0) return ca - cb;
    }
}

int Match_wildcards(const char* patterns, const char* name)
{
    if (!patterns || !name) return -1;
    const char* p = patterns;
    for (;;) {
        const char* sep = std::strchr(p, ';');
        const char* pend = sep ? sep : p + std::strlen(p);
        if (Match_one(p, pend, name)) return 0;
        if (!sep) return -1;
        p = sep + 1;
    }
}

// ---- UTF-8 and the LCD character set -----------------------------------------------------

int Encode_utf8(char* out, uint16_t code)
{
    if (code < 0x80) {
        out[0] = char(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = char(0xC0 | (code >> 6));
        out[1] = char(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | (code >> 12));
    out[1] = char(0x80 | ((code >> 6) & 0x3F));
    out[2] = char(0x80 | (code & 0x3F));
    return 3;
}

int Utf8_to_lcd_in_place(char* text, int length, int room)
{
    if (!text || length <= 0 || room <= 0) return 0;
    if (length > room) length = room;
    uint8_t* buf = reinterpret_cast<uint8_t*>(text);
    int r = 0;
    int w = 0;
    if (length >= 3 && buf[0] == 0xEF && buf[1] == 0xBB && buf[2] == 0xBF) r = 3;

    // Every character takes at least as many bytes as it gives, so the writer never passes
    // the reader.
    while (r < length) {
        const uint8_t b = buf[r];
        if (b == '\r') {
            ++r;
            continue;
        }
        unsigned code;
        const int seq = b < 0x80 ? 1 : Utf8_seq_len(b);
        int have = 1;
        while (have < seq && r + have < length && Is_continuation(buf[r + have])) ++have;
        if (seq > 3) {
            r += have;  // a code point beyond 16 bits has no place in the set
            continue;
        }
        if (b >= 0x80 && (seq == 1 || have < seq)) {
            buf[w++] = '~';
            ++r;
            continue;
        }
        if (seq == 1)
            code = b;
        else if (seq == 2)
            code = ((b & 0x1Fu) << 6) | (buf[r + 1] & 0x3Fu);
        else
            code = ((b & 0x0Fu) << 12) | ((buf[r + 1] & 0x3Fu) << 6) | (buf[r + 2] & 0x3Fu);
        r += seq;

        if (code < 256) {
            buf[w++] = lcd_charset[code][LCD_CHARSET_KIND] > LCD_KIND_CHAR ? '~' : uint8_t(code);
            continue;
        }
        const uint8_t high = uint8_t(code >> 8);
        const uint8_t low = uint8_t(code);
        const uint8_t lead = lcd_charset[high][LCD_CHARSET_PAGE_LEAD];
        if (w + 2 > room) continue;
        if (lead == 0) {
            buf[w++] = '~';
            buf[w++] = '~';
        } else if (low != 0) {
            buf[w++] = lead;
            buf[w++] = low;
        } else {
            buf[w++] = LCD_LEAD_ZERO_LOW;
            buf[w++] = high;
        }
    }
    return w;
}

int Lcd_to_utf8_in_place(char* text, int length, int room)
{
    if (!text || length <= 0) return 0;
    if (room < length) room = length;
    uint8_t* buf = reinterpret_cast<uint8_t*>(text);
    int w = 0;
    int start = 0;
    if (length >= 3 && buf[0] == 0xEF && buf[1] == 0xBB && buf[2] == 0xBF) w = start = 3;

    // The unread text sits at the end of the buffer, [r, room); bytes moved out of its way
    // wait in a small ring and are read before it.
    const int unread = length - start;
    int r = room - unread;
    std::memmove(buf + r, buf + start, size_t(unread));
    constexpr int SIDE = 100;
    uint8_t side[SIDE];
    int side_head = 0;
    int side_count = 0;

    while (side_count + (room - r) > 0) {
        uint8_t ch[2];
        const int avail = side_count + (room - r);
        for (int i = 0; i < 2 && i < avail; ++i)
            ch[i] = i < side_count ? side[(side_head + i) % SIDE] : buf[r + i - side_count];
        int used;
        const unsigned code = Lcd_code(ch, avail, &used);
        if (used == 0) break;  // a lead byte at the very end has no character to give
        for (int i = 0; i < used; ++i) {
            if (side_count > 0) {
                side_head = (side_head + 1) % SIDE;
                --side_count;
            } else {
                ++r;
            }
        }
        const int n = Utf8_len(code);
        if (w + n > r && r < room) {
            int move = SIDE - side_count;
            if (move > room - r) move = room - r;
            for (int i = 0; i < move; ++i) side[(side_head + side_count + i) % SIDE] = buf[r + i];
            side_count += move;
            r += move;
        }
        if (w + n > r) break;
        char utf[3];
        Encode_utf8(utf, uint16_t(code));
        std::memcpy(buf + w, utf, size_t(n));
        w += n;
    }
    return w;
}

int Lcd_to_ucs2(const char* text, int length, uint16_t* out)
{
    if (!text || !out || length <= 0) return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int count = 0;
    int i = 0;
    while (i < length) {
        int used;
        const unsigned code = Lcd_code(p + i, length - i, &used);
        if (used == 0) break;
        out[count++] = uint16_t(code);
        i += used;
    }
    return count;
}

// ---- Byte order --------------------------------------------------------------------------

void Swap16(void* p)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    const uint8_t t = b[0];
    b[0] = b[1];
    b[1] = t;
}

void Swap32(void* p)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    uint8_t t = b[0];
    b[0] = b[3];
    b[3] = t;
    t = b[1];
    b[1] = b[2];
    b[2] = t;
}

void Swap32b(void* p) { Swap32(p); }

// ---- Bit arrays --------------------------------------------------------------------------

int Bit_test_msb(const uint8_t* array, unsigned n) { return (array[n / 8] & (0x80u >> (n % 8))) ? 1 : 0; }
void Bit_set_msb(uint8_t* array, unsigned n) { array[n / 8] |= uint8_t(0x80u >> (n % 8)); }
void Bit_clear_msb(uint8_t* array, unsigned n) { array[n / 8] &= uint8_t(~(0x80u >> (n % 8))); }

int Bits_set_msb_list(uint8_t* array, const uint8_t* list, int count)
{
    for (int i = 0; i < count; ++i) Bit_set_msb(array, list[i]);
    return count;
}

int Bit_test(const uint8_t* array, unsigned n)
{
    n %= 256;
    return (array[n / 8] & (1u << (n % 8))) ? 1 : 0;
}

void Bit_set(uint8_t* array, unsigned n)
{
    n %= 256;
    array[n / 8] |= uint8_t(1u << (n % 8));
}

void Bit_clear(uint8_t* array, unsigned n)
{
    n %= 256;
    array[n / 8] &= uint8_t(~(1u << (n % 8)));
}

// ---- BCD ---------------------------------------------------------------------------------

int Bcd_to_bin(uint8_t bcd) { return (bcd >> 4) * 10 + (bcd & 0x0F); }
uint8_t Bin_to_bcd(uint8_t value) { return uint8_t((value / 10) * 16 + value % 10); }

bool Format_conversions_ok(const char* fmt, const char* kinds, int max_conversions)
{
    if (!fmt || !kinds) return false;
    int conversions = 0;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (!*p || !std::strchr(kinds, *p)) return false;
        if (++conversions > max_conversions) return false;
    }
    return true;
}
