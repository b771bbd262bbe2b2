// The defrost map window on Qt (see defrost_map_window.h).
//
// The chart uses the system colours of the palette: button face around it, window colour inside
// the chart and histogram, dark shadow for the grid, the caption colours for the bars (active
// for even suction groups, inactive for odd ones), red for the current time, and the button face
// brightened by 0x20 per channel for the occupancy (see Brighter).
#include "win/qt/defrost_map_window.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

#include "platform/loop.h"
#include "win/defrost_map.h"
#include "win/firmware_port.h"
#include "win/menu_registry.h"
#include "win/qt/lcd_painter.h"
#include "win/qt/phrase_menus.h"


namespace {

// Draws the day's defrosts into an image and shows it in a window with filters, a scroll bar and a
// tooltip. BuildDefrostMap fills the shared rows and occupancy counts, Draw_defrost_map_image
// turns them into a picture, and paintEvent merely copies that picture. The timer calls Tick,
// which rebuilds on a new minute or a change and also decides when the tooltip appears.
// resizeEvent computes layout_, on which the scroll range and the mouse tests depend. Forget must
// run before the window is destroyed, since it stops the timer and frees the tooltip.
constexpr unsigned MAP_TIMER = 123;
constexpr int MAP_COMMAND = 3457;
constexpr int COMBO_RACK = 7;
constexpr int COMBO_KIND = 8;

// The families are tried in order until one is installed. The height is in pixels, not points, so
// it does not vary with the screen's resolution setting.
QFont Map_font(int height, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Times"),
                   QStringLiteral("Courier")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(height);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// The occupancy colour: the button face 0x20 brighter per channel; a channel of 0xE0 or more
// is taken 0x40 down instead, so that the occupancy stays visible on a light window colour.
QColor Brighter(const QColor& c)
{
    // 0xDF becomes 0xFF and 0xE0 becomes 0xA0, so no channel can pass 0xFF.
    auto channel = [](int v) { return v >= 0xE0 ? v - 0x40 : v + 0x20; };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

// The tooltip: a top-most popup with the lines of win/defrost_map.h.
class MapTooltip : public QWidget {
public:
    // It has no parent that would delete it, so the map window does that in Forget. Showing it
    // leaves the activation where it is.
    MapTooltip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("MapTooltipWndclass"));
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // Keeps a copy of the tip because painting happens later, after the caller's own tip is gone.
    void Show_tip(const map_tip& tip, QPoint global)
    {
        tip_ = tip;
        const QFontMetrics m(Map_font(10, false));
        const int w = tip.width_chars * m.averageCharWidth() + 8;
        const int h = int(tip.height_chars * m.height());
        resize(w, h);
        // Opens to the left of the pointer when it would leave the work area.
        const int c = 15;
        int x = global.x() + c;
        const QScreen* s = QGuiApplication::screenAt(global);
        const int work_w = s ? s->availableGeometry().width() : 1280;
        // With a work area 1280 wide and a tip of 188, the tip changes sides once the pointer is
        // past 1077: at 1200 it starts at 1012.
        if (global.x() > work_w - w - c) x = global.x() - w;
        move(x, global.y() + c);
        show();
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
        p.setPen(palette().color(QPalette::ToolTipText));
        const QFont normal = Map_font(10, false);
        const QFontMetrics m(normal);
        for (int i = 0; i < tip_.count; ++i) {
            const map_tip_line& l = tip_.lines[i];
            p.setFont(Map_font(10, l.bold));
            // A column is 15 average characters wide: at 6 pixels each, column 1 starts at 94. The
            // normal font's metrics also place the bold lines, which keeps the columns aligned.
            const int x = 4 + l.column * 15 * m.averageCharWidth();
            const int y = 2 + l.line * m.height();
            LcdTextOut(p, x, y, "%s", l.text);
        }
    }

private:
    map_tip tip_{};
};

class DefrostMapWindow : public QWidget {
public:
    DefrostMapWindow();
    ~DefrostMapWindow() override { Forget(); }
    void Forget();
    void Redraw();
    void Tick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void Update_scroll_range();
    void Hide_tip();
    void Write_place(bool size_too);

    QScrollBar* scroll_ = nullptr;
    QComboBox* rack_ = nullptr;
    QComboBox* kind_ = nullptr;
    QImage bitmap_;
    MapTooltip* tip_ = nullptr;
    // Zero until the first resizeEvent; scroll range, tooltip and mouse tests read it.
    map_layout layout_{};
    int hovered_row_ = -1;
    int hovered_minute_ = 0;
    bool over_histogram_ = false;
    // Timer ticks since the pointer came to rest on a row; leaving the window, changing rows or
    // pressing a button starts the count again.
    int ticks_ = 0;
    // Starts at -1, which is no minute of the day, so the first Tick rebuilds the map.
    int32_t last_minute_ = -1;
    bool forgotten_ = false;
};

DefrostMapWindow* map_window = nullptr;

DefrostMapWindow::DefrostMapWindow()
{
    setObjectName(QStringLiteral("MapWndclass"));
    setWindowTitle(QStringLiteral("Map"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    Map_check_filters();
    scroll_ = new QScrollBar(Qt::Vertical, this);
    rack_ = new QComboBox(this);
    kind_ = new QComboBox(this);
    rack_->setObjectName(QStringLiteral("rack"));
    kind_->setObjectName(QStringLiteral("kind"));
    char texts[6][32];
    const int racks = Map_rack_entries(texts, 6);
    for (int i = 0; i < racks; ++i) rack_->addItem(Lcd_text_to_unicode(texts[i]));
    Map_kind_entries(texts);
    for (int i = 0; i < 2; ++i) kind_->addItem(Lcd_text_to_unicode(texts[i]));
    // A filter beyond the last entry selects the last one in the list; the stored filter itself is
    // not changed.
    rack_->setCurrentIndex(std::min<int>(map_rack_filter, racks - 1));
    kind_->setCurrentIndex(map_kind_filter);
    connect(rack_, &QComboBox::activated, this, [this](int i) {
        map_rack_filter = i;
        scroll_->setValue(0);
        Update_scroll_range();
        // Needed although valueChanged redraws too: a scroll bar that already stood at 0 emits
        // nothing.
        Redraw();
    });
    connect(kind_, &QComboBox::activated, this, [this](int i) {
        map_kind_filter = i;
        scroll_->setValue(0);
        Update_scroll_range();
        Redraw();
    });
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int) { Redraw(); });
    char title[80];
    setWindowTitle(Lcd_text_to_unicode(Map_title(title, sizeof title)));
    platform::Set_timer(MAP_TIMER, 200, [this](unsigned) { Tick(); });
    CheckLcdMenuItem(MAP_COMMAND, true);
}

// Runs once however often it is called, as closing calls it and the destructor calls it again. The
// timer goes first because its callback holds this.
void DefrostMapWindow::Forget()
{
    if (forgotten_) return;
    forgotten_ = true;
    platform::Kill_timer(MAP_TIMER);
    delete tip_;
    tip_ = nullptr;
    if (map_window == this) map_window = nullptr;
    CheckLcdMenuItem(MAP_COMMAND, false);
}

void DefrostMapWindow::Redraw()
{
    bitmap_ = Draw_defrost_map_image(width(), height(), scroll_->value());
    update();
}

// When the rows fit, the bar is disabled, and wheelEvent takes that as its sign to do nothing. A
// smaller range can pull the value down, which redraws through valueChanged.
void DefrostMapWindow::Update_scroll_range()
{
    const int max = Map_scroll_max(layout_, Defrost_map_rows());
    scroll_->setRange(0, max);
    scroll_->setEnabled(max > 0);
}

void DefrostMapWindow::Tick()
{
    const int32_t minute = Map_current_day_minute();
    const bool changed = Map_take_changed();
    if (changed || minute != last_minute_) {
        last_minute_ = minute;
        if (scroll_->value() > Defrost_map_rows()) scroll_->setValue(0);
        // The build precedes the range because the range depends on the number of rows.
        BuildDefrostMap();
        Update_scroll_range();
        Redraw();
    }
    if (!underMouse()) {
        hovered_row_ = -1;
        ticks_ = 0;
        Hide_tip();
        return;
    }
    ++ticks_;
    // The tip waits for the second tick, which at 200 ms a tick comes 200 to 400 ms after the
    // count was reset. From then on each tick shows it again at the current pointer position.
    if (ticks_ < 2) return;
    map_tip t{};
    // The histogram has its own tip for the minute. For a row, the last condition turns the
    // pointer into window coordinates and tells whether it is right of x0; false from Map_row_tip
    // means there is nothing to show.
    if (over_histogram_) {
        Map_histogram_tip(hovered_minute_, &t);
    } else if (!Map_row_tip(hovered_row_, hovered_minute_, QCursor::pos().x() - mapToGlobal(QPoint(0, 0)).x() > layout_.x0, &t)) {
        Hide_tip();
        return;
    }
    if (!tip_) tip_ = new MapTooltip();
    tip_->Show_tip(t, QCursor::pos());
}

void DefrostMapWindow::Hide_tip()
{
    if (tip_) tip_->hide();
}

void DefrostMapWindow::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (bitmap_.isNull())
        p.fillRect(e->rect(), palette().color(QPalette::Button));
    else
        p.drawImage(e->rect(), bitmap_, e->rect());
}

void DefrostMapWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The same font as in Draw_defrost_map_image, so layout_ matches the picture and the mouse
    // tests hit what is drawn. The layout has to be ready before the scroll range is computed.
    const QFontMetrics m(Map_font(12, false));
    Map_compute_layout(width(), height(), m.averageCharWidth(), m.height(), &layout_);
    scroll_->setGeometry(layout_.scroll_bar.x, layout_.scroll_bar.y, layout_.scroll_bar.w,
                         std::max(0, layout_.scroll_bar.h));
    rack_->setFont(Map_font(12, false));
    kind_->setFont(Map_font(12, false));
    rack_->setGeometry(layout_.rack_combo.x, layout_.rack_combo.y, layout_.rack_combo.w, m.height() + 8);
    kind_->setGeometry(layout_.kind_combo.x, layout_.kind_combo.y, layout_.kind_combo.w, m.height() + 8);
    BuildDefrostMap();
    Update_scroll_range();
    Redraw();
    Write_place(true);
}

void DefrostMapWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    Write_place(false);
}

void DefrostMapWindow::Write_place(bool size_too)
{
    // A minimized or maximized rectangle would replace the normal one that the next opening should
    // use.
    if (forgotten_ || isMinimized() || isMaximized()) return;
    // The position is that of the frame but the size that of the client, matching move() and
    // resize(), which ToggleDefrostMap uses to restore them.
    const QRect outer = frameGeometry();
    Map_write_place({outer.x(), outer.y(), width(), height()}, size_too);
}

void DefrostMapWindow::closeEvent(QCloseEvent* e)
{
    // Qt's own closing is refused because the window is destroyed here, together with its menus.
    e->ignore();
    Forget();
    DestroyWindowAndMenus(this);
}

void DefrostMapWindow::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    hovered_minute_ = Map_hovered_minute(layout_, pt.x(), hovered_minute_);
    over_histogram_ = Map_over_histogram(layout_, pt.x(), pt.y());
    if (over_histogram_) return;
    const int row = Map_hovered_row(layout_, pt.x(), pt.y(), scroll_->value(), Defrost_map_rows());
    // Moving within one row does not restart the wait for the tip.
    if (row != hovered_row_) ticks_ = 0;
    hovered_row_ = row;
    if (row < 0) Hide_tip();
}

void DefrostMapWindow::mousePressEvent(QMouseEvent*) { ticks_ = 0; }

void DefrostMapWindow::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    const int row = Map_hovered_row(layout_, pt.x(), pt.y(), scroll_->value(), Defrost_map_rows());
    if (row < 0) return;
    ticks_ = 0;
    Hide_tip();
    if (Map_double_click(row) != 0) Port_refresh_lcd();
}

void DefrostMapWindow::wheelEvent(QWheelEvent* e)
{
    if (!scroll_->isEnabled()) return;
    // One row per wheel event whatever the angle; the scroll bar keeps the value within its range.
    scroll_->setValue(scroll_->value() + (e->angleDelta().y() > 0 ? -1 : 1));
}

void DefrostMapWindow::leaveEvent(QEvent*)
{
    hovered_row_ = -1;
    Hide_tip();
}

}  // namespace

QImage Draw_defrost_map_image(int w, int h, int scroll)
{
    if (w <= 0 || h <= 0) return QImage();
    // Builds the rows itself, so a caller needs no window and no earlier build.
    const int rows = BuildDefrostMap();
    QImage img(w, h, QImage::Format_RGB32);
    const QPalette pal = QApplication::palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor window = pal.color(QPalette::Base);
    const QColor dark = pal.color(QPalette::Dark).darker(150);
    const QColor active = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = pal.color(QPalette::Inactive, QPalette::Highlight).lighter(140);
    img.fill(face);
    QPainter p(&img);
    const QFont font = Map_font(12, false);
    p.setFont(font);
    const QFontMetrics m(font);
    const int ch = m.height();
    const int cw = m.averageCharWidth();
    map_layout l;
    Map_compute_layout(w, h, cw, ch, &l);
    const QPen solid(dark, 1, Qt::SolidLine);
    const QPen dotted(dark, 1, Qt::DotLine);

    // Chart and rows.
    p.setPen(solid);
    p.setBrush(window);
    // A one-pixel outline covers one column and row more than the size given: with L 100 and R 700
    // the width is 600 and the right edge falls on 700.
    p.drawRect(l.L, l.T, l.R + 1 - l.L - 1, l.B - l.T - 1);
    p.setPen(pal.color(QPalette::WindowText));
    for (int r = 1; r <= l.lines; ++r) {
        const int y = l.T + r * l.row_h;
        p.setPen(solid);
        p.drawLine(l.L, y, l.R, y);
        const int row = scroll + r - 1;
        if (row < rows) {
            char name[40];
            Map_row_name(row, name, sizeof name);
            p.setPen(pal.color(QPalette::WindowText));
            LcdTextOut(p, l.L + 3, y - ch - 2, "%s", name);
        }
    }
    // Histogram frame and the hour grid.
    p.setPen(solid);
    p.setBrush(window);
    p.drawRect(l.histogram.x, l.histogram.y, l.histogram.w, l.histogram.h - 1);
    p.setPen(dotted);
    for (int k = 0; k < 24; ++k) p.drawLine(Map_hour_x(l, k), l.T + 4, Map_hour_x(l, k), l.B - 3);
    p.setPen(solid);
    for (int k = 0; k <= 24; k += 3) {
        const int x = Map_hour_x(l, k);
        // Hour 24 gets just the tick above the chart, as the frame already draws the right edge.
        p.drawLine(x, l.T - 4, x, k == 24 ? l.T : l.B);
        p.setPen(pal.color(QPalette::ButtonText));
        LcdTextOut(p, x - 3 * cw + 2, l.T - ch - 8, "%02d:00", k);
        p.setPen(solid);
    }
    // Bars.
    for (int r = 1; r <= l.lines; ++r) {
        const int row = scroll + r - 1;
        if (row >= rows) break;
        const defrost_row& d = defrost_rows[row];
        p.setBrush(d.suction_group % 2 == 0 ? active : inactive);
        p.setPen(solid);
        const int y = l.T + r * l.row_h;
        for (int n = 0; n < d.per_day; ++n) {
            const map_rect b = Map_bar(l, y, ch, d.starts[n], d.duration);
            p.drawRect(b.x, b.y, b.w - 1, b.h - 1);
        }
    }
    // Current time.
    const int tx = Map_time_x(l, Map_current_day_minute());
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::red);
    p.drawLine(tx, l.T - 4, tx, l.B);
    p.drawEllipse(tx - 2, l.T - 6, 5, 5);
    // Histogram.
    const double u = Map_histogram_unit(l);
    const double v = Map_minute_width(l);
    const int bottom = h - 10;
    p.setPen(Qt::NoPen);
    p.setBrush(Brighter(face));
    // Stacks one block per defrost in progress. The right edge of a minute is the left edge of the
    // next, so rounding leaves no gaps; with bottom 500 and u 7.5 the first block spans 492 to
    // 500, the second 485 to 492. Where a minute is narrower than a pixel, the width is raised to
    // 1.
    for (int minute = 0; minute < MAP_MINUTES; ++minute) {
        for (int k = 0; k < defrost_occupancy[minute]; ++k) {
            const int x1 = int(l.x0 + minute * v + 1);
            const int x2 = int(l.x0 + (minute + 1) * v + 1);
            const int y1 = int(bottom - (k + 1) * u);
            const int y2 = int(bottom - k * u);
            p.drawRect(x1, y1, std::max(1, x2 - x1), std::max(1, y2 - y1));
        }
    }
    // Without this the closing frame would be filled and cover the histogram. Grid and frame come
    // after the blocks so that they stay visible over them.
    p.setBrush(Qt::NoBrush);
    p.setPen(dotted);
    for (int k = 0; k < 24; ++k) p.drawLine(Map_hour_x(l, k), l.histogram.y, Map_hour_x(l, k), bottom);
    p.setPen(solid);
    for (int k = 0; k < 24; k += 3) p.drawLine(Map_hour_x(l, k), l.histogram.y, Map_hour_x(l, k), bottom);
    for (int k = 0; k < defrost_max_occupancy; ++k) {
        const int y = int(l.histogram.y + k * u);
        p.drawLine(l.x0, y, l.R, y);
    }
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(tx, l.histogram.y, tx, bottom);
    p.setPen(solid);
    p.drawRect(l.histogram.x, l.histogram.y, l.histogram.w, l.histogram.h - 1);
    return img;
}

QWidget* ToggleDefrostMap()
{
    if (map_window) {
        DefrostMapWindow* w = map_window;
        w->Forget();
        DestroyWindowAndMenus(w);
        return nullptr;
    }
    map_place p{};
    Map_read_place(&p);
    map_window = new DefrostMapWindow();
    map_window->move(p.x, p.y);
    // Stored sizes of 0 or less give way to 780 by 550.
    map_window->resize(p.w > 0 ? p.w : 780, p.h > 0 ? p.h : 550);
    map_window->show();
    return map_window;
}

QWidget* Defrost_map_window() { return map_window; }

void Close_defrost_map()
{
    if (map_window) ToggleDefrostMap();
}
