// Browse screen and Screen list; see screen_browser.h.
#include "diag/service/screen_browser.h"

#include "diag/service/alt_screens.h"

int32_t alt_browse_snum_row = 0;

void Alt_install_screen_browser(alt_screen_rec*) {}
void Alt_screen_draw() {}
void Alt_screen_key() {}
void Alt_screen_click() {}
void Alt_screen_enter() {}
void Alt_screen_list_draw() {}
void Alt_screen_list_key() {}
void Alt_snum_key(bool) {}
void Alt_browse_to_editor() {}
int Alt_browse_screen() { return 0; }
int Alt_browse_item(char* kind_out)
{
    if (kind_out) *kind_out = 0;
    return 0;
}
void Alt_show_screen_item(int, char, int) {}
void List_screens(char* buf, int, int32_t, int, size_t size)
{
    if (buf && size) buf[0] = 0;
}
