// The I/O board simulator windows on Qt: on/off inputs ("OI"), relay outputs ("RO") and sensor
// inputs ("SI"), each a top-level window that exists at most once, opened and closed by its
// toggle, showing the eight rows that win/board_sim.h computes and refreshing them on its own
// window timer (1000 ms). The window keeps its rectangle, board, module and bold flag in its
// settings section. The static parts (background and "Board/Module") are drawn into a memory
// bitmap of the client size; painting copies from it.
//
// Qt offers no system menu the program may change, so a right click on the window's background
// opens a stand-in menu with the phrase-labelled window commands (3432 to 3436, 3438) and
// "&Bold font" (3440).
#pragma once

class QWidget;

// Opens the board's window when it is closed, else closes it (without writing its key in
// section "Win 38"). Returns the window, or null when the call closed it or creation failed.
// kind is a Board_kind of win/board_sim.h.
QWidget* ToggleOiBoardWindow();
QWidget* ToggleRoBoardWindow();
QWidget* ToggleSiBoardWindow();
// The window of a board while it exists, else null.
QWidget* Board_window(int kind);

// The LCD window's toggle for Simulator commands 3463, 3464, 3465: toggles and answers whether
// the window exists now; false for other commands.
bool Board_toggle_command(int command);
// Whether the window of a Simulator command exists (Menu_state_sources.window_open).
bool Board_window_open(unsigned command);
// The open board windows (at most max); returns their count (open_tool_windows).
int Board_open_windows(void** out, int max);

// Start-up in controller mode: opens the windows whose key in section "Win 38" is non-zero,
// in the order relay output, sensor input, on/off input, and sets their check marks.
void Open_board_windows_at_start();
// The platform's scroll code (win/board_sim.h, Board_slider_request) of a Qt slider action.
int Slider_scroll_code(int action);
// Shutdown: closes every open board window without writing its key.
void Close_board_windows();
