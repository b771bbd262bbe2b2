// Round trips of the link between instances. BM_LinkFrameRoundTrip: a 542-byte poke frame and
// its reply over one connected pair of link sockets (framing, checks and the socket). Then
// BM_LinkHubRoundTrip: a gateway endpoint pokes a link message to a controller endpoint in
// another process through the hub program, synchronously as a controller does, and the
// controller's answer comes back through the hub: the whole road of a request and its reply.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/link_socket.h"
#include "platform/loop.h"
#include "win/dde.h"

// Measures link traffic at two levels. The first benchmark holds both socket ends in one thread
// and alternates writes and reads. The second starts a hub process, forks a controller that talks
// to it, and plays the gateway itself; its pokes reach Controller_callback in the child, whose
// answers come back to Gateway_callback and raise a counter that the timed loop waits on. Socket
// paths lie in a fresh temporary folder, removed at the end.
extern "C" char** environ;

namespace {

// mkdtemp replaces the X characters in place, so it needs the writable string; an empty result
// means that no folder was made.
std::string Fresh_folder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "win38_link_bench_XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// Returns the next frame, taking what the reader already holds before waiting on the socket,
// because one read may bring more than one frame. A second without data, a closed connection or a
// read error gives false.
bool Read_frame(int fd, platform::Link_frame_reader& reader, platform::Link_frame& f)
{
    std::string reason;
    for (;;) {
        if (reader.Next(f, reason) == platform::Link_frame_reader::Result::frame) return true;
        if (!platform::Link_wait_readable(fd, 1000) || platform::Link_read_into(fd, reader) <= 0) return false;
    }
}

void BM_LinkFrameRoundTrip(benchmark::State& state)
{
    const std::string dir = Fresh_folder();
    std::string reason;
    const int server = platform::Link_listen(dir + "/s", reason);
    const int a = platform::Link_connect(dir + "/s", reason);
    // Connecting before accepting works in a single thread because the listening socket queues the
    // pending connection.
    platform::Link_wait_readable(server, 1000);
    const int b = platform::Link_accept(server, reason);
    if (server < 0 || a < 0 || b < 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    std::vector<uint8_t> poke, reply;
    // Both frames are encoded once, ahead of the loop, so encoding is not part of the measured
    // time.
    platform::Link_encode({platform::LINK_FRAME_POKE, 1, "QRC 38 Item", std::vector<uint8_t>(542, 0x5A)}, poke);
    platform::Link_encode({platform::LINK_FRAME_POKE_REPLY, 0, "", {0x00, 0x80}}, reply);
    // One reader for each end, so that bytes left over from one direction do not mix with the
    // other.
    platform::Link_frame_reader ra, rb;
    platform::Link_frame f;
    for (auto _ : state) {
        platform::Link_write_all(a, poke.data(), poke.size());
        Read_frame(b, rb, f);
        platform::Link_write_all(b, reply.data(), reply.size());
        Read_frame(a, ra, f);
    }
    state.counters["round_trips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    close(a);
    close(b);
    close(server);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LinkFrameRoundTrip);

// The controller's side: every link message it gets is answered to its sender's unit.
HCONV controller_conv = 0;
uintptr_t Controller_callback(unsigned type, unsigned, HCONV, const char*, const char* item, HDDEDATA data, uintptr_t,
                              uintptr_t)
{
    if (type == XTYP_CONNECT) return 1;
    // The type is tested first, so item and data are used for pokes alone. The size test covers
    // the bytes swapped below. Other pokes are acknowledged without an answer.
    if (type != XTYP_POKE || std::string(item) != "Marovel" || data->size < 14) return type == XTYP_POKE ? DDE_FACK : 0;
    std::vector<uint8_t> answer(data->bytes, data->bytes + data->size);
    // With the request built below, bytes 4 to 7 go from 201, 101, 200, 0 to 200, 0, 201, 101.
    std::swap(answer[4], answer[6]);  // source and destination change places
    std::swap(answer[5], answer[7]);
    DdeClientTransaction(answer.data(), uint32_t(answer.size()), controller_conv, "QRC 38 Item", CF_TEXT, XTYP_POKE,
                         1000, nullptr);
    return DDE_FACK;
}

int answers = 0;
uintptr_t Gateway_callback(unsigned type, unsigned, HCONV, const char*, const char* item, HDDEDATA, uintptr_t,
                           uintptr_t)
{
    if (type == XTYP_CONNECT) return 1;
    if (type == XTYP_POKE && std::string(item) == "Marovel") ++answers;
    return type == XTYP_POKE ? DDE_FACK : 0;
}

void BM_LinkHubRoundTrip(benchmark::State& state)
{
    const std::string hub = platform::Link_program_beside_self("win38_hub");
    const std::string dir = Fresh_folder();
    if (hub.empty() || dir.empty()) {
        state.SkipWithError("no hub program beside the benchmarks");
        return;
    }
    // Set before the spawn and the fork, so that both child processes inherit the same folder.
    setenv("WIN38_RUNTIME", dir.c_str(), 1);
    std::string arg0 = hub;
    char* argv[] = {arg0.data(), nullptr};
    pid_t hub_pid = -1;
    posix_spawn(&hub_pid, hub.c_str(), nullptr, nullptr, argv, environ);
    // Gives the hub up to 500 * 10 ms, about five seconds, to open its socket before anyone
    // connects.
    for (int i = 0; i < 500 && !platform::Link_socket_alive(dir + "/QRA_47"); ++i) platform::Sleep_ms(10);

    const pid_t controller = fork();
    if (controller == 0) {
        platform::Loop_init(platform::Clock_mode::real);
        uint32_t inst = 0;
        DdeInitialize(&inst, Controller_callback, APPCLASS_STANDARD, 0);
        platform::Link_connect_info me;
        me.mode = 38;
        Dde_set_identity(inst, me);
        DdeNameService(inst, "QRC 38");
        // The child sets its own copy of the global; the parent's stays 0 after the fork.
        controller_conv = DdeConnect(inst, "QRA 47", "MsgTopic");
        platform::Run();
        // _exit skips the exit handlers and stdio buffers inherited from the benchmark process.
        _exit(0);
    }
    platform::Loop_init(platform::Clock_mode::real);
    uint32_t inst = 0;
    DdeInitialize(&inst, Gateway_callback, APPCLASS_STANDARD, 0);
    platform::Link_connect_info me;
    me.mode = 47;
    me.unit = 101;
    Dde_set_identity(inst, me);
    DdeNameService(inst, "Win 38");
    const HCONV conv = DdeConnect(inst, "QRA 47", "MsgTopic");
    std::vector<uint8_t> msg(14 + 64, 0);
    msg[2] = 0x36;  // 822
    msg[3] = 0x03;
    msg[4] = 201;
    msg[5] = 101;
    msg[6] = 200;
    msg[12] = 64;
    // Wait until the controller answers at all (its conversation with the hub is up).
    answers = 0;
    // A poke sent before the controller has connected may get no answer, so it is repeated up to
    // 200 times, with about 20 ms of pumping after each.
    for (int i = 0; i < 200 && answers == 0; ++i) {
        DdeClientTransaction(msg.data(), uint32_t(msg.size()), conv, "Win 38 Item", CF_TEXT, XTYP_POKE, 1000, nullptr);
        for (int j = 0; j < 20 && answers == 0; ++j) {
            platform::Pump_pending();
            platform::Sleep_ms(1);
        }
    }
    // Marking the error makes the timed loop run no iterations, while the cleanup below still ends
    // the child processes.
    if (answers == 0) state.SkipWithError("the controller did not answer");
    for (auto _ : state) {
        // Taken before sending, because the answer may already be counted during the synchronous
        // transaction; with 7 answers so far the wait ends at 8.
        const int want = answers + 1;
        DdeClientTransaction(msg.data(), uint32_t(msg.size()), conv, "Win 38 Item", CF_TEXT, XTYP_POKE, 1000, nullptr);
        while (answers < want && platform::Pump_one()) {
        }
    }
    state.counters["round_trips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DdeUninitialize(inst);
    // The controller runs its loop until killed, and it must be gone before the wait for the hub,
    // which would otherwise block.
    kill(controller, SIGKILL);
    waitpid(controller, nullptr, 0);
    waitpid(hub_pid, nullptr, 0);  // it ends with its last instance
    unsetenv("WIN38_RUNTIME");
    std::filesystem::remove_all(dir);
}
// Much of the round trip is spent in other processes, which this process's CPU time would miss, so
// wall time is used.
BENCHMARK(BM_LinkHubRoundTrip)->UseRealTime();

}  // namespace
