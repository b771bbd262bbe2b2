// A fixture that runs the link task of one unit against its partners: the shell's link service
// is replaced by a recorder of what the unit sends (each message as it left, in link order,
// and decoded again), and the partners' messages are fed in through the same receive path the
// shell uses. Time advances in virtual seconds, with the running seconds kept in step.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "network/link_entries.h"
#include "network/link_task.h"
#include "network/param_changes.h"
#include "network/payload_order.h"
#include "platform/loop.h"

namespace link_test {

struct sent_msg {
    uint16_t code, src, dst;
    uint8_t sub, seq, port, rc;
    std::vector<uint8_t> wire;     // the payload as it left (link order)
    std::vector<uint8_t> payload;  // decoded into this unit's order
    int task;                      // the link task that handed it over
};

inline std::vector<sent_msg>& Sent()
{
    static std::vector<sent_msg> sent;
    return sent;
}

inline void Record_send(task_msg* msg, int task_id)
{
    sent_msg s{Msg_code(msg), Msg_src(msg), Msg_dst(msg), Msg_subaddr(msg), Msg_seq(msg),
               Msg_link_class(msg), Msg_rc(msg), {}, {}, task_id};
    const uint8_t* p = Msg_payload(msg);
    s.wire.assign(p, p + Msg_len(msg));
    task_msg copy;
    std::memcpy(copy.bytes, msg->bytes, TASK_MSG_SIZE);
    Swap_message_payload(&copy, SWAP_INCOMING);
    s.payload.assign(Msg_payload(&copy), Msg_payload(&copy) + Msg_len(&copy));
    Sent().push_back(s);
    Release_buffer(msg, task_id);
}

// What a partner sends: the fields of a message in the partner's own order.
struct partner_msg {
    uint16_t code;
    uint16_t src, dst;
    uint8_t rc;
    std::vector<uint8_t> payload;
    uint8_t seq = 0;
    uint8_t port = 0;
    uint8_t sub = 0;
};

class Link_fixture : public kernel_test::Kernel_fixture {
protected:
    static constexpr int CONTROLLER = 3;
    // The gateways of controller 3 are units 103 and 123; the connection table holds units
    // 100-119, so the partners below are unit 103 on its ports 0, 1 and 2.
    static constexpr int GATEWAY_A = 103;
    static constexpr int GATEWAY_B = 103;
    static constexpr int PORT_A = 0, PORT_B = 1, PORT_C = 2;
    static constexpr int STRANGER = 123;  // a unit with no slot

    void Start_unit(int mode, int unit)
    {
        unit_type = mode;
        // The connection this unit serves is the one its start gives it; one left by an earlier
        // test would end a gateway when the table below frees that slot.
        this_uconn = mode == UNIT_GATEWAY ? 0 : 1;
        this_unit_addr = unit;
        this_38_addr = CONTROLLER;
        this_38_connport = 0;
        put_u32le(db_image + IMG_VERSION, uint32_t(IMG_VERSION_CURRENT));
        Db_putval(CONTROLLER, syst_uconn_info, 1);
        Db_putval(255, syst_uconn_info, RANGE, 2, 4);
        Db_putval(0, syst_current_on_sec);
        Init_timer_slots();
        Dbif_install();
        Link_tasks_install();
        Kernel_start();
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        s.send_via_dde = Record_send;
        s.shutdown_shell = [] { ++Shutdowns(); };
        Install_shell_services(s);
        task_msg* start = New_message(0, MSG_KIND_START);
        Msg_set_len(start, 1);
        Msg_payload(start)[0] = uint8_t(unit);
        ajsend(dbintid, 0, &start);
        Sent().clear();
        Shutdowns() = 0;
        kernel_test::Log_clear();
    }

    void TearDown() override
    {
        this_uconn = 1;
        Db_putval(255, syst_uconn_info, RANGE, 2, 4);
        Discard_param_changes();
        Dbif_install();
        this_unit_addr = this_38_addr = 0;
        Kernel_fixture::TearDown();
    }

    static int& Shutdowns()
    {
        static int n = 0;
        return n;
    }

    // Feeds a partner's message in as the shell's link delivers it; the receive result.
    static int Receive(const partner_msg& m)
    {
        task_msg msg{};
        Msg_set_kind(&msg, MSG_KIND_DATA);
        Msg_set_code(&msg, m.code);
        Msg_set_src(&msg, m.src);
        Msg_set_dst(&msg, m.dst);
        Msg_set_subaddr(&msg, m.sub);
        Msg_set_seq(&msg, m.seq);
        Msg_set_flags(&msg, uint8_t((m.port << 6) | 1));
        Msg_set_rc(&msg, m.rc);
        if (!m.payload.empty()) std::memcpy(Msg_payload(&msg), m.payload.data(), m.payload.size());
        Msg_set_len(&msg, uint16_t(m.payload.size()));
        EXPECT_EQ(Swap_message_payload(&msg, SWAP_OUTGOING), 0);
        uint8_t record[LINK_RECORD_MAX];
        const int n = Link_record_from_message(&msg, record);
        return Link_receive(record, size_t(n));
    }

    // Advances virtual time by whole seconds, the running seconds one step ahead of each.
    static void Advance_seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            Db_putval(Db_getval(syst_current_on_sec) + 1, syst_current_on_sec);
            platform::Advance(1000);
        }
    }

    static uint16_t Dbif_of(int unit) { return uint16_t(unit * 256 + 200); }

    // Occupies a controller slot as an accepted connection would.
    static void Occupy_slot(int slot, int unit, int port)
    {
        Gl_putval((port == 0 ? 4 : port) * 20 + unit % 100, syst_uconn_info, slot + 1);
    }

    static std::vector<sent_msg> Sent_with(uint16_t code)
    {
        std::vector<sent_msg> out;
        for (const sent_msg& s : Sent())
            if (s.code == code) out.push_back(s);
        return out;
    }

    static std::vector<uint8_t> Be16(int v) { return {uint8_t(v >> 8), uint8_t(v)}; }
    static std::vector<uint8_t> Ne16(int v) { return {uint8_t(v), uint8_t(v >> 8)}; }
    static std::vector<uint8_t> Ne32(uint32_t v)
    {
        return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
};

}  // namespace link_test
