// The list screens as data. Every screen is opened as Enter on a line leading to it opens it (its
// entry function runs and its lines are painted) in a fresh site, and checked against the list
// its entry prepares: a row for every entry of a page, a next page where the list can outgrow
// one page, and no line reading a list that another screen left.
//
// Screens of other areas the checks find wanting are listed as known exceptions, each with what
// is wrong, to be mended in their own areas.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/history.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace list_screens_test_file {

namespace {

struct known {
    uint16_t screen;
    const char* why;
};

bool Listed(const known* table, size_t n, uint16_t id)
{
    for (size_t i = 0; i < n; ++i)
        if (table[i].screen == id) return true;
    return false;
}

// Screens whose rows differ from the page size their entry sets.
const known rows_known[] = {
    // Their rows serve the longest list the entry pages: the details of a three-phase meter page
    // eight of thirteen; the Bitzer and drive details are one page of four and five.
    {SCN_09_0427, "EMON details: eight rows for the 13-entry form, four a page in the 4-entry form"},
    {SCN_09_0428, "Bitzer details: its four entries are one page"},
    {SCN_09_0429, "drive details: its five entries are one page"},
    {SCN_13_0100, "Single Comp Rack: one row a rack, and a site holds \"number of configured racks, 0 to 5\""},
    {SCN_14_0104, "Sched Holidays: three holidays a page; row 4 is the page-down indicator"},
    {SCN_04_1109, "Alarm Cfg Misc Digi: \"13 | the three alarm slots of the selected point\""},
    {SCN_04_0401, "Network Alarm Log: `Get_network_alarm_log` takes entries on 402, 403 and 404; \"other "
                  "screen numbers take none\""},
    // Other areas.
    {SCN_07_0155, "misc points"}, {SCN_07_0163, "misc points"},
    {SCN_11_0802, "misc points"}, {SCN_11_0803, "misc points"},
    {SCN_02_1143, "User Accounts: a row for each user, a column for each of the six accounts a page (item "
                  "user x 10 + column)"},
};

// Paged screens that name no next page.
const known next_known[] = {
    {SCN_01_0908, "Condenser Outputs: at most twelve fans and two pumps, one page"},
    {SCN_02_0204, "Heating Status: its condition chooses the next page while stages remain"},
    {SCN_03_0204, "Light Panel Service: at most five panels of each kind, ten rows"},
    {SCN_03_0309, "Lighting Panels: at most five panels of each kind, ten rows"},
    {SCN_11_0352, "Node Subnets: a summary; its lists continue on Generic Grid and Unknown Nodes"},
    {SCN_02_1121, "Alarm Classes: one line for each rack, `Number_of_racks`: \"`refr_num_of_racks` >= o + "
                  "`Get_page_index()` x 5\", racks being \"slots 1 to 5\""},
    {SCN_04_1109, "Alarm Cfg Misc Digi: \"13 | the three alarm slots of the selected point\""},
    {SCN_04_0401, "Network Alarm Log: `Get_network_alarm_log` takes entries on 402, 403 and 404; \"other "
                  "screen numbers take none\""},
    // Other areas.
    {SCN_07_0155, "misc points"}, {SCN_07_0163, "misc points"},
    {SCN_11_0802, "misc points"}, {SCN_11_0803, "misc points"},
};

// Screens whose lines read a list no entry of theirs prepares.
const known stale_known[] = {
    {SCN_01_1051, "Config 38evap alarm: the one-entry list Config 38 Evaps #1 prepares for its pages"},
    {SCN_01_0120, "HVAC Unit Values (Equipment Values): the Munters lines read the generic list"},
    {SCN_07_0107, "Case Controllers: the node list of another screen"},
    {SCN_07_0121, "Device Groups (Equipment Values): the group list of another screen"},
    {SCN_07_0144, "Units Online: the duplicate-address count of another screen"},
    {SCN_11_0352, "Node Subnets: the unknown-node list of another screen"},
    {SCN_07_0164, "Alarm Cfg Bitzer: its list is the one `Set_alarm_bitz_cnfg_screen`, the put of the line "
                  "leading to it, prepares: \"`list_count` := 1\""},
    // Other areas.
    {SCN_07_0109, "List RO points (start screen)"},
};

class ListScreens : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Db_putval(0, syst_auth_level, int(this_uconn));
    }

    // Opens screen id on page 1 as Enter on a line leading to it does.
    static void Open_screen(uint16_t id)
    {
        End_dialog();
        History_clear();
        Go_to_screen(id);
        Refresh_screen();
    }

    static std::string Name(const screen_rec* s)
    {
        char n[16];
        std::snprintf(n, sizeof n, "%02d-%04d", s->group, s->number);
        return std::string(n) + " \"" + s->title + "\"";
    }

    // The list rows of a screen: the item offsets 1 to 99 of its lines that show or take a value.
    static std::set<int> Rows(const screen_rec* s)
    {
        static screen_field fields[SCREEN_FIELD_MAX];
        const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s);
        std::set<int> rows;
        for (int i = 0; i < n; ++i)
            if (fields[i].o >= 1 && fields[i].o <= 99 && (fields[i].gef != 0 || fields[i].puf != 0))
                rows.insert(fields[i].o);
        return rows;
    }

    // An alarm configuration screen of one entry names its rows by their offsets alone: all of
    // them are on its one page, whatever page size its entry sets.
    static bool Single_entry_screen() { return Single_entry_alarm_screen(Shown_alarm_cfg_screen()); }

    // The pages the page-down key shows from the open page on, at most `most`.
    static int Pages_turned(int most)
    {
        int pages = 1;
        while (pages < most) {
            Change_page(3);
            if (refresh_mode == REFRESH_NONE) break;
            Refresh_screen();
            ++pages;
        }
        return pages;
    }

    template <size_t N>
    static bool Known(const known (&table)[N], uint16_t id)
    {
        return Listed(table, N, id);
    }
};

// A screen whose entry sets a page of n entries has one row for each: item offsets 1 to n.
// Fewer rows leave entries no page shows; more show the first entries of the next page too.
TEST_F(ListScreens, RowsMatchThePageSizeTheirEntrySets)
{
    int paged = 0;
    for (int id = SCN_FIRST; id <= SCN_LAST; ++id) {
        const screen_rec* s = Get_screen_rec(uint16_t(id));
        if (!s || s->group == DIALOG_GROUP) continue;
        Open_screen(uint16_t(id));
        const int per_page = flds_per_page;
        if (per_page <= 1 || Single_entry_screen()) continue;
        ++paged;
        if (Known(rows_known, uint16_t(id))) continue;
        const std::set<int> rows = Rows(s);
        std::string missing;
        for (int k = 1; k <= per_page; ++k)
            if (!rows.count(k)) missing += " " + std::to_string(k);
        EXPECT_TRUE(missing.empty()) << Name(s) << ": " << per_page << " a page, no row for item" << missing;
        EXPECT_LE(*rows.rbegin(), per_page) << Name(s) << ": " << per_page << " a page, a row for item "
                                            << *rows.rbegin();
    }
    EXPECT_GT(paged, 100);
}

// A paged list that can outgrow its page names a next page; on a site without any entry its
// entry (or the conditions of its rows) ends the pages on the first, so that the page-down key
// never leads past the last entry.
TEST_F(ListScreens, PagedListsHaveANextPageThatEndsWithTheList)
{
    for (int id = SCN_FIRST; id <= SCN_LAST; ++id) {
        const screen_rec* s = Get_screen_rec(uint16_t(id));
        if (!s || s->group == DIALOG_GROUP) continue;
        Open_screen(uint16_t(id));
        if (flds_per_page <= 1 || Single_entry_screen() || Known(next_known, uint16_t(id))) continue;
        EXPECT_NE(s->next_page, 0) << Name(s) << ": " << flds_per_page << " a page and no next page";
    }
    // The lists of this area, in a fresh site, end on their first page.
    for (uint16_t id : {SCN_01_0915, SCN_CONFIG_38EVAP_SHUTDOWN, SCN_01_1071, SCN_01_1074, SCN_02_1062,
                        SCN_02_1066, SCN_07_0122, SCN_07_0123, SCN_01_0111, SCN_01_0902, SCN_02_0109, SCN_03_0101,
                        SCN_01_0280, SCN_10_0002, SCN_10_0011, SCN_01_1006, SCN_01_1076, SCN_01_1201,
                        SCN_01_1204, SCN_01_1205, SCN_01_1206, SCN_09_0354, SCN_01_0190, SCN_11_0316,
                        SCN_12_0501, SCN_11_0501, SCN_ACTIVE_ALARMS, SCN_ALARM_LOG, SCN_NETWORK_ALARM_LOG_2,
                        SCN_NETWORK_ALARM_LOG_3, SCN_NETWORK_ALARM_LOG_4}) {
        const screen_rec* s = Get_screen_rec(id);
        ASSERT_NE(s, nullptr) << id;
        EXPECT_EQ(s->next_page, id) << Name(s) << " pages on to itself";
        Open_screen(id);
        EXPECT_NE(screen_copy.next_page, id) << Name(s) << ": a page after the end of an empty list";
    }
}

std::set<int> list_reads;
int Note_read(param_change_ctx* c)
{
    list_reads.insert(c->pnum);
    return 0;
}

// A screen whose lines read a list prepares it itself: with the counts of the lists another screen
// left behind, no line of a screen reads a count its own entry has not set afresh.
TEST_F(ListScreens, LinesReadingAListRunTheirOwnPreparation)
{
    const uint16_t counts[] = {list_count, octl_generic_num_param_list, octl_generic_list_num};
    constexpr int32_t LEFT_BEHIND = 37;
    int reading = 0;
    for (int id = SCN_FIRST; id <= SCN_LAST; ++id) {
        const screen_rec* s = Get_screen_rec(uint16_t(id));
        if (!s || s->group == DIALOG_GROUP) continue;
        End_dialog();
        History_clear();
        for (uint16_t p : counts) ASSERT_EQ(Gl_putval(LEFT_BEHIND, p), AOK);
        list_reads.clear();
        for (uint16_t p : counts) db_read_hook_override[Db_pidx(p)] = Note_read;
        Go_to_screen(uint16_t(id));
        Refresh_screen();
        for (uint16_t p : counts) db_read_hook_override[Db_pidx(p)] = nullptr;
        if (!list_reads.empty()) ++reading;
        if (Known(stale_known, uint16_t(id))) continue;
        for (uint16_t p : counts)
            EXPECT_FALSE(list_reads.count(p) && Db_getval(p) == LEFT_BEHIND)
                << Name(s) << " reads " << Pdef_name(Db_pidx(p)) << " as another screen left it";
    }
    EXPECT_GT(reading, 20);
}

// Lists of other areas whose entries keep the next page after the last entry, so that the
// page-down key goes on over empty pages until the history is full.
const known endless_known[] = {
    {SCN_08_0211, "networked devices (Init_bdpt_52 and its kin keep the next page)"},
    {SCN_08_0221, "networked devices"}, {SCN_08_0222, "networked devices"},
    {SCN_08_0223, "networked devices"}, {SCN_08_0224, "networked devices"},
    {SCN_08_0225, "networked devices"}, {SCN_08_0226, "networked devices"},
    {SCN_08_0232, "networked devices"}, {SCN_08_0235, "networked devices"},
    {SCN_07_0146, "networked devices"}, {SCN_11_0404, "networked devices"},
    {SCN_09_0421, "networked devices (Init_bdpt_LP)"},
    {SCN_08_0228, "controllers of a kind (Init_bdpt_CT)"}, {SCN_08_0233, "controllers of a kind"},
    {SCN_01_0155, "Bitzer Modules: its entry sets twelve a page and keeps the next page"},
    {SCN_08_0250, "IO Comm Status: the node status list keeps the next page"},
    {SCN_08_0251, "I/O Overview: the node database pages keep the next page"},
    {SCN_04_0502, "I/O comm alarm lists (Build_comm_status_list keeps the next page)"},
    {SCN_04_0503, "I/O comm alarm lists"}, {SCN_04_0504, "I/O comm alarm lists"},
    {SCN_04_0505, "I/O comm alarm lists"}, {SCN_04_0506, "I/O comm alarm lists"},
    {SCN_04_0507, "I/O comm alarm lists"}, {SCN_04_0509, "I/O comm alarm lists"},
    {SCN_04_0510, "I/O comm alarm lists"}, {SCN_04_0511, "I/O comm alarm lists"},
    {SCN_04_0513, "I/O comm alarm lists"}, {SCN_04_0514, "I/O comm alarm lists"},
    {SCN_04_0515, "I/O comm alarm lists"}, {SCN_04_0516, "I/O comm alarm lists"},
    {SCN_04_0517, "I/O comm alarm lists"}, {SCN_04_0518, "I/O comm alarm lists"},
    {SCN_04_0519, "I/O comm alarm lists"}, {SCN_04_0520, "I/O comm alarm lists"},
    {SCN_04_0521, "I/O comm alarm lists"}, {SCN_07_0160, "I/O comm alarm lists"},
};

// A screen that names itself as its next page shows one page after another: of a list, or of
// one subject a page (a compressor, a phone number, a schedule). The page-down key comes to a
// last page, where the entry or the rows' conditions end the pages; a screen naming itself
// without either would page on over the same lines until the history is full. Walked in a fresh
// site and in one whose racks run two-stage control (where Float Suction keeps its own link).
TEST_F(ListScreens, AScreenNamingItselfAsItsNextPageEndsItsPages)
{
    for (int two_stage : {0, 1}) {
        for (int rack = 1; rack <= 5; ++rack) Db_putval(two_stage, refr_two_stage_cntl_enabl, rack);
        int self = 0;
        for (int id = SCN_FIRST; id <= SCN_LAST; ++id) {
            const screen_rec* s = Get_screen_rec(uint16_t(id));
            if (!s || s->next_page != id || Known(endless_known, uint16_t(id))) continue;
            ++self;
            Open_screen(uint16_t(id));
            int pages = 1;
            while (pages < HISTORY_MAX_DEPTH) {
                Change_page(3);
                if (refresh_mode == REFRESH_NONE) break;
                Refresh_screen();
                ++pages;
            }
            EXPECT_LT(pages, 20) << Name(s) << " (two-stage " << two_stage << ") pages on past its subjects";
        }
        EXPECT_GT(self, 50);
    }
}

}  // namespace

namespace {

// The configuration list of the system alarms takes eight a page, every other class five.
TEST_F(ListScreens, AlarmConfigurationPageSizeByClass)
{
    const struct {
        int list_class, per_page;
    } rows[] = {{12, 8}, {11, 5}, {13, 5}, {3, 5}};
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putval(r.list_class, list_class), AOK);
        Open_screen(SCN_ALARM_CONFIGURATION);
        EXPECT_EQ(flds_per_page, r.per_page) << "class " << r.list_class;
    }
}

// Alarm Configuration pages its alarm types and the configured alarms side by side, five of each
// a page: the page key goes on while either list has entries left and stops after the last page
// of the longer one. The one air handler of a site has ten alarm types (two pages): high and low
// for its zone sensor, its humidity and supply-air sensors, the fan proof and its two speed
// inputs, phase loss, smoke and fire; eleven configured alarms take three pages, sixteen four.
TEST_F(ListScreens, AlarmConfigurationPagesOnWhileEitherListLasts)
{
    struct row {
        int configured;
        int pages;
    } rows[] = {{0, 2}, {5, 2}, {11, 3}, {16, 4}};
    ASSERT_EQ(Db_putval(1, hvac_num_of_ahu), AOK);
    for (const row& r : rows) {
        for (int k = 1; k <= 500; ++k) ASSERT_EQ(Db_putval(k <= r.configured ? 2 : 255, acfg_enable, k), AOK);
        ASSERT_EQ(Db_putval(11, list_class), AOK);
        Open_screen(SCN_ALARM_CONFIGURATION);
        ASSERT_EQ(flds_per_page, 5);
        ASSERT_EQ(Db_getval(list_count), 10);
        const int pages = Pages_turned(10);
        EXPECT_EQ(pages, r.pages) << r.configured << " configured";
    }
}

// Configure Leak Alarms pages its list five a page and ends with the page of the last alarm:
// each simple detector has two alarms, so three detectors take two pages and five exactly two
// (no empty third); one detector's two alarms one page.
TEST_F(ListScreens, LeakAlarmsPageToTheLastAlarm)
{
    const struct {
        int detectors, pages;
    } rows[] = {{1, 1}, {3, 2}, {5, 2}, {8, 4}};
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putval(r.detectors, glob_leak_number_of_detectors), AOK);
        for (int d = 1; d <= r.detectors; ++d) ASSERT_EQ(Db_putval(0, glob_leak_type, d), AOK);
        ASSERT_EQ(Db_putval(23, list_class), AOK);
        Open_screen(SCN_06_0805);
        ASSERT_EQ(Db_getval(list_count), 2 * r.detectors);
        const int pages = Pages_turned(10);
        EXPECT_EQ(pages, r.pages) << r.detectors << " detectors";
    }
}

}  // namespace

}  // namespace list_screens_test_file
