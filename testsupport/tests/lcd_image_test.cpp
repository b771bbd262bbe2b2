// The PNG codec of the LCD pictures: round trips of made-up and reference pictures, streams of
// another writer (stored and dynamic blocks, all five line filters), files of other kinds
// refused, and damaged files refused with a reason - never read past their end, never taken
// with wrong pixels.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "flash/tests/failing_writes.h"
#include "testsupport/lcd_image.h"
#include "testsupport/source_dir.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_image_test_file {

namespace {

using bytes = std::vector<uint8_t>;

// Builds PNG files byte by byte, valid or broken in one chosen place, and runs them and
// Encode_png's output through the codec. Chunk frames the parts, and Png wraps a zlib stream that
// comes from Stored, bit_stream, a literal table or Idat. Decoded hands the picture back for
// comparison with one drawn by Image. The last test turns to Write_file and how it stores dumps.
uint32_t Crc(const uint8_t* p, size_t n)
{
    uint32_t c = ~0u;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// Keeps two sums modulo 65521, a starting at 1 and b adding up each new a. For {0, 1, 2, 3} a ends
// at 7 and b at 1 + 2 + 4 + 7 = 14, so the result is 0x000E0007.
uint32_t Adler(const bytes& data)
{
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void Put32(bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void Chunk(bytes& png, const char* type, const bytes& data)
{
    Put32(png, uint32_t(data.size()));
    // Marks the type field, just after the length, since a chunk's CRC covers type and data but
    // not the length.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc(&png[start], png.size() - start));
}

bytes Header(uint32_t width, uint32_t height, uint8_t colour_type = 2)
{
    bytes ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    // Bit depth 8, the colour type (2 is RGB), then compression, filter and interlace methods, all
    // 0. With the two sizes this makes the 13 bytes of an IHDR.
    ihdr.insert(ihdr.end(), {8, colour_type, 0, 0, 0});
    return ihdr;
}

// A PNG with the given zlib stream as its only IDAT, all chunk CRCs right.
bytes Png(uint32_t width, uint32_t height, const bytes& z, uint8_t colour_type = 2)
{
    bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Chunk(png, "IHDR", Header(width, height, colour_type));
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

// The zlib stream of one stored block.
bytes Stored(const bytes& raw)
{
    // The third byte is the final-block flag with block type 0. The length and its complement
    // follow, low byte first, so four bytes give 04 00 FB FF. The field has 16 bits, so raw may
    // hold at most 65535 bytes.
    bytes z = {0x78, 0x01, 0x01, uint8_t(raw.size()), uint8_t(raw.size() >> 8), uint8_t(~raw.size()),
               uint8_t(~raw.size() >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    Put32(z, Adler(raw));
    return z;
}

// Hand-made deflate bits, least significant first; Huffman codes go most significant first.
struct bit_stream {
    bytes z;
    // Counting the last byte as full makes the first Put open a new one and leave the zlib header
    // alone.
    int used = 8;
    bit_stream()
    {
        z.push_back(0x78);  // zlib header: deflate, 32 KB window
        z.push_back(0x01);
    }
    // Takes the lowest bit of value first and fills each byte from bit 0 up: Put(1, 1) and then
    // Put(2, 2) leave 0b101 in the byte.
    void Put(uint32_t value, int n)
    {
        for (int k = 0; k < n; ++k, value >>= 1) {
            if (used == 8) {
                z.push_back(0);
                used = 0;
            }
            z.back() |= uint8_t((value & 1) << used++);
        }
    }
    void Code(uint32_t code, int n)
    {
        for (int k = n - 1; k >= 0; --k) Put((code >> k) & 1, 1);
    }
};

// Pixels go row by row, three bytes each, without PNG's filter bytes. The callback is a plain
// function pointer, so a lambda passed here cannot capture anything.
lcd_image::rgb_image Image(uint32_t width, uint32_t height, uint8_t (*pixel)(uint32_t x, uint32_t y, int c))
{
    lcd_image::rgb_image image;
    image.width = width;
    image.height = height;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) image.rgb.push_back(pixel(x, y, c));
    return image;
}

// The pixels of the pictures below that another writer compressed.
uint8_t Foreign_pixel(uint32_t x, uint32_t y, int c)
{
    // At (1, 0) the three channels are 37 % 7 * 36 = 72, 1 * 60 = 60 and 1 * 80 = 80. The
    // compressed samples are compared with these formulas, so neither can change alone.
    if (c == 0) return uint8_t((x * 37 + y * 11) % 7 * 36);
    if (c == 1) return uint8_t((x * x + y * 3) % 5 * 60);
    return uint8_t(((x ^ y) & 3) * 80);
}

uint8_t Lcd_like(uint32_t x, uint32_t y, int c)
{
    const bool ink = (x / 3 + y / 5) % 4 == 0 || (x % 40 == 0);
    return ink ? uint8_t(0x10 + c) : uint8_t(0xC0 + 8 * c);
}

// A failed decode is recorded but does not stop the calling test, which goes on with whatever
// image then holds.
lcd_image::rgb_image Decoded(const bytes& png)
{
    lcd_image::rgb_image image;
    std::string error;
    EXPECT_TRUE(lcd_image::Decode_png(png, image, error)) << error;
    return image;
}

// The bytes of the first IDAT of a PNG written by Encode_png (IHDR is always 25 bytes long).
bytes Idat(const bytes& png)
{
    // The 8-byte signature and the IHDR put the length field at offset 33 and the data at 33 + 4 +
    // 4 = 41. If a stream were split over several IDATs, only its first part would be returned.
    const size_t length = (size_t(png[33]) << 24) | (size_t(png[34]) << 16) | (size_t(png[35]) << 8) | png[36];
    return bytes(png.begin() + 41, png.begin() + 41 + long(length));
}

}  // namespace

TEST(LcdImagePng, RoundTripsPicturesOfEveryKind)
{
    std::mt19937 random(7);
    // Static so that the captureless lambda in the table can read it; the fixed seed gives the
    // same noise in each run.
    static std::vector<uint8_t> noise(600 * 200 * 3);
    for (uint8_t& v : noise) v = uint8_t(random());
    struct picture {
        const char* name;
        uint32_t width, height;
        uint8_t (*pixel)(uint32_t, uint32_t, int);
        bool compressible;
    } const pictures[] = {
        {"noise", 600, 200, [](uint32_t x, uint32_t y, int c) { return noise[(y * 600 + x) * 3 + uint32_t(c)]; },
         false},
        {"flat", 320, 240, [](uint32_t, uint32_t, int c) { return uint8_t(0x40 * c); }, true},
        {"lcd-like", 640, 480, Lcd_like, true},
        {"gradient", 300, 80, [](uint32_t x, uint32_t y, int c) { return uint8_t(x + 2 * y + 50 * c); }, true},
        {"one pixel", 1, 1, [](uint32_t, uint32_t, int c) { return uint8_t(0xA0 + c); }, false},
        {"one line", 2000, 1, [](uint32_t x, uint32_t, int) { return uint8_t((x / 7) & 1 ? 255 : 0); }, true},
        {"one column", 1, 3000, [](uint32_t, uint32_t y, int c) { return uint8_t((y / 5 + c) & 1 ? 9 : 200); }, true},
        {"byte sequence", 300, 80,
         [](uint32_t x, uint32_t y, int c) { return uint8_t(((y * 300 + x) * 3 + uint32_t(c)) * 7); }, true},
    };
    for (const picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const lcd_image::rgb_image in = Image(p.width, p.height, p.pixel);
        const bytes png = lcd_image::Encode_png(in);
        const lcd_image::rgb_image out = Decoded(png);
        EXPECT_EQ(out.width, in.width);
        EXPECT_EQ(out.height, in.height);
        EXPECT_TRUE(out.rgb == in.rgb);
        // Compressible pictures must shrink below a tenth of their raw size. The others may grow
        // by 1 % and 100 bytes: the noise, 360000 bytes raw, must stay under 363700, and the
        // single pixel's 3 bytes need the 100 for signature and chunk framing.
        if (p.compressible) EXPECT_LT(png.size(), in.rgb.size() / 10);
        else EXPECT_LT(png.size(), in.rgb.size() + in.rgb.size() / 100 + 100);  // stored, not inflated
    }
}

TEST(LcdImagePng, ReadsStoredAndDynamicStreamsOfAnotherWriterWithAllFilters)
{
    // zlib's own output over lines filtered None, Sub, Up, Average, Paeth in turn.
    const bytes stored = {0x78, 0x01, 0x01, 0x27, 0x00, 0xD8, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x48, 0x3C, 0x50, 0x90,
                          0xF0, 0xA0, 0xD8, 0xF0, 0xF0, 0x01, 0x90, 0xB4, 0x50, 0x48, 0x3C, 0xB0, 0x4C, 0x88, 0xF0,
                          0x48, 0x00, 0xB0, 0x02, 0x94, 0x88, 0x50, 0x94, 0x88, 0xF0, 0x90, 0x88, 0x10, 0x94, 0x88,
                          0xB0, 0x40, 0x52, 0x11, 0xA0};
    const bytes dynamic = {
        0x78, 0xDA, 0x7D, 0x92, 0xB1, 0x91, 0xE3, 0x30, 0x0C, 0x45, 0xBF, 0xCF, 0x5B, 0x80, 0x8A, 0x50, 0x19, 0x2C,
        0x80, 0x01, 0x03, 0xC4, 0x2A, 0x41, 0xC3, 0x80, 0xA1, 0x4B, 0x60, 0xC8, 0xC0, 0x05, 0x60, 0xB6, 0x02, 0x04,
        0x28, 0xC1, 0x15, 0x28, 0x52, 0xA0, 0x1A, 0x38, 0x28, 0xE1, 0x40, 0x7A, 0x7C, 0x77, 0x9B, 0x5C, 0xF6, 0x31,
        0x6F, 0x24, 0xE8, 0xE1, 0x0B, 0x00, 0x62, 0xA0, 0x66, 0x7C, 0x9A, 0xAD, 0x01, 0x19, 0xA4, 0x81, 0x61, 0x16,
        0x0D, 0x2D, 0xD0, 0x09, 0x5E, 0x83, 0x65, 0x83, 0x1A, 0x21, 0x70, 0x84, 0xDD, 0x9A, 0x52, 0x0C, 0x92, 0xAA,
        0x45, 0x48, 0x7C, 0x48, 0x7A, 0x49, 0x0C, 0x16, 0xAB, 0xF8, 0x98, 0x1E, 0x12, 0x5F, 0x36, 0xA9, 0x4C, 0x6A,
        0xF1, 0x25, 0xBF, 0x9E, 0x95, 0x9E, 0xD5, 0x5A, 0x5D, 0x9E, 0x55, 0x3C, 0xB7, 0x9F, 0xF9, 0x39, 0x73, 0xFB,
        0x27, 0xDF, 0xBF, 0x0F, 0x2E, 0x49, 0xBA, 0x22, 0x6F, 0x92, 0x77, 0x2E, 0x87, 0xF4, 0x84, 0xAC, 0x52, 0x36,
        0xEE, 0xBB, 0xE4, 0x03, 0x39, 0x49, 0x51, 0xEE, 0x83, 0xC2, 0xE9, 0x97, 0x3F, 0x37, 0xBE, 0xAA, 0x52, 0x02,
        0x5F, 0xBA, 0xF8, 0xCB, 0x92, 0xD2, 0x55, 0xB9, 0x61, 0x89, 0x4A, 0xA9, 0xD2, 0xA5, 0xEC, 0x3B, 0x13, 0x3C,
        0xF8, 0x1E, 0xC6, 0x09, 0x1A, 0xAE, 0x66, 0x6A, 0x8C, 0x40, 0x11, 0xEE, 0x6A, 0xA7, 0xF1, 0x6A, 0x94, 0x03,
        0x14, 0x36, 0x5C, 0xCD, 0xAF, 0x82, 0x33, 0xD8, 0x0A, 0xBE, 0x65, 0x65, 0xBF, 0x52, 0xAA, 0x4B, 0x04, 0xC5,
        0x07, 0xC5, 0x17, 0xA5, 0xB0, 0xF8, 0x42, 0x1F, 0xD3, 0x18, 0x17, 0xA7, 0x73, 0xBF, 0xD3, 0xC5, 0xE9, 0x5B,
        0xFA, 0xAD, 0x25, 0x7F, 0xF2, 0x47, 0xFA, 0x47, 0x7E, 0xD3, 0x7B, 0x3B, 0x6A, 0x4E, 0x28, 0x4A, 0x7D, 0xE3,
        0xBC, 0x2F, 0xE5, 0x40, 0x4F, 0xE4, 0x6B, 0xF3, 0xB6, 0x94, 0x1D, 0xFD, 0xA0, 0x9C, 0xB8, 0xE8, 0xD2, 0x37,
        0xE4, 0x9D, 0xF2, 0xC1, 0x2E, 0xED, 0x36, 0xFE, 0x26, 0x4E, 0x90, 0xA9, 0x25, 0x51, 0xD9, 0x0F, 0x7F, 0x81,
        0x9A, 0x7A, 0x03, 0x3C, 0x29, 0x8D, 0x5A, 0x94, 0xAF, 0x2A, 0xAE, 0xE5, 0xAE, 0xB3, 0x57, 0xA3, 0x33, 0xF0,
        0x0A, 0x1B, 0xAE, 0xDE, 0xAB, 0xB9, 0x9B, 0x35, 0xB8, 0x2B, 0xAD, 0xC6, 0xE3, 0x2A, 0xC1, 0xFF, 0x0A, 0xBA,
        0x45, 0x1D, 0x5D, 0x7A, 0xB5, 0xE9, 0xD3, 0x65, 0x9A, 0xA3, 0xFF, 0x05, 0x9F, 0xE2, 0x7D, 0xB4, 0x49, 0x65,
        0x34, 0xFD, 0xFF, 0x5E, 0xA7, 0xF4, 0xC8, 0x9F, 0x03, 0xD8, 0x1D, 0x43, 0xEB, 0x6F, 0x97, 0xF9, 0x90, 0x92,
        0xB8, 0xAB, 0xE4, 0x0D, 0x65, 0x97, 0x7E, 0xB0, 0xD3, 0xAC, 0x28, 0x9B, 0xF4, 0x9D, 0x9D, 0xFE, 0x06, 0xA8,
        0x5A, 0x43, 0x60};
    struct sample {
        const bytes* z;
        uint32_t width, height;
    } const samples[] = {{&stored, 4, 3}, {&dynamic, 16, 14}};
    for (const sample& s : samples) {
        // Bits 1 and 2 of the first byte after the zlib header hold the block type, 0 for stored
        // and 2 for dynamic. This proves that each sample starts with the kind of block it stands
        // for.
        ASSERT_EQ(((*s.z)[2] >> 1) & 3, s.z == &stored ? 0 : 2);
        const lcd_image::rgb_image image = Decoded(Png(s.width, s.height, *s.z));
        EXPECT_TRUE(image.rgb == Image(s.width, s.height, Foreign_pixel).rgb) << s.width;
    }
}

TEST(LcdImagePng, ReferencePicturesRoundTripCompressed)
{
    const std::filesystem::path golden = std::filesystem::path(Source_dir()) / "Mmi" / "tests" / "golden";
    for (const char* name : {"text_1.png", "icons_4.png"}) {
        SCOPED_TRACE(name);
        bytes file;
        ASSERT_TRUE(lcd_image::Read_file((golden / name).string(), file));
        const lcd_image::rgb_image reference = Decoded(file);
        // Decoded does not stop the test on failure, so this does, before an empty picture is
        // encoded.
        ASSERT_GT(reference.width, 0u);
        const bytes png = lcd_image::Encode_png(reference);
        EXPECT_LT(png.size(), reference.rgb.size() / 20);
        EXPECT_TRUE(Decoded(png).rgb == reference.rgb);
    }
}

TEST(LcdImagePng, RefusesDamagedFilesWithTheReason)
{
    bit_stream far;  // a fixed block whose first symbol copies from distance 1
    // Each hand-made block opens with the final flag in one bit and the type in two, 1 for fixed
    // codes and 2 for dynamic. Here nothing has been output yet, so even distance 1 reaches before
    // the start.
    far.Put(1, 1);
    far.Put(1, 2);
    far.Code(0x01, 7);  // length 3
    far.Code(0x00, 5);  // distance 1
    bit_stream length_286;
    length_286.Put(1, 1);
    length_286.Put(1, 2);
    // Among the fixed codes, symbols 280 to 287 have the 8-bit codes from 0xC0 up, so 0xC6 is 286,
    // which deflate does not allow in data.
    length_286.Code(0xC6, 8);
    bit_stream dynamic_wide;  // 287 literal/length codes
    dynamic_wide.Put(1, 1);
    dynamic_wide.Put(2, 2);
    // This field counts from 257, so 30 asks for 287 codes where deflate allows 286. The next two
    // count from 1 and 4, giving 1 and 19, both in range.
    dynamic_wide.Put(30, 5);
    dynamic_wide.Put(0, 5);
    dynamic_wide.Put(15, 4);
    bit_stream oversubscribed;  // 19 code-length codes all one bit long
    oversubscribed.Put(1, 1);
    oversubscribed.Put(2, 2);
    oversubscribed.Put(0, 5);
    oversubscribed.Put(0, 5);
    oversubscribed.Put(15, 4);
    // One bit has room for two codes, so nineteen codes of that length cannot form a prefix code.
    for (int k = 0; k < 19; ++k) oversubscribed.Put(1, 3);
    bit_stream type_3;
    type_3.Put(7, 3);
    bytes bad_adler = Stored({0, 1, 2, 3});
    // Only the checksum's last byte changes, 07 to 06. The pixels stay right, so the Adler-32
    // comparison alone can catch it.
    bad_adler.back() ^= 1;

    // A 1 x 1 picture must unpack to 4 bytes, the filter byte and three colours; a 2 x 1 picture
    // needs 7. The two zlib header bytes, read as one number, must be a multiple of 31: 0x7801 and
    // 0x7820 are, while 0x7800 leaves 30. Bit 0x20 announces a preset dictionary.
    struct damaged {
        const char* name;
        uint32_t width, height;
        bytes z;
    } const cases[] = {
        {"zlib check bits", 1, 1, {0x78, 0x00, 0x03, 0x00}},
        {"preset dictionary", 1, 1, {0x78, 0x20, 0x03, 0x00}},
        {"block type 3", 1, 1, type_3.z},
        {"stored length check", 1, 1, {0x78, 0x01, 0x01, 0x04, 0x00, 0x00, 0x00, 0, 1, 2, 3}},
        {"stored block past the end", 1, 1, {0x78, 0x01, 0x01, 0x04, 0x00, 0xFB, 0xFF, 0, 1}},
        {"stream cut after its header", 1, 1, {0x78, 0x01}},
        {"distance before the data", 1, 1, far.z},
        {"length symbol 286", 1, 1, length_286.z},
        {"dynamic header too wide", 1, 1, dynamic_wide.z},
        {"over-subscribed code", 1, 1, oversubscribed.z},
        {"more data than the header", 1, 1, Stored({0, 1, 2, 3, 4})},
        {"less data than the header", 2, 1, Stored({0, 1, 2, 3})},
        {"Adler-32", 1, 1, bad_adler},
        {"filter type 5", 1, 1, Stored({5, 1, 2, 3})},
    };
    for (const damaged& d : cases) {
        lcd_image::rgb_image image;
        std::string error;
        // Png gives each stream a right chunk CRC, so the refusal has to come from a later check.
        // The picture must stay empty too, so that no half-decoded pixels reach the caller.
        EXPECT_FALSE(lcd_image::Decode_png(Png(d.width, d.height, d.z), image, error)) << d.name;
        EXPECT_FALSE(error.empty()) << d.name;
        EXPECT_TRUE(image.rgb.empty()) << d.name;
    }

    const bytes signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    bytes idat_first = signature, two_headers = signature, empty = signature, huge = signature;
    Chunk(idat_first, "IDAT", Stored({0, 1, 2, 3}));
    Chunk(idat_first, "IHDR", Header(1, 1));
    Chunk(two_headers, "IHDR", Header(1, 1));
    Chunk(two_headers, "IHDR", Header(1, 1));
    Chunk(empty, "IHDR", Header(0, 1));
    Chunk(huge, "IHDR", Header(100000, 1));
    const bytes not_png = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    for (const bytes* png : std::vector<const bytes*>{&idat_first, &two_headers, &empty, &huge, &signature, &not_png}) {
        lcd_image::rgb_image image;
        std::string error;
        EXPECT_FALSE(lcd_image::Decode_png(*png, image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.rgb.empty());
    }

    // Well-formed files of another kind (grey, palette) are refused: the pictures are 8-bit RGB.
    for (const uint8_t colour_type : {uint8_t(0), uint8_t(3)}) {
        // One grey pixel is a filter byte and one sample. The palette file is rebuilt by hand
        // because its PLTE must stand between IHDR and IDAT, where Png has no place for it.
        bytes png = Png(1, 1, Stored({0, 9}), colour_type);
        if (colour_type == 3) {
            png = signature;
            Chunk(png, "IHDR", Header(1, 1, 3));
            Chunk(png, "PLTE", {1, 2, 3});
            Chunk(png, "IDAT", Stored({0, 0}));
            Chunk(png, "IEND", {});
        }
        lcd_image::rgb_image image;
        std::string error;
        EXPECT_FALSE(lcd_image::Decode_png(png, image, error)) << int(colour_type);
        // Pins the exact wording, which ties the refusal to the header; rewording the decoder's
        // message breaks this check.
        EXPECT_EQ(error, "unsupported PNG header") << int(colour_type);
    }
}

// Every byte of the stream damaged in turn, the chunk CRC made right again so the inflater sees
// it: the file is refused, or (a flip in the padding after the last block) read with the right
// pixels. Every cut of the stream is refused.
TEST(LcdImagePng, DamagedStreamsAreRefusedOrReadRight)
{
    struct subject {
        uint32_t width, height;
    } const subjects[] = {{24, 16}, {80, 48}};
    for (const subject& s : subjects) {
        const lcd_image::rgb_image in = Image(s.width, s.height, Lcd_like);
        const bytes z = Idat(lcd_image::Encode_png(in));
        for (size_t at = 0; at < z.size(); ++at) {
            for (uint8_t flip : {0x01, 0x10, 0xFF}) {
                bytes broken = z;
                // Each round starts from a fresh copy, so one byte at a time is damaged: its
                // lowest bit, bit 4 or all eight.
                broken[at] ^= flip;
                lcd_image::rgb_image out;
                std::string error;
                if (lcd_image::Decode_png(Png(s.width, s.height, broken), out, error))
                    ASSERT_TRUE(out.rgb == in.rgb) << "byte " << at << " ^ " << int(flip);
                else
                    ASSERT_FALSE(error.empty());
            }
        }
        // Runs from an empty IDAT to one byte short of the whole. The longest cut loses just the
        // last byte of the Adler-32 and must still be refused.
        for (size_t cut = 0; cut < z.size(); ++cut) {
            lcd_image::rgb_image out;
            std::string error;
            const bytes part(z.begin(), z.begin() + long(cut));
            ASSERT_FALSE(lcd_image::Decode_png(Png(s.width, s.height, part), out, error))
                << "cut at " << cut;
        }
    }
}

// Pictures and text grids dumped into the data folder are stored whole: a failing disk at any
// step keeps the old file, and a link beside the data folder is not written through.
TEST(LcdImageFiles, DumpsKeepTheOldFileOnAFailingDiskAndRefuseLinks)
{
    const std::filesystem::path old_cwd = std::filesystem::current_path();
    char tmpl[] = "/tmp/win38_lcd_image_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path top = tmpl;
    std::filesystem::create_directories(top / "run" / "38");
    // The names given to Write_file below are relative, so the process has to stand in the folder
    // they start from.
    std::filesystem::current_path(top / "run" / "38");
    ASSERT_TRUE(lcd_image::Write_file("dump.png", std::vector<uint8_t>{1, 2, 3}));
    const std::vector<uint8_t> bigger(100000, 7);
    failing_writes::Expect_old_file_kept_at_every_step(top / "run" / "38" / "dump.png",
                                                       [&] { return lcd_image::Write_file("dump.png", bigger); });

    std::filesystem::create_directories(top / "outside");
    std::filesystem::create_symlink(top / "outside", top / "run" / "pictures");
    // With its Windows separators the name leads out of run/38 to run/pictures, the link to
    // outside. The check of the target after it shows that nothing was written there before the
    // refusal.
    EXPECT_FALSE(lcd_image::Write_file("..\\pictures\\dump.png", bigger));
    EXPECT_TRUE(std::filesystem::is_empty(top / "outside"));
    // Goes back before the delete, since the working directory lies inside that tree and is shared
    // by the whole process, later tests included.
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(top);
}

}  // namespace lcd_image_test_file
