// The developer views: pseudo-parameters 1 to mem_par_len that show internal state no parameter
// holds (history pages and heaps, the stored image's header and directory, the task stack and
// table, raw node values, the database folder). The table is read through View_of
// (diag/param_listings.h); each view function writes view_text_buf from three indexes (1 for an
// absent dimension). The texts are built with bounded writes and always fit the buffer.
#pragma once

#include <cstdint>

// Appends formatted text to view_text_buf, always within it and terminated; len is the length
// written so far (start at 0 on a cleared buffer).
struct view_text {
    int len = 0;
    void Put(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
};

void View_history_pages(int s, int p, int c);
void View_history_page_headers(int s, int p, int);
void View_display_page_header(int n, int line, int);
void View_sram_layout(int, int, int);
void View_stored_pdef(int, int k, int);
void View_task_queue(int, int s, int q);
void View_task_table(int, int t, int);
void View_rtc_value(int, int n, int);
void View_rtc_value2(int, int n, int);
void View_rtc_value3(int, int n, int);
void View_case_node_value(int, int n, int);
void View_dm_update_value(int, int n, int);
void View_history_heap(int h, int ldp, int k);

// Refreshes the titles and captions of the views whose text depends on the current state (the
// task views' counts, the folder view's folder and filter, the segment of the memory views).
void Update_developer_view_titles(int pnum, const int32_t* index);

// Forgets the history heap view's remembered walk (tests, and a new database).
void Reset_history_heap_view();
// How many times the history heap view has walked a heap (for tests of its caching).
int History_heap_walk_count();
