// What the LCD window prints, without Qt: the print settings of the process, the page
// rectangle, the texts of the screen printout (identification lines, heading texts), the
// points listing with its page layout, and the state of the Printing dialog's abort.
//
// The points listing is produced as a stream of page and line events into a Listing_sink, so
// the page breaks and the line texts are plain data here and win/qt/print_jobs.cpp only draws
// them. The settings live for the life of the process and are never stored in the settings file.
#pragma once

#include <cstddef>
#include <cstdint>

struct screen_rec;

// Print modes of the Print Options dialog.
enum : int { PRINT_BEST_FIT = 0, PRINT_STRETCH = 1, PRINT_SCALE = 2 };

struct print_rect_rec {
    int32_t left, top, right, bottom;
};

extern int print_mode;             // PRINT_STRETCH at start
extern uint16_t print_scale_x;     // Scale factors, 0 at start
extern uint16_t print_scale_y;
extern print_rect_rec print_rect;  // the page rectangle of the current page
extern bool print_cancel;          // set by the Printing dialog

// The printer's page in device pixels and its resolution.
struct printer_metrics {
    int32_t width, height;   // HR, VR
    int32_t dpi_x, dpi_y;    // PX, PY
};

// Computes the page rectangle for mode with the LCD window's client size w x h and the Scale
// factors sx, sy. Without a printer (null) or with a zero client width nothing is computed.
void ComputePrintRect(const printer_metrics* printer, print_rect_rec* rect, int mode, int w, int h,
                      uint16_t sx, uint16_t sy);

// Column texts of the listing (phrases in the current language, "***" for an unknown code).
const char* BcastText(int code);
const char* InputTypeText(int code);
const char* OutputTypeText(int code);

// The listed point types in listing order (15 CR and 16 GN are never listed).
inline constexpr int LISTING_TYPE_COUNT = 15;
extern const uint8_t listing_type_order[LISTING_TYPE_COUNT];
inline constexpr int LISTING_POINTS_PER_PAGE = 50;
inline constexpr int LISTING_FIRST_LINE = 6;  // line counter of a fresh page
inline constexpr std::size_t PRINT_TEXT_MAX = 128;

// Page actions of PointsListingPage.
enum : int { LISTING_OPEN_TYPE = 0, LISTING_CONTINUE = 1, LISTING_CLOSE = 2 };

// Receiver of the listing: page(action, type) for each page action, line(counter, text) for
// each point line (drawn at y = counter x line height).
struct Listing_sink {
    void* ctx;
    void (*page)(void* ctx, int action, int type);
    void (*line)(void* ctx, int counter, const char* text);
};

// Runs the whole listing into sink: for each listed type with configured points, a first page,
// a line per point, a continuation page after every 50th point; a close when any page was
// opened. Returns the number of point lines.
int Build_points_listing(const Listing_sink& sink);

// The listing line of one point (bpidx) of a type into out (PRINT_TEXT_MAX bytes). Returns out;
// an empty text for a type that is not listed.
char* Points_listing_line(char* out, int type, uint8_t bpidx);
// The section title and the column header of a type into out (PRINT_TEXT_MAX bytes).
char* Listing_title(char* out, int type);
char* Listing_column_header(char* out, int type);

// The identification lines under a printed screen into lines (each PRINT_TEXT_MAX bytes, room
// for 5): the "Screen" line, and with the session window in use the access type, the field
// counts and the refresh flag. Returns the count; 0 for a null screen.
int Screen_ident_lines(char (*lines)[PRINT_TEXT_MAX], const screen_rec* screen, bool session);

// The texts of the headings: the software version, "site  unit" (listing), the site and unit
// names, and the clock's date and time (format 17 in the configured date order and hour form).
const char* Print_version_text();
char* Print_site_text(char* out);
char* Print_store_name(char* out);
char* Print_unit_name(char* out);
char* Print_date_text(char* out);

// The top left at which a dialog of size dw x dh centres over its owner (ox, oy, ow, oh),
// kept inside a screen of sw x sh.
void Centre_on_owner(int ox, int oy, int ow, int oh, int dw, int dh, int sw, int sh, int* x, int* y);

// The OK of the Print Options dialog: mode checked, texts of the X and Y boxes (null or empty:
// the factor is kept). A factor text that is not a whole number from 0 to 65535 is refused
// with an error line, and nothing changes. Returns true when the settings were stored.
bool Page_setup_accept(int checked_mode, const char* x_text, const char* y_text);

// The abort procedure of a job: without the Printing dialog (dialog_open false) it continues;
// otherwise it runs pump_one (one waiting message; false when none waited) until print_cancel
// is set or nothing waits. Returns true to continue, false to abandon the job.
bool PrintAbortProc(bool dialog_open, bool (*pump_one)());
