// The LCD set-up: the display state and the configuration of the output device.
//
// Init_lcd runs once at start-up with the shell's image buffer; Init_lcd_device runs again
// whenever the display settings change. The output device record itself and the frames belong
// to the frame module (lcd_frame.h), which fills the record for a device format.
#include "Mmi/lcd_setup.h"

#include <cstring>

#include "Mmi/lcd_frame.h"
#include "kernel/shell.h"
#include "text/lcd_charset.h"

// ---- Display state ----

lcd_display_state lcd_display = {0, LCDTYPE_DESKTOP, {255, 255, 255}, {0, 0}, 320, 240, 8, 10};
uint8_t& lcd_type = lcd_display.lcd_type;

void Init_lcd(uint8_t* image, uint8_t* second_image)
{
    lcd_display.alternate = 0;
    for (uint8_t& t : lcd_display.second_type) t = LCD_SECOND_OUTPUT_ABSENT;
    lcd_display.reserved[0] = lcd_display.reserved[1] = 0;
    lcd_display.width = LCD_WIDTH;
    lcd_display.height = LCD_HEIGHT;
    lcd_display.cell_width = LCD_CELL_WIDTH;
    lcd_display.cell_height = LCD_CELL_HEIGHT;
    std::memset(&lcd_normal_frame, 0, sizeof lcd_normal_frame);
    std::memset(&lcd_alt_frame, 0, sizeof lcd_alt_frame);
    cur_lcd_frame = &lcd_normal_frame;
    Init_lcd_device(image, second_image);
}

void Init_lcd_device(uint8_t* image, uint8_t* second_image)
{
    lcd_full_refresh = true;
    const uint8_t type = lcd_display.lcd_type;
    const bool device = image && (type == LCDTYPE_S1 || type == LCDTYPE_S4 || type == LCDTYPE_L8);
    // Setup_lcd_output clears the record first, so a refused type leaves it unconfigured.
    if (!Setup_lcd_output(device ? type : LCDTYPE_UNSET, device ? image : nullptr))
        lcd_display.lcd_type = LCDTYPE_DESKTOP;
}

// ---- Languages the display draws ----

bool Lcd_draws_language(int language)
{
    if (language < 0 || language >= LCD_LANGUAGES) return false;
    // The style the user chose: a run without a window draws a desktop style on the small
    // colour image only as a stand-in, and its text grid holds every language.
    if (LCDstyle != LCDTYPE_S1 && LCDstyle != LCDTYPE_S4) return true;
    // A language may use two-byte characters when a lead byte carries its bit.
    for (int b = 0; b < 256; ++b)
        if (Is_lcd_lead(uint8_t(b)) && (lcd_charset[b][LCD_CHARSET_MASK] >> language & 1)) return false;
    return true;
}

int Lcd_drawn_language_count()
{
    int n = 0;
    while (n < LCD_LANGUAGES && Lcd_draws_language(n)) ++n;
    return n;
}
