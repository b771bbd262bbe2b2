// A controller with the alarm task installed on the virtual clock: a fresh database, the
// kernel with the loop running queued tasks after each event, log lines captured, and the
// link, modem and serial tasks replaced by recorders of what the alarm task sends to other
// units. Relay outputs are made with Make_relay, which gives a point reference a configured
// board point whose current value the test reads back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_task.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "platform/loop.h"

namespace alarm_task_test {

// A message that left for a task of another unit (or the modem and serial tasks).
struct sent_msg {
    int task;
    uint16_t kind, code, src, dst;
    uint8_t option;
    std::vector<uint8_t> payload;
};
inline std::vector<sent_msg> sent;

inline void Record(int task, task_msg* m)
{
    const uint16_t len = Msg_len(m) > TASK_MSG_MAX_PAYLOAD ? TASK_MSG_MAX_PAYLOAD : Msg_len(m);
    sent.push_back({task, Msg_kind(m), Msg_code(m), Msg_src(m), Msg_dst(m), Msg_rc(m),
                    std::vector<uint8_t>(Msg_payload(m), Msg_payload(m) + len)});
    Release_buffer(m, task);
}

// The board relay messages that were sent to other units, as (unit, value, board).
struct board_msg {
    int unit, value, board;
    bool operator==(const board_msg&) const = default;
};

class Task_fixture : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        platform::Set_after_event(Run_queued_tasks);
        Init_timer_slots();
        ok_to_access_db = true;
        this_unit_addr = this_38_addr = 0;
        this_38_connport = 0;
        rs485_or_eth485 = 1;
        sent.clear();
        Kernel_start();
        Alrm_install();
        // Everything bound for another unit leaves through one of these.
        Set_task_entry(marvlid, [](task_msg* m) { Record(211, m); });
        Set_task_entry(eth485hid, [](task_msg* m) { Record(219, m); });
        Set_task_entry(pchanid, [](task_msg* m) { Record(210, m); });
        Set_task_entry(etherid, [](task_msg* m) { Record(218, m); });
        Set_task_entry(modemid, [](task_msg* m) { Record(212, m); });
        Set_task_entry(dbintid, [](task_msg* m) { Record(200, m); });
    }

    void TearDown() override
    {
        Alrm_install();
        platform::Set_after_event(nullptr);
        this_unit_addr = this_38_addr = 0;
        rs485_or_eth485 = 0;
        Kernel_fixture::TearDown();
    }

    // A start message to the task (the alarm task unless named).
    static void Send_start(int32_t task = alarmid)
    {
        task_msg* m = New_message(0, MSG_KIND_START);
        ASSERT_NE(m, nullptr);
        ajsend(task, 3, &m);
    }

    // Both start messages: the task's timers exist and run.
    static void Start_alarm_task()
    {
        Send_start();
        Send_start();
    }

    static void Advance_s(double seconds) { platform::Advance(uint32_t(seconds * 1000.0)); }

    // Hands the alarm task a message of the given kind with a payload.
    static void Send_to_alarm_task(uint16_t kind, uint16_t code, uint16_t src, uint8_t option,
                                   std::initializer_list<uint8_t> payload, int len = -1)
    {
        task_msg* m = New_message(code, kind);
        ASSERT_NE(m, nullptr);
        Msg_set_src(m, src);
        Msg_set_dst(m, uint16_t(this_unit_addr * 256 + alarmid));
        Msg_set_rc(m, option);
        Msg_set_priority(m, 3);
        int i = 0;
        for (uint8_t b : payload) Msg_payload(m)[i++] = b;
        Msg_set_len(m, uint16_t(len < 0 ? i : len));
        ajsend(alarmid, 3, &m);
    }

    // A board relay message from unit `unit` for board `board`.
    static void Board_message(int unit, int value, int board, int len = 2)
    {
        Send_to_alarm_task(MSG_KIND_DATA, 769, uint16_t(unit * 256 + 209), 2,
                           {uint8_t(value), uint8_t(board)}, len);
    }

    // Gives element `index` of the point reference `ref` the digital point bp (configured at
    // an address of its own), and switches the point off.
    static void Make_relay(uint16_t ref, int index, uint8_t bp)
    {
        const pdef_rec& r = pdef[Db_pidx(ref)];
        r.value[index - 1] = bp;
        Make_point(bp);
    }

    // Gives the digital point bp (input and relay alike) an address of its own and switches
    // it off.
    static void Make_point(uint8_t bp)
    {
        const pdef_rec& num = pdef[Db_pidx(dbsy_digi_ro_bdpt_num)];
        const uint16_t address = uint16_t(500 + bp);  // point 3 of board bp
        std::memcpy(num.value + (bp - 1) * 2, &address, 2);
        const pdef_rec& oi = pdef[Db_pidx(dbsy_digi_oi_bdpt_num)];
        std::memcpy(oi.value + (bp - 1) * 2, &address, 2);
        Db_putval(0, digi_current_value, BPINDEX, bp);
    }

    static int Point(uint8_t bp) { return int(Db_getval(digi_current_value, BPINDEX, bp)); }

    static std::vector<board_msg> Board_messages()
    {
        std::vector<board_msg> out;
        for (const sent_msg& s : sent)
            if (s.code == 769 && s.payload.size() == 2)
                out.push_back({s.dst >> 8, s.payload[0], s.payload[1]});
        return out;
    }

    // Writes an active-alarm ring entry directly (slot 0..99), as the ring keeps it.
    static void Put_ring_entry(int slot, int type, int alarm_class, int status, int ack = 0,
                               int a1 = 0, int a2 = 0, int a3 = 0, int config = 0xFFFF)
    {
        Db_putval(type, alog_lookup, slot + 1);
        Db_putval(alarm_class, alog_class, slot + 1);
        Db_putval(status, alog_status, slot + 1);
        Db_putval(ack, alog_acknowledge, slot + 1);
        Db_putval(a1, alog_arg1, slot + 1);
        Db_putval(a2, alog_arg2, slot + 1);
        Db_putval(a3, alog_arg3, slot + 1);
        Db_putval(config, alog_config_index, slot + 1);
        if (Db_getval(alog_count) < slot + 1) Db_putval(slot + 1, alog_count);
        if (Db_getval(alog_cursor) < slot + 1) Db_putval((slot + 1) % 100, alog_cursor);
    }
};

}  // namespace alarm_task_test
