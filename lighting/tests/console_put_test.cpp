// A lighting zone, its schedule and a manual override set up entirely through the developer
// console's put commands: the change hooks allocate the zone's relay and the override's input,
// and the lighting and schedule tasks drive the relay from them in virtual time.
#include <string>

#include "hooks/point_ref_hooks.h"
#include "diag/console.h"
#include "lighting/tests/lite_fixture.h"

namespace lite_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace console_put_test_file {

namespace {

class Console_put : public Lite_fixture {
protected:
    void SetUp() override
    {
        Lite_fixture::SetUp();
    }
    static void Put(const std::string& line) { ASSERT_TRUE(Console_run_line(line.c_str())) << line; }
    // Gives an allocated slot its address, as the board configuration would.
    static void Address(int type, int slot, int number)
    {
        ASSERT_NE(slot, 0);
        ASSERT_EQ(Db_putval(number, point_type_rec[type].pnum[0], BPINDEX, slot), AOK);
    }
    static int Relay_state()
    {
        return Db_getval(digi_current_value, BPINDEX, Db_getval(lite_zone_relays, 1, 1));
    }
};

TEST_F(Console_put, ScheduleAndOverrideWrittenAtTheConsoleDriveTheZone)
{
    Begin(TUESDAY_1000);
    Put("putval 4004 = 1");                 // one zone: a relay zone with one relay
    Put("putval 4921 = 3");                 // syst_lite_algo_interval: a cycle every 3 s
    Put("putval 4008 1 1 = 10");            // schedule 1: standard
    Put("putval 4009 1 1 = 1100");          // on at 11:00
    Put("putval 4010 1 1 = 1200");          // off at 12:00
    Put("putval 4011 1 1 = 127");           // every day
    Put("putval 5600 = 1");                 // one manual override, with its input
    Put("putval 5605 1 = 0");               // for lighting
    Put("putval 5611 1 1 = 1");             // zone 1 selected
    ASSERT_EQ(Db_getval(lite_num_of_scheds, 1), 1);
    const int relay = Db_getval(lite_zone_relays, 1, 1);
    const int input = Db_getval(movr_oi_index, 1);
    Address(POINT_RO, relay, 9201);
    Address(POINT_DI, input, 501);
    EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, relay), 14);
    EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, input), 13);

    Start_lite();
    Start(boolid);
    Advance_s(10);
    EXPECT_EQ(Relay_state(), 0);
    EXPECT_EQ(Status(), LITE_OFF);

    // The override input, a minute after the schedule task started: the zone turns on.
    Advance_s(55);
    Put("putval 4607 bpindex " + std::to_string(input) + " = 1");
    Advance_s(10);
    EXPECT_EQ(Db_getval(lite_manager_override, 1), 1);
    EXPECT_EQ(Status(), LITE_MANAGER);
    EXPECT_EQ(Relay_state(), 1);
    Put("putval 4607 bpindex " + std::to_string(input) + " = 0");
    Advance_s(10);
    EXPECT_EQ(Relay_state(), 0);

    // The schedule: on from 11:00 to 12:00.
    Advance_s(3600 - 85 - 10);
    EXPECT_EQ(Relay_state(), 0);
    Advance_s(20);
    EXPECT_EQ(Status(), LITE_ON);
    EXPECT_EQ(Relay_state(), 1);
    Advance_s(3600);
    EXPECT_EQ(Relay_state(), 0);
}

}  // namespace
}  // namespace lite_test

}  // namespace console_put_test_file
