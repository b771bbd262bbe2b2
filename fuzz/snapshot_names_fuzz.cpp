// Fuzz target: the trailers of snapshot files that choose the gateway's automatic snapshot
// names. The first byte chooses the proposed name (quik_s38_fname8) and the names the input
// is stored under in the scratch data folder; the rest is the file, whose last 16 bytes are
// read as its release-level trailer (and its last 6 as the unit's identity). The names chosen
// must be terminated texts of at most 8 characters, and the load list of the same folder reads
// every file's description and stream header.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "text/phrases.h"
#include "fuzz/harness.h"
#include "kernel/shell.h"
#include "win/snapshot.h"

namespace {

void Check_name(const char* name)
{
    if (strnlen(name, SNAPSHOT_BASE_SIZE) >= size_t(SNAPSHOT_BASE_SIZE)) std::abort();
}

void Listed(const snapshot_entry& e, void* count)
{
    char line[128];
    Snapshot_list_line(e, line, sizeof line);
    ++*static_cast<int*>(count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 100000) return 0;
    static bool ready = false;
    if (!ready) {
        Db_fill_defaults();
        ready = true;
    }
    fuzz::Install_quiet_services();
    Shell_services services = Shell();
    Install_snapshot_services(&services);
    Install_shell_services(services);
    const std::string folder = fuzz::Enter_scratch_folder();
    std::snprintf(szDbPath, sizeof szDbPath, "%s/", folder.c_str());

    static const char* const proposed[4] = {"", "ZZ-00001", "SITE1", "zz-00002.s38"};
    Db_puts(proposed[data[0] & 3], quik_s38_fname8);
    static const char* const names[4] = {"ZZ-00001.S38", "ZZ-00002.S38", "SITE1.S38", "zz-00003.s38"};
    fuzz::Write_scratch_file(names[(data[0] >> 2) & 3], data + 1, size - 1);
    if (data[0] & 0x10) {
        // A second file: the input without its first half, so two trailers can differ.
        const size_t half = (size - 1) / 2;
        fuzz::Write_scratch_file(names[(data[0] >> 5) & 3], data + 1 + half, size - 1 - half);
    }

    char load[SNAPSHOT_BASE_SIZE] = {}, save[SNAPSHOT_BASE_SIZE] = {}, del[SNAPSHOT_BASE_SIZE] = {};
    Snapshot_next_auto_name(load, save, del);
    Check_name(load);
    Check_name(save);
    Check_name(del);
    int count = 0;
    Snapshot_list(3443, Listed, &count);
    Snapshot_list(3445, Listed, &count);

    Db_puts("", quik_s38_fname8);
    fuzz::Empty_scratch_folder();
    std::snprintf(szDbPath, sizeof szDbPath, ".\\");
    Reset_shell_services();
    return 0;
}
