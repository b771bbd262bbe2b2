// Parameter information, element descriptions and the access trace line by line.
#include "Database/param_info.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "Database/converters.h"
#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace param_info_test_file {

namespace {

using engine_test::log_lines;

// Stands in for the shell's monitoring level. Zero means off, and the tests raise it when they
// want lines written.
int monitor_level = 0;
// The test for zero comes first, so that a level of 0 is refused too while monitoring is off. With
// monitor_level at 10, levels up to 10 pass and 11 does not.
bool Monitor(int level) { return monitor_level != 0 && monitor_level >= level; }

// Expected to have no definition. The error lines below spell the number out as 1016, so they must
// change along with this constant.
constexpr int UNDEFINED_PNUM = 1016;

// Gives each test a running engine whose trace output goes to Capture, with monitoring off and no
// parameter watched. A test chooses its parameters with Watch, raises monitor_level and compares
// what Line returns.
class ParamInfo : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        // Value-initialised, so that the services not set here are null or zero instead of
        // indeterminate.
        Shell_services s{};
        s.vprint = engine_test::Capture;
        s.monitor_level_on = Monitor;
        Install_shell_services(s);
        monitor_level = 0;
        iPcMon = 1;
        MonReads = 1;
        MonWrites = 1;
        Clear_watch();
    }
    // The watch levels and trace switches are shared state that tests change, MonReads among them,
    // so they are put back here. This happens before the base class takes the engine down, because
    // Clear_watch still needs the parameter table.
    void TearDown() override
    {
        Clear_watch();
        iPcMon = 0;
        MonReads = MonWrites = 1;  // the traces' defaults
        Engine::TearDown();
    }
    // Zeroes the stored bytes directly instead of through a Db_ call, which could itself be
    // traced. The element count serves as a byte count, which holds as long as a watch level takes
    // one byte.
    static void Clear_watch()
    {
        const int p = Db_pidx(syst_param_monitor_level);
        std::memset(pdef[p].value, 0, Pdef_element_count(p));
    }
    // The level lies at the parameter's own table index. That index is used without a check, so
    // pnum must be a defined parameter.
    static void Watch(uint16_t pnum, uint8_t level)
    {
        pdef[Db_pidx(syst_param_monitor_level)].value[Db_pidx(pnum)] = level;
    }
    // The one line written since the last call.
    static std::string Line()
    {
        // Everything captured is joined, so an access line and its note compare as one string, and
        // an empty result shows that nothing was written.
        std::string all;
        for (const auto& l : log_lines) all += l;
        log_lines.clear();
        return all;
    }
    // "%-32.32s " of a parameter name.
    static std::string Name(const char* name)
    {
        // Pads a short name and cuts a long one. "refr_oil_type" has 13 characters, so it gets 19
        // blanks here and one more as the separator.
        std::string s(name);
        s.resize(32, ' ');
        return s + " ";
    }
};

TEST_F(ParamInfo, PinfoAnswersFromTheDefinitionTable)
{
    // q selects the question and p the parameter. An undefined parameter is answered by -1 for
    // question 1 but by 0 for question 12, and a question without an answer, such as 21, gives -1
    // even for a defined parameter.
    struct Case {
        int q;
        int p;
        int32_t answer;
    } cases[] = {
        {1, UNDEFINED_PNUM, -1}, {12, UNDEFINED_PNUM, 0}, {2, refr_refrigerant, 37},
        {3, refr_refrigerant, 3}, {4, refr_refrigerant, 'C'}, {5, refr_refrigerant, 'G'},
        {7, rfsg_temp_range, DB_FLOAT}, {10, refr_oil_type, 16}, {11, refr_sctn_grp_index, 2},
        {12, refr_sctn_grp_index, 25}, {12, refr_oil_type, 80}, {8, anlg_current_value, 2},
        {21, refr_refrigerant, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Db_pinfo(c.q, c.p), c.answer) << c.q << " " << c.p;

    // Questions 13 and 14 take the number of a dimension, counted from 1. Question 11 gave two
    // dimensions for this parameter, so asking for the third yields -1.
    EXPECT_EQ(Db_pinfo(13, refr_sctn_grp_index, 2), 5);
    EXPECT_EQ(Db_pinfo(14, refr_sctn_grp_index, 2), DIM_SG);
    EXPECT_EQ(Db_pinfo(13, refr_sctn_grp_index, 3), -1);
    void* address = nullptr;
    EXPECT_EQ(Db_pinfo(16, refr_rack_exists, &address), 0);
    EXPECT_EQ(address, pdef[Db_pidx(refr_rack_exists)].value);
    // Cleared so that the address found by the first call cannot be taken for a result of the
    // failing one.
    address = nullptr;
    EXPECT_EQ(Db_pinfo(16, UNDEFINED_PNUM, &address), -1);
    EXPECT_EQ(address, nullptr);
}

TEST_F(ParamInfo, PinfoTexts)
{
    struct Case {
        int q;
        int p;
        const char* text;
        int32_t answer;
    } cases[] = {
        {15, refr_refrigerant, "refr_refrigerant", 0}, {15, UNDEFINED_PNUM, "?????", -1},
        {18, OP_DB_GETS_IN_LANG, "Db_gets_in_lang", 0}, {18, 51, "Db_????", -1},
        {19, OP_DB_GETF, "GETF", 0}, {19, -1, "????", -1},
        {20, CRITER, "CRITER", 0}, {20, 18, "??????", -1},
    };
    for (const Case& c : cases) {
        // Starts as "x" so that a call which writes nothing fails the comparison. A failing
        // question still has to fill in its own row of question marks.
        char text[DB_PINFO_TEXT_SIZE] = "x";
        EXPECT_EQ(Db_pinfo(c.q, c.p, text), c.answer) << c.q << " " << c.p;
        EXPECT_STREQ(text, c.text);
    }
    char text[DB_PINFO_TEXT_SIZE];
    // Question 17 takes the dimension before the buffer, unlike the text questions in the table
    // above.
    EXPECT_EQ(Db_pinfo(17, refr_sctn_grp_index, 2, text), 0);
    EXPECT_STREQ(text, "SG");
    EXPECT_EQ(Db_pinfo(17, UNDEFINED_PNUM, 1, text), -1);
    EXPECT_STREQ(text, "?????");
}

TEST_F(ParamInfo, RequestBytesCoverWhatAReadReturns)
{
    // Five floats of 4 bytes make 20, elements 2 to 4 are three words and make 6, and points 10 to
    // 19 make 40. In the BPILIST request the leading 3 is the count, so points 4, 5 and 6 need 12
    // bytes. A request that cannot be served, through its type, index or parameter, gives 0.
    EXPECT_EQ(Db_request_bytes(DB_FLOAT, rfsg_temp_range, ALL), 20u);
    EXPECT_EQ(Db_request_bytes(DB_TEXT, refr_rack_alarm_duration, 1), 0u);
    EXPECT_EQ(Db_request_bytes(DB_WORD, refr_rack_alarm_duration, RANGE, 2, 4), 6u);
    EXPECT_EQ(Db_request_bytes(DB_TEXT, refr_oil_type, ALL), 80u);
    EXPECT_EQ(Db_request_bytes(DB_RAW, refr_oil_type, 1), 0u);
    EXPECT_EQ(Db_request_bytes(DB_BYTE, refr_sctn_grp_index, ALL, 6), 0u);
    EXPECT_EQ(Db_request_bytes(DB_FLOAT, anlg_current_value, BPILIST, 3, 4, 5, 6), 12u);
    EXPECT_EQ(Db_request_bytes(DB_FLOAT, anlg_current_value, BPINDEX, RANGE, 10, 19), 40u);
    EXPECT_EQ(Db_request_bytes(DB_LONG, UNDEFINED_PNUM, 1), 0u);
    EXPECT_EQ(Db_request_bytes(7, refr_refrigerant, 1), 0u);
}

TEST_F(ParamInfo, IndexRangesAndStepping)
{
    int32_t lo[3], hi[3];
    // The result is the number of elements covered: 3 for indexes 2 to 4 at a fixed second index,
    // 1 for a parameter without indexes, and 0 for a refused request such as the reversed range 4
    // to 2. Dimensions the parameter lacks are filled with 0.
    EXPECT_EQ(Db_index_ranges(lo, hi, refr_sctn_grp_index, RANGE, 2, 4, 3), 3);
    EXPECT_EQ((std::array<int32_t, 3>{lo[0], lo[1], lo[2]}), (std::array<int32_t, 3>{2, 3, 0}));
    EXPECT_EQ((std::array<int32_t, 3>{hi[0], hi[1], hi[2]}), (std::array<int32_t, 3>{4, 3, 0}));
    EXPECT_EQ(Db_index_ranges(lo, hi, refr_num_of_racks), 1);
    EXPECT_EQ(Db_index_ranges(lo, hi, anlg_current_value, BPINDEX, 1), 0);
    EXPECT_EQ(Db_index_ranges(lo, hi, refr_sctn_grp_index, RANGE, 4, 2, 3), 0);
    EXPECT_EQ(Db_index_ranges(lo, hi, 0, 2, 1), 0);

    // Every element of the ranges once, last dimension fastest, then back to the start.
    const int32_t from[3] = {1, 2, 0}, to[3] = {2, 3, 0};
    int32_t cur[3] = {1, 2, 0};
    std::string walk;
    // The step comes after the visit, because cur already stands on the first element. The step
    // that wraps from 230 back to 120 returns false and ends the loop, and the unused third index
    // stays at 0.
    do walk += std::to_string(cur[0]) + std::to_string(cur[1]) + std::to_string(cur[2]) + " ";
    while (Idx_step(cur, from, to));
    EXPECT_EQ(walk, "120 130 220 230 ");
    EXPECT_EQ((std::array<int32_t, 3>{cur[0], cur[1], cur[2]}), (std::array<int32_t, 3>{1, 2, 0}));

    const uint8_t stored[3] = {2, 3, 0};
    // The first index that differs decides. In below, 2 equals 2 and then 2 is less than 3, so the
    // 9 that follows has no influence.
    const int32_t below[3] = {2, 2, 9}, equal[3] = {2, 3, 0}, above[3] = {3, 0, 0};
    EXPECT_EQ(Idx_compare(below, stored), -1);
    EXPECT_EQ(Idx_compare(equal, stored), 0);
    EXPECT_EQ(Idx_compare(above, stored), 1);

    const int p = Db_pidx(refr_sctn_grp_index);
    // No indexes are passed here, and the address lies 24 past the start of the values. A negative
    // table index gives null.
    EXPECT_EQ(Db_elem_addr(p), pdef[p].value + 24);
    EXPECT_EQ(Db_elem_addr(-1), nullptr);
}

// A name function in the form the engine calls: ctx->value carries the address of the buffer as an
// integer, and ctx->size the characters that fit without the terminator, hence the + 1. Index 3
// gives 'A' + 3 - 1, which is 'C', and the printed size lets the test check the room offered.
void Name_for_test(param_change_ctx* ctx)
{
    std::snprintf(reinterpret_cast<char*>(ctx->value), size_t(ctx->size) + 1, "Rack %c %d",
                  'A' + ctx->dims->index[DIM_RK] - 1, ctx->size);
}

TEST_F(ParamInfo, PdescDescribesOneElement)
{
    char out[DB_PDESC_SIZE];
    Db_pdesc(out, refr_racks_id, 2, 0, 0);
    EXPECT_STREQ(out, "refr_racks_id RK:2");
    // Too long: the underscores go first, then the colons, then the beginning.
    Db_pdesc(out, hvac_ct_schedule2_on_times, 1, 9, 7);
    // Exactly the 38 characters that fit. Without the underscores but with its three colons the
    // text would still have 41.
    EXPECT_STREQ(out, "hvacctschedule2ontimes AH1 CTSCH9 DOW7");
    Db_pdesc(out, cal_recalc_per_status_mod, 10, 120, 3);
    // This text has 45 characters even without underscores and colons, so the first seven are
    // dropped to leave 38, and it begins with "lcper".
    EXPECT_STREQ(out, "calrecalcperstatusmod DEVMD10 NADDR120 CALBM3" + 7);
    Db_pdesc(out, refr_racks_id, 6, 0, 0);
    EXPECT_STREQ(out, "");
    Db_pdesc(out, UNDEFINED_PNUM, 1, 0, 0);
    EXPECT_STREQ(out, "");

    db_name_func_override[Db_pidx(refr_racks_id)] = Name_for_test;
    Db_pdesc(out, refr_racks_id, 3, 0, 0);
    // Removed before the checks, since the ASSERT_EQ further down can leave the test early and the
    // override would then stay in the table.
    db_name_func_override[Db_pidx(refr_racks_id)] = nullptr;
    EXPECT_STREQ(out, "Rack C 38");

    // Once the point has a name, that name replaces the parameter name and index in the
    // description of point 7.
    ASSERT_EQ(Db_puts("Walk-in 3", anlg_name, BPINDEX, 7), AOK);
    Db_pdesc(out, anlg_current_value, 7, 0, 0);
    EXPECT_STREQ(out, "Walk-in 3");
}

// ---- the trace --------------------------------------------------------------------------

TEST_F(ParamInfo, WatchedAccessesAreTracedWithTheirArguments)
{
    Watch(rfsg_temp_range, 10);
    Watch(refr_sctn_grp_index, 10);
    Watch(refr_oil_type, 10);
    // Equal to the watch levels set above, which is enough for a line to be written.
    monitor_level = 10;
    float f[5];
    ASSERT_EQ(Db_getf(f, rfsg_temp_range, ALL), AOK);
    EXPECT_EQ(Line(), Name("rfsg_temp_range") + "GETF(1102,ALL) = 2.0 2.0 2.0 2.0 2.0\n");
    ASSERT_EQ(Db_putval(3, refr_sctn_grp_index, RANGE, 2, 3, 4), AOK);
    EXPECT_EQ(Line(), Name("refr_sctn_grp_index") + "PIV (1011,RANGE(2,3),4) = 3\n");
    ASSERT_EQ(Db_puts("Low temp", refr_oil_type, 2), AOK);
    EXPECT_EQ(Line(), Name("refr_oil_type") + "PUTS(1007,2) = Low temp\\0\n");

    // Raw values: the bytes, then the fields of the record's layout.
    Watch(refr_suct_dewpt, 10);
    // Each pair of bytes is a signed 16-bit number, low byte first, in tenths: 25 0 is 25 and
    // prints as 2.5, while 251 255 is -5 and prints as -0.5. The eight remaining zero bytes give
    // the four fields of 0.0.
    const uint8_t raw[12] = {25, 0, 251, 255};
    ASSERT_EQ(Db_puta(raw, refr_suct_dewpt), AOK);
    EXPECT_EQ(Line(), Name("refr_suct_dewpt") +
                          "PUTA(1041) = 25 0 251 255 0 0 0 0 0 0 0 0( 2.5 -0.5 0.0 0.0 0.0 0.0 )\n");

    // The generic index-table PNUM: the selector (the point type) is no index of the line.
    Watch(dbsy_digi_ro_bp_index, 10);
    // The request names parameter 4 with selector 1, but the line carries the number of the
    // parameter this leads to and only the indexes 3 and 2.
    Db_getval(4, 1, 3, 2);
    EXPECT_EQ(Line(), Name("dbsy_digi_ro_bp_index") + "GEIV(" + std::to_string(dbsy_digi_ro_bp_index) + ",3,2) = 0\n");

    // A parameter nobody watches, and a watch above the monitor level, stay silent.
    uint8_t b;
    // These reads share one check at the end. The last one is of a watched parameter and is silent
    // because MonReads is off.
    Db_getb(&b, refr_refrigerant, 1);
    Watch(refr_refrigerant, 20);
    Db_getb(&b, refr_refrigerant, 1);
    MonReads = 0;
    Db_getf(f, rfsg_temp_range, 1);
    EXPECT_EQ(Line(), "");
}

TEST_F(ParamInfo, FailuresAreReportedAtLevelFifty)
{
    uint8_t b = 0;
    Db_getb(&b, refr_refrigerant, 6);
    EXPECT_EQ(Line(), "");
    // From here the refused read is reported although nobody watches the parameter. The line shows
    // 3, the same value that question 3 gives for this parameter.
    monitor_level = 50;
    Db_getb(&b, refr_refrigerant, 6);
    // The reason follows the access line as a note of its own: the index outside its dimension,
    // the limit a written value crossed.
    EXPECT_EQ(Line(), "ERROR(DIM): " + Name("refr_refrigerant") +
                          "GETB(1004,6) = 3(R22)\n    (index 1 (RK) is 6: refr_refrigerant takes RK 1 to 5)\n");
    // Question 2 gives 37 as the maximum, so 99 is refused and the note names that limit.
    const uint8_t v = 99;
    Db_putb(&v, refr_refrigerant, 1);
    EXPECT_EQ(Line(), "ERROR(VAL): " + Name("refr_refrigerant") +
                          "PUTB(1004,1) = 99(?)\n    (above its maximum 37; nothing written)\n");
    // A refusal without a limit crossed does not borrow the limit of the one before.
    const float inf = std::numeric_limits<float>::infinity();
    // Has to follow the write of 99 directly, because that write leaves behind the limit which
    // must not turn up in this note.
    Db_putf(&inf, refr_refrigerant, 1);
    EXPECT_EQ(Line(), "ERROR(VAL): " + Name("refr_refrigerant") +
                          "PUTF(1004,1) = inf(?)\n    (the value lies outside the parameter's limits, or a rule of the equipment refuses it; nothing written)\n");
    // Without a definition there is no name or argument form to print, so the line ends after the
    // number.
    Db_getb(&b, UNDEFINED_PNUM, 1);
    EXPECT_EQ(Line(), "ERROR(BAD_PNUM): GETB(1016..)\n");
}

TEST_F(ParamInfo, MissingPointsOfPointFormsAreAnswersNotErrors)
{
    monitor_level = 50;
    uint16_t w;
    int32_t i;
    // Not watched: an expected answer writes nothing even at level 50.
    Db_getw(&w, dbsy_digi_oi_bdpt_num, 0, 1, 1);
    EXPECT_EQ(Line(), "");
    Watch(dbsy_digi_oi_bdpt_num, 1);
    // With a watch of 1 the same read now writes a line, yet one without ERROR in front.
    Db_getw(&w, dbsy_digi_oi_bdpt_num, 0, 1, 1);
    EXPECT_EQ(Line(), Name("dbsy_digi_oi_bdpt_num") + "GETW(4701,OI,1,1) = NOT CONFIGURED\n");
    EXPECT_EQ(Db_ageti(&i, dbsy_digi_oi_bdpt_num, BPINDEX, 3), 0);
    EXPECT_EQ(Line(), Name("dbsy_digi_oi_bdpt_num") +
                          "AGEI(4701,BPINDEX,3) = NOT ALLOCATED (bpidx = 0)\n");
    // The same status from a plain read of another parameter is a failure.
    float f;
    Db_getf(&f, anlg_current_value, BPINDEX, 300);
    EXPECT_EQ(Line(), "ERROR(BPALLO): " + Name("anlg_current_value") +
                          "GETF(4554,BPINDEX,300) = 0.0\n");
}

TEST_F(ParamInfo, BoardPointListsAndListings)
{
    Watch(anlg_current_value, 1);
    Watch(dbsy_digi_oi_bdpt_tag, 1);
    monitor_level = 1;
    // Room for the longest list below, which returns twelve values.
    float f[12];
    Db_getf(f, anlg_current_value, BPILIST, 3, 4, 5, 6);
    EXPECT_EQ(Line(), Name("anlg_current_value") + "GETF(4554,BPILIST,{3,4,5,6}) = 0.0 0.0 0.0\n");
    // The first byte is the count of the points that follow. The trace cuts such a list after the
    // count and ten points, and the values after ten, each time with three dots.
    const uint8_t list[13] = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Db_getf(f, anlg_current_value, BPLIST, list);
    EXPECT_EQ(Line(), Name("anlg_current_value") +
                          "GETF(4554,BPLIST,{12,1,2,3,4,5,6,7,8,9,10...}) = 0.0 0.0 0.0 0.0 0.0 "
                          "0.0 0.0 0.0 0.0 0.0...\n");

    intptr_t slots[DB_ARG_SLOTS] = {0};
    const uint8_t found[3] = {2, 5, 9};
    // Calls the trace directly with a first argument of 0, the engine's side; the next test passes
    // 1 for the console.
    Db_trace(0, DB_BYTE, Db_pidx(dbsy_digi_oi_bdpt_tag), AOK, OP_DB_GETBP, found,
             dbsy_digi_oi_bdpt_tag, slots, "SG01|SG02");
    // The count of points found, then their indexes.
    EXPECT_EQ(Line(), Name("dbsy_digi_oi_bdpt_tag") + "GEBP(OI, \"SG01|SG02\") = 2 5 9\n");
}

TEST_F(ParamInfo, ConsolePrintsOnlyWhatTheEngineDidNot)
{
    // The first slot carries the index, which appears as the 2 in GETB(1004,2).
    intptr_t slots[DB_ARG_SLOTS] = {2};
    const uint8_t value = 3;
    const int p = Db_pidx(refr_refrigerant);
    // Monitoring off: the console's echo gets exactly one line.
    Db_trace(1, DB_BYTE, p, AOK, OP_DB_GETB, &value, refr_refrigerant, slots, "");
    EXPECT_EQ(Line(), Name("refr_refrigerant") + "GETB(1004,2) = 3(R22)\n");
    // Monitoring on: the engine has written it already.
    Watch(refr_refrigerant, 5);
    monitor_level = 5;
    Db_trace(1, DB_BYTE, p, AOK, OP_DB_GETB, &value, refr_refrigerant, slots, "");
    EXPECT_EQ(Line(), "");
    monitor_level = 0;
    // A table index of -1 goes with the undefined number. The error line appears even with
    // monitoring off.
    Db_trace(1, DB_BYTE, -1, PNUM, OP_DB_GETB, &value, UNDEFINED_PNUM, slots, "");
    EXPECT_EQ(Line(), "ERROR(BAD_PNUM): GETB(1016..)\n");
}

TEST_F(ParamInfo, AccessCodesAndPasswordsAreMasked)
{
    const int32_t code = 27182;
    monitor_level = 50;
    Watch(syst_auth_codes, 1);
    Watch(syst_auth_view_password, 1);
    Watch(hvac_h6_auth, 1);
    Watch(syst_acct_codes, 1);
    ASSERT_EQ(Db_puti(&code, syst_auth_codes, 2), AOK);
    EXPECT_EQ(Line(), Name("syst_auth_codes") + "PUTI(4826,2) = ****\n");
    int32_t out[7];
    Db_geti(out, syst_auth_codes, ALL);
    EXPECT_EQ(Line(), Name("syst_auth_codes") + "GETI(4826,ALL) = **** **** **** **** **** **** ****\n");
    // The output of these writes is left to collect and is examined together with the console's
    // echo below.
    Db_puti(&code, syst_auth_view_password);
    Db_puti(&code, hvac_h6_auth, 1);
    Db_putval(7, syst_acct_codes, 1, 1);
    Db_puti(&code, syst_auth_codes, 9);  // a failure is reported, still masked
    // Echoed by the console too.
    intptr_t slots[DB_ARG_SLOTS] = {2};
    // Monitoring must be off here, otherwise the console's call would leave the line to the engine
    // and write nothing.
    monitor_level = 0;
    Db_trace(1, DB_LONG, Db_pidx(syst_auth_codes), AOK, OP_DB_GETI, &code, syst_auth_codes, slots,
             "");
    const std::string all = Line();
    EXPECT_EQ(all.find("27182"), std::string::npos) << all;
    // The account code 7 would show up as the value at the end of its line. The search includes
    // the line break because a 7 may rightly occur elsewhere.
    EXPECT_EQ(all.find(" 7\n"), std::string::npos) << all;
    EXPECT_NE(all.find("ERROR(DIM): "), std::string::npos);
    // Five access lines; the two failures each with the note of its reason.
    size_t lines = 0;
    // Searches for text that must be absent also succeed on empty output, so the count proves that
    // the lines were written.
    for (char c : all) lines += c == '\n';
    EXPECT_EQ(lines, 7u) << all;
}

}  // namespace

}  // namespace param_info_test_file
