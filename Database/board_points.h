// Board-point addressing: the point types, their standard parameters, the seven encodings of a
// stored point number, the decoders and the encoder between numbers, parts and board-point
// indexes, the address and name texts, and the point listing Db_getbp.
//
// A point is known inside the database by its board-point index (bpidx, 1 to 255 within its
// point class) and, once wired, by a 16-bit number in its type's BP_NUM table. The decoders never
// fail loudly: an impossible combination gives the invalid record (type and form 0xFF, all other
// fields 0). All texts go into buffers of the caller; nothing allocates.
#pragma once

#include <cstdint>
#include <cstring>

#include "Database/db_access.h"

// Point types 0 to 22: 0 OI, 1 RO, 2 SI, 3 VO, 4 to 16 networked devices, 17 to 19 empty, and
// the address forms 20 XJT (I/O module points), 21 Ctl (controller points), 22 Cal (calculated
// points), whose index tables hold points of types 0 to 3.
inline constexpr int BP_TYPE_COUNT = 23;
inline constexpr uint8_t BP_FORM_XJT = 20;
inline constexpr uint8_t BP_FORM_CTL = 21;
inline constexpr uint8_t BP_FORM_CAL = 22;
inline constexpr uint8_t BP_INVALID = 0xFF;

// Stored point numbers with a meaning of their own.
inline constexpr uint16_t BP_NUM_FREE = 65500;   // no point allocated in the slot
inline constexpr uint16_t BP_NUM_NO_ADDR = 0;    // allocated, no address yet
// The sort key of a point without an address in Db_getbp.
inline constexpr int32_t BP_KEY_NO_ADDR = 99999999;

// One row of the point-type table.
struct point_type_def {
    const char* code;     // "OI", "RO", ... shown in traces and listings
    uint16_t pnum[5];     // BP_NUM, BP_TAG, BP_VAL, BP_NAME, index table (0 where none)
    uint8_t point_class;  // 0 analog, 1 digital, 2 object control, 0xFF none
    uint8_t max;          // highest node or board address
    uint8_t channels;     // channels per board: the row length of the index table
    uint8_t group;        // sort group of the address form
};
extern const point_type_def point_type_rec[BP_TYPE_COUNT];

// One row of the point-class table: "AN" 255, "DG" 255, "OC" 120.
struct point_class_def {
    const char* name;
    uint8_t max_bpidx;
};
extern const point_class_def point_class_rec[3];

// Per-type limits of the I/O forms for types 0 to 3 (OI, RO, SI, VO).
extern const int32_t max_vtxpt[4];  // channels usable in the board-channel form
extern const int32_t max_uwjpt[4];  // channels usable in the UWJ form
extern const int32_t max_uwjmd[4];  // highest address within a UWJ module
extern const int32_t min_devpt[4];  // first device point of the type in the XJT and Ctl forms
extern const int32_t max_devpt[4];  // last device point of the type in the XJT and Ctl forms

// A decoded point address.
struct bp_addr {
    uint8_t type;    // point type 0 to 22, 0xFF invalid
    uint8_t form;    // own type (node, board-channel, UWJ forms), 20, 21, 22; 0xFF invalid
    uint8_t bpidx;   // board-point index, 0 when none
    uint8_t node;    // node or board address
    uint8_t module;  // XJT 1 to 9, Ctl 10, else 0
    uint8_t point;   // channel or device point (calculated point number for Cal)
    uint16_t number; // the stored point number
    uint8_t wide;    // 1 for the 16-channel UWJ form
    char text[8];    // the address text of Bp_addr_text
};

// The first element of the index table of a point type (0 to 22), from its index-table
// parameter; none for a type outside the table or whose table is not defined (17 to 19).
uint8_t* Bp_index_table(int type);

// Class of types 0 to 16; 0xFF for 17 and above.
uint8_t Bp_type_class(uint8_t type);
// The index when 1 <= index <= the type's maximum, else 0; 0 for types above 22.
uint8_t Bp_check_index(uint8_t type, int32_t index);
// The channel when 1 <= channel <= the type's channel limit, else 0; 0 for types above 22. The
// limit of types 0 to 3 is max_uwjpt while uwjo_legacy_iotype is set, max_vtxpt otherwise.
uint8_t Bp_check_channel(uint8_t type, int32_t channel);

// Decodes the number the type's BP_NUM holds for bpidx, without range checks or lookups.
void Bp_from_bpidx(bp_addr* out, uint8_t type, uint8_t bpidx);
// Decodes a number with every check of its form and looks its bpidx up; type 0xFF means any
// type (bpidx 0 then).
void Bp_from_num(bp_addr* out, uint8_t type, uint16_t number);
// Builds the number from node, module and point with full checks and looks its bpidx up.
void Bp_from_parts(bp_addr* out, uint8_t type, uint8_t node, uint8_t module, uint8_t point);
// The address of a networked device point.
void Bp_from_node(bp_addr* out, uint8_t type, uint8_t node);

// Reads a point-reference element (index arguments as for Db_get) and decodes the point it
// names. Returns the read status; on any status but 0 the record is invalid.
int Bp_addr_get(bp_addr* out, uint16_t pnum, ...);
// The bpidx a point-reference element holds when that point exists and has an address, else 0.
// The element is read inline when the short way of the reads can take it (Database/db_access.h),
// otherwise by the read engine.
namespace db_entry {
uint8_t Db_checkbp(uint16_t pnum, ...);
}  // namespace db_entry
// The point number table (BP_NUM) of each type 0 to 16: its first element and its element
// count (none for a table not defined). Built at the first look; none before.
struct bp_number_table {
    const uint8_t* value;
    uint32_t count;
};
extern const bp_number_table* bp_number_tables;
[[gnu::cold]] const bp_number_table* Db_build_number_tables();

// The number the point number table of type 0 to 16 holds for slot bpidx; BP_NUM_FREE for a
// slot outside the table or a type without one.
inline uint16_t Db_point_number(uint8_t type, int bpidx)
{
    if (type > 16 || bpidx < 1) return BP_NUM_FREE;
    const bp_number_table* tables = bp_number_tables;
    if (!tables) [[unlikely]] tables = Db_build_number_tables();
    const bp_number_table& t = tables[type];
    if (!t.value || uint32_t(bpidx) > t.count) return BP_NUM_FREE;
    uint16_t v;
    std::memcpy(&v, t.value + (bpidx - 1) * 2, 2);
    return v;
}
// The check of Db_checkbp for the slot its element holds.
uint8_t Db_checkbp_slot(uint16_t pnum, int bpidx);

template <class... I>
inline uint8_t Db_checkbp(uint16_t pnum, I... idx)
{
    const db_plain_rec* r = db_short::Record(pnum);
    if (r && r->storage == 0) {
        const int32_t at = db_short::Offset(*r, idx...);
        if (at >= 0) {
            last_get_err = AOK;
            return Db_checkbp_slot(pnum, r->value[at]);
        }
    }
    return db_entry::Db_checkbp(pnum, idx...);
}

// Fills a->text with the address text (at most 7 characters) and returns it.
const char* Bp_addr_text(bp_addr* a);
// The display name of a point into out (at least 17 bytes); returns out. Empty for types above
// 16 whose own name source is empty.
char* Bp_name_text(char* out, uint8_t type, uint8_t bpidx);

// Lists the allocated points of type 0 to 16 whose tag contains one of the "|"-separated
// alternatives of the pattern ("#" first: only points with an address), sorted. list holds 256
// bytes: a count, then the bpidx of each point. format none takes the pattern as the first
// variable argument; otherwise the pattern is the format expanded with the arguments. Returns
// AOK, PNUM (type outside 0 to 16) or DIM (pattern over 100 characters); the list is empty then.
int Db_getbp(uint8_t* list, int32_t type, const char* format, ...);
