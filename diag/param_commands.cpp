// The parameter access commands of the console.
//
// A command word maps to one operation of the access engine and a request type. The
// parameter number and the index words are read into the engine's argument slots (special
// index forms as the engine defines them, DIMLIST pointing at the menus' `cur_dim`), the
// engine resolves them exactly as for firmware callers, and the console prints the access
// line through Db_trace with echo set, so a line the engine already traced is not repeated.
// Values to be written are packed into `temp_buf`; the number of elements comes from the
// engine's own resolution, so the buffer always holds what the engine will take from it.
// Tag formats of GETBP pass through a formatter of our own that takes only integer
// conversions: a typed text never reaches printf as a format.
#include "diag/param_commands.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/index_args.h"
#include "Database/load.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Mmi/editor.h"
#include "diag/console.h"
#include "ids/phrase_lists.h"
#include "flash/line_reader.h"
#include "kernel/shell.h"
#include "text/phrase_lists.h"

namespace {

constexpr char TYPE_LETTERS[] = "BWFTISA";
// Most tokens an access command reads after the parameter number.
constexpr int MAX_ARG_TOKENS = 255;
constexpr int GETBP_MAX_ARGS = 10;
constexpr int GETBP_PATTERN_MAX = 255;
constexpr int BP_TAG_FIRST = 4721;
constexpr int AUTH_SLOTS = 7;                  // user slots (dimension AUTHC), one a level

const char* const GET_USAGE =
    "Syntax:  [A|C]GET[B|W|F|T|I|S|A]  param_num  dimension_info..         or   GET[F]VAL"
    "           param_num  dimension_info..\n";
const char* const PUT_USAGE =
    "Syntax:     [GL|38]PUT[B|W|F|T|I|S|A]  param_num  dimen_info.. = value(s)\n"
    "         or [GL|38]PUT[F]VAL           param_num  dimen_info.. = value\n"
    "         or         FORCEVAL           param_num  dimen_info.. = value\n"
    "         or        PUTDEFAULT          param_num  dimen_info..";
const char* const GETBP_USAGE =
    "Syntax:  GETBP  node_type  [search_tag_fmt]  [0_to_10_numeric_args..]";
const char* const DIMLIST_USAGE =
    "Syntax:  DIMLIST  dimension_name  new_dimension_index\n"
    "         or   DIMLIST  PRINT  [dimension_name]";

// What a command word asks of the engine.
struct access_kind {
    bool known;       // the word belongs to a family
    bool bad_letter;  // ... but its letter lies outside the family's set
    bool read;
    bool putdefault;
    int op;
    int request;
};

// A reader over nothing, for commands called by word alone; set up only when needed.
struct empty_reader {
    line_reader r;
};

line_reader* Args(line_reader* reader, empty_reader& spare)
{
    if (reader) return reader;
    Line_reader_init(&spare.r, -1, "");
    Read_input_line(&spare.r);
    return &spare.r;
}

int Letter_index(char c)
{
    const char* p = c ? std::strchr(TYPE_LETTERS, c) : nullptr;
    return p ? int(p - TYPE_LETTERS) : -1;
}

// A family whose plain name and one-letter forms follow the letter sequence BWFTISA from
// first_op (the plain name takes the long form).
access_kind Lettered(const char* rest, int first_op, bool read)
{
    access_kind k{};
    if (rest[0] && (rest[1] || !std::isalpha(static_cast<unsigned char>(rest[0])))) return k;
    k.known = true;
    k.read = read;
    const int letter = rest[0] ? Letter_index(rest[0]) : Letter_index('I');
    if (letter < 0) {
        k.bad_letter = true;
        return k;
    }
    k.op = first_op + letter;
    k.request = letter;
    return k;
}

// AGET and CGET take only B, F and I (the plain name reads longs).
access_kind Point_read(const char* rest, int op_b, int op_f, int op_i)
{
    access_kind k{};
    if (rest[0] && (rest[1] || !std::isalpha(static_cast<unsigned char>(rest[0])))) return k;
    k.known = true;
    k.read = true;
    switch (rest[0]) {
    case 'B': k.op = op_b; k.request = DB_BYTE; break;
    case 'F': k.op = op_f; k.request = DB_FLOAT; break;
    case 0:
    case 'I': k.op = op_i; k.request = DB_LONG; break;
    default: k.bad_letter = true; break;
    }
    return k;
}

access_kind Classify(const char* word)
{
    struct exact_word {
        const char* name;
        int op;
        int request;
        bool read;
    };
    static const exact_word exact[] = {
        {"GETVAL", OP_DB_GETVAL, DB_LONG, true},     {"GETFVAL", OP_DB_GETFVAL, DB_FLOAT, true},
        {"PUTVAL", OP_DB_PUTVAL, DB_LONG, false},    {"PUTFVAL", OP_DB_PUTFVAL, DB_FLOAT, false},
        {"FORCEVAL", OP_DB_FORCEVAL, DB_LONG, false}, {"PUTDEFAULT", OP_DB_PUTDEFAULT, DB_LONG, false},
        {"GLPUTVAL", OP_GL_PUTVAL, DB_LONG, false},  {"GLPUTFVAL", OP_GL_PUTFVAL, DB_FLOAT, false},
        {"38PUTVAL", OP_38_PUTVAL, DB_LONG, false},  {"38PUTFVAL", OP_38_PUTFVAL, DB_FLOAT, false},
    };
    for (const exact_word& e : exact) {
        if (std::strcmp(word, e.name) == 0) {
            access_kind k{};
            k.known = true;
            k.read = e.read;
            k.putdefault = e.op == OP_DB_PUTDEFAULT;
            k.op = e.op;
            k.request = e.request;
            return k;
        }
    }
    if (std::strncmp(word, "AGET", 4) == 0)
        return Point_read(word + 4, OP_DB_AGETB, OP_DB_AGETF, OP_DB_AGETI);
    if (std::strncmp(word, "CGET", 4) == 0)
        return Point_read(word + 4, OP_DB_CGETB, OP_DB_CGETF, OP_DB_CGETI);
    if (std::strncmp(word, "GET", 3) == 0) return Lettered(word + 3, OP_DB_GETB, true);
    if (std::strncmp(word, "PUT", 3) == 0) return Lettered(word + 3, OP_DB_PUTB, false);
    if (std::strncmp(word, "GLPUT", 5) == 0) return Lettered(word + 5, OP_GL_PUTB, false);
    if (std::strncmp(word, "38PUT", 5) == 0) return Lettered(word + 5, OP_38_PUTB, false);
    return access_kind{};
}

void To_upper(char* out, const char* in, size_t size)
{
    size_t i = 0;
    for (; i + 1 < size && in[i]; ++i) out[i] = char(std::toupper(static_cast<unsigned char>(in[i])));
    out[i] = 0;
}

enum class number_token { number, not_number, refused };

// A typed parameter number, index, count or format argument, parsed into the 32 bits of the
// engine's argument slots. A number beyond them is refused here with an error (it is never
// cut to fit); any other text that is not a number is left to the caller.
number_token Int32_token(const char* tok, int32_t* out, bool secret = false)
{
    int bad = 1;
    *out = Parse_strict_int32(tok, &bad);
    if (bad == 2) {
        Console_error("Number out of range (%ld to %ld):  %s (nothing done).", long(INT32_MIN),
                      long(INT32_MAX), secret ? "****" : tok);
        return number_token::refused;
    }
    return bad ? number_token::not_number : number_token::number;
}

// The index forms that the engine follows with a pointer: a typed number may not stand for
// them, or the next typed number would be taken as an address.
bool Is_pointer_form(int32_t v) { return v == DIMLIST || v == DIMLIST_OVERRIDE || v == BPLIST; }

// A typed index for an argument slot (see Int32_token); the pointer forms are refused too.
number_token Index_token(const char* tok, int32_t* out)
{
    const number_token t = Int32_token(tok, out);
    if (t == number_token::number && Is_pointer_form(*out)) {
        Console_error("Index %d is reserved for an index form:  nothing done.", int(*out));
        return number_token::refused;
    }
    return t;
}

// Every comma from the reader's position to the end of the line becomes a blank.
void Commas_to_blanks(line_reader* r)
{
    for (int i = r->line_pos; i < r->line_len; ++i) {
        if (r->line[i] == ',') r->line[i] = ' ';
    }
}

// The argument slots being filled; tokens past the engine's slots are read but not kept.
struct slot_list {
    intptr_t slot[DB_ARG_SLOTS] = {};
    int count = 0;
    bool forms = false;  // a word form (ALL, RANGE, DIMLIST, a point type...) among them
    bool Add(intptr_t v)
    {
        if (count >= MAX_ARG_TOKENS) return false;
        if (count < DB_ARG_SLOTS) slot[count] = v;
        ++count;
        return true;
    }
};

enum class arg_result { ok, error, reported };

// One typed index into the next slot: error when it is not a number or the slots are full.
arg_result Add_int_token(line_reader* r, slot_list& slots)
{
    int32_t v = 0;
    switch (Index_token(Next_input_token(r), &v)) {
    case number_token::refused: return arg_result::reported;
    case number_token::not_number: return arg_result::error;
    default: return slots.Add(v) ? arg_result::ok : arg_result::error;
    }
}

// Reads the parameter number and the index words. For the PUT family (put) reading stops at
// the "=" token, which stays current; PUTDEFAULT and the GET family read to the end of the
// line (GET also stops after a DIMLIST form).
arg_result Read_access_args(line_reader* r, bool put, bool putdefault, int* pnum, slot_list& slots)
{
    const char* first = Next_input_token(r);
    if (!first[0]) return arg_result::error;
    int32_t number = 0;
    const number_token pnum_kind = Int32_token(first, &number);
    if (pnum_kind == number_token::refused) return arg_result::reported;
    if (pnum_kind == number_token::number) {
        *pnum = number;
    } else {
        static const char* const generic[] = {"BP_NUM", "BP_TAG", "BP_VAL", "BP_NAME"};
        char upper[16];
        To_upper(upper, first, sizeof upper);
        *pnum = -1;
        for (int i = 0; i < 4; ++i) {
            if (std::strlen(first) < sizeof upper && std::strcmp(upper, generic[i]) == 0) *pnum = i;
        }
        if (*pnum < 0) return arg_result::error;
    }

    const bool wants_values = put && !putdefault;
    for (;;) {
        const char* tok = Next_input_token(r);
        if (!tok[0]) return wants_values ? arg_result::error : arg_result::ok;
        int32_t v = 0;
        const number_token kind = Index_token(tok, &v);
        if (kind == number_token::refused) return arg_result::reported;
        if (kind == number_token::number) {
            if (!slots.Add(v)) return arg_result::error;
            continue;
        }
        if (put && tok[0] == '=') return putdefault ? arg_result::error : arg_result::ok;

        slots.forms = true;
        char word[LINE_READER_TOKENS];
        To_upper(word, tok, sizeof word);
        const bool first_index = slots.count == 0;
        bool ok = true;
        if (std::strcmp(word, "ALL") == 0) {
            ok = slots.Add(ALL);
        } else if (std::strcmp(word, "RANGE") == 0) {
            if (!slots.Add(RANGE)) return arg_result::error;
            for (int bound = 0; bound < 2; ++bound) {
                const arg_result got = Add_int_token(r, slots);
                if (got != arg_result::ok) return got;
            }
        } else if (std::strcmp(word, "DIMLIST") == 0) {
            if (!slots.Add(DIMLIST) || !slots.Add(reinterpret_cast<intptr_t>(&cur_dim)))
                return arg_result::error;
            if (!put) return arg_result::ok;
        } else if (std::strcmp(word, "DIMLIST_OVERRIDE") == 0) {
            if (!slots.Add(DIMLIST_OVERRIDE) || !slots.Add(reinterpret_cast<intptr_t>(&cur_dim)))
                return arg_result::error;
            const arg_result got = Add_int_token(r, slots);
            if (got != arg_result::ok) return got;
            if (!put) return arg_result::ok;
        } else if (std::strncmp(word, "DIMLIST", 7) == 0 || !first_index) {
            ok = false;
        } else if (const int type = Point_type_by_name(word); type != 255) {
            ok = slots.Add(type);
        } else if (std::strcmp(word, "BPLIST") == 0 || std::strcmp(word, "BPILIST") == 0) {
            ok = slots.Add(BPILIST);
        } else if (std::strcmp(word, "BPINDEX") == 0) {
            ok = slots.Add(BPINDEX);
        } else {
            ok = false;
        }
        if (!ok) return arg_result::error;
    }
}

// True when the float, read back at its own precision (the shortest text that gives the same
// float), is not the number typed: 0.1 is kept as typed, 0.123456789 is not.
bool Float_narrowed(float f, double typed)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, f).ptr;
    double back = 0;
    std::from_chars(text, end, back);
    return back != typed;
}

// Packs one numeric value in the request's width at element i: byte and raw keep the low 8
// bits, word the low 16 bits unsigned, signed word the low 16 bits signed, long all 32, float
// single precision (beyond its range an infinity, which the engine refuses). True when the
// value survived that narrowing unchanged.
bool Store_value(uint8_t* buf, uint32_t i, int request, int32_t iv, double fv)
{
    switch (request) {
    case DB_FLOAT: {
        constexpr double FLOAT_MAX = double(std::numeric_limits<float>::max());
        const float f = fv > FLOAT_MAX    ? std::numeric_limits<float>::infinity()
                        : fv < -FLOAT_MAX ? -std::numeric_limits<float>::infinity()
                                          : float(fv);
        std::memcpy(buf + 4 * size_t(i), &f, 4);
        return std::isfinite(f) && !Float_narrowed(f, fv);
    }
    case DB_BYTE:
    case DB_RAW:
        buf[i] = uint8_t(iv);
        return buf[i] == iv;
    case DB_WORD: {
        const uint16_t w = uint16_t(iv);
        std::memcpy(buf + 2 * size_t(i), &w, 2);
        return w == iv;
    }
    case DB_SWORD: {
        const int16_t t = int16_t(iv);
        std::memcpy(buf + 2 * size_t(i), &t, 2);
        return t == iv;
    }
    default:
        std::memcpy(buf + 4 * size_t(i), &iv, 4);
        return true;
    }
}

enum class fill_result { ok, nothing, invalid };

// Numeric values from the tokens after "=", one a token (commas count as blanks), into count
// elements. When the values run out the last one fills the remaining elements; values left
// over set *too_long. Each value that does not survive the request's width counts in *lost,
// the repeated last one each time it is stored. What was typed for an access code (secret) is
// never shown.
fill_result Fill_numbers(line_reader* r, int request, uint32_t count, bool secret, int* lost, bool* too_long)
{
    Commas_to_blanks(r);
    int32_t iv = 0;
    double fv = 0;
    uint32_t filled = 0;
    bool last_exact = true;
    for (; filled < count; ++filled) {
        const char* tok = Next_input_token(r);
        if (!tok[0]) break;
        int bad = 1;
        if (request == DB_FLOAT) {
            fv = Parse_strict_real(tok, &bad);
        } else {
            // A number beyond 32 bits is refused, never cut to fit.
            const number_token kind = Int32_token(tok, &iv, secret);
            if (kind == number_token::refused) return fill_result::invalid;
            bad = kind == number_token::number ? 0 : 1;
        }
        if (bad) {
            Console_error("Invalid %s value:  %s (nothing written).", request == DB_FLOAT ? "float" : "integer",
                          secret ? "****" : tok);
            return fill_result::invalid;
        }
        last_exact = Store_value(temp_buf, filled, request, iv, fv);
        if (!last_exact) ++*lost;
    }
    if (filled == 0) {
        Console_error("No numeric input(s) specified:  nothing written.");
        return fill_result::nothing;
    }
    if (filled == count) {
        *too_long = Next_input_token(r)[0] != 0;
        return fill_result::ok;
    }
    // The last value fills the elements that remain, counted again each time it lost precision.
    for (uint32_t k = filled; k < count; ++k) Store_value(temp_buf, k, request, iv, fv);
    if (!last_exact) *lost += int(count - filled);
    return fill_result::ok;
}

// The texts that a write cut to its element, for the note after the write.
struct cut_texts {
    uint32_t count = 0;
    const char* first = nullptr;  // the first text cut, as typed
    size_t first_len = 0;
};

// Texts after the "=" character (one blank after it skipped) to the end of the line, separated
// by backslash-zero (one blank after a separator skipped), one element of esize bytes each: a
// text is cut to esize - 1 characters and padded with NULs. When the texts run out the last one
// fills the remaining elements; texts left over set *too_long. Texts are taken as typed, quotes
// included; a lone separator ("\0") stores an empty text.
fill_result Fill_texts(const char* text, const char* end, uint32_t count, uint32_t esize, bool* too_long,
                       cut_texts* cut)
{
    if (text < end && *text == ' ') ++text;
    if (text >= end) {
        Console_error("No string(s) specified:  nothing written.");
        return fill_result::nothing;
    }
    const size_t room = esize > 0 ? esize - 1 : 0;
    const char* last = text;
    size_t last_len = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (i == 0 || text < end) {
            const char* sep = text;
            while (sep + 1 < end && !(sep[0] == '\\' && sep[1] == '0')) ++sep;
            if (sep + 1 >= end) sep = end;
            last = text;
            last_len = size_t(sep - text);
            text = sep == end ? end : sep + 2;
            if (text < end && *text == ' ') ++text;
            if (last_len > room) {
                if (cut->count++ == 0) {
                    cut->first = last;
                    cut->first_len = last_len;
                }
            }
        }
        uint8_t* elem = temp_buf + size_t(i) * esize;
        std::memset(elem, 0, esize);
        std::memcpy(elem, last, last_len < room ? last_len : room);
    }
    *too_long = text < end;
    return fill_result::ok;
}

// The request and value PUTDEFAULT writes: the record's default in its own storage type.
int Default_value(const pdef_rec* rec, uint8_t* value)
{
    if (!rec) {
        std::memset(value, 0, 4);
        return DB_LONG;
    }
    switch (rec->storage) {
    case DB_FLOAT: {
        const float f = float(double(rec->dflt) / 10.0);
        std::memcpy(value, &f, 4);
        return DB_FLOAT;
    }
    case DB_TEXT:
        std::memset(value, 0, rec->esize);
        if (rec->esize > 0) std::memset(value, rec->dflt & 0xFF, rec->esize - 1u);
        return DB_TEXT;
    case DB_RAW: std::memset(value, rec->dflt & 0xFF, rec->esize); return DB_RAW;
    default: std::memcpy(value, &rec->dflt, 4); return DB_LONG;
    }
}

// Plain typed indexes beyond the parameter's dimensions are not used by the engine: the access
// concerns the element the first ones name. Said after the access line, so that the line is not
// taken for the element the whole list seems to name.
void Note_unused_indexes(int pnum, const slot_list& slots, const db_access& a)
{
    if (a.status != AOK || !a.rec || slots.forms || a.rec->obj_class != OBJ_NONE) return;
    const int dims = a.rec->dim_count;
    if (slots.count <= dims) return;
    if (dims == 0) {
        Console_note("parameter %d has no dimensions: its indexes are not used", pnum);
    } else {
        Console_note("parameter %d has %d dimension%s: the indexes after index %d are not used", pnum, dims,
                     dims == 1 ? "" : "s", dims);
    }
}

bool Too_big(uint64_t bytes)
{
    if (bytes <= TEMP_BUF_SIZE) return false;
    Console_error("Too many elements for the value buffer (%llu bytes):  nothing done.",
                  static_cast<unsigned long long>(bytes));
    return true;
}

bool Run_get(const char* word, const access_kind& k, line_reader* r)
{
    int pnum = 0;
    slot_list slots;
    if (const arg_result got = Read_access_args(r, false, false, &pnum, slots); got != arg_result::ok) {
        if (got == arg_result::error) Console_error("Syntax:  %s  param_num  dimension_info..", word);
        return false;
    }
    if (Too_big(Db_vrequest_bytes(k.request, pnum, nullptr, slots.slot))) return false;
    db_access a{};
    Db_resolve(&a, pnum, nullptr, slots.slot);

    int status = Db_read(k.op, k.request, temp_buf, pnum, nullptr, slots.slot);
    char suffix[32] = "";
    if (db_op_table[k.op].allocated || db_op_table[k.op].configured) {
        std::snprintf(suffix, sizeof suffix, " (bpidx = %d)", status);
        status = last_get_err;
    }
    Db_trace(1, k.request, a.pidx, status, k.op, temp_buf, a.pnum, slots.slot + a.first_index, suffix);
    Note_unused_indexes(pnum, slots, a);
    return true;
}

// The status of the latest PUT that reached the database (AOK: stored).
int last_put_status = AOK;

// The note after a write that cut texts to the element's size, quoting the first such text as
// typed (its first TEXT_QUOTED characters and "..." when it is longer) with its whole length.
void Note_cut_texts(const cut_texts& cut, uint32_t esize)
{
    constexpr size_t TEXT_QUOTED = 40;
    const bool whole = cut.first_len <= TEXT_QUOTED;
    const int shown = int(whole ? cut.first_len : TEXT_QUOTED);
    const unsigned room = esize > 0 ? esize - 1 : 0;
    if (cut.count == 1) {
        Console_note("\"%.*s%s\" has %u characters: cut to the element's %u", shown, cut.first, whole ? "" : "...",
                     static_cast<unsigned>(cut.first_len), room);
    } else {
        Console_note("%u texts cut to the element's %u characters, the first \"%.*s%s\" of %u",
                     static_cast<unsigned>(cut.count), room, shown, cut.first, whole ? "" : "...",
                     static_cast<unsigned>(cut.first_len));
    }
}

bool Run_put(const char* word, const access_kind& k, line_reader* r)
{
    const bool single = db_op_table[k.op].single != 0;
    int pnum = 0;
    slot_list slots;
    if (const arg_result got = Read_access_args(r, true, k.putdefault, &pnum, slots); got != arg_result::ok) {
        if (got == arg_result::reported) return false;
        if (k.putdefault) {
            Console_error("Syntax:  %s  param_num  dimension_info..", word);
        } else {
            Console_error("Syntax:  %s  param_num  dimension_info.. = value%s", word,
                          single ? "" : "(s)");
        }
        return false;
    }
    db_access a{};
    Db_resolve(&a, pnum, nullptr, slots.slot);

    int status = AOK;
    int request = k.request;
    bool too_long = false;
    int lost = 0;
    cut_texts cut;
    const uint32_t esize = a.status == AOK && a.rec && a.rec->esize ? a.rec->esize : 1;
    if (k.putdefault) {
        if (Too_big(a.rec ? a.rec->esize : 4)) return false;
        request = Default_value(a.status == AOK ? a.rec : nullptr, temp_buf);
        status = Db_write(OP_DB_PUTDEFAULT, request, temp_buf, pnum, nullptr, slots.slot);
    } else {
        // The engine takes one element per selected element; count them as it will.
        uint32_t count = single || a.status != AOK ? 1 : a.selected;
        if (request == DB_RAW) count *= esize;
        const uint64_t width = request == DB_TEXT ? esize : db_request_width[request];
        if (Too_big(uint64_t(count) * width)) return false;

        fill_result filled;
        if (request == DB_TEXT) {
            // The text starts right after the "=" character of the current token.
            const char* tok = Current_token(r);
            const char* text = r->line + (r->line_pos - int(std::strlen(tok))) + 1;
            filled = Fill_texts(text, r->line + r->line_len, count, esize, &too_long, &cut);
        } else {
            filled = Fill_numbers(r, request, count, Db_value_is_secret(a.pnum), &lost, &too_long);
        }
        if (filled != fill_result::ok) return false;
        status = Db_write(k.op, request, temp_buf, pnum, nullptr, slots.slot);
    }
    Db_trace(1, request, a.pidx, status, k.putdefault ? OP_DB_PUTDEFAULT : k.op, temp_buf, a.pnum,
             slots.slot + a.first_index, nullptr);
    last_put_status = status;
    if (status == AOK) {
        // The exit warning offers to save what the console changed, as it does for the LCD's edits.
        bDbDirty = 1;
        if (too_long) {
            Console_warning("Input list too long:  extra %s ignored.",
                            request == DB_TEXT ? "string(s)" : "value(s)");
        }
        if (lost != 0) {
            Console_warning("%d value(s) lost precision due to data-type conversion.", lost);
        }
        if (cut.count != 0) Note_cut_texts(cut, esize);
    }
    Note_unused_indexes(pnum, slots, a);
    return true;
}

// Formats a search pattern from a typed format: only d, i, u, x, X and o conversions with
// flags, width and precision (and "%%"), at most GETBP_MAX_ARGS of them; missing arguments
// are 0. False for any other conversion or a result longer than the pattern's room.
bool Format_pattern(char* out, size_t size, const char* fmt, const int* args, int nargs)
{
    size_t n = 0;
    int used = 0;
    for (const char* p = fmt; *p;) {
        char piece[GETBP_PATTERN_MAX + 2];
        int len = 0;
        if (*p != '%') {
            piece[0] = *p++;
            len = 1;
        } else if (p[1] == '%') {
            piece[0] = '%';
            len = 1;
            p += 2;
        } else {
            // Rebuild the conversion from its checked parts only.
            char conv[16];
            int s = 0;
            conv[s++] = *p++;
            while (*p && std::strchr("-+ #0", *p)) {
                if (s < 8) conv[s++] = *p;
                ++p;
            }
            int width_digits = 0;
            while (std::isdigit(static_cast<unsigned char>(*p))) {
                if (++width_digits > 3) return false;
                conv[s++] = *p++;
            }
            if (*p == '.') {
                conv[s++] = *p++;
                int precision_digits = 0;
                while (std::isdigit(static_cast<unsigned char>(*p))) {
                    if (++precision_digits > 3) return false;
                    conv[s++] = *p++;
                }
            }
            if (!*p || !std::strchr("diuxXo", *p) || used >= GETBP_MAX_ARGS) return false;
            conv[s++] = *p++;
            conv[s] = 0;
            const int value = used < nargs ? args[used] : 0;
            ++used;
            char wide[1100];
            const int got = std::strchr("di", conv[s - 1])
                                ? std::snprintf(wide, sizeof wide, conv, value)
                                : std::snprintf(wide, sizeof wide, conv, unsigned(value));
            if (got < 0 || size_t(got) > GETBP_PATTERN_MAX) return false;
            std::memcpy(piece, wide, size_t(got));
            len = got;
        }
        if (n + size_t(len) >= size) return false;
        std::memcpy(out + n, piece, size_t(len));
        n += size_t(len);
    }
    out[n] = 0;
    return true;
}

}  // namespace

int Console_last_put_status() { return last_put_status; }

bool Is_param_access_word(const char* word) { return word && Classify(word).known; }

bool Param_access_command(const char* word, line_reader* reader)
{
    empty_reader spare;
    line_reader* r = Args(reader, spare);
    const access_kind k = Classify(word);
    if (!k.known) return false;
    const bool get_family = k.read || std::strstr(word, "GET") != nullptr;
    if (k.bad_letter) {
        Console_error("%s", get_family ? GET_USAGE : PUT_USAGE);
        return false;
    }
    return k.read ? Run_get(word, k, r) : Run_put(word, k, r);
}

bool Getbp_command(line_reader* reader)
{
    empty_reader spare;
    line_reader* r = Args(reader, spare);
    char type_word[LINE_READER_TOKENS];
    To_upper(type_word, Next_input_token(r), sizeof type_word);
    const int type = Point_type_by_name(type_word);

    char fmt[LINE_READER_TOKENS];
    std::snprintf(fmt, sizeof fmt, "%s", Next_input_token(r));
    // A pattern typed in quotes (to hold blanks) is matched without them.
    const size_t fmt_len = std::strlen(fmt);
    if (fmt_len >= 2 && (fmt[0] == '"' || fmt[0] == '\'') && fmt[fmt_len - 1] == fmt[0]) {
        std::memmove(fmt, fmt + 1, fmt_len - 2);
        fmt[fmt_len - 2] = 0;
    }

    Commas_to_blanks(r);
    int args[GETBP_MAX_ARGS] = {};
    int nargs = 0;
    bool error = type > 16;
    for (;;) {
        const char* tok = Next_input_token(r);
        if (!tok[0]) break;
        int32_t v = 0;
        const number_token kind = Int32_token(tok, &v);
        if (kind == number_token::refused) return true;
        if (kind == number_token::not_number || nargs >= GETBP_MAX_ARGS) {
            error = true;
            break;
        }
        args[nargs++] = v;
    }
    char pattern[GETBP_PATTERN_MAX + 1];
    if (!error) error = !Format_pattern(pattern, sizeof pattern, fmt, args, nargs);
    if (error) {
        Console_error("%s", GETBP_USAGE);
        return true;
    }

    const int status = Db_getbp(temp_buf, type, nullptr, pattern);
    const int tag_pnum = BP_TAG_FIRST + type;
    const intptr_t slots[DB_ARG_SLOTS] = {type};
    Db_trace(1, DB_BYTE, Db_pidx(tag_pnum), status, OP_DB_GETBP, temp_buf, tag_pnum, slots, pattern);
    return true;
}

bool Checkbp_command(line_reader* reader)
{
    empty_reader spare;
    line_reader* r = Args(reader, spare);
    int32_t pnum = 0;
    const number_token kind = Int32_token(Next_input_token(r), &pnum);
    if (kind == number_token::refused) return false;
    if (kind == number_token::not_number) {
        Console_error("Syntax:  CHECKBP  param_num  dimension_info..");
        return false;
    }
    int index[3] = {};
    for (int& i : index) {
        int32_t v = 0;
        const number_token index_kind = Int32_token(Next_input_token(r), &v);
        if (index_kind == number_token::refused) return false;
        // The special index forms take further arguments (pointers among them) that this
        // command does not pass; they count as invalid.
        i = index_kind != number_token::number || v < 0 || v >= DIMLIST_OVERRIDE ? 0 : int(v);
    }
    const int bpidx = pnum >= 0 && pnum <= 0xFFFF
                          ? Db_checkbp(uint16_t(pnum), index[0], index[1], index[2], 0, 0, 0)
                          : 0;
    PcPrintf("Db_checkbp(%d, %d, %d, %d) = %d\n", int(pnum), index[0], index[1], index[2], bpidx);
    return true;
}

namespace {

// A limit or default as the LCD shows it: floats from tenths into the unit in force.
void Format_limit(char* out, size_t size, const pdef_rec& rec, int32_t stored, uint8_t format)
{
    if (rec.storage == DB_FLOAT) {
        std::snprintf(out, size, "%.1f", double(Fmt_to_display(float(stored) / 10.0f, format)));
    } else {
        std::snprintf(out, size, "%ld", long(stored));
    }
}

// The one line after PDESC's description: what a write of the element may store. Choice lists
// of a few entries are spelled out on it, so a number can be told from its name.
void Write_value_range(int32_t pnum, int32_t i1, int32_t i2, int32_t i3)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return;
    const pdef_rec& rec = pdef[pidx];
    if (rec.storage == DB_TEXT) {
        PcPrintf("    a text of at most %d characters\n", rec.esize > 0 ? rec.esize - 1 : 0);
        return;
    }
    if (rec.storage == DB_RAW) {
        PcPrintf("    a record of %d bytes\n", rec.esize);
        return;
    }
    if (Db_value_is_secret(rec.pnum)) {
        // A user slot is named as the login and the LCD name its level: "Level 2 (Complete
        // Sys.)"; the value itself is never shown.
        const bool slot = (pnum == syst_auth_codes || pnum == syst_acct_codes) && i1 >= 1 && i1 <= AUTH_SLOTS;
        const char* what = pnum == syst_acct_codes ? "an account number" : "an access code";
        if (slot)
            PcPrintf("    %s of Level %d (%s)\n", what, int(i1), Get_list_text_lang(LIS_AUTH_LEVEL, int(i1) - 1, 0));
        else
            PcPrintf("    %s\n", what);
        return;
    }
    uint8_t format = rec.format;
    const uint8_t unit = Db_units_get(&format, uint16_t(pnum), i1, i2, i3);
    char lo[24];
    char hi[24];
    char dflt[24];
    Format_limit(lo, sizeof lo, rec, rec.min, format);
    Format_limit(hi, sizeof hi, rec, rec.max, format);
    Format_limit(dflt, sizeof dflt, rec, rec.dflt, format);
    const char* unit_text = unit != UNIT_NONE ? Get_list_text(LIS_UNITS, unit) : "";
    std::string line = std::string("    limits ") + lo + " to " + hi + (unit_text[0] ? " " : "") + unit_text +
                       ", default " + dflt;
    const uint16_t list = rec.format == FMT_BLIST || rec.format == FMT_BLISTS ? Db_choice_list_id(pnum, 1) : 0;
    constexpr int32_t CHOICES_SHOWN_MAX = 16;
    if (list != 0 && rec.max - rec.min + 1 <= CHOICES_SHOWN_MAX) {
        for (int32_t c = rec.min; c <= rec.max; ++c) {
            line += c == rec.min ? "; choices: " : ", ";
            line += std::to_string(c) + " " + Get_list_text(list, int(c));
        }
    }
    PcPrintf("%s\n", line.c_str());
}

}  // namespace

bool Pidx_command(line_reader* reader)
{
    empty_reader spare;
    line_reader* r = Args(reader, spare);
    // A text that is no number asks about PNUM 0.
    int32_t pnum = 0;
    if (Int32_token(Next_input_token(r), &pnum) == number_token::refused) return false;
    PcPrintf("Db_pidx(%d) = %d\n", pnum, Db_pidx(pnum));
    return true;
}

bool Pdesc_command(line_reader* reader)
{
    empty_reader spare;
    line_reader* r = Args(reader, spare);
    // Missing numbers and texts that are no number count as 0.
    int32_t v[4] = {};
    for (int32_t& x : v) {
        if (Int32_token(Next_input_token(r), &x) == number_token::refused) return false;
    }
    char desc[DB_PDESC_SIZE] = "";
    Db_pdesc(desc, v[0], v[1], v[2], v[3]);
    PcPrintf("%d(%d,%d,%d): %s\n", v[0], v[1], v[2], v[3], desc);
    if (Db_pidx(v[0]) < 0) {
        Console_note("no parameter %d", v[0]);
    } else if (desc[0]) {
        Write_value_range(v[0], v[1], v[2], v[3]);
    }
    return true;
}

bool Dimlist_command(line_reader* reader)
{
    empty_reader spare;
    line_reader* r = Args(reader, spare);
    char name[LINE_READER_TOKENS];
    To_upper(name, Next_input_token(r), sizeof name);

    if (std::strcmp(name, "PRINT") == 0) {
        char only[LINE_READER_TOKENS];
        To_upper(only, Next_input_token(r), sizeof only);
        bool found = false;
        for (int d = 0; d < DIM_TABLE_SIZE; ++d) {
            if (only[0] && std::strcmp(dim_table[d].name, only) != 0) continue;
            PcPrintf("%*s = %d\n", 5, dim_table[d].name, int(cur_dim.index[d]));
            found = true;
            if (only[0]) break;
        }
        if (only[0] && !found) Console_error("Syntax:  DIMLIST  PRINT  [dimension_name]");
        // A listing ends the run it is part of.
        return false;
    }

    int dim = -1;
    for (int d = 0; d < DIM_TABLE_SIZE && dim < 0; ++d) {
        if (name[0] && std::strcmp(dim_table[d].name, name) == 0) dim = d;
    }
    int bad = 1;
    const long index = Parse_strict_int(Next_input_token(r), &bad);
    if (dim < 0 || bad || index < 1 || index > dim_table[dim].count) {
        Console_error("%s", DIMLIST_USAGE);
        if (name[0] && dim < 0) Console_note("no dimension is named %s", name);
        else if (dim >= 0 && !bad) Console_note("%s is 1 to %d", dim_table[dim].name, int(dim_table[dim].count));
        return false;
    }
    cur_dim.index[dim] = int32_t(index);
    PcPrintf("%s = %ld (the menus now show this element)\n", dim_table[dim].name, index);
    return true;
}
