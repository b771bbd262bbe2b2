// Tests of the task table and the scheduler: queue order, nesting of sends, refusals and
// drops, the re-entry guard, run and wait accounting on the virtual clock, and the listings.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Database/db_access.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace task_test_file {

namespace {

using kernel_test::Kernel_fixture;
using kernel_test::Log;
using kernel_test::Log_clear;
using kernel_test::Log_count;
using kernel_test::New_message;

// What the test tasks did, in order: "RTIM>" on entry, "RTIM<" on return, and whatever
// the behaviours add in between.
std::vector<std::string> events;
// What each task does when it runs, indexed by task id minus 199. An empty entry leaves a task
// that only records its entry and return and releases its message.
std::array<std::function<void(task_msg*)>, TASK_TABLE_SIZE> behaviour;
// How many activations of each task's entry are open right now: raised before the behaviour runs
// and lowered after it.
std::array<int, TASK_TABLE_SIZE> depth;
// The highest depth any task reached in the test. A value of 1 shows that no task was entered
// again while an earlier activation of it was still open.
int max_depth = 0;

// Takes exactly four characters by length, so the name in the table need not end in a zero.
std::string Name_of(int index) { return std::string(task_table[index].name, 4); }

// An entry receives only the message and cannot tell which task it stands for, so there is one
// instance per table index with the index fixed at compile time. The markers around the behaviour
// make nesting readable: "REFR>", "RTIM>", "RTIM<", "REFR<" means that RTIM ran inside REFR.
template <int Index>
void Test_entry(task_msg* msg)
{
    Mark_task_running(Index + 199);
    events.push_back(Name_of(Index) + ">");
    if (++depth[Index] > max_depth) max_depth = depth[Index];
    if (behaviour[Index]) behaviour[Index](msg);
    --depth[Index];
    events.push_back(Name_of(Index) + "<");
    // The entry frees the message once the behaviour has returned, so a behaviour may read its
    // message but must neither release it nor send it on.
    Release_buffer(msg, Index + 199);
}

// Expands the indexes 0 to the table size less one into a table where element i is Test_entry<i>.
// An id therefore finds its entry at id minus 199, as in 205 giving element 6, REFR.
template <size_t... I>
constexpr std::array<task_entry_fn, sizeof...(I)> Make_entries(std::index_sequence<I...>)
{
    return {&Test_entry<int(I)>...};
}
constexpr auto entries = Make_entries(std::make_index_sequence<TASK_TABLE_SIZE>());

// Gives a task its recording entry and an optional behaviour; installing again replaces the
// behaviour. The table must accept an entry for this id. If it does not, the assertion marks the
// test as failed but leaves only this helper, before the behaviour is stored, and the calling test
// runs on.
void Install(int task_id, std::function<void(task_msg*)> fn = {})
{
    ASSERT_TRUE(Set_task_entry(task_id, entries[task_id - 199]));
    behaviour[task_id - 199] = std::move(fn);
}

// Sends a fresh message from whichever task is running, or from the master outside any behaviour.
// The buffer is not looked at again, because the kernel frees it even when it drops or refuses the
// message.
int Send(int task_id, uint16_t code = 0)
{
    task_msg* msg = New_message(code);
    return ajsend(task_id, 0, &msg);
}

// The records and behaviours live outside the fixture object, since the entries are plain
// functions, so they have to be cleared for each test. The behaviours are emptied again on the way
// out, before the kernel fixture is taken down.
class Task_test : public Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        events.clear();
        behaviour.fill({});
        depth.fill(0);
        max_depth = 0;
    }
    void TearDown() override
    {
        behaviour.fill({});
        Kernel_fixture::TearDown();
    }
    static std::vector<std::string> Events() { return events; }
};

TEST_F(Task_test, IdWordsHoldTheirIdsAndNameTheirRecords)
{
    // Index 1 is id 200 and index 35 is id 234. The statistics index counts from the first real
    // task and so lies one below the table index: 200 gives 0 and 234 gives 34.
    for (int index = 1; index <= 35; ++index) {
        ASSERT_NE(task_table[index].id_word, nullptr) << index;
        EXPECT_EQ(*task_table[index].id_word, index + 199) << Name_of(index);
        EXPECT_EQ(Task_stat_index(index + 199), index - 1) << Name_of(index);
    }
    EXPECT_EQ(task_table[0].id_word, nullptr);
    EXPECT_EQ(Name_of(0), "MAST");
    EXPECT_EQ(ftpCliID, 235);
    EXPECT_EQ(rfmgtid, 236);
    // 235 and 236 have id words but no record.
    EXPECT_EQ(Task_stat_index(235), 40);
    // 40 is the answer for an id without a record; it lies outside the 0 to 34 that the tasks
    // above give.
    EXPECT_EQ(Task_stat_index(236), 40);
    for (int index = 36; index < TASK_TABLE_SIZE; ++index) EXPECT_EQ(task_table[index].priority, 0);
}

TEST_F(Task_test, EntriesOnlyForTasksThatHaveOne)
{
    // The entry passed is a valid one, so each refusal comes from the id alone: the master, ids
    // without a record, ids outside the range, and tasks whose record takes no entry.
    for (int id : {199, 202, 216, 224, 225, 235, 236, 237, 0, -1})
        EXPECT_FALSE(Set_task_entry(id, entries[1])) << id;
    EXPECT_TRUE(Set_task_entry(dbintid, entries[1]));
    EXPECT_TRUE(Set_task_entry(modbus_task_id, entries[35]));
}

TEST_F(Task_test, QueueRunsByPriorityThenOrderThenArrival)
{
    for (int id : {refriid, lightid, alarmid, rtcid, modbus_task_id, smgt_send_tskid})
        Install(id, [](task_msg* m) { events.push_back(std::to_string(Msg_code(m))); });
    Kernel_start();
    // Queued directly, so nothing runs until the master loop's step.
    struct {
        int id;
        // The codes number the messages in sending order, so the result shows directly what
        // overtook what. REFR gets both 2 and 7 to show that messages to one task keep their
        // order.
        uint16_t code;
    } sends[] = {{alarmid, 1}, {refriid, 2}, {modbus_task_id, 3}, {lightid, 4},
                 {smgt_send_tskid, 5}, {rtcid, 6}, {refriid, 7}};
    for (auto s : sends) ASSERT_NE(Queue_task(uint8_t(s.id - 199), New_message(s.code)), 0u);
    ASSERT_EQ(task_queue_len, 7);
    Run_queued_tasks();
    std::vector<std::string> codes;
    // The entries also record their own markers, which end in > or <; what remains are the codes
    // that the behaviours added.
    for (const std::string& e : events)
        if (e.back() != '>' && e.back() != '<') codes.push_back(e);
    // RTIM (3); LITE (7, order 9) before REFR (7, order 11) in arrival order; ALRM (8);
    // MBUS and SMGH (25, 32) in arrival order.
    EXPECT_EQ(codes, (std::vector<std::string>{"6", "4", "2", "7", "1", "3", "5"}));
    EXPECT_EQ(task_queue_len, 0);
    EXPECT_EQ(task_stack_len, 1);
}

// Queue_task only files a message, while a send from the master also runs the queue and returns
// when it is empty. The alarm message is filed last but runs first, being the most urgent of the
// three, and the two older messages are run by the same send.
TEST_F(Task_test, SendFromMasterRunsTheWholeQueueNested)
{
    for (int id : {boolid, test_id, alarmid}) Install(id);
    Kernel_start();
    Queue_task(uint8_t(boolid - 199), New_message());
    Queue_task(uint8_t(test_id - 199), New_message());
    EXPECT_EQ(Send(alarmid), 0);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"ALRM>", "ALRM<", "BOOL>", "BOOL<", "TEST>", "TEST<"}));
    EXPECT_EQ(task_queue_len, 0);
}

TEST_F(Task_test, LessUrgentTargetWaitsMoreUrgentTargetRunsInsideTheSend)
{
    // REFR has priority 7 and ALRM 8, so this send only queues and "REFR sent" comes before
    // anything of ALRM. Once REFR has returned, ALRM runs and sends to RTIM with priority 3, which
    // runs to its end before "ALRM sent".
    Install(refriid, [](task_msg*) {
        EXPECT_EQ(Send(alarmid), 0);
        events.push_back("REFR sent");
    });
    Install(alarmid, [](task_msg*) {
        EXPECT_EQ(Send(rtcid), 0);
        events.push_back("ALRM sent");
    });
    Install(rtcid);
    Kernel_start();
    EXPECT_EQ(Send(refriid), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"REFR>", "REFR sent", "REFR<", "ALRM>", "RTIM>",
                                                  "RTIM<", "ALRM sent", "ALRM<"}));
}

TEST_F(Task_test, OnlyAStrictlyMoreUrgentTargetRunsInsideTheSend)
{
    // (sender, target, whether the target runs before the send returns): an equally urgent
    // target waits for the sender just as a less urgent one does.
    struct Case {
        int sender, target;
        bool nested;
    };
    static const Case cases[] = {
        {refriid, hvacid, false},   // 7 to 7
        {rtcid, mmiid, false},      // 3 to 3
        {refriid, alarmid, false},  // 7 to 8
        {alarmid, rtcid, true},     // 8 to 3
        {hvacid, iohanid, true},    // 7 to 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name_of(c.sender - 199) + " to " + Name_of(c.target - 199));
        events.clear();
        // One variable shared by all rounds: the sender's behaviour reads it when it runs, so it
        // must be set before the send of each round.
        static int target;
        target = c.target;
        Install(c.sender, [](task_msg*) {
            EXPECT_EQ(Send(target), 0);
            events.push_back("sent");
        });
        Install(c.target);
        Kernel_start();
        EXPECT_EQ(Send(c.sender), 0);
        const std::string s = Name_of(c.sender - 199), t = Name_of(c.target - 199);
        // In the nested case the target's pair of markers lies before "sent". Otherwise it follows
        // the sender's return, yet still comes before the master's own send returns.
        const std::vector<std::string> expected =
            c.nested ? std::vector<std::string>{s + ">", t + ">", t + "<", "sent", s + "<"}
                     : std::vector<std::string>{s + ">", "sent", s + "<", t + ">", t + "<"};
        EXPECT_EQ(Events(), expected);
        behaviour.fill({});
    }
}

TEST_F(Task_test, SynchronousSendToATaskOnTheStackIsRefused)
{
    static int result_self, result_lower;
    // A synchronous send has to finish its target before it returns, which is impossible while
    // that target is waiting further down the stack. RTIM is refused directly when it sends to
    // itself, and again through ALRM, which runs on top of it despite being less urgent.
    Install(rtcid, [](task_msg*) {
        task_msg* m = New_message();
        result_self = ajsenw(rtcid, 0, &m);
        m = New_message();
        EXPECT_EQ(ajsenw(alarmid, 0, &m), 0);
    });
    Install(alarmid, [](task_msg*) {
        task_msg* m = New_message();
        result_lower = ajsenw(rtcid, 0, &m);
    });
    Kernel_start();
    // The counter of freed buffers runs on across sends, so only the difference counts: the outer
    // message, the one to ALRM and the two refused ones.
    const uint32_t freed_before = dbg_buff_ajbfre_new_ok;
    EXPECT_EQ(Send(rtcid), 0);
    EXPECT_EQ(result_self, -1);
    EXPECT_EQ(result_lower, -1);
    EXPECT_EQ(Log_count("ERROR: ajsenw(207) ignored (task is already running)\n"), 2);
    // Four buffers in all, every one freed (the refused two by the kernel).
    EXPECT_EQ(dbg_buff_ajbfre_new_ok - freed_before, 4u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"RTIM>", "ALRM>", "ALRM<", "RTIM<"}));
}

TEST_F(Task_test, SynchronousSendRunsWhatIsQueuedAheadWhateverThePriority)
{
    // The synchronous send works through the queue until its own message has been run. BOOL, filed
    // earlier, therefore runs inside REFR too, although an ordinary send had just left it waiting
    // as less urgent.
    Install(refriid, [](task_msg*) {
        EXPECT_EQ(Send(boolid), 0);  // less urgent: queued
        task_msg* m = New_message();
        EXPECT_EQ(ajsenw(test_id, 0, &m), 0);
        events.push_back("REFR after ajsenw");
    });
    Install(boolid);
    Install(test_id);
    Kernel_start();
    Send(refriid);
    EXPECT_EQ(Events(), (std::vector<std::string>{"REFR>", "BOOL>", "BOOL<", "TEST>", "TEST<",
                                                  "REFR after ajsenw", "REFR<"}));
}

TEST_F(Task_test, DroppedAndInvalidTargets)
{
    struct Case {
        bool gateway;
        int id;
        bool install_refr;
        int expect;
        // The text expected in the log; null stands for a silent drop, which the sender sees as
        // success with result 0.
        const char* log;
    } cases[] = {
        {true, 205, true, 0, nullptr},     // REFR does not run in gateway mode
        {false, 205, false, 0, nullptr},   // no entry installed
        {false, 202, false, 0, nullptr},   // KEYB has no entry
        {false, 216, false, 0, nullptr},   // DEML
        {false, 235, false, 0, nullptr},   // id word, no record
        {false, 236, false, 0, nullptr},
        {false, 199, false, -1, "ERROR: ajsend(199) ignored (invalid task id)\n"},
        {false, 237, false, -1, "ERROR: ajsend(237) ignored (invalid task id)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each round starts from an empty table. Without this the REFR entry installed for the
        // first case would still be there in the second, which needs it missing.
        Reset_task_table();
        Log_clear();
        // Refilling the database also puts the count of trashed messages back, so each round can
        // expect exactly 0 or 1.
        Db_fill_defaults();
        ok_to_access_db = true;
        unit_type = c.gateway ? UNIT_GATEWAY : UNIT_CONTROLLER;
        if (c.install_refr) Install(refriid);
        Kernel_start();
        const uint32_t freed = dbg_buff_ajbfre_new_ok;
        EXPECT_EQ(Send(c.id), c.expect);
        // One buffer is freed whether the message was dropped silently or refused with -1, so the
        // sender must not release it a second time.
        EXPECT_EQ(dbg_buff_ajbfre_new_ok - freed, 1u);
        EXPECT_EQ(task_queue_len, 0);
        EXPECT_TRUE(events.empty());
        // Only an id outside 200 to 236 counts as trashed. A known id that cannot run here, for
        // whatever reason, leaves the count alone.
        EXPECT_EQ(Db_getval(info_msg_trashed_by_router), c.log ? 1 : 0);
        if (c.log) EXPECT_EQ(Log_count(c.log), 1);
        else EXPECT_TRUE(Log().empty());
    }
    unit_type = UNIT_CONTROLLER;
    Log_clear();
    task_msg* m = New_message();
    EXPECT_EQ(ajsenw(237, 0, &m), -1);
    EXPECT_EQ(Log_count("ERROR: ajsenw(237) ignored (invalid task id)\n"), 1);
}

TEST_F(Task_test, GatewayTaskRunsInGatewayMode)
{
    // The unit type is set before the start. RTIM may run in this mode, whereas a message to REFR
    // is dropped even when an entry is installed.
    unit_type = UNIT_GATEWAY;
    Install(rtcid);
    Kernel_start();
    EXPECT_EQ(Send(rtcid), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"RTIM>", "RTIM<"}));
}

TEST_F(Task_test, TheTwoHundredFiftySixthMessageIsRefused)
{
    static int runs = 0;
    // Set again here because a static is initialised only once, and the test may be repeated in
    // the same process.
    runs = 0;
    // BOOL is less urgent than the running REFR, so none of these sends runs anything and the
    // queue fills up. The next send gets -73 and its buffer is freed at once, while the messages
    // already queued stay and run after REFR has returned.
    Install(refriid, [](task_msg*) {
        for (int i = 0; i < TASK_QUEUE_SIZE; ++i) ASSERT_EQ(Send(boolid), 0);
        EXPECT_EQ(task_queue_len, TASK_QUEUE_SIZE);
        const uint32_t freed = dbg_buff_ajbfre_new_ok;
        EXPECT_EQ(Send(boolid), -73);
        EXPECT_EQ(dbg_buff_ajbfre_new_ok - freed, 1u);
    });
    Install(boolid, [](task_msg*) { ++runs; });
    Kernel_start();
    EXPECT_EQ(Send(refriid), 0);
    // The number in this message is the table index, 16 for BOOL, and not the task id 215.
    EXPECT_EQ(Log_count("ERROR: Queue_task(16) ignored (task queue is full)\n"), 1);
    EXPECT_EQ(runs, TASK_QUEUE_SIZE);
    EXPECT_EQ(task_queue_len, 0);
}

// With one record per task and no task on the stack twice, a full stack cannot be reached
// through sends; it is staged here to check the refusal path.
TEST_F(Task_test, FullStackLeavesTheMessageQueued)
{
    Install(rtcid);
    Kernel_start();
    // Every slot gets a copy of the real master entry, so the kernel finds valid records wherever
    // it looks in the staged stack.
    const queue_entry master = task_stack[0];
    for (int i = 0; i < TASK_STACK_SIZE; ++i) task_stack[i] = master;
    task_stack_len = TASK_STACK_SIZE;
    // -15 means that the message was queued but could not be run. Unlike a refusal it does not
    // free the buffer: the message is still in the queue and runs once there is room.
    EXPECT_EQ(Send(rtcid), -15);
    EXPECT_EQ(Log_count("ERROR: Run_pending_task() ignored (task stack is full)\n"), 1);
    EXPECT_EQ(task_queue_len, 1);
    // Back to a stack that holds just the master, from which the queue can run again.
    task_stack_len = 1;
    Run_queued_tasks();
    EXPECT_EQ(Events(), (std::vector<std::string>{"RTIM>", "RTIM<"}));
}

TEST_F(Task_test, RunPendingTaskErrorsLeaveTheMessageQueued)
{
    // With an empty queue the call returns 0, the value for nothing run, and says so in the log.
    EXPECT_EQ(Run_pending_task(), 0u);
    EXPECT_EQ(Log_count("ERROR: Run_pending_task() ignored (no task pending)\n"), 1);
    Install(rtcid);
    // Before Kernel_start there is no master task on the stack.
    EXPECT_EQ(Send(rtcid), -15);
    EXPECT_EQ(Log_count("ERROR: Run_pending_task() ignored (no MASTER TASK)\n"), 1);
    // The message sent too early is kept, so the error result does not mean that it was lost.
    EXPECT_EQ(task_queue_len, 1);
}

// RTIM sends synchronously to the less urgent ALRM, which runs on top of it and sends back to
// RTIM: that message must wait until RTIM has returned instead of running RTIM over itself.
TEST_F(Task_test, MessageToATaskOnTheStackWaitsUntilItHasLeft)
{
    // Starts at a value the test does not expect, so a send that never happened cannot pass for a
    // success.
    static int second_send = 99;
    Install(rtcid, [](task_msg* m) {
        // RTIM is run a second time with code 3. Returning here keeps that run from sending to
        // ALRM again, which would go round without end.
        if (Msg_code(m) != 1) return;
        task_msg* out = New_message(2);
        EXPECT_EQ(ajsenw(alarmid, 0, &out), 0);
    });
    // RTIM with priority 3 is more urgent than ALRM and would normally run inside this send. It is
    // still on the stack below, so the message is held and the send reports 0.
    Install(alarmid, [](task_msg*) { second_send = Send(rtcid, 3); });
    Kernel_start();
    EXPECT_EQ(Send(rtcid, 1), 0);
    EXPECT_EQ(second_send, 0);
    EXPECT_EQ(max_depth, 1);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"RTIM>", "ALRM>", "ALRM<", "RTIM<", "RTIM>", "RTIM<"}));
    EXPECT_EQ(Log_count("held in the queue (task is already running)"), 1);
    // The 3 is the message code. Both patterns match the same single log line.
    EXPECT_EQ(Log_count("ERROR: message 3 to task RTIM held in the queue"), 1);
}

TEST_F(Task_test, RunPendingTaskSkipsTasksOnTheStackAndLogsEachMessageOnce)
{
    // Both start at 1, so the zeros expected later must come from the two calls.
    static uint32_t first = 1, second = 1;
    Install(refriid, [](task_msg* m) {
        if (Msg_code(m) != 1) return;
        // Filed directly while REFR is running, so the only pending message is for a task on the
        // stack. Both calls find nothing they may run and return 0, but only the first writes to
        // the log.
        Queue_task(uint8_t(refriid - 199), New_message(2));
        first = Run_pending_task();
        second = Run_pending_task();
        EXPECT_EQ(task_queue_len, 1);
    });
    Kernel_start();
    Send(refriid, 1);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(Log_count("held in the queue"), 1);
    // The master loop's send ran it once REFR had returned.
    EXPECT_EQ(Events(), (std::vector<std::string>{"REFR>", "REFR<", "REFR>", "REFR<"}));
    EXPECT_EQ(max_depth, 1);
}

// Inside a delay the loop keeps serving events, but the queue runs only from the master
// loop: a message to the delaying task (or any task not more urgent) waits for its return.
TEST_F(Task_test, DelayServesEventsButRunsOnlyMoreUrgentTasks)
{
    Install(refriid, [](task_msg* m) {
        if (Msg_code(m) != 1) return;
        // The event is served during the delay, while REFR is still the running task. Of its three
        // sends only the one to RTIM runs at once; REFR is on the stack and ALRM is less urgent,
        // so both wait.
        platform::Post([] {
            events.push_back("event");
            EXPECT_EQ(Send(refriid, 2), 0);
            EXPECT_EQ(Send(alarmid), 0);
            EXPECT_EQ(Send(rtcid), 0);
        });
        EXPECT_EQ(Task_delay(0, 0, 2, 0), 4);
        events.push_back("delay over");
    });
    Install(alarmid);
    Install(rtcid);
    // The loop calls this after each event, also after the one inside the delay. The expected
    // order shows that the queue is not run at that point: REFR and ALRM start only after "delay
    // over" and REFR's return.
    platform::Set_after_event(Run_queued_tasks);
    Kernel_start();
    Queue_task(uint8_t(refriid - 199), New_message(1));
    Run_queued_tasks();
    EXPECT_EQ(Events(), (std::vector<std::string>{"REFR>", "event", "RTIM>", "RTIM<", "delay over",
                                                  "REFR<", "REFR>", "REFR<", "ALRM>", "ALRM<"}));
    EXPECT_EQ(max_depth, 1);
}

TEST_F(Task_test, DelayWaitsItsTicksOnTheLoopClock)
{
    const uint32_t before = platform::Tick_count();
    // A tick is 100 ms, so seven of them move the clock by 700 ms. A negative count returns the
    // same 4 without waiting.
    EXPECT_EQ(Task_delay(0, 0, 7, 0), 4);
    EXPECT_EQ(platform::Tick_count() - before, 700u);
    EXPECT_EQ(Task_delay(0, 0, -3, 0), 4);
    EXPECT_EQ(platform::Tick_count() - before, 700u);
}

TEST_F(Task_test, RunAndWaitTimesFollowTheClockAcrossTheTickWrap)
{
    Install(refriid, [](task_msg*) {
        // The queued message starts to wait now, so the 300 ms that REFR goes on running become
        // ALRM's waiting time.
        EXPECT_EQ(Send(alarmid), 0);  // queued behind REFR
        platform::Advance(300);
    });
    Install(alarmid, [](task_msg*) { platform::Advance(40); });
    Kernel_start();
    // Let the next 300 ms cross the 32-bit wrap of the tick.
    const uint32_t to_wrap = 0u - platform::Tick_count();
    // Keeps the subtraction below from going under zero, which would advance the clock by a huge
    // amount.
    ASSERT_GT(to_wrap, 150u);
    // Stops 150 ms before the wrap, so REFR starts at 150 below zero and ends at 150 above it. The
    // times come out right only if they are taken as unsigned 32-bit differences.
    platform::Advance(to_wrap - 150);
    EXPECT_EQ(Send(refriid), 0);
    EXPECT_EQ(task_table[refriid - 199].run_ms, 300u);
    EXPECT_EQ(task_table[refriid - 199].wait_ms, 0u);
    EXPECT_EQ(task_table[alarmid - 199].run_ms, 40u);
    EXPECT_EQ(task_table[alarmid - 199].wait_ms, 300u);
    EXPECT_EQ(task_table[0].run_ms, to_wrap - 150);
    // The master waits while the tasks it started run: 300 ms for REFR and 40 ms for ALRM. Its own
    // running time ended with the send.
    EXPECT_EQ(task_table[0].wait_ms, 340u);
}

TEST_F(Task_test, KernelStartSendsTheStartMessageToSmon)
{
    static uint16_t kind = 0;
    static int moves = 0;
    moves = 0;
    Shell_services services{};
    // The set of services is installed as a whole, so the log capture has to be named again next
    // to the mouse hook.
    services.vprint = kernel_test::Capture_vprint;
    services.move_mouse_to_lcd = [] { ++moves; };
    Install_shell_services(services);
    Install(sysmnid, [](task_msg* m) {
        kind = Msg_kind(m);
        EXPECT_EQ(task_stack_len, 2);
        // The newest task is in slot 0, so while SMON runs the master has moved up to slot 1.
        EXPECT_EQ(task_stack[1].task_index, 0);
    });
    Kernel_start();
    EXPECT_EQ(kind, MSG_KIND_START);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(task_stack_len, 1);
    EXPECT_EQ(task_stack[0].task_index, 0);
    // Numbering begins at 1 with each start, so 2 means that exactly one message was queued. The
    // second start below, left without a buffer, leaves it at 1.
    EXPECT_EQ(next_queue_id, 2u);

    unit_type = UNIT_GATEWAY;
    Set_buffer_alloc_fail_hook([] { return true; });
    Kernel_start();  // no buffer: nothing sent
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(next_queue_id, 1u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"SMON>", "SMON<"}));
}

TEST_F(Task_test, DescribesMessages)
{
    task_msg m{};
    // Thirteen characters and the closing zero. "TSK00828,L9999" would need fourteen, so its last
    // digit is lost.
    char out[14];
    struct Case {
        // The table index, not the id: 0 is the master whatever the message holds, and 41 is just
        // past the table.
        int index;
        uint16_t kind;
        uint16_t code_or_key;
        uint16_t len;
        const char* expect;
    } cases[] = {
        {0, 0, 0, 0, "MASTER_TASK"},
        {41, 0, 0, 0, "**BAD_TASK**"},
        {8, 0, 828, 4, "TSK00828,L004"},
        {8, 0, 828, 9999, "TSK00828,L999"},  // cut to 13 characters
        {10, 1, 769, 28, "ALM00769,L028"},
        {2, 3, '5', 0, "KEYBOARD(5)"},
        {2, 3, 21, 0, "KEYBOARD(.)"},
        {2, 3, 200, 0, "KEYBOARD(.)"},
        {9, 7, 0, 0, "INITIALIZE"},
        {9, 6, 0, 0, "?????????????"},
    };
    for (const Case& c : cases) {
        Msg_set_kind(&m, c.kind);
        if (c.kind == MSG_KIND_KEY) Msg_set_key(&m, c.code_or_key);
        else Msg_set_code(&m, c.code_or_key);
        Msg_set_len(&m, c.len);
        Describe_task_message(out, c.index, &m);
        EXPECT_STREQ(out, c.expect);
    }
    Describe_task_message(out, 8, nullptr);
    EXPECT_STREQ(out, "*BAD_MSG_PTR*");
    Msg_set_kind(&m, MSG_KIND_TIMER);
    Msg_set_timer_id(&m, 7);  // a free slot has no period
    Describe_task_message(out, 8, &m);
    EXPECT_STREQ(out, "TMR07(0.0)");
    // With all slots free the new timer gets number 1. Its 25 ticks are shown as 2.5 seconds.
    Init_timer_slots();
    int timer_id = 0;
    ASSERT_EQ(Create_timer(&timer_id, 25, [](int) {}), 0);
    Msg_set_timer_id(&m, uint32_t(timer_id));
    Describe_task_message(out, 8, &m);
    EXPECT_STREQ(out, "TMR01(2.5)");
    Delete_timer(timer_id);
}

TEST_F(Task_test, ListsTheStackAndTheQueue)
{
    static std::string listing;
    Install(refriid, [](task_msg*) {
        Send(alarmid, 805);
        // All three lines show the same 1.250 because each time is counted from the last change of
        // state: REFR started, the master was interrupted and ALRM was queued at the same moment.
        // The 500 ms the master ran before that do not appear.
        platform::Advance(1250);
        char text[TASK_LIST_LINE_MAX * 18 + 1];
        // The listing must be made from inside REFR; after its return only the master would be
        // left on the stack and the queue would be empty.
        List_task_stack(text, 1, 1, 18);
        listing = text;
    });
    Install(alarmid);
    Kernel_start();
    platform::Advance(500);
    task_msg* m = New_message(828);
    Msg_set_len(m, 4);
    ajsend(refriid, 0, &m);
    EXPECT_EQ(listing,
              "S001: REFR        1  1.250 TSK00828,L004\n"
              "S002: MAST        0  1.250 MASTER_TASK  \n"
              "Q001: ALRM        2  1.250 TSK00805,L000\n");

    // Lines start where asked and stop at the maximum; a small buffer stops at a whole line.
    Install(refriid, [](task_msg*) {
        Send(alarmid, 805);
        char text[TASK_LIST_LINE_MAX * 18 + 1];
        List_task_stack(text, 2, 1, 1);
        listing = text;
        char small[60];
        // A line takes 41 characters with its line end. Two would need 82 and the closing zero, so
        // the 60 bytes hold one whole line, and the result is the length written.
        EXPECT_EQ(List_task_stack(small, int(sizeof small), 1, 1, 18), 41);
        EXPECT_EQ(std::string(small).substr(0, 5), "S001:");
    });
    Send(refriid);
    EXPECT_EQ(listing, "S002: MAST        0  0.000 MASTER_TASK  \n");
}

TEST_F(Task_test, ListsTaskStatistics)
{
    static std::string listing;
    Install(refriid, [](task_msg*) {
        // Leaves ALRM queued so that all three marks appear: E for the running task, S for one
        // further down the stack and Q for one with a message waiting.
        Send(alarmid);
        char text[TASK_LIST_LINE_MAX * 18 + 1];
        List_task_statistics(text, 1, 18);
        listing = text;
    });
    Install(alarmid);
    Kernel_start();
    platform::Advance(2500);
    Send(refriid);
    const std::vector<std::string> expect_lines = {
        "S 01: MAST      2.500    0.000 No  99 99\n",
        "  02: DBIF      0.000    0.000 Yes  6  6\n",
        "  03: MMIT      0.000    0.000 Yes  3  5\n",
        "  04: KEYB      0.000    0.000 No   2  2\n",
        "  05: LITE      0.000    0.000 No   7  9\n",
        "  06: HVAC      0.000    0.000 No   7 10\n",
        "E 07: REFR      0.000    0.000 No   7 11\n",
        "  08: HIST      0.000    0.000 No   8 13\n",
        "  09: RTIM      0.000    0.000 Yes  3  4\n",
        "  10: SMON      0.000    0.000 Yes  7  8\n",
        " Q11: ALRM      0.000    0.000 No   8 12\n",
    };
    // Row numbers are the table index plus one, so REFR with index 6 is row 07. Only these first
    // rows are compared in full; for the rest the number of lines is enough.
    std::string head;
    for (size_t i = 0; i < expect_lines.size(); ++i) head += expect_lines[i];
    EXPECT_EQ(listing.substr(0, head.size()), head);
    // 18 lines from the first.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 18);

    char text[TASK_LIST_LINE_MAX * 18 + 1];
    // Eighteen lines are asked for, but the table ends with row 41, so only two come back. Records
    // without a task are listed with a blank name and zeros.
    List_task_statistics(text, 40, 18);
    EXPECT_STREQ(text, "  40:           0.000    0.000 No   0  0\n"
                       "  41:           0.000    0.000 No   0  0\n");
}

TEST_F(Task_test, BlocksAndStubs)
{
    void* block = nullptr;
    uint32_t size = 0;
    // The size obtained comes back through the third argument, here just what was asked for, and
    // the caller has to give the block back.
    EXPECT_EQ(Alloc_block(100, &block, &size), 0);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(Free_block(block), 0);
    EXPECT_EQ(Resource_reserve(1, 0, 0), 0);
    EXPECT_EQ(Resource_release(1), 0);
    Kernel_noop();
}

}  // namespace

}  // namespace task_test_file
