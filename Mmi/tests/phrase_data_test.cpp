// The phrase data as shipped: every phrase that a screen, a phrase list or the source code
// uses has its English text; every translation in the phrase file has the English text's
// conversions, fits the room its English line allows, uses only characters its language may
// show and that have a glyph; every screen has a title phrase of its own.
//
// The texts are read from Mmi/phrases.tbl itself (the compiled table drops a translation whose
// conversions differ, so the file is where such a fault shows) and from the compiled tables;
// the source tree is found beside this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Mmi/fonts.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/moi.h"
#include "text/phrase_lists_data.h"
#include "text/phrases.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "testsupport/source_dir.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace phrase_data_test_file {

namespace {

namespace fs = std::filesystem;

fs::path Source_root() { return Source_dir(); }

// ---- The phrase file ------------------------------------------------------------------------

struct file_phrase {
    std::string name;
    int id = 0;
    int tag = -1;                                 // blanks before the English "|", -1 none
    std::string text[PHRASE_LANGUAGES];           // UTF-8, escapes resolved
    bool present[PHRASE_LANGUAGES] = {};          // a line of that language exists
};

std::string Unescape(const std::string& quoted)
{
    std::string out;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '\\' && i + 2 < quoted.size()) {
            c = quoted[++i];
            if (c == 'n') c = '\n';
            else if (c == 't') c = '\t';
        }
        out.push_back(c);
    }
    return out;
}

// The phrase lines of the file: tag, name, quoted text and for English an optional "|"
// after some blanks; "..." lines continue the previous text.
std::vector<file_phrase> Read_phrase_file(std::string* error)
{
    std::ifstream in(Source_root() / "Mmi" / "phrases.tbl", std::ios::binary);
    std::vector<file_phrase> out;
    if (!in) {
        *error = "cannot open Mmi/phrases.tbl";
        return out;
    }
    std::string line;
    int lang = -1;
    while (std::getline(in, line)) {
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (open == std::string::npos || close == open) continue;
        std::istringstream words(line.substr(0, open));
        std::string tag, name;
        words >> tag >> name;
        const std::string text = Unescape(line.substr(open, close - open + 1));
        if (tag == "...") {
            if (out.empty() || lang < 0) {
                *error = "continuation without a phrase: " + line;
                return out;
            }
            out.back().text[lang] += text;
            continue;
        }
        lang = -1;
        for (int l = 0; l < PHRASE_LANGUAGES; ++l)
            if (tag == Phrase_language_tag(l)) lang = l;
        if (lang < 0) continue;
        if (lang == 0) {
            file_phrase p;
            p.name = name;
            p.id = int(out.size());
            const std::string rest = line.substr(close + 1);
            const size_t bar = rest.find('|');
            if (bar != std::string::npos) p.tag = int(bar);
            out.push_back(p);
        } else if (out.empty() || out.back().name != name) {
            *error = "foreign line away from its English line: " + line;
            return out;
        }
        out.back().text[lang] = text;
        out.back().present[lang] = true;
    }
    return out;
}

// Decodes UTF-8; false on a malformed sequence.
bool Code_points(const std::string& s, std::vector<unsigned>* out)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : -1;
        if (more < 0 || i + size_t(more) >= s.size()) return false;
        unsigned cp = more == 0 ? c : more == 1 ? (c & 0x1F) : (c & 0x0F);
        for (int k = 1; k <= more; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out->push_back(cp);
        i += size_t(more) + 1;
    }
    return true;
}

// Columns of the widest line: a one-byte character takes one, a two-byte character two.
int Widest_line(const std::vector<unsigned>& cps)
{
    int widest = 0, width = 0;
    for (unsigned cp : cps) {
        if (cp == '\n') width = 0;
        else width += cp < 256 ? 1 : 2;
        widest = std::max(widest, width);
    }
    return widest;
}

// Why the code point cannot stand in a text of the language, or "" when it can: a one-byte
// character must be shown and be one of the language's (or one that no language types, such
// as brackets; English may show any), a two-byte character must belong to the language's pages and have a glyph.
std::string Character_fault(unsigned cp, int lang)
{
    if (cp == '\n' || cp == '\t') return "";
    if (cp < 256) {
        const auto& e = lcd_charset[cp];
        if (e[LCD_CHARSET_KIND] != LCD_KIND_CHAR) return "not shown on the LCD";
        // English texts may name the other languages in their own spelling ("Español").
        if (lang > 0 && e[LCD_CHARSET_MASK] != 0 && (e[LCD_CHARSET_MASK] & (1u << lang)) == 0)
            return "not a character of this language";
        return "";
    }
    const uint16_t code = Lcd_code_of_code_point(cp);
    if (code == 0) return "outside the LCD character set";
    const uint8_t lead = uint8_t(code >> 8);
    if ((lcd_charset[lead][LCD_CHARSET_MASK] & (1u << lang)) == 0) return "not a character of this language";
    if (Font_dbcs_index(code) < 1) return "no glyph in the two-byte font";
    // The second byte '%' would read as a conversion where the phrase serves as a format.
    if ((code & 0xFF) == '%') return "second byte reads as a conversion";
    return "";
}

// The conversions of a printf format, each as its length modifiers and letter ("*" for a
// star width or precision); "%%" is no conversion.
std::vector<std::string> Conversions(const std::string& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        if (++i < s.size() && s[i] == '%') continue;
        while (i < s.size() && std::strchr("-+ #0", s[i])) ++i;
        for (int part = 0; part < 2; ++part) {
            if (i < s.size() && s[i] == '*') {
                out.push_back("*");
                ++i;
            }
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
            if (part == 0 && i < s.size() && s[i] == '.') ++i;
            else break;
        }
        std::string conv;
        while (i < s.size() && std::strchr("hlLqjzt", s[i])) conv.push_back(s[i++]);
        conv.push_back(i < s.size() ? s[i] : '?');
        out.push_back(conv);
    }
    return out;
}

std::string Joined(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v) out += "%" + s + " ";
    return out;
}

class PhraseData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Build_moi_names();
        Register_compiled_screens();
        std::string error;
        file = Read_phrase_file(&error);
        file_error = error;
    }
    // Other tests reload phrases; every test here starts from the compiled table.
    void SetUp() override
    {
        Reset_mo_buffer();
        Build_phrase_table();
    }
    static std::vector<file_phrase> file;
    static std::string file_error;
};
std::vector<file_phrase> PhraseData::file;
std::string PhraseData::file_error;

TEST_F(PhraseData, FileHoldsEveryPhraseInIdOrder)
{
    ASSERT_EQ(file_error, "");
    ASSERT_EQ(file.size(), size_t(PHRASE_COUNT));
    for (const file_phrase& p : file) {
        if (p.id == 0) continue;
        EXPECT_EQ(Name_to_moi(p.name.c_str()), p.id) << p.name;
    }
}

// A spare id is named for its number and holds "?"; every other phrase has a text.
TEST_F(PhraseData, SpareIdsAreNamedAndHoldTheQuestionMark)
{
    for (const file_phrase& p : file) {
        if (p.id == 0) continue;
        const bool spare = p.text[0] == "?";
        char name[24];
        std::snprintf(name, sizeof name, "%s_SPARE_%04d", p.id < FIRST_MESSAGE_PHRASE ? "FPH" : "MPH", p.id);
        EXPECT_EQ(spare, p.name == name) << p.name << " \"" << p.text[0] << "\"";
        if (spare) {
            for (int l = 1; l < PHRASE_LANGUAGES; ++l) EXPECT_FALSE(p.present[l]) << p.name << " " << l;
        }
    }
}

// Every translation: the English conversions, the room of the English line, the language's
// own characters with glyphs, and loaded as it stands (not dropped to the English text).
TEST_F(PhraseData, TranslationsFitTheirEnglishText)
{
    ASSERT_EQ(file.size(), size_t(PHRASE_COUNT));
    int checked = 0;
    for (const file_phrase& p : file) {
        std::vector<unsigned> english;
        ASSERT_TRUE(Code_points(p.text[0], &english)) << p.name;
        const int english_width = Widest_line(english);
        // A tagged text may grow by its tag; any other may not grow past the LCD's 40
        // columns (desktop texts longer than that in English keep their English width).
        const int room = p.tag >= 0 ? english_width + p.tag : std::max(english_width, int(LCD_COLS));
        const std::vector<std::string> english_conversions = Conversions(p.text[0]);
        for (int l = 0; l < PHRASE_LANGUAGES; ++l) {
            if (!p.present[l] || (l > 0 && p.text[l].empty())) continue;
            const std::string where = p.name + " " + Phrase_language_tag(l);
            std::vector<unsigned> cps;
            ASSERT_TRUE(Code_points(p.text[l], &cps)) << where;
            for (unsigned cp : cps) {
                const std::string fault = Character_fault(cp, l);
                EXPECT_EQ(fault, "") << where << ": U+" << std::hex << cp;
            }
            if (l == 0) {
                if (p.id > 0 && p.id < FIRST_MESSAGE_PHRASE) {
                    EXPECT_LE(english_width, LCD_COLS) << where;
                }
                continue;
            }
            ++checked;
            EXPECT_LE(Widest_line(cps), room) << where << ": \"" << p.text[l] << "\"";
            EXPECT_EQ(Joined(Conversions(p.text[l])), Joined(english_conversions)) << where;
            // A translation equal to the English text may share its entry; any other is loaded.
            if (p.text[l] != p.text[0]) {
                EXPECT_FALSE(Phrase_is_fallback(uint16_t(p.id), uint8_t(l))) << where << " was not loaded";
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// ---- What uses phrases ------------------------------------------------------------------------

// The functions whose arguments name phrases by number.
const char* const phrase_functions[] = {
    "Get_phrase",      "Get_phrase_lang",     "Show_phrase_msg",      "Show_phrase_centered",
    "Status_line_phrase", "PhraseText",       "MenuText",             "Menu_text_utf8",
    "Phrase_help_text", "AppendPhraseMenuItem", "SetPhraseSysMenuItem", "Audit_action",
    "Audit_set_new_value_text",
};

struct token {
    std::string text;
    bool number;
};

// The identifiers, numbers and punctuation of a C++ file, without comments and literals.
std::vector<token> Tokens(const std::string& s)
{
    std::vector<token> out;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '"' || c == '\'') {
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            out.push_back({s.substr(i, j - i), false});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            out.push_back({s.substr(i, j - i), true});
            i = j;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) out.push_back({std::string(1, c), false});
            ++i;
        }
    }
    return out;
}

bool Is_identifier(const token& t)
{
    return !t.number && (std::isalpha(static_cast<unsigned char>(t.text[0])) || t.text[0] == '_');
}

int Phrase_number(const token& t)
{
    if (!t.number || t.text.find_first_not_of("0123456789") != std::string::npos || t.text.size() > 4) return 0;
    const int n = std::stoi(t.text);
    return n >= 1 && n <= LAST_PHRASE_ID ? n : 0;
}

// The phrase ids the source code names, each with one place that names it: generated names
// (FPH_..., MPH_...), numbers and named constants given to the phrase functions, and the
// shell's command ids, which are the ids of their menu phrases.
std::map<int, std::string> Phrases_named_by_sources()
{
    std::map<int, std::string> used;
    std::map<std::string, std::set<int>> constants;  // NAME = number, from every file
    std::vector<std::pair<std::string, std::vector<token>>> files;
    for (const char* folder : {"kernel", "flash", "Database", "Mmi", "diag", "win", "platform", "network",
                               "site", "history", "refrigeration", "alarms", "hvac", "lighting"}) {
        const fs::path dir = Source_root() / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const fs::path& path = entry.path();
            const std::string name = fs::relative(path, Source_root()).string();
            if (!entry.is_regular_file() || ("/" + name).find("/tests/") != std::string::npos) continue;
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            files.emplace_back(name, Tokens(text.str()));
        }
    }
    for (const auto& [name, tokens] : files)
        for (size_t i = 0; i + 2 < tokens.size(); ++i)
            if (Is_identifier(tokens[i]) && tokens[i + 1].text == "=" && Phrase_number(tokens[i + 2]) && i > 0 &&
                (tokens[i - 1].text == "," || tokens[i - 1].text == "{" ||
                 Is_identifier(tokens[i - 1])) &&
                (i + 3 >= tokens.size() || tokens[i + 3].text == ";" || tokens[i + 3].text == "," ||
                 tokens[i + 3].text == "}"))
                constants[tokens[i].text].insert(Phrase_number(tokens[i + 2]));
    for (const auto& [name, tokens] : files) {
        const bool shell = name.rfind("win/", 0) == 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const token& t = tokens[i];
            if (!t.number && (t.text.rfind("FPH_", 0) == 0 || t.text.rfind("MPH_", 0) == 0)) {
                const mmi_object_id id = Name_to_moi(t.text.c_str());
                if (id != 0) used.emplace(id, name + ": " + t.text);
            }
            if (shell && Phrase_number(t) >= FIRST_MESSAGE_PHRASE) used.emplace(Phrase_number(t), name + ": " + t.text);
            if (t.number || i + 1 >= tokens.size() || tokens[i + 1].text != "(") continue;
            if (std::find_if(std::begin(phrase_functions), std::end(phrase_functions),
                             [&](const char* f) { return t.text == f; }) == std::end(phrase_functions))
                continue;
            int depth = 0;
            for (size_t j = i + 1; j < tokens.size(); ++j) {
                if (tokens[j].text == "(") ++depth;
                if (tokens[j].text == ")" && --depth == 0) break;
                if (Phrase_number(tokens[j])) used.emplace(Phrase_number(tokens[j]), name + ": " + t.text);
                if (tokens[j - 1].text == "." || tokens[j - 1].text == ">") continue;  // a member
                const auto c = constants.find(tokens[j].text);
                if (c != constants.end())
                    for (int id : c->second) used.emplace(id, name + ": " + tokens[j].text);
            }
        }
    }
    return used;
}

TEST_F(PhraseData, EveryUsedPhraseHasItsText)
{
    std::map<int, std::string> used = Phrases_named_by_sources();
    ASSERT_FALSE(used.empty());
    static screen_text texts[SCREEN_TEXT_MAX];
    static screen_field fields[SCREEN_FIELD_MAX];
    std::set<int> lists;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const screen_rec* s = Get_screen_rec(uint16_t(SCN_FIRST + i));
        if (s == nullptr) continue;
        const std::string where = "screen " + std::to_string(s->group) + "-" + std::to_string(s->number);
        ASSERT_EQ(Unpack_screen_texts(texts, SCREEN_TEXT_MAX, s), s->text_count) << where;
        ASSERT_EQ(Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s), s->field_count) << where;
        for (int t = 0; t < s->text_count; ++t)
            if (texts[t].phrase > 3) used.emplace(texts[t].phrase, where);
        for (int f = 0; f < s->field_count; ++f) {
            const uint16_t o = fields[f].object;
            if (o > 3 && o <= LAST_PHRASE_ID) used.emplace(o, where);
            if (o >= FIRST_PHRASE_LIST && o <= LAST_PHRASE_LIST) lists.insert(o);
        }
    }
    for (int k = 0; k < PHRASE_LIST_COUNT; ++k) {
        const phrase_list_rec& r = phrase_list_table[k];
        for (int e = 0; e < r.count; ++e)
            used.emplace(r.phrases[e], "list " + std::to_string(FIRST_PHRASE_LIST + k));
    }
    for (const auto& [id, where] : used) {
        ASSERT_LE(id, LAST_PHRASE_ID) << where;
        char name[MOI_NAME_SIZE];
        Moi_to_name(name, mmi_object_id(id));
        EXPECT_STRNE(Get_phrase_lang(uint16_t(id), 0), "?") << name << " is used by " << where;
        EXPECT_EQ(std::strstr(name, "_SPARE_"), nullptr) << name << " is used by " << where;
    }
}

// Every static text and menu line of a screen holds its phrase within its width, less what its
// justification adds (one cell for ";", ".", ":" and "?", two for "O"), in every language (a
// two-byte character takes two cells).
TEST_F(PhraseData, ScreenPhrasesFitTheirPlacesInEveryLanguage)
{
    static screen_text texts[SCREEN_TEXT_MAX];
    static screen_field fields[SCREEN_FIELD_MAX];
    int places = 0;
    auto check = [&](uint16_t phrase, int width, uint8_t justification, const std::string& where) {
        if (phrase <= 3 || phrase > LAST_PHRASE_ID) return;
        width -= justification == 4 ? 2 : (justification >= 5 && justification <= 8) ? 1 : 0;
        ++places;
        for (int l = 0; l < PHRASE_LANGUAGES; ++l) {
            const char* text = Get_phrase_lang(phrase, uint8_t(l));
            EXPECT_LE(int(std::strlen(text)), width) << where << " " << Phrase_language_tag(l) << ": " << text;
        }
    };
    for (int i = 0; i < SCN_COUNT; ++i) {
        const screen_rec* s = Get_screen_rec(uint16_t(SCN_FIRST + i));
        if (s == nullptr) continue;
        ASSERT_EQ(Unpack_screen_texts(texts, SCREEN_TEXT_MAX, s), s->text_count);
        ASSERT_EQ(Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s), s->field_count);
        const std::string where = "screen " + std::to_string(SCN_FIRST + i);
        for (int t = 0; t < s->text_count; ++t) check(texts[t].phrase, texts[t].width, texts[t].justification, where);
        for (int f = 0; f < s->field_count; ++f)
            if (fields[f].type == FT_ST) check(fields[f].object, fields[f].width, fields[f].justification, where);
    }
    EXPECT_GT(places, 0);
}

// ---- Screen titles -----------------------------------------------------------------------------

// The title of a screen is its first static text: centred, at least 16 wide, with a phrase of
// its own that no other screen has for its title.
TEST_F(PhraseData, EveryScreenHasATitleOfItsOwn)
{
    static screen_text texts[SCREEN_TEXT_MAX];
    std::map<std::string, int> by_text;
    int screens = 0;
    for (int i = 0; i < SCN_COUNT; ++i) {
        const screen_rec* s = Get_screen_rec(uint16_t(SCN_FIRST + i));
        if (s == nullptr) continue;
        ++screens;
        ASSERT_EQ(Unpack_screen_texts(texts, SCREEN_TEXT_MAX, s), s->text_count);
        ASSERT_GE(s->text_count, 1) << SCN_FIRST + i;
        const screen_text& title = texts[0];
        EXPECT_EQ(title.justification, 1) << SCN_FIRST + i;
        EXPECT_GE(title.width, 16) << SCN_FIRST + i;
        ASSERT_GT(title.phrase, 3) << SCN_FIRST + i;
        ASSERT_LE(title.phrase, LAST_PHRASE_ID) << SCN_FIRST + i;
        const std::string text = Get_phrase_lang(title.phrase, 0);
        EXPECT_NE(text, "?") << SCN_FIRST + i;
        EXPECT_LE(int(text.size()), int(title.width)) << SCN_FIRST + i;
        const auto [at, fresh] = by_text.emplace(text, SCN_FIRST + i);
        EXPECT_TRUE(fresh) << "screens " << at->second << " and " << SCN_FIRST + i << " are both titled \""
                           << text << "\"";
    }
    EXPECT_GT(screens, 100);
}

}  // namespace

}  // namespace phrase_data_test_file
