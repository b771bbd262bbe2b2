// The phrase lookup that the kernel needs before the phrase tables exist.
//
// Only English, and only the texts the kernel itself sends (the connection notices). The
// user-interface engine replaces this with the phrase table of every language.
#pragma once

#include <cstdint>

// The text of phrase `id` in the current language; "?" (phrase 0) for an id above 3533, and
// the empty text for a phrase this stand-in does not hold. Never null.
const char* Get_phrase(uint16_t id);
