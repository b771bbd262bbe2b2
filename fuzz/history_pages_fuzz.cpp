// Fuzz target: decoding history pages and heaps. The first byte picks the data type, rate and
// what to decode; the rest is a page (read back through a cursor at every slot and past its
// end) or the heap store (the committed state, the RAM heap and two flash heaps, then the
// start-up check with its rebuild and the heap dump). Any answer is fine; nothing may read or
// write outside the page, the heaps or the work buffers.
#include <cstdint>
#include <cstring>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pdef.h"
#include "fuzz/harness.h"
#include "history/heap_store.h"
#include "history/hist_cursor.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "text/phrases.h"

namespace {

void Fill(uint16_t pnum, const uint8_t*& data, size_t& size, size_t n)
{
    const size_t take = size < n ? size : n;
    std::memcpy(Param_values(pnum), data, take);
    data += take;
    size -= take;
}

void Pages(uint8_t mode, const uint8_t* data, size_t size)
{
    uint8_t page[HIST_PAGE_SIZE] = {};
    std::memcpy(page, data, size < sizeof page ? size : sizeof page);
    const int types[] = {0, 1, 2, 3, 4, 15, 7};
    sample_cursor c{};
    Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, 1 + mode % 7, types[(mode >> 3) % 7]);
    const uint32_t first = Hdr_first_time(page + HIST_DATA_SIZE);
    const uint32_t step = uint32_t(Hist_sample_interval(1 + mode % 7));
    for (uint32_t i = 0; i < 600; ++i) Hist_cursor_next(first + i * step + (i & 3), &c);
    Hist_cursor_next(first, &c);
    Hist_cursor_next(Hdr_last_time(page + HIST_DATA_SIZE) + step, &c);
}

void Heaps(const uint8_t* data, size_t size)
{
    fuzz::Enter_scratch_folder();
    std::strcpy(szDbPath, ".\\");
    Hist_file_names();
    for (int ldp = 1; ldp <= 8; ++ldp) {
        Db_putval(1000 + ldp, hist_ldp_create_time, ldp);
        Db_putval(1, hist_ldp_data_type, ldp);
    }
    Fill(hist_sram_info, data, size, 8 * 16);
    Fill(hist_sram_heap_info, data, size, 3 * 8);
    Fill(hist_sram_heap, data, size, 2048);
    for (int heap = 2; heap <= 3 && size > 0; ++heap) {
        const size_t n = size < 4096 ? size : 4096;
        Curhist_put(data, heap, 0, int(n));
        data += n;
        size -= n;
    }
    Close_handle(&fdw_curhist);
    Hist_heap_store_reset();
    Hist_check_heaps(true);
    static heap_dump_index index;
    char message[80];
    for (int heap = 1; heap <= 3; ++heap) Hist_heap_dump(&index, heap, Param_values(hist_sram_heap), message, sizeof message);
    fuzz::Empty_scratch_folder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        fuzz::Install_quiet_services();
        ready = true;
    }
    if (size < 1 || size > 20000) return 0;
    Db_fill_defaults();
    const uint8_t mode = data[0];
    if (mode & 0x80)
        Heaps(data + 1, size - 1);
    else
        Pages(mode, data + 1, size - 1);
    return 0;
}
