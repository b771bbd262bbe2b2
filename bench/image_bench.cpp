// The database image: saving it to "WIN38.RAM", restoring it, and the start-up check of a
// kept image.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Database/defaults.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Mmi/mmi_task.h"
#include "text/phrases.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/files.h"
#include "win/snapshot.h"

namespace {

void Prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    Shell_services services = Shell();
    Install_snapshot_services(&services);
    Install_shell_services(services);
    const auto dir = std::filesystem::temp_directory_path() / "image_bench";
    std::filesystem::create_directories(dir);
    platform::Fs_allow_root(dir.string());
    std::snprintf(szDbPath, sizeof szDbPath, "%s/", dir.string().c_str());
    unit_type = UNIT_CONTROLLER;
    mmi_init_counter = 1;
    Db_fill_defaults();
    Db_describe_layout();
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
}

void BM_ImageSave(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) benchmark::DoNotOptimize(Db_save_image("WIN38.RAM", "bench"));
}
BENCHMARK(BM_ImageSave)->Unit(benchmark::kMillisecond);

void BM_ImageRestore(benchmark::State& state)
{
    Prepare();
    Db_save_image("WIN38.RAM", "bench");
    for (auto _ : state) benchmark::DoNotOptimize(LoadSnapshot("WIN38.RAM", nullptr, 5));
}
BENCHMARK(BM_ImageRestore)->Unit(benchmark::kMillisecond);

void BM_StartUpCheckKept(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        ok_to_access_db = false;
        benchmark::DoNotOptimize(Db_init());
    }
}
BENCHMARK(BM_StartUpCheckKept)->Unit(benchmark::kMillisecond);

}  // namespace
