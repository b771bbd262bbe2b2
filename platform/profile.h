// Profile files: the section/key/value settings files of the Windows profile calls, standing in
// for GetPrivateProfileString, GetPrivateProfileInt and WritePrivateProfileString.
//
// A line "[name]" opens a section; a line "key=value" inside it holds a key. Section and key
// names compare without regard to case and with their surrounding blanks trimmed; values are
// trimmed too. Lines starting with ';' or '#' are comments. The first of two equal sections or
// keys is the one read and written. Integer reads take an optional sign and the decimal digits
// that follow, stopping at the first other character (a value that is not a number reads 0); a
// missing file, section or key gives the caller's default.
//
// Every call reads the file afresh under a lock on a separate lock file ("<file>.lock", shared
// for reads, exclusive for writes), so several processes may share one file. A write keeps
// every other line and comment as it was, creates the file, its folder, the section or the key
// as needed, and replaces the file by writing a temporary file beside it and renaming it over
// the old one (keeping the old file's mode; a new file is readable by its owner only).
//
// The file argument is a host path (absolute, or relative to the current directory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Largest profile file read or written; a larger file is treated as unreadable.
inline constexpr size_t PROFILE_FILE_MAX = 1 << 20;

// Copies the value of section/key into out (size bytes, always terminated, cut to size - 1),
// or def (null: "") when the file, the section or the key is missing. Returns the number of
// characters copied; 0 and nothing copied when out is null or size is 0.
int Profile_get_string(const char* file, const char* section, const char* key, const char* def,
                       char* out, size_t size);

// The integer value of section/key (see above), or def when missing.
int32_t Profile_get_int(const char* file, const char* section, const char* key, int32_t def);

// Writes value under section/key. A null value removes the key; a null key removes the whole
// section. Returns 0, or -1 when a name is empty or holds a line break, '=' in a key, ']' in a
// section, a value holds a line break, the file is too large, or the file cannot be replaced
// (the old file is then left as it was).
int Profile_write_string(const char* file, const char* section, const char* key, const char* value);

// Writes value as signed decimal text; as Profile_write_string.
int Profile_write_int(const char* file, const char* section, const char* key, int32_t value);

// The pure text forms under the calls above (used by them, by the fuzz target and tests):
// Looks up section/key in a file's text; true with the trimmed value in *value when present.
bool Profile_find(std::string_view text, std::string_view section, std::string_view key,
                  std::string* value);
// The integer reading of a value text.
int32_t Profile_parse_int(std::string_view value);
// Returns the file text after the edit of Profile_write_string (value or key null as there).
// Names and values must already have been checked by Profile_names_ok.
std::string Profile_edit(std::string_view text, std::string_view section, const char* key,
                         const char* value);
// Whether section, key (may be null) and value (may be null) may be written.
bool Profile_names_ok(const char* section, const char* key, const char* value);

}  // namespace platform
