// Settings file: one integer read and one write of a key in a settings file of the usual size
// (every call locks, reads the file afresh and, for a write, replaces it by a rename).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/profile.h"
#include "bench_folder.h"

namespace {

struct Settings_file {
    bench::Folder folder{"profile"};
    std::string file;
    Settings_file()
    {
        file = (folder.data() / "QRA47.INI").string();
        std::ofstream out(file);
        out << "[Win 38]\n";
        for (int i = 0; i < 60; ++i) out << "Key" << i << "=" << i << "\n";
        out << "[38 Options]\n";
        for (int i = 1; i <= 16; ++i) out << "cr" << i << "=0\n";
    }
};

void BM_profile_read_int(benchmark::State& state)
{
    Settings_file s;
    for (auto _ : state) benchmark::DoNotOptimize(platform::Profile_get_int(s.file.c_str(), "win 38", "key42", -1));
}
BENCHMARK(BM_profile_read_int);

void BM_profile_write_int(benchmark::State& state)
{
    Settings_file s;
    int32_t v = 0;
    for (auto _ : state) benchmark::DoNotOptimize(platform::Profile_write_int(s.file.c_str(), "Win 38", "Key42", ++v));
}
BENCHMARK(BM_profile_write_int);

}  // namespace
