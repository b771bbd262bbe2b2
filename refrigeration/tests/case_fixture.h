// A fixture for the case-controller coordination: the refrigeration fixture on controller 1,
// with the device network up, the messages the control sends to the nodes recorded at IOID,
// the clock parameters driven second by second, and helpers that wire case-controller points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Database/db_access.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/devices/device_views.h"
#include "network/devices/device_views.h"
#include "network/devices/device_views.h"
#include "refrigeration/tests/refr_fixture.h"

namespace case_test {

// A message that reached IOID.
struct sent_msg {
    uint16_t kind, key, code, src, dst;
    uint8_t sub, seq, flags, rc;
    std::vector<uint8_t> payload;
};

inline std::vector<sent_msg>& Sent()
{
    static std::vector<sent_msg> sent;
    return sent;
}

inline void Ioid_recorder(task_msg* msg)
{
    Mark_task_running(213);
    const uint8_t* p = Msg_payload(msg);
    const uint16_t len = Msg_len(msg) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(msg) : 0;
    Sent().push_back({Msg_kind(msg), Msg_key(msg), Msg_code(msg), Msg_src(msg), Msg_dst(msg),
                      Msg_subaddr(msg), Msg_seq(msg), Msg_flags(msg), Msg_rc(msg),
                      std::vector<uint8_t>(p, p + len)});
    Release_buffer(msg, 213);
}

// The payloads sent to one destination with one code (255 object writes, 848 node requests).
inline std::vector<std::vector<uint8_t>> Payloads_to(uint16_t dst, uint16_t code = 255)
{
    std::vector<std::vector<uint8_t>> out;
    for (const sent_msg& m : Sent())
        if (m.dst == dst && m.code == code) out.push_back(m.payload);
    return out;
}

using bytes = std::vector<uint8_t>;

class Case_fixture : public refr_test::Refr_fixture {
protected:
    void SetUp() override
    {
        Refr_fixture::SetUp();
        this_unit_addr = 1;
        this_38_addr = 1;
        this_38_connport = 0;
        Set_task_entry(213, Ioid_recorder);
        Sent().clear();
        Device_descs_reset();
        ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
        ASSERT_EQ(Db_putval(3, syst_mmiunits_temp), AOK);
        Clock(6 * 3600);
    }
    void TearDown() override
    {
        this_unit_addr = this_38_addr = 0;
        Refr_fixture::TearDown();
    }

    // The clock task's parameters at a second of the day (a Tuesday).
    void Clock(int day_sec)
    {
        day_sec_ = day_sec % 86400;
        const int minute = day_sec_ / 60;
        ASSERT_EQ(Db_putval(day_sec_, syst_current_day_sec), AOK);
        ASSERT_EQ(Db_putval(minute, syst_current_day_min), AOK);
        ASSERT_EQ(Db_putval(day_sec_ % 60, syst_current_min_sec), AOK);
        ASSERT_EQ(Db_putval(minute / 60 * 100 + minute % 60, syst_current_time), AOK);
        ASSERT_EQ(Db_putval(2, syst_current_dow), AOK);
    }
    // Runs the control cycle once a second, the clock moving with it.
    void Run_seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            Clock(day_sec_ + 1);
            Run_cycles(1);
        }
    }

    // A case-controller point of a type in a slot, at a node address, with a tag; its node
    // answers unless told.
    static void Node(int type, int slot, int node, const char* tag, int status = 1)
    {
        Wire(type, slot, node, tag);
        ASSERT_EQ(Db_putval(status, dbsy_node_status, type + 1, node), AOK);
    }
    // One rack with suction group 1 of n circuits of a type, running, passes every second.
    void Plant(int circuits, int type)
    {
        Rack(1, {1});
        Group(1, 0, circuits);
        for (int ct = 1; ct <= circuits; ++ct) {
            ASSERT_EQ(Db_putval(type, rfct_type, 1, ct), AOK);
        }
        ASSERT_EQ(Db_putval(1, syst_circ_algo_interval), AOK);
        ASSERT_EQ(Db_putval(1, syst_refr_algo_interval), AOK);
        Start_running();
    }

    int day_sec_ = 0;
};

}  // namespace case_test
