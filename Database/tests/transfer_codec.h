// Helpers of the transfer tests: encode a selection into one byte vector, block by block, and
// feed a byte vector to a receiver in blocks of a given length.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Database/load.h"
#include "Database/transfer.h"

namespace xfer_test {

// Returns the stream, or an empty vector when preparation fails (status in *st).
inline std::vector<uint8_t> Encode(int kind, const void* arg, int block = XFER_LINK_BLOCK,
                                   int* st = nullptr)
{
    static xfer_ctx ctx;
    std::vector<uint8_t> buf(size_t(block) + XFER_SLACK);
    std::vector<uint8_t> out;
    const int p = Db_prepare_to_save(&ctx, buf.data(), block, kind, arg);
    if (st) *st = p;
    if (p != 0) return out;
    for (;;) {
        const int r = Db_save(&ctx);
        if (r == XFER_BLOCK) {
            out.insert(out.end(), buf.begin(), buf.begin() + block);
        } else {
            if (r == XFER_FINISHED)
                out.insert(out.end(), buf.begin(), buf.begin() + ctx.last_block_length);
            else if (st) *st = r;
            return out;
        }
    }
}

// Feeds the stream and returns the final answer of Db_load (1 when complete).
inline int Decode(const std::vector<uint8_t>& s, int criteria, int block = XFER_LINK_BLOCK,
                  xfer_ctx* ctx_out = nullptr)
{
    static xfer_ctx ctx;
    std::vector<uint8_t> buf(size_t(block) + XFER_CARRY);
    uint8_t* b = buf.data() + XFER_CARRY;
    int st = Db_prepare_to_load(&ctx, b, block, criteria);
    if (st != 0) return st;
    size_t at = 0;
    st = XFER_BLOCK;
    while (at < s.size()) {
        const size_t n = s.size() - at < size_t(block) ? s.size() - at : size_t(block);
        std::memset(b, 0, size_t(block));
        std::memcpy(b, s.data() + at, n);
        at += n;
        if (n < size_t(block)) ctx.data_end = int32_t(n);
        st = Db_load(&ctx);
        if (st != XFER_BLOCK) break;
    }
    if (st == XFER_BLOCK) st = Db_load_flush(&ctx);
    if (ctx_out) *ctx_out = ctx;
    return st;
}

}  // namespace xfer_test
