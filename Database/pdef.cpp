// Lookups over the parameter definition table, and the fixed tables beside it: the request
// widths of the type codes, the status names of the listings and the operation table of the
// access engine. The definition table itself is generated (Database/catalogue/).
#include "Database/pdef.h"

// Indexed by db_type_code. A DB_FLOAT request takes 4 bytes although a float record may store its
// tenths in 2, so this width must not stand in for a record's esize.
const uint8_t db_request_width[DB_TYPE_COUNT] = {1, 2, 4, 2, 4, 1, 1};

namespace {

// The position is the status value, so a name must be inserted at the place its status has in the
// numbering.
const char* const status_names[] = {
    "AOK",   "AOKDON", "PNUM",   "DIM",    "OFFS",   "TYPE", "VAL",   "BYTES",  "BPCNFG",
    "BPALLO", "BPPNUM", "GLPUT", "BUFLEN", "LSTLEN", "LSTORD", "FILE", "LDFMT", "CRITER",
};
// Catches a missing or surplus name, but not two names in the wrong order.
static_assert(sizeof(status_names) / sizeof(status_names[0]) == db::CRITER + 1);

}  // namespace

// Indexed by db_op_code, so the rows must keep the order of that enumeration. A row left out at
// the end would not stop the build: the remaining entries would be zero, with a null name. Rows
// with remote set also have global set, and rows with config set also have alloc set; a new row
// should keep both pairings. Tags are padded with blanks to four characters.
const db_op_rec db_op_table[DB_OP_COUNT] = {
    // name              tag     read single global remote alloc config
    {"Db_get",           "GET ", 1, 0, 0, 0, 0, 0, {}},
    {"Db_getb",          "GETB", 1, 0, 0, 0, 0, 0, {}},
    {"Db_getw",          "GETW", 1, 0, 0, 0, 0, 0, {}},
    {"Db_getf",          "GETF", 1, 0, 0, 0, 0, 0, {}},
    {"Db_gett",          "GETT", 1, 0, 0, 0, 0, 0, {}},
    {"Db_geti",          "GETI", 1, 0, 0, 0, 0, 0, {}},
    {"Db_gets",          "GETS", 1, 0, 0, 0, 0, 0, {}},
    {"Db_geta",          "GETA", 1, 0, 0, 0, 0, 0, {}},
    {"Db_gets_in_lang",  "GESL", 1, 0, 0, 0, 0, 0, {}},
    {"Db_agetb",         "AGEB", 1, 0, 0, 0, 1, 0, {}},
    {"Db_agetf",         "AGEF", 1, 0, 0, 0, 1, 0, {}},
    {"Db_ageti",         "AGEI", 1, 0, 0, 0, 1, 0, {}},
    {"Db_cgetb",         "CGEB", 1, 0, 0, 0, 1, 1, {}},
    {"Db_cgetf",         "CGEF", 1, 0, 0, 0, 1, 1, {}},
    {"Db_cgeti",         "CGEI", 1, 0, 0, 0, 1, 1, {}},
    {"Db_getval",        "GEIV", 1, 1, 0, 0, 0, 0, {}},
    {"Db_getfval",       "GEFV", 1, 1, 0, 0, 0, 0, {}},
    {"Db_getbp",         "GEBP", 1, 0, 0, 0, 0, 0, {}},
    {"Db_put",           "PUT ", 0, 0, 0, 0, 0, 0, {}},
    {"Db_putb",          "PUTB", 0, 0, 0, 0, 0, 0, {}},
    {"Db_putw",          "PUTW", 0, 0, 0, 0, 0, 0, {}},
    {"Db_putf",          "PUTF", 0, 0, 0, 0, 0, 0, {}},
    {"Db_putt",          "PUTT", 0, 0, 0, 0, 0, 0, {}},
    {"Db_puti",          "PUTI", 0, 0, 0, 0, 0, 0, {}},
    {"Db_puts",          "PUTS", 0, 0, 0, 0, 0, 0, {}},
    {"Db_puta",          "PUTA", 0, 0, 0, 0, 0, 0, {}},
    {"Db_putval",        "PIV ", 0, 1, 0, 0, 0, 0, {}},
    {"Db_putfval",       "PFV ", 0, 1, 0, 0, 0, 0, {}},
    {"Db_forceval",      "PFRC", 0, 1, 0, 0, 0, 0, {}},
    {"Db_putdefault",    "PDEF", 0, 1, 0, 0, 0, 0, {}},
    {"Gl_hbput",         "PGHB", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_put",           "PGL ", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_putb",          "PGLB", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_putw",          "PGLW", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_putf",          "PGLF", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_putt",          "PGLT", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_puti",          "PGLI", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_puts",          "PGLS", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_puta",          "PGLA", 0, 0, 1, 0, 0, 0, {}},
    {"Gl_putval",        "PGIV", 0, 1, 1, 0, 0, 0, {}},
    {"Gl_putfval",       "PGFV", 0, 1, 1, 0, 0, 0, {}},
    {"38_put",           "P38 ", 0, 0, 1, 1, 0, 0, {}},
    {"38_putb",          "P38B", 0, 0, 1, 1, 0, 0, {}},
    {"38_putw",          "P38W", 0, 0, 1, 1, 0, 0, {}},
    {"38_putf",          "P38F", 0, 0, 1, 1, 0, 0, {}},
    {"38_putt",          "P38T", 0, 0, 1, 1, 0, 0, {}},
    {"38_puti",          "P38I", 0, 0, 1, 1, 0, 0, {}},
    {"38_puts",          "P38S", 0, 0, 1, 1, 0, 0, {}},
    {"38_puta",          "P38A", 0, 0, 1, 1, 0, 0, {}},
    {"38_putval",        "P3IV", 0, 1, 1, 1, 0, 0, {}},
    {"38_putfval",       "P3FV", 0, 1, 1, 1, 0, 0, {}},
};

// Db_pidx answers a negative number for a gap in the numbering, which must never reach pdef as an
// index; it becomes null here.
uint8_t* Param_values(int pnum)
{
    const int pidx = Db_pidx(pnum);
    return pidx >= 0 ? pdef[pidx].value : nullptr;
}

// Takes a record index, not a PNUM. The negative answer of Db_pidx for an undefined PNUM may be
// passed on directly and yields "".
const char* Pdef_name(int pidx)
{
    if (pidx < 0 || pidx >= PARAM_COUNT) return "";
    return pdef_names + pdef[pidx].name;
}

// Starts from 1, so a scalar, whose loop does not run, has one element. Dimensions of 2, 23 and
// 120 give 5520.
uint32_t Pdef_element_count(int pidx)
{
    if (pidx < 0 || pidx >= PARAM_COUNT) return 0;
    const pdef_rec& r = pdef[pidx];
    uint32_t n = 1;
    for (int d = 0; d < r.dim_count; ++d) n *= dim_table[r.dim_ids[d]].count;
    return n;
}

// Works row by row, the last dimension running fastest. With counts 2, 23 and 120, the indexes 2,
// 1, 5 give 1, then 1 * 23 + 0 = 23, then 23 * 120 + 4 = 2764.
int32_t Pdef_element_at(const pdef_rec& r, const int idx[3], int* bad_dim)
{
    uint32_t linear = 0;
    for (int d = 0; d < r.dim_count; ++d) {
        const int count = dim_table[r.dim_ids[d]].count;
        // Tested before the index enters the sum, so the first dimension that fails is the one
        // reported. On success *bad_dim keeps its old content.
        if (idx[d] < 1 || idx[d] > count) {
            if (bad_dim) *bad_dim = d;
            return -1;
        }
        linear = linear * uint32_t(count) + uint32_t(idx[d] - 1);
    }
    return int32_t(linear);
}

// The range test makes any int acceptable, and the answer is always a printable string.
const char* Db_status_name(int status)
{
    if (status < 0 || status > db::CRITER) return "??????";
    return status_names[status];
}

// Unlike Db_status_name this can answer null, so a caller has to test the result before printing
// it.
const char* Db_status_meaning(int status)
{
    switch (status) {
    case PNUM: return "no such parameter";
    case db::DIM: return "an index lies outside the parameter's dimensions";
    case db::TYPE: return "the value does not fit the parameter's type";
    case db::VAL: return "the value lies outside the parameter's limits, or a rule of the equipment refuses it";
    case db::BPCNFG: return "the board point has no address";
    case db::BPALLO: return "the board point is not allocated";
    case db::BPPNUM: return "the point type or reference does not fit the parameter";
    case db::GLPUT: return "a global write cannot allocate or free a board point";
    default: return nullptr;
    }
}
