// Object ids and names, the phrase table, phrase files and text updates, phrase lists.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Mmi/dispatch.h"
#include "Mmi/screens.h"
#include "text/lcd_charset.h"
#include "Mmi/moi.h"
#include "text/phrase_lists.h"
#include "Mmi/value_format.h"
#include "text/phrases.h"
#include "Mmi/phrase_files.h"
#include "kernel/tests/log_capture.h"
#include "platform/files.h"
#include "ids/field_phrases.h"
#include "kernel/tests/temp_folder.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace phrases_test_file {

namespace {

// Gives each test a freshly built table, English as the shown language, a captured log and a
// folder of its own for phrase files. Tests write a file with File, pass its path to
// Reload_phrases and then look at the table, the log or both.
class Phrases : public ::testing::Test {
protected:
    // The file layer must be told of the folder before a reload opens files there, and the folder
    // exists by then. The ASSERT stops the test at a refusal, which would otherwise look like a
    // missing phrase file.
    void SetUp() override
    {
        Reset_mo_buffer();
        Build_moi_names();
        Build_phrase_table();
        sram_language = LANG_ENGLISH;
        dir_ = Test_temp_folder("phrases_test_");
        std::filesystem::create_directories(dir_);
        ASSERT_EQ(platform::Fs_allow_root(dir_.string()), 0) << "the file layer refused the test's folder";
        test_log::Install();
    }
    // The folder is withdrawn from the file layer before it is deleted. The buffer is reset before
    // the table is rebuilt, since entries changed by a test point into that buffer and must not
    // outlast its contents.
    void TearDown() override
    {
        Reset_shell_services();
        sram_language = LANG_ENGLISH;
        platform::Fs_forget_root(dir_.string());
        std::filesystem::remove_all(dir_);
        Reset_mo_buffer();
        Build_phrase_table();
    }
    // Writes a phrase file (with the UTF-8 signature unless told otherwise) and returns its path.
    std::string File(const std::string& body, bool signature = true)
    {
        // Each call writes the same path, so a second file replaces the first and both returned
        // strings name the newer one. A test must reload a file before it makes the next.
        const std::string path = (dir_ / "test.tbl").string();
        std::ofstream(path, std::ios::binary) << (signature ? "\xEF\xBB\xBF" : "") << body;
        return path;
    }
    std::filesystem::path dir_;
};

// ---- Ids and names ----

TEST_F(Phrases, EveryIdRoundTripsThroughItsName)
{
    char name[MOI_NAME_SIZE];
    // Starts at 1 because id 0 has an empty name. The round trip also proves the names unique: if
    // two ids shared one, the lookup could give back only one of them.
    for (int id = 1; id <= LAST_MOI; ++id) {
        Moi_to_name(name, mmi_object_id(id));
        ASSERT_EQ(Name_to_moi(name), id) << name;
    }
}

TEST_F(Phrases, RangesGiveKindsAndPrefixes)
{
    // The ranges adjoin: each first is the last before it plus 1, as in 3262 and 3263.
    struct Case { mmi_object_id first, last; const char* prefix; };
    const Case cases[] = {
        {1, 3262, "FPH_"},    {3263, 3533, "MPH_"}, {3534, 4580, "VIF_"}, {4581, 5098, "GEF_"},
        {5099, 5513, "PUF_"}, {5514, 5615, "ICO_"}, {5616, 6304, "SCN_"}, {6305, 6596, "LIS_"},
        {6597, 6737, "ARF_"}, {6738, 7028, "ENF_"}, {7029, 7073, "KEF_"}, {7074, 7092, "EXF_"},
    };
    char name[MOI_NAME_SIZE];
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(Moi_to_name(name, c.first)).substr(0, 4), c.prefix);
        EXPECT_EQ(std::string(Moi_to_name(name, c.last)).substr(0, 4), c.prefix);
        EXPECT_EQ(Moi_kind_of(c.first), Moi_kind_of(c.last));
        // The id before a range must be of another kind. For the first range that is id 0, which
        // therefore has a kind apart from the field phrases.
        EXPECT_NE(Moi_kind_of(c.first), Moi_kind_of(mmi_object_id(c.first - 1)));
    }
}

TEST_F(Phrases, NamesAndTextsOfKnownIds)
{
    char out[MOI_NAME_SIZE];
    // Id 0 and an id past the end are told apart: 0 gives an empty name and the text "(none)",
    // while 7093, one past the last range, gives "?".
    EXPECT_STREQ(Moi_to_name(out, 0), "");
    EXPECT_STREQ(Moi_to_name(out, 7093), "?");
    EXPECT_STREQ(Moi_to_name(out, 6085), "SCN_07_0101");
    EXPECT_STREQ(Moi_to_name(out, 1), "FPH_CARET");
    EXPECT_STREQ(Moi_to_name(out, 6520), "LIS_LANGUAGE");
    EXPECT_STREQ(Moi_to_text(out, 0), "(none)");
    EXPECT_STREQ(Moi_to_text(out, 65535), "?");
    EXPECT_STREQ(Moi_to_text(out, 2186), "Operation Successful");
    // An id that is no phrase has its name without the prefix as its text: VIF_yes_func becomes
    // "yes_func".
    EXPECT_STREQ(Moi_to_text(out, 3534), "yes_func");

    struct Case { const char* name; mmi_object_id id; };
    // A name is found only with its full prefix and in its exact letter case. A bare prefix, a
    // longer one such as "FPHX_" and an unknown one give 0, the id that stands for none.
    const Case cases[] = {
        {"SCN_07_0101", 6085}, {"FPH", 0}, {"FPH_", 0}, {"FPHX_CARET", 0}, {"XYZ_CARET", 0},
        {"VIF_yes_func", 3534}, {"GEF_Get_mmi_fld", Name_to_moi("GEF_Get_mmi_fld")},
        {"MPH_Access_accepted", 3263}, {"FPH_Operation_Successful", 2186},
        {"vif_yes_func", 0}, {"VIF_YES_FUNC", 0}, {"ICO_DARROW_LEFT", 5609}, {"LIS_CLOSED_OPEN", 6305},
    };
    for (const Case& c : cases) EXPECT_EQ(Name_to_moi(c.name), c.id) << c.name;
    EXPECT_GE(Name_to_moi("GEF_Get_mmi_fld"), FIRST_GEF);
    EXPECT_EQ(Name_to_moi(nullptr), 0);
}

// ---- Lookups ----

TEST_F(Phrases, LookupsFallBackToPhraseZeroAndEnglish)
{
    // 3534 is the first id after the message phrases, so this checks the boundary; 65535 is the
    // largest value the id type holds.
    EXPECT_STREQ(Get_phrase(3534), "?");
    EXPECT_STREQ(Get_phrase(65535), "?");
    // This compares pointers, not texts: a language outside the table yields the English entry
    // itself.
    EXPECT_EQ(Get_phrase_lang(5, 9), Get_phrase_lang(5, LANG_ENGLISH));
    EXPECT_EQ(Get_phrase_lang(5, 8), Get_phrase_lang(5, LANG_ENGLISH)) << "the first language past the table";
    EXPECT_STREQ(Get_phrase(3263), "Access accepted");
    EXPECT_STREQ(Get_phrase(3313), "No available connections on QR7-MV430");

    // Get_phrase takes its language from sram_language, while Get_phrase_lang is told it.
    sram_language = LANG_GERMAN;
    EXPECT_STREQ(Get_phrase(2186), "Vorgang erfolgreich");
    EXPECT_FALSE(Phrase_is_fallback(2186, LANG_GERMAN));
    // An untranslated phrase shows the English entry itself.
    EXPECT_EQ(Get_phrase(3313), Get_phrase_lang(3313, LANG_ENGLISH));
    // The fallback test and the shared pointer above go together: a phrase without a translation
    // holds no copy of the English text.
    EXPECT_TRUE(Phrase_is_fallback(3313, LANG_GERMAN));
}

TEST_F(Phrases, NonAsciiTextsAreInTheLcdCharacterSet)
{
    // "Réussie": é is the one byte 233; the Chinese text holds two-byte characters.
    EXPECT_STREQ(Get_phrase_lang(2186, LANG_FRENCH), "Op\xE9ration r\xE9ussie");
    const char* chinese = Get_phrase_lang(2186, LANG_CHINESE);
    // The lead byte is checked before the pair is decoded, since a single-byte character has no
    // second half. The casts matter because char may be signed, and a lead byte above 127 would
    // arrive as a negative number.
    ASSERT_TRUE(Is_lcd_lead(static_cast<unsigned char>(chinese[0])));
    EXPECT_EQ(Lcd_pair_code_point(uint8_t(chinese[0]), uint8_t(chinese[1])), 0x64CDu);  // 操
}

TEST_F(Phrases, TextUpdateNames)
{
    char out[DB_PATH_SIZE + 16];
    // The number is split at the thousands, 12345 into 12 and 345, and each part is filled with
    // zeros to two and three digits, so 1 becomes 00_001.
    EXPECT_STREQ(Text_update_filename(out, 12345), "tx12_345.upd");
    EXPECT_STREQ(Text_update_filename(out, 1), "tx00_001.upd");
    EXPECT_STREQ(Text_update_filename(out, 0), "");
    // Five digits are the most the name can hold, so 99999 is the last number accepted. Zero,
    // larger and negative numbers give an empty string rather than a wrong name.
    EXPECT_STREQ(Text_update_filename(out, 100000), "");
    // The path begins with szDbPath, which this fixture does not set. The expected ".\\" holds as
    // long as other tests put that value back.
    EXPECT_STREQ(Text_update_path(out, 99999), ".\\tx99_999.upd");
    EXPECT_STREQ(Text_update_path(out, -5), "");
}

// ---- Phrase files ----

TEST_F(Phrases, MissingFileGivesMinusOneSilently)
{
    // The results are 0 for success, 1 for a file that is refused and -1 for one that cannot be
    // opened. The last is silent, so the caller can try another file or word its own message.
    EXPECT_EQ(Reload_phrases((dir_ / "none.tbl").string().c_str(), 1), -1);
    EXPECT_EQ(test_log::Text(), "");
}

TEST_F(Phrases, BadFilesStopWithTheirError)
{
    // error is a printf format whose %s receives the path of the test file.
    struct Case { const char* body; bool signature; const char* error; };
    // Field phrases must come before message phrases, a translation must follow its English line,
    // and each language may appear once for a phrase. A tag that is not three letters long is an
    // error, whereas an unknown one of three characters is merely collected: ten are accepted, Ab1
    // to Ab0, and the eleventh, Abc, stops the reload.
    const Case cases[] = {
        {"Eng FPH_CARET \"x\"\n", false,
         "ERROR: 1st 3 bytes of %s must be UTF8 signature EF BB BF\n"
         "*** Reload aborted, with no changes made ***\n"},
        {"// first\n... \"x\"\n", true, "ERROR: Line before \"...\" must end with \"\\n\" in %s\n"
                              "  The offending line is: ... \"x\"\n"},
        {"Eng MPH_Access_accepted \"a\\n\"\nEng MPH_Operation_Failed \"b\"\n", true,
         "ERROR: Expecting \"...\" on line after \"\\n\" in %s\n"
         "  The offending line is: Eng MPH_Operation_Failed \"b\"\n"},
        {"English FPH_CARET \"x\"\n", true, "ERROR: Invalid Lang ID (English) in %s\n"},
        {"Eng MPH_Access_accepted \"x\"\nEng FPH_CARET \"y\"\n", true,
         "ERROR: FPH_CARET comes after \"MPH_..\" phrase(s) in %s\n"},
        {"Eng VIF_yes_func \"x\"\n", true, "ERROR: Invalid Phrase ID (VIF_yes_func) in %s\n"},
        {"Eng FPH_A234567890123456789012345678901234567 \"x\"\n", true,
         "ERROR: Phrase ID (FPH_A234567890123456789012345678901234567) is too long in %s\n"},
        {"Spa FPH_CARET \"x\"\n", true, "ERROR: Unexpected Foreign Phrase ID (Spa FPH_CARET) in %s\n"},
        {"Eng FPH_CARET \"x\"\nSpa FPH_CARET \"y\"\nSpa FPH_CARET \"z\"\n", true,
         "ERROR: Unexpected Foreign Phrase ID (Spa FPH_CARET) in %s\n"},
        {"Eng FPH_CARET \"x\"\nSpa FPH_BLANK \"y\"\n", true,
         "ERROR: Foreign Phrase ID (FPH_BLANK) doesn't match English ID in %s\n"},
        {"Eng FPH_CARET x\n", true, "ERROR: Phrase (FPH_CARET) has an invalid Text Syntax in %s\n"},
        {"Eng FPH_CARET \"x\\\"\n", true,
         "ERROR: Phrase (FPH_CARET) has an invalid Text Syntax in %s\n"},
        {"Eng FPH_CARET \"a\\nb\"\n", true,
         "ERROR: Phrase (FPH_CARET) contains invalid character(s) in %s\n"},
        {"Eng MPH_Access_accepted \"a\\x41\"\n", true,
         "ERROR: Phrase (MPH_Access_accepted) contains invalid character(s) in %s\n"},
        {"Eng FPH_CARET \"x\" y\n", true,
         "ERROR: Field Phrase (FPH_CARET) contains uncommented info in %s.\n"
         "   Only '|' is allowed, at the end of the English Phrase.\n"},
        {"Eng FPH_CARET \"x\"\nSpa FPH_CARET \"y\" |\n", true,
         "ERROR: Field Phrase (FPH_CARET) contains uncommented info in %s.\n"
         "   Only '|' is allowed, at the end of the English Phrase.\n"},
        {"Eng FPH_CARET \"\"\n", true,
         "ERROR: English Phrase (FPH_CARET) is empty in %s.\n"
         "   English phrases must contain some text.\n"},
        {"Eng MPH_Access_accepted \"a\\n\"\n", true, "ERROR: Final Phrase ends with \"\\n\" in %s\n"},
        {"Eng FPH_BLANK \" \"\nSpa FPH_BLANK \" \" | \n", true,
         "ERROR: Field Phrase (FPH_BLANK) contains uncommented info in %s.\n"
         "   Only '|' is allowed, at the end of the English Phrase.\n"},
        {"Eng MPH_Access_accepted \"x\"\n... \"y\"\n", true,
         "ERROR: Line before \"...\" must end with \"\\n\" in %s\n"
         "  The offending line is: ... \"y\"\n"},
        {"Eng FPH_CARET \"a\\n\"\n", true,
         "ERROR: Phrase (FPH_CARET) contains invalid character(s) in %s\n"},
        {"Ab1 x\nAb2 x\nAb3 x\nAb4 x\nAb5 x\nAb6 x\nAb7 x\nAb8 x\nAb9 x\nAb0 x\nAbc FPH_X\n",
         true, "ERROR: Too many unknown Lang IDs in %s:\n   Abc FPH_X\n"},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, but the table is not rebuilt, so valid lines ahead of
        // an error stay in force for the cases after it.
        test_log::Text().clear();
        const std::string path = File(c.body, c.signature);
        EXPECT_EQ(Reload_phrases(path.c_str(), 1), 1) << c.body;
        char expected[1024];
        std::snprintf(expected, sizeof expected, c.error, path.c_str());
        EXPECT_NE(test_log::Text().find(expected), std::string::npos)
            << c.body << "\n--- log:\n" << test_log::Text();
        // A missing signature is noticed before any line is read, and its message says that no
        // changes were made. The other errors end with the plain abort line, since earlier lines
        // may have taken effect.
        if (c.signature) {
            EXPECT_NE(test_log::Text().find("*** Reload aborted ***\n"), std::string::npos) << c.body;
        }
    }
    // Some cases name this phrase, but each stops before its text is stored.
    EXPECT_STREQ(Get_phrase(3284), "Operation Failed");
}

TEST_F(Phrases, FailurePartWayKeepsWhatCameBefore)
{
    // The empty English text in the second line stops the reload, so the third line is never
    // reached and phrase 2 keeps its "{".
    const std::string path = File("// comment\nEng FPH_CARET \"hat\" /* inline */\n"
                                  "Eng FPH_BLANK \"\"\nEng FPH_LEFTBRACE \"never\"\n");
    EXPECT_EQ(Reload_phrases(path.c_str(), 1), 1);
    EXPECT_STREQ(Get_phrase(1), "hat");
    EXPECT_STREQ(Get_phrase(2), "{");
    // The change report is printed after a failure too and counts the one line that was kept.
    EXPECT_NE(test_log::Text().find("Number of phrases changed:\n  Eng: 1\n  Spa: 0\n"),
              std::string::npos) << test_log::Text();
}

TEST_F(Phrases, FullReloadJoinsContinuationsAndFillsMissingLanguages)
{
    // German had its own text; a full reload without a German line makes it English.
    ASSERT_FALSE(Phrase_is_fallback(3284, LANG_GERMAN));
    // A text that ends in a line feed must go on in a "..." line, and the blanks before the second
    // literal are not part of the text. The two phrases stand in descending id order, 3284 before
    // 3263, which is accepted.
    const std::string path = File(
        "Eng MPH_Operation_Failed \"First\\n\"\n...                     \"second \\\"q\\\"\"\n"
        "Spa MPH_Operation_Failed \"Primero\\n\"\n... \"segundo\"\n"
        "Xyz MPH_Operation_Failed \"ignored\"\n"
        "Eng MPH_Access_accepted \"Access accepted\"\n");
    EXPECT_EQ(Reload_phrases(path.c_str(), 1), 0) << test_log::Text();
    EXPECT_STREQ(Get_phrase(3284), "First\nsecond \"q\"");
    EXPECT_STREQ(Get_phrase_lang(3284, LANG_SPANISH), "Primero\nsegundo");
    // A full reload treats a missing language line as a wish for English, even where the table
    // held a translation.
    EXPECT_TRUE(Phrase_is_fallback(3284, LANG_GERMAN));
    EXPECT_TRUE(Phrase_is_fallback(3263, LANG_GERMAN));  // the last phrase, at the end
    EXPECT_NE(test_log::Text().find("Phrases reloaded.\n"), std::string::npos);
    // Both phrases lost their German text, and each such loss counts as a change for German.
    EXPECT_NE(test_log::Text().find("  Ger: 2\n"), std::string::npos) << test_log::Text();
    EXPECT_NE(test_log::Text().find("WARNING: Unknown Lang ID ignored:\n   Xyz\n"),
              std::string::npos);
}

TEST_F(Phrases, WidthTagCountsAsAChange)
{
    // The number of blanks between the closing quote and the bar is the width tag, here 3. The
    // text itself remains a single blank.
    const std::string three = File("Eng FPH_BLANK \" \"   |\n");
    ASSERT_EQ(Reload_phrases(three.c_str(), 0), 0) << test_log::Text();
    EXPECT_EQ(Phrase_width_tag(4), 3);
    EXPECT_STREQ(Get_phrase(4), " ");

    test_log::Text().clear();
    const std::string two = File("Eng FPH_BLANK \" \"  |\n");
    ASSERT_EQ(Reload_phrases(two.c_str(), 0), 0);
    EXPECT_EQ(Phrase_width_tag(4), 2);
    // The text is the same as before and only the tag went from 3 to 2, yet the entry is counted.
    EXPECT_NE(test_log::Text().find("  Eng: 1\n"), std::string::npos) << test_log::Text();

    // The same again changes nothing and takes no arena space.
    test_log::Text().clear();
    // mo_bufloc is where the next text would be stored. If it has not moved, the reload recognised
    // the phrase as unchanged and stored no second copy, so repeated reloads of one file do not
    // use up the buffer.
    char* const before = mo_bufloc;
    ASSERT_EQ(Reload_phrases(two.c_str(), 0), 0);
    EXPECT_NE(test_log::Text().find("  Eng: 0\n"), std::string::npos);
    EXPECT_EQ(mo_bufloc, before);
}

// Unknown tags are named once each, "IDs" for two or more; a tag of more than 50 blanks keeps 50;
// a name of the longest length is no error.
TEST_F(Phrases, UnknownTagsWideTagsAndLongestNames)
{
    // The tag is 55 blanks wide. Xyz occurs twice, around Abc, to show that the warning names it
    // once and in the order of first appearance. The last name has 39 characters and is accepted;
    // one of 41 is refused in the table of bad files above.
    const std::string path = File("Eng FPH_BLANK \" \"" + std::string(55, ' ') +
                                  "|\nXyz FPH_BLANK \"a\"\nAbc FPH_BLANK \"b\"\nXyz FPH_BLANK \"c\"\n"
                                  "Eng FPH_A2345678901234567890123456789012345 \"x\"\n");
    ASSERT_EQ(Reload_phrases(path.c_str(), 0), 0) << test_log::Text();
    EXPECT_EQ(Phrase_width_tag(4), 50);
    EXPECT_NE(test_log::Text().find("WARNING: Unknown Lang IDs ignored:\n   Xyz Abc\n"), std::string::npos)
        << test_log::Text();
}

// The screen is redrawn whole when the language it shows has changed, and only then.
TEST_F(Phrases, ReloadRedrawsOnlyForTheShownLanguage)
{
    sram_language = LANG_SPANISH;
    // SetUp does not touch refresh_mode, so it is cleared here; a value left by an earlier test
    // would hide what the reload does.
    refresh_mode = 0;
    const std::string german = File("Ger MPH_Access_accepted \"Zugang ok\"\n");
    ASSERT_EQ(Reload_phrases(german.c_str(), 0), 0) << test_log::Text();
    EXPECT_EQ(refresh_mode, 0);
    const std::string spanish = File("Spa MPH_Access_accepted \"Acceso ok\"\n");
    ASSERT_EQ(Reload_phrases(spanish.c_str(), 0), 0) << test_log::Text();
    // The check is for at least 4, so a stronger request would also pass.
    EXPECT_GE(refresh_mode, 4);
    // Leaves no redraw request behind for later tests, as TearDown does not clear it.
    refresh_mode = 0;
}

TEST_F(Phrases, UpdateOfEnglishCarriesItsFallbacks)
{
    // An empty literal is the way to give up a translation: Spanish then shares the English entry.
    // For English itself the same literal is an error.
    const std::string spanish_empty = File("Spa MPH_Access_accepted \"\"\n");
    ASSERT_EQ(Reload_phrases(spanish_empty.c_str(), 0), 0) << test_log::Text();
    EXPECT_TRUE(Phrase_is_fallback(3263, LANG_SPANISH));
    sram_language = LANG_SPANISH;
    EXPECT_STREQ(Get_phrase(3263), "Access accepted");

    test_log::Text().clear();
    const std::string english = File("Eng MPH_Access_accepted \"Access granted\"\n");
    ASSERT_EQ(Reload_phrases(english.c_str(), 0), 0);
    EXPECT_STREQ(Get_phrase(3263), "Access granted");
    // German has a text of its own and keeps it when the English one changes.
    EXPECT_STREQ(Get_phrase_lang(3263, LANG_GERMAN), "Zugang akzeptiert");
    EXPECT_NE(test_log::Text().find("Phrase Text updated.\n"), std::string::npos);
    // Spanish counts as changed although the file has no Spanish line, because its entry moved
    // along with the English one.
    EXPECT_NE(test_log::Text().find("  Eng: 1\n  Spa: 1\n"), std::string::npos) << test_log::Text();
}

TEST_F(Phrases, FormatsOfTranslationsMustMatchEnglish)
{
    struct Case { const char* body; const char* error; };
    // A translation is used with the arguments of the English text, so it must ask for the same
    // conversions: %d for %s is refused, and so is a second %s. %n is refused in any language,
    // English included. The doubled percent sign in the expected messages prints as one.
    const Case cases[] = {
        {"Spa MPH_Operation_Failed_PCTs_not_found \"Fallo %d\"\n",
         "ERROR: Phrase (Spa MPH_Operation_Failed_PCTs_not_found) has conversion specifiers "
         "that differ from the English text in %s\n"},
        {"Ger MPH_Operation_Failed_PCTs_not_found \"%s %s\"\n",
         "ERROR: Phrase (Ger MPH_Operation_Failed_PCTs_not_found) has conversion specifiers "
         "that differ from the English text in %s\n"},
        {"Fre MPH_Operation_Failed_PCTs_not_found \"%s%n\"\n",
         "ERROR: Phrase (MPH_Operation_Failed_PCTs_not_found) contains %%n in %s\n"},
        {"Eng MPH_Access_accepted \"ok %n\"\n",
         "ERROR: Phrase (MPH_Access_accepted) contains %%n in %s\n"},
    };
    // Saved as a pointer, so that the check after the loop shows the entry itself was left alone
    // and not replaced by an equal text.
    const char* spanish = Get_phrase_lang(3293, LANG_SPANISH);
    for (const Case& c : cases) {
        test_log::Text().clear();
        const std::string path = File(c.body);
        EXPECT_EQ(Reload_phrases(path.c_str(), 0), 1);
        char expected[512];
        std::snprintf(expected, sizeof expected, c.error, path.c_str());
        EXPECT_NE(test_log::Text().find(expected), std::string::npos) << test_log::Text();
    }
    EXPECT_EQ(Get_phrase_lang(3293, LANG_SPANISH), spanish);
    EXPECT_STREQ(Get_phrase(3263), "Access accepted");

    // A width or flag may differ; a "%%" is no conversion.
    const std::string fine = File("Dut MPH_Operation_Failed_PCTs_not_found \"100%% %-8s\"\n");
    // "%-8s" still takes one string, and "%%" takes no argument, so the conversions agree with the
    // English %s.
    EXPECT_EQ(Reload_phrases(fine.c_str(), 0), 0) << test_log::Text();

    // An English text whose conversions change takes its translations back to English.
    const std::string english = File("Eng MPH_Operation_Failed_PCTs_not_found \"Failed %d\"\n");
    EXPECT_EQ(Reload_phrases(english.c_str(), 0), 0);
    // The new English text takes a number where the Spanish one expects a string. Keeping the
    // translation would pair it with the wrong argument, so it is dropped.
    EXPECT_TRUE(Phrase_is_fallback(3293, LANG_SPANISH));
}

TEST_F(Phrases, FullArenaStopsTheReload)
{
    // Leaves 4 bytes, too few for the 15 characters of the new text and its terminator.
    // Reset_mo_buffer in TearDown makes the whole buffer available again.
    mo_bufloc = mo_bufend - 4;
    const std::string path = File("Eng FPH_CARET \"a long new text\"\n");
    EXPECT_EQ(Reload_phrases(path.c_str(), 0), 1);
    EXPECT_NE(test_log::Text().find("ERROR: Phrase Buffer full at FPH_CARET in "), std::string::npos);
    // The entry is not touched before the new text has found room, so the old one is still shown.
    EXPECT_STREQ(Get_phrase(1), "^");
}

// ---- Phrase lists ----

TEST_F(Phrases, ListLookups)
{
    // This list has two entries, with values 0 and 1, so -1 and 2 are the nearest values outside
    // it.
    EXPECT_STREQ(Get_list_text(6305, -1), "?");
    EXPECT_STREQ(Get_list_text(6305, 2), "?");
    EXPECT_STREQ(Get_list_text(6305, 1), "Open");
    EXPECT_STREQ(Get_list_text_lang(6305, 0, LANG_GERMAN), "Geschlossen");
    // The reverse lookup goes from a phrase to its value in the list. It gives -1 for a phrase
    // that is not in the list and for an id that is not a list, which keeps a miss apart from the
    // valid value 0.
    const uint16_t open = Get_list_phrase(6305, 1);
    EXPECT_EQ(Get_list_value(6305, open), 1);
    EXPECT_EQ(Get_list_value(6305, 0), -1);
    EXPECT_EQ(Get_list_value(6305, 3534), -1);
    EXPECT_EQ(Get_list_value(2186, open), -1);

    // LIS_ANALOG_OUTPUT starts at 61.
    EXPECT_STREQ(Get_list_text(6376, 61), "0-10 Volts");
    // A value below the list's first one is as much outside as one past its end.
    EXPECT_STREQ(Get_list_text(6376, 0), "?");
    // The value of a phrase counts from the list's first value, not from its first entry.
    EXPECT_EQ(Get_list_value(6376, Get_list_phrase(6376, 61)), 61);
    EXPECT_EQ(Get_list_value(6376, Get_list_phrase(6376, 62)), 62);
    // Ids outside the LIS_ range have no record: a phrase, a screen and 6597, the first id after
    // the lists. The text lookup copes with the null record and gives "?".
    EXPECT_EQ(Get_list_rec(2186), nullptr);
    EXPECT_EQ(Get_list_rec(6597), nullptr);
    EXPECT_STREQ(Get_list_text(6597, 0), "?");
    EXPECT_EQ(Get_list_rec(6085), nullptr);
    EXPECT_STREQ(Get_list_text(6085, 0), "?");
    EXPECT_EQ(Get_list_rec(6520)->count, 8);
    EXPECT_STREQ(Get_list_text(6520, 1), "Espa\xF1ol");
    // Covers the whole LIS_ range, both ends included, and shows that no list is empty.
    for (uint16_t id = 6305; id <= 6596; ++id) ASSERT_GE(Get_list_rec(id)->count, 1);
}

TEST_F(Phrases, ListTextIntoLineValue)
{
    Reset_line_value();
    // A known text, so that a failed call can be seen to leave it alone.
    std::strcpy(line_value.text, "keep");
    line_value.value = 2;
    // The value 2 is outside the two entries, so the call returns 0 and writes nothing. An id that
    // is not a list, tried below, gives 0 as well.
    EXPECT_EQ(Put_list_text_value(6305), 0);
    EXPECT_STREQ(line_value.text, "keep");
    EXPECT_EQ(Put_list_text_value(6085), 0);
    line_value.value = 0;
    sram_language = LANG_FRENCH;
    // With a valid value the call returns 1 and replaces the text, in the language set by
    // sram_language.
    EXPECT_EQ(Put_list_text_value(6305), 1);
    EXPECT_STREQ(line_value.text, "Ferm\xE9");
}

}  // namespace

}  // namespace phrases_test_file
