// Writing the whole phrase table as "phrases.new" (28264 definitions) and reading it back as a
// full reload, in a scratch data folder.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <filesystem>

#include "Mmi/lcd_charset.h"
#include "Mmi/moi.h"
#include "Mmi/phrase_tools.h"
#include "Mmi/phrases.h"
#include "kernel/shell.h"
#include "bench_folder.h"

namespace {

int Quiet(const char*, va_list) { return 0; }

// Makes a fresh table and a scratch data folder the database path and the current directory;
// restores both on exit.
struct Scratch {
    bench::Folder folder{"phrase_tools", "run/38", true};
    const std::filesystem::path& dir = folder.data();
    Scratch()
    {
        Shell_services quiet{};
        quiet.vprint = Quiet;
        Install_shell_services(quiet);
        Reset_mo_buffer();
        Build_moi_names();
        Build_phrase_table();
    }
    ~Scratch() { Reset_shell_services(); }
};

}  // namespace

static void BM_WritePhrasesNew(benchmark::State& state)
{
    Scratch scratch;
    for (auto _ : state) benchmark::DoNotOptimize(WritePhrasesNew());
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(std::filesystem::file_size(scratch.dir / "phrases.new")));
}
BENCHMARK(BM_WritePhrasesNew)->Unit(benchmark::kMillisecond);

static void BM_Reload_phrases_new(benchmark::State& state)
{
    Scratch scratch;
    WritePhrasesNew();
    for (auto _ : state) {
        state.PauseTiming();
        Reset_mo_buffer();
        Build_phrase_table();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Reload_phrases("phrases.new", 1));
    }
}
BENCHMARK(BM_Reload_phrases_new)->Unit(benchmark::kMillisecond);
