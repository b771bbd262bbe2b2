// The alternate (service) display, in the form the screen build and the key dispatch need
// until the developer's service screens are built: it is never shown, so its repaint draws
// nothing and its key handler takes no key.
#pragma once

#include <cstdint>

// Repaints the alternate display (nothing is shown here).
void Alt_refresh();
// Takes a key while the alternate display is shown (none is taken here).
void Alt_key(uint8_t key);
