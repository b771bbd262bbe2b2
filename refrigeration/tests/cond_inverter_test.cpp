// The condenser inverter supervision: resets on a fault or a missing proof, the bypass once the
// resets are used up or on a high pressure, the user's clear request and the inverter alarm;
// the networked drive with its status word and its node on the field network.
#include <gtest/gtest.h>

#include "refrigeration/tests/cond_aux_fixture.h"

namespace cond_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_inverter_test_file {

namespace {

using comp_test::Last_report;
using comp_test::Report_count;

constexpr int ALARM_COND_INV_FAIL = 45;

class Cond_inverter : public Cond_aux_fixture {
protected:
    void SetUp() override
    {
        Cond_aux_fixture::SetUp();
        Set(rfcd_inv_cntl_type, 1, 1);
        Wire(rfcd_inv_fault, 1);
        Wire(rfcd_inv_proof, 1);
        Wire(rfcd_inv_bypass, 1);
        Wire(rfcd_inv_reset, 1);
        Set(rfcd_inv_run_stat, 1, 1);
        Set_point(rfcd_inv_proof, 1, 1);
        Pressure(200.0f);
    }

    // Seconds of the supervision alone, as the condenser step calls it once a pass.
    static void Supervise(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            Refr_tick_countdowns();
            Refr_select_rack(1);
            Cond_inverter_supervision();
        }
    }

    struct expect {
        int seconds;
        uint8_t state;
        int32_t status;
        int32_t resets;
        int bypass_relay;
        int reset_relay;
    };
    void Check(const expect* rows, size_t n)
    {
        int second = 0;
        for (size_t i = 0; i < n; ++i) {
            const expect& e = rows[i];
            Supervise(e.seconds);
            second += e.seconds;
            EXPECT_EQ(cond_inv_state[0], e.state) << "second " << second;
            EXPECT_EQ(Val(rfcd_inv_status, 1), e.status) << "second " << second;
            EXPECT_EQ(Val(rfcd_num_of_resets, 1), e.resets) << "second " << second;
            EXPECT_EQ(Point(rfcd_inv_bypass, 1), e.bypass_relay) << "second " << second;
            EXPECT_EQ(Point(rfcd_inv_reset, 1), e.reset_relay) << "second " << second;
        }
    }
};

// A lasting fault with three resets allowed: three resets of 300 s with the fan on the bypass,
// then the bypass "Bypass On Fault" with the alarm every pass (none while the rack's alarm
// suspension runs); a clear request is refused while the pressure is above the point and
// accepted at the point.
TEST_F(Cond_inverter, FaultResetsThenBypassAndClear)
{
    Set_point(rfcd_inv_fault, 1, 1);
    const expect rows[] = {
        {1, COND_INV_RESETTING, INV_STATUS_RESETTING, 1, 1, 1},
        {300, COND_INV_RESETTING, INV_STATUS_RESETTING, 1, 1, 1},
        {1, COND_INV_WATCHING, INV_STATUS_OK, 1, 0, 0},
        {1, COND_INV_RESETTING, INV_STATUS_RESETTING, 2, 1, 1},
        {603, COND_INV_WATCHING, INV_STATUS_OK, 3, 0, 0},
        {1, COND_INV_BYPASSED, INV_STATUS_BYPASS_FAULT, 3, 1, 0},
    };
    Check(rows, std::size(rows));
    EXPECT_EQ(Override_of(rfcd_inv_bypass, 1), 1);
    EXPECT_EQ(Override_of(rfcd_inv_reset, 1), 1);
    EXPECT_EQ(Val(rfcd_inv_bypass_stat, 1), 1);
    EXPECT_EQ(Report_count(ALARM_COND_INV_FAIL, 1, 0), 0);
    Supervise(3);
    EXPECT_EQ(Report_count(ALARM_COND_INV_FAIL, 1, 0), 3);
    EXPECT_EQ(Last_report(ALARM_COND_INV_FAIL, 1, 0), 1.0);
    // The rack's alarm suspension holds the report back while it runs.
    Timer32_set(&refr_cd.rack32[0], 600);
    Supervise(2);
    EXPECT_EQ(Report_count(ALARM_COND_INV_FAIL, 1, 0), 3);
    Timer32_stop(&refr_cd.rack32[0]);
    Supervise(1);
    EXPECT_EQ(Report_count(ALARM_COND_INV_FAIL, 1, 0), 4);

    Set_point(rfcd_inv_fault, 0, 1);
    Pressure(280.0f);
    Set(rfcd_inv_bypass_stat, 2, 1);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_BYPASSED);
    EXPECT_EQ(Val(rfcd_inv_bypass_stat, 1), 1);
    EXPECT_EQ(Point(rfcd_inv_bypass, 1), 1);

    Pressure(275.0f);   // at the point, not above it
    Set(rfcd_inv_bypass_stat, 2, 1);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_OK);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 0);
    EXPECT_EQ(Val(rfcd_inv_bypass_stat, 1), 0);
    EXPECT_EQ(Status(), COND_MAINTAINING);
    EXPECT_EQ(Point(rfcd_inv_bypass, 1), 0);
    EXPECT_EQ(Override_of(rfcd_inv_bypass, 1), 0);
    EXPECT_EQ(Override_of(rfcd_inv_reset, 1), 0);
    EXPECT_EQ(Last_report(ALARM_COND_INV_FAIL, 1, 0), 0.0);
}

// A proof missing for the proof delay (20 s) while commanded resets the drive; with no resets
// left it is bypassed "Bpass On No Proof"; with none allowed a fault bypasses at once.
TEST_F(Cond_inverter, MissingProofAndNoResetsAllowed)
{
    Set_point(rfcd_inv_proof, 0, 1);
    const expect rows[] = {
        {1, COND_INV_PROVING, INV_STATUS_OFF, 0, 0, 0},
        {20, COND_INV_PROVING, INV_STATUS_OFF, 0, 0, 0},
        {1, COND_INV_RESETTING, INV_STATUS_RESETTING, 1, 1, 1},
    };
    Check(rows, std::size(rows));

    Set(rfcd_num_of_resets, 0, 1);
    Set(rfcd_max_times_to_reset, 0, 1);
    cond_inv_state[0] = COND_INV_WATCHING;
    Supervise(22);
    EXPECT_EQ(cond_inv_state[0], COND_INV_BYPASSED);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_BYPASS_NO_PROOF);

    Set_point(rfcd_inv_proof, 1, 1);
    Set(rfcd_inv_bypass_stat, 2, 1);
    Supervise(1);
    ASSERT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    Set_point(rfcd_inv_fault, 1, 1);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_BYPASSED);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_BYPASS_FAULT);
}

// The proof arriving within the delay ends the proving; a drive not commanded needs none, also
// when the command drops while the proof is awaited (a stopped drive shows no proof): no reset,
// and commanded again the drive has the whole proof delay afresh (21 passes of proving, the
// reset on the 22nd, as from watching).
TEST_F(Cond_inverter, ProofInTime)
{
    Set_point(rfcd_inv_proof, 0, 1);
    Supervise(10);
    Set_point(rfcd_inv_proof, 1, 1);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    Set_point(rfcd_inv_proof, 0, 1);
    Supervise(15);
    ASSERT_EQ(cond_inv_state[0], COND_INV_PROVING);
    Set(rfcd_inv_run_stat, 0, 1);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    Supervise(30);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 0);
    EXPECT_EQ(Point(rfcd_inv_reset, 1), 0);

    Set(rfcd_inv_run_stat, 1, 1);
    Supervise(21);
    EXPECT_EQ(cond_inv_state[0], COND_INV_PROVING) << "the earlier 15 s do not count";
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 0);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_RESETTING);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 1);
}

// A proof still missing after a reset waits the whole proof delay again before the next reset:
// one pass to start proving, 21 passes of proving, the reset on the 22nd (as the first time).
TEST_F(Cond_inverter, EveryProofWaitIsTheWholeDelay)
{
    Set_point(rfcd_inv_proof, 0, 1);
    Supervise(22);
    ASSERT_EQ(cond_inv_state[0], COND_INV_RESETTING);
    int passes = 0;
    while (cond_inv_state[0] == COND_INV_RESETTING && passes < 400) Supervise(1), ++passes;
    ASSERT_EQ(cond_inv_state[0], COND_INV_WATCHING) << "after " << passes << " passes of reset";
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_OK);
    passes = 0;
    while (cond_inv_state[0] != COND_INV_RESETTING && passes < 100) Supervise(1), ++passes;
    EXPECT_EQ(passes, 22);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 2);
}

// A high control pressure past its delay bypasses the drive "Bpass On Pressure"; a
// water-cooled condenser's drive is never bypassed on pressure.
TEST_F(Cond_inverter, HighPressureBypass)
{
    Set(rfcd_high_press_delay, 2, 1);
    Pressure(280.0f);
    Supervise(2);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_BYPASSED);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_BYPASS_PRESSURE);

    cond_inv_state[0] = COND_INV_WATCHING;
    Set(rfcd_inv_bypass_stat, 0, 1);
    Set(rfcd_cond_style, 3, 1);
    Supervise(5);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
}

// Only a pressure above the point (275) counts, and a pass below it starts the delay (2 s)
// again: exactly 275 never bypasses; 280 for two passes, 270 for one, then 280 needs its whole
// delay once more.
TEST_F(Cond_inverter, HighPressureDelayNeedsThePressureAboveThePointThroughout)
{
    Set(rfcd_high_press_delay, 2, 1);
    const struct {
        float psi;
        int passes;
        uint8_t state;
    } steps[] = {
        {275.0f, 10, COND_INV_WATCHING},
        {280.0f, 2, COND_INV_WATCHING},
        {270.0f, 1, COND_INV_WATCHING},
        {280.0f, 2, COND_INV_WATCHING},
        {280.0f, 1, COND_INV_BYPASSED},
    };
    int row = 0;
    for (const auto& st : steps) {
        ++row;
        Pressure(st.psi);
        Supervise(st.passes);
        EXPECT_EQ(cond_inv_state[0], st.state) << "row " << row;
    }
}

// Twelve fault-free hours of watching forget the resets.
TEST_F(Cond_inverter, ResetsForgottenAfterTwelveHours)
{
    Set(rfcd_num_of_resets, 2, 1);
    Supervise(43200);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 2);
    Supervise(1);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 0);
}

// The networked drive: commanded through its run word, faulted by bit 0 of its status word and
// proved by bit 2; a drive whose node stops answering counts as faulted when a bypass relay
// exists.
TEST_F(Cond_inverter, NetworkedDrive)
{
    Set(rfcd_inv_cntl_type, 2, 1);
    Set(rfcd_vfx_cond, 1, 1);
    Set(syst_io_network_status, 254);  // nodes not watched
    Set(octl_vfx_drv_status_in, 4, BPINDEX, 1);
    Supervise(1);
    EXPECT_EQ(Val(octl_vfx_run, BPINDEX, 1), 1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);

    Set(octl_vfx_drv_status_in, 5, BPINDEX, 1);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_RESETTING);
    EXPECT_EQ(Val(octl_vfx_reset, BPINDEX, 1), 1);
    EXPECT_EQ(Val(rfcd_num_of_resets, 1), 1);
    Set(octl_vfx_drv_status_in, 4, BPINDEX, 1);
    Supervise(301);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    EXPECT_EQ(Val(octl_vfx_reset, BPINDEX, 1), 0);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_OK);

    Set(syst_io_network_status, 255);
    Set(dbsy_node_status, 1, 9, 46);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    Set(dbsy_node_status, 0, 9, 46);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_RESETTING);
}

// A networked drive is reset through its own reset word, so its bypass, a clear refused on a
// high pressure and the clear that ends the bypass drive the bypass relay alone: a relay wired
// as the reset relay keeps what the user set on it (held on by hand here) throughout. The clear
// goes through the user's command, as from the screen.
TEST_F(Cond_inverter, NetworkedDriveBypassAndClearLeaveTheResetRelayAlone)
{
    Set(rfcd_inv_cntl_type, 2, 1);
    Set(rfcd_vfx_cond, 1, 1);
    Set(rfcd_max_times_to_reset, 0, 1);
    Set(syst_io_network_status, 254);
    // The user's clear command runs its own hook (the next set-up holds it again).
    db_change_hook_override[Db_pidx(rfcd_clear_inv_bypass)] = nullptr;
    Set(digi_override_status, 2, rfcd_inv_reset, 1);
    Set_point(rfcd_inv_reset, 1, 1);
    auto reset_relay_as_set = [&](const char* when) {
        EXPECT_EQ(Override_of(rfcd_inv_reset, 1), 2) << when;
        EXPECT_EQ(Point(rfcd_inv_reset, 1), 1) << when;
    };

    Set(octl_vfx_drv_status_in, 5, BPINDEX, 1);  // fault and running
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_BYPASSED);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_BYPASS_FAULT);
    EXPECT_EQ(Point(rfcd_inv_bypass, 1), 1);
    EXPECT_EQ(Override_of(rfcd_inv_bypass, 1), 1);
    EXPECT_EQ(Val(octl_vfx_reset, BPINDEX, 1), 0) << "no reset allowed";
    reset_relay_as_set("bypassed");

    Set(octl_vfx_drv_status_in, 4, BPINDEX, 1);
    Pressure(280.0f);
    Set(rfcd_clear_inv_bypass, 1, 1);
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_BYPASSED) << "refused above the point (275)";
    EXPECT_EQ(Val(rfcd_inv_bypass_stat, 1), 1);
    EXPECT_EQ(Point(rfcd_inv_bypass, 1), 1);
    EXPECT_EQ(Override_of(rfcd_inv_bypass, 1), 1);
    reset_relay_as_set("clear refused");

    Pressure(270.0f);
    Set(rfcd_clear_inv_bypass, 0, 1);  // the command's line toggles: the next press asks again
    Supervise(1);
    EXPECT_EQ(cond_inv_state[0], COND_INV_WATCHING);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_OK);
    EXPECT_EQ(Val(rfcd_inv_bypass_stat, 1), 0);
    EXPECT_EQ(Point(rfcd_inv_bypass, 1), 0);
    EXPECT_EQ(Override_of(rfcd_inv_bypass, 1), 0);
    EXPECT_EQ(Last_report(ALARM_COND_INV_FAIL, 1, 0), 0.0);
    reset_relay_as_set("cleared");
}

}  // namespace
}  // namespace cond_test

}  // namespace cond_inverter_test_file
