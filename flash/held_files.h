// The files this instance holds in its folders while it runs: the lock of its data folder, the
// mark of its unsaved database changes, its database image and the history files it writes.
// Another unit's file operations (network/file_ops.h) may read them but never remove or
// replace them: a second program in the folder, or a stale image or history, would follow.
//
// Each holder (the shell, the history) registers its files under its own key; registering
// again under the key replaces what it held before. A held name is compared with a requested
// one by folder (the same folder however spelled, platform Fs_same_folder) and by name without
// regard to case, since the file layer finds a file whatever the case of its name.
#pragma once

#include <initializer_list>

// Holds the files names of folder (a folder name as the file layer takes it, ending in a
// separator, e.g. szDbPath) for holder, in place of what holder held before. what says what
// the files are to this instance ("the lock of its data folder"), for the log of a refusal.
void Hold_files(const char* holder, const char* folder, std::initializer_list<const char*> names, const char* what);

// Forgets what holder holds.
void Release_files(const char* holder);

// What the file name of folder is to this instance when it is held, else null.
const char* Held_file(const char* folder, const char* name);
