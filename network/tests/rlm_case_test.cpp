// Case descriptions of the remote data interface: a case sensor with its defrost schedule and
// alarm settings, dual-temperature alarms, a subcooler sensor, the values of Brevane and JQV
// controllers byte by byte, and the request form that names the case by its circuit-table
// position.
#include <gtest/gtest.h>

#include <string>

#include "alarms/alarm_config.h"
#include "alarms/alarm_texts.h"
#include "history/ldp_value.h"
#include "network/tests/rlm_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_case_test_file {

namespace {

using namespace rlm_test;

void Add_text(std::vector<uint8_t>& v, const std::string& s)
{
    v.insert(v.end(), s.begin(), s.end());
    v.push_back(0);
}

class Rlm_case : public Rlm_fixture {
protected:
    void SetUp() override
    {
        Rlm_fixture::SetUp();
        item = Wire(&sensor, 2, 301, rfct_case_temp, 1, 2, 1);
        Db_putfval(35.5f, anlg_current_value, BPINDEX, sensor);
        Db_putfval(34.0f, rfct_target_temp, 1, 2);
        Db_putval(6, rfct_defr_interval, 1, 2);
        Db_putval(2, rfct_defr_type, 1, 2);
        Db_putval(0, rfct_defr_term_type, 1, 2);
        Db_putval(1, rfct_algo_status, 1, 2);
        Db_putval(0xFFFF, almr_lo_case_temp, 1, 2, 1);
        Db_putval(0xFFFF, almr_hi_case_temp, 1, 2, 1);
        Db_putval(0xFFFF, almr_lo_case_dual, 1, 2, 1);
        Db_putval(0xFFFF, almr_hi_case_dual, 1, 2, 1);
    }
    reply Ask_case() const { return Ask(RLM_CASE, {0, 0, UNIT, item[0], item[1], item[2], item[3]}); }
    std::vector<uint8_t> Head(uint8_t defrosts) const
    {
        return {0, 0, UNIT, item[0], item[1], item[2], item[3], uint8_t(sensor), 0, 0x05, 0x1A, 0x05, 0x1C, 1, 1, 2, 1,
                0x1B, 0xFA, 0x1B, 0xF9, 1, 2, 1, 0, 0x01, 0x63, 0x01, 0x54, 6, defrosts};
    }
    std::vector<uint8_t> item;
    int sensor = 0;
};

TEST_F(Rlm_case, CaseSensorWithAndWithoutDefrosts)
{
    Db_putval(3, rfct_defr_num_per_day, 1, 2);
    const int starts[3] = {0x0600, 0x0708, 0x0917};  // 15:36, 18:00 and 23:27, high byte first
    for (int j = 0; j < 3; ++j) Db_putval(starts[j], rfct_defr_start_time, 1, 2, j + 1);
    std::vector<uint8_t> want = Head(3);
    for (const int t : starts) {
        want.push_back(uint8_t(t >> 8));
        want.push_back(uint8_t(t));
    }
    std::vector<uint8_t> texts;
    for (const char* t : {"Time off", "Defrost sensor", " ", " ", "Thermostat Cutout"}) Add_text(texts, t);
    want.insert(want.end(), texts.begin(), texts.end());
    EXPECT_EQ(Ask_case().data, want);

    Db_putval(0, rfct_defr_num_per_day, 1, 2);
    want = Head(0);
    want.insert(want.end(), texts.begin(), texts.end());
    EXPECT_EQ(Ask_case().data, want) << "no start times: the texts follow at once";

    // The same case named by its circuit-table position.
    const reply by_position = Ask(RLM_CASE, {0, 0, UNIT, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(by_position.data, want);
    EXPECT_TRUE(Ask(RLM_CASE, {0, 0, UNIT, 0, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}).data.empty()) << "no sensor there";
    EXPECT_TRUE(Ask(RLM_CASE, {0, 0, UNIT + 1, item[0], item[1], item[2], item[3]}).data.empty());
    EXPECT_TRUE(Ask(RLM_CASE, {0, 0, UNIT, item[0], item[1]}).data.empty());
    EXPECT_EQ(Log_count("RLM_CASE length wrong: 5"), 1);
}

TEST_F(Rlm_case, DualTemperatureAlarmsOnlyWhenConfigured)
{
    int dual = 0;
    Wire(&dual, 0, 503, rfct_dual_temp, 1, 2);
    Db_putval(0, rfct_defr_num_per_day, 1, 2);
    Db_putval(1, rfct_dual_temp_enable, 1, 2);
    Db_putval(1, digi_current_value, BPINDEX, dual);
    Db_putval(4, almr_lo_case_temp, 1, 2, 1);
    Db_putval(9, almr_lo_case_dual, 1, 2, 1);
    char normal[ALARM_TEXT_SIZE], dual_text[ALARM_TEXT_SIZE];
    Alarm_setpoint_text(normal, 4, 39, sensor, 0);
    Alarm_setpoint_text(dual_text, 9, 127, sensor, 0);
    std::vector<uint8_t> want = Head(0);
    std::vector<uint8_t> tail;
    Add_text(tail, "Time off");
    Add_text(tail, "Defrost sensor");
    std::vector<uint8_t> with_dual = want, without = want;
    with_dual.insert(with_dual.end(), tail.begin(), tail.end());
    Add_text(with_dual, dual_text[0] ? dual_text : " ");
    Add_text(with_dual, " ");
    Add_text(with_dual, "Thermostat Cutout");
    EXPECT_EQ(Ask_case().data, with_dual);
    Db_putval(0xFFFF, almr_lo_case_dual, 1, 2, 1);
    without.insert(without.end(), tail.begin(), tail.end());
    Add_text(without, normal[0] ? normal : " ");
    Add_text(without, " ");
    Add_text(without, "Thermostat Cutout");
    EXPECT_EQ(Ask_case().data, without);
}

TEST_F(Rlm_case, SubcoolerSensor)
{
    int sub = 0;
    const std::vector<uint8_t> sub_item = Wire(&sub, 2, 302, rfsc_temp, 2);
    Db_putfval(50.0f, anlg_current_value, BPINDEX, sub);
    Db_putfval(40.0f, rfsc_cutin_sp, 2, 1);
    Db_putval(0xFFFF, almr_lo_subcool_temp, 2);
    Db_putval(0xFFFF, almr_hi_subcool_temp, 2);
    std::vector<uint8_t> want = {0, 0, UNIT, sub_item[0], sub_item[1], sub_item[2], sub_item[3], uint8_t(sub), 0,
                                 0x06, 0xAB, 0x06, 0xAC, 2, 2, 1, 0, 0x1C, 0x02, 0x1C, 0x01, 2, 0, 0, 0,
                                 0x01, 0xF4, 0x01, 0x90, 0, 0};
    for (const char* t : {" ", " ", " ", " ", "Thermostat Cutout"}) Add_text(want, t);
    EXPECT_EQ(Ask(RLM_CASE, {0, 0, UNIT, sub_item[0], sub_item[1], sub_item[2], sub_item[3], 0x1B}).data, want);
}

// Case controllers of the 52x, Brevane and JQV lines are held as node references: the request that
// names the node's point and the one that names its circuit position find the same case, and the
// record carries the node's board-point index (not its network address).
TEST_F(Rlm_case, NetworkedCaseControllersByPointAndByPosition)
{
    struct row {
        const char* name;
        int type;
        int kind;
        uint16_t reference;
        int circuit_type;
    } rows[] = {{"52x", 4, 2, rf52_addr, 2}, {"Brevane", 11, 4, rfdm_addr, 4}, {"JQV", 13, 5, rfdc_addr, 5}};
    int address = 40;
    for (const row& r : rows) {
        Db_putval(r.circuit_type, rfct_type, 2, 1);
        int node = 0;
        const std::vector<uint8_t> at = Wire(&node, r.type, ++address, r.reference, 2, 1, 1);
        ASSERT_NE(node, 0) << r.name;
        ASSERT_NE(node, address) << r.name << ": the test needs a slot apart from the address";
        const reply by_point = Ask(RLM_CASE, {0, 0, UNIT, at[0], at[1], at[2], at[3]});
        ASSERT_FALSE(by_point.data.empty()) << r.name;
        EXPECT_EQ(by_point[7], node) << r.name;
        const reply by_position = Ask(RLM_CASE, {0, 0, UNIT, uint8_t(r.kind), 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(by_position.data, by_point.data) << r.name;
        EXPECT_TRUE(Ask(RLM_CASE, {0, 0, UNIT, uint8_t(r.kind), 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}).data.empty())
            << r.name << ": no node in case 2";
    }
}

// The values of a Brevane and of a JQV case, after the 17 bytes of the record's head (data[25]
// on): every number high byte first, whatever order the controller's own records hold them in.
TEST_F(Rlm_case, BrevaneAndJqvValuesByteByByte)
{
    constexpr int VALUES = 8 + 17;
    auto values = [](const reply& r) { return std::vector<uint8_t>(r.data.begin() + std::min<size_t>(VALUES, r.data.size()), r.data.end()); };

    // Brevane on circuit 2-1: nine words of its current record (at 8, 10, 12, 14, 16, 20, 22, 24,
    // then 18), the six sensor channels, three bytes, the first defrost start, the state (bit 2 of
    // byte 6 is the highest set: "Drip Down") and four alarm texts (none configured).
    Db_putval(4, rfct_type, 2, 1);
    int dm = 0;
    const std::vector<uint8_t> dm_item = Wire(&dm, 11, 41, rfdm_addr, 2, 1, 1);
    uint8_t rec[53] = {};
    rec[6] = 0x06;
    const struct { int at; uint16_t v; } words[] = {{8, 0x0102}, {10, 0xFFFB}, {12, 0x1234}, {14, 0x00FF}, {16, 0x03E8},
                                                     {18, 0x0A0B}, {20, 0x7FFF}, {22, 0x0002}, {24, 0x8000}};
    for (const auto& w : words) put_u16ne(rec + w.at, w.v);
    ASSERT_EQ(Db_puta(rec, octl_dm_current_value, BPINDEX, dm), AOK);
    for (int ch = 1; ch <= 6; ++ch) Db_putval(ch + 10, rfdm_sensor_channel, 2, 1, ch);
    Db_putval(300, rf52_defr_min_duration, 2, 1);
    Db_putval(45, rf52_defr_duration_sp, 2, 1);
    Db_putval(3, rfdm_num_of_defr, 2, 1);
    Db_putval(0x0708, rfct_defr_start_time, 2, 1, 1);
    for (const uint16_t a : {almd_case_lo_temp, almd_case_hi_temp, almd_prod_lo_temp, almd_prod_hi_temp})
        Db_putval(0xFFFF, a, BPINDEX, dm);
    std::vector<uint8_t> want = {0x01, 0x02, 0xFF, 0xFB, 0x12, 0x34, 0x00, 0xFF, 0x03, 0xE8, 0x7F, 0xFF, 0x00, 0x02,
                                 0x80, 0x00, 0x0A, 0x0B, 11, 12, 13, 14, 15, 16, 0x2C, 45, 3, 0x07, 0x08};
    Add_text(want, "Drip Down");
    for (int i = 0; i < 4; ++i) Add_text(want, " ");
    EXPECT_EQ(values(Ask(RLM_CASE, {0, 0, UNIT, dm_item[0], dm_item[1], dm_item[2], dm_item[3]})), want);

    // JQV on circuit 3-1: the case temperature (0 until the JQV records have come), cut-in -2.5
    // and cut-out 3.5 in tenths, minimum and maximum time, two defrost starts, the state by byte
    // 18 of its status (2: "Defrosting") and two alarm texts.
    Db_putval(5, rfct_type, 3, 1);
    int dc = 0;
    const std::vector<uint8_t> dc_item = Wire(&dc, 13, 42, rfdc_addr, 3, 1, 1);
    uint8_t temps[24] = {};
    put_u16ne(temps, 0x0150);
    ASSERT_EQ(Db_puta(temps, octl_dc_system_temps, BPINDEX, dc), AOK);
    uint8_t status[30] = {};
    status[18] = 2;
    ASSERT_EQ(Db_puta(status, octl_dc_status, BPINDEX, dc), AOK);
    Db_putfval(-2.5f, rfdc_cutin, 3, 1);
    Db_putfval(3.5f, rfdc_cutout, 3, 1);
    Db_putval(4, rfdc_min_time, 3, 1);
    Db_putval(30, rfdc_max_time, 3, 1);
    Db_putval(2, rfdm_num_of_defr, 3, 1);
    ASSERT_EQ(Db_putval(0x0600, rfdc_start_time, 3, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0x0917, rfdc_start_time, 3, 1, 2), AOK);
    for (const uint16_t a : {almu_case_lo_temp, almu_case_hi_temp}) Db_putval(0xFFFF, a, BPINDEX, dc);
    auto jqv = [&](uint8_t t_high, uint8_t t_low) {
        std::vector<uint8_t> v = {t_high, t_low, 0xFF, 0xE7, 0x00, 0x23, 4, 30, 2, 0x06, 0x00, 0x09, 0x17};
        Add_text(v, "Defrosting");
        Add_text(v, " ");
        Add_text(v, " ");
        return v;
    };
    const uint8_t saved = have_jqv_sys_temps;
    have_jqv_sys_temps = 0;
    EXPECT_EQ(values(Ask(RLM_CASE, {0, 0, UNIT, dc_item[0], dc_item[1], dc_item[2], dc_item[3]})), jqv(0, 0))
        << "no JQV records yet: the temperature is 0";
    have_jqv_sys_temps = 1;
    EXPECT_EQ(values(Ask(RLM_CASE, {0, 0, UNIT, dc_item[0], dc_item[1], dc_item[2], dc_item[3]})), jqv(0x01, 0x50));
    have_jqv_sys_temps = saved;
}

// The state texts of the two controllers: a Brevane's from byte 6 of its record, the highest set
// bit of six winning ("Case Off" over all), " " with none; a JQV's from byte 18 of its status, one
// code each (1, 2, 4, 8), " " for none or a mix. A 52x case controller of type 2 gives its set
// points as a target only (kind 0 at data[13]), of another type target and range (kind 1).
TEST_F(Rlm_case, StateTextsOfTheControllersAndTheTargetOnlyKind)
{
    constexpr size_t VALUES = 8 + 17;
    struct state_case {
        uint8_t byte;
        const char* text;
    };
    // The state text of the controller whose record `pnum` holds `byte` at `at`; the text
    // stands `offset` bytes into the values.
    auto expect_states = [&](uint16_t pnum, int bp, const std::vector<uint8_t>& item, int at, size_t offset,
                             const std::vector<state_case>& cases) {
        for (const state_case& c : cases) {
            uint8_t rec[53] = {};
            rec[at] = c.byte;
            ASSERT_EQ(Db_puta(rec, pnum, BPINDEX, bp), AOK);
            const reply r = Ask(RLM_CASE, {0, 0, UNIT, item[0], item[1], item[2], item[3]});
            ASSERT_GT(r.data.size(), VALUES + offset) << int(c.byte);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data.data()) + VALUES + offset), c.text) << int(c.byte);
        }
    };
    Db_putval(4, rfct_type, 2, 1);
    int dm = 0;
    const std::vector<uint8_t> dm_item = Wire(&dm, 11, 41, rfdm_addr, 2, 1, 1);
    // Nine words, six channels, three bytes and a start time come before the state.
    expect_states(octl_dm_current_value, dm, dm_item, 6, 29,
                  {{0x00, " "}, {0x01, "Refrigeration"}, {0x09, "Fan Delay"}, {0x18, "Case Cleaning"},
                   {0x21, "Case Off"}, {0x3F, "Case Off"}});

    Db_putval(5, rfct_type, 3, 1);
    int dc = 0;
    const std::vector<uint8_t> dc_item = Wire(&dc, 13, 42, rfdc_addr, 3, 1, 1);
    Db_putval(0, rfdm_num_of_defr, 3, 1);
    // Three words, three bytes and no defrost start come before the state.
    expect_states(octl_dc_status, dc, dc_item, 18, 9,
                  {{0, " "}, {1, "Refrigeration"}, {4, "Drip Down"}, {8, "Fan Delay"}, {3, " "}, {16, " "}});

    Db_putval(2, rfct_type, 2, 2);
    int cc = 0;
    const std::vector<uint8_t> cc_item = Wire(&cc, 4, 43, rf52_addr, 2, 2, 1);
    for (const int type : {2, 1}) {
        Db_putval(type, rf52_type, 2, 2);
        const reply r = Ask(RLM_CASE, {0, 0, UNIT, cc_item[0], cc_item[1], cc_item[2], cc_item[3]});
        ASSERT_GT(r.data.size(), 13u);
        EXPECT_EQ(r[13], type == 2 ? 0 : 1) << "rf52_type " << type;
    }
}

// The alarm texts of the case controllers and subcoolers: each limit reads as its configuration
// entry under the alarm type whose setting that limit is: a low limit "below", a high one
// "above", each with its own set point and delay; a limit that holds no entry is a blank. The
// types by their settings: 0 alma_lo_case_temp and 1 alma_hi_case_temp (52x), 168
// almu_case_lo_temp and 167 almu_case_hi_temp (JQV), 142 to 144 almd_case_lo_temp,
// almd_case_hi_temp, almd_prod_lo_temp and almd_prod_hi_temp (Brevane, whose delay is its
// circuit's own, 7 minutes here), 41 almr_lo_subcool_temp and 40 almr_hi_subcool_temp.
TEST_F(Rlm_case, AlarmTextsByTheTypeOfEachLimit)
{
    // Entries 4, 9, 14 and 19 (elements 5, 10, 15, 20): 30.0 for 10 minutes, 45.0 for 1 hour,
    // 20.0 and 55.0 for 2 seconds.
    const struct { int element; int16_t tenths; int count, unit; } entries[] = {
        {5, 300, 10, 1}, {10, 450, 1, 2}, {15, 200, 2, 0}, {20, 550, 2, 0}};
    for (const auto& e : entries) {
        ASSERT_EQ(Alarm_tenths_put(acfg_setpoint, e.element, e.tenths), AOK);
        Db_putval(e.count, acfg_time_count, e.element);
        Db_putval(e.unit, acfg_time_unit, e.element);
    }
    const std::string deg = "\xB0" "F";
    struct row {
        const char* name;
        int point_type, circuit_type;
        uint16_t reference;
        std::vector<uint16_t> limits;   // in the order of their texts, ending the record or before its state
        std::vector<std::string> texts;  // with entries 4, 9, 14 and 19 in the limits
        bool state_last;                 // the state text follows the alarm texts
    } rows[] = {
        {"52x", 4, 2, rf52_addr, {alma_lo_case_temp, alma_hi_case_temp},
         {"Alarm if below 30.0" + deg + " for 10 minutes", "Alarm if above 45.0" + deg + " for 1 hour"}, false},
        {"JQV", 13, 5, rfdc_addr, {almu_case_lo_temp, almu_case_hi_temp},
         {"Alarm if below 30.0" + deg + " for 10 minutes", "Alarm if above 45.0" + deg + " for 1 hour"}, false},
        {"Brevane", 11, 4, rfdm_addr, {almd_case_lo_temp, almd_case_hi_temp, almd_prod_lo_temp, almd_prod_hi_temp},
         {"Alarm if below 30.0" + deg + " for 7 minutes", "Alarm if above 45.0" + deg + " for 7 minutes",
          "Alarm if below 20.0" + deg + " for 7 minutes", "Alarm if above 55.0" + deg + " for 7 minutes"}, false},
    };
    const auto texts_of = [](const std::vector<uint8_t>& at, size_t count, bool state_last) {
        const reply rep = Ask(RLM_CASE, {0, 0, UNIT, at[0], at[1], at[2], at[3]});
        std::vector<std::string> texts(1);
        for (size_t i = 25; i < rep.data.size(); ++i) {
            if (rep.data[i] == 0) texts.emplace_back();
            else texts.back().push_back(char(rep.data[i]));
        }
        texts.pop_back();  // what follows the last NUL
        if (state_last && !texts.empty()) texts.pop_back();
        return texts.size() >= count ? std::vector<std::string>(texts.end() - long(count), texts.end()) : texts;
    };
    int address = 50;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const int circuit = ++address - 50;
        Db_putval(r.circuit_type, rfct_type, 2, circuit);
        Db_putval(1, rf52_type, 2, circuit);
        Db_putval(7, rfdm_ref_misc_time, 2, circuit, 8);
        int node = 0;
        const std::vector<uint8_t> at = Wire(&node, r.point_type, address, r.reference, 2, circuit, 1);
        for (size_t k = 0; k < r.limits.size(); ++k) Db_putval(int(4 + 5 * k), r.limits[k], BPINDEX, node);
        EXPECT_EQ(texts_of(at, r.texts.size(), r.state_last), r.texts);
        Db_putval(0xFFFF, r.limits[0], BPINDEX, node);
        std::vector<std::string> without_first = r.texts;
        without_first[0] = " ";
        EXPECT_EQ(texts_of(at, r.texts.size(), r.state_last), without_first);
    }

    // A subcooler's limits, by subcooler (2), in the unit of its sensor (value type 1, a
    // temperature): the texts stand before the state.
    int sub = 0;
    const std::vector<uint8_t> at = Wire(&sub, 2, 302, rfsc_temp, 2);
    Db_putval(1, anlg_value_type, BPINDEX, sub);
    Db_putval(4, almr_lo_subcool_temp, 2);
    Db_putval(9, almr_hi_subcool_temp, 2);
    EXPECT_EQ(texts_of(at, 2, true), (std::vector<std::string>{"Alarm if below 30.0" + deg + " for 10 minutes",
                                                               "Alarm if above 45.0" + deg + " for 1 hour"}));
}

}  // namespace

}  // namespace rlm_case_test_file
