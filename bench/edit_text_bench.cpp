// The text editor's key handling on a 40-cell field: a typed character, the multi-tap step
// with the picker open, insert and delete across the whole line, a paste of 40 characters,
// and opening a free-text edit in Chinese (which builds the code table of the font).
#include <benchmark/benchmark.h>

#include <cstring>

#include "Mmi/edit_text.h"
#include "Mmi/editor.h"
#include "Mmi/clipboard.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"

namespace {

constexpr uint16_t KEY_SIGN = 20, KEY_LEFT_ARROW = 22, KEY_DEL = 176, KEY_INS = 177;

screen_field field = [] {
    screen_field f = screen_field_default;
    f.row = 3;
    f.column = 0;
    f.width = 40;
    f.type = FT_ST;
    f.e = 1;
    return f;
}();

// A fresh free-text edit of a full 40-cell line in language.
void Open_line(int language, int style)
{
    sram_language = uint8_t(language);
    bAmxStyle = style;
    Set_global_v_fld(&field);
    End_edit_field();
    popup_list = popup_list_rec{};
    edit_copy = {};
    std::memcpy(edit_copy.value.text, "THE QUICK BROWN FOX JUMPS OVER THE LAZY ", 41);
    Edit_text_key(KEY_SIGN, false);
}

void BM_Text_typed_character(benchmark::State& state)
{
    Open_line(0, 0);
    for (auto _ : state) {
        Edit_text_key('x', false);
        Edit_text_key(KEY_LEFT_ARROW, false);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Text_typed_character);

void BM_Text_multi_tap(benchmark::State& state)
{
    Open_line(0, 1);  // the device keypad: the picker is open
    for (auto _ : state) Edit_text_key('7', false);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Text_multi_tap);

void BM_Text_insert_and_delete(benchmark::State& state)
{
    Open_line(0, 0);
    for (auto _ : state) {
        Edit_text_key(KEY_INS, false);
        Edit_text_key(KEY_DEL, false);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Text_insert_and_delete);

void BM_Text_paste_40(benchmark::State& state)
{
    CopyTextToClipboard("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    Open_line(0, 0);
    for (auto _ : state) {
        Edit_text_key(KEY_CLIP_PASTE, false);
        Edit_text_key(KEY_SIGN, false);  // closes; the next paste opens a fresh edit
    }
    Reset_clipboard();
}
BENCHMARK(BM_Text_paste_40);

void BM_Text_open_code_viewer(benchmark::State& state)
{
    for (auto _ : state) {
        Open_line(6, 0);
        benchmark::DoNotOptimize(char_picker.code_count);
    }
}
BENCHMARK(BM_Text_open_code_viewer);

}  // namespace
