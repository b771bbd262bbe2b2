// The link hub's routing, over the link sockets and the one loop.
#include "tools/hub/hub.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

#include "platform/link_socket.h"
#include "platform/loop.h"

namespace hub {

namespace {

constexpr const char* TOPIC = "MsgTopic";
constexpr const char* HUB_SERVICE = "QRA 47";
constexpr unsigned FIRST_WAIT_TIMER = 0x4855;
constexpr int LINK_HEADER = 14;
constexpr int LINK_PAYLOAD_MAX = 528;
constexpr uint8_t CF_TEXT = 1;
constexpr uint16_t FACK = 0x8000;
// What an instance may leave unread: beyond this, or when nothing of it was taken for
// STALL_MS, the instance has stopped draining and is dropped, so it never holds up the others.
// An instance that has not yet accepted the hub's conversation is not timed: it connects to
// the hub before its start is done (its database, its device library), which on a busy machine
// can take longer than any fixed wait; what waits for it is bounded by the poke count instead.
constexpr size_t QUEUE_LIMIT = 256 * 1024;
constexpr uint32_t STALL_MS = 5000;
constexpr unsigned STALL_TIMER = 0x4856;
constexpr uint32_t STALL_CHECK_MS = 200;
// The notice that ends a connection between two units, as the link task sends it: function
// code 814 from link task to link task (task id 200), class 1, no reply wanted, no payload.
constexpr uint16_t END_CONNECTION = 814;
constexpr uint8_t LINK_TASK = 200;
constexpr uint8_t NO_REPLY = 2;
// A gateway's connect request, and the notice a controller refuses one with: its reason byte
// (no available connections) and the reason's text.
constexpr uint16_t CONNECT_REQUEST = 821;
constexpr uint16_t CONNECTION_NOTICE = 32778;
constexpr uint8_t NO_AVAILABLE_CONNECTIONS = 101;
constexpr char NO_AVAILABLE_CONNECTIONS_TEXT[] = "No available connections on QR7-MV430";

void Default_log(const char* line) { std::fprintf(stderr, "%s", line); }
void (*log_fn)(const char*) = Default_log;

void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* fmt, ...)
{
    char line[512];
    const int n = std::snprintf(line, sizeof line, "win38_hub: ");
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line + n, sizeof line - size_t(n), fmt, ap);
    va_end(ap);
    log_fn(line);
}

// Bytes on their way to one stream, written as the peer takes them; never waited for.
struct Out_stream {
    std::vector<uint8_t> bytes;
    size_t sent = 0;           // bytes of `bytes` already written
    uint32_t stuck_since = 0;  // tick of the first write that left bytes behind; 0 when drained
    int watched = -1;          // whether its watch asks for room to write (-1 not set yet)
    size_t Pending() const { return bytes.size() - sent; }
};

// One instance: the conversation it opened with the hub (in) and the one the hub opened with
// its own service (out). A gateway is paired with one controller (partner); a controller's
// gateways are the members whose partner it is.
struct Member {
    std::string socket_name;
    std::string service;
    platform::Link_connect_info info;
    bool announced = false;  // its connect record arrived
    int in_fd = -1;
    int out_fd = -1;
    bool out_ready = false;  // the instance accepted the hub's conversation
    platform::Link_frame_reader out_reader;
    std::vector<platform::Link_frame> out_queue;  // pokes before the instance accepted
    Out_stream in_send, out_send;
    std::string partner;          // a gateway's controller (socket name)
    bool partner_lost = false;    // a gateway whose controller left: never paired again
    bool leaving = false;         // being dropped; nothing more is sent to it
    // The connect request of a gateway not yet paired, delivered when it is.
    std::vector<uint8_t> held_connect;
};

// A connection accepted on the hub's socket, until its connect record names its instance.
struct Inbound {
    int fd = -1;
    platform::Link_frame_reader reader;
    std::string member;  // socket name once connected
};

Hub_options opts;
int listen_fd = -1;
std::string listen_path;
std::map<std::string, std::unique_ptr<Member>> members;
std::map<int, std::unique_ptr<Inbound>> inbound;
long routed = 0, dropped = 0;
bool anyone_came = false;

void Forget(const std::string& name, const char* why);
void Try_pairing(Member* m);
void Out_readable(const std::string& name);
void Inbound_readable(int fd);

Member* Find(const std::string& name)
{
    auto it = members.find(name);
    return it == members.end() ? nullptr : it->second.get();
}

// Drops an instance from the loop, after the event being served: it may be the sender or the
// receiver of what is being routed.
void Drop_later(Member* m, const std::string& why)
{
    if (m->leaving) return;
    m->leaving = true;
    const std::string name = m->socket_name;
    platform::Post([name, why] { Forget(name, why.c_str()); });
}

// The watch of one of an instance's streams: reads what comes, and writes what waits while
// there is something to write.
void Watch_member_fd(const std::string& name, int fd, bool in_side, bool want_write);

// Writes what the stream has waiting, as far as the peer takes it without waiting.
void Flush(Member* m, bool in_side)
{
    Out_stream& s = in_side ? m->in_send : m->out_send;
    const int fd = in_side ? m->in_fd : m->out_fd;
    if (fd < 0 || m->leaving) return;
    const size_t before = s.Pending();
    while (s.Pending() > 0) {
        const long n = platform::Link_write_some(fd, s.bytes.data() + s.sent, s.Pending());
        if (n < 0) return Drop_later(m, "its stream broke");
        if (n == 0) break;
        s.sent += size_t(n);
    }
    if (s.Pending() == 0) {
        s.bytes.clear();
        s.sent = 0;
        s.stuck_since = 0;
    } else if (s.stuck_since == 0 || s.Pending() < before) {
        // Waiting for room; a peer that takes something is not stuck.
        s.stuck_since = platform::Tick_count() | 1u;
    }
    const int want_write = s.Pending() > 0 ? 1 : 0;
    if (s.watched != want_write) {
        s.watched = want_write;
        Watch_member_fd(m->socket_name, fd, in_side, want_write != 0);
    }
}

void Watch_member_fd(const std::string& name, int fd, bool in_side, bool want_write)
{
    platform::Watch_fd(fd, want_write, [name, in_side](int f, bool readable, bool writable) {
        if (writable) {
            Member* m = Find(name);
            if (!m) return;
            Flush(m, in_side);
        }
        if (!readable) return;
        if (in_side) Inbound_readable(f);
        else Out_readable(name);
    });
}

// Queues a frame on one of the instance's streams and writes what the peer takes now.
void Queue(Member* m, bool in_side, const platform::Link_frame& f)
{
    if (m->leaving) return;
    Out_stream& s = in_side ? m->in_send : m->out_send;
    if (s.Pending() + platform::LINK_FRAME_HEADER + platform::LINK_FRAME_BODY_MAX > QUEUE_LIMIT) {
        Log("ERROR: %s has %zu bytes unread; it is dropped\n", m->socket_name.c_str(), s.Pending());
        return Drop_later(m, "it stopped reading");
    }
    if (!platform::Link_encode(f, s.bytes)) {
        Log("ERROR: frame for %s over its limits not sent\n", m->socket_name.c_str());
        return;
    }
    Flush(m, in_side);
}

// Drops every instance that has taken nothing of what waits for it for STALL_MS.
void Check_stalls()
{
    const uint32_t now = platform::Tick_count();
    for (auto& [name, m] : members) {
        for (const Out_stream* s : {&m->in_send, &m->out_send}) {
            if (m->leaving || s->Pending() == 0 || s->stuck_since == 0) continue;
            if (s == &m->out_send && !m->out_ready) continue;  // not yet accepted: bounded by count
            if (now - s->stuck_since < STALL_MS) continue;
            Log("ERROR: %s took nothing of what waits for it (%zu bytes) for %u ms; it is dropped\n", name.c_str(),
                s->Pending(), unsigned(STALL_MS));
            Drop_later(m.get(), "it stopped reading");
        }
    }
}

// The answer to a connect request on a connection that has no instance (a refusal): written
// if the peer takes it at once, never waited for.
void Reply_once(int fd, uint8_t answer)
{
    platform::Link_frame f;
    f.kind = platform::LINK_FRAME_CONNECT_REPLY;
    f.format = answer;
    std::vector<uint8_t> bytes;
    if (platform::Link_encode(f, bytes)) platform::Link_write_some(fd, bytes.data(), bytes.size());
}

void Reply(Member* m, uint8_t kind, uint16_t value)
{
    platform::Link_frame f;
    f.kind = kind;
    if (kind == platform::LINK_FRAME_CONNECT_REPLY) f.format = uint8_t(value);
    else f.data = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
    Queue(m, true, f);
}

// The service of an instance's socket file "<service>.<pid>[-k]" (blanks written as '_'), or
// "" when the name is not of that form or names no instance service.
std::string Service_of_socket(const std::string& file)
{
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= file.size()) return "";
    for (size_t i = dot + 1; i < file.size(); ++i)
        if (!((file[i] >= '0' && file[i] <= '9') || file[i] == '-')) return "";
    std::string service = file.substr(0, dot);
    for (char& c : service)
        if (c == '_') c = ' ';
    if (service == "QRC 38" || service == "Win 38") return service;
    if (service.size() == 7 && service.compare(0, 6, "Win 38") == 0 && service[6] >= '1' && service[6] <= '9')
        return service;
    return "";
}

bool Hub_service(const std::string& s)
{
    if (s == HUB_SERVICE) return true;
    return s.size() == 7 && s.compare(0, 6, HUB_SERVICE) == 0 && s[6] >= '1' && s[6] <= '9';
}

void Close_fd(int& fd)
{
    if (fd < 0) return;
    platform::Unwatch_fd(fd);
    close(fd);
    fd = -1;
}

void Check_empty()
{
    if (members.empty() && anyone_came && opts.end_when_empty) {
        Log("the last instance has gone; the hub ends\n");
        platform::Quit(0);
    }
}

void Poke(Member* m, const char* item, const uint8_t* data, size_t size)
{
    platform::Link_frame f;
    f.kind = platform::LINK_FRAME_POKE;
    f.format = CF_TEXT;
    f.name = item;
    f.data.assign(data, data + size);
    if (!m->out_ready) {
        // Until the instance accepts the hub's conversation: bounded by count, never timed.
        if (m->leaving) return;
        if (m->out_queue.size() >= QUEUE_LIMIT / 1024) {
            Log("ERROR: %s has not accepted the hub's conversation with %zu pokes waiting; it is dropped\n",
                m->socket_name.c_str(), m->out_queue.size());
            return Drop_later(m, "it stopped reading");
        }
        m->out_queue.push_back(std::move(f));
        return;
    }
    Queue(m, false, f);
}

// Tells an instance that a unit it was linked with has gone, as that unit's link task would
// have: the end-of-connection notice from the departed unit's link task to its own.
// A message from one unit's link task to another's, as a link task sends it (no reply wanted),
// with its payload.
std::vector<uint8_t> Link_task_message(uint16_t code, uint8_t from_unit, uint8_t to_unit, uint8_t path, uint8_t cls,
                                       uint8_t seq, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> d(LINK_HEADER, 0);
    d[2] = uint8_t(code & 0xFF);
    d[3] = uint8_t(code >> 8);
    d[4] = LINK_TASK;
    d[5] = from_unit;
    d[6] = LINK_TASK;
    d[7] = to_unit;
    d[9] = seq;
    d[10] = uint8_t((path & 3) << 6 | cls);
    d[11] = NO_REPLY;
    d[12] = uint8_t(payload.size() & 0xFF);
    d[13] = uint8_t(payload.size() >> 8);
    d.resize(LINK_HEADER + payload.size());
    if (!payload.empty()) std::memcpy(d.data() + LINK_HEADER, payload.data(), payload.size());
    return d;
}

void Tell_gone(Member* to, const Member* gone, uint8_t path)
{
    const std::vector<uint8_t> d = Link_task_message(END_CONNECTION, gone->info.unit, to->info.unit, path, 1, 0, {});
    Log("told %s (unit %d) that unit %d has gone\n", to->socket_name.c_str(), to->info.unit, gone->info.unit);
    Poke(to, "Marovel", d.data(), d.size());
}

void Forget(const std::string& name, const char* why)
{
    auto it = members.find(name);
    if (it == members.end()) return;
    Member* m = it->second.get();
    Log("instance %s (unit %d) left: %s\n", name.c_str(), m->info.unit, why);
    m->leaving = true;
    // Its partners hear of it at once: a controller frees the gateway's slot, a gateway whose
    // controller went ends its connection. A gateway never passes to another controller.
    if (m->announced) {
        if (Member* controller = Find(m->partner)) Tell_gone(controller, m, m->info.path);
        for (auto& [other_name, other] : members) {
            if (other->partner != name) continue;
            other->partner.clear();
            other->partner_lost = true;
            Tell_gone(other.get(), m, other->info.path);
        }
    }
    for (auto& [fd, in] : inbound)
        if (in->member == name) in->member.clear();
    if (m->in_fd >= 0) {
        inbound.erase(m->in_fd);
        Close_fd(m->in_fd);
    }
    Close_fd(m->out_fd);
    const std::string controller_name = m->announced ? m->partner : "";
    members.erase(it);
    // A gateway that waited for the port this one held is taken now.
    if (Member* controller = Find(controller_name)) Try_pairing(controller);
    Check_empty();
}

const char* Path_text(uint8_t path)
{
    static const char* const texts[4] = {"Local port", "Ethernet port 1", "Ethernet port 2", "Modem"};
    return path < 4 ? texts[path] : "?";
}

void Tell_unit(Member* m, const Member* other, uint8_t path)
{
    const uint8_t unit[3] = {other->info.unit, other->info.unit, path};
    Poke(m, "Unit", unit, sizeof unit);
}

// Tells a gateway that its controller refuses it a connection for now, as the controller's link
// task would: the connection notice with the reason "no available connections".
void Tell_no_connection(Member* gateway)
{
    std::vector<uint8_t> notice = {NO_AVAILABLE_CONNECTIONS};
    notice.insert(notice.end(), NO_AVAILABLE_CONNECTIONS_TEXT, NO_AVAILABLE_CONNECTIONS_TEXT + sizeof NO_AVAILABLE_CONNECTIONS_TEXT);
    const uint8_t seq = gateway->held_connect.size() > 9 ? gateway->held_connect[9] : 0;  // the request's
    const std::vector<uint8_t> d =
        Link_task_message(CONNECTION_NOTICE, gateway->info.talk_to, gateway->info.unit, gateway->info.path, 0, seq, notice);
    Poke(gateway, "Marovel", d.data(), d.size());
}

void Pair(Member* gateway, Member* controller)
{
    gateway->partner = controller->socket_name;
    Log("gateway %s (unit %d) paired with controller %s (unit %d) on %s\n", gateway->socket_name.c_str(),
        gateway->info.unit, controller->socket_name.c_str(), controller->info.unit, Path_text(gateway->info.path));
    // A controller answers only its own gateways: those whose unit modulo 20 is its number.
    if (gateway->info.unit % 20 != controller->info.unit)
        Log("ERROR: gateway unit %d does not belong to controller %d (that is unit %d or %d); "
            "the controller will not answer it\n",
            gateway->info.unit, controller->info.unit, 100 + controller->info.unit,
            120 + controller->info.unit);
    Tell_unit(gateway, controller, gateway->info.path);
    Tell_unit(controller, gateway, gateway->info.path);
    // What it asked while it waited is asked now, so it loads without asking again.
    if (!gateway->held_connect.empty()) {
        Log("the connect request of %s goes to %s now\n", gateway->socket_name.c_str(), controller->socket_name.c_str());
        Poke(controller, "Marovel", gateway->held_connect.data(), gateway->held_connect.size());
        gateway->held_connect.clear();
    }
}

int Gateways_of(const Member* controller)
{
    int n = 0;
    for (auto& [name, m] : members) n += m->partner == controller->socket_name ? 1 : 0;
    return n;
}

bool Pairable_gateway(const Member* m)
{
    return m->announced && !m->leaving && m->info.mode == 47 && m->partner.empty() && !m->partner_lost;
}

// Whether the controller has a gateway of the gateway's unit on the gateway's port already: the
// messages of both would be one connection to it, so the second is never paired with it.
bool Port_taken(const Member* controller, const Member* gateway)
{
    for (auto& [name, m] : members)
        if (m->partner == controller->socket_name && m->info.unit == gateway->info.unit &&
            m->info.path == gateway->info.path)
            return true;
    return false;
}

// Whether a gateway waits because every controller of the unit it talks to serves another
// gateway of its unit on its port (there is such a controller).
bool Waits_for_port(const Member* gateway)
{
    bool any = false;
    for (auto& [name, m] : members) {
        if (!m->announced || m->leaving || m->info.mode != 38 || m->info.unit != gateway->info.talk_to) continue;
        if (!Port_taken(m.get(), gateway)) return false;
        any = true;
    }
    return any;
}

// A gateway is paired with the controller of the unit it talks to that has the fewest gateways
// (the first that has none, so each of several controllers of one unit gets its own); a
// controller that comes takes the gateways waiting for it.
void Try_pairing(Member* m)
{
    if (!m->announced || m->leaving) return;
    if (m->info.mode == 38) {
        for (auto& [name, other] : members)
            if (Pairable_gateway(other.get()) && other->info.talk_to == m->info.unit && !Port_taken(m, other.get()))
                Pair(other.get(), m);
        return;
    }
    if (!Pairable_gateway(m)) return;
    Member* best = nullptr;
    int best_count = 0;
    bool port_taken = false;
    for (auto& [name, other] : members) {
        Member* o = other.get();
        if (!o->announced || o->leaving || o->info.mode != 38 || o->info.unit != m->info.talk_to) continue;
        if (Port_taken(o, m)) {
            port_taken = true;
            continue;
        }
        const int count = Gateways_of(o);
        if (!best || count < best_count) best = o, best_count = count;
    }
    if (best) Pair(m, best);
    else if (port_taken)
        Log("gateway %s (unit %d) not paired: every controller of unit %d has a gateway of that unit on %s\n",
            m->socket_name.c_str(), m->info.unit, m->info.talk_to, Path_text(m->info.path));
}

void Out_readable(const std::string& name)
{
    Member* m = Find(name);
    if (!m) return;
    const int n = platform::Link_read_into(m->out_fd, m->out_reader);
    if (n == 0 || n == -1) return Forget(name, "its service closed");
    for (;;) {
        m = Find(name);
        if (!m) return;
        platform::Link_frame f;
        std::string reason;
        const auto r = m->out_reader.Next(f, reason);
        if (r == platform::Link_frame_reader::Result::need_more) return;
        if (r == platform::Link_frame_reader::Result::broken) return Forget(name, reason.c_str());
        if (r == platform::Link_frame_reader::Result::bad_frame) {
            Log("ERROR: bad frame from %s dropped: %s\n", name.c_str(), reason.c_str());
            continue;
        }
        if (f.kind == platform::LINK_FRAME_CONNECT_REPLY && !m->out_ready) {
            if (f.format != 1) return Forget(name, "it refused the hub's conversation");
            m->out_ready = true;
            std::vector<platform::Link_frame> queued;
            queued.swap(m->out_queue);
            for (const auto& q : queued) Queue(m, false, q);
            continue;
        }
        if (f.kind == platform::LINK_FRAME_POKE_REPLY) {
            const uint16_t answer = uint16_t(f.data[0] | f.data[1] << 8);
            if (!(answer & FACK)) Log("%s did not take a poke\n", name.c_str());
            continue;
        }
        Log("ERROR: frame of kind %d from %s's service dropped\n", f.kind, name.c_str());
    }
}

// Opens the hub's conversation with an instance's own service.
bool Connect_out(Member* m)
{
    if (m->out_fd >= 0) return true;
    std::string reason;
    const std::string path = platform::Link_socket_path(opts.dir, m->socket_name);
    const int fd = path.empty() ? -1 : platform::Link_connect(path, reason);
    if (fd < 0) {
        Log("ERROR: cannot reach %s: %s\n", m->socket_name.c_str(), reason.c_str());
        return false;
    }
    m->out_fd = fd;
    platform::Link_connect_info me;
    me.topic = TOPIC;
    me.mode = 0;
    platform::Link_frame f;
    f.kind = platform::LINK_FRAME_CONNECT;
    f.name = m->service;
    f.data = platform::Link_encode_connect(me);
    Queue(m, false, f);
    return true;
}

Member* Add_member(const std::string& socket_name, const std::string& service)
{
    auto& slot = members[socket_name];
    if (!slot) {
        slot = std::make_unique<Member>();
        slot->socket_name = socket_name;
        slot->service = service;
        anyone_came = true;
        platform::Kill_timer(FIRST_WAIT_TIMER);
    }
    return slot.get();
}

bool Reachable(const Member* c) { return c->announced && !c->leaving && c->out_fd >= 0; }

// Where a message from an instance to a unit goes, following the pairing: a gateway's go to its
// controller; a controller's to its own gateway of that unit on the link port the message names
// (its link class), since one controller serves a gateway of the same unit on each of its ports.
// Only a unit that one instance alone has is reached without a pairing (never a controller, and
// never a gateway paired with another controller). Null when the message must be dropped; why
// says why.
Member* Destination(Member* from, uint8_t dst_unit, uint8_t port, const char** why)
{
    if (from->info.mode == 47) {
        Member* controller = Find(from->partner);
        if (controller && Reachable(controller) && controller->info.unit == dst_unit) return controller;
        if (from->partner_lost) {
            *why = "the sender's controller has gone";
            return nullptr;
        }
    } else {
        bool on_other_port = false;
        for (auto& [name, m] : members) {
            if (m->partner != from->socket_name || m->info.unit != dst_unit || !Reachable(m.get())) continue;
            if (m->info.path == port) return m.get();
            on_other_port = true;
        }
        if (on_other_port) {
            *why = "the controller's gateway of that unit is on another port";
            return nullptr;
        }
    }
    Member* only = nullptr;
    int count = 0;
    for (auto& [name, m] : members) {
        if (m.get() == from || !m->announced || m->leaving || m->info.unit != dst_unit) continue;
        ++count;
        only = m.get();
    }
    if (count == 0) {
        *why = "no instance has that unit";
        return nullptr;
    }
    if (count > 1) {
        *why = "the sender is not linked with any of the instances of that unit";
        return nullptr;
    }
    if (only->info.mode == 38 || !only->partner.empty() || only->partner_lost || !Reachable(only)) {
        *why = "the sender is not linked with that unit";
        return nullptr;
    }
    return only;
}

// A link message from an instance: checked, then delivered unchanged.
uint16_t Route(Member* from, const platform::Link_frame& f)
{
    const size_t size = f.data.size();
    if (size < size_t(LINK_HEADER)) {
        Log("ERROR: link message of %zu bytes from %s dropped\n", size, from->socket_name.c_str());
        ++dropped;
        return 0;
    }
    const uint8_t* d = f.data.data();
    const unsigned length = unsigned(d[12] | d[13] << 8);
    if (length > unsigned(LINK_PAYLOAD_MAX) || size != size_t(LINK_HEADER) + length) {
        Log("ERROR: link message from %s with length word %u in %zu bytes dropped\n", from->socket_name.c_str(),
            length, size);
        ++dropped;
        return 0;
    }
    const unsigned code = unsigned(d[2] | d[3] << 8);
    const uint8_t src_unit = d[5];
    const uint8_t dst_unit = d[7];
    // Learn the sender's unit from what it sends.
    from->info.unit = src_unit;
    const uint8_t port = uint8_t(d[10] >> 6);
    const char* why = "";
    Member* target = Destination(from, dst_unit, port, &why);
    if (!target) {
        Log("fc=%u from unit %d (%s) to unit %d dropped: %s\n", code, src_unit, from->socket_name.c_str(), dst_unit,
            why);
        ++dropped;
        // A gateway that waits to be paired keeps its connect request for the pairing, and is
        // told when it waits for a port its controller serves another gateway of its unit on.
        if (code == CONNECT_REQUEST && Pairable_gateway(from)) {
            from->held_connect.assign(d, d + size);
            Log("the connect request of %s waits until it is paired\n", from->socket_name.c_str());
            if (Waits_for_port(from)) Tell_no_connection(from);
        }
        return FACK;
    }
    Poke(target, "Marovel", d, size);
    ++routed;
    return FACK;
}

uint16_t Serve_poke(Member* m, const platform::Link_frame& f)
{
    if (f.format != CF_TEXT) {
        Log("ERROR: poke of %s in format %d from %s not taken\n", f.name.c_str(), f.format, m->socket_name.c_str());
        return 0;
    }
    if (f.name == "QRC 38 Item" || f.name == "Win 38 Item") return Route(m, f);
    if (f.name == "Percentage") {
        if (f.data.size() != 1) return 0;
        Log("%s: database load %d%s\n", m->socket_name.c_str(), f.data[0],
            f.data[0] < 100 ? "%" : f.data[0] == 100 ? "% (complete)" : " (failed)");
        return FACK;
    }
    if (f.name == "Closing Window") {
        Log("%s is closing\n", m->socket_name.c_str());
        return FACK;
    }
    Log("ERROR: poke of item \"%.40s\" from %s not taken\n", f.name.c_str(), m->socket_name.c_str());
    return 0;
}

void Serve_connect(Inbound* in, const platform::Link_frame& f)
{
    platform::Link_connect_info info;
    std::string reason;
    std::string service;
    if (!platform::Link_decode_connect(f.data, info, reason)) {
        Log("ERROR: connect request refused: %s\n", reason.c_str());
    } else if (!Hub_service(f.name) || info.topic != TOPIC) {
        reason = "service \"" + f.name.substr(0, 40) + "\" on topic \"" + info.topic.substr(0, 40) + "\"";
        Log("ERROR: connect request for %s refused\n", reason.c_str());
    } else if ((service = Service_of_socket(info.socket_name)).empty() ||
               (info.mode == 38) != (service == "QRC 38") || info.mode == 0) {
        Log("ERROR: connect request with the socket \"%s\" refused\n", info.socket_name.c_str());
    } else {
        Member* m = Add_member(info.socket_name, service);
        if (m->in_fd >= 0 && m->in_fd != in->fd) {
            Log("ERROR: %s connected twice; the second conversation is refused\n", info.socket_name.c_str());
        } else {
            m->in_fd = in->fd;
            m->info = info;
            m->announced = true;
            in->member = info.socket_name;
            Reply(m, platform::LINK_FRAME_CONNECT_REPLY, 1);
            Log("instance %s (%s, unit %d, talks to %d, channel %s) connected\n", info.socket_name.c_str(),
                service.c_str(), info.unit, info.talk_to, f.name.c_str());
            if (!Connect_out(m)) {
                Forget(info.socket_name, "its service cannot be reached");
                return;
            }
            Try_pairing(m);
            return;
        }
    }
    Reply_once(in->fd, 0);
    const int fd = in->fd;
    inbound.erase(fd);
    platform::Unwatch_fd(fd);
    close(fd);
}

void Close_inbound(int fd, const char* why)
{
    auto it = inbound.find(fd);
    if (it == inbound.end()) return;
    const std::string name = it->second->member;
    if (!name.empty()) {
        auto m = members.find(name);
        if (m != members.end()) m->second->in_fd = -1;
    }
    inbound.erase(it);
    platform::Unwatch_fd(fd);
    close(fd);
    if (!name.empty()) Forget(name, why);
}

void Inbound_readable(int fd)
{
    auto it = inbound.find(fd);
    if (it == inbound.end()) return;
    const int n = platform::Link_read_into(fd, it->second->reader);
    if (n == 0 || n == -1) return Close_inbound(fd, "its conversation ended");
    for (;;) {
        it = inbound.find(fd);
        if (it == inbound.end()) return;
        Inbound* in = it->second.get();
        platform::Link_frame f;
        std::string reason;
        const auto r = in->reader.Next(f, reason);
        if (r == platform::Link_frame_reader::Result::need_more) return;
        if (r == platform::Link_frame_reader::Result::broken) {
            Log("ERROR: conversation closed: %s\n", reason.c_str());
            return Close_inbound(fd, "its stream broke");
        }
        if (r == platform::Link_frame_reader::Result::bad_frame) {
            Log("ERROR: bad frame dropped: %s\n", reason.c_str());
            continue;
        }
        if (f.kind == platform::LINK_FRAME_CONNECT) {
            if (!in->member.empty()) {
                Log("ERROR: second connect request on one conversation dropped\n");
                continue;
            }
            Serve_connect(in, f);
            continue;
        }
        if (f.kind == platform::LINK_FRAME_POKE) {
            auto m = members.find(in->member);
            if (in->member.empty() || m == members.end()) {
                Log("ERROR: poke before the connect request; conversation closed\n");
                return Close_inbound(fd, "it poked before connecting");
            }
            Member* from = m->second.get();
            const uint16_t answer = Serve_poke(from, f);
            if (Find(in->member) == from) Reply(from, platform::LINK_FRAME_POKE_REPLY, answer);
            continue;
        }
        Log("ERROR: frame of kind %d dropped\n", f.kind);
    }
}

void Accept_ready()
{
    for (;;) {
        std::string reason;
        const int fd = platform::Link_accept(listen_fd, reason);
        if (fd == -1) return;
        if (fd == -2) {
            Log("ERROR: %s\n", reason.c_str());
            continue;
        }
        auto in = std::make_unique<Inbound>();
        in->fd = fd;
        inbound[fd] = std::move(in);
        platform::Watch_fd(fd, false, [](int f, bool, bool) { Inbound_readable(f); });
    }
}

// Instances that were running before the hub: connect to each; remove stale socket files.
void Scan_folder()
{
    const std::string own = platform::Link_socket_file(HUB_SERVICE);
    for (const std::string& file : platform::Link_list_sockets(opts.dir)) {
        if (file == own) continue;
        const std::string service = Service_of_socket(file);
        if (service.empty()) continue;
        const std::string path = platform::Link_socket_path(opts.dir, file);
        if (path.empty()) continue;
        if (!platform::Link_socket_alive(path)) {
            if (unlink(path.c_str()) == 0) Log("removed the stale socket %s\n", file.c_str());
            continue;
        }
        Member* m = Add_member(file, service);
        m->info.mode = service == "QRC 38" ? 38 : 47;
        if (!Connect_out(m)) Forget(file, "its service cannot be reached");
    }
}

}  // namespace

void Hub_set_log(void (*log)(const char* line)) { log_fn = log ? log : Default_log; }

bool Hub_start(const Hub_options& options, std::string& reason)
{
    opts = options;
    routed = dropped = 0;
    anyone_came = false;
    listen_path = platform::Link_socket_path(opts.dir, platform::Link_socket_file(HUB_SERVICE));
    if (listen_path.empty()) {
        reason = "link folder path too long";
        return false;
    }
    listen_fd = platform::Link_listen(listen_path, reason);
    if (listen_fd < 0) return false;
    platform::Watch_fd(listen_fd, false, [](int, bool, bool) { Accept_ready(); });
    Log("serving %s in %s\n", HUB_SERVICE, opts.dir.c_str());
    platform::Set_timer(STALL_TIMER, STALL_CHECK_MS, [](unsigned) { Check_stalls(); });
    Scan_folder();
    if (opts.first_wait_ms > 0 && !anyone_came && opts.end_when_empty)
        platform::Set_timer(FIRST_WAIT_TIMER, uint32_t(opts.first_wait_ms), [](unsigned id) {
            platform::Kill_timer(id);
            if (!anyone_came) {
                Log("no instance came; the hub ends\n");
                platform::Quit(0);
            }
        });
    return true;
}

void Hub_stop()
{
    platform::Kill_timer(FIRST_WAIT_TIMER);
    platform::Kill_timer(STALL_TIMER);
    while (!members.empty()) {
        Member* m = members.begin()->second.get();
        if (m->in_fd >= 0) inbound.erase(m->in_fd);
        Close_fd(m->in_fd);
        Close_fd(m->out_fd);
        members.erase(members.begin());
    }
    for (auto& [fd, in] : inbound) {
        platform::Unwatch_fd(fd);
        close(fd);
    }
    inbound.clear();
    if (listen_fd >= 0) {
        Close_fd(listen_fd);
        unlink(listen_path.c_str());
    }
}

int Hub_instance_count() { return int(members.size()); }
long Hub_routed_count() { return routed; }
long Hub_dropped_count() { return dropped; }

}  // namespace hub
