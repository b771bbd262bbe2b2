// The module and point lists that the database derives from the configured points
// (`dbsy_module_list`, `dbsy_point_list`), written directly by tests of the code that walks them.
// Entries are given in order; the rest of each list is zero, which ends it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>

#include "Database/db_access.h"
#include "Database/pnum.h"

namespace io_lists {

// Module entries {kind, address, sub-address}.
inline void Modules(std::initializer_list<std::array<uint8_t, 3>> entries)
{
    uint8_t list[226 * 3] = {};
    int i = 0;
    for (const auto& e : entries)
        for (uint8_t b : e) list[i++] = b;
    ASSERT_EQ(Db_puta(list, dbsy_module_list, ALL), AOK);
}

// Point entries {type, form, board-point index, source (2 received), node (0 calculated),
// module, point (the calculated point for node 0), letter}.
inline void Points(std::initializer_list<std::array<uint8_t, 8>> entries)
{
    static uint8_t list[726 * 8];
    std::fill(std::begin(list), std::end(list), 0);
    int i = 0;
    for (const auto& e : entries)
        for (uint8_t b : e) list[i++] = b;
    ASSERT_EQ(Db_puta(list, dbsy_point_list, ALL), AOK);
}

}  // namespace io_lists
