// DBTXT and PHRTXT: the parameter and phrase cross-references of the source tree.
//
// A run takes every directory beside the data folder (in search order, upper case), opens its
// "*.C" and "*.H" files (and a few more per generator) and scans them line by line with one
// tokenizer. Every reference found becomes a fixed-length record appended to the work file;
// in memory only the record's file index, line number and the next record of the same list
// are kept (three 16-bit words), so a run of 50000 records needs about 300 KB. Each list is
// kept sorted by file name (first 10 characters) and line number on insertion. When the scan
// completed, the output is produced by seeking to each record of each list in order; it is
// written under a temporary name and renamed into place only once it is whole, so an error or
// an ESC abort leaves any earlier output as it was.
#include "diag/text_generators.h"

#include <algorithm>
#include <initializer_list>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/moi.h"
#include "kernel/text_utils.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "diag/console.h"
#include "flash/file_layer.h"
#include "flash/line_reader.h"
#include "kernel/shell.h"

namespace {

using namespace platform;

constexpr int MAX_DIRS = 100;
constexpr int DIR_NAME_MAX = 12;
constexpr int MAX_FILES = 2000;
// Names are stored and compared with this length, so two files that agree in their first 10
// characters sort as if they were one.
constexpr int FILE_NAME_KEPT = 10;
constexpr int FILE_PATH_MAX = 30;
// Must stay below 65536, because record numbers are kept in 16 bits and 0 is reserved for "no
// record".
constexpr int MAX_RECORDS = 50000;
// Counts the level outside all parentheses, so nine nested ones are accepted and the tenth ends
// the run.
constexpr int MAX_LEVELS = 10;
constexpr int MAX_PENDING = 10;
constexpr int MAX_LINE_KEYS = 20;
constexpr int CALL_PREFIX_MAX = 31;
// The layout in Format_db_source adds up to this: 81 columns of heading, 156 of prefix and source
// text, 3 of tail.
constexpr int DB_REC_LEN = 240;
constexpr int PHR_REC_LEN = 160;
constexpr int REC_MAX = DB_REC_LEN;  // the longer of the two record lengths
constexpr int LIST_COUNT = MOI_NAME_COUNT;  // list heads by parameter index or object id
static_assert(PARAM_COUNT <= LIST_COUNT);

enum Gen_kind { GEN_DB, GEN_PHR };

// One generator's files, texts and limits.
struct gen_config {
    Gen_kind kind;
    const char* command;
    const char* work_name;
    const char* out_name;
    int rec_len;
    // Further characters are dropped but still counted, so a long token is not split into two.
    // Must stay below the 48 bytes of the token buffers.
    int token_keep;   // characters kept of a token
    int name_keep;    // characters kept of the #define and object names
};

const gen_config db_config = {GEN_DB,  "DBTXT", "..\\Database\\db~.txt", "..\\Database\\db.txt",
                              DB_REC_LEN, 32, 27};
const gen_config phr_config = {GEN_PHR, "PHRTXT", "..\\Mmi\\phr~.txt", "..\\Mmi\\phr.txt",
                               PHR_REC_LEN, 40, 40};

// Source identifiers that stand for a parameter without carrying its name; searched in order.
struct param_alias {
    uint16_t pnum;
    // Same meaning as the kind set by Param_of_candidate: 1 gets the enclosing call and the
    // following lines in Db_candidate, 2 does not.
    uint8_t kind;
    // The longest name, OLD_SRAM_DB_ADDR, has 16 characters plus the terminating zero.
    char name[17];
};
// The first equal name wins, so the order matters where a name stands twice: BUFSTATS yields 4854.
const param_alias param_alias_table[] = {
    {1000, 2, "SRAM_DB_ADDR"},    {1000, 2, "OLD_SRAM_DB_ADDR"}, {1001, 2, "OLD_PARM_COUNT"},
    {4554, 1, "ANLG_VAL"},        {4601, 1, "DIGI_STAT"},        {4607, 1, "DIGI_VAL"},
    {4780, 2, "OLD_PARM_NUMBER"}, {4781, 2, "OLD_PARM_DIM1"},    {4782, 2, "OLD_PARM_DIM2"},
    {4783, 2, "OLD_PARM_DIM3"},   {4784, 2, "OLD_PARM_DTYPE"},   {4785, 2, "OLD_PARM_ESIZE"},
    {4854, 2, "BUFSTATS"},        {4854, 2, "WANTSTATS"},        {4855, 2, "BUFSTATS"},
    {4855, 2, "WANTSTATS"},       {9020, 2, "sram_info"},        {9022, 2, "sram_heap"},
    {9030, 2, "dram_info"},       {9031, 2, "dram_page"},        {9032, 2, "dram_heap"},
};

// ---- run state, rebuilt by every run ----

char dir_table[MAX_DIRS][DIR_NAME_MAX + 1];
int dir_count;
char file_table[MAX_FILES][FILE_NAME_KEPT + 1];
int file_count;
// The record arrays are indexed from 1 to rec_count. Record r stands at position r - 1 of the work
// file, and index 0 is the end mark of the lists.
uint16_t rec_file[MAX_RECORDS + 2];
uint16_t rec_line[MAX_RECORDS + 2];
uint16_t rec_next[MAX_RECORDS + 2];
int rec_count;
// First and last record of each list, 0 when it is empty. DBTXT indexes the lists by
// definition-table index, PHRTXT by object id.
uint16_t list_head[LIST_COUNT];
uint16_t list_tail[LIST_COUNT];
int work_handle = -1;
const gen_config* cfg;
line_reader reader;

// Parameter indexes sorted by name (ties in table order) for the name lookups.
uint16_t name_order[PARAM_COUNT];

// Phrase widths by object id.
uint8_t width_tab[LIST_COUNT][PHRASE_LANGUAGES];
// Points at the widest English line inside the phrase's own text, which may run on past that line.
// It must be printed with the English width as precision.
const char* eng_line[LIST_COUNT];
// English width plus the phrase's width tag, 0 when there is no tag. A list takes the largest
// value of its phrases.
uint8_t l_tab[LIST_COUNT];
// Width of the widest text among the languages other than English.
uint8_t f_tab[LIST_COUNT];

// The position of a letter is the language index used in width_tab.
const char language_letters[PHRASE_LANGUAGES + 1] = "ESPGFDCJ";

// Digits count as well, so parameter numbers become tokens. The cast is needed because isalnum is
// undefined for negative char values.
bool Is_ident(int c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Copies at most keep characters of src into dst (keep + 1 bytes) in upper case.
void Copy_upper(char* dst, const char* src, int keep)
{
    int i = 0;
    for (; i < keep && src[i]; ++i) dst[i] = char(std::toupper(static_cast<unsigned char>(src[i])));
    dst[i] = 0;
}

// ---- records and sorted lists ----

// Key order of two records: file name (first 10 characters), then line for source records.
int Compare_records(int a, int b)
{
    const int c = std::strncmp(file_table[rec_file[a]], file_table[rec_file[b]], FILE_NAME_KEPT);
    if (c != 0) return c;
    return int(rec_line[a]) - int(rec_line[b]);
}

// Enters record r behind every record of list whose key is equal or smaller.
void Enter_in_list(int list, int r)
{
    // Cleared first, since the record becomes the end of the list in the two cases below that do
    // not set it again.
    rec_next[r] = 0;
    if (!list_head[list]) {
        list_head[list] = list_tail[list] = uint16_t(r);
        return;
    }
    // Records mostly arrive in order, so the tail is tried first.
    if (Compare_records(list_tail[list], r) <= 0) {
        rec_next[list_tail[list]] = uint16_t(r);
        list_tail[list] = uint16_t(r);
        return;
    }
    if (Compare_records(list_head[list], r) > 0) {
        rec_next[r] = list_head[list];
        list_head[list] = uint16_t(r);
        return;
    }
    // The tail is known to be greater than r, so the walk stops before the end and the tail stays
    // valid. Equal keys are passed, which keeps records of one file and line in order of arrival.
    int prev = list_head[list];
    while (rec_next[prev] && Compare_records(rec_next[prev], r) <= 0) prev = rec_next[prev];
    rec_next[r] = rec_next[prev];
    rec_next[prev] = uint16_t(r);
}

// Appends one record (text of exactly rec_len characters) to the work file and enters it in
// list. False after a write failure or when the record limit is passed.
bool Write_record(const char* text, int list, int file, int line)
{
    char buf[REC_MAX + 2];
    std::memcpy(buf, text, size_t(cfg->rec_len));
    // Each record takes rec_len + 2 bytes. This fixed stride is what lets Write_list compute a
    // record's position from its number alone.
    buf[cfg->rec_len] = '\r';
    buf[cfg->rec_len + 1] = '\n';
    if (File_write(work_handle, buf, cfg->rec_len + 2) != cfg->rec_len + 2) {
        PcPrintf("ERROR: Could not write file %s\n", cfg->work_name);
        return false;
    }
    if (rec_count >= MAX_RECORDS) {
        PcPrintf("ERROR: too many Output Lines (limit is %d)\n", MAX_RECORDS);
        return false;
    }
    // Counted only after a successful write, so the number and the place in the work file stay in
    // step. The first record gets number 1.
    const int r = ++rec_count;
    rec_file[r] = uint16_t(file);
    rec_line[r] = uint16_t(line);
    Enter_in_list(list, r);
    return true;
}

// Pads or cuts a formatted text to exactly n characters.
void Fix_length(char* text, int n)
{
    // The buffer needs n + 1 bytes. A longer text is simply cut at n, which also removes a newline
    // that stands behind the last column.
    const int len = int(std::strlen(text));
    if (len < n) std::memset(text + len, ' ', size_t(n - len));
    text[n] = 0;
}

// ---- parameter name lookups ----

void Build_name_order()
{
    for (int i = 0; i < PARAM_COUNT; ++i) name_order[i] = uint16_t(i);
    // The stable sort leaves equal names in table order, which is why Find_param_name can return
    // the first of them.
    std::stable_sort(name_order, name_order + PARAM_COUNT,
                     [](uint16_t a, uint16_t b) { return std::strcmp(Pdef_name(a), Pdef_name(b)) < 0; });
}

// The first definition-table index whose name equals name exactly, or -1.
int Find_param_name(const char* name)
{
    const uint16_t* it = std::lower_bound(name_order, name_order + PARAM_COUNT, name,
                                          [](uint16_t a, const char* n) { return std::strcmp(Pdef_name(a), n) < 0; });
    // lower_bound only gives the first name that is not smaller, so equality has to be tested, and
    // the end position must not be read.
    if (it == name_order + PARAM_COUNT || std::strcmp(Pdef_name(*it), name) != 0) return -1;
    return *it;
}

// The parameter a candidate names: its definition-table index (kind in *kind), or -1.
int Param_of_candidate(const char* cand, int* kind)
{
    const int len = int(std::strlen(cand));
    // Four characters can be a parameter number, such as "4554". If no parameter has that number,
    // the candidate goes on to the aliases and then fails the length test.
    if (len == 4) {
        const int pnum = std::atoi(cand);  // only its leading digits count
        if (std::isdigit(static_cast<unsigned char>(cand[0])) && Db_pidx(pnum) >= 0) {
            *kind = 1;
            return Db_pidx(pnum);
        }
    }
    // Aliases come before the name patterns. SRAM_DB_ADDR has an underscore at index 4 and would
    // otherwise be looked up as a parameter called sram_db_addr.
    for (const param_alias& a : param_alias_table) {
        if (std::strcmp(a.name, cand) == 0) {
            *kind = a.kind;
            return Db_pidx(a.pnum);
        }
    }
    // From here on, indexes 2 to 4 can be read without passing the end of the candidate.
    if (len < 5) return -1;
    char rest[64];
    if (cand[2] != '_') {
        // Without a two-letter prefix, a name needs its underscore behind the third or fourth
        // letter. It may be written in any case: SYST_AUTH_LEVEL is looked up as syst_auth_level.
        if (cand[3] != '_' && cand[4] != '_') return -1;
        std::snprintf(rest, sizeof rest, "%s", cand);
        for (char* p = rest; *p; ++p) *p = char(std::tolower(static_cast<unsigned char>(*p)));
        *kind = 2;
    } else if (cand[0] == 'd' && cand[1] == 'a') {
        std::snprintf(rest, sizeof rest, "%s", cand + 3);
        *kind = 0;
    } else if (cand[0] == 'P' && cand[1] == 'N') {
        std::snprintf(rest, sizeof rest, "%s", cand + 3);
        for (char* p = rest; *p; ++p) {
            // A PN_ name has to be in capitals throughout; one small letter rejects it. The rest
            // is looked up in lower case, so PN_SYST_AUTH_LEVEL also finds syst_auth_level.
            if (std::islower(static_cast<unsigned char>(*p))) return -1;
            *p = char(std::tolower(static_cast<unsigned char>(*p)));
        }
        *kind = 1;
    } else {
        return -1;
    }
    if (std::strlen(rest) < 5) return -1;
    return Find_param_name(rest);
}

// ---- the C scanner ----

struct pending_rec {
    // Parenthesis depth at which the reference stood; the ')' that closes this level releases the
    // record.
    int level;
    int pidx;
    int line;
    // Already formatted to full length. Append_to_pending fills its trailing blanks with the lines
    // that follow.
    char text[DB_REC_LEN + 1];
};

// The state of one file's scan. Scan_pattern clears it with memset before each file, so it must
// stay plain data for which all zeros is the start state. Brackets, the block comment, sections
// and pending records carry over from line to line; the fields on keys and window belong to one
// line.
struct scanner {
    int file;           // index in file_table
    int line;           // the reader's line count
    const char* text;   // the line text (first non-blank character)
    // Nesting of #if, #ifdef and #ifndef; followed for DBTXT only.
    int depth;
    // Each holds the depth at which its section was opened, or 0. In index order: #ifndef
    // WINDOWS_QRC38, #ifdef WINDOWS_QRC38, #ifndef AMX_QRC38, #ifdef AMX_QRC38.
    int m[4];           // section marks m1..m4
    int paren, bracket, brace;
    bool in_define, in_block, in_line_comment, in_string, in_char;
    char define_name[48];
    char object_name[48];
    char code_tok[48];
    int code_len;       // characters of the token, also those not kept
    char comment_tok[48];
    int comment_len;
    int code_start;     // offset in text of the code token's first character
    int comment_start;
    bool code_in_literal;
    char file_name[48];   // the most recent file-level name
    // True from the first character of a file-level name until something other than blanks,
    // brackets or a slash follows it. A bracket that opens while it is set belongs to that name.
    bool after_file_name;
    // The latest name at each parenthesis level. Directly behind a '(' the level below holds the
    // name of the function being called.
    char level_name[MAX_LEVELS][33];
    // Line on which that name began, or 0 once another character has followed it, so that it no
    // longer counts as the name before a parenthesis.
    int level_line[MAX_LEVELS];
    pending_rec pending[MAX_PENDING];
    int pending_count;
    // Parameter numbers already recorded for this line, negative for those found in a comment.
    int line_keys[MAX_LINE_KEYS];
    int key_count;
    // Line window of the current line, fixed at its first record.
    bool window_set;
    int win_start;
    int win_n;
    bool win_dotted;
};

scanner sc;

// 'A' marks code inside #ifdef AMX_QRC38 or #ifndef WINDOWS_QRC38, 'W' the opposite pair, blank
// neither. 'A' is tested first and wins when sections of both sorts are open.
char Section_mark()
{
    const int d = sc.depth;
    if ((sc.m[3] && d >= sc.m[3]) || (sc.m[0] && d >= sc.m[0])) return 'A';
    if ((sc.m[1] && d >= sc.m[1]) || (sc.m[2] && d >= sc.m[2])) return 'W';
    return ' ';
}

// A #define is named before the object around it, since its line is not part of that object's
// code.
const char* Context()
{
    if (sc.in_define) return sc.define_name;
    if (sc.object_name[0]) return sc.object_name;
    return "(global)";
}

// Formats a DBTXT source record into out (241 bytes).
void Format_db_source(char* out, int pidx, bool comment, const char* cand, const char* prefix, int cand_start,
                      int end_offset)
{
    const int L = int(std::strlen(prefix));
    const char* text = sc.text;
    // Later records of the same line reuse this window, so they show the same stretch of source.
    if (!sc.window_set) {
        sc.window_set = true;
        int n = int(std::strlen(text));
        sc.win_start = 0;
        sc.win_dotted = false;
        if (L + n >= 160) {
            while (n > 0 && Is_white_space(text[n - 1])) --n;
            if (L + n >= 160 && end_offset >= 151) {
                // The window moves only when the reference lies far right. With no prefix and 200
                // characters, a token at 170 gives from = 41, and the window shows the last 159
                // characters. With 400 characters and a token from 145 to 155, from is 241, behind
                // the token, so the window starts 100 characters before it, at 45.
                const int from = L + n - 159;
                if (cand_start - 1 >= from) {
                    sc.win_start = from;
                    n = 159 - L;
                } else {
                    sc.win_start = std::max(0, cand_start - 100);
                    n -= sc.win_start;
                }
                sc.win_dotted = true;
            }
        }
        sc.win_n = n;
    }
    char shown[DB_REC_LEN + 1];
    // Prefix and text share 156 columns, so the tail always begins in the same column.
    const int width = 156 - L;
    const int avail = std::max(0, std::min(sc.win_n, int(std::strlen(text + sc.win_start))));
    const int take = std::min(avail, width);
    std::memcpy(shown, text + sc.win_start, size_t(take));
    shown[take] = 0;
    // Overwrites the first three shown characters to mark that text was left out before them.
    if (sc.win_dotted) {
        for (int i = 0; i < 3 && i < take; ++i) shown[i] = ".. "[i];
    }
    char tail[4] = "   ";
    // Three columns are left for the tail. A window of 160 or more is marked as cut with " ..",
    // while one of 157 to 159 puts its last characters there, and a shorter one leaves them blank.
    if (sc.win_n >= 160) {
        std::memcpy(tail, " ..", 3);
    } else if (sc.win_n >= 157) {
        for (int i = 0; i < 3; ++i) {
            const int off = 156 + i;
            tail[i] = off < avail ? text[sc.win_start + off] : ' ';
        }
    }
    for (char& c : tail)
        if (Is_white_space(c)) c = ' ';
    for (char* p = shown; *p; ++p)
        if (Is_white_space(*p)) *p = ' ';
    char buf[400];
    // The heading takes 4+1+10+1+5+3+27+1+28+1 = 81 columns; 156 of prefix and text and 3 of tail
    // make 240. A number with more digits than its field shifts the rest, and Fix_length then cuts
    // the end.
    std::snprintf(buf, sizeof buf, "%04d %-10.10s %05d%c%c%c%-27.27s %-28.28s %s%-*.*s%-3.3s", pdef[pidx].pnum,
                  file_table[sc.file], sc.line, sc.in_define ? '#' : ' ', Section_mark(), comment ? '/' : ' ',
                  Context(), cand, prefix, width, width, shown, tail);
    Fix_length(buf, DB_REC_LEN);
    std::memcpy(out, buf, DB_REC_LEN + 1);
}

// Completes the pending records of level (or all of them when level is -1 and drop is false).
bool Complete_pending(int level)
{
    // Records of the closing level are written and the others moved down to fill the gaps, keeping
    // their order. Only an exact level matches: a ')' of an inner call leaves the records of the
    // outer call waiting.
    int kept = 0;
    for (int i = 0; i < sc.pending_count; ++i) {
        pending_rec& p = sc.pending[i];
        if (p.level == level) {
            if (!Write_record(p.text, p.pidx, sc.file, p.line)) return false;
        } else {
            if (kept != i) sc.pending[kept] = p;
            ++kept;
        }
    }
    sc.pending_count = kept;
    return true;
}

// Appends the line text to every pending record behind its last non-blank character.
void Append_to_pending(const char* from)
{
    int n = int(std::strlen(from));
    while (n > 0 && Is_white_space(from[n - 1])) --n;
    for (int i = 0; i < sc.pending_count; ++i) {
        char* t = sc.pending[i].text;
        int end = DB_REC_LEN;
        while (end > 0 && t[end - 1] == ' ') --end;
        // One blank is left between the old text and the new: a record whose text ends at column
        // 120 continues at offset 121. If the record is already full, the new text counts as cut
        // at once.
        int pos = end + 1;
        bool cut = false;
        for (int k = 0; k < n; ++k) {
            if (pos >= DB_REC_LEN) {
                cut = true;
                break;
            }
            t[pos++] = Is_white_space(from[k]) ? ' ' : from[k];
        }
        // Replaces the last three columns to show that the call went on beyond the record.
        if (cut) std::memcpy(t + DB_REC_LEN - 3, " ..", 3);
        t[DB_REC_LEN] = 0;
    }
}

// DBTXT: handles one candidate. ender is the character that ended it (offset end_offset).
bool Db_candidate(const char* cand, bool comment, int cand_start, char ender, int end_offset, bool in_literal)
{
    int kind = 0;
    const int pidx = Param_of_candidate(cand, &kind);
    // Most tokens are no parameter. True means "go on scanning"; false is kept for errors that end
    // the run.
    if (pidx < 0) return true;
    // The sign separates code from comment, so a parameter is listed at most once for each of them
    // per line, however often it appears there.
    const int key = comment ? -pdef[pidx].pnum : pdef[pidx].pnum;
    for (int i = 0; i < sc.key_count; ++i)
        if (sc.line_keys[i] == key) return true;
    if (sc.key_count >= MAX_LINE_KEYS) {
        PcPrintf("ERROR: Exceeded limit of %d Parameters Per Line\n", MAX_LINE_KEYS);
        return false;
    }
    sc.line_keys[sc.key_count++] = key;

    char prefix[CALL_PREFIX_MAX + 1] = "";
    bool hold = false;
    if (kind == 1 && sc.brace > 0 && sc.paren > 0 && !sc.in_define) {
        // The name before the '(' that opened the current level belongs to the level below it.
        int j = sc.paren - 1;
        // When the call's name is on this line the shown text already contains it. Otherwise it is
        // put in front: with "Db_putval(0," on one line and the parameter on the next, the record
        // starts with "Db_putval(.. ". If the nearest level has no name, the search goes outward.
        if (sc.level_line[j] != sc.line) {
            while (j >= 1 && sc.level_line[j] == 0) --j;
            if (sc.level_line[j] != sc.line) {
                const char* name = sc.level_line[j] ? sc.level_name[j] : "";
                // The call name is cut so that "(.. " still fits the prefix.
                std::snprintf(prefix, sizeof prefix, "%.*s(.. ", CALL_PREFIX_MAX - 4, name);
            }
        }
        // Unless the call closes right behind the parameter, the record waits for the remaining
        // arguments, which may stand on later lines. References in comments and literals are
        // written at once.
        hold = ender != ')' && !comment && !in_literal;
    }
    char rec[DB_REC_LEN + 1];
    Format_db_source(rec, pidx, comment, cand, prefix, cand_start, end_offset);
    if (!hold) return Write_record(rec, pidx, sc.file, sc.line);
    if (sc.pending_count >= MAX_PENDING) {
        PcPrintf("ERROR: Exceeded limit of %d Pending Out Lines\n", MAX_PENDING);
        return false;
    }
    pending_rec& p = sc.pending[sc.pending_count++];
    // The token was ended before its delimiter was handled, so this is still the level the
    // parameter stood in.
    p.level = sc.paren;
    p.pidx = pidx;
    p.line = sc.line;
    std::memcpy(p.text, rec, sizeof rec);
    return true;
}

// ---- PHRTXT records ----

bool Is_phrase_or_list(int id) { return (id >= 1 && id <= LAST_PHRASE_ID) || (id >= FIRST_LIS && id <= FIRST_LIS + COUNT_LIS - 1); }

// The name-and-text field (51 columns) of name and the id's English longest line.
void Name_and_text(char* out, const char* name, int id)
{
    const int W = width_tab[id][LANG_ENGLISH];
    const char* T = eng_line[id] ? eng_line[id] : "";
    // 49 columns plus two quotes make the field's 51. A name of 10 and a text of 20 characters
    // leave 19 blanks, which push the text to the right edge.
    const int pad = 49 - int(std::strlen(name)) - W;
    char buf[512];
    if (pad >= 1) {
        std::snprintf(buf, sizeof buf, "%s%*c\"%.*s\"", name, pad, ' ', W, T);
    } else {
        // A long name would make the width negative, which printf would read as "whole text".
        const int w = std::max(0, W + pad - 3);
        // With 5 columns for the blank, the quotes and the two dots, w comes to 46 minus the
        // name's length: a name of 30 leaves 16 columns of a text 40 wide. The precision is needed
        // because T does not end where its line does.
        std::snprintf(buf, sizeof buf, "%s \"%-*.*s\"..", name, w, std::min(w, W), T);
    }
    std::snprintf(out, 52, "%-51.51s", buf);
}

// Shows a dot for each language whose text fits ref_width and the language's letter where it is
// wider. Source records compare with the English width, screen records with the width of the
// field. out needs one byte per language and one for the end.
void Language_flags(char* out, int id, int ref_width)
{
    for (int l = 0; l < PHRASE_LANGUAGES; ++l) out[l] = ref_width >= width_tab[id][l] ? '.' : language_letters[l];
    out[PHRASE_LANGUAGES] = 0;
}

void L_text(char* out, int id)
{
    // Two columns are all there is, so only the last two digits are shown.
    if (l_tab[id]) std::snprintf(out, 3, "%02d", l_tab[id] % 100);
    else std::memcpy(out, "..", 3);
}

bool Phr_candidate(const char* cand, bool comment)
{
    int id = Name_to_moi(cand);
    const int len = int(std::strlen(cand));
    // A name ending in _LISA stands for the list itself: Colors_LISA is looked up as LIS_Colors.
    // LISTS.H is left out of this translation, and the file table holds names in upper case, so
    // the plain comparison is enough.
    if (!id && len >= 6 && len < 41 && std::strcmp(cand + len - 5, "_LISA") == 0 &&
        std::strncmp(file_table[sc.file], "LISTS.H", FILE_NAME_KEPT) != 0) {
        char lis[64];
        std::snprintf(lis, sizeof lis, "LIS_%.*s", len - 5, cand);
        id = Name_to_moi(lis);
    }
    // Names of other objects are no error, they just leave no record.
    if (!Is_phrase_or_list(id)) return true;
    char field[52], flags[PHRASE_LANGUAGES + 1], l[3], rec[256];
    Name_and_text(field, cand, id);
    Language_flags(flags, id, width_tab[id][LANG_ENGLISH]);
    L_text(l, id);
    // The columns add up to 160 and the newline is the 161st character, which Fix_length removes;
    // Write_record adds the line end itself.
    std::snprintf(rec, sizeof rec, "%-51.51s w=.. l=%-2.2s e=%02d f=%02d %-*.*s%c%-10.10s %05d %-62.62s\n", field, l,
                  width_tab[id][LANG_ENGLISH] % 100, f_tab[id] % 100, PHRASE_LANGUAGES, PHRASE_LANGUAGES, flags,
                  comment ? '/' : ' ', file_table[sc.file], sc.line % 100000, Context());
    Fix_length(rec, PHR_REC_LEN);
    return Write_record(rec, id, sc.file, sc.line);
}

// ---- tokenizer ----

// Ends the token being collected; ender is the character at offset pos that ended it.
bool End_token(char ender, int pos)
{
    const bool comment = sc.comment_len > 0;
    // Called at every character that cannot be part of a name, so there is often no token to end.
    if (!comment && sc.code_len == 0) return true;
    char cand[48];
    int start;
    bool literal = false;
    if (comment) {
        std::snprintf(cand, sizeof cand, "%s", sc.comment_tok);
        start = sc.comment_start;
    } else {
        std::snprintf(cand, sizeof cand, "%s", sc.code_tok);
        start = sc.code_start;
        literal = sc.code_in_literal;
    }
    // The token is cleared before the candidate is handled from its copy, so the next one starts
    // empty whichever way the handler returns.
    sc.comment_len = sc.code_len = 0;
    sc.comment_tok[0] = sc.code_tok[0] = 0;
    if (cfg->kind == GEN_DB) return Db_candidate(cand, comment, start, ender, pos, literal);
    return Phr_candidate(cand, comment);
}

void Add_comment_char(char c, int pos)
{
    if (sc.comment_len == 0) sc.comment_start = pos;
    if (sc.comment_len < cfg->token_keep) {
        sc.comment_tok[sc.comment_len] = c;
        sc.comment_tok[sc.comment_len + 1] = 0;
    }
    ++sc.comment_len;
}

void Add_code_char(char c, int pos, bool literal)
{
    // Tested on the full count, which also grows for characters that are not kept, so an overlong
    // token does not begin a second time.
    const bool begins = sc.code_len == 0;
    if (begins) {
        sc.code_start = pos;
        sc.code_in_literal = literal;
    }
    if (sc.code_len < cfg->token_keep) {
        sc.code_tok[sc.code_len] = c;
        sc.code_tok[sc.code_len + 1] = 0;
    }
    ++sc.code_len;
    // Text in a string or character literal can name a parameter or phrase, but it is never the
    // name of a call or of an object.
    if (literal) return;
    const int lv = sc.paren;
    // Each new token replaces the name of its level, so in "static int Foo(" it is Foo that stands
    // there when the parenthesis opens.
    if (begins) {
        sc.level_line[lv] = sc.line;
        sc.level_name[lv][0] = 0;
        sc.after_file_name = sc.brace == 0 && sc.bracket == 0 && sc.paren == 0 && !sc.in_define;
        if (sc.after_file_name) sc.file_name[0] = 0;
    }
    const int n = int(std::strlen(sc.level_name[lv]));
    if (n < 32) {
        sc.level_name[lv][n] = c;
        sc.level_name[lv][n + 1] = 0;
    }
    if (sc.after_file_name) {
        const int k = int(std::strlen(sc.file_name));
        if (k < cfg->name_keep) {
            sc.file_name[k] = c;
            sc.file_name[k + 1] = 0;
        }
    }
}

// Whether text at p begins with word followed by whitespace (or, with end_ok, the line end).
const char* Directive(const char* p, const char* word, bool end_ok)
{
    const size_t n = std::strlen(word);
    if (std::strncmp(p, word, n) != 0) return nullptr;
    // Requiring a blank after the word keeps "#if" from matching "#ifdef", so the order of the
    // tests in Scan_directives does not matter for these.
    if (Is_white_space(p[n]) || (end_ok && p[n] == 0)) return p + n;
    return nullptr;
}

bool Symbol_is(const char* p, const char* sym)
{
    const size_t n = std::strlen(sym);
    return std::strncmp(p, sym, n) == 0 && (p[n] == 0 || Is_white_space(p[n]));
}

const char* Skip_blanks(const char* p)
{
    while (Is_white_space(*p)) ++p;
    return p;
}

// Directives at the start of a line; returns where the scan starts.
const char* Scan_directives(const char* p)
{
    // A '#' inside a block comment that began on an earlier line is ordinary text.
    if (*p != '#' || sc.in_define || sc.in_block || sc.in_string || sc.in_char) return p;
    if (const char* q = Directive(p, "#define", false)) {
        q = Skip_blanks(q);
        int n = 0;
        while (Is_ident(q[n])) {
            // n goes on counting past the kept characters, so that the whole name is skipped
            // below.
            if (n < cfg->name_keep) sc.define_name[n] = q[n];
            ++n;
        }
        sc.define_name[std::min(n, cfg->name_keep)] = 0;
        sc.in_define = true;
        // The scan starts behind the defined name: it serves as context for the references in the
        // definition and is not a reference itself.
        return q + n;
    }
    if (cfg->kind != GEN_DB) return p;
    if (const char* q = Directive(p, "#ifndef", false)) {
        ++sc.depth;
        q = Skip_blanks(q);
        // A mark that is already set stays, so the outermost section of a kind determines where it
        // ends.
        if (Symbol_is(q, "WINDOWS_QRC38") && !sc.m[0]) sc.m[0] = sc.depth;
        else if (Symbol_is(q, "AMX_QRC38") && !sc.m[2]) sc.m[2] = sc.depth;
        return q;
    }
    if (Directive(p, "#endif", true)) {
        if (sc.depth > 0) --sc.depth;
        // A conditional owns one mark at most, so clearing the first one deeper than the current
        // depth is enough.
        for (int& m : sc.m) {
            if (m > sc.depth) {
                m = 0;
                break;
            }
        }
        return p;
    }
    if (const char* q = Directive(p, "#ifdef", false)) {
        ++sc.depth;
        q = Skip_blanks(q);
        if (Symbol_is(q, "WINDOWS_QRC38") && !sc.m[1]) sc.m[1] = sc.depth;
        else if (Symbol_is(q, "AMX_QRC38") && !sc.m[3]) sc.m[3] = sc.depth;
        return q;
    }
    if (Directive(p, "#else", true)) {
        // The other branch has the opposite meaning, so the mark moves to its partner. After
        // #ifdef WINDOWS_QRC38 at depth 2, m[1] is 2 and lines show 'W'; #else sets m[0] to 2 and
        // they show 'A'.
        int* m = sc.m;
        if (m[0] == sc.depth) m[1] = sc.depth, m[0] = 0;
        else if (m[1] == sc.depth) m[0] = sc.depth, m[1] = 0;
        else if (m[2] == sc.depth) m[3] = sc.depth, m[2] = 0;
        else if (m[3] == sc.depth) m[2] = sc.depth, m[3] = 0;
        return p;
    }
    // A plain #if sets no mark but has to be counted, or its #endif would close the section around
    // it.
    if (Directive(p, "#if", false)) ++sc.depth;
    return p;
}

// Moves i past arithmetic ("+ 1", "* 4", "- 2.5") so that numbers taking part in it are
// never tokens; returns the position the scan continues with.
int Arithmetic_skip(char* t, int i)
{
    int j = i;
    // A number is passed only where it would start a token; digits within a name stay part of it.
    if (sc.code_len == 0 && sc.comment_len == 0)
        while (std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
    auto blanks = [&] {
        while (Is_white_space(t[j])) t[j++] = ' ';
    };
    blanks();
    // If no operator follows, i is returned unchanged and the number is scanned normally. In "4 *
    // 1000;" the result is the position of the last 0, so just "0" is left as a token, too short
    // for a parameter number. The test of t[j] must come first, because strchr also finds the
    // terminating zero. Comment marks are excluded so that Scan_chars still sees them.
    int at = i;
    while (t[j] && std::strchr("-+/*<>%.", t[j]) && !(t[j] == '/' && (t[j + 1] == '/' || t[j + 1] == '*')) &&
           !(t[j] == '*' && t[j + 1] == '/')) {
        at = j++;
        // Takes the second character of operators such as "+=" and "<=".
        if (t[j] == '=') at = j++;
        while (Is_white_space(t[j])) t[j] = ' ', at = j++;
        while (std::isdigit(static_cast<unsigned char>(t[j]))) at = j++;
        while (Is_white_space(t[j])) t[j] = ' ', at = j++;
    }
    return at;
}

// Scans the characters of the line text t from offset i.
bool Scan_chars(char* t, int i)
{
    for (;; ++i) {
        // The end of the line ends a token too, so names never join across lines.
        if (t[i] == 0) return End_token(0, i);
        if (Is_white_space(t[i])) t[i] = ' ';
        else if (cfg->kind == GEN_DB) i = Arithmetic_skip(t, i);
        const char c = t[i];
        if (sc.in_block) {
            if (c == '*' && t[i + 1] == '/') {
                if (!End_token(c, i)) return false;
                sc.in_block = false;
                // Passes the '/' as well, which could otherwise be taken for the start of a new
                // comment.
                ++i;
            } else if (Is_ident(c)) {
                Add_comment_char(c, i);
            } else if (!End_token(c, i)) {
                return false;
            }
            continue;
        }
        if (sc.in_line_comment) {
            if (Is_ident(c)) Add_comment_char(c, i);
            else if (!End_token(c, i)) return false;
            continue;
        }
        if (sc.in_string || sc.in_char) {
            if (Is_ident(c)) {
                Add_code_char(c, i, true);
                continue;
            }
            // Any other character ends the token. After a backslash the next character is skipped,
            // so an escaped quote does not close the literal and the n of "\n1000" is not joined
            // to the number.
            if (!End_token(c, i)) return false;
            if (c == '"' && sc.in_string) sc.in_string = false;
            else if (c == '\'' && sc.in_char) sc.in_char = false;
            else if (c == '\\' && t[i + 1]) ++i;
            continue;
        }
        if (Is_ident(c)) {
            Add_code_char(c, i, false);
            continue;
        }
        // Has to come before the switch: the reference must be recorded with the brackets it stood
        // in, and a record held for a ')' must exist before that ')' completes it.
        if (!End_token(c, i)) return false;
        switch (c) {
        case '"':
            sc.in_string = true;
            break;
        case '\'':
            sc.in_char = true;
            break;
        case '(':
            // Checked before counting, since paren is the index into level_name and level_line.
            if (sc.paren + 1 >= MAX_LEVELS) {
                PcPrintf("ERROR: Exceeded limit of %d Levels of Parentheses\n", MAX_LEVELS);
                return false;
            }
            ++sc.paren;
            // A file-level name followed by its first parenthesis becomes the context for what
            // follows, as in a function definition.
            if (sc.paren == 1 && !sc.brace && !sc.bracket && !sc.in_define && sc.after_file_name)
                std::snprintf(sc.object_name, sizeof sc.object_name, "%s", sc.file_name);
            break;
        case ')':
            // Writes the records held at this level while paren still names it.
            if (!Complete_pending(sc.paren)) return false;
            // An unmatched ')' leaves the count at 0, so it never becomes a negative index.
            if (sc.paren > 0) --sc.paren;
            break;
        case '[':
            ++sc.bracket;
            if (sc.bracket == 1 && !sc.brace && !sc.paren && !sc.in_define && sc.after_file_name)
                std::snprintf(sc.object_name, sizeof sc.object_name, "%s", sc.file_name);
            break;
        case ']':
            if (sc.bracket > 0) --sc.bracket;
            break;
        case '{':
            ++sc.brace;
            // Applies to bodies that follow a name directly, such as a struct. A function has got
            // its name at the '(' and keeps it.
            if (sc.brace == 1 && !sc.object_name[0] && !sc.in_define && sc.after_file_name)
                std::snprintf(sc.object_name, sizeof sc.object_name, "%s", sc.file_name);
            break;
        case '}':
            if (sc.brace > 0) --sc.brace;
            // The outermost closing brace ends the object; file-level lines after it show as
            // (global).
            if (sc.brace == 0 && !sc.in_define) sc.object_name[0] = 0;
            break;
        case '/':
            if (t[i + 1] == '*') sc.in_block = true, ++i;
            else if (t[i + 1] == '/') sc.in_line_comment = true, ++i;
            break;
        default:
            break;
        }
        // Runs after the switch, with the level already changed. A '(' therefore clears the new
        // inner level and leaves the call's name below it, while a ')' clears the name of the call
        // just finished. Blanks change nothing, so "Foo (x" still finds Foo.
        if (c != ' ') {
            sc.level_line[sc.paren] = 0;
            if (c != '(' && c != ')' && c != '[' && c != ']' && c != '{' && c != '}' && c != '/')
                sc.after_file_name = false;
        }
    }
}

// Scans one C source (or header, table or resource) file with the reader.
bool Scan_source()
{
    for (;;) {
        const int got = Read_input_line(&reader);
        if (got == 0) break;
        if (got < 0) break;  // an overlong line ends this file; the reader has said so
        sc.line = int(reader.line_count);
        char* t = reader.line;
        while (Is_white_space(*t)) ++t;
        // Points behind the indentation, and every offset kept for the window counts from here.
        sc.text = t;
        sc.key_count = 0;
        sc.window_set = false;
        const char* start = Scan_directives(t);
        // Comes before the scan, so a record completed by a ')' on this line already contains the
        // line's text.
        if (sc.pending_count) Append_to_pending(start);
        if (!Scan_chars(t, int(start - t))) return false;
        // These states end with the line. An open block comment, the brackets and the pending
        // records go on into the next.
        sc.in_line_comment = sc.in_string = sc.in_char = sc.in_define = false;
    }
    return true;
}

// ---- screen descriptions ----

// The first occurrence of what in line at or after from, or null.
const char* Find_after(const char* from, const char* what) { return from ? std::strstr(from, what) : nullptr; }

// Copies n characters after p (fewer at the line end) into out.
void Take_chars(char* out, const char* p, int n)
{
    // Stores up to n characters and a zero, so out needs n + 1 bytes; a null p gives an empty
    // text.
    int i = 0;
    for (; p && i < n && p[i]; ++i) out[i] = p[i];
    out[i] = 0;
}

// Writes a record for the parameter behind "p=" and one for that behind "b=" of a line starting
// with 'v'. Lines without these parts are passed over as true, since false would end the run.
bool Db_screen_line(const char* line)
{
    if (line[0] != 'v') return true;
    const char* p = std::strstr(line, "p=");
    if (!p) return true;
    const char* b = std::strstr(p, "b=");
    if (!b) return true;
    char num[5];
    Take_chars(num, p + 2, 4);
    const int first = Db_pidx(std::atoi(num));
    Take_chars(num, b + 2, 4);
    const int second = Db_pidx(std::atoi(num));
    const char *r = nullptr, *c = nullptr, *w = nullptr, *j = nullptr, *ids = nullptr;
    bool located = false;
    for (const int pidx : {first, second}) {
        if (pidx < 0) continue;
        // The other parts are located once, for the first known parameter. Each is searched behind
        // the one before it, so r=, c=, w= and j= have to stand in that order.
        if (!located) {
            r = Find_after(line, "r=");
            c = Find_after(r, "c=");
            w = Find_after(c, "w=");
            j = Find_after(w, "j=");
            const char* d = Find_after(b, "d=");
            if (!r || !c || !w || !j || !d) return true;
            const char* blank = std::strchr(d, ' ');
            ids = blank ? Skip_blanks(blank) : "";
            located = true;
        }
        char rs[3], cs[3], ws[3], js[19], ps[21], rec[320];
        Take_chars(rs, r + 2, 2);
        Take_chars(cs, c + 2, 2);
        Take_chars(ws, w + 2, 2);
        Take_chars(js, j, 18);
        Take_chars(ps, p, 20);
        std::snprintf(rec, sizeof rec, "%04d %-12.12s r%-2.2s   c%-2.2s w%-2.2s %-18.18s  %-20.20s         %-159.159s",
                      pdef[pidx].pnum, line, rs, cs, ws, js, ps, ids);
        Fix_length(rec, DB_REC_LEN);
        if (!Write_record(rec, pidx, sc.file, 0)) return false;
    }
    return true;
}

bool Phr_screen_line(const char* line)
{
    if (line[0] != 'f' && line[0] != 'v') return true;
    // The leading blank makes sure the name starts a word. A field phrase is preferred to a list
    // when the line has both.
    const char* n = std::strstr(line, " FPH_");
    if (!n) n = std::strstr(line, " LIS_");
    if (!n) return true;
    ++n;
    char name[48];
    int len = 0;
    while (n[len] && n[len] != ' ' && len < 47) name[len] = n[len], ++len;
    name[len] = 0;
    const char* r = Find_after(line, "r=");
    const char* w = Find_after(r, "w=");
    const char* j = Find_after(w, "j=");
    if (!r || !w || !j) return true;
    char num[3];
    Take_chars(num, w + 2, 2);
    int field = std::atoi(num);
    // The character behind "j=" can take columns from the field: w=12 leaves 11 with '.', ':', ';'
    // or '?', and 10 with 'O'.
    const char just = j[2];
    if (just == '.' || just == ':' || just == ';' || just == '?') field -= 1;
    else if (just == 'O') field -= 2;
    char type[5] = "", pfield[21] = "", get[36] = "";
    if (const char* t = Find_after(j, "t=")) {
        Take_chars(type, t, 4);
        if (const char* p = Find_after(t, "p=")) {
            Take_chars(pfield, p, 20);
            if (const char* g = Find_after(p, " GEF_")) {
                // Skips the blank and the GEF_ prefix, so only the rest of the name is shown.
                g += 5;
                int k = 0;
                while (g[k] && g[k] != ' ' && k < 35) get[k] = g[k], ++k;
                get[k] = 0;
            }
        }
    }
    const int id = Name_to_moi(name);
    if (!Is_phrase_or_list(id)) return true;
    char text[52], flags[PHRASE_LANGUAGES + 1], l[3], fid[13], rs[3], rec[256];
    Name_and_text(text, name, id);
    // Compares with the columns this field really offers, so a letter marks a language whose text
    // does not fit here.
    Language_flags(flags, id, field);
    L_text(l, id);
    Take_chars(fid, line, 12);
    Take_chars(rs, r + 2, 2);
    // The clamp keeps the width to two columns, also when it is negative. As in Phr_candidate, the
    // closing newline is the 161st character and is cut off.
    std::snprintf(rec, sizeof rec, "%-51.51s w=%02d l=%-2.2s e=%02d f=%02d %-*.*s %-12.12s r%-2.2s %-35.35s %-4.4s %-20.20s \n",
                  text, std::clamp(field, -9, 99), l, width_tab[id][LANG_ENGLISH] % 100, f_tab[id] % 100,
                  PHRASE_LANGUAGES, PHRASE_LANGUAGES, flags, fid, rs, get, type, pfield);
    Fix_length(rec, PHR_REC_LEN);
    return Write_record(rec, id, sc.file, 0);
}

bool Scan_screen()
{
    for (;;) {
        const int got = Read_input_line(&reader);
        if (got <= 0) break;
        const bool ok = cfg->kind == GEN_DB ? Db_screen_line(reader.line) : Phr_screen_line(reader.line);
        if (!ok) return false;
    }
    return true;
}

// ---- phrase widths ----

// Width of the widest line of text (the first of equally wide ones in *start when given).
int Widest_line(const char* text, const char** start)
{
    int best = 0;
    const char* best_at = text;
    const char* p = text;
    while (true) {
        const char* e = std::strchr(p, '\n');
        const int w = e ? int(e - p) : int(std::strlen(p));
        // Only a wider line replaces the best one, so the first of equals stays: "ab\ncdef\nghij"
        // gives 4 and the start of "cdef".
        if (w > best) best = w, best_at = p;
        if (!e) break;
        p = e + 1;
    }
    if (start) *start = best_at;
    // The result goes into 8-bit tables.
    return std::min(best, 255);
}

void Build_widths()
{
    std::memset(width_tab, 0, sizeof width_tab);
    std::memset(l_tab, 0, sizeof l_tab);
    std::memset(f_tab, 0, sizeof f_tab);
    for (const char*& e : eng_line) e = nullptr;
    for (int id = 1; id <= LAST_PHRASE_ID; ++id) {
        const char* eng = Get_phrase_lang(uint16_t(id), LANG_ENGLISH);
        const int ew = Widest_line(eng, &eng_line[id]);
        width_tab[id][LANG_ENGLISH] = uint8_t(ew);
        if (!ew) eng_line[id] = "";
        for (int l = 1; l < PHRASE_LANGUAGES; ++l) {
            // A language without its own text shows the English one and so has its width.
            const int w = Phrase_is_fallback(uint16_t(id), uint8_t(l))
                              ? ew
                              : Widest_line(Get_phrase_lang(uint16_t(id), uint8_t(l)), nullptr);
            width_tab[id][l] = uint8_t(w);
            f_tab[id] = std::max(f_tab[id], uint8_t(w));
        }
        const int tag = Phrase_width_tag(uint16_t(id));
        if (tag >= 0 && tag <= PHRASE_WIDTH_TAG_MAX) l_tab[id] = uint8_t(std::min(255, ew + tag));
    }
    // The lists come after the phrases, because they take the maximum over the finished values of
    // their members.
    for (int id = FIRST_LIS; id < FIRST_LIS + COUNT_LIS; ++id) {
        eng_line[id] = "";
        const phrase_list_rec* rec = Get_list_rec(uint16_t(id));
        if (!rec) continue;
        for (int k = 0; k < rec->count; ++k) {
            const int m = rec->phrases[k];
            if (m < FIRST_FPH || m >= FIRST_FPH + COUNT_FPH) continue;
            // Must precede the update of the widths below. Once the list's English width has been
            // raised to that of m, the comparison would fail and the text of the widest phrase
            // would not be taken.
            if (width_tab[m][LANG_ENGLISH] > width_tab[id][LANG_ENGLISH]) eng_line[id] = eng_line[m];
            for (int l = 0; l < PHRASE_LANGUAGES; ++l) width_tab[id][l] = std::max(width_tab[id][l], width_tab[m][l]);
            l_tab[id] = std::max(l_tab[id], l_tab[m]);
            f_tab[id] = std::max(f_tab[id], f_tab[m]);
        }
        if (!width_tab[id][LANG_ENGLISH]) eng_line[id] = "";
    }
}

// ---- the run ----

// Writes the texts buffered in out to the output file.
struct out_buffer {
    // A single text handed to Out_put must be smaller than data. After a failed write the buffer
    // accepts nothing more, and Out_flush reports the failure at the end.
    int handle;
    char data[65536];
    int len;
    bool failed;
};
out_buffer out;

void Out_put(const char* text, int n)
{
    if (out.failed) return;
    // Writes the buffer out only when the next text would not fit, so the many short lines need
    // few file writes.
    if (out.len + n > int(sizeof out.data)) {
        if (File_write(out.handle, out.data, out.len) != out.len) out.failed = true;
        out.len = 0;
    }
    std::memcpy(out.data + out.len, text, size_t(n));
    out.len += n;
}

bool Out_flush()
{
    if (!out.failed && out.len && File_write(out.handle, out.data, out.len) != out.len) out.failed = true;
    out.len = 0;
    return !out.failed;
}

// Writes the records of list, trailing blanks removed; false when a read fails.
bool Write_list(int list, bool* any)
{
    *any = list_head[list] != 0;
    char rec[REC_MAX + 2];
    // The two extra bytes are the line end from Write_record. For DBTXT, record 3 begins at 2 *
    // 242 = 484.
    const int stride = cfg->rec_len + 2;
    for (int r = list_head[list]; r; r = rec_next[r]) {
        if (File_seek(work_handle, int32_t(r - 1) * stride, FILE_SEEK_SET) < 0 ||
            File_read(work_handle, rec, cfg->rec_len) != cfg->rec_len) {
            PcPrintf("ERROR: Could not read file %s\n", cfg->work_name);
            return false;
        }
        int n = cfg->rec_len;
        while (n > 0 && rec[n - 1] == ' ') --n;
        // The buffer has two spare bytes, so the newline fits behind a record without trailing
        // blanks too.
        rec[n++] = '\n';
        Out_put(rec, n);
    }
    return true;
}

bool Sorted_output()
{
    if (cfg->kind == GEN_DB) {
        for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
            SessionPrintf("DBTXT: writing sorted output for param %d", pdef[pidx].pnum);
            // Tested for each parameter, so ESC also works during the output. The false result
            // makes the caller keep the earlier output file.
            if (Session_abort_requested(cfg->command)) return false;
            bool any = false;
            if (!Write_list(pidx, &any)) return false;
            // A parameter without a reference still gets a line, so the output covers the whole
            // definition table.
            if (!any) {
                char line[128];
                const int n = std::snprintf(line, sizeof line, "%04d %-10.10s %05d   %-27.27s %s\n", pdef[pidx].pnum,
                                            "(NO FILE)", 0, "(no references)", Pdef_name(pidx));
                // snprintf returns the length the full text would have had, which can exceed the
                // buffer.
                Out_put(line, std::min(n, int(sizeof line) - 1));
            }
            if (pidx + 1 < PARAM_COUNT) Out_put("\n", 1);
        }
        return Out_flush();
    }
    const int total = LAST_PHRASE_ID + COUNT_LIS;
    int number = 0;
    for (int id = 1; id < FIRST_LIS + COUNT_LIS; ++id) {
        // Jumps over the object ids between the last phrase and the first list. The progress
        // number is counted separately and so runs on without a gap.
        if (id == LAST_PHRASE_ID + 1) id = FIRST_LIS;
        SessionPrintf("PHRTXT: writing sorted output for Phrase/List %04d of %04d", ++number, total);
        if (Session_abort_requested(cfg->command)) return false;
        bool any = false;
        if (!Write_list(id, &any)) return false;
        if (!any) {
            char name[MOI_NAME_SIZE], field[52], flags[PHRASE_LANGUAGES + 1], l[3], line[200];
            Moi_to_name(name, mmi_object_id(id));
            Name_and_text(field, name, id);
            Language_flags(flags, id, width_tab[id][LANG_ENGLISH]);
            L_text(l, id);
            const int n = std::snprintf(line, sizeof line,
                                        "%-51.51s w=.. l=%-2.2s e=%02d f=%02d %-*.*s (NO FILE)  00000 (no references)\n",
                                        field, l, width_tab[id][LANG_ENGLISH] % 100, f_tab[id] % 100,
                                        PHRASE_LANGUAGES, PHRASE_LANGUAGES, flags);
            Out_put(line, std::min(n, int(sizeof line) - 1));
        }
        if (id != FIRST_LIS + COUNT_LIS - 1) Out_put("\n", 1);
    }
    return Out_flush();
}

bool Skipped_file(const char* upper)
{
    // The name is compared in upper case, so the spelling on disk makes no difference.
    if (cfg->kind == GEN_PHR) return std::strcmp(upper, "MO.H") == 0;
    static const char* const skipped[] = {"DB.H", "PCFACE.H", "MMI-EXT.H", "MO.H", "STDCNVRT.H", "WIN-DEV.H"};
    for (const char* s : skipped)
        if (std::strcmp(upper, s) == 0) return true;
    return false;
}

// Scans every file of one pattern of directory d; false after an error or an abort.
bool Scan_pattern(int d, const char* pattern, bool screen)
{
    char search[1400];  // sized for the whole directory table, as the compiler sees it
    std::snprintf(search, sizeof search, "..\\%s\\%s", dir_table[d], pattern);
    Fs_find_data fd;
    const int h = Fs_find_first(search, &fd);
    // A directory without files of this pattern is normal and no error.
    if (h < 0) return true;
    bool ok = true;
    // The errors below leave the loop by break and not by return, so that the search handle is
    // closed behind it in every case.
    for (int more = 0; ok && more == 0; more = Fs_find_next(h, &fd)) {
        if (fd.mode & FILE_MODE_DIR) continue;
        char upper[256];
        Copy_upper(upper, fd.name, 255);
        if (Skipped_file(upper)) continue;
        char dir_path[1400];
        std::snprintf(dir_path, sizeof dir_path, "..\\%s\\", dir_table[d]);
        if (std::strlen(dir_path) + std::strlen(upper) > size_t(FILE_PATH_MAX)) {
            PcPrintf("ERROR: Source FilePath (%s%s) exceeds %d characters\n", dir_path, upper, FILE_PATH_MAX);
            ok = false;
            break;
        }
        char path[1700];
        std::snprintf(path, sizeof path, "%s%s", dir_path, upper);
        const int fh = File_open(path, FILE_READ | FILE_TEXT);
        if (fh < 0) {
            PcPrintf("ERROR: Could not open Source File %s\n", path);
            ok = false;
            break;
        }
        if (file_count >= MAX_FILES) {
            PcPrintf("ERROR: too many Source Files (limit is %d)\n", MAX_FILES);
            File_close(fh);
            ok = false;
            break;
        }
        // The file is entered in the table before it is scanned, because its records refer to it
        // by this index.
        const int index = file_count++;
        Copy_upper(file_table[index], upper, FILE_NAME_KEPT);
        SessionPrintf("%s: dir %d of %d; file %s", cfg->command, d + 1, dir_count, path);
        if (Session_abort_requested(cfg->command)) {
            File_close(fh);
            ok = false;
            break;
        }
        // Brackets left open, sections or pending records of the previous file must not reach into
        // this one.
        std::memset(&sc, 0, sizeof sc);
        sc.file = index;
        Line_reader_init(&reader, fh, nullptr);
        ok = screen ? Scan_screen() : Scan_source();
        File_close(fh);
    }
    Fs_find_close(h);
    return ok;
}

bool Collect_directories()
{
    Fs_find_data fd;
    const int h = Fs_find_first("..\\*.*", &fd);
    if (h < 0) {
        PcPrintf("ERROR: Could not find any ..\\ Source Directories\n");
        return false;
    }
    dir_count = 0;
    bool ok = true;
    for (int more = 0; more == 0; more = Fs_find_next(h, &fd)) {
        // Also passes over "." and "..", which would otherwise be taken for source directories.
        if (!(fd.mode & FILE_MODE_DIR) || fd.name[0] == '.') continue;
        if (dir_count >= MAX_DIRS) {
            PcPrintf("ERROR: Exceeded limit of %d Source Directories\n", MAX_DIRS);
            ok = false;
            break;
        }
        // The host has no short (8.3) names, so the name itself is used and limited.
        if (std::strlen(fd.name) > size_t(DIR_NAME_MAX)) {
            PcPrintf("ERROR: Source Directory name (%s) exceeds %d characters\n", fd.name, DIR_NAME_MAX);
            ok = false;
            break;
        }
        Copy_upper(dir_table[dir_count++], fd.name, DIR_NAME_MAX);
    }
    Fs_find_close(h);
    return ok;
}

// Apart from the C files, both generators read the screen descriptions in MMI, and PHRTXT one more
// file each in DATABASE and WIN. The plain comparisons work because the directory table is in
// upper case. The first error or abort ends the whole scan.
bool Scan_tree()
{
    for (int d = 0; d < dir_count; ++d) {
        const char* dir = dir_table[d];
        if (!Scan_pattern(d, "*.C", false) || !Scan_pattern(d, "*.H", false)) return false;
        if (cfg->kind == GEN_PHR && std::strcmp(dir, "DATABASE") == 0 && !Scan_pattern(d, "DB-BUILD.TBL", false))
            return false;
        if (std::strcmp(dir, "MMI") == 0 && !Scan_pattern(d, "*.SCR", true)) return false;
        if (cfg->kind == GEN_PHR && std::strcmp(dir, "WIN") == 0 && !Scan_pattern(d, "WIN38.RC", false))
            return false;
    }
    return true;
}

bool Run(const gen_config& config)
{
    cfg = &config;
    Fs_find_data probe;
    // Tried before the work file is created, so a run in the wrong place leaves no file behind.
    const int h = Fs_find_first("..\\*.*", &probe);
    if (h < 0) {
        PcPrintf("ERROR: Could not find any ..\\ Source Directories\n");
        return false;
    }
    Fs_find_close(h);
    work_handle = File_create(cfg->work_name, FILE_RDWR | FILE_TEXT);
    if (work_handle < 0) {
        PcPrintf("ERROR: Could not create file %s\n", cfg->work_name);
        return false;
    }
    PcPrintf("%s is running.. (press ESC to abort)\n", cfg->command);

    file_count = 0;
    rec_count = 0;
    // An emptied head is enough to forget the old lists; the other record arrays are written anew
    // as records arrive.
    std::memset(list_head, 0, sizeof list_head);
    std::memset(list_tail, 0, sizeof list_tail);
    if (cfg->kind == GEN_DB) Build_name_order();
    else {
        Build_moi_names();  // once per process; the lookups by name need it
        Build_widths();
    }

    // The output is written whole once the tree is scanned, and replaces the old one only then.
    auto fill = [](int handle, void*) {
        out.handle = handle;
        out.len = 0;
        out.failed = false;
        return Sorted_output();
    };
    // Needed although fill does the same: if the scan fails, fill is not called, and a failure
    // left from an earlier run would cause a wrong message below.
    out.failed = false;
    bool ok = Collect_directories() && Scan_tree();
    // A failed scan counts as not filled and never gets to File_replace, so the old output stays
    // in place.
    const int stored = ok ? File_replace(cfg->out_name, fill, nullptr) : FILE_NOT_FILLED;
    ok = stored == FILE_REPLACED;
    // Only write failures are reported here. An error while scanning or reading has already
    // printed its own message.
    if (!ok && (out.failed || stored == FILE_NOT_STORED)) PcPrintf("ERROR: Could not write file %s\n", cfg->out_name);
    File_close(work_handle);
    work_handle = -1;
    SessionPrintf("%s", "");
    if (stored == FILE_NOT_CREATED) PcPrintf("ERROR: Could not create file %s\n", cfg->out_name);
    if (!ok) return false;
    // Reached only after success; a failed run returns above and leaves its work file.
    File_delete(cfg->work_name);
    PcPrintf("%s completed successfully (created %s)\n", cfg->command, cfg->out_name);
    return true;
}

}  // namespace

// Both generators use the same lists, scanner and output buffer, so one must finish before the
// other starts.
bool Dbtxt_generate() { return Run(db_config); }

bool Phrtxt_generate() { return Run(phr_config); }
