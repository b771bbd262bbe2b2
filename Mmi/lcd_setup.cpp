// The LCD set-up: the display state and the configuration of the output device.
//
// Init_lcd runs once at start-up with the shell's image buffer; Init_lcd_device runs again
// whenever the display settings change. The output device record itself and the frames belong
// to the frame module (lcd_frame.h), which fills the record for a device format.
#include "Mmi/lcd_setup.h"

#include <cstring>

#include "Mmi/lcd_frame.h"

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
