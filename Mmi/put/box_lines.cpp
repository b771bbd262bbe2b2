// Message-box texts from one-line phrases: see the header.
#include "Mmi/put/box_lines.h"

#include <cstdio>

#include "text/phrases.h"

char* Box_text(char* out, size_t size, const box_line* lines, size_t count)
{
    if (size == 0) return out;
    out[0] = 0;
    size_t used = 0;
    // Kept apart from used, which stays 0 after an empty first line though the next still needs
    // its line feed.
    bool first = true;
    for (const box_line* l = lines; l != lines + count; ++l) {
        if (used >= size) break;
        const int n = std::snprintf(out + used, size - used, "%s%*s%s", first ? "" : "\n", l->indent, "",
                                    l->phrase ? Get_phrase(l->phrase) : "");
        if (n < 0) break;
        // snprintf returns the uncut length, so a cut leaves used at size or more, and the loop's
        // check stops size - used wrapping round.
        used += size_t(n);
        first = false;
    }
    return out;
}
