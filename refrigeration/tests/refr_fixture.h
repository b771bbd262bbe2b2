// A fixture for the refrigeration task: a fresh database with the board-point hooks, an empty
// kernel on the virtual clock, and REFR installed. Helpers configure a small plant, wire points
// and send the task its start messages; time advances by whole cycles of one second.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "hooks/bp_num_hook.h"
#include "testsupport/held_hooks.h"
#include "Database/point_tables.h"
#include "kernel/shell.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "platform/loop.h"
#include "refrigeration/refr_task.h"

namespace refr_test {

inline constexpr int TYPE_RO = 1;
inline constexpr int TYPE_SI = 2;
inline constexpr int TYPE_DC = 13;

// The reads of one parameter traced while an object lives (the trace of reads at level 50, not
// of writes, the parameter watched), its lines captured; the trace, the watch and the console as
// they were, afterwards.
class Traced_reads {
public:
    explicit Traced_reads(uint16_t pnum)
        : pidx_(Db_pidx(pnum)), monitor_(iPcMon), reads_(MonReads), writes_(MonWrites)
    {
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        s.monitor_level_on = [](int) { return true; };
        Install_shell_services(s);
        pdef[Db_pidx(syst_param_monitor_level)].value[pidx_] = 50;
        iPcMon = 50;
        MonReads = 1;
        MonWrites = 0;
        kernel_test::Log_clear();
    }
    ~Traced_reads()
    {
        iPcMon = monitor_;
        MonReads = reads_;
        MonWrites = writes_;
        pdef[Db_pidx(syst_param_monitor_level)].value[pidx_] = 0;
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        Install_shell_services(s);
    }
    Traced_reads(const Traced_reads&) = delete;
    Traced_reads& operator=(const Traced_reads&) = delete;

    // The trace lines that name the parameter so far.
    int Lines() const { return kernel_test::Log_count(Pdef_name(pidx_)); }

private:
    int pidx_;
    int32_t monitor_;
    int32_t reads_;
    int32_t writes_;
};

class Refr_fixture : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Init_timer_slots();
        test_hooks::Hold_plant_hooks();
        Db_rebuild_points();
        Refr_install();
        Kernel_start();
    }
    void TearDown() override
    {
        Kernel_fixture::TearDown();
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        Init_timer_slots();
    }

    // One start message, handled before this returns.
    static void Start_message()
    {
        task_msg* m = New_message(0, MSG_KIND_START);
        ASSERT_NE(m, nullptr);
        ajsend(refriid, 0, &m);
    }
    // Brings the task to running (two start messages from state 0).
    static void Start_running()
    {
        Start_message();
        Start_message();
        ASSERT_EQ(init_message_count, 2);
    }
    static void Run_cycles(int n) { platform::Advance(uint32_t(n) * 1000u); }

    // Rack rk in use with the given suction groups at positions 1..; the racks count is set too.
    static void Rack(int rk, std::initializer_list<int> groups, int racks = 1)
    {
        ASSERT_EQ(Db_putval(racks, refr_num_of_racks), AOK);
        ASSERT_EQ(Db_putval(1, refr_rack_exists, rk), AOK);
        int pos = 1;
        for (int g : groups) {
            ASSERT_EQ(Db_putval(g, refr_sctn_grp_index, rk, pos), AOK);
            ++pos;
        }
        ASSERT_EQ(Db_putval(int(groups.size()), refr_num_of_sctn_grps_per_rack, rk), AOK);
    }
    static void Group(int sg, int compressors, int circuits)
    {
        ASSERT_EQ(Db_putval(compressors, rfcp_num_of_comp, sg), AOK);
        ASSERT_EQ(Db_putval(circuits, rfct_num_of_circuits, sg), AOK);
    }

    // Allocates slot `slot` of a point type, gives it an address and a tag.
    static void Wire(int type, int slot, int number, const char* tag)
    {
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        if (number != 0) {
            ASSERT_EQ(Db_putval(number, bp_num, BPINDEX, slot), AOK);
        }
        ASSERT_EQ(Db_puts(tag, point_type_rec[type].pnum[1], BPINDEX, slot), AOK);
    }
    // A relay behind a point reference with two indexes, with an address and a tag; returns its
    // slot.
    static int Relay(uint16_t ref, int i1, int i2, int number, const char* tag)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, i1, i2), AOK);
        const int slot = Db_getval(ref, i1, i2);
        if (number != 0) {
            EXPECT_EQ(Db_putval(number, point_type_rec[TYPE_RO].pnum[0], BPINDEX, slot), AOK);
        }
        EXPECT_EQ(Db_puts(tag, point_type_rec[TYPE_RO].pnum[1], BPINDEX, slot), AOK);
        return slot;
    }
    // A sensor behind a point reference with one index; returns its slot.
    static int Sensor(uint16_t ref, int index, int number)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, ref, index), AOK);
        const int slot = Db_getval(ref, index);
        EXPECT_EQ(Db_putval(number, point_type_rec[TYPE_SI].pnum[0], BPINDEX, slot), AOK);
        return slot;
    }
};

}  // namespace refr_test
