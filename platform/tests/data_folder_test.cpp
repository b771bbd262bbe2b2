// The temporaries a writer left behind when its process ended in the middle of a write.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The names of this file are its own also where it is compiled in a batch with others.
namespace data_folder_test_file {

namespace {

namespace fs = std::filesystem;

class DeadTemporaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/data_folder_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Touch(const std::string& name) const { std::ofstream(dir_ / name) << "x"; }
    bool Has(const std::string& name) const { return fs::exists(dir_ / name); }
    // The number of a process that has ended and been reaped.
    static long Dead_pid()
    {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        int status = 0;
        waitpid(child, &status, 0);
        return long(child);
    }
    fs::path dir_;
};

TEST_F(DeadTemporaries, ADeadWritersFilesGoAndALiveOnesStayUnlessTheFolderIsOurs)
{
    const long dead = Dead_pid();
    const long live = long(getppid());
    const std::string dead_image = "WIN38.RAM.tmp." + std::to_string(dead);
    const std::string dead_history = "histstate.hst.tmp." + std::to_string(dead);
    const std::string live_image = "WIN38.RAM.tmp." + std::to_string(live);
    // Names that only look like temporaries, and the files they would replace.
    const std::vector<std::string> others = {"WIN38.RAM", "histstate.hst", "notes.tmp.", "a.tmp.12x", ".tmp.5",
                                             "b.tmp.12345678901"};
    for (const auto& n : others) Touch(n);
    Touch(dead_image);
    Touch(dead_history);
    Touch(live_image);
    fs::create_directory(dir_ / ("sub.tmp." + std::to_string(dead)));

    std::vector<std::string> removed;
    std::string error;
    EXPECT_TRUE(platform::Remove_dead_temporaries(dir_.string(), false, &removed, &error)) << error;
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{dead_image, dead_history}));
    EXPECT_TRUE(Has(live_image));
    for (const auto& n : others) EXPECT_TRUE(Has(n)) << n;
    EXPECT_TRUE(Has("sub.tmp." + std::to_string(dead)));  // a folder is no writer's temporary

    // Holding the folder's lock, no other program can be writing there: all of them go.
    removed.clear();
    EXPECT_TRUE(platform::Remove_dead_temporaries(dir_.string(), true, &removed, &error)) << error;
    EXPECT_EQ(removed, (std::vector<std::string>{live_image}));
    for (const auto& n : others) EXPECT_TRUE(Has(n)) << n;
}

TEST_F(DeadTemporaries, AFolderThatCannotBeReadIsAnError)
{
    std::vector<std::string> removed;
    std::string error;
    EXPECT_FALSE(platform::Remove_dead_temporaries((dir_ / "missing").string(), true, &removed, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_TRUE(removed.empty());
}

}  // namespace

// What the program creates in a data folder is readable by its owner only: the copied device
// library and the folder's lock, whatever mode the shipped files have.
TEST_F(DeadTemporaries, CopiedFilesAndTheLockAreTheOwnersOnly)
{
    const fs::path shipped = dir_ / "shipped";
    const fs::path data = dir_ / "data";
    fs::create_directory(shipped);
    fs::create_directory(data);
    std::ofstream(shipped / "PACK.DEV") << std::string(40000, 'p');
    std::ofstream(shipped / "KEPT.DEV") << "new";
    std::ofstream(data / "KEPT.DEV") << "old";
    fs::permissions(shipped / "PACK.DEV", fs::perms(0644));
    std::vector<std::string> copied;
    std::string error;
    ASSERT_TRUE(platform::Copy_missing_files(shipped.string(), data.string(), &copied, &error)) << error;
    EXPECT_EQ(copied, std::vector<std::string>{"PACK.DEV"});
    EXPECT_EQ(fs::status(data / "PACK.DEV").permissions(), fs::perms(0600));
    EXPECT_EQ(fs::file_size(data / "PACK.DEV"), 40000u);
    std::ifstream kept(data / "KEPT.DEV");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "old");

    const platform::Folder_lock_state lock = platform::Lock_data_folder(data.string());
    ASSERT_EQ(lock.result, platform::Folder_lock_result::locked) << lock.error;
    EXPECT_EQ(fs::status(data / platform::FOLDER_LOCK_FILE).permissions(), fs::perms(0600));
}

}  // namespace data_folder_test_file
