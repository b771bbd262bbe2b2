// Key functions of list screens: the screen rings, the circuit and condenser families walked
// over a site of several racks, the file list and the text viewer.
#include <gtest/gtest.h>

#include "Mmi/evaporator_list.h"
#include "Mmi/menus/key_rings.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace key_rings_test_file {

namespace {

using cond_test::Put;
using cond_test::Put_at;

class Key_rings : public cond_test::Cond_fixture {
protected:
    void SetUp() override
    {
        Cond_fixture::SetUp();
        Register_compiled_screens();
    }

    void Show(uint16_t id)
    {
        current_screen = Get_screen_rec(id);
        current_screen_id = id;
        ASSERT_NE(current_screen, nullptr) << id;
    }
    uint16_t Shown() { return Screen_id_of(current_screen); }

    void Racks(std::initializer_list<int32_t> slots)
    {
        for (int32_t s : slots) Put_at(refr_rack_exists, 1, s);
        Put(refr_num_of_racks, int32_t(slots.size()));
    }
    // Circuit ct of suction group sg: kind and number of evaporators.
    void Circuit(int32_t sg, int32_t ct, int32_t type, int32_t evaps)
    {
        Put_at(rfct_num_of_circuits, ct, sg);
        Put_at(rfct_type, type, sg, ct);
        if (type == 0) Put_at(rfct_num_of_sensors_per_circ, evaps, sg, ct);
        if (type == 2) Put_at(rf52_num_of_qrc521s_in_circ, evaps, sg, ct);
        if (type == 4) Put_at(rfdm_num_of_dm_in_circ, evaps, sg, ct);
        if (type == 6) Put_at(rfgn_num_of_gn_in_circ, evaps, sg, ct);
    }
    void Select(int32_t rk, int32_t sg, int32_t ct, int32_t ca)
    {
        cur_dim.index[DIM_RK] = rk;
        cur_dim.index[DIM_SG] = sg;
        cur_dim.index[DIM_CT] = ct;
        cur_dim.index[DIM_CA] = ca;
    }
};

TEST_F(Key_rings, MainMenuRingHopsOverAreasTheSiteLacks)
{
    struct row { int32_t groups, units, zones; uint16_t shown; uint8_t key; uint16_t expect; } rows[] = {
        {1, 0, 0, 5621, 14, 5990}, {1, 0, 0, 5990, 13, 5621}, {1, 1, 1, 5621, 14, 5833},
        {0, 1, 0, 5833, 13, 6206}, {0, 0, 1, 5990, 13, 5963}, {0, 0, 1, 5963, 13, 6206},
        {0, 0, 0, 6206, 14, 5990}, {0, 1, 0, 6206, 14, 5833}, {1, 0, 0, 5621, 13, 6206},
        {0, 0, 0, 5990, 14, 6241}, {0, 0, 0, 6241, 14, 6217}, {0, 0, 0, 6217, 14, 6055},
        {0, 0, 0, 6055, 14, 6057}, {0, 0, 0, 6057, 14, 6085}, {0, 0, 0, 6085, 14, 6089},
        {0, 0, 0, 6089, 14, 6135}, {0, 0, 0, 6135, 14, 6206}, {0, 0, 0, 6135, 13, 6089},
        {1, 1, 1, 6206, 14, 5621}, {0, 0, 1, 6206, 14, 5963}, {0, 1, 1, 5963, 13, 5833},
    };
    for (const row& r : rows) {
        Put(refr_num_of_sctn_groups, r.groups);
        Put(hvac_num_of_ahu, r.units);
        Put(lite_num_of_zones, r.zones);
        Show(r.shown);
        EXPECT_EQ(Prev_next_main_menu(r.key), 1);
        EXPECT_EQ(Shown(), r.expect) << r.shown << " key " << int(r.key);
        EXPECT_EQ(refresh_mode, REFRESH_REBUILD);
    }
}

TEST_F(Key_rings, ClosedRingsWalkRoundBothWays)
{
    struct ring { kef_func f; std::vector<uint16_t> order; } rings[] = {
        {Prev_next_store_info, {6059, 6060, 6061, 6074, 6073, 6063, 6070, 6071}},
        {Prev_next_config_menu, {6137, 5834, 5977, 6210, 5991}},
    };
    for (const ring& r : rings) {
        Show(r.order[0]);
        for (size_t i = 1; i <= r.order.size(); ++i) {
            ASSERT_EQ(r.f(KEY_NEXT), 1);
            EXPECT_EQ(Shown(), r.order[i % r.order.size()]);
        }
        ASSERT_EQ(r.f(KEY_PREV), 1);
        EXPECT_EQ(Shown(), r.order.back());
        EXPECT_EQ(r.f(KEY_PGDN), 0);
        Show(5621);  // outside the ring: the key is left to the engine
        EXPECT_EQ(r.f(KEY_NEXT), 0);
        EXPECT_EQ(Shown(), 5621);
    }
}

TEST_F(Key_rings, CircuitSettingsWalkSkipsKindsWithoutAScreenAndWraps)
{
    // Racks 1 and 3; group 1 of rack 1: circuit 1 two sensors, circuit 2 a BRVN controller;
    // group 2 of rack 3: circuit 1 one 521 case controller.
    Racks({1, 3});
    Put_at(refr_sctn_grp_index, 1, 1, 1);
    Put_at(refr_sctn_grp_index, 2, 3, 1);
    Circuit(1, 1, 0, 2);
    Circuit(1, 2, 4, 1);
    Circuit(2, 1, 2, 1);
    Select(1, 1, 1, 2);
    Show(5649);
    EXPECT_EQ(Prev_next_refr_circuit_settings(KEY_NEXT), 1);
    EXPECT_EQ(Shown(), 5642);
    EXPECT_EQ(cur_dim.index[DIM_RK], 3);
    EXPECT_EQ(cur_dim.index[DIM_SG], 2);
    EXPECT_EQ(current_evaporator, 1);
    EXPECT_EQ(Prev_next_refr_circuit_settings(KEY_NEXT), 1);  // last of the site: back to the first
    EXPECT_EQ(Shown(), 5649);
    EXPECT_EQ(cur_dim.index[DIM_CA], 1);

    // The status family has a screen for the BRVN controller.
    EXPECT_EQ(Prev_next_refr_circuit_status(KEY_PREV), 1);
    EXPECT_EQ(Shown(), 5640);  // the 521 status screen, wrapping backwards
    EXPECT_EQ(Prev_next_refr_circuit_status(KEY_PREV), 1);
    EXPECT_EQ(Shown(), 5648);
    EXPECT_EQ(cur_dim.index[DIM_CT], 2);

    // Only the own-circuit screens exist in the cleaning family: no screen anywhere, no loop.
    Select(1, 1, 1, 1);
    Show(5649);
    EXPECT_EQ(Prev_next_refr_circuit_service_cln(KEY_NEXT), 1);  // the 521 controller
    EXPECT_EQ(Shown(), 5644);
    Circuit(2, 1, 0, 1);
    Select(1, 1, 1, 1);
    Show(5649);
    EXPECT_EQ(Prev_next_refr_circuit_service_cln(KEY_NEXT), 0);
    EXPECT_EQ(cur_dim.index[DIM_CT], 1);
    EXPECT_EQ(Shown(), 5649);

    Select(1, 4, 1, 1);  // a selection the site does not have
    EXPECT_EQ(Prev_next_refr_circuit_settings(KEY_NEXT), 0);
}

TEST_F(Key_rings, CondenserWalkPassesRacksWithoutAirOrEvaporativeCondenser)
{
    struct row { int32_t style4; uint16_t expect_rack; } rows[] = {{1, 4}, {3, 3}, {0, 3}};
    for (const row& r : rows) {
        Unconfigure();
        Racks({1, 3, 4});
        Put_at(rfcd_cond_style, 1, 1);
        Put_at(rfcd_cond_style, 2, 3);
        Put_at(rfcd_cond_style, r.style4, 4);
        cur_dim.index[DIM_RK] = 1;
        Show(5690);
        EXPECT_EQ(Prev_next_refr_condenser_status(KEY_PREV), 1);
        EXPECT_EQ(cur_dim.index[DIM_RK], r.expect_rack);
        EXPECT_EQ(Shown(), r.expect_rack == 3 ? 5701 : 5690);
    }
    Put_at(rfcd_fan_style, 1, 3);  // evaporative with several fans: the air status screen
    cur_dim.index[DIM_RK] = 1;
    EXPECT_EQ(Prev_next_refr_condenser_status(KEY_NEXT), 1);
    EXPECT_EQ(Shown(), 5690);
    EXPECT_EQ(Prev_next_refr_condenser_serv_maint(KEY_NEXT), 1);
    EXPECT_EQ(cur_dim.index[DIM_RK], 1);
    EXPECT_EQ(Shown(), 5700);
}

// A family with no screen for any element of the site: the walk goes once round and stops where
// it began; the key is left to the engine and the shown screen stays.
TEST_F(Key_rings, FamilyWithoutAScreenAnywhereEndsWhereTheWalkBegan)
{
    Racks({1, 3, 4});
    Put_at(refr_sctn_grp_index, 1, 1, 1);
    Put_at(refr_sctn_grp_index, 2, 3, 1);
    Put_at(refr_sctn_grp_index, 3, 4, 1);
    for (int32_t rk : {1, 3, 4}) Put_at(rfcd_cond_style, 3, rk);  // water-cooled everywhere
    Put(hvac_num_of_ahu, 3);
    for (int32_t ah = 1; ah <= 3; ++ah) Put_at(hvac_cntl_mthd, 6, ah);  // Carrier: no service menu
    const struct {
        const char* name;
        kef_func f;
        uint16_t shown;
    } rows[] = {
        {"condenser status", Prev_next_refr_condenser_status, 5690},
        {"condenser maintenance hours", Prev_next_refr_condenser_serv_maint, 5700},
        {"rack overview", Prev_next_refr_overview, 5731},
        {"air handler service menu", Prev_next_hvac_service_menu, 5841},
    };
    for (const auto& r : rows)
        for (uint8_t key : {KEY_NEXT, KEY_PREV}) {
            Select(3, 2, 2, 1);
            cur_dim.index[DIM_CP] = 2;
            cur_dim.index[DIM_AH] = 2;
            Show(r.shown);
            EXPECT_EQ(r.f(key), 0) << r.name;
            EXPECT_EQ(Shown(), r.shown) << r.name;
            EXPECT_EQ(cur_dim.index[DIM_RK], 3) << r.name;
            EXPECT_EQ(cur_dim.index[DIM_SG], 2) << r.name;
            EXPECT_EQ(cur_dim.index[DIM_CP], 2) << r.name;
            EXPECT_EQ(cur_dim.index[DIM_CT], 2) << r.name;
            EXPECT_EQ(cur_dim.index[DIM_AH], 2) << r.name;
        }
}

TEST_F(Key_rings, SameScreenSteppersWalkRacksAndGroupsInPlace)
{
    // Racks 1, 3 and 4; rack 1 has suction group 1, rack 3 groups 2 and 5, rack 4 group 3.
    Racks({1, 3, 4});
    Put_at(refr_sctn_grp_index, 1, 1, 1);
    Put_at(refr_sctn_grp_index, 2, 3, 1);
    Put_at(refr_sctn_grp_index, 5, 3, 2);
    Put_at(refr_sctn_grp_index, 3, 4, 1);
    Show(5711);  // the condenser drive status
    struct row { int32_t rack; uint8_t key; uint8_t used; int32_t to; } racks[] = {
        {1, KEY_PREV, 1, 4}, {4, KEY_NEXT, 1, 1}, {3, KEY_NEXT, 1, 4},
        {2, KEY_NEXT, 0, 2},  // the current rack does not exist: the key goes to the engine
        {1, KEY_ENTER, 0, 1},
    };
    for (const row& r : racks) {
        cur_dim.index[DIM_RK] = r.rack;
        EXPECT_EQ(Prev_next_rack(r.key), r.used) << r.rack << "/" << int(r.key);
        EXPECT_EQ(cur_dim.index[DIM_RK], r.to) << r.rack << "/" << int(r.key);
        EXPECT_EQ(Shown(), 5711);
    }
    // The suction group follows the rack stepped to: the new rack's first group, unless the
    // group already is one of its own.
    struct kept { int32_t rack, sg; uint8_t key; int32_t to_sg; } keeps[] = {
        {1, 1, KEY_NEXT, 2}, {3, 5, KEY_NEXT, 3}, {4, 5, KEY_PREV, 5}, {3, 4, KEY_ENTER, 4},
    };
    for (const kept& k : keeps) {
        cur_dim.index[DIM_RK] = k.rack;
        cur_dim.index[DIM_SG] = k.sg;
        Prev_next_rack(k.key);
        EXPECT_EQ(cur_dim.index[DIM_SG], k.to_sg) << k.rack << "/" << k.sg << "/" << int(k.key);
    }
    struct group { int32_t rack, sg; uint8_t key; int32_t to_rack, to_sg; } groups[] = {
        {3, 2, KEY_NEXT, 3, 5}, {3, 5, KEY_NEXT, 4, 3}, {4, 3, KEY_NEXT, 1, 1}, {1, 1, KEY_PREV, 4, 3},
    };
    Show(5622);  // the rack screen
    for (const group& g : groups) {
        cur_dim.index[DIM_RK] = g.rack;
        cur_dim.index[DIM_SG] = g.sg;
        EXPECT_EQ(Prev_next_suction(g.key), 1);
        EXPECT_EQ(cur_dim.index[DIM_RK], g.to_rack) << g.rack << "/" << g.sg;
        EXPECT_EQ(cur_dim.index[DIM_SG], g.to_sg) << g.rack << "/" << g.sg;
        EXPECT_EQ(Shown(), 5622);
    }
}

TEST_F(Key_rings, FileListWrapsAtBothEnds)
{
    Put_at(octl_dir_result_num, 4, 1);
    struct row { int32_t from; uint8_t key; int32_t to; uint8_t used; } rows[] = {
        {1, 13, 4, 1}, {1, 23, 4, 1}, {3, 17, 2, 1}, {4, 14, 1, 1}, {2, 25, 3, 1}, {2, 21, 2, 0},
    };
    for (const row& r : rows) {
        cur_dim.index[DIM_FILES] = r.from;
        EXPECT_EQ(Keypress_file_details(r.key), r.used);
        EXPECT_EQ(cur_dim.index[DIM_FILES], r.to) << r.from << " key " << int(r.key);
    }
}

TEST_F(Key_rings, TextViewerMovesWithinTheText)
{
    struct row { int32_t w, l, x, y; uint8_t key; int32_t nx, ny; } rows[] = {
        {100, 30, 0, 0, 18, 0, 10},   // a page down of a 30-line text shows lines 10 to 29
        {100, 30, 0, 10, 25, 0, 0},   // down from there returns to the top
        {100, 30, 0, 9, 25, 0, 10},   // down onto the last page does not wrap
        {100, 30, 0, 0, 23, 0, 10},   // up from the top wraps to the last page
        {100, 10, 0, 0, 18, 0, 0},    // a text shorter than the view
        {100, 30, 50, 0, 14, 60, 0},  // right by a view width, not past the end
        {30, 30, 0, 0, 14, 0, 0},
        {100, 30, 10, 0, 13, 0, 0},
        {100, 30, 0, 15, 17, 0, 0},
        {100, 30, 0, 0, 22, 0, 0},
        {100, 30, 59, 0, 24, 60, 0},
        {100, 30, 60, 0, 24, 60, 0},
    };
    for (const row& r : rows) {
        txview_width = r.w;
        txview_length = r.l;
        txview_x = r.x;
        txview_y = r.y;
        refresh_mode = 0;
        EXPECT_EQ(Keypress_txview(r.key), 1);
        EXPECT_EQ(txview_x, r.nx) << "key " << int(r.key);
        EXPECT_EQ(txview_y, r.ny) << "key " << int(r.key);
        EXPECT_EQ(refresh_mode, REFRESH_ALL);
    }
    EXPECT_EQ(Keypress_txview(KEY_ENTER), 0);
}

TEST_F(Key_rings, HvacStatusWalkShowsEachUnitsStatus)
{
    Put(hvac_num_of_ahu, 3);
    Put_at(hvac_cntl_mthd, 0, 1);
    Put_at(hvcl_num_of_cool_stages, 2, 1);
    Put_at(hvac_cntl_mthd, 4, 2);  // a CT controller on the network: its status menu
    Put_at(hvac_cntl_mthd, 2, 3);
    cur_dim.index[DIM_AH] = 1;
    Show(5838);
    EXPECT_EQ(Prev_next_hvac_status(KEY_NEXT), 1);
    EXPECT_EQ(cur_dim.index[DIM_AH], 2);
    EXPECT_EQ(Shown(), SCN_HVAC_MENU_3);
    EXPECT_EQ(Prev_next_hvac_status(KEY_NEXT), 1);
    EXPECT_EQ(cur_dim.index[DIM_AH], 3);
    EXPECT_EQ(Shown(), 5863);  // RTC unit without stages, heating or damper: its fan status
    EXPECT_EQ(Prev_next_hvac_status(KEY_NEXT), 1);
    EXPECT_EQ(cur_dim.index[DIM_AH], 1);
    EXPECT_EQ(Shown(), 5838);
    EXPECT_EQ(Prev_next_hvac_status(KEY_ENTER), 0);
}

TEST_F(Key_rings, HistoryKeysStepThePointSetAndTheWindow)
{
    // Logged points 1 to 8 of node type 5, point 4 of type 6.
    Put(hist_num_of_ldps, 8);
    for (int n = 1; n <= 8; ++n) {
        Put_at(hist_ldp_create_time, 1000, n);
        Put_at(hist_ldp_node_type, n == 4 ? 6 : 5, n);
    }
    for (int s = 1; s <= 5; ++s) Put_at(hist_disp_dp, s, s, 2);
    EXPECT_EQ(Keypress_history(KEY_NEXT), 1);
    const int32_t next[5] = {6, 7, 8, 0, 0};
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(Db_getval(hist_disp_dp, s, 2), next[s - 1]) << s;
    EXPECT_EQ(Keypress_history(KEY_PREV), 1);
    const int32_t prev[5] = {6, 1, 2, 3, 5};  // slot 1 keeps its value: no fifth point before 6
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(Db_getval(hist_disp_dp, s, 2), prev[s - 1]) << s;

    struct row { int32_t scroll; uint8_t key; int32_t start; } rows[] = {
        {14, KEY_PGDN, 121800}, {14, KEY_PGUP, 118200}, {13, KEY_PGDN, 120900}, {12, KEY_PGDN, 120060},
        {6, KEY_PGUP, 118200}, {0, KEY_PGDN, 120000},  // a rate code without a rate: no step
    };
    Show(6228);  // the graph: 30 samples
    for (const row& r : rows) {
        Put(hist_disp_start_time, 120000);
        Put(hist_disp_sampling_realtime, 1);
        Put(hist_disp_scroll_rate, r.scroll);
        Put(hist_disp_display_rate, 3);
        Put(hist_disp_graph_num_of_samples, 30);
        EXPECT_EQ(Keypress_history(r.key), 1);
        EXPECT_EQ(Db_getval(hist_disp_start_time), r.start) << r.scroll << "/" << int(r.key);
        EXPECT_EQ(Db_getval(hist_disp_sampling_realtime), 0);
    }
    EXPECT_EQ(Keypress_history(KEY_ENTER), 0);
}

TEST_F(Key_rings, DispatcherAndSmallKeys)
{
    EXPECT_EQ(Call_kef(7028, KEY_NEXT), 0);
    EXPECT_EQ(Call_kef(7074, KEY_NEXT), 0);
    EXPECT_EQ(Call_kef(7062, KEY_HOME), 1);
    EXPECT_EQ(Call_kef(7062, KEY_NEXT), 0);

    Put(lite_num_of_zones, 3);
    cur_dim.index[DIM_LZ] = 1;
    Show(5963);
    EXPECT_EQ(Prev_next_lite(KEY_PREV), 1);
    EXPECT_EQ(cur_dim.index[DIM_LZ], 3);
    EXPECT_EQ(Prev_next_lite(KEY_ENTER), 0);

    Put(hvac_num_of_ahu, 3);
    Put_at(hvac_cntl_mthd, 2, 1);
    Put_at(hvac_cntl_mthd, 0, 2);
    Put_at(hvac_cntl_mthd, 2, 3);
    cur_dim.index[DIM_AH] = 1;
    EXPECT_EQ(Prev_next_hvac_same_type(KEY_NEXT), 1);
    EXPECT_EQ(cur_dim.index[DIM_AH], 3);
    EXPECT_EQ(Prev_next_hvac_config_menu(KEY_NEXT), 1);
    EXPECT_EQ(cur_dim.index[DIM_AH], 1);
    EXPECT_EQ(Shown(), 5903);
    EXPECT_EQ(Prev_next_hvac_setting(KEY_PGUP), 0);  // not a Munters unit: the engine pages

    // Any key closes an open pop-up; without one the keys stay the engine's.
    EXPECT_EQ(Call_kef(7067, KEY_ESC), 0);
    Open_dialog(Get_screen_rec(SCN_99_0300), 0);
    ASSERT_NE(dialog_screen, nullptr);
    EXPECT_EQ(Call_kef(7067, KEY_DOWN), 1);
    EXPECT_EQ(dialog_screen, nullptr);

    // The device grids keep only the previous and next keys; Esc still leaves the screen.
    Show(5930);
    EXPECT_EQ(Call_kef(7066, KEY_ESC), 0);
    Put_at(hvac_cntl_mthd, 7, 2);
    EXPECT_EQ(Call_kef(7066, KEY_NEXT), 1);
    EXPECT_EQ(cur_dim.index[DIM_AH], 2);
    EXPECT_EQ(Shown(), 5930);
}

// The previous and next keys of the device grids. Racks 1, 3 and 4 hold suction groups 1, 2
// and 3; racks 1 and 4 are packs (their controllers on nodes 21 and 23). Group 1: circuit 1 two
// generic cases (nodes 11 and 12), circuit 2 one own sensor; group 2: circuit 1 one generic case
// (node 13); group 3 no circuits. Air handlers 1 and 3 are generic devices (method 7), 2 is not.
// Each row: the key function, the screen shown, the selection and the key; then the result,
// the screen shown afterwards and the selection.
TEST_F(Key_rings, DeviceGridKeysStepToTheDevicesOfTheirGrid)
{
    Racks({1, 3, 4});
    Put_at(refr_sctn_grp_index, 1, 1, 1);
    Put_at(refr_sctn_grp_index, 2, 3, 1);
    Put_at(refr_sctn_grp_index, 3, 4, 1);
    Put_at(refr_pack_enable, 1, 1);
    Put_at(refr_pack_enable, 1, 4);
    Put_at(rfgn_pack, 21, 1);
    Put_at(rfgn_pack, 23, 3);
    Put_at(rfct_num_of_circuits, 2, 1);
    Put_at(rfct_num_of_circuits, 1, 2);
    Circuit(1, 1, 6, 2);
    Circuit(1, 2, 0, 1);
    Circuit(2, 1, 6, 1);
    const struct { int32_t sg, ct, ca, node; } generic[] = {{1, 1, 1, 11}, {1, 1, 2, 12}, {2, 1, 1, 13}};
    for (const auto& g : generic) {
        Put_at(rfgn_addr, g.node, g.sg, g.ct, g.ca);
        Put_at(octl_generic_file_idx, 1, g.node);
    }
    Put(hvac_num_of_ahu, 3);
    Put_at(hvac_cntl_mthd, 7, 1);
    Put_at(hvac_cntl_mthd, 0, 2);
    Put_at(hvac_cntl_mthd, 7, 3);
    struct row {
        mmi_object_id kef;
        uint16_t shown;
        int32_t sg, ct, ca, ah;
        uint8_t key;
        uint8_t used;
        uint16_t want_shown;
        int32_t want_sg, want_ct, want_ca, want_ah;
    } rows[] = {
        // Evaporator detail grid: a generic case is shown on the grid again; any other kind on
        // its own status screen.
        {7064, SCN_EVAP_DETAIL_GRID, 1, 1, 1, 1, KEY_NEXT, 1, SCN_EVAP_DETAIL_GRID, 1, 1, 2, 1},
        {7064, SCN_EVAP_DETAIL_GRID, 1, 1, 1, 1, KEY_PREV, 1, SCN_EVAP_DETAIL_GRID, 2, 1, 1, 1},
        {7064, SCN_EVAP_DETAIL_GRID, 1, 1, 2, 1, KEY_NEXT, 1, SCN_CIRCUIT_STATUS, 1, 2, 1, 1},
        {7064, SCN_EVAP_DETAIL_GRID, 2, 1, 1, 1, KEY_PREV, 1, SCN_CIRCUIT_STATUS, 1, 2, 1, 1},
        {7064, SCN_EVAP_DETAIL_GRID, 3, 1, 1, 1, KEY_NEXT, 1, SCN_EVAP_DETAIL_GRID, 3, 1, 1, 1},  // not on the site
        {7064, SCN_EVAP_DETAIL_GRID, 1, 1, 1, 1, KEY_ENTER, 0, SCN_EVAP_DETAIL_GRID, 1, 1, 1, 1},
        {7064, SCN_GENERIC_EVAP_STATUS_DETAIL, 1, 1, 2, 1, KEY_NEXT, 1, SCN_GENERIC_EVAP_STATUS_DETAIL, 2, 1, 1, 1},
        {7064, SCN_GENERIC_EVAP_STATUS_PAGE_2, 2, 1, 1, 1, KEY_PREV, 1, SCN_GENERIC_EVAP_STATUS_PAGE_2, 1, 1, 2, 1},
        {7064, SCN_EVAP_CONFIG, 1, 1, 1, 1, KEY_NEXT, 0, SCN_EVAP_CONFIG, 1, 1, 1, 1},
        // Evaporator configuration: one step on its own grid, generic cases only on the group pages.
        {7068, SCN_EVAP_CONFIG, 1, 1, 2, 1, KEY_NEXT, 1, SCN_EVAP_CONFIG, 1, 2, 1, 1},
        {7068, SCN_EVAP_GENERIC_GROUP, 1, 1, 2, 1, KEY_NEXT, 1, SCN_EVAP_GENERIC_GROUP, 2, 1, 1, 1},
        {7068, SCN_EVAP_GENERIC_GROUP, 2, 1, 1, 1, KEY_PREV, 1, SCN_EVAP_GENERIC_GROUP, 1, 1, 2, 1},
        {7068, SCN_EVAP_CONFIG, 1, 1, 1, 1, KEY_ENTER, 0, SCN_EVAP_CONFIG, 1, 1, 1, 1},
        {7068, SCN_EVAP_DETAIL_GRID, 1, 1, 1, 1, KEY_NEXT, 0, SCN_EVAP_DETAIL_GRID, 1, 1, 1, 1},
        // The pack grids walk the packs: group 2 of rack 3 is passed over.
        {7065, SCN_PACK_DETAIL_GRID, 1, 1, 1, 1, KEY_NEXT, 1, SCN_PACK_DETAIL_GRID, 3, 1, 1, 1},
        {7065, SCN_PACK_DETAIL_GRID, 3, 1, 1, 1, KEY_NEXT, 1, SCN_PACK_DETAIL_GRID, 1, 1, 1, 1},
        {7065, SCN_PACK_DETAIL_GRID, 1, 1, 1, 1, KEY_PREV, 1, SCN_PACK_DETAIL_GRID, 3, 1, 1, 1},
        {7065, SCN_PACK_DETAIL_GRID, 1, 1, 1, 1, KEY_ENTER, 0, SCN_PACK_DETAIL_GRID, 1, 1, 1, 1},
        {7069, SCN_PACK_GRID_CONFIG, 3, 1, 1, 1, KEY_PREV, 1, SCN_PACK_GRID_CONFIG, 1, 1, 1, 1},
        {7069, SCN_PACK_GRID_CONFIG, 1, 1, 1, 1, KEY_ENTER, 0, SCN_PACK_GRID_CONFIG, 1, 1, 1, 1},
        {7069, SCN_PACK_DETAIL_GRID, 1, 1, 1, 1, KEY_NEXT, 0, SCN_PACK_DETAIL_GRID, 1, 1, 1, 1},
        // The generic air handler pages walk the generic devices.
        {7066, SCN_GENERIC_HVAC_STATUS_PAGE_2, 1, 1, 1, 1, KEY_NEXT, 1, SCN_GENERIC_HVAC_STATUS_PAGE_2, 1, 1, 1, 3},
        {7066, SCN_GENERIC_HVAC_STATUS_PAGE_3, 1, 1, 1, 3, KEY_PREV, 1, SCN_GENERIC_HVAC_STATUS_PAGE_3, 1, 1, 1, 1},
        {7066, SCN_GENERIC_HVAC_STATUS_PAGE_3, 1, 1, 1, 3, KEY_NEXT, 1, SCN_GENERIC_HVAC_STATUS_PAGE_3, 1, 1, 1, 1},
        {7066, SCN_HVAC_GENERIC_GROUP, 1, 1, 1, 1, KEY_NEXT, 0, SCN_HVAC_GENERIC_GROUP, 1, 1, 1, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.kef << " on " << r.shown << " from " << r.sg << "-" << r.ct << "-"
                                        << r.ca << " unit " << r.ah << " key " << int(r.key));
        Select(1, r.sg, r.ct, r.ca);
        cur_dim.index[DIM_RK] = r.sg == 2 ? 3 : r.sg == 3 ? 4 : 1;
        cur_dim.index[DIM_AH] = r.ah;
        Show(r.shown);
        update_qr7_now = 0;
        refresh_mode = 0;
        EXPECT_EQ(Call_kef(r.kef, r.key), r.used);
        EXPECT_EQ(Shown(), r.want_shown);
        EXPECT_EQ(cur_dim.index[DIM_SG], r.want_sg);
        EXPECT_EQ(cur_dim.index[DIM_CT], r.want_ct);
        EXPECT_EQ(cur_dim.index[DIM_CA], r.want_ca);
        EXPECT_EQ(cur_dim.index[DIM_AH], r.want_ah);
        // A step shows a screen anew; one that shows the grid again asks its device for fresh
        // values.
        const bool moved = r.want_sg != r.sg || r.want_ct != r.ct || r.want_ca != r.ca || r.want_ah != r.ah;
        if (moved) {
            EXPECT_EQ(refresh_mode, REFRESH_REBUILD);
        }
        if (moved && r.want_shown == r.shown) {
            EXPECT_EQ(update_qr7_now, 1);
        }
    }
    // The pack grids select the pack controller of the group stepped to.
    Select(1, 1, 1, 1);
    Show(SCN_PACK_GRID_CONFIG);
    ASSERT_EQ(Call_kef(7069, KEY_NEXT), 1);
    EXPECT_EQ(cur_dim.index[DIM_RK], 4);
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 23);
}

}  // namespace

}  // namespace key_rings_test_file
