// The count of the units connected to this one.
#pragma once

// Recounts syst_num_of_connected_units: the connection entries in use (not 255).
void Count_connected_units();
