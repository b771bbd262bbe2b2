// Bitmap files of the LCD formats: the format table, the palettes, the headers written in front
// of a picture, and the checked reader (see bmp_file.h).
//
// The palettes are built once from their rules (the 16 basic colours, the 6 x 6 x 6 colour cube
// and the tail of the 256-colour palette) into fixed arrays. The reader works on a whole file
// already in memory and proves every offset and length against its size in 64-bit arithmetic
// before it describes the pixels.
#include "diag/bmp_file.h"

#include <cstring>

#include "kernel/bytes.h"

namespace {

// Everything that depends on a format goes through the four-row table below, which is indexed by
// the format number less one. Bmp_write_headers takes its total from Bmp_file_size and its colours
// from Lcd_palette, so the lengths in the headers and the palette bytes behind them come from the
// same row. Bmp_parse does not use the table: it takes bit counts from 1 to 32 and fills a view of
// pointers into the caller's buffer, which must outlive the view. Bmp_palette_colour then reads
// colours through that view.
const lcd_format formats[4] = {
    {'s', 1, 8, 10, 1, 2},
    {'s', 4, 8, 10, 4, 16},
    {'l', 1, 16, 20, 2, 2},
    {'l', 8, 16, 20, 16, 256},
};

// Red, green, blue of the 16 basic colours (also the first 16 of the 256-colour palette).
const uint8_t basic_rgb[16][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};
// Entries 232-255; entry 255 is the background marker written into our own files.
const uint8_t tail_rgb[24][3] = {
    {0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
    {0, 255, 255},   {127, 127, 127}, {63, 63, 63},    {255, 127, 127}, {127, 255, 127}, {255, 255, 127},
    {127, 127, 255}, {255, 127, 255}, {127, 255, 255}, {255, 255, 255}, {0, 0, 0},       {0, 0, 0},
    {255, 255, 255}, {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 255},     {253, 214, 204},
};

// Four bytes an entry in file order, so an array can be copied behind the headers as it stands.
struct palettes {
    uint8_t mono[2 * 4];
    uint8_t sixteen[16 * 4];
    uint8_t full[256 * 4];
};

// Takes red first but stores blue first: (253, 214, 204) becomes the bytes 204, 214, 253, 0.
void Put_rgb(uint8_t* entry, int r, int g, int b)
{
    entry[0] = uint8_t(b);
    entry[1] = uint8_t(g);
    entry[2] = uint8_t(r);
    entry[3] = 0;
}

// The first call fills the arrays and later calls return them as they are. They are static, so the
// pointers Lcd_palette hands out stay valid.
const palettes& Palettes()
{
    static palettes p;
    static bool built = false;
    if (built) return p;
    // In the two-colour formats pixel value 0 is white and 1 is black.
    Put_rgb(p.mono, 255, 255, 255);
    Put_rgb(p.mono + 4, 0, 0, 0);
    for (int i = 0; i < 16; ++i) {
        Put_rgb(p.sixteen + 4 * i, basic_rgb[i][0], basic_rgb[i][1], basic_rgb[i][2]);
        Put_rgb(p.full + 4 * i, basic_rgb[i][0], basic_rgb[i][1], basic_rgb[i][2]);
    }
    static const int levels[6] = {0, 51, 102, 153, 204, 255};
    // Blue varies fastest and green slowest. Pure red (r = 5, g = 0, b = 0) lands at 16 + 30 = 46,
    // and the last cube entry is 16 + 5 + 30 + 180 = 231, just below the tail.
    for (int g = 0; g < 6; ++g)
        for (int r = 0; r < 6; ++r)
            for (int b = 0; b < 6; ++b) Put_rgb(p.full + 4 * (16 + b + 6 * r + 36 * g), levels[r], levels[g], levels[b]);
    for (int i = 0; i < 24; ++i) Put_rgb(p.full + 4 * (232 + i), tail_rgb[i][0], tail_rgb[i][1], tail_rgb[i][2]);
    built = true;
    return p;
}

constexpr int32_t SIDE_MAX = 65535;

}  // namespace

const lcd_format* Lcd_format(int type)
{
    if (type < LCDTYPE_S1 || type > LCDTYPE_L8) return nullptr;
    return &formats[type - 1];
}

const uint8_t* Lcd_palette(int type)
{
    const palettes& p = Palettes();
    switch (type) {
    case LCDTYPE_S1:
    case LCDTYPE_L1: return p.mono;
    case LCDTYPE_S4: return p.sixteen;
    case LCDTYPE_L8: return p.full;
    default: return nullptr;
    }
}

// Rounds the row's bits up to whole 32-bit words. Five pixels at 8 bits are 40 bits: (40 + 31) /
// 32 = 2 words, so 8 bytes.
int Bmp_row_bytes(int width, int bits) { return int(((int64_t(width) * bits + 31) / 32) * 4); }

int64_t Bmp_file_size(int type, int width, int height)
{
    const lcd_format* f = Lcd_format(type);
    // A width or height of 0 is accepted here and gives the headers alone, while Bmp_write_headers
    // wants at least 1 of each.
    if (!f || width < 0 || height < 0) return 0;
    return BMP_FILE_HEADER + BMP_INFO_HEADER + 4 * f->colours + int64_t(height) * Bmp_row_bytes(width, f->bits);
}

int Bmp_write_headers(uint8_t* out, int type, int width, int height)
{
    const lcd_format* f = Lcd_format(type);
    if (!f || width < 1 || height < 1) return 0;
    const int64_t size = Bmp_file_size(type, width, height);
    // The size must fit the header's 32-bit field. The test comes before the first write, so a
    // refused picture leaves out untouched.
    if (size > INT32_MAX) return 0;
    const int info = BMP_INFO_HEADER + 4 * f->colours;
    const int headers = BMP_FILE_HEADER + info;
    // The fields not set below, the compression among them, rely on this clearing.
    std::memset(out, 0, size_t(headers));
    out[0] = 'B';
    out[1] = 'M';
    put_u32le(out + 2, uint32_t(size));
    // The pixels start right behind the palette, at 14 + 40 + 1024 = 1078 for the 256-colour
    // format.
    put_u32le(out + 10, uint32_t(headers));
    uint8_t* h = out + BMP_FILE_HEADER;
    put_u32le(h, BMP_INFO_HEADER);
    put_u32le(h + 4, uint32_t(width));
    put_u32le(h + 8, uint32_t(height));
    put_u16le(h + 12, 1);
    put_u16le(h + 14, uint16_t(f->bits));
    put_u32le(h + 20, uint32_t(size - headers));
    put_u32le(h + 32, uint32_t(f->colours));
    put_u32le(h + 36, uint32_t(f->colours));
    std::memcpy(h + BMP_INFO_HEADER, Lcd_palette(type), size_t(4 * f->colours));
    return headers;
}

Bmp_status Bmp_parse(const uint8_t* data, size_t size, bmp_view* out)
{
    *out = bmp_view{};
    // The minimum also covers the fixed-offset reads below, the last of which ends at byte 49.
    if (!data || size < size_t(BMP_MIN_FILE)) return BMP_TOO_SMALL;
    if (data[0] != 'B' || data[1] != 'M') return BMP_NOT_VALID;
    const uint32_t offset = get_u32le(data + 10);
    const uint8_t* h = data + BMP_FILE_HEADER;
    const uint32_t info = get_u32le(h);
    const int32_t width = int32_t(get_u32le(h + 4));
    const int32_t height = int32_t(get_u32le(h + 8));
    const uint16_t planes = get_u16le(h + 12);
    const uint16_t bits = get_u16le(h + 14);
    const uint32_t compression = get_u32le(h + 16);
    const uint32_t image = get_u32le(h + 20);
    const uint32_t used = get_u32le(h + 32);

    // An image size of 0 skips this test; the row check further down still applies.
    if (image != 0 && uint64_t(image) + offset != size) return BMP_NOT_VALID;
    if (info < uint32_t(BMP_INFO_HEADER) || uint64_t(BMP_FILE_HEADER) + info > size) return BMP_NOT_VALID;
    if (planes != 1 || compression != 0 || bits < 1 || bits > 32) return BMP_NOT_VALID;
    // These limits also keep the negation of height and the row size within an int.
    if (width < 1 || width > SIDE_MAX || height == 0 || height < -SIDE_MAX || height > SIDE_MAX) return BMP_NOT_VALID;

    uint64_t entries = 0;
    // Above 8 bits the pixels hold colours themselves, so the colours-used field is ignored and
    // entries stays 0.
    if (bits <= 8) {
        entries = used ? used : (1u << bits);
        if (entries > (1u << bits)) return BMP_NOT_VALID;
    }
    const uint64_t palette_at = uint64_t(BMP_FILE_HEADER) + info;
    // This only places the palette before the pixels. That it lies inside the data follows from
    // the row check below, which keeps offset under size.
    if (palette_at + 4 * entries > offset) return BMP_NOT_VALID;

    const int row_bytes = Bmp_row_bytes(width, bits);
    const int rows = height < 0 ? -height : height;
    if (uint64_t(offset) + uint64_t(rows) * uint64_t(row_bytes) > size) return BMP_NOT_VALID;

    out->width = width;
    out->height = height;
    out->bits = bits;
    out->image_size = image;
    out->palette = data + palette_at;
    out->palette_entries = int(entries);
    out->pixels = data + offset;
    out->row_bytes = row_bytes;
    out->rows = rows;
    return BMP_OK;
}

void Bmp_palette_colour(const bmp_view& v, int index, uint8_t colour[4])
{
    // A cleared view has a null palette, and a picture above 8 bits has no entries; both give
    // black here.
    if (!v.palette || index < 0 || index >= v.palette_entries) {
        std::memset(colour, 0, 4);
        return;
    }
    // Only three bytes are taken from the file; the fourth is set to 0 whatever the file holds
    // there.
    std::memcpy(colour, v.palette + 4 * index, 3);
    colour[3] = 0;
}

int Nearest_palette_index(const uint8_t* palette, int count, const uint8_t* colour)
{
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < count; ++i) {
        long d = 0;
        for (int c = 0; c < 3; ++c) {
            const long diff = long(palette[4 * i + c]) - long(colour[c]);
            d += diff * diff;
        }
        // No later entry can beat distance 0. Otherwise only a strictly smaller distance replaces
        // the best, so the lower index wins a tie.
        if (d == 0) return i;
        if (best_distance < 0 || d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}
