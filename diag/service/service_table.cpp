// The service screens' part of the user-interface task (see Mmi/service_screens.h).
#include "Mmi/service_screens.h"

#include "diag/param_listings.h"
#include "diag/service/alt_screens.h"
#include "diag/service/screen_browser.h"

namespace {

// Fills the function table through which the user-interface task reaches the service screens. The
// small wrappers here exist because the table holds functions, while their values are plain
// variables or need extra arguments.
int32_t Watch_option() { return alt_watch_option; }

void Watch_value(char* out, int width) { Format_watch_value(out, alt_watch_pnum, width, &alt_watch_dim); }

int Browse_number_row() { return alt_browse_snum_row; }

}  // namespace

// Entries are matched by position, so their order must follow the struct.
const service_screens_table service_screens = {
    Alt_key,
    Alt_translate_click,
    Alt_refresh,
    Cancel_alt_mode,
    Make_alt_key_sequence,
    Daily_alt_code,
    Watch_option,
    Watch_value,
    Alt_browse_screen,
    Browse_number_row,
    Alt_browse_item,
    Alt_show_screen_item,
};
