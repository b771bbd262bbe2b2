// The stored image's header, its plausibility check, the start-up decision and its outcomes,
// and the saving of the image to "WIN38.RAM"; see image.h.
//
// The stored self-description is read through offsets taken from the image itself, so every
// offset and count is checked against the value area before it is followed. The decision of
// Db_init is a chain of tests on the header, first match wins; each outcome leaves the
// signature valid, and each long step holds its own signature while it works so that a start
// after a power loss in the middle finds out what was under way.
#include "Database/image.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/conversion.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/load.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "Database/repair.h"
#include "kernel/shell.h"
#include "Database/transfer.h"
#include "text/phrases.h"
#include "flash/file_layer.h"
#include "alarms/report_hook.h"
#include "history/hist_store.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/start_ui.h"
#include "kernel/message.h"
#include "kernel/rtim.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"

// Indexed 1 to 3 like the connection table; element 0 is not written here. The outcomes fill it
// before Finish_start rewrites that table, so it keeps the connections the image held at the
// start.
uint8_t startup_uconns[4];
// Decide reads this in its last branch, where it selects the message; the outcome is a cleared
// database either way.
bool image_restore_failed = false;

namespace {

// The key code the open box accepts. 0 means that no key is awaited, and 0 is also the code
// Close_box sends, so the program can close a progress box but not one that waits for a key.
uint8_t awaited_key = 0;

// The offsets stored in the image count from this address, not from the start of db_image.
uint8_t* Area() { return db_image + DB_IMAGE_HEADER_SIZE; }
uint32_t Signature() { return get_u32le(db_image + IMG_SIGNATURE); }
void Set_signature(uint32_t s) { put_u32le(db_image + IMG_SIGNATURE, s); }
int32_t Version() { return int32_t(get_u32le(db_image + IMG_VERSION)); }
uint16_t B38_blocks() { return get_u16le(db_image + IMG_B38_BLOCKS); }
uint16_t L38_blocks() { return get_u16le(db_image + IMG_L38_BLOCKS); }
// A zero count says that the area file holds nothing to unpack: Outcome_load refuses a staged load
// while either count is 0.
void Set_blocks(uint16_t b38, uint16_t l38)
{
    put_u16le(db_image + IMG_B38_BLOCKS, b38);
    put_u16le(db_image + IMG_L38_BLOCKS, l38);
}

int32_t Get_i32(const uint8_t* p) { return int32_t(get_u32le(p)); }

// The current layout's header fields (signature and block counts are the caller's business).
void Stamp_header()
{
    // Stamping replaces the stored version, so whatever depends on the old one must be done
    // before. Outcome_convert therefore writes its backup first.
    put_u32le(db_image + IMG_VERSION, uint32_t(IMG_VERSION_CURRENT));
    put_u16le(db_image + IMG_PARM_PIDX, uint16_t(Db_pidx(parm_number)));
    db_image[IMG_SCHEME_NUM] = IMG_SCHEME_CURRENT;
    put_u32le(db_image + IMG_DB_OFFSET, uint32_t(IMG_DB_OFFSET_CURRENT));
    version_info running;
    // With a stamp of -1 the numbers come from the version alone, so the extension stored next is
    // IMG_VERSION_CURRENT % 100000.
    Db_version_info(&running, IMG_VERSION_CURRENT, -1);
    put_u32le(db_image + IMG_SRAM_VER_EXT, uint32_t(running.ext_number));
}

void Message(char* out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Message(char* out, const char* fmt, ...)
{
    // Callers that need just the verdict pass null. A buffer that is given must hold IMG_MSG_SIZE
    // bytes; longer text is cut.
    if (!out) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(out, IMG_MSG_SIZE, fmt, ap);
    va_end(ap);
}

void Log_boot_msg() { PcPrintf("%s\n", Db_boot_msg()); }

// ---- The stored self-description --------------------------------------------------------

// Where the stored image describes itself; valid only after Read_layout succeeded.
struct stored_layout {
    // Length of each array below. The pointers lead into the image itself, so they describe the
    // old layout only until the image is rewritten.
    int32_t count;
    const uint8_t* numbers;
    const uint8_t* dims[3];
    const uint8_t* dtype;
    const uint8_t* esize;
};

// The value area begins with a table of 4-byte offsets, one per record: record 3's offset is at
// byte 12. k is not checked here.
int32_t Stored_offset(int k) { return Get_i32(Area() + 4 * k); }

// The header and arrays as Db_check_sram_header requires them; message gets the reason.
bool Read_layout(stored_layout* s, char* message)
{
    const int scheme = db_image[IMG_SCHEME_NUM];
    // A lower scheme passes, and Decide later turns it into a conversion; a higher one is refused
    // here.
    if (scheme > IMG_SCHEME_CURRENT) {
        Message(message, "scheme %d=>%d", scheme, int(IMG_SCHEME_CURRENT));
        return false;
    }
    const int32_t db_offset = Get_i32(db_image + IMG_DB_OFFSET);
    if (db_offset < 0 || db_offset > 0x100000) {
        Message(message, "bad sram_db_offset: %d", int(db_offset));
        return false;
    }
    // The record index of the first descriptive array. Records 0 and 1 are the offset table and
    // the record count, so the arrays cannot begin before 2.
    const int pidx = get_u16le(db_image + IMG_PARM_PIDX);
    if (pidx < 2) {
        Message(message, "bad sram_parm_pidx: %d", pidx);
        return false;
    }
    if (Stored_offset(0) != 0) {
        Message(message, "bad OLD_PARM_OFFSET[0]: %d", int(Stored_offset(0)));
        return false;
    }
    const int32_t count_at = Stored_offset(1);
    if (count_at < 0 || count_at > IMG_PARM_COUNT_OFFSET_MAX) {
        Message(message, "bad OLD_PARM_OFFSET[1]: %d", int(count_at));
        return false;
    }
    const int32_t count = get_u16le(Area() + count_at);
    // The offset table takes 4 bytes per record and lies before the count, so 100 records need the
    // count at byte 400 or later.
    if (count_at < 4 * count) {
        Message(message, "bad OLD_PARM_OFFSET[1]: %d", int(count_at));
        return false;
    }
    // The six arrays occupy records pidx to pidx + 5. With pidx 10 the last one is record 15, so
    // the count must be at least 16.
    if (count < pidx + 6 || count > IMG_MAX_RECORDS) {
        Message(message, "bad OLD_PARM_COUNT: %d", int(count));
        return false;
    }
    // The six descriptive arrays must lie inside the value area before anything reads them.
    const uint8_t* parts[6];
    for (int i = 0; i < 6; ++i) {
        const int32_t at = Stored_offset(pidx + i);
        // The numbers and the three dimension arrays hold 2-byte entries, the type and size arrays
        // 1-byte entries. The sum is taken in 64 bits so that a large stored offset cannot
        // overflow it.
        const int64_t width = i < 4 ? 2 : 1;
        if (at < 0 || int64_t(at) + width * count > int64_t(DB_VALUE_AREA_SIZE)) {
            Message(message, "bad OLD_PARM_OFFSET[%d]: %d", pidx + i, int(at));
            return false;
        }
        parts[i] = Area() + at;
    }
    s->count = count;
    s->numbers = parts[0];
    for (int d = 0; d < 3; ++d) s->dims[d] = parts[1 + d];
    s->dtype = parts[4];
    s->esize = parts[5];
    return true;
}

uint16_t Stored_pnum(const stored_layout& s, int k) { return get_u16le(s.numbers + 2 * k); }
uint16_t Stored_dim(const stored_layout& s, int d, int k) { return get_u16le(s.dims[d] + 2 * k); }
int64_t Stored_size(const stored_layout& s, int k)
{
    // Widening the first factor makes the whole product 64-bit, which holds even the largest one
    // byte times three 16-bit counts. An element size of 4 with dimensions 3, 2 and 1 gives 24
    // bytes.
    return int64_t(s.esize[k]) * Stored_dim(s, 0, k) * Stored_dim(s, 1, k) * Stored_dim(s, 2, k);
}

// Every stored record starts 0 to 3 bytes after the end of the one before and ends inside the
// value area.
bool Check_offsets(const stored_layout& s, char* message)
{
    // The end of the last placed record. If that is 10, the next may start at 10 to 13: an offset
    // of 9 is reported with '<' and 14 with '>'.
    int64_t expected = 0;
    for (int k = 0; k < s.count; ++k) {
        const int32_t off = Stored_offset(k);
        // An offset of -1 means the record has no place in the image, so its number is not checked
        // and the expected position stays.
        if (off == -1) continue;
        const int pnum = Stored_pnum(s, k);
        if (pnum < 1000 || pnum > 9999) {
            Message(message, "bad sram pnum[%d]: %d", k, pnum);
            return false;
        }
        if (off < expected) {
            Message(message, "offs[%d]%c%d: %d", k, '<', int(expected), int(off));
            return false;
        }
        if (off > expected + 3) {
            Message(message, "offs[%d]%c%d: %d", k, '>', int(expected + 3), int(off));
            return false;
        }
        const int64_t end = int64_t(off) + Stored_size(s, k);
        if (end > int64_t(DB_VALUE_AREA_SIZE)) {
            // The limit shown is the highest offset at which a record of this size would still
            // fit.
            Message(message, "offs[%d]%c%d: %d", k, '>',
                    int(int64_t(DB_VALUE_AREA_SIZE) - Stored_size(s, k)), int(off));
            return false;
        }
        expected = end;
    }
    return true;
}

int Current_dim(int j, int d)
{
    const pdef_rec& r = pdef[j];
    // A dimension the record does not have takes the count of dim_table entry 0, so that there are
    // three counts to compare with the three stored ones.
    return dim_table[d < r.dim_count ? r.dim_ids[d] : 0].count;
}

// The first difference between the stored layout and the running one; true when they agree.
bool Same_layout(const stored_layout& s, char* message)
{
    // k walks the stored records and j the running ones, each passing over records without a place
    // in the image: offset -1 on one side, a class beginning with 'R' on the other. The first
    // mismatch ends the walk and leaves its reason in message.
    int k = 0, j = 0;
    for (;;) {
        while (k < s.count && Stored_offset(k) == -1) ++k;
        while (j < PARAM_COUNT && pdef[j].cls[0] == 'R') ++j;
        // When one list ends first, the next record of the other is the difference; when both end
        // together the layouts agree.
        if (k >= s.count || j >= PARAM_COUNT) {
            if (k < s.count) {
                Message(message, "pnum %d was removed from SRAM", Stored_pnum(s, k));
                return false;
            }
            if (j < PARAM_COUNT) {
                Message(message, "pnum %d was added to SRAM", pdef[j].pnum);
                return false;
            }
            return true;
        }
        const int sp = Stored_pnum(s, k);
        const int cp = pdef[j].pnum;
        if (sp != cp) {
            // The wording relies on both lists ascending by number: stored 1200 against running
            // 1300 means 1200 is gone, stored 1300 against running 1200 means 1200 is new.
            if (sp < cp) Message(message, "pnum %d was removed from SRAM", sp);
            else Message(message, "pnum %d was added to SRAM", cp);
            return false;
        }
        const int32_t so = Stored_offset(k);
        const int32_t co = int32_t(pdef[j].value - Area());
        // Equal numbers are not enough, because a record that moved would be read from the wrong
        // bytes if the image were kept as it is.
        if (so != co) {
            Message(message, "p%d offs %d=>%d", cp, int(so), int(co));
            return false;
        }
        for (int d = 0; d < 3; ++d) {
            const int sd = Stored_dim(s, d, k);
            const int cd = Current_dim(j, d);
            if (sd != cd) {
                Message(message, "p%d dim%d %d=>%d", cp, d + 1, sd, cd);
                return false;
            }
        }
        if (s.dtype[k] != pdef[j].storage) {
            Message(message, "p%d type %d=>%d", cp, s.dtype[k], pdef[j].storage);
            return false;
        }
        if (s.esize[k] != pdef[j].esize) {
            Message(message, "p%d size %d=>%d", cp, s.esize[k], pdef[j].esize);
            return false;
        }
        ++k;
        ++j;
    }
}

char Letter_below_1000(int32_t n)
{
    // For example 635 gives 'S', 665 gives 'L' and 540 gives 'R'. Db_version_info accepts only 'R'
    // as the same edition.
    if ((n >= 630 && n <= 639) || (n >= 690 && n <= 699)) return 'S';
    if (n >= 660 && n <= 669) return 'L';
    return 'R';
}

// The first-dimension count the stored image holds for PNUM 1004, -1 when it has none.
int Stored_dim1_of_1004()
{
    stored_layout s;
    // An unreadable header gives -1, which matches none of the counts in Db_version_info's edition
    // table, so the letter stays 'R' there.
    if (!Read_layout(&s, nullptr)) return -1;
    for (int k = 0; k < s.count; ++k)
        if (Stored_pnum(s, k) == 1004) return Stored_dim(s, 0, k);
    return -1;
}

// ---- The boot boxes ---------------------------------------------------------------------

void Close_box() { Db_boot_message_key(0); }

// A progress line of the start on the status line (the format comes from the phrase table).
void Status_printf(const char* format, int block)
{
    char text[128];
    if (std::snprintf(text, sizeof text, format, block) < 0) text[0] = 0;
    start_ui.status_text(text);
}

// The phrase of a boot box with the stored and the running version texts where it shows them.
void Version_box(uint16_t phrase, uint8_t key, const version_info& stored,
                 const version_info& running)
{
    // The phrase itself is the format. It takes the stored version text first and the running one
    // second.
    Db_boot_message_box(-1, key, Get_phrase(phrase), stored.text, running.text);
}

// The phrase goes through "%s", so a percent sign in it is shown as it is and not read as a
// conversion.
void Plain_box(uint16_t phrase, uint8_t key) { Db_boot_message_box(-1, key, "%s", Get_phrase(phrase)); }

// ---- Unpacking the backup and staging areas ----------------------------------------------

struct area_texts {
    const char* block;          // logged per block, with its 1-based number
    const char* flush;          // logged at the final flush
    uint16_t status_phrase;     // status-line phrase per block, 0 none
};

// Skips the NUL-terminated description at the start of an area file: FILE when nothing is
// read, the text is longer than 30 characters, or the seek fails.
int Skip_description(int file)
{
    char desc[IMG_LD_FILEDESC_SIZE] = {};
    const int got = File_read(file, desc, IMG_LD_FILEDESC_SIZE);
    if (got <= 0) return db::FILE;
    const size_t len = strnlen(desc, size_t(got));
    // No NUL among the bytes read means the description has no end within its limit, so the start
    // of the stream cannot be found.
    if (len == size_t(got)) return db::FILE;
    // The read usually went past the text, so the position is set back to just after the NUL: a
    // description of 6 characters puts the stream at byte 7.
    if (File_seek(file, int32_t(len + 1), platform::FILE_SEEK_SET) < 0) return db::FILE;
    return AOK;
}

// Unpacks `blocks` 528-byte blocks of an area file under criteria and flushes. Returns AOK when
// the end mark was reached, else the status; *in_blocks tells whether the failure came while
// blocks were read (as opposed to the final flush), and *touched whether the database had
// begun to change (the stream's header was taken, which sets the database to its defaults).
// The first block's first 16 bytes go to save_time when given.
int Unpack_area(const char* path, int blocks, int criteria, const area_texts& t,
                uint8_t* save_time, bool* in_blocks, bool* touched = nullptr)
{
    // The buffer and the context are static and shared by all calls, so just one area can be
    // unpacked at a time. File data is read in XFER_CARRY bytes after the start, the address that
    // Db_prepare_to_load was given.
    static uint8_t block[XFER_CARRY + IMG_AREA_BLOCK];
    static xfer_ctx ctx;
    *in_blocks = true;
    if (touched) *touched = false;
    int st = Db_prepare_to_load(&ctx, block + XFER_CARRY, IMG_AREA_BLOCK, criteria);
    if (st != AOK) return st;
    const int file = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
    if (file < 0) return db::FILE;
    // A bad description leaves a status that keeps the loop from reading a block, yet the file is
    // still closed below.
    st = Skip_description(file);
    for (int b = 1; st == AOK && b <= blocks; ++b) {
        const int n = File_read(file, block + XFER_CARRY, IMG_AREA_BLOCK);
        // An area shorter than its block count is a broken file, not a short stream; only the
        // last block may come short.
        if (n <= 0 || (n < IMG_AREA_BLOCK && b < blocks)) {
            st = db::FILE;
            break;
        }
        // A short last block must tell the loader where its data ends, or stale bytes of the block
        // before would be taken as data.
        if (n < IMG_AREA_BLOCK) ctx.data_end = n;
        if (b == 1 && save_time) std::memcpy(save_time, block + XFER_CARRY, 16);
        st = Db_load(&ctx);
        // As long as the loader still waits for the header, the present database is unchanged and
        // the caller may keep it.
        if (touched && ctx.state != XFER_ST_HEADER) *touched = true;
        Db_set_boot_msg(t.block, b);
        Log_boot_msg();
        if (t.status_phrase) Status_printf(Get_phrase(t.status_phrase), b);
        if (st == XFER_FINISHED) break;
    }
    File_close(file);
    if (st == XFER_FINISHED) return AOK;
    if (st != XFER_BLOCK) return st;
    *in_blocks = false;
    st = Db_load_flush(&ctx);
    Db_set_boot_msg(t.flush, blocks);
    Log_boot_msg();
    if (st == XFER_FINISHED) return AOK;
    // A flush that asks for another block has met the end of the file without an end mark, which
    // counts as a format error.
    return st == XFER_BLOCK ? LDFMT : st;
}

// Keeps the number in a boot message to three characters: -99 and 999 pass, -150 and 1000 both
// become 999.
int Clamp_status(int st) { return (st < -99 || st > 999) ? 999 : st; }

void Copy_uconns()
{
    // This has to run before the table is replaced by a load or by Finish_start. The fourth entry
    // is not kept.
    for (int i = 1; i <= 3; ++i) startup_uconns[i] = uint8_t(Db_getval(syst_uconn_info, i));
}

void Reset_uconns()
{
    // 0xFF is the value of a free entry, so no earlier connection is carried over.
    for (int i = 1; i <= 3; ++i) startup_uconns[i] = 0xFF;
}

// The load fields of the database: name, description and save time of the loaded file.
void Write_load_fields(const uint8_t* save_time)
{
    char name[IMG_LD_FILENAME_SIZE + 1] = {};
    char desc[IMG_LD_FILEDESC_SIZE + 1] = {};
    // One byte less than the field is copied into a zeroed array, so the text ends with a NUL even
    // if the image's field has none.
    std::memcpy(name, db_image + IMG_LD_FILENAME, IMG_LD_FILENAME_SIZE - 1);
    std::memcpy(desc, db_image + IMG_LD_FILEDESC, IMG_LD_FILEDESC_SIZE - 1);
    Db_puts(name, syst_load_file_name);
    Db_puts(desc, syst_load_file_desc);
    const int month = save_time[8], day = save_time[9], year = save_time[10];
    const int hour = save_time[11], minute = save_time[12];
    // Turns the 24-hour value into a 12-hour one: 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1
    // PM.
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d %02d:%02d %cM", month, day, year, h12, minute,
                  hour < 12 ? 'A' : 'P');
    Db_puts(date, syst_load_file_date);
    // This is the moment of loading, while the date text above tells when the loaded file was
    // saved.
    Db_putval(int32_t(Secs_since_1970()), syst_load_time);
}

void Default_after_load()
{
    // The parm_ records are the self-description that the next start checks, so they must hold the
    // running program's values whatever the load left there.
    Db_default_prefix("parm_");
    Db_default_prefix("quik_");
}

// ---- The outcomes -----------------------------------------------------------------------

int Outcome_keep()
{
    // The version may differ although the layout agrees, so a kept image still takes the running
    // version.
    Stamp_header();
    Db_remap_param_arrays("R");
    Db_init_change_tracking();
    Db_default_prefix("parm_");
    Set_signature(IMG_SIGNATURE_VALID);
    char summary[IMG_MSG_SIZE] = "";
    int result = DB_INIT_KEPT;
    // A result other than 0 makes the outcome a repaired database, and the summary becomes the
    // boot message.
    if (Db_fix_values(summary) != 0) {
        Db_set_boot_msg("%s", summary);
        result = DB_INIT_REPAIRED;
    }
    Copy_uconns();
    return result;
}

// Returns 0 when the database is settled, else -1: the staged load failed and the backup must
// be restored. audit receives the audit code.
int Outcome_load(uint16_t* audit)
{
    // Until the signature turns valid again, a restart finds this one and Decide chooses the
    // restore from the backup.
    Set_signature(IMG_SIGNATURE_LOADING);
    Stamp_header();
    Copy_uconns();
    uint8_t save_time[16] = {};
    // A file asked for by name goes before the staging area. This path settles the database even
    // when the load fails, because it then clears it, so the backup is not needed.
    if (load_fname12[0]) {
        char name[LOAD_FNAME_SIZE];
        std::memcpy(name, load_fname12, sizeof name);
        name[LOAD_FNAME_SIZE - 1] = 0;
        Db_set_boot_msg("Loading DB from %-.12s", name);
        if (LoadSnapshot(name, save_time, 2)) Db_set_boot_msg("DB Loaded (%-.12s)", name);
        else Db_clear(1, "DB cleared (Load DB failed)");
        // The request is served once; left in place, the name would make Decide choose a load
        // again.
        load_fname12[0] = 0;
        Write_load_fields(save_time);
        Db_putval(0, hist_clear_time);
        Default_after_load();
        Set_blocks(0, 0);
        Set_signature(IMG_SIGNATURE_VALID);
        return 0;
    }
    Db_set_boot_msg("Preparing to Load Staged DB");
    // A staged load that breaks off needs a backup to return to. Without one it is refused, and
    // since nothing has changed yet the present database becomes valid again.
    if (B38_blocks() == 0) {
        Set_signature(IMG_SIGNATURE_VALID);
        Db_set_boot_msg("Load DB aborted - bad Backup Area");
        Log_boot_msg();
        return 0;
    }
    const int blocks = L38_blocks();
    if (blocks == 0 || blocks > IMG_STAGED_BLOCKS_MAX) {
        Set_signature(IMG_SIGNATURE_VALID);
        Db_set_boot_msg("Load DB aborted - bad Staging Area");
        Log_boot_msg();
        return 0;
    }
    // The load overwrites these values of the present database, so they are read before it and put
    // back once it has succeeded.
    uint8_t saved_user[8] = {};
    Db_geta(saved_user, audu_ymdhm_auth, 1);
    const int32_t saved_level = Db_getval(audu_level, 1);
    const int32_t saved_origin = Db_getval(audu_origin, 1);
    const int32_t saved_hist_state = Db_getval(hist_state);
    Db_set_boot_msg("Loading DB from Staging Area");
    static const area_texts texts = {"Loaded Staged DB block %d", "Flushed Final Staged DB block %d", 0};
    bool in_blocks = true, touched = false;
    const int st = Unpack_area(ffpath_loaddb, blocks, 1, texts, save_time, &in_blocks, &touched);
    if (st != AOK && in_blocks) {
        Db_set_boot_msg("Load DB aborted - Staged DB err=%d", Clamp_status(st));
        Log_boot_msg();
        // Once the load has begun to replace the database, what it left is neither database:
        // the backup taken before the load is restored.
        if (touched) return -1;
        // The stream's header was not taken, so the present database is still whole and stays in
        // use.
        Set_signature(IMG_SIGNATURE_VALID);
        return 0;
    }
    // Here the final flush failed after the blocks had been loaded, so the database is half
    // replaced and the caller restores the backup.
    if (st != AOK) return -1;
    Write_load_fields(save_time);
    Db_puta(saved_user, audu_ymdhm_auth, 1);
    Db_putval(saved_level, audu_level, 1);
    Db_putval(saved_origin, audu_origin, 1);
    // The command works through the parameter's change hook, which empties the audit trail. The
    // audit code set next is recorded later, in Finish_start, and so comes after the emptying.
    Db_puts("CLEARAUDITTRAIL", dbsy_simple_global_command);
    *audit = 756;
    Db_putval(0, hist_clear_time);
    // The earlier state returns only if both values are at least 3: saved 4 with loaded 3 gives 4,
    // while saved 2 leaves the loaded value.
    if (saved_hist_state >= 3 && Db_getval(hist_state) >= 3) Db_putval(saved_hist_state, hist_state);
    Default_after_load();
    // Both areas count as used up, and this happens before the signature turns valid, so a valid
    // image does not still point to them.
    Set_blocks(0, 0);
    Set_signature(IMG_SIGNATURE_VALID);
    char name[IMG_LD_FILENAME_SIZE] = {};
    std::memcpy(name, db_image + IMG_LD_FILENAME, IMG_LD_FILENAME_SIZE - 1);
    Db_set_boot_msg("DB Loaded (%-.12s; %d blks)", name, blocks);
    return 0;
}

void Outcome_restore(uint16_t* audit)
{
    Plain_box(MPH_Restoring_Database, 0);
    Db_set_boot_msg("Restoring DB from Backup");
    Log_boot_msg();
    Stamp_header();
    // The count written with the backup tells how many blocks the file must supply.
    const int blocks = B38_blocks();
    static const area_texts texts = {"Restored Backup DB block %d", "Flushed Final Backup DB block %d", 0};
    bool in_blocks = true;
    const int st = Unpack_area(ffpath_backupdb, blocks, 0, texts, nullptr, &in_blocks);
    if (st == AOK) {
        Db_init_change_tracking();
        Db_default_prefix("parm_");
        *audit = 757;
        Db_set_boot_msg("DB Restored from Backup (%d blks)", blocks);
    } else {
        Plain_box(MPH_Clearing_Database, 0);
        // With the backup unreadable and the image already partly changed, neither database is
        // left to use.
        Db_clear(1, "DB cleared (Restore failed)");
    }
    Close_box();
    Set_blocks(0, 0);
    Set_signature(IMG_SIGNATURE_VALID);
    Copy_uconns();
}

// What the backup writer streams and finds out.
struct backup_write {
    const version_info* stored;
    // Fill_backup can return only true or false to File_replace, so the reason of a failure
    // travels here. The block count is set when the last block has been written.
    int status;
    int blocks;
};

bool Fill_backup(int file, void* ctx)
{
    backup_write& w = *static_cast<backup_write*>(ctx);
    static uint8_t buffer[IMG_AREA_BLOCK + XFER_SLACK];
    static xfer_ctx xfer;
    w.status = Db_prepare_to_save(&xfer, buffer, IMG_AREA_BLOCK, XFER_KIND_IMAGE, w.stored);
    if (w.status != AOK) return false;
    char title[IMG_LD_FILEDESC_SIZE + 1] = {};
    Db_unit_title(title);
    // The cut keeps the NUL within the bytes Skip_description reads; a longer title would make the
    // backup unreadable.
    title[IMG_LD_FILEDESC_SIZE - 1] = 0;
    const int title_len = int(std::strlen(title)) + 1;
    if (File_write(file, title, title_len) != title_len) w.status = db::FILE;
    for (int b = 1; w.status == AOK; ++b) {
        const int sv = Db_save(&xfer);
        if (sv != XFER_BLOCK && sv != XFER_FINISHED) {
            w.status = sv;
            break;
        }
        // Every block of an area file is written whole; the last is padded.
        const int len = sv == XFER_BLOCK ? IMG_AREA_BLOCK : xfer.last_block_length;
        // The check must come before the padding, because a length beyond the block would turn
        // into a huge size_t there.
        if (len < 0 || len > IMG_AREA_BLOCK) {
            w.status = db::FILE;
            break;
        }
        // A last block of 200 bytes gets 328 zeros, so it fills its 528 bytes and no old buffer
        // content reaches the file.
        std::memset(buffer + len, 0, size_t(IMG_AREA_BLOCK - len));
        if (File_write(file, buffer, IMG_AREA_BLOCK) != IMG_AREA_BLOCK) {
            w.status = db::FILE;
            break;
        }
        if (sv == XFER_FINISHED) {
            w.blocks = b;
            break;
        }
        Db_set_boot_msg("Backed up DB block %d", b);
        Log_boot_msg();
        Status_printf(Get_phrase(FPH_Storing_database_block), b);
    }
    return w.status == AOK;
}

// Packs the stored image in its own layout into "latest.b38" (it holds access codes: owner
// only, as every file of the file layer); the block count or a status.
int Backup_image(const version_info& stored, int* blocks)
{
    *blocks = 0;
    backup_write w{&stored, AOK, 0};
    const int result = File_replace(ffpath_backupdb, Fill_backup, &w);
    // If the filling failed, the transfer's own status is more exact; other failures of the file
    // layer become db::FILE.
    if (result == FILE_NOT_FILLED && w.status != AOK) return w.status;
    if (result != FILE_REPLACED) return db::FILE;
    *blocks = w.blocks;
    // The count enters the header only after the new file has taken its place, so a count other
    // than 0 stands for a complete backup.
    put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(w.blocks));
    Db_set_boot_msg("Backed up final DB block %d", w.blocks);
    Log_boot_msg();
    return AOK;
}

void Outcome_convert(const version_info& stored)
{
    // Decide left the reason for the conversion in the boot message; pushing it keeps it as the
    // previous message while progress texts follow.
    Db_push_boot_msg();
    Db_set_boot_msg("Backing up DB to prep for Upgrade");
    Plain_box(MPH_Converting_Database, 0);
    // The counts go first, so that an old count cannot vouch for a backup file that is just being
    // replaced.
    Set_blocks(0, 0);
    int blocks = 0;
    // The signature is still valid during the backup and the records are unchanged, so a restart
    // here comes to the same decision again.
    int st = Backup_image(stored, &blocks);
    bool upgrading = false;
    if (st == AOK) {
        upgrading = true;
        Set_signature(IMG_SIGNATURE_CONVERTING);
        // The signature is set before the version. From here a restart finds the converting
        // signature with the current version, which Decide answers by clearing the database.
        Stamp_header();
        Db_set_boot_msg("Upgrading DB from Backup Area");
        static const area_texts texts = {"Upgraded DB block %d", "Flushed Final Upgrade block %d",
                                          FPH_Upgrading_database_block};
        bool in_blocks = true;
        st = Unpack_area(ffpath_backupdb, blocks, 0, texts, nullptr, &in_blocks);
    }
    if (st == AOK) {
        std::memset(db_image + IMG_BOOT_MSG, 0, IMG_MSG_SIZE);
        Set_blocks(0, 0);
        Db_init_change_tracking();
        Db_default_prefix("parm_");
        // The signature turns valid only after the records, the change tracking and the
        // self-description are complete.
        Set_signature(IMG_SIGNATURE_VALID);
        Close_box();
        Reset_uconns();
        Db_set_boot_msg("DB Upgrade from %s, %d blks", stored.text, blocks);
        return;
    }
    st = Clamp_status(st);
    if (upgrading) {
        Set_signature(IMG_SIGNATURE_CONVERTING);
        // This moves the version off the current one. If the unit restarts while the box below
        // waits, Decide sees an unfinished conversion and goes to the backup.
        put_u32le(db_image + IMG_VERSION, uint32_t(Version() + IMG_VERSION_FAILED));
        Db_set_boot_msg("Error %d during DB Upgrade", st);
    } else {
        Db_set_boot_msg("Error %d during DB Backup", st);
    }
    Log_boot_msg();
    Plain_box(MPH_A_conversion_error_has_occurre, BOOT_KEY_CLEAR);
    std::memset(db_image + IMG_BOOT_MSG, 0, IMG_MSG_SIZE);
    // The message tells which step failed, since a failed backup never reached the conversion.
    if (upgrading) Db_set_boot_msg("DB cleared (DB Upgrade error %d)", st);
    else Db_set_boot_msg("DB cleared (DB Backup error %d)", st);
    Plain_box(MPH_Clearing_Database, 0);
    Db_clear(1, nullptr);
    Close_box();
    Reset_uconns();
}

void Outcome_clear()
{
    Plain_box(MPH_Clearing_Database, 0);
    // Decide has already put the reason into the boot message, so no text is passed.
    Db_clear(1, nullptr);
    Close_box();
    Reset_uconns();
}

// The decision of the start-up check; boxes that wait for a key are shown here.
int Decide(const version_info& running, version_info* stored)
{
    // A file asked for by name is loaded whatever the image looks like, so this comes before the
    // signature tests.
    if (load_fname12[0]) return DB_INIT_LOADED;
    const uint32_t sig = Signature();
    const int32_t version = Version();
    const bool in_range = version >= IMG_VERSION_MIN && version <= IMG_VERSION_MAX;
    // The checks below write their reason straight into the image's boot message through this
    // pointer.
    char* msg = reinterpret_cast<char*>(db_image + IMG_BOOT_MSG);
    if (sig == IMG_SIGNATURE_VALID && in_range) {
        if (!Db_check_sram_header(msg)) {
            Plain_box(MPH_The_database_needs_to_be_clear, BOOT_KEY_CLEAR);
            return DB_INIT_CLEARED;
        }
        Db_version_info(stored, version, Get_i32(db_image + IMG_SRAM_VER_EXT));
        // Dividing by 10 ignores the last digit: against a running 1239 a stored 1235 passes,
        // while 1240 counts as later and is refused. An older version goes on to the layout
        // checks.
        if (!stored->same_edition || version / 10 > IMG_VERSION_CURRENT / 10) {
            Db_set_boot_msg("ver %s=>%s", stored->text, running.text);
            Version_box(stored->same_edition ? MPH_The_Old_Version_is_a_later_Rel : MPH_Version_Incompatibility_FROM_O, BOOT_KEY_CLEAR, *stored, running);
            Db_set_boot_msg("DB cleared (ver %s=>%s)", stored->text, running.text);
            return DB_INIT_CLEARED;
        }
        stored_layout s;
        // The result needs no test, because Db_check_sram_header has just accepted the same
        // header.
        Read_layout(&s, nullptr);
        if (!Check_offsets(s, msg)) {
            Plain_box(MPH_The_database_needs_to_be_clear, BOOT_KEY_CLEAR);
            return DB_INIT_CLEARED;
        }
        bool convert = true;
        const int32_t db_offset = Get_i32(db_image + IMG_DB_OFFSET);
        // A changed base offset or scheme forces the conversion without comparing records.
        // Same_layout decides only when both agree, and the message names the first difference
        // found.
        if (db_offset != IMG_DB_OFFSET_CURRENT)
            Db_set_boot_msg("db addr %X=>%X", unsigned(db_offset), unsigned(IMG_DB_OFFSET_CURRENT));
        else if (db_image[IMG_SCHEME_NUM] != IMG_SCHEME_CURRENT)
            Db_set_boot_msg("scheme %d=>%d", db_image[IMG_SCHEME_NUM], int(IMG_SCHEME_CURRENT));
        else
            convert = !Same_layout(s, msg);
        if (!convert) return DB_INIT_KEPT;
        // The layout can differ although the version number is the same, and that case has its own
        // phrase.
        Version_box(version == IMG_VERSION_CURRENT ? MPH_The_Version_Number_has_not_cha : MPH_The_database_needs_to_be_conve, BOOT_KEY_CONVERT, *stored, running);
        return DB_INIT_CONVERTED;
    }
    if (sig == IMG_SIGNATURE_STAGED) return DB_INIT_LOADED;
    // An interrupted load, or a conversion stopped before its new version was stamped or after it
    // failed, is answered from the backup.
    if (sig == IMG_SIGNATURE_LOADING ||
        (sig == IMG_SIGNATURE_CONVERTING && version != IMG_VERSION_CURRENT))
        return DB_INIT_RESTORED;
    if (sig == IMG_SIGNATURE_CONVERTING) {
        put_u32le(db_image + IMG_VERSION, uint32_t(version + IMG_VERSION_FAILED));
        Plain_box(MPH_The_database_needs_to_be_clear, BOOT_KEY_CLEAR);
        Db_set_boot_msg("DB cleared (Load/Upgrade failed)");
        return DB_INIT_CLEARED;
    }
    // A valid signature gets this far only with a version outside the accepted range.
    if (sig == IMG_SIGNATURE_REBUILDING || sig == IMG_SIGNATURE_VALID) {
        Db_set_boot_msg("bad signature/version");
        Plain_box(sig == IMG_SIGNATURE_REBUILDING ? MPH_The_database_has_been_corrupte : MPH_The_database_needs_to_be_clear, BOOT_KEY_CLEAR);
        Db_set_boot_msg("DB cleared (bad signature/version)");
        return DB_INIT_CLEARED;
    }
    // No known signature was found, so there is no database to lose and no key is asked for before
    // clearing.
    if (image_restore_failed) Db_set_boot_msg("DB cleared (WIN38.RAM not restored)");
    else Db_set_boot_msg("DB cleared (no prior DB existed)");
    return DB_INIT_CLEARED;
}

void Finish_start(uint16_t audit)
{
    // The unit takes the first entry and frees the other three. The outcomes have already copied
    // what they keep of the old entries.
    Db_putval(this_38_addr, syst_uconn_info, 1);
    Db_putval(0xFF, syst_uconn_info, RANGE, 2, 4);
    // A login belongs to the run that made it: the image (or a loaded file) may hold the level
    // of a user who was logged in when it was saved, and a start never inherits it. Every
    // connection, this unit's own included, begins logged out.
    Db_putval(7, syst_auth_level, RANGE, 1, 4);
    // With interrupts off, no interrupt handler can see ok_to_access_db set before the clock and
    // the point names are ready.
    Disable_interrupts();
    ok_to_access_db = true;
    Alarm_report_hook();
    Accumulate_buffer_statistics();
    Update_system_clock(0);
    Db_build_point_names(1);
    Enable_interrupts();
    // Zeroing the type afterwards makes the history time reset happen once and not at each later
    // start.
    if (Db_getval(syst_38_cpu_type) != 0) {
        Db_putval(0, hist_clear_time);
        Db_putval(0, syst_38_cpu_type);
    }
    Db_finish_start();
    date_rec built{};
    built.second = IMG_BUILD_SECOND;
    built.minute = IMG_BUILD_MINUTE;
    built.hour = IMG_BUILD_HOUR;
    built.day = IMG_BUILD_DAY;
    built.month = IMG_BUILD_MONTH;
    // The year is split in two: 2024 would be stored as year 24 and century 20.
    built.year = IMG_BUILD_YEAR % 100;
    built.century = IMG_BUILD_YEAR / 100;
    Db_putval(int32_t(Secs_since_1970(&built)), syst_software_time, 1);
    // The stored level goes in before it is overwritten; recording the new level afterwards keeps
    // the same steps from running again at the next start.
    Db_upgrade_within_version(Db_getval(dbsy_upgrade_counter));
    Db_putval(DB_UPGRADE_LEVEL, dbsy_upgrade_counter);
    if (audit) start_ui.audit_action(audit);
}

}  // namespace

// ---- Public ----------------------------------------------------------------------------

void Db_version_info(version_info* info, int32_t version, int32_t stamp)
{
    if (!info) return;
    bool show_zero = false;
    if (stamp == -1) {
        info->number = info->ext_number = version % 100000;
        info->letter = 'R';
    } else if (version == -1 || (version >= 2020 && version % 100000 == stamp % 100000)) {
        // The leading digit of a six-digit stamp names the edition. Stamp 402050 with version 2050
        // gives number 2050, letter 'M' and the text "M02.050". The bases run from high to low
        // because the first one exceeded wins.
        const int32_t s = stamp % 1000000;
        static const struct { int32_t base; char letter; } bases[] = {
            {500000, 'E'}, {400000, 'M'}, {300000, 'L'}, {200000, 'S'}};
        bool done = false;
        for (const auto& b : bases) {
            if (s > b.base) {
                info->number = s - b.base;
                info->ext_number = s;
                info->letter = b.letter;
                done = true;
                break;
            }
        }
        if (!done && s >= 1000) {
            info->number = info->ext_number = s % 100000;
            info->letter = 'R';
        } else if (!done) {
            // Below 1000 the text starts with '0' in place of the letter, so 635 reads "000.635"
            // while the letter field still holds 'S'.
            info->number = info->ext_number = s;
            info->letter = Letter_below_1000(s);
            show_zero = true;
        }
    } else {
        info->number = info->ext_number = version % 100000;
        if (info->number < 1000) {
            info->letter = Letter_below_1000(info->number);
            show_zero = true;
        } else {
            static const struct { int count; char letter; int32_t base; } editions[] = {
                {4, 'E', 500000}, {15, 'M', 400000}, {24, 'S', 200000}};
            // Without a matching stamp the edition is read from the stored layout: 15 entries in
            // PNUM 1004 mean 'M', and version 1540 then gets the extended number 401540.
            const int count = Stored_dim1_of_1004();
            info->letter = 'R';
            for (const auto& e : editions) {
                if (count == e.count) {
                    info->letter = e.letter;
                    info->ext_number = info->number + e.base;
                }
            }
        }
    }
    info->same_edition = info->letter == 'R';
    const int32_t n = info->number;
    // The thousands go before the point and the rest after it, so 12345 reads "R12.345". Negating
    // a negative remainder keeps a second minus sign out of the text.
    std::snprintf(info->text, sizeof info->text, "%c%02d.%03d", show_zero ? '0' : info->letter,
                  int(n / 1000), int(n >= 0 ? n % 1000 : -(n % 1000)));
}

int Db_scheme_of_version(int32_t version)
{
    // Each limit belongs to the next scheme: 541 gives 2, 542 gives 3 and 1030 gives 5.
    if (version < 370) return 0;
    if (version < 540) return 1;
    if (version < 542) return 2;
    if (version < 1000) return 3;
    if (version < 1030) return 4;
    return 5;
}

void Db_describe_layout()
{
    // Only the self-description is defaulted, and the other records keep their values. The
    // signature and block counts are left to the caller.
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx)
        if (std::strncmp(Pdef_name(pidx), "parm_", 5) == 0) Db_default_pidx(pidx, 0);
    Stamp_header();
}

int Db_check_sram_header(char* message)
{
    stored_layout s;
    char text[IMG_MSG_SIZE] = "";
    const bool ok = Read_layout(&s, text);
    // The text is copied on failure only, so a good header leaves the caller's message as it was.
    if (!ok && message) std::memcpy(message, text, IMG_MSG_SIZE);
    return ok ? 1 : 0;
}

const char* Db_boot_msg() { return reinterpret_cast<const char*>(db_image + IMG_BOOT_MSG); }
const char* Db_prev_msg() { return reinterpret_cast<const char*>(db_image + IMG_PREV_MSG); }

void Db_push_boot_msg()
{
    uint8_t* boot = db_image + IMG_BOOT_MSG;
    // The stored text may lack its NUL, so one is forced before the field is read as a string.
    boot[IMG_MSG_SIZE - 1] = 0;
    // An empty boot message does not replace the previous one, so the last real message survives.
    if (boot[0]) std::memcpy(db_image + IMG_PREV_MSG, boot, IMG_MSG_SIZE);
    std::memset(boot, 0, IMG_MSG_SIZE);
}

void Db_set_boot_msg(const char* fmt, ...)
{
    // The text is built aside first, so an argument that points into the present boot message is
    // read before that field is cleared.
    char text[IMG_MSG_SIZE];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    std::memset(db_image + IMG_BOOT_MSG, 0, IMG_MSG_SIZE);
    std::memcpy(db_image + IMG_BOOT_MSG, text, std::strlen(text));
}

void Db_boot_message_box(int kind, uint8_t key, const char* format, ...)
{
    // Being static, the text still exists after the return while the box is shown; the next box
    // overwrites it.
    static char text[2032];
    if (!format) format = "";
    va_list ap;
    va_start(ap, format);
    // The plain "%s" case is handled apart so that a null string shows as empty text.
    if (std::strcmp(format, "%s") == 0) {
        const char* s = va_arg(ap, const char*);
        std::snprintf(text, sizeof text, "%s", s ? s : "");
    } else {
        std::vsnprintf(text, sizeof text, format, ap);
    }
    va_end(ap);
    while (start_ui.start_phase() < 1) Task_delay(0, 0, 1, 0);
    // Without a key, or with LCDstyle 0xFF, the call returns as soon as the box is open, and the
    // box stays until Close_box.
    const bool wait = key != 0 && LCDstyle != 0xFF;
    // Set before the box opens, so that even the first key press is compared with the right code.
    awaited_key = wait ? key : 0;
    start_ui.open_box(kind, wait ? Db_boot_message_key : nullptr, text);
    if (!wait) return;
    // Without a display nobody could press the key: the shell takes the box's one answer.
    if (AnswerStartBox(text, key)) {
        Db_boot_message_key(key);
        return;
    }
    PcPrintf("%s\n", "Waiting for a key to continue the database start");
    while (start_ui.box_open()) Task_delay(0, 0, 1, 0);
}

uint8_t Db_boot_message_key(uint8_t key)
{
    // Returning 0 says the key was not used, and the box stays open.
    if (key != awaited_key) return 0;
    start_ui.close_box();
    return key;
}

int Db_init()
{
    // The message of the last start moves aside first, so that whatever Decide and the outcomes
    // write belongs to this start.
    Db_push_boot_msg();
    version_info running;
    Db_version_info(&running, IMG_VERSION_CURRENT, -1);
    Hist_file_names();
    // A gateway sets every record to its default at each start and leaves here, without the
    // decision or Finish_start.
    if (unit_type == UNIT_GATEWAY) {
        Set_signature(IMG_SIGNATURE_VALID);
        Stamp_header();
        Set_blocks(0, 0);
        Db_begin_default_pass();
        for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) Db_default_pidx(pidx, 0);
        Db_end_default_pass();
        return DB_INIT_KEPT;
    }
    version_info stored;
    // Gives stored defined contents for the paths of Decide that return without filling it.
    Db_version_info(&stored, IMG_VERSION_CURRENT, -1);
    // The decision has to read the header before an outcome stamps it.
    int outcome = Decide(running, &stored);
    // The settings a restored image carried outside its layout go only into its conversion.
    if (outcome != DB_INIT_CONVERTED) Db_drop_carried_records();
    uint16_t audit = 0;
    switch (outcome) {
    case DB_INIT_KEPT:
        outcome = Outcome_keep();
        break;
    case DB_INIT_LOADED:
        // A staged load that failed after it began to change the database falls through to the
        // backup within the same start.
        if (Outcome_load(&audit) != 0) Outcome_restore(&audit);
        break;
    case DB_INIT_RESTORED:
        Outcome_restore(&audit);
        break;
    case DB_INIT_CONVERTED:
        Outcome_convert(stored);
        break;
    default:
        Outcome_clear();
        break;
    }
    // After a conversion the carried records have been used, so they are dropped here on that path
    // too.
    Db_drop_carried_records();
    Finish_start(audit);
    return outcome;
}

namespace {

// What the image writer streams: the description with its NUL, then the transfer blocks.
struct image_write {
    const char* description;
    int status;
    bool started;  // the transfer could be prepared
};

bool Fill_image(int file, void* ctx)
{
    image_write& w = *static_cast<image_write*>(ctx);
    static uint8_t buffer[IMG_FILE_BLOCK + XFER_SLACK];
    static xfer_ctx xfer;
    w.status = Db_prepare_to_save(&xfer, buffer, IMG_FILE_BLOCK, XFER_KIND_ALL, nullptr);
    if (w.status != AOK) {
        PcPrintf("ERROR: image save could not start (status %d)\n", w.status);
        return false;
    }
    // From here on a failure is reported by Db_save_image; an earlier one has already been printed
    // above.
    w.started = true;
    char desc[IMG_LD_FILEDESC_SIZE] = {};
    if (w.description) std::snprintf(desc, sizeof desc, "%s", w.description);
    // The NUL is written too, because it marks where the stream begins. Without a description the
    // file starts with that single byte.
    const int desc_len = int(std::strlen(desc)) + 1;
    if (File_write(file, desc, desc_len) != desc_len) w.status = db::FILE;
    while (w.status == AOK) {
        const int sv = Db_save(&xfer);
        if (sv != XFER_BLOCK && sv != XFER_FINISHED) {
            w.status = sv;
            break;
        }
        // Unlike in the backup file, the last block is written at its true length, without
        // padding.
        const int len = sv == XFER_BLOCK ? IMG_FILE_BLOCK : xfer.last_block_length;
        if (len < 0 || len > IMG_FILE_BLOCK || File_write(file, buffer, len) != len) w.status = db::FILE;
        if (sv == XFER_FINISHED) break;
    }
    return w.status == AOK;
}

}  // namespace

int Db_save_image(const char* name, const char* description)
{
    // A name with a path separator is refused, so the file is created directly under szDbPath.
    if (!name || !name[0] || std::strchr(name, '\\') || std::strchr(name, '/')) {
        PcPrintf("ERROR: image file name refused\n");
        return db::FILE;
    }
    char path[DB_PATH_SIZE + 16];
    // snprintf returns the length it needed, so a result of at least the buffer size means the
    // path was cut.
    const int n1 = std::snprintf(path, sizeof path, "%s%s", szDbPath, name);
    if (n1 < 0 || n1 >= int(sizeof path)) {
        PcPrintf("ERROR: image file name too long: %.40s\n", name);
        return db::FILE;
    }
    image_write w{description, AOK, false};
    const int stored = File_replace(path, Fill_image, &w);
    if (stored == FILE_NOT_CREATED) {
        PcPrintf("ERROR: cannot create %.200s\n", path);
        return db::FILE;
    }
    // The preparation failed and has printed its own message, so the general one below is skipped.
    if (stored == FILE_NOT_FILLED && !w.started) return w.status;
    const int st = stored == FILE_REPLACED ? AOK : stored == FILE_NOT_FILLED ? w.status : db::FILE;
    if (st != AOK) PcPrintf("ERROR: image not saved to %.200s (status %d); the previous file stands\n", path, st);
    return st;
}
