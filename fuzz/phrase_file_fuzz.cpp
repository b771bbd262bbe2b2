// Fuzz target: the phrase-file reader. Each input is written to a file and loaded once as a
// complete phrase file and once as a text update; between runs the table and the arena start
// afresh, so every run sees the shipped phrases. Log output is swallowed. Inputs up to the
// size the program itself reads (a whole phrase file is some 220 KB) are taken.
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/lcd_charset.h"
#include "text/phrases.h"
#include "Mmi/phrase_files.h"
#include "Mmi/phrase_tools.h"
#include "kernel/shell.h"
#include "platform/files.h"

namespace {

int Quiet(const char*, va_list) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(PHRASE_FILE_MAX)) return 0;
    static std::string path;
    if (path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string dir = tmp && *tmp ? tmp : "/tmp";
        platform::Fs_allow_root(dir);
        path = dir + "/phrase_file_fuzz." + std::to_string(std::rand()) + ".tbl";
        Shell_services quiet{};
        quiet.vprint = Quiet;
        Install_shell_services(quiet);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    for (int full = 1; full >= 0; --full) {
        Reset_mo_buffer();
        Build_phrase_table();
        Reload_phrases(path.c_str(), full);
        for (uint16_t id = 0; id <= LAST_PHRASE_ID; id = uint16_t(id + 97))
            for (uint8_t lang = 0; lang < PHRASE_LANGUAGES; ++lang) (void)Get_phrase_lang(id, lang);
    }
    std::remove(path.c_str());
    return 0;
}
