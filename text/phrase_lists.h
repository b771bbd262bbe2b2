// Phrase lists: a LIS_ id turns a small integer value into a phrase ("Closed", "Open") and a
// chosen phrase back into the value.
//
// One read-only record per list id 6305-6596, in the generated list data: the count of values,
// the value of the first entry and one phrase id per value.
#pragma once

#include <cstdint>

struct phrase_list_rec {
    uint16_t count;           // number of values, at least 1
    uint16_t first;           // value of the first entry
    const uint16_t* phrases;  // count phrase ids; entry k is the phrase of value first + k
};

// The record of list, or null when list is outside 6305-6596.
const phrase_list_rec* Get_list_rec(uint16_t list);
// The phrase of value in sram_language; phrase 0 ("?") when list is no list or value lies
// outside first .. first + count - 1. Never null.
const char* Get_list_text(uint16_t list, int value);
// The same in the given language (a language above 7 gives English).
const char* Get_list_text_lang(uint16_t list, int value, uint8_t language);
// The phrase id of value; 0 when list is no list or value is outside it.
uint16_t Get_list_phrase(uint16_t list, int value);
// first + k of the first entry k holding phrase; -1 when list is no list, phrase is 0 or above
// 3533, or no entry holds it.
int Get_list_value(uint16_t list, uint16_t phrase);
