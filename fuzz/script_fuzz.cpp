// Fuzz target: the test script reader. The input is a whole script, parsed as a run would
// parse it before starting; each line is also parsed alone. A dump step that the reader
// accepts must name a file inside the data folder, a key step a keypad code, and every error
// names its line. The key names of the key step go through the key table lookup as well.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "win/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Script_step> steps;
    std::string error;
    const bool ok = Parse_script(text, &steps, &error);
    if (ok != error.empty()) std::abort();
    for (const Script_step& s : steps) {
        if ((s.op == Script_op::dump_lcd || s.op == Script_op::dump_window) && !Script_dump_path_ok(s.text))
            std::abort();
        if (s.op == Script_op::key && s.key < 0) std::abort();
    }

    int line_no = 0;
    for (size_t at = 0; at <= text.size(); ++line_no) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        Script_step step;
        bool is_step = false;
        std::string line_error;
        if (!Parse_script_line(line, line_no + 1, &step, &is_step, &line_error) && line_error.empty()) std::abort();
        (void)Script_key_code(line);
        at = end + 1;
    }
    return 0;
}
