// Object-control records: wire sizes, conversions to every wire type, id forms, the payload
// limits and refusals; the release-level record.
#include "network/nodes/octl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "kernel/tests/log_capture.h"
#include "network/nodes/node_types.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace octl_test_file {

namespace {

// A case-controller object list with one object of each wire form.
enum : int {
    // Each name is also the index of its row in test_objects, so the two lists must keep the same
    // order. OBJ_COUNT sizes the array and serves as the first index past its end.
    OBJ_BYTE, OBJ_WORD, OBJ_FLOAT, OBJ_SWORD, OBJ_LONG, OBJ_TEXT, OBJ_RAW, OBJ_TEMP_C, OBJ_DIFF_C,
    OBJ_SCALED_WORD, OBJ_SCALED_FLOAT, OBJ_NO_PARAM, OBJ_COUNT
};
// A row gives the parameter number, the two id bytes, the scale factor and the wire type. Ids
// start at 40 rather than at the row's index, so a test notices if the index were sent in place of
// the id.
const octl_object test_objects[OBJ_COUNT] = {
    {0, {40, 0}, 1, OCTL_WIRE_BYTE},
    {0, {41, 0}, 1, OCTL_WIRE_WORD},
    {0, {42, 0}, 1, OCTL_WIRE_FLOAT},
    {0, {43, 0}, 1, OCTL_WIRE_SWORD},
    {0, {44, 0}, 1, OCTL_WIRE_LONG},
    {syst_store_name, {45, 0}, 1, OCTL_WIRE_TEXT},   // 16 bytes
    {wkrt_store_hours, {46, 0}, 1, OCTL_WIRE_RAW},   // 5 bytes
    {0, {47, 0}, 1, OCTL_WIRE_TEMP_C},
    {0, {48, 0}, 1, OCTL_WIRE_DIFF_C},
    {0, {49, 0}, 10, OCTL_WIRE_WORD},
    {0, {50, 0}, 10, OCTL_WIRE_FLOAT},
    {4817, {51, 0}, 1, OCTL_WIRE_TEXT},             // no such parameter
};
const octl_object qmc_objects[2] = {
    {0, {0x12, 0x34}, 1, OCTL_WIRE_WORD},
    {0, {0x56, 0x78}, 1, OCTL_WIRE_TEMP_C},
};

// Tests here may replace entries of the global node_type_desc catalogue. SetUp copies the two
// affected entries and TearDown puts them back, so a replaced list does not leak into the next
// test.
class OctlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Db_fill_defaults();
        test_log::Install();
        Node_type(0);  // derive the catalogue lists before any is replaced
        saved4 = node_type_desc[NODE_TYPE_QRC52X];
        saved10 = node_type_desc[NODE_TYPE_QMC];
        // The 0xEE fill marks untouched bytes: tests read it back to show that a refused or
        // finished append wrote nothing further.
        std::memset(buf, 0xEE, sizeof buf);
    }
    void TearDown() override
    {
        node_type_desc[NODE_TYPE_QRC52X] = saved4;
        node_type_desc[NODE_TYPE_QMC] = saved10;
        Reset_shell_services();
    }
    // Left to each test to call, because some tests check the real catalogue entries. Pointer and
    // count change together, since the count decides which indexes are accepted.
    void Use_test_objects()
    {
        node_type_desc[NODE_TYPE_QRC52X].objects = test_objects;
        node_type_desc[NODE_TYPE_QRC52X].object_count = OBJ_COUNT;
    }
    std::vector<uint8_t> Bytes(int from, int to) const
    {
        return std::vector<uint8_t>(buf + from, buf + to);
    }

    node_type_rec saved4{}, saved10{};
    uint8_t buf[OCTL_PAYLOAD_LIMIT_QMC + 8];
};

// Rebuilds the expected log line from the same four numbers, newline included. Tests compare it
// with the whole log, so a second line or a missing one fails as well.
std::string Refusal(int dtype, int at, int ntype, int oidx)
{
    return "Append_octl() ERROR:  dtype=" + std::to_string(dtype) + ", datidx=" +
           std::to_string(at) + ", ntype=" + std::to_string(ntype) + ", oidx=" +
           std::to_string(oidx) + "\n";
}

// Sizes count the value alone, without id bytes. They come from the wire type, or from the
// parameter for text and raw objects, and -1 stands for no size.
TEST_F(OctlTest, ObjectSizesFollowWireTypeAndParameter)
{
    EXPECT_EQ(Octl_object_size(NODE_TYPE_QRC52X, 165), 3);  // wk52_other_real_time_clock
    EXPECT_EQ(Octl_object_size(NODE_TYPE_RTC, 243), 5);     // wkrt_store_hours
    EXPECT_EQ(Octl_object_size(NODE_TYPE_RTC, 300), 4);     // a 32-bit parameter
    EXPECT_EQ(Octl_object_size(17, 0), -1);
    EXPECT_EQ(Octl_object_size(-1, 0), -1);
    EXPECT_EQ(Octl_object_size(7, 0), -1);                  // no object list
    EXPECT_EQ(Octl_object_size(NODE_TYPE_QRC52X, 300), -1); // beyond the count
    EXPECT_EQ(Octl_object_size(NODE_TYPE_QRC52X, -1), -1);
    // The real entries must be checked first: after this switch the case-controller list has 12
    // objects, so index 165 would be refused.
    Use_test_objects();
    EXPECT_EQ(Octl_object_size(NODE_TYPE_QRC52X, OBJ_TEXT), 16);
    EXPECT_EQ(Octl_object_size(NODE_TYPE_QRC52X, OBJ_TEMP_C), 2);
    EXPECT_EQ(Octl_object_size(NODE_TYPE_QRC52X, OBJ_DIFF_C), 2);
    EXPECT_EQ(Octl_object_size(NODE_TYPE_QRC52X, OBJ_NO_PARAM), -1);
}

// Each conversion: the value appended, and the bytes that follow the id on the wire.
struct conversion_case {
    const char* what;
    int object;
    bool from_float;
    float f;
    int32_t i;
    std::vector<uint8_t> wire;
};

TEST_F(OctlTest, ConvertsValuesToTheWireType)
{
    Use_test_objects();
    // Expected bytes are spelled out low byte first, so le16(-1235), which is 0xFB2D, becomes
    // 0x2D, 0xFB.
    auto le16 = [](int v) { return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)}; };
    auto le32 = [](int64_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    auto fbytes = [](float f) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &f, 4);
        return b;
    };
    // Halves round away from zero after scaling: 2.25 times 10 is 22.5 and goes out as 23.
    // Temperatures subtract 32 before the factor 5/9, so 212 gives 100, while a difference takes
    // the factor alone, so 9 gives 5. Integers too wide for the wire keep their low bits.
    const conversion_case cases[] = {
        {"float 2.5 to byte rounds away from zero", OBJ_BYTE, true, 2.5f, 0, {3}},
        {"float -2.5 to byte", OBJ_BYTE, true, -2.5f, 0, {253}},
        {"long to byte keeps the low byte", OBJ_BYTE, false, 0, 0x1234, {0x34}},
        {"float to 16-bit", OBJ_WORD, true, 1234.4f, 0, le16(1234)},
        {"float to signed 16-bit", OBJ_SWORD, true, -1234.5f, 0, le16(-1235)},
        {"long keeps the low 16 bits", OBJ_WORD, false, 0, 0x12345, le16(0x2345)},
        {"float 70000.0 to 32-bit", OBJ_LONG, true, 70000.0f, 0, le32(70000)},
        {"float -5.4 to 32-bit", OBJ_LONG, true, -5.4f, 0, le32(-5)},
        {"long 70000 to 32-bit", OBJ_LONG, false, 0, 70000, le32(70000)},
        {"long -5 to 32-bit", OBJ_LONG, false, 0, -5, le32(-5)},
        {"long to float", OBJ_FLOAT, false, 0, -7, fbytes(-7.0f)},
        {"float stays float", OBJ_FLOAT, true, 1.25f, 0, fbytes(1.25f)},
        {"212 F sent in Celsius", OBJ_TEMP_C, true, 212.0f, 0, le16(100)},
        {"long -40 F sent in Celsius", OBJ_TEMP_C, false, 0, -40, le16(-40)},
        {"difference of 9 F sent in Celsius", OBJ_DIFF_C, true, 9.0f, 0, le16(5)},
        {"scaled float", OBJ_SCALED_WORD, true, 2.25f, 0, le16(23)},
        {"scaled long", OBJ_SCALED_WORD, false, 0, 3, le16(30)},
        {"scaled float to float", OBJ_SCALED_FLOAT, true, 1.5f, 0, fbytes(15.0f)},
    };
    for (const conversion_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(buf, 0xEE, sizeof buf);
        // Starting at index 2 puts the one-byte id at buf[2] and the value at buf[3]; the returned
        // index is the next free byte.
        const uint8_t end = c.from_float ? Append_octl_float(buf, 2, NODE_TYPE_QRC52X, c.object, c.f)
                                         : Append_octl_long(buf, 2, NODE_TYPE_QRC52X, c.object, c.i);
        ASSERT_EQ(end, 3 + c.wire.size());
        EXPECT_EQ(buf[2], test_objects[c.object].id[0]);
        EXPECT_EQ(Bytes(3, end), c.wire);
        EXPECT_EQ(buf[end], 0xEE);  // nothing written beyond the record
    }
    EXPECT_EQ(test_log::Text(), "");
}

TEST_F(OctlTest, SixteenBitSourcesAreWidenedBeforeConversion)
{
    Use_test_objects();
    const int16_t minus_three = -3;
    ASSERT_EQ(Append_octl(3, buf, 0, NODE_TYPE_QRC52X, OBJ_LONG, &minus_three), 5);
    int32_t v;
    std::memcpy(&v, buf + 1, 4);
    EXPECT_EQ(v, -3);
    // 0xFFFE read as signed would be -2; widening it as unsigned must give 65534 in the 32-bit
    // field.
    const uint16_t big = 0xFFFE;
    ASSERT_EQ(Append_octl(1, buf, 0, NODE_TYPE_QRC52X, OBJ_LONG, &big), 5);
    std::memcpy(&v, buf + 1, 4);
    EXPECT_EQ(v, 0xFFFE);
}

TEST_F(OctlTest, TextIsCutToItsTerminatedLengthAndRawKeepsItsSize)
{
    Use_test_objects();
    char name[16] = "NORTH";
    std::memset(name + 6, 'x', sizeof name - 6);  // bytes after the terminator stay unsent
    ASSERT_EQ(Append_octl_raw(buf, 0, NODE_TYPE_QRC52X, OBJ_TEXT, name), 1 + 6);
    EXPECT_EQ(Bytes(1, 7), (std::vector<uint8_t>{'N', 'O', 'R', 'T', 'H', 0}));
    EXPECT_EQ(buf[7], 0xEE);

    // A text filling the whole element is terminated in its last byte.
    char full[16];
    // With the id in buf[0] the value fills buf[1] to buf[16], so the sixteenth letter gives way
    // to the terminator.
    std::memset(full, 'A', sizeof full);
    ASSERT_EQ(Append_octl_raw(buf, 0, NODE_TYPE_QRC52X, OBJ_TEXT, full), 1 + 16);
    EXPECT_EQ(buf[16], 0);

    // The zeros inside the record show that a raw value is not cut at a zero byte as text is.
    const uint8_t raw[5] = {1, 0, 2, 0, 9};
    ASSERT_EQ(Append_octl_raw(buf, 0, NODE_TYPE_QRC52X, OBJ_RAW, raw), 1 + 5);
    EXPECT_EQ(Bytes(1, 6), (std::vector<uint8_t>{1, 0, 2, 0, 9}));
}

TEST_F(OctlTest, NativeValuesGoOutUnconverted)
{
    Use_test_objects();
    const int16_t celsius = 21;  // already in the wire form: no second conversion
    ASSERT_EQ(Append_octl_native(buf, 0, NODE_TYPE_QRC52X, OBJ_TEMP_C, &celsius), 3);
    EXPECT_EQ(Bytes(1, 3), (std::vector<uint8_t>{21, 0}));
    // The factor of 10 is skipped too, so 7 stays 7 instead of becoming 70.
    const uint16_t raw_scaled = 7;
    ASSERT_EQ(Append_octl_native(buf, 0, NODE_TYPE_QRC52X, OBJ_SCALED_WORD, &raw_scaled), 3);
    EXPECT_EQ(Bytes(1, 3), (std::vector<uint8_t>{7, 0}));
}

TEST_F(OctlTest, PayloadLimitIsEnforcedAtTheLastByte)
{
    const uint16_t v = 0x0102;  // object 19 of the case controllers is a 16-bit parameter
    ASSERT_EQ(Octl_object_size(NODE_TYPE_QRC52X, 19), 2);
    // The record needs three bytes, so from index 20 it would end at 23, past the limit of 22, and
    // the index comes back unchanged. This runs before the accepted append, which overwrites
    // buf[20].
    EXPECT_EQ(Append_octl(1, buf, 20, NODE_TYPE_QRC52X, 19, &v), 20);
    EXPECT_EQ(test_log::Text(), Refusal(1, 20, NODE_TYPE_QRC52X, 19));
    EXPECT_EQ(buf[20], 0xEE);
    EXPECT_EQ(Append_octl(1, buf, 19, NODE_TYPE_QRC52X, 19, &v), 22);
    EXPECT_EQ(Bytes(19, 22), (std::vector<uint8_t>{19, 0x02, 0x01}));
}

TEST_F(OctlTest, RooftopObjectsFrom254UseTheEscapeForm)
{
    // From 254 on the id is 254 followed by the index minus 254, so 300 is sent as 254, 46. The
    // value then starts one byte later, and a 32-bit value makes a record of six bytes.
    EXPECT_EQ(Append_octl_long(buf, 0, NODE_TYPE_RTC, 300, 9), 6);
    EXPECT_EQ(Bytes(0, 6), (std::vector<uint8_t>{254, 46, 9, 0, 0, 0}));
    // Object 254 itself is the first one written in the escape form.
    const int size254 = Octl_object_size(NODE_TYPE_RTC, 254);
    ASSERT_GT(size254, 0);
    EXPECT_EQ(Append_octl_long(buf, 0, NODE_TYPE_RTC, 254, 1), 2 + size254);
    EXPECT_EQ(Bytes(0, 2), (std::vector<uint8_t>{254, 0}));
    EXPECT_EQ(Append_octl_long(buf, 0, NODE_TYPE_RTC, 237, 4), 3);  // a 16-bit object, one id byte
    EXPECT_EQ(Bytes(0, 3), (std::vector<uint8_t>{237, 4, 0}));
}

TEST_F(OctlTest, QmcObjectsCarryTwoIdBytesAndTwoValueBytesUpTo200)
{
    node_type_desc[NODE_TYPE_QMC].objects = qmc_objects;
    node_type_desc[NODE_TYPE_QMC].object_count = 2;
    // Two id bytes and two value bytes from 196 end exactly at 200, which is still accepted;
    // starting at 197 would end at 201 and is refused below.
    EXPECT_EQ(Append_octl_long(buf, 196, NODE_TYPE_QMC, 0, 0x0A0B), 200);
    EXPECT_EQ(Bytes(196, 200), (std::vector<uint8_t>{0x12, 0x34, 0x0B, 0x0A}));
    EXPECT_EQ(Append_octl_float(buf, 0, NODE_TYPE_QMC, 1, 212.0f), 4);
    EXPECT_EQ(Bytes(0, 4), (std::vector<uint8_t>{0x56, 0x78, 100, 0}));
    EXPECT_EQ(Append_octl_long(buf, 197, NODE_TYPE_QMC, 0, 1), 197);
    EXPECT_EQ(Append_octl_long(buf, 0, NODE_TYPE_QMC, 2, 1), 0);  // beyond the list
}

// A refusal returns the index it was given and logs one line naming the arguments. Index 5 leaves
// untouched bytes on both sides to check.
TEST_F(OctlTest, RefusalsLeaveTheIndexAndTheBufferAlone)
{
    Use_test_objects();
    const int32_t v = 1;
    struct refusal {
        int dtype, ntype, oidx;
    };
    const refusal cases[] = {
        {4, 17, 0},                         // node type out of range
        {4, 7, 0},                          // type without object list
        {4, NODE_TYPE_QRC52X, OBJ_COUNT},   // beyond the count
        {4, NODE_TYPE_QRC52X, OBJ_NO_PARAM},
        {7, NODE_TYPE_QRC52X, OBJ_LONG},    // source type out of range
        {-1, NODE_TYPE_QRC52X, OBJ_LONG},
    };
    for (const refusal& c : cases) {
        test_log::Text().clear();
        EXPECT_EQ(Append_octl(c.dtype, buf, 5, c.ntype, c.oidx, &v), 5);
        EXPECT_EQ(test_log::Text(), Refusal(c.dtype, 5, c.ntype, c.oidx));
    }
    test_log::Text().clear();
    EXPECT_EQ(Append_octl(4, buf, 5, NODE_TYPE_QRC52X, OBJ_LONG, nullptr), 5);
    EXPECT_EQ(test_log::Text(), Refusal(4, 5, NODE_TYPE_QRC52X, OBJ_LONG));
    // Checked once at the end over the whole buffer, so a stray byte from an earlier case is
    // caught too.
    for (uint8_t b : buf) ASSERT_EQ(b, 0xEE);
}

// The four fields lie back to back: level at 0, the two times at 2 and 6, node id at 10, 16 bytes
// in total.
TEST_F(OctlTest, ReleaseLevelRecordHoldsTheFourFields)
{
    ASSERT_EQ(Db_putval(1031, quik_rl_38), AOK);
    ASSERT_EQ(Db_putval(1700000000, quik_new_db_time), AOK);
    ASSERT_EQ(Db_putval(1700003600, quik_first_47_time), AOK);
    const uint8_t node_id[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(Db_putb(node_id, quik_38_neuron_id, ALL), AOK);
    uint8_t rec[RELEASE_LEVEL_SIZE + 4];
    std::memset(rec, 0xEE, sizeof rec);
    EXPECT_EQ(Pack_release_levels(rec), 16);
    uint16_t level;
    int32_t created, first;
    // Copying is needed because the times start at offsets that are not multiples of four.
    std::memcpy(&level, rec, 2);
    std::memcpy(&created, rec + 2, 4);
    std::memcpy(&first, rec + 6, 4);
    EXPECT_EQ(level, 1031);
    EXPECT_EQ(created, 1700000000);
    EXPECT_EQ(first, 1700003600);
    EXPECT_EQ(std::vector<uint8_t>(rec + 10, rec + 16), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rec[16], 0xEE);
}

}  // namespace

}  // namespace octl_test_file
