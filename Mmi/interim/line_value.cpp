// The line value record and its reset (least form until the callback dispatchers exist).
#include "Mmi/interim/line_value.h"

#include <climits>
#include <cstring>

line_value_rec line_value;

void Reset_line_value()
{
    std::memset(&line_value, 0, sizeof line_value);
    line_value.minimum = INT32_MIN;
    line_value.maximum = INT32_MAX;
}
