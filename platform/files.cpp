// POSIX side of the file layer: the mapping of Windows names to Linux paths (see files.h for
// the rules), descriptor-based file calls that only act on descriptors they opened, and a
// FindFirstFile-like directory search.
//
// Mapping works on absolute component lists: the current directory (or the root) is split,
// the name's components are applied lexically, the result is checked against the allowed
// folders, and only then are the components below the longest existing exact prefix matched
// against the directories' entries without regard to case.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

int last_error = FS_OK;

int Fail(int reason)
{
    last_error = reason;
    return -1;
}

int Fail_errno()
{
    switch (errno) {
    case ENOENT:
    case ENOTDIR: return Fail(FS_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS: return Fail(FS_DENIED);
    case EISDIR: return Fail(FS_IS_DIR);
    case ENAMETOOLONG: return Fail(FS_TOO_LONG);
    case EBADF: return Fail(FS_BAD_HANDLE);
    default: return Fail(FS_FAILED);
    }
}

int Succeed()
{
    last_error = FS_OK;
    return 0;
}

using Components = std::vector<std::string>;

std::vector<Components>& Roots()
{
    static std::vector<Components> roots;
    return roots;
}
constexpr size_t MAX_ROOTS = 16;

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool Equal_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

bool Is_sep(char c) { return c == '\\' || c == '/'; }

// Characters Windows never allows inside a name; control bytes would only confuse logs.
bool Bad_char(char c, bool pattern)
{
    if (uint8_t(c) < 32) return true;
    if (pattern && (c == '*' || c == '?')) return false;
    return std::strchr(":*?\"<>|", c) != nullptr;
}

Components Split_linux(const std::string& path)
{
    Components out;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        const size_t start = i;
        while (i < path.size() && path[i] != '/') ++i;
        if (i > start) out.emplace_back(path, start, i - start);
    }
    return out;
}

std::string Join(const Components& comps, size_t count)
{
    std::string s;
    for (size_t i = 0; i < count; ++i) {
        s += '/';
        s += comps[i];
    }
    return s.empty() ? std::string("/") : s;
}

bool Within(const Components& path, const Components& root, bool nocase)
{
    if (path.size() < root.size()) return false;
    for (size_t i = 0; i < root.size(); ++i)
        if (nocase ? !Equal_nocase(path[i], root[i]) : path[i] != root[i]) return false;
    return true;
}

bool Get_cwd(Components* out)
{
    char buf[FS_PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return false;
    *out = Split_linux(buf);
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case, first in name order.
bool Find_nocase(const std::string& dir, const std::string& name, std::string* found)
{
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool any = false;
    while (const dirent* e = readdir(d)) {
        if (!Equal_nocase(e->d_name, name)) continue;
        if (!any || std::strcmp(e->d_name, found->c_str()) < 0) *found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

// Lexical mapping of a Windows name to absolute components; 0 or a failure reason.
int Parse(std::string_view name, unsigned options, Components* out)
{
    if (name.empty() || name.size() > FS_NAME_MAX)
        return name.empty() ? FS_REFUSED : FS_TOO_LONG;
    if (name.find('\0') != std::string_view::npos) return FS_REFUSED;

    std::string_view rest = name;
    bool absolute = false;
    const char c0 = rest[0];
    if (rest.size() >= 2 && rest[1] == ':' && ((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z'))) {
        rest.remove_prefix(2);
        absolute = !rest.empty() && Is_sep(rest[0]);
    } else if (rest.size() >= 2 && Is_sep(rest[0]) && Is_sep(rest[1])) {
        return FS_REFUSED;  // a network share
    } else {
        absolute = Is_sep(rest[0]);
    }

    Components comps;
    if (!absolute && !Get_cwd(&comps)) return FS_FAILED;

    const bool pattern = options & PATH_PATTERN;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && Is_sep(rest[i])) ++i;
        const size_t start = i;
        while (i < rest.size() && !Is_sep(rest[i])) ++i;
        if (i == start) break;
        const std::string_view comp = rest.substr(start, i - start);
        if (comp.size() > 255) return FS_TOO_LONG;
        const bool last = i >= rest.size() || rest.find_first_not_of("\\/", i) == std::string_view::npos;
        for (char c : comp)
            if (Bad_char(c, pattern && last)) return FS_REFUSED;
        if (comp == ".") continue;
        if (comp == "..") {
            if (!comps.empty()) comps.pop_back();
            continue;
        }
        comps.emplace_back(comp);
    }

    *out = std::move(comps);
    return FS_OK;
}

// Whether a path lies in the run tree (the data folder's parent) or a registered folder.
int Check_confined(const Components& comps, bool nocase)
{
    Components tree;
    if (!Get_cwd(&tree)) return FS_FAILED;
    if (!tree.empty()) tree.pop_back();
    if (Within(comps, tree, nocase)) return FS_OK;
    for (const Components& root : Roots())
        if (Within(comps, root, nocase)) return FS_OK;
    return FS_REFUSED;
}

// Respells the components that exist under another letter case, from the top down.
void Resolve_case(Components* comps)
{
    Components cwd;
    size_t known = 0;  // leading components known to exist exactly as spelled
    if (Get_cwd(&cwd))
        while (known < cwd.size() && known < comps->size() && cwd[known] == (*comps)[known]) ++known;
    for (size_t i = known; i < comps->size(); ++i) {
        std::string& comp = (*comps)[i];
        if (comp.find_first_of("*?") != std::string::npos) return;
        const std::string parent = Join(*comps, i);
        if (Exists(parent == "/" ? "/" + comp : parent + "/" + comp)) continue;
        std::string found;
        if (!Find_nocase(parent, comp, &found)) return;  // below a missing folder nothing exists
        comp = found;
    }
}

int Map(std::string_view name, unsigned options, std::string* path)
{
    Components comps;
    const int reason = Parse(name, options, &comps);
    if (reason != FS_OK) return Fail(reason);
    // A first check without case keeps folders outside from even being read; the exact
    // check after respelling is the one that decides.
    const bool confine = !(options & PATH_ANYWHERE);
    if (confine) {
        const int rough = Check_confined(comps, true);
        if (rough != FS_OK) return Fail(rough);
    }
    Resolve_case(&comps);
    if (confine) {
        const int exact = Check_confined(comps, false);
        if (exact != FS_OK) return Fail(exact);
    }
    *path = Join(comps, comps.size());
    if (path->size() >= FS_PATH_MAX) return Fail(FS_TOO_LONG);
    return 0;
}

// Descriptors opened here; every other descriptor is refused, so a stale or made-up handle
// can never reach a socket or a file of another part of the program.
std::bitset<4096> open_fds;

bool Ours(int fd) { return fd >= 0 && size_t(fd) < open_fds.size() && open_fds.test(size_t(fd)); }

uint32_t Mode_word(const struct stat& st)
{
    uint32_t kind = S_ISDIR(st.st_mode) ? FILE_MODE_DIR : S_ISREG(st.st_mode) ? FILE_MODE_REG : 0;
    return kind | uint32_t(st.st_mode & 0777);
}

// Wildcard match of one name, letters without case.

struct Search {
    bool open = false;
    std::string dir;
    std::vector<std::string> names;
    size_t next = 0;
};
Search searches[16];

int Fill(Search& s, Fs_find_data* out)
{
    while (s.next < s.names.size()) {
        const std::string& n = s.names[s.next++];
        struct stat st;
        if (stat((s.dir + "/" + n).c_str(), &st) != 0) continue;  // vanished meanwhile
        std::memset(out, 0, sizeof *out);
        std::memcpy(out->name, n.c_str(), std::min(n.size(), sizeof out->name - 1));
        out->mode = Mode_word(st);
        out->size = st.st_size;
        out->mtime = st.st_mtime;
        return Succeed();
    }
    return Fail(FS_NOT_FOUND);
}

}  // namespace

int Fs_last_error() { return last_error; }

int Map_path(std::string_view name, char* out, size_t size, unsigned options)
{
    std::string path;
    if (Map(name, options, &path) != 0) return -1;
    if (!out || path.size() + 1 > size) return Fail(FS_TOO_LONG);
    std::memcpy(out, path.c_str(), path.size() + 1);
    return Succeed();
}

int Fs_allow_root(std::string_view folder)
{
    if (Roots().size() >= MAX_ROOTS) return Fail(FS_FAILED);
    Components comps;
    const int reason = Parse(folder, PATH_ANYWHERE, &comps);
    if (reason != FS_OK) return Fail(reason);
    Resolve_case(&comps);
    Roots().push_back(std::move(comps));
    return Succeed();
}

void Fs_clear_roots() { Roots().clear(); }

int Fs_open(std::string_view name, int flags)
{
    std::string path;
    if (Map(name, 0, &path) != 0) return -1;
    int oflags = O_CLOEXEC;
    switch (flags & 3) {
    case FILE_WRITE: oflags |= O_WRONLY; break;
    case FILE_RDWR: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
    }
    if (flags & FILE_APPEND) oflags |= O_APPEND;
    if (flags & FILE_CREATE) oflags |= O_CREAT;
    if (flags & FILE_TRUNC) oflags |= O_TRUNC;
    if (flags & FILE_EXCL) oflags |= O_EXCL;
    const mode_t mode = (flags & FILE_OWNER_ONLY) ? 0600 : 0644;
    const int fd = open(path.c_str(), oflags, mode);
    if (fd < 0) return Fail_errno();
    struct stat st;
    int reason = FS_OK;
    if (fstat(fd, &st) != 0 || size_t(fd) >= open_fds.size())
        reason = FS_FAILED;
    else if (S_ISDIR(st.st_mode))
        reason = FS_IS_DIR;  // the Windows runtime never opens a folder as a file
    if (reason != FS_OK) {
        close(fd);
        return Fail(reason);
    }
    open_fds.set(size_t(fd));
    last_error = FS_OK;
    return fd;
}

int64_t Fs_read(int fd, void* buffer, size_t count)
{
    if (!Ours(fd)) return Fail(FS_BAD_HANDLE);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = read(fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail_errno();
        if (n == 0) break;
        done += size_t(n);
    }
    last_error = FS_OK;
    return int64_t(done);
}

int64_t Fs_write(int fd, const void* buffer, size_t count)
{
    if (!Ours(fd)) return Fail(FS_BAD_HANDLE);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = write(fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail_errno();
        done += size_t(n);
    }
    last_error = FS_OK;
    return int64_t(done);
}

int64_t Fs_seek(int fd, int64_t offset, int origin)
{
    if (!Ours(fd)) return Fail(FS_BAD_HANDLE);
    int whence;
    switch (origin) {
    case FILE_SEEK_SET: whence = SEEK_SET; break;
    case FILE_SEEK_CUR: whence = SEEK_CUR; break;
    case FILE_SEEK_END: whence = SEEK_END; break;
    default: return Fail(FS_FAILED);
    }
    const off_t pos = lseek(fd, off_t(offset), whence);
    if (pos < 0) return Fail_errno();
    last_error = FS_OK;
    return int64_t(pos);
}

int64_t Fs_size(int fd)
{
    if (!Ours(fd)) return Fail(FS_BAD_HANDLE);
    struct stat st;
    if (fstat(fd, &st) != 0) return Fail_errno();
    last_error = FS_OK;
    return int64_t(st.st_size);
}

int Fs_truncate(int fd, int64_t size)
{
    if (!Ours(fd)) return Fail(FS_BAD_HANDLE);
    if (size < 0) return Fail(FS_FAILED);
    if (ftruncate(fd, off_t(size)) != 0) return Fail_errno();
    return Succeed();
}

int Fs_close(int fd)
{
    if (!Ours(fd)) return Fail(FS_BAD_HANDLE);
    open_fds.reset(size_t(fd));
    // The descriptor is gone even when close reports an error (Linux never retries it).
    if (close(fd) != 0 && errno != EINTR) return Fail_errno();
    return Succeed();
}

int Fs_stat(std::string_view name, Fs_status* out)
{
    std::string path;
    if (Map(name, 0, &path) != 0) return -1;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return Fail_errno();
    if (out) {
        out->mode = Mode_word(st);
        out->size = st.st_size;
        out->atime = st.st_atime;
        out->mtime = st.st_mtime;
        out->ctime = st.st_ctime;
    }
    return Succeed();
}

int Fs_set_times(std::string_view name, int64_t atime, int64_t mtime)
{
    std::string path;
    if (Map(name, 0, &path) != 0) return -1;
    struct timespec times[2] = {};
    times[0].tv_sec = time_t(atime);
    times[1].tv_sec = time_t(mtime);
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return Fail_errno();
    return Succeed();
}

int Fs_rename(std::string_view old_name, std::string_view new_name)
{
    std::string from;
    std::string to;
    if (Map(old_name, 0, &from) != 0 || Map(new_name, 0, &to) != 0) return -1;
    if (rename(from.c_str(), to.c_str()) != 0) return Fail_errno();
    return Succeed();
}

int Fs_remove(std::string_view name)
{
    std::string path;
    if (Map(name, 0, &path) != 0) return -1;
    if (unlink(path.c_str()) != 0) return Fail_errno();
    return Succeed();
}

int Fs_make_writable(std::string_view name)
{
    std::string path;
    if (Map(name, 0, &path) != 0) return -1;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return Fail_errno();
    if (chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return Fail_errno();
    return Succeed();
}

int Fs_current_dir(char* buffer, size_t size)
{
    if (!buffer || size == 0) return Fail(FS_TOO_LONG);
    if (!getcwd(buffer, size)) return Fail_errno();
    last_error = FS_OK;
    return int(std::strlen(buffer));
}

int Fs_find_first(std::string_view pattern, Fs_find_data* out)
{
    if (!out) return Fail(FS_FAILED);
    std::string path;
    if (Map(pattern, PATH_PATTERN, &path) != 0) return -1;
    const size_t slash = path.rfind('/');
    std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    std::string mask = path.substr(slash + 1);
    if (mask == "*.*") mask = "*";  // the Windows spelling of "every name"

    int handle = -1;
    for (int i = 0; i < 16 && handle < 0; ++i)
        if (!searches[i].open) handle = i;
    if (handle < 0) return Fail(FS_FAILED);

    DIR* d = opendir(dir.c_str());
    if (!d) return Fail_errno();
    Search& s = searches[handle];
    s.names.clear();
    while (const dirent* e = readdir(d))
        if (Wildcard_match(mask.c_str(), mask.c_str() + mask.size(), e->d_name)) s.names.emplace_back(e->d_name);
    closedir(d);
    std::sort(s.names.begin(), s.names.end());
    s.dir = dir;
    s.next = 0;
    if (Fill(s, out) != 0) return -1;
    s.open = true;
    return handle;
}

int Fs_find_next(int handle, Fs_find_data* out)
{
    if (handle < 0 || handle >= 16 || !searches[handle].open || !out) return Fail(FS_BAD_HANDLE);
    return Fill(searches[handle], out);
}

int Fs_find_close(int handle)
{
    if (handle < 0 || handle >= 16 || !searches[handle].open) return Fail(FS_BAD_HANDLE);
    searches[handle] = Search{};
    return Succeed();
}

// The pattern [p, pend) against a whole name, without regard to case: '*' matches any run,
// '?' any one character. Iterative: on a mismatch the last '*' absorbs one more character,
// so the cost stays bounded by pattern x name.
bool Wildcard_match(const char* p, const char* pend, const char* name)
{
    const char* star = nullptr;
    const char* star_name = nullptr;
    while (*name) {
        if (p < pend && *p == '*') {
            star = ++p;
            star_name = name;
        } else if (p < pend && (*p == '?' || Fold(*p) == Fold(*name))) {
            ++p;
            ++name;
        } else if (star) {
            p = star;
            name = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pend && *p == '*') ++p;
    return p == pend;
}

}  // namespace platform
