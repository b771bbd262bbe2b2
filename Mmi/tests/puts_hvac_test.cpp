// Writes to networked controllers from their screens and the HVAC unit puts: what is stored
// here, which object-control items go to which node, the rooftop controller's override words,
// the sensor-type and stage cross-checks, the humidity offset kept in tenths, the question
// before analog control and the audit entries of the lock-out and filter clearing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/hvac_units.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "control/rtc_sensor_types.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "network/nodes/octl.h"
#include "kernel/task.h"
#include "network/link_task.h"
#include "network/nodes/io_task.h"
#include "network/nodes/node_requests.h"
#include "network/nodes/node_types.h"
#include "network/tests/node_answer.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_hvac_test_file {

namespace {

// The nodes' addresses and the board-point slots of their points (never the same numbers).
constexpr int RTC_NODE = 7, RTC_SLOT = 3;
constexpr int QRC_NODE = 9, QRC_SLOT = 4;

// One object-control item as it went out: object id and value (a float's bits for floats).
using item = std::pair<int, int32_t>;

struct request {
    uint16_t code, dst;
    uint8_t sub;
    std::vector<item> items;
};
std::vector<request> sent;

// Splits a payload of node type t into its items by the objects' wire sizes.
std::vector<item> Items(int t, const uint8_t* p, int len)
{
    std::vector<item> out;
    for (int at = 0; at < len;) {
        int id = p[at++];
        if (t == NODE_TYPE_RTC && id == 254 && at < len) id = 254 + p[at++];
        const int size = Octl_object_size(t, id);
        if (size < 1 || at + size > len) break;
        int32_t v = 0;
        if (size == 1) v = p[at];
        if (size == 2) { uint16_t w; std::memcpy(&w, p + at, 2); v = w; }
        if (size == 4) std::memcpy(&v, p + at, 4);
        out.push_back({id, v});
        at += size;
    }
    return out;
}

// A QMC controller's items: a 16-bit object id and a 16-bit value each.
std::vector<item> Qmc_items(const uint8_t* p, int len)
{
    std::vector<item> out;
    for (int at = 0; at + 4 <= len; at += 4) {
        uint16_t id, v;
        std::memcpy(&id, p + at, 2);
        std::memcpy(&v, p + at + 2, 2);
        out.push_back({id, v});
    }
    return out;
}

void Capture(task_msg* m)
{
    if (Msg_kind(m) == MSG_KIND_DATA) {
        const uint16_t code = Msg_code(m);
        const int t = code == 254 ? NODE_TYPE_RTC : NODE_TYPE_QRC52X;
        sent.push_back({code, Msg_dst(m), Msg_subaddr(m),
                        code == node_type_desc[NODE_TYPE_QMC].code ? Qmc_items(Msg_payload(m), Msg_len(m))
                                                                   : Items(t, Msg_payload(m), Msg_len(m))});
    }
    Release_buffer(m, iohanid);
}

class HvacPuts : public ui_test::Ui_task_fixture {
protected:
    screen_field line{};

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sent.clear();
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
        cur_dim = {};
        cur_dim.index[DIM_AH] = 1;
        Bind(NODE_TYPE_RTC, RTC_SLOT, RTC_NODE, rtc_addr, 1);
        Bind(NODE_TYPE_QRC52X, QRC_SLOT, QRC_NODE, rf52_addr, 1, 1, 1);
        current_evaporator = 0;
        sel_list[0] = sel_list_entry{2, 1, 1, 1, 0};
        Set_global_v_fld(&line);
        node_request = {};
    }
    void TearDown() override
    {
        Set_global_v_fld(nullptr);
        Ui_task_fixture::TearDown();
    }
    template <class... I>
    static void Set(uint16_t pnum, int32_t v, I... idx)
    {
        ASSERT_EQ(Db_putval(v, pnum, idx...), AOK) << pnum;
    }
    // The point of a node in `slot` with the node's address, named by the address parameter.
    template <class... I>
    static void Bind(int type, int slot, int node, uint16_t addr_pnum, I... idx)
    {
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        Set(bp_num, 0, BPINDEX, slot);
        Set(bp_num, node, BPINDEX, slot);
        Set(addr_pnum, slot, idx...);
    }
    void Line(uint16_t pnum, uint16_t o = 0)
    {
        line = screen_field_default;
        line.pnum = pnum;
        line.o = o;
    }
    static void Enter(int32_t v)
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
    // The controller's answer to the outstanding request, with reply status rc (0x20 done).
    static void Answer(uint8_t rc)
    {
        task_msg* m = node_test::Node_answer(rc, nullptr, 0);
        ASSERT_NE(m, nullptr);
        ajsend(mmiid, 2, &m);
        ASSERT_EQ(Run("advance 1\n"), 0);
    }
    static std::string Message() { return std::string(msg_line.text); }
    // Runs the member and lets the routed messages arrive.
    void Put(void (*member)())
    {
        Set_global_v_fld(&line);
        member();
        ASSERT_EQ(Run("advance 1\n"), 0);
    }
};

TEST_F(HvacPuts, LineWriterStoresAndSendsOnlyMirroredScalars)
{
    struct row {
        const char* name;
        void (*member)();
        uint16_t pnum;
        int32_t value;
        bool stored;
        uint16_t code;  // 0: nothing sent
        int node, object;
    } rows[] = {
        {"a case controller setting", Put_521_fld, wk52_defrost_run_today, 3, true, 255, QRC_NODE, wk52_defrost_run_today - 6000},
        {"a rooftop setting is no case controller setting", Put_521_fld, wkrt_cool1, 1, false, 0, 0, 0},
        {"a screen-only parameter past the mirrored range", Put_521_fld, wk52_dummy, 1, false, 0, 0, 0},
        {"a rooftop setting", Put_rtc_fld, wkrt_cool1, 1, true, 254, RTC_NODE, wkrt_cool1 - 2300},
        {"a unit setting outside the mirrored range", Put_rtc_fld, rtc_init_mode_params1, 1, false, 0, 0, 0},
    };
    for (const row& r : rows) {
        sent.clear();
        const int32_t before = Db_getval(r.pnum, DIMLIST, &cur_dim);
        Line(r.pnum);
        Enter(r.value);
        Put(r.member);
        if (r.code == 0) {
            EXPECT_EQ(Db_getval(r.pnum, DIMLIST, &cur_dim), before) << r.name;
            EXPECT_TRUE(sent.empty()) << r.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << r.name;
        EXPECT_EQ(sent[0].code, r.code) << r.name;
        EXPECT_EQ(sent[0].dst & 0xFF, r.node) << r.name;
        EXPECT_EQ(sent[0].items, (std::vector<item>{{r.object, r.value}})) << r.name;
        EXPECT_EQ(node_request.busy, 1) << r.name;
        EXPECT_EQ(Db_getval(r.pnum, DIMLIST, &cur_dim), before) << r.name << ": kept only once taken";
        Answer(0x20);
        EXPECT_EQ(Db_getval(r.pnum, DIMLIST, &cur_dim), r.stored ? r.value : before) << r.name;
    }
}

// The last mirrored setting of a case controller (6254, object 254) is still sent.
TEST_F(HvacPuts, LastMirroredCaseControllerSettingIsSent)
{
    Set(wk52_filter_value, 0);
    Line(wk52_filter_value);
    Enter(30);
    Put(Put_521_fld);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 255);
    ASSERT_FALSE(sent[0].items.empty());
    EXPECT_EQ(sent[0].items[0].first, 254);
    Answer(0x20);
    EXPECT_EQ(Db_getval(wk52_filter_value), 30);
}

// A QMC controller's settings are found in its type's object list: the item goes out under the
// listed object id, and Start Defrost sends 1 whatever was typed. A setting the list does not
// hold is neither stored nor sent; a case with no controller selected keeps the value here.
TEST_F(HvacPuts, QmcLineSendsTheListedObject)
{
    constexpr int QMC_NODE = 12;
    static const octl_object qmc_list[] = {
        {wk52_manual_fan, {0x6E, 0x00}, 1, OCTL_WIRE_WORD},         // object 110, a set point
        {wk52_defrost_run_today, {0xE9, 0x03}, 1, OCTL_WIRE_WORD},  // object 1001, defrost start
    };
    const node_type_rec saved = *Node_type(NODE_TYPE_QMC);
    node_type_desc[NODE_TYPE_QMC].objects = qmc_list;
    node_type_desc[NODE_TYPE_QMC].object_count = 2;
    Set(rfqm_addr, QMC_NODE, 1, 1, 1);
    struct row {
        const char* name;
        void (*member)();
        uint16_t pnum;
        int32_t entered;
        bool selected;
        int32_t stored;  // -1: nothing stored
        std::vector<item> items;
    } rows[] = {
        {"a set point", Put_qmc_fld, wk52_manual_fan, 38, true, 38, {{110, 38}}},
        {"start defrost", Start_qmc_defrost, wk52_defrost_run_today, 0, true, 1, {{1001, 1}}},
        {"a setting the list does not hold", Put_qmc_fld, wk52_mainswitch_lite, 1, true, -1, {}},
        {"no controller selected", Put_qmc_fld, wk52_manual_fan, 40, false, 40, {}},
    };
    for (const row& r : rows) {
        sent.clear();
        node_request = {};
        sel_list[0] = r.selected ? sel_list_entry{3, 1, 1, 1, 0} : sel_list_entry{3, 0, 0, 0, 0};
        Set(r.pnum, 0);
        Line(r.pnum);
        Enter(r.entered);
        Put(r.member);
        if (r.items.empty()) {
            EXPECT_EQ(Db_getval(r.pnum), r.stored < 0 ? 0 : r.stored) << r.name;
            EXPECT_TRUE(sent.empty()) << r.name;
            EXPECT_EQ(node_request.busy, 0) << r.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << r.name;
        EXPECT_EQ(sent[0].code, 848) << r.name;
        EXPECT_EQ(sent[0].dst & 0xFF, QMC_NODE) << r.name;
        EXPECT_EQ(sent[0].items, r.items) << r.name;
        Answer(0x20);
        EXPECT_EQ(Db_getval(r.pnum), r.stored < 0 ? 0 : r.stored) << r.name;
    }
    node_type_desc[NODE_TYPE_QMC] = saved;
}

TEST_F(HvacPuts, NodeWithoutAddressIsNotWritten)
{
    Set(rtc_addr, 0, 1);
    Line(wkrt_cool1);
    Enter(1);
    Put(Put_rtc_fld);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(node_request.busy, 0) << "no request is awaited, so no time-out is reported";
}

// Reached from the menu with no evaporator list built, the screen names no controller: the
// setting is kept here and nothing is asked of any node.
TEST_F(HvacPuts, NoSelectedControllerIsNotAsked)
{
    sel_list[0] = sel_list_entry{};
    Line(wk52_manual_fan);
    Enter(1);
    Put(Put_521_fld);
    EXPECT_EQ(Db_getval(wk52_manual_fan), 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(node_request.busy, 0);
}

TEST_F(HvacPuts, OverrideWordsAndStateObjects)
{
    struct row {
        const char* name;
        void (*member)();
        uint16_t o;
        int32_t v, word1, word2;
        int32_t want1, want2;
        std::vector<item> items;
        uint16_t state_pnum;
        int32_t state;
    } rows[] = {
        {"output 3 manual off", Put_RTC_ro_auto_man, 3, 2, 0, 0, 0, 0x0004, {{71, 0x0004}, {88, 0}}, wkrt_cool1, 0},
        {"output 1 manual on", Put_RTC_ro_auto_man, 1, 1, 0, 0x0004, 0, 0x0005, {{71, 0x0005}, {86, 1}}, wkrt_fan, 1},
        {"output 8 automatic", Put_RTC_ro_auto_man, 8, 0, 0, 0x0084, 0, 0x0004, {{71, 0x0004}}, 0, 0},
        {"input 1 automatic", Put_RTC_oi_auto_man, 1, 0, 0x0300, 0, 0x0200, 0, {{70, 0x0200}}, 0, 0},
        {"input 4 manual on", Put_RTC_oi_auto_man, 4, 1, 0, 0, 0x0800, 0, {{70, 0x0800}, {83, 1}}, wkrt_oi4_proof, 1},
        {"relay outputs reset", Reset_RTC_ro_auto_man, 0, 0, 0x0001, 0x00FF, 0x0001, 0, {{71, 0}}, 0, 0},
        {"on/off inputs reset", Reset_RTC_oi_auto_man, 0, 0, 0x3F81, 0x0001, 0x3081, 0x0001, {{70, 0x3081}}, 0, 0},
    };
    // Each change goes out whole; the words and the state are kept only once the controller
    // took them (refused first, then taken).
    for (const row& r : rows) {
        for (uint8_t answer : {uint8_t(0x22), uint8_t(0x20)}) {
            const bool taken = answer == 0x20;
            sent.clear();
            Set(wkrt_mode_params1, r.word1);
            Set(wkrt_mode_params2, r.word2);
            Set(rtc_init_mode_params1, 0x4000, 1);
            Set(rtc_init_mode_params2, 0x4000, 1);
            if (r.state_pnum) Set(r.state_pnum, 5);
            Line(0, r.o);
            Enter(r.v);
            Put(r.member);
            ASSERT_EQ(sent.size(), 1u) << r.name;
            EXPECT_EQ(sent[0].dst & 0xFF, RTC_NODE) << r.name;
            EXPECT_EQ(sent[0].items, r.items) << r.name;
            EXPECT_EQ(Db_getval(wkrt_mode_params1), r.word1) << r.name << ": nothing is kept before the answer";
            EXPECT_EQ(Db_getval(wkrt_mode_params2), r.word2) << r.name << ": nothing is kept before the answer";
            Answer(answer);
            EXPECT_EQ(Db_getval(wkrt_mode_params1), taken ? r.want1 : r.word1) << r.name << ", taken " << taken;
            EXPECT_EQ(Db_getval(wkrt_mode_params2), taken ? r.want2 : r.word2) << r.name << ", taken " << taken;
            const bool word1 = r.items[0].first == 70;
            EXPECT_EQ(Db_getval(rtc_init_mode_params1, 1), taken && word1 ? r.want1 : 0x4000) << r.name << ", taken " << taken;
            EXPECT_EQ(Db_getval(rtc_init_mode_params2, 1), taken && !word1 ? r.want2 : 0x4000) << r.name << ", taken " << taken;
            if (r.state_pnum) {
                EXPECT_EQ(Db_getval(r.state_pnum), taken ? r.state : 5) << r.name << ", taken " << taken;
            }
        }
    }
}

// A sensor input's mode is the bit of its configured type: word 2's 1024 for CO2, word 1 for
// the others (an input with no type, or with zone 1 humidity, takes bit 0).
TEST_F(HvacPuts, SensorOverridesGoToTheWordOfTheirType)
{
    const struct {
        int32_t type;
        int word;
        int32_t bit;
    } types[] = {{1, 1, 0x0080}, {2, 1, 0x0040}, {3, 1, 0x0008}, {4, 1, 0x0010}, {5, 1, 0x0020}, {6, 1, 0x0001},
                 {7, 1, 0x0002}, {8, 1, 0x0004}, {9, 2, 0x0400}, {10, 1, 0x1000}, {11, 1, 0x2000}, {0, 1, 0x0001}};
    for (const auto& t : types) {
        for (int32_t v : {1, 0}) {
            sent.clear();
            Set(RTC_SI_type_pnum(6), t.type, 1);
            Set(RTC_SI_type_pnum(6), 4, 2);  // the other unit's sixth input is another type
            Set(wkrt_mode_params1, v ? 0x0100 : 0xFFFF);
            Set(wkrt_mode_params2, v ? 0x0001 : 0xFFFF);
            Line(0, 6);
            Enter(v);
            Put(Put_RTC_si_auto_man);
            ASSERT_EQ(sent.size(), 1u) << "type " << t.type;
            const int32_t word = v ? (t.word == 1 ? 0x0100 : 0x0001) | t.bit : 0xFFFF & ~t.bit;
            EXPECT_EQ(sent[0].items, (std::vector<item>{{t.word == 1 ? 70 : 71, word}})) << "type " << t.type << ", " << v;
            Answer(0x20);
            EXPECT_EQ(Db_getval(t.word == 1 ? wkrt_mode_params1 : wkrt_mode_params2), word) << "type " << t.type;
            EXPECT_EQ(Db_getval(t.word == 1 ? rtc_init_mode_params1 : rtc_init_mode_params2, 1), word) << "type " << t.type;
        }
    }
}

// All Inputs to Auto: the sensor bits of word 1 (0 to 7, 12, 13) and the CO2 bit of word 2 go
// back to automatic; the on/off inputs (8 to 11), the bits above, the relay outputs and every
// input whose configuration state is 2 keep their mode.
TEST_F(HvacPuts, AllSensorInputsBackToAutomatic)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int32_t>> kept;  // input, type: inputs in configuration state 2
        int32_t word2;
        std::vector<item> items;
    } rows[] = {
        {"none kept", {}, 0xFFFF, {{70, 0xCF00}, {71, 0xFBFF}}},
        {"dew point and zone 1 humidity kept", {{5, 10}, {3, 6}}, 0x0400, {{70, 0xDF01}, {71, 0}}},
        {"target adjustment and supply kept", {{8, 11}, {1, 2}}, 0x0081, {{70, 0xEF40}}},
        {"CO2 kept", {{2, 9}}, 0x0405, {{70, 0xCF00}, {71, 0x0405}}},
    };
    for (const auto& r : rows) {
        for (int n = 1; n <= 8; ++n) {
            Set(RTC_SI_type_pnum(n), 0, 1);
            Set(rtc_si_config, 1, 1, n);
            Set(rtc_si_config, 2, 2, n);  // the other unit's inputs are no guide
        }
        for (auto [n, type] : r.kept) {
            Set(RTC_SI_type_pnum(n), type, 1);
            Set(rtc_si_config, 2, 1, n);
        }
        Set(RTC_SI_type_pnum(4), 7, 1);  // an input of configuration state 1 goes back to automatic
        for (uint8_t answer : {uint8_t(0x22), uint8_t(0x20)}) {
            sent.clear();
            Set(wkrt_mode_params1, 0xFFFF);
            Set(wkrt_mode_params2, r.word2);
            Line(0, 14);
            Put(Reset_RTC_si_auto_man);
            ASSERT_EQ(sent.size(), 1u) << r.name;
            EXPECT_EQ(sent[0].items, r.items) << r.name;
            Answer(answer);
            const bool taken = answer == 0x20;
            EXPECT_EQ(Db_getval(wkrt_mode_params1), taken ? r.items[0].second : 0xFFFF) << r.name << ", taken " << taken;
            EXPECT_EQ(Db_getval(wkrt_mode_params2), taken && r.items.size() > 1 ? r.items[1].second : r.word2)
                << r.name << ", taken " << taken;
        }
    }
}

// The number an item carries: a float object's bits read as a float, a whole-number object's
// value as it is, either divided by the object's scale (tenths travel as whole numbers).
float Number_of(const item& i)
{
    const octl_object& o = Node_type(NODE_TYPE_RTC)->objects[i.first];
    float f = float(i.second);
    if (o.wire_type == OCTL_WIRE_FLOAT) std::memcpy(&f, &i.second, sizeof f);
    return o.scale > 1 ? f / float(o.scale) : f;
}

// A sensor's offset and value go to the objects of the input's configured type (the sixth input
// here; the other unit's sixth input has another type). CO2 travels as a whole number; the
// offsets are kept here once taken, of the values only the target adjustment's.
TEST_F(HvacPuts, SensorOffsetAndValueObjectsByType)
{
    const struct {
        int32_t type;
        int offset_object;  // -1: none
        uint16_t offset_pnum;
        int value_object;
    } types[] = {
        {1, 69, wkrt_ofst_return_temp, 79},   {2, 68, wkrt_ofst_supply_temp, 78},
        {3, 65, wkrt_ofst_zone1_temp, 75},    {4, 66, wkrt_ofst_zone2_temp, 76},
        {5, 67, wkrt_ofst_outside_temp, 77},  {6, 62, wkrt_ofst_zone1_humid, 72},
        {7, 63, wkrt_ofst_zone2_humid, 73},   {8, 64, wkrt_ofst_outside_humid, 74},
        {9, 287, wkrt_co2_ofst, 286},         {10, 338, wkrt_ofst_outside_dewpt, 337},
        {11, -1, 0, 316},                     {0, -1, 0, -1},
        {12, -1, 0, -1},
    };
    Set(RTC_SI_type_pnum(6), 3, 2);
    for (const auto& t : types) {
        Set(RTC_SI_type_pnum(6), t.type, 1);
        const bool co2 = t.type == 9;
        // The offset.
        sent.clear();
        if (t.offset_pnum) Set(t.offset_pnum, 0);
        Line(0, 6);
        if (co2) Enter(40);
        else Enter_float(3.0f);
        msg_line.text[0] = 0;
        Put(Put_RTC_si_offset);
        if (t.offset_object < 0) {
            EXPECT_TRUE(sent.empty()) << "type " << t.type;
            // Refused in words, not dropped.
            EXPECT_EQ(Message(), "Not configured") << "type " << t.type;
        } else {
            ASSERT_EQ(sent.size(), 1u) << "type " << t.type;
            ASSERT_EQ(sent[0].items.size(), 1u) << "type " << t.type;
            EXPECT_EQ(sent[0].items[0].first, t.offset_object) << "type " << t.type;
            EXPECT_FLOAT_EQ(Number_of(sent[0].items[0]), co2 ? 40.0f : 3.0f) << "type " << t.type;
            Answer(0x20);
            EXPECT_FLOAT_EQ(Db_getfval(t.offset_pnum), co2 ? 40.0f : 3.0f) << "type " << t.type;
        }
        // The value.
        sent.clear();
        ASSERT_EQ(Db_putfval(1.0f, wkrt_tgt_adjust_value), AOK);
        Set(wkrt_man_set_outside_dewpt, 9);
        if (co2) Enter(800);
        else Enter_float(4.0f);
        msg_line.text[0] = 0;
        Put(Put_RTC_si_current_val);
        if (t.value_object < 0) {
            EXPECT_TRUE(sent.empty()) << "type " << t.type;
            EXPECT_EQ(Message(), "Not configured") << "type " << t.type;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << "type " << t.type;
        ASSERT_EQ(sent[0].items.size(), 1u) << "type " << t.type;
        EXPECT_EQ(sent[0].items[0].first, t.value_object) << "type " << t.type;
        EXPECT_FLOAT_EQ(Number_of(sent[0].items[0]), co2 ? 800.0f : 4.0f) << "type " << t.type;
        Answer(0x20);
        EXPECT_FLOAT_EQ(Db_getfval(wkrt_tgt_adjust_value), t.type == 11 ? 4.0f : 1.0f) << "type " << t.type;
        EXPECT_EQ(Db_getval(wkrt_man_set_outside_dewpt), 9) << "type " << t.type << ": the controller keeps the value";
    }
}

// Shown in Celsius, a sensor's value goes to the controller in Fahrenheit (a humidity as typed),
// and a temperature offset as a difference: 2.5 C is 4.5 F, not 36.5 F.
TEST_F(HvacPuts, SensorOffsetAndValueInCelsius)
{
    const int32_t temp_units = Db_getval(syst_mmiunits_temp);
    Set(syst_mmiunits_temp, 4);  // Celsius
    const struct {
        const char* name;
        void (*member)();
        int32_t type;
        float typed, sent;
        uint16_t kept;  // 0: nothing kept
    } rows[] = {
        {"supply offset", Put_RTC_si_offset, 2, 2.5f, 4.5f, wkrt_ofst_supply_temp},
        {"zone 2 humidity offset", Put_RTC_si_offset, 7, 2.5f, 2.5f, wkrt_ofst_zone2_humid},
        {"return temperature", Put_RTC_si_current_val, 1, 20.0f, 68.0f, 0},
        {"outside dew point", Put_RTC_si_current_val, 10, 20.0f, 68.0f, 0},
        {"outside humidity", Put_RTC_si_current_val, 8, 20.0f, 20.0f, 0},
        {"zone 1 humidity", Put_RTC_si_current_val, 6, 20.0f, 20.0f, 0},
        {"outside temperature", Put_RTC_si_current_val, 5, 20.0f, 68.0f, 0},
        {"target adjustment", Put_RTC_si_current_val, 11, 5.0f, 41.0f, wkrt_tgt_adjust_value},
    };
    for (const auto& r : rows) {
        sent.clear();
        Set(RTC_SI_type_pnum(3), r.type, 1);
        Line(0, 3);
        Enter_float(r.typed);
        Put(r.member);
        ASSERT_EQ(sent.size(), 1u) << r.name;
        ASSERT_EQ(sent[0].items.size(), 1u) << r.name;
        EXPECT_NEAR(Number_of(sent[0].items[0]), r.sent, 0.01) << r.name;
        Answer(0x20);
        if (r.kept) {
            EXPECT_NEAR(Db_getfval(r.kept), r.sent, 0.01) << r.name;
        }
    }
    Set(syst_mmiunits_temp, temp_units);
}

TEST_F(HvacPuts, SensorTypeChoices)
{
    struct row {
        const char* name;
        int input;
        int32_t v;
        std::vector<std::pair<int, int32_t>> others;  // input, type
        bool accepted;
    } rows[] = {
        {"CO2 on input 5", 5, 9, {}, false},
        {"CO2 on input 2", 2, 9, {}, true},
        {"CO2 on input 2 while input 6 senses it", 2, 9, {{6, 9}}, false},
        {"a type another input has", 3, 1, {{1, 1}}, false},
        {"target adjustment is never chosen here", 3, 11, {}, false},
        {"none, whatever the others", 3, 0, {{1, 1}}, true},
        {"a type the other unit's input has", 3, 1, {}, true},
        {"the input's own type again", 3, 4, {}, true},
        {"an input 8 type on input 1", 1, 5, {{8, 6}}, true},
        {"a type input 8 has, on input 1", 1, 6, {{8, 6}}, false},
    };
    for (const row& r : rows) {
        for (int n = 1; n <= 8; ++n) Set(RTC_SI_type_pnum(n), 0, 1);
        for (int n = 1; n <= 8; ++n) Set(RTC_SI_type_pnum(n), 1, 2);  // the other unit: no guide
        for (auto [n, t] : r.others) Set(RTC_SI_type_pnum(n), t, 1);
        Set(RTC_SI_type_pnum(r.input), 4, 1);
        Set(rtc_si_config, 1, 1, r.input);
        Line(RTC_SI_type_pnum(r.input), uint16_t(r.input));
        Enter(r.v);
        Put(Save_RTC_SI_type_cfg);
        EXPECT_EQ(Db_getval(RTC_SI_type_pnum(r.input), 1), r.accepted ? r.v : 4) << r.name;
        EXPECT_EQ(Db_getval(rtc_si_config, 1, r.input), r.accepted ? 0 : 1) << r.name;
    }

    // The configuration screen's humidity line edits input 2's type with no item offset: the
    // line's parameter names the input, which may take CO2.
    for (int n = 1; n <= 8; ++n) Set(RTC_SI_type_pnum(n), 0, 1);
    Set(rtc_si2_type_cfg, 6, 1);
    Set(rtc_si_config, 1, 1, 2);
    Line(rtc_si2_type_cfg, 0);
    Enter(9);
    Put(Save_RTC_SI_type_cfg);
    EXPECT_EQ(Db_getval(rtc_si2_type_cfg, 1), 9);
    EXPECT_EQ(Db_getval(rtc_si_config, 1, 2), 0);

    // An input that holds the target adjustment keeps it: no other type replaces it, not even
    // none.
    for (int32_t v : {0, 3}) {
        for (int n = 1; n <= 8; ++n) Set(RTC_SI_type_pnum(n), 0, 1);
        Set(RTC_SI_type_pnum(6), 11, 1);
        Set(rtc_si_config, 1, 1, 6);
        Line(RTC_SI_type_pnum(6), 6);
        Enter(v);
        Put(Save_RTC_SI_type_cfg);
        EXPECT_EQ(Db_getval(RTC_SI_type_pnum(6), 1), 11) << v;
        EXPECT_EQ(Db_getval(rtc_si_config, 1, 6), 1) << v;
    }
}

// The last lines of the cooling targets are the precooling coils' enable temperatures: the first
// coil's line writes the first coil's, the second coil's line the second one, and a third or
// later coil's line nothing, which it says ("Invalid: not accepted"); any line of a unit
// without coils is a stage target.
TEST_F(HvacPuts, CoolingTargetLinesOfPrecoolingCoils)
{
    const struct {
        int32_t stages, coils;
        uint16_t o;
        uint16_t written;  // hvcl_target (stage o), a coil's enable temperature, or 0: none
    } rows[] = {
        {4, 2, 2, hvcl_target},
        {4, 2, 3, hvcl_precond1_enable_tmp},
        {4, 2, 4, hvcl_precond2_enable_tmp},
        {4, 3, 2, hvcl_precond1_enable_tmp},
        {4, 3, 3, hvcl_precond2_enable_tmp},
        {4, 3, 4, 0},
        {6, 4, 5, 0},
        {6, 4, 6, 0},
        {2, 0, 3, hvcl_target},
        {3, 1, 3, hvcl_precond1_enable_tmp},
    };
    for (const auto& r : rows) {
        Set(hvcl_num_of_cool_stages, r.stages, 1);
        Set(hvcl_num_precond_coils, r.coils, 1);
        Set(hvcl_num_of_cool_stages, 0, 2);  // the other unit has no stages
        for (int s = 1; s <= 3; ++s) ASSERT_EQ(Db_putfval(50.0f, hvcl_target, 1, s), AOK);
        ASSERT_EQ(Db_putfval(50.0f, hvcl_target, 1, 4), AOK);
        ASSERT_EQ(Db_putfval(50.0f, hvcl_precond1_enable_tmp, 1), AOK);
        ASSERT_EQ(Db_putfval(50.0f, hvcl_precond2_enable_tmp, 1), AOK);
        ASSERT_EQ(Db_putfval(50.0f, hvcl_precond1_enable_tmp, 2), AOK);
        Line(hvcl_target, r.o);
        Enter_float(61.0f);
        msg_line.text[0] = 0;
        Put(Put_cool_target);
        const std::string name = std::to_string(r.stages) + " stages, " + std::to_string(r.coils) + " coils, line " +
                                 std::to_string(r.o);
        for (int s = 1; s <= 4; ++s)
            EXPECT_FLOAT_EQ(Db_getfval(hvcl_target, 1, s), r.written == hvcl_target && s == r.o ? 61.0f : 50.0f)
                << name << ": stage " << s;
        EXPECT_FLOAT_EQ(Db_getfval(hvcl_precond1_enable_tmp, 1), r.written == hvcl_precond1_enable_tmp ? 61.0f : 50.0f)
            << name;
        EXPECT_FLOAT_EQ(Db_getfval(hvcl_precond2_enable_tmp, 1), r.written == hvcl_precond2_enable_tmp ? 61.0f : 50.0f)
            << name;
        EXPECT_FLOAT_EQ(Db_getfval(hvcl_precond1_enable_tmp, 2), 50.0f) << name;
        EXPECT_EQ(Message(), r.written == 0 ? "Invalid: not accepted" : "") << name;
    }
}

TEST_F(HvacPuts, StageCountsAndPrecoolingCoils)
{
    Set(hvcl_num_of_cool_stages, 4, 1);
    Set(hvcl_num_precond_coils, 1, 1);
    for (uint16_t o = 1; o <= 4; ++o) {
        Line(hvcl_target, o);
        Enter_float(60.0f + o);
        Put(Put_cool_target);
    }
    for (int o = 1; o <= 3; ++o) EXPECT_FLOAT_EQ(Db_getfval(hvcl_target, 1, o), 60.0f + o) << "stage " << o;
    EXPECT_FLOAT_EQ(Db_getfval(hvcl_precond1_enable_tmp, 1), 64.0f);

    struct row {
        const char* name;
        uint16_t pnum;
        int32_t v, co2_out, night_mode;
        bool stored;
    } rows[] = {
        {"two cooling stages", hvcl_num_of_cool_stages, 2, 1, 1, true},
        {"three cooling stages, third relay free", hvcl_num_of_cool_stages, 3, 0, 1, true},
        {"three cooling stages, third relay drives CO2", hvcl_num_of_cool_stages, 3, 1, 0, false},
        {"three heating stages, third relay in night mode", hvht_num_of_aux_heat_stages, 3, 0, 1, false},
        {"four stages", hvcl_num_of_cool_stages, 4, 0, 0, false},
    };
    for (const row& r : rows) {
        Set(r.pnum, 1, 1);
        Set(rtc_dmpr_cool3_is_co2_out, r.co2_out, 1);
        Set(rtc_dmpr_use_night_mode, r.night_mode, 1);
        Line(r.pnum);
        Enter(r.v);
        Put(Put_rtc_stages);
        EXPECT_EQ(Db_getval(r.pnum, 1), r.stored ? r.v : 1) << r.name;
    }
}

// The cooling stage count confirmed on its own line is never written: with no stage the page
// has nothing to go on to, with stages it keeps its next page.
TEST_F(HvacPuts, ConfirmingTheCoolingStagesStoresNothing)
{
    constexpr uint16_t NEXT = 6001;
    const struct {
        int32_t stages, entered;
        uint16_t next_page;
    } rows[] = {{2, 1, NEXT}, {2, 0, NEXT}, {0, 3, 0}, {0, 0, 0}};
    for (const auto& r : rows) {
        Set(hvcl_num_of_cool_stages, r.stages, 1);
        screen_copy.next_page = NEXT;
        Line(hvcl_num_of_cool_stages);
        Enter(r.entered);
        Put(Check_for_no_cooling_stages);
        EXPECT_EQ(Db_getval(hvcl_num_of_cool_stages, 1), r.stages) << r.stages << " stages, " << r.entered << " entered";
        EXPECT_EQ(screen_copy.next_page, r.next_page) << r.stages << " stages, " << r.entered << " entered";
    }
}

// The cross-checks of the unit's settings: what each member stores (or leaves) for an entry.
TEST_F(HvacPuts, UnitSettingChecks)
{
    struct row {
        const char* name;
        void (*member)();
        uint16_t pnum, o;
        std::vector<std::pair<uint16_t, int32_t>> settings;  // at unit 1
        int32_t v;
        uint16_t check;  // parameter read back at unit 1 (o as a second index when set)
        int32_t want;
    } rows[] = {
        {"no heat stages becomes one", Aux_heat_save_num_stages, hvht_num_of_aux_heat_stages, 0, {}, 0,
         hvht_num_of_aux_heat_stages, 1},
        {"low fire below the valve minimum", Aux_heat_save_low_fire_pos, hvht_gas_valve_low_fire_pos, 0,
         {{hvht_gas_valve_min_open, 20}, {hvht_gas_valve_low_fire_pos, 30}}, 10, hvht_gas_valve_low_fire_pos, 30},
        {"low fire at the valve minimum", Aux_heat_save_low_fire_pos, hvht_gas_valve_low_fire_pos, 0,
         {{hvht_gas_valve_min_open, 20}}, 20, hvht_gas_valve_low_fire_pos, 20},
        {"cooling setback off drops its schedules", Save_night_setback, hvcl_nsetbk_enable, 0,
         {{hvcl_nsetbk_enable, 1}, {hvcl_nsetbk_num_of_scheds, 2}}, 0, hvcl_nsetbk_num_of_scheds, 0},
        {"dehumidification by cooling without cooling stages", Save_RTC_dehumid_type, hvdh_type, 0,
         {{hvcl_num_of_cool_stages, 0}, {hvdh_type, 0}}, 1, hvdh_type, 0},
        {"dehumidification by cooling with a cooling stage", Save_RTC_dehumid_type, hvdh_type, 0,
         {{hvcl_num_of_cool_stages, 1}, {hvdh_type, 0}}, 1, hvdh_type, 1},
        {"damper lockout by humidity", Set_rtc_damper_lockout, hvdm_amb_lockout_enable, 2,
         {{hvdm_amb_lockout_enable, 1}}, 1, hvdm_amb_lockout_enable, 3},
        {"damper lockout by temperature off", Set_rtc_damper_lockout, hvdm_amb_lockout_enable, 1,
         {{hvdm_amb_lockout_enable, 3}}, 0, hvdm_amb_lockout_enable, 2},
        {"damper lockout by CO2 temperature", Set_rtc_damper_lockout, hvdm_amb_lockout_enable, 4,
         {{hvdm_amb_lockout_enable, 0}}, 1, hvdm_amb_lockout_enable, 8},
        {"damper lockout by the third line", Set_rtc_damper_lockout, hvdm_amb_lockout_enable, 3,
         {{hvdm_amb_lockout_enable, 1}}, 1, hvdm_amb_lockout_enable, 5},
        {"heating setback off drops its schedules", Save_night_setback, hvht_nsetbk_enable, 0,
         {{hvht_nsetbk_enable, 1}, {hvht_nsetbk_num_of_scheds, 2}, {hvcl_nsetbk_num_of_scheds, 3}}, 0,
         hvht_nsetbk_num_of_scheds, 0},
        {"heating setback off keeps the cooling schedules", Save_night_setback, hvht_nsetbk_enable, 0,
         {{hvht_nsetbk_enable, 1}, {hvht_nsetbk_num_of_scheds, 2}, {hvcl_nsetbk_num_of_scheds, 3}}, 0,
         hvcl_nsetbk_num_of_scheds, 3},
        {"two heat stages stay two", Aux_heat_save_num_stages, hvht_num_of_aux_heat_stages, 0, {}, 2,
         hvht_num_of_aux_heat_stages, 2},
    };
    for (const row& r : rows) {
        for (auto [pnum, v] : r.settings) Set(pnum, v, 1);
        Line(r.pnum, r.o);
        Enter(r.v);
        Put(r.member);
        EXPECT_EQ(Db_getval(r.check, 1), r.want) << r.name;
    }

    // The damper's control method other than none is kept only while the unit's temperature
    // control is not analog.
    const struct {
        int32_t analog, v, want;
    } dampers[] = {{1, 2, 7}, {1, 0, 0}, {0, 2, 2}};
    for (const auto& d : dampers) {
        Set(rtc_temp_cntl, d.analog);
        Set(hvdm_cntl_mthd, 7, 1);
        Line(hvdm_cntl_mthd);
        Enter(d.v);
        Put(Save_RTC_dmpr_ctrl);
        EXPECT_EQ(Db_getval(hvdm_cntl_mthd, 1), d.want) << "analog " << d.analog << ", " << d.v;
    }
    Set(rtc_temp_cntl, 0);

    // A configuration state other than 0 needs a sensor type on the input; 0 is always taken.
    const struct {
        int32_t type, before, v, want;
    } states[] = {{0, 0, 1, 0}, {3, 0, 1, 1}, {0, 1, 0, 0}};
    for (const auto& c : states) {
        Set(RTC_SI_type_pnum(5), c.type, 1);
        Set(rtc_si_config, c.before, 1, 5);
        Line(rtc_si_config, 5);
        Enter(c.v);
        Put(Save_RTC_SI_config_state);
        EXPECT_EQ(Db_getval(rtc_si_config, 1, 5), c.want) << "type " << c.type << ", " << c.v;
    }
}

// A choice the unit cannot take says so on the message line ("Invalid: not accepted") and keeps
// the value it had; a choice taken says nothing.
TEST_F(HvacPuts, RefusedChoicesSaySo)
{
    const struct {
        const char* name;
        void (*member)();
        uint16_t pnum, o;
        std::vector<std::pair<uint16_t, int32_t>> settings;  // at unit 1; o as a second index for rtc_si_config
        int32_t v;
        bool refused;
    } rows[] = {
        {"configured, input without a type", Save_RTC_SI_config_state, rtc_si_config, 3,
         {{rtc_si3_type_cfg, 0}, {rtc_si_config, 0}}, 1, true},
        {"received, input without a type", Save_RTC_SI_config_state, rtc_si_config, 3,
         {{rtc_si3_type_cfg, 0}, {rtc_si_config, 1}}, 2, true},
        {"configured, input with a type", Save_RTC_SI_config_state, rtc_si_config, 3,
         {{rtc_si3_type_cfg, 4}, {rtc_si_config, 0}}, 1, false},
        {"not configured, input without a type", Save_RTC_SI_config_state, rtc_si_config, 3,
         {{rtc_si3_type_cfg, 0}, {rtc_si_config, 1}}, 0, false},
        {"second input: the first input's type", Save_RTC_SI_type_cfg, rtc_si2_type_cfg, 0,
         {{rtc_si1_type_cfg, 6}, {rtc_si2_type_cfg, 7}}, 6, true},
        {"second input: a free type", Save_RTC_SI_type_cfg, rtc_si2_type_cfg, 0,
         {{rtc_si1_type_cfg, 6}, {rtc_si2_type_cfg, 7}}, 5, false},
        {"dehumidify by cooling without cooling stages", Save_RTC_dehumid_type, hvdh_type, 0,
         {{hvcl_num_of_cool_stages, 0}, {hvdh_type, 0}}, 1, true},
        {"dehumidify by cooling with a cooling stage", Save_RTC_dehumid_type, hvdh_type, 0,
         {{hvcl_num_of_cool_stages, 1}, {hvdh_type, 0}}, 1, false},
    };
    for (const auto& r : rows) {
        for (auto [pnum, v] : r.settings) {
            if (pnum == rtc_si_config) Set(pnum, v, 1, r.o);
            else Set(pnum, v, 1);
        }
        const int32_t before = r.pnum == rtc_si_config ? Db_getval(r.pnum, 1, r.o) : Db_getval(r.pnum, 1);
        msg_line.text[0] = 0;
        Line(r.pnum, r.o);
        Enter(r.v);
        Put(r.member);
        const int32_t after = r.pnum == rtc_si_config ? Db_getval(r.pnum, 1, r.o) : Db_getval(r.pnum, 1);
        EXPECT_EQ(after, r.refused ? before : r.v) << r.name;
        EXPECT_EQ(Message(), r.refused ? "Invalid: not accepted" : "") << r.name;
    }
}

TEST_F(HvacPuts, RooftopSettingsMirrorIntoTheUnit)
{
    Line(wkrt_cool1);
    Enter(1);
    Put(Write_RTC_cool_predelay);
    ASSERT_EQ(sent.size(), 1u);
    Answer(0x20);
    EXPECT_EQ(Db_getval(hvcl_predelay_interval, 1), 1);
    EXPECT_EQ(Db_getval(wkrt_cool1), 1);

    // In humidity mode the unit keeps tenths; the controller takes the value as entered.
    sent.clear();
    ASSERT_FALSE(Control_dewpoint());
    Line(wkrt_cool2);
    Enter(5);
    Put(Write_RTC_dehumid_nsbk_ofs);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{wkrt_cool2 - 2300, 5}}));
    Answer(0x20);
    EXPECT_EQ(Db_getval(hvdh_humid_nsetbk_offset, 1), 50);
    EXPECT_EQ(Db_getval(wkrt_cool2), 5);
}

// Each rooftop setting line keeps what its controller took in its own setting of the unit (the
// stage of the line's column where the setting has stages); the dehumidification lines choose
// the dew point or the humidity setting by the control in use.
TEST_F(HvacPuts, EachRooftopSettingKeepsItsOwnUnitSetting)
{
    const struct {
        void (*member)();
        const char* name;
        uint16_t setting;
        bool staged, dewpoint;
        float kept;  // what the setting keeps of 61.5 (a float) or 17 (a whole number)
    } rows[] = {
        {Write_RTC_cool_target, "cool target", hvcl_target, true, false, 61.5f},
        {Write_RTC_cool_tgt_diff, "cool target diff", hvcl_target_deadband, false, false, 61.5f},
        {Write_RTC_cool_predelay, "cool pre delay", hvcl_predelay_interval, true, false, 17},
        {Write_RTC_cool_postdelay, "cool post delay", hvcl_postdelay_interval, true, false, 17},
        {Write_RTC_cool_amb_lock, "cool ambient lockout", hvcl_amb_lockout_sp, false, false, 61.5f},
        {Write_RTC_cool_nsbk_ovr, "cool setback override", hvcl_nsetbk_override_dur, false, false, 17},
        {Write_RTC_cool_nsbk_ofs, "cool setback offset", hvcl_nsetbk_offset, false, false, 61.5f},
        {Write_RTC_heat_target, "heat target", hvht_aux_target, true, false, 61.5f},
        {Write_RTC_heat_tgt_diff, "heat target diff", hvht_target_deadband, false, false, 61.5f},
        {Write_RTC_heat_predelay, "heat pre delay", hvht_aux_predelay_interval, true, false, 17},
        {Write_RTC_heat_postdelay, "heat post delay", hvht_aux_postdelay_interval, true, false, 17},
        {Write_RTC_heat_amb_lock, "heat ambient lockout", hvht_aux_amb_lockout_sp, false, false, 61.5f},
        {Write_RTC_heat_nsbk_ovr, "heat setback override", hvht_nsetbk_override_dur, false, false, 17},
        {Write_RTC_heat_nsbk_ofs, "heat setback offset", hvht_nsetbk_offset, false, false, 61.5f},
        {Write_RTC_dehumid_predelay, "dehumidify pre delay", hvdh_predelay_interval, true, false, 17},
        {Write_RTC_dehumid_postdelay, "dehumidify post delay", hvdh_postdelay_interval, true, false, 17},
        {Write_RTC_dehumid_lo_limit, "dehumidify low limit", hvdh_cool_lolim_target, false, false, 61.5f},
        {Write_RTC_dehumid_nsbk_ofs, "humidity setback offset", hvdh_humid_nsetbk_offset, false, false, 170},
        {Write_RTC_dehumid_nsbk_ofs, "dew point setback offset", hvdh_dewpt_nsetbk_offset, false, true, 61.5f},
        {Write_RTC_dehumid_tgt_diff, "humidity target diff", hvdh_humid_target_deadband, false, false, 17},
        {Write_RTC_dehumid_tgt_diff, "dew point target diff", hvdh_dewpt_target_deadband, false, true, 61.5f},
        {Write_RTC_dehumid_target, "humidity target", hvdh_humid_target, true, false, 17},
        {Write_RTC_dehumid_target, "dew point target", hvdh_dewpt_target, true, true, 61.5f},
    };
    const uint16_t others[] = {hvcl_target, hvcl_target_deadband, hvcl_amb_lockout_sp, hvcl_nsetbk_offset,
                               hvht_aux_target, hvht_target_deadband, hvht_aux_amb_lockout_sp, hvht_nsetbk_offset,
                               hvdh_cool_lolim_target, hvdh_dewpt_nsetbk_offset, hvdh_dewpt_target_deadband,
                               hvdh_dewpt_target};
    const uint16_t whole[] = {hvcl_predelay_interval, hvcl_postdelay_interval, hvcl_nsetbk_override_dur,
                              hvht_aux_predelay_interval, hvht_aux_postdelay_interval, hvht_nsetbk_override_dur,
                              hvdh_predelay_interval, hvdh_postdelay_interval, hvdh_humid_nsetbk_offset,
                              hvdh_humid_target_deadband, hvdh_humid_target};
    for (const auto& r : rows) {
        Set(hvdh_type, 1, 1);
        Set(hvdh_cntl_mthd, r.dewpoint ? 2 : 0, 1);
        ASSERT_EQ(bool(Control_dewpoint()), r.dewpoint) << r.name;
        // Every setting starts at 9, stages 1 to 3 of both units.
        for (int u = 1; u <= 2; ++u)
            for (int st = 1; st <= 3; ++st) {
                for (uint16_t p : others) Db_putfval(9.0f, p, u, st), Db_putfval(9.0f, p, u);
                for (uint16_t p : whole) Db_putval(9, p, u, st), Db_putval(9, p, u);
            }
        const bool is_float = r.kept == 61.5f;
        sent.clear();
        Line(is_float ? wkrt_cool1_tgt : wkrt_cool1_predelay, r.staged ? 2 : 0);  // a stage's column, or none
        if (is_float) Enter_float(61.5f);
        else Enter(17);
        Put(r.member);
        ASSERT_EQ(sent.size(), 1u) << r.name;
        Answer(0x20);
        for (uint16_t p : others)
            for (int st = 1; st <= 3; ++st) {
                const bool mine = p == r.setting && (!r.staged || st == 2);
                EXPECT_FLOAT_EQ(Db_getfval(p, 1, st), mine ? r.kept : 9.0f) << r.name << ": " << p << " stage " << st;
                EXPECT_FLOAT_EQ(Db_getfval(p, 2, st), 9.0f) << r.name << ": " << p << " of the other unit";
            }
        for (uint16_t p : whole)
            for (int st = 1; st <= 3; ++st) {
                const bool mine = p == r.setting && (!r.staged || st == 2);
                EXPECT_EQ(Db_getval(p, 1, st), mine ? int32_t(r.kept) : 9) << r.name << ": " << p << " stage " << st;
                EXPECT_EQ(Db_getval(p, 2, st), 9) << r.name << ": " << p << " of the other unit";
            }
    }
}

// A write that went out is kept only when the controller takes it: a refusal, no answer within
// the time-out, or a second write while the first still waits keeps neither the rooftop value
// nor the unit's setting, and the message line says what happened.
TEST_F(HvacPuts, RooftopWriteIsKeptOnlyWhenTheControllerTakesIt)
{
    const struct {
        const char* name;
        int answer;  // reply status, or -1: none (time-out), -2: a second write meanwhile
        bool kept;
        const char* message;
    } ends[] = {
        {"taken", 0x20, true, "Operation Successful"},
        {"refused", 0x22, false, "Operation Failed. Input denied."},
        {"no answer", -1, false, "Operation Failed. Time out."},
        {"link busy", -2, false, "Operation Failed"},
    };
    int32_t typed = 20;
    for (const auto& e : ends) {
        ++typed;
        Set(wkrt_cool1, 7);
        Set(hvcl_predelay_interval, 9, 1, 1);
        sent.clear();
        node_request = {};
        Line(wkrt_cool1, 1);
        Enter(typed);
        Put(Write_RTC_cool_predelay);
        ASSERT_EQ(sent.size(), 1u) << e.name;
        EXPECT_EQ(Db_getval(wkrt_cool1), 7) << e.name << ": nothing is kept before the answer";
        if (e.answer >= 0) {
            Answer(uint8_t(e.answer));
        } else if (e.answer == -1) {
            ASSERT_EQ(Run("advance 40\n"), 0);
        } else {
            // Another line's write while the first waits is refused and not sent.
            Set(wkrt_cool2, 4);
            Line(wkrt_cool2, 2);
            Enter(3);
            Put(Write_RTC_cool_predelay);
            EXPECT_EQ(sent.size(), 1u) << e.name;
            EXPECT_EQ(Db_getval(wkrt_cool2), 4) << e.name;
        }
        EXPECT_EQ(Message().substr(0, std::strlen(e.message)), e.message) << e.name;
        EXPECT_EQ(Db_getval(wkrt_cool1), e.kept ? typed : 7) << e.name;
        EXPECT_EQ(Db_getval(hvcl_predelay_interval, 1, 1), e.kept ? typed : 9) << e.name;
        if (e.answer == -2) Answer(0x20);  // the first write, taken late
    }
}

// A write the unit's controller never gets (no address, or the field network down so the
// router drops it) is refused: neither the rooftop value nor the unit's setting takes it.
TEST_F(HvacPuts, RefusedRooftopWriteKeepsNothing)
{
    const struct {
        const char* name;
        uint16_t pnum;
        int32_t value;
    } refusals[] = {
        {"no address", rtc_addr, 0},
        {"field network down", syst_io_network_status, 0},
    };
    for (const auto& r : refusals) {
        const int32_t kept = r.pnum == rtc_addr ? Db_getval(rtc_addr, 1) : Db_getval(syst_io_network_status);
        if (r.pnum == rtc_addr) Set(rtc_addr, r.value, 1);
        else Set(syst_io_network_status, r.value);
        sent.clear();
        Set(wkrt_cool1, 7);
        const int32_t setting = Db_getval(hvcl_predelay_interval, 1);
        Line(wkrt_cool1);
        Enter(setting + 3);
        Put(Write_RTC_cool_predelay);
        EXPECT_TRUE(sent.empty()) << r.name;
        EXPECT_EQ(Db_getval(wkrt_cool1), 7) << r.name;
        EXPECT_EQ(Db_getval(hvcl_predelay_interval, 1), setting) << r.name;
        // The humidity offset, kept in tenths by the unit, is refused the same way.
        const int32_t offset = Db_getval(hvdh_humid_nsetbk_offset, 1);
        Line(wkrt_cool1);
        Enter(2);
        Put(Write_RTC_dehumid_nsbk_ofs);
        EXPECT_EQ(Db_getval(wkrt_cool1), 7) << r.name;
        EXPECT_EQ(Db_getval(hvdh_humid_nsetbk_offset, 1), offset) << r.name;
        if (r.pnum == rtc_addr) Set(rtc_addr, kept, 1);
        else Set(syst_io_network_status, kept);
    }
}

TEST_F(HvacPuts, AnalogControlIsConfirmedFirst)
{
    // Only analog control asks; any other choice is stored at once.
    for (int32_t v : {0, 2}) {
        Set(rtc_temp_cntl, 1);
        Line(rtc_temp_cntl);
        Enter(v);
        Put(Save_RTC_temp_cntl);
        EXPECT_FALSE(draw_messagebox) << v;
        if (v == 0) {
            EXPECT_EQ(Db_getval(rtc_temp_cntl), 0);
        }
    }
    for (auto [key, want] : {std::pair{'2', 0}, {'1', 1}}) {
        Set(rtc_temp_cntl, 0);
        Line(rtc_temp_cntl);
        Enter(1);
        Put(Save_RTC_temp_cntl);
        ASSERT_TRUE(draw_messagebox);
        EXPECT_NE(std::strstr(msg_box.text, "analog control"), nullptr);
        EXPECT_EQ(Db_getval(rtc_temp_cntl), 0) << "nothing is stored before the answer";
        EXPECT_EQ(msg_box.key_callback(uint8_t('7')), 0);
        EXPECT_FALSE(erase_messagebox) << "other keys leave the box open";
        msg_box.key_callback(uint8_t(key));
        EXPECT_TRUE(erase_messagebox);
        EXPECT_EQ(Db_getval(rtc_temp_cntl), want) << key;
        ASSERT_EQ(Run("advance 1\n"), 0);
    }
}

// Clearing the fan lock-out or the filter timers is kept, dated and audited (naming the unit)
// only once the controller took it; a refusal keeps nothing and leaves no entry.
TEST_F(HvacPuts, ClearingTheFanLockoutAndFilterTimers)
{
    ASSERT_EQ(Db_puts("RTU 1", hvac_unit_name, 1), AOK);
    const struct {
        const char* name;
        void (*member)();
        std::vector<item> items;
        uint16_t phrase;
    } rows[] = {
        {"fan lock-out", Write_RTC_fan_clear, {{312, 1}}, MPH_Clearing_RTC_Fan_Lockout},
        {"filter timers", Write_RTC_filter_elapse, {{298, 0}, {299, 0}}, MPH_Clearing_RTC_FilterTimer},
    };
    for (const auto& r : rows) {
        for (uint8_t answer : {uint8_t(0x22), uint8_t(0x20)}) {
            const bool taken = answer == 0x20;
            sent.clear();
            Set(wkrt_fan_lockout_clear, 0);
            Set(wkrt_filter_timer_total, 500);
            Set(wkrt_filter_timer_runtime, 70);
            Set(rtc_filter_cleared, 0, 1);
            const uint16_t entries = Audit_last_entry();
            Line(wkrt_fan_lockout_clear);
            Enter(1);
            audit_mode = AUDIT_CHANGES;
            Put(r.member);
            EXPECT_EQ(audit_mode, AUDIT_NONE) << r.name;
            ASSERT_EQ(sent.size(), 1u) << r.name;
            EXPECT_EQ(sent[0].dst & 0xFF, RTC_NODE) << r.name;
            EXPECT_EQ(sent[0].items, r.items) << r.name;
            EXPECT_EQ(Audit_last_entry(), entries) << r.name << ": audited only once taken";
            Answer(answer);
            const bool fan = r.member == Write_RTC_fan_clear;
            EXPECT_EQ(Db_getval(wkrt_fan_lockout_clear), taken && fan ? 1 : 0) << r.name << ", taken " << taken;
            EXPECT_EQ(Db_getval(wkrt_filter_timer_total), taken && !fan ? 0 : 500) << r.name << ", taken " << taken;
            EXPECT_EQ(Db_getval(wkrt_filter_timer_runtime), taken && !fan ? 0 : 70) << r.name << ", taken " << taken;
            EXPECT_EQ(Db_getval(rtc_filter_cleared, 1) != 0, taken && !fan) << r.name << ", taken " << taken;
            if (!taken) {
                EXPECT_EQ(Audit_last_entry(), entries) << r.name << ": a refusal is not audited";
                continue;
            }
            EXPECT_NE(Audit_last_entry(), entries) << r.name;
            EXPECT_EQ(Audit_last_action(), r.phrase) << r.name;
            EXPECT_EQ(audit_mode, AUDIT_NONE) << r.name;
        }
    }
}

// Every write of a prepared record to the unit's controller is refused whole when it cannot go
// out: no address for the unit (input denied), the field network down, or a write still
// awaiting its answer. Nothing is sent, stored or audited, and the message line says so.
TEST_F(HvacPuts, RefusedRooftopRecordKeepsNothing)
{
    ASSERT_EQ(Db_puts("RTU 1", hvac_unit_name, 1), AOK);
    Set(RTC_SI_type_pnum(4), 11, 1);  // target adjustment: its value is kept here
    Set(RTC_SI_type_pnum(5), 9, 1);   // CO2: its offset is kept here
    const struct {
        const char* name;
        void (*member)();
        uint16_t o;
    } members[] = {
        {"relay output", Put_RTC_ro_auto_man, 2},       {"on/off input", Put_RTC_oi_auto_man, 2},
        {"all relays", Reset_RTC_ro_auto_man, 0},       {"all on/off inputs", Reset_RTC_oi_auto_man, 0},
        {"sensor mode", Put_RTC_si_auto_man, 4},        {"all sensors", Reset_RTC_si_auto_man, 0},
        {"sensor offset", Put_RTC_si_offset, 5},        {"sensor value", Put_RTC_si_current_val, 4},
        {"fan lock-out", Write_RTC_fan_clear, 0},       {"filter timers", Write_RTC_filter_elapse, 0},
    };
    const struct {
        const char* name;
        const char* message;
    } ways[] = {{"no address", "Operation Failed. Input denied."},
                {"network down", nullptr},
                {"a write awaited", "Operation Failed"}};
    const int32_t network = Db_getval(syst_io_network_status);
    for (const auto& w : ways) {
        for (const auto& m : members) {
            const std::string name = std::string(w.name) + ", " + m.name;
            node_request = {};
            sent.clear();
            // A write awaited: a rooftop setting sent and not answered yet.
            if (std::strcmp(w.name, "a write awaited") == 0) {
                Line(wkrt_cool1);
                Enter(3);
                Put(Put_rtc_fld);
                ASSERT_EQ(sent.size(), 1u) << name;
                sent.clear();
            }
            if (std::strcmp(w.name, "no address") == 0) Set(rtc_addr, 0, 1);
            if (std::strcmp(w.name, "network down") == 0) Set(syst_io_network_status, 0);
            Set(wkrt_mode_params1, 0x0F00);
            Set(wkrt_mode_params2, 0x00F0);
            Set(rtc_init_mode_params1, 0, 1);
            Set(rtc_init_mode_params2, 0, 1);
            Set(wkrt_fan, 5);
            Set(wkrt_oi2_proof, 5);
            Set(wkrt_co2_ofst, 40);
            ASSERT_EQ(Db_putfval(2.0f, wkrt_tgt_adjust_value), AOK);
            Set(wkrt_fan_lockout_clear, 0);
            Set(wkrt_filter_timer_total, 500);
            Set(rtc_filter_cleared, 0, 1);
            const uint16_t entries = Audit_last_entry();
            msg_line.text[0] = 0;
            Line(0, m.o);
            Enter(1);
            audit_mode = AUDIT_FORCED;
            Put(m.member);
            EXPECT_TRUE(sent.empty()) << name;
            EXPECT_EQ(audit_mode, AUDIT_NONE) << name;
            EXPECT_EQ(Audit_last_entry(), entries) << name;
            if (w.message) EXPECT_EQ(Message(), w.message) << name;
            else EXPECT_FALSE(Message().empty()) << name;
            EXPECT_EQ(Db_getval(wkrt_mode_params1), 0x0F00) << name;
            EXPECT_EQ(Db_getval(wkrt_mode_params2), 0x00F0) << name;
            EXPECT_EQ(Db_getval(rtc_init_mode_params1, 1), 0) << name;
            EXPECT_EQ(Db_getval(rtc_init_mode_params2, 1), 0) << name;
            EXPECT_EQ(Db_getval(wkrt_fan), 5) << name;
            EXPECT_EQ(Db_getval(wkrt_oi2_proof), 5) << name;
            EXPECT_EQ(Db_getval(wkrt_co2_ofst), 40) << name;
            EXPECT_FLOAT_EQ(Db_getfval(wkrt_tgt_adjust_value), 2.0f) << name;
            EXPECT_EQ(Db_getval(wkrt_fan_lockout_clear), 0) << name;
            EXPECT_EQ(Db_getval(wkrt_filter_timer_total), 500) << name;
            EXPECT_EQ(Db_getval(rtc_filter_cleared, 1), 0) << name;
            Set(rtc_addr, RTC_SLOT, 1);
            Set(syst_io_network_status, network);
        }
    }
}

// The receiver choice (wk52_dummy) holds no value of its own here, so the settings go to the
// selected controller.
TEST_F(HvacPuts, MainSwitchSettingsGoTogether)
{
    Line(wk52_mainswitch_fan, 3);
    Enter(1);
    Put(Enable_or_disable_shutdown);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dst & 0xFF, QRC_NODE);
    EXPECT_EQ(sent[0].sub, 0);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{106, 0}, {107, 0}, {108, 1}, {109, 0}}));
}

// A case controller's defrost state line: the manual defrost typed as 3 goes to the controller
// as its own code 4; the other states go as typed (no limit of concurrent defrosts is on).
TEST_F(HvacPuts, CaseDefrostStateThreeIsSentAsFour)
{
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 1;
    cur_dim.index[DIM_CA] = 1;
    Set(rfct_type, 2, 1, 1);
    Set(rfct_defr_auto_sched_enable, 0, 1);
    const struct {
        int32_t typed, sent;
    } rows[] = {{3, 4}, {2, 2}, {1, 1}};
    for (const auto& r : rows) {
        node_request = {};
        sent.clear();
        Line(wk52_manual_def);
        Enter(r.typed);
        Put(Put_521_defrost_status);
        ASSERT_EQ(sent.size(), 1u) << r.typed;
        EXPECT_EQ(sent[0].items, (std::vector<item>{{wk52_manual_def - 6000, r.sent}})) << r.typed;
    }
}

// Who receives the main-switch settings: the controller's group goes by the group id of its
// point as sub-address, all controllers by 255.
TEST_F(HvacPuts, MainSwitchSettingsGoToTheChosenReceivers)
{
    Set(octl_group_id, 6, BPINDEX, QRC_SLOT);
    const struct {
        int32_t receivers;
        int sub;
    } rows[] = {{1, 6}, {2, 255}};
    for (const auto& r : rows) {
        node_request = {};
        sent.clear();
        Set(wk52_dummy, r.receivers);
        Set(wk52_mainswitch_lite, 0);
        Line(wk52_mainswitch_lite, 2);
        Enter(1);
        Put(Enable_or_disable_shutdown);
        ASSERT_EQ(sent.size(), 1u) << r.receivers;
        EXPECT_EQ(sent[0].dst & 0xFF, QRC_NODE) << r.receivers;
        EXPECT_EQ(sent[0].sub, r.sub) << r.receivers;
        EXPECT_EQ(sent[0].items, (std::vector<item>{{106, 0}, {107, 1}, {108, 0}, {109, 0}})) << r.receivers;
        Answer(0x20);
        EXPECT_EQ(Db_getval(wk52_mainswitch_lite), 1) << r.receivers;
    }
    Set(wk52_dummy, 0);
}

// A case with no controller at its address: the setting is refused in words and the line keeps
// what it showed.
TEST_F(HvacPuts, MainSwitchSettingWithNoControllerIsNotKept)
{
    sel_list[0] = sel_list_entry{2, 1, 1, 2, 0};
    Line(wk52_mainswitch_fan, 3);
    Enter(1);
    Put(Enable_or_disable_shutdown);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Message().substr(0, 16), "Operation Failed");
    EXPECT_EQ(Db_getval(wk52_mainswitch_fan), 0);
}

// A main-switch setting is kept, and audited, only once the controller took it: a controller
// that refuses it, a field network that is down, or a write still awaiting its answer leave the
// setting as it was, and the last two send nothing and say so.
TEST_F(HvacPuts, MainSwitchSettingIsKeptOnlyOnceTheControllerTookIt)
{
    const struct {
        const char* name;
        int answer;  // the controller's answer, -1: nothing may go out
        bool kept;
    } ways[] = {
        {"taken", 0x20, true},
        {"refused by the controller", 0x22, false},
        {"field network down", -1, false},
        {"a write awaited", -1, false},
    };
    const int32_t network = Db_getval(syst_io_network_status);
    for (const auto& w : ways) {
        node_request = {};
        sent.clear();
        const bool awaited = std::strcmp(w.name, "a write awaited") == 0;
        if (awaited) {
            Line(wk52_defrost_run_today);
            Enter(3);
            Put(Put_521_fld);
            ASSERT_EQ(sent.size(), 1u) << w.name;
            sent.clear();
        }
        if (std::strcmp(w.name, "field network down") == 0) Set(syst_io_network_status, 0);
        Set(wk52_mainswitch_antisw, 0);
        const uint16_t entries = Audit_last_entry();
        msg_line.text[0] = 0;
        Line(wk52_mainswitch_antisw, 4);
        Enter(1);
        audit_mode = AUDIT_FORCED;
        Put(Enable_or_disable_shutdown);
        if (w.answer < 0) {
            EXPECT_TRUE(sent.empty()) << w.name;
            if (awaited) EXPECT_EQ(Message(), "Operation Failed") << w.name;
            else EXPECT_FALSE(Message().empty()) << w.name;
        } else {
            ASSERT_EQ(sent.size(), 1u) << w.name;
            EXPECT_EQ(sent[0].items, (std::vector<item>{{106, 0}, {107, 0}, {108, 0}, {109, 1}})) << w.name;
            EXPECT_EQ(Db_getval(wk52_mainswitch_antisw), 0) << w.name << ": nothing is kept before the answer";
            EXPECT_EQ(Audit_last_entry(), entries) << w.name << ": audited only once taken";
            Answer(uint8_t(w.answer));
        }
        EXPECT_EQ(Db_getval(wk52_mainswitch_antisw), w.kept ? 1 : 0) << w.name;
        if (w.kept) EXPECT_NE(Audit_last_entry(), entries) << w.name;
        else EXPECT_EQ(Audit_last_entry(), entries) << w.name;
        Set(syst_io_network_status, network);
    }
}

TEST_F(HvacPuts, CaseAlarmLimitsInMinutes)
{
    Set(list_bpindex, QRC_SLOT, 1);
    Set(alma_lo_case_temp, 65535, BPINDEX, QRC_SLOT);
    Set(alma_hi_case_temp, 65535, BPINDEX, QRC_SLOT);
    Put(Send_52x_alarm_data);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dst & 0xFF, QRC_NODE);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{39, 0}})) << "neither limit configured";

    sent.clear();
    Set(alma_lo_case_temp, 0, BPINDEX, QRC_SLOT);
    Set(acfg_time_count, 2, 1);
    Set(acfg_time_unit, 2, 1);
    Put(Send_52x_alarm_data);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].items.size(), 3u);
    EXPECT_EQ(sent[0].items[0].first, 41);
    EXPECT_EQ(sent[0].items[1], (item{44, 120})) << "two hours";
    EXPECT_EQ(sent[0].items[2], (item{39, 1}));
}

// Sending the alarm limits while a setting's write awaits its answer is refused: the write's
// answer still keeps the setting it carried.
TEST_F(HvacPuts, CaseAlarmLimitsWaitForTheWriteBeforeThem)
{
    Set(list_bpindex, QRC_SLOT, 1);
    Set(alma_lo_case_temp, 65535, BPINDEX, QRC_SLOT);
    Set(alma_hi_case_temp, 65535, BPINDEX, QRC_SLOT);
    Set(wk52_defrost_run_today, 0);
    Line(wk52_defrost_run_today);
    Enter(3);
    Put(Put_521_fld);
    ASSERT_EQ(sent.size(), 1u);
    sent.clear();
    msg_line.text[0] = 0;
    Put(Send_52x_alarm_data);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Message(), "Operation Failed");
    Answer(0x20);
    EXPECT_EQ(Db_getval(wk52_defrost_run_today), 3);
}

// The rooftop screens through their lines, for the second of two units, whose controller is
// node 7 at board-point slot 3: each line shows and changes its own relay, input or sensor.
class RtcScreenLines : public HvacPuts {
protected:
    void SetUp() override
    {
        HvacPuts::SetUp();
        Set(hvac_num_of_ahu, 2);
        Bind(NODE_TYPE_RTC, RTC_SLOT, RTC_NODE, rtc_addr, 2);
        Set(rtc_addr, 0, 1);
        ASSERT_EQ(Db_puts("RTU North", hvac_unit_name, 2), AOK);
        cur_dim.index[DIM_AH] = 2;
        ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    }
    // Opens a screen; its controller has answered the screen's read (the lines take keys again).
    void Show(uint16_t id)
    {
        Go_to_screen(id);
        ASSERT_EQ(Run("advance 1\n"), 0);
        Answered();
    }
    void Answered()
    {
        sent.clear();
        node_request = {};
        Set_pending_node(0, 1);
    }
    // Types text on the line the cursor is on after `downs` presses of Down, and stores it.
    void Type_on(int downs, const std::string& text)
    {
        std::string steps;
        for (int i = 0; i < downs; ++i) steps += "key Down\n";
        steps += "text " + text + "\nkey Enter\nadvance 1\n";
        ASSERT_EQ(Run(steps), 0);
    }
};

TEST_F(RtcScreenLines, EachRelayLineOverridesItsOwnOutput)
{
    Show(SCN_02_0137);
    EXPECT_NE(Row(3).find("RTU North"), std::string::npos) << Row(3);
    EXPECT_NE(Row(6).find("Relay 3"), std::string::npos) << Row(6);
    Type_on(2, "2");  // relay 3, manual off
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dst & 0xFF, RTC_NODE);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{71, 4}, {88, 0}}));
    EXPECT_NE(Row(6).find("Auto-Off"), std::string::npos) << "shown as it was until the controller takes it: " << Row(6);
    Answer(0x20);
    EXPECT_EQ(Db_getval(wkrt_mode_params2), 4);
    EXPECT_EQ(Db_getval(rtc_init_mode_params2, 2), 4);
    EXPECT_EQ(Db_getval(rtc_init_mode_params2, 1), 0) << "the other unit keeps its word";
    EXPECT_NE(Row(6).find("Manual Off"), std::string::npos) << Row(6);
    EXPECT_NE(Row(4).find("Auto-Off"), std::string::npos) << "relay 1 is untouched: " << Row(4);

    Answered();
    ASSERT_EQ(Run("key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\ntext 1\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(sent.size(), 1u) << "relay 1, manual on";
    EXPECT_EQ(sent[0].items, (std::vector<item>{{71, 5}, {86, 1}}));
    Answer(0x20);
    EXPECT_EQ(Db_getval(wkrt_fan), 1);
    EXPECT_NE(Row(4).find("Manual On"), std::string::npos) << Row(4);

    // All Relays Auto, below the eight relays.
    Show(SCN_02_0137);
    ASSERT_EQ(Run("key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{71, 0}}));
    Answer(0x20);
    EXPECT_EQ(Db_getval(rtc_init_mode_params2, 2), 0);
    EXPECT_NE(Row(6).find("Auto-Off"), std::string::npos) << Row(6);
}

TEST_F(RtcScreenLines, EachInputLineOverridesItsOwnInput)
{
    Show(SCN_02_0138);
    EXPECT_NE(Row(7).find("Input 4"), std::string::npos) << Row(7);
    Type_on(3, "1");  // input 4, manual on
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{70, 1 << 11}, {83, 1}}));
    Answer(0x20);
    EXPECT_EQ(Db_getval(wkrt_oi4_proof), 1);
    EXPECT_EQ(Db_getval(wkrt_oi1_proof), 0);
    EXPECT_NE(Row(7).find("Manual On"), std::string::npos) << Row(7);
    EXPECT_EQ(Row(4).find("Manual"), std::string::npos) << "input 1 stays automatic: " << Row(4);
}

TEST_F(RtcScreenLines, EachSensorLineAdjustsItsOwnInputByItsType)
{
    Set(rtc_si1_type_cfg, 1, 2);  // return air
    Set(rtc_si3_type_cfg, 2, 2);  // supply air
    Set(rtc_si3_type_cfg, 5, 1);  // the other unit's third input is another type
    ASSERT_EQ(Db_putfval(1.5f, wkrt_ofst_return_temp), AOK);
    Show(SCN_02_0139);
    EXPECT_NE(Row(7).find("Sensor 3"), std::string::npos) << Row(7);
    // The screen opens on sensor 1's mode (its value takes keys only in manual mode): down to
    // sensor 3's mode and across to its offset.
    ASSERT_EQ(Run("key Down\nkey Down\nkey Right\n"), 0);
    Type_on(0, "25");  // sensor 3's offset
    ASSERT_EQ(sent.size(), 1u);
    Answer(0x20);
    EXPECT_FLOAT_EQ(Db_getfval(wkrt_ofst_supply_temp), 2.5f);
    EXPECT_FLOAT_EQ(Db_getfval(wkrt_ofst_return_temp), 1.5f) << "the return offset is another line's";
    EXPECT_EQ(sent[0].items.size(), 1u);
    EXPECT_EQ(sent[0].items[0].first, 68) << "the supply offset's object";
    EXPECT_NE(Row(7).find("2.5"), std::string::npos) << Row(7);
    EXPECT_NE(Row(5).find("1.5"), std::string::npos) << "sensor 1 shows the return offset: " << Row(5);

    // Sensor 3's mode: the supply input's bit of mode word 1.
    Answered();
    ASSERT_EQ(Run("key Left\ntext 1\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(sent.size(), 1u);
    const int bit = RTC_SI_type_mask(3);
    ASSERT_NE(bit, 0);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{70, bit}}));
    Answer(0x20);
    EXPECT_NE(Row(7).find("Manual"), std::string::npos) << Row(7);
    EXPECT_EQ(Row(5).find("Manual"), std::string::npos) << Row(5);
}

// A sensor in manual mode takes a value on its line: sensor 3 of the shown unit holds the target
// adjustment, whose value the controller takes and this unit keeps; the other unit's third input
// is another type.
TEST_F(RtcScreenLines, SensorValueLineSendsItsTypesValue)
{
    Set(rtc_si1_type_cfg, 1, 2);   // return air
    Set(rtc_si3_type_cfg, 11, 2);  // target adjustment
    Set(rtc_si3_type_cfg, 5, 1);
    Set(wkrt_mode_params1, 0x2000);  // the target adjustment's input in manual mode
    ASSERT_EQ(Db_putfval(1.0f, wkrt_tgt_adjust_value), AOK);
    Show(SCN_02_0139);
    EXPECT_NE(Row(7).find("Sensor 3"), std::string::npos) << Row(7);
    EXPECT_NE(Row(7).find("1.0"), std::string::npos) << Row(7);
    // Sensor 1 is automatic: the screen opens on its mode; down to sensor 3's and left to its value.
    ASSERT_EQ(Run("key Down\nkey Down\nkey Left\n"), 0);
    Type_on(0, "35");
    ASSERT_EQ(sent.size(), 1u) << Row(7);
    EXPECT_EQ(sent[0].dst & 0xFF, RTC_NODE);
    ASSERT_EQ(sent[0].items.size(), 1u);
    EXPECT_EQ(sent[0].items[0].first, 316) << "the target adjustment's value";
    EXPECT_FLOAT_EQ(Db_getfval(wkrt_tgt_adjust_value), 1.0f) << "kept only once taken";
    Answer(0x20);
    EXPECT_FLOAT_EQ(Db_getfval(wkrt_tgt_adjust_value), 3.5f);
    EXPECT_NE(Row(7).find("3.5"), std::string::npos) << Row(7);
}

// A sensor's value line takes keys only while the input is in manual mode: with sensor 1
// automatic the screen opens on its mode, and a value typed there is no manual value; with
// sensor 1 manual it opens on the value. An input the controller returns to automatic while the
// cursor stands on its value gives the cursor up the same way.
TEST_F(RtcScreenLines, SensorValueLineTakesKeysOnlyInManualMode)
{
    Set(rtc_si1_type_cfg, 1, 2);  // return air: bit 7 of mode word 1
    Set(rtc_si2_type_cfg, 2, 2);  // supply air: bit 6
    const int value1 = 5, mode1 = 7;  // sensor 1's value and mode lines
    Show(SCN_02_0139);
    EXPECT_EQ(int(current_location), mode1) << "sensor 1 automatic";
    Type_on(0, "1");  // the mode line: sensor 1 to manual, nothing else
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{70, 128}})) << "the return input's mode bit, no value";

    Set(wkrt_mode_params1, 128);  // the controller has taken it
    Show(SCN_02_0138);
    Show(SCN_02_0139);
    EXPECT_EQ(int(current_location), value1) << "sensor 1 manual, the screen opened anew";
    ASSERT_EQ(Run("key Right\nkey Left\n"), 0);
    EXPECT_EQ(int(current_location), value1) << "its mode and back by keys";
    Type_on(0, "70");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].items.size(), 1u);
    EXPECT_EQ(sent[0].items[0].first, 79) << "the return air's value";

    // Back to automatic while the cursor stands on the value: the next redraw moves it on.
    Answered();
    Set(wkrt_mode_params1, 0);
    Raise_refresh_mode(REFRESH_CLEAR);
    Refresh_screen();
    EXPECT_EQ(int(current_location), mode1);
    Answered();  // the redraw asked the controller again
    ASSERT_EQ(Run("text 1\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{70, 128}})) << "no value goes out for an automatic input";
}

TEST_F(RtcScreenLines, ResettingTheFilterTimerDatesTheUnitsFilterCleared)
{
    Set(rtc_filter_almstpt_total, 500, 2);
    Set(wkrt_filter_timer_total, 7260);
    Show(SCN_02_0303);
    EXPECT_NE(Row(3).find("RTU North"), std::string::npos) << Row(3);
    ASSERT_EQ(Run("key Down\nkey Enter\nadvance 1\n"), 0);  // Reset Filter Timer
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].items, (std::vector<item>{{298, 0}, {299, 0}}));
    Answer(0x20);
    char today[16];
    std::snprintf(today, sizeof today, "%02d/%02d/%02d", Db_getval(syst_current_month), Db_getval(syst_current_day),
                  Db_getval(syst_current_year) % 100);
    EXPECT_EQ(Db_getval(rtc_filter_cleared, 1), 0) << "the other unit keeps its date";
    Show(SCN_01_0192);
    EXPECT_NE(Row(16).find(std::string("Filter Cleared") ), std::string::npos) << Row(16);
    EXPECT_NE(Row(16).find(today), std::string::npos) << Row(16);
}

TEST_F(RtcScreenLines, CoolingStagesLineKeepsTheThirdStageForTheCO2Output)
{
    Set(rtc_dmpr_cool3_is_co2_out, 1, 2);
    Show(SCN_02_1033);
    EXPECT_NE(Row(3).find("RTU North"), std::string::npos) << Row(3);
    Type_on(0, "3");
    EXPECT_EQ(Db_getval(hvcl_num_of_cool_stages, 2), 0) << "the third relay drives the CO2 output";
    Type_on(0, "2");
    EXPECT_EQ(Db_getval(hvcl_num_of_cool_stages, 2), 2);
    EXPECT_EQ(Db_getval(hvcl_num_of_cool_stages, 1), 0);
    Set(rtc_dmpr_cool3_is_co2_out, 0, 2);
    Type_on(0, "3");
    EXPECT_EQ(Db_getval(hvcl_num_of_cool_stages, 2), 3);
}

// Unit Stages names the override lines of the shown unit: a stage it has by its number, else the
// third line by the damper's extra use (the CO2 output, the night mode), else nothing. The night
// mode is a word of the user's language; the gas's formula is the same in all.
TEST_F(RtcScreenLines, OverrideLinesNameTheStagesAndTheDampersThirdUse)
{
    // The other unit would show every stage and neither use.
    Set(hvcl_num_of_cool_stages, 3, 1);
    Set(hvht_num_of_aux_heat_stages, 3, 1);
    Set(hvcl_num_of_cool_stages, 1, 2);
    Set(rtc_dmpr_cool3_is_co2_out, 1, 2);
    Set(rtc_dmpr_use_night_mode, 1, 2);
    const struct {
        int heat_stages;
        int language;
        const char* rows[3][2];  // rows 12 to 14: the cooling and the heating name
    } cases[] = {
        {3, 0, {{"Cool 1", "Heat 1"}, {"", "Heat 2"}, {"CO2", "Heat 3"}}},
        {2, 0, {{"Cool 1", "Heat 1"}, {"", "Heat 2"}, {"CO2", "NgtMode"}}},
        {0, 3, {{"Kühl 1", ""}, {"", ""}, {"CO2", "Nachtbtr."}}},
    };
    struct language_back {
        ~language_back() { sram_language = 0; }
    } back;
    // The cells from column `col` on, `width` of them, with their blanks cut off the right (one
    // character a cell in these languages).
    const auto cells = [](const std::string& row, int col, int width) {
        std::string out;
        int cell = -1;
        for (const char ch : row) {
            if ((uint8_t(ch) & 0xC0) != 0x80) ++cell;
            if (cell >= col && cell < col + width) out += ch;
        }
        return out.erase(out.find_last_not_of(' ') + 1);
    };
    const auto lead = [](const std::string& name) { return name.empty() ? name : "  " + name; };
    for (const auto& c : cases) {
        Set(hvht_num_of_aux_heat_stages, c.heat_stages, 2);
        sram_language = uint8_t(c.language);
        Show(SCN_01_0192);
        for (int r = 0; r < 3; ++r) {
            const std::string row = Row(12 + r);
            EXPECT_EQ(cells(row, 0, 20), lead(c.rows[r][0])) << c.heat_stages << " heat stages: " << row;
            EXPECT_EQ(cells(row, 20, 20), c.rows[r][1]) << c.heat_stages << " heat stages: " << row;
        }
    }
    Set(rtc_dmpr_cool3_is_co2_out, 0, 2);
    Set(rtc_dmpr_use_night_mode, 0, 2);
    Show(SCN_01_0192);
    EXPECT_EQ(Row(14).find_first_not_of(' '), std::string::npos) << "no use, no third stage: " << Row(14);
}

}  // namespace

// The room controller's dehumidification page carries every stage's start and stop delays: each
// line of the second and third stages sends its own object, keeps it as the controller's value
// and stores it in that stage of the shown unit, no other stage or unit.
TEST_F(RtcScreenLines, EachDehumidificationStageDelayLineSetsItsOwnStage)
{
    ASSERT_EQ(Db_putval(3, hvdh_num_stages, 2), AOK);
    ASSERT_EQ(Db_putval(3, hvdh_num_stages, 1), AOK);
    const struct row {
        int downs;  // from the first line that takes a value, Humidity Target
        const char* label;
        uint16_t wkrt, setting;
        int stage;
    } rows[] = {
        {7, "Stage 2 Pre Delay", wkrt_dehum2_predelay, hvdh_predelay_interval, 2},
        {8, "Stage 2 Post Delay", wkrt_dehum2_postdelay, hvdh_postdelay_interval, 2},
        {9, "Stage 3 Pre Delay", wkrt_dehum3_predelay, hvdh_predelay_interval, 3},
        {10, "Stage 3 Post Delay", wkrt_dehum3_postdelay, hvdh_postdelay_interval, 3},
    };
    int value = 5;
    for (const row& r : rows) {
        ++value;
        int32_t before[4][4] = {};
        for (int u = 1; u <= 2; ++u)
            for (int s = 1; s <= 3; ++s) before[u][s] = Db_getval(r.setting, u, s);
        Show(SCN_02_0331);
        const int line_row = 16 + (r.stage - 2) * 2 + (r.setting == hvdh_postdelay_interval ? 1 : 0);
        EXPECT_NE(Row(line_row).find(r.label), std::string::npos) << Row(line_row);
        std::string to_top;  // the cursor comes back where it was left: up to the first line
        for (int i = 0; i < 12; ++i) to_top += "key Up\n";
        ASSERT_EQ(Run(to_top), 0);
        Type_on(r.downs, std::to_string(value));
        ASSERT_EQ(sent.size(), 1u) << r.label;
        EXPECT_EQ(sent[0].dst & 0xFF, RTC_NODE) << r.label;
        EXPECT_EQ(sent[0].items, (std::vector<item>{{r.wkrt - 2300, value}})) << r.label;
        Answer(0x20);
        EXPECT_EQ(Db_getval(r.wkrt), value) << r.label;
        for (int u = 1; u <= 2; ++u)
            for (int s = 1; s <= 3; ++s)
                EXPECT_EQ(Db_getval(r.setting, u, s), u == 2 && s == r.stage ? value : before[u][s])
                    << r.label << ": unit " << u << ", stage " << s;
        Answered();
    }
}

// RTC Heating Settings of the second of two rooftop units, each on its own controller (unit 1:
// node 12 in slot 6; unit 2: node 7 in slot 3), three heating stages each. Walked down from Low
// Fire Position the cursor passes the unit's target difference, then under each stage's number
// that stage's target, pre delay and post delay. Each value typed goes to unit 2's controller as
// that stage's object, and once taken is kept as the controller's value and in that stage of
// unit 2 only; the line then shows it.
class RtcHeatingSettings : public RtcScreenLines {
protected:
    void SetUp() override
    {
        RtcScreenLines::SetUp();
        Bind(NODE_TYPE_RTC, 6, 12, rtc_addr, 1);
        for (int u = 1; u <= 2; ++u) {
            Set(hvac_cntl_mthd, 2, u);
            Set(hvht_num_of_aux_heat_stages, 3, u);
        }
        Put_all();
    }
    // Every heating setting of both units and every rooftop copy a known value of its own.
    static void Put_all()
    {
        for (int u = 1; u <= 2; ++u) {
            ASSERT_EQ(Db_putfval(1.5f + u, hvht_target_deadband, u), AOK);
            for (int s = 1; s <= 3; ++s) {
                ASSERT_EQ(Db_putfval(60.0f + 3 * u + s, hvht_aux_target, u, s), AOK);
                Set(hvht_aux_predelay_interval, 3 * u + s, u, s);
                Set(hvht_aux_postdelay_interval, 7 + u + s, u, s);
            }
        }
        const uint16_t floats[] = {wkrt_heat1_db, wkrt_heat1_tgt, wkrt_heat2_tgt, wkrt_heat3_tgt};
        for (uint16_t p : floats) ASSERT_EQ(Db_putfval(50.5f, p), AOK);
        const uint16_t words[] = {wkrt_heat1_predelay, wkrt_heat2_predelay, wkrt_heat3_predelay,
                                  wkrt_heat1_postdelay, wkrt_heat2_postdelay, wkrt_heat3_postdelay};
        for (uint16_t p : words) Set(p, 1);
    }
    // Opens the page with the cursor on its first line that takes a value, Low Fire Position.
    void Open()
    {
        Show(SCN_02_0232);
        std::string to_top;  // the cursor comes back where it was left
        for (int i = 0; i < 14; ++i) to_top += "key Up\n";
        ASSERT_EQ(Run(to_top), 0);
        ASSERT_EQ(v_fld[current_location].row, 7);
    }
    static float Value_of(uint16_t setting, int unit, int stage)
    {
        return setting == hvht_target_deadband ? Db_getfval(setting, unit)
               : setting == hvht_aux_target    ? Db_getfval(setting, unit, stage)
                                               : float(Db_getval(setting, unit, stage));
    }
    static float Copy_of(uint16_t wkrt)
    {
        return wkrt == wkrt_heat1_db || (wkrt >= wkrt_heat1_tgt && wkrt <= wkrt_heat3_tgt) ? Db_getfval(wkrt)
                                                                                         : float(Db_getval(wkrt));
    }
};

struct heating_cell {
    int downs;  // from Low Fire Position
    int row, column;
    const char* label;
    const char* typed;
    float value;
    int object;
    uint16_t wkrt, setting;
    int stage;  // 0: the unit's own
    int32_t wire;  // the value as the controller takes it: temperatures in tenths of a degree
    const char* shown;
};
const heating_cell heating_cells[] = {
    {1, 8, 24, "Target Diff", "3.5", 3.5f, 178, wkrt_heat1_db, hvht_target_deadband, 0, 35, "       3.5"},
    {2, 10, 16, "Heat Target", "71.5", 71.5f, 175, wkrt_heat1_tgt, hvht_aux_target, 1, 715, "    71.5"},
    {3, 10, 24, "Heat Target", "72.5", 72.5f, 176, wkrt_heat2_tgt, hvht_aux_target, 2, 725, "    72.5"},
    {4, 10, 32, "Heat Target", "73.5", 73.5f, 177, wkrt_heat3_tgt, hvht_aux_target, 3, 735, "    73.5"},
    {5, 11, 16, "Pre Delay", "13", 13, 181, wkrt_heat1_predelay, hvht_aux_predelay_interval, 1, 13, "      13"},
    {6, 11, 24, "Pre Delay", "14", 14, 182, wkrt_heat2_predelay, hvht_aux_predelay_interval, 2, 14, "      14"},
    {7, 11, 32, "Pre Delay", "15", 15, 183, wkrt_heat3_predelay, hvht_aux_predelay_interval, 3, 15, "      15"},
    {8, 12, 16, "Post Delay", "2", 2, 184, wkrt_heat1_postdelay, hvht_aux_postdelay_interval, 1, 2, "       2"},
    {9, 12, 24, "Post Delay", "3", 3, 185, wkrt_heat2_postdelay, hvht_aux_postdelay_interval, 2, 3, "       3"},
    {10, 12, 32, "Post Delay", "4", 4, 186, wkrt_heat3_postdelay, hvht_aux_postdelay_interval, 3, 4, "       4"},
};

TEST_F(RtcHeatingSettings, EachStageLineSetsItsOwnStageOfTheUnitShown)
{
    const uint16_t settings[] = {hvht_target_deadband, hvht_aux_target, hvht_aux_predelay_interval,
                                 hvht_aux_postdelay_interval};
    for (const heating_cell& c : heating_cells) {
        Put_all();
        float before[3][4][4] = {};
        for (int k = 0; k < 4; ++k)
            for (int u = 1; u <= 2; ++u)
                for (int s = 1; s <= 3; ++s) before[u][s][k] = Value_of(settings[k], u, s);
        const float copy = Copy_of(c.wkrt);
        Open();
        EXPECT_EQ(Row(9).substr(2), "Stage                1       2       3") << Row(9);
        for (int k = 0; k < c.downs; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        ASSERT_EQ(v_fld[current_location].row, c.row) << c.downs;
        ASSERT_EQ(v_fld[current_location].column, c.column) << c.downs;
        EXPECT_EQ(Row(c.row).substr(2, std::strlen(c.label)), c.label) << Row(c.row);
        Type_on(0, c.typed);
        ASSERT_EQ(sent.size(), 1u) << c.downs;
        EXPECT_EQ(sent[0].dst & 0xFF, RTC_NODE) << c.downs << ": unit 2's controller";
        EXPECT_EQ(sent[0].items, (std::vector<item>{{c.object, c.wire}})) << c.downs;
        EXPECT_FLOAT_EQ(Copy_of(c.wkrt), copy) << c.downs << ": nothing is kept before the answer";
        Answer(0x20);
        EXPECT_FLOAT_EQ(Copy_of(c.wkrt), c.value) << c.downs;
        for (int k = 0; k < 4; ++k)
            for (int u = 1; u <= 2; ++u)
                for (int s = 1; s <= 3; ++s) {
                    const bool own = settings[k] == c.setting && u == 2 && (c.stage == 0 || s == c.stage);
                    EXPECT_FLOAT_EQ(Value_of(settings[k], u, s), own ? c.value : before[u][s][k])
                        << c.downs << ": " << settings[k] << " unit " << u << " stage " << s;
                }
        EXPECT_EQ(Row(c.row).substr(size_t(c.column), std::strlen(c.shown)), c.shown) << Row(c.row);
        Answered();
    }
    Open();
    for (int k = 0; k < 11; ++k) ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].pnum, wkrt_heat_lockout_sp) << "past the last post delay";
}

// A stage write the controller refuses, or does not answer, keeps the controller's value and the
// unit's setting as they were; the line shows the old value and the message line says why.
TEST_F(RtcHeatingSettings, RefusedOrUnansweredStageWriteKeepsTheOldValue)
{
    const struct {
        const char* name;
        int answer;  // reply status, or -1: none within the time-out
        const char* message;
    } ends[] = {
        {"refused", 0x22, "Operation Failed. Input denied."},
        {"no answer", -1, "Operation Failed. Time out."},
    };
    for (const auto& e : ends) {
        Put_all();
        Open();
        for (int k = 0; k < 6; ++k) ASSERT_EQ(Run("key Down\n"), 0);  // stage 2's pre delay
        ASSERT_EQ(v_fld[current_location].pnum, wkrt_heat2_predelay);
        Type_on(0, "12");
        ASSERT_EQ(sent.size(), 1u) << e.name;
        if (e.answer >= 0) Answer(uint8_t(e.answer));
        else ASSERT_EQ(Run("advance 40\n"), 0);
        EXPECT_EQ(Message().substr(0, std::strlen(e.message)), e.message) << e.name;
        EXPECT_EQ(Db_getval(wkrt_heat2_predelay), 1) << e.name;
        EXPECT_EQ(Db_getval(hvht_aux_predelay_interval, 2, 2), 8) << e.name;
        Refresh_screen();
        EXPECT_EQ(Row(11).substr(24, 8), "       1") << e.name << ": " << Row(11);
        Answered();
    }
}

// The stage columns of the stages the shown unit has, and no others: the heading over them, the
// lines in them and the walk down them (unit 1 has three stages). A third relay used for night
// mode is no heating stage.
TEST_F(RtcHeatingSettings, StagesTheUnitDoesNotHaveStayHidden)
{
    const struct {
        int stages;
        int night;
        const char* heading;
        std::vector<std::pair<int, int>> walk;  // from Target Diff down to Lockout Setpoint
    } cases[] = {
        {1, 0, "Stage                1                ", {{10, 16}, {11, 16}, {12, 16}, {13, 24}}},
        {2, 1, "Stage                1       2        ",
         {{10, 16}, {10, 24}, {11, 16}, {11, 24}, {12, 16}, {12, 24}, {13, 24}}},
    };
    for (const auto& c : cases) {
        Set(hvht_num_of_aux_heat_stages, c.stages, 2);
        Set(rtc_dmpr_use_night_mode, c.night, 2);
        Open();
        EXPECT_EQ(Row(9).substr(2), c.heading) << c.stages << ": " << Row(9);
        for (int r = 10; r <= 12; ++r)
            EXPECT_EQ(Row(r).substr(size_t(16 + 8 * c.stages)).find_first_not_of(' '), std::string::npos)
                << c.stages << " stages: " << Row(r);
        ASSERT_EQ(Run("key Down\n"), 0);
        ASSERT_EQ(v_fld[current_location].row, 8);
        for (const auto& [row, column] : c.walk) {
            ASSERT_EQ(Run("key Down\n"), 0);
            EXPECT_EQ(v_fld[current_location].row, row) << c.stages << " stages";
            EXPECT_EQ(v_fld[current_location].column, column) << c.stages << " stages";
        }
    }
}

// RTC Dehumidify Status of the second of two rooftop units (unit 1's controller is node 12 in
// slot 6) under dew-point control: below the stage delays the dew-point target, deadband and
// night set-back offset, each sent to unit 2's controller as its own object and kept, once
// taken, as the controller's value and in unit 2's dew-point setting. The humidity target line
// above them keeps a percentage in the humidity target, never in the dew-point target. Under
// humidity control the dew-point lines are not shown and the walk ends above them.
TEST_F(RtcScreenLines, DehumidifyDewpointLinesSetTheDewpointSettings)
{
    Bind(NODE_TYPE_RTC, 6, 12, rtc_addr, 1);
    for (int u = 1; u <= 2; ++u) {
        Set(hvac_cntl_mthd, 2, u);
        Set(hvdh_type, 1, u);
        Set(hvdh_cntl_mthd, 1, u);  // the dew point calculated from the zone
        Set(hvdh_num_stages, 1, u);
    }
    const auto put_all = [&] {
        for (int u = 1; u <= 2; ++u) {
            for (int s = 1; s <= 3; ++s) {
                ASSERT_EQ(Db_putfval(40.5f + u, hvdh_dewpt_target, u, s), AOK);
                Set(hvdh_humid_target, 50 + u, u, s);
            }
            ASSERT_EQ(Db_putfval(1.5f + u, hvdh_dewpt_target_deadband, u), AOK);
            ASSERT_EQ(Db_putfval(0.5f + u, hvdh_dewpt_nsetbk_offset, u), AOK);
        }
        for (uint16_t p : {wkrt_dehum_dp_target, wkrt_dehum_dp_deadband, wkrt_dehum_dp_night_setback})
            ASSERT_EQ(Db_putfval(9.5f, p), AOK);
        Set(wkrt_dehum_target, 9);
    };
    const auto setting = [](uint16_t p, int u, int s) {
        if (p == hvdh_humid_target) return float(Db_getval(p, u, s));
        if (p == hvdh_dewpt_target) return Db_getfval(p, u, s);
        if (p == hvdh_humid_target_deadband || p == hvdh_humid_nsetbk_offset) return float(Db_getval(p, u));
        return Db_getfval(p, u);
    };
    const struct cell {
        int downs;  // from Humidity Target
        int row;
        const char* label;
        const char* typed;
        int object;
        int32_t wire;  // temperatures in tenths of a degree; -1 not looked at here
        uint16_t wkrt, kept;
        float value;
        bool first_stage;  // kept for the first stage only, as the controller's object stands for it
        float copy;        // the controller's value as the line shows it
    } cells[] = {
        {7, 20, "Dewpoint Target", "55.5", 247, 555, wkrt_dehum_dp_target, hvdh_dewpt_target, 55.5f, true, 55.5f},
        {8, 21, "Dewpoint Deadband", "3.5", 248, 35, wkrt_dehum_dp_deadband, hvdh_dewpt_target_deadband, 3.5f, false, 3.5f},
        {9, 22, "Dewpoint Offset", "2.5", 249, 25, wkrt_dehum_dp_night_setback, hvdh_dewpt_nsetbk_offset, 2.5f, false, 2.5f},
        {0, 9, "Humidity Target", "45", 197, -1, wkrt_dehum_target, hvdh_humid_target, 45.0f, true, 45.0f},
        {1, 10, "Target Diff", "4", 198, -1, wkrt_dehum_deadband, hvdh_humid_target_deadband, 4.0f, false, 4.0f},
        // The humidity offset is kept in tenths of the percentage typed.
        {5, 14, "NSB Offset", "3", 196, 3, wkrt_dehum_night_setback, hvdh_humid_nsetbk_offset, 30.0f, false, 3.0f},
    };
    std::string to_top;  // the cursor comes back where it was left: up to the first line
    for (int i = 0; i < 14; ++i) to_top += "key Up\n";
    for (const cell& c : cells) {
        put_all();
        float before[3][4][6] = {};
        const uint16_t all[] = {hvdh_dewpt_target, hvdh_dewpt_target_deadband, hvdh_dewpt_nsetbk_offset,
                                hvdh_humid_target, hvdh_humid_target_deadband, hvdh_humid_nsetbk_offset};
        for (int k = 0; k < 6; ++k)
            for (int u = 1; u <= 2; ++u)
                for (int s = 1; s <= 3; ++s) before[u][s][k] = setting(all[k], u, s);
        Show(SCN_02_0331);
        ASSERT_EQ(Run(to_top), 0);
        for (int k = 0; k < c.downs; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        ASSERT_EQ(v_fld[current_location].row, c.row) << c.label;
        EXPECT_EQ(Row(c.row).substr(2, std::strlen(c.label)), c.label) << Row(c.row);
        Type_on(0, c.typed);
        ASSERT_EQ(sent.size(), 1u) << c.label;
        EXPECT_EQ(sent[0].dst & 0xFF, RTC_NODE) << c.label;
        ASSERT_EQ(sent[0].items.size(), 1u) << c.label;
        EXPECT_EQ(sent[0].items[0].first, c.object) << c.label;
        if (c.wire >= 0) {
            EXPECT_EQ(sent[0].items[0].second, c.wire) << c.label;
        }
        Answer(0x20);
        EXPECT_FLOAT_EQ(c.wkrt == wkrt_dehum_target ? float(Db_getval(c.wkrt)) : Db_getfval(c.wkrt), c.copy)
            << c.label;
        for (int k = 0; k < 6; ++k)
            for (int u = 1; u <= 2; ++u)
                for (int s = 1; s <= 3; ++s) {
                    const bool own = all[k] == c.kept && u == 2 && (s == 1 || !c.first_stage);
                    EXPECT_FLOAT_EQ(setting(all[k], u, s), own ? c.value : before[u][s][k])
                        << c.label << ": " << all[k] << " unit " << u << " stage " << s;
                }
        Answered();
    }
    // Humidity control: no dew-point line; the walk ends on the last line above them.
    Set(hvdh_cntl_mthd, 0, 2);
    Show(SCN_02_0331);
    for (int r = 20; r <= 22; ++r)
        EXPECT_EQ(Row(r).find_first_not_of(' '), std::string::npos) << "row " << r << ": " << Row(r);
    ASSERT_EQ(Run(to_top), 0);
    for (int k = 0; k < 9; ++k) ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(v_fld[current_location].row, 15) << "Dehumidify, the last line of a one-stage unit";
}

// The writes that reach the simulated rooftop controllers, byte for byte as they went out;
// each request is then served by the node, which keeps what is written to it and answers a
// read with it.
std::vector<std::vector<uint8_t>> to_nodes;
std::vector<int> to_node_numbers;
void Through_node(task_msg* m)
{
    if (Msg_kind(m) == MSG_KIND_DATA && Msg_code(m) == node_type_desc[NODE_TYPE_RTC].code &&
        Msg_rc(m) == LINK_RC_COMMAND) {
        to_nodes.emplace_back(Msg_payload(m), Msg_payload(m) + Msg_len(m));
        to_node_numbers.push_back(Msg_dst(m) & 0xFF);
    }
    Ioid_task(m);
}

// RTC Dehumidify Status of the second of two rooftop units (unit 1's controller is node 12 in
// slot 6, unit 2's node 7 in slot 3) under humidity control, against a simulated controller.
// The humidity target and difference go to the controller as 16-bit counts of tenths of a
// percent, the night set-back offset as a 16-bit whole number as typed; the lowest and highest
// values a line takes go whole. With the unit's copies wiped, the settings screen's read and
// the status screen's own read bring back from the controller what was typed.
TEST_F(RtcScreenLines, DehumidifyHumidityValuesReachTheControllerWholeAndReadBackAsTyped)
{
    Bind(NODE_TYPE_RTC, 6, 12, rtc_addr, 1);
    for (int u = 1; u <= 2; ++u) {
        Set(hvac_cntl_mthd, 2, u);
        Set(hvdh_type, 1, u);
        Set(hvdh_cntl_mthd, 0, u);
        Set(hvdh_num_stages, 1, u);
    }
    to_nodes.clear();
    ASSERT_TRUE(Set_task_entry(iohanid, Through_node));
    const auto open = [&](uint16_t id) {
        Go_to_screen(id);
        ASSERT_EQ(Run("advance 2\n"), 0);
        ASSERT_NE(node_request.busy, 1) << "the controller answered the screen's read";
    };
    const struct {
        int downs;  // from Humidity Target
        int row;
        const char* typed;
        std::vector<uint8_t> bytes;  // object number, then the value low byte first
        uint16_t wkrt;
    } cells[] = {
        {0, 9, "45", {197, 0xC2, 0x01}, wkrt_dehum_target},  // 450 tenths
        {0, 9, "0", {197, 0, 0}, wkrt_dehum_target},
        {0, 9, "255", {197, 0xF6, 0x09}, wkrt_dehum_target},  // 2550 tenths
        {1, 10, "4", {198, 40, 0}, wkrt_dehum_deadband},
        {1, 10, "255", {198, 0xF6, 0x09}, wkrt_dehum_deadband},
        {5, 14, "3", {196, 3, 0}, wkrt_dehum_night_setback},
        {5, 14, "255", {196, 255, 0}, wkrt_dehum_night_setback},
        {5, 14, "0", {196, 0, 0}, wkrt_dehum_night_setback},
    };
    std::string to_top;
    for (int i = 0; i < 14; ++i) to_top += "key Up\n";
    const auto shown = [&](int row) {
        const std::string r = Row(row);
        const size_t from = r.find_first_not_of(' ', 24);
        return from == std::string::npos ? std::string() : r.substr(from, r.find(' ', from) - from);
    };
    for (const auto& c : cells) {
        open(SCN_02_0331);
        ASSERT_EQ(Run(to_top), 0);
        for (int k = 0; k < c.downs; ++k) ASSERT_EQ(Run("key Down\n"), 0);
        ASSERT_EQ(v_fld[current_location].row, c.row) << c.typed;
        to_nodes.clear();
        to_node_numbers.clear();
        Type_on(0, c.typed);
        ASSERT_EQ(to_nodes.size(), 1u) << "row " << c.row << ", " << c.typed;
        EXPECT_EQ(to_node_numbers[0], RTC_NODE) << "unit 2's controller";
        EXPECT_EQ(to_nodes[0], c.bytes) << "row " << c.row << ", " << c.typed;
        ASSERT_EQ(Run("advance 1\n"), 0);
        EXPECT_EQ(Db_getval(c.wkrt), std::atoi(c.typed)) << "taken: row " << c.row;

        // Wiped here, the copies come back from the controller.
        for (uint16_t p : {wkrt_dehum_target, wkrt_dehum_deadband, wkrt_dehum_night_setback}) Set(p, 77);
        open(SCN_02_0332);
        EXPECT_EQ(Db_getval(c.wkrt), std::atoi(c.typed)) << "read back: row " << c.row;
        open(SCN_02_0331);
        EXPECT_EQ(shown(c.row), c.typed) << Row(c.row);
        if (c.wkrt == wkrt_dehum_target) {  // the one of them the status screen reads itself
            Set(c.wkrt, 77);
            open(SCN_02_0331);
            EXPECT_EQ(shown(c.row), c.typed) << "the status screen's own read: " << Row(c.row);
        }
    }
}

}  // namespace puts_hvac_test_file
