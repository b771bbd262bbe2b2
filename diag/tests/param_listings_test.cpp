// Parameter descriptions, lists, watch values, index labels and the variable table: headings,
// value tables of one, two and three dimensions, text and raw parameters, masked access codes,
// and every text bounded by its buffer and its width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Database/pdef.h"
#include "Database/pnum.h"
#include "diag/service/alt_screens.h"
#include "diag/param_listings.h"
#include "diag/service/param_screens.h"
#include "diag/tests/console_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace param_listings_test_file {

namespace {

using engine_test::Store;

// An empty line between two others is kept, which the search for group gaps relies on, while a
// newline at the very end adds no line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    std::string l;
    while (std::getline(s, l)) out.push_back(l);
    return out;
}

class ParamListings : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        Build_variable_order();
        // Indexes count from one, so this points each dimension at its first element; the zeros
        // from the member's initializer would not.
        for (int32_t& i : dims.index) i = 1;
    }
    // Drops the return value of Describe_param, so a test that needs the page step calls that
    // function directly. The default selected of -1 leaves the heading without highlight marks,
    // which keeps its columns countable.
    std::string Describe(int pnum, int rows = 24, int width = 40, int selected = -1)
    {
        std::vector<char> buf(4026);
        Describe_param(buf.data(), selected, "Param:", pnum, rows, width, int(buf.size()), &dims);
        return buf.data();
    }
    // The lines of the value table (after the rule).
    std::vector<std::string> Table(int pnum, int rows = 24, int width = 40)
    {
        // Six heading lines come first: number, grps, rows, cols, name and rule. A text with no
        // more than those gives an empty vector, so a caller's size check fails before it reads a
        // line.
        std::vector<std::string> l = Lines(Describe(pnum, rows, width));
        return l.size() > 6 ? std::vector<std::string>(l.begin() + 6, l.end()) : std::vector<std::string>{};
    }
    std::string Watch(int pnum, int width = 41)
    {
        // The buffer is exactly width characters, so the text can be at most width - 1 long before
        // its NUL.
        std::vector<char> out(size_t(width), 0);
        Format_watch_value(out.data(), uint16_t(pnum), width, &dims);
        return out.data();
    }
    // n is the zero-based position of the dimension within the parameter, and value is the
    // one-based index. The slot belongs to the dimension id, so parameters that share a dimension
    // share its index too. The parameter must exist, because Db_pidx gives a negative number for
    // an unknown one.
    void Set_index(int pnum, int n, int value) { dims.index[pdef[Db_pidx(pnum)].dim_ids[n]] = value; }
    alt_dim_array dims{};
};

TEST_F(ParamListings, HeadingLinesPutTheNumberAtColumn13AndTheNameOnLine4)
{
    struct row {
        uint16_t pnum;
        const char* type;
    };
    const row rows[] = {
        {4900, "BYTE"}, {syst_store_name, "STR_16"}, {audu_ymdhm_auth, "ARR_5"},
        {refr_rack_pattern1, "WORD"}, {info_task_last_execute_time, "INT"},
    };
    for (const row& r : rows) {
        const std::vector<std::string> l = Lines(Describe(r.pnum));
        ASSERT_GE(l.size(), 6u) << r.pnum;
        char number[8];
        std::snprintf(number, sizeof number, "%04d", int(r.pnum));
        EXPECT_EQ(l[0].substr(13, 4), number) << l[0];
        EXPECT_NE(l[0].find(r.type), std::string::npos) << l[0];
        EXPECT_EQ(l[1].rfind(" grps: ", 0), 0u);
        EXPECT_EQ(l[2].rfind(" rows: ", 0), 0u);
        EXPECT_EQ(l[3].rfind(" cols: ", 0), 0u);
        // Adding 31 blanks and then cutting to 31 characters makes both cases comparable: a short
        // name is checked with its padding, a long one by its first 31 characters.
        EXPECT_EQ(l[4].substr(0, 31), std::string(Pdef_name(Db_pidx(r.pnum))).append(31, ' ').substr(0, 31));
        EXPECT_EQ(l[5], std::string(40, '_'));
    }
}

TEST_F(ParamListings, HeadingHighlightsTheSelectedItemAndNamesNoParameterInOneLine)
{
    // A selected item stands between "\aH" and "\a". Item 0 is the number, 8 the type and 2 the
    // current index on the rows line.
    EXPECT_NE(Describe(4900, 24, 40, 0).find("\aH4900\a"), std::string::npos);
    EXPECT_NE(Describe(4900, 24, 40, 8).find("\aHBYTE \a"), std::string::npos);
    EXPECT_NE(Describe(4900, 24, 40, 2).find("\aH1\a of "), std::string::npos);
    // An unknown number gives only the title, blanks up to column 13 and the number padded to four
    // digits, with no line end after it.
    EXPECT_EQ(Describe(999), "Param:       0999");
    EXPECT_EQ(Describe(1002 + 8000), "Param:       9002");
}

TEST_F(ParamListings, OneDimensionalTableStartsAtTheCurrentIndex)
{
    Store<uint8_t>(4900, 0, 7);
    Store<uint8_t>(4900, 1, 8);
    Store<uint8_t>(4900, 2, 9);
    Set_index(4900, 0, 2);
    const std::vector<std::string> t = Table(4900);
    ASSERT_EQ(t.size(), 2u);
    // Index 2 is offset 1, which holds 8. The label "2: " is followed by the value right-aligned
    // in three columns, and only elements 2 and 3 remain to be listed.
    EXPECT_EQ(t[0], "2:   8");
    EXPECT_EQ(t[1], "3:   9");
    EXPECT_NE(Describe(4900).find(" rows: 3       2 of    3"), std::string::npos);
}

TEST_F(ParamListings, TwoDimensionalTableHasOneRowPerFirstIndexFromTheCurrentColumn)
{
    const pdef_rec& d = pdef[Db_pidx(refr_rack_pattern1)];
    const int cols = dim_table[d.dim_ids[1]].count;
    ASSERT_GE(cols, 3);
    // Offsets count from zero and row by row: (2 - 1) * cols + (3 - 1). With 3 columns that would
    // be offset 5.
    Store<uint16_t>(refr_rack_pattern1, 1 * cols + 2, 4242);  // element (2, 3)
    // Fills the neighbour (2, 4) as well, if row 2 has a fourth column. With exactly 3 columns,
    // offset 6 is not below 6, so element (2, 3) is written again instead of the first one of row
    // 3.
    Store<uint16_t>(refr_rack_pattern1, 1 * cols + 3 < cols * 2 ? 1 * cols + 3 : 1 * cols + 2, 4242);
    Set_index(refr_rack_pattern1, 0, 2);
    Set_index(refr_rack_pattern1, 1, 3);
    const std::vector<std::string> t = Table(refr_rack_pattern1, 24, 200);
    ASSERT_GE(t.size(), 3u);
    // The row label "2: " takes three columns; headings and values take five and a blank.
    EXPECT_EQ(t[0].substr(0, 15), "       3     4 ") << "headings from the current column";
    EXPECT_EQ(t[1].substr(0, 15), "   _____ _____ ") << t[1];
    // rfind with position 0 can match only at the start of the line, so this finds the row
    // labelled 2 and not a line with "2:" further on.
    auto row = std::find_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("2:", 0) == 0; });
    ASSERT_NE(row, t.end());
    std::stringstream s(row->substr(2));
    int first = 0;
    s >> first;
    EXPECT_EQ(first, 4242) << *row;
    EXPECT_EQ(t[2].rfind("2:", 0), 0u) << "rows start at the current first index";
}

TEST_F(ParamListings, ThreeDimensionalTableSeparatesGroupsByAnEmptyLine)
{
    const int pidx = Db_pidx(rfcp_unld_pct);
    const pdef_rec& d = pdef[pidx];
    ASSERT_EQ(d.dim_count, 3);
    const int rows = dim_table[d.dim_ids[1]].count;
    const int cols = dim_table[d.dim_ids[2]].count;
    // One whole group is rows * cols elements, so this offset is the first element of group 2.
    Store<uint8_t>(rfcp_unld_pct, uint32_t(rows * cols), 77);  // element (2, 1, 1)
    // The limits are far larger than the defaults so that the table goes on past group 1 and its
    // gap can be found.
    const std::vector<std::string> t = Table(rfcp_unld_pct, 10000, 4000);
    const std::string head = Describe(rfcp_unld_pct);
    EXPECT_NE(head.find(std::string(" grps: ") + dim_table[d.dim_ids[0]].name), std::string::npos) << head;
    auto gap = std::find(t.begin(), t.end(), std::string());
    ASSERT_NE(gap, t.end());
    ASSERT_NE(gap + 1, t.end());
    EXPECT_EQ((gap + 1)->rfind("2,1:  77 ", 0), 0u) << *(gap + 1);
    EXPECT_EQ(t[2].rfind("1,1: ", 0), 0u) << t[2];
    EXPECT_EQ(int(gap - t.begin()), 2 + rows) << "headings, their rule and the rows of group 1";
}

TEST_F(ParamListings, TextParameterShowsItsCharactersUpToTheNul)
{
    const pdef_rec& d = pdef[Db_pidx(syst_store_name)];
    // Clearing the whole element first supplies the NUL, since the copy below brings only the 11
    // letters, and removes any longer text left from before.
    std::memset(d.value, 0, d.esize);
    std::memcpy(d.value, "Main Street", 11);
    const std::vector<std::string> t = Table(syst_store_name);
    ASSERT_EQ(t.size(), 1u);
    // The table pads the 11 characters to 15, whereas the watch text below adds a single blank
    // after the value.
    EXPECT_EQ(t[0], "Main Street    ") << "padded to the value width";
    EXPECT_EQ(Watch(syst_store_name), "4829=Main Street ");
}

TEST_F(ParamListings, RawParameterShowsItsBytesUnderTheirNames)
{
    const pdef_rec& d = pdef[Db_pidx(audu_ymdhm_auth)];
    for (int i = 0; i < 5; ++i) d.value[i] = uint8_t(20 + i);
    const std::vector<std::string> t = Table(audu_ymdhm_auth, 24, 200);
    ASSERT_GE(t.size(), 3u);
    EXPECT_NE(t[0].find(" YR MON DAY  HR MIN"), std::string::npos) << t[0];
    EXPECT_NE(t[1].find("___ ___ ___ ___ ___"), std::string::npos) << t[1];
    EXPECT_NE(t[2].find(" 20  21  22  23  24"), std::string::npos) << t[2];
    // Byte index 4 of element 1: the byte index follows the dimension index.
    dims.index[0] = 4;
    // Slot 0 of the index array is the byte index, also counted from one: byte 4 is d.value[3],
    // which holds 23, and the text runs on with 24 and the bytes after it.
    EXPECT_EQ(Watch(audu_ymdhm_auth).substr(0, 18), "5104(1)(4)=23 24 0");
}

TEST_F(ParamListings, AccessCodesAreMaskedInDescriptionsAndWatchValues)
{
    const pdef_rec& d = pdef[Db_pidx(syst_auth_codes)];
    // Each element gets the same number, so a single one shown unmasked would be found in the
    // text.
    for (uint32_t e = 0; e < Pdef_element_count(Db_pidx(syst_auth_codes)); ++e) Store<int32_t>(syst_auth_codes, e, 98765);
    const std::string text = Describe(syst_auth_codes, 10000, 4000);
    EXPECT_EQ(text.find("98765"), std::string::npos) << text;
    // Without this check an empty table would pass as well, because it does not contain the number
    // either.
    EXPECT_NE(text.find("****"), std::string::npos) << text;
    EXPECT_EQ(Watch(syst_auth_codes).find("98765"), std::string::npos);
    EXPECT_NE(Watch(syst_auth_codes).find("****"), std::string::npos);
    (void)d;
}

TEST_F(ParamListings, EveryTextStaysInsideItsBufferAndWidth)
{
    constexpr char CANARY = '\x5A';
    // Takes every 37th parameter as a sample, which keeps the run short over all the sizes and
    // widths below.
    for (int pidx = 0; pidx < PARAM_COUNT; pidx += 37) {
        const int pnum = pdef[pidx].pnum;
        for (int size : {1, 2, 41, 60, 300, 4026}) {
            for (int width : {10, 40}) {
                // The 16 extra bytes lie behind the size the function is told, so a write past its
                // limit changes a canary.
                std::vector<char> buf(size_t(size) + 16, CANARY);
                Describe_param(buf.data(), -1, "Title longer than its room", pnum, 24, width, size, &dims);
                EXPECT_LT(std::strlen(buf.data()), size_t(size));
                EXPECT_TRUE(std::all_of(buf.begin() + size, buf.end(), [](char c) { return c == CANARY; }));
                if (size == 4026) {
                    const std::vector<std::string> l = Lines(buf.data());
                    // The width is checked on the table lines alone; the six heading lines before
                    // them are not measured.
                    for (size_t i = 6; i < l.size(); ++i) EXPECT_LE(int(l[i].size()), width) << pnum << ": " << l[i];
                    EXPECT_LE(int(l.size()), 24);
                }
                // The previous call overwrote the buffer, so it is filled again before the next
                // function is tried.
                std::fill(buf.begin(), buf.end(), CANARY);
                // The odd sizes 1 and 41 pass null and so ask for the database table; the even
                // ones pass the indexes and get the screen list.
                List_params(buf.data(), size % 2 ? nullptr : &dims, pnum, 24, size);
                EXPECT_LT(std::strlen(buf.data()), size_t(size));
                EXPECT_TRUE(std::all_of(buf.begin() + size, buf.end(), [](char c) { return c == CANARY; }));
                std::fill(buf.begin(), buf.end(), CANARY);
                // The smaller of the two numbers is the room given: size 41 with width 10 allows 9
                // characters and the NUL. The canaries are then checked from that limit on, not
                // from size.
                Format_watch_value(buf.data(), uint16_t(pnum), std::min(size, width), &dims);
                EXPECT_LT(int(std::strlen(buf.data())), std::min(size, width));
                EXPECT_TRUE(std::all_of(buf.begin() + std::min(size, width), buf.end(), [](char c) { return c == CANARY; }));
            }
        }
    }
}

TEST_F(ParamListings, WatchValueStartsWithTheNumberAndIndexes)
{
    const pdef_rec& d = pdef[Db_pidx(refr_rack_pattern1)];
    const int cols = dim_table[d.dim_ids[1]].count;
    Store<uint16_t>(refr_rack_pattern1, uint32_t(cols + 2), 4242);
    Store<uint16_t>(refr_rack_pattern1, uint32_t(cols + 3), 17);
    Set_index(refr_rack_pattern1, 0, 2);
    Set_index(refr_rack_pattern1, 1, 3);
    EXPECT_EQ(Watch(refr_rack_pattern1).rfind("1013(2)(3)=4242 17 ", 0), 0u) << Watch(refr_rack_pattern1);
    // "1013(2)(3)=" is already 11 characters, so with a width of 12 the number and indexes use up
    // the room and no value follows.
    EXPECT_EQ(int(Watch(refr_rack_pattern1, 12).size()), 11);

    const int float_pidx = Db_pidx(rfsg_mlc_target_offst);
    ASSERT_EQ(pdef[float_pidx].storage, DB_FLOAT);
    // A DB_FLOAT value is stored here as a whole number of tenths, so 215 reads as 21.5.
    Store<int16_t>(rfsg_mlc_target_offst, 0, 215);
    EXPECT_EQ(Watch(rfsg_mlc_target_offst), "1123=21.5 ");
    // The whole part of -5 tenths is 0, which has no sign of its own; the text must still show the
    // minus.
    Store<int16_t>(rfsg_mlc_target_offst, 0, -5);
    EXPECT_EQ(Watch(rfsg_mlc_target_offst), "1123=-0.5 ");
    EXPECT_NE(Describe(rfsg_mlc_target_offst).find("-0.5"), std::string::npos);

    EXPECT_EQ(Watch(999), "Invalid Watch Parameter");
    // A width of 8 leaves 7 characters, which is just the first word of the message.
    EXPECT_EQ(Watch(999, 8), "Invalid");
}

TEST_F(ParamListings, IndexLabelsOfTheNamedDimensions)
{
    struct row {
        int pnum, dim, index, width, column;
        bool heading;
        const char* label;
        // The expected return value: the number of separator characters that go with the label.
        int sep;
    };
    // In dimension 36 a row label is filled with blanks on its right to ten characters and a
    // heading on its left, and index 8, which has no name, shows its number. In dimension 151 a
    // row label is cut to column - 1 characters, 19 for a column of 20, but a heading is just the
    // number padded to the index width.
    const row rows[] = {
        {info_task_last_execute_time, -1, 1, 1, 8, false, "DDHHMMSS", 2},
        {4900, -1, 1, 1, 3, false, "", 2},
        {syst_auth_codes, 36, 2, 1, 5, false, "COMPLETE  ", 2},
        {syst_auth_codes, 36, 3, 1, 5, false, "REFRIG_ALL", 2},
        {syst_auth_codes, 36, 7, 1, 5, true, "    ALARMS", 2},
        {syst_auth_codes, 36, 8, 1, 5, false, "8", 2},
        {4900, 174, 3, 1, 5, false, "SAVED  ", 2},
        {4900, 201, 10, 2, 5, false, "BLOCKS UPLOADED ", 2},
        {4900, 210, 30, 3, 5, false, " 30(ANLG )", 2},
        {4900, 210, 208, 3, 5, false, "208(*****)", 2},
        {4900, 115, 1, 1, 5, false, "", 0},
        {4900, 151, 1, 4, 20, false, "1000 parm_offset VL", 1},
        {4900, 151, 3012, 4, 20, false, "---- (ROW 3012, UND", 1},
        {4900, 151, 5, 4, 20, true, "   5", 1},
        {4900, 99, 5, 3, 5, false, "  5", 2},
    };
    for (const row& r : rows) {
        char out[80];
        // Starts as true so that a label which clears it would be noticed; the case after the loop
        // is one that does.
        bool underline = true;
        const int sep = Format_dim_index_label(out, sizeof out, &underline, r.pnum, r.dim, r.index, r.width,
                                               r.column, r.heading);
        EXPECT_STREQ(out, r.label) << r.dim << " " << r.index;
        EXPECT_EQ(sep, r.sep) << r.dim << " " << r.index;
        EXPECT_TRUE(underline);
    }
    char out[8];
    bool underline = true;
    EXPECT_EQ(Format_dim_index_label(out, sizeof out, &underline, 4900, 193, 2, 2, 5, false), 1);
    EXPECT_FALSE(underline) << "a task row label clears the underline";
    EXPECT_EQ(std::strlen(out), 4u);
}

TEST_F(ParamListings, ScreenListShowsHeadingWatchAndWrapsAfterTheLastParameter)
{
    std::vector<char> buf(4026);
    // Starting at the last parameter leaves one list line before the wrap, so the first parameter
    // must come directly after it.
    const int last = pdef[PARAM_COUNT - 1].pnum;
    List_params(buf.data(), &dims, last, 24, int(buf.size()));
    const std::vector<std::string> l = Lines(buf.data());
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[0].substr(0, 4), "List");
    EXPECT_NE(l[0].find("\aH" + std::to_string(last) + "\a "), std::string::npos) << l[0];
    // "List   param " is 13 characters long, so the highlight mark comes where the number would
    // otherwise begin.
    EXPECT_EQ(l[0].find("\aH"), 13u) << l[0];
    EXPECT_EQ(l[1].rfind("Dims: ", 0), 0u);
    EXPECT_EQ(l[3], std::string(40, '_'));
    char first[8];
    std::snprintf(first, sizeof first, "%04d ", int(pdef[0].pnum));
    EXPECT_EQ(l[4].rfind(std::to_string(last) + " ", 0), 0u);
    EXPECT_EQ(l[5].rfind(first, 0), 0u) << "the list wraps to the first parameter";
    EXPECT_LE(int(l.size()) - 4, 25);

    List_params(buf.data(), &dims, 999, 24, int(buf.size()));
    EXPECT_STREQ(buf.data(), "List   param \aH0999\a ");
}

TEST_F(ParamListings, DatabaseTableStartsAtTheNextParameterAfterAGap)
{
    int gap = 0;
    // Looks for the first unused number directly after a used one, and stops as soon as gap is
    // set.
    for (int p = PNUM_FIRST; p < PNUM_LAST && !gap; ++p) {
        if (Db_pidx(p) < 0 && Db_pidx(p - 1) >= 0) gap = p;
    }
    ASSERT_NE(gap, 0);
    int next = gap;
    while (Db_pidx(next) < 0) ++next;
    std::vector<char> buf(1 << 20);
    // Null in place of the indexes selects the database table, and the large row limit lets it run
    // through all parameters.
    List_params(buf.data(), nullptr, gap, 10000, int(buf.size()));
    const std::vector<std::string> l = Lines(buf.data());
    ASSERT_GE(l.size(), 3u);
    // The text begins with a newline, so the title is the second line and the first parameter the
    // third.
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1].rfind("QRC38 Database Table - ", 0), 0u);
    EXPECT_EQ(l[2].rfind(std::to_string(next) + " ", 0), 0u) << l[2];
    // The list starts in the middle, wraps at the end and stops before its starting point, which
    // gives one line for each parameter after the empty line and the title.
    EXPECT_EQ(int(l.size()), 2 + PARAM_COUNT) << "every parameter once";
    const std::string dims_line = l[2 + 0];
    char d[160];
    Dims_text(d, sizeof d, Db_pidx(next));
    EXPECT_NE(dims_line.find(std::string("   ") + d), std::string::npos) << dims_line;
}

TEST_F(ParamListings, DimsTextNamesEachDimensionWithItsCount)
{
    char out[160];
    Dims_text(out, sizeof out, Db_pidx(info_task_last_execute_time));
    EXPECT_EQ(std::string(out), " TASK (" + std::to_string(dim_table[DIM_TASK].count) + ")");
    Dims_text(out, sizeof out, Db_pidx(syst_store_name));
    EXPECT_STREQ(out, "(none)");
    // A size of 4 leaves room for three characters: the leading blank and the first two letters of
    // the name.
    Dims_text(out, 4, Db_pidx(info_task_last_execute_time));
    EXPECT_STREQ(out, " TA");
}

TEST_F(ParamListings, VariableOrdersAreRingsByAddressAndByName)
{
    int in_order = 0;
    // A next link equal to bo_len marks a variable that is in no order, so the count covers only
    // the members of the ring.
    for (int r = 0; r < sim_var_count; ++r) in_order += bo_nextaddr[r] != bo_len;
    ASSERT_GT(in_order, 2);
    int n = 0;
    for (uint16_t at = bo_firstaddr;; at = bo_nextaddr[at]) {
        ++n;
        // Checked before the loop ends, so the link from the final variable back to the start is
        // tested in both directions too.
        EXPECT_EQ(bo_prevaddr[bo_nextaddr[at]], at);
        // The final variable must leave the loop before the comparison, since its successor is the
        // start of the ring and has a lower address.
        if (at == bo_finaladdr) break;
        EXPECT_LT(sim_var_table[at].address, sim_var_table[bo_nextaddr[at]].address);
    }
    EXPECT_EQ(n, in_order);
    n = 0;
    for (uint16_t at = bo_firstname;; at = bo_nextname[at]) {
        ++n;
        if (at == bo_finalname) break;
        // Equal names are allowed to stand side by side, whereas addresses must strictly rise.
        EXPECT_LE(std::strcmp(sim_var_table[at].name, sim_var_table[bo_nextname[at]].name), 0);
    }
    EXPECT_EQ(n, in_order);
    EXPECT_EQ(bo_nextname[bo_finalname], bo_firstname);
}

TEST_F(ParamListings, MemoryViewShowsAVariableAndNeverReadsOutsideIt)
{
    int rec = -1;
    for (int r = 0; r < sim_var_count; ++r) {
        if (std::strcmp(sim_var_table[r].name, "this_38_addr") == 0) rec = r;
    }
    ASSERT_GE(rec, 0);
    // This is a live variable of the program, so its value is kept and put back once the texts are
    // checked.
    const int old = this_38_addr;
    this_38_addr = 12345;
    ASSERT_TRUE(Show_memory_variable(rec));
    for (int i = ALT_DIM_FIRST_SPECIAL; i <= ALT_DIM_LAST; ++i) dims.index[i] = 1;
    const std::vector<std::string> l = Lines(Describe(MEMORY_VIEW));
    ASSERT_GE(l.size(), 7u);
    char seg[16];
    std::snprintf(seg, sizeof seg, "%08X", unsigned(peek_seg));
    // The title is cut to "Para" to make room for the type at column 5, which keeps the number at
    // column 13.
    EXPECT_EQ(l[0], std::string("Para INT     0001       Segment:") + seg);
    EXPECT_NE(l[1].find("Start:"), std::string::npos) << l[1];
    EXPECT_NE(l[3].find("View :"), std::string::npos) << l[3];
    EXPECT_EQ(l[4].rfind("this_38_addr", 0), 0u);
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[8], "1,1:       12345");
    EXPECT_EQ(Watch(MEMORY_VIEW), "1(1)(1)(1)=12345 ");
    this_38_addr = old;

    // Valid records run from 0 to sim_var_count - 1, so the count itself is the first one to be
    // refused.
    EXPECT_FALSE(Show_memory_variable(sim_var_count));
    EXPECT_TRUE(Peek_readable(&this_38_addr, sizeof this_38_addr));
    // The same length from one byte further on ends one byte behind the variable, and that is
    // enough to make the range unreadable.
    EXPECT_FALSE(Peek_readable(reinterpret_cast<const char*>(&this_38_addr) + 1, sizeof this_38_addr));
}

// The page step of the columns index is the number of value columns that fit in 41
// characters after the row label with its separator (the headings stand over their values): a
// WORD memory view (columns 5 wide) with 100 rows (labels "  1: " to "100: ", five characters)
// steps (41 - 5) / (5 + 1) = 6 columns.
TEST_F(ParamListings, ColumnsPageStepIsTheColumnsThatFitBesideTheRowLabel)
{
    // The view, its special dimensions and its type are globals that the calls below change, so
    // all three are copied first.
    const view_rec saved_view = *View_of(MEMORY_VIEW);
    special_dim_rec saved_special[ALT_DIM_LAST - ALT_DIM_FIRST_SPECIAL + 1];
    std::memcpy(saved_special, special_dim_table, sizeof saved_special);
    const uint8_t saved_type = memory_view_type;
    int rec = -1;
    for (int r = 0; r < sim_var_count; ++r)
        if (std::strcmp(sim_var_table[r].name, "alt_view_buf") == 0) rec = r;
    ASSERT_GE(rec, 0);
    ASSERT_TRUE(Set_memory_view_field(9, rec));
    ASSERT_TRUE(Set_memory_view_field(8, 3));    // WORD
    // With 100 rows the longest label is "100: ", which sets the five characters taken off the
    // width.
    ASSERT_TRUE(Set_memory_view_field(5, 100));  // rows
    ASSERT_TRUE(Set_memory_view_field(6, 5));    // columns
    for (int32_t& i : dims.index) i = 1;
    std::vector<char> buf(4026);
    // The selected item 3 is the columns index, and the return value is the page step for that
    // item.
    const int step = Describe_param(buf.data(), 3, "Param:", MEMORY_VIEW, 24, 40, int(buf.size()), &dims);
    // The view has only 5 columns, so the step of 6 comes from the width and not from the column
    // count. A mismatch does not end the test here, so the globals are still restored.
    EXPECT_EQ(step, 6) << buf.data();
    *View_of(MEMORY_VIEW) = saved_view;
    std::memcpy(special_dim_table, saved_special, sizeof saved_special);
    memory_view_type = saved_type;
}

TEST_F(ParamListings, ConsoleBrowseAndListCommandsWriteTheBrowsedParameter)
{
    alt_browse_pnum = 4900;
    ASSERT_TRUE(Run("BROWSEPARAM"));
    // The pieces are joined so that the search does not depend on how the text was split into log
    // lines.
    std::string all;
    for (const std::string& s : engine_test::log_lines) all += s;
    EXPECT_NE(all.find("Browse BYTE  4900 (C)"), std::string::npos) << all;
    EXPECT_NE(all.find("syst_hierarchical_nav"), std::string::npos);
    // Cleared so that entry 0 below is the first one written by LISTPARAM.
    engine_test::log_lines.clear();
    ASSERT_TRUE(Run("LISTPARAM"));
    ASSERT_GE(engine_test::log_lines.size(), 2u);
    EXPECT_EQ(engine_test::log_lines[0].rfind("\nQRC38 Database Table - ", 0), 0u);
    // The table starts at the browsed parameter, 4900, and not at the first one in the database.
    EXPECT_NE(engine_test::log_lines[0].find("\n4900 syst_hierarchical_nav"), std::string::npos);
    EXPECT_EQ(engine_test::log_lines.back(), "\n");
}

}  // namespace

}  // namespace param_listings_test_file
