// The history task HIST and its sampler: every second it checks the 5-second slot grid of the
// wall clock, samples each logged data point (LDP) whose rate divides the slot time, codes the
// sample into the LDP's current page and archives a full page; every 5 seconds it polls the
// case controllers for their history values and runs the heap store's backup and check.
#pragma once

#include <cstdint>

struct task_msg;

// The working state of a current page (hist_dram_info, committed copy hist_sram_info).
struct page_state {
    int32_t last_value;     // reference of the next difference
    uint16_t repeat_count;  // length of the repeat run at the end of the page, 0 none
    uint16_t fill;          // next free data byte, 0 to 512
    int32_t start_time;
    int32_t last_time;
};
static_assert(sizeof(page_state) == 16);

page_state Hist_page_state(int ldp_index);
// The first byte of the current page of LDP index 0..599 that the heaps do not hold yet.
uint16_t Hist_dirty_index(int ldp_index);
void Hist_set_dirty_index(int ldp_index, uint16_t index);
// The committed previous page of the LDP's current page.
uint16_t Hist_previous_page(int ldp_index);
void Hist_set_page_state(int ldp_index, const page_state& s);

void Hist_install();
// The start-up of the history store, once, by the database start-up after Hist_file_names.
void Hist_init();
void Hist_task(task_msg* msg);
void Hist_timer_callback(int timer_id);

// The 1-second work, and the sampling of one slot.
void Hist_sampler();
void Hist_sample_slot(int32_t slot_time);
// Starts the new pages that archiving queued during the slot.
void Hist_start_queued_pages();
// Appends one sample to the current page of LDP index 0..599.
void Hist_store_sample(int ldp, int32_t time, int32_t value, int rate, int type, int deadband);
// Starts a new current page with its first sample.
void Hist_start_page(int ldp, int32_t value, int type, int32_t time, uint16_t previous);
// Writes value at the fill position (width code 0: one byte, 1 to 3: two, else four, most
// significant first); returns the first byte written.
uint8_t Hist_put_bytes(int ldp, int32_t value, int width_code);
// Writes the one-byte code of a no-data value.
void Hist_put_marker(int ldp, int32_t value);
// Archives the full current page and queues the new one.
void Hist_archive_page(int ldp, int32_t time, int32_t value, int type);
// Polls the case controllers for their history values, a share of them every 5 seconds.
void Scan_case_history();
void Request_case_history(int node);
// Stores a case controller's answer (five floats) in its history values.
void Store_case_history(int node, const uint8_t* payload, int length);
void Hist_count_interval(uint32_t elapsed, int32_t now);
void Hist_reset_interval_stats(int32_t now);

// The last sampled slot (0 after a start), for tests.
int32_t Hist_last_slot_time();
void Hist_set_last_slot_time(int32_t t);
