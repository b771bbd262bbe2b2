// The FIX pass, the clear, the staged-load request, the realignment of per-parameter arrays,
// change tracking, formula conversion, calculated-point values and the logged-point check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/image.h"
#include "Database/repair.h"
#include "Database/tests/engine_fixture.h"
#include "text/output_log.h"
#include "history/hist_store.h"
#include "history/ldp_config.h"
#include "kernel/bytes.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace repair_test_file {

namespace {

using engine_test::log_lines;
using engine_test::Store;
using engine_test::Stored;

class Repair : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        ok_to_access_db = false;
        Db_describe_layout();
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
        Cal_reset_run_flag();
        xfer_source_version = IMG_VERSION_CURRENT;
        alt_view_len = 0;
        alt_view_buf[0] = '\0';
    }
    void TearDown() override
    {
        ok_to_access_db = false;
        Engine::TearDown();
    }
    // The first scalar record of kind C and the given storage type that fits the test.
    static int Find(int storage, bool (*fits)(const pdef_rec&))
    {
        for (int p = 0; p < PARAM_COUNT; ++p)
            if (pdef[p].storage == storage && pdef[p].cls[0] == 'C' && fits(pdef[p])) return p;
        return -1;
    }
    // The stored layout lacked record `missing`: its PNUM list is the current one without it.
    static void Stored_layout_without(int missing)
    {
        uint8_t* numbers = pdef[Db_pidx(parm_number)].value;
        for (int k = missing; k < PARAM_COUNT - 1; ++k)
            put_u16le(numbers + 2 * k, get_u16le(numbers + 2 * (k + 1)));
        put_u16le(pdef[Db_pidx(parm_count)].value, PARAM_COUNT - 1);
    }
    // Lines of the trace and of the output log (where the FIX pass reports) starting with prefix.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& l : log_lines) n += l.rfind(prefix, 0) == 0;
        const std::string out(alt_view_buf, size_t(alt_view_len));
        for (size_t at = 0; at < out.size();) {
            const size_t lf = out.find('\n', at);
            const size_t end = lf == std::string::npos ? out.size() : lf;
            n += out.compare(at, prefix.size(), prefix) == 0 && end - at >= prefix.size();
            at = end + 1;
        }
        return n;
    }
};

TEST_F(Repair, FixPassAcceptsTheDefaultAndRepairsOutOfRange)
{
    const int p = Find(DB_BYTE, [](const pdef_rec& r) {
        return r.dim_count == 0 && r.max < 200 && r.dflt <= r.max;
    });
    ASSERT_GE(p, 0);
    pdef[p].value[0] = uint8_t(pdef[p].dflt);
    char msg[IMG_MSG_SIZE] = "untouched";
    EXPECT_EQ(Db_fix_values(msg), 0);
    EXPECT_STREQ(msg, "untouched");
    pdef[p].value[0] = uint8_t(pdef[p].max + 4);
    EXPECT_EQ(Db_fix_values(msg), VAL);
    EXPECT_EQ(pdef[p].value[0], uint8_t(pdef[p].dflt));
    EXPECT_EQ(Count("FIX p=" + std::to_string(pdef[p].pnum) + " v="), 1);
}

TEST_F(Repair, FixPassCapsItsLogAtTenErrorsARecord)
{
    // A word array with limits tighter than its width.
    const int p = Find(DB_WORD, [](const pdef_rec& r) {
        return r.dim_count == 1 && Pdef_element_count(int(&r - pdef)) >= 25 && r.max < 60000 &&
               r.dflt != 60001;
    });
    ASSERT_GE(p, 0);
    for (int e = 0; e < 25; ++e) put_u16le(pdef[p].value + 2 * e, 60001);
    char msg[IMG_MSG_SIZE] = "";
    EXPECT_EQ(Db_fix_values(msg), VAL);
    const std::string pnum = std::to_string(pdef[p].pnum);
    EXPECT_EQ(Count("FIX p=" + pnum + " v=60001"), 10);
    EXPECT_EQ(Count("FIX p=" + pnum + " errcount=25"), 1);
    EXPECT_EQ(std::string(msg), "FIX n=1 pn1=" + pnum + " v1=60001");
    EXPECT_EQ(Count(msg), 1);  // also the trace line
    for (int e = 0; e < 25; ++e) EXPECT_EQ(get_u16le(pdef[p].value + 2 * e), uint16_t(pdef[p].dflt));
}

// The summary names the first repaired record and its first bad value, whatever follows; a
// record of exactly ten errors logs each of them and no error count.
TEST_F(Repair, FixPassSummaryNamesTheFirstBadValue)
{
    std::vector<int> arrays;
    for (int p = 0; p < PARAM_COUNT && arrays.size() < 2; ++p) {
        const pdef_rec& r = pdef[p];
        if (r.storage == DB_WORD && r.cls[0] == 'C' && r.dim_count == 1 && Pdef_element_count(p) >= 10 &&
            r.max < 60000 && r.dflt < 60000)
            arrays.push_back(p);
    }
    ASSERT_EQ(arrays.size(), 2u);
    const int first = arrays[0], second = arrays[1];
    for (int e = 0; e < 10; ++e) put_u16le(pdef[first].value + 2 * e, uint16_t(60010 - e));
    put_u16le(pdef[second].value, 60100);
    char msg[IMG_MSG_SIZE] = "";
    EXPECT_EQ(Db_fix_values(msg), VAL);
    const std::string pnum = std::to_string(pdef[first].pnum);
    EXPECT_EQ(std::string(msg), "FIX n=2 pn1=" + pnum + " v1=60010");
    EXPECT_EQ(Count("FIX p=" + pnum + " v=600"), 10);
    EXPECT_EQ(Count("FIX p=" + pnum + " errcount="), 0) << "ten errors are all logged";
}

// The FIX pass counts a change for every volatile record it sets to its default and for every
// record it repairs, when the record is tracked; an untouched record counts nothing.
TEST_F(Repair, FixPassCountsChangesOfVolatileAndRepairedRecords)
{
    int volatile_p = -1, repaired = -1, sound = -1;
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const pdef_rec& r = pdef[p];
        if (r.cls[0] == 'R' && volatile_p < 0 && r.esize > 0) volatile_p = p;
        if (r.cls[0] == 'C' && r.storage == DB_BYTE && r.dim_count == 0 && r.max < 200 && r.dflt <= r.max) {
            if (repaired < 0) repaired = p;
            else if (sound < 0) sound = p;
        }
    }
    ASSERT_GE(volatile_p, 0);
    ASSERT_GE(sound, 0);
    uint8_t* prl = pdef[Db_pidx(quik_prl)].value;
    uint8_t* prc = pdef[Db_pidx(quik_prc)].value;
    for (int p : {volatile_p, repaired, sound}) {
        put_u16le(prl + 2 * p, 1);
        put_u16le(prc + 2 * p, 5);
    }
    pdef[repaired].value[0] = uint8_t(pdef[repaired].max + 4);
    char msg[IMG_MSG_SIZE] = "";
    EXPECT_EQ(Db_fix_values(msg), VAL);
    EXPECT_EQ(get_u16le(prc + 2 * volatile_p), 6);
    EXPECT_EQ(get_u16le(prc + 2 * repaired), 6);
    EXPECT_EQ(get_u16le(prc + 2 * sound), 5);
}

TEST_F(Repair, FixPassTerminatesAFullText)
{
    const int p = Find(DB_TEXT, [](const pdef_rec& r) { return r.dim_count == 0 && r.esize == 9; });
    ASSERT_GE(p, 0);
    std::memset(pdef[p].value, 'A', 9);
    char msg[IMG_MSG_SIZE] = "";
    EXPECT_EQ(Db_fix_values(msg), VAL);
    EXPECT_EQ(pdef[p].value[8], 0);
    EXPECT_EQ(pdef[p].value[7], 'A');
    EXPECT_EQ(Count("FIX p=" + std::to_string(pdef[p].pnum) + " v=-1(no \\0)"), 1);
}

TEST_F(Repair, ClearAfterStartKeepsVolatileAndHeldRecords)
{
    int volatile_p = -1, held_p = -1, plain_p = -1;
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const pdef_rec& d = pdef[p];
        if (d.dim_count != 0 || d.storage != DB_BYTE || d.max < 77 || d.min > 77) continue;
        if (d.cls[0] == 'R' && volatile_p < 0) volatile_p = p;
        if (d.cls[0] == 'H' && held_p < 0) held_p = p;
        if (d.cls[0] == 'C' && plain_p < 0 && d.pnum != alms_db_cleared_flag) plain_p = p;
    }
    ASSERT_GE(volatile_p, 0);
    ASSERT_GE(plain_p, 0);
    for (int p : {volatile_p, held_p, plain_p})
        if (p >= 0) pdef[p].value[0] = 77;
    ok_to_access_db = true;
    Db_clear(0, "DB cleared (via 38 at addr 3) and more text beyond");
    EXPECT_EQ(pdef[volatile_p].value[0], 77);
    if (held_p >= 0) {
        EXPECT_EQ(pdef[held_p].value[0], 77);
    }
    EXPECT_EQ(pdef[plain_p].value[0], uint8_t(pdef[plain_p].dflt));
    EXPECT_EQ(Stored<uint8_t>(alms_db_cleared_flag), 1);
    EXPECT_STREQ(Db_boot_msg(), "DB cleared (via 38 at addr 3) and m");
    EXPECT_EQ(get_u32le(db_image + IMG_SIGNATURE), IMG_SIGNATURE_VALID);

    // At start-up everything goes, the volatile values too.
    ok_to_access_db = false;
    Db_clear(1, nullptr);
    EXPECT_EQ(pdef[volatile_p].value[0], uint8_t(pdef[volatile_p].dflt));
}

// A cleared database holds no daylight-saving flag of its own: in the hour that the fall-back
// night lives twice (01:30 on 3 November 2024, the default rule) the clock's first pass holds,
// so the flag is 1 and the clock falls back at 02:00; outside that hour the clock decides.
TEST_F(Repair, AClearInTheRepeatedHourTakesTheClocksFirstPass)
{
    const struct {
        int64_t local;  // 2024-11-03 01:30:00, 2024-11-03 02:30:00, 2024-07-01 12:00:00
        int flag;
    } cases[] = {{1730597400, 1}, {1730601000, 0}, {1719835200, 1}};
    for (const auto& c : cases) {
        platform::Loop_init(platform::Clock_mode::virtual_time, c.local);
        ok_to_access_db = false;
        Db_clear(1, nullptr);
        EXPECT_EQ(Stored<uint8_t>(syst_dst_active), c.flag) << c.local;
    }
}

// A clear after start-up (a request over the link) comes to a running controller, which knows the
// pass it is in: in the repeated hour (01:30 on 3 November 2024) after the fall-back its flag
// stays 0, so it does not fall back a second time at 02:00; before the fall-back it stays 1.
TEST_F(Repair, AClearAfterStartUpKeepsTheDaylightSavingFlag)
{
    for (const int flag : {0, 1}) {
        platform::Loop_init(platform::Clock_mode::virtual_time, 1730597400);
        ok_to_access_db = true;
        ASSERT_EQ(Db_putval(flag, syst_dst_active), AOK);
        Db_clear(0, "DB cleared (via 47 at addr 100)");
        EXPECT_EQ(Stored<uint8_t>(syst_dst_active), flag) << "clear keeping volatile values";
        ASSERT_EQ(Db_putval(flag, syst_dst_active), AOK);
        Db_clear(1, nullptr);
        EXPECT_EQ(Stored<uint8_t>(syst_dst_active), flag) << "full clear";
    }
    ok_to_access_db = false;
}

// The held records (an upgrade counter, the unit's reset count) survive a clear after start-up
// and go back to their defaults in the clear at start-up; the boot message a clear replaces is
// kept as the previous one.
TEST_F(Repair, HeldRecordsAreClearedOnlyAtStartUp)
{
    for (const bool started : {true, false}) {
        Store<uint8_t>(dbsy_upgrade_counter, 0, 9);
        Store<int32_t>(rese_reset_count, 0, 12345);
        Db_set_boot_msg("%s", "Loading DB from Staging Area");
        ok_to_access_db = started;
        Db_clear(0, "DB cleared (via unknown request)");
        EXPECT_EQ(Stored<uint8_t>(dbsy_upgrade_counter), started ? 9 : pdef[Db_pidx(dbsy_upgrade_counter)].dflt)
            << "started " << started;
        EXPECT_EQ(Stored<int32_t>(rese_reset_count), started ? 12345 : 0) << "started " << started;
        EXPECT_STREQ(Db_prev_msg(), "Loading DB from Staging Area");
        EXPECT_STREQ(Db_boot_msg(), "DB cleared (via unknown request)");
    }
}

TEST_F(Repair, StagedLoadRequestChecksTheBlockCounts)
{
    const struct { uint16_t b38, l38; bool ok; } cases[] = {
        {3, 1, true}, {3, 250, true}, {3, 251, false}, {3, 0, false}, {0, 5, false}};
    for (const auto& c : cases) {
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
        put_u16le(db_image + IMG_B38_BLOCKS, c.b38);
        put_u16le(db_image + IMG_L38_BLOCKS, c.l38);
        EXPECT_EQ(Db_check_staged_load(), c.ok) << c.l38;
        EXPECT_EQ(get_u32le(db_image + IMG_SIGNATURE),
                  c.ok ? IMG_SIGNATURE_STAGED : IMG_SIGNATURE_VALID);
        if (!c.ok) {
            EXPECT_EQ(get_u16le(db_image + IMG_B38_BLOCKS) + get_u16le(db_image + IMG_L38_BLOCKS), 0);
        }
    }
}

TEST_F(Repair, RemapMovesElementsAfterAnInsertedRecord)
{
    constexpr int missing = 5;
    Stored_layout_without(missing);
    // syst_param_monitor_level held, in stored order, the stored record number k + 1.
    uint8_t* level = pdef[Db_pidx(syst_param_monitor_level)].value;
    for (int k = 0; k < PARAM_COUNT - 1; ++k) level[k] = uint8_t(k + 1);
    Db_remap_param_arrays("R");
    EXPECT_EQ(get_u32le(db_image + IMG_SIGNATURE), IMG_SIGNATURE_REBUILDING);
    for (int j = 0; j < missing; ++j) EXPECT_EQ(level[j], uint8_t(j + 1));
    EXPECT_EQ(level[missing], uint8_t(pdef[Db_pidx(syst_param_monitor_level)].dflt));
    for (int j = missing + 1; j < PARAM_COUNT; ++j) ASSERT_EQ(level[j], uint8_t(j)) << j;
}

TEST_F(Repair, RemapLeavesAnUnchangedOrderAlone)
{
    uint8_t* level = pdef[Db_pidx(syst_param_monitor_level)].value;
    for (int k = 0; k < PARAM_COUNT; ++k) level[k] = uint8_t(k * 7);
    Db_remap_param_arrays("R");
    EXPECT_EQ(get_u32le(db_image + IMG_SIGNATURE), IMG_SIGNATURE_VALID);
    for (int k = 0; k < PARAM_COUNT; ++k) ASSERT_EQ(level[k], uint8_t(k * 7));
}

// The classes named to be skipped keep their arrays as they are (the volatile error counts);
// a stored layout of more records than the running one leaves its extra elements at their
// default.
TEST_F(Repair, RemapSkipsTheNamedClassesAndDefaultsTheElementsBeyond)
{
    Stored_layout_without(5);
    uint8_t* numbers = pdef[Db_pidx(parm_number)].value;
    uint8_t* reads = pdef[Db_pidx(erro_read_count)].value;
    for (int k = 0; k < PARAM_COUNT; ++k) reads[k] = uint8_t(k + 1);
    Db_remap_param_arrays("R");
    for (int k = 0; k < PARAM_COUNT; ++k) ASSERT_EQ(reads[k], uint8_t(k + 1)) << k;

    // One stored record more, after the last one: the element past the running records.
    Db_describe_layout();
    put_u16le(numbers + 2 * PARAM_COUNT, 9950);
    put_u16le(pdef[Db_pidx(parm_count)].value, PARAM_COUNT + 1);
    uint8_t* level = pdef[Db_pidx(syst_param_monitor_level)].value;
    for (int k = 0; k <= PARAM_COUNT; ++k) level[k] = 99;
    Db_remap_param_arrays("R");
    EXPECT_EQ(level[PARAM_COUNT - 1], 99);
    EXPECT_EQ(level[PARAM_COUNT], uint8_t(pdef[Db_pidx(syst_param_monitor_level)].dflt));
}

TEST_F(Repair, ChangeTrackingFollowsTheScope)
{
    uint8_t* prl = pdef[Db_pidx(quik_prl)].value;
    uint8_t* prc = pdef[Db_pidx(quik_prc)].value;
    std::memset(prl, 0, 2 * PARAM_COUNT);
    std::memset(prc, 0, 2 * PARAM_COUNT);
    int local = -1, global = -1;
    for (int p = 0; p < PARAM_COUNT; ++p) {
        if (pdef[p].cls[1] == 'G' && global < 0) global = p;
        if (pdef[p].cls[1] != 'G' && local < 0) local = p;
    }
    put_u16le(prl + 2 * local, 9);
    put_u16le(prc + 2 * local, 9);
    Store<uint16_t>(quik_rl_38, 0, 42);
    Db_init_change_tracking();
    EXPECT_EQ(get_u16le(prl + 2 * global), 42);
    EXPECT_EQ(get_u16le(prc + 2 * global), 1);
    EXPECT_EQ(get_u16le(prl + 2 * local), 0);
    EXPECT_EQ(get_u16le(prc + 2 * local), 0);
}

TEST_F(Repair, FormulasOfVersionZeroAreConvertedOnce)
{
    Store<uint8_t>(cal_formula_version, 0, 0);
    Store<uint8_t>(cal_formula_units, 0, 1);
    uint8_t* line = pdef[Db_pidx(cal_formula_line)].value;  // point 1, steps 1 to 4
    line[0] = 'y';
    put_u16le(line + 2, 1);  // old refrigerant code 1 becomes 3
    line[8] = '^';           // raised by 7
    line[16] = 'k';          // raised only for sources before 2050
    line[24] = 'y';
    put_u16le(line + 26, 38);  // outside the old table: not converted
    xfer_source_version = 2000;
    Cal_convert_formulas();
    EXPECT_EQ(get_u16le(line + 2), 3);
    EXPECT_EQ(line[8], '^' + 7);
    EXPECT_EQ(line[16], 'l');
    // ... and then, no refrigerant of the step check's, set to its default refrigerant.
    EXPECT_EQ(get_u16le(line + 26), 3);
    EXPECT_EQ(Stored<uint8_t>(cal_formula_version), 4);
    // Marked converted: a second run changes nothing even with the version lowered again.
    Store<uint8_t>(cal_formula_version, 0, 0);
    Cal_convert_formulas();
    EXPECT_EQ(get_u16le(line + 2), 3);
}

// Each conversion step of the formulas by the version they were stored at and the version of
// the database a transfer unpacked: refrigerant operands of 'y' steps only from version 0
// (old code 37 stays 37), step codes '^' to 'b' raised by 7 below version 3, 'k' and 'l' raised
// by 1 for a source before 2050.
TEST_F(Repair, FormulaStepsAreConvertedByVersion)
{
    const struct {
        int version, source;
        uint8_t code;
        uint16_t operand;
        uint8_t code_after;
        uint16_t operand_after;
    } cases[] = {
        {0, 2077, 'y', 37, 'y', 37}, {1, 2077, 'y', 1, 'y', 1},   {2, 2077, '^', 0, '^' + 7, 0},
        {2, 2077, 'b', 0, 'b' + 7, 0}, {3, 2049, 'l', 0, 'm', 0},
        {3, 2050, 'k', 0, 'k', 0},
    };
    for (const auto& c : cases) {
        Cal_reset_run_flag();
        Store<uint8_t>(cal_formula_version, 0, uint8_t(c.version));
        Store<uint8_t>(cal_formula_units, 0, 1);
        uint8_t* line = pdef[Db_pidx(cal_formula_line)].value;
        std::memset(line, 0, 13 * 8);
        line[0] = c.code;
        put_u16le(line + 2, c.operand);
        xfer_source_version = c.source;
        Cal_convert_formulas();
        const std::string what = std::string("version ") + std::to_string(c.version) + " source " +
                                 std::to_string(c.source) + " step " + char(c.code);
        EXPECT_EQ(line[0], c.code_after) << what;
        EXPECT_EQ(get_u16le(line + 2), c.operand_after) << what;
    }
}

// Calculated points write their values into the points they drive: a digital point 1 for any
// value but 0, an analog point the value plus the point's calibration (tenths); a point under
// a manual override (2 or 5) keeps its value; one change is counted per class that changed.
TEST_F(Repair, CalculatedPointsWriteTheirDrivenPoints)
{
    struct row {
        int calpt, bp, type, override_status;
        int16_t value, calibration;
        int16_t before, after;  // the point's stored value (tenths for analog points)
    } rows[] = {
        {1, 5, 0, 0, 7, 0, 0, 1},       // digital on
        {2, 6, 0, 0, 0, 0, 1, 0},       // digital off
        {3, 7, 0, 2, 9, 0, 0, 0},       // overridden: kept
        {4, 9, 2, 0, 125, 15, 0, 140},  // 12.5 + 1.5
        {5, 10, 2, 5, 300, 0, 20, 20},  // overridden: kept
        {6, 0, 2, 0, 50, 0, 0, 0},      // no point
    };
    for (const row& r : rows) {
        Store<uint8_t>(dbsy_cal_bp_index, uint32_t(r.calpt - 1), uint8_t(r.bp));
        Store<uint8_t>(dbsy_cal_node_type, uint32_t(r.calpt - 1), uint8_t(r.type));
        Store<int16_t>(cal_point_value, uint32_t(r.calpt - 1), r.value);
        if (r.bp == 0) continue;
        if (r.type == 0) {
            Store<uint8_t>(digi_override_status, uint32_t(r.bp - 1), uint8_t(r.override_status));
            Store<uint8_t>(digi_current_value, uint32_t(r.bp - 1), uint8_t(r.before));
        } else {
            Store<uint8_t>(anlg_override_status, uint32_t(r.bp - 1), uint8_t(r.override_status));
            Store<int16_t>(anlg_calibration, uint32_t(r.bp - 1), r.calibration);
            Store<int16_t>(anlg_current_value, uint32_t(r.bp - 1), r.before);
        }
    }
    uint8_t* prc = pdef[Db_pidx(quik_prc)].value;
    const auto count = [&](uint16_t pnum) { return get_u16le(prc + 2 * Db_pidx(pnum)); };
    const uint16_t digital = count(digi_current_value), analog = count(anlg_current_value);
    Cal_write_point_values();
    for (const row& r : rows) {
        if (r.bp == 0) continue;
        const int stored = r.type == 0 ? Stored<uint8_t>(digi_current_value, uint32_t(r.bp - 1))
                                       : Stored<int16_t>(anlg_current_value, uint32_t(r.bp - 1));
        EXPECT_EQ(stored, r.after) << "calculated point " << r.calpt;
    }
    EXPECT_EQ(count(digi_current_value), digital + 1);
    EXPECT_EQ(count(anlg_current_value), analog + 1);
    // Nothing changes the second time: nothing is counted.
    Cal_write_point_values();
    EXPECT_EQ(count(digi_current_value), digital + 1);
    EXPECT_EQ(count(anlg_current_value), analog + 1);
}

// The closing steps of a start: the unit's alarm flags back to their default and the node count
// without the gateways of the legacy I/O network.
TEST_F(Repair, FinishingAStartResetsAlarmFlagsAndCountsNodes)
{
    struct row {
        int legacy, nodes, gateways, counted;
    } rows[] = {{1, 10, 2, 8}, {0, 10, 2, 10}};
    for (const row& r : rows) {
        Store<uint8_t>(alog_unit_has_alarm, 3, 7);
        Store<uint8_t>(uwjo_legacy_iotype, 0, uint8_t(r.legacy));
        Store<uint8_t>(ndb_no_nodes, 0, uint8_t(r.nodes));
        Store<uint8_t>(uwjo_total_gateways, 0, uint8_t(r.gateways));
        Db_finish_start();
        EXPECT_EQ(Stored<uint8_t>(alog_unit_has_alarm, 3), 0);
        EXPECT_EQ(Stored<uint8_t>(syst_no_nodes), r.counted) << "legacy " << r.legacy;
    }
}

// The last step of a start checks the logged points: one whose node type does not match its
// parameter goes, a sound one stays.
TEST_F(Repair, FinishingAStartChecksTheLoggedPoints)
{
    const struct { int type, pnum; } points[] = {{0, digi_current_value}, {2, digi_current_value}};
    int i = 1;
    for (const auto& c : points) {
        Db_putval(100, hist_ldp_create_time, i);
        Store<uint8_t>(hist_ldp_node_type, uint32_t(i - 1), uint8_t(c.type));
        Db_putval(c.pnum, hist_ldp_param_num, i);
        ++i;
    }
    Db_putval(2, hist_num_of_ldps);
    Db_finish_start();
    EXPECT_NE(Db_getval(hist_ldp_create_time, 1), 0);
    EXPECT_EQ(Db_getval(hist_ldp_create_time, 2), 0);
}

// The relays of this controller's alarm boxes start off: a relay left on by the stored image
// would sound the box until the alarm module sets it again. Other relays keep their value.
TEST_F(Repair, FinishingAStartSwitchesTheAlarmBoxRelaysOff)
{
    engine_test::Wire_points();
    const uint16_t relay_slots = point_type_rec[1].pnum[0];
    const int32_t saved_addr = this_38_addr;
    this_38_addr = 3;
    ASSERT_EQ(Db_putval(3, acfg_oab_addr, 2), AOK);
    ASSERT_EQ(Db_putval(2, acfg_route_case, 9), AOK);  // box 2 is routed, so it keeps its relay
    ASSERT_EQ(Db_putval(BP_ALLOCATE, glob_oab_board, 2), AOK);
    const int box = Db_getval(glob_oab_board, 2);
    ASSERT_GT(box, 0);
    // A slot of its own for the box (not 2) and a relay address on board 1, channel 3 (501).
    ASSERT_EQ(Db_putval(501, relay_slots, BPINDEX, box), AOK);
    ASSERT_EQ(Db_checkbp(glob_oab_board, 2), box) << "the box has a relay with an address";
    const int other = box == 7 ? 8 : 7;  // another relay, on channel 4 (601)
    ASSERT_EQ(Db_putval(0, relay_slots, BPINDEX, other), AOK);
    ASSERT_EQ(Db_putval(601, relay_slots, BPINDEX, other), AOK);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, box), AOK);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, other), AOK);

    Db_finish_start();
    EXPECT_EQ(Db_getval(glob_oab_board, 2), box) << "the routed box keeps its relay";
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, box), 0);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, other), 1);
    this_38_addr = saved_addr;
}

TEST_F(Repair, LoggedPointsAreRevalidatedOrDeleted)
{
    const struct { int type, pnum, arg2; bool keep; } cases[] = {
        {0, digi_current_value, 0, true}, {2, digi_current_value, 0, false},
        {5, 4300, 1, true},  {5, 4300, 0, false}, {13, 4313, 2, true},
        {4, 1234, 0, true},  {17, digi_current_value, 0, false}, {3, anlg_current_value, 0, true},
        {3, digi_current_value, 0, false}, {12, 3506, 1, true}, {12, 3505, 1, false},
        {14, 1234, 0, true}, {11, 4693, 0, false}, {5, 4300, 30, false},  // no value 30 to log
    };
    int i = 1;
    for (const auto& c : cases) {
        Db_putval(100, hist_ldp_create_time, i);
        Store<uint8_t>(hist_ldp_node_type, uint32_t(i - 1), uint8_t(c.type));
        Db_putval(c.pnum, hist_ldp_param_num, i);
        Db_putval(c.arg2, hist_ldp_param_args, i, 2);
        ++i;
    }
    // The history start has counted them (deleting the last one would reset the history).
    Db_putval(i - 1, hist_num_of_ldps);
    Hist_check_ldps();
    i = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(Db_getval(hist_ldp_create_time, i) != 0, c.keep) << c.type << " " << c.pnum;
        ++i;
    }
}

}  // namespace

}  // namespace repair_test_file
