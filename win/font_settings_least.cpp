// Least form of the options' font writers: each key goes to "38 Options" through the settings
// file layer, which keeps every other line of the file.
#include "win/font_settings_least.h"

#include "win/settings.h"

namespace {
constexpr const char* SEC_OPTIONS = "38 Options";
}

int WriteFontSettings()
{
    int status = Ini_put_text(SEC_OPTIONS, "lfFaceName", lcd_logfont.face_name);
    if (Ini_put_int(SEC_OPTIONS, "lfHeight", lcd_logfont.height) != 0) status = -1;
    if (Ini_put_int(SEC_OPTIONS, "lfWidth", lcd_logfont.width) != 0) status = -1;
    if (WriteFontWeight() != 0) status = -1;
    return status;
}

int WriteFontWeight() { return Ini_put_int(SEC_OPTIONS, "lfWeight", lcd_logfont.weight); }
