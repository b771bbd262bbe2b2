// The list screens as data. Every screen is opened as Enter on a line leading to it opens it (its
// entry function runs and its lines are painted) in a fresh site, and checked against the list
// its entry prepares: a row for every entry of a page, a next page where the list can outgrow
// one page (and a line for every entry where it sets no page size), and no line reading a list
// that another screen left.
//
// A screen the checks find different is listed as a known exception, with the rule of the screen
// that makes it so, quoted; screens of other areas the checks find wanting are listed with what
// is wrong, to be mended in their own areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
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
    // Their rows serve the longest list the entry pages; each states the rule it follows.
    {SCN_09_0427, "Hist DP Cfg - EMON Det: eight rows for the 13-row form, four a page in the 4-row form: "
                  "\"the EMON details to 4 in their 4-row form; the others keep 8\""},
    {SCN_07_0163, "Misc VO Config: four rows, five a page (`Init_generic_vo_bdpt_list` \"the same with the "
                  "variable-output list\", `flds_per_page` := 5); its list is one page: \"<0008_VO_BDPT_LIST>\" "
                  "\"up to 4 values\""},
    {SCN_02_1143, "User Accounts: a row for each user, a column for each of the six accounts a page: "
                  "`Get_account_code` \"num := `syst_acct_codes`[o / 10, o mod 10 + `Get_page_index()` x "
                  "`flds_per_page`]\""},
    {SCN_13_0100, "Single Comp Rack: one row a rack, and a site holds \"number of configured racks, 0 to 5\""},
    {SCN_04_1109, "Alarm Cfg Misc Digi: \"13 | the three alarm slots of the selected point\""},
    {SCN_04_0401, "Network Alarm Log: `Get_network_alarm_log` takes entries on 402, 403 and 404; \"other "
                  "screen numbers take none\""},
};

// Paged screens that name no next page.
const known next_known[] = {
    // One page, each by the rule its lines follow.
    {SCN_01_0908, "Condenser Outputs: a line for each of up to twelve fans, counted by o alone: "
                  "`Number_of_cond_fans` \"list line: `rfcd_num_of_fans` >= o\", \"`rfcd_num_of_fans` (0 to 12)\""},
    {SCN_03_0204, "Light Panel Service: its Select lines count by o alone, `Number_of_lps` \"list line: "
                  "`lite_num_of_panels` + `lite_num_of_cutlers` >= o\", \"`lite_num_of_panels` (0 to 5)\", "
                  "\"`lite_num_of_cutlers` (0 to 5)\": ten rows"},
    {SCN_03_0309, "Lighting Panels: `Number_of_lps` \"list line: `lite_num_of_panels` + `lite_num_of_cutlers` "
                  ">= o\", \"`lite_num_of_panels` (0 to 5)\", \"`lite_num_of_cutlers` (0 to 5)\": ten rows"},
    {SCN_07_0163, "Misc VO Config: \"<0008_VO_BDPT_LIST>\" \"up to 4 values\", five a page"},
    {SCN_11_0802, "Misc SI Config: the node's five inputs by o, `Get_gn_bp_fld` \"on screen number 802 "
                  "`dbsy_anlg_si_bdpt_num` of the point `octl_generic_si_bdpt`[node][o]\", \"the five "
                  "sensor-input and five on/off-input board points mirrored from each generic node\""},
    {SCN_11_0803, "Misc SI Config (on/off inputs): `Get_gn_bp_fld` \"on 803 `dbsy_digi_oi_bdpt_num` of the point "
                  "`octl_generic_oi_bdpt`[node][o]\", \"the five sensor-input and five on/off-input board "
                  "points mirrored from each generic node\""},
    {SCN_11_0352, "Node Subnets: nine subnet lines, `Get_node_subnet` \"the number of nodes whose subnet equals "
                  "o; for o = 9 the nodes of subnet 15 are counted as well\""},
    {SCN_02_1121, "Alarm Classes: one line for each rack, `Number_of_racks`: \"`refr_num_of_racks` >= o + "
                  "`Get_page_index()` x 5\", racks being \"slots 1 to 5\""},
    {SCN_04_1109, "Alarm Cfg Misc Digi: \"13 | the three alarm slots of the selected point\""},
    {SCN_04_0401, "Network Alarm Log: `Get_network_alarm_log` takes entries on 402, 403 and 404; \"other "
                  "screen numbers take none\""},
};

// Screens whose lines read a list no entry of theirs prepares.
const known stale_known[] = {
    // Prepared by the screen that leads to it.
    {SCN_01_1051, "Config 38evap alarm: the one-entry list the entry of Config 38 Evaps #1 prepares, "
                  "`Prepare_for_38evap_shutdowns` \"`list_count` := 1\": \"Two of them also prepare the "
                  "one-entry alarm-configuration list shown after the last schedule page\""},
    {SCN_07_0164, "Alarm Cfg Bitzer: its list is the one `Set_alarm_bitz_cnfg_screen`, the put of the line "
                  "leading to it, prepares: \"`list_count` := 1\""},
};

// Screens without a page size whose lists have more entries than lines.
const known unpaged_known[] = {
    // One page by the rules their lines and entries follow; the whole list is shown elsewhere.
    {SCN_02_0110, "Cooling Scheds - Damper: its entry sets no page size and counts a line's schedule by its "
                  "offset, `Prepare_damper_sched` \"as above with `hvdm_sched_type`\" (\"every field of type 9 "
                  "whose schedule (item offset o) has `hvht_nsetbk_sched_type`[ahu][o] = 11\"); \"0 means that the screen "
                  "is no paged list\", and its page-down key leaves for the unit's next schedule screen, "
                  "`Page_down_damper_schedule` \"m < 2: 5840 when `Night_setback_4_Cooling`, else 5856 ...\"; "
                  "Damper Schedules, of the same entry, has a line for each of the twelve"},
    {SCN_02_1060, "HVAC Generic Device Setup: four device lines, three file lines; its entry sets no page size, "
                  "`Init_generic_list_for_hvac` \"`Fill_udf_list`; then the device list of HVAC devices\", and "
                  "\"0 means that the screen is no paged list\"; its Device List line leads to Device.lst "
                  "Management, which pages every device"},
    {SCN_02_1123, "Device Settings: three device-file lines; its parameter lines number their parameter by the "
                  "line alone, `Get_override_num` \"text := the object phrase used as a format, printed with o\", "
                  "so that a second page would show parameters 4 to 6 as 1 to 3; Device.lst Management pages "
                  "every device"},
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

// The counts of the working lists that entry functions fill: a list line reading one shows
// the list its screen's entry prepared, sized by that entry (see the tests below).
const uint16_t working_counts[] = {list_count, octl_generic_num_param_list, octl_generic_list_num};

std::set<int> counts_read;
int Note_count_read(param_change_ctx* c)
{
    counts_read.insert(c->pidx);
    const param_read_hook own = pdef[c->pidx].read_hook;
    return own ? own(c) : 0;
}

// Every element of an integer parameter at its upper limit while it lives; put back after.
class At_limit {
public:
    explicit At_limit(int pidx) : r_(pdef[pidx])
    {
        if (!r_.value || r_.esize == 0 || r_.esize > 4 || r_.storage == DB_FLOAT || r_.storage > DB_LONG) return;
        size_t elements = 1;
        for (int d = 0; d < r_.dim_count; ++d) elements *= dim_table[r_.dim_ids[d]].count;
        saved_.assign(r_.value, r_.value + elements * r_.esize);
        for (size_t e = 0; e < elements; ++e)
            for (int b = 0; b < r_.esize; ++b) r_.value[e * r_.esize + b] = uint8_t(uint32_t(r_.max) >> (8 * b));
    }
    ~At_limit() { std::copy(saved_.begin(), saved_.end(), r_.value); }
    At_limit(const At_limit&) = delete;
    At_limit& operator=(const At_limit&) = delete;

private:
    const pdef_rec& r_;
    std::vector<uint8_t> saved_;
};

// A line that shows or takes a value of its list entry: not a label (its number at most) and
// not a link to the entry's own screen (a menu line leading on).
bool Shows_an_entry(const screen_field& f)
{
    if (f.link != 0) return false;
    if (f.puf != 0) return true;
    return f.gef != 0 && !Gef_is(f.gef, Get_override_num) && !Gef_is(f.gef, Get_override_num_with_page);
}

// Whether condition vif, served line `line`, shows on page 2 of a list of `per_page` a page.
bool Shown_on_page_2(uint16_t vif, int32_t per_page)
{
    page_num = 2;
    page_offset = 0;
    flds_per_page = per_page;
    const bool shown = Call_vif(vif) != 0;
    page_num = 1;
    flds_per_page = 0;
    return shown;
}

// The lists of the open screen (a screen without page size) that have an entry past their
// lines: for each condition of list lines that counts its item by the page (page index x page
// size + o, which shows on page 2 for an item before the first, with a page size far below
// zero, and not for one far past the last), the item after its last line, read on page 1 with
// one count that the condition reads at its limit. The condition reads every other setting as
// the site has it, so a count that another setting hides (a water-cooled condenser's fans)
// shows nothing. What the conditions change on the way (the next-page link) is put back.
std::string Entries_past_the_lines()
{
    constexpr int32_t FAR = 1000;
    std::map<uint16_t, int> last;  // condition -> highest item offset among its lines
    std::map<uint16_t, std::set<int>> shown;  // condition -> the parameters its lines show
    for (int i = 0; i < int(screen_copy.field_count) && i < SCREEN_FIELD_MAX; ++i)
        if (v_fld[i].o != 0 && v_fld[i].vif != 0 && Shows_an_entry(v_fld[i])) {
            last[v_fld[i].vif] = std::max<int>(last[v_fld[i].vif], v_fld[i].o);
            shown[v_fld[i].vif].insert(v_fld[i].pnum != 0 ? Db_pidx(v_fld[i].pnum) : -1);
        }
    const screen_rec copy = screen_copy;
    screen_field* const served = global_v_fld;
    std::set<int> working;
    for (uint16_t p : working_counts) working.insert(Db_pidx(p));
    std::string found;
    for (const auto& [vif, o] : last) {
        screen_field next = screen_field_default;
        next.o = uint16_t(o + 1);
        next.vif = vif;
        global_v_fld = &next;
        const bool by_page = Shown_on_page_2(vif, -FAR) && !Shown_on_page_2(vif, FAR);
        screen_copy = copy;
        if (!by_page) continue;
        counts_read.clear();
        for (int p = 0; p < PARAM_COUNT; ++p) db_read_hook_override[p] = Note_count_read;
        Call_vif(vif);
        for (int p = 0; p < PARAM_COUNT; ++p) db_read_hook_override[p] = nullptr;
        screen_copy = copy;
        for (int p : counts_read) {
            // A line that shows the count itself (the number of messages sent, of racks) is
            // no entry of a list, whatever its condition reads.
            if (working.count(p) || shown[vif] == std::set<int>{p}) continue;
            const At_limit full(p);
            const bool shown = Call_vif(vif) != 0;
            screen_copy = copy;
            if (shown) {
                found += " item " + std::to_string(o + 1) + " (" + Pdef_name(p) + ")";
                break;
            }
        }
    }
    global_v_fld = served;
    return found;
}

// A screen that sets no page size and names no other screen as its next page (where a list
// could go on) shows a list only as far as it has lines: a list whose lines count their items by the page (the
// lines of a paged list) has a line for every entry its count allows. Entries past the lines
// would be reached by no key.
TEST_F(ListScreens, AScreenWithoutPagesHasALineForEveryEntry)
{
    int unpaged = 0;
    for (int id = SCN_FIRST; id <= SCN_LAST; ++id) {
        const screen_rec* s = Get_screen_rec(uint16_t(id));
        if (!s || s->group == DIALOG_GROUP) continue;
        Open_screen(uint16_t(id));
        const bool goes_on = s->next_page != 0 && s->next_page != id;  // to another screen
        if (goes_on || flds_per_page > 1 || Single_entry_screen() || Known(unpaged_known, uint16_t(id))) continue;
        ++unpaged;
        const std::string past = Entries_past_the_lines();
        EXPECT_TRUE(past.empty()) << Name(s) << " sets no page size, and a list of it shows" << past;
    }
    EXPECT_GT(unpaged, 100);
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
                        SCN_12_0501, SCN_11_0501, SCN_07_0109, SCN_01_0108, SCN_02_0002, SCN_02_1131, SCN_07_0144,
                        SCN_ACTIVE_ALARMS,                         SCN_ALARM_LOG, SCN_NETWORK_ALARM_LOG_2, SCN_NETWORK_ALARM_LOG_3, SCN_NETWORK_ALARM_LOG_4}) {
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
    const uint16_t (&counts)[3] = working_counts;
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
            if (!s || s->next_page != id) continue;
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
