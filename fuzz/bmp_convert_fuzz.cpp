// Fuzz target: the bitmap conversions that follow the bitmap reader. The first byte chooses
// the destination format of BMP2BMP (s1, s4, l1, l8) and, with the second, its width and
// height in cells and the icon whose table entry is rebuilt; the rest is a bitmap file from
// outside. It is converted by BMP2BMP (palette mapping, stacking, rows cut to the output
// size) and read as that icon's bitmap into its icon-table entry (BMP2ICODATA's step), each
// in the scratch run tree that is emptied after every input.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Mmi/icons.h"
#include "Mmi/moi.h"
#include "diag/console.h"
#include "diag/generators.h"
#include "flash/file_layer.h"
#include "fuzz/harness.h"
#include "kernel/shell.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 400000) return 0;
    static bool ready = false;
    if (!ready) {
        Build_moi_names();
        ready = true;
    }
    fuzz::Install_quiet_services();
    const std::string folder = fuzz::Enter_scratch_folder();
    const int type = 1 + (data[0] & 3);
    const int w = 1 + ((data[0] >> 2) & 7);
    const int h = 1 + ((data[0] >> 5) & 3);
    const uint16_t icon = uint16_t(ICO_FIRST + data[1] % ICO_COUNT);
    const uint8_t* bmp = data + 2;
    const size_t bmp_size = size - 2;

    static const char* const prefixes[4] = {"s1", "s4", "l1", "l8"};
    if (!fuzz::Write_scratch_file("SRC.BMP", bmp, bmp_size).empty()) {
        char line[96];
        std::snprintf(line, sizeof line, "BMP2BMP %sdest.bmp %d %d SRC.BMP SRC.BMP", prefixes[type - 1], w, h);
        Console_run_line(line);
    }

    // The icon's own file name in ..\Bmp, as the generator forms it.
    const lcd_format* f = Lcd_format(type);
    char text[MOI_NAME_SIZE];
    std::string name = Moi_to_text(text, icon);
    for (char& c : name) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    char file[160];
    std::snprintf(file, sizeof file, "../Bmp/%c%d_%s.bmp", f->letter, f->bits, name.c_str());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder) / "../Bmp", ec);
    if (!fuzz::Write_scratch_file(file, bmp, bmp_size).empty()) {
        const int out = File_create("icodata.tmp", platform::FILE_RDWR | platform::FILE_BINARY);
        if (out >= 0) {
            Icon_bmp_to_array(out, icon, type);
            File_close(out);
        }
    }
    fuzz::Empty_scratch_folder();
    Reset_shell_services();
    return 0;
}
