// Address lines on a point reference: the line shows the address of the point the reference
// names and takes a typed address into that point's number parameter, refusing one another
// point holds; a reference that names no point shows a free slot, as does an address line read
// through such a reference.
#include <gtest/gtest.h>

#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/point_ref_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/tests/point_hooks.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_ref_line_test_file {

namespace {

using cond_test::Conditions_fixture;

class PointRefLine : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        Show_msg_line("");
        line.type = FT_BD;
        line.pnum = rfsg_sctn_psi;
    }
    // The suction sensor of group sg, allocated and named; its point index.
    static int Sensor_of_group(int sg, const char* name)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, rfsg_sctn_psi, sg), AOK);
        const int bp = int(Db_getval(rfsg_sctn_psi, sg));
        EXPECT_GT(bp, 0);
        EXPECT_EQ(Db_puts(name, anlg_name, BPINDEX, bp), AOK);
        return bp;
    }
    static int32_t Shown_number()
    {
        Get_mmi_fld();
        return line_value.value;
    }
    static void Type_number(int32_t number)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = number;
        Put_mmi_fld();
    }
};

// The number parameter of a reference: its own type, the input of its class for a reference to
// any point of the class, none for a setting or an object-control reference.
TEST_F(PointRefLine, TypeOfTheNumberParameter)
{
    struct row {
        uint16_t pnum;
        uint8_t type;
    } rows[] = {
        {rfsg_sctn_psi, 2},     // any analog point: a sensor input
        {rfcp_inp, 0},          // on/off input
        {rfcp_outp, 1},         // relay output
        {rfcp_bitz, 0xFF},      // object control
        {rfcp_num_of_comp, 0xFF},
    };
    for (const row& r : rows) EXPECT_EQ(Point_ref_type(r.pnum), r.type) << r.pnum;
}

// Group 1's sensor takes 01-1 (point number 301); group 2's sensor is refused the same address,
// keeps none and the message line names group 1's sensor; group 3 has no sensor and shows a
// free slot.
TEST_F(PointRefLine, ShowsAndTakesTheAddressOfTheNamedPoint)
{
    const int first = Sensor_of_group(1, "Suction AA");
    const int second = Sensor_of_group(2, "Suction AB");
    cur_dim.index[DIM_SG] = 1;
    Type_number(301);
    EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, first), 301);
    EXPECT_EQ(Shown_number(), 301);

    cur_dim.index[DIM_SG] = 2;
    const int32_t before = Shown_number();
    Type_number(301);
    EXPECT_EQ(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, second), before);
    EXPECT_NE(std::string(msg_line.text).find("01-1 used by SI Suction AA"), std::string::npos) << msg_line.text;

    cur_dim.index[DIM_SG] = 3;
    EXPECT_EQ(Shown_number(), BP_FREE);
    Type_number(401);
    EXPECT_EQ(Db_getval(rfsg_sctn_psi, 3), 0) << "typing on a free slot allocates nothing";
}

// A line that reads an address through a reference (a compressor's proof input) is a free slot
// while the reference names no point, and shows and takes the address once it does.
TEST_F(PointRefLine, AddressThroughAReferenceIsFreeUntilThePointExists)
{
    line.pnum = dbsy_digi_oi_bdpt_num;
    line.b = rfcp_inp;
    line.o = 2;
    cur_dim.index[DIM_SG] = 1;
    EXPECT_EQ(Shown_number(), BP_FREE);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_inp, 1, 2), AOK);
    const int bp = int(Db_getval(rfcp_inp, 1, 2));
    ASSERT_GT(bp, 0);
    Type_number(403);
    EXPECT_EQ(Db_getval(dbsy_digi_oi_bdpt_num, BPINDEX, bp), 403);
    EXPECT_EQ(Shown_number(), 403);
}

}  // namespace

}  // namespace point_ref_line_test_file
