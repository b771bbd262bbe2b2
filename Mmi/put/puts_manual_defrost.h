// The check of a manual defrost against the limit on concurrent electric defrosts.
#pragma once

#include <cstdint>

inline constexpr int DEFROST_PROFILE_MINUTES = 1440;

// Builds the profile of the rack's scheduled electric defrosts (the selected circuit left out)
// and adds the manual defrost of the selected circuit (circuit kind 0 or 2) from the current
// minute; true when some minute would count more defrosts than the suction group's limit.
bool Manual_defrost_exceeds_limit(int32_t kind);
// The profile of the last check, one counter per minute of the day.
const uint8_t* Defrost_profile();
