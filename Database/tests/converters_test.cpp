// Tests of the read and write matrices: every pair of storage and request type, the rounding of
// tenths, the fit and limit checks, text and raw copies, change detection with the change hook
// accepting and refusing, the read hook, the default display name of NAME texts and the
// default-function step of Db_putdefault. Each cell runs on a db_conv_args over local buffers;
// the definition table supplies only the element size, format, dimensions and callbacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Database/converters.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace converters_test_file {

namespace {

// The first parameter of a storage type and element size, optionally of the NAME format.
int Find_param(uint8_t storage, uint8_t esize)
{
    // Parameters of the NAME format are passed over because an empty one reads as a default
    // display name, which would upset the tests of plain text copies. The scan takes the first
    // match, so a shape gives the same index on each call, and an override set under that index
    // meets the converter called with it.
    for (int i = 0; i < PARAM_COUNT; ++i)
        if (pdef[i].storage == storage && pdef[i].esize == esize && pdef[i].format != DB_FORMAT_NAME)
            return i;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a usable index
    // still has to be returned.
    ADD_FAILURE() << "no parameter of storage " << int(storage) << " size " << int(esize);
    return 0;
}

// The element size belongs to the key because one storage type can come in two widths: DB_FLOAT is
// tested with 2 and with 4 bytes.
struct shape {
    uint8_t storage;
    uint8_t esize;
};
// DB_FLOAT elements hold whole tenths, not floating-point numbers: a stored 235 stands for 23.5.
// Tables below that give a stored value for FLOAT2 or FLOAT4 give it in tenths.
constexpr shape BYTE1{DB_BYTE, 1}, WORD2{DB_WORD, 2}, FLOAT2{DB_FLOAT, 2}, FLOAT4{DB_FLOAT, 4},
    SWORD2{DB_SWORD, 2}, LONG4{DB_LONG, 4}, TEXT16{DB_TEXT, 16}, RAW8{DB_RAW, 8};

// The hooks are plain function pointers and cannot capture the fixture, so what they record and
// what they answer lives at namespace level. SetUp resets it for each test.
std::vector<param_change_ctx> hook_calls;
int hook_result = 0;

// Serves as change hook and as read hook. A hook_result of 0 accepts; any other number refuses,
// and the tests expect the converter to return that number as its status.
int Recording_hook(param_change_ctx* ctx)
{
    hook_calls.push_back(*ctx);
    return hook_result;
}

std::string name_text = "Group";
std::vector<param_change_ctx> name_calls;
// A param_change_ctx holds only a pointer to its dimension list, so the copies in name_calls would
// show whatever the list holds later. The lists are therefore copied by value here, one for each
// entry of name_calls.
std::vector<dimension_list> name_lists;

// Writes name_text and the index of the last non-zero list entry, within the size it is given.
void Test_name(param_change_ctx* ctx)
{
    name_calls.push_back(*ctx);
    name_lists.push_back(*ctx->dims);
    int last = 0;
    // Entry 0 is skipped because it carries the operation code, not a dimension. With several
    // dimensions set, the one at the highest list position gives the number, whatever its value.
    for (int i = 1; i < DIM_TABLE_SIZE; ++i)
        if (ctx->dims->index[i]) last = ctx->dims->index[i];
    const std::string text = name_text + " " + std::to_string(last);
    // The size in the context counts characters without the NUL, hence the + 1. For a 16-byte
    // element it is 15, and "A very long group name 3" is cut to "A very long gro".
    std::snprintf(reinterpret_cast<char*>(ctx->value), size_t(ctx->size) + 1, "%s", text.c_str());
}

// Runs single matrix cells. The element bytes come from store and the caller's bytes from buffer,
// while pdef, the override tables and the database itself are global and shared with other tests.
class Converters : public ::testing::Test {
protected:
    uint8_t store[256];
    uint8_t buffer[256];
    // Args links these two into the arguments it returns, so all db_conv_args of a test share one
    // context and one list.
    dimension_list list{};
    param_change_ctx ctx{};

    void SetUp() override
    {
        std::memset(store, 0, sizeof store);
        // The pattern marks bytes that no converter has touched. Tests look for 0xAA next to the
        // expected output to catch a wrong offset or a copy that is too long.
        std::memset(buffer, 0xAA, sizeof buffer);
        // The names read here come from a database of defaults, whatever an earlier test stored.
        Db_fill_defaults();
        hook_calls.clear();
        name_calls.clear();
        name_lists.clear();
        hook_result = 0;
        name_text = "Group";
    }

    void TearDown() override
    {
        // The override tables are global and indexed by parameter, so a hook left in place would
        // also run in later tests that pick the same parameter.
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        std::memset(db_read_hook_override, 0, sizeof db_read_hook_override);
        std::memset(db_name_func_override, 0, sizeof db_name_func_override);
        std::memset(db_default_func_override, 0, sizeof db_default_func_override);
    }

    // The default limits span all of int32_t, so range checks stay out of the way unless a test
    // narrows them. Whatever is not set here is zero: element, position, operation code and the
    // collect and hook flags.
    db_conv_args Args(int pidx, int32_t dflt = 0, int32_t min = INT32_MIN, int32_t max = INT32_MAX)
    {
        // The shared context is cleared on each call, so a test that presets one of its fields,
        // such as flag, has to do it after Args.
        ctx = param_change_ctx{};
        ctx.pnum = pdef[pidx].pnum;
        ctx.pidx = pidx;
        ctx.dims = &list;
        db_conv_args a{};
        a.base = store;
        a.buffer = buffer;
        a.pidx = pidx;
        a.dflt = dflt;
        a.min = min;
        a.max = max;
        a.ctx = &ctx;
        return a;
    }

    int Read(db_conv_args& a, uint8_t request)
    {
        // Both matrices are indexed by source type first. A read goes from storage to request, a
        // write from request to storage, so the two index orders are opposite.
        return db_read_matrix[pdef[a.pidx].storage][request](&a);
    }
    int Write(db_conv_args& a, uint8_t request)
    {
        return db_write_matrix[request][pdef[a.pidx].storage](&a);
    }
};

// Stores a number in a stored element of the shape, in the host's order.
void Put_stored(uint8_t* p, shape s, int64_t v)
{
    // Narrowing keeps the low bits, so one signed conversion serves signed and unsigned words:
    // 65535 becomes the int16_t -1, whose bytes are FF FF, just what the unsigned word needs.
    const int32_t v32 = int32_t(v);
    const int16_t v16 = int16_t(v);
    if (s.storage == DB_BYTE) p[0] = uint8_t(v);
    else if (s.esize == 2) std::memcpy(p, &v16, 2);
    else std::memcpy(p, &v32, 4);
}

int64_t Get_stored(const uint8_t* p, shape s)
{
    if (s.storage == DB_BYTE) return p[0];
    if (s.esize == 4) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // The signedness has to follow the storage type: the bytes FF FF are 65535 in a DB_WORD but -1
    // in a DB_SWORD or a two-byte DB_FLOAT.
    if (s.storage == DB_WORD) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// A double holds every value of the five numeric request types exactly, so one return type serves
// them all. Here DB_FLOAT is a real four-byte float, unlike the tenths in storage. The copies
// through memcpy avoid misaligned access at odd buffer offsets.
double Get_request(const uint8_t* p, uint8_t request)
{
    switch (request) {
    case DB_BYTE: return p[0];
    case DB_WORD: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case DB_FLOAT: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case DB_SWORD: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    default: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

// The value must fit the request type, since converting an out-of-range double to an integer type
// is undefined. Fractions are meant for DB_FLOAT only; the integer casts would cut them off.
void Put_request(uint8_t* p, uint8_t request, double v)
{
    switch (request) {
    case DB_BYTE: p[0] = uint8_t(v); break;
    case DB_WORD: {
        const uint16_t w = uint16_t(v);
        std::memcpy(p, &w, 2);
        break;
    }
    case DB_FLOAT: {
        const float f = float(v);
        std::memcpy(p, &f, 4);
        break;
    }
    case DB_SWORD: {
        const int16_t w = int16_t(v);
        std::memcpy(p, &w, 2);
        break;
    }
    default: {
        const int32_t w = int32_t(v);
        std::memcpy(p, &w, 4);
        break;
    }
    }
}

// ---- reads ------------------------------------------------------------------------------

struct numeric_read {
    shape s;
    int64_t stored;
    uint8_t request;
    // The default is in storage units like the stored value: for a DB_FLOAT parameter 35 means
    // 3.5, which an integer request receives as 4.
    int32_t dflt;
    double expected;
    int status;
};

TEST_F(Converters, NumericReadsConvertRoundAndCheckTheFit)
{
    // A value that does not fit the request is replaced by the default, and the status is TYPE.
    // For example, 1000000 tenths are 100000, too large for a signed word, so the default of 5
    // tenths is used: 0.5 rounds to 1.
    const numeric_read cases[] = {
        {BYTE1, 200, DB_BYTE, 0, 200, AOK},
        {BYTE1, 200, DB_WORD, 0, 200, AOK},
        {BYTE1, 200, DB_FLOAT, 0, 200, AOK},
        {BYTE1, 200, DB_SWORD, 0, 200, AOK},
        {BYTE1, 200, DB_LONG, 0, 200, AOK},
        {WORD2, 300, DB_BYTE, 7, 7, TYPE},      // does not fit: the default
        {WORD2, 300, DB_BYTE, 999, 0, TYPE},    // neither does the default: 0
        {WORD2, 65535, DB_WORD, 0, 65535, AOK},
        {WORD2, 40000, DB_FLOAT, 0, 40000, AOK},
        {WORD2, 40000, DB_SWORD, -1, -1, TYPE},
        {WORD2, 32767, DB_SWORD, 0, 32767, AOK},
        {WORD2, 40000, DB_LONG, 0, 40000, AOK},
        {FLOAT2, 235, DB_BYTE, 0, 24, AOK},     // 23.5 rounds away from zero
        {FLOAT2, 234, DB_WORD, 0, 23, AOK},
        {FLOAT2, 235, DB_FLOAT, 0, 23.5, AOK},
        {FLOAT2, -235, DB_SWORD, 0, -24, AOK},
        {FLOAT2, -235, DB_LONG, 0, -24, AOK},
        {FLOAT2, -15, DB_WORD, 35, 4, TYPE},    // default 3.5 converted the same way
        {FLOAT2, 35, DB_FLOAT, 0, 3.5, AOK},
        {FLOAT4, 1000000, DB_LONG, 0, 100000, AOK},
        {FLOAT4, 1000000, DB_SWORD, 5, 1, TYPE},
        {SWORD2, -5, DB_BYTE, 9, 9, TYPE},
        {SWORD2, -5, DB_WORD, 9, 9, TYPE},
        {SWORD2, -5, DB_FLOAT, 0, -5, AOK},
        {SWORD2, -5, DB_SWORD, 0, -5, AOK},
        {SWORD2, -5, DB_LONG, 0, -5, AOK},
        {LONG4, 256, DB_BYTE, 3, 3, TYPE},
        {LONG4, 255, DB_BYTE, 0, 255, AOK},
        {LONG4, 70000, DB_WORD, 3, 3, TYPE},
        {LONG4, 70000, DB_FLOAT, 0, 70000, AOK},
        {LONG4, -32769, DB_SWORD, 3, 3, TYPE},
        {LONG4, -70000, DB_LONG, 0, -70000, AOK},
    };
    for (const numeric_read& c : cases) {
        SCOPED_TRACE(testing::Message() << "storage " << int(c.s.storage) << "/" << int(c.s.esize)
                                        << " stored " << c.stored << " request " << int(c.request));
        std::memset(buffer, 0xAA, sizeof buffer);
        const int pidx = Find_param(c.s.storage, c.s.esize);
        db_conv_args a = Args(pidx, c.dflt);
        // Element and position differ on purpose. The source offset must be 2 stored elements and
        // the target offset 1 request width, so a converter that mixes up the two indexes or the
        // two widths fails.
        a.element = 2;
        a.position = 1;
        Put_stored(store + 2 * c.s.esize, c.s, c.stored);
        EXPECT_EQ(Read(a, c.request), c.status);
        const int w = db_request_width[c.request];
        EXPECT_DOUBLE_EQ(Get_request(buffer + w, c.request), c.expected);
        EXPECT_EQ(buffer[0], 0xAA) << "position 0 untouched";
        EXPECT_EQ(buffer[2 * w], 0xAA) << "position 2 untouched";
    }
}

TEST_F(Converters, NumericIntoRawGivesTheStoredBytesAtTheStoredWidth)
{
    for (shape s : {BYTE1, WORD2, FLOAT2, FLOAT4, SWORD2, LONG4}) {
        SCOPED_TRACE(testing::Message() << int(s.storage) << "/" << int(s.esize));
        std::memset(buffer, 0xAA, sizeof buffer);
        db_conv_args a = Args(Find_param(s.storage, s.esize));
        a.element = 1;
        a.position = 2;
        Put_stored(store + s.esize, s, -2);  // all-ones bytes except the low one
        EXPECT_EQ(Read(a, DB_RAW), AOK);
        // No conversion takes place: -2 in a FLOAT2 arrives as FE FF on a little-endian host,
        // still in tenths. The position also steps by the stored size, so position 2 of a
        // four-byte element starts at byte 8.
        EXPECT_EQ(std::memcmp(buffer + 2 * s.esize, store + s.esize, s.esize), 0);
        EXPECT_EQ(buffer[3 * s.esize], 0xAA);
        EXPECT_EQ(buffer[2 * s.esize - 1], 0xAA);
    }
}

TEST_F(Converters, NumericIntoTextWritesOneNulAndFailsWithType)
{
    for (shape s : {BYTE1, WORD2, FLOAT2, FLOAT4, SWORD2, LONG4}) {
        std::memset(buffer, 0xAA, sizeof buffer);
        db_conv_args a = Args(Find_param(s.storage, s.esize));
        // With no text form for numbers the position counts single bytes: position 3 is byte 3,
        // and only that byte is written.
        a.position = 3;
        EXPECT_EQ(Read(a, DB_TEXT), TYPE);
        EXPECT_EQ(buffer[3], 0);
        EXPECT_EQ(buffer[2], 0xAA);
        EXPECT_EQ(buffer[4], 0xAA);
    }
}

TEST_F(Converters, TextAndRawIntoNumbersGiveTheDefaultAsTheRequestHoldsIt)
{
    const int32_t dflt = 0x12345;
    // Indexed by request code, so DB_BYTE to DB_LONG must be 0 to 4 in this order. The default is
    // cut to the low bits, 0x12345 to 0x45 or 0x2345, not replaced by 0 as in numeric reads that
    // do not fit. The float gets 74565 undivided, as text and raw have no tenths.
    const double expected[] = {0x45, 0x2345, 74565.0, 0x2345, 74565};
    for (shape s : {TEXT16, RAW8}) {
        for (uint8_t r = DB_BYTE; r <= DB_LONG; ++r) {
            std::memset(buffer, 0xAA, sizeof buffer);
            db_conv_args a = Args(Find_param(s.storage, s.esize), dflt);
            EXPECT_EQ(Read(a, r), TYPE);
            EXPECT_DOUBLE_EQ(Get_request(buffer, r), expected[r]) << int(s.storage) << " " << int(r);
        }
    }
}

TEST_F(Converters, TextAndRawCopies)
{
    struct copy_case {
        shape s;
        uint8_t request;
        std::vector<uint8_t> stored;
        std::vector<uint8_t> expected;
    };
    const std::vector<uint8_t> full(16, 'x');
    std::vector<uint8_t> full_text(15, 'x');
    full_text.push_back(0);
    // As soon as one side is text, the copy ends at the first NUL, the rest is zeroed and the last
    // byte is always NUL. Only raw to raw keeps bytes behind a NUL and uses the full element.
    const copy_case cases[] = {
        {TEXT16, DB_TEXT, {'A', 'B', 'C', 0, 'z', 'z'}, {'A', 'B', 'C', 0, 0, 0}},
        {TEXT16, DB_TEXT, full, full_text},  // at most element size - 1 characters
        {TEXT16, DB_RAW, {'A', 0, 'z'}, {'A', 0, 0}},
        {RAW8, DB_TEXT, {1, 2, 0, 4, 5, 6, 7, 8}, {1, 2, 0, 0, 0, 0, 0, 0}},
        {RAW8, DB_TEXT, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 0}},
        {RAW8, DB_RAW, {1, 2, 0, 4, 5, 6, 7, 8}, {1, 2, 0, 4, 5, 6, 7, 8}},
    };
    for (const copy_case& c : cases) {
        std::memset(buffer, 0xAA, sizeof buffer);
        std::memset(store, 0, sizeof store);
        const size_t e = c.s.esize;
        db_conv_args a = Args(Find_param(c.s.storage, c.s.esize));
        a.element = 1;
        a.position = 2;
        std::memcpy(store + e, c.stored.data(), c.stored.size());
        EXPECT_EQ(Read(a, c.request), AOK);
        std::vector<uint8_t> expected = c.expected;
        // The table lists only the leading bytes; the zeros added here make the comparison cover
        // the padding up to the end of the element.
        expected.resize(e, 0);
        EXPECT_EQ(std::vector<uint8_t>(buffer + 2 * e, buffer + 3 * e), expected);
        EXPECT_EQ(buffer[2 * e - 1], 0xAA);
        EXPECT_EQ(buffer[3 * e], 0xAA);
    }
}

TEST_F(Converters, ReadHookReplacesRefusesOrBreaksTheStoredType)
{
    const int pidx = Find_param(DB_BYTE, 1);
    // The context is recorded before the value is changed, so the test can check that the hook was
    // handed the stored 40. The lambda captures nothing and so converts to a plain function
    // pointer.
    db_read_hook_override[pidx] = [](param_change_ctx* c) {
        hook_calls.push_back(*c);
        if (hook_result == 0) c->value = c->value + 1;
        // A result of -1 is a convention of this test only: the hook accepts, but leaves 300,
        // which a one-byte storage type cannot hold. The read must then fail with TYPE and deliver
        // the default 5.
        if (hook_result == -1) {
            c->value = 300;
            return 0;
        }
        return hook_result;
    };
    struct hook_case {
        int result;
        int status;
        double value;
    } cases[] = {{0, AOK, 41}, {7, 7, 5}, {-1, TYPE, 5}};
    for (const hook_case& c : cases) {
        hook_calls.clear();
        hook_result = c.result;
        db_conv_args a = Args(pidx, 5);
        a.read_hook = 1;
        store[0] = 40;
        EXPECT_EQ(Read(a, DB_LONG), c.status);
        EXPECT_DOUBLE_EQ(Get_request(buffer, DB_LONG), c.value);
        ASSERT_EQ(hook_calls.size(), 1u);
        EXPECT_EQ(hook_calls[0].value, 40);
    }
    // Without the engine's read-hook flag the hook does not run.
    hook_calls.clear();
    // The override is still installed, so only the missing read_hook flag keeps the hook from
    // running.
    db_conv_args a = Args(pidx, 5);
    store[0] = 40;
    EXPECT_EQ(Read(a, DB_LONG), AOK);
    EXPECT_TRUE(hook_calls.empty());
}

TEST_F(Converters, ReadHookRefusalClearsTextAndFillsRaw)
{
    hook_result = 9;
    for (shape s : {TEXT16, RAW8}) {
        const int pidx = Find_param(s.storage, s.esize);
        db_read_hook_override[pidx] = Recording_hook;
        hook_calls.clear();
        std::memset(buffer, 0xAA, sizeof buffer);
        // The default doubles as the fill byte for a refused raw read. A refused text read ignores
        // it and gives NULs, so a caller finds an empty text and not sixteen times 0x37.
        db_conv_args a = Args(pidx, 0x37);
        a.read_hook = 1;
        std::memcpy(store, "ABCDEFG", 8);
        EXPECT_EQ(Read(a, s.storage), 9);
        ASSERT_EQ(hook_calls.size(), 1u);
        // For text and raw the context's value is an address, here the caller's own buffer, and
        // not a number.
        EXPECT_EQ(hook_calls[0].value, reinterpret_cast<intptr_t>(buffer));
        const uint8_t fill = s.storage == DB_RAW ? 0x37 : 0;
        for (size_t i = 0; i < s.esize; ++i) EXPECT_EQ(buffer[i], fill) << i;
        EXPECT_EQ(buffer[s.esize], 0xAA);
    }
}

// ---- default display names --------------------------------------------------------------

TEST_F(Converters, EmptyNameReadsAsTheDefaultDisplayName)
{
    const int pidx = Db_pidx(rfsg_name);  // text(16) over SG
    ASSERT_EQ(pdef[pidx].format, DB_FORMAT_NAME);
    db_conv_args a = Args(pidx);
    // Elements count from 0 and dimension indexes from 1, so element 2 is group 3. Its store bytes
    // are zero, which makes the stored name empty.
    a.element = 2;
    a.op = OP_DB_GETS;
    EXPECT_EQ(Read(a, DB_TEXT), AOK);
    // The group's own name function: its edited name, then "?" (no rack holds group 3) and the
    // first letter of the list.
    const std::string own(reinterpret_cast<char*>(buffer));
    // Without this check a shorter name would make size() - 3 wrap around and substr throw.
    ASSERT_GE(own.size(), 3u);
    EXPECT_EQ(own.substr(own.size() - 3), " ?A");
    EXPECT_EQ(buffer[15], 0);

    db_name_func_override[pidx] = Test_name;
    a.language = 3;
    EXPECT_EQ(Read(a, DB_TEXT), AOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "Group 3");
    // "Group 3" takes bytes 0 to 6; the NUL and the padding must reach the end of the element.
    for (int i = 7; i < 16; ++i) EXPECT_EQ(buffer[i], 0) << i;
    ASSERT_EQ(name_calls.size(), 1u);
    EXPECT_EQ(name_calls[0].pnum, rfsg_name);
    EXPECT_EQ(name_calls[0].pidx, pidx);
    EXPECT_EQ(name_calls[0].size, 15);
    EXPECT_EQ(name_calls[0].language, 3);
    // The operation code travels to the name function in entry 0 of the list, and the group index
    // in the entry of its dimension.
    EXPECT_EQ(name_lists[0].index[0], OP_DB_GETS);
    EXPECT_EQ(name_lists[0].index[DIM_SG], 3);

    // A name too long for the element is cut; a stored name wins over the default.
    name_text = "A very long group name";
    EXPECT_EQ(Read(a, DB_TEXT), AOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "A very long gro");
    std::memcpy(store + 2 * 16, "Mine", 5);
    EXPECT_EQ(Read(a, DB_TEXT), AOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "Mine");
}

TEST_F(Converters, PointNameFollowsTheOwnerInTheBootRecords)
{
    const int pidx = Db_pidx(anlg_name);  // text(16) over ANLG
    const int owner_pidx = Db_pidx(rfct_name);  // over SG, CT
    // The owner is looked up in the boot records of the real database, not in the local store, so
    // the test has to write to the parameters' own memory.
    uint8_t* boot_pnum = pdef[Db_pidx(boot_anlg_pnum)].value;
    uint8_t* boot_dim1 = pdef[Db_pidx(boot_anlg_dim1)].value;
    uint8_t* boot_dim2 = pdef[Db_pidx(boot_anlg_dim2)].value;
    const int slot = 7;
    const uint16_t owner = rfct_name;
    // Slots count from 1 and the arrays from 0. The parameter numbers are two bytes wide, so slot
    // 7 lies at byte 12 here but at byte 6 of the one-byte dimension arrays.
    std::memcpy(boot_pnum + 2 * (slot - 1), &owner, 2);
    boot_dim1[slot - 1] = 2;
    boot_dim2[slot - 1] = 11;
    // The override sits on the owner and not on anlg_name, so it runs only if the read passes the
    // request on to the owner's name function.
    db_name_func_override[owner_pidx] = Test_name;

    db_conv_args a = Args(pidx);
    a.element = slot - 1;
    EXPECT_EQ(Read(a, DB_TEXT), AOK);
    // The 2 is the group, not the channel table entry 11, because DIM_SG lies behind DIM_CT in the
    // list and Test_name uses the last non-zero entry.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "Group 2");
    ASSERT_EQ(name_calls.size(), 1u);
    EXPECT_EQ(name_calls[0].pnum, rfct_name);
    EXPECT_EQ(name_lists[0].index[DIM_SG], 2);
    EXPECT_EQ(name_lists[0].index[DIM_CT], 11);

    // A free slot has no owner.
    std::memset(boot_pnum + 2 * slot, 0, 2);
    boot_dim1[slot] = boot_dim2[slot] = 0;
    a.element = slot;
    EXPECT_EQ(Read(a, DB_TEXT), AOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "?");

    // These records are part of the shared database, so the slot is freed again by hand; TearDown
    // resets only the override tables.
    std::memset(boot_pnum + 2 * (slot - 1), 0, 2);
    boot_dim1[slot - 1] = boot_dim2[slot - 1] = 0;
}

TEST_F(Converters, WritingTheDefaultNameStoresTheEmptyText)
{
    const int pidx = Db_pidx(rfsg_name);
    db_name_func_override[pidx] = Test_name;
    db_conv_args a = Args(pidx, 0, 0, 255);
    // Element 1 is group 2, so Test_name builds "Group 2", the very text written below. The write
    // compares it with the default and stores an empty text instead, and a later read builds the
    // name afresh.
    a.element = 1;
    a.collect = 1;
    a.language = 2;
    // An old name is needed for a.changed to become 1, since storing an empty text over an empty
    // one would be no change.
    std::memcpy(store + 16, "Old", 4);
    std::memcpy(buffer, "Group 2", 8);
    EXPECT_EQ(Write(a, DB_TEXT), AOK);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(store[16 + i], 0) << i;
    EXPECT_EQ(a.changed, 1);
    EXPECT_EQ(name_calls.back().language, 2);

    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(Read(a, DB_TEXT), AOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "Group 2");

    // This is the default name of another group, so it counts as an ordinary name and is stored as
    // written.
    std::memcpy(buffer, "Group 3", 8);
    EXPECT_EQ(Write(a, DB_TEXT), AOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(store + 16)), "Group 3");
}

// ---- writes -----------------------------------------------------------------------------

struct numeric_write {
    uint8_t request;
    // The input is in the caller's units and stored in storage units, so 7 for a DB_FLOAT
    // parameter is expected as 70.
    double input;
    shape s;
    int64_t stored;
};

TEST_F(Converters, NumericWritesConvertIntoStorageUnits)
{
    // The tenths need more than float precision. The float nearest 2.35 lies just below it, so ten
    // times that stays under 23.5 and rounds to 23; a product rounded to float would reach 23.5
    // and give 24. The float nearest 12.35 lies just above, hence 124. In the last case 300 keeps
    // only its low byte, 300 - 256 = 44, and the status is still AOK because the limits are wide
    // open.
    const numeric_write cases[] = {
        {DB_BYTE, 200, BYTE1, 200},       {DB_BYTE, 200, WORD2, 200},
        {DB_BYTE, 7, FLOAT2, 70},         {DB_BYTE, 200, SWORD2, 200},
        {DB_BYTE, 200, LONG4, 200},       {DB_WORD, 40000, WORD2, 40000},
        {DB_WORD, 255, BYTE1, 255},       {DB_WORD, 40000, FLOAT4, 400000},
        {DB_WORD, 1000, SWORD2, 1000},    {DB_WORD, 65535, LONG4, 65535},
        {DB_FLOAT, 12.34, FLOAT2, 123},   {DB_FLOAT, 12.35, FLOAT2, 124},
        {DB_FLOAT, 2.35, FLOAT2, 23},     {DB_FLOAT, -0.26, FLOAT4, -3},
        {DB_FLOAT, 2.5, LONG4, 3},        {DB_FLOAT, -2.5, SWORD2, -3},
        {DB_FLOAT, 7.4, BYTE1, 7},        {DB_FLOAT, 65534.6, WORD2, 65535},
        {DB_SWORD, -300, SWORD2, -300},   {DB_SWORD, -300, LONG4, -300},
        {DB_SWORD, -300, FLOAT2, -3000},  {DB_SWORD, 100, BYTE1, 100},
        {DB_SWORD, 100, WORD2, 100},      {DB_LONG, 7, FLOAT2, 70},
        {DB_LONG, -70000, LONG4, -70000}, {DB_LONG, 9, BYTE1, 9},
        {DB_LONG, 65535, WORD2, 65535},   {DB_LONG, -32768, SWORD2, -32768},
        {DB_WORD, 300, BYTE1, 44},        // truncated to the stored width
    };
    for (const numeric_write& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << int(c.request) << " input " << c.input
                                        << " storage " << int(c.s.storage) << "/" << int(c.s.esize));
        // A second pattern, different from the one in buffer, shows whether the elements before
        // and after the target stay untouched.
        std::memset(store, 0xEE, sizeof store);
        db_conv_args a = Args(Find_param(c.s.storage, c.s.esize));
        a.element = 1;
        a.position = 2;
        Put_request(buffer + 2 * db_request_width[c.request], c.request, c.input);
        EXPECT_EQ(Write(a, c.request), AOK);
        EXPECT_EQ(Get_stored(store + c.s.esize, c.s), c.stored);
        EXPECT_EQ(store[0], 0xEE);
        EXPECT_EQ(store[2 * c.s.esize], 0xEE);
    }
}

TEST_F(Converters, LongSevenIntoFloatReadsBackAsSeven)
{
    db_conv_args a = Args(Find_param(DB_FLOAT, 2));
    Put_request(buffer, DB_LONG, 7);
    ASSERT_EQ(Write(a, DB_LONG), AOK);
    EXPECT_EQ(Get_stored(store, FLOAT2), 70);
    EXPECT_EQ(Read(a, DB_FLOAT), AOK);
    EXPECT_DOUBLE_EQ(Get_request(buffer, DB_FLOAT), 7.0);
    EXPECT_EQ(Read(a, DB_LONG), AOK);
    EXPECT_DOUBLE_EQ(Get_request(buffer, DB_LONG), 7);
}

TEST_F(Converters, RawWritesTakeTheStoredForm)
{
    // The input bytes are listed low byte first, as a little-endian host stores them. Nothing is
    // scaled: FE FF written to a FLOAT2 is -2 tenths.
    struct raw_case {
        shape s;
        std::vector<uint8_t> input;
        int64_t stored;
    } cases[] = {
        {BYTE1, {0xFE}, 0xFE},
        {WORD2, {0xFF, 0xFF}, 65535},
        {FLOAT2, {0xFE, 0xFF}, -2},
        {FLOAT4, {0x10, 0, 0, 0}, 16},
        {SWORD2, {0xFF, 0xFF}, -1},
        {LONG4, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
    };
    for (const raw_case& c : cases) {
        db_conv_args a = Args(Find_param(c.s.storage, c.s.esize));
        a.position = 1;
        std::memcpy(buffer + c.s.esize, c.input.data(), c.input.size());
        EXPECT_EQ(Write(a, DB_RAW), AOK) << int(c.s.storage);
        EXPECT_EQ(Get_stored(store, c.s), c.stored) << int(c.s.storage);
    }
}

TEST_F(Converters, PairsWithoutConversionFailWithTypeAndStoreNothing)
{
    for (uint8_t r = DB_BYTE; r <= DB_RAW; ++r) {
        for (uint8_t s = DB_BYTE; s <= DB_RAW; ++s) {
            const bool numeric_r = r <= DB_LONG, numeric_s = s <= DB_LONG;
            // Numbers take numbers and raw bytes, text and raw take each other. That leaves 15
            // pairs to refuse: five from text to numbers and ten from numbers to text or raw. The
            // comparisons with DB_LONG rely on the numeric codes coming before DB_TEXT and DB_RAW.
            const bool converts = (numeric_s && (numeric_r || r == DB_RAW)) || (!numeric_r && !numeric_s);
            if (converts) continue;
            static const shape by_type[] = {BYTE1, WORD2, FLOAT2, SWORD2, LONG4, TEXT16, RAW8};
            std::memset(store, 0x11, sizeof store);
            std::memset(buffer, 0x22, sizeof buffer);
            db_conv_args a = Args(Find_param(by_type[s].storage, by_type[s].esize));
            a.collect = 1;
            db_change_hook_override[a.pidx] = Recording_hook;
            // Collecting and the hook are switched on so that the empty hook_calls proves the
            // refusal comes before any change detection.
            a.change_hook = 1;
            EXPECT_EQ(Write(a, r), TYPE) << int(r) << "->" << int(s);
            EXPECT_EQ(store[0], 0x11);
            EXPECT_TRUE(hook_calls.empty());
        }
    }
}

TEST_F(Converters, LimitsRefuseAllButTheDefault)
{
    // The limits 10 and 50 are in tenths, so 1.0 to 5.0 pass, and they are checked after rounding:
    // 5.04 gives 50 and passes, 5.06 gives 51 and is refused, 0.96 gives 10 and passes. An input
    // of 99 becomes 990, outside the limits but equal to the default, and so is accepted.
    struct limit_case {
        uint8_t request;
        double input;
        int32_t dflt;
        int status;
        int64_t stored;
    } cases[] = {
        {DB_LONG, 6, 990, VAL, 9},     {DB_LONG, 0, 990, VAL, 9},      {DB_LONG, 99, 990, AOK, 990},
        {DB_LONG, 1, 990, AOK, 10},    {DB_LONG, 5, 990, AOK, 50},     {DB_FLOAT, 5.06, 990, VAL, 9},
        {DB_FLOAT, 5.04, 990, AOK, 50}, {DB_FLOAT, 0.96, 990, AOK, 10},
        {DB_LONG, 2147483647, 990, VAL, 9},  // its tenths lie beyond every 32-bit limit
    };
    for (const limit_case& c : cases) {
        db_conv_args a = Args(Find_param(DB_FLOAT, 4), c.dflt, 10, 50);
        // The old value 9 lies outside the limits and differs from every accepted result, so
        // finding it afterwards proves that nothing was stored.
        Put_stored(store, FLOAT4, 9);
        Put_request(buffer, c.request, c.input);
        EXPECT_EQ(Write(a, c.request), c.status) << c.input;
        EXPECT_EQ(Get_stored(store, FLOAT4), c.stored) << c.input;
    }
    // Even limits that span all of int32_t must refuse a NaN, which has no number of tenths to
    // store.
    db_conv_args a = Args(Find_param(DB_FLOAT, 4), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(buffer, &nan, 4);
    EXPECT_EQ(Write(a, DB_FLOAT), VAL);
}

TEST_F(Converters, ChangeDetectionFlagAndHook)
{
    const int pidx = Find_param(DB_WORD, 2);
    db_change_hook_override[pidx] = Recording_hook;
    struct change_case {
        int64_t old_value;
        int64_t input;
        // A flag that is already non-zero reaches the hook as it is, so 2 stays 2 with or without
        // a change. Only a flag of 0 is set to 1 on a change. a.changed follows the comparison
        // alone.
        int32_t preset_flag;
        int flag;
        int changed;
    } cases[] = {{5, 6, 0, 1, 1}, {6, 6, 0, 0, 0}, {6, 6, 2, 2, 0}, {5, 6, 2, 2, 1}};
    for (const change_case& c : cases) {
        hook_calls.clear();
        db_conv_args a = Args(pidx);
        a.collect = 1;
        a.change_hook = 1;
        ctx.flag = c.preset_flag;
        Put_stored(store, WORD2, c.old_value);
        Put_request(buffer, DB_LONG, double(c.input));
        EXPECT_EQ(Write(a, DB_LONG), AOK);
        EXPECT_EQ(a.changed, c.changed);
        // The hook runs once even when old and new value are equal; it has to look at the flag to
        // tell the difference.
        ASSERT_EQ(hook_calls.size(), 1u);
        EXPECT_EQ(hook_calls[0].flag, c.flag);
        EXPECT_EQ(hook_calls[0].value, c.input);
        int32_t old;
        // The old value is handed over widened to 32 bits, although the element itself has only
        // two bytes.
        std::memcpy(&old, hook_calls[0].old, 4);
        EXPECT_EQ(old, c.old_value);
    }
    // Without the collect flag only the store happens.
    hook_calls.clear();
    db_conv_args a = Args(pidx);
    Put_request(buffer, DB_LONG, 77);
    EXPECT_EQ(Write(a, DB_LONG), AOK);
    EXPECT_EQ(Get_stored(store, WORD2), 77);
    EXPECT_TRUE(hook_calls.empty());
    EXPECT_EQ(a.changed, 0);
}

TEST_F(Converters, RefusedChangeRestoresTheOldValue)
{
    hook_result = VAL;
    for (shape s : {BYTE1, FLOAT4, LONG4}) {
        const int pidx = Find_param(s.storage, s.esize);
        db_change_hook_override[pidx] = Recording_hook;
        db_conv_args a = Args(pidx);
        a.collect = 1;
        a.change_hook = 1;
        Put_stored(store, s, 12);
        Put_request(buffer, DB_BYTE, 13);
        EXPECT_EQ(Write(a, DB_BYTE), VAL);
        // The new value is undone at the stored width and without scaling: the FLOAT4 must show 12
        // tenths again, not the 130 that the input 13 became.
        EXPECT_EQ(Get_stored(store, s), 12) << int(s.storage);
        EXPECT_EQ(a.changed, 0);
    }
}

TEST_F(Converters, TextWriteChecksCharactersDetectsChangesAndRestores)
{
    const int pidx = Find_param(DB_TEXT, 16);
    db_change_hook_override[pidx] = Recording_hook;
    // For text the limits apply to each character and the default is a fill character that is
    // exempt from them. The dot lies below 'A' and passes only for that reason, while the 'b' of
    // "AbC" is refused before the hook is called.
    db_conv_args a = Args(pidx, '.', 'A', 'Z');
    a.collect = 1;
    a.change_hook = 1;
    // The bytes behind the NUL are leftovers that must not count as part of the old text and must
    // be gone after the write.
    std::memcpy(store, "OLD\0junk", 8);

    std::memcpy(buffer, "AbC", 4);
    EXPECT_EQ(Write(a, DB_TEXT), VAL);
    EXPECT_TRUE(hook_calls.empty());

    std::memcpy(buffer, "A.B", 4);  // the fill byte passes
    EXPECT_EQ(Write(a, DB_TEXT), AOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(store)), "A.B");
    for (int i = 3; i < 16; ++i) EXPECT_EQ(store[i], 0) << i;
    ASSERT_EQ(hook_calls.size(), 1u);
    EXPECT_EQ(hook_calls[0].flag, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hook_calls[0].old)), "OLD");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hook_calls[0].new_bytes)), "A.B");
    // The hook receives a text through an address in value, which points to the new bytes inside
    // the context.
    EXPECT_EQ(ctx.value, reinterpret_cast<intptr_t>(ctx.new_bytes));

    // Equal as texts even though bytes after the NUL differ.
    store[10] = 'q';
    EXPECT_EQ(Write(a, DB_TEXT), AOK);
    EXPECT_EQ(hook_calls.back().flag, 0);

    hook_result = 42;
    std::memcpy(store, "KEEP\0\0\0\0\0\0\0\0\0\0\0", 16);
    std::memcpy(buffer, "NEW", 4);
    EXPECT_EQ(Write(a, DB_TEXT), 42);
    // All 16 bytes are compared, since a refusal must bring back the whole element and not only
    // the text up to its NUL.
    EXPECT_EQ(std::memcmp(store, "KEEP\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
}

TEST_F(Converters, TextIntoRawAndRawWrite)
{
    const int raw = Find_param(DB_RAW, 8);
    const int text = Find_param(DB_TEXT, 16);
    // A text request is checked only up to its NUL, so the 200 behind it in {1, 2, 0, 200} does no
    // harm, while {1, 200, 0} is refused.
    struct bytes_case {
        int pidx;
        uint8_t request;
        int32_t min, max;
        std::vector<uint8_t> input;
        int status;
        std::vector<uint8_t> stored;
    } cases[] = {
        // Text into raw: copied as text, NUL-padded.
        {raw, DB_TEXT, 0, 255, {1, 2, 0, 4, 5, 6, 7, 8}, AOK, {1, 2, 0, 0, 0, 0, 0, 0}},
        {raw, DB_TEXT, 1, 9, {1, 200, 0}, VAL, {9, 9, 9, 9, 9, 9, 9, 9}},
        {raw, DB_TEXT, 1, 9, {1, 2, 0, 200}, AOK, {1, 2, 0, 0, 0, 0, 0, 0}},
        // Raw into text: the same copy.
        {text, DB_RAW, 0, 255, {'a', 'b', 0, 'c'}, AOK, {'a', 'b', 0, 0}},
        // Raw write: all bytes; the limits cover the first size - 1.
        {raw, DB_RAW, 0, 255, {1, 2, 0, 4, 5, 6, 7, 8}, AOK, {1, 2, 0, 4, 5, 6, 7, 8}},
        {raw, DB_RAW, 1, 9, {1, 2, 3, 4, 5, 6, 7, 200}, AOK, {1, 2, 3, 4, 5, 6, 7, 200}},
        {raw, DB_RAW, 1, 9, {1, 2, 3, 4, 5, 6, 200, 8}, VAL, {9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (const bytes_case& c : cases) {
        const size_t e = pdef[c.pidx].esize;
        std::memset(store, 9, e);
        std::memset(buffer, 0xAA, sizeof buffer);
        std::memcpy(buffer, c.input.data(), c.input.size());
        db_conv_args a = Args(c.pidx, 0, c.min, c.max);
        a.collect = 1;
        EXPECT_EQ(Write(a, c.request), c.status);
        std::vector<uint8_t> expected = c.stored;
        // The padding depends on the outcome: an accepted write zeroes the rest of the element, a
        // refused one leaves the 9s that were there before.
        expected.resize(e, c.status == AOK ? 0 : 9);
        EXPECT_EQ(std::vector<uint8_t>(store, store + e), expected);
        if (c.status == AOK) {
            EXPECT_EQ(a.changed, 1);
        }
    }

    // Unchanged bytes, and a refusal that restores them.
    db_change_hook_override[raw] = Recording_hook;
    db_conv_args a = Args(raw);
    a.collect = 1;
    a.change_hook = 1;
    // The escapes are octal, so \10 is the single byte 8, the value expected again after the
    // refused write of 99.
    std::memcpy(store, "\1\2\3\4\5\6\7\10", 8);
    std::memcpy(buffer, store, 8);
    EXPECT_EQ(Write(a, DB_RAW), AOK);
    EXPECT_EQ(a.changed, 0);
    EXPECT_EQ(hook_calls.back().flag, 0);
    hook_result = 3;
    buffer[7] = 99;
    EXPECT_EQ(Write(a, DB_RAW), 3);
    EXPECT_EQ(store[7], 8);
}

TEST_F(Converters, DefaultFunctionRunsOnlyForSameTypeWritesOfPutdefault)
{
    const int pidx = Find_param(DB_LONG, 4);
    // name_calls is borrowed here to record the calls of the default function; no name function
    // runs in this test.
    db_default_func_override[pidx] = [](param_change_ctx* c) {
        name_calls.push_back(*c);
        c->value = 1234;  // beyond the limits: stored all the same
    };
    // Both conditions are needed: the operation must be OP_DB_PUTDEFAULT and the request type must
    // equal the storage type. If either is missing, the candidate 0 is stored unchanged.
    struct df_case {
        uint8_t op;
        uint8_t request;
        int64_t stored;
        size_t calls;
    } cases[] = {{OP_DB_PUTDEFAULT, DB_LONG, 1234, 1}, {OP_DB_PUTVAL, DB_LONG, 0, 0},
                 {OP_DB_PUTDEFAULT, DB_WORD, 0, 0}};
    for (const df_case& c : cases) {
        name_calls.clear();
        db_conv_args a = Args(pidx, 0, 0, 100);
        a.op = c.op;
        a.element = 0;
        Put_request(buffer, c.request, 0);
        EXPECT_EQ(Write(a, c.request), AOK);
        EXPECT_EQ(Get_stored(store, LONG4), c.stored);
        ASSERT_EQ(name_calls.size(), c.calls);
        if (c.calls) {
            EXPECT_EQ(name_calls[0].value, 0) << "the candidate value";
            EXPECT_EQ(name_calls[0].pnum, pdef[pidx].pnum);
        }
    }

    // A text result is cut to element size - 1 characters.
    const int text = Find_param(DB_TEXT, 16);
    db_default_func_override[text] = [](param_change_ctx* c) {
        // Writes 40 characters and no NUL into the text buffer that value points to, so both the
        // cut at 15 characters and the closing NUL must come from the converter.
        std::memset(reinterpret_cast<char*>(c->value), 'z', 40);
    };
    db_conv_args a = Args(text, 0, 0, 255);
    a.op = OP_DB_PUTDEFAULT;
    buffer[0] = 0;
    EXPECT_EQ(Write(a, DB_TEXT), AOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(store)), std::string(15, 'z'));
}

TEST_F(Converters, RoundTenthsHalfAwayFromZero)
{
    // The ties 235 and -235 show that rounding depends on the sign: adding 5 before a truncating
    // division gives 24 for the first, but -23 for the second, where -24 is wanted.
    const int64_t cases[][2] = {{235, 24}, {234, 23}, {-235, -24}, {-234, -23}, {0, 0}, {5, 1}, {-5, -1}};
    for (const auto& c : cases) EXPECT_EQ(Db_round_tenths(c[0]), c[1]) << c[0];
}

TEST_F(Converters, ElementIndexesAreRowMajor)
{
    const int pidx = Db_pidx(rfct_name);  // SG (5) x CT (40)
    int32_t idx[3];
    Db_element_indexes(pidx, 0, idx);
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(idx[1], 1);
    // Entries beyond the parameter's own dimensions are set to 0, which no real index uses because
    // indexes start at 1.
    EXPECT_EQ(idx[2], 0);
    // Element 50 is 1 * 40 + 10: the second group and the eleventh entry, as the last dimension
    // runs fastest.
    Db_element_indexes(pidx, 1 * 40 + 10, idx);
    EXPECT_EQ(idx[0], 2);
    EXPECT_EQ(idx[1], 11);
}

}  // namespace

}  // namespace converters_test_file
