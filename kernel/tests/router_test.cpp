// Tests of the message router: which task receives a message for each kind of destination, in
// controller and gateway mode; the link-class record of relayed messages; the send calls'
// headers and payload limits; partner and unit messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "testsupport/held_hooks.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace router_test_file {

namespace {

// Task ids, which are also the low byte of a 16-bit address whose high byte is the unit: 0x01C8 is
// unit 1 with 0xC8 = 200, DBIF. A low byte such as 5 names a node of that unit.
constexpr int DBIF = 200, MMIT = 201, RTIM = 207, R232 = 210, R485 = 211, MODM = 212, IOID = 213,
              ETHR = 218, ETHL = 219, SMGH = 231;
constexpr int RELEASED = 0;

struct delivery {
    int task;
    uint16_t code, src, dst;
    uint8_t sub, seq, link_class, priority, rc;
    std::vector<uint8_t> payload;
};

std::vector<delivery> deliveries;

// A task entry gets only the message and not its own id, so the id is a template argument and each
// task has its own function.
template <int Id>
void Recording_entry(task_msg* msg)
{
    Mark_task_running(Id);
    const uint8_t* p = Msg_payload(msg);
    // The values must follow the order of the fields in delivery, for several of them are uint8_t
    // and a swap would compile unnoticed.
    deliveries.push_back({Id, Msg_code(msg), Msg_src(msg), Msg_dst(msg), Msg_subaddr(msg),
                          Msg_seq(msg), Msg_link_class(msg), Msg_priority(msg), Msg_rc(msg),
                          std::vector<uint8_t>(p, p + Msg_len(msg))});
    Release_buffer(msg, Id);
}

// Expands to one call per I, so the sequence 0 to 34 sets the entries of tasks 200 to 234.
template <int... I>
void Install_recorders(std::integer_sequence<int, I...>)
{
    (Set_task_entry(200 + I, &Recording_entry<200 + I>), ...);
}

// Controller 1 (or its gateway 101) with every task recording what it receives.
class Router : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        this_unit_addr = 1;
        this_38_addr = 1;
        this_38_connport = 0;
        rs485_or_eth485 = 0;
        Db_putval(255, syst_io_network_status);
        // The entries are set before the kernel starts, and the record is emptied after it, so
        // that nothing delivered during the start counts in a test.
        Install_recorders(std::make_integer_sequence<int, 35>{});
        Kernel_start();
        deliveries.clear();
    }

    void TearDown() override
    {
        Kernel_fixture::TearDown();
        this_unit_addr = this_38_addr = this_38_connport = rs485_or_eth485 = 0;
    }

public:
    // Builds a message in a buffer from the pool, with the header filled and no payload. The
    // caller hands it to Route_message and must not use it afterwards, as the receiver or the
    // router gives the buffer back.
    static task_msg* Make(uint16_t dst, uint16_t src, uint8_t link_class, uint16_t code = 802)
    {
        task_msg* m = nullptr;
        EXPECT_EQ(Get_buffer(0, &m), 1);
        Msg_set_kind(m, MSG_KIND_DATA);
        Msg_set_key(m, 0);
        Msg_set_code(m, code);
        Msg_set_src(m, src);
        Msg_set_dst(m, dst);
        Msg_set_subaddr(m, 0);
        Msg_set_seq(m, 0);
        // The link class takes the top two bits of the flags: class 3 gives 3 << 6 | 1 = 0xC1.
        Msg_set_flags(m, uint8_t((link_class << 6) | 1));
        Msg_set_rc(m, 2);
        Msg_set_len(m, 0);
        return m;
    }

    // Routes the message and answers which task received it (RELEASED when none did).
    static int Routed_to(task_msg* m)
    {
        // Emptied first, so the last entry can only belong to this message; the answer relies on
        // the recorder having run before Route_message returns.
        deliveries.clear();
        Route_message(m);
        EXPECT_LE(deliveries.size(), 1u);
        return deliveries.empty() ? RELEASED : deliveries.back().task;
    }
};

struct route_case {
    const char* what;
    uint16_t dst;
    uint8_t link_class;
    int rs485;
    int32_t network_status;
    int expected;
};

// Routes a message from src to each case's destination and checks who takes it.
template <size_t N>
void Expect_routes(const route_case (&cases)[N], uint16_t src)
{
    for (const route_case& c : cases) {
        rs485_or_eth485 = c.rs485;
        Db_putval(c.network_status, syst_io_network_status);
        EXPECT_EQ(Router::Routed_to(Router::Make(c.dst, src, c.link_class)), c.expected) << c.what;
    }
}

TEST_F(Router, ControllerModeDestinations)
{
    // The unit byte decides first. Nodes of unit 1 go to IOID while the status is 255 or 253, and
    // tasks such as DBIF are reached directly. Gateway 101 (0x65) is reached by class: 0 R232, 1
    // and 2 ETHR, 3 MODM. Gateway 121 (0x79) is on ETHR with the classes tried. Other controllers
    // and their gateways go to ETHL or R485, whichever host link is set.
    const route_case cases[] = {
        {"node, network idle", 0x0105, 0, 0, 255, IOID},
        {"node, network status 253", 0x0105, 0, 0, 253, IOID},
        {"node, network down", 0x0105, 0, 0, 254, RELEASED},
        {"IOID itself, network down", 0x01D5, 0, 0, 254, RELEASED},
        {"own DBIF", 0x01C8, 0, 0, 255, DBIF},
        {"own MMIT", 0x01C9, 3, 0, 255, MMIT},
        {"own SMGH", 0x01E7, 0, 0, 255, SMGH},
        {"IOID itself, network idle", 0x01D5, 0, 0, 255, IOID},
        {"KEYB", 0x01CA, 0, 0, 255, RELEASED},
        {"id 235 has no task", 0x01EB, 0, 0, 255, RELEASED},
        {"R485 id, Ethernet host link", 0x01D3, 0, 0, 255, ETHL},
        {"R485 id, serial host link", 0x01D3, 0, 1, 255, R485},
        {"ETHL id, serial host link", 0x01DB, 0, 1, 255, R485},
        {"TEST goes to another unit", 0x01D9, 0, 0, 255, ETHL},
        {"SMGR goes to another unit", 0x01E8, 0, 1, 255, R485},
        {"other controller", 0x03C8, 0, 0, 255, ETHL},
        {"controller 0 node", 0x0005, 0, 1, 255, R485},
        {"0xc900", 0xC900, 3, 0, 255, DBIF},
        {"0xca00 class 0", 0xCA00, 0, 0, 255, R232},
        {"0xca00 class 1", 0xCA00, 1, 0, 255, ETHR},
        {"0xca00 class 2", 0xCA00, 2, 0, 255, ETHR},
        {"0xca00 class 3", 0xCA00, 3, 0, 255, MODM},
        {"0xcb00 class 0", 0xCB00, 0, 0, 255, ETHR},
        {"own gateway 101 class 0", 0x65C8, 0, 0, 255, R232},
        {"own gateway 101 class 1", 0x65C8, 1, 0, 255, ETHR},
        {"own gateway 101 class 2", 0x65C8, 2, 0, 255, ETHR},
        {"own gateway 101 class 3", 0x65C8, 3, 0, 255, MODM},
        {"own gateway 121 class 0", 0x79C8, 0, 0, 255, ETHR},
        {"own gateway 121 class 3", 0x79C8, 3, 0, 255, ETHR},
        {"gateway 102 of controller 2", 0x66C8, 0, 1, 255, R485},
        {"gateway 111 is no gateway of controller 1", 0x6FC8, 0, 0, 255, ETHL},
        {"gateway 129 of controller 9", 0x81C8, 0, 1, 255, R485},
        {"controller 9", 0x09C8, 0, 0, 255, ETHL},
        {"host link unit 200", 0xC8C8, 3, 0, 255, ETHL},
        {"unknown unit 50", 0x32C8, 0, 0, 255, RELEASED},
        {"unit 201 local 5", 0xC905, 0, 0, 255, RELEASED},
        {"unit 140", 0x8CC8, 1, 0, 255, RELEASED},
    };
    // The source is this controller's own MMIT, so the class correction for relayed messages does
    // not touch the classes in the table.
    Expect_routes(cases, 0x01C9);
}

// Controller 0 owns the gateways 100 and 120: from unit 120 on its gateways are reached over
// Ethernet whatever the class says; below 120 the class chooses the link.
TEST_F(Router, GatewaysFromUnit120AreReachedOverEthernet)
{
    this_unit_addr = 0;
    this_38_addr = 0;
    const route_case cases[] = {
        {"own gateway 120 class 0", 0x78C8, 0, 0, 255, ETHR},
        {"own gateway 120 class 3", 0x78C8, 3, 0, 255, ETHR},
        {"own gateway 100 class 0", 0x64C8, 0, 0, 255, R232},
        {"own gateway 100 class 3", 0x64C8, 3, 0, 255, MODM},
    };
    Expect_routes(cases, 0x00C9);
}

TEST_F(Router, GatewayModeDestinations)
{
    unit_type = UNIT_GATEWAY;
    this_unit_addr = 101;
    // The gateway's own address is 101, while this stays the controller it belongs to; messages
    // for unit 1 then go over the link that their class names.
    this_38_addr = 1;
    // Compared with controller mode, 0xC900 no longer means the own DBIF but the link of the
    // message's class, a node goes to that link instead of IOID, and host link unit 200 has no
    // route.
    const route_case cases[] = {
        {"own DBIF", 0x65C8, 0, 0, 255, DBIF},
        {"own RTIM", 0x65CF, 3, 0, 255, RTIM},
        {"own LITE does not run here", 0x65CB, 0, 0, 255, RELEASED},
        {"own TEST id", 0x65D9, 0, 0, 255, RELEASED},
        {"controller DBIF class 0", 0x01C8, 0, 0, 255, R232},
        {"controller DBIF class 1", 0x01C8, 1, 0, 255, ETHR},
        {"controller DBIF class 2", 0x01C8, 2, 0, 255, ETHR},
        {"controller DBIF class 3", 0x01C8, 3, 0, 255, MODM},
        {"controller node", 0x0105, 1, 0, 255, ETHR},
        {"0xc900 by class", 0xC900, 3, 0, 255, MODM},
        {"host link unit 200", 0xC8C8, 1, 0, 255, RELEASED},
    };
    Expect_routes(cases, 0x65C9);
}

TEST_F(Router, DeliveryKeepsHeaderAndReturnsSendResult)
{
    task_msg* m = Make(0x01C8, 0x01CD, 2, 849);
    Msg_set_seq(m, 77);
    Msg_set_len(m, 3);
    std::memcpy(Msg_payload(m), "abc", 3);
    deliveries.clear();
    // 0 is the answer for a delivered message; the recorder has then released m, so the checks
    // read the copy.
    EXPECT_EQ(Route_message(m), 0);
    ASSERT_EQ(deliveries.size(), 1u);
    const delivery& d = deliveries[0];
    EXPECT_EQ(d.code, 849);
    EXPECT_EQ(d.src, 0x01CD);
    EXPECT_EQ(d.seq, 77);
    EXPECT_EQ(d.link_class, 2);
    EXPECT_EQ(d.payload, (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST_F(Router, DropsAreCountedOnlyWithStatisticsOnAndDatabaseReady)
{
    // Unit 50 (0x32) has no route, so the router drops the message; the counter needs both the
    // database flag and the statistics switch.
    Route_message(Make(0x32C8, 0x01C9, 0));
    EXPECT_EQ(Db_getval(info_msg_trashed_by_router), 0) << "database not ready";

    ok_to_access_db = true;
    Db_putval(0, syst_bufstats_enable_pc);
    Route_message(Make(0x32C8, 0x01C9, 0));
    EXPECT_EQ(Db_getval(info_msg_trashed_by_router), 0) << "statistics off";

    Db_putval(1, syst_bufstats_enable_pc);
    Route_message(Make(0x32C8, 0x01C9, 0));
    Route_message(Make(0x01CA, 0x01C9, 0));  // KEYB: released, not trashed
    // Of the four dropped messages only one counts: the first two came before both conditions
    // held, and the KEYB one is not counted as trashed.
    EXPECT_EQ(Db_getval(info_msg_trashed_by_router), 1);
}

TEST_F(Router, DeliveriesAndKeyboardDropsAreTraced)
{
    ok_to_access_db = true;
    Db_putval(1, syst_bufstats_enable_pc);
    Route_message(Make(0x01C8, 0x01C9, 0, 818));
    Route_message(Make(0x01CA, 0x01C9, 0, 819));
    // [task index][1 received, 3 outstanding, 5 last code]
    EXPECT_EQ(Db_getval(info_task_task_buffers, DBIF - 200 + 1, 1), 1);
    EXPECT_EQ(Db_getval(info_task_task_buffers, DBIF - 200 + 1, 5), 818);
    // KEYB is task 202, so index 3. Its message counts as received although no task ran, and none
    // stays outstanding because the buffer is released at once.
    EXPECT_EQ(Db_getval(info_task_task_buffers, 202 - 200 + 1, 1), 1);
    EXPECT_EQ(Db_getval(info_task_task_buffers, 202 - 200 + 1, 3), 0);
}

// Messages relayed from controller 3 to this controller's gateway 101: the record of controller 3
// learns its class from its parameter-count reports and corrects the other messages.
TEST_F(Router, LinkClassOfRelayedMessages)
{
    struct step {
        const char* what;
        uint16_t code;
        uint16_t pnum;
        uint16_t len;
        uint32_t value;
        uint8_t link_class;
        int expected_task;
        uint8_t expected_class;
        int32_t count, class01, class23;  // the record after the step
    };
    // The steps build on one another, so their order matters. A report with a count below 2000
    // stores its class for its pair, 0-1 or 2-3; later messages of that pair take the stored
    // class, or 0 if none is stored. A count of 2000 or more clears both, and then messages keep
    // the class they came with. Codes 815 and 828 are not corrected.
    const step steps[] = {
        {"unheard sender: class 0", 802, 0, 0, 0, 1, R232, 0, 0, 0, 0},
        {"unheard sender, group 2-3", 802, 0, 0, 0, 3, R232, 0, 0, 0, 0},
        {"count 1500 on class 1", 828, parm_count, 16, 101500, 1, ETHR, 1, 1500, 1, 0},
        {"group 0-1 takes class 1", 802, 0, 0, 0, 0, ETHR, 1, 1500, 1, 0},
        {"group 2-3 still 0", 802, 0, 0, 0, 2, R232, 0, 1500, 1, 0},
        {"count 1500 on class 3", 828, parm_count, 16, 1500, 3, MODM, 3, 1500, 1, 3},
        {"group 2-3 takes class 3", 802, 0, 0, 0, 2, MODM, 3, 1500, 1, 3},
        {"815 is exempt", 815, 0, 0, 0, 0, R232, 0, 1500, 1, 3},
        {"828 of another parameter", 828, 1002, 16, 9999, 0, R232, 0, 1500, 1, 3},
        {"828 of parm_count, length 14", 828, parm_count, 14, 9999, 0, R232, 0, 1500, 1, 3},
        {"count 2345 clears the classes", 828, parm_count, 16, 2345, 0, R232, 0, 2345, 0, 0},
        {"large sender keeps class 3", 802, 0, 0, 0, 3, MODM, 3, 2345, 0, 0},
        {"large sender keeps class 1", 802, 0, 0, 0, 1, ETHR, 1, 2345, 0, 0},
        {"count 1999 on class 2", 828, parm_count, 16, 1999, 2, ETHR, 2, 1999, 0, 2},
        {"count 2000 clears the classes", 828, parm_count, 16, 2000, 1, ETHR, 1, 2000, 0, 0},
        {"count 211500 keeps five digits", 828, parm_count, 16, 211500, 0, R232, 0, 11500, 0, 0},
        {"five-digit sender keeps class 3", 802, 0, 0, 0, 3, MODM, 3, 11500, 0, 0},
    };
    for (const step& s : steps) {
        task_msg* m = Make(0x65C8, 0x03C8, s.link_class, s.code);
        uint8_t* p = Msg_payload(m);
        std::memset(p, 0, 16);
        // A report carries its parameter number at byte 2 and its value at byte 12, both low byte
        // first.
        put_u16le(p + 2, s.pnum);
        put_u32le(p + 12, s.value);
        // The 14-byte step has the value written all the same; only the length tells the router
        // that the report is too short.
        Msg_set_len(m, s.len);
        EXPECT_EQ(Routed_to(m), s.expected_task) << s.what;
        if (!deliveries.empty()) {
            EXPECT_EQ(deliveries[0].link_class, s.expected_class) << s.what;
        }
        // Controller 3 has record 4, its address plus one. The count kept is the last five digits
        // of the reported value: 101500 gives 1500 and 211500 gives 11500.
        EXPECT_EQ(Db_getval(syst_38_version_info, 4, 1), s.count) << s.what;
        EXPECT_EQ(Db_getval(syst_38_version_info, 4, 2), s.class01) << s.what;
        EXPECT_EQ(Db_getval(syst_38_version_info, 4, 3), s.class23) << s.what;
    }
}

TEST_F(Router, LinkClassIsNotAdjustedOutsideOwnGateways)
{
    // From this controller, to gateway 121, and to another controller's gateway.
    EXPECT_EQ(Routed_to(Make(0x65C8, 0x01C9, 1)), ETHR);
    EXPECT_EQ(Routed_to(Make(0x79C8, 0x03C8, 0)), ETHR);
    EXPECT_EQ(deliveries[0].link_class, 0);
    // Gateway 102 belongs to controller 2, so the host link carries the message. Class 3 has to
    // survive; a correction from the empty record of controller 3 would have made it 0.
    rs485_or_eth485 = 1;
    EXPECT_EQ(Routed_to(Make(0x66C8, 0x03C8, 3)), R485);
    EXPECT_EQ(deliveries[0].link_class, 3);
    // A gateway as the source has no controller record to consult.
    EXPECT_EQ(Routed_to(Make(0x65C8, 0x79C8, 3)), MODM);
}

// One send call brought to a common form. The lambdas capture nothing and so convert to plain
// function pointers; they fix every argument but data and length. limit is the longest accepted
// payload, and the fields after it are the header expected.
struct send_case {
    const char* what;
    int (*send)(const uint8_t* data, int len);
    int limit;
    uint16_t code;
    uint8_t sub, seq, rc, priority;
};

constexpr uint16_t TO = 0x01C8, FROM = 0x01CD;

// The numbers after each lambda are limit, code, sub, seq, rc and priority. Several are set by the
// call and not by an argument: Send_net_request20 gives rc 20, and Send_octl_request_all gives
// code 255, sub 255, seq 23 and rc 2.
const send_case send_cases[] = {
    {"Send_net_msg", [](const uint8_t* d, int n) { return Send_net_msg(TO, d, n, FROM, 777, 9, 0x21, 3); },
     255, 777, 0, 9, 0x21, 3},
    {"Send_net_request", [](const uint8_t* d, int n) { return Send_net_request(TO, d, n, FROM, 778, 8, 1); },
     255, 778, 0, 8, 1, 2},
    {"Send_net_request20", [](const uint8_t* d, int n) { return Send_net_request20(TO, d, n, FROM, 779, 7); },
     255, 779, 0, 7, 20, 2},
    {"Send_octl_request", [](const uint8_t* d, int n) { return Send_octl_request(TO, d, n, FROM, 6); },
     22, 255, 0, 6, 0, 2},
    {"Send_octl_request_sub", [](const uint8_t* d, int n) { return Send_octl_request_sub(TO, 4, d, n, FROM, 5); },
     22, 255, 4, 5, 0, 2},
    {"Send_octl_request_long", [](const uint8_t* d, int n) { return Send_octl_request_long(TO, d, n, FROM, 3); },
     100, 255, 0, 3, 20, 2},
    {"Send_octl_request_all", [](const uint8_t* d, int n) { return Send_octl_request_all(TO, d, n, FROM); },
     22, 255, 255, 23, 2, 2},
    {"Send_net_broadcast", [](const uint8_t* d, int n) { return Send_net_broadcast(TO, d, n, FROM, 254); },
     255, 254, 255, 23, 2, 2},
    {"Send_node_request", [](const uint8_t* d, int n) { return Send_node_request(TO, 9, d, n, FROM, 2); },
     22, 848, 9, 2, 0, 2},
    {"Send_reply_831", [](const uint8_t* d, int n) { return Send_reply_831(TO, d, n, FROM, 1); },
     255, 831, 0, 1, 2, 1},
};

TEST_F(Router, SendCallsFillTheHeaderAndKeepToTheirPayloadLimit)
{
    // The send calls take no link class as an argument; the class 2 expected below comes from this
    // setting.
    this_38_connport = 2;
    uint8_t data[300];
    // 7 is odd, so the pattern does not repeat within 256 bytes and a shifted or shortened copy
    // shows. 300 bytes leave room for the largest try, 255 + 1.
    for (int i = 0; i < 300; ++i) data[i] = uint8_t(i * 7 + 1);

    for (const send_case& c : send_cases) {
        deliveries.clear();
        ASSERT_EQ(c.send(data, c.limit), 1) << c.what;
        ASSERT_EQ(deliveries.size(), 1u) << c.what;
        const delivery& d = deliveries[0];
        EXPECT_EQ(d.task, DBIF) << c.what;
        EXPECT_EQ(d.code, c.code) << c.what;
        EXPECT_EQ(d.src, FROM) << c.what;
        EXPECT_EQ(d.dst, TO) << c.what;
        EXPECT_EQ(d.sub, c.sub) << c.what;
        EXPECT_EQ(d.seq, c.seq) << c.what;
        EXPECT_EQ(d.rc, c.rc) << c.what;
        EXPECT_EQ(d.priority, c.priority) << c.what;
        EXPECT_EQ(d.link_class, 2) << c.what;
        EXPECT_EQ(d.payload, std::vector<uint8_t>(data, data + c.limit)) << c.what;

        deliveries.clear();
        EXPECT_EQ(c.send(data, c.limit + 1), 0) << c.what << " over the limit";
        EXPECT_EQ(c.send(data, -1), 0) << c.what << " negative length";
        EXPECT_EQ(c.send(nullptr, 1), 0) << c.what << " length without data";
        EXPECT_TRUE(deliveries.empty()) << c.what;
    }
}

TEST_F(Router, SendCallsWithoutBufferReturnZero)
{
    Set_buffer_alloc_fail_hook([] { return true; });
    deliveries.clear();
    // No data with length 0 is not one of the refused argument pairs above, so the 0 here comes
    // from the missing buffer.
    for (const send_case& c : send_cases) EXPECT_EQ(c.send(nullptr, 0), 0) << c.what;
    EXPECT_TRUE(deliveries.empty());
}

// A node message while the field network is not running (a scan, or no network) is dropped by
// the router; every send call reports it as not sent. While the network runs (idle or watched)
// the same message reaches IOID.
TEST_F(Router, SendCallsToANodeReportFailureWhileTheFieldNetworkIsDown)
{
    struct status_case {
        int32_t status;
        int sent;
    };
    const status_case statuses[] = {{255, 1}, {253, 1}, {254, 0}, {0, 0}};
    // Static, so that the lambdas can read it without a capture and still convert to function
    // pointers.
    static const uint8_t data[1] = {7};
    for (const status_case& st : statuses) {
        Db_putval(st.status, syst_io_network_status);
        const std::pair<const char*, int (*)()> sends[] = {
            {"Send_net_msg", [] { return Send_net_msg(0x0105, data, 1, FROM, 890, 1, 2, 2); }},
            {"Send_net_request", [] { return Send_net_request(0x0105, data, 1, FROM, 879, 1, 0); }},
            {"Send_octl_request", [] { return Send_octl_request(0x0105, data, 1, FROM, 1); }},
            {"Send_node_request", [] { return Send_node_request(0x0105, 0, data, 1, FROM, 1); }},
        };
        for (const auto& [what, send] : sends) {
            deliveries.clear();
            EXPECT_EQ(send(), st.sent) << what << " status " << st.status;
            EXPECT_EQ(deliveries.size(), size_t(st.sent)) << what << " status " << st.status;
            if (!deliveries.empty()) {
                EXPECT_EQ(deliveries[0].task, IOID) << what;
            }
        }
    }
    // A message to a task of this unit is no field-network message.
    Db_putval(0, syst_io_network_status);
    deliveries.clear();
    EXPECT_EQ(Send_net_msg(0x01C8, data, 1, FROM, 777, 1, 2, 2), 1);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].task, DBIF);
}

// A controller with two used slots of the connection table and one free slot between them.
// Connection n of Send_partner_message is table entry n + 1, since entry 1 is the controller
// itself.
class Partner : public Router {
protected:
    void SetUp() override
    {
        Router::SetUp();
        // The connection table is set as it stands, without its hook (which takes this unit's
        // address from entry 1 and counts the entries; Database/tests/system_hooks_test.cpp).
        test_hooks::Hold_config_hooks({"syst_uconn_info"});
        Db_putval(2, syst_num_of_connected_units);
        Db_putval(1, syst_uconn_info, 1);   // this controller
        Db_putval(21, syst_uconn_info, 2);  // slot 1: gateway 101 over Ethernet
        Db_putval(255, syst_uconn_info, 3); // slot 2: free
        Db_putval(61, syst_uconn_info, 4);  // slot 3: gateway 101 over the modem
        // Only the free slot starts with level 3; freeing a slot sets 7, so a slot wrongly freed
        // again would show.
        for (int c = 1; c <= 4; ++c) Db_putval(c == 3 ? 3 : 0, syst_auth_level, c);
    }
};

TEST_F(Partner, EndOfConnectionToAllFreesEachUsedSlot)
{
    // 0xffff addresses every used slot. The last two arguments are task ids: 201 makes the source
    // 0x01C9 and 200 the destination 0x65C8.
    Send_partner_message(814, nullptr, 0xffff, 201, 200);
    // Freeing a slot is a global write of two global parameters: each freed slot also sends
    // the pending change block to this unit's DBIF.
    std::vector<delivery> changes;
    // Moves the 829 change blocks out and keeps the order of the rest, so the remaining entries
    // are slot 1 and then slot 3.
    std::erase_if(deliveries, [&](const delivery& d) {
        if (d.code != 829) return false;
        changes.push_back(d);
        return true;
    });
    ASSERT_EQ(changes.size(), 2u);
    for (const delivery& d : changes) EXPECT_EQ(d.task, DBIF);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].task, ETHR);
    EXPECT_EQ(deliveries[0].link_class, 1);
    EXPECT_EQ(deliveries[1].task, MODM);
    EXPECT_EQ(deliveries[1].link_class, 3);
    for (const delivery& d : deliveries) {
        EXPECT_EQ(d.code, 814);
        EXPECT_EQ(d.src, 0x01C9);
        EXPECT_EQ(d.dst, 0x65C8);
        EXPECT_EQ(d.priority, 0);
        EXPECT_EQ(d.rc, 2);
        EXPECT_TRUE(d.payload.empty());
    }
    // Entry 1 stays, entries 2 and 4 become 255 with level 7, and entry 3, free before, keeps its
    // level 3.
    const int32_t info[] = {1, 255, 255, 255};
    const int32_t auth[] = {0, 7, 3, 7};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(Db_getval(syst_uconn_info, c), info[c - 1]) << c;
        EXPECT_EQ(Db_getval(syst_auth_level, c), auth[c - 1]) << c;
    }
}

TEST_F(Partner, PayloadAndPriorityByCode)
{
    const uint8_t clock[12] = {5, 4, 3, 2, 1, 26, 0, 20, 9, 9, 9, 9};
    const uint8_t byte = 0x42;
    struct partner_case {
        const char* what;
        uint16_t code;
        const uint8_t* data;
        uint16_t connection;
        std::vector<int> tasks;
        uint8_t priority;
        std::vector<uint8_t> payload;
    };
    // 790 and 820 go out with priority 0 and the other code tried with 1. That code carries one
    // byte of the data if there is any, 820 none at all, and 790 the whole 12-byte record. A free
    // slot or a missing connection yields no message.
    const partner_case cases[] = {
        {"790 clock record", 790, clock, 1, {ETHR}, 0, std::vector<uint8_t>(clock, clock + 12)},
        {"820 no payload", 820, &byte, 3, {MODM}, 0, {}},
        {"other code, one byte", 802, &byte, 0xffff, {ETHR, MODM}, 1, {0x42}},
        {"other code, no data", 802, nullptr, 1, {ETHR}, 1, {}},
        {"free slot", 802, &byte, 2, {}, 1, {}},
        {"no such connection", 802, &byte, 4, {}, 1, {}},
    };
    for (const partner_case& c : cases) {
        deliveries.clear();
        Send_partner_message(c.code, c.data, c.connection, 207, 207);
        ASSERT_EQ(deliveries.size(), c.tasks.size()) << c.what;
        for (size_t i = 0; i < c.tasks.size(); ++i) {
            EXPECT_EQ(deliveries[i].task, c.tasks[i]) << c.what;
            EXPECT_EQ(deliveries[i].dst, 0x65CF) << c.what;
            EXPECT_EQ(deliveries[i].priority, c.priority) << c.what;
            EXPECT_EQ(deliveries[i].payload, c.payload) << c.what;
        }
    }
    // Unlike 814, these codes leave the slot in use.
    EXPECT_EQ(Db_getval(syst_uconn_info, 2), 21);
}

// A slot's byte names the unit as byte modulo 20 + 100 and the link class as byte / 20: 32 is
// unit 112 over class 1.
TEST_F(Partner, SlotByteNamesUnitAndClass)
{
    Db_putval(32, syst_uconn_info, 3);
    Send_partner_message(802, nullptr, 2, 207, 207);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].dst, 0x70CF);
    EXPECT_EQ(deliveries[0].link_class, 1);
}

TEST_F(Partner, NothingIsSentWithFewerThanTwoUnitsOrInGatewayMode)
{
    ASSERT_EQ(Db_putval(1, syst_num_of_connected_units), AOK);
    ASSERT_EQ(Db_getval(syst_num_of_connected_units), 1);
    Send_partner_message(814, nullptr, 0xffff, 201, 200);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(Db_getval(syst_uconn_info, 2), 21);

    // The count goes back to 2 so that only the gateway mode can be the cause of the silence.
    Db_putval(2, syst_num_of_connected_units);
    unit_type = UNIT_GATEWAY;
    Send_partner_message(802, nullptr, 0xffff, 201, 200);
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(Partner, ClockWithoutRecordIsRefused)
{
    Send_partner_message(790, nullptr, 0xffff, 207, 207);
    EXPECT_TRUE(deliveries.empty());
    // One error for the call, although 0xffff covers two used slots.
    EXPECT_EQ(Log_count("ERROR: "), 1);
}

// Builds the payload of a connection notice: the reason byte, the text and its closing zero. For
// "Version Incompatibility", 23 characters, n is 24 and the payload 25 bytes.
std::vector<uint8_t> Notice(uint8_t reason, const char* text)
{
    const size_t n = std::strlen(text) + 1;
    std::vector<uint8_t> v(1 + n);
    v[0] = reason;
    std::memcpy(v.data() + 1, text, n);
    return v;
}

TEST_F(Router, UnitMessagesByCode)
{
    struct unit_case {
        const char* what;
        uint16_t code;
        std::vector<uint8_t> data;
        uint16_t sent_code;
        uint8_t priority;
        std::vector<uint8_t> payload;
    };
    // The reset and clear notices go out under other codes, 259 and 260, with priority 0. 32777
    // carries two bytes, a general code only the first of its data, and 32778 its reason with a
    // text; reasons without a text of their own, here 55 and 108, get the general one with the
    // number.
    const unit_case cases[] = {
        {"reset notice", 32774, {60}, 259, 0, {60}},
        {"clear notice", 32775, {60}, 260, 0, {60}},
        {"name change", 32777, {0x34, 0x12}, 32777, 1, {0x34, 0x12}},
        {"other code", 802, {7, 8}, 802, 1, {7}},
        {"connection notice 101", 32778, {101}, 32778, 0,
         Notice(101, "No available connections on QR7-MV430")},
        {"connection notice 104", 32778, {104}, 32778, 0, Notice(104, "Version Incompatibility")},
        {"connection notice 107", 32778, {107}, 32778, 0,
         Notice(107, "Error while retrieving database from QR7-MV430")},
        {"connection notice 55", 32778, {55}, 32778, 0,
         Notice(55, "Communication error occurred:  #55")},
        {"connection notice 108", 32778, {108}, 32778, 0,
         Notice(108, "Communication error occurred:  #108")},
    };
    for (const unit_case& c : cases) {
        deliveries.clear();
        Send_unit_message(c.code, c.data.data(), 101, 9, 1, 200, 200);
        ASSERT_EQ(deliveries.size(), 1u) << c.what;
        const delivery& d = deliveries[0];
        EXPECT_EQ(d.task, ETHR) << c.what;
        EXPECT_EQ(d.code, c.sent_code) << c.what;
        EXPECT_EQ(d.src, 0x01C8) << c.what;
        EXPECT_EQ(d.dst, 0x65C8) << c.what;
        EXPECT_EQ(d.seq, 9) << c.what;
        EXPECT_EQ(d.sub, 0) << c.what;
        EXPECT_EQ(d.link_class, 1) << c.what;
        EXPECT_EQ(d.priority, c.priority) << c.what;
        EXPECT_EQ(d.rc, 2) << c.what;
        EXPECT_EQ(d.payload, c.payload) << c.what;
    }
}

TEST_F(Router, UnitMessagesWithoutNeededDataAreRefused)
{
    // Each of these codes needs data and must log one error instead of reading through the null
    // pointer.
    for (uint16_t code : {32774, 32775, 32777, 32778}) {
        Send_unit_message(code, nullptr, 101, 0, 1, 200, 200);
    }
    EXPECT_EQ(Log_count("ERROR: "), 4);
    EXPECT_TRUE(deliveries.empty());
    Send_unit_message(820, nullptr, 101, 0, 1, 200, 200);
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].payload.empty());
}

TEST_F(Router, UnitMessageWaitsForABuffer)
{
    // Static because the hook lambda captures nothing; set again on each run, as a static keeps
    // its value if the test is repeated.
    static int failures;
    failures = 3;
    // Fails for 3, 2 and 1 and succeeds on the fourth request, which leaves -1; the last check
    // relies on that. The send calls above return 0 when no buffer is to be had, while this one
    // keeps trying.
    Set_buffer_alloc_fail_hook([] { return failures-- > 0; });
    const uint8_t reason = 60;
    Send_unit_message(32774, &reason, 101, 0, 1, 200, 200);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].code, 259);
    EXPECT_LT(failures, 0);
}

TEST_F(Router, FirstPartnerUnit)
{
    struct case_ {
        int32_t info[4];
        int32_t auth[4];
        int expected;
    };
    // The answer is the number of the first entry that is neither free (255) nor at level 7, and 0
    // if there is none. In the third case entry 1 is passed over for its level, entry 2 because it
    // is free although its level is 0, and entry 3 with level 2 is the answer.
    const case_ cases[] = {
        {{255, 255, 255, 255}, {0, 0, 0, 0}, 0},
        {{1, 255, 255, 255}, {0, 7, 7, 7}, 1},
        {{1, 255, 21, 41}, {7, 0, 2, 0}, 3},
        {{1, 21, 41, 61}, {7, 7, 7, 7}, 0},
        {{255, 255, 255, 61}, {7, 7, 7, 0}, 4},
    };
    for (const case_& c : cases) {
        for (int s = 1; s <= 4; ++s) {
            Db_putval(c.info[s - 1], syst_uconn_info, s);
            Db_putval(c.auth[s - 1], syst_auth_level, s);
        }
        EXPECT_EQ(First_partner_unit(), c.expected);
    }
}

TEST_F(Router, ConnectionValueMatches)
{
    // 6 and 603 are stored as 6 * 10000 + 603 = 60603, here in the first word of slot 3, so the
    // lookup has to go past the first slot.
    Db_putval(60603, syst_uconn_vals, 3, 1);
    Db_putval(10005, syst_uconn_vals, 2, 2);  // not the first word of its slot
    EXPECT_TRUE(Connection_value_matches(6, 603));
    EXPECT_FALSE(Connection_value_matches(6, 604));
    // Written side by side 60 and 603 also read 60603, but as a number the pair would be 600603
    // and must not match.
    EXPECT_FALSE(Connection_value_matches(60, 603));
    EXPECT_FALSE(Connection_value_matches(1, 5));
}

TEST_F(Router, RackOfSuctionGroup)
{
    // The first index is the rack and the second a position in it: group 4 sits in rack 2,
    // position 3.
    Db_putval(4, refr_sctn_grp_index, 2, 3);
    Db_putval(2, refr_sctn_grp_index, 5, 1);
    EXPECT_EQ(Rack_of_suction_group(4), 2);
    EXPECT_EQ(Rack_of_suction_group(2), 5);
    EXPECT_EQ(Rack_of_suction_group(3), 0);
    EXPECT_EQ(Rack_of_suction_group(0), 0) << "0 marks an empty position";
}

}  // namespace

}  // namespace router_test_file
