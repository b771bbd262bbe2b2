// Screen records and their packed lists, the screen table, the build, the redraw levels,
// dialogs and their placement, the justifications and the grid scroll bar.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "Mmi/mmi_task.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "diag/service/alt_screens.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/grid.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "text/phrases.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "kernel/shell.h"
#include "testsupport/lcd_image.h"
#include "ids/field_phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace screens_test_file {

namespace {


// ---- packing, as the screen compiler does: every record written whole ----

void Put_number(std::vector<uint8_t>& out, uint16_t v)
{
    // Values 0 to 9 take one byte counted down from 255, so 5 becomes 250. The bytes 246 to 255
    // therefore stand for digits, and a two-byte value can be told apart only while its high byte
    // is below 246.
    if (v <= 9) {
        out.push_back(static_cast<uint8_t>(255 - v));
    } else {
        // High byte first: 258 is written as 1, 2.
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v & 0xFF));
    }
}

std::vector<uint8_t> Pack_texts(const std::vector<screen_text>& texts)
{
    std::vector<uint8_t> out;
    for (const screen_text& t : texts) {
        out.push_back(0);  // every field follows
        for (uint8_t b : {t.row, t.column, t.width, t.justification, t.g, t.zero}) out.push_back(b);
        Put_number(out, t.phrase);
    }
    return out;
}

// Packs the fields with three flag bytes per record, high byte first. Here a clear flag bit means
// that the value follows, except for E and N: their bits say whether the value equals the
// predecessor's, and no byte is written for either.
std::vector<uint8_t> Pack_fields(const std::vector<screen_field>& fields)
{
    std::vector<uint8_t> out;
    // The first record has no predecessor, so its E and N are compared with the default record.
    screen_field prev = screen_field_default;
    for (const screen_field& f : fields) {
        uint32_t flags = 0;
        if (f.e == prev.e) flags |= 1u << 6;
        if (f.n == prev.n) flags |= 1u << 7;
        out.push_back(static_cast<uint8_t>(flags >> 16));
        out.push_back(static_cast<uint8_t>(flags >> 8));
        out.push_back(static_cast<uint8_t>(flags));
        for (uint8_t b : {f.row, f.column, f.width, f.justification, f.g, f.type}) out.push_back(b);
        for (uint16_t w : {f.pnum, f.b, f.o, f.event_flags}) Put_number(out, w);
        for (uint8_t n : f.neighbour) out.push_back(n);
        for (uint16_t w : {f.vif, f.object, f.gef, f.puf, f.arf, f.link}) Put_number(out, w);
        // Without this step each E and N would be compared with the default record instead of the
        // field before, and a run of editable fields would unpack with the flag flipping from one
        // to the next.
        prev = f;
    }
    return out;
}

// A screen record with its packed lists kept alive beside it.
struct test_screen {
    // The record points into these two vectors. A moved test_screen keeps its buffers and stays
    // valid, but in a copy rec still points at the source's bytes, and a push_back may move them;
    // after either, the pointers and sizes in rec must be set again.
    std::vector<uint8_t> texts, fields;
    screen_rec rec{};
};

// Builds a record whose counts and sizes match its packed lists. The counts are cut to 8 bits and
// the sizes to 16, so a list may hold at most 255 entries. Members not set here, such as u_flag,
// keep their initial value.
test_screen Make_screen(uint8_t group, uint16_t number, const std::vector<screen_text>& texts,
                        const std::vector<screen_field>& fields, uint8_t attribute = 0)
{
    test_screen s;
    s.texts = Pack_texts(texts);
    s.fields = Pack_fields(fields);
    s.rec.texts = s.texts.data();
    s.rec.fields = s.fields.data();
    s.rec.group = group;
    s.rec.number = number;
    s.rec.text_count = static_cast<uint8_t>(texts.size());
    s.rec.field_count = static_cast<uint8_t>(fields.size());
    s.rec.attribute = attribute;
    s.rec.title = "Test";
    s.rec.texts_size = static_cast<uint16_t>(s.texts.size());
    s.rec.fields_size = static_cast<uint16_t>(s.fields.size());
    return s;
}

screen_text Text(uint8_t row, uint8_t col, uint8_t width, uint16_t phrase, uint8_t j = 0)
{
    return {row, col, width, j, 0, 0, phrase};
}

// A static-text field (ST) showing a phrase, on which the cursor may land.
screen_field Field(uint8_t row, uint8_t col, uint8_t width, uint16_t phrase)
{
    // Starting from the default record leaves the neighbours at NO_NEIGHBOUR and E at 0, so a test
    // that needs an editable or linked field sets that itself.
    screen_field f = screen_field_default;
    f.row = row;
    f.column = col;
    f.width = width;
    f.g = 0;
    f.type = FT_ST;
    f.object = phrase;
    return f;
}

// What the shell handlers record. The handlers capture nothing, so the results live at file scope,
// and SetUp clears them so that each test sees only its own output.
std::vector<std::string> log_lines;
int update_calls = 0;
grid_scroll_bar_rec last_bar{};

// Keeps a message as the shell would print it. A message longer than 511 characters is stored cut,
// while the return value is still the full length, as with vprintf.
int Capture(const char* fmt, va_list ap)
{
    char line[512];
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    log_lines.emplace_back(line);
    return n;
}

// Gives each test default parameters, recording shell handlers and an empty screen table. The
// painter works on globals, so SetUp puts them into a known state, and a test then adds its
// records with Place, sets refresh_mode and calls Refresh_screen.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Db_fill_defaults();
        Shell_services s{};
        s.vprint = Capture;
        // Both ways of bringing the picture to the window add to one counter, so a test can ask
        // for exactly one update without caring which of the two was used.
        s.update_lcd_window = [] { ++update_calls; };
        s.repaint_lcd = [] { ++update_calls; };
        s.grid_scroll_bar = [](const grid_scroll_bar_rec* b) { last_bar = *b; };
        Install_shell_services(s);
        log_lines.clear();
        update_calls = 0;
        last_bar = {};
        bAmxStyle = 1;
        Init_lcd(nullptr, nullptr);
        mmi_init_counter = 2;
        sram_language = 0;
        // These globals outlast a test. A box, edit or dialog left open by one test would change
        // what the next one paints, and an open edit would hold back a deferred dialog.
        msg_line = {};
        msg_box = {};
        draw_messagebox = erase_messagebox = 0;
        popup_list = {};
        edit_mode = EDIT_NONE;
        dialog_screen = prev_dialog_screen = nullptr;
        dialog_offset = prev_dialog_offset = 0;
        dlg_save_location = -1;
        dlg_x = dlg_y = dlg_w = dlg_h = 0;
        refresh_mode = extra_refresh = 0;
        previous_screen = nullptr;
        current_location = 0;
        grid_current = nullptr;
        grid_loc = -1;
        // Slots without a record stay null. The table is not registered here; Place does that once
        // a test has a record to show.
        table.assign(SCN_COUNT, nullptr);
    }
    void TearDown() override
    {
        // The records and grids are locals of the test body and are already gone when TearDown
        // runs, and the table goes with the fixture. The globals that point to them are cleared
        // here so that nothing follows a dead pointer later.
        Register_screen_table(nullptr, 0);
        current_screen = nullptr;
        dialog_screen = prev_dialog_screen = nullptr;
        grid_current = nullptr;
        Reset_shell_services();
    }
    // Puts s at id in the table, registers the table and makes s current when asked.
    void Place(uint16_t id, test_screen& s, bool make_current = false)
    {
        // The id is not checked: it must lie from SCN_FIRST up to, but not including, SCN_FIRST +
        // SCN_COUNT. Only the address is stored, so s must live as long as the table is used.
        table[id - SCN_FIRST] = &s.rec;
        // Registering again after each change matters, because keypad_test_screen_id is worked out
        // from the table as registered.
        Register_screen_table(table.data(), SCN_COUNT);
        if (make_current) {
            current_screen = &s.rec;
            current_screen_id = id;
        }
    }
    std::string Row(int row) { return lcd_image::Text_row(*cur_lcd_frame, row); }

    std::vector<const screen_rec*> table;
};

// ---- packed lists ----

TEST_F(ScreensTest, PackedNumbersTakeOneByteForDigitsAndTwoOtherwise)
{
    // Bytes 250 and (0, 5) both stand for 5; (1, 2) for 258.
    // Flags 0x1FFFFF: only the link follows.
    const uint8_t packed[] = {0x1F, 0xFF, 0xFF, 250,  0x1F, 0xFF, 0xFF, 0x00,
                              0x05, 0x1F, 0xFF, 0xFF, 0x01, 0x02};
    screen_rec s{};
    s.fields = packed;
    // The three records take 4, 5 and 5 bytes, which is exactly the 14 bytes given; a number read
    // with the wrong length would shift the records behind it.
    s.fields_size = sizeof packed;
    s.field_count = 3;
    screen_field out[3];
    ASSERT_EQ(Unpack_screen_fields(out, 3, &s), 3);
    EXPECT_EQ(out[0].link, 5);
    EXPECT_EQ(out[1].link, 5);
    EXPECT_EQ(out[2].link, 258);
}

TEST_F(ScreensTest, FieldWithOnlyBit23EqualsItsPredecessorWithNextItemOffset)
{
    std::vector<screen_field> one = {Field(4, 2, 10, FPH_Select)};
    // Values that differ from the default, so that a second record filled from the defaults
    // instead of its predecessor would be noticed.
    one[0].o = 7;
    one[0].neighbour[3] = 0;
    test_screen s = Make_screen(1, 1, {}, one);
    // The second record is these three flag bytes alone: in 0xBFFFFF only bit 22, counted from 0,
    // is clear, and no values follow.
    for (uint8_t b : {0xBF, 0xFF, 0xFF}) s.fields.push_back(b);
    // The push_back calls may have moved the bytes, so the pointer is taken again along with the
    // size and the count.
    s.rec.fields = s.fields.data();
    s.rec.fields_size = static_cast<uint16_t>(s.fields.size());
    s.rec.field_count = 2;
    screen_field out[2];
    ASSERT_EQ(Unpack_screen_fields(out, 2, &s.rec), 2);
    // The whole record must be carried over, with only o going up by one, from 7 to 8.
    screen_field expect = out[0];
    expect.o = 8;
    EXPECT_EQ(std::memcmp(&out[1], &expect, sizeof expect), 0);
}

TEST_F(ScreensTest, EmptyFlagsGiveTheDefaultsAndToggleEditAndCursorFlags)
{
    // Text: all bits set -> the default record. Field: bits 6 and 7 clear toggle E and N.
    const uint8_t texts[] = {0x7F};
    const uint8_t fields[] = {0xFF, 0xFF, 0x3F};
    screen_rec s{};
    s.texts = texts;
    // A text record has seven values and one flag for each, so 0x7F says that none follows and the
    // record is a single byte long.
    s.texts_size = 1;
    s.text_count = 1;
    s.fields = fields;
    s.fields_size = 3;
    s.field_count = 1;
    screen_text t;
    screen_field f;
    ASSERT_EQ(Unpack_screen_texts(&t, 1, &s), 1);
    EXPECT_EQ(std::memcmp(&t, &screen_text_default, sizeof t), 0);
    ASSERT_EQ(Unpack_screen_fields(&f, 1, &s), 1);
    // The toggles start from the default record, as there is no field before: E goes from 0 to 1
    // and N from 1 to 0.
    EXPECT_EQ(f.e, 1);
    EXPECT_EQ(f.n, 0);
    EXPECT_EQ(f.type, 2);
    EXPECT_EQ(f.neighbour[0], NO_NEIGHBOUR);
}

TEST_F(ScreensTest, DamagedPackedListsAreRefusedWithAnError)
{
    test_screen s = Make_screen(3, 12, {Text(2, 0, 10, FPH_Select)}, {Field(4, 0, 8, FPH_Alarms)});
    struct {
        const char* what;
        uint16_t texts_size, fields_size;
        uint8_t neighbour;
    } cases[] = {
        {"texts cut", static_cast<uint16_t>(s.texts.size() - 1), s.rec.fields_size, 255},
        {"fields cut", s.rec.texts_size, 5, 255},
        {"link outside", s.rec.texts_size, s.rec.fields_size, 1},
    };
    // Each case spoils one thing in an otherwise valid screen: the texts lose their last byte, the
    // fields end two bytes after their flags, or a neighbour names field 1 where field 0 is the
    // only one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_lines.clear();
        test_screen d = s;
        d.fields = Pack_fields({Field(4, 0, 8, FPH_Alarms)});
        std::vector<screen_field> fl = {Field(4, 0, 8, FPH_Alarms)};
        fl[0].neighbour[2] = c.neighbour;
        d.fields = Pack_fields(fl);
        // The copied record still points at the lists of s, so it is turned to its own before the
        // sizes are spoiled.
        d.rec.texts = d.texts.data();
        d.rec.fields = d.fields.data();
        d.rec.texts_size = c.texts_size;
        d.rec.fields_size = c.fields_size;
        screen_text t[1];
        screen_field f[1];
        // The fields are unpacked only if the texts were accepted, so the first logged line
        // belongs to the list that was refused.
        const bool ok = Unpack_screen_texts(t, 1, &d.rec) == 1 &&
                        Unpack_screen_fields(f, 1, &d.rec) == 1;
        EXPECT_FALSE(ok);
        ASSERT_FALSE(log_lines.empty());
        EXPECT_EQ(log_lines[0].rfind("ERROR: Screen 03_0012: ", 0), 0u) << log_lines[0];
    }
    // More records than the room given.
    screen_text t[1];
    // The count now asks for two records where the caller has room for one; the answer is -1, not
    // a partly filled list.
    s.rec.text_count = 2;
    EXPECT_EQ(Unpack_screen_texts(t, 1, &s.rec), -1);
}

// ---- screen table ----

// The keypad test is the screen 07-0104 ("Keypad Test", id 6266) when the table describes it.
TEST_F(ScreensTest, KeypadTestScreenIsTheDescribedKeypadTest)
{
    test_screen schedules = Make_screen(14, 101, {}, {});
    Place(6088, schedules);
    EXPECT_EQ(keypad_test_screen_id, 0) << "not described yet";
    test_screen keypad = Make_screen(7, 104, {}, {});
    Place(6266, keypad);
    EXPECT_EQ(keypad_test_screen_id, 6266);
}

// A key is group * 10000 + number, so 07-0101 is 70101. A key without a screen gives the
// complement of an id, which is negative: 70102 falls between 70101 and 70104 and gives ~6088, or
// -6089. The sign tells a hit from a miss.
TEST_F(ScreensTest, FindScreenGivesTheIdOrTheComplementOfWhereItWouldStand)
{
    test_screen a = Make_screen(2, 1219, {}, {});
    test_screen b = Make_screen(7, 101, {}, {});
    test_screen c = Make_screen(7, 104, {}, {});
    Place(6084, a);
    Place(6085, b);
    Place(6088, c);
    EXPECT_EQ(Find_screen(70101), 6085);
    EXPECT_EQ(Find_screen(70102), ~6088);
    EXPECT_EQ(Find_screen(990000), ~6305);
    EXPECT_EQ(Find_screen(5), ~6084);
    // The record 07-0104 stands at id 6088 here, not at 6266, and that is not enough to make it
    // the keypad test.
    EXPECT_EQ(keypad_test_screen_id, 0) << "14-0101 is the global schedules, not the keypad test";
    EXPECT_EQ(Get_screen_rec(6085), &b.rec);
    EXPECT_EQ(Get_screen_rec(5615), nullptr);
    EXPECT_EQ(Get_screen_rec(6305), nullptr);
    EXPECT_EQ(Screen_id_of(&c.rec), 6088);
}

// A spare id may carry any key, so the ids are not in key order: the lookup still gives the id
// of the key, else the complement of the id holding the smallest key above it, else of 6305;
// the walk by key steps over the ids in key order and wraps at both ends.
TEST_F(ScreensTest, FindScreenOnATableOutOfKeyOrder)
{
    // In key order the five screens are 21079 (id 5701), 70101 (6000), 90410 (6100), 90460 (5700)
    // and 100001 (6001). The expected ids in both tables below follow from this sequence.
    test_screen low = Make_screen(2, 1079, {}, {});
    test_screen history = Make_screen(9, 460, {}, {});
    test_screen mid = Make_screen(7, 101, {}, {});
    test_screen high = Make_screen(9, 410, {}, {});
    test_screen last = Make_screen(10, 1, {}, {});
    Place(5700, history);  // 09-0460 before 07-0101 in id order
    Place(5701, low);
    Place(6000, mid);
    Place(6001, last);
    Place(6100, high);  // 09-0410 after 10-0001 in id order
    struct {
        int key;
        int want;
    } cases[] = {
        {90460, 5700},    {21079, 5701},    {70101, 6000},    {90410, 6100},   {100001, 6001},
        {90411, ~5700},   // between 09-0410 (id 6100) and 09-0460 (id 5700): the higher key's id
        {90400, ~6100},   // below 09-0410, above 07-0101
        {70102, ~6100},   // the smallest key above is 09-0410, not the next id 6001
        {1, ~5701},       // below every key
        {100002, ~6305},  // above every key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Find_screen(c.key), c.want);
    }
    struct {
        int key, dir, want;
    } steps[] = {
        {70101, +1, 6100}, {90410, +1, 5700}, {90460, +1, 6001}, {100001, +1, 5701},  // wraps to the first key
        {90460, -1, 6100}, {90410, -1, 6000}, {21079, -1, 6001},                      // wraps to the last key
        {90411, +1, 5700}, {90411, -1, 6100},                                         // from a key no screen has
    };
    for (const auto& s : steps) {
        // The sign of the traced number shows the direction of the failing step.
        SCOPED_TRACE(s.key * s.dir);
        EXPECT_EQ(Screen_by_key(s.key, s.dir), s.want);
    }
}

// ---- justification ----

TEST_F(ScreensTest, JustifyFitsTextsByTheNineCodes)
{
    // With an odd remainder the extra blank goes to the right: "Temp" centred in 9 leaves 5, split
    // 2 and 3. Blanks at the end of the text are dropped before it is aligned, a width of 0 still
    // gives one column, and a null text counts as empty.
    struct {
        const char* text;
        int j, w;
        const char* expect;
    } cases[] = {
        {"Temp", JUST_LEFT, 6, "Temp  "},        {"Temp", JUST_CENTRE, 9, "  Temp   "},
        {"Temp", JUST_RIGHT, 6, "  Temp"},       {"Temp", JUST_BOXED, 8, "  Temp  "},
        {"Temp", JUST_BOXED2, 7, " Temp  "},     {"Temp", JUST_COLON_END, 8, "Temp   :"},
        {"Temp", JUST_DOTS, 10, "Temp.....?"},   {"Temp", JUST_COLON, 8, "Temp:   "},
        {"Temp", JUST_QUERY, 10, "Temp?     "},  {"Temperature", JUST_LEFT, 4, "Temp"},
        {"Temperature", JUST_QUERY, 5, "Temp?"}, {"Temp ", JUST_RIGHT, 6, "  Temp"},
        {"Temp", JUST_LEFT, 0, "T"},             {nullptr, JUST_DOTS, 3, "..?"},
        // The mark's column is not the text's: the copy stops one short, its blank goes, and
        // the mark follows what is left; an empty text has its mark in column 0.
        {"Temp Hi", JUST_COLON, 6, "Temp: "},    {"", JUST_COLON, 4, ":   "},
    };
    for (const auto& c : cases) {
        char out[48];
        Justify_text(out, c.text, c.j, c.w);
        EXPECT_STREQ(out, c.expect) << (c.text ? c.text : "(null)") << " j" << c.j << " w" << c.w;
    }
    char wide[48];
    // A width of 99 is held to 40 columns, which keeps the result and its end mark within the 48
    // bytes of the buffer.
    Justify_text(wide, "x", JUST_RIGHT, 99);
    EXPECT_EQ(std::string(wide).size(), 40u);
}

TEST_F(ScreensTest, JustifyNeverSplitsATwoByteCharacter)
{
    // A lead byte at the cut is dropped rather than left without its trail byte.
    int lead = 0;
    // Takes the first lead byte that the character set itself reports, so the test does not depend
    // on a fixed code.
    for (int b = 128; b < 256 && lead == 0; ++b)
        if (Is_lcd_lead(uint8_t(b))) lead = b;
    ASSERT_NE(lead, 0);
    // The text is five bytes long and the width is 4, so the cut falls between the lead byte and
    // its trail byte. The lead byte goes and a blank fills its column.
    std::string text = "abc";
    text += char(lead);
    text += char(0x41);
    char out[48];
    Justify_text(out, text.c_str(), JUST_LEFT, 4);
    EXPECT_STREQ(out, "abc ");
}

// ---- build and refresh ----

TEST_F(ScreensTest, RebuildPaintsTextsAndFieldsIntoTheGrid)
{
    test_screen s = Make_screen(1, 5, {Text(2, 0, 40, FPH_Select, JUST_CENTRE)},
                                {Field(4, 3, 10, FPH_Alarms), Field(5, 3, 10, FPH_Account)});
    Place(5616, s, true);
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    EXPECT_EQ(refresh_mode, 0);
    EXPECT_EQ(Row(2), "                 Select                 ");
    EXPECT_EQ(Row(4).substr(3, 10), "Alarms    ");
    EXPECT_EQ(Row(5).substr(3, 10), "Account   ");
    EXPECT_EQ(screen_copy.field_count, 2);
    EXPECT_EQ(previous_screen, &s.rec);
    // The refresh also records the key of the screen shown: 1 * 10000 + 5.
    EXPECT_EQ(Db_getval(syst_uconn_vals, 1, 2), 10005);
    EXPECT_EQ(update_calls, 1);
}

TEST_F(ScreensTest, LevelOneWithoutLiveFieldsLeavesTheFieldsAlone)
{
    test_screen s = Make_screen(1, 5, {}, {Field(4, 3, 10, FPH_Alarms)});
    Place(5616, s, true);
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    for (uint8_t u : {0, 1}) {
        SCOPED_TRACE(int(u));
        s.rec.u_flag = u;
        // The flag is set in the record and in the working copy made at the build, so the result
        // does not depend on which of the two the refresh reads.
        screen_copy.u_flag = u;
        // Spoils the first four letters on the display. They survive as "XXXXms" when the field is
        // left alone and become "Alarms" again when it is painted.
        Write_cells(3, 4, "XXXX", 4, 0);
        refresh_mode = REFRESH_TITLE;
        Refresh_screen();
        EXPECT_EQ(Row(4).substr(3, 6), u ? "Alarms" : "XXXXms");
    }
}

TEST_F(ScreensTest, InnerRefreshFromAHookReturnsAtOnce)
{
    test_screen s = Make_screen(1, 5, {}, {Field(4, 3, 10, FPH_Alarms)});
    Place(5616, s, true);
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    update_calls = 0;
    static int hook_calls;
    // Set apart from the declaration, because a static is initialised only once even if the test
    // is run again in the same process.
    hook_calls = 0;
    screen_refresh_hook = [] {
        ++hook_calls;
        // Without the guard against re-entry this call would run the hook again, and so on without
        // end.
        Refresh_screen();
    };
    refresh_mode = REFRESH_ALL;
    Refresh_screen();
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(update_calls, 1);
    EXPECT_EQ(refresh_mode, 0);
    // The hook is a global that TearDown does not clear; left in place it would run in the
    // refreshes of later tests.
    screen_refresh_hook = nullptr;
}

TEST_F(ScreensTest, NoCurrentScreenRefreshesNothing)
{
    current_screen = nullptr;
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    EXPECT_EQ(update_calls, 0);
    // The request stays pending, so the build is not lost when a screen becomes current later.
    EXPECT_EQ(refresh_mode, REFRESH_REBUILD);
}

TEST_F(ScreensTest, ExtraRefreshBecomesTheNextLevel)
{
    test_screen s = Make_screen(1, 5, {}, {Field(4, 3, 10, FPH_Alarms)});
    Place(5616, s, true);
    refresh_mode = REFRESH_REBUILD;
    extra_refresh = REFRESH_ALL;
    Refresh_screen();
    // The extra level is handed on for the next call instead of being painted in this one, and is
    // cleared so that it is used once.
    EXPECT_EQ(refresh_mode, REFRESH_ALL);
    EXPECT_EQ(extra_refresh, 0);
}

// A screen the user may not change: its lines that write a value are shown but not edited; a
// line that only chooses what is shown (here the suction group whose values the screen shows)
// stays editable for every user.
TEST_F(ScreensTest, RefusedScreenMakesNoChangingLineEditable)
{
    Build_moi_names();
    std::vector<screen_field> fields = {Field(4, 3, 10, FPH_Alarms), Field(5, 3, 10, FPH_Alarms)};
    fields[0].e = 1;
    // The first line has a parameter and a method that writes it, while the second has a method
    // but no parameter. Both ask to be editable, so a difference after the build comes from the
    // access check.
    fields[0].pnum = refr_num_of_sctn_groups;
    fields[0].puf = Name_to_moi("PUF_Put_mmi_fld");
    fields[1].e = 1;
    fields[1].puf = Name_to_moi("PUF_Set_cur_DIM_SG");
    test_screen s = Make_screen(3, 5, {}, fields, SCREEN_CONFIG);
    Place(5616, s, true);
    // On this configuration screen level 7 is refused and level 0, set further down, is admitted.
    Db_putval(7, syst_auth_level, 1);
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    EXPECT_NE(screen_access_result, 0);
    EXPECT_EQ(v_fld[0].e, 0);
    EXPECT_EQ(v_fld[1].e, 1);
    EXPECT_EQ(disable_enter_functions, 1);

    Db_putval(0, syst_auth_level, 1);
    // The refusal cleared E only in the unpacked fields. A rebuild unpacks the record again, which
    // brings the flag back.
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    EXPECT_EQ(screen_access_result, 0);
    EXPECT_EQ(v_fld[0].e, 1);
    EXPECT_EQ(v_fld[1].e, 1);
    EXPECT_EQ(disable_enter_functions, 0);
}

// ---- dialogs ----

TEST_F(ScreensTest, DialogIsCentredAndPaintedOverTheScreen)
{
    test_screen s = Make_screen(1, 5, {}, {Field(4, 3, 10, FPH_Alarms), Field(6, 3, 10, FPH_Account)});
    std::vector<screen_field> df = {Field(1, 0, 10, FPH_Select)};
    test_screen d = Make_screen(DIALOG_GROUP, 5, {Text(0, 0, 10, FPH_Alarms)}, df);
    Place(5616, s, true);
    Place(6281, d);
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    // The cursor is moved off field 0, so that its return after the dialog can be told from a
    // plain reset.
    Set_cursor_field(1);
    Open_dialog(&d.rec, 0);
    EXPECT_EQ(dlg_save_location, 1);
    EXPECT_EQ(refresh_mode, REFRESH_REBUILD);
    Refresh_screen();
    // Inside 10 x 2, frame included 12 x 3: centred at column 14, row 10.
    EXPECT_EQ(dlg_w, 12);
    EXPECT_EQ(dlg_h, 3);
    EXPECT_EQ(dlg_x, 14);
    EXPECT_EQ(dlg_y, 10);
    // The dialog's fields are added behind the two of the screen, so its first field has index 2
    // and the cursor goes there.
    EXPECT_EQ(dlg_v_fld_offset, 2);
    EXPECT_EQ(screen_copy.field_count, 3);
    // Left edge 14, one column of frame and the field's own column 0 give 15.
    EXPECT_EQ(v_fld[2].column, 15);
    EXPECT_EQ(v_fld[2].row, 11);
    EXPECT_EQ(f_fld[0].row, 10);
    EXPECT_EQ(current_location, 2);
    EXPECT_EQ(Row(11).substr(15, 6), "Select");
    EXPECT_EQ(Row(10).substr(15, 6), "Alarms");

    // Centring again leaves everything where it is.
    Center_dialog();
    // Placing moves the dialog's fields by its position, so a second pass must not add that
    // position again.
    EXPECT_EQ(dlg_x, 14);
    EXPECT_EQ(dlg_y, 10);
    EXPECT_EQ(v_fld[2].column, 15);
    EXPECT_EQ(v_fld[2].row, 11);

    End_dialog();
    Refresh_screen();
    EXPECT_EQ(dialog_screen, nullptr);
    EXPECT_EQ(screen_copy.field_count, 2);
    EXPECT_EQ(current_location, 1);  // the cursor returns where it was
}

// One dialog can be laid over another: the one beneath is kept with its offset and comes back on
// return. A return with nothing beneath closes the dialog.
TEST_F(ScreensTest, OverlaidDialogReturnsToTheDialogBeneath)
{
    test_screen s = Make_screen(1, 5, {}, {Field(4, 3, 10, FPH_Alarms)});
    test_screen first = Make_screen(DIALOG_GROUP, 5, {}, {Field(1, 0, 6, FPH_Select)});
    test_screen auth = Make_screen(DIALOG_GROUP, 7, {}, {Field(1, 0, 7, FPH_Account)});
    Place(5616, s, true);
    Open_dialog(&first.rec, 2);
    Refresh_screen();
    EXPECT_EQ(dlg_y, 12) << "8 x 3 centred on row 10, moved down by its offset 2";
    Overlay_dialog(&auth.rec, -1);
    EXPECT_EQ(dialog_screen, &auth.rec);
    EXPECT_EQ(prev_dialog_screen, &first.rec);
    EXPECT_EQ(prev_dialog_offset, 2);
    Refresh_screen();
    EXPECT_EQ(dlg_y, 9) << "one row above the centre";
    Return_to_previous_dialog();
    EXPECT_EQ(dialog_screen, &first.rec);
    EXPECT_EQ(dialog_offset, 2);
    Refresh_screen();
    // The screen has a single field, so index 1 is the first field of whichever dialog is open.
    EXPECT_EQ(Row(v_fld[1].row).substr(v_fld[1].column, 6), "Select");
    Return_to_previous_dialog();
    EXPECT_EQ(dialog_screen, nullptr);
}

TEST_F(ScreensTest, DialogThatWouldOverflowTheArraysIsClosed)
{
    // Each list fits its own 8-bit count, but together they make 260 fields. The dialog is then
    // dropped as a whole and the screen keeps its 200.
    std::vector<screen_field> many(200, Field(4, 0, 1, FPH_Alarms));
    std::vector<screen_field> more(60, Field(1, 0, 1, FPH_Select));
    test_screen s = Make_screen(1, 5, {}, many);
    test_screen d = Make_screen(DIALOG_GROUP, 5, {}, more);
    Place(5616, s, true);
    Open_dialog(&d.rec, 0);
    Refresh_screen();
    EXPECT_EQ(dialog_screen, nullptr);
    EXPECT_EQ(screen_copy.field_count, 200);
    ASSERT_FALSE(log_lines.empty());
    EXPECT_EQ(log_lines.back(), "ERROR: Dialog 99_0005 does not fit over screen 01_0005\n");
}

TEST_F(ScreensTest, DeferredDialogOpensWhenNothingElseIsOpen)
{
    test_screen s = Make_screen(1, 5, {}, {Field(4, 3, 10, FPH_Alarms)});
    test_screen d = Make_screen(DIALOG_GROUP, 5, {}, {Field(1, 0, 6, FPH_Select)});
    Place(5616, s, true);
    Defer_dialog(&d.rec, 0);
    // An open edit holds the dialog back, but the request outlives this refresh and is met by the
    // next one after the edit has ended.
    edit_mode = EDIT_OPEN;
    refresh_mode = REFRESH_ALL;
    Refresh_screen();
    EXPECT_EQ(dialog_screen, nullptr);
    edit_mode = EDIT_NONE;
    refresh_mode = REFRESH_ALL;
    Refresh_screen();
    EXPECT_EQ(dialog_screen, &d.rec);
    // The one call both opened the dialog and built its field, so no further refresh is needed to
    // show it.
    EXPECT_EQ(screen_copy.field_count, 2);
}

TEST_F(ScreensTest, GridEditDialogSitsOnTheCurrentCell)
{
    test_screen s = Make_screen(1, 5, {}, {Field(4, 0, 30, FPH_Alarms)});
    test_screen d = Make_screen(DIALOG_GROUP, 1001, {}, {Field(0, 0, 5, FPH_Select)});
    Place(5616, s, true);
    grid_rec g{};
    g.screen_row = 3;
    g.header = 1;
    g.column_count = 3;
    g.column_width[0] = 8;
    g.column_width[1] = 6;
    g.column_width[2] = 9;
    // The cell is the third column, so the widths of the two before it, 8 and 6, are added to the
    // start column 1. The row is 3 for the grid, 1 for the header and 4 - 2 for the scrolled rows,
    // which makes 6.
    g.cell_cursor = 2;
    g.selected_row = 4;
    g.top_row = 2;
    g.separator = 1;
    grid_current = &g;
    Open_dialog(&d.rec, 0);
    Refresh_screen();
    EXPECT_TRUE(Is_grid_edit_dialog());
    EXPECT_EQ(dlg_grid, 1);
    EXPECT_EQ(v_fld[1].column, 15);  // 1 + 8 + 6
    EXPECT_EQ(v_fld[1].row, 6);      // grid row 3, header, third shown row
    // The column is 9 wide and the separator takes one of these.
    EXPECT_EQ(v_fld[1].width, 8);
    EXPECT_EQ(dlg_h, 1);
}

// ---- scroll bar ----

TEST_F(ScreensTest, ScrollBarFollowsAScrollingGridAndHidesOtherwise)
{
    grid_rec g{};
    g.width = 30;
    g.total_rows = 40;
    g.visible_rows = 12;
    g.selected_row = 9;
    g.needs_scrolling = 1;
    grid_current = &g;
    grid_loc = 0;
    grid_top = 3;
    Update_grid_scroll_bar();
    EXPECT_EQ(last_bar.enabled, 1);
    // Positions count from 0, so 40 rows end at 39.
    EXPECT_EQ(last_bar.maximum, 39);
    EXPECT_EQ(last_bar.position, 9);
    EXPECT_EQ(last_bar.page, 1);
    EXPECT_EQ(last_bar.x, 30 * LCD_CELL_WIDTH);
    EXPECT_EQ(last_bar.y, 3 * LCD_CELL_HEIGHT);
    EXPECT_EQ(last_bar.width, LCD_CELL_WIDTH - 1);
    EXPECT_EQ(last_bar.height, 12 * LCD_CELL_HEIGHT);

    // A grid that fits still sends a record, switched off and with no size, so that a bar shown
    // earlier goes away.
    g.needs_scrolling = 0;
    Update_grid_scroll_bar();
    EXPECT_EQ(last_bar.enabled, 0);
    EXPECT_EQ(last_bar.width, 0);
    EXPECT_EQ(last_bar.height, 0);
}

}  // namespace

}  // namespace screens_test_file
