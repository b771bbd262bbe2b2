/*
 * Builds the text in one bounded pass: the part before the first "%s", the argument, then the
 * rest, with a null phrase giving an empty text.
 */
#include "kernel/phrase_text.h"

#include <cstring>

void Phrase_text_with(char* out, size_t size, const char* phrase_text, const char* text)
{
    if (size == 0) return;
    out[0] = 0;
    if (!phrase_text) return;
    if (!text) text = "";
    const char* at = std::strstr(phrase_text, "%s");
    size_t n = 0;
    // Stops one short of size, which keeps room for the terminator: size 4 takes three characters.
    auto put = [&](const char* s, size_t len) {
        while (len-- > 0 && n + 1 < size) out[n++] = *s++;
    };
    if (!at) {
        put(phrase_text, std::strlen(phrase_text));
    } else {
        put(phrase_text, size_t(at - phrase_text));
        put(text, std::strlen(text));
        put(at + 2, std::strlen(at + 2));
    }
    out[n] = 0;
}
