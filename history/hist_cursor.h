// Reading the history: a sample cursor decodes the coded samples of one page and gives the
// value at any slot time; the page search walks a logged data point's chain of pages from its
// current page back through the archive to the page that holds a wanted time.
//
// Times are seconds since 1970, compared as unsigned 32-bit numbers.
#pragma once

#include <cstdint>

struct sample_cursor {
    const uint8_t* header;   // the page's 16-byte header
    const uint8_t* data;     // the page's 512 data bytes
    int32_t value;           // the sample at `time`, or a no-data value
    uint32_t time;
    int32_t interval;        // seconds between slots
    uint32_t run_remaining;  // slots of the current repeat run still to come
    uint16_t run_code_pos;   // offset of the code byte that began the current run
    uint16_t pos;            // offset of the next code byte
    uint8_t data_type;
};

// Seconds between samples of each rate code (index 1 to 7; 0 and above 7 are not rates).
int32_t Hist_sample_interval(int rate_code);

// Starts the cursor at the page's first sample. rate_code or data_type 255 keeps the cursor's
// interval or data type.
void Hist_cursor_start(sample_cursor* c, const uint8_t* header, const uint8_t* data, int rate_code, int data_type);
// Moves the cursor to the last slot at or before t; the sample is then in c->value.
void Hist_cursor_next(uint32_t t, sample_cursor* c);

// The 16-byte header of a page (the LDP's current page when page equals ldp, else an archive
// page); true when it belongs to the LDP, otherwise the header is zeroed.
bool Hist_load_header(uint8_t* header, int page, int ldp);
// The same for a whole 528-byte page; 1 on success. On failure the buffer's header is set to
// {creation time, 0, 0, ldp, 0} and 0 returned.
int Hist_load_page(uint8_t* page_buffer, int page, int ldp);
// The page of the LDP's chain that holds the window's end `to`, loaded into the buffer; its
// number, or 0 (the buffer then holds the oldest page reached, or an empty header). page is the
// page to start from, or HIST_CURRENT_PAGE.
int Hist_find_page(uint8_t* page_buffer, int page, int ldp, uint32_t from, uint32_t to);
// The first sample time of the oldest page still chained to the LDP's current page; 0 when the
// LDP does not exist or its current page is not valid.
uint32_t Hist_oldest_time(int ldp);
