// The phrase table: every text the user interface shows, in eight languages. The phrase files
// through which the texts are reloaded or updated while the controller runs are read by
// Mmi/phrase_files.h.
//
// Phrase ids 0-3533 (0 is "?", the answer for any bad id) index a table of 8 rows of text
// pointers, one row per language; the texts are in the LCD character set. A foreign entry
// without its own text holds the English entry's pointer itself, so "is a fallback" is a
// pointer comparison and an update of the English text reaches every fallback. The table is
// built at start-up from the compiled phrase file (UTF-8 blobs in id order) and can be
// replaced from a phrase file ("phrases.tbl") or patched from a text-update file
// ("tx%02d_%03d.upd").
#pragma once

#include <cstdint>

inline constexpr int PHRASE_LANGUAGES = 8;
inline constexpr uint16_t PHRASE_COUNT = 3534;           // ids 0..3533
inline constexpr uint16_t LAST_PHRASE_ID = 3533;
inline constexpr uint16_t FIRST_MESSAGE_PHRASE = 3263;   // MPH_ ids 3263..3533 follow the FPH_ ids
inline constexpr int PHRASE_NAME_MAX = 39;               // longest phrase name, prefix included
inline constexpr int PHRASE_WIDTH_TAG_MAX = 50;          // widest "|n" tag after an English text

// Language rows, in the order of the phrase files' tags "Eng" ... "Jap".
enum Phrase_language : uint8_t {
    LANG_ENGLISH, LANG_SPANISH, LANG_PORTUGUESE, LANG_GERMAN,
    LANG_FRENCH, LANG_DUTCH, LANG_CHINESE, LANG_JAPANESE,
};

// The language shown (0-7). Also read by the parameter engines for their name texts.
extern uint8_t sram_language;

// phrase_table[language][id]; see the file comment for the fallback rule.
extern const char* phrase_table[PHRASE_LANGUAGES][PHRASE_COUNT];

// The number of the text update in force (0 none) and the folder of the database files and
// text updates (".\\" until the shell sets it).
extern int text_update_number;
inline constexpr int DB_PATH_SIZE = 260;
extern char szDbPath[DB_PATH_SIZE];

// The three-letter tag of a language row ("Eng" ...); "?" for a row above 7.
const char* Phrase_language_tag(int language);

// Text of phrase id in sram_language: phrase 0 ("?") for an id above 3533. Never null; builds
// the table first when nothing has built it yet.
const char* Get_phrase(uint16_t id);
// Text of phrase id in the given language; a language above 7 gives English, an id above
// 3533 phrase 0. Never null.
const char* Get_phrase_lang(uint16_t id, uint8_t language);
// True when the entry of id in language holds the English text because it has none of its own.
bool Phrase_is_fallback(uint16_t id, uint8_t language);
// The English width tag of id: the number of character positions a translation may add, or -1
// when the English text carries no tag.
int Phrase_width_tag(uint16_t id);

// Builds phrase_table from the compiled phrase data (every language converted to the LCD
// character set, empty foreign texts falling back to English) and keeps a copy of it as built.
// Build_moi_names calls it once; tests call it again to start from the shipped texts.
void Build_phrase_table();
// The table as it was built at start-up (8 x 3534 pointers).
const char* const* Phrase_table_as_built();

// "tx%02d_%03d.upd" of n / 1000 and n % 1000; the empty text unless n is 1..99999. out needs
// 16 bytes. Returns out.
char* Text_update_filename(char* out, int n);
// szDbPath followed by Text_update_filename(n), or the empty text (also when it would not fit
// in DB_PATH_SIZE + 16 bytes). Returns out.
char* Text_update_path(char* out, int n);
