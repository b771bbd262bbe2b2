// A fixture for the alarm tests: a fresh database on the virtual clock (kernel fixture), this
// unit at address 1, and in place of the alarm task an entry for task 209 that records every
// alarm event it receives and hands it to the ring, as the task does. The second of the alarm
// task that counts the delays down is played by Run_seconds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "Database/param_info.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_event.h"
#include "alarms/alarm_report.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_types.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/calendar.h"
#include "platform/loop.h"

namespace alarm_test {

// One received alarm event, decoded.
struct Event {
    uint16_t code;
    uint16_t src;
    uint16_t dst;
    uint8_t seq;
    uint8_t flags;
    uint8_t option;
    uint16_t len;
    uint8_t payload[8];
    uint8_t cls() const { return payload[0]; }
    uint8_t state() const { return payload[1]; }
    int cfg_index() const { return payload[2] * 256 + payload[3]; }
    int16_t trip() const { return int16_t(payload[4] * 256 + payload[5]); }
};

inline std::vector<Event>& Events()
{
    static std::vector<Event> events;
    return events;
}

inline void Alarm_task_stand_in(task_msg* msg)
{
    if (Msg_kind(msg) == MSG_KIND_ALARM) {
        Event e{};
        e.code = Msg_code(msg);
        e.src = Msg_src(msg);
        e.dst = Msg_dst(msg);
        e.seq = Msg_seq(msg);
        e.flags = Msg_flags(msg);
        e.option = Msg_rc(msg);
        e.len = Msg_len(msg);
        std::memcpy(e.payload, Msg_payload(msg), sizeof e.payload);
        Events().push_back(e);
        Alarm_event_dispatch(msg);
    }
    Release_buffer(msg, 209);
}

// Raw tenths of a float-stored element.
inline int16_t Tenths(uint16_t pnum, int index) { return Alarm_tenths_get(pnum, index); }

// The settings of one configuration entry.
struct Entry_setup {
    int type;
    int16_t setpoint = 0;   // tenths
    uint8_t cycles = 0;
    uint8_t time_unit = 0;  // 0 s, 1 min, 2 h
    uint16_t time_count = 0;
    uint8_t action = ALARM_ACTION_NORMAL;
};

class Alarm_fixture : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        this_unit_addr = 1;
        rs485_or_eth485 = 0;
        ok_to_access_db = true;
        Events().clear();
        Configured().clear();
        ASSERT_TRUE(Set_task_entry(209, Alarm_task_stand_in));
        Kernel_start();
        Set_alarm_relay_services(alarm_relay_services{});
        Set_device_alarm_handler(nullptr);
        for (int k = 1; k <= ACFG_ENTRY_COUNT; ++k)
            Db_putval(ACFG_TIMER_IDLE, acfg_trip_timer, k);
    }

    void TearDown() override
    {
        this_unit_addr = 0;
        Kernel_fixture::TearDown();
    }

public:
    // Entry k of the type, linked from the type's setting element at (i1, i2, i3).
    static void Configure(int k, const Entry_setup& s, uint8_t i1, uint8_t i2 = 0, uint8_t i3 = 0)
    {
        Configure_entry(k, s, i1, i2, i3);
        Link(s.type, k, i1, i2, i3);
    }

    // Entry k alone, with the indexes it reports in the ring, not linked from a setting.
    static void Configure_entry(int k, const Entry_setup& s, uint8_t i1, uint8_t i2 = 0,
                                uint8_t i3 = 0)
    {
        const int i = k + 1;
        Configured().push_back(k);
        Db_putval(s.action, acfg_enable, i);
        Db_putval(s.type, acfg_lookup, i);
        Db_putval(alarm_types[s.type].test_kind, acfg_level, i);
        Alarm_tenths_put(acfg_setpoint, i, s.setpoint);
        Db_putval(s.cycles, acfg_cycles, i);
        Db_putval(s.time_unit, acfg_time_unit, i);
        Db_putval(s.time_count, acfg_time_count, i);
        Db_putval(ACFG_TIMER_IDLE, acfg_trip_timer, i);
        Db_putval(0, acfg_pend_start, i);
        Db_putval(0, acfg_in_log, i);
        Db_putval(i1, acfg_arg1, i);
        Db_putval(i2, acfg_arg2, i);
        Db_putval(i3, acfg_arg3, i);
    }

    // Writes k into the type's setting element at the indexes.
    static void Link(int type, int k, uint8_t i1, uint8_t i2, uint8_t i3)
    {
        ASSERT_EQ(Alarm_setting_put(type, i1, i2, i3, uint16_t(k)), AOK) << "type " << type;
    }

    // n seconds of the clock, with the alarm task's countdown of the delays in each.
    static void Run_seconds(int n)
    {
        for (int s = 0; s < n; ++s) {
            platform::Advance(1000);
            for (int k : Configured()) {
                const int i = k + 1;
                const int32_t t = Db_getval(acfg_trip_timer, i);
                if (t == ACFG_TIMER_IDLE || t == 0)
                    continue;
                Db_putval(t - 1, acfg_trip_timer, i);
                if (t - 1 == 0)
                    Db_putval(1, acfg_pend_start, i);
            }
        }
    }

    // Entries set up by Configure: the only ones whose delays can run.
    static std::vector<int>& Configured()
    {
        static std::vector<int> entries;
        return entries;
    }

    static int Slot(uint16_t pnum, int slot) { return int(Db_getval(pnum, slot + 1)); }
    static int In_log(int k) { return int(Db_getval(acfg_in_log, k + 1)); }
};

using kernel_test::Log_clear;

}  // namespace alarm_test
