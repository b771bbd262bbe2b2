// The link's exchange library over the link sockets.
//
// Each library instance may register one service (a listening socket watched by the loop) and
// open client conversations. A conversation is one connected socket: frames are read by a loop
// watch, and a connect request, poke or end of the peer turns into a call of the instance's
// callback. A frame that breaks the rules is dropped with an error line; a stream that can no
// longer be framed is closed as if the peer had gone.
#include "win/dde.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>

#include "kernel/shell.h"
#include "platform/loop.h"

namespace {

// Longest time DdeConnect blocks its caller while it waits for the peer's answer.
constexpr int CONNECT_WAIT_MS = 1000;

// One connected socket, owned by the conversations map and freed by Close_conv. Code that runs a
// callback keeps the handle and looks the record up again, since the callback may have closed it.
struct Conversation {
    HCONV handle = 0;
    uint32_t inst = 0;
    int fd = -1;
    bool client = false;     // opened by this side (DdeConnect)
    bool connected = false;  // server side: the connect request was accepted
    std::string service, topic;
    // Holds the bytes of a frame that has arrived in part until a later read completes it. Drain
    // and Wait_frame share it.
    platform::Link_frame_reader reader;
    // A synchronous poke waiting for its reply, and what came.
    bool waiting_reply = false;
    bool got_reply = false;
    uint16_t reply = 0;
};

// One library user. A listen_fd of 0 or more means that its service is registered and that
// socket_path names a file to remove.
struct Instance {
    uint32_t id = 0;
    PFNCALLBACK callback = nullptr;
    std::string dir;
    std::string service;
    std::string socket_file;
    std::string socket_path;
    int listen_fd = -1;
    unsigned last_error = DMLERR_NO_ERROR;
    platform::Link_connect_info identity;
};

// A std::map leaves its elements in place when others are added or erased, so an Instance pointer
// holds until that instance is erased.
std::map<uint32_t, Instance> instances;
std::map<HCONV, std::unique_ptr<Conversation>> conversations;
// Both counters start at 1 because 0 stands for no conversation in DdeConnect's result and in the
// callback's arguments.
uint32_t next_inst = 1;
HCONV next_conv = 1;

Instance* Find_instance(uint32_t id)
{
    auto it = instances.find(id);
    return it == instances.end() ? nullptr : &it->second;
}

Conversation* Find_conv(HCONV h)
{
    auto it = conversations.find(h);
    return it == conversations.end() ? nullptr : it->second.get();
}

// A frame that cannot be encoded sends nothing. The caller gets the same false as for a failed
// write.
bool Send_frame(int fd, const platform::Link_frame& frame)
{
    std::vector<uint8_t> bytes;
    if (!platform::Link_encode(frame, bytes)) return false;
    return platform::Link_write_all(fd, bytes.data(), bytes.size());
}

// Ends a conversation without telling the callback; Lost_conv is the variant that tells it.
// Pointers to the record are invalid afterwards.
void Close_conv(HCONV h)
{
    auto it = conversations.find(h);
    if (it == conversations.end()) return;
    if (it->second->fd >= 0) {
        // The watch goes before the descriptor is closed, because the system may give the same
        // number to the next socket opened.
        platform::Unwatch_fd(it->second->fd);
        close(it->second->fd);
    }
    conversations.erase(it);
}

// The peer went away (or its stream broke): the callback hears of it, then it is gone.
void Lost_conv(HCONV h)
{
    Conversation* c = Find_conv(h);
    if (!c) return;
    const uint32_t inst = c->inst;
    // Taken before Close_conv frees the record. A server conversation whose connect request was
    // not accepted ends silently, as the callback was never given its handle.
    const bool tell = c->client || c->connected;
    Close_conv(h);
    Instance* in = Find_instance(inst);
    // The record is already gone here, so a DdeDisconnect of h from within the callback returns
    // false and does no harm.
    if (tell && in && in->callback) in->callback(XTYP_DISCONNECT, 0, h, nullptr, nullptr, nullptr, 0, 0);
}

// Handles one complete frame by the side this process has in the conversation. A client takes
// replies; a server takes one connect request and then pokes. The conversation may be gone on
// return.
void Serve_frame(HCONV h, const platform::Link_frame& f)
{
    Conversation* c = Find_conv(h);
    if (!c) return;
    Instance* in = Find_instance(c->inst);
    if (!in) return;
    if (c->client) {
        // A client hears only replies: a synchronous poke's is kept, others are stale.
        if (f.kind == platform::LINK_FRAME_POKE_REPLY && c->waiting_reply) {
            c->got_reply = true;
            c->reply = uint16_t(f.data[0] | f.data[1] << 8);
        } else if (f.kind != platform::LINK_FRAME_POKE_REPLY) {
            PcPrintf("ERROR: link: frame of kind %d on a client conversation dropped\n", f.kind);
        }
        return;
    }
    if (f.kind == platform::LINK_FRAME_CONNECT) {
        // The extra request is ignored and the accepted conversation goes on with its first topic.
        if (c->connected) {
            PcPrintf("ERROR: link: second connect request on one conversation dropped\n");
            return;
        }
        platform::Link_connect_info info;
        std::string reason;
        if (!platform::Link_decode_connect(f.data, info, reason)) {
            PcPrintf("ERROR: link: connect request dropped: %s\n", reason.c_str());
            Close_conv(h);
            return;
        }
        c->service = f.name;
        c->topic = info.topic;
        // The callback decides by its result; non-zero accepts. It gets no handle yet, since the
        // conversation is not established.
        const uintptr_t ok =
            in->callback ? in->callback(XTYP_CONNECT, 0, 0, c->topic.c_str(), c->service.c_str(), nullptr, 0, 0) : 0;
        // The callback may have ended the instance or this conversation, so the old pointer must
        // not be used.
        c = Find_conv(h);
        if (!c) return;
        platform::Link_frame reply;
        reply.kind = platform::LINK_FRAME_CONNECT_REPLY;
        // The format field carries the answer: 1 accepts and 0 refuses. DdeConnect tests for
        // exactly 1.
        reply.format = ok ? 1 : 0;
        // A refusal is still sent before closing, so the client learns of it without waiting for
        // its time-out.
        if (!Send_frame(c->fd, reply) || !ok) {
            Close_conv(h);
            return;
        }
        c->connected = true;
        return;
    }
    if (f.kind == platform::LINK_FRAME_POKE) {
        if (!c->connected) {
            PcPrintf("ERROR: link: poke before the connect request dropped\n");
            Close_conv(h);
            return;
        }
        // Points into the frame's own bytes, which Drain holds until this call returns. A callback
        // that needs the data later must copy it.
        const Dde_data data{f.data.data(), uint32_t(f.data.size())};
        const std::string item = f.name;
        // Copied because the callback may close the conversation and free its strings while it is
        // still using them.
        const std::string topic = c->topic;
        const uintptr_t result =
            in->callback ? in->callback(XTYP_POKE, f.format, h, topic.c_str(), item.c_str(), &data, 0, 0) : 0;
        c = Find_conv(h);
        if (!c) return;
        platform::Link_frame reply;
        reply.kind = platform::LINK_FRAME_POKE_REPLY;
        // The low 16 bits of the callback's result travel low byte first: 0x1234 is sent as 34 12.
        // DdeClientTransaction puts them together in the same order.
        reply.data = {uint8_t(result & 0xFF), uint8_t((result >> 8) & 0xFF)};
        if (!Send_frame(c->fd, reply)) Lost_conv(h);
        return;
    }
    PcPrintf("ERROR: link: frame of kind %d on a server conversation dropped\n", f.kind);
}

// Reads what the conversation has and serves each frame. Returns false when it is gone.
bool Drain(HCONV h)
{
    Conversation* c = Find_conv(h);
    if (!c) return false;
    // Results 0 and -1 both count as the end of the peer. Any other result goes on to the frames
    // already buffered.
    const int n = platform::Link_read_into(c->fd, c->reader);
    if (n == 0 || n == -1) {
        Lost_conv(h);
        return false;
    }
    for (;;) {
        // Looked up for every frame, because serving the one before may have closed the
        // conversation.
        c = Find_conv(h);
        if (!c) return false;
        platform::Link_frame f;
        std::string reason;
        const auto r = c->reader.Next(f, reason);
        if (r == platform::Link_frame_reader::Result::need_more) return true;
        if (r == platform::Link_frame_reader::Result::bad_frame) {
            PcPrintf("ERROR: link: bad frame dropped: %s\n", reason.c_str());
            // The reader can still find the next frame after a bad one, so the conversation
            // continues. After a broken result it cannot, and the conversation is closed.
            continue;
        }
        if (r == platform::Link_frame_reader::Result::broken) {
            PcPrintf("ERROR: link: conversation closed: %s\n", reason.c_str());
            Lost_conv(h);
            return false;
        }
        Serve_frame(h, f);
    }
}

void Watch_conv(HCONV h)
{
    Conversation* c = Find_conv(h);
    if (!c) return;
    // The watch captures the handle instead of a pointer, so an event for a closed conversation
    // finds nothing and ends quietly.
    platform::Watch_fd(c->fd, false, [h](int, bool, bool) { Drain(h); });
}

// At the end of the process every registered service's socket file goes with it.
void Remove_socket_files()
{
    for (auto& [id, in] : instances)
        if (in.listen_fd >= 0) unlink(in.socket_path.c_str());
}

// Takes over the descriptor, which Close_conv later closes. Watching it is left to the caller,
// because DdeConnect must first read the connect reply itself.
HCONV Add_conv(uint32_t inst, int fd, bool client)
{
    auto c = std::make_unique<Conversation>();
    c->handle = next_conv++;
    c->inst = inst;
    c->fd = fd;
    c->client = client;
    const HCONV h = c->handle;
    conversations[h] = std::move(c);
    return h;
}

void Accept_ready(uint32_t inst)
{
    Instance* in = Find_instance(inst);
    if (!in) return;
    // Takes all connections waiting at the listening socket: -1 ends the loop, and -2 reports one
    // that failed and goes on with the next. An accepted socket stays unconnected until its
    // connect request is served.
    for (;;) {
        std::string reason;
        const int fd = platform::Link_accept(in->listen_fd, reason);
        if (fd == -1) return;
        if (fd == -2) {
            PcPrintf("ERROR: link: %s\n", reason.c_str());
            continue;
        }
        Watch_conv(Add_conv(inst, fd, false));
    }
}

// The socket file serving a service: its own name, else without its last digit.
std::string Service_path(const std::string& dir, const std::string& service)
{
    std::string path = platform::Link_socket_path(dir, platform::Link_socket_file(service));
    if (!path.empty() && platform::Link_socket_alive(path)) return path;
    // For "Unit3" without a live socket this gives the path of "Unit". A final 0 is not cut, nor
    // is a name of one character. The shorter path is not probed here; Link_connect finds out
    // whether it answers.
    if (service.size() > 1 && service.back() >= '1' && service.back() <= '9')
        return platform::Link_socket_path(dir, platform::Link_socket_file(service.substr(0, service.size() - 1)));
    return path;
}

// Reads frames of one conversation until it has a complete one of the wanted kind; false on
// time-out or when the peer went away (then *gone).
bool Wait_frame(Conversation* c, uint8_t kind, int timeout_ms, platform::Link_frame& out, bool* gone)
{
    *gone = false;
    // Host time: a reply is awaited in real time also when the loop's clock is virtual.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Frames already buffered are taken before waiting, since the socket may have nothing more
        // to deliver.
        platform::Link_frame f;
        std::string reason;
        const auto r = c->reader.Next(f, reason);
        if (r == platform::Link_frame_reader::Result::frame) {
            if (f.kind == kind) {
                out = std::move(f);
                return true;
            }
            // A frame of another kind is discarded here and does not reach Serve_frame later.
            continue;
        }
        if (r == platform::Link_frame_reader::Result::bad_frame) {
            PcPrintf("ERROR: link: bad frame dropped: %s\n", reason.c_str());
            continue;
        }
        if (r == platform::Link_frame_reader::Result::broken) {
            PcPrintf("ERROR: link: conversation closed: %s\n", reason.c_str());
            *gone = true;
            return false;
        }
        // Worked out anew in each round, so a peer sending in small pieces cannot stretch the
        // wait. Of 1000 ms with 300 used, at most 700 remain.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Running out of time leaves *gone false, which lets the caller keep the conversation
        // open.
        if (left.count() <= 0 || !platform::Link_wait_readable(c->fd, int(left.count()))) return false;
        const int n = platform::Link_read_into(c->fd, c->reader);
        if (n == 0 || n == -1) {
            *gone = true;
            return false;
        }
    }
}

}  // namespace

// The last two parameters are ignored. On failure *inst is left as it was and no instance exists.
unsigned DdeInitialize(uint32_t* inst, PFNCALLBACK callback, uint32_t, uint32_t)
{
    if (!inst) return DMLERR_INVALIDPARAMETER;
    std::string reason;
    const std::string dir = platform::Link_runtime_dir(reason);
    if (dir.empty()) {
        PcPrintf("ERROR: link: %s; this instance runs unlinked, no other instance can reach it "
                 "(WIN38_RUNTIME names a folder for the link)\n", reason.c_str());
        return DMLERR_SYS_ERROR;
    }
    Instance in;
    in.id = next_inst++;
    in.callback = callback;
    in.dir = dir;
    instances[in.id] = in;
    *inst = in.id;
    return DMLERR_NO_ERROR;
}

bool DdeUninitialize(uint32_t inst)
{
    Instance* in = Find_instance(inst);
    if (!in) return false;
    std::vector<HCONV> mine;
    // The handles are collected first because Close_conv erases from the map this loop walks.
    // Closing them this way sends the instance's own callback no XTYP_DISCONNECT.
    for (auto& [h, c] : conversations)
        if (c->inst == inst) mine.push_back(h);
    for (HCONV h : mine) Close_conv(h);
    if (in->listen_fd >= 0) {
        platform::Unwatch_fd(in->listen_fd);
        close(in->listen_fd);
        unlink(in->socket_path.c_str());
    }
    // Last, since the descriptor and the socket path above are read from this record.
    instances.erase(inst);
    return true;
}

bool DdeNameService(uint32_t inst, const char* service)
{
    Instance* in = Find_instance(inst);
    // An instance can register one service; a further call fails and leaves the first one working.
    if (!in || !service || !*service || in->listen_fd >= 0) {
        if (in) in->last_error = DMLERR_INVALIDPARAMETER;
        return false;
    }
    in->service = service;
    // The process id, and from instance 2 on the instance id, keep file names apart. In process
    // 4711 the name ends in ".4711" for instance 1 and in ".4711-2" for instance 2.
    in->socket_file = platform::Link_socket_file(service) + "." + std::to_string(getpid()) +
                      (inst > 1 ? "-" + std::to_string(inst) : std::string());
    in->socket_path = platform::Link_socket_path(in->dir, in->socket_file);
    // This text is reported when the path is empty, as Link_listen is then not called to give its
    // own reason.
    std::string reason = "socket path too long";
    const int fd = in->socket_path.empty() ? -1 : platform::Link_listen(in->socket_path, reason);
    if (fd < 0) {
        PcPrintf("ERROR: link: %s\n", reason.c_str());
        in->last_error = DMLERR_SYS_ERROR;
        return false;
    }
    // Set after listening has succeeded, because this field marks the service as registered for
    // later calls and for the clean-up at exit.
    in->listen_fd = fd;
    static bool cleanup_registered = false;
    // One exit handler serves all instances, so it is registered once per process.
    if (!cleanup_registered) {
        cleanup_registered = true;
        std::atexit(Remove_socket_files);
    }
    platform::Watch_fd(fd, false, [inst](int, bool, bool) { Accept_ready(inst); });
    return true;
}

// Connects, sends the request and blocks for the answer. Returns a handle when the server
// accepted, otherwise 0 with nothing left open.
HCONV DdeConnect(uint32_t inst, const char* service, const char* topic)
{
    Instance* in = Find_instance(inst);
    if (!in) return 0;
    if (!service || !topic) {
        in->last_error = DMLERR_INVALIDPARAMETER;
        return 0;
    }
    // Set in advance so that each failure return below reports it. Success clears it at the end.
    in->last_error = DMLERR_NO_CONV_ESTABLISHED;
    const std::string path = Service_path(in->dir, service);
    if (path.empty()) return 0;
    std::string reason;
    const int fd = platform::Link_connect(path, reason);
    if (fd < 0) return 0;
    const HCONV h = Add_conv(inst, fd, true);
    Conversation* c = Find_conv(h);
    c->service = service;
    c->topic = topic;
    // Works on a copy of the identity, so the topic and socket name filled in here do not change
    // the stored one.
    platform::Link_connect_info info = in->identity;
    info.topic = topic;
    // Empty unless DdeNameService was called before, so a program that wants to give the peer its
    // own socket name must register first.
    info.socket_name = in->socket_file;
    platform::Link_frame f;
    f.kind = platform::LINK_FRAME_CONNECT;
    f.name = service;
    f.data = platform::Link_encode_connect(info);
    platform::Link_frame reply;
    bool gone = false;
    // A failed send, a time-out, a lost peer and a refusal all end alike: the socket is closed and
    // the callback hears nothing.
    if (!Send_frame(fd, f) || !Wait_frame(c, platform::LINK_FRAME_CONNECT_REPLY, CONNECT_WAIT_MS, reply, &gone) ||
        reply.format != 1) {
        Close_conv(h);
        return 0;
    }
    in->last_error = DMLERR_NO_ERROR;
    // From here the loop reads the socket. Until now Wait_frame was its sole reader.
    Watch_conv(h);
    return h;
}

// Sends a poke and, unless the time-out is TIMEOUT_ASYNC, blocks until the reply comes. Returns 1
// on success and 0 on failure, with the reason in the instance's last error.
uintptr_t DdeClientTransaction(const uint8_t* data, uint32_t size, HCONV conv, const char* item, unsigned fmt,
                               unsigned type, uint32_t timeout, uint32_t* result)
{
    if (result) *result = 0;
    Conversation* c = Find_conv(conv);
    if (!c || !c->client) {
        // Without a client conversation the call cannot be tied to one instance, so the error is
        // set on all of them.
        for (auto& [id, in] : instances) in.last_error = DMLERR_NO_CONV_ESTABLISHED;
        return 0;
    }
    // Not null, because DdeUninitialize closes an instance's conversations before it erases the
    // instance.
    Instance* in = Find_instance(c->inst);
    if (type != XTYP_POKE || !item || (!data && size) || size > uint32_t(platform::LINK_DATA_MAX)) {
        in->last_error = DMLERR_INVALIDPARAMETER;
        return 0;
    }
    platform::Link_frame f;
    f.kind = platform::LINK_FRAME_POKE;
    f.format = uint8_t(fmt);
    f.name = item;
    if (size) f.data.assign(data, data + size);
    if (!Send_frame(c->fd, f)) {
        in->last_error = DMLERR_POSTMSG_FAILED;
        return 0;
    }
    // Success here means that the frame was written. *result stays 0, and Serve_frame ignores the
    // reply when the loop reads it.
    if (timeout == TIMEOUT_ASYNC) {
        in->last_error = DMLERR_NO_ERROR;
        return 1;
    }
    platform::Link_frame reply;
    bool gone = false;
    const bool got = Wait_frame(c, platform::LINK_FRAME_POKE_REPLY, int(timeout), reply, &gone);
    if (gone) {
        // The peer's end is told from the loop, never from inside the caller's transaction.
        in->last_error = DMLERR_SERVER_DIED;
        // The handle is captured, so if the caller disconnects before the posted call runs,
        // Lost_conv finds nothing and the callback is not called.
        platform::Post([conv] { Lost_conv(conv); });
        return 0;
    }
    // A time-out does not close the conversation; the caller may try again or disconnect.
    if (!got) {
        in->last_error = DMLERR_POKEACKTIMEOUT;
        return 0;
    }
    const uint16_t answer = uint16_t(reply.data[0] | reply.data[1] << 8);
    // Stored before the acknowledge bit is tested, so the caller can read the server's answer
    // after a refusal too.
    if (result) *result = answer;
    if (!(answer & DDE_FACK)) {
        in->last_error = DMLERR_NOTPROCESSED;
        return 0;
    }
    in->last_error = DMLERR_NO_ERROR;
    return 1;
}

// The caller's own callback is not told, as it ended the conversation itself. A handle already
// closed gives false.
bool DdeDisconnect(HCONV conv)
{
    if (!Find_conv(conv)) return false;
    Close_conv(conv);
    return true;
}

unsigned DdeGetLastError(uint32_t inst)
{
    Instance* in = Find_instance(inst);
    if (!in) return DMLERR_DLL_NOT_INITIALIZED;
    const unsigned e = in->last_error;
    // Reading clears the error, so a second call in a row returns DMLERR_NO_ERROR.
    in->last_error = DMLERR_NO_ERROR;
    return e;
}

// The identity is copied and sent with later connect requests; conversations already open are
// unaffected. An unknown instance is ignored.
void Dde_set_identity(uint32_t inst, const platform::Link_connect_info& identity)
{
    if (Instance* in = Find_instance(inst)) in->identity = identity;
}

// Empty for an unknown instance and before DdeNameService has built the name.
std::string Dde_socket_name(uint32_t inst)
{
    Instance* in = Find_instance(inst);
    return in ? in->socket_file : std::string();
}
