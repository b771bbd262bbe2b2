// The phrase file tools of the developer: reload and text-update load through the phrase
// reader, and the writers of "phrases.new" and of the text-update file.
//
// The writers format each definition line with the reader's own literal quoting
// (Quote_lcd_string), collect the bytes in a fixed buffer with every line end made CR LF, and
// stream it through File_replace, which puts the file in place only when every write
// succeeded. The loaders check the file's size first, keep a copy of the table's
// pointers, and put it back when the reader stops at an error: texts only ever grow in the
// conversion arena, so the old pointers still hold their texts (and English width tags).
#include "Mmi/phrase_tools.h"

#include <cstdio>
#include <cstring>

#include "Database/transfer.h"
#include "Mmi/wexo_link.h"
#include "text/lcd_charset.h"
#include "Mmi/mmi_task.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "Mmi/phrase_files.h"
#include "Mmi/screens.h"
#include "text/output_log.h"
#include "flash/file_layer.h"
#include "kernel/shell.h"

namespace {

constexpr int NAME_COLUMNS = 40;
// A literal is cut once it holds this many bytes, its opening quote included.
constexpr size_t LITERAL_LIMIT = 496;
constexpr int LITERAL_ROOM = 512;  // what Quote_lcd_string may fill
constexpr int PATH_ROOM = DB_PATH_SIZE + 16;
constexpr int OUT_BUFFER = 64 * 1024;
constexpr char SIGNATURE_LINE[] =
    "\xEF\xBB\xBF// (this file must begin with 3 UTF-8 indicator bytes: 0xEF 0xBB 0xBF)";
constexpr char CREATE_FAILED[] = "Cannot (re)create file %s - maybe it is write-protected";

// ---- Output file -------------------------------------------------------------------------

struct phrase_out {
    int fd;
    bool ok;
    int used;
    char buffer[OUT_BUFFER];
};
phrase_out out;

void Flush()
{
    if (out.ok && out.used && File_write(out.fd, out.buffer, out.used) != out.used) out.ok = false;
    out.used = 0;
}

// Appends text, every line feed written as CR LF (the files are text files of the unit's
// Windows tools).
void Put(const char* text)
{
    for (; *text; ++text) {
        if (out.used + 2 > OUT_BUFFER) Flush();
        if (*text == '\n') out.buffer[out.used++] = '\r';
        out.buffer[out.used++] = *text;
    }
}

// Writes the file at path whole: body puts its text (Put), which reaches the file as the
// buffer fills. False (with the error box) when the path is empty or anything failed; the old
// file then stays as it was.
bool Write_out(const char* path, void (*body)(void* ctx), void* ctx)
{
    struct call {
        void (*body)(void* ctx);
        void* ctx;
    } c{body, ctx};
    auto fill = [](int handle, void* p) {
        const call& c = *static_cast<const call*>(p);
        out.fd = handle;
        out.used = 0;
        out.ok = true;
        c.body(c.ctx);
        Flush();
        return out.ok;
    };
    if (path && *path && File_replace(path, fill, &c) == FILE_REPLACED) return true;
    ShowMessage(session_owner_window, MB_OK | MB_ICONERROR, CREATE_FAILED, path ? path : "");
    // The console's own line for the failure, marked as every failed command's is.
    PcPrintf("ERROR: ");
    PcPrintf(CREATE_FAILED, path ? path : "");
    PcPrintf("\n");
    return false;
}

// ---- Definition lines --------------------------------------------------------------------

// Quotes the next segment of text into literal and returns where the segment ended. The
// shared quoting stops only once the body itself holds 496 bytes; a segment here ends when
// the literal with its opening quote has reached 496, so a character taken on at exactly
// that length is given back to the next segment.
const char* Quote_segment(char* literal, const char* text, int keep_newlines)
{
    const char* next = Quote_lcd_string(literal, text, keep_newlines);
    if (std::strlen(literal) - 2 < LITERAL_LIMIT) return next;
    const char* last = text;
    for (const char* p = text; p < next;) {
        last = p;
        p += Is_lcd_lead(static_cast<uint8_t>(*p)) && p[1] ? 2 : 1;
    }
    char head[LITERAL_ROOM];
    const size_t n = size_t(last - text);
    if (n == 0 || n >= sizeof head) return next;
    std::memcpy(head, text, n);
    head[n] = 0;
    char shorter[LITERAL_ROOM];
    Quote_lcd_string(shorter, head, keep_newlines);
    if (std::strlen(shorter) - 1 < LITERAL_LIMIT) return next;
    std::memcpy(literal, shorter, std::strlen(shorter) + 1);
    return last;
}

// Writes text as definition lines (tag and name on the first, "..." and blanks on the
// others); in split mode a segment also ends after each line feed. Returns the segments.
int Put_definition(const char* tag, const char* name, const char* text, bool split)
{
    char literal[LITERAL_ROOM];
    char line[LITERAL_ROOM + NAME_COLUMNS + 16];
    int segments = 0;
    const char* p = text;
    do {
        const char* next = Quote_segment(literal, p, split ? 0 : 1);
        std::snprintf(line, sizeof line, "\n%s %-*.*s%s", segments ? "..." : tag, NAME_COLUMNS,
                      NAME_COLUMNS, segments ? "" : name, literal);
        Put(line);
        ++segments;
        if (next == p) break;  // nothing consumed: a malformed text must not loop
        p = next;
    } while (*p);
    return segments;
}

// Message phrases are split at their line feeds, except the "ID_" ones (menu items with their
// hover help), which keep them inside one literal.
bool Split_mode(int id, const char* name)
{
    return id >= FIRST_MESSAGE_PHRASE && std::strncmp(name + 4, "ID_", 3) != 0;
}

// Whether "phrases.new" carries the translations of a phrase: not for the first ids (markers
// and single letters), nor for names that are only a number ("FPH_P12", "FPH_R1...", "_12").
bool Has_foreign_lines(int id, const char* name)
{
    if (id < 32 || std::strlen(name) <= 5) return false;
    const char* part = name + 4;
    bool digits_only = true;
    for (const char* q = part; *q; ++q)
        if (!(*q >= '0' && *q <= '9') && *q != '_') digits_only = false;
    if (digits_only) return false;
    return !(part[0] == 'R' && part[1] >= '0' && part[1] <= '9');
}

// The text written for an entry: a foreign entry that falls back to English is written empty.
const char* Written_text(int id, int lang)
{
    if (lang != LANG_ENGLISH && Phrase_is_fallback(uint16_t(id), uint8_t(lang))) return "";
    return Get_phrase_lang(uint16_t(id), uint8_t(lang));
}

// Writes one entry's lines; for English also the width tag as blanks and a '|'. Returns the
// segments written.
int Put_entry(int id, int lang, const char* name)
{
    const int segments = Put_definition(Phrase_language_tag(lang), name, Written_text(id, lang),
                                        Split_mode(id, name));
    if (lang == LANG_ENGLISH) {
        const int tag = Phrase_width_tag(uint16_t(id));
        if (tag >= 0) {
            char mark[PHRASE_WIDTH_TAG_MAX + 2];
            std::snprintf(mark, sizeof mark, "%*s|", tag > PHRASE_WIDTH_TAG_MAX ? PHRASE_WIDTH_TAG_MAX : tag, "");
            Put(mark);
        }
    }
    return segments;
}

// ---- Loading -----------------------------------------------------------------------------

const char* saved_table[PHRASE_LANGUAGES][PHRASE_COUNT];

// Reads a phrase file through Reload_phrases; a file too large to be a phrase file is refused
// unread, and one the reader stops in is undone. Returns the reader's result (1 refused).
int Load_phrase_file(const char* path, int full)
{
    platform::Fs_status status;
    if (File_status(path, &status) == 0 && status.size > PHRASE_FILE_MAX) {
        Output_printf("ERROR: %s is too large for a phrase file (%lld bytes, at most %ld)\n"
                      "*** Reload aborted, with no changes made ***\n",
                      path, static_cast<long long>(status.size), PHRASE_FILE_MAX);
        return 1;
    }
    std::memcpy(saved_table, phrase_table, sizeof saved_table);
    const int result = Reload_phrases(path, full);
    if (result > 0 && std::memcmp(saved_table, phrase_table, sizeof saved_table) != 0) {
        std::memcpy(phrase_table, saved_table, sizeof saved_table);
        Raise_refresh_mode(4);
        SendPhraseTablesToWexo();
        Output_printf("ERROR: nothing of %s was kept; the phrases are as they were\n", path);
    }
    return result;
}

bool Can_open(const char* path)
{
    const int fd = File_open_existing(path, platform::FILE_READ);
    if (fd < 0) return false;
    File_close(fd);
    return true;
}

}  // namespace

void ReloadPhrases()
{
    if (mmi_init_counter <= 1) {
        ShowMessage(session_owner_window, MB_OK | MB_ICONERROR, "%s",
                    "Cannot Reload Phrases until MMI Initialization is completed");
        return;
    }
    const char* path = "phrases.tbl";
    if (!Can_open(path)) path = "..\\mmi\\phrases.tbl";
    if (!Can_open(path)) {
        ShowMessage(session_owner_window, MB_OK | MB_ICONERROR, "%s",
                    "ERROR: Could not open phrases.tbl or ..\\mmi\\phrases.tbl");
        return;
    }
    Load_phrase_file(path, 1);
}

void LoadTextUpdates()
{
    char path[PATH_ROOM];
    Text_update_path(path, XFER_SOFTWARE_VERSION);
    if (!path[0] || !Can_open(path)) {
        Output_printf("ERROR: Cannot open text update file %s\n", path);
        return;
    }
    Load_phrase_file(path, 0);
}

void MergePhrasesNew()
{
    PcPrintf("not implemented yet\n");
}

namespace {

int text_update_count;  // the entries Put_text_updates wrote

void Put_phrases_new(void* ctx)
{
    Put(SIGNATURE_LINE);
    int count = 0;
    char name[MOI_NAME_SIZE];
    for (int id = 1; id <= LAST_PHRASE_ID; ++id) {
        Moi_to_name(name, mmi_object_id(id));
        const bool foreign = Has_foreign_lines(id, name);
        int english_segments = 0;
        for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang) {
            ++count;
            if (lang != LANG_ENGLISH && !foreign) continue;
            const int segments = Put_entry(id, lang, name);
            if (lang == LANG_ENGLISH) english_segments = segments;
            // A phrase of several lines stands apart from the next language's block.
            if (english_segments > 1) Put("\n");
        }
        Put("\n");
    }
    *static_cast<int*>(ctx) = count;
}

void Put_text_updates(void* ctx)
{
    const char* file_name = static_cast<const char*>(ctx);
    char stars[80];
    std::memset(stars, '*', 79);
    stars[79] = 0;
    char line[160];
    Put(SIGNATURE_LINE);
    std::snprintf(line, sizeof line, "\n/%s\n\nProject:        QR430\n\nModulename:     %s\n", stars,
                  file_name);
    Put(line);
    const char* const keywords[] = {"Logfile:  ", "Revision: ", "Date:     ", "Author:   ", "Workfile: "};
    for (const char* keyword : keywords) {
        std::snprintf(line, sizeof line, "\n%c%s%c\n", '$', keyword, '$');
        Put(line);
    }
    std::snprintf(line, sizeof line, "\n%s/", stars);
    Put(line);

    const char* const* built = Phrase_table_as_built();
    int count = 0;
    char name[MOI_NAME_SIZE];
    for (int id = 1; id <= LAST_PHRASE_ID; ++id) {
        bool named = false;
        for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang) {
            if (phrase_table[lang][id] == built[lang * PHRASE_COUNT + id]) continue;
            if (!named) Moi_to_name(name, mmi_object_id(id));
            named = true;
            ++count;
            Put_entry(id, lang, name);
        }
    }
    text_update_count = count;
}

}  // namespace

int WritePhrasesNew()
{
    char path[PATH_ROOM];
    std::snprintf(path, sizeof path, "%sphrases.new", szDbPath);
    int count = 0;
    if (!Write_out(path, Put_phrases_new, &count)) return -1;
    return PcPrintf("%d phrase defs written to %s\n", count, path);
}

int SaveTextUpdates()
{
    char path[PATH_ROOM];
    char file_name[16];
    Text_update_path(path, XFER_SOFTWARE_VERSION);
    Text_update_filename(file_name, XFER_SOFTWARE_VERSION);
    // Without a name for this version the path is empty and the write fails with the same box.
    if (!Write_out(path, Put_text_updates, file_name)) return -1;
    const int count = text_update_count;
    PcPrintf("%d text update%s written to %s\n", count, count == 1 ? "" : "s", path);
    return count;
}

bool IsDirectory(const char* path)
{
    return path && *path && (File_stat(path, nullptr, nullptr) & platform::FILE_MODE_DIR) != 0;
}
