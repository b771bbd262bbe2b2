// The firmware's file layer: POSIX-style calls on integer file handles, through which every
// subsystem reaches its files (image, history pages, phrase files, device descriptions, saved
// parameter blocks).
//
// Names are Windows-style and are mapped by platform/files.h (case-insensitive, confined to the
// run tree, never following a symbolic link below the allowed folders: a link is refused with
// an error, except that deleting or replacing a name removes the link, never its target).
// Every file this layer creates, and every file it replaces, is readable and writable by its
// owner only (0600), whatever it holds: the image, snapshots, backups, dumps, logs and the
// developer's text files alike. Flags are the platform's FILE_* values. File times are controller-local seconds
// since 1970, converted from and to the host's UTC with the controller's zone and
// daylight-saving rule. Text files that begin with a UTF-8 byte-order mark are converted to the
// LCD character set on reading.
#pragma once

#include <cstdint>

#include "platform/files.h"

// Size of read_file_buffer's text; the buffer holds one more byte for the terminator.
inline constexpr int READ_FILE_BUFFER_SIZE = 512000;
// Room of device_file_dir, terminator included.
inline constexpr int DEVICE_FILE_DIR_SIZE = 260;

// Folder prefix put in front of the names given to Read_file_to_buffer (".\\" at start).
extern char device_file_dir[DEVICE_FILE_DIR_SIZE];
// The shared buffer that Read_file_to_buffer fills and its callers parse in place.
extern char read_file_buffer[READ_FILE_BUFFER_SIZE + 1];

// Makes the file writable, then removes it (a link is removed itself); 0 or -1.
int File_delete(const char* name);
// Opens with flags, creating the file (read and write for the owner only) when missing;
// a handle or -1.
int File_open_create(const char* name, int flags);
// Opens with flags, creating or truncating the file; a handle or -1.
int File_create(const char* name, int flags);
// Opens an existing file with flags; a handle or -1.
int File_open(const char* name, int flags);
// Whether the last open that failed did so because its name was refused (outside the run
// tree, too long, a symbolic link), which the layer has then logged; a caller adds no second
// line of its own for it.
bool File_open_refusal_logged();
// The same as File_open (used by readers of whole files).
int File_open_existing(const char* name, int flags);
// The host's status of the file (times in UTC); 0 or -1.
int File_status(const char* name, platform::Fs_status* out);
// Modification time in controller-local seconds; 0 when the file does not exist.
uint32_t File_mtime(const char* name);
// Sets access and modification time to the controller-local moment local_secs; 0 or -1.
int File_set_time(const char* name, uint32_t local_secs);
// The mode word (FILE_MODE_DIR for a folder, FILE_MODE_REG for a file, permission bits), with
// the local modification time and the size in the outputs (each may be null); all 0 when the
// file does not exist.
uint32_t File_stat(const char* name, uint32_t* mtime, int32_t* size);
// 0 or -1 (an existing file of the new name is replaced).
int File_rename(const char* old_name, const char* new_name);
// Bytes read (fewer only at the end of the file), or -1.
int File_read(int handle, void* buffer, int count);
// Reads up to count bytes; when more than 2 came and they begin with the UTF-8 byte-order
// mark, converts them in place to the LCD character set, sets *raw (when given) to the bytes
// read and returns the converted length; otherwise *raw is 0 and the bytes read are returned.
// -1 on failure.
int File_read_utf8(int handle, char* buffer, int count, int* raw);
// Bytes written, or -1.
int File_write(int handle, const void* buffer, int count);
// For tests of writers that must survive a failing disk: from the n-th write step after this
// call on, every write step fails until it is called again; 0 turns it off. A write step is a
// File_write (-1, nothing written), or the flush, the rename or the folder flush of
// File_replace.
void File_fail_nth_write(int n);
// The same for readers of a failing disk: from the n-th File_read after this call on, every
// File_read fails (-1, nothing read) until it is called again; 0 turns it off.
void File_fail_nth_read(int n);

// File_replace's results.
inline constexpr int FILE_REPLACED = 0;
inline constexpr int FILE_NOT_CREATED = -1;  // the temporary file could not be made (logged when refused)
inline constexpr int FILE_NOT_FILLED = -2;   // fill answered false; the caller says why
inline constexpr int FILE_NOT_STORED = -3;   // flushing or renaming failed
// The one way a stored file is written: whole, under a temporary name in its folder, flushed
// to disk and renamed over name, then the folder flushed (platform::Fs_replace). fill writes
// the content with File_write on the handle it is given and answers true when every write
// succeeded. On any failure the old file stays as it was and the temporary file is gone. A
// folder that cannot be flushed after the rename is logged, and the new file counts as
// written. options: platform::PATH_HOST for a Linux path outside the data folder (build
// outputs, test references). The new file is 0600.
int File_replace(const char* name, bool (*fill)(int handle, void* ctx), void* ctx, unsigned options = 0);
// File_replace with the content in one buffer of size bytes.
int File_replace_bytes(const char* name, const void* data, int size, unsigned options = 0);
// Converts count bytes of LCD text to UTF-8 in place and writes the result. room is the size
// of the text's buffer, which the conversion may fill (less than count counts as count).
// Returns the bytes written or -1.
int File_write_utf8(int handle, char* text, int count, int room);
// The new position, or -1.
int32_t File_seek(int handle, int32_t offset, int origin);
// Seeks; a position beyond the end first extends the file (with zeros) to that size. The
// position, or -1.
int32_t File_seek_extend(int handle, int32_t offset, int origin);
// 0 or -1.
int File_close(int handle);
// The current directory into buffer (size bytes); buffer, or null when it does not fit.
char* File_current_dir(char* buffer, int size);
// Reads device_file_dir + name whole (at most READ_FILE_BUFFER_SIZE bytes) into
// read_file_buffer and terminates it. With skip set, reads nothing and returns 0. With raw
// given, a UTF-8 file with byte-order mark arrives in the LCD character set and *raw holds its
// byte count (0 for other files). Returns the bytes in the buffer, or -1 (buffer emptied) when
// the file cannot be opened or read.
int Read_file_to_buffer(const char* name, int skip, int* raw);
