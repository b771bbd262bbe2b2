// What the value functions of the defrost unit's service screen need of its entry and put
// functions, in their least form until those are built: the override selections of its lines.
// Plain storage, left 0: nothing but tests sets it yet.
#pragma once

#include <cstdint>

// The override selections of the defrost unit's service screen, by line offset 0 to 15.
inline constexpr int JQV_OVRDS_COUNT = 16;
extern int32_t jqv_ovrds[JQV_OVRDS_COUNT];
