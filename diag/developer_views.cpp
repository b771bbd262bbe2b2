// The developer views' table and their functions (see the header).
#include "diag/developer_views.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/image.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/point_tables.h"
#include "diag/directory_view.h"
#include "diag/param_listings.h"
#include "diag/service/alt_screens.h"
#include "history/heap_store.h"
#include "history/hist_store.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/text_utils.h"
#include "text/lcd_charset.h"
#include "text/phrases.h"

// Renders diagnostic screens as plain text from live parameters, history pages, the stored
// database image and the task tables. A caller resolves a view number to its table row through
// View_of and calls the row's function with up to three indices; the functions defined here first
// empty the shared text buffer and then fill it, so a text lasts until the next view is drawn.
// Titles and captions that depend on current state are written into the row separately, by
// Update_developer_view_titles. The history heap view also keeps the last heap it walked between
// calls, so moving around in an unchanged heap needs no new read.
char view_text_buf[VIEW_TEXT_SIZE];

namespace {

constexpr int VIEW_COUNT = 17;
constexpr uint8_t T_LONG = 4;

// Views 1 to 17. View 1, the memory view, is filled by the variable table; view 16 is unused.
view_rec views[VIEW_COUNT] = {
    {nullptr, nullptr, "", {"", "", ""}, 0, 1, 3, 3, {207, 208, 209}, {1, 1, 1}},
    {reinterpret_cast<const uint8_t*>(&cur_dim), nullptr, "cur_dim (current MMI dimension index)", {"", "", ""},
     T_LONG, 4, 1, 5, {0, 210, 0}, {1, 1, 1}},
    {nullptr, [](int f, int b, int a) { View_ffs_directory(f, b, a); }, "FFS Dir:", {"", "", ""},
     VIEW_WHOLE_TEXT, 41, 2, 40, {215, 216, 218}, {1, 15, 1}},
    {nullptr, View_history_pages, "History pages", {"1:cur, 2+:arc", "", ""}, VIEW_WHOLE_TEXT, 40, 3, 39,
     {211, 212, 107}, {5, 16, 7}},
    {nullptr, View_history_page_headers, "History page header info", {"1:cur, 2+:arc", "", ""}, VIEW_WHOLE_TEXT, 41,
     2, 40, {211, 212, 0}, {5, 5, 1}},
    {nullptr, View_display_page_header, "hist_disp_page_buf header info (9091)", {"", "", ""}, VIEW_ELEMENT_TEXT, 32,
     2, 31, {104, 10, 0}, {1, 1, 1}},
    {nullptr, View_sram_layout, "Static RAM Layout    Address   Value", {"First 5 rows:", " * to left if", "   RAM != ROM"},
     VIEW_WHOLE_TEXT, 41, 0, 40, {0, 0, 0}, {1, 1, 1}},
    {nullptr, View_stored_pdef, "pdef  PNUM Address   DT SZ DIM1 DIM2 DM3", {"sram pdefs:", " * to left if", "   RAM != ROM"},
     VIEW_ELEMENT_TEXT, 36, 1, 35, {0, 151, 0}, {1, 1, 1}},
    {nullptr, View_task_queue, " #    task queue_id elapse description  ", {"running: ????", "stacklen:   0", "queuelen:   0"},
     VIEW_WHOLE_TEXT, 41, 2, 40, {0, 213, 214}, {1, 18, 10}},
    {nullptr, View_task_table, "  #   task   run_time waittime 47? p1 p2", {"running: ????", "stacklen:   0", "queuelen:   0"},
     VIEW_WHOLE_TEXT, 41, 1, 40, {0, 193, 0}, {1, 18, 1}},
    {nullptr, View_rtc_value, "RTC current value (param 4301)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40, {0, 145, 0},
     {1, 10, 1}},
    {nullptr, View_rtc_value2, "RTC current value (param 4300)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40, {0, 145, 0},
     {1, 10, 1}},
    {nullptr, View_rtc_value3, "RTC current value (param 4299)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40, {0, 145, 0},
     {1, 10, 1}},
    {nullptr, View_case_node_value, "52x/Brvn current val (param 4690/4693)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40,
     {0, 145, 0}, {1, 10, 1}},
    {nullptr, View_dm_update_value, "DM update value (PNUM 4692)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40, {0, 145, 0},
     {1, 10, 1}},
    {nullptr, nullptr, "", {"", "", ""}, 0, 0, 0, 0, {0, 0, 0}, {1, 1, 1}},
    {nullptr, View_history_heap, "History heaps", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 3, 40, {106, 116, 217},
     {5, 10, 3}},
};

}  // namespace

view_rec* View_of(int number)
{
    // Numbers are 1-based while the table is 0-based. The limit mem_par_len can hide rows at the
    // end, and VIEW_COUNT keeps the access inside the table when mem_par_len is larger.
    if (number < 1 || number > mem_par_len || number > VIEW_COUNT) return nullptr;
    view_rec* v = &views[number - 1];
    // A row with neither function nor data has nothing to show, which makes view 16 answer null.
    // The memory view passes although its row is empty here, because its pointers are set
    // elsewhere.
    if (number != MEMORY_VIEW && v->func == nullptr && v->data == nullptr) return nullptr;
    return v;
}


void view_text::Put(const char* fmt, ...)
{
    // Once the buffer is full, with one byte kept for the terminator, further text is dropped
    // silently. Views can therefore append without checking the space left.
    if (len >= VIEW_TEXT_SIZE - 1) return;
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(view_text_buf + len, size_t(VIEW_TEXT_SIZE - len), fmt, ap);
    va_end(ap);
    // vsnprintf returns the length the text would have had, not what was stored, so the sum is
    // capped at the last usable position. Without the cap, len could pass the buffer's end after a
    // cut text, and the next call would compute a wrong size. A negative result leaves len as it
    // was.
    if (n > 0) len = std::min(len + n, VIEW_TEXT_SIZE - 1);
}

namespace {

// A page is a 16-byte header followed by 512 bytes of values; the byte columns of the pages view
// count from the start of the header.
constexpr int PAGE_SIZE = 528;
constexpr int HEADER_SIZE = 16;
// Current pages are numbered 1 to 600 and archive pages from 2001 upwards. The numbers between
// belong to no page and read as zeros.
constexpr int CURRENT_PAGES = 600;
constexpr int ARCHIVE_BASE = 2000;
// Largest LDP number accepted. A page header holding more is shown with LDP 0, and the heap view
// refuses a request above it.
constexpr int MAX_LDP = 600;
constexpr int DISPLAY_PAGES = 5;
constexpr int HEAPS = 50;
constexpr int HEAP_INFO_SIZE = 8;
constexpr int FLASH_HEAP_BUFFER = 16384;
// Size of the heap held in RAM, which is read as a ring: positions past its end continue at 0.
constexpr int RAM_HEAP_RING = 16896;
// Three 16-bit numbers precede the values of a heap record: its LDP, the index of its first value
// and the count of values.
constexpr int RECORD_HEADER = 6;
constexpr int TASK_LINES = 18;
// Point type codes. Node_of compares them with the form of the address it gets back, so a type
// also serves as the expected address form.
constexpr uint8_t TYPE_52X = 4, TYPE_RT = 5, TYPE_DM = 11;

// The bytes of a parameter's value area when it holds at least size bytes, else null.
const uint8_t* Area(uint16_t pnum, uint32_t size)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return nullptr;
    const pdef_rec& d = pdef[pidx];
    // Checking the whole area once lets callers index any page or heap entry inside it without
    // further checks. The product is formed in 64 bits so that a large count times the element
    // size cannot wrap and pass as big enough.
    if (d.value == nullptr || uint64_t(Pdef_element_count(pidx)) * d.esize < size) return nullptr;
    return d.value;
}

// The cast restores the sign: bytes CE FF give 0xFFCE, which is -50, and Tenths turns that into
// -5.0.
int16_t S16(const uint8_t* p) { return int16_t(get_u16le(p)); }
double Tenths(const uint8_t* p) { return S16(p) / 10.0; }

// "%02d/%02d/%02d %02d:%02d:%02d" of a time into out; false when the time is absent.
bool Date_text(char* out, size_t size, uint32_t secs)
{
    // Emptied first, so a caller that ignores the result still finds a valid, empty text.
    out[0] = 0;
    // Both all-zero and all-one times count as absent, as does a time that the calendar conversion
    // refuses.
    if (secs == 0 || secs == 0xFFFFFFFFu) return false;
    date_rec r{};
    if (Secs_to_date_time(&r, secs) != 0) return false;
    std::snprintf(out, size, "%02d/%02d/%02d %02d:%02d:%02d", r.month, r.day, r.year, r.hour, r.minute, r.second);
    return true;
}

// ---- History pages ----

int Page_number(int s, int p) { return s == 1 ? p : uint16_t(p + 1000 * s); }

// Last page to list, inclusive, so a span of 15 gives up to 16 pages. From page 595 the sum 610 is
// cut to 600; from 2001 with 10 archive pages, 2016 is cut to 2010. A first page past the
// archive's end yields a smaller last page, and the caller's loop then prints no rows.
int Last_page(int p, int span)
{
    int last = p + span;
    if (ARCHIVE_BASE + int(max_flash_hist_pages) < last) last = ARCHIVE_BASE + int(max_flash_hist_pages);
    else if (p <= ARCHIVE_BASE && last > CURRENT_PAGES) last = CURRENT_PAGES;
    return last;
}

// A whole page (or only its header) into out; zeros when it cannot be read. Headers of a
// controller of the other byte order are swapped back in gateway mode.
void Read_page(uint8_t* out, int page, bool header_only)
{
    const int size = header_only ? HEADER_SIZE : PAGE_SIZE;
    // Cleared before anything is read, so a page number outside both ranges, or a missing value
    // area, gives a zero page whose creation time counts as absent.
    std::memset(out, 0, size_t(size));
    if (page >= 1 && page <= CURRENT_PAGES) {
        // The area must hold all 600 pages, not just the one wanted, before any of it is used.
        if (const uint8_t* pages = Area(hist_dram_page, CURRENT_PAGES * PAGE_SIZE))
            std::memcpy(out, pages + (page - 1) * PAGE_SIZE, size_t(size));
    } else if (page > ARCHIVE_BASE && page <= ARCHIVE_BASE + int(max_flash_hist_pages)) {
        const int ok = header_only ? Archead_get(out, page) : Arcpage_get(out, page);
        // Cleared again because a failed read may have left part of a page behind.
        if (!ok) std::memset(out, 0, size_t(size));
    }
    if (Is_gateway_mode() && Db_getval(syst_38_cpu_type) != 0) {
        // The header is three 32-bit numbers followed by two 16-bit ones, and each is swapped in
        // its own width. The bytes after the header are left alone, even when a whole page was
        // read.
        Swap32b(out);
        Swap32b(out + 4);
        Swap32b(out + 8);
        Swap16(out + 12);
        Swap16(out + 14);
    }
}

bool Creation_absent(const uint8_t* h)
{
    char date[32];
    return !Date_text(date, sizeof date, uint32_t(Hdr_create_time(h)));
}

// ---- Node views ----

struct node_ref {
    // A zero here is not proof of a missing node; has_address tells the two apart, while views
    // that print just the number show 0 for an absent node.
    int address;  // 0 without
    bool has_address;
};

node_ref Node_of(uint8_t type, int n)
{
    bp_addr a{};
    // The range is checked before the narrowing to 8 bits, since 256 would otherwise turn into 0.
    // When the call is skipped, the zeroed address has form 0, which matches none of the types
    // used here.
    if (n >= 1 && n <= 255) Bp_from_bpidx(&a, type, uint8_t(n));
    if (a.form == type && a.number != BP_NUM_NO_ADDR) return {a.node, true};
    return {0, false};
}

// The raw record of node point n of pnum (size bytes); zeros when it cannot be read.
void Node_record(uint8_t* out, int size, uint16_t pnum, int n)
{
    // The element is first read into a buffer larger than any record the views ask for (the
    // biggest is 53 bytes) and then cut to the wanted size. A new caller must not ask for more
    // than 64 bytes.
    uint8_t buffer[64] = {};
    if (n < 1 || Db_geta(buffer, pnum, BPINDEX, n) != AOK) std::memset(buffer, 0, sizeof buffer);
    std::memcpy(out, buffer, size_t(size));
}

void Rtc_heading(view_text& w, int n)
{
    const node_ref node = Node_of(TYPE_RT, n);
    int ah = 0;
    char name[64] = {};
    if (node.has_address) {
        ah = Db_getval(octl_rtc_ah_num, BPINDEX, n);
        // The unit name is looked up only for a positive AH number, and a failed read empties it
        // again, so the heading keeps its columns with a blank name.
        if (ah > 0 && Db_gets(name, hvac_unit_name, ah) != AOK) name[0] = 0;
    }
    w.Put("Name: %-11.11s   address: %02d   AH: %02d\n\n", name, node.address, ah);
}

// ---- Stored parameter directory ----

int32_t Running_ext_version()
{
    version_info running{};
    Db_version_info(&running, IMG_VERSION_CURRENT, -1);
    return running.ext_number;
}

// The stored parameter directory's entry k (1-based), read from the image's own copies of the
// directory parameters; false when k is beyond the stored count or a copy is missing.
struct stored_pdef {
    int pnum;
    // Byte offset from the end of the image header. A negative one means that the stored parameter
    // has no value inside the image.
    int32_t offset;
    int dtype, esize;
    int dim[3];
};

// Here k is 0-based, unlike the entry number of Stored_pdef. A missing copy or an index past the
// element count gives 0, so a caller that must tell this from a stored 0 has to check beforehand.
int32_t Stored_element(uint16_t pnum, int k)
{
    const uint8_t* values = Db_stored_value(pnum);
    const int pidx = Db_pidx(pnum);
    if (values == nullptr || pidx < 0 || k < 0 || uint32_t(k) >= Pdef_element_count(pidx)) return 0;
    // The width comes from this program's own definition of the directory parameter. Single bytes
    // are taken as unsigned, 2-byte values are sign-extended, and other sizes are read as 4 bytes.
    const uint8_t size = pdef[pidx].esize;
    const uint8_t* p = values + size_t(k) * size;
    if (size == 1) return p[0];
    if (size == 2) return int16_t(get_u16ne(p));
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool Stored_pdef(int k, stored_pdef* out)
{
    const uint8_t* count = Db_stored_value(parm_count);
    // The count and the number list are tested here, because without them no entry can be
    // identified. The other columns may be missing; their fields then read as 0.
    if (count == nullptr || Db_stored_value(parm_number) == nullptr) return false;
    int32_t n;
    std::memcpy(&n, count, sizeof n);
    // The stored count comes from the image and may be damaged, so the fixed record limit bounds
    // the entry number as well.
    if (k < 1 || k > n || k > IMG_MAX_RECORDS) return false;
    // The cast undoes the sign extension of 2-byte elements: a stored 40000 comes back as -25536
    // and becomes 40000 again.
    out->pnum = uint16_t(Stored_element(parm_number, k - 1));
    out->offset = Stored_element(parm_offset, k - 1);
    out->dim[0] = Stored_element(parm_dim1, k - 1);
    out->dim[1] = Stored_element(parm_dim2, k - 1);
    out->dim[2] = Stored_element(parm_dim3, k - 1);
    out->dtype = Stored_element(parm_dtype, k - 1);
    out->esize = Stored_element(parm_esize, k - 1);
    return true;
}

// The element count of dimension i of this program's definition, as the parameter directory
// stores it: an absent dimension counts 1.
int Dim_count_of(const pdef_rec& d, int i) { return i < d.dim_count ? Dim_count(d.dim_ids[i]) : 1; }

const char* Running_task_name()
{
    // The running task is the top entry of the stack. An empty stack or a length beyond its
    // capacity gives the placeholder instead of an entry outside the array.
    if (task_stack_len < 1 || task_stack_len > TASK_STACK_SIZE) return "????";
    const int index = task_stack[task_stack_len - 1].task_index;
    return index < TASK_TABLE_SIZE ? task_table[index].name : "????";
}

// ---- History heap view ----

struct heap_view_state {
    // Number of the heap that walk, error and, for a flash heap, the flash buffer describe; -1
    // when nothing is held, which forces a fresh read.
    int heap = -1;
    // Update counter of that heap at the time of the walk. A different counter in the heap info
    // makes the held walk out of date.
    int updates = -1;
    heap_dump_index walk{};
    char error[104] = {};
    // Copy of the last flash heap read. All flash heaps share it, so it must be reloaded together
    // with the walk whenever another heap is chosen.
    uint8_t flash[FLASH_HEAP_BUFFER] = {};
    // Counts heap walks, not drawn views, which makes the effect of the cache observable through
    // History_heap_walk_count.
    int walks = 0;
};
// Lives for the whole run of the program; Reset_history_heap_view is the way to drop what it
// holds.
heap_view_state heap_view;

}  // namespace

void View_history_pages(int s, int p, int c)
{
    view_text w;
    view_text_buf[0] = 0;
    c = std::clamp(c, 1, PAGE_SIZE);
    // Seven columns at most, fewer at the page's end: starting at 525 shows 525 to 528. Columns
    // are 1-based, so column k is byte k - 1.
    const int last_byte = std::min(c + 6, PAGE_SIZE);
    w.Put("%s", " Page  LDP ");
    for (int k = c; k <= last_byte; ++k) w.Put("%4d", k);
    w.Put("%s", "\n_____ ____ ");
    for (int k = c; k <= last_byte; ++k) w.Put("%s", " ___");
    w.Put("%s", "\n");
    const int first = Page_number(s, p);
    const int last = Last_page(first, 15);
    uint8_t page[PAGE_SIZE];
    for (int pg = first; pg <= last; ++pg) {
        Read_page(page, pg, false);
        w.Put("%5d ", pg);
        const int ldp = Hdr_ldp(page);
        // A page without a valid creation time is treated as unused, so its LDP shows as 0
        // whatever the header holds; the raw bytes are still printed.
        if (Creation_absent(page) || ldp > MAX_LDP) w.Put("%s", "   0 ");
        else w.Put("%4d ", ldp);
        for (int k = c; k <= last_byte; ++k) w.Put("%4u", unsigned(page[k - 1]));
        w.Put("%s", "\n");
    }
}

void View_history_page_headers(int s, int p, int)
{
    view_text w;
    view_text_buf[0] = 0;
    w.Put("%s", " Page  LDP PrevPg      Timestamp\n_____ ____ ______  _____________________\n");
    const int first = Page_number(s, p);
    const int last = Last_page(first, 4);
    uint8_t h[HEADER_SIZE];
    char date[32];
    for (int pg = first; pg <= last; ++pg) {
        Read_page(h, pg, true);
        w.Put("%5d ", pg);
        if (!Date_text(date, sizeof date, uint32_t(Hdr_create_time(h)))) {
            // The empty string padded to 19 places is the indent of the next line. It equals the
            // width of the page, LDP and previous-page columns, so Beg and End line up under Cre.
            w.Put("%s%19s", "   0      0  Cre\n", "");
        } else {
            const int ldp = Hdr_ldp(h) > MAX_LDP ? 0 : Hdr_ldp(h);
            // A previous-page number beyond the last archive page cannot be followed and is shown
            // as 0.
            const int prev = Hdr_previous(h) > ARCHIVE_BASE + int(max_flash_hist_pages) ? 0 : Hdr_previous(h);
            w.Put("%4d  %5d  Cre %s\n%19s", ldp, prev, date, "");
        }
        if (Date_text(date, sizeof date, Hdr_first_time(h))) w.Put("Beg %s\n%19s", date, "");
        else w.Put("Beg\n%19s", "");
        if (Date_text(date, sizeof date, Hdr_last_time(h))) w.Put("End %s\n", date);
        else w.Put("%s", "End\n");
    }
}

void View_display_page_header(int n, int line, int)
{
    view_text w;
    view_text_buf[0] = 0;
    uint8_t h[HEADER_SIZE] = {};
    // A buffer number outside 1 to 5 leaves the header zeroed, so the lines show dashes and zeros.
    if (n >= 1 && n <= DISPLAY_PAGES)
        if (const uint8_t* pages = Area(hist_disp_page_buf, DISPLAY_PAGES * PAGE_SIZE))
            std::memcpy(h, pages + (n - 1) * PAGE_SIZE, HEADER_SIZE);
    char date[32];
    // This view is drawn one line per call, with the second index choosing the line; any other
    // line number leaves the text empty.
    switch (line) {
    case 1:
        // The display buffer's header has its own layout, read here directly as little-endian:
        // three times at 0, 4 and 8, the LDP at 12, then two single bytes for rate and status.
        if (Date_text(date, sizeof date, get_u32le(h))) w.Put("Ret %s  DP:%5d", date, get_u16le(h + 12));
        else w.Put("Ret ----------------- LDP:%5d", get_u16le(h + 12));
        break;
    case 2:
        if (Date_text(date, sizeof date, get_u32le(h + 4))) w.Put("Beg %s Rate:%4d", date, h[14]);
        else w.Put("Beg ----------------- Rate:%4d", h[14]);
        break;
    case 3:
        if (Date_text(date, sizeof date, get_u32le(h + 8))) w.Put("End %s Status:%2d", date, h[15]);
        else w.Put("End ----------------- Status:%2d", h[15]);
        break;
    default: break;
    }
}

void View_sram_layout(int, int, int)
{
    view_text w;
    view_text_buf[0] = 0;
    const uint8_t* img = db_image;
    // Addresses are shown relative to peek_seg, the base that the view's title prints, so adding
    // the two gives the real address.
    const auto addr = [&](uint32_t ofs) { return unsigned(uintptr_t(img + ofs) - peek_seg); };
    // Prints one field and compares it with what this program expects. Equal values end the line;
    // a differing one gets a star before it and the expected value after it, so a stored 7 against
    // 9 reads "*7/9".
    const auto marked = [&](const char* label, uint32_t ofs, int32_t value, int32_t expected) {
        const bool differs = value != expected;
        w.Put("%s%08X:%c%d", label, addr(ofs), differs ? '*' : ' ', int(value));
        if (differs) w.Put("/%d\n", int(expected));
        else w.Put("%s", "\n");
    };
    marked("signature     ", IMG_SIGNATURE, int32_t(get_u32le(img + IMG_SIGNATURE)), int32_t(IMG_SIGNATURE_VALID));
    marked("version       ", IMG_VERSION, int32_t(get_u32le(img + IMG_VERSION)), IMG_VERSION_CURRENT);
    marked("parm_pidx     ", IMG_PARM_PIDX, get_u16le(img + IMG_PARM_PIDX), Db_pidx(parm_number));
    w.Put("lang_id       %08X: %d\n", addr(IMG_LANG_ID), img[IMG_LANG_ID]);
    marked("scheme_num    ", IMG_SCHEME_NUM, img[IMG_SCHEME_NUM], IMG_SCHEME_CURRENT);
    marked("db_offset     ", IMG_DB_OFFSET, int32_t(get_u32le(img + IMG_DB_OFFSET)), IMG_DB_OFFSET_CURRENT);
    marked("sram_ver_ext  ", IMG_SRAM_VER_EXT, int32_t(get_u32le(img + IMG_SRAM_VER_EXT)), Running_ext_version());
    w.Put("b38_blocks    %08X: %d\n", addr(IMG_B38_BLOCKS), get_u16le(img + IMG_B38_BLOCKS));
    w.Put("l38_blocks    %08X: %d\n", addr(IMG_L38_BLOCKS), get_u16le(img + IMG_L38_BLOCKS));
    // Copies image bytes as printable text: a byte that the character table marks neither as glyph
    // nor as character becomes a blank, so each byte keeps its column. The output needs room for n
    // characters and the terminator.
    const auto shown = [&](uint32_t ofs, uint32_t n, char* out) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t b = img[ofs + i];
            const uint8_t kind = lcd_charset[b][LCD_CHARSET_KIND];
            out[i] = kind == LCD_KIND_GLYPH || kind == LCD_KIND_CHAR ? char(b) : ' ';
        }
        out[n] = 0;
    };
    // One buffer serves all the texts below in turn, so none of them may be longer than the
    // reserved area.
    char text[IMG_RESERVED_SIZE + 1];
    shown(IMG_LD_FILENAME, IMG_LD_FILENAME_SIZE, text);
    w.Put("ld_..filename %08X:%.16s\n", addr(IMG_LD_FILENAME), text);
    shown(IMG_LD_FILEDESC, IMG_LD_FILEDESC_SIZE, text);
    w.Put("ld_..filedesc %08X:%.16s\n", addr(IMG_LD_FILEDESC), text);
    w.Put("reserved      %08X:(messages below)\n", addr(IMG_RESERVED));
    shown(IMG_RESERVED, IMG_RESERVED_SIZE, text);
    // The reserved area is shown as three rows starting at characters 0, 40 and 80, which relies
    // on it being at least 80 bytes long.
    for (int line = 0; line < 3; ++line) w.Put("%.40s\n", text + 40 * line);
    w.Put("%s", "\n");
    shown(IMG_BOOT_MSG, IMG_MSG_SIZE - 1, text);
    w.Put("boot:%s\n", text);
    shown(IMG_PREV_MSG, IMG_MSG_SIZE - 1, text);
    w.Put("prev:%s", text);
}

void View_stored_pdef(int, int k, int)
{
    view_text w;
    view_text_buf[0] = 0;
    const uint8_t scheme = db_image[IMG_SCHEME_NUM];
    // This test comes before the header check and the directory access, so an image of an old
    // scheme is reported by its version and not interpreted further. The version holds major times
    // 1000 plus minor: 4123 shows as v4.123.
    if (scheme <= 4) {
        const int32_t version = int32_t(get_u32le(db_image + IMG_VERSION));
        w.Put("Obsolete SRAM scheme %d (v%d.%d)", scheme, int(version / 1000), int(version % 1000));
        return;
    }
    char message[IMG_MSG_SIZE + 8] = {};
    // The check explains a refusal in message, which is then shown instead of the entry, cut to
    // the 40 characters of a row.
    if (!Db_check_sram_header(message)) {
        w.Put("%.*s", 40, message);
        return;
    }
    stored_pdef sp{};
    // An entry past the stored count leaves the row blank.
    if (!Stored_pdef(k, &sp)) return;
    const int pidx = Db_pidx(sp.pnum);
    const pdef_rec* d = pidx >= 0 ? &pdef[pidx] : nullptr;
    // Together with class_r this selects the address text: an image address for a stored value,
    // this program's own value address with an "r" for class R, and dashes for a parameter that
    // has neither.
    const bool stored_without_value = sp.offset < 0;
    const bool class_r = d && d->cls[0] == 'R';
    char address[16];
    uint8_t* const area = db_image + DB_IMAGE_HEADER_SIZE;
    if (!stored_without_value)
        std::snprintf(address, sizeof address, "%08X ", unsigned(uintptr_t(area + sp.offset) - peek_seg));
    else if (class_r)
        std::snprintf(address, sizeof address, "%08Xr", unsigned(uintptr_t(d->value) - peek_seg));
    else
        std::snprintf(address, sizeof address, "%s", "------r");
    static const char* const type_names[] = {"BY", "WO", "FL", "SW", "IN", "ST", "AR"};
    const char* type = sp.dtype <= 6 ? type_names[sp.dtype] : "??";
    char line[96];
    std::snprintf(line, sizeof line, " %.4d %s %s %.2d %.4d %.4d %.3d", sp.pnum, address, type, sp.esize, sp.dim[0],
                  sp.dim[1], sp.dim[2]);
    // Marks before the fields that differ from this program's definition.
    const int n = int(std::strlen(line));
    // Overwrites the blank before a field with a star and also stars column 0, so a row with any
    // difference stands out at its left edge. The columns belong to the format above: 5 before the
    // address, 15 the type, 18 the size, then 21, 26 and 31 the dimensions. Changing that format
    // means changing these numbers.
    const auto mark = [&](int col) {
        if (col < n) line[col] = '*';
        line[0] = '*';
    };
    if (d == nullptr) {
        // This program has no such parameter, so there is nothing to compare with and all fields
        // are marked.
        for (int col : {5, 15, 18, 21, 26, 31}) mark(col);
    } else {
        // A parameter without a stored value matches only class R here. One with a stored value
        // matches only when it is not class R and its image address is exactly where this program
        // keeps the value, so a moved parameter is marked too.
        const bool storage_differs = stored_without_value
                                         ? !class_r
                                         : (class_r || area + sp.offset != d->value);
        if (storage_differs) mark(5);
        if (sp.dtype != d->storage) mark(15);
        if (sp.esize != d->esize) mark(18);
        // Compares with 1 for dimensions this program's definition lacks, so a one-dimensional
        // parameter stored as 20, 1, 1 gets no mark.
        for (int i = 0; i < 3; ++i)
            if (sp.dim[i] != Dim_count_of(*d, i)) mark(21 + 5 * i);
    }
    w.Put("%s", line);
}

void View_task_queue(int, int s, int q)
{
    view_text_buf[0] = 0;
    // The lister writes straight into the shared buffer and gets its size as the limit, so no
    // view_text is involved.
    List_task_stack(view_text_buf, VIEW_TEXT_SIZE, s, q, TASK_LINES);
}

void View_task_table(int, int t, int)
{
    view_text_buf[0] = 0;
    List_task_statistics(view_text_buf, VIEW_TEXT_SIZE, t, TASK_LINES);
}

void View_rtc_value(int, int n, int)
{
    view_text w;
    view_text_buf[0] = 0;
    Rtc_heading(w, n);
    // Layout of the 22 bytes: eight signed tenths in 0 to 15, eight 4-bit states in 16 to 19,
    // inputs and system state in 20, relays in 21.
    uint8_t r[22];
    Node_record(r, sizeof r, octl_rtc_current_value, n);
    // States are packed two to a byte with the high half first: state 2 is the high half of byte
    // 17 and state 3 its low half.
    const auto nibble = [&](int k) { return (r[16 + k / 2] >> (k % 2 == 0 ? 4 : 0)) & 0x0F; };
    const auto relay = [&](int bit) { return (r[21] >> bit) & 1; };
    const auto input = [&](int bit) { return (r[20] >> bit) & 1; };
    // States in record order: fan, cool 1, cool 2, cool 3, damper, heat 1, heat 2, heat 3.
    w.Put(" 1:ro_fan   =%-5d  17:oi_fan   =%-5d\n", relay(0), input(0));
    // Relay bits run in another order than the states: the damper is relay bit 1 but state 4, and
    // the cooling stages follow it in the relays but precede it in the states.
    w.Put(" 2:ro_damper=%-5d  18:oi_cool1 =%-5d\n", relay(1), input(1));
    w.Put(" 3:ro_cool1 =%-5d  19:oi_3     =%-5d\n", relay(2), input(2));
    w.Put(" 4:ro_cool2 =%-5d  20:oi_4     =%-5d\n", relay(3), input(3));
    // The low four bits of byte 20 are the inputs shown above; the high four are a single number.
    w.Put(" 5:ro_cool3 =%-5d  21:st_hvac  =%-5d\n", relay(4), r[20] >> 4);
    w.Put(" 6:ro_heat1 =%-5d  22:st.fan   =%-5d\n", relay(5), nibble(0));
    w.Put(" 7:ro_heat2 =%-5d  23:st.cool1 =%-5d\n", relay(6), nibble(1));
    w.Put(" 8:ro_heat3 =%-5d  24:st.cool2 =%-5d\n", relay(7), nibble(2));
    w.Put(" 9:zone1_hum=%-5.1f  25:st.cool3 =%-5d\n", Tenths(r + 0), nibble(3));
    w.Put("10:zone2_hum=%-5.1f  26:st.damper=%-5d\n", Tenths(r + 2), nibble(4));
    w.Put("11:outsi_hum=%-5.1f  27:st.heat1 =%-5d\n", Tenths(r + 4), nibble(5));
    w.Put("12:zone1_tmp=%-5.1f  28:st.heat2 =%-5d\n", Tenths(r + 6), nibble(6));
    w.Put("13:zone2_tmp=%-5.1f  29:st.heat3 =%-5d \n", Tenths(r + 8), nibble(7));
    w.Put("14:outsi_tmp=%-5.1f\n", Tenths(r + 10));
    w.Put("15:suppl_tmp=%-5.1f\n", Tenths(r + 12));
    w.Put("16:retur_tmp=%-5.1f\n", Tenths(r + 14));
}

void View_rtc_value2(int, int n, int)
{
    view_text w;
    view_text_buf[0] = 0;
    Rtc_heading(w, n);
    uint8_t r[22];
    Node_record(r, sizeof r, octl_rtc_current_value2, n);
    w.Put(" 1: Fan speed     = %-5.1f\n", Tenths(r + 0));
    w.Put(" 2: Damper speed  = %-5.1f\n", Tenths(r + 2));
    // The CO2 level is a whole number, unlike the tenths around it.
    w.Put(" 3: CO2 level     = %-5d\n", S16(r + 4));
    w.Put(" 4: on board temp = %-5.1f\n", Tenths(r + 6));
    // Versions are unsigned hundredths, so 123 shows as 1.23.
    w.Put(" 5: HW Version    = %-5.2f\n", get_u16le(r + 8) / 100.0);
    w.Put(" 6: SW Version    = %-5.2f\n", get_u16le(r + 10) / 100.0);
    w.Put(" 7: In Enthalpy   = %-5.1f\n", Tenths(r + 12));
    w.Put(" 8: Out Enthalpy  = %-5.1f\n", Tenths(r + 14));
    w.Put(" 9: Cool Target 1 = %-5.1f\n", Tenths(r + 16));
    w.Put("10: Cool Target 2 = %-5.1f\n", Tenths(r + 18));
    w.Put("11: Cool Target 3 = %-5.1f\n", Tenths(r + 20));
}

void View_rtc_value3(int, int n, int)
{
    view_text w;
    view_text_buf[0] = 0;
    Rtc_heading(w, n);
    uint8_t r[9];
    Node_record(r, sizeof r, octl_rtc_current_value3, n);
    w.Put("1: Heat Target 1 = %-5.1f\n", Tenths(r + 0));
    w.Put("2: Heat Target 2 = %-5.1f\n", Tenths(r + 2));
    w.Put("3: Heat Target 3 = %-5.1f\n", Tenths(r + 4));
    w.Put("4: Dewpoint      = %-5.1f\n", Tenths(r + 6));
    // The lockout is the single byte after the four temperatures, which is why this record has an
    // odd length of 9.
    w.Put("5: Fan Lockout   = %d    \n", r[8]);
}

void View_case_node_value(int, int n, int)
{
    view_text w;
    view_text_buf[0] = 0;
    const node_ref x52 = Node_of(TYPE_52X, n);
    // A point is tried as a 52X node first and as a DM node only when that fails, so a number
    // valid for both shows the 52X record. With neither, the address prints as 000 and no values
    // follow.
    const node_ref dm = x52.has_address ? node_ref{0, false} : Node_of(TYPE_DM, n);
    w.Put("Node Address: %03d\n", x52.has_address ? x52.address : dm.address);
    if (x52.has_address) {
        uint8_t r[18];
        Node_record(r, sizeof r, octl_52_current_value, n);
        w.Put("%s", "Node Type:    QRC 52X\n\n");
        w.Put("01: Case Temp       = %-5.1f\n", Tenths(r + 0));
        w.Put("02: Target Temp     = %-5.1f\n", Tenths(r + 2));
        w.Put("03: Defrost Temp    = %-5.1f\n", Tenths(r + 4));
        w.Put("04: Regulator State = %-5d\n", r[6]);
        w.Put("05: Ready to Skip Defrost = %-5d\n", r[7]);
        w.Put("06: Valve OD        = %-5d\n", r[8]);
        // The 16-bit values resume at offset 10; byte 9 is not shown.
        w.Put("07: Gas Temp        = %-5.1f\n", Tenths(r + 10));
        w.Put("08: Liquid Temp     = %-5.1f\n", Tenths(r + 12));
        w.Put("09: Superheat Temp  = %-5.1f\n", Tenths(r + 14));
        w.Put("10: Superheat Ref   = %-5.1f\n", Tenths(r + 16));
    } else if (dm.has_address) {
        uint8_t r[53];
        Node_record(r, sizeof r, octl_dm_current_value, n);
        w.Put("%s", "Node Type:    Brevane\n\n");
        // These entries are used as format strings, so each needs exactly one conversion for a
        // double.
        static const char* const temps[] = {
            "01: Case Temp      = %-5.1f\n", "02: Target Temp    = %-5.1f\n", "03: Product Temp   = %-5.1f\n",
            "04: Coil In Temp   = %-5.1f\n", "05: Coil Out Temp  = %-5.1f\n", "06: SuperHeat      = %-5.1f\n",
            "07: Discharge Temp = %-5.1f\n", "08: Return Temp    = %-5.1f\n", "09: Defrost Temp   = %-5.1f\n"};
        // Nine consecutive 16-bit values from offset 8 to 25, in the order of the labels.
        for (int i = 0; i < 9; ++i) w.Put(temps[i], Tenths(r + 8 + 2 * i));
        // The time is held in minutes: 605 gives hour 10 and minute 5, printed as "10:5" without a
        // leading zero.
        const unsigned last = get_u16le(r + 26);
        w.Put("10: Last Defrost Time   = %-u:%-2u\n", last / 60, last % 60);
        w.Put("11: Last Defrost Length = %-u mins.\n", unsigned(r[30]));
        w.Put("12: Case Stat = %-5u  16:Vv Cycl = %-3u\n", unsigned(get_u16le(r + 6)), unsigned(r[3]));
        w.Put("13: Alrm Stat = %-5u  17:AS Cycl = %-3u\n", unsigned(get_u16le(r + 28)), unsigned(r[4]));
        w.Put("14: Dig Status= %-3u    18:Df Sync = %-3u\n", unsigned(r[1]), unsigned(r[5]));
        w.Put("15: Ver No.   = %-3u\n", unsigned(r[0]));
    } else {
        w.Put("%s", "Node Type:    Not Applicable\n\n");
    }
}

void View_dm_update_value(int, int n, int)
{
    view_text w;
    view_text_buf[0] = 0;
    // The node type is not verified here: a number without a DM node shows address 000 and
    // whatever its record holds, or zeros when the read fails.
    w.Put("Node Address: %03d\n", Node_of(TYPE_DM, n).address);
    w.Put("%s", "Node Type:    Brevane\n\n");
    uint8_t r[22];
    Node_record(r, sizeof r, octl_dm_update_value, n);
    w.Put("01: Need Update      = %-u\n", unsigned(get_u16le(r)));
    // The temperatures of this record are hundredths, not the tenths used in the current-value
    // records.
    w.Put("02: Target Temp (C)  = %-5.2f\n", S16(r + 2) / 100.0);
    w.Put("03: Dewpoint (C)     = %-5.2f\n", S16(r + 4) / 100.0);
    w.Put("04: Suction Temp (C) = %-5.2f\n", S16(r + 6) / 100.0);
    static const char* const bytes[] = {
        "05: Defrost Sync   = %-u\n", "06: State Cmd      = %-u\n", "07: Refrig Fault   = %-u\n",
        "08: Fan Override   = %-u\n", "09: Light Override = %-u\n", "10: ASH Override   = %-u\n",
        "11: Valve Override = %-u\n", "12: Day of Week    = %-u\n"};
    // Eight single bytes at offsets 8 to 15; the 16-bit numbers resume at 16.
    for (int i = 0; i < 8; ++i) w.Put(bytes[i], unsigned(r[8 + i]));
    w.Put("13: Current Time   = %-u\n", unsigned(get_u16le(r + 16)));
    w.Put("14: Alarm Override = %-u\n", unsigned(get_u16le(r + 18)));
}

void View_history_heap(int h, int ldp, int k)
{
    view_text w;
    view_text_buf[0] = 0;
    const uint8_t* infos = Area(hist_sram_heap_info, HEAPS * HEAP_INFO_SIZE);
    // Bad arguments get the same text as an unused heap. Past this test, h and ldp are valid for
    // the array accesses below.
    if (h < 1 || h > HEAPS || ldp < 1 || ldp > MAX_LDP || infos == nullptr) {
        w.Put("\n%s heap %d is not used", h == 1 ? "SRAM" : "Flash", h);
        return;
    }
    const uint8_t* info = infos + (h - 1) * HEAP_INFO_SIZE;
    // A heap info entry holds the extent in bytes 0 to 3, the update counter in 4 and 5 and the
    // previous heap in 6 and 7. An extent of 0 marks an unused heap.
    const uint32_t extent = get_u32le(info);
    if (extent == 0) {
        w.Put("\n%s heap %d is not used", h == 1 ? "SRAM" : "Flash", h);
        return;
    }
    const int updates = get_u16le(info + 4);
    const uint8_t* heap = nullptr;
    int heap_size = 0;
    // Heap 1 is read in place, so its values are live on every draw; the others are read from the
    // flash copy, which is filled below when needed.
    if (h == 1) {
        heap = Area(hist_sram_heap, RAM_HEAP_RING);
        heap_size = RAM_HEAP_RING;
    } else {
        heap = heap_view.flash;
        heap_size = FLASH_HEAP_BUFFER;
    }
    // Choosing another LDP or another part of the record keeps both keys equal and reuses the
    // walk. A new heap or a changed update counter rebuilds it.
    if (h != heap_view.heap || updates != heap_view.updates) {
        heap_view.error[0] = 0;
        if (h != 1) {
            // A stored heap longer than the buffer is never read past it.
            const int len = int(extent & 0xFFFF);
            if (len > FLASH_HEAP_BUFFER || !Curhist_get(heap_view.flash, h, 0, len)) {
                // The flash buffer may be partly overwritten and no longer fit the old walk, so
                // the cache is declared empty. The next call then tries the read again.
                heap_view.heap = heap_view.updates = -1;
                w.Put("\n***** ERROR *****\nCannot read Flash heap %d, len=%d", h, len);
                return;
            }
        }
        // A problem found by the walk goes into the held error text, not just to this call, so
        // later draws of the same unchanged heap report it again.
        Hist_heap_dump(&heap_view.walk, h, heap, heap_view.error, int(sizeof heap_view.error));
        heap_view.heap = h;
        heap_view.updates = updates;
        ++heap_view.walks;
    }
    const heap_dump_index& walk = heap_view.walk;
    w.Put("heap   :  this =    %02d   prev    =    %02d\n", h, get_u16le(info + 6));
    w.Put("datagap:  data = %05d   gap     = %05d\n", walk.start, walk.end);
    w.Put("counts :  LDP  =   %03d   updates = %05d\n", walk.count, updates);
    w.Put("LDP's  :  1st  =   %03d   final   =   %03d\n", walk.first_ldp, walk.last_ldp);
    // A record of this LDP: its header at the recorded position names it.
    const int pos = walk.record[ldp - 1];
    // Reads a 16-bit number at an offset from the record's start. Each byte position wraps
    // separately, because a record may run across the ring's end: in the RAM heap, a header at
    // 16895 continues at byte 0.
    const auto header_u16 = [&](int at) {
        uint8_t b[2] = {heap[(pos + at) % heap_size], heap[(pos + at + 1) % heap_size]};
        return int(get_u16le(b));
    };
    // The order matters: the heap pointer and the position are tested before the header is read.
    // Comparing the LDP stored there with the one asked for rejects a position that does not hold
    // this record.
    const bool has_record = heap != nullptr && walk.count > 0 && pos < heap_size && header_u16(0) == ldp;
    if (!has_record) {
        w.Put("LDP %03d: (not in heap)\n\n", ldp);
    } else {
        const int start = header_u16(2), length = header_u16(4);
        // The location is counted from the start of the data. Adding the heap size keeps it
        // positive after a wrap: position 100 with start 16800 in the RAM heap gives 196.
        w.Put("LDP %03d:  loc  = %05d   idx,len %03d,%03d\n\n", ldp, (pos - walk.start + heap_size) % heap_size, start, length);
    }
    // The summary above is still printed for a damaged heap, but the values are withheld.
    if (heap_view.error[0]) {
        w.Put("***** ERROR *****\n%s", heap_view.error);
        return;
    }
    if (!has_record) return;
    const int i = header_u16(2), n = header_u16(4);
    // First index of the hundred values shown: k counts hundreds from the one that holds the
    // record's first value. With i = 230, k = 1 starts at 200 and k = 2 at 300, while k = 6 would
    // be 700 and is held at 500.
    const int o = std::min((i / 100 + std::clamp(k, 1, 6) - 1) * 100, 500);
    for (int j = o; j < o + 10; ++j) w.Put(" %03d", j);
    w.Put("%s", "\n");
    for (int j = 0; j < 10; ++j) w.Put("%s", " ___");
    // Indices end at 511, so the block starting at 500 has just twelve cells.
    for (int j = o; j < o + 100 && j < 512; ++j) {
        if (j % 10 == 0) w.Put("%s", "\n");
        // Index j maps to byte j - i of the record's values, wrapped like the header. With i = 230
        // and n = 3, cells 230 to 232 show numbers and the rest show dots.
        if (j >= i && j < i + n) w.Put(" %3d", heap[(pos + RECORD_HEADER + (j - i)) % heap_size]);
        else w.Put("%s", "   .");
    }
}

void Reset_history_heap_view()
{
    // Either key at -1 forces the next draw to read and walk again, so the old bytes in the flash
    // buffer can stay.
    heap_view.heap = heap_view.updates = -1;
    heap_view.error[0] = 0;
    heap_view.walk = heap_dump_index{};
    heap_view.walks = 0;
}

int History_heap_walk_count() { return heap_view.walks; }

void Update_developer_view_titles(int pnum, const int32_t* index)
{
    // Here pnum is a view number. The captions are written into the shared table row, so they stay
    // until the next call for that view.
    view_rec* v = View_of(pnum);
    if (v == nullptr || index == nullptr) return;
    // Matched by function, so both task views get the same three captions wherever they stand in
    // the table.
    if (v->func == View_task_queue || v->func == View_task_table) {
        std::snprintf(v->caption[0], sizeof v->caption[0], "running: %-4.4s", Running_task_name());
        std::snprintf(v->caption[1], sizeof v->caption[1], "stacklen: %d", int(task_stack_len));
        std::snprintf(v->caption[2], sizeof v->caption[2], "queuelen: %d", int(task_queue_len));
    } else if (pnum == 3) {
        // The array is indexed by the same numbers that the view's row lists for its first and
        // third index, so it must reach at least entry 218.
        const int f = index[215], a = index[218];
        // Checked before the caption and folder functions are called with these values. The title
        // then reports the error and the captions keep their previous text.
        if (f < 1 || f > 7 || a < 1 || a > 3) {
            std::snprintf(v->title, sizeof v->title, "%s", "(dimension error)");
            return;
        }
        std::snprintf(v->caption[0], sizeof v->caption[0], "%-13.13s", Ffs_filter_caption(f));
        std::snprintf(v->caption[2], sizeof v->caption[2], "%s", Ffs_action_caption(a));
        char folder[DB_PATH_SIZE + 16];
        Ffs_listed_folder(folder, sizeof folder, f);
        const size_t len = std::strlen(folder);
        const char sep = std::strchr(folder, '/') ? '/' : '\\';
        char joined[128];
        if (len > 0 && (folder[len - 1] == '/' || folder[len - 1] == '\\'))
            std::snprintf(joined, sizeof joined, "%.40s%.40s", folder, Ffs_filter_patterns(f));
        else
            std::snprintf(joined, sizeof joined, "%.40s%c%.40s", folder, sep, Ffs_filter_patterns(f));
        // Padded as well as cut to 40 characters, so a shorter title covers a longer one drawn
        // before it.
        std::snprintf(v->title, sizeof v->title, "%-40.40s", joined);
    } else if (pnum == 7) {
        // The rows show offsets from peek_seg, so this title and that of view 8 must be refreshed
        // after peek_seg changes, or the sums a reader forms are wrong.
        std::snprintf(v->title, sizeof v->title, "SRAM Layout   %08X+ Value", unsigned(peek_seg));
    } else if (pnum == 8) {
        std::snprintf(v->title, sizeof v->title, "pdef  PNUM %08X+ DT SZ DIM1 DIM2 DM3", unsigned(peek_seg));
    }
}
