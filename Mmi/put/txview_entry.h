// The file-management screens: the device-directory listing of a user connection, the details
// of one listed file, and the text viewer's record with its line table.
#pragma once

#include <cstdint>

// The text viewer. The buffer holds capacity + 1 bytes; the text sits at its start (size bytes,
// then a zero byte) and the table of 32-bit line-start offsets grows down from its end: the
// entry of line n (1-based) is at buffer + capacity + 1 - 4 n. The first shown line and column,
// the line count and the widest line are txview_y, txview_x, txview_length and txview_width
// (Mmi/menus/key_rings.h), which the scroll keys move.
inline constexpr int TXVIEW_PATH_SIZE = 260;
struct txview_rec {
    char* buffer;
    char path[TXVIEW_PATH_SIZE];  // empty: nothing loaded
    int32_t capacity;
    int32_t raw;   // bytes read before a UTF-8 conversion; 0 when none was made
    int32_t size;  // text bytes in the buffer
};
extern txview_rec txview;

// Offset of line n's table entry from the buffer start.
inline int32_t Txview_entry_pos(int32_t n) { return txview.capacity + 1 - 4 * n; }
// Line n's start offset from the table (n must be a valid table line).
int32_t Txview_line_start(int32_t n);
// Indexes the text already in the buffer (txview.size bytes): cuts it where it meets the line
// table, fills the table, the line count and the widest line, terminates the text.
void Txview_index_lines();

// The folder of the unit's web pages ("/User/html/" of the unit), kept in the data folder like
// every file the firmware names.
inline constexpr char WEB_FILE_FOLDER[] = ".\\User\\html\\";

// Lists the device directory for the current connection into octl_dir_result and its count.
void Fill_dir_result();
// Lists every file of the web folder (names of at most 20 characters; no folders, no names
// beginning with a point) the same way.
void Fill_web_dir_result();
// Date, revision and beta flag of one file of that listing; a name not listed changes nothing.
void Fill_dir_result_details(const char* name);

// The file name chosen on the current screen (a user or configuration file of a device).
inline constexpr int MMI_FILEPATH_SIZE = 260;
extern char mmi_filepath[MMI_FILEPATH_SIZE];
