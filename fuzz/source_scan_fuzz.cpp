// Fuzz target: the source scanner of the DBTXT and PHRTXT cross-references. The first byte
// chooses the generator and where the input lies in the scratch source tree (a C source or
// header, a screen description in Mmi, the phrase generator's DB-BUILD.TBL and WIN38.RC); the
// rest is that file. The scanner's tokenizer follows comments, literals, #define lines,
// brackets and object names through it, and the whole report is written, in the scratch run
// tree that is emptied after every input.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "diag/text_generators.h"
#include "fuzz/harness.h"
#include "kernel/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 200000) return 0;
    fuzz::Install_quiet_services();
    const std::filesystem::path folder = fuzz::Enter_scratch_folder();
    static const char* const places[8] = {
        "../Database/pnums.h", "../kernel/task.c",  "../Mmi/07-0101.scr", "../Database/DB-BUILD.TBL",
        "../win/WIN38.RC",     "../Mmi/screens.c",  "../Mmi/00-0001.SCR", "../hvac/hvac.H",
    };
    std::error_code ec;
    for (const char* dir : {"Database", "Mmi", "kernel", "win", "hvac"})
        std::filesystem::create_directories(folder / ".." / dir, ec);
    if (!fuzz::Write_scratch_file(places[data[0] & 7], data + 1, size - 1).empty()) {
        if (data[0] & 8) Phrtxt_generate();
        else Dbtxt_generate();
    }
    fuzz::Empty_scratch_folder();
    Reset_shell_services();
    return 0;
}
