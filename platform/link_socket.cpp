// Unix-domain sockets and frames of the link between instances.
#include "platform/link_socket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// The caller must have sized out to at least at + 2 bytes. The low byte goes first, so 0x0443 is
// stored as 43 04.
void Put_u16le(std::vector<uint8_t>& out, size_t at, uint16_t v)
{
    out[at] = uint8_t(v & 0xFF);
    out[at + 1] = uint8_t(v >> 8);
}

// Reads errno as it stands, so the callers build the reason before close or unlink, which could
// overwrite it.
std::string Errno_text(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool Fill_address(const std::string& path, sockaddr_un& addr, socklen_t& len)
{
    // The zeroed address supplies the NUL behind the copied path, which is why a path that fills
    // sun_path completely is refused below.
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    // The address length covers the family field, the path and its closing NUL.
    len = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

int New_socket()
{
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

}  // namespace

// The limits are checked before out is touched, so a refused frame leaves it as it was. Encoded
// frames are appended, so several can be gathered in one buffer and sent together.
bool Link_encode(const Link_frame& frame, std::vector<uint8_t>& out)
{
    if (frame.name.size() > size_t(LINK_NAME_MAX) || frame.data.size() > size_t(LINK_DATA_MAX)) return false;
    // The 3 counts kind, format and name length. A 3-character name with 2 data bytes gives a body
    // of 8 and appends 10 bytes; the largest body, 3 + 64 + 1024 = 1091, fits the 16-bit length
    // word.
    const size_t body = 3 + frame.name.size() + frame.data.size();
    const size_t at = out.size();
    out.resize(at + 2 + body);
    Put_u16le(out, at, uint16_t(body));
    out[at + 2] = frame.kind;
    out[at + 3] = frame.format;
    out[at + 4] = uint8_t(frame.name.size());
    std::memcpy(out.data() + at + 5, frame.name.data(), frame.name.size());
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (!frame.data.empty()) std::memcpy(out.data() + at + 5 + frame.name.size(), frame.data.data(), frame.data.size());
    return true;
}

// Names over LINK_NAME_MAX are cut, not refused, so that each length fits its byte and passes the
// decoder's limit. The longest record is 1 + 64 + 5 + 1 + 64 = 135 bytes, well within the data
// limit of a frame.
std::vector<uint8_t> Link_encode_connect(const Link_connect_info& info)
{
    std::vector<uint8_t> out;
    const std::string topic = info.topic.substr(0, LINK_NAME_MAX);
    const std::string sock = info.socket_name.substr(0, LINK_NAME_MAX);
    out.push_back(uint8_t(topic.size()));
    out.insert(out.end(), topic.begin(), topic.end());
    out.push_back(info.mode);
    out.push_back(info.unit);
    out.push_back(info.talk_to);
    out.push_back(info.path);
    out.push_back(info.instance);
    out.push_back(uint8_t(sock.size()));
    out.insert(out.end(), sock.begin(), sock.end());
    return out;
}

// Fields are filled while the record is checked, so after a false return info may be partly
// overwritten and must not be used.
bool Link_decode_connect(const std::vector<uint8_t>& data, Link_connect_info& info, std::string& reason)
{
    size_t at = 0;
    // The 6 stands for the five single-byte fields and the socket name's length byte: a
    // 4-character topic needs at least 11 bytes. This one check covers the reads up to data[at +
    // 5].
    if (data.empty() || data[0] > LINK_NAME_MAX || size_t(1 + data[0] + 6) > data.size()) {
        reason = "connect record too short for its topic";
        return false;
    }
    info.topic.assign(reinterpret_cast<const char*>(data.data() + 1), data[0]);
    at = 1 + size_t(data[0]);
    info.mode = data[at];
    info.unit = data[at + 1];
    info.talk_to = data[at + 2];
    info.path = data[at + 3];
    info.instance = data[at + 4];
    const size_t sock_len = data[at + 5];
    at += 6;
    // The record must end exactly with the socket name; surplus bytes are refused just as missing
    // ones are.
    if (sock_len > size_t(LINK_NAME_MAX) || at + sock_len != data.size()) {
        reason = "connect record length does not match its socket name";
        return false;
    }
    info.socket_name.assign(reinterpret_cast<const char*>(data.data() + at), sock_len);
    if (info.mode != 0 && info.mode != 38 && info.mode != 47) {
        reason = "unknown mode " + std::to_string(info.mode);
        return false;
    }
    // The name stands for a file in the link folder, so a slash or a dot entry must not lead out
    // of it. An empty name skips the loop and is accepted, meaning the peer has no listening
    // socket.
    for (char c : info.socket_name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok || info.socket_name == "." || info.socket_name == "..") {
            reason = "socket name with a character outside [A-Za-z0-9_.-]";
            return false;
        }
    }
    return true;
}

void Link_frame_reader::Feed(const uint8_t* bytes, size_t n)
{
    // Bytes already cut into frames are dropped only when nothing unread follows them, so no
    // partial frame has to be moved.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + n);
}

// One read may bring several frames or only part of one, so call this until it returns need_more.
// After bad_frame, out may already hold some fields of the dropped frame.
Link_frame_reader::Result Link_frame_reader::Next(Link_frame& out, std::string& reason)
{
    const size_t have = buffer_.size() - start_;
    if (have < 2) return Result::need_more;
    const uint8_t* p = buffer_.data() + start_;
    const size_t body = size_t(p[0]) | size_t(p[1]) << 8;
    // Checked before the body has arrived, so an impossible length is reported at once instead of
    // being waited for. start_ stays put, and a further call gives the same answer.
    if (body < 3 || body > size_t(LINK_FRAME_BODY_MAX)) {
        reason = "frame length " + std::to_string(body) + " outside 3 to " + std::to_string(LINK_FRAME_BODY_MAX);
        return Result::broken;
    }
    // Nothing is consumed yet; the next call reads the same length word again once more bytes have
    // been fed.
    if (have < 2 + body) return Result::need_more;
    // The frame is consumed before its content is checked, so every bad_frame below leaves the
    // reader at the next frame. p stays valid because the buffer itself does not change here.
    start_ += 2 + body;
    const uint8_t kind = p[2];
    const size_t name_len = p[4];
    if (kind < LINK_FRAME_CONNECT || kind > LINK_FRAME_POKE_REPLY) {
        reason = "unknown frame kind " + std::to_string(kind);
        return Result::bad_frame;
    }
    // With a body of 8, a name length of 6 would need 9 bytes and is refused; without this check
    // the subtraction below would wrap around.
    if (name_len > size_t(LINK_NAME_MAX) || 3 + name_len > body) {
        reason = "name length " + std::to_string(name_len) + " beyond the frame";
        return Result::bad_frame;
    }
    const size_t data_len = body - 3 - name_len;
    // The body limit alone does not ensure this: a body of 1091 with an empty name would carry
    // 1088 data bytes.
    if (data_len > size_t(LINK_DATA_MAX)) {
        reason = "data length " + std::to_string(data_len) + " over " + std::to_string(LINK_DATA_MAX);
        return Result::bad_frame;
    }
    out.kind = kind;
    out.format = p[3];
    out.name.assign(reinterpret_cast<const char*>(p + 5), name_len);
    if (out.name.find('\0') != std::string::npos) {
        reason = "name holds a NUL";
        return Result::bad_frame;
    }
    out.data.assign(p + 5 + name_len, p + 5 + name_len + data_len);
    // Only these two kinds need a name; the replies may leave it empty.
    if ((kind == LINK_FRAME_CONNECT || kind == LINK_FRAME_POKE) && name_len == 0) {
        reason = "connect or poke without a name";
        return Result::bad_frame;
    }
    if (kind == LINK_FRAME_POKE_REPLY && data_len != 2) {
        reason = "poke reply of " + std::to_string(data_len) + " bytes";
        return Result::bad_frame;
    }
    return Result::frame;
}

namespace {

// Makes the folder (0700) when missing; refuses one that is no folder or that another user
// owns, and narrows a wider mode to 0700.
bool Private_dir(const std::string& dir, std::string& reason)
{
    // An existing entry is no error here, as the checks below decide whether it will do. mkdir
    // makes only the last part of the path, so a missing parent is a failure.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = Errno_text(("cannot make the link folder " + dir).c_str());
        return false;
    }
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the folder test
    // even when it points to one.
    if (lstat(dir.c_str(), &st) != 0) {
        reason = Errno_text(("cannot read the link folder " + dir).c_str());
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        reason = "the link folder " + dir + " is no folder";
        return false;
    }
    if (st.st_uid != geteuid()) {
        reason = "the link folder " + dir + " belongs to another user";
        return false;
    }
    // 0077 selects the rights of group and others: 0755 leaves 0055 and is narrowed, while 0700
    // leaves 0 and needs no chmod.
    if ((st.st_mode & 0077) != 0 && chmod(dir.c_str(), 0700) != 0) {
        reason = Errno_text(("cannot narrow the link folder " + dir + " to mode 0700").c_str());
        return false;
    }
    return true;
}

}  // namespace

// With neither dots nor slashes allowed, "site-" plus the name is always a single folder name.
bool Link_site_name_ok(const std::string& site)
{
    if (site.empty() || site.size() > size_t(LINK_SITE_NAME_MAX)) return false;
    for (char c : site)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

std::string Link_runtime_dir(std::string& reason)
{
    std::string dir;
    const char* forced = std::getenv("WIN38_RUNTIME");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* site_env = std::getenv("WIN38_SITE");
    const std::string site = site_env ? site_env : "";
    // A bad site name fails before any folder is made, rather than falling back to the folder
    // without a site.
    if (!site.empty() && !Link_site_name_ok(site)) {
        reason = "WIN38_SITE \"" + site.substr(0, 40) + "\" is no site name (1 to " +
                 std::to_string(LINK_SITE_NAME_MAX) + " letters, digits, '-' or '_')";
        return "";
    }
    // A variable that is set but empty counts as not set.
    if (forced && *forced) dir = forced;
    else if (runtime && *runtime) dir = std::string(runtime) + "/win38";
    // No runtime folder of the login session: one of this terminal session in the temporary
    // folder, so that the runs of other sessions of the user never join this one.
    else dir = "/tmp/win38-" + std::to_string(geteuid()) + "-s" + std::to_string(getsid(0));
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The parent must exist and pass the same checks before the site's subfolder can be made in
    // it.
    if (!Private_dir(dir, reason)) return "";
    if (site.empty()) return dir;
    dir += "/site-" + site;
    return Private_dir(dir, reason) ? dir : "";
}

// Different names can give the same file: "a b" and "a_b" both become "a_b". An empty name becomes
// "_", and "." and ".." get a leading underscore so that they name no folder entry.
std::string Link_socket_file(const std::string& name)
{
    std::string out;
    for (char c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-';
        out += keep ? c : '_';
    }
    if (out.empty() || out == "." || out == "..") out = "_" + out;
    return out;
}

std::string Link_socket_path(const std::string& dir, const std::string& file)
{
    const std::string path = dir + "/" + file;
    sockaddr_un addr;
    socklen_t len;
    // The address is filled only to learn whether the path fits; the result is not used otherwise.
    return Fill_address(path, addr, len) ? path : std::string();
}

// The test is a real connection, closed at once, so a live listener sees a peer that comes and
// goes without sending a frame.
bool Link_socket_alive(const std::string& path)
{
    sockaddr_un addr;
    socklen_t len;
    if (!Fill_address(path, addr, len)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool alive = connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
    close(fd);
    return alive;
}

int Link_listen(const std::string& path, std::string& reason)
{
    sockaddr_un addr;
    socklen_t len;
    if (!Fill_address(path, addr, len)) {
        reason = "socket path too long: " + path;
        return -1;
    }
    struct stat st {};
    // bind refuses a path that already exists, so a leftover socket has to go first. Anything
    // other than a socket is left alone.
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            reason = path + " exists and is no socket";
            return -1;
        }
        if (Link_socket_alive(path)) {
            reason = path + " is served by a running program";
            return -1;
        }
        // Nobody accepts on it: the program that made it is gone.
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            reason = Errno_text(("cannot remove the stale socket " + path).c_str());
            return -1;
        }
    }
    const int fd = New_socket();
    if (fd < 0) {
        reason = Errno_text("socket");
        return -1;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        reason = Errno_text(("cannot bind " + path).c_str());
        close(fd);
        return -1;
    }
    // Done between bind, which creates the file, and listen, before which no connection is
    // accepted, so the mode is set before the first peer can get in.
    chmod(path.c_str(), 0600);
    if (listen(fd, 16) != 0) {
        reason = Errno_text(("cannot listen on " + path).c_str());
        close(fd);
        // bind has made the file by now, so a failed listen has to remove it again.
        unlink(path.c_str());
        return -1;
    }
    return fd;
}

// The kernel supplies the peer's credentials, so the answer does not depend on anything the peer
// sends. A failed query counts as another user.
bool Link_peer_is_same_user(int fd)
{
    ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    return cred.uid == geteuid();
}

int Link_connect(const std::string& path, std::string& reason)
{
    sockaddr_un addr;
    socklen_t len;
    if (!Fill_address(path, addr, len)) {
        reason = "socket path too long: " + path;
        return -1;
    }
    // Left blocking for the connect, so that a full queue at the listener makes it wait instead of
    // failing; non-blocking mode is switched on only after the peer check.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        reason = Errno_text("socket");
        return -1;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        reason = Errno_text(("cannot connect to " + path).c_str());
        close(fd);
        return -1;
    }
    if (!Link_peer_is_same_user(fd)) {
        reason = path + " is served by another user";
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

int Link_accept(int listen_fd, std::string& reason)
{
    // The flags are given here because an accepted socket does not inherit them from the listening
    // one on Linux.
    const int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // reason stays unset in this case; only the refusal below fills it.
    if (fd < 0) return -1;
    if (!Link_peer_is_same_user(fd)) {
        reason = "connection from another user refused";
        close(fd);
        return -2;
    }
    return fd;
}

bool Link_wait_readable(int fd, int timeout_ms)
{
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int rc = poll(&p, 1, timeout_ms);
        if (rc < 0 && errno == EINTR) continue;
        // A hangup or an error also counts as readable, so the caller's next read finds out about
        // it.
        return rc > 0;
    }
}

// The timeout applies to each wait for room, not to the whole transfer. After false, part of the
// buffer may already be sent, leaving the stream in the middle of a frame.
bool Link_write_all(int fd, const uint8_t* bytes, size_t n, int timeout_ms)
{
    size_t done = 0;
    while (done < n) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t w = send(fd, bytes + done, n - done, MSG_NOSIGNAL);
        if (w > 0) {
            done += size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int rc = poll(&p, 1, timeout_ms);
            if (rc > 0 && (p.revents & POLLOUT)) continue;
            if (rc < 0 && errno == EINTR) continue;
        }
        return false;
    }
    return true;
}

// MSG_DONTWAIT keeps even a blocking descriptor from waiting. The count may be less than n, and
// the caller must keep the rest and send it first next time.
long Link_write_some(int fd, const uint8_t* bytes, size_t n)
{
    for (;;) {
        const ssize_t w = send(fd, bytes, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w >= 0) return long(w);
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

// Makes one successful read of at most 4096 bytes per call, which need not end at a frame
// boundary; the caller then takes the frames out with Next.
int Link_read_into(int fd, Link_frame_reader& reader)
{
    uint8_t bytes[4096];
    for (;;) {
        const ssize_t n = recv(fd, bytes, sizeof bytes, 0);
        if (n > 0) {
            reader.Feed(bytes, size_t(n));
            return int(n);
        }
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -2 : -1;
    }
}

void Sleep_ms(int ms)
{
    // 1500 ms becomes 1 s and 500,000,000 ns. An interrupted nanosleep writes the remaining time
    // back into t, so the loop sleeps only the rest.
    timespec t{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

std::string Link_program_beside_self(const char* name)
{
    char self[4096];
    // readlink adds no closing NUL, so one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    self[n] = 0;
    std::string path(self);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    // The slash stays in the cut path, so the name can be added directly.
    path = path.substr(0, slash + 1) + name;
    return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

// A folder that cannot be opened gives an empty list. Stale sockets are listed too, and the names
// come in no particular order.
std::vector<std::string> Link_list_sockets(const std::string& dir)
{
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // An entry that vanished after it was read from the folder fails lstat and is skipped.
        if (lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) out.push_back(name);
    }
    closedir(d);
    return out;
}

}  // namespace platform
