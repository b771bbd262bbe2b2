// Field-network nodes in virtual time: requests go through the router to the I/O task, whose
// simulated nodes keep their objects in node files of a folder of the test's own, and answer;
// the answers reach a stand-in of the user-interface task that records them and runs the next
// step of a download as the user-interface task does.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "hooks/hook_support.h"
#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "flash/file_layer.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "network/nodes/octl.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "network/devices/device_slot.h"
#include "network/link_task.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/io_task.h"
#include "network/nodes/ip_requests.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_plans.h"
#include "network/nodes/node_requests.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/mmi_task.h"
#include "Mmi/put/puts_nodes.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "platform/loop.h"
#include "text/phrases.h"
#include "network/tests/node_answer.h"
#include "refrigeration/tests/control_points.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace nodes_test_file {

namespace {

namespace fs = std::filesystem;

constexpr int OWN_UNIT = 3;
constexpr int QRC_NODE = 5;

struct captured {
    uint16_t code, src, dst;
    uint8_t seq, rc;
    std::vector<uint8_t> payload;
};

std::vector<captured>& Inbox()
{
    static std::vector<captured> box;
    return box;
}

void Capture(task_msg* m)
{
    if (Msg_kind(m) == MSG_KIND_DATA) {
        const uint8_t* p = Msg_payload(m);
        const int len = Msg_len(m) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(m) : 0;
        Inbox().push_back({Msg_code(m), Msg_src(m), Msg_dst(m), Msg_seq(m), Msg_rc(m), {p, p + len}});
    }
    Release_buffer(m, 0);
}

class Nodes : public refr_test::Control_points {
protected:
    void SetUp() override
    {
        Control_points::SetUp();
        old_cwd = fs::current_path();
        char tmpl[] = "/tmp/win38_nodes_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        fs::current_path(top);
        this_unit_addr = OWN_UNIT;
        this_38_addr = OWN_UNIT;
        this_38_connport = 0;
        node_request = {};
        msg_seq = 0;
        Inbox().clear();
        cur_dim = dimension_list{};
        Init_timer_slots();
        Ioid_install();
        // The kernel runs the tasks; a stand-in keeps SMON from starting the whole firmware.
        Set_task_entry(sysmnid, [](task_msg* m) { Release_buffer(m, sysmnid); });
        Kernel_start();
        Run_queued_tasks();
        Set_task_entry(mmiid, Capture);
        Set_task_entry(smgt_send_tskid, Capture);
        ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);  // the field network is served
        Node(NODE_TYPE_QRC52X, 1, QRC_NODE);
    }
    void TearDown() override
    {
        Ioid_install();
        std::memset(device_slots, 0, sizeof device_slots);
        Host_name_resolves = nullptr;
        this_38_connport = 0;
        fs::current_path(old_cwd);
        fs::remove_all(top);
        Control_points::TearDown();
    }

    // A configured node of a point type in board-point slot `slot`, answering.
    static void Node(int type, int slot, int node)
    {
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(node, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(1, dbsy_node_status, type + 1, node), AOK);
    }

    // Rooftop unit `unit` on node `node` in board-point slot `slot`, answering, of software
    // version `version`.
    static void Rooftop(int slot, int node, int unit, int version)
    {
        Node(NODE_TYPE_RTC, slot, node);
        ASSERT_EQ(Db_putval(slot, rtc_addr, unit), AOK);
        uint8_t current[22] = {};
        put_u16le(current + 10, uint16_t(version));
        ASSERT_EQ(Db_puta(current, octl_rtc_current_value2, BPINDEX, slot), AOK);
    }

    // Rooftop units 2 and 6 of six (slots 4 and 8, nodes 11 and 15) answer, of version 0; a run
    // over all units covers units `start` to 6.
    static void Units_2_and_6(int start)
    {
        Rooftop(4, 11, 2, 0);
        Rooftop(8, 15, 6, 0);
        ASSERT_EQ(Db_putval(6, hvac_num_of_ahu), AOK);
        ASSERT_EQ(Db_putval(start, octl_init_start), AOK);
        ASSERT_EQ(Db_putval(6, octl_init_stop), AOK);
    }

    // An object-control request of node type t to `node` with option rc; answers are captured.
    static void Octl(int t, int node, uint8_t rc, const std::vector<uint8_t>& payload, uint8_t sub = 0)
    {
        task_msg* m = kernel_test::New_message(node_type_desc[t].code);
        ASSERT_NE(m, nullptr);
        Msg_set_src(m, uint16_t(OWN_UNIT * 256 + 201));
        Msg_set_dst(m, uint16_t(OWN_UNIT * 256 + node));
        Msg_set_subaddr(m, sub);
        Msg_set_seq(m, 7);
        Msg_set_rc(m, rc);
        Msg_set_len(m, uint16_t(payload.size()));
        if (!payload.empty()) std::memcpy(Msg_payload(m), payload.data(), payload.size());
        Route_message(m);
        Run_queued_tasks();
    }

    static std::vector<uint8_t> Node_file(const char* code, int node)
    {
        std::ifstream in(std::string("OCTL-") + code + "." + std::to_string(node), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // A request that a simulated node must refuse: answered with `status` and no payload.
    struct refusal {
        const char* what;
        int node;
        uint8_t rc;
        std::vector<uint8_t> payload;
        uint8_t status;
    };
    static void Expect_refused(int type, const std::vector<refusal>& cases)
    {
        for (const auto& c : cases) {
            Inbox().clear();
            Octl(type, c.node, c.rc, c.payload);
            ASSERT_EQ(Inbox().size(), 1u) << c.what;
            EXPECT_EQ(Inbox()[0].rc, c.status) << c.what;
            EXPECT_TRUE(Inbox()[0].payload.empty()) << c.what;
        }
    }
    static std::vector<uint8_t> Record(const std::vector<uint8_t>& store, int object, int size)
    {
        if (store.size() != size_t(NODE_STORE_SIZE)) return {};
        const auto* r = store.data() + object * NODE_STORE_RECORD;
        return {r, r + size};
    }

    // The user-interface task's part in a paced run: every positive answer to the awaited
    // request runs the next step, until the run ends. Returns the answers seen.
    static int Drive(const std::function<void()>& next_step)
    {
        int answers = 0;
        for (int guard = 0; guard < 64 && node_request.busy == 1; ++guard) {
            Run_queued_tasks();
            if (Inbox().empty()) break;
            const captured c = Inbox().back();
            Inbox().clear();
            if (c.code != node_request.msg_code || c.seq != node_request.sequence || c.rc != NODE_RC_DONE) break;
            ++answers;
            node_request.busy = 2;
            next_step();
        }
        return answers;
    }

    // Downloads rooftop unit `unit` to its end, the answers driving it: the answers seen, -1 when
    // the first message did not go out.
    static int Rooftop_download(int unit)
    {
        node_request = {};
        Inbox().clear();
        if (Node_init_step(NODE_TYPE_RTC, unit) != 1) return -1;
        return Drive([] { Node_init_step(NODE_TYPE_RTC, INIT_GO_ON); });
    }

    fs::path old_cwd, top;
};

TEST_F(Nodes, SequenceNumbersCycleOneToFifteenNeverZero)
{
    const struct {
        uint8_t stored, next;
    } cases[] = {{0, 1}, {1, 2}, {14, 15}, {15, 1}, {200, 1}};
    for (const auto& c : cases) {
        msg_seq = c.stored;
        EXPECT_EQ(Next_msg_seq(), c.next) << int(c.stored);
    }
}

TEST_F(Nodes, TheTypeTableNamesSeventeenTypesWithTheirCodes)
{
    const uint16_t codes[NODE_TYPE_COUNT] = {0, 0, 0, 0, 255, 254, 849, 851, 850, 852, 848, 847, 870, 872, 875, 879, 890};
    for (int t = 0; t < NODE_TYPE_COUNT; ++t) EXPECT_EQ(Node_type(t)->code, codes[t]) << t;
    EXPECT_EQ(Node_type(NODE_TYPE_COUNT), nullptr);
    EXPECT_EQ(Node_type(NODE_TYPE_RTC)->object_count, 350);
    EXPECT_EQ(Node_type(NODE_TYPE_RTC)->message_count, RTC_PLAN_ROWS);
}

TEST_F(Nodes, ValueRepliesStoreInfinityAndNanAsZero)
{
    // The first float object of the case controller with a mirror parameter.
    const node_type_rec* t = Node_type(NODE_TYPE_QRC52X);
    int object = -1;
    for (int i = 0; i < t->object_count && object < 0; ++i)
        if (t->objects[i].wire_type == OCTL_WIRE_FLOAT && Octl_object_size(NODE_TYPE_QRC52X, i) == 4) object = i;
    ASSERT_GE(object, 0);
    const uint16_t mirror = uint16_t(t->first_pnum + object);
    const float half = 2.5f;
    uint8_t half_bytes[4];
    std::memcpy(half_bytes, &half, 4);
    const struct {
        uint8_t b[4];
        float stored;
    } cases[] = {
        {{0x00, 0x00, 0x80, 0x7F}, 0.0f},
        {{0x00, 0x00, 0x80, 0xFF}, 0.0f},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0.0f},
        {{half_bytes[0], half_bytes[1], half_bytes[2], half_bytes[3]}, 2.5f},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putfval(9.0f, mirror), AOK);
        task_msg* m = kernel_test::New_message(255);
        ASSERT_NE(m, nullptr);
        Msg_set_src(m, uint16_t(OWN_UNIT * 256 + QRC_NODE));
        uint8_t* p = Msg_payload(m);
        p[0] = uint8_t(object);
        std::memcpy(p + 1, c.b, 4);
        Msg_set_len(m, 5);
        EXPECT_EQ(Store_node_values(NODE_TYPE_QRC52X, m), 1);
        Release_buffer(m, 0);
        EXPECT_FLOAT_EQ(Db_getfval(mirror), c.stored) << int(c.b[3]);
    }
}

TEST_F(Nodes, ValueReplyCutShortStoresWhatCameBeforeAndLogs)
{
    task_msg* m = kernel_test::New_message(255);
    ASSERT_NE(m, nullptr);
    uint8_t* p = Msg_payload(m);
    p[0] = 36;  // a float object, two of its four bytes
    Msg_set_len(m, 3);
    EXPECT_EQ(Store_node_values(NODE_TYPE_QRC52X, m), 0);
    Release_buffer(m, 0);
    EXPECT_EQ(kernel_test::Log_count("ERROR: node"), 1);
    EXPECT_EQ(Store_node_values(NODE_TYPE_QMC, nullptr), 0) << "a type without objects stores nothing";
}

TEST_F(Nodes, SimulatedNodeKeepsWrittenObjectsAcrossARestart)
{
    // Object 49 is a byte, object 36 a float, of the case controller.
    ASSERT_EQ(Octl_object_size(NODE_TYPE_QRC52X, 49), 1);
    const float v = 35.5f;
    std::vector<uint8_t> write = {49, 7, 36};
    write.insert(write.end(), reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v) + 4);
    Octl(NODE_TYPE_QRC52X, QRC_NODE, 0, write);
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].rc, NODE_RC_DONE);
    EXPECT_EQ(Inbox()[0].src, OWN_UNIT * 256 + QRC_NODE);
    EXPECT_EQ(Inbox()[0].dst, OWN_UNIT * 256 + 201);
    EXPECT_EQ(Inbox()[0].seq, 7);
    const auto store = Node_file("52", QRC_NODE);
    EXPECT_EQ(store.size(), size_t(NODE_STORE_SIZE));
    EXPECT_EQ(Record(store, 49, 1), (std::vector<uint8_t>{7}));
    EXPECT_EQ(Record(store, 36, 4), (std::vector<uint8_t>{0x42, 0x0E, 0x00, 0x00})) << "link order";

    Ioid_install();  // a restart: only the file remembers
    Inbox().clear();
    Octl(NODE_TYPE_QRC52X, QRC_NODE, 1, {36, 49});
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].rc, NODE_RC_DONE);
    std::vector<uint8_t> expected = {36};
    expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v) + 4);
    expected.insert(expected.end(), {49, 7});
    EXPECT_EQ(Inbox()[0].payload, expected) << "answers come back in own order";
}

TEST_F(Nodes, SimulatedNodeRefusesWhatItCannotServe)
{
    Expect_refused(NODE_TYPE_QRC52X, {
        {"read beyond the objects", QRC_NODE, 1, {255}, NODE_RC_READ_FAILED},
        {"write without its value", QRC_NODE, 0, {36, 1}, NODE_RC_WRITE_FAILED},
        {"node not configured", 9, 1, {49}, NODE_RC_READ_FAILED},
    });
    Inbox().clear();
    Octl(NODE_TYPE_QRC52X, QRC_NODE, 9, {49, 1});
    EXPECT_TRUE(Inbox().empty()) << "an unknown option gets no answer";
}

TEST_F(Nodes, BroadcastWriteReachesEveryConfiguredNodeOfTheType)
{
    Node(NODE_TYPE_QRC52X, 2, 6);
    Octl(NODE_TYPE_QRC52X, 0, 2, {49, 3}, 255);
    EXPECT_TRUE(Inbox().empty()) << "no answer";
    EXPECT_EQ(Record(Node_file("52", QRC_NODE), 49, 1), (std::vector<uint8_t>{3}));
    EXPECT_EQ(Record(Node_file("52", 6), 49, 1), (std::vector<uint8_t>{3}));
}

// A rooftop controller of type CT (board point 2, node 9) keeps each message it is sent, as it
// came, and answers a message in read mode with the one it holds of that number; a message it
// was never sent it has no settings for, and the read fails rather than answer zeros. The HVAC
// task's schedule message (700, byte 0 = 2, byte 1 = 188) is one of them.
TEST_F(Nodes, ARooftopNodeAnswersEachMessageWithTheOneItHolds)
{
    Node(NODE_TYPE_CT, 2, 9);
    std::vector<uint8_t> m300 = {0x01, 0x2C, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Octl(NODE_TYPE_CT, 9, 1, m300);
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].rc, NODE_RC_READ_FAILED) << "nothing written yet";
    EXPECT_EQ(Inbox()[0].src, OWN_UNIT * 256 + 9);
    EXPECT_TRUE(Inbox()[0].payload.empty());

    Octl(NODE_TYPE_CT, 9, 0, m300);
    std::vector<uint8_t> m700(30, 0);
    m700[0] = 2;
    m700[1] = 188;
    m700[2] = 0x01;  // Sunday's start, 390 minutes
    m700[3] = 0x86;
    m700[29] = 0x05;
    Octl(NODE_TYPE_CT, 9, 0, m700);
    ASSERT_EQ(Inbox().size(), 3u);
    EXPECT_EQ(Inbox()[1].rc, NODE_RC_DONE);
    EXPECT_EQ(Inbox()[2].rc, NODE_RC_DONE);
    EXPECT_TRUE(Inbox()[2].payload.empty());

    Ioid_install();  // a restart: only the node file remembers
    Inbox().clear();
    std::vector<uint8_t> ask300 = {0x01, 0x2C, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    Octl(NODE_TYPE_CT, 9, 1, ask300);
    std::vector<uint8_t> ask700(30, 0x77);
    ask700[0] = 2;
    ask700[1] = 188;
    Octl(NODE_TYPE_CT, 9, 20, ask700);
    ASSERT_EQ(Inbox().size(), 2u);
    EXPECT_EQ(Inbox()[0].payload, m300);
    EXPECT_EQ(Inbox()[1].rc, NODE_RC_DONE);
    EXPECT_EQ(Inbox()[1].payload, m700);
}

TEST_F(Nodes, ARooftopNodeRefusesAMessageItDoesNotKnow)
{
    Node(NODE_TYPE_CT, 2, 9);
    std::vector<uint8_t> m100 = {0x00, 0x64, 2, 1, 2, 3, 4, 5, 6};
    Octl(NODE_TYPE_CT, 9, 0, m100);
    const auto before = Node_file("CT", 9);
    ASSERT_EQ(before.size(), size_t(NODE_STORE_SIZE));
    Expect_refused(NODE_TYPE_CT, {
        {"no number", 9, 0, {0x00}, NODE_RC_WRITE_FAILED},
        {"a number of no message", 9, 0, {0x00, 0x96, 1, 2, 3, 4, 5, 6, 7}, NODE_RC_WRITE_FAILED},
        {"message 100 cut short", 9, 0, {0x00, 0x64, 7, 7, 7}, NODE_RC_WRITE_FAILED},
        {"message 100 too long", 9, 0, {0x00, 0x64, 7, 7, 7, 7, 7, 7, 7, 7}, NODE_RC_WRITE_FAILED},
        {"a read cut short", 9, 1, {0x00, 0x64, 7}, NODE_RC_READ_FAILED},
        {"a node not configured", 10, 1, m100, NODE_RC_READ_FAILED},
    });
    EXPECT_EQ(Node_file("CT", 9), before) << "nothing refused was kept";
    EXPECT_FALSE(fs::exists("OCTL-CT.10"));

    // A node whose file cannot be written (a folder has its name) says so.
    Node(NODE_TYPE_CT, 4, 12);
    fs::create_directory("OCTL-CT.12");
    Inbox().clear();
    Octl(NODE_TYPE_CT, 12, 0, m100);
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].rc, NODE_RC_WRITE_FAILED);
}

// A QMC case controller (board point 3, node 21) keeps 16-bit objects by their numbers and answers
// a read with {number, value} pairs; the user-interface task sends and takes them in its own order.
TEST_F(Nodes, AQmcNodeKeepsItsObjectsByNumber)
{
    Node(NODE_TYPE_QMC, 3, 21);
    auto words = [](std::initializer_list<uint16_t> l) {
        std::vector<uint8_t> v(l.size() * 2);
        std::memcpy(v.data(), std::data(l), v.size());
        return v;
    };
    Octl(NODE_TYPE_QMC, 21, 0, words({107, 515, 2003, 40000}));
    Octl(NODE_TYPE_QMC, 21, 19, words({107, 7}));  // written again: the same pair
    ASSERT_EQ(Inbox().size(), 2u);
    EXPECT_EQ(Inbox()[0].rc, NODE_RC_DONE);
    EXPECT_EQ(Inbox()[1].rc, NODE_RC_DONE);
    const auto file = Node_file("QM", 21);
    ASSERT_EQ(file.size(), size_t(NODE_STORE_SIZE));
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 12),
              (std::vector<uint8_t>{0, 107, 0, 7, 0x07, 0xD3, 0x9C, 0x40, 0, 0, 0, 0}))
        << "pairs in link order, one per object";

    Ioid_install();  // a restart
    Inbox().clear();
    Octl(NODE_TYPE_QMC, 21, 20, words({2003, 109, 107}));
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].rc, NODE_RC_DONE);
    EXPECT_EQ(Inbox()[0].payload, words({2003, 40000, 109, 0, 107, 7})) << "never written: 0";

    Expect_refused(NODE_TYPE_QMC, {
        {"a read of odd length", 21, 20, {107, 0, 1}, NODE_RC_READ_FAILED},
        {"a write without its last value", 21, 0, words({107, 8, 2003}), NODE_RC_WRITE_FAILED},
        {"object 0", 21, 0, words({107, 9, 0, 9}), NODE_RC_WRITE_FAILED},
        {"a node not configured", 22, 20, words({107}), NODE_RC_READ_FAILED},
    });
    Inbox().clear();
    Octl(NODE_TYPE_QMC, 21, 3, {});
    EXPECT_TRUE(Inbox().empty()) << "a wink is not answered";
    EXPECT_EQ(Node_file("QM", 21), file) << "nothing refused was kept";
}

// The store holds 1530 objects: a write that would pass them keeps nothing of itself.
TEST_F(Nodes, AQmcNodeWithAFullStoreRefusesTheWholeWrite)
{
    Node(NODE_TYPE_QMC, 3, 21);
    constexpr int PER_REQUEST = TASK_MSG_MAX_PAYLOAD / 4;  // 132 pairs
    for (int k = 0; k < 12; ++k) {
        std::vector<uint16_t> w;
        for (int i = 1; i <= PER_REQUEST; ++i) w.insert(w.end(), {uint16_t(k * PER_REQUEST + i), uint16_t(k + 1)});
        std::vector<uint8_t> payload(w.size() * 2);
        std::memcpy(payload.data(), w.data(), payload.size());
        Inbox().clear();
        Octl(NODE_TYPE_QMC, 21, 0, payload);
        ASSERT_EQ(Inbox().size(), 1u);
        // 11 requests hold 1452 objects; the twelfth would take 1584.
        EXPECT_EQ(Inbox()[0].rc, k < 11 ? NODE_RC_DONE : NODE_RC_WRITE_FAILED) << k;
    }
    Inbox().clear();
    const uint16_t ask[] = {1452, 1453, 1530};
    Octl(NODE_TYPE_QMC, 21, 20, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(ask), reinterpret_cast<const uint8_t*>(ask) + 6));
    ASSERT_EQ(Inbox().size(), 1u);
    std::vector<uint16_t> got(Inbox()[0].payload.size() / 2);
    std::memcpy(got.data(), Inbox()[0].payload.data(), got.size() * 2);
    EXPECT_EQ(got, (std::vector<uint16_t>{1452, 11, 1453, 0, 1530, 0}));
}

// The case controller of circuit SG1 CT1, alone (model 521).
class Case_download : public Nodes {
protected:
    void SetUp() override
    {
        Nodes::SetUp();
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CT] = 1;
        ASSERT_EQ(Db_putval(1, rf52_addr, 1, 1, 1), AOK);  // slot 1, the node at address 5
        ASSERT_EQ(Db_putval(0, rf52_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1, rf52_defr_light_on_during, 1, 1), AOK);
        ASSERT_EQ(Db_putfval(35.5f, rf52_temp_target_sp, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1500, rf52_antisw_cyc_time_sp, 1, 1), AOK);
        ASSERT_EQ(Db_putval(1, rf52_lite_num_of_scheds, 1, 1), AOK);
        ASSERT_EQ(Db_putval(730, rf52_lite_sched_ontime, 1, 1, 1), AOK);
        ASSERT_EQ(Db_putval(600, rf52_lite_sched_duration, 1, 1, 1), AOK);
        ASSERT_EQ(Db_putval(0x7F, rf52_lite_sched_days, 1, 1, 1), AOK);
        // A second schedule's settings, past the count: never sent.
        ASSERT_EQ(Db_putval(800, rf52_lite_sched_ontime, 1, 1, 2), AOK);
    }
};

TEST_F(Case_download, TwelveMessagesPacedByAnswersLandInTheNodeByteForByte)
{
    Node_init_step(NODE_TYPE_QRC52X, 0);
    ASSERT_EQ(node_request.busy, 1);
    EXPECT_EQ(node_request.msg_code, 255);
    EXPECT_EQ(node_request.timeout_phrase, 3287);
    EXPECT_EQ(node_request.kind, 2);
    const int answers = Drive([] { Node_init_step(NODE_TYPE_QRC52X, 0); });
    EXPECT_EQ(answers, 12);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 1), 1);
    EXPECT_EQ(kernel_test::Log_count("ERROR"), 0);

    const auto store = Node_file("52", QRC_NODE);
    ASSERT_EQ(store.size(), size_t(NODE_STORE_SIZE));
    EXPECT_EQ(Record(store, 49, 1), (std::vector<uint8_t>{1})) << "plan A";
    EXPECT_EQ(Record(store, 36, 4), (std::vector<uint8_t>{0x42, 0x0E, 0x00, 0x00})) << "35.5 as a float";
    EXPECT_EQ(Record(store, 84, 2), (std::vector<uint8_t>{0x00, 25})) << "1500 s sent as 25 min";
    EXPECT_EQ(Record(store, 72, 6), (std::vector<uint8_t>{0x02, 0xDA, 0x02, 0x58, 0x7F, 0x00}))
        << "lighting schedule 1";
    EXPECT_EQ(Record(store, 73, 6), (std::vector<uint8_t>(6, 0))) << "beyond the schedules";
    EXPECT_EQ(Record(store, 39, 1), (std::vector<uint8_t>{0})) << "no case alarm configured";
}

TEST_F(Case_download, ANodeWithoutAddressSendsNothing)
{
    ASSERT_EQ(Db_putval(0, rf52_addr, 1, 1, 1), AOK);
    EXPECT_EQ(Node_init_step(NODE_TYPE_QRC52X, 0), 0);
    Run_queued_tasks();
    EXPECT_TRUE(Inbox().empty());
}

TEST_F(Nodes, RooftopPlanLastMessageFollowsTheVersion)
{
    const struct {
        int version, last;
    } cases[] = {{118, 35}, {200, 35}, {117, 30}, {116, 28}, {111, 26}, {115, 26}, {110, 20}, {0, 20}};
    for (const auto& c : cases) EXPECT_EQ(Rtc_last_message(c.version), c.last) << c.version;
    // Rows 13 and 16 send one value three times; the last row ends the plan.
    EXPECT_EQ(rtc_plan[13][0], 159);
    EXPECT_EQ(rtc_plan[13][2], 167);
    EXPECT_EQ(rtc_plan[34][5], 349);
    EXPECT_EQ(rtc_plan[34][6], 0xFFFF);
}

TEST_F(Nodes, RooftopRunOverAllUnitsWithAnEmptyRangeEndsAtOnce)
{
    ASSERT_EQ(Db_putval(0, octl_init_flag, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(9, octl_init_start), AOK);
    ASSERT_EQ(Db_putval(3, octl_init_stop), AOK);
    node_request.busy = 1;
    EXPECT_EQ(Node_init_step(NODE_TYPE_RTC, INIT_ALL), 0);
    EXPECT_EQ(node_request.busy, 0);
    Run_queued_tasks();
    EXPECT_TRUE(Inbox().empty());
}

// A run over all rooftop units follows the units' list: a unit below the page shown pages the
// list down; one on the page does not. Units 2 and 6 (slots 4 and 8, nodes 11 and 15) answer;
// the list shows four units a page.
TEST_F(Nodes, ARooftopRunOverAllUnitsPagesDownToTheUnitItWrites)
{
    Units_2_and_6(1);
    flds_per_page = 4;
    page_num = 1;
    allow_page_down = 0;
    node_request = {};
    Inbox().clear();
    ASSERT_EQ(Node_init_step(NODE_TYPE_RTC, INIT_ALL), 1);
    EXPECT_EQ(init_element, 2);
    EXPECT_EQ(Drive([] { Node_init_step(NODE_TYPE_RTC, INIT_GO_ON); }), 21);
    EXPECT_EQ(allow_page_down, 0) << "unit 2 is on the first page";
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 4), 1);
    ASSERT_EQ(Node_init_step(NODE_TYPE_RTC, INIT_NEXT), 1);
    EXPECT_EQ(init_element, 6);
    EXPECT_EQ(allow_page_down, 1) << "unit 6 is past the first page";
    EXPECT_EQ(Drive([] { Node_init_step(NODE_TYPE_RTC, INIT_GO_ON); }), 21);
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 8), 1);
    EXPECT_EQ(Node_init_step(NODE_TYPE_RTC, INIT_NEXT), 0);
    EXPECT_EQ(Db_getval(octl_init_flag, BPINDEX, 1), INIT_ONE) << "past the last unit";
    flds_per_page = 0;
    allow_page_down = 0;
}

// A rooftop unit's or a meter's download goes to the node's address, the number stored for the
// slot its address parameter names, and the result is stamped on that slot.
TEST_F(Nodes, ADownloadGoesToTheNodesAddressAndStampsItsSlot)
{
    struct row {
        const char* what;
        int type, slot, node;
        uint16_t addr_pnum;
        int element;
        int go_on;  // the step the user-interface task runs after each answer
    } rows[] = {
        {"rooftop unit 1", NODE_TYPE_RTC, 3, 14, rtc_addr, 1, INIT_GO_ON},
        {"meter 2", NODE_TYPE_METER, 4, 17, emon_addr, 2, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Node(r.type, r.slot, r.node);
        ASSERT_EQ(Db_putval(r.slot, r.addr_pnum, r.element), AOK);
        node_request = {};
        Inbox().clear();
        ASSERT_EQ(Node_init_step(r.type, r.element), 1);
        EXPECT_EQ(node_request.node_addr, OWN_UNIT * 256 + r.node);
        const int go_on = r.go_on, type = r.type;
        EXPECT_GT(Drive([&] { Node_init_step(type, go_on); }), 0);
        EXPECT_EQ(node_request.busy, 0);
        EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, r.slot), 1);
        EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, r.node), 0) << "not the slot of the address's number";
    }
}

// A rooftop unit of version 118 takes all 36 messages of its plan, also the objects numbered 255
// and above (rows 20 to 34), and keeps them: object 300 (the filter alarm total, a 32-bit value)
// reads back as downloaded, with the escape form of its index (254 followed by 46), also after a
// restart. The node's last object is 349.
TEST_F(Nodes, ARooftopOfTheLatestVersionKeepsEveryObjectOfItsPlan)
{
    constexpr int SLOT = 3, NODE = 14, UNIT = 2;
    Rooftop(SLOT, NODE, UNIT, 118);
    ASSERT_EQ(Db_putval(1234567, rtc_filter_almstpt_total, UNIT), AOK);
    EXPECT_EQ(Rooftop_download(UNIT), 36);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, SLOT), 1);
    Inbox().clear();
    Octl(NODE_TYPE_RTC, NODE, 1, {254, 46});
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].rc, NODE_RC_DONE);
    std::vector<uint8_t> expected = {254, 46, 0, 0, 0, 0};
    put_u32le(expected.data() + 2, 1234567);
    EXPECT_EQ(Inbox()[0].payload, expected);
    // After a restart the file still holds it; the last object (349) is served, none past it.
    Ioid_install();
    const struct {
        std::vector<uint8_t> request;
        uint8_t status;
    } reads[] = {{{254, 46}, NODE_RC_DONE}, {{254, 95}, NODE_RC_DONE}, {{254, 96}, NODE_RC_READ_FAILED}};
    for (const auto& r : reads) {
        Inbox().clear();
        Octl(NODE_TYPE_RTC, NODE, 1, r.request);
        ASSERT_EQ(Inbox().size(), 1u);
        EXPECT_EQ(Inbox()[0].rc, r.status) << int(r.request[1]);
    }
}

// Every object of every rooftop message reaches the controller: unit 2's third cooling target
// (72.5), its cooling dead band (3.5, the unit's one band for each of the three stages) and its
// heating dead band (2.5) share messages 11, 12, 14 and 15 with six other objects each, and go
// as signed tenths; its humidity target and difference (message 17) as 16-bit tenths. Units 1 and 3 hold other values, which must not stand in for unit 2's.
TEST_F(Nodes, ARooftopDownloadDeliversEveryObjectOfItsMessages)
{
    constexpr int SLOT = 3, NODE = 14, UNIT = 2;
    Node(NODE_TYPE_RTC, SLOT, NODE);
    ASSERT_EQ(Db_putval(SLOT, rtc_addr, UNIT), AOK);
    ASSERT_EQ(Db_putval(3, hvac_num_of_ahu), AOK);
    const float cool[] = {1.5f, 3.5f, 9.5f}, heat[] = {1.0f, 2.5f, 8.0f};
    for (int u = 1; u <= 3; ++u) {
        ASSERT_EQ(Db_putfval(cool[u - 1], hvcl_target_deadband, u), AOK) << u;
        ASSERT_EQ(Db_putfval(heat[u - 1], hvht_target_deadband, u), AOK) << u;
        ASSERT_EQ(Db_putfval(60.0f + float(u), hvcl_target, u, 3), AOK) << u;
    }
    ASSERT_EQ(Db_putfval(72.5f, hvcl_target, UNIT, 3), AOK);
    // The humidity target and its difference go as 16-bit tenths of a percent, the night
    // set-back offset as the 16-bit number it is kept as.
    for (int u = 1; u <= 3; ++u) {
        ASSERT_EQ(Db_putval(40 + u, hvdh_humid_target, u, 1), AOK) << u;
        ASSERT_EQ(Db_putval(u, hvdh_humid_target_deadband, u), AOK) << u;
        ASSERT_EQ(Db_putval(10 * u, rtc_init_dehum_nsetbk_ofst, u), AOK) << u;
    }
    ASSERT_EQ(Db_putval(255, hvdh_humid_target, UNIT, 1), AOK);
    ASSERT_EQ(Db_putval(255, rtc_init_dehum_nsetbk_ofst, UNIT), AOK);
    node_request = {};
    ASSERT_EQ(Node_init_step(NODE_TYPE_RTC, UNIT), 1);
    Drive([] { Node_init_step(NODE_TYPE_RTC, INIT_GO_ON); });
    ASSERT_EQ(Db_getval(octl_init_status, BPINDEX, SLOT), 1);
    const struct {
        uint8_t object;
        int16_t tenths;
    } sent[] = {{149, 725}, {150, 35}, {151, 35}, {152, 35}, {178, 25}, {179, 25}, {180, 25},
                {196, 255}, {197, 2550}, {198, 20}};
    for (const auto& o : sent) {
        Inbox().clear();
        Octl(NODE_TYPE_RTC, NODE, 1, {o.object});
        ASSERT_EQ(Inbox().size(), 1u) << int(o.object);
        std::vector<uint8_t> expected = {o.object, 0, 0};
        put_u16le(expected.data() + 1, uint16_t(o.tenths));
        EXPECT_EQ(Inbox()[0].payload, expected) << int(o.object);
    }
    // No row of the plan holds more than one message carries.
    for (int row = 0; row < RTC_PLAN_ROWS; ++row) {
        uint8_t buf[64] = {};
        const int length = Build_plan_message(NODE_TYPE_RTC, UNIT, row, buf);
        int objects = 0, carried = 0;
        while (objects < PLAN_ROW && rtc_plan[row][objects] < Node_type(NODE_TYPE_RTC)->object_count) ++objects;
        for (int at = 0; at < length; ++carried) {
            const int object = buf[at] == 254 ? 254 + buf[at + 1] : buf[at];
            at += (buf[at] == 254 ? 2 : 1) + Octl_object_size(NODE_TYPE_RTC, object);
        }
        EXPECT_EQ(carried, objects) << "message " << row;
    }
}

// The user-interface task runs the steps of a meter's download on the node's answers, for the
// meter the energy menu selected (cur_dim[EM]): meter 2's node (slot 4, node 17) is
// initialised to the end and stamped, while meter 1, without an address, is never touched.
TEST_F(Nodes, TheUserInterfaceTaskGoesOnWithTheSelectedMetersDownload)
{
    Node(NODE_TYPE_METER, 4, 17);
    ASSERT_EQ(Db_putval(4, emon_addr, 2), AOK);
    ASSERT_EQ(Db_getval(emon_addr, 1), 0);
    // The user starts the download from a screen already shown: its refreshes while the
    // answers come in must not end the request.
    Register_compiled_screens();
    Mmi_install();
    Refresh_screen();
    cur_dim.index[DIM_EM] = 2;
    node_request = {};
    ASSERT_EQ(Node_init_step(NODE_TYPE_METER, 2), 1);
    for (int guard = 0; guard < 64 && node_request.busy != 0; ++guard) Run_queued_tasks();
    EXPECT_EQ(node_request.busy, 0) << "the request ended";
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 4), 1);
    Set_task_entry(mmiid, Capture);
}

// A meter's download is one message of three byte objects (CT sets, CT current, voltage) read
// for the meter being initialised, never for another one; the run ends on its answer.
TEST_F(Nodes, AMetersDownloadSendsItsOwnCtSetUpInOneMessage)
{
    constexpr int SLOT = 4, NODE = 17, METER = 2;
    Node(NODE_TYPE_METER, SLOT, NODE);
    ASSERT_EQ(Db_putval(SLOT, emon_addr, METER), AOK);
    const struct {
        int meter, sets, current, voltage;
    } values[] = {{1, 1, 50, 120}, {METER, 3, 200, 208}};
    for (const auto& v : values) {
        ASSERT_EQ(Db_putval(v.sets, emon_num_of_ct_sets, v.meter), AOK);
        ASSERT_EQ(Db_putval(v.current, emon_ct_current, v.meter), AOK);
        ASSERT_EQ(Db_putval(v.voltage, emon_voltage, v.meter), AOK);
    }
    node_request = {};
    Inbox().clear();
    ASSERT_EQ(Node_init_step(NODE_TYPE_METER, METER), 1);
    EXPECT_EQ(node_request.msg_code, 849);
    EXPECT_EQ(std::string(msg_line.text).rfind("Wait...writing to ", 0), 0u) << msg_line.text;
    EXPECT_NE(std::string(msg_line.text).find(Get_phrase(node_type_desc[NODE_TYPE_METER].name_phrase)),
              std::string::npos)
        << msg_line.text;
    EXPECT_EQ(Drive([] { Node_init_step(NODE_TYPE_METER, INIT_GO_ON); }), 1) << "one message";
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, SLOT), 1);
    EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, SLOT), Db_getval(syst_current_tot_sec));
    const auto store = Node_file(point_type_rec[NODE_TYPE_METER].code, NODE);
    ASSERT_EQ(store.size(), size_t(NODE_STORE_SIZE));
    EXPECT_EQ(Record(store, 0, 1), (std::vector<uint8_t>{3})) << "CT sets";
    EXPECT_EQ(Record(store, 1, 1), (std::vector<uint8_t>{200})) << "CT current";
    EXPECT_EQ(Record(store, 2, 1), (std::vector<uint8_t>{208})) << "voltage";
}

// A rooftop unit below version 111 has no variable outputs: when its air handler (the unit's
// own number, here air handler 3 for unit 2) has fan type 2 or the damper controlled by 1, the
// download is refused in a box, nothing is sent and the unit is stamped failed. From version 111
// on, or with neither setting, the download goes out.
TEST_F(Nodes, ARooftopWithoutVariableOutputsRefusesTheirSettings)
{
    constexpr int SLOT = 3, NODE = 14, UNIT = 2, AH = 3;
    struct row {
        const char* what;
        int version, fan_type, damper_by;
        bool refused;
    } const rows[] = {
        {"version 110, fan type 2", 110, 2, 0, true},
        {"version 110, damper controlled by 1", 110, 0, 1, true},
        {"version 110, neither", 110, 1, 2, false},
        {"version 111, fan type 2", 111, 2, 1, false},
    };
    ASSERT_EQ(Db_putval(AH, hvac_num_of_ahu), AOK);
    for (int ah : {UNIT, AH}) ASSERT_EQ(Db_putval(2, hvac_cntl_mthd, ah), AOK);  // rooftop units
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Rooftop(SLOT, NODE, UNIT, r.version);
        ASSERT_EQ(Db_putval(AH, octl_rtc_ah_num, BPINDEX, SLOT), AOK);
        // The unit's own number names an air handler that would allow it.
        ASSERT_EQ(Db_putval(1, hvfn_fan_type, UNIT), AOK);
        ASSERT_EQ(Db_putval(0, rtc_damper_ctrl_by, UNIT), AOK);
        ASSERT_EQ(Db_putval(r.fan_type, hvfn_fan_type, AH), AOK);
        ASSERT_EQ(Db_putval(r.damper_by, rtc_damper_ctrl_by, AH), AOK);
        ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, SLOT), AOK);
        ASSERT_EQ(Db_putval(0, octl_init_time, BPINDEX, SLOT), AOK);
        Message_box(0, nullptr, nullptr, nullptr);
        msg_box.text[0] = 0;
        node_request = {};
        Inbox().clear();
        const int sent = Node_init_step(NODE_TYPE_RTC, UNIT);
        Run_queued_tasks();
        if (r.refused) {
            EXPECT_EQ(sent, 0);
            EXPECT_STREQ(msg_box.text, "This RTC does not have\nvariable outputs.");
            EXPECT_NE(std::string(msg_line.text).find("Operation Failed"), std::string::npos) << msg_line.text;
            EXPECT_EQ(node_request.busy, 0);
            EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, SLOT), 0);
            EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, SLOT), Db_getval(syst_current_tot_sec));
            EXPECT_TRUE(Inbox().empty()) << "nothing sent";
        } else {
            EXPECT_EQ(sent, 1);
            EXPECT_EQ(msg_box.text[0], 0);
            EXPECT_EQ(node_request.busy, 1);
            EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, SLOT), 1) << "not stamped yet";
        }
    }
    Message_box(0, nullptr, nullptr, nullptr);
}

// A run ends when its step passes the unit's last message: successful only right after the last
// one. A step left beyond it (here a version-110 unit, last message 20, asked to go on at step
// 30) ends the run failed, stamps the unit failed and sends nothing.
TEST_F(Nodes, ARooftopStepPastItsLastMessageEndsTheRunFailed)
{
    constexpr int SLOT = 3, NODE = 14, UNIT = 2;
    Rooftop(SLOT, NODE, UNIT, 110);
    const struct {
        int step;
        bool ok;
    } rows[] = {{21, true}, {30, false}, {-1, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.step);
        ASSERT_EQ(Db_putval(r.ok ? 0 : 1, octl_init_status, BPINDEX, SLOT), AOK);
        init_element = UNIT;
        init_step = r.step;
        node_request = {};
        node_request.busy = 2;
        msg_line = {};
        Inbox().clear();
        EXPECT_EQ(Node_init_step(NODE_TYPE_RTC, INIT_GO_ON), 0);
        Run_queued_tasks();
        EXPECT_TRUE(Inbox().empty());
        EXPECT_EQ(node_request.busy, 0);
        EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, SLOT), r.ok ? 1 : 0);
        EXPECT_NE(std::string(msg_line.text).find(r.ok ? "Operation Successful" : "Operation Failed"), std::string::npos)
            << msg_line.text;
    }
}

// A rooftop unit of version 117 gets 31 messages: plan rows 0 to 29, then the clear-EEPROM
// object (163) alone; row 30 (object 99, the CO2 damper's low temperature lock) is not sent.
TEST_F(Nodes, ARooftopOfVersion117EndsWithTheClearEepromObjectAlone)
{
    constexpr int SLOT = 3, NODE = 14, UNIT = 2;
    Rooftop(SLOT, NODE, UNIT, 117);
    ASSERT_EQ(Db_putfval(12.5f, rtc_dmpr_co2_temp_lock_low, UNIT), AOK);
    EXPECT_EQ(Rooftop_download(UNIT), 31);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, SLOT), 1);
    const struct {
        uint8_t object;
        std::vector<uint8_t> answer;
    } reads[] = {{163, {163, 1, 0}}, {99, {99, 0, 0}}};  // 99 never written: zero tenths
    for (const auto& r : reads) {
        Inbox().clear();
        Octl(NODE_TYPE_RTC, NODE, 1, {r.object});
        ASSERT_EQ(Inbox().size(), 1u);
        EXPECT_EQ(Inbox()[0].payload, r.answer) << int(r.object);
    }
}

// A unit whose node does not answer is passed over in a run over all units: stamped failed at
// once, without any message, and the run starts with the next unit that answers.
TEST_F(Nodes, ARooftopRunOverAllUnitsSkipsAUnitThatDoesNotAnswer)
{
    Units_2_and_6(1);
    ASSERT_EQ(Db_putval(0, dbsy_node_status, NODE_TYPE_RTC + 1, 11), AOK);  // unit 2's node
    ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, 4), AOK);
    node_request = {};
    Inbox().clear();
    ASSERT_EQ(Node_init_step(NODE_TYPE_RTC, INIT_ALL), 1);
    EXPECT_EQ(init_element, 6);
    EXPECT_EQ(node_request.node_addr, OWN_UNIT * 256 + 15);
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 4), 0);
    EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, 4), Db_getval(syst_current_tot_sec));
    Run_queued_tasks();
    EXPECT_EQ(Inbox().size(), 1u) << "one answer: to unit 6's first message";
    node_request = {};
}

// A run over all rooftop units covers the units from octl_init_start on: with the range 3 to 6,
// unit 2 (which answers) is left out and the run starts with unit 6.
TEST_F(Nodes, ARooftopRunOverAllUnitsStartsAtTheStartOfItsRange)
{
    Units_2_and_6(3);
    node_request = {};
    ASSERT_EQ(Node_init_step(NODE_TYPE_RTC, INIT_ALL), 1);
    EXPECT_EQ(init_element, 6);
    EXPECT_EQ(node_request.node_addr, OWN_UNIT * 256 + 15);
    EXPECT_EQ(Db_getval(octl_init_flag, BPINDEX, 1), INIT_ALL);
    node_request = {};
}

// Initialisation messages: one table per make, bytes worked by hand.
struct init_case {
    const char* what;
    void (*set)();
    int step;
    std::vector<uint8_t> head;  // the first bytes of the payload
    int length;
};

class Init_messages : public Nodes {
protected:
    void SetUp() override
    {
        Nodes::SetUp();
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CT] = 1;
        cur_dim.index[DIM_AH] = 1;
    }
    void Check(int (*build)(int, uint8_t*), const std::vector<init_case>& cases)
    {
        for (const init_case& c : cases) {
            c.set();
            uint8_t buf[INIT_MSG_BUF];
            EXPECT_EQ(build(c.step, buf), c.length) << c.what;
            EXPECT_EQ(std::vector<uint8_t>(buf, buf + c.head.size()), c.head) << c.what;
        }
    }
};

TEST_F(Init_messages, BrevaneMessagesConvertTemperaturesToCelsiusHundredths)
{
    Check(Dm_init_payload,
          {
              {"target 41 F = 5 C, deadband 9 F = 5 C",
               [] {
                   ASSERT_EQ(Db_putfval(41.0f, rf52_temp_target_sp, 1, 1), AOK);
                   ASSERT_EQ(Db_putfval(9.0f, rf52_temp_target_range_sp, 1, 1), AOK);
               },
               1, {0x00, 0x64, 0x01, 0xF4, 0x01, 0xF4}, 16},
              {"bytes of message 200 need no turning",
               [] { ASSERT_EQ(Db_putval(2, rfdm_refr_control_type, 1, 1), AOK); }, 2, {0x00, 0xC8, 2}, 12},
              {"an alarm limit without configuration is 0x7FFF", [] {}, 6, {0x02, 0x58, 0x7F, 0xFF}, 18},
              {"lights of a schedule with days 0 change nothing",
               [] {
                   ASSERT_EQ(Db_putval(1, rfdm_lite_num_of_scheds, 1, 1), AOK);
                   ASSERT_EQ(Db_putval(800, rfdm_lite_sched_ontime, 1, 1, 1), AOK);
                   ASSERT_EQ(Db_putval(0, rfdm_lite_sched_days, 1, 1, 1), AOK);
               },
               7, {0x02, 0xBC, 0, 0, 0, 0}, 30},
              {"lights of Monday and Tuesday at 08:00 = 480 min",
               [] { ASSERT_EQ(Db_putval(3, rfdm_lite_sched_days, 1, 1, 1), AOK); }, 7,
               {0x02, 0xBC, 0x01, 0xE0, 0x01, 0xE0, 0, 0}, 30},
              {"no message 11", [] {}, 11, {}, 0},
          });
}

TEST_F(Init_messages, JqvMessagesSendTenthsOrCelsiusByTheDisplayUnits)
{
    Check(Dc_init_payload,
          {
              {"display in C: cut-in 35.0 F = 1.6 C sent as 16",
               [] {
                   ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);
                   ASSERT_EQ(Db_putfval(35.0f, rfdc_cutin, 1, 1), AOK);
               },
               1, {0x00, 0x64, 0x00, 16}, 16},
              {"display in F: sent as stored", [] { ASSERT_EQ(Db_putval(3, syst_mmiunits_temp), AOK); }, 1,
               {0x00, 0x64, 0x01, 0x5E}, 16},
              {"units flag 0 with the display in F", [] {}, 11, {0x04, 0x4C, 0, 0, 0, 0, 0, 0, 0}, 10},
          });
}

TEST_F(Init_messages, RooftopMessagesSendStoredValuesAndMinutes)
{
    Check(Ct_init_payload,
          {
              {"flush start 14:30 = 870 min",
               [] {
                   ASSERT_EQ(Db_putval(1430, hvac_ct_flush_start_time, 1), AOK);
                   ASSERT_EQ(Db_putval(12, hvac_ct_flush_duration, 1), AOK);
               },
               9, {0x03, 0x20, 0x03, 0x66, 12}, 6},
              {"node type is the control method less 3",
               [] { ASSERT_EQ(Db_putval(5, hvac_cntl_mthd, 1), AOK); }, 0, {0x00, 0x64, 2}, 9},
              {"no message 13", [] {}, 13, {}, 0},
          });
}

// The schedule messages take the times of the day kind in force (normal, or the one holiday of
// today) and send them in minutes; a relative schedule adds the store's opening and closing
// times of that day kind. Unit 3; weekday 1 is the first field pair.
TEST_F(Init_messages, RooftopSchedulesSendTheTimesOfTodaysDayKindInMinutes)
{
    Check(Ct_init_payload,
          {
              {"normal day, schedule 2 absolute: 07:30-17:30 = 450-1050 min",
               [] {
                   cur_dim.index[DIM_AH] = 3;
                   ASSERT_EQ(Db_putval(0, syst_current_bit_day), AOK);
                   ASSERT_EQ(Db_putval(10, hvac_ct_sched_type, 3, 1, 2), AOK);
                   ASSERT_EQ(Db_putval(730, hvac_ct_schedule2_on_times, 3, 1, 1), AOK);
                   ASSERT_EQ(Db_putval(1730, hvac_ct_schedule2_off_times, 3, 1, 1), AOK);
                   ASSERT_EQ(Db_putval(915, hvac_ct_schedule2_on_times, 3, 2, 1), AOK);  // holiday kind 1
               },
               8, {0x02, 0xC6, 0x01, 0xC2, 0x04, 0x1A}, 30},
              {"holiday 3 today, schedule 1 relative: 08:00 - 0:30 = 450, 21:00 + 1:00 = 1320 min",
               [] {
                   ASSERT_EQ(Db_putval(0x0400, syst_current_bit_day), AOK);
                   ASSERT_EQ(Db_putval(11, hvac_ct_sched_type, 3, 4, 1), AOK);
                   ASSERT_EQ(Db_putval(-30, hvac_ct_schedule1_on_times, 3, 4, 1), AOK);
                   ASSERT_EQ(Db_putval(100, hvac_ct_schedule1_off_times, 3, 4, 1), AOK);
                   ASSERT_EQ(Db_putval(800, syst_hol_open_time, 3), AOK);
                   ASSERT_EQ(Db_putval(2100, syst_hol_close_time, 3), AOK);
               },
               7, {0x02, 0xBC, 0x01, 0xC2, 0x05, 0x28}, 30},
              {"closing 23:30 + 1:00 = 1470 min lies past midnight and goes as 0",
               [] { ASSERT_EQ(Db_putval(2330, syst_hol_close_time, 3), AOK); }, 7,
               {0x02, 0xBC, 0x01, 0xC2, 0x00, 0x00}, 30},
              {"closing 23:00 + 1:00 = 1440 min, midnight itself, goes as it is",
               [] { ASSERT_EQ(Db_putval(2300, syst_hol_close_time, 3), AOK); }, 7,
               {0x02, 0xBC, 0x01, 0xC2, 0x05, 0xA0}, 30},
              {"two holidays today (bits 3 and 4): schedule 2 of the normal day kind, 450-1050 min",
               [] { ASSERT_EQ(Db_putval(0x0C00, syst_current_bit_day), AOK); }, 8,
               {0x02, 0xC6, 0x01, 0xC2, 0x04, 0x1A}, 30},
          });
}

// With the node trace on, an initialisation run logs each message's heading and one line per
// field of the message's layout, named by the setting it carries, with the value the node gets.
TEST_F(Init_messages, TheNodeTraceShowsEachMessageFieldByField)
{
    const auto line = [](const char* head, const std::string& name, int value) {
        std::string n = name;
        n.resize(32, ' ');
        return std::string(head) + n + ": " + std::to_string(value);
    };
    Node(NODE_TYPE_BRVN, 1, 9);
    ASSERT_EQ(Db_putval(1, rfdm_addr, 1, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(41.0f, rf52_temp_target_sp, 1, 1), AOK);  // 5.00 C
    ASSERT_EQ(Db_putval(3, rfdm_return_air_weight, 1, 1), AOK);
    Node(NODE_TYPE_CT, 2, 12);
    ASSERT_EQ(Db_putval(2, hvac_ct_addr, 1), AOK);
    ASSERT_EQ(Db_putval(5, hvac_cntl_mthd, 1), AOK);

    const int32_t saved = MonOCTL;
    MonOCTL = 0;
    Node_init_step(NODE_TYPE_BRVN, 0);
    node_request.busy = 0;
    EXPECT_EQ(kernel_test::Log_count("Init Msg"), 0) << "nothing without the trace";

    MonOCTL = 1;
    Node_init_step(NODE_TYPE_BRVN, 0);
    node_request.busy = 0;
    Ct_init_step(0);
    node_request.busy = 0;
    MonOCTL = saved;
    EXPECT_EQ(kernel_test::Log_count("*** DM Init Msg 100 ***\n"), 1);
    EXPECT_EQ(kernel_test::Log_count(line("WR-DM( 9) ", "rf52_temp_target_sp", 500)), 1);
    EXPECT_EQ(kernel_test::Log_count(line("WR-DM( 9) ", "rfdm_return_air_weight", 3)), 1);
    EXPECT_EQ(kernel_test::Log_count("WR-DM( 9) "), 7) << "message 100 holds seven fields";
    EXPECT_EQ(kernel_test::Log_count("*** CT Init Msg 100 ***\n"), 1);
    EXPECT_EQ(kernel_test::Log_count(line("WR-CT(12) ", "node type", 2)), 1);
    EXPECT_EQ(kernel_test::Log_count("WR-CT(12) "), 7) << "message 100 holds seven fields";
}

// A generic device in description slot 1 on node 7 (board-point slot 1).
class Generic : public Nodes {
protected:
    void SetUp() override
    {
        Nodes::SetUp();
        Node(NODE_TYPE_GENERIC, 1, 7);
        ASSERT_TRUE(Store_direct(octl_generic_file_idx, 1, 1));  // the slot is filled below
        device_slot& d = device_slots[0];
        std::strcpy(d.device_id, "TEST_0001");
        d.par_count = 3;
        for (int i = 0; i < 3; ++i) {
            d.par_number[i] = uint16_t(100 + i);
            d.par_subnumber[i] = 1;
            d.par_access[i] = 'W';
            d.par_type[i] = 'I';
            d.par_default[i] = -5;
        }
        d.family.evap.case_defrost = 2;  // key 0137: parameter 2
    }
};

TEST_F(Generic, ParametersWrittenAreReadBackThroughTheNodeRequests)
{
    EXPECT_EQ(Node_value_write_ack(0, 1, 0, 1234), 1);
    EXPECT_EQ(node_request.busy, 0) << "a single write waits for no answer";
    Run_queued_tasks();
    EXPECT_TRUE(Inbox().empty());

    const uint8_t read[] = {2, 2, 0, 2, 0, 3};
    EXPECT_EQ(Node_param_write_ack(read, sizeof read, 1, 0), 1);
    Run_queued_tasks();
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].code, 890);
    EXPECT_EQ(Inbox()[0].rc, NODE_RC_DONE);
    EXPECT_EQ(Inbox()[0].payload,
              (std::vector<uint8_t>{2, 2, 0, 2, 0x00, 0x00, 0x04, 0xD2, 0, 3, 0xFF, 0xFF, 0xFF, 0xFB}))
        << "parameter 2 as written, parameter 3 its default";
}

TEST_F(Generic, WritesWaitWhileANodeRequestIsOutstanding)
{
    node_request.busy = 1;
    EXPECT_EQ(Node_value_write(0, 0, 0, 1, 0), 1) << "refused with the busy flag";
    Run_queued_tasks();
    node_request.busy = 0;
    EXPECT_EQ(Node_value_write(5, 0, 0, 1, 0), 0) << "a node without a description";
    device_slots[0].family.evap.case_defrost = 0;
    Gn_defrost_start(0);
    EXPECT_EQ(msg_seq, 0) << "no key: nothing sent";
}

TEST_F(Generic, AWriteWhileTheFieldNetworkIsDownIsNotSentAndNotCached)
{
    ASSERT_EQ(Db_putval(0, syst_io_network_status), AOK);
    EXPECT_EQ(Node_value_write_ack(0, 1, 0, 1234), 0);
    EXPECT_EQ(Node_value_write_cached(0, 1, 0, 1234, 2), 0);
    EXPECT_NE(Db_getval(octl_generic_value, 1, 2), 1234) << "a value the node never got is not shown";
    const uint8_t read[] = {2, 1, 0, 2};
    EXPECT_EQ(Node_param_write_ack(read, sizeof read, 1, 0), 0);
    EXPECT_EQ(node_request.busy, 0);
    Run_queued_tasks();
    EXPECT_TRUE(Inbox().empty());
}

TEST_F(Generic, DownloadCountsTenParametersAMessage)
{
    const struct {
        int count;
        bool qr7;
        int messages;
    } cases[] = {{25, false, 3}, {30, false, 3}, {25, true, 5}, {10, false, 1}, {0, false, 0}};
    for (const auto& c : cases) EXPECT_EQ(Gn_message_count(c.count, c.qr7) - 1, c.messages) << c.count;

    Start_gn_download(1);
    ASSERT_EQ(node_request.busy, 1);
    EXPECT_EQ(Drive([] { Gn_download_step(INIT_GO_ON); }), 1);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 1), 1);
}

// The well-known functions, the upload and the QR7 download of a generic node (node 7, board
// point 1, slot 1): every message 890 that reaches the simulated node is recorded as it left.
class Generic_functions : public Generic {
protected:
    void SetUp() override
    {
        Generic::SetUp();
        To_node().clear();
        Classes().clear();
        Set_task_entry(iohanid, [](task_msg* m) {
            if (Msg_kind(m) == MSG_KIND_DATA && Msg_code(m) == GENERIC_CODE) {
                To_node().emplace_back(Msg_payload(m), Msg_payload(m) + Msg_len(m));
                Classes().push_back(Msg_priority(m));
            }
            Ioid_task(m);
        });
        device_slot& d = device_slots[0];
        d.par_count = 60;
        for (int i = 0; i < d.par_count; ++i) {
            d.par_number[i] = uint16_t(100 + i);
            d.par_subnumber[i] = uint16_t(i % 3);
            d.par_access[i] = 'W';
            d.par_type[i] = 'I';
            d.par_units[i] = 4;
        }
        evap_keys& k = d.family.evap;
        k.case_light = 3;
        k.case_nightsb = 4;
        k.case_inject_on = 5;
        k.clean_ctrl = 6;
        k.clean_mode = 7;
        d.main_switch_par = 8;
    }
    static std::vector<std::vector<uint8_t>>& To_node()
    {
        static std::vector<std::vector<uint8_t>> sent;
        return sent;
    }
    // The user-interface task takes the answers and runs the next step, as it does; it is `now`.
    static void Answers_run_the_steps(int32_t now)
    {
        Set_task_entry(mmiid, Mmit_task);
        ASSERT_EQ(Db_putval(now, syst_current_tot_sec), AOK);
    }
    // A download (or upload) of all listed nodes, run to its end.
    static void Run_over_the_list(bool upload)
    {
        if (upload) Gn_upload_step(INIT_ALL);
        else Gn_download_step(INIT_ALL);
        for (int guard = 0; guard < 32 && node_request.busy != 0; ++guard) Run_queued_tasks();
        EXPECT_EQ(node_request.busy, 0);
        EXPECT_EQ(upload ? octl_upload_flag : Db_getval(octl_init_flag, BPINDEX, 1), INIT_ONE) << "the run ended";
    }
    // The class of each message in To_node (its mailbox priority).
    static std::vector<int>& Classes()
    {
        static std::vector<int> classes;
        return classes;
    }
    // The sub-code 6 write of parameter p (1-based) with a value, as the node receives it.
    static std::vector<uint8_t> Write(int p, int32_t v)
    {
        const int i = p - 1;
        return {6, 1, 0, uint8_t(100 + i), 0, uint8_t(i % 3), 0, 'I', 4,
                uint8_t(uint32_t(v) >> 24), uint8_t(uint32_t(v) >> 16), uint8_t(uint32_t(v) >> 8), uint8_t(v)};
    }
    static std::string Trimmed(const char* line)
    {
        std::string t(line);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    static std::vector<std::vector<uint8_t>> Sent_after(const std::function<void()>& call)
    {
        To_node().clear();
        Classes().clear();
        call();
        Run_queued_tasks();
        return To_node();
    }
    using Msgs = std::vector<std::vector<uint8_t>>;
};

TEST_F(Generic_functions, EachFunctionWritesTheParameterItsKeyNames)
{
    EXPECT_EQ(Sent_after([] { Gn_light(0, 1); }), Msgs{Write(3, 1)});
    EXPECT_EQ(Classes(), std::vector<int>{0}) << "plain data";
    EXPECT_EQ(Db_getval(octl_generic_value, 1, 3), 1) << "the light's cached value is set first";
    // The evaporator's defrost start goes in class 1.
    device_slots[0].family.evap.defrost_start = 9;
    EXPECT_EQ(Sent_after([] { Gn_evap_defrost_start(0, 2); }), Msgs{Write(9, 2)});
    EXPECT_EQ(Classes(), std::vector<int>{1});
    EXPECT_EQ(Sent_after([] { Gn_night_setback(0, 1); }), Msgs{Write(4, 1)});
    EXPECT_EQ(Sent_after([] { Gn_shutdown(0, 0); }), Msgs{Write(5, 0)});
    EXPECT_EQ(Sent_after([] { Gn_main_switch(0, 1); }), Msgs{Write(8, 1)});
    // Clean control with a clean mode: control on, then the mode; without a mode: the control.
    EXPECT_EQ(Sent_after([] { Gn_manual_function(0, 3); }), (Msgs{Write(6, 1), Write(7, 3)}));
    device_slots[0].family.evap.clean_mode = 0;
    EXPECT_EQ(Sent_after([] { Gn_manual_function(0, 3); }), Msgs{Write(6, 3)});
    device_slots[0].family.evap.clean_ctrl = 0;
    EXPECT_TRUE(Sent_after([] { Gn_manual_function(0, 3); }).empty()) << "no clean control";
    device_slots[0].family.evap.case_light = 0;
    EXPECT_TRUE(Sent_after([] { Gn_light(0, 1); }).empty());
    EXPECT_EQ(Db_getval(octl_generic_value, 1, 3), 1);
    EXPECT_TRUE(Sent_after([] { Gn_light(1, 1); }).empty()) << "a node without a description";
}

TEST_F(Generic_functions, HvacNightSetbackByDevice)
{
    // The VKE274 unit: set points 15, 19 and 25 take the cached setback values 52, 53 and 54,
    // and their own cached values back when the setback ends.
    std::strcpy(device_slots[0].device_id, "VKE274_010x");
    const int cached[][2] = {{52, 110}, {53, 120}, {54, 130}, {15, 210}, {19, 220}, {25, 230}};
    for (const auto& c : cached) ASSERT_EQ(Db_putval(c[1], octl_generic_value, 1, c[0]), AOK);
    EXPECT_EQ(Sent_after([] { Gn_hvac_night_setback(0, 1); }), (Msgs{Write(15, 110), Write(19, 120), Write(25, 130)}));
    EXPECT_EQ(Sent_after([] { Gn_hvac_night_setback(0, 0); }), (Msgs{Write(15, 210), Write(19, 220), Write(25, 230)}));
    for (const char* id : {"DT000016_000x", "DT000016_003x", "DT000015_003x", "DT001216_001x", "DT001215_001x"}) {
        std::strcpy(device_slots[0].device_id, id);
        EXPECT_EQ(Sent_after([] { Gn_hvac_night_setback(0, 1); }), Msgs{Write(3, 1)}) << id;
    }
    std::strcpy(device_slots[0].device_id, "DT000017_000x");
    EXPECT_TRUE(Sent_after([] { Gn_hvac_night_setback(0, 1); }).empty());
}

TEST_F(Generic_functions, Qr7DownloadSwitchesTheMainSwitchOffAndBack)
{
    // 26 writable parameters, the main switch (8) among them: 25 in three lists between the
    // switch off and the switch back to its cached value.
    device_slot& d = device_slots[0];
    std::strcpy(d.device_id, "MM3Q7X_0100");
    d.par_count = 26;
    ASSERT_EQ(Db_puts("QR7 case", octl_name, BPINDEX, 1), AOK);
    std::memset(audit_pending_text, 0, sizeof audit_pending_text);
    ASSERT_EQ(Db_putval(1, octl_generic_value, 1, 8), AOK);
    const auto switch_msg = [](int32_t v) {
        return std::vector<uint8_t>{5, 1, 0, 107, 0, 1, 0, 'I', 4, 0, 0, 0, uint8_t(v)};
    };
    const auto list = [](std::initializer_list<int> params) {
        std::vector<uint8_t> m = {3, uint8_t(params.size())};
        for (int p : params) m.insert(m.end(), {0, uint8_t(p)});
        return m;
    };
    To_node().clear();
    Classes().clear();
    Start_gn_download(1);
    EXPECT_EQ(Drive([] { Gn_download_step(INIT_GO_ON); }), 5);
    EXPECT_EQ(To_node(), (Msgs{switch_msg(0), list({1, 2, 3, 4, 5, 6, 7, 9, 10, 11}),
                               list({12, 13, 14, 15, 16, 17, 18, 19, 20, 21}), list({22, 23, 24, 25, 26}),
                               switch_msg(1)}));
    // The main-switch messages ask for a reply (class 2); the lists are plain data.
    EXPECT_EQ(Classes(), (std::vector<int>{2, 0, 0, 0, 2}));
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 1), 1);
    // The audit trail notes the download with the node's address and name.
    EXPECT_EQ(Trimmed(audit_pending_text[0][0]), "Initialize Generic");
    EXPECT_EQ(Trimmed(audit_pending_text[0][1]), "Addr:7 QR7 case");
}

TEST_F(Generic_functions, UploadAsksForEveryVisibleParameter)
{
    // 12 parameters, parameter 2 hidden, 3 read-only: 11 asked for, in two messages.
    device_slot& d = device_slots[0];
    d.par_count = 12;
    d.par_hidden[1] = 1;
    d.par_access[2] = 'R';
    std::memset(audit_pending_text, 0, sizeof audit_pending_text);
    Start_gn_upload(1);
    EXPECT_EQ(node_request.kind, 1) << "a read";
    EXPECT_EQ(Drive([] { Gn_upload_step(INIT_GO_ON); }), 2);
    EXPECT_EQ(To_node(), (Msgs{{1, 10, 0, 1, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11}, {1, 1, 0, 12}}));
    EXPECT_EQ(Classes(), (std::vector<int>{0, 0})) << "plain data";
    EXPECT_EQ(audit_pending_text[0][0][0], 0) << "an upload writes no audit line";
    EXPECT_EQ(Db_getval(octl_upload_status, BPINDEX, 1), 1);
    // With the user's copy, the user's hidden marks count.
    ASSERT_EQ(Db_putval(1, octl_gn_user_enable), AOK);
    d.user_hidden[11] = 1;
    To_node().clear();
    Start_gn_upload(1);
    Drive([] { Gn_upload_step(INIT_GO_ON); });
    ASSERT_FALSE(To_node().empty());
    EXPECT_EQ(To_node()[0][1], 10);
    EXPECT_EQ(To_node()[0][2 + 2 * 1 + 1], 2) << "parameter 2 is not hidden in the user's copy";
    EXPECT_EQ(To_node().back(), (std::vector<uint8_t>{1, 1, 0, 11}));
}

TEST_F(Generic_functions, ADownloadOverTheListPagesDownPastThePageShown)
{
    // A list position holds the board point of the node ticked on that row: position 1 holds
    // node 6 (address 8), position 6 node 1 (address 7); the list shows four nodes a page.
    Node(NODE_TYPE_GENERIC, 6, 8);
    ASSERT_TRUE(Store_direct(octl_generic_file_idx, 1, 6));  // slot 1 too
    ASSERT_EQ(Db_putval(6, octl_init_list, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(1, octl_init_list, BPINDEX, 6), AOK);
    flds_per_page = 4;
    page_num = 1;
    allow_page_down = 0;
    To_node().clear();
    Gn_download_step(INIT_ALL);
    Drive([] { Gn_download_step(INIT_GO_ON); });
    EXPECT_EQ(allow_page_down, 0) << "the first node is on the page";
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 6), 1) << "the node of the first row";
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 1), 0) << "the node of the sixth row waits";
    Gn_download_step(INIT_NEXT);
    EXPECT_EQ(allow_page_down, 1) << "position 6 is past the first page";
    Drive([] { Gn_download_step(INIT_GO_ON); });
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 1), 1);
    flds_per_page = 0;
    allow_page_down = 0;
}

TEST_F(Generic_functions, RunsOverTheListGoPastNodesWithNothingToSend)
{
    // Nodes 1 and 3 have a description (slot 2) with nothing to send: both of its parameters are
    // hidden. Node 2 (address 8) has the 60 writable parameters of slot 1. List position p holds
    // node p % 3 + 1, so no row is its node's board point.
    Node(NODE_TYPE_GENERIC, 2, 8);
    Node(NODE_TYPE_GENERIC, 3, 9);
    ASSERT_TRUE(Store_direct(octl_generic_file_idx, 2, 1));
    ASSERT_TRUE(Store_direct(octl_generic_file_idx, 1, 2));
    ASSERT_TRUE(Store_direct(octl_generic_file_idx, 2, 3));
    device_slot& empty = device_slots[1];
    std::strcpy(empty.device_id, "TEST_0002");
    empty.par_count = 2;
    for (int i = 0; i < 2; ++i) {
        empty.par_access[i] = 'W';
        empty.par_hidden[i] = 1;
    }
    const int32_t now = 700000;
    Answers_run_the_steps(now);
    const struct {
        const char* name;
        bool upload;
        uint16_t list, time, status;
        uint8_t sub_code;
        size_t messages;  // to node 8: 60 parameters, ten a message
    } runs[] = {
        {"Initialize all", false, octl_init_list, octl_init_time, octl_init_status, 3, 6},
        {"Upload all", true, octl_upload_list, octl_upload_time, octl_upload_status, 1, 6},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        for (int p = 1; p <= 3; ++p) {
            ASSERT_EQ(Db_putval(p % 3 + 1, r.list, BPINDEX, p), AOK);
            ASSERT_EQ(Db_putval(0, r.status, BPINDEX, p), AOK);
            ASSERT_EQ(Db_putval(0, r.time, BPINDEX, p), AOK);
        }
        To_node().clear();
        Run_over_the_list(r.upload);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(Db_getval(r.status, BPINDEX, n), 1) << "node " << n;
            EXPECT_EQ(Db_getval(r.time, BPINDEX, n), now) << "node " << n;
        }
        ASSERT_EQ(To_node().size(), r.messages);
        for (const auto& m : To_node()) EXPECT_EQ(m[0], r.sub_code);
    }
}

// A run over the list passes over a ticked node that does not answer (offline): nothing is sent
// to it, it is stamped failed, and when the run ends the message line says "Operation Failed"
// (a run of nothing but silent nodes included, and one whose silent node came before the node it
// served), where a run of answering nodes ends on
// "Operation Successful". Node 1 (address 7) answers with the 60 writable parameters of slot 1;
// node 2 (address 8, same description) is offline.
TEST_F(Generic_functions, RunsOverTheListSayWhenATickedNodeDoesNotAnswer)
{
    Node(NODE_TYPE_GENERIC, 2, 8);
    ASSERT_TRUE(Store_direct(octl_generic_file_idx, 1, 2));
    ASSERT_EQ(Db_putval(0, dbsy_node_status, NODE_TYPE_GENERIC + 1, 8), AOK);
    const int32_t now = 700000;
    Answers_run_the_steps(now);
    const struct {
        const char* name;
        bool upload;
        std::vector<int> ticked;  // the nodes at list positions 1, 2, ...
        const char* said;
        size_t messages;
    } runs[] = {
        {"download, the silent node only", false, {2}, "Operation Failed", 0},
        {"download, the silent node last", false, {1, 2}, "Operation Failed", 6},
        {"download, the silent node first", false, {2, 1}, "Operation Failed", 6},
        {"download, answering nodes only", false, {1}, "Operation Successful", 6},
        {"upload, the silent node only", true, {2}, "Operation Failed", 0},
        {"upload, the silent node last", true, {1, 2}, "Operation Failed", 6},
        {"upload, the silent node first", true, {2, 1}, "Operation Failed", 6},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        const uint16_t list = r.upload ? octl_upload_list : octl_init_list;
        const uint16_t status = r.upload ? octl_upload_status : octl_init_status;
        const uint16_t time = r.upload ? octl_upload_time : octl_init_time;
        for (int p = 1; p <= 3; ++p) {
            const int node = p <= int(r.ticked.size()) ? r.ticked[size_t(p - 1)] : 0;
            ASSERT_EQ(Db_putval(node, list, BPINDEX, p), AOK);
            ASSERT_EQ(Db_putval(9, status, BPINDEX, p), AOK);
            ASSERT_EQ(Db_putval(0, time, BPINDEX, p), AOK);
        }
        To_node().clear();
        msg_line = {};
        Run_over_the_list(r.upload);
        EXPECT_NE(std::string(msg_line.text).find(r.said), std::string::npos) << msg_line.text;
        EXPECT_EQ(To_node().size(), r.messages);
        for (int node : r.ticked) {
            EXPECT_EQ(Db_getval(status, BPINDEX, node), node == 2 ? 0 : 1) << "node " << node;
            EXPECT_EQ(Db_getval(time, BPINDEX, node), now) << "node " << node;
        }
    }
}

TEST_F(Nodes, IpServiceRequestsCarryTheirPayloads)
{
    uint32_t codes[SNMP_OBJECT_TYPES];
    int count = 0;
    Snmp_object_types(codes, &count);
    ASSERT_EQ(count, 16);
    EXPECT_EQ(codes[15], 0x3000Eu);
    // The list goes to a node address: the I/O task releases 890 sub-code 7 unanswered.
    EXPECT_EQ(Send_object_list(codes, count, 201, 12), 0);
    EXPECT_EQ(Send_object_list(codes, 17, 201, 12), -1);

    ASSERT_EQ(Db_puts("example.net", ethe_domain_name_stack), AOK);
    EXPECT_EQ(Resolve_snmp_host(0, "qmc1", 2, 201, 0x0A000001), 0);
    Run_queued_tasks();
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].dst, OWN_UNIT * 256 + 231);
    EXPECT_EQ(Inbox()[0].payload, (std::vector<uint8_t>{9, 2, 10, 0, 0, 1})) << "no name for kind 2";
    Inbox().clear();
    EXPECT_EQ(Resolve_snmp_host(0, "qmc1", 1, 201, 0x0A000001), 0);
    Run_queued_tasks();
    ASSERT_EQ(Inbox().size(), 1u);
    EXPECT_EQ(Inbox()[0].payload, (std::vector<uint8_t>{9, 1, 10, 0, 0, 1, 'q', 'm', 'c', '1', 0}));

    Host_name_resolves = [](const char* n) { return std::strcmp(n, "qmc1.example.net") == 0; };
    EXPECT_EQ(Resolve_snmp_host(0, "qmc1", 1, 201, 1), -1) << "resolves here";
    EXPECT_EQ(Resolve_snmp_host(0, std::string(45, 'x').c_str(), 1, 201, 1), HOST_TOO_LONG) << "does not fit 49";
}

// Both requests go out as kind-0 messages with option 2 and sub-address 0, and carry the
// connection port to the controller unit in flag bits 7-6: the object list as class 0, the
// host-name request as class 3. Port 2: flags 0x80 and 0x83. The object list, which the other
// test cannot see (the I/O task releases it), carries its codes most significant byte first.
TEST_F(Nodes, IpServiceRequestsCarryThePortAndTheirClassInTheFlags)
{
    struct header {
        uint16_t kind, code, src, dst;
        uint8_t subaddr, flags, rc;
    };
    static std::vector<header> seen;
    static std::vector<uint8_t> list;  // the object list's payload
    seen.clear();
    list.clear();
    const auto keep = [](task_msg* m) {
        seen.push_back({Msg_kind(m), Msg_code(m), Msg_src(m), Msg_dst(m), Msg_subaddr(m), Msg_flags(m), Msg_rc(m)});
        if (seen.size() == 1) list.assign(Msg_payload(m), Msg_payload(m) + Msg_len(m));
        Release_buffer(m, 0);
    };
    Set_task_entry(iohanid, keep);  // the object list goes to a node address
    Set_task_entry(smgt_send_tskid, keep);
    this_38_connport = 2;
    uint32_t codes[SNMP_OBJECT_TYPES];
    int count = 0;
    Snmp_object_types(codes, &count);
    ASSERT_EQ(Send_object_list(codes, count, 201, 12), 0);
    Run_queued_tasks();
    ASSERT_EQ(Db_puts("example.net", ethe_domain_name_stack), AOK);
    ASSERT_EQ(Resolve_snmp_host(0, "qmc1", 1, 201, 0x0A000001), 0);
    Run_queued_tasks();
    this_38_connport = 0;
    ASSERT_EQ(seen.size(), 2u);
    const header expected[] = {
        {MSG_KIND_DATA, 890, OWN_UNIT * 256 + 201, OWN_UNIT * 256 + 12, 0, 0x80, 2},
        {MSG_KIND_DATA, 890, OWN_UNIT * 256 + 201, OWN_UNIT * 256 + 231, 0, 0x83, 2},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "object list" : "host name");
        EXPECT_EQ(seen[i].kind, expected[i].kind);
        EXPECT_EQ(seen[i].code, expected[i].code);
        EXPECT_EQ(seen[i].src, expected[i].src);
        EXPECT_EQ(seen[i].dst, expected[i].dst);
        EXPECT_EQ(seen[i].subaddr, expected[i].subaddr);
        EXPECT_EQ(seen[i].flags, expected[i].flags);
        EXPECT_EQ(seen[i].rc, expected[i].rc);
    }
    // Sub-code 7, 16 types, each four bytes with the most significant first.
    ASSERT_EQ(list.size(), 66u);
    EXPECT_EQ(std::vector<uint8_t>(list.begin(), list.begin() + 10), (std::vector<uint8_t>{7, 16, 0, 1, 0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(std::vector<uint8_t>(list.end() - 4, list.end()), (std::vector<uint8_t>{0, 3, 0, 0x0E}));
}

// The user-interface task itself waits for the answer and counts the request's time-out down.
class Node_timeout : public Nodes {
protected:
    void SetUp() override
    {
        Nodes::SetUp();
        Register_compiled_screens();
        Mmi_install();
        for (int i = 0; i < 2; ++i) {
            task_msg* m = kernel_test::New_message(0, MSG_KIND_START);
            ajsend(mmiid, 2, &m);
            Run_queued_tasks();
        }
        Node(NODE_TYPE_QMC, 1, 12);
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CT] = 1;
        ASSERT_EQ(Db_putval(12, rfqm_addr, DIMLIST, &cur_dim), AOK);
    }
    static void Seconds(int n)
    {
        platform::Advance(uint32_t(n) * 1000u);
        Run_queued_tasks();
    }
};

TEST_F(Node_timeout, AnUnansweredRequestTimesOutAfterThirtyFiveSeconds)
{
    ASSERT_EQ(Wink_node(), 1);  // the simulated QMC controller does not answer a wink
    ASSERT_EQ(node_request.busy, 1);
    // An answer with another sequence number is not the awaited one.
    task_msg* m = kernel_test::New_message(848);
    Msg_set_src(m, node_request.node_addr);
    Msg_set_dst(m, node_request.dest_addr);
    Msg_set_seq(m, uint8_t(node_request.sequence % 15 + 1));
    Msg_set_rc(m, NODE_RC_DONE);
    ajsend(mmiid, 2, &m);
    Run_queued_tasks();
    Seconds(34);
    EXPECT_EQ(node_request.busy, 1);
    Seconds(1);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_NE(std::strstr(msg_line.text, "Time out"), nullptr) << msg_line.text;
}

// While the field network is not running (here: a scan) a request to a node is not sent: the
// call reports it, no answer is awaited and the message line says why, at once rather than
// after the time-out.
TEST_F(Node_timeout, ARequestWhileTheFieldNetworkIsDownIsReportedNotSent)
{
    ASSERT_EQ(Db_putval(254, syst_io_network_status), AOK);
    EXPECT_EQ(Wink_node(), 0);
    EXPECT_EQ(node_request.busy, 0);
    Run_queued_tasks();
    EXPECT_NE(std::strstr(msg_line.text, "I/O network not running"), nullptr) << msg_line.text;
    Seconds(40);
    EXPECT_EQ(std::strstr(msg_line.text, "Time out"), nullptr) << msg_line.text;

    // Once it runs again the same request goes out and awaits its answer.
    ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
    EXPECT_EQ(Wink_node(), 1);
    EXPECT_EQ(node_request.busy, 1);
}

// A node that shows its service pin, or fails to within the request's time, as the user-interface
// task sees it. Every node sits in a board-point slot whose number differs from its address.
class Service_pin : public Node_timeout {
protected:
    // The point of a node type in `slot` with `node` as its address (0: none yet), named by the
    // element of the address parameter.
    template <class... I>
    static void Bind(int type, int slot, int node, uint16_t addr_pnum, I... idx)
    {
        if (node != 0) {
            Node(type, slot, node);
        } else {
            ASSERT_EQ(Db_putval(0, point_type_rec[type].pnum[0], BPINDEX, slot), AOK);
        }
        ASSERT_EQ(Db_putval(slot, addr_pnum, idx...), AOK);
    }
    static int32_t Address(int type, int slot) { return Db_getval(point_type_rec[type].pnum[0], BPINDEX, slot); }
    // The node's answer to the outstanding request, with its return code and payload.
    static void Answer(uint8_t rc, const std::vector<uint8_t>& payload = {})
    {
        task_msg* m = node_test::Node_answer(rc, payload.data(), payload.size());
        ASSERT_NE(m, nullptr);
        ajsend(mmiid, 2, &m);
        Seconds(1);
    }
    static bool Box_shows(const char* text) { return draw_messagebox && std::strstr(msg_box.text, text) != nullptr; }
};

// A node whose address follows from its place gets that address with a valid pin: a meter its
// number, a lighting panel its number, a compressor module or drive (group - 1) * 9 + compressor,
// a condenser drive or an HVAC fan drive the group number above 45 (the rack's or unit's element).
TEST_F(Service_pin, ANodeAtItsPlaceTakesTheAddressOfThePlace)
{
    struct row {
        const char* what;
        void (*member)();
        int type, slot;
        uint16_t addr_pnum;
        int i1, i2;  // the element of the address parameter (i2 0: one dimension)
        int sg, cp, em, lp, rk, ah;
        uint16_t code;
        int address;
    } rows[] = {
        {"meter 2", Show_pin_msg_emon, 6, 3, emon_addr, 2, 0, 1, 1, 2, 1, 1, 1, 855, 2},
        {"lighting panel 3", Show_pin_msg_lp, 7, 5, lite_panel_addr, 3, 0, 1, 1, 1, 3, 1, 1, 857, 3},
        {"compressor module SG2 CP3", Show_pin_msg_bitz, 9, 4, rfcp_bitz, 2, 3, 2, 3, 1, 1, 1, 1, 858, 12},
        {"compressor drive SG2 CP3", Show_pin_msg_vfx, 8, 6, rfcp_vfx_comp, 2, 3, 2, 3, 1, 1, 1, 1, 856, 12},
        {"condenser drive 47 of rack 2", Show_pin_msg_vfx, 8, 7, rfcd_vfx_cond, 2, 0, 47, 1, 1, 1, 2, 1, 856, 47},
        {"fan drive 52 of unit 4", Show_pin_msg_vfx, 8, 9, hvfn_inv_vfx, 4, 0, 52, 1, 1, 1, 1, 4, 856, 52},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        cur_dim.index[DIM_SG] = r.sg;
        cur_dim.index[DIM_CP] = r.cp;
        cur_dim.index[DIM_EM] = r.em;
        cur_dim.index[DIM_LP] = r.lp;
        cur_dim.index[DIM_RK] = r.rk;
        cur_dim.index[DIM_AH] = r.ah;
        if (r.i2) Bind(r.type, r.slot, 0, r.addr_pnum, r.i1, r.i2);
        else Bind(r.type, r.slot, 0, r.addr_pnum, r.i1);
        ASSERT_EQ(Address(r.type, r.slot), 0) << "no address yet";
        r.member();
        Run_queued_tasks();
        ASSERT_EQ(node_request.busy, 1);
        EXPECT_EQ(node_request.msg_code, r.code);
        EXPECT_EQ(node_request.node_addr, OWN_UNIT * 256 + r.address);
        Answer(NODE_RC_DONE);
        EXPECT_EQ(node_request.busy, 0);
        EXPECT_TRUE(Box_shows("Valid service pin message")) << msg_box.text;
        EXPECT_EQ(Address(r.type, r.slot), r.address);
    }
}

// No pin within the request's time: the node's point loses its address, whether the address came
// from its place or was chosen; a valid pin leaves a chosen address alone.
TEST_F(Service_pin, NoPinInTimeClearsTheAddressAValidPinKeepsAChosenOne)
{
    cur_dim.index[DIM_AH] = 1;
    Bind(NODE_TYPE_CT, 2, 9, hvac_ct_addr, 1);
    Show_pin_msg_qnlar();
    Run_queued_tasks();
    ASSERT_EQ(node_request.busy, 1);
    EXPECT_EQ(node_request.node_addr, OWN_UNIT * 256 + 9) << "the node's address, not its slot";
    EXPECT_TRUE(Box_shows("Press the service pin")) << msg_box.text;
    Answer(NODE_RC_DONE);
    EXPECT_TRUE(Box_shows("Valid service pin message")) << msg_box.text;
    EXPECT_EQ(Address(NODE_TYPE_CT, 2), 9) << "a chosen address stays";

    Show_pin_msg_qnlar();
    Run_queued_tasks();
    Seconds(600);
    EXPECT_EQ(node_request.busy, 1);
    EXPECT_EQ(Address(NODE_TYPE_CT, 2), 9);
    Seconds(1);
    EXPECT_EQ(node_request.busy, 0) << "601 s";
    EXPECT_TRUE(Box_shows("No service pin message has")) << msg_box.text;
    EXPECT_EQ(Address(NODE_TYPE_CT, 2), 0);
    EXPECT_EQ(mmi_comm_fld_char, '*');

    cur_dim.index[DIM_LP] = 2;
    Bind(7, 4, 2, lite_panel_addr, 2);
    Show_pin_msg_lp();
    Run_queued_tasks();
    Seconds(601);
    EXPECT_EQ(Address(7, 4), 0) << "an address of the place goes too";
}

// The generic HVAC unit's node keeps the address the user gave it when its pin is seen, and its
// address parameter, not a case's, is the one cleared when the pin is not seen.
TEST_F(Service_pin, TheGenericHvacNodeKeepsItsAddressWithAValidPin)
{
    cur_dim.index[DIM_AH] = 3;
    cur_dim.index[DIM_SG] = cur_dim.index[DIM_CT] = cur_dim.index[DIM_CA] = 1;
    Bind(NODE_TYPE_GENERIC, 6, 11, hvgn_addr, 3);
    Bind(NODE_TYPE_GENERIC, 7, 14, rfgn_addr, 1, 1, 1);
    Show_pin_msg_hvac_gn();
    Run_queued_tasks();
    EXPECT_EQ(node_request.node_addr, OWN_UNIT * 256 + 11);
    Answer(NODE_RC_DONE);
    EXPECT_EQ(Address(NODE_TYPE_GENERIC, 6), 11);
    Show_pin_msg_hvac_gn();
    Run_queued_tasks();
    Seconds(601);
    EXPECT_EQ(Address(NODE_TYPE_GENERIC, 6), 0);
    EXPECT_EQ(Address(NODE_TYPE_GENERIC, 7), 14) << "the selected case's node is another node";
}

// A meter that shows its pin is a new device: the CT set-up it sends (CT sets, voltage, CT
// current), a new base for its consumption (-1) and its counters from zero, reset now. A meter
// asked in vain starts again too, without a set-up.
TEST_F(Service_pin, AMeterTakesItsCtSetUpAndStartsItsCountersAgain)
{
    const uint16_t counters[] = {octl_emon_acc_kwh, octl_emon_peak_kw, octl_emon_kwh_last_hour_value,
                                 octl_emon_acc_kwh_hourly, octl_emon_acc_kwh_daily};
    struct row {
        std::vector<uint8_t> payload;
        int sets, voltage, current;  // the set-up after the answer
    } rows[] = {
        {{3, 120, 200}, 3, 120, 200},
        {{}, 1, 208, 50},           // no set-up sent: the stored one stays
        {{4, 230, 100, 9}, 1, 208, 50},  // four bytes are no set-up
    };
    cur_dim.index[DIM_EM] = 2;
    Bind(NODE_TYPE_METER, 3, 7, emon_addr, 2);
    for (const row& r : rows) {
        SCOPED_TRACE(r.payload.size());
        ASSERT_EQ(Db_putval(1, emon_num_of_ct_sets, 2), AOK);
        ASSERT_EQ(Db_putval(208, emon_voltage, 2), AOK);
        ASSERT_EQ(Db_putval(50, emon_ct_current, 2), AOK);
        ASSERT_EQ(Db_putfval(812.5f, emon_wnp_kwh_offset, 2), AOK);
        for (uint16_t c : counters) ASSERT_EQ(Db_putfval(55.5f, c, BPINDEX, 3), AOK);
        ASSERT_EQ(Db_putval(1, octl_emon_kwh_last_hour_stored, BPINDEX, 3), AOK);
        ASSERT_EQ(Db_putval(1000, octl_emon_last_acc_kwh_reset, BPINDEX, 3), AOK);
        ASSERT_EQ(Db_putval(1000, octl_emon_last_peak_kw_reset, BPINDEX, 3), AOK);
        ASSERT_EQ(Db_putval(1, emon_num_of_ct_sets, 1), AOK);  // meter 1 is not the one asked

        Show_pin_msg_emon();
        Run_queued_tasks();
        EXPECT_EQ(node_request.node_addr, OWN_UNIT * 256 + 2) << "a meter is asked at its number";
        const int32_t asked = int32_t(Secs_since_1970());
        Answer(NODE_RC_DONE, r.payload);
        const int32_t answered = int32_t(Secs_since_1970());
        EXPECT_EQ(Address(NODE_TYPE_METER, 3), 2);
        EXPECT_EQ(Db_getval(emon_num_of_ct_sets, 2), r.sets);
        EXPECT_EQ(Db_getval(emon_voltage, 2), r.voltage);
        EXPECT_EQ(Db_getval(emon_ct_current, 2), r.current);
        EXPECT_EQ(Db_getval(emon_num_of_ct_sets, 1), 1);
        EXPECT_FLOAT_EQ(Db_getfval(emon_wnp_kwh_offset, 2), -1.0f);
        for (uint16_t c : counters) EXPECT_FLOAT_EQ(Db_getfval(c, BPINDEX, 3), 0.0f) << c;
        EXPECT_EQ(Db_getval(octl_emon_kwh_last_hour_stored, BPINDEX, 3), 0);
        for (uint16_t reset : {octl_emon_last_acc_kwh_reset, octl_emon_last_peak_kw_reset}) {
            EXPECT_GE(Db_getval(reset, BPINDEX, 3), asked) << "the time of the answer";
            EXPECT_LE(Db_getval(reset, BPINDEX, 3), answered);
        }
    }

    // No pin in time: the meter's point loses its address; the meter starts again all the same.
    for (uint16_t c : counters) ASSERT_EQ(Db_putfval(55.5f, c, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putfval(812.5f, emon_wnp_kwh_offset, 2), AOK);
    Show_pin_msg_emon();
    Run_queued_tasks();
    Seconds(601);
    EXPECT_TRUE(Box_shows("No service pin message has")) << msg_box.text;
    EXPECT_EQ(Address(NODE_TYPE_METER, 3), 0);
    EXPECT_EQ(Db_getval(emon_voltage, 2), 208) << "no set-up without an answer";
    EXPECT_FLOAT_EQ(Db_getfval(emon_wnp_kwh_offset, 2), -1.0f);
    for (uint16_t c : counters) EXPECT_FLOAT_EQ(Db_getfval(c, BPINDEX, 3), 0.0f) << c;
}

// A single node's initialisation that ends without its answer stamps the node's record as not
// initialised, now: a time-out, a "not found" ("P") answer and a refusal alike.
TEST_F(Service_pin, AnInitialisationWithoutAnswerStampsTheNodeFailed)
{
    Set_task_entry(iohanid, [](task_msg* m) { Release_buffer(m, iohanid); });  // nobody answers
    cur_dim.index[DIM_AH] = 1;
    Bind(NODE_TYPE_CT, 2, 9, hvac_ct_addr, 1);
    ASSERT_EQ(Db_putval(5, hvac_cntl_mthd, 1), AOK);
    struct row {
        const char* what;
        void (*end)();
    } rows[] = {
        {"time-out", [] { Seconds(NODE_TIMEOUT); }},
        {"not found", [] { Answer('P'); }},
        {"refused", [] { Answer(1, {'N', 'o'}); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, 2), AOK);
        ASSERT_EQ(Db_putval(1000, octl_init_time, BPINDEX, 2), AOK);
        Seconds(3);
        ASSERT_EQ(Ct_init_step(0), 1);
        EXPECT_EQ(node_request.node_addr, OWN_UNIT * 256 + 9);
        EXPECT_EQ(node_request.kind, 2);
        r.end();
        EXPECT_EQ(node_request.busy, 0);
        EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 2), 0);
        EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, 2), Db_getval(syst_current_tot_sec));
        EXPECT_NE(Db_getval(octl_init_time, BPINDEX, 2), 1000);
    }
}

// An upload from a rooftop unit of type CT: the thirteen messages go in read mode (option 1), one
// on each positive answer that carries the message asked for, with the progress on the message line in the user's language; the
// run ends "Operation Successful", stamps the node initialised and clears the unit's stored
// configuration date. Unit 3, board point 2, node 9.
TEST_F(Service_pin, ARooftopUploadReadsThirteenMessagesOneByOne)
{
    Set_task_entry(iohanid, Capture);  // the test plays the node
    cur_dim.index[DIM_AH] = 3;
    Bind(NODE_TYPE_CT, 2, 9, hvac_ct_addr, 3);
    ASSERT_EQ(Db_putval(5, hvac_cntl_mthd, 3), AOK);
    for (uint16_t p : {hvac_ct_year, hvac_ct_month, hvac_ct_day}) ASSERT_EQ(Db_putval(7, p, 3), AOK);
    ASSERT_EQ(Db_putval(0, octl_init_status, BPINDEX, 2), AOK);
    const uint8_t language = sram_language;
    sram_language = 3;  // German
    const int audits = kernel_test::Log_count("Initialize");
    Inbox().clear();

    Upload_QNLAR();
    Run_queued_tasks();
    const uint16_t numbers[] = {100, 200, 300, 400, 500, 510, 600, 700, 710, 800, 900, 1000, 1200};
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(numbers[i]);
        ASSERT_EQ(Inbox().size(), size_t(i + 1));
        const captured& c = Inbox().back();
        EXPECT_EQ(c.code, 870);
        EXPECT_EQ(c.rc, 1) << "read mode";
        ASSERT_GE(c.payload.size(), 2u);
        EXPECT_EQ(get_u16be(c.payload.data()), numbers[i]);
        EXPECT_EQ(node_request.kind, 1);
        EXPECT_EQ(std::string(msg_line.text), "Warten...lese Daten von CT 9 (" + std::to_string(i + 1) + ")");
        EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 2), 0) << "not before the end";
        Answer(NODE_RC_DONE, c.payload);  // the node holds what the unit holds
    }
    sram_language = language;
    EXPECT_EQ(Inbox().size(), 13u) << "nothing after the last message";
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_NE(std::strstr(msg_line.text, "Vorgang erfolgreich"), nullptr) << msg_line.text;
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 2), 1);
    EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, 2), Db_getval(syst_current_tot_sec));
    for (uint16_t p : {hvac_ct_year, hvac_ct_month, hvac_ct_day}) EXPECT_EQ(Db_getval(p, 3), 0) << p;
    EXPECT_EQ(kernel_test::Log_count("Initialize"), audits) << "an upload changes nothing to audit";
}

// Two rooftop units of type CT: unit 2 (board point 3, node 7) and unit 5 (board point 6, node
// 11). Unit 5 is downloaded, its settings are then changed here, the program restarts, and an
// upload brings back what its node holds; unit 2 and its node are left alone. The simulated
// node answers; the user-interface task paces both runs in virtual time.
class Ct_units : public Service_pin {
protected:
    void SetUp() override
    {
        Service_pin::SetUp();
        Bind(NODE_TYPE_CT, 3, 7, hvac_ct_addr, 2);
        Bind(NODE_TYPE_CT, 6, 11, hvac_ct_addr, 5);
        ASSERT_EQ(Db_putval(0, syst_current_bit_day), AOK);  // an ordinary day
        ASSERT_EQ(Db_putval(700, syst_building_hours_open, 4), AOK);
        ASSERT_EQ(Db_putval(2100, syst_building_hours_closed, 4), AOK);
        ASSERT_EQ(Db_putval(11, hvac_ct_sched_type, 5, 1, 2), AOK);  // schedule 2 by the building hours
    }
    struct settings {
        int fan_mode;
        float occupied3, offset10;
        int stage_delay5, flush_start, min_send, version8, sched1_on3, sched2_on4, sched2_off4;
    };
    static void Set(int unit, const settings& v)
    {
        ASSERT_EQ(Db_putval(v.fan_mode, hvac_ct_fan_mode, unit), AOK);
        ASSERT_EQ(Db_putfval(v.occupied3, hvac_ct_occupied_setpoint, unit, 3), AOK);
        ASSERT_EQ(Db_putfval(v.offset10, hvac_ct_chan_offsets, unit, 10), AOK);
        ASSERT_EQ(Db_putval(v.stage_delay5, hvac_ct_stage_delay, unit, 5), AOK);
        ASSERT_EQ(Db_putval(v.flush_start, hvac_ct_flush_start_time, unit), AOK);
        ASSERT_EQ(Db_putval(v.min_send, hvac_ct_min_send_time, unit), AOK);
        ASSERT_EQ(Db_putval(v.version8, hvac_ct_version, unit, 8), AOK);
        ASSERT_EQ(Db_putval(v.sched1_on3, hvac_ct_schedule1_on_times, unit, 1, 3), AOK);
        ASSERT_EQ(Db_putval(v.sched2_on4, hvac_ct_schedule2_on_times, unit, 1, 4), AOK);
        ASSERT_EQ(Db_putval(v.sched2_off4, hvac_ct_schedule2_off_times, unit, 1, 4), AOK);
    }
    static void Expect(int unit, const settings& v)
    {
        SCOPED_TRACE(unit);
        EXPECT_EQ(Db_getval(hvac_ct_fan_mode, unit), v.fan_mode);
        EXPECT_FLOAT_EQ(Db_getfval(hvac_ct_occupied_setpoint, unit, 3), v.occupied3);
        EXPECT_FLOAT_EQ(Db_getfval(hvac_ct_chan_offsets, unit, 10), v.offset10);
        EXPECT_EQ(Db_getval(hvac_ct_stage_delay, unit, 5), v.stage_delay5);
        EXPECT_EQ(Db_getval(hvac_ct_flush_start_time, unit), v.flush_start);
        EXPECT_EQ(Db_getval(hvac_ct_min_send_time, unit), v.min_send);
        EXPECT_EQ(Db_getval(hvac_ct_version, unit, 8), v.version8);
        EXPECT_EQ(Db_getval(hvac_ct_schedule1_on_times, unit, 1, 3), v.sched1_on3);
        EXPECT_EQ(Db_getval(hvac_ct_schedule2_on_times, unit, 1, 4), v.sched2_on4);
        EXPECT_EQ(Db_getval(hvac_ct_schedule2_off_times, unit, 1, 4), v.sched2_off4);
    }
    // Runs a paced run to its end, a second at a time.
    static void Run_to_end()
    {
        for (int s = 0; s < 60 && node_request.busy != 0; ++s) Seconds(1);
    }
};

TEST_F(Ct_units, AnUploadBringsBackWhatTheSecondUnitsNodeHolds)
{
    // A stage delay and a send time beyond the signed range, negative offsets and times, a
    // relative schedule: each field goes and comes back by its own size and sign.
    const settings downloaded = {2, 72.5f, -2.5f, 200, 1430, 40000, 17, 630, 30, -30};
    const settings changed = {0, 60.0f, 1.0f, 3, 0, 5, 0, 0, 0, 0};
    const settings other = {1, 55.0f, 0.5f, 4, 100, 6, 3, 900, 45, 15};
    Set(2, other);
    Set(5, downloaded);
    cur_dim.index[DIM_AH] = 5;
    ASSERT_EQ(Ct_init_step(5), 1);
    Run_to_end();
    EXPECT_STREQ(msg_line.text, "Operation Successful");
    EXPECT_TRUE(fs::exists("OCTL-CT.11"));
    EXPECT_FALSE(fs::exists("OCTL-CT.7")) << "unit 2's node got nothing";

    Set(5, changed);
    Ioid_install();  // a restart: only the node file remembers
    Upload_QNLAR();
    Run_to_end();
    EXPECT_STREQ(msg_line.text, "Operation Successful");
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 6), 1);
    Expect(5, downloaded);
    Expect(2, other);
}

// An upload from a node that was never downloaded (its file holds no settings, only the HVAC
// task's schedules) ends "Operation Failed" at the first message and takes nothing: the unit's
// settings are not replaced by zeros.
TEST_F(Ct_units, AnUploadFromANodeNeverDownloadedTakesNothing)
{
    const settings own = {2, 72.5f, -2.5f, 200, 1430, 40000, 17, 630, 30, -30};
    Set(5, own);
    cur_dim.index[DIM_AH] = 5;
    ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, 6), AOK);  // an earlier run went well
    ASSERT_EQ(Db_putval(1000, octl_init_time, BPINDEX, 6), AOK);
    Upload_QNLAR();
    Run_to_end();
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(std::string(msg_line.text).substr(0, 16), "Operation Failed") << msg_line.text;
    Expect(5, own);
    // The run is stamped failed, as a refused download is.
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 6), 0);
    EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, 6), Db_getval(syst_current_tot_sec));
}

// An upload whose node does not answer ends "Operation Failed" when the request times out and
// is stamped failed, as a download that gets no answer is.
TEST_F(Ct_units, AnUploadWithoutAnswerIsStampedFailed)
{
    Set_task_entry(iohanid, Capture);  // nobody answers
    cur_dim.index[DIM_AH] = 5;
    ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(1000, octl_init_time, BPINDEX, 6), AOK);
    Upload_QNLAR();
    Seconds(40);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(std::string(msg_line.text).substr(0, 16), "Operation Failed") << msg_line.text;
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 6), 0);
    EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, 6), Db_getval(syst_current_tot_sec));

    // The same when the field network reports that the node did not answer ('P').
    ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, 6), AOK);
    Upload_QNLAR();
    Run_queued_tasks();
    ASSERT_EQ(node_request.busy, 1);
    Answer('P');
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(std::string(msg_line.text).substr(0, 16), "Operation Failed") << msg_line.text;
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 6), 0);
}

// A run keeps the unit it began with. The upload of unit 5 goes on while the screen steps to unit
// 2 (the next-unit key passes during a read): unit 5's node keeps being asked and its answers stay
// with unit 5; unit 2 and its node are left alone. The test plays unit 5's node, answering each
// message with a node that holds fan mode 3 and a flush start of 02:15.
TEST_F(Ct_units, AnUploadKeepsItsUnitWhenTheScreenStepsToAnother)
{
    Set_task_entry(iohanid, Capture);
    const settings other = {1, 55.0f, 0.5f, 4, 100, 6, 3, 900, 45, 15};
    const settings own = {2, 72.5f, -2.5f, 200, 1430, 40000, 17, 630, 30, -30};
    Set(2, other);
    Set(5, own);
    cur_dim.index[DIM_AH] = 5;
    Inbox().clear();
    node_request = {};
    Upload_QNLAR();
    Run_queued_tasks();
    for (int i = 0; i < 13; ++i) {
        ASSERT_EQ(Inbox().size(), size_t(i + 1));
        const captured c = Inbox().back();
        EXPECT_EQ(c.dst, OWN_UNIT * 256 + 11) << "message " << i + 1 << " goes to unit 5's node";
        std::vector<uint8_t> answer = c.payload;
        const uint16_t number = get_u16be(answer.data());
        if (number == 100) answer[4] = 3;                              // fan mode
        if (number == 800) put_u16be(answer.data() + 2, 2 * 60 + 15);  // flush start, minutes
        cur_dim.index[DIM_AH] = 2;  // the screen shows unit 2 from the first answer on
        Answer(NODE_RC_DONE, answer);
    }
    Seconds(2);
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_STREQ(msg_line.text, "Operation Successful");
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 6), 1);
    settings taken = own;
    taken.fan_mode = 3;
    taken.flush_start = 215;
    Expect(5, taken);
    Expect(2, other);
}

// An answer that is not the message asked for, or that holds a value its parameter cannot take,
// ends the upload failed: no further message goes out and the message's parameters keep their
// values. The test plays unit 5's node, answering with each message as it was sent until the
// one under test.
TEST_F(Ct_units, AnUploadAnswerThatDoesNotFitEndsTheRunFailedTakingNothing)
{
    Set_task_entry(iohanid, Capture);
    cur_dim.index[DIM_AH] = 5;
    ASSERT_EQ(Db_putval(1, hvac_ct_fan_mode, 5), AOK);
    ASSERT_EQ(Db_putval(9, hvac_ct_flush_duration, 5), AOK);
    ASSERT_EQ(Db_putval(600, hvac_ct_flush_start_time, 5), AOK);
    auto message = [](int number, int length) {
        std::vector<uint8_t> m(size_t(length), 0);
        put_u16be(m.data(), uint16_t(number));
        return m;
    };
    std::vector<uint8_t> m100 = message(100, 9);
    m100[4] = 2;  // another fan mode
    std::vector<uint8_t> m800 = message(800, 6);
    put_u16be(m800.data() + 2, uint16_t(-10));  // a flush start before midnight
    m800[4] = 33;                                // and another duration
    const struct {
        const char* what;
        int echoed;  // messages answered as sent before the one under test
        std::vector<uint8_t> answer;
    } cases[] = {
        {"no payload", 0, {}},
        {"another message", 0, message(200, 25)},
        {"another message of the same length", 1, message(400, 25)},  // asked: 200
        {"message 100 cut short", 0, std::vector<uint8_t>(m100.begin(), m100.begin() + 5)},
        {"message 100 with an extra byte", 0, [&] { auto m = m100; m.push_back(0); return m; }()},
        {"a flush start its parameter cannot take", 9, m800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, 6), AOK);
        Inbox().clear();
        node_request = {};
        Upload_QNLAR();
        Run_queued_tasks();
        for (int i = 0; i < c.echoed; ++i) Answer(NODE_RC_DONE, Inbox().back().payload);
        ASSERT_EQ(Inbox().size(), size_t(c.echoed + 1));
        Answer(NODE_RC_DONE, c.answer);
        Seconds(2);
        EXPECT_EQ(Inbox().size(), size_t(c.echoed + 1)) << "nothing after the bad answer";
        EXPECT_EQ(node_request.busy, 0);
        EXPECT_STREQ(msg_line.text, "Operation Failed");
        EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 6), 0);
        EXPECT_EQ(Db_getval(hvac_ct_fan_mode, 5), 1);
        EXPECT_EQ(Db_getval(hvac_ct_flush_start_time, 5), 600);
        EXPECT_EQ(Db_getval(hvac_ct_flush_duration, 5), 9);
    }
}

// The QMC configuration message is made of parameters that this database does not hold, so
// nothing can be written to the controller: the download sends nothing, says it failed and stamps
// the controller failed, rather than sending an empty message and reporting success. Evaporator
// SG 2 CT 3 CA 4, slot 5, node 21; a second QMC in slot 6 (node 22) keeps its stamp.
TEST_F(Service_pin, AQmcDownloadSendsNothingAndSaysItFailed)
{
    Set_task_entry(iohanid, Capture);  // the test plays the node
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CT] = 3;
    cur_dim.index[DIM_CA] = 4;
    Node(NODE_TYPE_QMC, 5, 21);
    Node(NODE_TYPE_QMC, 6, 22);
    ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, 5), AOK);  // an earlier download went well
    ASSERT_EQ(Db_putval(1, octl_init_status, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(1000, octl_init_time, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(123456, syst_current_tot_sec), AOK);
    const int audits = kernel_test::Log_count("Initialize");
    Inbox().clear();
    // An evaporator without a controller address: nothing happens at all.
    ASSERT_EQ(Db_putval(0, rfqm_addr, 2, 3, 4), AOK);
    std::strcpy(msg_line.text, "before");
    EXPECT_EQ(Node_init_step(NODE_TYPE_QMC, 0), 0);
    EXPECT_EQ(std::string(msg_line.text), "before");
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 5), 1);

    ASSERT_EQ(Db_putval(21, rfqm_addr, 2, 3, 4), AOK);  // the controller's address itself
    EXPECT_EQ(Node_init_step(NODE_TYPE_QMC, 0), 0);
    Run_queued_tasks();
    EXPECT_TRUE(Inbox().empty()) << "no message goes to the controller";
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(std::string(msg_line.text), "Operation Failed");
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 5), 0);
    EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, 5), 123456);
    EXPECT_EQ(Db_getval(octl_init_status, BPINDEX, 6), 1);
    EXPECT_EQ(Db_getval(octl_init_time, BPINDEX, 6), 1000);
    EXPECT_EQ(kernel_test::Log_count("Initialize"), audits) << "nothing was written, nothing audited";
    Seconds(61);
    EXPECT_TRUE(Inbox().empty());
    EXPECT_EQ(std::string(msg_line.text), "Operation Failed") << "no time-out follows";
}

}  // namespace

}  // namespace nodes_test_file
