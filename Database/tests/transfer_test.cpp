// The transfer stream: exact bytes of the coder, round trips of every selection kind, the
// preparation statuses and the refusal of malformed streams with the database untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Database/conversion.h"
#include "Database/converters.h"
#include "Database/image.h"
#include "Database/tests/engine_fixture.h"
#include "Database/tests/transfer_codec.h"
#include "kernel/bytes.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace transfer_test_file {

namespace {

using engine_test::Store;
using engine_test::Stored;
using xfer_test::Decode;
using xfer_test::Encode;

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class Transfer : public engine_test::Engine {};

// Drops the 13 header bytes, so that a test can compare records without the version and month,
// which the header carries. The stream must be at least that long: the empty vector Encode returns
// after a failed preparation has no such range.
std::vector<uint8_t> Body(const std::vector<uint8_t>& s)
{
    return std::vector<uint8_t>(s.begin() + XFER_HEADER_SIZE, s.end());
}

// Builds the argument of a list selection, the count followed by the numbers. Callers pass the
// numbers in ascending order, because the preparation answers LSTORD otherwise and the stream
// would be empty.
std::vector<uint8_t> List_stream(std::initializer_list<uint16_t> pnums)
{
    // The braces make a vector with one element that holds the count; parentheses would make that
    // many zeros instead.
    std::vector<uint16_t> list{uint16_t(pnums.size())};
    list.insert(list.end(), pnums);
    return Encode(XFER_KIND_LIST, list.data());
}

TEST_F(Transfer, OneByteScalarCodesAsHeaderDifferenceValueAndEndMark)
{
    Store<uint8_t>(refr_num_of_sctn_groups, 0, 1);
    const auto s = List_stream({refr_num_of_sctn_groups});
    // 13 header bytes and 5 body bytes.
    ASSERT_EQ(s.size(), 18u);
    EXPECT_EQ(s[0], 2);
    EXPECT_EQ(s[1], 4);
    EXPECT_EQ(s[2], 0);
    EXPECT_EQ(s[3], 1);
    // The version takes bytes 4 to 7, high byte first. Byte 8 is the month, for which only the
    // range 1 to 12 is checked.
    EXPECT_EQ(get_u32be(&s[4]), 2077u);
    EXPECT_GE(s[8], 1);
    EXPECT_LE(s[8], 12);
    // The record is 0x00 (no shape), the difference 3 from the starting number 999, which gives
    // 1002, and the value 1. The two zeros after it are the end mark.
    EXPECT_EQ(Body(s), (std::vector<uint8_t>{0x00, 0x03, 0x01, 0x00, 0x00}));
}

// Byte elements are sent as plain values, wider numbers as signed differences from the element
// before, the first from 0. In the second case 1, the escaped 125 and one 0 leave 197 repeats of
// the 200 elements, hence 0x7D 0xC5. In the third each difference is 1000, so 0x7A switches to two
// bytes once and 0x03E8 follows five times.
TEST_F(Transfer, ValueCodingExamples)
{
    struct Case {
        const char* what;
        uint16_t pnum;
        std::vector<int32_t> values;  // stored into the first elements, rest stay default 0
        std::vector<uint8_t> body;
    };
    // 1282: byte 5 x 40, absolute PNUM, shape 2 (counts 40, 5); 1052: long 5, 999 + 53.
    const Case cases[] = {
        {"200 zeros are one run of 200", 1282, {},
         {0xC2, 0x05, 0x02, 0x28, 0x05, 0x7D, 0xC8, 0x00, 0x00}},
        {"125 after a width-1 value is escaped", 1282, {1, 125},
         {0xC2, 0x05, 0x02, 0x28, 0x05, 0x01, 0x7F, 0x7D, 0x00, 0x7D, 0xC5, 0x00, 0x00}},
        {"rising by 1000 sends width 2 once", 1052, {1000, 2000, 3000, 4000, 5000},
         {0x11, 0x35, 0x05, 0x7A, 0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x03,
          0xE8, 0x00, 0x00}},
        // -128 still fits one byte, +128 needs two, -32768 two, +32768 four; the last 0 repeats.
        {"differences at the edges of each width", 1052, {-128, 0, -32768, 0},
         {0x11, 0x35, 0x05, 0x80, 0x7A, 0x00, 0x80, 0x80, 0x00, 0x79, 0x00, 0x00, 0x80, 0x00,
          0x7E, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        // Starts each case from the defaults, so that the elements it does not set are 0 and no
        // value of the case before shows up in the bytes.
        Db_fill_defaults();
        const pdef_rec& r = pdef[Db_pidx(c.pnum)];
        for (size_t i = 0; i < c.values.size(); ++i)
            std::memcpy(r.value + i * r.esize, &c.values[i], r.esize);
        EXPECT_EQ(Body(List_stream({c.pnum})), c.body) << c.what;
    }
}

TEST_F(Transfer, SameShapeTwiceUsesTheShapeCache)
{
    // The second record goes from its shape code straight to its values: the count 5 is not sent
    // again.
    const auto b = Body(List_stream({1003, 1005}));
    // 1003: +4 from 999, shape 1 (count 5), five zeros as a run; 1005 (default 1): +2,
    // shape code 4, a 1 and four repeats.
    EXPECT_EQ(b, (std::vector<uint8_t>{0x01, 0x04, 0x05, 0x7D, 0x05, 0x84, 0x01, 0x7D, 0x04,
                                       0x00, 0x00}));
}

TEST_F(Transfer, RepeatedTextElementsBecomeAnElementRun)
{
    const pdef_rec& r = pdef[Db_pidx(octl_generic_pvcs_rev)];
    // Four bytes take the terminating zero along.
    for (int i = 0; i < 3; ++i) std::memcpy(r.value + i * r.esize, "ABC", 4);
    // The ten elements add up as one ABC, two repeats (0x7A 0x02), one empty text (0x7E) and six
    // repeats of it (0x7A 0x06).
    const auto b = Body(List_stream({octl_generic_pvcs_rev}));
    // absolute PNUM, class 3, shape 1; count 10; size 8; then the elements.
    const std::vector<uint8_t> expect{0xF1, 0x10, 0x6F, 0x0A, 0x08, 0x41, 0x42, 0x43, 0x00,
                                      0x7A, 0x02, 0x7E, 0x7A, 0x06, 0x00, 0x00};
    EXPECT_EQ(b, expect);
}

TEST_F(Transfer, PreparationStatuses)
{
    xfer_ctx ctx;
    uint8_t buf[600 + XFER_CARRY];
    const uint16_t disorder[] = {3, 1002, 1010, 1008};
    const uint16_t empty[] = {0};
    // 999 is also lower than 1002, so this list breaks the order as well; the expected PNUM says
    // that the unknown number decides the answer.
    const uint16_t undefined[] = {3, 1002, 999, 1001};
    EXPECT_EQ(Db_prepare_to_save(&ctx, buf, 528, 4, disorder), LSTORD);
    EXPECT_EQ(Db_prepare_to_save(&ctx, buf, 528, 4, empty), LSTLEN);
    EXPECT_EQ(Db_prepare_to_save(&ctx, buf, 528, 4, undefined), PNUM);
    EXPECT_EQ(Db_prepare_to_save(&ctx, buf, 54, 2, nullptr), BUFLEN);
    EXPECT_EQ(Db_prepare_to_save(&ctx, buf, 528, 6, nullptr), CRITER);
    // Loading takes a pointer with XFER_CARRY bytes of room in front of the block, as Decode
    // arranges it. A block of 54 is refused and one of 55 accepted.
    EXPECT_EQ(Db_prepare_to_load(&ctx, buf + XFER_CARRY, 54, 2), BUFLEN);
    EXPECT_EQ(Db_prepare_to_load(&ctx, buf + XFER_CARRY, 528, 6), CRITER);
    EXPECT_EQ(Db_prepare_to_load(&ctx, buf + XFER_CARRY, 55, 5), AOK);
}

// A parameter of kind C and scope G of a storage type, with at least `elements` elements and
// limits that hold [lo, hi]: the round trips use such records, whatever the catalogue's numbers.
uint16_t Find(int storage, uint32_t elements, int32_t lo, int32_t hi)
{
    // Takes the first match in catalogue order, so repeated calls name the same parameter. The
    // answer 0 means that none fits, which the round trip test asserts against.
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const pdef_rec& r = pdef[p];
        if (r.storage == storage && r.cls[0] == 'C' && r.cls[1] == 'G' && r.min <= lo &&
            r.max >= hi && Pdef_element_count(p) >= elements && Pdef_element_count(p) < 1000 &&
            !Db_default_func(p))
            return r.pnum;
    }
    return 0;
}

// Both limits lie outside 16 bits, so the values need the full width of a long; five elements let
// the tests use the first and the last of them.
uint16_t Long_array() { return Find(DB_LONG, 5, -70000, 123456789); }
uint16_t Byte_array() { return Find(DB_BYTE, 200, 0, 6); }

// Distinctive values in parameters of every storage type.
void Scribble()
{
    Store<uint8_t>(refr_num_of_sctn_groups, 0, 3);
    // Neighbouring elements differ, so these 200 bytes contain no run to shorten.
    for (uint32_t i = 0; i < 200; ++i) Store<uint8_t>(Byte_array(), i, uint8_t(i % 7));
    Store<int32_t>(Long_array(), 0, -70000);
    Store<int32_t>(Long_array(), 4, 123456789);
    Store<int16_t>(rfsg_mlc_target_offst, 0, -245);
    Store<uint16_t>(refr_case_lights_timeout, 0, 0x7C7C);
    const pdef_rec& t = pdef[Db_pidx(octl_generic_pvcs_rev)];
    // Seven bytes are the six characters and the terminator. The text below fills its whole 8-byte
    // element, and its characters ~ { } z have the codes 0x7E, 0x7B, 0x7D and 0x7A, which the
    // coder also uses as marks, so they must come back as text.
    std::memcpy(t.value + 2 * t.esize, "R2.077", 7);
    std::memcpy(t.value + 3 * t.esize, "~{}|zz!", 8);
}

std::vector<uint8_t> Snapshot_values()
{
    // Joins the stored values and the work area into one vector, so that a single comparison
    // covers both. The image header is left out.
    const size_t stored = sizeof db_image - DB_IMAGE_HEADER_SIZE;
    std::vector<uint8_t> v(stored + sizeof db_work_area);
    std::memcpy(v.data(), db_image + DB_IMAGE_HEADER_SIZE, stored);
    std::memcpy(v.data() + stored, db_work_area, sizeof db_work_area);
    return v;
}

TEST_F(Transfer, EverySelectionKindRoundTripsIntoAFreshDatabase)
{
    Scribble();
    const uint16_t longs = Long_array(), bytes = Byte_array();
    ASSERT_NE(longs, 0);
    ASSERT_NE(bytes, 0);
    uint16_t list[] = {4, refr_num_of_sctn_groups, longs, bytes, octl_generic_pvcs_rev};
    // The preparation refuses a list out of order, and the two numbers found by search may fall
    // anywhere. Sorting starts at index 1 to keep the count in front.
    std::sort(list + 1, list + 5);
    int32_t threshold = -1;
    Db_describe_layout();
    version_info info;
    Db_version_info(&info, 2077, -1);
    struct Case {
        int kind;
        const void* arg;
        int block;
    } const cases[] = {{0, &info, 528}, {1, nullptr, 1000}, {2, nullptr, 528},
                       {3, &threshold, 55},  {4, list, 528}};
    for (const Case& c : cases) {
        Db_fill_defaults();
        Scribble();
        Db_describe_layout();
        int st = 0;
        const auto s = Encode(c.kind, c.arg, c.block, &st);
        ASSERT_EQ(st, AOK) << c.kind;
        // Wipes the values after encoding, so that what is found below must come from the stream;
        // the next line confirms the wipe on one element.
        Db_fill_defaults();
        ASSERT_EQ(Stored<int32_t>(Long_array(), 4), 0);
        EXPECT_EQ(Decode(s, 4, c.block), XFER_FINISHED) << c.kind;
        EXPECT_EQ(Stored<uint8_t>(refr_num_of_sctn_groups), 3) << c.kind;
        EXPECT_EQ(Stored<int32_t>(Long_array(), 0), -70000) << c.kind;
        EXPECT_EQ(Stored<int32_t>(Long_array(), 4), 123456789) << c.kind;
        EXPECT_EQ(Stored<uint8_t>(Byte_array(), 199), 199 % 7) << c.kind;
        const pdef_rec& t = pdef[Db_pidx(octl_generic_pvcs_rev)];
        EXPECT_STREQ(reinterpret_cast<char*>(t.value + 2 * t.esize), "R2.077") << c.kind;
        EXPECT_STREQ(reinterpret_cast<char*>(t.value + 3 * t.esize), "~{}|zz!") << c.kind;
        // The list does not name these two parameters, so its stream cannot bring them back.
        if (c.kind != 4) {
            EXPECT_EQ(Stored<int16_t>(rfsg_mlc_target_offst), -245) << c.kind;
            EXPECT_EQ(Stored<uint16_t>(refr_case_lights_timeout), 0x7C7C) << c.kind;
        }
    }
}

TEST_F(Transfer, WholeDatabaseRoundTripIsExact)
{
    Scribble();
    // Every load ends by rebuilding what is derived from the loaded values (point tables and
    // names, formulas); the scribbled database is brought to that state first, so the values
    // compared are those the stream carries.
    static xfer_ctx settle;
    std::memset(&settle, 0, sizeof settle);
    settle.version = IMG_VERSION_CURRENT;
    settle.criteria = 2;
    // Uses the same criteria as the load below, and must run before the snapshot and the encoding,
    // so that both see the settled values.
    Db_convert_after_load(&settle);
    const auto before = Snapshot_values();
    const auto s = Encode(XFER_KIND_ALL, nullptr, XFER_FILE_BLOCK);
    Db_fill_defaults();
    ASSERT_EQ(Decode(s, 2, XFER_FILE_BLOCK), XFER_FINISHED);
    EXPECT_TRUE(Snapshot_values() == before);
}

TEST_F(Transfer, MalformedStreamsAreRefusedAndLeaveTheDatabaseUntouched)
{
    Scribble();
    const auto good = List_stream({refr_num_of_sctn_groups, 1052, 1282});  // any three records
    // Overwrites bytes of the good stream from the given position and keeps its remainder; with
    // cut set, the stream ends after the new bytes.
    auto with = [&](size_t at, std::vector<uint8_t> bytes, bool cut = false) {
        std::vector<uint8_t> s(good.begin(), good.begin() + long(at));
        s.insert(s.end(), bytes.begin(), bytes.end());
        if (!cut) s.insert(s.end(), good.begin() + long(at + bytes.size()), good.end());
        return s;
    };
    std::vector<uint8_t> bad_month = good;
    bad_month[8] = 13;
    std::vector<uint8_t> bad_format = good;
    bad_format[0] = 3;
    const size_t h = XFER_HEADER_SIZE;
    // The patched bodies start right after the header, so the faulty record is the first one. A
    // run of 2 exceeds the single element of 1002, shape code 15 refers to an entry no record has
    // set up, and 0x47 is an element size of 71. 0x10 0x00 differs from the end mark 0x00 0x00 by
    // its class alone.
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        int criteria;
    } const cases[] = {
        {"month 13", bad_month, 4},
        {"format 3", bad_format, 4},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 10), 4},
        {"no end mark", std::vector<uint8_t>(good.begin(), good.end() - 2), 4},
        {"run past the element count", with(h, {0x00, 0x03, 0x7D, 0x02, 0x00, 0x00}, true), 4},
        {"unknown shape cache entry", with(h, {0x0F, 0x03, 0x01, 0x00, 0x00}, true), 4},
        {"zero count in a shape", with(h, {0x01, 0x03, 0x7B, 0x00, 0x00, 0x00}, true), 4},
        {"element size beyond 70", with(h, {0x30, 0x03, 0x47, 0x41, 0x00, 0x00, 0x00}, true), 4},
        {"form 0 with d 0 and a class", with(h, {0x10, 0x00}, true), 4},
        {"restore of version 500", [&] {
             auto s = good;
             // Overwrites the version field of the header and leaves the records as they were.
             put_u32be(&s[4], 500);
             return s;
         }(), 5},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that a failure in one does not carry over into the next.
        const auto before = Snapshot_values();
        const std::vector<uint8_t> header(db_image, db_image + DB_IMAGE_HEADER_SIZE);
        EXPECT_EQ(Decode(c.stream, c.criteria), LDFMT) << c.what;
        if (c.criteria == 4) {
            // Criteria 4 defaults nothing before the first record; a bad first record applies
            // nothing.
            EXPECT_TRUE(Snapshot_values() == before) << c.what;
        } else {
            // For the restore only the image header is compared, not the values.
            EXPECT_TRUE(std::equal(header.begin(), header.end(), db_image)) << c.what;
        }
    }
}

TEST_F(Transfer, EveryBlockLengthDecodesTheSameStream)
{
    Scribble();
    // 55 is the shortest block accepted; 55, 56 and 57 move the block boundaries a byte at a time,
    // so that they cut the records at different places.
    for (int block : {55, 56, 57, 100, 528, 1000}) {
        const auto s = Encode(XFER_KIND_DATABASE, nullptr, block);
        Db_fill_defaults();
        ASSERT_EQ(Decode(s, 4, block), XFER_FINISHED) << block;
        // Kind 1 leaves out R and V records; compare what it carries.
        EXPECT_EQ(Stored<int32_t>(Long_array(), 4), 123456789) << block;
        EXPECT_EQ(Stored<uint8_t>(Byte_array(), 13), 13 % 7) << block;
        const pdef_rec& t = pdef[Db_pidx(octl_generic_pvcs_rev)];
        EXPECT_STREQ(reinterpret_cast<char*>(t.value + 3 * t.esize), "~{}|zz!") << block;
        // Brings back the full set of values for the next encoding, including those this kind does
        // not carry.
        Db_fill_defaults();
        Scribble();
    }
}

}  // namespace

}  // namespace transfer_test_file
