// Input and output no-update time-outs; see io_timeouts.h.
#include "site/io_timeouts.h"

void Io_update_timeouts() {}
