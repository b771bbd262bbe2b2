// The firmware's file layer over the host's files (platform/files.h).
//
// Each call is a thin translation: flags pass through, handles are the host's descriptors
// (the host side refuses any it did not open), times are converted between the host's UTC and
// the controller's local seconds, and UTF-8 texts are converted with the text utilities. Every
// file is created owner-only, and stored files are replaced whole through File_replace. A name
// the host side refuses as malformed or outside the allowed folders is logged, since it points
// at a fault or at a hostile name, never at an ordinary missing file.
#include "flash/file_layer.h"

#include <cstring>

#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "kernel/text_utils.h"

// Turns host file calls into results of 0, a handle, a byte count or -1. Named calls reject null
// or empty names, and most host failures pass through Name_failed, which reads the host's last
// error and so has to follow the failed call directly. Opens share Open_with, while File_read and
// File_write also drive the countdowns that tests arm. File_replace hands the write countdown on
// to the host side, so both count the same steps. Read_file_to_buffer fills one shared buffer, so
// a later read overwrites the text of an earlier one.
char device_file_dir[DEVICE_FILE_DIR_SIZE] = ".\\";
char read_file_buffer[READ_FILE_BUFFER_SIZE + 1];

namespace {

int writes_before_failure = 0;  // 0: writes never fail on purpose
bool writes_failing = false;
int reads_before_failure = 0;  // 0: reads never fail on purpose
bool reads_failing = false;
// Open_with clears this before each open, but other calls that end in Name_failed, such as
// File_delete, write it too; ask for it straight after the open.
bool refusal_logged = false;  // the last failing name was refused, and the log says so

// A name as this host spells it, for the log: the firmware's names separate folders with '\\'
// (".\\WIN38.RAM"), the host with '/' ("./WIN38.RAM"). At most 200 bytes are kept.
struct host_name {
    char text[201];
    explicit host_name(const char* name)
    {
        // The loop stops one byte short of the array to leave room for the terminator, and a null
        // name becomes an empty text.
        size_t n = 0;
        for (const char* p = name ? name : ""; *p && n < sizeof text - 1; ++p) text[n++] = *p == '\\' ? '/' : *p;
        text[n] = 0;
    }
};

int Name_failed(const char* name)
{
    // Fetched before anything else, so the reason still belongs to the call that just failed.
    const int reason = platform::Fs_last_error();
    refusal_logged = true;
    if (reason == platform::FS_REFUSED || reason == platform::FS_TOO_LONG)
        PcPrintf("ERROR: file name refused: %s\n", host_name(name).text);
    else if (reason == platform::FS_LINK)
        PcPrintf("ERROR: symbolic link refused: %s\n", host_name(name).text);
    else
        refusal_logged = false;
    return -1;
}

// One write step under File_fail_nth_write: false once the failures have begun.
bool Write_step_allowed()
{
    // Armed with 3, the first two steps lower the count to 2 and 1 and pass; the third reaches 0,
    // sets the flag and fails itself. The count then rests at 0 and the flag alone fails later
    // steps.
    if (writes_before_failure > 0 && --writes_before_failure == 0) writes_failing = true;
    return !writes_failing;
}

bool Bad_name(const char* name) { return name == nullptr || name[0] == 0; }

uint32_t Clamp_u32(int64_t v)
{
    // Limits both ends so the cast cannot wrap: -5 gives 0 and 5000000000 gives 4294967295.
    if (v < 0) return 0;
    if (v > int64_t(UINT32_MAX)) return UINT32_MAX;
    return uint32_t(v);
}

int Open_with(const char* name, int flags)
{
    // Cleared before the name check, so an empty name does not inherit the refusal of an earlier
    // open.
    refusal_logged = false;
    if (Bad_name(name)) return -1;
    const int fd = platform::Fs_open(name, flags);
    return fd < 0 ? Name_failed(name) : fd;
}

}  // namespace

int File_delete(const char* name)
{
    if (Bad_name(name)) return -1;
    // A read-only file is removed as on the unit; a link is removed as it stands.
    if (platform::Fs_make_writable(name) != 0 && platform::Fs_last_error() != platform::FS_DENIED &&
        platform::Fs_last_error() != platform::FS_LINK)
        return Name_failed(name);
    return platform::Fs_remove(name) == 0 ? 0 : Name_failed(name);
}

int File_open_create(const char* name, int flags)
{
    // Without FILE_TRUNC an existing file keeps its content, unlike in File_create.
    return Open_with(name, flags | platform::FILE_CREATE | platform::FILE_OWNER_ONLY);
}

int File_create(const char* name, int flags)
{
    return Open_with(name, flags | platform::FILE_CREATE | platform::FILE_TRUNC | platform::FILE_OWNER_ONLY);
}

int File_open(const char* name, int flags) { return Open_with(name, flags); }

bool File_open_refusal_logged() { return refusal_logged; }

int File_open_existing(const char* name, int flags) { return File_open(name, flags); }

int File_status(const char* name, platform::Fs_status* out)
{
    if (Bad_name(name) || !out) return -1;
    return platform::Fs_stat(name, out) == 0 ? 0 : Name_failed(name);
}

uint32_t File_mtime(const char* name)
{
    platform::Fs_status st;
    if (File_status(name, &st) != 0) return 0;
    return Utc_to_local(Clamp_u32(st.mtime));
}

int File_set_time(const char* name, uint32_t local_secs)
{
    if (Bad_name(name)) return -1;
    const int64_t utc = Local_to_utc(local_secs);
    return platform::Fs_set_times(name, utc, utc) == 0 ? 0 : Name_failed(name);
}

uint32_t File_stat(const char* name, uint32_t* mtime, int32_t* size)
{
    platform::Fs_status st;
    if (File_status(name, &st) != 0) {
        // Outputs are zeroed on failure too, so a caller that ignores the mode word reads no
        // leftover values.
        if (mtime) *mtime = 0;
        if (size) *size = 0;
        return 0;
    }
    if (mtime) *mtime = Utc_to_local(Clamp_u32(st.mtime));
    // A 3 GB file reports 2147483647 rather than a wrapped negative size.
    if (size) *size = st.size > INT32_MAX ? INT32_MAX : int32_t(st.size);
    return st.mode;
}

int File_rename(const char* old_name, const char* new_name)
{
    if (Bad_name(old_name) || Bad_name(new_name)) return -1;
    if (platform::Fs_rename(old_name, new_name) == 0) return 0;
    // Either name may be the refused one, so both go into one line here instead of through
    // Name_failed; refusal_logged stays untouched.
    const int reason = platform::Fs_last_error();
    if (reason == platform::FS_REFUSED || reason == platform::FS_TOO_LONG)
        PcPrintf("ERROR: file name refused: %s -> %s\n", host_name(old_name).text, host_name(new_name).text);
    else if (reason == platform::FS_LINK)
        PcPrintf("ERROR: symbolic link refused: %s -> %s\n", host_name(old_name).text, host_name(new_name).text);
    return -1;
}

int File_read(int handle, void* buffer, int count)
{
    // Checked before the countdown, so an invalid call uses up no read step.
    if (!buffer || count < 0) return -1;
    if (reads_before_failure > 0 && --reads_before_failure == 0) reads_failing = true;
    if (reads_failing) return -1;
    const int64_t n = platform::Fs_read(handle, buffer, size_t(count));
    return n < 0 ? -1 : int(n);
}

int File_read_utf8(int handle, char* buffer, int count, int* raw)
{
    if (raw) *raw = 0;
    const int n = File_read(handle, buffer, count);
    // Also passes on -1 and 0; the mark needs three bytes, so b[2] is read only when it was
    // filled.
    if (n <= 2) return n;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(buffer);
    if (b[0] != 0xEF || b[1] != 0xBB || b[2] != 0xBF) return n;
    if (raw) *raw = n;
    return Utf8_to_lcd_in_place(buffer, n, count);
}

void File_fail_nth_write(int n)
{
    // Arming again also clears the failing state, so each test run starts with working writes.
    writes_before_failure = n > 0 ? n : 0;
    writes_failing = false;
}

void File_fail_nth_read(int n)
{
    reads_before_failure = n > 0 ? n : 0;
    reads_failing = false;
}

int File_write(int handle, const void* buffer, int count)
{
    if (!buffer || count < 0) return -1;
    if (!Write_step_allowed()) return -1;
    const int64_t n = platform::Fs_write(handle, buffer, size_t(count));
    return n < 0 ? -1 : int(n);
}

int File_replace(const char* name, bool (*fill)(int handle, void* ctx), void* ctx, unsigned options)
{
    if (Bad_name(name) || !fill) return FILE_NOT_CREATED;
    // Write_step_allowed goes along so that the host's own steps draw on the same countdown as the
    // File_write calls inside fill.
    const platform::Fs_replace_writer writer{fill, ctx, Write_step_allowed};
    const int result = platform::Fs_replace(name, options & platform::PATH_HOST, writer);
    switch (result) {
    case platform::REPLACED: return FILE_REPLACED;
    // The new content is already in place under its name, so this counts as success; a failure
    // code would tell callers the old file remains.
    case platform::REPLACED_UNSYNCED:
        PcPrintf("ERROR: %.200s was written, but its folder could not be flushed to disk\n", name);
        return FILE_REPLACED;
    case platform::REPLACE_NOT_CREATED:
        Name_failed(name);
        return FILE_NOT_CREATED;
    case platform::REPLACE_NOT_FILLED: return FILE_NOT_FILLED;
    default: return FILE_NOT_STORED;
    }
}

int File_replace_bytes(const char* name, const void* data, int size, unsigned options)
{
    // Null data is accepted with size 0, which stores an empty file.
    if ((!data && size > 0) || size < 0) return FILE_NOT_CREATED;
    struct bytes {
        const void* data;
        int size;
    } content{data, size};
    return File_replace(
        name,
        [](int handle, void* ctx) {
            const bytes* b = static_cast<const bytes*>(ctx);
            // Empty content skips File_write, which would answer -1 for null data. A short write,
            // say 4096 of 5000 bytes, counts as failure, so the old file stays.
            return b->size == 0 || File_write(handle, b->data, b->size) == b->size;
        },
        &content, options);
}

int File_write_utf8(int handle, char* text, int count, int room)
{
    if (!text || count < 0) return -1;
    // The caller's text is overwritten with UTF-8, and the returned count is in converted bytes,
    // so it can differ from count.
    const int n = Lcd_to_utf8_in_place(text, count, room < count ? count : room);
    return File_write(handle, text, n);
}

int32_t File_seek(int handle, int32_t offset, int origin)
{
    const int64_t pos = platform::Fs_seek(handle, offset, origin);
    return (pos < 0 || pos > INT32_MAX) ? -1 : int32_t(pos);
}

int32_t File_seek_extend(int handle, int32_t offset, int origin)
{
    const int64_t size = platform::Fs_size(handle);
    if (size < 0) return -1;
    int64_t target;
    switch (origin) {
    case platform::FILE_SEEK_SET: target = offset; break;
    // Added in 64 bits, so the sum cannot overflow before the range check. With size 100 and
    // offset 20 the target is 120: the file grows to 120 and the position lands there.
    case platform::FILE_SEEK_END: target = size + offset; break;
    case platform::FILE_SEEK_CUR: {
        const int64_t here = platform::Fs_seek(handle, 0, platform::FILE_SEEK_CUR);
        if (here < 0) return -1;
        target = here + offset;
        break;
    }
    default: return -1;
    }
    if (target < 0 || target > INT32_MAX) return -1;
    // Only a target beyond the end changes the size; truncating to a smaller one would cut off
    // data.
    if (target > size && platform::Fs_truncate(handle, target) != 0) return -1;
    return File_seek(handle, int32_t(target), platform::FILE_SEEK_SET);
}

int File_close(int handle) { return platform::Fs_close(handle) == 0 ? 0 : -1; }

char* File_current_dir(char* buffer, int size)
{
    if (!buffer || size <= 0) return nullptr;
    return platform::Fs_current_dir(buffer, size_t(size)) < 0 ? nullptr : buffer;
}

int Read_file_to_buffer(const char* name, int skip, int* raw)
{
    // Returns before touching anything, so the buffer and *raw keep their earlier values.
    if (skip) return 0;
    if (raw) *raw = 0;
    char full[DEVICE_FILE_DIR_SIZE + platform::FS_NAME_MAX];
    // The search is bounded because the prefix is a writable global; if no terminator is found,
    // its first 259 bytes are used.
    const void* dir_end = std::memchr(device_file_dir, 0, DEVICE_FILE_DIR_SIZE);
    const size_t dir_len = dir_end ? size_t(static_cast<const char*>(dir_end) - device_file_dir)
                                   : DEVICE_FILE_DIR_SIZE - 1;
    const size_t name_len = name ? std::strlen(name) : 0;
    // Equality is refused as well, since the terminator needs a byte of its own.
    if (!name || dir_len + name_len >= sizeof full) {
        read_file_buffer[0] = 0;
        if (name) PcPrintf("ERROR: file name refused: %.200s\n", name);
        return -1;
    }
    std::memcpy(full, device_file_dir, dir_len);
    std::memcpy(full + dir_len, name, name_len + 1);

    const int fd = File_open(full, platform::FILE_READ | platform::FILE_BINARY);
    if (fd < 0) {
        read_file_buffer[0] = 0;
        return -1;
    }
    // The limit is one less than the array, so even a full read of 512000 bytes leaves index
    // 512000 for the terminator.
    const int n = raw ? File_read_utf8(fd, read_file_buffer, READ_FILE_BUFFER_SIZE, raw)
                      : File_read(fd, read_file_buffer, READ_FILE_BUFFER_SIZE);
    File_close(fd);
    // A failed read has n at -1 and terminates at index 0, so callers parse an empty text.
    read_file_buffer[n > 0 ? n : 0] = 0;
    return n;
}
