// Setting lines of the rack, pack, circuit and miscellaneous output screens, and the override
// lines of on/off inputs and lighting zones, typed through their own line by keys, in sites
// whose indexes differ (the line's list row, the rack slot, the suction-group slot, the circuit,
// the detector and the board point are different numbers): the line stores into the element it
// shows, shows it, and a value it cannot take is refused in
// words with nothing stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/message_box.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"
#include "testsupport/script.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace setup_entry_lines_test_file {

namespace {

class SetupEntryLines : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Db_putval(0, syst_auth_level, int(this_uconn));  // a supervisor
    }
    static std::string Message() { return Row(LCD_ROWS - 1); }
    static bool Refused() { return Message().find("Invalid: not accepted") != std::string::npos; }
    // Types keys into the line at (row, col) of the screen shown.
    static void Type(int row, int col, const std::string& text)
    {
        ASSERT_EQ(Run("select row " + std::to_string(row) + " " + std::to_string(col) + "\ntext " + text +
                      "\nkey Enter\nadvance 1\n"),
                  0)
            << row << " " << col << " " << text;
    }
    // Replaces the text of the line at (row, col) by text, character by character.
    static void Retype(int row, int col, const std::string& text)
    {
        std::string keys = "select row " + std::to_string(row) + " " + std::to_string(col) + "\nkey Enter\n";
        for (char c : text) keys += std::string("text ") + c + "\nkey Right\n";
        for (int k = 0; k < 16; ++k) keys += "key Delete\n";
        ASSERT_EQ(Run(keys + "key Enter\nadvance 1\n"), 0) << row << " " << col << " " << text;
    }
    // Suction group 2 (rack 1's second slot) with two compressors, whose proof inputs, named
    // "Proof one" and "Proof two", sit on board points bp[1] and bp[2], neither their rows nor
    // their entries.
    static void Proof_inputs(int bp[3])
    {
        ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK);
        ASSERT_EQ(Db_putval(2, rfcp_num_of_comp, 2), AOK);
        for (int c = 1; c <= 2; ++c) {
            // Unlisted (no digital oil monitoring): the inputs' board points move on.
            ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_oil_mntr, 2, c, 1), AOK);
            ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_inp, 2, c, 1), AOK);
            bp[c] = int(Db_getval(rfcp_inp, 2, c, 1));
            ASSERT_EQ(Db_putval(1500 + c, dbsy_digi_oi_bdpt_num, BPINDEX, bp[c]), AOK);
            ASSERT_EQ(Db_puts(c == 1 ? "Proof one" : "Proof two", digi_name, BPINDEX, bp[c]), AOK);
        }
        ASSERT_GT(bp[1], 2);
        ASSERT_GT(bp[2], 2);
    }
    static std::string Text_of(uint16_t pnum, int i1 = 0, int i2 = 0)
    {
        char text[64] = {};
        Db_gets(text, pnum, i1, i2);
        return text;
    }
};

// Rack Configuration lists the racks that exist, one line each with its number of suction
// groups: with racks in slots 1 and 3 the second line is rack 3's. A count the site cannot hold
// (more than five groups in all) is refused in words.
TEST_F(SetupEntryLines, RackLinesSetTheGroupsOfTheNthExistingRack)
{
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 3), AOK);
    ASSERT_EQ(Db_getval(refr_num_of_racks), 2);
    ASSERT_EQ(Run("show 09-0101\nadvance 1\n"), 0);
    EXPECT_EQ(Row(4).substr(24, 1), "1") << Row(4);
    EXPECT_EQ(Row(5).substr(24, 1), "2") << Row(5);
    Type(5, 24, "3");
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 3), 3);
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 2), 0);
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 1), 1);
    EXPECT_EQ(Row(5).substr(24, 1), "3") << Row(5);
    Type(5, 24, "5");  // 1 + 5 groups
    EXPECT_TRUE(Refused()) << Message();
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 3), 3);
    EXPECT_EQ(Db_getval(refr_num_of_sctn_groups), 4);
}

// Pack Config of rack 2, whose one group sits in slot 3 (rack 1 holds slots 1 and 2): the name
// line shows and takes the label of the screen's rack (a rack that is no pack), not that of the
// rack whose number is the group's; the count of case controllers is that group's number of
// circuits.
TEST_F(SetupEntryLines, PackNameAndCountAreThoseOfTheScreensGroup)
{
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 2), AOK);
    ASSERT_EQ(Db_getval(refr_sctn_grp_index, 2, 1), 3);
    ASSERT_EQ(Db_puts("Rack two", refr_oil_type, 2), AOK);
    ASSERT_EQ(Db_puts("Rack three", refr_oil_type, 3), AOK);  // what the screen must not show
    cur_dim.index[DIM_RK] = 2;
    ASSERT_EQ(Run("show 01-1200\nadvance 1\n"), 0);
    ASSERT_EQ(cur_dim.index[DIM_SG], 3);
    EXPECT_EQ(Row(10).substr(24, 9), "Rack two ") << Row(10);
    Retype(10, 24, "Dairy");
    EXPECT_EQ(Text_of(refr_oil_type, 2), "Dairy");
    EXPECT_EQ(Text_of(refr_oil_type, 3), "Rack three");
    EXPECT_EQ(Row(10).substr(24, 6), "Dairy ") << Row(10);
    Type(11, 24, "4");
    EXPECT_EQ(Db_getval(rfct_num_of_circuits, 3), 4);
    EXPECT_EQ(Db_getval(rfct_num_of_circuits, 2), 0);
    EXPECT_EQ(Row(11).substr(24, 10), "         4") << Row(11);
    // The same count again is stored at once; fewer than the circuits asks first, and key 2
    // keeps them.
    Type(11, 24, "4");
    EXPECT_FALSE(draw_messagebox);
    Type(11, 24, "2");
    ASSERT_TRUE(draw_messagebox);
    ASSERT_EQ(Run("key 2\nadvance 1\n"), 0);
    EXPECT_FALSE(draw_messagebox);
    EXPECT_EQ(Db_getval(rfct_num_of_circuits, 3), 4);
    ASSERT_EQ(Run("show 01-1200\nadvance 1\n"), 0);
    EXPECT_EQ(Row(10).substr(24, 6), "Dairy ") << Row(10);
}

// Pack Config of a pack rack (rack 2, its group in slot 2): the name line shows and takes the
// description of the rack's pack controller; the rack's own label stays.
TEST_F(SetupEntryLines, PackNameOfAPackIsItsControllersDescription)
{
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 2), AOK);
    ASSERT_EQ(Db_puts("Rack two", refr_oil_type, 2), AOK);
    ASSERT_EQ(Db_putval(1, refr_pack_enable, 2), AOK);
    bp_addr a{};
    ASSERT_EQ(Bp_addr_get(&a, rfgn_pack, 2), AOK);
    const int node = int(a.bpidx);
    ASSERT_GE(node, 1);
    ASSERT_EQ(Db_puts("Pack two", octl_description, node, 1), AOK);
    cur_dim.index[DIM_RK] = 2;
    ASSERT_EQ(Run("show 01-1200\nadvance 1\n"), 0);
    EXPECT_EQ(Row(10).substr(24, 9), "Pack two ") << Row(10);
    Retype(10, 24, "Dairy");
    EXPECT_EQ(Text_of(octl_description, node, 1), "Dairy");
    EXPECT_EQ(Text_of(refr_oil_type, 2), "Rack two");
    EXPECT_EQ(Row(10).substr(24, 6), "Dairy ") << Row(10);
}

// Leak Set Points of circuit 2 of group 3, watched by detector 4: the zone line takes a zone
// that detector monitors and refuses any other in words; a circuit without a detector takes
// zone 0 only.
TEST_F(SetupEntryLines, LeakZoneOnlyOneItsDetectorMonitors)
{
    ASSERT_EQ(Db_putval(4, glob_leak_number_of_detectors), AOK);
    ASSERT_EQ(Db_putval(1, glob_leak_monitor_zone, 4, 5), AOK);
    ASSERT_EQ(Db_putval(1, glob_leak_monitor_zone, 3, 6), AOK);  // another detector's zone
    ASSERT_EQ(Db_putval(4, rfct_leak_monitor, 3, 2), AOK);
    cur_dim.index[DIM_SG] = 3;
    cur_dim.index[DIM_CT] = 2;
    ASSERT_EQ(Run("show 01-1209\nadvance 1\n"), 0);
    ASSERT_EQ(cur_dim.index[DIM_LEAK], 4);
    const struct {
        const char* typed;
        bool refused;
        int stored;
    } cases[] = {{"5", false, 5}, {"6", true, 5}, {"17", true, 5}, {"0", false, 0}, {"5", false, 5}};
    for (const auto& c : cases) {
        Type(5, 22, c.typed);
        EXPECT_EQ(Refused(), c.refused) << c.typed << ": " << Message();
        EXPECT_EQ(Db_getval(rfct_leak_zone_monitor, 3, 2), c.stored) << c.typed;
        EXPECT_EQ(Row(5).substr(22, 6), std::string(5, ' ') + std::to_string(c.stored)) << c.typed << ": " << Row(5);
        ASSERT_EQ(Run("advance 10\n"), 0);  // the message goes
    }
    EXPECT_EQ(Db_getval(rfct_leak_zone_monitor, 2, 3), 0);

    ASSERT_EQ(Db_putval(0, rfct_leak_monitor, 3, 2), AOK);
    ASSERT_EQ(Run("show 01-1209\nadvance 1\n"), 0);
    Type(5, 22, "5");
    EXPECT_TRUE(Refused()) << Message();
    EXPECT_EQ(Db_getval(rfct_leak_zone_monitor, 3, 2), 0);
}

// On/Off Input Override: the case-lights on and off inputs are set to automatic (0), manual on
// (1) or manual off (2) through the point their parameter holds, each its own; a value of no
// mode, or an input the site does not use, is refused in words.
TEST_F(SetupEntryLines, CaseLightsInputOverrideWritesThePointItsReferenceHolds)
{
    ASSERT_EQ(Db_putval(4, refr_case_lights_ovr_switch), AOK);  // "On/Auto/Off": both inputs
    const int on = int(Db_getval(refr_case_lights_on)), off = int(Db_getval(refr_case_lights_off));
    ASSERT_GT(on, 0);
    ASSERT_GT(off, 0);
    ASSERT_NE(on, off);
    ASSERT_EQ(Run("show 01-0971\nadvance 1\n"), 0);
    const struct {
        int row;
        const char* typed;
        int on_status, on_value, off_status, off_value;
        const char *on_shown, *off_shown;  // each line's entry and state
    } cases[] = {
        {20, "1", 2, 1, 0, 0, "1  Manual On   ", "0  Auto-Off    "},
        {21, "2", 2, 1, 2, 0, "1  Manual On   ", "2  Manual Off  "},
        {20, "0", 0, 1, 2, 0, "0  Auto-On     ", "2  Manual Off  "},
    };
    for (const auto& c : cases) {
        Type(c.row, 25, c.typed);
        EXPECT_FALSE(Refused()) << c.typed << ": " << Message();
        EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, on), c.on_status) << c.row << " " << c.typed;
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, on), c.on_value) << c.row << " " << c.typed;
        EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, off), c.off_status) << c.row << " " << c.typed;
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, off), c.off_value) << c.row << " " << c.typed;
        EXPECT_EQ(Row(20).substr(25, 15), c.on_shown) << c.row << " " << c.typed;
        EXPECT_EQ(Row(21).substr(25, 15), c.off_shown) << c.row << " " << c.typed;
    }
    // Back to automatic, the on input keeps the state it was forced to.
    EXPECT_EQ(Row(20).substr(28, 12), "Auto-On     ") << Row(20);
    Type(21, 25, "3");
    EXPECT_TRUE(Refused()) << Message();
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, off), 2);
    ASSERT_EQ(Run("advance 10\nshow 01-0112\nadvance 1\nshow 01-0971\nadvance 1\n"), 0);
    EXPECT_EQ(Row(20).substr(25, 15), "0  Auto-On     ") << Row(20);
    EXPECT_EQ(Row(21).substr(25, 15), "2  Manual Off  ") << Row(21);

    ASSERT_EQ(Db_putval(3, refr_case_lights_ovr_switch), AOK);  // "Off/Auto": no on input
    ASSERT_EQ(Db_getval(refr_case_lights_on), 0);
    ASSERT_EQ(Run("advance 10\nshow 01-0971\nadvance 1\n"), 0);
    Type(20, 25, "1");
    EXPECT_TRUE(Refused()) << Message();
}

// On/Off Input Override of suction group 2 (rack 1's second slot) whose two compressor proof
// inputs sit on board points that are neither their rows nor their entries: each override
// entry shows its own input's code (0 automatic or locked, 1 manual on, 2 manual off) when the
// screen opens, after each change, when the screen is opened again after a change made
// elsewhere, and after All Inputs to Auto; the state beside it names the mode, manual ones
// too. A code that is no mode is refused in words and changes nothing.
TEST_F(SetupEntryLines, InputOverrideEntriesShowTheCodeOfTheirOwnInput)
{
    int bp[3] = {};
    Proof_inputs(bp);
    ASSERT_EQ(Db_putval(1, digi_override_status, BPINDEX, bp[1]), AOK);  // locked on: not by hand
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, bp[1]), AOK);
    ASSERT_EQ(Db_putval(2, digi_override_status, BPINDEX, bp[2]), AOK);  // manual on already
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, bp[2]), AOK);
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = 2;
    const auto Shown = [](int row) { return Row(row).substr(20, 1) + "|" + Row(row).substr(24, 12); };
    // The name line of the row, then Right to its override entry, as a user goes.
    const auto Override = [](int row, const std::string& typed) {
        const std::string keys = "select row " + std::to_string(row) + " 1\nkey Right\ntext " + typed;
        ASSERT_EQ(Run(keys + "\nkey Enter\nadvance 1\n"), 0) << row << " " << typed;
    };
    ASSERT_EQ(Run("show 01-0971\nadvance 1\n"), 0);
    ASSERT_EQ(Row(5).substr(1, 9), "Proof one") << Row(5);
    ASSERT_EQ(Row(6).substr(1, 9), "Proof two") << Row(6);
    EXPECT_EQ(Shown(5), "0|On (Locked) ");
    EXPECT_EQ(Shown(6), "1|Manual On   ");

    const struct {
        int row;
        const char* typed;
        int status1, value1, status2, value2;
        const char *shown5, *shown6;
    } cases[] = {
        {6, "2", 1, 1, 2, 0, "0|On (Locked) ", "2|Manual Off  "},
        {5, "1", 2, 1, 2, 0, "1|Manual On   ", "2|Manual Off  "},
        {6, "0", 2, 1, 0, 0, "1|Manual On   ", "0|Auto-Off    "},
    };
    for (const auto& c : cases) {
        Override(c.row, c.typed);
        EXPECT_FALSE(Refused()) << c.row << " " << c.typed << ": " << Message();
        EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bp[1]), c.status1) << c.row << " " << c.typed;
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, bp[1]), c.value1) << c.row << " " << c.typed;
        EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bp[2]), c.status2) << c.row << " " << c.typed;
        EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, bp[2]), c.value2) << c.row << " " << c.typed;
        EXPECT_EQ(Shown(5), c.shown5) << c.row << " " << c.typed;
        EXPECT_EQ(Shown(6), c.shown6) << c.row << " " << c.typed;
    }
    for (const char* typed : {"3", "9"}) {
        Override(6, typed);
        EXPECT_TRUE(Refused()) << typed << ": " << Message();
        EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bp[2]), 0) << typed;
        EXPECT_EQ(Shown(6), "0|Auto-Off    ") << typed;
        ASSERT_EQ(Run("advance 10\n"), 0);  // the message goes
    }

    // Forced elsewhere (another user, the network): shown when the screen is opened again.
    ASSERT_EQ(Db_putval(2, digi_override_status, BPINDEX, bp[2]), AOK);
    ASSERT_EQ(Run("show 01-0112\nadvance 1\nshow 01-0971\nadvance 1\n"), 0);
    EXPECT_EQ(Shown(5), "1|Manual On   ");
    EXPECT_EQ(Shown(6), "2|Manual Off  ");

    ASSERT_EQ(Run("select row 16 2\nkey Enter\nadvance 1\n"), 0);  // All Inputs to Auto
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bp[1]), 0);
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bp[2]), 0);
    EXPECT_EQ(Shown(5), "0|Auto-On     ");
    EXPECT_EQ(Shown(6), "0|Auto-Off    ");
}

// On/Off Input Override of suction group 2 (rack 1's second slot), its two compressor proof
// inputs on board points that are neither their rows nor their entries, left open: an override
// changed elsewhere (another session, the console) shows in the entry of its own input on the
// next periodic redraw, with its state beside it; an entry the user is typing in keeps the typed
// code while its input changes elsewhere, and Enter stores what was typed.
TEST_F(SetupEntryLines, InputOverrideEntriesFollowChangesMadeElsewhere)
{
    int bp[3] = {};
    Proof_inputs(bp);
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = 2;
    const auto Shown = [](int row) { return Row(row).substr(20, 1) + "|" + Row(row).substr(24, 12); };
    const auto Force = [&bp](int c, int status, int value) {
        ASSERT_EQ(Db_putval(status, digi_override_status, BPINDEX, bp[c]), AOK);
        ASSERT_EQ(Db_putval(value, digi_current_value, BPINDEX, bp[c]), AOK);
    };
    ASSERT_EQ(Run("show 01-0971\nadvance 1\n"), 0);
    EXPECT_EQ(Shown(5), "0|Auto-Off    ");
    EXPECT_EQ(Shown(6), "0|Auto-Off    ");

    const struct {
        int comp, status, value;
        const char *shown5, *shown6;
    } cases[] = {
        {2, 2, 0, "0|Auto-Off    ", "2|Manual Off  "},
        {1, 2, 1, "1|Manual On   ", "2|Manual Off  "},
        {2, 0, 0, "1|Manual On   ", "0|Auto-Off    "},  // back to automatic (a timed override ran out)
        {1, 1, 1, "0|On (Locked) ", "0|Auto-Off    "},  // locked: not by hand
    };
    for (const auto& c : cases) {
        Force(c.comp, c.status, c.value);
        ASSERT_EQ(Run("advance 2\n"), 0);
        EXPECT_EQ(Shown(5), c.shown5) << c.comp << " " << c.status;
        EXPECT_EQ(Shown(6), c.shown6) << c.comp << " " << c.status;
    }

    // Typing "2" into input 2's entry while input 2 is forced on elsewhere: the typed code stays
    // through the redraws, input 1's entry follows its own change, and Enter stores the 2.
    ASSERT_EQ(Run("select row 6 1\nkey Right\ntext 2\nadvance 1\n"), 0);
    Force(2, 2, 1);
    Force(1, 0, 1);
    ASSERT_EQ(Run("advance 3\n"), 0);
    EXPECT_EQ(Row(6).substr(20, 1), "2") << Row(6);
    EXPECT_EQ(Shown(5), "0|Auto-On     ");
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bp[2]), 2);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, bp[2]), 0);
    EXPECT_EQ(Shown(6), "2|Manual Off  ");
}

// Misc OI Service, second page (inputs 11 and 12, ten a page), the misc inputs' board points
// shifted by an unlisted point: an override typed on a line shows there as the code of that
// input, the page shows it again when it is paged to once more, and a change made elsewhere
// shows while the page stays open.
TEST_F(SetupEntryLines, MiscInputOverrideOnTheSecondPageShowsItsCode)
{
    ASSERT_EQ(Db_putval(BP_ALLOCATE, refr_case_lights_on), AOK);
    ASSERT_EQ(Db_putval(12, mis_oi_count), AOK);
    int bp[13] = {};
    for (int i = 1; i <= 12; ++i) {
        bp[i] = int(Db_getval(mis_oi, i));
        ASSERT_GT(bp[i], 0) << i;
        char name[17];
        std::snprintf(name, sizeof name, "MS Input %02d", i);
        ASSERT_EQ(Db_puts(name, digi_name, BPINDEX, bp[i]), AOK);
    }
    ASSERT_NE(bp[12], 12);
    ASSERT_EQ(Db_putval(2, digi_override_status, BPINDEX, bp[12]), AOK);  // manual off already
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, bp[12]), AOK);
    const auto Shown = [](int row) { return Row(row).substr(20, 1) + "|" + Row(row).substr(24, 12); };
    ASSERT_EQ(Run("show 11-0312\nadvance 1\nkey PgDn\nadvance 1\n"), 0);
    ASSERT_EQ(Row(4).substr(2, 11), "MS Input 11") << Row(4);
    ASSERT_EQ(Row(5).substr(2, 11), "MS Input 12") << Row(5);
    EXPECT_EQ(Shown(4), "0|Auto-Off    ");
    EXPECT_EQ(Shown(5), "2|Manual Off  ");
    Type(4, 20, "1");
    EXPECT_FALSE(Refused()) << Message();
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bp[11]), 2);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, bp[11]), 1);
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bp[1]), 0);
    EXPECT_EQ(Shown(4), "1|Manual On   ");
    EXPECT_EQ(Shown(5), "2|Manual Off  ");
    ASSERT_EQ(Run("key PgUp\nadvance 1\n"), 0);
    EXPECT_EQ(Shown(4), "0|Auto-Off    ") << Row(4);  // input 1
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    EXPECT_EQ(Shown(4), "1|Manual On   ");
    EXPECT_EQ(Shown(5), "2|Manual Off  ");
    // Input 12 given back to automatic elsewhere (the console, another session): its entry and
    // state follow on the next periodic redraw, input 11's stay.
    ASSERT_EQ(Db_putval(0, digi_override_status, BPINDEX, bp[12]), AOK);
    ASSERT_EQ(Run("advance 2\n"), 0);
    EXPECT_EQ(Shown(4), "1|Manual On   ");
    EXPECT_EQ(Shown(5), "0|Auto-Off    ");
}

// Light Zone Override of zone 2 (of three), zone 2 on by hand already and a leftover 1 in the
// screen's cell 0 from another screen: the entry shows the zone's own code (0 automatic, 1 on
// by hand, 2 off by hand, 3 held) when the screen opens and after each change; 0 while the zone
// is held leaves it held, and a code that is no mode is refused in words.
TEST_F(SetupEntryLines, ZoneOverrideEntryShowsTheCodeOfTheSelectedZone)
{
    ASSERT_EQ(Db_putval(3, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(2, lite_zone_status, 2), AOK);
    ASSERT_EQ(Db_putval(1, lite_zone_status, 3), AOK);
    cur_dim.index[DIM_LZ] = 2;
    mmi_cells[0] = 1;
    ASSERT_EQ(Run("show 03-0105\nadvance 1\n"), 0);
    EXPECT_EQ(Row(7).substr(24, 2), "1 ") << Row(7);
    const struct {
        const char* typed;
        int status;
        const char* shown;
    } cases[] = {{"3", 9, "3 "}, {"0", 9, "3 "}, {"2", 3, "2 "}, {"0", 1, "0 "}, {"1", 2, "1 "}, {"0", 0, "0 "}};
    for (const auto& c : cases) {
        Type(7, 24, c.typed);
        EXPECT_FALSE(Refused()) << c.typed << ": " << Message();
        EXPECT_EQ(Db_getval(lite_zone_status, 2), c.status) << c.typed;
        EXPECT_EQ(Row(7).substr(24, 2), c.shown) << c.typed << ": " << Row(7);
    }
    EXPECT_EQ(Db_getval(lite_zone_status, 3), 1);
    for (const char* typed : {"4", "7"}) {
        Type(7, 24, typed);
        EXPECT_TRUE(Refused()) << typed << ": " << Message();
        EXPECT_EQ(Db_getval(lite_zone_status, 2), 0) << typed;
        ASSERT_EQ(Run("advance 10\n"), 0);
    }
    Type(7, 24, "2");
    ASSERT_EQ(Run("show 03-0102\nadvance 1\nshow 03-0105\nadvance 1\n"), 0);
    EXPECT_EQ(Row(7).substr(24, 2), "2 ") << Row(7);
}

// Light Zone Override of zone 2 (of three), left open while the zone's mode changes elsewhere
// (the console, another session, a timed period that runs out): the entry follows the zone's
// own code on the next periodic redraw, with its state beside it; zone 3 changing shows nothing.
TEST_F(SetupEntryLines, ZoneOverrideEntryFollowsChangesMadeElsewhere)
{
    ASSERT_EQ(Db_putval(3, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(2, lite_zone_status, 2), AOK);
    ASSERT_EQ(Db_putval(0, lite_zone_status, 3), AOK);
    cur_dim.index[DIM_LZ] = 2;
    ASSERT_EQ(Run("show 03-0105\nadvance 1\n"), 0);
    ASSERT_EQ(Row(7).substr(24, 2), "1 ") << Row(7);
    const struct {
        int zone, status;
        const char *code, *state;
    } cases[] = {
        {2, 9, "3 ", "Timed On    "},  // held for a timed period
        {2, 1, "0 ", "Off         "},  // the period ran out: automatic
        {3, 3, "0 ", "Off         "},  // another zone
        {2, 3, "2 ", "Manual Off  "},  // off by hand
        {2, 0, "0 ", "On          "},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.status, lite_zone_status, c.zone), AOK);
        ASSERT_EQ(Run("advance 2\n"), 0);
        EXPECT_EQ(Row(7).substr(24, 2), c.code) << c.zone << " " << c.status << ": " << Row(7);
        EXPECT_EQ(Row(5).substr(24, 12), c.state) << c.zone << " " << c.status << ": " << Row(5);
    }
}

// Misc VarOut of the second of two outputs (board point 5), which no point controls: its limits
// are in the units of the controlling point, so without one a limit is refused in words and
// nothing is stored; the first output, controlled by board point 2, keeps its own.
TEST_F(SetupEntryLines, VarOutLimitsWithoutAControlPointAreRefused)
{
    ASSERT_EQ(Db_putval(3, mis_si_count), AOK);
    ASSERT_EQ(Db_putval(2, mis_vo_count), AOK);
    ASSERT_EQ(Db_puts("Damper", anlg_name, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putval(2, mis_vo_si_control_point, 1), AOK);
    for (int v = 1; v <= 2; ++v) {
        ASSERT_EQ(Db_putfval(50.0f, mis_vo_si_lo_limit, v), AOK);
        ASSERT_EQ(Db_putfval(212.0f, mis_vo_si_hi_limit, v), AOK);
    }
    ASSERT_EQ(Run("show 11-0105\nadvance 1\nselect \"Damper\"\nkey Enter\nadvance 1\nexpect lcd 2 Misc VarOut\n"), 0);
    EXPECT_NE(Row(6).find("Not configured"), std::string::npos) << Row(6);
    for (int row : {8, 9}) {
        Type(row, 20, "60");
        EXPECT_TRUE(Refused()) << row << ": " << Message();
        ASSERT_EQ(Run("advance 10\n"), 0);
    }
    EXPECT_EQ(Db_getfval(mis_vo_si_lo_limit, 2), 50.0f);
    EXPECT_EQ(Db_getfval(mis_vo_si_hi_limit, 2), 212.0f);
    EXPECT_EQ(Db_getfval(mis_vo_si_lo_limit, 1), 50.0f);
}

}  // namespace

}  // namespace setup_entry_lines_test_file
