// A fresh database, the kernel on the virtual clock, the shell's trace captured, and the
// history files in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pdef.h"
#include "flash/file_layer.h"
#include "history/hist_store.h"
#include "kernel/tests/kernel_fixture.h"
#include "testsupport/held_hooks.h"
#include "text/phrases.h"

namespace history_test {

namespace fs = std::filesystem;

class History : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        // The node and point status tables and the board points are set by hand, without their
        // hooks.
        test_hooks::Hold_config_hooks({"dbsy_"});
        for (const point_type_def& t : point_type_rec)
            if (t.pnum[0] != 0) db_change_hook_override[Db_pidx(t.pnum[0])] = test_hooks::Accept_every_value;
        old_cwd = fs::current_path();
        char tmpl[] = "/tmp/win38_history_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        fs::create_directories(top / "run" / "38");
        fs::current_path(top / "run" / "38");
        std::strcpy(szDbPath, ".\\");
        Close_handle(&fdw_curhist);
        Close_handle(&fdw_arcdata);
        Close_handle(&fdw_archead);
        max_flash_hist_pages = HIST_ARCHIVE_PAGES;
        Hist_file_names();
        Archead_load();
    }
    void TearDown() override
    {
        File_fail_nth_write(0);
        Close_handle(&fdw_curhist);
        Close_handle(&fdw_arcdata);
        Close_handle(&fdw_archead);
        fs::current_path(old_cwd);
        fs::remove_all(top);
        Kernel_fixture::TearDown();
    }

    // A logged data point with its configuration.
    static void Make_ldp(int ldp, int rate, int data_type, int32_t create_time = 1000000)
    {
        Db_putval(create_time, hist_ldp_create_time, ldp);
        Db_putval(rate, hist_ldp_samp_rate, ldp);
        Db_putval(data_type, hist_ldp_data_type, ldp);
        Db_putval(255, hist_ldp_node_type, ldp);
    }
    static std::vector<uint8_t> Data(int ldp, int n)
    {
        const uint8_t* p = Hist_current_page(ldp);
        return std::vector<uint8_t>(p, p + n);
    }

    fs::path old_cwd;
    fs::path top;
};

}  // namespace history_test
