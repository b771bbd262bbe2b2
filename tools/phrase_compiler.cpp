// The phrase compiler: turns the phrase file into the compiled phrase data of the build.
//
//   phrase_compiler phrases.tbl out.cpp
//
// It reads the file with the firmware's own reader (Reload_phrases, full mode), so the build
// refuses exactly what a reload on the controller refuses. The firmware finds phrases by name,
// and the names are themselves in the file: a first pass collects the English lines' names in
// file order (which is id order: 0..3533, every id present) into the name pools that this
// program hands to the firmware in place of the compiled data it does not link. Then the
// table the reader filled is written out as UTF-8 blobs with the width tags.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/lcd_charset.h"
#include "Mmi/moi.h"
#include "text/phrase_source.h"
#include "text/phrases.h"
#include "Mmi/phrase_files.h"
#include "flash/file_layer.h"
#include "flash/line_reader.h"
#include "kernel/text_utils.h"
#include "platform/files.h"
#include "tools/generated_output.h"

const phrase_source_data* compiled_phrases = nullptr;

namespace {

std::string field_names, message_names;
phrase_source_data names_only;

bool Collect_names(const char* path)
{
    const int fd = File_open_existing(path, platform::FILE_READ);
    if (fd < 0) {
        std::fprintf(stderr, "phrase_compiler: cannot open %s\n", path);
        return false;
    }
    static line_reader r;
    Line_reader_init(&r, fd, nullptr);
    r.comment_mode = 1;
    r.token_chars = "=;,()[]{}|";
    int count = 0;
    bool first = true;
    while (Read_input_line(&r) != 0) {
        if (first) {
            r.line_pos = std::strncmp(r.line, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
            first = false;
        }
        if (std::strcmp(Next_input_token(&r), "Eng") != 0) continue;
        const std::string name = Next_input_token(&r);
        const bool message = count >= FIRST_MESSAGE_PHRASE;
        if (name.size() < 5 || name.compare(0, 4, message ? "MPH_" : "FPH_") != 0) {
            std::fprintf(stderr, "phrase_compiler: %s: phrase %d is named %s\n", path, count,
                         name.c_str());
            File_close(fd);
            return false;
        }
        (message ? message_names : field_names).append(name.c_str() + 4).push_back('\0');
        ++count;
    }
    File_close(fd);
    if (count != PHRASE_COUNT) {
        std::fprintf(stderr, "phrase_compiler: %s holds %d phrases, not %d\n", path, count,
                     int(PHRASE_COUNT));
        return false;
    }
    return true;
}

// Appends text as the bytes of a C++ string literal (octal escapes for anything unusual).
void Put_literal_bytes(std::string& out, const char* text, size_t len)
{
    char esc[8];
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (c >= 32 && c < 127 && c != '?') {
            out.push_back(char(c));
        } else {
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
        }
    }
}

// The blob of one language and id range: each text in UTF-8 and its terminator, then for
// English the width tag; an empty text where a foreign entry is a fallback.
std::string Blob(int lang, int first, int last)
{
    std::string out;
    static char buffer[8192];
    for (int id = first; id <= last; ++id) {
        out += "\n    \"";
        if (lang == 0 || !Phrase_is_fallback(uint16_t(id), uint8_t(lang))) {
            const char* text = Get_phrase_lang(uint16_t(id), uint8_t(lang));
            const int len = int(strnlen(text, sizeof buffer / 3));
            std::memcpy(buffer, text, size_t(len));
            const int n = Lcd_to_utf8_in_place(buffer, len, int(sizeof buffer));
            Put_literal_bytes(out, buffer, size_t(n));
        }
        out += "\\0";
        if (lang == 0) {
            const int tag = Phrase_width_tag(uint16_t(id));
            if (tag >= 0) {
                const char t[3] = {'|', char('0' + tag), 0};
                Put_literal_bytes(out, t, 2);
            }
        }
        out += "\"";
    }
    return out;
}

std::string Pool(const std::string& names)
{
    std::string out;
    for (size_t i = 0; i < names.size();) {
        const size_t len = std::strlen(names.c_str() + i);
        out += "\n    \"";
        Put_literal_bytes(out, names.c_str() + i, len);
        out += "\\0\"";
        i += len + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: phrase_compiler PHRASES.TBL OUT.CPP\n");
        return 2;
    }
    // The phrase file lives in the sources, outside any data folder: allow its folder.
    std::string folder = argv[1];
    const size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    platform::Fs_allow_root(folder);
    if (!Collect_names(argv[1])) return 1;
    names_only.field_names = field_names.c_str();
    names_only.message_names = message_names.c_str();
    compiled_phrases = &names_only;  // names only: every text is "?" until the reload
    Build_moi_names();
    if (Reload_phrases(argv[1], 1) != 0) {
        std::fprintf(stderr, "phrase_compiler: %s was refused\n", argv[1]);
        return 1;
    }

    std::string out =
        "// Generated by the phrase compiler from Mmi/phrases.tbl; do not edit.\n"
        "#include \"text/phrase_source.h\"\n\nnamespace {\n";
    for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang) {
        out += "\nconst char field_" + std::to_string(lang) + "[] =" +
               Blob(lang, 0, FIRST_MESSAGE_PHRASE - 1) + ";\n";
        out += "\nconst char message_" + std::to_string(lang) + "[] =" +
               Blob(lang, FIRST_MESSAGE_PHRASE, LAST_PHRASE_ID) + ";\n";
    }
    out += "\nconst char field_names[] =" + Pool(field_names) + ";\n";
    out += "\nconst char message_names[] =" + Pool(message_names) + ";\n";
    out += "\nconst phrase_source_data data = {\n    {";
    for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang)
        out += std::string(lang ? ", " : "") + "field_" + std::to_string(lang);
    out += "},\n    {";
    for (int lang = 0; lang < PHRASE_LANGUAGES; ++lang)
        out += std::string(lang ? ", " : "") + "message_" + std::to_string(lang);
    out += "},\n    field_names,\n    message_names,\n};\n\n}  // namespace\n\n"
           "const phrase_source_data* compiled_phrases = &data;\n";

    return Write_generated_file("phrase_compiler", argv[2], out);
}
