// The text viewer: the line table built from the text, the window of each screen line (two-byte
// characters never split) and the header with the date that fits the room beside the name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/key_rings.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/tests/gets_fixture.h"
#include "flash/file_layer.h"
#include "kernel/calendar.h"
#include "text/lcd_charset.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_txview_test_file {

namespace {

using gets_test::Gets_fixture;

// A two-byte character of the LCD set (the CJK "middle").
std::string Wide()
{
    const uint16_t cell = Lcd_code_of_code_point(0x4E2D);
    return std::string{char(cell >> 8), char(cell & 0xFF)};
}

class Txview : public Gets_fixture {
protected:
    std::vector<char> store;
    txview_rec saved{};

    void SetUp() override
    {
        Gets_fixture::SetUp();
        saved = txview;
        txview_x = txview_y = 0;
    }
    void TearDown() override
    {
        txview = saved;
        txview_x = txview_y = txview_length = txview_width = 0;
        Gets_fixture::TearDown();
    }
    // Loads text into a viewer buffer of the given capacity and indexes it.
    void Load(const std::string& text, int capacity = 4096)
    {
        store.assign(size_t(capacity) + 1, '\x55');
        txview.buffer = store.data();
        txview.capacity = capacity;
        txview.size = int32_t(std::min<size_t>(text.size(), size_t(capacity)));
        std::memcpy(txview.buffer, text.data(), size_t(txview.size));
        Txview_index_lines();
    }
    std::string Line(int o, int width = 40)
    {
        line.width = uint8_t(width);
        Serve(Get_txview_line, 0, uint16_t(o));
        return Text();
    }
};

TEST_F(Txview, LinesOfTheWindow)
{
    const std::string w = Wide();
    struct view_case {
        std::string text;
        int32_t x, y;
        int o, width;
        std::string shown;
    };
    const view_case cases[] = {
        {"one\ntwo\nthree", 0, 0, 2, 40, "two"},
        {"one\ntwo\nthree", 0, 0, 4, 40, ""},            // beyond the three lines
        {"one\ntwo\nthree", 0, 1, 2, 40, "three"},       // scrolled one line
        {"ab\nabcdef", 2, 0, 1, 40, ""},                 // line ends before the first column
        {"ab\nabcdef", 2, 0, 2, 40, "cdef"},
        {"abcdef", 1, 0, 1, 3, "bcd"},                   // window of 3 columns
        {"a" + w + "bc", 2, 0, 1, 40, " bc"},            // straddles the window start: a blank
        {"a" + w + "bc", 1, 0, 1, 40, w + "bc"},
        {"ab" + w + "c", 0, 0, 1, 3, "ab"},              // would cross the window end: left out
        {"ab" + w + "c", 0, 0, 1, 4, "ab" + w},
    };
    for (const view_case& c : cases) {
        Load(c.text);
        txview_x = c.x;
        txview_y = c.y;
        EXPECT_EQ(Line(c.o, c.width), c.shown) << c.text << " x " << c.x << " y " << c.y << " o " << c.o;
    }
}

TEST_F(Txview, LineTableCountsLinesAndWidestLineInColumns)
{
    Load("ab\n" + Wide() + Wide() + "x\n\nz");
    EXPECT_EQ(txview_length, 4);
    EXPECT_EQ(txview_width, 5);
    Load("");
    EXPECT_EQ(txview_length, 1);
    EXPECT_EQ(txview_width, 0);
}

TEST_F(Txview, TextThatMeetsTheLineTableIsCutAndOnlyIndexedLinesShow)
{
    // 64 bytes of room: 8 lines of 5 bytes with their entries (4 bytes each) overrun it.
    std::string text;
    for (int i = 1; i <= 8; ++i) text += "L" + std::to_string(i) + "xx\n";
    Load(text, 64);
    EXPECT_LT(txview.size + 4 * txview_length, 64 + 2);
    EXPECT_EQ(txview.buffer[txview.size], 0);
    EXPECT_EQ(Line(1), "L1xx");
    const int last = txview_length;
    EXPECT_EQ(Line(last + 1), "");
    for (int n = 1; n <= last; ++n) EXPECT_LE(Txview_line_start(n), txview.size) << n;
}

TEST_F(Txview, TwoByteCharacterCutByTheEndOfTheTextIsDropped)
{
    Load("ab" + Wide().substr(0, 1));
    EXPECT_EQ(txview.size, 2);
    EXPECT_EQ(txview_width, 2);
}

class TxviewHeader : public Txview {
protected:
    std::filesystem::path old_cwd;
    std::filesystem::path folder;
    void SetUp() override
    {
        Txview::SetUp();
        old_cwd = std::filesystem::current_path();
        char pattern[] = "/tmp/win38_txview_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::current_path(folder);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_cwd);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        Txview::TearDown();
    }
};

TEST_F(TxviewHeader, DateFormatFollowsTheRoomLeftBesideTheName)
{
    date_rec when{};
    when.year = 26;
    when.century = 20;
    when.month = 3;
    when.day = 4;
    when.hour = 5;
    when.minute = 6;
    const uint32_t t = Secs_since_1970(&when);
    struct header_case {
        int name_length;
        int code;  // 0: no date
    };
    for (const header_case c : {header_case{30, 81}, {32, 0}, {15, 20}, {20, 18}, {21, 17}, {22, 16}, {23, 15}}) {
        const std::string name = std::string(size_t(c.name_length - 4), 'n') + ".txt";
        std::ofstream(name) << "x\n";
        ASSERT_EQ(File_set_time(name.c_str(), t), 0);
        std::snprintf(txview.path, sizeof txview.path, "%s", name.c_str());
        std::string expected = name;
        if (c.code != 0) {
            char date[DATE_TEXT_SIZE] = {};
            date_rec r{};
            Secs_to_date_time(&r, t);
            Format_date_time(date, &r, c.code, Db_getval(syst_mmiunits_date), Db_getval(syst_mmiunits_time));
            const int blanks = std::max<int>(1, 40 - c.name_length - int(std::strlen(date)));
            expected += std::string(size_t(blanks), ' ') + date;
        }
        EXPECT_EQ(Line(0), expected) << c.name_length;
    }
}

TEST_F(TxviewHeader, MessageLineShowsThePositionAndTheTotals)
{
    Load("abc\ndefgh\n");
    txview_y = 2;
    txview_x = 1;
    std::snprintf(txview.path, sizeof txview.path, "/User/none.txt");
    EXPECT_EQ(Line(0), "none.txt");
    EXPECT_EQ(std::string(msg_line.text), "Row 3-22, Col 2-41               Max 3,5");
}

TEST_F(TxviewHeader, EntryLoadsTheSelectedFileAndRefusesAPathOutsideTheFolder)
{
    unit_type = UNIT_CONTROLLER;
    std::strcpy(device_file_dir, ".\\");
    std::ofstream("notes.txt") << "first\nsecond\n";
    ASSERT_EQ(Db_putval(2, octl_dir_result_num, 1), AOK);
    ASSERT_EQ(Db_puts("notes.txt", octl_dir_result, 1, 1), AOK);
    ASSERT_EQ(Db_puts("../x.txt", octl_dir_result, 2, 1), AOK);
    cur_dim.index[DIM_FILES] = 1;
    txview.path[0] = 0;  // nothing loaded: the entry reads the file
    Init_txview_from_file();
    EXPECT_EQ(txview_length, 3);
    EXPECT_EQ(Line(2), "second");
    cur_dim.index[DIM_FILES] = 2;
    txview.path[0] = 0;
    Init_txview_from_file();
    EXPECT_EQ(txview.size, 0);
    EXPECT_EQ(Line(1), "");
}

}  // namespace

}  // namespace gets_txview_test_file
