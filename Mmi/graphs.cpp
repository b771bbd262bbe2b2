// Graphs and bars (see the header).
//
// Each graph blanks and frames its plot area, takes that area as the viewport of every line
// it draws, and maps its data onto it with Scale_to_pixels: sample indexes across, values
// down from the top of the value axis (a negative span, so larger values lie higher). Missing
// samples (below -2000000000) break a trace into separate polylines.
#include "Mmi/graphs.h"

#include <algorithm>
#include <cstdio>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/draw.h"
#include "Mmi/fonts.h"
#include "Mmi/lcd_frame.h"
#include "history/hist_store.h"
#include "history/point_names.h"
#include "kernel/shell.h"

// Draws trends, zone limits and bars as pixel lines and boxes on the LCD. The history graph takes
// two calls, one for analog traces and one for digital bands; both count the points of both kinds,
// so they agree on how the plot rows are split. The graphs scale their points in place in static
// buffers, which rules out overlapping calls. The bars work out their pixels directly, and the
// three-argument forms take the remaining inputs from the bar_* globals, which must be filled
// first.
const int32_t graph_step_thresholds[GRAPH_STEP_COUNT] = {20, 30, 40, 80, 150, 300, 400, 760, 1500, 3000, 4000};
// Paired by index with the thresholds: the last threshold that the range reaches selects the step,
// so both tables must stay in ascending order. A range of 100 reaches 20, 30, 40 and 80 and gets
// step 10.
const int32_t graph_step_sizes[GRAPH_STEP_COUNT] = {2, 4, 5, 10, 20, 40, 50, 100, 200, 400, 500};

int32_t bar_graph_rows = 1;
int32_t bar_graph_start = 0;
int32_t bar_graph_end = 0;
int32_t bar_graph_border = 0;
int32_t bar_sched_rows = 1;
int32_t bar_sched_count = 0;
int32_t bar_sched_begin = 0;
int32_t bar_sched_end = 1440;
int32_t bar_sched_start[BAR_SCHED_MAX] = {};
int32_t bar_sched_stop[BAR_SCHED_MAX] = {};

namespace {

constexpr int CW = LCD_CELL_WIDTH;
constexpr int CH = LCD_CELL_HEIGHT;
constexpr int SLOTS = 5;
constexpr int MAX_LDP = 600;
// Sizes the sample buffers below, so the sample count is clamped to it before they are filled.
constexpr int MAX_SAMPLES = 60;
constexpr int PARAM_TYPE_DIGITAL = 2;
constexpr int ATTR_GRAPH = 2;
constexpr int ATTR_TRACE = 3;
constexpr int ATTR_NZ_LIMITS = 5;
constexpr int ATTR_NZ_CURSOR = 4;
constexpr int NZ_SAMPLES = 360;
constexpr int DAY_MINUTES = 1440;

// The plot area with its data ranges.
struct plot {
    gfx_rect vp;
    gfx_range range;
};

// Pixel position of a data point (sample index, value) in the plot.
gfx_point To_pixels(const plot& p, int32_t x, int32_t y)
{
    gfx_line l{};
    l.x = x;
    l.y = y;
    l.viewport = &p.vp;
    Scale_to_pixels(&l, &p.range, SCALE_X | SCALE_Y);
    return {l.x, l.y};
}

// One segment from (x, y) by signed offsets: a negative dx or dy runs left or up, which the ticks
// on the right and bottom edges use.
void Line(int x, int y, int dx, int dy, int attr, const gfx_rect* vp = nullptr)
{
    gfx_line l{};
    l.x = x;
    l.y = y;
    l.dx = dx;
    l.dy = dy;
    l.viewport = vp;
    l.attr = attr;
    l.count = 1;
    Draw_line(&l);
}

// A polyline through n data points, scaled in place.
void Polyline(const plot& p, gfx_point* pts, int n, int attr)
{
    // A trace whose first samples are missing hands over an empty run here.
    if (n <= 0) return;
    gfx_line l{};
    l.viewport = &p.vp;
    l.attr = attr;
    l.count = n;
    l.points = pts;
    Scale_to_pixels(&l, &p.range, SCALE_POINTS_X | SCALE_POINTS_Y);
    if (n == 1) {
        // A lone sample is a single point.
        l.x = pts[0].x;
        l.y = pts[0].y;
    }
    Draw_line(&l);
}

// Blanks and frames a cell area; with open_top the frame shares the top line of the area
// above. Returns the area as a pixel viewport.
gfx_rect Plot_area(int col, int row, int width, int height, bool open_top)
{
    Fill_cells(col, row, width, height, ATTR_GRAPH);
    if (open_top) Draw_box_pixels(col * CW, row * CH, width * CW, height * CH, 1, ATTR_GRAPH, 1);
    else Draw_box_cells(col, row, width, height, 1, ATTR_GRAPH, 0);
    return {col * CW, row * CH, width * CW, height * CH};
}

// The value axis of an analog graph: step and range as whole steps where they divide.
void Analog_axis(int32_t min, int32_t max, int32_t* step, int32_t* range)
{
    int32_t r = max - min;
    if (r < 1) r = 1;   // an empty or inverted range still draws a one-unit axis
    int32_t s = 1;
    for (int i = 0; i < GRAPH_STEP_COUNT; ++i)
        if (r >= graph_step_thresholds[i]) s = graph_step_sizes[i];
    // The remainder test widens the axis. A range of 105 has step 10 and ten steps, 5 are left
    // over, so it grows to 11 steps and 110.
    int32_t n = std::max<int32_t>(1, r / s);
    if (r % n != 0) {
        ++n;
        r = n * s;
    }
    *step = s;
    *range = r;
}

// Slot k keeps its own legend line, 10 pixels per slot, even when lower slots are empty. The
// attribute matches the one the trace is drawn with, including 0 for digital points in the device
// style.
void Legend(int k, bool digital)
{
    if (bAmxStyle) {
        Line(8, 15 + 10 * k, 16, 0, digital ? 0 : ATTR_TRACE + k);
        return;
    }
    gdi_rect swatch{8, 11 + 10 * k, 16, 8, 0, ATTR_GRAPH};
    GdiFillRect(&swatch);
    Line(10, 15 + 10 * k, 12, 0, ATTR_TRACE + k);
}

}  // namespace

void Draw_axis_label(int32_t value, int col, int y, int wide)
{
    if (!bAmxStyle) {
        GdiAxisLabel(value, col, y);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%4d", int(value));
    const int chars = wide ? 4 : 1;
    for (int i = 0; i < chars && text[i]; ++i) {
        const uint8_t* rows = Font_small_rows(uint8_t(text[i]));
        const int x0 = (col + i) * CW;
        // The top bit of a row byte is its leftmost pixel. Clear bits are written as 0 too, so the
        // label replaces what lay under it.
        for (int r = 0; r < LCD_FONT_SMALL_ROWS; ++r)
            for (int b = 0; b < CW; ++b)
                Set_frame_pixel(x0 + b, y - 5 + r, (rows[r] & (0x80 >> b)) ? 2 : 0);
    }
}

void Draw_history_graph(int analog)
{
    const int32_t view = std::clamp<int32_t>(Db_getval(hist_disp_auto_view), 0, 1) + 1;
    int32_t ldp[SLOTS];
    bool digital[SLOTS];
    int a = 0, d = 0;
    for (int k = 0; k < SLOTS; ++k) {
        ldp[k] = Db_getval(hist_disp_dp, k + 1, view);
        // The error flag belongs to the read just above, so it is tested before another read. An
        // empty slot becomes 0, and the type lookup below skips it.
        if (last_get_err != AOK || ldp[k] < 1 || ldp[k] > MAX_LDP) ldp[k] = 0;
        digital[k] = ldp[k] && Db_getval(hist_ldp_param_type, ldp[k]) == PARAM_TYPE_DIGITAL;
        if (ldp[k]) ++(digital[k] ? d : a);
    }
    if ((analog && a == 0) || (!analog && d == 0)) return;

    // Both kinds share 14 rows from row 6, one row per digital point. With three analog and two
    // digital points the traces take rows 6 to 17 and the bands rows 18 and 19; a kind on its own
    // gets all 14.
    const int row = analog ? 6 : (a > 0 ? 20 - d : 6);
    const int height = analog ? 14 - d : (a > 0 ? d : 14);
    const bool under = !analog && a > 0;
    plot p{Plot_area(1, row, 38, height, under), {}};
    // The lower limit of 5 keeps the horizontal span, samples - 1, above zero.
    const int samples = std::clamp<int32_t>(Db_getval(hist_disp_graph_num_of_samples), 5, MAX_SAMPLES);

    int32_t step, range, bottom;
    if (analog) {
        bottom = Db_getval(hist_disp_graph_min);
        Analog_axis(bottom, Db_getval(hist_disp_graph_max), &step, &range);
    } else {
        // Each band is 10 units high, so the tick marks fall on the borders between bands.
        step = 10;
        range = 10 * d;
        bottom = 0;
    }
    const int32_t top = bottom + range;
    p.range = {0, top, samples - 1, -range};

    for (int32_t v = bottom + step; v < top; v += step) {
        const int y = To_pixels(p, 0, v).y;
        Line(p.vp.x, y, 4, 0, ATTR_GRAPH);
        Line(p.vp.x + p.vp.width - 1, y, -4, 0, ATTR_GRAPH);
        if (analog) Draw_axis_label(v, 2, y, 1);
    }
    const int tick = analog ? 4 : 2;
    for (int s = samples - 2; s >= 1; --s) {
        const int x = To_pixels(p, s, top).x;
        // Under an analog plot the top edge is shared, and the bottom ticks of that plot already
        // mark it.
        if (!under) Line(x, p.vp.y, 0, tick, ATTR_GRAPH);
        Line(x, p.vp.y + p.vp.height - 1, 0, -tick, ATTR_GRAPH);
    }
    for (int k = 0; k < SLOTS; ++k)
        if (ldp[k]) Legend(k, digital[k]);

    static gfx_point pts[MAX_SAMPLES];
    int band = 0;
    for (int k = 0; k < SLOTS; ++k) {
        if (!ldp[k] || digital[k] == bool(analog)) continue;
        const int attr = (bAmxStyle && digital[k]) ? 0 : ATTR_TRACE + k;
        int32_t v[MAX_SAMPLES];
        for (int i = 0; i < samples; ++i) v[i] = Db_getval(hist_disp_sample_buf, k + 1, i + 1);
        if (analog) {
            const int32_t type = Db_getval(hist_ldp_data_type, ldp[k]);
            // The finer axis goes into a copy because other traces still need the whole-unit one.
            // On an axis of 0 to 100, a converted 725 is placed on 0 to 1000, at the height of
            // 72.5.
            plot tp = p;
            if (type == 2 || type == 15) {
                // Converted samples are tenths: the axis is taken ten times finer.
                tp.range.y0 *= 10;
                tp.range.y_span *= 10;
                for (int i = 0; i < samples; ++i)
                    if (!Is_no_data(v[i])) v[i] = Hist_sample_to_display_int(v[i], ldp[k]);
            }
            for (int i = 0; i < samples;) {
                int n = 0;
                // The sample index is kept as x, so a gap keeps its width on the graph.
                for (; i < samples && !Is_no_data(v[i]); ++i) pts[n++] = {i, v[i]};
                Polyline(tp, pts, n, attr);
                while (i < samples && Is_no_data(v[i])) ++i;
            }
            continue;
        }
        // Bands count digital points, not slots, so empty slots leave no hole. The first is
        // centred on 5, the lowest band, the next on 15.
        const int32_t centre = band * 10 + 5;
        ++band;
        const int cy = To_pixels(p, 0, centre).y;
        const int c = a > 0 ? 4 : 12;
        for (int i = 0; i < samples;) {
            while (i < samples && Is_no_data(v[i])) ++i;
            if (i >= samples) break;
            const int first = i;
            while (i < samples && !Is_no_data(v[i])) ++i;
            // The thin centre line covers the whole run of present samples; the boxes below are
            // laid over it where the value is nonzero.
            pts[0] = {first, centre};
            pts[1] = {i - 1, centre};
            Polyline(p, pts, 2, attr);
            if (bAmxStyle && d > 1) Draw_axis_label(k + 1, 0, cy, 0);
            for (int j = first; j < i;) {
                while (j < i && v[j] == 0) ++j;
                if (j >= i) break;
                const int on = j;
                while (j < i && v[j] != 0) ++j;
                const int x0 = To_pixels(p, on, centre).x;
                const int x1 = To_pixels(p, j - 1, centre).x;
                if (bAmxStyle) Draw_box_pixels(x0 + 1, cy - c / 2 + 1, x1 - x0, c, c, attr, 0);
                else Draw_box_pixels(x0, cy - c / 2, x1 - x0 + 2, c + 2, c, attr, 0);
            }
        }
    }
}

void Draw_neutral_zone_graph(int group)
{
    const float nz = Db_getfval(rfsg_neutral_zone_psi, group);
    if (group < 1 || last_get_err != AOK) return;
    const float plus = Db_getfval(rfsg_plus_mult, group);
    const float minus = Db_getfval(rfsg_minus_mult, group);
    plot p{Plot_area(1, 11, 38, 5, false), {}};
    // Heights are in tenths, like the samples below. With a zone of 2 and a plus multiplier of 3,
    // the top is 26, the outer limit 16 and the inner limit 10, which stand for 2.6, 1.6 and 1.0.
    const int32_t top = int32_t(nz * (plus + 10));
    const int32_t bottom = int32_t(-nz * (minus + 10));
    // A zero zone width gives no span to scale by, so the framed area stays empty.
    if (top <= bottom) return;
    p.range = {0, top, NZ_SAMPLES - 1, -(top - bottom)};
    const int32_t limits[4] = {int32_t(nz * (plus + 5)), int32_t(nz * 5), int32_t(-nz * 5),
                               int32_t(nz * (-minus - 5))};
    for (int32_t v : limits) {
        const int y = To_pixels(p, 0, v).y;
        Line(p.vp.x, y, p.vp.width, 0, ATTR_NZ_LIMITS, &p.vp);
    }
    static gfx_point pts[NZ_SAMPLES];
    for (int i = 0; i < NZ_SAMPLES; ++i) {
        const float s = Db_getfval(rfsg_nz_sample, group, i + 1);
        // Half is added away from zero because the cast truncates: -1.26 becomes -13, where the
        // cast alone would give -12.
        pts[i] = {i, int32_t(s * 10 + (s < 0 ? -0.5f : 0.5f))};
    }
    Polyline(p, pts, NZ_SAMPLES, ATTR_TRACE);
    const int x = To_pixels(p, Db_getval(rfsg_nz_cursor, group) - 1, top).x;
    Line(x, p.vp.y, 0, p.vp.height, ATTR_NZ_CURSOR, &p.vp);
}

void Draw_bar_graph(int col, int row, int width, int rows, int from, int to, int border, int attr)
{
    const int x = col * CW + 2;
    const int y = row * CH + 1;
    const int w = width * CW - 3;
    const int h = rows * CH - 2;
    if (w <= 0 || h <= 0) return;
    if (border) Draw_box_pixels(x, y, w, h, 1, attr, 0);
    from = std::clamp(from, 0, 100);
    to = std::clamp(to, 0, 100);
    if (from >= to) return;
    if (width < rows) {
        // A bar taller than wide, counted in cells, grows from the bottom. With 38 pixels of
        // height, 0 to 50 percent gives 20 pixels starting 18 below the top; at 100 percent the
        // extra pixel is cut off by the minimum.
        const int len = std::min((to - from) * h / 100 + 1, h);
        Draw_box_pixels(x, y + h - len - h * from / 100, w, len, std::min(len, w / 2 + 2), attr, 0);
        return;
    }
    const int len = std::min((to - from) * w / 100 + 1, w);
    const int t = std::min(len, h / 2 + 2);
    Draw_box_pixels(x + w * from / 100 - t / 2 + 1, y + 1 - t / 2, len, rows * CH - 3, t, attr, 0);
}

void Draw_bar_graph(int col, int row, int width)
{
    Draw_bar_graph(col, row, width, bar_graph_rows, bar_graph_start, bar_graph_end, bar_graph_border, 0);
}

void Draw_schedule_bar(int col, int row, int width, int rows, int count, int begin, int end,
                       const int32_t* starts, const int32_t* stops, int attr)
{
    const int x0 = col * CW + 2;
    const int w = width * CW - 2;
    const int y0 = row * CH;
    const int h = rows * CH;
    // An empty time window has to stop here, since x_of divides by its length.
    if (w <= 0 || h <= 0 || end <= begin) return;
    Draw_box_pixels(x0, y0, w, h, 1, attr, 0);
    // Times outside the window are held at its edges. Over a full day on 238 pixels, minute 720
    // lies 119 pixels from the left.
    auto x_of = [&](int32_t t) { return x0 + int((std::clamp<int32_t>(t, begin, end) - begin) * w / (end - begin)); };
    // Marks at 6:00, 12:00 and 18:00, one cell high.
    for (int32_t mark : {360, 720, 1080})
        if (mark > begin && mark < end) Line(x_of(mark), y0, 0, CH, attr);
    auto fill = [&](int32_t from, int32_t to) {
        const int xa = x_of(from);
        // A very short period still gets two pixel columns, so it stays visible.
        const int xb = std::max(x_of(to), xa + 2);
        for (int x = xa; x < xb; ++x) Line(x, y0, 0, h, attr);
    };
    count = starts && stops ? std::clamp(count, 0, BAR_SCHED_MAX) : 0;
    for (int k = 0; k < count; ++k) fill(starts[k], stops[k]);
    // The part after midnight reappears at the left: a stop of 1560 also fills minutes 0 to 120.
    // Just the last period is tested, so the one that crosses midnight must come last.
    if (count > 0 && begin == 0 && stops[count - 1] > DAY_MINUTES)
        fill(0, stops[count - 1] - DAY_MINUTES);
}

void Draw_sched_bar(int col, int row, int width)
{
    Draw_schedule_bar(col, row, width, bar_sched_rows, bar_sched_count, bar_sched_begin, bar_sched_end,
                      bar_sched_start, bar_sched_stop, 0);
}
