// A load that fails puts back the database as it was, also the pages of the value areas that a
// fresh process has never touched (they hold the zero defaults and are noted rather than copied
// before the load). Run in a second process of this test program, started fresh, so that such
// pages exist: the first test makes a snapshot whose records differ from their defaults and cuts
// it short, the second (run only in the child) loads it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Database/defaults.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "kernel/shell.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/untouched_pages.h"
#include "text/phrases.h"
#include "win/settings.h"
#include "win/snapshot.h"
#include "kernel/tests/temp_folder.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace failed_load_pages_test_file {

namespace {

constexpr const char* CHILD_FOLDER = "WIN38_FAILED_LOAD_FOLDER";

int No_box(void*, unsigned, const char*) { return IDOK; }

// The test's folder becomes the database folder; false when the file layer refuses it.
bool Use_folder(const std::filesystem::path& dir)
{
    Shell_services s{};
    s.vprint = engine_test::Capture;
    s.show_message = No_box;
    Install_snapshot_services(&s);
    Install_shell_services(s);
    platform::Loop_init(platform::Clock_mode::virtual_time, 1765699200);
    if (platform::Fs_allow_root(dir.string()) != 0) return false;
    std::snprintf(szDbPath, sizeof szDbPath, "%s/", dir.string().c_str());
    Set_settings_file_path((dir / "QRA47.INI").string().c_str());
    return true;
}

// Takes down what Use_folder set up.
void Leave_folder(const std::filesystem::path& dir)
{
    Set_settings_file_path(nullptr);
    Reset_shell_services();
    platform::Fs_forget_root(dir.string());
}

// The pages of an area, from the one holding its first byte, and which of them the process has
// never touched (none when the host cannot tell).
struct area_pages {
    uint8_t* area;
    size_t size;
    std::vector<uint8_t> untouched;

    // Bytes of the area before the part of page i, and that part's length.
    size_t Offset(size_t i) const
    {
        const uintptr_t ps = platform::Page_size();
        const uintptr_t start = (uintptr_t(area) / ps + i) * ps;
        return start <= uintptr_t(area) ? 0 : size_t(start - uintptr_t(area));
    }
    size_t Length(size_t i) const { return std::min(size, Offset(i + 1)) - Offset(i); }
};

area_pages Pages_of(uint8_t* area, size_t size)
{
    const uintptr_t ps = platform::Page_size();
    const size_t n = (uintptr_t(area) + size - 1) / ps - uintptr_t(area) / ps + 1;
    area_pages p{area, size, std::vector<uint8_t>(n)};
    if (platform::Untouched_pages(area, size, p.untouched.data(), n) != n) p.untouched.clear();
    return p;
}

// In the first process: every numeric element whose default is 0 and whose limits take 1 holds
// 1 in the snapshot, which is then cut at three quarters of its length.
TEST(FailedLoadPages, PagesNeverTouchedReadTheirDefaultsAgain)
{
    if (std::getenv(CHILD_FOLDER)) GTEST_SKIP() << "the fresh process runs the load";
    const std::filesystem::path dir = Test_temp_folder("failed_load_pages_test_");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(Use_folder(dir)) << "the file layer refused the test's folder";
    Db_fill_defaults();
    int changed = 0;
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        const pdef_rec& r = pdef[pidx];
        if (r.storage > DB_LONG || r.dflt != 0 || r.min > 1 || r.max < 1 || r.obj_class != OBJ_NONE || !r.value ||
            r.cls[0] == 'R')
            continue;
        const uint32_t n = Pdef_element_count(pidx);
        for (uint32_t e = 0; e < n; ++e) std::memset(r.value + e * r.esize, 0, r.esize);
        for (uint32_t e = 0; e < n; ++e) r.value[e * r.esize] = r.storage == DB_FLOAT ? 10 : 1;
        ++changed;
    }
    ASSERT_GT(changed, 100);
    char desc[] = "ones";
    ASSERT_TRUE(SaveSnapshot("ONES.S38", desc, false));
    const std::filesystem::path file = dir / "ONES.S38";
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 4000u);
    std::ofstream(dir / "SHORT.S38", std::ios::binary) << bytes.substr(0, bytes.size() * 3 / 4);
    Leave_folder(dir);

    // The load, in a process of its own that starts from nothing.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv(CHILD_FOLDER, dir.c_str(), 1);
        const std::string filter = "--gtest_filter=FailedLoadPages.FreshProcessLoad";
        execl(self.c_str(), self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the load in the fresh process failed its checks";
    std::filesystem::remove_all(dir);
}

TEST(FailedLoadPages, FreshProcessLoad)
{
    const char* folder = std::getenv(CHILD_FOLDER);
    if (!folder) GTEST_SKIP() << "run by PagesNeverTouchedReadTheirDefaultsAgain in a fresh process";
    ASSERT_TRUE(Use_folder(folder)) << "the file layer refused the test's folder";
    Db_fill_defaults();
    // A running controller's derived point tables agree with its board points.
    Db_rebuild_points();
    area_pages areas[2] = {Pages_of(db_image, sizeof db_image), Pages_of(db_work_area, sizeof db_work_area)};
    if (areas[0].untouched.empty()) GTEST_SKIP() << "the host cannot tell untouched pages";
    // What the touched pages hold; the untouched ones are left unread.
    std::vector<std::vector<uint8_t>> before(2);
    size_t untouched = 0;
    for (int a = 0; a < 2; ++a) {
        const area_pages& p = areas[a];
        before[a].assign(p.size, 0);
        for (size_t i = 0; i < p.untouched.size(); ++i) {
            if (p.untouched[i]) {
                ++untouched;
                continue;
            }
            std::memcpy(before[a].data() + p.Offset(i), p.area + p.Offset(i), p.Length(i));
        }
    }
    ASSERT_GT(untouched, 0u) << "a fresh database has pages of zero defaults only";

    EXPECT_FALSE(LoadSnapshot("SHORT.S38", nullptr, SNAPSHOT_LOAD_USER));

    size_t reached = 0;
    for (int a = 0; a < 2; ++a) {
        const area_pages& p = areas[a];
        const area_pages after = Pages_of(p.area, p.size);
        for (size_t i = 0; i < p.untouched.size(); ++i) {
            const uint8_t* at = p.area + p.Offset(i);
            const size_t n = p.Length(i);
            if (p.untouched[i]) {
                if (!after.untouched[i]) ++reached;
                const std::vector<uint8_t> zeros(n, 0);
                EXPECT_EQ(std::memcmp(at, zeros.data(), n), 0) << "area " << a << " page " << i;
            } else {
                EXPECT_EQ(std::memcmp(at, before[a].data() + p.Offset(i), n), 0) << "area " << a << " page " << i;
            }
        }
    }
    // The cut file was unpacked into pages that had never been touched before it failed.
    EXPECT_GT(reached, 0u);
    Leave_folder(folder);
}

}  // namespace

}  // namespace failed_load_pages_test_file
