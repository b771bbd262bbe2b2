// The point configuration hooks: the slot tables' transitions and address checks, what
// allocating and freeing a point resets and removes, the refreshes of a readdressed point, the
// UWJ boards' channel types, the value types that point references give their points, and the
// alarm boxes' point allocations.
#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "hooks/defrost_schedule.h"
#include "hooks/point_ref_hooks.h"
#include "Database/param_info.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace point_hooks_test_file {

namespace {

using engine_test::Store;
using engine_test::Stored;

// Point types as they index point_type_rec. Their order matters to the tests: 0 and 1 are digital,
// 2 and 3 analog, and the rest up to 16 are object points.
constexpr int OI = 0, RO = 1, SI = 2, VO = 3, CASE_CTL = 4, GENERIC = 16;

// Point numbers of the forms used here.
constexpr uint16_t Board(int node, int channel) { return uint16_t(channel * 100 + node + 200); }
// The channel counts in thousands and the module in hundreds: Xjt(5, 1, 19) is 19105.
constexpr uint16_t Xjt(int node, int module, int channel) { return uint16_t(channel * 1000 + module * 100 + node); }
// Uwj8(7, 2) is 29207.
constexpr uint16_t Uwj8(int board, int channel) { return uint16_t(29000 + channel * 100 + board); }
// The same layout from a base 1000 higher: Uwj16(7, 9) is 30907.
constexpr uint16_t Uwj16(int board, int channel) { return uint16_t(30000 + channel * 100 + board); }
// Cal(5) is 65005. The tables' maximum is 65096, so the 65500 that marks a free slot cannot be
// mistaken for an address.
constexpr uint16_t Cal(int point) { return uint16_t(65000 + point); }

// Values passed to Record, in the order of the writes. SetUp empties it, so each test or case
// starts without entries.
std::vector<int32_t> recorded;
// A change hook that notes the value about to be written and answers AOK, which lets the write go
// on.
int Record(param_change_ctx* ctx)
{
    recorded.push_back(int32_t(ctx->value));
    return AOK;
}

// Provides access to the slot tables by point type and index. The helpers go through the Db_
// calls, so the hooks under test run on every write they make. Several tests call SetUp and
// TearDown again for each of their cases, so both must stay repeatable within one test.
class PointHooks : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        recorded.clear();
        engine_test::Wire_points();
    }
    void TearDown() override
    {
        // The alarm box test sets the controller's address, which would otherwise carry over into
        // the next test.
        this_38_addr = 0;
        Engine::TearDown();
    }
    static uint16_t Slots(int type) { return point_type_rec[type].pnum[0]; }
    static int Put_slot(int type, int bpidx, int32_t value) { return Db_putval(value, Slots(type), BPINDEX, bpidx); }
    static int32_t Slot(int type, int bpidx) { return Db_getval(Slots(type), BPINDEX, bpidx); }
    // Allocates a slot and gives it an address; the test fails when either step is refused.
    static void Wire(int type, int bpidx, uint16_t number)
    {
        // Zero has to be written first, because a free slot refuses an address with BPALLO. A
        // failed ASSERT here marks the test as failed but returns from Wire alone, so the calling
        // test carries on.
        ASSERT_EQ(Put_slot(type, bpidx, 0), AOK);
        ASSERT_EQ(Put_slot(type, bpidx, number), AOK) << "address " << number;
    }
    static bool Logged(const char* text)
    {
        for (const std::string& line : engine_test::log_lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PointHooks, SeventeenSlotTablesShareLimitsDefaultAndHook)
{
    for (int type = 0; type <= GENERIC; ++type) {
        SCOPED_TRACE(type);
        const int pidx = Db_pidx(Slots(type));
        // Stops before a negative index could be used to read the parameter table.
        ASSERT_GE(pidx, 0);
        const pdef_rec& r = pdef[pidx];
        EXPECT_EQ(r.pnum, 4701 + type);
        EXPECT_EQ(r.min, 0);
        EXPECT_EQ(r.max, 65096);
        // The default lies above the maximum on purpose of the check: a slot that was never
        // written reads as free, not as an address.
        EXPECT_EQ(r.dflt, 65500);
        EXPECT_EQ(r.point_type, type);
        EXPECT_EQ(r.point_class, type <= RO ? PCLASS_DIGITAL : type <= VO ? PCLASS_ANALOG : PCLASS_OBJECT);
        EXPECT_EQ(Db_change_hook(pidx), &Bdpt_num_hook);
    }
}

TEST_F(PointHooks, SlotTransitions)
{
    // Each case brings slot 5 to its starting value, makes one write and compares both status and
    // stored value. Where the write is refused, after equals the starting value.
    struct slot_case {
        const char* what;
        int type;
        int32_t before;  // written first (65500 leaves the slot free)
        int32_t write;
        int status;
        int32_t after;
    } cases[] = {
        {"free slot takes no address", OI, 65500, Board(1, 3), BPALLO, 65500},
        {"free slot is allocated by 0", OI, 65500, 0, AOK, 0},
        {"allocated slot takes an address", RO, 0, Board(2, 4), AOK, Board(2, 4)},
        {"address that does not decode", SI, 0, 150, VAL, 0},
        {"channel beyond the board", SI, 0, Board(1, 9), VAL, 0},
        {"address cleared", VO, Board(1, 2), 0, AOK, 0},
        {"address changed", VO, Board(1, 1), Board(1, 2), AOK, Board(1, 2)},
        {"device node", CASE_CTL, 0, 17, AOK, 17},
        {"device node beyond the network", CASE_CTL, 0, 121, VAL, 0},
        {"slot freed", RO, Board(2, 4), 65500, AOK, 65500},
    };
    for (const slot_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives every case a fresh engine, so that an address wired by one case cannot block the
        // next.
        SetUp();
        // A starting address takes two writes, 0 and then the address, while a starting value of 0
        // needs just this first one.
        if (c.before != 65500) {
            ASSERT_EQ(Put_slot(c.type, 5, 0), AOK);
        }
        if (c.before != 65500 && c.before != 0) {
            ASSERT_EQ(Put_slot(c.type, 5, c.before), AOK);
        }
        EXPECT_EQ(Put_slot(c.type, 5, c.write), c.status);
        EXPECT_EQ(Slot(c.type, 5), c.after);
        TearDown();
    }
}

TEST_F(PointHooks, AddressHeldByAnotherSlotIsRefused)
{
    Wire(RO, 1, Board(3, 2));
    ASSERT_EQ(Put_slot(RO, 2, 0), AOK);
    // Slot 1 already holds Board(3, 2), which is 403. The refusal leaves slot 2 at 0, allocated
    // but without an address.
    EXPECT_EQ(Put_slot(RO, 2, Board(3, 2)), VAL);
    EXPECT_EQ(Slot(RO, 2), 0);
    // Another type may use the same number: each type has its own board.
    EXPECT_EQ(Put_slot(OI, 2, 0), AOK);
    EXPECT_EQ(Put_slot(OI, 2, Board(3, 2)), AOK);
}

TEST_F(PointHooks, XjtInputChannelsAreSharedBetweenOnOffAndSensorInputs)
{
    Wire(SI, 1, Xjt(5, 1, 19));  // SI channel 19 is the terminal of OI channel 3
    ASSERT_EQ(Put_slot(OI, 1, 0), AOK);
    EXPECT_EQ(Put_slot(OI, 1, Xjt(5, 1, 3)), VAL);
    EXPECT_EQ(Put_slot(OI, 1, Xjt(5, 2, 3)), AOK) << "the same channel of another module is free";
    // The on/off input moves to channel 4, whose terminal is sensor channel 20 by the same offset
    // of 16 that pairs 3 with 19. That is why 20 is refused below, while 21 belongs to the unused
    // channel 5.
    EXPECT_EQ(Put_slot(OI, 1, Xjt(5, 1, 4)), AOK);
    ASSERT_EQ(Put_slot(SI, 2, 0), AOK);
    EXPECT_EQ(Put_slot(SI, 2, Xjt(5, 1, 20)), VAL) << "seen from the sensor side";
    EXPECT_EQ(Put_slot(SI, 2, Xjt(5, 1, 21)), AOK);
}

TEST_F(PointHooks, BoardLimitLetsOnlyALonePointMoveToANewBoard)
{
    // At the limit, a move may not raise the number of boards in use. The lone point of board 1
    // gives up one board for another, whereas slot 2 leaves slot 3 behind on board 2 and would add
    // a board.
    struct limit_case {
        const char* what;
        int bpidx;
        uint16_t to;
        int status;
    } cases[] = {
        {"only point of board 1 moves to new board 3", 1, Board(3, 1), AOK},
        {"one of two points of board 2 moves to new board 4", 2, Board(4, 1), VAL},
        {"one of two points of board 2 moves within it", 2, Board(2, 5), AOK},
        {"one of two points of board 2 joins board 1", 2, Board(1, 2), AOK},
        {"a calculated point opens no board", 2, Cal(7), AOK},
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Wire(OI, 1, Board(1, 1));
        Wire(OI, 2, Board(2, 1));
        Wire(OI, 3, Board(2, 2));
        // Set after the wiring, because with the count already at 120 the points could no longer
        // open their boards.
        Store<uint8_t>(dbsy_board_count_total, 0, 120);
        EXPECT_EQ(Put_slot(OI, c.bpidx, c.to), c.status);
        TearDown();
    }
    SetUp();
    Wire(OI, 2, Board(2, 1));
    Wire(OI, 3, Board(2, 2));
    Store<uint8_t>(dbsy_board_count_total, 0, 120);
    // Makes slot 2 a broadcast receiver, and the move to a new board that was refused in the table
    // above is now accepted.
    Db_putval(2, digi_bcast, BPINDEX, 2);
    EXPECT_EQ(Put_slot(OI, 2, Board(4, 1)), AOK) << "a broadcast receiver takes no board";
    Store<uint8_t>(dbsy_board_count_total, 0, 119);
    EXPECT_EQ(Put_slot(OI, 3, Board(5, 1)), AOK) << "below the limit";
}

TEST_F(PointHooks, UwjBoardChannelTypeFollowsItsPoints)
{
    // Switches the handling of UWJ boards on; with 0 the channel types are left untouched, as the
    // next test shows.
    Store<uint8_t>(uwjo_legacy_iotype, 0, 1);
    Wire(OI, 1, Uwj8(7, 2));
    // The codes seen in this test are 0 for a board without points, 1 for eight-channel points, 2
    // for sixteen-channel sensor inputs, 3 for sixteen-channel on/off inputs and 4 for both kinds
    // of sixteen-channel input.
    EXPECT_EQ(Db_getval(uwjo_cfg16_chan_typ, 7), 1);
    ASSERT_EQ(Put_slot(OI, 2, 0), AOK);
    EXPECT_EQ(Put_slot(OI, 2, Uwj16(7, 9)), VAL) << "sixteen-channel point on an eight-channel board";
    // Clearing the address takes the last eight-channel point off board 7. Its type falls back to
    // 0, and the sixteen-channel point refused a moment ago is accepted.
    ASSERT_EQ(Put_slot(OI, 1, 0), AOK);
    EXPECT_EQ(Db_getval(uwjo_cfg16_chan_typ, 7), 0);
    EXPECT_EQ(Put_slot(OI, 2, Uwj16(7, 9)), AOK);
    EXPECT_EQ(Db_getval(uwjo_cfg16_chan_typ, 7), 3);
    // The eight-channel point has come and gone and one sixteen-channel point has come, and both
    // counts stand at 1. The sensor input added below takes the board's own count to 2.
    EXPECT_EQ(Db_getval(uwjo_cfg16_counter, 1), 1);
    EXPECT_EQ(Db_getval(uwjo_cfg16_counters, 1, 7), 1);

    ASSERT_EQ(Put_slot(SI, 1, 0), AOK);
    EXPECT_EQ(Put_slot(SI, 1, Uwj8(7, 3)), VAL) << "eight-channel point on a sixteen-channel board";
    EXPECT_EQ(Put_slot(SI, 1, Uwj16(7, 9)), VAL) << "channel the on/off input uses";
    EXPECT_EQ(Put_slot(SI, 1, Uwj16(7, 10)), AOK);
    EXPECT_EQ(Db_getval(uwjo_cfg16_chan_typ, 7), 4);
    EXPECT_EQ(Db_getval(uwjo_cfg16_counters, 1, 7), 2);

    // Without the on/off input, only the sixteen-channel sensor input is left, so the type goes
    // from 4 to 2.
    ASSERT_EQ(Put_slot(OI, 2, 0), AOK);
    EXPECT_EQ(Db_getval(uwjo_cfg16_chan_typ, 7), 2);
}

TEST_F(PointHooks, UwjBoardWithMixedFormsIsLoggedAndTakesTheEightChannelType)
{
    Store<uint8_t>(uwjo_legacy_iotype, 0, 1);
    Wire(OI, 1, Uwj8(4, 1));
    // A stored image may hold both forms on one board; the check reports it.
    Store<uint16_t>(Slots(SI), 0, Uwj16(4, 12));
    // Brings the engine's point data in line with the value stored behind its back, before the
    // board is checked.
    Db_rebuild_points();
    // Emptied so that the message found below can only come from the check itself.
    engine_test::log_lines.clear();
    Check_uwj16_board(4);
    EXPECT_TRUE(Logged("UWJ16 error: CHAN8=1, OI16=0, SI16=1"));
    EXPECT_EQ(Db_getval(uwjo_cfg16_chan_typ, 4), 1);
    // For 0 and 96 there is no expectation beyond the calls returning.
    Check_uwj16_board(0);
    Check_uwj16_board(96);
    Store<uint8_t>(uwjo_legacy_iotype, 0, 0);
    // Element 3 is board 4. The planted 3 differs from the 1 that the check would choose, so its
    // survival shows that the check did nothing.
    Store<uint8_t>(uwjo_cfg16_chan_typ, 3, 3);
    Check_uwj16_board(4);
    EXPECT_EQ(Db_getval(uwjo_cfg16_chan_typ, 4), 3) << "nothing without UWJ boards";
}

TEST_F(PointHooks, UwjChangesAreCountedOnlyOnAController)
{
    // Sets the clock value that the count is expected to copy into uwjo_cfg16_on_sec.
    Db_putval(55, syst_current_on_sec);
    Count_uwj16_change(9);
    EXPECT_EQ(Db_getval(uwjo_cfg16_counter, 1), 1);
    EXPECT_EQ(Db_getval(uwjo_cfg16_counters, 1, 9), 1);
    EXPECT_EQ(Db_getval(uwjo_cfg16_on_sec), 55);
    // On a gateway the same call must leave the count at 1.
    unit_type = UNIT_GATEWAY;
    Count_uwj16_change(9);
    EXPECT_EQ(Db_getval(uwjo_cfg16_counter, 1), 1);
}

TEST_F(PointHooks, AllocationAndFreeingResetTheClassParameters)
{
    // Each row pairs a point type with two parameters that its change must reset and one of
    // another class that must survive at the same index.
    struct reset_case {
        int type;
        uint16_t own;      // a parameter of the slot's class, reset
        uint16_t own_tag;  // the tag of the class's other type, reset too
        uint16_t other;    // a parameter of another class at the same index, kept
    } cases[] = {
        {SI, anlg_value_type, dbsy_anlg_vo_bdpt_tag, digi_value_type},
        {RO, digi_value_type, dbsy_digi_oi_bdpt_tag, anlg_value_type},
        {CASE_CTL, hvcr_ah_num, dbsy_octl_gn_bdpt_tag, anlg_value_type},
    };
    for (const reset_case& c : cases) {
        SCOPED_TRACE(c.type);
        // The value 0 tests allocating a free slot, and 65500 tests freeing an allocated one. Both
        // are expected to reset the same parameters.
        for (int32_t final_value : {0, 65500}) {
            SetUp();
            // Allocated before the marks are planted, because allocation resets the parameters too
            // and would wipe them out ahead of the step under test.
            if (final_value == 65500) {
                ASSERT_EQ(Put_slot(c.type, 6, 0), AOK);
            }
            Db_putval(7, c.own, BPINDEX, 6);
            Db_puts("X", c.own_tag, BPINDEX, 6);
            Db_putval(7, c.other, BPINDEX, 6);
            ASSERT_EQ(Put_slot(c.type, 6, final_value), AOK);
            // Question 3 gives the parameter's default, so the check does not depend on what that
            // default is.
            EXPECT_EQ(Db_getval(c.own, BPINDEX, 6), Db_pinfo(3, c.own)) << final_value;
            char tag[64] = "?";
            Db_gets(tag, c.own_tag, BPINDEX, 6);
            EXPECT_STRNE(tag, "X");
            EXPECT_EQ(Db_getval(c.other, BPINDEX, 6), 7);
            TearDown();
        }
    }
}

TEST_F(PointHooks, FreeingRemovesWhatReferredToThePoint)
{
    // Two nodes of the same type: node 3 is freed, and node 4 shows that entries of its neighbour
    // are left alone.
    Wire(CASE_CTL, 3, 12);
    Wire(CASE_CTL, 4, 13);
    // Logged points: of this node, of another node of the type, of another type at the index.
    struct ldp_row {
        int ldp, type, arg, kept;
    } ldps[] = {{1, CASE_CTL, 3, 0}, {2, CASE_CTL, 4, 1}, {3, SI, 3, 1}};
    for (const ldp_row& l : ldps) {
        // A creation time other than 0 marks the entry as in use, which is what the check after
        // the freeing looks at.
        Db_putval(1000 + l.ldp, hist_ldp_create_time, l.ldp);
        Db_putval(l.type, hist_ldp_node_type, l.ldp);
        Db_putval(l.arg, hist_ldp_param_args, l.ldp, 1);
    }
    Db_putval(3, hist_num_of_ldps);
    // Alarm configurations: type 0 (low case temperature, a setting per node) on both nodes.
    for (int k : {1, 2}) {
        // Entry k belongs to node k + 2, so entry 1 refers to node 3 and entry 2 to node 4. The
        // setting planted on each node is k as well, which makes the surviving value 2
        // recognisable.
        Db_putval(1, acfg_enable, k);
        Db_putval(CASE_CTL, acfg_node_type, k);
        Db_putval(k + 2, acfg_bpindex, k);
        Db_putval(0, acfg_lookup, k);
        Db_putval(k + 2, acfg_arg1, k);
        Db_putval(k, alma_lo_case_temp, BPINDEX, k + 2);
    }
    // Set on both nodes without any alarm configuration pointing to it, so its reset must come
    // from the freeing of the node itself.
    Db_putval(1, alma_lo_superheat, BPINDEX, 3);
    Db_putval(1, alma_lo_superheat, BPINDEX, 4);
    Db_putval(5, alog_count);
    Db_putval(5000, syst_current_tot_sec);

    ASSERT_EQ(Put_slot(CASE_CTL, 3, 65500), AOK);

    for (const ldp_row& l : ldps)
        EXPECT_EQ(Db_getval(hist_ldp_create_time, l.ldp) != 0, l.kept != 0) << "logged point " << l.ldp;
    // One of the three logged points has gone, and the count has to follow.
    EXPECT_EQ(Db_getval(hist_num_of_ldps), 2);
    // An unused configuration entry is marked by 255 in acfg_enable, not by 0.
    EXPECT_EQ(Db_getval(acfg_enable, 1), 255) << "the entry of the freed node is free again";
    EXPECT_EQ(Db_getval(acfg_bpindex, 1), 0);
    EXPECT_EQ(Db_getval(alma_lo_case_temp, BPINDEX, 3), Db_pinfo(3, alma_lo_case_temp));
    EXPECT_EQ(Db_getval(acfg_enable, 2), 1);
    EXPECT_EQ(Db_getval(alma_lo_case_temp, BPINDEX, 4), 2);
    EXPECT_EQ(Db_getval(alma_lo_superheat, BPINDEX, 3), 0) << "device alarm of the freed node";
    EXPECT_EQ(Db_getval(alma_lo_superheat, BPINDEX, 4), 1);
    EXPECT_EQ(Db_getval(alog_count), 0) << "active alarms cleared";
}

TEST_F(PointHooks, ActiveAlarmsAreClearedOncePerClockSecond)
{
    Db_putval(5000, syst_current_tot_sec);
    // Slot 1 clears the alarms in second 5000, so slot 2 in the same second leaves the count at 5.
    // Slot 3 clears them again in 5001, and slot 4 does not.
    struct free_step {
        int bpidx;
        int32_t clock;
        int32_t count_after;  // alog_count is set to 5 before each freeing
    } steps[] = {{1, 5000, 0}, {2, 5000, 5}, {3, 5001, 0}, {4, 5001, 5}};
    // All slots are allocated up front, so that the loop below does nothing to them but free them.
    for (const free_step& s : steps) ASSERT_EQ(Put_slot(RO, s.bpidx, 0), AOK);
    for (const free_step& s : steps) {
        Db_putval(s.clock, syst_current_tot_sec);
        // Raised again before each freeing; a 0 left by the step before would look like a fresh
        // clearing.
        Db_putval(5, alog_count);
        ASSERT_EQ(Put_slot(RO, s.bpidx, 65500), AOK);
        EXPECT_EQ(Db_getval(alog_count), s.count_after) << "slot " << s.bpidx;
    }
}

TEST_F(PointHooks, GenericNodeFreedResetsItsListsAndAlarms)
{
    Wire(GENERIC, 2, 40);
    Db_putval(1, octl_init_list, 2);
    Db_putval(1, octl_upload_list, 2);
    Db_putval(3, almg_generic_qr7, 2, 1);
    Db_putval(3, almg_generic_qr7_stat, 2, 4);
    // The same alarm on node 3, which must keep its value when node 2 is freed.
    Db_putval(3, almg_generic_qr7, 3, 1);
    ASSERT_EQ(Put_slot(GENERIC, 2, 65500), AOK);
    EXPECT_EQ(Db_getval(octl_init_list, 2), 0);
    EXPECT_EQ(Db_getval(octl_upload_list, 2), 0);
    EXPECT_EQ(Db_getval(almg_generic_qr7, 2, 1), 0);
    EXPECT_EQ(Db_getval(almg_generic_qr7_stat, 2, 4), 0);
    EXPECT_EQ(Db_getval(almg_generic_qr7, 3, 1), 3);
}

TEST_F(PointHooks, ReaddressingRefreshesCalibrationBroadcastAndGenericPoints)
{
    ASSERT_EQ(Put_slot(SI, 8, 0), AOK);
    EXPECT_EQ(Put_slot(SI, 8, Cal(5)), AOK);
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 5), 2);
    // Cleared so that the 2 expected next can only come from the move away from point 5. A move
    // marks both the point left and the point taken.
    Db_putval(0, dbsy_point_status_cal, 5);
    EXPECT_EQ(Put_slot(SI, 8, Cal(6)), AOK);
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 5), 2) << "the point left";
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 6), 2) << "the point came";

    // Makes the point a broadcast receiver, so the next change of address must mark its receive
    // status at index 8.
    Db_putval(2, anlg_bcast, BPINDEX, 8);
    EXPECT_EQ(Put_slot(SI, 8, Board(9, 1)), AOK);
    EXPECT_EQ(Db_getval(dbsy_point_status_rcv, 1, 8), 2);

    Wire(GENERIC, 2, 40);
    // Node 2 gets one sensor input and one on/off input, with allocations 33 and 44 by which the
    // recorded writes can be told apart.
    Db_putval(11, octl_generic_si_bdpt, 2, 1);
    Db_putval(33, octl_generic_si_bdpt_alloc, 2, 1);
    Db_putval(12, octl_generic_oi_bdpt, 2, 5);
    Db_putval(44, octl_generic_oi_bdpt_alloc, 2, 5);
    // Attached after the set-up writes, which would otherwise be recorded as well.
    Attach_change_hook(octl_generic_si_bdpt_alloc, Record);
    Attach_change_hook(octl_generic_oi_bdpt_alloc, Record);
    EXPECT_EQ(Put_slot(GENERIC, 2, 41), AOK);
    // Each allocation is written as 0 and then again as itself: 0 and 33 for the sensor input, 0
    // and 44 for the on/off input.
    EXPECT_EQ(recorded, (std::vector<int32_t>{0, 33, 0, 44}));
    recorded.clear();
    EXPECT_EQ(Put_slot(GENERIC, 2, 0), AOK);
    EXPECT_EQ(recorded.size(), 4u) << "address cleared: the node changed";
    // Nodes 0 and 121 lie outside the network of 120, so no further write may be recorded.
    Refresh_generic_points(0);
    Refresh_generic_points(121);
    EXPECT_EQ(recorded.size(), 4u);
}

TEST_F(PointHooks, EqualAndForcedWritesOfASlotDoNothing)
{
    Wire(RO, 1, Board(1, 1));
    // A mark that a real allocation or freeing would reset. Finding 9 afterwards shows that the
    // equal writes ran none of that work.
    Db_putval(9, digi_value_type, BPINDEX, 1);
    EXPECT_EQ(Put_slot(RO, 1, Board(1, 1)), AOK);
    EXPECT_EQ(Db_forceval(Board(1, 1), Slots(RO), BPINDEX, 1), AOK);
    EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, 1), 9);
    EXPECT_EQ(Db_forceval(65500, Slots(RO), BPINDEX, 2), AOK) << "a free slot forced free";
    // A forced write that changes the slot is checked like any other.
    EXPECT_EQ(Db_forceval(Board(1, 2), Slots(RO), BPINDEX, 2), BPALLO);
    EXPECT_EQ(Slot(RO, 2), 65500);
    // With slot 2 allocated, the forced write gets as far as the address check and is refused
    // because slot 1 holds the address. The unused Board(1, 2) then goes through.
    ASSERT_EQ(Put_slot(RO, 2, 0), AOK);
    EXPECT_EQ(Db_forceval(Board(1, 1), Slots(RO), BPINDEX, 2), VAL);
    EXPECT_EQ(Slot(RO, 2), 0);
    EXPECT_EQ(Db_forceval(Board(1, 2), Slots(RO), BPINDEX, 2), AOK);
    EXPECT_EQ(Slot(RO, 2), Board(1, 2));
}

TEST_F(PointHooks, PointReferenceGivesItsPointTheValueType)
{
    // Indexes that a reference does not have are given as 0 and are not passed on; value_type
    // names the digital or analog parameter in which the code must appear.
    struct value_type_case {
        uint16_t pnum;
        int i1, i2, i3;
        uint16_t value_type;
        int32_t code;
    } cases[] = {
        {rfct_clean, 1, 2, 0, digi_value_type, 11},
        {rfcp_outp, 2, 1, 0, digi_value_type, 14},
        {rfcd_spr_valve, 1, 0, 0, digi_value_type, 13},
        {rfct_case_temp, 1, 1, 1, anlg_value_type, 1},
        {rfsg_sctn_psi, 1, 0, 0, anlg_value_type, 5},
        {rfcd_inv, 1, 0, 0, anlg_value_type, 61},
        {lite_outside_photo, 0, 0, 0, anlg_value_type, 13},
        {glob_leak_yoko_ppm, 1, 0, 0, anlg_value_type, 17},
    };
    EXPECT_EQ(Point_value_type_of(rfcp_outp), 14);
    EXPECT_EQ(Point_value_type_of(emon_pulse_input), 24);
    // The answer is 0 for a reference that gives its point no value type.
    EXPECT_EQ(Point_value_type_of(rfcp_bitz), 0);
    for (const value_type_case& c : cases) {
        SCOPED_TRACE(c.pnum);
        SetUp();
        // Question 11 gives the number of dimensions, which decides how many of the three indexes
        // put and get hand over.
        const int dims = Db_pinfo(11, c.pnum);
        auto put = [&](int32_t v) {
            return dims == 0 ? Db_putval(v, c.pnum)
                 : dims == 1 ? Db_putval(v, c.pnum, c.i1)
                 : dims == 2 ? Db_putval(v, c.pnum, c.i1, c.i2)
                             : Db_putval(v, c.pnum, c.i1, c.i2, c.i3);
        };
        auto get = [&] {
            return dims == 0 ? Db_getval(c.pnum)
                 : dims == 1 ? Db_getval(c.pnum, c.i1)
                 : dims == 2 ? Db_getval(c.pnum, c.i1, c.i2)
                             : Db_getval(c.pnum, c.i1, c.i2, c.i3);
        };
        // Has the engine find a free point and store its index in the reference, from where it is
        // read back.
        ASSERT_EQ(put(BP_ALLOCATE), AOK);
        const int bpidx = get();
        ASSERT_NE(bpidx, 0);
        EXPECT_EQ(Db_getval(c.value_type, BPINDEX, bpidx), c.code);
        // The same point again, and the point freed, leave the value type as it is.
        Db_putval(99, c.value_type, BPINDEX, bpidx);
        EXPECT_EQ(put(bpidx), AOK);
        EXPECT_EQ(Db_getval(c.value_type, BPINDEX, bpidx), 99);
        TearDown();
    }
}

TEST_F(PointHooks, LeakDetectorTypeChoosesTheSensorType)
{
    struct leak_case {
        int leak_type;
        int32_t code;
    } cases[] = {{2, 26}, {3, 42}, {0, 25}, {1, 25}};
    for (const leak_case& c : cases) {
        SetUp();
        // Must come before the allocation, which is when the type is consulted. Type 2 gives code
        // 26, type 3 gives 42, and both 0 and 1 give 25.
        Db_putval(c.leak_type, glob_leak_type, 2);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, glob_leak_detect, 2), AOK);
        EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, Db_getval(glob_leak_detect, 2)), c.code) << c.leak_type;
        TearDown();
    }
}

TEST_F(PointHooks, MeterInputRestartsTheMetersSamples)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, emon_addr, 3), AOK);
    const int node = Db_getval(emon_addr, 3);
    ASSERT_NE(node, 0);
    // The node has learned which meter it serves. This link from node back to meter is what leads
    // to the peak value kept under the node.
    EXPECT_EQ(Db_getval(emon_octl_to_emon, BPINDEX, node), 3);
    for (uint16_t input : {emon_uwj_kw_input, emon_pulse_input}) {
        SCOPED_TRACE(input);
        // Old values that the new input has to clear. The samples of meter 2 are filled as well,
        // to show that they are not touched.
        Db_putval(5, emon_last_sample, 3);
        Db_putval(9, emon_samples, 3, ALL);
        Db_putval(9, emon_samples, 2, ALL);
        Db_putfval(12.5f, octl_emon_peak_kw, BPINDEX, node);
        ASSERT_EQ(Db_putval(BP_ALLOCATE, input, 3), AOK);
        EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, Db_getval(input, 3)), Point_value_type_of(input));
        EXPECT_EQ(Db_getval(emon_last_sample, 3), 0x10001);
        EXPECT_EQ(Db_getval(emon_samples, 3, 1), 0);
        EXPECT_EQ(Db_getval(emon_samples, 2, 1), 9) << "another meter";
        EXPECT_EQ(Db_getfval(octl_emon_peak_kw, BPINDEX, node), 0.0f);
        // Freed so that the second input is tried while the first is no longer assigned.
        ASSERT_EQ(Db_putval(BP_FREE, input, 3), AOK);
    }
}

TEST_F(PointHooks, AirHandlerNodeLearnsItsAirHandler)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, hvcr_addr, 4), AOK);
    const int node = Db_getval(hvcr_addr, 4);
    ASSERT_NE(node, 0);
    // The link back from the node to air handler 4, set through the reference alone.
    EXPECT_EQ(Db_getval(hvcr_ah_num, BPINDEX, node), 4);
}

TEST_F(PointHooks, DeviceReferencesAcceptEveryValue)
{
    for (uint16_t pnum : {rfcp_bitz, rfcp_vfx_comp, rfcd_vfx_cond, hvfn_inv_vfx, lite_panel_addr}) {
        // The references differ in their number of dimensions, so the write passes one index or
        // two.
        const int dims = Db_pinfo(11, pnum);
        const int status = dims == 1 ? Db_putval(200, pnum, 1) : Db_putval(200, pnum, 1, 1);
        EXPECT_EQ(status, AOK) << pnum;
    }
}

// A compressor's module and drive references take an object point of their own type like any
// other node point, and the module's values read through the reference.
TEST_F(PointHooks, CompressorModuleAndDriveReferencesAllocateTheirNodePoint)
{
    const struct {
        uint16_t ref;
        uint16_t bp_num;
    } cases[] = {{rfcp_bitz, dbsy_octl_cm_bdpt_num}, {rfcp_vfx_comp, dbsy_octl_vf_bdpt_num}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        SetUp();
        ASSERT_EQ(Db_putval(BP_ALLOCATE, c.ref, 2, 1), AOK);
        const int slot = Db_getval(c.ref, 2, 1);
        ASSERT_GE(slot, 1);
        // Allocation leaves the slot at 0, which means taken but without an address. Db_checkbp
        // therefore answers 0 until the address 3 is written below.
        EXPECT_EQ(Db_getval(c.bp_num, BPINDEX, slot), 0);
        EXPECT_EQ(Db_checkbp(c.ref, 2, 1), 0);  // allocated, no address yet
        ASSERT_EQ(Db_putval(3, c.bp_num, BPINDEX, slot), AOK);
        EXPECT_NE(Db_checkbp(c.ref, 2, 1), 0);
        EXPECT_EQ(Db_putval(BP_FREE, c.ref, 2, 1), AOK);
        EXPECT_EQ(Db_getval(c.ref, 2, 1), 0);
        TearDown();
    }
    SetUp();
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_bitz, 2, 1), AOK);
    const int slot = Db_getval(rfcp_bitz, 2, 1);
    ASSERT_EQ(Db_putval(5, octl_bitz_comp_status, BPINDEX, slot), AOK);
    int32_t bits = 0;
    // Reads the status through the compressor's reference instead of the slot index. The return
    // value is the point that was used, which must be the allocated slot.
    EXPECT_EQ(Db_ageti(&bits, octl_bitz_comp_status, rfcp_bitz, 2, 1), slot);
    EXPECT_EQ(bits, 5);
    // A compressor without a module reads no point through the reference.
    EXPECT_EQ(Db_ageti(&bits, octl_bitz_comp_status, rfcp_bitz, 2, 2), 0);
}

TEST_F(PointHooks, AlarmBoxPointsFollowTheRouting)
{
    // This controller is number 3, so of the boxes set up below 2 and 5 are its own and 6 is not.
    this_38_addr = 3;
    Db_putval(3, acfg_oab_addr, 2);
    Db_putval(3, acfg_oab_addr, 5);
    Db_putval(4, acfg_oab_addr, 6);  // another controller's box
    // One routing entry sends its alarms to boxes 2, 5 and 6. A box gets a relay point when it is
    // routed to and belongs to this controller: 6 fails the second condition, and box 1 fails
    // both.
    Db_putval(2, acfg_route_case, 9);
    Db_putval(5, acfg_route_rpsi, 9);
    Db_putval(6, acfg_route_syst, 9);
    // Box 2 alone asks for an enable input, so box 5 gets a relay without one.
    Db_putval(1, glob_oab_enable_oi_needed, 2);
    Refresh_oab_boards();
    struct box_case {
        int box;
        bool relay, input;
    } boxes[] = {{1, false, false}, {2, true, true}, {5, true, false}, {6, false, false}};
    for (const box_case& b : boxes) {
        EXPECT_EQ(Db_getval(glob_oab_board, b.box) != 0, b.relay) << b.box;
        EXPECT_EQ(Db_getval(glob_oab_enable_oi, b.box) != 0, b.input) << b.box;
    }
    // Read before the route is removed, because the reference is 0 afterwards and the slot could
    // no longer be found.
    const int relay = Db_getval(glob_oab_board, 2);
    EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, relay), 14);
    // Takes away the one route to box 2; the refresh then has to free both of its points.
    Db_putval(0, acfg_route_case, 9);
    Refresh_oab_boards();
    EXPECT_EQ(Db_getval(glob_oab_board, 2), 0);
    EXPECT_EQ(Db_getval(glob_oab_enable_oi, 2), 0);
    EXPECT_EQ(Slot(RO, relay), 65500) << "the relay's slot is free again";
}

TEST_F(PointHooks, DefrostScheduleOfACaseControllerCircuitWithoutDefrostControl)
{
    Db_putval(2, rfct_type, 2, 3);
    Db_putval(0, rf52_defr_cntl, 2, 3);
    // Values unlike the expected results, which show what the call writes. Without defrost
    // control, kind and count become 0 while duration and start keep 33 and 1234.
    int32_t kind = 7, count = 7, duration = 33;
    uint16_t start = 1234;
    // The arguments 1 and 2 count from 0 and stand for the circuit that the parameters address as
    // 2, 3.
    Defrost_schedule_of(1, 2, &kind, &count, &duration, &start);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(duration, 33);
    EXPECT_EQ(start, 1234);
    Db_putval(1, rf52_defr_cntl, 2, 3);
    Db_putval(1, rf52_defr_is_electric, 2, 3);
    Db_putval(4, rf52_defr_num_per_day_sp, 2, 3);
    Db_putval(40, rf52_defr_duration_sp, 2, 3);
    Defrost_schedule_of(1, 2, &kind, &count, &duration, &start);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(duration, 40);
    // start receives the number of the parameter that holds the start times, not a time.
    EXPECT_EQ(start, rf52_defr_start_time_sp);
}

}  // namespace

}  // namespace point_hooks_test_file
