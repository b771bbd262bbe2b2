// The database image: saving it to "WIN38.RAM", restoring it, and the start-up check of a
// kept image.
#include <benchmark/benchmark.h>


#include "Database/defaults.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Mmi/interim/boot_ui_interim.h"
#include "Mmi/phrases.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "win/snapshot.h"
#include "bench_folder.h"

namespace {

// The services and database of an image benchmark, with the shell's table put back after it.
struct Prepared {
    Prepared() { Prepare(); }
    ~Prepared() { Reset_shell_services(); }
    static void Prepare();
};

void Prepared::Prepare()
{
    Shell_services services = Shell();
    Install_snapshot_services(&services);
    Install_shell_services(services);
    unit_type = UNIT_CONTROLLER;
    mmi_init_counter = 1;
    Db_fill_defaults();
    Db_describe_layout();
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
}

void BM_ImageSave(benchmark::State& state)
{
    bench::Folder folder("image_save");
    Prepared prepared;
    for (auto _ : state) benchmark::DoNotOptimize(Db_save_image("WIN38.RAM", "bench"));
}
BENCHMARK(BM_ImageSave)->Unit(benchmark::kMillisecond);

void BM_ImageRestore(benchmark::State& state)
{
    bench::Folder folder("image_restore");
    Prepared prepared;
    Db_save_image("WIN38.RAM", "bench");
    for (auto _ : state) benchmark::DoNotOptimize(LoadSnapshot("WIN38.RAM", nullptr, 5));
}
BENCHMARK(BM_ImageRestore)->Unit(benchmark::kMillisecond);

void BM_StartUpCheckKept(benchmark::State& state)
{
    bench::Folder folder("image_check");
    Prepared prepared;
    for (auto _ : state) {
        ok_to_access_db = false;
        benchmark::DoNotOptimize(Db_init());
    }
}
BENCHMARK(BM_StartUpCheckKept)->Unit(benchmark::kMillisecond);

}  // namespace
