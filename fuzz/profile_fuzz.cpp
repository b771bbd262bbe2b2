// Fuzz target: the settings reader and writer over a settings file's text from outside. The
// first byte splits the rest into the file text and a query line "section|key|value": the
// value is looked up and parsed as an integer, then written (or the key, or the section,
// removed), and the edited text must hold exactly what was written.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 200000) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = std::min(all.size(), size_t(data[0]) * 4);
    const std::string_view text = all.substr(split);
    const std::string query(all.substr(0, split));

    const size_t bar1 = query.find('|');
    const size_t bar2 = bar1 == std::string::npos ? std::string::npos : query.find('|', bar1 + 1);
    // The calls take C texts: each part ends at its first NUL, as a caller's text would.
    const std::string section = query.substr(0, bar1).c_str();
    const std::string key = bar1 == std::string::npos ? "k" : query.substr(bar1 + 1, bar2 - bar1 - 1).c_str();
    const std::string value = bar2 == std::string::npos ? "1" : query.substr(bar2 + 1).c_str();

    std::string found;
    if (platform::Profile_find(text, section, key, &found)) (void)platform::Profile_parse_int(found);

    const int mode = data[0] & 3;  // 0, 1: write; 2: remove the key; 3: remove the section
    const char* k = mode == 3 ? nullptr : key.c_str();
    const char* v = mode >= 2 ? nullptr : value.c_str();
    if (!platform::Profile_names_ok(section.c_str(), k, v)) return 0;
    const std::string edited = platform::Profile_edit(text, section, k, v);
    std::string again;
    const bool present = platform::Profile_find(edited, section, key, &again);
    if (mode < 2) {
        // What was written reads back, trimmed as every value is.
        std::string_view want(value);
        while (!want.empty() && (want.front() == ' ' || want.front() == '\t' || want.front() == '\v' ||
                                 want.front() == '\f'))
            want.remove_prefix(1);
        while (!want.empty() && (want.back() == ' ' || want.back() == '\t' || want.back() == '\v' ||
                                 want.back() == '\f'))
            want.remove_suffix(1);
        if (!present || again != want) std::abort();
    }
    return 0;
}
