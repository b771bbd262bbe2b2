/*
 * Keeps the reply's unit number in file state, -1 until set, and decodes point items by type
 * class.
 */
#include "network/rlm_record_access.h"

#include "Database/board_points.h"

namespace {
int reply_unit = -1;
}

void Rlm_set_reply_unit(uint8_t unit) { reply_unit = unit; }

void Rlm_item_point(bp_addr* out, const uint8_t* item)
{
    if (Bp_type_class(item[0]) == 2) Bp_from_node(out, item[0], item[1]);
    else Bp_from_parts(out, item[0], item[1], item[2], item[3]);
}
