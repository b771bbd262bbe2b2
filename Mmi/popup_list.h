// The pop-up list of the user interface, the dynamic-list state and the list callbacks.
//
// One pop-up list record serves every list editor: Build_popup_list places it around the
// selected entry (over the screen, or inside the "F5 Select Dialog") and the drawing of
// Mmi/message_box.cpp shows it. A field of type DY gets its entries from a list callback that
// the field's action function registers in `dynlist_callback`; the callback is told -2 to
// initialise the list, -3 to fill the visible rows, -1 to set up the selection dialog, and any
// other code is a key. The entries' values live in `dynlist_items`, cut at the array's size.
#pragma once

#include <cstdint>

struct param_change_ctx;  // Database/engine_types.h

inline constexpr int POPUP_ROWS = 22;       // visible rows at most
inline constexpr int POPUP_TEXT_MAX = 40;   // characters of an entry or help text

enum : int32_t {
    POPUP_CLOSED = 0,
    POPUP_LIST = 1,          // a list over the screen
    POPUP_IN_DIALOG = 2,     // a list inside the selection dialog
    POPUP_CHAR_PICKER = 3,   // the text editor's character picker
};

struct popup_list_rec {
    int32_t state;
    int32_t left;
    int32_t top;              // row of the first visible entry
    int32_t width;            // 1 to 40
    int32_t visible_count;    // at most 22
    int32_t selected_row;     // visible row of the selected entry
    int32_t style;            // 0 for a width of 2 or less, else 3
    void (*callback)();       // fill callback, or none
    char help[POPUP_ROWS][POPUP_TEXT_MAX + 1];
    int32_t entry_index[POPUP_ROWS];
    char entry[POPUP_ROWS][POPUP_TEXT_MAX + 1];
    char marks[POPUP_ROWS];   // 0: no mark; '>' a row with a row action
    int32_t capacity;
    uint8_t more_above;
    uint8_t more_below;
};

// Cleared to zero when closed.
extern popup_list_rec popup_list;

// Places a list of count entries with entry `selected` on row `row` when it fits: column col
// (moved left so that width columns fit), rows 1-21 (1-22 without fill callback) over the
// screen, or inside the open "F5 Select Dialog" (state 2). An impossible list (column, row,
// width 1-40, count >= 1, 0 <= selected < count) clears the whole record (state 0).
// Returns &rec.
popup_list_rec* Build_popup_list(popup_list_rec& rec, int col, int row, int width, int count,
                                 int selected, void (*fill)());

// ---- the dynamic-list state (valid while a DY field is edited) ----

inline constexpr int DYNLIST_ITEMS_MAX = 266;   // room of dynlist_items
inline constexpr int DYNLIST_SUBLIST_MAX = 255; // a sub-list is cut here

extern int32_t dynlist_count;       // entries of the list
extern int32_t dynlist_selected;    // list position of the selected entry, 0-based
extern int32_t dynlist_width;       // columns of the pop-up
extern int32_t dynlist_items[DYNLIST_ITEMS_MAX];  // the entries' values
extern uint8_t dynlist_in_select_dialog;          // the list fills the selection dialog

// Row actions of the visible rows: a row whose mark is '>' runs its action on Right or on a
// click of its last column; the action returns the SCN_ id of a screen to open, or 0.
using popup_row_action = uint16_t (*)(int32_t row);
extern popup_row_action popup_row_actions[POPUP_ROWS];
extern int32_t popup_row_args[POPUP_ROWS];  // the 32-bit argument of each row's action
// Clears the marks of popup_list and every row action and argument.
void Clear_popup_row_actions();
// A restart of the user interface: the pop-up list closed (its record cleared), no row
// actions, no list in the selection dialog.
void Reset_popup_list();
// Runs the action of visible row `row` when it is marked and has one; its result, else 0.
uint16_t Run_popup_row_action(int32_t row);
// Row action of a calculated point's row: selects the calculated point of visible row `row` (its
// row argument) in `cur_dim` and returns the calculated point's detail screen; 0 when the
// argument is no calculated point.
uint16_t Open_calpt_screen(int32_t row);
// Right on the selected row: runs its action into `edit_key_result` when the row is marked; false
// when it has none (the key then moves on).
bool Run_selected_row_action();
// The visible row of the open pop-up list that a click (key 27) landed on, or -1. With
// own_row_counts false a click on the edited field's own row is no row either.
int Clicked_popup_row(bool own_row_counts);
// After a click on row `row`: a click on the last column of a marked row runs the row's action
// into `edit_key_result`.
void Run_clicked_row_action(int row);

// The keys that open and close a list editor: +/- toggles the edit (-1 when that closed it), a
// right click (when clicks count) opens the list, or on an open list moves up (shifted) or down.
// Any other key than a quick key does nothing on a closed list (-1). Otherwise returns the key to
// handle, which a click on an open list has turned into Up or Down.
int32_t List_editor_open_key(int32_t key, bool clicks);

// The selection dialog's title argument and the chosen entry's text.
inline constexpr int SELPOP_TEXT_SIZE = POPUP_TEXT_MAX + 1;
extern char selpop_title[SELPOP_TEXT_SIZE];
extern char selpop_choice[SELPOP_TEXT_SIZE];

// The values (in display order) and count of a restricted phrase list, for Sublist_callback.
extern int32_t sublist_val[DYNLIST_SUBLIST_MAX];
extern int32_t sublist_len;

// ---- quick-select entries of the list editors ----

// Phrase ids, each table ended by 0: the "none" entries ("<Delete>", "<Clear>", blank, "None",
// "Not Used", "Not configured", "Not applicable", "N/A", "Off", "No", "--") and "<Insert>".
extern const uint16_t quick_none_phrases[];
extern const uint16_t quick_insert_phrases[];
// The first position k < count whose phrase id phrases[k] is in table; -1 when none is.
int Find_quick_entry(const uint16_t* phrases, int count, const uint16_t* table);
// True for the keys that pick a quick entry: 48 '0' and 176 Delete (none), 49 '1' and 177
// Insert (insert).
bool Is_quick_none_key(int32_t key);
bool Is_quick_insert_key(int32_t key);

// ---- the list callbacks (registered by the fields' action functions) ----

void Sublist_callback(int32_t code);
void Bp_list_callback(int32_t code);
void Despht_list_callback(int32_t code);
void Generic_device_list_callback(int32_t code);
void Dir_result_list_callback(int32_t code);
void Evap_list_callback(int32_t code);
void Start_screen_list_callback(int32_t code);
void Select_list_callback(int32_t code);
void Circuit_list_callback(int32_t code);
// Fill callback of the generic-device pop-up: blank help for row 0, the device's info text for
// the others.
void Generic_device_help();
// The control-sensor choice of a control-method parameter: min, max, average, then the
// control's sensors (defrost termination: all, any, average, one to one, then its sensors;
// leak monitor: none, then the leak detectors). The value is the parameter's own.
void Sensor_list_callback(int32_t code);
// Humidity sources of the current air handler: generic parameter (field b) 1 the inside
// humidity and dewpoint sensors, 2 the outside dewpoint or humidity sensor. Value: position.
void Humidity_list_callback(int32_t code);
// Relays of the lighting zones for a panel output: entry 0 "Not configured", then relay +
// zone x 8 for every relay of every zone of the panel kind.
void Lite_list_callback(int32_t code);
// Control point of a miscellaneous output: entry 0 the unassigned point, the usable board
// points (their index) and the calculated points (minus their number); rows bound to a
// calculated point carry a row action opening that point's screen.
void Mis_ctrl_pt_list_callback(int32_t code);
// Parameters of the current generic device's drop-down list. Value: position.
void Generic_param_list_callback(int32_t code);
// Point names of the current generic device, after "Default" (octl_status_overview_val) or
// "Not configured". Value: position.
void Generic_bdpt_list_callback(int32_t code);

// ---- shared work of the list callbacks, for lists kept in other files ----

// Appends one entry value to dynlist_items; false (nothing written) when the array is full.
bool Dynlist_append(int32_t value);
// The -3 work of a list: the visible rows' texts (text_of writes at most POPUP_TEXT_MAX
// characters of one list position), the selected value and text into edit_copy.
void Dynlist_fill_rows(void (*text_of)(int position, char* out));
// text cut to width (0 to POPUP_TEXT_MAX) into out of POPUP_TEXT_MAX + 1 bytes.
void Popup_copy_cut(char* out, const char* text, int width);
// Selects list position `position` from a quick key and, with no edit open, commits it with
// the text of phrase `phrase` cut to the field width.
void Dynlist_pick_and_commit(int position, uint16_t phrase);

// Edit hook of IP-address fields: -1 turns the dotted address of edit_copy's text into the
// edit form "   .   .   .   ", 1 turns the edit form back into a dotted address.
void Ip_address_edit_hook(int32_t code);

// Read hook of octl_generic_value [node][index]: asks the node for a value older than 10 s
// when syst_use_get_function is set. Returns 0; the read returns the cached value.
int Generic_value_read_hook(param_change_ctx* ctx);
