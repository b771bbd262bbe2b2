// The history page format, the archive with its data cache, and the history files.
#include "history/hist_store.h"

#include <cstdio>
#include <cstring>

#include "Database/pdef.h"
#include "flash/file_layer.h"
#include "flash/held_files.h"
#include "kernel/task.h"
#include "text/output_log.h"
#include "text/phrases.h"
#include "kernel/shell.h"

// Reads and writes the history files and defines the byte layout of pages and samples. An archive
// page is split over two files at the same page position, data in one and header in the other;
// Arcpage_put writes both, and Arcpage_get joins them from a data cache and a copy of the headers
// in memory. Hist_file_names must build the paths first, and Archead_load must fill the header
// copy before archived pages are read. Write handles stay open between calls until Close_handle,
// while reads open and close their own. The get and put functions return the byte count, or 0 on
// failure.
uint16_t max_flash_hist_pages = HIST_ARCHIVE_PAGES;
// While this is 0, Hist_task skips its sampling and file work, and Flash_lock reserves nothing.
uint8_t ok_to_access_flash;
// -1 means closed; Writer opens the file again at the next put.
int32_t fdw_curhist = -1;
int32_t fdw_arcdata = -1;
int32_t fdw_archead = -1;

char ffpath_curhist[HIST_PATH_SIZE];
char ffpath_arcdata[HIST_PATH_SIZE];
char ffpath_archead[HIST_PATH_SIZE];
char ffpath_backupdb[HIST_PATH_SIZE];
char ffpath_loaddb[HIST_PATH_SIZE];
char ffpath_paramsdb[HIST_PATH_SIZE];
char ffpath_histstate[HIST_PATH_SIZE];

namespace {

// The kernel resource that guards the file store.
constexpr int FLASH_SEMAPHORE = 1;

// A path that does not fit is emptied rather than left cut short, since a shortened path could
// name a different file. The precision limits how much of szDbPath is read.
void Build(char* out, const char* name)
{
    const int n = std::snprintf(out, HIST_PATH_SIZE, "%.*s%s", DB_PATH_SIZE, szDbPath, name);
    if (n < 0 || n >= HIST_PATH_SIZE) {
        out[0] = 0;
        PcPrintf("ERROR: database path too long for %s\n", name);
    }
}

// Holds the page number kept in each cache slot; 0 marks an empty slot.
uint16_t* Cache_pages() { return reinterpret_cast<uint16_t*>(Param_values(hist_arcdata_pgnum)); }
uint8_t* Cache_slot(int slot) { return Param_values(hist_arcdata_cache) + size_t(slot) * HIST_DATA_SIZE; }

// Opens a kept write handle on first use.
bool Writer(int32_t* handle, const char* path)
{
    if (*handle < 0) *handle = File_open_create(path, platform::FILE_WRITE | platform::FILE_BINARY);
    return *handle >= 0;
}

}  // namespace

// The header is 16 bytes, little-endian: creation time at 0, first time at 4, last time at 8, LDP
// number at 12 and previous page at 14. The samples in the data area are big-endian instead.
void Hdr_set(uint8_t* h, int32_t create_time, uint32_t first, uint32_t last, uint16_t ldp, uint16_t previous)
{
    put_u32le(h, uint32_t(create_time));
    put_u32le(h + 4, first);
    put_u32le(h + 8, last);
    put_u16le(h + 12, ldp);
    put_u16le(h + 14, previous);
}

// 0 tells the caller that the data type is unknown.
int Hist_value_width(int data_type)
{
    switch (data_type) {
    case 0: return 1;
    case 1: case 2: case 3: return 2;
    case 4: case 15: return 4;
    default: return 0;
    }
}

// Of the two-byte types only type 1 is unsigned: the bytes FF FE give 65534 for type 1 and -2 for
// types 2 and 3. One-byte values run from 0 to 255.
int32_t Hist_get_value(const uint8_t* p, int width, int data_type)
{
    switch (width) {
    case 1: return p[0];
    case 2: return data_type == 1 ? int32_t(get_u16be(p)) : int32_t(int16_t(get_u16be(p)));
    case 4: return int32_t(get_u32be(p));
    default: return SAMPLE_INVALID;
    }
}

// Higher bits that do not fit the width are dropped, and a width other than 1, 2 or 4 writes
// nothing.
void Hist_put_value(uint8_t* p, int width, int32_t value)
{
    switch (width) {
    case 1: p[0] = uint8_t(value); break;
    case 2: put_u16be(p, uint16_t(value)); break;
    case 4: put_u32be(p, uint32_t(value)); break;
    default: break;
    }
}

bool Is_archive_page(int page)
{
    return page >= HIST_ARCHIVE_FIRST && page < HIST_ARCHIVE_FIRST + int(max_flash_hist_pages);
}

uint8_t* Hist_archead_area() { return Param_values(hist_archead); }

uint8_t* Hist_current_page(int ldp)
{
    // LDP numbers start at 1 here; callers with an index from 0 must add 1, and a number out of
    // range gives a null pointer.
    if (ldp < 1 || ldp > HIST_MAX_LDPS) return nullptr;
    return Param_values(hist_dram_page) + size_t(ldp - 1) * HIST_PAGE_SIZE;
}

void Hist_file_names()
{
    ok_to_access_flash = 1;
    Build(ffpath_curhist, "current.hst");
    Build(ffpath_arcdata, "arcdata.hst");
    Build(ffpath_archead, "archead.hst");
    Build(ffpath_backupdb, "latest.b38");
    Build(ffpath_loaddb, "latest.l38");
    Build(ffpath_paramsdb, "params.p38");
    Build(ffpath_histstate, "histstate.hst");
    // Another unit's file operations may read the history files in use, never remove or
    // replace them.
    Hold_files("history", szDbPath, {"current.hst", "arcdata.hst", "archead.hst", "histstate.hst"},
               "a history file of this instance");
}

bool Flash_lock()
{
    // Without file access there is nothing to guard, so this succeeds without a reservation.
    // Flash_unlock tests the same flag, which must therefore not change between the two calls.
    if (!ok_to_access_flash) return true;
    return Resource_reserve(FLASH_SEMAPHORE, 0, 0) == 0;
}

void Flash_unlock()
{
    if (ok_to_access_flash) Resource_release(FLASH_SEMAPHORE);
}

void Close_handle(int32_t* handle)
{
    if (*handle != -1) File_close(*handle);
    *handle = -1;
}

int Curhist_get(uint8_t* buffer, int heap, int offset, int count)
{
    if (heap < HIST_FIRST_FLASH_HEAP || heap > HIST_LAST_FLASH_HEAP) {
        Output_printf("Bad curhist get 1: %d,%d,%d\n", heap, offset, count);
        return 0;
    }
    if (offset < 0 || count < 0 || offset + count > HIST_FLASH_HEAP_SIZE) {
        Output_printf("Bad curhist get 2: %d,%d,%d\n", heap, offset, count);
        return 0;
    }
    // In the log line -2 stands for a step that was not reached, as opposed to one that failed.
    int seek = -2, got = -2;
    const int fd = File_open(ffpath_curhist, platform::FILE_READ | platform::FILE_BINARY);
    if (fd >= 0) {
        // The heaps lie one after another in the file, so the third one starts at twice the heap
        // size.
        seek = File_seek(fd, (heap - HIST_FIRST_FLASH_HEAP) * HIST_FLASH_HEAP_SIZE + offset, platform::FILE_SEEK_SET);
        if (seek >= 0) got = File_read(fd, buffer, count);
        File_close(fd);
    }
    if (fd < 0 || seek < 0 || got != count) {
        Output_printf("Bad curhist get 3: %d,%d,%d(%d,%d,%d)\n", heap, offset, count, fd, seek, got);
        return 0;
    }
    return count;
}

int Curhist_put(const uint8_t* buffer, int heap, int offset, int count)
{
    if (heap < HIST_FIRST_FLASH_HEAP || heap > HIST_LAST_FLASH_HEAP) {
        Output_printf("Bad curhist put 1: %d,%d,%d\n", heap, offset, count);
        return 0;
    }
    if (offset < 0 || count < 0 || offset + count > HIST_FLASH_HEAP_SIZE) {
        Output_printf("Bad curhist put 2: %d,%d,%d\n", heap, offset, count);
        return 0;
    }
    int seek = -2, put = -2;
    if (Writer(&fdw_curhist, ffpath_curhist)) {
        seek = File_seek_extend(fdw_curhist, (heap - HIST_FIRST_FLASH_HEAP) * HIST_FLASH_HEAP_SIZE + offset,
                                platform::FILE_SEEK_SET);
        // The handle stays open after the write; whoever needs the file closed calls Close_handle.
        if (seek >= 0) put = File_write(fdw_curhist, buffer, count);
    }
    if (fdw_curhist < 0 || seek < 0 || put != count) {
        Output_printf("Bad curhist put 3: %d,%d,%d(%d,%d,%d)\n", heap, offset, count, int(fdw_curhist), seek, put);
        return 0;
    }
    return count;
}

int Archead_get(uint8_t* buffer, int page)
{
    if (!Is_archive_page(page)) {
        Output_printf("Bad archead get: %d\n", page);
        return 0;
    }
    // Served from the copy in memory, so it gives what Archead_load or Arcpage_put last placed
    // there and needs no file access.
    std::memcpy(buffer, Hist_archead_area() + size_t(page - HIST_ARCHIVE_FIRST) * HIST_HEADER_SIZE,
                HIST_HEADER_SIZE);
    return HIST_HEADER_SIZE;
}

int Arcpage_get(uint8_t* buffer, int page)
{
    if (!Is_archive_page(page)) {
        Output_printf("Bad arcpage get 1: %d\n", page);
        return 0;
    }
    // Each page has just one possible slot, so two pages whose numbers differ by a multiple of
    // HIST_CACHE_SLOTS push each other out.
    const int slot = page % HIST_CACHE_SLOTS;
    uint16_t* pages = Cache_pages();
    if (pages[slot] != page) {
        // Emptied before the read, so that a failed or short read cannot leave the old page number
        // on overwritten data.
        pages[slot] = 0;
        int seek = -2, got = -2;
        const int fd = File_open(ffpath_arcdata, platform::FILE_READ | platform::FILE_BINARY);
        if (fd >= 0) {
            seek = File_seek(fd, (page - HIST_ARCHIVE_FIRST) * HIST_DATA_SIZE, platform::FILE_SEEK_SET);
            if (seek >= 0) got = File_read(fd, Cache_slot(slot), HIST_DATA_SIZE);
            File_close(fd);
        }
        if (fd < 0 || seek < 0) {
            Output_printf("Bad arcpage get 2: %d(%d,%d,%d)\n", page, fd, seek, got);
            return 0;
        }
        // A short read, such as for a page beyond the end of the file, fails without a log line
        // and leaves the slot empty.
        if (got != HIST_DATA_SIZE) return 0;
        pages[slot] = uint16_t(page);
    }
    std::memcpy(buffer, Cache_slot(slot), HIST_DATA_SIZE);
    // The header is not cached with the data but comes from the header copy in memory.
    Archead_get(buffer + HIST_DATA_SIZE, page);
    return HIST_PAGE_SIZE;
}

int Arcpage_put(const uint8_t* buffer, int page)
{
    if (!Is_archive_page(page)) {
        Output_printf("Bad arcpage put 1: %d\n", page);
        return 0;
    }
    const int slot = page % HIST_CACHE_SLOTS;
    uint16_t* pages = Cache_pages();
    // Emptied first: if the write fails partway, the cached data may no longer match the file.
    pages[slot] = 0;
    int seek = -2, put = -2;
    if (Writer(&fdw_arcdata, ffpath_arcdata)) {
        seek = File_seek_extend(fdw_arcdata, (page - HIST_ARCHIVE_FIRST) * HIST_DATA_SIZE, platform::FILE_SEEK_SET);
        if (seek >= 0) put = File_write(fdw_arcdata, buffer, HIST_DATA_SIZE);
    }
    if (fdw_arcdata < 0 || seek < 0 || put != HIST_DATA_SIZE) {
        Output_printf("Bad arcpage put 2: %d(%d,%d,%d)\n", page, int(fdw_arcdata), seek, put);
        return 0;
    }
    std::memcpy(Cache_slot(slot), buffer, HIST_DATA_SIZE);
    // The slot becomes valid once the data is written, even if the header write below fails,
    // because it mirrors the data file alone.
    pages[slot] = uint16_t(page);
    seek = -2;
    put = -2;
    if (Writer(&fdw_archead, ffpath_archead)) {
        seek = File_seek_extend(fdw_archead, (page - HIST_ARCHIVE_FIRST) * HIST_HEADER_SIZE, platform::FILE_SEEK_SET);
        if (seek >= 0) put = File_write(fdw_archead, buffer + HIST_DATA_SIZE, HIST_HEADER_SIZE);
    }
    if (fdw_archead < 0 || seek < 0 || put != HIST_HEADER_SIZE) {
        Output_printf("Bad arcpage put 3: %d(%d,%d,%d)\n", page, int(fdw_archead), seek, put);
        return 0;
    }
    // The header copy changes only after both writes succeeded; before that Archead_get still
    // returns the old header. On a failure Hist_archive_page tries the next page.
    std::memcpy(Hist_archead_area() + size_t(page - HIST_ARCHIVE_FIRST) * HIST_HEADER_SIZE,
                buffer + HIST_DATA_SIZE, HIST_HEADER_SIZE);
    return HIST_PAGE_SIZE;
}

void Arcdata_cache_clear()
{
    // Clearing the page numbers is enough, as a slot's data is used only when its number matches.
    std::memset(Cache_pages(), 0, HIST_CACHE_SLOTS * sizeof(uint16_t));
}

int Archead_load()
{
    uint8_t* area = Hist_archead_area();
    const size_t size = size_t(max_flash_hist_pages) * HIST_HEADER_SIZE;
    // Cleared before the file is opened, so a missing file leaves an archive of empty headers and
    // a result of 0.
    std::memset(area, 0, size);
    Arcdata_cache_clear();
    const int fd = File_open(ffpath_archead, platform::FILE_READ | platform::FILE_BINARY);
    if (fd < 0) return 0;
    const int got = File_read(fd, area, int(size));
    File_close(fd);
    if (got < 0) {
        std::memset(area, 0, size);
        return 0;
    }
    // A header cut short by the end of the file is not a header.
    const int whole = got / HIST_HEADER_SIZE;
    // With 16-byte headers, a file of 100 bytes gives 6 whole ones; the 4 bytes left over and the
    // rest of the area are cleared.
    std::memset(area + size_t(whole) * HIST_HEADER_SIZE, 0, size - size_t(whole) * HIST_HEADER_SIZE);
    return whole;
}
