// Phrase lookup, and building the phrase table of all eight languages from the compiled data.
#include <benchmark/benchmark.h>

#include "text/lcd_charset.h"
#include "text/phrases.h"

static void BM_Get_phrase(benchmark::State& state)
{
    Build_phrase_table();
    uint16_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Get_phrase(id));
        id = uint16_t((id + 37) % (LAST_PHRASE_ID + 1));
    }
}
BENCHMARK(BM_Get_phrase);

static void BM_Build_phrase_table(benchmark::State& state)
{
    for (auto _ : state) {
        Reset_mo_buffer();
        Build_phrase_table();
        benchmark::DoNotOptimize(phrase_table[LANG_JAPANESE][2186]);
    }
}
BENCHMARK(BM_Build_phrase_table);
