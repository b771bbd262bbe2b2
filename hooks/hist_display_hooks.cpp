// The change hooks of the history display settings; see hist_display_hooks.h.
//
// Each hook writes its corrected value with a local write; that write runs the hook again,
// which then finds nothing to correct.
#include "hooks/hist_display_hooks.h"

#include <algorithm>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "hooks/hook_contract.h"
#include "ids/screens.h"
#include "hooks/hook_support.h"
#include "history/hist_cursor.h"

namespace {

constexpr int32_t MAX_PERIOD = 3600;
constexpr int32_t HIST_RESET = 4;
constexpr uint8_t SCROLL_OFF = 14;
constexpr int GRAPH_SCREEN_SAMPLES = 11;
constexpr int LOGGED_POINTS = 600;

// The five case-controller history values a logged point may name.
bool Case_history_value(int32_t pnum) { return pnum >= octl_hist_liq_temp && pnum <= octl_hist_super_heat_ref; }

// An interval below 0 counts as 0, so such a rate adds nothing to the window shifts computed from
// it.
int32_t Period(int rate) { return std::max<int32_t>(0, Hist_sample_interval(rate)); }

}  // namespace

int Hist_disp_start_time_hook(param_change_ctx* ctx)
{
    const int32_t start = int32_t(ctx->value);
    // The interval is capped at 3600, so longer intervals still align the start to 3600. With that
    // cap a start of 7300 leaves a remainder of 100 and moves back to 7200.
    const int32_t period = std::min(MAX_PERIOD, Hist_sample_interval(Db_getval(hist_disp_display_rate)));
    if (period > 0 && start % period != 0) Db_putval(start - start % period, hist_disp_start_time);
    return 0;
}

int Hist_disp_graph_min_hook(param_change_ctx* ctx)
{
    // The remainder keeps the sign of the value, so 47 becomes 40 and -47 becomes -40.
    const int32_t min = int32_t(ctx->value) - int32_t(ctx->value) % 10;
    if (min != int32_t(ctx->value)) Db_putval(min, hist_disp_graph_min);
    // With the maximum at 45, a minimum cut to 40 leaves less than 10 between them, so the maximum
    // is pushed up to 50.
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

int Hist_state_hook(param_change_ctx* ctx)
{
    // A forced write also counts as changed, so forcing state 4 again repeats the reset.
    if (Hook_changed(ctx) && Hook_new(ctx) == HIST_RESET) Db_putdefault(octl_hist_data_received, BPINDEX, ALL);
    return 0;
}

int Hist_ldp_param_num_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int l = Hook_element_index(ctx);
    if (Case_history_value(Hook_old(ctx))) {
        // Several logged points may name the same case controller, so its flag cannot simply be
        // dropped with one point. All flags are cleared and set again from the 600 points, whose
        // table already holds the new value.
        Db_putval(0, octl_hist_data_request_needed, BPINDEX, ALL);
        for (int p = 1; p <= LOGGED_POINTS; ++p) {
            const int node = Db_getval(hist_ldp_param_args, p, 1);
            if (Case_history_value(Db_getval(hist_ldp_param_num, p)) && node != 0)
                Db_putval(1, octl_hist_data_request_needed, BPINDEX, node);
        }
    }
    // Covers a point that named no case history value before: the rebuild above was skipped, and
    // one more flag is enough. After a rebuild this only sets the same flag again.
    const int node = l >= 1 ? Db_getval(hist_ldp_param_args, l, 1) : 0;
    if (Case_history_value(Hook_new(ctx)) && node != 0) Db_putval(1, octl_hist_data_request_needed, BPINDEX, node);
    return 0;
}

int Hist_disp_scroll_rate_hook(param_change_ctx* ctx)
{
    // An equal rate is refused too; the scroll rate must be strictly greater.
    if (Hook_changed(ctx) && Hook_new(ctx) <= Db_getval(hist_disp_display_rate)) return VAL;
    return 0;
}

int Hist_disp_display_rate_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int32_t r0 = Hook_old(ctx), r1 = Hook_new(ctx);
    // Stored directly so that the scroll rate's own hook does not run; it would refuse this value
    // for a display rate of 14 or more.
    if (r1 >= Db_getval(hist_disp_scroll_rate)) Store_direct(hist_disp_scroll_rate, SCROLL_OFF);
    // A window start of 0 follows the present: there is no end to keep in place.
    if (Db_getval(hist_disp_start_time) == 0) return 0;
    // k is the number of intervals from the window start to its newest sample, one less than the
    // sample count outside that screen.
    const int32_t k = Screen_shown(SCN_HIST_RETRIEVE_2) ? GRAPH_SCREEN_SAMPLES : Db_getval(hist_disp_graph_num_of_samples) - 1;
    // With k = 9 and the interval going from 60 to 300, the start moves back by 9 x 240 = 2160.
    // The ordinary write lets the start-time hook align the result to the new interval.
    Db_putval(Db_getval(hist_disp_start_time) + k * Period(r0) - k * Period(r1), hist_disp_start_time);
    return 0;
}

int Hist_disp_graph_num_of_samples_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx) || Db_getval(hist_disp_start_time) == 0) return 0;
    // Going from 10 to 15 samples at an interval of 60 moves the start back by 300. The shift is a
    // whole number of intervals.
    const int32_t shift = (Hook_new(ctx) - Hook_old(ctx)) * Period(Db_getval(hist_disp_display_rate));
    Store_direct(hist_disp_start_time, Db_getval(hist_disp_start_time) - shift);
    return 0;
}
