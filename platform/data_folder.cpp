// The data folder: its lock, its writability and the shipped files (platform/data_folder.h).
#include "platform/data_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

int Read_holder(int fd)
{
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 && pid < 0x7FFFFFFF ? int(pid) : 0;
}

// The process number of a temporary name "<name>.tmp.<digits>", or 0 when the name is not one.
long Temporary_owner(const std::string& name)
{
    const size_t at = name.rfind(".tmp.");
    if (at == std::string::npos || at == 0) return 0;
    const std::string digits = name.substr(at + 5);
    if (digits.empty() || digits.size() > 10) return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    return pid > 0 && pid < 0x7FFFFFFF ? pid : 0;
}

bool Process_runs(long pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// Copies a file to a new file readable and writable by its owner only, as every file this
// program creates; a copy that fails part-way is removed.
bool Copy_owner_only(const std::string& from, const std::string& to, std::string* why)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *why = std::strerror(errno);
        return false;
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        *why = std::strerror(errno);
        close(in);
        return false;
    }
    bool ok = true;
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) {
                *why = std::strerror(errno);
                ok = false;
            }
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                *why = w < 0 ? std::strerror(errno) : "nothing written";
                ok = false;
            } else {
                done += w;
            }
        }
        if (!ok) break;
    }
    close(in);
    if (close(out) != 0 && ok) {
        *why = std::strerror(errno);
        ok = false;
    }
    if (!ok) unlink(to.c_str());
    return ok;
}

}  // namespace

bool Remove_dead_temporaries(const std::string& folder, bool folder_locked, std::vector<std::string>* removed,
                             std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (error) *error = folder + ": " + ec.message();
        return false;
    }
    bool ok = true;
    const long self = long(getpid());
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        const long owner = Temporary_owner(name);
        if (owner == 0) continue;
        std::error_code tec;
        if (!e.is_symlink(tec) && !e.is_regular_file(tec)) continue;
        // This process writes its temporaries inside one call of the writer, so one of its own
        // number between calls was left by an earlier process that had the same number.
        if (!folder_locked && owner != self && Process_runs(owner)) continue;
        if (fs::remove(e.path(), tec)) {
            if (removed) removed->push_back(name);
        } else if (tec) {
            ok = false;
            if (error) *error += (error->empty() ? "" : "; ") + name + ": " + tec.message();
        }
    }
    return ok;
}

bool Folder_writable(const std::string& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

Folder_lock_state Lock_data_folder(const std::string& folder)
{
    Folder_lock_state state;
    const std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + FOLDER_LOCK_FILE;
    // Held already by this process (a second start in the same process): nothing to take.
    static std::string held_path;
    if (path == held_path) {
        state.result = Folder_lock_result::locked;
        return state;
    }
    const bool writable = Folder_writable(folder);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // In a folder that cannot be written an existing lock file still tells of a holder.
    if (fd < 0 && !writable) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (!writable) {
            state.result = Folder_lock_result::read_only;
            return state;
        }
        state.error = path + ": " + std::strerror(errno);
        return state;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) {
            state.result = Folder_lock_result::held;
            state.holder_pid = Read_holder(fd);
        } else {
            state.error = path + ": " + std::strerror(e);
        }
        close(fd);
        return state;
    }
    if (!writable) {
        state.result = Folder_lock_result::read_only;
        held_path = path;
        return state;  // held all the same: a later instance is told of this one
    }
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%d\n", int(getpid()));
    // The lock holds without the number too; a refused instance then names no process.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text, size_t(n), 0) != n) state.error = path + ": no process id written";
    state.result = Folder_lock_result::locked;
    held_path = path;
    return state;
}

bool Copy_missing_files(const std::string& from, const std::string& to, std::vector<std::string>* copied,
                        std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    bool ok = true;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path target = fs::path(to) / it->path().filename();
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        std::string why;
        if (!Copy_owner_only(it->path().string(), target.string(), &why)) {
            ok = false;
            if (error) *error = target.string() + ": " + why;
            continue;
        }
        if (copied) copied->push_back(it->path().filename().string());
    }
    if (ec) {
        if (error) *error = from + ": " + ec.message();
        return false;
    }
    return ok;
}

}  // namespace platform
