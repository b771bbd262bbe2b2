// Cost of the developer cross-references: a whole DBTXT run (db.txt of every parameter) and a
// whole PHRTXT run (phr.txt of every phrase and list) over a generated source tree of 40 C
// files naming parameters and phrases, and 20 screen files.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <string>

#include "Database/defaults.h"
#include "Database/pdef.h"
#include "Mmi/moi.h"
#include "diag/text_generators.h"
#include "kernel/shell.h"
#include "bench_folder.h"

namespace {

namespace fs = std::filesystem;

int Quiet(const char*, va_list) { return 0; }

// Builds the tree in a scratch folder and makes its data folder current (and the database
// path); both are restored on exit.
struct bench_tree {
    bench::Folder folder{"text_generators", "38", true};
    const fs::path& root = folder.root();
    bench_tree()
    {
        Db_fill_defaults();
        Build_moi_names();
        Shell_services s{};
        s.vprint = Quiet;
        Install_shell_services(s);
        for (const char* d : {"Database", "Mmi", "src"}) fs::create_directories(root / d);
        for (int f = 0; f < 40; ++f) {
            std::ofstream out(root / "src" / ("file" + std::to_string(f) + ".c"));
            out << "void fn" << f << "(void)\n{\n";
            for (int k = 0; k < 200; ++k) {
                const int p = (f * 200 + k) % PARAM_COUNT;
                char name[MOI_NAME_SIZE];
                Moi_to_name(name, mmi_object_id(1 + (f * 200 + k) % 3000));
                out << "    call(" << pdef[p].pnum << ", " << Pdef_name(p) << ", " << name << "); /* "
                    << Pdef_name((p + 7) % PARAM_COUNT) << " */\n";
            }
            out << "}\n";
        }
        for (int f = 0; f < 20; ++f) {
            std::ofstream out(root / "Mmi" / ("01-" + std::to_string(1000 + f) + ".scr"));
            for (int k = 0; k < 20; ++k) {
                const int p = (f * 20 + k) % PARAM_COUNT;
                char name[MOI_NAME_SIZE];
                Moi_to_name(name, mmi_object_id(1 + f * 20 + k));
                out << "v01-" << 1000 + f << ".0" << (10 + k) << " r=04 c=02 w=20 j=L g=N t=NU -E +N p="
                    << pdef[p].pnum << " b=0000 o=0000 d=255,255,255,001  " << name << "  GEF_X\n";
            }
        }
    }
    ~bench_tree() { Reset_shell_services(); }
};

void BM_Dbtxt_whole_run(benchmark::State& state)
{
    bench_tree tree;
    for (auto _ : state)
        if (!Dbtxt_generate()) state.SkipWithError("DBTXT failed");
}
BENCHMARK(BM_Dbtxt_whole_run)->Unit(benchmark::kMillisecond);

void BM_Phrtxt_whole_run(benchmark::State& state)
{
    bench_tree tree;
    for (auto _ : state)
        if (!Phrtxt_generate()) state.SkipWithError("PHRTXT failed");
}
BENCHMARK(BM_Phrtxt_whole_run)->Unit(benchmark::kMillisecond);

}  // namespace
