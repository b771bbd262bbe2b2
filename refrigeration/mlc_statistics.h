// MLC load values and daily statistics: once a minute the load of every case of the circuits
// included in a suction group that floats on its cases' load, the choice of the group's MLC
// case (the case with the highest load), and the minutes per day each case was chosen, with
// weekly and monthly running averages.
#pragma once

// Step 2 of the control cycle.
void Mlc_minute_step();
// The load of every case of the current circuit, by the kind of its case controllers.
void Mlc_load_52x();
void Mlc_load_dm();
void Mlc_load_dc();
void Mlc_load_generic();
// Forgets the minute of the last run.
void Mlc_reset();
