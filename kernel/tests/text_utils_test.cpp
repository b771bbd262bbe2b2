// Tests of the text utilities: scans and copies that must never split a two-byte character,
// comma-separated fields, wildcard matching, the UTF-8 <-> LCD conversions, swaps, bit arrays
// and BCD.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/shell.h"
#include "kernel/tests/log_capture.h"
#include "kernel/text_utils.h"
#include "text/output_log.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace text_utils_test_file {

namespace {

// Byte 8 is a lead byte (page 0x4E); 255 leads a code point whose low byte is 0.
constexpr char LEAD = '\x08';

// Bound by reference, so each check reads the log text as it stands at that moment and not a copy
// taken at start-up.
std::string& captured = test_log::Text();

// Fixture for the tests that touch shared output. The output log is the global pair alt_view_buf
// and alt_view_len, which outlives a test, so a check on it holds just because each test starts
// from an empty log.
class TextUtils : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_log::Install();
        // Both are cleared: the checks take alt_view_len bytes from the start of the buffer, so a
        // length left by an earlier test would put old text in front of the expected note.
        alt_view_len = 0;
        alt_view_buf[0] = 0;
    }
    // The framework calls this also after a failed ASSERT, which merely leaves the test body, so
    // the shell services are reset for the next test either way.
    void TearDown() override { Reset_shell_services(); }
};

// Offset of a scan result in t, -1 for none.
long Off(const char* result, const std::string& t) { return result ? result - t.data() : -1; }

TEST_F(TextUtils, ScansStepOverTwoByteCharacters)
{
    // One row per scan. The offset wanted is counted in bytes from the start of text, and -1
    // stands for a null result.
    struct Case {
        const char* what;
        std::string text;
        size_t end;  // bytes of the text that are inside the range
        int op;      // 0 Skip_blanks, 1 Skip_word, 2 Skip_past_char ','
        long want;
    };
    // The bytes are a, 08, comma, b, comma, c. The comma at offset 2 is the second half of a pair,
    // so the first real one is at 4 and the scan must return 5, just past it.
    const std::string pair_with_comma = std::string("a") + LEAD + ",b,c";
    // The scans differ at the end of the range: skipping blanks or a word gives null when nothing
    // is left, while a search for a missing comma gives the end itself. For the low byte that is a
    // blank, the text is a, 08, 20, b, 20, c: the word runs over offset 2 and stops at 4.
    const std::vector<Case> cases = {
        {"blanks include tab and glyph bytes", "\t\x7F  x", 5, 0, 4},
        {"only blanks", "   ", 3, 0, -1},
        {"blanks up to the end", "  x", 2, 0, -1},
        {"NUL ends the text", std::string("  \0x", 4), 4, 0, -1},
        {"word with a pair", std::string("ab") + LEAD + "A cd", 7, 1, 4},
        {"pair whose low byte is a blank", std::string("a") + LEAD + " b c", 6, 1, 4},
        {"word reaching the end", "ab", 2, 1, -1},
        {"lead byte at the end of the range", std::string("ab") + LEAD + "A", 3, 1, -1},
        {"comma inside a pair is no comma", pair_with_comma, pair_with_comma.size(), 2, 5},
        {"no comma gives the end", "abc", 3, 2, 3},
    };
    for (const Case& c : cases) {
        const char* t = c.text.data();
        // The range may be shorter than the text. With end 3 on a, b, 08, A the pair is cut after
        // its lead byte, and the scan must not step beyond the end to complete it.
        const char* end = t + c.end;
        const char* r = c.op == 0 ? Skip_blanks(t, end) : c.op == 1 ? Skip_word(t, end)
                                                                   : Skip_past_char(t, end, ',');
        EXPECT_EQ(Off(r, c.text), c.want) << c.what;
    }
    const std::string t = "abc";
    // Null here differs from the end pointer that a character not found gives, so a caller can
    // tell a refused search from an unsuccessful one.
    EXPECT_EQ(Skip_past_char(t.data(), t.data() + 3, LEAD), nullptr) << "a lead byte is no character";
}

TEST_F(TextUtils, ReplaceCharLeavesLowBytesAlone)
{
    // The bytes are a, 08, a, blank, a. The middle a is the low byte of a pair: replacing it would
    // turn the pair into another character, so just the first and last change.
    std::string t = std::string("a") + LEAD + "a a";
    char* end = t.data() + t.size();
    EXPECT_EQ(Replace_char(t.data(), end, 'a', 'b'), end);
    EXPECT_EQ(t, std::string("b") + LEAD + "a b");
    // A lead byte as the character to replace is refused with null, whereas a completed pass
    // returns the end of the range.
    EXPECT_EQ(Replace_char(t.data(), end, LEAD, 'x'), nullptr);
}

TEST_F(TextUtils, KeywordsAndTokens)
{
    const std::string t = "TYPE=  QR7 NAME  Case12 tail\n";
    const char* end = t.data() + t.size();
    char out[16];
    // The result points at the value, not behind the keyword: TYPE= ends at offset 5, two blanks
    // follow, and QR7 starts at 7.
    EXPECT_EQ(Off(Find_keyword(t.data(), end, "TYPE="), t), 7);
    EXPECT_EQ(Find_keyword(t.data(), end, "MISSING"), nullptr);

    // The value lies at offsets 17 to 22, and the result 23 is the position behind it, from which
    // a caller can read on.
    EXPECT_EQ(Off(Get_keyword_value(out, t.data(), end, 8, "NAME"), t), 23);
    EXPECT_STREQ(out, "Case12");
    // A value over the maximum is refused whole, not cut. Case12 has six characters, so 5 fails
    // and 6 passes; the terminating NUL is not counted and needs one more byte in out.
    EXPECT_EQ(Get_keyword_value(out, t.data(), end, 5, "NAME"), nullptr) << "longer than maximum";
    EXPECT_EQ(Off(Get_keyword_value(out, t.data(), end, 6, "NAME"), t), 23) << "exactly maximum";
    EXPECT_STREQ(out, "Case12");

    const char* p = Get_token(out, t.data(), end, 8);
    EXPECT_STREQ(out, "TYPE=");
    // Each call starts where the previous one stopped. That is the blank behind the token, so
    // leading blanks are skipped by the next call and not by the one before.
    p = Get_token(out, p, end, 8);
    EXPECT_STREQ(out, "QR7");
    EXPECT_EQ(Off(p, t), 10);
}

TEST_F(TextUtils, NextWordSplitsInPlace)
{
    // A writable array and not a pointer to a literal, since the text is handed over as char* to
    // be split where it lies. p carries the position from one call to the next.
    char text[] = "  one two\t\n three";
    char* p = text;
    std::vector<std::string> words;
    // Four calls for three words: a call at the end of the text must give an empty word and not
    // run on. Each result is copied into a std::string before the next call.
    for (int i = 0; i < 4; ++i) words.push_back(Next_word(&p));
    EXPECT_EQ(words, (std::vector<std::string>{"one", "two", "three", ""}));
}

TEST_F(TextUtils, CsvFields)
{
    // Room for the maximum of 7 used below plus the terminating NUL.
    char out[8];
    const std::string rec = "  abc ,def";
    // Leading blanks are dropped but the one before the comma is kept. The result 7 is the offset
    // behind the comma, where the next field starts.
    EXPECT_EQ(Off(Get_csv_field(out, rec.data(), rec.data() + rec.size(), 7), rec), 7);
    EXPECT_STREQ(out, "abc ");
    const std::string last = "def";
    // The end of the range does not close a field, so the last field of a record is found only if
    // a comma follows it.
    EXPECT_EQ(Get_csv_field(out, last.data(), last.data() + 3, 7), nullptr) << "needs a comma";

    const std::string pair = std::string("x") + LEAD + ",y,z";
    // The comma at offset 2 belongs to the pair and is copied as part of the field; the one at 4
    // ends it.
    EXPECT_EQ(Off(Get_csv_field(out, pair.data(), pair.data() + pair.size(), 7), pair), 5);
    EXPECT_EQ(std::string(out), std::string("x") + LEAD + ",y");
    EXPECT_TRUE(captured.empty());

    // Cut inside a pair: the lead byte must not survive without its second byte.
    const std::string cut = std::string("ab") + LEAD + "A,";
    // The limit of 3 would keep a, b and 08, so the lead byte is dropped and two bytes remain. The
    // result is still 5, behind the comma: a cut field does not upset the reading of the next one.
    EXPECT_EQ(Off(Get_csv_field(out, cut.data(), cut.data() + cut.size(), 3), cut), 5);
    EXPECT_STREQ(out, "ab");
    // A cut field is noted in the output log, not on the console.
    EXPECT_EQ(std::string(alt_view_buf, size_t(alt_view_len)), std::string("LONG TEXT!: ab") + LEAD + "A\n");

    // Emptied by hand so that the next comparison sees one note and not the previous one in front
    // of it.
    alt_view_len = 0;
    alt_view_buf[0] = 0;
    const std::string longer = std::string(45, 'q') + ",";
    Get_csv_field(out, longer.data(), longer.data() + longer.size(), 7);
    // The note has a limit of its own: 40 of the 45 characters and then dots, while the copy in
    // out ends at 7. The shorter field above was noted whole, without dots.
    EXPECT_EQ(std::string(alt_view_buf, size_t(alt_view_len)), "LONG TEXT!: " + std::string(40, 'q') + "...\n");
    EXPECT_TRUE(captured.empty());
    EXPECT_STREQ(out, "qqqqqqq");
}

TEST_F(TextUtils, CopyTextDropsACutLeadAndPadsWithNuls)
{
    struct Case {
        std::string text;
        int length;
        int want;
    };
    // With length 4, the fourth byte of a, b, c, 08, A is a lead byte without its partner, so 3
    // bytes are kept; with length 5 the pair fits. In a, 08, 08, b the pair is complete after 3
    // bytes, so looking at the last byte alone would wrongly drop it.
    const std::vector<Case> cases = {
        {std::string("abc") + LEAD + "A", 4, 3},
        {std::string("abc") + LEAD + "A", 5, 5},
        {std::string("ab") + LEAD + "A", 3, 2},
        {std::string("a") + LEAD + LEAD + "b", 3, 3},  // the second 8 is a low byte
        {"ab", 5, 2},
        {std::string("ab") + LEAD, 5, 2},  // a pair cut by the text's own end
    };
    for (const Case& c : cases) {
        char out[8];
        // The filler shows which bytes the call wrote: a NUL found later must come from the
        // padding, and a surviving Z proves that the byte behind was left alone.
        std::memset(out, 'Z', sizeof out);
        EXPECT_EQ(Copy_text(out, c.text.c_str(), c.length), c.want) << c.text;
        EXPECT_EQ(std::string(out, size_t(c.want)), c.text.substr(0, size_t(c.want)));
        // The loop includes out[length], so the destination needs length + 1 bytes even when the
        // text is shorter.
        for (int i = c.want; i <= c.length; ++i) EXPECT_EQ(out[i], 0) << c.text << " at " << i;
        EXPECT_EQ(out[c.length + 1], 'Z') << "nothing beyond out[length]";
    }
}

TEST_F(TextUtils, CompareWithoutCase)
{
    EXPECT_EQ(Compare_nocase("Win38.RAM", "win38.ram"), 0);
    EXPECT_LT(Compare_nocase("abc", "ABD"), 0);
    EXPECT_GT(Compare_nocase("abcd", "ABC"), 0);
    // The bytes themselves order the other way, 0x42 before 0x61, so this result shows that case
    // is folded before the order is decided.
    EXPECT_EQ(Compare_nocase("B", "a"), 1);
}

TEST_F(TextUtils, WildcardMatching)
{
    // The result is 0 for a match and -1 for none. It is not the index of the matching pattern:
    // LOGO.EMF matches the second of two and still gives 0.
    struct Case {
        const char* patterns;
        const char* name;
        int want;
    };
    // For xaab the first star takes x and the second takes the other a; xaba fails because the
    // pattern has to use up the whole name. A question mark needs exactly one character, a star
    // may take none, and the empty pattern in x;;y does not stop the search.
    const Case cases[] = {
        {"*.gdf;*.emf", "LOGO.EMF", 0},
        {"*.gdf;*.emf", "notes.txt", -1},
        {"a?c", "abc", 0},
        {"a?c", "AXC", 0},
        {"a?c", "ac", -1},
        {"a?c", "abcd", -1},
        {"tx*.upd", "TX02_077.UPD", 0},
        {"*a*b", "xaab", 0},
        {"*a*b", "xaba", -1},
        {"*", "", 0},
        {"ZZ-?????.S38", "zz-00012.s38", 0},
        {"x;;y", "y", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Match_wildcards(c.patterns, c.name), c.want) << c.patterns << " / " << c.name;
}

TEST_F(TextUtils, EncodeUtf8)
{
    struct Case {
        uint16_t code;
        std::string want;
    };
    // The rows include the last code of the two-byte form, 0x7FF, and of the three-byte form,
    // 0xFFFF. 0x4E2D splits into 4, 38 and 2D (hex), which gives E4, B8, AD.
    const Case cases[] = {{0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x7FF, "\xDF\xBF"},
                          {0x4E2D, "\xE4\xB8\xAD"}, {0xFFFF, "\xEF\xBF\xBF"}};
    for (const Case& c : cases) {
        // Three bytes suffice for a 16-bit code and leave no room for a terminator, so the length
        // must come from the return value.
        char out[3];
        const int n = Encode_utf8(out, c.code);
        EXPECT_EQ(std::string(out, size_t(n)), c.want) << c.code;
    }
}

TEST_F(TextUtils, Utf8ToLcd)
{
    struct Case {
        const char* what;
        std::string in;
        std::string want;
    };
    // U+4E00 has a zero low byte, which would end the text early, so it is stored as FF followed
    // by its page. A page without a lead byte gives two tildes, a broken sequence one. Some
    // literals are split in two because a hex escape would otherwise take a following letter such
    // as b as one more digit.
    const Case cases[] = {
        {"mark and CR LF removed", "\xEF\xBB\xBF" "a\r\nb\r\n", "a\nb\n"},
        {"mark alone", "\xEF\xBB\xBF", ""},
        {"Latin-1 letter", "\xC3\x84", "\xC4"},
        {"two-byte character", "\xE4\xB8\xAD", std::string(1, LEAD) + "\x2D"},
        {"zero low byte", "\xE4\xB8\x80", "\xFF\x4E"},
        {"page without lead", "\xC4\x80", "~~"},
        {"four-byte sequence skipped", "a\xF0\x9F\x98\x80" "b", "ab"},
        {"stray continuation byte", "a\x80" "b", "a~b"},
        {"lead without continuation", "\xC3" "a", "~a"},
        {"code point on a lead byte", "\xC2\xBB\x01", "~~"},
        {"glyph code point kept", "\xC2\x80", "\x80"},
    };
    for (const Case& c : cases) {
        // The conversion overwrites its input, so it works on a copy and leaves the table row
        // intact.
        std::string buf = c.in;
        const int n = Utf8_to_lcd_in_place(buf.data(), int(buf.size()), int(buf.size()));
        // A result of zero or less is taken as empty text, which keeps a negative value from
        // becoming a huge size_t.
        EXPECT_EQ(buf.substr(0, size_t(n > 0 ? n : 0)), c.want) << c.what;
    }
}

TEST_F(TextUtils, LcdToUtf8AndBack)
{
    const std::string lcd = std::string("a\xC4") + LEAD + "\x2D\xFF\x4E" + "\n";
    const std::string utf8 = "a\xC3\x84\xE4\xB8\xAD\xE4\xB8\x80\n";
    char buf[32] = {};
    std::memcpy(buf, lcd.data(), lcd.size());
    // The text grows from 7 bytes to 10, so the room passed is that of the whole buffer and not
    // the length of the text.
    const int n = Lcd_to_utf8_in_place(buf, int(lcd.size()), sizeof buf);
    ASSERT_EQ(std::string(buf, size_t(n)), utf8);
    EXPECT_EQ(std::string(buf, size_t(Utf8_to_lcd_in_place(buf, n, sizeof buf))), lcd);

    // A mark at the front stays there.
    char marked[16] = "\xEF\xBB\xBF\xC4";
    // The three bytes of the mark would each also be a one-byte character in LCD text; they must
    // pass unchanged while the C4 behind them becomes C3 84.
    EXPECT_EQ(std::string(marked, size_t(Lcd_to_utf8_in_place(marked, 4, sizeof marked))),
              "\xEF\xBB\xBF\xC3\x84");

    // No room to grow: conversion stops before the character that does not fit.
    char tight[4] = {'a', 'b', 'c', '\xC4'};
    // The last character needs two bytes and one is free, so the result is 3 and no half character
    // is counted.
    EXPECT_EQ(Lcd_to_utf8_in_place(tight, 4, 4), 3);
    EXPECT_EQ(std::string(tight, 3), "abc");
}

TEST_F(TextUtils, LcdToUtf8FillsTheRoomThroughTheSideBuffer)
{
    // 300 one-byte characters that each grow to two bytes, in a buffer of 450: the writer
    // catches up with the unread text twice and the room ends up full of whole characters.
    std::vector<char> buf(450, 0);
    std::fill(buf.begin(), buf.begin() + 300, '\xC4');
    const int n = Lcd_to_utf8_in_place(buf.data(), 300, 450);
    // 450 bytes hold 225 of the 300 characters; the other 75 are lost. The check also keeps the
    // loop below inside the buffer.
    ASSERT_EQ(n, 450);
    for (int i = 0; i < n; i += 2) {
        ASSERT_EQ(buf[size_t(i)], '\xC3') << i;
        ASSERT_EQ(buf[size_t(i) + 1], '\x84') << i;
    }
}

TEST_F(TextUtils, LcdToUcs2DropsALeadAtTheEnd)
{
    // Six bytes give three codes: 61; 08 2D as page 4E with low byte 2D; FF 4E as page 4E with low
    // byte 0. The final lead byte has no partner and yields nothing.
    const std::string lcd = std::string("a") + LEAD + "\x2D\xFF\x4E" + LEAD;
    uint16_t out[8];
    // An ASSERT, because out is not initialised and its elements may be read only once the count
    // is known.
    ASSERT_EQ(Lcd_to_ucs2(lcd.data(), int(lcd.size()), out), 3);
    EXPECT_EQ(out[0], 0x61);
    EXPECT_EQ(out[1], 0x4E2D);
    EXPECT_EQ(out[2], 0x4E00);
}

TEST_F(TextUtils, Swaps)
{
    uint8_t a[2] = {1, 2};
    Swap16(a);
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(a[1], 1);
    uint8_t b[4] = {1, 2, 3, 4};
    Swap32(b);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{4, 3, 2, 1}));
    // Works on the 4, 3, 2, 1 left by Swap32; getting the first order back shows that both reverse
    // all four bytes.
    Swap32b(b);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(TextUtils, BitArraysInBothOrders)
{
    uint8_t msb[4] = {};
    const uint8_t list[] = {0, 9, 15, 31};
    EXPECT_EQ(Bits_set_msb_list(msb, list, 4), 4);
    // Bit 0 is the top bit of byte 0. Bits 9 and 15 share byte 1: 0x40 + 0x01 = 0x41. Bit 31 is
    // the lowest bit of byte 3.
    EXPECT_EQ(std::vector<uint8_t>(msb, msb + 4), (std::vector<uint8_t>{0x80, 0x41, 0x00, 0x01}));
    EXPECT_EQ(Bit_test_msb(msb, 9), 1);
    EXPECT_EQ(Bit_test_msb(msb, 8), 0);
    Bit_clear_msb(msb, 9);
    EXPECT_EQ(msb[1], 0x01);
    // 20 = 2 * 8 + 4, so byte 2 gets 0x80 shifted right by 4, which is 0x08.
    Bit_set_msb(msb, 20);
    EXPECT_EQ(msb[2], 0x08);

    // 32 bytes for 256 bits, the full range that a bit number can reach after the modulo. Here bit
    // 0 is the lowest bit of byte 0, the reverse of the order above.
    uint8_t lsb[32] = {};
    Bit_set(lsb, 260);  // taken modulo 256: bit 4
    EXPECT_EQ(lsb[0], 0x10);
    Bit_set(lsb, 255);
    EXPECT_EQ(lsb[31], 0x80);
    EXPECT_EQ(Bit_test(lsb, 4), 1);
    // 511 modulo 256 is 255, the bit set above; in the same way 4 + 512 below clears bit 4.
    EXPECT_EQ(Bit_test(lsb, 511), 1);
    EXPECT_EQ(Bit_test(lsb, 5), 0);
    Bit_clear(lsb, 4 + 512);
    EXPECT_EQ(lsb[0], 0);
}

TEST_F(TextUtils, BcdRoundTrip)
{
    // 0 to 99 is what two decimal digits in one byte can hold. The fixed values that follow are
    // needed too, as a round trip alone would also pass if both directions shared one mistake.
    for (int v = 0; v <= 99; ++v) ASSERT_EQ(Bcd_to_bin(Bin_to_bcd(uint8_t(v))), v) << v;
    EXPECT_EQ(Bin_to_bcd(59), 0x59);
    EXPECT_EQ(Bcd_to_bin(0x42), 42);
}

}  // namespace

TEST(FormatConversions, OnlyTheAllowedKindsAndCountPass)
{
    // kinds lists the conversion letters allowed and max is the highest number of conversions.
    const struct {
        const char* fmt;
        const char* kinds;
        int max;
        bool ok;
    } cases[] = {
        {"plain %% text", "d", 0, true},
        {"%-04d:%+.2x", "diuxXo", 2, true},
        {"%d %d %d", "diuxXo", 2, false},  // one too many
        {"%s", "diuxXo", 3, false},        // a pointer conversion
        {"%n", "d", 1, false},
        {"%*d", "d", 1, false},             // the width from an argument
        {"%ld", "d", 1, false},             // a length modifier
        {"%5.3s", "s", 1, true},
        {"ends in %", "d", 1, false},
    };
    // A doubled percent sign is text and passes even with max 0. Flags, width and precision
    // written as digits are accepted; a percent sign with nothing behind it is refused.
    for (const auto& c : cases) EXPECT_EQ(Format_conversions_ok(c.fmt, c.kinds, c.max), c.ok) << c.fmt;
    EXPECT_FALSE(Format_conversions_ok(nullptr, "d", 1));
}

}  // namespace text_utils_test_file
