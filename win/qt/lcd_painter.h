// The drawing back end of the LCD window: the firmware's Gdi* services (kernel/shell.h) drawn
// with Qt into the LCD window's backing image `lcd_bitmap`, or onto the printer page while
// `bPrinting` is set, plus what the LCD window's paint handler needs.
//
// The window owns the backing image and tells this module where it is and how to invalidate.
// Each drawing call maps the firmware's 320 x 240 pixel space onto the window's cells
// (win/draw_styles.h), resolves its colour code through the style table, draws, and
// invalidates only the window rectangle it drew. Text uses the host font of `lcd_logfont`;
// the special glyphs 0x7F-0x82 are the LCD font's own bitmaps stretched to the cell; icons are
// rendered by the firmware (Render_icon) in colour or monochrome and stretched to their cells.
#pragma once

#include <cstdint>

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;
class QPixmap;
struct Shell_desktop;

// The target of the drawing: the LCD window's backing image (null: nothing is drawn) and the
// window's invalidation (null: nothing is invalidated). The window sets both when it makes or
// re-makes its image.
struct Lcd_draw_target {
    QImage* bitmap;
    void (*invalidate)(const QRect& rect);
};
void Set_lcd_draw_target(const Lcd_draw_target& target);
const Lcd_draw_target& Lcd_target();

// The printer page the drawing goes to while bPrinting is set (owned by printing).
extern QPainter* printer_dc;

// Puts the drawing services (gdi_text, gdi_fill_rect, gdi_line, gdi_frame, gdi_icon,
// gdi_axis_label) into a desktop table before it is installed.
void Install_qt_drawing(Shell_desktop* desktop);

// The services themselves (what the table members call).
void Qt_gdi_text(int x, int y, const char* text, int count, int attr);
void Qt_gdi_fill_rect(const struct gdi_rect* rect);
void Qt_gdi_line(const struct gfx_line* line);
void Qt_gdi_frame(const struct gdi_rect* rect, int type);
void Qt_gdi_icon(uint16_t icon, int frame, int x, int y, int attr, int flag);
void Qt_gdi_axis_label(int32_t value, int column, int y);
// One special glyph (0x7F-0x82) at window pixel (x, y) in the code's colours.
void GdiGlyph(uint8_t ch, int x, int y, int code);

// Formats (at most 2000 characters) and draws a text in the LCD character set at (x, y) with
// the painter's current font and pen: special glyphs become ".", two-byte characters their
// Unicode character, anything else not printable a space.
void LcdTextOut(QPainter& dc, int x, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
// The wide text LcdTextOut draws for an LCD text (exposed for tests).
QString Lcd_text_to_unicode(const char* text);

// Stretches the whole bitmap onto a client of the given size at (x, y).
void StretchBitmapToClient(QPainter& dc, const QImage& bitmap, int x, int y, const QSize& client);
// The device image of the configured LCD output as a picture (device-styled display); a null
// image when no output is configured. Call Refresh_lcd first.
QImage Lcd_device_image();
// The paint handler's work: device-styled, the refreshed device image stretched over the
// client; otherwise the dirty part of lcd_bitmap copied pixel for pixel from the top-left.
// Draws nothing while a border drag runs.
void Lcd_paint(QPainter& painter, const QRect& dirty, const QSize& client);

// The desktop under the resize outline: at most one saved piece. Save first restores a held
// piece; Restore forgets it (the outline window, once hidden, uncovers the desktop itself).
void SaveDesktopRect(const QRect& rect);
void RestoreDesktopRect(const QRect& rect);
// The saved piece, null when none is held.
const QPixmap* Desktop_save_bitmap();
