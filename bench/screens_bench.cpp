// Cost of the screen engine: a full rebuild of a large screen (40 static texts, 120 fields)
// with a dialog over it, and the lookup of a screen by group and number in a full table.
#include <benchmark/benchmark.h>

#include <vector>

#include "Database/defaults.h"
#include "Mmi/mmi_task.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/screens.h"

namespace {

void Put_number(std::vector<uint8_t>& out, uint16_t v)
{
    if (v <= 9) {
        out.push_back(static_cast<uint8_t>(255 - v));
    } else {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v & 0xFF));
    }
}

struct bench_screen {
    std::vector<uint8_t> texts, fields;
    screen_rec rec{};
};

// texts static texts and fields ST fields in rows of three, each showing a phrase.
void Make(bench_screen& s, uint8_t group, uint16_t number, int texts, int fields)
{
    for (int i = 0; i < texts; ++i) {
        s.texts.push_back(0);
        for (int b : {1 + i % 22, (i / 22) * 20, 18, i % 9, 0, 0}) s.texts.push_back(uint8_t(b));
        Put_number(s.texts, uint16_t(100 + i));
    }
    for (int i = 0; i < fields; ++i) {
        // Bits 6 and 7 set: E and N as before; every other field follows.
        for (int b : {0x00, 0x00, 0xC0}) s.fields.push_back(uint8_t(b));
        for (int b : {1 + (i / 3) % 22, (i % 3) * 13, 12, 0, 0, 0}) s.fields.push_back(uint8_t(b));
        for (int w = 0; w < 4; ++w) Put_number(s.fields, w == 2 ? uint16_t(i) : 0);
        for (int n = 0; n < 4; ++n) s.fields.push_back(255);
        for (int w = 0; w < 6; ++w) Put_number(s.fields, w == 1 ? uint16_t(200 + i) : 0);
    }
    s.rec.texts = s.texts.data();
    s.rec.fields = s.fields.data();
    s.rec.texts_size = uint16_t(s.texts.size());
    s.rec.fields_size = uint16_t(s.fields.size());
    s.rec.text_count = uint8_t(texts);
    s.rec.field_count = uint8_t(fields);
    s.rec.group = group;
    s.rec.number = number;
    s.rec.title = "Bench";
}

void BM_Rebuild_with_dialog(benchmark::State& state)
{
    Db_fill_defaults();
    Init_lcd(nullptr, nullptr);
    mmi_init_counter = 2;
    static bench_screen screen, dialog;
    screen = {};
    dialog = {};
    Make(screen, 1, 5, 40, 120);
    Make(dialog, DIALOG_GROUP, 5, 4, 6);
    std::vector<const screen_rec*> table(SCN_COUNT, nullptr);
    table[0] = &screen.rec;
    table[SCN_COUNT - 1] = &dialog.rec;
    Register_screen_table(table.data(), SCN_COUNT);
    current_screen = &screen.rec;
    current_screen_id = SCN_FIRST;
    Open_dialog(&dialog.rec, 0);
    for (auto _ : state) {
        refresh_mode = REFRESH_REBUILD;
        Refresh_screen();
        benchmark::DoNotOptimize(cur_lcd_frame->cells[0][0]);
    }
    End_dialog();
    current_screen = nullptr;
    Register_screen_table(nullptr, 0);
}
BENCHMARK(BM_Rebuild_with_dialog);

void BM_Find_screen(benchmark::State& state)
{
    static std::vector<bench_screen> screens(SCN_COUNT);
    std::vector<const screen_rec*> table(SCN_COUNT);
    for (int i = 0; i < SCN_COUNT; ++i) {
        screens[i].rec = {};
        screens[i].rec.group = uint8_t(1 + i / 50);
        screens[i].rec.number = uint16_t(100 + i % 50);
        table[i] = &screens[i].rec;
    }
    Register_screen_table(table.data(), SCN_COUNT);
    int key = 0;
    for (auto _ : state) {
        // Alternate the first, a middle and a missing key.
        const int keys[] = {10100, 70120, 990000};
        benchmark::DoNotOptimize(Find_screen(keys[key++ % 3]));
    }
    Register_screen_table(nullptr, 0);
}
BENCHMARK(BM_Find_screen);

}  // namespace
