// Least form of the alternate screens' kept settings (see the header).
#include "diag/least/alt_settings.h"

#include "diag/least/watch_options.h"

uint16_t alt_browse_pnum = 4941;
int32_t alt_browse_snum = 1;
uint8_t key_seq_alt_shortcut = 0;
const int mem_par_len = 17;

void Set_alt_browse_pnum(uint16_t pnum) { alt_browse_pnum = pnum; }
void Set_alt_watch_pnum(uint16_t pnum) { alt_watch_pnum = pnum; }
void Set_alt_browse_snum(int32_t snum) { alt_browse_snum = snum; }
void Set_alt_watch_option(int32_t option) { alt_watch_option = option; }
