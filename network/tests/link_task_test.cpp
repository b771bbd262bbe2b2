// The link task of a controller and a gateway: the dispatch on the command/return byte and the
// write, read and reply tables, the count and log limit of bad messages, the connect handshake
// with its refusals, the resends and abandon of an unanswered block, keep-alive and idle
// supervision, all in virtual time.
#include <gtest/gtest.h>

#include <cstring>

#include "Database/pdef.h"
#include "Database/transfer.h"
#include "Mmi/message_box.h"
#include "Mmi/painter.h"
#include "kernel/message.h"
#include "network/db_upload.h"
#include "network/payload_order.h"
#include "network/devices/device_views.h"
#include "network/param_lists.h"
#include "testsupport/held_hooks.h"
#include "network/tests/link_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace link_task_test_file {

namespace {

using namespace link_test;
using kernel_test::Log_count;

class Controller_link : public Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        Start_unit(UNIT_CONTROLLER, CONTROLLER);
    }

    // A connect request of a gateway with its database version.
    static void Connect(int unit, int port, uint32_t version = IMG_VERSION_CURRENT, uint8_t seq = 7)
    {
        Receive({LINK_CODE_CONNECT, Dbif_of(unit), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 Ne32(version), seq, uint8_t(port)});
    }

    // The gateway acknowledges the first block and then every data block of the upload.
    static void Ack_whole_upload(int unit, int port)
    {
        Receive({LINK_CODE_DB_BLOCK_REQUEST, Dbif_of(unit), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 {1, 0, 0}, 0, uint8_t(port)});
        for (int b = 2; Link_transfer_active() && b < BLOCK_ERROR; ++b)
            Receive({LINK_CODE_DB_BLOCK_REQUEST, Dbif_of(unit), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                     {uint8_t(b)}, 0, uint8_t(port)});
    }

    static std::vector<int> Notice_reasons()
    {
        std::vector<int> reasons;
        for (const sent_msg& s : Sent_with(LINK_CODE_CONNECTION_NOTICE))
            reasons.push_back(s.payload.empty() ? -1 : s.payload[0]);
        return reasons;
    }
};

TEST_F(Controller_link, DispatchAndReplyTable)
{
    struct row {
        const char* name;
        uint16_t code;
        uint8_t rc;
        std::vector<uint8_t> payload;
        bool answered;
        uint8_t reply_rc;
        const char* log;
    };
    const row rows[] = {
        {"880 read: the controller's address", 880, LINK_RC_READ, {}, true, 0x20, nullptr},
        {"815 read without controllers: no receiver", 815, LINK_RC_READ, {}, true, 0x50, nullptr},
        {"828 write without reply is never answered", 828, LINK_RC_NO_REPLY,
         {DB_BYTE, 0, 0xEA, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 2}, false, 0, nullptr},
        {"828 write with reply carries the status", 828, LINK_RC_COMMAND,
         {DB_BYTE, 0, 0xEA, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 2}, true, AOK, nullptr},
        {"unlisted write code", 999, LINK_RC_COMMAND, {}, false, 0, "UNKNOWN WRITE FNC CODE (999)"},
        {"unlisted read code", 998, LINK_RC_READ, {}, false, 0, "UNKNOWN READ FNC CODE (998)"},
        {"no receiver", 824, LINK_RC_NO_RECEIVER, {}, false, 0, "Got a NO_RECEIVER msg"},
        {"a reply the controller has no table for", 254, 0x20, {}, false, 0,
         "UNKNOWN CMDRET CODE(32): fnc=254"},
        {"idle notice", 32773, LINK_RC_NO_REPLY, {}, false, 0, "QRA47_IDLE_NOTIFICATION in 38"},
    };
    Occupy_slot(1, GATEWAY_A, 0);
    Db_putval(0, syst_num_of_qrc38s);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Sent().clear();
        kernel_test::Log_clear();
        Receive({r.code, uint16_t(GATEWAY_A * 256 + 201), Dbif_of(CONTROLLER), r.rc, r.payload, 5});
        const std::vector<sent_msg> replies = Sent_with(r.code);
        ASSERT_EQ(replies.size(), r.answered ? 1u : 0u);
        if (r.answered) {
            EXPECT_EQ(replies[0].rc, r.reply_rc);
            EXPECT_EQ(replies[0].dst, GATEWAY_A * 256 + 201);  // back to the requester
            EXPECT_EQ(replies[0].src, Dbif_of(CONTROLLER));
            EXPECT_EQ(replies[0].seq, 5);
        }
        if (r.log) {
            EXPECT_EQ(Log_count(r.log), 1);
        }
    }
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 2);  // both writes were made
    const std::vector<uint8_t> own = {0, 0, CONTROLLER};
    Sent().clear();
    Receive({880, uint16_t(GATEWAY_A * 256 + 201), Dbif_of(CONTROLLER), LINK_RC_READ, {}});
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].payload, own);
}

TEST_F(Controller_link, BadMessagesAreCountedAndOnlyTenLogged)
{
    for (int i = 0; i < 15; ++i)
        Receive({uint16_t(950 + i), Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_COMMAND, {}});
    EXPECT_EQ(Log_count("UNKNOWN WRITE FNC CODE"), 10);
    EXPECT_EQ(dbif.bad_msg_count, 15u);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Controller_link, CommandsThatChangeTheUnitComeOnlyFromConnectedUnits)
{
    // Clear, reset, parameter file load and remote writes from a unit without a slot.
    for (uint16_t code : {825, 830, 838, 903}) {
        Receive({code, Dbif_of(STRANGER), Dbif_of(CONTROLLER), LINK_RC_COMMAND, {}});
        EXPECT_EQ(Log_count("code " + std::to_string(code) + " from unit 123 refused"), 1);
    }
    Receive({828, Dbif_of(STRANGER), Dbif_of(CONTROLLER), LINK_RC_COMMAND,
             {DB_BYTE, 0, 0xEA, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 4}});
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 0);
    EXPECT_TRUE(Sent().empty());
    // A local block of changes that claims to come from elsewhere is refused too.
    Receive({829, Dbif_of(STRANGER), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, {0xEA, 0x03, 0, 1}});
    EXPECT_EQ(Log_count("code 829 from unit 123 refused"), 1);
}

TEST_F(Controller_link, ConnectRequestsAndTheirRefusals)
{
    Connect(GATEWAY_A, 0, IMG_VERSION_CURRENT / 10 * 10 + 9);  // the last digit may differ
    EXPECT_EQ(Db_getval(syst_uconn_info, 2), 4 * 20 + 3);
    EXPECT_EQ(Db_getval(syst_num_of_connected_units), 2);
    ASSERT_EQ(Sent_with(LINK_CODE_START_DATAFLOW).size(), 1u);
    const std::vector<sent_msg> first = Sent_with(LINK_CODE_DB_BLOCK);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].seq, 1);
    EXPECT_EQ(first[0].payload.size(), 39u);
    EXPECT_EQ(first[0].payload[26], 2);  // slot 1 + 1
    EXPECT_TRUE(Link_transfer_active());

    Connect(GATEWAY_B, PORT_C);  // while the first one loads
    Connect(GATEWAY_B, PORT_B, IMG_VERSION_CURRENT + 10);
    Ack_whole_upload(GATEWAY_A, 0);
    EXPECT_FALSE(Link_transfer_active());
    Connect(GATEWAY_A, 0);  // the same unit and port again
    EXPECT_EQ(Notice_reasons(), (std::vector<int>{101, 104, 103}));
    EXPECT_EQ(Log_count("Error: NO_AVAILABLE_CONNECTIONS"), 1);
    EXPECT_EQ(Log_count("Error: INCOMPATIBLE_VERSION"), 1);
    EXPECT_EQ(Log_count("Error: UNIT_ALREADY_CONNECTED"), 1);
    const std::vector<sent_msg> notices = Sent_with(LINK_CODE_CONNECTION_NOTICE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(notices[1].payload.data() + 1)),
              "Version Incompatibility");
    EXPECT_EQ(notices[1].payload.size(), std::string("Version Incompatibility").size() + 2);
}

TEST_F(Controller_link, UnansweredBlockIsResentThreeTimesThenAbandoned)
{
    Connect(GATEWAY_A, 0);
    struct step {
        int seconds;       // advanced before the check
        size_t blocks;     // 822 sent so far
        bool connected;
    };
    const step steps[] = {{9, 1, true}, {1, 2, true}, {10, 3, true}, {10, 4, true}, {9, 4, true},
                          {1, 4, false}};
    for (const step& s : steps) {
        Advance_seconds(s.seconds);
        SCOPED_TRACE(Db_getval(syst_current_on_sec));
        EXPECT_EQ(Sent_with(LINK_CODE_DB_BLOCK).size(), s.blocks);
        EXPECT_EQ(Db_getval(syst_uconn_info, 2) != 255, s.connected);
    }
    EXPECT_EQ(Notice_reasons(), std::vector<int>{106});
    EXPECT_EQ(Sent_with(LINK_CODE_END_CONNECTION).size(), 1u);
    EXPECT_EQ(Db_getval(info_test_flag, TF_RESENDS), 3);
    EXPECT_EQ(Db_getval(info_test_flag, TF_UPLOADS_ABANDONED), 1);
    EXPECT_FALSE(Link_transfer_active());
    Advance_seconds(60);  // nothing more once the connection is gone
    EXPECT_EQ(Sent_with(LINK_CODE_DB_BLOCK).size(), 4u);
}

TEST_F(Controller_link, KeepAliveEveryThirtySecondsAndSilentPartnerDropped)
{
    Connect(GATEWAY_A, 0);
    Ack_whole_upload(GATEWAY_A, 0);
    Sent().clear();
    // The partner answers for two minutes: nothing ends.
    for (int i = 0; i < 4; ++i) {
        Advance_seconds(30);
        Receive({LINK_CODE_KEEP_ALIVE, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, {}});
    }
    EXPECT_EQ(Sent_with(LINK_CODE_KEEP_ALIVE).size(), 4u);
    EXPECT_TRUE(Sent_with(LINK_CODE_END_CONNECTION).empty());
    // Then it falls silent: the next idle check clears its flag, the one after drops it.
    Advance_seconds(59);
    EXPECT_TRUE(Sent_with(LINK_CODE_END_CONNECTION).empty());
    Advance_seconds(61);
    EXPECT_EQ(Notice_reasons(), std::vector<int>{106});
    ASSERT_EQ(Sent_with(LINK_CODE_END_CONNECTION).size(), 1u);
    EXPECT_EQ(Db_getval(syst_uconn_info, 2), 255);
    EXPECT_EQ(Db_getval(info_test_flag, TF_IDLE_DISCONNECTS), 1);
    const size_t keep_alives = Sent_with(LINK_CODE_KEEP_ALIVE).size();
    Advance_seconds(120);  // supervision stops with the last partner
    EXPECT_EQ(Sent_with(LINK_CODE_KEEP_ALIVE).size(), keep_alives);
}

// A gateway that is still loading sends no keep-alive; the idle check must leave its slot alone
// and judge it only once its upload has ended.
TEST_F(Controller_link, TheIdleCheckSparesAGatewayWhileItLoads)
{
    Connect(GATEWAY_A, 0);
    Ack_whole_upload(GATEWAY_A, 0);  // supervision starts: the idle check in 60 s
    Advance_seconds(1);
    Connect(GATEWAY_B, PORT_B);
    Receive({LINK_CODE_DB_BLOCK_REQUEST, Dbif_of(GATEWAY_B), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
             {1, 0, 0}, 0, uint8_t(PORT_B)});
    // B acknowledges a block every 8 s, A keeps its link alive; two idle checks pass.
    int b = 2;
    for (int t = 8; t <= 128; t += 8, ++b) {
        Advance_seconds(8);
        ASSERT_TRUE(Link_transfer_active()) << "the upload must outlast the idle checks";
        if (t % 24 == 0)
            Receive({LINK_CODE_KEEP_ALIVE, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, {}});
        Receive({LINK_CODE_DB_BLOCK_REQUEST, Dbif_of(GATEWAY_B), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 {uint8_t(b)}, 0, uint8_t(PORT_B)});
    }
    EXPECT_TRUE(Notice_reasons().empty());
    EXPECT_TRUE(Sent_with(LINK_CODE_END_CONNECTION).empty());
    EXPECT_NE(Db_getval(syst_uconn_info, 3), 255);
    EXPECT_EQ(Db_getval(info_test_flag, TF_IDLE_DISCONNECTS), 0);
}

TEST_F(Controller_link, EndOfConnectionFreesTheSlot)
{
    Occupy_slot(2, GATEWAY_B, PORT_B);
    Receive({LINK_CODE_END_CONNECTION, Dbif_of(GATEWAY_B), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
             {}, 0, PORT_B});
    EXPECT_EQ(Db_getval(syst_uconn_info, 3), 255);
    EXPECT_EQ(Db_getval(syst_auth_level, 3), AUTH_NONE);
    EXPECT_EQ(Db_getval(syst_num_of_connected_units), 1);
}

class Gateway_link : public Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        Start_unit(UNIT_GATEWAY, GATEWAY_A);
    }

    // The data the controller would send as block 2, the last: the connection table with this
    // gateway in slot 2.
    static std::vector<uint8_t> Final_block_data()
    {
        Db_putval(4 * 20 + 3, syst_uconn_info, 3);
        selected_param_list list{};
        list.count = 1;
        list.pnums[0] = syst_uconn_info;
        xfer_ctx ctx{};
        static uint8_t buf[XFER_LINK_BLOCK + XFER_SLACK];
        EXPECT_EQ(Db_prepare_to_save(&ctx, buf, XFER_LINK_BLOCK, XFER_KIND_LIST, &list), AOK);
        EXPECT_EQ(Db_save(&ctx), XFER_FINISHED);
        std::vector<uint8_t> data(buf, buf + ctx.last_block_length);
        data[1] = 2;  // the number of the last block
        Db_putval(255, syst_uconn_info, 3);
        return data;
    }

    // Block 1 of a load: this gateway in slot 2.
    static std::vector<uint8_t> First_block_data()
    {
        std::vector<uint8_t> block(39, 0);
        block[26] = 3;
        return block;
    }
};

TEST_F(Gateway_link, FinalBlockConnectsAndSupervisionStarts)
{
    const std::vector<uint8_t> data = Final_block_data();
    const std::vector<uint8_t> block = First_block_data();
    Receive({LINK_CODE_DB_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, block, 1});
    EXPECT_EQ(this_uconn, 3);
    Advance_seconds(30);
    EXPECT_TRUE(Sent_with(LINK_CODE_KEEP_ALIVE).empty()) << "no supervision before the final block";
    Receive({LINK_CODE_DB_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, data, 2});
    EXPECT_EQ(Db_getval(syst_num_of_connected_units), 2);
    const std::vector<sent_msg> acks = Sent_with(LINK_CODE_DB_BLOCK_REQUEST);
    ASSERT_EQ(acks.size(), 2u);
    EXPECT_EQ(acks[0].payload, (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(acks[1].payload, (std::vector<uint8_t>{2}));
    EXPECT_EQ(acks[0].dst, Dbif_of(CONTROLLER));
    Advance_seconds(30);
    EXPECT_EQ(Sent_with(LINK_CODE_KEEP_ALIVE).size(), 1u);
    // The controller stays silent: the gateway ends at the second idle check.
    Advance_seconds(90);
    EXPECT_EQ(Shutdowns(), 1);
    EXPECT_EQ(Log_count("connection lost"), 1);
}

// A start of the link task is followed by a connect and a new load: block 1 of that load is
// taken as the first block, whatever the load before it reached.
TEST_F(Gateway_link, AStartBeginsTheNextLoadAtBlockOne)
{
    const std::vector<uint8_t> data = Final_block_data();
    const std::vector<uint8_t> block = First_block_data();
    Receive({LINK_CODE_DB_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, block, 1});
    Receive({LINK_CODE_DB_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, data, 2});
    ASSERT_EQ(this_uconn, 3);

    Start_unit(UNIT_GATEWAY, GATEWAY_A);
    EXPECT_EQ(this_uconn, 0);
    Receive({LINK_CODE_DB_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, block, 1});
    const std::vector<sent_msg> acks = Sent_with(LINK_CODE_DB_BLOCK_REQUEST);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(acks[0].payload, (std::vector<uint8_t>{1, 0, 0})) << "block 1 acknowledged, not refused";
    EXPECT_EQ(this_uconn, 3);
    EXPECT_EQ(Log_count("expecting block"), 0);
}

// The end of a load folds the message statistics of the start into the database's totals, and
// names each device file that a node uses and that failed to load, and no other.
TEST_F(Gateway_link, TheEndOfTheLoadCountsTheStartsBuffersAndNamesTheFilesThatFailed)
{
    // A message to the refrigeration task counted before the database was ready.
    Init_buffer_statistics();
    ok_to_access_db = false;
    task_msg* m = kernel_test::New_message(0);
    ASSERT_NE(m, nullptr);
    Trace_task_message(m, refriid);
    Release_buffer(m, refriid);
    ok_to_access_db = true;
    Db_putval(1, syst_bufstats_enable_pc);
    const int32_t received = Db_getval(info_task_task_buffers, refriid - 199, 2);

    // Node 5 uses slot 1, whose file is not there; slot 3 names a file no node uses.
    const int pidx = Db_pidx(octl_generic_file_idx);
    db_change_hook_override[pidx] = test_hooks::Accept_every_value;  // the load runs below
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, 5), AOK);
    db_change_hook_override[pidx] = nullptr;
    Db_puts("nofile.gdf", octl_generic_filename, 1);
    Db_puts("unused.gdf", octl_generic_filename, 3);
    Clear_device_slots();
    msg_box.text[0] = 0;
    Finish_database_load();
    EXPECT_EQ(Db_getval(info_task_task_buffers, refriid - 199, 2), received + 1) << "the start's message is counted";
    // "%-20.20s %-14.14s" of the phrase and the file name.
    EXPECT_STREQ(msg_box.text, "Unable to load file  nofile.gdf    ");
    EXPECT_STREQ(msg_box.title, "Press any key to continue ...");
    EXPECT_EQ(std::strstr(msg_box.text, "unused.gdf"), nullptr) << "a file no node uses is not named";
    Message_box(0, nullptr, nullptr, nullptr);
    Clear_device_slots();
}

// A gateway tells in words what became of its connect request, on its console and on its LCD's
// top line, and keeps asking while the answer may change: a request nobody answers and one the
// controller refuses for want of a free connection are asked again every 10 s until the
// controller takes it; a database version that differs ends the gateway.
TEST_F(Gateway_link, TheConnectRequestIsAskedAgainUntilTakenAndEveryRefusalSaysWhy)
{
    auto notice = [](uint8_t reason, int from = CONTROLLER) {
        std::vector<uint8_t> p = {reason};
        const std::string text = "text of the controller's language";
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
        Receive({LINK_CODE_CONNECTION_NOTICE, Dbif_of(from), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, p});
    };
    auto asked = [] { return int(Sent_with(LINK_CODE_CONNECT).size()); };
    this_38_addr = CONTROLLER;
    Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
    EXPECT_EQ(asked(), 1);
    top_line_msg[0] = 0;

    // Nobody answers: the gateway says so once and asks again every 10 s.
    Advance_seconds(9);
    EXPECT_EQ(asked(), 1);
    Advance_seconds(1);
    EXPECT_EQ(asked(), 2);
    Advance_seconds(10);
    EXPECT_EQ(asked(), 3);
    EXPECT_EQ(Log_count("No answer from the controller (unit 3) to this gateway's connect request"), 1);
    EXPECT_STREQ(top_line_msg, "We are not connected");

    // Refused for want of a free connection: said once, asked again.
    notice(REASON_NO_CONNECTIONS);
    notice(REASON_NO_CONNECTIONS);
    EXPECT_EQ(Log_count("The controller (unit 3) refused the connection: No available connections on QR7-MV430; "
                        "asking again every 10 s"),
              1);
    EXPECT_STREQ(top_line_msg, "No available connections on QR7-MV430");
    Advance_seconds(10);
    EXPECT_EQ(asked(), 4);
    EXPECT_EQ(Log_count("No answer from the controller"), 1) << "a refused request is no silence";

    // A notice from another unit is refused; it changes nothing.
    notice(REASON_VERSION, CONTROLLER + 1);
    EXPECT_EQ(Shutdowns(), 0);

    // The controller takes it: the load starts, nothing is asked again, a late refusal of a
    // request sent meanwhile is passed over.
    Receive({LINK_CODE_START_DATAFLOW, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, {}});
    EXPECT_EQ(Log_count("The controller (unit 3) took the connection: its database loads"), 1);
    EXPECT_STREQ(top_line_msg, "");
    Advance_seconds(30);
    EXPECT_EQ(asked(), 4);
    notice(REASON_NO_CONNECTIONS);
    EXPECT_EQ(Log_count("refused the connection"), 1);
    EXPECT_STREQ(top_line_msg, "");

    // Other notices are said as they come.
    notice(REASON_RETRIEVE_ERROR);
    EXPECT_EQ(Log_count("The controller (unit 3) says: Error while retrieving database from QR7-MV430"), 1);

    // A version that differs ends the gateway.
    Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
    notice(REASON_VERSION);
    EXPECT_EQ(Log_count("The controller (unit 3) refused the connection: Version Incompatibility; this gateway ends"), 1);
    EXPECT_EQ(Shutdowns(), 1);
    Advance_seconds(20);
    EXPECT_EQ(asked(), 5) << "an ended gateway asks no more";
    EXPECT_EQ(Log_count("UNKNOWN WRITE FNC CODE"), 0);
}

TEST_F(Gateway_link, RepliesAreLoggedNeverAnswered)
{
    struct row {
        uint16_t code;
        uint8_t rc, seq;
        std::vector<uint8_t> payload;
        const char* log;
    };
    const row rows[] = {
        {254, 0x20, 0, {}, "WRITERTC request was successful"},
        {254, 0x21, 1, {}, "ERROR from RTC (READRTC denied): 33"},
        {255, 0x22, 0, {}, "ERROR from QRC52X (WRITE52X denied): 34"},
        {833, 0x30, 0, {}, "READ38 request to Unit 3 was successfully returned"},
        {833, 0x21, 0, {'n', 'o', '!', 0}, "READ38 request to Unit 3 was denied:"},
        {32776, 0x20, 0, {}, "UNKNOWN CMDRET CODE(32): fnc=32776"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.log);
        Receive({r.code, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), r.rc, r.payload, r.seq});
        EXPECT_EQ(Log_count(r.log), 1);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Gateway_link, TheStartOfTheDataFlowAndNameChangesAreTakenQuietlyFromItsControllerOnly)
{
    // The notice that the load begins, and the announcement that the controller renamed its
    // store (the parameter number 4829; the name itself comes with its change record).
    const struct {
        uint16_t code;
        std::vector<uint8_t> payload;
    } notices[] = {{LINK_CODE_START_DATAFLOW, {}}, {LINK_CODE_NAME_CHANGE, {0x12, 0xDD}}};
    for (const auto& n : notices) {
        SCOPED_TRACE(n.code);
        const int errors = Log_count("ERROR");
        Receive({n.code, uint16_t(CONTROLLER * 256 + 201), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, n.payload});
        EXPECT_EQ(Log_count("ERROR"), errors);
        EXPECT_EQ(Log_count("UNKNOWN"), 0);
        EXPECT_TRUE(Sent().empty());
        Receive({n.code, Dbif_of(4), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, n.payload});
        const std::string refusal = "ERROR: code " + std::to_string(n.code) + " from unit 4 refused";
        EXPECT_EQ(Log_count(refusal + " (not a connected unit)"), 1);
    }
}

TEST_F(Gateway_link, EndOfConnectionOnlyFromItsController)
{
    Receive({LINK_CODE_END_CONNECTION, Dbif_of(4), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, {}});
    EXPECT_EQ(Shutdowns(), 0);
    Receive({LINK_CODE_END_CONNECTION, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY, {}});
    EXPECT_EQ(Shutdowns(), 1);
}

}  // namespace

}  // namespace link_task_test_file
