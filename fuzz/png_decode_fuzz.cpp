// Fuzz target: the PNG reader of the LCD pictures over bytes from outside (reference pictures
// on disk). The first byte chooses the form of the rest: even, a whole PNG file; odd, two
// 8-bit sides and a zlib stream, wrapped here into a PNG with right chunk CRCs so that the
// mutations reach the inflater and the line filters instead of stopping at a CRC.
// Whatever the reader accepts must hold exactly width x height pixels and survive being written
// and read back unchanged; whatever it refuses must say why and leave the image empty.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/lcd_image.h"

namespace {

uint32_t Crc(const uint8_t* p, size_t n)
{
    uint32_t c = ~0u;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t n)
{
    Put32(png, uint32_t(n));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data, data + n);
    Put32(png, Crc(&png[start], png.size() - start));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1000000) return 0;
    std::vector<uint8_t> png;
    if ((data[0] & 1) == 0) {
        png.assign(data + 1, data + size);
    } else {
        if (size < 3) return 0;
        png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        std::vector<uint8_t> ihdr;
        Put32(ihdr, data[1]);
        Put32(ihdr, data[2]);
        ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
        Chunk(png, "IHDR", ihdr.data(), ihdr.size());
        Chunk(png, "IDAT", data + 3, size - 3);
        Chunk(png, "IEND", nullptr, 0);
    }
    lcd_image::rgb_image image;
    std::string error;
    if (!lcd_image::Decode_png(png, image, error)) {
        if (error.empty() || !image.rgb.empty()) std::abort();
        return 0;
    }
    if (image.rgb.size() != size_t(image.width) * image.height * 3) std::abort();
    // Large pictures are only read: writing them again would make each input slow.
    if (image.rgb.size() > 300000) return 0;
    lcd_image::rgb_image again;
    if (!lcd_image::Decode_png(lcd_image::Encode_png(image), again, error) || again.rgb != image.rgb ||
        again.width != image.width || again.height != image.height)
        std::abort();
    return 0;
}
