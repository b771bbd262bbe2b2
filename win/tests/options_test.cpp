// The options of the LCD window's look: reading "38 Options" in both modes (and both modes on
// one file), the dialog's working copies and buttons, Apply and Cancel against the file, the
// colour chooser's custom colours and caption, and the font chooser's record and refit.
#include "win/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"
#include "kernel/calendar.h"
#include "kernel/system.h"
#include "kernel/tests/kernel_fixture.h"
#include "platform/tests/text_file.h"
#include "win/lcd_geometry.h"
#include "win/menu_registry.h"
#include "win/settings.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"

namespace fs = std::filesystem;

// The names of this file are its own also where it is compiled in a batch with others.
namespace options_test_file {

namespace {

// The fake choosers: what they answer and what they were asked.
struct Chooser_script {
    // One switch for both fakes: it is what they return, and when it is false they leave the
    // caller's colour or font untouched, as a cancelled dialog does.
    bool confirm = true;
    uint32_t colour = 0;
    uint32_t custom_set = 0;  // written into custom colour 0 when not 0
    std::vector<int> hook_ids;
    std::vector<uint32_t> initials;
    lcd_font_rec font{16, 0, 400, "Courier"};
    std::vector<std::string> font_initial_faces;
    // The redraw, repaint and refit callbacks append here in the order they are called, so a test
    // can compare the sequence as well as the calls themselves.
    std::vector<std::string> events;
} chooser;

// Records the request first, so a cancelled call can be checked too. The custom colour is written
// whatever the answer, because a user may change the custom colours and then cancel.
bool Fake_colour(void*, uint32_t initial, int hook_id, uint32_t custom[16], uint32_t* chosen)
{
    chooser.hook_ids.push_back(hook_id);
    chooser.initials.push_back(initial);
    if (chooser.custom_set) custom[0] = chooser.custom_set;
    if (chooser.confirm) *chosen = chooser.colour;
    return chooser.confirm;
}

// Notes the face it was opened with before overwriting the record. After a confirmed call that
// record holds the scripted font and the opening face can no longer be read from it.
bool Fake_font(void*, lcd_font_rec* font)
{
    chooser.font_initial_faces.push_back(font->face_name);
    if (chooser.confirm) *font = chooser.font;
    return chooser.confirm;
}

// The options live in globals, so the fixture gives each test a settings file in a new temporary
// directory, saves the globals the tests change and puts them back afterwards.
class OptionsTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        char tmpl[] = "/tmp/win38_options_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
        // Must come before the first read or write of a setting, or that access would go to
        // another file. The file itself does not exist yet, so tests that skip Put start from the
        // defaults.
        Set_settings_file_path(file.c_str());
        Build_phrase_table();
        saved_font = lcd_logfont;
        saved_ok = bColorIconsOK;
        saved_nobold = bNoBold;
        bColorIconsOK = 1;
        bNoBold = 0;
        lcd_display.alternate = false;
        // The script is a single object shared by the tests. Replacing it drops the recorded calls
        // and answers of the test before.
        chooser = Chooser_script{};
        Options_host h{};
        h.choose_colour = Fake_colour;
        h.choose_font = Fake_font;
        h.redraw_lcd = [] { chooser.events.push_back("1026 lcd"); };
        h.repaint_session = [] { chooser.events.push_back("1026 session"); };
        h.refit_lcd = [] { chooser.events.push_back("1027 lcd"); };
        Install_options_host(h);
        // Comes last, when path and host are in place, and brings colours, icon style and font to
        // the defaults that the tests count on, such as Courier at height 16.
        ReadOptionSettings();
    }
    void TearDown() override
    {
        Reset_options_host();
        // The defaults depend on the mode, so the mode is set back before the options are read
        // again. The saved font is restored after that read, since the read overwrites
        // lcd_logfont.
        unit_type = UNIT_CONTROLLER;
        ReadOptionSettings();
        Set_settings_file_path(nullptr);
        lcd_logfont = saved_font;
        bColorIconsOK = saved_ok;
        bNoBold = saved_nobold;
        lcd_display.alternate = false;
        fs::remove_all(dir);
        Kernel_fixture::TearDown();
    }
    void Put(const std::string& text) { test_files::Write_text(file, text); }
    std::string Text() const { return test_files::Read_text(file); }
    // The file's lines without the custom colour keys.
    std::string Text_without_custom() const
    {
        std::istringstream in(Text());
        std::string line, out;
        // Drops lines that begin with "cr" and a digit: "cr01=65280" goes, "crGraph=5" stays
        // because 'G' is no digit. The length test keeps the index 2 inside short lines. A newline
        // is added to each kept line, so a text compared with the result must end in one as well.
        while (std::getline(in, line))
            if (!(line.size() > 4 && line[0] == 'c' && line[1] == 'r' && isdigit(uint8_t(line[2])))) out += line + "\n";
        return out;
    }

    fs::path dir;
    std::string file;
    lcd_font_rec saved_font{};
    int saved_ok = 1, saved_nobold = 0;
};

TEST_F(OptionsTest, DefaultsFollowTheMode)
{
    const struct {
        int unit;
        uint32_t text, back, alt_text, alt_back;
    } cases[] = {
        {UNIT_CONTROLLER, 0x800000, 0xC0C0C0, 0xFF0000, 0xFFFF00},
        {UNIT_GATEWAY, 0xC00000, 0xFFFFFF, 0xFF0000, 0xC8E0C0},
    };
    for (const auto& c : cases) {
        unit_type = uint8_t(c.unit);
        // Neither mode has 1 as a default, so the checks of crFg and crBg below pass only if the
        // read sets the current pair along with the stored one.
        crFg = crBg = 1;
        ReadOptionSettings();
        EXPECT_EQ(crFgMmi, c.text) << c.unit;
        EXPECT_EQ(crBgMmi, c.back) << c.unit;
        EXPECT_EQ(crFgAlt, c.alt_text) << c.unit;
        EXPECT_EQ(crBgAlt, c.alt_back) << c.unit;
        EXPECT_EQ(crFg, c.text);
        EXPECT_EQ(crBg, c.back);
        EXPECT_EQ(crGraph, 0u);
        const uint32_t lines[5] = {0x0000FF, 0x00FFFF, 0xFF0000, 0x00FF00, 0xFFFF00};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(crLine[i], lines[i]) << i;
        EXPECT_EQ(clrIcons, 1);
        EXPECT_STREQ(lcd_logfont.face_name, "Courier");
        EXPECT_EQ(lcd_logfont.height, 16);
        EXPECT_EQ(lcd_logfont.width, 0);
        EXPECT_EQ(lcd_logfont.weight, 400);
    }
    // Reading falls back to defaults without creating the file; only a write may do that.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(OptionsTest, ReadTakesStoredValuesCutsTheFaceAndResetsTheFixedFields)
{
    // Colours are stored in decimal, so 65280 is 0x00FF00. The numbered keys count from 1 and the
    // arrays from 0: crLine3 lands in crLine[2] and cr16 in options_custom_colours[15]. The face
    // name has 36 characters, of which 31 are kept: the 26 letters and "01234".
    Put("[38 Options]\ncrMmiText38=255\ncrGraph=65280\ncrLine3=7\ncr16=99\nColorIcons=0\n"
        "lfFaceName=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\nlfHeight=-21\nlfWidth=9\nlfWeight=700\n");
    // Italic and quality have no key in the file. They are set to unusual values here to show that
    // the read forces them to 0 and 2 instead of leaving what was there.
    lcd_logfont.italic = 1;
    lcd_logfont.quality = 0;
    ReadOptionSettings();
    EXPECT_EQ(crFgMmi, 255u);
    EXPECT_EQ(crGraph, 0x00FF00u);
    EXPECT_EQ(crLine[2], 7u);
    EXPECT_EQ(options_custom_colours[15], 99u);
    EXPECT_EQ(clrIcons, 0);
    EXPECT_STREQ(lcd_logfont.face_name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_EQ(lcd_logfont.height, -21);
    EXPECT_EQ(lcd_logfont.width, 9);
    EXPECT_EQ(lcd_logfont.weight, 700);
    EXPECT_EQ(lcd_logfont.italic, 0);
    EXPECT_EQ(lcd_logfont.quality, 2);
    EXPECT_EQ(lcd_logfont.out_precision, 3);
    EXPECT_EQ(lcd_logfont.clip_precision, 2);
    EXPECT_EQ(lcd_logfont.pitch_and_family, 1);
}

// The screen colours have a key per mode, crMmiText38 for the controller and crMmiText for the
// gateway. Graph colour, icon style and custom colours use one key for both. The test switches
// controller, gateway, controller and reads again after each switch, since the globals hold the
// values of one mode at a time.
TEST_F(OptionsTest, BothModesOnOneFileKeepTheirScreenColoursAndShareTheRest)
{
    options_state s{};
    unit_type = UNIT_CONTROLLER;
    ReadOptionSettings();
    Options_open(&s);
    s.text = 0x111111;
    s.back = 0x222222;
    s.graph = 0x333333;
    s.icons = 0;
    Options_apply(s);
    chooser.custom_set = 0x444444;
    // The returned colour is ignored. The call is made because the chooser's custom colours go to
    // the file at once, without waiting for Apply.
    ChooseOptionColour(nullptr, 0, OPT_TEXT);

    unit_type = UNIT_GATEWAY;
    ReadOptionSettings();
    // The controller's Apply wrote other keys, so the gateway still gets its own defaults here,
    // while the shared values below are those just stored.
    EXPECT_EQ(crFgMmi, 0xC00000u);
    EXPECT_EQ(crBgMmi, 0xFFFFFFu);
    EXPECT_EQ(crGraph, 0x333333u);
    EXPECT_EQ(clrIcons, 0);
    EXPECT_EQ(options_custom_colours[0], 0x444444u);
    Options_open(&s);
    s.text = 0x555555;
    Options_apply(s);

    unit_type = UNIT_CONTROLLER;
    ReadOptionSettings();
    EXPECT_EQ(crFgMmi, 0x111111u);
    EXPECT_EQ(crBgMmi, 0x222222u);
    // 0x111111 is 1118481 and 0x555555 is 5592405 in decimal. Both keys stand side by side, so
    // neither mode overwrote the other's.
    EXPECT_NE(Text().find("crMmiText38=1118481"), std::string::npos);
    EXPECT_NE(Text().find("crMmiText=5592405"), std::string::npos);
}

TEST_F(OptionsTest, OpenOffersIconsOnlyOnAColourDisplay)
{
    // Different numbers in each global, so a value copied into the wrong field of the working
    // state would show.
    crFgMmi = 1, crBgMmi = 2, crGraph = 3, clrIcons = 1;
    for (int ok : {1, 0}) {
        bColorIconsOK = ok;
        options_state s{};
        // A page left over from an earlier use of the state; opening must go back to page 0.
        s.page = 2;
        Options_open(&s);
        EXPECT_EQ(s.categories, ok ? 3 : 2);
        EXPECT_EQ(s.page, 0);
        EXPECT_EQ(Options_category_phrase(s, 0), FPH_Color);
        EXPECT_EQ(Options_category_phrase(s, 1), FPH_Graph);
        // Without colour icons there are two categories, so index 2 is out of range: its phrase is
        // 0 and Options_select refuses it.
        EXPECT_EQ(Options_category_phrase(s, 2), ok ? FPH_Icons : 0);
        EXPECT_EQ(Options_select(&s, 2), ok == 1);
        EXPECT_EQ(s.text, 1u);
        EXPECT_EQ(s.back, 2u);
        EXPECT_EQ(s.graph, 3u);
    }
}

TEST_F(OptionsTest, EachPageShowsOnlyItsButtons)
{
    const struct {
        int id, page;
    } cases[] = {{3502, 0}, {3503, 0}, {3504, 0}, {3505, 1}, {3506, 1}, {3510, 1},
                 {3511, 1}, {3512, 2}, {3513, 2}};
    // Each button is tried on all three pages, so a button that shows on a second page fails as
    // surely as one missing from its own.
    for (const auto& c : cases)
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(Options_button_on_page(c.id, page), page == c.page) << c.id << " page " << page;
    EXPECT_FALSE(Options_button_on_page(OPT_APPLY, 0));
    EXPECT_EQ(Options_page_title(0), MPH_Select_main_window_colors);
    EXPECT_EQ(Options_page_title(1), MPH_Select_graph_colors);
    EXPECT_EQ(Options_page_title(2), MPH_Select_icon_style);
}

TEST_F(OptionsTest, ButtonsChangeOnlyTheWorkingCopies)
{
    options_state s{};
    Options_open(&s);
    // Kept to show at the end that the committed colour is still the one from before the buttons
    // were pressed.
    const uint32_t stored_text = crFgMmi;
    chooser.colour = 0xABCDEF;
    // The first three buttons fill a named field, given as a pointer to member. The trace buttons
    // fill an array element, the index being the id less 3506: 3508 gives line[2].
    const struct {
        int id;
        uint32_t options_state::*field;
        int line;
    } colour_buttons[] = {
        {OPT_TEXT, &options_state::text, -1}, {OPT_BACK, &options_state::back, -1},
        {OPT_GRAPH_BACK, &options_state::graph, -1}, {3506, nullptr, 0}, {3508, nullptr, 2}, {3510, nullptr, 4},
    };
    for (const auto& c : colour_buttons) {
        // A new colour for each button, starting at 0xABCDF0, so a value left by the previous
        // button cannot pass for this one's.
        chooser.colour += 1;
        EXPECT_EQ(Options_command(&s, c.id, nullptr), OPT_REPAINT) << c.id;
        const uint32_t got = c.field ? s.*(c.field) : s.line[c.line];
        EXPECT_EQ(got, chooser.colour) << c.id;
        EXPECT_EQ(chooser.hook_ids.back(), c.id);
    }
    EXPECT_EQ(Options_command(&s, OPT_ICON_MONO, nullptr), OPT_REPAINT);
    EXPECT_EQ(s.icons, 0);
    EXPECT_EQ(Options_command(&s, OPT_ICON_COLOUR, nullptr), OPT_REPAINT);
    EXPECT_EQ(s.icons, 1);
    // Runs after the loop has changed the graph colour and traces 0, 2 and 4, so the defaults
    // found below were really put back.
    EXPECT_EQ(Options_command(&s, OPT_GRAPH_DEFAULT, nullptr), OPT_REPAINT);
    EXPECT_EQ(s.graph, 0u);
    EXPECT_EQ(s.line[0], 0x0000FFu);
    EXPECT_EQ(s.line[4], 0xFFFF00u);
    EXPECT_EQ(Options_command(&s, 999, nullptr), OPT_IGNORED);
    EXPECT_EQ(crFgMmi, stored_text);
    // No callback ran: changes to the working copies reach neither the LCD window nor the session
    // before Apply.
    EXPECT_TRUE(chooser.events.empty());
}

// In controller mode the Default button and a first run give the same pair. In gateway mode the
// text colour agrees, but the button sets the background to 0xC8E0C0 where a first run has
// 0xFFFFFF. The two tables must not be merged.
TEST_F(OptionsTest, ColourDefaultInGatewayModeIsNotTheFirstRunDefault)
{
    for (int unit : {UNIT_CONTROLLER, UNIT_GATEWAY}) {
        unit_type = uint8_t(unit);
        ReadOptionSettings();
        options_state s{};
        Options_open(&s);
        Options_command(&s, OPT_DEFAULT, nullptr);
        EXPECT_EQ(s.text, unit == UNIT_GATEWAY ? 0xC00000u : 0x800000u);
        EXPECT_EQ(s.back, unit == UNIT_GATEWAY ? 0xC8E0C0u : 0xC0C0C0u);
    }
}

TEST_F(OptionsTest, CancelLeavesEverythingButTheCustomColours)
{
    Put("[38 Options]\ncrMmiText38=5\n; a comment\n");
    ReadOptionSettings();
    // Taken before the chooser is used, so it has no custom colour keys. The comment line in the
    // text also shows that later writes keep lines that are not settings.
    const std::string before = Text();
    options_state s{};
    Options_open(&s);
    chooser.colour = 0x123456;
    chooser.custom_set = 0x00FF00;
    Options_command(&s, OPT_TEXT, nullptr);
    Options_command(&s, OPT_TRACE1, nullptr);
    Options_command(&s, OPT_ICON_MONO, nullptr);
    EXPECT_EQ(Options_command(&s, OPT_CANCEL, nullptr), OPT_CANCELLED);
    EXPECT_EQ(Options_command(&s, OPT_ESCAPE, nullptr), OPT_CANCELLED);
    EXPECT_EQ(crFgMmi, 5u);
    EXPECT_EQ(crLine[0], 0x0000FFu);
    EXPECT_EQ(clrIcons, 1);
    // The choosers wrote the custom colours even though the dialog was cancelled, so only the rest
    // of the file can equal the earlier text.
    EXPECT_EQ(Text_without_custom(), before);
    // All the custom colours are written, not just the changed one: 0x00FF00 appears as 65280
    // under cr01, and the untouched last one appears as 0.
    EXPECT_NE(Text().find("cr01=65280"), std::string::npos);
    EXPECT_NE(Text().find("cr16=0"), std::string::npos);
}

TEST_F(OptionsTest, ApplyCommitsWritesAndMakesTheNormalPairCurrent)
{
    // Starts with the alternate pair on screen, so crFg and crBg must visibly move to the normal
    // pair when Apply stores it.
    lcd_display.alternate = true;
    crFg = crFgAlt;
    crBg = crBgAlt;
    const uint32_t alt_text = crFgAlt, alt_back = crBgAlt;
    options_state s{};
    Options_open(&s);
    s.text = 0x010203;
    s.back = 0x040506;
    s.graph = 0x070809;
    for (int i = 0; i < 5; ++i) s.line[i] = uint32_t(i + 10);
    s.icons = 0;
    EXPECT_EQ(Options_command(&s, OPT_APPLY, nullptr), OPT_APPLIED);
    EXPECT_EQ(crFgMmi, 0x010203u);
    EXPECT_EQ(crFg, 0x010203u);
    EXPECT_EQ(crBgMmi, 0x040506u);
    EXPECT_EQ(crBg, 0x040506u);
    EXPECT_EQ(crFgAlt, alt_text);
    EXPECT_EQ(crBgAlt, alt_back);
    EXPECT_EQ(crGraph, 0x070809u);
    EXPECT_EQ(crLine[4], 14u);
    EXPECT_EQ(clrIcons, 0);
    // Values are written in decimal: 0x010203 is 65536 + 512 + 3 = 66051. Trace keys count from 1,
    // so line[4] with the value 14 becomes crLine5.
    const std::string t = Text();
    for (const char* line : {"ColorIcons=0", "crMmiText38=66051", "crMmiBk38=263430", "crGraph=460809",
                             "crLine1=10", "crLine5=14"})
        EXPECT_NE(t.find(line), std::string::npos) << line;
    // Apply does not store the alternate pair, whose globals also stay as they were.
    EXPECT_EQ(t.find("crAlt"), std::string::npos);
    // Colours do not change the cell size, so Apply redraws the LCD and then the session without a
    // refit.
    EXPECT_EQ(chooser.events, (std::vector<std::string>{"1026 lcd", "1026 session"}));
}

TEST_F(OptionsTest, ColourChooserCancelGivesTheInitialColourAndTitlesByTheButton)
{
    chooser.confirm = false;
    EXPECT_EQ(ChooseOptionColour(nullptr, 0x777777, 3508), 0x777777u);
    EXPECT_EQ(chooser.initials.back(), 0x777777u);
    EXPECT_EQ(chooser.hook_ids.back(), 3508);
    // The button id doubles as the phrase number of the caption, so both have to change together.
    EXPECT_STREQ(ColourDialogHook(3508), PhraseText(3508));
    // The custom colour keys are written after a cancelled chooser too.
    EXPECT_NE(Text().find("cr01="), std::string::npos);
    // A chooser's colour keeps the top byte of a colour word 0.
    chooser.confirm = true;
    chooser.colour = 0xFF123456;
    EXPECT_EQ(ChooseOptionColour(nullptr, 0, OPT_TEXT), 0x123456u);

    // With no host there is no chooser to call. The initial colour comes back as on a cancel, and
    // one error is logged.
    Reset_options_host();
    EXPECT_EQ(ChooseOptionColour(nullptr, 0x42, OPT_TEXT), 0x42u);
    EXPECT_EQ(Log_count("ERROR: the colour chooser is not available"), 1);
}

TEST_F(OptionsTest, FontChoiceKeepsTheChoiceResetsFixedFieldsAndRefitsFirst)
{
    // Italic and quality come from the chooser with values the LCD font does not allow. Face,
    // height and weight are taken over, the other two are forced back to 0 and 2.
    chooser.font = {20, 0, 700, "DejaVu Sans Mono"};
    chooser.font.italic = 1;
    chooser.font.quality = 0;
    EXPECT_EQ(ChooseLcdFont(nullptr), 1);
    EXPECT_TRUE(Options_font_chosen());
    EXPECT_STREQ(lcd_logfont.face_name, "DejaVu Sans Mono");
    EXPECT_EQ(lcd_logfont.height, 20);
    EXPECT_EQ(lcd_logfont.weight, 700);
    EXPECT_EQ(lcd_logfont.italic, 0);
    EXPECT_EQ(lcd_logfont.quality, 2);
    // The refit may change the font's size, so it has to run before both redraws; otherwise they
    // would paint with the old cells.
    EXPECT_EQ(chooser.events, (std::vector<std::string>{"1027 lcd", "1026 lcd", "1026 session"}));

    // The chooser opens on the last choice, not on the font as the window sized it since.
    lcd_logfont.height = 12;
    std::snprintf(lcd_logfont.face_name, sizeof lcd_logfont.face_name, "Other");
    chooser.confirm = false;
    chooser.events.clear();
    EXPECT_EQ(ChooseLcdFont(nullptr), 0);
    // The first opening shows Courier, the font read in SetUp. The second shows the chosen face
    // although lcd_logfont now says "Other", so the last choice is kept apart from the working
    // font.
    EXPECT_EQ(chooser.font_initial_faces, (std::vector<std::string>{"Courier", "DejaVu Sans Mono"}));
    EXPECT_STREQ(lcd_logfont.face_name, "Other");
    EXPECT_TRUE(chooser.events.empty());
}

TEST_F(OptionsTest, FontChoiceWithoutBoldIsStoredAtNormalWeightAndEmptyFaceIsRefused)
{
    bNoBold = 1;
    chooser.font = {20, 0, 700, ""};
    // Fills all but the last byte, which the initializer left 0. The name is as long as the record
    // allows and still terminated.
    std::memset(chooser.font.face_name, 'x', sizeof chooser.font.face_name - 1);
    EXPECT_EQ(ChooseLcdFont(nullptr), 1);
    EXPECT_EQ(lcd_logfont.weight, 400);
    EXPECT_EQ(std::strlen(lcd_logfont.face_name), size_t(LF_FACE_MAX));

    // An empty face is refused even though the chooser was confirmed: the result is 0, the earlier
    // name stays and neither refit nor redraw is called.
    chooser.font = {20, 0, 400, ""};
    chooser.events.clear();
    EXPECT_EQ(ChooseLcdFont(nullptr), 0);
    EXPECT_EQ(Log_count("ERROR: the chosen LCD font has no face name"), 1);
    EXPECT_EQ(std::strlen(lcd_logfont.face_name), size_t(LF_FACE_MAX));
    EXPECT_TRUE(chooser.events.empty());
}

// A chosen font whose descent is 0 goes through the size table and the sizing of the window
// (the refit of message 1027) and ends with its keys written.
TEST_F(OptionsTest, ChosenFontWithoutDescentIsSizedAndStored)
{
    // Fake metrics that need no display: the whole height is ascent, and a character is half as
    // wide as high, so height 20 gives width 10.
    Lcd_geometry_host geo{};
    geo.font_metrics = [](const lcd_font_rec&, int height, int, lcd_text_metric* out) {
        *out = {};
        out->height = out->ascent = height;
        out->descent = 0;
        out->ave_char_width = out->max_char_width = height / 2;
        return true;
    };
    geo.screen_size = [](int* w, int* h) { *w = 1280, *h = 1024; };
    geo.frame_size = [](int* dx, int* dy) { *dx = 10, *dy = 50; };
    Install_lcd_geometry_host(geo);
    const int saved_amx = bAmxStyle;
    bAmxStyle = 0;
    Options_host h{};
    h.choose_font = Fake_font;
    // Stands in for the window's handling of the refit: the size table is rebuilt for the new font
    // first, then the window is sized.
    h.refit_lcd = [] {
        BuildLcdSizeTable();
        SetLcdSize(-1);
    };
    Install_options_host(h);
    lcd_want_w = 640;
    lcd_want_h = 480;
    // The chooser answers with height 0, so the positive height checked below can only come from
    // the sizing.
    chooser.font = {0, 0, 400, "NoDescent Mono"};
    EXPECT_EQ(ChooseLcdFont(nullptr), 1);
    EXPECT_GT(lcd_size_count, 0);
    EXPECT_GT(lcd_logfont.height, 0);
    EXPECT_GT(lcd_geom.cell_height, lcd_logfont.height - 1);
    EXPECT_NE(Text().find("lfFaceName=NoDescent Mono"), std::string::npos);
    // What is stored is the height after the refit, not the 0 that was chosen. The keys must
    // therefore be written after the window has been sized.
    EXPECT_NE(Text().find("lfHeight=" + std::to_string(lcd_logfont.height)), std::string::npos);
    // TearDown knows nothing of this flag or of the geometry host, so the test puts both back
    // itself.
    bAmxStyle = saved_amx;
    Reset_lcd_geometry_host();
}

TEST_F(OptionsTest, WriteFontSettingsStoresTheFourKeys)
{
    lcd_logfont = {18, 9, 600, "Lucida Console"};
    EXPECT_EQ(WriteFontSettings(), 0);
    // Clears the font, so the values checked below must have come back from the file.
    lcd_logfont = {};
    ReadOptionSettings();
    EXPECT_STREQ(lcd_logfont.face_name, "Lucida Console");
    EXPECT_EQ(lcd_logfont.height, 18);
    EXPECT_EQ(lcd_logfont.width, 9);
    EXPECT_EQ(lcd_logfont.weight, 600);
}

TEST_F(OptionsTest, PageLayoutKeepsTheProportions)
{
    // The rectangle is x, y, width, height. Button and preview positions are relative to its
    // corner, so the expected numbers add 100 and 50.
    const options_layout l = Options_page_layout({100, 50, 390, 300}, OPT_PAGE_GRAPH);
    ASSERT_EQ(l.count, 7);
    EXPECT_EQ(l.button[0].x, 100 + 16);
    EXPECT_EQ(l.button[0].w, 100);
    EXPECT_EQ(l.button[0].h, 28);
    EXPECT_EQ(l.preview.y, 50 + 14);
    EXPECT_EQ(l.button[0].y, l.preview.y);
    EXPECT_EQ(l.button[2].y, l.preview.y + 84);
    EXPECT_EQ(l.preview.w, 241);
    EXPECT_EQ(l.preview.h, 300 - 28);
    // With the preview 241 wide and the page ending at 490, its left edge may be 249 at most; the
    // next check keeps it at 216 or more, clear of the buttons.
    EXPECT_LE(l.preview.x + l.preview.w, 100 + 390);
    EXPECT_GE(l.preview.x, l.button[0].x + l.button[0].w);
    EXPECT_EQ(Options_page_layout({0, 0, 390, 300}, OPT_PAGE_ICONS).count, 2);
}

TEST_F(OptionsTest, PreviewDateAndTracePoints)
{
    char date[64];
    Options_preview_date(date, sizeof date);
    date_rec now{};
    Get_date_time(&now);
    char want[16];
    std::snprintf(want, sizeof want, "%02d/%02d/%02d", now.month, now.day, now.year % 100);
    // The date is eight characters, followed by 20 blanks, 28 in all.
    EXPECT_EQ(std::string(date), std::string(want) + std::string(20, ' '));
    // A buffer that is too small gets a cut text: three characters and the terminating 0.
    char tiny[4];
    Options_preview_date(tiny, sizeof tiny);
    EXPECT_EQ(std::strlen(tiny), 3u);
    // Traces 4 and 5 share band 3; each point is its band's top, a button height and its sample.
    EXPECT_EQ(Options_trace_y(0, 1, 100, 200, 20), 100 + 0 + 20 + 10);
    // The trace index counts from 0, so 3 and 4 here are traces 4 and 5. Both start 120 below the
    // top, three fifths of the height 200, and differ only in their sample, 3 against 25.
    EXPECT_EQ(Options_trace_y(3, 2, 100, 200, 20), 100 + 120 + 20 + 3);
    EXPECT_EQ(Options_trace_y(4, 2, 100, 200, 20), 100 + 120 + 20 + 25);
    // Index 5 is past the last trace and gives just the top, with no button height or sample
    // added.
    EXPECT_EQ(Options_trace_y(5, 0, 100, 200, 20), 100);
}

}  // namespace

}  // namespace options_test_file
