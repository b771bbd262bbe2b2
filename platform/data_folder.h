// The data folder of a run.
//
// It belongs to one program at a time: a lock on the file "win38.lock" in it,
// taken with flock and held for the life of the process (the descriptor is never closed and
// is not passed on to spawned programs). The operating system releases it when the process
// ends, however it ends, so a crash leaves no stale lock behind. The file holds the process id
// of the holder, for the message of the instance that is refused.
#pragma once

#include <string>
#include <vector>

namespace platform {

inline constexpr const char* FOLDER_LOCK_FILE = "win38.lock";

enum class Folder_lock_result {
    locked,     // this process holds the folder
    held,       // another process holds it (holder_pid when it could be read, else 0)
    read_only,  // the folder cannot be written: nothing to protect, no lock taken
    failed,     // the lock file cannot be opened or locked for another reason (error)
};

struct Folder_lock_state {
    Folder_lock_result result = Folder_lock_result::failed;
    int holder_pid = 0;
    std::string error;
};

// Takes the lock of the folder (a Linux path). Call once per process.
Folder_lock_state Lock_data_folder(const std::string& folder);

// Whether this process may create files in the folder.
bool Folder_writable(const std::string& folder);

// Copies every regular file of from that to does not hold yet (by exact name) into to, keeping
// the files already there. The names copied are added to copied; false with error when a file
// could not be copied (the others are still tried).
bool Copy_missing_files(const std::string& from, const std::string& to, std::vector<std::string>* copied,
                        std::string* error);

// Removes the temporary files "<name>.tmp.<pid>" that the whole-file writer (Fs_replace) of a
// process that ended while writing left in the folder (a Linux path; its own files only, not
// its subfolders): those of a process that no longer runs, or, when this process holds the
// folder's lock (no other program can be writing there), all of them. Without the lock a file
// of another process that still runs is kept. Call it between writes: this process's own
// writer leaves no temporary behind a call. The names removed are added to
// removed; false with error when one of them could not be removed (the others are still tried).
bool Remove_dead_temporaries(const std::string& folder, bool folder_locked, std::vector<std::string>* removed,
                             std::string* error);

}  // namespace platform
