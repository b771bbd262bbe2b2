// The LCD character set: the table's invariants, UTF-8 to LCD and back for every mapped code,
// the conversion's edge cases and its arena, the quoted literal, the LCD set-up, and the fonts
// (pinned glyphs, order and agreement with the character set).
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Mmi/fonts.h"
#include "Mmi/lcd_frame.h"
#include "kernel/text_utils.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_charset_test_file {

namespace {

std::string Utf8(unsigned cp)
{
    char bytes[3];
    return std::string(bytes, size_t(Encode_utf8(bytes, uint16_t(cp))));
}

std::string Quote(const std::string& lcd, int keep_newlines = 1)
{
    char out[512];
    Quote_lcd_string(out, lcd.c_str(), keep_newlines);
    return out;
}

class LcdCharset : public ::testing::Test {
protected:
    void SetUp() override { Reset_mo_buffer(); }
    // The translated phrase texts live in the arena these tests empty: build them again so that
    // later tests read whole phrases, not what these tests left in their place.
    void TearDown() override
    {
        Reset_mo_buffer();
        Build_phrase_table();
    }
};

TEST_F(LcdCharset, TableInvariants)
{
    int hidden = 0, glyphs = 0, chars = 0, leads = 0;
    for (int n = 0; n < 256; ++n) {
        const auto& e = lcd_charset[size_t(n)];
        const uint8_t kind = e[LCD_CHARSET_KIND];
        if (kind == LCD_KIND_HIDDEN) ++hidden;
        if (kind == LCD_KIND_GLYPH) ++glyphs;
        if (kind == LCD_KIND_CHAR) ++chars;
        if (kind > LCD_KIND_CHAR) {
            ++leads;
            EXPECT_EQ(e[LCD_CHARSET_MASK], 0xC0) << n;  // Chinese and Japanese
            if (n != LCD_LEAD_ZERO_LOW) {
                EXPECT_EQ(lcd_charset[kind][LCD_CHARSET_PAGE_LEAD], n);
            }
        } else if (kind != LCD_KIND_CHAR) {
            EXPECT_EQ(e[LCD_CHARSET_MASK], 0) << n;  // nothing typed that is not shown
        }
        // Every page with a lead byte names a lead byte that stands for it.
        const uint8_t lead = e[LCD_CHARSET_PAGE_LEAD];
        if (lead) {
            EXPECT_EQ(lcd_charset[lead][LCD_CHARSET_KIND], n);
        }
    }
    EXPECT_EQ(hidden, 22);
    EXPECT_EQ(glyphs, 4);
    EXPECT_EQ(chars, 141);
    EXPECT_EQ(leads, 89);
    EXPECT_EQ(lcd_charset[0xFF][LCD_CHARSET_PAGE_LEAD], 0);
    EXPECT_EQ(lcd_charset[255][LCD_CHARSET_KIND], 255);

    constexpr uint8_t ES = 2, PT = 4, DE = 8, FR = 16;
    const struct {
        uint8_t byte, mask;
    } masks[] = {
        {' ', 0xFF}, {'z', 0xFF}, {'7', 0xFF}, {'@', 0xFF}, {'\\', 0xFF}, {'_', 0xFF},
        {'!', 0},    {'$', 0},    {'~', 0},    {'[', 0},    {176, 0},     {0xD1, ES},
        {0xE3, PT},  {0xE1, ES | PT}, {0xDF, DE}, {0xFC, DE}, {0xEF, FR}, {0xC7, PT | FR},
        {0xE9, ES | PT | FR},
    };
    for (const auto& m : masks) {
        EXPECT_EQ(lcd_charset[m.byte][LCD_CHARSET_MASK], m.mask) << int(m.byte);
        EXPECT_EQ(lcd_charset[m.byte][LCD_CHARSET_KIND], LCD_KIND_CHAR) << int(m.byte);
    }
}

TEST_F(LcdCharset, EveryOneByteCharacterRoundTrips)
{
    for (unsigned cp = 0xA0; cp < 256; ++cp) {
        const std::string src = Utf8(cp);
        const char* lcd = Utf8_to_lcd(src.c_str(), 3);
        const bool shown = lcd_charset[cp][LCD_CHARSET_KIND] == LCD_KIND_CHAR;
        EXPECT_EQ(std::string(lcd), shown ? std::string(1, char(cp)) : "?") << cp;
        if (shown) {
            EXPECT_EQ(Quote(lcd), "\"" + src + "\"") << cp;
        }
    }
    for (unsigned cp = 32; cp < 127; ++cp) {
        const std::string src(1, char(cp));
        EXPECT_EQ(Utf8_to_lcd(src.c_str(), 0), std::string(src));
        const std::string escaped = (cp == '"' || cp == '\\') ? "\\" + src : src;
        EXPECT_EQ(Quote(src), "\"" + escaped + "\"");
    }
}

TEST_F(LcdCharset, EveryTwoByteCharacterRoundTrips)
{
    int mapped = 0;
    for (unsigned cp = 0x100; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const uint16_t code = Lcd_code_of_code_point(cp);
        const std::string src = Utf8(cp);
        if (mo_bufend - mo_bufloc < 16) Reset_mo_buffer();
        const std::string lcd = Utf8_to_lcd(src.c_str(), 7);
        if (code == 0) {
            ASSERT_EQ(lcd, "??") << cp;
            continue;
        }
        ++mapped;
        ASSERT_EQ(lcd, std::string({char(code >> 8), char(code & 0xFF)})) << cp;
        ASSERT_EQ(Lcd_pair_code_point(uint8_t(code >> 8), uint8_t(code)), cp);
        ASSERT_EQ(Quote(lcd), "\"" + src + "\"") << cp;
        // A language without Chinese and Japanese cannot show it.
        ASSERT_EQ(std::string(Utf8_to_lcd(src.c_str(), 4)), "??");
    }
    EXPECT_EQ(mapped, 88 * 256);  // the 88 pages with a lead byte
}

struct Conversion_case {
    const char* name;
    std::string utf8;
    int language;
    std::string lcd;
};

TEST_F(LcdCharset, ConversionCases)
{
    const Conversion_case cases[] = {
        {"umlaut", "\xC3\x84", 0, "\xC4"},
        {"zhong for Chinese", "\xE4\xB8\xAD", 6, "\x08\x2D"},
        {"zhong for Japanese", "\xE4\xB8\xAD", 7, "\x08\x2D"},
        {"zhong for English", "\xE4\xB8\xAD", 0, "??"},
        {"low byte zero", "\xE4\xB8\x80", 6, "\xFF\x4E"},
        {"page 4F", "\xE4\xBD\xA0", 6, "\xF7\x60"},
        {"page without lead", "\xE2\x82\xAC", 6, "??"},
        {"four-byte sequence", "a\xF0\x9F\x98\x80z", 0, "a?z"},
        {"five-byte sequence cut by the end", "a\xF8\x88\x80", 0, "a?"},
        {"five-byte sequence", "\xF8\x88\x80\x80\x80!", 0, "?!"},
        {"six-byte sequence", "\xFC\x84\x80\x80\x80\x80!", 0, "?!"},
        {"FE and FF", "\xFE\xFFx", 0, "??x"},
        {"C1 control U+0080", "\xC2\x80", 0, "?"},
        {"hidden Latin-1", "\xC3\x85", 0, "?"},
        {"lead without continuation", "\xC3" "A", 0, "?A"},
        {"stray continuation", "\x80" "b", 0, "?b"},
        {"overlong", "\xC0\xAF", 0, "??"},
        {"cut three-byte", "x\xE4\xB8", 6, "x??"},
        {"tab and line feed kept", "\t\xC3\xA9\n", 1, "\t\xE9\n"},
        {"language out of range", "\xE4\xB8\xAD\xC3\xA9", 9, "??\xE9"},
    };
    for (const Conversion_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(Utf8_to_lcd(c.utf8.c_str(), c.language)), c.lcd);
    }
    const char ascii[] = "abc";
    EXPECT_EQ(Utf8_to_lcd(ascii, 0), ascii);  // used in place
    const size_t used = size_t(mo_bufloc - mo_buffer);
    Utf8_to_lcd(ascii, 5);
    EXPECT_EQ(size_t(mo_bufloc - mo_buffer), used);
}

TEST_F(LcdCharset, WidthTagTravelsWithEnglishOnlyInsideTheSource)
{
    const char blob[] = "Temp\xC3\xA9rature\0|7Next";
    const char* end = blob + sizeof blob;
    const char* en = Utf8_to_lcd(blob, 0, end);
    EXPECT_STREQ(en, "Temp\xE9rature");
    EXPECT_EQ(std::string(en + std::strlen(en) + 1, 2), "|7");
    EXPECT_EQ(mo_bufloc, en + std::strlen(en) + 4);

    const char* fr = Utf8_to_lcd(blob, 4, end);
    EXPECT_EQ(mo_bufloc, fr + std::strlen(fr) + 1);
    const char* unbounded = Utf8_to_lcd(blob, 0);
    EXPECT_EQ(mo_bufloc, unbounded + std::strlen(unbounded) + 1);
    // The tag must lie wholly before the limit.
    const char* cut = Utf8_to_lcd(blob, 0, blob + 14);
    EXPECT_EQ(mo_bufloc, cut + std::strlen(cut) + 1);
}

TEST_F(LcdCharset, FullArenaCutsTheTextThenGivesPhraseZero)
{
    // Three bytes left take "\xE9" and "a"; the pair no longer fits, the terminator does.
    mo_bufloc = const_cast<char*>(mo_bufend) - 3;
    const char* cut = Utf8_to_lcd("\xC3\xA9" "a\xE4\xB8\xAD" "b", 6);
    EXPECT_STREQ(cut, "\xE9" "a");
    EXPECT_EQ(cut, mo_bufend - 3);
    EXPECT_EQ(mo_bufloc, mo_bufend);

    const char* none = Utf8_to_lcd("\xC3\xA9", 0);
    EXPECT_STREQ(none, "?");
    EXPECT_TRUE(none < mo_buffer || none >= mo_bufend);
    EXPECT_EQ(mo_bufloc, mo_bufend);

    // Exactly filled by the text: no room for the terminator.
    Reset_mo_buffer();
    mo_bufloc = const_cast<char*>(mo_bufend) - 2;
    EXPECT_STREQ(Utf8_to_lcd("\xC3\xA9x", 0), "?");
    EXPECT_EQ(mo_bufloc, mo_bufend);
}

TEST_F(LcdCharset, QuotedLiteral)
{
    char out[512];
    const char text[] = "a\nb";
    EXPECT_EQ(Quote_lcd_string(out, text, 0), text + 2);
    EXPECT_STREQ(out, "\"a\\n\"");
    EXPECT_EQ(Quote_lcd_string(out, text, 1), text + 3);
    EXPECT_STREQ(out, "\"a\\nb\"");

    const char escapes[] = "t\"q\\\t\xB0";
    EXPECT_EQ(Quote_lcd_string(out, escapes, 0), escapes + 6);
    EXPECT_STREQ(out, "\"t\\\"q\\\\\\t\xC2\xB0\"");

    const char cut_pair[] = "x\x08";
    EXPECT_EQ(Quote_lcd_string(out, cut_pair, 0), cut_pair + 2);
    EXPECT_STREQ(out, "\"x\"");

    // The literal body stops growing at 496 bytes; the caller continues from the result.
    const std::string long_text(600, 'x');
    const char* rest = Quote_lcd_string(out, long_text.c_str(), 1);
    EXPECT_EQ(rest, long_text.c_str() + 496);
    EXPECT_EQ(std::strlen(out), 498u);
    const std::string wide(400, '\x08');  // pairs of lead byte 8: three UTF-8 bytes each
    rest = Quote_lcd_string(out, wide.c_str(), 1);
    EXPECT_EQ(rest, wide.c_str() + 2 * 166);
    EXPECT_EQ(std::strlen(out), 2u + 3 * 166);
}

TEST_F(LcdCharset, InitLcdSetsUpTheDisplay)
{
    static uint8_t image[LCD_IMAGE_MAX];
    lcd_normal_frame.cells[3][4].code = 'x';
    lcd_alt_frame.pixels[10][10] = 0x11;
    cur_lcd_frame = &lcd_alt_frame;
    lcd_display.second_type[1] = 4;
    lcd_full_refresh = false;

    lcd_type = LCDTYPE_S4;
    Init_lcd(image, nullptr);
    EXPECT_EQ(cur_lcd_frame, &lcd_normal_frame);
    EXPECT_EQ(lcd_normal_frame.cells[3][4].code, 0);
    EXPECT_EQ(lcd_alt_frame.pixels[10][10], 0);
    EXPECT_EQ(lcd_display.alternate, 0);
    EXPECT_EQ(lcd_display.second_type[1], 255);
    EXPECT_EQ(lcd_display.width, 320);
    EXPECT_EQ(lcd_display.height, 240);
    EXPECT_EQ(lcd_display.cell_width, 8);
    EXPECT_EQ(lcd_display.cell_height, 10);
    EXPECT_TRUE(lcd_full_refresh);
    EXPECT_EQ(lcd_type, LCDTYPE_S4);
    EXPECT_EQ(lcd_output.type, LCDTYPE_S4);
    EXPECT_EQ(lcd_output.image, image);

    // A type the device does not know, or no image: desktop graphics, no image kept.
    const struct {
        uint8_t type;
        uint8_t* image;
    } refused[] = {{3, image}, {0, image}, {LCDTYPE_L8, nullptr}};
    for (const auto& c : refused) {
        lcd_type = LCDTYPE_S1;
        Init_lcd_device(image, nullptr);
        ASSERT_EQ(lcd_output.type, LCDTYPE_S1);
        lcd_type = c.type;
        lcd_full_refresh = false;
        Init_lcd_device(c.image, nullptr);
        EXPECT_EQ(lcd_type, 0) << int(c.type);
        EXPECT_EQ(lcd_output.image, nullptr);
        EXPECT_EQ(lcd_output.type, LCDTYPE_UNSET);
        EXPECT_TRUE(lcd_full_refresh);
    }
}

// ---- Fonts ----

std::vector<uint8_t> Small(uint8_t code)
{
    const uint8_t* r = Font_small_rows(code);
    return {r, r + LCD_FONT_SMALL_ROWS};
}

// Which way a key glyph points, from its inked pixels (leftmost pixel = most significant bit):
// a triangle's tip is the one side whose outermost inked column holds a single pixel.
enum class pointing { left, right, other };

pointing Pointing(const std::vector<uint32_t>& rows, int width)
{
    int left_col = width, right_col = -1;
    for (uint32_t r : rows)
        for (int c = 0; c < width; ++c)
            if (r >> (width - 1 - c) & 1u) {
                left_col = std::min(left_col, c);
                right_col = std::max(right_col, c);
            }
    if (right_col < 0) return pointing::other;
    int at_left = 0, at_right = 0;
    for (uint32_t r : rows) {
        at_left += int(r >> (width - 1 - left_col) & 1u);
        at_right += int(r >> (width - 1 - right_col) & 1u);
    }
    if (at_left == 1 && at_right > 1) return pointing::left;
    if (at_right == 1 && at_left > 1) return pointing::right;
    return pointing::other;
}

// The local menu draws Previous and Next with the glyphs of their keys, codes 127 and 129: a
// triangle pointing left and one pointing right, in the small and the large font alike.
TEST(LcdFonts, PreviousAndNextGlyphsPointTheirWay)
{
    const struct {
        uint8_t code;
        pointing way;
    } cases[] = {{127, pointing::left}, {129, pointing::right}};
    for (const auto& c : cases) {
        const uint8_t* small = Font_small_rows(c.code);
        EXPECT_EQ(Pointing(std::vector<uint32_t>(small, small + LCD_FONT_SMALL_ROWS), 8), c.way) << int(c.code);
        const auto large = Font_large_rows(c.code);
        std::vector<uint32_t> rows;
        for (int r = 0; r < LCD_FONT_LARGE_ROWS; ++r) rows.push_back(uint32_t(large[r][0]) << 8 | large[r][1]);
        EXPECT_EQ(Pointing(rows, 16), c.way) << int(c.code);
    }
}

TEST(LcdFonts, PinnedGlyphs)
{
    EXPECT_EQ(Small('A'),
              (std::vector<uint8_t>{0x00, 0x10, 0x28, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x00, 0x00}));
    EXPECT_EQ(Small(0xC4),  // A with diaeresis
              (std::vector<uint8_t>{0x28, 0x00, 0x38, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x00, 0x00}));
    EXPECT_EQ(Small(' '), std::vector<uint8_t>(10, 0));
    EXPECT_EQ(Small(0), Small(' '));      // a blank cell draws the space
    EXPECT_EQ(Small(0xC5), Small(' '));   // so does a byte without a glyph

    const auto g = Font_large_rows('g');
    EXPECT_EQ(g[7][0], 0x07);
    EXPECT_EQ(g[7][1], 0xE0);
    EXPECT_EQ(g[8][0], 0x08);
    EXPECT_EQ(g[8][1], 0x20);
    EXPECT_EQ(g[18][0], 0x07);
    EXPECT_EQ(g[18][1], 0xC0);

    const auto zhong = Font_dbcs_rows(0x082D);  // U+4E2D
    ASSERT_GE(Font_dbcs_index(0x082D), 1);
    const uint8_t row2[4] = {0x00, 0x01, 0x00, 0x00};
    const uint8_t row6[4] = {0x00, 0x3F, 0xF8, 0x00};
    EXPECT_EQ(std::memcmp(zhong[2], row2, 4), 0);
    EXPECT_EQ(std::memcmp(zhong[6], row6, 4), 0);
    // A code without a glyph draws the "no glyph" record.
    EXPECT_EQ(Font_dbcs_index(0x0800), -1);
    EXPECT_EQ(Font_dbcs_rows(0x0800), lcd_font_large_dbcs[0].rows);
    EXPECT_EQ(Font_dbcs_index(0), -1);

    for (int row = 0; row < LCD_FONT_SMALL_ROWS; ++row) {
        EXPECT_EQ(dbcs_placeholder_glyph[row][0], Font_small_rows('?')[row]);
        EXPECT_EQ(dbcs_placeholder_glyph[row][1], Font_small_rows('?')[row]);
    }
}

TEST(LcdFonts, TablesAgreeWithTheCharacterSet)
{
    // The one-byte fonts: exactly the shown bytes, in code order, both sizes alike, every
    // glyph but the space inked.
    int next = 0;
    for (int n = 0; n < 256; ++n) {
        const uint8_t kind = lcd_charset[size_t(n)][LCD_CHARSET_KIND];
        if (kind != LCD_KIND_GLYPH && kind != LCD_KIND_CHAR) {
            EXPECT_EQ(Font_small_index(uint8_t(n)), -1) << n;
            continue;
        }
        ASSERT_LT(next, LCD_FONT_GLYPHS);
        EXPECT_EQ(lcd_font_small[next].code, n);
        EXPECT_EQ(lcd_font_large[next].code, n);
        EXPECT_EQ(lcd_font_large[next].code_high, 0);
        EXPECT_EQ(Font_small_index(uint8_t(n)), next);
        int ink = 0, large_ink = 0;
        for (uint8_t b : lcd_font_small[next].rows) ink += b != 0;
        for (const auto& r : lcd_font_large[next].rows) large_ink += (r[0] | r[1]) != 0;
        EXPECT_EQ(ink != 0, n != ' ') << n;
        EXPECT_EQ(large_ink != 0, n != ' ') << n;
        ++next;
    }
    EXPECT_EQ(next, LCD_FONT_GLYPHS);
    EXPECT_EQ(lcd_font_small[0].code, ' ');

    // The two-byte font: record 0 is the "no glyph" record; the others are sorted, their lead
    // bytes are lead bytes, and each is what the conversion makes of its code point.
    EXPECT_EQ(lcd_font_large_dbcs[0].lead, 0);
    EXPECT_EQ(lcd_font_large_dbcs[0].trail, 0);
    unsigned last = 0;
    for (int i = 1; i < LCD_FONT_DBCS_GLYPHS; ++i) {
        const lcd_dbcs_glyph& g = lcd_font_large_dbcs[i];
        const unsigned code = (unsigned(g.lead) << 8) | g.trail;
        ASSERT_GT(code, last) << i;
        last = code;
        ASSERT_GT(lcd_charset[g.lead][LCD_CHARSET_KIND], LCD_KIND_CHAR) << i;
        const unsigned cp = Lcd_pair_code_point(g.lead, g.trail);
        EXPECT_EQ(Lcd_code_of_code_point(cp), code) << i;
        EXPECT_EQ(Font_dbcs_index(uint16_t(code)), i);
    }
    // The kana are all there.
    for (unsigned cp = 0x3041; cp <= 0x3093; ++cp)
        EXPECT_GE(Font_dbcs_index(Lcd_code_of_code_point(cp)), 1) << cp;
    EXPECT_GE(Font_dbcs_index(Lcd_code_of_code_point(0x4E00)), 1);  // held as 255, 0x4E
}

}  // namespace

}  // namespace lcd_charset_test_file
