// The lists and cells that the entry functions of list and grid screens (Mmi/put/entry_*.cpp)
// fill for the shown screen and their get and put members read; empty at start.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// One entry of the point list of a point screen: form non-zero when the reference is read over
// the list's own selection, the point-reference PNUM, three explicit indexes, a kind byte (a
// point type, a first-in-circuit flag or a node type) and the second-line flag (1: a second
// line for the same controller).
struct bdpt_list_entry {
    uint8_t form;
    int32_t pnum;
    uint8_t index[3];
    uint8_t kind;
    uint8_t second;
};

inline constexpr int BDPT_LIST_MAX = 255;
inline constexpr int MMI_CELL_COUNT = 256;

// Entry k (1-based) of the point list is bdpt_list[k - 1]; bdpt_list_len entries are in use.
extern bdpt_list_entry bdpt_list[BDPT_LIST_MAX];
extern uint8_t bdpt_list_len;
// Rows of the evaporator list of the current rack.
extern uint8_t evap_num;
// Cells of the shown grid screen, numbered from 0: cell n belongs to the line with item
// offset n; cell 0 also holds the ready flag of a confirmation question.
extern int32_t mmi_cells[MMI_CELL_COUNT];
// The override entry lines of the shown screen (a cell line whose put overrides an on/off point
// or the selected lighting zone) take their cells from what they override: 0 automatic or any
// mode not set by hand, 1 manual on, 2 manual off, for a zone 3 held. Fill_override_cell serves
// the line in global_v_fld, Fill_override_cells every line of the screen: each build of the
// screen fills them after its entry function has made its lists, each painting of the fields
// before it paints (so that an override changed elsewhere, or run out, shows; a line being
// typed in shows the editor's own copy, which this leaves alone), and the override puts after
// each write.
void Fill_override_cell();
void Fill_override_cells();
// The override selections of the defrost unit's service screen, by line offset 0 to 15: filled
// by the screen's entry function from the unit's status and changed by its put function.
inline constexpr int JQV_OVRDS_COUNT = 16;
extern int32_t jqv_ovrds[JQV_OVRDS_COUNT];

// Modes the put and entry functions of the print, file, calculated-point and point screens keep
// for the conditions and value functions of those screens:
// set while alarms are being printed (by the print-all and print-new puts; the printing
// condition clears it when the printer is done);
extern uint8_t printing_alarms;
// the direction of the generic-device file screens: 0 read, non-zero write;
extern uint8_t read_write;
// the menu mode word of the calculated-point and conversion screens: 4 (CALPT_STATUS_VIEW,
// Mmi/calpt_undo.h) while they are shown as a status view, 0 for configuration;
extern int32_t calpt_menu_mode;
// the selection the point screens' entry functions keep for points read by reference.
extern dimension_list local_dim;
