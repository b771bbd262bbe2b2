// The bit-mask text: one character per bit, its label or its number when set, "-" when clear.
#include "Mmi/interim/bitmask_interim.h"

#include <cstring>

#include "Mmi/lcd_charset.h"

void Format_bitmask_text(char* out, uint32_t bits, int width, const char* labels)
{
    if (width < 0) width = 0;
    if (width > 32) width = 32;
    bool use_labels = labels != nullptr && int(std::strlen(labels)) == width;
    for (int j = 0; use_labels && j < width; ++j) {
        const uint8_t c = uint8_t(labels[j]);
        if (c < ' ' || Is_lcd_lead(c)) use_labels = false;
    }
    for (int j = 0; j < width; ++j) {
        if ((bits >> j) & 1u) out[j] = use_labels ? labels[j] : char('0' + (j + 1) % 10);
        else out[j] = '-';
    }
    out[width] = '\0';
}
