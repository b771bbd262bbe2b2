// The least form of the committed history state; see heap_store.h.
#include "history/least/heap_store.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"

// Copies a page start straight into parameter memory, at the point index times the element size:
// index 3 has its previous page at byte 6. Both parameters are looked up before either is written,
// so one missing leaves both unchanged.
void Hist_commit_page_start(int ldp, uint16_t previous, const page_state& s)
{
    if (ldp < 0 || ldp >= HIST_MAX_LDPS) return;
    const int info = Db_pidx(hist_sram_info);
    const int prev = Db_pidx(hist_sram_previous_page);
    if (info < 0 || prev < 0) return;
    std::memcpy(pdef[info].value + size_t(ldp) * sizeof s, &s, sizeof s);
    put_u16ne(pdef[prev].value + size_t(ldp) * 2, previous);
}

void Hist_set_next_archive_page(int page) { Db_putval(page, hist_sram_next_pgnum); }

void Hist_backup() {}

void Hist_heap_check_due() {}
