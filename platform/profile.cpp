// Profile files (see profile.h): a text scan for reads and a line-preserving edit for writes.
//
// Reads and writes both work on the whole text of the file, read afresh under the lock, so a
// value written by another process is seen at once. A write builds the new text in memory,
// replaces the file with Fs_replace (platform/files.h: "<file>.tmp.<pid>" beside the file,
// created exclusively without following a link, flushed, given the old file's mode and
// renamed over the file), so a reader never sees half a file and a failed write leaves the old
// one untouched.
#include "platform/profile.h"

#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

bool Is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && Is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Is_blank(s.back())) s.remove_suffix(1);
    return s;
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool Same_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// One line of the text: its extent without the line feed, and what it is.
enum class Line_kind { other, section, key };
struct Line {
    size_t begin, end;       // [begin, end) without the line feed
    size_t next;             // start of the following line
    Line_kind kind;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

Line Scan_line(std::string_view text, size_t pos)
{
    Line line{};
    line.begin = pos;
    const size_t lf = text.find('\n', pos);
    line.end = lf == std::string_view::npos ? text.size() : lf;
    line.next = lf == std::string_view::npos ? text.size() : lf + 1;
    const std::string_view body = Trim(text.substr(pos, line.end - pos));
    line.kind = Line_kind::other;
    if (body.empty() || body.front() == ';' || body.front() == '#') return line;
    if (body.front() == '[') {
        const size_t close = body.find(']');
        if (close == std::string_view::npos) return line;
        line.kind = Line_kind::section;
        line.name = Trim(body.substr(1, close - 1));
        return line;
    }
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = Line_kind::key;
    line.name = Trim(body.substr(0, eq));
    line.value = Trim(body.substr(eq + 1));
    return line;
}

// Where a section is: its header line, and the end of its last key line (or of the header).
struct Section_span {
    bool found = false;
    size_t header_begin = 0;
    size_t body_begin = 0;  // start of the line after the header
    size_t end = 0;         // start of the next section header, or the end of the text
    size_t last_key_next = 0;  // start of the line after its last key line (body_begin if none)
};

Section_span Find_section(std::string_view text, std::string_view section)
{
    Section_span span;
    size_t pos = 0;
    while (pos < text.size()) {
        const Line line = Scan_line(text, pos);
        if (!span.found) {
            if (line.kind == Line_kind::section && Same_nocase(line.name, section)) {
                span.found = true;
                span.header_begin = line.begin;
                span.body_begin = line.next;
                span.last_key_next = line.next;
            }
        } else {
            if (line.kind == Line_kind::section) {
                span.end = line.begin;
                return span;
            }
            if (line.kind == Line_kind::key) span.last_key_next = line.next;
        }
        pos = line.next;
    }
    span.end = text.size();
    return span;
}

bool Has_line_break(const char* s) { return std::strpbrk(s, "\r\n") != nullptr; }

// The lock of a profile file, held for one call: flock on "<file>.lock" (created owner-only).
class Profile_lock {
public:
    Profile_lock(const char* file, bool exclusive)
    {
        std::string name = std::string(file) + ".lock";
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~Profile_lock()
    {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    Profile_lock(const Profile_lock&) = delete;
    Profile_lock& operator=(const Profile_lock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Reads the whole file into text. 1 read, 0 the file does not exist, -1 unreadable or too large.
int Read_file(const char* file, std::string* text, mode_t* mode)
{
    text->clear();
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > PROFILE_FILE_MAX) {
        ::close(fd);
        return -1;
    }
    if (mode) *mode = st.st_mode & 07777;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return -1;
        }
        if (n == 0) break;
        if (text->size() + size_t(n) > PROFILE_FILE_MAX) {
            ::close(fd);
            return -1;
        }
        text->append(buffer, size_t(n));
    }
    ::close(fd);
    return 1;
}

// Creates the folders of a file's path that are missing (owner-only, as a settings folder is).
void Make_parent_dirs(const char* file)
{
    std::string path(file);
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        path[i] = '\0';
        ::mkdir(path.c_str(), 0700);
        path[i] = '/';
    }
}

// Replaces the file by text through the file layer's one safe writer, keeping the old mode.
int Replace_file(const char* file, const std::string& text)
{
    Make_parent_dirs(file);
    const Fs_replace_writer writer{
        [](int fd, void* ctx) {
            const std::string& t = *static_cast<const std::string*>(ctx);
            return Fs_write(fd, t.data(), t.size()) == int64_t(t.size());
        },
        const_cast<std::string*>(&text), nullptr};
    return Fs_replace(file, PATH_HOST | REPLACE_KEEP_MODE, writer) >= 0 ? 0 : -1;
}

}  // namespace

int32_t Profile_parse_int(std::string_view value)
{
    value = Trim(value);
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits and wrap to 32 as the platform's reader does with large numbers,
    // but never let the accumulator itself overflow.
    uint64_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = (n * 10 + uint64_t(value[i] - '0')) & 0xFFFFFFFFull;
    const uint32_t bits = uint32_t(negative ? (0 - n) : n);
    return int32_t(bits);
}

bool Profile_find(std::string_view text, std::string_view section, std::string_view key,
                  std::string* value)
{
    section = Trim(section);
    key = Trim(key);
    const Section_span span = Find_section(text, section);
    if (!span.found) return false;
    for (size_t pos = span.body_begin; pos < span.end;) {
        const Line line = Scan_line(text, pos);
        if (line.kind == Line_kind::key && Same_nocase(line.name, key)) {
            if (value) value->assign(line.value);
            return true;
        }
        pos = line.next;
    }
    return false;
}

bool Profile_names_ok(const char* section, const char* key, const char* value)
{
    if (!section || Trim(section).empty() || Has_line_break(section) || std::strchr(section, ']')) return false;
    if (key && (Trim(key).empty() || Has_line_break(key) || std::strchr(key, '='))) return false;
    // A key starting like a comment or a section would not be found again.
    if (key) {
        const std::string_view k = Trim(key);
        if (k.front() == ';' || k.front() == '#' || k.front() == '[') return false;
    }
    if (value && Has_line_break(value)) return false;
    return true;
}

std::string Profile_edit(std::string_view text, std::string_view section, const char* key,
                         const char* value)
{
    section = Trim(section);
    std::string out;
    const Section_span span = Find_section(text, section);
    if (!span.found) {
        if (!key || !value) return std::string(text);  // nothing to remove
        out.assign(text);
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += '[';
        out.append(section);
        out += "]\n";
        out.append(Trim(key));
        out += '=';
        out.append(Trim(value));
        out += '\n';
        return out;
    }
    if (!key) {
        out.assign(text.substr(0, span.header_begin));
        out.append(text.substr(span.end));
        return out;
    }
    const std::string_view k = Trim(key);
    for (size_t pos = span.body_begin; pos < span.end;) {
        const Line line = Scan_line(text, pos);
        if (line.kind == Line_kind::key && Same_nocase(line.name, k)) {
            out.assign(text.substr(0, line.begin));
            if (value) {
                // The key keeps its spelling in the file; only the value changes.
                const std::string_view raw = text.substr(line.begin, line.end - line.begin);
                out.append(raw.substr(0, raw.find('=') + 1));
                out.append(Trim(value));
                out += '\n';
            }
            out.append(text.substr(line.next));
            return out;
        }
        pos = line.next;
    }
    if (!value) return std::string(text);
    // A new key goes after the section's last key, before blank lines and comments that lead
    // into the next section.
    const size_t at = span.last_key_next;
    out.assign(text.substr(0, at));
    if (!out.empty() && out.back() != '\n') out += '\n';
    out.append(k);
    out += '=';
    out.append(Trim(value));
    out += '\n';
    out.append(text.substr(at));
    return out;
}

int Profile_get_string(const char* file, const char* section, const char* key, const char* def,
                       char* out, size_t size)
{
    if (!out || size == 0) return 0;
    const char* result = def ? def : "";
    std::string text, value;
    if (file && section && key) {
        Profile_lock lock(file, false);
        if (Read_file(file, &text, nullptr) > 0 && Profile_find(text, section, key, &value))
            result = value.c_str();
    }
    const size_t n = strnlen(result, size - 1);
    std::memcpy(out, result, n);
    out[n] = '\0';
    return int(n);
}

int32_t Profile_get_int(const char* file, const char* section, const char* key, int32_t def)
{
    if (!file || !section || !key) return def;
    std::string text, value;
    Profile_lock lock(file, false);
    if (Read_file(file, &text, nullptr) <= 0 || !Profile_find(text, section, key, &value)) return def;
    return Profile_parse_int(value);
}

int Profile_write_string(const char* file, const char* section, const char* key, const char* value)
{
    if (!file || !*file || !Profile_names_ok(section, key, value)) return -1;
    Make_parent_dirs(file);
    Profile_lock lock(file, true);
    if (!lock.held()) return -1;
    std::string text;
    const int read = Read_file(file, &text, nullptr);
    if (read < 0) return -1;
    const std::string edited = Profile_edit(text, section, key, value);
    if (read > 0 && edited == text) return 0;
    if (edited.size() > PROFILE_FILE_MAX) return -1;
    return Replace_file(file, edited);
}

int Profile_write_int(const char* file, const char* section, const char* key, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    return Profile_write_string(file, section, key, text);
}

}  // namespace platform
