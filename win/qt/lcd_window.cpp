// The LCD window: the widget glue of the program's main window.
//
// The client is a plain widget painted by the drawing back end (Lcd_paint): the device image
// in a device style, else the backing image `bitmap_` that the Gdi* services draw into. Keys,
// clicks and the wheel go to the keypad translation; menu items and the system-menu stand-in
// run Lcd_command. Maximising never maximises: it picks the Large size, as the caption's
// double click does. The window sizes itself: its outer LCD_SIZING_BORDER pixels are its own
// sizing borders, where a left-button drag runs the snapping border drag of win/lcd_geometry.h
// (the opposite corner stays, the size is a table entry that fits the room from it), and the
// window system is told the window's size is fixed, so it offers no sizing of its own. The grid
// scroll bar (id 77) floats over the client where the grid code
// places it; its actions become the scroll codes of Lcd_grid_scroll.
//
// Test scripts reach the window as a user does: their keys are synthetic key events of the
// PC keys that give the codes, their menu steps trigger the menus' actions, and the window's
// picture is grabbed from the display itself, not re-painted for the grab.
#include "win/qt/lcd_window.h"

#include <algorithm>
#include <cstring>
#include <chrono>
#include <thread>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QRubberBand>
#include <QWindow>
#include <QScreen>
#include <QScrollBar>
#include <QWindowStateChangeEvent>

#include "win/draw_styles.h"
#include "win/firmware_port.h"
#include "win/lcd_commands.h"
#include "win/lcd_geometry.h"
#include "win/program.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "win/menu_registry.h"
#include "win/qt/board_windows.h"
#include "win/qt/case_sim_window.h"
#include "win/qt/defrost_map_window.h"
#include "win/qt/lcd_font.h"
#include "win/qt/lcd_input.h"
#include "win/qt/lcd_painter.h"
#include "win/qt/staging_dialogs.h"
#include "win/staging.h"
#include "win/qt/options_dialog.h"
#include "win/qt/phrase_menus.h"
#include "win/qt/print_jobs.h"
#include "win/qt/session_window.h"
#include "win/qt/snapshot_dialogs.h"

namespace {

// The tool windows of the Simulator and View menus: the defrost map (3457), the case-controller
// simulator (3466) and the board simulators.
bool Tool_toggle_command(int command)
{
    if (command == 3457) return ToggleDefrostMap() != nullptr;
    if (command == 3466) return ToggleCaseSimWindow() != nullptr;
    return Board_toggle_command(command);
}

bool Tool_window_open(unsigned command)
{
    if (command == 3457) return Defrost_map_window() != nullptr;
    if (command == 3466) return Case_sim_window() != nullptr;
    return Board_window_open(command);
}

int Tool_open_windows(void** out, int max)
{
    int n = Board_open_windows(out, max);
    for (QWidget* w : {Case_sim_window(), Defrost_map_window()})
        if (w && out && n < max) out[n++] = w;
    return n;
}

LcdWindow* lcd_window_widget = nullptr;
// The border drag's outline on the desktop (a window of its own), made at its first use.
QRubberBand* drag_outline = nullptr;
// The alternate display as the window's colours last followed it.
bool colours_alternate = false;

// The colour pair follows the alternate display: the service screens' toggle switches the
// display layer's frame and pushes it to the window, so the push is where the pair changes.
void Follow_alternate_display()
{
    const bool alternate = Port_lcd_alternate();
    if (alternate == colours_alternate) return;
    colours_alternate = alternate;
    ApplyScreenColours();
}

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
    Follow_alternate_display();
    if (lcd_window_widget) lcd_window_widget->client()->repaint();
}

void Hook_update_lcd_window()
{
    Follow_alternate_display();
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
    // The frame from the window system (nothing until it has framed the window) plus the menu
    // bar and the window's own sizing border; the client is the rest. The laid-out sizes are
    // not known before the first show.
    const QRect frame = lcd_window_widget->frameGeometry();
    const QMenuBar* bar = lcd_window_widget->menuBar();
    const int menu = bar->isHidden() ? 0 : bar->sizeHint().height();
    *dx = frame.width() - lcd_window_widget->width() + 2 * LCD_SIZING_BORDER;
    *dy = frame.height() - lcd_window_widget->height() + menu + 2 * LCD_SIZING_BORDER;
}

bool Geo_is_minimised() { return lcd_window_widget && lcd_window_widget->isMinimized(); }

void Geo_move_window(int x, int y, int width, int height)
{
    if (!lcd_window_widget) return;
    lcd_window_widget->move(x, y);
    // A fixed size: the window system leaves the sizing to the window's own borders.
    const QRect frame = lcd_window_widget->frameGeometry();
    lcd_window_widget->setFixedSize(std::max(1, width - (frame.width() - lcd_window_widget->width())),
                                    std::max(1, height - (frame.height() - lcd_window_widget->height())));
}

void Geo_check_menu(int command, bool checked) { Host_check_item(command, checked); }

void Geo_reapply_lcd_style() { Port_reinit_lcd_device(Program_lcd_device_frame()); }

// The pointer's shape over a sizing border.
Qt::CursorShape Border_cursor(Lcd_border border)
{
    switch (border) {
    case BORDER_LEFT:
    case BORDER_RIGHT: return Qt::SizeHorCursor;
    case BORDER_TOP:
    case BORDER_BOTTOM: return Qt::SizeVerCursor;
    case BORDER_TOP_LEFT:
    case BORDER_BOTTOM_RIGHT: return Qt::SizeFDiagCursor;
    case BORDER_TOP_RIGHT:
    case BORDER_BOTTOM_LEFT: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// While a drag runs the client holds the mouse (its events carry client coordinates, as the
// drag wants them) and shows the border's pointer.
void Geo_capture_mouse(bool on)
{
    if (!lcd_window_widget) return;
    QWidget* client = lcd_window_widget->client();
    if (on) {
        client->grabMouse(QCursor(Border_cursor(lcd_window_widget->pressedBorder())));
    } else {
        client->releaseMouse();
    }
}

void Geo_show_outline(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) {
        if (drag_outline) drag_outline->hide();
        return;
    }
    if (!drag_outline) drag_outline = new QRubberBand(QRubberBand::Rectangle);
    drag_outline->setGeometry(x, y, width, height);
    drag_outline->show();
}

// ---- Test-script hooks ----

// The PC key that gives a keypad code in the LCD window (the tables of win/keypad_input.h read
// backwards); the printable characters are typed as themselves.
struct script_key {
    int code;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};
const script_key script_keys[] = {
    {1, Qt::Key_F1, Qt::NoModifier, ""},          {2, Qt::Key_F2, Qt::NoModifier, ""},
    {3, Qt::Key_F3, Qt::NoModifier, ""},          {4, Qt::Key_F4, Qt::NoModifier, ""},
    {9, Qt::Key_F9, Qt::NoModifier, ""},          {11, Qt::Key_F11, Qt::NoModifier, ""},
    {12, Qt::Key_F12, Qt::NoModifier, ""},        {13, Qt::Key_Left, Qt::ControlModifier, ""},
    {14, Qt::Key_Right, Qt::ControlModifier, ""}, {15, Qt::Key_Home, Qt::NoModifier, ""},
    {16, Qt::Key_Escape, Qt::NoModifier, ""},     {17, Qt::Key_PageUp, Qt::NoModifier, ""},
    {18, Qt::Key_PageDown, Qt::NoModifier, ""},   {20, Qt::Key_Plus, Qt::KeypadModifier, "+"},
    {21, Qt::Key_Return, Qt::NoModifier, "\r"},   {22, Qt::Key_Left, Qt::NoModifier, ""},
    {23, Qt::Key_Up, Qt::NoModifier, ""},         {24, Qt::Key_Right, Qt::NoModifier, ""},
    {25, Qt::Key_Down, Qt::NoModifier, ""},       {26, Qt::Key_Backspace, Qt::NoModifier, "\b"},
    {127, Qt::Key_Shift, Qt::ShiftModifier, ""},  {129, Qt::Key_F5, Qt::NoModifier, ""},
    {130, Qt::Key_F6, Qt::NoModifier, ""},        {131, Qt::Key_F7, Qt::NoModifier, ""},
    {132, Qt::Key_F8, Qt::NoModifier, ""},        {143, Qt::Key_Home, Qt::ShiftModifier, ""},
    {150, Qt::Key_Left, Qt::ShiftModifier, ""},   {152, Qt::Key_Right, Qt::ShiftModifier, ""},
    {161, Qt::Key_X, Qt::ControlModifier, "\x18"}, {162, Qt::Key_C, Qt::ControlModifier, "\x03"},
    {163, Qt::Key_V, Qt::ControlModifier, "\x16"}, {176, Qt::Key_Delete, Qt::NoModifier, ""},
    {177, Qt::Key_Insert, Qt::NoModifier, ""},
};

void Send_key(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* target = lcd_window_widget->client();
    QKeyEvent press(QEvent::KeyPress, qt_key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qt_key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

bool Script_type_char(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if (!lcd_window_widget || c < 32 || c > 126) return false;
    int key = c;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (c >= 'a' && c <= 'z') {
        key = Qt::Key_A + (c - 'a');
    } else if (c >= 'A' && c <= 'Z') {
        modifiers = Qt::ShiftModifier;
    }
    // Qt's keys of the other printable characters carry their own codes (Key_Space is ' ').
    Send_key(key, modifiers, QString(QChar(c)));
    return true;
}

bool Script_key(int code)
{
    if (!lcd_window_widget) return false;
    if (code >= 32 && code <= 126) return Script_type_char(char(code));
    for (const script_key& k : script_keys)
        if (k.code == code) {
            Send_key(k.qt_key, k.modifiers, QString::fromLatin1(k.text));
            return true;
        }
    return false;
}

bool Script_menu(int command)
{
    if (!lcd_window_widget) return false;
    QAction* action = Find_menu_action(lcd_window_widget, uint32_t(command));
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

bool Script_grab_client(lcd_image::rgb_image* out)
{
    return lcd_window_widget && Lcd_window_screen_grab(lcd_window_widget, out);
}

// The defrost map's client area as it draws it now.
bool Script_grab_map(lcd_image::rgb_image* out)
{
    QWidget* map = Defrost_map_window();
    if (!map) return false;
    const QImage img = map->grab().toImage().convertToFormat(QImage::Format_RGB888);
    out->width = uint32_t(img.width());
    out->height = uint32_t(img.height());
    out->rgb.resize(size_t(out->width) * out->height * 3);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out->rgb.data() + size_t(y) * out->width * 3, img.constScanLine(y), size_t(out->width) * 3);
    return true;
}

// Lets the window system carry out what the window asked of it (a move, a new size): events are
// served, in real time, until the window's place has stood still for a few rounds.
void Settle_window_place()
{
    QRect last;
    int still = 0;
    for (int i = 0; i < 100 && still < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const QRect now = lcd_window_widget->frameGeometry();
        still = now == last ? still + 1 : 0;
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A mouse event at a point of the window, delivered as the window system's own events are: to
// the window, which hands it to the widget under the pointer or to the one holding the mouse.
void Send_mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWindow* handle = lcd_window_widget->windowHandle();
    QMouseEvent event(type, QPointF(at), QPointF(lcd_window_widget->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &event);
}

// The left button down in the middle of the border (a corner: its outer corner's pixel, the
// border's width in), moved in steps to dx, dy beyond it, and up there.
bool Script_drag(int border, int dx, int dy)
{
    if (!lcd_window_widget || !lcd_window_widget->isVisible() || !lcd_window_widget->windowHandle()) return false;
    const auto b = static_cast<Lcd_border>(border);
    const int w = lcd_window_widget->width(), h = lcd_window_widget->height();
    const int in = LCD_SIZING_BORDER / 2;
    const bool left = b == BORDER_LEFT || b == BORDER_TOP_LEFT || b == BORDER_BOTTOM_LEFT;
    const bool right = b == BORDER_RIGHT || b == BORDER_TOP_RIGHT || b == BORDER_BOTTOM_RIGHT;
    const bool top = b == BORDER_TOP || b == BORDER_TOP_LEFT || b == BORDER_TOP_RIGHT;
    const bool bottom = b == BORDER_BOTTOM || b == BORDER_BOTTOM_LEFT || b == BORDER_BOTTOM_RIGHT;
    const QPoint start(left ? in : right ? w - 1 - in : w / 2, top ? in : bottom ? h - 1 - in : h / 2);
    if (Lcd_sizing_border_at(start.x(), start.y(), w, h) != b) return false;
    Send_mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    if (!lcd_drag.active) return false;
    constexpr int STEPS = 4;
    for (int i = 1; i <= STEPS; ++i)
        Send_mouse(QEvent::MouseMove, start + QPoint(dx * i / STEPS, dy * i / STEPS), Qt::NoButton, Qt::LeftButton);
    Send_mouse(QEvent::MouseButtonRelease, start + QPoint(dx, dy), Qt::LeftButton, Qt::NoButton);
    Settle_window_place();
    return !lcd_drag.active;
}

bool Script_place(int* x, int* y, int* width, int* height, int* client_width, int* client_height)
{
    if (!lcd_window_widget || !lcd_window_widget->isVisible()) return false;
    Settle_window_place();
    const QRect frame = lcd_window_widget->frameGeometry();
    *x = frame.x();
    *y = frame.y();
    *width = frame.width();
    *height = frame.height();
    *client_width = lcd_window_widget->client()->width();
    *client_height = lcd_window_widget->client()->height();
    return true;
}

const Script_window script_window = {Script_key,      Script_type_char, Script_menu, Script_grab_client,
                                     Script_grab_map, Script_drag,      Script_place};

}  // namespace

namespace {
void Host_toggle_session();
void Host_save_database_dialog();
}  // namespace

LcdWindow::LcdWindow()
{
    setAttribute(Qt::WA_InputMethodEnabled);
    // The sizing border around the menu bar and the client belongs to the window itself.
    setContentsMargins(LCD_SIZING_BORDER, LCD_SIZING_BORDER, LCD_SIZING_BORDER, LCD_SIZING_BORDER);
    setMouseTracking(true);
    client_ = new QWidget(this);
    client_->setCursor(Qt::ArrowCursor);
    client_->setAttribute(Qt::WA_OpaquePaintEvent);
    client_->setFocusPolicy(Qt::StrongFocus);
    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    setCentralWidget(client_);
    menuBar()->setCursor(Qt::ArrowCursor);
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

void LcdWindow::mousePressEvent(QMouseEvent* e)
{
    // A left button down on a sizing border starts the window's own drag.
    const QPoint at = e->position().toPoint();
    const Lcd_border border = Lcd_sizing_border_at(at.x(), at.y(), width(), height());
    if (e->button() != Qt::LeftButton || border == BORDER_NONE || isMinimized() || isMaximized()) {
        QMainWindow::mousePressEvent(e);
        return;
    }
    pressed_border_ = border;
    Lcd_drag_start(border);
    e->accept();
}

void LcdWindow::mouseMoveEvent(QMouseEvent* e)
{
    // Over the sizing borders the pointer shows which way the border goes.
    const QPoint at = e->position().toPoint();
    const Lcd_border border = Lcd_sizing_border_at(at.x(), at.y(), width(), height());
    if (border == BORDER_NONE) unsetCursor();
    else setCursor(Border_cursor(border));
    QMainWindow::mouseMoveEvent(e);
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
    case QEvent::MouseMove:
        // While a border drag runs the client holds the mouse and the outline follows it.
        if (!lcd_drag.active) return false;
        Lcd_drag_move(int(static_cast<QMouseEvent*>(e)->position().x()),
                      int(static_cast<QMouseEvent*>(e)->position().y()));
        return true;
    case QEvent::MouseButtonRelease:
        if (!lcd_drag.active || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        Lcd_drag_end();
        pressed_border_ = BORDER_NONE;
        return true;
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
    if (!Port_device_styled() && size.width() > 0 && size.height() > 0) {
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

LcdWindow* Create_lcd_window(Shell_desktop* desktop)
{
    if (lcd_window_widget) return lcd_window_widget;
    // The window carries the 60 timer slots: a new window starts with all of them free.
    Port_init_timer_slots();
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
        Install_qt_drawing(desktop);
        desktop->grid_scroll_bar = Hook_grid_scroll_bar;
        desktop->grid_scroll_pos = Hook_grid_scroll_pos;
        desktop->relabel_for_language = Relabel_menus;
    }
    Lcd_geometry_host geo{};
    geo.font_metrics = Lcd_font_metrics_hook;
    geo.screen_size = Geo_screen_size;
    geo.screen_bits_per_pixel = Geo_bits_per_pixel;
    geo.frame_size = Geo_frame_size;
    geo.is_minimised = Geo_is_minimised;
    geo.move_window = Geo_move_window;
    geo.check_menu = Geo_check_menu;
    geo.reapply_lcd_style = Geo_reapply_lcd_style;
    geo.capture_mouse = Geo_capture_mouse;
    geo.show_outline = Geo_show_outline;
    Install_lcd_geometry_host(geo);
    Lcd_command_host host{};
    host.set_size = Host_set_size;
    host.redraw = Host_redraw;
    host.check_item = Host_check_item;
    host.toggle_session = Host_toggle_session;
    host.save_database_dialog = Host_save_database_dialog;
    Install_qt_staging_host();
    host.load_database_wizard = [] { LoadDatabaseWizard(lcd_window_widget); };
    host.choose_load_files = [] { ChooseLoadFiles(lcd_window_widget); };
    host.options_dialog = [] { Qt_options_dialog(); };
    host.choose_font = Qt_choose_font;
    host.toggle_window = Tool_toggle_command;
    host.enable_item = [](int command, bool enabled) {
        if (lcd_window_widget) Enable_menu_item(lcd_window_widget, uint32_t(command), enabled);
    };
    Set_lcd_command_host(host);
    Install_print_commands();
    // The check marks of the Simulator board items follow whether their windows exist.
    Menu_state_sources sources{};
    sources.task_toggle = [](uint32_t command) { return Lcd_task_toggle(int(command)); };
    sources.window_open = Tool_window_open;
    sources.open_tool_windows = Tool_open_windows;
    Install_menu_state_sources(sources);
    Install_qt_options_host();
    Install_lcd_input_hooks();
    return lcd_window_widget;
}

void Install_lcd_window_script_hooks() { Set_script_window(&script_window); }

bool Lcd_window_screen_grab(LcdWindow* window, lcd_image::rgb_image* out)
{
    QWidget* client = window->client();
    QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible()) return false;
    // Mapping a window is the display server's business: wait (in real time, a few seconds at
    // most) until it is exposed, then paint now so the display holds the current frame.
    for (int i = 0; i < 500 && !handle->isExposed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!handle->isExposed()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!handle->isExposed()) return false;
    client->repaint();
    QScreen* screen = handle->screen();
    if (!screen) return false;
    const QPoint at = client->mapTo(window, QPoint(0, 0));
    const QImage shown = screen->grabWindow(window->winId(), at.x(), at.y(), client->width(), client->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB888);
    if (shown.isNull() || shown.width() != client->width() || shown.height() != client->height()) return false;
    out->width = uint32_t(shown.width());
    out->height = uint32_t(shown.height());
    out->rgb.resize(size_t(out->width) * out->height * 3);
    for (int y = 0; y < shown.height(); ++y)
        std::copy_n(shown.constScanLine(y), size_t(out->width) * 3, &out->rgb[size_t(y) * out->width * 3]);
    return true;
}

void Destroy_lcd_window()
{
    Set_script_window(nullptr);
    delete drag_outline;
    drag_outline = nullptr;
    delete lcd_window_widget;
    lcd_window_widget = nullptr;
}
