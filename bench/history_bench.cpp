// The history: samples coded per second by the sampler, and a day of one point read back for
// a graph through the page search and a cursor.
#include <benchmark/benchmark.h>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "bench/bench_folder.h"
#include "history/heap_store.h"
#include "history/hist_cursor.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/point_names.h"
#include "history/trend_requests.h"
#include "kernel/message.h"

namespace {

constexpr int32_t T0 = 1700000000;

void Setup(int ldps, int rate)
{
    Db_fill_defaults();
    Hist_file_names();
    Archead_load();
    Hist_heap_store_reset();
    Db_putval(HIST_ARCHIVE_FIRST, hist_sram_next_pgnum);
    for (int ldp = 1; ldp <= ldps; ++ldp) {
        Db_putval(T0 - 1000, hist_ldp_create_time, ldp);
        Db_putval(rate, hist_ldp_samp_rate, ldp);
        Db_putval(2, hist_ldp_data_type, ldp);
        Db_putval(255, hist_ldp_node_type, ldp);
        Db_putval(syst_current_on_sec, hist_ldp_param_num, ldp);
    }
    Db_putval(ldps, hist_num_of_ldps);
    Db_putval(5, hist_state);
    Db_putval(0xFFFF, hist_samp_rate_1st_ldp, 1);
}

// One point logged at 30 s for a day: 2880 samples over several archived pages.
void Log_a_day()
{
    Setup(1, 2);
    for (int i = 0; i < 2880; ++i) {
        Hist_store_sample(0, T0 + i * 30, (i * 37) % 900 - 300, 2, 2, 0);
        Hist_start_queued_pages();
    }
    Close_handle(&fdw_arcdata);
    Close_handle(&fdw_archead);
}

// Every 5-s slot samples 600 points; items are samples.
void BM_Sample_slot_600_points(benchmark::State& state)
{
    bench::Folder folder("history_sampler");
    Setup(HIST_MAX_LDPS, 1);
    int32_t t = T0;
    int32_t on = 0;
    for (auto _ : state) {
        Db_putval(on++, syst_current_on_sec);
        Hist_sample_slot(t);
        t += 5;
    }
    state.SetItemsProcessed(state.iterations() * HIST_MAX_LDPS);
    Close_handle(&fdw_arcdata);
    Close_handle(&fdw_archead);
}
BENCHMARK(BM_Sample_slot_600_points)->Unit(benchmark::kMicrosecond);

// A day at 30 s (2880 samples over several archived pages) read sample by sample, as the
// graph of one point asks for it.
void BM_Read_a_day_of_one_point(benchmark::State& state)
{
    bench::Folder folder("history_reader");
    Log_a_day();
    static uint8_t page[HIST_PAGE_SIZE];
    for (auto _ : state) {
        sample_cursor c{};
        int page_number = 0;
        int64_t sum = 0;
        for (int i = 0; i < 2880; ++i) {
            const uint32_t t = uint32_t(T0 + i * 30);
            if (page_number == 0 || t > Hdr_last_time(page + HIST_DATA_SIZE)) {
                page_number = Hist_find_page(page, HIST_CURRENT_PAGE, 1, t, t);
                Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, 2, 2);
            }
            Hist_cursor_next(t, &c);
            sum += c.value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2880);
}
BENCHMARK(BM_Read_a_day_of_one_point)->Unit(benchmark::kMicrosecond);

// The same day as the graph screen gets it from the controller: one trend request of 48
// samples of 30 minutes, answered with a page the server re-codes from the archived pages.
void BM_Serve_a_day_for_the_graph(benchmark::State& state)
{
    bench::Folder folder("history_trend");
    Log_a_day();
    const uint32_t end = uint32_t(T0 + 2879 * 30);
    task_msg msg{};
    for (auto _ : state) {
        uint8_t* p = Msg_payload(&msg);
        put_u32le(p + SREQ_TIME, end);
        put_u32le(p + SREQ_START, end - 47 * 1800);
        put_u32le(p + SREQ_END, end);
        put_u16le(p + SREQ_LDP, 1);
        p[SREQ_RATE] = 6;
        p[SREQ_STATE] = 1;
        put_u32le(p + HIST_HEADER_SIZE, uint32_t(T0 - 1000));
        Serve_sample_request(&msg, 60);
        benchmark::DoNotOptimize(p[HIST_DATA_SIZE + SREQ_STATE]);
    }
    state.SetItemsProcessed(state.iterations() * 48);
}
BENCHMARK(BM_Serve_a_day_for_the_graph)->Unit(benchmark::kMicrosecond);

// The display name of a logged parameter element, as every directory record and graph line
// needs it.
void BM_Point_name(benchmark::State& state)
{
    Db_fill_defaults();
    const uint8_t ix[3] = {120, 15, 3};
    char out[HIST_NAME_SIZE];
    for (auto _ : state) {
        Hist_point_name(out, 0xFF, rfct_mlc_loadfactor, ix);
        benchmark::DoNotOptimize(out[0]);
    }
}
BENCHMARK(BM_Point_name)->Unit(benchmark::kNanosecond);

}  // namespace
