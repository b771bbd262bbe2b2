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

// One instance: the conversation it opened with the hub (in) and the one the hub opened with
// its own service (out).
struct Member {
    std::string socket_name;
    std::string service;
    platform::Link_connect_info info;
    bool announced = false;  // its connect record arrived
    int in_fd = -1;
    int out_fd = -1;
    bool out_ready = false;  // the instance accepted the hub's conversation
    platform::Link_frame_reader out_reader;
    std::vector<platform::Link_frame> out_queue;
    std::string partner;  // socket name of the paired instance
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

bool Send(int fd, const platform::Link_frame& f)
{
    std::vector<uint8_t> bytes;
    return platform::Link_encode(f, bytes) && platform::Link_write_all(fd, bytes.data(), bytes.size());
}

void Reply(int fd, uint8_t kind, uint16_t value)
{
    platform::Link_frame f;
    f.kind = kind;
    if (kind == platform::LINK_FRAME_CONNECT_REPLY) f.format = uint8_t(value);
    else f.data = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
    Send(fd, f);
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

void Forget(const std::string& name, const char* why)
{
    auto it = members.find(name);
    if (it == members.end()) return;
    Member* m = it->second.get();
    Log("instance %s (unit %d) left: %s\n", name.c_str(), m->info.unit, why);
    if (!m->partner.empty()) {
        auto p = members.find(m->partner);
        if (p != members.end()) p->second->partner.clear();
    }
    for (auto& [fd, in] : inbound)
        if (in->member == name) in->member.clear();
    if (m->in_fd >= 0) {
        inbound.erase(m->in_fd);
        Close_fd(m->in_fd);
    }
    Close_fd(m->out_fd);
    members.erase(it);
    Check_empty();
}

void Poke(Member* m, const char* item, const uint8_t* data, size_t size)
{
    platform::Link_frame f;
    f.kind = platform::LINK_FRAME_POKE;
    f.format = CF_TEXT;
    f.name = item;
    f.data.assign(data, data + size);
    if (!m->out_ready) {
        m->out_queue.push_back(std::move(f));
        return;
    }
    if (!Send(m->out_fd, f)) {
        const std::string name = m->socket_name;
        platform::Post([name] { Forget(name, "its service stopped taking pokes"); });
    }
}

void Tell_unit(Member* m, const Member* other, uint8_t path)
{
    const uint8_t unit[3] = {other->info.unit, other->info.unit, path};
    Poke(m, "Unit", unit, sizeof unit);
}

void Pair(Member* gateway, Member* controller)
{
    gateway->partner = controller->socket_name;
    controller->partner = gateway->socket_name;
    Log("gateway %s (unit %d) paired with controller %s (unit %d)\n", gateway->socket_name.c_str(),
        gateway->info.unit, controller->socket_name.c_str(), controller->info.unit);
    // A controller answers only its own gateways: those whose unit modulo 20 is its number.
    if (gateway->info.unit % 20 != controller->info.unit)
        Log("ERROR: gateway unit %d does not belong to controller %d (that is unit %d or %d); "
            "the controller will not answer it\n",
            gateway->info.unit, controller->info.unit, 100 + controller->info.unit,
            120 + controller->info.unit);
    Tell_unit(gateway, controller, gateway->info.path);
    Tell_unit(controller, gateway, gateway->info.path);
}

void Try_pairing(Member* m)
{
    if (!m->announced || !m->partner.empty()) return;
    for (auto& [name, other] : members) {
        Member* o = other.get();
        if (o == m || !o->announced || !o->partner.empty()) continue;
        if (m->info.mode == 47 && o->info.mode == 38 && o->info.unit == m->info.talk_to) return Pair(m, o);
        if (m->info.mode == 38 && o->info.mode == 47 && o->info.talk_to == m->info.unit) return Pair(o, m);
    }
}

void Out_readable(const std::string& name)
{
    auto it = members.find(name);
    if (it == members.end()) return;
    Member* m = it->second.get();
    const int n = platform::Link_read_into(m->out_fd, m->out_reader);
    if (n == 0 || n == -1) return Forget(name, "its service closed");
    for (;;) {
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
            for (const auto& q : queued)
                if (!Send(m->out_fd, q)) return Forget(name, "its service stopped taking pokes");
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
    if (!Send(fd, f)) {
        Close_fd(m->out_fd);
        return false;
    }
    const std::string name = m->socket_name;
    platform::Watch_fd(fd, false, [name](int, bool, bool) { Out_readable(name); });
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
    Member* target = nullptr;
    for (auto& [name, m] : members) {
        Member* c = m.get();
        if (c == from || !c->announced || c->info.unit != dst_unit || c->out_fd < 0) continue;
        if (from->partner == c->socket_name) {
            target = c;
            break;
        }
        if (!target && (c->partner.empty() || c->partner == from->socket_name)) target = c;
    }
    if (!target) {
        for (auto& [name, m] : members) {
            Member* c = m.get();
            if (c != from && c->announced && c->info.unit == dst_unit && c->out_fd >= 0) {
                target = c;
                break;
            }
        }
    }
    if (!target) {
        Log("no instance of unit %d for fc=%u from unit %d; dropped\n", dst_unit, code, src_unit);
        ++dropped;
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
            Reply(in->fd, platform::LINK_FRAME_CONNECT_REPLY, 1);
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
    Reply(in->fd, platform::LINK_FRAME_CONNECT_REPLY, 0);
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
            Reply(fd, platform::LINK_FRAME_POKE_REPLY, Serve_poke(m->second.get(), f));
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
