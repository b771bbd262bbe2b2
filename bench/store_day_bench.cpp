// A virtual day of a configured controller: the store scripts of tests/stores configured
// through the console on a fresh database (as a user would with IMPORT), the control tasks
// started, then 86400 s of virtual time per iteration.
//
// The typical store (a rack of two suction groups, circuits with defrost schedules, an air
// handler, two lighting zones, alarm entries, every point logged, a pulse meter) must import
// without a single refusal. The full store (5 racks, 45 compressors, 200 circuits, condensers,
// 45 HVAC units, 30 zones, 80 meters, all 500 alarm entries, every point logged) asks for more
// board points than the 255 slots of a point class hold; its lines run one by one and the
// refused ones are counted: "refused_points" those its header announces (allocations beyond
// the slots and the addresses of points that got none), "refused_other" any other; the first
// five of each are named on the error output.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>

#include "virtual_day.h"
#include "testsupport/source_dir.h"

namespace {

// The store scripts in the source tree.
std::filesystem::path Stores() { return std::filesystem::path(Source_dir()) / "tests" / "stores"; }

const std::filesystem::path stores = Stores();

// The sensor values of the typical store's restart scenario (suction pressures, case and zone
// temperatures) and the control tasks started.
const char* const typical_start[] = {
    "PUTFVAL 4554 1803 1 = 40.0",  "PUTFVAL 4554 1803 2 = 25.0", "PUTFVAL 4554 1839 1 1 1 = -8.0",
    "PUTFVAL 4554 1839 2 1 1 = 37.0", "PUTFVAL 4554 3901 1 1 = 75.0", "STARTR", "STARTH", "STARTL",
    "STARTB",
};

const char* const task_start[] = {"STARTR", "STARTH", "STARTL", "STARTB"};

template <size_t N>
bool Run_all(bench::Virtual_controller& c, const char* const (&lines)[N])
{
    for (const char* line : lines)
        if (!c.Run(line)) return false;
    return true;
}

void BM_VirtualDayTypicalStore(benchmark::State& state)
{
    bench::Virtual_controller controller("typical_day");
    std::filesystem::copy_file(stores / "typical_store.txt", controller.data() / "typical_store.txt");
    if (!controller.Run("IMPORT typical_store.txt")) {
        state.SkipWithError((std::string("the typical store did not import: ") + controller.first_error).c_str());
        return;
    }
    if (!Run_all(controller, typical_start)) {
        state.SkipWithError("the typical store did not start");
        return;
    }
    controller.Measure_days(state);
}
BENCHMARK(BM_VirtualDayTypicalStore)->Unit(benchmark::kMillisecond);

// A refusal the full store's header announces: a point-reference allocation (written 65535)
// when its class has no free slot, or the address of a point that got none.
bool Announced_refusal(const std::string& line)
{
    return line.find("= 65535") != std::string::npos || line.rfind("PUTVAL 470", 0) == 0;
}

void BM_VirtualDayFullStore(benchmark::State& state)
{
    bench::Virtual_controller controller("full_day");
    std::ifstream in(stores / "full_store.txt");
    if (!in) {
        state.SkipWithError("tests/stores/full_store.txt not found");
        return;
    }
    int refused_points = 0;
    int refused_other = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        if (controller.Run(line.c_str())) continue;
        int& refused = Announced_refusal(line) ? refused_points : refused_other;
        if (refused++ < 5)
            std::fprintf(stderr, "full store: refused %s: %s", line.c_str(), controller.first_error);
    }
    if (!Run_all(controller, task_start)) {
        state.SkipWithError("the full store did not start");
        return;
    }
    controller.Measure_days(state);
    state.counters["refused_points"] = refused_points;
    state.counters["refused_other"] = refused_other;
}
BENCHMARK(BM_VirtualDayFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
