// The lists that the entry functions of the point, case-controller and evaporator screens fill
// for the get, put and condition functions of the same screen: the point list (bdpt_list) and
// its adders, the evaporator list of the selected rack (sel_list, evap_num) and its counts, and
// the case-controller lists of one controller kind.
#pragma once

#include <cstdint>

// 1 when the element of pnum at local_dim holds a point that has an address, else 0.
int Bdpt_point_configured(uint16_t pnum);
// Copies cur_dim into local_dim and, from position `first` (0-based) on, appends an entry {read
// at the selection, pnum} for each listed pnum (list[0] the count, then the pnums) whose point
// is configured, while the list has room. bdpt_list_len := the next position, returned.
int Bdpt_list_add_params(const int32_t* list, int first);
// Appends {named indexes, pnum, i1, i2, i3, first line} with the kind byte the caller left in
// the next entry. A full list (255 entries) takes nothing and gives 255.
int Bdpt_list_add(int32_t pnum, int i1, int i2, int i3);
// Builds bdpt_list with the networked case controllers of circuit type `type` (2 to 6) on the
// selected rack, eight to a page, and cuts the next-page link on the last page.
void Build_case_list(int type);
// Evaporator rows over all existing racks (the evaporator grids count their rows with it).
int Evap_list_row_count();

// Fills `list_mmi_bp` (count in element 1, board-point indexes after it) with the points of
// `type` whose tag holds one "|"-separated alternative of `pattern` formatted with `argument` (an
// empty pattern takes every point), sorted as the database lists them, and sets
// `bdpt_list_len` to their number. With `cut_next_page` the screen copy's next-page link is
// removed when the page being built reaches the end of the list. Then brings the cursor back to
// the point it was on (Restore_list_cursor). Returns the number listed.
int Build_bdpt_list_by_name(uint8_t type, const char* pattern, int argument, bool cut_next_page);
// Stores a listing (a count, then board-point indexes) into `list_mmi_bp` and `bdpt_list_len`;
// the entries a longer list left behind it are cleared, so no line shows a point of the list
// before.
void Store_point_list(const uint8_t* list);
// After a rebuild of a point list: brings the cursor back to the point it had when the user last
// left this page forward (`list_bpindex`), paging to where that point now is, or to the first
// line of the first page when the point is gone. Only a point that Remember_list_cursor left for
// this page counts: `list_bpindex` also holds points that other lines write there (the point a
// miscellaneous alarm line chooses, the rows of an alarm list), which move nothing and stay.
// Registers Remember_list_cursor as the history's push callback.
void Restore_list_cursor();
// Run when the screen is pushed on the history: remembers the point under the cursor for this
// page in `list_bpindex`.
void Remember_list_cursor();
