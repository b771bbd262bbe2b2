// Lookups in the phrase lists: value -> phrase and phrase -> value.
//
// Every lookup checks the list id against the list range and the value against the list's
// first value and count before indexing, so ids and values from screens and the database can
// never read outside a record.
#include "text/phrase_lists.h"

#include "text/phrase_lists_data.h"
#include "text/phrases.h"

const phrase_list_rec* Get_list_rec(uint16_t list)
{
    if (list < FIRST_PHRASE_LIST || list > LAST_PHRASE_LIST) return nullptr;
    return &phrase_list_table[list - FIRST_PHRASE_LIST];
}

uint16_t Get_list_phrase(uint16_t list, int value)
{
    const phrase_list_rec* rec = Get_list_rec(list);
    if (!rec) return 0;
    const long k = long(value) - long(rec->first);
    if (k < 0 || k >= long(rec->count)) return 0;
    return rec->phrases[k];
}

const char* Get_list_text(uint16_t list, int value)
{
    return Get_phrase(Get_list_phrase(list, value));
}

const char* Get_list_text_lang(uint16_t list, int value, uint8_t language)
{
    return Get_phrase_lang(Get_list_phrase(list, value), language);
}

int Get_list_value(uint16_t list, uint16_t phrase)
{
    const phrase_list_rec* rec = Get_list_rec(list);
    if (!rec || phrase == 0 || phrase > LAST_PHRASE_ID) return -1;
    for (int k = 0; k < rec->count; ++k)
        if (rec->phrases[k] == phrase) return rec->first + k;
    return -1;
}
