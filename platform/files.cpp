// POSIX side of the file layer: the mapping of Windows names to Linux paths (see files.h for
// the rules), descriptor-based file calls that only act on descriptors they opened, and a
// FindFirstFile-like directory search.
//
// Mapping works on absolute component lists: the current directory (or the root) is split,
// the name's components are applied lexically, the result is checked against the allowed
// folders, and only then are the components below the longest existing exact prefix matched
// against the directories' entries without regard to case. A call then opens the folder that
// holds the name by walking down from the allowed folder with openat and O_NOFOLLOW, one
// component at a time, and acts on the last component relative to that folder, so no link
// below the allowed folder is ever followed, even one planted between the mapping and the call.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <climits>
#include <cstdlib>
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
    case ELOOP: return Fail(FS_LINK);
    default: return Fail(FS_FAILED);
    }
}

int Succeed()
{
    last_error = FS_OK;
    return 0;
}

using Components = std::vector<std::string>;

// A registered folder: as the caller named it (case respelled) and its real path, which is
// what names below it are opened through.
struct Root {
    Components named;
    Components real;
};

std::vector<Root>& Roots()
{
    static std::vector<Root> roots;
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

// 0 missing, 1 present, 2 a symbolic link.
int Entry_kind(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return 0;
    return S_ISLNK(st.st_mode) ? 2 : 1;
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

// Whether a path lies in the run tree (the data folder's parent) or a registered folder (by
// its real path); FS_OK with the length of that folder's path in *depth.
int Check_confined(const Components& comps, bool nocase, size_t* depth)
{
    Components tree;
    if (!Get_cwd(&tree)) return FS_FAILED;
    if (!tree.empty()) tree.pop_back();
    if (Within(comps, tree, nocase)) {
        *depth = tree.size();
        return FS_OK;
    }
    for (const Root& root : Roots()) {
        if (Within(comps, root.real, nocase)) {
            *depth = root.real.size();
            return FS_OK;
        }
    }
    return FS_REFUSED;
}

// A name below a registered folder as the caller named it is taken below its real path.
void To_real_root(Components* comps)
{
    for (const Root& root : Roots()) {
        if (root.named == root.real || !Within(*comps, root.named, true)) continue;
        Components out = root.real;
        out.insert(out.end(), comps->begin() + long(root.named.size()), comps->end());
        *comps = std::move(out);
        return;
    }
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
        const int kind = Entry_kind(parent == "/" ? "/" + comp : parent + "/" + comp);
        if (kind == 2) return;  // never read below a link; the open refuses it
        if (kind == 1) continue;
        std::string found;
        if (!Find_nocase(parent, comp, &found)) return;  // below a missing folder nothing exists
        comp = found;
        if (Entry_kind(parent == "/" ? "/" + comp : parent + "/" + comp) == 2) return;
    }
}

// A mapped name: its components and how many leading ones are the allowed folder it lies in
// (the part that may be reached through links).
struct Mapped {
    Components comps;
    size_t trusted = 0;
};

int Map_comps(std::string_view name, unsigned options, Mapped* out)
{
    Components comps;
    const int reason = Parse(name, options, &comps);
    if (reason != FS_OK) return Fail(reason);
    const bool confine = !(options & PATH_ANYWHERE);
    if (confine) To_real_root(&comps);
    // A first check without case keeps folders outside from even being read; the exact
    // check after respelling is the one that decides.
    size_t depth = 0;
    if (confine) {
        const int rough = Check_confined(comps, true, &depth);
        if (rough != FS_OK) return Fail(rough);
    }
    Resolve_case(&comps);
    if (confine) {
        const int exact = Check_confined(comps, false, &depth);
        if (exact != FS_OK) return Fail(exact);
    }
    if (Join(comps, comps.size()).size() >= FS_PATH_MAX) return Fail(FS_TOO_LONG);
    out->comps = std::move(comps);
    out->trusted = depth;
    return 0;
}

int Map(std::string_view name, unsigned options, std::string* path)
{
    Mapped m;
    if (Map_comps(name, options, &m) != 0) return -1;
    *path = Join(m.comps, m.comps.size());
    return 0;
}

// The folder that holds a name, opened (O_PATH) by walking down from the allowed folder
// without following links, and the name's last component.
struct Parent {
    int fd = -1;
    std::string last;
    Parent() = default;
    Parent(const Parent&) = delete;
    Parent& operator=(const Parent&) = delete;
    ~Parent()
    {
        if (fd >= 0) close(fd);
    }
};

// Whether the entry name of folder dir is a symbolic link.
bool Is_link_at(int dir, const std::string& name)
{
    struct stat st;
    return fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

int Open_parent(const Mapped& m, Parent* out)
{
    if (m.comps.empty()) return Fail(FS_IS_DIR);  // the root itself is no file
    const size_t last = m.comps.size() - 1;
    const size_t trusted = std::min(m.trusted, last);
    int fd = open(Join(m.comps, trusted).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail_errno();
    for (size_t i = trusted; i < last; ++i) {
        const int next = openat(fd, m.comps[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            const int err = errno;
            const bool link = Is_link_at(fd, m.comps[i]);
            close(fd);
            if (link) return Fail(FS_LINK);
            errno = err;
            return Fail_errno();
        }
        close(fd);
        fd = next;
    }
    out->fd = fd;
    out->last = m.comps[last];
    return 0;
}

int Open_parent(std::string_view name, unsigned options, Parent* out)
{
    if (options & PATH_HOST) {
        const std::string path(name);
        const size_t slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        out->last = slash == std::string::npos ? path : path.substr(slash + 1);
        if (out->last.empty() || out->last == "." || out->last == "..") return Fail(FS_REFUSED);
        out->fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return out->fd < 0 ? Fail_errno() : 0;
    }
    Mapped m;
    if (Map_comps(name, options, &m) != 0) return -1;
    return Open_parent(m, out);
}

// The status of a name that must not be a link.
int Stat_at(const Parent& p, struct stat* st)
{
    if (fstatat(p.fd, p.last.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) return Fail_errno();
    if (S_ISLNK(st->st_mode)) return Fail(FS_LINK);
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
    std::vector<Fs_find_data> entries;  // in name order, links left out
    size_t next = 0;
};
Search searches[16];

int Fill(Search& s, Fs_find_data* out)
{
    if (s.next >= s.entries.size()) return Fail(FS_NOT_FOUND);
    *out = s.entries[s.next++];
    return Succeed();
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
    Root root;
    const int reason = Parse(folder, PATH_ANYWHERE, &root.named);
    if (reason != FS_OK) return Fail(reason);
    Resolve_case(&root.named);
    // The folder as chosen may be reached through links; what lies below it may not.
    char real[PATH_MAX];
    root.real = realpath(Join(root.named, root.named.size()).c_str(), real) ? Split_linux(real) : root.named;
    for (const Root& known : Roots())
        if (known.named == root.named && known.real == root.real) return Succeed();
    if (Roots().size() >= MAX_ROOTS) return Fail(FS_FAILED);
    Roots().push_back(std::move(root));
    return Succeed();
}

int Fs_forget_root(std::string_view folder)
{
    Root root;
    const int reason = Parse(folder, PATH_ANYWHERE, &root.named);
    if (reason != FS_OK) return Fail(reason);
    Resolve_case(&root.named);
    std::vector<Root>& roots = Roots();
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->named == root.named) {
            roots.erase(it);
            return Succeed();
        }
    return Fail(FS_NOT_FOUND);
}

void Fs_clear_roots() { Roots().clear(); }

int Fs_open(std::string_view name, int flags)
{
    Parent parent;
    if (Open_parent(name, 0, &parent) != 0) return -1;
    int oflags = O_CLOEXEC | O_NOFOLLOW;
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
    const int fd = openat(parent.fd, parent.last.c_str(), oflags, mode);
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
    Parent parent;
    if (Open_parent(name, 0, &parent) != 0) return -1;
    struct stat st;
    if (Stat_at(parent, &st) != 0) return -1;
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
    Parent parent;
    if (Open_parent(name, 0, &parent) != 0) return -1;
    struct stat st;
    if (Stat_at(parent, &st) != 0) return -1;
    struct timespec times[2] = {};
    times[0].tv_sec = time_t(atime);
    times[1].tv_sec = time_t(mtime);
    if (utimensat(parent.fd, parent.last.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return Fail_errno();
    return Succeed();
}

int Fs_rename(std::string_view old_name, std::string_view new_name)
{
    Parent from;
    Parent to;
    if (Open_parent(old_name, 0, &from) != 0 || Open_parent(new_name, 0, &to) != 0) return -1;
    struct stat st;
    if (Stat_at(from, &st) != 0) return -1;
    if (renameat(from.fd, from.last.c_str(), to.fd, to.last.c_str()) != 0) return Fail_errno();
    return Succeed();
}

int Fs_remove(std::string_view name)
{
    Parent parent;
    if (Open_parent(name, 0, &parent) != 0) return -1;
    if (unlinkat(parent.fd, parent.last.c_str(), 0) != 0) return Fail_errno();
    return Succeed();
}

int Fs_make_writable(std::string_view name)
{
    Parent parent;
    if (Open_parent(name, 0, &parent) != 0) return -1;
    // The mode is changed through a descriptor of the file itself, so a link is never followed.
    const int fd = openat(parent.fd, parent.last.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail_errno();
    struct stat st;
    const bool ok = fstat(fd, &st) == 0 && fchmod(fd, (st.st_mode & 07777) | S_IWUSR) == 0;
    const int err = errno;
    close(fd);
    if (!ok) {
        errno = err;
        return Fail_errno();
    }
    return Succeed();
}

int Fs_replace(std::string_view name, unsigned options, const Fs_replace_writer& writer)
{
    Parent parent;
    if (Open_parent(name, options & PATH_HOST, &parent) != 0) return REPLACE_NOT_CREATED;
    struct stat old {};
    const bool existed = fstatat(parent.fd, parent.last.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (existed && S_ISDIR(old.st_mode)) {
        Fail(FS_IS_DIR);
        return REPLACE_NOT_CREATED;
    }
    mode_t mode = 0600;
    if ((options & REPLACE_KEEP_MODE) && existed) {
        struct stat kept {};
        if (fstatat(parent.fd, parent.last.c_str(), &kept, 0) == 0) mode = kept.st_mode & 07777;
    }
    const std::string temp = parent.last + ".tmp." + std::to_string(getpid());
    if (temp.size() > 255) {
        Fail(FS_TOO_LONG);
        return REPLACE_NOT_CREATED;
    }
    constexpr int TEMP_FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(parent.fd, temp.c_str(), TEMP_FLAGS, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Left by a process of the same number that died while writing.
        unlinkat(parent.fd, temp.c_str(), 0);
        fd = openat(parent.fd, temp.c_str(), TEMP_FLAGS, 0600);
    }
    if (fd < 0 || size_t(fd) >= open_fds.size()) {
        if (fd >= 0) {
            close(fd);
            unlinkat(parent.fd, temp.c_str(), 0);
            Fail(FS_FAILED);
        } else {
            Fail_errno();
        }
        return REPLACE_NOT_CREATED;
    }
    open_fds.set(size_t(fd));
    auto step = [&writer]() { return !writer.step || writer.step(); };

    // Each step runs only when all before it succeeded; the reason of the first failure is kept.
    int result = writer.fill(fd, writer.ctx) ? REPLACED : REPLACE_NOT_FILLED;
    auto store = [&result](bool ok) {
        if (result != REPLACED || ok) return;
        if (errno != 0) Fail_errno();
        else Fail(FS_FAILED);
        result = REPLACE_NOT_STORED;
    };
    errno = 0;
    if (result == REPLACED && mode != 0600) store(fchmod(fd, mode) == 0);
    if (result == REPLACED) store(step() && fsync(fd) == 0);
    open_fds.reset(size_t(fd));
    const bool closed = close(fd) == 0 || errno == EINTR;
    store(closed);
    if (result == REPLACED) store(step() && renameat(parent.fd, temp.c_str(), parent.fd, parent.last.c_str()) == 0);
    if (result != REPLACED) {
        unlinkat(parent.fd, temp.c_str(), 0);
        return result;
    }
    const int dir_fd = step() ? openat(parent.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    const bool synced = dir_fd >= 0 && fsync(dir_fd) == 0;
    if (dir_fd >= 0) close(dir_fd);
    if (!synced) {
        Fail(FS_FAILED);
        return REPLACED_UNSYNCED;
    }
    Succeed();
    return REPLACED;
}

int Fs_current_dir(char* buffer, size_t size)
{
    if (!buffer || size == 0) return Fail(FS_TOO_LONG);
    if (!getcwd(buffer, size)) return Fail_errno();
    last_error = FS_OK;
    return int(std::strlen(buffer));
}

bool Fs_same_folder(std::string_view a, std::string_view b)
{
    // Only the folders are looked at (never opened for writing), so a link to one is followed.
    struct stat st[2];
    const std::string_view names[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        char path[FS_PATH_MAX];
        if (Map_path(names[i], path, sizeof path, PATH_ANYWHERE) != 0) return false;
        char* slash = std::strrchr(path, '/');
        if (slash == nullptr) return false;
        if (slash == path) slash[1] = 0;
        else *slash = 0;
        if (stat(path, &st[i]) != 0) {
            Fail_errno();
            return false;
        }
    }
    last_error = FS_OK;
    return st[0].st_dev == st[1].st_dev && st[0].st_ino == st[1].st_ino;
}

int Fs_find_first(std::string_view pattern, Fs_find_data* out)
{
    if (!out) return Fail(FS_FAILED);
    Parent parent;
    if (Open_parent(pattern, PATH_PATTERN, &parent) != 0) return -1;
    std::string mask = parent.last;
    if (mask == "*.*") mask = "*";  // the Windows spelling of "every name"

    int handle = -1;
    for (int i = 0; i < 16 && handle < 0; ++i)
        if (!searches[i].open) handle = i;
    if (handle < 0) return Fail(FS_FAILED);

    const int dir_fd = openat(parent.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = dir_fd < 0 ? nullptr : fdopendir(dir_fd);
    if (!d) {
        const int err = errno;
        if (dir_fd >= 0) close(dir_fd);
        errno = err;
        return Fail_errno();
    }
    Search& s = searches[handle];
    s.entries.clear();
    while (const dirent* e = readdir(d)) {
        if (!Wildcard_match(mask.c_str(), mask.c_str() + mask.size(), e->d_name)) continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode)) continue;
        Fs_find_data entry{};
        std::memcpy(entry.name, e->d_name, std::min(std::strlen(e->d_name), sizeof entry.name - 1));
        entry.mode = Mode_word(st);
        entry.size = st.st_size;
        entry.mtime = st.st_mtime;
        s.entries.push_back(entry);
    }
    closedir(d);
    std::sort(s.entries.begin(), s.entries.end(),
              [](const Fs_find_data& a, const Fs_find_data& b) { return std::strcmp(a.name, b.name) < 0; });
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
