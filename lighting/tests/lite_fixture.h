// A fixture for the lighting and schedule tasks: a fresh database with the board-point tables,
// the kernel on the virtual clock from a chosen local time, the clock task publishing the time
// once a second, and LITE and BOOL installed. Helpers wire relays, inputs and sensors behind
// the zones' point references and run the tasks by advancing the clock.
//
// The test executable sees the alarm events and the node writes the tasks send (the linker
// wraps them): alarm_events and node_writes record them in order.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/bp_num_hook.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "kernel/message.h"
#include "kernel/rtim.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "lighting/bool_task.h"
#include "lighting/lite_task.h"
#include "platform/loop.h"

namespace lite_test {

using kernel_test::Local_seconds_of;

inline constexpr int POINT_DI = 0;
inline constexpr int POINT_RO = 1;
inline constexpr int POINT_SI = 2;
inline constexpr int POINT_VO = 3;

// Schedule kinds, days of the week (1 Monday .. 7 Sunday), a day's bit in a day mask, and every
// day of the week.
inline constexpr int STANDARD = 10, RELATIVE = 11;
inline constexpr int MON = 1, TUE = 2, WED = 3, SAT = 6, SUN = 7;
inline constexpr int Bit(int dow) { return 1 << (dow % 7); }
inline constexpr int ALL_DAYS = 0x7F;
// Tuesday 14 May 2024, 10:00.
inline constexpr int64_t TUESDAY_1000 = Local_seconds_of(2024, 5, 14, 10, 0, 0);

struct alarm_event {
    int type;
    int i1;
    int state;
    bool operator==(const alarm_event&) const = default;
};

struct node_write {
    char kind;  // 'L' light, 'N' night setback, 'H' HVAC night setback, 'S' shutdown,
                // 'O' other night setback, 'D' defrost
    int node;
    int state;
    bool operator==(const node_write&) const = default;
};

std::vector<alarm_event>& Alarm_events();
std::vector<node_write>& Node_writes();

class Lite_fixture : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Db_rebuild_points();
        Alarm_events().clear();
        Node_writes().clear();
    }
    void TearDown() override
    {
        Lite_install();
        Bool_install();
        Rtim_install();
        Kernel_fixture::TearDown();
        Init_timer_slots();
    }

    // A fresh loop at local time `start` with RTIM running (its first reading done), LITE and
    // BOOL installed and not started.
    void Begin(int64_t start)
    {
        platform::Loop_init(platform::Clock_mode::virtual_time, start);
        Init_timer_slots();
        Rtim_install();
        Lite_install();
        Bool_install();
        Kernel_start();
        task_msg* m = New_message(0, MSG_KIND_START);
        ASSERT_NE(m, nullptr);
        Msg_set_len(m, 1);
        Msg_payload(m)[0] = 1;
        ajsend(rtcid, 3, &m);
    }

    static void Start(int task)
    {
        task_msg* m = New_message(0, MSG_KIND_START);
        ASSERT_NE(m, nullptr);
        ajsend(task, 3, &m);
    }
    // LITE running: two start messages (the first does nothing).
    static void Start_lite()
    {
        Start(lightid);
        Start(lightid);
        ASSERT_EQ(light_init_message_count, 2);
    }

    static void Advance_s(double seconds) { platform::Advance(uint32_t(seconds * 1000)); }

    // Zones 1..n of a type with their relay counts, every relay on the controller's own
    // outputs for type 1; a cycle every `interval` seconds.
    void Zones(int n, int type, int relays, int interval = 3)
    {
        ASSERT_EQ(Db_putval(n, lite_num_of_zones), AOK);
        ASSERT_EQ(Db_putval(interval, syst_lite_algo_interval), AOK);
        // Panel and breaker zones need a panel of their kind.
        if (type == LITE_ZONE_PANEL && Db_getval(lite_num_of_panels) == 0) {
            ASSERT_EQ(Db_putval(1, lite_num_of_panels), AOK);
        }
        if (type == LITE_ZONE_BREAKER && Db_getval(lite_num_of_cutlers) == 0) {
            ASSERT_EQ(Db_putval(1, lite_num_of_cutlers), AOK);
        }
        for (int z = 1; z <= n; ++z) {
            ASSERT_EQ(Db_putval(type, lite_zone_type, z), AOK);
            ASSERT_EQ(Db_putval(relays, lite_num_of_relays, z), AOK);
            if (type == LITE_ZONE_RELAYS)
                for (int r = 1; r <= relays; ++r) relay_bp[z][r] = Wire(POINT_RO, lite_zone_relays, z, r);
        }
    }

    // The state a relay of a zone is driven to (its point, or its control point).
    int Relay(int zone, int relay = 1) const
    {
        if (Db_getval(lite_zone_type, zone) == LITE_ZONE_RELAYS)
            return Db_getval(digi_current_value, BPINDEX, relay_bp[zone][relay]);
        return Db_getval(lite_control_point, zone, relay);
    }
    static int Status(int zone = 1) { return Db_getval(lite_zone_status, zone); }

    // Schedule s of a zone.
    static void Schedule(int zone, int s, int type, int on, int off, int days, int hdays = 0)
    {
        if (Db_getval(lite_num_of_scheds, zone) < s) {
            ASSERT_EQ(Db_putval(s, lite_num_of_scheds, zone), AOK);
        }
        ASSERT_EQ(Db_putval(type, lite_sched_type, zone, s), AOK);
        ASSERT_EQ(Db_putval(on, lite_sched_ontime, zone, s), AOK);
        ASSERT_EQ(Db_putval(off, lite_sched_offtime, zone, s), AOK);
        ASSERT_EQ(Db_putval(days, lite_sched_days, zone, s), AOK);
        ASSERT_EQ(Db_putval(hdays, lite_sched_hdays, zone, s), AOK);
    }

    // Allocates the point of a reference element and gives it the next free address.
    template <class... I>
    int Wire(int type, uint16_t reference, I... idx)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, reference, idx...), AOK);
        const int slot = Db_getval(reference, idx...);
        EXPECT_GE(slot, 1);
        int number = 0;
        switch (type) {
        case POINT_RO: number = 9200 + next_relay++; break;
        case POINT_DI: number = 500 + next_input++; break;
        default: number = 300 + next_sensor++; break;
        }
        EXPECT_EQ(Db_putval(number, point_type_rec[type].pnum[0], BPINDEX, slot), AOK) << number;
        return slot;
    }
    // A point of the type in a slot of its own (from 200 up), with the next free address;
    // returns the slot, for parameters that hold a board-point index.
    int Slot(int type)
    {
        const int slot = next_slot++;
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        EXPECT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        const int number = type == POINT_DI ? 500 + next_input++ : 300 + next_sensor++;
        EXPECT_EQ(Db_putval(number, bp_num, BPINDEX, slot), AOK) << number;
        return slot;
    }
    static void Set_input(int bp, int v) { ASSERT_EQ(Db_putval(v, digi_current_value, BPINDEX, bp), AOK); }
    static void Set_sensor(int bp, float v) { ASSERT_EQ(Db_putfval(v, anlg_current_value, BPINDEX, bp), AOK); }

    int relay_bp[LITE_MAX_ZONES + 1][LITE_MAX_RELAYS + 1] = {};
    int next_relay = 1;
    int next_input = 1;
    int next_sensor = 1;
    int next_slot = 200;
};

}  // namespace lite_test
