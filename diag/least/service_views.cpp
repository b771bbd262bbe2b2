// Least form of the Watch, Character Set, Clear and View Output service screens (slots 8 to 11
// of the alternate screen table) until they are built: each slot is an empty screen with no
// items, so opening it shows a blank page that Esc and Home leave.
#include "diag/service/alt_screens.h"

void Alt_install_watch_menu_screen(alt_screen_rec& rec) { rec = alt_screen_rec{}; }
void Alt_install_charset_screen(alt_screen_rec& rec) { rec = alt_screen_rec{}; }
void Alt_install_clear_screen(alt_screen_rec& rec) { rec = alt_screen_rec{}; }
void Alt_install_view_screen(alt_screen_rec& rec) { rec = alt_screen_rec{}; }
