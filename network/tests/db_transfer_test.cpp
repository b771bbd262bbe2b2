// The database upload to a gateway, the parameter lists and the parameter file, the database
// clear, reset, backup and staging on a controller: two units in one process talking over the
// link records, checked against the databases on both sides.
#include <gtest/gtest.h>

#include <iterator>

#include "hooks/hook_support.h"
#include "Database/db_trace.h"
#include "Database/image.h"
#include "Database/point_tables.h"
#include "Database/repair.h"
#include "Mmi/mmi_task.h"
#include "Mmi/painter.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/timer.h"
#include "Database/transfer.h"
#include "network/db_commands.h"
#include "network/param_lists.h"
#include "network/tests/two_units.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace db_transfer_test_file {

namespace {

using namespace link_test;
using kernel_test::Log_count;

class Db_transfer : public Two_units {
protected:
    // The controller's configuration: a global and a local value away from their defaults.
    void Configure_controller()
    {
        Switch_to(CONTROLLER);
        g1 = Find_param('G', DB_WORD);
        g2 = Find_param('G', DB_BYTE);
        ASSERT_NE(g1, 0);
        ASSERT_NE(g2, 0);
        Db_putval(pdef[Db_pidx(g1)].min + 7, g1);
        Db_putval(pdef[Db_pidx(g2)].min + 3, g2);
    }

    std::vector<wire_record> Sent_by(int unit, uint16_t code)
    {
        std::vector<wire_record> out;
        for (const wire_record& w : Wires())
            if (w.from == unit && w.code == code) out.push_back(w);
        return out;
    }

    // The value of g1 that Configure_controller gives the controller.
    int32_t ctl_value_of_g1() const { return pdef[Db_pidx(g1)].min + 7; }

    int g1 = 0, g2 = 0;
};

TEST_F(Db_transfer, UploadCopiesTheDatabaseToTheGateway)
{
    Configure_controller();
    Connect_gateway();

    // The first block and the data blocks as they went out.
    const std::vector<wire_record> blocks = Sent_by(CONTROLLER, LINK_CODE_DB_BLOCK);
    ASSERT_GE(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].seq, 1);
    EXPECT_EQ(blocks[0].record.size() - LINK_RECORD_HEADER, size_t(FIRST_BLOCK_SIZE));
    const int last = blocks.back().seq;
    EXPECT_EQ(blocks[1].seq, 2);
    EXPECT_EQ(blocks[1].record[LINK_RECORD_HEADER + 1], last) << "block 2 carries the last block's number";
    // One acknowledgement per block, the first with the gateway's release level.
    const std::vector<wire_record> acks = Sent_by(GATEWAY, LINK_CODE_DB_BLOCK_REQUEST);
    ASSERT_EQ(int(acks.size()), last);
    EXPECT_EQ(acks[0].record.size() - LINK_RECORD_HEADER, 3u);
    EXPECT_EQ(acks.back().record[LINK_RECORD_HEADER], last);
    // Percents below 100 until the final block reports 100.
    ASSERT_FALSE(Percents().empty());
    EXPECT_EQ(Percents().back(), 100);
    for (size_t i = 0; i + 1 < Percents().size(); ++i) EXPECT_LE(Percents()[i], 99);

    // Every global and local-to-gateway record arrived as the controller has it.
    const std::vector<std::string> diff = Differences("GI");
    // Each unit keeps its own count of connections and the origin of its own connection.
    for (const std::string& d : diff)
        if (d != "syst_num_of_connected_units" && d != "syst_connect_origin") ADD_FAILURE() << d << " differs";
    Switch_to(GATEWAY);
    EXPECT_EQ(Db_getval(g1), pdef[Db_pidx(g1)].min + 7);
    EXPECT_TRUE(ok_to_access_db);
    EXPECT_EQ(this_uconn, 2) << "the slot byte of the first block";

    Switch_to(CONTROLLER);
    EXPECT_FALSE(Link_transfer_active());
}

TEST_F(Db_transfer, ReleaseLevelsAtTheConnect)
{
    struct row {
        const char* name;
        int32_t level;       // quik_rl_38 before
        uint16_t prl, prc;   // of the chosen record
        int32_t level_after;
        uint16_t prl_after, prc_after;
        int32_t sum;         // quik_upload_info element 5
    };
    const row rows[] = {
        {"changed record stamped", 5, 3, 4, 6, 6, 0, 4},
        {"untracked record kept", 5, 0, 4, 6, 0, 4, 0},
        {"unchanged record kept", 5, 3, 0, 6, 3, 0, 0},
        {"65535 starts again", 65535, 3, 4, 1, 1, 0, 0},
    };
    Switch_to(CONTROLLER);
    const int p = Db_pidx(Find_param('G', DB_WORD));
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Db_putval(255, syst_uconn_info, RANGE, 2, 4);
        Db_putval(0, quik_prc, ALL);
        Db_putval(r.level, quik_rl_38);
        Db_putval(r.prl, quik_prl, p + 1);
        Db_putval(r.prc, quik_prc, p + 1);
        Db_putval(0, quik_first_47_time);
        Receive({LINK_CODE_CONNECT, Dbif_of(GATEWAY), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 Ne32(IMG_VERSION_CURRENT), 7, 0});
        EXPECT_EQ(Db_getval(quik_rl_38), r.level_after);
        EXPECT_EQ(Db_getval(quik_prl, p + 1), r.prl_after);
        EXPECT_EQ(Db_getval(quik_prc, p + 1), r.prc_after);
        // The accept's own write of the connection entry counts once beside the record.
        EXPECT_EQ(Db_getval(quik_upload_info, 5), r.sum + (r.level == 65535 ? 0 : 1));
        EXPECT_EQ(Db_getval(quik_upload_info, 7), r.level_after);
        if (r.level != 65535) {
            EXPECT_NE(Db_getval(quik_first_47_time), 0);
        }
        End_transfer();
    }
}

// The gateway's release level chooses the records sent; one that is not below the controller's
// own level asks for the widest selection, as 0 does. Each connect also keeps the upload's
// statistics: the date and time stamps (the previous upload's moved down), the packing time and
// the number of the last block.
TEST_F(Db_transfer, TheGatewaysReleaseLevelIsKeptOnlyBelowTheControllers)
{
    struct row {
        int offset;      // the gateway's level against quik_rl_38 after the connect
        bool kept;       // quik_upload_info element 6 holds it, else 0
    };
    const row rows[] = {{-1, true}, {-4, true}, {0, false}, {3, false}};
    // The clock at each connect (month, day, year, time, seconds) and the date and time stamps
    // it gives: month * 10000 + day * 100 + year % 100, and time * 100 + seconds.
    const struct {
        int month, day, year, time, seconds;
        int32_t date_stamp, time_stamp;
    } clocks[] = {{3, 7, 2026, 1432, 15, 30726, 143215},
                  {12, 31, 2027, 5, 9, 123127, 509},
                  {1, 1, 2000, 0, 0, 10100, 0},
                  {10, 9, 1999, 2359, 59, 100999, 235959}};
    Switch_to(CONTROLLER);
    Db_putval(11, quik_upload_info, 3);  // the stamps of an earlier upload
    Db_putval(22, quik_upload_info, 4);
    int32_t before[2] = {11, 22};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const row& r = rows[i];
        SCOPED_TRACE(r.offset);
        Db_putval(255, syst_uconn_info, RANGE, 2, 4);
        Db_putval(20, quik_rl_38);
        Db_putval(100, syst_current_on_sec);
        Db_putval(clocks[i].month, syst_current_month);
        Db_putval(clocks[i].day, syst_current_day);
        Db_putval(clocks[i].year, syst_current_year);
        Db_putval(clocks[i].time, syst_current_time);
        Db_putval(clocks[i].seconds, syst_current_min_sec);
        Receive({LINK_CODE_CONNECT, Dbif_of(GATEWAY), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 Ne32(IMG_VERSION_CURRENT), 7, 0});
        ASSERT_EQ(Db_getval(quik_rl_38), 21);
        EXPECT_EQ(Db_getval(quik_upload_info, 1), before[0]) << "the previous upload's date";
        EXPECT_EQ(Db_getval(quik_upload_info, 2), before[1]) << "the previous upload's time";
        EXPECT_EQ(Db_getval(quik_upload_info, 3), clocks[i].date_stamp);
        EXPECT_EQ(Db_getval(quik_upload_info, 4), clocks[i].time_stamp);
        before[0] = clocks[i].date_stamp;
        before[1] = clocks[i].time_stamp;
        // Packing and transfer times start at the connect: minus the seconds then.
        EXPECT_EQ(Db_getval(quik_upload_info, 8), -100);
        EXPECT_EQ(Db_getval(quik_upload_info, 9), -100);
        EXPECT_EQ(Db_getval(quik_upload_info, 10), 0);
        const int rl = 21 + r.offset;
        std::vector<uint8_t> ack = {1};
        for (uint8_t byte : Ne16(rl)) ack.push_back(byte);
        Db_putval(130, syst_current_on_sec);
        Receive({LINK_CODE_DB_BLOCK_REQUEST, Dbif_of(GATEWAY), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 ack, 0, 0});
        EXPECT_EQ(Db_getval(quik_upload_info, 6), r.kept ? rl : 0);
        EXPECT_EQ(Db_getval(quik_upload_info, 8), 30) << "30 s from the connect to the packed blocks";
        EXPECT_EQ(Db_getval(quik_upload_info, 9), -100) << "the transfer goes on";
        EXPECT_GE(Db_getval(quik_upload_info, 10), 2) << "block 2 is the first data block";
        EXPECT_EQ(Db_getval(quik_upload_info, 10), dbif.last_block);
        End_transfer();
    }
}

TEST_F(Db_transfer, InterruptedUploadLeavesBothDatabasesAsTheyWere)
{
    Configure_controller();
    Switch_to(GATEWAY);
    const int gw_value = Db_getval(g1);
    Switch_to(CONTROLLER);
    const std::vector<uint8_t> controller_before(Values_of(units[0], 0));
    Save(units[0]);
    const std::vector<uint8_t> ctl_g1 = Values_of(units[0], Db_pidx(g1));

    // The link breaks after the gateway loaded block 3: nothing more arrives from the
    // controller but its end of the connection.
    Switch_to(GATEWAY);
    Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
    int data_blocks = 0;
    Pump([&](const wire_record& w) {
        if (w.from == CONTROLLER && w.code == LINK_CODE_DB_BLOCK) return ++data_blocks <= 3;
        return true;
    });
    Switch_to(CONTROLLER);
    Advance_seconds(45);  // three resends 10 s apart, then the upload is abandoned
    Pump([](const wire_record& w) { return w.code == LINK_CODE_END_CONNECTION; });

    Switch_to(GATEWAY);
    EXPECT_EQ(Db_getval(g1), gw_value);
    EXPECT_GE(Log_count("database was put back"), 1) << "the gateway put its database back";
    EXPECT_EQ(Log_count("ERROR: database load abandoned at block 3; the database was put back"), 1);
    EXPECT_EQ(Shutdowns(), 1);
    Switch_to(CONTROLLER);
    EXPECT_FALSE(Link_transfer_active());
    Save(units[0]);
    EXPECT_EQ(Values_of(units[0], Db_pidx(g1)), ctl_g1);
}

TEST_F(Db_transfer, BlockOutOfOrderFailsTheLoadWithItsCode)
{
    Configure_controller();
    Switch_to(GATEWAY);
    const int gw_value = Db_getval(g1);
    Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
    // The link stops after block 2; then a block 5 arrives.
    bool cut = false;
    Pump([&](const wire_record& w) {
        if (w.from == CONTROLLER && w.code == LINK_CODE_DB_BLOCK && w.seq == 3) cut = true;
        return !cut;
    });
    Switch_to(GATEWAY);
    ASSERT_EQ(gw_load.last_loaded, 2);
    Receive({LINK_CODE_DB_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY), LINK_RC_NO_REPLY,
             std::vector<uint8_t>(528, 0), 5, 0});
    Pump();
    Switch_to(GATEWAY);
    EXPECT_EQ(Db_getval(g1), gw_value);
    EXPECT_EQ(gw_load.percent, 116) << "100 plus the error";
    EXPECT_GE(Log_count("Error: Got LOAD_TO_47 block"), 1);
    Switch_to(CONTROLLER);
    EXPECT_GE(Log_count("Error: Unexpected DB_LOAD_TO_47 block: 0"), 1);
    EXPECT_FALSE(Link_transfer_active());
}

// The percent of a load stays at 99 until the final block: a second block that names block 1 as
// the last one (where 2 * 100 / 1 would be 200) reports 99.
TEST_F(Db_transfer, ThePercentStaysBelowAHundredBeforeTheFinalBlock)
{
    Configure_controller();
    Switch_to(GATEWAY);
    Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
    wire_record second{};
    Pump([&](const wire_record& w) {
        if (w.from == CONTROLLER && w.code == LINK_CODE_DB_BLOCK && w.seq == 2) second = w;
        return second.seq == 0;
    });
    ASSERT_EQ(second.seq, 2);
    second.record[LINK_RECORD_HEADER + 1] = 1;
    Switch_to(GATEWAY);
    ASSERT_EQ(gw_load.last_loaded, 1);
    Link_receive(second.record.data(), second.record.size());
    EXPECT_EQ(gw_load.last_loaded, 2);
    EXPECT_EQ(gw_load.percent, 99);
    ASSERT_FALSE(Percents().empty());
    EXPECT_EQ(Percents().back(), 99);
}

// A block that arrives again after it was loaded is acknowledged again with its number and not
// loaded twice: the load goes on with the next block.
TEST_F(Db_transfer, ARepeatedBlockIsAcknowledgedAgainAndLoadedOnce)
{
    Configure_controller();
    Switch_to(GATEWAY);
    Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
    bool cut = false;
    Pump([&](const wire_record& w) {
        if (w.from == CONTROLLER && w.code == LINK_CODE_DB_BLOCK && w.seq == 3) cut = true;
        return !cut;
    });
    const std::vector<wire_record> blocks = Sent_by(CONTROLLER, LINK_CODE_DB_BLOCK);
    ASSERT_GE(blocks.size(), 3u);
    ASSERT_EQ(blocks[1].seq, 2);
    Switch_to(GATEWAY);
    ASSERT_EQ(gw_load.last_loaded, 2);
    const int percent = gw_load.percent;
    const size_t acks = Sent_by(GATEWAY, LINK_CODE_DB_BLOCK_REQUEST).size();
    kernel_test::Log_clear();
    Receive({LINK_CODE_DB_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY), LINK_RC_NO_REPLY,
             std::vector<uint8_t>(blocks[1].record.begin() + LINK_RECORD_HEADER, blocks[1].record.end()), 2, 0});
    Switch_to(GATEWAY);
    const std::vector<wire_record> after = Sent_by(GATEWAY, LINK_CODE_DB_BLOCK_REQUEST);
    ASSERT_EQ(after.size(), acks + 1);
    EXPECT_EQ(after.back().record[LINK_RECORD_HEADER], 2) << "acknowledged with its own number";
    EXPECT_EQ(gw_load.last_loaded, 2);
    EXPECT_EQ(gw_load.percent, percent);
    EXPECT_EQ(Log_count("Error"), 0);
    EXPECT_EQ(Log_count("Loaded  next block"), 0) << "not loaded again";
}

// A controller that is reset or cleared tells its gateway (259, 260) and starts without its
// connections: the gateway starts its database afresh and asks for the upload again (821),
// which then runs to its end. A gateway of another processor type takes the notices as any
// unlisted code: no new connect.
TEST_F(Db_transfer, AGatewayUploadsAgainAfterItsControllerIsResetOrCleared)
{
    const struct {
        const char* name;
        uint16_t code;
        int cpu_type;
        size_t connects;
    } rows[] = {
        {"reset", LINK_CODE_RESET_NOTICE, 0, 2},
        {"cleared", LINK_CODE_CLEAR_NOTICE, 0, 2},
        {"reset, other processor", LINK_CODE_RESET_NOTICE, 1, 1},
    };
    Configure_controller();
    Connect_gateway();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Switch_to(GATEWAY);
        ASSERT_EQ(Db_getval(g1), ctl_value_of_g1());
        const size_t connects = Sent_by(GATEWAY, LINK_CODE_CONNECT).size();
        Db_putval(r.cpu_type, syst_38_cpu_type);
        Switch_to(CONTROLLER);
        for (int slot = 1; slot <= LINK_SLOTS; ++slot) Free_slot(slot);
        const size_t blocks = Sent_by(CONTROLLER, LINK_CODE_DB_BLOCK).size();
        Switch_to(GATEWAY);
        Db_putval(ctl_value_of_g1() + 1, g1);  // a change the controller never saw
        Receive({r.code, Dbif_of(CONTROLLER), Dbif_of(GATEWAY), LINK_RC_NO_REPLY, {RESTART_NOTICE_BYTE}, 0, 0});
        Pump();
        Switch_to(GATEWAY);
        EXPECT_EQ(Sent_by(GATEWAY, LINK_CODE_CONNECT).size(), connects + r.connects - 1);
        EXPECT_EQ(top_line_msg[0], 0) << "the top line is cleared";
        if (r.connects == 2) {
            EXPECT_EQ(Db_getval(g1), ctl_value_of_g1()) << "the copy is loaded again";
            EXPECT_GT(Sent_by(CONTROLLER, LINK_CODE_DB_BLOCK).size(), blocks);
        } else {
            EXPECT_EQ(Db_getval(g1), ctl_value_of_g1() + 1);
        }
    }
}

// The controller starts its idle check and keep-alive when an upload ends only while the
// gateway that loaded is its one partner; with further partners the running supervision of
// those connections keeps its own deadlines.
TEST_F(Db_transfer, FinishingAnUploadStartsSupervisionOnlyWithOnePartner)
{
    const struct {
        int others;  // further gateways connected to the controller
        bool armed;
    } rows[] = {{0, true}, {1, false}, {2, false}};
    Configure_controller();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.others);
        Switch_to(CONTROLLER);
        for (int slot = 1; slot <= LINK_SLOTS; ++slot) Free_slot(slot);
        // The upload runs, but the gateway's acknowledgement of the last block is held back.
        std::vector<wire_record> held;
        Switch_to(GATEWAY);
        gw_load = gateway_load_state{0, BLOCK_IDLE, 0, 0, 0};  // a gateway that starts anew
        Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
        Pump([&](const wire_record& w) {
            const dbif_state& ctl = current == 0 ? dbif : units[0].link;
            if (w.to == CONTROLLER && w.code == LINK_CODE_DB_BLOCK_REQUEST && ctl.last_block != BLOCK_IDLE &&
                w.record[LINK_RECORD_HEADER] == ctl.last_block) {
                held.push_back(w);
                return false;
            }
            return true;
        });
        ASSERT_EQ(held.size(), 1u);
        Switch_to(CONTROLLER);
        ASSERT_TRUE(Link_transfer_active());
        for (int i = 0; i < r.others; ++i) Occupy_slot(2 + i, GATEWAY + 1 + i, 0);
        ASSERT_EQ(Db_getval(syst_num_of_connected_units), 2 + r.others);
        for (int32_t& d : dbif.deadline) d = DEADLINE_DISABLED;
        ASSERT_GT(dbif.flush_timer, 0);
        ASSERT_EQ(Start_timer(dbif.flush_timer, 0), 0);  // stopped, to see whether the end starts it
        // The transfer time counts from the connect (minus the seconds then) to the last block.
        const int32_t transfer_from = Db_getval(quik_upload_info, 9);
        ASSERT_LE(transfer_from, 0);
        Db_putval(5000, syst_current_on_sec);

        Link_receive(held[0].record.data(), held[0].record.size());
        EXPECT_FALSE(Link_transfer_active());
        EXPECT_EQ(dbif.deadline[DEADLINE_IDLE], r.armed ? 5000 + 60 : DEADLINE_DISABLED);
        EXPECT_EQ(dbif.deadline[DEADLINE_KEEP_ALIVE], r.armed ? 5000 + 30 : DEADLINE_DISABLED);
        EXPECT_EQ(Timer_remaining(dbif.flush_timer), r.armed ? 20 : 0) << "the flush timer, 20 ticks";
        EXPECT_EQ(Db_getval(quik_upload_info, 9), transfer_from + 5000);
        EXPECT_EQ(dbif.deadline[DEADLINE_RESEND], DEADLINE_DISABLED) << "the transfer's resend is over";
        next_wire = Wires().size();
    }
}

TEST_F(Db_transfer, ParameterListRule)
{
    struct row {
        const char* name;
        std::vector<uint16_t> entries;
        bool local_only;
        std::vector<uint16_t> expected;
        int count;
    };
    // A run of defined PNUMs and the gap after it.
    int a = 0, d = 0;
    for (int p = 0; p + 3 < PARAM_COUNT; ++p)
        if (pdef[p + 1].pnum == pdef[p].pnum + 1 && pdef[p + 2].pnum == pdef[p].pnum + 2 &&
            pdef[p + 3].pnum > pdef[p + 2].pnum + 1 && pdef[p].pnum > 1000) {
            a = pdef[p].pnum;
            d = pdef[p + 3].pnum;
            break;
        }
    ASSERT_NE(a, 0);
    const uint16_t A = uint16_t(a), B = uint16_t(a + 1), C = uint16_t(a + 2), GAP = uint16_t(a + 3);
    const uint16_t D = uint16_t(d);
    const row rows[] = {
        {"single entries in table order, once", {C, A, C}, false, {A, C}, 2},
        {"a range", {A, 99, C}, false, {A, B, C}, 3},
        {"a range from a missing PNUM", {GAP, 99, D}, false, {D}, 1},
        {"a range to a missing PNUM", {B, 99, GAP}, false, {B, C}, 2},
        {"99 first", {99, A}, false, {A}, 1},
        {"99 last and doubled", {A, 99, 99, C}, false, {A, C}, 2},
        {"an undefined PNUM", {GAP}, false, {}, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const int n = Select_param_list(r.entries.data(), int(r.entries.size()), r.local_only);
        EXPECT_EQ(n, r.count);
        std::vector<uint16_t> got(selected_params.pnums, selected_params.pnums + selected_params.count);
        EXPECT_EQ(got, r.expected);
    }
    // The local rule leaves global and boot records out.
    const uint16_t global = uint16_t(Find_param('G', DB_WORD));
    EXPECT_EQ(Select_param_list(&global, 1, true), 0);
    EXPECT_EQ(Select_param_list(&global, 1, false), 1);
    uint16_t boot = 0;
    for (int p = 0; p < PARAM_COUNT && !boot; ++p)
        if (pdef[p].cls[1] == 'B') boot = pdef[p].pnum;
    ASSERT_NE(boot, 0);
    EXPECT_EQ(Select_param_list(&boot, 1, true), 0);
    EXPECT_EQ(Select_param_list(&boot, 1, false), 1);
}

TEST_F(Db_transfer, LocalParametersTravelToTheGatewayOnRequest)
{
    Configure_controller();
    Connect_gateway();
    const int local = Find_param('L', DB_WORD);
    ASSERT_NE(local, 0);
    Switch_to(CONTROLLER);
    Db_putval(pdef[Db_pidx(local)].min + 9, local);
    Switch_to(GATEWAY);
    ASSERT_NE(Db_getval(local), pdef[Db_pidx(local)].min + 9);
    kernel_test::Log_clear();

    struct row {
        const char* name;
        std::vector<uint8_t> list;  // big-endian PNUMs as the gateway's 831 carries them
        const char* log;
    };
    const row rows[] = {
        {"a local parameter", Be16(local), "READ38 request to Unit 3 was successfully returned"},
        {"only a global one", Be16(g1), "No valid parameters in LOCAL_TO_47 request list"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Switch_to(GATEWAY);
        task_msg* m = Link_buffer();
        Link_header(m, LINK_CODE_LIST_REQUEST, Dbif_of(GATEWAY), Dbif_of(CONTROLLER), 0, 5, 0, 1,
                    LINK_RC_NO_REPLY);
        // The request is built in the gateway's own order; the link converts it.
        for (size_t i = 0; i + 1 < r.list.size(); i += 2)
            put_u16ne(Msg_payload(m) + i, uint16_t(r.list[i] << 8 | r.list[i + 1]));
        Msg_set_len(m, uint16_t(r.list.size()));
        Route_message(m);
        Pump();
        Switch_to(GATEWAY);
        EXPECT_EQ(Log_count(r.log), 1);
    }
    EXPECT_EQ(Db_getval(local), pdef[Db_pidx(local)].min + 9);
    Switch_to(CONTROLLER);
    EXPECT_FALSE(Link_transfer_active());
}

// The error paths of a LOCAL_TO_47 transfer of many blocks (every local parameter with
// dimensions, up to 200 of them), each from a transfer whose block 1 has been loaded and whose
// block 2 is in flight.
class Local_to_gateway : public Db_transfer {
protected:
    void SetUp() override
    {
        Db_transfer::SetUp();
        Configure_controller();
        Connect_gateway();
        for (int p = 0; p < PARAM_COUNT && list.size() < 400; ++p) {
            const pdef_rec& r = pdef[p];
            if (r.cls[1] != 'L' || r.dim_count == 0 || (r.cls[0] != 'P' && r.cls[0] != 'C')) continue;
            list.push_back(uint8_t(r.pnum >> 8));
            list.push_back(uint8_t(r.pnum));
        }
        kernel_test::Log_clear();
        Request();
        bool cut = false;
        Pump([&](const wire_record& w) {
            if (w.from == CONTROLLER && w.code == LINK_CODE_LIST_BLOCK && w.seq == 2) cut = true;
            return !cut;
        });
        Switch_to(CONTROLLER);
        ASSERT_TRUE(Link_transfer_active());
        ASSERT_GE(dbif.last_block, 3) << "a transfer of several blocks";
        Switch_to(GATEWAY);
        ASSERT_EQ(gw_load.last_loaded, 1);
    }
    // The gateway's LOCAL_TO_47 request of the list, sent.
    void Request()
    {
        Switch_to(GATEWAY);
        task_msg* m = Link_buffer();
        Link_header(m, LINK_CODE_LIST_REQUEST, Dbif_of(GATEWAY), Dbif_of(CONTROLLER), 0, 5, 0, 1, LINK_RC_NO_REPLY);
        for (size_t i = 0; i + 1 < list.size(); i += 2)
            put_u16ne(Msg_payload(m) + i, uint16_t(list[i] << 8 | list[i + 1]));
        Msg_set_len(m, uint16_t(list.size()));
        Route_message(m);
    }
    std::vector<uint8_t> list;
};

TEST_F(Local_to_gateway, ASecondRequestWhileOneRunsIsRefused)
{
    Request();
    // The request and its refusal only.
    Pump([](const wire_record& w) {
        return w.code == LINK_CODE_LIST_REQUEST || (w.code == LINK_CODE_LIST_BLOCK && w.seq == 254);
    });
    EXPECT_GE(Log_count("Error: Another 47 is uploading"), 1);
}

TEST_F(Local_to_gateway, ABlockOutOfOrderIsReportedByTheGateway)
{
    Receive({LINK_CODE_LIST_BLOCK, Dbif_of(CONTROLLER), Dbif_of(GATEWAY), LINK_RC_NO_REPLY,
             std::vector<uint8_t>(528, 0), 3, 0});
    EXPECT_GE(Log_count("Error: QRA 47 got LOCAL_TO_47 block 3, expecting block 2"), 1);
}

TEST_F(Local_to_gateway, AnUnexpectedAcknowledgementEndsTheTransferWithAnError)
{
    Switch_to(CONTROLLER);
    Receive({LINK_CODE_LIST_ACK, Dbif_of(GATEWAY), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, {5}, 0, 0});
    EXPECT_GE(Log_count("Error: Unexpected DB_LOCAL_TO_47 block: 5 (s.b. 2)"), 1);
    // The error goes to the requester in place of the blocks; its answer ends the transfer.
    const std::vector<wire_record> sent = Sent_by(CONTROLLER, LINK_CODE_LIST_BLOCK);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().seq, 254);
    Pump();
    Switch_to(CONTROLLER);
    EXPECT_FALSE(Link_transfer_active());
}

TEST_F(Local_to_gateway, ATransferNeverAcknowledgedIsAbandonedAfterThreeResends)
{
    Switch_to(CONTROLLER);
    const size_t before = Sent_by(CONTROLLER, LINK_CODE_LIST_BLOCK).size();
    for (int s = 0; s < 120 && Link_transfer_active(); ++s) Advance_seconds(1);
    EXPECT_FALSE(Link_transfer_active());
    const std::vector<wire_record> sent = Sent_by(CONTROLLER, LINK_CODE_LIST_BLOCK);
    ASSERT_EQ(sent.size(), before + 4) << "three resends of block 2, then the error";
    EXPECT_EQ(sent[before].seq, 2);
    EXPECT_EQ(sent.back().seq, 254);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.back().record.data() + LINK_RECORD_HEADER)),
              "Error: DB_LOCAL_TO_47 request timed out");
}

TEST_F(Db_transfer, ParameterFileRoundTripAndItsErrors)
{
    Switch_to(CONTROLLER);
    const int p1 = Find_param('G', DB_WORD), p2 = Find_param('L', DB_WORD);
    const int v1 = pdef[Db_pidx(p1)].min + 4, v2 = pdef[Db_pidx(p2)].min + 6;
    Db_putval(v1, p1);
    Db_putval(v2, p2);

    auto request = [&](uint16_t code, std::vector<uint16_t> list) {
        task_msg m{};
        Msg_set_kind(&m, MSG_KIND_DATA);
        Msg_set_code(&m, code);
        Msg_set_dst(&m, Dbif_of(CONTROLLER));  // as the dispatcher leaves it: the sender
        for (size_t i = 0; i < list.size(); ++i) put_u16ne(Msg_payload(&m) + 2 * i, list[i]);
        Msg_set_len(&m, uint16_t(2 * list.size()));
        if (code == LINK_CODE_SAVE_PARAMS) Save_params_file(&m);
        else Load_params_file(&m);
        return std::make_pair(int(Msg_rc(&m)), std::string(reinterpret_cast<char*>(Msg_payload(&m))));
    };

    auto saved = request(LINK_CODE_SAVE_PARAMS, {uint16_t(p1), uint16_t(p2)});
    EXPECT_EQ(saved.first, 0);
    EXPECT_EQ(saved.second, "params.p38 saved; blocks=1\n");
    const std::string file = Read_file("params.p38");
    char title[64] = "";
    Db_unit_title(title);
    EXPECT_EQ(file.size(), std::strlen(title) + 1 + 528) << "the title, then whole blocks";

    Db_putval(pdef[Db_pidx(p1)].min, p1);
    Db_putval(pdef[Db_pidx(p2)].min, p2);
    auto loaded = request(LINK_CODE_LOAD_PARAMS, {});
    EXPECT_EQ(loaded.first, 0);
    EXPECT_EQ(loaded.second, "params.p38 loaded; blocks=1\n");
    EXPECT_EQ(Db_getval(p1), v1);
    EXPECT_EQ(Db_getval(p2), v2);

    // Files that do not load: the database stays as it was.
    struct row {
        const char* name;
        std::string content;
        int status;
    };
    const std::string whole = file;
    const size_t title_end = whole.find('\0') + 1;
    // Where the stream ends in its block: both records lie before the end mark.
    uint8_t probe_buf[XFER_CARRY + 528];
    xfer_ctx probe;
    ASSERT_EQ(Db_prepare_to_load(&probe, probe_buf + XFER_CARRY, 528, 4), AOK);
    std::memcpy(probe_buf + XFER_CARRY, whole.data() + title_end, 528);
    ASSERT_EQ(Db_load(&probe), XFER_FINISHED);
    const size_t end_mark = title_end + size_t(probe.last_block_length) - 2;
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string c = whole;
        for (uint8_t b : bytes) c[at++] = char(b);
        return c;
    };
    const row rows[] = {
        {"title of 31 characters", std::string(31, 'T') + '\0' + whole.substr(title_end), 15},
        {"empty file", "", 15},
        {"cut inside the block", whole.substr(0, title_end + XFER_HEADER_SIZE + 2), 16},
        {"cut before the end mark", whole.substr(0, end_mark), 16},
        // Both records were applied before the block turned out to be corrupt.
        {"a malformed record in place of the end mark", patched(end_mark, {0x0F, 0x00}), LDFMT},
        {"a version no software has", patched(title_end + 4, {0xFF, 0xFF, 0xFF, 0xFF}), LDFMT},
        {"month 13 in the header", patched(title_end + 8, {13}), LDFMT},
    };
    const int before1 = pdef[Db_pidx(p1)].min + 1, before2 = pdef[Db_pidx(p2)].min + 2;
    Db_putval(before1, p1);
    Db_putval(before2, p2);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Write_file("params.p38", r.content);
        kernel_test::Log_clear();
        auto result = request(LINK_CODE_LOAD_PARAMS, {});
        EXPECT_EQ(result.first, r.status);
        EXPECT_EQ(result.second, "Error " + std::to_string(r.status) + " attempting DB_LOAD_PARAMS");
        EXPECT_EQ(Db_getval(p1), before1);
        EXPECT_EQ(Db_getval(p2), before2);
        EXPECT_EQ(Log_count("nothing loaded"), 1) << "the failure is said in words";
    }
    // The longest title a file may carry: 30 characters and the NUL.
    Write_file("params.p38", std::string(30, 'T') + '\0' + whole.substr(title_end));
    auto longest = request(LINK_CODE_LOAD_PARAMS, {});
    EXPECT_EQ(longest.first, 0);
    EXPECT_EQ(longest.second, "params.p38 loaded; blocks=1\n");
    EXPECT_EQ(Db_getval(p1), v1);
    fs::remove("params.p38");
    auto missing = request(LINK_CODE_LOAD_PARAMS, {});
    EXPECT_EQ(missing.first, 15);
    auto none = request(LINK_CODE_SAVE_PARAMS, {uint16_t(GATEWAY)});
    EXPECT_EQ(none.second, "Error: No valid parameters in DB_SAVE_PARAMS request list");
}

}  // namespace

namespace {

using namespace link_test;
using kernel_test::Log_count;

// The controller with the gateway in slot 1; requests arrive as the gateway sends them.
class Db_commands : public Two_units {
protected:
    void SetUp() override
    {
        Two_units::SetUp();
        Switch_to(CONTROLLER);
        mmi_init_counter = 2;  // the start's boxes can be shown
        LCDstyle = 0xFF;       // and wait for no key
        Db_init();             // a started database, as a running controller has
        Occupy_slot(1, GATEWAY, 0);
        Wires().clear();
        next_wire = 0;
    }

    void TearDown() override
    {
        mmi_init_counter = 0;
        LCDstyle = 0;
        Two_units::TearDown();
    }

    static void From_gateway(uint16_t code, std::vector<uint8_t> payload, uint8_t seq = 0)
    {
        Receive({code, Dbif_of(GATEWAY), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, payload, seq, 0});
    }

    std::vector<wire_record> To_gateway(uint16_t code)
    {
        std::vector<wire_record> out;
        for (const wire_record& w : Wires())
            if (w.to == GATEWAY && w.code == code) out.push_back(w);
        return out;
    }

    static std::string Text_of(const wire_record& w)
    {
        return std::string(reinterpret_cast<const char*>(w.record.data() + LINK_RECORD_HEADER));
    }
};

TEST_F(Db_commands, ClearAndResetTellTheGateway)
{
    const int p = Find_param('G', DB_WORD);
    struct row {
        const char* name;
        uint16_t code;
        uint16_t notice;
        const char* log;
    };
    const row rows[] = {
        {"clear", LINK_CODE_CLEAR_DB, LINK_CODE_CLEAR_NOTICE, "DB cleared (via 47 at addr 103)"},
        {"reset", LINK_CODE_HW_RESET, LINK_CODE_RESET_NOTICE, "Hardware reset requested by unit 103"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Wires().clear();
        kernel_test::Log_clear();
        Db_putval(pdef[Db_pidx(p)].min + 3, p);
        const int32_t entry = Db_getval(syst_uconn_info, 2);
        From_gateway(r.code, {});
        const std::vector<wire_record> notices = To_gateway(r.notice);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].record[LINK_RECORD_HEADER], RESTART_NOTICE_BYTE);
        EXPECT_GE(Log_count(r.log), 1);
        if (r.code == LINK_CODE_CLEAR_DB) {
            EXPECT_EQ(Db_getval(syst_uconn_info, 2), entry) << "the gateway keeps its slot";
            EXPECT_EQ(Db_getval(p), pdef[Db_pidx(p)].dflt);
        }
    }
}

// The reset cause a request writes is written before the unit tells its partners that it
// resets, and the start-up that follows keeps it (a clear keeps it too), so that it can be
// read afterwards; a request that names no cause leaves the one before. The write shows in the
// developer trace of the watched parameter.
TEST_F(Db_commands, AResetRecordsItsCauseBeforeTheStartUp)
{
    struct row {
        const char* name;
        uint16_t code;
        int sender;
        const char* written;  // the traced write of the cause before the start-up, or none
        int32_t after;        // the cause after the start-up
    };
    const row rows[] = {
        {"reset asked by a gateway", LINK_CODE_HW_RESET, GATEWAY, "= 2", 2},
        {"reset asked by the unit itself", LINK_CODE_HW_RESET, CONTROLLER, nullptr, 7},
        {"reset to load a staged database", LINK_CODE_STAGED_RESET, GATEWAY, "= 3", 3},
        {"clear asked by a gateway", LINK_CODE_CLEAR_DB, GATEWAY, nullptr, 7},
    };
    const int32_t monitor = iPcMon, reads = MonReads, writes = MonWrites;
    const int cause = Db_pidx(rese_last_reset_cause);
    Shell_services s = Shell();
    s.monitor_level_on = [](int level) { return iPcMon != 0 && level <= iPcMon; };
    Install_shell_services(s);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Wires().clear();
        // A backup and a staged image are on record, as a reset to load needs them.
        put_u16le(db_image + IMG_B38_BLOCKS, 3);
        put_u16le(db_image + IMG_L38_BLOCKS, 2);
        ASSERT_EQ(Db_putval(7, rese_last_reset_cause), AOK);
        pdef[Db_pidx(syst_param_monitor_level)].value[cause] = 50;
        iPcMon = 50;
        MonReads = 0;
        MonWrites = 1;
        kernel_test::Log_clear();
        Receive({r.code, Dbif_of(r.sender), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, {}, 0, 0});
        iPcMon = monitor;
        MonReads = reads;
        MonWrites = writes;
        const uint16_t notice = r.code == LINK_CODE_CLEAR_DB ? LINK_CODE_CLEAR_NOTICE : LINK_CODE_RESET_NOTICE;
        ASSERT_EQ(To_gateway(notice).size(), 1u);
        std::vector<std::string> traced;
        for (const std::string& line : kernel_test::Log())
            if (line.rfind("rese_last_reset_cause", 0) == 0) traced.push_back(line);
        if (r.written) {
            ASSERT_FALSE(traced.empty());
            EXPECT_NE(traced[0].find(r.written), std::string::npos) << traced[0];
        } else {
            EXPECT_TRUE(traced.empty()) << traced[0];
        }
        EXPECT_EQ(Db_getval(rese_last_reset_cause), r.after);
        EXPECT_TRUE(ok_to_access_db);
        pdef[Db_pidx(syst_param_monitor_level)].value[cause] = 0;
        Occupy_slot(1, GATEWAY, 0);
    }
}

TEST_F(Db_commands, BackupWritesTheWholeDatabase)
{
    std::vector<uint8_t> request(BACKUP_PAYLOAD, 0);
    std::memcpy(request.data(), "SITE-A12", 8);
    std::memcpy(request.data() + 9, "Store 12 before the refit", 25);
    From_gateway(LINK_CODE_BACKUP, request);
    const std::vector<wire_record> done = To_gateway(LINK_CODE_STAGING_REPLY_1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(done[0].record.begin() + LINK_RECORD_HEADER, done[0].record.end()), request);
    const int blocks = get_u16le(db_image + IMG_B38_BLOCKS);
    EXPECT_GT(blocks, 1);
    char title[64] = "";
    Db_unit_title(title);
    EXPECT_EQ(Read_file("latest.b38").size(), std::strlen(title) + 1 + size_t(blocks) * 528);
    EXPECT_STREQ(reinterpret_cast<const char*>(db_image + IMG_LD_FILENAME), "SITE-A12");
    EXPECT_STREQ(reinterpret_cast<const char*>(db_image + IMG_LD_FILEDESC), "Store 12 before the refit");
}

TEST_F(Db_commands, StagingBlocksAndTheirErrors)
{
    const std::vector<uint8_t> full(528, 0x5A), last(100, 0x33);
    struct step {
        uint8_t block;
        const std::vector<uint8_t>* data;
    };
    struct row {
        const char* name;
        std::vector<step> steps;
        uint16_t reply;     // 837 or 839
        const char* error;  // the text of 839
    };
    const row rows[] = {
        {"three blocks", {{1, &full}, {2, &full}, {3, &last}}, LINK_CODE_STAGING_REPLY_2, nullptr},
        {"a block again", {{1, &full}, {2, &full}, {2, &full}}, LINK_CODE_STAGING_REPLY_3,
         "Error: QR430 received STAGING block 2, expecting block 3"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Wires().clear();
        for (const step& s : r.steps) From_gateway(LINK_CODE_STAGING_BLOCK, *s.data, s.block);
        const std::vector<wire_record> replies = To_gateway(r.reply);
        ASSERT_EQ(replies.size(), 1u);
        if (r.error) {
            EXPECT_EQ(Text_of(replies[0]), r.error);
        }
        EXPECT_EQ(loaddb_count, 0);
    }
    // The staging file holds the description and the blocks as received.
    const std::string staged = Read_file("latest.l38");
    const size_t desc = staged.find('\0') + 1;
    EXPECT_EQ(staged.size() - desc, 2u * 528 + 100);
    EXPECT_EQ(get_u16le(db_image + IMG_L38_BLOCKS), 3);

    // 250 full blocks fill the buffer: block 251 is refused.
    Wires().clear();
    for (int b = 1; b <= 250; ++b) From_gateway(LINK_CODE_STAGING_BLOCK, full, uint8_t(b));
    From_gateway(LINK_CODE_STAGING_BLOCK, last, 251);
    const std::vector<wire_record> full_errors = To_gateway(LINK_CODE_STAGING_REPLY_3);
    ASSERT_EQ(full_errors.size(), 1u);
    EXPECT_EQ(Text_of(full_errors[0]), "Error: QR430 STAGING buffer full during block 251");

    // A reset to load without a completed staging is refused.
    // Stored as it stands: a write of entry 1 would move this unit's own address.
    Store_direct(syst_uconn_info, 0, 1);
    put_u16le(db_image + IMG_L38_BLOCKS, 0);
    Wires().clear();
    From_gateway(LINK_CODE_STAGED_RESET, {});
    const std::vector<wire_record> refused = To_gateway(LINK_CODE_STAGING_REPLY_3);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(Text_of(refused[0]), "Error: QR430 error attempting to Reset to Load Database");
}

// A backup staged back block by block (the last block followed by a one-byte final block) and
// a reset to load it: the controller answers 839 without a text and starts with the staged
// database, which holds the value of the time of the backup.
TEST_F(Db_commands, AResetLoadsTheStagedDatabase)
{
    const int p = Find_param('G', DB_WORD);
    const int32_t then = pdef[Db_pidx(p)].min + 5;
    Db_putval(then, p);
    std::vector<uint8_t> request(BACKUP_PAYLOAD, 0);
    std::memcpy(request.data(), "SITE-A12", 8);
    From_gateway(LINK_CODE_BACKUP, request);
    ASSERT_EQ(To_gateway(LINK_CODE_STAGING_REPLY_1).size(), 1u);
    const std::string backup = Read_file("latest.b38");
    const size_t data = backup.find('\0') + 1;
    const int blocks = int((backup.size() - data) / 528);
    ASSERT_GT(blocks, 1);
    Db_putval(then + 1, p);

    Wires().clear();
    for (int b = 1; b <= blocks; ++b) {
        const auto* at = reinterpret_cast<const uint8_t*>(backup.data() + data + size_t(b - 1) * 528);
        From_gateway(LINK_CODE_STAGING_BLOCK, std::vector<uint8_t>(at, at + 528), uint8_t(b));
    }
    From_gateway(LINK_CODE_STAGING_BLOCK, {0}, uint8_t(blocks + 1));
    ASSERT_EQ(To_gateway(LINK_CODE_STAGING_REPLY_2).size(), 1u) << "the staged image is complete";
    EXPECT_EQ(get_u16le(db_image + IMG_L38_BLOCKS), blocks + 1);

    Wires().clear();
    From_gateway(LINK_CODE_STAGED_RESET, {});
    const std::vector<wire_record> replies = To_gateway(LINK_CODE_STAGING_REPLY_3);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].record.size(), size_t(LINK_RECORD_HEADER)) << "no error text";
    EXPECT_EQ(Db_getval(p), then) << "the staged database was loaded";
    EXPECT_EQ(To_gateway(LINK_CODE_RESET_NOTICE).size(), 1u);
}

TEST_F(Db_commands, StagingFromAnUnconnectedUnitIsRefused)
{
    Receive({LINK_CODE_STAGING_BLOCK, Dbif_of(STRANGER - 10), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
             std::vector<uint8_t>(10, 1), 1, 0});
    EXPECT_EQ(loaddb_count, 0);
    EXPECT_TRUE(To_gateway(LINK_CODE_STAGING_REPLY_2).empty());
}

}  // namespace

}  // namespace db_transfer_test_file
