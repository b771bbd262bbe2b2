// The developer views: the decodings of the node records (rooftop, case and display-case
// controllers), the history heap walk with its cache, the page ranges of the history views and
// the marks of the stored image header.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/point_tables.h"
#include "diag/developer_views.h"
#include "diag/param_listings.h"
#include "diag/tests/console_fixture.h"
#include "history/hist_store.h"
#include "kernel/bytes.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace developer_views_test_file {

namespace {

// Fixture that plants raw records in the fresh database and reads back the text a view leaves in
// view_text_buf. Views are called directly, without the interpreter, so each test first writes the
// bytes, then calls the view, then compares lines.
class Views : public console_test::Console {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the database that Param_values points into. The
        // heap walk is cached, so it has to be forgotten here, and the 50 entries of 8 bytes are
        // zeroed so that every heap starts as unused.
        Console::SetUp();
        Reset_history_heap_view();
        std::memset(Param_values(hist_sram_heap_info), 0, 50 * 8);
    }
    void TearDown() override
    {
        Reset_history_heap_view();
        // The page limit is a global that a test may lower; the value taken when the fixture was
        // built is put back.
        max_flash_hist_pages = saved_pages_;
        Console::TearDown();
    }
    static std::vector<std::string> Lines()
    {
        // Line ends are dropped and a final one adds no extra element, so the size of the result
        // is the number of lines shown.
        std::vector<std::string> out;
        std::istringstream in(view_text_buf);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    static bool Has_line(const std::string& start)
    {
        // Only the start of a line is compared, so an expected text may leave out trailing
        // columns.
        for (const std::string& l : Lines())
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
    // Gives node point n of a point type an address (the slot is taken first, as the board-point
    // hook asks) and its raw record.
    static void Node(uint16_t bdpt, int n, int address, uint16_t record, const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(Db_putval(BP_NUM_NO_ADDR, bdpt, BPINDEX, n), AOK);
        ASSERT_EQ(Db_putval(address, bdpt, BPINDEX, n), AOK);
        // The record is padded with zeros to 64 bytes, so a test lists only the bytes it cares
        // about; more than 64 would overrun the copy. A failed ASSERT leaves this helper only, and
        // the test goes on.
        std::vector<uint8_t> r(64, 0);
        std::copy(bytes.begin(), bytes.end(), r.begin());
        ASSERT_EQ(Db_puta(r.data(), record, BPINDEX, n), AOK);
    }
    // A record of the RAM heap at pos: LDP, start index, length, then the data bytes.
    static void Heap_record(int pos, int ldp, int idx, const std::vector<uint8_t>& data)
    {
        uint8_t* heap = Param_values(hist_sram_heap);
        // The header is three little-endian 16-bit words, so a record takes 6 bytes plus its data.
        // With 20 data bytes at position 0 the next record belongs at 26.
        put_u16le(heap + pos, uint16_t(ldp));
        put_u16le(heap + pos + 2, uint16_t(idx));
        put_u16le(heap + pos + 4, uint16_t(data.size()));
        std::memcpy(heap + pos + 6, data.data(), data.size());
    }
    static void Heap_info(int heap, int start, int end, int updates, int prev = 0)
    {
        // Heaps are numbered from 1, with 8 bytes of information each. The first word packs the
        // start into its upper half and the end into its lower half; the update count and the
        // previous heap follow.
        uint8_t* info = Param_values(hist_sram_heap_info) + (heap - 1) * 8;
        put_u32le(info, uint32_t(start) << 16 | uint32_t(end));
        put_u16le(info + 4, uint16_t(updates));
        put_u16le(info + 6, uint16_t(prev));
    }
    uint16_t saved_pages_ = max_flash_hist_pages;
};

// Values are stored as little-endian integers and scaled by the view. In the 52X record 0x85, 0xFF
// is 0xFF85, or -123 as a signed number, and shows as -12.3; 0x2C, 0x01 is 300 and shows as 30.0.
TEST_F(Views, NodeRecordsAreDecodedByTheirLayout)
{
    // 52X at node point 3, DM at 4, nothing at 5, a rooftop unit at 6.
    Node(dbsy_octl_52_bdpt_num, 3, 17, octl_52_current_value,
         {0x85, 0xFF, 0x14, 0x00, 0x00, 0x00, 2, 1, 55, 0, 0x2C, 0x01, 0, 0, 0, 0, 0x0A, 0x00});
    // Temperatures are in tenths here: 0x9C, 0xFF is -100, shown as -10.0. The defrost time counts
    // minutes of the day, so 0xF2, 0x02 is 754, which is 12 * 60 + 34 and shows as 12:34.
    Node(dbsy_octl_dm_bdpt_num, 4, 42, octl_dm_current_value,
         {9, 3, 0, 7, 8, 1, 0x02, 0x01, 0x9C, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF2, 0x02,
          0x10, 0x00, 25});
    // The update record uses hundredths, unlike the current values: 0x06, 0xFF is -250, shown as
    // -2.50, and 0xF4, 0x01 is 500, shown as 5.00. The time 0xD2, 0x04 is printed as the plain
    // number 1234.
    Node(dbsy_octl_dm_bdpt_num, 7, 43, octl_dm_update_value,
         {0x01, 0x00, 0x06, 0xFF, 0xF4, 0x01, 0, 0, 1, 2, 3, 4, 5, 6, 7, 3, 0xD2, 0x04, 0x02, 0x00});
    // The last byte holds the ro_ flags from the lowest bit up: 0x85 sets bits 0, 2 and 7, which
    // are ro_fan, ro_cool1 and ro_heat3. The four bytes from 0x12 to 0x78 hold the single states
    // 22 to 29, upper half first. In 0x35 the upper half is st_hvac = 3 and the lower half carries
    // the oi_ flags.
    Node(dbsy_octl_rt_bdpt_num, 6, 9, octl_rtc_current_value,
         {0xC7, 0x01, 0, 0, 0, 0, 0xF6, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x35, 0x85});
    // The rooftop view finds the name through the air handler number: node 6 points to unit 2,
    // whose name is set next. Node 5 has neither, so its heading shows a blank name and zeros.
    ASSERT_EQ(Db_putval(2, octl_rtc_ah_num, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_puts("AHU TWO", hvac_unit_name, 2), AOK);

    struct row {
        void (*view)(int, int, int);
        int n;
        std::vector<std::string> lines;
    };
    const row rows[] = {
        {View_case_node_value, 3,
         {"Node Address: 017", "Node Type:    QRC 52X", "01: Case Temp       = -12.3", "02: Target Temp     = 2.0  ",
          "04: Regulator State = 2    ", "05: Ready to Skip Defrost = 1    ", "06: Valve OD        = 55   ",
          "07: Gas Temp        = 30.0 ", "10: Superheat Ref   = 1.0  "}},
        {View_case_node_value, 4,
         {"Node Address: 042", "Node Type:    Brevane", "01: Case Temp      = -10.0", "10: Last Defrost Time   = 12:34",
          "11: Last Defrost Length = 25 mins.", "12: Case Stat = 258    16:Vv Cycl = 7  ",
          "13: Alrm Stat = 16     17:AS Cycl = 8  ", "14: Dig Status= 3      18:Df Sync = 1  ",
          "15: Ver No.   = 9  "}},
        {View_case_node_value, 5, {"Node Address: 000", "Node Type:    Not Applicable"}},
        {View_dm_update_value, 7,
         {"Node Address: 043", "01: Need Update      = 1", "02: Target Temp (C)  = -2.50", "03: Dewpoint (C)     = 5.00 ",
          "05: Defrost Sync   = 1", "12: Day of Week    = 3", "13: Current Time   = 1234", "14: Alarm Override = 2"}},
        {View_rtc_value, 6,
         {"Name: AHU TWO       address: 09   AH: 02", " 1:ro_fan   =1      17:oi_fan   =1    ",
          " 2:ro_damper=0      18:oi_cool1 =0    ", " 3:ro_cool1 =1      19:oi_3     =1    ",
          " 5:ro_cool3 =0      21:st_hvac  =3    ", " 6:ro_heat1 =0      22:st.fan   =1    ",
          " 8:ro_heat3 =1      24:st.cool2 =3    ", " 9:zone1_hum=45.5   25:st.cool3 =4    ",
          "12:zone1_tmp=-1.0   28:st.heat2 =7    ", "13:zone2_tmp=0.0    29:st.heat3 =8     "}},
        {View_rtc_value, 5, {"Name:               address: 00   AH: 00"}},
    };
    for (const row& r : rows) {
        r.view(1, r.n, 1);
        for (const std::string& l : r.lines) EXPECT_TRUE(Has_line(l)) << "node " << r.n << ": " << l << "\n" << view_text_buf;
    }
}

TEST_F(Views, HeapViewWalksOnceAndMapsTheRecordBytes)
{
    std::vector<uint8_t> data(20);
    // Byte i holds 100 + i, so each printed value tells which data byte it came from.
    for (int i = 0; i < 20; ++i) data[size_t(i)] = uint8_t(100 + i);
    Heap_record(0, 7, 450, data);
    Heap_record(26, 9, 0, {1, 2, 3});
    // The end is 35 because the first record takes 6 + 20 bytes and the second 6 + 3.
    Heap_info(1, 0, 35, 5, 4);

    View_history_heap(1, 7, 1);
    const std::vector<std::string> l = Lines();
    // The size is asserted first, because the lines below are read by index.
    ASSERT_GE(l.size(), 17u) << view_text_buf;
    EXPECT_EQ(l[0], "heap   :  this =    01   prev    =    04");
    EXPECT_EQ(l[1], "datagap:  data = 00000   gap     = 00035");
    EXPECT_EQ(l[2], "counts :  LDP  =   002   updates = 00005");
    EXPECT_EQ(l[3], "LDP's  :  1st  =   007   final   =   009");
    EXPECT_EQ(l[4], "LDP 007:  loc  = 00000   idx,len 450,020");
    EXPECT_EQ(l[6], " 400 401 402 403 404 405 406 407 408 409");
    EXPECT_EQ(l[12], "   .   .   .   .   .   .   .   .   .   .");  // 440..449
    // The 20 bytes start at index 450 and fill 450 to 469, so the rows before and after them show
    // dots only.
    EXPECT_EQ(l[13], " 100 101 102 103 104 105 106 107 108 109");  // 450..459
    EXPECT_EQ(l[15], "   .   .   .   .   .   .   .   .   .   .");  // 470..479
    EXPECT_EQ(History_heap_walk_count(), 1);

    // Hundred 6 from index 450: positions 500 to 511 only.
    View_history_heap(1, 7, 6);
    const std::vector<std::string> last = Lines();
    EXPECT_EQ(last[6].substr(0, 8), " 500 501");
    // Ten lines are eight of heading and two of values: a full row for 500 to 509 and a short one
    // with two places for 510 and 511.
    ASSERT_EQ(last.size(), 10u) << view_text_buf;
    EXPECT_EQ(last[9], "   .   .");
    EXPECT_EQ(History_heap_walk_count(), 1) << "the same heap without new samples is walked once";

    // Looking for another LDP in the same heap is answered from the cached walk. A missing one is
    // reported as such and is not an error.
    View_history_heap(1, 8, 1);
    EXPECT_TRUE(Has_line("LDP 008: (not in heap)"));
    // Raising the update count from 5 to 6 makes the cached walk stale. The total of 2 below
    // therefore covers this new walk only, and shows that the search for LDP 8 added none.
    Heap_info(1, 0, 35, 6, 4);
    View_history_heap(1, 9, 1);
    EXPECT_EQ(History_heap_walk_count(), 2);
    EXPECT_TRUE(Has_line("LDP 009:  loc  = 00026   idx,len 000,003"));
}

TEST_F(Views, HeapViewReportsUnusedHeapsAndBadWalks)
{
    // The zeroed information from SetUp marks the heaps as unused. The message names the kind of
    // memory, SRAM for heap 1 and flash for heap 3.
    View_history_heap(1, 1, 1);
    EXPECT_STREQ(view_text_buf, "\nSRAM heap 1 is not used");
    View_history_heap(3, 1, 1);
    EXPECT_STREQ(view_text_buf, "\nFlash heap 3 is not used");
    Heap_record(0, 7, 0, {1});
    // The first record is 6 + 1 bytes long, so this one sits at 7 and ends at 15. LDP 0 is not
    // valid, so the walk reports its position, index and length, even though the LDP asked for
    // comes before it.
    Heap_record(7, 0, 5, {1, 2});
    Heap_info(1, 0, 15, 1);
    View_history_heap(1, 7, 1);
    EXPECT_NE(std::string(view_text_buf).find("***** ERROR *****\nBad LDP 0 at loc 7\n(idx=5 len=2)"), std::string::npos)
        << view_text_buf;
}

TEST_F(Views, HistoryPagesStopAtTheEndOfTheirStore)
{
    max_flash_hist_pages = 10;
    struct row {
        int store, page;
        int first, last;
    };
    // A view shows up to 16 pages. Store 1 ends at page 600; pages of store 2 are numbered from
    // 2001, so with a limit of 10 the last is 2010, and asking for page 5 gives 2005 to 2010.
    const row rows[] = {{1, 595, 595, 600}, {1, 1, 1, 16}, {2, 1, 2001, 2010}, {2, 5, 2005, 2010}};
    for (const row& r : rows) {
        View_history_pages(r.store, r.page, 1);
        const std::vector<std::string> l = Lines();
        // Two heading lines come before the pages: 595 to 600 are six pages, so eight lines.
        ASSERT_EQ(int(l.size()), 2 + r.last - r.first + 1) << view_text_buf;
        EXPECT_EQ(std::stoi(l[2].substr(0, 5)), r.first);
        EXPECT_EQ(std::stoi(l.back().substr(0, 5)), r.last);
    }
    // The columns stop at their end as well: from 526 only 526, 527 and 528 are left.
    View_history_pages(1, 1, 526);
    const std::vector<std::string> l = Lines();
    EXPECT_EQ(l[0], " Page  LDP  526 527 528");
    EXPECT_EQ(l[1], "_____ ____  ___ ___ ___");
    EXPECT_EQ(l[2], "    1    0    0   0   0");  // no creation time: logged point 0

    View_history_page_headers(1, 1, 1);
    EXPECT_EQ(Lines()[2], "    1    0      0  Cre");
    // The header view shows five pages, and stops at the end of the store too.
    const struct {
        int page;
        std::vector<int> shown;
    } header_rows[] = {{1, {1, 2, 3, 4, 5}}, {598, {598, 599, 600}}};
    for (const auto& r : header_rows) {
        View_history_page_headers(1, r.page, 1);
        std::vector<int> shown;
        // Each page has one line with "Cre", so collecting the numbers of those lines gives the
        // pages shown.
        for (const std::string& line : Lines())
            if (line.find("Cre") != std::string::npos) shown.push_back(std::stoi(line.substr(0, 5)));
        EXPECT_EQ(shown, r.shown) << view_text_buf;
    }
}

TEST_F(Views, ImageHeaderMarksWhatDiffersFromThisProgram)
{
    uint8_t saved[256];
    // The test writes into the live image header, so its first 256 bytes are kept and put back at
    // the end.
    std::memcpy(saved, db_image, sizeof saved);
    put_u32le(db_image + IMG_SIGNATURE, 1234);
    // The version is set to the current one on purpose: a value that agrees is printed alone,
    // while one that differs gets a star and both numbers, stored then expected, as in "*4/5".
    put_u32le(db_image + IMG_VERSION, IMG_VERSION_CURRENT);
    db_image[IMG_SCHEME_NUM] = 4;
    // Eight bytes are copied without a terminator. The bell and the \x01 cannot be printed, and
    // the view shows a blank for each.
    std::memcpy(db_image + IMG_BOOT_MSG, "boot\aok\x01", 8);
    View_sram_layout(1, 1, 1);
    const std::vector<std::string> l = Lines();
    ASSERT_GE(l.size(), 12u);
    EXPECT_EQ(l[0].substr(0, 14), "signature     ");
    EXPECT_EQ(l[0].substr(22), ":*1234/90832478");
    EXPECT_EQ(l[1].substr(22), ": 2077");
    EXPECT_EQ(l[4].substr(22), ":*4/5");
    EXPECT_TRUE(Has_line("boot:boot ok "));
    // With an older scheme number the stored directory is not decoded; the view answers with one
    // message instead.
    View_stored_pdef(1, 1, 1);
    EXPECT_STREQ(view_text_buf, "Obsolete SRAM scheme 4 (v2.77)");
    std::memcpy(db_image, saved, sizeof saved);
}

TEST_F(Views, TableNamesEveryViewButTheSpareOne)
{
    // Numbers 1 to 17 have a view except 16, and the numbers just outside, 0 and 18, give null.
    for (int n = 1; n <= 17; ++n) EXPECT_EQ(View_of(n) != nullptr, n != 16) << n;
    EXPECT_EQ(View_of(0), nullptr);
    EXPECT_EQ(View_of(18), nullptr);
    View_of(10)->func(1, 1, 1);
    EXPECT_GT(std::strlen(view_text_buf), 0u);
}

}  // namespace

namespace {

TEST_F(Views, StoredDirectoryOfAFreshImageMarksNothing)
{
    uint8_t saved[DB_IMAGE_HEADER_SIZE];
    std::memcpy(saved, db_image, sizeof saved);
    Db_describe_layout();  // the directory and header as a save writes them
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
    // Db_pidx counts from 0 while the view counts stored parameters from 1.
    const int acct = Db_pidx(syst_acct_codes) + 1;
    // Parameters of none, one, two and three dimensions alike: an absent dimension is stored as 1.
    int shown = 0;
    // A parameter with an empty text is skipped here, but the count after the loop must reach
    // PARAM_COUNT, so a single empty one still fails the test.
    for (int k = 1; k <= PARAM_COUNT; ++k) {
        View_stored_pdef(1, k, 1);
        if (view_text_buf[0] == 0) continue;
        ++shown;
        ASSERT_EQ(view_text_buf[0], ' ') << view_text_buf;
        ASSERT_EQ(std::strchr(view_text_buf, '*'), nullptr) << "stored parameter " << k << ": " << view_text_buf;
    }
    EXPECT_EQ(shown, PARAM_COUNT);

    // A stored count that differs is marked before it and in column 0 (the account codes are
    // 7 x 66 x 1).
    View_stored_pdef(1, acct, 1);
    const std::string fresh = view_text_buf;
    EXPECT_EQ(fresh.substr(18), " 01 0007 0066 001") << fresh;
    // The third dimensions are 16-bit entries, so the entry of stored parameter acct lies 2 *
    // (acct - 1) bytes in.
    uint8_t* dim3 = Db_stored_value(parm_dim3) + 2 * (acct - 1);
    put_u16le(dim3, 2);
    View_stored_pdef(1, acct, 1);
    std::string marked = fresh;
    marked[0] = '*';
    // The third count occupies columns 32 to 34, so its mark replaces the blank in column 31.
    marked[31] = '*';
    marked.replace(32, 3, "002");
    EXPECT_EQ(view_text_buf, marked);
    // The changed dimension is overwritten by describing the layout again; only then is the saved
    // header copied back.
    Db_describe_layout();
    std::memcpy(db_image, saved, sizeof saved);
}

TEST_F(Views, DisplayPageHeaderLines)
{
    // Display page 2: retrieval 2001-09-09 01:46:40 UTC, no begin time, end a minute after the
    // retrieval, data point 321, rate 15, status 3.
    uint8_t* h = Param_values(hist_disp_page_buf) + 528;
    // Each display page takes 528 bytes, so page 2 starts at 528. The begin time at offset 4 stays
    // 0 and must print as dashes.
    std::memset(h, 0, 16);
    put_u32le(h, 1000000000);
    put_u32le(h + 8, 1000000060);
    put_u16le(h + 12, 321);
    h[14] = 15;
    h[15] = 3;
    const char* const expect[] = {"Ret 09/09/01 01:46:40  DP:  321", "Beg ----------------- Rate:  15",
                                  "End 09/09/01 01:47:40 Status: 3"};
    for (int line = 1; line <= 3; ++line) {
        View_display_page_header(2, line, 1);
        EXPECT_STREQ(view_text_buf, expect[line - 1]);
    }
    // Page 1 is still all zero, so its retrieval time prints as dashes, and it is labelled LDP
    // where page 2 says DP.
    View_display_page_header(1, 1, 1);
    EXPECT_STREQ(view_text_buf, "Ret ----------------- LDP:    0");
    std::memset(h, 0, 16);
}

TEST_F(Views, RooftopSecondAndThirdRecords)
{
    // Scales differ within one record: 0xF4, 0x01 is 500 and shows as 50.0, the CO2 level 0x20,
    // 0x03 is a plain 800, and the versions are unsigned hundredths, so 0xFF, 0xFF shows as 655.35
    // and not as a negative number.
    Node(dbsy_octl_rt_bdpt_num, 6, 9, octl_rtc_current_value2,
         {0xF4, 0x01, 0x9C, 0xFF, 0x20, 0x03, 0xDC, 0x00, 0xFF, 0xFF, 0x02, 0x01, 0x64, 0x00, 0x00, 0x00, 0xEE,
          0x02, 0xF8, 0x02, 0x02, 0x03});
    // The third record is written directly, since Node has already given node 6 its address. Its
    // values are signed tenths: 0xEC, 0xFF is -20 and shows as -2.0.
    std::vector<uint8_t> third = {0xBC, 0x02, 0xB2, 0x02, 0xA8, 0x02, 0xEC, 0xFF, 1};
    ASSERT_EQ(Db_puta(third.data(), octl_rtc_current_value3, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(2, octl_rtc_ah_num, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_puts("AHU TWO", hvac_unit_name, 2), AOK);

    View_rtc_value2(1, 6, 1);
    // The whole text is compared, so the padding after each value and the final line end count
    // too.
    EXPECT_STREQ(view_text_buf, "Name: AHU TWO       address: 09   AH: 02\n\n"
                                " 1: Fan speed     = 50.0 \n"
                                " 2: Damper speed  = -10.0\n"
                                " 3: CO2 level     = 800  \n"
                                " 4: on board temp = 22.0 \n"
                                " 5: HW Version    = 655.35\n"
                                " 6: SW Version    = 2.58 \n"
                                " 7: In Enthalpy   = 10.0 \n"
                                " 8: Out Enthalpy  = 0.0  \n"
                                " 9: Cool Target 1 = 75.0 \n"
                                "10: Cool Target 2 = 76.0 \n"
                                "11: Cool Target 3 = 77.0 \n");
    View_rtc_value3(1, 6, 1);
    EXPECT_STREQ(view_text_buf, "Name: AHU TWO       address: 09   AH: 02\n\n"
                                "1: Heat Target 1 = 70.0 \n"
                                "2: Heat Target 2 = 69.0 \n"
                                "3: Heat Target 3 = 68.0 \n"
                                "4: Dewpoint      = -2.0 \n"
                                "5: Fan Lockout   = 1    \n");
}

TEST_F(Views, TaskViewsListFromTheirFirstLine)
{
    // The task table from task 40 holds the last two tasks, neither of which exists.
    View_task_table(1, 40, 1);
    EXPECT_STREQ(view_text_buf, "  40:           0.000    0.000 No   0  0\n"
                                "  41:           0.000    0.000 No   0  0\n");
    View_task_table(1, 1, 1);
    // A listing from task 1 is cut at 18 lines, whereas the one from task 40 ended early with the
    // table.
    EXPECT_EQ(Lines().size(), 18u);
    EXPECT_EQ(Lines()[0].substr(2, 8), "01: MAST");
    // Nothing is running outside a task: no stack and no queue line.
    View_task_queue(1, 1, 1);
    EXPECT_STREQ(view_text_buf, "");
}

}  // namespace

}  // namespace developer_views_test_file
