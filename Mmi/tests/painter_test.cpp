// Screen painter: field colours and artwork, node-data masking, dialog colours, static texts
// beside a pop-up list, the title line's variants, the access check and the unit texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "network/nodes/node_requests.h"
#include "Mmi/popup_list.h"
#include "network/link_task.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "diag/param_listings.h"
#include "diag/service/alt_screens.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/draw.h"
#include "Mmi/icons.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/painter.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "testsupport/lcd_image.h"

using lcd_image::Text_row;

// The names of this file are its own also where it is compiled in a batch with others.
namespace painter_test_file {

namespace {

struct drawn_line {
    int x, y, dx;
    int attr;
};
std::vector<drawn_line> lines;
std::vector<int> icon_attrs;

void Capture_line(const gfx_line* l) { lines.push_back({l->x, l->y, l->dx, l->attr}); }
// Keeps the attribute alone, in call order, so a test can tell which icon was drawn last.
void Capture_icon(uint16_t, int, int, int, int attr, int) { icon_attrs.push_back(attr); }
void Ignore_text(int, int, const char*, int, int) {}
void Ignore_fill(const gdi_rect*) {}
void Ignore_frame(const gdi_rect*, int) {}

// Has static storage because current_screen points at it; a test that changes it changes what the
// painter sees through that pointer.
screen_rec screen{};

screen_field Field(uint8_t row, uint8_t col, uint8_t width, uint8_t type)
{
    screen_field f{};
    f.row = row;
    f.column = col;
    f.width = width;
    f.type = type;
    // A field with n at 0 cannot take the cursor, so the helper starts from 1 and tests clear it
    // where they need that case.
    f.n = 1;
    // Value-initialisation leaves zeros here, so the mark for no neighbour is written over the
    // whole array.
    std::memset(f.neighbour, NO_NEIGHBOUR, sizeof f.neighbour);
    return f;
}

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Shell_services s{};
        s.gdi_line = Capture_line;
        s.gdi_icon = Capture_icon;
        s.gdi_text = Ignore_text;
        s.gdi_fill_rect = Ignore_fill;
        s.gdi_frame = Ignore_frame;
        Install_shell_services(s);
        Db_fill_defaults();
        bAmxStyle = 0;
        Init_lcd(nullptr, nullptr);
        // Cleared only after Init_lcd, so that neither an earlier test's recordings nor anything
        // drawn during set-up is counted.
        lines.clear();
        icon_attrs.clear();
        sram_language = 0;
        screen = {};
        screen.group = 4;
        screen.number = 301;
        screen.title = "Alarm Routing";
        current_screen = &screen;
        dialog_screen = nullptr;
        // A copy, not a pointer: it has to follow the assignments to screen above, and later
        // changes to screen do not reach it.
        screen_copy = screen;
        current_location = 0;
        refresh_mode = REFRESH_ALL;
        edit_mode = EDIT_NONE;
        popup_list = {};
        mmi_comm_fld_char = 0;
        node_request = {};
        top_line_msg[0] = '\0';
        alt_watch_option = 0;
        this_uconn = 1;
    }
    void TearDown() override
    {
        current_screen = nullptr;
        // Tests point this at a screen_rec local to their body, which is gone by the time TearDown
        // runs, so the pointer must not outlive the test.
        dialog_screen = nullptr;
        screen_copy = {};
        mmi_comm_fld_char = 0;
        alt_watch_option = 0;
        Set_global_v_fld(nullptr);
        Reset_shell_services();
        bAmxStyle = 1;
    }
    // Lays the fields out from index 0 in list order, so a field's place in the list is the number
    // that current_location and dlg_v_fld_offset refer to.
    void Use_fields(std::initializer_list<screen_field> fields)
    {
        int n = 0;
        for (const auto& f : fields) v_fld[n++] = f;
        screen_copy.field_count = uint8_t(n);
    }
    // Compares the low seven bits only; an attribute of 143 would read as 15 here, while the icon
    // hook records it whole.
    static int Attr(int row, int col) { return cur_lcd_frame->cells[row][col].attr & 0x7F; }
};

TEST_F(PainterTest, BlankEditableFieldIsUnderlinedButABlankListIsNot)
{
    Use_fields({Field(5, 2, 6, FT_LI), Field(6, 2, 6, FT_FX), Field(7, 2, 6, FT_FX)});
    v_fld[2].n = 0;  // the cursor cannot take it: no underline either
    current_location = 1;
    Paint_fields();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x, 2 * LCD_CELL_WIDTH);
    // The underline sits a quarter of a cell above the bottom pixel row of text row 6.
    EXPECT_EQ(lines[0].y, 6 * LCD_CELL_HEIGHT + LCD_CELL_HEIGHT - 1 - LCD_CELL_HEIGHT / 4);
    EXPECT_EQ(lines[0].dx, 6 * LCD_CELL_WIDTH);
    EXPECT_EQ(lines[0].attr, 18);  // drawn last, in the cursor colour
    EXPECT_EQ(text_artwork, 0);
}

TEST_F(PainterTest, CursorFieldTakesTheCursorColourOthersTheirOwn)
{
    Use_fields({Field(3, 0, 4, FT_IN), Field(4, 0, 4, FT_IN), Field(5, 0, 4, FT_IN)});
    // Field 2 gets a colour of its own, 1; the other two keep 0 from Field().
    v_fld[2].g = 1;
    current_location = 1;
    Paint_fields();
    EXPECT_EQ(Text_row(*cur_lcd_frame, 4).substr(0, 4), "0   ");
    EXPECT_EQ(Attr(3, 0), 0);
    EXPECT_EQ(Attr(4, 0), 18);
    EXPECT_EQ(Attr(5, 0), 1);
    v_fld[1].n = 0;  // no cursor may land: its own colour
    Paint_fields();
    EXPECT_EQ(Attr(4, 0), 0);
}

TEST_F(PainterTest, EditTextIsDrawnOnTopWithTheEditorCursorMarked)
{
    Use_fields({Field(3, 0, 4, FT_IN), Field(4, 10, 5, FT_TI)});
    Paint_fields();
    current_location = 1;
    edit_mode = EDIT_OPEN;
    refresh_mode = REFRESH_EDIT;
    std::strcpy(edit_copy.value.text, "12:3");
    edit_copy.value.kind = LINE_KIND_INT;
    edit_cursor_pos = 3;
    edit_cursor_width = 1;
    // Blanks rows 3 and 4 across all 40 columns. Row 3 staying blank afterwards proves that
    // REFRESH_EDIT leaves the ordinary fields alone.
    Fill_cells(0, 3, 40, 2, 0);  // only the edit text comes back at this level
    // Drops what the first full paint recorded, so the single line counted below belongs to the
    // edit text.
    lines.clear();
    Paint_fields();
    EXPECT_EQ(Text_row(*cur_lcd_frame, 3).substr(0, 4), "    ");
    EXPECT_EQ(Text_row(*cur_lcd_frame, 4).substr(10, 5), "12:3 ");
    EXPECT_EQ(Attr(4, 10), 18);
    // The field starts at column 10 and the editor cursor is at position 3, so the marked cell is
    // column 13, under the "3" of "12:3".
    EXPECT_EQ(Attr(4, 13), 10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x, 13 * LCD_CELL_WIDTH);
    EXPECT_EQ(lines[0].attr, 10);
    edit_mode = EDIT_NONE;
}

TEST_F(PainterTest, StaleRooftopValuesAreMaskedWhileANodeRequestIsOutstanding)
{
    for (auto& x : cur_dim.index) x = 1;
    const int slot = 1;  // the first watched value
    // The slot counts from 1 while the watched array counts from 0, hence the subtraction.
    const uint16_t watched = node_watch_desc[NODE_TYPE_RTC].watched[slot - 1];
    ASSERT_EQ(Db_putval(1000000, hvcr_param_timestamp, DIMLIST_OVERRIDE, &cur_dim, slot), AOK);
    Use_fields({Field(8, 4, 5, FT_IN)});
    v_fld[0].pnum = watched;
    mmi_comm_fld_char = '-';
    dialog_screen = &screen;  // keeps the edit state out of the way of the marker
    // Field 0 lies below the offset and so belongs to the screen beneath, not to the dialog, whose
    // box is left empty.
    dlg_v_fld_offset = 1;
    dlg_x = dlg_y = 0;
    dlg_w = dlg_h = 0;

    // The value was stamped at 1000000, so it is now 61 seconds old and masked; at 60, tested
    // next, it still shows.
    Db_putval(1000061, syst_current_tot_sec);
    EXPECT_TRUE(Field_awaits_node_data(watched));
    Paint_fields();
    EXPECT_EQ(Text_row(*cur_lcd_frame, 8).substr(4, 5), "-----");

    Db_putval(1000060, syst_current_tot_sec);
    EXPECT_FALSE(Field_awaits_node_data(watched));
    Paint_fields();
    EXPECT_EQ(Text_row(*cur_lcd_frame, 8).substr(4, 5), "0    ");

    Db_putval(1000061, syst_current_tot_sec);
    // The value is again 61 seconds old, but with this request code the watched number no longer
    // waits while 999 does; number 0 does not wait either.
    node_request.msg_code = 833;
    EXPECT_FALSE(Field_awaits_node_data(watched));
    EXPECT_TRUE(Field_awaits_node_data(999));
    EXPECT_FALSE(Field_awaits_node_data(0));
}

TEST_F(PainterTest, DialogMenuIconInTheCursorColourIsDrawnWithColour143)
{
    screen_rec dialog{};
    dialog.group = DIALOG_GROUP;
    Use_fields({Field(2, 0, 4, FT_IN), Field(10, 12, 2, FT_ME), Field(12, 12, 2, FT_ME)});
    v_fld[1].object = ICO_FAN;
    v_fld[2].object = ICO_FAN;
    dialog_screen = &dialog;
    // Field 0 stays with the screen underneath; fields 1 and 2, the two icons, are the dialog's.
    dlg_v_fld_offset = 1;
    dlg_x = 10;
    dlg_y = 8;
    dlg_w = 20;
    dlg_h = 8;
    current_location = 1;
    Paint_fields();
    ASSERT_EQ(icon_attrs.size(), 2u);
    EXPECT_EQ(icon_attrs[0], 15);   // the other icon of the dialog
    EXPECT_EQ(icon_attrs[1], 143);  // the cursor icon, drawn last
    EXPECT_EQ(Attr(9, 10), 15);     // the dialog's body
}

TEST_F(PainterTest, DialogTextBesideAnOpenPopupKeepsOutOfItsColumns)
{
    screen_rec dialog{};
    dialog.group = DIALOG_GROUP;
    dialog_screen = &dialog;
    dlg_f_fld_offset = 0;
    screen_copy.text_count = 1;
    // Runs over columns 0 to 19 of row 5, across the pop-up set up below.
    f_fld[0] = screen_text{5, 0, 20, JUST_LEFT, 0, 0, 3264};  // "Access Denied! Improper..."
    popup_list.state = POPUP_LIST;
    popup_list.top = 5;
    popup_list.visible_count = 1;
    popup_list.left = 4;
    popup_list.width = 6;
    Fill_cells(0, 5, 40, 1, 0);
    Paint_static_texts(2);
    // The pop-up covers columns 4 to 9, so "ss Den" is left out and the text resumes at column 10
    // with its own eleventh character, not shifted along.
    EXPECT_EQ(Text_row(*cur_lcd_frame, 5).substr(0, 20), "Acce      ied! Impro");
    EXPECT_EQ(Attr(5, 0), 15);
    Paint_static_texts(3);  // nothing
}

TEST_F(PainterTest, TitleLineVariants)
{
    // With 255 the title line carries no scan message; a count such as 12 would bring up the
    // number of nodes instead.
    Db_putval(255, syst_io_network_status);
    screen.attribute = SCREEN_SETTINGS;
    alt_watch_option = -2;
    Paint_title_line();
    const std::string row = Text_row(*cur_lcd_frame, 0);
    char clock[DATE_TEXT_SIZE];
    Format_date_time(clock, nullptr, 40, Db_getval(syst_mmiunits_date), Db_getval(syst_mmiunits_time));
    EXPECT_EQ(row.substr(0, 13), std::string(clock).substr(0, 13));
    // Group 4 and number 301 are padded to two and four digits, and the settings attribute adds
    // "(SET)"; in the next variant it is a plain "S".
    EXPECT_EQ(row.substr(13, 13), "04-0301 (SET)");
    EXPECT_EQ(Attr(0, 0), 1);

    alt_watch_option = -3;
    Paint_title_line();
    EXPECT_EQ(Text_row(*cur_lcd_frame, 0).substr(0, 21), "04-0301S Alarm Routin");

    alt_watch_option = -4;
    Paint_title_line();
    EXPECT_EQ(Text_row(*cur_lcd_frame, 0).substr(0, 16), "No errors lately");

    // A message here takes the whole line, even with alt_watch_option still at -4; the 13
    // characters are padded with 27 blanks to 40 columns.
    std::strcpy(top_line_msg, "Unit 3 linked");
    Paint_title_line();
    EXPECT_EQ(Text_row(*cur_lcd_frame, 0), "Unit 3 linked" + std::string(27, ' '));
}

TEST_F(PainterTest, TitleShowsNetworkScanAndBlinksTheAlarmWarning)
{
    Db_putval(12, syst_io_network_status);
    Paint_title_line();
    EXPECT_EQ(Text_row(*cur_lcd_frame, 0).substr(0, 26), "Scanning, No. of Nodes: 12");

    Db_putval(255, syst_io_network_status);
    Db_putval(1, alog_alarm_warning);
    const std::string alarm = Get_phrase(3267);
    Paint_title_line();
    const std::string first = Text_row(*cur_lcd_frame, 0).substr(16, alarm.size());
    // Nothing but the repaint happens between the two readings, so painting itself turns the
    // blink. The starting phase is not fixed, so either reading may hold the alarm text.
    Paint_title_line();
    const std::string second = Text_row(*cur_lcd_frame, 0).substr(16, alarm.size());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == alarm || second == alarm);
}

TEST_F(PainterTest, ScreenAccessByLevelGroupAndAttribute)
{
    struct {
        uint8_t group;
        uint16_t number;
        uint8_t attribute;
        int level;
        // 0 grants access; otherwise this is the phrase number of the refusal, 3264, "Access
        // Denied!".
        uint16_t result;
    } cases[] = {
        {1, 100, SCREEN_SETTINGS, 3, 0},      {1, 100, SCREEN_CONFIG, 3, 3264},
        {2, 100, SCREEN_SETTINGS, 3, 3264},   {2, 100, SCREEN_SETTINGS, 5, 0},
        {13, 5, SCREEN_CONFIG, 2, 0},         {5, 1, SCREEN_CONFIG, 4, 0},
        {5, 1, SCREEN_CONFIG, 3, 3264},       {4, 1001, SCREEN_SETTINGS, 6, 0},
        {4, 1002, SCREEN_SETTINGS, 6, 3264},  {4, 301, SCREEN_SETTINGS, 1, 3264},
        {4, 301, SCREEN_SETTINGS, 0, 0},      {9, 457, SCREEN_CONFIG, 1, 3264},
        {9, 453, SCREEN_CONFIG, 1, 0},        {3, 1, SCREEN_GENERAL, 7, 0},
        {3, 1, SCREEN_SETTINGS, 7, 3264},
        // The first Ethernet set-up page is a communication screen, its second page is not.
        {8, 506, SCREEN_CONFIG, 1, 3264},     {8, 506, SCREEN_CONFIG, 0, 0},
        {8, 507, SCREEN_CONFIG, 1, 0},
    };
    for (const auto& c : cases) {
        screen.group = c.group;
        screen.number = c.number;
        screen.attribute = c.attribute;
        // The level is stored per connection, so it is written at this_uconn, which SetUp sets to
        // 1. A higher level does not always open more: 4-0301 opens at 0 and is refused at 1.
        Db_putval(c.level, syst_auth_level, int(this_uconn));
        EXPECT_EQ(Check_screen_access(), c.result)
            << int(c.group) << "-" << c.number << " attr " << int(c.attribute) << " level " << c.level;
    }
}

TEST_F(PainterTest, UnitTextsFollowTheConfiguredUnits)
{
    char out[UNITS_TEXT_SIZE];
    Db_putval(4, syst_mmiunits_temp);
    // Unit kind 3 follows the temperature setting, which picks the entry of list 6464; kind 5 is a
    // fixed "%", and kinds 23 and 0 give an empty text.
    EXPECT_STREQ(Get_units_text(out, 3), Get_list_text(6464, 4));
    Db_putval(3, syst_mmiunits_temp);
    EXPECT_STREQ(Get_units_text(out, 3), Get_list_text(6464, 3));
    EXPECT_STREQ(Get_units_text(out, 5), "%");
    EXPECT_STREQ(Get_units_text(out, 23), "");
    EXPECT_STREQ(Get_units_text(out, 0), "");
}

TEST_F(PainterTest, CursorPlacementAndFieldLookUp)
{
    Use_fields({Field(3, 0, 4, FT_IN), Field(4, 0, 4, FT_IN), Field(5, 0, 4, FT_IN)});
    v_fld[2].object = 6372;
    v_fld[2].o = 3;
    EXPECT_EQ(Place_cursor(2), 2);
    EXPECT_EQ(current_location, 2);
    // Without a field to go to, the cursor falls back to field 0, and the return value matches
    // current_location.
    EXPECT_EQ(Place_cursor(NO_FIELD), 0);
    EXPECT_EQ(current_location, 0);
    EXPECT_EQ(Find_field_by_object(6372, 3), 2);
    // Both object and o have to match: field 2 has the object but its o is 3, so asking for 4
    // finds nothing.
    EXPECT_EQ(Find_field_by_object(6372, 4), NO_FIELD);
}

}  // namespace

}  // namespace painter_test_file
