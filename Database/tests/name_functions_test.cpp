// The default display names of parameter elements, against names worked by hand: one table per
// family of formatters over a small site (rack A with suction groups A and B, an air handler,
// lighting zones, leak monitors), called the way the database's callers call them.
#include "hooks/name_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/converters.h"
#include "Database/tests/engine_fixture.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/lcd_charset.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace name_functions_test_file {

namespace {

using engine_test::Store;

// Linear element of 1-based indexes in a parameter's dimensions.
uint32_t Element(uint16_t pnum, int i1, int i2 = 0, int i3 = 0)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    const int idx[3] = {i1, i2, i3};
    uint32_t e = 0;
    for (int d = 0; d < r.dim_count; ++d) e = e * dim_table[r.dim_ids[d]].count + uint32_t(idx[d] - 1);
    return e;
}

template <typename T>
void Set(uint16_t pnum, T v, int i1 = 1, int i2 = 0, int i3 = 0)
{
    Store<T>(pnum, Element(pnum, i1, i2, i3), v);
}

void Set_text(uint16_t pnum, const char* text, int i1, int i2 = 0)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    uint8_t* p = r.value + size_t(Element(pnum, i1, i2)) * r.esize;
    std::memset(p, 0, r.esize);
    std::memcpy(p, text, std::min(std::strlen(text), size_t(r.esize - 1)));
}

// The value of a list whose item is the given phrase.
int List_value_of(uint16_t list, uint16_t phrase)
{
    for (int v = 0; v < 256; ++v)
        if (Get_list_phrase(list, v) == phrase) return v;
    ADD_FAILURE() << "list " << list << " has no phrase " << phrase;
    return 0;
}

struct name_case {
    uint16_t pnum;
    int i1, i2, i3;
    int size;
    std::string expected;
};

std::string Name(uint16_t pnum, int i1, int i2, int i3, int size, uint8_t language = 0)
{
    const int32_t idx[3] = {i1, i2, i3};
    char out[80];
    std::memset(out, 'x', sizeof out);
    EXPECT_TRUE(Db_run_name_func(Db_pidx(pnum), idx, 0, size, language, out, sizeof out)) << pnum;
    return out;
}

void Check(const name_case* cases, size_t n)
{
    for (size_t k = 0; k < n; ++k) {
        const name_case& c = cases[k];
        EXPECT_EQ(Name(c.pnum, c.i1, c.i2, c.i3, c.size), c.expected)
            << Pdef_name(Db_pidx(c.pnum)) << " [" << c.i1 << "][" << c.i2 << "][" << c.i3 << "]";
    }
}

class Names : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        // Rack 1 "A" holds suction groups 1 ("A") and 2 ("B").
        Set_text(refr_racks_id, "A", 1);
        Set<uint8_t>(refr_rack_exists, 1, 1);
        Set<uint8_t>(refr_sctn_grp_index, 1, 1, 1);
        Set<uint8_t>(refr_sctn_grp_index, 2, 1, 2);
        Set<uint8_t>(rfsg_sctn_grps_id, 0, 1);
        Set<uint8_t>(rfsg_sctn_grps_id, 1, 2);
    }
};

TEST_F(Names, EveryNamedParameterHasItsFunction)
{
    int named = 0;
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx)
        if (pdef[pidx].name_func) ++named;
    EXPECT_EQ(named, 240);
}

TEST_F(Names, CircuitsCasesCompressorsAndSuctionGroups)
{
    // Circuit 3 of group B: a case controller with three cases, terminated per circuit.
    Set<uint8_t>(rfct_type, 5, 2, 3);
    Set<uint8_t>(rfdc_num_of_dc_in_circ, 3, 2, 3);
    Set<uint8_t>(rfct_term_input_each_case, 0, 2, 3);
    // Circuit 4: user-defined fixture name; circuit 5: one case.
    Set<uint8_t>(rfct_fixture_name_num, uint8_t(List_value_of(LIS_CASE_FIXTURE_NAME, FPH_User_Def)), 2, 4);
    Set_text(rfct_edited_name, "Deli", 2, 4);
    Set<uint8_t>(rfct_type, 5, 2, 5);
    Set<uint8_t>(rfdc_num_of_dc_in_circ, 1, 2, 5);
    // Circuit 6: electric defrost; circuit 7: a case module without a named defrost.
    Set<uint8_t>(rfct_defr_type, 4, 2, 6);
    Set<uint8_t>(rfct_type, 4, 2, 7);
    Set<uint8_t>(rfdm_defr_type, 1, 2, 7);
    // Circuit 9: an own circuit with two cases.
    Set<uint8_t>(rfct_type, 0, 2, 9);
    Set<uint8_t>(rfct_num_of_sensors_per_circ, 2, 2, 9);
    // Compressor 3 of group B has two unloaders.
    Set<uint8_t>(rfcp_num_of_unld, 2, 2, 3);
    const name_case cases[] = {
        {rfct_target_temp, 2, 12, 0, 15, "Circuit Ta AB12"},
        {rfct_target_temp, 1, 12, 0, 38, "Circuit Target Temp AA12"},
        {rfct_clean, 2, 3, 0, 15, "Clean AB3"},
        {rfct_box_door, 2, 3, 1, 15, "Box Door AB3a"},
        {rfct_box_door, 2, 3, 2, 15, "Box Door AB3b"},
        {rfct_box_door, 2, 3, 3, 15, "Box Door AB3c"},
        {rfct_box_door, 2, 5, 1, 15, "Box Door AB5"},
        {rfct_box_door, 2, 9, 2, 15, "Box Door AB9b"},
        {rfct_digi_defr_term, 2, 3, 2, 15, "Def Term AB3"},
        {rfct_name, 2, 4, 0, 15, "Deli AB4"},
        {rfct_defr, 2, 6, 0, 15, "Elc Defrst AB6"},
        {rfct_defr, 2, 7, 0, 15, ""},
        {rfct_defr, 2, 8, 0, 15, "Air Defrst AB8"},
        {rfcp_outp, 2, 3, 0, 15, "Compressor AB3"},
        {rfcp_unld, 2, 3, 2, 15, "Unloader AB3b"},
        {rfcp_unld, 2, 4, 1, 15, "Unloader AB4"},
        {rfsg_sctn_psi, 2, 0, 0, 15, "Suction Pres AB"},
        {rfsg_name, 2, 0, 0, 15, "Suction AB"},
        {rfct_inside_dewpoint, 2, 1, 0, 15, "Circuit Dewpoin"},
        // A group that no rack holds shows "?" for the rack.
        {rfsg_sctn_psi, 3, 0, 0, 15, "Suction Pres ?A"},
    };
    Check(cases, std::size(cases));
}

// A rack made by writing its group count (the console's way) has no identifier: only the rack
// menu gives one. Its names leave the rack letter out and keep the rest of the designator.
TEST_F(Names, ARackWithoutIdentifierLeavesItsLetterOut)
{
    engine_test::Wire_points();
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 2), AOK);
    const int sg = Db_getval(refr_sctn_grp_index, 2, 1);
    ASSERT_EQ(sg, 3);  // slots 1 and 2 belong to rack A
    ASSERT_EQ(Db_putval(2, rfcp_num_of_comp, sg), AOK);
    const name_case cases[] = {
        {rfsg_sctn_psi, sg, 0, 0, 15, "Suction Pres A"},
        {rfcp_outp, sg, 2, 0, 15, "Compressor A2"},
        {rfcd_dsch_psi, 2, 0, 0, 15, "Disch Press"},
        {rfcd_dsch_psi, 1, 0, 0, 15, "Disch Press A"},
    };
    Check(cases, std::size(cases));
    // The suction sensor the group count allocated carries the name.
    char name[32] = {};
    ASSERT_EQ(Db_gets(name, anlg_name, rfsg_sctn_psi, sg), AOK);
    EXPECT_STREQ(name, "Suction Pres A");
    // Once the rack has its identifier, the letter is back.
    ASSERT_EQ(Db_puts("C", refr_racks_id, 2), AOK);
    ASSERT_EQ(Db_gets(name, anlg_name, rfsg_sctn_psi, sg), AOK);
    EXPECT_STREQ(name, "Suction Pres CA");
}

TEST_F(Names, CondenserFansPumpsAndSubcoolers)
{
    Set<uint8_t>(rfcd_cond_style, 1, 1);
    Set<uint8_t>(rfcd_air_paired_fans, 1, 1);
    Set<uint8_t>(rfcd_num_of_fans, 4, 1);
    EXPECT_EQ(Name(rfcd_fan_outp, 1, 1, 0, 15), "Cond Fan A1&2");
    EXPECT_EQ(Name(rfcd_fan_outp, 1, 2, 0, 15), "Cond Fan A3&4");
    Set<uint8_t>(rfcd_air_paired_fans, 0, 1);
    EXPECT_EQ(Name(rfcd_fan_outp, 1, 3, 0, 15), "Cond Fan A3");
    Set<uint8_t>(rfcd_fan_style, 2, 1);
    EXPECT_EQ(Name(rfcd_fan_ci_sp, 1, 1, 0, 38), "Cond Fan Cutin A-LO");
    EXPECT_EQ(Name(rfcd_fan_ci_sp_dleg, 1, 2, 0, 38), "Cond Fan Cutin A-HI");
    Set<uint8_t>(rfcd_fan_style, 1, 1);
    EXPECT_EQ(Name(rfcd_fan_ci_sp_dleg, 1, 2, 0, 38), "Dropleg Cutin Temp A2");
    Set<uint8_t>(rfcd_num_of_fans, 1, 1);
    EXPECT_EQ(Name(rfcd_fan_outp, 1, 1, 0, 15), "Cond Fan A");

    Set<uint8_t>(rfcd_cond_style, 3, 1);
    Set<uint8_t>(rfcd_wcc_use_alt_pumps, 1, 1);
    EXPECT_EQ(Name(rfcd_wcc_pump_ctrl, 1, 1, 0, 15), "WC Pump A1");
    EXPECT_EQ(Name(rfcd_wcc_pump_ctrl, 1, 2, 0, 15), "WC Pump A2");
    EXPECT_EQ(Name(rfcd_vfx_cond, 1, 0, 0, 15), "VFX CT Fan A");
    Set<uint8_t>(rfcd_wcc_use_alt_pumps, 0, 1);
    EXPECT_EQ(Name(rfcd_wcc_pump_ctrl, 1, 2, 0, 15), "WC Pump A");
    Set<uint8_t>(rfcd_cond_style, 1, 1);
    EXPECT_EQ(Name(rfcd_vfx_cond, 1, 0, 0, 15), "VFX Cond A");

    Set<uint8_t>(rfhr_type, 5, 1, 2);
    EXPECT_EQ(Name(rfhr_outp, 1, 2, 0, 15), "Hot Wtr HTRM A2");
    EXPECT_EQ(Name(rfcd_avg_cond_temp, 1, 3, 0, 15), "Cond Temp A3");

    // Subcooler 4 serves circuit 5 of group B and has two valves.
    Set<uint8_t>(rfct_subc_index, 4, 2, 5);
    Set<uint8_t>(rfsc_num_of_valves, 2, 4);
    EXPECT_EQ(Name(rfsc_temp, 4, 0, 0, 15), "Subcool Tmp AB4");
    EXPECT_EQ(Name(rfsc_outp, 4, 2, 0, 15), "Subcooler AB4b");
    EXPECT_EQ(Name(rfsc_temp, 3, 0, 0, 15), "Subcool Tmp ??3");
}

TEST_F(Names, AirHandlers)
{
    // Air handler 3: six cooling stages, the last two pre-conditioning.
    Set<uint8_t>(hvcl_num_of_cool_stages, 6, 3);
    Set<uint8_t>(hvcl_num_precond_coils, 2, 3);
    // Air handler 4: one pre-conditioning stage of three.
    Set<uint8_t>(hvcl_num_of_cool_stages, 3, 4);
    Set<uint8_t>(hvcl_num_precond_coils, 1, 4);
    Set<uint8_t>(hvac_cntl_mthd, 3, 5);
    const std::string typed = Get_list_text_lang(LIS_HVAC_UNIT, 1, 0);
    const name_case cases[] = {
        {hvcl_cool_stages_outp, 3, 4, 0, 15, "Cool 3-4"},
        {hvcl_cool_stages_outp, 3, 5, 0, 15, "OA Coil 3a"},
        {hvcl_cool_stages_outp, 3, 6, 0, 15, "OA Coil 3b"},
        {hvcl_coil_temp, 3, 6, 0, 15, "OA LAT 3b"},
        {hvcl_cool_stages_inp, 3, 6, 0, 15, "Cool 3b"},
        {hvcl_cool_stages_outp, 4, 3, 0, 15, "OA Coil 4"},
        {hvac_unit_name, 12, 0, 0, 38, "Unit 12"},
        {hvgn_addr, 12, 0, 0, 38, "Unit 12"},
        {hvac_status, 12, 0, 0, 38, "HVAC Status 12"},
        {rtc_addr, 12, 0, 0, 38, "RT2257 AH12"},
        {hvac_ct_addr, 1, 0, 0, 15, "CT3500 AH1"},
        {hvac_discharge_air_temp, 3, 0, 0, 38, "Discharge T  3"},
        {hvac_zone_temp, 2, 4, 0, 15, "Zone Temp 2-4"},
        {hvht_aux_heat_stages, 2, 5, 0, 15, "Aux Heat 2-5"},
        {hvfn_lo_speed, 5, 0, 0, 38, "Fan Low 5"},
        {hvfn_outp, 2, 0, 0, 38, ("Fan " + typed + " 2")},
        {hvfn_lo_speed, 2, 0, 0, 38, ("Fan Low " + typed + " 2")},
    };
    Check(cases, std::size(cases));
    // The fixed unit names are the same in every language.
    for (uint8_t lang = 0; lang < 8; ++lang) EXPECT_EQ(Name(rtc_addr, 12, 0, 0, 15, lang), "RT2257 AH12");
}

TEST_F(Names, LightingSiteAndPoints)
{
    // Zone 1 user-defined "Sales Floor" with three relays; zone 2 of a listed type with one.
    const int user = List_value_of(LIS_LIGHTING_ZONE, FPH_User_Def);
    Set<uint8_t>(lite_zone_name_type, uint8_t(user), 1);
    Set_text(lite_zone_edited_name, "Sales Floor", 1);
    Set<uint8_t>(lite_num_of_relays, 3, 1);
    int listed = -1;
    for (int v = 0; v < 256 && listed < 0; ++v) {
        const uint16_t id = Get_list_phrase(LIS_LIGHTING_ZONE, v);
        if (id != 0 && id != FPH_User_Def) listed = v;
    }
    ASSERT_GE(listed, 0);
    const std::string list_text = Get_list_text_lang(LIS_LIGHTING_ZONE, listed, 0);
    Set<uint8_t>(lite_zone_name_type, uint8_t(listed), 2);
    Set<uint8_t>(lite_num_of_relays, 1, 2);
    Set<uint8_t>(lite_zone_name_type, uint8_t(listed), 3);
    Set<uint8_t>(lite_num_of_relays, 2, 3);
    Set_text(movr_name, "Dock lights", 4);
    Set_text(glob_zone_name, "Freezer 1", 2, 3);
    char eleven[16];
    std::snprintf(eleven, sizeof eleven, "%-11.11s", list_text.c_str());
    const name_case cases[] = {
        {lite_zone_relays, 1, 2, 0, 15, "Sales Floor b"},
        {lite_zone_status, 1, 0, 0, 15, "Sales Floor"},
        {lite_zone_relays, 2, 1, 0, 15, list_text.substr(0, 15)},
        {lite_zone_relays, 3, 2, 0, 38, (list_text + " 3b")},
        {lite_inside_photo, 1, 0, 0, 15, "Sales FloorFOTO"},
        {lite_switch_override, 2, 0, 0, 38, (std::string(eleven) + "OVRD")},
        {lite_shared_photo, 3, 0, 0, 38, "Photocell ID#3"},
        {lite_panel_addr, 2, 0, 0, 38, "Powerlink 2"},
        {emon_addr, 7, 0, 0, 38, "Meter #7"},
        {glob_oab_board, 2, 0, 0, 15, "Alarm Box #2"},
        {mis_ro, 5, 0, 0, 15, "Misc Relay 5"},
        {glob_leak_shunt_relay, 3, 2, 0, 15, "Shunt Trip 3-2"},
        {glob_leak_yoko_zone, 2, 0, 0, 15, "HGM 2 Zone"},
        {glob_leak_zone_ppm, 2, 3, 0, 15, "Freezer 1"},
        {movr_oi_index, 4, 0, 0, 15, "Dock lights"},
        {rail_humidity, 1, 0, 0, 15, "Humidity"},
        {glob_calculated_dewpoint, 0, 0, 0, 8, "Global D"},
        {octl_generic_si_bdpt, 3, 1, 0, 15, ""},
    };
    Check(cases, std::size(cases));
}

TEST_F(Names, SizesAreKept)
{
    // Every function, every caller size, with indexes at 1: the name fits the size and ends.
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        if (!pdef[pidx].name_func) continue;
        for (int size : {0, 1, 6, 15, 25, 38}) {
            const std::string name = Name(pdef[pidx].pnum, 1, 1, 1, size);
            EXPECT_LE(int(name.size()), size) << Pdef_name(pidx) << " size " << size;
        }
    }
}

// True when no two-byte character of the text is cut (a lead byte always has its second byte).
bool Whole_characters(const std::string& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (Is_lcd_lead(uint8_t(s[i]))) {
            if (i + 1 >= s.size()) return false;
            ++i;
        }
    }
    return true;
}

TEST_F(Names, TwoByteLanguagesAreNeverCutInsideACharacter)
{
    // Chinese and Japanese phrases at every size: the designator stays whole behind them.
    for (uint8_t lang : {6, 7}) {
        for (int size = 1; size <= 25; ++size) {
            const std::string name = Name(rfct_target_temp, 2, 12, 0, size, lang);
            EXPECT_TRUE(Whole_characters(name)) << int(lang) << " size " << size;
            EXPECT_LE(int(name.size()), size);
            if (size >= 5) {
                EXPECT_EQ(name.substr(name.size() - 5), " AB12") << int(lang) << " " << size;
            }
            const std::string sensor = Name(hvac_entering_air_hum, 3, 0, 0, size, lang);
            EXPECT_TRUE(Whole_characters(sensor)) << int(lang) << " size " << size;
        }
    }
}

}  // namespace

}  // namespace name_functions_test_file
