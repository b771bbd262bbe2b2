// Case descriptions of the remote data interface: a case sensor with its defrost schedule and
// alarm settings, dual-temperature alarms, a subcooler sensor, and the request form that names
// the case by its circuit-table position.
#include <gtest/gtest.h>

#include <string>

#include "alarms/alarm_texts.h"
#include "network/tests/rlm_fixture.h"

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

}  // namespace
