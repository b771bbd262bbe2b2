// The host font of the LCD window.
//
// The desktop style draws text with a host font made from `lcd_logfont`. The program registers
// its own copy of DejaVu Sans Mono (Debian's fonts-dejavu-core) by file and substitutes it for
// "Courier" and the other monospaced names the settings may carry, so that the picture does
// not depend on the fonts a machine happens to have; Chinese and Japanese characters come from
// WenQuanYi Micro Hei Mono (fonts-wqy-microhei), registered the same way. A font "of height h" is made as the
// Windows font of that cell height would be: the largest pixel size whose ascent plus descent
// does not exceed h; a width other than 0 stretches it to that average character width.
#pragma once

#include <QFont>

#include "win/lcd_geometry.h"

struct lcd_font_rec;

// Registers the font file and the substitutions once; false when the file cannot be loaded
// (the host's own monospaced font then stands in).
bool Register_lcd_fonts();
// Gives f the largest pixel size whose ascent plus descent does not exceed height, as a Windows
// font of that cell height has it.
void Fit_font_to_cell_height(QFont& f, int height);
// The font of face, weight (400 normal, 700 bold) and so on of font, at cell height and
// average width (0 = its own).
QFont Make_lcd_font(const lcd_font_rec& font, int height, int width);
// The same with the height and width of the record itself.
QFont Make_lcd_font(const lcd_font_rec& font);
// The metrics of a font in the fields the geometry rules use.
lcd_text_metric Lcd_font_metrics(const QFont& font);
// The geometry host's font_metrics hook: Make_lcd_font then Lcd_font_metrics.
bool Lcd_font_metrics_hook(const lcd_font_rec& font, int height, int width, lcd_text_metric* out);
