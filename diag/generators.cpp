// The developer's generators: icons to and from bitmap files, the icon table source rebuilt
// from those files, and the character-set tables of the LCD fonts (see generators.h).
//
// Bitmap files are read whole into one fixed buffer of 1 MB and checked by Bmp_parse before any
// pixel is touched; pictures are composed in a second fixed buffer and written in one go, so a
// file either holds a whole picture or is deleted. Result texts live in one static buffer.
#include "diag/generators.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Mmi/fonts.h"
#include "Mmi/icons.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "diag/console.h"
#include "flash/file_layer.h"
#include "flash/line_reader.h"
#include "kernel/shell.h"

namespace {

// Moves pictures between the icon layout, top row first without padding, and bitmap files with
// padded rows stored bottom up, and prints glyphs as C table text. Icon writers check id and type,
// then let Save_picture pad, flip and write; the way back runs through Load_bmp and Picture_row.
// Icon functions return a message whose "ERROR:" prefix tells the commands whether they failed.
// The buffers and the message text are static and shared, so work must not overlap and a message
// must be used before the next one is made. Character tables take their shapes through
// glyph_source, which can be exchanged.
constexpr int FILE_LIMIT = 1048576;  // a source that fills this is refused
constexpr int NAME_SIZE = 128;
constexpr int MAX_SOURCES = 16;
// BMP2BMP icons are at most one LCD screen of cells.
constexpr long MAX_CELLS_WIDE = 40, MAX_CELLS_HIGH = 24;
constexpr int ROW_TEXT_LIMIT = 3200;   // characters of one icon table line
constexpr int ICON_ROW_LIMIT = ROW_TEXT_LIMIT / 5;

// Holds a source bitmap after Load_bmp, and serves Icon_s1_to_bmp as its drawing area. Neither
// content survives the other use.
uint8_t file_buffer[FILE_LIMIT];
// Save_picture builds a complete file here. BMP2BMP uses it for the headers first and then for one
// output row at a time.
uint8_t picture_buffer[FILE_LIMIT];
char result_text[512];

const char* Result(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into the shared text and returns it. A longer message is cut to the buffer, and pointers
// from earlier calls show the new text.
const char* Result(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(result_text, sizeof result_text, fmt, ap);
    va_end(ap);
    return result_text;
}

// The one test for failure of a returned message, so error texts have to keep this exact prefix.
bool Is_error(const char* text) { return std::strncmp(text, "ERROR:", 6) == 0; }

// A short write counts as a failure; writing nothing succeeds without a call.
bool Write_all(int handle, const void* data, int count)
{
    return count == 0 || File_write(handle, data, count) == count;
}

// Reads at most max bytes; -1 when the read fails.
int Read_up_to(int handle, uint8_t* buffer, int max)
{
    int total = 0;
    while (total < max) {
        // A read may bring fewer bytes than asked for, so the loop continues behind them until the
        // buffer is full or a read returns zero.
        const int n = File_read(handle, buffer + total, max - total);
        if (n < 0) return -1;
        if (n == 0) break;
        total += n;
    }
    return total;
}

void Lower(char* text)
{
    for (char* p = text; *p; ++p) *p = char(std::tolower(static_cast<unsigned char>(*p)));
}

// The icon's name without "ICO_", lower case, into name (NAME_SIZE bytes).
void Icon_name(uint16_t icon, char* name)
{
    char text[MOI_NAME_SIZE];
    std::snprintf(name, NAME_SIZE, "%s", Moi_to_text(text, icon));
    Lower(name);
}

void Icon_file_name(const lcd_format& f, const char* name, char* out)
{
    // Writers and Icon_bmp_to_array share this path, so a file saved from an icon is found again
    // when the table is rebuilt. It is relative to the current directory.
    std::snprintf(out, NAME_SIZE + 32, "..\\Bmp\\%c%d_%s.bmp", f.letter, f.bits, name);
}

// Checks the icon id and the format as both icon writers do; an error text or null.
const char* Check_icon_args(uint16_t icon, int type, const icon_rec** rec, const lcd_format** f)
{
    *rec = Get_icon_rec(icon);
    // On this way out *f is not set, so callers must look at the returned text before they use
    // either pointer.
    if (!*rec) return Result("ERROR: invalid ICO MOI: %d\n", icon);
    *f = Lcd_format(type);
    // Callers index four-entry arrays with type - 1 and rely on this check for the range.
    if (!*f) return Result("ERROR: Bad type (must be LCDTYPE_[S1|S4|L1|L8]): %d\n", type);
    return nullptr;
}

// Writes the picture of height rows, given top-down with src_row_bytes bytes a row, as a
// bitmap file of the format; each row padded with zeros to the file's row length.
const char* Save_picture(const char* file, int type, int width, int height, int frames, const uint8_t* rows,
                         int src_row_bytes)
{
    const lcd_format& f = *Lcd_format(type);
    // Worked out in 64 bits and compared with the buffer before anything is written into it.
    const int64_t size = Bmp_file_size(type, width, height);
    if (size > FILE_LIMIT) return Result("ERROR: Could not create .bmp output file: %s\n", file);
    const int headers = Bmp_write_headers(picture_buffer, type, width, height);
    const int out_row = Bmp_row_bytes(width, f.bits);
    // The smaller of the two lengths: a 1-bit picture 24 pixels wide has 3 bytes a row, the file
    // row has 4, and the fourth is filled with zero below.
    const int copy = src_row_bytes < out_row ? src_row_bytes : out_row;
    uint8_t* p = picture_buffer + headers;
    // The last row goes first, because the file stores its rows from the bottom up.
    for (int r = height - 1; r >= 0; --r, p += out_row) {
        std::memcpy(p, rows + size_t(r) * size_t(src_row_bytes), size_t(copy));
        std::memset(p + copy, 0, size_t(out_row - copy));
    }
    // Created only once the picture is complete in memory, so a picture that is too big leaves an
    // existing file as it was.
    const int h = File_create(file, platform::FILE_RDWR | platform::FILE_BINARY);
    if (h < 0) return Result("ERROR: Could not create .bmp output file: %s\n", file);
    const bool written = Write_all(h, picture_buffer, int(size));
    // The close stands first in the condition so that it also runs after a failed write. The
    // handle must be closed before the file is deleted, and a failing close can itself mean lost
    // data.
    if (File_close(h) != 0 || !written) {
        File_delete(file);
        return Result("ERROR: Could not write .bmp output file: %s\n", file);
    }
    return Result("saved:%7d bytes; %3dw %3dh %2di  %s\n", int(size), width, height, frames, file);
}

// Reads a whole bitmap file of at most FILE_LIMIT - 1 bytes into file_buffer and checks its
// headers and bit count; an error text or null (then *view describes it).
const char* Load_bmp(int handle, const char* name, int bits, bmp_view* view)
{
    // Asking for the full buffer size shows files that are too long: if the buffer fills up, more
    // may follow, so that count is refused too.
    const int n = Read_up_to(handle, file_buffer, FILE_LIMIT);
    if (n >= FILE_LIMIT) return Result("ERROR: %s exceeds %d bytes\n", name, FILE_LIMIT - 1);
    if (n < 0) return Result("ERROR: %s is NOT a valid Bitmap file\n", name);
    // The view refers to pixels inside file_buffer, so it holds only until that buffer is filled
    // again.
    switch (Bmp_parse(file_buffer, size_t(n), view)) {
    case BMP_TOO_SMALL: return Result("ERROR: %s is too small to contain BMP info\n", name);
    case BMP_NOT_VALID: return Result("ERROR: %s is NOT a valid Bitmap file\n", name);
    case BMP_OK: break;
    }
    // Bit depths are not converted here; a 4-bit format takes a 4-bit file.
    if (view->bits != bits) return Result("ERROR: %s is NOT a %d-bit color Bitmap\n", name, bits);
    return nullptr;
}

// The stored row that shows picture row top (0 = the top row).
const uint8_t* Picture_row(const bmp_view& v, int top)
{
    // A positive height marks a bottom-up file: with 20 rows, picture row 0 is stored row 19. A
    // negative height marks a top-down file, where the numbers agree.
    const int stored = v.height > 0 ? v.rows - 1 - top : top;
    return v.pixels + size_t(stored) * size_t(v.row_bytes);
}

}  // namespace

// ---- Icons to bitmap files ----

const char* Icon_to_bmp(uint16_t icon, int type)
{
    const icon_rec* rec = nullptr;
    const lcd_format* f = nullptr;
    if (const char* e = Check_icon_args(icon, type, &rec, &f)) return e;
    char name[NAME_SIZE];
    Icon_name(icon, name);
    // In the order of the LCDTYPE values, which start at 1, hence the index type - 1. An icon may
    // lack a bitmap for some formats.
    const uint8_t* const bitmaps[4] = {rec->s1, rec->s4, rec->l1, rec->l8};
    const uint8_t* bits = bitmaps[type - 1];
    if (!bits) return Result("ERROR: Source Icon bitmap is not defined: %c%d_%s\n", f->letter, f->bits, name);
    char file[NAME_SIZE + 32];
    Icon_file_name(*f, name, file);
    // Frames lie one below the other: 2 frames of 3 cells at 10 rows a cell make a picture 60 rows
    // high.
    return Save_picture(file, type, rec->width * f->cell_w, rec->frames * rec->height * f->cell_h, rec->frames, bits,
                        rec->width * f->cell_bytes);
}

// Builds any of the four formats from the small 1-bit bitmap, for icons whose artwork in the
// wanted format does not exist or is to be replaced. The result goes to the same file name as that
// of Icon_to_bmp.
const char* Icon_s1_to_bmp(uint16_t icon, int type)
{
    const icon_rec* rec = nullptr;
    const lcd_format* f = nullptr;
    if (const char* e = Check_icon_args(icon, type, &rec, &f)) return e;
    char name[NAME_SIZE];
    Icon_name(icon, name);
    if (!rec->s1) return Result("ERROR: S1 Source Icon bitmap is not defined: s1_%s\n", name);

    // One byte covers the 8 pixels of one cell row, so the width in cells is also the row length
    // in bytes.
    const int src_row = rec->width;
    const int src_rows = rec->frames * rec->height * 10;
    // Cells 8 pixels wide give 1, cells 16 pixels wide give 2.
    const int scale = f->cell_w / 8;  // the large formats double every pixel both ways
    const int width = rec->width * f->cell_w;
    const int height = src_rows * scale;
    const int row = rec->width * f->cell_bytes;
    // Composed top-down in file_buffer, then padded and flipped by the writer.
    if (int64_t(row) * height > FILE_LIMIT) return Result("ERROR: Could not create .bmp output file: s1_%s\n", name);
    // The drawing below only sets bits in most formats, so the area must start at zero; it still
    // holds whatever was loaded or drawn before.
    std::memset(file_buffer, 0, size_t(row) * size_t(height));
    for (int r = 0; r < src_rows; ++r) {
        const uint8_t* in = rec->s1 + size_t(r) * size_t(src_row);
        // A source row takes scale output rows: at scale 2, source row 3 starts at output row 6,
        // and row 7 becomes its copy.
        uint8_t* out = file_buffer + size_t(r) * scale * row;
        for (int x = 0; x < src_row * 8; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            const bool ink = (in[x / 8] >> (7 - x % 8)) & 1;
            switch (type) {
            case LCDTYPE_S1:
                if (ink) out[x / 8] |= uint8_t(0x80 >> (x % 8));
                break;
            case LCDTYPE_S4:
                // Two pixels share a byte, the even one in the upper half: x = 5 goes into the
                // lower half of byte 2. Paper has an index of its own here, so it must be written
                // as well as ink.
                out[x / 2] |= uint8_t((ink ? 12 : S4_BACKGROUND) << (x % 2 ? 0 : 4));
                break;
            case LCDTYPE_L1:
                // Sets two neighbouring bits: x = 5 gives position 10, so byte 1 gets 0x30. The
                // position is even, so a pair does not cross into the next byte.
                if (ink) out[(2 * x) / 8] |= uint8_t(0xC0 >> ((2 * x) % 8));
                break;
            default:
                // One byte a pixel, written twice to double the width.
                out[2 * x] = out[2 * x + 1] = ink ? 12 : L8_BACKGROUND;
                break;
            }
        }
        // Doubles the height. It has to follow the pixel loop, when the first of the two rows is
        // finished.
        if (scale == 2) std::memcpy(out + row, out, size_t(row));
    }
    char file[NAME_SIZE + 32];
    Icon_file_name(*f, name, file);
    // The drawing is in file_buffer and Save_picture composes in picture_buffer, so source and
    // target do not collide.
    return Save_picture(file, type, width, height, rec->frames, file_buffer, row);
}

// ---- Bitmap files to the icon table ----

const char* Icon_bmp_to_array(int handle, uint16_t icon, int type)
{
    const icon_rec* rec = nullptr;
    const lcd_format* f = nullptr;
    if (const char* e = Check_icon_args(icon, type, &rec, &f)) return e;
    char name[NAME_SIZE];
    Icon_name(icon, name);
    char file[NAME_SIZE + 32];
    Icon_file_name(*f, name, file);

    // The row length inside the icon table, without the padding that a bitmap row may carry.
    const int icon_row = rec->width * f->cell_bytes;
    const int width = rec->width * f->cell_w;
    const int height = rec->frames * rec->height * f->cell_h;
    // The size to compare with the file counts padded rows. For 24 by 30 pixels at 1 bit that is
    // 30 * 4 = 120 bytes, while the table entry has 30 * 3 = 90.
    const int64_t expected_image = int64_t(height) * Bmp_row_bytes(width, f->bits);
    if (icon_row > ICON_ROW_LIMIT)
        return Result("ERROR: %s scanline bytes (%d) exceed internal buffer size (%d)\n", file, icon_row * 5,
                      ROW_TEXT_LIMIT);

    const int in = File_open(file, platform::FILE_READ | platform::FILE_BINARY);
    if (in < 0) return Result("ERROR: Could not open source .bmp file: %s\n", file);
    bmp_view v;
    const char* e = Load_bmp(in, file, f->bits, &v);
    // The file can be closed before the checks, as its contents are already in file_buffer.
    File_close(in);
    if (e) return e;
    // Width and height must match the icon exactly, unlike in BMP2BMP, because the table entry has
    // a fixed number of bytes. A top-down file has a negative height and is refused as well.
    if (v.width != width) return Result("ERROR: %s pixel width %d does not match Icon pixel width %d\n", file, v.width, width);
    if (v.height != height)
        return Result("ERROR: %s pixel height %d does not match Icon pixel height %d\n", file, v.height, height);
    if (int64_t(v.image_size) != expected_image)
        return Result("ERROR: %s image size %d does not match expected Icon size %d\n", file, int(v.image_size),
                      int(expected_image));

    const int bytes = height * icon_row;
    char line[ROW_TEXT_LIMIT + 8];
    int n = std::snprintf(line, sizeof line, "const BYTE %c%d_%s[%d] = // 0x%04x w=%d h=%d count=%d\n{\n", f->letter,
                          f->bits, name, bytes, rec->base_code, rec->width, rec->height, rec->frames);
    // A length at or above the buffer size means that the heading was cut, which must not reach
    // the source file.
    bool ok = n > 0 && n < int(sizeof line) && Write_all(handle, line, n);
    for (int r = 0; ok && r < height; ++r) {
        // Rows are taken from the top down, as the table stores them.
        const uint8_t* row = Picture_row(v, r);
        n = 0;
        // Stops at the icon's own row length, so padding bytes stay out of the table.
        for (int b = 0; b < icon_row; ++b) {
            n += std::snprintf(line + n, sizeof line - size_t(n), " 0x%02x,", row[b]);
        }
        // Steps back onto the comma, which the newline then overwrites.
        if (r == height - 1 && n > 0) --n;  // the entry's very last comma
        line[n++] = '\n';
        ok = Write_all(handle, line, n);
    }
    if (ok) ok = Write_all(handle, "};\n", 3);
    // What was written so far stays in the caller's file; the handle is the caller's to close.
    if (!ok) return Result("ERROR: Could not write the table entry of %c%d_%s\n", f->letter, f->bits, name);
    return Result("saved:%7d bytes; %3dw %3dh %2di  %c%d_%s\n", bytes, width, height, rec->frames, f->letter, f->bits,
                  name);
}

// ---- BMP2BMP ----

namespace {

const char bmp2bmp_syntax[] =
    "Syntax:  BMP2BMP  dest  w  h  source(s)\n"
    "dest = destination .bmp filename, for AMX compatible icon(s)\n"
    "w    = width  (number of char cells wide, per icon)\n"
    "h    = height (number of char cells high, per icon)\n"
    "source(s) = 1 or more source .bmp filenames\n"
    "  - if multiple sources, dest icons are stacked vertically\n"
    "  - colors are converted to our std AMX palette, as needed\n"
    "  - format is based on 1st 2 chars of dest filename:\n"
    "      's1' = Small 1-bpp (320x240,   2 colors)\n"
    "      's4' = Small 4-bpp (320x240,  16 colors)\n"
    "      'l1' = Large 1-bpp (640x480,   2 colors)\n"
    "      'l8' = Large 8-bpp (640x480, 256 colors)\n";

// Returns the LCDTYPE value of the first two characters, or 0. The comparison is case-sensitive,
// so callers lower the name first. What follows the prefix is not looked at.
int Type_of_prefix(const char* name)
{
    static const char* const prefixes[4] = {"s1", "s4", "l1", "l8"};
    for (int i = 0; i < 4; ++i)
        if (std::strncmp(name, prefixes[i], 2) == 0) return i + 1;
    return 0;
}

// One source's top out_height rows, cut to out_row bytes and mapped onto the format's
// palette, appended to dest. An error text or null.
const char* Copy_source(int handle, const char* name, int type, int out_width, int out_height, int dest)
{
    const lcd_format& f = *Lcd_format(type);
    bmp_view v;
    if (const char* e = Load_bmp(handle, name, f.bits, &v)) return e;
    // Only sources that are too small are refused. A larger one is cropped: its left columns and
    // top rows are used.
    if (v.width < out_width)
        return Result("ERROR: %s pixel width %d is less than output pixel width %d\n", name, v.width, out_width);
    if (v.height < out_height)
        return Result("ERROR: %s pixel height %d is less than output pixel height %d\n", name, v.height, out_height);

    const int out_row = Bmp_row_bytes(out_width, f.bits);
    // Bytes that carry pixels, against the padded length above: 24 pixels at 1 bit fill 3 of 4
    // bytes. The rest is cleared, so source pixels beyond the cut do not leak into the padding.
    const int pixel_bytes = (out_width * f.bits + 7) / 8;
    const uint8_t* palette = Lcd_palette(type);
    // Source index -> output index, worked out once per source.
    uint8_t map[256];
    // The 1-bit formats get an identity map and skip the translation below, so their bits are
    // copied as they are, whatever colours the source palette names.
    for (int i = 0; i < 256; ++i) {
        uint8_t colour[4];
        Bmp_palette_colour(v, i, colour);
        // The background index maps to itself without a colour match. Otherwise a source palette
        // with another colour in that place could turn the background into ordinary ink.
        if (type == LCDTYPE_S4)
            map[i] = i == S4_BACKGROUND ? S4_BACKGROUND : uint8_t(Nearest_palette_index(palette, 16, colour));
        else if (type == LCDTYPE_L8)
            map[i] = i == L8_BACKGROUND ? L8_BACKGROUND : uint8_t(Nearest_palette_index(palette, L8_MATCH_COLOURS, colour));
        else
            map[i] = uint8_t(i);
    }
    // Bottom row of the icon first, as the file stores it.
    for (int r = out_height - 1; r >= 0; --r) {
        // The headers are already in the file by now, so their buffer is free to hold the row.
        uint8_t* out = picture_buffer;
        const uint8_t* in = Picture_row(v, r);
        std::memcpy(out, in, size_t(pixel_bytes));
        std::memset(out + pixel_bytes, 0, size_t(out_row - pixel_bytes));
        if (type == LCDTYPE_S4) {
            // Both halves are translated: 0x3A becomes map[3] in the upper half and map[10] in the
            // lower.
            for (int b = 0; b < pixel_bytes; ++b) out[b] = uint8_t((map[out[b] >> 4] << 4) | map[out[b] & 15]);
        } else if (type == LCDTYPE_L8) {
            for (int b = 0; b < pixel_bytes; ++b) out[b] = map[out[b]];
        }
        if (!Write_all(dest, out, out_row)) return Result("ERROR: Could not write .bmp output file\n");
    }
    return nullptr;
}

}  // namespace

// Checks the arguments, opens the sources, creates the destination and writes headers and rows, in
// that order. A mistake found before the creation leaves an existing destination untouched; a
// failure after it deletes the file.
bool Bmp2bmp_convert(line_reader* reader)
{
    auto next = [reader]() -> const char* { return reader ? Next_input_token(reader) : ""; };
    // Tokens stay in the reader until its next line, so the names are kept as pointers.
    const char* dest = next();
    // Start as bad, so a missing number fails the same test as a malformed one.
    int bad_w = 1, bad_h = 1;
    // An empty token ends the chain: the later values stay empty too, and nothing more is asked of
    // the reader.
    const char* w_text = dest[0] ? next() : "";
    const long w = w_text[0] ? Parse_strict_int(w_text, &bad_w) : 0;
    const char* h_text = w_text[0] ? next() : "";
    const long h = h_text[0] ? Parse_strict_int(h_text, &bad_h) : 0;
    const char* sources[MAX_SOURCES];
    int count = 0;
    if (h_text[0]) {
        for (const char* s = next(); s[0]; s = next()) {
            // Checked before storing, so the sixteenth name still fits and the seventeenth is
            // refused.
            if (count == MAX_SOURCES) {
                PcPrintf("ERROR: Cannot specify more than 16 Win Source files\n");
                return false;
            }
            sources[count++] = s;
        }
    }
    // The limits are tested on the long values before they are narrowed to int and multiplied by
    // the cell size.
    if (!dest[0] || bad_w || bad_h || w < 1 || h < 1 || w > MAX_CELLS_WIDE || h > MAX_CELLS_HIGH || count == 0) {
        PcPrintf("%s", bmp2bmp_syntax);
        return false;
    }

    char base[NAME_SIZE];
    const char* part = dest;
    // Finds the part behind the last separator, so the format prefix is read from the file name
    // and not from its folder.
    for (const char* p = dest; *p; ++p)
        if (*p == '\\' || *p == ':' || *p == '/') part = p + 1;
    std::snprintf(base, sizeof base, "%s", part);
    Lower(base);
    const int type = Type_of_prefix(base);
    if (!type) {
        PcPrintf("ERROR: Bad dest .bmp fname prefix (must be s1|s4|l1|l8): %s\n", dest);
        return false;
    }
    const lcd_format& f = *Lcd_format(type);
    const int out_width = int(w) * f.cell_w;
    const int out_height = int(h) * f.cell_h;

    int handles[MAX_SOURCES];
    for (int i = 0; i < count; ++i) {
        // Opens all sources before the destination is created, so a misspelled source name costs
        // nothing.
        handles[i] = File_open(sources[i], platform::FILE_READ | platform::FILE_BINARY);
        if (handles[i] < 0) {
            PcPrintf("ERROR: Could not open .bmp input file %d: %s\n", i + 1, sources[i]);
            // Handles below i are open, the one at i is not.
            for (int k = 0; k < i; ++k) File_close(handles[k]);
            return false;
        }
    }
    const int out = File_create(dest, platform::FILE_RDWR | platform::FILE_BINARY);
    if (out < 0) {
        PcPrintf("ERROR: Could not create .bmp output file: %s\n", dest);
        for (int k = 0; k < count; ++k) File_close(handles[k]);
        return false;
    }

    const int total_height = out_height * count;
    // The headers describe the whole stack, so the height is multiplied by the number of sources
    // before any of them is read.
    const int headers = Bmp_write_headers(picture_buffer, type, out_width, total_height);
    const char* error = Write_all(out, picture_buffer, headers) ? nullptr
                                                                : Result("ERROR: Could not write .bmp output file\n");
    // Last source first: the file is stored bottom up, so the first source ends on top.
    for (int i = count - 1; i >= 0 && !error; --i)
        error = Copy_source(handles[i], sources[i], type, out_width, out_height, out);
    // Runs after success and failure alike; the copying loop leaves the handles open.
    for (int k = 0; k < count; ++k) File_close(handles[k]);
    // The close must happen in either case, but an earlier error keeps its message.
    if (File_close(out) != 0 && !error) error = Result("ERROR: Could not write .bmp output file\n");
    if (error) {
        PcPrintf("%s", error);
        File_delete(dest);
        return false;
    }
    PcPrintf("saved:%7d bytes; %3dw %3dh %2di  %s\n", int(Bmp_file_size(type, out_width, total_height)), out_width,
             total_height, count, dest);
    return true;
}

// ---- Character-set tables ----

namespace {

const char* Builtin_pixel_info(const char* prefix)
{
    static char text[160];
    std::snprintf(text, sizeof text, "%sbuilt-in LCD fonts: 8 x 10, 16 x 20 and 32 x 20 pixels\n", prefix);
    return text;
}

// The two bytes of the LCD character set that stand for a 16-bit double-byte code.
void Code_to_pair(uint16_t code, uint8_t* lead, uint8_t* trail)
{
    // A code whose low byte is 0 cannot use 0 as its second byte, since that would end a text. It
    // becomes 0xFF followed by the high byte: 0x4E00 gives FF 4E. For 0x4E2D the second byte is 2D
    // and the first is looked up for page 4E. Mark_text does the reverse.
    if (code % 256 == 0) {
        *lead = 0xFF;
        *trail = uint8_t(code / 256);
    } else {
        *lead = lcd_charset[code / 256][LCD_CHARSET_PAGE_LEAD];
        *trail = uint8_t(code % 256);
    }
}

// Draws a code from the built-in fonts in one of three cell sizes and returns false for others,
// which the table writers treat as a failed table.
bool Builtin_draw(uint16_t code, int width, int height, uint8_t* rows)
{
    // Rows are rounded up to 4 bytes, so widths 8, 16 and 32 all give 4. The table writers depend
    // on this when they read row r at rows[4 * r].
    const int stride = (width + 31) / 32 * 4;
    // Clears the bytes to the right of narrow glyphs, which the font data does not cover.
    std::memset(rows, 0, size_t(stride) * size_t(height));
    if (width == 8 && height == LCD_FONT_SMALL_ROWS && code < 256) {
        const uint8_t* g = Font_small_rows(uint8_t(code));
        for (int r = 0; r < height; ++r) rows[r * stride] = g[r];
        return true;
    }
    if (width == 16 && height == LCD_FONT_LARGE_ROWS && code < 256) {
        const uint8_t (*g)[2] = Font_large_rows(uint8_t(code));
        for (int r = 0; r < height; ++r) std::memcpy(rows + r * stride, g[r], 2);
        return true;
    }
    if (width == 32 && height == LCD_FONT_LARGE_ROWS) {
        uint8_t lead = 0, trail = 0;
        // The double-byte font is addressed by the display's byte pair, not by the 16-bit code
        // itself.
        Code_to_pair(code, &lead, &trail);
        const uint8_t (*g)[4] = Font_dbcs_rows(uint16_t(lead * 256 + trail));
        for (int r = 0; r < height; ++r) std::memcpy(rows + r * stride, g[r], 4);
        return true;
    }
    return false;
}

// Both pointers are set from the start and stay set, so they are called without a test.
charset_glyph_source glyph_source = {Builtin_draw, Builtin_pixel_info};

// A text file written line by line that remembers its first failed write.
struct table_file {
    int handle;
    // Once set it stays set: later calls of Out write nothing, and the verdict comes in
    // Close_table. Writers can print whole rows without checking each call.
    bool failed;
};

void Out(table_file* t, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Out(table_file* t, const char* fmt, ...)
{
    char text[4096];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    if (n < 0) {
        t->failed = true;
        return;
    }
    // vsnprintf returns the length that the full text would have had, which may exceed what is in
    // the buffer.
    if (n >= int(sizeof text)) n = int(sizeof text) - 1;
    if (!t->failed && !Write_all(t->handle, text, n)) t->failed = true;
}

// The texts bring their own newline, also the default one, so a table line is closed whichever
// code it holds.
const char* Arrow_name(int code)
{
    switch (code) {
    case 127: return " LEFT\n";
    case 128: return " UP\n";
    case 129: return " RIGHT\n";
    case 130: return " DOWN\n";
    default: return "\n";
    }
}

// Refuses in the device-styled display, creates the table file and writes its first lines.
bool Open_table(const char* command, const char* file, const char* title, table_file* t)
{
    // Refuses before the file is created, so an existing table is kept.
    if (bAmxStyle) {
        PcPrintf("ERROR: %s can only be run from Windows (non-AMX) mode.\n", command);
        return false;
    }
    t->handle = File_create(file, platform::FILE_RDWR | platform::FILE_TEXT);
    t->failed = false;
    if (t->handle < 0) {
        PcPrintf("ERROR: Could not create %s\n", file);
        return false;
    }
    Out(t, "%s", title);
    // The font description gets a comment prefix, which makes it valid text in the C source that
    // includes the table.
    Out(t, "%s\n", glyph_source.pixel_info(" // "));
    return true;
}

bool Close_table(table_file* t, const char* file)
{
    // The close runs even after a failed write, and its own failure counts too. A broken table is
    // reported but stays on disk.
    if (File_close(t->handle) != 0) t->failed = true;
    if (t->failed) PcPrintf("ERROR: Could not write %s\n", file);
    return !t->failed;
}

// The glyph rows of a one-byte code of class 1 (built-in) or 2 (drawn), bytes_per_row each.
bool Ascii_glyph(int code, int kind, int width, int height, uint8_t* rows)
{
    // Codes of this kind keep their built-in shape even when another glyph source is installed.
    if (kind == LCD_KIND_GLYPH) return Builtin_draw(uint16_t(code), width, height, rows);
    return glyph_source.draw(uint16_t(code), width, height, rows);
}

}  // namespace

// Each pointer falls back to the built-in one separately, and a null source restores both. The
// pointers are copied, so the structure itself need not outlive the call, but the functions must
// stay callable.
void Install_charset_glyph_source(const charset_glyph_source* source)
{
    glyph_source.draw = source && source->draw ? source->draw : Builtin_draw;
    glyph_source.pixel_info = source && source->pixel_info ? source->pixel_info : Builtin_pixel_info;
}

// Writes one line for each single-byte code: 0x00, the code, then ten row bytes. Code 65 starts
// with "{0x00,0x41,".
bool Charset_s1_ascii()
{
    static const char file[] = "..\\win\\s1_ascii.tmp";
    table_file t;
    if (!Open_table("S1_ASCII", file,
                    " // s1_ascii.tmp - s1_ascii[][2+10] (ASCII 320x240) charset.h defs, based on:\n //\n", &t))
        return false;
    for (int code = 0; code < 256 && !t.failed; ++code) {
        const int kind = lcd_charset[code][LCD_CHARSET_KIND];
        // Other kinds are the first bytes of double-byte characters and have no glyph of their
        // own.
        if (kind != LCD_KIND_GLYPH && kind != LCD_KIND_CHAR) continue;
        // Four bytes a row, as the drawing functions deliver them, although only the first carries
        // pixels at this width.
        uint8_t rows[4 * LCD_FONT_SMALL_ROWS];
        if (!Ascii_glyph(code, kind, 8, LCD_FONT_SMALL_ROWS, rows)) t.failed = true;
        Out(&t, " {0x00,0x%02x, 0x%02x", code, rows[0]);
        for (int r = 1; r < LCD_FONT_SMALL_ROWS; ++r) Out(&t, ",0x%02x", rows[4 * r]);
        // The trailing comment names the character. Glyph codes show their number and, for the
        // four arrows, a direction; the double quote is spelled out.
        if (kind == LCD_KIND_GLYPH)
            Out(&t, "}, //   %3d%s", code, Arrow_name(code));
        else if (code == '"')
            Out(&t, "}, //   %3d DQUOTE\n", code);
        else
            Out(&t, "}, // %c %3d\n", code, code);
    }
    if (!Close_table(&t, file)) return false;
    PcPrintf("%s created.\n", file);
    return true;
}

// As the small table, but a glyph has 20 rows of two bytes: a heading line with the code, then
// four lines of five rows.
bool Charset_l1_ascii()
{
    static const char file[] = "..\\win\\l1_ascii.tmp";
    table_file t;
    if (!Open_table("L1_ASCII", file,
                    " // l1_ascii.tmp - l1_ascii[][2+40] (ASCII 640x480) charset.h defs, based on:\n //\n", &t))
        return false;
    for (int code = 0; code < 256 && !t.failed; ++code) {
        const int kind = lcd_charset[code][LCD_CHARSET_KIND];
        if (kind != LCD_KIND_GLYPH && kind != LCD_KIND_CHAR) continue;
        uint8_t rows[4 * LCD_FONT_LARGE_ROWS];
        if (!Ascii_glyph(code, kind, 16, LCD_FONT_LARGE_ROWS, rows)) t.failed = true;
        if (kind == LCD_KIND_GLYPH) {
            Out(&t, " {0x00,0x%02x,                                             //   %3d%s", code, code,
                Arrow_name(code));
        } else {
            Out(&t, " {0x00,0x%02x,                                             ", code);
            if (code == '"')
                Out(&t, "//   %3d DQUOTE\n", code);
            else
                Out(&t, "// %c %3d\n", code, code);
        }
        for (int line = 0; line < 4; ++line) {
            Out(&t, " ");
            for (int k = 0; k < 5; ++k) {
                const int r = line * 5 + k;
                Out(&t, " 0x%02x,0x%02x%s,", rows[4 * r], rows[4 * r + 1], r == LCD_FONT_LARGE_ROWS - 1 ? "}" : "");
            }
            Out(&t, "\n");
        }
    }
    if (!Close_table(&t, file)) return false;
    PcPrintf("%s created.\n", file);
    return true;
}

namespace {

// One bit for each 16-bit code, 8192 bytes in all.
uint8_t used_codes[65536 / 8];

// Code 0x4E2D is 20013, so it sets bit 5 of byte 2501.
void Mark_code(unsigned code) { used_codes[code / 8] |= uint8_t(1u << (code % 8)); }
bool Is_marked(unsigned code) { return used_codes[code / 8] & (1u << (code % 8)); }

// Marks the 16-bit code of every double-byte character of a text.
void Mark_text(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const uint8_t kind = lcd_charset[*p][LCD_CHARSET_KIND];
        // For a first byte of a pair, the kind is above LCD_KIND_CHAR and gives the high byte of
        // the code. Single-byte characters are passed over, and so is a first byte with nothing
        // behind it.
        if (kind <= LCD_KIND_CHAR || p[1] == 0) continue;
        const unsigned trail = p[1];
        // After 0xFF the second byte is the high byte and the low one is 0: FF 4E marks 0x4E00.
        Mark_code(*p == 0xFF ? trail * 256 : kind * 256u + trail);
        // Steps over the second byte, which could otherwise be taken for the start of another
        // pair.
        ++p;
    }
}

}  // namespace

// Collects the double-byte characters that the Chinese and Japanese phrases use, then writes a
// glyph for each marked code in rising order. The table thus depends on the phrases and has to be
// made again when they gain new characters.
bool Charset_l1_asian()
{
    static const char file[] = "..\\win\\l1_asian.tmp";
    table_file t;
    if (!Open_table("L1_ASIAN", file,
                    " // l1_asian.tmp - l1_asian[][2+80] (ASIAN 640x480) charset.h defs, based on:\n //\n", &t))
        return false;
    // The marks are static; without clearing, a second run would still contain the characters of
    // the first.
    std::memset(used_codes, 0, sizeof used_codes);
    for (uint16_t id = 0; id < PHRASE_COUNT; ++id) {
        Mark_text(Get_phrase_lang(id, LANG_CHINESE));
        Mark_text(Get_phrase_lang(id, LANG_JAPANESE));
    }
    // Marked by hand, so the table begins with an entry for code 0, which gets the question-mark
    // shape below.
    Mark_code(0);

    SessionPrintf("L1_ASIAN: char %04x %5d", 0, 0);
    int count = 0;
    bool aborted = false;
    for (unsigned code = 0; code < 65535 && !t.failed; ++code) {
        if (code % 1000 == 0) SessionPrintf("L1_ASIAN: char %04x %5d", code, code);
        // Asked for each code, marked or not, so a stop is noticed within long stretches of unused
        // codes. The loop is left in an orderly way: the entries so far, the count and the close
        // still follow.
        if (Session_abort_requested("L1_ASIAN")) {
            aborted = true;
            break;
        }
        if (!Is_marked(code)) continue;
        uint8_t lead = 0, trail = 0;
        uint8_t rows[4 * LCD_FONT_LARGE_ROWS];
        char label[8];
        if (code == 0) {
            // The 16-pixel question mark is placed twice side by side to fill the 32-pixel cell.
            const uint8_t (*q)[2] = Font_large_rows('?');
            for (int r = 0; r < LCD_FONT_LARGE_ROWS; ++r) {
                rows[4 * r] = rows[4 * r + 2] = q[r][0];
                rows[4 * r + 1] = rows[4 * r + 3] = q[r][1];
            }
            std::snprintf(label, sizeof label, "'?\?'");
        } else {
            Code_to_pair(uint16_t(code), &lead, &trail);
            if (!glyph_source.draw(uint16_t(code), 32, LCD_FONT_LARGE_ROWS, rows)) t.failed = true;
            std::snprintf(label, sizeof label, "%04x", code);
        }
        // The first line holds the byte pair and rows 0 and 1. The other 18 rows follow as six
        // lines of three.
        Out(&t, " {0x%02x,0x%02x,           0x%02x,0x%02x,0x%02x,0x%02x, 0x%02x,0x%02x,0x%02x,0x%02x, // %s %5d\n", lead,
            trail, rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], label, code);
        for (int line = 0; line < 6; ++line) {
            Out(&t, " ");
            for (int k = 0; k < 3; ++k) {
                const int r = 2 + line * 3 + k;
                const uint8_t* p = rows + 4 * r;
                Out(&t, " 0x%02x,0x%02x,0x%02x,0x%02x%s,", p[0], p[1], p[2], p[3],
                    r == LCD_FONT_LARGE_ROWS - 1 ? "}" : "");
            }
            Out(&t, "\n");
        }
        ++count;
    }
    // Includes the entry for code 0, so the number equals the entries in the table. After a stop
    // it counts those really written.
    Out(&t, "\n#define ASIAN_COUNT   %d // number of Asian char defs in l1_asian\n", count);
    const bool written = Close_table(&t, file);
    SessionPrintf("%s", "");
    if (!written) return false;
    PcPrintf("%s created with ASIAN_COUNT=%d%s.\n", file, count, aborted ? " (incomplete because ESC was hit)" : "");
    // A stopped run leaves a usable file but still reports failure to the console.
    return !aborted;
}

// ---- Console commands ----

bool Bmp2bmp_command(const char*, line_reader* reader) { return Bmp2bmp_convert(reader); }

// Serves two command words: S1ICON2BMP draws from the small 1-bit bitmap, another word from the
// bitmap of the named format.
bool Icon2bmp_command(const char* word, line_reader* reader)
{
    const char* arg = reader ? Next_input_token(reader) : "";
    if (!arg[0]) {
        PcPrintf("Syntax:  %s  iconname\n         iconname must be of form [s1|s4|l1|l8]_[icon]\n", word);
        return false;
    }
    char name[MOI_NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", arg);
    Lower(name);
    const int type = Type_of_prefix(name);
    if (!type) {
        PcPrintf("ERROR: Bad iconname prefix (must be s1|s4|l1|l8): %s\n", name);
        return false;
    }
    char moi_name[MOI_NAME_SIZE + 8];
    // Drops the three characters of the format prefix: "s1_bell" asks for "ICO_BELL". A name too
    // short to have anything behind the prefix leaves "ICO_" alone, which the kind check below has
    // to turn down.
    std::snprintf(moi_name, sizeof moi_name, "ICO_%s", std::strlen(name) >= 4 ? name + 3 : "");
    for (char* p = moi_name; *p; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));
    const mmi_object_id icon = Name_to_moi(moi_name);
    if (Moi_kind_of(icon) != MOI_ICO) {
        PcPrintf("Invalid iconname (%s is not a valid Icon)\n", moi_name);
        return false;
    }
    const bool s1_source = std::strcmp(word, "S1ICON2BMP") == 0;
    const char* text = s1_source ? Icon_s1_to_bmp(icon, type) : Icon_to_bmp(icon, type);
    PcPrintf("%s", text);
    return !Is_error(text);
}

// Rebuilds the icon table source from the bitmap files. The text before the marker is carried over
// from the old file, which is then renamed as a backup before the new one is created.
bool Bmp2icodata_command(const char*, line_reader*)
{
    static const char file[] = "..\\Mmi\\icodata.h";
    static const char backup[] = "..\\Mmi\\icodata.bkp";
    static const char marker[] = "**** Generated by Bmp2Icodata ";
    constexpr int HEADER_LIMIT = 5000;

    int h = File_open(file, platform::FILE_READ | platform::FILE_BINARY);
    if (h < 0) {
        PcPrintf("ERROR: Could not open original file to get PVCS header: %s\n", file);
        return false;
    }
    static char header[HEADER_LIMIT + 1];
    // Only the first 5000 bytes are searched, so the marker has to lie within them.
    const int n = Read_up_to(h, reinterpret_cast<uint8_t*>(header), HEADER_LIMIT);
    File_close(h);
    const int marker_len = int(sizeof marker - 1);
    int at = -1;
    // The test of n covers a failed read, which gives -1; the search is then skipped and the
    // marker counts as not found.
    for (int i = 0; n > 0 && i + marker_len <= n; ++i) {
        if (std::memcmp(header + i, marker, size_t(marker_len)) == 0) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        PcPrintf("ERROR: Could not find '%s' marker in original %s\n", marker, file);
        return false;
    }

    // The old backup must go first, because on Windows a rename can fail when the target exists.
    if (File_stat(backup, nullptr, nullptr) != 0) File_delete(backup);
    // From here on the previous table exists only under the backup name, and later failures do not
    // move it back.
    if (File_rename(file, backup) != 0) {
        PcPrintf("ERROR: Could not backup %s as %s\n", file, backup);
        return false;
    }
    h = File_create(file, platform::FILE_RDWR | platform::FILE_TEXT);
    if (h < 0) {
        PcPrintf("ERROR: Could not create new output file: %s\n", file);
        return false;
    }
    char tail[128];
    const int tail_len = std::snprintf(tail, sizeof tail, "%s%s\n", "1.0 ", "*********************************************/\n");
    // Stops at the first write that fails; the header goes out up to the marker, and the marker is
    // written anew.
    bool ok = Write_all(h, header, at) && Write_all(h, marker, marker_len) && Write_all(h, tail, tail_len);
    if (!ok) PcPrintf("ERROR: Could not write %s\n", file);
    for (uint16_t icon = ICO_FIRST; ok && icon <= ICO_LAST; ++icon) {
        const icon_rec* rec = Get_icon_rec(icon);
        const uint8_t* const bitmaps[4] = {rec->s1, rec->s4, rec->l1, rec->l8};
        for (int type = LCDTYPE_S1; ok && type <= LCDTYPE_L8; ++type) {
            // Formats without a bitmap in the running program are skipped, so a new bitmap file
            // alone does not add a format to an icon.
            if (!bitmaps[type - 1]) continue;
            const char* text = Icon_bmp_to_array(h, icon, type);
            PcPrintf("%s", text);
            // One bad or missing bitmap file ends both loops, since a table with a gap would not
            // match the icon records.
            if (Is_error(text)) ok = false;
        }
    }
    // Closes in either case; the second condition only avoids another message when an error has
    // been printed already.
    if (File_close(h) != 0 && ok) {
        PcPrintf("ERROR: Could not write %s\n", file);
        ok = false;
    }
    if (!ok) {
        PcPrintf("ERROR: %s was only partially built\n", file);
        return false;
    }
    PcPrintf("%s was built successfully\n", file);
    return true;
}

// Picks the generator by exact, upper-case match of the command word, so one function can be
// registered for three commands.
bool Charset_command(const char* word, line_reader*)
{
    if (std::strcmp(word, "S1_ASCII") == 0) return Charset_s1_ascii();
    if (std::strcmp(word, "L1_ASCII") == 0) return Charset_l1_ascii();
    if (std::strcmp(word, "L1_ASIAN") == 0) return Charset_l1_asian();
    PcPrintf("ERROR: %s is not a character-set table\n", word);
    return false;
}
