// Least form of the point list by name pattern that the board-point, miscellaneous and
// lighting list screens share: the list is built and paged, but the cursor is not brought
// back to the point the user had selected after a rebuild (Restore_list_cursor does nothing
// yet).
#pragma once

#include <cstdint>

// Fills `list_mmi_bp` (count in element 1, board-point indexes after it) with the points of
// `type` whose tag holds one "|"-separated alternative of `pattern` formatted with `argument` (an
// empty pattern takes every point), sorted as the database lists them, and sets
// `bdpt_list_len` to their number. With `cut_next_page` the screen copy's next-page link is
// removed when the page being built reaches the end of the list. Returns the number listed.
int Build_bdpt_list_by_name(uint8_t type, const char* pattern, int argument, bool cut_next_page);

// Brings the cursor back to the point it was on before the list was rebuilt: no effect yet.
void Restore_list_cursor();

// Stores a listing (a count, then board-point indexes) into `list_mmi_bp` and `bdpt_list_len`;
// the entries a longer list left behind it are cleared, so no line shows a point of the list
// before.
void Store_point_list(const uint8_t* list);

