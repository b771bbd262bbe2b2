// The LCD drawing back end on Qt: each Gdi* service opens a painter on the LCD window's backing
// image (or uses the printer page while bPrinting is set), maps the firmware's 320 x 240 pixel
// space onto the window's cells, resolves the colour code through the style table, draws, and
// invalidates the window rectangle it drew. The arithmetic (styles, boxes, cell plans) lives in
// win/draw_styles.cpp; this file only turns it into Qt calls.
#include "win/qt/lcd_painter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "Mmi/draw.h"
#include "Mmi/fonts.h"
#include "Mmi/icons.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/painter.h"
#include "kernel/shell.h"
#include "win/draw_styles.h"
#include "win/lcd_geometry.h"
#include "win/lcd_image.h"
#include "win/qt/lcd_font.h"
#include "win/settings.h"

// Drawing calls and window painting meet in the backing image. Install_qt_drawing hands the
// Qt_gdi_* functions to the shell, which need a target from Set_lcd_draw_target first; each opens
// a short-lived Call_painter, changes the image and reports the changed rectangle, and Lcd_paint
// later copies the dirty part to the window. While bPrinting is set the same functions draw on
// printer_dc instead, shifted by the print offsets, and report nothing. The rest converts LCD text
// and the device image for the shell's windows and keeps one saved piece of the desktop.
QPainter* printer_dc = nullptr;

namespace {

Lcd_draw_target target = {nullptr, nullptr};
// Owned here: SaveDesktopRect allocates it and RestoreDesktopRect deletes it; null means no piece
// is saved.
QPixmap* desktop_save_bitmap = nullptr;

QColor Colour(uint32_t colorref) { return QColor::fromRgb(QRgb(0xFF000000u | Colorref_to_rgb(colorref))); }

// The painter of one drawing call: the printer page while printing, else the backing image.
// `active` is false when there is nothing to draw on.
class Call_painter {
public:
    // printing_ is set even when printer_dc is null, so a call made while printing without a page
    // draws nothing rather than falling back to the window's image.
    Call_painter()
    {
        if (bPrinting) {
            printing_ = true;
            if (printer_dc) {
                p_ = printer_dc;
                // The page's painter is shared by all printing calls, so its state is saved here
                // and restored in the destructor; pens, fonts and clips set by one call do not
                // leak into the next.
                p_->save();
            }
        } else if (target.bitmap && !target.bitmap->isNull()) {
            own_.begin(target.bitmap);
            p_ = &own_;
        }
        if (p_) p_->setRenderHint(QPainter::Antialiasing, false);
    }
    ~Call_painter()
    {
        // The printer's painter is only borrowed and stays open. The image's painter must end
        // here, because Qt allows one active painter per image and the next call opens its own.
        if (p_ == printer_dc && p_) p_->restore();
        else if (own_.isActive()) own_.end();
    }
    // p_ may point at this object's own own_, so a copy would hold a pointer into another object.
    Call_painter(const Call_painter&) = delete;
    Call_painter& operator=(const Call_painter&) = delete;

    bool active() const { return p_ != nullptr; }
    bool printing() const { return printing_; }
    QPainter& operator*() { return *p_; }
    QPainter* operator->() { return p_; }
    // The print offset of this call (0 on the screen).
    int off_x() const { return printing_ ? lcd_geom.print_off_x : 0; }
    int off_y() const { return printing_ ? lcd_geom.print_off_y : 0; }

private:
    QPainter own_;
    QPainter* p_ = nullptr;
    bool printing_ = false;
};

void Invalidate(const Call_painter& cp, int left, int top, int right, int bottom)
{
    // The edges are right and bottom exclusive: left 10 and right 18 make a rectangle 8 wide. An
    // empty box is not reported, and a printed page has no window to repaint. The callback runs
    // while the call's painter is still open on the image.
    if (cp.printing() || !target.invalidate || right <= left || bottom <= top) return;
    target.invalidate(QRect(left, top, right - left, bottom - top));
}

QPen Screen_or_print_pen(const Call_painter& cp, int code, int width)
{
    // On the screen the caller chooses the width; on paper the style table gives both width and
    // dash pattern, and the width argument is ignored.
    if (!cp.printing()) {
        QPen pen(Colour(Style_pen(code)));
        pen.setWidth(std::max(width, 1));
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }
    QPen pen(Colour(Style_print(code)));
    pen.setWidth(std::max(Style_print_pen_width(code), 1));
    const int32_t style = Style_print_pen_style(code);
    pen.setStyle(style == PEN_DASHED ? Qt::DashLine : style == PEN_DOTTED ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A Windows-style box (right and bottom exclusive) as the rectangle Qt's arcs and pies take.
QRect Arc_rect(int l, int t, int r, int b) { return QRect(l, t, std::max(r - l - 1, 0), std::max(b - t - 1, 0)); }

void Fill_box(QPainter& p, int l, int t, int r, int b, const QColor& c)
{
    if (r > l && b > t) p.fillRect(QRect(l, t, r - l, b - t), c);
}

// The background of a text field drawn as a bar with half-disc ends.
void Draw_artwork_bar(QPainter& p, const QRect& rc, const QColor& colour)
{
    // The ends are built from quarter pies of radius half a cell. The bar starts one pixel left of
    // and above rc, so the caller must invalidate that extra pixel too.
    const int ch = lcd_geom.cell_height;
    const int r = ch / 2;
    const int left = rc.left() - 1, top = rc.top() - 1;
    const int right = rc.left() + rc.width(), bottom = rc.top() + rc.height();
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock: start 90 *
    // 16 with span 90 * 16 is the upper left quarter.
    p.drawPie(Arc_rect(left, top, left + 2 * r + 1, top + 2 * r), 90 * 16, 90 * 16);
    // Closes the gap between the upper and lower quarter, which is ch - 2 * r rows high: none for
    // a cell height of 16 (r = 8), one row for 17.
    Fill_box(p, left, top + r, left + r + 1, top + ch - r, colour);
    p.drawPie(Arc_rect(left, bottom - 2 * r, left + 2 * r + 1, bottom), 180 * 16, 90 * 16);
    p.drawPie(Arc_rect(right - 2 * r - 1, top, right, top + 2 * r + 2), 0, 90 * 16);
    Fill_box(p, right - r - 1, top + r, right, top + ch - r, colour);
    p.drawPie(Arc_rect(right - 2 * r - 1, bottom - 2 * r - 1, right, bottom), 270 * 16, 90 * 16);
    Fill_box(p, left + r, top, right - r, bottom, colour);
    p.setBrush(Qt::NoBrush);
}

}  // namespace

// The target is copied but its bitmap is not owned here. Each later call draws through that
// pointer, so set a new target before destroying the image.
void Set_lcd_draw_target(const Lcd_draw_target& t) { target = t; }
const Lcd_draw_target& Lcd_target() { return target; }

void Install_qt_drawing(Shell_services* services)
{
    // Only the six drawing entries are set; the caller's other services stay as they were.
    if (!services) return;
    services->gdi_text = Qt_gdi_text;
    services->gdi_fill_rect = Qt_gdi_fill_rect;
    services->gdi_line = Qt_gdi_line;
    services->gdi_frame = Qt_gdi_frame;
    services->gdi_icon = Qt_gdi_icon;
    services->gdi_axis_label = Qt_gdi_axis_label;
}

// ---- Text ----

void Qt_gdi_text(int x, int y, const char* text, int count, int attr)
{
    if (!text || count <= 0) return;
    // The limit also keeps the glyphs array below from overflowing, as it has one slot for each
    // column.
    const int n = std::min(count, LCD_COLS);
    const int code = attr & 0x7F;
    const int cw = lcd_geom.cell_width, ch = lcd_geom.cell_height;
    const int cell_x = Lcd_map_x(x), cell_y = Lcd_map_y(y);

    struct remembered {
        uint8_t ch;
        int x;
    };
    remembered glyphs[LCD_COLS];
    int glyph_count = 0;
    {
        // The inner block exists to end this painter before the glyph loop below: GdiGlyph opens a
        // painter of its own on the same image, and two cannot be active at once.
        Call_painter p;
        if (!p.active()) return;
        const QRect rc(cell_x + p.off_x(), cell_y + p.off_y(), n * cw, ch);
        // The text offsets shift only the characters inside the cell, and only on the screen; the
        // background in rc stays on the cell grid.
        const int ox = p.printing() ? rc.left() : cell_x + lcd_geom.text_off_x;
        const int oy = p.printing() ? rc.top() : cell_y + lcd_geom.text_off_y;
        // Row 23 keeps a plain rectangle even in this artwork style: with cells 16 high, cell_y
        // 368 gives 368 / 16 = 23. The max avoids dividing by a zero cell height.
        const bool bar = text_artwork == 4 && cell_y / std::max(ch, 1) != 23;

        if (!p.printing()) {
            const QColor back = Colour(Style_back(code));
            if (bar) Draw_artwork_bar(*p, rc, back);
            else p->fillRect(rc, back);
        } else if (code == 1 || code == 18) {
            // On paper only codes 1 and 18 get a background; text in other codes goes straight
            // onto the page.
            p->fillRect(rc, Colour(Style_print_back(code)));
        }

        const QColor ink = Colour(p.printing() ? Style_print(code) : Style_text(code));
        // Make_lcd_font remembers its last font, so a run of calls with an unchanged lcd_logfont
        // does not repeat the size search.
        const QFont font = Make_lcd_font(lcd_logfont);
        p->setFont(font);
        p->setPen(ink);
        p->setBackgroundMode(Qt::TransparentMode);
        // drawText places the baseline, not the top of the text, so the ascent is added to the top
        // of the cell.
        const int ascent = QFontMetrics(font).ascent();

        if (Is_rule_text(text, n)) {
            QPen rule(ink, 3);
            rule.setCapStyle(Qt::FlatCap);
            p->setPen(rule);
            const int ry = oy + ch / 2;
            // The half pixel centres the three-pixel pen on row ry, so it covers the rows ry - 1
            // to ry + 1.
            p->drawLine(QPointF(rc.left(), ry + 0.5), QPointF(rc.left() + rc.width(), ry + 0.5));
        } else if (cw == lcd_geom.font_width && Is_plain_text(text, n)) {
            // The whole string goes out in one call only when the font's width equals the cell's.
            // With 9-pixel characters in 10-pixel cells the fortieth would start at 351 instead of
            // 390, so other cases place each cell separately below.
            p->drawText(QPoint(ox, oy + ascent), QString::fromLatin1(text, n));
        } else {
            text_cell_plan plan;
            Plan_text_cells(text, n, plan);
            for (int i = 0; i < plan.n; ++i) {
                const int xi = ox + i * cw;
                switch (plan.kind[i]) {
                case CELL_GLYPH:
                    // Firmware glyphs are bitmaps, not font characters. They are only noted here,
                    // with their pixel position, and drawn once this painter is closed.
                    if (glyph_count < LCD_COLS) glyphs[glyph_count++] = {uint8_t(plan.code_point[i]), xi};
                    break;
                case CELL_CHAR:
                    p->drawText(QPoint(xi, oy + ascent), QString(QChar(char16_t(plan.code_point[i]))));
                    break;
                case CELL_WIDE: {
                    const char32_t cp = plan.code_point[i];
                    // fromUcs4 also handles code points above 0xFFFF, which need two QChars.
                    p->drawText(QPoint(xi, oy + ascent), QString::fromUcs4(&cp, 1));
                    break;
                }
                default: break;  // a space over the background already drawn, or a wide tail
                }
            }
        }
        Invalidate(p, bar ? rc.left() - 1 : rc.left(), bar ? rc.top() - 1 : rc.top(), rc.left() + rc.width(),
                   rc.top() + rc.height());
    }
    for (int i = 0; i < glyph_count; ++i) {
        // xi already contains the print offset and GdiGlyph adds it again, so it is taken off
        // first: offset 100 and xi 170 pass 70, which becomes 170 again. cell_y never had the
        // offset. On the screen xi already holds text_off_x, so only the vertical text offset is
        // added.
        if (bPrinting) GdiGlyph(glyphs[i].ch, glyphs[i].x - lcd_geom.print_off_x, cell_y, code);
        else GdiGlyph(glyphs[i].ch, glyphs[i].x, cell_y + lcd_geom.text_off_y, code);
    }
}

// Takes window pixels, not LCD coordinates, and paints the paper colour as well as the ink. It
// therefore covers whatever lies in the glyph's box, and must run after the text background is
// drawn.
void GdiGlyph(uint8_t ch, int x, int y, int code)
{
    Call_painter p;
    if (!p.active()) return;
    const gdi_box box = Glyph_box(x + p.off_x(), y + p.off_y(), lcd_geom.cell_width, lcd_geom.cell_height);
    const QColor ink = Colour(p.printing() ? Style_print(code) : Style_text(code));
    const QColor paper = Colour(p.printing() ? Style_print_back(code) : Style_back(code));

    QImage glyph(16, LCD_FONT_LARGE_ROWS, QImage::Format_Mono);
    // Index 0 is paper and index 1 is ink, matching clear and set bits of the font rows.
    glyph.setColorTable({paper.rgb(), ink.rgb()});
    const uint8_t(*rows)[2] = Font_large_rows(ch);
    for (int r = 0; r < LCD_FONT_LARGE_ROWS; ++r) {
        uchar* line = glyph.scanLine(r);
        // A row is 16 one-bit pixels, hence two bytes. Qt pads scan lines to four bytes, so the
        // rows are copied one by one through scanLine.
        line[0] = rows[r][0];
        line[1] = rows[r][1];
    }
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top), glyph);
    Invalidate(p, box.left, box.top, box.right, box.bottom);
}

// ---- Lines, fills, frames ----

void Qt_gdi_line(const gfx_line* line)
{
    // A count of 1 means a single segment given by x, y, dx and dy, and needs no points; larger
    // counts read the points array.
    if (!line || line->count < 1 || (line->count > 1 && !line->points)) return;
    Call_painter p;
    if (!p.active()) return;
    const int ox = p.off_x(), oy = p.off_y();
    p->setPen(Screen_or_print_pen(p, line->attr & 0x7F, 1));
    if (line->viewport) {
        const gfx_rect& v = *line->viewport;
        const int l = Lcd_map_x(v.x) + ox, t = Lcd_map_y(v.y) + oy;
        // The clip needs no reset: it ends with the image's painter, or with the restore of the
        // printer's.
        p->setClipRect(QRect(l, t, Lcd_map_x(v.x + v.width) + ox - l, Lcd_map_y(v.y + v.height) + oy - t));
    }

    gdi_box drawn = {0, 0, 0, 0};
    if (line->count == 1) {
        const int x0 = Lcd_map_x(line->x) + ox, y0 = Lcd_map_y(line->y) + oy;
        int x1 = x0, y1 = y0;
        // A single segment is horizontal or vertical, never slanted: dx wins when it is at least 2
        // either way, then dy is tried, and a shorter segment draws nothing.
        if (line->dx >= 2 || line->dx <= -2) x1 = Lcd_map_x(line->x + line->dx) + ox;
        else if (line->dy >= 2 || line->dy <= -2) y1 = Lcd_map_y(line->y + line->dy) + oy;
        else return;
        // With flat caps Qt fills the pixels from the lower coordinate up to, not including,
        // the higher one; a segment running left or up is moved one pixel so that it starts at
        // its start point and leaves out its end point.
        const int sx = x1 < x0 ? 1 : 0, sy = y1 < y0 ? 1 : 0;
        // From x0 = 100 to x1 = 90 the shifted line runs from 101 to 91 and fills pixels 91 to
        // 100, so the start is drawn and the end is not.
        p->drawLine(QPoint(x0 + sx, y0 + sy), QPoint(x1 + sx, y1 + sy));
        const int32_t xs[2] = {x0, x1}, ys[2] = {y0, y1};
        drawn = Line_extent(2, xs, ys);
    } else {
        QPolygon poly(line->count);
        int32_t minx = 0, maxx = 0, miny = 0, maxy = 0;
        for (int i = 0; i < line->count; ++i) {
            const int px = Lcd_map_x(line->points[i].x) + ox, py = Lcd_map_y(line->points[i].y) + oy;
            poly.setPoint(i, px, py);
            if (i == 0 || px < minx) minx = px;
            if (i == 0 || px > maxx) maxx = px;
            if (i == 0 || py < miny) miny = py;
            if (i == 0 || py > maxy) maxy = py;
        }
        // Flat caps leave the last point out; one more pixel-long segment draws it.
        poly.append(QPoint(poly.last().x() + 1, poly.last().y()));
        p->drawPolyline(poly);
        // The added segment fills only the last point's own pixel, so one past the largest
        // coordinates is enough as the exclusive edge.
        drawn = {minx, miny, maxx + 1, maxy + 1};
    }
    Invalidate(p, drawn.left, drawn.top, drawn.right, drawn.bottom);
}

void Qt_gdi_fill_rect(const gdi_rect* rect)
{
    if (!rect) return;
    Call_painter p;
    if (!p.active()) return;
    const int code = rect->attr & 0x7F;
    // Both edges are mapped, rather than the width being scaled, so that a rectangle ending at x =
    // 8 and a neighbour starting there share one pixel edge, with no gap or overlap from rounding.
    const int l = Lcd_map_x(rect->x) + p.off_x(), t = Lcd_map_y(rect->y) + p.off_y();
    const int r = Lcd_map_x(rect->x + rect->width) + p.off_x(), b = Lcd_map_y(rect->y + rect->height) + p.off_y();
    if (r <= l || b <= t) return;
    p->fillRect(QRect(l, t, r - l, b - t), Colour(p.printing() ? Style_print_back(code) : Style_back(code)));
    Invalidate(p, l, t, r, b);
}

void Qt_gdi_frame(const gdi_rect* rect, int type)
{
    if (!rect) return;
    Call_painter p;
    if (!p.active()) return;
    bool inverse = false;
    const int style = Frame_style(rect->attr, &inverse);
    const int cw = lcd_geom.cell_width, ch = lcd_geom.cell_height;

    int x = Lcd_map_x(rect->x) + p.off_x(), y = Lcd_map_y(rect->y) + p.off_y();
    int w = Lcd_map_x(rect->x + rect->width) + p.off_x() - x, h = Lcd_map_y(rect->y + rect->height) + p.off_y() - y;
    const int r = Frame_radius(type, w, cw, ch);
    const int pw = std::max<int>(rect->extra, 1);
    const QPen pen = Screen_or_print_pen(p, style, pw);
    if (pen.width() > 1) {
        // A thick pen moves the left and top edges inwards while the right and bottom stay put: x
        // = 10, w = 40 and a pen of 3 give x = 12, w = 38, and x + w is still 50.
        x += pen.width() - 1;
        y += pen.width() - 1;
        w -= pen.width() - 1;
        h -= pen.width() - 1;
    }
    const int l = x, t = y;
    int R = x + w, B = y + h;
    const QColor frame_colour = pen.color();

    if (r == 0) {
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        // Qt's drawRect outlines one pixel more than the rectangle's size, hence the - 1: with l =
        // 10 and R = 50 a one-pixel pen covers columns 10 to 49.
        if (R - l > 0 && B - t > 0) p->drawRect(QRect(l, t, R - l - 1, B - t - 1));
    } else {
        // From here R and B name the last pixel of the frame instead of the one after it, as the
        // arcs and edge lines below expect.
        --R;
        --B;
        const QRect tl = Arc_rect(l, t, l + 2 * r, t + 2 * r + 2), tr = Arc_rect(R - 2 * r, t, R + 1, t + 2 * r + 2);
        const QRect bl = Arc_rect(l, B - 2 * r, l + 2 * r + 1, B + 1), br = Arc_rect(R - 2 * r, B - 2 * r, R + 1, B + 1);
        const int s = 90 * 16;
        auto strip = [&](int a, int b, int c, int d, const QColor& col) { Fill_box(*p, a, b, c, d, col); };
        // Fills the first and last cell column from the corner's curve down to about the end of
        // the first row. What lies between the two columns is not touched.
        auto top_strips = [&](const QColor& col) {
            strip(l, t + r, l + cw + 1, t + ch + 2 - pw, col);
            strip(R - cw, t + r, R + 1, t + ch + 2 - pw, col);
        };
        auto bottom_strips = [&](const QColor& col) {
            strip(l, B - ch + 1, l + cw + 1, B - r, col);
            strip(R - cw, B - ch + 1, R + 1, B - r, col);
        };
        if (type == 3) {
            const QColor tab = Colour(p.printing() ? Style_print_back(15) : Style_back(15));
            p->setPen(QPen(tab, 1));
            p->setBrush(tab);
            // The fills come first because they also cover the outline's pixels; the arcs and the
            // edge lines are drawn over them afterwards.
            p->drawPie(bl, 2 * s, s);
            p->drawPie(br, 3 * s, s);
            bottom_strips(tab);
            // An inverse frame gets its upper corners in the frame colour further down, so the tab
            // colour is skipped here.
            if (!inverse) {
                p->drawPie(tl, s, s);
                p->drawPie(tr, 0, s);
                top_strips(tab);
            }
            p->setPen(pen);
            p->setBrush(frame_colour);
            if (inverse) {
                p->drawPie(tl, s, s);
                p->drawPie(tr, 0, s);
                top_strips(frame_colour);
            } else {
                p->drawArc(tl, s, s);
                p->drawArc(tr, 0, s);
            }
            p->drawArc(bl, 2 * s, s);
            p->drawArc(br, 3 * s, s);
            p->setBrush(Qt::NoBrush);
        } else {
            p->setPen(pen);
            p->drawArc(tl, s, s);
            p->drawArc(tr, 0, s);
            p->drawArc(bl, 2 * s, s);
            p->drawArc(br, 3 * s, s);
        }
        p->setPen(pen);
        // The straight edges join the arcs and come last, since the strips reach into columns l
        // and R where the side lines run.
        p->drawLine(l + r, t, R - r, t);
        p->drawLine(l, t + r, l, B - r);
        p->drawLine(l + r, B, R - r, B);
        p->drawLine(R, t + r, R, B - r);
    }
    // The box is widened by the pen width on each side, because a thick pen draws on both sides of
    // its path.
    Invalidate(p, x - pw, y - pw, x + w + pw, y + h + pw);
}

// ---- Axis numbers and icons ----

void Qt_gdi_axis_label(int32_t value, int column, int y)
{
    Call_painter p;
    if (!p.active()) return;
    char text[16];
    // Small values are padded to four characters so they line up on the right. The longest 32-bit
    // value, -2147483648, takes 11 characters and still fits the buffer.
    const int len = std::snprintf(text, sizeof text, "%4d", int(value));
    const int cw = lcd_geom.cell_width, ch = lcd_geom.cell_height;
    const int left = column * cw + p.off_x();
    // column counts text cells while y is an LCD pixel; the label is raised by half a cell so that
    // its middle sits on y.
    const int top = Lcd_map_y(y) + p.off_y() - ch / 2;
    const QFont font = Make_lcd_font(lcd_logfont);
    p->setFont(font);
    p->setPen(Colour(p.printing() ? Style_print(2) : Style_pen(2)));
    p->setBackgroundMode(Qt::TransparentMode);
    p->drawText(QPoint(left, top + QFontMetrics(font).ascent()), QString::fromLatin1(text, len));
    // A value wider than four digits is invalidated over the cells it took.
    Invalidate(p, left, top, left + std::max(len, 4) * cw, top + ch);
}

void Qt_gdi_icon(uint16_t icon, int frame, int x, int y, int attr, int flag)
{
    const icon_rec* rec = Get_icon_rec(icon);
    // Rejecting zero frames also keeps the clamp below valid, since its upper bound would
    // otherwise be -1.
    if (!rec || rec->frames == 0 || rec->width == 0 || rec->height == 0) return;
    frame = std::clamp(frame, 0, rec->frames - 1);
    Call_painter p;
    if (!p.active()) return;
    const int code = attr & 0x7F;
    const QColor back = Colour(p.printing() ? Style_print_back(code) : Style_back(code));
    const QColor fore = Colour(p.printing() ? Style_print(code) : Style_text(code));
    // Colour needs the screen, the clrIcons setting and an icon that has an l8 bitmap; in all
    // other cases the one-bit form is used, with 8 instead of 16 pixels a cell.
    const bool colour = !p.printing() && clrIcons && rec->l8;
    const uint8_t format = colour ? LCDTYPE_L8 : LCDTYPE_S1;
    const int bpc = Bytes_per_cell(format), lpr = Lines_per_row(format);
    const int width_px = rec->width * (colour ? 16 : 8), height_px = rec->height * lpr;
    const bool framed = (attr & LCD_ATTR_FRAMED) != 0;

    QImage img(width_px, height_px, colour ? QImage::Format_Indexed8 : QImage::Format_Mono);
    if (colour) {
        QList<QRgb> palette(256);
        for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | lcd_bitmap_l8.palette[i];
        // These two entries must be set after the loop, which fills the whole table: 255 becomes
        // the style's background and 254 its ink, the same numbers passed to Icon_cell_line.
        palette[255] = back.rgb();
        palette[254] = fore.rgb();
        img.setColorTable(palette);
    } else {
        img.setColorTable({back.rgb(), fore.rgb()});
    }
    img.fill(0);
    const uint8_t frame_colour = Icon_frame_colour(pixel_colour_map_s4, attr);
    uint8_t cell[16];
    for (int r = 0; r < rec->height; ++r)
        for (int c = 0; c < rec->width; ++c)
            for (int l = 0; l < lpr; ++l) {
                // Transparent pixels take the last palette entry, ink of one-bit bitmaps the one before.
                if (!Icon_cell_line(*rec, format, frame, r, c, l, 254, 255, false, cell)) return;
                if (framed) Icon_cell_border(*rec, format, r, c, l, frame_colour, cell);
                std::memcpy(img.scanLine(r * lpr + l) + c * bpc, cell, size_t(bpc));
            }

    const gdi_box box = Icon_box(Lcd_map_x(x) + p.off_x(), Lcd_map_y(y) + p.off_y(), rec->width, rec->height,
                                 lcd_geom.cell_width, lcd_geom.cell_height, flag != 0);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top), img);
    Invalidate(p, box.left, box.top, box.right, box.bottom);
}

// ---- Services of the shell's windows ----

QString Lcd_text_to_unicode(const char* text)
{
    QString out;
    if (!text) return out;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = uint8_t(text[i]);
        const uint8_t kind = lcd_charset[b][LCD_CHARSET_KIND];
        if (kind == LCD_KIND_GLYPH) {
            // A firmware glyph is shown as a full stop, so it still takes one character in the
            // result.
            out += QLatin1Char('.');
        } else if (kind == LCD_KIND_CHAR) {
            out += QChar(char16_t(b));
        } else if (kind > LCD_KIND_CHAR && i + 1 < n) {
            // A two-byte character needs its second byte; a lead byte at the very end of the text
            // falls through to the space below.
            const char32_t cp = Lcd_pair_code_point(b, uint8_t(text[i + 1]));
            out += QString::fromUcs4(&cp, 1);
            ++i;
        } else {
            out += QLatin1Char(' ');
        }
    }
    return out;
}

void LcdTextOut(QPainter& dc, int x, int y, const char* fmt, ...)
{
    if (!fmt) return;
    // Longer text is cut to SHELL_TEXT_MAX bytes. If the cut splits a two-byte character, its lone
    // first byte comes out as a space.
    char text[SHELL_TEXT_MAX + 1];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    dc.drawText(QPoint(x, y + dc.fontMetrics().ascent()), Lcd_text_to_unicode(text));
}

void StretchBitmapToClient(QPainter& dc, const QImage& bitmap, int x, int y, const QSize& client)
{
    if (bitmap.isNull() || client.isEmpty()) return;
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The bitmap fills the client size exactly, so its proportions change with the window's;
    // without smoothing the LCD pixels keep hard edges.
    dc.drawImage(QRect(QPoint(x, y), client), bitmap);
    dc.restore();
}

QImage Lcd_device_image()
{
    lcd_image::rgb_image rgb;
    if (!lcd_image::Device_image_rgb(lcd_output, rgb) || rgb.width == 0 || rgb.height == 0) return QImage();
    // The inner QImage only refers to rgb's buffer, which dies on return, so copy() is required.
    // The explicit line length is needed because the rows are packed: 5 pixels take 15 bytes,
    // where Qt would assume 16.
    return QImage(rgb.rgb.data(), int(rgb.width), int(rgb.height), int(rgb.width * 3), QImage::Format_RGB888).copy();
}

void Lcd_paint(QPainter& painter, const QRect& dirty, const QSize& client)
{
    // While a drag is active nothing is painted, and the window keeps what it shows.
    if (lcd_drag.active) return;
    if (bAmxStyle) {
        // The device image is built from lcd_output, so the refresh comes first. This style
        // redraws the whole client area and ignores dirty.
        Refresh_lcd();
        StretchBitmapToClient(painter, Lcd_device_image(), 0, 0, client);
        return;
    }
    if (!target.bitmap || target.bitmap->isNull()) return;
    // The image is copied pixel for pixel without scaling; parts of dirty beyond its edge are left
    // alone.
    const QRect part = dirty.intersected(target.bitmap->rect());
    if (!part.isEmpty()) painter.drawImage(part, *target.bitmap, part);
}

void RestoreDesktopRect(const QRect&)
{
    // The outline window covers the desktop instead of drawing on it, so there is nothing to
    // copy back: forgetting the piece and hiding the outline uncovers the desktop.
    delete desktop_save_bitmap;
    // Cleared so that a second call deletes nothing and Desktop_save_bitmap answers null.
    desktop_save_bitmap = nullptr;
}

void SaveDesktopRect(const QRect& rect)
{
    // Drops the earlier piece first, so repeated saves do not leak; with an empty rectangle or no
    // screen, none is held afterwards.
    RestoreDesktopRect(rect);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || rect.isEmpty()) return;
    desktop_save_bitmap = new QPixmap(screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()));
}

// The pointer stays owned here and is valid only until the next SaveDesktopRect or
// RestoreDesktopRect.
const QPixmap* Desktop_save_bitmap() { return desktop_save_bitmap; }
