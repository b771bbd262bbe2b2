// The user interface's side of the start seam (kernel/start_ui.h): the status line, the boot
// message boxes on the LCD and the audit trail.
#include "kernel/start_ui.h"

#include "Mmi/audit.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_refresh.h"
#include "Mmi/message_box.h"
#include "Mmi/mmi_task.h"
#include "Mmi/phrase_files.h"
#include "Mmi/screens.h"
#include "Mmi/status_line.h"
#include "kernel/shell.h"

namespace {

uint8_t Start_phase() { return mmi_init_counter; }

void Status_text(const char* text) { Status_line_text(text); }

void Clear_status_row() { Status_line_write(0, STATUS_LINE_ROW, " ", 40, 0); }

// The boxes of the start are drawn at once: the task's own refresh does not run yet.
void Refresh_lcd_window()
{
    if (bAmxStyle) {
        Refresh_lcd();
        RepaintLcd();
    } else {
        UpdateLcdWindow();
    }
}

void Open_box(int kind, uint8_t (*key)(uint8_t), const char* text)
{
    Clear_lcd_screen();
    Message_box(kind, key, text, nullptr);
    Refresh_lcd_window();
}

void Close_box()
{
    Message_box(0, nullptr, nullptr, nullptr);
    draw_messagebox = 0;
    Clear_lcd_screen();
    Refresh_lcd_window();
}

bool Box_open() { return draw_messagebox != 0; }

void Open_pause_box(uint8_t (*key)(uint8_t), const char* text)
{
    if (mmi_init_counter < 2) Clear_lcd_screen();
    Message_box(-1, key, text, nullptr);
    Refresh_lcd_window();
}

void Close_pause_box()
{
    Message_box(0, nullptr, nullptr, nullptr);
    draw_messagebox = 0;
    if (mmi_init_counter < 2) {
        Clear_lcd_screen();
        Refresh_lcd_window();
    } else {
        erase_messagebox = 1;
    }
}

void Start_audit_action(uint16_t phrase) { Audit_action(phrase, "", ""); }

void Reload_text_update()
{
    char path[DB_PATH_SIZE + 16];
    Reload_phrases(Text_update_path(path, text_update_number), 0);
}

}  // namespace

const start_ui_table start_ui = {
    Start_phase, Status_text, Clear_status_row, Open_box, Close_box, Box_open, Open_pause_box, Close_pause_box,
    Start_audit_action, Reload_text_update,
};
