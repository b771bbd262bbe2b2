// The history display lines: the trend graph of the shown slots, the name of a slot's logged
// point, and the entry functions of the sample and statistics screens that fill the slots.
#include <algorithm>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/graphs.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "history/point_names.h"
#include "history/trend_requests.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"

void Get_history_graph_anlg() { Draw_history_graph(1); }
void Get_history_graph_digi() { Draw_history_graph(0); }

// The name of the logged point shown in slot o (1-5) of the current view.
void Get_hist_display_datapoint_name()
{
    Reset_line_value();
    line_value.kind = LINE_KIND_TEXT;
    const int slot = global_v_fld ? global_v_fld->o : 0;
    const int view = std::clamp<int32_t>(Db_getval(hist_disp_auto_view), 0, 1) + 1;
    const int ldp = slot >= 1 && slot <= TREND_SLOTS ? Db_getval(hist_disp_dp, slot, view) : 0;
    char name[HIST_NAME_SIZE] = {};
    if (ldp >= 1 && ldp <= 600 && Db_getval(hist_ldp_create_time, ldp) != 0) Hist_ldp_name(name, ldp);
    else std::strncpy(name, Get_phrase(FPH_Not_configured), sizeof name - 1);
    std::strncpy(line_value.text, name, LINE_VALUE_TEXT_SIZE - 1);
}

// The Point line of the history screens shows and edits the logged point of the first display
// slot in the view in use, the point whose name stands beside it: hist_disp_dp of slot 1, its
// item (the column) 1 in the manual view and 2 in the automatic one. The item is set on the
// screen's working copy at every build, so a change of view between builds is followed.
static void Select_display_slot()
{
    cur_dim.index[DIM_HDISP] = 1;
    const auto column = uint16_t(std::clamp<int32_t>(Db_getval(hist_disp_auto_view), 0, 1) + 1);
    for (int i = 0; i < screen_copy.field_count && i < SCREEN_FIELD_MAX; ++i)
        if (v_fld[i].pnum == hist_disp_dp) v_fld[i].o = column;
}

namespace {

// The points of the five slots and the display rate when the samples were last retrieved.
int32_t retrieved_points[TREND_SLOTS];
int32_t retrieved_rate = 0;

void Note_points()
{
    const int view = std::clamp<int32_t>(Db_getval(hist_disp_auto_view), 0, 1) + 1;
    for (int k = 0; k < TREND_SLOTS; ++k) retrieved_points[k] = Db_getval(hist_disp_dp, k + 1, view);
    retrieved_rate = Db_getval(hist_disp_display_rate);
}

// Refresh callback of the sample screens: a slot given another point, or a display rate changed
// (on the screen's own lines, by another unit or from the console), is fetched again through a
// rebuild, whose entry retrieves the samples at the times of the new rate; otherwise the window
// follows the present.
void Follow_trend_slots()
{
    const int32_t before[TREND_SLOTS] = {retrieved_points[0], retrieved_points[1], retrieved_points[2],
                                         retrieved_points[3], retrieved_points[4]};
    const int32_t rate_before = retrieved_rate;
    Note_points();
    if (!std::equal(before, before + TREND_SLOTS, retrieved_points) || rate_before != retrieved_rate) {
        Raise_refresh_mode(REFRESH_CLEAR);
        return;
    }
    Trend_check_realtime();
}

}  // namespace

void Retrieve_history_samples()
{
    Select_display_slot();
    if (refresh_mode != REFRESH_REBUILD) Set_msg_timeout(0);
    screen_refresh_hook = Follow_trend_slots;
    Note_points();
    Retrieve_samples();
}

void Retrieve_history_stats()
{
    Select_display_slot();
    if (refresh_mode != REFRESH_REBUILD) Set_msg_timeout(0);
    Request_hist_stats();
}
