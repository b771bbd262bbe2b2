// The case-controller simulator window on Qt ("Orvelle"): eight rows for the case controllers of
// the 52x series at node addresses 1 to 8, each with the controller's name, a list of the 20
// regulator states, a temperature slider and the value. It follows the board simulator windows:
// at most one window, opened and closed by its toggle (Simulator command 3466), a one-second
// refresh timer, typed entry on the sliders, Tab and Shift+Tab through rows and columns, the
// rectangle and bold flag kept in section "52X Simulator", the open key "Sim52Board". What it
// shows and writes comes from win/case_sim.h.
#pragma once

class QWidget;

// Opens the window when it is closed, else closes it without writing its open key. Returns
// the window, or null when the call closed it.
QWidget* ToggleCaseSimWindow();
// The window while it exists, else null.
QWidget* Case_sim_window();
// Start-up in controller mode: opens the window when "Sim52Board" is non-zero and sets the
// check mark of command 3466.
void Open_case_sim_at_start();
// Shutdown: closes an open window without writing its open key.
void Close_case_sim_window();
