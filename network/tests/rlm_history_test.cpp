// The history requests of the remote data interface: the logged points of one point and the
// samples of a logged point on the request's grid, against points logged in virtual time.
#include <gtest/gtest.h>

#include "Database/board_points.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/point_names.h"
#include "history/tests/history_fixture.h"
#include "kernel/calendar.h"
#include "network/devices/device_slot.h"
#include "network/tests/rlm_fixture.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_history_test_file {

namespace {

using namespace rlm_test;

constexpr int32_t CREATED = 1000000;

class Rlm_history : public history_test::History {
protected:
    void SetUp() override
    {
        History::SetUp();
        saved_unit = this_unit_addr;
        this_unit_addr = UNIT;
        Db_putval(HIST_ARCHIVE_FIRST, hist_sram_next_pgnum);
        t0 = Secs_since_1970();
        t0 -= t0 % 600;
    }
    void TearDown() override
    {
        this_unit_addr = saved_unit;
        History::TearDown();
    }
    // LDP 1 of the given data type at 5-second samples, n samples from t0 (value 100 + i).
    void Log_samples(int data_type, int n)
    {
        Make_ldp(1, 1, data_type, CREATED);
        Db_putval(1, hist_num_of_ldps);
        for (int i = 0; i < n; ++i) {
            Hist_store_sample(0, t0 + i * 5, 100 + i, 1, data_type, 0);
            Hist_start_queued_pages();
        }
    }
    static reply Samples(int ldp, int code, uint32_t start, uint32_t end, int unit = UNIT)
    {
        std::vector<uint8_t> d(18, 0);
        d[2] = uint8_t(unit);
        put_u16le(d.data() + 3, uint16_t(ldp));
        d[8] = uint8_t(code);
        put_u32le(d.data() + 10, start);
        put_u32le(d.data() + 14, end);
        return Ask(RLM_SAMPLES, d, UNIT);
    }
    int saved_unit = 0;
    uint32_t t0 = 0;
};

TEST_F(Rlm_history, RefusedSampleRequestsAnswerTheirShortLengths)
{
    const uint32_t now = Secs_since_1970();
    struct { int ldp, code, unit; uint32_t start, end; bool ldps; size_t len; } cases[] = {
        {1, 1, UNIT + 1, now - 60, now, true, 1},    // another unit
        {0, 1, UNIT, now - 60, now, true, 2},        // LDP number 0
        {601, 1, UNIT, now - 60, now, true, 2},      // beyond the table
        {1, 1, UNIT, now - 60, now, false, 2},       // no LDPs in use
        {1, 1, UNIT, now + 600, now + 900, true, 3}, // the span has not started
        {1, 1, UNIT, now - 1000 - 5 * 145, now - 1000, true, 5},  // 146 samples of two bytes
    };
    Make_ldp(1, 1, 1, CREATED);
    for (const auto& c : cases) {
        Db_putval(c.ldps ? 1 : 0, hist_num_of_ldps);
        const reply r = Samples(c.ldp, c.code, c.start, c.end, c.unit);
        EXPECT_EQ(r.data.size(), c.len) << "ldp " << c.ldp << " start " << c.start;
        EXPECT_EQ(r.unit, c.unit);
    }
    EXPECT_EQ(Ask(RLM_SAMPLES, std::vector<uint8_t>(17, 0)).data.size(), 0u);
    EXPECT_EQ(Log_count("RLM_SAMPLES length wrong: 17"), 1);
}

TEST_F(Rlm_history, IntervalCodes)
{
    Make_ldp(1, 1, 4, CREATED);  // four-byte samples
    Db_putval(1, hist_num_of_ldps);
    Make_ldp(2, 1, 1, CREATED);
    Make_ldp(3, 1, 3, CREATED);  // signed words
    Db_putval(3, hist_num_of_ldps);
    const uint32_t end = t0 - 600;
    struct { int ldp, code; uint32_t span; int used; int count; } cases[] = {
        {2, 0, 3600, 5, 7},     // code 0 means 600 seconds
        {2, 12, 3600, 5, 7},    // so does a code above 11
        {1, 1, 86400, 6, 49},   // a long four-byte span is served at 1800 seconds
        {1, 3, 3600, 3, 61},    // 61 four-byte samples fit: no change
        {1, 3, 5760, 3, 97},    // 97 still fit
        {1, 3, 5820, 4, 49},    // 98 do not: every 120 seconds
        {1, 6, 174600, 6, 98},  // 1800 seconds is as far as the code goes
        {2, 2, 3600, 2, 121},   // two-byte samples keep their code
        {3, 3, 5820, 3, 98},
    };
    for (const auto& c : cases) {
        const reply r = Samples(c.ldp, c.code, end - c.span, end);
        ASSERT_GE(r.data.size(), 20u) << "code " << c.code;
        EXPECT_EQ(r[9], c.used) << "code " << c.code;
        EXPECT_EQ(r[18], c.count) << "code " << c.code;
        EXPECT_EQ(get_u32le(r.data.data() + 10), end - c.span);
        EXPECT_EQ(get_u32le(r.data.data() + 14), end);
        EXPECT_EQ(r[19], Db_getval(hist_ldp_data_type, c.ldp));
        EXPECT_EQ(r.data.size(), 20u) << "nothing logged yet, no samples";
    }
}

// The served span ends at the present less five seconds, on the request's grid (start t0 - 10,
// every 30 s): at t0 + 394 that is t0 + 389 down to t0 + 360, plus 20: t0 + 380; a second later
// t0 + 390, plus 20: t0 + 410.
TEST_F(Rlm_history, TheSpanEndsFiveSecondsAgoOnTheGrid)
{
    Log_samples(1, 3);
    for (const auto& [now, end] : {std::pair{394u, 380u}, std::pair{395u, 410u}}) {
        platform::Advance((t0 + now - Secs_since_1970()) * 1000);
        ASSERT_EQ(Secs_since_1970(), t0 + now);
        const reply r = Samples(1, 2, t0 - 10, t0 + 10000);
        ASSERT_GE(r.data.size(), 20u);
        EXPECT_EQ(get_u32le(r.data.data() + 14), t0 + end) << "at t0 + " << now;
    }
}

TEST_F(Rlm_history, SamplesOnTheRequestGrid)
{
    Log_samples(1, 60);  // t0 .. t0 + 295
    platform::Advance((t0 + 400 - Secs_since_1970()) * 1000);
    ASSERT_EQ(Secs_since_1970(), t0 + 400);
    // From 10 s before the first sample to the future, every 30 s.
    const uint32_t start = t0 - 10;
    const reply r = Samples(1, 2, start, t0 + 10000);
    ASSERT_GE(r.data.size(), 20u);
    // now - 5 = t0 + 395, down to a multiple of 30 plus start modulo 30: t0 + 410, where the
    // end is cut (15 grid times).
    EXPECT_EQ(get_u32le(r.data.data() + 14), t0 + 410);
    EXPECT_EQ(r[18], 15);
    // The first grid time precedes the log: an empty slot. Then the value at or before each
    // grid time up to the last sample (t0 + 295): t0+20 -> 104, t0+50 -> 110, ...
    std::vector<int> got;
    for (size_t at = 20; at + 1 < r.data.size(); at += 2) got.push_back(get_u16le(r.data.data() + at));
    const std::vector<int> want = {0, 104, 110, 116, 122, 128, 134, 140, 146, 152, 158};
    EXPECT_EQ(got, want);
}

}  // namespace

namespace {

using namespace rlm_test;

class Rlm_hist_cfg : public Rlm_history {
protected:
    void SetUp() override
    {
        Rlm_history::SetUp();
        Points_on();
    }
    void TearDown() override
    {
        Points_off();
        Rlm_history::TearDown();
    }
    template <class... I>
    std::vector<uint8_t> Wire(int type, int number, uint16_t reference, I... idx)
    {
        return rlm_test::Wire(&bpidx, type, number, reference, idx...);
    }
    static void Ldp(int ldp, int node_type, uint16_t pnum, int a1, int a2, int a3)
    {
        Make_ldp(ldp, 1, 2, CREATED + ldp);
        Db_putval(node_type, hist_ldp_node_type, ldp);
        Db_putval(pnum, hist_ldp_param_num, ldp);
        Db_putval(a1, hist_ldp_param_args, ldp, 1);
        Db_putval(a2, hist_ldp_param_args, ldp, 2);
        Db_putval(a3, hist_ldp_param_args, ldp, 3);
    }
    static reply Cfg(const std::vector<uint8_t>& item, int option)
    {
        std::vector<uint8_t> d = {0, 0, UNIT};
        d.insert(d.end(), item.begin(), item.end());
        d.push_back(uint8_t(option));
        return Ask(RLM_HIST_CFG, d);
    }
    // The entries of a reply as LDP numbers, each checked against its table row.
    static std::vector<int> Entries(const reply& r)
    {
        std::vector<int> ldps;
        size_t at = 8;
        for (int i = 0; i < r[7] && at + 5 < r.data.size(); ++i) {
            const int ldp = get_u16le(r.data.data() + at);
            ldps.push_back(ldp);
            EXPECT_EQ(r[at + 2], Db_getval(hist_ldp_node_type, ldp));
            EXPECT_EQ(r[at + 3], Db_getval(hist_ldp_data_type, ldp));
            char name[HIST_NAME_SIZE];
            Hist_ldp_name(name, ldp);
            EXPECT_STREQ(reinterpret_cast<const char*>(r.data.data() + at + 5), name);
            at += 5 + std::strlen(name) + 1;
        }
        EXPECT_EQ(at, r.data.size()) << "the reply ends with the last entry's NUL";
        return ldps;
    }
    int bpidx = 0;
};

TEST_F(Rlm_hist_cfg, SensorListsItsCircuitsLoggedPointsOnRequest)
{
    Db_putval(1, rfct_num_of_sensors_per_circ, 1, 2);
    const std::vector<uint8_t> sensor = Wire(2, 301, rfct_case_temp, 1, 2, 1);
    const int sensor_idx = bpidx;
    const std::vector<uint8_t> relay = Wire(1, 9201, rfct_defr, 1, 2);
    const int relay_idx = bpidx;
    Ldp(1, 255, rfct_target_temp, 1, 3, 0);           // another circuit
    Ldp(2, 2, anlg_current_value, sensor_idx, 0, 0);  // the sensor
    Ldp(3, 255, rfct_target_temp, 1, 2, 0);           // its circuit's target
    Ldp(4, 1, digi_current_value, relay_idx, 0, 0);   // its circuit's defrost relay
    Ldp(5, 1, digi_current_value, relay_idx, 0, 0);   // the same relay again
    Db_putval(5, hist_num_of_ldps);

    EXPECT_EQ(Entries(Cfg(sensor, 0)), (std::vector<int>{2}));
    EXPECT_EQ(Entries(Cfg(sensor, 1)), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Entries(Cfg(relay, 0)), (std::vector<int>{4})) << "an on/off point lists one LDP";

    Db_putval(0, hist_num_of_ldps);
    EXPECT_EQ(Cfg(sensor, 0).data.size(), 1u);
    EXPECT_EQ(Ask(RLM_HIST_CFG, {0, 0, UNIT}).data.size(), 0u);
    EXPECT_EQ(Log_count("RLM_HIST_CFG length wrong: 3"), 1);
}

// A generic device's trends: the LDPs of node type 16 of the device's point that log the
// description parameter the request names (index bytes 2 and 3 of the LDP, high byte first):
// with option 0 word 1 of the family keys for case 1 and word 3 for the others, with another
// option the case temperature of the case.
TEST_F(Rlm_hist_cfg, GenericDeviceListsTheLoggedPointsOfItsDescriptionParameter)
{
    const device_slot saved = device_slots[2];
    const std::vector<uint8_t> device = Wire(16, 12, rfgn_addr, 1, 2, 1);
    const int gn = bpidx;
    // The slot is filled by hand: no description file is read.
    db_change_hook_override[Db_pidx(octl_generic_file_idx)] = test_hooks::Accept_every_value;
    ASSERT_EQ(Db_putval(3, octl_generic_file_idx, BPINDEX, gn), AOK);
    device_slot& d = device_slots[2];
    d = device_slot{};
    d.loaded = 1;
    evap_keys& e = d.family.evap;
    e.num_of_cases_idx = 7;                           // family word 1
    e.status_mlc_codes[0] = 9;                        // family word 3 is 9
    e.status_mlc_codes[1] = 0;
    e.case_temp[0] = 21, e.case_temp[1] = 22, e.case_temp[2] = 0, e.case_temp[3] = 301;
    Ldp(1, 16, octl_generic_value, gn, 0, 7);
    Ldp(2, 16, octl_generic_value, gn, 0, 21);
    Ldp(3, 16, octl_generic_value, gn, 0, 22);
    Ldp(4, 16, octl_generic_value, gn + 1, 0, 7);     // another device
    Ldp(5, 16, octl_generic_value, gn, 0, 9);
    Ldp(6, 16, octl_generic_value, gn, 1, 7);         // parameter 263
    Ldp(7, 2, anlg_current_value, gn, 0, 7);          // another point type
    Ldp(8, 16, octl_generic_value, gn, 0, 7);         // parameter 7 again
    Db_putval(8, hist_num_of_ldps);
    auto cfg = [&](int case_number, int option) {
        std::vector<uint8_t> data = {0, uint8_t(case_number), UNIT};
        data.insert(data.end(), device.begin(), device.end());
        data.push_back(uint8_t(option));
        return Ask(RLM_HIST_CFG, data);
    };
    struct row {
        const char* name;
        int case_number, option;
        std::vector<int> ldps;  // empty: no data
    } rows[] = {
        {"case 1: family word 1", 1, 0, {1, 8}},
        {"case 2: family word 3", 2, 0, {5}},
        {"case 4: family word 3", 4, 0, {5}},
        {"case 1 temperature", 1, 1, {2}},
        {"case 2 temperature", 2, 3, {3}},
        {"case 3 names no temperature", 3, 1, {}},
        {"case 4 names a parameter past the description", 4, 1, {}},
        {"case 0", 0, 0, {}},
        {"case 5", 5, 1, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const reply a = cfg(r.case_number, r.option);
        if (r.ldps.empty()) {
            EXPECT_TRUE(a.data.empty());
        } else {
            EXPECT_EQ(Entries(a), r.ldps);
        }
    }
    d.loaded = 0;
    EXPECT_TRUE(cfg(1, 0).data.empty()) << "no description loaded";
    device_slots[2] = saved;
}

}  // namespace

}  // namespace rlm_history_test_file
