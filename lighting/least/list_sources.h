// What the control-point and generic-device lists need of the device library, in their least
// working forms, until the device descriptions are built.
#pragma once

#include <cstdint>

constexpr int GENERIC_TEXT_SIZE = 41;
constexpr int GENERIC_PARAM_TEXT_LEN = 16;   // a parameter's text in a device description
constexpr int GENERIC_POINT_NAME_LEN = 20;   // a point's name in a device description

// The parameter indexes of the current generic device's drop-down list into params (at most
// max); returns their count. Here the non-zero entries of octl_generic_param_list, in order.
int Generic_drop_list(int32_t* params, int max);

// The text of parameter `index` in the device description of slot fx (user texts when
// user_texts), at most GENERIC_TEXT_SIZE - 1 characters. No descriptions are loaded yet: the
// text is "Param <index>".
void Device_param_text(char* out, int fx, int index, bool user_texts);

// The number of points in the device description of slot fx, and the name of point k
// (1-based). No descriptions are loaded yet: no points, empty names.
int Device_point_count(int fx);
void Device_point_name(char* out, int fx, int k);
