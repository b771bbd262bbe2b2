// Misc Point Alarms walked by keys: each kind's line opens the point value list of that kind
// (every point, twelve a page), each point with the alarms it has configured; the cursor on a
// point makes it the point of the miscellaneous alarm list and Enter opens exactly that point's
// alarms. The site's sensor inputs stand at scattered board points and are listed by their
// boards, so board point, list entry, alarm entry and screen row all differ; a relay output
// shares the chosen sensor's board point index. The Rack Status Menu names the rack chosen on it
// by its id.
#include "Mmi/tests/ui_task_fixture.h"

#include <string>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace misc_point_alarms_test_file {

namespace {

constexpr int LOGGED_OUT = 7;
constexpr int KIND_OI = 0, KIND_RO = 1, KIND_SI = 2, KIND_VO = 3;

// Sensor input "Probe NN" (list entry NN, the list following the boards) stands at board point
// SENSORS[NN - 1]: fourteen inputs, two pages of twelve.
constexpr int SENSORS[] = {47, 3, 93, 17, 107, 30, 68, 12, 57, 23, 80, 38, 5, 8};
constexpr int SENSOR_COUNT = int(sizeof SENSORS / sizeof SENSORS[0]);
constexpr int CHOSEN_ENTRY = 14;  // page 2, its second row (row 5 of the screen)
constexpr int CHOSEN_POINT = 8;
constexpr int CHOSEN_ALARM = 3;  // entries 1 and 2 already hold two suction alarms
static_assert(SENSORS[CHOSEN_ENTRY - 1] == CHOSEN_POINT);

// The point number of list entry e: input 1 of board e + 10 (the list follows the boards).
constexpr int Address(int e) { return 300 + e + 10; }

class MiscPointAlarms : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Reject_trace_errors();
        std::string site = "set syst_auth_codes[1] = 2468\nset syst_acct_codes[1][1] = 11\n";
        for (int e = 1; e <= SENSOR_COUNT; ++e) {
            const std::string bp = std::to_string(SENSORS[e - 1]);
            site += "set dbsy_anlg_si_bdpt_num[BPINDEX " + bp + "] = 0\n";
            site += "command PUTVAL 4703 BPINDEX " + bp + " = " + std::to_string(Address(e)) + "\n";
            site += "command PUTS 4553 BPINDEX " + bp + " = Probe " + (e < 10 ? "0" : "") + std::to_string(e) + "\n";
        }
        // The relay output at the chosen sensor's board point index, an on/off input and a
        // variable output elsewhere.
        site += "set dbsy_digi_ro_bdpt_num[BPINDEX 8] = 0\ncommand PUTS 4606 BPINDEX 8 = Door Relay\n";
        site += "set dbsy_digi_oi_bdpt_num[BPINDEX 20] = 0\ncommand PUTS 4606 BPINDEX 20 = Door Switch\n";
        site += "set dbsy_anlg_vo_bdpt_num[BPINDEX 11] = 0\ncommand PUTS 4553 BPINDEX 11 = Fan Speed\n";
        for (int a = 1; a <= 2; ++a)
            site += "set acfg_enable[" + std::to_string(a) + "] = 2\nset acfg_lookup[" + std::to_string(a) +
                    "] = 21\nset acfg_arg1[" + std::to_string(a) + "] = " + std::to_string(a) + "\n";
        ASSERT_EQ(Run(site), 0);
        Db_putval(LOGGED_OUT, syst_auth_level, int(this_uconn));
    }
    void TearDown() override
    {
        EXPECT_EQ(kernel_test::Log_count("ERROR:"), 0);
        Ui_task_fixture::TearDown();
    }

    static bool Shows(int row, const std::string& text) { return Row(row).find(text) != std::string::npos; }
    static std::string Count_on(int row) { return Row(row).substr(36, 3); }
    static bool Refused()
    {
        return Row(LCD_ROWS - 1).find(Get_phrase_lang(MPH_Access_Denied_Improper_auth, 0)) != std::string::npos;
    }
};

// Each kind line leads to the list of its kind; the cursor on a point and Enter open that
// point's alarms, titled for the kind and named for the point, on the screen of its kind.
TEST_F(MiscPointAlarms, EachKindLineOpensThePointChosenInItsList)
{
    const struct {
        const char *line, *point;
        uint16_t list, alarms;
        int kind, bp;
        const char* title;
    } cases[] = {
        {"OI Point Values", "Door Switch", SCN_11_0402, SCN_04_1109, KIND_OI, 20, "Misc Alarms - On/Off Inputs"},
        {"Relay Point Values", "Door Relay", SCN_11_0400, SCN_04_1109, KIND_RO, 8, "Misc Alarms - Relay Outputs"},
        {"Sensor Point Values", "Probe 09", SCN_11_0401, SCN_04_1116, KIND_SI, 57, "Misc Alarms - Sensor Inputs"},
        {"VO Point Values", "Fan Speed", SCN_11_0403, SCN_04_1116, KIND_VO, 11, "Misc Alarms - Variable Outputs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Run(std::string("show 02-1122\nadvance 1\nselect \"") + c.line + "\"\nkey Enter\nadvance 1\n"), 0);
        EXPECT_EQ(current_screen_id, c.list);
        ASSERT_EQ(Run(std::string("select \"") + c.point + "\"\nkey Enter\nadvance 1\n"), 0);
        EXPECT_EQ(current_screen_id, c.alarms);
        EXPECT_EQ(Db_getval(list_bpindex, 1), c.bp);
        EXPECT_EQ(Db_getval(list_nodetype, 1), c.kind);
        EXPECT_TRUE(Shows(16, c.title)) << Row(16);
        EXPECT_TRUE(Shows(17, std::string("Config - ") + c.point)) << Row(17);
    }
}

// The sensor list pages to its last input and back; the second page's second row is list entry
// 14 at board point 8 (on board 24). A user not logged in is refused the first alarm's
// action and asked to log in; logged in there, Log takes the third alarm entry for that point
// alone: its count reads 1 on its row, every other input and the relay at the same index keep 0.
TEST_F(MiscPointAlarms, APointOnTheSecondPageTakesItsOwnAlarm)
{
    ASSERT_EQ(Run("show 02-1122\nadvance 1\nselect \"Sensor Point Values\"\nkey Enter\nadvance 1\n"), 0);
    EXPECT_TRUE(Shows(4, "Probe 01")) << Row(4);
    EXPECT_TRUE(Shows(15, "Probe 12")) << Row(15);
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    EXPECT_TRUE(Shows(4, "Probe 13")) << Row(4);
    EXPECT_TRUE(Shows(5, "Probe 14")) << Row(5);
    EXPECT_EQ(Row(6).find_first_not_of(' '), std::string::npos) << Row(6);
    ASSERT_EQ(Run("select \"Probe 14\"\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(current_screen_id, SCN_04_1116);
    EXPECT_EQ(Db_getval(list_bpindex, 1), CHOSEN_POINT);
    EXPECT_TRUE(Shows(17, "Config - Probe 14")) << Row(17);
    EXPECT_TRUE(Shows(18, "Address     24 ")) << Row(18);

    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_TRUE(Refused()) << Row(LCD_ROWS - 1);
    EXPECT_TRUE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG));
    EXPECT_EQ(Db_getval(acfg_enable, CHOSEN_ALARM), 255) << "nothing is stored before the login";
    ASSERT_EQ(Run("text 2468\nkey Enter\ntext 11\nkey Enter\nadvance 2\n"), 0);
    ASSERT_EQ(Db_getval(syst_auth_level, int(this_uconn)), 0);
    ASSERT_EQ(Run("key Enter\nkey +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_TRUE(Shows(6, "Log")) << Row(6);

    EXPECT_EQ(Db_getval(acfg_bpindex, CHOSEN_ALARM), CHOSEN_POINT);
    EXPECT_EQ(Db_getval(acfg_node_type, CHOSEN_ALARM), KIND_SI);
    EXPECT_EQ(Db_getval(acfg_enable, CHOSEN_ALARM + 1), 255) << "one entry taken";
    for (int a = 1; a <= 2; ++a) EXPECT_EQ(Db_getval(acfg_lookup, a), 21) << "entry " << a;
    for (int bp : SENSORS) EXPECT_EQ(Db_getval(anlg_alarm_count, BPINDEX, bp), bp == CHOSEN_POINT ? 1 : 0) << bp;
    EXPECT_EQ(Db_getval(digi_alarm_count, BPINDEX, CHOSEN_POINT), 0);

    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    ASSERT_EQ(current_screen_id, SCN_11_0401);
    EXPECT_TRUE(Shows(5, "Probe 14")) << Row(5);
    EXPECT_EQ(Count_on(5), "  1");
    EXPECT_EQ(Count_on(4), "  0");
    ASSERT_EQ(Run("key PgUp\nadvance 1\n"), 0);
    EXPECT_TRUE(Shows(4, "Probe 01")) << Row(4);
    for (int row = 4; row <= 15; ++row) EXPECT_EQ(Count_on(row), "  0") << Row(row);
    ASSERT_EQ(Run("show 02-1122\nadvance 1\nselect \"Relay Point Values\"\nkey Enter\nadvance 1\n"), 0);
    EXPECT_TRUE(Shows(4, "Door Relay")) << Row(4);
    EXPECT_EQ(Count_on(4), "  0");
}

// Alarm Cfg Misc 52x with no point chosen (as a fresh site leaves it) lists no slot and names no
// point, and a supervisor's keys on it store nothing.
TEST_F(MiscPointAlarms, AlarmScreenWithNoPointChosenListsNothing)
{
    Db_putval(0, syst_auth_level, int(this_uconn));
    ASSERT_EQ(Run("show 04-1116\nadvance 1\nkey Enter\nkey +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(current_screen_id, SCN_04_1116);
    for (int row = 6; row <= 8; ++row) EXPECT_EQ(Row(row).find_first_not_of(' '), std::string::npos) << Row(row);
    EXPECT_FALSE(Shows(17, "Config")) << Row(17);
    EXPECT_EQ(Db_getval(acfg_enable, CHOSEN_ALARM), 255);
}

// The Rack Status Menu's heading names the rack chosen on it by its id, as the rack screens do:
// rack A in slot 1, rack B in slot 3 on the menu's second rack line.
TEST_F(MiscPointAlarms, RackStatusMenuNamesTheChosenRackByItsId)
{
    ASSERT_EQ(Run("command GLPUTB 1010 1 = 1\ncommand GLPUTB 1010 3 = 2\nset refr_racks_id[1] = \"A\"\n"
                  "set refr_racks_id[3] = \"B\"\n"),
              0);
    const struct {
        const char *line, *heading;
    } cases[] = {{"Rack 2", " ###  Rack       B "}, {"Rack 1", " ###  Rack       A "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Run(std::string("show 01-0102\nadvance 1\nselect \"") + c.line + "\"\nadvance 1\n"), 0);
        EXPECT_EQ(Row(4).substr(0, 19), c.heading) << Row(4);
    }
}

}  // namespace

}  // namespace misc_point_alarms_test_file
