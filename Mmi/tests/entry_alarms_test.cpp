// Entry functions of the alarm screens: page sizes and the log refresh, the log of one
// networked device (active and cleared views, newest first), the routing lists, the
// evaporator list of a rack by circuit type, the alarm lists of a circuit's controllers, the
// network log request by operating mode and the reset of the list parameters.
#include <gtest/gtest.h>

#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_alarms.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/nodes/node_requests.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_alarms_test_file {

namespace {

class AlarmEntry : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Open({ui_test::Param_field(8, FT_IN, list_dim1)});
    }
    void TearDown() override
    {
        screen_refresh_hook = nullptr;
        flds_per_page = 0;
        Ui_task_fixture::TearDown();
    }
    static std::vector<int> Rows(uint16_t pnum)
    {
        std::vector<int> out;
        for (int n = 1; n <= Db_getval(list_count); ++n) out.push_back(int(Db_getval(pnum, n)));
        return out;
    }
    // A log entry of the ring: alarm type, class, arguments 1 and 2, status, clearing time.
    struct log_entry {
        int type, cls, arg1, arg2, status;
        int32_t cleared;
    };
    // The ring holds these entries in slots 0, 1, ... (the last one the newest).
    static void Put_log(const std::vector<log_entry>& log)
    {
        for (size_t s = 0; s < log.size(); ++s) {
            const int slot = int(s) + 1;
            Db_putval(log[s].type, alog_lookup, slot);
            Db_putval(log[s].cls, alog_class, slot);
            Db_putval(log[s].arg1, alog_arg1, slot);
            Db_putval(log[s].arg2, alog_arg2, slot);
            Db_putval(log[s].status, alog_status, slot);
            Db_putval(log[s].cleared, alog_secs_cleared, slot);
        }
        Db_putval(int32_t(log.size()), alog_count);
        Db_putval(int32_t(log.size()), alog_cursor);
    }
};

TEST_F(AlarmEntry, PageSizesAndTheLogRefresh)
{
    struct Case {
        void (*member)();
        int32_t per_page;
        bool refresh;
    } cases[] = {
        {Alarm_log_init, 4, true},
        {Alarm_cfg_hvac_menu_init, 16, false},
        {Network_alarm_log_init, 4, false},
    };
    for (const Case& c : cases) {
        flds_per_page = 0;
        screen_refresh_hook = nullptr;
        c.member();
        EXPECT_EQ(flds_per_page, c.per_page);
        EXPECT_EQ(screen_refresh_hook == Alarm_log_refresh, c.refresh);
    }
    refresh_mode = 0;
    Alarm_log_refresh();
    EXPECT_GE(refresh_mode, REFRESH_CLEAR);

    Db_putval(7, list_dim1);
    Alarm_menu_init();
    EXPECT_EQ(Db_getval(list_dim1), 0);
}

TEST_F(AlarmEntry, DeviceLogListsActiveOrClearedEntriesNewestFirst)
{
    bp_addr a{};
    Bp_addr_get(&a, rfgn_addr, DIMLIST, &cur_dim);
    const int node = a.number & 0xFF;
    Put_log({
        {69, 0, 17, node, 1, 0},       // slot 0: active
        {69, 0, 17, node, 0, 1000},    // slot 1: cleared
        {69, 0, 16, node, 1, 0},       // slot 2: another kind of device
        {206, 0, a.bpidx, 0, 1, 0},    // slot 3: the device's own alarm, active
        {69, 0, 17, node + 1, 1, 0},   // slot 4: another node
        {69, 0, 17, node, 0, 0},       // slot 5: inactive, never cleared
    });
    struct Case {
        int view;
        std::vector<int> slots;
    } cases[] = {{0, {0, 3}}, {255, {1}}};
    for (const Case& c : cases) {
        Db_putval(c.view, list_dim1);
        Alarm_log_init_QR7();
        EXPECT_EQ(Rows(list_pnum), c.slots) << c.view;
        EXPECT_EQ(flds_per_page, 4);
    }
}

// The enable input of the odd boards: an input of each board's own (two references never name
// one point), none on the even boards.
static int Enable_input(int board) { return board % 2 ? 30 + board : 0; }

TEST_F(AlarmEntry, RoutingListsCopyTheBoardBytes)
{
    for (int k = 1; k <= 8; ++k) {
        Db_putval(k * 3, glob_oab_board, k);
        Db_putval(Enable_input(k), glob_oab_enable_oi, k);
    }
    Alarm_routing_init();
    EXPECT_EQ(Db_getval(list_mmi_bp, 1), 8);
    EXPECT_EQ(Db_getval(list_mmi_bp2, 1), 8);
    EXPECT_EQ(bdpt_list_len, 8);
    EXPECT_EQ(bdpt_list_len2, 8);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Db_getval(list_mmi_bp, k + 1), k * 3) << k;
        EXPECT_EQ(Db_getval(list_mmi_bp2, k + 1), Enable_input(k)) << k;
    }
}

TEST_F(AlarmEntry, EvaporatorListFollowsTheCircuitTypes)
{
    cur_dim.index[DIM_RK] = 1;
    Db_putval(0, refr_num_of_sctn_grps_per_rack, 1);
    Alarm_evap_list_init();
    EXPECT_EQ(Db_getval(list_count), 0) << "a rack without suction groups";
    EXPECT_EQ(flds_per_page, 16);

    constexpr int G = 2;
    Db_putval(1, refr_num_of_sctn_grps_per_rack, 1);
    Db_putval(G, refr_sctn_grp_index, 1, 1);
    struct Circuit {
        int type, count, rf52_type;
    } circuits[] = {{0, 2, 0}, {2, 3, 2}, {2, 1, 0}, {1, 0, 0}, {4, 0, 0}, {6, 0, 0}};
    Db_putval(6, rfct_num_of_circuits, G);
    for (int k = 1; k <= 6; ++k) {
        const Circuit& c = circuits[k - 1];
        Db_putval(c.type, rfct_type, G, k);
        Db_putval(c.count, rfct_num_of_sensors_per_circ, G, k);
        Db_putval(c.count, rf52_num_of_qrc521s_in_circ, G, k);
        Db_putval(c.rf52_type, rf52_type, G, k);
        Db_putval(k, rfct_subc_index, G, k);
    }
    Db_putval(0, list_count);
    Alarm_evap_list_init();
    // circuit 1: two sensors; circuit 2: none (rf52 type 2); circuit 3: one controller;
    // circuit 4: its sub-cooler; circuits 5 and 6: none.
    EXPECT_EQ(Rows(list_arg1), (std::vector<int>{G, G, G, 4}));
    EXPECT_EQ(Rows(list_arg2), (std::vector<int>{1, 1, 3, 0}));
    EXPECT_EQ(Rows(list_arg3), (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(Rows(list_type), (std::vector<int>{0, 0, 2, 1}));
}

// The alarm screens of a Brevane and of a JQV circuit list the alarms of the circuit's first
// controller: the class and kind of the list, that controller's point in the first row and in
// the selector, then the controller's alarm types, five to a page. The second controller's
// point is another, so that a list of the wrong unit shows.
TEST_F(AlarmEntry, ControllerAlarmListsNameTheFirstControllerOfTheCircuit)
{
    constexpr int G = 2, K = 3;
    cur_dim.index[DIM_SG] = G;
    cur_dim.index[DIM_CT] = K;
    struct Case {
        uint16_t screen, addr;
        int32_t cls, kind, first_type, last_type;
    } cases[] = {
        {SCN_CONFIG_BRVN_EVAPS_7, rfdm_addr, 20, 4, 141, 153},
        {SCN_CONFIG_JQV_EVAPS_7, rfdc_addr, 22, 5, 167, 170},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Db_putval(7, c.addr, G, K, 1), AOK);
        ASSERT_EQ(Db_putval(9, c.addr, G, K, 2), AOK);
        Db_putval(0, list_class);
        Db_putval(0, list_dim1);
        current_screen_id = c.screen;
        flds_per_page = 0;
        Alarm_cfg_init();
        EXPECT_EQ(Db_getval(list_class), c.cls) << c.screen;
        EXPECT_EQ(Db_getval(list_type, 1), c.kind) << c.screen;
        EXPECT_EQ(Db_getval(list_bpindex, 1), 7) << c.screen;
        EXPECT_EQ(Db_getval(list_dim1), 7) << c.screen;
        std::vector<int> types;
        for (int t = c.first_type; t <= c.last_type; ++t) types.push_back(t);
        EXPECT_EQ(Rows(list_lkup), types) << c.screen;
        EXPECT_EQ(flds_per_page, 5) << c.screen;
    }
    current_screen_id = 0;
}

TEST_F(AlarmEntry, NetworkLogIsRequestedOnlyByAGateway)
{
    const int saved = unit_type;
    unit_type = UNIT_CONTROLLER;
    node_request.busy = 0;
    previous_screen = nullptr;
    Network_alarm_log_init();
    EXPECT_EQ(node_request.busy, 0) << "controller mode sends no request";
    unit_type = UNIT_GATEWAY;
    previous_screen = current_screen;
    Network_alarm_log_init();
    EXPECT_EQ(node_request.busy, 0) << "a rebuild sends no request";
    previous_screen = nullptr;
    Network_alarm_log_init();
    EXPECT_EQ(node_request.busy, 1);
    node_request.busy = 0;
    previous_screen = current_screen;
    unit_type = saved;
}

TEST_F(AlarmEntry, ListParametersReturnToTheirDefaults)
{
    Db_putval(5, list_count);
    Db_putval(9, list_class);
    Db_putval(255, list_dim1);
    Reset_list_fields();
    EXPECT_EQ(Db_getval(list_count), 0);
    EXPECT_EQ(Db_getval(list_class), 0);
    EXPECT_EQ(Db_getval(list_dim1), 0);
}

}  // namespace

namespace {

// The device log lists the device's entries by ring slot, two lines each, and Enter on an
// entry makes its slot the one of the detail screen: with an active communication failure in
// slot 0 and the device's own alarm in slot 3, the second entry of the list is slot 3, and the
// rows of a third entry stay blank.
TEST_F(AlarmEntry, DeviceLogLinesShowAndChooseTheirOwnSlots)
{
    bp_addr a{};
    Bp_addr_get(&a, rfgn_addr, DIMLIST, &cur_dim);
    const int node = a.number & 0xFF;
    Put_log({
        {69, 0, 17, node, 1, 0},        // slot 0: the device's communication failure
        {69, 0, 16, node, 1, 0},        // slot 1: another kind of device
        {69, 0, 17, node + 1, 1, 0},    // slot 2: another node
        {206, 26, a.bpidx, 0, 1, 0},    // slot 3: the device's own alarm
    });
    Db_putval(0, list_dim1);
    ASSERT_EQ(Run("show ALARM_LOG_QR7\nadvance 1\n"), 0);
    EXPECT_NE(Row(2).find("Alarm Log QR7"), std::string::npos) << Row(2);
    // Slot 0 is an I/O communication failure (alarm type 69, named "I/O Comm Error"); slot 3 is
    // the device's own alarm, which is named otherwise.
    EXPECT_EQ(Row(7).rfind("I/O Comm Error", 0), 0u) << Row(7);
    EXPECT_NE(Row(8).find_first_not_of(' '), std::string::npos) << "the first entry's second line";
    EXPECT_NE(Row(9).find_first_not_of(' '), std::string::npos) << "the second entry";
    EXPECT_EQ(Row(9).find("I/O Comm Error"), std::string::npos) << Row(9);
    EXPECT_EQ(Row(11).find_first_not_of(' '), std::string::npos) << Row(11);
    ASSERT_EQ(Run("key Down\nkey Down\nkey Enter\nadvance 1\nselect \"Alarm Log\"\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(current_screen_id, SCN_ALARM_LOG_DETAIL);
    EXPECT_EQ(Db_getval(alog_alarm_detail), 3);
}

}  // namespace

}  // namespace entry_alarms_test_file
