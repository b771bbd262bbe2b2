// A compressor relay's address typed on the LCD (a board-point field of the relay slot table,
// reached through the compressor's relay reference) goes through the slot table's checks: an
// address is stored when it is free and refused (the slot keeping its value) when another relay
// holds it. The firmware starts as on the unit, so the hooks are those of the start.
#include "Mmi/tests/ui_task_fixture.h"

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/editor.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_setup_test_file {

namespace {

using ui_test::Param_field;

class PointSetup : public ui_test::Ui_task_fixture {
protected:
    static int32_t Slot(int bpidx) { return Db_getval(dbsy_digi_ro_bdpt_num, BPINDEX, bpidx); }
    // Opens the relay address field of compressor cp of suction group 1 and types an address
    // in the board form.
    int Type_address(int cp, const char* digits)
    {
        cur_dim.index[DIM_SG] = 1;
        cur_dim.index[DIM_CP] = cp;
        screen_field f = Param_field(3, FT_BD, dbsy_digi_ro_bdpt_num);
        f.b = rfcp_outp;
        Open({f});
        return Run(std::string("text ") + digits + "\nkey Enter\nadvance 1\n");
    }
};

TEST_F(PointSetup, TypedRelayAddressIsCheckedByTheSlot)
{
    Db_putval(0, uwjo_legacy_iotype);
    Db_putval(0, dbsy_bp_iotyp);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_outp, 1, 1), AOK);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_outp, 1, 2), AOK);
    const int first = Db_getval(rfcp_outp, 1, 1), second = Db_getval(rfcp_outp, 1, 2);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, first), 14) << "a compressor relay";

    struct typed_case {
        int cp;
        const char* digits;
        int bpidx;
        int32_t stored;
    } cases[] = {
        {1, "12", first, 401},   // board 1, channel 2
        {2, "12", second, 0},    // the same address: refused
        {2, "13", second, 501},  // board 1, channel 3
        {1, "13", first, 401},   // moving onto the other relay's address: refused
    };
    for (const typed_case& c : cases) {
        SCOPED_TRACE(std::string("compressor ") + std::to_string(c.cp) + " " + c.digits);
        ASSERT_EQ(Type_address(c.cp, c.digits), 0);
        EXPECT_EQ(Slot(c.bpidx), c.stored);
    }
}

}  // namespace

}  // namespace point_setup_test_file
