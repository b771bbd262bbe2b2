// The circuit reads of a walk over a suction group's circuits while its rows are looked at where
// they are stored: each storage reads as the database reads it, a value written meanwhile is
// seen at once, and circuits outside the walk, other groups and the time after the walk read
// through the database.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/tests/refr_fixture.h"

namespace refr_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace group_rows_test_file {

namespace {

using comp_points::Ct_get;
using comp_points::Ct_getf;
using comp_points::Group_rows;

class Group_rows_reads : public Refr_fixture {
protected:
    static void Select(int sg, int ct)
    {
        Refr_select_group(uint8_t(sg));
        Refr_select_circuit(uint8_t(ct));
    }
};

// One parameter of each storage the circuits keep (byte, word, long, float in tenths), written
// through the database at group 2, circuit 3; the long read of a float rounds half away from
// zero.
TEST_F(Group_rows_reads, EachStorageReadsAsTheDatabaseReadsIt)
{
    const struct {
        const char* what;
        uint16_t pnum;
        bool is_float;
        float written;
        int32_t as_long;
        float as_float;
    } cases[] = {
        {"byte", rfct_algo_status, false, 3, 3, 3.0f},
        {"word", rfct_defr_fan_delay_time_sp, false, 17, 17, 17.0f},
        {"long", rfct_defr_time_completed, false, 123456, 123456, 123456.0f},
        {"float", rfct_current_target_temp, true, -12.5f, -13, -12.5f},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.is_float ? Db_putfval(c.written, c.pnum, 2, 3) : Db_putval(int32_t(c.written), c.pnum, 2, 3), AOK)
            << c.what;
        const Group_rows rows(2, 4);
        Select(2, 3);
        EXPECT_EQ(Ct_get(c.pnum), c.as_long) << c.what;
        EXPECT_EQ(last_get_err, AOK) << c.what;
        EXPECT_FLOAT_EQ(Ct_getf(c.pnum), c.as_float) << c.what;
        // The neighbours in the row keep their own values.
        Select(2, 2);
        EXPECT_NE(Ct_get(c.pnum), c.as_long) << c.what;
        Select(2, 4);
        EXPECT_NE(Ct_get(c.pnum), c.as_long) << c.what;
    }
}

// A value written after the first read of the walk is what the next read gives; so is a value
// of a circuit beyond the walk's count, of another group, and after the walk.
TEST_F(Group_rows_reads, WritesAreSeenAtOnceAndOtherCircuitsReadThroughTheDatabase)
{
    ASSERT_EQ(Db_putval(1, rfct_algo_status, 2, 3), AOK);
    ASSERT_EQ(Db_putval(5, rfct_algo_status, 2, 6), AOK);
    ASSERT_EQ(Db_putval(7, rfct_algo_status, 3, 3), AOK);
    {
        const Group_rows rows(2, 4);
        Select(2, 3);
        EXPECT_EQ(Ct_get(rfct_algo_status), 1);
        ASSERT_EQ(Db_putval(4, rfct_algo_status, 2, 3), AOK);
        EXPECT_EQ(Ct_get(rfct_algo_status), 4);
        comp_points::Ct_put(rfct_algo_status, 2);
        EXPECT_EQ(Ct_get(rfct_algo_status), 2);
        Select(2, 6);
        EXPECT_EQ(Ct_get(rfct_algo_status), 5);
        Select(3, 3);
        EXPECT_EQ(Ct_get(rfct_algo_status), 7);
    }
    ASSERT_EQ(Db_putval(6, rfct_algo_status, 2, 3), AOK);
    Select(2, 3);
    EXPECT_EQ(Ct_get(rfct_algo_status), 6);
}

// The point of a circuit's reference inside the walk as outside: its slot when it has an
// address; none when it has no address or no slot.
TEST_F(Group_rows_reads, AReferenceNamesThePointItNamesOutsideTheWalk)
{
    const int addressed = Relay(rfct_temp_cntl, 2, 3, 9101, "TEMP 2-3");
    ASSERT_GT(addressed, 0);
    const int unaddressed = Relay(rfct_temp_cntl, 2, 2, 0, "TEMP 2-2");
    ASSERT_GT(unaddressed, 0);
    const struct {
        int ct;
        int expected;
    } cases[] = {{3, addressed}, {2, 0}, {4, 0}};
    for (bool in_walk : {false, true}) {
        std::optional<Group_rows> rows;
        if (in_walk) rows.emplace(2, 4);
        for (const auto& c : cases) {
            Select(2, c.ct);
            EXPECT_EQ(comp_points::Checkbp(rfct_temp_cntl), c.expected) << "circuit " << c.ct << " in walk " << in_walk;
            EXPECT_EQ(comp_points::Configured(rfct_temp_cntl), c.expected != 0) << "circuit " << c.ct;
        }
    }
}

// A circuit's run of a third dimension (its defrost start times) inside the walk as outside:
// the values written, in order, and only the circuit's own.
TEST_F(Group_rows_reads, ACircuitsRunOfAThirdDimensionIsItsOwn)
{
    const int32_t times[3] = {130, 945, 2210};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Db_putval(times[i], rfct_defr_start_time, 2, 3, i + 1), AOK);
    ASSERT_EQ(Db_putval(600, rfct_defr_start_time, 2, 2, 3), AOK);
    ASSERT_EQ(Db_putval(700, rfct_defr_start_time, 2, 4, 1), AOK);
    for (bool in_walk : {false, true}) {
        std::optional<Group_rows> rows;
        if (in_walk) rows.emplace(2, 4);
        Select(2, 3);
        const uint8_t* run = comp_points::Circuit_run(rfct_defr_start_time, DB_WORD, 3, 2, 3);
        ASSERT_NE(run, nullptr) << "in walk " << in_walk;
        for (int i = 0; i < 3; ++i) {
            uint16_t v = 0;
            std::memcpy(&v, run + 2 * i, 2);
            EXPECT_EQ(v, times[i]) << "start " << i + 1 << " in walk " << in_walk;
        }
    }
}

// A point without an address whose slot is allocated is not configured, yet its value lies in
// its slot: a write of another value stores it there, one of the value it holds leaves it. With
// reads traced, such a write goes as the engines take it: the point's override state is read
// (and traced) first.
TEST_F(Group_rows_reads, AnUnaddressedPointIsWrittenInItsSlot)
{
    const int slot = Relay(rfct_temp_cntl, 2, 2, 0, "TEMP 2-2");
    ASSERT_GT(slot, 0);
    Select(2, 2);
    ASSERT_EQ(comp_points::Checkbp(rfct_temp_cntl), 0);
    for (int v : {1, 1, 0, 0}) {
        comp_points::Put_value_unless_overridden(rfct_temp_cntl, uint8_t(v));
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, slot), v);
    }
    int lines = 0;
    {
        const Traced_reads trace(digi_override_status);
        comp_points::Put_value_unless_overridden(rfct_temp_cntl, 0);
        lines = trace.Lines();
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, slot), 0);
}

}  // namespace
}  // namespace refr_test

}  // namespace group_rows_test_file
