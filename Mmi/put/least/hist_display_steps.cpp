// Least forms of the history display's previous and next point sets and of its time step, as
// the history keys need them until the history display puts are built. The five automatic
// slots are column 2 of `hist_disp_dp`; a logged point exists while its creation time is set.
#include "Mmi/put/least/hist_display_steps.h"

#include <algorithm>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "history/hist_cursor.h"
#include "ids/screens.h"

namespace {

constexpr int SLOTS = 5;
constexpr int LDP_COUNT = 600;
constexpr int AUTO = 2;

// Seconds of a rate code; 0 for a code without a rate.
int32_t Seconds(int32_t code) { return std::max<int32_t>(0, Hist_sample_interval(code)); }

bool Exists(int ldp) { return Db_getval(hist_ldp_create_time, ldp) != 0; }

int Type_of(int ldp) { return ldp >= 1 && ldp <= LDP_COUNT ? Db_getval(hist_ldp_node_type, ldp) : 1; }

}  // namespace

void Set_hist_display_auto_next()
{
    int a = 0;
    for (int s = SLOTS; s >= 1 && a == 0; --s) a = Db_getval(hist_disp_dp, s, AUTO);
    const int t = Type_of(a);
    const int have = Db_getval(hist_num_of_ldps);
    int j = 1;
    for (int n = a + 1; n <= LDP_COUNT && j <= SLOTS && j <= have; ++n) {
        if (!Exists(n) || Db_getval(hist_ldp_node_type, n) != t) continue;
        Gl_putval(n, hist_disp_dp, j, AUTO);
        ++j;
    }
    if (j > 1)
        for (; j <= SLOTS; ++j) Gl_putval(0, hist_disp_dp, j, AUTO);
    refresh_mode = REFRESH_CLEAR;
}

void Set_hist_display_auto_prev()
{
    const int a = Db_getval(hist_disp_dp, 1, AUTO);
    const int t = Type_of(a);
    int j = SLOTS;
    for (int n = a - 1; n >= 1 && j >= 1; --n) {
        if (n > LDP_COUNT || !Exists(n) || Db_getval(hist_ldp_node_type, n) != t) continue;
        Gl_putval(n, hist_disp_dp, j, AUTO);
        --j;
    }
    refresh_mode = REFRESH_CLEAR;
}

void Step_hist_display_time(int forward)
{
    if (Db_getval(hist_disp_sampling_realtime) != 0) Gl_putval(0, hist_disp_sampling_realtime);
    const int32_t n = current_screen_id == SCN_10_0501 ? 12 : Db_getval(hist_disp_graph_num_of_samples);
    const int32_t d = Seconds(Db_getval(hist_disp_display_rate));
    const int32_t u = Db_getval(hist_disp_scroll_rate);
    int32_t step = 0;
    if (u == 12) step = d;
    else if (u == 13) step = n * d / 2;
    else if (u == 14) step = n * d;
    else if (u >= 1 && u <= 11) step = Seconds(u);
    const int32_t start = Db_getval(hist_disp_start_time);
    Gl_putval(forward ? start + step : start - step, hist_disp_start_time);
    refresh_mode = REFRESH_CLEAR;
}
