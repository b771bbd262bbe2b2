// Entry functions of the file-management screens: the device-directory listing, the details of
// one listed file and the text viewer, with the listing routines that the schedule task also
// runs for a gateway (requests 300 and 301).
//
// The listing and the details are written per user connection so that a gateway can show the
// controller's directory; in gateway mode the entry functions ask the controller's schedule task
// to run the same routines there. The text viewer keeps its text and its line table in one
// buffer: the table of line starts grows down from the buffer's end and the text is cut where
// the two would meet.
#include "Mmi/put/txview_entry.h"

#include <cstdio>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/file_views.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/key_rings.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "flash/dirent.h"
#include "ids/screens.h"
#include "flash/file_layer.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/text_utils.h"
#include "network/network.h"
#include "text/lcd_charset.h"
#include "text/output_log.h"
#include "text/phrases.h"
#include "kernel/shell.h"

namespace {

constexpr int MAX_LISTED = 200;
constexpr int LISTED_NAME_MAX = 20;
constexpr const char* LISTED_PATTERNS = "*.emf;*.edf;*.udf;*.lst;logo.lgo;tx*.upd;*.txt;*.cfx";
constexpr int DETAIL_BYTES = 500;
constexpr int REVISION_MAX = 8;
constexpr const char* RELEASED_MARK = "<0013_RELEASED_EDF_FILE>";
constexpr int LISTING_FIELDS_PER_PAGE = 15;
constexpr int REFRESH_EVERY = 5;
constexpr uint16_t DIR_LISTING_CODE = 300;
constexpr uint16_t FILE_DETAILS_CODE = 301;
constexpr uint16_t PHRASE_READ = 2444;
constexpr int READ_MSG_SECONDS = 2;
constexpr int TXVIEW_CAPACITY = 64 * 1024;

char txview_store[TXVIEW_CAPACITY + 1];

int32_t listing_calls = 0;
int32_t detail_calls = 0;

// The listing column of this side: the unit itself in controller mode or when the gateway shows
// the controller's listing, else the current connection.
int Own_column()
{
    return !Is_gateway_mode() || Db_getval(octl_dir_location) != 0 ? 1 : int(this_uconn);
}

// A listed name may only name a file of the device folder itself.
bool Is_plain_file_name(const char* name)
{
    if (name[0] == 0 || std::strstr(name, "..") != nullptr) return false;
    return std::strpbrk(name, "/\\:") == nullptr;
}

// Asks the controller's schedule task to run a listing routine (gateway mode).
void Send_to_controller_bool(uint16_t code, const char* payload, int length)
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 5, 0);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, code);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + mmiid));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + boolid));
    Msg_set_link_class(msg, uint8_t(this_38_connport));
    Msg_set_priority(msg, 1);
    Msg_set_rc(msg, 2);
    if (length > 0) std::memcpy(Msg_payload(msg), payload, size_t(length));
    Msg_set_len(msg, uint16_t(length));
    Route_message(msg);
}

void Put_entry(int32_t n, int32_t offset)
{
    std::memcpy(txview.buffer + Txview_entry_pos(n), &offset, sizeof offset);
}

}  // namespace

txview_rec txview = {txview_store, {}, TXVIEW_CAPACITY, 0, 0};

const file_views_table file_views = {
    [] {
        txview.path[0] = '\0';
        txview.raw = txview.size = 0;
        txview.buffer[0] = '\0';
        txview_x = txview_y = txview_width = txview_length = 0;
    },
};

int32_t Txview_line_start(int32_t n)
{
    int32_t offset = 0;
    std::memcpy(&offset, txview.buffer + Txview_entry_pos(n), sizeof offset);
    return offset;
}

void Txview_index_lines()
{
    char* const b = txview.buffer;
    int32_t& size = txview.size;
    int32_t lines = 1;
    int32_t widest = 0;
    // The text and its terminator stay below the lowest table entry.
    if (size > Txview_entry_pos(1) - 1) size = Txview_entry_pos(1) - 1;
    if (size < 0) size = 0;
    Put_entry(1, 0);
    int32_t columns = 0;
    for (int32_t i = 0; i < size;) {
        const uint8_t c = uint8_t(b[i]);
        if (c == '\n' || c == 0) {
            const int32_t entry = Txview_entry_pos(lines + 1);
            if (entry <= i) {  // the line table has met the text: it ends with this line
                size = i;
                break;
            }
            if (size > entry - 1) size = entry - 1;
            Put_entry(lines + 1, i + 1);
            ++lines;
            if (columns > widest) widest = columns;
            columns = 0;
            ++i;
        } else if (Is_lcd_lead(c)) {
            if (i + 1 >= size) {  // a two-byte character cut by the end is dropped whole
                size = i;
                break;
            }
            columns += 2;
            i += 2;
        } else {
            ++columns;
            ++i;
        }
    }
    b[size] = 0;
    if (columns > widest) widest = columns;
    txview_length = lines;
    txview_width = widest;
}

namespace {

// A plain file of folder, not a folder itself nor a name that begins with a point.
bool Is_listed_file(const char* folder, const char* name)
{
    if (name[0] == '.' || !Is_plain_file_name(name)) return false;
    char path[DEVICE_FILE_DIR_SIZE + LISTED_NAME_MAX + 1];
    std::snprintf(path, sizeof path, "%s%s", folder, name);
    return (File_stat(path, nullptr, nullptr) & platform::FILE_MODE_DIR) == 0;
}

// Lists the names of folder that match patterns (all names when null), at most 200 of at most
// 20 characters, sorted without regard to case, into the current connection's listing.
void List_folder(const char* folder, const char* patterns)
{
    const int c = int(this_uconn);
    cur_dim.index[DIM_UCONN] = c;
    Gl_putval(0, octl_dir_result_num, c);
    diag::DIR* dir = diag::opendir(folder);
    if (dir == nullptr) return;
    static char names[MAX_LISTED][LISTED_NAME_MAX + 1];
    int n = 0;
    while (n < MAX_LISTED) {
        const diag::dirent* e = diag::readdir(dir);
        if (e == nullptr) break;
        if (std::strlen(e->d_name) > size_t(LISTED_NAME_MAX)) continue;
        if (patterns != nullptr ? Match_wildcards(patterns, e->d_name) != 0 : !Is_listed_file(folder, e->d_name))
            continue;
        std::strcpy(names[n++], e->d_name);
    }
    Gl_putval(n, octl_dir_result_num, c);
    for (int j = 1; j < n; ++j) {
        for (int k = n - 1; k >= j; --k) {
            if (Compare_nocase(names[k - 1], names[k]) > 0) {
                char t[LISTED_NAME_MAX + 1];
                std::strcpy(t, names[k - 1]);
                std::strcpy(names[k - 1], names[k]);
                std::strcpy(names[k], t);
            }
        }
    }
    for (int k = 0; k < n; ++k) Gl_puts(names[k], octl_dir_result, k + 1, c);
    diag::closedir(dir);
}

// The folder of the listing the screen history shows: the web folder under its listing.
const char* Listed_folder() { return History_contains(SCN_WEB_FILE_LISTING) ? WEB_FILE_FOLDER : device_file_dir; }

}  // namespace

void Fill_dir_result() { List_folder(device_file_dir, LISTED_PATTERNS); }

void Fill_web_dir_result() { List_folder(WEB_FILE_FOLDER, nullptr); }

void Fill_dir_result_details(const char* name)
{
    const int c = int(this_uconn);
    const int n = Db_getval(octl_dir_result_num, c);
    int row = 0;
    for (int i = 1; i <= n && row == 0; ++i) {
        char listed[LISTED_NAME_MAX + 2] = {};
        Db_gets(listed, octl_dir_result, i, c);
        if (std::strcmp(listed, name) == 0) row = i;
    }
    if (row == 0 || !Is_plain_file_name(name)) return;
    char path[DEVICE_FILE_DIR_SIZE + LISTED_NAME_MAX + 1];
    std::snprintf(path, sizeof path, "%s%s", Listed_folder(), name);
    Gl_putval(int32_t(File_mtime(path)), octl_dir_result_date, row, c);
    std::snprintf(path, sizeof path, "%s%s", device_file_dir, name);
    const int h = File_open(path, platform::FILE_READ);
    if (h < 0) return;
    char bytes[DETAIL_BYTES + 1] = {};
    const int got = File_read(h, bytes, DETAIL_BYTES);
    File_close(h);
    if (got <= 0) return;
    char revision[REVISION_MAX + 1] = {};
    if (Get_keyword_value(revision, bytes, bytes + got, REVISION_MAX, "Revision:") == nullptr)
        revision[0] = 0;
    Gl_puts(revision, octl_dir_result_ver, row, c);
    bool released = false;
    const size_t mark = std::strlen(RELEASED_MARK);
    for (int i = 0; i + int(mark) <= got && !released; ++i)
        released = std::memcmp(bytes + i, RELEASED_MARK, mark) == 0;
    const bool beta = std::strstr(name, ".edf") != nullptr && !released;
    Gl_putval(beta ? 1 : 0, octl_dir_result_beta, row, c);
}

void get_all_files()
{
    flds_per_page = LISTING_FIELDS_PER_PAGE;
    if (listing_calls == 0) {
        const bool web = current_screen_id == SCN_WEB_FILE_LISTING;
        const int32_t listed = Db_getval(octl_dir_result_num, int(this_uconn));
        if (Is_gateway_mode() && !web) Send_to_controller_bool(DIR_LISTING_CODE, nullptr, 0);
        if (web) Fill_web_dir_result();
        else Fill_dir_result();
        // The lines of the listing were chosen by the count before this reading: when it
        // changed, build the screen again so that each listed file has its line.
        if (Db_getval(octl_dir_result_num, int(this_uconn)) != listed) Raise_refresh_mode(REFRESH_CLEAR);
    }
    if (!Is_gateway_mode()) Gl_putval(0, octl_dir_location);
    // Every call is a screen build here, so the listing is read afresh each time.
    listing_calls = 0;
}

void Get_file_details()
{
    if (detail_calls == 0) {
        Show_phrase_msg(PHRASE_READ);
        Set_msg_timeout(READ_MSG_SECONDS);
        char name[LISTED_NAME_MAX + 2] = {};
        const int column = Own_column();
        Db_gets(name, octl_dir_result, cur_dim.index[DIM_FILES], column);
        Fill_dir_result_details(name);
        if (Is_gateway_mode()) Send_to_controller_bool(FILE_DETAILS_CODE, name, int(std::strlen(name)) + 1);
    }
    detail_calls = 0;
}

void Init_txview_from_file()
{
    if (previous_screen == current_screen && txview.path[0] != 0) return;
    txview_y = txview_x = txview_length = txview_width = 0;
    txview.size = txview.raw = 0;
    const int column = Is_gateway_mode() ? int(this_uconn) : 1;
    char name[LISTED_NAME_MAX + 2] = {};
    Db_gets(name, octl_dir_result, cur_dim.index[DIM_FILES], column);
    const int length = std::snprintf(txview.path, sizeof txview.path, "%s%s", device_file_dir, name);
    if (!Is_plain_file_name(name) || length >= int(sizeof txview.path)) {
        PcPrintf("ERROR: Text viewer refuses the file name \"%s\"\n", name);
        return;
    }
    const int h = File_open(txview.path, platform::FILE_READ);
    if (h < 0) return;
    int32_t size = File_read_utf8(h, txview.buffer, txview.capacity, &txview.raw);
    File_close(h);
    if (size < 0) size = 0;
    txview.size = size;
    txview.buffer[size] = 0;
    Output_printf("Read %d bytes from %s ..\n", int(size), txview.path);
    if (size == 0) return;
    Txview_index_lines();
}
