// The options of the LCD window's look: the section "38 Options" of the settings file (screen
// and graph colours, icon style, the LCD font record and the colour chooser's 16 custom
// colours), the logic of the Options dialog (3501) and of the font chooser, without Qt.
//
// The four screen-colour keys carry the suffix "38" in controller mode and none in gateway
// mode, chosen once from the mode when the section is read. The dialog edits working copies
// only; Apply stores and writes them, every other way out drops them. What needs a window
// (the colour and font choosers, the messages 1026 and 1027 to the LCD and session windows) is
// asked of the Options_host table that the Qt glue installs; a member left null means there is
// no such window (headless) and the step does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- The stored settings ----

// Colours are settings-file colour words: red in the low byte, then green, then blue.
extern uint32_t crFgMmi, crBgMmi;  // normal screens: text, background
extern uint32_t crFgAlt, crBgAlt;  // alternate service screens
extern uint32_t crFg, crBg;        // the current drawing pair
extern uint32_t crGraph;           // graph background
extern uint32_t crLine[5];         // graph traces 1-5
extern uint32_t options_custom_colours[16];
extern int32_t clrIcons;           // 1 colour icons, 0 monochrome

// Face names hold at most 31 characters (a Windows face field of 32 with its terminator).
inline constexpr int LF_FACE_MAX = 31;

// The LCD font record, a Windows logical font. The first four fields are what the choice and
// the settings keep; the rest are the fixed fields InitLcdLogFont sets.
struct lcd_font_rec {
    int32_t height, width, weight;
    char face_name[40];  // at most LF_FACE_MAX characters and the terminator
    int32_t escapement = 0, orientation = 0;
    uint8_t italic = 0, underline = 0, strike_out = 0;
    uint8_t char_set = 0;            // ANSI
    uint8_t out_precision = 3;       // stroke
    uint8_t clip_precision = 2;      // stroke
    uint8_t quality = 2;             // proof
    uint8_t pitch_and_family = 1;    // fixed pitch
};
extern lcd_font_rec lcd_logfont;

// Reads the section with the defaults of the current mode: the screen pairs, the graph colours,
// the icon style, the custom colours and the font (fixed fields reset, face cut to 31
// characters); makes the normal-screen pair current. Values are taken as they are.
void ReadOptionSettings();
// Sets the fixed fields of a font record; face, height, width and weight are left alone.
void InitLcdLogFont(lcd_font_rec& font);
// Writes "lfFaceName", "lfHeight", "lfWidth" and "lfWeight" from lcd_logfont. 0, or -1 when a
// key could not be written (logged).
int WriteFontSettings();
// Writes "lfWeight" alone. 0 or -1.
int WriteFontWeight();

// Key names of the current mode ("crMmiText38" in controller mode, "crMmiText" in gateway mode).
const char* Options_text_key();
const char* Options_back_key();
const char* Options_alt_text_key();
const char* Options_alt_back_key();

// ---- Dialog 3501 ----

enum : int {
    IDD_OPTIONS = 3501,
    OPT_TITLE = 106,        // page title
    OPT_PAGE = 107,         // hidden static: the page rectangle
    OPT_LIST = 108,         // the categories, drawn as tabs
    OPT_TEXT = 3502,        // page Color
    OPT_BACK = 3503,
    OPT_DEFAULT = 3504,
    OPT_GRAPH_BACK = 3505,  // page Graph
    OPT_TRACE1 = 3506,      // 3506-3510: traces 1-5
    OPT_TRACE5 = 3510,
    OPT_GRAPH_DEFAULT = 3511,
    OPT_ICON_COLOUR = 3512, // page Icons
    OPT_ICON_MONO = 3513,
    OPT_APPLY = 3518,
    OPT_CANCEL = 3520,
    OPT_ESCAPE = 2,         // the Escape key's cancel id
};
enum : int { OPT_PAGE_COLOR = 0, OPT_PAGE_GRAPH = 1, OPT_PAGE_ICONS = 2 };

// The dialog's working copies and page.
struct options_state {
    uint32_t text, back;  // normal screens
    uint32_t graph;
    uint32_t line[5];
    int32_t icons;
    int page;             // the selected category
    int categories;       // 2, or 3 with "Icons" (only when colour icons are possible)
};

// What a dialog command did.
enum Options_result : int {
    OPT_IGNORED = 0,    // not a command of the dialog
    OPT_REPAINT = 1,    // a working value may have changed: repaint the whole dialog now
    OPT_APPLIED = 2,    // committed; the dialog ends
    OPT_CANCELLED = 3,  // the dialog ends without committing
};

// Opens the dialog's state: categories, working copies of the stored values, page 0.
void Options_open(options_state* s);
// The phrase of category i (0-2), 0 outside the state's categories.
uint16_t Options_category_phrase(const options_state& s, int i);
// The phrase of a page's title (0 for no such page).
uint16_t Options_page_title(int page);
// Whether a button belongs to the page (ShowOptionsPageButtons moves every other one away).
bool Options_button_on_page(int id, int page);
// Selects a category; false (nothing changes) outside the state's categories.
bool Options_select(options_state* s, int page);
// Runs a button of the dialog (colour buttons open ChooseOptionColour over owner).
Options_result Options_command(options_state* s, int id, void* owner);
// Commits the working copies: stores them, writes their keys, makes the normal-screen pair
// current and posts 1026 to the LCD and session windows. The alternate pair is left alone.
void Options_apply(const options_state& s);

// The working normal-screen pair "Default" gives: controller 0,0,128 on 192,192,192; gateway
// 0,0,192 on 192,224,200.
void Options_default_screen_pair(bool gateway, uint32_t* text, uint32_t* back);
// The graph colours "Default" gives (background, traces 1-5).
extern const uint32_t options_default_graph[6];

// ---- The choosers ----

// What the dialog needs of the window system. Every member may be null.
struct Options_host {
    // The colour chooser over owner, preselecting initial, with the 16 custom colours (updated
    // in place, also when cancelled); hook_id is the button whose phrase titles it (the hook).
    // True with *chosen set when confirmed.
    bool (*choose_colour)(void* owner, uint32_t initial, int hook_id, uint32_t custom[16], uint32_t* chosen);
    // The font chooser over owner on *font (fixed-pitch fonts only); true with *font set when
    // confirmed.
    bool (*choose_font)(void* owner, lcd_font_rec* font);
    // 1026 to the LCD window, 1026 to the session window, 1027 (sent) to the LCD window.
    void (*redraw_lcd)();
    void (*repaint_session)();
    void (*refit_lcd)();
};
// Installs the table (a copy is kept); Reset_options_host empties it.
void Install_options_host(const Options_host& host);
void Reset_options_host();

// The colour chooser of every colour button: returns the chosen colour, or initial when it
// was cancelled (or there is no chooser); the custom colours are written as "cr01"-"cr16"
// whenever the chooser closes.
uint32_t ChooseOptionColour(void* owner, uint32_t initial, int button_id);
// The caption the chooser's hook gives it: the phrase of the button id.
const char* ColourDialogHook(int button_id);
// Writes the 16 custom colours. 0, or -1 when a key could not be written.
int Write_custom_colours();

// The font chooser of command 3452. The chooser's record persists between calls, so it opens
// on the previous choice. Returns 1 when a font was chosen, 0 when cancelled (nothing changes).
int ChooseLcdFont(void* owner);
// A confirmed choice: face (cut to 31 characters), height, width and weight taken, fixed
// fields reset, weight 400 when bold is off; then 1027 and 1026 to the windows. An empty face
// is refused with an error (returns -1), else 0.
int Options_take_font(const lcd_font_rec& chosen);
// Whether a font has been chosen since start.
bool Options_font_chosen();

// ---- Page layout and previews (window pixels) ----

struct options_rect {
    int32_t x, y, w, h;
};
struct options_layout {
    options_rect button[7];  // the page's buttons in their column order
    int count;
    options_rect preview;
};
// The layout of a page inside the page rectangle: the buttons of the page in a column at W/8/3
// from the left, W/3.9 wide and (W/3.9)/3.5 high, 1.5 heights apart from the preview's top;
// the preview right of the column, half a button height below the top, as high as the page
// less one button height.
options_layout Options_page_layout(const options_rect& page_rect, int page);
// The buttons of a page in column order (at most 7); returns the count.
int Options_page_buttons(int page, int* ids, int max);

// The preview's date "%02d/%02d/%02d" (month, day, two-digit year) of the clock, followed by 20
// blanks, into out (size bytes).
void Options_preview_date(char* out, size_t size);
// Samples of the graph preview's five traces (pixels) and the band (0-4) of each trace.
extern const int8_t options_trace_samples[5][15];
extern const int8_t options_trace_band[5];
// The y of point i (0-14) of trace t (0-4) of a graph area starting at top, height high.
int Options_trace_y(int trace, int i, int top, int height, int button_h);
