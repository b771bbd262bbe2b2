// The phrase-file reader: a complete phrase file or a text-update file into the phrase table.
//
// The reader takes the file through the line reader with comments stripped, one phrase line
// at a time, and stores each complete text at once: an error stops the reading and leaves what
// was stored before it. Texts that act as printf formats are guarded: a translation whose
// conversion specifiers differ from the English text's is refused, and "%n" never passes.
#include "Mmi/phrase_files.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "network/network.h"
#include "Mmi/moi.h"
#include "hooks/hooks.h"
#include "kernel/ui_effects.h"
#include "flash/file_layer.h"
#include "flash/line_reader.h"
#include "text/lcd_charset.h"
#include "text/output_log.h"
#include "text/phrases.h"

// ---- Format guard -----------------------------------------------------------------------

namespace {

// One letter per argument a format consumes: i signed, u unsigned, f floating, c character,
// s text, p pointer, w a '*' width or precision, ? a malformed specifier, n the %n
// conversion; length modifiers are kept before their letter. "%%" consumes nothing.
int Format_signature(const char* text, char* out, int room)
{
    int len = 0;
    auto put = [&](char c) {
        if (len < room - 1) out[len++] = c;
    };
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        if (*p == '*') { put('w'); ++p; }
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            if (*p == '*') { put('w'); ++p; }
            while (*p >= '0' && *p <= '9') ++p;
        }
        while (*p && std::strchr("hlLqjzt", *p)) put(*p++);
        const char c = *p;
        if (!c) { put('?'); break; }
        if (std::strchr("di", c)) put('i');
        else if (std::strchr("uoxX", c)) put('u');
        else if (std::strchr("fFeEgGaA", c)) put('f');
        else if (c == 'c') put('c');
        else if (c == 's') put('s');
        else if (c == 'p') put('p');
        else if (c == 'n') put('n');
        else put('?');
    }
    out[len] = 0;
    return len;
}

bool Has_percent_n(const char* sig)
{
    return std::strchr(sig, 'n') != nullptr;
}

}  // namespace

// ---- The phrase-file reader -------------------------------------------------------------

namespace {

constexpr int MAX_UNKNOWN_TAGS = 10;
constexpr int TEXT_ROOM = 4096;  // a collected text, quotes and escapes included

struct Reload_state {
    const char* path;
    int full;
    const char* prefix;          // "FPH_", then "MPH_" after the first message phrase
    char name[PHRASE_NAME_MAX + 1];  // the current phrase's name
    int id;                      // its id, 0 for a name no phrase has (texts stored nowhere)
    bool have_phrase;            // an English line has named a phrase
    bool is_message;
    bool seen[PHRASE_LANGUAGES]; // languages with a line for the current phrase (full mode)
    bool continuing;             // the last text ended with \n
    int text_lang;               // language of the text being collected
    char text[TEXT_ROOM];        // the collected quoted text (opening quote kept)
    int text_len;
    int changes[PHRASE_LANGUAGES];
    char unknown[MAX_UNKNOWN_TAGS][4];
    int unknown_count;
};

line_reader reader;
Reload_state st;
char resolved[TEXT_ROOM];

int Language_of(const char* tag)
{
    for (int i = 0; i < PHRASE_LANGUAGES; ++i)
        if (std::strcmp(tag, Phrase_language_tag(i)) == 0) return i;
    return -1;
}

// Points every foreign entry that had no line for the current phrase at English.
void Fallback_missing_languages()
{
    if (!st.have_phrase || st.id == 0) return;
    const char* english = phrase_table[0][st.id];
    for (int lang = 1; lang < PHRASE_LANGUAGES; ++lang) {
        if (st.seen[lang]) continue;
        if (phrase_table[lang][st.id] != english) {
            phrase_table[lang][st.id] = english;
            ++st.changes[lang];
        }
    }
}

// Checks a phrase name as an English line (or an update line) must have it; 0 or 1 (error
// printed).
int Check_phrase_name(const char* name)
{
    if (std::strncmp(name, st.prefix, 4) != 0) {
        if (std::strcmp(st.prefix, "FPH_") == 0 && std::strncmp(name, "MPH_", 4) == 0) {
            st.prefix = "MPH_";
        } else if (std::strncmp(name, "FPH_", 4) == 0) {
            Output_printf("ERROR: %s comes after \"MPH_..\" phrase(s) in %s\n", name, st.path);
            return 1;
        } else {
            Output_printf("ERROR: Invalid Phrase ID (%s) in %s\n", name, st.path);
            return 1;
        }
    }
    if (std::strlen(name) > size_t(PHRASE_NAME_MAX)) {
        Output_printf("ERROR: Phrase ID (%s) is too long in %s\n", name, st.path);
        return 1;
    }
    return 0;
}

// True when the quoted token holds an escape the phrase may not have: \0, \r, \x anywhere,
// \n and \t in a field phrase.
bool Has_forbidden_escape(const char* token, size_t len)
{
    for (size_t i = 1; i + 1 < len; ++i) {
        if (token[i] != '\\') continue;
        const char e = token[++i];
        if (e == '0' || e == 'r' || e == 'x') return true;
        if ((e == 'n' || e == 't') && !st.is_message) return true;
    }
    return false;
}

// Removes the quotes of the collected text and resolves its escapes into resolved[].
void Resolve_text()
{
    int out = 0;
    const char* p = st.text + 1;
    const char* end = st.text + st.text_len - 1;  // the closing quote
    for (; p < end; ++p) {
        char c = *p;
        if (c == '\\') {
            const char e = *++p;
            c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
        resolved[out++] = c;
    }
    resolved[out] = 0;
}

// True when the quoted token ends with a closing quote that no backslash escapes.
bool Closing_quote_is_free(const char* token, size_t len)
{
    size_t backslashes = 0;
    for (size_t i = len - 1; i > 0 && token[i - 1] == '\\'; --i) ++backslashes;
    return backslashes % 2 == 0;
}

// True when the quoted token's text ends with an unescaped \n (just before the closing quote).
bool Ends_with_newline(const char* token, size_t len)
{
    if (len < 4 || token[len - 2] != 'n' || token[len - 3] != '\\') return false;
    size_t backslashes = 0;
    for (size_t i = len - 3; i > 0 && token[i] == '\\'; --i) ++backslashes;
    return backslashes % 2 == 1;
}

// Copies text (and for English its tag) into the arena; the stored pointer or null when it
// does not fit.
const char* Arena_store(const char* text, int lang, int tag)
{
    const size_t len = std::strlen(text);
    const size_t need = len + 1 + (lang == 0 ? 2 : 0);
    if (size_t(mo_bufend - mo_bufloc) < need) return nullptr;
    char* p = mo_bufloc;
    std::memcpy(p, text, len + 1);
    if (lang == 0) {
        p[len + 1] = tag >= 0 ? '|' : 0;
        p[len + 2] = tag >= 0 ? char('0' + tag) : 0;
    }
    mo_bufloc += need;
    return p;
}

// Stores the complete collected text of the current phrase; 0, or 1 on an error (printed).
int Store_text(int lang, int tag)
{
    if (st.id == 0) return 0;
    Resolve_text();

    // The text in the LCD character set; a conversion's arena space is given back at once,
    // since the text is stored below only when it changed.
    const char* text = resolved;
    char* const mark = mo_bufloc;
    static char converted[TEXT_ROOM];
    if (Has_high_bytes(resolved)) {
        const char* c = Utf8_to_lcd(resolved, lang);
        const bool full = mo_bufloc >= mo_bufend || (c != resolved && !Is_arena_text(c));
        if (!full) std::snprintf(converted, sizeof converted, "%s", c);
        mo_bufloc = mark;
        if (full) {
            Output_printf("ERROR: Phrase Buffer full at %s in %s\n", st.name, st.path);
            return 1;
        }
        text = converted;
    }

    const char* const old_english = phrase_table[0][st.id];
    if (!*text) {
        if (lang == 0) {
            Output_printf("ERROR: English Phrase (%s) is empty in %s.\n"
                          "   English phrases must contain some text.\n",
                          st.name, st.path);
            return 1;
        }
        if (phrase_table[lang][st.id] != old_english) {
            phrase_table[lang][st.id] = old_english;
            ++st.changes[lang];
        }
        return 0;
    }

    char sig[64];
    Format_signature(text, sig, sizeof sig);
    if (Has_percent_n(sig)) {
        Output_printf("ERROR: Phrase (%s) contains %%n in %s\n", st.name, st.path);
        return 1;
    }
    if (lang != 0) {
        char english_sig[64];
        Format_signature(old_english, english_sig, sizeof english_sig);
        if (std::strcmp(sig, english_sig) != 0) {
            Output_printf("ERROR: Phrase (%s %s) has conversion specifiers that differ from "
                          "the English text in %s\n",
                          Phrase_language_tag(lang), st.name, st.path);
            return 1;
        }
    }

    const char* stored = phrase_table[lang][st.id];
    if (std::strcmp(stored, text) == 0 &&
        (lang != 0 || Phrase_width_tag(uint16_t(st.id)) == tag))
        return 0;

    const char* fresh = Arena_store(text, lang, tag);
    if (!fresh) {
        Output_printf("ERROR: Phrase Buffer full at %s in %s\n", st.name, st.path);
        return 1;
    }
    if (lang == 0) {
        // Fallbacks follow the English text at once, so that "is a fallback" stays a pointer
        // test even when the reading stops before this phrase's foreign lines. A translation
        // whose specifiers no longer match the new English text could not be used as its
        // format any more: it falls back too.
        for (int l = 1; l < PHRASE_LANGUAGES; ++l) {
            const char* entry = phrase_table[l][st.id];
            bool follow = entry == old_english;
            if (!follow) {
                char own[64];
                Format_signature(entry, own, sizeof own);
                follow = std::strcmp(own, sig) != 0;
            }
            if (!follow) continue;
            phrase_table[l][st.id] = fresh;
            if (!st.full || entry != old_english) ++st.changes[l];
        }
    }
    phrase_table[lang][st.id] = fresh;
    ++st.changes[lang];
    return 0;
}

// Reads the text token (and the optional "|") of a phrase line; 0 or 1 (error printed).
int Read_text_tokens(int lang, bool continuation)
{
    const char* token = Next_input_token(&reader);
    const size_t len = std::strlen(token);
    if (len < 2 || token[0] != '"' || token[len - 1] != '"' || !Closing_quote_is_free(token, len)) {
        Output_printf("ERROR: Phrase (%s) has an invalid Text Syntax in %s\n", st.name, st.path);
        return 1;
    }
    if (Has_forbidden_escape(token, len)) {
        Output_printf("ERROR: Phrase (%s) contains invalid character(s) in %s\n", st.name,
                      st.path);
        return 1;
    }
    const bool more = Ends_with_newline(token, len);
    // The first piece keeps its opening quote, later pieces lose theirs, and every piece but
    // the last loses its closing quote: the pieces join into one quoted text.
    const char* piece = continuation ? token + 1 : token;
    size_t piece_len = len - (continuation ? 1 : 0) - (more ? 1 : 0);
    if (!continuation) st.text_len = 0;
    if (st.text_len + piece_len + 1 > sizeof st.text) {
        Output_printf("ERROR: Phrase (%s) has an invalid Text Syntax in %s\n", st.name, st.path);
        return 1;
    }
    std::memcpy(st.text + st.text_len, piece, piece_len);
    st.text_len += int(piece_len);
    st.text[st.text_len] = 0;
    st.continuing = more;
    st.text_lang = lang;

    int tag = -1;
    const char* extra = Next_input_token(&reader);
    if (*extra) {
        const bool bar = std::strcmp(extra, "|") == 0;
        if (!bar || lang != 0 || more || *Next_input_token(&reader)) {
            Output_printf("ERROR: Field Phrase (%s) contains uncommented info in %s.\n"
                          "   Only '|' is allowed, at the end of the English Phrase.\n",
                          st.name, st.path);
            return 1;
        }
        // The blanks directly before the "|" say how much longer a translation may be.
        int blanks = 0;
        for (const char* q = std::strrchr(reader.line, '|'); q > reader.line && q[-1] == ' '; --q)
            ++blanks;
        tag = blanks > PHRASE_WIDTH_TAG_MAX ? PHRASE_WIDTH_TAG_MAX : blanks;
    }
    if (more) return 0;
    return Store_text(lang, tag);
}

// One line whose first token is first; 0, or 1 on an error (printed).
int Read_phrase_line(const char* first)
{
    if (std::strcmp(first, "...") == 0) {
        if (!st.continuing) {
            Output_printf("ERROR: Line before \"...\" must end with \"\\n\" in %s\n"
                          "  The offending line is: %s\n",
                          st.path, reader.line);
            return 1;
        }
        if (!st.is_message) {
            Output_printf("ERROR: Phrase %s is not \"MPH_\" so \"...\" is invalid\n", st.name);
            return 1;
        }
        return Read_text_tokens(st.text_lang, true);
    }
    if (st.continuing) {
        Output_printf("ERROR: Expecting \"...\" on line after \"\\n\" in %s\n"
                      "  The offending line is: %s\n",
                      st.path, reader.line);
        return 1;
    }
    const int lang = Language_of(first);
    if (lang < 0) {
        if (std::strlen(first) != 3) {
            Output_printf("ERROR: Invalid Lang ID (%s) in %s\n", first, st.path);
            return 1;
        }
        for (int i = 0; i < st.unknown_count; ++i)
            if (std::strcmp(st.unknown[i], first) == 0) return 0;
        if (st.unknown_count == MAX_UNKNOWN_TAGS) {
            Output_printf("ERROR: Too many unknown Lang IDs in %s:\n   %s %s\n", st.path, first,
                          Next_input_token(&reader));
            return 1;
        }
        std::memcpy(st.unknown[st.unknown_count++], first, 4);
        return 0;
    }

    const char* name = Next_input_token(&reader);
    if (lang == 0 || !st.full) {
        if (lang == 0 && st.full) Fallback_missing_languages();
        if (Check_phrase_name(name)) return 1;
        std::memcpy(st.name, name, std::strlen(name) + 1);
        st.is_message = std::strncmp(name, "MPH_", 4) == 0;
        st.id = Name_to_moi(name);
        st.have_phrase = true;
        std::memset(st.seen, 0, sizeof st.seen);
    } else {
        if (!st.have_phrase || st.seen[lang]) {
            Output_printf("ERROR: Unexpected Foreign Phrase ID (%s %s) in %s\n", first, name,
                          st.path);
            return 1;
        }
        if (std::strcmp(name, st.name) != 0) {
            Output_printf("ERROR: Foreign Phrase ID (%s) doesn't match English ID in %s\n", name,
                          st.path);
            return 1;
        }
    }
    st.seen[lang] = true;
    return Read_text_tokens(lang, false);
}

}  // namespace

int Reload_phrases(const char* path, int full)
{
    const int fd = File_open_existing(path, platform::FILE_READ | platform::FILE_BINARY);
    if (fd < 0) return -1;

    std::memset(&st, 0, sizeof st);
    st.path = path;
    st.full = full;
    st.prefix = "FPH_";

    Line_reader_init(&reader, fd, nullptr);
    reader.comment_mode = 1;
    reader.token_chars = "=;,()[]{}|";

    Read_input_line(&reader);
    if (std::strncmp(reader.line, "\xEF\xBB\xBF", 3) != 0) {
        Output_printf("ERROR: 1st 3 bytes of %s must be UTF8 signature EF BB BF\n"
                      "*** Reload aborted, with no changes made ***\n",
                      path);
        File_close(fd);
        return 1;
    }
    reader.line_pos = 3;

    int failed = 0;
    for (bool first_line = true;; first_line = false) {
        if (!first_line) {
            const int lines = Read_input_line(&reader);
            if (lines == 0) break;
            // An over-long line has been reported by the reader; skipping it would lose a
            // phrase or a continuation without a word.
            if (lines < 0) { failed = 1; break; }
        }
        const char* first = Next_input_token(&reader);
        if (!*first) continue;
        if (Read_phrase_line(first)) { failed = 1; break; }
    }

    if (failed) {
        Output_printf("*** Reload aborted ***\n");
    } else if (st.continuing) {
        Output_printf("ERROR: Final Phrase ends with \"\\n\" in %s\n", path);
        Output_printf("*** Reload aborted ***\n");
        failed = 1;
    } else if (!full) {
        Output_printf("Phrase Text updated.\n");
    } else {
        Fallback_missing_languages();
        Output_printf("Phrases reloaded.\n");
    }

    File_close(fd);
    Output_printf("Number of phrases changed:\n");
    for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang)
        Output_printf("  %s: %d\n", Phrase_language_tag(lang), st.changes[lang]);
    if (sram_language < PHRASE_LANGUAGES && st.changes[sram_language]) ui_effects.raise_refresh(REFRESH_CLEAR);
    if (st.unknown_count) {
        char list[MAX_UNKNOWN_TAGS * 4 + 1] = "";
        for (int i = 0; i < st.unknown_count; ++i) {
            if (i) std::strcat(list, " ");
            std::strcat(list, st.unknown[i]);
        }
        Output_printf("WARNING: Unknown Lang ID%s ignored:\n   %s\n",
                      st.unknown_count > 1 ? "s" : "", list);
    }
    if (!full)
        Gl_putval(int32_t(Store_text_update_time()), syst_uconn_vals, int(this_uconn), 4);
    ui_effects.send_phrases_to_editor();
    return failed;
}
