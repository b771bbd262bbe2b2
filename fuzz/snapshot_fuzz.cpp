// Fuzz target: the snapshot reader. The first byte picks the load mode (2, 3 or 5); the rest is
// written as a snapshot file into a private folder and loaded, and its first 47 bytes go
// through the file list's entry reader. Any answer is fine; a refused file must leave the
// database exactly as it was, which is checked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Database/defaults.h"
#include "Database/pdef.h"
#include "text/phrases.h"
#include "kernel/shell.h"
#include "platform/files.h"
#include "win/snapshot.h"

namespace {

int Quiet(const char*, va_list) { return 0; }
int No_box(void*, unsigned, const char*) { return IDOK; }

std::filesystem::path folder;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        Db_fill_defaults();
        Shell_services s{};
        s.vprint = Quiet;
        s.show_message = No_box;
        Install_snapshot_services(&s);
        Install_shell_services(s);
        folder = std::filesystem::temp_directory_path() / ("snapshot_fuzz_" + std::to_string(std::random_device{}()));
        ready = true;
    }
    if (size < 1 || size > 400000) return 0;
    static const int modes[3] = {SNAPSHOT_LOAD_USER, SNAPSHOT_LOAD_QUICK_BASE, SNAPSHOT_LOAD_IMAGE};
    const int mode = modes[data[0] % 3];
    std::filesystem::create_directories(folder);
    platform::Fs_allow_root(folder.string());
    std::snprintf(szDbPath, sizeof szDbPath, "%s/", folder.string().c_str());
    {
        std::ofstream out(folder / "FUZZ.S38", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    snapshot_entry entry;
    Snapshot_read_entry(data + 1, int(size - 1 < 47 ? size - 1 : 47), "FUZZ", &entry);

    static uint8_t before_image[sizeof db_image];
    std::memcpy(before_image, db_image, sizeof db_image);
    uint8_t header[16];
    if (!LoadSnapshot("FUZZ.S38", header, mode) && std::memcmp(before_image, db_image, sizeof db_image) != 0)
        std::abort();  // a refused file changed the database
    // Start the next input from the defaults again, whatever this one loaded.
    Db_fill_defaults();
    return 0;
}
