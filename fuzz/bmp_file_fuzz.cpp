// Fuzz target: the bitmap reader of the icon generators over files from outside. Whatever the
// reader accepts must describe rows and a palette that lie wholly inside the bytes given;
// every byte it points at is read here so that AddressSanitizer sees any escape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "diag/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bmp_view v;
    if (Bmp_parse(data, size, &v) != BMP_OK) return 0;
    const uint8_t* end = data + size;
    if (v.pixels + size_t(v.rows) * size_t(v.row_bytes) > end) std::abort();
    if (v.palette + 4 * size_t(v.palette_entries) > v.pixels) std::abort();
    unsigned sum = 0;
    for (int r = 0; r < v.rows; ++r)
        for (int b = 0; b < v.row_bytes; ++b) sum += v.pixels[size_t(r) * size_t(v.row_bytes) + size_t(b)];
    for (int i = 0; i < 256; ++i) {
        uint8_t colour[4];
        Bmp_palette_colour(v, i, colour);
        sum += colour[0];
    }
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
