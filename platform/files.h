// Files, paths and directory search of the host, standing in for the Windows C runtime's file
// calls and FindFirstFile / FindNextFile.
//
// Names arrive in Windows form ("WIN38.RAM", ".\\x", "..\\Mmi\\phrases.tbl", "C:\\dir\\f") and
// are mapped to Linux paths by Map_path:
//   - '\\' and '/' both separate components; "." is dropped and ".." goes up one level.
//   - A relative name is taken from the current directory, which is the data folder.
//   - A drive letter with a separator ("C:\\dir") and a leading separator ("\\dir", "/dir")
//     name the root of the one Linux file system; a drive letter without one ("C:x") is
//     relative. UNC names ("\\\\server\\share") are refused.
//   - Each component is matched to an existing file or folder whatever the case of its name,
//     an exact match first (else the first case-insensitive match in name order). Components
//     that do not exist yet keep their spelling.
//   - Confinement: unless the caller passes PATH_ANYWHERE, the result must lie within the
//     parent of the data folder (the run tree, where the firmware's own developer folders
//     "..\\Mmi", "..\\Database", "..\\Bmp" and "..\\win" sit beside the data folder) or within
//     a folder registered with Fs_allow_root (e.g. a database folder chosen in the settings).
//     Nothing reaches above it.
//   - Links: below the allowed folder a path is opened one component at a time without
//     following a symbolic link (openat with O_NOFOLLOW), so a link planted in the data folder
//     or beside it is refused (FS_LINK), never followed out; a folder is allowed by its real
//     path, so the way the user named it may pass through links. Only the removal and the
//     renaming over a name act on a link itself (the link goes, never its target). A directory
//     search leaves links out.
//   - Refused: an empty name, a NUL byte, a name over FS_NAME_MAX bytes, a component over 255
//     bytes, control characters, and the characters : * ? " < > | inside components (the
//     wildcards are allowed in the last component of a search pattern only).
// Every call reports its failure reason through Fs_last_error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Open flags, with the values of the Windows C runtime so that the firmware's numbers mean the
// same (0 is "open an existing file for reading").
inline constexpr int FILE_READ = 0x0000;
inline constexpr int FILE_WRITE = 0x0001;
inline constexpr int FILE_RDWR = 0x0002;
inline constexpr int FILE_APPEND = 0x0008;
inline constexpr int FILE_CREATE = 0x0100;
inline constexpr int FILE_TRUNC = 0x0200;
inline constexpr int FILE_EXCL = 0x0400;
inline constexpr int FILE_TEXT = 0x4000;    // line ends are not translated on this host
inline constexpr int FILE_BINARY = 0x8000;  // the same as FILE_TEXT here
// A file created by this open gets mode 0600 (read and write for the owner) instead of 0644.
// (The firmware's file layer sets it on every file it creates.)
inline constexpr int FILE_OWNER_ONLY = 0x10000;

// Seek origins.
inline constexpr int FILE_SEEK_SET = 0;
inline constexpr int FILE_SEEK_CUR = 1;
inline constexpr int FILE_SEEK_END = 2;

// Bits of the mode word (as the Windows runtime's stat has them).
inline constexpr uint32_t FILE_MODE_DIR = 0x4000;
inline constexpr uint32_t FILE_MODE_REG = 0x8000;
inline constexpr uint32_t FILE_MODE_OWNER_READ = 0x0100;
inline constexpr uint32_t FILE_MODE_OWNER_WRITE = 0x0080;
inline constexpr uint32_t FILE_MODE_OWNER_EXEC = 0x0040;

inline constexpr size_t FS_NAME_MAX = 1024;  // longest name accepted, in bytes
inline constexpr size_t FS_PATH_MAX = 4096;  // longest mapped path, terminator included

// Map_path options.
inline constexpr unsigned PATH_ANYWHERE = 1;  // no confinement (names the user picked in a dialog)
inline constexpr unsigned PATH_PATTERN = 2;   // the last component may hold '*' and '?'
// Fs_replace only: the name is a Linux path taken as written (no mapping, no confinement),
// for files the user names outside the data folder (build outputs, the settings file).
inline constexpr unsigned PATH_HOST = 4;
// Fs_replace only: the new file takes the permission bits of the file it replaces.
inline constexpr unsigned REPLACE_KEEP_MODE = 8;

// Failure reasons.
enum Fs_error : int {
    FS_OK = 0,
    FS_REFUSED = 1,     // the name is malformed or lies outside the allowed folders
    FS_TOO_LONG = 2,    // the name or the mapped path is too long
    FS_NOT_FOUND = 3,
    FS_DENIED = 4,      // permission denied
    FS_IS_DIR = 5,      // a folder where a file was wanted
    FS_BAD_HANDLE = 6,  // a handle this layer did not open
    FS_FAILED = 7,      // any other failure of the host
    FS_LINK = 8,        // a symbolic link where a file or folder of the allowed folders must be
};
// The reason of the latest failed call of this layer (FS_OK after a success).
int Fs_last_error();

// Status of a file; times are UTC seconds since 1970.
struct Fs_status {
    uint32_t mode;  // FILE_MODE_DIR or FILE_MODE_REG, plus permission bits 0777
    int64_t size;
    int64_t atime;
    int64_t mtime;
    int64_t ctime;
};

// Maps a Windows-style name to an absolute Linux path in out (size bytes). Returns 0, or -1
// with Fs_last_error telling why (FS_REFUSED, FS_TOO_LONG, FS_FAILED).
int Map_path(std::string_view name, char* out, size_t size, unsigned options = 0);
// Registers a folder (any name Map_path accepts with PATH_ANYWHERE) under which names are
// allowed as well; at most 16 (one registered already is taken again when 16 are). Returns 0
// or -1.
int Fs_allow_root(std::string_view folder);
// Forgets the folder registered under that name (as Fs_allow_root was given it); 0, or -1 when
// no such folder is registered.
int Fs_forget_root(std::string_view folder);
// Forgets the registered folders.
void Fs_clear_roots();

// Opens a file (never a folder); a descriptor or -1.
int Fs_open(std::string_view name, int flags);
// Reads up to count bytes, fewer only at the end of the file; the count or -1.
int64_t Fs_read(int fd, void* buffer, size_t count);
// Writes all count bytes; the count or -1.
int64_t Fs_write(int fd, const void* buffer, size_t count);
// Moves the position; the new position or -1 (also for a position before the start).
int64_t Fs_seek(int fd, int64_t offset, int origin);
// The size of an open file, or -1.
int64_t Fs_size(int fd);
// Sets the size of an open file (extending with zeros); 0 or -1.
int Fs_truncate(int fd, int64_t size);
// Closes a descriptor this layer opened; 0 or -1.
int Fs_close(int fd);

// Status of a named file or folder; 0 or -1.
int Fs_stat(std::string_view name, Fs_status* out);
// Sets access and modification times (UTC seconds); 0 or -1.
int Fs_set_times(std::string_view name, int64_t atime, int64_t mtime);
// Renames (replacing an existing file of the new name); 0 or -1.
int Fs_rename(std::string_view old_name, std::string_view new_name);
// Removes a file; 0 or -1.
int Fs_remove(std::string_view name);
// Gives the owner write permission (on the file itself, opened without following a link;
// FS_LINK for a link); 0 or -1.
int Fs_make_writable(std::string_view name);

// Replaces a file whole, the one safe way every stored file is written:
//   1. a temporary file "<name>.tmp.<pid>" is created in the same folder, exclusively and
//      without following a link, mode 0600 (or the replaced file's mode with
//      REPLACE_KEEP_MODE);
//   2. fill writes the whole content to it (Fs_write on the descriptor it is given) and
//      answers true when every write succeeded;
//   3. the file is flushed to disk, closed and renamed over name (a link of that name is
//      replaced, never followed);
//   4. the folder is flushed, so the new name survives a power cut.
// On any failure before the rename the temporary file is removed and the old file stays as it
// was. step, when given, is asked before the flush, the rename and the folder flush and fails
// that step when it answers false (tests of writers on a failing disk).
struct Fs_replace_writer {
    bool (*fill)(int fd, void* ctx);
    void* ctx;
    bool (*step)();
};
enum Fs_replace_result : int {
    REPLACED = 0,
    REPLACED_UNSYNCED = 1,      // replaced, but the folder could not be flushed
    REPLACE_NOT_CREATED = -1,   // the temporary file could not be created (see Fs_last_error)
    REPLACE_NOT_FILLED = -2,    // fill answered false
    REPLACE_NOT_STORED = -3,    // the flush, the close or the rename failed
};
int Fs_replace(std::string_view name, unsigned options, const Fs_replace_writer& writer);
// The current directory (a Linux path) into buffer; its length, or -1 when it does not fit.
int Fs_current_dir(char* buffer, size_t size);
// Whether the two names (mapped as Map_path with PATH_ANYWHERE; neither needs to exist) lie in
// one folder: the folders are compared as the file system knows them (device and inode), so
// two spellings of one folder, or a folder named through a link, compare equal.
// False when either folder cannot be reached.
bool Fs_same_folder(std::string_view a, std::string_view b);

// Whether the pattern [p, pend) matches the whole name, without regard to case: '*' matches
// any run of characters, '?' any one.
bool Wildcard_match(const char* p, const char* pend, const char* name);

// Directory search over a pattern whose last component may hold '*' and '?' (letters compare
// without case; "*.*" matches every name). Entries come in name order, "." and ".." included
// when they match.
struct Fs_find_data {
    char name[256];
    uint32_t mode;  // as Fs_status
    int64_t size;
    int64_t mtime;  // UTC seconds
};
// Starts a search and fills out with the first entry; a search handle, or -1 when nothing
// matches or the folder cannot be read (at most 16 searches are open at once).
int Fs_find_first(std::string_view pattern, Fs_find_data* out);
// The next entry: 0, or -1 when there is none left.
int Fs_find_next(int handle, Fs_find_data* out);
// Ends a search; 0 or -1.
int Fs_find_close(int handle);

}  // namespace platform
