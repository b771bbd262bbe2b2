// Tests of the pending parameter-change block: the record of each storage type and value range,
// the link-state rule, the flush of a full block as 829 to this unit's DBIF, and the discard
// while fewer than two units are connected.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "network/param_changes.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace queue_param_change_test_file {

namespace {

// A copy of one message's header fields and payload, so a test can check them after the buffer has
// been released.
struct received {
    uint16_t code, src, dst;
    uint8_t sub, seq, link_class, rc;
    std::vector<uint8_t> payload;
};
// Filled in order of arrival. It outlives a single test, so SetUp clears it.
std::vector<received> dbif_messages;

// Entry of task 200 in these tests. It copies everything before Release_buffer, since the buffer
// may not be read afterwards.
void Dbif_entry(task_msg* msg)
{
    Mark_task_running(200);
    const uint8_t* p = Msg_payload(msg);
    dbif_messages.push_back({Msg_code(msg), Msg_src(msg), Msg_dst(msg), Msg_subaddr(msg),
                             Msg_seq(msg), Msg_link_class(msg), Msg_rc(msg),
                             std::vector<uint8_t>(p, p + Msg_len(msg))});
    Release_buffer(msg, 200);
}

// Returns the first index where both storage and element size match. Without a match the test is
// marked failed but goes on with parameter 0, as ADD_FAILURE does not stop it.
int Find_param(uint8_t storage, uint8_t esize)
{
    for (int i = 0; i < PARAM_COUNT; ++i)
        if (pdef[i].storage == storage && pdef[i].esize == esize) return i;
    ADD_FAILURE() << "no parameter of storage " << int(storage);
    return 0;
}

// Returns a copy, so a block taken before a flush can still be compared with the payload sent
// later.
std::vector<uint8_t> Pending()
{
    int length = 0;
    const uint8_t* p = Pending_param_changes(&length);
    return std::vector<uint8_t>(p, p + length);
}

class Change_queue : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        this_unit_addr = 3;
        this_38_addr = 3;
        Set_task_entry(200, Dbif_entry);
        Kernel_start();
        // With no unit connected the flush discards what an earlier test left instead of sending
        // it. The count then goes to 2, so that the tests can queue and send.
        Connected(0);
        Flush_param_changes();  // starts from an empty block
        Connected(2);
        dbif_messages.clear();
    }

    void TearDown() override
    {
        Connected(0);
        Flush_param_changes();
        this_unit_addr = this_38_addr = 0;
        Kernel_fixture::TearDown();
    }

    static void Connected(int units) { Db_putval(units, syst_num_of_connected_units); }
};

// Low byte first: 829 (0x033D) becomes 3D 03.
std::vector<uint8_t> Le16(int v) { return {uint8_t(v), uint8_t(v >> 8)}; }

TEST_F(Change_queue, RecordsCarryTheValueInItsSmallestForm)
{
    const int byte = Find_param(DB_BYTE, 1), lng = Find_param(DB_LONG, 4);
    const int f2 = Find_param(DB_FLOAT, 2), f4 = Find_param(DB_FLOAT, 4);
    // A long takes the first form that fits: one byte for 0 to 255, signed 16 bits, unsigned 16
    // bits, then 32 bits. 40000 (0x9C40) is above 32767, so it goes out as 40 9C with code 1;
    // -40000 fits neither 16-bit form and needs four bytes.
    struct value_case {
        int pidx;
        int32_t value;
        uint8_t code;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {byte, 200, 0, {200}},
        {lng, 255, 0, {255}},
        {lng, -5, 3, {0xFB, 0xFF}},
        {lng, 32767, 3, {0xFF, 0x7F}},
        {lng, 40000, 1, {0x40, 0x9C}},
        {lng, 70000, 4, {0x70, 0x11, 0x01, 0x00}},
        {lng, -40000, 4, {0xC0, 0x63, 0xFF, 0xFF}},
        {f2, 5, 2, {0x05, 0x00}},  // tenths keep their own form, however small
        {f2, -3, 2, {0xFD, 0xFF}},
        {f4, 123456, 15, {0x40, 0xE2, 0x01, 0x00}},
    };
    for (const value_case& c : cases) {
        // Pending returns the whole block, so each case has to start from an empty one.
        Connected(0);
        Flush_param_changes();
        Connected(2);
        const intptr_t value = c.value;
        Queue_param_change(&value, c.pidx, 0);
        std::vector<uint8_t> expected = Le16(pdef[c.pidx].pnum);
        // The high half of this byte is the value code and the low half the number of indexes,
        // here 0. Code 15 gives F0.
        expected.push_back(uint8_t(c.code << 4));
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(Pending(), expected) << "pidx " << c.pidx << " value " << c.value;
    }
}

TEST_F(Change_queue, TextRawAndIndexes)
{
    const int text = Find_param(DB_TEXT, 16), raw = Find_param(DB_RAW, 8);
    uint8_t text_bytes[16] = {'A', 'B'};
    const uint8_t raw_bytes[8] = {1, 0, 3, 4, 5, 6, 7, 8};
    intptr_t value = reinterpret_cast<intptr_t>(text_bytes);
    Queue_param_change(&value, text, 2, 3, 0x0102);
    std::vector<uint8_t> expected = Le16(pdef[text].pnum);
    // 0x52 is code 5 with two indexes. Index 0x0102 follows as 2, 1; then comes the text length 2,
    // without the zero bytes that fill the field.
    expected.insert(expected.end(), {0x52, 3, 0, 2, 1, 2, 'A', 'B'});
    EXPECT_EQ(Pending(), expected);

    value = reinterpret_cast<intptr_t>(raw_bytes);
    Queue_param_change(&value, raw, 6, 1, 2, 3, 4);  // at most four indexes
    // Six indexes are announced but 0x64 carries four. All eight bytes follow the length, as a
    // zero byte does not end a raw value the way it ends a text.
    const std::vector<uint8_t> raw_record = {0x64, 1, 0, 2, 0, 3, 0, 4, 0, 8, 1, 0, 3, 4, 5, 6, 7, 8};
    expected.insert(expected.end(), {uint8_t(pdef[raw].pnum), uint8_t(pdef[raw].pnum >> 8)});
    expected.insert(expected.end(), raw_record.begin(), raw_record.end());
    EXPECT_EQ(Pending(), expected);
}

TEST_F(Change_queue, ControllerQueuesOnlyWithTwoUnitsGatewayAlways)
{
    const int lng = Find_param(DB_LONG, 4);
    const intptr_t value = 1;
    Connected(1);
    Queue_param_change(&value, lng, 0);
    EXPECT_TRUE(Pending().empty());

    unit_type = UNIT_GATEWAY;
    Queue_param_change(&value, lng, 0);
    // Two bytes of parameter number, the code byte and one byte for the value 1.
    EXPECT_EQ(Pending().size(), 4u);

    // Fewer than two units: the flush discards the block and sends nothing.
    Flush_param_changes();
    Run_queued_tasks();
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(dbif_messages.empty());
}

TEST_F(Change_queue, FullBlockIsSentAs829ToThisUnitsDbif)
{
    const int lng = Find_param(DB_LONG, 4);
    const intptr_t value = 70000;  // seven bytes a record
    // 75 records of 7 bytes make 525, which still fits; the next would make 532.
    for (int i = 0; i < 75; ++i) Queue_param_change(&value, lng, 0);
    const std::vector<uint8_t> first_block = Pending();
    ASSERT_EQ(first_block.size(), 525u);
    Run_queued_tasks();
    EXPECT_TRUE(dbif_messages.empty()) << "nothing sent while the block has room";

    // The 76th record pushes out the full block first and then opens the next one, so 7 bytes
    // remain pending.
    Queue_param_change(&value, lng, 0);
    Run_queued_tasks();
    ASSERT_EQ(dbif_messages.size(), 1u);
    const received& m = dbif_messages[0];
    EXPECT_EQ(m.code, 829);
    // Unit in the high byte, task in the low byte.
    EXPECT_EQ(m.src, 3 * 256 + 200);
    EXPECT_EQ(m.dst, 3 * 256 + 200);
    EXPECT_EQ(m.sub, 0);
    EXPECT_EQ(m.seq, 0);
    EXPECT_EQ(m.link_class, 0);  // port bits clear: the message stays in this unit
    EXPECT_EQ(m.rc, 2);
    EXPECT_EQ(m.payload, first_block);
    EXPECT_EQ(Pending().size(), 7u);

    Flush_param_changes();
    Run_queued_tasks();
    ASSERT_EQ(dbif_messages.size(), 2u);
    EXPECT_EQ(dbif_messages[1].payload.size(), 7u);
    EXPECT_TRUE(Pending().empty());

    Flush_param_changes();  // an empty block sends nothing
    Run_queued_tasks();
    EXPECT_EQ(dbif_messages.size(), 2u);
    EXPECT_EQ(disabled_interrupt_level, 0);
}

TEST_F(Change_queue, BadArgumentsAreRefusedWithAnError)
{
    const intptr_t value = 1;
    // Here the pointer passed is valid, but the text address it holds is null.
    const intptr_t no_bytes = 0;
    // PARAM_COUNT is one past the last valid index. Each of the three calls must log one error and
    // leave the block empty.
    Queue_param_change(&value, PARAM_COUNT, 0);
    Queue_param_change(nullptr, 0, 0);
    Queue_param_change(&no_bytes, Find_param(DB_TEXT, 16), 0);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Log_count("ERROR: Queue_param_change"), 3);
}

}  // namespace

}  // namespace queue_param_change_test_file
