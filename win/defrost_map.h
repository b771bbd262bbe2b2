// The defrost map without Qt: the day's defrost plan of the simulated controller as rows of
// circuits with their start times, the occupancy of each minute of the day, the chart's
// geometry, what the pointer hovers, the tooltip's lines, the double click that takes the LCD to
// a circuit's defrost-schedule screen, and the window's settings. win/qt/defrost_map_window.*
// draws what it computes. The plan is rebuilt from the parameter database whenever it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int MAP_MAX_ROWS = 200;
inline constexpr int MAP_MAX_STARTS = 12;
inline constexpr int MAP_MINUTES = 1440;

// One row of the chart.
struct defrost_row {
    int32_t rack_slot;        // 0 to 4
    int32_t suction_group;    // 0-based
    int32_t circuit;          // 0-based
    int32_t duration;         // minutes
    int32_t per_day;          // 1 to 12
    int32_t first_evaporator; // 1-based row of the circuit's first evaporator in its rack
    int32_t starts[MAP_MAX_STARTS];  // minutes since midnight
};

extern defrost_row defrost_rows[MAP_MAX_ROWS];
// Defrosts in progress per minute of the day, and the highest count.
extern uint8_t defrost_occupancy[MAP_MINUTES];
extern int32_t defrost_max_occupancy;
// 0 all racks, n only the rack in slot n; 0 all defrosts, 1 electric only. Kept while the
// program runs.
extern int32_t map_rack_filter;
extern int32_t map_kind_filter;

// Rebuilds the rows and the occupancy under the filters; returns the number of rows. Rows
// beyond 200 and starts beyond 12 are dropped; a defrost that runs past midnight is cut at
// minute 1439 in the occupancy.
int BuildDefrostMap();
// The row count of the last build.
int Defrost_map_rows();

// The minute of the day of the controller's clock.
int32_t Map_current_day_minute();
// True when a defrost setting changed since the last call (the changed flag is cleared).
bool Map_take_changed();
// The circuit name of row r of the last build ("" outside it).
char* Map_row_name(int row, char* out, size_t size);

// ---- Geometry, for a client of W x H pixels and the map font's character width and height ----

struct map_rect {
    int x, y, w, h;
};
struct map_layout {
    int W, H;
    int L, T, R, B;       // the chart
    int row_h;            // character height + 4
    int lines;            // row lines that fit
    int hour_w;           // hw
    int name_w;           // cw
    int x0;               // the time axis' left end
    map_rect histogram;   // (x0, B + 10) to (R, H - 10)
    map_rect scroll_bar;
    map_rect rack_combo, kind_combo;
};
void Map_compute_layout(int W, int H, int char_w, int char_h, map_layout* out);
// The x of hour k on the axis.
inline int Map_hour_x(const map_layout& l, int k) { return l.x0 + k * l.hour_w; }
// The bar of a defrost from start minute s for d minutes on the line with baseline y.
map_rect Map_bar(const map_layout& l, int y, int char_h, int start, int duration);
// The x of the current-time marker for a minute of the day.
int Map_time_x(const map_layout& l, int day_minute);
// The histogram's height unit (2 when nothing is scheduled) and minute width.
double Map_histogram_unit(const map_layout& l);
double Map_minute_width(const map_layout& l);
// The scroll range: rows beyond the lines that fit (0 when all fit: the bar is disabled).
int Map_scroll_max(const map_layout& l, int rows);

// ---- Pointer ----

// The minute under pointer x (clamped); outside the axis 1439 when the last minute was above
// 720, else 0.
int Map_hovered_minute(const map_layout& l, int x, int last_minute);
// True when the pointer lies over the histogram.
bool Map_over_histogram(const map_layout& l, int x, int y);
// The row under pointer (x, y) at the scroll position, or -1 (outside the chart or the rows).
int Map_hovered_row(const map_layout& l, int x, int y, int scroll, int rows);

// ---- Tooltip ----

inline constexpr int MAP_TIP_LINES = 24;
struct map_tip_line {
    char text[48];
    bool bold;
    int column;   // 0, or 1 for the second column (starts from the seventh on)
    int line;     // line number within its column, from 0
};
struct map_tip {
    int count;
    map_tip_line lines[MAP_TIP_LINES];
    int width_chars;      // in average character widths
    double height_chars;  // in character heights
};
// The tooltip of the histogram at a minute.
void Map_histogram_tip(int minute, map_tip* out);
// The tooltip of row r with the hovered minute (bold start lines only when right_of_axis).
// False for a row outside the last build.
bool Map_row_tip(int row, int minute, bool right_of_axis, map_tip* out);

// ---- Double click ----

// The screen of a circuit kind's defrost schedule (0 none).
uint16_t Map_schedule_screen(int circuit_kind);
// The double click on row r: selects the rack, suction group and circuit in the menu context,
// clears the screen history, prepares the evaporator list at the row's first evaporator and
// shows the circuit kind's schedule screen. Returns the screen shown, 0 when none (a row whose
// suction group no rack lists, or a kind without a schedule screen).
uint16_t Map_double_click(int row);
// Makes the LCD show a screen: ends a dialog, runs the current screen's exit, pushes the screen
// history and rebuilds the new screen from its first page.
void ShowLcdScreen(uint16_t screen_id);

// ---- Texts and settings ----

// The rack combo box's entries: "All Racks", then "Rack %s" per existing rack slot. Returns the
// count; entry i into texts[i] (size bytes each).
int Map_rack_entries(char (*texts)[32], int max);
// The kind combo box's entries ("All Defrost", "Electric"): 2.
int Map_kind_entries(char (*texts)[32]);
// Filters out of range become 0 (when the window opens).
void Map_check_filters();
// The title: "%s %s" of the controller name and "Defrost Map".
char* Map_title(char* out, size_t size);
struct map_place {
    int x, y, w, h;
};
// The window's outer rectangle from section "DefMap"; writing it (callers skip it while the
// window is minimised or maximised). Move writes only "x" and "y".
void Map_read_place(map_place* out);
void Map_write_place(const map_place& p, bool size_too);
