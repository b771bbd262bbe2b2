// The communication status lists: which nodes, modules and calculated points each list and
// each filter of the status screen takes, the received points, and the version read-out.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "Database/board_points.h"
#include "Database/pnum.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_comm_status.h"
#include "Mmi/put/puts_nodes.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/system.h"
#include "network/nodes/node_requests.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_comm_status_test_file {

namespace {

using entry = std::tuple<int, int, int, int>;  // tag, node, module, point

std::vector<entry> Listed()
{
    std::vector<entry> out;
    for (int i = 0; i < bdpt_list_len; ++i)
        out.emplace_back(bdpt_list[i].kind, bdpt_list[i].index[0], bdpt_list[i].index[1], bdpt_list[i].index[2]);
    return out;
}

class CommStatusLists : public cond_test::Conditions_fixture {
protected:
    int saved_unit_type = 0;
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        saved_unit_type = unit_type;
        bdpt_list_len = 0;
        for (int p = 1; p <= 96; ++p) ASSERT_EQ(Db_putval(255, dbsy_cal_node_type, p), AOK);
    }
    void TearDown() override
    {
        unit_type = saved_unit_type;
        multi_node_init = 0;
        qrc52x_rtc_version_clear = 0;
        Conditions_fixture::TearDown();
    }
    // Points of node `node` of type (or address form) `type` counted in `plane`.
    static void Count(int plane, int type, int node, int n = 1)
    {
        ASSERT_EQ(Db_putval(n, dbsy_point_count, plane, type + 1, node), AOK);
    }
    static void Status(int type, int node, int state)
    {
        ASSERT_EQ(Db_putval(state, dbsy_node_status, type == 21 ? 17 : type + 1, node), AOK);
    }
};

// A small network: RO board 3 (online), SI board 7 (offline), a module node 12 with modules
// 2 (online) and 5 (offline), controller 40 (online), a light panel 2 and a breaker panel 4,
// and calculated point 9 of node type 1 (offline) and 11 of node type 2 (online).
void Small_network()
{
    auto count = [](int plane, int type, int node) { ASSERT_EQ(Db_putval(1, dbsy_point_count, plane, type + 1, node), AOK); };
    for (int plane : {1, 2}) {
        count(plane, 1, 3);
        count(plane, 2, 7);
        count(plane, 20, 12);
        count(plane, 21, 40);
        count(plane, 7, 2);
        count(plane, 14, 4);
        for (int m : {2, 5}) ASSERT_EQ(Db_putval(1, dbsy_point_count_mod, plane, m, 12), AOK);
    }
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 2, 3), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_node_status, 3, 7), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status_xjt, 12, 2), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_node_status_xjt, 12, 5), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 17, 40), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 8, 2), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 15, 4), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_cal_node_type, 9), AOK);
    ASSERT_EQ(Db_putval(2, dbsy_cal_node_type, 11), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_point_status_cal, 9), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_point_status_cal, 11), AOK);
}

TEST_F(CommStatusLists, EachAlarmListTakesItsKindOfNode)
{
    Small_network();
    struct list_case {
        const char* name;
        void (*member)();
        std::vector<entry> listed;
    };
    const list_case cases[] = {
        {"modules", Init_XJT_comm_status, {{20, 12, 2, 0}, {20, 12, 5, 0}}},
        {"calculated", Init_cal_comm_status, {{1, 0, 0, 9}, {2, 0, 0, 11}}},
        {"relay boards", Init_RO_comm_status, {{1, 3, 0, 0}}},
        {"sensor boards", Init_SI_comm_status, {{2, 7, 0, 0}}},
        {"input boards", Init_OI_comm_status, {}},
        {"light and breaker panels", Init_SQD_comm_status, {{7, 2, 0, 0}, {14, 4, 0, 0}}},
        {"case controllers", Init_52_comm_status, {}},
    };
    for (const auto& c : cases) {
        flds_per_page = 0;
        c.member();
        EXPECT_EQ(flds_per_page, 8) << c.name;
        EXPECT_EQ(Listed(), c.listed) << c.name;
    }
    Build_comm_status_list(21);
    EXPECT_EQ(Listed(), (std::vector<entry>{{21, 40, 10, 0}}));
    Build_comm_status_list(19);  // a type without nodes of its own
    EXPECT_TRUE(Listed().empty());
}

TEST_F(CommStatusLists, StatusScreenFilters)
{
    Small_network();
    Count(2, 11, 6);  // a Brevane node seen on the network only, offline
    struct filter_case {
        int filter;
        std::vector<entry> listed;
    };
    const filter_case cases[] = {
        {0, {{20, 12, 2, 0}, {20, 12, 5, 0}, {21, 40, 10, 0}, {1, 3, 0, 0}, {2, 7, 0, 0}, {7, 2, 0, 0}, {14, 4, 0, 0},
             {1, 0, 0, 9}, {2, 0, 0, 11}}},
        {1, {{20, 12, 2, 0}, {21, 40, 10, 0}, {1, 3, 0, 0}, {7, 2, 0, 0}, {14, 4, 0, 0}, {2, 0, 0, 11}}},
        {2, {{20, 12, 5, 0}, {2, 7, 0, 0}, {11, 6, 0, 0}, {1, 0, 0, 9}}},
        {3, {{20, 12, 2, 0}, {20, 12, 5, 0}}},
        {4, {{21, 40, 10, 0}}},
        {5, {{1, 0, 0, 9}, {2, 0, 0, 11}}},
        {7, {{1, 3, 0, 0}}},
        {13, {{7, 2, 0, 0}}},  // "Square D": the light panels without the breaker panels
        {17, {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.filter, syst_node_stat_display), AOK);
        Init_comm_offline();
        EXPECT_EQ(flds_per_page, 15) << c.filter;
        EXPECT_EQ(Listed(), c.listed) << "filter " << c.filter;
    }
}

// Only points whose node counts differ between the planes and whose broadcast state says
// "received" are listed, by kind: module points, then board points (relay, sensor, input),
// then calculated points.
TEST_F(CommStatusLists, ReceivedPoints)
{
    Count(1, 1, 3, 2);
    Count(2, 1, 3, 1);
    Count(1, 2, 8, 1);  // equal counts: nothing of board 8 is received
    Count(2, 2, 8, 1);
    ASSERT_EQ(Db_putval(5, dbsy_digi_ro_bp_index, 3, 2), AOK);
    ASSERT_EQ(Db_putval(6, dbsy_digi_ro_bp_index, 3, 4), AOK);
    ASSERT_EQ(Db_putval(7, dbsy_anlg_si_bp_index, 8, 1), AOK);
    ASSERT_EQ(Db_putval(2, digi_bcast, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putval(1, digi_bcast, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(2, anlg_bcast, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_putval(2, dbsy_cal_node_type, 4), AOK);
    ASSERT_EQ(Db_putval(9, dbsy_cal_bp_index, 4), AOK);
    ASSERT_EQ(Db_putval(2, anlg_bcast, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_cal_node_type, 5), AOK);
    ASSERT_EQ(Db_putval(9, dbsy_cal_bp_index, 5), AOK);  // digital list: bpidx 9 not received
    Init_receive_point_comm_status();
    EXPECT_EQ(flds_per_page, 8);
    EXPECT_EQ(Listed(), (std::vector<entry>{{1, 3, 0, 2}, {2, 0, 0, 4}}));
}

// Received board points cover 95 boards of up to 16 SI channels with legacy I/O boards, else 99
// boards of 8 channels: received RO points on boards 95 and 96 (channel 2) and an SI point on
// board 10, channel 12.
TEST_F(CommStatusLists, ReceivedPointsOfLegacyBoards)
{
    for (int board : {95, 96}) {
        Count(1, 1, board, 2);
        Count(2, 1, board, 1);
        const int bpidx = board == 95 ? 5 : 6;
        ASSERT_EQ(Db_putval(bpidx, dbsy_digi_ro_bp_index, board, 2), AOK);
        ASSERT_EQ(Db_putval(2, digi_bcast, BPINDEX, bpidx), AOK);
    }
    Count(1, 2, 10, 2);
    Count(2, 2, 10, 1);
    ASSERT_EQ(Db_putval(7, dbsy_anlg_si_bp_index, 10, 12), AOK);
    ASSERT_EQ(Db_putval(2, anlg_bcast, BPINDEX, 7), AOK);
    const struct {
        int legacy;
        std::vector<entry> listed;
    } cases[] = {
        {1, {{1, 95, 0, 2}, {2, 10, 0, 12}}},
        {0, {{1, 95, 0, 2}, {1, 96, 0, 2}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.legacy, uwjo_legacy_iotype), AOK) << c.legacy;
        bdpt_list_len = 0;
        Init_receive_point_comm_status();
        EXPECT_EQ(Listed(), c.listed) << "legacy " << c.legacy;
    }
}

TEST_F(CommStatusLists, VersionClearAndPendingRooftopDownload)
{
    ASSERT_EQ(Db_puts("QRC v1.20", octl_qrc52x_rtc_version, BPINDEX, 3), AOK);
    qrc52x_rtc_version_clear = 1;
    multi_node_init = 0;
    Init_comm_offline();
    char text[24] = {};
    ASSERT_EQ(Db_gets(text, octl_qrc52x_rtc_version, BPINDEX, 3), AOK);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(qrc52x_rtc_version_clear, 0u);
    EXPECT_EQ(multi_node_init, 255);

    multi_node_init = 5;
    Init_comm_offline();
    EXPECT_EQ(Db_getval(wkrt_clear_eeprom), 1);
    EXPECT_EQ(multi_node_init, 255);
}

// In the version view a case controller that no circuit names is not asked; one that is named
// is asked, and the screen reads again every 10 seconds.
TEST_F(CommStatusLists, VersionReadOutAsksNamedControllersOnly)
{
    unit_type = UNIT_CONTROLLER;
    ASSERT_EQ(Db_putval(2, syst_init_stat_display), AOK);
    const uint16_t bp_num = point_type_rec[4].pnum[0];
    ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(21, bp_num, BPINDEX, 3), AOK);
    Db_rebuild_points();
    bp_addr a{};
    Bp_from_node(&a, 4, 21);
    ASSERT_EQ(a.bpidx, 3);
    Count(1, 4, 21);
    Status(4, 21, 1);
    node_request = {};
    Init_comm_offline();
    EXPECT_EQ(node_request.reread_period, 0) << "no circuit names the controller";

    ASSERT_EQ(Db_putval(3, rf52_addr, 2, 3, 1), AOK);
    ASSERT_EQ(Db_putval(0, ndb_node_to_idx, 1, 21), AOK);
    Status(4, 21, 0);
    Init_comm_offline();
    EXPECT_EQ(node_request.reread_period, 0) << "an offline controller is not asked";
    Status(4, 21, 1);
    Init_comm_offline();
    EXPECT_EQ(node_request.reread_period, 10);
    EXPECT_EQ(current_evaporator, 1);

    node_request = {};
    ASSERT_EQ(Db_puts("v1.20", octl_qrc52x_rtc_version, BPINDEX, int(a.bpidx)), AOK);
    Init_comm_offline();
    EXPECT_EQ(node_request.reread_period, 0) << "the version is known already";
}

// In gateway mode the status lines (item offset not 0) learn the view: PNUM 999 for the
// versions, else 0; the header line and a controller's screen are left alone.
TEST_F(CommStatusLists, GatewayStatusLinesLearnTheView)
{
    uint16_t status_gef = 0;
    for (int i = 0; i < COUNT_GEF; ++i)
        if (gef_table[i] == Get_node_comm_status) status_gef = uint16_t(FIRST_GEF + i);
    ASSERT_NE(status_gef, 0);
    struct view_case {
        int unit;
        int view;
        uint16_t line_pnum;
    };
    const view_case cases[] = {{UNIT_GATEWAY, 2, 999}, {UNIT_GATEWAY, 0, 0}, {UNIT_CONTROLLER, 2, 77}};
    for (const auto& c : cases) {
        unit_type = c.unit;
        ASSERT_EQ(Db_putval(c.view, syst_init_stat_display), AOK);
        screen_copy.field_count = 3;
        v_fld[0] = screen_field_default;
        v_fld[0].gef = status_gef;
        v_fld[0].pnum = 77;
        v_fld[1] = v_fld[0];
        v_fld[1].o = 1;
        v_fld[2] = v_fld[1];
        v_fld[2].gef = 0;
        Init_comm_offline();
        EXPECT_EQ(v_fld[0].pnum, 77) << c.unit << " " << c.view;
        EXPECT_EQ(v_fld[1].pnum, c.line_pnum) << c.unit << " " << c.view;
        EXPECT_EQ(v_fld[2].pnum, 77) << c.unit << " " << c.view;
    }
    // A gateway asks the controller for its node tables on a first entry only.
    unit_type = UNIT_GATEWAY;
    ASSERT_EQ(Db_putval(0, syst_init_stat_display), AOK);
    for (const bool first : {true, false}) {
        node_request = {};
        current_screen = reinterpret_cast<const screen_rec*>(&v_fld[0]);  // any screen other than none
        previous_screen = first ? nullptr : current_screen;
        Init_comm_offline();
        EXPECT_EQ(node_request.busy, first ? 1 : 0) << (first ? "first entry" : "rebuild");
        EXPECT_EQ(node_request.msg_code, first ? 833 : 0) << (first ? "first entry" : "rebuild");
    }
    current_screen = previous_screen = nullptr;
    node_request = {};
    unit_type = UNIT_CONTROLLER;
}

}  // namespace

}  // namespace entry_comm_status_test_file
