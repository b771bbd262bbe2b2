// Why an entered point address was refused: the point that already uses it, also through the
// twin input type of a combined or legacy sixteen-channel board, and the digit rule of the
// legacy boards.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_refusal_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr uint8_t TYPE_OI = 0, TYPE_SI = 2;

class PointRefusal : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        Show_msg_line("");
    }
    // A sensor input in use, named name; its point index.
    static int Sensor_named(const char* name)
    {
        EXPECT_EQ(Db_putval(BP_ALLOCATE, rfsg_sctn_psi, 1), AOK);
        const int bp = int(Db_getval(rfsg_sctn_psi, 1));
        EXPECT_GT(bp, 0);
        EXPECT_EQ(Db_puts(name, anlg_name, BPINDEX, bp), AOK);
        return bp;
    }
    static std::string Shown() { return msg_line.text; }
};

// An on/off input address of a combined board (node 4, module 2, device point 3) is free, but
// its channel is the sensor input channel 19 of the same board, which a sensor uses.
TEST_F(PointRefusal, CombinedBoardChannelUsedByTheTwinType)
{
    const int sensor = Sensor_named("Suction 1");
    ASSERT_EQ(Db_putval(sensor, dbsy_xjt_bp_index, 4, 2, 19), AOK);
    EXPECT_EQ(Explain_point_refusal(TYPE_OI, 3204), 1);
    EXPECT_NE(Shown().find("used by SI Suction 1"), std::string::npos) << Shown();
    ASSERT_EQ(Db_putval(0, dbsy_xjt_bp_index, 4, 2, 19), AOK);
    Show_msg_line("");
    EXPECT_EQ(Explain_point_refusal(TYPE_OI, 3204), 0);
}

// Legacy boards: an eight-channel board takes one-digit points, a sixteen-channel board two.
TEST_F(PointRefusal, LegacyBoardsTellTheDigitsTheirPointsTake)
{
    ASSERT_EQ(Db_putval(1, uwjo_legacy_iotype), AOK);
    struct row {
        int board;
        int32_t channel_type;
        uint16_t number;
        const char* start;
        const char* end;
    } rows[] = {{5, 2, 29305, "UWJ-16 Bd ", ": Pt must be 2 digits"},
                {6, 1, 31206, "UWJ-8 Bd ", ": Pt must be 1 digit"}};
    for (const row& r : rows) {
        Show_msg_line("");
        ASSERT_EQ(Db_putval(r.channel_type, uwjo_cfg16_chan_typ, r.board), AOK);
        EXPECT_EQ(Explain_point_refusal(TYPE_OI, r.number), 1) << r.number;
        const std::string shown = Shown();
        EXPECT_EQ(shown.rfind(r.start, 0), 0u) << shown;
        EXPECT_NE(shown.find(r.end), std::string::npos) << shown;
    }
}

// A two-digit on/off input of a sixteen-channel legacy board whose channel a sensor uses.
TEST_F(PointRefusal, SixteenChannelBoardChannelUsedByTheTwinType)
{
    ASSERT_EQ(Db_putval(1, uwjo_legacy_iotype), AOK);
    ASSERT_EQ(Db_putval(3, uwjo_cfg16_chan_typ, 5), AOK);
    const int sensor = Sensor_named("Case 12");
    ASSERT_EQ(Db_putval(sensor, dbsy_anlg_si_bp_index, 5, 12), AOK);
    EXPECT_EQ(Explain_point_refusal(TYPE_OI, 31205), 1);
    EXPECT_NE(Shown().find("used by SI Case 12"), std::string::npos) << Shown();
}

}  // namespace

}  // namespace point_refusal_test_file
