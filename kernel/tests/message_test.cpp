// Tests of the message buffers: pool and task statistics in both sets, the failure threshold,
// trashed releases, the message trace, the key post, the pointer ring and the interrupt
// nesting counter.
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "kernel/tests/kernel_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace message_test_file {

namespace {

using kernel_test::Kernel_fixture;
using kernel_test::Log;
using kernel_test::Log_count;
using kernel_test::New_message;

// Drives the message buffer, trace and ring functions and checks their effect through database
// parameters, debug counters and captured log lines. Until a test calls Database_ready, statistics
// collect in a start-up set that Accumulate_buffer_statistics later adds to the database. Pool
// fields here count from 0: taken, released, current failure run, runs over the threshold; the
// parameters themselves are 1-based, hence the + 1 on both indexes. A buffer's kind, not the pool
// it was taken from, decides where its release is counted.
int32_t Pool_stat(int pool, int field) { return Db_getval(info_pool_buffers, pool + 1, field + 1); }
// Task statistics are indexed by task id - 200, 1-based: id - 199.
int32_t Task_stat(int id, int field)
{
    // Fields from 0: messages received, released, outstanding, then the source and the code of the
    // last message.
    return Db_getval(info_task_task_buffers, id - 199, field + 1);
}
// Timer ticks have their own counts, apart from those of Task_stat, so a tick does not show up as
// an outstanding message.
int32_t Timer_stat(int id, int field)
{
    return Db_getval(info_task_timer_buffers, id - 199, field + 1);
}
// Field 0 is the number of runs, field 1 the time stamp of the latest run.
int32_t Exec_stat(int id, int field)
{
    return Db_getval(info_task_execute_time, id - 199, field + 1);
}

std::string Trace_entry(int row)
{
    // Trace entries are ten characters long, so 16 bytes also hold the terminator.
    char text[16];
    Db_gets(text, info_print_buffer, row);
    return text;
}

int fails_left = 0;
// The counter drops on every call, also below zero: with 2 it answers true, true, then false until
// a test loads it again.
bool Fail_while_counting() { return fails_left-- > 0; }

class Message_test : public Kernel_fixture {
protected:
    // The database is ready and the statistics go to its parameters.
    void Database_ready(bool bufstats = true)
    {
        ok_to_access_db = true;
        // The fixture leaves ok_to_access_db false, so a test that skips this call works on the
        // start-up set.
        Db_putval(bufstats ? 1 : 0, syst_bufstats_enable_pc);
    }
    // Pool and kind are chosen separately, which lets a test take from one pool and release into
    // the count of another. The caller owns the buffer and must release it.
    task_msg* Take(int pool, uint16_t kind)
    {
        task_msg* msg = nullptr;
        EXPECT_EQ(Get_buffer(pool, &msg), 1);
        // EXPECT_EQ does not end the test, so a failed take gets here with a null pointer.
        if (msg) Msg_set_kind(msg, kind);
        return msg;
    }
};

TEST_F(Message_test, BadPoolIsRefusedAndCounted)
{
    task_msg* msg = reinterpret_cast<task_msg*>(1);
    // Pools run from 0 to 4; -1 and 5 are the nearest values outside. With the null result pointer
    // below that makes the three refusals counted.
    EXPECT_EQ(Get_buffer(-1, &msg), 0);
    EXPECT_EQ(Get_buffer(5, &msg), 0);
    EXPECT_EQ(Get_buffer(0, nullptr), 0);
    EXPECT_EQ(dbg_buff_get_buffer_bad, 3u);
    EXPECT_EQ(dbg_buff_get_buffer_ok, 0u);
}

// A buffer is taken zeroed, also when it is one released before: forty buffers written full
// and released (more than are kept for reuse), then forty taken again.
TEST_F(Message_test, EveryBufferTakenIsZeroedAlsoAfterARelease)
{
    std::vector<task_msg*> taken;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) {
            task_msg* msg = nullptr;
            ASSERT_EQ(Alloc_message_buffer(0, &msg), 0);
            for (size_t b = 0; b < sizeof msg->bytes; ++b) ASSERT_EQ(msg->bytes[b], 0) << "round " << round << " byte " << b;
            // A non-zero pattern in every byte makes a reused buffer that was not cleared fail in
            // round 1.
            std::memset(msg->bytes, 0xA5, sizeof msg->bytes);
            taken.push_back(msg);
        }
        // Releasing starts after all forty are held, so the round cannot be served by one buffer
        // going back and forth.
        for (task_msg* msg : taken) EXPECT_EQ(Free_message_buffer(msg), 0);
        // Without this the second round would release the first round's pointers again.
        taken.clear();
    }
}

TEST_F(Message_test, ReleaseCountsEachKindInItsPool)
{
    Database_ready();
    // Kinds 0, 4, 5 and 7 share pool 0; kinds 1, 2 and 6 are counted in pools 4, 1 and 3.
    const struct {
        uint16_t kind;
        int pool;
    } cases[] = {{0, 0}, {4, 0}, {5, 0}, {7, 0}, {1, 4}, {2, 1}, {6, 3}};
    for (auto c : cases) {
        // Pool 0 gathers releases from four of the cases, so each is checked as a step of one and
        // not as a total.
        const int32_t before = Pool_stat(c.pool, 1);
        EXPECT_EQ(Release_buffer(Take(0, c.kind), 300), 0);
        EXPECT_EQ(Pool_stat(c.pool, 1), before + 1) << "kind " << c.kind;
    }
    EXPECT_EQ(Pool_stat(0, 0), 7);  // all taken from pool 0
}

TEST_F(Message_test, KeyBuffersAreNeverCountedInThePools)
{
    Database_ready();
    Release_buffer(Take(2, MSG_KIND_KEY), mmiid);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(Pool_stat(2, f), 0);
    // Keys fail silently too: no failure run, no threshold.
    Set_buffer_alloc_fail_hook([] { return true; });
    task_msg* msg = nullptr;
    EXPECT_EQ(Get_buffer(2, &msg), 0);
    EXPECT_EQ(msg, nullptr);
    EXPECT_EQ(Pool_stat(2, 2), 0);
    EXPECT_TRUE(Log().empty());
    // The plain debug counters do include keys: one taken, one refused.
    EXPECT_EQ(dbg_buff_get_buffer_ok, 1u);
    EXPECT_EQ(dbg_buff_get_buffer_bad, 1u);
}

TEST_F(Message_test, ReleasedTimerTickLowersTheTimerCountNotTheMessageCount)
{
    Database_ready();
    task_msg* data = Take(0, MSG_KIND_DATA);
    Msg_set_src(data, 0x1234);
    Msg_set_code(data, 828);
    Trace_task_message(data, refriid);
    task_msg* tick = Take(1, MSG_KIND_TIMER);
    // The tick raises the timer's outstanding count to 1; the release below must lower that one
    // and leave the data message outstanding.
    Count_timer_message(tick, refriid);
    EXPECT_EQ(Timer_stat(refriid, 2), 1);
    Release_buffer(tick, refriid);
    EXPECT_EQ(Timer_stat(refriid, 0), 1);  // posted
    EXPECT_EQ(Timer_stat(refriid, 1), 1);  // released
    EXPECT_EQ(Timer_stat(refriid, 2), 0);  // outstanding
    EXPECT_EQ(Task_stat(refriid, 0), 1);
    EXPECT_EQ(Task_stat(refriid, 2), 1);
    EXPECT_EQ(Task_stat(refriid, 3), 0x1234);
    EXPECT_EQ(Task_stat(refriid, 4), 828);
    Release_buffer(data, refriid);
    EXPECT_EQ(Task_stat(refriid, 1), 1);
    EXPECT_EQ(Task_stat(refriid, 2), 0);
    // More releases than messages received leave the outstanding count at 0.
    Release_buffer(Take(0, MSG_KIND_DATA), refriid);
    EXPECT_EQ(Task_stat(refriid, 1), 2);
    EXPECT_EQ(Task_stat(refriid, 2), 0);
}

TEST_F(Message_test, OtherKindsClearTheLastSourceAndCode)
{
    Database_ready();
    task_msg* data = Take(0, MSG_KIND_DATA);
    Msg_set_src(data, 77);
    Msg_set_code(data, 790);
    Trace_task_message(data, rtcid);
    task_msg* alarm = Take(4, MSG_KIND_ALARM);
    Msg_set_code(alarm, 5);
    Trace_task_message(alarm, rtcid);
    EXPECT_EQ(Task_stat(rtcid, 3), 0);
    EXPECT_EQ(Task_stat(rtcid, 4), 0);
    // The alarm wiped the last source and code, yet it is not counted as a received message: the
    // count stays at the one data message.
    EXPECT_EQ(Task_stat(rtcid, 0), 1);
    Release_buffer(data, rtcid);
    Release_buffer(alarm, rtcid);
    EXPECT_EQ(Pool_stat(4, 1), 1);
}

TEST_F(Message_test, WithBufferStatisticsOffOnlyThePlainCountersCount)
{
    Database_ready(false);
    // Row 1 arms the trace, and a threshold of 0 is the lowest there is, so an entry or a failure
    // line would show up if the switch were ignored.
    Db_putval(1, info_print_row);
    Db_putval(0, syst_max_buff_fail_task);
    task_msg* data = Take(0, MSG_KIND_DATA);
    Msg_set_rc(data, MSG_RC_NO_RECEIVER);
    Trace_task_message(data, refriid);
    Mark_task_running(refriid);
    task_msg* tick = Take(1, MSG_KIND_TIMER);
    Count_timer_message(tick, refriid);
    Count_passed_message(refriid);
    Release_buffer(tick, refriid);
    Release_buffer(data, refriid);
    EXPECT_EQ(Release_buffer(nullptr, refriid), -55);
    Set_buffer_alloc_fail_hook([] { return true; });
    task_msg* none = nullptr;
    EXPECT_EQ(Get_buffer(0, &none), 0);
    // Folding the start-up set in as well shows that no counts were held back there.
    Accumulate_buffer_statistics();

    for (int p = 0; p < 5; ++p)
        for (int f = 0; f < 4; ++f) EXPECT_EQ(Pool_stat(p, f), 0);
    for (int f = 0; f < 5; ++f) EXPECT_EQ(Task_stat(refriid, f), 0);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(Timer_stat(refriid, f), 0);
    for (int f = 0; f < 2; ++f) EXPECT_EQ(Exec_stat(refriid, f), 0);
    EXPECT_EQ(Db_getval(erro_no_receiver, refriid - 199), 0);
    EXPECT_EQ(Db_getval(info_trashed_message, 3), 0);
    EXPECT_EQ(Db_getval(info_print_row), 1);
    EXPECT_EQ(Trace_entry(1), "");
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(dbg_buff_get_buffer_ok, 3u);   // two taken, one passed on
    EXPECT_EQ(dbg_buff_get_buffer_bad, 1u);
    EXPECT_EQ(dbg_buff_ajbfre_new_ok, 3u);   // two freed, one passed on
    EXPECT_EQ(dbg_buff_ajbfre_new_bad, 1u);
}

TEST_F(Message_test, FailureRunOverTheThresholdIsLoggedAndRecorded)
{
    // Pool 2 is left out because failed key buffers are not counted. For pool 4 the run is logged
    // and counted like the others, but the reset cause reads 0.
    const struct {
        int pool;
        uint16_t threshold;
        int32_t cause;
    } cases[] = {{0, syst_max_buff_fail_task, 6}, {1, syst_max_buff_fail_timer, 7},
                 {3, syst_max_buff_fail_lon, 8}, {4, syst_max_buff_fail_alarm, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.pool);
        // SetUp runs once for the whole test, so each case resets the database and the log itself;
        // otherwise counts and lines of the case before would add up.
        Db_fill_defaults();
        kernel_test::Log_clear();
        Database_ready();
        Db_putval(2, c.threshold);
        Set_buffer_alloc_fail_hook(Fail_while_counting);
        task_msg* msg = nullptr;
        // With a threshold of 2, two failures are still allowed. The success leaves the run at 2,
        // and the next failure makes it 3, which is over.
        fails_left = 2;
        EXPECT_EQ(Get_buffer(c.pool, &msg), 0);
        EXPECT_EQ(Get_buffer(c.pool, &msg), 0);
        // A success between failures does not end the run.
        EXPECT_EQ(Get_buffer(c.pool, &msg), 1);
        Release_buffer(msg, 300);
        EXPECT_EQ(Pool_stat(c.pool, 2), 2);
        EXPECT_TRUE(Log().empty());
        fails_left = 1;
        EXPECT_EQ(Get_buffer(c.pool, &msg), 0);
        EXPECT_EQ(msg, nullptr);
        EXPECT_EQ(Log_count("ERROR: 3 Get_buffer(" + std::to_string(c.pool) + ") failures!\n"), 1);
        // Reporting the run starts it again from 0 and adds 1 to the field after it.
        EXPECT_EQ(Pool_stat(c.pool, 2), 0);
        EXPECT_EQ(Pool_stat(c.pool, 3), 1);
        EXPECT_EQ(Pool_stat(c.pool, 0), 1);
        EXPECT_EQ(Db_getval(rese_last_reset_cause), c.cause);
    }
}

TEST_F(Message_test, BeforeTheDatabaseIsReadyFailuresAreCountedButNotThresholded)
{
    Set_buffer_alloc_fail_hook([] { return true; });
    task_msg* msg = nullptr;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Get_buffer(0, &msg), 0);
    EXPECT_TRUE(Log().empty());
    Database_ready();
    // The five failures kept at start-up arrive in the database as the failure run, still without
    // a log line.
    Accumulate_buffer_statistics();
    EXPECT_EQ(Pool_stat(0, 2), 5);
}

TEST_F(Message_test, TrashedReleasesAreRecorded)
{
    Database_ready();
    EXPECT_EQ(Release_buffer(nullptr, alarmid), -55);
    EXPECT_EQ(Release_buffer(nullptr, refriid), -55);
    // Element 3 counts null releases and element 4 keeps the task of the latest one, so alarmid
    // has been overwritten by refriid.
    EXPECT_EQ(Db_getval(info_trashed_message, 3), 2);
    EXPECT_EQ(Db_getval(info_trashed_message, 4), refriid);
    EXPECT_EQ(dbg_buff_ajbfre_new_bad, 2u);

    task_msg* bad = Take(0, 9);
    // Starts at byte 2 to leave the kind at the front intact. Each byte holds its own index, which
    // shows where it lands in the record.
    for (int i = 2; i < 40; ++i) bad->bytes[i] = uint8_t(i);
    const uint32_t freed = dbg_buff_ajbfre_new_ok;
    // An unknown kind is recorded, but the buffer is still freed and the call succeeds.
    EXPECT_EQ(Release_buffer(bad, hvacid), 0);
    EXPECT_EQ(dbg_buff_ajbfre_new_ok, freed + 1);
    EXPECT_EQ(Db_getval(info_trashed_message, 5), 1);
    EXPECT_EQ(Db_getval(info_trashed_message, 6), hvacid);
    EXPECT_EQ(Db_getval(info_trashed_message, 101), 9);  // the kind's low byte
    // Element 101 + i holds byte i of the message: 103 is byte 2 and 128 is byte 27.
    EXPECT_EQ(Db_getval(info_trashed_message, 103), 2);
    EXPECT_EQ(Db_getval(info_trashed_message, 128), 27);
    EXPECT_EQ(Pool_stat(0, 1), 0);  // not counted as released
}

TEST_F(Message_test, StartupSetIsFoldedIntoTheDatabase)
{
    task_msg* a = Take(0, MSG_KIND_DATA);
    Msg_set_src(a, 0xC8CF);
    Msg_set_code(a, 790);
    Trace_task_message(a, rtcid);
    task_msg* b = Take(0, MSG_KIND_DATA);
    Trace_task_message(b, rtcid);
    Release_buffer(a, rtcid);
    Mark_task_running(rtcid);
    Release_buffer(Take(2, MSG_KIND_KEY), mmiid);

    Database_ready();
    // Totals are added: 10 already stored plus the 2 taken at start-up give 12.
    Db_putval(10, info_pool_buffers, 1, 1);
    Db_putval(4, info_task_task_buffers, rtcid - 199, 3);  // outstanding: replaced
    Db_putval(55, info_task_task_buffers, hvacid - 199, 4);  // never seen at start-up: kept
    Accumulate_buffer_statistics();
    EXPECT_EQ(Pool_stat(0, 0), 12);
    EXPECT_EQ(Pool_stat(0, 1), 1);
    EXPECT_EQ(Pool_stat(2, 0), 0);
    EXPECT_EQ(Task_stat(rtcid, 0), 2);
    EXPECT_EQ(Task_stat(rtcid, 1), 1);
    // Two received less one released; the 4 stored before is gone.
    EXPECT_EQ(Task_stat(rtcid, 2), 1);
    EXPECT_EQ(Task_stat(rtcid, 4), 0);  // the last message had code 0
    EXPECT_EQ(Task_stat(hvacid, 3), 55);
    EXPECT_EQ(Exec_stat(rtcid, 0), 1);
    EXPECT_EQ(Exec_stat(rtcid, 1), 14093015);
    EXPECT_EQ(Exec_stat(hvacid, 1), 0);
    Release_buffer(b, rtcid);
}

TEST_F(Message_test, RunStampIsDayHourMinuteSecond)
{
    Database_ready();
    Mark_task_running(hvacid);
    // 3723000 ms is 3723 s, which moves 09:30:15 to 10:32:18. The stamp is day, hour, minute and
    // second in two digits each: 14 10 32 18.
    platform::Advance(3723000);  // 1 h 2 min 3 s later
    Mark_task_running(hvacid);
    EXPECT_EQ(Exec_stat(hvacid, 0), 2);
    EXPECT_EQ(Exec_stat(hvacid, 1), 14103218);
    Mark_task_running(237);  // outside the tasks: nothing
}

TEST_F(Message_test, PassedMessageCountsAsReleasedAndTakenAgain)
{
    Database_ready();
    task_msg* msg = Take(0, MSG_KIND_DATA);
    Trace_task_message(msg, pchanid);
    // No buffer changes hands here; the call just books one release and one take, and the message
    // stays with the test, which releases it at the end.
    Count_passed_message(pchanid);
    EXPECT_EQ(Pool_stat(0, 0), 2);
    EXPECT_EQ(Pool_stat(0, 1), 1);
    EXPECT_EQ(Task_stat(pchanid, 1), 1);
    EXPECT_EQ(Task_stat(pchanid, 2), 0);
    EXPECT_EQ(dbg_buff_get_buffer_ok, 2u);
    EXPECT_EQ(dbg_buff_ajbfre_new_ok, 1u);
    Release_buffer(msg, 300);
}

TEST_F(Message_test, NoReceiverCountRunsModuloOneThousand)
{
    Database_ready();
    task_msg* msg = Take(0, MSG_KIND_DATA);
    Msg_set_rc(msg, MSG_RC_NO_RECEIVER);
    Msg_set_src(msg, 0x0307);
    Trace_task_message(msg, dbintid);
    // The source is stored times 1000 with the count in the last three digits: 0x0307 is 775, so
    // the first message gives 775001.
    EXPECT_EQ(Db_getval(erro_no_receiver, 1), 0x0307 * 1000 + 1);
    Db_putval(0x0307 * 1000 + 999, erro_no_receiver, 1);
    Trace_task_message(msg, dbintid);
    // After 999 the count returns to 0 without carrying into the source: 775999 becomes 775000,
    // not 776000.
    EXPECT_EQ(Db_getval(erro_no_receiver, 1), 0x0307 * 1000);
    Release_buffer(msg, dbintid);
}

TEST_F(Message_test, TraceWritesTenCharacterEntries)
{
    Database_ready();
    Db_putval(1, info_print_row);
    // An entry is two letters for the task, minute and second (30 15), a letter, and three digits.
    // Code 790 is written as it is, 32773 and 32799 become 073 and 099, and 5000 becomes 999.
    // Tasks without letters of their own get two question marks.
    const struct {
        int id;
        uint16_t kind;
        uint16_t code;
        const char* entry;
    } cases[] = {
        {rtcid, MSG_KIND_DATA, 790, "RT3015T790"},
        {sysmnid, MSG_KIND_START, 0, "SM3015I000"},
        {dbintid, 4, 32773, "DB3015r073"},
        {dbintid, 5, 32799, "DB3015t099"},
        {dbintid, MSG_KIND_DATA, 5000, "DB3015T999"},
        {test_id, MSG_KIND_DATA, 7, "??3015T007"},
        {ftpCliID, MSG_KIND_DATA, 12, "??3015T012"},
    };
    // Tracing does not take over the message, so one on the stack can serve every case.
    task_msg m{};
    int row = 1;
    for (auto c : cases) {
        Msg_set_kind(&m, c.kind);
        Msg_set_code(&m, c.code);
        Trace_task_message(&m, c.id);
        EXPECT_EQ(Trace_entry(row), c.entry);
        ++row;
    }
    // Each traced message moved the row on by one, so it stands at 8 after seven cases.
    EXPECT_EQ(Db_getval(info_print_row), row);
    // Kinds 1, 2, 3 and 6 and the keyboard task are not traced.
    Msg_set_kind(&m, MSG_KIND_TIMER);
    Trace_task_message(&m, rtcid);
    Msg_set_kind(&m, MSG_KIND_DATA);
    Trace_task_message(&m, keypid);
    EXPECT_EQ(Db_getval(info_print_row), row);
    EXPECT_EQ(Trace_entry(row), "");
}

TEST_F(Message_test, TraceFillsOnceAndStops)
{
    Database_ready();
    Db_putval(999, info_print_row);
    task_msg m{};
    Msg_set_code(&m, 828);
    Trace_task_message(&m, mmiid);
    Trace_task_message(&m, mmiid);
    // After row 1000 the row becomes 0, which switches the trace off. It does not wrap to 1, so
    // the earliest entries are kept.
    EXPECT_EQ(Db_getval(info_print_row), 0);
    EXPECT_EQ(Trace_entry(999), "MM3015T828");
    EXPECT_EQ(Trace_entry(1000), "MM3015T828");
    Trace_task_message(&m, mmiid);
    EXPECT_EQ(Db_getval(info_print_row), 0);
    EXPECT_EQ(Trace_entry(1), "");
}

// -1 means nothing arrived, -2 a message of another kind; otherwise it is the low byte of the key.
int posted_key = -1;
void Mmi_entry(task_msg* msg)
{
    posted_key = Msg_kind(msg) == MSG_KIND_KEY ? Msg_key(msg) & 0xFF : -2;
    // The task's entry owns the message it is handed and has to release it.
    Release_buffer(msg, mmiid);
}

TEST_F(Message_test, KeysArePostedToTheUserInterface)
{
    ASSERT_TRUE(Set_task_entry(mmiid, Mmi_entry));
    Kernel_start();
    posted_key = -1;
    EXPECT_EQ(Post_to_mmi(21), 0);
    // No loop is run in between: the entry has already been called when Post_to_mmi returns.
    EXPECT_EQ(posted_key, 21);
    Set_buffer_alloc_fail_hook([] { return true; });
    posted_key = -1;
    // The result is 0 even when no buffer can be had, so the caller cannot tell that the key was
    // lost.
    EXPECT_EQ(Post_to_mmi(22), 0);
    EXPECT_EQ(posted_key, -1);
}

TEST_F(Message_test, RingOfThreeTakesThreeAndKeepsItsOrder)
{
    void* slots[3] = {};
    msg_ring ring{};
    // The ring stores its pointers in the caller's array, which must live as long as the ring.
    ring.elements = slots;
    int a = 1, b = 2, c = 3, d = 4;
    ASSERT_EQ(Ring_init(&ring, 4, 3), 0);
    void* out = nullptr;
    EXPECT_EQ(Ring_get(&ring, &out), -1);
    EXPECT_EQ(Ring_put(&ring, &a), 0);
    EXPECT_EQ(Ring_put(&ring, &b), 0);
    EXPECT_EQ(Ring_put_front(&ring, &c), 0);  // the one free slot
    EXPECT_EQ(Ring_put(&ring, &d), -1);
    EXPECT_EQ(Ring_put_front(&ring, &d), -1);
    std::vector<void*> got;
    while (Ring_get(&ring, &out) == 0) got.push_back(out);
    // The front put went ahead of the two already queued, so c comes out first.
    EXPECT_EQ(got, (std::vector<void*>{&c, &a, &b}));
    // An empty ring is marked by -1 in both head and tail.
    EXPECT_EQ(ring.head, -1);
    EXPECT_EQ(ring.tail, -1);
    // Wrapping round the end of the array with one element always held.
    int values[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    ASSERT_EQ(Ring_put(&ring, &values[0]), 0);
    // Holding one or two elements at a time, the ring never empties, so its indexes are not reset
    // and eight puts must wrap round three slots.
    for (int i = 1; i < 8; ++i) {
        ASSERT_EQ(Ring_put(&ring, &values[i]), 0);
        ASSERT_EQ(Ring_get(&ring, &out), 0);
        EXPECT_EQ(out, &values[i - 1]);
    }
}

TEST_F(Message_test, RingRefusesABadHeader)
{
    void* slots[3] = {};
    int a = 1;
    msg_ring ring{};
    ring.elements = slots;
    EXPECT_EQ(Ring_init(&ring, 3, 3), -1);
    // A refused init leaves a header that Ring_put refuses too, even with the array in place.
    EXPECT_EQ(Ring_put(&ring, &a), -1);
    EXPECT_EQ(Ring_init(&ring, 4, 0), -1);
    EXPECT_EQ(Ring_init(&ring, 4, 501), -1);
    EXPECT_EQ(Ring_put(&ring, &a), -1);
    ASSERT_EQ(Ring_init(&ring, 4, 3), 0);
    // Slots run from 0 to 2, so head 5 is out of range. The put is refused and the header is left
    // as found, not repaired.
    ring.head = 5;
    ring.tail = 0;
    EXPECT_EQ(Ring_put(&ring, &a), -1);
    EXPECT_EQ(ring.head, 5);
    EXPECT_EQ(Ring_init(nullptr, 4, 3), -1);
}

TEST_F(Message_test, InterruptLockNests)
{
    Disable_interrupts();
    Disable_interrupts();
    EXPECT_EQ(disabled_interrupt_level, 2);
    Enable_interrupts();
    Enable_interrupts();
    EXPECT_EQ(disabled_interrupt_level, 0);
    EXPECT_TRUE(Log().empty());
    // One enable too many is logged and the level stays at 0; at -1 the next disable would only
    // bring it back to 0.
    Enable_interrupts();
    EXPECT_EQ(disabled_interrupt_level, 0);
    EXPECT_EQ(Log_count("ERROR: Enable_interrupts() without Disable_interrupts()\n"), 1);
}

}  // namespace

}  // namespace message_test_file
