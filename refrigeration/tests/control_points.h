// A fixture for control steps that read sensors and switch relays through point references: a
// fresh database with log capture (the kernel fixture), the board-point tables in force, and
// helpers that allocate the point an element of a reference parameter names and give it an
// address, as configuring it through the menus does.
#pragma once

#include <gtest/gtest.h>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "testsupport/held_hooks.h"
#include "Database/point_tables.h"
#include "kernel/tests/kernel_fixture.h"

namespace refr_test {

// Point types of the relay outputs and sensor inputs.
inline constexpr int POINT_RO = 1;
inline constexpr int POINT_SI = 2;

class Control_points : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        test_hooks::Hold_plant_hooks();
        Db_rebuild_points();
        next_relay = 1;
        next_sensor = 1;
    }
    void TearDown() override
    {
        Kernel_fixture::TearDown();
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
    }

    // Allocates the point of the reference element and, unless configured is false, gives it
    // the next free address of its type. Returns the board-point index.
    template <class... I>
    int Wire(int type, bool configured, uint16_t reference, I... idx)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, reference, idx...), AOK);
        const int slot = Db_getval(reference, idx...);
        EXPECT_GE(slot, 1);
        if (configured) {
            // Relays: device point 9 (relay 1) of XJT module 2 on nodes 1, 2, ...; sensors:
            // channel 1 of boards 1, 2, ...
            const int number = type == POINT_RO ? 9200 + next_relay++ : 300 + next_sensor++;
            EXPECT_EQ(Db_putval(number, point_type_rec[type].pnum[0], BPINDEX, slot), AOK) << number;
        }
        return slot;
    }

    // Allocates a point of the type in a slot of its own and gives it the next free address;
    // stores the slot into the element of a parameter that names the point by its index.
    template <class... I>
    int Wire_slot(int type, uint16_t holder, I... idx)
    {
        const int slot = next_slot[type]++;
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        EXPECT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        const int number = type == POINT_RO ? 9200 + next_relay++ : 300 + next_sensor++;
        EXPECT_EQ(Db_putval(number, bp_num, BPINDEX, slot), AOK) << number;
        EXPECT_EQ(Db_putval(slot, holder, idx...), AOK);
        return slot;
    }

    int next_relay = 1;
    int next_sensor = 1;
    // Slots taken by Wire_slot, above those the references allocate.
    int next_slot[3] = {0, 200, 200};
};

}  // namespace refr_test
