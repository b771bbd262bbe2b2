// Liquid subcoolers served by a suction group.
#pragma once

// The step of the current circuit of type 430/Subcool.
void Subcooler_control();
