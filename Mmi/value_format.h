// Value formatting of screen lines and the page index of paged list screens.
//
// A line's get function fills `line_value`; `Format_line_value` turns it into text by the
// served field's type (lists, numbers, board points, times, durations, bit masks, masked
// numbers) and justifies it into `field_text`. `Get_page_index` with `flds_per_page` maps a
// field's item offset onto the list element its line shows.
#pragma once

#include <cstdint>

inline constexpr int FIELD_TEXT_SIZE = 44;  // 40 characters, a terminator and room for a cut pair

// The text of one screen line as drawn.
extern char field_text[FIELD_TEXT_SIZE];
// 1-based number of the page shown, the page at which the current list starts, and the list
// elements a page shows (0 on screens that are no paged list).
extern int32_t page_num;
extern int32_t page_offset;
extern int32_t flds_per_page;
// Pages of the current screen when its entry function counts them (0 none); the page hints read
// it.
extern int32_t total_pages;

// Formats `line_value` for `global_v_fld` into `line_value.text` and `field_text`.
void Format_line_value();
// The 0-based page of the list: page_num - page_offset - 1; a negative result resets
// page_offset to 0 and gives 0.
uint8_t Get_page_index();
// The element a field with item offset o shows: o plus the page's first element when both
// flds_per_page and o are non-zero, else o.
int List_item_of(uint16_t o);
// The element of the list row the cursor stands on (its item offset, on the page shown of a
// paged list), 0 when the cursor stands on no row. The detail lines below a list (item offset
// 0) show it, so that they follow the cursor from row to row.
int Cursor_list_item();
// Ends a paged list: the next-page link of the screen copy goes when the pages shown so far,
// (page_num - page_offset) x per_page elements, reach the list's n elements.
void Cut_next_page_at_end(int per_page, int n);

// For get functions: when the integer of line_value lies inside list, copies the phrase's text
// in sram_language into line_value's text (cut to fit) and returns 1; else returns 0 and leaves
// the text alone.
uint8_t Put_list_text_value(uint16_t list);
