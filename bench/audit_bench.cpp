// Cost of the audit trail: writing an operator action's entry (head and text records through
// the write engine and the ring's change hook), and finding an entry by number and paging in
// a full, wrapped ring.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"

namespace {

void Fill_ring()
{
    Db_fill_defaults();
    while (Db_getval(audt_is_wrapped) == 0)
        Audit_action(756, "", "second line");
    // Once more around, so the ring is full of whole entries.
    const int stop = Db_getval(audt_next_bnum);
    do
        Audit_action(756, "", "second line");
    while (Db_getval(audt_next_bnum) < stop);
}

void BM_Audit_commit(benchmark::State& state)
{
    Db_fill_defaults();
    for (auto _ : state) {
        std::strcpy(audit_pending_text[0][0], "Setpoint                       ");
        std::strcpy(audit_pending_text[0][5], "   Suction    25.0 psi");
        std::strcpy(audit_pending_text[0][6], "   Suction    27.5 psi");
        for (int k = 1; k < 5; ++k)
            audit_pending_text[0][k][0] = 0;
        for (int l = 1; l < AUDIT_LANGS; ++l)
            audit_pending_text[l][0][0] = 0;
        audit_mode = AUDIT_OPERATOR;
        Audit_commit();
    }
}
BENCHMARK(BM_Audit_commit);

void BM_Audit_find_entry_full_ring(benchmark::State& state)
{
    Fill_ring();
    // The last head of the ring: the scan from record 1 passes nearly all 3000 records.
    const uint16_t number = Audit_entry_number(Audit_prev_entry(AUDIT_RECORDS));
    for (auto _ : state)
        benchmark::DoNotOptimize(Audit_find_entry(number));
}
BENCHMARK(BM_Audit_find_entry_full_ring);

void BM_Audit_page_forward_full_ring(benchmark::State& state)
{
    Fill_ring();
    const uint16_t first = Audit_first_entry();
    for (auto _ : state) {
        uint16_t entry = first;
        benchmark::DoNotOptimize(Audit_page_forward(entry));
    }
}
BENCHMARK(BM_Audit_page_forward_full_ring);

}  // namespace
