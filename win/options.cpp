// The section "38 Options" of the settings file and the logic of the Options dialog and the
// font chooser, without Qt.
//
// The settings reader's table of fixed keys (win/settings.cpp) holds the defaults of both
// modes, so reading a key here is one Ini_get_int with the mode's key name. The dialog works on
// an options_state; only Options_apply touches the stored values. The choosers themselves are
// the window system's (Options_host); what they leave behind (custom colours, the font record)
// is settled here so that it is the same with any chooser.
#include "win/options.h"

#include <cstdio>
#include <cstring>

#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "win/lcd_geometry.h"
#include "win/menu_registry.h"
#include "win/settings.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"

namespace {

// Keeps the screen, graph, icon and font choices in globals and moves them between the settings
// section and the dialog. ReadOptionSettings fills the globals, Options_open copies them into an
// options_state, Options_command edits that copy, and Options_apply writes it back to globals and
// settings before asking the host to repaint. The font takes a path of its own: ChooseLcdFont
// hands the choice to Options_take_font, which puts it into effect at once, with no apply step.
// Custom colours are likewise stored after each colour chooser call, so cancelling the dialog does
// not take them back.
constexpr const char* SEC_OPTIONS = "38 Options";

Options_host host = {};

// The font chooser's record persists between calls, so the chooser opens on the last choice.
lcd_font_rec chooser_font{};
// False until ChooseLcdFont first copies lcd_logfont into chooser_font; from then on later changes
// to lcd_logfont no longer reach the chooser's record.
bool chooser_filled = false;
bool font_chosen = false;

// Rows are indexed by page and padded with zeros to seven ids, so scans must stop at
// page_button_count; change both tables together.
const int page_buttons[3][7] = {
    {OPT_TEXT, OPT_BACK, OPT_DEFAULT},
    {OPT_GRAPH_BACK, OPT_TRACE1, OPT_TRACE1 + 1, OPT_TRACE1 + 2, OPT_TRACE1 + 3, OPT_TRACE5, OPT_GRAPH_DEFAULT},
    {OPT_ICON_COLOUR, OPT_ICON_MONO},
};
const int page_button_count[3] = {3, 7, 2};

// Copies a face name, cut to the 31 characters a face field holds.
void Set_face(lcd_font_rec& font, const char* face)
{
    size_t n = 0;
    // Stops at LF_FACE_MAX characters so that the terminator still fits the field; a null face
    // gives an empty name.
    while (face && n < size_t(LF_FACE_MAX) && face[n]) {
        font.face_name[n] = face[n];
        ++n;
    }
    font.face_name[n] = '\0';
}

int Put(const char* key, uint32_t value) { return Ini_put_int(SEC_OPTIONS, key, int32_t(value)); }

}  // namespace

uint32_t crFgMmi = 0x800000, crBgMmi = 0xC0C0C0, crFgAlt = 0xFF0000, crBgAlt = 0xFFFF00;
uint32_t crFg = 0x800000, crBg = 0xC0C0C0;
uint32_t crGraph = 0;
uint32_t crLine[5] = {0x0000FF, 0x00FFFF, 0xFF0000, 0x00FF00, 0xFFFF00};
uint32_t options_custom_colours[16] = {};
int32_t clrIcons = 1;
lcd_font_rec lcd_logfont = {16, 0, 400, "Courier"};

// Element 0 is the graph background and elements 1 to 5 are the traces, hence the i + 1 when
// OPT_GRAPH_DEFAULT copies them into line[i].
const uint32_t options_default_graph[6] = {0x000000, 0x0000FF, 0x00FFFF, 0xFF0000, 0x00FF00, 0xFFFF00};

const int8_t options_trace_samples[5][15] = {
    {5, 10, 5, 2, 0, 10, 5, 5, 10, 5, 2, 0, 10, 5, 5},
    {0, 5, 15, 12, 10, 10, 15, 5, 5, 15, 12, 10, 10, 15, 5},
    {5, 7, 5, 2, 0, 2, 5, 5, 4, 5, 2, 0, 2, 5, 5},
    {0, 1, 3, 2, 1, 3, 2, 4, 0, 5, 2, 5, 3, 2, 4},
    {21, 24, 25, 22, 17, 11, 22, 19, 24, 22, 23, 24, 20, 21, 22},
};
// Bands count in fifths of the preview height. The last two traces share band 3 and stay apart
// through their samples: 0 to 5 for the fourth, 11 to 25 for the fifth.
const int8_t options_trace_band[5] = {0, 1, 2, 3, 3};

// The mode is asked at each call, so reading and applying use the same key as long as the mode
// stays the same, and each mode keeps its own colours.
const char* Options_text_key() { return Is_gateway_mode() ? "crMmiText" : "crMmiText38"; }
const char* Options_back_key() { return Is_gateway_mode() ? "crMmiBk" : "crMmiBk38"; }
const char* Options_alt_text_key() { return Is_gateway_mode() ? "crAltText" : "crAltText38"; }
const char* Options_alt_back_key() { return Is_gateway_mode() ? "crAltBk" : "crAltBk38"; }

// Sets the fixed attributes only and leaves face, height, width and weight alone, so it may run
// before those are filled (ReadOptionSettings) or after (Options_take_font).
void InitLcdLogFont(lcd_font_rec& font)
{
    font.escapement = 0;
    font.orientation = 0;
    font.italic = 0;
    font.underline = 0;
    font.strike_out = 0;
    font.char_set = 0;
    font.out_precision = 3;
    font.clip_precision = 2;
    font.quality = 2;
    font.pitch_and_family = 1;
}

void ReadOptionSettings()
{
    crFgMmi = uint32_t(Ini_get_int(SEC_OPTIONS, Options_text_key()));
    crBgMmi = uint32_t(Ini_get_int(SEC_OPTIONS, Options_back_key()));
    crFgAlt = uint32_t(Ini_get_int(SEC_OPTIONS, Options_alt_text_key()));
    crBgAlt = uint32_t(Ini_get_int(SEC_OPTIONS, Options_alt_back_key()));
    crFg = crFgMmi;
    crBg = crBgMmi;
    clrIcons = Ini_get_int(SEC_OPTIONS, "ColorIcons");
    crGraph = uint32_t(Ini_get_int(SEC_OPTIONS, "crGraph"));
    char key[12];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(key, sizeof key, "crLine%d", i + 1);
        crLine[i] = uint32_t(Ini_get_int(SEC_OPTIONS, key));
    }
    for (int i = 0; i < 16; ++i) {
        // The number is padded to two digits, giving cr01 to cr16; Write_custom_colours must build
        // the same names.
        std::snprintf(key, sizeof key, "cr%02d", i + 1);
        options_custom_colours[i] = uint32_t(Ini_get_int(SEC_OPTIONS, key));
    }
    InitLcdLogFont(lcd_logfont);
    char face[sizeof lcd_logfont.face_name];
    Ini_get_text(SEC_OPTIONS, "lfFaceName", face, sizeof face);
    Set_face(lcd_logfont, face);
    lcd_logfont.height = Ini_get_int(SEC_OPTIONS, "lfHeight");
    lcd_logfont.width = Ini_get_int(SEC_OPTIONS, "lfWidth");
    lcd_logfont.weight = Ini_get_int(SEC_OPTIONS, "lfWeight");
}

int WriteFontSettings()
{
    // A failed write does not stop the ones after it; any failure leaves the returned status
    // non-zero.
    int status = Ini_put_text(SEC_OPTIONS, "lfFaceName", lcd_logfont.face_name);
    if (Ini_put_int(SEC_OPTIONS, "lfHeight", lcd_logfont.height) != 0) status = -1;
    if (Ini_put_int(SEC_OPTIONS, "lfWidth", lcd_logfont.width) != 0) status = -1;
    if (WriteFontWeight() != 0) status = -1;
    return status;
}

int WriteFontWeight() { return Ini_put_int(SEC_OPTIONS, "lfWeight", lcd_logfont.weight); }

// ---- Dialog ----

void Options_default_screen_pair(bool gateway, uint32_t* text, uint32_t* back)
{
    if (text) *text = gateway ? 0xC00000 : 0x800000;
    if (back) *back = gateway ? 0xC8E0C0 : 0xC0C0C0;
}

void Options_open(options_state* s)
{
    if (!s) return;
    // With two categories the icon page cannot be selected; the icon value is still copied here
    // and written back unchanged on apply.
    s->categories = bColorIconsOK ? 3 : 2;
    s->page = OPT_PAGE_COLOR;
    s->text = crFgMmi;
    s->back = crBgMmi;
    s->graph = crGraph;
    for (int i = 0; i < 5; ++i) s->line[i] = crLine[i];
    s->icons = clrIcons;
}

uint16_t Options_category_phrase(const options_state& s, int i)
{
    static const uint16_t phrases[3] = {FPH_Color, FPH_Graph, FPH_Icons};
    return (i >= 0 && i < s.categories && i < 3) ? phrases[i] : 0;
}

uint16_t Options_page_title(int page)
{
    static const uint16_t titles[3] = {MPH_Select_main_window_colors, MPH_Select_graph_colors, MPH_Select_icon_style};
    return (page >= 0 && page < 3) ? titles[page] : 0;
}

bool Options_button_on_page(int id, int page)
{
    if (page < 0 || page >= 3) return false;
    for (int i = 0; i < page_button_count[page]; ++i)
        if (page_buttons[page][i] == id) return true;
    return false;
}

int Options_page_buttons(int page, int* ids, int max)
{
    if (page < 0 || page >= 3 || !ids) return 0;
    int n = 0;
    // Returns how many ids were written, which is less than the page holds when max is smaller.
    for (; n < page_button_count[page] && n < max; ++n) ids[n] = page_buttons[page][n];
    return n;
}

bool Options_select(options_state* s, int page)
{
    if (!s || page < 0 || page >= s->categories) return false;
    s->page = page;
    return true;
}

// The result tells the dialog what to do next. A cancelled colour chooser still gives OPT_REPAINT,
// with the colour unchanged, because ChooseOptionColour then returns the value it was given.
Options_result Options_command(options_state* s, int id, void* owner)
{
    if (!s) return OPT_IGNORED;
    switch (id) {
    case OPT_TEXT: s->text = ChooseOptionColour(owner, s->text, id); return OPT_REPAINT;
    case OPT_BACK: s->back = ChooseOptionColour(owner, s->back, id); return OPT_REPAINT;
    case OPT_DEFAULT: Options_default_screen_pair(Is_gateway_mode(), &s->text, &s->back); return OPT_REPAINT;
    case OPT_GRAPH_BACK: s->graph = ChooseOptionColour(owner, s->graph, id); return OPT_REPAINT;
    case OPT_GRAPH_DEFAULT:
        s->graph = options_default_graph[0];
        for (int i = 0; i < 5; ++i) s->line[i] = options_default_graph[i + 1];
        return OPT_REPAINT;
    case OPT_ICON_COLOUR: s->icons = 1; return OPT_REPAINT;
    case OPT_ICON_MONO: s->icons = 0; return OPT_REPAINT;
    case OPT_APPLY: Options_apply(*s); return OPT_APPLIED;
    case OPT_CANCEL:
    case OPT_ESCAPE: return OPT_CANCELLED;
    default:
        if (id >= OPT_TRACE1 && id <= OPT_TRACE5) {
            // Trace ids are consecutive, so OPT_TRACE1 + 2 selects line[2].
            uint32_t& c = s->line[id - OPT_TRACE1];
            c = ChooseOptionColour(owner, c, id);
            return OPT_REPAINT;
        }
        return OPT_IGNORED;
    }
}

void Options_apply(const options_state& s)
{
    clrIcons = s.icons;
    Put("ColorIcons", uint32_t(clrIcons));
    // The normal-screen pair becomes current even while an alternate service screen is shown.
    crFgMmi = crFg = s.text;
    Put(Options_text_key(), crFgMmi);
    crBgMmi = crBg = s.back;
    Put(Options_back_key(), crBgMmi);
    crGraph = s.graph;
    Put("crGraph", crGraph);
    char key[12];
    for (int i = 0; i < 5; ++i) {
        crLine[i] = s.line[i];
        std::snprintf(key, sizeof key, "crLine%d", i + 1);
        Put(key, crLine[i]);
    }
    // The background brush is made from crBg at each use; the windows only need to repaint.
    if (host.redraw_lcd) host.redraw_lcd();
    if (host.repaint_session) host.repaint_session();
    else ApplyBackgroundColour();
}

// ---- Choosers ----

void Install_options_host(const Options_host& h) { host = h; }
void Reset_options_host()
{
    host = Options_host{};
    chooser_filled = false;
    font_chosen = false;
}

const char* ColourDialogHook(int button_id)
{
    // The range check comes before the cast because a larger id would wrap onto another phrase:
    // 68799 would become 3263.
    return (button_id >= 0 && button_id <= 0xFFFF) ? PhraseText(uint16_t(button_id)) : "";
}

int Write_custom_colours()
{
    int status = 0;
    char key[8];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(key, sizeof key, "cr%02d", i + 1);
        if (Put(key, options_custom_colours[i]) != 0) status = -1;
    }
    return status;
}

uint32_t ChooseOptionColour(void* owner, uint32_t initial, int button_id)
{
    if (!host.choose_colour) {
        PcPrintf("ERROR: the colour chooser is not available in this program\n");
        return initial;
    }
    uint32_t chosen = initial;
    const bool ok = host.choose_colour(owner, initial, button_id, options_custom_colours, &chosen);
    // Stored even when the chooser was cancelled, since it works directly on the custom colour
    // array and may have changed it.
    Write_custom_colours();
    // Colour words keep their top byte 0, whatever the chooser handed back.
    return ok ? (chosen & 0xFFFFFF) : initial;
}

int Options_take_font(const lcd_font_rec& chosen)
{
    // Refused before anything is changed, so the current font and font_chosen stay as they were.
    if (chosen.face_name[0] == '\0') {
        PcPrintf("ERROR: the chosen LCD font has no face name; the font is kept\n");
        return -1;
    }
    font_chosen = true;
    Set_face(lcd_logfont, chosen.face_name);
    lcd_logfont.height = chosen.height;
    lcd_logfont.width = chosen.width;
    lcd_logfont.weight = chosen.weight;
    // Resets italic, underline and the other fixed attributes; of the choice only face, height,
    // width and weight are used.
    InitLcdLogFont(lcd_logfont);
    // Must come before the refit, which writes the font keys: with bNoBold a chosen weight of 700
    // is stored as 400.
    if (bNoBold) lcd_logfont.weight = 400;
    // The refit gives the font the current size's height and width and writes the font keys.
    if (host.refit_lcd) host.refit_lcd();
    if (host.redraw_lcd) host.redraw_lcd();
    if (host.repaint_session) host.repaint_session();
    else ApplyBackgroundColour();
    return 0;
}

int ChooseLcdFont(void* owner)
{
    if (!host.choose_font) {
        PcPrintf("ERROR: the font chooser is not available in this program\n");
        return 0;
    }
    if (!chooser_filled) {
        chooser_font = lcd_logfont;
        chooser_filled = true;
    }
    // The host edits a copy, so a cancelled or refused choice leaves chooser_font untouched.
    lcd_font_rec choice = chooser_font;
    if (!host.choose_font(owner, &choice)) return 0;
    choice.face_name[sizeof choice.face_name - 1] = '\0';
    if (Options_take_font(choice) != 0) return 0;
    // Remembers the choice as the user made it, not lcd_logfont, whose weight and size may have
    // been adjusted since.
    chooser_font = choice;
    Set_face(chooser_font, choice.face_name);
    return 1;
}

bool Options_font_chosen() { return font_chosen; }

// ---- Layout and previews ----

options_layout Options_page_layout(const options_rect& r, int page)
{
    options_layout out{};
    const double W = r.w;
    // Sizes follow from the width alone. For W = 400 a button is 102 by 29, the margin is 16, and
    // the preview starts 134 from r.x and is 247 wide. Buttons then start 0, 43, 87 and so on
    // below the preview's top.
    const int bw = int(W / 3.9);
    const int bh = int((W / 3.9) / 3.5);
    const int left = r.x + int(W / 8 / 3);
    out.preview.x = left + bw + int(W / 8 / 3);
    out.preview.y = r.y + bh / 2;
    out.preview.w = int(W - W / 3.9 - W / 8);
    out.preview.h = r.h - bh;
    // Seven is the longest row of page_buttons; a longer page needs a larger array here. An
    // unknown page gives no buttons but still a preview.
    int ids[7];
    out.count = Options_page_buttons(page, ids, 7);
    for (int i = 0; i < out.count; ++i)
        out.button[i] = {left, out.preview.y + int(i * 1.5 * bh), bw, bh};
    return out;
}

void Options_preview_date(char* out, size_t size)
{
    if (!out || size == 0) return;
    date_rec now{};
    Get_date_time(&now);
    std::snprintf(out, size, "%02d/%02d/%02d%20s", now.month, now.day, now.year % 100, "");
}

int Options_trace_y(int trace, int i, int top, int height, int button_h)
{
    if (trace < 0 || trace >= 5 || i < 0 || i >= 15) return top;
    // Multiplying before dividing keeps the band exact to the pixel. Trace 4, sample 2 with top
    // 10, height 200 and button_h 29 gives 10 + 120 + 29 + 25 = 184.
    return top + options_trace_band[trace] * height / 5 + button_h + options_trace_samples[trace][i];
}
