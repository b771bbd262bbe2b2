// LCD text to Unicode and back: every class of the character set, the line-feed pair, the cut
// of a two-byte character at the limit, and a lead byte left at the end of a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/lcd_charset.h"
#include "text/lcd_unicode.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_unicode_test_file {

namespace {

std::u16string To_unicode(const std::string& lcd, int limit = 2000)
{
    std::vector<uint16_t> out(size_t(limit) + 1, 0xFFFF);
    const int n = LcdToUnicode(out.data(), lcd.c_str(), limit);
    EXPECT_EQ(out[size_t(n)], 0);
    return std::u16string(out.begin(), out.begin() + n);
}

std::string To_lcd(const std::u16string& text, int limit = 2000)
{
    std::vector<uint16_t> in(text.begin(), text.end());
    in.push_back(0);
    std::string out(size_t(limit) + 1, '\x7F');
    const int n = UnicodeToLcd(out.data(), in.data(), limit);
    EXPECT_EQ(out[size_t(n)], 0);
    out.resize(size_t(n));
    return out;
}

// A lead byte of some two-byte page, with its page, and a page the set cannot show.
struct pair_page {
    uint8_t lead = 0, page = 0;
};
pair_page Some_pair_page()
{
    for (int b = 1; b < 255; ++b)
        if (Is_lcd_lead(uint8_t(b)) && lcd_charset[b][LCD_CHARSET_KIND] != LCD_LEAD_ZERO_LOW)
            return {uint8_t(b), lcd_charset[b][LCD_CHARSET_KIND]};
    return {};
}
int Unshown_page()
{
    for (int p = 1; p < 255; ++p)
        if (lcd_charset[p][LCD_CHARSET_PAGE_LEAD] == 0) return p;
    return -1;
}

TEST(LcdUnicode, EveryOneByteCharacterRoundTrips)
{
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || Is_lcd_lead(uint8_t(b))) continue;
        const std::string lcd(1, char(b));
        const std::u16string u = To_unicode(lcd);
        ASSERT_EQ(u, std::u16string(1, char16_t(b))) << b;
        EXPECT_EQ(To_lcd(u), lcd) << b;
    }
}

TEST(LcdUnicode, TwoByteCharactersRoundTripThroughTheirCodePoints)
{
    int pairs = 0;
    for (int lead = 1; lead < 256; ++lead) {
        if (!Is_lcd_lead(uint8_t(lead))) continue;
        for (int low : {1, 0x41, 0xA3, 0xFE}) {
            const std::string lcd{char(lead), char(low)};
            const std::u16string u = To_unicode(lcd);
            ASSERT_EQ(u.size(), 1u);
            EXPECT_EQ(unsigned(u[0]), Lcd_pair_code_point(uint8_t(lead), uint8_t(low)));
            // Back to the set: the same code point (a page may have one lead byte only), or 13
            // for a page the set has no lead byte for.
            const bool shown = lcd_charset[u[0] >> 8][LCD_CHARSET_PAGE_LEAD] != 0;
            EXPECT_EQ(To_unicode(To_lcd(u)), shown ? u : u"\r") << lead << " " << low;
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 0);
}

TEST(LcdUnicode, SpecialFormsAndLimits)
{
    const pair_page pp = Some_pair_page();
    ASSERT_NE(pp.lead, 0);
    const int unshown = Unshown_page();
    ASSERT_GT(unshown, 0);
    const char16_t pair_cp = char16_t(pp.page << 8 | 0x41);

    // LCD to Unicode.
    EXPECT_EQ(To_unicode("A\r\nB"), u"A\nB");
    EXPECT_EQ(To_unicode("A\rB"), u"A\rB");
    EXPECT_EQ(To_unicode(std::string("A") + char(pp.lead)), std::u16string(u"A") + char16_t(13));
    EXPECT_EQ(To_unicode("ABCDEF", 3), u"ABC");
    EXPECT_EQ(To_unicode(std::string("\xFF\x30", 2)), std::u16string(1, char16_t(0x3000)));

    // Unicode to LCD.
    EXPECT_EQ(To_lcd(u"A\r\nB"), "A\nB");
    EXPECT_EQ(To_lcd(std::u16string(1, pair_cp)), (std::string{char(pp.lead), 'A'}));
    EXPECT_EQ(To_lcd(std::u16string(1, char16_t(unshown << 8 | 0x41))), "\r");
    EXPECT_EQ(To_lcd(std::u16string(u"AB") + pair_cp, 3), "AB") << "a pair that does not fit ends the text";
    EXPECT_EQ(To_lcd(u"ABCDEF", 4), "ABCD");
    for (int b = 1; b < 256; ++b)
        if (Is_lcd_lead(uint8_t(b))) {
            EXPECT_EQ(To_lcd(std::u16string(1, char16_t(b))), "\r") << b;
        }
}

}  // namespace

}  // namespace lcd_unicode_test_file
