// The services the firmware asks of the desktop shell.
//
// The firmware never includes a GUI toolkit or operating-system header; whatever it needs of
// the host it gets from this table, which the shell installs at start-up. Test fixtures and
// the headless shell install their own. Until something is installed, a default table stands:
// traces go to standard error and pumping serves the platform loop.
#pragma once

#include <cstdarg>
#include <cstdint>

struct task_msg;
struct gfx_line;

// The rectangle of GdiFillRect ({x, y, width, height, spare, attribute}) and of GdiFrame
// ({x, y, width, height, thickness, attribute}), in LCD pixels.
struct gdi_rect {
    int32_t x, y, width, height;
    int32_t extra;  // GdiFillRect: spare; GdiFrame: thickness
    int32_t attr;
};

// The desktop scroll bar beside a grid: enabled or not, its range, page and position, and its
// place in LCD pixels (a zero size hides it).
struct grid_scroll_bar_rec {
    int32_t enabled;
    int32_t minimum, maximum, page, position;
    int32_t x, y, width, height;
};

struct Shell_services {
    // Formats and appends a developer trace text (log file and session window); returns the
    // formatted length.
    int (*vprint)(const char* fmt, va_list ap);
    // Dispatches every pending window message and returns when none is left.
    void (*pump_messages)();
    // Puts the pointer over the LCD window when the settings ask for it.
    void (*move_mouse_to_lcd)();
    // Sends a message to the peer instance over the link and releases the buffer.
    void (*send_via_dde)(task_msg* msg, int task_id);
    // Answers whether the developer trace is on at this level.
    bool (*monitor_level_on)(int level);

    // Desktop graphics of the LCD window (called only while bAmxStyle is 0). Each draws into
    // the window's bitmap and invalidates what it drew; none has a result.
    // count cells of LCD text at pixel (x, y), one 8 x 10 cell each, in attr's colours.
    void (*gdi_text)(int x, int y, const char* text, int count, int attr);
    // Fills the rectangle with attr's background.
    void (*gdi_fill_rect)(const gdi_rect* rect);
    // The single line or polyline of the record, clipped to its viewport.
    void (*gdi_line)(const gfx_line* line);
    // A box outline of rect.extra pixels in attr's colour; styles 2 and 3 rounded.
    void (*gdi_frame)(const gdi_rect* rect, int style);
    // One frame of an icon at pixel (x, y) (Render_icon; unknown icons draw nothing).
    void (*gdi_icon)(uint16_t icon, int frame, int x, int y, int attr, int flag);
    // A graph axis number at cell column `column`, centred on pixel line y.
    void (*gdi_axis_label)(int32_t value, int column, int y);
    // Repaints the LCD window from the device image (device-styled display).
    void (*repaint_lcd)();
    // Lets the LCD window paint what is pending (desktop graphics).
    void (*update_lcd_window)();
    // Enables or disables, sizes, places and sets the range of the grid scroll bar.
    void (*grid_scroll_bar)(const grid_scroll_bar_rec* bar);
    // Moves the grid scroll bar's thumb to position.
    void (*grid_scroll_pos)(int32_t position);

    // Re-texts the desktop menus and dialogs after a change of the display language.
    void (*relabel_for_language)();
    // Sends a notification (code, kind, size bytes of data) to the field-reference editor.
    void (*send_to_wexo)(int code, int kind, int size, const void* data);
    // Answers whether the desktop session (console) window is in use.
    bool (*use_session)();
    // The display-language setting of the desktop, numbered as the settings file numbers
    // languages (0 when none is set).
    int (*display_language_setting)();

    // Desktop message box (engineer F's services). text is already formatted (at most 2000
    // characters): "@caption\nbody" names its caption, else the owner's kind does. type holds
    // the MB_ buttons and icon; returns the ID_ of the button chosen.
    int (*show_message)(void* owner, unsigned type, const char* text);
    // Writes a formatted text over the start of the session window's command line.
    void (*session_print)(const char* text);
    // Clears the session window's output area (when the session window is in use).
    void (*clear_session_text)();
    // Renews the background brush from crBg and repaints the session window's edits.
    void (*apply_background_colour)();

    // Snapshot files and the program's life. load_snapshot loads a snapshot of the database
    // folder in load mode (2 user, 3 quick-upload base, 5 image restore); header, when given,
    // receives the stream's first 16 bytes; a failed load leaves the database as it was.
    bool (*load_snapshot)(const char* name, uint8_t* header, int mode);
    // Saves the whole database; the description is cut to 30 characters in place.
    bool (*save_snapshot)(const char* name, char* description, bool with_trailer);
    // The quick upload's file names (load, save, delete; 9 bytes each); the load file's level.
    uint16_t (*next_auto_snapshot_name)(char* load, char* save, char* del);
    // Enables or greys the gateway's load commands by the connection's authorisation level.
    void (*enable_load_menus)();
    // Ends the program in order (code 814 to the partners, settings stored, quit posted).
    void (*shutdown_shell)();
    // Starts an outside program (argv null-terminated) without waiting; 0 or the error number.
    int (*spawn_program)(char* const argv[]);

    // Lists the session window's command history in the trace (the console's CMDBUF).
    void (*print_command_buffer)();
    // The current value of a window-geometry setting of the settings file, by its key
    // ("TendRight", "TendBottom", "w320", "h320", "w640", "h640", "Language"; case ignored) into *value.
    // False (value untouched) for any other key.
    bool (*read_window_setting)(const char* key, int32_t* value);
    // Makes value the setting's current value and writes it to the settings file at once.
    // 0; -1 for any other key, or when the file cannot be written (the error is traced).
    int (*write_window_setting)(const char* key, int32_t value);
    // The LCD colours (red + 256 x green + 65536 x blue) by LCD_COLOUR_* index; reading an
    // index outside 0 to 5 gives 0, setting one does nothing.
    uint32_t (*get_lcd_colour)(int which);
    void (*set_lcd_colour)(int which, uint32_t colour);

    // A box of the database start that waits for one keypad key (text as the LCD shows it):
    // true when the shell answers it at once with that key because nobody could press it (no
    // display), false to wait for the keypad. The default waits.
    bool (*answer_start_box)(const char* text, uint8_t key);

    // Reports the progress of a database load to the link hub (0-99, 100 done, above 100 failed).
    void (*send_dde_pct)(uint8_t percent);

    // The gateway's staging window takes a staging reply (835, 837, 839) and releases it.
    void (*forward_staging_reply)(task_msg* msg);
    // Starts the next queued file of the "Load Files" list (nothing when none is queued).
    void (*send_next_load_file)();

    // The integer of a key of the settings file, read afresh (section and key as the settings
    // file names them); the default returns 0.
    int32_t (*read_setting_int)(const char* section, const char* key);

    // The desktop clipboard as Unicode text. put takes count 16-bit characters (a NUL follows
    // them) and answers false when the clipboard cannot be used; get copies at most max
    // characters into out and returns their count, or -1 when the clipboard holds no text. The
    // defaults have no desktop clipboard.
    bool (*put_clipboard_text)(const uint16_t* text, int count);
    int (*get_clipboard_text)(uint16_t* out, int max);
    // The field-reference editor: whether it is connected, and one record to it (code word
    // kind x 65536 + code, count bytes) with its answer, 0 when it refused the record or is not
    // there. The defaults have no editor.
    bool (*wexo_present)();
    uint32_t (*wexo_record)(uint32_t code_word, const void* data, uint32_t count);

    // Rebuilds the LCD window's title from the store and controller names (or the unit
    // number); nothing before the database may be read. The default has no window.
    void (*build_window_title)();
};

// Installs a table; members left empty fall back to the defaults.
void Install_shell_services(const Shell_services& services);
// Restores the default table.
void Reset_shell_services();
const Shell_services& Shell();

int PcPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int VPcPrintf(const char* fmt, va_list ap);
void PumpMessages();
void MoveMouseToLcd();
void BuildWindowTitle();
void SendViaDDE(task_msg* msg, int task_id);
bool MonitorLevelOn(int level);
void GdiText(int x, int y, const char* text, int count, int attr);
void GdiFillRect(const gdi_rect* rect);
void GdiLine(const gfx_line* line);
void GdiFrame(const gdi_rect* rect, int style);
void GdiIcon(uint16_t icon, int frame, int x, int y, int attr, int flag);
void GdiAxisLabel(int32_t value, int column, int y);
void RepaintLcd();
void UpdateLcdWindow();
void GridScrollBar(const grid_scroll_bar_rec* bar);
void GridScrollPos(int32_t position);
void RelabelForLanguage();
void SendToWexo(int code, int kind, int size, const void* data);
bool UseSession();
int DisplayLanguageSetting();
bool AnswerStartBox(const char* text, uint8_t key);
void SendDdePct(uint8_t percent);
void ForwardStagingReply(task_msg* msg);
void SendNextLoadFile();

// Buttons (low nibble) and icons (type & 0xF0) of ShowMessage, with the platform's values.
inline constexpr unsigned MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_ABORTRETRYIGNORE = 0x02, MB_YESNOCANCEL = 0x03,
                   MB_YESNO = 0x04, MB_RETRYCANCEL = 0x05;
inline constexpr unsigned MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                   MB_ICONINFORMATION = 0x40;
// The caller writes the box's text to the trace itself: a shell whose boxes are trace lines (a
// terminal) shows that text once, as the caller's line, and no box line before it.
inline constexpr unsigned MB_TEXT_TRACED = 0x10000000;
// Answers of ShowMessage.
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
// Longest text ShowMessage and SessionPrintf format; longer texts are cut.
inline constexpr int SHELL_TEXT_MAX = 2000;
// Formats into text (SHELL_TEXT_MAX + 1 bytes), cut at the limit; a null format or a failed
// conversion gives "". Returns the length the whole text would have had (0 on failure).
int Vformat_shell_text(char* text, const char* fmt, va_list ap);

// The window that owns the error boxes of the current run (null: owned by nothing); the console
// session sets it.
extern void* session_owner_window;
// Formats at most SHELL_TEXT_MAX characters and shows a desktop message box; owner may be null.
// Returns the ID_ answer.
int ShowMessage(void* owner, unsigned type, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int SessionPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void ClearSessionText();
void ApplyBackgroundColour();

// The snapshot named on a controller's command line (empty: none); the database start loads
// it and empties it.
inline constexpr int LOAD_FNAME_SIZE = 13;
extern char load_fname12[LOAD_FNAME_SIZE];
// The LCD window style setting; at 0xFF the boot boxes of the database start do not wait.
extern uint8_t LCDstyle;

bool LoadSnapshot(const char* name, uint8_t* header, int mode);
bool SaveSnapshot(const char* name, char* description, bool with_trailer);
uint16_t NextAutoSnapshotName(char* load, char* save, char* del);
void EnableLoadMenus();
void ShutdownShell();
int SpawnProgram(char* const argv[]);

// The LCD colours of the services get_lcd_colour / set_lcd_colour: the stored pairs of the
// normal (MMI) and the alternate (service) screens, and the pair in use.
enum : int {
    LCD_COLOUR_BG_MMI = 0, LCD_COLOUR_FG_MMI, LCD_COLOUR_BG_ALT, LCD_COLOUR_FG_ALT,
    LCD_COLOUR_FG, LCD_COLOUR_BG, LCD_COLOUR_COUNT,
};

void ListCommandBuffer();
bool ReadWindowSetting(const char* key, int32_t* value);
int WriteWindowSetting(const char* key, int32_t value);
uint32_t GetLcdColour(int which);
void SetLcdColour(int which, uint32_t colour);
