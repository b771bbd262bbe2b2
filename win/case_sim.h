// The case-controller simulator without Qt: eight case controllers of the 52x series at node
// addresses 1 to 8, each row showing the controller's name, its case temperature (the stored
// value in tenths, no unit conversion) and its regulator state, and taking a slider position,
// typed digits or a state chosen from the list as global writes of the database. The window of
// win/qt/case_sim_window.* shows what this module computes.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int CASE_ROWS = 8;
inline constexpr uint16_t CASE_STATE_LIST = 6315;
inline constexpr int CASE_SIM_COMMAND = 3466;
inline constexpr unsigned CASE_SIM_TIMER = 122;
inline constexpr const char* CASE_SIM_SECTION = "52X Simulator";
inline constexpr const char* CASE_SIM_OPEN_KEY = "Sim52Board";

// The window's record; it outlives the window.
struct case_sim_state {
    bool open;
    uint8_t bold;               // set at program start
    int focus_row;              // 0 to 7
    bool focus_list;            // the list column has the focus (else the slider column)
    int client_w, client_h;
    char typed[CASE_ROWS][7];
};
case_sim_state* Case_sim_state();
// Back to the program-start state.
void Reset_case_sim_state();

// The OCTL index of the controller at node address row + 1 (0: none there).
uint8_t Case_row_bpidx(int row);

struct case_row_view {
    uint8_t bpidx;
    char name[24];        // "<empty>" without a controller
    int16_t tenths;       // the stored case temperature
    char value[16];       // "-12.5"
    int state;            // regulator state; the list's first value without a controller
    int list_item;        // state - first value; -1 when the state is outside the list
};
// Reads row 0 to 7; false for a bad row.
bool Case_read_row(int row, case_row_view* out);

// The state list's texts in the current language, its count and the value of its first item.
int Case_state_texts(const char** out, int max, int* first_value);

// Row r's slider at position (0 to 6000): writes position - 1000 for a controller (nothing
// and 0 without one), keeps it as the typed entry and gives its text. Returns the value.
int32_t Case_slider_moved(int row, int position, char* value, size_t size);
// A key typed into row r's slider as the sensor board takes it; the value is written for a
// controller and *slider_pos follows. False for other keys.
bool Case_typed_key(int row, char key, int* slider_pos, char* value, size_t size);
void Case_clear_typed(int row);
// The list of row r reports item k chosen (-1 none): writes the list's first value + k to the
// controller's regulator state. Returns whether it wrote.
bool Case_state_chosen(int row, int item);

// Tab (backward for Shift+Tab) from (row, list column): the next row in the same column, and
// from row 7 to row 0 in the other column (from row 0 back to row 7 in the other column).
void Case_next_focus(int row, bool list, bool backward, int* next_row, bool* next_list);

// The point title "OVL - %s (%s)" with the name cut to 18 characters and the value to 8.
char* Case_point_title(const char* name, const char* value, char* out, size_t size);

// Layout for a client W x H with text height h and average character width c.
struct case_rect {
    int x, y, w, h;
};
struct case_layout {
    int font_height;  // H / 13
    case_rect list[CASE_ROWS], name[CASE_ROWS], slider[CASE_ROWS], value[CASE_ROWS];
};
void Case_compute_layout(int W, int H, int h, int c, case_layout* out);

struct case_place {
    int x, y, w, h;
};
// Opening: "bold" (0 clears the flag) and the position keys.
void Case_read_settings(case_place* place);
void Case_write_place(const case_place& p);
void Case_write_open_key(bool open);
uint8_t Case_toggle_bold();
