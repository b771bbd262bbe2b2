// The phrase table and its build from the compiled phrase data.
//
// The table is 8 rows of 3534 text pointers. Plain ASCII texts point straight into the compiled
// blobs; texts with other characters, and every text a phrase file brings, live in the
// conversion arena (mo_buffer), which only grows. An English entry is always followed, after
// its terminator, by its width tag ("|" and "0" + n) or by a second NUL, so the tag can be read
// without running into a neighbour's bytes.
#include "text/phrases.h"

#include <cstdio>
#include <cstring>

#include "text/lcd_charset.h"
#include "text/phrase_source.h"

uint8_t sram_language = 0;
const char* phrase_table[PHRASE_LANGUAGES][PHRASE_COUNT];
int text_update_number = 0;
char szDbPath[DB_PATH_SIZE] = ".\\";

namespace {

const char* const language_tags[PHRASE_LANGUAGES] = {"Eng", "Spa", "Por", "Ger",
                                                      "Fre", "Dut", "Chi", "Jap"};

// The text of every phrase while no compiled data is linked; two NULs end it (no width tag).
const char empty_mode_text[] = "?\0";

const char* table_as_built[PHRASE_LANGUAGES][PHRASE_COUNT];

}  // namespace

const char* Phrase_language_tag(int language)
{
    return language >= 0 && language < PHRASE_LANGUAGES ? language_tags[language] : "?";
}

const char* Get_phrase(uint16_t id)
{
    return Get_phrase_lang(id, sram_language);
}

const char* Get_phrase_lang(uint16_t id, uint8_t language)
{
    if (language >= PHRASE_LANGUAGES) language = LANG_ENGLISH;
    if (id > LAST_PHRASE_ID) id = 0;
    // Code that runs before the start-up built the table (tests, early traces) still gets
    // the shipped texts.
    if (!phrase_table[LANG_ENGLISH][0]) Build_phrase_table();
    const char* text = phrase_table[language][id];
    if (!text) text = phrase_table[LANG_ENGLISH][id];
    return text ? text : empty_mode_text;
}

bool Phrase_is_fallback(uint16_t id, uint8_t language)
{
    if (id > LAST_PHRASE_ID || language == LANG_ENGLISH || language >= PHRASE_LANGUAGES)
        return false;
    return phrase_table[language][id] == phrase_table[LANG_ENGLISH][id];
}

int Phrase_width_tag(uint16_t id)
{
    if (id > LAST_PHRASE_ID || !phrase_table[LANG_ENGLISH][id]) return -1;
    const char* text = phrase_table[LANG_ENGLISH][id];
    const char* after = text + std::strlen(text) + 1;
    if (Is_arena_text(text) && after + 1 >= mo_bufend) return -1;
    return after[0] == '|' ? after[1] - '0' : -1;
}

void Build_phrase_table()
{
    // A build replaces every entry, so the arena starts over: texts of an earlier build or of
    // a loaded phrase file are no longer referenced.
    Reset_mo_buffer();
    const phrase_source_data* src = compiled_phrases;
    for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang) {
        const char* p = src ? src->field[lang] : nullptr;
        for (int id = 0; id < PHRASE_COUNT; ++id) {
            if (id == FIRST_MESSAGE_PHRASE) p = src ? src->message[lang] : nullptr;
            if (!p) {
                phrase_table[lang][id] = lang == 0 ? empty_mode_text : phrase_table[0][id];
                continue;
            }
            const char* const source = p;
            const size_t len = std::strlen(p);
            const char* text = Utf8_to_lcd(p, lang, lang == 0 ? p + len + 3 : nullptr);
            p += len + 1;
            if (lang == 0) {
                if (p[0] == '|' && p[1]) p += 2;
                // A converted text without a tag gets its second NUL (see the file comment).
                if (Is_arena_text(text) && mo_bufloc == text + std::strlen(text) + 1 &&
                    mo_bufloc < mo_bufend)
                    *mo_bufloc++ = 0;
                // An English text cut by a full arena has no tag bytes after it; one that
                // could not be stored at all is phrase 0.
                phrase_table[0][id] = text;
            } else if (!*text || (text != source && !Is_arena_text(text))) {
                phrase_table[lang][id] = phrase_table[0][id];
            } else {
                phrase_table[lang][id] = text;
            }
        }
    }
    std::memcpy(table_as_built, phrase_table, sizeof table_as_built);
}

const char* const* Phrase_table_as_built()
{
    return &table_as_built[0][0];
}

// ---- Text-update files ------------------------------------------------------------------

char* Text_update_filename(char* out, int n)
{
    if (n < 1 || n > 99999) {
        out[0] = 0;
        return out;
    }
    std::snprintf(out, 16, "tx%02d_%03d.upd", n / 1000, n % 1000);
    return out;
}

char* Text_update_path(char* out, int n)
{
    char name[16];
    Text_update_filename(name, n);
    const size_t dir = strnlen(szDbPath, DB_PATH_SIZE);
    if (!name[0] || dir >= DB_PATH_SIZE) {
        out[0] = 0;
        return out;
    }
    std::memcpy(out, szDbPath, dir);
    std::strcpy(out + dir, name);
    return out;
}

