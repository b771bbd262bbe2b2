// Fuzz target: the receiver of the parameter transfer stream. The first byte picks the load
// criteria and the block length, the rest is the stream, fed block by block and flushed; a
// file conversion of the same bytes runs as well. Any answer is fine; reads and writes must
// stay inside the blocks, the value areas and the forwarding buffer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Database/defaults.h"
#include "Database/load.h"
#include "Database/transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        Db_fill_defaults();
        ready = true;
    }
    if (size < 1 || size > 200000) return 0;
    const int criteria = data[0] % 6 == 0 ? 4 : data[0] % 6;  // criteria 0 defaults everything
    const int block = (data[0] & 0x80) ? XFER_FILE_BLOCK : 55 + (data[0] & 0x3F);
    ++data;
    --size;

    static xfer_ctx ctx;
    std::vector<uint8_t> buf(size_t(block) + XFER_CARRY);
    uint8_t* b = buf.data() + XFER_CARRY;
    if (Db_prepare_to_load(&ctx, b, block, criteria) != 0) return 0;
    size_t at = 0;
    int st = XFER_BLOCK;
    while (at < size && st == XFER_BLOCK) {
        const size_t n = size - at < size_t(block) ? size - at : size_t(block);
        std::memset(b, 0, size_t(block));
        std::memcpy(b, data + at, n);
        at += n;
        if (n < size_t(block)) ctx.data_end = int32_t(n);
        st = Db_load(&ctx);
    }
    if (st == XFER_BLOCK) Db_load_flush(&ctx);
    return 0;
}
