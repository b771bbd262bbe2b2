// The change hooks of the history display settings; see hist_display_hooks.h.
//
// Each hook writes its corrected value with a local write; that write runs the hook again,
// which then finds nothing to correct.
#include "Database/hooks/hist_display_hooks.h"

#include <algorithm>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "history/hist_cursor.h"

namespace {

constexpr int32_t MAX_PERIOD = 3600;

void Attach(uint16_t pnum, param_change_hook hook)
{
    const int pidx = Db_pidx(pnum);
    if (pidx >= 0 && !Db_change_hook(pidx)) db_change_hook_override[pidx] = hook;
}

}  // namespace

int Hist_disp_start_time_hook(param_change_ctx* ctx)
{
    const int32_t start = int32_t(ctx->value);
    const int32_t period = std::min(MAX_PERIOD, Hist_sample_interval(Db_getval(hist_disp_display_rate)));
    if (period > 0 && start % period != 0) Db_putval(start - start % period, hist_disp_start_time);
    return 0;
}

int Hist_disp_graph_min_hook(param_change_ctx* ctx)
{
    const int32_t min = int32_t(ctx->value) - int32_t(ctx->value) % 10;
    if (min != int32_t(ctx->value)) Db_putval(min, hist_disp_graph_min);
    if (Db_getval(hist_disp_graph_max) - 10 < min) Db_putval(min + 10, hist_disp_graph_max);
    return 0;
}

int Hist_disp_graph_max_hook(param_change_ctx* ctx)
{
    const int32_t max = int32_t(ctx->value) - int32_t(ctx->value) % 10;
    if (max != int32_t(ctx->value)) Db_putval(max, hist_disp_graph_max);
    if (max < Db_getval(hist_disp_graph_min) + 10) Db_putval(max - 10, hist_disp_graph_min);
    return 0;
}

void Attach_hist_display_hooks()
{
    Attach(hist_disp_start_time, Hist_disp_start_time_hook);
    Attach(hist_disp_graph_min, Hist_disp_graph_min_hook);
    Attach(hist_disp_graph_max, Hist_disp_graph_max_hook);
}
