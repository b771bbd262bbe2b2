// A rack for the compressor tests: a fresh database on the virtual clock, rack 1 with suction
// group 1, its compressors' relays wired, every refrigeration countdown stopped, and the alarm
// reports of the control recorded.
//
// Time runs as the refrigeration task runs it: each second the countdowns lose one, and every
// syst_refr_algo_interval seconds the rack's compressor control runs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "kernel/countdown.h"
#include "kernel/tests/kernel_fixture.h"
#include "platform/loop.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/compressor_status.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/neutral_zone.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_regulation.h"

namespace comp_test {

// One alarm report of the control.
struct report {
    int type;
    int i1;
    int i2;
    double value;
};

// The reports since the test began (filled by the link wrapper of Report_alarm).
std::vector<report>& Reports();

// The last value reported for the alarm type and indexes; -1000 when none was.
inline double Last_report(int type, int i1, int i2)
{
    double v = -1000;
    for (const report& r : Reports())
        if (r.type == type && r.i1 == i1 && r.i2 == i2) v = r.value;
    return v;
}

inline int Report_count(int type, int i1, int i2)
{
    int n = 0;
    for (const report& r : Reports())
        if (r.type == type && r.i1 == i1 && r.i2 == i2) ++n;
    return n;
}

class Rack_fixture : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        const pdef_rec& map = pdef[Db_pidx(dbsy_nclass_ntype)];
        std::memset(map.value, 0xFF, Pdef_element_count(Db_pidx(dbsy_nclass_ntype)));
        std::memset(&refr_cd, 0xFF, sizeof refr_cd);
        std::memset(comp_inv_state, 0, sizeof comp_inv_state);
        std::memset(alternate_pattern, 0, sizeof alternate_pattern);
        std::memset(unload_on_high_discharge_flag, 0, sizeof unload_on_high_discharge_flag);
        for (uint8_t& lead : lead_compressor) lead = 1;
        for (nz_rec& r : nz_records) Nz_reset(&r);
        Sg_regulation_reset();
        Reports().clear();
        next_point = 1;
        std::memset(&dims, 0, sizeof dims);
        rack = 1;
        suction_group = 1;
        compressor = 1;
        Set(refr_num_of_racks, 1);
        Set(refr_rack_exists, 1, 1);
        Set(refr_num_of_sctn_grps_per_rack, 1, 1);
        Set(refr_sctn_grp_index, 1, 1, 1, 1);
        Set(syst_refr_algo_interval, 1);
    }

    // Writes a value (through the ordinary limits) and insists that it is stored.
    template <class... I>
    static void Set(uint16_t pnum, int32_t value, I... idx)
    {
        ASSERT_EQ(Db_putval(value, pnum, idx...), AOK) << "PNUM " << pnum << " value " << value;
    }
    template <class... I>
    static void Setf(uint16_t pnum, float value, I... idx)
    {
        ASSERT_EQ(Db_putfval(value, pnum, idx...), AOK) << "PNUM " << pnum << " value " << value;
    }
    template <class... I>
    static int32_t Val(uint16_t pnum, I... idx)
    {
        return Db_getval(pnum, idx...);
    }

    // Gives the point that reference ref names at the indexes a slot and an address.
    template <class... I>
    void Wire(uint16_t ref, I... idx)
    {
        ASSERT_EQ(Db_putval(BP_ALLOCATE, ref, idx...), AOK) << "PNUM " << ref;
        const int32_t bpidx = Db_getval(ref, idx...);
        const pdef_rec& r = pdef[Db_pidx(ref)];
        const uint16_t table = r.point_type == 1   ? dbsy_digi_ro_bdpt_num
                               : r.point_type == 0 ? dbsy_digi_oi_bdpt_num
                                                   : dbsy_anlg_si_bdpt_num;
        ASSERT_EQ(Db_putval(int32_t(next_point++), table, BPINDEX, bpidx), AOK);
        // The slot map is kept by the database's start-up rebuild, which does not run here.
        const uint8_t type = r.point_type == 1 ? 1 : r.point_type == 0 ? 0 : 2;
        pdef[Db_pidx(dbsy_nclass_ntype)]
            .value[r.point_class * dim_table[DIM_BPIDX].count + (bpidx - 1)] = type;
    }

    // The value of a digital point through its reference.
    template <class... I>
    static int32_t Point(uint16_t ref, I... idx)
    {
        return Db_getval(digi_current_value, ref, idx...);
    }
    template <class... I>
    static int32_t Override_of(uint16_t ref, I... idx)
    {
        return Db_getval(digi_override_status, ref, idx...);
    }
    template <class... I>
    static void Set_point(uint16_t ref, int32_t value, I... idx)
    {
        ASSERT_EQ(Db_putval(value, digi_current_value, ref, idx...), AOK);
    }
    template <class... I>
    static void Set_sensor(uint16_t ref, float value, I... idx)
    {
        ASSERT_EQ(Db_putfval(value, anlg_current_value, ref, idx...), AOK);
    }

    // A group of compressors with relays and their unloaders with relays.
    void Group_of(uint8_t g, std::initializer_list<int> unloaders)
    {
        Set(rfcp_num_of_comp, int32_t(unloaders.size()), g);
        int c = 1;
        for (const int u : unloaders) {
            Wire(rfcp_outp, g, c);
            Set(rfcp_num_of_unld, u, g, c);
            for (int k = 1; k <= u; ++k) Wire(rfcp_unld, g, c, k);
            ++c;
        }
    }

    // The pattern table of group g and the index in use.
    static void Patterns(uint8_t g, std::initializer_list<uint16_t> words, int index)
    {
        int i = 1;
        for (const uint16_t w : words) Set(refr_rack_pattern1, w, g, i++);
        Set(rfcp_max_pattern, int32_t(words.size()), g);
        Set(refr_rack_pattern1_index, index, g);
    }

    // Seconds of the task: countdowns tick, the clock moves, the control runs at its interval.
    void Run(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            Tick();
            platform::Advance(1000);
            if (++since_pass >= Val(syst_refr_algo_interval)) {
                since_pass = 0;
                Pass();
            }
        }
    }

    // One pass of the rack's control now.
    static void Pass()
    {
        rack = 1;
        Compressor_control();
    }

    static void Tick()
    {
        for (auto& group : refr_cd.compressor)
            for (auto& comp : group)
                for (uint16_t& t : comp) Countdown_tick(&t);
        for (auto& group : refr_cd.group)
            for (uint16_t& t : group) Countdown_tick(&t);
        for (int32_t& t : refr_cd.rack32)
            if (t != TIMER32_STOPPED && t > 0) --t;
    }

    static void Countdown_tick(uint16_t* t)
    {
        if (*t != TIMER16_STOPPED && *t != 0) --*t;
    }

private:
    int next_point = 1;
    int since_pass = 0;
};

}  // namespace comp_test
