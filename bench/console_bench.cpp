// Cost of the console interpreter: a script of 10000 lines alternating a PUT and a GET of
// parameter elements, split, parsed and run through the access engine with its trace check.
#include <benchmark/benchmark.h>

#include <string>

#include "Database/defaults.h"
#include "diag/console.h"
#include "kernel/shell.h"

namespace {

int Quiet(const char*, va_list) { return 0; }
int Quiet_box(void*, unsigned, const char*) { return 1; }

std::string Script()
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        const int element = 1 + i % 32;
        text += "putb 9026 " + std::to_string(element) + " = " + std::to_string(i % 200) + "\n";
        text += "getb 9026 " + std::to_string(element) + "\n";
    }
    return text;
}

void BM_Console_put_get_script(benchmark::State& state)
{
    Shell_services quiet{};
    quiet.vprint = Quiet;
    quiet.show_message = Quiet_box;
    Install_shell_services(quiet);
    Db_fill_defaults();
    const std::string script = Script();
    for (auto _ : state) {
        std::string text = script;
        benchmark::DoNotOptimize(Run_session_commands(nullptr, text.data()));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    Reset_shell_services();
}
BENCHMARK(BM_Console_put_get_script)->Unit(benchmark::kMillisecond);

}  // namespace
