// Fuzz target: the staging and backup area files that a controller reads at its start. The
// first byte chooses the case: bit 0 set, the input is the staging area "latest.l38" of a
// staged load (a good backup area lies beside it, as the program leaves one); clear, the input
// is the backup area "latest.b38" of a load that was interrupted. Bit 1 claims one block more
// than the file holds, bit 2 one fewer. The start-up check then runs on the virtual clock with
// boot boxes that never wait. Whatever the file holds, the start ends with a valid image
// header: checked here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/repair.h"
#include "Database/transfer.h"
#include "Mmi/mmi_task.h"
#include "text/phrases.h"
#include "fuzz/harness.h"
#include "history/hist_store.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/loop.h"

namespace {

// A good backup area of the database at its defaults: description, NUL, 528-byte blocks.
std::vector<uint8_t> good_backup;
int good_blocks = 0;

void Make_backup()
{
    static uint8_t buffer[IMG_AREA_BLOCK + XFER_SLACK];
    static xfer_ctx ctx;
    version_info info;
    Db_version_info(&info, IMG_VERSION_CURRENT, -1);
    if (Db_prepare_to_save(&ctx, buffer, IMG_AREA_BLOCK, XFER_KIND_ALL, &info) != AOK) std::abort();
    const char desc[] = "backup";
    good_backup.assign(desc, desc + sizeof desc);
    for (;;) {
        const int st = Db_save(&ctx);
        if (st != XFER_BLOCK && st != XFER_FINISHED) std::abort();
        if (st == XFER_FINISHED)
            std::memset(buffer + ctx.last_block_length, 0, size_t(IMG_AREA_BLOCK - ctx.last_block_length));
        good_backup.insert(good_backup.end(), buffer, buffer + IMG_AREA_BLOCK);
        ++good_blocks;
        if (st == XFER_FINISHED) break;
    }
}

void Valid_image()
{
    Db_describe_layout();
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
    put_u16le(db_image + IMG_B38_BLOCKS, 0);
    put_u16le(db_image + IMG_L38_BLOCKS, 0);
    std::memset(db_image + IMG_BOOT_MSG, 0, 2 * IMG_MSG_SIZE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 250 * IMG_AREA_BLOCK + 64) return 0;
    fuzz::Install_quiet_services();
    const std::string folder = fuzz::Enter_scratch_folder();
    std::snprintf(szDbPath, sizeof szDbPath, "%s/", folder.c_str());
    static bool ready = false;
    if (!ready) {
        platform::Loop_init(platform::Clock_mode::virtual_time, 1376655748);
        Db_fill_defaults();
        Valid_image();
        Make_backup();
        ready = true;
    }
    unit_type = UNIT_CONTROLLER;
    mmi_init_counter = 1;
    LCDstyle = 0xFF;  // boot boxes are shown, never waited on
    load_fname12[0] = 0;
    ok_to_access_db = false;
    xfer_source_version = IMG_VERSION_CURRENT;
    Cal_reset_run_flag();
    Valid_image();

    const bool staged = data[0] & 1;
    const uint8_t* area = data + 1;
    const size_t area_size = size - 1;
    // Blocks the file holds after its description, as the writer counts them.
    const size_t desc_end = strnlen(reinterpret_cast<const char*>(area), area_size);
    const size_t body = desc_end < area_size ? area_size - desc_end - 1 : 0;
    int blocks = int((body + IMG_AREA_BLOCK - 1) / IMG_AREA_BLOCK);
    if (data[0] & 2) ++blocks;
    if ((data[0] & 4) && blocks > 0) --blocks;

    if (staged) {
        fuzz::Write_scratch_file("latest.l38", area, area_size);
        fuzz::Write_scratch_file("latest.b38", good_backup.data(), good_backup.size());
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_STAGED);
        put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(good_blocks));
        put_u16le(db_image + IMG_L38_BLOCKS, uint16_t(blocks));
    } else {
        fuzz::Write_scratch_file("latest.b38", area, area_size);
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_LOADING);
        put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(blocks));
    }
    Db_init();
    if (get_u32le(db_image + IMG_SIGNATURE) != IMG_SIGNATURE_VALID) std::abort();

    // The next input starts from the defaults again.
    Db_fill_defaults();
    Valid_image();
    fuzz::Empty_scratch_folder();
    std::snprintf(szDbPath, sizeof szDbPath, ".\\");
    Reset_shell_services();
    return 0;
}
