// The phrase-list records, indexed by list id - 6305, generated at build time from
// Mmi/phrase_lists.tbl.
#pragma once

#include "text/phrase_lists.h"

inline constexpr uint16_t FIRST_PHRASE_LIST = 6305;
inline constexpr uint16_t LAST_PHRASE_LIST = 6596;
inline constexpr int PHRASE_LIST_COUNT = LAST_PHRASE_LIST - FIRST_PHRASE_LIST + 1;

extern const phrase_list_rec phrase_list_table[PHRASE_LIST_COUNT];
