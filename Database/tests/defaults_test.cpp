// Default values: every default function's result, the plain defaults of each storage type,
// the four routes (element, PNUM, name prefix, whole database), change counting and the
// running layout described by the parm_ arrays.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Database/converters.h"
#include "Database/tests/engine_fixture.h"
#include "text/phrases.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace defaults_test_file {

namespace {

using engine_test::Engine;
using engine_test::Store;
using engine_test::Stored;

// Tuesday 14 May 2024, 09:30:15 local time, as seconds since 1970 counted in local time.
constexpr int64_t NOW = 1715679015;

// A stored numeric element as the signed or unsigned value of its storage type.
int64_t Number(uint16_t pnum, uint32_t element)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    switch (r.storage) {
    case DB_BYTE: return Stored<uint8_t>(pnum, element);
    case DB_WORD: return Stored<uint16_t>(pnum, element);
    case DB_SWORD: return Stored<int16_t>(pnum, element);
    case DB_FLOAT: return r.esize == 4 ? Stored<int32_t>(pnum, element) : Stored<int16_t>(pnum, element);
    default: return Stored<int32_t>(pnum, element);
    }
}

std::vector<uint8_t> Bytes(uint16_t pnum, uint32_t element)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    const uint8_t* p = r.value + size_t(element) * r.esize;
    return std::vector<uint8_t>(p, p + r.esize);
}

std::string Text(uint16_t pnum, uint32_t element)
{
    const std::vector<uint8_t> b = Bytes(pnum, element);
    EXPECT_EQ(b.back(), 0) << pnum;
    return std::string(reinterpret_cast<const char*>(b.data()));
}

// Every byte of a record set to junk, so that a default that is not written shows.
void Scribble(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    std::memset(pdef[pidx].value, 0xA5, size_t(Pdef_element_count(pidx)) * pdef[pidx].esize);
}

class Defaults : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        platform::Loop_init(platform::Clock_mode::virtual_time, NOW);
        saved_addr = this_38_addr;
        this_38_addr = 3;
    }
    void TearDown() override
    {
        this_38_addr = saved_addr;
        unit_type = UNIT_CONTROLLER;
        sram_language = 0;
        Engine::TearDown();
    }
    static void Track(uint16_t pnum, uint16_t on)
    {
        Store<uint16_t>(quik_prl, uint32_t(Db_pidx(pnum)), on);
    }
    static uint16_t Changes(uint16_t pnum)
    {
        return Stored<uint16_t>(quik_prc, uint32_t(Db_pidx(pnum)));
    }
    int saved_addr = 0;
};

struct numeric_case {
    uint16_t pnum;
    int unit;        // unit_type while defaulting
    int addr;        // this_38_addr while defaulting
    uint32_t element;  // linear element index
    int64_t expected;
};

// One element of each record with a numeric default function, by the unit's state.
constexpr int C = UNIT_CONTROLLER;
constexpr int G = UNIT_GATEWAY;
const numeric_case numeric_cases[] = {
    {parm_count, C, 3, 0, 3011},
    {refr_accum_small_diff, C, 3, 9, 1},
    {refr_accum_small_adj, C, 3, 6, 2},
    {refr_accum_small_adj, C, 3, 9, 6},
    {refr_accum_medium_diff, C, 3, 0, 7},
    {refr_accum_medium_diff, C, 3, 8, 2},
    {refr_accum_medium_adj, C, 3, 9, 9},
    {refr_accum_large_diff, C, 3, 0, 12},
    {refr_accum_large_diff, C, 3, 2, 10},
    {refr_accum_large_diff, C, 3, 9, 3},
    {refr_accum_large_adj, C, 3, 9, 12},
    // Two dimensions AH x CNDT (4): element 5 is AH 2, CNDT 2.
    {hvcd_stage_sp, C, 3, 0, 600},
    {hvcd_stage_sp, C, 3, 5, 750},
    {hvcd_stage_sp, C, 3, 7, 940},
    {hvac_ct_occupied_setpoint, C, 3, 2, 580},
    {hvac_ct_occupied_setpoint, C, 3, 5 + 3, 740},
    {hvac_ct_unoccupied_setpoint, C, 3, 1, 800},
    {hvac_ct_lockout_setpoint, C, 3, 2, 970},
    {hvac_ct_lockout_setpoint, C, 3, 4, 800},
    {quik_prl, C, 3, uint32_t(Db_pidx(refr_num_of_sctn_groups)), 1},   // global
    {quik_prl, C, 3, uint32_t(Db_pidx(parm_count)), 0},                // local
    {quik_prl, G, 3, uint32_t(Db_pidx(refr_num_of_sctn_groups)), 0},
    {quik_prl, C, 3, 3050, 0},
    {quik_new_db_time, C, 3, 0, NOW},
    {quik_38_neuron_id, C, 3, 5, 38},
    {quik_38_neuron_id, G, 3, 0, 0},
    {syst_mmiunits_pres, C, 3, 0, 1},
    {syst_mmiunits_temp, C, 3, 0, 3},
    {syst_mmiunits_time, C, 3, 0, 0},
    {syst_mmiunits_date, C, 3, 0, 0},
    {syst_38_cpu_type, C, 3, 0, 0},
    {syst_uconn_info, C, 3, 0, 3},
    {syst_uconn_info, C, 3, 1, 0xFF},
    {syst_uconn_info, C, 3, 3, 0xFF},
    {syst_num_of_qrc38s, C, 0, 0, 1},
    {syst_num_of_qrc38s, C, 3, 0, 0},
    {syst_address_of_qrc38, C, 0, 0, 0x80},
    {syst_address_of_qrc38, C, 0, 1, 0},
    {syst_address_of_qrc38, C, 3, 0, 0},
    {syst_database_clear_date, C, 3, 0, 51424},
    // AUTHC x ACCTC (66): ACCTC index 1 of AUTHC 4 is element 198.
    {syst_acct_codes, C, 3, 198, 50},
    {syst_acct_codes, C, 3, 199, 0},
    {syst_connect_origin, C, 3, 2, 1},
    {syst_connect_origin, G, 3, 2, 0},
    {syst_si_current_value_deadband, C, 3, 0, 5},
    {syst_si_current_value_deadband, C, 3, 3, 2},
    {syst_si_current_value_deadband, C, 3, 8, 5},
    {syst_si_current_value_deadband, C, 3, 28, 2},
    {syst_si_current_value_deadband, C, 3, 29, 5},
    {syst_si_current_value_deadband, C, 3, 36, 5},
    {syst_si_current_value_deadband, C, 3, 37, 2},
    {syst_io_network_status, C, 3, 0, 0xFF},
    {syst_io_network_status, G, 3, 0, 0xFE},
    {syst_comm_timeout_std, C, 3, 8, 120},
    {syst_comm_timeout_std, C, 3, 9, 0},
    {rese_reset_count, C, 3, 0, 0},
    {rese_reset_count, C, 3, 1, 51424},
    {rese_reset_count, C, 3, 2, 93015},
    {erro_clear_date, C, 3, 0, 51424},
    {audt_is_here, C, 3, 0, 1},
    {audt_is_here, G, 3, 0, 0},
    {audt_lang_enabl, C, 3, 0, 1},
    {audt_lang_enabl, C, 3, 1, 0},
    {acfg_relay_delay, C, 3, 0, 0},
    {acfg_relay_delay, C, 3, 1, 1},
};

TEST_F(Defaults, NumericDefaultFunctionsGiveTheirTables)
{
    for (const numeric_case& c : numeric_cases) {
        unit_type = c.unit;
        this_38_addr = c.addr;
        Scribble(c.pnum);
        Db_default_pnum(c.pnum);
        EXPECT_EQ(Number(c.pnum, c.element), c.expected)
            << Pdef_name(Db_pidx(c.pnum)) << " element " << c.element << " unit " << c.unit;
    }
}

TEST_F(Defaults, LanguageEnabledFollowsTheCurrentLanguage)
{
    sram_language = 3;
    Db_default_pnum(audt_lang_enabl);
    const std::vector<int64_t> expected = {1, 0, 0, 1, 0, 0};
    for (uint32_t k = 0; k < expected.size(); ++k) EXPECT_EQ(Number(audt_lang_enabl, k), expected[k]) << k;
}

struct bytes_case {
    uint16_t pnum;
    int unit;
    uint32_t element;
    std::vector<uint8_t> expected;
};

const std::vector<uint8_t> W = {0xFF, 0x7F};  // the "no value" word

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> Rep(const std::vector<uint8_t>& v, size_t n)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i) out.insert(out.end(), v.begin(), v.end());
    return out;
}

std::vector<uint8_t> B(size_t n, uint8_t b) { return std::vector<uint8_t>(n, b); }

TEST_F(Defaults, RawDefaultFunctionsGiveTheirLayouts)
{
    const bytes_case cases[] = {
        {refr_suct_dewpt, C, 0, Rep(W, 6)},
        {hvac_ct_nvostatus, C, 7, B(24, 0)},
        {hvac_ct_nvotemps, C, 0, Cat({Rep(W, 5), B(2, 0), Rep(W, 3), B(1, 0)})},
        {hvac_ct_nvochanvals, C, 119, Cat({Rep(W, 15), B(1, 0)})},
        {hvac_ct_nvocfgresp, C, 0, B(31, 0xFF)},
        {lite_cutler_breaker_timing, C, 0, {0x00, 0x03, 0xE8, 0x19, 0x19, 0x3C}},
        {octl_rtc_current_value3, C, 0, B(9, 0)},
        {octl_rtc_current_value2, C, 0, B(22, 0)},
        {octl_rtc_current_value, C, 1, Cat({B(20, 0), {0x40}, B(1, 0)})},
        {octl_rtc_current_value, G, 1, Cat({B(20, 0), {0xD0}, B(1, 0)})},
        {octl_dc_status, C, 0, Cat({Rep(W, 6), B(15, 0), B(3, 0x7F)})},
        {octl_dc_system_temps, C, 0, Cat({Rep(W, 11), B(2, 0x7F)})},
        {octl_dc_input_val1, C, 0, Cat({Rep(W, 6), B(12, 0)})},
        {octl_dc_input_val2, C, 0, Cat({Rep(W, 8), B(6, 2)})},
        {octl_dc_status_out, C, 0, Cat({B(2, 0), Rep(W, 2), {0, 1}, B(6, 0)})},
        {octl_dm_update_value, C, 0, Cat({{0xFF, 0x00}, Rep(W, 3), B(14, 0)})},
        {octl_dm_current_value, C, 0, Cat({B(31, 0), {0xFF}, B(13, 0), B(8, 0xFF)})},
        // CALPT x FORML (13): the step byte of steps 1, 2, 3 and 4 of formula 2.
        {cal_formula_line, C, 13, Cat({{'?'}, B(7, 0)})},
        {cal_formula_line, C, 14, Cat({{0x8C}, B(7, 0)})},
        {cal_formula_line, C, 15, Cat({{'?'}, B(7, 0)})},
        {cal_formula_line, C, 16, B(8, 0)},
    };
    for (const bytes_case& c : cases) {
        unit_type = c.unit;
        Scribble(c.pnum);
        Db_default_pnum(c.pnum);
        EXPECT_EQ(Bytes(c.pnum, c.element), c.expected)
            << Pdef_name(Db_pidx(c.pnum)) << " element " << c.element << " unit " << c.unit;
    }
}

TEST_F(Defaults, LowNibbleOfTheStatusByteIsKept)
{
    // The low four bits come from the record's fill byte: with fill 0 they are 0, and the
    // function must not disturb the bytes around the status byte.
    Scribble(octl_rtc_current_value);
    Db_default_pnum(octl_rtc_current_value);
    for (uint32_t e = 0; e < 120; ++e) ASSERT_EQ(Bytes(octl_rtc_current_value, e)[20], 0x40) << e;
}

struct text_case {
    uint16_t pnum;
    int unit;
    uint32_t element;
    const char* expected;
};

TEST_F(Defaults, TextDefaultFunctionsGiveTheirTexts)
{
    const text_case cases[] = {
        {rfsg_edited_name, C, 4, "Suction"},
        // RK x SPLIT (3): element 4 is RK 2, SPLIT 2.
        {rfcd_split_name, C, 4, "Level 2"},
        {rfcd_split_name, C, 14, "Level 3"},
        {mis_conv_name, C, 9, "Conv 10"},
        {quik_s38_fname8, C, 0, "ZZ222222"},
        {quik_s38_fname8, C, 1, ""},
        {quik_s38_fname8, G, 0, "ZZ000000"},
        {syst_pvcs_revision, C, 0, " 1.99.1.2"},
        {syst_pvcs_revision, C, 4, " 1.116.1.7.1.0"},
        {syst_pvcs_revision, C, 17, " 1.11"},
        {syst_pvcs_revision, G, 0, " ?               1.99.1.2"},
        {syst_pvcs_revision, G, 3, " ?               1.273.1.14"},
        {comm_init_string, C, 0, "AT&FEQV1X4&C1&D2S0=1\\Q0\\J0\\N7%B16"},
        {comm_init_string, C, 6, "AT&FEQV1X4&C1&D2S0=1&K0W0&W0&W1"},
        {comm_init_string, C, 8, "AT&FEQV1X4&M4&K0&A0&B1&W0&W1"},
        {comm_init_string, C, 10, "ATE0Q0V1S0=001"},
        {comm_init_string, C, 11, "AT&FEQV1X4&C1&D2S0=1&K0W0\\N3"},
        {comm_phone_dial_command, C, 7, "AT"},
    };
    for (const text_case& c : cases) {
        unit_type = c.unit;
        Scribble(c.pnum);
        Db_default_pnum(c.pnum);
        EXPECT_EQ(Text(c.pnum, c.element), c.expected)
            << Pdef_name(Db_pidx(c.pnum)) << " element " << c.element << " unit " << c.unit;
    }
}

TEST_F(Defaults, LongTranslationsAreCutToTheElement)
{
    const uint8_t lang = LANG_GERMAN;
    sram_language = lang;
    Get_phrase_lang(0, lang);  // the table is built before it is patched
    const char* saved[3] = {phrase_table[lang][2859], phrase_table[lang][1600],
                            phrase_table[lang][626]};
    phrase_table[lang][2859] = "Saugdruckgruppe";
    phrase_table[lang][1600] = "Niveauregelung";
    phrase_table[lang][626] = "Converter";
    Db_default_prefix("rfsg_edited_name");
    Db_default_prefix("rfcd_split_name");
    Db_default_prefix("mis_conv_name");
    phrase_table[lang][2859] = saved[0];
    phrase_table[lang][1600] = saved[1];
    phrase_table[lang][626] = saved[2];
    EXPECT_EQ(Text(rfsg_edited_name, 0), "Saugdruckg");
    // The index stays whole; the phrase gives way.
    EXPECT_EQ(Text(rfcd_split_name, 2), "Niveauregelun 3");
    EXPECT_EQ(Text(mis_conv_name, 9), "Convert 10");
    // With room for more, the phrase is still cut at seven bytes.
    EXPECT_EQ(Text(mis_conv_name, 0), "Convert 1");
}

TEST_F(Defaults, ParmArraysDescribeTheRunningLayout)
{
    for (uint16_t p : {parm_offset, parm_count, parm_number, parm_dim1, parm_dim2, parm_dim3,
                       parm_dtype, parm_esize})
        Scribble(p);
    Db_default_prefix("parm_");
    EXPECT_EQ(Number(parm_count, 0), PARAM_COUNT);
    EXPECT_EQ(Number(parm_offset, 0), 0);
    // parm_count follows the 3100 four-byte offsets.
    EXPECT_EQ(Number(parm_offset, 1), 12400);
    EXPECT_EQ(Number(parm_offset, PARAM_COUNT), int64_t(DB_VALUE_AREA_SIZE));
    EXPECT_EQ(Number(parm_offset, PARAM_COUNT + 1), -2);
    EXPECT_EQ(Number(parm_offset, 3099), -2);
    const int acct = Db_pidx(syst_acct_codes);
    EXPECT_EQ(Number(parm_number, uint32_t(acct)), syst_acct_codes);
    EXPECT_EQ(Number(parm_dim1, uint32_t(acct)), 7);
    EXPECT_EQ(Number(parm_dim2, uint32_t(acct)), 66);
    EXPECT_EQ(Number(parm_dim3, uint32_t(acct)), 1);
    EXPECT_EQ(Number(parm_dtype, uint32_t(acct)), DB_BYTE);
    EXPECT_EQ(Number(parm_esize, uint32_t(acct)), 1);
    EXPECT_EQ(Number(parm_number, 3100 - 1), 0);
    EXPECT_EQ(Number(parm_dim1, 3100 - 1), 1);
    // Every stored record lies where its offset says, and working values are marked -1.
    int working = 0;
    for (int k = 0; k < PARAM_COUNT; ++k) {
        const int64_t off = Number(parm_offset, uint32_t(k));
        if (pdef[k].cls[0] == 'R') {
            ++working;
            ASSERT_EQ(off, -1) << Pdef_name(k);
        } else {
            ASSERT_EQ(db_image + DB_IMAGE_HEADER_SIZE + off, pdef[k].value) << Pdef_name(k);
        }
        ASSERT_EQ(Number(parm_number, uint32_t(k)), pdef[k].pnum);
    }
    EXPECT_GT(working, 0);
}

TEST_F(Defaults, PlainDefaultsOfEachStorageType)
{
    const struct {
        uint16_t pnum;
        uint32_t element;
        int64_t expected;
    } cases[] = {
        {refr_refrigerant, 4, 3},                  // byte
        {rfsg_temp_mod_interval, 4, 60},           // word
        {hist_samp_rate_1st_ldp, 1, 0xFFFF},       // word of one repeated byte
        {rfsg_temp_range, 4, 20},                  // float tenths
        {rfsg_roc_accum_limit, 4, 2},              // signed word
        {emon_watt_hours_per_pulse, 1, 1000},      // long
        {refr_num_of_sctn_groups, 0, 0},
    };
    for (const auto& c : cases) {
        Scribble(c.pnum);
        Db_default_pnum(c.pnum);
        EXPECT_EQ(Number(c.pnum, c.element), c.expected) << Pdef_name(Db_pidx(c.pnum));
    }
    Scribble(rfsg_name);
    Db_default_pnum(rfsg_name);
    EXPECT_EQ(Bytes(rfsg_name, 4), B(16, 0));
    Scribble(rtc_init_sched);
    Db_default_pnum(rtc_init_sched);
    EXPECT_EQ(Bytes(rtc_init_sched, 9), B(6, 0));
}

TEST_F(Defaults, WholeDatabaseRoute)
{
    std::memset(db_image, 0xA5, sizeof db_image);
    std::memset(db_work_area, 0xA5, sizeof db_work_area);
    Db_fill_defaults();
    EXPECT_EQ(Number(rfsg_temp_range, 0), 20);
    EXPECT_EQ(Number(emon_watt_hours_per_pulse, 0), 1000);
    EXPECT_EQ(Number(refr_accum_large_diff, 2), 10);
    EXPECT_EQ(Number(parm_offset, 1), 12400);
    EXPECT_EQ(Text(comm_phone_dial_command, 0), "AT");
    EXPECT_EQ(Number(syst_uconn_info, 0), 3);
    EXPECT_EQ(Text(rfsg_name, 0), "");
    // Nothing is counted by a fresh fill.
    for (uint32_t k = 0; k < PARAM_COUNT; ++k) ASSERT_EQ(Stored<uint16_t>(quik_prc, k), 0) << k;
}

// A fill skips zero defaults in the pages of the value areas the process never touched: the
// database it leaves holds every record's default all the same, byte for byte, whether a page
// was untouched, scribbled on or holding earlier values.
TEST_F(Defaults, WholeFillLeavesEveryElementAtItsDefault)
{
    // Scattered records hold junk, the rest of the areas is as the fixture left it.
    for (uint16_t pnum : {rfsg_temp_range, comm_phone_dial_command, rfsg_name, parm_offset,
                          refr_accum_large_diff, emon_watt_hours_per_pulse})
        Scribble(pnum);
    db_work_area[sizeof db_work_area - 1] = 0x5A;
    db_image[sizeof db_image / 2] = 0x5A;
    Db_fill_defaults();
    uint8_t image[256];
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const pdef_rec& r = pdef[p];
        for (uint32_t e = 0; e < Pdef_element_count(p); ++e) {
            ASSERT_EQ(Db_default_image(p, e, image, sizeof image), r.esize) << Pdef_name(p);
            ASSERT_EQ(std::memcmp(image, r.value + size_t(e) * r.esize, r.esize), 0)
                << Pdef_name(p) << " element " << e;
        }
    }
    // A second fill over the now touched areas gives the same bytes.
    std::vector<uint8_t> first(db_image, db_image + sizeof db_image);
    std::vector<uint8_t> work(db_work_area, db_work_area + sizeof db_work_area);
    Db_fill_defaults();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), db_image));
    EXPECT_TRUE(std::equal(work.begin(), work.end(), db_work_area));
}

TEST_F(Defaults, ElementRouteUsesTheDefaultFunction)
{
    // Float and text records are written by a request of their own type, which reaches the
    // default function; only the element asked for changes.
    Scribble(hvcd_stage_sp);
    EXPECT_EQ(Db_putdefault(hvcd_stage_sp, 2, 3), AOK);
    EXPECT_EQ(Number(hvcd_stage_sp, 6), 900);
    EXPECT_EQ(Number(hvcd_stage_sp, 7), int16_t(0xA5A5));
    Scribble(comm_init_string);
    EXPECT_EQ(Db_putdefault(comm_init_string, 11), AOK);
    EXPECT_EQ(Text(comm_init_string, 10), "ATE0Q0V1S0=001");
    EXPECT_EQ(Bytes(comm_init_string, 9)[0], 0xA5);
}

TEST_F(Defaults, SingleElementDefaultsMatchTheWholeRecord)
{
    // A byte record through its function, one element only.
    Scribble(refr_accum_large_diff);
    const int pidx = Db_pidx(refr_accum_large_diff);
    EXPECT_EQ(Db_default_element(pidx, 2), 1);
    EXPECT_EQ(Db_default_element(pidx, 2), 0);
    EXPECT_EQ(Number(refr_accum_large_diff, 2), 10);
    EXPECT_EQ(Number(refr_accum_large_diff, 3), 0xA5);
    // Every element of every record, computed alone from its linear index, equals what the
    // record-wide walk stored.
    Db_fill_defaults();
    uint8_t image[256];
    for (int p = 0; p < PARAM_COUNT; ++p) {
        if (!Db_default_func(p)) continue;
        const pdef_rec& r = pdef[p];
        for (uint32_t e = 0; e < Pdef_element_count(p); ++e) {
            ASSERT_EQ(Db_default_image(p, e, image, sizeof image), r.esize);
            ASSERT_EQ(std::memcmp(image, r.value + size_t(e) * r.esize, r.esize), 0)
                << Pdef_name(p) << " element " << e;
        }
    }
    // Refusals leave the output alone.
    std::memset(image, 0x5A, sizeof image);
    EXPECT_EQ(Db_default_image(-1, 0, image, sizeof image), 0u);
    EXPECT_EQ(Db_default_image(PARAM_COUNT, 0, image, sizeof image), 0u);
    EXPECT_EQ(Db_default_image(pidx, 10, image, sizeof image), 0u);
    EXPECT_EQ(Db_default_image(Db_pidx(comm_init_string), 0, image, 38), 0u);
    EXPECT_EQ(Db_default_image(pidx, 0, nullptr, 1), 0u);
    EXPECT_EQ(image[0], 0x5A);
    EXPECT_EQ(Db_default_element(pidx, 10), 0);
}

TEST_F(Defaults, PrefixRouteTouchesOnlyMatchingRecords)
{
    Scribble(refr_accum_small_diff);
    Scribble(refr_accum_large_adj);
    Scribble(refr_num_of_sctn_groups);
    Db_default_prefix("refr_accum_");
    EXPECT_EQ(Number(refr_accum_small_diff, 0), 1);
    EXPECT_EQ(Number(refr_accum_large_adj, 9), 12);
    EXPECT_EQ(Number(refr_num_of_sctn_groups, 0), 0xA5);
    // The whole prefix is compared: "parm_dim1" is not "parm_dim2".
    Scribble(parm_dim1);
    Scribble(parm_dim2);
    Db_default_prefix("parm_dim1");
    EXPECT_EQ(Number(parm_dim1, 0), 3100);  // record 0, parm_offset, runs over PARAM
    EXPECT_EQ(Number(parm_dim2, 0), 0xA5A5);
    Db_default_prefix(nullptr);  // nothing, and no crash
    EXPECT_EQ(Number(refr_num_of_sctn_groups, 0), 0xA5);
}

TEST_F(Defaults, PrefixRoutePassesOverHeldRecords)
{
    // The reset counters are held across clears; their neighbours by name are not.
    Scribble(rese_reset_count);
    Scribble(rese_reset_details);
    Db_default_prefix("rese_");
    EXPECT_EQ(Number(rese_reset_count, 0), int32_t(0xA5A5A5A5));
    EXPECT_EQ(Number(rese_reset_details, 0), 0);
}

TEST_F(Defaults, UndefinedRecordsAndPnumsDoNothing)
{
    std::memset(db_image + DB_IMAGE_HEADER_SIZE, 0xA5, 64);
    const std::vector<uint8_t> before(db_image, db_image + sizeof db_image);
    for (int pnum : {0, 999, 9900, 65535, -1}) Db_default_pnum(pnum);
    // A gap between defined PNUMs.
    int gap = PNUM_FIRST;
    while (Db_pidx(gap) >= 0) ++gap;
    Db_default_pnum(gap);
    for (int pidx : {-1, PARAM_COUNT, 100000}) Db_default_pidx(pidx, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), db_image));
}

TEST_F(Defaults, ChangesAreCountedOnceForTrackedRecords)
{
    const struct {
        uint16_t pnum;
        bool tracked;
        bool scribbled;
        int unit;
        uint16_t before;
        uint16_t after;
    } cases[] = {
        {rfsg_temp_range, true, true, C, 0, 1},           // many elements changed: one count
        {rfsg_temp_range, true, false, C, 0, 0},          // already at the default
        {rfsg_temp_range, false, true, C, 0, 0},          // not tracked
        {rfsg_temp_range, true, true, G, 0, 0},           // a gateway counts nothing
        {rfsg_temp_range, true, true, C, 0xFFFF, 0xFFFF}, // saturated
        {refr_num_of_sctn_groups, true, true, C, 4, 5},   // one-byte image, counted
        {refr_accum_large_diff, true, true, C, 0, 1},     // through a default function
        {refr_accum_large_diff, true, false, C, 0, 0},
        {rfsg_name, true, true, C, 0, 1},                 // text
    };
    for (const auto& c : cases) {
        unit_type = c.unit;
        Db_default_pidx(Db_pidx(c.pnum), 0);
        if (c.scribbled) Store<uint8_t>(c.pnum, Pdef_element_count(Db_pidx(c.pnum)) - 1, 0xA5);
        Track(c.pnum, c.tracked ? 1 : 0);
        Store<uint16_t>(quik_prc, uint32_t(Db_pidx(c.pnum)), c.before);
        Db_default_pnum(c.pnum);
        EXPECT_EQ(Changes(c.pnum), c.after) << Pdef_name(Db_pidx(c.pnum)) << " unit " << c.unit;
    }
    // Counting asked for, but the value stays a plain fill when it is not.
    unit_type = C;
    Track(rfsg_temp_range, 1);
    Store<uint16_t>(quik_prc, uint32_t(Db_pidx(rfsg_temp_range)), 0);
    Scribble(rfsg_temp_range);
    Db_default_pidx(Db_pidx(rfsg_temp_range), 0);
    EXPECT_EQ(Changes(rfsg_temp_range), 0);
    EXPECT_EQ(Number(rfsg_temp_range, Pdef_element_count(Db_pidx(rfsg_temp_range)) - 1), 20);
}

}  // namespace

}  // namespace defaults_test_file
