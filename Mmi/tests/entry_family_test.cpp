// The screen-entry family: the dispatcher's range, the page-size setters, the record sort
// (result order, equal keys, no memory), the three data requests, the case-controller screens'
// requests, and the answer and re-read cycle of the user-interface task in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "network/nodes/node_requests.h"
#include "network/tests/node_answer.h"
#include "text/output_log.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_family_test_file {

namespace {

// ---- Dispatcher and page sizes ----

TEST(EntryFamily, DispatcherCallsOnlyItsRangeAndClearsTheFirstEntryMark)
{
    // An id with called 0 must leave both globals as they were; an id in range sets the page size
    // and clears the first-entry mark.
    struct Case {
        uint16_t id;
        int called;
        int32_t per_page;  // flds_per_page afterwards (starts at -1)
    };
    // Sizes do not follow the ids by a fixed step: 6747 gives 10, but 6748 gives 12 and 6749 gives
    // 15. They have to be checked one by one.
    const Case cases[] = {
        {0, 0, -1},    {6737, 0, -1}, {7029, 0, -1}, {6739, 1, 2},   {6740, 1, 3},  {6741, 1, 4},
        {6742, 1, 5},  {6743, 1, 6},  {6744, 1, 7},  {6745, 1, 8},   {6746, 1, 9},  {6747, 1, 10},
        {6748, 1, 12}, {6749, 1, 15}, {6750, 1, 16},
    };
    for (const Case& c : cases) {
        flds_per_page = -1;
        first_entry_into_page = 1;
        EXPECT_EQ(Call_enf(c.id), c.called) << c.id;
        EXPECT_EQ(flds_per_page, c.per_page) << c.id;
        EXPECT_EQ(first_entry_into_page, c.called ? 0 : 1) << c.id;
    }
    // No id in the table leads to a page of 13, so this setter is called directly.
    Set_per_page_to_13();
    EXPECT_EQ(flds_per_page, 13);
    // The page size is a global shared with other tests, so the last value is not left behind.
    flds_per_page = 0;
}

// ---- RSORT ----

struct rec3 {
    // Only key takes part in the comparison. Records() stores the original index in tag (low byte)
    // and pad (high byte), so records with equal keys can still be told apart: index 5000 would be
    // tag 0x88, pad 0x13.
    uint8_t key, tag, pad;
};
// RSORT receives this size as its record length. Three bytes make it move records that are not a
// whole machine word, and padding would spoil that.
static_assert(sizeof(rec3) == 3);

int By_key(const void* a, const void* b)
{
    // Both bytes are widened to int first, so the difference stays within -255 to 255 and cannot
    // overflow.
    return int(static_cast<const rec3*>(a)->key) - int(static_cast<const rec3*>(b)->key);
}

// The partition steps as the sort is defined: the left part at once, the right part pushed,
// with an unbounded stack. The sort must give exactly this order.
void Reference_sort(std::vector<rec3>& v)
{
    if (v.size() < 2) return;
    // Ranges have inclusive bounds and are signed, because hi can fall to -1: with two records
    // already in order, the exchange of record 0 with itself moves j from 0 to -1.
    std::vector<std::pair<long, long>> stack{{0, long(v.size()) - 1}};
    while (!stack.empty()) {
        auto [lo, hi] = stack.back();
        stack.pop_back();
        while (lo < hi) {
            long i = lo, j = hi;
            // The pivot is a copy, since the exchanges below may move the middle record while it
            // is still being compared against.
            const rec3 pivot = v[size_t((lo + hi) / 2)];
            // Both scans stop at a key equal to the pivot, which keeps them inside the range and
            // makes equal keys change places. Three equal records 0, 1, 2 with pivot 1: 0 and 2
            // are exchanged, then 1 with itself, leaving 2, 1, 0. The order of equal keys is
            // therefore reversed here, not kept, and RSORT has to match that.
            do {
                while (By_key(&v[size_t(i)], &pivot) < 0) ++i;
                while (By_key(&pivot, &v[size_t(j)]) < 0) --j;
                if (i <= j) {
                    std::swap(v[size_t(i)], v[size_t(j)]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            // At this point j is below i, so the two parts do not overlap, and a record left
            // between them has the pivot's key and is already in place. The order in which the
            // parts are handled does not alter the result.
            if (i < hi) stack.push_back({i, hi});
            hi = j;
        }
    }
}

std::vector<rec3> Records(size_t n, int kind)
{
    // The seed depends only on size and kind, so a failing combination gives the same records in
    // the next run.
    std::mt19937 rnd(uint32_t(n * 7 + size_t(kind)));
    std::vector<rec3> v(n);
    for (size_t i = 0; i < n; ++i) {
        uint8_t key = 0;
        switch (kind) {
        case 0: key = uint8_t(rnd() % 256); break;   // random
        case 1: key = 7; break;                       // all equal
        // The key starts again at 255 after 256 records, so the larger sizes hold several falling
        // runs and repeated keys.
        case 2: key = uint8_t(255 - i % 256); break;  // descending
        case 3: key = uint8_t(rnd() % 3); break;      // few distinct keys
        }
        v[i] = {key, uint8_t(i), uint8_t(i >> 8)};
    }
    return v;
}

TEST(EntryFamily, RsortGivesThePartitionOrderOfItsDefinition)
{
    // From 600 records on, a one-byte key must repeat, so the order of equal keys matters even for
    // random data. Sizes 2 and 3 are the shortest partitions.
    const size_t sizes[] = {2, 3, 10, 255, 600, 5000};
    for (size_t n : sizes) {
        for (int kind = 0; kind < 4; ++kind) {
            std::vector<rec3> got = Records(n, kind), want = got;
            Reference_sort(want);
            RSORT(got.data(), uint32_t(got.size()), sizeof(rec3), By_key);
            // This checks the keys alone. The loop after it also compares the stored index bytes,
            // which shows whether equal keys came out in the reference order.
            ASSERT_TRUE(std::is_sorted(got.begin(), got.end(),
                                       [](const rec3& a, const rec3& b) { return a.key < b.key; }))
                << n << " " << kind;
            for (size_t i = 0; i < n; ++i)
                ASSERT_TRUE(got[i].key == want[i].key && got[i].tag == want[i].tag && got[i].pad == want[i].pad)
                    << "same order as the partition steps: n " << n << " kind " << kind << " at " << i;
        }
    }
}

// A hook that returns true makes RSORT act as if it got no memory.
bool Always_fail() { return true; }
bool Fail_counted = false;
// Besides refusing, this hook records that it was consulted, which is how the test sees an attempt
// to allocate.
bool Note_and_fail()
{
    Fail_counted = true;
    return true;
}

TEST(EntryFamily, RsortWithoutMemoryOrWithFewRecordsLeavesThemAsTheyWere)
{
    // The output buffer is emptied first, so the comparison below sees nothing but RSORT's own
    // line.
    alt_view_len = 0;
    alt_view_buf[0] = 0;
    std::vector<rec3> v = Records(50, 0);
    const std::vector<rec3> before = v;
    Set_rsort_alloc_fail_hook(Always_fail);
    RSORT(v.data(), uint32_t(v.size()), sizeof(rec3), By_key);
    Set_rsort_alloc_fail_hook(nullptr);
    EXPECT_EQ(std::memcmp(v.data(), before.data(), v.size() * sizeof(rec3)), 0);
    EXPECT_STREQ(alt_view_buf, "RSORT failed\n");

    // Zero or one record: nothing is touched and nothing is allocated.
    Fail_counted = false;
    Set_rsort_alloc_fail_hook(Note_and_fail);
    for (uint32_t count : {0u, 1u}) RSORT(v.data(), count, sizeof(rec3), By_key);
    Set_rsort_alloc_fail_hook(nullptr);
    EXPECT_FALSE(Fail_counted);
    EXPECT_EQ(std::memcmp(v.data(), before.data(), v.size() * sizeof(rec3)), 0);
    // The text still holds a single line, so the short calls reported no failure either.
    EXPECT_STREQ(alt_view_buf, "RSORT failed\n");
}

// ---- Requests and the re-read cycle ----

struct sent_msg {
    // The payload is a copy, because Capture gives the message buffer back before the test looks
    // at it.
    uint16_t code, src, dst;
    uint8_t seq;
    std::vector<uint8_t> payload;
};
// Capture is installed as a plain function and has no fixture to write to, so the list is global
// and SetUp empties it for each test.
std::vector<sent_msg> sent;

// Stands in as the entry of the three receiving tasks and notes only what the tests care about. A
// destination is unit * 256 + address, so low byte 23 is kept as a node, while low byte 200 is
// kept only with code 831.
void Capture(task_msg* m)
{
    const uint8_t* p = Msg_payload(m);
    // A length above the payload limit counts as 0, so the copy never reads beyond the buffer.
    const int len = Msg_len(m) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(m) : 0;
    // Requests to a node (addresses below 200 of a unit) or to a unit's database task.
    if ((Msg_dst(m) % 256 != 0 && Msg_dst(m) % 256 < 200) || Msg_code(m) == 831) sent.push_back({Msg_code(m), Msg_src(m), Msg_dst(m), Msg_seq(m), {p, p + len}});
    // The buffer is released whether or not the message was noted, and only after its payload has
    // been copied.
    Release_buffer(m, 0);
}

constexpr uint16_t ENF_STATUS1 = 6839, ENF_STATUS2 = 6840, ENF_SETTING = 6841, ENF_SETTING2 = 6842,
                   ENF_DEFROST = 6843, ENF_SHUTDOWN = 6845, ENF_STATUS_525 = 6846, ENF_MAN_OP = 6900,
                   ENF_SENSOR = 6901, ENF_SENSOR_AUTOMAN = 6902;

// Puts one case controller into the database and the evaporator list, diverts outgoing messages to
// Capture, and offers helpers to open a screen with a chosen entry function and to answer its
// request.
class EntryRequests : public ui_test::Ui_task_fixture {
protected:
    int node = 0;

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        // The list, the request record and the toggle are globals, so traces of an earlier test
        // would change the counts and the re-read time.
        sent.clear();
        node_request = {};
        comm_toggle = 0;
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
        ASSERT_TRUE(Set_task_entry(sysmnid, Capture));
        ASSERT_TRUE(Set_task_entry(dbintid, Capture));
        // One case controller on circuit 1 of suction group 1, picked in the evaporator list.
        ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
        ASSERT_EQ(Db_putval(2, rfct_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1, rf52_num_of_qrc521s_in_circ, 1, 1), AOK);
        // The controller's point has a slot of its own and the node address 23.
        ASSERT_GT(Db_getval(rf52_addr, 1, 1, 1), 0);
        // The board point must differ from 23; otherwise a request addressed to the point instead
        // of the node address would go unnoticed.
        ASSERT_NE(Db_getval(rf52_addr, 1, 1, 1), 23);
        ASSERT_EQ(Db_putval(23, 0, rf52_addr, 1, 1, 1), AOK);
        node = 23;
        sel_list[1] = {2, 1, 1, 1, 0};
        // Kind 255 ends the list, so row 1 is its only controller and row 2 already lies past the
        // end.
        sel_list[2].kind = 255;
        current_evaporator = 1;
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CT] = 1;
        cur_dim.index[DIM_CA] = 1;
    }
    // The list rows and the toggle are put back before the base fixture takes down its own part.
    void TearDown() override
    {
        comm_toggle = 0;
        sel_list[1] = {};
        sel_list[2] = {};
        Ui_task_fixture::TearDown();
    }
    // Opens the test screen with entry function enf (a first entry).
    void Open_with(uint16_t enf)
    {
        // packed, rec and table are members because the registered table and the record keep
        // pointers into them after this function returns.
        packed = screen_packing::Pack_fields({ui_test::Param_field(5, FT_IN, syst_main_screen)});
        rec = {};
        rec.fields = packed.data();
        rec.fields_size = static_cast<uint16_t>(packed.size());
        rec.field_count = 1;
        rec.group = 1;
        rec.number = 9999;
        rec.title = "Test";
        rec.enf = enf;
        // A real next page is set so that a test can see an entry function clear it.
        rec.next_page = SCN_00_0001;
        // The compiled screens are copied and the table is filled up with null to its full count.
        // Only the slot of the test screen is replaced, at its id less SCN_FIRST, so other screens
        // such as SCN_00_0001 can still be opened.
        table.assign(compiled_screen_table, compiled_screen_table + compiled_screen_count);
        table.resize(SCN_COUNT, nullptr);
        table[TEST_SCREEN - SCN_FIRST] = &rec;
        Register_screen_table(table.data(), SCN_COUNT);
        Go_to_screen(TEST_SCREEN);
        Refresh_screen();
        // Runs what the refresh left queued, so a request has reached Capture before the caller
        // reads the list.
        Run_queued_tasks();
    }
    // The answer of the node to the outstanding request, with reply status rc.
    void Answer(uint8_t rc, const char* text = "")
    {
        task_msg* m = node_test::Node_answer(rc, text, std::strlen(text));
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep a null
        // message from being posted.
        ASSERT_NE(m, nullptr);
        ajsend(mmiid, 2, &m);
        Run_queued_tasks();
    }
    static std::string Message() { return std::string(msg_line.text); }
    static std::vector<uint8_t> Objects(std::initializer_list<int> l) { return {l.begin(), l.end()}; }
};

TEST_F(EntryRequests, CaseControllerRequestGoesToThePickedRowsController)
{
    Open_with(ENF_STATUS1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 255);
    // The unit is in the high byte and the node in the low byte. The node is 23, the stored
    // address, not the controller's board point.
    EXPECT_EQ(sent[0].dst, this_38_addr * 256 + node);
    EXPECT_EQ(sent[0].src, this_unit_addr * 256 + 201);
    // The sequence number sent is also kept in the request record, which ties a later answer to
    // this request.
    EXPECT_EQ(sent[0].seq, node_request.sequence);
    EXPECT_EQ(sent[0].payload, Objects({9, 19, 20, 21, 22, 23, 24, 26, 27, 28, 52, 63, 98, 99, 114, 117, 120,
                                        121, 122, 140, 164, 165}));
    EXPECT_EQ(node_request.busy, 1);
    EXPECT_EQ(node_request.kind, 1);
    // The countdown runs in seconds: the timeout test below finds the request open after 34 and
    // ended after 35.
    EXPECT_EQ(node_request.countdown, 35);
    EXPECT_EQ(node_request.reread_period, 10);
    EXPECT_EQ(node_request.msg_code, 255);
    EXPECT_EQ(Message(), "Wait...reading data from QRC 52x");

    // A row past the end of the list names no controller: nothing goes out.
    sent.clear();
    // Rows count from 1. Row 2 is the end mark, 0 is no row and 1000 is far past the list; each
    // must return 0 without sending.
    current_evaporator = 2;
    EXPECT_EQ(Request_52x_data("\x09", 1), 0);
    current_evaporator = 0;
    EXPECT_EQ(Request_52x_data("\x09", 1), 0);
    current_evaporator = 1000;
    EXPECT_EQ(Request_52x_data("\x09", 1), 0);
    EXPECT_TRUE(sent.empty());
    current_evaporator = 1;
}

TEST_F(EntryRequests, EachCaseControllerScreenAsksForItsObjects)
{
    // type524 and version are written to the database before the screen opens, and reread is the
    // expected period in seconds, with 0 for a screen that does not read again by itself.
    struct Case {
        const char* what;
        uint16_t enf;
        int type524, version;
        std::vector<uint8_t> objects;
        uint16_t reread;
    };
    // The pairs differ in one input only. A 524 adds objects 220 and 221 on status 2 and object
    // 221 on the settings, and version 4 adds 247 to 250 to the defrost list of version 3.
    const std::vector<Case> cases = {
        {"status 2 of a 521", ENF_STATUS2, 0, 0,
         Objects({20, 21, 23, 26, 27, 81, 82, 101, 116, 159, 164, 201, 202, 203, 204, 205, 206, 207}), 10},
        {"status 2 of a 524", ENF_STATUS2, 1, 0,
         Objects({20, 21, 23, 26, 27, 81, 82, 101, 116, 159, 164, 201, 202, 203, 204, 205, 206, 207, 220, 221}), 10},
        {"settings of a 521", ENF_SETTING, 0, 0, Objects({31, 32, 36, 37, 46, 52, 54, 58, 59, 60, 61, 81, 82, 84}), 0},
        {"settings of a 524", ENF_SETTING, 1, 0,
         Objects({31, 32, 36, 37, 46, 52, 54, 58, 59, 60, 61, 81, 82, 84, 221}), 0},
        {"settings 2", ENF_SETTING2, 0, 0, Objects({85, 86, 87, 88, 89, 90, 91, 92, 93, 94}), 0},
        {"defrost, version 3", ENF_DEFROST, 0, 3, Objects({62, 63, 64, 65, 66, 67, 68, 69, 70, 71}), 0},
        {"defrost, version 4", ENF_DEFROST, 0, 4,
         Objects({62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 247, 248, 249, 250}), 0},
        {"manual operation", ENF_MAN_OP, 0, 0, Objects({96, 97, 98, 99, 100, 101, 102}), 0},
        {"shutdown", ENF_SHUTDOWN, 0, 0, Objects({106, 107, 108, 109}), 0},
        {"status of a 525", ENF_STATUS_525, 0, 0, Objects({19, 20, 21, 22, 23, 24, 26, 32, 36, 37, 164, 165}), 10},
        {"sensors", ENF_SENSOR, 0, 0, Objects({242, 243, 244, 245, 20, 21, 23, 24, 238, 239, 240, 241}), 10},
        {"sensors auto/manual", ENF_SENSOR_AUTOMAN, 0, 0, Objects({238, 239, 240, 241, 20, 21, 23, 24}), 10},
    };
    // The version is stored under the board point, so the point is looked up instead of using node
    // address 23.
    const int point = Db_getval(rf52_addr, 1, 1, 1);  // the controller's board point
    ASSERT_GT(point, 0);
    for (const Case& c : cases) {
        ASSERT_EQ(Db_putval(c.type524, rf52_type, 1, 1, 1), AOK) << c.what;
        ASSERT_EQ(Db_putval(c.version, octl_qrc524_ver, BPINDEX, point), AOK) << c.what;
        // Starts from a value other than 0, so the 0 expected on the shutdown screen must have
        // been written by its entry function.
        ASSERT_EQ(Db_putval(2, wk52_dummy), AOK);
        // Going to another screen first makes the next Open_with a first entry again; without it
        // the setting screens would count as a rebuild and send nothing.
        Go_to_screen(SCN_00_0001);
        Refresh_screen();
        sent.clear();
        Open_with(c.enf);
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].payload, c.objects) << c.what;
        EXPECT_EQ(node_request.reread_period, c.reread) << c.what;
        if (c.enf == ENF_SHUTDOWN) {
            EXPECT_EQ(Db_getval(wk52_dummy), 0) << "who receives starts at this controller";
        }
        // Only the manual operation screen drops its continuation page in these cases.
        EXPECT_EQ(screen_copy.next_page, c.enf == ENF_MAN_OP ? 0 : SCN_00_0001) << c.what;

        // A rebuild of the same screen: the setting screens keep the values being edited.
        sent.clear();
        Raise_refresh_mode(REFRESH_REBUILD);
        Refresh_screen();
        Run_queued_tasks();
        // A period of 0 does not mean that a screen asks only once: defrost, manual operation and
        // shutdown also have period 0 and still ask again on a rebuild.
        const bool once = c.enf == ENF_SETTING || c.enf == ENF_SETTING2;
        EXPECT_EQ(sent.size(), once ? 0u : 1u) << c.what;
    }
}

// The one-second tick counts the re-read down, so the next request follows the answer after
// the interval, give or take the phase of the tick.
TEST_F(EntryRequests, AcceptedAnswerReadsAgainAfterTheIntervalOrOneSecondWithTheToggle)
{
    Open_with(ENF_STATUS1);
    ASSERT_EQ(sent.size(), 1u);
    // Status 0x20 is the accepting answer; the failure cases below use 0x21 and 0x22.
    Answer(0x20);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(Message(), "Operation Successful");
    EXPECT_EQ(mmi_comm_reread_timer, 10) << "storing the answer keeps the screen's re-read";
    ASSERT_EQ(Run("advance 8\n"), 0);
    EXPECT_EQ(sent.size(), 1u) << "not yet";
    ASSERT_EQ(Run("advance 2\n"), 0);
    ASSERT_EQ(sent.size(), 2u) << "the entry function ran again";
    EXPECT_EQ(node_request.busy, 1);
    EXPECT_EQ(sent[1].seq, node_request.sequence);
    // Each re-read takes a new sequence number, so an answer to the first request cannot be
    // mistaken for one to the second.
    EXPECT_NE(sent[1].seq, sent[0].seq);
    EXPECT_EQ(sent[1].payload, sent[0].payload);

    // The toggle is set while the second request is still open. It takes effect when the answer is
    // stored and the wait is chosen: 1 second in place of 10.
    comm_toggle = 1;
    Answer(0x20);
    ASSERT_EQ(Run("advance 1\n"), 0);
    ASSERT_EQ(sent.size(), 3u) << "with the toggle one second later";
    EXPECT_EQ(node_request.busy, 1);
}

TEST_F(EntryRequests, RefusedOrUnansweredRequestStopsTheReread)
{
    struct Case {
        const char* what;
        int rc;  // -1: no answer
        const char* text;
        const char* message;
    };
    // A timeout reported by the far side (0x22) shows the same message as silence, while a refusal
    // has its own.
    const Case cases[] = {
        {"no answer", -1, "", "Operation Failed. QRC 52x time out."},
        {"refused", 0x21, "", "Operation Failed. QRC 52x input denied."},
        {"timed out on the far side", 0x22, "Error: request timed out", "Operation Failed. QRC 52x time out."},
    };
    for (const Case& c : cases) {
        // Each case needs a first entry with no request left open from the case before.
        Go_to_screen(SCN_00_0001);
        Refresh_screen();
        sent.clear();
        Open_with(ENF_STATUS1);
        ASSERT_EQ(sent.size(), 1u) << c.what;
        if (c.rc < 0) {
            // The split at 34 and 35 seconds pins the end of the countdown to the exact second.
            ASSERT_EQ(Run("advance 34\n"), 0);
            EXPECT_EQ(node_request.busy, 1) << c.what;
            ASSERT_EQ(Run("advance 1\n"), 0);
        } else {
            Answer(uint8_t(c.rc), c.text);
        }
        EXPECT_EQ(node_request.busy, 0) << c.what;
        EXPECT_EQ(Message(), c.message) << c.what;
        EXPECT_EQ(mmi_comm_fld_char, '*') << c.what;
        // Thirty seconds are three periods of 10, so a re-read that had survived the failure would
        // show up.
        ASSERT_EQ(Run("advance 30\n"), 0);
        EXPECT_EQ(sent.size(), 1u) << "no re-read after a failure: " << c.what;
    }
}

TEST_F(EntryRequests, AnswerAfterTheScreenWasLeftIsIgnored)
{
    Open_with(ENF_STATUS1);
    ASSERT_EQ(sent.size(), 1u);
    // Leaving the screen clears busy, so the record is copied while the request is still open.
    const node_request_rec asked = node_request;
    Go_to_screen(SCN_00_0001);
    Refresh_screen();
    EXPECT_EQ(node_request.busy, 0);
    // The old record is put back with only busy cleared. The answer then fits the request in every
    // other field, and the test shows that a request no longer open is enough to have it ignored.
    node_request = asked;
    node_request.busy = 0;
    Answer(0x20);
    EXPECT_EQ(kernel_test::Log_count("MMI ignore: fc=255"), 1);
    // The wait is longer than the 10-second period, so a re-read started by the late answer would
    // be seen.
    ASSERT_EQ(Run("advance 15\n"), 0);
    EXPECT_EQ(sent.size(), 1u) << "no re-read";
}

TEST_F(EntryRequests, NodeAndUnitRequestsFillTheRecordAndSend)
{
    // A networked controller of the menu's selection: a QMC controller at node 40.
    ASSERT_EQ(Db_putval(40, rfqm_addr, 1, 2, 3), AOK);
    // Entry id 0 is outside the dispatcher's range, so opening the screen sends nothing of its
    // own.
    Open_with(0);
    // Circuit 2 and case 3 differ from the fixture's 1 and 1, so the request has to follow the
    // current selection to reach node 40.
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 2;
    cur_dim.index[DIM_CA] = 3;
    mmi_comm_fld_char = '*';
    sent.clear();
    const uint8_t objects[] = {11, 12};
    ASSERT_EQ(Request_node_data(NODE_TYPE_QMC, objects, 2), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, node_type_desc[NODE_TYPE_QMC].code);
    EXPECT_EQ(sent[0].dst, this_38_addr * 256 + 40);
    EXPECT_EQ(sent[0].payload, Objects({11, 12}));
    // A search that may match only at position 0 checks the start of the message and leaves the
    // device name after it open.
    EXPECT_EQ(Message().rfind("Wait...reading data from ", 0), 0u) << Message();
    EXPECT_EQ(node_request.countdown, 35);
    EXPECT_EQ(mmi_comm_fld_char, '*') << "not a first entry: the marker stays";

    sent.clear();
    const uint16_t pnums[] = {syst_main_screen, rfct_type};
    // The length is given in bytes, not in parameter numbers: two 16-bit numbers make 4. The last
    // argument is the time limit in seconds and becomes the countdown.
    ASSERT_EQ(Request_unit_params(pnums, sizeof pnums, uint8_t(this_38_addr), 180), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 831);
    EXPECT_EQ(sent[0].dst, this_38_addr * 256 + 200);
    EXPECT_EQ(sent[0].payload.size(), sizeof pnums);
    // The request goes out with code 831, but the record waits for code 833, so the two must not
    // be taken for the same value.
    EXPECT_EQ(node_request.msg_code, 833);
    EXPECT_EQ(node_request.countdown, 180);
    EXPECT_EQ(node_request.busy, 1);
    EXPECT_EQ(Message(), "Wait...reading data from QR7-MV430");
    ASSERT_EQ(Run("advance 180\n"), 0);
    EXPECT_EQ(Message(), "Operation Failed. QR7-MV430 time out.");
    // Without a list the call returns 0, even though a length of 4 is given.
    EXPECT_EQ(Request_unit_params(nullptr, 4, 1, 10), 0);
}

}  // namespace

}  // namespace entry_family_test_file
