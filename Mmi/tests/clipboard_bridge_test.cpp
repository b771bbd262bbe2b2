// The text editor's clipboard shared with the desktop: a copy puts Unicode text on the desktop
// clipboard (at most 2000 characters), a paste takes the desktop's text in the LCD character
// set; without a desktop clipboard the firmware keeps its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mmi/clipboard.h"
#include "kernel/shell.h"
#include "text/lcd_charset.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace clipboard_bridge_test_file {

namespace {

std::vector<uint16_t> desktop;
bool desktop_has_text = false;

class ClipboardBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_clipboard();
        desktop.clear();
        desktop_has_text = false;
        Shell_services s{};
        s.put_clipboard_text = [](const uint16_t* text, int count) {
            desktop.assign(text, text + count + 1);  // with its terminating 0
            desktop_has_text = true;
            return true;
        };
        s.get_clipboard_text = [](uint16_t* out, int max) {
            if (!desktop_has_text) return -1;
            int n = 0;
            while (n < max && desktop[size_t(n)] != 0) {
                out[n] = desktop[size_t(n)];
                ++n;
            }
            return n;
        };
        Install_shell_services(s);
    }
    void TearDown() override
    {
        Reset_shell_services();
        Reset_clipboard();
    }
    static void Desktop_text(const std::u16string& text)
    {
        desktop.assign(text.begin(), text.end());
        desktop.push_back(0);
        desktop_has_text = true;
    }
    static std::string Paste(int max = 40)
    {
        std::vector<char> out(size_t(2 * max + 1), 0);
        const int n = PasteClipboardText(out.data(), max);
        return std::string(out.data(), size_t(n));
    }
};

// The first lead byte of a showable page and its page.
std::pair<char, uint8_t> Pair_page()
{
    for (int b = 1; b < 255; ++b)
        if (Is_lcd_lead(uint8_t(b)) && lcd_charset[b][LCD_CHARSET_KIND] != LCD_LEAD_ZERO_LOW)
            return {char(b), lcd_charset[b][LCD_CHARSET_KIND]};
    return {0, 0};
}

TEST_F(ClipboardBridge, CopyPutsUnicodeOnTheDesktop)
{
    const auto [lead, page] = Pair_page();
    ASSERT_NE(lead, 0);
    CopyTextToClipboard((std::string("A\xC4\r\n") + lead + "B").c_str());
    const std::vector<uint16_t> want = {'A', 0xC4, '\n', uint16_t(page << 8 | 'B'), 0};
    EXPECT_EQ(desktop, want);

    CopyTextToClipboard(std::string(2500, 'x').c_str());
    ASSERT_EQ(desktop.size(), 2001u);
    EXPECT_EQ(desktop[1999], 'x');
    EXPECT_EQ(desktop[2000], 0);
}

TEST_F(ClipboardBridge, PasteTakesTheDesktopText)
{
    const auto [lead, page] = Pair_page();
    const struct {
        std::u16string desktop;
        std::string lcd;
    } cases[] = {
        {u"plain", "plain"},
        {u"a\r\nb", "a\nb"},
        {u"\u00C4\u00E9", "\xC4\xE9"},
        {std::u16string(1, char16_t(page << 8 | 0x42)), std::string{lead, 'B'}},
        {u"", ""},
    };
    for (const auto& c : cases) {
        Desktop_text(c.desktop);
        EXPECT_EQ(Paste(), c.lcd);
    }
    Desktop_text(u"abcdef");
    EXPECT_EQ(Paste(3), "abc");
}

TEST_F(ClipboardBridge, WithoutADesktopClipboardTheFirmwareKeepsItsOwn)
{
    Reset_shell_services();
    CopyTextToClipboard("kept");
    EXPECT_EQ(Paste(), "kept");
}

}  // namespace

}  // namespace clipboard_bridge_test_file
