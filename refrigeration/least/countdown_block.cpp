// The countdown block's storage until the refrigeration task that stops and ticks it exists.
#include "refrigeration/countdowns.h"

refr_countdown_block refr_cd;
