// Payload byte order by function code: the big-endian form each code takes going out, the
// round trip back in, and the malformed payloads that are refused; the checked receive of link
// records; the byte layouts, the hexadecimal text and the address helpers.
#include <gtest/gtest.h>

#include "Database/formats.h"
#include "network/nodes/node_types.h"
#include "network/nodes/octl.h"
#include "network/tests/link_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace payload_order_test_file {

namespace {

using namespace link_test;

class Payload_order : public Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        Start_unit(UNIT_CONTROLLER, CONTROLLER);
    }

    static task_msg Message(uint16_t code, const std::vector<uint8_t>& payload, uint8_t seq = 0)
    {
        task_msg m{};
        Msg_set_kind(&m, MSG_KIND_DATA);
        Msg_set_code(&m, code);
        Msg_set_seq(&m, seq);
        Msg_set_dst(&m, Dbif_of(GATEWAY_A));
        // An empty vector may hand out a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (!payload.empty()) std::memcpy(Msg_payload(&m), payload.data(), payload.size());
        Msg_set_len(&m, uint16_t(payload.size()));
        return m;
    }

    static std::vector<uint8_t> Payload(const task_msg& m)
    {
        return std::vector<uint8_t>(Msg_payload(&m), Msg_payload(&m) + Msg_len(&m));
    }
};

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(Payload_order, ConversionByCodeAndBackAgain)
{
    // The 20-byte form has a 16-byte header, made of three 32-bit fields, a 16-bit one and two
    // plain bytes, followed by a 32-bit sample. The literal host bytes are low byte first, so the
    // row presumes a little-endian host.
    const std::vector<uint8_t> history_20 = Cat({{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 9, 9},
                                                 {0x78, 0x56, 0x34, 0x12}});
    const std::vector<uint8_t> history_20_wire = Cat({{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 4, 9, 9},
                                                      {0x12, 0x34, 0x56, 0x78}});
    // The 0xAB fill looks the same reversed or not, so this case shows just that the 32-bit field
    // at offset 512 is converted: its low byte moves from 512 to 515.
    std::vector<uint8_t> page(528, 0xAB), page_wire(528, 0xAB);
    page[512] = 1;
    page_wire[515] = 1;
    struct row {
        const char* name;
        uint16_t code;
        // Matters for code 822: block 1 begins with the release levels, whose fields are
        // converted, while block 2 is plain data and stays as it is.
        uint8_t seq;
        std::vector<uint8_t> host, wire;
    };
    // In a change record the parameter number is followed by a byte whose high half selects the
    // value type and whose low half counts the 16-bit indexes. So 0x01 is a byte value with one
    // index, 0x10 a word with none, and 0x50 a text whose next byte is its length. The value
    // 70000, or 0x00011170, becomes 0, 1, 0x11, 0x70. The build stamp row is marked DB_WORD yet
    // carries a 32-bit value, so parameter 1001 is converted as four bytes.
    const row rows[] = {
        {"connect version", 821, 0, Ne32(2077), {0, 0, 0x08, 0x1D}},
        {"box timeout", 256, 0, {8, 11, 0, 0, 1, 0, 0, 0, 'A'}, {8, 11, 0, 0, 0, 0, 0, 1, 'A'}},
        {"first block levels", 822, 1, Cat({Ne16(7), Ne32(1), Ne32(2), {1, 2, 3, 4, 5, 6}}),
         Cat({Be16(7), {0, 0, 0, 1}, {0, 0, 0, 2}, {1, 2, 3, 4, 5, 6}})},
        {"data block as bytes", 822, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"block request with level", 823, 0, Cat({{1}, Ne16(300)}), Cat({{1}, Be16(300)})},
        {"block request without", 823, 0, {5}, {5}},
        {"change: byte, word, tenths, long, text", 824, 0,
         Cat({Ne16(1002), {0x01}, Ne16(2), {7},
              Ne16(1034), {0x10}, Ne16(40000),
              Ne16(1123), {0x20}, Ne16(25),
              Ne16(2213), {0xF0}, Ne32(70000),
              Ne16(4829), {0x50, 2, 'h', 'i'}}),
         Cat({Be16(1002), {0x01}, Be16(2), {7},
              Be16(1034), {0x10}, Be16(40000),
              Be16(1123), {0x20}, Be16(25),
              Be16(2213), {0xF0}, {0, 1, 0x11, 0x70},
              Be16(4829), {0x50, 2, 'h', 'i'}})},
        {"remote read of a word", 828, 0, Cat({{DB_WORD, 0}, Ne16(1034), Ne16(0), Ne16(1), Ne16(2), Ne16(3), Ne16(513)}),
         Cat({{DB_WORD, 0}, Be16(1034), Be16(0), Be16(1), Be16(2), Be16(3), Be16(513)})},
        {"build stamp", 828, 0, Cat({{DB_WORD, 0}, Ne16(1001), Ne16(0), Ne16(0), Ne16(0), Ne16(0), Ne32(5)}),
         Cat({{DB_WORD, 0}, Be16(1001), Be16(0), Be16(0), Be16(0), Be16(0), {0, 0, 0, 5}})},
        {"history samples of 20", 900, 0, history_20, history_20_wire},
        {"history page of 528", 900, 0, page, page_wire},
        {"name change", 32777, 0, Ne16(4660), {0x12, 0x34}},
        {"codes without conversion", 814, 0, {1, 2, 3}, {1, 2, 3}},
        {"save list", 902, 0, Cat({Ne16(4000), Ne16(99), Ne16(4010)}), Cat({Be16(4000), Be16(99), Be16(4010)})},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        task_msg m = Message(r.code, r.host, r.seq);
        ASSERT_EQ(Swap_message_payload(&m, SWAP_OUTGOING), 0);
        EXPECT_EQ(Payload(m), r.wire);
        ASSERT_EQ(Swap_message_payload(&m, SWAP_INCOMING), 0);
        EXPECT_EQ(Payload(m), r.host);
    }
}

TEST_F(Payload_order, RawRecordsFollowTheirLayout)
{
    const raw_layout* layout = Db_raw_layout(refr_suct_dewpt);
    ASSERT_NE(layout, nullptr);
    const int pidx = Db_pidx(refr_suct_dewpt);
    const int size = pdef[pidx].esize;
    std::vector<uint8_t> record(static_cast<size_t>(size), 0);
    for (int i = 0; i < size; ++i) record[size_t(i)] = uint8_t(i + 1);
    std::vector<uint8_t> wire = record;
    // The expected wire form is made with Swap_record_fields itself, so this test shows that the
    // change record applies the parameter's layout to the value, not that the layout is right.
    Swap_record_fields(wire.data(), layout);  // the layout's own reversal, field by field
    task_msg m = Message(824, Cat({Ne16(refr_suct_dewpt), {0x60, uint8_t(size)}, record}));
    ASSERT_EQ(Swap_message_payload(&m, SWAP_OUTGOING), 0);
    EXPECT_EQ(Payload(m), Cat({Be16(refr_suct_dewpt), {0x60, uint8_t(size)}, wire}));
    ASSERT_EQ(Swap_message_payload(&m, SWAP_INCOMING), 0);
    EXPECT_EQ(Payload(m), Cat({Ne16(refr_suct_dewpt), {0x60, uint8_t(size)}, record}));
}

// Object-control values go by the node type of the code: a rooftop object from 254 on carries
// its index in two bytes (254, then the rest); the long form (+13 = 20) of a rooftop message is
// left alone, while the QMC's is every 16-bit field; a raw record is reversed field by field;
// an index past the type's objects stops the conversion with a log line. A remote float read
// reverses each 32-bit value, a raw record each field of its layout.
TEST_F(Payload_order, ObjectControlAndRemoteValuesByTheirKind)
{
    const node_type_rec* rtc = Node_type(NODE_TYPE_RTC);
    int word = -1, raw = -1;
    // The two objects are looked up in the catalogue instead of fixed here, so the test follows
    // changes in the object list. This one needs an index from 254 on, to require the escape form,
    // and a two-byte value.
    for (int i = 254; i < rtc->object_count && word < 0; ++i)
        if (rtc->objects[i].wire_type == OCTL_WIRE_WORD && Octl_object_size(NODE_TYPE_RTC, i) == 2) word = i;
    // An object without a parameter number of its own stands for first_pnum plus its index. The
    // search takes the first raw object whose parameter has a layout.
    for (int i = 0; i < rtc->object_count && raw < 0; ++i)
        if (rtc->objects[i].wire_type == OCTL_WIRE_RAW &&
            Db_raw_layout(uint16_t(rtc->objects[i].pnum ? rtc->objects[i].pnum : rtc->first_pnum + i)))
            raw = i;
    // Both start at -1 and stay so if the search finds nothing; stopping here keeps them from
    // being used as indexes.
    ASSERT_GE(word, 254);
    ASSERT_GE(raw, 0);
    const uint16_t raw_pnum = uint16_t(rtc->objects[raw].pnum ? rtc->objects[raw].pnum : rtc->first_pnum + raw);
    const int raw_size = Octl_object_size(NODE_TYPE_RTC, raw);
    std::vector<uint8_t> record(static_cast<size_t>(raw_size), 0), record_wire;
    for (int i = 0; i < raw_size; ++i) record[size_t(i)] = uint8_t(i + 1);
    record_wire = record;
    Swap_record_fields(record_wire.data(), Db_raw_layout(raw_pnum));
    ASSERT_NE(record_wire, record);
    const uint8_t escape = uint8_t(word - 254);

    struct row {
        const char* name;
        uint16_t code;
        uint8_t rc;
        std::vector<uint8_t> host, wire;
    };
    const row rows[] = {
        {"rooftop object past 253", 254, 0, Cat({{254, escape}, Ne16(0x1234)}), {254, escape, 0x12, 0x34}},
        {"rooftop long form", 254, 20, Cat({{254, escape}, Ne16(0x1234)}), Cat({{254, escape}, Ne16(0x1234)})},
        {"rooftop raw record", 254, 0, Cat({{uint8_t(raw)}, record}), Cat({{uint8_t(raw)}, record_wire})},
        {"QMC every 16", 848, 20, Cat({Ne16(0x0102), Ne16(0x0304)}), {1, 2, 3, 4}},
        {"remote float read", 828, 0,
         Cat({{DB_FLOAT, 0}, Ne16(refr_suct_dewpt), Ne16(0), Ne16(1), Ne16(0), Ne16(0), Ne32(0x01020304)}),
         Cat({{DB_FLOAT, 0}, Be16(refr_suct_dewpt), Be16(0), Be16(1), Be16(0), Be16(0), {1, 2, 3, 4}})},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        task_msg m = Message(r.code, r.host);
        Msg_set_rc(&m, r.rc);
        ASSERT_EQ(Swap_message_payload(&m, SWAP_OUTGOING), 0);
        EXPECT_EQ(Payload(m), r.wire);
        ASSERT_EQ(Swap_message_payload(&m, SWAP_INCOMING), 0);
        EXPECT_EQ(Payload(m), r.host);
    }

    // A remote read of a raw parameter: each record of the answer by its layout.
    const int pidx = Db_pidx(refr_suct_dewpt);
    ASSERT_EQ(pdef[pidx].storage, DB_RAW);
    const int size = pdef[pidx].esize;
    std::vector<uint8_t> value(static_cast<size_t>(size), 0);
    for (int i = 0; i < size; ++i) value[size_t(i)] = uint8_t(0x40 + i);
    std::vector<uint8_t> value_wire = value;
    Swap_record_fields(value_wire.data(), Db_raw_layout(refr_suct_dewpt));
    task_msg m = Message(828, Cat({{DB_RAW, 0}, Ne16(refr_suct_dewpt), Ne16(0), Ne16(1), Ne16(0), Ne16(0), value}));
    ASSERT_EQ(Swap_message_payload(&m, SWAP_OUTGOING), 0);
    EXPECT_EQ(Payload(m), Cat({{DB_RAW, 0}, Be16(refr_suct_dewpt), Be16(0), Be16(1), Be16(0), Be16(0), value_wire}));

    // Past the rooftop's 350 objects: logged, and nothing after it converted.
    kernel_test::Log_clear();
    // The middle record is 254, 96, which means index 350, the first past the list. The value
    // before it is already converted and the one after it stays in host order, since without a
    // size the walk cannot find the next record.
    m = Message(254, Cat({{254, escape}, Ne16(0x1234), {254, 96}, {254, escape}, Ne16(0x5678)}));
    Swap_message_payload(&m, SWAP_OUTGOING);
    EXPECT_EQ(Payload(m), Cat({{254, escape, 0x12, 0x34}, {254, 96}, {254, escape}, Ne16(0x5678)}));
    EXPECT_EQ(Log_count("ERROR: OCTL EXTRACT data type unknown for pnum 350"), 1);
}

TEST_F(Payload_order, MalformedPayloadsAreRefused)
{
    struct row {
        const char* name;
        uint16_t code;
        std::vector<uint8_t> host;
    };
    // The five-index row supplies eleven bytes after the type byte, enough for five 16-bit indexes
    // and a byte value, so it is the count itself that is refused, not a lack of data. The text
    // row states 40 bytes but holds one, and the list of three bytes ends in half a number.
    const row rows[] = {
        {"short version", 821, {1, 2}},
        {"change record cut in its value", 824, Cat({Ne16(1034), {0x10, 1}})},
        {"change record with five indexes", 824, Cat({Ne16(1002), {0x05}, std::vector<uint8_t>(11, 0)})},
        {"text longer than the block", 824, Cat({Ne16(4829), {0x50, 40, 'x'}})},
        {"remote access header cut", 828, {1, 0, 2}},
        {"odd parameter list", 902, {1, 2, 3}},
        {"history shorter than its header", 901, {1, 2, 3}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        task_msg m = Message(r.code, r.host);
        EXPECT_EQ(Swap_message_payload(&m, SWAP_INCOMING), -1);
    }
}

TEST_F(Payload_order, LinkRecordsAreCheckedBeforeUse)
{
    // The slack of eight bytes lets the loop offer a size of LINK_RECORD_MAX + 1 that still lies
    // inside the array.
    uint8_t record[LINK_RECORD_MAX + 8] = {};
    put_u16le(record + 2, 880);
    put_u16le(record + 4, Dbif_of(GATEWAY_A));
    put_u16le(record + 6, Dbif_of(CONTROLLER));
    record[11] = LINK_RC_READ;
    struct row {
        const char* name;
        size_t size;
        uint16_t stated;
        int result;
    };
    // Each refused row breaks a length rule: 13 bytes is one short of the header, 17 bytes hold
    // three of payload while four are stated, and 529 exceeds what a payload may hold.
    const row rows[] = {
        {"shorter than a header", 13, 0, -1},
        {"longer than any message", LINK_RECORD_MAX + 1, 0, -1},
        {"states more than it holds", 14 + 3, 4, -1},
        {"states more than a payload", LINK_RECORD_MAX, 529, -1},
        {"well formed", 14, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        put_u16le(record + 12, r.stated);
        EXPECT_EQ(Link_receive(record, r.size), r.result);
    }
    EXPECT_EQ(link_bad_records, 4u);
    EXPECT_EQ(Sent_with(880).size(), 1u);  // the good one was answered
    // A record whose payload breaks its code's form is dropped too.
    put_u16le(record + 2, LINK_CODE_CHANGE_BLOCK);
    record[11] = LINK_RC_NO_REPLY;
    // Here the lengths agree, 14 + 3 = 17, so the refusal comes from the payload and not from the
    // header.
    put_u16le(record + 12, 3);
    EXPECT_EQ(Link_receive(record, 17), -1);
    EXPECT_EQ(link_bad_records, 5u);
    // The counter outlives this test, so it goes back to zero for the tests that follow.
    link_bad_records = 0;
}

TEST(Payload_helpers, LayoutsHexAndAddresses)
{
    uint8_t buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The first byte counts the fields, then come their widths. The entry 9 takes no bytes, so the
    // sum is 1 + 2 + 4 = 7: bytes 2 and 3 change places, 4 to 7 are reversed and the eighth stays.
    const uint8_t layout[] = {4, 1, 2, 9, 4};
    EXPECT_EQ(Swap_by_layout(buf, layout), 7);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 8), (std::vector<uint8_t>{1, 3, 2, 7, 6, 5, 4, 8}));
    // One four-byte field does not fit the limit of two given as the third argument, so the result
    // is 0.
    const uint8_t too_long[] = {1, 4};
    EXPECT_EQ(Swap_by_layout(buf, too_long, 2), 0);

    char hex[3];
    EXPECT_STREQ(Byte_to_hex(hex, 0x0F), "0F");
    EXPECT_STREQ(Byte_to_hex(hex, 0xA0), "A0");

    struct row {
        const char* text;
        int result;
        uint8_t bytes[4];
    };
    // Parts are read with C number prefixes, so 0x0A is 10 and the leading zero makes 010 octal,
    // which is 8. Refused are fewer or more than four parts, an empty part, a part above 255 and
    // trailing characters.
    const row rows[] = {
        {"192.168.1.20", 0, {192, 168, 1, 20}},
        {"10.0.0.1", 0, {10, 0, 0, 1}},
        {"255.255.255.255", 0, {255, 255, 255, 255}},
        {"0x0A.010.0.1", 0, {10, 8, 0, 1}},
        {"192.168.1", -1, {}},
        {"1.2.3.4.5", -1, {}},
        {"256.1.1.1", -1, {}},
        {"1..2.3", -1, {}},
        {"1.2.3.4x", -1, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        uint32_t address = 0;
        ASSERT_EQ(Parse_ip_address(r.text, &address), r.result);
        if (r.result == 0) {
            EXPECT_EQ(std::memcmp(&address, r.bytes, 4), 0);
        }
    }
    char text[16];
    // Here the first part is the top byte of the number: 0xC0 is 192, 0xA8 is 168, 0x01 is 1 and
    // 0x14 is 20. On a little-endian host this is not the form the parser stores, which has the
    // first part at the lowest address.
    ASSERT_EQ(Format_ip_address(0xC0A80114u, text), 0);
    EXPECT_STREQ(text, "192.168.1.20");
    // Twelve bytes are too few for the joined name, so it is cut to eleven characters and stays
    // terminated.
    char host[12];
    Join_host_name("store", "example.com", host, sizeof host);
    EXPECT_STREQ(host, "store.examp");
}

}  // namespace

// The release-level record a gateway receives with the first database block lands in its own
// release level, database times and the controller's six-byte node id.
TEST_F(Payload_order, ReleaseLevelsUnpackIntoTheirParameters)
{
    uint8_t record[16];
    // The record is low byte first: level at 0, times at 2 and 6, node id from 10. Distinct bytes
    // within each field reveal a wrong offset or order.
    const uint8_t wire[16] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01,
                              1, 2, 3, 4, 5, 6};
    std::memcpy(record, wire, sizeof record);
    EXPECT_EQ(Unpack_release_levels(record), 16);
    EXPECT_EQ(Db_getval(quik_rl_38), 0x1234);
    EXPECT_EQ(Db_getval(quik_new_db_time), 0x12345678);
    EXPECT_EQ(Db_getval(quik_first_47_time), 0x01020304);
    uint8_t id[6] = {};
    ASSERT_EQ(Db_getb(id, quik_38_neuron_id, ALL), AOK);
    EXPECT_EQ(std::vector<uint8_t>(id, id + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    for (const std::string& line : Log()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

}  // namespace payload_order_test_file
