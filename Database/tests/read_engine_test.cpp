// The read engine: entry points and request types, the default fill of failed elements, the
// access-error record, the board-point checks of the a/c forms and the read hook.
#include <cstring>
#include <vector>

#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace read_engine_test_file {

namespace {

using engine_test::Engine;
using engine_test::Store;
using engine_test::Stored;

using Read_engine = Engine;

int32_t Error_long(uint16_t pnum, uint32_t element = 0) { return Stored<int32_t>(pnum, element); }

TEST_F(Read_engine, EveryRequestTypeThroughItsEntryPoint)
{
    Store<int16_t>(rfsg_temp_target, 1, 235);  // SG 2 holds 23.5
    uint8_t b = 0;
    uint16_t w = 0;
    float f = 0;
    int16_t t = 0;
    int32_t l = 0;
    uint8_t raw[2] = {};
    EXPECT_EQ(Db_getb(&b, rfsg_temp_target, 2), AOK);
    EXPECT_EQ(b, 24);
    EXPECT_EQ(Db_getw(&w, rfsg_temp_target, 2), AOK);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(Db_getf(&f, rfsg_temp_target, 2), AOK);
    EXPECT_FLOAT_EQ(f, 23.5f);
    EXPECT_EQ(Db_gett(&t, rfsg_temp_target, 2), AOK);
    EXPECT_EQ(t, 24);
    EXPECT_EQ(Db_geti(&l, rfsg_temp_target, 2), AOK);
    EXPECT_EQ(l, 24);
    EXPECT_EQ(Db_geta(raw, rfsg_temp_target, 2), AOK);
    EXPECT_EQ(raw[0] | raw[1] << 8, 235);
    EXPECT_EQ(Db_get(DB_LONG, &l, rfsg_temp_target, 2), AOK);
    EXPECT_EQ(Db_getval(rfsg_temp_target, 2), 24);
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_temp_target, 2), 23.5f);
    EXPECT_EQ(last_get_err, AOK);

    char text[17] = "xxxxxxxxxxxxxxxx";
    ASSERT_EQ(Db_puts("Low temp", refr_oil_type, 3), AOK);
    EXPECT_EQ(Db_gets(text, refr_oil_type, 3), AOK);
    EXPECT_STREQ(text, "Low temp");
    EXPECT_EQ(Db_gets_in_lang(text, 7, refr_oil_type, 3), AOK);
    EXPECT_STREQ(text, "Low temp");
}

// A numeric read of one element by plain indexes takes the short way from the record to the
// value; it must find the same element, convert it the same way and leave the same status as
// the full walk, here reached through a dimension list. Elements are worked by hand (last
// index fastest; SG 5, CT 40, CA 15, RPTRN 80, EM 80). A value that does not fit the request
// goes the full way and fails with TYPE.
TEST_F(Read_engine, PlainIndexesReadTheElementTheFullWalkReads)
{
    struct Case {
        uint16_t pnum;
        int idx[3];
        uint32_t element;
        int32_t stored;
        int32_t as_long;
        float as_float;
        int word_status;
    } cases[] = {
        {refr_num_of_sctn_groups, {0, 0, 0}, 0, 200, 200, 200.0f, AOK},
        {refr_rack_pattern1, {3, 17, 0}, 176, 60000, 60000, 60000.0f, AOK},
        {rfsg_roc_accum_limit, {5, 0, 0}, 4, -1234, -1234, -1234.0f, TYPE},
        {rfct_mlc_target, {2, 40, 15}, 1199, -235, -24, -23.5f, TYPE},
        {rfct_defr_time_completed, {5, 1, 0}, 160, 70000, 70000, 70000.0f, TYPE},
        {emon_wnp_pfavg, {80, 0, 0}, 79, 123456, 12346, 12345.6f, AOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pnum);
        const pdef_rec& rec = pdef[Db_pidx(c.pnum)];
        switch (rec.esize) {
        case 1: Store<uint8_t>(c.pnum, c.element, uint8_t(c.stored)); break;
        case 2: Store<int16_t>(c.pnum, c.element, int16_t(c.stored)); break;
        default: Store<int32_t>(c.pnum, c.element, c.stored); break;
        }
        dimension_list list{};
        for (int d = 0; d < rec.dim_count; ++d) list.index[rec.dim_ids[d]] = c.idx[d];
        auto plain = [&](auto read) {
            switch (rec.dim_count) {
            case 0: return read();
            case 1: return read(c.idx[0]);
            case 2: return read(c.idx[0], c.idx[1]);
            default: return read(c.idx[0], c.idx[1], c.idx[2]);
            }
        };
        const auto dims = [&](auto read) { return rec.dim_count ? read(DIMLIST, &list) : read(); };

        EXPECT_EQ(plain([&](auto... i) { return Db_getval(c.pnum, i...); }), c.as_long);
        EXPECT_EQ(last_get_err, AOK);
        EXPECT_EQ(dims([&](auto... i) { return Db_getval(c.pnum, i...); }), c.as_long);
        EXPECT_FLOAT_EQ(plain([&](auto... i) { return Db_getfval(c.pnum, i...); }), c.as_float);
        EXPECT_FLOAT_EQ(dims([&](auto... i) { return Db_getfval(c.pnum, i...); }), c.as_float);

        uint16_t by_plain = 1, by_list = 2;
        const int plain_status = plain([&](auto... i) { return Db_getw(&by_plain, c.pnum, i...); });
        const int list_status = dims([&](auto... i) { return Db_getw(&by_list, c.pnum, i...); });
        EXPECT_EQ(plain_status, c.word_status);
        EXPECT_EQ(list_status, c.word_status);
        EXPECT_EQ(by_plain, by_list);
    }
}

TEST_F(Read_engine, ValueReadsReturnTheFirstElementAndLeaveTheirStatus)
{
    Store<uint8_t>(rfct_mlc_include_circuit, 0, 9);
    Store<uint8_t>(rfct_mlc_include_circuit, 1, 8);
    EXPECT_EQ(Db_getval(rfct_mlc_include_circuit, ALL, ALL), 9);
    EXPECT_EQ(last_get_err, AOK);
    EXPECT_EQ(Db_getval(1016), 0);  // no such parameter
    EXPECT_EQ(last_get_err, PNUM);
    EXPECT_EQ(Db_getval(rfcp_unld_pct, 1, 1, 5), 50);  // UL has 4: the default
    EXPECT_EQ(last_get_err, DIM);
    // Index arguments beyond the parameter's dimensions are not read, whatever they hold.
    Store<int16_t>(rfsg_roc_accum_limit, 1, -7);
    const int beyond[] = {1, 0, 0xFFFF, 70000, -1};
    for (const int extra : beyond) {
        last_get_err = DIM;
        EXPECT_EQ(Db_getval(rfsg_roc_accum_limit, 2, extra), -7) << extra;
        EXPECT_EQ(last_get_err, AOK) << extra;
        EXPECT_EQ(Db_getval(rfsg_roc_accum_limit, 2, extra, extra), -7) << extra;
        EXPECT_FLOAT_EQ(Db_getfval(rfsg_roc_accum_limit, 2, 1, extra), -7.0f) << extra;
    }
    EXPECT_EQ(Db_getval(rfsg_roc_accum_limit, 0, 2), 2);  // SG 0: the default
    EXPECT_EQ(last_get_err, DIM);
}

TEST_F(Read_engine, AllOverTwoDimensionsWritesEveryElementLastIndexFastest)
{
    for (uint32_t e = 0; e < 200; ++e) Store<uint8_t>(rfct_mlc_include_circuit, e, uint8_t(e));
    uint8_t out[201];
    out[200] = 0xEE;
    EXPECT_EQ(Db_getb(out, rfct_mlc_include_circuit, ALL, ALL), AOK);
    for (int e = 0; e < 200; ++e) ASSERT_EQ(out[e], e);
    EXPECT_EQ(out[200], 0xEE);
    uint8_t two[2];
    EXPECT_EQ(Db_getb(two, rfct_mlc_include_circuit, 2, RANGE, 39, 40), AOK);
    EXPECT_EQ(two[0], 40 + 38);
    EXPECT_EQ(two[1], 40 + 39);
}

// A read of whole rows in the parameter's own storage type gives the stored elements in walk
// order, last index fastest; a read hook still sees each element.
TEST_F(Read_engine, RowsInTheStorageTypeReadTheStoredElementsInOrder)
{
    // rfcp_cope_oil_timeout: word by SG (5) x CP (9); rfct_defr_time_completed: long by SG x
    // CT (40); rfsg_roc_accum_limit: signed word by SG.
    const auto value = [](uint32_t e) { return int32_t(e * 37 + 5); };
    for (uint32_t e = 0; e < 45; ++e) Store<uint16_t>(rfcp_cope_oil_timeout, e, uint16_t(value(e)));
    for (uint32_t e = 0; e < 200; ++e) Store<int32_t>(rfct_defr_time_completed, e, -value(e));
    for (uint32_t e = 0; e < 5; ++e) Store<int16_t>(rfsg_roc_accum_limit, e, int16_t(-value(e)));
    struct row_case {
        const char* what;
        std::vector<int32_t> (*read)();
        std::vector<uint32_t> elements;  // read, in order
        int sign;
    };
    std::vector<uint32_t> all45, all200;
    for (uint32_t e = 0; e < 200; ++e) {
        if (e < 45) all45.push_back(e);
        all200.push_back(e);
    }
    const row_case cases[] = {
        {"words, every element",
         [] {
             uint16_t out[45];
             EXPECT_EQ(Db_getw(out, rfcp_cope_oil_timeout, ALL, ALL), AOK);
             return std::vector<int32_t>(out, out + 45);
         },
         all45, 1},
        {"words, two ranges",
         [] {
             uint16_t out[6];
             EXPECT_EQ(Db_getw(out, rfcp_cope_oil_timeout, RANGE, 2, 3, RANGE, 4, 6), AOK);
             return std::vector<int32_t>(out, out + 6);
         },
         {12, 13, 14, 21, 22, 23}, 1},
        {"longs, every element",
         [] {
             int32_t out[200];
             EXPECT_EQ(Db_geti(out, rfct_defr_time_completed, ALL, ALL), AOK);
             return std::vector<int32_t>(out, out + 200);
         },
         all200, -1},
        {"longs, one row",
         [] {
             int32_t out[40];
             EXPECT_EQ(Db_geti(out, rfct_defr_time_completed, 4, ALL), AOK);
             return std::vector<int32_t>(out, out + 40);
         },
         {}, -1},
        {"signed words, every element",
         [] {
             int16_t out[5];
             EXPECT_EQ(Db_gett(out, rfsg_roc_accum_limit, ALL), AOK);
             return std::vector<int32_t>(out, out + 5);
         },
         {0, 1, 2, 3, 4}, -1},
    };
    for (const row_case& c : cases) {
        std::vector<uint32_t> elements = c.elements;
        if (elements.empty())
            for (uint32_t e = 120; e < 160; ++e) elements.push_back(e);
        std::vector<int32_t> want;
        for (const uint32_t e : elements) want.push_back(c.sign * value(e));
        last_get_err = DIM;
        EXPECT_EQ(c.read(), want) << c.what;
        EXPECT_EQ(last_get_err, AOK) << c.what;
    }
    db_read_hook_override[Db_pidx(rfcp_cope_oil_timeout)] = [](param_change_ctx* ctx) {
        ctx->value += 1;
        return int(AOK);
    };
    uint16_t out[45];
    EXPECT_EQ(Db_getw(out, rfcp_cope_oil_timeout, ALL, ALL), AOK);
    for (uint32_t e = 0; e < 45; ++e) EXPECT_EQ(out[e], value(e) + 1) << e;
}

TEST_F(Read_engine, FailedReadFillsTheDefaultInTheRequestType)
{
    // Index 99 is outside every dimension used here.
    struct fill_case {
        const char* what;
        uint16_t pnum;
        int request;
        std::vector<uint8_t> expected;
    };
    const float two = 2.0f;
    std::vector<uint8_t> two_bytes(4);
    std::memcpy(two_bytes.data(), &two, 4);
    const fill_case cases[] = {
        {"byte of float tenths, rounded", rfsg_temp_range, DB_BYTE, {2}},
        {"float of float tenths", rfsg_temp_range, DB_FLOAT, two_bytes},
        {"raw of float tenths", rfsg_temp_range, DB_RAW, {20, 0}},
        {"text of a text parameter", refr_racks_id, DB_TEXT, {0, 0}},
        {"sword default", rfsg_roc_accum_limit, DB_SWORD, {2, 0}},
        {"long of byte 50", rfcp_unld_pct, DB_LONG, {50, 0, 0, 0}},
        {"text of a byte parameter", rfcp_unld_pct, DB_TEXT, {0}},
        {"raw of a byte parameter", rfcp_unld_pct, DB_RAW, {50}},
        {"word of a byte parameter", rfcp_unld_pct, DB_WORD, {50, 0}},
    };
    for (const fill_case& c : cases) {
        uint8_t out[8];
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(Db_get(c.request, out, c.pnum, 99, 99, 99), DIM) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.expected.size()), c.expected) << c.what;
        EXPECT_EQ(out[c.expected.size()], 0xEE) << c.what;
    }
    // A float parameter's default through a float request keeps its tenths.
    float f = 0;
    EXPECT_EQ(Db_getf(&f, rfsg_mlc_target_offst), AOK);
    EXPECT_FLOAT_EQ(f, 1.0f);
    // No record: a byte 0, whatever the request.
    int32_t l = 77;
    EXPECT_EQ(Db_geti(&l, 1016), PNUM);
    EXPECT_EQ(l, 0);
    // A refused request writes nothing.
    l = 77;
    EXPECT_EQ(Db_get(7, &l, rfcp_unld_pct, 1, 1, 1), TYPE);
    EXPECT_EQ(l, 77);
    char text[4] = "abc";
    EXPECT_EQ(Db_gets_in_lang(text, 8, refr_oil_type, 1), TYPE);
    EXPECT_STREQ(text, "abc");
}

TEST_F(Read_engine, FailuresAreRecordedInTheAccessErrorParameters)
{
    const int pidx = Db_pidx(rfcp_unld_pct);
    EXPECT_EQ(Db_getval(rfcp_unld_pct, 2, 10, 1), 50);
    EXPECT_EQ(Stored<uint8_t>(erro_read_count, uint32_t(pidx)), 1);
    EXPECT_EQ(Error_long(erro_total_count), 1);
    EXPECT_EQ(Error_long(erro_latest_pnum), rfcp_unld_pct);
    EXPECT_EQ(Stored<uint8_t>(erro_latest_fnc), OP_DB_GETVAL);
    EXPECT_EQ(Stored<uint8_t>(erro_latest_result_code), DIM);

    Db_getval(1016);
    EXPECT_EQ(Error_long(erro_bad_pnum_count), 1);
    EXPECT_EQ(Error_long(erro_latest_pnum), 1016);
    EXPECT_EQ(Error_long(erro_latest_dimensions, 0), 0);

    uint8_t v;
    Db_getb(&v, digi_current_value, refr_num_of_sctn_groups);
    EXPECT_EQ(Error_long(erro_bad_pnum_count), 2);
    EXPECT_EQ(Error_long(erro_latest_pnum), refr_num_of_sctn_groups + 10000 * digi_current_value);

    // A failure through a point reference counts the parameter and the reference, and names
    // both; the location is the reference's element.
    Store<uint8_t>(rfsg_despht_relay, 2, 0);
    Db_getb(&v, digi_current_value, rfsg_despht_relay, 3);
    EXPECT_EQ(Stored<uint8_t>(erro_read_count, uint32_t(Db_pidx(digi_current_value))), 1);
    EXPECT_EQ(Stored<uint8_t>(erro_read_count, uint32_t(Db_pidx(rfsg_despht_relay))), 1);
    EXPECT_EQ(Error_long(erro_latest_pnum), rfsg_despht_relay + 10000 * digi_current_value);
    EXPECT_EQ(Error_long(erro_latest_dimensions, 0), 3);
    EXPECT_EQ(Error_long(erro_total_count), 4);

    // Per-record counts stop at 255.
    for (int i = 0; i < 300; ++i) Db_getval(rfcp_unld_pct, 0, 1, 1);
    EXPECT_EQ(Stored<uint8_t>(erro_read_count, uint32_t(pidx)), 255);
}

TEST_F(Read_engine, AFirstArgumentBeyondAnyParameterIsRecordedSaturated)
{
    uint8_t v;
    EXPECT_EQ(Db_getb(&v, digi_current_value, INT32_MAX), BPPNUM);
    EXPECT_EQ(Error_long(erro_latest_pnum), INT32_MAX);
    EXPECT_EQ(Db_getb(&v, digi_current_value, INT32_MIN), BPPNUM);
    EXPECT_EQ(Error_long(erro_latest_pnum), INT32_MIN + 10000 * digi_current_value);
}

TEST_F(Read_engine, BoardPointElementsFailAloneAndKeepTheOthers)
{
    Store<uint8_t>(digi_current_value, 4, 1);  // point 5 is on
    const uint8_t list[] = {3, 5, 0, 5};
    uint8_t out[3];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(Db_getb(out, digi_current_value, BPLIST, list), BPALLO);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);  // the default
    EXPECT_EQ(out[2], 1);
    // By point type, an address without a point is "not configured".
    EXPECT_EQ(Db_getb(out, digi_current_value, 1, 4, 4), BPCNFG);
    EXPECT_EQ(Stored<uint8_t>(erro_latest_result_code), BPCNFG);
    const int32_t failures = Error_long(erro_total_count);
    // Asking a point-number table about an address is how callers learn it has no point: the
    // answer is the free mark, and it is not an access error.
    uint16_t num = 0;
    EXPECT_EQ(Db_getw(&num, dbsy_digi_ro_bdpt_num, 1, 4, 4), BPCNFG);
    EXPECT_EQ(num, 65500);
    EXPECT_EQ(Error_long(erro_total_count), failures);
    EXPECT_EQ(Stored<uint8_t>(erro_read_count, uint32_t(Db_pidx(dbsy_digi_ro_bdpt_num))), 0);
}

// One board point named by BPINDEX reads element point - 1 (the short way), exactly as the
// same point inside a RANGE walk does; a point outside 1 to 255 is not allocated and reads as
// the default (65500 for a point-number table), the failure left in the status.
TEST_F(Read_engine, OneBoardPointByIndexReadsThatPointsElement)
{
    Store<uint16_t>(dbsy_anlg_si_bdpt_num, 0, 101);    // point 1
    Store<uint16_t>(dbsy_anlg_si_bdpt_num, 254, 9509); // point 255
    EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, 1), 101);
    EXPECT_EQ(last_get_err, AOK);
    EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, 255), 9509);
    EXPECT_EQ(last_get_err, AOK);
    EXPECT_FLOAT_EQ(Db_getfval(dbsy_anlg_si_bdpt_num, BPINDEX, 255), 9509.0f);
    uint16_t range[2] = {0, 0};
    EXPECT_EQ(Db_getw(range, dbsy_anlg_si_bdpt_num, BPINDEX, RANGE, 254, 255), AOK);
    EXPECT_EQ(range[1], 9509);
    uint8_t byte = 0xEE;
    EXPECT_EQ(Db_getb(&byte, dbsy_anlg_si_bdpt_num, BPINDEX, 1), AOK);
    EXPECT_EQ(byte, 101);
    EXPECT_EQ(Db_getb(&byte, dbsy_anlg_si_bdpt_num, BPINDEX, 255), TYPE);
    for (int bp : {0, 256}) {
        SCOPED_TRACE(bp);
        EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, bp), 65500);
        EXPECT_EQ(last_get_err, BPALLO);
    }
}

TEST_F(Read_engine, AllocatedFormsReturnThePointAndTreatMissingPointsAsAnswers)
{
    Store<uint8_t>(rfsg_despht_relay, 0, 12);  // SG 1 names RO point 12
    Store<uint8_t>(digi_current_value, 11, 1);
    const uint32_t before = uint32_t(Error_long(erro_total_count));
    uint8_t v = 0xEE;
    // The point's slot is free (BP_NUM 65500, the default).
    EXPECT_EQ(Db_agetb(&v, digi_current_value, rfsg_despht_relay, 1), 0);
    EXPECT_EQ(v, 0);
    // Allocated without an address: the a form reads it, the c form does not.
    Store<uint16_t>(dbsy_digi_ro_bdpt_num, 11, 0);
    v = 0xEE;
    EXPECT_EQ(Db_agetb(&v, digi_current_value, rfsg_despht_relay, 1), 12);
    EXPECT_EQ(v, 1);
    v = 0xEE;
    EXPECT_EQ(Db_cgetb(&v, digi_current_value, rfsg_despht_relay, 1), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(last_get_err, BPCNFG);
    Store<uint16_t>(dbsy_digi_ro_bdpt_num, 11, 503);
    EXPECT_EQ(Db_cgetb(&v, digi_current_value, rfsg_despht_relay, 1), 12);
    EXPECT_EQ(uint32_t(Error_long(erro_total_count)), before);
    // Points of a reference of any type are checked under the type the allocation map holds.
    Store<uint8_t>(rfsg_despht_in, 0, 3);
    float f;
    EXPECT_EQ(Db_agetf(&f, anlg_current_value, rfsg_despht_in, 1), 0);
    Store<uint8_t>(dbsy_nclass_ntype, 0 * 255 + 2, 3);  // analog slot 3 holds a VO
    Store<uint16_t>(dbsy_anlg_vo_bdpt_num, 2, 0);
    EXPECT_EQ(Db_agetf(&f, anlg_current_value, rfsg_despht_in, 1), 3);
    // The same relay through a dimension list; a reference of the analog class names no point
    // of a digital parameter, even where a digital point of its slot number exists.
    dimension_list list{};
    list.index[DIM_SG] = 1;
    v = 0xEE;
    EXPECT_EQ(Db_cgetb(&v, digi_current_value, rfsg_despht_relay, DIMLIST, &list), 12);
    EXPECT_EQ(v, 1);
    Store<uint8_t>(dbsy_nclass_ntype, 1 * 255 + 2, 1);  // digital slot 3 holds an RO
    Store<uint16_t>(dbsy_digi_ro_bdpt_num, 2, 0);
    EXPECT_EQ(Db_agetb(&v, digi_current_value, rfsg_despht_in, 1), 0);
    EXPECT_EQ(last_get_err, BPPNUM);
}

int refusals = 0;
int32_t seen_op = -1, seen_sg = -1;

int Refusing_read_hook(param_change_ctx* ctx)
{
    seen_op = ctx->dims->index[0];
    seen_sg = ctx->dims->index[DIM_SG];
    ++refusals;
    return ctx->value == 7 ? 42 : AOK;
}

TEST_F(Read_engine, ReadHookSeesTheElementAndItsRefusalReadsTheDefault)
{
    db_read_hook_override[Db_pidx(rfsg_roc_accum_limit)] = Refusing_read_hook;
    Store<int16_t>(rfsg_roc_accum_limit, 3, 7);
    Store<int16_t>(rfsg_roc_accum_limit, 2, 5);
    int16_t out[2] = {};
    EXPECT_EQ(Db_gett(out, rfsg_roc_accum_limit, RANGE, 3, 4), 42);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 2);  // the default
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(seen_op, OP_DB_GETT);
    EXPECT_EQ(seen_sg, 4);
    EXPECT_EQ(Error_long(erro_latest_dimensions, 0), 4);
}

int Doubling_read_hook(param_change_ctx* ctx)
{
    ctx->value *= 2;
    return AOK;
}

// A read hook attached at run time applies to every numeric read of one element, by plain
// indexes, a dimension list or as a float, as it does to the full walk.
TEST_F(Read_engine, ReadHookAttachedLaterAppliesToSingleElementReads)
{
    Store<int16_t>(rfsg_roc_accum_limit, 3, 21);  // SG 4
    EXPECT_EQ(Db_getval(rfsg_roc_accum_limit, 4), 21);
    db_read_hook_override[Db_pidx(rfsg_roc_accum_limit)] = Doubling_read_hook;
    dimension_list list{};
    list.index[DIM_SG] = 4;
    EXPECT_EQ(Db_getval(rfsg_roc_accum_limit, 4), 42);
    EXPECT_EQ(Db_getval(rfsg_roc_accum_limit, DIMLIST, &list), 42);
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_roc_accum_limit, 4), 42.0f);
    int16_t t = 0;
    EXPECT_EQ(Db_gett(&t, rfsg_roc_accum_limit, 4), AOK);
    EXPECT_EQ(t, 42);
}

// A raw parameter read as raw gives the stored bytes of each element selected: one entry, a
// range, all of them. A read hook attached sees each element in the caller's buffer, and its
// refusal fills that element with the parameter's fill byte.
TEST_F(Read_engine, RawElementsReadAsTheyAreStored)
{
    const int pidx = Db_pidx(dbsy_module_list);
    const uint32_t entries = Pdef_element_count(pidx);
    ASSERT_EQ(pdef[pidx].esize, 3);
    const uint8_t stored[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::memcpy(pdef[pidx].value, stored, sizeof stored);
    std::memset(pdef[pidx].value + (entries - 1) * 3, 0xAB, 3);
    uint8_t one[3] = {};
    EXPECT_EQ(Db_geta(one, dbsy_module_list, 2), AOK);
    EXPECT_EQ(std::vector<uint8_t>(one, one + 3), (std::vector<uint8_t>{4, 5, 6}));
    std::vector<uint8_t> all(entries * 3 + 1, 0xEE);
    EXPECT_EQ(Db_geta(all.data(), dbsy_module_list, ALL), AOK);
    EXPECT_EQ(std::vector<uint8_t>(all.begin(), all.begin() + 9), std::vector<uint8_t>(stored, stored + 9));
    EXPECT_EQ(all[entries * 3 - 1], 0xAB) << "the last entry";
    EXPECT_EQ(all[entries * 3], 0xEE) << "nothing beyond";

    db_read_hook_override[pidx] = [](param_change_ctx* c) {
        return reinterpret_cast<const uint8_t*>(c->value)[0] == 4 ? 42 : int(AOK);
    };
    uint8_t range[9] = {};
    EXPECT_EQ(Db_geta(range, dbsy_module_list, RANGE, 1, 3), 42);
    const uint8_t fill = uint8_t(pdef[pidx].dflt);
    EXPECT_EQ(std::vector<uint8_t>(range, range + 9), (std::vector<uint8_t>{1, 2, 3, fill, fill, fill, 7, 8, 9}));
}

TEST_F(Read_engine, SlotArrayFormReadsThePreparedArguments)
{
    Store<uint8_t>(rfcp_unld_pct, 1 * 36 + 2 * 4 + 3, 77);
    intptr_t slots[DB_ARG_SLOTS] = {2, 3, 4};
    int32_t v = 0;
    EXPECT_EQ(Db_read(OP_DB_GETI, DB_LONG, &v, rfcp_unld_pct, nullptr, slots), AOK);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(Db_read(DB_OP_COUNT, DB_LONG, &v, rfcp_unld_pct, nullptr, slots), TYPE);
}

// A run of stored elements for a pass over plain memory: its first element as the indexes name
// it (sg 2, ct 3 of 5 x 40 x 15 cases: (1 x 40 + 2) x 15 = 630), only within the last
// dimension, only for the storage asked for, never behind a read hook.
TEST_F(Read_engine, StoredElementsAreTheRunAReadWouldSee)
{
    const uint8_t* timers = pdef[Db_pidx(acfg_trip_timer)].value;
    const uint8_t* overrides = pdef[Db_pidx(rfct_soft_alarm_override)].value;
    struct Case {
        uint16_t pnum;
        uint8_t storage;
        uint32_t count;
        int idx[3];
        const uint8_t* expected;
    } cases[] = {
        {acfg_trip_timer, DB_LONG, 500, {1, 1, 1}, timers},
        {acfg_trip_timer, DB_LONG, 1, {500, 1, 1}, timers + 499 * 4},
        {acfg_trip_timer, DB_LONG, 501, {1, 1, 1}, nullptr},
        {acfg_trip_timer, DB_LONG, 2, {500, 1, 1}, nullptr},
        {acfg_trip_timer, DB_BYTE, 1, {1, 1, 1}, nullptr},
        {rfct_soft_alarm_override, DB_BYTE, 15, {2, 3, 1}, overrides + 630},
        {rfct_soft_alarm_override, DB_BYTE, 15, {2, 3, 2}, nullptr},
        {rfct_soft_alarm_override, DB_BYTE, 1, {6, 1, 1}, nullptr},
        {rfct_soft_alarm_override, DB_BYTE, 1, {1, 0, 1}, nullptr},
        {hvac_unit_name, DB_BYTE, 1, {1, 1, 1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pnum << " from " << c.idx[0] << "," << c.idx[1] << "," << c.idx[2]);
        EXPECT_EQ(Db_stored_elements(c.pnum, c.storage, c.count, c.idx[0], c.idx[1], c.idx[2]), c.expected);
    }
    // A value stored by a write is there at once.
    ASSERT_EQ(Db_putval(1234, acfg_trip_timer, 500), AOK);
    int32_t last = 0;
    std::memcpy(&last, Db_stored_elements(acfg_trip_timer, DB_LONG, 500) + 499 * 4, sizeof last);
    EXPECT_EQ(last, 1234);
    // A read hook attached since makes the stored bytes no answer.
    db_read_hook_override[Db_pidx(acfg_trip_timer)] = Refusing_read_hook;
    EXPECT_EQ(Db_stored_elements(acfg_trip_timer, DB_LONG, 500), nullptr);
}

// The untraced look gives the same run, and nothing whenever reading each element would tell
// something else: no element asked for, the parameter watched with the read trace on (its reads
// must be seen), a language outside the eight (every read is refused).
TEST_F(Read_engine, UntracedElementsOnlyWhereReadsWouldTellTheSame)
{
    const uint8_t* timers = pdef[Db_pidx(acfg_trip_timer)].value;
    const int32_t monitor = iPcMon;
    const int32_t reads = MonReads;
    const uint8_t language = sram_language;
    const int watch = Db_pidx(syst_param_monitor_level);
    struct Case {
        const char* what;
        int count;
        bool trace_on;
        bool watched;
        uint8_t language;
        const uint8_t* expected;
    } cases[] = {
        {"plain", 500, false, false, 0, timers},
        {"last language", 500, false, false, 7, timers},
        {"no element", 0, false, false, 0, nullptr},
        {"negative count", -1, false, false, 0, nullptr},
        {"watched, trace off", 500, false, true, 0, timers},
        {"trace on, not watched", 500, true, false, 0, timers},
        {"watched, trace on", 500, true, true, 0, nullptr},
        {"language 8", 500, false, false, 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iPcMon = c.trace_on ? 50 : 0;
        MonReads = c.trace_on ? 1 : 0;
        pdef[watch].value[Db_pidx(acfg_trip_timer)] = c.watched ? 50 : 0;
        sram_language = c.language;
        EXPECT_EQ(Db_untraced_elements(acfg_trip_timer, DB_LONG, c.count), c.expected);
    }
    pdef[watch].value[Db_pidx(acfg_trip_timer)] = 0;
    sram_language = language;
    iPcMon = monitor;
    MonReads = reads;
}

}  // namespace

}  // namespace read_engine_test_file
