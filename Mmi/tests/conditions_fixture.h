// A database of defaults and a menu selection for testing screen-line conditions: settings are
// written at the selection (or at explicit indexes) and the condition is called with a line
// of a chosen item offset on a chosen page.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/point_tables.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "Mmi/tests/point_hooks.h"
#include "Mmi/value_format.h"
#include "kernel/shell.h"
#include "network/nodes/node_requests.h"

namespace cond_test {

// One setting: at the selection when i1 is 0, else at index i1 (and i2 when non-zero).
struct setting {
    uint16_t pnum;
    int32_t value;
    int32_t i1 = 0;
    int32_t i2 = 0;
};

inline int Put(const setting& s)
{
    if (s.i1 == 0) return Db_putval(s.value, s.pnum, DIMLIST, &cur_dim);
    if (s.i2 == 0) return Db_putval(s.value, s.pnum, s.i1);
    return Db_putval(s.value, s.pnum, s.i1, s.i2);
}

// A row of a condition table: the member, the line's item offset, the settings of the
// configured state, and the answers with and without them.
struct condition_case {
    const char* name;
    uint8_t (*member)();
    uint16_t o;
    std::vector<setting> settings;
    bool configured;
    bool unconfigured;
};

class Conditions_fixture : public ::testing::Test {
protected:
    screen_field line{};

    void SetUp() override
    {
        Reset_shell_services();
        Fresh_database();
        Register_compiled_screens();
        cur_dim = {};
        for (int d : {DIM_RK, DIM_SG, DIM_CT, DIM_CP, DIM_LZ, DIM_LEAK, DIM_MOVR, DIM_AH, DIM_PN,
                      DIM_SC, DIM_RKHRS, DIM_PNSCH, DIM_ZONE})
            cur_dim.index[d] = 1;
        current_screen = nullptr;
        screen_copy = {};
        refresh_mode = 0;
        edit_mode = EDIT_NONE;
        popup_list = {};
        msg_line = {};
        msg_box = {};  // no box left open by an earlier test
        draw_messagebox = 0;
        erase_messagebox = 0;
        dialog_screen = prev_dialog_screen = nullptr;
        node_request = {};  // no node request waits: writes to nodes go out
        page_num = 1;
        page_offset = 0;
        flds_per_page = 0;
        At(0);
        Set_global_v_fld(&line);
    }
    void TearDown() override
    {
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        Set_global_v_fld(nullptr);
        current_screen = nullptr;
        node_request = {};
        page_num = 1;
        page_offset = 0;
        flds_per_page = 0;
    }

    // Defaults everywhere, every board-point slot free. Settings are stored as written: the
    // change hooks, whose cascades other tests cover, accept every value here.
    static void Fresh_database()
    {
        Db_fill_defaults();
        const pdef_rec& map = pdef[Db_pidx(dbsy_nclass_ntype)];
        std::memset(map.value, 0xFF, Pdef_element_count(Db_pidx(dbsy_nclass_ntype)));
        Db_rebuild_points();
        for (auto& hook : db_change_hook_override) hook = Accept;
    }
    static int Accept(param_change_ctx*) { return 0; }

    // The served line has item offset o on page page (1-based) of a list of fpp lines a page.
    void At(uint16_t o, int32_t page = 1, int32_t fpp = 0)
    {
        line = screen_field_default;
        line.o = o;
        page_num = page;
        page_offset = 0;
        flds_per_page = fpp;
    }

    // Case 1 of the one circuit of suction group sg, a circuit of generic case controllers whose
    // node (network address 10 + sg) is described by device slot 1; returns the node's point
    // index (0 on a failure, which the test's assertions report).
    static int Generic_case_node(int sg)
    {
        EXPECT_EQ(Db_putval(1, rfct_num_of_circuits, sg), AOK);
        EXPECT_EQ(Db_putval(6, rfct_type, sg, 1), AOK);
        EXPECT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, sg, 1, 1), AOK);
        const int node = Db_getval(rfgn_addr, sg, 1, 1);
        EXPECT_GT(node, 0);
        if (node > 0) {
            EXPECT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, node), AOK);
            Give_generic_address(node, 10 + sg);
        }
        return node > 0 ? node : 0;
    }

    // The network address of the generic node at point index bpidx: writes reach only a node
    // that has one.
    static void Give_generic_address(int bpidx, int address)
    {
        EXPECT_EQ(Db_putval(address, dbsy_octl_gn_bdpt_num, BPINDEX, bpidx), AOK);
    }

    static void Apply(const std::vector<setting>& settings)
    {
        for (const setting& s : settings) ASSERT_EQ(Put(s), AOK) << "setting " << s.pnum;
    }

    // Each row against the default database and then with its settings, on page 1.
    template <size_t N>
    void Check_table(const condition_case (&cases)[N])
    {
        for (const auto& c : cases) {
            Fresh_database();
            screen_copy = {};
            At(c.o);
            EXPECT_EQ(c.member() != 0, c.unconfigured) << c.name << " unconfigured";
            Apply(c.settings);
            At(c.o);
            EXPECT_EQ(c.member() != 0, c.configured) << c.name << " configured";
        }
    }

    // Shows screen id (its compiled record) as the current screen.
    static void Show(uint16_t id)
    {
        current_screen = Get_screen_rec(id);
        ASSERT_NE(current_screen, nullptr) << id;
    }
};

}  // namespace cond_test
