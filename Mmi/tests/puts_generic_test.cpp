// The generic put functions: which element the entered value goes to (the list item of the
// line, with and without the list's page offset), how it is written by its kind and display
// unit, record fields, point-list lines, and the small members that save an index or switch
// to the calculated-point screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_generic_test_file {

namespace {

using cond_test::Conditions_fixture;

// Walks pdef in table order and returns the number of the first entry that holds a value, belongs
// to no object class, has at most two dimensions and meets want. The result is r.pnum, not the
// table position, so callers go back through Db_pidx to reach the entry. 0 means no match; the
// tests assert against it before they use the number.
uint16_t Find_param(const std::function<bool(const pdef_rec&)>& want)
{
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const pdef_rec& r = pdef[p];
        if (r.value != nullptr && r.obj_class == OBJ_NONE && r.dim_count <= 2 && want(r)) return r.pnum;
    }
    return 0;
}

// A long parameter over one dimension of at least 12 elements, with no change hook.
uint16_t List_param()
{
    // The range of 0 to 1000 has to hold the values the tests enter, such as 777, and twelve
    // elements leave room for list item 8 and selection 9.
    return Find_param([](const pdef_rec& r) {
        return r.storage == DB_LONG && r.dim_count == 1 && dim_table[r.dim_ids[0]].count >= 12 &&
               r.change_hook == nullptr && r.min <= 0 && r.max >= 1000;
    });
}

// Each test starts in psi and degrees F, so entered values need no conversion until a test calls
// Units itself. The Enter members only fill line_value; the put function called next does the
// writing.
class GenericPuts : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Units(1, 3);
    }
    // A failed assertion here returns from this helper only; the calling test runs on.
    static void Units(int pres, int temp)
    {
        ASSERT_EQ(Db_putval(pres, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(temp, syst_mmiunits_temp), AOK);
    }
    static void Enter_int(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
    static void Enter_float(float v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_FLOAT;
        Set_line_value_float(v);
    }
};

TEST_F(GenericPuts, ValueGoesToTheListItemOfTheLine)
{
    const uint16_t p = List_param();
    ASSERT_NE(p, 0);
    const int dim = pdef[Db_pidx(p)].dim_ids[0];
    struct row {
        const char* name;
        uint16_t o;
        int32_t page, offset, fpp;
        int want_item;
    } rows[] = {
        {"line 3 of page 2, five a page", 3, 2, 0, 5, 8},
        {"the same page past the list's page offset 1", 3, 2, 1, 5, 3},
        {"no list: the offset itself", 4, 3, 0, 0, 4},
        {"offset 0: the selection", 0, 2, 0, 5, 9},
    };
    for (const row& r : rows) {
        // Without a fresh database the 777 of an earlier row would still be there and break the
        // check that one element alone holds it.
        Fresh_database();
        cur_dim.index[dim] = 9;
        At(r.o, r.page, r.fpp);
        line.pnum = p;
        page_offset = r.offset;
        Enter_int(777);
        Put_mmi_fld();
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(Db_getval(p, i) == 777, i == r.want_item) << r.name << ", element " << i;
    }
}

TEST_F(GenericPuts, ItemIndexFormBCountsFromTheFirstPage)
{
    struct row {
        uint16_t o;
        int32_t page, offset, fpp, want;
    } rows[] = {{3, 2, 0, 5, 7}, {3, 2, 1, 5, 7}, {1, 1, 0, 5, 0}};
    for (const row& r : rows) {
        At(r.o, r.page, r.fpp);
        page_offset = r.offset;
        EXPECT_EQ(Item_index_form_b(), r.want) << "o " << r.o << " page " << r.page << " offset " << r.offset;
    }
}

TEST_F(GenericPuts, KindOfTheEnteredValueChoosesTheWrite)
{
    const uint16_t p = List_param();
    ASSERT_NE(p, 0);
    ASSERT_EQ(Db_putval(5, p, 2), AOK);
    At(2);
    line.pnum = p;
    Enter_int(40);
    // Only the kind changes; the 40 stays in line_value, so the 5 that remains shows that the kind
    // alone stops the write. The second put then stores that same 40.
    line_value.kind = LINE_KIND_GRAPHIC;
    Put_mmi_fld();
    EXPECT_EQ(Db_getval(p, 2), 5) << "a graphic value writes nothing";
    line_value.kind = LINE_KIND_INT | 0x12;  // only the high byte counts
    Put_mmi_fld();
    EXPECT_EQ(Db_getval(p, 2), 40);
}

// With unit 4 the entry is in degrees C and is stored in degrees F: 10 * 9 / 5 + 32 = 50, and 20
// gives 68. With unit 3 the 50 is stored unchanged. Put_int_to_float has to reach the same results
// from a whole number.
TEST_F(GenericPuts, FloatsAreWrittenBackInTheStoredUnit)
{
    const uint16_t degf = Find_param([](const pdef_rec& r) {
        return r.storage == DB_FLOAT && r.format == FMT_F2DEGF && r.dim_count == 0 && r.min <= 320 && r.max >= 680 &&
               r.change_hook == nullptr;
    });
    ASSERT_NE(degf, 0);
    struct row {
        int temp;
        float entered, stored;
    } rows[] = {{3, 50.0f, 50.0f}, {4, 10.0f, 50.0f}, {4, 20.0f, 68.0f}};
    for (const row& r : rows) {
        Units(1, r.temp);
        At(0);
        line.pnum = degf;
        Enter_float(r.entered);
        Put_mmi_fld();
        EXPECT_NEAR(Db_getfval(degf), r.stored, 0.05f) << "unit " << r.temp << ", entered " << r.entered;
        At(0);
        line.pnum = degf;
        Enter_int(int32_t(r.entered));
        Put_int_to_float();
        EXPECT_NEAR(Db_getfval(degf), r.stored, 0.05f) << "integer entry, unit " << r.temp;
    }
}

// Fields count from 1, so byte field 2 lies at byte offset 1. The tenths record's second field
// starts at byte 2 and holds 12.3 as 123, which fits its low byte. Fields 0 and 6 fall outside the
// five-field layout and must leave the first byte at 7.
TEST_F(GenericPuts, RecordFieldsAreWrittenOneAtATime)
{
    const uint8_t hours[5] = {7, 22, 1, 0, 9};
    ASSERT_EQ(Db_puta(hours, wkrt_store_hours), AOK);
    const uint8_t dewpt[12] = {};
    ASSERT_EQ(Db_puta(dewpt, refr_suct_dewpt), AOK);
    struct row {
        const char* name;
        uint16_t pnum, field;
        bool is_float;
        float entered;
        int byte, want;  // byte offset of the stored result and its low byte
    } rows[] = {
        {"byte field 2", wkrt_store_hours, 2, false, 18, 1, 18},
        {"tenths field 2", refr_suct_dewpt, 2, true, 12.3f, 2, 123},
        {"field 6 is beyond the layout", wkrt_store_hours, 6, false, 5, 0, 7},
        {"field 0", wkrt_store_hours, 0, false, 5, 0, 7},
    };
    for (const row& r : rows) {
        At(r.field);
        line.pnum = r.pnum;
        if (r.is_float) Enter_float(r.entered);
        else Enter_int(int32_t(r.entered));
        Put_mmi_arr_fld();
        // Larger than both records read here, which are 5 and 12 bytes long.
        uint8_t rec[64] = {};
        Db_geta(rec, r.pnum);
        EXPECT_EQ(rec[r.byte], r.want) << r.name;
    }
    uint8_t rec[5] = {};
    Db_geta(rec, wkrt_store_hours);
    EXPECT_EQ(rec[0], 7) << "the other fields keep their values";
    EXPECT_EQ(rec[4], 9);
}

TEST_F(GenericPuts, PointListLinePastTheListEndWritesNothing)
{
    ASSERT_EQ(Db_putval(1, list_mmi_bp, 1), AOK);
    ASSERT_EQ(Db_putval(4, list_mmi_bp, 2), AOK);
    ASSERT_EQ(Db_putval(0, anlg_value_type, BPINDEX, 4), AOK);
    ASSERT_EQ(Db_putval(0, anlg_value_type, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(9, list_mmi_bp, 3), AOK);  // beyond the count of 1
    for (uint16_t k : {1, 2}) {
        At(k);
        line.pnum = anlg_value_type;
        Enter_int(60);
        Put_bp_fld();
    }
    EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, 4), 60);
    EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, 9), 0);
}

TEST_F(GenericPuts, IndexSavesAndTheOffsetThatIsIgnoredForOneCall)
{
    const uint16_t p = List_param();
    ASSERT_NE(p, 0);
    const int dim = pdef[Db_pidx(p)].dim_ids[0];
    // Selection 6 differs from line offset 2, so the element written shows which of the two was
    // used.
    cur_dim.index[dim] = 6;
    At(2, 1, 5);
    line.b = p;
    Enter_int(31);
    Save_index();
    EXPECT_EQ(Db_getval(p, 6), 31) << "the parameter named by b at the selection";
    EXPECT_EQ(refresh_mode, REFRESH_CLEAR);

    At(2, 1, 5);
    line.pnum = p;
    // A new value, so that the 31 left in element 6 by Save_index cannot pass for this write.
    Enter_int(32);
    Put_mmi_fld_ignoring_override();
    EXPECT_EQ(Db_getval(p, 6), 32) << "the selected element, not list item 2";
    EXPECT_EQ(line.o, 2) << "the offset is restored";

    At(3);
    Enter_int(17);
    Save_user_index();
    EXPECT_EQ(Db_getval(mis_ucs_bp_index, 3), 17);
}

// 0 and 97 lie just outside the calculated points 1 to 96. A refused choice must leave both the
// selection and the link alone, while 12 sets both.
TEST_F(GenericPuts, CalculatedPointChoiceOutsideTheRangeChangesNothing)
{
    for (int32_t v : {0, 97}) {
        At(1);
        line.link = 0;
        cur_dim.index[DIM_CALPT] = 4;
        Enter_int(v);
        Run_always_set_calpt_screen();
        EXPECT_EQ(line.link, 0) << v;
        EXPECT_EQ(cur_dim.index[DIM_CALPT], 4) << v;
    }
    Enter_int(12);
    Run_always_set_calpt_screen();
    EXPECT_EQ(cur_dim.index[DIM_CALPT], 12);
    EXPECT_EQ(line.link, 6236) << "the calculated point's detail screen";
}

// Sampling ends up on only when it was off and 1 is entered; entering 1 while it is on turns it
// off, and 0 leaves it off in both cases. The start time is cleared in all four rows, hence the
// nonzero 1234 put there first.
TEST_F(GenericPuts, RealTimeSamplingToggles)
{
    struct row {
        int32_t before, entered, after;
    } rows[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 0, 0}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.before, hist_disp_sampling_realtime), AOK);
        ASSERT_EQ(Db_putval(1234, hist_disp_start_time), AOK);
        Enter_int(r.entered);
        Run_always_hist_snapshot();
        EXPECT_EQ(Db_getval(hist_disp_sampling_realtime), r.after) << r.before << " " << r.entered;
        EXPECT_EQ(Db_getval(hist_disp_start_time), 0);
    }
}

}  // namespace

}  // namespace puts_generic_test_file
