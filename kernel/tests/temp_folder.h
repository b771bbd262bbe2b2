// A temporary folder of the test that runs: named by the test and the process, so the same test
// run from two build trees at once (or twice in parallel) never shares, or removes, the other's.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path Test_temp_folder(const std::string& prefix)
{
    return std::filesystem::temp_directory_path() /
           (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(getpid()));
}
