// The leftovers of the last run in the data folder; see run_leftovers.h.
#include "win/run_leftovers.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Mmi/editor.h"
#include "flash/file_layer.h"
#include "kernel/shell.h"
#include "platform/data_folder.h"
#include "text/phrases.h"
#include "win/snapshot.h"

namespace {

// Whether the mark file says so at present; -1 before the first look of this run.
int marked = -1;

std::string Mark_path() { return std::string(szDbPath) + UNSAVED_MARK_NAME; }

bool Mark_exists() { return (File_stat(Mark_path().c_str(), nullptr, nullptr) & platform::FILE_MODE_REG) != 0; }

}  // namespace

void Tidy_data_folder(const std::string& folder, bool folder_locked)
{
    std::vector<std::string> removed;
    std::string error;
    const bool ok = platform::Remove_dead_temporaries(folder, folder_locked, &removed, &error);
    if (!removed.empty()) {
        std::sort(removed.begin(), removed.end());
        std::string names;
        for (const std::string& n : removed) names += (names.empty() ? "" : ", ") + n;
        PcPrintf("win38: removed the temporary files of a run that ended while writing: %s\n", names.c_str());
    }
    if (!ok) PcPrintf("ERROR: temporary files of an ended run could not be removed: %s\n", error.c_str());

    if (Mark_exists()) {
        const std::string image = std::string(szDbPath) + SNAPSHOT_IMAGE_NAME;
        if (File_stat(image.c_str(), nullptr, nullptr) & platform::FILE_MODE_REG)
            PcPrintf("win38: the last run in this folder ended without SAVERAM: the database changes it made after "
                     "its last save are not in WIN38.RAM, which this start restores\n");
        else
            PcPrintf("win38: the last run in this folder ended without SAVERAM and there is no WIN38.RAM: its "
                     "database changes are lost and this start begins with a cleared database\n");
        if (File_delete(Mark_path().c_str()) != 0)
            PcPrintf("ERROR: %s could not be removed\n", Mark_path().c_str());
    }
    marked = 0;
}

void Note_unsaved_changes()
{
    const int dirty = bDbDirty != 0 ? 1 : 0;
    if (marked < 0 || dirty == marked) return;
    const std::string path = Mark_path();
    // A mark that cannot be written or removed is tried again after the next event only when
    // the state changes again: the run itself is not disturbed by it.
    marked = dirty;
    if (dirty) {
        if (File_replace_bytes(path.c_str(), "", 0) != FILE_REPLACED)
            PcPrintf("ERROR: %s could not be written\n", path.c_str());
    } else if (Mark_exists() && File_delete(path.c_str()) != 0) {
        PcPrintf("ERROR: %s could not be removed\n", path.c_str());
    }
}
