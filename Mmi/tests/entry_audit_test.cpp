// The audit-trail view and the lighting-zone list: entries from the ring become 40-character
// lines (head, text in the user's language, rule), blank runs and line ends packed as the ring
// stores them; entries that do not fit are left off; a gateway without the ring shows empty
// lines; the zone list gives a header per zone and a row per output with its device's state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/value_format.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/system.h"
#include "network/nodes/node_requests.h"
#include "text/phrases.h"

int Format_audit_entry(uint16_t entry, int first_line);

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_audit_test_file {

namespace {

using cond_test::Conditions_fixture;
using bytes = std::vector<uint8_t>;

const std::string RULE(40, '_');

class AuditView : public Conditions_fixture {
protected:
    uint16_t next = 1;
    uint16_t number = 0;

    void SetUp() override
    {
        Conditions_fixture::SetUp();
        sram_language = 0;
        unit_type = UNIT_CONTROLLER;
    }
    void TearDown() override
    {
        sram_language = 0;
        unit_type = UNIT_CONTROLLER;
        Conditions_fixture::TearDown();
    }

    // Appends an entry (head from source 1, "Keypad") with its text stream; returns its record.
    uint16_t Entry(const bytes& text)
    {
        const uint16_t head = next;
        uint8_t r[AUDIT_RECORD_SIZE] = {255, 0, 0, 26, 12, 15, 8, 30, 1, 2, 1};
        ++number;
        r[1] = uint8_t(number >> 8);
        r[2] = uint8_t(number);
        EXPECT_EQ(Db_puta(r, audt_blocks, int(next++)), AOK);
        for (size_t k = 0; k < text.size(); k += AUDIT_RECORD_SIZE) {
            uint8_t t[AUDIT_RECORD_SIZE] = {};
            for (size_t j = 0; j < AUDIT_RECORD_SIZE && k + j < text.size(); ++j) t[j] = text[k + j];
            EXPECT_EQ(Db_puta(t, audt_blocks, int(next++)), AOK);
        }
        Db_putval(next, audt_next_bnum);
        return head;
    }

    static bytes Text(const std::string& s) { return bytes(s.begin(), s.end()); }

    static std::string Line(int k)
    {
        char t[64] = {};
        Db_gets(t, list_view, k + 1);
        return t;
    }
};

TEST_F(AuditView, EntryTextsAsTheyAreShown)
{
    struct row {
        const char* name;
        bytes text;
        uint8_t language;
        std::vector<std::string> lines;  // the text lines after the head line
    } rows[] = {
        {"two line ends give one break", {'A', 'B', 1, 1, 'C', 'D', 1}, 0, {"AB", "CD"}},
        {"a run of 30 blanks from column 20 stops at 40",
         [] {
             bytes t(20, 'x');
             t.push_back(25);
             t.push_back(5);
             t.push_back('Y');
             return t;
         }(),
         0,
         {std::string(20, 'x') + std::string(20, ' ')}},
        {"the user's language after its mark", {'O', 'n', 1, 31, 'E', 'n', 1}, 1, {"En"}},
        {"without the user's text the first one", {'O', 'n', 1, 30, 'A', 'n', 1}, 1, {"On"}},
        {"a run at a line start opens a line", {3, 'Z', 1}, 0, {"   Z"}},
    };
    for (const row& r : rows) {
        sram_language = r.language;
        const uint16_t e = Entry(r.text);
        ASSERT_EQ(Format_audit_entry(e, 0), int(r.lines.size()) + 2) << r.name;
        Db_putval(1, audt_view_top);
        Db_putval(e, audt_view_bnum);
        Init_audit_trail();
        EXPECT_EQ(Line(0).substr(0, 5), std::to_string(100000 + number).substr(1)) << r.name;
        if (r.language == 0) {
            EXPECT_NE(Line(0).find("Keypad"), std::string::npos) << r.name << ": " << Line(0);
        }
        EXPECT_NE(Line(0).find("1-02"), std::string::npos) << r.name << ": " << Line(0);
        for (size_t k = 0; k < r.lines.size(); ++k) EXPECT_EQ(Line(int(k) + 1), r.lines[k]) << r.name;
        EXPECT_EQ(Line(int(r.lines.size()) + 1), RULE) << r.name;
    }
}

TEST_F(AuditView, EntriesThatDoNotFitAreLeftOff)
{
    // Seven lines each (head, five text lines, rule): two fit in 18 lines, a third would put
    // a text line on line 17.
    const bytes five = {'a', 1, 'b', 1, 'c', 1, 'd', 1, 'e', 1};
    Entry(five);
    Entry(five);
    const uint16_t newest = Entry(five);
    Db_putval(1, audt_view_top);
    Db_putval(newest, audt_view_bnum);
    Init_audit_trail();
    EXPECT_EQ(Line(0).substr(0, 5), "00003");
    EXPECT_EQ(Line(7).substr(0, 5), "00002");
    EXPECT_EQ(Line(13), RULE);
    for (int k = 14; k < 18; ++k) EXPECT_EQ(Line(k), "") << k;

    // An entry needing 17 text lines is never shown, even at the top of the page.
    bytes long_text;
    for (int k = 0; k < 17; ++k) long_text.insert(long_text.end(), {'L', 1});
    const uint16_t tall = Entry(long_text);
    EXPECT_EQ(Format_audit_entry(tall, 0), 0);
    Db_putval(tall, audt_view_bnum);
    Init_audit_trail();
    for (int k = 0; k < 18; ++k) EXPECT_EQ(Line(k), "") << k;
}

// The scroll commands of the view's bottom line move the view (first entry shown, newest or
// oldest first); a typed entry number that is not in the ring changes nothing.
TEST_F(AuditView, ScrollCommandsMoveTheView)
{
    const bytes five = {'a', 1, 'b', 1, 'c', 1, 'd', 1, 'e', 1};
    const uint16_t first = Entry(five);
    const uint16_t second = Entry(five);
    Entry(five);
    struct step {
        uint16_t item;
        int32_t typed, bnum, top;  // view before, then after
        int32_t want_bnum, want_top;
    };
    const step steps[] = {
        {101, 0, 7, 0, 0, 1},             // newest
        {108, 0, 0, 1, 0, 0},             // oldest
        {104, 2, 0, 0, second, 1},        // entry 2, newest first
        {104, 3, second, 0, 0, 1},        // the newest entry: the newest end of the view
        {105, 1, second, 1, 0, 0},        // the oldest entry, oldest first: the oldest end
        {104, 99, 5, 0, 5, 0},            // not in the ring: unchanged
        {105, 99, 0, 1, 0, 1},
        {103, 0, second, 1, 0, 1},        // one newer from entry 2 reaches the newest
        {106, 0, second, 1, 0, 0},        // one older from entry 2 reaches the oldest
    };
    for (const step& s : steps) {
        Db_putval(s.bnum, audt_view_bnum);
        Db_putval(s.top, audt_view_top);
        At(s.item);
        line_value.value = s.typed;
        refresh_mode = 0;
        Scroll_audit_trail();
        EXPECT_EQ(Db_getval(audt_view_bnum), s.want_bnum) << s.item << " typed " << s.typed;
        EXPECT_EQ(Db_getval(audt_view_top), s.want_top) << s.item << " typed " << s.typed;
        // A typed entry that is not in the ring asks for no redraw.
        EXPECT_EQ(refresh_mode != 0, s.typed != 99) << s.item << " typed " << s.typed;
    }
    refresh_mode = 0;
    EXPECT_NE(first, 0);
}

// In the middle of a longer ring: oldest first, one entry newer starts the view at the next
// entry itself (not at the entry a page further on); newest first, it starts there too.
TEST_F(AuditView, OneNewerInTheMiddleOfTheRing)
{
    const bytes five = {'a', 1, 'b', 1, 'c', 1, 'd', 1, 'e', 1};
    uint16_t head[9] = {};
    for (int i = 1; i <= 8; ++i) head[i] = Entry(five);
    for (int32_t top : {0, 1}) {
        Db_putval(head[2], audt_view_bnum);
        Db_putval(top, audt_view_top);
        At(103);
        Scroll_audit_trail();
        EXPECT_EQ(Db_getval(audt_view_bnum), head[3]) << "top " << top;
        EXPECT_EQ(Db_getval(audt_view_top), top);
    }
}

// Eight entries of seven lines each (two to a page). One entry older starts the view at the
// entry before, without paging, in either order; going to the oldest entry, oldest first, shows
// the oldest end (bnum 0); a line that shows an entry moves the view there, oldest first when it
// is the line of the first entry number, newest first otherwise.
TEST_F(AuditView, OlderStepsAndEntryLinesInTheMiddleOfTheRing)
{
    const bytes five = {'a', 1, 'b', 1, 'c', 1, 'd', 1, 'e', 1};
    uint16_t head[9] = {};
    for (int i = 1; i <= 8; ++i) head[i] = Entry(five);
    for (int32_t top : {0, 1}) {
        Db_putval(head[7], audt_view_bnum);
        Db_putval(top, audt_view_top);
        At(106);
        Scroll_audit_trail();
        EXPECT_EQ(Db_getval(audt_view_bnum), head[6]) << "top " << top;
        EXPECT_EQ(Db_getval(audt_view_top), top);
    }
    // A page newer, newest first, from the page of entries 3 and 2: the page of entries 5 and 4
    // (the next entry, 4, paged on to the newest entry of its page).
    Db_putval(head[3], audt_view_bnum);
    Db_putval(1, audt_view_top);
    At(102);
    Scroll_audit_trail();
    EXPECT_EQ(Db_getval(audt_view_bnum), head[5]);
    EXPECT_EQ(Db_getval(audt_view_top), 1);

    Db_putval(head[5], audt_view_bnum);
    Db_putval(1, audt_view_top);
    At(105);
    line_value.value = 1;  // the oldest entry's number
    Scroll_audit_trail();
    EXPECT_EQ(Db_getval(audt_view_bnum), 0);
    EXPECT_EQ(Db_getval(audt_view_top), 0);

    struct row {
        uint16_t pnum;
        int32_t want_top;
    } rows[] = {{audu_first_anum, 0}, {audu_final_anum, 1}};
    for (const row& r : rows) {
        Db_putval(0, audt_view_bnum);
        Db_putval(r.want_top ? 0 : 1, audt_view_top);
        At(1);
        line.pnum = r.pnum;
        for (int k = 1; k <= 15; ++k) Db_putval(4, r.pnum, k);  // the entry number shown: 4
        Scroll_audit_trail();
        EXPECT_EQ(Db_getval(audt_view_bnum), head[4]) << r.pnum;
        EXPECT_EQ(Db_getval(audt_view_top), r.want_top) << r.pnum;
    }
    line.pnum = 0;
}

// Oldest first, the page ends with the selected entry: it is filled with the newer entries that
// fit above it, and the cursor starts on the last "one newer" control of the bottom line.
TEST_F(AuditView, OldestFirstThePageEndsWithTheSelectedEntry)
{
    // Seven lines an entry (head, five text lines, rule): two entries fill a page.
    const bytes five = {'a', 1, 'b', 1, 'c', 1, 'd', 1, 'e', 1};
    Entry(five);
    const uint16_t second = Entry(five);
    Entry(five);
    Entry(five);
    const uint16_t items[] = {1, 103, 101, 103, 107};
    for (int f = 0; f < 5; ++f) {
        v_fld[f] = screen_field_default;
        v_fld[f].o = items[f];
    }
    screen_copy.field_count = 5;
    screen_copy.start_line = 0;

    Db_putval(second, audt_view_bnum);
    Db_putval(0, audt_view_top);
    Init_audit_trail();
    EXPECT_EQ(Line(0).substr(0, 5), "00003");
    EXPECT_EQ(Line(7).substr(0, 5), "00002");
    EXPECT_EQ(Line(13), RULE);
    for (int k = 14; k < 18; ++k) EXPECT_EQ(Line(k), "") << k << ": nothing older than the selected entry";
    EXPECT_EQ(screen_copy.start_line, 3) << "the last field of item 103";

    // Newest first, the page starts with the selected entry and the start field stays.
    screen_copy.start_line = 0;
    Db_putval(1, audt_view_top);
    Init_audit_trail();
    EXPECT_EQ(Line(0).substr(0, 5), "00002");
    EXPECT_EQ(Line(7).substr(0, 5), "00001");
    EXPECT_EQ(screen_copy.start_line, 0);
    for (int f = 0; f < 5; ++f) v_fld[f] = screen_field_default;
}

TEST_F(AuditView, GatewayWithoutTheRingShowsEmptyLines)
{
    Entry({'A', 1});
    Db_putval(1, audt_view_top);
    Init_audit_trail();
    ASSERT_NE(Line(0), "");
    unit_type = UNIT_GATEWAY;
    Db_putval(0, audt_is_here);
    current_screen = nullptr;
    previous_screen = reinterpret_cast<const screen_rec*>(&line);  // a first entry
    node_request = {};
    Init_audit_trail();
    for (int k = 0; k < 18; ++k) EXPECT_EQ(Line(k), "") << k;
    EXPECT_EQ(node_request.busy, 1) << "the controller is asked for its audit trail";
    EXPECT_EQ(node_request.msg_code, 833);

    // A rebuild of the screen while it is shown asks nothing more.
    node_request = {};
    previous_screen = current_screen;
    Init_audit_trail();
    EXPECT_EQ(node_request.busy, 0);
    EXPECT_EQ(node_request.msg_code, 0);
    previous_screen = nullptr;
    node_request = {};
}

class ZoneList : public Conditions_fixture {
public:
    struct row {
        int type, zone, arg2, arg3;
        bool operator==(const row&) const = default;
    };

protected:
    static std::vector<row> Rows()
    {
        std::vector<row> out;
        for (int r = 1, n = int(Db_getval(list_count)); r <= n; ++r)
            out.push_back({int(Db_getval(list_nodetype, r)), int(Db_getval(list_arg1, r)), int(Db_getval(list_arg2, r)),
                           int(Db_getval(list_arg3, r))});
        return out;
    }
};

std::ostream& operator<<(std::ostream& os, const ZoneList::row& r)
{
    return os << "{" << r.type << "," << r.zone << "," << r.arg2 << "," << r.arg3 << "}";
}

TEST_F(ZoneList, AHeaderPerZoneAndARowPerOutput)
{
    ASSERT_EQ(Db_putval(3, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(1, lite_zone_type, 1), AOK);  // relays, none configured
    ASSERT_EQ(Db_putval(0, lite_num_of_relays, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_zone_type, 2), AOK);  // two relays and a dimmer
    ASSERT_EQ(Db_putval(2, lite_num_of_relays, 2), AOK);
    ASSERT_EQ(Db_putval(1, lite_dimmer_enable, 2), AOK);
    ASSERT_EQ(Db_putval(0, lite_zone_type, 3), AOK);  // lighting panels
    ASSERT_EQ(Db_putval(1, lite_num_of_panels), AOK);
    ASSERT_EQ(Db_putval(3 << 3, lite_powerlink_zone, 1, 5), AOK);
    ASSERT_EQ(Db_putval(3 << 3 | 2, lite_powerlink_zone, 1, 40), AOK);
    ASSERT_EQ(Db_putval(2 << 3, lite_powerlink_zone, 1, 7), AOK);  // zone 2 is no panel zone

    screen_copy.next_page = 5700;
    Init_lite_zone_list_screen();
    EXPECT_EQ(flds_per_page, 16);
    EXPECT_EQ(Rows(), (std::vector<row>{{255, 1, 0, 0},
                                        {255, 2, 0, 0},
                                        {3, 2, 0, 0},
                                        {1, 2, 1, 0},
                                        {1, 2, 2, 0},
                                        {255, 3, 0, 0},
                                        {7, 3, 1, 5},
                                        {7, 3, 1, 40}}));
    EXPECT_EQ(screen_copy.next_page, 0) << "eight rows fit one page";
}

// Breaker-panel and lighting-panel rows carry the state of the panel's node: a breaker panel's
// by its node address, a lighting panel's by its node address or, with numbered panels, by its
// panel number.
TEST_F(ZoneList, PanelRowsCarryTheirPanelsState)
{
    ASSERT_EQ(Db_putval(2, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(2, lite_zone_type, 1), AOK);  // breaker panels
    ASSERT_EQ(Db_putval(0, lite_zone_type, 2), AOK);  // lighting panels
    // Breaker panels 1 and 2 at nodes 5 and 6; lighting panel 1 at node 9.
    ASSERT_EQ(Db_putval(2, lite_num_of_cutlers), AOK);
    ASSERT_EQ(Db_putval(3, lite_ch_addr, 1), AOK);
    ASSERT_EQ(Db_putval(4, lite_ch_addr, 2), AOK);
    ASSERT_EQ(Db_putval(5, dbsy_octl_ch_bdpt_num, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(6, dbsy_octl_ch_bdpt_num, BPINDEX, 4), AOK);
    ASSERT_EQ(Db_putval(1, lite_num_of_panels), AOK);
    ASSERT_EQ(Db_putval(0, lite_powerlink_type), AOK);
    ASSERT_EQ(Db_putval(7, lite_panel_addr, 1), AOK);
    ASSERT_EQ(Db_putval(9, dbsy_octl_lp_bdpt_num, BPINDEX, 7), AOK);
    // The circuit maps hold the zone times 8 plus a relay number.
    ASSERT_EQ(Db_putval(1 << 3 | 1, lite_cutler_zone, 1, 3), AOK);
    ASSERT_EQ(Db_putval(1 << 3, lite_cutler_zone, 2, 42), AOK);
    ASSERT_EQ(Db_putval(2 << 3 | 7, lite_cutler_zone, 2, 10), AOK);  // a zone 2 circuit
    ASSERT_EQ(Db_putval(2 << 3 | 4, lite_powerlink_zone, 1, 12), AOK);
    // States: the row of a node type is its type plus one; the other rows and entries are
    // different so that a wrong one shows.
    ASSERT_EQ(Db_putval(0, dbsy_node_status, ALL, ALL), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 15, 5), AOK);  // breaker panel node 5 online
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 14, 6), AOK);  // not the breaker-panel row
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 8, 9), AOK);   // lighting panel node 9 online
    ASSERT_EQ(Db_putval(0, dbsy_node_status, 8, 1), AOK);   // lighting panel number 1

    Init_lite_zone_list_screen();
    EXPECT_EQ(Rows(), (std::vector<row>{{255, 1, 0, 0}, {14, 1, 1, 3}, {14, 1, 2, 42}, {255, 2, 0, 0}, {7, 2, 1, 12}}));
    const int levels[] = {0, 1, 0, 0, 1};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(Db_getval(list_level, r), levels[r - 1]) << "row " << r;

    // Numbered lighting panels: the state of entry 1, the panel's number.
    ASSERT_EQ(Db_putval(1, lite_powerlink_type), AOK);
    ASSERT_EQ(Db_putval(9, dbsy_octl_lp_bdpt_num, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_node_status, 8, 1), AOK);
    Init_lite_zone_list_screen();
    EXPECT_EQ(Db_getval(list_level, 5), 0);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 8, 1), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_node_status, 8, 9), AOK);
    Init_lite_zone_list_screen();
    EXPECT_EQ(Db_getval(list_level, 5), 1);
}

// Sixteen rows a page: the next-page link stays while rows remain beyond the page being built.
TEST_F(ZoneList, NextPageOnlyWhileRowsRemain)
{
    ASSERT_EQ(Db_putval(0, lite_num_of_relays, ALL), AOK);
    ASSERT_EQ(Db_putval(0, lite_dimmer_enable, ALL), AOK);
    ASSERT_EQ(Db_putval(1, lite_zone_type, ALL), AOK);  // relay zones without relays: a header each
    const struct {
        int zones, page;
        bool link;
    } cases[] = {{16, 1, false}, {17, 1, true}, {17, 2, false}, {29, 1, true}, {29, 2, false}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.zones, lite_num_of_zones), AOK);
        page_num = c.page;
        screen_copy.next_page = 5700;
        Init_lite_zone_list_screen();
        EXPECT_EQ(Db_getval(list_count), c.zones);
        EXPECT_EQ(screen_copy.next_page != 0, c.link) << c.zones << " zones, page " << c.page;
    }
    page_num = 1;
}

TEST_F(ZoneList, EachRowSelectsTheZoneItBelongsTo)
{
    ASSERT_EQ(Db_putval(2, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(1, lite_zone_type, 1), AOK);
    ASSERT_EQ(Db_putval(2, lite_num_of_relays, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_zone_type, 2), AOK);
    ASSERT_EQ(Db_putval(0, lite_num_of_relays, 2), AOK);
    Init_lite_zone_list_screen();
    screen_field line{};
    Set_global_v_fld(&line);
    page_num = 1;
    const struct {
        int o, zone;
    } cases[] = {{1, 1}, {3, 1}, {4, 2}};  // zone 1 header, its second relay, zone 2 header
    for (const auto& c : cases) {
        line.o = uint16_t(c.o);
        cur_dim.index[DIM_LZ] = 0;
        Set_lighting_zone_from_list();
        EXPECT_EQ(cur_dim.index[DIM_LZ], c.zone) << "row " << c.o;
    }
    Set_global_v_fld(nullptr);
}

}  // namespace

}  // namespace entry_audit_test_file
