// Message-box texts put together from one-line phrases: each line an indent of blanks and a
// phrase (0: an empty line), joined with line feeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct box_line {
    int indent;
    uint16_t phrase;  // 0: the line holds only its indent
};

// The joined text in out (size bytes, cut to fit); returns out.
char* Box_text(char* out, size_t size, const box_line* lines, size_t count);
inline char* Box_text(char* out, size_t size, std::initializer_list<box_line> lines)
{
    return Box_text(out, size, lines.begin(), lines.size());
}
