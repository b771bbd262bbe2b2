// The database folder's listing view (see the header).
#include "diag/directory_view.h"

void View_ffs_directory(int, int, int) {}
const char* Ffs_filter_caption(int) { return ""; }
const char* Ffs_action_caption(int) { return ""; }
