// The windowed run: the loop's dispatcher under a QApplication made with argv[0] only, the
// LCD window created hidden when the services are installed, its size fitted once the LCD
// layer knows its style, and Qt's loop as the program's message loop. The start order itself
// is Program_run's; this file only fills its window steps.
//
// A run with a test script drives the real windows: the script's keys and menu steps go
// through the LCD window, and message boxes take the script's answers (as headless), since a
// modal box nobody can see would stop the run.
#include "win/qt/qt_program.h"

#include <algorithm>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/loop.h"
#include "win/firmware_port.h"
#include "win/lcd_geometry.h"
#include "win/program.h"
#include "win/headless_shell.h"
#include "win/run_options.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "win/snapshot.h"
#include "win/qt/board_windows.h"
#include "win/qt/case_sim_window.h"
#include "win/qt/defrost_map_window.h"
#include "win/qt/event_dispatcher.h"
#include "win/qt/lcd_font.h"
#include "win/qt/lcd_window.h"
#include "win/qt/session_window.h"
#include "win/qt/wexo_socket.h"

namespace {

bool script_run = false;

// The buttons of a box type, with the answers they give.
int Qt_message_box(void* owner, unsigned type, const char* caption, const char* body)
{
    QMessageBox box(static_cast<QWidget*>(owner));
    box.setWindowTitle(QString::fromUtf8(caption ? caption : ""));
    box.setText(QString::fromUtf8(body ? body : ""));
    switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int id;
    };
    static const Button ok[] = {{QMessageBox::Ok, IDOK}};
    static const Button ok_cancel[] = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    static const Button abort_retry[] = {
        {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    static const Button yes_no_cancel[] = {
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    static const Button yes_no[] = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    static const Button retry_cancel[] = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    const Button* buttons = ok;
    int count = 1;
    switch (type & 0x0F) {
    case MB_OKCANCEL: buttons = ok_cancel; count = 2; break;
    case MB_ABORTRETRYIGNORE: buttons = abort_retry; count = 3; break;
    case MB_YESNOCANCEL: buttons = yes_no_cancel; count = 3; break;
    case MB_YESNO: buttons = yes_no; count = 2; break;
    case MB_RETRYCANCEL: buttons = retry_cancel; count = 2; break;
    default: break;
    }
    QMessageBox::StandardButtons set;
    for (int i = 0; i < count; ++i) set |= buttons[i].button;
    box.setStandardButtons(set);
    const int chosen = box.exec();
    for (int i = 0; i < count; ++i)
        if (chosen == buttons[i].button) return buttons[i].id;
    // The close box: Cancel where there is one, else the last button (No, OK).
    for (int i = 0; i < count; ++i)
        if (buttons[i].id == IDCANCEL) return IDCANCEL;
    return buttons[count - 1].id;
}

void Beep(unsigned) { QApplication::beep(); }

void Pump() { platform::Pump_pending(); }

void Install_windowed_services()
{
    Shell_desktop desktop{};
    Create_lcd_window(&desktop);
    desktop.message_box = script_run ? Headless_message_box : Qt_message_box;
    desktop.beep = Beep;
    desktop.pump_messages = Pump;
    Session_window_desktop(&desktop);
    Shell_services editor_and_clipboard{};
    Install_wexo_services(&editor_and_clipboard);
    Install_desktop_services(desktop, &editor_and_clipboard);
    if (useSession) CreateSessionWindow();
    if (script_run) Install_lcd_window_script_hooks();
}

// The display probe, the size table and the first size: the stored size when it is large
// enough, else half the screen beyond the window's frame. A device style without a stored size
// opens at its Large Window size, a whole multiple of its image, so the picture is not stretched.
void After_lcd_init()
{
    ProbeDisplayDepth();
    BuildLcdSizeTable();
    if (Port_device_styled() && (lcd_window_place.w < lcd_frame_dx + 200 || lcd_window_place.h < lcd_frame_dy + 192)) {
        SetLcdSize(lcd_size_large);
        return;
    }
    int sw = 0, sh = 0;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        sw = s->availableGeometry().width();
        sh = s->availableGeometry().height();
    }
    lcd_want_w = lcd_window_place.w >= lcd_frame_dx + 200 ? lcd_window_place.w : sw / 2 + lcd_frame_dx;
    lcd_want_h = lcd_window_place.h >= lcd_frame_dy + 192 ? lcd_window_place.h : sh / 2 + lcd_frame_dy;
    SetLcdSize(-1);
}

void Show_windows()
{
    LcdWindow* w = Lcd_window();
    if (!w) return;
    w->showLcd(false);
    // The window system frames the window only now: measure again and keep the entry.
    const int entry = lcd_size_current;
    BuildLcdSizeTable();
    SetLcdSize(entry);
    // The board simulators the settings ask for open beside it; the keys stay with the LCD.
    if (!Port_gateway_mode()) {
        Open_board_windows_at_start();
        Open_case_sim_at_start();
        w->activateWindow();
    }
}

int Run_loop() { return QApplication::exec(); }

}  // namespace

int Qt_program_run(const char* argv0, const char* command_line, const Run_options& options)
{
    Install_loop_event_dispatcher();
    script_run = !options.script.empty();
    static std::string name;
    name = argv0 ? argv0 : "win38";
    static char* argv[2] = {name.data(), nullptr};
    static int argc = 1;
    QApplication app(argc, argv);
    Register_lcd_fonts();
    Program_windows windows{};
    windows.install_services = Install_windowed_services;
    windows.after_lcd_init = After_lcd_init;
    windows.show_windows = Show_windows;
    windows.run_loop = Run_loop;
    const int code = Program_run(command_line, options, &windows);
    Close_board_windows();
    Close_case_sim_window();
    Close_defrost_map();
    Close_wexo_socket();
    Destroy_session_window();
    Destroy_lcd_window();
    return code;
}

extern "C" int win38_windows_run(const char* argv0, const char* command_line, const Run_options* options)
{
    return options ? Qt_program_run(argv0, command_line, *options) : 2;
}
