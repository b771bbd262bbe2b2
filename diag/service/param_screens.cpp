// Browse param, Watch param and their List param screens; see param_screens.h.
#include "diag/service/param_screens.h"

#include "diag/service/alt_screens.h"

int32_t alt_page_step = 1;

void Alt_install_param_screens(alt_screen_rec*) {}
void Alt_param_draw() {}
void Alt_param_key() {}
void Alt_param_enter() {}
void Alt_list_draw() {}
void Alt_list_key() {}
bool Set_memory_view_field(int, int32_t) { return false; }
void Set_param_item_kinds() {}
void Alt_reset_item_kinds() {}
bool Alt_pnum_key(uint16_t*, bool) { return false; }
bool Edit_hex_field(uint8_t, char*, const char*, char) { return false; }
