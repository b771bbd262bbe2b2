// The developer views' table and their functions (see the header).
#include "diag/developer_views.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/engine_types.h"
#include "diag/directory_view.h"
#include "diag/service/alt_screens.h"
#include "diag/param_listings.h"

char view_text_buf[VIEW_TEXT_SIZE];

namespace {

constexpr int VIEW_COUNT = 17;
constexpr uint8_t T_LONG = 4;

// Views 1 to 17. View 1, the memory view, is filled by the variable table; view 16 is unused.
view_rec views[VIEW_COUNT] = {
    {nullptr, nullptr, "", {"", "", ""}, 0, 1, 3, 3, {207, 208, 209}, {1, 1, 1}},
    {reinterpret_cast<const uint8_t*>(&cur_dim), nullptr, "cur_dim (current MMI dimension index)", {"", "", ""},
     T_LONG, 4, 1, 5, {0, 210, 0}, {1, 1, 1}},
    {nullptr, [](int f, int b, int a) { View_ffs_directory(f, b, a); }, "FFS Dir:", {"", "", ""},
     VIEW_WHOLE_TEXT, 41, 2, 40, {215, 216, 218}, {1, 15, 1}},
    {nullptr, View_history_pages, "History pages", {"1:cur, 2+:arc", "", ""}, VIEW_WHOLE_TEXT, 40, 3, 39,
     {211, 212, 107}, {5, 16, 7}},
    {nullptr, View_history_page_headers, "History page header info", {"1:cur, 2+:arc", "", ""}, VIEW_WHOLE_TEXT, 41,
     2, 40, {211, 212, 0}, {5, 5, 1}},
    {nullptr, View_display_page_header, "hist_disp_page_buf header info (9091)", {"", "", ""}, VIEW_ELEMENT_TEXT, 32,
     2, 31, {104, 10, 0}, {1, 1, 1}},
    {nullptr, View_sram_layout, "Static RAM Layout    Address   Value", {"First 5 rows:", " * to left if", "   RAM != ROM"},
     VIEW_WHOLE_TEXT, 41, 0, 40, {0, 0, 0}, {1, 1, 1}},
    {nullptr, View_stored_pdef, "pdef  PNUM Address   DT SZ DIM1 DIM2 DM3", {"sram pdefs:", " * to left if", "   RAM != ROM"},
     VIEW_ELEMENT_TEXT, 36, 1, 35, {0, 151, 0}, {1, 1, 1}},
    {nullptr, View_task_queue, " #    task queue_id elapse description  ", {"running: ????", "stacklen:   0", "queuelen:   0"},
     VIEW_WHOLE_TEXT, 41, 2, 40, {0, 213, 214}, {1, 18, 10}},
    {nullptr, View_task_table, "  #   task   run_time waittime 47? p1 p2", {"running: ????", "stacklen:   0", "queuelen:   0"},
     VIEW_WHOLE_TEXT, 41, 1, 40, {0, 193, 0}, {1, 18, 1}},
    {nullptr, View_rtc_value, "RTC current value (param 4301)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40, {0, 145, 0},
     {1, 10, 1}},
    {nullptr, View_rtc_value2, "RTC current value (param 4300)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40, {0, 145, 0},
     {1, 10, 1}},
    {nullptr, View_rtc_value3, "RTC current value (param 4299)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40, {0, 145, 0},
     {1, 10, 1}},
    {nullptr, View_case_node_value, "52x/Brvn current val (param 4690/4693)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40,
     {0, 145, 0}, {1, 10, 1}},
    {nullptr, View_dm_update_value, "DM update value (PNUM 4692)", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 1, 40, {0, 145, 0},
     {1, 10, 1}},
    {nullptr, nullptr, "", {"", "", ""}, 0, 0, 0, 0, {0, 0, 0}, {1, 1, 1}},
    {nullptr, View_history_heap, "History heaps", {"", "", ""}, VIEW_WHOLE_TEXT, 41, 3, 40, {106, 116, 217},
     {5, 10, 3}},
};

}  // namespace

view_rec* View_of(int number)
{
    if (number < 1 || number > mem_par_len || number > VIEW_COUNT) return nullptr;
    view_rec* v = &views[number - 1];
    if (number != MEMORY_VIEW && v->func == nullptr && v->data == nullptr) return nullptr;
    return v;
}

void View_history_pages(int, int, int) {}
void View_history_page_headers(int, int, int) {}
void View_display_page_header(int, int, int) {}
void View_sram_layout(int, int, int) {}
void View_stored_pdef(int, int, int) {}
void View_task_queue(int, int, int) {}
void View_task_table(int, int, int) {}
void View_rtc_value(int, int, int) {}
void View_rtc_value2(int, int, int) {}
void View_rtc_value3(int, int, int) {}
void View_case_node_value(int, int, int) {}
void View_dm_update_value(int, int, int) {}
void View_history_heap(int, int, int) {}
void Reset_history_heap_view() {}
int History_heap_walk_count() { return 0; }
