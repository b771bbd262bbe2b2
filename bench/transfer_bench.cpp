// Encoding and decoding the whole database (selection kind 2) as 1000-byte snapshot blocks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Database/defaults.h"
#include "Database/load.h"
#include "Database/transfer.h"

namespace {

// Encodes the database into one byte vector by draining the saver block by block, then times that
// and the reverse trip. Full blocks are appended whole while Db_save returns XFER_BLOCK; any other
// result ends the stream with last_block_length bytes. The decode benchmark encodes once before
// its loop, so encoding stays out of its timing.
std::vector<uint8_t> Encode_all()
{
    static xfer_ctx ctx;
    std::vector<uint8_t> buf(XFER_FILE_BLOCK + XFER_SLACK);
    std::vector<uint8_t> out;
    Db_prepare_to_save(&ctx, buf.data(), XFER_FILE_BLOCK, XFER_KIND_ALL, nullptr);
    for (;;) {
        const int r = Db_save(&ctx);
        if (r != XFER_BLOCK) {
            out.insert(out.end(), buf.begin(), buf.begin() + ctx.last_block_length);
            return out;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + XFER_FILE_BLOCK);
    }
}

void BM_TransferEncodeWholeDatabase(benchmark::State& state)
{
    Db_fill_defaults();
    size_t bytes = 0;
    for (auto _ : state) {
        auto s = Encode_all();
        bytes = s.size();
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["stream_bytes"] = double(bytes);
}
BENCHMARK(BM_TransferEncodeWholeDatabase);

void BM_TransferDecodeWholeDatabase(benchmark::State& state)
{
    Db_fill_defaults();
    const auto s = Encode_all();
    static xfer_ctx ctx;
    std::vector<uint8_t> buf(XFER_FILE_BLOCK + XFER_CARRY);
    // The block starts XFER_CARRY bytes into the buffer, which leaves that much room in front of
    // it.
    uint8_t* b = buf.data() + XFER_CARRY;
    for (auto _ : state) {
        Db_prepare_to_load(&ctx, b, XFER_FILE_BLOCK, 4);
        size_t at = 0;
        int st = XFER_BLOCK;
        while (at < s.size() && st == XFER_BLOCK) {
            const size_t n = std::min(s.size() - at, size_t(XFER_FILE_BLOCK));
            std::memcpy(b, s.data() + at, n);
            at += n;
            // A short final block needs its real length set before Db_load, or stale bytes of the
            // previous block would count as data.
            if (n < size_t(XFER_FILE_BLOCK)) ctx.data_end = int32_t(n);
            st = Db_load(&ctx);
        }
        if (st == XFER_BLOCK) st = Db_load_flush(&ctx);
        benchmark::DoNotOptimize(st);
    }
}
BENCHMARK(BM_TransferDecodeWholeDatabase);

}  // namespace
