// Fuzz target: the screen description reader. Each input is parsed as a whole source file;
// what parses is packed into screen records as the build's compiler would, so the records the
// reader accepts are checked to fit the packed form too. Log output is swallowed.
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#include "Mmi/moi.h"
#include "Mmi/screen_files.h"
#include "kernel/shell.h"

namespace {

int Quiet(const char*, va_list) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(SCREEN_FILE_MAX)) return 0;
    static bool ready = false;
    if (!ready) {
        Build_moi_names();
        Shell_services quiet{};
        quiet.vprint = Quiet;
        Install_shell_services(quiet);
        ready = true;
    }
    static screen_source src;
    if (Parse_screen_source(reinterpret_cast<const char*>(data), int(size), "fuzz.scr", &src) != SCREEN_FILE_OK)
        return 0;
    static uint8_t packed[SCREEN_FIELD_MAX * 40];
    if (Pack_screen_texts(src.texts, src.text_count, packed, int(sizeof packed)) < 0 ||
        Pack_screen_fields(src.fields, src.field_count, packed, int(sizeof packed)) < 0)
        std::abort();  // the reader took a record the packed form cannot hold
    return 0;
}
