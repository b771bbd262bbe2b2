// Parameter listings, watch values and the variable table.
//
// A parameter or a developer view is first reduced to an `object`: its storage, element size,
// value area and dimensions in storage order (an ARRAY parameter gets one more dimension, id 0,
// over the bytes of its element, so that every shown element is then one byte). Dimensions go
// to the groups, rows and columns lines of the description; the element of a set of indexes is
// found from the counts of the later dimensions. Memory that the developer views read is checked
// against the variables of the table and the parameters' value areas before any byte is read.
//
// Every text is written through a bounded appender, so a buffer is never overrun and always
// ends with a NUL, whatever the sizes the caller passes.
#include "diag/param_listings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/formats.h"
#include "Database/index_args.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "diag/developer_views.h"
#include "diag/service/alt_screens.h"
#include "text/phrase_lists.h"
#include "kernel/date_rec.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "ids/phrase_lists.h"

alt_dim_array alt_browse_dim{};
alt_dim_array alt_watch_dim{};

special_dim_rec special_dim_table[ALT_DIM_LAST - ALT_DIM_FIRST_SPECIAL + 1] = {
    {1, "PKGRP"}, {1, "PKROW"}, {1, "PKCOL"}, {207, "DBDIM"}, {17, "MILLE"}, {1000, "HPAGE"},
    {41, "STACK"}, {255, "QUEUE"}, {7, "FMASK"}, {999, "FILE"}, {6, "CENTU"}, {3, "ACT"},
};

const peek_type_rec peek_type_table[PEEK_TYPE_COUNT] = {
    {"BYTE", DB_BYTE, 1, 3},   {"CHAR", DB_BYTE, 1, 1},      {"SBYTE", DB_BYTE, 1, 4},
    {"WORD", DB_WORD, 2, 5},   {"SWORD", DB_SWORD, 2, 6},    {"FLOAT2", DB_FLOAT, 2, 7},
    {"FLOAT4", DB_FLOAT, 4, 12}, {"DWORD", DB_LONG, 4, 10},  {"INT", DB_LONG, 4, 11},
    {"POINTER", DB_LONG, 4, 8},
};

namespace {

constexpr const char* HL_ON = "\aH";
constexpr const char* HL_OFF = "\a";
constexpr const char* UNDERSCORES = "________________________________________";
// Writing stops when fewer bytes than one full line are left.
constexpr int ROOM_MIN = 41;
constexpr int DIM_NONE_ID = -1;
constexpr int PARAM_DDHHMMSS = 4945;
constexpr int IOCNT_NAME_BASE = 4930;
constexpr int LABEL_SIZE = 80;

struct text_out {
    char* buf;
    int size;
    int len;
};

void Put(text_out& o, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Put(text_out& o, const char* fmt, ...)
{
    if (o.len >= o.size - 1) return;
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(o.buf + o.len, size_t(o.size - o.len), fmt, ap);
    va_end(ap);
    if (n > 0) o.len = std::min(o.len + n, o.size - 1);
}

void Cut(text_out& o, int len)
{
    if (len < o.len) {
        o.len = std::max(len, 0);
        o.buf[o.len] = 0;
    }
}

int Digits(long v)
{
    char t[24];
    return std::snprintf(t, sizeof t, "%ld", v);
}

const char* On(int selected, int item) { return selected == item ? HL_ON : ""; }
const char* Off(int selected, int item) { return selected == item ? HL_OFF : ""; }

// What a description, a listing or a watch value shows of a parameter or a view.
struct object {
    int pidx = -1;
    view_rec* view = nullptr;
    bool memview = false;
    uint8_t storage = DB_BYTE;  // db_type_code, or a view's 123 / 124
    uint8_t peek = 0xFF;        // the memory view's type
    int esize = 1;              // bytes per shown element
    bool raw = false;
    bool secret = false;
    const uint8_t* base = nullptr;
    uint32_t area = 0;          // bytes of a parameter's value area (0 for views)
    int ndims = 0;              // in storage order, the last varying fastest
    int ids[4] = {};
    int counts[4] = {};
    int slot_of[4] = {-1, -1, -1, -1};  // 0 groups, 1 rows, 2 columns; -1 held at its index
};

int Current(const alt_dim_array* dims, int id, int count)
{
    const int32_t v = dims && id >= 0 && id < ALT_DIM_SLOTS ? dims->index[id] : 1;
    return v >= 1 && v <= count ? int(v) : 1;
}

bool Make_object(object& ob, int pnum)
{
    ob = object{};
    const int pidx = pnum >= PNUM_FIRST ? Db_pidx(pnum) : -1;
    if (pidx >= 0) {
        const pdef_rec& d = pdef[pidx];
        ob.pidx = pidx;
        ob.raw = d.format == FMT_ARRAY;
        ob.storage = ob.raw ? uint8_t(DB_BYTE) : d.storage;
        ob.esize = ob.raw ? 1 : std::max(int(d.esize), 1);
        ob.secret = Db_value_is_secret(pnum);
        ob.base = d.value;
        ob.area = uint32_t(d.esize) * Pdef_element_count(pidx);
        for (int i = 0; i < d.dim_count && i < 3; ++i) {
            ob.ids[ob.ndims] = d.dim_ids[i];
            ob.counts[ob.ndims++] = Dim_count(d.dim_ids[i]);
        }
        if (ob.raw) {
            ob.ids[ob.ndims] = 0;
            ob.counts[ob.ndims++] = d.esize;
        }
        // One dimension shows as rows, two as rows and columns, three as all three lines; a
        // fourth (the bytes of a three-dimensional ARRAY) pushes the first out of the table.
        const int first_slot = ob.ndims >= 3 ? 0 : 1;
        const int skip = std::max(ob.ndims - 3, 0);
        for (int i = skip; i < ob.ndims; ++i) ob.slot_of[i] = first_slot + i - skip;
        return true;
    }
    view_rec* v = View_of(pnum);
    if (!v) return false;
    ob.view = v;
    ob.memview = pnum == MEMORY_VIEW;
    if (ob.memview && memory_view_type < PEEK_TYPE_COUNT) ob.peek = memory_view_type;
    else if (ob.memview && bo_index >= 0) ob.peek = sim_var_table[bo_index].type;
    ob.storage = ob.peek < PEEK_TYPE_COUNT ? peek_type_table[ob.peek].storage : v->type;
    ob.esize = ob.peek < PEEK_TYPE_COUNT ? peek_type_table[ob.peek].size : std::max(int(v->esize), 1);
    ob.base = v->data;
    for (int s = 0; s < 3; ++s) {
        if (v->dim[s] == 0) continue;
        ob.ids[ob.ndims] = v->dim[s];
        ob.counts[ob.ndims] = Dim_count(v->dim[s]);
        ob.slot_of[ob.ndims++] = s;
    }
    return true;
}

// The element number of a full set of indexes (one per dimension, storage order).
long Element_number(const object& ob, const int idx[4])
{
    long n = 0;
    for (int i = 0; i < ob.ndims; ++i) n = n * ob.counts[i] + (idx[i] - 1);
    return n;
}

// The address of an element, or none when it lies outside what may be read.
const uint8_t* Element_addr(const object& ob, long element)
{
    if (!ob.base || element < 0) return nullptr;
    const long offset = element * ob.esize;
    if (ob.view) {
        if (ob.storage > DB_TEXT) return nullptr;
        // The address is checked before it becomes a pointer into the variable.
        const auto* p = reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(ob.base) + uintptr_t(offset));
        return Peek_readable(p, uint32_t(ob.esize)) ? p : nullptr;
    }
    if (offset + ob.esize > long(ob.area)) return nullptr;
    return ob.base + offset;
}

long Element_count(const object& ob)
{
    long n = 1;
    for (int i = 0; i < ob.ndims; ++i) n *= ob.counts[i];
    return n;
}

// The visible form of one character of the memory view's CHAR type.
char Visible_char(uint8_t ch) { return ch >= 0x20 && ch < 0x7F ? char(ch) : '.'; }

int32_t Read_word(const uint8_t* p, bool is_signed)
{
    uint16_t u;
    std::memcpy(&u, p, 2);
    return is_signed ? int32_t(int16_t(u)) : int32_t(u);
}

int32_t Read_long(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One element in its storage form: in a table column of c characters (c > 0) or as a watch
// value (c == 0). The text always ends with a blank, except a CHAR of the memory view.
void Put_element(text_out& o, const object& ob, const uint8_t* p, int c)
{
    if (ob.secret) {
        Put(o, "%*s ", c, "****");
        return;
    }
    switch (ob.storage) {
    case DB_BYTE:
        if (ob.peek == PEEK_CHAR) Put(o, "%c", Visible_char(*p));
        else if (ob.peek == PEEK_SBYTE) Put(o, "%*d ", c, int(int8_t(*p)));
        else Put(o, "%*d ", c, int(*p));
        break;
    case DB_WORD: Put(o, "%*d ", c, int(Read_word(p, false))); break;
    case DB_SWORD: Put(o, "%*d ", c, int(Read_word(p, true))); break;
    case DB_FLOAT: {
        const int32_t tenths = ob.esize == 2 ? Read_word(p, true) : Read_long(p);
        if (c) Put(o, "%*.1f ", c, double(tenths) / 10.0);
        else Put(o, "%0.1f ", double(tenths) / 10.0);
        break;
    }
    case DB_LONG: {
        const int32_t v = Read_long(p);
        if (ob.peek == PEEK_DWORD) {
            Put(o, "%*u ", c, unsigned(v));
        } else if (ob.peek == PEEK_POINTER) {
            if (v == 0) Put(o, "%*s ", c, "NULL");
            else Put(o, c ? "%0*X " : "%*X ", c, unsigned(uint32_t(v) - uint32_t(peek_seg)));
        } else {
            Put(o, "%*d ", c, int(v));
        }
        break;
    }
    case DB_TEXT: {
        const int most = c ? std::min(ob.esize - 1, c) : ob.esize - 1;
        char t[256];
        int n = 0;
        while (n < most && n < int(sizeof t) - 1 && p[n]) {
            t[n] = p[n] == '\a' || p[n] == '\n' ? '.' : char(p[n]);
            ++n;
        }
        t[n] = 0;
        Put(o, "%-*s ", c, t);
        break;
    }
    default: Put(o, "%*d ", c, int(*p)); break;
    }
}

// The type name of line 0 and of the list's heading.
void Type_name(char* out, int size, const object& ob)
{
    if (ob.view) {
        static const char* const view_types[] = {"BYTE", "WORD", "FLOAT", "SWORD", "LONG", "TEXT"};
        if (ob.peek < PEEK_TYPE_COUNT) std::snprintf(out, size_t(size), "%s", peek_type_table[ob.peek].name);
        else if (ob.view->type <= DB_TEXT) std::snprintf(out, size_t(size), "%s", view_types[ob.view->type]);
        else std::snprintf(out, size_t(size), "%s", "VIEW");
        return;
    }
    const pdef_rec& d = pdef[ob.pidx];
    if (d.format == FMT_STRING) std::snprintf(out, size_t(size), "STR_%d", int(d.esize));
    else if (d.format == FMT_ARRAY) std::snprintf(out, size_t(size), "ARR_%d", int(d.esize));
    else if (d.format >= DATA_FORMAT_COUNT || !data_format_table[d.format].name)
        std::snprintf(out, size_t(size), "%s", "?????");
    else std::snprintf(out, size_t(size), "%-.7s", data_format_table[d.format].name);
}

// The class letters: "(CG)" shows as "(C) ".
void Class_tail(text_out& o, const pdef_rec& d)
{
    if (d.cls[1] == 'G') Put(o, "(%c) ", d.cls[0]);
    else Put(o, "(%c%c)", d.cls[0], d.cls[1]);
}

// Hooks, object class and point type or class of line 4 and of the list's heading.
void Hook_tail(text_out& o, const pdef_rec& d)
{
    static const char* const obj_names[3] = {"BP", "NM", "NV"};
    const char* obj = d.obj_class <= OBJ_BP_INDEXED ? obj_names[d.obj_class] : "--";
    const char* point = "--";
    if (d.point_type < BP_TYPE_COUNT) point = point_type_rec[d.point_type].code;
    else if (d.point_class < 3) point = point_class_rec[d.point_class].name;
    Put(o, "%c%c%c %-2.2s %-2.2s\n", d.change_hook ? 'P' : '-', d.read_hook ? 'G' : ' ',
        d.name_func ? 'N' : '-', obj, point);
}

// Element pidx + 1 of a word parameter dimensioned by PARAM; 0 when it has none.
int Per_param_word(uint16_t pnum, int pidx)
{
    const int at = Db_pidx(pnum);
    if (at < 0 || !pdef[at].value || pdef[at].esize != 2) return 0;
    if (uint32_t(pidx) >= Pdef_element_count(at)) return 0;
    return Read_word(pdef[at].value + 2 * pidx, false);
}

int Current_release()
{
    const int at = Db_pidx(quik_rl_38);
    return at >= 0 && pdef[at].value ? Read_word(pdef[at].value, false) : 0;
}

struct slot_rec {
    bool used;
    int pos;  // dimension position in storage order
    int id;
    int count;
    int current;
};

void Make_slots(slot_rec slot[3], const object& ob, const alt_dim_array* dims, int idx[4])
{
    for (int s = 0; s < 3; ++s) slot[s] = slot_rec{false, -1, 0, 1, 1};
    for (int i = 0; i < ob.ndims; ++i) {
        idx[i] = Current(dims, ob.ids[i], ob.counts[i]);
        const int s = ob.slot_of[i];
        if (s < 0) continue;
        slot[s] = slot_rec{true, i, ob.ids[i], ob.counts[i], idx[i]};
    }
}

// The row-label prefix of group g and row r into out; returns its length.
int Row_prefix(char* out, int size, bool* underline, int pnum, const slot_rec slot[3], int g,
               int r, int c)
{
    text_out o{out, size, 0};
    out[0] = 0;
    char label[LABEL_SIZE];
    if (!slot[0].used && !slot[1].used) {
        if (slot[2].used) return 0;
        const int sep = Format_dim_index_label(label, sizeof label, underline, pnum, DIM_NONE_ID,
                                               1, 1, c, false);
        if (label[0]) Put(o, "%s%-*s", label, sep, ":");
        return o.len;
    }
    if (slot[0].used) {
        const int sep = Format_dim_index_label(label, sizeof label, underline, pnum, slot[0].id, g,
                                               Digits(slot[0].count), c, false);
        if (slot[1].used) Put(o, "%s,", label);
        else Put(o, "%s%-*s", label, sep, sep ? ":" : "");
    }
    if (slot[1].used) {
        const int sep = Format_dim_index_label(label, sizeof label, underline, pnum, slot[1].id, r,
                                               Digits(slot[1].count), c, false);
        Put(o, "%s%-*s", label, sep, sep ? ":" : "");
    }
    return o.len;
}

// Replaces a line's trailing blank by a line feed.
void End_line(text_out& o, int line_start)
{
    if (o.len > line_start && o.buf[o.len - 1] == ' ') Cut(o, o.len - 1);
    Put(o, "\n");
}

bool Param_family(int pidx, const uint16_t* family, int n)
{
    for (int i = 0; i < n; ++i) {
        if (Db_pidx(family[i]) == pidx) return true;
    }
    return false;
}

// The name of byte index of an ARRAY parameter, or none.
const char* Byte_name(int pnum, int index)
{
    static const char* const module_list[] = {"I/O", "Nod", "Mod"};
    static const char* const point_list[] = {"Nty", "I/O", "BPI", "Bca", "Nod", "Mod", "Pt", "CMO"};
    static const char* const ymdhm[] = {" YR", "MON", "DAY", " HR", "MIN"};
    static const char* const blocks[] = {"BT1", "Hi2", "Lo3", "Yr4", "Mo5", "Dy6",
                                         "Hr7", "Mi8", "Aut", "Act", "Org"};
    static const char* const formula[] = {"lt", "un", "Lda", "Hda", "op0", "op1", "op2", "op3"};
    static const char* const hist_info[] = {"Val", "Va2", "Va3", "Va4", "Rpt", "Rp2", "Idx", "Id2",
                                            "Beg", "Be2", "Be3", "Be4", "End", "En2", "En3", "En4"};
    struct family {
        uint16_t pnums[2];
        int n;
        const char* const* names;
        int count;
    };
    static const family families[] = {
        {{dbsy_module_list, 0}, 1, module_list, 3},
        {{dbsy_point_list, dbsy_point_info}, 2, point_list, 8},
        {{audu_ymdhm_auth, 0}, 1, ymdhm, 5},
        {{audt_blocks, 0}, 1, blocks, 11},
        {{cal_formula_line, cal_restore_line}, 2, formula, 8},
        {{hist_sram_info, hist_dram_info}, 2, hist_info, 16},
    };
    const int pidx = Db_pidx(pnum);
    for (const family& f : families) {
        if (!Param_family(pidx, f.pnums, f.n)) continue;
        return index >= 1 && index <= f.count ? f.names[index - 1] : nullptr;
    }
    return nullptr;
}

// A name from a fixed list in n columns: left-aligned as a row label, right-aligned as a
// heading; a number outside the list shows as the number.
void Put_name(text_out& o, const char* const* names, int count, int index, int n, bool heading,
              int width)
{
    if (index < 1 || index > count) Put(o, "%*d", width, index);
    else if (heading) Put(o, "%*.*s", n, n, names[index - 1]);
    else Put(o, "%-*.*s", n, n, names[index - 1]);
}

// The label of a point slot of ANLG, DIGI or OCTL.
int Point_label(text_out& o, int point_class, int index, int c, bool heading, bool networked)
{
    if (c <= (networked ? 12 : 9)) Put(o, "%3d ", index);
    const uint8_t type = Db_slot_type(point_class, index);
    if (type != 0xFF && type < BP_TYPE_COUNT) {
        bp_addr a;
        Bp_from_bpidx(&a, type, uint8_t(index));
        char name[32];
        Bp_name_text(name, type, uint8_t(index));
        const char* code = point_type_rec[type].code;
        if (networked) Put(o, "%-2.2s %-3.3s %-15.15s", code, Bp_addr_text(&a), name);
        else if (c > 14) Put(o, "%-1.1s%-6.6s %-15.15s", code, Bp_addr_text(&a), name);
        else Put(o, "%-2.2s %-6.6s %-15.15s", code, Bp_addr_text(&a), name);
    } else if (networked) {
        Put(o, "%s", "-- --- (NOT ALLOCATED)");
    } else {
        Put(o, "-%s------ (NOT ALLOCATED)", c > 14 ? "" : "- ");
    }
    (void)heading;
    return 1;
}

}  // namespace

bool Param_line_dims(int pnum, int ids[3], int counts[3])
{
    for (int i = 0; i < 3; ++i) ids[i] = -1, counts[i] = 0;
    object ob;
    if (!Make_object(ob, pnum)) return false;
    for (int i = 0; i < ob.ndims; ++i) {
        if (ob.slot_of[i] < 0) continue;
        ids[ob.slot_of[i]] = ob.ids[i];
        counts[ob.slot_of[i]] = ob.counts[i];
    }
    return true;
}

int Dim_count(int d)
{
    if (d >= 0 && d < DIM_TABLE_SIZE) return d == 0 ? 0 : dim_table[d].count;
    if (d >= ALT_DIM_FIRST_SPECIAL && d <= ALT_DIM_LAST) return special_dim_table[d - ALT_DIM_FIRST_SPECIAL].count;
    return 0;
}

const char* Dim_name(int d)
{
    if (d >= 0 && d < DIM_TABLE_SIZE) return dim_table[d].name;
    if (d >= ALT_DIM_FIRST_SPECIAL && d <= ALT_DIM_LAST) return special_dim_table[d - ALT_DIM_FIRST_SPECIAL].name;
    return "";
}

int Format_dim_index_label(char* out, int size, bool* underline, int pnum, int dim, int index,
                           int width, int column_width, bool heading)
{
    if (!out || size <= 0) return 0;
    out[0] = 0;
    text_out o{out, size, 0};
    const int c = column_width;
    // The user slots in the order of their levels (slot n logs in at level n - 1), named as the
    // login and the LCD name them: Supervisor, Complete Sys., Refrig All, ... Alarms.
    static const char* const authc[] = {"SUPERVISOR", "COMPLETE", "REFRIG_ALL", "REFRIG_SET",
                                        "HVAC_ALL", "HVAC_SET", "ALARMS"};
    static const char* const execi[] = {"EXECUTED", "DDHHMMSS"};
    static const char* const pool[] = {"TASK", "TIME", "KEYB", "LON", "ALRM"};
    static const char* const pooli[] = {"ALLOCATED", "FREED", "BADALLOC", "DEATH"};
    static const char* const s38[] = {"DEFAULT", "LOADED", "SAVED", "DELETED"};
    static const char* const taski[] = {"ALLOCATED", "FREED", "ACTIVE", "SENDER", "FUNC_CODE"};
    static const char* const timei[] = {"ALLOCATED", "FREED", "ACTIVE"};
    static const char* const upldi[] = {"PRIOR  47 MMDDYY", "PRIOR  47 hhmmss", "LATEST 47 MMDDYY",
                                        "LATEST 47 hhmmss", "TOTAL PRIOR CHGS", "OLD 47 REV LEVEL",
                                        "NEW 47 REV LEVEL", "QUEUEING SECONDS", "UPLOAD SECONDS",
                                        "BLOCKS UPLOADED"};
    int sep = 2;
    switch (dim) {
    case DIM_NONE_ID:
        if (pnum == PARAM_DDHHMMSS) Put(o, "%s", "DDHHMMSS");
        break;
    case 0: {
        const char* name = Byte_name(pnum, index);
        if (name) Put(o, heading ? "%3s" : "%-3s", name);
        else Put(o, "%*d", width, index);
        break;
    }
    case DIM_ANLG: sep = Point_label(o, PCLASS_ANALOG, index, c, heading, false); break;
    case DIM_DIGI: sep = Point_label(o, PCLASS_DIGITAL, index, c, heading, false); break;
    case DIM_OCTL: sep = Point_label(o, PCLASS_OBJECT, index, c, heading, true); break;
    case 34:
    case 123:
        Put(o, "%*d", width, index);
        sep = 1;
        break;
    case 36: Put_name(o, authc, 7, index, 10, heading, width); break;
    case 89: Put_name(o, execi, 2, index, 8, heading, width); break;
    case 110:
    case 190: {
        const uint16_t list = dim == 110 ? LIS_HSR : LIS_ANALOG_SENSOR;
        const phrase_list_rec* rec = Get_list_rec(list);
        const char* text = rec ? Get_list_text(list, rec->first + index - 1) : "?";
        if (dim == 110) Put(o, "%*d(%-7.7s)", width, index, text);
        else Put(o, "%*d(%-11.11s)", width, index, text);
        if (dim == 110) sep = 1;
        break;
    }
    case 113:
        if (heading) {
            Put(o, "%*d", width, index);
        } else {
            const int at = Db_pidx(IOCNT_NAME_BASE + index);
            Put(o, "%*d: %-25.25s", width, index, at >= 0 ? Pdef_name(at) : "???");
        }
        break;
    case 115: sep = 0; break;
    case 135:
    case 136:
    case 137:
        if (index >= 1 && index <= 3) Put(o, heading ? "%2.2s" : "%-2.2s", point_class_rec[index - 1].name);
        else Put(o, "%*d", width, index);
        break;
    case 140:
    case 141:
        if (index >= 1 && index <= BP_TYPE_COUNT) Put(o, heading ? "%3.3s" : "%-3.3s", point_type_rec[index - 1].code);
        else Put(o, "%*d", width, index);
        break;
    case DIM_PARAM:
        sep = 1;
        if (heading || pnum < PNUM_FIRST) {
            Put(o, "%*d", width, index);
        } else if (index >= 1 && index <= PARAM_COUNT) {
            const pdef_rec& d = pdef[index - 1];
            const int n = std::max(31 - c, 0);
            Put(o, "%04d %-*.*s %c%c", int(d.pnum), n, n, Pdef_name(index - 1), d.cls[0],
                d.cls[1] == 'G' ? ' ' : d.cls[1]);
        } else {
            const int n = std::max(23 - c, 0);
            Put(o, "---- (ROW %d, %-*.*s", index, n, n, "UNDEFINED)");
        }
        break;
    case 155: Put_name(o, pool, 5, index, 4, heading, width); break;
    case 156: Put_name(o, pooli, 4, index, 9, heading, width); break;
    case 174: Put_name(o, s38, 4, index, 7, heading, width); break;
    case DIM_TASK:
        if (index >= 1 && index <= TASK_TABLE_SIZE) {
            Put(o, heading ? "%4.4s" : "%-4.4s", task_table[index - 1].name);
        } else {
            Put(o, "%*d", width, index);
        }
        if (!heading && underline) *underline = false;
        sep = 1;
        break;
    case 194: Put_name(o, taski, 5, index, 9, heading, width); break;
    case 195: Put_name(o, timei, 3, index, 9, heading, width); break;
    case 201: Put_name(o, upldi, 10, index, 16, heading, width); break;
    case 210:
        if (index >= 0 && index <= ALT_DIM_FIRST_SPECIAL) Put(o, "%*d(%-5.5s)", width, index, Dim_name(index));
        else Put(o, "%*d(*****)", width, index);
        break;
    default: Put(o, "%*d", width, index); break;
    }
    return sep;
}

void Dims_text(char* out, int size, int pidx)
{
    if (!out || size <= 0) return;
    out[0] = 0;
    if (pidx < 0 || pidx >= PARAM_COUNT) return;
    text_out o{out, size, 0};
    const pdef_rec& d = pdef[pidx];
    if (d.dim_count == 0) Put(o, "%s", "(none)");
    for (int i = 0; i < d.dim_count && i < 3; ++i) Put(o, " %s (%d)", Dim_name(d.dim_ids[i]), Dim_count(d.dim_ids[i]));
}

void Update_view_titles(int pnum, const alt_dim_array* dims)
{
    view_rec* v = pnum >= 1 && pnum < PNUM_FIRST ? View_of(pnum) : nullptr;
    if (!v || !dims) return;
    // The memory view's title is the variable's name, set when a variable is shown; the other
    // views' titles come with their functions.
    Update_developer_view_titles(pnum, dims->index);
}

namespace {

// Characters of one value in the table: a text's length, three per raw byte, else the widest
// of the limits and the default (a decimal place more for a float); a view's own column width.
int Value_width(const object& ob, const pdef_rec* def)
{
    int width = 1;
    if (def) {
        if (def->storage == DB_TEXT) width = int(def->esize) - 1;
        else if (ob.raw) width = 3;
        else width = std::max({Digits(def->min), Digits(def->max), Digits(def->dflt)}) + (def->storage == DB_FLOAT);
    } else {
        width = ob.peek < PEEK_TYPE_COUNT ? peek_type_table[ob.peek].width : ob.view->column_width;
    }
    return std::max(width, 1);
}

// Line 0: title, type name and number (always at column 13), then the class letters and the
// release stamps of a parameter, the memory view's segment or "(memory)".
void Put_heading_line(text_out& o, const object& ob, const pdef_rec* def, const char* title,
                      int pnum, int selected)
{
    char type_name[16];
    Type_name(type_name, sizeof type_name, ob);
    const int type_width = ob.memview ? 7 : std::max(int(std::strlen(type_name)), 5);
    const int title_width = std::max(11 - type_width, 0);
    Put(o, "%-*.*s %s%-*.*s%s %s%04d%s ", title_width, title_width, title, On(selected, 8),
        type_width, type_width, type_name, Off(selected, 8), On(selected, 0), pnum, Off(selected, 0));
    if (def) {
        Class_tail(o, *def);
        const int prl = Per_param_word(quik_prl, ob.pidx), prc = Per_param_word(quik_prc, ob.pidx);
        if (prl || prc) Put(o, "%cPRL%05d PRC%05d", prl != Current_release() ? '*' : ' ', prl, prc);
    } else if (ob.memview) {
        Put(o, "      Segment:%08X", unsigned(peek_seg));
    } else {
        Put(o, "%s", "(memory)");
    }
    Put(o, "\n");
}

// Lines 1-3, one per slot (groups, rows, columns): its dimension, current index and count,
// then a parameter's minimum, maximum and default (an access code's default masked), a view's
// captions, or the memory view's start and view offsets.
void Put_dimension_lines(text_out& o, const object& ob, const pdef_rec* def, const slot_rec slot[3],
                         const int idx[4], int value_width, int selected)
{
    const uintptr_t start = ob.base ? uintptr_t(ob.base) : 0;
    const bool is_float = def && def->storage == DB_FLOAT;
    const bool wide = def && def->storage != DB_TEXT && value_width >= 10;
    static const char* const line_names[3] = {" grps: ", " rows: ", " cols: "};
    static const char* const narrow_labels[3] = {" Min:", " Max:", " Def:"};
    static const char* const wide_labels[3] = {"Mn:", "Mx:", "Df:"};
    for (int line = 0; line < 3; ++line) {
        const slot_rec& s = slot[line];
        Put(o, "%s", line_names[line]);
        if (s.used) {
            const int digits = Digits(s.count);
            Put(o, "%-5.5s%*s%s%*d%s", Dim_name(s.id), std::max(4 - digits, 0), "", On(selected, 1 + line),
                digits, s.current, Off(selected, 1 + line));
        } else {
            Put(o, "%10s", "");
        }
        if (s.used || ob.memview) {
            Put(o, " %s %s%4d%s ", s.used ? "of" : "  ", On(selected, 4 + line), s.used ? s.count : 0,
                Off(selected, 4 + line));
        } else {
            Put(o, "%9s", "");
        }
        if (def) {
            const int32_t limit = line == 0 ? def->min : line == 1 ? def->max : def->dflt;
            const char* label = wide ? wide_labels[line] : narrow_labels[line];
            // The default of an access code is a code itself.
            if (line == 2 && ob.secret) Put(o, "%s%*s", label, wide ? 11 : 9, "****");
            else if (is_float) Put(o, wide ? "%s%11.1f" : "%s%9.1f", label, double(limit) / 10.0);
            else Put(o, wide ? "%s%11d" : "%s%9d", label, int(limit));
        } else if (!ob.memview) {
            Put(o, " %-13.13s", ob.view->caption[line]);
        } else if (line == 0) {
            Put(o, "Start:%s%08X%s", On(selected, 7), unsigned(start - peek_seg), Off(selected, 7));
        }
        if (line == 2 && ob.memview) {
            const long first = Element_number(ob, idx);
            Put(o, "View :%08X\n", unsigned(start + uintptr_t(first * ob.esize) - peek_seg));
        } else {
            Put(o, "\n");
        }
    }
}

// Line 4 (a parameter's name and hooks, or the view's name) and the rule under the head.
void Put_name_line(text_out& o, const object& ob, const pdef_rec* def, int selected)
{
    if (def) {
        Put(o, "%-30.30s ", Pdef_name(ob.pidx));
        Hook_tail(o, *def);
    } else {
        const char* name = ob.memview && bo_index >= 0 ? sim_var_table[bo_index].name : ob.view->title;
        Put(o, "%s%-10s%s\n", On(selected, 9), name, Off(selected, 9));
    }
    Put(o, "%s\n", UNDERSCORES);
}

// What the value table needs of the description and what it leaves for the page step.
struct value_table {
    int pnum;
    const object& ob;
    const slot_rec* slot;
    int* idx;
    int max_rows;
    int max_width;
    int lines;             // lines written so far
    bool underline = true; // the column headings get a rule
    int prefix_width = 0;  // characters in front of the first value of a row
    int column_width = 0;  // characters of one value column
};

// The column headings of the columns slot (and their rule) when the dimension has labels;
// widens the columns to the longest label.
void Put_column_headings(text_out& o, value_table& t, int value_width)
{
    const slot_rec& columns = t.slot[2];
    char heading[LABEL_SIZE];
    bool any_label = false;
    int longest = 0;
    for (int k = columns.current, at = t.prefix_width; k <= columns.count && at < t.max_width; ++k) {
        Format_dim_index_label(heading, sizeof heading, &t.underline, t.pnum, columns.id, k,
                               Digits(columns.count), value_width, true);
        const int n = int(std::strlen(heading));
        any_label = any_label || n > 0;
        longest = std::max(longest, n);
        at += std::max(value_width, n) + 1;
    }
    if (!any_label) return;
    t.column_width = std::max(value_width, longest);
    const int width = t.column_width;
    for (int pass = 0; pass < (t.underline ? 2 : 1) && t.lines < t.max_rows && o.size - o.len >= ROOM_MIN;
         ++pass) {
        const int line_start = o.len;
        Put(o, "%*s", t.prefix_width, "");
        for (int k = columns.current; k <= columns.count; ++k) {
            if (o.len - line_start >= t.max_width) break;
            if (pass == 0) {
                Format_dim_index_label(heading, sizeof heading, &t.underline, t.pnum, columns.id, k,
                                       Digits(columns.count), value_width, true);
                Put(o, "%*.*s ", width, width, heading);
            } else {
                Put(o, "%.*s ", width, UNDERSCORES);
                for (int u = 40; u < width; ++u) Put(o, "_");
            }
        }
        Cut(o, line_start + t.max_width);
        End_line(o, line_start);
        ++t.lines;
    }
}

// The rows of values: groups separated by a blank line, each row its index labels then its
// values, every line cut at max_width, until max_rows lines or the room runs out. False (the
// table replaced by "Out of Bounds") when an element lies outside its value area.
bool Put_value_rows(text_out& o, value_table& t, int table_start)
{
    const slot_rec* slot = t.slot;
    const object& ob = t.ob;
    const bool is_text = ob.view && ob.view->type == VIEW_ELEMENT_TEXT;
    char prefix[LABEL_SIZE * 3];
    for (int group = slot[0].current; group <= slot[0].count; ++group) {
        if (group > slot[0].current && slot[0].used) {
            if (t.lines >= t.max_rows || o.size - o.len < ROOM_MIN) return true;
            Put(o, "\n");
            ++t.lines;
        }
        for (int row = slot[1].current; row <= slot[1].count; ++row) {
            if (t.lines >= t.max_rows || o.size - o.len < ROOM_MIN) return true;
            const int line_start = o.len;
            Row_prefix(prefix, sizeof prefix, &t.underline, t.pnum, slot, group, row, t.column_width);
            Put(o, "%s", prefix);
            if (slot[0].used) t.idx[slot[0].pos] = group;
            if (slot[1].used) t.idx[slot[1].pos] = row;
            for (int column = slot[2].current; column <= slot[2].count; ++column) {
                if (slot[2].used) t.idx[slot[2].pos] = column;
                if (is_text) {
                    view_text_buf[0] = 0;
                    if (ob.view->func) ob.view->func(group, row, column);
                    view_text_buf[VIEW_TEXT_SIZE - 1] = 0;
                    Put(o, "%s ", view_text_buf);
                } else {
                    const uint8_t* element = Element_addr(ob, Element_number(ob, t.idx));
                    if (!element) {
                        Cut(o, table_start);
                        Put(o, "%s", "Out of Bounds");
                        return false;
                    }
                    Put_element(o, ob, element, t.column_width);
                }
                if (o.len - line_start >= t.max_width) {
                    Cut(o, line_start + t.max_width);
                    break;
                }
            }
            End_line(o, line_start);
            ++t.lines;
        }
    }
    return true;
}

// The page step of the selected index field: rows of groups for the groups index, the rows
// left for the rows index, the columns that fit in 41 characters for the columns index.
int Page_step(int selected, int rows_left, const value_table& t)
{
    if (rows_left < 1) return 1;
    switch (selected) {
    case 1: return rows_left < t.slot[1].count ? 1 : (rows_left + 1) / (t.slot[1].count + 1);
    case 2: return rows_left;
    case 3: return std::max((41 - t.prefix_width) / (t.column_width + 1), 1);
    default: return 1;
    }
}

}  // namespace

int Describe_param(char* buf, int selected, const char* title, int pnum, int max_rows,
                   int max_width, int size, const alt_dim_array* dims)
{
    if (!buf || size <= 0) return 1;
    buf[0] = 0;
    text_out o{buf, size, 0};
    if (!title) title = "";
    max_width = std::max(std::min(max_width, size - 40), 0);
    Build_variable_order();
    Update_view_titles(pnum, dims);
    object ob;
    if (!Make_object(ob, pnum)) {
        Put(o, "%-12.12s %s%04d%s", title, On(selected, 0), pnum, Off(selected, 0));
        return 1;
    }
    const pdef_rec* def = ob.pidx >= 0 ? &pdef[ob.pidx] : nullptr;
    const int value_width = Value_width(ob, def);

    Put_heading_line(o, ob, def, title, pnum, selected);
    int idx[4] = {1, 1, 1, 1};
    slot_rec slot[3];
    Make_slots(slot, ob, dims, idx);
    Put_dimension_lines(o, ob, def, slot, idx, value_width, selected);
    Put_name_line(o, ob, def, selected);

    if (ob.view && ob.view->type == VIEW_WHOLE_TEXT) {
        if (ob.view->func) {
            view_text_buf[0] = 0;
            ob.view->func(slot[0].current, slot[1].current, slot[2].current);
            view_text_buf[VIEW_TEXT_SIZE - 1] = 0;
            Put(o, "%s", view_text_buf);
        }
        o.buf[size - 1] = 0;
        return selected >= 1 && selected <= 3 ? std::max(ob.view->page_step[selected - 1], 1) : 1;
    }

    value_table table{pnum, ob, slot, idx, max_rows, max_width, 6};
    char prefix[LABEL_SIZE * 3];
    table.prefix_width = Row_prefix(prefix, sizeof prefix, &table.underline, pnum, slot, 1, 1, value_width);
    table.column_width = value_width;
    if (slot[2].used && ob.peek != PEEK_CHAR) Put_column_headings(o, table, value_width);
    const int lines_before_rows = table.lines;
    const int table_start = o.len;
    const bool bounded = ob.view != nullptr && ob.view->type <= DB_TEXT;
    if (bounded && !Element_addr(ob, Element_number(ob, idx))) {
        Cut(o, table_start);
        Put(o, "%s", "Out of Bounds");
        return 1;
    }
    if (!Put_value_rows(o, table, table_start)) {
        o.buf[size - 1] = 0;
        return 1;
    }
    o.buf[size - 1] = 0;
    return Page_step(selected, max_rows - lines_before_rows, table);
}

void Format_watch_value(char* out, uint16_t pnum, int width, const alt_dim_array* dims)
{
    if (!out || width <= 0) return;
    out[0] = 0;
    text_out o{out, width, 0};
    Build_variable_order();
    object ob;
    if (!Make_object(ob, pnum)) {
        Put(o, "%s", "Invalid Watch Parameter");
        return;
    }
    int idx[4] = {1, 1, 1, 1};
    Put(o, "%d", int(pnum));
    for (int i = 0; i < ob.ndims; ++i) {
        idx[i] = Current(dims, ob.ids[i], ob.counts[i]);
        Put(o, "(%d)", idx[i]);
    }
    Put(o, "=");
    const int after_eq = o.len;
    const bool funcs = ob.view && ob.view->type >= VIEW_ELEMENT_TEXT;
    if (funcs) {
        int t[3] = {1, 1, 1};
        for (int i = 0; i < ob.ndims; ++i) t[ob.slot_of[i]] = idx[i];
        while (o.len < width - 1) {
            view_text_buf[0] = 0;
            if (ob.view->func) ob.view->func(t[0], t[1], t[2]);
            view_text_buf[VIEW_TEXT_SIZE - 1] = 0;
            const int most = std::max(int(ob.view->esize) - 1, 0);
            for (int n = 0; n < most && view_text_buf[n] && o.len < width - 1; ++n) {
                const char ch = view_text_buf[n];
                Put(o, "%c", ch == '\a' || ch == '\n' ? '.' : ch);
            }
            Put(o, " ");
            // Odometer over the dimensions in storage order, the last fastest.
            int i = ob.ndims - 1;
            for (; i >= 0; --i) {
                if (++idx[i] <= ob.counts[i]) break;
                idx[i] = 1;
            }
            if (i < 0) break;
            for (int j = 0; j < ob.ndims; ++j) t[ob.slot_of[j]] = idx[j];
        }
    } else {
        const long total = Element_count(ob);
        for (long e = Element_number(ob, idx); e < total && o.len < width - 1; ++e) {
            const uint8_t* p = Element_addr(ob, e);
            if (!p) {
                if (ob.view) {
                    Cut(o, after_eq);
                    Put(o, "%s", "Out of Bounds");
                }
                break;
            }
            if (ob.peek == PEEK_CHAR) {
                Put(o, "%c", *p == 0 || *p == '\a' || *p == '\n' ? '.' : char(*p));
            } else {
                Put_element(o, ob, p, 0);
            }
        }
    }
    out[std::min(o.len, width - 1)] = 0;
}

void List_params(char* buf, const alt_dim_array* dims, int pnum, int max_rows, int size)
{
    if (!buf || size <= 0) return;
    buf[0] = 0;
    text_out o{buf, size, 0};
    Build_variable_order();
    int pidx = pnum >= PNUM_FIRST ? Db_pidx(pnum) : -1;
    char dims_text[160];
    if (dims) {
        Put(o, "List   param \aH%04d\a ", pnum);
        if (pidx < 0) return;
        object ob;
        Make_object(ob, pnum);
        const pdef_rec& d = pdef[pidx];
        char type_name[16];
        Type_name(type_name, sizeof type_name, ob);
        // The type name ends at column 11, over the blanks of the heading.
        const int n = std::max(int(std::strlen(type_name)), 5);
        Cut(o, 4);
        Put(o, "%*s %-*.*s", std::max(11 - n - 4, 0), "", n, n, type_name);
        Put(o, " \aH%04d\a ", pnum);
        Class_tail(o, d);
        const long total = long(d.esize) * long(Pdef_element_count(pidx));
        Put(o, total > 99999 ? "Sz%06ld" : " Sz%05ld", total);
        Put(o, " ");
        Hook_tail(o, d);
        Dims_text(dims_text, sizeof dims_text, pidx);
        Put(o, "Dims: %s\n", dims_text);
        char watch[48];
        Format_watch_value(watch, uint16_t(pnum), 44, dims);
        Put(o, "%s\n", std::strlen(watch) > 4 ? watch + 4 : "");
        Put(o, "%s\n", UNDERSCORES);
    } else {
        date_rec now{};
        Read_clock(&now);
        Put(o, "\nQRC38 Database Table - %02d/%02d/%02d %02d:%02d", now.month, now.day, now.year,
            now.hour, now.minute);
        // A number that names no parameter starts at the one that would follow it.
        if (pidx < 0) {
            if (pnum < PNUM_FIRST) pidx = 0;
            else if (pnum > PNUM_LAST) pidx = 0;
            else pidx = -1 - pnum_index_table[pnum - PNUM_FIRST];
            if (pidx < 0 || pidx >= PARAM_COUNT) pidx = 0;
        }
        Put(o, "\n");
    }
    if (pidx < 0) return;
    int lines = 0;
    const int first = pidx;
    do {
        if (lines > max_rows || o.size - o.len < ROOM_MIN) break;
        Put(o, "%04d %-30.30s", int(pdef[pidx].pnum), Pdef_name(pidx));
        if (!dims) {
            Dims_text(dims_text, sizeof dims_text, pidx);
            Put(o, "   %s", dims_text);
        }
        Put(o, "\n");
        ++lines;
        pidx = (pidx + 1) % PARAM_COUNT;
    } while (pidx != first);
    buf[size - 1] = 0;
}
