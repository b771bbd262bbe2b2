// The access table of the user interface, as the tests of the login keep it: which login levels
// may change a settings or configuration screen.
#pragma once

#include <set>

#include "Mmi/screens.h"

namespace access_table {

inline constexpr int LOGGED_OUT = 7;

// The login levels that may change a screen, by its group, number and class (1 settings,
// 2 configuration; a dialog has its own class and the group and number of the screen beneath
// it), as the access table of the user interface gives them: levels 0 and 1 everywhere; the
// refrigeration groups (1 and 13) and the HVAC group (2) for their own "All" and "Set" levels;
// the other groups for the four control levels, and the alarm level on the alarm detail and
// network alarm log screens; the communication and history point configuration screens for
// the supervisor alone. A general screen is open to every user who is logged in.
inline std::set<int> Levels_allowed(int group, int number, int attribute)
{
    if (attribute == SCREEN_GENERAL) return {0, 1, 2, 3, 4, 5, 6};
    const int key = group * 10000 + number;
    static const std::set<int> supervisor_only = {40101, 40301, 60401, 80301, 80501, 80502, 80503, 80506, 80600, 90457};
    if (supervisor_only.count(key) || (group == 9 && number >= 402 && number <= 452)) return {0};
    const bool settings = attribute == SCREEN_SETTINGS;
    if (group == 1 || group == 13) return settings ? std::set<int>{0, 1, 2, 3} : std::set<int>{0, 1, 2};
    if (group == 2) return settings ? std::set<int>{0, 1, 4, 5} : std::set<int>{0, 1, 4};
    if (!settings) return {0, 1, 2, 4};
    if (key == 41001 || key == 41007 || key == 40402) return {0, 1, 2, 3, 4, 5, 6};
    return {0, 1, 2, 3, 4, 5};
}

}  // namespace access_table
