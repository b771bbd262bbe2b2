// The screen refresh without screen records: clear, remove or redraw the message box.
#include "Mmi/interim/screen_interim.h"

#include "Mmi/interim/msg_line_interim.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/message_box.h"

uint8_t refresh_mode = 0;
int32_t dlg_x = 0, dlg_y = 0, dlg_w = 0, dlg_h = 0;

namespace {
bool refreshing = false;
}

void Raise_refresh_mode(uint8_t level)
{
    if (refresh_mode < level) refresh_mode = level;
}

void Refresh_screen()
{
    // Message boxes with a callback may refresh from inside a refresh.
    if (refreshing) return;
    refreshing = true;
    uint8_t level = refresh_mode;
    refresh_mode = 0;
    if (erase_messagebox) {
        erase_messagebox = 0;
        draw_messagebox = 0;
        if (level < 4) level = 4;
    }
    if (level >= 4) {
        Fill_cells(0, 0, LCD_COLS, LCD_ROWS, 0);
        Paint_msg_line();
    }
    if (draw_messagebox) Draw_message_box();
    refreshing = false;
}
