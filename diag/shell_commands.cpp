// TEST, EXEC, INI, RGB, VIEW, VIEWNUM, VIEWSTR, CLS and CMDBUF: console commands that reach
// the desktop around the firmware. Everything outside the firmware (programs, the settings
// file, the colours, the session window) is asked of the shell's services; the output log is
// the firmware's own (text/output_log.h).
//
// Typed formats of VIEWNUM and VIEWSTR reach a printf only after a check that they hold at
// most one conversion and that it takes what the command supplies.
#include "diag/shell_commands.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "diag/console.h"
#include "text/output_log.h"
#include "flash/line_reader.h"
#include "kernel/shell.h"
#include "kernel/text_utils.h"

namespace {

constexpr int EXEC_ARGS_MAX = 50;
constexpr int VIEW_DASHES = 37;
// The log goes to the trace in pieces, each well inside what one trace call carries.
constexpr int VIEW_PIECE = 1000;

const char* const ini_usage =
    "Syntax:  INI key[=][newvalue]  (set or view .INI value on the fly)\n"
    "             key: h320, h640, TendRight, TendBottom, w320, w640";
const char* const rgb_usage =
    "Syntax:  RGB  Red#  Green#  Blue#  ScrnAttr\n"
    "    where ScrnAttr is one of:\n"
    "      BGMMI BGALT\n"
    "      FGMMI FGALT";

// The keys INI takes (upper-cased), the setting each names and the pair it is shown in.
struct ini_key {
    const char* word;
    const char* setting;
    bool flag;          // stores 1 for any non-zero value
    const char* pair;   // the line that shows the key's pair
    const char* first;  // the settings of that line, in its order
    const char* second;
};
const ini_key ini_keys[] = {
    {"H320", "h320", false, "INI w320=%d; INI h320=%d\n", "w320", "h320"},
    {"H640", "h640", false, "INI w640=%d; INI h640=%d\n", "w640", "h640"},
    {"TENDRIGHT", "TendRight", true, "INI TendRight=%d; INI TendBottom=%d\n", "TendRight", "TendBottom"},
    {"TENDBOTTOM", "TendBottom", true, "INI TendRight=%d; INI TendBottom=%d\n", "TendRight", "TendBottom"},
    {"W320", "w320", false, "INI w320=%d; INI h320=%d\n", "w320", "h320"},
    {"W640", "w640", false, "INI w640=%d; INI h640=%d\n", "w640", "h640"},
};

struct rgb_attribute {
    const char* word;
    int colour;
};
const rgb_attribute rgb_attributes[] = {
    {"BGMMI", LCD_COLOUR_BG_MMI},
    {"FGMMI", LCD_COLOUR_FG_MMI},
    {"BGALT", LCD_COLOUR_BG_ALT},
    {"FGALT", LCD_COLOUR_FG_ALT},
};

// The text upper-cased into out (size bytes); false when it does not fit.
bool Upper_copy(const char* text, char* out, size_t size)
{
    const size_t n = std::strlen(text);
    if (n >= size) return false;
    for (size_t i = 0; i <= n; ++i) {
        const char c = text[i];
        out[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return true;
}

// A strict integer that also fits an int.
bool Parse_int(const char* text, int* out)
{
    int bad = 1;
    const long v = Parse_strict_int(text, &bad);
    if (bad || v < INT_MIN || v > INT_MAX) return false;
    *out = int(v);
    return true;
}

std::string View_text(const char* token)
{
    std::string text(token);
    if (text.size() > size_t(OUTPUT_TEXT_MAX)) text.resize(size_t(OUTPUT_TEXT_MAX));
    for (char& c : text) {
        if (c == '_') c = ' ';
        else if (c == '|') c = '\n';
    }
    return text;
}

// Reads row and column; the usage box of the command when either is invalid.
bool View_position(const char* word, line_reader* reader, int* row, int* col)
{
    const bool ok_row = Parse_int(Console_token(reader), row);
    const bool ok_col = Parse_int(Console_token(reader), col);
    if (ok_row && ok_col) return true;
    const bool num = std::strcmp(word, "VIEWNUM") == 0;
    Console_error("%s row col fmtstr [%s] ('_'=>' ', '|'=>'\\n')", num ? "VIEWNUM" : "VIEWSTR",
                  num ? "int" : "str");
    return false;
}

void Dash_line() { PcPrintf("%s\n", std::string(VIEW_DASHES, '-').c_str()); }

}  // namespace

const char* Console_token(line_reader* reader) { return reader ? Next_input_token(reader) : ""; }

bool Test_command(const char*, line_reader* reader)
{
    int bad = 0;
    (void)Parse_strict_int(Console_token(reader), &bad);
    return true;
}

bool Exec_command(const char* word, line_reader* reader)
{
    const char* path = Console_token(reader);
    if (!*path) {
        Console_error("Syntax:  EXEC  filepath  [arg(s)]");
        return false;
    }
    char* argv[EXEC_ARGS_MAX + 2];
    int argc = 0;
    // The tokens live in the reader's buffer until its next line; the program needs them only
    // until it has been started.
    for (const char* token = path; *token; token = Console_token(reader)) {
        if (argc == EXEC_ARGS_MAX + 1) {
            PcPrintf("ERROR attempting \"%s\":\n  ", reader ? reader->line : word);
            PcPrintf("Arg list exceeds 50 elements\n");
            return false;
        }
        char* arg = const_cast<char*>(token);
        // Quotes group an argument with blanks, as the command line of the program would.
        const size_t n = std::strlen(arg);
        if (n >= 2 && arg[0] == '"' && arg[n - 1] == '"') {
            arg[n - 1] = 0;
            ++arg;
        }
        argv[argc++] = arg;
    }
    argv[argc] = nullptr;
    if (SpawnProgram(argv) != 0) return false;
    // The program runs on its own; the console does not wait for it.
    PcPrintf("Started %s\n", argv[0]);
    return true;
}

bool Ini_command(const char*, line_reader* reader)
{
    static const char* const blanks_and_equals = " \t\n\r\v\f=";
    // "=" separates only INI's own arguments: the PUT commands after it on the same run still
    // need it as a token.
    const char* saved_blanks = reader ? reader->blanks : nullptr;
    if (reader) reader->blanks = blanks_and_equals;
    const char* key_text = Console_token(reader);
    const char* value_text = Console_token(reader);
    if (reader) reader->blanks = saved_blanks;

    char key[16];
    const ini_key* k = nullptr;
    if (Upper_copy(key_text, key, sizeof key)) {
        for (const ini_key& candidate : ini_keys)
            if (std::strcmp(candidate.word, key) == 0) k = &candidate;
    }
    int value = 0;
    if (!k || (*value_text && !Parse_int(value_text, &value))) {
        Console_error("%s", ini_usage);
        return false;
    }
    if (*value_text) {
        if (k->flag) value = value != 0 ? 1 : 0;
        if (WriteWindowSetting(k->setting, value) != 0) return false;
        PcPrintf("INI %s=%d stored\n", k->setting, value);
        return true;
    }
    int32_t first = 0, second = 0;
    ReadWindowSetting(k->first, &first);
    ReadWindowSetting(k->second, &second);
    PcPrintf(k->pair, int(first), int(second));
    return true;
}

bool Rgb_command(const char*, line_reader* reader)
{
    int bad_red = 1, bad_green = 1, bad_blue = 1;
    const long red = Parse_strict_int(Console_token(reader), &bad_red);
    const long green = Parse_strict_int(Console_token(reader), &bad_green);
    const long blue = Parse_strict_int(Console_token(reader), &bad_blue);
    char attr[8];
    const rgb_attribute* a = nullptr;
    if (Upper_copy(Console_token(reader), attr, sizeof attr)) {
        for (const rgb_attribute& candidate : rgb_attributes)
            if (std::strcmp(candidate.word, attr) == 0) a = &candidate;
    }
    if (bad_red || bad_green || bad_blue || !a) {
        Console_error("%s", rgb_usage);
        return true;
    }
    const uint32_t colour = (uint32_t(red) & 0xFF) | (uint32_t(green) & 0xFF) << 8 | (uint32_t(blue) & 0xFF) << 16;
    SetLcdColour(a->colour, colour);
    const bool alternate = lcd_display.alternate != 0;
    SetLcdColour(LCD_COLOUR_FG, GetLcdColour(alternate ? LCD_COLOUR_FG_ALT : LCD_COLOUR_FG_MMI));
    SetLcdColour(LCD_COLOUR_BG, GetLcdColour(alternate ? LCD_COLOUR_BG_ALT : LCD_COLOUR_BG_MMI));
    lcd_full_refresh = true;
    RepaintLcd();
    ApplyBackgroundColour();
    PcPrintf("%s colour set to %ld %ld %ld\n", a->word, red & 0xFF, green & 0xFF, blue & 0xFF);
    return true;
}

bool View_command(const char*, line_reader* reader)
{
    int offset = 0;
    if (!Parse_int(Console_token(reader), &offset) || offset < 0) offset = 0;
    Dash_line();
    PcPrintf("View Buffer, starting at offset %d\n", offset);
    PcPrintf("len      = %d\nstrlen() = %d\n", int(alt_view_len), int(std::strlen(alt_view_buf)));
    Dash_line();
    if (offset < alt_view_len) {
        const int end = int(std::strlen(alt_view_buf));
        for (int at = offset; at < end; at += VIEW_PIECE) {
            const int n = end - at < VIEW_PIECE ? end - at : VIEW_PIECE;
            PcPrintf("%.*s", n, alt_view_buf + at);
        }
    }
    Dash_line();
    return true;
}

bool Viewnum_command(const char* word, line_reader* reader)
{
    int row = 0, col = 0;
    if (!View_position(word, reader, &row, &col)) return false;
    const std::string fmt = View_text(Console_token(reader));
    int value = 0;
    if (!Parse_int(Console_token(reader), &value)) value = 0;
    if (!Format_conversions_ok(fmt.c_str(), "diouxXc", 1)) {
        Console_error("VIEWNUM format may hold one integer conversion only: %s", fmt.c_str());
        return false;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    Output_printf_at(row, col, fmt.c_str(), value);
#pragma GCC diagnostic pop
    PcPrintf("Written to the output log at row %d, column %d (VIEW shows it)\n", row, col);
    return true;
}

bool Viewstr_command(const char* word, line_reader* reader)
{
    int row = 0, col = 0;
    if (!View_position(word, reader, &row, &col)) return false;
    const std::string fmt = View_text(Console_token(reader));
    const std::string text = View_text(Console_token(reader));
    if (!Format_conversions_ok(fmt.c_str(), "s", 1)) {
        Console_error("VIEWSTR format may hold one string conversion only: %s", fmt.c_str());
        return false;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    Output_printf_at(row, col, fmt.c_str(), text.c_str());
#pragma GCC diagnostic pop
    PcPrintf("Written to the output log at row %d, column %d (VIEW shows it)\n", row, col);
    return true;
}

bool Cls_command(const char*, line_reader*)
{
    ClearSessionText();
    return true;
}

bool Cmdbuf_command(const char*, line_reader*)
{
    ListCommandBuffer();
    return true;
}
