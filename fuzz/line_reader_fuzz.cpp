// Fuzz target: the line and token reader over text from outside (command scripts, console
// input, phrase files). The first byte chooses comment mode and the single-character token
// set; the rest is the input, read line by line and token by token, with word matching. The
// UTF-8 conversion and the quoted literal of the LCD character set run over every token.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "text/lcd_charset.h"
#include "flash/line_reader.h"
#include "kernel/shell.h"

namespace {

int Quiet(const char*, va_list) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 100000) return 0;
    Shell_services quiet{};
    quiet.vprint = Quiet;
    Install_shell_services(quiet);

    const uint8_t mode = data[0];
    std::vector<char> text(data + 1, data + size);
    text.push_back('\0');
    tokenchars = (mode & 2) ? "=;,()[]{}|" : "";

    auto r = std::make_unique<line_reader>();
    Line_reader_init(r.get(), -1, text.data());
    r->comment_mode = mode & 1;
    if (mode & 4) r->blanks = " =";
    Reset_mo_buffer();
    char quoted[512];
    int guard = 0;
    for (int got = Read_input_line(r.get()); got != 0 && guard < 100000;
         got = Read_input_line(r.get()), ++guard) {
        if (Match_token_words(r.get(), "SET LCD")) Next_input_token(r.get());
        for (const char* t = Next_input_token(r.get()); *t; t = Next_input_token(r.get())) {
            const char* lcd = Utf8_to_lcd(t, mode >> 5);
            for (const char* p = lcd; *p;) p = Quote_lcd_string(quoted, p, mode & 8);
        }
    }
    tokenchars = "";
    Reset_shell_services();
    return 0;
}
