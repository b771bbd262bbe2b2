// The printouts' content: page breaks and lines of the points listing, the page rectangle of
// each mode, the screen's identification lines, the Print Options OK and the abort procedure.
#include "win/printing.h"

#include <string>
#include <vector>

#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "Database/pnum.h"
#include "Database/tests/engine_fixture.h"
#include "text/phrases.h"
#include "Mmi/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace printing_test_file {

namespace {

using engine_test::Store;

// Runs the listing and page code on the engine's point tables. The printouts are checked as text
// lines, numbers and events, so no printer is needed.
class Printing : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Store<uint8_t>(uwjo_legacy_iotype, 0, 0);
        Db_rebuild_points();
        // Mode, factors and the cancel flag are globals that the page setup and abort tests
        // change, so each test starts again from stretch, zero factors and no cancel.
        print_mode = PRINT_STRETCH;
        print_scale_x = print_scale_y = 0;
        print_cancel = false;
    }
    // Allocates slot `slot` of a type and gives it an address.
    static void Wire(int type, int slot, int number)
    {
        // The first entry of the type's pnum list is the number under which its slots are written.
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(number, bp_num, BPINDEX, slot), AOK);
    }
    // The listing as events: "open T", "cont T", "close", "L<counter>".
    static std::vector<std::string> Events(int* lines = nullptr)
    {
        std::vector<std::string> ev;
        // The sink takes plain function pointers, so the lambdas capture nothing and get the event
        // vector through the context pointer.
        Listing_sink sink{&ev,
                          [](void* c, int action, int type) {
                              auto* v = static_cast<std::vector<std::string>*>(c);
                              // Indexed by the action code, so the order must match the codes:
                              // open, continue, close. A close is recorded without its type,
                              // because it ends the whole listing and not one type.
                              static const char* const names[] = {"open ", "cont ", "close"};
                              v->push_back(action == LISTING_CLOSE ? "close" : names[action] + std::to_string(type));
                          },
                          [](void* c, int counter, const char*) {
                              // Only the line counter is kept. The text of the lines has a test of
                              // its own.
                              static_cast<std::vector<std::string>*>(c)->push_back("L" + std::to_string(counter));
                          }};
        const int n = Build_points_listing(sink);
        if (lines) *lines = n;
        return ev;
    }
};

// Builds the expected events of one page: Lines("open 10", 6, 7) gives "open 10", "L6", "L7". A
// null heading is left out, and no lines follow when `to` is below `from`.
std::vector<std::string> Lines(const char* first, int from, int to)
{
    std::vector<std::string> v;
    if (first) v.push_back(first);
    for (int i = from; i <= to; ++i) v.push_back("L" + std::to_string(i));
    return v;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Counts of points to wire for types 10, 1 and 0, with the events the listing must then produce.
struct paging_case {
    const char* what;
    int qm_points, ro_points, oi_points;
    std::vector<std::string> events;
};

TEST_F(Printing, ListingBreaksPagesPerTypeAndEveryFiftyPoints)
{
    // The counter starts at 6 on each page and a page holds 50 points, so it runs from 6 to 55.
    // The break comes right after the fiftieth line, before it is known whether another point
    // follows, hence the empty last page of the 50 point case.
    const paging_case cases[] = {
        {"no configured point: no page at all", 0, 0, 0, {}},
        {"51 points: two pages with the same heading", 51, 0, 0,
         Join({Lines("open 10", 6, 55), Lines("cont 10", 6, 6), {"close"}})},
        {"exactly 50 points: a last page holding only the heading", 50, 0, 0,
         Join({Lines("open 10", 6, 55), {"cont 10", "close"}})},
        {"each type on its own page, relays before inputs before nodes", 2, 2, 1,
         Join({Lines("open 1", 6, 7), Lines("open 0", 6, 6), Lines("open 10", 6, 7), {"close"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture runs SetUp once for the whole test. It is called again here because points
        // wired for one case would otherwise be listed in the next.
        SetUp();
        for (int i = 1; i <= c.qm_points; ++i) Wire(10, i, i);
        for (int i = 1; i <= c.ro_points; ++i) Wire(1, i, 300 + i);  // board i, channel 1
        // On/off inputs share the digital slots with the relays.
        for (int i = 1; i <= c.oi_points; ++i) Wire(0, 10 + i, 310 + i);
        int lines = -1;
        EXPECT_EQ(Events(&lines), c.events);
        // The return value counts points only; headings and page breaks are not in it.
        EXPECT_EQ(lines, c.qm_points + c.ro_points + c.oi_points);
    }
}

// One point of every listed type: relays, on/off inputs, sensors, variable outputs, then the
// device types in the listing's own order (1 RO, 0 OI, 2 SI, 3 VO, 4, 10, 11, 13, 9, 7, 14, 5,
// 12, 8, 6).
TEST_F(Printing, ListingTakesThePointTypesInItsFixedOrder)
{
    // Relays and on/off inputs share their slots, so the relay takes slot 1 and the input slot 2.
    // The same slot for both would leave one of them out.
    Wire(1, 1, 301);
    Wire(0, 2, 302);
    Wire(2, 1, 301);
    Wire(3, 2, 302);
    for (int type = 4; type <= 14; ++type) Wire(type, type, type);
    std::vector<std::string> expected;
    for (int type : {1, 0, 2, 3, 4, 10, 11, 13, 9, 7, 14, 5, 12, 8, 6}) {
        expected.push_back("open " + std::to_string(type));
        // Each type opens a new page, so each single point gets the first counter value again.
        expected.push_back("L6");
    }
    // One close ends the whole listing; none comes between the types.
    expected.push_back("close");
    EXPECT_EQ(Events(), expected);
}

TEST_F(Printing, UnlistedTypesNeverPrint)
{
    // Both points have an address and still cause no event, not even a close, since no page was
    // ever opened.
    Wire(15, 1, 3);  // CR
    Wire(16, 2, 4);  // GN
    EXPECT_TRUE(Events().empty());
}

TEST_F(Printing, ListingLinesOfEachColumnLayout)
{
    // In a board address the last two digits are the board and the hundreds less 2 the channel:
    // 301 prints as 01-1 and 503 as 03-3.
    Wire(1, 1, 301);
    ASSERT_EQ(Db_puts("Fan relay", digi_name, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(1, digi_bcast, BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(13, digi_value_type, BPINDEX, 1), AOK);
    Wire(0, 2, 503);
    ASSERT_EQ(Db_puts("Door", digi_name, BPINDEX, 2), AOK);
    ASSERT_EQ(Db_putval(2, digi_bcast, BPINDEX, 2), AOK);
    ASSERT_EQ(Db_putval(12, digi_value_type, BPINDEX, 2), AOK);
    Wire(10, 3, 7);
    ASSERT_EQ(Db_puts("Rack A", octl_name, BPINDEX, 3), AOK);

    char line[PRINT_TEXT_MAX];
    // Columns are padded to fixed widths. The name takes 19 places, so "Fan relay" is followed by
    // 10 blanks and "Door" by 15; the next column takes 12, so "Send" is followed by 8 and
    // "Receive" by 5.
    EXPECT_EQ(std::string(Points_listing_line(line, 1, 1)),
              std::string("01-1   Fan relay") + std::string(10, ' ') + "Send" + std::string(8, ' ') + "N-Open");
    EXPECT_EQ(std::string(Points_listing_line(line, 0, 2)),
              std::string("03-3   Door") + std::string(15, ' ') + "Receive" + std::string(5, ' ') + "No Voltage");
    // A device number is right-aligned in three places, and the name starts in the same column as
    // for board points. Types that are not listed give an empty line.
    EXPECT_STREQ(Points_listing_line(line, 10, 3), "  7    Rack A");
    EXPECT_STREQ(Points_listing_line(line, 15, 1), "");
}

TEST_F(Printing, ColumnTextsOfUnknownCodesAreStars)
{
    EXPECT_STREQ(BcastText(0), "No");
    EXPECT_STREQ(BcastText(3), "***");
    EXPECT_STREQ(InputTypeText(15), "Open");
    EXPECT_STREQ(InputTypeText(10), "***");
    EXPECT_STREQ(OutputTypeText(14), "N-Closed");
    // Inputs and outputs have separate code tables: 12 is "No Voltage" for an input but unknown
    // for an output.
    EXPECT_STREQ(OutputTypeText(12), "***");
}

TEST_F(Printing, HeadingsOfTheSections)
{
    char t[PRINT_TEXT_MAX];
    EXPECT_STREQ(Listing_title(t, 0), Get_phrase(2171));
    // Some types share the general heading 1610 and are told apart by a second phrase in brackets.
    EXPECT_EQ(std::string(Listing_title(t, 7)), std::string(Get_phrase(1610)) + " (" + Get_phrase(2792) + ")");
    EXPECT_EQ(std::string(Listing_title(t, 14)), std::string(Get_phrase(1610)) + " (" + Get_phrase(724) + ")");
    EXPECT_STREQ(Listing_title(t, 16), Get_phrase(2020));
    EXPECT_STREQ(Listing_column_header(t, 9), "Addr   Name");
}

struct rect_case {
    int mode;
    uint16_t sx, sy;
    print_rect_rec want;
};

TEST_F(Printing, PageRectangleOfEachMode)
{
    const printer_metrics page{4800, 6400, 600, 300};
    const rect_case cases[] = {
        {PRINT_STRETCH, 0, 0, {0, 0, 4800, 6400}},
        // 240 x 4800 x 300 / (320 x 600) = 1800: proportions kept on the full width.
        {PRINT_BEST_FIT, 0, 0, {0, 0, 4800, 1800}},
        {PRINT_SCALE, 2, 3, {0, 0, 640, 720}},
    };
    for (const auto& c : cases) {
        // Filled with 9 so that left and top are seen to be set to 0. In scale mode the screen
        // size is just multiplied, 320 x 2 and 240 x 3, without regard to the printer's
        // resolution.
        print_rect_rec r{9, 9, 9, 9};
        ComputePrintRect(&page, &r, c.mode, 320, 240, c.sx, c.sy);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right) << c.mode;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.mode;
    }
    print_rect_rec r{1, 2, 3, 4};
    ComputePrintRect(nullptr, &r, PRINT_STRETCH, 320, 240, 0, 0);
    EXPECT_EQ(r.right, 3);  // nothing computed without a printer
}

TEST_F(Printing, ScreenIdentificationLines)
{
    screen_rec s{};
    s.group = 1;
    s.number = 23;
    s.title = "Main Status";
    s.attribute = 2;
    s.field_count = 7;
    s.text_count = 12;
    s.u_flag = 1;
    char lines[5][PRINT_TEXT_MAX];
    // The short form fills only the title line and returns 1, so the caller must not use the other
    // lines. The group is padded to two digits and the screen number to four.
    ASSERT_EQ(Screen_ident_lines(lines, &s, false), 1);
    EXPECT_EQ(std::string(lines[0]), std::string(Get_phrase(2616)) + " #01-0023  Main Status");
    ASSERT_EQ(Screen_ident_lines(lines, &s, true), 5);
    EXPECT_STREQ(lines[1], "Access type: Configuration");
    EXPECT_STREQ(lines[2], "Num of variable fields: 7");
    EXPECT_STREQ(lines[3], "Num of fixed fields: 12");
    EXPECT_STREQ(lines[4], "Refresh on clock: TRUE");
    // An attribute without a name of its own is printed as Unknown instead of failing.
    s.attribute = 7;
    s.u_flag = 0;
    Screen_ident_lines(lines, &s, true);
    EXPECT_STREQ(lines[1], "Access type: Unknown");
    EXPECT_STREQ(lines[4], "Refresh on clock: FALSE");
    EXPECT_EQ(Screen_ident_lines(lines, nullptr, true), 0);
}

TEST_F(Printing, VersionTextOfThisSoftware)
{
    EXPECT_STREQ(Print_version_text(), "R02.077");
}

TEST_F(Printing, PageSetupOkStoresModeAndGivenFactorsOnly)
{
    // Blanks around a factor are accepted.
    EXPECT_TRUE(Page_setup_accept(PRINT_SCALE, "2", " 3 "));
    EXPECT_EQ(print_mode, PRINT_SCALE);
    EXPECT_EQ(print_scale_x, 2);
    EXPECT_EQ(print_scale_y, 3);
    // An empty box keeps its factor.
    EXPECT_TRUE(Page_setup_accept(PRINT_SCALE, "", "4"));
    EXPECT_EQ(print_scale_x, 2);
    EXPECT_EQ(print_scale_y, 4);
    // A factor that is no whole number of 0 to 65535 changes nothing and says why.
    for (const char* bad : {"-1", "70000", "2x", "abc"}) {
        engine_test::log_lines.clear();
        EXPECT_FALSE(Page_setup_accept(PRINT_BEST_FIT, bad, "1")) << bad;
        EXPECT_EQ(print_mode, PRINT_SCALE);
        EXPECT_EQ(print_scale_x, 2);
        ASSERT_EQ(engine_test::log_lines.size(), 1u);
        EXPECT_EQ(engine_test::log_lines[0].rfind("ERROR: ", 0), 0u);
    }
}

TEST_F(Printing, CentreOnOwnerStaysOnScreen)
{
    struct c {
        int ox, oy, ow, oh, dw, dh, x, y;
    } cases[] = {
        {100, 100, 400, 300, 200, 100, 200, 200},
        {-300, -300, 400, 300, 200, 100, 0, 0},       // owner off the top left
        {1800, 1000, 400, 300, 200, 100, 1720, 980},  // clamped to the right and bottom edges
    };
    for (const auto& k : cases) {
        int x = -1, y = -1;
        Centre_on_owner(k.ox, k.oy, k.ow, k.oh, k.dw, k.dh, 1920, 1080, &x, &y);
        EXPECT_EQ(x, k.x);
        EXPECT_EQ(y, k.y);
    }
}

int pumped;
// Reports a served message each time, so it never ends the loop by itself; the third call sets the
// cancel flag as the dialog's button would.
bool Pump_then_cancel()
{
    ++pumped;
    if (pumped == 3) print_cancel = true;
    return true;
}
// Reports that no message is waiting, which ends the loop after one call.
bool Pump_nothing_waits()
{
    ++pumped;
    return false;
}

TEST_F(Printing, AbortProcedureServesMessagesUntilCancel)
{
    pumped = 0;
    EXPECT_TRUE(PrintAbortProc(false, Pump_then_cancel));
    EXPECT_EQ(pumped, 0);  // without the dialog nothing is pumped
    // An empty queue means carry on printing, so the result is true.
    EXPECT_TRUE(PrintAbortProc(true, Pump_nothing_waits));
    EXPECT_EQ(pumped, 1);
    pumped = 0;
    // The third call still returns true, so the loop must look at print_cancel after each message.
    // The false result is what stops the print job.
    EXPECT_FALSE(PrintAbortProc(true, Pump_then_cancel));
    EXPECT_EQ(pumped, 3);
}

}  // namespace

}  // namespace printing_test_file
