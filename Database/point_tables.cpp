// Object names and the derived point tables: the element designator, the unit title, the
// stored-value lookup in the image, the rebuilding of the board-point lists and of the
// calculated-point dependencies, and the ownership (boot) tables.
//
// The derived tables are plain arrays inside the working area; they are rewritten directly, not
// through the write engine, because they are rebuilt as a whole under the interrupt lock and no
// change hook belongs to them. Only the clearing of a bad control point of an output goes
// through Db_putval, so that its change hook sees it. Every index taken from stored tables is
// checked against the table it addresses before use.
#include "Database/point_tables.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/converters.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/text_utils.h"
#include "site/calc_table.h"

namespace {

// Room for a designator of 16 characters and its NUL; a buffer handed to Db_designator must be
// this large.
constexpr int TAG_SIZE = 17;
constexpr int SET_BYTES = 28;      // 7 words: objects 0 to 207 (and spare bits)
constexpr int CAL_SET_BYTES = 12;  // 3 words: calculated points 0 to 95
// Entries of 8 bytes in the point list. Once it is full, Rebuild_bp_lists still describes further
// points in dbsy_point_info but no longer lists or counts them.
constexpr int POINT_LIST_MAX = 726;
constexpr int MODULE_LIST_MAX = 226;
// Program lines per calculated point; a shorter program ends at CODE_END.
constexpr int FORMULA_LINES = 13;
constexpr uint8_t CODE_END = 0;
constexpr uint8_t CODE_SCHEDULE = 'r';
// First and last code, both included, of the formula lines whose operand refers to a point.
// CODE_SCHEDULE (0x72) lies above the range, so such a line is never followed as a reference.
constexpr uint8_t CODE_REF_FIRST = 'G';
constexpr uint8_t CODE_REF_LAST = 0x60;
// Either of these two styles gives a calculated point the bcast value 2 in the point list.
constexpr uint8_t STYLE_RECEIVE_LOGICAL = '#';
constexpr uint8_t STYLE_RECEIVE_NUMERIC = '-';

// The record of a PNUM; null for a number that names no record. The per-type numbers come from
// the point type table, which the compiler cannot see: a table entry outside the catalogue
// (the unused types hold 0) would otherwise index before the start of the definitions.
const pdef_rec* Find_rec(int pnum)
{
    const int pidx = Db_pidx(pnum);
    return pidx >= 0 ? &pdef[pidx] : nullptr;
}
// The record of a PNUM of this file's own constants, each a defined parameter.
const pdef_rec& Rec(int pnum) { return pdef[Db_pidx(pnum)]; }
// A direct pointer into the value area: writing through it runs no change hook and counts no
// change.
uint8_t* Val(int pnum) { return Rec(pnum).value; }
// Elements, not bytes; multiply by esize for a size in memory.
uint32_t Count(int pnum) { return Pdef_element_count(Db_pidx(pnum)); }

// The values of a point type's table k (0 numbers, 1 tags, 4 node index) and their count; false
// when the type has no such table.
bool Type_table(const point_type_def& pt, int k, const pdef_rec** rec, int* count)
{
    *rec = Find_rec(pt.pnum[k]);
    // Here *rec is null and *count has not been written, so a caller must not use either after
    // false.
    if (*rec == nullptr) return false;
    *count = int(Pdef_element_count(int(*rec - pdef)));
    return true;
}

// Alarm settings copied per owned point: owner reference, point class, the setting and its copy.
struct alarm_copy {
    // PNUM that must own the slot, compared with the answer of Owner_of.
    uint16_t owner;
    uint8_t point_class;
    // Indexed by the owner's own indexes, whereas the copy is indexed by the slot of the point
    // class.
    uint16_t setting;
    uint16_t copy;
};
// Db_save_boot_tables copies setting to copy in mode 2, and Db_build_point_names copies back. An
// owner may have several rows. Both records of a row need the same element size, otherwise
// Copy_element leaves the target as it was.
const alarm_copy alarm_copies[] = {
    {rfct_case_temp, PCLASS_ANALOG, almr_hi_case_temp, boot_data_7161},
    {rfct_case_temp, PCLASS_ANALOG, almr_lo_case_temp, boot_data_7162},
    {rfct_case_temp, PCLASS_ANALOG, almr_lo_case_dual, boot_data_7173},
    {rfct_case_temp, PCLASS_ANALOG, almr_hi_case_dual, boot_data_7174},
    {rfct_door_position, PCLASS_ANALOG, almr_box_door_position, boot_data_7177},
    {rfct_box_door, PCLASS_DIGITAL, almr_box_door_open, boot_data_7176},
    {rf52_addr, PCLASS_OBJECT, rf52_monitor_disc_b_enable, boot_data_1455},
    {rf52_addr, PCLASS_OBJECT, rf52_monitor_disc_c_enable, boot_data_1456},
};

// The owner of slot m of a point class from the ownership tables: PNUM (0 none) and indexes.
int Owner_of(int c, int m, int32_t idx[3])
{
    return Db_slot_owner(c, m, idx);
}

// Copies an element between two records of equal element size.
void Copy_element(const pdef_rec& to, int64_t to_el, const pdef_rec& from, int64_t from_el)
{
    // Records of different element size are skipped without notice, since copying would run into
    // the neighbouring element.
    if (to.esize != from.esize) return;
    std::memcpy(to.value + to_el * to.esize, from.value + from_el * from.esize, to.esize);
}

// Appends a prefix of exactly two characters, cut or padded with a blank, and at least two digits.
// Prefix "CT" with index 5 gives "CT05". The text in out must already be terminated, and what
// exceeds TAG_SIZE is cut.
void Append_dim(char* out, const char* prefix, int index)
{
    const size_t len = std::strlen(out);
    std::snprintf(out + len, TAG_SIZE - len, "%-2.2s%02d", prefix, index);
}

}  // namespace

// Builds the designator in one of three ways: from a format kept with the parameter, from the rack
// and group path of an SC or SG dimension, or from prefix and index of the dimensions. The text is
// empty for an undefined PNUM and for a parameter without any dimension prefix. The indexes are
// not checked against the dimensions here.
void Db_designator(char* out, int pnum, int i1, int i2, int i3)
{
    // Makes the early returns answer an empty text and gives Append_dim a terminated string to
    // extend.
    out[0] = '\0';
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return;
    const pdef_rec& r = pdef[pidx];
    // For this object class choice_list is read as a printf format, not as a phrase list. A format
    // that fails the check falls through to the prefixes.
    if (r.obj_class == OBJ_POINT_REF && r.choice_list) {
        const char* format = static_cast<const char*>(r.choice_list);
        // A designator format is applied to the three indexes and nothing else.
        if (Format_conversions_ok(format, "diuxXo", 3)) {
            std::snprintf(out, TAG_SIZE, format, i1, i2, i3);
            return;
        }
    }
    // One dimension with a prefix is enough to go on.
    bool named = false;
    for (int d = 0; d < r.dim_count; ++d) named = named || dim_table[r.dim_ids[d]].prefix[0] != 0;
    if (!named) return;
    const int idx[3] = {i1, i2, i3};
    const dim_rec& first = dim_table[r.dim_ids[0]];
    // An SC or SG index says little by itself, so it is expanded into the levels above it. A '*'
    // prefix on another dimension takes the plain branch.
    if (first.prefix[0] == '*' && (r.dim_ids[0] == DIM_SC || r.dim_ids[0] == DIM_SG)) {
        // The helpers work on a callback context; a zeroed one with the parameter and a local
        // dimension list is set up for them. The known index must be in the list before the helper
        // is called, and the derived indexes are read from it afterwards.
        dimension_list list{};
        param_change_ctx ctx{};
        ctx.pnum = pnum;
        ctx.pidx = pidx;
        ctx.dims = &list;
        if (r.dim_ids[0] == DIM_SC) {
            list.index[DIM_SC] = i1;
            Dimlist_set_sg_ct(&ctx);
            // With two-digit indexes this takes 12 characters, which leaves room for one more
            // dimension of the usual four.
            std::snprintf(out, TAG_SIZE, "RK%02dSG%02dCT%02d", int(list.index[DIM_RK]),
                          int(list.index[DIM_SG]), int(list.index[DIM_CT]));
        } else {
            list.index[DIM_SG] = i1;
            Dimlist_set_rack(&ctx);
            std::snprintf(out, TAG_SIZE, "RK%02dSG%02d", int(list.index[DIM_RK]), i1);
        }
    } else {
        Append_dim(out, first.prefix, i1);
    }
    // Starts at 1 because the first dimension is already in the text; dimensions without a prefix
    // are left out.
    for (int d = 1; d < r.dim_count; ++d) {
        const dim_rec& dim = dim_table[r.dim_ids[d]];
        if (dim.prefix[0] != '\0') Append_dim(out, dim.prefix, idx[d]);
    }
}

namespace {

// The least plausibility check of the image header and its self-description: a signature of a
// kept or loading image, a version in range, the current header size and layout records whose
// places lie inside the value area.
bool Image_plausible(const uint8_t* area, uint32_t* count, uint32_t* number_offset)
{
    uint32_t signature, version;
    int32_t db_offset;
    std::memcpy(&signature, db_image + 0x00, 4);
    std::memcpy(&version, db_image + 0x04, 4);
    // Record index, in the image's own numbering, of the table that lists the PNUMs of the image.
    const uint16_t parm_pidx = get_u16ne(db_image + 0x08);
    std::memcpy(&db_offset, db_image + 0x0C, 4);
    if (signature < 0x0569FE58u || signature > 0x0569FE5Eu) return false;
    if (version < 471 || version > 99999 || db_offset != int32_t(DB_IMAGE_HEADER_SIZE)) return false;
    // The number of offset entries the current definition provides; it bounds both parm_pidx and
    // the record count read from the image.
    const uint32_t records = dim_table[Rec(parm_offset).dim_ids[0]].count;
    if (parm_pidx >= records) return false;
    // The value area opens with one 4-byte offset per record. Entry 1 (byte 4) locates the 16-bit
    // record count, entry parm_pidx the table of PNUMs.
    int32_t count_at, numbers_at;
    std::memcpy(&count_at, area + 4, 4);
    std::memcpy(&numbers_at, area + size_t(parm_pidx) * 4, 4);
    // The sign is tested before the cast, and the two bytes of the count must lie wholly inside
    // the area.
    if (count_at < 0 || uint32_t(count_at) + 2 > DB_VALUE_AREA_SIZE) return false;
    *count = get_u16ne(area + count_at);
    // A larger count would make Db_stored_value read past the end of the offset entries.
    if (*count == 0 || *count > records) return false;
    // Summed in 64 bits so that a large offset cannot wrap round and pass the test.
    if (numbers_at < 0 || uint64_t(numbers_at) + uint64_t(*count) * 2 > DB_VALUE_AREA_SIZE)
        return false;
    *number_offset = uint32_t(numbers_at);
    // The outputs may be used only after true; *count can already have been written when a later
    // test refuses the image.
    return true;
}

}  // namespace

// Finds a value through the tables inside the image instead of the pointers in pdef, so it follows
// the layout the image describes for itself. Answers null when the image fails the plausibility
// test, does not list the PNUM, or gives an offset outside the value area.
uint8_t* Db_stored_value(int pnum)
{
    uint8_t* area = db_image + DB_IMAGE_HEADER_SIZE;
    uint32_t count = 0, numbers = 0;
    if (!Image_plausible(area, &count, &numbers)) return nullptr;
    // Searches from the end, so the last entry wins if a PNUM is listed twice. Position k in the
    // PNUM table is also the position of its offset.
    for (int k = int(count) - 1; k >= 0; --k) {
        if (get_u16ne(area + numbers + size_t(k) * 2) != pnum) continue;
        int32_t offset;
        std::memcpy(&offset, area + size_t(k) * 4, 4);
        if (offset < 0 || uint32_t(offset) >= DB_VALUE_AREA_SIZE) return nullptr;
        return area + offset;
    }
    return nullptr;
}

// Joins the store name and the unit name into at most 30 characters, so out needs 31 bytes. A
// missing part is replaced by a default.
void Db_unit_title(char* out)
{
    constexpr size_t NAME = 16;
    char name1[NAME + 1] = "";
    char name2[NAME + 1] = "";
    // The access functions are used only while the database is open to them; otherwise the names
    // are taken straight from the stored image.
    if (ok_to_access_db) {
        // A failed read counts as an empty name, which the title code below replaces.
        if (Db_gets(name1, syst_store_name) != AOK) name1[0] = '\0';
        if (Db_gets(name2, syst_qrc38_name) != AOK) name2[0] = '\0';
    } else {
        const uint8_t* s1 = Db_stored_value(syst_store_name);
        const uint8_t* s2 = Db_stored_value(syst_qrc38_name);
        const size_t size1 = Rec(syst_store_name).esize;
        const size_t size2 = Rec(syst_qrc38_name).esize;
        if (s1) {
            // The search for the NUL stops at esize - 1, so a stored name without a terminator is
            // still bounded. The local buffer must hold esize bytes.
            const size_t n = strnlen(reinterpret_cast<const char*>(s1), size1 - 1);
            std::memcpy(name1, s1, n);
            name1[n] = '\0';
        } else {
            // Used when the image yields no value at all; a stored but empty name stays empty and
            // gets its default below.
            std::snprintf(name1, sizeof name1, "Win 430");
        }
        if (s2) {
            const size_t n = strnlen(reinterpret_cast<const char*>(s2), size2 - 1);
            std::memcpy(name2, s2, n);
            name2[n] = '\0';
        } else {
            std::snprintf(name2, sizeof name2, "Unit %d", this_38_addr);
        }
    }
    char title[64];
    const size_t len1 = std::strlen(name1), len2 = std::strlen(name2);
    if (len1 == 0 && len2 == 0) {
        std::snprintf(title, sizeof title, "%s, Unit %d", "Win 430", this_38_addr);
    } else if (len2 == 0) {
        std::snprintf(title, sizeof title, "%s, Unit %d", name1, this_38_addr);
    } else if (len1 == 0) {
        std::snprintf(title, sizeof title, "%s, %s", "Win 430", name2);
    } else {
        // Length with the ", " separator. At 31 the comma is dropped and at 32 the blank too, so
        // either title is exactly 30 long and loses no letter: names of 16 and 14 characters are
        // joined directly. Longer ones keep the separator and are cut at the end.
        const size_t total = len1 + len2 + 2;
        const char* format = total == 31 ? "%s %s" : total == 32 ? "%s%s" : "%s, %s";
        std::snprintf(title, sizeof title, format, name1, name2);
    }
    const size_t len = strnlen(title, 30);
    std::memcpy(out, title, len);
    out[len] = '\0';
}

// ---------------------------------------------------------------------------------------------
// Board-point lists.

namespace {

// Pointers to the working tables plus the two running lengths of one rebuild. Passed by reference
// so that the lengths carry over from point to point. Rebuild_bp_lists fills it by position, so
// the field order matters.
struct derived_tables {
    uint8_t* ntype;        // dbsy_nclass_ntype [class][bpidx]
    uint8_t* iotyp;        // dbsy_nclass_iotyp
    uint8_t* info;         // dbsy_point_info, 8 bytes each
    uint8_t* point_list;   // dbsy_point_list
    uint8_t* module_list;  // dbsy_module_list, 3 bytes each
    uint8_t* board_count;  // by type or form
    uint8_t* board_total;
    // Row 0 counts board points whether polled or not, row 1 leaves out those not polled.
    // Calculated points enter neither row.
    uint8_t* count;        // dbsy_point_count [2][23][120]
    // Modules 1 to 9 are those of XJT points; module 10 holds the CTL points of a node.
    uint8_t* count_mod;    // dbsy_point_count_mod [2][10][120]
    // Entries in use, and so also the position of the next one.
    int list_len;
    int module_len;
};

constexpr int SLOTS = 255;  // bpidx dimension of the per-class tables
constexpr int NODES = 120;
constexpr int FORMS = 23;
constexpr int MODULES = 10;

// Fills the whole value of a record byte by byte, past the write engine.
void Clear(int pnum, uint8_t fill)
{
    const pdef_rec& r = Rec(pnum);
    std::memset(r.value, fill, Count(pnum) * r.esize);
}

// Stops at 255. Wrapping to 0 would make the next point look like the first of its node and enter
// the board a second time.
void Bump(uint8_t* cell)
{
    if (*cell < 0xFF) ++*cell;
}

// Row and form count from 0, node from 1. Row 1, form 2, node 5 is cell (23 + 2) * 120 + 4 = 3004.
// The caller has to check node first.
uint8_t* Count_cell(derived_tables& t, int row, int form, int node)
{
    return t.count + (row * FORMS + form) * NODES + (node - 1);
}

// Module and node both count from 1. Row 1, module 10, node 120 is cell 2399, the last of 2400.
uint8_t* Module_cell(derived_tables& t, int row, int module, int node)
{
    return t.count_mod + (row * MODULES + (module - 1)) * NODES + (node - 1);
}

void Add_board(derived_tables& t, int form)
{
    Bump(t.board_count + form);
    Bump(t.board_total);
}

// Module 0 stands for a board entered as a whole. When the list is full the entry is dropped and
// the rebuild continues.
void Add_module(derived_tables& t, int form, int node, int module)
{
    if (t.module_len >= MODULE_LIST_MAX) return;
    uint8_t* e = t.module_list + t.module_len++ * 3;
    e[0] = uint8_t(form);
    e[1] = uint8_t(node);
    e[2] = uint8_t(module);
}

// Copies the record as it is at this moment, so the letter must be final before the call.
bool Append_point(derived_tables& t, const bp_info& rec)
{
    if (t.list_len >= POINT_LIST_MAX) return false;
    std::memcpy(t.point_list + t.list_len++ * 8, &rec, 8);
    return true;
}

// Letters of the outputs listed in the miscellaneous relay and variable output tables, by bpidx.
void Output_letters(uint8_t digital[SLOTS + 1], uint8_t analog[SLOTS + 1])
{
    // One entry more than there are slots, because the arrays are indexed by bpidx itself and
    // entry 0 stays unused.
    std::memset(digital, 0, SLOTS + 1);
    std::memset(analog, 0, SLOTS + 1);
    const uint8_t* ro = Val(mis_ro);
    const uint8_t* vo = Val(mis_vo);
    // Runs downwards so that the lowest output wins when a point is listed twice. The letter is
    // later read as object number plus 1: 'a' is 97 and means object 96, the first after the
    // calculated points 0 to 95.
    for (int i = int(Count(mis_ro)) - 1; i >= 0; --i)
        if (ro[i] != 0) digital[ro[i]] = uint8_t('a' + i);
    for (int i = int(Count(mis_vo)) - 1; i >= 0; --i)
        if (vo[i] != 0) analog[vo[i]] = uint8_t(0xA1 + i);
}

// Enters one addressed point into the index tables and counts. False for a decoded address that
// lies outside the tables (never for numbers that passed the checks when they were stored).
void Enter_point(derived_tables& t, int type, int m, bp_info& rec)
{
    const int node = rec.node, module = rec.module, point = rec.point;
    // A bcast value of 2 takes a point out of the polled counts, except for type 1.
    const bool polled = !(rec.bcast == 2 && type != 1);
    const point_type_def& pt = point_type_rec[type];
    if (rec.form == BP_FORM_XJT) {
        if (node < 1 || node > 99 || module < 1 || module > 9 || point < 1 || point > 28) return;
        // Stored as 9 modules of 28 points per node: node 2, module 3, point 4 is entry (1 * 9 +
        // 2) * 28 + 3 = 311.
        Val(dbsy_xjt_bp_index)[((node - 1) * 9 + (module - 1)) * 28 + (point - 1)] = uint8_t(m);
        Bump(Count_cell(t, 0, BP_FORM_XJT, node));
        Bump(Module_cell(t, 0, module, node));
        if (polled) {
            // The cell is tested before it is raised: zero means the first polled point here,
            // which enters the board once. The module cell below works the same way.
            uint8_t* c = Count_cell(t, 1, BP_FORM_XJT, node);
            if (*c == 0) Add_board(t, BP_FORM_XJT);
            Bump(c);
            uint8_t* cm = Module_cell(t, 1, module, node);
            if (*cm == 0) Add_module(t, BP_FORM_XJT, node, module);
            Bump(cm);
        }
    } else if (rec.form == BP_FORM_CTL) {
        if (node < 1 || node > NODES || point < 1 || point > 28) return;
        Val(dbsy_ctl_bp_index)[(node - 1) * 28 + (point - 1)] = uint8_t(m);
        *Count_cell(t, 0, 16, node) = 1;
        Bump(Count_cell(t, 0, BP_FORM_CTL, node));
        // CTL points have no module number of their own and are counted under 10, clear of the XJT
        // modules 1 to 9.
        Bump(Module_cell(t, 0, 10, node));
        if (polled) {
            *Count_cell(t, 1, 16, node) = 1;
            uint8_t* c = Count_cell(t, 1, BP_FORM_CTL, node);
            // The first polled point of a node counts as a board under its own form and under type
            // 16, so the total rises by two.
            if (*c == 0) {
                Add_board(t, BP_FORM_CTL);
                Add_board(t, 16);
            }
            Bump(c);
            uint8_t* cm = Module_cell(t, 1, 10, node);
            if (*cm == 0) Add_module(t, 16, node, 10);
            Bump(cm);
        }
    } else if (rec.form == BP_FORM_CAL) {
        if (point < 1 || point > CAL_POINTS) return;
        // A non-zero entry here also tells the last loop of Rebuild_bp_lists that this calculated
        // point is already listed.
        Val(dbsy_cal_bp_index)[point - 1] = uint8_t(m);
        Val(dbsy_cal_node_type)[point - 1] = uint8_t(type);
        Add_board(t, BP_FORM_CAL);
        // Replaces the letter in the caller's record, so that Cal_link_reference resolves this
        // point to the calculated point.
        rec.letter = uint8_t(point);
    } else if (pt.channels == 0) {
        // Types without channels have one point per node, so the node alone selects the entry.
        uint8_t* index_table = Bp_index_table(type);
        if (index_table == nullptr || node < 1 || node > NODES || node > int(Count(pt.pnum[4]))) return;
        index_table[node - 1] = uint8_t(m);
        // Relies on type 16 coming last in the loop of Rebuild_bp_lists, when the CTL points of
        // the other types have been counted. A node that has such points gets no further board or
        // module entry here.
        const bool shares_controller = type == 16 && *Count_cell(t, 0, BP_FORM_CTL, node) != 0;
        *Count_cell(t, 0, type, node) = 1;
        *Count_cell(t, 1, type, node) = 1;
        if (!shares_controller) {
            Add_board(t, type);
            Add_module(t, rec.form, node, 0);
        }
    } else {
        uint8_t* index_table = Bp_index_table(type);
        // Plain arithmetic until the tests below have passed. With 8 channels, node 3, point 2 is
        // entry 2 * 8 + 1 = 17.
        const int entry = (node - 1) * pt.channels + (point - 1);
        if (index_table == nullptr || node < 1 || node > pt.max || point < 1 || point > pt.channels ||
            entry >= int(Count(pt.pnum[4])))
            return;
        index_table[entry] = uint8_t(m);
        Bump(Count_cell(t, 0, type, node));
        if (polled) {
            uint8_t* c = Count_cell(t, 1, type, node);
            if (*c == 0) {
                Add_board(t, type);
                Add_module(t, rec.form, node, 0);
            }
            Bump(c);
        }
    }
}

// Empties the derived tables, enters the points of types 0 to 16, then adds calculated points that
// no board point stands for. Callers hold the interrupt lock, because the tables are incomplete
// while this runs.
void Rebuild_bp_lists()
{
    for (int type = 0; type <= 16; ++type) {
        const pdef_rec* node_index = nullptr;
        int count = 0;
        if (Type_table(point_type_rec[type], 4, &node_index, &count))
            std::memset(node_index->value, 0, size_t(count) * node_index->esize);
    }
    // Zero means no point in the index tables, since bpidx starts at 1. The type and form tables
    // are filled with 0xFF instead, because type 0 is a real type.
    Clear(dbsy_xjt_bp_index, 0);
    Clear(dbsy_ctl_bp_index, 0);
    Clear(dbsy_cal_bp_index, 0);
    Clear(dbsy_cal_node_type, 0xFF);
    Clear(dbsy_nclass_ntype, 0xFF);
    Clear(dbsy_nclass_iotyp, 0xFF);
    for (int pnum : {dbsy_board_count, dbsy_board_count_total, dbsy_module_list, dbsy_point_count,
                     dbsy_point_count_mod, dbsy_point_list, dbsy_point_info})
        Clear(pnum, 0);

    derived_tables t{Val(dbsy_nclass_ntype), Val(dbsy_nclass_iotyp), Val(dbsy_point_info),
                     Val(dbsy_point_list), Val(dbsy_module_list), Val(dbsy_board_count),
                     Val(dbsy_board_count_total), Val(dbsy_point_count),
                     Val(dbsy_point_count_mod), 0, 0};
    // Prepared once before the loop, which only looks up the letter by bpidx.
    uint8_t digital_letter[SLOTS + 1], analog_letter[SLOTS + 1];
    Output_letters(digital_letter, analog_letter);
    const uint8_t* digi_bc = Val(digi_bcast);
    const uint8_t* anlg_bc = Val(anlg_bcast);

    for (int type = 0; type <= 16; ++type) {
        const point_type_def& pt = point_type_rec[type];
        const int c = pt.point_class;
        const pdef_rec* number_rec = nullptr;
        int slots = 0;
        if (!Type_table(pt, 0, &number_rec, &slots)) continue;
        const uint8_t* numbers = number_rec->value;
        for (int m = 1; m <= slots && m <= SLOTS; ++m) {
            // Types of the same class share one row of slots, so the place depends on class and
            // bpidx, not on the type.
            const int at = c * SLOTS + (m - 1);
            bp_info* rec = reinterpret_cast<bp_info*>(t.info + at * 8);
            const uint16_t n = get_u16ne(numbers + (m - 1) * 2);
            if (n == BP_NUM_FREE) {
                // A slot free in this type's table may belong to an earlier type of the class.
                // Copying from the class tables keeps that type's entry, and leaves 0xFF where no
                // type has claimed the slot.
                rec->type = t.ntype[at];
                rec->form = t.iotyp[at];
                continue;
            }
            t.ntype[at] = uint8_t(type);
            bp_info r{};
            r.type = uint8_t(type);
            r.bpidx = uint8_t(m);
            if (type <= 1) r.bcast = digi_bc[m - 1];
            if (type == 2) r.bcast = anlg_bc[m - 1];
            if (type == 1) r.letter = digital_letter[m];
            if (type == 3) r.letter = analog_letter[m];
            // A point without an address is described in dbsy_point_info but enters neither the
            // lists nor the counts.
            if (n == BP_NUM_NO_ADDR) {
                r.form = BP_INVALID;
                *rec = r;
                continue;
            }
            bp_addr a;
            Bp_from_num(&a, uint8_t(type), n);
            r.form = a.form;
            r.node = a.node;
            r.module = a.module;
            r.point = a.point;
            t.iotyp[at] = a.form;
            // With the list full, the point keeps its description but is not counted, so the
            // counts never cover points that the list lacks.
            if (t.list_len >= POINT_LIST_MAX) {
                *rec = r;
                continue;
            }
            // Must come before the record is stored and appended, because it can change the
            // letter.
            if (a.form != BP_INVALID) Enter_point(t, type, m, r);
            *rec = r;
            Append_point(t, r);
        }
    }

    const uint8_t* units = Val(cal_formula_units);
    const uint8_t* styles = Val(cal_formula_style);
    uint8_t* cal_index = Val(dbsy_cal_bp_index);
    uint8_t* cal_type = Val(dbsy_cal_node_type);
    for (int p = 1; p <= CAL_POINTS; ++p) {
        // Passes over unused formulas and calculated points already entered through a board point.
        if (units[p - 1] == 0 || cal_index[p - 1] != 0) continue;
        cal_type[p - 1] = Cal_code_node_type(units[p - 1]);
        Add_board(t, BP_FORM_CAL);
        // bpidx stays 0, as no slot belongs to this point; it appears in the list but not in
        // dbsy_point_info.
        bp_info r{};
        r.type = cal_type[p - 1];
        r.form = BP_FORM_CAL;
        const uint8_t style = styles[p - 1];
        r.bcast = style == STYLE_RECEIVE_LOGICAL || style == STYLE_RECEIVE_NUMERIC ? 2 : 0;
        r.point = uint8_t(p);
        r.letter = uint8_t(p);
        Append_point(t, r);
    }

    // Records the on-time counter at which the lists were built.
    int32_t on_sec;
    std::memcpy(&on_sec, Val(syst_current_on_sec), 4);
    std::memcpy(Val(dbsy_bpconfig_on_sec), &on_sec, 4);
}

}  // namespace

// Rebuilds the lists alone; the calculation dependencies are left as they are. Db_rebuild_points
// does both.
void Db_rebuild_bp_lists()
{
    Disable_interrupts();
    Rebuild_bp_lists();
    Enable_interrupts();
}

// ---------------------------------------------------------------------------------------------
// Calculated-point dependencies.

namespace {

void Set_bit(uint8_t* set, int n) { Bit_set_msb(set, unsigned(n)); }

// Adds the objects on the path from the starting object down to the one that holds the reference.
void Add_chain(uint8_t* set, const uint8_t* chain, int depth)
{
    for (int i = 0; i < depth; ++i) Set_bit(set, chain[i]);
}

// Object numbers run through three ranges: calculated points, then relay outputs, then variable
// outputs. A calculated point is in use when it has a unit, an output when its table names a
// point.
bool Object_in_use(int obj)
{
    if (obj < CAL_OBJ_MIS_RO) return Val(cal_formula_units)[obj] != 0;
    if (obj < CAL_OBJ_MIS_VO) return Val(mis_ro)[obj - CAL_OBJ_MIS_RO] != 0;
    if (obj < CAL_OBJECTS) return Val(mis_vo)[obj - CAL_OBJ_MIS_VO] != 0;
    return false;
}

struct dependency_walk {
    // Set on entry to Visit and never cleared during a rebuild. An object is thus entered once,
    // which bounds the recursion and the length of chain.
    bool visited[CAL_OBJECTS];
    // Objects from the starting one down to the current one; entries from the current depth on are
    // left over from other branches.
    uint8_t chain[CAL_OBJECTS];
    // Next free position in cal_depend_order.
    int order_len;
};

void Visit(dependency_walk& w, int obj, int depth);

// Links one reference of object chain[depth-1] and visits the object it reaches when that is
// in use and not visited yet. Returns false when the reference is invalid or circular.
bool Link(dependency_walk& w, int node_type, int ref, int depth)
{
    // Negative is a refusal, 0 a valid reference that leads to no object, and n means object n -
    // 1.
    const int result = Cal_link_reference(node_type, ref, w.chain, depth);
    if (result < 0) return false;
    const int target = result - 1;
    // An object already visited is not entered again; its link has been recorded by the call
    // above.
    if (result >= 1 && target < CAL_OBJECTS && !w.visited[target] && Object_in_use(target))
        Visit(w, target, depth);
    return true;
}

// Follows the references of one object before entering the object itself in cal_depend_order, so
// what it depends on comes first. If object 5 refers to object 2, the order receives 3 and then 6,
// as numbers are stored plus 1.
void Visit(dependency_walk& w, int obj, int depth)
{
    w.visited[obj] = true;
    // depth is this call's own copy, so returning to the caller drops the object from the path.
    w.chain[depth++] = uint8_t(obj);
    if (obj < CAL_OBJ_MIS_RO) {
        const pdef_rec& lines = Rec(cal_formula_line);
        // Programs lie one after another, 13 lines each. In a line, byte 0 is the code and bytes 2
        // and 3 the signed operand.
        uint8_t* program = lines.value + size_t(obj) * FORMULA_LINES * lines.esize;
        for (int k = 0; k < FORMULA_LINES; ++k) {
            uint8_t* line = program + k * lines.esize;
            const uint8_t code = line[0];
            if (code == CODE_END) break;
            if (code == CODE_SCHEDULE) Set_bit(Val(cal_recalc_per_minute), obj);
            const int16_t operand = int16_t(get_u16ne(line + 2));
            if (code < CODE_REF_FIRST || code > CODE_REF_LAST || operand == 0) continue;
            if (!Link(w, Cal_code_node_type(code), operand, depth)) {
                // Only the operand is cleared; the line and its code remain. If point 1 refers to
                // 2 and 2 back to 1, the walk from 1 clears the operand in 2, which closes the
                // circle.
                put_u16ne(line + 2, 0);
                Db_count_change(cal_formula_line);
            }
        }
    } else {
        // The two kinds of output differ in the table of control points and in the node type
        // demanded: 0 for a relay, 2 for a variable output.
        const bool relay = obj < CAL_OBJ_MIS_VO;
        const int i = relay ? obj - CAL_OBJ_MIS_RO : obj - CAL_OBJ_MIS_VO;
        const uint16_t pnum = relay ? mis_ro_oi_control_point : mis_vo_si_control_point;
        const int16_t ref = int16_t(get_u16ne(Val(pnum) + i * 2));
        if (ref != 0 && !Link(w, relay ? 0 : 2, ref, depth)) Db_putval(0, pnum, i + 1);
    }
    Val(cal_depend_order)[w.order_len++] = uint8_t(obj + 1);
    // Marks the object as due for calculation after the rebuild.
    Set_bit(Val(dbsy_calc_pt_pending), obj);
}

}  // namespace

// Resolves a reference and enters the chain into the dependency sets. The answer is -1 for an
// invalid or circular reference, 0 when it leads to no object, otherwise the object number plus 1.
// With depth 0 no bit is set, so the call merely checks and resolves. It reads dbsy_point_info,
// which must be built beforehand.
int Cal_link_reference(int node_type, int ref, const uint8_t* chain, int depth)
{
    if (node_type < 0 || node_type > 3) return -1;
    const int cls = Db_point_type_class(node_type);
    int result;
    const bp_info* info = nullptr;
    if (ref < 0) {
        // Negative references name calculated points: -5 is calculated point 5, whose unit is at
        // index 4 and whose object number is 4.
        if (ref < -CAL_POINTS) return -1;
        const uint8_t unit = Val(cal_formula_units)[-ref - 1];
        if (Cal_code_node_type(unit) != node_type) return -1;
        result = -ref;
    } else if (ref >= 1 && ref <= 254) {
        info = reinterpret_cast<const bp_info*>(Val(dbsy_point_info) + (cls * SLOTS + ref - 1) * 8);
        // Refuses a slot that now holds a point of another type, or none.
        if (info->type != node_type) return -1;
        result = info->letter;
    } else {
        return ref == 0 ? 0 : -1;
    }
    // Comes before any bit is set, so a refused reference leaves the sets unchanged. With objects
    // 4 and 7 on the chain, reference -5 resolves to 5, meets object 4 and is refused.
    for (int i = 0; i < depth; ++i)
        if (result >= 1 && chain[i] == result - 1) return -1;
    // The object that holds the reference itself. The depend sets receive the whole chain, direct
    // and indirect, while the recalc sets receive this object alone.
    const int obj = depth > 0 ? chain[depth - 1] : -1;
    if (result >= 1 && result <= CAL_POINTS) {
        Add_chain(Val(cal_depend_per_calpt) + (result - 1) * SET_BYTES, chain, depth);
        if (obj >= 0) Set_bit(Val(cal_recalc_per_calpt) + (result - 1) * SET_BYTES, obj);
    }
    if (info) {
        // Uses the same class and slot order as dbsy_point_info, with a set of 28 bytes per slot.
        const size_t at = size_t(cls * SLOTS + ref - 1) * SET_BYTES;
        Add_chain(Val(cal_depend_per_bpidx) + at, chain, depth);
        if (obj >= 0) Set_bit(Val(cal_recalc_per_bpidx) + at, obj);
        const int node = info->node;
        // The status sets have 96 bits, enough for calculated points but not for outputs. Points
        // with bcast 2 are left out, as are nodes outside the tables.
        if (obj >= 0 && obj < CAL_POINTS && info->bcast != 2 && node >= 1 && node <= NODES) {
            if (info->form == BP_FORM_XJT || info->form == BP_FORM_CTL) {
                const int module = info->form == BP_FORM_CTL ? 10 : info->module;
                if (module >= 1 && module <= MODULES)
                    Set_bit(Val(cal_recalc_per_status_mod) +
                                ((module - 1) * NODES + (node - 1)) * CAL_SET_BYTES,
                            obj);
            } else if (info->form <= 3) {
                // Forms 0 to 3 select a row of 120 nodes: form 2, node 5 is set 244, at byte 2928.
                Set_bit(Val(cal_recalc_per_status_bd) +
                            (info->form * NODES + (node - 1)) * CAL_SET_BYTES,
                        obj);
            }
        }
    }
    return result;
}

// Rebuilds the lists first, because resolving references needs the types and letters in
// dbsy_point_info. The sets are then cleared, since the walk only adds bits and old dependencies
// would otherwise stay.
void Db_rebuild_points()
{
    Disable_interrupts();
    Rebuild_bp_lists();
    for (int pnum : {cal_depend_order, dbsy_calc_pt_pending, cal_depend_per_calpt,
                     cal_recalc_per_calpt, cal_depend_per_bpidx, cal_recalc_per_bpidx,
                     cal_recalc_per_minute, cal_recalc_per_status_bd, cal_recalc_per_status_mod})
        Clear(pnum, 0);
    dependency_walk w{};
    // Starts from objects in ascending order; one already reached through another object is passed
    // over.
    for (int obj = 0; obj < CAL_OBJECTS; ++obj)
        if (!w.visited[obj] && Object_in_use(obj)) Visit(w, obj, 0);
    Enable_interrupts();
}

// ---------------------------------------------------------------------------------------------
// Ownership tables and point names.

void Db_build_point_names(int with_tags)
{
    // Works in the opposite direction to Db_save_boot_tables: from the ownership tables it puts
    // each slot's bpidx back into the owning element, then restores the alarm settings and, with
    // with_tags set, rewrites the tags. The lock covers the whole run, as the values are written
    // directly.
    Disable_interrupts();
    for (int c = 0; c < 3; ++c) {
        const int slots = Db_class_slots(c);
        for (int m = 1; m <= slots; ++m) {
            int32_t idx[3];
            const int owner = Owner_of(c, m, idx);
            const int pidx = owner ? Db_pidx(owner) : -1;
            // A bpidx is one byte, so a record with larger elements cannot be a point reference
            // and is passed over.
            if (pidx < 0 || pdef[pidx].esize != 1) continue;
            // Negative when the stored indexes do not fit the owner's dimensions; nothing is
            // written then.
            const int64_t el = Db_element_at(pdef[pidx], idx);
            if (el >= 0) pdef[pidx].value[el] = uint8_t(m);
        }
    }
    for (const alarm_copy& a : alarm_copies) {
        const pdef_rec& setting = Rec(a.setting);
        const pdef_rec& copy = Rec(a.copy);
        const int slots = Db_class_slots(a.point_class);
        for (int m = 1; m <= slots; ++m) {
            int32_t idx[3];
            // Slots owned by another parameter have no setting in this row.
            if (Owner_of(a.point_class, m, idx) != a.owner) continue;
            const int64_t el = Db_element_at(setting, idx);
            if (el >= 0) Copy_element(setting, el, copy, m - 1);
        }
    }
    if (with_tags) {
        for (int type = 0; type <= 16; ++type) {
            const point_type_def& pt = point_type_rec[type];
            const pdef_rec* number_rec = nullptr;
            const pdef_rec* tag_rec = nullptr;
            int slots = 0, tag_slots = 0;
            if (!Type_table(pt, 0, &number_rec, &slots) || !Type_table(pt, 1, &tag_rec, &tag_slots)) continue;
            uint8_t* numbers = number_rec->value;
            const pdef_rec& tags = *tag_rec;
            // Number and tag tables are walked together, so the shorter one sets the limit.
            if (tag_slots < slots) slots = tag_slots;
            for (int m = 1; m <= slots; ++m) {
                const uint16_t n = get_u16ne(numbers + (m - 1) * 2);
                if (n == BP_NUM_FREE) continue;
                int32_t idx[3];
                const int owner = Owner_of(pt.point_class, m, idx);
                if (owner != 0 && Db_pidx(owner) >= 0) {
                    char tag[TAG_SIZE];
                    Db_designator(tag, owner, idx[0], idx[1], idx[2]);
                    char* stored = reinterpret_cast<char*>(tags.value + (m - 1) * tags.esize);
                    // Clears the whole field, so that no rest of a longer tag remains and the last
                    // byte stays NUL.
                    std::memset(stored, 0, tags.esize);
                    std::memcpy(stored, tag, strnlen(tag, tags.esize - 1));
                } else if (n == BP_NUM_NO_ADDR) {
                    // A slot with neither owner nor address is given back as free. A slot without
                    // an owner that has an address keeps its number and its tag.
                    put_u16ne(numbers + (m - 1) * 2, BP_NUM_FREE);
                    Db_count_change(pt.pnum[0]);
                }
            }
        }
    }
    Enable_interrupts();
}

// Derives the ownership tables from the elements that hold a bpidx; mode 2 also saves the alarm
// settings per slot. Any other mode does nothing.
void Db_save_boot_tables(int mode)
{
    if (mode != 1 && mode != 2) return;
    Disable_interrupts();
    // Old contents, to count one change per table that changed.
    uint8_t before[3][4][SLOTS * 2];
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 4; ++k) {
            const pdef_rec& r = Rec(db_boot_records[c][k]);
            // Must not exceed the 510 bytes kept per table, which is 255 slots of a 16-bit PNUM.
            const size_t size = Count(db_boot_records[c][k]) * r.esize;
            std::memcpy(before[c][k], r.value, size);
            // Slots that no element refers to end up with owner 0.
            std::memset(r.value, 0, size);
        }
    }
    // Runs in ascending PNUM order, so if two elements hold the same bpidx the later one becomes
    // the owner.
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        const pdef_rec& r = pdef[pidx];
        if (r.obj_class != OBJ_POINT_REF || r.point_class > PCLASS_OBJECT || r.esize != 1) continue;
        const int c = r.point_class;
        const int slots = Db_class_slots(c);
        const uint32_t elements = Pdef_element_count(pidx);
        for (uint32_t e = 0; e < elements; ++e) {
            const int b = r.value[e];
            // Zero means that the element refers to no point; a number beyond the class has no
            // slot to write to.
            if (b == 0 || b > slots) continue;
            int32_t idx[3];
            Db_element_indexes(pidx, e, idx);
            // Table 0 of a class holds the owner's PNUM, tables 1 to 3 its indexes.
            put_u16ne(Val(db_boot_records[c][0]) + (b - 1) * 2, r.pnum);
            for (int d = 0; d < 3; ++d) {
                // A missing dimension, or one with a single element, is stored as index 0.
                const bool counted = d < r.dim_count && dim_table[r.dim_ids[d]].count > 1;
                Val(db_boot_records[c][d + 1])[b - 1] = counted ? uint8_t(idx[d]) : 0;
            }
        }
    }
    // Compares finished tables with their old contents, so clearing and refilling one with the
    // same values counts no change.
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 4; ++k) {
            const pdef_rec& r = Rec(db_boot_records[c][k]);
            if (std::memcmp(before[c][k], r.value, Count(db_boot_records[c][k]) * r.esize) != 0)
                Db_count_change(db_boot_records[c][k]);
        }
    }
    // Has to follow the rebuilding above, because Owner_of answers from the ownership tables.
    if (mode == 2) {
        for (const alarm_copy& a : alarm_copies) {
            const pdef_rec& setting = Rec(a.setting);
            const pdef_rec& copy = Rec(a.copy);
            const int slots = Db_class_slots(a.point_class);
            bool changed = false;
            for (int m = 1; m <= slots; ++m) {
                int32_t idx[3];
                // Slots with a different owner keep the copy they had.
                if (Owner_of(a.point_class, m, idx) != a.owner) continue;
                const int64_t el = Db_element_at(setting, idx);
                if (el < 0) continue;
                // Holds one element, so a copy record in alarm_copies may have at most 4 bytes per
                // element.
                uint8_t old[4];
                std::memcpy(old, copy.value + (m - 1) * copy.esize, copy.esize);
                Copy_element(copy, m - 1, setting, el);
                changed = changed || std::memcmp(old, copy.value + (m - 1) * copy.esize,
                                                 copy.esize) != 0;
            }
            // Counts one change for the table, however many slots differ.
            if (changed) Db_count_change(a.copy);
        }
    }
    Enable_interrupts();
}
