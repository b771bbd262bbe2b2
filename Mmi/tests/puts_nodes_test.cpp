// Node service puts: the rescan question and its answers (request, audit entry, nothing on
// cancel, other keys ignored), the all-nodes runs refused while a request is outstanding, the
// rooftop controller's damper code by method and software version, the service-pin request
// to a drive with the drive's name, and the upload of a QMC controller's values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/puts_nodes.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "network/nodes/node_requests.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_nodes_test_file {

namespace {

using ui_test::Param_field;

constexpr uint16_t RESCAN_NETWORK = 5178;

struct sent_msg {
    uint16_t code, src, dst;
    uint8_t seq, rc;
    std::vector<uint8_t> payload;
};
std::vector<sent_msg> sent;

void Capture(task_msg* m)
{
    const uint8_t* p = Msg_payload(m);
    const int len = Msg_len(m) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(m) : 0;
    if (Msg_code(m) == 861 || (Msg_dst(m) % 256 != 0 && Msg_dst(m) % 256 < 200))
        sent.push_back({Msg_code(m), Msg_src(m), Msg_dst(m), Msg_seq(m), Msg_rc(m), {p, p + len}});
    Release_buffer(m, 0);
}

class NodePuts : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sent.clear();
        node_request = {};
        multi_node_init = multi_node_upload = 0;
        ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
        ASSERT_TRUE(Set_task_entry(sysmnid, Capture));
    }
    void TearDown() override
    {
        bdpt_list_len = 0;
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        Ui_task_fixture::TearDown();
    }
    static void Empty_audit_ring()
    {
        Db_default_prefix("audt_");
        Db_default_prefix("audu_");
    }
    static bool Box_shows(const char* text) { return draw_messagebox && std::strstr(msg_box.text, text) != nullptr; }
    static std::string Message() { return std::string(msg_line.text); }
    void Open_rescan_line()
    {
        screen_field f = Param_field(5, FT_IN, syst_main_screen);
        f.puf = RESCAN_NETWORK;
        Open({f});
        rec.attribute = SCREEN_SETTINGS;
        Go_to_screen(TEST_SCREEN);
        Refresh_screen();
    }
};

TEST_F(NodePuts, RescanWithoutAChannelOnlyExplains)
{
    for (int c = 1; c <= 3; ++c) ASSERT_EQ(Db_putval(0, rscn_channel_select, c), AOK);
    Open_rescan_line();
    ASSERT_EQ(Run("text 1\nkey Enter\n"), 0);
    EXPECT_TRUE(Box_shows("No channel selected!")) << msg_box.text;
    EXPECT_TRUE(sent.empty());
}

TEST_F(NodePuts, RescanAnswers)
{
    ASSERT_EQ(Db_putval(1, rscn_channel_select, 2), AOK);
    struct row {
        const char* keys;
        int payload;  // -1: nothing sent
        const char* audit;
    } rows[] = {
        {"text 5\ntext 0\ntext 1\n", 1, "Complete rescan"},  // 5 and 0 leave the box open
        {"text 2\n", 0, "Find new nodes"},
        {"text 3\n", -1, nullptr},
    };
    for (const row& r : rows) {
        sent.clear();
        pending_dialog_snum = 0;
        Close_dialog();
        Empty_audit_ring();
        Open_rescan_line();
        ASSERT_EQ(Run("text 1\nkey Enter\n"), 0);
        ASSERT_TRUE(Box_shows("network rescan operation")) << r.keys;
        EXPECT_STREQ(msg_box.title, "Rescan Network");
        ASSERT_EQ(Run(std::string(r.keys) + "advance 1\n"), 0);
        EXPECT_FALSE(draw_messagebox) << r.keys;
        if (r.payload < 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(Db_getval(audt_next_bnum), 1) << "a cancelled scan is not audited";
            EXPECT_EQ(pending_dialog_snum, 0);
            EXPECT_EQ(dialog_screen, nullptr) << "a cancelled scan opens no status";
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << r.keys;
        EXPECT_EQ(sent[0].code, 861);
        EXPECT_EQ(sent[0].dst, this_38_addr * 256 + 208);
        EXPECT_EQ(sent[0].src, this_unit_addr * 256 + 201);
        EXPECT_EQ(sent[0].seq, 78);
        EXPECT_EQ(sent[0].rc, 2);
        EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{uint8_t(r.payload)});
        EXPECT_EQ(pending_dialog_snum, 990207);
        EXPECT_EQ(dialog_screen, Get_screen_rec(SCN_RESCAN_NETWORK_STATUS)) << r.keys;
        EXPECT_NE(Message().find("Rescan message sent..."), std::string::npos) << Message();
        EXPECT_GT(Db_getval(audt_next_bnum), 1) << r.keys;
        EXPECT_NE(std::strstr(audit_pending_text[0][6], r.audit), nullptr) << audit_pending_text[0][6];
    }
}

// The first line of the rescan question asked after a changed controller choice: a complete
// rescan at once, without the question and without an audit entry.
TEST_F(NodePuts, RescanAllSendsACompleteRescanWithoutAsking)
{
    sent.clear();
    pending_dialog_snum = 0;
    Empty_audit_ring();
    Send_rescan_all();
    Run_queued_tasks();
    EXPECT_FALSE(draw_messagebox);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 861);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{1});
    EXPECT_EQ(pending_dialog_snum, 990207);
    EXPECT_NE(Message().find("Rescan message sent..."), std::string::npos) << Message();
    EXPECT_EQ(Db_getval(audt_next_bnum), 1);
}

// The status dialog opens after the answer, closes from its own line, and opens once more when
// the unit reports the awaited rescan (syst_pending_dialog_snum := 990207), not on other reports.
TEST_F(NodePuts, RescanStatusDialogOpensOnTheAnswerAndOnTheUnitsReport)
{
    ASSERT_EQ(Db_putval(1, rscn_channel_select, 1), AOK);
    ASSERT_EQ(Db_putval(0, syst_pending_dialog_snum), AOK);
    Close_dialog();
    Open_rescan_line();
    ASSERT_EQ(Run("text 1\nkey Enter\ntext 2\nadvance 1\n"), 0);
    ASSERT_EQ(dialog_screen, Get_screen_rec(SCN_RESCAN_NETWORK_STATUS));
    bool titled = false;
    for (int row = 0; row < 24; ++row) titled = titled || Row(row).find("Rescan Network Status") != std::string::npos;
    EXPECT_TRUE(titled);
    ASSERT_EQ(Run("key Enter\n"), 0);  // the Close line
    EXPECT_EQ(dialog_screen, nullptr);

    struct row {
        int32_t report;
        bool opens;
        int32_t awaited_after;
    } rows[] = {
        {990206, false, 990207},  // another key: still waiting
        {990207, true, 0},
        {0, false, 0},
        {990207, false, 0},  // reported again, nothing awaited any more
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.report, syst_pending_dialog_snum), AOK);
        Refresh_screen();
        EXPECT_EQ(dialog_screen != nullptr, r.opens) << r.report;
        if (r.opens) {
            EXPECT_EQ(dialog_screen, Get_screen_rec(SCN_RESCAN_NETWORK_STATUS));
        }
        EXPECT_EQ(pending_dialog_snum, r.awaited_after) << r.report;
        Close_dialog();
        Refresh_screen();
    }
}

TEST_F(NodePuts, AllNodeRunsWaitForTheOutstandingRequest)
{
    struct row {
        void (*member)();
        uint8_t* run;
        int32_t shows;
    } rows[] = {{Init_GN_alt, &multi_node_init, 1}, {Upload_GN_parameters_alt, &multi_node_upload, 3}};
    for (const row& r : rows) {
        node_request.busy = 1;
        *r.run = 0;
        ASSERT_EQ(Db_putval(0, syst_init_stat_display), AOK);
        r.member();
        EXPECT_EQ(*r.run, 0);
        EXPECT_EQ(Db_getval(syst_init_stat_display), 0);
        EXPECT_NE(Message().find("Operation Failed"), std::string::npos) << Message();
        node_request.busy = 0;
        r.member();
        EXPECT_EQ(*r.run, 16);
        EXPECT_EQ(Db_getval(syst_init_stat_display), r.shows);
        EXPECT_EQ(Db_getval(syst_node_stat_display), 22);
    }
}

TEST_F(NodePuts, RooftopDamperCodeByMethodAndVersion)
{
    cur_dim.index[DIM_AH] = 1;
    Init_rtc();
    EXPECT_NE(Message().find("Unit not addressed"), std::string::npos) << Message();

    ASSERT_EQ(Db_putval(BP_ALLOCATE, rtc_addr, 1), AOK);
    ASSERT_EQ(Db_putval(12, dbsy_octl_rt_bdpt_num, rtc_addr, 1), AOK);
    struct row {
        int32_t method, econ, co2, version, code;
    } rows[] = {
        {2, 2, 0, 116, 2}, {2, 2, 0, 117, 8}, {2, 0, 1, 116, 6}, {2, 1, 0, 100, 3},
        {3, 0, 1, 116, 4}, {3, 0, 0, 117, 9}, {0, 0, 1, 115, 0}, {1, 0, 0, 120, 1}, {5, 0, 0, 100, 66},
    };
    for (const row& r : rows) {
        node_request = {};
        ASSERT_EQ(Db_putval(r.method, hvdm_cntl_mthd, 1), AOK);
        ASSERT_EQ(Db_putval(r.econ, hvdm_econ_cntl_mthd, 1), AOK);
        ASSERT_EQ(Db_putval(r.co2, hvdm_co2_override, 1), AOK);
        uint8_t record[22] = {};
        const uint16_t v = uint16_t(r.version);
        std::memcpy(record + 10, &v, sizeof v);
        ASSERT_EQ(Db_puta(record, octl_rtc_current_value2, rtc_addr, 1), AOK);
        ASSERT_EQ(Db_putval(0, wkrt_clear_eeprom), AOK);
        Init_rtc();
        EXPECT_EQ(Db_getval(rtc_init_damp_cntl_mthd, 1), r.code)
            << "method " << r.method << " econ " << r.econ << " CO2 " << r.co2 << " version " << r.version;
        EXPECT_EQ(Db_getval(wkrt_clear_eeprom), 1);
    }
}

// The modem task hears of a changed initialisation string only when it was stored: a string
// the store refuses leaves the modem as it was, and the message line says so.
TEST_F(NodePuts, ModemHearsOnlyOfAStoredInitString)
{
    static int notices = 0;
    notices = 0;
    ASSERT_TRUE(Set_task_entry(modemid, [](task_msg* m) {
        if (Msg_code(m) == 845) ++notices;
        Release_buffer(m, 0);
    }));
    cur_dim.index[DIM_MB] = 2;
    ASSERT_EQ(Db_puts("ATZ", comm_init_string, 2), AOK);
    screen_field f = Param_field(5, FT_IN, comm_init_string);
    Set_global_v_fld(&f);
    const int pidx = Db_pidx(comm_init_string);
    for (bool refused : {true, false}) {
        notices = 0;
        msg_line.text[0] = 0;
        db_change_hook_override[pidx] = refused ? param_change_hook([](param_change_ctx*) { return int(VAL); }) : nullptr;
        Reset_line_value();
        line_value.kind = LINE_KIND_TEXT;
        std::strcpy(line_value.text, "AT&F");
        Put_modem_init_string();
        Run_queued_tasks();
        char stored[40] = {};
        Db_gets(stored, comm_init_string, 2);
        EXPECT_STREQ(stored, refused ? "ATZ" : "AT&F") << refused;
        EXPECT_EQ(notices, refused ? 0 : 1) << refused;
        if (refused) {
            EXPECT_EQ(Message(), "Operation Failed");
        }
    }
    db_change_hook_override[pidx] = nullptr;
    Set_global_v_fld(nullptr);
}

TEST_F(NodePuts, ServicePinOfACompressorDrive)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_vfx_comp, 2, 9), AOK);
    ASSERT_EQ(Db_putval(18, dbsy_octl_vf_bdpt_num, rfcp_vfx_comp, 2, 9), AOK);
    ASSERT_EQ(Db_puts("Drive 2-9", octl_name, rfcp_vfx_comp, 2, 9), AOK);
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CP] = 9;
    Show_pin_msg_vfx();
    Run_queued_tasks();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 856);
    EXPECT_EQ(sent[0].dst, this_38_addr * 256 + 18);
    EXPECT_EQ(node_request.countdown, 601);
    EXPECT_TRUE(Box_shows("Press the service pin\nlocated on Drive 2-9")) << msg_box.text;
}

TEST_F(NodePuts, ServicePinAddressesAndCodes)
{
    struct row {
        const char* name;
        void (*member)();
        int sg, cp, em, lp;
        int address;
        uint16_t code;
    } rows[] = {
        {"meter", Show_pin_msg_emon, 1, 1, 4, 1, 4, 855},
        {"compressor module", Show_pin_msg_bitz, 2, 3, 1, 1, 12, 858},
        {"lighting panel", Show_pin_msg_lp, 1, 1, 1, 5, 5, 857},
        {"drive of a group above 45", Show_pin_msg_vfx, 47, 1, 1, 1, 47, 856},
        {"drive of group 46", Show_pin_msg_vfx, 46, 2, 1, 1, 46, 856},
        // Group 45 still counts compressors: 44 x 9 + 1 is no node address, nothing is asked.
        {"drive of group 45", Show_pin_msg_vfx, 45, 1, 1, 1, 0, 856},
    };
    for (const row& r : rows) {
        sent.clear();
        cur_dim.index[DIM_SG] = r.sg;
        cur_dim.index[DIM_CP] = r.cp;
        cur_dim.index[DIM_EM] = r.em;
        cur_dim.index[DIM_LP] = r.lp;
        msg_box = {};
        r.member();
        Run_queued_tasks();
        if (r.address == 0) {
            EXPECT_TRUE(sent.empty()) << r.name;
            EXPECT_FALSE(Box_shows("Press the service pin")) << r.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << r.name;
        EXPECT_EQ(sent[0].code, r.code) << r.name;
        EXPECT_EQ(sent[0].dst, this_38_addr * 256 + r.address) << r.name;
        EXPECT_TRUE(Box_shows("Press the service pin")) << r.name;
    }
}

// A service-pin request that cannot go out does not ask the user to press the pin: with the
// field network down it says so, and while a write awaits the controller's answer the request
// is refused and the write is left to finish.
TEST_F(NodePuts, ServicePinNotSentAsksNothing)
{
    const struct {
        const char* name;
        int32_t network;
        bool busy;
        const char* message;
    } ways[] = {
        {"field network down", 0, false, "I/O network not running: not sent"},
        {"another request awaited", 255, true, "Operation Failed"},
    };
    cur_dim.index[DIM_EM] = 4;
    for (const auto& w : ways) {
        sent.clear();
        draw_messagebox = 0;
        node_request = {};
        if (w.busy) {
            node_request.busy = 1;
            node_request.sequence = 77;
            node_request.msg_code = 255;
            node_request.kind = 3;  // a setting's write
        }
        ASSERT_EQ(Db_putval(w.network, syst_io_network_status), AOK);
        msg_line.text[0] = 0;
        Show_pin_msg_emon();
        Run_queued_tasks();
        EXPECT_TRUE(sent.empty()) << w.name;
        EXPECT_FALSE(Box_shows("Press the service pin")) << w.name;
        EXPECT_EQ(Message(), w.message) << w.name;
        if (w.busy) {
            EXPECT_EQ(node_request.sequence, 77) << w.name << ": the awaited request is kept";
            EXPECT_EQ(node_request.msg_code, 255) << w.name;
        }
    }
    ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
}

// An address parameter names the board-point slot of the node's point; the request goes to the
// node's address, the number stored for that slot. Case controllers are found from the line of
// their list, the HVAC units' controllers from the selected unit.
TEST_F(NodePuts, ServicePinRequestsGoToTheNodesAddressNotItsSlot)
{
    struct row {
        const char* name;
        void (*member)();
        int type, slot, node;
        uint16_t addr_pnum;
        bool on_unit;  // element [AH 2], else [SG 1, CT 2, CA 3] from list entry 1
        uint16_t code;
    } rows[] = {
        {"Brevane case controller", Locate_BRVN, 11, 4, 9, rfdm_addr, false, 859},
        {"JQV case controller", Locate_JQV, 13, 6, 11, rfdc_addr, false, 873},
        {"Quenlar rooftop controller", Show_pin_msg_qnlar, 12, 5, 14, hvac_ct_addr, true, 871},
        {"Carrier rooftop controller", Show_pin_msg_carrier, 15, 8, 15, hvcr_addr, true, 878},
        {"generic HVAC device", Show_pin_msg_hvac_gn, 16, 10, 16, hvgn_addr, true, 891},
    };
    screen_field f = Param_field(5, FT_IN, syst_main_screen);
    f.o = 2;
    Set_global_v_fld(&f);
    page_num = 1;
    flds_per_page = 0;
    bdpt_list_len = 2;
    for (const row& r : rows) {
        sent.clear();
        node_request = {};
        cur_dim = dimension_list{};
        cur_dim.index[DIM_AH] = 2;
        const uint16_t bp_num = point_type_rec[r.type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, r.slot), AOK) << r.name;
        ASSERT_EQ(Db_putval(r.node, bp_num, BPINDEX, r.slot), AOK) << r.name;
        if (r.on_unit) {
            ASSERT_EQ(Db_putval(r.slot, r.addr_pnum, 2), AOK) << r.name;
        } else {
            ASSERT_EQ(Db_putval(r.slot, r.addr_pnum, 1, 2, 3), AOK) << r.name;
            bdpt_list[1] = {0, r.addr_pnum, {1, 2, 3}, 0};
        }
        r.member();
        Run_queued_tasks();
        ASSERT_EQ(sent.size(), 1u) << r.name;
        EXPECT_EQ(sent[0].code, r.code) << r.name;
        EXPECT_EQ(sent[0].dst, this_38_addr * 256 + r.node) << r.name;
        EXPECT_EQ(node_request.kind, 1) << r.name << ": its answer and its time-out show the result";
        EXPECT_TRUE(Box_shows("Press the service pin")) << r.name;
    }
    Set_global_v_fld(nullptr);
}

// The service-pin box of a generic HVAC device names the HVAC unit it serves (unit 2), not the
// generic node that the case selection (group 1, circuit 1, case 1) holds.
TEST_F(NodePuts, ServicePinOfAGenericHvacDeviceNamesTheUnit)
{
    const uint16_t bp_num = point_type_rec[16].pnum[0];
    ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, 10), AOK);
    ASSERT_EQ(Db_putval(16, bp_num, BPINDEX, 10), AOK);
    ASSERT_EQ(Db_putval(10, hvgn_addr, 2), AOK);
    ASSERT_EQ(Db_puts("Roof North", hvac_unit_name, 2), AOK);
    ASSERT_EQ(Db_puts("Gen Node 10", octl_name, BPINDEX, 10), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, 1, 1, 1), AOK);
    const int evap = int(Db_getval(rfgn_addr, 1, 1, 1));
    ASSERT_GT(evap, 0);
    ASSERT_NE(evap, 10);
    ASSERT_EQ(Db_puts("Case Node", octl_name, BPINDEX, evap), AOK);
    cur_dim = dimension_list{};
    for (int dim : {DIM_SG, DIM_CT, DIM_CA}) cur_dim.index[dim] = 1;
    cur_dim.index[DIM_AH] = 2;
    Show_pin_msg_hvac_gn();
    Run_queued_tasks();
    EXPECT_TRUE(Box_shows("Press the service pin")) << msg_box.text;
    EXPECT_TRUE(Box_shows("Roof North")) << msg_box.text;
}

// A Carrier unit's command line sends its item as the value, with request kind 2 for item 1 and
// 3 for item 2, and says "Operation Successful"; another line sends nothing.
TEST_F(NodePuts, CarrierCommandKindsByItem)
{
    const uint16_t bp_num = point_type_rec[15].pnum[0];
    ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, 8), AOK);
    ASSERT_EQ(Db_putval(15, bp_num, BPINDEX, 8), AOK);
    ASSERT_EQ(Db_putval(8, hvcr_addr, 2), AOK);
    cur_dim = dimension_list{};
    cur_dim.index[DIM_AH] = 2;
    const struct {
        uint16_t item;
        size_t sent;
        uint8_t kind;
    } cases[] = {{1, 1, 2}, {2, 1, 3}, {3, 0, 0}};
    for (const auto& c : cases) {
        sent.clear();
        node_request = {};
        msg_line.text[0] = 0;
        screen_field f = Param_field(5, FT_IN, syst_main_screen);
        f.o = c.item;
        Set_global_v_fld(&f);
        Send_carrier_msg();
        Set_global_v_fld(nullptr);
        Run_queued_tasks();
        ASSERT_EQ(sent.size(), c.sent) << c.item;
        if (c.sent == 0) {
            EXPECT_EQ(Message(), "") << c.item;
            continue;
        }
        EXPECT_EQ(sent[0].code, 879) << c.item;
        EXPECT_EQ(sent[0].dst, this_38_addr * 256 + 15) << c.item;
        EXPECT_EQ(sent[0].payload, std::vector<uint8_t>{uint8_t(c.item)}) << c.item;
        EXPECT_EQ(node_request.kind, c.kind) << c.item;
        EXPECT_EQ(Message(), "Operation Successful") << c.item;
    }
}

TEST_F(NodePuts, QmcUploadAsksForItsValuesInOrder)
{
    ASSERT_EQ(Db_putval(40, rfqm_addr, 1, 2, 3), AOK);
    bdpt_list_len = 2;
    bdpt_list[1] = {0, rfqm_addr, {1, 2, 3}, 0};
    screen_field f = Param_field(5, FT_IN, syst_main_screen);
    f.o = 2;
    Set_global_v_fld(&f);
    page_num = 1;
    flds_per_page = 0;
    Upload_qmc_case();
    Run_queued_tasks();
    EXPECT_EQ(current_evaporator, 1);
    EXPECT_EQ(qmc_upload_flag, 1);
    EXPECT_EQ(cur_dim.index[DIM_CA], 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dst, this_38_addr * 256 + 40);
    ASSERT_EQ(sent[0].payload.size(), 74u);
    uint16_t first = 0, last = 0;
    std::memcpy(&first, sent[0].payload.data(), 2);
    std::memcpy(&last, sent[0].payload.data() + 72, 2);
    EXPECT_EQ(first, 109);
    EXPECT_EQ(last, 2021);
    Set_global_v_fld(nullptr);
}

// A Brevane (node type 11) or JQV (13) controller's upload asks the controller of the menu's
// selection for objects 109 and 110; the line's entry becomes the list row the answer belongs to.
TEST_F(NodePuts, BrevaneAndJqvUploadsAskForTheirTwoObjects)
{
    // The case's address elements name board points (Brevane 4, JQV 6) of nodes 41 and 42;
    // case 1-1-1 names the Brevane of node 43.
    const struct { int type, slot, node; } points[] = {{11, 4, 41}, {13, 6, 42}, {11, 5, 43}};
    for (const auto& p : points) {
        const uint16_t bp_num = point_type_rec[p.type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, p.slot), AOK);
        ASSERT_EQ(Db_putval(p.node, bp_num, BPINDEX, p.slot), AOK);
    }
    ASSERT_EQ(Db_putval(4, rfdm_addr, 2, 3, 4), AOK);
    ASSERT_EQ(Db_putval(6, rfdc_addr, 2, 3, 4), AOK);
    ASSERT_EQ(Db_putval(5, rfdm_addr, 1, 1, 1), AOK);
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CT] = 3;
    cur_dim.index[DIM_CA] = 4;
    screen_field f = Param_field(5, FT_IN, syst_main_screen);
    f.o = 3;
    Set_global_v_fld(&f);
    page_num = 1;
    flds_per_page = 0;
    const struct {
        const char* name;
        void (*member)();
        int node;
    } rows[] = {{"Brevane", Upload_BRVN, 41}, {"JQV", Upload_JQV, 42}};
    for (const auto& r : rows) {
        sent.clear();
        node_request = {};
        qmc_upload_flag = 0;
        current_evaporator = 0;
        r.member();
        Run_queued_tasks();
        EXPECT_EQ(current_evaporator, 2) << r.name;
        EXPECT_EQ(qmc_upload_flag, 1) << r.name;
        ASSERT_EQ(sent.size(), 1u) << r.name;
        EXPECT_EQ(sent[0].dst, this_38_addr * 256 + r.node) << r.name;
        EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{109, 110})) << r.name;
    }
    Set_global_v_fld(nullptr);
}

}  // namespace

}  // namespace puts_nodes_test_file
