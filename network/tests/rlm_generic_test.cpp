// Generic devices through the remote data interface: the case record of a networked case
// controller described by a device description, the pack record, the pseudo set-point
// references read and written through the description, and the main-switch write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Mmi/audit.h"
#include "ids/field_phrases.h"
#include "network/devices/device_slot.h"
#include "network/devices/generic_values.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/node_requests.h"
#include "network/rlm_access.h"
#include "network/rlm_params.h"
#include "network/tests/rlm_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_generic_test_file {

namespace {

using namespace rlm_test;
using bytes = std::vector<uint8_t>;

constexpr int SUPERVISOR = 1;  // user slot 1: level 0
constexpr int HVAC = 5;        // user slot 5: level 4
// The position of the account number in the user's list, not the number itself: requests carry
// this 2, while Log_in_as types 40 + slot. It has to match the position that SetUp fills, or the
// audit checks below would compare the wrong byte.
constexpr int ACCOUNT = 2;
constexpr int CASE_NODE = 12;  // node address of the case controller (rfgn_addr 1, 2, 1)
constexpr int PACK_NODE = 20;  // node address of the pack controller (rfgn_pack 2)

// Appends the text with a closing zero byte, the form in which the expected replies carry their
// texts; an empty string still adds the zero.
void Add_text(bytes& v, const std::string& s)
{
    v.insert(v.end(), s.begin(), s.end());
    v.push_back(0);
}

// Appends the low 16 bits of w, high byte first. The data words of these replies run this way,
// unlike the record header, which the fixture reads low byte first. A negative value goes out in
// two's complement.
void Word(bytes& v, int w)
{
    v.push_back(uint8_t(w >> 8));
    v.push_back(uint8_t(w));
}

// Each test starts from one case controller and one pack, both online, with hand-written
// descriptions and cached values. A test changes only what it is about, so its expected bytes can
// be worked out from the numbers in SetUp.
class Rlm_generic : public Rlm_fixture {
protected:
    void SetUp() override
    {
        // The base must run first: it sets up the database and the point tables that the Db_putval
        // and Wire calls below rely on.
        Rlm_fixture::SetUp();
        // The description slots are globals outside the test database, so their contents are kept
        // here and put back by TearDown; otherwise the edits would leak into other tests of the
        // same program.
        saved[0] = device_slots[0];
        saved[1] = device_slots[1];
        for (const int slot : {SUPERVISOR, HVAC}) {
            Db_putval(11111 * slot, syst_auth_codes, slot);
            Db_putval(40 + slot, syst_acct_codes, slot, ACCOUNT);
        }
        // Wire also fills gn and pk with the board-point indexes. Those index the octl tables from
        // here on, while the returned four bytes are how a request names the same device.
        item = Wire(&gn, 16, CASE_NODE, rfgn_addr, 1, 2, 1);
        pack_item = Wire(&pk, 16, PACK_NODE, rfgn_pack, 2);
        // Status 1 lets the node count as answering; CaseRecordOfCaseOne sets it to 0 to get the
        // text "Offline".
        Db_putval(1, dbsy_node_status, 17, CASE_NODE);
        Db_putval(1, dbsy_node_status, 17, PACK_NODE);

        // Slot 1: an evaporator description. Parameters 1-5 case 1: temperature, set point,
        // differential, status (value list 1), maximum defrost time.
        Db_putval(1, octl_generic_file_idx, BPINDEX, gn);
        Db_putval(1, octl_generic_category, 1, 1);
        // Description numbers in the database start at 1 and the array at 0, so file index 1 means
        // device_slots[0]. Index 0 means that the device has no description.
        device_slot& e = device_slots[0];
        e = device_slot{};
        e.loaded = 1;
        // Type 'I' holds tenths, so 340 is 34.0 degrees; type 'W', used in AlarmLimitTemperatures,
        // holds whole degrees.
        for (int i = 0; i < DEV_MAX_PARAMS; ++i) e.par_type[i] = 'I';
        e.main_switch_par = 15;
        evap_keys& k = e.family.evap;
        // The key arrays are indexed by case number less one and hold parameter numbers from 1.
        // Entries 0 and 3 describe cases 1 and 4; cases 2 and 3 stay 0, which means no such
        // parameter, and SetPointWrites relies on that for case 2.
        k.case_temp[0] = 1, k.case_setpoint[0] = 2, k.case_diff[0] = 3, k.case_status[0] = 4, k.max_defrost[0] = 5;
        k.case_temp[3] = 11, k.case_setpoint[3] = 12, k.case_diff[3] = 13, k.case_status[3] = 4, k.max_defrost[3] = 14;
        k.wr_target_type = 1;
        // The par_ arrays are indexed by parameter number less one: entry 1 holds the limits of
        // parameter 2, the set point of case 1, and entry 2 those of parameter 3, its
        // differential.
        e.par_min[1] = -100, e.par_max[1] = 200;
        e.par_min[2] = 10, e.par_max[2] = 50;
        // Parameter 4, the status, takes its texts from list 1, which is dyn_list[0]; a list
        // number of 0 means a plain number without texts.
        e.par_list[3] = 1;
        e.dyn_list[0].count = 2;
        e.dyn_list[0].value[0] = 0, e.dyn_list[0].value[1] = 1;
        std::strcpy(e.dyn_list[0].text[0], "Refrig");
        std::strcpy(e.dyn_list[0].text[1], "Defrost");
        // The numbers are chosen to be told apart in a reply: 352, 340 and 20 appear as 01 60, 01
        // 54 and 00 14. The 0x123 does not fit one byte, so the case 4 record shows whether its
        // low byte, 0x23, is sent.
        for (const auto& [param, value] : {std::pair{1, 352}, {2, 340}, {3, 20}, {4, 1}, {5, 45},
                                           {11, 301}, {12, 290}, {13, 30}, {14, 0x123}})
            Db_putval(value, octl_generic_value, gn, param);
        // Case 1 alarms: low alarm 7 (listed at entry 3 of the node) with its limit in parameter 6
        // and its delay in parameter 8; high alarm 9, which the node does not list.
        k.rlm_temp_alm_lo_count[0] = 5;
        const uint16_t low[5] = {7, 0, 6, 0, 8};
        std::copy(low, low + 5, k.rlm_temp_alm_lo[0]);
        // Parameter 10 gets no value, as alarm 9 is absent from the node's list and its text must
        // come out as a single space.
        k.rlm_temp_alm_hi_count[0] = 3;
        const uint16_t high[3] = {9, 0, 10};
        std::copy(high, high + 3, k.rlm_temp_alm_hi[0]);
        Db_putval(250, octl_generic_value, gn, 6);
        Db_putval(15, octl_generic_value, gn, 8);
        Db_putval(7, octl_generic_alarm_list, gn, 3);
        Db_putval(1, almg_generic_qr7, gn, 3);
        Db_puts("Dairy", octl_name, BPINDEX, gn);

        // Slot 2: a pack description.
        Db_putval(2, octl_generic_file_idx, BPINDEX, pk);
        Db_putval(2, octl_generic_category, 2, 1);
        device_slot& p = device_slots[1];
        p = device_slot{};
        p.loaded = 1;
        for (int i = 0; i < DEV_MAX_PARAMS; ++i) p.par_type[i] = 'I';
        pack_keys& q = p.family.pack;
        // Pack key i points at parameter i, so the values below can be read directly as the pack's
        // keys.
        for (int i = 0; i < 11; ++i) q.index[i] = uint16_t(i);
        q.setpoint_type = 3;
        p.par_list[3] = 1;
        p.dyn_list[0].count = 2;
        // The second value is 3 and not 1, so a lookup that took the status as a position in the
        // list would miss "Running".
        p.dyn_list[0].value[0] = 0, p.dyn_list[0].value[1] = 3;
        std::strcpy(p.dyn_list[0].text[0], "Off");
        std::strcpy(p.dyn_list[0].text[1], "Running");
        p.par_min[7] = 100, p.par_max[7] = 250;
        p.par_min[8] = 700, p.par_max[8] = 1200;
        // The -10 checks that the sign survives (FF F6), and 0x1234 that one byte of the record
        // takes only the low half, 0x34.
        for (const auto& [param, value] : {std::pair{1, 250}, {2, -10}, {3, 95}, {4, 3}, {6, 0x1234}, {7, 2},
                                           {8, 180}, {9, 950}, {10, 1}})
            Db_putval(value, octl_generic_value, pk, param);
        Db_puts("Rack A", octl_name, BPINDEX, pk);
    }
    void TearDown() override
    {
        // The global descriptions are put back before the base class takes down the rest of the
        // environment.
        device_slots[0] = saved[0];
        device_slots[1] = saved[1];
        Rlm_fixture::TearDown();
    }
    // The case record of case 1 as the fixture sets it up, for the request bytes given.
    bytes Case1(const bytes& request) const
    {
        // The reply begins with the first seven request bytes, so the request passed in must have
        // at least that many.
        bytes want(request.begin(), request.begin() + 7);
        // After the device index come the pseudo numbers 0x4E20 and 0x4E21, by which a front end
        // can then read or write this case's set point and differential. The last words are
        // parameters 1 to 3: 352, 340 and 20. The two closing zeros stand where a defrost schedule
        // would be described.
        const bytes head = {uint8_t(gn), 0, 0x4E, 0x20, 0x4E, 0x21, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                            0x01, 0x60, 0x01, 0x54, 0x00, 0x14, 1, 0, 0};
        want.insert(want.end(), head.begin(), head.end());
        Add_text(want, "Defrost");
        // Limit parameter 6 holds 250 tenths, so 25.0, and delay parameter 8 holds 15. The literal
        // is split after \xB0 because the F would otherwise be read as a further hex digit of the
        // escape.
        Add_text(want, "Alarm if below  25.0\xB0" "F for 15 minutes");
        Add_text(want, " ");
        return want;
    }
    device_slot saved[2];
    // The four bytes type, node, module and point, as Wire returns them.
    bytes item, pack_item;
    int gn = 0, pk = 0;
};

TEST_F(Rlm_generic, CaseRecordOfCaseOne)
{
    const bytes by_item = {0, 0, UNIT, item[0], item[1], item[2], item[3]};
    EXPECT_EQ(Ask(RLM_CASE, by_item).data, Case1(by_item));
    // The 6 in place of a point type marks the form that gives a position, here 1, 2, 1. The reply
    // is expected to name the point item all the same, so a front end learns it from the position.
    const bytes by_position = {0, 0, UNIT, 6, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Ask(RLM_CASE, by_position).data, Case1({0, 0, UNIT, item[0], item[1], item[2], item[3]}))
        << "named by its circuit-table position";

    // Only the status text may change when the node stops answering; the temperatures still come
    // from the cached values.
    Db_putval(0, dbsy_node_status, 17, CASE_NODE);
    bytes offline = Case1(by_item);
    const std::string defrost = "Defrost";
    // The first match is the status text, since the bytes before it are numbers. The new word is
    // inserted at the same place, and the alarm texts after it stay as they were.
    const long at = std::search(offline.begin(), offline.end(), defrost.begin(), defrost.end()) - offline.begin();
    offline.erase(offline.begin() + at, offline.begin() + at + long(defrost.size()));
    offline.insert(offline.begin() + at, {'O', 'f', 'f', 'l', 'i', 'n', 'e'});
    EXPECT_EQ(Ask(RLM_CASE, by_item).data, offline) << "the status text of a node that does not answer";
}

TEST_F(Rlm_generic, CaseFourWithDefrostScheduleInCelsius)
{
    device_slots[0].family.evap.case_defrost_off = 9;
    // The device points at schedule 2, whose usage 4 makes it a defrost schedule. Its two start
    // times are then listed in the record after their count.
    Db_putval(2, octl_gsp_defrost, BPINDEX, gn);
    Db_putval(4, gsp_usage, 2);
    Db_putval(2, gsp_sched_num, 2);
    Db_putval(0x0100, gsp_sched_ontime, 2, 1);  // 02:56 and 20:48: times of day whose two bytes differ
    Db_putval(0x0800, gsp_sched_ontime, 2, 2);
    const bytes request = {0, 1, UNIT, item[0], item[1], item[2], item[3], 0x1C};
    // The eighth request byte, 0x1C or 28, selects case 4, so the words that follow are parameters
    // 11 to 13 and not those of case 1.
    bytes want = {0, 1, UNIT, item[0], item[1], item[2], item[3], uint8_t(gn), 8, 0x4E, 0x20, 0x4E, 0x21, 1, 1, 2, 1,
                  0, 0, 0, 0, 0, 0, 0, 0};
    for (const int v : {301, 290, 30}) Word(want, v);  // selectors 28, 43 and 55
    // 0x23 is the low byte of the maximum defrost time 0x123 and 2 the count of start times; the
    // two times follow, high byte first.
    for (const uint8_t b : {4, 0x23, 2, 0x01, 0x00, 0x08, 0x00}) want.push_back(b);
    Add_text(want, "Defrost");
    Add_text(want, " ");
    Add_text(want, " ");
    EXPECT_EQ(Ask(RLM_CASE, request).data, want);

    Db_putval(5, gsp_usage, 2);
    // Bytes 32 to 37 are the maximum defrost time, the count and the two times. With usage 5 they
    // shrink to two zeros, so the time limit also disappears and the texts move up by four bytes.
    want.erase(want.begin() + 32, want.begin() + 38);
    want.insert(want.begin() + 32, {0, 0});
    EXPECT_EQ(Ask(RLM_CASE, request).data, want) << "a schedule that is no defrost schedule";
}

TEST_F(Rlm_generic, AlarmLimitTemperatures)
{
    device_slot& e = device_slots[0];
    struct row {
        const char* name;
        int32_t limit;
        char limit_type;
        uint8_t offsets;
        char setpoint_type;
        bool celsius;
        float want;
    } rows[] = {
        {"tenths", 500, 'I', 0, 'I', false, 50.0f},
        {"in Celsius", 500, 'I', 0, 'I', true, 10.0f},
        {"whole degrees", 50, 'W', 0, 'I', false, 50.0f},
        {"an offset from the set point (34.0)", -50, 'I', 1, 'I', false, 29.0f},
        {"an offset from a whole-degree set point (340)", 5, 'W', 1, 'W', false, 345.0f},
    };
    // Traced: 500 tenths are 50.0 F, and (50 - 32) x 5 / 9 gives 10.0 C. As an offset, -50 tenths
    // on a set point of 340 tenths give 34.0 - 5.0 = 29.0; in whole degrees, 5 on 340 gives 345.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Db_putval(r.limit, octl_generic_value, gn, 6);
        // Entry 5 is the type of parameter 6, the limit, and entry 1 that of parameter 2, the set
        // point. Each row sets both, so no type carries over from the row before.
        e.par_type[5] = r.limit_type;
        e.par_type[1] = r.setpoint_type;
        e.family.evap.alm_set_type = r.offsets;
        EXPECT_NEAR(Rlm_gn_temp(1, gn, 1, 6, 2, r.celsius), r.want, 0.001);
    }
    // Parameter numbers 301 and 0 name nothing in a description and give 0.0.
    EXPECT_EQ(Rlm_gn_temp(1, gn, 1, 301, 2, false), 0.0f);
    EXPECT_EQ(Rlm_gn_temp(1, gn, 1, 0, 2, false), 0.0f);
}

TEST_F(Rlm_generic, CaseRequestsThatNameNoCase)
{
    struct row {
        const char* name;
        bytes request;
    } rows[] = {
        {"another unit", {0, 0, UNIT + 1, item[0], item[1], item[2], item[3]}},
        {"case 5 by position", {0, 0, UNIT, 6, 1, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no device at the position", {0, 0, UNIT, 6, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a pack is in no circuit", {0, 0, UNIT, pack_item[0], pack_item[1], pack_item[2], pack_item[3]}},
    };
    // A request that names no case is still answered, but with a header and no data.
    for (const row& r : rows) EXPECT_TRUE(Ask(RLM_CASE, r.request).data.empty()) << r.name;
    // The point is still wired and its node online; losing the description number alone is enough
    // to get an empty reply.
    Db_putval(0, octl_generic_file_idx, BPINDEX, gn);
    EXPECT_TRUE(Ask(RLM_CASE, {0, 0, UNIT, item[0], item[1], item[2], item[3]}).data.empty()) << "no description slot";
}

TEST_F(Rlm_generic, PackRecord)
{
    const bytes request = {9, 0, UNIT, pack_item[0], pack_item[1], pack_item[2], pack_item[3]};
    // Byte 1 of the request is 0 and comes back as 3, the set-point type of the description.
    // 0x4E22 and 0x4E23 are the pseudo numbers of the pack's two set points, which
    // SetPointReadsGiveValueAndLimits reads.
    bytes want = {9, 3, UNIT, pack_item[0], pack_item[1], pack_item[2], pack_item[3], uint8_t(pk), 0, 2,
                  0x00, 0xFA, 0xFF, 0xF6, 0x00, 0x5F, 0x00, 0x01, 0x34, 0x02, 0x4E, 0x22, 0x4E, 0x23};
    Add_text(want, "Running");
    EXPECT_EQ(Ask(RLM_GN_INFO, request).data, want);

    device_slots[1].loaded = 0;
    const reply unloaded = Ask(RLM_GN_INFO, request);
    // ASSERT and not EXPECT, because the lines below index the data and step back from its end.
    ASSERT_GE(unloaded.data.size(), 8u);
    EXPECT_EQ(unloaded[1], 0) << "no set-point type without a description";
    EXPECT_EQ(std::string(unloaded.data.end() - 3, unloaded.data.end() - 1), "??");

    EXPECT_TRUE(Ask(RLM_GN_INFO, {0, 0, UNIT, item[0], item[1], item[2], item[3]}).data.empty()) << "not a pack";
    // One byte more than the seven expected is enough for the request to be turned down.
    EXPECT_TRUE(Ask(RLM_GN_INFO, {0, 0, UNIT, pack_item[0], pack_item[1], pack_item[2], pack_item[3], 0}).data.empty());
    const reply other = Ask(RLM_GN_INFO, {0, 0, 7, pack_item[0], pack_item[1], pack_item[2], pack_item[3]});
    EXPECT_TRUE(other.data.empty());
    EXPECT_EQ(other.unit, 7);
}

TEST_F(Rlm_generic, SetPointReadsGiveValueAndLimits)
{
    // Each entry is a pseudo number, three indexes and room for value, minimum and maximum. The
    // request ends after the indexes of the second entry, at 19 bytes; the reply fills bytes 8 to
    // 13 and adds six more, 25 in all.
    bytes request = {UNIT, 0, 0, 0x4E, 0x20, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0x4E, 0x21, 1, 2, 1};
    bytes want = request;
    const int values1[3] = {340, -100, 200}, values2[3] = {20, 10, 50};
    for (int k = 0; k < 3; ++k) {
        want[8 + 2 * k] = uint8_t(values1[k] >> 8), want[9 + 2 * k] = uint8_t(values1[k]);
    }
    for (int k = 0; k < 3; ++k) Word(want, values2[k]);
    EXPECT_EQ(Ask(RLM_PARAM_READ, request).data, want);

    request = {UNIT, 0, 0, 0x4E, 0x22, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0x4E, 0x23, 2, 0, 0};
    // The pack's two set points are parameters 8 and 9: 180 within 100 to 250, and 950 within 700
    // to 1200 (03 B6, 02 BC, 04 B0).
    want = {UNIT, 0, 0, 0x4E, 0x22, 2, 0, 0, 0, 180, 0, 100, 0, 250, 0x4E, 0x23, 2, 0, 0, 0x03, 0xB6, 0x02, 0xBC, 0x04, 0xB0};
    EXPECT_EQ(Ask(RLM_PARAM_READ, request).data, want);

    request = {UNIT, 0, 0, 0x4E, 0x20, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0x4E, 0x22, 4, 0, 0};
    want = request;
    // The reply keeps its full length of 25 bytes, so the front end finds each entry where it
    // expects it even when there is no device.
    want.resize(25, 0);
    EXPECT_EQ(Ask(RLM_PARAM_READ, request).data, want) << "no device at the references: zeros";
}

TEST_F(Rlm_generic, SetPointWrites)
{
    // NOBODY: the request names the supervisor, but the front end is not logged in.
    constexpr int NOBODY = -1;
    // Sends two writes in one request. Byte 12 is left free for the status of the first; the
    // status of the second has no room in the 20 bytes sent and is added as byte 20 of the reply.
    auto write = [](int slot, int selector, uint16_t p1, bytes idx1, int16_t v1, uint16_t p2, bytes idx2, int16_t v2) {
        const int named = slot == NOBODY ? SUPERVISOR : slot;
        bytes d = {UNIT, 0, uint8_t(selector), uint8_t(named), ACCOUNT, uint8_t(p1 >> 8), uint8_t(p1), idx1[0], idx1[1],
                   idx1[2], uint8_t(uint16_t(v1) >> 8), uint8_t(v1), 0, uint8_t(p2 >> 8), uint8_t(p2), idx2[0], idx2[1],
                   idx2[2], uint8_t(uint16_t(v2) >> 8), uint8_t(v2)};
        // The login has to be settled before each request, as it outlasts a single one: without
        // the reset, the user of the row before would still be logged in.
        if (slot == NOBODY) Rlm_access_reset();
        else Log_in_as(slot);
        return Ask(RLM_PARAM_WRITE, d).data;
    };
    struct row {
        const char* name;
        int slot, selector;
        uint16_t p1;
        bytes idx1;
        uint16_t p2;
        uint8_t status1;
        int status2;  // -1: the second write is not made
        int sends;
        uint16_t audit;
        // The cached values expected afterwards: set point and differential of case 1, and the
        // pack's compressor set point.
        int32_t sp1, diff1, comp;
        uint8_t busy = 0;  // a node request waits for its answer
    } rows[] = {
        {"case 1 set point and differential", SUPERVISOR, 0, RLM_GN_CASE_SP, {1, 2, 1}, RLM_GN_CASE_DIFF, 0, 0, 2,
         FPH_Rlm_diff, 355, 25, 180},
        {"an HVAC user", HVAC, 0, RLM_GN_CASE_SP, {1, 2, 1}, RLM_GN_CASE_DIFF, 0xFF, 0xFF, 0, 0, 340, 20, 180},
        {"case 2 names no set point: nothing written", SUPERVISOR, 0x1A, RLM_GN_CASE_SP, {1, 2, 1}, RLM_GN_CASE_DIFF, 0,
         0, 0, 0, 340, 20, 180},
        // The access check comes first: one not logged in is refused (0xFF), also where the
        // description names nothing to write.
        {"not logged in, case 2 names no set point: refused", NOBODY, 0x1A, RLM_GN_CASE_SP, {1, 2, 1},
         RLM_GN_CASE_DIFF, 0xFF, 0xFF, 0, 0, 340, 20, 180},
        {"not logged in, case 1: refused", NOBODY, 0, RLM_GN_CASE_SP, {1, 2, 1}, RLM_GN_CASE_DIFF, 0xFF, 0xFF, 0, 0,
         340, 20, 180},
        {"not logged in, pack set point: refused", NOBODY, 0, RLM_GN_PACK_COMP_SP, {2, 0, 0}, RLM_GN_CASE_DIFF, 0xFF,
         -1, 0, 0, 340, 20, 180},
        {"no device at the indexes", SUPERVISOR, 0, RLM_GN_CASE_SP, {1, 3, 1}, RLM_GN_CASE_DIFF, 0xFF, 0xFF, 0, 0, 340,
         20, 180},
        {"pack compressor set point: one write only", SUPERVISOR, 0, RLM_GN_PACK_COMP_SP, {2, 0, 0}, RLM_GN_CASE_DIFF,
         0, -1, 1, FPH_Rlm_setpoint, 340, 20, 355},
        {"no such pseudo number", SUPERVISOR, 0, 20004, {1, 2, 1}, 20004, 0xFF, 0xFF, 0, 0, 340, 20, 180},
        {"a node request waits: the device is not ready", SUPERVISOR, 0, RLM_GN_CASE_SP, {1, 2, 1}, RLM_GN_CASE_DIFF,
         0xFF, 0xFF, 0, 0, 340, 20, 180, 1},
        {"a pack set point while a node request waits", SUPERVISOR, 0, RLM_GN_PACK_COMP_SP, {2, 0, 0},
         RLM_GN_CASE_DIFF, 0xFF, -1, 0, 0, 340, 20, 180, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Earlier rows may have written these three values, so each row starts again from 340, 20
        // and 180.
        Db_putval(340, octl_generic_value, gn, 2);
        Db_putval(20, octl_generic_value, gn, 3);
        Db_putval(180, octl_generic_value, pk, 8);
        const uint16_t entry = Audit_last_entry();
        const uint8_t seq = msg_seq;
        node_request.busy = r.busy;
        const bytes reply = write(r.slot, r.selector, r.p1, r.idx1, 355, r.p2, r.idx1, 25);
        // Cleared before the checks: a failing ASSERT leaves the test at once and would leave this
        // global set for the tests that follow.
        node_request.busy = 0;
        // A reply without the second write ends after the first status, at 13 bytes; one with both
        // has 21.
        ASSERT_EQ(reply.size(), r.status2 < 0 ? 13u : 21u);
        EXPECT_EQ(reply[12], r.status1);
        if (r.status2 >= 0) {
            EXPECT_EQ(reply[20], r.status2);
        }
        // Counts the messages sent across the wrap of the sequence number, which repeats after 15.
        // From 14 to 1, for example, (1 - 14 + 15) % 15 gives 2.
        EXPECT_EQ((msg_seq - seq + 15) % 15, r.sends);
        EXPECT_EQ(Db_getval(octl_generic_value, gn, 2), r.sp1);
        EXPECT_EQ(Db_getval(octl_generic_value, gn, 3), r.diff1);
        EXPECT_EQ(Db_getval(octl_generic_value, pk, 8), r.comp);
        EXPECT_EQ(Audit_last_entry() != entry, r.audit != 0);
        if (r.audit != 0) {
            // Only the newest entry is looked at, so a row with two writes expects the action of
            // the second, the differential.
            EXPECT_EQ(Audit_last_action(), r.audit);
            EXPECT_EQ(Audit_user(), std::make_pair(SUPERVISOR, ACCOUNT));
        }
    }
    device_slots[0].loaded = 0;
    const bytes unloaded = write(SUPERVISOR, 0, RLM_GN_CASE_SP, {1, 2, 1}, 355, RLM_GN_CASE_DIFF, {1, 2, 1}, 25);
    ASSERT_EQ(unloaded.size(), 21u);
    EXPECT_EQ(unloaded[12], 0xFF) << "no loaded description";
    EXPECT_EQ(unloaded[20], 0xFF);
}

TEST_F(Rlm_generic, MainSwitchWrites)
{
    // The request has ten bytes and the result comes back as byte 10. A choice of 0 goes with the
    // case indexes, 1 with the pack's.
    auto write = [](int slot, int choice, bytes idx, int command) {
        Log_in_as(slot);
        return Ask(RLM_GN_WRITE, {UNIT, 0, 0, uint8_t(slot), ACCOUNT, uint8_t(choice), idx[0], idx[1], idx[2],
                                  uint8_t(command)});
    };
    struct row {
        const char* name;
        int slot, choice;
        bytes idx;
        int command;
        int length;  // of the reply data
        int result;
        bool sent, audited;
        uint8_t busy = 0;  // a node request waits for its answer
    } rows[] = {
        {"Auto: the cached 0 differs, written", SUPERVISOR, 0, {1, 2, 1}, 1, 11, 1, true, true},
        {"Manual Off: equals the cache, nothing sent", SUPERVISOR, 0, {1, 2, 1}, 0, 11, 1, false, true},
        {"Auto while a node request waits: the device is not ready", SUPERVISOR, 0, {1, 2, 1}, 1, 11, 0, false, false, 1},
        {"the pack's description names no main switch", SUPERVISOR, 1, {2, 0, 0}, 0, 11, 0, false, false},
        {"no device at the indexes", SUPERVISOR, 0, {1, 3, 1}, 1, 0, 0, false, false},
        {"an HVAC user", HVAC, 0, {1, 2, 1}, 1, 0, 0, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const uint16_t entry = Audit_last_entry();
        const uint8_t seq = msg_seq;
        // The cached state is set to 0 before each row, so command 1 is a change and command 0 is
        // not. A command that changes nothing still succeeds and is audited, but sends no message.
        Db_putval(0, octl_generic_value, gn, 15);
        node_request.busy = r.busy;
        const reply a = write(r.slot, r.choice, r.idx, r.command);
        node_request.busy = 0;
        EXPECT_EQ(Db_getval(octl_generic_value, gn, 15), 0) << "the switch is cached when the device reports it";
        ASSERT_EQ(int(a.data.size()), r.length);
        // Refusals for a missing device or a user's level carry no data, so there is no result
        // byte to read.
        if (r.length > 0) {
            EXPECT_EQ(a[10], r.result);
        }
        EXPECT_EQ(msg_seq != seq, r.sent);
        EXPECT_EQ(Audit_last_entry() != entry, r.audited);
        if (r.audited) {
            EXPECT_EQ(Audit_last_action(), FPH_Rlm_main_switch);
            EXPECT_EQ(Audit_user(), std::make_pair(SUPERVISOR, ACCOUNT));
        }
    }
    // Only the row with the HVAC user may log this refusal; the rows that fail for other reasons
    // must not.
    EXPECT_EQ(Log_count("ERROR: RLM generic-device write refused for unit 100 (unit link): the user's level does not cover it"), 1);
    // The opposite of the first row: with the switch cached as 1, Auto equals the cache and gives
    // result 1 without a message.
    Db_putval(1, octl_generic_value, gn, 15);
    const uint8_t seq = msg_seq;
    EXPECT_EQ(write(SUPERVISOR, 0, {1, 2, 1}, 1)[10], 1);
    EXPECT_EQ(msg_seq, seq) << "Auto while the device reports it on: nothing sent";
    EXPECT_TRUE(Ask(RLM_GN_WRITE, {UNIT + 1, 0, 0, SUPERVISOR, ACCOUNT, 0, 1, 2, 1, 1}).data.empty()) << "another unit";
    // Called directly, as the request only offers choices that lead to valid slots; a number past
    // either end gives 0.
    EXPECT_EQ(Write_generic_device_param(10, rfgn_addr, 1, 2, 1, 1), 0) << "no slot 10";
    EXPECT_EQ(Write_generic_device_param(-1, rfgn_addr, 1, 2, 1, 1), 0);
}

// A defrost command reaches the device through its description; one it did not get (a node
// request waits for its answer, or the description has no such function) is refused with data
// length 1 and not audited.
TEST_F(Rlm_generic, DefrostCommandsReachTheDevice)
{
    // Circuit 1, 2 is the one that holds the fixture's case at 1, 2, 1, and the command below
    // names it by these two indexes.
    Db_putval(6, rfct_type, 1, 2);
    Log_in_as(SUPERVISOR);
    struct row {
        const char* name;
        int command;
        uint16_t start, stop;  // the description's defrost and defrost-off parameters
        uint8_t busy;
        int length;
        bool sent;
    } rows[] = {
        {"defrost", 1, 16, 17, 0, 9, true},
        {"end of defrost", 2, 16, 17, 0, 9, true},
        {"defrost while a node request waits", 1, 16, 17, 1, 1, false},
        {"end of defrost while a node request waits", 2, 16, 17, 2, 1, false},
        {"no defrost-off function in the description", 2, 16, 0, 0, 1, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        device_slots[0].family.evap.case_defrost = r.start;
        device_slots[0].family.evap.case_defrost_off = r.stop;
        const uint8_t seq = msg_seq;
        const uint16_t entry = Audit_last_entry();
        // Cleared for each row, so that the count of 1 below is for this row's message alone.
        kernel_test::Log_clear();
        node_request.busy = r.busy;
        // An accepted command gives back all nine data bytes, a refused one a single byte.
        const reply a = Ask(RLM_CIRCUIT_CMD, {UNIT, 0, 0, 0, 1, 2, uint8_t(r.command), SUPERVISOR, ACCOUNT});
        node_request.busy = 0;
        EXPECT_EQ(int(a.data.size()), r.length);
        EXPECT_EQ(msg_seq != seq, r.sent);
        // Here the audit follows the sending exactly, unlike the main switch, where a command
        // equal to the cache is audited without a message.
        EXPECT_EQ(Audit_last_entry() != entry, r.sent);
        if (r.sent) {
            EXPECT_EQ(Audit_last_action(), FPH_Rlm_defrost);
        } else {
            EXPECT_EQ(Log_count(r.busy ? "not sent: the device is not ready" : "not sent: its description has no such function"), 1);
        }
    }
}

TEST_F(Rlm_generic, ListValueTexts)
{
    device_slot& e = device_slots[0];
    struct row {
        const char* name;
        int node, entry;
        int32_t value;
        uint8_t list;
        const char* want;
    } rows[] = {
        {"listed value", gn, 3, 1, 1, "Defrost"},
        {"value not in the list", gn, 3, 2, 1, "erx"},
        {"only the low byte counts", gn, 3, 0x100, 1, "Refrig"},
        {"no list", gn, 3, 7, 0, "7  "},
        {"list number beyond the description", gn, 3, 1, 31, "erx"},
        {"node 0", 0, 3, 1, 1, "error"},
        {"entry beyond the description", gn, 300, 1, 1, "error"},
        {"node without slot", pk + 1, 3, 1, 1, "error"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Db_putval(r.value, octl_generic_value, gn, 4);
        // Entry numbers of the formatter count from 0, so entry 3 is parameter 4, whose value is
        // set just above.
        e.par_list[3] = r.list;
        // A value of 0x100 has the low byte 0 and so finds "Refrig". Without a list the number
        // itself is written, padded to three places: "7  ".
        char out[32];
        EXPECT_STREQ(Format_generic_list_value(out, sizeof out, r.node, r.entry), r.want);
    }
    e.par_list[3] = 1;
    Db_putval(1, octl_generic_value, gn, 4);
    // A listed value whose text is blank gives " no list", which differs from "erx" for a value
    // that is not in the list.
    std::strcpy(e.dyn_list[0].text[1], " ");
    char out[32];
    EXPECT_STREQ(Format_generic_list_value(out, sizeof out, gn, 3), " no list");
    // The user's texts stand beside the description's at the same positions and are used only
    // while the enable flag is set, so value 1 finds entry 1 here too.
    std::strcpy(e.user_dyn_list[0].text[1], "Abtauung");
    Db_putval(1, octl_gn_user_enable);
    EXPECT_STREQ(Format_generic_list_value(out, sizeof out, gn, 3), "Abtauung") << "the user's texts";
    Db_putval(0, octl_gn_user_enable);
    // Four bytes hold three characters and the closing zero, so " no list" becomes " no".
    char tiny[4];
    EXPECT_STREQ(Format_generic_list_value(tiny, sizeof tiny, gn, 3), " no") << "cut to the buffer";
}

}  // namespace

}  // namespace rlm_generic_test_file
