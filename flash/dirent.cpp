// Directory reading on the platform's directory search (see the header).
//
// The first entry is found by opendir and held back for the first readdir, as the search
// interface hands out its first match together with the handle.
#include "flash/dirent.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace diag {

namespace {

static_assert(sizeof(platform::Fs_find_data::name) <= DIRENT_NAME_MAX + 1, "a found name fits the entry");

// Fills the stream's single entry, which each found name overwrites: a pointer returned by readdir
// holds its name only until the next readdir or closedir. Clearing the whole entry first keeps
// d_end 0 and ends d_name, since strncpy writes at most 260 of its 261 bytes.
void Take_found(DIR* dirp, const platform::Fs_find_data& data)
{
    std::memcpy(dirp->found_name, data.name, sizeof dirp->found_name);
    dirp->found_name[sizeof dirp->found_name - 1] = 0;
    dirp->found_mode = data.mode;
    dirp->found_size = data.size;
    dirp->found_mtime = data.mtime;
    std::memset(&dirp->current, 0, sizeof dirp->current);
    std::strncpy(dirp->current.d_name, dirp->found_name, DIRENT_NAME_MAX);
}

}  // namespace

DIR* opendir(const char* name)
{
    if (name == nullptr) {
        errno = ENOENT;
        return nullptr;
    }
    DIR* dirp = static_cast<DIR*>(std::calloc(1, sizeof(DIR)));
    if (dirp == nullptr) return nullptr;
    const size_t len = std::strlen(name);
    // A drive colon counts as a separator: "C:" becomes "C:*", while "C:\Data" becomes
    // "C:\Data\*". The len + 3 bytes allow for the separator, the star and the closing zero.
    const bool has_separator = len > 0 && std::strchr("\\/:", name[len - 1]) != nullptr;
    dirp->dirname = static_cast<char*>(std::malloc(len + 3));
    if (dirp->dirname == nullptr) {
        std::free(dirp);
        return nullptr;
    }
    std::memcpy(dirp->dirname, name, len);
    size_t n = len;
    if (!has_separator) dirp->dirname[n++] = '\\';
    dirp->dirname[n++] = '*';
    dirp->dirname[n] = 0;
    platform::Fs_find_data data{};
    dirp->handle = platform::Fs_find_first(dirp->dirname, &data);
    if (dirp->handle < 0) {
        std::free(dirp->dirname);
        std::free(dirp);
        errno = ENOENT;
        return nullptr;
    }
    Take_found(dirp, data);
    dirp->dirent_filled = 1;
    return dirp;
}

dirent* readdir(DIR* dirp)
{
    if (dirp == nullptr || dirp->handle < 0) {
        errno = EBADF;
        return nullptr;
    }
    // The entry found by opendir is still in current, so the first call returns it without
    // searching on.
    if (dirp->dirent_filled) {
        dirp->dirent_filled = 0;
        return &dirp->current;
    }
    platform::Fs_find_data data{};
    if (platform::Fs_find_next(dirp->handle, &data) != 0) {
        // Any failure to find a next entry counts as the end. With the handle at -1, a further
        // call reports EBADF instead of ENOENT, and closedir does not close the search twice.
        platform::Fs_find_close(dirp->handle);
        dirp->handle = -1;
        errno = ENOENT;
        return nullptr;
    }
    Take_found(dirp, data);
    return &dirp->current;
}

// The stream is freed even when closing the search fails, so the caller must not use it or close
// it again after a -1.
int closedir(DIR* dirp)
{
    if (dirp == nullptr) {
        errno = EBADF;
        return -1;
    }
    int result = 0;
    std::free(dirp->dirname);
    if (dirp->handle >= 0 && platform::Fs_find_close(dirp->handle) != 0) {
        errno = EBADF;
        result = -1;
    }
    std::memset(dirp, 0, sizeof *dirp);
    dirp->handle = -1;
    std::free(dirp);
    return result;
}

}  // namespace diag
