// Least form of the adders of the board-point list (`bdpt_list`) until the point-list
// routines are written: the configuration test and the two adders, with the list's limit of
// 255 entries. The storage itself is in screen_lists.h.
#pragma once

#include <cstdint>

#include "Mmi/put/least/screen_lists.h"

// 1 when the element of pnum at the selection local_dim holds a point with an address.
uint8_t Bdpt_point_configured(uint16_t pnum);

// Copies cur_dim into local_dim; from position `first` on appends {form 1, pnum} for each of the
// `count` PNUMs at `pnums` that passes Bdpt_point_configured, while the position is below 255.
// bdpt_list_len := the next position, which is returned.
int Bdpt_list_add_params(const int32_t* pnums, int32_t count, int first);

// Appends {form 0, pnum, i1, i2, i3}; the kind byte is left as the caller set it. A full list
// (255 entries) is left unchanged and 255 returned; else the new length.
int Bdpt_list_add(int32_t pnum, int i1, int i2, int i3);
