// Reports on the whole parameter database: PVAL, PMEM, DBMEM, BROWSEPARAM, LISTPARAM and VARS.
//
// PVAL takes a range "nnnn", "nnnn-nnnn" or a file of parameter numbers, describes each defined
// parameter at index 1 of every dimension and appends the descriptions to a text file. PMEM
// writes one storage line per definition; DBMEM sums the storage by usage code, name prefix and
// dimension, counting kind-R parameters as dynamic memory and every other one as static.
#include "diag/dump_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Database/formats.h"
#include "Database/pdef.h"
#include "network/network.h"
#include "diag/console.h"
#include "diag/param_listings.h"
#include "Database/load.h"
#include "diag/service/alt_screens.h"
#include "diag/service/screen_browser.h"
#include "flash/file_layer.h"
#include "flash/line_reader.h"
#include "kernel/shell.h"
#include "kernel/system.h"

namespace {

// Parses report commands and turns the parameter tables into text for a file or the console. PVAL
// settles its arguments before it opens the output, then passes defined numbers to
// Write_description one by one; PMEM gathers its whole table in memory and writes it in one go.
// DBMEM makes a single pass over pdef and sums through Add into small keyed tables; it shares
// Param_storage_bytes with PMEM, so both count the same sizes. The browsing commands build their
// text in temp_buf, which is shared scratch memory, and print it before they return.
const char* const PVAL_USAGE =
    "Syntax:  PVAL  param_range  [hdr_cols]  [outfile]\n"
    "  param_range:  \"nnnn\" or \"nnnn-nnnn\" or pnumfile\n"
    "  (pnumfile contains parameter numbers, one per row)\n"
    "  hdr_cols:     row 1 cols to show (0-40; default=40)\n"
    "  outfile:      default is \".\\pval.txt\"\n"
    "  (dumped text is appended if outfile already exists)";
const char* const PVAL_DEFAULT_FILE = ".\\pval.txt";
const char* const PMEM_DEFAULT_FILE = ".\\pmem.txt";
// Also stands for "no cut": Write_description shortens the first line only below this value, so 40
// and the accepted widths up to 99 show the line whole.
constexpr int PVAL_HDR_COLS = 40;
constexpr int PVAL_TEXT_MAX = 10000;
constexpr int PVAL_ROWS = 10000;
constexpr int PVAL_WIDTH = 4000;
constexpr int USAGE_CODES_MAX = 20;
// BROWSEPARAM and LISTPARAM: the text is built in the shared scratch area, at most this many
// characters, and written in pieces of at most BROWSE_PIECE characters.
constexpr int BROWSE_TEXT_MAX = 10000;
constexpr int BROWSE_PIECE = 2000;
constexpr int BROWSE_ROWS = 10000;
constexpr int BROWSE_WIDTH = 4000;
constexpr int PREFIXES_MAX = 100;
// Keys of mem_sum are this long at most. The two-letter usage codes of DBMEM use the same field
// and fit with room to spare.
constexpr int PREFIX_LEN = 4;

// Without a reader the token is empty, so a command behaves as if it had been typed without
// arguments.
const char* Next_arg(line_reader* reader) { return reader ? Next_input_token(reader) : ""; }

// Kind-R parameters hold runtime values; the reports count them as dynamic memory.
bool Is_dynamic(const pdef_rec& d) { return d.cls[0] == 'R'; }

// Exactly four digits: "0123" matches, "123" and "12345" do not.
bool Four_digits(const char* text)
{
    if (std::strlen(text) != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// One description into the file: the first line cut to hdr columns, closed by an empty line.
bool Write_description(int handle, int pnum, int hdr, const alt_dim_array& dims)
{
    // Static because of its size. The next call overwrites it, so two descriptions cannot be built
    // at the same time.
    static char text[PVAL_TEXT_MAX + 1];
    Describe_param(text, -1, "Param:", pnum, PVAL_ROWS, PVAL_WIDTH, sizeof text, &dims);
    std::string out = text;
    const size_t eol = out.find('\n');
    const size_t first_len = eol == std::string::npos ? out.size() : eol;
    // Only the stretch between column hdr and the line end goes; the newline and the rows below
    // stay. With hdr 10 and a first line of 25 characters, 15 are erased from position 10 on. With
    // hdr 0 an empty first line remains.
    if (hdr < PVAL_HDR_COLS && first_len > size_t(hdr)) out.erase(size_t(hdr), first_len - size_t(hdr));
    // A text without a final newline gets two, one that ends in a single newline gets one more,
    // and one that already ends in two is left alone.
    if (out.empty() || out.back() != '\n') out += "\n\n";
    else if (out.size() < 2 || out[out.size() - 2] != '\n') out += "\n";
    return File_write(handle, out.data(), int(out.size())) == int(out.size());
}

// One row of a DBMEM table. Add fills in the key of a new row but only increments the numbers, so
// the arrays must start zeroed.
struct mem_sum {
    char key[PREFIX_LEN + 1];
    int parms;
    long stat;
    long dyn;
};

// Finds the row of key by linear search, or opens a new one behind the used rows, and adds one
// definition to it. Rows therefore print in the order in which their keys first occur in pdef.
void Add(mem_sum* sums, int& used, int most, const char* key, const pdef_rec& d, unsigned bytes)
{
    int i = 0;
    while (i < used && std::strcmp(sums[i].key, key) != 0) ++i;
    if (i == used) {
        // With the table full, a definition with a new key is left out, and so it is missing from
        // the totals, which are summed from the rows.
        if (used == most) return;
        std::snprintf(sums[i].key, sizeof sums[i].key, "%s", key);
        ++used;
    }
    ++sums[i].parms;
    (Is_dynamic(d) ? sums[i].dyn : sums[i].stat) += long(bytes);
}

char* Browse_text_area() { return reinterpret_cast<char*>(temp_buf); }
// In bytes, with one for the terminator on top of the character limit, and no more than temp_buf
// really holds.
int Browse_text_size() { return std::min(int(sizeof temp_buf), BROWSE_TEXT_MAX + 1); }

// Long texts go to the log in pieces the session window takes in one line each.
void Print_in_pieces(const char* text)
{
    const int len = int(std::strlen(text));
    // A text of 4500 characters goes out as 2000, 2000 and 500. Cuts fall by count, not at line
    // ends, so the closing newline must wait until after the last piece. Passing the text as an
    // argument keeps a "%" in it from being read as a format.
    for (int at = 0; at < len; at += BROWSE_PIECE) PcPrintf("%.*s", std::min(BROWSE_PIECE, len - at), text + at);
    PcPrintf("\n");
}

}  // namespace

unsigned Param_storage_bytes(int pidx)
{
    // Must come before the product below, which indexes pdef directly.
    if (pidx < 0 || pidx >= PARAM_COUNT) return 0;
    return unsigned(pdef[pidx].esize) * Pdef_element_count(pidx);
}

// Mistakes in the arguments are collected in ok, so the usage text is printed in one place. A
// number file is opened while the arguments are still being read, which is why each later way out
// has to close it.
bool Pval_command(const char*, line_reader* reader)
{
    char range[LINE_READER_TOKENS];
    std::snprintf(range, sizeof range, "%s", Next_arg(reader));
    // This happens before the token is known to be a number or a name, so a pnumfile name reaches
    // File_open in upper case too.
    for (char* p = range; *p; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));

    bool ok = range[0] != 0;
    bool is_range = false;
    long first = 0, last = 0;
    int pnum_file = -1;
    int bad = 1;
    if (ok) {
        // The whole token is tried as a number first: "1234" gives first = last = 1234. Failing
        // that, nine characters with "-" in the fifth place are a range, "1234-1300" giving 1234
        // and 1300. Whatever is left is taken as a file name.
        first = last = Parse_strict_int(range, &bad);
        if (!bad) {
            is_range = true;
        } else if (std::strlen(range) == 9 && range[4] == '-') {
            is_range = true;
            // Zero-filled, so the four copied digits are already terminated for the parser.
            char low[5] = {};
            std::memcpy(low, range, 4);
            int bad_low = 1, bad_high = 1;
            first = Parse_strict_int(low, &bad_low);
            last = Parse_strict_int(range + 5, &bad_high);
            // A token shaped like a range but with a bad half, such as "12x4-1300", ends in the
            // usage text and is not tried as a file.
            if (bad_low || bad_high) ok = false;
        } else {
            pnum_file = File_open(range, platform::FILE_READ | platform::FILE_TEXT);
            if (pnum_file < 0) {
                // A refused name has had its one line from the file layer.
                if (!File_open_refusal_logged()) Console_error("Cannot open pnumfile: %s", range);
                return false;
            }
        }
    }

    int hdr = PVAL_HDR_COLS;
    std::string out_name = PVAL_DEFAULT_FILE;
    if (ok) {
        const char* next = Next_arg(reader);
        const size_t len = std::strlen(next);
        int hdr_bad = 1;
        // Only a token of one or two characters can be a width. If it does not parse, or is
        // longer, hdr_bad stays set and the same token is used as the output name below.
        const long h = (len == 1 || len == 2) ? Parse_strict_int(next, &hdr_bad) : 0;
        if (!hdr_bad) {
            // A negative width would cut before the line starts.
            if (h < 0) ok = false;
            hdr = int(h);
            next = Next_arg(reader);
        }
        if (next[0]) {
            // Four digits read as a parameter number, never as a file name.
            if (Four_digits(next)) ok = false;
            out_name = next;
            if (Next_arg(reader)[0]) ok = false;
        }
    }
    // Both ends must have four digits and stand in rising order: "2000-1000" and "999" are
    // refused. Numbers from a file are held to PNUM_FIRST and PNUM_LAST instead.
    if (ok && is_range && (first < 1000 || first > 9999 || last < first || last > 9999)) ok = false;
    if (!ok) {
        if (pnum_file >= 0) File_close(pnum_file);
        Console_error("%s", PVAL_USAGE);
        return false;
    }

    // Opened only after the argument checks, so a usage mistake creates no file.
    const int out =
        File_open_create(out_name.c_str(), platform::FILE_WRITE | platform::FILE_APPEND | platform::FILE_TEXT);
    if (out < 0) {
        if (pnum_file >= 0) File_close(pnum_file);
        if (!File_open_refusal_logged()) Console_error("Cannot open or create outfile: %s", out_name.c_str());
        return false;
    }

    alt_dim_array dims;
    for (int32_t& i : dims.index) i = 1;
    int count = 0;
    bool written = true;
    if (is_range) {
        for (long p = first; p <= last && written; ++p) {
            // Gaps in the numbering are passed over silently and do not count.
            if (Db_pidx(int(p)) < 0) continue;
            written = Write_description(out, int(p), hdr, dims);
            if (written) ++count;
        }
    } else {
        // A reader of its own for the number file; the caller's reader belongs to the command
        // line.
        auto r = std::make_unique<line_reader>();
        Line_reader_init(r.get(), pnum_file, nullptr);
        r->comment_mode = 1;
        // Zero ends the loop. A negative result and a line without a token are skipped, so such a
        // line does not stop the dump. Only the first token of a line is used.
        for (int got = Read_input_line(r.get()); got != 0 && written; got = Read_input_line(r.get())) {
            const char* token = Next_input_token(r.get());
            if (got < 0 || token[0] == 0) continue;
            int token_bad = 1;
            const long p = Parse_strict_int(token, &token_bad);
            if (p < PNUM_FIRST || p > PNUM_LAST || Db_pidx(int(p)) < 0) continue;
            written = Write_description(out, int(p), hdr, dims);
            if (written) ++count;
        }
        File_close(pnum_file);
    }
    File_close(out);
    // A full disk must not read as a finished dump.
    if (!written) {
        Console_error("Cannot write outfile: %s", out_name.c_str());
        return false;
    }
    PcPrintf("values for %d parameter%s appended to %s\n", count, count == 1 ? "" : "s",
             Shown_path(out_name.c_str()).c_str());
    return true;
}

bool Pmem_command(const char*, line_reader* reader)
{
    const char* given = Next_arg(reader);
    const std::string name = given[0] ? given : PMEM_DEFAULT_FILE;
    const int handle = File_create(name.c_str(), platform::FILE_WRITE | platform::FILE_TEXT);
    if (handle < 0) {
        if (!File_open_refusal_logged()) Console_error("Cannot open or create file: %s", name.c_str());
        return false;
    }
    // The table is collected here and written with one call, so a single comparison of lengths
    // tells whether the whole report arrived.
    std::string text;
    char line[160];
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const pdef_rec& d = pdef[i];
        const char* dim_names[3];
        // Columns beyond the parameter's dimensions show "*": with one dimension the row has its
        // name and two stars.
        for (int k = 0; k < 3; ++k) dim_names[k] = k < d.dim_count ? dim_table[d.dim_ids[k]].name : "*";
        // The format number is checked against the table size before it is used as an index, and a
        // format without a name gets the question marks as well.
        const char* format = d.format < DATA_FORMAT_COUNT && data_format_table[d.format].name
                                 ? data_format_table[d.format].name : "?????";
        // Names are padded and cut to fixed widths to keep the columns aligned. A second class
        // letter "G" prints as a blank here, while DBMEM shows it.
        std::snprintf(line, sizeof line, "%6d  %c%c  %-7.7s  %4d  %-5.5s  %-5.5s  %-5.5s  %s\n",
                      int(Param_storage_bytes(i)), d.cls[0], d.cls[1] == 'G' ? ' ' : d.cls[1],
                      format, int(d.pnum), dim_names[0], dim_names[1], dim_names[2], Pdef_name(i));
        text += line;
    }
    const bool written = File_write(handle, text.data(), int(text.size())) == int(text.size());
    File_close(handle);
    if (!written) {
        Console_error("Cannot write file: %s", name.c_str());
        return false;
    }
    PcPrintf("param memory info written to %s\n", Shown_path(name.c_str()).c_str());
    return true;
}

// A definition counts once by code and once by prefix, but once for each of its dimensions in the
// third table. Rows there overlap, so that table has no total.
bool Dbmem_command(const char*, line_reader*)
{
    mem_sum codes[USAGE_CODES_MAX] = {};
    mem_sum prefixes[PREFIXES_MAX] = {};
    int code_count = 0, prefix_count = 0;
    static int dim_parms[DIM_TABLE_SIZE];
    static long dim_stat[DIM_TABLE_SIZE], dim_dyn[DIM_TABLE_SIZE];
    // The dimension arrays are static and keep their values between calls; without clearing, a
    // second DBMEM would add to the first.
    std::memset(dim_parms, 0, sizeof dim_parms);
    std::memset(dim_stat, 0, sizeof dim_stat);
    std::memset(dim_dyn, 0, sizeof dim_dyn);

    for (int i = 0; i < PARAM_COUNT; ++i) {
        const pdef_rec& d = pdef[i];
        const unsigned bytes = Param_storage_bytes(i);
        const char code[3] = {d.cls[0], d.cls[1], 0};
        Add(codes, code_count, USAGE_CODES_MAX, code, d, bytes);
        char prefix[PREFIX_LEN + 1];
        // The buffer size does the cutting: a name "ABCDEF" is counted under "ABCD".
        std::snprintf(prefix, sizeof prefix, "%s", Pdef_name(i));
        Add(prefixes, prefix_count, PREFIXES_MAX, prefix, d, bytes);
        for (int k = 0; k < d.dim_count && k < 3; ++k) {
            const int id = d.dim_ids[k];
            if (id >= DIM_TABLE_SIZE) continue;
            ++dim_parms[id];
            (Is_dynamic(d) ? dim_dyn[id] : dim_stat[id]) += long(bytes);
        }
    }

    long total_stat = 0, total_dyn = 0;
    PcPrintf("Memory by usage code:\n");
    PcPrintf("UC  Parms  Static  Dynamic\n");
    PcPrintf("--  -----  ------  -------\n");
    for (int i = 0; i < code_count; ++i) {
        const mem_sum& s = codes[i];
        PcPrintf("%c%c%7d%8d%9d\n", s.key[0], s.key[1], s.parms, int(s.stat), int(s.dyn));
        total_stat += s.stat;
        total_dyn += s.dyn;
    }
    PcPrintf("          -------  -------\n");
    PcPrintf("TOTAL:    %7d  %7d\n\n", int(total_stat), int(total_dyn));

    // The same definitions are summed again from the other table. The two totals agree as long as
    // neither table ran full.
    total_stat = total_dyn = 0;
    PcPrintf("Memory by name prefix:\n");
    PcPrintf("Name  Parms  Static  Dynamic\n");
    PcPrintf("----  -----  ------  -------\n");
    for (int i = 0; i < prefix_count; ++i) {
        const mem_sum& s = prefixes[i];
        PcPrintf("%s%7d%8d%9d\n", s.key, s.parms, int(s.stat), int(s.dyn));
        total_stat += s.stat;
        total_dyn += s.dyn;
    }
    PcPrintf("            -------  -------\n");
    PcPrintf("TOTAL:      %7d  %7d\n\n", int(total_stat), int(total_dyn));

    PcPrintf("Memory by dimension:\n");
    PcPrintf("Dimen  DimLen  Parms  Static  Dynamic  SRAM-per\n");
    PcPrintf("-----  ------  -----  ------  -------  --------\n");
    // Starts at 1: dimension 0 may collect sums above but is not listed.
    for (int id = 1; id < DIM_TABLE_SIZE; ++id) {
        const int len = dim_table[id].count;
        // The last column is static bytes divided by the dimension's length, rounded down: 1000
        // bytes over a length of 16 show 62. A length of zero shows 0 rather than dividing.
        PcPrintf("%-5.5s%8d%7d%8d%9d%8d\n", dim_table[id].name, len, dim_parms[id],
                 int(dim_stat[id]), int(dim_dyn[id]), len ? int(dim_stat[id] / len) : 0);
    }
    return true;
}

// Takes no arguments: the parameter and its indexes come from the browser's globals, as they stand
// when the command runs.
bool Browseparam_command(const char*, line_reader*)
{
    char* text = Browse_text_area();
    Describe_param(text, -1, "Browse param", alt_browse_pnum, BROWSE_ROWS, BROWSE_WIDTH,
                   Browse_text_size(), &alt_browse_dim);
    Print_in_pieces(text);
    return true;
}

bool Listparam_command(const char*, line_reader*)
{
    char* text = Browse_text_area();
    List_params(text, nullptr, alt_browse_pnum, BROWSE_ROWS, Browse_text_size());
    Print_in_pieces(text);
    return true;
}

// The counterpart of LISTPARAM for screens, with the start taken from alt_browse_snum.
bool Listscreen_command(const char*, line_reader*)
{
    char* text = Browse_text_area();
    List_screens(text, -1, alt_browse_snum, BROWSE_ROWS, size_t(Browse_text_size()));
    Print_in_pieces(text);
    return true;
}

bool Vars_command(const char*, line_reader*)
{
    PcPrintf("unit_type          = %d\n", unit_type);
    PcPrintf("this_uconn         = %d\n", int(this_uconn));
    PcPrintf("this_unit_addr     = %d\n", this_unit_addr);
    PcPrintf("this_38_addr       = %d\n", this_38_addr);
    PcPrintf("this_38_connport   = %d\n", this_38_connport);
    return true;
}
