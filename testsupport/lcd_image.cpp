// The LCD picture writers: device image to PNG, frame to a text grid.
//
// PNG goes through libpng: 8-bit RGB without interlace, libpng's adaptive line filters and
// zlib's compression, written into memory and stored through the file layer. The reader takes
// any non-interlaced 8-bit RGB file back; libpng checks the chunk CRCs, the zlib stream with its
// Adler-32 and the amount of image data, and its benign errors count as errors here, so a
// damaged file is refused with libpng's reason, never read past its end.
#include "testsupport/lcd_image.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_refresh.h"
#include "flash/file_layer.h"
#include "kernel/text_utils.h"

namespace lcd_image {

namespace {

constexpr uint32_t max_side = 16384;  // far beyond any LCD; keeps sizes well inside 32 bits
constexpr size_t bytes_per_pixel = 3;

// libpng reports an error by jumping back to the setjmp of the call; the message is kept here.
struct png_call {
    std::string error;
};

[[noreturn]] void On_png_error(png_structp png, png_const_charp message)
{
    auto* call = static_cast<png_call*>(png_get_error_ptr(png));
    if (call && call->error.empty()) call->error = message ? message : "PNG error";
    png_longjmp(png, 1);
}

void On_png_warning(png_structp, png_const_charp) {}

struct write_target {
    std::vector<uint8_t>* out;
};

void Write_bytes(png_structp png, png_bytep data, size_t length)
{
    auto* t = static_cast<write_target*>(png_get_io_ptr(png));
    t->out->insert(t->out->end(), data, data + length);
}

void Flush_bytes(png_structp) {}

struct read_source {
    const std::vector<uint8_t>* in;
    size_t pos;
};

void Read_bytes(png_structp png, png_bytep data, size_t length)
{
    auto* r = static_cast<read_source*>(png_get_io_ptr(png));
    if (length > r->in->size() - r->pos) png_error(png, "truncated file");
    std::memcpy(data, r->in->data() + r->pos, length);
    r->pos += length;
}

// The libpng work of Encode_png; false when libpng reported an error (png holds what was written).
bool Write_png(const rgb_image& image, std::vector<uint8_t>& png, std::vector<png_bytep>& rows, png_call& call)
{
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, &call, On_png_error, On_png_warning);
    if (!p) return false;
    png_infop info = png_create_info_struct(p);
    write_target target{&png};
    if (!info || setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(p, &target, Write_bytes, Flush_bytes);
    png_set_IHDR(p, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    png_write_image(p, rows.data());
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return true;
}

// The libpng work of Decode_png into rgb; false with call.error set.
bool Read_png(const std::vector<uint8_t>& bytes, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgb,
              png_call& call)
{
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, &call, On_png_error, On_png_warning);
    if (!p) {
        call.error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(p);
    read_source source{&bytes, 0};
    if (!info || setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, info ? &info : nullptr, nullptr);
        if (call.error.empty()) call.error = "out of memory";
        return false;
    }
    png_set_read_fn(p, &source, Read_bytes);
    // A damaged zlib stream or extra data is an error, not a warning.
    png_set_benign_errors(p, 0);
    png_set_user_limits(p, max_side, max_side);
    png_read_info(p, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(p, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth != 8 || colour != PNG_COLOR_TYPE_RGB || interlace != PNG_INTERLACE_NONE)
        png_error(p, "unsupported PNG header");
    // Line by line, so that memory grows with the data the file really holds, never with
    // the sizes its header claims.
    const size_t line_bytes = size_t(width) * bytes_per_pixel;
    rgb.clear();
    for (uint32_t y = 0; y < height; ++y) {
        rgb.resize(rgb.size() + line_bytes);
        png_read_row(p, &rgb[rgb.size() - line_bytes], nullptr);
    }
    png_read_end(p, nullptr);
    png_destroy_read_struct(&p, &info, nullptr);
    return true;
}

// Appends the UTF-8 encoding of a 16-bit code point.
void Put_utf8(std::string& s, uint32_t cp)
{
    char bytes[3];
    s.append(bytes, size_t(Encode_utf8(bytes, uint16_t(cp))));
}

}  // namespace

bool Device_image_rgb(const lcd_output_rec& out, rgb_image& image)
{
    image = rgb_image{};
    if (!out.image || !out.bitmap || out.width == 0 || out.height == 0) return false;
    const lcd_bitmap_desc& d = *out.bitmap;
    const uint32_t bpp = d.bits_per_pixel;
    if (bpp != 1 && bpp != 4 && bpp != 8) return false;
    if (uint64_t(out.line_stride) * out.height > out.image_size || uint64_t(out.width) * bpp > uint64_t(out.line_stride) * 8)
        return false;
    image.width = out.width;
    image.height = out.height;
    image.rgb.resize(size_t(out.width) * out.height * 3);
    for (uint32_t y = 0; y < out.height; ++y) {
        const uint8_t* line = out.image + size_t(y) * out.line_stride;
        for (uint32_t x = 0; x < out.width; ++x) {
            uint32_t index = 0;
            if (bpp == 1) index = (line[x >> 3] >> (7 - (x & 7))) & 1;
            else if (bpp == 4) index = (x & 1) ? (line[x >> 1] & 0x0F) : (line[x >> 1] >> 4);
            else index = line[x];
            const uint32_t rgb = index < d.colours ? d.palette[index] : 0;
            uint8_t* p = &image.rgb[(size_t(y) * out.width + x) * 3];
            p[0] = uint8_t(rgb >> 16);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb);
        }
    }
    return true;
}

std::vector<uint8_t> Encode_png(const rgb_image& image)
{
    std::vector<uint8_t> png;
    if (image.width == 0 || image.height == 0 || image.width > max_side || image.height > max_side ||
        image.rgb.size() != size_t(image.width) * image.height * bytes_per_pixel)
        return png;
    std::vector<png_bytep> rows(image.height);
    for (uint32_t y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(&image.rgb[size_t(y) * image.width * bytes_per_pixel]);
    png_call call;
    if (!Write_png(image, png, rows, call)) png.clear();
    return png;
}

bool Decode_png(const std::vector<uint8_t>& png, rgb_image& image, std::string& error)
{
    image = rgb_image{};
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    png_call call;
    if (!Read_png(png, width, height, rgb, call)) {
        error = call.error;
        return false;
    }
    image.width = width;
    image.height = height;
    image.rgb.swap(rgb);
    return true;
}

std::string Text_row(const lcd_frame& frame, int row)
{
    std::string s;
    if (row < 0 || row >= LCD_ROWS) return s;
    for (int col = 0; col < LCD_COLS; ++col) {
        const lcd_cell& c = frame.cells[row][col];
        if (c.code == 0) {
            s += ' ';
        } else if (Is_icon_code(c.code)) {
            s += '#';
        } else if (c.code < 256) {
            const uint8_t kind = lcd_charset[c.code][LCD_CHARSET_KIND];
            if (kind == LCD_KIND_CHAR) Put_utf8(s, c.code);
            else if (kind == LCD_KIND_GLYPH) s += '*';
            else s += '?';
        } else if (c.icon_col == 0) {
            const uint8_t lead = uint8_t(c.code >> 8), trail = uint8_t(c.code);
            const uint8_t kind = lcd_charset[lead][LCD_CHARSET_KIND];
            if (lead == LCD_LEAD_ZERO_LOW) Put_utf8(s, uint32_t(trail) << 8);
            else if (kind > LCD_KIND_CHAR) Put_utf8(s, (uint32_t(kind) << 8) | trail);
            else s += '?';
        }
    }
    return s;
}

std::string Text_grid(const lcd_frame& frame)
{
    std::string s;
    for (int row = 0; row < LCD_ROWS; ++row) s += Text_row(frame, row) + '\n';
    return s;
}

bool Write_file(const std::string& path, const std::vector<uint8_t>& bytes, unsigned options)
{
    if (bytes.size() > size_t(INT32_MAX)) return false;
    return File_replace_bytes(path.c_str(), bytes.data(), int(bytes.size()), options) == FILE_REPLACED;
}

bool Read_file(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool Dump_lcd_png(const std::string& path)
{
    Refresh_lcd();
    rgb_image image;
    if (!Device_image_rgb(lcd_output, image)) return false;
    return Write_file(path, Encode_png(image));
}

bool Dump_lcd_text(const std::string& path)
{
    const std::string text = Text_grid(*cur_lcd_frame);
    return Write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace lcd_image
