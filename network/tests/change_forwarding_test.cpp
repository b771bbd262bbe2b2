// Forwarding of parameter changes over the link: a global write on either unit reaches the
// partners as 824 in link order, a controller relays a gateway's changes to the other gateways
// but never back to the sender, applied changes are not forwarded again, and changes made
// while a gateway loads wait until the load has ended.
#include <gtest/gtest.h>

#include "Mmi/editor.h"
#include "network/tests/link_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace change_forwarding_test_file {

namespace {

using namespace link_test;

// One change record as the link carries it (big-endian).
std::vector<uint8_t> Wire_record(int pnum, uint8_t header, std::vector<uint8_t> rest)
{
    std::vector<uint8_t> r = {uint8_t(pnum >> 8), uint8_t(pnum), header};
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

class Controller_changes : public Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        Start_unit(UNIT_CONTROLLER, CONTROLLER);
        Occupy_slot(1, GATEWAY_A, PORT_A);
        Occupy_slot(2, GATEWAY_B, PORT_B);
        Restart_flush_timer();
        Advance_seconds(3);
        Sent().clear();
    }

    static std::vector<int> Ports_of(const std::vector<sent_msg>& v)
    {
        std::vector<int> ports;
        for (const sent_msg& s : v) ports.push_back(s.port);
        return ports;
    }
};

TEST_F(Controller_changes, GlobalWriteReachesEveryGatewayInLinkOrder)
{
    struct row {
        const char* name;
        uint16_t pnum;
        int32_t value;
        std::vector<uint8_t> wire;
    };
    const row rows[] = {
        {"one byte", refr_num_of_sctn_groups, 4, Wire_record(1002, 0x00, {4})},
        {"word above a signed 16", refr_case_lights_timeout, 40000, Wire_record(1034, 0x10, {0x9C, 0x40})},
        {"negative long as signed 16", dlim_max_emergency_load, -5, Wire_record(2213, 0x30, {0xFF, 0xFB})},
        {"long beyond 16 bits", dlim_max_emergency_load, 70000, Wire_record(2213, 0x40, {0, 1, 0x11, 0x70})},
        {"long that fits a byte", dlim_max_emergency_load, 255, Wire_record(2213, 0x00, {0xFF})},
        {"positive long above a byte as signed 16", dlim_max_emergency_load, 300, Wire_record(2213, 0x30, {0x01, 0x2C})},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Sent().clear();
        ASSERT_EQ(Gl_putval(r.value, r.pnum), AOK);
        Advance_seconds(2);
        const std::vector<sent_msg> blocks = Sent_with(LINK_CODE_CHANGE_BLOCK);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(Ports_of(blocks), (std::vector<int>{PORT_A, PORT_B}));
        for (const sent_msg& b : blocks) {
            EXPECT_EQ(b.wire, r.wire);
            EXPECT_EQ(b.dst, Dbif_of(GATEWAY_A));
            EXPECT_EQ(b.src, Dbif_of(CONTROLLER));
            EXPECT_EQ(b.rc, LINK_RC_NO_REPLY);
        }
    }
    // The same element twice within one flush: two records, in order.
    Sent().clear();
    Gl_putval(1, refr_num_of_sctn_groups);
    Gl_putval(2, refr_num_of_sctn_groups);
    Advance_seconds(2);
    const std::vector<sent_msg> blocks = Sent_with(LINK_CODE_CHANGE_BLOCK);
    ASSERT_EQ(blocks.size(), 2u);
    std::vector<uint8_t> both = Wire_record(1002, 0, {1});
    const std::vector<uint8_t> second = Wire_record(1002, 0, {2});
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(blocks[0].wire, both);
}

TEST_F(Controller_changes, GatewayChangeIsAppliedAndRelayedButNeverEchoed)
{
    std::vector<uint8_t> block;
    // Records in the sender's order: 1002 byte, syst_store_name text, rfsg_mlc_target_offst tenths.
    const auto add = [&](std::vector<uint8_t> r) { block.insert(block.end(), r.begin(), r.end()); };
    add({0xEA, 0x03, 0x00, 3});
    add({uint8_t(syst_store_name & 0xFF), uint8_t(syst_store_name >> 8), 0x50, 5, 'S', 'h', 'o', 'p', '1'});
    add({uint8_t(1123 & 0xFF), uint8_t(1123 >> 8), 0x20, 25, 0});
    Receive({LINK_CODE_CHANGE_BLOCK, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
             block, 0, PORT_A});
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 3);
    char name[32] = "";
    Db_gets(name, syst_store_name);
    EXPECT_STREQ(name, "Shop1");
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_mlc_target_offst), 2.5f);
    const std::vector<sent_msg> relayed = Sent_with(LINK_CODE_CHANGE_BLOCK);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0].port, PORT_B);
    EXPECT_EQ(relayed[0].payload, block);
    Advance_seconds(4);  // the applied changes are not forwarded again
    EXPECT_EQ(Sent_with(LINK_CODE_CHANGE_BLOCK).size(), 1u);
}

// What a gateway changes is a change of the controller's database, unsaved as an edit on the
// controller is: the end of the run warns of it and the data folder's mark shows it. A record
// that stores the value already held (a gateway's start sends its own navigation settings) is
// no change; nor is a block whose records all are refused.
TEST_F(Controller_changes, AChangeFromAGatewayIsUnsaved)
{
    struct row {
        const char* what;
        std::vector<uint8_t> block;
        uint8_t dirty;
    } rows[] = {
        {"a new value", {0xEA, 0x03, 0x00, 3}, 1},
        {"the value held", {0xEA, 0x03, 0x00, 3}, 0},
        {"a refused value", {0xEA, 0x03, 0x00, 200}, 0},
        {"a new text", {uint8_t(syst_store_name & 0xFF), uint8_t(syst_store_name >> 8), 0x50, 4, 'S', 'h', 'o', 'p'}, 1},
    };
    Db_putval(0, refr_num_of_sctn_groups);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        bDbDirty = 0;
        Receive({LINK_CODE_CHANGE_BLOCK, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, r.block, 0,
                 PORT_A});
        EXPECT_EQ(bDbDirty, r.dirty);
    }
    bDbDirty = 0;
}

TEST_F(Controller_changes, BrokenBlockKeepsTheRecordsBeforeTheBreak)
{
    const std::vector<uint8_t> block = {0xEA, 0x03, 0x00, 4,    // 1002 := 4
                                        0xEA, 0x03, 0x90, 1};   // type 9: the block is broken
    Receive({LINK_CODE_CHANGE_BLOCK, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
             {block.begin(), block.begin() + 4}, 0, PORT_A});
    task_msg msg{};
    Msg_set_kind(&msg, MSG_KIND_DATA);
    Msg_set_code(&msg, LINK_CODE_CHANGE_BLOCK);
    std::memcpy(Msg_payload(&msg), block.data(), block.size());
    Msg_set_len(&msg, uint16_t(block.size()));
    Db_putval(0, refr_num_of_sctn_groups);
    EXPECT_EQ(Apply_change_block(&msg), 1);
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 4);
}

// A record whose index names a form that carries a pointer (a dimension list, a board-point
// list) is refused without touching the database; the records around it are applied.
TEST_F(Controller_changes, ARecordWithAPointerIndexFormIsRefused)
{
    struct row {
        const char* name;
        int pnum;
        std::vector<uint16_t> index;
    };
    const row rows[] = {
        {"dimension list", refr_case_lights_timeout, {DIMLIST, 0x1234}},
        {"dimension list with an item", refr_case_lights_timeout, {DIMLIST_OVERRIDE, 0x1234, 1}},
        {"board-point list", anlg_value_type, {BPLIST, 0x1234}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Db_putval(0, refr_num_of_sctn_groups);
        const int before = Db_getval(refr_case_lights_timeout);
        std::vector<uint8_t> block = {uint8_t(r.pnum & 0xFF), uint8_t(r.pnum >> 8), uint8_t(r.index.size())};
        for (uint16_t i : r.index) block.insert(block.end(), {uint8_t(i & 0xFF), uint8_t(i >> 8)});
        block.push_back(7);
        block.insert(block.end(), {0xEA, 0x03, 0x00, 5});  // 1002 := 5
        task_msg msg{};
        Msg_set_kind(&msg, MSG_KIND_DATA);
        Msg_set_code(&msg, LINK_CODE_CHANGE_BLOCK);
        std::memcpy(Msg_payload(&msg), block.data(), block.size());
        Msg_set_len(&msg, uint16_t(block.size()));
        EXPECT_EQ(Apply_change_block(&msg), 2);
        EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 5);
        EXPECT_EQ(Db_getval(refr_case_lights_timeout), before);
    }
}

TEST_F(Controller_changes, ChangesDuringAnUploadWaitForItsEnd)
{
    Db_putval(255, syst_uconn_info, 3);  // only one partner, which connects again
    Db_putval(255, syst_uconn_info, 2);
    Receive({LINK_CODE_CONNECT, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
             Ne32(IMG_VERSION_CURRENT), 1, PORT_A});
    ASSERT_TRUE(Link_transfer_active());
    Gl_putval(5, refr_num_of_sctn_groups);
    Advance_seconds(5);
    EXPECT_TRUE(Sent_with(LINK_CODE_CHANGE_BLOCK).empty());
    Receive({LINK_CODE_DB_BLOCK_REQUEST, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
             {1, 0, 0}, 0, PORT_A});
    EXPECT_TRUE(Sent_with(LINK_CODE_CHANGE_BLOCK).empty()) << "the data blocks are still on their way";
    for (int b = 2; Link_transfer_active() && b < BLOCK_ERROR; ++b)
        Receive({LINK_CODE_DB_BLOCK_REQUEST, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 {uint8_t(b)}, 0, PORT_A});
    const std::vector<sent_msg> blocks = Sent_with(LINK_CODE_CHANGE_BLOCK);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].wire, Wire_record(1002, 0, {5}));
}

TEST_F(Controller_changes, AGatewaysChangeReachesAGatewayThatLoadsOnlyAfterItsLoad)
{
    // Gateway B connects again and loads; gateway A, linked, makes a change meanwhile.
    Db_putval(255, syst_uconn_info, 3);
    Receive({LINK_CODE_CONNECT, Dbif_of(GATEWAY_B), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
             Ne32(IMG_VERSION_CURRENT), 1, PORT_B});
    ASSERT_TRUE(Link_transfer_active());
    const std::vector<uint8_t> block = {0xEA, 0x03, 0x00, 3};
    Receive({LINK_CODE_CHANGE_BLOCK, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, block, 0, PORT_A});
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 3);
    EXPECT_TRUE(Sent_with(LINK_CODE_CHANGE_BLOCK).empty()) << "B has not allocated what the change names yet";
    for (int b = 1; Link_transfer_active() && b < BLOCK_ERROR; ++b)
        Receive({LINK_CODE_DB_BLOCK_REQUEST, Dbif_of(GATEWAY_B), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 {uint8_t(b), 0, 0}, 0, PORT_B});
    ASSERT_FALSE(Link_transfer_active());
    const std::vector<sent_msg> relayed = Sent_with(LINK_CODE_CHANGE_BLOCK);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0].port, PORT_B);
    EXPECT_EQ(relayed[0].payload, block);
}

TEST_F(Controller_changes, NoPartnerLeavesThePendingBlockEmpty)
{
    Db_putval(255, syst_uconn_info, RANGE, 2, 4);
    Gl_putval(4, refr_num_of_sctn_groups);
    int length = -1;
    Pending_param_changes(&length);
    EXPECT_EQ(length, 0);
}

class Gateway_changes : public Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        Start_unit(UNIT_GATEWAY, GATEWAY_A);
        Db_putval(4 * 20 + 3, syst_uconn_info, 2);  // this gateway in slot 1
        Restart_flush_timer();
        Sent().clear();
    }
};

TEST_F(Gateway_changes, GlobalWriteReachesTheControllerAndAppliedOnesAreNotEchoed)
{
    Gl_putval(2, refr_num_of_sctn_groups);
    Advance_seconds(2);
    std::vector<sent_msg> blocks = Sent_with(LINK_CODE_CHANGE_BLOCK);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].dst, Dbif_of(CONTROLLER));
    EXPECT_EQ(blocks[0].src, Dbif_of(GATEWAY_A));
    EXPECT_EQ(blocks[0].wire, Wire_record(1002, 0, {2}));

    Receive({LINK_CODE_CHANGE_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY,
             {0xEA, 0x03, 0x00, 5}});
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 5);
    Advance_seconds(4);
    EXPECT_EQ(Sent_with(LINK_CODE_CHANGE_BLOCK).size(), 1u);
    // A change block from a unit other than its controller is refused.
    Receive({LINK_CODE_CHANGE_BLOCK, Dbif_of(4), Dbif_of(GATEWAY_A), LINK_RC_NO_REPLY,
             {0xEA, 0x03, 0x00, 1}});
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 5);
}

}  // namespace

}  // namespace change_forwarding_test_file
