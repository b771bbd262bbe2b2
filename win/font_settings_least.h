// The options' font settings writers in their least working form, until the options dialog
// exists: the LCD font record `lcd_logfont` stored in section "38 Options" of the settings file.
#pragma once

// Stores face name, height, width and weight of lcd_logfont. Returns 0, or -1 when a key could
// not be written.
int WriteFontSettings();
// Stores the weight of lcd_logfont alone. Returns 0 or -1.
int WriteFontWeight();
