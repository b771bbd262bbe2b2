// Snapshot files and the database image: names, the writer, the reader, the quick-upload
// names, the file list of the save and load dialog and the headless save dialog.
//
// The writer packs the transfer stream of every record into 1000-byte blocks behind the
// description through File_replace, which puts it in place only after every write (trailer
// included) succeeded and the file is on disk. The reader copies the whole
// database (image and working area) before it unpacks anything, and puts the copy back when
// the file turns out short, foreign or corrupt, so a refused file changes nothing. Every
// failure shows the box of its step (caption and text from the phrase table) and writes the
// same text to the trace after "ERROR: ".
#include "win/snapshot.h"

#include "win/snapshot_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/point_tables.h"
#include "Database/transfer.h"
#include "Mmi/editor.h"
#include "network/link_task.h"
#include "text/phrases.h"
#include "flash/file_layer.h"
#include "network/nodes/octl.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/files.h"
#include "platform/untouched_pages.h"
#include "win/lcd_commands.h"
#include "win/program.h"
#include "testsupport/script.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "ids/message_phrases.h"

// Base name in upper case without extension, at most eight characters. RememberLastSnapshot fills
// it; until then it is empty.
char last_snapshot_name[SNAPSHOT_BASE_SIZE] = "";

namespace {

// Phrases of the boxes and traces.
enum : uint16_t {
    };

// Room for the folder, a file name and a suffix. Db_path reports a path that does not fit instead
// of handing out a cut one.
constexpr int PATH_SIZE = DB_PATH_SIZE + 32;

// Result of the latest Snapshot_enable_load_menus call. It stays false outside gateway mode, where
// that function returns at once.
bool load_menus_enabled = false;

// The database as it was before a load: put back when the load fails. A page of the areas the
// process has never touched holds zeros; it is noted instead of copied, so neither it nor its
// copy becomes resident for the sake of a load that may never fail.
uint8_t saved_image[sizeof db_image];
// There is one set of copies for the whole program, so a second load started inside a running one
// would overwrite what the first needs for its restore.
uint8_t saved_work[sizeof db_work_area];
// One flag per page piece, in the order of For_each_page. The two extra places are for an area
// that does not start on a page boundary: 8192 bytes starting 100 bytes into a 4096-byte page
// touch three pages, not two. The size is enough for pages of 4096 bytes or more.
uint8_t image_was_untouched[sizeof db_image / 4096 + 2];
uint8_t work_was_untouched[sizeof db_work_area / 4096 + 2];

// Calls f(offset, length, page) for each piece of [area, area + size) that lies in one page.
template <typename F>
void For_each_page(const uint8_t* area, size_t size, F f)
{
    // The index i counts pages from the one that holds the first byte of area. With 4096-byte
    // pages, an area of 5000 bytes that starts 4000 bytes into a page gives the pieces (0, 96, 0),
    // (96, 4096, 1) and (4192, 808, 2).
    const size_t page = platform::Page_size();
    size_t at = 0;
    for (size_t i = 0; at < size; ++i) {
        // Only the first piece can start inside a page; from the second on, area + at is aligned
        // and to_end is a full page.
        const size_t to_end = page - (uintptr_t(area) + at) % page;
        const size_t n = size - at < to_end ? size - at : to_end;
        f(at, n, i);
        at += n;
    }
}

// The flags are part of the copy: for an untouched piece the bytes in saved are left as they were
// and mean nothing, so Restore_area must be given the same flags.
void Save_area(uint8_t* saved, const uint8_t* area, size_t size, uint8_t* untouched, size_t room)
{
    platform::Untouched_pages(area, size, untouched, room);
    For_each_page(area, size, [&](size_t at, size_t n, size_t i) {
        if (!untouched[i]) std::memcpy(saved + at, area + at, n);
    });
}

// Each piece takes one of three ways: copied at the save, it is copied back; untouched then but
// used since, it is zeroed; untouched then and still untouched, it is left alone, as it holds
// zeros already.
void Restore_area(uint8_t* area, const uint8_t* saved, size_t size, const uint8_t* untouched,
                  size_t room)
{
    // Serves both areas, so it has the size of the larger flag array.
    uint8_t now_untouched[sizeof work_was_untouched > sizeof image_was_untouched
                              ? sizeof work_was_untouched : sizeof image_was_untouched];
    // Asked again here because the failed load may have written to pages that were untouched when
    // the copy was made.
    platform::Untouched_pages(area, size, now_untouched, room < sizeof now_untouched ? room : sizeof now_untouched);
    For_each_page(area, size, [&](size_t at, size_t n, size_t i) {
        if (!untouched[i]) std::memcpy(area + at, saved + at, n);
        else if (!now_untouched[i]) std::memset(area + at, 0, n);
    });
}

// Accepts any char value, also a negative one, which the standard isspace does not allow.
bool Is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A file name of the database folder: no folder part, no control or non-ASCII character, not
// "." or "..", and short enough for the path buffers.
bool File_name_ok(const char* name)
{
    // Twelve characters are a base of eight, a dot and an extension of three. The null and empty
    // tests come first because strlen needs a string.
    if (!name || !name[0] || std::strlen(name) > 12) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

// The parts are joined without a separator, so szDbPath has to end with its own. out must have
// PATH_SIZE bytes.
bool Db_path(char* out, const char* name, const char* suffix)
{
    const int n = std::snprintf(out, PATH_SIZE, "%.*s%s%s", DB_PATH_SIZE, szDbPath, name, suffix);
    // snprintf returns the length the whole path would have had, so a cut path gives false.
    return n > 0 && n < PATH_SIZE;
}

// text goes in as an argument and not as the format, so a percent sign in a file name does no
// harm. The "@" and the line feed split the box text into caption and body.
void Error_box(uint16_t caption, const char* text)
{
    PcPrintf("ERROR: %s: %s\n", Get_phrase(caption), text);
    ShowMessage(nullptr, MB_OK | MB_ICONERROR, "@%s\n%s", Get_phrase(caption), text);
}

// "text: detail"
void Fail_detail(uint16_t caption, uint16_t text, const char* detail)
{
    // The detail is cut to 60 characters, and snprintf cuts the whole to the buffer if the phrase
    // is long.
    char body[160];
    std::snprintf(body, sizeof body, "%s: %.60s", Get_phrase(text), detail);
    Error_box(caption, body);
}

// "Error status text: detail" of a transfer that stopped.
void Fail_stopped(uint16_t caption, int status, uint16_t text, const char* detail)
{
    char body[160];
    std::snprintf(body, sizeof body, "%s %d %s: %.60s", Get_phrase(MPH_Error_3328), status, Get_phrase(text), detail);
    Error_box(caption, body);
}

// Copies at most size - 1 characters of text and terminates out.
void Copy_text(char* out, size_t size, const char* text)
{
    // size must be at least 1, and text must not overlap out. Bytes of out behind the terminator
    // keep their old values.
    const size_t n = strnlen(text, size - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

// "zz-00012.s38" gives "ZZ-00012"; a name that NormalizeSnapshotName refuses, such as "a.txt",
// gives an empty string. out must have SNAPSHOT_BASE_SIZE bytes.
void Copy_base(char* out, const char* name)
{
    char full[SNAPSHOT_NAME_SIZE];
    NormalizeSnapshotName(full, name, false);
    Copy_text(out, SNAPSHOT_BASE_SIZE, full);
}

void Restore_database()
{
    Restore_area(db_image, saved_image, sizeof db_image, image_was_untouched,
                 sizeof image_was_untouched);
    Restore_area(db_work_area, saved_work, sizeof db_work_area, work_was_untouched,
                 sizeof work_was_untouched);
    // Comes last, so that it works on the old contents of both areas and not on those of the
    // refused file.
    Db_rebuild_points();
}

// Returns false in each case, so that Snapshot_load can return its result directly. restore may be
// true only after both Save_area calls; with older copies it would put back the wrong database.
bool Load_fail(int file, bool restore)
{
    if (file >= 0) File_close(file);
    if (restore) Restore_database();
    return false;
}

// The last n bytes of a file of the database folder; the count read (0 when it cannot be
// opened or is shorter).
int Read_tail(const char* base_with_ext, uint8_t* out, int n)
{
    char path[PATH_SIZE];
    if (!Db_path(path, base_with_ext, "")) return 0;
    const int file = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
    if (file < 0) return 0;
    int got = 0;
    // Seeking n bytes back from the end fails on a file shorter than n, and got then stays 0.
    // Callers compare the count with n to know that the tail is whole.
    if (File_seek(file, -n, platform::FILE_SEEK_END) >= 0) got = File_read(file, out, n);
    File_close(file);
    return got < 0 ? 0 : got;
}

bool File_exists(const char* name)
{
    char path[PATH_SIZE];
    if (!Db_path(path, name, "")) return false;
    // A folder of that name does not count as a file, and a path that does not fit counts as not
    // there.
    return (File_stat(path, nullptr, nullptr) & platform::FILE_MODE_REG) != 0;
}

}  // namespace

// Takes the text behind the last backslash up to the first dot or space and turns it to upper
// case: "C:\DB\zz-00012.s38" gives "ZZ-00012", or "ZZ-00012.S38" with add_extension. A refused
// name leaves out empty, which is the only sign of failure.
char* NormalizeSnapshotName(char* out, const char* name, bool add_extension)
{
    out[0] = 0;
    if (!name) return out;
    while (Is_space(*name)) ++name;
    if (const char* slash = std::strrchr(name, '\\')) name = slash + 1;
    char base[SNAPSHOT_BASE_SIZE];
    int n = 0;
    const char* p = name;
    while (*p && *p != '.' && !Is_space(*p)) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Refused after the folder is dropped: a name must never reach another folder or
        // carry bytes a file name or a trace line cannot hold.
        if (c < 0x20 || c >= 0x7F || c == '/' || c == ':') return out;
        // A longer name is refused and not cut, as two long names could otherwise end up as the
        // same file.
        if (n == SNAPSHOT_BASE_SIZE - 1) return out;  // a ninth character
        base[n++] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        ++p;
    }
    // The extension must be the whole rest of the name, so "ABC.TXT" and "ABC.S38.TMP" are
    // refused. A name without a dot passes.
    if (*p == '.' && std::strcmp(p, ".S38") != 0 && std::strcmp(p, ".s38") != 0) return out;
    // Without this test an empty base would come out as the bare extension ".S38".
    if (add_extension && n == 0) return out;
    std::memcpy(out, base, size_t(n));
    if (add_extension) std::memcpy(out + n, ".S38", 4), n += 4;
    out[n] = 0;
    return out;
}

namespace {

// What the snapshot writer streams: the description, the transfer blocks, the trailer. Each
// failing step shows its own box; reported tells Snapshot_save that one was shown.
struct snapshot_write {
    // Used in the messages only; the path goes to File_replace separately.
    const char* name;
    const char* description;
    bool with_trailer;
    // Stays false when File_replace fails without running Fill_snapshot or after it succeeded;
    // Snapshot_save then shows the box itself.
    bool reported;
    int32_t records;
    // Bytes of the transfer stream alone, without description and trailer.
    int32_t stream_length;
};

// Runs as the callback of File_replace; returning false gives up the new file.
bool Fill_snapshot(int file, void* ctx)
{
    snapshot_write& w = *static_cast<snapshot_write*>(ctx);
    // Set at the start and cleared only at the successful end, so that each early return below
    // counts as reported. A new failure path must therefore show its own box.
    w.reported = true;
    // The terminating zero is written too: Snapshot_load finds the start of the stream by it.
    const int desc_len = int(std::strlen(w.description)) + 1;
    if (File_write(file, w.description, desc_len) != desc_len) {
        Fail_detail(MPH_Database_Save_Error, MPH_Error_writing_to_file, w.name);
        return false;
    }
    // Static, so two saves must not run at the same time. Only the first SNAPSHOT_BLOCK bytes go
    // to the file.
    static uint8_t buffer[SNAPSHOT_BLOCK + XFER_SLACK];
    static xfer_ctx ctx_save;
    const int prep = Db_prepare_to_save(&ctx_save, buffer, SNAPSHOT_BLOCK, XFER_KIND_ALL, nullptr);
    if (prep != AOK) {
        char status[16];
        std::snprintf(status, sizeof status, "%d", prep);
        Fail_detail(MPH_Database_Save_Error, MPH_Error_in_DB_Save_preparation, status);
        return false;
    }
    w.stream_length = 0;
    for (;;) {
        // Each call fills buffer anew, so a block has to be written before the next call. A stream
        // of 2350 bytes is written as 1000, 1000 and a final 350.
        const int st = Db_save(&ctx_save);
        if (st == XFER_BLOCK) {
            if (File_write(file, buffer, SNAPSHOT_BLOCK) != SNAPSHOT_BLOCK) {
                Fail_detail(MPH_Database_Save_Error, MPH_Error_writing_to_file, w.name);
                return false;
            }
            w.stream_length += SNAPSHOT_BLOCK;
            continue;
        }
        if (st == XFER_FINISHED) {
            const int len = ctx_save.last_block_length;
            // The length is checked before it is used, so a wrong one cannot make the write read
            // beyond the block.
            if (len < 0 || len > SNAPSHOT_BLOCK || File_write(file, buffer, len) != len) {
                Fail_detail(MPH_Database_Save_Error, MPH_Error_writing_final_block_of, w.name);
                return false;
            }
            w.stream_length += len;
            break;
        }
        // A parameter number tells where the save stopped; while it is still 0, the message speaks
        // of the header.
        if (ctx_save.pnum != 0) {
            char pnum[16];
            std::snprintf(pnum, sizeof pnum, "%d", int(ctx_save.pnum));
            Fail_stopped(MPH_Database_Save_Error, st, MPH_while_saving_Parameter, pnum);
        } else {
            Fail_stopped(MPH_Database_Save_Error, st, MPH_while_writing_Header_Info_of, w.name);
        }
        return false;
    }
    w.records = int32_t(ctx_save.record_count);
    if (w.with_trailer) {
        // Checked as well: a file without its whole trailer would not be found again by the
        // quick upload and must not replace a good one.
        uint8_t trailer[SNAPSHOT_TRAILER_SIZE] = {};
        // The same function builds the bytes that Snapshot_next_auto_name compares with the tail
        // of each file, so both sides must keep one layout.
        Pack_release_levels(trailer);
        if (File_write(file, trailer, SNAPSHOT_TRAILER_SIZE) != SNAPSHOT_TRAILER_SIZE) {
            Fail_detail(MPH_Database_Save_Error, MPH_Error_writing_final_block_of, w.name);
            return false;
        }
    }
    w.reported = false;
    return true;
}

}  // namespace

// name is a plain file name with its extension, such as "ZZ-00001.S38". description may be null,
// which stores an empty one.
bool Snapshot_save(const char* name, char* description, bool with_trailer)
{
    const char* shown = name ? name : "";
    char path[PATH_SIZE];
    if (!File_name_ok(name) || !Db_path(path, name, "")) {
        Fail_detail(MPH_Database_Save_Error, MPH_Cannot_create_file, shown);
        return false;
    }
    char desc[SNAPSHOT_DESC_MAX + 1] = {};
    if (description) {
        // Cuts the caller's own string in place, so description must be writable when it is longer
        // than SNAPSHOT_DESC_MAX.
        if (std::strlen(description) > size_t(SNAPSHOT_DESC_MAX)) description[SNAPSHOT_DESC_MAX] = 0;
        std::snprintf(desc, sizeof desc, "%s", description);
    }
    snapshot_write w{name, desc, with_trailer, false, 0, 0};
    const int stored = File_replace(path, Fill_snapshot, &w);
    // File_replace tells a file that could not be created from one that failed later, and each
    // gets its own text.
    if (stored == FILE_NOT_CREATED) {
        Fail_detail(MPH_Database_Save_Error, MPH_Cannot_create_file, name);
        return false;
    }
    if (stored != FILE_REPLACED) {
        if (!w.reported) Fail_detail(MPH_Database_Save_Error, MPH_Error_writing_to_file, name);
        return false;
    }
    // Cleared only after the new file is in place; a failed save leaves the flag as it was.
    bDbDirty = 0;
    // The phrase is itself the format and must take two integers, the records first and then the
    // bytes.
    PcPrintf(Get_phrase(MPH_Saved_parameters_bytes_to), int(w.records), int(w.stream_length));
    PcPrintf(": %s\n", name);
    return true;
}

// header may be null; otherwise it needs 16 bytes and gets the start of the transfer stream. Up to
// the first write into db_image a failure only closes the file; after it, a failure also restores
// the database.
bool Snapshot_load(const char* name, uint8_t* header, int mode)
{
    const char* shown = name ? name : "";
    char path[PATH_SIZE];
    if (!File_name_ok(name) || !Db_path(path, name, "")) {
        Fail_detail(MPH_Database_Load_Error, MPH_Cannot_open_file, shown);
        return false;
    }
    const int file = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
    if (file < 0) {
        Fail_detail(MPH_Database_Load_Error, MPH_Cannot_open_file, name);
        return false;
    }
    // File data is read in behind the first XFER_CARRY bytes, which leaves the tail carried over
    // from the previous block in place in front of it.
    static uint8_t block[XFER_CARRY + SNAPSHOT_BLOCK];
    static xfer_ctx ctx;
    const int prep = Db_prepare_to_load(&ctx, block + XFER_CARRY, SNAPSHOT_BLOCK, mode);
    if (prep != AOK) {
        char status[16];
        std::snprintf(status, sizeof status, "%d", prep);
        Fail_detail(MPH_Database_Load_Error, MPH_Error_in_DB_Load_preparation, status);
        return Load_fail(file, false);
    }
    // Both copies must be complete before db_image is first written below.
    Save_area(saved_image, db_image, sizeof db_image, image_was_untouched,
              sizeof image_was_untouched);
    Save_area(saved_work, db_work_area, sizeof db_work_area, work_was_untouched,
              sizeof work_was_untouched);

    char desc[IMG_LD_FILEDESC_SIZE + 1] = {};
    const int got = File_read(file, desc, IMG_LD_FILEDESC_SIZE);
    // If no zero byte is found, desc_len equals got and the file is refused. For the description
    // "Plant 1" desc_len is 7, and the stream starts at offset 8.
    const size_t desc_len = got > 0 ? strnlen(desc, size_t(got)) : 0;
    // The seek stands last, so it runs only with a checked length. It goes back to the byte behind
    // the zero, because the read above has already taken part of the stream.
    if (got <= 0 || desc_len == size_t(got) || desc_len > size_t(SNAPSHOT_DESC_MAX) ||
        File_seek(file, int32_t(desc_len + 1), platform::FILE_SEEK_SET) < 0) {
        Fail_detail(MPH_Database_Load_Error, MPH_Invalid_file, name);
        return Load_fail(file, false);
    }
    // Read before the database is changed, so a file that ends after its description needs no
    // restore.
    int n = File_read(file, block + XFER_CARRY, SNAPSHOT_BLOCK);
    if (n <= 0) {
        Fail_detail(MPH_Database_Load_Error, MPH_Invalid_file, name);
        return Load_fail(file, false);
    }
    // Cleared first, so that a shorter description leaves nothing of a longer one behind it.
    std::memset(db_image + IMG_LD_FILEDESC, 0, IMG_LD_FILEDESC_SIZE);
    std::memcpy(db_image + IMG_LD_FILEDESC, desc, desc_len);
    char base[SNAPSHOT_BASE_SIZE];
    Copy_base(base, name);
    std::memset(db_image + IMG_LD_FILENAME, 0, IMG_LD_FILENAME_SIZE);
    // A name with another extension gives an empty base: for WIN38.RAM nothing is copied and the
    // field stays zero here.
    std::memcpy(db_image + IMG_LD_FILENAME, base, std::strlen(base));
    if (header) {
        // When the first block is shorter than 16 bytes, the rest of header stays zero.
        std::memset(header, 0, 16);
        std::memcpy(header, block + XFER_CARRY, size_t(n < 16 ? n : 16));
    }
    for (;;) {
        int st;
        if (n <= 0) {
            // The file ended (or failed) before the end mark: only the carried tail is left.
            st = Db_load_flush(&ctx);
        } else {
            // A short block has to tell Db_load where its data ends; otherwise bytes left from the
            // block before would be unpacked again. After 1000, 1000 and 350 bytes, data_end
            // becomes 350 for the third.
            if (n < SNAPSHOT_BLOCK) ctx.data_end = n;
            st = Db_load(&ctx);
        }
        // Leaving at the end mark keeps a trailer behind it from being read as records.
        if (st == XFER_FINISHED) break;
        if (st != XFER_BLOCK || n <= 0) {
            // The loader still wants data but the file has none, which is reported as the format
            // error LDFMT.
            if (st == XFER_BLOCK) st = LDFMT;
            // The parameter is named only once the header is passed and a number was received.
            if (ctx.state != XFER_ST_HEADER && ctx.received_pnum != 0) {
                char pnum[16];
                std::snprintf(pnum, sizeof pnum, "%d", int(ctx.received_pnum));
                Fail_stopped(MPH_Database_Load_Error, st, MPH_while_loading_Parameter, pnum);
            } else {
                Fail_stopped(MPH_Database_Load_Error, st, MPH_while_reading_Header_Info_of, name);
            }
            return Load_fail(file, true);
        }
        n = File_read(file, block + XFER_CARRY, SNAPSHOT_BLOCK);
    }
    File_close(file);
    // Only a load by the user changes the remembered name and the window titles. A quick base load
    // still writes its trace line below.
    if (mode == SNAPSHOT_LOAD_USER) RememberLastSnapshot(name);
    if (mode == SNAPSHOT_LOAD_IMAGE) {
        PcPrintf("Restored %d SRAM params from WIN38.RAM\n", int(ctx.record_count));
        return true;
    }
    if (mode == SNAPSHOT_LOAD_USER || mode == SNAPSHOT_LOAD_QUICK_BASE) {
        // Here the phrase is a format that takes one integer.
        PcPrintf(Get_phrase(MPH_Loaded_parameters_from), int(ctx.record_count));
        PcPrintf(": %s\n", name);
    }
    return true;
}

// Chooses base names without extension: load is the file that fits the running release, save the
// name to write next, del an old file to remove. Any of load and del may be empty. Each buffer
// needs SNAPSHOT_BASE_SIZE bytes.
uint16_t Snapshot_next_auto_name(char* load, char* save, char* del)
{
    load[0] = 0;
    del[0] = 0;
    char proposed[SNAPSHOT_BASE_SIZE + 4] = {};
    Db_gets(proposed, quik_s38_fname8, 1);
    // Cuts the stored name to eight characters, the longest base that is accepted.
    proposed[SNAPSHOT_BASE_SIZE - 1] = 0;
    char proposed_file[SNAPSHOT_NAME_SIZE];
    NormalizeSnapshotName(proposed_file, proposed, true);
    Copy_base(save, proposed);
    uint8_t current[SNAPSHOT_TRAILER_SIZE] = {};
    Pack_release_levels(current);

    uint16_t level = 0;
    bool found = false;
    // Judges one file by its tail. If all but the first two bytes of the trailer match, it is the
    // one to load. If only the last six match, it is an old file that may give way. A proposed
    // name whose file is missing or matches in neither way is given up.
    auto examine = [&](const char* candidate) {
        uint8_t tail[SNAPSHOT_TRAILER_SIZE];
        const int got = Read_tail(candidate, tail, SNAPSHOT_TRAILER_SIZE);
        char cbase[SNAPSHOT_BASE_SIZE];
        Copy_base(cbase, candidate);
        const bool is_proposed = proposed_file[0] && std::strcmp(candidate, proposed_file) == 0;
        if (got == SNAPSHOT_TRAILER_SIZE && std::memcmp(tail + 2, current + 2, 14) == 0) {
            Copy_text(load, SNAPSHOT_BASE_SIZE, cbase);
            // With no name to save under, the matching file is to be overwritten; with another
            // name already chosen, it is to be deleted. If ZZ-00003 is proposed but missing and
            // ZZ-00005 matches, both load and save become ZZ-00005.
            if (!save[0]) Copy_text(save, SNAPSHOT_BASE_SIZE, cbase);
            else if (!is_proposed) Copy_text(del, SNAPSHOT_BASE_SIZE, cbase);
            std::memcpy(&level, tail, 2);
            found = true;
            return;
        }
        // The first old file found is kept for deletion; later ones are passed over, though a full
        // match above can still replace it.
        if (del[0]) return;
        uint8_t id[6];
        const int got6 = Read_tail(candidate, id, 6);
        if (got6 == 6 && std::memcmp(id, current + 10, 6) == 0) {
            if (!is_proposed) Copy_text(del, SNAPSHOT_BASE_SIZE, cbase);
        } else if (is_proposed) {
            save[0] = 0;
        }
    };
    // The proposed file is examined first, because the result decides whether save still holds a
    // name when the others are examined.
    if (proposed_file[0]) examine(proposed_file);
    char pattern[PATH_SIZE];
    if (!found && Db_path(pattern, "ZZ-?????.S38", "")) {
        platform::Fs_find_data fd{};
        const int h = platform::Fs_find_first(pattern, &fd);
        // A failed first search sets more to -1, so neither the body nor Fs_find_next runs with a
        // bad handle. The search ends at the first full match.
        for (int more = h >= 0 ? 0 : -1; more == 0 && !found; more = platform::Fs_find_next(h, &fd)) {
            if (fd.mode & platform::FILE_MODE_DIR) continue;
            if (std::strlen(fd.name) >= SNAPSHOT_NAME_SIZE) continue;
            char upper[SNAPSHOT_NAME_SIZE];
            int i = 0;
            // Candidates are compared with proposed_file by strcmp, and that is in upper case.
            for (; fd.name[i]; ++i) upper[i] = char(fd.name[i] >= 'a' && fd.name[i] <= 'z' ? fd.name[i] - 32 : fd.name[i]);
            upper[i] = 0;
            examine(upper);
        }
        if (h >= 0) platform::Fs_find_close(h);
    }
    // Without a name yet, the old file's name is used again and so no longer deleted. Otherwise
    // the lowest free number is taken: with ZZ-00001.S38 and ZZ-00002.S38 present, save becomes
    // ZZ-00003. If all numbers are taken, the proposed name comes back.
    if (!save[0]) {
        if (del[0]) {
            Copy_text(save, SNAPSHOT_BASE_SIZE, del);
            del[0] = 0;
        } else {
            for (int k = 1; k <= SNAPSHOT_AUTO_MAX; ++k) {
                char candidate[SNAPSHOT_NAME_SIZE];
                std::snprintf(candidate, sizeof candidate, "ZZ-%05d.S38", k);
                if (!File_exists(candidate)) {
                    std::snprintf(save, SNAPSHOT_BASE_SIZE, "ZZ-%05d", k);
                    break;
                }
            }
            if (!save[0]) Copy_base(save, proposed);
        }
    }
    // A file that was found can also carry level 0, so load, and not this value, tells whether
    // there is one.
    return found ? level : 0;
}

// The base is built in a local buffer first, so name may point to last_snapshot_name itself. In
// gateway mode the name is stored but the titles stay.
void RememberLastSnapshot(const char* name)
{
    char base[SNAPSHOT_BASE_SIZE];
    Copy_base(base, name);
    Copy_text(last_snapshot_name, sizeof last_snapshot_name, base);
    Ini_put_text("Save and Load", "LastFile", base);
    if (Is_gateway_mode()) return;
    // The windows that carry these titles show them at once (the LCD window's text passes the
    // LCD character set, as every title of it does).
    std::snprintf(szLcdDesc, sizeof szLcdDesc, "Sim 430 - %s", base);
    SetWindowTextF(Desktop().lcd_window, "%s", szLcdDesc);
    if (UseSession()) {
        std::snprintf(szSesDesc, sizeof szSesDesc, "Sim 430 - %s (SESSION)", base);
        SetWindowTextF(Desktop().session_window, "%s", szSesDesc);
    }
}

// Reads the start of a snapshot file: description, zero byte, transfer header. On false, out is
// unchanged, as it is written only after all the checks.
bool Snapshot_read_entry(const uint8_t* bytes, int n, const char* base, snapshot_entry* out)
{
    if (!bytes || n <= 0 || !out) return false;
    if (n > 47) n = 47;
    const int limit = n < SNAPSHOT_DESC_MAX + 1 ? n : SNAPSHOT_DESC_MAX + 1;
    int desc_len = 0;
    while (desc_len < limit && bytes[desc_len]) ++desc_len;
    // No terminating zero within the allowed length means this is not a snapshot.
    if (desc_len == limit) return false;
    const uint8_t* h = bytes + desc_len + 1;
    if (n - (desc_len + 1) < XFER_HEADER_SIZE) return false;
    *out = snapshot_entry{};
    std::snprintf(out->base, sizeof out->base, "%s", base ? base : "");
    std::memcpy(out->desc, bytes, size_t(desc_len));
    // The version is stored with its high byte first: 00 00 01 2C is 300. The bytes are widened to
    // unsigned first, since shifting a large one by 24 would overflow an int.
    const int32_t full = int32_t(uint32_t(h[4]) << 24 | uint32_t(h[5]) << 16 | uint32_t(h[6]) << 8 | h[7]);
    version_info info{};
    Db_version_info(&info, -1, full);
    out->letter = info.letter;
    out->number = info.number;
    // Letter R with number 38017 gives "R38.017"; the remainders hold the fields to two and three
    // digits.
    std::snprintf(out->version, sizeof out->version, "%c%02d.%03d", info.letter, int(info.number / 1000 % 100),
                  int(info.number % 1000));
    out->month = h[8];
    out->day = h[9];
    out->year = h[10];
    out->hour = h[11];
    out->minute = h[12];
    return true;
}

bool Snapshot_listed_for_load(const snapshot_entry& entry, int32_t running_version)
{
    // The last digit of the number is ignored: with 38012 running, 38017 is listed (3801 against
    // 3801) but 38020 is not.
    return entry.letter == 'R' && entry.number / 10 <= running_version / 10;
}

void Snapshot_list_line(const snapshot_entry& entry, char* out, int size)
{
    char lower[SNAPSHOT_BASE_SIZE];
    int i = 0;
    for (; entry.base[i] && i < SNAPSHOT_BASE_SIZE - 1; ++i)
        lower[i] = char(entry.base[i] >= 'A' && entry.base[i] <= 'Z' ? entry.base[i] + 32 : entry.base[i]);
    lower[i] = 0;
    // Hour 0 shows as 12 AM, 12 as 12 PM and 15 as 03 PM.
    const int hour12 = entry.hour % 12 == 0 ? 12 : entry.hour % 12;
    std::snprintf(out, size_t(size), "%s\t%s\t%02d/%02d/%02d %02d:%02d %cM\t%s", lower, entry.version,
                  entry.month % 100, entry.day % 100, entry.year % 100, hour12, entry.minute % 100,
                  entry.hour < 12 ? 'A' : 'P', entry.desc);
}

// Returns the number of entries that passed the filters; with a null fn it only counts. The entry
// given to fn lives for that call only, so fn must copy what it keeps.
int Snapshot_list(int mode, void (*fn)(const snapshot_entry& entry, void* context), void* context)
{
    char pattern[PATH_SIZE];
    if (!Db_path(pattern, "*.S38", "")) return 0;
    int count = 0;
    platform::Fs_find_data fd{};
    const int h = platform::Fs_find_first(pattern, &fd);
    for (int more = h >= 0 ? 0 : -1; more == 0; more = platform::Fs_find_next(h, &fd)) {
        if ((fd.mode & platform::FILE_MODE_DIR) || std::strlen(fd.name) >= SNAPSHOT_NAME_SIZE) continue;
        char base[SNAPSHOT_BASE_SIZE];
        Copy_base(base, fd.name);
        // Files whose names NormalizeSnapshotName would refuse are left out, as they have no base
        // name to show.
        if (!base[0]) continue;
        char path[PATH_SIZE];
        if (!Db_path(path, fd.name, "")) continue;
        const int file = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
        if (file < 0) continue;
        uint8_t head[47];
        const int got = File_read(file, head, sizeof head);
        File_close(file);
        snapshot_entry entry;
        if (!Snapshot_read_entry(head, got, base, &entry)) continue;
        // Only mode 3443 filters by version; other modes list each file with a readable header.
        if (mode == 3443 && !Snapshot_listed_for_load(entry, IMG_VERSION_CURRENT)) continue;
        if (fn) fn(entry, context);
        ++count;
    }
    if (h >= 0) platform::Fs_find_close(h);
    return count;
}

// Puts the typed name into chosen in upper case, or leaves chosen empty and returns false. When
// saving, only small letters, digits, "-" and "_" are taken, and "-" not in first place.
bool Snapshot_name_ok(const char* typed, bool save_mode, char* chosen)
{
    chosen[0] = 0;
    if (!typed) return false;
    while (Is_space(*typed)) ++typed;
    int n = 0;
    for (; typed[n] && n < SNAPSHOT_BASE_SIZE - 1; ++n) {
        const char c = typed[n];
        if (save_mode && !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) {
            chosen[0] = 0;
            return false;
        }
        chosen[n] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    chosen[n] = 0;
    // A character left over after the loop means the name is too long; it is refused and not cut.
    if (typed[n] || n == 0 || (save_mode && typed[0] == '-')) {
        chosen[0] = 0;
        return false;
    }
    if (!save_mode) {
        char check[SNAPSHOT_NAME_SIZE];
        // When loading, any character passes the loop, so the name must still stand the test of
        // NormalizeSnapshotName.
        if (!NormalizeSnapshotName(check, chosen, true)[0]) {
            chosen[0] = 0;
            return false;
        }
    }
    return true;
}

// Leading space is dropped before the length is checked. A text that is too long is refused here,
// whereas Snapshot_save would cut it. desc needs SNAPSHOT_DESC_MAX + 1 bytes and is empty on
// false.
bool Snapshot_description_ok(const char* typed, char* desc)
{
    desc[0] = 0;
    if (!typed) return false;
    while (Is_space(*typed)) ++typed;
    const size_t len = std::strlen(typed);
    if (len == 0 || len > size_t(SNAPSHOT_DESC_MAX)) return false;
    std::snprintf(desc, SNAPSHOT_DESC_MAX + 1, "%s", typed);
    return true;
}

int SaveDatabaseDialog(void* owner)
{
    // Without a window the script answers the dialog.
    return Save_database_with_dialog(owner, Script_save_load_dialog);
}

void Snapshot_enable_load_menus()
{
    if (!Is_gateway_mode()) return;
    // Before the controller has given this gateway its connection there is no level to read.
    load_menus_enabled = this_uconn != 0 && Db_getval(syst_auth_level, int(this_uconn)) == 0;
    if (const auto enable = Lcd_host().enable_item) {
        // The menu items follow the flag only when the host offers enable_item; Load_menus_enabled
        // gives the answer in either case.
        enable(LCMD_LOAD_FILES, load_menus_enabled);
        enable(LCMD_LOAD_DATABASE, load_menus_enabled);
    }
}

bool Load_menus_enabled() { return load_menus_enabled; }

void Install_snapshot_services(Shell_services* services)
{
    // Sets these four entries and leaves the rest of the table as it is.
    services->load_snapshot = Snapshot_load;
    services->save_snapshot = Snapshot_save;
    services->next_auto_snapshot_name = Snapshot_next_auto_name;
    services->enable_load_menus = Snapshot_enable_load_menus;
}

namespace {

// The whole file at path into bytes; false when it cannot be opened or read.
bool Read_whole(const char* path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const int file = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
    if (file < 0) return false;
    uint8_t chunk[4096];
    int n;
    while ((n = File_read(file, chunk, int(sizeof chunk))) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    File_close(file);
    // A count of 0 is the end of the file and a negative one a read error; bytes then holds only
    // the part read before it.
    return n == 0;
}

}  // namespace

// Keeps a copy of the image file under the first free name. out gets the name of the copy on
// success and the reason on failure, so the return value decides how to read it.
bool Snapshot_keep_damaged_image(char* out, size_t size)
{
    char path[PATH_SIZE];
    std::vector<uint8_t> image;
    if (!Db_path(path, SNAPSHOT_IMAGE_NAME, "") || !Read_whole(path, image)) {
        std::snprintf(out, size, "%s cannot be read", SNAPSHOT_IMAGE_NAME);
        return false;
    }
    std::vector<uint8_t> kept;
    for (int n = 1; n <= SNAPSHOT_DAMAGED_MAX; ++n) {
        char suffix[24];
        // The first name has no number; the second try ends in ".2", the third in ".3".
        if (n == 1) std::snprintf(suffix, sizeof suffix, "%s", SNAPSHOT_DAMAGED_SUFFIX);
        else std::snprintf(suffix, sizeof suffix, "%s.%d", SNAPSHOT_DAMAGED_SUFFIX, n);
        std::snprintf(out, size, "%s%s", SNAPSHOT_IMAGE_NAME, suffix);
        if (!Db_path(path, SNAPSHOT_IMAGE_NAME, suffix)) {
            std::snprintf(out, size, "the name of the database folder is too long");
            return false;
        }
        // Anything that exists under the name makes it taken. If it cannot be read or differs, the
        // next number is tried.
        if (File_stat(path, nullptr, nullptr) != 0) {
            // Taken: by this same image (kept at an earlier start), else by another.
            if (Read_whole(path, kept) && kept == image) return true;
            continue;
        }
        // A failed write ends the search; only taken names lead to another try.
        if (File_replace_bytes(path, image.data(), int(image.size())) == FILE_REPLACED) return true;
        std::snprintf(out, size, "%s%s could not be written", SNAPSHOT_IMAGE_NAME, suffix);
        return false;
    }
    std::snprintf(out, size, "%s%s.%d and every name before it are taken", SNAPSHOT_IMAGE_NAME,
                  SNAPSHOT_DAMAGED_SUFFIX, SNAPSHOT_DAMAGED_MAX);
    return false;
}
