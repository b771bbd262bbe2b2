// The start-up of the history store, run once by the database start-up after the history
// file names are built.
#include <cstdarg>
#include <cstdio>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "flash/file_layer.h"
#include "history/heap_store.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/ldp_config.h"
#include "ids/field_phrases.h"
#include "kernel/start_ui.h"
#include "text/output_log.h"
#include "text/phrases.h"

namespace {

// Shows the progress of the history's start on the status line (through the start's table of
// the user interface).
__attribute__((format(printf, 1, 2))) void Status(const char* format, ...)
{
    char text[128];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    // A text longer than 127 characters is cut; a formatting error shows an empty line instead of
    // whatever the buffer holds.
    if (n < 0) text[0] = '\0';
    start_ui.status_text(text);
}

// Converts the older single-file archive (512 data bytes, then the 16-byte header, per page)
// into arcdata.hst and archead.hst.
void Convert_legacy_archive(int old)
{
    const char* upgrading = Get_phrase(FPH_Upgrading);
    const char* history = Get_phrase(FPH_History);
    fdw_arcdata = File_create(ffpath_arcdata, platform::FILE_WRITE | platform::FILE_BINARY);
    fdw_archead = File_create(ffpath_archead, platform::FILE_WRITE | platform::FILE_BINARY);
    if (fdw_arcdata >= 0 && fdw_archead >= 0) {
        const int32_t size = File_seek(old, 0, platform::FILE_SEEK_END);
        // Measuring the size left the position at the end, and the pages are read in order from
        // the start.
        File_seek(old, 0, platform::FILE_SEEK_SET);
        int count = size > 0 ? size / HIST_PAGE_SIZE : 0;
        // Above 100 pages, count runs down as the progress figure and is shown at multiples of
        // 100, so 250 pages first show 200. Smaller archives get one message, and -1 switches the
        // figure off.
        if (count > 100) {
            if (count > int(max_flash_hist_pages)) count = max_flash_hist_pages;
        } else {
            count = -1;
            Status("%s %s", upgrading, history);
        }
        uint8_t page[HIST_PAGE_SIZE];
        for (int p = HIST_ARCHIVE_FIRST; p < HIST_ARCHIVE_FIRST + int(max_flash_hist_pages); ++p) {
            if (count >= 0 && count % 100 == 0) Status("%s %s: %d", upgrading, history, count);
            // An incomplete page ends the copying, and the pages before it stay converted.
            if (File_read(old, page, HIST_DATA_SIZE) != HIST_DATA_SIZE ||
                File_read(old, page + HIST_DATA_SIZE, HIST_HEADER_SIZE) != HIST_HEADER_SIZE)
                break;
            Arcpage_put(page, p);
            --count;
        }
        Status("%s %s (%s)", upgrading, history, "saving");
    }
    Close_handle(&fdw_arcdata);
    Close_handle(&fdw_archead);
}

}  // namespace

void Hist_init()
{
    Set_archive_size();
    Hist_heap_store_reset();
    if (!ok_to_access_flash) return;
    char legacy[HIST_PATH_SIZE];
    std::snprintf(legacy, sizeof legacy, "%.*s%s", DB_PATH_SIZE, szDbPath, "archive.hst");
    int old = File_open(legacy, platform::FILE_READ | platform::FILE_BINARY);
    const auto drop_legacy = [&] {
        // Closing comes before deleting, and old becomes -1 so that a second call does nothing.
        if (old >= 0) {
            File_close(old);
            File_delete(legacy);
            old = -1;
        }
    };
    const int state = Db_getval(hist_state);
    if (state == 0 || (state == 1 && Db_getval(hist_num_of_ldps) > 0)) {
        drop_legacy();
        Hist_reset(true);
        return;
    }
    // A nonzero creation time marks an LDP in use, so the count is rebuilt from the table and
    // outranks the stored number.
    int used = 0;
    for (int i = 1; i <= HIST_MAX_LDPS; ++i)
        if (Db_getval(hist_ldp_create_time, i) != 0) ++used;
    const int stored = Db_getval(hist_num_of_ldps);
    if (stored != used) {
        Output_printf("Fixed bad hist_num_of_ldps (%d=>%d)\n", stored, used);
        Db_putval(used, hist_num_of_ldps);
    }
    if (Db_getval(hist_clear_time) == 0) {
        drop_legacy();
        Hist_reset(false);
        return;
    }
    // The committed state kept beside the files describes them; the database's copy serves
    // when the file is missing or damaged.
    Hist_load_state();
    // The replay must follow the load: in the other order the loaded state would replace what the
    // replay had just applied.
    Hist_atomic_replay();
    // The handles are closed because both files may be deleted or created anew below.
    Close_handle(&fdw_arcdata);
    Close_handle(&fdw_archead);
    if (Db_getval(hist_state) <= 3) {
        drop_legacy();
        File_delete(ffpath_arcdata);
        File_delete(ffpath_archead);
        return;
    }
    if (old >= 0) {
        // The older archive takes precedence over existing arcdata and archead files, and deleting
        // it afterwards keeps the next start from converting it again.
        Convert_legacy_archive(old);
        drop_legacy();
    } else {
        const bool data = File_stat(ffpath_arcdata, nullptr, nullptr) != 0;
        const bool heads = File_stat(ffpath_archead, nullptr, nullptr) != 0;
        // The data and header files count only as a pair; one found alone is deleted.
        if (data && heads) {
            Status("Initialize %s", Get_phrase(FPH_History));
            Archead_load();
        } else if (data) {
            File_delete(ffpath_arcdata);
        } else if (heads) {
            File_delete(ffpath_archead);
        }
    }
    // Any negative code, from a broken chain to a merge error, resets the history. The state is
    // saved only after this, so that the file describes the outcome.
    if (Hist_check_heaps(true) < 0) Hist_reset(false);
    Hist_save_state();
}
