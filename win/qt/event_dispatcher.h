// The Qt event dispatcher of the program, built on the one message loop (platform/loop.h).
//
// Qt's timers become window timers of the loop (ids offset past the 60 firmware timer slots),
// socket notifiers become descriptor watches, and Qt's own work (posted events, the window
// system's input) runs as one event of the loop, woken through an event descriptor that
// wakeUp() signals from any thread. So a nested exec() of a dialog, a task delay and the
// program's main loop all serve the same events: firmware timers fire inside modal dialogs and
// Qt timers fire inside task delays, in real and in virtual time alike.
//
// The window system's own queue (the X connection's events) is drained by the platform's own
// dispatcher, created once the application exists and used only for non-blocking rounds; all
// waiting happens in the loop.
#pragma once

#include <QAbstractEventDispatcher>

// Creates the dispatcher and makes it the main thread's; call once, before the QApplication is
// made (Qt owns it afterwards). Returns it, or null when the loop cannot be woken (the error is
// traced).
QAbstractEventDispatcher* Install_loop_event_dispatcher();

// Watches the wake-up descriptor in the loop again: Loop_init (a fresh loop in a test) drops
// every watch, and until the next processEvents Qt's posted work would wait.
void Watch_qt_wakeup();

// Serves Qt's pending work once (posted events, window-system input) without waiting; what the
// loop's wake-up event does. Exposed for the program's start and for tests.
void Serve_qt_events();
