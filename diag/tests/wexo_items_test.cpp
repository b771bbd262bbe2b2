// The item under a Ctrl-click for the field-reference editor, on the LCD's own screen and on the
// screen that the screen browser shows, and the phrase name that a Ctrl-left-click copies.
//
// The screen of these tests (id 5616, key 01-0102) is made here:
//   texts   0: row 2, columns 0-9, phrase 403 (FPH_Ca)
//           1: row 2, columns 5-14, phrase 3281 (MPH_I_O_F2_QR7CM_F3_Controller_F4)
//           2: row 6, columns 0-11, phrase 2917 (FPH_System_Alarms)
//   fields  0: row 4, columns 0-7, object 1848 (FPH_Point_Alarms)
//           1: row 6, columns 10-14, object 1848, a condition that fails
//           2: row 8, columns 0-7, object 3281 (a message phrase)
// Columns 5-9 of row 2 are held by both texts; columns 10-11 of row 6 by field 1 and text 2,
// columns 12-14 by field 1 alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Mmi/clipboard.h"
#include "Mmi/dispatch.h"
#include "Mmi/moi.h"
#include "Mmi/popup_list.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "Mmi/service_screens.h"
#include "Mmi/wexo_link.h"
#include "diag/service/alt_screens.h"
#include "diag/service/screen_browser.h"
#include "ids/screens.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace wexo_items_test_file {

namespace {

struct record {
    uint16_t code;
    std::vector<uint8_t> bytes;
};
std::vector<record> sent;

screen_text Text(uint8_t row, uint8_t col, uint8_t width, uint16_t phrase)
{
    screen_text t{};
    t.row = row;
    t.column = col;
    t.width = width;
    t.phrase = phrase;
    return t;
}

screen_field Field(uint8_t row, uint8_t col, uint8_t width, uint16_t object, mmi_object_id vif)
{
    screen_field f = screen_field_default;
    f.row = row;
    f.column = col;
    f.width = width;
    f.object = object;
    f.vif = vif;
    return f;
}

class WexoItems : public ::testing::Test {
protected:
    std::vector<uint8_t> packed_texts = std::vector<uint8_t>(256);
    std::vector<uint8_t> packed_fields = std::vector<uint8_t>(512);
    screen_rec rec{};
    std::vector<const screen_rec*> table;
    uint16_t saved_id = 0;
    int32_t saved_row = 0, saved_col = 0, saved_snum_row = 0, saved_snum = 0;
    uint8_t saved_alt_mode = 0, saved_alt_screen = 0, saved_alt_selected = 0;
    screen_rec saved_copy{};
    std::array<screen_field, SCREEN_FIELD_MAX> saved_fields{};
    std::array<screen_text, SCREEN_TEXT_MAX> saved_texts{};

    void SetUp() override
    {
        sent.clear();
        Shell_services s{};
        s.wexo_present = [] { return true; };
        s.wexo_record = [](uint32_t word, const void* data, uint32_t count) -> uint32_t {
            const auto* b = static_cast<const uint8_t*>(data);
            sent.push_back({uint16_t(word & 0xFFFF), std::vector<uint8_t>(b, b + count)});
            return 1;
        };
        Install_shell_services(s);

        // The condition that never holds (the condition functions' "no").
        constexpr mmi_object_id fails = FIRST_VIF + 1;
        ASSERT_EQ(Call_vif(fails), 0);

        const screen_text texts[] = {Text(2, 0, 10, 403), Text(2, 5, 10, 3281), Text(6, 0, 12, 2917)};
        const screen_field fields[] = {Field(4, 0, 8, 1848, 0), Field(6, 10, 5, 1848, fails),
                                       Field(8, 0, 8, 3281, 0)};
        const int nt = Pack_screen_texts(texts, 3, packed_texts.data(), int(packed_texts.size()));
        const int nf = Pack_screen_fields(fields, 3, packed_fields.data(), int(packed_fields.size()));
        ASSERT_GT(nt, 0);
        ASSERT_GT(nf, 0);
        rec.texts = packed_texts.data();
        rec.texts_size = uint16_t(nt);
        rec.text_count = 3;
        rec.fields = packed_fields.data();
        rec.fields_size = uint16_t(nf);
        rec.field_count = 3;
        rec.group = 1;
        rec.number = 102;
        rec.title = "Items";
        table.assign(SCN_COUNT, nullptr);
        table[0] = &rec;
        Register_screen_table(table.data(), SCN_COUNT);

        saved_id = current_screen_id;
        saved_row = mmi_click_row;
        saved_col = mmi_click_col;
        saved_snum_row = alt_browse_snum_row;
        saved_snum = alt_browse_snum;
        saved_alt_mode = alt_display_mode;
        saved_alt_screen = alt_screen_index;
        saved_alt_selected = alt_selected;
        current_screen_id = 5616;
        // The LCD shows the screen: its working copy and fields as a screen change leaves them.
        saved_copy = screen_copy;
        std::copy(std::begin(v_fld), std::end(v_fld), saved_fields.begin());
        std::copy(std::begin(f_fld), std::end(f_fld), saved_texts.begin());
        screen_copy = rec;
        Unpack_screen_fields(v_fld, SCREEN_FIELD_MAX, &rec);
        Unpack_screen_texts(f_fld, SCREEN_TEXT_MAX, &rec);
        alt_display_mode = 0;
        alt_browse_snum_row = 23;
        popup_list = popup_list_rec{};
        Reset_clipboard();
    }
    void TearDown() override
    {
        screen_copy = saved_copy;
        std::copy(saved_fields.begin(), saved_fields.end(), std::begin(v_fld));
        std::copy(saved_texts.begin(), saved_texts.end(), std::begin(f_fld));
        alt_display_mode = saved_alt_mode;
        alt_screen_index = saved_alt_screen;
        alt_selected = saved_alt_selected;
        alt_browse_snum = saved_snum;
        current_screen_id = saved_id;
        mmi_click_row = saved_row;
        mmi_click_col = saved_col;
        alt_browse_snum_row = saved_snum_row;
        Reset_clipboard();
        Register_compiled_screens();
        Reset_shell_services();
    }

    // The screen browser shows the test screen, its number line on row 23.
    static void Browse()
    {
        alt_display_mode = 1;
        alt_screen_index = ALT_SCREEN_BROWSE_SCREEN;
        alt_selected = 1;
        Alt_clear_entry();
        alt_browse_snum = 10102;
        alt_browse_snum_row = 23;
    }

    // The item a click of mode at (row, col) sends: kind and number, "none" when nothing is sent.
    static std::string Item(int mode, int row, int col)
    {
        sent.clear();
        mmi_click_row = row;
        mmi_click_col = col;
        SendCursorItemToWexo(mode);
        if (sent.empty()) return "none";
        EXPECT_EQ(sent.back().code, 141);
        EXPECT_EQ(get_u16le(sent.back().bytes.data()), 5616);
        return std::string(1, char(sent.back().bytes[2])) + std::to_string(sent.back().bytes[3]);
    }

    static std::string Clipboard()
    {
        char text[2 * CLIPBOARD_TEXT_MAX + 1] = "";
        PasteClipboardText(text, CLIPBOARD_TEXT_MAX);
        return text;
    }
};

// On the LCD's own screen: the last fixed text holding the cell; a field whose condition fails
// only when no text holds the cell. The record carries the shown screen: 4 bytes of the item,
// 64 of the screen, 32 a field and 8 a text.
TEST_F(WexoItems, OnTheShownScreenTheLastTextAndAFieldThatApplies)
{
    EXPECT_EQ(Item(31, 2, 7), "f1");
    EXPECT_EQ(sent.back().bytes.size(), size_t(4 + 64 + 3 * 32 + 3 * 8));
    EXPECT_EQ(Item(31, 2, 2), "f0");
    EXPECT_EQ(Item(31, 2, 15), "none") << "beside text 1's last column";
    EXPECT_EQ(Item(31, 6, 11), "f2") << "field 1's condition fails";
    EXPECT_EQ(Item(31, 6, 12), "v1") << "no text holds the cell: the field whose condition fails";
    EXPECT_EQ(Item(31, 4, 7), "v0");
    EXPECT_EQ(Item(31, 4, 8), "none");
    EXPECT_EQ(Item(31, 23, 2), "none") << "no number line on the LCD's own screen";

    // The screen part is the LCD's: a field an entry function changed goes as it now stands.
    EXPECT_EQ(Item(31, 4, 7), "v0");
    const std::vector<uint8_t> as_defined = sent.back().bytes;
    v_fld[0].width = 9;
    EXPECT_EQ(Item(31, 4, 7), "v0") << "the click finds the item by the screen's own fields";
    EXPECT_NE(sent.back().bytes, as_defined);
    EXPECT_EQ(sent.back().bytes.size(), as_defined.size());
}

// While the browser shows the screen: its number line is the screen's title item; then the first
// field holding the cell, whatever its condition; then the first text. The record names the
// browsed screen without its part, since the LCD does not show it.
TEST_F(WexoItems, InTheBrowserTheNumberLineThenTheFirstFieldThenTheFirstText)
{
    Browse();
    ASSERT_EQ(service_screens.browse_screen(), 5616);
    current_screen_id = SCN_01_0102;  // the LCD's own screen is another
    EXPECT_EQ(Item(31, 23, 2), "s0");
    EXPECT_EQ(sent.back().bytes.size(), 4u);
    EXPECT_EQ(Item(31, 2, 7), "f0");
    EXPECT_EQ(Item(31, 6, 11), "v1") << "a field is taken before a text, whatever its condition";
    EXPECT_EQ(Item(31, 6, 2), "f2");
    EXPECT_EQ(Item(31, 8, 7), "v2");
    EXPECT_EQ(Item(31, 8, 8), "none");
}

// A Ctrl-left-click (30, or 158 with Shift) copies the name of the phrase under the pointer: a
// fixed text's phrase of any class, a field's object when it is a field phrase; anything else,
// and a click on nothing, empties the clipboard's text. A right click (31, 159) leaves it.
TEST_F(WexoItems, ALeftClickCopiesThePhraseName)
{
    struct row {
        int mode, row, col;
        const char* copied;
    } rows[] = {
        {30, 2, 2, "FPH_Ca"},
        {30, 2, 7, "MPH_I_O_F2_QR7CM_F3_Controller_F4"},
        {158, 4, 3, "FPH_Point_Alarms"},
        {30, 6, 2, "FPH_System_Alarms"},
        {30, 8, 3, ""},  // a field whose object is a message phrase
        {30, 12, 3, ""},  // nothing under the pointer
    };
    for (const row& r : rows) {
        CopyTextToClipboard("before");
        Item(r.mode, r.row, r.col);
        EXPECT_EQ(Clipboard(), r.copied) << r.mode << " at " << r.row << "," << r.col;
    }
    for (int mode : {31, 159}) {
        CopyTextToClipboard("before");
        Item(mode, 2, 2);
        EXPECT_EQ(Clipboard(), "before") << mode;
    }
    // In the browser the copy follows the browser's item.
    Browse();
    CopyTextToClipboard("before");
    Item(30, 6, 11);
    EXPECT_EQ(Clipboard(), "FPH_Point_Alarms");
    CopyTextToClipboard("before");
    Item(30, 23, 2);
    EXPECT_EQ(Clipboard(), "") << "the title item has no phrase";
}

// After the export the editor learns the current item: the field under the LCD's cursor (field 0
// when none is) of the screen the LCD shows, with its part; while the browser shows a screen, the
// browser's selection (the title, then the fields, then the texts) without a part, also when the
// LCD's own screen is the same. The clipboard is left alone.
TEST_F(WexoItems, TheCurrentItemIsTheCursorsFieldOrTheBrowsersSelection)
{
    const size_t with_part = 4 + 64 + 3 * 32 + 3 * 8;
    CopyTextToClipboard("before");
    Set_global_v_fld(&v_fld[2]);
    EXPECT_EQ(Item(0, 12, 3), "v2");
    EXPECT_EQ(sent.back().bytes.size(), with_part);
    Set_global_v_fld(nullptr);
    EXPECT_EQ(Item(0, 4, 3), "v0") << "no field under the cursor";
    EXPECT_EQ(sent.back().bytes.size(), with_part);
    current_screen_id = 5617;  // no such screen
    EXPECT_EQ(Item(0, 4, 3), "none");
    current_screen_id = 5616;

    Browse();
    const uint8_t saved_selection = AltScreenTable[ALT_SCREEN_BROWSE_SCREEN].selected;
    const struct {
        uint8_t selected;
        const char* item;
    } rows[] = {{0, "s0"}, {1, "v0"}, {3, "v2"}, {4, "f0"}, {6, "f2"}};
    for (const auto& r : rows) {
        AltScreenTable[ALT_SCREEN_BROWSE_SCREEN].selected = r.selected;
        EXPECT_EQ(Item(0, 4, 3), r.item) << int(r.selected);
        EXPECT_EQ(sent.back().bytes.size(), 4u) << "the browsed screen is not what the LCD shows";
    }
    AltScreenTable[ALT_SCREEN_BROWSE_SCREEN].selected = saved_selection;
    EXPECT_EQ(Clipboard(), "before");
}

}  // namespace

}  // namespace wexo_items_test_file
