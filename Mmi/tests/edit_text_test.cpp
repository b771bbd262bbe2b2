// The text editor driven through the running user interface: keys in, the committed text and
// the LCD out. Free text in several languages (typed, multi-tap with the picker, the page and
// arrow keys through the letter tables), the code viewer of the two-byte languages, digit
// and hex masks, and the clipboard keys.
#include "Mmi/tests/ui_task_fixture.h"

#include <string>

#include "Mmi/edit_text.h"
#include "Mmi/editor.h"
#include "Mmi/fonts.h"
#include "Mmi/clipboard.h"
#include "text/lcd_charset.h"
#include "text/phrases.h"
#include "Mmi/popup_list.h"
#include "kernel/message.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace edit_text_test_file {

namespace {

using ui_test::Param_field;

// Values that go into sram_language, the global the editor reads the typing language from. 2 and 5
// are not used by these tests.
constexpr int ENGLISH = 0, SPANISH = 1, GERMAN = 3, FRENCH = 4, CHINESE = 6;

// Fixture for the text editor. The language, the keyboard style and the clipboard are globals that
// outlive a test, so SetUp saves or clears them and TearDown puts them back. Without that, a
// test's result would depend on which one ran before it.
class EditTextTest : public ui_test::Ui_task_fixture {
protected:
    uint8_t saved_language = 0;
    int saved_style = 1;

    // The base fixture is set up first, and only then are the globals saved and changed. The
    // language is saved but not chosen here: a test that depends on a particular one assigns
    // sram_language before it opens its field.
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        saved_language = sram_language;
        saved_style = bAmxStyle;
        bAmxStyle = 0;  // the desktop keyboard: the picker opens with Home
        // Cleared so that text copied by an earlier test cannot turn up in a paste here.
        Reset_clipboard();
    }
    void TearDown() override
    {
        sram_language = saved_language;
        bAmxStyle = saved_style;
        Reset_clipboard();
        Ui_task_fixture::TearDown();
    }

    // A text field of syst_store_name on row 3, column 10, holding text.
    void Open_text(const std::string& text, uint8_t width = 8, uint8_t type = FT_ST)
    {
        // The parameter is written before the field is opened, so that the screen already finds
        // this text there.
        Db_puts(text.c_str(), syst_store_name);
        Open({Param_field(3, type, syst_store_name, width)});
    }
    // Reads the parameter, not the cells on the display, so text that is still being edited does
    // not show up here until it is committed. The buffer starts zeroed and the result ends at its
    // first zero byte.
    static std::string Stored(uint16_t pnum = syst_store_name)
    {
        char buf[64] = {};
        Db_gets(buf, pnum);
        return buf;
    }
    // A two-byte character of the font (a glyph the Chinese code table holds).
    static std::string Wide(int n = 1)
    {
        const lcd_dbcs_glyph& g = lcd_font_large_dbcs[n];
        return std::string{char(g.lead), char(g.trail)};
    }
    // The same glyph as Wide(n), packed as a key code with the lead byte high: lead 0xB0 and trail
    // 0xA1 would give 0xB0A1. Both helpers must keep the same default n, since tests post
    // Wide_code() and then expect Wide().
    static uint16_t Wide_code(int n = 1)
    {
        const lcd_dbcs_glyph& g = lcd_font_large_dbcs[n];
        return uint16_t(g.lead << 8 | g.trail);
    }
    // Key 160 with a two-byte code, as the desktop posts an input-method character.
    static void Post_wide(uint16_t code)
    {
        // The code is put in mmicode_key before the key is posted, because the key itself only
        // says that a character is waiting there. The short advance lets the user interface take
        // it before the next step. A failed ASSERT leaves only this helper; the calling test goes
        // on.
        mmicode_key = code;
        Post_to_mmi(KEY_MMICODE);
        ASSERT_EQ(Run("advance 0.1\n"), 0);
    }
};

// One editing session: the parameter holds initial, the steps are run on a field of the given
// width, and the parameter must then hold stored. Escapes such as \xD6 are single bytes of the
// display's character set, not UTF-8.
struct Key_case {
    const char* what;
    int language;
    const char* initial;
    uint8_t width;
    const char* steps;
    const char* stored;
};

// Free text on the desktop keyboard; the stored value is the committed ST text (trailing
// blanks cut).
const Key_case free_text_cases[] = {
    {"typing overwrites from the first cell", ENGLISH, "OLDNAME", 8, "text ab\nkey Enter\n", "abDNAME"},
    {"Backspace on a closed field deletes the last character and leaves the cursor after",
     ENGLISH, "AB", 6, "key Backspace\ntext C\nkey Enter\n", "AC"},
    {"Backspace on a closed full field", ENGLISH, "ABCDEF", 6, "key Backspace\nkey Enter\n", "ABCDE"},
    {"a digit without the picker is the digit, and the cursor moves", ENGLISH, "", 8,
     "text 2x\nkey Enter\n", "2x"},
    {"Insert keeps a leading blank and drops the last cell", ENGLISH, "ABCDEFGH", 8,
     "key Insert\nkey Enter\n", " ABCDEFG"},
    {"Delete, Right, Delete", ENGLISH, "ABCD", 8, "key Delete\nkey Right\nkey Delete\nkey Enter\n", "BD"},
    {"Left from the first cell goes after the text", ENGLISH, "AB", 8,
     "key +/-\nkey Left\ntext Z\nkey Enter\n", "ABZ"},
    {"Left from the first cell of a full field goes onto its last character", ENGLISH, "ABCDEFGH", 8,
     "key +/-\nkey Left\ntext Z\nkey Enter\n", "ABCDEFGZ"},
    {"Right past the last cell wraps", ENGLISH, "ABC", 3,
     "key +/-\nkey Right\nkey Right\nkey Right\ntext z\nkey Enter\n", "zBC"},
    {"Escape drops the edit", ENGLISH, "KEEP", 8, "text xy\nkey Esc\nkey Enter\n", "KEEP"},
    {"+/- closes the edit without storing", ENGLISH, "KEEP", 8, "text xy\nkey +/-\nkey Enter\n", "KEEP"},
    {"a character no language types is refused", ENGLISH, "KEEP", 8, "key +/-\ntext !x\nkey Enter\n", "xEEP"},
    {"Page Up turns a lower-case letter into upper case", ENGLISH, "abc", 8,
     "key +/-\nkey PgUp\nkey Enter\n", "Abc"},
    {"Shift twice changes the case", GERMAN, "bc", 8, "key +/-\nkey Shift\nkey Shift\nkey Enter\n", "Bc"},
    {"Page Up on a Spanish n with tilde", SPANISH, "\xF1", 8, "key +/-\nkey PgUp\nkey Enter\n", "\xD1"},
    {"Up before the first letter of a row is the last of the row before", ENGLISH, "A", 8,
     "key +/-\nkey Up\nkey Enter\n", "_"},
    {"Down after the last letter of a row is the first of the next", ENGLISH, "C", 8,
     "key +/-\nkey Down\nkey Enter\n", "D"},
    {"Down after row 9 is row 0", ENGLISH, "ZY", 8, "key +/-\nkey Down\nkey Enter\n", " Y"},
    {"German multi-tap reaches the umlaut", GERMAN, "", 8, "key +/-\nkey Home\ntext 6666\nkey Enter\n", "\xD6"},
    {"German lower case after Page Down", GERMAN, "", 8,
     "key +/-\nkey Home\nkey PgDn\ntext 888\nkey Enter\n", "\xFC"},
    {"Spanish multi-tap", SPANISH, "", 8, "key +/-\nkey Home\ntext 66666\nkey Enter\n", "\xD3"},
    {"French multi-tap", FRENCH, "", 8, "key +/-\nkey Home\ntext 333333\nkey Enter\n", "\xCB"},
    {"Home closes the picker, and digits are typed again", ENGLISH, "", 8,
     "key +/-\nkey Home\ntext 2\nkey Home\ntext 2x\nkey Enter\n", "2x"},
};

TEST_F(EditTextTest, FreeTextKeySequencesCommitTheirText)
{
    // The cases share one running user interface. Opening the field anew with its own text keeps a
    // case from inheriting the text of the one before, and the trace names the case that failed.
    for (const Key_case& c : free_text_cases) {
        SCOPED_TRACE(c.what);
        sram_language = uint8_t(c.language);
        Open_text(c.initial, c.width);
        ASSERT_EQ(Run(c.steps), 0);
        EXPECT_EQ(Stored(), c.stored);
        // Some cases press Enter after Esc or +/- has already closed the edit, so this also checks
        // that Enter on a closed field does not leave an edit open.
        EXPECT_EQ(edit_mode, EDIT_NONE);
        EXPECT_EQ(popup_list.state, POPUP_CLOSED) << "the picker closes with the edit";
    }
}

// Repeated taps of 2 run through A, B, C and the digit itself and then start again at A. Key 3
// replaces that A in the same cell, so the committed text is "D" and not "AD".
TEST_F(EditTextTest, EnglishMultiTapCyclesInOneCell)
{
    Open_text("");
    ASSERT_EQ(Run("key +/-\nkey Home\n"), 0);
    const struct {
        const char* key;
        char shown;
    } taps[] = {{"2", 'A'}, {"2", 'B'}, {"2", 'C'}, {"2", '2'}, {"2", 'A'}, {"3", 'D'}};
    for (const auto& t : taps) {
        ASSERT_EQ(Run(std::string("key ") + t.key + "\n"), 0);
        EXPECT_EQ(Cells(3)[0], t.shown) << "after " << t.key;
        EXPECT_EQ(Cells(3).substr(1), "       ") << "the cursor does not move while the picker is open";
    }
    ASSERT_EQ(Run("key Enter\n"), 0);
    EXPECT_EQ(Stored(), "D");
}

// With the device style the first digit opens both the edit and the picker, without +/- or Home.
// Two taps of 2 give B, Right moves to the next cell, and 3 gives D there. With the desktop style
// the same digits would be entered as digits.
TEST_F(EditTextTest, DeviceKeypadOpensThePickerAtOnce)
{
    bAmxStyle = 1;
    Open_text("");
    ASSERT_EQ(Run("text 22\nkey Right\ntext 3\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), "BD");
}

TEST_F(EditTextTest, TheEditShowsItsTextInTheField)
{
    Open_text("OLDNAME");
    ASSERT_EQ(Run("text ab\n"), 0);
    // The trailing blank is the eighth cell of the field, as the text has only seven characters.
    EXPECT_EQ(Cells(3), "abDNAME ");
    ASSERT_EQ(Run("key Esc\n"), 0);
    // Esc shows the parameter's text again, since the typed "ab" was not committed.
    EXPECT_EQ(Cells(3).substr(0, 7), "OLDNAME");
}

TEST_F(EditTextTest, LetterPickerShowsTheLanguagesTable)
{
    sram_language = GERMAN;
    Open_text("");
    ASSERT_EQ(Run("key +/-\nkey Home\n"), 0);
    // A field on row 3: the table starts two rows below it.
    EXPECT_NE(Row(5).find("0  ,.:/\"'\\?"), std::string::npos) << Row(5);
    // Row gives the display line as UTF-8, so the umlaut is two bytes here, while a stored text
    // holds it as one. The literal is split because B and C are hex digits and would otherwise be
    // read as part of the \x84 escape. Key 0 is on row 5, so key 2 is on row 7 and key 9 on row
    // 14.
    EXPECT_NE(Row(7).find("2 A\xC3\x84" "BC"), std::string::npos) << Row(7);
    EXPECT_NE(Row(14).find("9 WXYZ"), std::string::npos) << Row(14);
    ASSERT_EQ(Run("key Home\n"), 0);
    EXPECT_EQ(Row(7).find("2 A"), std::string::npos) << "Home closes the picker: " << Row(7);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
}

// The first line is the field; the second is the picker expected for it. The expected widths are
// the field's width plus 2, but at least 13. The left edge is one column before the field, held
// between 0 and 40 minus the picker's width: column 30 with width 10 gives 29, held to 40 - 13 =
// 27.
struct Place_case {
    uint8_t row, column, width;
    int top, visible, first_row, left, picker_width, style;
};

TEST_F(EditTextTest, LetterPickerIsPlacedAroundTheField)
{
    // The ten letter rows must leave the field visible. They start two rows below it where there
    // is room (field row 3, table rows 5 to 14) and otherwise end two rows above it (field row 22,
    // table rows 11 to 20). In the last two cases the frame allows a distance of only one row.
    const Place_case cases[] = {
        {3, 10, 8, 3, 12, 5, 9, 13, 3},
        {1, 0, 20, 2, 11, 3, 0, 22, 0},
        {22, 20, 20, 11, 11, 11, 18, 22, 0},
        {15, 2, 38, 4, 12, 4, 0, 40, 3},
        {12, 30, 10, 2, 11, 2, 27, 13, 3},  // the table kept inside the frame
        {11, 10, 8, 11, 11, 12, 9, 13, 3},  // likewise
    };
    for (const Place_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field row " << int(c.row) << " column " << int(c.column));
        screen_field f = Param_field(c.row, FT_ST, syst_store_name, c.width);
        // Param_field places the field at its default column, so the column under test is set
        // afterwards.
        f.column = c.column;
        Open({f});
        ASSERT_EQ(Run("key +/-\nkey Home\n"), 0);
        EXPECT_EQ(popup_list.state, POPUP_CHAR_PICKER);
        EXPECT_EQ(popup_list.top, c.top);
        EXPECT_EQ(popup_list.visible_count, c.visible);
        EXPECT_EQ(char_picker.first_row, c.first_row);
        EXPECT_EQ(popup_list.left, c.left);
        EXPECT_EQ(popup_list.width, c.picker_width);
        EXPECT_EQ(popup_list.style, c.style);
        // Esc closes the edit and its picker, so that the next field starts without either.
        ASSERT_EQ(Run("key Esc\n"), 0);
    }
}

// ---- the code viewer of the two-byte languages ----

TEST_F(EditTextTest, CodeViewerPicksByRowAndColumnKeys)
{
    sram_language = CHINESE;
    Open_text("");
    ASSERT_EQ(Run("key +/-\nkey Home\n"), 0);
    // The column headings: ten digit keys and then F1 to F4, at two cells to a column, which makes
    // 14 columns.
    EXPECT_NE(Row(6).find("0 1 2 3 4 5 6 7 8 9 F1F2F3F4"), std::string::npos) << Row(6);
    EXPECT_EQ(char_picker.code_count % PICKER_GROUP_CODES, 0);
    ASSERT_EQ(Run("key 0\n"), 0);
    // A code is picked with two keys, first the row and then the column. After the first one the
    // cell shows the key itself, not yet a character.
    EXPECT_EQ(Row(4).substr(16, 1), "0") << "the row key holds the cell: " << Row(4);
    // Row 0, column 1: the second one-byte glyph Chinese may type.
    ASSERT_EQ(Run("key 1\n"), 0);
    EXPECT_EQ(Row(4).substr(16, 1), "\"") << Row(4);
    // The next group holds two-byte glyphs at the same place.
    ASSERT_EQ(Run("key PgDn\nkey Enter\n"), 0);
    const std::string s = Stored();
    ASSERT_EQ(s.size(), 2u);
    // Two bytes could also be two one-byte characters; the lead byte shows that this is one wide
    // character.
    EXPECT_TRUE(Is_lcd_lead(uint8_t(s[0])));
}

// The edit is opened with +/- alone, without Home. The cursor is on the first cell, so only the a
// changes case and the b stays.
TEST_F(EditTextTest, CodeViewerShiftTwiceChangesLatinCase)
{
    sram_language = CHINESE;
    Open_text("ab");
    ASSERT_EQ(Run("key +/-\nkey Shift\nkey Shift\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), "Ab");
}

// ---- two-byte characters in the text ----

TEST_F(EditTextTest, TwoByteCharacterBeforeAFullLineDropsTheLastCell)
{
    // The pair takes the place of A but needs two cells, so B to H move right by one. That makes
    // nine cells in a field of eight, and H drops out.
    sram_language = CHINESE;
    Open_text("ABCDEFGH");
    ASSERT_EQ(Run("key +/-\n"), 0);
    Post_wide(Wide_code());
    ASSERT_EQ(Run("key Enter\n"), 0);
    EXPECT_EQ(Stored(), Wide() + "BCDEFG");
}

TEST_F(EditTextTest, TwoByteCharacterPushedOverTheEndIsBlanked)
{
    sram_language = CHINESE;
    // Six letters and a pair fill the eight cells. After the new pair and BCDEF only one cell is
    // left for the old pair; half a character may not remain, so that cell becomes a blank, which
    // the commit cuts off.
    Open_text("ABCDEF" + Wide(2));
    ASSERT_EQ(Run("key +/-\n"), 0);
    Post_wide(Wide_code());
    ASSERT_EQ(Run("key Enter\n"), 0);
    EXPECT_EQ(Stored(), Wide() + "BCDEF");
}

TEST_F(EditTextTest, TwoByteCharacterOnTheLastCellBecomesABlank)
{
    sram_language = CHINESE;
    Open_text("ABCDEFGH");
    // Left from the first cell of a full field goes onto H, the last cell. A pair does not fit in
    // one cell, so a blank replaces H and is cut off at commit.
    ASSERT_EQ(Run("key +/-\nkey Left\n"), 0);
    Post_wide(Wide_code());
    ASSERT_EQ(Run("key Enter\n"), 0);
    EXPECT_EQ(Stored(), "ABCDEFG");
}

TEST_F(EditTextTest, OneByteCharacterOverATwoByteOneClosesTheGap)
{
    sram_language = CHINESE;
    // The a needs one cell where the pair had two, so C and D move left by one.
    Open_text(Wide() + "CD");
    ASSERT_EQ(Run("key +/-\ntext a\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), "aCD");
}

TEST_F(EditTextTest, InsertBlanksATwoByteCharacterInTheLastCells)
{
    sram_language = CHINESE;
    Open_text("ABCDEF" + Wide());
    // Insert on the closed field opens the edit and moves the text right by one. Only the first
    // half of the pair would still fit in the last cell, so it is blanked and then cut off.
    ASSERT_EQ(Run("key Insert\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), " ABCDEF");
}

TEST_F(EditTextTest, DeleteTakesBothCellsOfATwoByteCharacter)
{
    sram_language = CHINESE;
    Open_text("A" + Wide() + "B");
    // Right goes from A onto the pair. One Delete removes both of its bytes, and B closes up to A.
    ASSERT_EQ(Run("key +/-\nkey Right\nkey Delete\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), "AB");
}

// ---- masked texts ----

struct Mask_case {
    const char* what;
    uint32_t kind;
    const char* initial;
    uint8_t width;
    const char* steps;
    const char* stored;
};

// Typing replaces characters between fixed separators. In "1.2" the 1 goes over the first digit,
// the point jumps from the second cell to the group 168, and the 2 goes over its first digit,
// giving 192.268. Delete and Backspace leave a blank instead of closing the gap, which would shift
// the groups. In the "text 77" case the first 7 fills the blanked last cell and the second has no
// place to go.
const Mask_case mask_cases[] = {
    {"a point jumps to the next group", TEXT_KIND_DIGITS, "192.168.001.010", 15, "text 1.2\nkey Enter\n",
     "192.268.001.010"},
    {"a letter is ignored in a digit mask", TEXT_KIND_DIGITS, "192.168.001.010", 15, "text 1a5\nkey Enter\n",
     "152.168.001.010"},
    {"Right skips the separator", TEXT_KIND_DIGITS, "192.168.001.010", 15,
     "key +/-\nkey Right\nkey Right\nkey Right\ntext 5\nkey Enter\n", "192.568.001.010"},
    {"Left skips it back", TEXT_KIND_DIGITS, "192.168.001.010", 15,
     "key +/-\nkey Right\nkey Right\nkey Right\nkey Left\ntext 5\nkey Enter\n", "195.168.001.010"},
    {"Delete blanks a digit", TEXT_KIND_DIGITS, "192.168.001.010", 15, "key Delete\nkey Enter\n",
     " 92.168.001.010"},
    {"Backspace on a closed field blanks the last digit, and typing does not wrap", TEXT_KIND_DIGITS,
     "192.168.001.010", 15, "key Backspace\ntext 77\nkey Enter\n", "192.168.001.017"},
    {"+/- opens and closes without storing", TEXT_KIND_DIGITS, "192.168.001.010", 15,
     "key +/-\ntext 55\nkey +/-\nkey Enter\n", "192.168.001.010"},
    {"F2 types B", TEXT_KIND_HEX, "0A:1F", 5, "key +/-\nkey F2\nkey Enter\n", "BA:1F"},
    {"shifted F1 types E", TEXT_KIND_HEX, "0A:1F", 5, "key +/-\nkey Shift+F1\nkey Enter\n", "EA:1F"},
    {"shifted F2 types F, F4 types D", TEXT_KIND_HEX, "0A:1F", 5, "key +/-\nkey Shift+F2\nkey F4\nkey Enter\n",
     "FD:1F"},
    {"lower-case hex digits become upper case; the colon jumps", TEXT_KIND_HEX, "0A:1F", 5,
     "text c:d\nkey Enter\n", "CA:DF"},
    {"a key outside the set does not open the edit", TEXT_KIND_HEX, "0A:1F", 5, "text g\nkey Enter\n", "0A:1F"},
};

TEST_F(EditTextTest, MaskedTextsEditOnlyTheirSet)
{
    for (const Mask_case& c : mask_cases) {
        SCOPED_TRACE(c.what);
        // The field is opened before the kind is set, so that the value set on the copy is the one
        // the first key finds.
        Open_text(c.initial, c.width);
        // The get functions of such fields mark their value's kind; the generic one does not.
        edit_copy.value.kind = c.kind;
        ASSERT_EQ(Run(c.steps), 0);
        EXPECT_EQ(Stored(), c.stored);
    }
}

// ---- clipboard ----

std::string Clipboard()
{
    // Room for 40 characters of two bytes and the terminating zero.
    char buf[2 * 40 + 1] = {};
    PasteClipboardText(buf, 40);
    return buf;
}

TEST_F(EditTextTest, CopyOnAClosedFieldTakesTheWholeText)
{
    Open_text("HELLO");
    ASSERT_EQ(Run("key Copy\n"), 0);
    EXPECT_EQ(Clipboard(), "HELLO");
    // Copy on a closed field must neither open an edit nor change the parameter.
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(Stored(), "HELLO");
}

TEST_F(EditTextTest, CutOnAClosedFieldEmptiesIt)
{
    Open_text("HELLO");
    // Cut only empties the text being edited; it is Enter that stores the empty text.
    ASSERT_EQ(Run("key Cut\nkey Enter\n"), 0);
    EXPECT_EQ(Clipboard(), "HELLO");
    EXPECT_EQ(Stored(), "");
}

TEST_F(EditTextTest, PasteOnAClosedFieldReplacesItsText)
{
    CopyTextToClipboard("WORLD");
    // The old text is longer than the pasted one: if the paste only overwrote cells, the result
    // would be "WORLD!!".
    Open_text("HELLO!!");
    ASSERT_EQ(Run("key Paste\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), "WORLD");
    EXPECT_EQ(Message_beep_count(), 0);
}

TEST_F(EditTextTest, CutInAnOpenEditTakesTheCharacterAtTheCursor)
{
    Open_text("HELLO");
    // Right puts the cursor on the E. With the edit open, Cut takes this one character and closes
    // the gap, whereas on a closed field it takes the whole text.
    ASSERT_EQ(Run("key +/-\nkey Right\nkey Cut\nkey Enter\n"), 0);
    EXPECT_EQ(Clipboard(), "E");
    EXPECT_EQ(Stored(), "HLLO");
}

TEST_F(EditTextTest, PasteAtTheCursorInsideAnOpenEdit)
{
    CopyTextToClipboard("xy");
    Open_text("ABCD");
    // The x and y go over B and C and leave the cursor on D, so the typed z goes there.
    ASSERT_EQ(Run("key +/-\nkey Right\nkey Paste\ntext z\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), "Axyz") << "pasted characters overwrite, as typed ones do";
}

TEST_F(EditTextTest, PasteSkipsWhatTheLanguageLacksAndBeeps)
{
    CopyTextToClipboard(("A\xC4" + Wide() + "B").c_str());  // Ä is German, the pair Chinese
    Open_text("");
    ASSERT_EQ(Run("key Paste\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), "AB");
    // Two characters were skipped, but the paste beeps once, and the skipped ones leave no gap
    // between A and B.
    EXPECT_EQ(Message_beep_count(), 1);
}

TEST_F(EditTextTest, PasteStopsWhenTheFieldIsFull)
{
    CopyTextToClipboard("ABCDEFGHIJ");
    Open_text("");
    ASSERT_EQ(Run("key Paste\nkey Enter\n"), 0);
    EXPECT_EQ(Stored(), "ABCDEFGH");
}

TEST_F(EditTextTest, HiddenFieldKeepsItsTextOffTheClipboard)
{
    // A known text on the clipboard shows both failures: the hidden text getting there, and Copy
    // or Cut clearing it.
    CopyTextToClipboard("before");
    Open_text("secret", 8, FT_MASKED);
    // The painter keeps no copy of a "**" field; its editor sees whatever the copy holds.
    edit_copy.value.kind = LINE_KIND_TEXT;
    std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "secret");
    ASSERT_EQ(Run("key Copy\nkey Cut\n"), 0);
    EXPECT_EQ(Clipboard(), "before");
    // If the old text were kept under the typing, the result would begin "newret".
    ASSERT_EQ(Run("text new\nkey Enter\n"), 0);
    // Only an ST field loses its trailing blanks on commit.
    EXPECT_EQ(Stored(), "new     ") << "the edit starts from an empty text";
}

}  // namespace

}  // namespace edit_text_test_file
