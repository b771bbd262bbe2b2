// Windows bitmap files of the four LCD formats: the format table (bit count, cell size, the
// palette of each format), the headers written in front of an icon picture, and a checked
// reader of bitmap files from outside.
//
// Every value in a bitmap file is little-endian. A written file is a 14-byte file header, a
// 40-byte information header and the format's palette (4 bytes an entry: blue, green, red, 0),
// then the pixel rows from the bottom row up, each padded to a multiple of 4 bytes with zeros.
// The reader checks every header field against the bytes it was given before it hands out a
// single pixel, so a corrupt or foreign file can never make a caller read past its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Mmi/lcd_frame.h"

// The LCD bitmap formats (`lcd_type`) are LCDTYPE_S1 ... LCDTYPE_L8 of Mmi/lcd_frame.h.

struct lcd_format {
    char letter;           // 's' or 'l', as in the file names
    int bits;              // bits per pixel
    int cell_w, cell_h;    // pixels of one character cell
    int cell_bytes;        // bytes of one cell's pixel row in the icon table
    int colours;           // palette entries
};

// The format of lcd_type 1-4; null for any other value.
const lcd_format* Lcd_format(int type);

// The palette of a format as written in its files (colours x 4 bytes: blue, green, red, 0).
// The 256-colour palette's entry 255 is the background marker (253, 214, 204).
const uint8_t* Lcd_palette(int type);

// Colours of the 256-colour palette that incoming colours are matched against.
inline constexpr int L8_MATCH_COLOURS = 248;
// Pixel values that stand for the background and are never remapped.
inline constexpr uint8_t S4_BACKGROUND = 13;
inline constexpr uint8_t L8_BACKGROUND = 255;

inline constexpr int BMP_FILE_HEADER = 14;
inline constexpr int BMP_INFO_HEADER = 40;
// The least a bitmap file must hold to be looked at (headers and one palette entry).
inline constexpr int BMP_MIN_FILE = 58;

// Bytes of one stored row of a picture width pixels wide at bits per pixel (multiple of 4).
int Bmp_row_bytes(int width, int bits);

// Writes the file header, the information header and the palette of format type for a picture
// of width x height pixels (height > 0: rows bottom up) into out, which must hold
// BMP_FILE_HEADER + BMP_INFO_HEADER + 4 x colours bytes. Returns the bytes written (0 for a
// bad type or a size whose image would not fit 2 GB).
int Bmp_write_headers(uint8_t* out, int type, int width, int height);

// Total file size of such a picture (headers, palette, image).
int64_t Bmp_file_size(int type, int width, int height);

// What Bmp_parse found.
enum Bmp_status : int {
    BMP_OK = 0,
    BMP_TOO_SMALL,  // fewer than BMP_MIN_FILE bytes
    BMP_NOT_VALID,  // no "BM", sizes that disagree, or a header that does not fit its bytes
};

struct bmp_view {
    int32_t width;              // pixels
    int32_t height;             // as stored: negative for a top-down picture
    int bits;                   // bits per pixel
    uint32_t image_size;        // as stored (may be 0)
    const uint8_t* palette;     // palette_entries x 4 bytes, inside the data given
    int palette_entries;
    const uint8_t* pixels;      // rows x row_bytes bytes, inside the data given
    int row_bytes;
    int rows;                   // |height|
};

// Checks a whole bitmap file of size bytes and describes it. BMP_OK only when the file header
// says "BM"; a non-zero image size plus the pixel offset equals size; the information header
// is at least 40 bytes and fits; there is one plane, no compression, a bit count of 1 to 32,
// a width of 1 to 65535 and a height of 1 to 65535 rows either way; the palette
// (colours used, or 2^bits when 0, for 8 bits or fewer) lies between the headers and the
// pixels; and every row lies inside the data. Otherwise out is left cleared.
Bmp_status Bmp_parse(const uint8_t* data, size_t size, bmp_view* out);

// The colour (4 bytes: blue, green, red, 0) of a pixel value in the parsed file; black for a
// value the file's palette does not hold.
void Bmp_palette_colour(const bmp_view& v, int index, uint8_t colour[4]);

// The first palette entry, among the first count (4 bytes each: blue, green, red, 0), with the
// smallest squared distance to colour (same layout); an exact match ends the search. 0 for
// a count below 1.
int Nearest_palette_index(const uint8_t* palette, int count, const uint8_t* colour);
