// Entry functions of the generic-device screens against a device description in slot 1 on a
// generic node of the selected case: the groups listed, the readable parameters of a group paged
// by ten with one read request per page, the evaporator status list and its read limited to the
// device's cases, the writable parameters, the fixed HVAC lists, the board-point lists, the user
// file filter and the retrieve prompt of the configuration screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/put/entry_gn_screens.h"
#include "Mmi/put/exit_functions.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/entry_gn_screens.h"
#include "Mmi/screens.h"
#include "Mmi/grid.h"
#include "Mmi/history.h"
#include "Mmi/put/entry_device_grids.h"
#include "Mmi/get/gets_device_grids.h"
#include "ids/screens.h"
#include "Mmi/tests/node_payloads.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "flash/file_layer.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"
#include "network/link_task.h"
#include "network/nodes/node_requests.h"
#include "network/nodes/node_types.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace generic_device_placement_test_file {

namespace {

std::vector<std::vector<uint8_t>>& sent = node_payloads;
constexpr auto Capture = Capture_node_payload;

// The read request for the parameter indexes: sub-code 2, the count, 16-bit big-endian indexes.
std::vector<uint8_t> Read_of(const std::vector<int>& indexes)
{
    std::vector<uint8_t> v{2, uint8_t(indexes.size())};
    for (int i : indexes) v.insert(v.end(), {uint8_t(i >> 8), uint8_t(i)});
    return v;
}

std::vector<int> Listed()
{
    std::vector<int> v;
    const int n = int(Db_getval(octl_generic_num_param_list));
    for (int k = 1; k <= n; ++k) v.push_back(int(Db_getval(octl_generic_param_list, k)));
    return v;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

class GenericScreens : public ui_test::Ui_task_fixture {
protected:
    int node = 0;
    device_slot* slot = nullptr;

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sent.clear();
        node_request = {};
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
        ASSERT_TRUE(Set_task_entry(sysmnid, Capture));
        for (int d : {DIM_SG, DIM_CT, DIM_CA, DIM_AH}) cur_dim.index[d] = 1;
        ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
        ASSERT_EQ(Db_putval(6, rfct_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, 1, 1, 1), AOK);
        node = int(Db_getval(rfgn_addr, 1, 1, 1));
        ASSERT_GT(node, 0);
        ASSERT_EQ(Db_putval(12, dbsy_octl_gn_bdpt_num, rfgn_addr, 1, 1, 1), AOK);
        db_change_hook_override[Db_pidx(octl_generic_file_idx)] = Accept;
        ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, node), AOK);
        cur_dim.index[DIM_OCTL] = node;
        Clear_device_slots();
        slot = Device_slot(1);
        slot->loaded = 1;
    }
    static int Accept(param_change_ctx*) { return 0; }
    void TearDown() override
    {
        db_change_hook_override[Db_pidx(octl_generic_file_idx)] = nullptr;
        Clear_device_slots();
        node_request = {};
        Ui_task_fixture::TearDown();
    }
    // Parameters first..last (1-based) in group g with access letter a.
    void Params(int first, int last, int g, char a)
    {
        for (int p = first - 1; p < last; ++p) {
            slot->par_group[p] = uint8_t(g);
            slot->par_access[p] = a;
        }
        slot->par_count = uint16_t(std::max<int>(slot->par_count, last));
    }
    // Runs the member as a build or as a periodic call; the request it sent (empty when none).
    std::vector<uint8_t> Run(void (*member)(), bool build)
    {
        sent.clear();
        node_request = {};
        refresh_mode = build ? REFRESH_REBUILD : REFRESH_NONE;
        member();
        refresh_mode = REFRESH_NONE;
        Run_queued_tasks();
        return sent.size() == 1 ? sent[0] : std::vector<uint8_t>{};
    }
};

TEST_F(GenericScreens, ListedGroupsSkipHiddenOnesAndStopAtSixteen)
{
    struct row {
        const char* what;
        int groups;
        std::vector<int> hidden;
        std::vector<int> listed;
    };
    const row rows[] = {
        {"three groups", 3, {}, {1, 2, 3}},
        {"hidden groups are left out", 5, {2, 5}, {1, 3, 4}},
        {"twenty groups list sixteen", 20, {}, Range(1, 16)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::memset(slot->group_code, 0, sizeof slot->group_code);
        slot->group_count = uint16_t(r.groups);
        for (int g : r.hidden) slot->group_code[g - 1] = 1;
        for (void (*member)() : {Set_Generic_device, Init_generic_cfg_screen}) {
            Gl_putval(0, octl_generic_num_param_list);
            member();
            EXPECT_EQ(Listed(), r.listed);
        }
        EXPECT_EQ(cur_dim.index[DIM_DFILE], 1);
    }
}

// On the HVAC menus' generic screens the groups and parameters are those of the selected air
// handler's device, whichever node another screen selected before (here the case's node): unit 2's
// device (its node, with the description in slot 1) is selected with its slot and listed; unit 1,
// which has no device, lists nothing and selects no node. A case screen keeps the case's node.
TEST_F(GenericScreens, HvacScreensShowTheSelectedUnitsOwnDevice)
{
    ASSERT_EQ(Db_putval(2, hvac_num_of_ahu), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvgn_addr, 2), AOK);
    const int unit_node = int(Db_getval(hvgn_addr, 2));
    ASSERT_GT(unit_node, 0);
    ASSERT_NE(unit_node, node);
    ASSERT_EQ(Db_putval(14, dbsy_octl_gn_bdpt_num, hvgn_addr, 2), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, unit_node), AOK);
    slot->group_count = 2;
    Params(1, 3, 2, 'W');
    Params(4, 5, 1, 'R');
    const screen_rec* const shown = current_screen;
    struct row {
        uint16_t screen;
        void (*entry)();
        std::vector<int> listed;  // for unit 2
    };
    const row rows[] = {
        {SCN_02_1061, Init_generic_cfg_screen, {1, 2}},
        {SCN_02_1065, Set_Generic_device, {1, 2}},
        {SCN_02_1062, Init_generic_wr_param_list, {1, 2, 3}},
        {SCN_02_1066, Init_generic_rd_param_list, {4, 5}},
    };
    for (const row& r : rows) {
        current_screen = Get_screen_rec(r.screen);
        ASSERT_NE(current_screen, nullptr);
        cur_dim.index[DIM_GROUP] = r.screen == SCN_02_1066 ? 1 : 2;
        for (int unit : {2, 1}) {
            SCOPED_TRACE(std::to_string(r.screen) + " unit " + std::to_string(unit));
            cur_dim.index[DIM_AH] = uint32_t(unit);
            cur_dim.index[DIM_OCTL] = uint32_t(node);
            cur_dim.index[DIM_DFILE] = 7;
            Gl_putval(0, octl_generic_num_param_list);
            Run(r.entry, true);
            EXPECT_EQ(cur_dim.index[DIM_OCTL], unit == 2 ? uint32_t(unit_node) : 0u);
            EXPECT_EQ(cur_dim.index[DIM_DFILE], unit == 2 ? 1u : 0u);
            EXPECT_EQ(Listed(), unit == 2 ? r.listed : std::vector<int>{});
        }
    }
    // Evap Generic Group lists the groups of the case's node that its line selected.
    current_screen = Get_screen_rec(SCN_01_1070);
    cur_dim.index[DIM_OCTL] = uint32_t(node);
    Run(Init_generic_cfg_screen, true);
    EXPECT_EQ(cur_dim.index[DIM_OCTL], uint32_t(node));
    EXPECT_EQ(Listed(), (std::vector<int>{1, 2}));
    // Through Device File (HVAC Menu 3), Generic Groups and the parameters behind it show the
    // description slot chosen there, not unit 1's (which has none).
    const history_entry kept = screen_history[0];
    const int32_t depth = scr_depth;
    screen_history[0].screen = SCN_02_1217;
    scr_depth = 1;
    cur_dim.index[DIM_AH] = 1;
    for (const row& r : {row{SCN_02_1082, Init_generic_cfg_screen, {1, 2}},
                         row{SCN_02_1062, Init_generic_wr_param_list, {1, 2, 3}}}) {
        SCOPED_TRACE(std::to_string(r.screen) + " after Device File");
        current_screen = Get_screen_rec(r.screen);
        ASSERT_NE(current_screen, nullptr);
        cur_dim.index[DIM_GROUP] = 2;
        cur_dim.index[DIM_OCTL] = uint32_t(node);
        cur_dim.index[DIM_DFILE] = 1;
        Run(r.entry, true);
        EXPECT_EQ(cur_dim.index[DIM_DFILE], 1u);
        EXPECT_EQ(Listed(), r.listed);
    }
    screen_history[0] = kept;
    scr_depth = depth;
    current_screen = shown;
}

TEST_F(GenericScreens, ReadableParametersArePagedAndEachPageReadsItsOwnRows)
{
    // Group 2: parameters 1-20 and 31-35 readable (25), 21-25 writable, 26 hidden; 40 shows
    // in every group; group 3 has 41-45.
    Params(1, 20, 2, 'R');
    Params(21, 25, 2, 'W');
    Params(26, 26, 2, 'R');
    slot->par_hidden[25] = 1;
    Params(31, 34, 2, 'R');
    Params(40, 40, 16, 'R');
    Params(41, 45, 3, 'R');
    slot->par_list[2] = 7;
    cur_dim.index[DIM_GROUP] = 2;
    std::vector<int> expected = Range(1, 20);
    for (int p : {31, 32, 33, 34, 40}) expected.push_back(p);
    struct row {
        int page;
        std::vector<int> read;
        bool next_page_kept;
    };
    const row rows[] = {
        {1, Range(1, 10), true},
        {2, Range(11, 20), true},
        {3, {31, 32, 33, 34, 40}, false},
    };
    // The page carries the next-page link of Generic Evap Status - Detail, which pages on to itself.
    const screen_rec* detail = Get_screen_rec(SCN_GENERIC_EVAP_STATUS_DETAIL);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->next_page, SCN_GENERIC_EVAP_STATUS_DETAIL);
    for (const row& r : rows) {
        SCOPED_TRACE(r.page);
        page_num = r.page;
        screen_copy.next_page = detail->next_page;
        EXPECT_EQ(Run(Init_generic_rd_param_list, true), Read_of(r.read));
        EXPECT_EQ(Listed(), expected);
        EXPECT_EQ(flds_per_page, 10);
        EXPECT_EQ(screen_copy.next_page != 0, r.next_page_kept);
    }
    // A listed value list names the slot and the list; a plain number names none.
    EXPECT_EQ(Db_getval(octl_generic_drop_list_file, 3), 1);
    EXPECT_EQ(Db_getval(octl_generic_drop_list_idx, 3), 7);
    EXPECT_EQ(Db_getval(octl_generic_drop_list_file, 4), 0);
    // Between builds the page is read again on the fifteenth periodic call only.
    page_num = 1;
    int reads = 0;
    for (int call = 1; call <= 15; ++call) reads += Run(Init_generic_rd_param_list, false).empty() ? 0 : 1;
    EXPECT_EQ(reads, 1);
    // A build that does not list afresh (the redraw after a node's answer) copies the screen's
    // next page again: the last page still ends the pages.
    page_num = 3;
    screen_copy.next_page = detail->next_page;
    Run(Init_generic_rd_param_list, false);
    EXPECT_EQ(screen_copy.next_page, 0);

    // The writable list of the same group: every build, fourteen to a page, no request.
    page_num = 1;
    EXPECT_TRUE(Run(Init_generic_wr_param_list, false).empty());
    EXPECT_EQ(Listed(), Range(21, 25));
    EXPECT_EQ(flds_per_page, 14);
}

// Twenty writable parameters of a group fill the fourteen rows of HVAC generic parameters and
// six of its second page, which is the last; without a description there is no second page.
TEST_F(GenericScreens, WritableParametersPageToTheLastOne)
{
    Params(1, 20, 2, 'W');
    cur_dim.index[DIM_GROUP] = 2;
    const screen_rec* params = Get_screen_rec(SCN_HVAC_GENERIC_PARAMETERS);
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->next_page, SCN_HVAC_GENERIC_PARAMETERS);
    for (const auto& [page, kept] : {std::pair{1, true}, std::pair{2, false}}) {
        page_num = page;
        screen_copy.next_page = params->next_page;
        Run(Init_generic_wr_param_list, true);
        EXPECT_EQ(Listed(), Range(1, 20));
        EXPECT_EQ(screen_copy.next_page != 0, kept) << "page " << page;
    }
    slot->loaded = 0;
    page_num = 1;
    screen_copy.next_page = params->next_page;
    Run(Init_generic_wr_param_list, true);
    EXPECT_EQ(screen_copy.next_page, 0) << "no description";
}

TEST_F(GenericScreens, EvaporatorStatusReadsOnlyTheDevicesCases)
{
    evap_keys& k = slot->family.evap;
    k.num_of_cases_idx = 50;
    for (int c = 0; c < 4; ++c) {
        k.case_status[c] = uint16_t(11 + c);
        k.case_temp[c] = uint16_t(21 + c);
    }
    k.status_nsb = 31;
    k.status_fan = 32;
    k.status_ash = 0;  // not in this description
    k.status_light = 34;
    k.status_door = 35;
    slot->main_switch_par = 36;
    slot->par_count = 60;
    slot->par_list[10] = 4;  // case 1 status
    slot->par_list[20] = 5;  // case 1 temperature: temperatures have no value list
    // The cases asked for: what the device reports, at most what its description allows and
    // never more than the four the status screen has rows for.
    struct row {
        uint16_t max_cases;
        int32_t cases_read;
        std::vector<int> read;
    };
    const row rows[] = {
        {4, 2, {11, 12, 21, 22, 31, 32, 34, 35, 36}},
        {4, 6, {11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 34, 35, 36}},
        {3, 6, {11, 12, 13, 21, 22, 23, 31, 32, 34, 35, 36}},
        {9, 6, {11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 34, 35, 36}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.max_cases << " " << r.cases_read);
        k.max_cases = r.max_cases;
        ASSERT_EQ(Db_putval(r.cases_read, octl_generic_value, node, 50), AOK);
        EXPECT_EQ(Run(Init_gn_stat_list, true), Read_of(r.read));
        EXPECT_EQ(Listed(), (std::vector<int>{11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 0, 34, 35, 36}));
        EXPECT_EQ(Db_getval(octl_generic_drop_list_idx, 1), 4);
        EXPECT_EQ(Db_getval(octl_generic_drop_list_idx, 5), 0);
    }
}

TEST_F(GenericScreens, FixedHvacListsFollowTheDevice)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvgn_addr, 1), AOK);
    const int hvac_node = int(Db_getval(hvgn_addr, 1));
    ASSERT_EQ(Db_putval(13, dbsy_octl_gn_bdpt_num, hvgn_addr, 1), AOK);
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, hvac_node), AOK);
    hvac_keys& h = slot->family.hvac;
    for (int k = 0; k < 6; ++k) h.index[k] = uint16_t(60 + k);
    const std::vector<int> head = {63, 60, 61, 84, 62, 86, 92, 93, 89, 90, 91, 88, 95, 94, 79, 80, 81, 82, 83};
    struct row {
        const char* id;
        std::vector<int> tail;
    };
    const row rows[] = {
        {"DT001216_001x", {40, 41, 42, 43, 44, 45, 96, 97}},
        {"DT001215_001x", {40, 41, 42, 43, 44, 45, 96, 97}},
        {"DT000016_000x", {12, 13, 14, 15, 16, 17}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        std::snprintf(slot->device_id, sizeof slot->device_id, "%s", r.id);
        std::vector<int> expected = head;
        expected.insert(expected.end(), r.tail.begin(), r.tail.end());
        EXPECT_TRUE(Run(Init_generic_hvac_list, true).empty());
        EXPECT_EQ(Listed(), expected);
        EXPECT_EQ(cur_dim.index[DIM_OCTL], hvac_node);
    }
    const std::vector<int> munters = {4,  5,  6,  7,  10, 11, 27, 28, 37, 38, 39, 40, 41, 42,
                                      43, 44, 45, 46, 47, 48, 29, 30, 31, 32, 33, 34, 35};
    std::vector<int> first30(munters.begin(), munters.end());
    EXPECT_EQ(Run(Init_munter_hvac_list, true), Read_of(first30));
    EXPECT_EQ(Listed(), munters);
    EXPECT_TRUE(Run(Init_munter_hvac_setting_list, true).empty());
    EXPECT_EQ(Listed(), (std::vector<int>{29, 14, 18, 24, 16, 17, 20, 21, 22, 23, 25, 26, 51, 52, 53, 19, 15, 36, 50}));
}

TEST_F(GenericScreens, BoardPointListsOfTheDescription)
{
    slot->si_bdpt_count = 3;
    slot->si_bdpt[0] = 5, slot->si_bdpt[1] = 9, slot->si_bdpt[2] = 12;
    slot->oi_bdpt_count = 1;
    slot->oi_bdpt[0] = 7;
    slot->ro_bdpt_count = 200;  // a count beyond the list is cut to it
    for (int k = 0; k < 8; ++k) slot->ro_bdpt[k] = uint16_t(100 + k);
    slot->vo_bdpt_count = 0;
    struct row {
        void (*member)();
        std::vector<int> listed;
    };
    const row rows[] = {
        {Init_generic_si_bdpt_list, {5, 9, 12}},
        {Init_generic_oi_bdpt_list, {7}},
        {Init_generic_ro_bdpt_list, Range(100, 107)},
        {Init_generic_vo_bdpt_list, {}},
    };
    for (const row& r : rows) {
        ask_upload = 1;
        r.member();
        EXPECT_EQ(Listed(), r.listed);
        EXPECT_EQ(flds_per_page, 5);
        EXPECT_EQ(ask_upload, 0);
    }
}

TEST_F(GenericScreens, UserFilesAreKeptWhenTheyNameTheDevice)
{
    std::snprintf(slot->device_id, sizeof slot->device_id, "%s", "EV000001_001x");
    const std::filesystem::path old_cwd = std::filesystem::current_path();
    char pattern[] = "/tmp/win38_gnfiles_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::current_path(pattern);
    char saved_dir[DEVICE_FILE_DIR_SIZE];
    std::memcpy(saved_dir, device_file_dir, sizeof saved_dir);
    std::strcpy(device_file_dir, ".\\");
    struct file {
        const char* name;
        const char* head;
    };
    const file files[] = {
        {"a.udf", "<UDF_DEVICE_ID> EV000001_001x\n"},
        {"b.udf", "<UDF_DEVICE_ID> EV000002_001x\n"},
        {"c.udf", "no keyword here"},
        {"d.cfx", "<CFG_DEVICE_ID> EV000001_001x\n"},
        {"e.udf", "<UDF_DEVICE_ID> EV0000"},
    };
    for (const file& f : files) std::ofstream(f.name, std::ios::binary) << f.head;
    auto kept = [] {
        std::vector<std::string> v;
        const int n = int(Db_getval(octl_dir_result_num, int(this_uconn)));
        for (int i = 1; i <= n; ++i) {
            char name[64] = {};
            Db_gets(name, octl_dir_result, i, int(this_uconn));
            v.push_back(name);
        }
        return v;
    };
    cur_dim.index[DIM_DFILE] = 1;
    Fill_udf_list();
    EXPECT_EQ(kept(), (std::vector<std::string>{"a.udf"}));
    Fill_cfx_list();
    EXPECT_EQ(kept(), (std::vector<std::string>{"d.cfx"}));
    slot->loaded = 0;
    Fill_udf_list();
    EXPECT_TRUE(kept().empty()) << "no description, no file fits";
    std::memcpy(device_file_dir, saved_dir, sizeof saved_dir);
    std::filesystem::current_path(old_cwd);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}

TEST_F(GenericScreens, RetrievePromptOnlyOnTheWayBackToAnOnlineNode)
{
    bp_addr a{};
    Bp_from_bpidx(&a, NODE_TYPE_GENERIC, uint8_t(node));
    const int address = a.node;
    ASSERT_NE(address, 0);
    const int saved_unit = unit_type;
    unit_type = UNIT_CONTROLLER;
    struct row {
        const char* what;
        uint8_t ask, exited;
        int32_t status;
        bool prompt;
    };
    const row rows[] = {
        {"first entry", 0, 0, 1, false},
        {"back from the group screen", 1, 1, 1, true},
        {"back to an offline node", 1, 1, 0, false},
        {"entered again without leaving", 1, 0, 1, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Message_box(0, nullptr, nullptr, nullptr);
        draw_messagebox = 0;
        erase_messagebox = 0;
        ask_upload = r.ask;
        exited_generic_config = r.exited;
        ASSERT_EQ(Db_putval(r.status, dbsy_node_status, 17, address), AOK);
        Init_generic_cfg_screen();
        EXPECT_EQ(draw_messagebox != 0, r.prompt);
        EXPECT_EQ(ask_upload, 1);
    }
    // Key 2 closes the box and sends nothing; other keys leave it open; key 1 while a node
    // request is outstanding closes it and sends nothing.
    struct key_row {
        uint8_t key;
        uint8_t busy;
        bool closes, sends;
    };
    const key_row keys[] = {{'5', 0, false, false}, {'2', 0, true, false}, {'1', 1, true, false}};
    for (const key_row& k : keys) {
        SCOPED_TRACE(k.key);
        erase_messagebox = 0;
        sent.clear();
        node_request = {};
        node_request.busy = k.busy;
        EXPECT_EQ(Retrieve_config_key(k.key), 0);
        node_request.busy = 0;
        Run_queued_tasks();
        EXPECT_EQ(erase_messagebox != 0, k.closes);
        EXPECT_EQ(!sent.empty(), k.sends);
    }
    unit_type = saved_unit;
}

}  // namespace

namespace {

TEST_F(GenericScreens, ConfigGridOfADeviceWithFewerPagesStartsOnItsFirstPage)
{
    slot->group_count = 2;
    Params(1, 4, 1, 'W');
    Params(5, 6, 2, 'W');
    current_screen_id = SCN_01_1203;
    struct row {
        int page_before, group_before;
        int page, group;
    };
    const row rows[] = {{7, 5, 0, 0}, {2, 2, 2, 2}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.page_before);
        grid_page = uint8_t(r.page_before);
        group_selection = uint8_t(r.group_before);
        Init_evap_config_grid();
        EXPECT_EQ(grid_page, r.page);
        EXPECT_EQ(pagebar.current_page, r.page);
        EXPECT_EQ(group_selection, r.group);
        EXPECT_EQ(view_qr7_rw, 1);
        EXPECT_EQ(pagebar.page_count, 3);
    }
    ASSERT_NE(Get_current_grid(), nullptr);
    EXPECT_EQ(Get_current_grid()->total_rows, 2) << "the writable parameters of group 2";
    view_qr7_rw = 0;
}

TEST_F(GenericScreens, QR7DetailsCountTheModulesAndAskTheModule)
{
    struct row {
        const char* what;
        std::vector<int> kinds;  // module kinds 1-9 with configured points
        uint8_t status_count;
        int32_t rows;
    };
    const row rows[] = {
        {"none", {}, 0, 0},
        {"highest kind with points", {2, 6}, 0, 6},
        {"the module's own count when larger", {2}, 8, 8},
    };
    const int n = 7;
    ASSERT_EQ(Db_putval(n, list_dim1), AOK);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        for (int i = 1; i <= 9; ++i) ASSERT_EQ(Db_putval(0, dbsy_point_count_mod, 1, i, n), AOK);
        for (int i : r.kinds) ASSERT_EQ(Db_putval(3, dbsy_point_count_mod, 1, i, n), AOK);
        uint8_t status[12] = {};
        status[10] = r.status_count;
        ASSERT_EQ(Db_puta(status, dbsy_qr7_status, n), AOK);
        EXPECT_EQ(Run(Init_QR7_Details, true), std::vector<uint8_t>{3}) << "the state query 876";
        EXPECT_EQ(Db_getval(list_count), r.rows);
    }
}

}  // namespace

}  // namespace generic_device_placement_test_file
