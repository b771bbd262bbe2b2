// The sockets of the link between running instances: Unix-domain stream sockets in one private
// folder, and the frames they carry.
//
// The folder is $WIN38_RUNTIME, else $XDG_RUNTIME_DIR/win38, else /tmp/win38-<uid>-s<session>,
// with $WIN38_SITE its subfolder of that site; it is made with mode 0700 and refused when
// another user owns it. Every accepted or connected socket is
// checked for the peer's user id (only the same user may talk). A socket file whose owner died
// (nobody accepts on it) is stale: it is removed and made anew; a live one is never taken over.
//
// A frame is a 4-byte header and a body:
//   offset 0  u16le  body length (3 + name length + data length), at most LINK_FRAME_BODY_MAX
//   offset 2  u8     kind (LINK_FRAME_*)
//   offset 3  u8     format (clipboard format of a poke; the answer of a reply)
//   offset 4  u8     name length, 0 to LINK_NAME_MAX
//   offset 5  name   (a service or item name, no NUL)
//   then      data   (the poke's bytes, unchanged; the connect record; the reply word)
// A frame that breaks these rules is refused whole; a stream whose header cannot be trusted is
// closed, since nothing after it can be framed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr int LINK_NAME_MAX = 64;
inline constexpr int LINK_DATA_MAX = 1024;
inline constexpr int LINK_FRAME_HEADER = 5;  // length word, kind, format, name length
inline constexpr int LINK_FRAME_BODY_MAX = 3 + LINK_NAME_MAX + LINK_DATA_MAX;

enum : uint8_t {
    LINK_FRAME_CONNECT = 1,        // name: service; data: connect record (Link_connect_info)
    LINK_FRAME_CONNECT_REPLY = 2,  // format: 1 accepted, 0 refused
    LINK_FRAME_POKE = 3,           // name: item; format: clipboard format; data: the bytes
    LINK_FRAME_POKE_REPLY = 4,     // data: u16le result (0x8000 acknowledged, 0 not processed)
};

struct Link_frame {
    uint8_t kind = 0;
    uint8_t format = 0;
    std::string name;
    std::vector<uint8_t> data;
};

// What a connecting side tells about itself (data of a CONNECT frame):
//   offset 0 u8 topic length, topic; then u8 mode (38, 47, or 0 for the hub), u8 unit, u8 the
//   unit it talks to, u8 path (0 local, 1-2 Ethernet, 3 modem), u8 instance digit, u8 socket
//   name length, socket name (the file name of its own listening socket, or empty).
struct Link_connect_info {
    std::string topic;
    uint8_t mode = 0;
    uint8_t unit = 0;
    uint8_t talk_to = 0;
    uint8_t path = 0;
    uint8_t instance = 0;
    std::string socket_name;
};

// Encodes a frame (false when a field is over its limit) and appends it to out.
bool Link_encode(const Link_frame& frame, std::vector<uint8_t>& out);
std::vector<uint8_t> Link_encode_connect(const Link_connect_info& info);
// Decodes the data of a CONNECT frame; false (with a reason) for a malformed record.
bool Link_decode_connect(const std::vector<uint8_t>& data, Link_connect_info& info, std::string& reason);

// Gathers the bytes read from one stream and cuts them into frames.
class Link_frame_reader {
public:
    enum class Result { frame, need_more, bad_frame, broken };
    // Appends bytes read from the stream.
    void Feed(const uint8_t* bytes, size_t n);
    // The next frame: frame (in *out); need_more; bad_frame (a complete frame whose content
    // breaks the rules: it is dropped, the reason says why, the stream goes on); broken (the
    // length word is impossible: the stream cannot be framed any more and must be closed).
    Result Next(Link_frame& out, std::string& reason);
    size_t Buffered() const { return buffer_.size() - start_; }

private:
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
};

// The link folder: $WIN38_RUNTIME, else $XDG_RUNTIME_DIR/win38 (the login session's runtime
// folder), else /tmp/win38-<uid>-s<session id> (one per terminal session); with $WIN38_SITE
// (a site name) its subfolder "site-<name>", so that sites of one user run side by side without
// joining. Made (0700) when missing; refused when it is no folder, or when another user owns
// it; its mode is narrowed to 0700 when it is wider. Empty with a reason on failure (also for
// a site name that is not 1 to LINK_SITE_NAME_MAX letters, digits, '-' or '_').
inline constexpr int LINK_SITE_NAME_MAX = 32;
std::string Link_runtime_dir(std::string& reason);
bool Link_site_name_ok(const std::string& site);
// The file name of a listening socket in the folder for a name (blanks become '_', any other
// character outside [A-Za-z0-9.-] too) and back; Link_socket_path joins folder and file name
// and fails (empty) when the path is too long for a socket address.
std::string Link_socket_file(const std::string& name);
std::string Link_socket_path(const std::string& dir, const std::string& file);

// Listens on path (non-blocking, close-on-exec). A stale socket file is removed first; a path
// that a live socket serves, or that is no socket, is refused. -1 with a reason on failure.
int Link_listen(const std::string& path, std::string& reason);
// Whether someone accepts on the socket at path.
bool Link_socket_alive(const std::string& path);
// Connects to the socket at path and checks the peer's user id. The descriptor is non-blocking
// and close-on-exec; -1 with a reason on failure.
int Link_connect(const std::string& path, std::string& reason);
// Accepts one connection and checks the peer's user id; -1 (nothing to accept) or -2 (refused:
// reason says why, the connection is closed).
int Link_accept(int listen_fd, std::string& reason);
// Whether the peer of a connected Unix socket runs under this process's user id.
bool Link_peer_is_same_user(int fd);

// Writes the whole buffer, waiting at most timeout_ms for room; false on failure. The hub reads
// every instance at once, but on a busy machine it may not be scheduled for a while: a second
// lost frames there, so the wait is five.
bool Link_write_all(int fd, const uint8_t* bytes, size_t n, int timeout_ms = 5000);
// Writes what the peer takes now, never waiting: the count written (0 when there is no room),
// -1 when the stream failed.
long Link_write_some(int fd, const uint8_t* bytes, size_t n);
// Reads what is there into the reader: the count, 0 at end of stream, -2 when nothing was
// ready, -1 on failure.
int Link_read_into(int fd, Link_frame_reader& reader);
// Waits at most timeout_ms for fd to be readable; true when it is.
bool Link_wait_readable(int fd, int timeout_ms);

// Sleeps the calling thread (a short wait for a program just started).
void Sleep_ms(int ms);
// The path of the program `name` in the folder of the running program, when it exists and may
// be run; "" otherwise.
std::string Link_program_beside_self(const char* name);

// The names of the socket files in the folder (not the folder's other files).
std::vector<std::string> Link_list_sockets(const std::string& dir);

}  // namespace platform
