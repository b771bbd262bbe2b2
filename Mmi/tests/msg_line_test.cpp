// Message line: time-outs under the virtual clock, the keep modes while editing and while a
// pop-up list is open, the shift mark, the highlight, network progress and phrase formats.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/msg_line.h"
#include "text/phrases.h"
#include "kernel/shell.h"
#include "platform/loop.h"
#include "testsupport/lcd_image.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"

using lcd_image::Text_row;

// The names of this file are its own also where it is compiled in a batch with others.
namespace msg_line_test_file {

namespace {

// The same id arms the timer in Start_ticks and kills it in TearDown, so a test that starts the
// ticks needs no clean-up of its own.
constexpr unsigned TICK_TIMER = 77;

// Reads the painted cells of the current frame, not msg_line.text. The two may differ on purpose,
// so many tests check both.
std::string Row23() { return Text_row(*cur_lcd_frame, MSG_LINE_ROW); }

// Fills the text to the full 40 columns, so a comparison also catches leftovers of an earlier,
// longer text. The text must not exceed 40 characters: the unsigned subtraction would wrap and the
// string constructor would throw.
std::string Padded(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

// The message line, edit mode, pop-up list and shift state are globals. Both ends of every test
// put them back, because a leftover edit mode or open list would change how the next text is kept,
// highlighted or replaced.
class MsgLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_shell_services();
        Db_fill_defaults();
        bAmxStyle = 1;
        Init_lcd(nullptr, nullptr);
        msg_line = {};
        amxshift_pressed = 0;
        edit_mode = EDIT_NONE;
        popup_list = {};
        sram_language = 0;
    }
    void TearDown() override
    {
        // The timer callback writes the database and runs the line's tick, so it is stopped before
        // the state under it is reset.
        platform::Kill_timer(TICK_TIMER);
        edit_mode = EDIT_NONE;
        popup_list = {};
        amxshift_pressed = 0;
        msg_line = {};
    }
    // The user interface's one-second tick: the running seconds advance, then the line's
    // time-out is tested, as the task's normal timer does.
    static void Start_ticks(int32_t on_sec)
    {
        // The loop is put on the virtual clock before the timer is set; time then moves by
        // platform::Advance, without real waiting.
        platform::Loop_init(platform::Clock_mode::virtual_time, 1700000000);
        Db_putval(on_sec, syst_current_on_sec);
        platform::Set_timer(TICK_TIMER, 1000, [](unsigned) {
            // The second is counted before the line is tested, so the fifth tick after 1000
            // already sees 1005.
            Db_putval(Db_getval(syst_current_on_sec) + 1, syst_current_on_sec);
            Msg_line_tick();
        });
    }
};

TEST_F(MsgLineTest, TimeOutClearsTheLineOnTheFirstTickAtItsSecond)
{
    Start_ticks(1000);
    Show_phrase_msg(MPH_Access_Denied_Improper_auth);
    Set_msg_timeout(5);
    // The time-out is held as an absolute second, 1000 + 5, which is why the running seconds must
    // be set before Set_msg_timeout is called.
    EXPECT_EQ(msg_line.timeout, 1005);
    // Four ticks bring the seconds to 1004, one short of the limit, so the text must still stand.
    platform::Advance(4000);
    EXPECT_EQ(Row23(), Padded("Access Denied! Improper authorization."));
    platform::Advance(1000);
    EXPECT_EQ(Row23(), Padded(""));
    EXPECT_STREQ(msg_line.text, "");
    EXPECT_EQ(msg_line.timeout, 0);
}

TEST_F(MsgLineTest, NewTextCancelsAPendingTimeOut)
{
    Start_ticks(1000);
    Show_msg_line("first");
    Set_msg_timeout(5);
    platform::Advance(2000);
    Show_msg_line("second");
    EXPECT_EQ(msg_line.timeout, 0);
    // This runs to second 1012, well past the 1005 set for the first text; a limit left pending
    // would have cleared the second one.
    platform::Advance(10000);
    EXPECT_EQ(Row23(), Padded("second"));
}

TEST_F(MsgLineTest, TextKeptWhileEditingComesBackOnRepaintAndGoesWhenTheEditEnds)
{
    Show_msg_line("I/O:  F2=QR7CM");
    Set_msg_timeout(MSG_KEEP_WHILE_EDITING);
    edit_mode = EDIT_OPEN;
    // While the keep mode holds, a new text reaches only the frame. The stored text stays as it
    // was, and the next paint brings it back.
    Show_msg_line("Out of range");
    EXPECT_EQ(Row23(), Padded("Out of range"));
    EXPECT_STREQ(msg_line.text, "I/O:  F2=QR7CM");
    Paint_msg_line();
    EXPECT_EQ(Row23(), Padded("I/O:  F2=QR7CM"));
    // Ending the edit clears both the row and the stored text, with no paint call needed here.
    End_edit_field();
    EXPECT_EQ(Row23(), Padded(""));
    EXPECT_STREQ(msg_line.text, "");
    EXPECT_EQ(msg_line.timeout, 0);
}

TEST_F(MsgLineTest, KeepModeWithoutItsConditionLetsTheNewTextReplaceTheLine)
{
    Show_msg_line("help");
    Set_msg_timeout(MSG_KEEP_WHILE_POPUP);  // no pop-up open
    Show_msg_line("next");
    EXPECT_STREQ(msg_line.text, "next");
    EXPECT_EQ(msg_line.timeout, 0);
}

TEST_F(MsgLineTest, PopupKeepProtectsTheLineUntilThePopupCloses)
{
    popup_list.state = POPUP_LIST;
    Show_msg_line("Device on node 12");
    Set_msg_timeout(MSG_KEEP_WHILE_POPUP);
    Show_msg_line("other");
    EXPECT_STREQ(msg_line.text, "Device on node 12");
    Paint_msg_line();
    EXPECT_EQ(Row23(), Padded("Device on node 12"));
    // Changing the state alone does not touch the line; the next paint finds the keep condition
    // gone and clears it.
    popup_list.state = POPUP_CLOSED;
    Paint_msg_line();
    EXPECT_EQ(Row23(), Padded(""));
    EXPECT_STREQ(msg_line.text, "");
    EXPECT_EQ(msg_line.timeout, 0);
}

TEST_F(MsgLineTest, LongTextShowsItsFirstFortyCharacters)
{
    // 45 characters: the last five, ABCDE, are dropped from the stored text as well as from the
    // row.
    const std::string text = "0123456789012345678901234567890123456789ABCDE";
    Show_msg_line(text.c_str());
    EXPECT_EQ(Row23(), text.substr(0, 40));
    EXPECT_EQ(std::string(msg_line.text), text.substr(0, 40));
}

TEST_F(MsgLineTest, ShiftMarkInColumn39AndAnEmptyTextLeavesTheLineShown)
{
    amxshift_pressed = 1;
    Show_msg_line("");
    EXPECT_NE(msg_line.text[0], '\0');
    EXPECT_EQ(cur_lcd_frame->cells[MSG_LINE_ROW][39].code, 0x80);
    Show_msg_line("abc");
    EXPECT_EQ(cur_lcd_frame->cells[MSG_LINE_ROW][39].code, 0x80);
    EXPECT_STREQ(msg_line.text, "abc");  // the mark is drawn, not stored
    amxshift_pressed = 0;
    // With shift released, the same empty text now does clear the line, and column 39 goes back to
    // a blank.
    Show_msg_line("");
    EXPECT_EQ(msg_line.text[0], '\0');
    EXPECT_EQ(cur_lcd_frame->cells[MSG_LINE_ROW][39].code, ' ');
}

TEST_F(MsgLineTest, HighlightRecoloursCellsOnlyWhileEditing)
{
    // Five cells from column 10 are columns 10 to 14, the range the loop below tests.
    msg_line.highlight_count = 5;
    msg_line.highlight_col = 10;
    msg_line.highlight_colour = 15;
    Show_msg_line("I/O:  F2=QR7CM  F3=Controller");
    EXPECT_EQ(cur_lcd_frame->cells[MSG_LINE_ROW][10].attr, MSG_LINE_ATTR);
    edit_mode = EDIT_OPEN;
    Show_msg_line("I/O:  F2=QR7CM  F3=Controller");
    for (int c = 0; c < 40; ++c)
        EXPECT_EQ(cur_lcd_frame->cells[MSG_LINE_ROW][c].attr, c >= 10 && c < 15 ? 15 : MSG_LINE_ATTR) << c;
    // The resting state is one cell at column 39 with colour 0, not a count of zero.
    Reset_msg_highlight();
    EXPECT_EQ(msg_line.highlight_count, 1);
    EXPECT_EQ(msg_line.highlight_col, 39);
    EXPECT_EQ(msg_line.highlight_colour, 0);
}

TEST_F(MsgLineTest, NetworkProgressReplacesTheLineAndBlinksForItsBlinkingKinds)
{
    Show_msg_line("stale");
    Set_msg_timeout(-2);
    // Element 1 is the show flag, 2 the kind, 3 the node or address, and 4 the number shown in
    // brackets.
    Db_putval(1, rscn_show_message, 1);
    Db_putval(3, rscn_show_message, 2);
    // The address is packed high byte first: C0 A8 01 05 reads as 192.168.1.5. The cast is needed
    // because the value is above the int32_t maximum.
    Db_putval(int32_t(0xC0A80105), rscn_show_message, 3);
    Db_putval(7, rscn_show_message, 4);
    Paint_msg_line();
    EXPECT_EQ(Row23(), Padded("IP Polling [ 7 ]: 192.168.1.5"));
    EXPECT_EQ(msg_line.timeout, 0);

    Db_putval(1, rscn_show_message, 2);
    Db_putval(12, rscn_show_message, 3);
    std::string rows[4];
    for (auto& r : rows) {
        Paint_msg_line();
        r = Row23();
    }
    const std::string upload = Padded("Upload description file from node: 12");
    // The test does not assume which blink phase comes first. Either order passes, as long as text
    // and blank alternate with each paint.
    EXPECT_TRUE((rows[0] == upload && rows[1] == Padded("")) || (rows[1] == upload && rows[0] == Padded("")));
    EXPECT_EQ(rows[2], rows[0]);
    EXPECT_EQ(rows[3], rows[1]);

    // Kind 4 has no text, nor has any kind while the show flag is 0.
    char out[41];
    Db_putval(4, rscn_show_message, 2);
    EXPECT_FALSE(Network_progress_text(out));
    // Kind 7 does have a text, so the false result below can only come from the flag being 0.
    Db_putval(7, rscn_show_message, 2);
    Db_putval(0, rscn_show_message, 1);
    EXPECT_FALSE(Network_progress_text(out));
}

TEST_F(MsgLineTest, PhraseFormatsTakeTheirArgumentAndAMismatchedFormatIsShownAsItStands)
{
    Show_phrase_fmt_int(MPH_Scanning_No_of_Nodes, 12);
    EXPECT_STREQ(msg_line.text, "Scanning, No. of Nodes: 12");
    Show_phrase_fmt_str(FPH_Address_used_by, "Rack A");
    EXPECT_STREQ(msg_line.text, "Address used by Rack A");
    // The phrase wants a number but is given a string, so it is shown with its %d unfilled.
    Show_phrase_fmt_str(MPH_Scanning_No_of_Nodes, "text");
    EXPECT_STREQ(msg_line.text, "Scanning, No. of Nodes: %d");
    // In printf, %n writes through a pointer argument; such a format must be shown raw, not run
    // with an integer.
    Show_msg_fmt_int("%n%d", 5);
    EXPECT_STREQ(msg_line.text, "%n%d");
    // The doubled percent sign takes no argument, so this still counts as a format with one
    // integer.
    Show_msg_fmt_int("%d%%", 50);
    EXPECT_STREQ(msg_line.text, "50%");
    Show_phrase_centered(MPH_Access_Denied_Improper_auth);
    // The phrase has 38 characters, which leaves one blank on each side.
    EXPECT_EQ(Row23(), " Access Denied! Improper authorization. ");
}

// A centred phrase gets (40 - its length) / 2 leading blanks, the half cell of an odd length
// falling to the right.
TEST_F(MsgLineTest, CentredPhraseStandsHalfACellLeftWhenItsLengthIsOdd)
{
    struct {
        uint16_t phrase;
        int blanks;
    } cases[] = {
        {FPH_Authorization, 13},          // 13 characters: 27 / 2
        {FPH_Operation_Successful, 10},   // 20 characters: 20 / 2
    };
    for (const auto& c : cases) {
        Show_phrase_centered(c.phrase);
        // The stored text carries the leading blanks only; nothing is added after the phrase.
        EXPECT_EQ(std::string(msg_line.text), std::string(size_t(c.blanks), ' ') + Get_phrase(c.phrase))
            << c.phrase;
    }
}

// Only the upload and the SNMP kinds blink: a failed upload and the wait for the next poll show
// on every paint.
TEST_F(MsgLineTest, SteadyProgressKindsShowOnEveryPaint)
{
    struct {
        int32_t kind;
        const char* text;
    } cases[] = {
        {2, "Upload file failed in node: 12"},
        {7, "Wait for next IP poll..."},
    };
    Db_putval(1, rscn_show_message, 1);
    Db_putval(12, rscn_show_message, 3);
    for (const auto& c : cases) {
        Db_putval(c.kind, rscn_show_message, 2);
        // Blinking alternates from paint to paint, so three paints in a row would catch a kind
        // that blinks.
        for (int paint = 0; paint < 3; ++paint) {
            Paint_msg_line();
            EXPECT_EQ(Row23(), Padded(c.text)) << "kind " << c.kind << ", paint " << paint;
        }
    }
    Db_putval(0, rscn_show_message, 1);
}

// The network scan's progress is kept off the line while a field is edited: the editor's own
// text stays until the edit ends, and the next paint after it shows the progress.
TEST_F(MsgLineTest, NetworkProgressWaitsForTheEditToEnd)
{
    Db_putval(1, rscn_show_message, 1);
    Db_putval(7, rscn_show_message, 2);
    edit_mode = EDIT_OPEN;
    Show_msg_line("Range 0 - 255");
    Paint_msg_line();
    EXPECT_EQ(Row23(), Padded("Range 0 - 255"));
    EXPECT_STREQ(msg_line.text, "Range 0 - 255");
    End_edit_field();
    // The flag stayed set during the edit, so the progress was held back, not lost.
    Paint_msg_line();
    EXPECT_EQ(Row23(), Padded("Wait for next IP poll..."));
    Db_putval(0, rscn_show_message, 1);
}

TEST_F(MsgLineTest, DeferredTextIsShownOnceAfterTheRedraw)
{
    Set_deferred_msg("Saved");
    Show_deferred_msg();
    EXPECT_STREQ(msg_line.text, "Saved");
    Show_msg_line("");
    // The line was emptied in between, so a deferred text that was still held would show up again
    // here.
    Show_deferred_msg();
    EXPECT_STREQ(msg_line.text, "");
}

TEST_F(MsgLineTest, RebuildClearEmptiesTheLineAndResetsItsState)
{
    Show_msg_line("kept");
    Set_msg_timeout(-1);
    msg_line.highlight_count = 4;
    Msg_line_rebuild_clear();
    EXPECT_STREQ(msg_line.text, "");
    EXPECT_EQ(msg_line.timeout, 0);
    EXPECT_EQ(msg_line.highlight_count, 1);
    EXPECT_EQ(Row23(), Padded(""));
}

}  // namespace

}  // namespace msg_line_test_file
