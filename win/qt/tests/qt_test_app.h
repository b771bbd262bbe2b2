// The one QApplication of the window tests, on the loop's event dispatcher (offscreen).
#pragma once

#include <QApplication>

#include <cstdlib>

#include "platform/loop.h"
#include "win/qt/event_dispatcher.h"

// Makes the application on first use; the loop must be usable before (Loop_init runs here once
// on the real clock when nothing set it up).
inline QApplication& Qt_test_app()
{
    static QApplication* app = [] {
        static int argc = 1;
        static char name[] = "qt_tests";
        static char* argv[] = {name, nullptr};
        // The tests draw off screen unless told otherwise.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Install_loop_event_dispatcher();
        return new QApplication(argc, argv);
    }();
    return *app;
}
