// The shipped hub program with several instances on real sockets: endpoints of the exchange
// library in this process (or a child process that is killed), and the shell's own link as one
// instance. What the hub did is read from its log in the link folder.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/link_socket.h"
#include "platform/loop.h"
#include "win/dde.h"
#include "win/dde_link.h"
#include "win/program.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace hub_test_file {

namespace {

struct Received {
    std::string item;
    std::vector<uint8_t> bytes;
};

// One endpoint per callback slot: what it was poked with and whether its hub conversation ended.
constexpr int SLOTS = 6;
std::vector<Received> received[SLOTS];
int disconnects[SLOTS];

template <int N>
uintptr_t Endpoint_callback(unsigned type, unsigned, HCONV, const char*, const char* hsz2, HDDEDATA data, uintptr_t,
                            uintptr_t)
{
    if (type == XTYP_CONNECT) return 1;
    if (type == XTYP_POKE) {
        received[N].push_back({hsz2, std::vector<uint8_t>(data->bytes, data->bytes + data->size)});
        return DDE_FACK;
    }
    if (type == XTYP_DISCONNECT) ++disconnects[N];
    return 0;
}
const PFNCALLBACK callbacks[SLOTS] = {Endpoint_callback<0>, Endpoint_callback<1>, Endpoint_callback<2>,
                                      Endpoint_callback<3>, Endpoint_callback<4>, Endpoint_callback<5>};

struct Endpoint {
    uint32_t inst = 0;
    HCONV conv = 0;
    int slot = 0;
};

// Serves the loop until the condition holds: a bounded wait for the other side (generous, since
// the machine may be busy), never a check of how long it took.
template <class F>
bool Serve_until(F done)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        platform::Pump_pending();
        if (done()) return true;
        platform::Sleep_ms(2);
    }
    return done();
}

// A link message as poked: key word, code, source, destination, sub-address, sequence, flags,
// option, length, then the payload.
std::vector<uint8_t> Link_message(uint16_t code, uint16_t src, uint16_t dst, std::vector<uint8_t> payload)
{
    std::vector<uint8_t> m(14);
    m[2] = uint8_t(code);
    m[3] = uint8_t(code >> 8);
    m[4] = uint8_t(src);
    m[5] = uint8_t(src >> 8);
    m[6] = uint8_t(dst);
    m[7] = uint8_t(dst >> 8);
    m[10] = 0x41;
    m[12] = uint8_t(payload.size());
    m[13] = uint8_t(payload.size() >> 8);
    m.insert(m.end(), payload.begin(), payload.end());
    return m;
}

// The end-of-connection notice the hub sends for a unit that left: from that unit's link task
// to the receiver's, class 1 on the gateway's path, no reply wanted, no payload.
std::vector<uint8_t> Gone_notice(uint8_t gone_unit, uint8_t to_unit, uint8_t path)
{
    auto m = Link_message(814, uint16_t(gone_unit * 256 + 200), uint16_t(to_unit * 256 + 200), {});
    m[10] = uint8_t(path << 6 | 1);
    m[11] = 2;
    return m;
}

std::vector<std::string> trace;
int shutdowns = 0;
int Capture_vprint(const char* fmt, va_list ap)
{
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    trace.push_back(line);
    return n;
}
void Count_shutdown() { ++shutdowns; }
bool Traced(const std::string& text)
{
    for (const auto& t : trace)
        if (t.find(text) != std::string::npos) return true;
    return false;
}

extern "C" char** environ;

class HubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/hub_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        setenv("WIN38_RUNTIME", dir.c_str(), 1);
        setenv("WIN38_HUB", "none", 1);
        platform::Loop_init(platform::Clock_mode::real);
        endpoints.reserve(SLOTS);  // Join hands out references into it
        for (auto& r : received) r.clear();
        std::memset(disconnects, 0, sizeof disconnects);
        trace.clear();
        shutdowns = 0;
        // The link's developer lines (the conversation handle) are checked below.
        ini_settings[INI_MON_47LOAD].value = 1;
        Shell_services services{};
        services.vprint = Capture_vprint;
        services.shutdown_shell = Count_shutdown;
        services.send_via_dde = [](task_msg* m, int task) { Link_send_via_dde(m, task); };
        services.send_dde_pct = Link_send_dde_pct;
        Install_shell_services(services);
    }
    void TearDown() override
    {
        for (Endpoint& e : endpoints) DdeUninitialize(e.inst);
        Reset_dde_link();
        Kill_hub();
        Reset_shell_services();
        ini_settings[INI_MON_47LOAD].value = 0;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        unsetenv("WIN38_HUB");
        unit_type = UNIT_CONTROLLER;
        g_i47iteration = 0;
    }

    // Starts the built hub program on the test's link folder and waits until it serves.
    pid_t Start_hub()
    {
        const std::string program = platform::Link_program_beside_self("win38_hub");
        EXPECT_FALSE(program.empty());
        std::string arg0 = program;
        char* argv[] = {arg0.data(), nullptr};
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        const std::string path = dir + "/QRA_47";
        EXPECT_TRUE(Serve_until([&] { return platform::Link_socket_alive(path) && Hub_log().find("serving") != std::string::npos; }));
        hub_pid = pid;
        return pid;
    }
    void Kill_hub()
    {
        if (hub_pid <= 0) return;
        kill(hub_pid, SIGKILL);
        waitpid(hub_pid, nullptr, 0);
        hub_pid = -1;
    }
    bool Hub_running()
    {
        if (hub_pid <= 0) return false;
        if (waitpid(hub_pid, nullptr, WNOHANG) == hub_pid) {
            hub_pid = -1;
            return false;
        }
        return true;
    }
    std::string Hub_log()
    {
        std::ifstream in(dir + "/hub.log");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    bool Hub_logged(const std::string& text) { return Hub_log().find(text) != std::string::npos; }
    int Hub_count(const std::string& text)
    {
        const std::string log = Hub_log();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    // An instance of the given mode and unit; a gateway talks to controller unit `talk_to` over
    // link port `path`.
    Endpoint& Join(uint8_t mode, uint8_t unit, uint8_t talk_to = 0, uint8_t path = 1)
    {
        Endpoint e;
        e.slot = int(endpoints.size());
        EXPECT_EQ(DdeInitialize(&e.inst, callbacks[e.slot], APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
        platform::Link_connect_info me;
        me.mode = mode;
        me.unit = unit;
        me.talk_to = talk_to;
        me.path = path;
        Dde_set_identity(e.inst, me);
        EXPECT_TRUE(DdeNameService(e.inst, mode == 38 ? "QRC 38" : "Win 38"));
        e.conv = DdeConnect(e.inst, "QRA 47", "MsgTopic");
        EXPECT_NE(e.conv, 0u);
        endpoints.push_back(e);
        const std::string name = Dde_socket_name(e.inst);
        EXPECT_TRUE(Serve_until([&] { return Hub_logged("instance " + name + " "); }));
        return endpoints.back();
    }

    bool Poke(const Endpoint& e, const char* item, const std::vector<uint8_t>& data, uint32_t timeout = 1000)
    {
        uint32_t result = 0;
        return DdeClientTransaction(data.data(), uint32_t(data.size()), e.conv, item, CF_TEXT, XTYP_POKE, timeout,
                                    &result) != 0;
    }

    std::vector<Received> Marovels(int slot)
    {
        std::vector<Received> out;
        for (const auto& r : received[slot])
            if (r.item == "Marovel") out.push_back(r);
        return out;
    }

    std::string dir;
    std::vector<Endpoint> endpoints;
    pid_t hub_pid = -1;
};

TEST_F(HubTest, MessagesGoToTheInstanceOfTheirUnitUnchanged)
{
    Start_hub();
    const Endpoint& g1 = Join(47, 101, 0);
    const Endpoint& c1 = Join(38, 0);
    const Endpoint& c2 = Join(38, 0);
    const Endpoint& g2 = Join(47, 102, 0);
    // Each gateway was paired with a controller of the unit it talks to, and both were told.
    ASSERT_TRUE(Serve_until([&] { return received[c2.slot].size() >= 1 && received[g2.slot].size() >= 1; }));
    ASSERT_EQ(received[g1.slot].size(), 1u);
    EXPECT_EQ(received[g1.slot][0].item, "Unit");
    EXPECT_EQ(received[g1.slot][0].bytes, (std::vector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(received[c1.slot][0].bytes, (std::vector<uint8_t>{101, 101, 1}));
    EXPECT_EQ(received[c2.slot][0].bytes, (std::vector<uint8_t>{102, 102, 1}));
    // They are paired as asked, but a controller answers only its own gateways: the hub says so.
    EXPECT_TRUE(Serve_until([&] { return Hub_logged("gateway unit 101 does not belong to controller 0"); }));

    std::vector<uint8_t> binary(528);
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = uint8_t(255 - i);
    struct Case {
        const Endpoint* from;
        uint16_t src, dst;
        int to_slot;
        std::vector<uint8_t> payload;
    };
    const Case cases[] = {
        {&g1, 101 * 256 + 201, 0 * 256 + 200, c1.slot, {1, 0, 2}},      // gateway to its controller
        {&g2, 102 * 256 + 201, 0 * 256 + 200, c2.slot, binary},         // the other pair, full payload
        {&c1, 0 * 256 + 200, 101 * 256 + 201, g1.slot, {}},            // controller back to its gateway
    };
    for (const Case& c : cases) {
        const auto msg = Link_message(822, c.src, c.dst, c.payload);
        const size_t before = Marovels(c.to_slot).size();
        ASSERT_TRUE(Poke(*c.from, c.from->slot % 2 ? "QRC 38 Item" : "Win 38 Item", msg));
        ASSERT_TRUE(Serve_until([&] { return Marovels(c.to_slot).size() == before + 1; }));
        EXPECT_EQ(Marovels(c.to_slot).back().bytes, msg);
    }
    EXPECT_EQ(Marovels(g2.slot).size(), 0u);

    // A controller never reaches a gateway paired with another controller, even one whose unit
    // no other instance has.
    ASSERT_TRUE(Poke(c2, "QRC 38 Item", Link_message(822, 0 * 256 + 200, 101 * 256 + 201, {})));
    EXPECT_TRUE(Serve_until([&] { return Hub_logged("to unit 101 dropped: the sender is not linked with that unit"); }));
    EXPECT_EQ(Marovels(g1.slot).size(), 1u);

    // A unit nobody has is acknowledged and dropped, with a line saying so.
    ASSERT_TRUE(Poke(g1, "Win 38 Item", Link_message(822, 101 * 256 + 201, 7 * 256 + 200, {})));
    EXPECT_TRUE(Serve_until([&] { return Hub_logged("to unit 7 dropped: no instance has that unit"); }));
}

TEST_F(HubTest, AControllerServesAGatewayOfOneUnitOnEachOfItsPorts)
{
    Start_hub();
    // Unit 100 three times on controller 0: on Ethernet port 1, on Ethernet port 2 and on the
    // modem; then a fourth on port 1 again, which the controller already serves there.
    const Endpoint& c = Join(38, 0);
    const Endpoint& e1 = Join(47, 100, 0, 1);
    const Endpoint& e2 = Join(47, 100, 0, 2);
    const Endpoint& m3 = Join(47, 100, 0, 3);
    ASSERT_TRUE(Serve_until([&] { return received[c.slot].size() == 3 && received[m3.slot].size() == 1; }));
    // Each gateway and the controller were told of the pairing, with the gateway's path.
    EXPECT_EQ(received[e1.slot][0].bytes, (std::vector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(received[e2.slot][0].bytes, (std::vector<uint8_t>{0, 0, 2}));
    EXPECT_EQ(received[m3.slot][0].bytes, (std::vector<uint8_t>{0, 0, 3}));
    EXPECT_EQ(received[c.slot][1].bytes, (std::vector<uint8_t>{100, 100, 2}));
    EXPECT_EQ(received[c.slot][2].bytes, (std::vector<uint8_t>{100, 100, 3}));
    const Endpoint& again = Join(47, 100, 0, 1);
    EXPECT_TRUE(Serve_until([&] {
        return Hub_logged("(unit 100) not paired: every controller of unit 0 has a gateway of that unit on Ethernet port 1");
    }));
    EXPECT_TRUE(received[again.slot].empty()) << "no pairing, no unit selection";

    // The controller's messages to unit 100 go to the gateway on the port they name, each
    // untouched; none reaches the others.
    const int gateways[4] = {-1, e1.slot, e2.slot, m3.slot};
    for (uint8_t port : {2, 1, 3, 2}) {
        auto msg = Link_message(822, 0 * 256 + 200, 100 * 256 + 200, {port});
        msg[10] = uint8_t(port << 6 | 1);
        size_t before[4] = {};
        for (int p = 1; p <= 3; ++p) before[p] = Marovels(gateways[p]).size();
        ASSERT_TRUE(Poke(c, "QRC 38 Item", msg));
        ASSERT_TRUE(Serve_until([&] { return Marovels(gateways[port]).size() == before[port] + 1; })) << int(port);
        EXPECT_EQ(Marovels(gateways[port]).back().bytes, msg);
        for (int p = 1; p <= 3; ++p) {
            if (p == port) continue;
            EXPECT_EQ(Marovels(gateways[p]).size(), before[p]) << int(port) << " reached " << p;
        }
    }
    // A port the controller serves no gateway of that unit on (the local port) reaches nobody.
    auto local = Link_message(822, 0 * 256 + 200, 100 * 256 + 200, {});
    local[10] = 0x01;
    ASSERT_TRUE(Poke(c, "QRC 38 Item", local));
    EXPECT_TRUE(Serve_until(
        [&] { return Hub_logged("to unit 100 dropped: the controller's gateway of that unit is on another port"); }));
    EXPECT_TRUE(Marovels(again.slot).empty());

    // Each gateway's messages reach the controller.
    for (const Endpoint* g : {&e1, &e2, &m3}) {
        const size_t before = Marovels(c.slot).size();
        ASSERT_TRUE(Poke(*g, "Win 38 Item", Link_message(822, 100 * 256 + 200, 0 * 256 + 200, {uint8_t(g->slot)})));
        ASSERT_TRUE(Serve_until([&] { return Marovels(c.slot).size() == before + 1; }));
        EXPECT_EQ(Marovels(c.slot).back().bytes.back(), g->slot);
    }

    // The gateway on port 2 leaves: the controller hears of it on that port, and the gateway that
    // waited unpaired is still not paired (the port it wants is still served). The others go on.
    const size_t c_before = Marovels(c.slot).size();
    DdeUninitialize(endpoints[e2.slot].inst);
    ASSERT_TRUE(Serve_until([&] { return Marovels(c.slot).size() == c_before + 1; }));
    EXPECT_EQ(Marovels(c.slot).back().bytes, Gone_notice(100, 0, 2));
    EXPECT_TRUE(Marovels(e1.slot).size() == 1 && Marovels(m3.slot).size() == 1) << "the others heard nothing of it";
    auto to_modem = Link_message(822, 0 * 256 + 200, 100 * 256 + 200, {9});
    to_modem[10] = 0xC1;
    ASSERT_TRUE(Poke(c, "QRC 38 Item", to_modem));
    ASSERT_TRUE(Serve_until([&] { return Marovels(m3.slot).size() == 2; }));
    EXPECT_TRUE(received[again.slot].empty());
}

TEST_F(HubTest, AControllerTakesOneWaitingGatewayOfAUnitOnEachPortAndTheNextWhenItLeaves)
{
    Start_hub();
    const Endpoint& a = Join(47, 100, 0, 1);
    const Endpoint& b = Join(47, 100, 0, 1);
    const Endpoint& f = Join(47, 100, 0, 2);
    const Endpoint& c = Join(38, 0);
    ASSERT_TRUE(Serve_until([&] { return received[c.slot].size() == 2 && received[f.slot].size() == 1; }));
    for (int i = 0; i < 50; ++i) platform::Pump_pending();
    EXPECT_EQ(received[c.slot].size(), 2u);
    EXPECT_EQ(received[c.slot][0].bytes[2] + received[c.slot][1].bytes[2], 1 + 2) << "one on each port";
    EXPECT_EQ(received[a.slot].size() + received[b.slot].size(), 1u) << "one of the two on port 1 only";

    // The one that waits asks to connect: it is told at once, with the notice its controller
    // refuses a connection with, that no connection is available for it; its request is kept.
    const Endpoint& paired = received[a.slot].empty() ? b : a;
    const Endpoint& waiting = received[a.slot].empty() ? a : b;
    auto connect = Link_message(821, 100 * 256 + 200, 0 * 256 + 200, {1, 2, 3, 4});
    connect[9] = 7;    // its sequence
    connect[11] = 2;   // no reply wanted
    const size_t controller_before = Marovels(c.slot).size();
    ASSERT_TRUE(Poke(waiting, "Win 38 Item", connect));
    ASSERT_TRUE(Serve_until([&] { return Marovels(waiting.slot).size() == 1; }));
    std::vector<uint8_t> refusal = Link_message(32778, 0 * 256 + 200, 100 * 256 + 200, {101});
    const std::string text = "No available connections on QR7-MV430";
    refusal.insert(refusal.end(), text.begin(), text.end());
    refusal.push_back(0);
    refusal[12] = uint8_t(refusal.size() - 14);
    refusal[9] = 7;       // the request's sequence
    refusal[10] = 0x40;   // its port, class 0
    refusal[11] = 2;
    EXPECT_EQ(Marovels(waiting.slot)[0].bytes, refusal);
    EXPECT_EQ(Marovels(c.slot).size(), controller_before) << "the controller never saw the request";

    // The one paired leaves: the controller takes the other in its place and gets the request it
    // made while it waited, so it loads without asking again.
    DdeUninitialize(endpoints[paired.slot].inst);
    ASSERT_TRUE(Serve_until([&] { return received[waiting.slot].size() == 2; }));
    EXPECT_EQ(received[waiting.slot][1].bytes, (std::vector<uint8_t>{0, 0, 1}));
    ASSERT_TRUE(Serve_until([&] { return Marovels(c.slot).size() == controller_before + 2; }));
    EXPECT_EQ(Marovels(c.slot)[controller_before].bytes, Gone_notice(100, 0, 1));
    EXPECT_EQ(Marovels(c.slot)[controller_before + 1].bytes, connect);
    auto msg = Link_message(822, 0 * 256 + 200, 100 * 256 + 200, {7});
    ASSERT_TRUE(Poke(c, "QRC 38 Item", msg));
    EXPECT_TRUE(Serve_until([&] { return Marovels(waiting.slot).size() == 2; }));
}

TEST_F(HubTest, MalformedLinkMessagesAndUnknownItemsAreNotTaken)
{
    Start_hub();
    const Endpoint& g = Join(47, 101, 0);
    const Endpoint& c = Join(38, 0);
    auto too_long = Link_message(822, 101 * 256 + 201, 200, std::vector<uint8_t>(10));
    too_long[12] = 0x58;  // length word 600
    too_long[13] = 0x02;
    auto mismatch = Link_message(822, 101 * 256 + 201, 200, std::vector<uint8_t>(10));
    mismatch[12] = 11;
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"Win 38 Item", too_long},
        {"Win 38 Item", mismatch},
        {"Win 38 Item", {1, 2, 3}},
        {"Percentage", {1, 2}},
        {"History", {0}},
        {"Marovel", Link_message(822, 101 * 256 + 201, 200, {})},
    };
    for (const auto& [item, data] : cases) EXPECT_FALSE(Poke(g, item, data)) << item;
    // Whatever the hub would have passed on comes before the answer to a later poke.
    ASSERT_TRUE(Poke(g, "Percentage", {1}));
    Serve_until([&] { return Hub_logged("database load 1%"); });
    for (int i = 0; i < 50; ++i) platform::Pump_pending();
    EXPECT_TRUE(Marovels(c.slot).empty());
    // The conversation goes on: a good message still passes.
    EXPECT_TRUE(Poke(g, "Percentage", {42}));
    EXPECT_TRUE(Serve_until([&] { return Hub_logged("database load 42%"); }));
    ASSERT_TRUE(Poke(g, "Win 38 Item", Link_message(822, 101 * 256 + 201, 200, {9})));
    EXPECT_TRUE(Serve_until([&] { return Marovels(c.slot).size() == 1; }));
}

// In a child process: an instance of its own on a loop of its own, linked to the hub; the
// child ends when it cannot link.
HCONV Child_instance(uint8_t mode, uint8_t unit, uint8_t talk_to)
{
    platform::Loop_init(platform::Clock_mode::real);
    uint32_t inst = 0;
    DdeInitialize(&inst, callbacks[3], APPCLASS_STANDARD, 0);
    platform::Link_connect_info me;
    me.mode = mode;
    me.unit = unit;
    me.talk_to = talk_to;
    Dde_set_identity(inst, me);
    DdeNameService(inst, mode == 38 ? "QRC 38" : "Win 38");
    const HCONV conv = DdeConnect(inst, "QRA 47", "MsgTopic");
    if (!conv) _exit(1);
    return conv;
}


TEST_F(HubTest, AControllerKilledUnderItsGatewayIsToldAndNothingPassesToAnother)
{
    Start_hub();
    // Two sites' worth of pairs of one unit each: c1 with g1, c2 with g2 (both gateways unit 100).
    const Endpoint& g1 = Join(47, 100, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first controller, in a process of its own, served by its own loop until it is killed.
        Child_instance(38, 0, 0);
        platform::Run();
        _exit(0);
    }
    ASSERT_TRUE(Serve_until([&] { return received[g1.slot].size() == 1; }));
    const Endpoint& c2 = Join(38, 0);
    const Endpoint& g2 = Join(47, 100, 0);
    ASSERT_TRUE(Serve_until([&] { return received[g2.slot].size() == 1 && received[c2.slot].size() == 1; }));

    // The first controller dies without a word: its gateway is told at once, as its link task
    // would have told it.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(Serve_until([&] { return Marovels(g1.slot).size() == 1; }));
    EXPECT_EQ(Marovels(g1.slot)[0].bytes, Gone_notice(0, 100, 1));
    EXPECT_TRUE(Hub_running());
    EXPECT_TRUE(Marovels(c2.slot).empty());  // the other pair hears nothing

    // What the orphaned gateway writes reaches no other controller of its unit, not even one
    // that comes later; the other pair's traffic goes on.
    const Endpoint& c3 = Join(38, 0);
    ASSERT_TRUE(Poke(g1, "Win 38 Item", Link_message(824, 100 * 256 + 200, 0 * 256 + 200, {1, 2})));
    EXPECT_TRUE(Serve_until([&] { return Hub_logged("to unit 0 dropped: the sender's controller has gone"); }))
        << Hub_log();
    ASSERT_TRUE(Poke(g2, "Win 38 Item", Link_message(824, 100 * 256 + 200, 0 * 256 + 200, {3})));
    ASSERT_TRUE(Serve_until([&] { return Marovels(c2.slot).size() == 1; }));
    ASSERT_TRUE(Poke(c2, "QRC 38 Item", Link_message(824, 0 * 256 + 200, 100 * 256 + 200, {4})));
    ASSERT_TRUE(Serve_until([&] { return Marovels(g2.slot).size() == 1; }));
    for (int i = 0; i < 50; ++i) platform::Pump_pending();
    EXPECT_TRUE(Marovels(c3.slot).empty());
    EXPECT_EQ(Marovels(g1.slot).size(), 1u);
    EXPECT_EQ(received[c3.slot].size(), 0u);  // no "Unit": nobody was paired with it

    // A gateway that leaves is announced to its controller, which frees its slot.
    const size_t c2_before = Marovels(c2.slot).size();
    DdeUninitialize(endpoints[g2.slot].inst);
    ASSERT_TRUE(Serve_until([&] { return Marovels(c2.slot).size() == c2_before + 1; }));
    EXPECT_EQ(Marovels(c2.slot).back().bytes, Gone_notice(100, 0, 1));

    // When the last instance leaves, the hub ends.
    for (Endpoint& e : endpoints) DdeUninitialize(e.inst);
    endpoints.clear();
    EXPECT_TRUE(Serve_until([&] { return !Hub_running(); }));
    EXPECT_TRUE(Hub_logged("the last instance has gone; the hub ends"));
    EXPECT_FALSE(platform::Link_socket_alive(dir + "/QRA_47"));
}

TEST_F(HubTest, AnInstanceThatStopsReadingIsDroppedAndNeverHoldsUpTheOthers)
{
    Start_hub();
    const Endpoint& g = Join(47, 100, 0);
    const Endpoint& c = Join(38, 0);
    ASSERT_TRUE(Serve_until([&] { return received[g.slot].size() == 1; }));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A gateway that pokes without end and never reads an answer (it never serves its loop).
        const HCONV conv = Child_instance(47, 102, 5);  // talks to a unit nobody has: no partner
        const uint8_t pct = 5;
        for (int i = 0; i < 200000; ++i)
            if (!DdeClientTransaction(&pct, 1, conv, "Percentage", CF_TEXT, XTYP_POKE, TIMEOUT_ASYNC, nullptr)) _exit(0);
        _exit(2);
    }
    // Meanwhile the others are served: each exchange is acknowledged within its time-out of a
    // second and delivered, before and after the hub gave up on the stalled one.
    int exchanges = 0;
    bool dropped = false;
    while (exchanges < 400 && !(dropped && exchanges >= 20)) {
        ASSERT_TRUE(Poke(g, "Win 38 Item", Link_message(820, 100 * 256 + 200, 200, {}), 1000)) << exchanges;
        ++exchanges;
        ASSERT_TRUE(Serve_until([&] { return int(Marovels(c.slot).size()) == exchanges; }));
        dropped = dropped || Hub_logged("left: it stopped reading");
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(Hub_logged("Win_38." + std::to_string(child)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);  // its conversation was closed
    EXPECT_TRUE(Hub_running());
}

// A gateway connects to the hub before its start is done and accepts the hub's conversation
// only when its loop first runs: however long that takes, it is paired and told its unit then.
TEST_F(HubTest, AGatewayThatAcceptsLateIsKeptAndToldItsUnit)
{
    Start_hub();
    const Endpoint& c = Join(38, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Child_instance(47, 100, 0);
        platform::Sleep_ms(7000);  // longer than the hub waits for a stream that stops draining
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < give_up) {
            platform::Pump_pending();
            for (const Received& r : received[3])
                if (r.item == "Unit") _exit(0);
            platform::Sleep_ms(2);
        }
        _exit(3);
    }
    ASSERT_TRUE(Serve_until([&] { return received[c.slot].size() == 1; }));  // the controller's pairing
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the late gateway was not told its unit";
    EXPECT_FALSE(Hub_logged("stopped reading"));
}

TEST_F(HubTest, AHubRestartsOverTheSocketOfADeadOneButNeverBesideALiveOne)
{
    // What a hub that died leaves behind: its socket file, and one of an instance that died too.
    std::string reason;
    const int dead_hub = platform::Link_listen(dir + "/QRA_47", reason);
    const int dead_instance = platform::Link_listen(dir + "/QRC_38.99999", reason);
    ASSERT_GE(dead_hub, 0);
    ASSERT_GE(dead_instance, 0);
    close(dead_hub);
    close(dead_instance);

    const pid_t first = Start_hub();
    EXPECT_TRUE(Serve_until([&] { return Hub_logged("removed the stale socket QRC_38.99999"); }));
    const Endpoint& g = Join(47, 101, 0);
    const Endpoint& c = Join(38, 0);
    ASSERT_TRUE(Poke(g, "Win 38 Item", Link_message(820, 101 * 256 + 201, 200, {})));
    EXPECT_TRUE(Serve_until([&] { return Marovels(c.slot).size() == 1; }));

    // A second hub beside the live one gives way.
    Start_hub();
    EXPECT_TRUE(Serve_until([&] { return !Hub_running(); }));
    EXPECT_TRUE(Hub_logged("is served by a running program"));
    hub_pid = first;

    // The hub dies; the instances hear it.
    Kill_hub();
    EXPECT_TRUE(Serve_until([&] { return disconnects[g.slot] > 0 && disconnects[c.slot] > 0; }));

    // A new hub takes the dead one's place, and new instances link through it.
    Start_hub();
    const Endpoint& g2 = Join(47, 101, 0);
    const Endpoint& c2 = Join(38, 0);
    ASSERT_TRUE(Poke(g2, "Win 38 Item", Link_message(820, 101 * 256 + 201, 200, {})));
    EXPECT_TRUE(Serve_until([&] { return Marovels(c2.slot).size() == 1; }));
}

TEST_F(HubTest, TheShellsLinkSendsReceivesConnectsBackAndEndsWithTheHub)
{
    // A controller instance started before any hub: no conversation, sends fail with their line.
    unit_type = UNIT_CONTROLLER;
    g_i47iteration = 0;
    bDoSim2RLM = 0;
    EXPECT_EQ(InitDdeLink(), 0);
    EXPECT_EQ(dde_wait, 1000);
    EXPECT_EQ(bInDDEstartup, 0);
    task_msg* msg = nullptr;
    ASSERT_EQ(Get_buffer(0, &msg), 1);
    std::memset(msg->bytes, 0, sizeof msg->bytes);
    SendViaDDE(msg, 210);
    EXPECT_TRUE(Traced("DdeClientTransaction SendViaDDE ERROR\n"));

    // The hub comes, finds the controller and is connected back.
    Start_hub();
    ASSERT_TRUE(Serve_until([] { return hA47conv != 0; }));
    EXPECT_TRUE(Traced("38 to 47 started HCONV:"));
    const Endpoint& g = Join(47, 101, 0);

    // An outgoing message of 600 bytes' length goes as 528, its length word mended.
    ASSERT_EQ(Get_buffer(0, &msg), 1);
    std::memset(msg->bytes, 0xA5, sizeof msg->bytes);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, 822);
    Msg_set_src(msg, 200);
    Msg_set_dst(msg, 101 * 256 + 201);
    Msg_set_flags(msg, 0x41);  // the gateway's port, Ethernet port 1
    Msg_set_len(msg, 600);
    SendViaDDE(msg, 210);
    EXPECT_TRUE(Traced("Message (fc=822) length changed from 600 to 528\n"));
    ASSERT_TRUE(Serve_until([&] { return Marovels(g.slot).size() == 1; }));
    const std::vector<uint8_t> got = Marovels(g.slot)[0].bytes;
    ASSERT_EQ(got.size(), 542u);
    EXPECT_EQ(got[12] | got[13] << 8, 528);
    EXPECT_EQ(got[2] | got[3] << 8, 822);
    EXPECT_EQ(got[541], 0xA5);

    // Load progress reaches the hub.
    SendDdePct(100);
    EXPECT_TRUE(Serve_until([&] { return Hub_logged("database load 100% (complete)"); }));

    // The hub goes away: the instance closes its side and shuts down.
    Kill_hub();
    ASSERT_TRUE(Serve_until([] { return shutdowns == 1; }));
    EXPECT_TRUE(Traced("QRA47 Server has disconnected from 38."));
    EXPECT_EQ(hA47conv, 0u);
}

TEST_F(HubTest, AGatewayWithAnInstanceDigitReachesTheHubsChannelOfThatDigit)
{
    Start_hub();
    unit_type = UNIT_GATEWAY;
    g_i47iteration = 3;
    bDoSim2RLM = 0;
    this_unit_addr = 101;
    EXPECT_EQ(InitDdeLink(), 1);
    EXPECT_EQ(dde_wait, -1);
    EXPECT_TRUE(Traced("38 to 47 started HCONV:"));
    EXPECT_TRUE(Traced("ITER:3\n"));
    EXPECT_TRUE(Serve_until([&] { return Hub_logged("(Win 383, unit 101, talks to 0, channel QRA 473)"); }));
    this_unit_addr = 0;
}

}  // namespace

}  // namespace hub_test_file
