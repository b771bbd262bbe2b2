// A scratch data folder for one benchmark.
//
// Each benchmark that touches files gets a folder of its own, made with mkdtemp under one
// folder of this run (itself made with mkdtemp under the temporary folder and registered once
// with the file layer), so benchmarks never see each other's files and two runs can go at once.
// The folder becomes the database path and, when asked, the current directory; both are put
// back and the folder is removed when the benchmark ends, so the next one starts from what was
// there before.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "text/phrases.h"
#include "platform/files.h"

namespace bench {

// The name of the run's folder, kept in plain characters: the removal at exit runs after the
// static path objects are gone.
inline char run_folder_name[4096] = "";

// The folder of this run, made on first use and removed when the process ends.
inline const std::filesystem::path& Run_folder()
{
    static const std::filesystem::path root = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "win38_bench_XXXXXX").string();
        if (tmpl.size() >= sizeof run_folder_name || !mkdtemp(tmpl.data())) {
            std::perror("ERROR: cannot make the benchmark folder");
            std::exit(2);
        }
        platform::Fs_allow_root(tmpl);
        std::memcpy(run_folder_name, tmpl.c_str(), tmpl.size() + 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(run_folder_name, ec);
        });
        return std::filesystem::path(tmpl);
    }();
    return root;
}

class Folder {
public:
    // A fresh folder named after the benchmark; `data` is the data folder inside it (e.g.
    // "run/38", so that the "..\\Mmi" of the developer outputs stays inside too), made the
    // database path and, with enter, the current directory.
    explicit Folder(const char* name, const char* data = "", bool enter = false)
    {
        std::string tmpl = (Run_folder() / (std::string(name) + "_XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("ERROR: cannot make a benchmark folder");
            std::exit(2);
        }
        root_ = tmpl;
        data_ = data[0] ? root_ / data : root_;
        std::filesystem::create_directories(data_);
        std::memcpy(old_db_path_, szDbPath, sizeof old_db_path_);
        std::snprintf(szDbPath, sizeof szDbPath, "%s/", data_.string().c_str());
        if (enter) {
            old_cwd_ = std::filesystem::current_path();
            std::filesystem::current_path(data_);
        }
    }
    ~Folder()
    {
        std::error_code ec;
        if (!old_cwd_.empty()) std::filesystem::current_path(old_cwd_, ec);
        std::memcpy(szDbPath, old_db_path_, sizeof old_db_path_);
        std::filesystem::remove_all(root_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& data() const { return data_; }

private:
    std::filesystem::path root_, data_, old_cwd_;
    char old_db_path_[DB_PATH_SIZE];
};

}  // namespace bench
