// The display name of a circuit as the defrost map and the evaporator lists show it, in its
// least form until the remote data interface's circuit names are built: the circuit's own name
// (rfct_name), or "SGggCTcc" when it has none.
#pragma once

#include <cstddef>

// Writes the name of circuit ct of suction group sg (both 1-based) into out (size bytes), or
// "n error" when no rack lists the suction group; returns out.
char* Evap_point_name(char* out, size_t size, int sg, int ct);
