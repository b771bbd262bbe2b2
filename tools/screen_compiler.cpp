// The screen compiler: turns the project's screen description files into the screen table.
//
//   screen_compiler SCREEN_FOLDER OUT.CPP [INDEX.MD]
//
// Every "GG-NNNN.scr" of the folder is read with the firmware's own reader, so the build
// refuses exactly what the controller's reader refuses; the file's name must agree with the
// group and number inside it, and the pair must be one of the screen ids. The records are
// packed into the byte lists the screen engine unpacks, and the table maps every screen id to
// its record (null where no file describes it yet). The compiler links the firmware without a
// screen table, so it defines an empty one itself.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Database/pdef.h"
#include "Mmi/moi.h"
#include "Mmi/screen_files.h"
#include "Mmi/screen_numbers.h"
#include "Mmi/screens.h"
#include "kernel/text_utils.h"
#include "platform/files.h"
#include "text/phrases.h"
#include "tools/generated_output.h"

const screen_rec* const* compiled_screen_table = nullptr;
extern const int compiled_screen_count = 0;

namespace {

struct compiled {
    std::string file;
    std::string description;  // the file's text before its generator marker
    screen_source src;
    std::vector<uint8_t> texts, fields;
};

bool Source_name(const char* name, int* group, int* number)
{
    // "GG-NNNN.scr", the extension in any case.
    if (std::strlen(name) != 11 || name[2] != '-' || name[7] != '.') return false;
    for (int i : {0, 1, 3, 4, 5, 6})
        if (name[i] < '0' || name[i] > '9') return false;
    char ext[4] = {name[8], name[9], name[10], 0};
    for (char& ch : ext) ch = char(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    if (std::strcmp(ext, "scr") != 0) return false;
    *group = (name[0] - '0') * 10 + (name[1] - '0');
    *number = std::atoi(std::string(name + 3, 4).c_str());
    return true;
}

void Put_literal(std::string& out, const char* text)
{
    char esc[8];
    out.push_back('"');
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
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
    out.push_back('"');
}

void Put_bytes(std::string& out, const std::string& name, const std::vector<uint8_t>& bytes)
{
    out += "const uint8_t " + name + "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += i % 16 == 0 ? "\n    " : " ";
        out += std::to_string(bytes[i]) + ",";
    }
    out += "\n};\n";
}

// "GG-NNNN NAME" of a screen id (the name where the screen number table gives one), or
// "(none)" for 0 and the number itself outside the table.
std::string Screen_label(uint16_t id)
{
    if (id == 0) return "(none)";
    if (id < SCN_FIRST || id >= SCN_FIRST + SCREEN_NUMBER_COUNT) return std::to_string(id);
    const uint32_t key = screen_number_keys[id - SCN_FIRST];
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%04u", unsigned(key / 10000), unsigned(key % 10000));
    const char* name = screen_number_names[id - SCN_FIRST];
    return std::string(text) + (*name ? std::string(" ") + name : "");
}

std::string Name(uint16_t id)
{
    char name[MOI_NAME_SIZE];
    return Moi_to_name(name, id);
}

// A cell of a markdown table: "|" escaped, line ends as blanks.
std::string Cell(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '|') out += "\\|";
        else if (c == '\n' || c == '\r') out += ' ';
        else out += c;
    }
    return out;
}

// What a text or line shows: the English phrase in quotes with its name, or the member or
// icon that gives it.
std::string Shown_text(uint16_t object, uint16_t gef)
{
    std::string out;
    if (object != 0 && object < FIRST_VIF) {
        // The phrase is in the LCD character set ("Espa\xf1ol"); the page is UTF-8.
        char text[4 * 256] = {};
        const int length = int(strnlen(Get_phrase_lang(object, LANG_ENGLISH), 255));
        std::memcpy(text, Get_phrase_lang(object, LANG_ENGLISH), size_t(length));
        const int written = Lcd_to_utf8_in_place(text, length, int(sizeof text) - 1);
        out = "\"" + std::string(text, size_t(written)) + "\" (" + Name(object) + ")";
    } else if (object != 0) {
        out = Name(object);
    }
    if (gef != 0) out += (out.empty() ? "" : ", ") + Name(gef);
    return out;
}

// The text of the source file before its generator marker ("/*** ..."), lines joined.
std::string Description(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    const size_t marker = text.find("/***");
    text = text.substr(0, marker == std::string::npos ? 0 : marker);
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == '\r') continue;
        if (c == '\n' || c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string Index(const std::map<uint16_t, compiled>& screens)
{
    std::string out =
        "# Screen index\n\n"
        "Generated by the screen compiler from Mmi/screens/*.scr and Mmi/screen_numbers.tbl; do not edit.\n"
        "The build writes it beside the screen tables; copy it here with\n"
        "`cmake --build build/asan --target screen_index`. For each screen: its group and number,\n"
        "its name (code uses `SCN_` and the name), its id and title; its entry, key and exit\n"
        "functions and next page; then every text and line by row and column. A line's text is\n"
        "its phrase, the get function (GEF) that writes it and the parameter it shows; `cursor`\n"
        "marks the lines the cursor lands on (Up and Down follow the `d=` neighbours of the file);\n"
        "`members` are the condition (VIF, `yes_func` left out), put (PUF) and action (ARF)\n"
        "functions the line calls; `link` is the screen Enter opens. docs/key_to_screen.md tells\n"
        "how to read it.\n";
    for (const auto& [id, c] : screens) {
        const screen_source& s = c.src;
        out += "\n## " + Screen_label(id) + " (" + std::to_string(id) + "): " + s.title + "\n\n";
        if (!c.description.empty()) out += c.description + "\n\n";
        std::string calls;
        if (s.enf) calls += "entry " + Name(s.enf);
        if (s.kef) calls += (calls.empty() ? "" : ", ") + std::string("keys ") + Name(s.kef);
        if (s.exf) calls += (calls.empty() ? "" : ", ") + std::string("exit ") + Name(s.exf);
        if (s.next_page) calls += (calls.empty() ? "" : ", ") + std::string("next page ") + Screen_label(s.next_page);
        if (!calls.empty()) out += calls + ".\n\n";
        struct row_line {
            int row, col, order;
            std::string text;
        };
        std::vector<row_line> rows;
        for (int i = 0; i < s.text_count; ++i) {
            const screen_text& t = s.texts[i];
            if (t.phrase <= 3) continue;  // placeholders are not painted
            rows.push_back({t.row, t.column, i,
                            "| " + std::to_string(t.row) + " | " + std::to_string(t.column) + " | | " +
                                Cell(Shown_text(t.phrase, 0)) + " | | |"});
        }
        for (int i = 0; i < s.field_count; ++i) {
            const screen_field& f = s.fields[i];
            std::string members;
            const uint16_t yes = Name_to_moi("VIF_yes_func");
            for (const uint16_t m : {f.vif == yes ? uint16_t(0) : f.vif, f.puf, f.arf})
                if (m) members += (members.empty() ? "" : ", ") + Name(m);
            std::string text = Shown_text(f.object, f.gef);
            if (const int pidx = f.pnum ? Db_pidx(f.pnum) : -1; pidx >= 0)
                text += std::string(text.empty() ? "" : ", ") + "parameter " + Pdef_name(pidx);
            rows.push_back({f.row, f.column, 1000 + i,
                            "| " + std::to_string(f.row) + " | " + std::to_string(f.column) + " | " +
                                (f.n ? "cursor" : "") + " | " + Cell(text) + " | " +
                                Cell(members) + " | " + (f.link ? Cell(Screen_label(f.link)) : "") + " |"});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const row_line& a, const row_line& b) {
            return a.row != b.row ? a.row < b.row : a.col != b.col ? a.col < b.col : a.order < b.order;
        });
        if (rows.empty()) continue;
        out += "| row | col | | text | members | link |\n|---|---|---|---|---|---|\n";
        for (const row_line& r : rows) out += r.text + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: screen_compiler SCREEN_FOLDER OUT.CPP [INDEX.MD]\n");
        return 2;
    }
    const std::string folder = argv[1];
    platform::Fs_allow_root(folder);
    Build_moi_names();

    std::map<uint16_t, compiled> screens;
    platform::Fs_find_data found{};
    const int search = platform::Fs_find_first(folder + "/*.scr", &found);
    bool failed = false;
    for (int more = search; more >= 0; more = platform::Fs_find_next(search, &found)) {
        int group = 0, number = 0;
        if (!Source_name(found.name, &group, &number)) {
            std::fprintf(stderr, "screen_compiler: %s is not named GG-NNNN.scr\n", found.name);
            failed = true;
            continue;
        }
        char scn[16];
        std::snprintf(scn, sizeof scn, "SCN_%02d_%04d", group, number);
        const mmi_object_id id = Name_to_moi(scn);
        if (id == 0) {
            std::fprintf(stderr, "screen_compiler: %s: no screen id is %s\n", found.name, scn);
            failed = true;
            continue;
        }
        compiled& c = screens[id];
        c.file = folder + "/" + found.name;
        c.description = Description(c.file);
        if (Read_screen_source(c.file.c_str(), &c.src) != SCREEN_FILE_OK) {
            failed = true;
            continue;
        }
        if (c.src.group != group || c.src.number != number) {
            std::fprintf(stderr, "screen_compiler: %s describes screen %02d-%04d\n", found.name,
                         c.src.group, c.src.number);
            failed = true;
            continue;
        }
        c.texts.resize(size_t(c.src.text_count) * 9 + 1);
        c.fields.resize(size_t(c.src.field_count) * 40 + 1);
        const int nt = Pack_screen_texts(c.src.texts, c.src.text_count, c.texts.data(), int(c.texts.size()));
        const int nf = Pack_screen_fields(c.src.fields, c.src.field_count, c.fields.data(), int(c.fields.size()));
        if (nt < 0 || nf < 0) {
            std::fprintf(stderr, "screen_compiler: %s cannot be packed\n", found.name);
            failed = true;
            continue;
        }
        c.texts.resize(size_t(nt));
        c.fields.resize(size_t(nf));
    }
    if (search >= 0) platform::Fs_find_close(search);
    if (failed) return 1;
    if (screens.count(SCN_FIRST) == 0) {  // the main menu is the first screen id
        std::fprintf(stderr, "screen_compiler: %s holds no main menu (00-0001.scr)\n", argv[1]);
        return 1;
    }

    std::string out =
        "// Generated by the screen compiler from Mmi/screens/*.scr; do not edit.\n"
        "#include \"Mmi/screen_files.h\"\n\nnamespace {\n";
    for (const auto& [id, c] : screens) {
        const std::string n = std::to_string(id);
        out += "\n";
        if (!c.texts.empty()) Put_bytes(out, "texts_" + n, c.texts);
        if (!c.fields.empty()) Put_bytes(out, "fields_" + n, c.fields);
        const screen_source& s = c.src;
        out += "const screen_rec screen_" + n + " = {" +
               (c.texts.empty() ? "nullptr" : "texts_" + n) + ", " +
               (c.fields.empty() ? "nullptr" : "fields_" + n) + ", " + std::to_string(s.start_line) +
               ", " + std::to_string(s.group) + ", " + std::to_string(s.number) + ", " +
               std::to_string(s.text_count) + ", " + std::to_string(s.field_count) + ", " +
               std::to_string(s.u_flag) + ", " + std::to_string(s.attribute) + ", ";
        Put_literal(out, s.title);
        out += ", " + std::to_string(s.next_page) + ", " + std::to_string(s.enf) + ", " +
               std::to_string(s.kef) + ", " + std::to_string(s.exf) + ", " +
               std::to_string(c.texts.size()) + ", " + std::to_string(c.fields.size()) + "};\n";
    }
    out += "\nconst screen_rec* const table[SCN_COUNT] = {";
    for (int i = 0; i < SCN_COUNT; ++i) {
        const auto it = screens.find(uint16_t(SCN_FIRST + i));
        out += i % 8 == 0 ? "\n    " : " ";
        out += it == screens.end() ? "nullptr," : "&screen_" + std::to_string(it->first) + ",";
    }
    out += "\n};\n\n}  // namespace\n\n"
           "const screen_rec* const* compiled_screen_table = table;\n"
           "extern const int compiled_screen_count = SCN_COUNT;\n";

    const int result = Write_generated_file("screen_compiler", argv[2], out);
    if (result != 0 || argc < 4) return result;
    return Write_generated_file("screen_compiler", argv[3], Index(screens));
}
