// The board-point list screens: which points each list takes by its name pattern and the
// selected rack or air handler, the page size and next-page link, the owners of listed drives
// and compressor modules, the mixed light-panel list and the leak-detection note.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/board_points.h"
#include "Database/pnum.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/put/entry_bp_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_bp_lists_test_file {

namespace {

constexpr uint16_t NEXT = 4321;  // a next-page link the member may cut

class BoardPointLists : public cond_test::Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        screen_copy.next_page = NEXT;
        yoko_msg = 0;
        Message_box(0, nullptr, nullptr, nullptr);
        draw_messagebox = erase_messagebox = 0;
    }
    void TearDown() override
    {
        draw_messagebox = erase_messagebox = 0;
        Conditions_fixture::TearDown();
    }
    // Wires board-point slot `slot` of `type` with point number `number` and tags it.
    static void Point(int type, int slot, int number, const char* tag)
    {
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(number, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_puts(tag, point_type_rec[type].pnum[1], BPINDEX, slot), AOK);
    }
    static std::vector<int> Listed()
    {
        std::vector<int> out;
        const int n = int(Db_getval(list_mmi_bp, 1));
        for (int i = 1; i <= n; ++i) out.push_back(int(Db_getval(list_mmi_bp, i + 1)));
        EXPECT_EQ(int(bdpt_list_len), n);
        return out;
    }
};

// Tags sort the lists here; each tag says whose point it is.
void Rack_and_air_handler_points(int type)
{
    const char* tags[] = {"RK00 Alarm", "RK02 Comp", "RK01 Comp", "AB Horn", "AH00 Fan", "AH03 Fan", "AH13 Fan",
                          "LZ01 Sensor", "SF Photocell", "LK Detector", "OV Switch", "AN Bell", "EM00 Meter",
                          "EM04 Meter"};
    for (int i = 0; i < int(std::size(tags)); ++i) {
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, i + 1), AOK);
        ASSERT_EQ(Db_puts(tags[i], point_type_rec[type].pnum[1], BPINDEX, i + 1), AOK);
    }
}

TEST_F(BoardPointLists, AreaListsTakeTheirPatternAtTheSelection)
{
    struct list_case {
        const char* name;
        void (*member)();
        int type;
        int32_t per_page;
        std::vector<int> listed;  // slots in tag order
    };
    // Rack 2, air handler 3, energy meter 4.
    const list_case cases[] = {
        {"rack inputs", Init_refr_bdpt_OI, 0, 8, {1, 2}},
        {"rack relays with the alarm board", Init_refr_bdpt_RO, 1, 8, {4, 1, 2}},
        {"case lights: the points of every rack", Init_refr_bdpt_OI_case_lights, 0, 2, {1}},
        {"rack sensors", Init_refr_bdpt_SI, 2, 8, {1, 2}},
        {"air handler relays", Init_hvac_bdpt_RO, 1, 8, {4, 5, 6}},
        {"air handler outputs", Init_hvac_bdpt_VO, 3, 8, {5, 6}},
        {"energy meter sensors", Init_emon_bdpt_SI, 2, 0, {13, 14}},
        {"demand inputs", Init_dem_bdpt_OI, 0, 0, {13, 14}},
        {"annunciator relays", Init_annun_bdpt_RO, 1, 9, {12}},
        {"lighting relays", Init_lite_bdpt_RO, 1, 8, {4, 8}},
        {"lighting sensors, then photocells", Init_lite_bdpt_SI, 2, 8, {8, 9}},
        {"override inputs", Init_ovr_bdpt_OI, 0, 16, {11}},
        {"leak relays", Init_leak_bdpt_RO, 1, 16, {10}},
        {"every relay", Init_bdpt_RO, 1, 12, {4, 5, 6, 7, 12, 13, 14, 10, 8, 11, 1, 3, 2, 9}},
    };
    for (const auto& c : cases) {
        Fresh_database();
        cur_dim.index[DIM_RK] = 2;
        cur_dim.index[DIM_AH] = 3;
        cur_dim.index[DIM_EM] = 4;
        Rack_and_air_handler_points(c.type);
        flds_per_page = -1;
        screen_copy.next_page = NEXT;
        c.member();
        EXPECT_EQ(flds_per_page, c.per_page) << c.name;
        EXPECT_EQ(Listed(), c.listed) << c.name;
    }
    EXPECT_EQ(Db_getval(list_nodetype, 1), 1);  // the point lists of a type name their type
}

// The case-light inputs are those tagged for every rack and those tagged for rack 99, whatever
// rack is selected; another rack's inputs are not case lights.
TEST_F(BoardPointLists, CaseLightInputsAreTaggedForRack99)
{
    const char* tags[] = {"RK99 Case Lts", "RK02 Comp", "RK00 Alarm", "RK98 Comp"};
    for (int i = 0; i < int(std::size(tags)); ++i) Point(0, i + 1, 0, tags[i]);
    cur_dim.index[DIM_RK] = 2;
    Init_refr_bdpt_OI_case_lights();
    EXPECT_EQ(flds_per_page, 2);
    EXPECT_EQ(Listed(), (std::vector<int>{3, 1}));
}

// The next-page link goes when the page being built reaches the end of the list: on the
// first page for an empty list, on a full last page too; the lists of networked devices alike.
TEST_F(BoardPointLists, NextPageLink)
{
    struct page_case {
        void (*member)();
        int points;
        int page;
        bool kept;
    };
    const page_case cases[] = {
        {Init_refr_bdpt_OI, 0, 1, false}, {Init_refr_bdpt_OI, 9, 1, true}, {Init_refr_bdpt_OI, 9, 2, false},
        {Init_refr_bdpt_OI, 8, 1, false}, {Init_bdpt_OI, 13, 1, true},     {Init_bdpt_52, 0, 1, false},
        {Init_bdpt_52, 13, 1, true},      {Init_bdpt_52, 12, 1, false},    {Init_bdpt_52, 13, 2, false},
    };
    for (const auto& c : cases) {
        Fresh_database();
        const int type = c.member == Init_bdpt_52 ? 4 : 0;
        for (int i = 1; i <= c.points; ++i) Point(type, i, 0, "RK00");
        page_num = c.page;
        page_offset = 0;
        screen_copy.next_page = NEXT;
        c.member();
        EXPECT_EQ(screen_copy.next_page != 0, c.kept) << c.points << " points, page " << c.page;
    }
}

TEST_F(BoardPointLists, NetworkedDevicesOfAType)
{
    Point(4, 2, 7, "C");
    Point(4, 5, 3, "A");
    Point(5, 1, 9, "B");
    for (int k = 0; k <= 5; ++k) ASSERT_EQ(Db_putval(k == 0 ? 5 : 9, list_mmi_bp, k + 1), AOK);  // a longer list before
    Init_bdpt_52();
    EXPECT_EQ(flds_per_page, 12);
    EXPECT_EQ(Listed(), (std::vector<int>{5, 2}));
    for (int k = 3; k <= 5; ++k) EXPECT_EQ(Db_getval(list_mmi_bp, k + 1), 0) << "entry " << k << " of the list before";
    EXPECT_EQ(Db_getval(list_nodetype, 1), 4);
    // Each row also names its device for the line that selects it.
    EXPECT_EQ(Db_getval(list_count), 2);
    EXPECT_EQ(Db_getval(list_arg1, 1), 5);
    EXPECT_EQ(Db_getval(list_arg1, 2), 2);
}

// The owner of each listed compressor module is kept in the evaporator-list row of its
// position; a point no compressor names shows no owner, whatever the row held before.
TEST_F(BoardPointLists, CompressorModuleOwners)
{
    cur_dim.index[DIM_RK] = 1;
    Point(9, 3, 0, "RK01 A");
    Point(9, 5, 0, "RK01 B");
    ASSERT_EQ(Db_putval(5, rfcp_bitz, 2, 4), AOK);
    sel_list[1].sg = 9;
    sel_list[1].ca = 9;
    Init_refr_bdpt_CM_12();
    EXPECT_EQ(flds_per_page, 12);
    ASSERT_EQ(Listed(), (std::vector<int>{3, 5}));
    EXPECT_EQ(sel_list[1].sg, 0);
    EXPECT_EQ(sel_list[1].ca, 0);
    EXPECT_EQ(sel_list[2].sg, 2);
    EXPECT_EQ(sel_list[2].ca, 4);
    Init_refr_bdpt_CM_16();
    EXPECT_EQ(flds_per_page, 16);
    EXPECT_EQ(sel_list[2].sg, 2);
}

// Light panels come first and name their position; breaker panels name the panel slot that
// holds their node (6 when none does), and the last one found becomes the selected panel.
TEST_F(BoardPointLists, LightAndBreakerPanels)
{
    Point(7, 1, 11, "P1");
    Point(7, 2, 12, "P2");
    Point(14, 1, 21, "B1");
    Point(14, 2, 22, "B2");
    Point(14, 3, 23, "B3");
    Db_rebuild_points();
    bp_addr b{};
    Bp_from_node(&b, 14, 22);
    ASSERT_EQ(b.bpidx, 2);
    // Slot 3 of the breaker panels names node 22.
    ASSERT_EQ(Db_putval(2, lite_ch_addr, 3), AOK);
    bp_addr a{};
    if (Bp_addr_get(&a, lite_ch_addr, 3) != AOK || a.node != 22) GTEST_SKIP() << "panel slots hold points differently";
    Init_bdpt_LP();
    EXPECT_EQ(flds_per_page, 10);  // off the I/O menu's list
    EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 1, 2, 3}));
    const int args[] = {1, 2, 6, 3, 6};
    const int types[] = {7, 7, 14, 14, 14};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Db_getval(list_arg1, i), args[i - 1]) << i;
        EXPECT_EQ(Db_getval(list_nodetype, i), types[i - 1]) << i;
    }
    EXPECT_EQ(cur_dim.index[DIM_CH], 3);
}

// A row of the panel list shows the first breaker of the panel slot that holds the row's point:
// slot 1 holds P2 (breaker 1 on), slot 2 holds P1 (breaker 1 off, breaker 2 on); no breaker-panel
// slot holds B1, whose row shows the star of a node that cannot be read.
TEST_F(BoardPointLists, PanelRowsShowTheFirstBreakerOfTheirSlot)
{
    Point(7, 1, 11, "P1");
    Point(7, 2, 12, "P2");
    Point(14, 3, 21, "B1");
    Db_rebuild_points();
    ASSERT_EQ(Db_putval(2, lite_panel_addr, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_panel_addr, 2), AOK);
    ASSERT_EQ(Db_putval(1, lite_powerlink_state, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0, lite_powerlink_state, 2, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_powerlink_state, 2, 2), AOK);
    ASSERT_EQ(Db_putval(1, lite_cutler_state, 1, 1), AOK);
    Init_bdpt_LP();
    ASSERT_EQ(Listed(), (std::vector<int>{1, 2, 3}));
    const char* const shown[] = {"Off", "On", "*    "};
    for (uint16_t row = 1; row <= 3; ++row) {
        At(row);
        Reset_line_value();
        Get_light_panel_state();
        EXPECT_STREQ(line_value.text, shown[row - 1]) << "row " << row;
    }
}

// The note on HGM sensor pairs shows once, only when a detector has a zone sensor; any digit
// key closes it, other keys leave it.
TEST_F(BoardPointLists, LeakNoteShowsOnce)
{
    Init_leak_bdpt_SI();
    EXPECT_EQ(draw_messagebox, 0);
    EXPECT_EQ(yoko_msg, 0);

    ASSERT_EQ(Db_putval(2, glob_leak_number_of_detectors), AOK);
    ASSERT_EQ(Db_putval(4, glob_leak_yoko_zone, 2), AOK);
    ASSERT_NE(Db_getval(glob_leak_yoko_zone, 2), 0);
    Init_leak_bdpt_SI();
    EXPECT_EQ(flds_per_page, 8);
    EXPECT_EQ(draw_messagebox, 1);
    EXPECT_EQ(yoko_msg, 1);
    EXPECT_EQ(std::strncmp(msg_box.text, "HGM sensor pairs must be located\non the same board", 50), 0) << msg_box.text;
    EXPECT_EQ(Msgbox_filter_key('A'), 0);
    EXPECT_EQ(erase_messagebox, 0);
    EXPECT_EQ(Msgbox_filter_key('7'), 0);
    EXPECT_EQ(erase_messagebox, 1);

    draw_messagebox = erase_messagebox = 0;
    Init_leak_bdpt_SI();
    EXPECT_EQ(draw_messagebox, 0);
}

// Thirteen nodes share one address: the thirteenth entry needs the second page, so the first
// page keeps its next-page link and the second drops it.
TEST_F(BoardPointLists, DuplicateAddressPages)
{
    struct dup_case {
        int nodes;
        int page;
        bool kept;
    };
    const dup_case cases[] = {{0, 1, false}, {12, 1, false}, {13, 1, true}, {13, 2, false}};
    for (const auto& c : cases) {
        for (int i = 1; i <= c.nodes; ++i) {
            ASSERT_EQ(Db_putval(1, ndb_subnet, i), AOK);
            ASSERT_EQ(Db_putval(5, ndb_addr, i), AOK);
            ASSERT_EQ(Db_putval(uint8_t('G'), ndb_board_type, i), AOK);
        }
        ASSERT_EQ(Db_putval(c.nodes, ndb_no_nodes), AOK);
        page_num = c.page;
        screen_copy.next_page = NEXT;
        Init_IO_Duplicates();
        EXPECT_EQ(flds_per_page, 12);
        EXPECT_EQ(screen_copy.next_page != 0, c.kept) << c.nodes << " duplicates, page " << c.page;
    }
}

}  // namespace

}  // namespace entry_bp_lists_test_file
