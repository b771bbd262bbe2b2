// Circuits of suction group 1 on rack 1, run second by second as the refrigeration task runs
// them: the countdowns tick, the clock moves, and every circuit takes its steps (anti-sweat and
// circuit step for circuits of this unit, the subcooler step for subcoolers), each second.
//
// A plain circuit has one case with a case-temperature sensor, a temperature-control relay, a
// defrost relay and a fan relay, a target of 35.0 with a range of 2.0 (cut-out below 33.0,
// cut-in at 37.0), electric defrost, and no defrost schedule.
#pragma once

#include <algorithm>
#include <cstring>

#include "kernel/rtim.h"
#include "platform/loop.h"
#include "refrigeration/antisweat.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/eepr_valve.h"
#include "refrigeration/refr_task.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/subcooler.h"
#include "refrigeration/tests/compressor_fixture.h"

namespace circuit_test {

inline constexpr int CUTIN = CIRCUIT_CUTIN;
inline constexpr int CUTOUT = CIRCUIT_CUTOUT;
inline constexpr int DRIP = CIRCUIT_DRIP_DOWN;
inline constexpr int DEFROST = CIRCUIT_DEFROSTING;
inline constexpr int MANUAL = CIRCUIT_MANUAL_DEFROST;
inline constexpr int MAN_ON = CIRCUIT_MAN_ON;
inline constexpr int MAN_OFF = CIRCUIT_MAN_OFF;
inline constexpr int SHUTDOWN = CIRCUIT_SHUTDOWN;

inline constexpr int TERM_SENSOR = 0;
inline constexpr int TERM_AIR = 1;
inline constexpr int TERM_INPUT = 2;
inline constexpr int TERM_TIME = 3;
inline constexpr int TERM_HOT_GAS = 4;

class Circuit_fixture : public comp_test::Rack_fixture {
protected:
    void SetUp() override
    {
        Rack_fixture::SetUp();
        std::memset(eepr_state, 0, sizeof eepr_state);
        std::memset(defrost_number, 0, sizeof defrost_number);
        std::memset(last_key_state, 0, sizeof last_key_state);
        std::memset(eepr_close_dly, 0, sizeof eepr_close_dly);
        std::memset(eepr_dlys_added, 0, sizeof eepr_dlys_added);
        Set(rfcp_num_of_comp, 0, 1);
        Set(rfct_num_of_circuits, 0, 1);
        Set(rfct_dewpoint_method, 0);
    }

    // Sets the local time of day (today) and lets the clock task publish it.
    static void Clock(int hour, int minute, int second = 0)
    {
        platform::Local_time t = platform::Get_local_time();
        t.hour = hour;
        t.minute = minute;
        t.second = second;
        t.millisecond = 0;
        ASSERT_TRUE(platform::Set_local_time(t));
        Update_system_clock(0);
    }

    // Circuit ct of group 1, controlled by a solenoid (1) or an EEPR valve (2), with n cases.
    void Plain_circuit(int ct, int control = 1, int cases = 1)
    {
        Set(rfct_num_of_circuits, std::max(ct, int(Val(rfct_num_of_circuits, 1))), 1);
        Set(rfct_type, 0, 1, ct);
        Set(rfct_temp_cntl_enabl, control, 1, ct);
        Set(rfct_num_of_sensors_per_circ, cases, 1, ct);
        for (int ca = 1; ca <= cases; ++ca) {
            Wire(rfct_case_temp, 1, ct, ca);
            Temp(ct, 40.0f, ca);
        }
        if (control == 1) Wire(rfct_temp_cntl, 1, ct);
        Wire(rfct_defr, 1, ct);
        Wire(rfct_fan_cntl, 1, ct);
        Setf(rfct_target_temp, 35.0f, 1, ct);
        Setf(rfct_temp_range, 2.0f, 1, ct);
        Set(rfct_defr_type, 4, 1, ct);
        Set(rfct_defr_num_per_day, 0, 1, ct);
    }

    // One defrost window a day from start (hours x 100 + minutes) for `minutes`.
    static void Schedule(int ct, int start, int minutes, int term_type = TERM_TIME)
    {
        Set(rfct_defr_num_per_day, 1, 1, ct);
        Set(rfct_defr_start_time, start, 1, ct, 1);
        Set(rfct_defr_interval, minutes, 1, ct);
        Set(rfct_defr_term_type, term_type, 1, ct);
    }

    // The set-up of the refrigeration task (its timer is not made: the test drives time).
    static void Task_setup()
    {
        refrigeration_timer = 0;
        Refr_setup();
    }

    // Seconds of the task: each second the countdowns tick, the clock moves, then every
    // circuit of group 1 takes its steps.
    static void Run(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            Refr_tick_countdowns();
            platform::Advance(1000);
            Update_system_clock(1);
            Steps();
        }
    }

    // Runs until circuit ct shows the status, at most `limit` seconds; false when it never did.
    static bool Run_until_status(int ct, int status, int limit)
    {
        for (int s = 0; s < limit; ++s) {
            if (Status(ct) == status) return true;
            Run(1);
        }
        return Status(ct) == status;
    }

    static void Steps()
    {
        Refr_select_rack(1);
        Refr_select_group(1);
        const int n = Refr_circuit_count(1);
        for (int ct = 1; ct <= n; ++ct) {
            Refr_select_circuit(uint8_t(ct));
            switch (Val(rfct_type, 1, ct)) {
            case 0:
                Antisweat_control();
                Circuit_step();
                break;
            case 1:
                Subcooler_control();
                break;
            default:
                break;
            }
        }
    }

    static int Status(int ct) { return Val(rfct_algo_status, 1, ct); }
    static void Temp(int ct, float v, int ca = 1) { Set_sensor(rfct_case_temp, v, 1, ct, ca); }
    static int32_t Relay_of(uint16_t ref, int ct) { return Point(ref, 1, ct); }
    static uint16_t Countdown(int ct, int slot) { return refr_cd.circuit[0][ct - 1][slot]; }
};

}  // namespace circuit_test
