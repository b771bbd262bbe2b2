// The defrost map window on Qt: the day's defrost plan as a 24-hour chart (one row per circuit
// with scheduled defrosts, a bar per defrost, a red marker at the time of day) over a histogram
// of the defrosts in progress per minute, with a rack and a kind filter, a tooltip for the row
// or minute under the pointer and a double click that takes the LCD to the circuit's schedule
// screen. It exists at most once, keeps its rectangle in section "DefMap", redraws on a 200 ms
// timer when the minute or a defrost setting changes, and draws into a memory bitmap that
// painting copies from. What it shows comes from win/defrost_map.h.
#pragma once

class QWidget;

// Opens the map when it is closed, else closes it. Returns the window, or null when the call
// closed it.
QWidget* ToggleDefrostMap();
// The map window while it exists, else null.
QWidget* Defrost_map_window();
// Closes the map at shutdown.
void Close_defrost_map();
// The whole chart of a client of w x h pixels as the window draws it, into an image (for the
// window's bitmap, pictures and tests). Empty when w or h is not positive.
class QImage;
QImage Draw_defrost_map_image(int w, int h, int scroll);
