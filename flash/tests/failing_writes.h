// A writer of a stored file against a disk that fails: the write is run with the N-th write
// step failing (File_fail_nth_write), for N = 1, 2, ... until it succeeds. After every failed
// run the file must hold what it held before and no temporary file may be left beside it;
// the run that succeeds must have changed the file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "flash/file_layer.h"

namespace failing_writes {

inline std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a temporary file of path ("<name>.tmp.<pid>") is left in its folder.
inline bool Temporary_left(const std::filesystem::path& path)
{
    const std::string prefix = path.filename().string() + ".tmp.";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path(), ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

// write() stores the file at path and answers whether it reported success. Returns the
// number of runs that failed (at least min_failures are expected: the writes, the flush and
// the rename).
template <class Write>
int Expect_old_file_kept_at_every_step(const std::filesystem::path& path, Write write, int min_failures = 3)
{
    const std::string before = Bytes(path);
    int failed = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("write step " + std::to_string(n) + " failing");
        File_fail_nth_write(n);
        const bool ok = write();
        File_fail_nth_write(0);
        EXPECT_FALSE(Temporary_left(path));
        if (ok) {
            EXPECT_NE(Bytes(path), before);
            break;
        }
        ++failed;
        EXPECT_EQ(Bytes(path), before);
        if (n > 100000) {
            ADD_FAILURE() << "the writer never succeeds";
            break;
        }
    }
    EXPECT_GE(failed, min_failures);
    return failed;
}

}  // namespace failing_writes
