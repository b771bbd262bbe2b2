// The rows a lighting pass reads where they are stored: they read what the database reads, see
// a later write at once, step back to the database's reads while a watched parameter's reads
// are traced, and leave out a working value's write when the element already holds it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "Database/pdef.h"
#include "kernel/shell.h"
#include "kernel/tests/kernel_fixture.h"
#include "Database/stored_row.h"
#include "lighting/lite_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lite_rows_test_file {

namespace {

class Lite_rows : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        monitor = iPcMon;
        reads = MonReads;
        writes = MonWrites;
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        s.monitor_level_on = [](int) { return true; };
        Install_shell_services(s);
    }
    void TearDown() override
    {
        const int p = Db_pidx(syst_param_monitor_level);
        std::memset(pdef[p].value, 0, Pdef_element_count(p));
        iPcMon = monitor;
        MonReads = reads;
        MonWrites = writes;
        Kernel_fixture::TearDown();
    }
    // The trace at level 50 with a watch on pnum; reads and writes traced as asked.
    static void Trace(uint16_t pnum, bool trace_reads, bool trace_writes)
    {
        iPcMon = 50;
        MonReads = trace_reads ? 1 : 0;
        MonWrites = trace_writes ? 1 : 0;
        pdef[Db_pidx(syst_param_monitor_level)].value[Db_pidx(pnum)] = 50;
    }
    // Trace lines that name the parameter.
    static int Lines_of(uint16_t pnum) { return Log_count(Pdef_name(Db_pidx(pnum))); }

    int32_t monitor = 0, reads = 0, writes = 0;
};

// A byte and a word row of a zone's relays and a column of one element per zone: the values
// written before the row was taken and one written after it.
TEST_F(Lite_rows, ReadWhatTheDatabaseHoldsAndSeeLaterWrites)
{
    struct row_case {
        uint16_t pnum;
        int lead;  // 0: one element per zone
        int first, second;
        int later;
    } cases[] = {
        {lite_relay_status, 4, 3, 2, 1},
        {lite_photo_trip_lvl, 30, 2999, 41, 250},
        {lite_cntl_mthd, 0, 1, 0, 1},
    };
    for (bool watched : {false, true}) {
        if (watched) {
            iPcMon = 50;
            MonReads = 1;
        }
        for (const row_case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.pnum << (watched ? " watched" : ""));
            const auto put = [&](int v, int i) {
                return c.lead != 0 ? Db_putval(v, c.pnum, c.lead, i) : Db_putval(v, c.pnum, i);
            };
            ASSERT_EQ(put(c.first, 1), AOK);
            ASSERT_EQ(put(c.second, 2), AOK);
            if (watched) pdef[Db_pidx(syst_param_monitor_level)].value[Db_pidx(c.pnum)] = 50;
            const bool word = c.pnum == lite_photo_trip_lvl;
            const int count = c.lead != 0 ? LITE_MAX_RELAYS : LITE_MAX_ZONES;
            const db_word_row w = c.lead != 0 ? db_word_row(c.pnum, count, c.lead) : db_word_row(c.pnum, count);
            const db_byte_row b = c.lead != 0 ? db_byte_row(c.pnum, count, c.lead) : db_byte_row(c.pnum, count);
            const auto at = [&](int i) { return word ? w[i] : b[i]; };
            EXPECT_EQ(word ? w.stored == nullptr : b.stored == nullptr, watched);
            EXPECT_EQ(at(1), c.first);
            EXPECT_EQ(at(2), c.second);
            ASSERT_EQ(put(c.later, 2), AOK);
            EXPECT_EQ(at(2), c.later);
            EXPECT_EQ(last_get_err, AOK);
        }
    }
}

// Rows 1..5 of a panel parameter taken together: each row is its panel's circuits.
TEST_F(Lite_rows, RowsTakenTogetherAreEachTheirOwn)
{
    ASSERT_EQ(Db_putval(17, lite_powerlink_zone, 1, 1), AOK);
    ASSERT_EQ(Db_putval(42, lite_powerlink_zone, 3, 42), AOK);
    ASSERT_EQ(Db_putval(9, lite_powerlink_zone, 5, 2), AOK);
    const uint8_t* rows = db_byte_row::Stored_rows(lite_powerlink_zone, LITE_MAX_PANELS, LITE_PANEL_CIRCUITS);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(db_byte_row::Row_of(rows, lite_powerlink_zone, LITE_PANEL_CIRCUITS, 1)[1], 17);
    EXPECT_EQ(db_byte_row::Row_of(rows, lite_powerlink_zone, LITE_PANEL_CIRCUITS, 3)[42], 42);
    EXPECT_EQ(db_byte_row::Row_of(rows, lite_powerlink_zone, LITE_PANEL_CIRCUITS, 5)[2], 9);
    EXPECT_EQ(db_byte_row::Row_of(nullptr, lite_powerlink_zone, LITE_PANEL_CIRCUITS, 5)[2], 9);
    // An element outside the row is read through the database, which refuses circuit 43 of a
    // panel; the stored bytes there would be the next panel's circuit 1.
    ASSERT_EQ(Db_putval(23, lite_powerlink_zone, 4, 1), AOK);
    const db_byte_row panel3 = db_byte_row::Row_of(rows, lite_powerlink_zone, LITE_PANEL_CIRCUITS, 3);
    EXPECT_NE(panel3[LITE_PANEL_CIRCUITS + 1], 23);
    EXPECT_NE(last_get_err, AOK);
    EXPECT_NE(db_byte_row(lite_powerlink_zone, LITE_PANEL_CIRCUITS, 3)[LITE_PANEL_CIRCUITS + 1], 23);
    EXPECT_NE(last_get_err, AOK);
    // A run longer than the circuits of a panel is none.
    EXPECT_EQ(db_byte_row::Stored_rows(lite_powerlink_zone, LITE_MAX_PANELS, LITE_PANEL_CIRCUITS + 1), nullptr);
    Trace(lite_powerlink_zone, true, false);
    EXPECT_EQ(db_byte_row::Stored_rows(lite_powerlink_zone, LITE_MAX_PANELS, LITE_PANEL_CIRCUITS), nullptr);
}

// A watched parameter's reads are traced: each element read through the row writes its line.
// Its writes are traced too: a working value already held writes nothing, so no line.
TEST_F(Lite_rows, TracedReadsGoThroughTheDatabaseAndHeldValuesWriteNothing)
{
    Trace(lite_zone_status_hist, true, false);
    const db_byte_row hist(lite_zone_status_hist, LITE_MAX_ZONES);
    kernel_test::Log_clear();
    (void)hist[3];
    (void)hist[7];
    EXPECT_EQ(Lines_of(lite_zone_status_hist), 2);

    Trace(lite_powerlink_state, false, true);
    ASSERT_EQ(Db_putval(0, lite_powerlink_state, 2, 5), AOK);
    const db_byte_row states(lite_powerlink_state, LITE_PANEL_CIRCUITS, 2);
    ASSERT_NE(states.stored, nullptr);
    kernel_test::Log_clear();
    // From 0: 1 writes, 1 again does not, 0 writes.
    states.Put_changed(1, 5);
    states.Put_changed(1, 5);
    EXPECT_EQ(Lines_of(lite_powerlink_state), 1);
    states.Put_changed(0, 5);
    EXPECT_EQ(Lines_of(lite_powerlink_state), 2);
    EXPECT_EQ(Db_getval(lite_powerlink_state, 2, 5), 0);
}

}  // namespace

}  // namespace lite_rows_test_file
