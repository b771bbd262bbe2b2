// The circuit's evaporator page ("Config 38evap "), in its least form until that screen is
// built: found by its group and number when the screen table has it, else no continuation page.
#pragma once

inline constexpr int SCN_EVAP_CONFIG_PAGE_KEY = 11042;  // group x 10000 + number
