// The one QApplication of the window and drawing benchmarks: offscreen, on the loop's event
// dispatcher, made by whichever benchmark runs first.
#pragma once

#include <QApplication>

#include <cstdlib>

#include "win/qt/event_dispatcher.h"

inline void Bench_qt_application()
{
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Install_loop_event_dispatcher();
    static int argc = 1;
    static char name[] = "win38_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
