// The character-picker state and the letter tables of the six letter languages.
//
// The tables are held in upper case; the lower-case group is derived once, since the LCD
// character set agrees with ISO 8859-1 for these letters (sharp s has no upper case).
#include "Mmi/interim/text_edit_interim.h"

#include <array>
#include <cstring>

char_picker_rec char_picker{};

namespace {

constexpr int LETTER_LANGUAGES = 6;
constexpr int ROW_MAX = 12;

const char* const upper_rows[LETTER_LANGUAGES][PICKER_LETTER_ROWS] = {
    // English
    {" ,.:/\"'\\?", "@#%&*-+=_", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"},
    // Spanish
    {" ,.:/\"'\\?", "@#%&*-+=_", "A\xC1" "BC", "DE\xC9" "F", "GHI\xCD", "JKL", "MN\xD1O\xD3",
     "PQRS", "TU\xDAV", "WXYZ"},
    // Portuguese
    {" ,.:/\"'\\?", "@#%&*-+=_", "A\xC1\xC2\xC3" "BC\xC7", "DE\xC9\xCA" "F", "GHI\xCD", "JKL",
     "MNO\xD3\xD5", "PQRS", "TU\xDAV", "WXYZ"},
    // German
    {" ,.:/\"'\\?", "@#%&*-+=_", "A\xC4" "BC", "DEF", "GHI", "JKL", "MNO\xD6", "PQRS\xDF",
     "TU\xDCV", "WXYZ"},
    // French
    {" ,.:/\"'\\?", "@#%&*-+=_", "A\xC0\xC2" "BC\xC7", "DE\xC8\xC9\xCA\xCB" "F", "GHI\xCE\xCF",
     "JKL", "MNO\xD4", "PQRS", "TU\xD9\xDBV", "WXYZ"},
    // Dutch
    {" ,.:/\"'\\?", "@#%&*-+=_", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"},
};

using Lower_rows = std::array<std::array<std::array<char, ROW_MAX>, PICKER_LETTER_ROWS>,
                              LETTER_LANGUAGES>;

const Lower_rows& Lower()
{
    static const Lower_rows rows = [] {
        Lower_rows out{};
        for (int l = 0; l < LETTER_LANGUAGES; ++l) {
            for (int r = 0; r < PICKER_LETTER_ROWS; ++r) {
                const char* src = upper_rows[l][r];
                for (size_t i = 0; src[i] != '\0' && i + 1 < ROW_MAX; ++i) {
                    const unsigned char c = static_cast<unsigned char>(src[i]);
                    const bool latin_upper = (c >= 'A' && c <= 'Z') ||
                                             (c >= 0xC0 && c <= 0xDE && c != 0xD7);
                    out[l][r][i] = static_cast<char>(latin_upper ? c + 0x20 : c);
                }
            }
        }
        return out;
    }();
    return rows;
}

}  // namespace

const char* Picker_letter_row(int language, int group, int row)
{
    if (language < 0 || language >= LETTER_LANGUAGES || row < 0 || row >= PICKER_LETTER_ROWS)
        return "";
    if (group == 0) return upper_rows[language][row];
    if (group == 1) return Lower()[language][row].data();
    return "";
}
