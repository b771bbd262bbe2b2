// What the windows need of the field-reference editor link and the phrase file tools of the
// session menu: the launcher, the export, the editor's records, and the phrase tools.
#pragma once

#include "Mmi/phrase_tools.h"
#include "Mmi/wexo_link.h"

#include <cstdint>

// A record from the field-reference editor: 61 reloads the phrases (controller mode only),
// every other code goes to OnWexoCopyData.
void Wexo_receive(uint32_t code_word, const uint8_t* data, uint32_t count);
