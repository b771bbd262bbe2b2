// The defrost map without Qt (see defrost_map.h).
#include "win/defrost_map.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/defrost_schedule.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "network/rlm.h"
#include "text/phrases.h"
#include "win/board_sim.h"

// Collects the scheduled defrosts of the circuits from the database into rows and a count per
// minute of the day, and supplies what a window needs to draw them and react to the mouse.
// BuildDefrostMap must run first, and again after a filter or schedule change, because names,
// tips, the histogram scale and double clicks read the rows and counts it left. Map_compute_layout
// turns the window size into the geometry that the drawing and hit-test functions share. A double
// click selects the row's circuit and opens its schedule screen.
defrost_row defrost_rows[MAP_MAX_ROWS];
// Defrosts running in each minute, over the rows that passed the filters; a counter stops at 255.
uint8_t defrost_occupancy[MAP_MINUTES];
int32_t defrost_max_occupancy;
// 0 shows all racks; otherwise BuildDefrostMap keeps the rack whose 1-based slot equals it.
int32_t map_rack_filter;
// 1 keeps electric defrosts only; BuildDefrostMap treats other values as no filter.
int32_t map_kind_filter;

namespace {

constexpr const char* SECTION = "DefMap";
constexpr int KIND_ELECTRIC = 4;
constexpr int MAX_RACKS = 5;
constexpr int MAX_GROUPS = 5;
constexpr int MAX_CIRCUITS = 40;

// Phrases of the texts.
constexpr uint16_t PH_ALL_DEFROST = 238;
constexpr uint16_t PH_ALL_RACKS = 240;
constexpr uint16_t PH_DEFROST_MAP = 798;
constexpr uint16_t PH_DEFROSTS_PER_DAY = 816;
constexpr uint16_t PH_DURATION = 978;
constexpr uint16_t PH_ELECTRIC = 1042;
constexpr uint16_t PH_MINUTES = 1846;
constexpr uint16_t PH_RACK = 2428;
constexpr uint16_t PH_SCHEDULED = 2609;
constexpr uint16_t PH_TIME = 2980;

int row_count;

// The number of evaporators of a circuit, by its kind.
int Evaporators_of(int g, int c)
{
    // BuildDefrostMap adds this up to number the evaporators of a rack, so a wrong count for one
    // kind shifts first_evaporator of the circuits after it.
    switch (Db_getval(rfct_type, g, c)) {
    case 0: return Db_getval(rfct_num_of_sensors_per_circ, g, c);
    case 2: return Db_getval(rf52_num_of_qrc521s_in_circ, g, c);
    case 3: return 0;
    case 4: return Db_getval(rfdm_num_of_dm_in_circ, g, c);
    case 5: return Db_getval(rfdc_num_of_dc_in_circ, g, c);
    case 6: return Db_getval(rfgn_num_of_gn_in_circ, g, c);
    default: return 1;
    }
}

// The start time n (0-based) of a circuit as minutes since midnight.
int Start_minute(uint16_t pnum, int g, int c, int n)
{
    // Times are stored as hhmm: 630 becomes 6 * 60 + 30 = 390. For gsp_sched_ontime the time is
    // found in two steps, from the circuit's first node to its schedule number to the start. A
    // missing node or schedule, or a negative time, gives 0, midnight.
    int32_t hhmm = 0;
    if (pnum == gsp_sched_ontime) {
        const int node = Db_getval(rfgn_addr, g, c, 1);
        if (node != 0) {
            const int sched = Db_getval(octl_gsp_defrost, BPINDEX, node);
            if (sched != 0) hhmm = Db_getval(gsp_sched_ontime, sched, n + 1);
        }
    } else {
        hhmm = Db_getval(pnum, g, c, n + 1);
    }
    if (hhmm < 0) hhmm = 0;
    return int(hhmm / 100 * 60 + hhmm % 100);
}

void Add_tip_line(map_tip* t, bool bold, int column, int line, const char* fmt, ...)
    __attribute__((format(printf, 5, 6)));
void Add_tip_line(map_tip* t, bool bold, int column, int line, const char* fmt, ...)
{
    // Lines beyond MAP_TIP_LINES are dropped silently, and vsnprintf cuts a long text to the
    // field.
    if (t->count >= MAP_TIP_LINES) return;
    map_tip_line& l = t->lines[t->count++];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(l.text, sizeof l.text, fmt, ap);
    va_end(ap);
    l.bold = bold;
    l.column = column;
    l.line = line;
}

}  // namespace

int BuildDefrostMap()
{
    std::memset(defrost_occupancy, 0, sizeof defrost_occupancy);
    defrost_max_occupancy = 0;
    row_count = 0;
    const int racks = Db_getval(refr_num_of_racks);
    int met = 0;
    // Slots may have gaps, so the loop counts the racks it meets: with 2 racks in slots 1 and 4 it
    // ends after slot 4. The count comes before the filter, which therefore cannot change where
    // the search ends.
    for (int slot = 0; slot < MAX_RACKS && met < racks; ++slot) {
        if (Db_getval(refr_rack_exists, slot + 1) == 0) continue;
        ++met;
        if (map_rack_filter != 0 && map_rack_filter != slot + 1) continue;
        // Numbering restarts at 1 for each rack.
        int evaporator = 1;
        const int positions = std::clamp<int32_t>(Db_getval(refr_num_of_sctn_grps_per_rack, slot + 1), 0, MAX_GROUPS);
        for (int pos = 1; pos <= positions; ++pos) {
            const int g = Db_getval(refr_sctn_grp_index, slot + 1, pos);
            if (g < 1 || g > MAX_GROUPS) continue;
            const int circuits = std::clamp<int32_t>(Db_getval(rfct_num_of_circuits, g), 0, MAX_CIRCUITS);
            for (int c = 1; c <= circuits; ++c) {
                int32_t kind = 0, count = 0, duration = 0;
                uint16_t start_pnum = 0;
                Defrost_schedule_of(g - 1, c - 1, &kind, &count, &duration, &start_pnum);
                const bool wanted = count > 0 && (map_kind_filter != 1 || kind == KIND_ELECTRIC);
                // A circuit that finds the table full gets no row and is left out of the histogram
                // too, so both show the same set.
                if (wanted && row_count < MAP_MAX_ROWS && start_pnum != 0) {
                    defrost_row& r = defrost_rows[row_count++];
                    r = defrost_row{};
                    r.rack_slot = slot;
                    r.suction_group = g - 1;
                    r.circuit = c - 1;
                    r.duration = std::max<int32_t>(duration, 0);
                    r.per_day = std::min<int32_t>(count, MAP_MAX_STARTS);
                    r.first_evaporator = evaporator;
                    for (int n = 0; n < r.per_day; ++n) {
                        const int s = Start_minute(start_pnum, g, c, n);
                        r.starts[n] = s;
                        // The end minute is not counted: start 390 with duration 45 fills 390 to
                        // 434. The second bound keeps a defrost running past midnight inside the
                        // array.
                        for (int m = s; m < s + r.duration && m < MAP_MINUTES; ++m) {
                            if (defrost_occupancy[m] < 255) ++defrost_occupancy[m];
                            defrost_max_occupancy = std::max<int32_t>(defrost_max_occupancy, defrost_occupancy[m]);
                        }
                    }
                }
                // Outside the test above, because circuits without a wanted defrost still take up
                // evaporator numbers.
                evaporator += Evaporators_of(g, c);
            }
        }
    }
    return row_count;
}

int Defrost_map_rows() { return row_count; }

int32_t Map_current_day_minute() { return Db_getval(syst_current_day_min); }

// Reading clears the flag, so one change is reported to one caller only.
bool Map_take_changed()
{
    const bool changed = bDefrostChanged != 0;
    bDefrostChanged = 0;
    return changed;
}

char* Map_row_name(int row, char* out, size_t size)
{
    if (size == 0) return out;
    out[0] = '\0';
    if (row < 0 || row >= row_count) return out;
    return Evap_point_name(out, size, defrost_rows[row].suction_group + 1, defrost_rows[row].circuit + 1);
}

// Example: W 1000, H 600 and char_h 16 give L 10, R 980, T 30, B 530 and rows of 20 pixels, so 25
// lines. hour_w is 880 / 24 = 36, name_w is 970 - 864 = 106 and x0 is 116. The hit tests below
// repeat some of these margins as plain numbers, so change them together.
void Map_compute_layout(int W, int H, int char_w, int char_h, map_layout* l)
{
    *l = map_layout{};
    l->W = W;
    l->H = H;
    l->L = 10;
    l->T = 30;
    l->R = W - 20;
    l->B = H - 70;
    l->row_h = char_h + 4;
    l->lines = l->row_h > 0 ? std::max(0, (l->B - l->T) / l->row_h) : 0;
    l->hour_w = std::max(0, (l->R - l->L - 90) / 24);
    // The name column takes the pixels left over by rounding hour_w down, so the 24 hours end
    // exactly at R.
    l->name_w = std::max(90, (l->R - l->L) - 24 * l->hour_w);
    l->x0 = l->L + l->name_w;
    l->histogram = {l->x0, l->B + 10, l->R - l->x0, (H - 10) - (l->B + 10)};
    l->scroll_bar = {W - 19, 30, 16, H - 100};
    l->rack_combo = {10, H - 60, 17 * char_w, 200};
    l->kind_combo = {10, H - 31, 17 * char_w, 200};
}

// Both ends are scaled from midnight and rounded separately, so rounding errors do not add up.
// With hour_w 36, start 360 and duration 180 run from 216 to 324; the added pixel makes the width
// 109 and keeps a bar of duration 0 visible.
map_rect Map_bar(const map_layout& l, int y, int char_h, int start, int duration)
{
    const double axis = 24.0 * l.hour_w;
    const int a = int(double(start) / 1440.0 * axis);
    const int b = int(double(start + duration) / 1440.0 * axis);
    const int top = y - char_h - 2;
    return {l.x0 + a, top, b + 1 - a, (y - 1) - top};
}

int Map_time_x(const map_layout& l, int day_minute)
{
    return int(l.x0 + double(day_minute) * l.hour_w / 60.0 + 1.0);
}

// Pixels per defrost, chosen so that the busiest minute fills the histogram: height 50 and maximum
// 4 give 12.5. The fixed value avoids dividing by zero on an empty map.
double Map_histogram_unit(const map_layout& l)
{
    if (defrost_max_occupancy == 0) return 2.0;
    return double(l.histogram.h) / double(defrost_max_occupancy);
}

double Map_minute_width(const map_layout& l) { return double(l.R - l.x0) / 1440.0; }

int Map_scroll_max(const map_layout& l, int rows) { return std::max(0, rows - l.lines); }

// On the axis, x is scaled to the day: with W 1000 and name_w 106, x 548 gives 1440 * 432 / 864 =
// 720. Off the axis, the half of the day last hovered decides which end is returned.
int Map_hovered_minute(const map_layout& l, int x, int last_minute)
{
    if (x - 10 > l.name_w && x < l.W - 20) {
        const int span = l.W - l.name_w - 30;
        if (span <= 0) return 0;
        return std::clamp(int(1440.0 * (x - 10 - l.name_w) / span), 0, MAP_MINUTES - 1);
    }
    return last_minute > 720 ? MAP_MINUTES - 1 : 0;
}

bool Map_over_histogram(const map_layout& l, int x, int y)
{
    return y > l.H - 60 && y < l.H - 10 && x >= l.x0 && x <= l.W - 20;
}

// With scroll 5 and rows of 20 pixels, y 75 gives 5 + 2 = 7. Points outside the list area or below
// the last row give -1.
int Map_hovered_row(const map_layout& l, int x, int y, int scroll, int rows)
{
    if (x < 10 || x > l.W - 20 || y < 30 || y > l.H - 70 || l.row_h <= 0) return -1;
    const int row = scroll + int(double(y - 30) / l.row_h);
    return row >= 0 && row < rows ? row : -1;
}

void Map_histogram_tip(int minute, map_tip* t)
{
    *t = map_tip{};
    minute = std::clamp(minute, 0, MAP_MINUTES - 1);
    Add_tip_line(t, false, 0, 0, "%s: %02d:%02d", Get_phrase(PH_TIME), minute / 60, minute % 60);
    Add_tip_line(t, false, 0, 1, "%s: %d", Get_phrase(PH_SCHEDULED), int(defrost_occupancy[minute]));
    t->width_chars = 15;
    t->height_chars = 2.5;
}

bool Map_row_tip(int row, int minute, bool right_of_axis, map_tip* t)
{
    *t = map_tip{};
    if (row < 0 || row >= row_count) return false;
    const defrost_row& r = defrost_rows[row];
    char rack_id[8] = {};
    Db_gets(rack_id, refr_racks_id, r.rack_slot + 1);
    char name[40];
    Evap_point_name(name, sizeof name, r.suction_group + 1, r.circuit + 1);
    Add_tip_line(t, false, 0, 0, "%s %s", Get_phrase(PH_RACK), rack_id);
    Add_tip_line(t, false, 0, 1, "%s", name);
    Add_tip_line(t, false, 0, 2, "%s", "");
    Add_tip_line(t, false, 0, 3, "%s: %d", Get_phrase(PH_DEFROSTS_PER_DAY), int(r.per_day));
    Add_tip_line(t, false, 0, 4, "%s: %d %s", Get_phrase(PH_DURATION), int(r.duration), Get_phrase(PH_MINUTES));
    for (int n = 0; n < r.per_day; ++n) {
        const int s = r.starts[n];
        // The end may pass midnight; % 24 then wraps the hour shown, so 23:50 plus 30 minutes ends
        // at 00:10.
        const int e = s + r.duration;
        const bool hit = right_of_axis && minute >= s && minute <= e;
        const int column = n < 6 ? 0 : 1;
        const int line = n < 6 ? 5 + n : 5 + (n - 6);
        if (hit) {
            Add_tip_line(t, true, column, line, "%02d:%02d-%02d:%02d", s / 60 % 24, s % 60, e / 60 % 24, e % 60);
        } else {
            Add_tip_line(t, false, column, line, "%02d:%02d - %02d:%02d", s / 60 % 24, s % 60, e / 60 % 24,
                         e % 60);
        }
    }
    t->width_chars = r.per_day >= 7 ? 31 : 22;
    t->height_chars = 12;
    return true;
}

// 0 means that the kind has no schedule screen here; Map_double_click then selects the circuit but
// stays on the current screen.
uint16_t Map_schedule_screen(int circuit_kind)
{
    switch (circuit_kind) {
    case 0: return 5656;
    case 2: return 5661;
    case 4: return 5675;
    case 5: return 5668;
    default: return 0;
    }
}

void ShowLcdScreen(uint16_t screen_id)
{
    // Looked up before anything is changed, so an unknown id leaves the dialog and screen as they
    // were. The exf call and History_push come before the current screen variables are replaced,
    // while these still describe the screen being left.
    const screen_rec* rec = Get_screen_rec(screen_id);
    if (rec == nullptr) return;
    End_dialog();
    if (current_screen != nullptr) Call_exf(current_screen->exf);
    History_push(1);
    page_num = 1;
    page_offset = 0;
    current_screen_id = screen_id;
    current_screen = rec;
    refresh_mode = 5;
    Refresh_screen();
}

uint16_t Map_double_click(int row)
{
    if (row < 0 || row >= row_count) return 0;
    const defrost_row& r = defrost_rows[row];
    for (int slot = 0; slot < MAX_RACKS; ++slot) {
        for (int pos = 1; pos <= MAX_GROUPS; ++pos) {
            if (Db_getval(refr_sctn_grp_index, slot + 1, pos) != r.suction_group + 1) continue;
            cur_dim.index[DIM_RK] = slot + 1;
            cur_dim.index[DIM_SG] = r.suction_group + 1;
            cur_dim.index[DIM_CT] = r.circuit + 1;
            // Cleared before ShowLcdScreen, which pushes an entry of its own; in the other order
            // that entry would be lost.
            History_clear();
            Prepare_evaporator_list();
            current_evaporator = r.first_evaporator;
            const uint16_t screen = Map_schedule_screen(Db_getval(rfct_type, r.suction_group + 1, r.circuit + 1));
            if (screen != 0) ShowLcdScreen(screen);
            return screen;
        }
    }
    return 0;
}

int Map_rack_entries(char (*texts)[32], int max)
{
    int n = 0;
    if (n < max) std::snprintf(texts[n++], 32, "%s", Get_phrase(PH_ALL_RACKS));
    for (int slot = 1; slot <= MAX_RACKS && n < max; ++slot) {
        if (Db_getval(refr_rack_exists, slot) == 0) continue;
        char id[8] = {};
        Db_gets(id, refr_racks_id, slot);
        std::snprintf(texts[n++], 32, "%s %s", Get_phrase(PH_RACK), id);
    }
    return n;
}

// The order matches map_kind_filter, 0 for all and 1 for electric. texts must have room for two
// entries.
int Map_kind_entries(char (*texts)[32])
{
    std::snprintf(texts[0], 32, "%s", Get_phrase(PH_ALL_DEFROST));
    std::snprintf(texts[1], 32, "%s", Get_phrase(PH_ELECTRIC));
    return 2;
}

void Map_check_filters()
{
    if (map_rack_filter < 0 || map_rack_filter > Db_getval(refr_num_of_racks)) map_rack_filter = 0;
    if (map_kind_filter < 0 || map_kind_filter > 1) map_kind_filter = 0;
}

char* Map_title(char* out, size_t size)
{
    char name[40] = {};
    Db_gets(name, syst_qrc38_name);
    std::snprintf(out, size, "%s %s", name, Get_phrase(PH_DEFROST_MAP));
    return out;
}

void Map_read_place(map_place* p)
{
    p->x = Window_place_get(SECTION, 'x');
    p->y = Window_place_get(SECTION, 'y');
    p->w = Window_place_get(SECTION, 'w');
    p->h = Window_place_get(SECTION, 'h');
}

// With size_too false, the stored width and height keep their earlier values. The keys must match
// those in Map_read_place.
void Map_write_place(const map_place& p, bool size_too)
{
    Window_place_put(SECTION, 'x', p.x);
    Window_place_put(SECTION, 'y', p.y);
    if (!size_too) return;
    Window_place_put(SECTION, 'w', p.w);
    Window_place_put(SECTION, 'h', p.h);
}
