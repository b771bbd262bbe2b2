// The generated definition table against its own rules: PNUM lookup and gap coding, names,
// dimensions, the layout of the value areas, the totals of the catalogue, a sample of rows
// pinned to their known facts, and the status names and operation table beside it.
#include "Database/pdef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

// The names of this file are its own also where it is compiled in a batch with others.
namespace catalogue_test_file {

namespace {

// The comparison is strict, so two records sharing a number fail as well as two out of order. The
// gap coding checked in the next test depends on this order, since a gap is described by the
// record that follows it.
TEST(PdefCatalogue, RecordsAscendFromFirstToLastPnum)
{
    ASSERT_EQ(PARAM_COUNT, 3011);
    EXPECT_EQ(pdef[0].pnum, parm_offset);
    EXPECT_EQ(pdef[PARAM_COUNT - 1].pnum, end_of_db);
    for (int i = 1; i < PARAM_COUNT; ++i) ASSERT_LT(pdef[i - 1].pnum, pdef[i].pnum) << i;
}

// Db_pidx returns a record's index when the number is defined, otherwise -(next + 1), where next
// is the index of the first record with a higher number. The test first looks up the known
// numbers, then walks the whole range to check the gaps between them.
TEST(PdefCatalogue, EveryPnumResolvesToItsRecordAndGapsNameTheNextRecord)
{
    for (int i = 0; i < PARAM_COUNT; ++i) ASSERT_EQ(Db_pidx(pdef[i].pnum), i) << pdef[i].pnum;
    int defined = 0;
    for (int pnum = PNUM_FIRST; pnum <= PNUM_LAST; ++pnum) {
        const int r = Db_pidx(pnum);
        if (r >= 0) {
            ++defined;
            continue;
        }
        // Undoes the gap coding: -1 gives 0 and -3011 gives 3010. The extra 1 keeps a gap before
        // record 0 apart from a hit on record 0, because a plain negated 0 would look like a found
        // index.
        const int next = -r - 1;
        ASSERT_LT(next, PARAM_COUNT) << pnum;
        ASSERT_GT(pdef[next].pnum, pnum) << pnum;
        // The test for 0 comes first so that pdef[-1] is not read. Together with the line above,
        // it pins next as the nearest higher record, not merely some higher one.
        ASSERT_TRUE(next == 0 || pdef[next - 1].pnum < pnum) << pnum;
    }
    // The first loop shows that the defined numbers resolve. Equal counts here show that no
    // undefined number in the range resolves to a record.
    EXPECT_EQ(defined, PARAM_COUNT);
}

// Numbers below the first record give -1, however far below they lie. Numbers above the last give
// -(3011 + 1) = -3012, which decodes to next = 3011, one past the end of pdef, so a caller must
// check the decoded index before using it.
TEST(PdefCatalogue, PidxAtTheEdgesOfTheRange)
{
    const struct {
        int pnum;
        int pidx;
    } cases[] = {
        {0, -1},
        {999, -1},
        {1000, 0},
        {1016, -(1 + Db_pidx(refr_rack_pattern1_index))},  // gap before 1017
        {9898, -(1 + (PARAM_COUNT - 1))},                   // gap before end_of_db
        {9899, PARAM_COUNT - 1},
        {9900, -(PARAM_COUNT + 1)},
        {65535, -3012},
    };
    for (const auto& c : cases) EXPECT_EQ(Db_pidx(c.pnum), c.pidx) << c.pnum;
}

TEST(PdefCatalogue, NamesAreUniqueLowerCaseWithOwnerPrefix)
{
    std::set<std::string> seen;
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const std::string name = Pdef_name(i);
        ASSERT_TRUE(seen.insert(name).second) << name;
        // The length is tested first, so that positions 3 and 4 exist when read. The underscore
        // must follow a prefix of three or four characters, as in refr_num_of_sctn_groups, where
        // it stands at position 4.
        ASSERT_TRUE(name.size() > 5 && (name[3] == '_' || name[4] == '_')) << name;
        for (char c : name) ASSERT_TRUE(islower(c) || isdigit(c) || c == '_') << name;
    }
    EXPECT_STREQ(Pdef_name(Db_pidx(refr_num_of_sctn_groups)), "refr_num_of_sctn_groups");
    EXPECT_STREQ(Pdef_name(Db_pidx(digi_current_value)), "digi_current_value");
    // An index just outside the table at either end yields an empty string, not a null pointer, so
    // the result can be used as text without a check.
    EXPECT_STREQ(Pdef_name(-1), "");
    EXPECT_STREQ(Pdef_name(PARAM_COUNT), "");
}

TEST(PdefCatalogue, DimensionRows)
{
    const struct {
        int id;
        const char* name;
        int count;
        const char* prefix;
    } rows[] = {
        {DIM_NONE, "NONE", 1, ""},     {DIM_10, "10", 10, ""},      {DIM_AH, "AH", 45, "AH"},
        {DIM_AHHRS, "AHHRS", 4, "HR"}, {DIM_ANLG, "ANLG", 255, ""}, {DIM_BPIDX, "BPIDX", 255, ""},
        {DIM_OCTL, "OCTL", 120, "OC"}, {DIM_PARAM, "PARAM", 3100, ""}, {DIM_SC, "SC", 5, "*"},
        {DIM_SG, "SG", 5, "*"},        {DIM_ZR, "ZR", 6, "ZR"},
    };
    // The row count is asserted before the loop because the ids below index dim_table directly.
    // With 207 rows the highest id is 206, which is DIM_ZR.
    ASSERT_EQ(DIM_TABLE_SIZE, 207);
    for (const auto& r : rows) {
        EXPECT_STREQ(dim_table[r.id].name, r.name) << r.id;
        EXPECT_EQ(dim_table[r.id].count, r.count) << r.name;
        EXPECT_STREQ(dim_table[r.id].prefix, r.prefix) << r.name;
    }
    EXPECT_EQ(DIM_ZR, 206);
    // Row 118 has an empty name. The id is a hole in the numbering, and the next test insists that
    // no record uses it as a dimension.
    EXPECT_STREQ(dim_table[118].name, "");
}

// Dimension ids fill the three slots from the left: slots below dim_count hold a valid id and the
// rest hold 0. Code that reads dim_ids may therefore stop at dim_count or at the first 0.
TEST(PdefCatalogue, DimensionIdsOfEveryRecord)
{
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const pdef_rec& r = pdef[i];
        ASSERT_LE(r.dim_count, 3) << r.pnum;
        for (int d = 0; d < 3; ++d) {
            if (d < r.dim_count) {
                ASSERT_GT(r.dim_ids[d], 0) << r.pnum;
                ASSERT_LT(r.dim_ids[d], DIM_TABLE_SIZE) << r.pnum;
                ASSERT_NE(r.dim_ids[d], 118) << r.pnum;
            } else {
                ASSERT_EQ(r.dim_ids[d], 0) << r.pnum;
            }
        }
    }
    // The element count is the product of the dimension sizes, here 2 * 250 * 512 = 256000. A
    // record without dimensions counts as one element, and an invalid index gives 0.
    EXPECT_EQ(Pdef_element_count(Db_pidx(hist_archead)), 2u * 250 * 512);
    EXPECT_EQ(Pdef_element_count(Db_pidx(refr_num_of_sctn_groups)), 1u);
    EXPECT_EQ(Pdef_element_count(-5), 0u);
}

// Walks one value area in definition order: every numeric array starts at a multiple of its
// element size, within 0 to element size - 1 bytes of its predecessor's end; text and raw
// arrays start right at it; the area ends where the last array does.
void Check_area(const uint8_t* base, uint32_t size, bool work)
{
    // Offset just past the previous array, relative to base. It carries over from one record of
    // this area to the next, while records of the other area are skipped without moving it.
    uint32_t end = 0;
    int records = 0;
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const pdef_rec& r = pdef[i];
        // The first class letter decides where a value lives: R records are in the work area, the
        // others in the database image. Both areas keep the order of pdef, so one filtered pass
        // can follow either.
        if ((r.cls[0] == 'R') != work) continue;
        ++records;
        // Must hold before the subtraction below, because a pointer below base would turn into a
        // huge unsigned offset.
        ASSERT_GE(r.value, base) << r.pnum;
        const uint32_t offset = static_cast<uint32_t>(r.value - base);
        // Relies on the order of the storage types: the numeric ones come up to and including
        // DB_LONG, text and raw after it.
        if (r.storage <= DB_LONG) {
            ASSERT_EQ(offset % r.esize, 0u) << r.pnum;
            // A multiple within the area is an aligned address only if the area itself starts
            // aligned, so the real address is checked too.
            ASSERT_EQ(reinterpret_cast<uintptr_t>(r.value) % r.esize, 0u) << r.pnum;
            ASSERT_GE(offset, end) << r.pnum;
            // With the alignment check this leaves one possible offset. If the previous array ends
            // at 13 and elements take 4 bytes, the array must start at 16; if it ends at 12, it
            // must start at 12, since 16 would leave a gap of 4.
            ASSERT_LT(offset - end, r.esize) << r.pnum;
        } else {
            ASSERT_EQ(offset, end) << r.pnum;
        }
        end = offset + Pdef_element_count(i) * r.esize;
        ASSERT_LE(end, size) << r.pnum;
    }
    EXPECT_GT(records, 0);
    // Equality means that the area has no spare bytes after its last array, so adding or resizing
    // a record must change the area size as well.
    EXPECT_EQ(end, size);
}

TEST(PdefCatalogue, ValueAreasPackRecordsInOrderAtTheirAlignment)
{
    // The first record is not of class R, so its value opens the image area directly behind the
    // header. A fatal failure inside Check_area returns from that helper alone, and the second
    // area is still walked.
    EXPECT_EQ(pdef[0].value, db_image + DB_IMAGE_HEADER_SIZE);
    Check_area(db_image + DB_IMAGE_HEADER_SIZE, DB_VALUE_AREA_SIZE, false);
    Check_area(db_work_area, DB_WORK_AREA_SIZE, true);
}

TEST(PdefCatalogue, TotalsByStorageTypeAndDimensionCount)
{
    int by_type[DB_TYPE_COUNT] = {}, by_dims[4] = {}, float4 = 0;
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const pdef_rec& r = pdef[i];
        // Storage type is the index into by_type, so it is bounded before the count. The index
        // into by_dims stays within 0 to 3 by the limit asserted in DimensionIdsOfEveryRecord.
        ASSERT_LT(r.storage, DB_TYPE_COUNT) << r.pnum;
        ++by_type[r.storage];
        ++by_dims[r.dim_count];
        // Floats come in two widths; refr-side samples such as rfsg_temp_range take 2 bytes, and
        // the 4-byte ones are counted apart.
        if (r.storage == DB_FLOAT && r.esize == 4) ++float4;
        ASSERT_LE(r.format, 50) << r.pnum;
        ASSERT_NE(strchr("CPVKHR", r.cls[0]), nullptr) << r.pnum;
        ASSERT_NE(strchr("GLBI", r.cls[1]), nullptr) << r.pnum;
    }
    // The entries follow the numeric order of the storage types and add up to 3011, as do the
    // dimension totals below. Adding a record changes one entry in both lists, and changing a
    // record's type moves one count between two entries.
    const int types[DB_TYPE_COUNT] = {1614, 540, 486, 40, 176, 112, 43};
    for (int t = 0; t < DB_TYPE_COUNT; ++t) EXPECT_EQ(by_type[t], types[t]) << t;
    EXPECT_EQ(float4, 14);
    const int dims[4] = {746, 1577, 606, 82};
    for (int d = 0; d < 4; ++d) EXPECT_EQ(by_dims[d], dims[d]) << d;
}

TEST(PdefCatalogue, SampleRowsHoldTheirKnownFacts)
{
    const struct {
        uint16_t pnum;
        const char* cls;
        uint8_t format, storage, esize;
        int32_t min, max, dflt;
        uint8_t obj_class, point_type, point_class;
        uint8_t dims[3];
    } rows[] = {
        {parm_offset, "VL", 40, DB_LONG, 4, -1, 1048575, -2, OBJ_NONE, 0xFF, 0xFF, {DIM_PARAM}},
        {parm_count, "PL", 10, DB_WORD, 2, 0, 3100, 0, OBJ_NONE, 0xFF, 0xFF, {}},
        {parm_dim1, "VL", 10, DB_WORD, 2, 2, 9999, 1, OBJ_NONE, 0xFF, 0xFF, {DIM_PARAM}},
        {quik_s38_fname8, "RL", 45, DB_TEXT, 9, 0, 255, 0, OBJ_NONE, 0xFF, 0xFF, {DIM_S38}},
        {erro_clear_date, "RL", 40, DB_LONG, 4, 10100, 123199, 0, OBJ_NONE, 0xFF, 0xFF, {}},
        {erro_crash, "VL", 40, DB_LONG, 4, INT32_MIN, INT32_MAX, 0, OBJ_NONE, 0xFF, 0xFF,
         {DIM_4}},
        {end_of_db, "VL", 0, DB_BYTE, 1, 0, 255, 0, OBJ_NONE, 0xFF, 0xFF, {}},
        // Facts of other owners; floats in tenths.
        {refr_refrigerant, "CG", 4, DB_BYTE, 1, 0, 37, 3, OBJ_NONE, 0xFF, 0xFF, {DIM_RK}},
        {refr_oil_type, "CG", 45, DB_TEXT, 16, 0, 255, 0, OBJ_NONE, 0xFF, 0xFF, {DIM_RK}},
        {rfsg_temp_range, "CG", 19, DB_FLOAT, 2, -32768, 32767, 20, OBJ_NONE, 0xFF, 0xFF,
         {DIM_SG}},
        {rfcd_neutral_zone_psi, "CG", 17, DB_FLOAT, 2, 1, 600, 100, OBJ_NONE, 0xFF, 0xFF,
         {DIM_RK}},
        {hist_samp_rate_1st_ldp, "VL", 10, DB_WORD, 2, 0, 65535, 65535, OBJ_NONE, 0xFF, 0xFF,
         {DIM_HSR}},
        {hist_archead, "RL", 0, DB_BYTE, 1, 0, 255, 0, OBJ_NONE, 0xFF, 0xFF,
         {DIM_2, DIM_250, DIM_LPLEN}},
        // Board-point object classes.
        {dbsy_digi_oi_bdpt_num, "CG", 10, DB_WORD, 2, 0, 65096, 65500, OBJ_BP_INDEXED, 0, 1,
         {DIM_DIGI}},
        {dbsy_octl_gn_bdpt_num, "CG", 10, DB_WORD, 2, 0, 65096, 65500, OBJ_BP_INDEXED, 16, 2,
         {DIM_OCTL}},
        {anlg_name, "CG", 46, DB_TEXT, 16, 0, 255, 0, OBJ_BP_INDEXED, 0xFF, 0, {DIM_ANLG}},
        {dbsy_digi_ro_bp_index, "RB", 3, DB_BYTE, 1, 0, 255, 0, OBJ_BP_INDEX_LIST, 1, 1,
         {DIM_QRCND, DIM_ROPT}},
        {dbsy_cal_bp_index, "RB", 3, DB_BYTE, 1, 0, 255, 0, OBJ_BP_INDEX_LIST, 22, 0xFF,
         {DIM_CALPT}},
        {rfct_clean, "RB", 3, DB_BYTE, 1, 0, 255, 0, OBJ_POINT_REF, 0, 1, {DIM_SG, DIM_CT}},
        {rfct_leak_horn_relay, "RB", 3, DB_BYTE, 1, 0, 255, 0, OBJ_POINT_REF, 1, 1,
         {DIM_SG, DIM_CT}},
        {rfct_case_temp, "RB", 3, DB_BYTE, 1, 0, 255, 0, OBJ_POINT_REF, 0xFF, 0,
         {DIM_SG, DIM_CT, DIM_CA}},
    };
    for (const auto& e : rows) {
        const int i = Db_pidx(e.pnum);
        // Stops before a negative gap code could be used as an index into pdef.
        ASSERT_GE(i, 0) << e.pnum;
        const pdef_rec& r = pdef[i];
        // Compares exactly two characters, so the check does not depend on a terminator after the
        // class letters.
        EXPECT_EQ(std::string(r.cls, 2), e.cls) << e.pnum;
        EXPECT_EQ(r.format, e.format) << e.pnum;
        EXPECT_EQ(r.storage, e.storage) << e.pnum;
        EXPECT_EQ(r.esize, e.esize) << e.pnum;
        EXPECT_EQ(r.min, e.min) << e.pnum;
        EXPECT_EQ(r.max, e.max) << e.pnum;
        // A default may lie outside min to max: erro_clear_date has 0 against a minimum of 10100,
        // and dbsy_digi_oi_bdpt_num has 65500 against a maximum of 65096. Defaults are therefore
        // compared as they stand and not tested against the range.
        EXPECT_EQ(r.dflt, e.dflt) << e.pnum;
        EXPECT_EQ(r.obj_class, e.obj_class) << e.pnum;
        EXPECT_EQ(r.point_type, e.point_type) << e.pnum;
        EXPECT_EQ(r.point_class, e.point_class) << e.pnum;
        // The expected count is derived from the leading nonzero ids, so {DIM_SG, DIM_CT} gives 2
        // and an empty list gives 0.
        int count = 0;
        while (count < 3 && e.dims[count]) ++count;
        EXPECT_EQ(r.dim_count, count) << e.pnum;
        for (int d = 0; d < 3; ++d) EXPECT_EQ(r.dim_ids[d], e.dims[d]) << e.pnum;
    }
}

// A number without a name yields the six question marks, whether negative or too large, so the
// result can be printed for any of these inputs.
TEST(PdefCatalogue, StatusNames)
{
    const struct {
        int status;
        const char* name;
    } cases[] = {
        {AOK, "AOK"},       {AOKDON, "AOKDON"}, {PNUM, "PNUM"},   {DIM, "DIM"},
        {VAL, "VAL"},       {BPPNUM, "BPPNUM"}, {db::FILE, "FILE"}, {CRITER, "CRITER"},
        {-1, "??????"},     {18, "??????"},     {1000, "??????"},
    };
    for (const auto& c : cases) EXPECT_STREQ(Db_status_name(c.status), c.name) << c.status;
}

TEST(PdefCatalogue, OperationTable)
{
    std::set<std::string> names;
    for (int op = 0; op < DB_OP_COUNT; ++op) {
        const db_op_rec& o = db_op_table[op];
        ASSERT_TRUE(names.insert(o.name).second) << o.name;
        // Shorter tags are padded with blanks to four characters, as in "GET " and "PIV ".
        EXPECT_EQ(strlen(o.tag), 4u) << o.name;
        // Reading operations occupy the front of the numbering, up to OP_DB_GETBP. A new read
        // operation placed after it would fail here.
        EXPECT_EQ(o.read, op <= OP_DB_GETBP) << o.name;
        // A remote operation must also be global, and below, a configured one must also be
        // allocated. The reverse need not hold: Gl_hbput is global but not remote, Db_ageti
        // allocated but not configured.
        EXPECT_TRUE(!o.remote || o.global) << o.name;
        EXPECT_TRUE(!o.configured || o.allocated) << o.name;
        EXPECT_EQ(o.unused[0] | o.unused[1], 0) << o.name;
    }
    ASSERT_EQ(DB_OP_COUNT, 51);
    const struct {
        int op;
        const char* name;
        const char* tag;
        uint8_t read, single, global, remote, allocated, configured;
    } rows[] = {
        {OP_DB_GET, "Db_get", "GET ", 1, 0, 0, 0, 0, 0},
        {OP_DB_GETS_IN_LANG, "Db_gets_in_lang", "GESL", 1, 0, 0, 0, 0, 0},
        {OP_DB_AGETI, "Db_ageti", "AGEI", 1, 0, 0, 0, 1, 0},
        {OP_DB_CGETB, "Db_cgetb", "CGEB", 1, 0, 0, 0, 1, 1},
        {OP_DB_GETVAL, "Db_getval", "GEIV", 1, 1, 0, 0, 0, 0},
        {OP_DB_PUTVAL, "Db_putval", "PIV ", 0, 1, 0, 0, 0, 0},
        {OP_DB_PUTDEFAULT, "Db_putdefault", "PDEF", 0, 1, 0, 0, 0, 0},
        {OP_GL_HBPUT, "Gl_hbput", "PGHB", 0, 0, 1, 0, 0, 0},
        {OP_GL_PUTVAL, "Gl_putval", "PGIV", 0, 1, 1, 0, 0, 0},
        {OP_38_PUTA, "38_puta", "P38A", 0, 0, 1, 1, 0, 0},
        {OP_38_PUTFVAL, "38_putfval", "P3FV", 0, 1, 1, 1, 0, 0},
    };
    for (const auto& e : rows) {
        const db_op_rec& o = db_op_table[e.op];
        EXPECT_STREQ(o.name, e.name) << e.op;
        EXPECT_STREQ(o.tag, e.tag) << e.op;
        EXPECT_EQ(o.single, e.single) << e.op;
        EXPECT_EQ(o.global, e.global) << e.op;
        EXPECT_EQ(o.remote, e.remote) << e.op;
        EXPECT_EQ(o.allocated, e.allocated) << e.op;
        EXPECT_EQ(o.configured, e.configured) << e.op;
    }
}

}  // namespace

}  // namespace catalogue_test_file
