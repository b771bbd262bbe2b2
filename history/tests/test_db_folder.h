// A database folder of a test's own: a fresh temporary folder the file layer accepts, made the
// database folder (szDbPath) with the history file names built in it, so that a start or a
// history command writes its files there and not in the working folder. Leave() closes the history files, gives the database folder back, forgets the
// folder and removes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "history/hist_store.h"
#include "platform/files.h"
#include "text/phrases.h"

namespace test_db {

class Folder {
public:
    // Makes the folder (its name starts with prefix), points the database folder at it and names
    // the history files in it.
    ::testing::AssertionResult Enter(const char* prefix)
    {
        std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) return ::testing::AssertionFailure() << "no temporary folder";
        path_ = tmpl;
        if (platform::Fs_allow_root(path_) != 0)
            return ::testing::AssertionFailure() << "the file layer refused the test's folder";
        std::memcpy(saved_db_path_, szDbPath, sizeof saved_db_path_);
        std::snprintf(szDbPath, sizeof szDbPath, "%s/", path_.c_str());
        Hist_file_names();
        return ::testing::AssertionSuccess();
    }
    // Closes the history files and puts everything back; nothing when Enter was not called.
    void Leave()
    {
        if (path_.empty()) return;
        Close_handle(&fdw_curhist);
        Close_handle(&fdw_arcdata);
        Close_handle(&fdw_archead);
        std::memcpy(szDbPath, saved_db_path_, sizeof saved_db_path_);
        Hist_file_names();
        platform::Fs_forget_root(path_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        path_.clear();
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    char saved_db_path_[sizeof szDbPath] = {};
};

}  // namespace test_db
