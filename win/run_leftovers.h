// What a run leaves in its data folder for the next one to find: the temporary files of a run
// that ended while writing, and whether the last run ended with database changes that no
// SAVERAM put into "WIN38.RAM".
//
// While a controller runs with changes not saved, the data folder holds the mark file
// "WIN38.RAM.unsaved": it appears with the first change after a start or a save and goes with
// the next save. A run that ends any other way (without saving, killed, a power cut) leaves it,
// so the next start can say so before it restores the older image.
#pragma once

#include <string>

inline constexpr const char* UNSAVED_MARK_NAME = "WIN38.RAM.unsaved";

// At start, before the image is restored, in the data folder (a Linux path; szDbPath names
// the same folder for the file layer): removes the temporaries of dead processes and says
// which, and says in one line when the last run ended without saving its changes, then
// forgets the mark. folder_locked: this process holds the folder's lock. Logs through PcPrintf.
void Tidy_data_folder(const std::string& folder, bool folder_locked);

// After each event of a controller's run in a writable data folder: keeps the mark file in
// step with the database's unsaved state (bDbDirty). Cheap when nothing changed.
void Note_unsaved_changes();
