// The generic get functions against a database of defaults: which element a line reads, the
// kind and sign mark it leaves for the editor, display-unit conversion, raw-record fields,
// point-list entries, cell-packed indexes, rounding and sums over a rack's suction groups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/tests/engine_fixture.h"
#include "Mmi/dispatch.h"
#include "Mmi/draw.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/put/puts_clock.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/field_phrases.h"
#include "kernel/shell.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_generic_test_file {

namespace {

using cond_test::Conditions_fixture;

// The first ordinary parameter that satisfies want; 0 when none does.
uint16_t Find_param(const std::function<bool(const pdef_rec&)>& want)
{
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const pdef_rec& r = pdef[p];
        if (r.value != nullptr && r.obj_class == OBJ_NONE && r.dim_count <= 2 && want(r)) return r.pnum;
    }
    return 0;
}

const pdef_rec& Rec(uint16_t pnum) { return pdef[Db_pidx(pnum)]; }

class GenericGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Units(1, 3);
    }
    static void Units(int pres, int temp)
    {
        ASSERT_EQ(Db_putval(pres, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(temp, syst_mmiunits_temp), AOK);
    }
    // Serves the line with member as the dispatcher does before formatting.
    void Serve(void (*member)(), uint16_t pnum, uint16_t b = 0)
    {
        line.pnum = pnum;
        line.b = b;
        Reset_line_value();
        text_artwork = 0;
        member();
    }
};

TEST_F(GenericGets, LineReadsTheElementItsOffsetAndPageSelect)
{
    // An integer parameter over one dimension of at least 12 elements.
    const uint16_t p = Find_param([](const pdef_rec& r) {
        return r.storage == DB_LONG && r.dim_count == 1 && dim_table[r.dim_ids[0]].count >= 12 && r.change_hook == nullptr;
    });
    ASSERT_NE(p, 0);
    const int dim = Rec(p).dim_ids[0];
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(Db_putval(100 + i, p, i), AOK);
    cur_dim.index[dim] = 9;
    struct row {
        const char* name;
        uint16_t o;
        int32_t page, fpp, want;
    } rows[] = {
        {"no list: o itself on page 2", 3, 2, 0, 103},
        {"o 0 reads the selection", 0, 3, 5, 109},
        {"list line on page 1", 2, 1, 5, 102},
        {"list line on page 3", 2, 3, 5, 112},
    };
    for (const row& r : rows) {
        At(r.o, r.page, r.fpp);
        Serve(Get_mmi_fld, p);
        EXPECT_EQ(line_value.value, r.want) << r.name;
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << r.name;
    }
}

TEST_F(GenericGets, SignMarkFollowsTheLowerLimitAndTheDisplayUnit)
{
    const uint16_t f_neg = Find_param([](const pdef_rec& r) { return r.storage == DB_FLOAT && r.min < 0; });
    const uint16_t f_pos = Find_param([](const pdef_rec& r) {
        return r.storage == DB_FLOAT && r.min >= 0 && r.format != FMT_F2DEGF;
    });
    const uint16_t f_degf = Find_param([](const pdef_rec& r) {
        return r.storage == DB_FLOAT && r.format == FMT_F2DEGF && r.min >= 0 && r.min < 320;
    });
    const uint16_t i_neg = Find_param([](const pdef_rec& r) { return r.storage == DB_LONG && r.min < 0; });
    const uint16_t i_pos = Find_param([](const pdef_rec& r) { return r.storage == DB_BYTE && r.min >= 0; });
    ASSERT_TRUE(f_neg && f_pos && f_degf && i_neg && i_pos);
    struct row {
        uint16_t pnum;
        int pres_unit, temp_unit;
        uint32_t kind;
        int32_t min;
    } rows[] = {
        {f_neg, 1, 3, LINE_KIND_FLOAT, -32768},
        {f_pos, 1, 3, LINE_KIND_FLOAT, 0},
        {f_pos, 1, 4, LINE_KIND_FLOAT, 0},      // only a degrees F limit moves in degrees C
        {f_degf, 1, 3, LINE_KIND_FLOAT, 0},
        {f_degf, 2, 3, LINE_KIND_FLOAT, 0},     // converted for the pressure, still degrees F
        {f_degf, 1, 4, LINE_KIND_FLOAT, -32768},  // a degrees F limit is below zero in degrees C
        {f_degf, 2, 4, LINE_KIND_FLOAT, -32768},
        {i_neg, 1, 3, LINE_KIND_INT, INT32_MIN},
        {i_pos, 1, 3, LINE_KIND_INT, 0},
    };
    for (const row& r : rows) {
        Units(r.pres_unit, r.temp_unit);
        At(0);
        Serve(Get_mmi_fld, r.pnum);
        EXPECT_EQ(line_value.kind, r.kind) << Pdef_name(Db_pidx(r.pnum));
        EXPECT_EQ(line_value.minimum, r.min)
            << Pdef_name(Db_pidx(r.pnum)) << " units " << r.pres_unit << "/" << r.temp_unit;
        EXPECT_EQ(line_value.maximum, INT32_MAX) << "max is the dispatcher's";
    }
}

TEST_F(GenericGets, FloatsShowInTheSelectedUnits)
{
    const uint16_t degf = Find_param([](const pdef_rec& r) {
        return r.storage == DB_FLOAT && r.format == FMT_F2DEGF && r.min <= 500 && r.max >= 500 && r.change_hook == nullptr;
    });
    const uint16_t psi = Find_param([](const pdef_rec& r) {
        return r.storage == DB_FLOAT && r.format == FMT_F2PSI && r.min <= 1450 && r.max >= 1450 && r.change_hook == nullptr;
    });
    ASSERT_TRUE(degf && psi);
    ASSERT_EQ(Db_putfval(50.0f, degf, DIMLIST, &cur_dim), AOK);
    ASSERT_EQ(Db_putfval(145.0f, psi, DIMLIST, &cur_dim), AOK);
    struct row {
        uint16_t pnum;
        int pres, temp;
        float want;
    } rows[] = {
        {degf, 1, 3, 50.0f}, {degf, 1, 4, 10.0f}, {degf, 2, 4, 10.0f},
        {psi, 1, 3, 145.0f}, {psi, 2, 3, 10.0f},  {psi, 1, 4, 145.0f},
    };
    for (const row& r : rows) {
        Units(r.pres, r.temp);
        At(0);
        Serve(Get_mmi_fld, r.pnum);
        EXPECT_NEAR(Line_value_float(), r.want, 0.05f) << Pdef_name(Db_pidx(r.pnum)) << " units " << r.pres << "/" << r.temp;
    }
}

TEST_F(GenericGets, TextLinesReadTheTextInTheCurrentLanguage)
{
    const uint16_t p = Find_param([](const pdef_rec& r) { return r.storage == DB_TEXT && r.esize >= 8 && r.dim_count == 0; });
    ASSERT_NE(p, 0);
    ASSERT_EQ(Db_puts("Rack A", p), AOK);
    At(0);
    Serve(Get_mmi_fld, p);
    EXPECT_EQ(line_value.kind, LINE_KIND_TEXT);
    EXPECT_STREQ(line_value.text, "Rack A");
}

// A device's name has one element per board point: a line without an item shows the name of
// the device the menus selected, and nothing (no failed read) when none is selected.
TEST_F(GenericGets, DeviceNameLineShowsTheSelectedDevice)
{
    ASSERT_EQ(Rec(octl_name).obj_class, OBJ_BP_INDEXED);
    ASSERT_EQ(Db_puts("Meat Case", octl_name, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_puts("Dairy Case", octl_name, BPINDEX, 2), AOK);
    struct row { uint32_t selected; const char* shown; } rows[] = {{2, "Dairy Case"}, {1, "Meat Case"}, {0, ""}};
    for (const row& r : rows) {
        cur_dim.index[DIM_OCTL] = r.selected;
        At(0);
        last_get_err = AOK;
        Serve(Get_mmi_fld, octl_name);
        EXPECT_STREQ(line_value.text, r.shown) << r.selected;
        EXPECT_EQ(last_get_err, AOK) << r.selected;
    }
}

TEST_F(GenericGets, RawRecordFieldsByNumber)
{
    // Six tenths fields (suction dew points) and five bytes (store hours).
    const uint8_t dewpt[12] = {0x85, 0xFF, 0x7B, 0x00};  // -12.3 and 12.3
    ASSERT_EQ(Db_puta(dewpt, refr_suct_dewpt), AOK);
    const uint8_t hours[5] = {7, 22, 1, 0, 9};
    ASSERT_EQ(Db_puta(hours, wkrt_store_hours), AOK);
    struct row {
        const char* name;
        uint16_t pnum, field;
        uint32_t kind;
        int32_t min;
        float value;
    } rows[] = {
        {"tenths, negative", refr_suct_dewpt, 1, LINE_KIND_FLOAT, -32768, -12.3f},
        {"tenths", refr_suct_dewpt, 2, LINE_KIND_FLOAT, -32768, 12.3f},
        {"byte", wkrt_store_hours, 2, LINE_KIND_INT, 0, 22},
        {"last byte", wkrt_store_hours, 5, LINE_KIND_INT, 0, 9},
        {"field 0", wkrt_store_hours, 0, LINE_KIND_INT, 0, 0},
        {"beyond the layout", wkrt_store_hours, 6, LINE_KIND_INT, 0, 0},
        {"beyond the layout, tenths", refr_suct_dewpt, 7, LINE_KIND_INT, 0, 0},
    };
    for (const row& r : rows) {
        At(r.field);
        Serve(Get_mmi_fld, r.pnum);  // a raw parameter on a generic line shows its field
        EXPECT_EQ(line_value.kind, r.kind) << r.name;
        EXPECT_EQ(line_value.minimum, r.min) << r.name;
        const float got = r.kind == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
        EXPECT_NEAR(got, r.value, 0.001f) << r.name;
    }
}

TEST_F(GenericGets, PointListLinesStopAtTheListEnd)
{
    // Two entries: board points 4 and 9 of the analog class.
    ASSERT_EQ(Db_putval(2, list_mmi_bp, 1), AOK);
    ASSERT_EQ(Db_putval(4, list_mmi_bp, 2), AOK);
    ASSERT_EQ(Db_putval(9, list_mmi_bp, 3), AOK);
    ASSERT_EQ(Db_putval(60, anlg_value_type, BPINDEX, 4), AOK);
    ASSERT_EQ(Db_putval(61, anlg_value_type, BPINDEX, 9), AOK);
    const int32_t want[] = {0, 60, 61, 0};
    for (uint16_t k = 1; k <= 3; ++k) {
        At(k);
        Serve(Get_bp_fld, anlg_value_type);
        EXPECT_EQ(line_value.value, want[k]) << "entry " << k;
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << "entry " << k;
    }
    At(1);
    Serve(Get_bp_fld2, anlg_value_type);
    EXPECT_EQ(line_value.value, 0) << "the second list is empty";
}

TEST_F(GenericGets, CellsPackUpToThreeIndexes)
{
    const uint16_t p2 = Find_param([](const pdef_rec& r) {
        return r.storage == DB_LONG && r.dim_count == 2 && dim_table[r.dim_ids[0]].count >= 3 &&
               dim_table[r.dim_ids[1]].count >= 2;
    });
    ASSERT_NE(p2, 0);
    ASSERT_EQ(Db_putval(-77, p2, 3, 2), AOK);
    ASSERT_EQ(Db_putval(5, p2, 1, 1), AOK);
    struct row {
        int32_t cell;
        int32_t want;
    } rows[] = {{2003, -77}, {1001, 5}};
    for (const row& r : rows) {
        mmi_cells[4] = r.cell;
        At(4);
        Serve(Get_mmi_fld_via_cell, p2);
        EXPECT_EQ(line_value.value, r.want) << r.cell;
        EXPECT_EQ(line_value.minimum, Line_sign_mark(p2, false));
    }
    // Three indexes: 6 + 1000 x 5 + 1000000 x 4 reads element (6, 5, 4).
    uint16_t p3 = 0;
    for (int i = 0; i < PARAM_COUNT && !p3; ++i) {
        const pdef_rec& r = pdef[i];
        if (r.value && r.obj_class == OBJ_NONE && r.storage == DB_BYTE && r.dim_count == 3 &&
            dim_table[r.dim_ids[0]].count >= 6 && dim_table[r.dim_ids[1]].count >= 5 &&
            dim_table[r.dim_ids[2]].count >= 4 && r.max >= 42)
            p3 = r.pnum;
    }
    if (p3 == 0) return;
    ASSERT_EQ(Db_putval(42, p3, 6, 5, 4), AOK);
    mmi_cells[4] = 6 + 1000 * 5 + 1000000 * 4;
    Serve(Get_mmi_fld_via_cell, p3);
    EXPECT_EQ(line_value.value, 42);
    mmi_cells[4] = 77;
    Serve(Get_mmi_cell, 0);
    EXPECT_EQ(line_value.value, 77);
    EXPECT_EQ(line_value.minimum, INT32_MIN);
}

TEST_F(GenericGets, FloatAsIntRoundsHalfAwayFromZero)
{
    const uint16_t p = Find_param([](const pdef_rec& r) {
        return r.storage == DB_FLOAT && r.format == FMT_FLOAT2 && r.min <= -125 && r.max >= 125 && r.change_hook == nullptr;
    });
    ASSERT_NE(p, 0);
    struct row {
        float v;
        int32_t want;
    } rows[] = {{12.5f, 13}, {-12.5f, -13}, {12.4f, 12}, {0.0f, 0}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putfval(r.v, p, DIMLIST, &cur_dim), AOK);
        At(0);
        Serve(Get_float_as_int, p);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT);
        EXPECT_EQ(line_value.value, r.want) << r.v;
        EXPECT_EQ(line_value.minimum, -3277);
        EXPECT_EQ(line_value.maximum, 214748365);
    }
}

TEST_F(GenericGets, SumOverTheSuctionGroupsOfTheRackAtThePosition)
{
    // Racks in slots 2 and 4; the second existing rack (slot 4) has two suction groups.
    ASSERT_EQ(Db_putval(1, refr_rack_exists, 2), AOK);
    ASSERT_EQ(Db_putval(1, refr_rack_exists, 4), AOK);
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 4), AOK);
    ASSERT_EQ(Db_putval(3, refr_sctn_grp_index, 4, 1), AOK);
    ASSERT_EQ(Db_putval(4, refr_sctn_grp_index, 4, 2), AOK);
    const uint16_t f = rfsg_target_psi;
    ASSERT_EQ(Db_putfval(20.5f, f, 3), AOK);
    ASSERT_EQ(Db_putfval(31.2f, f, 4), AOK);
    ASSERT_EQ(Db_putfval(99.0f, f, 1), AOK);  // a group of no rack here
    cur_dim.index[DIM_RK] = 1;
    At(2);
    Serve(Sum_for_all_suctions_on_rack, f);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_NEAR(Line_value_float(), 51.7f, 0.001f);
    EXPECT_EQ(line_value.minimum, 0) << "a lower limit of 0 offers no minus sign";
    EXPECT_EQ(cur_dim.index[DIM_RK], 1) << "the selection comes back";
    At(3);
    Serve(Sum_for_all_suctions_on_rack, f);
    EXPECT_EQ(Line_value_float(), 0.0f) << "no third rack";
    // The stored values are summed as they stand, in any display unit: 51.7 psi, not 3.6 bar;
    // 21.0 + -31.5 degrees F, not degrees C, with the sign mark of a negative lower limit.
    Units(2, 4);
    At(2);
    Serve(Sum_for_all_suctions_on_rack, f);
    EXPECT_NEAR(Line_value_float(), 51.7f, 0.001f);
    ASSERT_EQ(Db_putfval(21.0f, rfsg_temp_target, 3), AOK);
    ASSERT_EQ(Db_putfval(-31.5f, rfsg_temp_target, 4), AOK);
    Serve(Sum_for_all_suctions_on_rack, rfsg_temp_target);
    EXPECT_NEAR(Line_value_float(), -10.5f, 0.001f);
    EXPECT_EQ(line_value.minimum, -32768);
}

// A line's b names the point of each element summed: the suction pressure sensors of groups 3
// and 4 (the groups of rack 4) are board points 5 and 8; their calibrations (2.5 and 1.2) and
// value types (61 and 60) are summed, the sensors of other groups left out.
TEST_F(GenericGets, SumReadsThePointsTheFixedFirstIndexNames)
{
    ASSERT_EQ(Db_putval(1, refr_rack_exists, 4), AOK);
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 4), AOK);
    ASSERT_EQ(Db_putval(3, refr_sctn_grp_index, 4, 1), AOK);
    ASSERT_EQ(Db_putval(4, refr_sctn_grp_index, 4, 2), AOK);
    engine_test::Store<uint8_t>(rfsg_sctn_psi, 2, 5);  // group 3
    engine_test::Store<uint8_t>(rfsg_sctn_psi, 3, 8);  // group 4
    engine_test::Store<uint8_t>(rfsg_sctn_psi, 0, 9);  // group 1
    const struct {
        int bp;
        float calibration;
        int value_type;
    } points[] = {{5, 2.5f, 61}, {8, 1.2f, 60}, {9, 40.0f, 7}};
    for (const auto& pt : points) {
        ASSERT_EQ(Db_putfval(pt.calibration, anlg_calibration, BPINDEX, pt.bp), AOK);
        ASSERT_EQ(Db_putval(pt.value_type, anlg_value_type, BPINDEX, pt.bp), AOK);
    }
    cur_dim.index[DIM_SG] = 1;
    At(1);
    Serve(Sum_for_all_suctions_on_rack, anlg_calibration, rfsg_sctn_psi);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_NEAR(Line_value_float(), 3.7f, 0.001f);
    Serve(Sum_for_all_suctions_on_rack, anlg_value_type, rfsg_sctn_psi);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    EXPECT_EQ(line_value.value, 121);
}

// A point line whose reference names no point (a group without a suction pressure sensor, a
// compressor without an output) shows the value a read of it leaves, and records no failed read
// on each draw; once the reference names a point, the line shows that point's value and name.
TEST_F(GenericGets, PointLineOfAnUnfittedSensorShowsTheDefaultAndRecordsNoFailure)
{
    const auto failures = [](uint16_t pnum) { return engine_test::Stored<uint8_t>(erro_read_count, uint32_t(Db_pidx(pnum))); };
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CP] = 3;
    At(0);
    Serve(Get_mmi_fld, anlg_current_value, rfsg_sctn_psi);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_NEAR(Line_value_float(), Rec(anlg_current_value).dflt / 10.0f, 0.001f);
    Serve(Get_mmi_fld, digi_name, rfcp_outp);
    EXPECT_EQ(line_value.kind, LINE_KIND_TEXT);
    EXPECT_STREQ(line_value.text, "");
    EXPECT_EQ(failures(anlg_current_value), 0);
    EXPECT_EQ(failures(digi_name), 0);

    engine_test::Store<uint8_t>(rfsg_sctn_psi, 1, 7);  // group 2's sensor is board point 7
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_outp, 2, 3), AOK);
    const int relay = int(Db_getval(rfcp_outp, 2, 3));
    ASSERT_GT(relay, 0);
    ASSERT_EQ(Db_puts("Comp B3", digi_name, BPINDEX, relay), AOK);
    ASSERT_EQ(Db_putfval(42.5f, anlg_current_value, BPINDEX, 7), AOK);
    Serve(Get_mmi_fld, anlg_current_value, rfsg_sctn_psi);
    EXPECT_NEAR(Line_value_float(), 42.5f, 0.001f);
    Serve(Get_mmi_fld, digi_name, rfcp_outp);
    EXPECT_STREQ(line_value.text, "Comp B3");
}

TEST_F(GenericGets, NumbersOfTheLineAndThePage)
{
    struct row {
        const char* name;
        void (*member)();
        uint16_t o;
        int32_t page, fpp;
        uint16_t object;
        int32_t value;
        const char* text;
    } rows[] = {
        {"first of two", Get_one_of_two_in_page, 0, 3, 0, 0, 5, ""},
        {"second of two", Get_two_of_two_in_page, 0, 3, 0, 0, 6, ""},
        {"override int", Get_override_int, 12, 1, 0, 0, 12, ""},
        {"override num", Get_override_num, 7, 1, 0, FPH_Storing_database_block, 0, "Storing database block 7"},
        {"override num with page", Get_override_num_with_page, 2, 3, 4, FPH_Storing_database_block, 0,
         "Storing database block 10"},
        {"a format taking no int prints as it stands", Get_override_num, 7, 1, 0, FPH_Rlm_set_from, 0,
         "RLM set from %.1f%s to %.1f%s"},
    };
    for (const row& r : rows) {
        At(r.o, r.page, r.fpp);
        line.object = r.object;
        Serve(r.member, 0);
        EXPECT_EQ(line_value.value, r.value) << r.name;
        EXPECT_STREQ(line_value.text, r.text) << r.name;
    }
}

TEST_F(GenericGets, DecoratedLinesAskForTheirArtwork)
{
    const uint16_t p = Find_param([](const pdef_rec& r) { return r.storage == DB_LONG; });
    struct row {
        void (*member)();
        uint8_t artwork;
    } rows[] = {{Underline_string, ARTWORK_UNDERLINE}, {Underline_mmi_fld, ARTWORK_UNDERLINE},
                {Underover_mmi_fld, ARTWORK_LINES}};
    for (const row& r : rows) {
        At(0);
        line.object = FPH_X;
        Serve(r.member, p);
        EXPECT_EQ(text_artwork, r.artwork);
    }
    At(0);
    line.object = FPH_X;
    Serve(Underline_string, 0);
    EXPECT_STREQ(line_value.text, "X");
}

TEST_F(GenericGets, CountShownAsYesOrNo)
{
    const uint16_t p = Find_param([](const pdef_rec& r) {
        return r.storage == DB_BYTE && r.dim_count == 0 && r.max >= 5 && r.min == 0 && r.change_hook == nullptr;
    });
    for (int v : {0, 1, 5}) {
        ASSERT_EQ(Db_putval(v, p, DIMLIST, &cur_dim), AOK);
        At(0);
        Serve(Get_max_of_value_and_one, p);
        EXPECT_EQ(line_value.value, v > 0 ? 1 : 0) << v;
    }
}

TEST_F(GenericGets, FormattedStringsCheckTheirFormat)
{
    const uint16_t p = Find_param([](const pdef_rec& r) {
        return r.storage == DB_LONG && r.dim_count == 0 && r.change_hook == nullptr && r.max >= 33;
    });
    ASSERT_EQ(Db_putval(33, p, DIMLIST, &cur_dim), AOK);
    At(0);
    line.object = FPH_Storing_database_block;
    Serve(Get_formatted_string, p);
    EXPECT_STREQ(line_value.text, "Storing database block 33");
    line.object = FPH_Rlm_set_from;  // four conversions: printed as it stands, never expanded
    Serve(Get_formatted_string, p);
    EXPECT_STREQ(line_value.text, Get_phrase(FPH_Rlm_set_from));
}

// The first field of kind `type` in the layout of a raw parameter (one dimension at most),
// with its parameter and field number; false when no layout has one.
bool Find_raw_field(uint8_t type, uint16_t* pnum, uint16_t* field)
{
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const pdef_rec& r = pdef[p];
        if (!r.value || r.storage != DB_RAW || r.obj_class != OBJ_NONE || r.dim_count > 1) continue;
        const raw_layout* layout = Db_raw_layout(r.pnum);
        if (!layout) continue;
        for (uint32_t i = 0; i < layout->count; ++i) {
            const field_desc& f = layout->fields[i];
            if (f.type == type && f.mask == 0 && f.shift == 0 && f.offset + f.size <= r.esize) {
                *pnum = r.pnum;
                *field = uint16_t(i + 1);
                return true;
            }
        }
    }
    return false;
}

// Raw fields by kind: bytes and words unsigned, signed words and longs signed, texts cut at
// their size; a fixed first index b selects the element.
TEST_F(GenericGets, RawFieldKindsAndTheFixedIndex)
{
    struct row {
        uint8_t type;
        int32_t min;
    } rows[] = {{FV_UWORD, 0}, {FV_SWORD, INT32_MIN}, {FV_LONG, INT32_MIN}};
    for (const row& r : rows) {
        uint16_t pnum = 0, field = 0;
        if (!Find_raw_field(r.type, &pnum, &field)) continue;
        SCOPED_TRACE(Pdef_name(Db_pidx(pnum)));
        const pdef_rec& d = Rec(pnum);
        const field_desc& fd = Db_raw_layout(pnum)->fields[field - 1];
        if (d.dim_count == 1) cur_dim.index[d.dim_ids[0]] = 1;
        std::vector<uint8_t> record(d.esize, 0);
        record[fd.offset] = 0x2A;  // 42 in the low byte of any width
        ASSERT_EQ(Db_puta(record.data(), pnum, DIMLIST, &cur_dim), AOK);
        At(field);
        Serve(Get_mmi_fld, pnum);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT);
        EXPECT_EQ(line_value.value, 42);
        EXPECT_EQ(line_value.minimum, r.min);
    }
    uint16_t pnum = 0, field = 0;
    if (Find_raw_field(FV_TEXT, &pnum, &field)) {
        const pdef_rec& d = Rec(pnum);
        const field_desc& fd = Db_raw_layout(pnum)->fields[field - 1];
        if (d.dim_count == 1) cur_dim.index[d.dim_ids[0]] = 1;
        std::vector<uint8_t> record(d.esize, 'x');
        std::memset(&record[fd.offset], 'A', fd.size);  // no terminator within the field
        ASSERT_EQ(Db_puta(record.data(), pnum, DIMLIST, &cur_dim), AOK);
        At(field);
        Serve(Get_mmi_fld, pnum);
        EXPECT_EQ(line_value.kind, LINE_KIND_TEXT);
        EXPECT_EQ(std::string(line_value.text), std::string(std::min<size_t>(fd.size, 43), 'A'));
    }
}

// A fixed first index b: for a parameter of the analog points, the point reference that names
// the point (here the bypass damper of the selected air handler, analog slot 9).
TEST_F(GenericGets, FixedFirstIndexNamesThePoint)
{
    cur_dim.index[DIM_AH] = 2;
    engine_test::Store<uint8_t>(hvac_bypass_damper, 1, 9);  // air handler 2
    ASSERT_EQ(Db_putval(61, anlg_value_type, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putfval(12.5f, anlg_calibration, BPINDEX, 9), AOK);
    At(0);
    Serve(Get_mmi_fld, anlg_value_type, hvac_bypass_damper);
    EXPECT_EQ(line_value.value, 61);
    Serve(Get_float_as_int, anlg_calibration, hvac_bypass_damper);
    EXPECT_EQ(line_value.value, 13);
}

TEST_F(GenericGets, ClockValueBeingEntered)
{
    const int32_t saved = pending_system_time;
    pending_system_time = 1234567;
    At(0);
    Serve(Get_system_time, 0);
    EXPECT_EQ(line_value.value, 1234567);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    EXPECT_EQ(line_value.minimum, INT32_MIN);
    pending_system_time = saved;
}

// A cell of 1000 is index 1000 itself; b goes first; a cell read formats with the line's phrase.
TEST_F(GenericGets, CellsOfIndex1000AndAFixedFirstIndex)
{
    const uint16_t big = Find_param([](const pdef_rec& r) {
        return (r.storage == DB_LONG || r.storage == DB_WORD) && r.dim_count == 1 &&
               dim_table[r.dim_ids[0]].count >= 1000 && r.change_hook == nullptr && r.max >= 99;
    });
    ASSERT_NE(big, 0);
    ASSERT_EQ(Db_putval(99, big, 1000), AOK);
    mmi_cells[2] = 1000;
    At(2);
    Serve(Get_mmi_fld_via_cell, big);
    EXPECT_EQ(line_value.value, 99);
    const uint16_t p2 = Find_param([](const pdef_rec& r) {
        return r.storage == DB_LONG && r.dim_count == 2 && dim_table[r.dim_ids[0]].count >= 3 &&
               dim_table[r.dim_ids[1]].count >= 2 && r.change_hook == nullptr && r.max >= 33;
    });
    ASSERT_NE(p2, 0);
    ASSERT_EQ(Db_putval(33, p2, 3, 2), AOK);
    mmi_cells[2] = 2;
    Serve(Get_mmi_fld_via_cell, p2, 3);
    EXPECT_EQ(line_value.value, 33);
    line.object = FPH_Storing_database_block;
    Serve(Get_formatted_string_via_cell, p2, 3);
    EXPECT_STREQ(line_value.text, "Storing database block 33");
}

// Three indexes packed in a cell: 2 + 1000 x 3 + 1000000 x 4 reads element (2, 3, 4).
TEST_F(GenericGets, CellOfThreeIndexes)
{
    engine_test::Store<uint8_t>(rfct_mlc_status, ((2 - 1) * 40 + (3 - 1)) * 15 + (4 - 1), 9);
    mmi_cells[1] = 2 + 1000 * 3 + 1000000 * 4;
    At(1);
    Serve(Get_mmi_fld_via_cell, rfct_mlc_status);
    EXPECT_EQ(line_value.value, 9);
}

// A raw record of a node, named by the point reference b: field k of the third value record
// of the room-top controller of the selected air handler (node slot 3).
TEST_F(GenericGets, RawFieldOfTheNodeAReferenceNames)
{
    const raw_layout* layout = Db_raw_layout(octl_rtc_current_value3);
    ASSERT_NE(layout, nullptr);
    uint16_t k = 0;
    for (uint32_t i = 0; i < layout->count && k == 0; ++i) {
        const uint8_t t = layout->fields[i].type;
        if (t == FV_UBYTE || t == FV_UWORD || t == FV_SWORD || t == FV_LONG) k = uint16_t(i + 1);
    }
    ASSERT_NE(k, 0) << "an integer field";
    const field_desc& fd = layout->fields[k - 1];
    cur_dim.index[DIM_AH] = 2;
    engine_test::Store<uint8_t>(rtc_addr, 1, 3);
    const pdef_rec& r = Rec(octl_rtc_current_value3);
    std::memset(r.value, 0, size_t(Pdef_element_count(Db_pidx(octl_rtc_current_value3))) * r.esize);
    r.value[size_t(3 - 1) * r.esize + fd.offset] = uint8_t(5 << fd.shift);
    At(k);
    Serve(Get_mmi_fld, octl_rtc_current_value3, rtc_addr);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    EXPECT_EQ(line_value.value, 5);
}

// A plain number of the line is formatted by the line's type: the member sets no kind.
TEST_F(GenericGets, OverrideNumberLeavesTheKind)
{
    At(12);
    Serve(Get_override_int, 0);
    EXPECT_EQ(line_value.value, 12);
    EXPECT_EQ(line_value.kind, LINE_KIND_TEXT);
}

// Entries of the second point list, and list lines beyond the end for floats and texts.
TEST_F(GenericGets, SecondPointListAndLinesBeyondTheEnd)
{
    ASSERT_EQ(Db_putval(1, list_mmi_bp2, 1), AOK);
    ASSERT_EQ(Db_putval(9, list_mmi_bp2, 2), AOK);
    ASSERT_EQ(Db_putval(61, anlg_value_type, BPINDEX, 9), AOK);
    At(1);
    Serve(Get_bp_fld2, anlg_value_type);
    EXPECT_EQ(line_value.value, 61);
    ASSERT_EQ(Db_puts("Kept", anlg_name, BPINDEX, 9), AOK);
    At(2);
    line.pnum = anlg_name;
    std::snprintf(line_value.text, sizeof line_value.text, "left over");
    Get_bp_fld2();
    EXPECT_STREQ(line_value.text, "") << "beyond the end: an empty text";
    EXPECT_EQ(line_value.kind, LINE_KIND_TEXT);
    // A float whose lower limit is negative keeps its sign mark beyond the end.
    const uint16_t f = Find_param([](const pdef_rec& r) { return r.storage == DB_FLOAT && r.min < 0; });
    Serve(Get_bp_fld2, f);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_EQ(Line_value_float(), 0.0f);
    EXPECT_EQ(line_value.minimum, -32768);
    // So does an integer; one whose lower limit is 0 offers no minus sign.
    const uint16_t i_neg = Find_param([](const pdef_rec& r) { return r.storage == DB_LONG && r.min < 0; });
    Serve(Get_bp_fld2, i_neg);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    EXPECT_EQ(line_value.value, 0);
    EXPECT_EQ(line_value.minimum, INT32_MIN);
    Serve(Get_bp_fld2, anlg_value_type);
    EXPECT_EQ(line_value.minimum, 0);
}

// Five racks a page: the first line of page 2 is the sixth rack, which no site has; integers
// are summed as they are stored.
TEST_F(GenericGets, SumOnTheSecondPageAndOfIntegers)
{
    for (int rk = 1; rk <= 5; ++rk) {
        ASSERT_EQ(Db_putval(1, refr_rack_exists, rk), AOK);
        ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, rk), AOK);
        ASSERT_EQ(Db_putval(rk, refr_sctn_grp_index, rk, 1), AOK);
        ASSERT_EQ(Db_putfval(10.0f, rfsg_target_psi, rk), AOK);
    }
    At(1, 2, 4);
    Serve(Sum_for_all_suctions_on_rack, rfsg_target_psi);
    EXPECT_EQ(Line_value_float(), 0.0f) << "no sixth rack";
    // An integer parameter of the suction groups: 3 + 4 over the two groups of rack 2.
    const uint16_t i = Find_param([](const pdef_rec& r) {
        return (r.storage == DB_BYTE || r.storage == DB_WORD) && r.dim_count == 1 && r.dim_ids[0] == DIM_SG &&
               r.change_hook == nullptr && r.max >= 4 && r.min == 0;
    });
    ASSERT_NE(i, 0);
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 2), AOK);
    ASSERT_EQ(Db_putval(2, refr_sctn_grp_index, 2, 1), AOK);
    ASSERT_EQ(Db_putval(3, refr_sctn_grp_index, 2, 2), AOK);
    ASSERT_EQ(Db_putval(3, i, 2), AOK);
    ASSERT_EQ(Db_putval(4, i, 3), AOK);
    At(2);
    Serve(Sum_for_all_suctions_on_rack, i);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    EXPECT_EQ(line_value.value, 7);
    EXPECT_EQ(line_value.minimum, 0) << "a lower limit of 0 offers no minus sign";
}

// The drawing members hand their boxes and lines to the shell (desktop graphics) or plot them
// into the frame (the device style); they leave the line's value alone.
std::vector<gdi_rect> frames;
std::vector<int> frame_styles;
std::vector<gfx_line> lines;

class DrawingGets : public GenericGets {
protected:
    void SetUp() override
    {
        GenericGets::SetUp();
        Shell_services s{};
        s.gdi_frame = [](const gdi_rect* r, int style) {
            frames.push_back(*r);
            frame_styles.push_back(style);
        };
        s.gdi_line = [](const gfx_line* l) { lines.push_back(*l); };
        Install_shell_services(s);
        saved_style = bAmxStyle;
        bAmxStyle = 0;
        frames.clear();
        frame_styles.clear();
        lines.clear();
    }
    void TearDown() override
    {
        bAmxStyle = saved_style;
        dialog_screen = nullptr;
        current_location = 0;
        dlg_v_fld_offset = 0;
        Reset_shell_services();
        GenericGets::TearDown();
    }
    void Place(uint8_t col, uint8_t row, uint8_t g)
    {
        At(0);
        line.column = col;
        line.row = row;
        line.g = g;
    }
    int saved_style = 0;
};

struct line_seen {
    int x, y, dx, dy, attr;
};
bool operator==(const line_seen& a, const line_seen& b)
{
    return a.x == b.x && a.y == b.y && a.dx == b.dx && a.dy == b.dy && a.attr == b.attr;
}
std::ostream& operator<<(std::ostream& o, const line_seen& l)
{
    return o << "{" << l.x << ", " << l.y << ", " << l.dx << ", " << l.dy << ", " << l.attr << "}";
}
std::vector<line_seen> Seen()
{
    std::vector<line_seen> out;
    for (const gfx_line& l : lines) out.push_back({l.x, l.y, l.dx, l.dy, l.attr});
    return out;
}

// A box of p cells (p above 100: p - 100, one column to the right) by b rows from the line's
// cell; the frame the shell gets starts one pixel up and left of the cells (cells are 8 x 10).
TEST_F(DrawingGets, BorderOverTheCells)
{
    struct row {
        const char* what;
        uint8_t col, row;
        uint16_t p, b;
        bool drawn;
        gdi_rect frame;
    } rows[] = {
        {"one cell wide, three rows, from column 1", 0, 2, 101, 3, true, {7, 19, 9, 31, 1, 5}},
        {"ten cells by two rows", 3, 1, 10, 2, true, {23, 9, 81, 21, 1, 5}},
        {"to the last column", 30, 21, 10, 3, true, {239, 209, 81, 31, 1, 5}},
        {"the shifted box is checked from the line's column (clipped at the edge)", 30, 0, 110, 1, true, {247, -1, 73, 11, 1, 5}},
        {"beyond the last column", 31, 0, 10, 1, false, {}},
        {"beyond the last row", 0, 22, 4, 3, false, {}},
        {"no width", 2, 2, 0, 2, false, {}},
        {"no width after the shift", 2, 2, 100, 2, false, {}},
        {"no height", 2, 2, 4, 0, false, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        frames.clear();
        frame_styles.clear();
        Place(r.col, r.row, 5);
        Serve(Custom_border, r.p, r.b);
        if (!r.drawn) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        gdi_rect want = r.frame;
        // the frame is clipped at the top-left of the screen
        if (want.y < 0) {
            want.height += want.y;
            want.y = 0;
        }
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].x, want.x);
        EXPECT_EQ(frames[0].y, want.y);
        EXPECT_EQ(frames[0].width, want.width);
        EXPECT_EQ(frames[0].height, want.height);
        EXPECT_EQ(frames[0].extra, 1) << "line width";
        EXPECT_EQ(frame_styles[0], 0) << "plain style";
        EXPECT_EQ(frames[0].attr, want.attr);
        EXPECT_EQ(line_value.kind, LINE_KIND_TEXT) << "the value is left as the dispatcher set it";
        EXPECT_EQ(line_value.value, 0);
    }
}

// A colourless line takes colour 15 while the cursor stands in an open dialog.
TEST_F(DrawingGets, ColourOfALineInADialog)
{
    static const screen_rec dialog{};
    struct row {
        const char* what;
        uint8_t g;
        bool dialog_open;
        uint8_t cursor;
        int colour;
    } rows[] = {
        {"its own colour", 3, true, 6, 3},
        {"colourless, no dialog", 0, false, 6, 0},
        {"colourless, the cursor in the dialog", 0, true, 5, 15},
        {"colourless, the cursor before the dialog", 0, true, 4, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        dialog_screen = r.dialog_open ? &dialog : nullptr;
        dlg_v_fld_offset = 5;
        current_location = r.cursor;
        frames.clear();
        lines.clear();
        Place(2, 2, r.g);
        Serve(Custom_border, 4, 2);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].attr, r.colour);
        Serve(Custom_horizontal_line, 4, 5);
        Serve(Custom_vertical_line, 4, 2);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].attr, r.colour);
        EXPECT_EQ(lines[1].attr, r.colour);
    }
}

// Horizontal: p cells long from the line's column, b tenths of a cell below the top of its row
// (b of 100 and more: a triple line, b - 100). Vertical: b rows high, p eighths of a cell right
// of the column's left edge. Cells are 8 x 10 pixels.
TEST_F(DrawingGets, LinesOverTheCells)
{
    struct row {
        const char* what;
        void (*member)();
        uint8_t col, row;
        uint16_t p, b;
        std::vector<line_seen> want;
    } rows[] = {
        {"horizontal, 5 tenths down", Custom_horizontal_line, 2, 3, 6, 5, {{16, 35, 48, 0, 7}}},
        {"horizontal at the top of the row", Custom_horizontal_line, 0, 0, 40, 0, {{0, 0, 320, 0, 7}}},
        {"horizontal, triple", Custom_horizontal_line, 2, 3, 6, 105, {{16, 35, 48, 0, 7}, {16, 34, 48, 0, 7}, {16, 36, 48, 0, 7}}},
        {"horizontal, last tenth", Custom_horizontal_line, 2, 3, 6, 9, {{16, 39, 48, 0, 7}}},
        {"horizontal, triple at the top", Custom_horizontal_line, 2, 3, 6, 100, {{16, 30, 48, 0, 7}, {16, 29, 48, 0, 7}, {16, 31, 48, 0, 7}}},
        {"horizontal, a whole cell down", Custom_horizontal_line, 2, 3, 6, 10, {}},
        {"horizontal, triple a whole cell down", Custom_horizontal_line, 2, 3, 6, 110, {}},
        {"horizontal beyond the last column", Custom_horizontal_line, 35, 3, 6, 5, {}},
        {"horizontal to the last column", Custom_horizontal_line, 34, 3, 6, 5, {{272, 35, 48, 0, 7}}},
        {"horizontal without length", Custom_horizontal_line, 2, 3, 0, 5, {}},
        {"vertical, 4 eighths right", Custom_vertical_line, 2, 3, 4, 2, {{20, 30, 0, 20, 7}}},
        {"vertical, triple", Custom_vertical_line, 2, 3, 104, 2, {{20, 30, 0, 20, 7}, {19, 30, 0, 20, 7}, {21, 30, 0, 20, 7}}},
        {"vertical, last eighth", Custom_vertical_line, 2, 3, 7, 2, {{23, 30, 0, 20, 7}}},
        {"vertical, a whole cell right", Custom_vertical_line, 2, 3, 8, 2, {}},
        {"vertical to the last row", Custom_vertical_line, 2, 20, 4, 4, {{20, 200, 0, 40, 7}}},
        {"vertical beyond the last row", Custom_vertical_line, 2, 21, 4, 4, {}},
        {"vertical without height", Custom_vertical_line, 2, 3, 4, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        Place(r.col, r.row, 7);
        Serve(r.member, r.p, r.b);
        EXPECT_EQ(Seen(), r.want);
        for (const gfx_line& l : lines) EXPECT_EQ(l.count, 1);
        EXPECT_EQ(line_value.kind, LINE_KIND_TEXT);
    }
}

// In the device style the offsets are pixels and a triple line is drawn single.
TEST_F(DrawingGets, DeviceStyleLines)
{
    bAmxStyle = 1;
    auto lit = [](int x, int y) {
        const uint8_t b = cur_lcd_frame->pixels[y][x / 2];
        return (x % 2 == 0 ? b >> 4 : b & 0x0F) != 0;
    };
    std::memset(cur_lcd_frame->pixels, 0, sizeof cur_lcd_frame->pixels);
    Place(2, 3, 7);
    Serve(Custom_horizontal_line, 6, 104);  // 4 pixels down, triple
    EXPECT_TRUE(lit(16, 34));
    EXPECT_TRUE(lit(63, 34));
    EXPECT_FALSE(lit(16, 33)) << "a single line";
    EXPECT_FALSE(lit(16, 35)) << "a single line";
    std::memset(cur_lcd_frame->pixels, 0, sizeof cur_lcd_frame->pixels);
    Serve(Custom_vertical_line, 103, 2);  // 3 pixels right, two rows
    EXPECT_TRUE(lit(19, 30));
    EXPECT_TRUE(lit(19, 49));
    EXPECT_FALSE(lit(18, 30)) << "a single line";
    EXPECT_FALSE(lit(20, 30)) << "a single line";
    EXPECT_TRUE(lines.empty()) << "nothing for the shell";
}

}  // namespace

}  // namespace gets_generic_test_file
