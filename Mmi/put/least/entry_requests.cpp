// Least form of the entry functions' shared routines until the entry family is written: a
// plain insertion sort and requests that send nothing.
#include <cstring>
#include <vector>

#include "Mmi/put/entry_family.h"

void RSORT(void* base, uint32_t count, uint32_t size, int (*compare)(const void*, const void*))
{
    if (count < 2) return;
    auto* b = static_cast<unsigned char*>(base);
    std::vector<unsigned char> tmp(size);
    for (uint32_t i = 1; i < count; ++i) {
        std::memcpy(tmp.data(), b + i * size, size);
        uint32_t j = i;
        while (j > 0 && compare(b + (j - 1) * size, tmp.data()) > 0) {
            std::memcpy(b + j * size, b + (j - 1) * size, size);
            --j;
        }
        std::memcpy(b + j * size, tmp.data(), size);
    }
}

int Request_52x_data(const void*, uint8_t) { return 0; }

int Request_unit_params(const uint16_t*, uint8_t, uint8_t, uint8_t) { return 0; }
