// The LCD window: the program's main window. Its client area shows the firmware's 40 x 24
// character LCD (the device image in a device style, else the backing image the drawing back
// end draws into), its menu bar carries the shell's commands, it turns keys, clicks and the
// wheel into keypad codes, and it holds the grid scroll bar (id 77).
//
// The firmware's 60 timer slots run on the loop's window timers (kernel/timer.h); the window
// has nothing to add to them. What a command does lives in win/lcd_commands.h; this is the
// widget glue, plugged into the shell's desktop table.
#pragma once

#include <QImage>
#include <QMainWindow>

#include "win/lcd_geometry.h"

class QScrollBar;

// Private messages of the other windows, as posted events.
inline constexpr int LCD_MSG_REDRAW = 1026;       // RedrawLcdScreen
inline constexpr int LCD_MSG_REFIT = 1027;        // rebuild the size table for a new font and refit
inline constexpr int LCD_MSG_SEND_TABLES = 1029;  // send the user-interface tables to the editor

class LcdWindow : public QMainWindow {
    Q_OBJECT
public:
    LcdWindow();
    ~LcdWindow() override;

    QImage& bitmap() { return bitmap_; }
    QScrollBar* gridScrollBar() const { return grid_bar_; }
    QWidget* client() const { return client_; }
    // The sizing border a drag started on (BORDER_NONE when no drag runs).
    Lcd_border pressedBorder() const { return pressed_border_; }

    // Runs a menu or system-menu command by id (as choosing it does).
    void command(int id);
    // Posts one of the private messages (1026, 1027, 1029) to the window.
    void postPrivate(int message);
    // Shows, raises and focuses the window; with put_mouse moves the pointer over the client.
    void showLcd(bool put_mouse);
    // Redraws the LCD screen into the backing image and repaints.
    void redrawScreen();
    // The client picture as shown now (what painting produces), for tests and screenshots.
    QImage grabClient();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clientResized();
    void gridScrolled(int action);

    QWidget* client_ = nullptr;
    QScrollBar* grid_bar_ = nullptr;
    QImage bitmap_;
    Lcd_border pressed_border_ = BORDER_NONE;
};

// The LCD window, or null.
LcdWindow* Lcd_window();
// Creates the LCD window hidden, builds its menus and plugs it into the desktop table (fills
// the members of desktop and extra the window serves). Returns the window.
LcdWindow* Create_lcd_window(struct Shell_desktop* desktop);
// Destroys the LCD window (program end); unplugs it from the test scripts.
void Destroy_lcd_window();

namespace lcd_image { struct rgb_image; }
// Plugs the LCD window into the test scripts (testsupport/script.h): keys and text as the window's own
// key events, menu steps as its menu actions, the window steps from its screen grab.
void Install_lcd_window_script_hooks();
// The window's client area as the display shows it (grabbed from the screen once the window is
// exposed and painted), as RGB. False when the window is hidden or cannot be grabbed.
bool Lcd_window_screen_grab(LcdWindow* window, lcd_image::rgb_image* out);
