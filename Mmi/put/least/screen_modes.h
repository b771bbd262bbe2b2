// Least form of the state that the put and entry functions of the print, file and
// calculated-point screens keep for the conditions of those screens. In this form nothing sets
// it yet except tests and the console: the alarm-printing flag, the direction of the file
// screens, the menu mode word of the calculated-point screens and the point-screen selection.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// Set while alarms are being printed (by the print-all and print-new put functions).
extern uint8_t printing_alarms;
// Direction of the file screens: 0 read, non-zero write.
extern uint8_t read_write;
// Menu mode word of the calculated-point screens (4 while a point is being chosen).
extern int32_t calpt_menu_mode;
// Selection kept by the point screens' entry functions for points read by reference.
extern dimension_list local_dim;
