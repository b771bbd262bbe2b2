// A database with nothing configured for the condition tables: every parameter zero, the
// alarm settings without configuration entry (0xFFFF), the first element of each plant
// dimension selected, a blank served line with item offset 1 on page 1 of a screen that is no
// paged list, and a next-page link the conditions may clear. Rows configure what they need
// with Put (at the selection) and Put_at (at explicit indexes), which store values directly,
// so no change hook cascades into other settings.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/tests/engine_fixture.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "diag/service/alt_screens.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "kernel/system.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "Mmi/tests/point_hooks.h"
#include "Mmi/value_format.h"
#include "network/devices/duplicate_addresses.h"
#include "site/energy.h"

namespace cond_test {

inline constexpr uint16_t LINK = 6000;  // the next-page link each case starts with

// Stores v into the element of pnum at indexes (missing ones taken from cur_dim).
inline void Store_at(uint16_t pnum, int32_t v, std::initializer_list<int32_t> given)
{
    const int p = Db_pidx(pnum);
    ASSERT_GE(p, 0) << pnum;
    const pdef_rec& r = pdef[p];
    uint32_t element = 0;
    auto it = given.begin();
    for (int d = 0; d < r.dim_count; ++d) {
        const int32_t idx = it != given.end() ? *it++ : cur_dim.index[r.dim_ids[d]];
        const int32_t count = dim_table[r.dim_ids[d]].count;
        ASSERT_TRUE(idx >= 1 && idx <= count) << pnum << " index " << idx;
        element = element * uint32_t(count) + uint32_t(idx - 1);
    }
    uint8_t* at = r.value + element * r.esize;
    if (r.storage == 2) {
        const float f = float(v);
        std::memcpy(at, &f, sizeof f);
    } else {
        for (int b = 0; b < r.esize && b < 4; ++b) at[b] = uint8_t(uint32_t(v) >> (8 * b));
    }
}
inline void Put(uint16_t pnum, int32_t v) { Store_at(pnum, v, {}); }
inline void Put_at(uint16_t pnum, int32_t v, int32_t i1, int32_t i2 = 0, int32_t i3 = 0)
{
    if (i3 != 0) Store_at(pnum, v, {i1, i2, i3});
    else if (i2 != 0) Store_at(pnum, v, {i1, i2});
    else Store_at(pnum, v, {i1});
}

// Makes screen id the shown screen (a screen without lines).
inline void Show_bare_screen(uint16_t id)
{
    static screen_rec shown{};
    static const screen_rec* table[SCN_COUNT];
    std::memset(table, 0, sizeof table);
    table[id - SCN_FIRST] = &shown;
    Register_screen_table(table, SCN_COUNT);
    current_screen = &shown;
}

// One condition against the unconfigured database and after configure().
struct cond_row {
    const char* name;
    vif_func member;
    void (*configure)();
    uint8_t configured;
    uint8_t unconfigured;
};

class Cond_fixture : public engine_test::Engine {
protected:
    screen_field line = screen_field_default;

    int saved_addr = 0;

    void SetUp() override
    {
        Engine::SetUp();
        saved_addr = this_38_addr;
        History_reset();  // the members keep their return callbacks at the depth of a fresh history
        Unconfigure();
    }
    void TearDown() override
    {
        Register_compiled_screens();
        this_38_addr = saved_addr;
        Set_global_v_fld(nullptr);
        current_screen = nullptr;
        page_num = 1;
        flds_per_page = 0;
        std::memset(&cur_dim, 0, sizeof cur_dim);
        Db_fill_defaults();
        Engine::TearDown();
    }

    void Unconfigure()
    {
        // The energy module keeps the last statistics pass, which the energy-day members read.
        Emon_reset();
        for (int p = 0; p < PARAM_COUNT; ++p) {
            if (pdef[p].value) std::memset(pdef[p].value, 0, Pdef_element_count(p) * pdef[p].esize);
        }
        for (uint16_t pnum : {almr_lo_case_temp, almr_hi_case_temp, almr_lo_case_dual, almr_hi_case_dual,
                              almr_box_door_open, almr_box_door_position, almr_lo_subcool_temp,
                              almr_hi_subcool_temp, alma_lo_case_temp, alma_hi_case_temp,
                              almm_digi_alarm_index, almm_anlg_alarm_index, almm_octl_alarm_index,
                              almm_octl_alarm_index2}) {
            const int p = Db_pidx(pnum);
            std::memset(pdef[p].value, 0xFF, Pdef_element_count(p) * pdef[p].esize);
        }
        std::memset(&cur_dim, 0, sizeof cur_dim);
        for (int d : {DIM_RK, DIM_SG, DIM_CT, DIM_CA, DIM_AH, DIM_CLS, DIM_EM}) cur_dim.index[d] = 1;
        line = screen_field_default;
        line.o = 1;
        Set_global_v_fld(&line);
        page_num = 1;
        page_offset = 0;
        flds_per_page = 0;
        current_screen = nullptr;
        screen_copy = screen_rec{};
        screen_copy.next_page = LINK;
        this_38_addr = 0;
        back_door_open = 0;
        bdpt_list_len = 0;
        evap_num = 0;
        dup_count = 0;
        std::memset(bdpt_list, 0, sizeof bdpt_list);
        std::memset(mmi_cells, 0, sizeof mmi_cells);
    }

    // Makes screen id the shown screen (a screen without lines).
    void Show_screen(uint16_t id) { Show_bare_screen(id); }

    // Runs every row against the unconfigured state and against its configuration.
    void Run_table(const cond_row* rows, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const cond_row& r = rows[i];
            SCOPED_TRACE(r.name);
            Unconfigure();
            EXPECT_EQ(r.member(), r.unconfigured) << "unconfigured";
            Unconfigure();
            r.configure();
            EXPECT_EQ(r.member(), r.configured) << "configured";
        }
    }
};

}  // namespace cond_test
