// The I/O board simulators without Qt: the on/off input, relay output and sensor input boards
// that stand in for the controller's I/O hardware on the PC.
//
// Each board window shows eight points of one board (module 0) or of one expansion module on
// it, with the point's name and its current value in the database, and lets the user set the
// values. This module keeps each board's state record (it outlives the window), resolves the
// eight rows to board-point indexes, reads and formats their values, turns a click, a key or a
// slider move into a global write of the database (Gl_putb, Gl_putfval: the change hook runs and
// the change is forwarded), and reads and writes the board's settings section. The windows of
// win/qt/board_windows.* draw what it computes. Texts are in the LCD character set.
#pragma once

#include <cstddef>
#include <cstdint>

// The three boards; the value is the point type of their points.
enum Board_kind : int { BOARD_OI = 0, BOARD_RO = 1, BOARD_SI = 2 };
inline constexpr int BOARD_KIND_COUNT = 3;
inline constexpr int BOARD_ROWS = 8;

// Ids of the focusable controls: rows 0 to 7, the board field and the module field.
inline constexpr int BOARD_FIELD_ID = 117;
inline constexpr int MODULE_FIELD_ID = 118;
// The system-menu command that inverts the bold font.
inline constexpr int BOARD_BOLD_COMMAND = 3440;

// Slider range: position = tenths + 1000, spanning -100.0 to 500.0.
inline constexpr int SLIDER_MAX = 6000;
inline constexpr int SLIDER_OFFSET = 1000;
// Room for texts of a row.
inline constexpr size_t BOARD_NAME_MAX = 32;
inline constexpr size_t BOARD_VALUE_MAX = 40;
inline constexpr size_t BOARD_TITLE_MAX = 80;
inline constexpr size_t BOARD_TYPED_MAX = 7;  // six characters and a terminator

// What differs between the three boards.
struct board_kind_def {
    const char* window_class;      // "OI8Wndclass"
    const char* section;           // "OI8 Simulator"
    const char* open_key;          // "SimOIBoard" in section "Win 38"
    int command;                   // LCD Simulator menu command
    unsigned timer_id;             // window timer, 1000 ms
    uint8_t point_type;            // 0 OI, 1 RO, 2 SI
    uint8_t first_module_point;    // 1, 9, 17
    uint16_t name_pnum;            // digi_name / anlg_name
    uint16_t value_pnum;           // digi_current_value / anlg_current_value
    int x, y, w, h;                // default outer rectangle
    const char* title;             // at creation
    const char* board_title;       // "OI - Board #%d"
    const char* point_title;       // "OI - %s (%s)"
    int font_divisor;              // font height = client height / this
    int label_x, label_y;          // where "Board/Module" is drawn
};
extern const board_kind_def board_kinds[BOARD_KIND_COUNT];

// The board of a Simulator menu command (3463 RO, 3464 SI, 3465 OI), or -1.
int Board_kind_of_command(int command);

// The state record of a board; it outlives the window.
struct board_sim_state {
    bool open;                                    // the window exists
    int board;                                    // 1 to 120
    int module;                                   // 0 to 10
    uint8_t bold;                                 // set at program start
    int focus_index;                              // 0 to 7 a row, 117, 118; starts 117
    int client_w, client_h;                       // from the last resize
    char typed[BOARD_ROWS][BOARD_TYPED_MAX];      // sensor board: typed entry per row
};
// The record of a board (null for a bad kind).
board_sim_state* Board_state(int kind);
// Back to the program-start state (bold set, focus 117, entries empty, closed).
void Reset_board_states();

// ---- Sensor value access (anlg_current_value at BPINDEX, bpidx) ----

// The element as a float, in the display unit unless pressure is psi (1) and temperature is
// degrees F (3), times 10 rounded half away from zero (saturated to the int32 range).
int32_t ReadSensorTenths(uint16_t pnum, ...);
// The text of phrase list 6464 at the element's display unit into out (size bytes); "" for
// unit code 0's blank. Returns out.
char* SensorUnitText(char* out, size_t size, uint16_t pnum, ...);
// tenths / 10 converted back from the display unit under the same rule, written with
// Gl_putfval; returns the database status.
int WriteSensorTenths(int16_t tenths, uint16_t pnum, ...);

// "%d.%d%s" of tenths with the unit, "-%d.%d%s" below zero (-5 reads "-0.5"); unit may be null.
char* Format_tenths(char* out, size_t size, int32_t tenths, const char* unit);

// ---- Rows ----

// The bpidx of row 0 to 7 of a board and module (0: no point configured there).
uint8_t Board_row_bpidx(int kind, int board, int module, int row);

// What a row shows now.
struct board_row_view {
    uint8_t bpidx;                 // 0: empty row
    char name[BOARD_NAME_MAX];     // the point's name, or "<empty>"
    int32_t tenths;                // sensor board
    char unit[16];                 // sensor board
    char value[BOARD_VALUE_MAX];   // "21.5°F" or "On"/"Off"
};
// Reads row 0 to 7 at the board's current board and module. False for bad arguments.
bool Board_read_row(int kind, int row, board_row_view* out);

// ---- Opening and settings ----

// A window position key ("x", "y", "w", "h") of a settings section, read with the section's
// default, and written. Where the key is missing, the key of an earlier version (the letter with
// the mode code and the instance digit, "x380") is read, so a position kept by it is not lost.
int32_t Window_place_get(const char* section, char which);
void Window_place_put(const char* section, char which, int32_t value);

struct board_place {
    int x, y, w, h;
};
// Step one of opening: reads "board", "module", "bold" (0 clears the flag, non-zero leaves it)
// and the position keys into the record and *place.
void Board_read_settings(int kind, board_place* place);
// After the rows were first read: when no row has a point, board 1 and module 0 (not written).
// Returns whether it changed them.
bool Board_fall_back_when_empty(int kind);
// Writes the position keys (callers skip it while minimised or maximised).
void Board_write_place(int kind, const board_place& place);
// Writes the board's open-at-start key in section "Win 38" ("1" or "0").
void Board_write_open_key(int kind, bool open);
// Inverts the bold flag and writes "bold"; returns the new flag.
uint8_t Board_toggle_bold(int kind);

// ---- Titles ----

// The board title ("SI - Board #3").
char* Board_title(int kind, char* out, size_t size);
// The point title with the name cut to 18 characters and the value to 8.
char* Board_point_title(int kind, const char* name, const char* value, char* out, size_t size);

// ---- User changes ----

// The slider position after a scroll request (the platform's SB_ codes of win/lcd_commands.h:
// 0/1 line left/right, 2/3 page, 4/5 thumb with thumb, 6/7 the ends; others keep it),
// clamped to 0 to 6000.
int Board_slider_request(int position, int code, int thumb);
// Row r's slider now at position: writes t = position - 1000 for a point (nothing for an empty
// row, t = 0), stores t as the typed entry, and gives the value text without unit in value.
// Returns t.
int32_t Board_slider_moved(int row, int position, char* value, size_t size);
// A key typed into row r's slider: '0'-'9', '+' and '-' (keypad plus and minus toggle the sign)
// and 27 (Esc: "0"). Returns false for any other key (nothing changes). Otherwise the entry's
// value n (0 outside -1000 to 5000) is written for a point and *slider_pos is n + 1000; value
// gets the shown text without unit (0.0 for an empty row).
bool Board_typed_key(int row, char key, int* slider_pos, char* value, size_t size);
// The typed entry of a slider (BOARD_TYPED_MAX bytes) after a key as Board_typed_key takes it;
// false for any other key. *value is the entry's number, 0 outside -1000 to 5000 (the entry
// then reads "0").
bool Typed_entry_key(char* entry, char key, int32_t* value);
// Tab on a slider: clears the row's typed entry.
void Board_clear_typed(int row);

// Inverts a digital point of row r (on/off input and relay output boards) with Gl_putb; an
// empty row writes nothing and gives 0. Returns the new state.
uint8_t Board_switch(int kind, int row);

// Enter on the board or module field with its text: a value in range (board 1 to 120,
// module 0 to 10) is stored and written to the settings file. Returns whether it was taken.
bool Board_field_enter(int kind, int field_id, const char* text);
// Adjust keys of the two fields (wrapping at the ends); the number is stored and written.
enum Board_adjust_key : int {
    BADJ_SPACE, BADJ_DOWN, BADJ_UP, BADJ_PAGE_DOWN, BADJ_PAGE_UP, BADJ_HOME, BADJ_END,
};
// Returns the new number, or -1 for a bad field.
int Board_field_adjust(int kind, int field_id, int key);

// The next control id of the focus ring board field, module field, rows 0 to 7 (backward for
// Shift+Tab).
int Board_next_focus(int current, bool backward);

// ---- Layout ----

struct board_rect {
    int x, y, w, h;
};
struct board_layout {
    int font_height;                  // client height / 12 (sensor) or / 11
    board_rect name[BOARD_ROWS];
    board_rect control[BOARD_ROWS];   // slider or state field
    board_rect value[BOARD_ROWS];     // sensor board only
    board_rect board_field, module_field;
};
// The font height for a client height.
int Board_font_height(int kind, int client_h);
// Layout of a client of W x H with the window font's text height h and average character
// width c.
void Board_compute_layout(int kind, int W, int H, int h, int c, board_layout* out);
