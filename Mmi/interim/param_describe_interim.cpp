// Least form of the parameter description: the heading lines are built exactly as the full
// description writes them; the value table reads each element from the parameter's value area
// in its storage type, one row per index of the first dimensions, with plain index labels.
#include "Mmi/interim/param_describe_interim.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/formats.h"
#include "Database/pdef.h"

namespace {

constexpr const char* HL_ON = "\aH";
constexpr const char* HL_OFF = "\a";

// Appends formatted text to a buffer of fixed room, cutting it at the end.
struct text_out {
    char* buf;
    int size;
    // Characters written so far without the terminator; Put keeps it at size - 1 or less.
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
    // vsnprintf returns the length it wanted, not what fitted. With size 10 and len 6, a text of 8
    // writes 3 characters and len becomes min(14, 9) = 9, after which every further Put returns at
    // once.
    if (n > 0) o.len = std::min(o.len + n, o.size - 1);
}

int Digits(long v)
{
    // The minus sign counts as a digit, so -50 gives 3, the columns it needs.
    char t[24];
    return std::snprintf(t, sizeof t, "%ld", v);
}

const char* On(int selected, int item) { return selected == item ? HL_ON : ""; }
const char* Off(int selected, int item) { return selected == item ? HL_OFF : ""; }

// One of the three dimension lines. Id 0 stands for the bytes inside an ARRAY element, whose count
// is the element size; current is a 1-based index within count.
struct dim_slot {
    bool used;
    int id;
    int count;
    int current;
};

// One element of the value area as its storage type shows it.
void Put_value(text_out& o, const pdef_rec& d, const uint8_t* p, int c, bool raw)
{
    // Each value ends in one blank as separator; the table loop takes the last one of a row away
    // again.
    if (raw) {
        Put(o, "%*d ", c, int(*p));
        return;
    }
    switch (d.storage) {
    case DB_BYTE: Put(o, "%*d ", c, int(*p)); break;
    case DB_WORD: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        Put(o, "%*d ", c, int(v));
        break;
    }
    case DB_SWORD: {
        int16_t v;
        std::memcpy(&v, p, 2);
        Put(o, "%*d ", c, int(v));
        break;
    }
    case DB_FLOAT: {
        // A float is held as an integer in tenths, so 215 prints as 21.5. The two-byte form goes
        // through int16_t first to keep its sign.
        int32_t v;
        if (d.esize == 2) {
            int16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else {
            std::memcpy(&v, p, 4);
        }
        Put(o, "%*.1f ", c, double(v) / 10.0);
        break;
    }
    case DB_LONG: {
        int32_t v;
        std::memcpy(&v, p, 4);
        Put(o, "%*d ", c, int(v));
        break;
    }
    case DB_TEXT: {
        // The scan stops at esize - 1 characters or the column width, so a text without a
        // terminator is not read past its element.
        const int most = std::min(int(d.esize) - 1, c);
        int n = 0;
        while (n < most && p[n]) ++n;
        Put(o, "%-*.*s ", c, n, reinterpret_cast<const char*>(p));
        break;
    }
    default: Put(o, "%*d ", c, int(*p)); break;
    }
}

}  // namespace

int Describe_param(char* buf, int selected, const char* title, int pnum, int max_rows,
                   int max_width, int size, const dimension_list* dims)
{
    if (!buf || size <= 0) return 1;
    buf[0] = 0;
    text_out o{buf, size, 0};
    if (!title) title = "";
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) {
        Put(o, "%-12.12s %s%04d%s", title, On(selected, 0), pnum, Off(selected, 0));
        return 1;
    }
    const pdef_rec& d = pdef[pidx];
    const bool raw = d.format == FMT_ARRAY;

    // Type name and its width.
    char type_name[16];
    if (d.format == FMT_STRING) std::snprintf(type_name, sizeof type_name, "STR_%d", int(d.esize));
    else if (raw) std::snprintf(type_name, sizeof type_name, "ARR_%d", int(d.esize));
    else std::snprintf(type_name, sizeof type_name, "%-.7s",
                       d.format < DATA_FORMAT_COUNT && data_format_table[d.format].name
                           ? data_format_table[d.format].name : "?????");
    // Title and type name share 11 columns: a 5-character type leaves 6 for the title, a
    // 7-character one leaves 4. With the two blanks the number then starts in column 13, as in the
    // one-line form above.
    const int w = std::max(int(std::strlen(type_name)), 5);

    // Value width.
    int v = 0;
    if (d.storage == DB_TEXT) {
        v = int(d.esize) - 1;
    } else {
        v = std::max({Digits(d.min), Digits(d.max), Digits(d.dflt)});
        // The extra column is for the decimal point: a limit of 1000 tenths has 4 digits but
        // prints as 100.0.
        if (d.storage == DB_FLOAT) ++v;
    }
    // Three columns hold the largest byte, 255.
    if (raw) v = 3;
    const int c = std::max(v, 1);

    // Line 0.
    char tail[8];
    // The one-letter class gets a trailing blank so that both tails are four characters long.
    if (d.cls[1] == 'G') std::snprintf(tail, sizeof tail, "(%c) ", d.cls[0]);
    else std::snprintf(tail, sizeof tail, "(%c%c)", d.cls[0], d.cls[1]);
    Put(o, "%-*.*s %s%-*.*s%s %s%04d%s %s\n", 11 - w, 11 - w, title, On(selected, 8), w, w,
        type_name, Off(selected, 8), On(selected, 0), pnum, Off(selected, 0), tail);

    // The dimensions on the groups, rows and columns lines; an ARRAY's bytes come last.
    int ids[4];
    int n = 0;
    for (int i = 0; i < d.dim_count && i < 3; ++i) ids[n++] = d.dim_ids[i];
    if (raw) ids[n++] = 0;
    dim_slot slot[3] = {};
    // With one or two dimensions the groups line stays empty: one fills rows, two fill rows and
    // cols, and three or more start at grps.
    const int first = n >= 3 ? 0 : 1;
    for (int i = 0; i < n && i < 3; ++i) {
        const int at = first + i;
        dim_slot& s = slot[at];
        s.used = true;
        s.id = ids[i];
        s.count = ids[i] == 0 ? int(d.esize) : int(dim_table[ids[i]].count);
        const int32_t cur = dims ? dims->index[ids[i]] : 1;
        // An index outside 1 to count, as a stale one from another parameter may be, falls back to
        // 1 so that the table starts inside the value area.
        s.current = (cur >= 1 && cur <= s.count) ? int(cur) : 1;
    }
    const char* line_names[3] = {" grps: ", " rows: ", " cols: "};
    const bool wide = d.storage != DB_TEXT && v >= 10;
    const bool flt = d.storage == DB_FLOAT;
    // Both forms take 14 columns: a 5-character label with a 9-wide number, or a 3-character label
    // with an 11-wide one for long limits.
    const char* labels[3] = {wide ? "Mn:" : " Min:", wide ? "Mx:" : " Max:", wide ? "Df:" : " Def:"};
    const int32_t limits[3] = {d.min, d.max, d.dflt};
    for (int i = 0; i < 3; ++i) {
        const dim_slot& s = slot[i];
        Put(o, "%s", line_names[i]);
        if (s.used) {
            // The index is printed as wide as its count, and the padding to four columns stays
            // outside the highlight.
            const int digits = Digits(s.count);
            Put(o, "%-5.5s%*s%s%*d%s", s.id == 0 ? "" : dim_table[s.id].name,
                std::max(4 - digits, 0), "", On(selected, 1 + i), digits, s.current,
                Off(selected, 1 + i));
            Put(o, " %s %s%4d%s ", "of", On(selected, 4 + i), s.count, Off(selected, 4 + i));
        } else {
            Put(o, "%10s%9s", "", "");
        }
        if (flt) Put(o, wide ? "%s%11.1f" : "%s%9.1f", labels[i], double(limits[i]) / 10.0);
        else Put(o, wide ? "%s%11d" : "%s%9d", labels[i], int(limits[i]));
        Put(o, "\n");
    }

    // Line 4: name, hooks, object class, point type or class.
    static const char* const obj_names[3] = {"BP", "NM", "NV"};
    const char* obj = d.obj_class <= OBJ_BP_INDEXED ? obj_names[d.obj_class] : "--";
    const char* point = "--";
    // A valid point type wins over the point class; the dashes remain when neither is in range.
    if (d.point_type < BP_TYPE_COUNT) point = point_type_rec[d.point_type].code;
    else if (d.point_class < 3) point = point_class_rec[d.point_class].name;
    Put(o, "%-30.30s %c%c%c %-2.2s %-2.2s\n", Pdef_name(pidx), d.change_hook ? 'P' : '-',
        d.read_hook ? 'G' : ' ', d.name_func ? 'N' : '-', obj, point);
    Put(o, "%s\n", "________________________________________");

    // The value table, from the current indexes on.
    // Three dimensions and the bytes of an ARRAY do not fit the three lines of the table.
    if (!d.value || n > 3) return 1;
    const int gcount = slot[0].used ? slot[0].count : 1, rcount = slot[1].used ? slot[1].count : 1;
    const int ccount = slot[2].used ? slot[2].count : 1;
    const int g0 = slot[0].used ? slot[0].current : 1, r0 = slot[1].used ? slot[1].current : 1;
    const int c0 = slot[2].used ? slot[2].current : 1;
    // Elements are stored last dimension fastest; an ARRAY's byte dimension is inside the element.
    const int step = raw ? 1 : int(d.esize);
    int rows = 0;
    for (int g = g0; g <= gcount && rows < max_rows; ++g) {
        if (g > g0) {
            Put(o, "\n");
            // The blank line between groups uses up one of the max_rows lines.
            ++rows;
        }
        // The reserve of 41 bytes ends the table before a row would start in a nearly full buffer.
        for (int r = r0; r <= rcount && rows < max_rows && o.len < o.size - 41; ++r) {
            const int line_start = o.len;
            if (slot[0].used) Put(o, "%*d%s", Digits(gcount), g, slot[1].used ? "," : ": ");
            if (slot[1].used) Put(o, "%*d: ", Digits(rcount), r);
            for (int k = c0; k <= ccount; ++k) {
                if (o.len - line_start + c + 1 > max_width) break;
                // With 3 rows and 4 columns, group 2, row 1, column 3 is element (1 x 3 + 0) x 4 +
                // 2 = 14. The full counts are used, not the starting indexes, so the position
                // holds wherever the table begins.
                const long element = (long(g - 1) * rcount + (r - 1)) * ccount + (k - 1);
                Put_value(o, d, d.value + element * step, c, raw);
            }
            if (o.len > line_start && o.buf[o.len - 1] == ' ') --o.len;
            // Taking the blank away leaves len on it; the terminator must move there too, in case
            // the next Put has no room to write.
            o.buf[o.len] = 0;
            Put(o, "\n");
            ++rows;
        }
    }
    return 1;
}
