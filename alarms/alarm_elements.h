// Reads and writes of one element of an alarm parameter by its 1-based indexes, whatever the
// parameter's addressing: the parameters kept per board point (per node, per analog or digital
// point) take their first index as a board-point index, all others take plain indexes. Alarm
// indexes name a node or point the same way in both cases.
#pragma once

#include <cstdint>

// The element's value; the read status is left in last_get_err.
int32_t Alarm_element(uint16_t pnum, int i1, int i2 = 0, int i3 = 0);
// A local write of the element; returns the write status.
int Put_alarm_element(int32_t value, uint16_t pnum, int i1, int i2 = 0, int i3 = 0);
// The same as a global write.
int Gl_put_alarm_element(int32_t value, uint16_t pnum, int i1, int i2 = 0, int i3 = 0);

// The board-point index bp when a point of that type exists there with an address, else 0
// (for settings that hold a point's index as a plain number).
uint8_t Configured_point(uint8_t type, int32_t bp);
