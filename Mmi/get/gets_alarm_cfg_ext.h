// What the alarm screens' value functions offer to the conditions and puts of the same screens.
#pragma once

#include <cstdint>

#include "Database/pnum.h"
#include "Mmi/screen_lists.h"


// The element that keeps the alarm action of a listed point's communication failure: the
// parameter and its one or two indexes, by the communication-alarm list shown (the module
// points by node and module, the calculated points by point, the room controllers' points by
// class and point index, every other list by point type and node; type 21 as type 16).
struct comm_action_element {
    uint16_t pnum;
    int i1, i2;  // i2 0: the parameter has one index
    bool valid() const { return i1 >= 1 && (i2 >= 1 || pnum == alms_cal_comm_error); }
};
comm_action_element Comm_action_element(const bdpt_list_entry& e);
