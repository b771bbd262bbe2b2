// Pictures of the LCD for tests and the script step "dump lcd": the device image as a PNG file
// and the 40 x 24 text grid as text.
//
// The PNG codec is our own and self-contained: 8-bit RGB without interlace, each line filtered
// with the filter that suits it best, the image data deflated (LZ77 with fixed or dynamic
// Huffman codes) with the CRC-32 and Adler-32 checks. The reader takes any such file back,
// whatever mix of stored, fixed and dynamic blocks and line filters it holds, and refuses
// anything else with a reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct lcd_frame;
struct lcd_output_rec;

namespace lcd_image {

struct rgb_image {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width x height x 3 bytes, top line first
};

// The device image of a configured output turned into RGB through its bitmap description;
// false (image left empty) when the output has no image or no description.
bool Device_image_rgb(const lcd_output_rec& out, rgb_image& image);

// PNG bytes of an image; empty when the image's sizes and pixels disagree.
std::vector<uint8_t> Encode_png(const rgb_image& image);
// Reads 8-bit RGB PNG bytes (Encode_png's or another writer's): checks the signature, chunk
// lengths and CRCs, every code, length and distance of the deflate stream, its Adler-32 and
// the data size against the header; false with a reason in error otherwise (image left empty).
bool Decode_png(const std::vector<uint8_t>& png, rgb_image& image, std::string& error);

// The text grid of a frame: 24 lines of 40 cells, each ended by a line feed. One-byte
// characters are written as UTF-8, a two-byte character once (its second cell adds nothing),
// a blank cell as a space, icon cells as '#', the special glyphs 127-130 as '*'.
std::string Text_grid(const lcd_frame& frame);
// One row (0-23) of the text grid without its line feed; empty for a row outside the grid.
std::string Text_row(const lcd_frame& frame, int row);

// Writes bytes to path whole through File_replace (a name of the data folder, or a Linux
// path with options platform::PATH_HOST). False when the file cannot be written (nothing
// replaced).
bool Write_file(const std::string& path, const std::vector<uint8_t>& bytes, unsigned options = 0);
bool Read_file(const std::string& path, std::vector<uint8_t>& bytes);

// Renders the current frame's changes (Refresh_lcd) and writes the device image as PNG; false
// when no device output is configured or the file cannot be written.
bool Dump_lcd_png(const std::string& path);
// Writes the current frame's text grid.
bool Dump_lcd_text(const std::string& path);

}  // namespace lcd_image
