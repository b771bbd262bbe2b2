// The shared pieces of the fuzz targets (fuzz/harness.h).
#include "fuzz/harness.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "diag/monitor_level.h"
#include "kernel/shell.h"
#include "platform/files.h"
#include "win/snapshot.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

int Quiet(const char*, va_list) { return 0; }
int Answer_ok(void*, unsigned, const char*) { return IDOK; }

fs::path run_tree;
std::string data_folder;
// The folder the process started in: each input returns there, since libFuzzer reads and
// writes its corpus and crash files by the names it was given.
fs::path start_folder;

// At the end of the process the whole scratch tree goes.
void Remove_scratch()
{
    std::error_code ec;
    if (!run_tree.empty()) fs::remove_all(run_tree.parent_path(), ec);
}

}  // namespace

void Install_quiet_services()
{
    Shell_services quiet{};
    quiet.vprint = Quiet;
    quiet.show_message = Answer_ok;
    Install_shell_services(quiet);
}

void Install_console_services()
{
    Install_quiet_services();
    Shell_services services = Shell();
    services.monitor_level_on = Monitor_level_on;
    Install_snapshot_services(&services);
    Install_shell_services(services);
    Enter_scratch_folder();
}

const std::string& Enter_scratch_folder()
{
    if (data_folder.empty()) {
        // A write past the cap then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
            (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > FILE_BYTES_MAX)) {
            limit.rlim_cur = FILE_BYTES_MAX;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::error_code cwd_ec;
        start_folder = fs::current_path(cwd_ec);
        const fs::path root = fs::temp_directory_path() / ("win38_fuzz_" + std::to_string(getpid()));
        run_tree = root / "run";
        data_folder = (run_tree / "38").string();
        std::error_code ec;
        fs::create_directories(data_folder, ec);
        std::atexit(Remove_scratch);
        platform::Fs_allow_root(run_tree.string());
    }
    std::error_code ec;
    fs::create_directories(data_folder, ec);
    fs::current_path(data_folder, ec);
    return data_folder;
}

void Empty_scratch_folder()
{
    if (run_tree.empty()) return;
    std::error_code ec;
    // Leave the folder first: the tree below is removed whole, then made again.
    fs::current_path(start_folder.empty() ? run_tree.parent_path() : start_folder, ec);
    fs::remove_all(run_tree, ec);
    fs::create_directories(data_folder, ec);
}

uint64_t Scratch_bytes()
{
    uint64_t total = 0;
    std::error_code ec;
    if (run_tree.empty() || !fs::exists(run_tree, ec)) return 0;
    for (fs::recursive_directory_iterator it(run_tree, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code size_ec;
        if (it->is_regular_file(size_ec)) {
            const uintmax_t n = it->file_size(size_ec);
            if (!size_ec) total += n;
        }
    }
    return total;
}

std::string Write_scratch_file(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = (fs::path(Enter_scratch_folder()) / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) return {};
    return path;
}

}  // namespace fuzz
