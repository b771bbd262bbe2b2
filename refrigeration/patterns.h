// Capacity patterns of the suction groups.
//
// A capacity pattern is a 16-bit mask of a group's capacity points (each compressor's base
// capacity followed by one point per unloader, in compressor order). The group's control steps
// up and down an ordered list of at most 80 patterns. The lists are copied from the patterns
// entered by hand or generated from all valid combinations, sorted by capacity, freed of
// duplicates and thinned to 80 steps; with a variable-speed first compressor each step also
// gets the inverter speeds at which it is entered from below and left downwards, and an
// alternate list without the inverter is built for use while the inverter is bypassed.
#pragma once

#include <cstddef>
#include <cstdint>

// Most patterns of a list and most capacity points a mask carries.
inline constexpr int PATTERN_MAX = 80;
inline constexpr int PATTERN_POINTS_MAX = 16;
// Entries of the inverter speed tables.
inline constexpr int PATTERN_SPEED_ENTRIES = 16;

// For suction groups 1 to 5 with at least one compressor: copies the hand-entered patterns
// (refr_manual_patterns) or generates the working list and, with an inverter, the alternate
// list. Leaves suction_group and dims at the last group built.
void Rebuild_all_patterns();

// The capacity points of the current suction group (suction_group): writes
// rfsg_point_capacity and rfsg_total_capacity. Returns the number of points.
int Setup_capacity_points();

// Builds one list for the current suction group from the capacity points last set up.
// inverter non-zero keeps the first compressor's points on in every pattern and computes the
// speeds; alternate non-zero writes the alternate list instead of the working list. On an
// allocation failure the lists keep their contents, rese_message holds the error and its time.
void Generate_pattern(int inverter, int alternate);

// The allocator of the working lists (malloc unless replaced; null restores it), so that the
// handling of a failed allocation can be exercised.
using pattern_alloc_func = void* (*)(size_t bytes);
void Set_pattern_allocator(pattern_alloc_func f);
