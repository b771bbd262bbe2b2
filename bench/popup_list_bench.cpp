// Cost of placing the largest pop-up list and of the list editors' key handling: a full
// dynamic list (every item the array holds) rebuilt and refilled around the selection, and
// the choice-list editor moving through a phrase list.
#include <benchmark/benchmark.h>

#include "Database/defaults.h"
#include "Mmi/edit_choice.h"
#include "Mmi/edit_dynlist.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"

namespace {

void Full_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = DYNLIST_ITEMS_MAX;
        dynlist_width = 20;
        for (int k = 0; k < DYNLIST_ITEMS_MAX; ++k) dynlist_items[k] = k;
        dynlist_selected = 0;
    } else if (code == -3) {
        edit_copy.value.value = dynlist_items[dynlist_selected];
        for (int j = 0; j < popup_list.visible_count; ++j)
            std::snprintf(popup_list.entry[j], sizeof popup_list.entry[j], "Entry %d", popup_list.entry_index[j]);
    }
}

void BM_Build_largest_popup(benchmark::State& state)
{
    int sel = 0;
    for (auto _ : state) {
        sel = (sel + 97) % DYNLIST_ITEMS_MAX;
        benchmark::DoNotOptimize(Build_popup_list(popup_list, 0, 11, 40, DYNLIST_ITEMS_MAX, sel, nullptr));
    }
}
BENCHMARK(BM_Build_largest_popup);

void BM_Dynlist_key(benchmark::State& state)
{
    static screen_field field = screen_field_default;
    field.row = 11;
    field.width = 20;
    field.type = FT_DY;
    Set_global_v_fld(&field);
    dialog_screen = nullptr;
    dynlist_tkn = 5;
    dynlist_callback = Full_list_callback;
    edit_mode = EDIT_NONE;
    Edit_dynlist(KEY_PLUSMINUS);
    for (auto _ : state)
        Edit_dynlist(KEY_DOWN);
    edit_mode = EDIT_NONE;
    popup_list = {};
    Set_global_v_fld(nullptr);
}
BENCHMARK(BM_Dynlist_key);

void BM_Choice_list_key(benchmark::State& state)
{
    Db_fill_defaults();
    static screen_field field = screen_field_default;
    field.row = 11;
    field.width = 20;
    field.type = FT_LI;
    field.object = 6372;  // the sensor types, the longest list with conversions
    Set_global_v_fld(&field);
    dialog_screen = nullptr;
    edit_mode = EDIT_NONE;
    edit_copy = {};
    Edit_choice_list(KEY_PLUSMINUS);
    for (auto _ : state)
        Edit_choice_list(KEY_DOWN);
    edit_mode = EDIT_NONE;
    popup_list = {};
    Set_global_v_fld(nullptr);
}
BENCHMARK(BM_Choice_list_key);

}  // namespace
