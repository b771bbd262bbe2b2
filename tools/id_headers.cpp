// The id generator: the object ids that code names, made from the data that defines them.
//
//   id_headers PHRASES.TBL PHRASE_LISTS.TBL SCREEN_NUMBERS.TBL SCREEN_FOLDER OUT_FOLDER
//
// Writes into OUT_FOLDER:
//   ids/field_phrases.h    FPH_ names of the phrase file's field phrases (ids 1-3262)
//   ids/message_phrases.h  MPH_ names of its message phrases (ids 3263-3533)
//   ids/phrase_lists.h     LIS_ names of the phrase lists (ids 6305-6596)
//   ids/screens.h          SCN_GG_NNNN of every screen that has a description file, and
//                          SCN_NAME of every screen the screen number file names
//   id_tables.cpp          the phrase-list records, the list name pool, and the group,
//                          number and name of every screen id
// A phrase's id is its place in the phrase file (English lines in order, from 0); a list's
// its line in the list file from 6305; a screen's the line of its "GG-NNNN" in the screen
// number file from 5616; a screen's name the optional second word of that line. Each output is written only when its content changes, so editing a
// phrase text or a screen rebuilds nothing that includes the headers.
//
// The program reads plain text only and links nothing of the firmware: the firmware includes
// what it writes.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "Mmi/moi.h"
#include "platform/files.h"

namespace {

constexpr int PHRASE_IDS = FIRST_VIF;  // ids 0..3533

bool Fail(const std::string& what)
{
    std::fprintf(stderr, "id_headers: %s\n", what.c_str());
    return false;
}

bool Is_identifier(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (const char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

bool Read_lines(const std::string& path, std::vector<std::string>* lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot open " + path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
    }
    if (!lines->empty() && lines->front().compare(0, 3, "\xEF\xBB\xBF") == 0)
        lines->front().erase(0, 3);
    return true;
}

// The first blank-separated word of line from pos on; pos moves past it.
std::string Word(const std::string& line, size_t* pos)
{
    size_t p = line.find_first_not_of(" \t", *pos);
    if (p == std::string::npos) {
        *pos = line.size();
        return "";
    }
    const size_t end = line.find_first_of(" \t", p);
    *pos = end == std::string::npos ? line.size() : end;
    return line.substr(p, *pos - p);
}

bool Is_data_line(const std::string& line)
{
    const size_t p = line.find_first_not_of(" \t");
    return p != std::string::npos && line.compare(p, 2, "//") != 0;
}

// The names of phrase ids 0..3533: the second word of every line that starts with "Eng".
bool Read_phrase_names(const std::string& path, std::vector<std::string>* names)
{
    std::vector<std::string> lines;
    if (!Read_lines(path, &lines)) return false;
    for (const std::string& line : lines) {
        size_t pos = 0;
        if (Word(line, &pos) != "Eng") continue;
        names->push_back(Word(line, &pos));
    }
    if (names->size() != size_t(PHRASE_IDS))
        return Fail(path + " holds " + std::to_string(names->size()) + " phrases, not " +
                    std::to_string(PHRASE_IDS));
    std::set<std::string> seen;
    for (size_t id = 1; id < names->size(); ++id) {
        const std::string& n = (*names)[id];
        const char* prefix = id < FIRST_MPH ? "FPH_" : "MPH_";
        if (n.compare(0, 4, prefix) != 0 || !Is_identifier(n) || n.size() < 5)
            return Fail(path + ": phrase " + std::to_string(id) + " is named " + n);
        if (!seen.insert(n).second) return Fail(path + ": two phrases are named " + n);
    }
    return true;
}

struct list_line {
    std::string name;
    int first = 0;
    std::vector<int> phrases;
};

bool Read_lists(const std::string& path, std::vector<list_line>* lists)
{
    std::vector<std::string> lines;
    if (!Read_lines(path, &lines)) return false;
    std::set<std::string> seen;
    std::set<long> taken;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (!Is_data_line(lines[n])) continue;
        const std::string where = path + ":" + std::to_string(n + 1) + ": ";
        list_line l;
        size_t pos = 0;
        l.name = Word(lines[n], &pos);
        if (l.name.compare(0, 4, "LIS_") != 0 || l.name.size() < 5 || !Is_identifier(l.name))
            return Fail(where + "a list name starts with LIS_, not " + l.name);
        if (!seen.insert(l.name).second) return Fail(where + "two lists are named " + l.name);
        std::vector<long> numbers;
        for (std::string w = Word(lines[n], &pos); !w.empty(); w = Word(lines[n], &pos)) {
            char* end = nullptr;
            const long v = std::strtol(w.c_str(), &end, 10);
            if (*end != 0 || v < 0 || v > 65535) return Fail(where + "not a number: " + w);
            numbers.push_back(v);
        }
        if (numbers.size() < 2) return Fail(where + "a list needs its first value and a phrase");
        l.first = int(numbers[0]);
        for (size_t k = 1; k < numbers.size(); ++k) {
            if (numbers[k] >= PHRASE_IDS) return Fail(where + "no phrase has id " + std::to_string(numbers[k]));
            l.phrases.push_back(int(numbers[k]));
        }
        lists->push_back(l);
    }
    if (lists->size() != size_t(COUNT_LIS))
        return Fail(path + " holds " + std::to_string(lists->size()) + " lists, not " +
                    std::to_string(COUNT_LIS));
    return true;
}

// "GG-NNNN" into group x 10000 + number, or -1.
long Screen_key(const std::string& s)
{
    if (s.size() != 7 || s[2] != '-') return -1;
    for (int i : {0, 1, 3, 4, 5, 6})
        if (!std::isdigit(static_cast<unsigned char>(s[size_t(i)]))) return -1;
    return std::stol(s.substr(0, 2)) * 10000 + std::stol(s.substr(3));
}

// A screen name: upper-case words joined by underscores, not one of the names the screen
// engine already gives (SCN_FIRST, SCN_LAST, SCN_COUNT) nor of the form GG_NNNN.
bool Is_screen_name(const std::string& s)
{
    if (s.empty() || !std::isupper(static_cast<unsigned char>(s[0]))) return false;
    for (const char c : s)
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return s != "FIRST" && s != "LAST" && s != "COUNT";
}

// The "GG-NNNN [NAME]" lines of the screen number file: keys unique, names unique. A line's place
// is its screen id, so the keys need not ascend: a spare line may take any number.
bool Read_screen_keys(const std::string& path, std::vector<long>* keys, std::vector<std::string>* names)
{
    std::vector<std::string> lines;
    if (!Read_lines(path, &lines)) return false;
    std::set<std::string> seen;
    std::set<long> taken;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (!Is_data_line(lines[n])) continue;
        const std::string where = path + ":" + std::to_string(n + 1) + ": ";
        size_t pos = 0;
        const std::string w = Word(lines[n], &pos);
        const long key = Screen_key(w);
        const std::string name = Word(lines[n], &pos);
        if (key < 0 || !Word(lines[n], &pos).empty())
            return Fail(where + "not GG-NNNN NAME: " + lines[n]);
        if (!taken.insert(key).second) return Fail(where + w + " is on two lines");
        if (!name.empty() && !Is_screen_name(name))
            return Fail(where + "a screen name is upper-case words joined by underscores, not " + name);
        if (!name.empty() && !seen.insert(name).second) return Fail(where + "two screens are named " + name);
        keys->push_back(key);
        names->push_back(name);
    }
    if (keys->size() != size_t(COUNT_SCN))
        return Fail(path + " holds " + std::to_string(keys->size()) + " screens, not " +
                    std::to_string(COUNT_SCN));
    return true;
}

// The keys of the "GG-NNNN.scr" files of folder (extension in any case).
bool Read_screen_files(const std::string& folder, std::set<long>* found)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return Fail("cannot open the folder " + folder);
    while (const dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() != 11) continue;
        std::string ext = name.substr(7);
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".scr") continue;
        const long key = Screen_key(name.substr(0, 7));
        if (key >= 0) found->insert(key);
    }
    closedir(dir);
    return true;
}

std::string Id_header(const char* what, const char* source,
                      const std::vector<std::pair<std::string, int>>& ids)
{
    std::string out = std::string("// ") + what + ".\n// Generated from " + source +
                      "; do not edit.\n#pragma once\n\n#include <cstdint>\n\n";
    for (const auto& [name, id] : ids)
        out += "inline constexpr uint16_t " + name + " = " + std::to_string(id) + ";\n";
    return out;
}

std::string Tables(const std::vector<list_line>& lists, const std::vector<long>& keys,
                   const std::vector<std::string>& names)
{
    std::string out =
        "// Generated by the id generator from Mmi/phrase_lists.tbl and Mmi/screen_numbers.tbl;\n"
        "// do not edit.\n"
        "#include \"Mmi/moi_names.h\"\n"
        "#include \"Mmi/screen_numbers.h\"\n"
        "#include \"text/phrase_lists_data.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < lists.size(); ++i) {
        out += "const uint16_t l" + std::to_string(FIRST_LIS + i) + "[] = {";
        for (size_t k = 0; k < lists[i].phrases.size(); ++k)
            out += (k ? ", " : "") + std::to_string(lists[i].phrases[k]);
        out += "};\n";
    }
    out += "\n}  // namespace\n\nconst phrase_list_rec phrase_list_table[PHRASE_LIST_COUNT] = {\n";
    for (size_t i = 0; i < lists.size(); ++i)
        out += "    {" + std::to_string(lists[i].phrases.size()) + ", " +
               std::to_string(lists[i].first) + ", l" + std::to_string(FIRST_LIS + i) + "},\n";
    out += "};\n\nconst char moi_pool_lis[] =";
    for (const list_line& l : lists) out += "\n    \"" + l.name.substr(4) + "\\0\"";
    out += ";\n\nconst uint32_t screen_number_keys[SCREEN_NUMBER_COUNT] = {";
    for (size_t i = 0; i < keys.size(); ++i)
        out += (i % 8 == 0 ? "\n    " : " ") + std::to_string(keys[i]) + ",";
    out += "\n};\n\nconst char* const screen_number_names[SCREEN_NUMBER_COUNT] = {";
    for (const std::string& n : names) out += "\n    \"" + n + "\",";
    out += "\n};\n";
    return out;
}

// Writes text to path unless the file already holds exactly that text, through the platform's
// one safe writer (temporary file, flush, rename, folder flush). The tool links only the
// platform layer: the firmware's file layer is built after the headers it writes.
bool Write_if_changed(const std::string& path, const std::string& text)
{
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::ostringstream held;
        held << old.rdbuf();
        if (held.str() == text) return true;
    }
    const platform::Fs_replace_writer writer{
        [](int fd, void* ctx) {
            const std::string& t = *static_cast<const std::string*>(ctx);
            return t.empty() || platform::Fs_write(fd, t.data(), t.size()) == int64_t(t.size());
        },
        const_cast<std::string*>(&text), nullptr};
    const int result = platform::Fs_replace(path, platform::PATH_HOST, writer);
    if (result != platform::REPLACED && result != platform::REPLACED_UNSYNCED)
        return Fail("cannot write " + path);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: id_headers PHRASES.TBL PHRASE_LISTS.TBL SCREEN_NUMBERS.TBL "
                             "SCREEN_FOLDER OUT_FOLDER\n");
        return 2;
    }
    std::vector<std::string> phrases;
    std::vector<list_line> lists;
    std::vector<long> keys;
    std::vector<std::string> names;
    std::set<long> files;
    if (!Read_phrase_names(argv[1], &phrases) || !Read_lists(argv[2], &lists) ||
        !Read_screen_keys(argv[3], &keys, &names) || !Read_screen_files(argv[4], &files))
        return 1;

    std::vector<std::pair<std::string, int>> fph, mph, lis, scn;
    for (int id = 1; id < PHRASE_IDS; ++id) (id < FIRST_MPH ? fph : mph).emplace_back(phrases[size_t(id)], id);
    for (size_t i = 0; i < lists.size(); ++i) lis.emplace_back(lists[i].name, int(FIRST_LIS + i));
    const std::set<long> known(keys.begin(), keys.end());
    for (const long key : files) {
        if (known.count(key)) continue;
        char file[16];
        std::snprintf(file, sizeof file, "%02ld-%04ld.scr", key / 10000 % 100, key % 10000);
        Fail(std::string("no screen id has the group and number of ") + file);
        return 1;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!files.count(keys[i])) continue;
        char name[16];
        std::snprintf(name, sizeof name, "SCN_%02ld_%04ld", keys[i] / 10000 % 100, keys[i] % 10000);
        scn.emplace_back(name, int(FIRST_SCN + i));
    }
    for (size_t i = 0; i < keys.size(); ++i)
        if (!names[i].empty()) scn.emplace_back("SCN_" + names[i], int(FIRST_SCN + i));

    const std::string out = argv[5];
    mkdir(out.c_str(), 0755);
    mkdir((out + "/ids").c_str(), 0755);
    const bool ok =
        Write_if_changed(out + "/ids/field_phrases.h",
                         Id_header("Field phrase ids by name", "Mmi/phrases.tbl", fph)) &&
        Write_if_changed(out + "/ids/message_phrases.h",
                         Id_header("Message phrase ids by name", "Mmi/phrases.tbl", mph)) &&
        Write_if_changed(out + "/ids/phrase_lists.h",
                         Id_header("Phrase list ids by name", "Mmi/phrase_lists.tbl", lis)) &&
        Write_if_changed(out + "/ids/screens.h",
                         Id_header("Ids of the screens: by group and number those that Mmi/screens describes, "
                                   "and by name those that the screen number file names",
                                   "Mmi/screen_numbers.tbl and the screen files", scn)) &&
        Write_if_changed(out + "/id_tables.cpp", Tables(lists, keys, names));
    return ok ? 0 : 1;
}
