// Object names and the derived point tables.
//
// Much of the database is derived from the board-point tables: the per-type index tables that
// map addresses to points, the point, board and module counts, the point-information records,
// the evaluation order of calculated points and the tags shown for each point. They are rebuilt
// here after every configuration change; the ownership ("boot") tables are the stored truth the
// volatile point references are rebuilt from. The designator (Database/designator.h) and the unit
// title name elements and the unit in texts.
#pragma once

#include <cstdint>

#include "Database/designator.h"

// The 8-byte point-information record of dbsy_point_info and dbsy_point_list.
struct bp_info {
    uint8_t type;    // point type, 0xFF none
    uint8_t form;    // address form, 0xFF no address
    uint8_t bpidx;
    uint8_t bcast;   // broadcast flag: 1 sends, 2 received from another unit
    uint8_t node;
    uint8_t module;
    uint8_t point;
    uint8_t letter;  // calculated point 1 to 96, or output object + 1 (97 to 208), else 0
};
static_assert(sizeof(bp_info) == 8);

// dbsy_point_list holds the records of the listed points from its first entry on and zeros
// after them. A device node is listed with point 0 (its address names no point), so the list
// ends at the first entry that names neither a board point (bpidx) nor a point (a calculated
// point without a board point is listed with bpidx 0 and its number as point).
inline bool Point_list_end(const uint8_t* entry) { return entry[2] == 0 && entry[6] == 0; }

// Objects of the calculated-point dependency walk: 0-95 calculated points, 96-159 the
// miscellaneous relay outputs, 160-207 the miscellaneous variable outputs.
inline constexpr int CAL_POINTS = 96;
inline constexpr int CAL_OBJECTS = 208;
inline constexpr int CAL_OBJ_MIS_RO = 96;
inline constexpr int CAL_OBJ_MIS_VO = 160;

// The unit title (at most 30 characters) into out, which holds at least 31 bytes.
void Db_unit_title(char* out);

// The stored value of a PNUM inside the image, found through the image's own layout records
// (parm_number searched from the last entry down, parm_offset); none when the image header is
// not plausible, the PNUM is not stored, or its place lies outside the image.
uint8_t* Db_stored_value(int pnum);

// Refills the derived point tables from the BP_NUM tables (under the interrupt lock).
void Db_rebuild_bp_lists();
// Db_rebuild_bp_lists, then the calculated-point dependency records and the evaluation order;
// circular or invalid references are cleared from the formulas and control points.
void Db_rebuild_points();
// Restores point references from the ownership tables and the alarm-setting copies; with
// with_tags also rewrites every allocated point's tag and frees points with neither owner nor
// address.
void Db_build_point_names(int with_tags);
// Mode 1 or 2: refills the ownership tables from the point references; mode 2 also stores the
// alarm-setting copies. Other modes do nothing.
void Db_save_boot_tables(int mode);

// Links one formula or control-point reference of a node type (0 to 3): a negative reference
// names calculated point -ref, a positive one a board point of the node type's class. chain
// holds the objects (0 to 207) of the walk's current path, depth of them; the last is the
// referencing object. Returns the object number + 1 the reference reaches (1 to 96 a calculated
// point, 97 to 208 an output), 0 for a plain point, -1 for an invalid or circular reference.
int Cal_link_reference(int node_type, int ref, const uint8_t* chain, int depth);
