// The translated texts of the phrase table as the program builds it from the compiled phrase
// file: every text of the seven other languages fits where its English text fits, keeps the
// English text's printf conversions, uses only characters its language may show, and has a
// glyph in the LCD fonts for each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Mmi/fonts.h"
#include "Mmi/lcd_charset.h"
#include "Mmi/moi.h"
#include "Mmi/phrases.h"

namespace {

constexpr int LCD_COLUMNS = 40;

struct Text_lines {
    std::vector<int> widths;  // bytes of each line, line feeds separating them
    int widest = 0;
};

Text_lines Lines_of(const char* text)
{
    Text_lines t;
    int width = 0;
    for (const char* p = text;; ++p) {
        if (*p == '\n' || *p == 0) {
            t.widths.push_back(width);
            if (width > t.widest) t.widest = width;
            width = 0;
            if (*p == 0) break;
        } else {
            ++width;
        }
    }
    return t;
}

// The conversion letters of a printf format, in order; "%%" is none. With lead_aware set, the
// second byte of a two-byte character is never read as a "%" (how the text reads); without it,
// every byte counts (how printf reads it).
std::string Conversions(const char* text, bool lead_aware)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (lead_aware && Is_lcd_lead(static_cast<uint8_t>(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (*p != '%') continue;
        ++p;
        while (*p && std::strchr("-+ #0123456789.*hlLqjzt", *p)) ++p;
        if (!*p) break;
        if (*p != '%') out.push_back(*p);
    }
    return out;
}

std::string Where(int lang, int id)
{
    char name[MOI_NAME_SIZE];
    Moi_to_name(name, mmi_object_id(id));
    return std::string(Phrase_language_tag(lang)) + " " + name;
}

class Translations : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_mo_buffer();
        Build_moi_names();
        Build_phrase_table();
    }
    void TearDown() override { Reset_mo_buffer(); Build_phrase_table(); }

    // Every translated (non-fallback) text with its language and id.
    template <typename F>
    void For_each_translation(F check)
    {
        int count = 0;
        for (int lang = 1; lang < PHRASE_LANGUAGES; ++lang)
            for (int id = 1; id <= LAST_PHRASE_ID; ++id)
                if (!Phrase_is_fallback(uint16_t(id), uint8_t(lang))) {
                    check(lang, id, Get_phrase_lang(uint16_t(id), uint8_t(lang)),
                          Get_phrase_lang(uint16_t(id), 0));
                    ++count;
                }
        EXPECT_GT(count, 0);
    }
};

TEST_F(Translations, FitWhereTheEnglishTextFits)
{
    // Two German texts are wider than their English ones and stay so, because the phrase
    // tests read them: "Closed" of a list that is on no screen, and "Access accepted" of the
    // message line.
    const int wider[] = {Name_to_moi("FPH_Closed"), Name_to_moi("MPH_Access_accepted")};
    For_each_translation([&](int lang, int id, const char* text, const char* english) {
        if (lang == LANG_GERMAN && (id == wider[0] || id == wider[1])) return;
        const Text_lines eng = Lines_of(english);
        const int tag = Phrase_width_tag(uint16_t(id));
        const int room = std::min(eng.widest + (tag > 0 ? tag : 0),
                                  std::max(LCD_COLUMNS, eng.widest));
        const Text_lines own = Lines_of(text);
        EXPECT_LE(own.widest, room) << Where(lang, id) << ": \"" << text << "\"";
        EXPECT_LE(own.widths.size(), eng.widths.size()) << Where(lang, id);
    });
}

TEST_F(Translations, KeepTheEnglishConversions)
{
    For_each_translation([&](int lang, int id, const char* text, const char* english) {
        EXPECT_EQ(Conversions(text, true), Conversions(english, true)) << Where(lang, id);
        EXPECT_EQ(Conversions(text, false), Conversions(english, false))
            << Where(lang, id) << ": a two-byte character reads as a conversion";
    });
}

TEST_F(Translations, UseOnlyCharactersTheLanguageShows)
{
    For_each_translation([&](int lang, int id, const char* text, const char* english) {
        const uint8_t bit = uint8_t(1u << lang);
        for (const char* p = text; *p; ++p) {
            const uint8_t c = static_cast<uint8_t>(*p);
            if (Is_lcd_lead(c)) {
                const uint8_t low = static_cast<uint8_t>(p[1]);
                ASSERT_NE(low, 0) << Where(lang, id) << ": a cut two-byte character";
                EXPECT_TRUE(lcd_charset[c][LCD_CHARSET_MASK] & bit)
                    << Where(lang, id) << ": page of lead byte " << int(c);
                // The message box splits its text at line feeds byte by byte: no character
                // may carry one as its second byte.
                EXPECT_NE(low, '\n')
                    << Where(lang, id) << ": character " << int(c) << "," << int(low);
                EXPECT_GE(Font_dbcs_index(uint16_t(c << 8 | low)), 0)
                    << Where(lang, id) << ": no glyph for " << int(c) << "," << int(low);
                ++p;
                continue;
            }
            const bool in_english = std::strchr(english, char(c)) != nullptr;
            if (c == '\n' || c == '\t') {
                EXPECT_TRUE(in_english) << Where(lang, id);
                continue;
            }
            EXPECT_EQ(lcd_charset[c][LCD_CHARSET_KIND], LCD_KIND_CHAR)
                << Where(lang, id) << ": byte " << int(c);
            // A character no language may type ("(", the degree sign) only where the English
            // text has it too.
            const uint8_t mask = lcd_charset[c][LCD_CHARSET_MASK];
            EXPECT_TRUE((mask & bit) || (mask == 0 && in_english))
                << Where(lang, id) << ": \"" << char(c) << "\" (" << int(c) << ")";
            EXPECT_GE(Font_small_index(c), 0) << Where(lang, id) << ": byte " << int(c);
        }
    });
}

}  // namespace
