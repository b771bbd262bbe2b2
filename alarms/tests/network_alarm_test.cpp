// Network alarm entries: the copies of ring entries that units send the logging unit, the
// logger's filter, the logging unit's store of 100 copies, the remote acknowledge, and an alarm
// that travels from one unit to the logging unit and back as link records, as the link between
// instances carries them.
#include "alarms/network_alarm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "alarms/alarm_config.h"
#include "alarms/alarm_report.h"
#include "alarms/alarm_types.h"
#include "alarms/alarm_ring.h"
#include "alarms/tests/alarm_task_fixture.h"
#include "network/link_entries.h"
#include "network/payload_order.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace network_alarm_test_file {

namespace {

using alarm_task_test::Task_fixture;
using alarm_task_test::sent;
using alarm_task_test::sent_msg;

constexpr int THIS_UNIT = 1;
constexpr int LOGGER = 2;

class Network_alarm : public Task_fixture {
protected:
    void SetUp() override
    {
        Task_fixture::SetUp();
        this_unit_addr = this_38_addr = THIS_UNIT;
        Db_putval(1, ethe_rs485_or_eth485);
        Db_putval(1, acfg_logger);
        Db_putval(LOGGER, acfg_logger_addr);
        for (int b = 1; b <= ALARM_BOARD_COUNT; ++b) Db_putval(7, acfg_oab_addr, b);
        Start_alarm_task();
        Advance_s(0.5);
    }

    static std::vector<sent_msg> Entries()
    {
        std::vector<sent_msg> out;
        for (const sent_msg& s : sent)
            if (s.code == NETWORK_ALARM_CODE) out.push_back(s);
        return out;
    }

    // An 805 payload as a unit sends it: unit, type, state, indexes, time (active only).
    static std::vector<uint8_t> Entry(int unit, int type, int state, int a1, int len = 125,
                                      uint32_t tripped = 1000)
    {
        std::vector<uint8_t> p(NETWORK_ENTRY_SIZE, 0);
        p[0] = uint8_t(unit);
        p[1] = uint8_t(type);
        p[2] = uint8_t(type >> 8);
        p[3] = uint8_t(state);
        p[4] = uint8_t(a1);
        if (len == NETWORK_ENTRY_SIZE) {
            std::memcpy(p.data() + 7, &tripped, 4);
            std::memcpy(p.data() + 11, "list line", 9);
        }
        p.resize(size_t(len));
        return p;
    }

    static void Receive(const std::vector<uint8_t>& payload)
    {
        task_msg* m = New_message(NETWORK_ALARM_CODE, MSG_KIND_DATA);
        ASSERT_NE(m, nullptr);
        Msg_set_src(m, uint16_t(5 * 256 + 209));
        Msg_set_dst(m, uint16_t(this_unit_addr * 256 + 209));
        Msg_set_rc(m, 2);
        if (!payload.empty()) std::memcpy(Msg_payload(m), payload.data(), payload.size());
        Msg_set_len(m, uint16_t(payload.size()));
        ajsend(alarmid, 3, &m);
    }

    static int Stored(int slot, int byte) { return Db_getval(alog_network_data, slot + 1, byte + 1); }
};

TEST_F(Network_alarm, TheLoggersFilterChoosesTheEntriesAndTheirDestination)
{
    Db_putval(2, acfg_route_syst, 9);  // system alarms light board 2
    struct {
        int logger;
        int alarm_class;
        bool sent;
        int unit;
    } cases[] = {
        {1, 12, true, LOGGER},   // every entry
        {3, 12, true, LOGGER},   // board 2 only
        {3, 9, false, 0},
        {2, 12, false, 0},       // board 1 only
        {10, 12, true, LOGGER},  // any class with a board
        {10, 9, false, 0},
        {0, 9, true, 0},         // no logger: unit 0, unfiltered
        {11, 9, true, 0},
    };
    for (const auto& c : cases) {
        sent.clear();
        Db_putval(c.logger, acfg_logger);
        Put_ring_entry(0, 176, c.alarm_class, 1);
        Send_alarm_entry(0, 0);
        Advance_s(0.1);
        const std::vector<sent_msg> e = Entries();
        ASSERT_EQ(e.size(), c.sent ? 1u : 0u) << "logger " << c.logger << " class " << c.alarm_class;
        if (!c.sent) continue;
        EXPECT_EQ(e[0].dst, c.unit * 256 + 209);
        EXPECT_EQ(e[0].src, THIS_UNIT * 256 + 209);
        EXPECT_EQ(e[0].option, 2);
    }
    sent.clear();
    Db_putval(0, ethe_rs485_or_eth485);
    Send_alarm_entry(0, 0);
    Advance_s(0.1);
    EXPECT_TRUE(Entries().empty()) << "no copies without an Ethernet host link";
}

TEST_F(Network_alarm, ACopyCarriesTheEntryAndActiveCopiesTheirTimeAndTexts)
{
    Put_ring_entry(4, 176, 12, 0, 0x0312, 3, 4, 5);
    Db_putval(123456789, alog_secs_tripped, 5);
    Send_alarm_entry(4, 0);
    Put_ring_entry(4, 176, 12, 1, 0, 3, 4, 5);
    Send_alarm_entry(4, 0);
    Advance_s(0.1);
    const std::vector<sent_msg> e = Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].payload, (std::vector<uint8_t>{THIS_UNIT, 176, 0, 2, 3, 4, 5, 0}))
        << "cleared and acknowledged: 8 bytes, no time";
    const std::vector<uint8_t>& p = e[1].payload;
    ASSERT_EQ(p.size(), size_t(NETWORK_ENTRY_SIZE));
    EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 11),
              (std::vector<uint8_t>{THIS_UNIT, 176, 0, 1, 3, 4, 5, 0x15, 0xCD, 0x5B, 0x07}));
    EXPECT_EQ(p[51], 0);
    // The unit text names this unit from its 14th character on, when the detail reaches it.
    const std::string unit(reinterpret_cast<const char*>(&p[52]), 24);
    if (unit.find('\0') > 13u) {
        EXPECT_EQ(unit.substr(13, unit.find('\0', 13) - 13), "Unit:" + std::to_string(THIS_UNIT)) << unit;
    }
    EXPECT_EQ(p[76], 0);
    EXPECT_EQ(p[117], 0);
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 118, p.end()), std::vector<uint8_t>(7, 0));
}

// The test alarm travels to the logger as any entry: its active copy (type 72, this unit as its
// first index) when it is raised, and its cleared copy about 33 s later, also when the test
// alarm was switched off in between (its setting does not hold back its reports).
TEST_F(Network_alarm, TheTestAlarmReachesTheLoggerAndItsClearToo)
{
    sent.clear();
    Db_putval(2, alms_test_alarm);
    Db_putval(0, acfg_test_select_days);
    Db_putval(1, acfg_test_time_unit);
    Db_putval(2, acfg_test_time_count);
    Db_putval(10, acfg_test_timer);
    Advance_s(10.5);
    std::vector<sent_msg> e = Entries();
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(e[0].payload.size(), size_t(NETWORK_ENTRY_SIZE));
    EXPECT_EQ(std::vector<uint8_t>(e[0].payload.begin(), e[0].payload.begin() + 7),
              (std::vector<uint8_t>{THIS_UNIT, 72, 0, 1, THIS_UNIT, 0, 0}));
    Db_putval(0, alms_test_alarm);
    Advance_s(40);
    e = Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].payload, (std::vector<uint8_t>{THIS_UNIT, 72, 0, 0, THIS_UNIT, 0, 0, 0}));
}

TEST_F(Network_alarm, TheLoggingUnitKeepsTheCopiesAndMarksTheOlderOnes)
{
    Receive(Entry(3, 176, 1, 0));
    Receive(Entry(3, 177, 1, 0));
    Receive(Entry(3, 176, 1, 0));  // raised again: the first copy is superseded
    EXPECT_EQ(Db_getval(alog_network_count), 3);
    EXPECT_EQ(Db_getval(alog_network_index), 3);
    EXPECT_EQ(Stored(0, 3), 3);
    EXPECT_EQ(Stored(1, 3), 1) << "another type keeps its state";
    EXPECT_EQ(Stored(2, 3), 1);
    EXPECT_EQ(Stored(2, 0), 3);
    EXPECT_EQ(Stored(2, 11), 'l') << "stored whole";

    Receive(Entry(3, 176, 3, 0, NETWORK_ENTRY_STATE_LEN));  // acknowledged at its unit
    EXPECT_EQ(Stored(0, 3), 3);
    EXPECT_EQ(Stored(2, 3), 3);
    EXPECT_EQ(Stored(1, 3), 1);

    Receive(Entry(3, 176, 2, 0, NETWORK_ENTRY_CLEARED_LEN));  // cleared, acknowledged
    EXPECT_EQ(Stored(0, 3), 2);
    EXPECT_EQ(Stored(2, 3), 2);
    Receive(Entry(3, 177, 0, 0, NETWORK_ENTRY_CLEARED_LEN));  // cleared
    EXPECT_EQ(Stored(1, 3), 0);
    Receive(Entry(3, 177, 3, 0, NETWORK_ENTRY_STATE_LEN));
    EXPECT_EQ(Stored(1, 3), 0) << "a cleared copy takes no acknowledge";
    Receive(Entry(4, 176, 1, 0));
    EXPECT_EQ(Stored(0, 3), 2) << "another unit's alarm is another alarm";
    EXPECT_EQ(Db_getval(alog_network_count), 4);
}

TEST_F(Network_alarm, TheHundredAndFirstCopyOverwritesTheOldest)
{
    for (int i = 0; i < 101; ++i) Receive(Entry(3, 176, 1, i % 250));
    EXPECT_EQ(Db_getval(alog_network_count), 100);
    EXPECT_EQ(Db_getval(alog_network_index), 1);
    EXPECT_EQ(Stored(0, 4), 100) << "slot 0 holds the newest";
    EXPECT_EQ(Stored(1, 4), 1);
}

TEST_F(Network_alarm, CopiesOfOtherLengthsAreRefusedAndChangeNothing)
{
    Receive(Entry(3, 176, 1, 0));
    kernel_test::Log_clear();
    for (int len : {0, 7, 10, 124, 126}) {
        Receive(Entry(3, 176, 0, 0, len));
        EXPECT_EQ(Log_count("ERROR: network alarm entry"), 1) << len;
        kernel_test::Log_clear();
    }
    EXPECT_EQ(Db_getval(alog_network_count), 1);
    EXPECT_EQ(Stored(0, 3), 1);
}

TEST_F(Network_alarm, ARemoteAcknowledgeAcknowledgesEveryEntryOfTheAlarm)
{
    Put_ring_entry(0, 176, 12, 1, 0, 2, 0, 0);
    Put_ring_entry(1, 176, 12, 0, 0, 2, 0, 0);
    Put_ring_entry(2, 176, 12, 1, 0, 3, 0, 0);
    Put_ring_entry(3, 177, 12, 1, 0, 2, 0, 0);
    sent.clear();
    Send_to_alarm_task(MSG_KIND_DATA, REMOTE_ACK_CODE, LOGGER * 256 + 201, 2,
                       {176, 0, 2, 0, 0, 0x03, 0x12});
    EXPECT_EQ(Db_getval(alog_acknowledge, 1), 0x0312);
    EXPECT_EQ(Db_getval(alog_acknowledge, 2), 0x0312) << "cleared entries too";
    EXPECT_EQ(Db_getval(alog_acknowledge, 3), 0);
    EXPECT_EQ(Db_getval(alog_acknowledge, 4), 0);
    std::vector<alarm_task_test::board_msg> off;
    for (const auto& b : Board_messages())
        if (b.unit == 7) off.push_back(b);
    ASSERT_EQ(off.size(), size_t(ALARM_BOARD_COUNT)) << "every board is told to go off";
    for (const auto& b : off) EXPECT_EQ(b.value, 0);

    kernel_test::Log_clear();
    Send_to_alarm_task(MSG_KIND_DATA, REMOTE_ACK_CODE, LOGGER * 256 + 201, 2,
                       {177, 0, 2, 0, 0, 0x03}, 6);
    EXPECT_EQ(Log_count("ERROR: remote acknowledge"), 1);
    EXPECT_EQ(Db_getval(alog_acknowledge, 4), 0);
}

// The host link of both units: what leaves for another unit becomes a link record, delivered
// when the test switches to the unit it is for.
std::vector<std::vector<uint8_t>> link_records;

void Host_link(task_msg* m)
{
    Swap_message_payload(m, SWAP_OUTGOING);
    std::vector<uint8_t> record(LINK_RECORD_MAX);
    record.resize(size_t(Link_record_from_message(m, record.data())));
    link_records.push_back(record);
    Release_buffer(m, 211);
}

// Switches this process to `unit` and hands it the records addressed to it.
void Deliver_to(int unit)
{
    this_unit_addr = this_38_addr = unit;
    std::vector<std::vector<uint8_t>> records;
    records.swap(link_records);
    for (const auto& r : records) {
        const int dst_unit = r[7];  // high byte of the destination
        if (dst_unit == unit) {
            ASSERT_EQ(Link_receive(r.data(), r.size()), 0);
        }
    }
    platform::Advance(100);
}

class Two_units : public Network_alarm {
protected:
    void SetUp() override
    {
        Network_alarm::SetUp();
        link_records.clear();
        Set_task_entry(marvlid, Host_link);
        Set_task_entry(eth485hid, Host_link);
    }
};

TEST_F(Two_units, AnAlarmReachesTheLoggerAndItsAcknowledgeComesBack)
{
    Alarm_setting_put(176, 0, 0, 0, ALARM_ACTION_NORMAL);
    Send_alarm_event(176, 0, 0, 0, 1);
    Advance_s(0.1);
    const int slot = Alarm_ring_newest_slot();
    ASSERT_GE(slot, 0);
    ASSERT_EQ(link_records.size(), 1u);

    Deliver_to(LOGGER);
    ASSERT_EQ(Db_getval(alog_network_count), 1);
    EXPECT_EQ(Stored(0, 0), THIS_UNIT);
    EXPECT_EQ(Stored(0, 1), 176);
    EXPECT_EQ(Stored(0, 3), 1);

    Send_remote_ack(THIS_UNIT, 176, 0, 0, 0, 0x0312);
    Advance_s(0.1);
    ASSERT_EQ(link_records.size(), 1u);
    Deliver_to(THIS_UNIT);
    EXPECT_EQ(Db_getval(alog_acknowledge, slot + 1), 0x0312);

    Send_alarm_event(176, 0, 0, 0, 0);
    Advance_s(0.1);
    Deliver_to(LOGGER);
    EXPECT_EQ(Stored(0, 3), 2) << "cleared and acknowledged at the logging unit";
}

}  // namespace

namespace {

// The three texts of an active copy: the list line, the unit text (a blank and the detail line,
// with "Unit:1" over it from its 14th character once it reaches that far) and the value text (the
// set-point text, whole for a status type and for an on/off level, else from its tenth character,
// padded to 29 and followed by "Value:"). A low suction pressure alarm (type 21, entry 3, 15.0),
// an input-on alarm (type 82, level 9, entry 4), an input-off alarm (type 83, level 10,
// entry 5) and the database-cleared status alarm (176).
TEST_F(Network_alarm, AnActiveCopysTextsFollowTheSetPointRule)
{
    auto entry = [](int k, int type, int16_t setpoint, int time_count, int a1, int a2) {
        Db_putval(ALARM_ACTION_NORMAL, acfg_enable, k + 1);
        Db_putval(type, acfg_lookup, k + 1);
        Db_putval(alarm_types[type].test_kind, acfg_level, k + 1);
        Db_putval(alarm_types[type].point_type, acfg_node_type, k + 1);
        Alarm_tenths_put(acfg_setpoint, k + 1, setpoint);
        Db_putval(1, acfg_time_unit, k + 1);
        Db_putval(time_count, acfg_time_count, k + 1);
        Db_putval(a1, acfg_arg1, k + 1);
        Db_putval(a2, acfg_arg2, k + 1);
    };
    entry(3, 21, 150, 5, 1, 0);
    entry(4, 82, 0, 2, 9, 1);
    entry(5, 83, 0, 3, 9, 2);
    struct row {
        int slot, type, cls, cfg, a1, a2;
        const char *list, *unit, *value;
    } rows[] = {
        // Set-point text "Alarm if below 15.0  for 5 minutes": from its tenth character.
        {2, 21, 3, 3, 1, 0, "Lo Suction Press                  **-*.*", " at 0.0      Unit:1",
         "below 15.0  for 5 minutes    Value:"},
        // An on/off level (9): the set-point text whole.
        {3, 82, 13, 4, 9, 1, "Input On                          **-*.*", " when Off    Unit:1",
         "Alarm if ON for 2 minutes    Value:"},
        // The other on/off level (10): whole as well.
        {5, 83, 13, 5, 9, 2, "Input Off                         **-*.*", " when Off    Unit:1",
         "Alarm if OFF for 3 minutes   Value:"},
        // A status type: whole; its detail is blank, so the unit text is blanks and the unit.
        {4, 176, 12, 0xFFFF, 0, 0, "Database Cleared  QR7-MV430 Unit   1    ", "             Unit:1",
         "Alarm if error               Value:"},
    };
    for (const row& r : rows) {
        sent.clear();
        Put_ring_entry(r.slot, r.type, r.cls, 1, 0, r.a1, r.a2, 0, r.cfg);
        Send_alarm_entry(r.slot, 0);
        Advance_s(0.1);
        const std::vector<sent_msg> e = Entries();
        ASSERT_EQ(e.size(), 1u);
        const std::vector<uint8_t>& p = e[0].payload;
        auto text = [&](int at, int n) {
            const std::string t(reinterpret_cast<const char*>(&p[size_t(at)]), size_t(n));
            return t.substr(0, t.find('\0'));
        };
        EXPECT_EQ(text(11, 41), r.list) << "type " << r.type;
        EXPECT_EQ(text(52, 25), r.unit) << "type " << r.type;
        EXPECT_EQ(text(77, 41), r.value) << "type " << r.type;
    }
}

}  // namespace

}  // namespace network_alarm_test_file
