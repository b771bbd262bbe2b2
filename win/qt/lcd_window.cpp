// The LCD window: the widget glue of the program's main window.
//
// The client is a plain widget painted by the drawing back end (Lcd_paint): the device image
// in a device style, else the backing image `bitmap_` that the Gdi* services draw into. Keys,
// clicks and the wheel go to the keypad translation; menu items and the system-menu stand-in
// run Lcd_command. Maximising never maximises: it picks the Large size, as the caption's
// double click does. The grid scroll bar (id 77) floats over the client where the grid code
// places it; its actions become the scroll codes of Lcd_grid_scroll.
#include "win/qt/lcd_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindowStateChangeEvent>

#include "Mmi/lcd_frame.h"
#include "kernel/shell.h"
#include "kernel/timer.h"
#include "win/lcd_commands.h"
#include "win/lcd_geometry.h"
#include "win/program.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "win/qt/lcd_font.h"
#include "win/qt/lcd_input.h"
#include "win/qt/lcd_painter.h"
#include "win/qt/phrase_menus.h"
#include "win/qt/session_window.h"
#include "win/qt/snapshot_dialogs.h"

namespace {

LcdWindow* lcd_window_widget = nullptr;

// Private messages travel as posted events of their own type.
class Private_event : public QEvent {
public:
    explicit Private_event(int message) : QEvent(Type(QEvent::User + message)), message_(message) {}
    int message() const { return message_; }

private:
    int message_;
};

void Invalidate(const QRect& rect)
{
    if (lcd_window_widget) lcd_window_widget->client()->update(rect);
}

void Menu_command(uint32_t command)
{
    if (!lcd_window_widget) return;
    if (command == SC_MAXIMIZE) command = LCMD_SYS_MAXIMIZE;
    if (command == SC_CLOSE) {
        lcd_window_widget->close();
        return;
    }
    if (command == SC_MINIMIZE) {
        lcd_window_widget->showMinimized();
        return;
    }
    if (command == SC_RESTORE) {
        lcd_window_widget->showNormal();
        return;
    }
    lcd_window_widget->command(int(command));
}

// ---- Desktop hooks ----

void Hook_set_window_text(void* target, const char* text)
{
    if (auto* w = static_cast<QWidget*>(target)) w->setWindowTitle(QString::fromUtf8(text));
}

void Hook_repaint_lcd()
{
    if (lcd_window_widget) lcd_window_widget->client()->repaint();
}

void Hook_update_lcd_window()
{
    if (lcd_window_widget) lcd_window_widget->client()->update();
}

void Hook_show_lcd_window(bool put_mouse)
{
    if (lcd_window_widget) lcd_window_widget->showLcd(put_mouse);
}

void Hook_grid_scroll_bar(const grid_scroll_bar_rec* bar)
{
    if (!lcd_window_widget || !bar) return;
    QScrollBar* sb = lcd_window_widget->gridScrollBar();
    const QSignalBlocker quiet(sb);
    sb->setEnabled(bar->enabled != 0);
    sb->setRange(bar->minimum, bar->maximum);
    sb->setPageStep(bar->page);
    sb->setValue(bar->position);
    // The record is in LCD pixels (320 x 240); the client shows them at the cell scale.
    const QSize client = lcd_window_widget->client()->size();
    const int x = bar->x * client.width() / 320, y = bar->y * client.height() / 240;
    const int w = bar->width * client.width() / 320, h = bar->height * client.height() / 240;
    sb->setGeometry(x, y, w, h);
    sb->setVisible(w > 0 && h > 0);
}

void Hook_grid_scroll_pos(int32_t position)
{
    if (!lcd_window_widget) return;
    const QSignalBlocker quiet(lcd_window_widget->gridScrollBar());
    lcd_window_widget->gridScrollBar()->setValue(position);
}

void Host_set_size(int which)
{
    if (which == LCD_SIZE_SMALL) SetLcdSize(lcd_size_small);
    else if (which == LCD_SIZE_LARGE) SetLcdSize(lcd_size_large);
    else SetLcdSize(which);
}

void Host_redraw() { RedrawLcdScreen(); }

void Host_check_item(int command, bool checked)
{
    if (!lcd_window_widget) return;
    if (QAction* a = Find_menu_action(lcd_window_widget, uint32_t(command))) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

// ---- Geometry hooks ----

void Geo_screen_size(int* w, int* h)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect r = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    *w = r.width();
    *h = r.height();
}

int Geo_bits_per_pixel()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 24;
}

void Geo_frame_size(int* dx, int* dy)
{
    if (!lcd_window_widget) {
        *dx = *dy = 0;
        return;
    }
    const QRect frame = lcd_window_widget->frameGeometry();
    const QRect client = lcd_window_widget->client()->geometry();
    *dx = frame.width() - client.width();
    *dy = frame.height() - client.height();
}

bool Geo_is_minimised() { return lcd_window_widget && lcd_window_widget->isMinimized(); }

void Geo_move_window(int x, int y, int width, int height)
{
    if (!lcd_window_widget) return;
    lcd_window_widget->move(x, y);
    lcd_window_widget->resize(std::max(1, width - (lcd_window_widget->frameGeometry().width() - lcd_window_widget->width())),
                   std::max(1, height - (lcd_window_widget->frameGeometry().height() - lcd_window_widget->height())));
}

void Geo_check_menu(int command, bool checked) { Host_check_item(command, checked); }

}  // namespace

namespace {
void Host_toggle_session();
void Host_save_database_dialog();
}  // namespace

LcdWindow::LcdWindow()
{
    setAttribute(Qt::WA_InputMethodEnabled);
    client_ = new QWidget(this);
    client_->setAttribute(Qt::WA_OpaquePaintEvent);
    client_->setFocusPolicy(Qt::StrongFocus);
    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    setCentralWidget(client_);
    grid_bar_ = new QScrollBar(Qt::Vertical, client_);
    grid_bar_->setObjectName(QStringLiteral("grid77"));
    grid_bar_->setRange(0, 40);
    grid_bar_->setPageStep(2);
    grid_bar_->setGeometry(0, 0, 0, 0);
    grid_bar_->hide();
    connect(grid_bar_, &QScrollBar::actionTriggered, this, [this](int action) { gridScrolled(action); });
    // 2 x 2 until the first size message.
    bitmap_ = QImage(2, 2, QImage::Format_RGB32);
    bitmap_.fill(Qt::black);
    Set_lcd_draw_target(Lcd_draw_target{&bitmap_, Invalidate});
}

LcdWindow::~LcdWindow()
{
    Set_lcd_draw_target(Lcd_draw_target{nullptr, nullptr});
    if (lcd_window_widget == this) lcd_window_widget = nullptr;
}

void LcdWindow::command(int id)
{
    Lcd_command(id);
}

void LcdWindow::postPrivate(int message)
{
    QCoreApplication::postEvent(this, new Private_event(message));
}

void LcdWindow::showLcd(bool put_mouse)
{
    if (isMinimized()) showNormal();
    else show();
    raise();
    activateWindow();
    client_->setFocus();
    if (put_mouse) QCursor::setPos(client_->mapToGlobal(client_->rect().center()));
}

void LcdWindow::redrawScreen()
{
    RedrawLcdScreen();
    client_->update();
}

QImage LcdWindow::grabClient()
{
    QImage picture(client_->size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    Lcd_paint(painter, picture.rect(), picture.size());
    return picture;
}

bool LcdWindow::event(QEvent* e)
{
    if (e->type() > QEvent::User && e->type() < QEvent::MaxUser) {
        auto* p = dynamic_cast<Private_event*>(e);
        if (p) {
            switch (p->message()) {
            case LCD_MSG_REDRAW: RedrawLcdScreen(); break;
            case LCD_MSG_REFIT:
                BuildLcdSizeTable();
                SetLcdSize(lcd_size_current == LCD_SIZE_320 || lcd_size_current == LCD_SIZE_640 ? lcd_size_current
                                                                                                 : -1);
                break;
            case LCD_MSG_SEND_TABLES:
                PcPrintf("ERROR: no field-reference editor link in this program\n");
                break;
            default: break;
            }
            return true;
        }
    }
    if (e->type() == QEvent::NonClientAreaMouseButtonDblClick) {
        // Every caption double click ends here: the Large size, never a maximised window.
        Lcd_command(LCMD_LARGE_WINDOW);
        return true;
    }
    return QMainWindow::event(e);
}

void LcdWindow::closeEvent(QCloseEvent* e)
{
    // The program's end destroys the window itself; a user's close asks first.
    e->ignore();
    Lcd_close_request();
}

void LcdWindow::showEvent(QShowEvent* e)
{
    BuildWindowTitle();
    QMainWindow::showEvent(e);
}

void LcdWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        // The maximise box gives the Large size instead.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        Lcd_command(LCMD_LARGE_WINDOW);
    }
    QMainWindow::changeEvent(e);
}

void LcdWindow::moveEvent(QMoveEvent* e)
{
    if (!isMinimized() && !isMaximized()) {
        lcd_window_place.x = frameGeometry().x();
        lcd_window_place.y = frameGeometry().y();
    }
    QMainWindow::moveEvent(e);
}

void LcdWindow::keyPressEvent(QKeyEvent* e)
{
    if (Lcd_key_event(e)) {
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void LcdWindow::inputMethodEvent(QInputMethodEvent* e)
{
    if (Lcd_input_method_event(e)) return;
    QMainWindow::inputMethodEvent(e);
}

bool LcdWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != client_) return QMainWindow::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::Paint: {
        QPainter painter(client_);
        const QRect dirty = static_cast<QPaintEvent*>(e)->rect();
        painter.fillRect(dirty, QColor(int(crBg & 0xFF), int((crBg >> 8) & 0xFF), int((crBg >> 16) & 0xFF)));
        Lcd_paint(painter, dirty, client_->size());
        return true;
    }
    case QEvent::Resize: clientResized(); return false;
    case QEvent::KeyPress:
        if (Lcd_key_event(static_cast<QKeyEvent*>(e))) return true;
        return false;
    case QEvent::MouseButtonPress:
        return Lcd_mouse_event(static_cast<QMouseEvent*>(e));
    case QEvent::Wheel: return Lcd_wheel_event(static_cast<QWheelEvent*>(e));
    default: return false;
    }
}

void LcdWindow::clientResized()
{
    if (isMinimized() || isMaximized()) return;
    const QSize size = client_->size();
    shell_geo.client_w = size.width();
    shell_geo.client_h = size.height();
    if (!lcd_sizing) {
        lcd_want_w = size.width() + lcd_frame_dx;
        lcd_want_h = size.height() + lcd_frame_dy;
        SetLcdSize(-1);
    }
    if (!bAmxStyle && size.width() > 0 && size.height() > 0) {
        bitmap_ = QImage(size, QImage::Format_RGB32);
        bitmap_.fill(QColor(int(crBg & 0xFF), int((crBg >> 8) & 0xFF), int((crBg >> 16) & 0xFF)));
        Set_lcd_draw_target(Lcd_draw_target{&bitmap_, Invalidate});
    }
    RedrawLcdScreen();
}

void LcdWindow::gridScrolled(int action)
{
    int code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    default: return;
    }
    // The bar's value is already the new one for thumb moves; the old one is the position.
    const int position = grid_bar_->value();
    const int thumb = grid_bar_->sliderPosition();
    const int now = Lcd_grid_scroll(position, code, thumb);
    if (now >= 0) {
        const QSignalBlocker quiet(grid_bar_);
        grid_bar_->setSliderPosition(now);
        grid_bar_->setValue(now);
    }
}

LcdWindow* Lcd_window() { return lcd_window_widget; }

namespace {
void Host_toggle_session() { Toggle_session_window(); }
void Host_save_database_dialog() { Qt_save_database_dialog(lcd_window_widget); }
}  // namespace

LcdWindow* Create_lcd_window(Shell_desktop* desktop, Shell_services* extra)
{
    if (lcd_window_widget) return lcd_window_widget;
    // The window carries the 60 timer slots: a new window starts with all of them free.
    Init_timer_slots();
    lcd_window_widget = new LcdWindow();
    lcd_window_widget->setObjectName(QString::fromLatin1(Lcd_class_name()));
    lcd_window_widget->setWindowTitle(QString::fromLatin1(szLcdDesc));
    Build_lcd_menus(lcd_window_widget, lcd_window_widget->menuBar(), Menu_command);

    if (desktop) {
        desktop->lcd_window = lcd_window_widget;
        desktop->set_window_text = Hook_set_window_text;
        desktop->repaint_lcd = Hook_repaint_lcd;
        desktop->update_lcd_window = Hook_update_lcd_window;
        desktop->show_lcd_window = Hook_show_lcd_window;
    }
    if (extra) {
        Install_qt_drawing(extra);
        extra->grid_scroll_bar = Hook_grid_scroll_bar;
        extra->grid_scroll_pos = Hook_grid_scroll_pos;
        extra->relabel_for_language = Relabel_menus;
    }
    Lcd_geometry_host geo{};
    geo.font_metrics = Lcd_font_metrics_hook;
    geo.screen_size = Geo_screen_size;
    geo.screen_bits_per_pixel = Geo_bits_per_pixel;
    geo.frame_size = Geo_frame_size;
    geo.is_minimised = Geo_is_minimised;
    geo.move_window = Geo_move_window;
    geo.check_menu = Geo_check_menu;
    Install_lcd_geometry_host(geo);
    Lcd_command_host host{};
    host.set_size = Host_set_size;
    host.redraw = Host_redraw;
    host.check_item = Host_check_item;
    host.toggle_session = Host_toggle_session;
    host.save_database_dialog = Host_save_database_dialog;
    Set_lcd_command_host(host);
    Install_lcd_input_hooks();
    return lcd_window_widget;
}

void Destroy_lcd_window()
{
    delete lcd_window_widget;
    lcd_window_widget = nullptr;
}
