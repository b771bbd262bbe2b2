// Board-point addressing: the encodings and their texts, the encoder, allocation, moving and
// freeing through the write engine with the BP_NUM hook attached, and the point listing.
#include <string>

#include "Database/board_points.h"
#include "Database/converters.h"
#include "Database/pdef.h"
#include "Database/db_trace.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace board_points_test_file {

namespace {

using engine_test::Store;
using engine_test::Stored;

class BoardPoints : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Store<uint8_t>(uwjo_legacy_iotype, 0, 0);
        Db_rebuild_points();
    }
    static void Legacy(uint8_t v) { Store<uint8_t>(uwjo_legacy_iotype, 0, v); }
    // Allocates slot `slot` of a type as the engine does and gives it an address.
    static int Wire(int type, int slot, int number)
    {
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        const int st = Db_putval(0, bp_num, BPINDEX, slot);
        return st != AOK || number == 0 ? st : Db_putval(number, bp_num, BPINDEX, slot);
    }
};

struct decode_case {
    uint8_t type;
    uint16_t number;
    uint8_t legacy;
    uint8_t form;  // 0xFF: invalid
    uint8_t node, module, point, wide;
    const char* text;
};

// The point tables are rebuilt from the parameters the point type table names: each of the
// addressed types 0 to 16 names five defined parameters (numbers, tags, value, state, node index),
// and the node index holds every node and channel the type can address; the boot tables name
// defined parameters too. (The rebuild skips a type whose tables are missing rather than
// indexing before the definitions.)
TEST_F(BoardPoints, PointTypeTablesNameDefinedParameters)
{
    for (int type = 0; type <= 16; ++type) {
        const point_type_def& pt = point_type_rec[type];
        for (int k = 0; k < 5; ++k) EXPECT_GE(Db_pidx(pt.pnum[k]), 0) << pt.code << " table " << k;
        const uint32_t entries = Pdef_element_count(Db_pidx(pt.pnum[4]));
        EXPECT_GE(entries, uint32_t(pt.max) * (pt.channels == 0 ? 1u : pt.channels)) << pt.code;
    }
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 4; ++k) EXPECT_GE(Db_pidx(db_boot_records[c][k]), 0) << c << " " << k;
}

TEST_F(BoardPoints, DecodesEveryFormWithItsText)
{
    const decode_case cases[] = {
        {5, 7, 0, 5, 7, 0, 0, 0, "  7"},            // node form of a device type
        {16, 120, 0, 16, 120, 0, 0, 0, "120"},      // GN shows nodes above 99
        {0, 503, 0, 0, 3, 0, 3, 0, "03-3"},         // board 3, channel 3
        {3, 402, 0, 3, 2, 0, 2, 0, "02-2"},
        {0, 1234, 0, 20, 34, 2, 1, 0, "34-2.1"},    // XJT on/off input 1
        {1, 9234, 0, 20, 34, 2, 9, 0, "34-2.1"},    // ninth device point: relay 1
        {3, 28999, 0, 20, 99, 9, 28, 0, "99-9.4"},
        {0, 33105, 0, 21, 105, 10, 1, 0, "105(1)"}, // controller point
        {2, 65007, 0, 22, 0, 0, 7, 0, "Ca-07"},     // calculated point
        {0, 29402, 1, 0, 2, 0, 4, 0, "102-4"},      // UWJ module 1 address 2
        {2, 30702, 1, 2, 2, 0, 7, 1, "102-07"},     // 16-channel form
        {0, 31688, 1, 0, 88, 0, 16, 1, "608-16"},
        {0, 31695, 1, 0xFF},  // address 15 exceeds the OI module limit of 8
        // Numbers in the invalid gaps, and numbers the type may not use.
        {0, 0, 0, 0xFF}, {0, 65500, 0, 0xFF}, {0, 200, 0, 0xFF}, {0, 300, 0, 0xFF},
        {0, 1100, 0, 0xFF}, {0, 29000, 0, 0xFF}, {0, 29100, 0, 0xFF}, {0, 31696, 0, 0xFF},
        {0, 33000, 0, 0xFF}, {0, 60200, 0, 0xFF}, {2, 65000, 0, 0xFF}, {2, 65097, 0, 0xFF},
        {0, 65499, 0, 0xFF},
        {2, 1234, 0, 0xFF},   // device point 1 is no sensor input
        {1, 65007, 0, 0xFF},  // only OI and SI may be calculated
        {4, 503, 0, 0xFF},    // a device has no channels
        {0, 7, 0, 0xFF},      // an input has no node form
        {4, 121, 0, 0xFF},    // node above 120
        {3, 503, 0, 0xFF},    // VO channel 3 exceeds the board-channel limit of 2
        {0, 1000, 0, 0xFF},   // channel 8 of board 0
        {0, 29416, 1, 0xFF},  // UWJ address 0
        {1, 29216, 1, 0xFF},  // node 16 is address 0 of a module
        {0, 2005, 0, 0xFF},   // XJT module 0
        {0, 33121, 0, 0xFF},  // controller node 121
    };
    for (const decode_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " number " << c.number);
        Legacy(c.legacy);
        bp_addr a;
        Bp_from_num(&a, c.type, c.number);
        EXPECT_EQ(a.form, c.form);
        if (c.form == 0xFF) {
            EXPECT_EQ(a.type, 0xFF);
            EXPECT_EQ(a.number, 0);
            continue;
        }
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.node, c.node);
        EXPECT_EQ(a.module, c.module);
        EXPECT_EQ(a.point, c.point);
        EXPECT_EQ(a.wide, c.wide);
        EXPECT_STREQ(Bp_addr_text(&a), c.text);
        // Stored in a slot, the same number decodes alike without checks.
        Store<uint16_t>(point_type_rec[c.type].pnum[0], 4, c.number);
        bp_addr b;
        Bp_from_bpidx(&b, c.type, 5);
        EXPECT_EQ(b.form, c.form);
        EXPECT_EQ(b.node, c.node);
        EXPECT_EQ(b.point, c.point);
        EXPECT_EQ(b.bpidx, 5);
        Store<uint16_t>(point_type_rec[c.type].pnum[0], 4, BP_NUM_FREE);
    }
}

TEST_F(BoardPoints, AnyTypeDecodesPartsWithoutIndex)
{
    bp_addr a;
    Bp_from_num(&a, PTYPE_ANY, 9234);
    EXPECT_EQ(a.form, BP_FORM_XJT);
    EXPECT_EQ(a.point, 9);
    EXPECT_EQ(a.bpidx, 0);
}

TEST_F(BoardPoints, FromBpidxOnNumberZeroAndFreeSlots)
{
    Store<uint16_t>(dbsy_octl_rt_bdpt_num, 2, 0);
    Store<uint16_t>(dbsy_digi_oi_bdpt_num, 2, 0);
    bp_addr a;
    Bp_from_bpidx(&a, 5, 3);
    EXPECT_EQ(a.form, 5);  // a device without address is still a valid record
    EXPECT_EQ(a.bpidx, 3);
    Bp_from_bpidx(&a, 0, 3);
    EXPECT_EQ(a.type, 0);
    EXPECT_EQ(a.form, 0xFF);
    Bp_from_bpidx(&a, 0, 4);  // free slot
    EXPECT_EQ(a.type, 0xFF);
    Bp_from_bpidx(&a, 17, 3);
    EXPECT_EQ(a.type, 0xFF);
    Bp_from_bpidx(&a, 16, 121);  // outside the 120 object-control slots
    EXPECT_EQ(a.type, 0xFF);
}

struct parts_case {
    uint8_t type, node, module, point, legacy, chan16;
    uint16_t number;  // 0: invalid
    uint8_t wide;
};

TEST_F(BoardPoints, EncodesPartsAndRoundTrips)
{
    const parts_case cases[] = {
        {0, 34, 2, 1, 0, 0, 1234, 0},   {1, 34, 2, 9, 0, 0, 9234, 0},
        {0, 105, 10, 1, 0, 0, 33105, 0}, {2, 0, 0, 7, 0, 0, 65007, 0},
        {4, 5, 0, 0, 0, 0, 5, 0},        {0, 3, 0, 3, 0, 0, 503, 0},
        {0, 2, 0, 4, 1, 0, 29402, 0},    {0, 2, 0, 12, 1, 0, 31202, 1},
        {0, 2, 0, 84, 1, 0, 29402, 0},   {2, 2, 0, 107, 1, 0, 30702, 1},
        {2, 2, 0, 4, 1, 3, 30402, 1},    // a 16-channel module takes channels 1 to 8 wide
        {1, 2, 0, 4, 1, 3, 29402, 0},    // ... but only for OI and SI
        {1, 20, 0, 9, 0, 0, 0, 0},       // relay channel 9 in the board-channel form
        {1, 2, 0, 12, 1, 0, 0, 0},       // RO may not use the 16-channel form
        {0, 34, 2, 9, 0, 0, 0, 0},       // device point 9 is a relay output
        {0, 100, 2, 1, 0, 0, 0, 0},      // XJT node above 99
        {0, 0, 0, 0, 0, 0, 0, 0},        // no parts
        {4, 0, 0, 7, 0, 0, 0, 0},        // a device cannot be a calculated point
    };
    for (const parts_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " node " << int(c.node)
                                        << " module " << int(c.module) << " point " << int(c.point));
        Legacy(c.legacy);
        Store<uint8_t>(uwjo_cfg16_chan_typ, c.node ? c.node - 1u : 0u, c.chan16);
        bp_addr a;
        Bp_from_parts(&a, c.type, c.node, c.module, c.point);
        if (c.number == 0) {
            EXPECT_EQ(a.form, 0xFF);
            continue;
        }
        ASSERT_NE(a.form, 0xFF);
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.wide, c.wide);
        bp_addr b;
        Bp_from_num(&b, c.type, a.number);
        EXPECT_EQ(b.form, a.form);
        EXPECT_EQ(b.node, a.node);
        EXPECT_EQ(b.module, a.module);
        EXPECT_EQ(b.point, a.point);
        Store<uint8_t>(uwjo_cfg16_chan_typ, c.node ? c.node - 1u : 0u, 0);
    }
}

TEST_F(BoardPoints, UwjLookupNeedsTheStoredNumberOfTheWidth)
{
    // The 8- and 16-channel forms of one module share an index-table cell; only the number
    // actually stored for the point finds it.
    Legacy(1);
    ASSERT_EQ(Wire(0, 5, 29402), AOK);
    bp_addr a;
    Bp_from_num(&a, 0, 29402);
    EXPECT_EQ(a.bpidx, 5);
    Bp_from_num(&a, 0, 30402);
    ASSERT_NE(a.form, 0xFF);
    EXPECT_EQ(a.wide, 1);
    EXPECT_EQ(a.bpidx, 0);
}

TEST_F(BoardPoints, ShortTextsOfIncompleteAddresses)
{
    struct text_case {
        uint8_t form, node, module, point, wide, legacy;
        const char* text;
    } cases[] = {
        {20, 5, 0, 7, 0, 0, "05- ."}, {20, 5, 3, 0, 0, 0, "05-3."}, {21, 105, 10, 0, 0, 0, "105( )"},
        {0, 3, 0, 0, 0, 0, "03-"},    {0xFF, 0, 0, 0, 0, 0, "00-0.0"}, {0, 2, 0, 0, 0, 1, "102-"},
        {0, 2, 0, 0, 1, 1, "102-0"},  {0, 2, 103, 5, 0, 1, "203-5"},  {20, 5, 3, 99, 0, 0, "05-3.9"},
    };
    for (const text_case& c : cases) {
        Legacy(c.legacy);
        bp_addr a{};
        a.form = c.form;
        a.node = c.node;
        a.module = c.module;
        a.point = c.point;
        a.wide = c.wide;
        EXPECT_STREQ(Bp_addr_text(&a), c.text);
    }
}

TEST_F(BoardPoints, ChecksOfIndexAndChannel)
{
    EXPECT_EQ(Bp_check_index(16, 120), 120);
    EXPECT_EQ(Bp_check_index(5, 100), 0);
    EXPECT_EQ(Bp_check_index(23, 1), 0);
    EXPECT_EQ(Bp_check_channel(3, 3), 0);  // board-channel: VO has 2
    Legacy(1);
    EXPECT_EQ(Bp_check_channel(3, 3), 3);  // UWJ: VO has 4
    EXPECT_EQ(Bp_check_channel(22, 96), 96);
    EXPECT_EQ(Bp_type_class(16), 2);
    EXPECT_EQ(Bp_type_class(17), 0xFF);
}

// Every point type: allocate a slot, give it an address, move it, free it.
TEST_F(BoardPoints, AllocateMoveAndFreeEveryType)
{
    for (int type = 0; type <= 16; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        const point_type_def& pt = point_type_rec[type];
        const bool io = type <= 3;
        const int first = io ? 303 : 9;                              // board 3, channel 1
        const int second = io ? min_devpt[type] * 1000 + 104 : 10;  // XJT 04-1.1 of the type
        ASSERT_EQ(Db_putval(0, pt.pnum[0], BPINDEX, 7), AOK);
        EXPECT_EQ(Db_slot_type(pt.point_class, 7), type);
        ASSERT_EQ(Db_putval(first, pt.pnum[0], BPINDEX, 7), AOK);
        bp_addr a;
        Bp_from_num(&a, uint8_t(type), uint16_t(first));
        EXPECT_EQ(a.bpidx, 7);
        ASSERT_EQ(Db_putval(second, pt.pnum[0], BPINDEX, 7), AOK);
        Bp_from_num(&a, uint8_t(type), uint16_t(first));
        EXPECT_EQ(a.bpidx, 0);  // the old address is empty again
        Bp_from_num(&a, uint8_t(type), uint16_t(second));
        EXPECT_EQ(a.bpidx, 7);
        ASSERT_EQ(Db_putval(BP_FREE, pt.pnum[0], BPINDEX, 7), AOK);
        EXPECT_EQ(Db_slot_type(pt.point_class, 7), 0xFF);
        Bp_from_num(&a, uint8_t(type), uint16_t(second));
        EXPECT_EQ(a.bpidx, 0);
    }
}

TEST_F(BoardPoints, HookRefusesBadAddresses)
{
    // An address into a free slot, an address the type cannot use, an address already wired.
    EXPECT_EQ(Db_putval(503, dbsy_digi_oi_bdpt_num, BPINDEX, 1), BPALLO);
    EXPECT_EQ(Stored<uint16_t>(dbsy_digi_oi_bdpt_num, 0), BP_NUM_FREE);
    ASSERT_EQ(Wire(0, 1, 503), AOK);
    ASSERT_EQ(Wire(0, 2, 0), AOK);
    EXPECT_EQ(Db_putval(9234, dbsy_digi_oi_bdpt_num, BPINDEX, 2), VAL);
    EXPECT_EQ(Db_putval(503, dbsy_digi_oi_bdpt_num, BPINDEX, 2), VAL);
    EXPECT_EQ(Stored<uint16_t>(dbsy_digi_oi_bdpt_num, 1), 0);
}

// Point references allocate, address, decode and free their points through the engine.
TEST_F(BoardPoints, PointReferencesEndToEnd)
{
    struct ref_case {
        uint16_t pnum;
        int i1, i2;
        uint8_t cls, type;
        int number;
    } cases[] = {
        {rfct_clean, 1, 5, PCLASS_DIGITAL, 0, 1234},
        {rfct_leak_horn_relay, 1, 5, PCLASS_DIGITAL, 1, 9234},
        {rfct_temp_cntl_vo, 1, 5, PCLASS_ANALOG, 2, 65007},
        {emon_addr, 3, 0, PCLASS_OBJECT, 6, 12},
    };
    for (const ref_case& c : cases) {
        SCOPED_TRACE(c.pnum);
        const int two = pdef[Db_pidx(c.pnum)].dim_count;
        auto put = [&](int v) {
            return two == 2 ? Db_putval(v, c.pnum, c.i1, c.i2) : Db_putval(v, c.pnum, c.i1);
        };
        ASSERT_EQ(put(BP_ALLOCATE), AOK);
        const int slot = two == 2 ? Db_getval(c.pnum, c.i1, c.i2) : Db_getval(c.pnum, c.i1);
        ASSERT_GE(slot, 1);
        EXPECT_EQ(Db_slot_type(c.cls, slot), c.type);
        EXPECT_EQ(two == 2 ? Db_checkbp(c.pnum, c.i1, c.i2) : Db_checkbp(c.pnum, c.i1), 0);
        ASSERT_EQ(Db_putval(c.number, point_type_rec[c.type].pnum[0], BPINDEX, slot), AOK);
        bp_addr a;
        ASSERT_EQ(two == 2 ? Bp_addr_get(&a, c.pnum, c.i1, c.i2) : Bp_addr_get(&a, c.pnum, c.i1),
                  AOK);
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.bpidx, slot);
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(two == 2 ? Db_checkbp(c.pnum, c.i1, c.i2) : Db_checkbp(c.pnum, c.i1), slot);
        ASSERT_EQ(put(BP_FREE), AOK);
        EXPECT_EQ(Db_slot_type(c.cls, slot), 0xFF);
        EXPECT_EQ(Stored<uint16_t>(point_type_rec[c.type].pnum[0], uint32_t(slot - 1)), BP_NUM_FREE);
    }
    bp_addr a;
    EXPECT_NE(Bp_addr_get(&a, rfct_clean, 6, 1), AOK);  // suction group 6 does not exist
    EXPECT_EQ(a.type, 0xFF);
}

// Db_checkbp gives the slot of a reference only while its point has an address that decodes:
// the same by plain indexes and by a dimension list, and the same while the reference is
// watched (its read then goes the full way, with its trace line).
TEST_F(BoardPoints, CheckOfAReferenceNeedsAnAddressThatDecodes)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_clean, 2, 7), AOK);
    const int slot = Db_getval(rfct_clean, 2, 7);
    ASSERT_GE(slot, 1);
    const uint16_t bp_num = point_type_rec[0].pnum[0];
    dimension_list list{};
    list.index[DIM_SG] = 2;
    list.index[DIM_CT] = 7;
    struct number_case {
        uint16_t stored;
        int expected;
    } cases[] = {
        {BP_NUM_NO_ADDR, 0},  // allocated, no address yet
        {503, slot},          // board 3, point 5
        {250, 0},             // in no range of the encodings
        {BP_NUM_FREE, 0},     // the slot was freed under the reference
    };
    const int32_t monitor = iPcMon;
    const int32_t reads = MonReads;
    for (bool watched : {false, true}) {
        if (watched) {
            iPcMon = 50;
            MonReads = 1;
            Store<uint8_t>(syst_param_monitor_level, uint32_t(Db_pidx(rfct_clean)), 50);
        }
        for (const number_case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.stored << (watched ? " watched" : ""));
            Store<uint16_t>(bp_num, uint32_t(slot - 1), c.stored);
            EXPECT_EQ(Db_checkbp(rfct_clean, 2, 7), c.expected);
            EXPECT_EQ(Db_checkbp(rfct_clean, DIMLIST, &list), c.expected);
        }
    }
    Store<uint8_t>(syst_param_monitor_level, uint32_t(Db_pidx(rfct_clean)), 0);
    iPcMon = monitor;
    MonReads = reads;
    list.index[DIM_CT] = 41;  // circuit 41 does not exist
    EXPECT_EQ(Db_checkbp(rfct_clean, DIMLIST, &list), 0);
}

TEST_F(BoardPoints, NameOfAPoint)
{
    ASSERT_EQ(Wire(0, 4, 503), AOK);
    ASSERT_EQ(Db_puts("Door 4", digi_name, BPINDEX, 4), AOK);
    char name[41];
    EXPECT_STREQ(Bp_name_text(name, 0, 4), "Door 4");
    ASSERT_EQ(Db_puts("Roof unit", hvac_unit_name, 2), AOK);
    Store<uint8_t>(octl_rtc_ah_num, 5, 2);
    EXPECT_STREQ(Bp_name_text(name, 5, 6), "Roof unit");
    EXPECT_STREQ(Bp_name_text(name, 20, 6), "");
}

class PointListing : public BoardPoints {
protected:
    void Add(int slot, int number, const char* tag)
    {
        ASSERT_EQ(Wire(0, slot, number), AOK);
        ASSERT_EQ(Db_puts(tag, dbsy_digi_oi_bdpt_tag, BPINDEX, slot), AOK);
    }
    static std::vector<int> List(const char* pattern)
    {
        uint8_t list[256];
        EXPECT_EQ(Db_getbp(list, 0, nullptr, pattern), AOK);
        return std::vector<int>(list + 1, list + 1 + list[0]);
    }
};

TEST_F(PointListing, SelectsByPatternAndSortsByAddress)
{
    Store<uint8_t>(dbsy_bp_sort, 0, 1);
    Add(1, 0, "SG01CT05 B");        // no address: last
    Add(2, 65007, "SG01CT05 A");    // calculated: group 5
    Add(3, 503, "SG02CT01");        // board-channel: group 4
    Add(4, 33105, "SG01CT05 C");    // controller: group 2
    Add(5, 1234, "SG03CT01");       // XJT: group 1
    Add(6, 1334, "SG01CT05 D");     // XJT node 34 module 3
    Add(7, 2234, "SG01CT05 A");     // XJT node 34 module 2 point 2
    EXPECT_EQ(List(""), (std::vector<int>{5, 7, 6, 4, 3, 2, 1}));
    EXPECT_EQ(List("#"), (std::vector<int>{5, 7, 6, 4, 3, 2}));
    EXPECT_EQ(List("SG01CT05"), (std::vector<int>{7, 6, 4, 2, 1}));
    EXPECT_EQ(List("|SG02||SG03|"), (std::vector<int>{5, 3}));
    Store<uint8_t>(dbsy_bp_sort, 0, 0);
    EXPECT_EQ(List("SG01CT05"), (std::vector<int>{2, 7, 1, 4, 6}));  // by tag, then name
    uint8_t list[256];
    EXPECT_EQ(Db_getbp(list, 0, "SG%02dCT%02d", 1, 5), AOK);  // a pattern built from a format
    EXPECT_EQ(list[0], 5);
}

TEST_F(PointListing, NumbersThatNoLongerDecodeSortAfterEveryAddress)
{
    Store<uint8_t>(dbsy_bp_sort, 0, 1);
    Add(1, 0, "A");          // no address
    Add(2, 65007, "B");      // calculated point
    Add(3, 0, "C");
    Store<uint16_t>(dbsy_digi_oi_bdpt_num, 2, 31695);  // module address 15: no OI module
    Add(4, 1234, "D");       // XJT
    EXPECT_EQ(List(""), (std::vector<int>{4, 2, 3, 1}));
}

TEST_F(PointListing, EqualKeysOrderByTag)
{
    Store<uint8_t>(dbsy_bp_sort, 0, 1);
    Add(1, 0, "ZZ");
    Add(2, 0, "AA");
    Add(3, 0, "MM");
    EXPECT_EQ(List(""), (std::vector<int>{2, 3, 1}));
}

TEST_F(PointListing, TracesTheListingWhileReadsAreTraced)
{
    Add(1, 503, "SG01CT01");
    Shell_services services{};
    services.vprint = engine_test::Capture;
    services.monitor_level_on = [](int) { return true; };
    Install_shell_services(services);
    const int32_t level = iPcMon, reads = MonReads;
    iPcMon = 100;
    MonReads = 1;
    Store<uint8_t>(syst_param_monitor_level, uint32_t(Db_pidx(dbsy_digi_oi_bdpt_tag)), 1);
    EXPECT_EQ(List("#").size(), 1u);
    iPcMon = level;
    MonReads = reads;
    bool traced = false;
    for (const std::string& l : engine_test::log_lines)
        traced = traced || (l.find("dbsy_digi_oi_bdpt_tag") != std::string::npos &&
                            l.find("(OI, \"#\") = 1") != std::string::npos);
    EXPECT_TRUE(traced);
}

TEST_F(PointListing, RefusesBadTypeAndLongPattern)
{
    uint8_t list[256];
    list[0] = 9;
    EXPECT_EQ(Db_getbp(list, 17, ""), PNUM);
    EXPECT_EQ(list[0], 0);
    const std::string ok(100, 'x'), too_long(101, 'x');
    EXPECT_EQ(Db_getbp(list, 0, nullptr, ok.c_str()), AOK);
    EXPECT_EQ(Db_getbp(list, 0, nullptr, too_long.c_str()), DIM);
    EXPECT_EQ(list[0], 0);
}

}  // namespace

}  // namespace board_points_test_file
