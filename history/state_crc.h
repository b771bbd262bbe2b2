// The check value of the history state file: CRC-32 with the reflected polynomial 0xEDB88320,
// ones in and out (the checksum of zip files). Eight bytes a step through tables built at
// compile time, where one bit a step would cost some forty instructions a byte of the state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace state_crc {

using table_set = std::array<std::array<uint32_t, 256>, 8>;

constexpr table_set Make_tables()
{
    table_set t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        t[0][i] = c;
    }
    for (size_t s = 1; s < t.size(); ++s)
        for (size_t i = 0; i < 256; ++i) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}

inline constexpr table_set tables = Make_tables();

inline uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace state_crc

// The CRC of n bytes, going on from the CRC `crc` of the bytes before them (0 to start).
inline uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    const state_crc::table_set& t = state_crc::tables;
    crc = ~crc;
    for (; n >= 8; p += 8, n -= 8) {
        const uint32_t a = crc ^ state_crc::Word(p);
        const uint32_t b = state_crc::Word(p + 4);
        crc = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][b & 0xFF] ^
              t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
    }
    for (; n > 0; ++p, --n) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
