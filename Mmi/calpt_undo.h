// The undo history of a calculated point's formula on its detail screen.
//
// A ring of 50 snapshots of the formula (unit element, style, description, 13 lines): slot 0
// holds the formula as the screen was opened, slots 1-49 the states after each change. The
// screen's entry function takes a snapshot whenever the formula differs from the current slot,
// and carries out a step that "Undo", "Cancel" or "Redo" left pending, restoring the slot it
// reaches through the global restore command of the calculated points.
#pragma once

#include <cstdint>

inline constexpr int CALPT_UNDO_SLOTS = 50;
inline constexpr int CALPT_FORMULA_LINES = 13;
inline constexpr int CALPT_LINE_SIZE = 8;
inline constexpr int CALPT_DESC_SIZE = 18;

// One state of a formula.
struct calpt_snapshot {
    uint8_t units;                                        // as cal_formula_units
    uint8_t style;                                        // as cal_formula_style
    char desc[CALPT_DESC_SIZE];                           // as cal_formula_desc, not terminated
    uint8_t lines[CALPT_FORMULA_LINES][CALPT_LINE_SIZE];  // as cal_formula_line
};

// The undo history record. The history is off while either callback is missing.
struct calpt_undo_rec {
    int32_t pending_step;   // 0 none, negative back, positive forward
    int32_t current;        // the slot the formula matches now
    int32_t oldest;         // 0 while the ring has not wrapped, else its earliest slot held
    int32_t newest;         // the last snapshot saved
    int32_t slot_count;     // 50
    void (*save)();
    void (*restore)();
};

extern calpt_undo_rec calpt_undo;
extern calpt_snapshot calpt_undo_ring[CALPT_UNDO_SLOTS];

// With no step pending: a new snapshot into the next slot. Otherwise carries out the pending
// step and restores the slot it reaches (nothing when there is nothing to undo or redo).
// Nothing while either callback is missing.
void Calpt_undo_step();

// Copies the formula of the calculated point cur_dim selects into the current slot.
void Calpt_undo_save();
// Writes the current slot's description and lines into the restore buffers and sends the
// global restore command (21) for the point.
void Calpt_undo_restore();

// Entry function of the detail screen; put functions "Undo", "Cancel", "Redo"; conditions of
// those lines. (Declared with the callback tables too.)
void Init_calpt_detail();
void Undo();
void Undo_all();
void Redo();
uint8_t Undoable();
uint8_t Redoable();

// The calculated-point screens are in status mode (view-only, no history) when the screen
// history holds the miscellaneous menu but not the miscellaneous point setup.
bool Calpt_status_mode();
// calpt_menu_mode while the calculated-point screens are a status view.
inline constexpr int32_t CALPT_STATUS_VIEW = 4;
// The mode as the entry functions of the calculated-point and conversion screens take it: sets
// calpt_menu_mode (CALPT_STATUS_VIEW in status mode, else 0) and returns whether it is status.
bool Calpt_enter_mode();
// The two header lines of the calculated-point screens (the text pool lines Get_view_string
// shows). Configuration mode passes no second line: the first header field then takes the
// width of the first line and the second header field is hidden.
void Set_calpt_headers(const char* line1, const char* line2);
// Fills the detail screen's choice mask (list_enable) for point p; false when p is not in use
// (only the unit forms are set then).
bool Calpt_choice_mask(int p);
// The detail screen's refresh: evaluates the point again so the result column follows.
void Calpt_refresh();
// The newest audit entry number when the detail screen was entered: the first change after
// entering writes one audit entry while no other entry has been written since.
extern uint16_t formula_audit_anchor;

// List callback of the formula screen's choice fields (registered by Dynlist_cal): at each
// slot of a formula line only the choices that keep the formula valid there. Codes as every
// list callback's; '0'/Delete pick the "none" entry, '1'/Insert the "<Insert>" entry.
void Cal_list_callback(int32_t code);
