// The firmware-held clipboard and the counted error beep (see the header).
//
// Texts are held as the LCD character set has them: one byte per character, or a lead byte
// and its low byte for a two-byte character; a count of characters therefore walks pairs.
// Where the shell offers the desktop clipboard, a copy also goes there as Unicode text and a
// paste takes the desktop's text, so the LCD and other programs share one clipboard.
#include "Mmi/clipboard.h"

#include <cstddef>

#include "kernel/shell.h"
#include "text/lcd_charset.h"
#include "text/lcd_unicode.h"

namespace {

char clip_text[2 * CLIPBOARD_TEXT_MAX + 1];
int clip_len = 0;  // bytes held
int beeps = 0;

// Bytes of the character at text[i]: 2 for a lead byte followed by its low byte, else 1.
int Char_bytes(const char* text, int i)
{
    const uint8_t b = static_cast<uint8_t>(text[i]);
    return Is_lcd_lead(b) && text[i + 1] != 0 ? 2 : 1;
}

}  // namespace

int CopyTextToClipboard(const char* text)
{
    if (text == nullptr) return 0;
    int n = 0;
    int chars = 0;
    while (text[n] != 0 && chars < CLIPBOARD_TEXT_MAX) {
        const int w = Char_bytes(text, n);
        for (int k = 0; k < w; ++k) clip_text[n + k] = text[n + k];
        n += w;
        ++chars;
    }
    clip_text[n] = 0;
    clip_len = n;
    static uint16_t wide[CLIPBOARD_TEXT_MAX + 1];
    const int count = LcdToUnicode(wide, clip_text, CLIPBOARD_TEXT_MAX);
    Shell().put_clipboard_text(wide, count);
    return 1;
}

int PasteClipboardText(char* out, int max_count)
{
    if (out == nullptr || max_count < 1) return 0;
    static uint16_t wide[CLIPBOARD_TEXT_MAX + 1];
    const int limit = max_count < CLIPBOARD_TEXT_MAX ? max_count : CLIPBOARD_TEXT_MAX;
    const int got = Shell().get_clipboard_text(wide, limit);
    if (got >= 0) {
        wide[got < limit ? got : limit] = 0;
        return UnicodeToLcd(out, wide, 2 * limit);
    }
    int n = 0;
    int chars = 0;
    while (n < clip_len && chars < max_count) {
        const int w = Char_bytes(clip_text, n);
        for (int k = 0; k < w; ++k) out[n + k] = clip_text[n + k];
        n += w;
        ++chars;
    }
    out[n] = 0;
    return n;
}

void MessageBeep(unsigned /*type*/) { ++beeps; }

int Message_beep_count() { return beeps; }

void Reset_clipboard()
{
    clip_text[0] = 0;
    clip_len = 0;
    beeps = 0;
}
