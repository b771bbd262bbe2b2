// Fuzz target: the text routines that parse files from outside (device descriptions,
// directory listings, phrase and settings texts): keyword and token scans, comma-separated
// fields, wildcard matching and the UTF-8 <-> LCD conversions.
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernel/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char* begin = text.data();
    const char* end = begin + size;

    char out[64];
    for (const char* p = begin; p && p < end;) p = Get_csv_field(out, p, end, 40);
    for (const char* p = begin; p && p < end;) p = Get_token(out, p, end, 40);
    Get_keyword_value(out, begin, end, 40, "NAME");
    Skip_past_char(begin, end, '\n');

    // The first line is a pattern list, the rest a name.
    const char* nl = static_cast<const char*>(std::memchr(begin, '\n', size));
    if (nl) {
        std::vector<char> patterns(begin, nl);
        patterns.push_back('\0');
        Match_wildcards(patterns.data(), nl + 1);
    }

    // Conversions in place, with room for growth.
    const int room = int(size) * 3 + 4;
    std::vector<char> buf(size_t(room), '\0');
    std::memcpy(buf.data(), data, size);
    const int lcd = Utf8_to_lcd_in_place(buf.data(), int(size), room);
    if (lcd >= 0 && lcd <= room) {
        std::vector<uint16_t> ucs(size_t(lcd) + 1);
        Lcd_to_ucs2(buf.data(), lcd, ucs.data());
        Lcd_to_utf8_in_place(buf.data(), lcd, room);
    }
    std::vector<char> copy(size + 1);
    Copy_text(copy.data(), begin, int(size));
    return 0;
}
