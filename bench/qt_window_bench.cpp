// Key to painted frame in the LCD window (offscreen): a key press event of the window's client,
// through the keypad translation to the user-interface task with the main menu shown, run to
// completion, and the client painted (the device image refreshed and shown at twice its size).
// Built only when the benchmarks link the windows.
#if __has_include(<QApplication>)

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#include <QApplication>
#include <QKeyEvent>

#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "kernel/shell.h"
#include "kernel/task.h"
#include "platform/loop.h"
#include "win/lcd_geometry.h"
#include "win/program.h"
#include "win/shell_services.h"
#include "testsupport/startup.h"
#include "win/qt/event_dispatcher.h"
#include "win/qt/lcd_window.h"
#include "bench/qt_bench_app.h"

namespace {

int Quiet(const char*, va_list) { return 0; }

void BM_qt_window_key_to_painted_frame(benchmark::State& state)
{
    Bench_qt_application();
    platform::Loop_init(platform::Clock_mode::virtual_time, 1797235200);  // 2026-12-14 08:00
    Watch_qt_wakeup();
    Shell_desktop desktop{};
    Shell_services extra{};
    LcdWindow* window = Create_lcd_window(&desktop);
    extra.vprint = Quiet;
    Install_desktop_services(desktop, &extra);
    platform::Set_after_event(Run_queued_tasks);
    Start_firmware(Program_lcd_device_frame(), LCDTYPE_S4);
    bAmxStyle = 1;
    window->show();
    BuildLcdSizeTable();
    SetLcdSize(lcd_size_large);
    platform::Advance(5000);
    QWidget* client = window->client();
    bool down = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(client, &press);
        down = !down;
        Run_queued_tasks();
        client->repaint();
    }
    Destroy_lcd_window();
    // The desktop table must not keep the destroyed window for the benchmarks that follow.
    Install_desktop_services(Shell_desktop{}, nullptr);
    Reset_shell_services();
}
BENCHMARK(BM_qt_window_key_to_painted_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif
