// The least form of the shell's snapshot loading; see snapshot_least.h. Errors go to the
// developer trace, since the firmware has no message-box service of the shell yet.
#include "Database/snapshot_least.h"

#include <cstdio>
#include <cstring>

#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/transfer.h"
#include "Mmi/phrases.h"
#include "flash/file_layer.h"
#include "kernel/shell.h"

// Streams a snapshot file into the database image block by block. LoadSnapshot prepares the
// transfer context, stores the description and base name in the image, then hands each block to
// Db_load until the end mark is met. Errors after the open leave through Fail, which closes the
// file but does not undo what the image has already received.
char load_fname12[LOAD_FNAME_SIZE] = "";
uint8_t LCDstyle = 0;

namespace {

// The base name of a path: after the last backslash or slash, up to the first '.', at most 8
// characters, upper case.
void Base_name(char* out, const char* name)
{
    // out needs room for 9 bytes; "db\win38.ram" gives "WIN38".
    const char* start = name;
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/') start = p + 1;
    int n = 0;
    while (start[n] && start[n] != '.' && n < 8) {
        const char c = start[n];
        out[n] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        ++n;
    }
    out[n] = 0;
}

bool Fail(int file, const char* what, const char* name)
{
    // Handle 0 counts as open; -1 means there is nothing to close.
    if (file >= 0) File_close(file);
    PcPrintf("ERROR: Database Load Error: %s: %.40s\n", what, name);
    return false;
}

}  // namespace

bool LoadSnapshot(const char* name, uint8_t* save_time, int criteria)
{
    if (!name || !name[0]) return Fail(-1, "Cannot open file", "");
    char path[DB_PATH_SIZE + 16];
    const int len = std::snprintf(path, sizeof path, "%s%s", szDbPath, name);
    // snprintf returns the length it needed, so a path that would be cut is refused instead of
    // opening another file.
    if (len < 0 || len >= int(sizeof path)) return Fail(-1, "Cannot open file", name);
    const int file = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
    if (file < 0) return Fail(-1, "Cannot open file", name);

    // Static, so two loads must not overlap. File data always lands XFER_CARRY bytes in, at the
    // address given to Db_prepare_to_load.
    static uint8_t block[XFER_CARRY + IMG_FILE_BLOCK];
    static xfer_ctx ctx;
    const int prep = Db_prepare_to_load(&ctx, block + XFER_CARRY, IMG_FILE_BLOCK, criteria);
    if (prep != AOK) return Fail(file, "Error in DB Load preparation", name);

    char desc[IMG_LD_FILEDESC_SIZE + 1] = {};
    const int got = File_read(file, desc, IMG_LD_FILEDESC_SIZE);
    if (got <= 0) return Fail(file, "Invalid file", name);
    // Without a NUL among the bytes read, desc_len equals got and the file is refused.
    const size_t desc_len = strnlen(desc, size_t(got));
    if (desc_len > IMG_LD_FILEDESC_SIZE - 1 || desc_len == size_t(got))
        return Fail(file, "Invalid file", name);
    std::memset(db_image + IMG_LD_FILEDESC, 0, IMG_LD_FILEDESC_SIZE);
    std::memcpy(db_image + IMG_LD_FILEDESC, desc, desc_len);
    // The fixed-size read ran into the stream, so go back to just after the NUL: a 7-character
    // description puts the stream at offset 8.
    if (File_seek(file, int32_t(desc_len + 1), platform::FILE_SEEK_SET) < 0)
        return Fail(file, "Invalid file", name);

    int n = File_read(file, block + XFER_CARRY, IMG_FILE_BLOCK);
    if (n <= 0) return Fail(file, "Invalid file", name);
    char base[IMG_LD_FILENAME_SIZE];
    Base_name(base, name);
    std::memset(db_image + IMG_LD_FILENAME, 0, IMG_LD_FILENAME_SIZE);
    std::memcpy(db_image + IMG_LD_FILENAME, base, std::strlen(base));
    if (save_time) {
        std::memset(save_time, 0, 16);
        std::memcpy(save_time, block + XFER_CARRY, size_t(n < 16 ? n : 16));
    }
    for (;;) {
        int st;
        if (n <= 0) {
            st = Db_load_flush(&ctx);
        } else {
            // A short block must set its real end, or stale bytes of the previous block would be
            // taken as data.
            if (n < IMG_FILE_BLOCK) ctx.data_end = n;
            st = Db_load(&ctx);
        }
        if (st == XFER_FINISHED) break;
        // Once no data is left, only XFER_FINISHED will do; accepting XFER_BLOCK here could loop
        // forever on a truncated file.
        if (st != XFER_BLOCK || n <= 0) {
            char detail[48];
            std::snprintf(detail, sizeof detail, "status %d at parameter %d", st, int(ctx.pnum));
            return Fail(file, detail, name);
        }
        n = File_read(file, block + XFER_CARRY, IMG_FILE_BLOCK);
    }
    File_close(file);
    if (criteria == 5) PcPrintf("Restored %d SRAM params from WIN38.RAM\n", int(ctx.record_count));
    return true;
}
