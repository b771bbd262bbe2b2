// MLC load values and daily statistics of the circuits and cases.
#pragma once

// Step 2 of the control cycle.
void Mlc_minute_step();
