// Entry functions of the alarm screens: page sizes and the log refresh, the log of one
// networked device (active and cleared views, newest first), the routing lists, the
// evaporator list of a rack by circuit type, the alarm lists of a circuit's controllers, the
// network log request by operating mode and the reset of the list parameters; Active Alarms
// walked with its keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/put/entry_alarms.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "alarms/alarm_types.h"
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

// Active Alarms driven by its keys: every active alarm of the log is reached by the page keys,
// four a page, newest first, whatever the ring's cursor and its cleared entries; Enter on a row
// chooses that alarm for Active Alarm Details, and Down from a page's last alarm goes on to that
// line; the list is drawn again while it is shown; previous and next ask no login.
namespace {

constexpr int SLOTS = 100;
constexpr int IO_COMM_ERROR = 69;  // a system alarm: no configuration entry filters it out
constexpr int SYSTEM_CLASS = 12;
constexpr int SI_BOARD_KIND = 3;   // first argument: the board kind plus one
constexpr int ROWS[] = {4, 7, 10, 13};
constexpr int DETAILS_ROW = 17;
constexpr int LOGGED_OUT = 7;

// One alarm of the ring: an I/O communication failure of sensor board `board` (the address
// column of its line), active or cleared.
struct entry {
    int board;
    bool active;
};

class ActiveAlarms : public ui_test::Ui_task_fixture {
protected:
    // Writes the entries into the ring, oldest first, the newest ending just before `cursor`.
    static void Ring(const std::vector<entry>& entries, int cursor)
    {
        Db_putval(0, uwjo_legacy_iotype);
        const int n = int(entries.size());
        for (int i = 0; i < n; ++i) {
            const int slot = ((cursor - n + i) % SLOTS + SLOTS) % SLOTS;
            const entry& e = entries[size_t(i)];
            Db_putval(IO_COMM_ERROR, alog_lookup, slot + 1);
            Db_putval(SYSTEM_CLASS, alog_class, slot + 1);
            Db_putval(0xFFFF, alog_config_index, slot + 1);
            Db_putval(SI_BOARD_KIND, alog_arg1, slot + 1);
            Db_putval(e.board, alog_arg2, slot + 1);
            Db_putval(e.active ? 1 : 0, alog_status, slot + 1);
            Db_putval(0, alog_acknowledge, slot + 1);
            Db_putval(1797235200 + i * 60, alog_secs_tripped, slot + 1);
            Db_putval(e.active ? 0 : 1797235200 + i * 60 + 30, alog_secs_cleared, slot + 1);
        }
        Db_putval(cursor % SLOTS, alog_cursor);
        Db_putval(n, alog_count);
    }

    // Opens Active Alarms as the Alarms menu's line does, logged in at level.
    void Open_active_alarms(int level = 0)
    {
        Db_putval(level, syst_auth_level, int(this_uconn));
        Db_putval(0, list_dim1);
        History_clear();
        Go_to_screen(SCN_ACTIVE_ALARMS);
        Refresh_screen();
    }

    // The board each alarm row of the page shows (its line ends with the board's number); a
    // blank row ends the page.
    static std::vector<int> Page()
    {
        std::vector<int> boards;
        for (int row : ROWS) {
            const std::string line = Row(row);
            if (line.find_first_not_of(' ') == std::string::npos) break;
            boards.push_back(std::atoi(line.substr(34).c_str()));
        }
        return boards;
    }

    // Every page from the first on, turned with PgDn until it no longer turns.
    std::vector<std::vector<int>> All_pages()
    {
        std::vector<std::vector<int>> pages{Page()};
        for (int turns = 0; turns < 40; ++turns) {
            const int32_t before = page_num;
            EXPECT_EQ(Run("key PgDn\nadvance 1\n"), 0);
            if (page_num == before) break;
            pages.push_back(Page());
        }
        return pages;
    }
};

// The active boards newest first, cut into pages of four.
std::vector<std::vector<int>> Expected_pages(const std::vector<entry>& entries)
{
    std::vector<std::vector<int>> pages;
    int shown = 0;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (!e->active) continue;
        if (shown++ % 4 == 0) pages.emplace_back();
        pages.back().push_back(e->board);
    }
    if (pages.empty()) pages.emplace_back();
    return pages;
}

// Ten alarms across the ring's wrap, the fourth newest cleared (so the list's fifth alarm is the
// ring's sixth newest), and a full ring of a hundred with every seventh cleared: PgDn turns four
// at a time to the last alarm and no further; PgUp turns back.
TEST_F(ActiveAlarms, PageKeysReachEveryActiveAlarm)
{
    std::vector<entry> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({200 + i, i != 6});
    std::vector<entry> hundred;
    for (int i = 0; i < SLOTS; ++i) hundred.push_back({i + 1, i % 7 != 3});
    const struct {
        const char* name;
        std::vector<entry> entries;
        int cursor;
    } cases[] = {{"ten across the wrap", ten, 4}, {"a full ring", hundred, 37}, {"none", {}, 12}};
    for (const auto& c : cases) {
        Ring(c.entries, c.cursor);
        Open_active_alarms();
        ASSERT_EQ(current_screen_id, SCN_ACTIVE_ALARMS);
        const std::vector<std::vector<int>> want = Expected_pages(c.entries);
        EXPECT_EQ(All_pages(), want) << c.name;
        if (want.size() < 2) continue;
        const int32_t last = page_num;
        EXPECT_EQ(Run("key PgUp\nadvance 1\n"), 0);
        EXPECT_EQ(page_num, last - 1) << c.name;
        EXPECT_EQ(Page(), want[want.size() - 2]) << c.name;
    }
}

// On the second page, Enter on its last alarm chooses that alarm's ring slot; Down from it lands
// on Active Alarm Details, which opens that alarm.
TEST_F(ActiveAlarms, DownFromThePagesLastAlarmOpensItsDetails)
{
    std::vector<entry> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({200 + i, i != 6});
    Ring(ten, 4);
    Open_active_alarms();
    ASSERT_EQ(Run("key PgDn\nadvance 1\nselect row 13\nkey Enter\nadvance 1\n"), 0);
    // Newest first the active boards are 209 208 207 205 | 204 203 202 201 | 200: the second
    // page's last is board 201, entry 2 of ten, written to slot (4 - 10 + 1) mod 100 = 95.
    EXPECT_EQ(Db_getval(alog_alarm_detail), 95);
    ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].row, DETAILS_ROW);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(current_screen_id, SCN_ACTIVE_ALARM_DETAILS);
    EXPECT_EQ(std::atoi(Row(4).substr(34).c_str()), 201);
}

// Active Alarm Details opens an alarm the page shows. With the detail entry left on an alarm the
// page does not list (a cleared one under the active alarms, an active one under the cleared,
// one of another page), the details line opens the first alarm of the page; an alarm of the
// page stays chosen. Newest first the active boards are 38 37 36 35 | 33 32, the cleared 34
// 31; with the cursor at 2 the boards 31 to 38 stand in slots 94 to 99, 0 and 1.
TEST_F(ActiveAlarms, DetailsOpenAnAlarmTheListShows)
{
    const std::vector<entry> eight = {{31, false}, {32, true}, {33, true}, {34, false},
                                      {35, true},  {36, true}, {37, true}, {38, true}};
    const struct {
        const char* name;
        int detail_slot;
        const char* keys;  // after Active Alarms opened
        int board;         // what the details open
    } cases[] = {
        {"a cleared alarm in the detail slot", 97, "", 38},
        {"a cleared alarm, page 2", 97, "key PgDn\nadvance 1\n", 33},
        {"an alarm of page 2, shown on page 1", 95, "", 38},
        {"chosen by Enter on page 2", 97, "key PgDn\nadvance 1\nselect row 7\nkey Enter\nadvance 2\n", 32},
        {"an alarm of page 1 other than its first", 0, "", 37},
        {"an active alarm under the cleared view", 1, "select \"Cleared Alarms\"\nkey Enter\nadvance 2\n", 34},
    };
    for (const auto& c : cases) {
        Ring(eight, 2);
        Db_putval(c.detail_slot, alog_alarm_detail);
        Open_active_alarms();
        ASSERT_EQ(Run(c.keys), 0) << c.name;
        ASSERT_EQ(Run("select row 17\nkey Enter\nadvance 1\n"), 0) << c.name;
        ASSERT_EQ(current_screen_id, SCN_ACTIVE_ALARM_DETAILS) << c.name;
        EXPECT_EQ(std::atoi(Row(4).substr(34).c_str()), c.board) << c.name << ": " << Row(4);
    }
}

// The list follows the log while it is shown: an alarm that clears leaves it at the next
// refresh; with no active alarm left the page offers no Active Alarm Details, and the cleared
// view lists the cleared alarms under its own title.
TEST_F(ActiveAlarms, TheListFollowsTheLogAndItsView)
{
    Ring({{31, true}, {32, true}}, 50);
    Open_active_alarms();
    EXPECT_EQ(Page(), (std::vector<int>{32, 31}));
    Db_putval(0, alog_status, 50);  // slot 49, board 32, returns to normal
    Db_putval(1797236000, alog_secs_cleared, 50);
    ASSERT_EQ(Run("advance 2\n"), 0);
    EXPECT_EQ(Page(), (std::vector<int>{31}));
    EXPECT_NE(Row(DETAILS_ROW).find("Active Alarm Details"), std::string::npos);
    Db_putval(0, alog_status, 49);
    Db_putval(1797236000, alog_secs_cleared, 49);
    ASSERT_EQ(Run("advance 2\n"), 0);
    EXPECT_EQ(Page(), std::vector<int>{});
    EXPECT_EQ(Row(DETAILS_ROW).find("Active Alarm Details"), std::string::npos);
    EXPECT_NE(Row(2).find("Active Alarms"), std::string::npos);
    ASSERT_EQ(Run("select \"Cleared Alarms\"\nkey Enter\nadvance 2\n"), 0);
    EXPECT_NE(Row(2).find("Cleared Alarms"), std::string::npos) << Row(2);
    EXPECT_EQ(Page(), (std::vector<int>{32, 31}));
}

// Previous and next step nothing on Active Alarms: a user who is not logged in gets no login
// dialog from them, while a digit, which could change a value, still asks for the login.
TEST_F(ActiveAlarms, PreviousAndNextAskNoLogin)
{
    Ring({{31, true}}, 1);
    for (const char* key : {"Next", "Prev"}) {
        Open_active_alarms(LOGGED_OUT);
        ASSERT_EQ(Run(std::string("key ") + key + "\nadvance 1\n"), 0);
        EXPECT_EQ(dialog_screen, nullptr) << key;
        EXPECT_EQ(current_screen_id, SCN_ACTIVE_ALARMS) << key;
        EXPECT_EQ(Page(), std::vector<int>{31}) << key;
    }
    Open_active_alarms(LOGGED_OUT);
    ASSERT_EQ(Run("key 5\nadvance 1\n"), 0);
    EXPECT_EQ(Screen_id_of(dialog_screen), SCN_F2_AUTHORIZATION_DIALOG);
}

}  // namespace

// Alarm Configuration of a miscellaneous point: each row shows its action and what its alarm
// type uses. A sensor input's analog slots show delay, value and level and no cycles; an on/off
// input's slots delay and level (on) only; a relay output's slot whose entry counts switchings
// (four within its delay) its cycles and no value.
namespace {

class AlarmConfigurationRows : public ui_test::Ui_task_fixture {
protected:
    static std::string Open_point(int kind, int point)
    {
        Db_putval(13, list_class);
        Db_putval(kind, list_nodetype, 1);
        Db_putval(point, list_bpindex, 1);
        History_clear();
        Go_to_screen(SCN_ALARM_CONFIGURATION);
        Refresh_screen();
        return Row(5);
    }
    // The alarm list of a site's single rack (in slot 3), opened on screen.
    static void Open_single_rack_list(uint16_t screen)
    {
        Db_putval(0, refr_num_of_sctn_grps_per_rack, 1);
        Db_putval(1, refr_num_of_sctn_grps_per_rack, 3);
        Select_rack_alarm_list();
        History_clear();
        Go_to_screen(screen);
        Refresh_screen();
    }
};

TEST_F(AlarmConfigurationRows, ColumnsFollowWhatTheAlarmTypeUses)
{
    // Relay output 6 has its first slot configured as a count of switchings (type 81).
    ASSERT_EQ(Alarm_setting_put(81, 6, 1, 0, 0), AOK);
    Db_putval(1, acfg_enable, 1);
    Db_putval(81, acfg_lookup, 1);
    Db_putval(6, acfg_bpindex, 1);
    Db_putval(1, acfg_node_type, 1);
    Db_putval(6, acfg_arg1, 1);
    Db_putval(1, acfg_arg2, 1);
    Db_putval(4, acfg_cycles, 1);
    Db_putval(20, acfg_time_count, 1);
    const struct {
        int kind, point;
        const char* row;
    } cases[] = {
        {2, 3, "Hi Analog V Off       15      50.0 above"},
        {0, 4, "Input On    Off       15           On   "},
        {1, 6, "Relay Cycle Log       20   4       above"},
    };
    for (const auto& c : cases) EXPECT_EQ(Open_point(c.kind, c.point), c.row) << "kind " << c.kind;
}

// The alarm list of a site's single rack (in slot 3): the alarm suspension, a type of fixed
// setting that the list does not configure, shows its name alone; the phase loss (on/off) its delay and level On; the suction
// pressure alarms (analog) their delay, value and level; none shows cycles.
TEST_F(AlarmConfigurationRows, SingleRackListColumnsFollowWhatTheAlarmTypeUses)
{
    Open_single_rack_list(SCN_RS_CNFG_ALRM_MENU);
    EXPECT_EQ(Row(5), "Alarms Susp                             ");
    EXPECT_EQ(Row(6), "Phase Loss  Off       15           On   ");
    EXPECT_EQ(Row(7), "Lo Suction  Off       15      50.0 below");
    EXPECT_EQ(Row(8), "Hi Suction  Off       15      50.0 above");
}

// The same rack's alarms on Alarm Configuration (chosen by the rack's class line): the alarm
// suspension offers no action there either, so no key on that row can make an entry the rebuilt
// list would never show; the cursor starts on the phase loss's action, the first it offers.
TEST_F(AlarmConfigurationRows, AlarmConfigurationOffersNoActionForAFixedType)
{
    Open_single_rack_list(SCN_ALARM_CONFIGURATION);
    EXPECT_EQ(Row(5), "Alarms Susp                             ");
    EXPECT_EQ(Row(6), "Phase Loss  Off       15           On   ");
    EXPECT_EQ(v_fld[current_location].row, 6);
    EXPECT_EQ(v_fld[current_location].column, 12);
}

// Configure Leak Alarms: a simple detector's warning and alarm are analog (delay, value and
// level above: their new entries' 100.0 for 15 and 300.0 for 10, the values shown as whole
// tenths); a multi-zone detector's system error is on/off (delay and level only).
TEST_F(AlarmConfigurationRows, LeakAlarmColumnsFollowWhatTheAlarmTypeUses)
{
    Db_putval(2, glob_leak_number_of_detectors);
    Db_putval(0, glob_leak_type, 1);
    Db_putval(1, glob_leak_type, 2);
    Db_putval(23, list_class);
    History_clear();
    Go_to_screen(SCN_06_0805);
    Refresh_screen();
    EXPECT_EQ(Row(8).substr(0, 33), "  Off          15     1000  above");
    EXPECT_EQ(Row(10).substr(0, 33), "  Off          10     3000  above");
    EXPECT_EQ(Row(12).substr(0, 33), "  Off          15           On   ");
}

}  // namespace

}  // namespace entry_alarms_test_file
