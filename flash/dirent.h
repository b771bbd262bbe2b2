// Directory reading with the shape of the POSIX calls (opendir, readdir, closedir), built on the
// platform's directory search. The names live in namespace diag so that they never meet the C
// library's. A failed call sets errno: ENOENT (2) when a folder has nothing more to give or
// cannot be searched, EBADF (9) for a null or closed stream.
//
// A stream is owned by its caller from opendir to closedir. Entries come in the order the search
// gives them, "." and ".." included.
#pragma once

#include <cstdint>

namespace diag {

inline constexpr int DIRENT_NAME_MAX = 260;

struct dirent {
    char d_name[DIRENT_NAME_MAX + 1];
    uint8_t d_end;  // always 0
};

struct DIR {
    char* dirname;        // the search pattern: folder, a separator unless one ends it, "*"
    dirent current;       // the entry handed to the caller
    char found_name[256]; // the search data of the last found entry
    uint32_t found_mode;
    int64_t found_size;
    int64_t found_mtime;
    int dirent_filled;    // 1 while the first entry has not been returned
    int handle;           // the search, -1 when closed
};

// Opens folder name for reading; null (errno ENOENT) when it cannot be searched or holds
// nothing, and for a null name.
DIR* opendir(const char* name);
// The next entry, or null: at the end (the search closes, errno ENOENT) and for a null or
// closed stream (errno EBADF).
dirent* readdir(DIR* dirp);
// Closes and frees the stream: 0, or -1 (errno EBADF) for a null stream or a failing close.
int closedir(DIR* dirp);

}  // namespace diag
