// SAVERAM, KILLRAM and S38: the image and snapshot files seen from the console. The files
// themselves belong to the shell (snapshot services of kernel/shell.h); these commands only ask.
#include "diag/file_commands.h"

#include <cstdio>

#include "Database/point_tables.h"
#include "Mmi/phrases.h"
#include "flash/file_layer.h"
#include "kernel/shell.h"

namespace {

constexpr const char* IMAGE_FILE = "WIN38.RAM";
constexpr int SNAPSHOT_NAME_SIZE = 9;

}  // namespace

bool Saveram_command(const char*, line_reader*)
{
    char title[64];
    Db_unit_title(title);
    SaveSnapshot(IMAGE_FILE, title, false);
    return true;
}

bool Killram_command(const char*, line_reader*)
{
    char path[DB_PATH_SIZE + 16];
    std::snprintf(path, sizeof path, "%s%s", szDbPath, IMAGE_FILE);
    if (File_delete(path) == 0) PcPrintf("%s deleted\n", path);
    return true;
}

bool S38_command(const char*, line_reader*)
{
    char load[SNAPSHOT_NAME_SIZE] = "", save[SNAPSHOT_NAME_SIZE] = "", del[SNAPSHOT_NAME_SIZE] = "";
    const uint16_t level = NextAutoSnapshotName(load, save, del);
    PcPrintf("Load(%s); Save(%s); Delete(%s); rl_47(%d)\n", load, save, del, int(level));
    return true;
}
